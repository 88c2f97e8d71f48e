/*
 * Keeps the one session the windows share, runs the modal message and question boxes, and ends the
 * program. confirmAbort and stopForScript both lead to abortInstallation, which closes the script,
 * tells SETUP and calls endProgram. The answer to a question travels through g_answer, from the
 * Yes button's handler back to askQuestion.
 */
#include "installer/session.h"

#include "host/program.h"
#include "installer/messages.h"
#include "installer/window_helpers.h"
#include "platform/user.h"

namespace installer {

namespace {
bool g_answer = false;
} // namespace

Session& session() {
    static Session s;
    return s;
}

void resetSession(std::string commandLine) {
    Session& s = session();
    // Replaces every field, which also drops an earlier Program Manager conversation; the command
    // line must therefore be set afterwards.
    s = Session{};
    s.commandLine = std::move(commandLine);
}

bool setupWindowPublished() {
    return bool(GetProp(GetDesktopWindow(), kSetupWindowProperty));
}

void tellSetupToClose() {
    HANDLE setupWindow = GetProp(GetDesktopWindow(), kSetupWindowProperty);
    // With the property already removed, a second call does nothing.
    if (!setupWindow) return;
    PostMessage(HWND(setupWindow.value()), kSetupCloseRequest, 0, 0);
    RemoveProp(GetDesktopWindow(), kSetupWindowProperty);
}

void showMessage(const std::string& text) {
    host::Form& box = host::form("MessageForm");
    box.load();
    // The text must be in place before the modal show, which does not return until the box is
    // closed.
    setLiteralCaption(box.control("Message"), text);
    box.show(host::vbModal);
}

bool askQuestion(const std::string& text) {
    host::Form& box = host::form("YesNoQuestion");
    box.load();
    setLiteralCaption(box.control("Question"), text);
    // Cleared for each question, so No and the close box need only unload the window; a Yes given
    // earlier cannot linger.
    g_answer = false;
    box.show(host::vbModal);
    return g_answer;
}

void endProgram() {
    // Set before the windows unload, so that code running meanwhile can already see it.
    session().ended = true;
    session().programManager.reset();
    unloadWindows();
}

void abortInstallation() {
    session().script.close();
    tellSetupToClose();
    endProgram();
}

void confirmAbort() {
    if (askQuestion(text::kAbortQuestion)) abortInstallation();
}

void stopForScript(const ScriptError& error) {
    // The message comes first, since no window may be shown once the program has ended.
    showMessage(std::string(error.what()) + text::kScriptProblem);
    abortInstallation();
}

void bindMessageForm(host::Form& f) {
    f.on("Form", "Load", [&f](host::EventArgs&) { prepareWindow(f); });
    f.on("OkButton", "Click", [&f](host::EventArgs&) { f.unload(); });
    onCloseBox(f, [&f] { f.unload(); });
}

void bindYesNoQuestion(host::Form& f) {
    f.on("Form", "Load", [&f](host::EventArgs&) { prepareWindow(f); });
    onCloseBox(f, [&f] { f.unload(); }); // No
    f.on("YesButton", "Click", [&f](host::EventArgs&) {
        g_answer = true;
        f.unload();
    });
    f.on("NoButton", "Click", [&f](host::EventArgs&) { f.unload(); });
}

} // namespace installer
