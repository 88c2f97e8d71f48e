// The contact book program: its control modules, its windows and the start-up that the loader
// handshake opens. app/main.cpp runs one; the tests run one on the test display.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace tlv20 {

class TolveraForm;
class IndexForm;
class TutorialForm;
class GlobalForm;
class FNSForm;
class ModemForm;
class DialForm;
class NotepadForm;
class FieldComposer;
class LabelDesignWindow;
class FormDesignWindow;

struct StartOptions {
    // Where the settings, the loader and the form designs are; the program's own directory
    // unless told.
    std::string programDirectory;
    // The database to open instead of the "Autoload File" setting ("" for none).
    std::string commandLine;
};

class ContactBook {
public:
    // Loads the control modules and defines the windows (nothing is shown yet).
    explicit ContactBook(StartOptions options);
    ~ContactBook();
    ContactBook(const ContactBook&) = delete;
    ContactBook& operator=(const ContactBook&) = delete;

    // The start-up. Without the loader's "TolveraHwnd" on the desktop the program beeps and
    // start() returns false: it is to end at once. Otherwise the main window runs and the
    // loader has been told (WM_USER + 1).
    bool start();
    // The message loop until the main window is closed; the exit code.
    int run();

    TolveraForm& mainWindow() { return *m_main; }
    IndexForm& indexWindow() { return *m_index; }
    TutorialForm& tutorialWindow() { return *m_tutorial; }
    GlobalForm& globalSettingsWindow() { return *m_global; }
    FNSForm& databaseSetupWindow() { return *m_fns; }
    ModemForm& modemWindow() { return *m_modem; }
    DialForm& dialWindow() { return *m_dial; }
    NotepadForm& notepadWindow() { return *m_notepad; }
    FieldComposer& fieldComposer() { return *m_composer; }
    LabelDesignWindow& labelDesignWindow() { return *m_labelDesign; }
    FormDesignWindow& formDesignWindow() { return *m_formDesign; }

private:
    // Everything the constructor made goes again: forms, event procedures, modules.
    void close();

    StartOptions m_options;
    std::vector<std::string> m_modules; // loaded, to unload
    std::unique_ptr<TolveraForm> m_main;
    std::unique_ptr<IndexForm> m_index;
    std::unique_ptr<TutorialForm> m_tutorial;
    std::unique_ptr<GlobalForm> m_global;
    std::unique_ptr<FNSForm> m_fns;
    std::unique_ptr<ModemForm> m_modem;
    std::unique_ptr<DialForm> m_dial;
    std::unique_ptr<NotepadForm> m_notepad;
    std::unique_ptr<FieldComposer> m_composer;
    std::unique_ptr<LabelDesignWindow> m_labelDesign;
    std::unique_ptr<FormDesignWindow> m_formDesign;
};

} // namespace tlv20
