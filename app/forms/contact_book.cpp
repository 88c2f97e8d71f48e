/*
 * Builds the whole program, starts it on the loader's handshake and takes it down again. The
 * constructor loads the control modules, defines the forms and makes the window objects, with the
 * main window first because the others get their Session from it. Windows that need each other are
 * joined afterwards through the attach calls. start() then opens the main window and run() pumps
 * messages until the end. close() undoes the construction, also after a constructor that failed
 * halfway.
 */
#include "app/forms/contact_book.h"

#include "app/forms/cardfile_notices.h"
#include "app/forms/category_dialog.h"
#include "app/forms/category_setup.h"
#include "app/forms/composer_link.h"
#include "app/forms/csv_mapping.h"
#include "app/forms/dial_form.h"
#include "app/forms/field_composer.h"
#include "app/forms/file_chooser.h"
#include "app/forms/fns_form.h"
#include "app/forms/form_design.h"
#include "app/forms/global_form.h"
#include "app/forms/index_form.h"
#include "app/forms/label_design.h"
#include "app/forms/mark_forms.h"
#include "app/forms/message_form.h"
#include "app/forms/modem_form.h"
#include "app/forms/notepad_form.h"
#include "app/forms/progress_form.h"
#include "app/forms/search_form.h"
#include "app/forms/system_calls.h"
#include "app/forms/tolvera_form.h"
#include "app/forms/tutorial_form.h"
#include "host/program.h"

namespace tlv20 {

namespace {

// The custom-control modules the windows are made of.
constexpr const char* kModules[] = {"ZIZED.VBX", "_THREE.VBX", "_CMDIALO.VBX", "__MSCOM.VBX"};
// The name other programs reach the main window's DDE links under.
constexpr const char* kApplicationName = "Tolvera";
constexpr UINT kStartedMessage = 0x0400 + 1; // WM_USER + 1

} // namespace

ContactBook::ContactBook(StartOptions options) : m_options(std::move(options)) {
    // Reads m_options, not the argument, which has been moved from by now.
    if (m_options.programDirectory.empty()) m_options.programDirectory = host::App::Path();
    host::setMode(MODE_RUN);
    host::App::setTitle(kApplicationName);
    try {
        system::registerProgramPictures();
        for (const char* module : kModules) {
            host::loadControlModule(module);
            // Noted only after the load succeeded, so close() unloads just the modules that were
            // really loaded.
            m_modules.emplace_back(module);
        }
        defineMessageForms();
        defineProgressForm();
        defineCardfileNotices();
        defineCsvMapping();
        defineCategoryDialog();
        defineCategorySetup();
        defineMarkForms();
        m_main = std::make_unique<TolveraForm>(m_options.programDirectory);
        defineSearchForm(m_main->session());
        m_tutorial = std::make_unique<TutorialForm>();
        m_index = std::make_unique<IndexForm>(*m_main, *m_tutorial);
        m_main->attach(*m_index, *m_tutorial);
        Session& session = m_main->session();
        m_global = std::make_unique<GlobalForm>(session, [this] { m_main->globalSettingsApplied(); });
        m_fns = std::make_unique<FNSForm>(session, [this] { m_main->databaseSettingsApplied(); });
        m_modem = std::make_unique<ModemForm>(session);
        m_dial = std::make_unique<DialForm>(session, *m_modem);
        m_notepad = std::make_unique<NotepadForm>(session);
        m_main->attachCompanions({*m_global, *m_fns, *m_modem, *m_dial, *m_notepad});
        defineFileChooser();
        m_labelDesign = std::make_unique<LabelDesignWindow>(m_main->session(), *m_tutorial);
        m_formDesign = std::make_unique<FormDesignWindow>(*m_main, *m_labelDesign, *m_tutorial);
        m_main->attachDesigners(*m_labelDesign, *m_formDesign);
        m_composer = std::make_unique<FieldComposer>(m_main->session(), *m_tutorial);
        m_main->attachComposer(*m_composer);
        linkFieldComposer(m_composer.get());
    } catch (...) {
        // A constructor that throws gets no destructor call, so the clean-up has to be run here
        // before the error goes on.
        close();
        throw;
    }
}

ContactBook::~ContactBook() {
    close();
}

void ContactBook::close() {
    // The main window may be missing when the constructor failed early.
    if (m_main) m_main->abandon();
    linkFieldComposer(nullptr);
    // The forms go while the window objects still exist, since their event procedures call into
    // those objects, and before the modules their controls come from. The unique_ptr members are
    // destroyed only after close() is done.
    host::unloadAllForms(); // with every form's event procedures
    system::removeDesktopProperty("TolveraWorking");
    for (const std::string& module : m_modules)
        host::unloadControlModule(module);
    m_modules.clear();
}

bool ContactBook::start() {
    // The loader published its window; without it the program was not started the right way.
    WORD loader = system::desktopProperty("TolveraHwnd");
    if (!loader) {
        host::beep();
        return false;
    }
    system::removeDesktopProperty("TolveraHwnd");
    Session& session = m_main->session();
    session.loaderWindow = loader;
    m_main->start(m_options.commandLine);
    // Posted once the main window's start has returned; posting does not wait for the loader to
    // handle it.
    system::postMessage(session.loaderWindow, kStartedMessage);
    // The Modem Setup window, which reads the modem strings, is loaded hidden.
    m_modem->load();
    return true;
}

int ContactBook::run() {
    return host::runMessageLoop();
}

} // namespace tlv20
