// _CMDIALO.VBX: the CommonDialog control over the platform's dialogs, each dialog answered by a
// step run from the modal loop's idle hook.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "host/host.h"
#include "host/printer_object.h"
#include "platform/dialogs.h"
#include "platform/testdisplay.h"
#include "tests/support/temp_dir.h"

namespace {

using Step = std::function<void(HWND dialog)>;

// std::get throws when the value holds another type, so a property that comes back with the wrong
// type fails the test too.
std::string text(const host::Value& v) {
    return std::get<std::string>(v);
}
int number(const host::Value& v) {
    return std::get<std::int32_t>(v);
}

// Turns a thrown HostError into a return value, so that one line can check its number. Number 0
// means that f threw nothing; exceptions of other types pass through and fail the test.
template <class F> host::HostError errorOf(F&& f) {
    try {
        f();
    } catch (const host::HostError& e) {
        return e;
    }
    return host::HostError(0, "");
}

class CommonDialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        testdisplay::install();
        host::setMode(MODE_RUN);
        host::loadControlModule("_CMDIALO.VBX");
        form = host::createContainerWindow(400, 300, "Main");
        host::ControlSpec spec;
        spec.model = "CommonDialog";
        spec.name = "CMDialog1";
        spec.parent = form;
        spec.scope = "Main";
        dialog = host::createControl(spec);
    }
    void TearDown() override {
        // Comes first because a test that left by an exception may have left its hook in place,
        // and that hook refers to locals which are gone by now.
        platform::dialogs::setIdleHook(nullptr);
        host::destroyControl(dialog);
        DestroyWindow(form);
        host::unloadControlModule("_CMDIALO.VBX");
        // The print setup belongs to the whole program, not to the control, so a printer named by
        // one test would otherwise show up in the next.
        host::setPrintSetup(host::PrintSetup{});
    }
    // Sets Action with the steps answering the dialog; a dialog still open after them is
    // cancelled and the test fails.
    void act(int action, std::vector<Step> steps) {
        // The hook uses this counter and the steps by reference. That holds because setting Action
        // returns after the dialog has closed, and the hook is removed before act returns.
        std::size_t next = 0;
        titles.clear();
        platform::dialogs::setIdleHook([&](HWND d) {
            char title[128] = {};
            GetWindowText(d, title, sizeof title);
            // Recorded on the first idle call only, so with at least one step `titles` has one
            // entry per dialog shown. An empty `titles` after act means that no dialog came up.
            if (next == 0) titles.push_back(title);
            if (next < steps.size()) {
                // The counter moves on before the step runs, so a step that makes the loop idle
                // again gets the next step and does not run itself a second time.
                steps[next++](d);
            } else {
                ADD_FAILURE() << "the dialog is still open";
                // Without this the modal loop would go on waiting for an answer and the test would
                // hang.
                SendMessage(d, WM_COMMAND, IDCANCEL, 0);
            }
        });
        host::setProperty(dialog, "Action", action);
        platform::dialogs::setIdleHook(nullptr);
    }
    static void cancel(HWND d) { SendMessage(d, WM_COMMAND, IDCANCEL, 0); }
    static void ok(HWND d) { SendMessage(d, WM_COMMAND, IDOK, 0); }

    HWND form;
    HCTL dialog = nullptr;
    std::vector<std::string> titles;
};

} // namespace

TEST_F(CommonDialogTest, CancelLeavesThePropertiesAndRaisesErrorOnlyWhenAsked) {
    host::setProperty(dialog, "Filename", "kept.tdb");
    // CancelError has not been set yet, so cancelling must return quietly; an error here would
    // leave the test body as an exception.
    act(1, {cancel});
    EXPECT_EQ(text(host::getProperty(dialog, "Filename")), "kept.tdb");

    host::setProperty(dialog, "CancelError", -1);
    host::HostError error(0, "");
    std::size_t next = 0;
    // One hook serves all six actions. errorOf catches the error of each, so control still reaches
    // the line that removes the hook.
    platform::dialogs::setIdleHook([&](HWND d) {
        ++next;
        cancel(d);
    });
    for (int action : {1, 2, 3, 4, 5, 6}) {
        SCOPED_TRACE(action);
        next = 0;
        error = errorOf([&] { host::setProperty(dialog, "Action", action); });
        // Exactly 1 shows both that the action opened a dialog and that a single IDCANCEL closed
        // it.
        EXPECT_EQ(next, 1u) << "the dialog was shown once";
        EXPECT_EQ(error.number, 32755);
        EXPECT_EQ(error.text, "Cancel was selected.");
    }
    platform::dialogs::setIdleHook(nullptr);
    EXPECT_EQ(text(host::getProperty(dialog, "Filename")), "kept.tdb");
    // 7 is one past the last action tried above and is refused as a value. No hook is installed
    // any more, so a dialog opened here would get no answer.
    EXPECT_EQ(errorOf([&] { host::setProperty(dialog, "Action", 7); }).number, 380);
}

TEST_F(CommonDialogTest, OpenReturnsTheChosenFileAndFilter) {
    testsupport::TempDir dir;
    testsupport::writeFileBytes(dir.file("Contacts.TDB"), "x");
    testsupport::writeFileBytes(dir.file("notes.txt"), "x");
    host::setProperty(dialog, "DialogTitle", "Open Database");
    host::setProperty(dialog, "Filter", "Databases (*.TDB)|*.TDB|All Files (*.*)|*.*");
    // The index counts from 1, so this picks the "*.TDB" pair of the filter and not "*.*".
    host::setProperty(dialog, "FilterIndex", 1);
    host::setProperty(dialog, "InitDir", dir.path().string());
    host::setProperty(dialog, "Flags", 0x1004); // file must exist, hide read-only
    act(1, {[](HWND d) {
            // Typed in lower case although the file was written as "Contacts.TDB". The checks
            // below want the name as it is on disk, so the dialog has to find the file regardless
            // of case and return its real spelling.
            SetDlgItemText(d, 1152, "contacts.tdb");
            ok(d);
        }});
    ASSERT_EQ(titles, std::vector<std::string>{"Open Database"});
    EXPECT_EQ(text(host::getProperty(dialog, "Filename")), dir.file("Contacts.TDB"));
    EXPECT_EQ(text(host::getProperty(dialog, "FileTitle")), "Contacts.TDB");
    EXPECT_EQ(number(host::getProperty(dialog, "FilterIndex")), 1);
    // FileTitle is a result of the dialog; setting it gives 383, not the 380 of a bad value.
    EXPECT_EQ(errorOf([&] { host::setProperty(dialog, "FileTitle", "x"); }).number, 383);

    // Save with a default extension.
    host::setProperty(dialog, "DialogTitle", "");
    host::setProperty(dialog, "DefaultExt", "TDB");
    // Clears the flag that the file must exist, since "fresh.TDB" is a new name. The typed "fresh"
    // has no extension, so DefaultExt supplies ".TDB".
    host::setProperty(dialog, "Flags", 0);
    act(2, {[](HWND d) {
            SetDlgItemText(d, 1152, "fresh");
            ok(d);
        }});
    EXPECT_EQ(text(host::getProperty(dialog, "FileTitle")), "fresh.TDB");
}

TEST_F(CommonDialogTest, ColourFontAndPrintSetupComeBackIntoTheProperties) {
    // RGB gives an unsigned value while the property holds a signed 32-bit one. Here it is
    // 0x00FF8000, or 16744448, which fits without changing sign.
    host::setProperty(dialog, "Color", std::int32_t(RGB(0, 128, 255)));
    host::setProperty(dialog, "Flags", 1); // start from Color
    // OK is pressed without touching the dialog, so the colour can only come back if the dialog
    // started from the property.
    act(3, {ok});
    EXPECT_EQ(number(host::getProperty(dialog, "Color")), std::int32_t(RGB(0, 128, 255)));

    host::setProperty(dialog, "FontName", "Arial");
    host::setProperty(dialog, "FontSize", 12.0);
    host::setProperty(dialog, "FontBold", -1);
    host::setProperty(dialog, "Flags", 1); // screen fonts
    act(4, {ok});
    EXPECT_EQ(text(host::getProperty(dialog, "FontName")), "Arial");
    EXPECT_DOUBLE_EQ(std::get<double>(host::getProperty(dialog, "FontSize")), 12.0);
    EXPECT_EQ(number(host::getProperty(dialog, "FontBold")), -1);
    // Never set in this test, so it shows that the dialog does not turn on a style nobody asked
    // for.
    EXPECT_EQ(number(host::getProperty(dialog, "FontItalic")), 0);

    host::PrintSetup before;
    // A made-up name: if it is still there after the dialog, OK did not store a printer.
    before.printer = "Somewhere else";
    host::setPrintSetup(before);
    host::setProperty(dialog, "Flags", 0);
    host::setProperty(dialog, "Copies", 1);
    act(6, {ok});
    EXPECT_EQ(titles.size(), 1u);
    // The printer chosen there is now the Printer's device (only "PDF file" without CUPS).
    EXPECT_NE(host::printSetup().printer, "Somewhere else");
    EXPECT_GE(number(host::getProperty(dialog, "Copies")), 1);
}

TEST_F(CommonDialogTest, PrintReturnsPagesAndCopies) {
    // The pages asked for, 2 to 3, lie inside Min to Max, 1 to 9, so the dialog can accept OK with
    // the values unchanged.
    host::setProperty(dialog, "Min", 1);
    host::setProperty(dialog, "Max", 9);
    host::setProperty(dialog, "FromPage", 2);
    host::setProperty(dialog, "ToPage", 3);
    host::setProperty(dialog, "Copies", 2);
    host::setProperty(dialog, "Flags", 2); // page numbers chosen
    host::setProperty(dialog, "PrinterDefault", 0);
    host::PrintSetup before;
    before.printer = "Left alone";
    host::setPrintSetup(before);
    // Unlike action 6 in the test above, this one must leave the program's print setup as it was.
    act(5, {ok});
    EXPECT_EQ(titles.size(), 1u);
    EXPECT_EQ(number(host::getProperty(dialog, "FromPage")), 2);
    EXPECT_EQ(number(host::getProperty(dialog, "ToPage")), 3);
    EXPECT_EQ(number(host::getProperty(dialog, "Copies")), 2);
    EXPECT_EQ(host::printSetup().printer, "Left alone"); // PrinterDefault off
}

TEST_F(CommonDialogTest, ADialogThatFailsGivesItsClassicErrorNumber) {
    host::setProperty(dialog, "Flags", 0x2001); // screen fonts, sizes limited to Min..Max
    // Min 20 above Max 8 leaves no size to choose, so the font dialog has to fail before it is
    // shown.
    host::setProperty(dialog, "Min", 20);
    host::setProperty(dialog, "Max", 8);
    std::size_t shown = 0;
    // Not expected to run; if the dialog did open, the hook would count it and close it, and the
    // test would fail instead of hanging.
    platform::dialogs::setIdleHook([&](HWND d) {
        ++shown;
        cancel(d);
    });
    const host::HostError error = errorOf([&] { host::setProperty(dialog, "Action", 4); });
    platform::dialogs::setIdleHook(nullptr);
    EXPECT_EQ(shown, 0u);
    // 32767 - 8194 = 24573. CancelError is not set in this test, so a failing dialog raises its
    // error without it.
    EXPECT_EQ(error.number, 24573); // 32767 - CFERR_MAXLESSTHANMIN
}
