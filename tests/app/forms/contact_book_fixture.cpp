/*
 * Runs the contact book inside the test process, in temporary directories, and plays the user at
 * its modal windows. A test writes its settings and databases first, then calls start(), then
 * works the controls. Modal windows run their own loops, so the test cannot act after one opens:
 * answers and drivers must be set up beforehand, and the idle hooks call handleModal from inside
 * the loop. It takes the next answer, notes in `shown` what the window displayed, and closes it.
 * TearDown undoes the hooks and the environment, which are shared by the whole process.
 */
#include "tests/app/forms/contact_book_fixture.h"

#include <cstdlib>
#include <filesystem>

#include "app/core/choice_list_file.h"
#include "app/core/database_file.h"
#include "platform/dialogs.h"
#include "platform/keys.h"
#include "platform/listbox.h"
#include "platform/module.h"
#include "platform/profile.h"
#include "platform/user.h"
#include "zized/clb.h"

namespace booktest {

tlv::ContactRecord person(const std::string& first, const std::string& last, const std::string& organization,
                          std::uint16_t category) {
    tlv::ContactRecord r;
    r.FirstName = first;
    r.LastName = last;
    r.Organization = organization;
    r.Category = category;
    r.Version = "2.1";
    r.Mark = " ";
    return r;
}

// Packed records follow one another with no header or separator, so an empty list gives an empty
// file.
std::string databaseBytes(const std::vector<tlv::ContactRecord>& records) {
    std::string bytes;
    for (const tlv::ContactRecord& r : records) {
        tlv::DatabaseRecord packed = tlv::packRecord(r);
        bytes.append(packed.begin(), packed.end());
    }
    return bytes;
}

Answer yes() {
    return {Answer::Yes, ""};
}
Answer no() {
    return {Answer::No, ""};
}
Answer ok() {
    return {Answer::Ok, ""};
}
Answer chooseFile(std::string name) {
    return {Answer::FileName, std::move(name)};
}
Answer cancel() {
    return {Answer::Cancel, ""};
}
// The list is the first child of the drop-down window. The row's rectangle gives the place to
// click: a row from 32 to 48 is clicked at height 40.
Answer pickChoice(int row) {
    return actOnDialog([row](HWND dropDown) {
        HWND list = GetWindow(dropDown, GW_CHILD);
        RECT rc;
        SendMessage(list, LB_GETITEMRECT, WPARAM(row), reinterpret_cast<LPARAM>(&rc));
        testdisplay::clickWindow(list, rc.left + 4, (rc.top + rc.bottom) / 2);
    });
}
Answer act(std::function<void(host::Form&)> act) {
    return {Answer::Act, "", std::move(act)};
}
// The third member, the act for a form, stays empty. handleModal picks the member by the kind of
// window it meets, so this answer must be queued for a platform window and act() for a form.
Answer actOnDialog(std::function<void(HWND)> act) {
    return {Answer::Act, "", {}, std::move(act)};
}

} // namespace booktest

namespace {

// A window procedure is a plain function and cannot reach the running test, so the test lends it
// its list through this pointer. It is null between tests.
std::vector<UINT>* g_loaderMessages = nullptr;

LRESULT loaderProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    // Messages below WM_USER belong to the system and are not recorded; all of them still get the
    // default handling.
    if (message >= WM_USER && g_loaderMessages) g_loaderMessages->push_back(message);
    return DefWindowProc(hwnd, message, wParam, lParam);
}

HWND makeLoaderWindow() {
    // A window class outlives its windows, and registering the same name twice fails, so this is
    // done once per process. After a failure the flag stays false and the next call tries again.
    static bool registered = false;
    if (!registered) {
        WNDCLASS wc;
        wc.lpfnWndProc = loaderProc;
        wc.hInstance = platform::programInstance();
        wc.lpszClassName = "TestLoader";
        registered = RegisterClass(&wc) != 0;
    }
    return CreateWindow("TestLoader", "tolvera.exe", WS_OVERLAPPED, 0, 0, 10, 10, HWND(), HMENU(),
                        platform::programInstance(), nullptr);
}

std::string windowText(HWND hwnd) {
    char text[512] = {};
    GetWindowText(hwnd, text, sizeof text);
    return text;
}

} // namespace

// The client rectangle starts at 0,0, so half of right and bottom is the centre: 80 by 24 gives
// 40,12.
void booktest::clickControl(HCTL control) {
    HWND hwnd = VBGetControlHwnd(control);
    RECT rc;
    GetClientRect(hwnd, &rc);
    testdisplay::clickWindow(hwnd, rc.right / 2, rc.bottom / 2);
}

using booktest::clickControl;

using booktest::Answer;

void ContactBookTest::SetUp() {
    // The file dialogs change the current directory, as classic ones do; it comes back after.
    m_workingDirectory = std::filesystem::current_path();
    testdisplay::install();
    // Both variables are set before the loader window is created and before a book starts. The
    // final 1 replaces a value already in the environment.
    setenv("TOLVERA_DESKTOP_DIR", (desktop.path() / "registry").c_str(), 1);
    setenv("TOLVERA_WINDIR", windows.path().c_str(), 1);
    WritePrivateProfileString("Tolvera", "Name", "Ann Lee", (windows.path() / "WIN.INI").c_str());
    WritePrivateProfileString("Tolvera", "Company", "Lee & Partners", (windows.path() / "WIN.INI").c_str());
    g_loaderMessages = &loaderMessages;
    loader = makeLoaderWindow();
    // Both idle hooks lead to handleModal. A null form there means a platform dialog.
    host::setModalIdleHook([this](host::Form& form) { handleModal(form.hwnd(), &form); });
    // An error that escapes an event procedure is a fault of the program.
    host::setUnhandledErrorHandler(
        [](const host::HostError& e) { ADD_FAILURE() << "error " << e.number << ": " << e.text; });
    platform::dialogs::setIdleHook([this](HWND dialog) { handleModal(dialog, nullptr); });
}

void ContactBookTest::TearDown() {
    // Answers and drivers may refer to local variables of the test body, which has already ended,
    // so they go before the book is closed.
    m_answers.clear();
    onModalForm = nullptr;
    m_driveDialogs = nullptr;
    // The hooks are still installed here, so a window that opens while the book closes gets its
    // default answer instead of waiting forever.
    m_book.reset();
    host::setModalIdleHook(nullptr);
    host::setUnhandledErrorHandler(nullptr);
    platform::dialogs::setIdleHook(nullptr);
    g_loaderMessages = nullptr;
    DestroyWindow(loader);
    testdisplay::pumpUntilIdle();
    unsetenv("TOLVERA_WINDIR");
    unsetenv("TOLVERA_DESKTOP_DIR");
    // The fixture's temporary directories are destroyed after TearDown, so the process must have
    // left them by then.
    std::filesystem::current_path(m_workingDirectory);
}

// Each call begins again from the defaults and rewrites the file, so changes from an earlier call
// are not kept.
void ContactBookTest::writeGlobalSettings(const std::function<void(tlv::ChoiceList&)>& change) {
    tlv::ChoiceList list(tlv::globalSettingsDefaults());
    change(list);
    ASSERT_TRUE(tlv::writeChoiceListFile(home.file(tlv::kGlobalSettingsFile), list));
}

std::string ContactBookTest::writeDatabase(const std::string& name,
                                           const std::vector<tlv::ContactRecord>& records) {
    testsupport::writeFileBytes(home.file(name), booktest::databaseBytes(records));
    return home.file(name);
}

void ContactBookTest::writeDatabaseSettings(const std::string& database,
                                            const std::function<void(tlv::ChoiceList&)>& change) {
    tlv::ChoiceList list(tlv::databaseSettingsDefaults());
    change(list);
    ASSERT_TRUE(tlv::writeChoiceListFile(tlv::companionName(database, "fns"), list));
}

void ContactBookTest::start(const std::string& commandLine, bool withLoader) {
    // The old book goes first; otherwise make_unique would build the new one while the old one was
    // still running.
    m_book.reset();
    if (withLoader) SetProp(GetDesktopWindow(), "TolveraHwnd", HANDLE(loader.value()));
    m_book = std::make_unique<tlv20::ContactBook>(tlv20::StartOptions{home.path().string(), commandLine});
    // The result is kept, not asserted, so a test can also examine a start that did not succeed.
    m_started = m_book->start();
    testdisplay::pumpUntilIdle();
}

std::string ContactBookTest::text(const std::string& field) {
    return std::get<std::string>(host::getProperty(control(field), "Text"));
}

std::string ContactBookTest::caption(const std::string& name, int index) {
    return std::get<std::string>(host::getProperty(control(name, index), "Caption"));
}

namespace {
std::vector<std::string> captionsOf(HCTL list, bool withFolders) {
    std::vector<std::string> captions;
    int count = std::get<std::int32_t>(host::getProperty(list, "ListCount"));
    for (int i = 0; i < count; ++i) {
        LONG item = std::get<std::int32_t>(host::getProperty(list, "List", i));
        // Entries are item handles, and a tag of 0 marks a folder.
        if (!withFolders && CLB_GetTag(item) == 0) continue;
        HLSTR caption = CLB_GetCaption(item);
        captions.push_back(host::hlstrText(caption));
        // The caption string belongs to the caller, so it is freed once its text is copied.
        VBDestroyHlstr(caption);
    }
    return captions;
}
} // namespace

std::vector<std::string> ContactBookTest::indexCaptions() {
    return captionsOf(index().form().control("Index"), false);
}

std::vector<std::string> ContactBookTest::indexRows() {
    return captionsOf(index().form().control("Index"), true);
}

void ContactBookTest::writeSortedIndexSettings(const std::string& database) {
    writeDatabaseSettings(database, [](tlv::ChoiceList& fns) { fns.setBoolean(tlv::fns::FolderMode, 0); });
}

void ContactBookTest::answer(std::vector<Answer> answers) {
    // Answers left over from an earlier call are discarded, not kept in front of the new ones.
    m_answers.assign(answers.begin(), answers.end());
}

void ContactBookTest::driveForm(const std::string& name, std::function<void(host::Form&)> drive) {
    constexpr int kMostTurns = 20000;
    // The count lives in the lambda, so it runs on if the form closes and opens again, and starts
    // at zero with each driveForm call.
    onModalForm = [name, drive = std::move(drive), turns = 0](host::Form& form) mutable {
        // Other forms are passed on, so a message over the driven form still uses the queued
        // answers.
        if (form.name() != name) return false;
        if (++turns > kMostTurns) {
            ADD_FAILURE() << "the test lost its way in " << form.name();
            // Hiding the form ends its modal loop, so the test fails instead of hanging.
            form.hide();
        } else {
            drive(form);
        }
        return true;
    };
}

void ContactBookTest::driveDialogs(std::function<void(HWND)> drive) {
    m_driveDialogs = std::move(drive);
}

// Drivers come first and use up no answer. Otherwise each window takes one answer, even a message
// that can only be confirmed: a message followed by a question needs ok() and then yes().
void ContactBookTest::handleModal(HWND dialog, host::Form* form) {
    if (form && onModalForm && onModalForm(*form)) return;
    if (!form && m_driveDialogs) {
        m_driveDialogs(dialog);
        return;
    }
    Answer next;
    bool answered = !m_answers.empty();
    if (answered) {
        next = m_answers.front();
        // The answer is removed before it is acted on, because the act may open another modal
        // window, which comes back here and must find the next answer.
        m_answers.pop_front();
    }
    if (answered && next.kind == Answer::Act && form) {
        shown.push_back("form: " + std::get<std::string>(form->get("Caption")));
        next.act(*form);
        // A form left visible would keep calling this handler, so it is reported and hidden.
        if (form->visible()) {
            ADD_FAILURE() << form->name() << " was left open";
            form->hide();
        }
    } else if (answered && next.kind == Answer::Act) {
        // The title is read first because the act closes the dialog.
        shown.push_back("dialog: " + windowText(dialog));
        if (next.dialogAct) next.dialogAct(dialog);
    } else if (form && form->name() == "MessageForm") {
        shown.push_back("message: " +
                        std::get<std::string>(host::getProperty(form->control("Message"), "Caption")));
        clickControl(form->control("OK"));
    } else if (form && form->name() == "YesNoQuestion") {
        shown.push_back("question: " +
                        std::get<std::string>(host::getProperty(form->control("Prompt"), "Caption")));
        // No answer, or one of another kind, counts as No.
        clickControl(form->control(answered && next.kind == Answer::Yes ? "Yes" : "No"));
    } else if (form && form->name() == "SFile") {
        shown.push_back("chooser: " + std::get<std::string>(form->get("Caption")));
        if (answered && next.kind == Answer::FileName) {
            host::setProperty(form->control("FName"), "Text", next.fileName);
            clickControl(form->control("Confirm"));
        } else {
            clickControl(form->control("Abandon"));
        }
    } else if (form && form->findControl("OK")) {
        // This general case follows the named forms because MessageForm has an OK button too and
        // must be noted by its text.
        shown.push_back("window: " + form->name());
        clickControl(form->control("OK"));
    } else if (!form) {
        shown.push_back("dialog: " + windowText(dialog));
        if (answered && next.kind == Answer::FileName) {
            SetDlgItemText(dialog, 1152, next.fileName.c_str());
            SendMessage(dialog, WM_COMMAND, IDOK, 0);
        } else {
            SendMessage(dialog, WM_COMMAND, IDCANCEL, 0);
        }
    } else {
        ADD_FAILURE() << "unexpected modal window " << form->name();
        form->hide();
    }
}

void ContactBookTest::choose(const std::string& command, int index) {
    // The event is raised on the control itself, without a mouse position. An index of -1 means a
    // control that is not in an array.
    host::raiseEvent(control(command, index), "Click");
    testdisplay::pumpUntilIdle();
}

void ContactBookTest::clickField(const std::string& field) {
    testdisplay::clickWindow(VBGetControlHwnd(control(field)), 4, 4);
}

void ContactBookTest::typeInto(const std::string& field, const std::string& typed) {
    clickField(field);
    testdisplay::typeText(typed);
}

void ContactBookTest::clearField(const std::string& field) {
    clickField(field);
    // With Control held, Home and End reach the ends of the whole text, so a field of several
    // lines is emptied too.
    testdisplay::pressKey(VK_HOME, testdisplay::Control);
    testdisplay::pressKey(VK_END, testdisplay::Shift | testdisplay::Control);
    testdisplay::pressKey(VK_DELETE);
}
