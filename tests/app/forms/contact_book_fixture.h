// The contact book on the test display: a program directory, a Windows directory and a desktop
// registry of the test's own, a stand-in loader window, databases written record by record, and
// the modal windows (messages, questions, file dialogs) answered as a user answers them.
#pragma once

#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/core/record.h"
#include "app/core/settings.h"
#include "app/forms/contact_book.h"
#include "app/forms/form_support.h"
#include "app/forms/index_form.h"
#include "app/forms/session.h"
#include "app/forms/tolvera_form.h"
#include "host/program.h"
#include "platform/testdisplay.h"
#include "tests/support/temp_dir.h"

namespace booktest {

using tlv20::enabled;
using tlv20::numberOf;
using tlv20::setText;

// A record with the given names (and category 1, unmarked, version "2.1").
tlv::ContactRecord person(const std::string& first, const std::string& last,
                          const std::string& organization = "", std::uint16_t category = 1);
// The bytes of a database file holding `records`.
std::string databaseBytes(const std::vector<tlv::ContactRecord>& records);

// One answer to a modal window, taken in order. A message is answered with OK; a question with
// Yes or No; a file dialog or the program's file window with a file name (typed into it, then
// OK) or Cancel; any modal window by an act of the test's own, which closes it.
struct Answer {
    enum Kind { Ok, Yes, No, FileName, Cancel, Act } kind = Ok;
    std::string fileName;
    std::function<void(host::Form&)> act = {};  // Act: what the user does in a window of the program
    std::function<void(HWND)> dialogAct = {};    // Act: what the user does in a window of the platform
};
Answer yes();
Answer no();
Answer ok();
Answer chooseFile(std::string name);
Answer cancel();
// Any other modal window of the program: `act` works it as a user would and closes it.
Answer act(std::function<void(host::Form&)> act);
// A modal window of the platform's (a drop-down list, a dialog): `act` works it and closes it.
Answer actOnDialog(std::function<void(HWND)> act);
// The drop-down of a choice in a RededuList3D: its entry `row` clicked.
Answer pickChoice(int row);
// Clicks a control of a form at its centre (a button, a list line's window...).
void clickControl(HCTL control);

// What a modal window showed: "message: TEXT", "question: TEXT", "dialog: TITLE" (a platform
// dialog), "chooser: CAPTION" (the program's file window), "form: CAPTION" (a window an answer
// worked) or "window: NAME" (another of the program's windows, closed with its OK button).
using Shown = std::vector<std::string>;

} // namespace booktest

class ContactBookTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Settings written as "Tolvera.gfg" before the start; `change` edits the defaults.
    void writeGlobalSettings(const std::function<void(tlv::ChoiceList&)>& change);
    // A database's ".fns" with the index shown as one sorted list (the defaults otherwise).
    void writeSortedIndexSettings(const std::string& database);
    // Writes a database into the program directory; its full path.
    std::string writeDatabase(const std::string& name, const std::vector<tlv::ContactRecord>& records);
    // The ".fns" of a database with its defaults changed by `change`.
    void writeDatabaseSettings(const std::string& database,
                               const std::function<void(tlv::ChoiceList&)>& change);

    // Starts the program (the loader's property published first unless told otherwise).
    void start(const std::string& commandLine = "", bool withLoader = true);
    bool started() const { return m_started; }

    tlv20::TolveraForm& main() { return m_book->mainWindow(); }
    tlv20::IndexForm& index() { return m_book->indexWindow(); }
    tlv20::Session& session() { return main().session(); }
    HCTL control(const std::string& name, int index = -1) { return main().control(name, index); }
    std::string text(const std::string& field);
    std::string caption(const std::string& control, int index = -1);
    // The captions of the index's record entries in list order (folders left out), and of every
    // row with the folders.
    std::vector<std::string> indexCaptions();
    std::vector<std::string> indexRows();

    // The modal windows of the next steps are answered in this order; what they showed is
    // collected in `shown`. A modal window without an answer left is closed (OK, No, Cancel).
    void answer(std::vector<booktest::Answer> answers);
    // Tried first for every modal window of the program; true when it answered the window (the
    // windows of a test's own, such as the designers' dialogs).
    std::function<bool(host::Form&)> onModalForm;
    // A modal form other than a message or a question (a settings window, the dialer), or the
    // platform's dialogs (file dialogs, a choice list's editors), driven by the test itself:
    // `drive` is called whenever its loop has nothing to do, until it closes. A form still open
    // after many turns is a test that lost its way: it fails and the form is hidden. (The form's
    // driver is onModalForm.)
    void driveForm(const std::string& name, std::function<void(host::Form&)> drive);
    void driveDialogs(std::function<void(HWND)> drive);
    // Clicks a menu entry or toolbar button by name (as the mouse or its shortcut does).
    void choose(const std::string& command, int index = -1);
    // Clicks into a field (at its left) and types.
    void clickField(const std::string& field);
    void typeInto(const std::string& field, const std::string& text);
    // Clicks into a field and deletes its text with the keys (Home, Shift+End, Delete).
    void clearField(const std::string& field);

    testsupport::TempDir home;    // the program directory
    testsupport::TempDir windows; // WIN.INI
    testsupport::TempDir desktop; // the desktop registry of this test
    HWND loader;                  // stands in for tolvera.exe
    std::vector<UINT> loaderMessages;
    booktest::Shown shown;
    std::unique_ptr<tlv20::ContactBook> m_book;

private:
    void handleModal(HWND dialog, host::Form* form);
    std::deque<booktest::Answer> m_answers;
    std::function<void(HWND)> m_driveDialogs;
    bool m_started = false;
    std::filesystem::path m_workingDirectory;
};
