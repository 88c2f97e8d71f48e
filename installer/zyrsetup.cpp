#include "installer/zyrsetup.h"

#include <cstdio>

#include "host/program.h"
#include "installer/bye_form.frm.h"
#include "installer/dir_form.frm.h"
#include "installer/forms.h"
#include "installer/group_form.frm.h"
#include "installer/impress_form.frm.h"
#include "installer/install_form.frm.h"
#include "installer/message_form.frm.h"
#include "installer/name_form.frm.h"
#include "installer/session.h"
#include "installer/source_form.frm.h"
#include "installer/yes_no_question.frm.h"
#include "platform/clock.h"

namespace installer {

namespace {

struct Window {
    std::string_view description;
    const char* name;
    void (*bind)(host::Form&);
};
const Window kWindows[] = {
    {frm::impress_form, "ImpressForm", bindImpressForm},
    {frm::name_form, "NameF", bindNameForm},
    {frm::source_form, "SourceForm", bindSourceForm},
    {frm::dir_form, "DirForm", bindDirForm},
    {frm::install_form, "InstallForm", bindInstallForm},
    {frm::group_form, "GroupForm", bindGroupForm},
    {frm::bye_form, "ByeForm", bindByeForm},
    {frm::message_form, "MessageForm", bindMessageForm},
    {frm::yes_no_question, "YesNoQuestion", bindYesNoQuestion},
};

} // namespace

void defineForms() {
    for (const Window& w : kWindows)
        if (!host::findForm(w.name)) w.bind(host::defineForm(w.description));
}

void unloadWindows() {
    for (const Window& w : kWindows)
        if (host::Form* f = host::findForm(w.name); f && f->loaded()) f->unload();
}

bool startSetupProgram(const std::string& commandLine) {
    if (!setupWindowPublished()) {
        MessageBeep(0);
        return false;
    }
    host::setMode(MODE_RUN);
    try {
        host::loadControlModule("_THREE.VBX");
        host::loadControlModule("_GAUG.VBX");
    } catch (const host::HostError& e) {
        std::fprintf(stderr, "ZYRSETUP: %s\n", e.text.c_str());
        return false;
    }
    resetSession(commandLine);
    defineForms();
    // The windows hand over one to the next, each unloading itself once it has shown the next,
    // so the first one (the splash) does not stand for the program: the closing window does,
    // whose unloading ends it. Before it is loaded the program ends when no window is left (the
    // aborts unload them all).
    host::setStartupForm(host::form("ByeForm"));
    host::form("ImpressForm").show();
    return true;
}

int runSetupProgram(const std::string& commandLine) {
    if (!startSetupProgram(commandLine)) return 0;
    const int result = host::runMessageLoop();
    host::unloadAllForms();
    host::unloadAllControlModules();
    return result;
}

} // namespace installer
