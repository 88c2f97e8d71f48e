// The dialog manager: templates and their bytes, dialog units, modal dialogs from resources,
// the dialog keyboard interface and the item helpers. The controls here are small classes of the
// test's own that answer WM_GETDLGCODE as the standard ones do.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "platform/dialogs.h"
#include "platform/gdi.h"
#include "platform/module.h"
#include "platform/resources.h"
#include "tests/support/dialog_driver.h"

namespace {

using namespace dialogtest;

// ---- controls of the test ---------------------------------------------------------------------

std::map<WORD, int>& checks() {
    // Check states by window handle. Reading a button that was never set creates an entry of 0,
    // which means unchecked.
    static std::map<WORD, int> m;
    return m;
}

// The dialog manager learns the kind of button from WM_GETDLGCODE and changes its look with
// BM_SETSTYLE, so both work on the same type bits of the window style. A click does not touch the
// check state here: only BM_SETCHECK does, so a radio button that turns out checked was checked by
// the dialog code.
LRESULT testButtonProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    DWORD style = DWORD(GetWindowLong(hwnd, GWL_STYLE));
    switch (message) {
    case WM_GETDLGCODE:
        // The types are numbers in a masked field, not separate flags, so they are compared whole.
        // Telling default from plain push buttons lets the manager move the default look, and the
        // radio code marks the buttons that arrow keys may click.
        switch (style & BS_TYPEMASK) {
        case BS_DEFPUSHBUTTON: return DLGC_BUTTON | DLGC_DEFPUSHBUTTON;
        case BS_PUSHBUTTON: return DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON;
        case BS_RADIOBUTTON:
        case BS_AUTORADIOBUTTON: return DLGC_BUTTON | DLGC_RADIOBUTTON;
        default: return DLGC_BUTTON;
        }
    // Only the type bits are replaced. WS_TABSTOP, WS_GROUP and the rest must survive, or the
    // button would drop out of the tab order when its look changes.
    case BM_SETSTYLE: SetWindowLong(hwnd, GWL_STYLE, LONG((style & ~BS_TYPEMASK) | (wParam & BS_TYPEMASK))); return 0;
    case BM_GETCHECK: return checks()[hwnd.value()];
    case BM_SETCHECK: checks()[hwnd.value()] = int(wParam); return 0;
    // The release alone counts as a click, wherever the pointer is. The id goes in wParam, the
    // handle in the low word of lParam and the code in the high word, which is how testDialogProc
    // takes it apart.
    case WM_LBUTTONUP:
        SendMessage(GetParent(hwnd), WM_COMMAND, WPARAM(GetDlgCtrlID(hwnd)), MAKELPARAM(hwnd.value(), BN_CLICKED));
        return 0;
    default: return DefWindowProc(hwnd, message, wParam, lParam);
    }
}

// Counts requests to select an edit's whole text. SetUp puts it back to 0, so a test sees only its
// own.
int& selectAllCount() {
    static int n = 0;
    return n;
}

// DLGC_WANTCHARS keeps plain letters from being taken as mnemonics, DLGC_WANTARROWS keeps the
// arrow keys in the edit, and DLGC_HASSETSEL invites the manager to select the text when the focus
// arrives.
LRESULT testEditProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_GETDLGCODE: return DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS;
    case EM_SETSEL:
        // The range is read from lParam, start low and end high; only a selection from 0 to 0xFFFF
        // counts.
        if (LOWORD(DWORD(lParam)) == 0 && HIWORD(DWORD(lParam)) == 0xFFFF) ++selectAllCount();
        return 0;
    // There is no caret or selection: each character goes at the end of the window text, which
    // holds the content. Text beyond the 255 characters that fit the buffer would be cut.
    case WM_CHAR: {
        char text[256];
        GetWindowText(hwnd, text, sizeof text);
        std::string s = text;
        s.push_back(char(wParam));
        SetWindowText(hwnd, s.c_str());
        return 0;
    }
    default: return DefWindowProc(hwnd, message, wParam, lParam);
    }
}

// DLGC_STATIC marks a control that takes no focus itself, so its mnemonic goes on to the control
// after it.
LRESULT testLabelProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_GETDLGCODE) return DLGC_STATIC;
    return DefWindowProc(hwnd, message, wParam, lParam);
}

// Window classes outlive a single test, so the flag keeps them from being registered again by each
// SetUp.
void registerTestClasses() {
    static bool done = false;
    if (done) return;
    done = true;
    struct {
        const char* name;
        WNDPROC proc;
    } classes[] = {{"DlgTestButton", testButtonProc}, {"DlgTestEdit", testEditProc}, {"DlgTestLabel", testLabelProc}};
    for (auto& c : classes) {
        WNDCLASS wc;
        wc.lpfnWndProc = c.proc;
        wc.lpszClassName = c.name;
        // A system colour can stand in for a brush as its index plus one; the one keeps colour
        // index 0 apart from a null brush.
        wc.hbrBackground = HBRUSH(WORD(COLOR_WINDOW + 1));
        RegisterClass(&wc);
    }
}

// ---- the dialog procedure of the tests ------------------------------------------------------------

struct Seen {
    LPARAM initParam = 0;
    // The control named in WM_INITDIALOG's wParam, the one due to get the focus.
    HWND initFocus;
    // Each WM_COMMAND in order of arrival: the control id, then the notification code.
    std::vector<std::pair<int, UINT>> commands;
    bool ownerEnabledInside = true;
};

// One record shared by the dialog procedure and the tests. Assigning a fresh Seen resets it, which
// is needed before each dialog whose commands are judged on their own.
Seen& seen() {
    static Seen s;
    return s;
}

// Null unless a test sets it; the dialog procedure looks at the owner's state only when it is set.
HWND g_owner;

// Records what the dialog is told and ends it on three ids: IDOK and IDCANCEL return themselves,
// 999 returns 42. Any other command is only noted and the dialog stays open, so a test can press
// Apply or the radio buttons and carry on.
BOOL testDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_INITDIALOG:
        seen().initParam = lParam;
        seen().initFocus = HWND(WORD(wParam));
        // The template with a lone edit has no control 104, hence the check. In the form this
        // makes the second radio button the checked one, which decides where Tab enters the group.
        if (GetDlgItem(dialog, 104)) CheckDlgButton(dialog, 104, BST_CHECKED);
        // TRUE leaves it to the dialog manager to set the focus to the control in wParam.
        return TRUE;
    case WM_COMMAND: {
        int id = int(wParam);
        seen().commands.push_back({id, UINT(HIWORD(DWORD(lParam)))});
        if (g_owner) seen().ownerEnabledInside = IsWindowEnabled(g_owner);
        // The value 42 differs from the id, so a test can tell the result given to EndDialog from
        // the command that caused it.
        if (id == IDCANCEL || id == IDOK || id == 999) EndDialog(dialog, id == 999 ? 42 : id);
        return TRUE;
    }
    default: return FALSE;
    }
}

// Position and size are in dialog units, not pixels. The style leaves out WS_CHILD and WS_VISIBLE,
// which are there when the template is read back.
platform::DialogItem item(const char* cls, int id, const char* text, int x, int y, int cx, int cy, DWORD style) {
    platform::DialogItem i;
    i.className = cls;
    i.id = id;
    i.text = text;
    i.x = x;
    i.y = y;
    i.cx = cx;
    i.cy = cy;
    i.style = style;
    return i;
}

// A form: a label, an edit, a push button, a group of three radio buttons, OK and Cancel.
platform::DialogTemplate formTemplate() {
    platform::DialogTemplate t;
    t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | WS_VISIBLE;
    t.x = 20;
    t.y = 20;
    t.cx = 180;
    t.cy = 100;
    t.caption = "Form";
    // Naming a font is enough: the bytes then carry DS_SETFONT, though the style above does not
    // have it.
    t.fontName = "MS Sans Serif";
    t.pointSize = 8;
    // The order of these items is the tab order. WS_GROUP on 103 opens the radio group and the one
    // on OK closes it, so the arrows stay within 103 to 105. Only 103 of the three is a tab stop,
    // and the label is none, so the focus starts in the edit.
    t.add(item("DlgTestLabel", -1, "&Name:", 4, 4, 30, 10, 0))
        .add(item("DlgTestEdit", 101, "", 40, 4, 80, 12, WS_TABSTOP | WS_BORDER))
        .add(item("DlgTestButton", 102, "&Apply", 130, 4, 40, 14, BS_PUSHBUTTON | WS_TABSTOP))
        .add(item("DlgTestButton", 103, "One", 4, 24, 40, 10, BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP))
        .add(item("DlgTestButton", 104, "Two", 4, 36, 40, 10, BS_AUTORADIOBUTTON))
        .add(item("DlgTestButton", 105, "Three", 4, 48, 40, 10, BS_AUTORADIOBUTTON))
        .add(item("DlgTestButton", IDOK, "OK", 130, 40, 40, 14, BS_DEFPUSHBUTTON | WS_TABSTOP | WS_GROUP))
        .add(item("DlgTestButton", IDCANCEL, "Cancel", 130, 60, 40, 14, BS_PUSHBUTTON | WS_TABSTOP));
    return t;
}

class DialogsTest : public ::testing::Test {
protected:
    // The test display goes in before any class or window exists. The shared records are cleared
    // here because they are static and would carry counts over from the test before.
    void SetUp() override {
        testdisplay::install();
        registerTestClasses();
        seen() = Seen();
        selectAllCount() = 0;
        g_owner = HWND();
    }
    void TearDown() override {
        // The hook goes before the windows do, so that it cannot run on windows already destroyed
        // or reach into the next test.
        platform::dialogs::setIdleHook(nullptr);
        destroyAllWindows();
    }
    HWND makeOwner() {
        static bool registered = false;
        if (!registered) {
            WNDCLASS wc;
            wc.lpfnWndProc = DefWindowProc;
            wc.lpszClassName = "DlgTestOwner";
            RegisterClass(&wc);
            registered = true;
        }
        HWND w = CreateWindow("DlgTestOwner", "Owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 50, 50, 500, 400, HWND(),
                              HMENU(), HINSTANCE(), nullptr);
        // Works off the messages of creation, so that the test starts with a settled window.
        testdisplay::pumpUntilIdle();
        return w;
    }
};

bool isDefaultLook(HWND dialog, int id) {
    // The push button types are values in one masked field, so the whole field is compared;
    // testing a single bit would also match other types.
    return (DWORD(GetWindowLong(GetDlgItem(dialog, id), GWL_STYLE)) & BS_TYPEMASK) == BS_DEFPUSHBUTTON;
}

// ---- templates --------------------------------------------------------------------------------

TEST_F(DialogsTest, TemplateBytesReadBackAndCutBytesAreRefused) {
    platform::DialogTemplate t = formTemplate();
    std::vector<BYTE> bytes = t.bytes();
    std::optional<platform::DialogTemplate> back = platform::DialogTemplate::parse(bytes.data(), bytes.size());
    ASSERT_TRUE(back);
    // The template gained DS_SETFONT on the way to bytes, because it names a font.
    EXPECT_EQ(back->style, t.style | DS_SETFONT);
    EXPECT_EQ(back->cx, 180);
    EXPECT_EQ(back->caption, "Form");
    EXPECT_EQ(back->fontName, "MS Sans Serif");
    EXPECT_EQ(back->pointSize, 8);
    ASSERT_EQ(back->items.size(), t.items.size());
    // The id of -1 must come back signed, not as 65535.
    EXPECT_EQ(back->items[0].id, -1);
    EXPECT_EQ(back->items[2].className, "DlgTestButton");
    EXPECT_EQ(back->items[2].text, "&Apply");
    EXPECT_EQ(back->items[2].style, BS_PUSHBUTTON | WS_TABSTOP | WS_CHILD | WS_VISIBLE);
    EXPECT_EQ(back->items[1].y, 4);

    // Predefined classes take one byte.
    platform::DialogTemplate small;
    small.add(item("Button", 1, "", 0, 0, 1, 1, 0));
    std::vector<BYTE> b = small.bytes();
    auto parsed = platform::DialogTemplate::parse(b.data(), b.size());
    ASSERT_TRUE(parsed);
    // The one byte has to be turned back into the class name on reading.
    EXPECT_EQ(parsed->items[0].className, "Button");

    // Three missing bytes leave the last item incomplete; five bytes hold little more than the
    // style. Both must give no template instead of a partial one.
    EXPECT_FALSE(platform::DialogTemplate::parse(bytes.data(), bytes.size() - 3));
    EXPECT_FALSE(platform::DialogTemplate::parse(bytes.data(), 5));
}

TEST_F(DialogsTest, PositionsAndSizesAreDialogUnitsOfTheDialogFont) {
    std::vector<BYTE> bytes = formTemplate().bytes();
    HWND dialog = CreateDialogIndirect(HINSTANCE(), bytes.data(), HWND(), testDialogProc);
    ASSERT_TRUE(dialog);
    // The font handle comes back in the low word of the result.
    HFONT font(WORD(SendMessage(dialog, WM_GETFONT, 0, 0)));
    ASSERT_TRUE(font);
    LOGFONT lf;
    GetObject(font, sizeof lf, &lf);
    EXPECT_STREQ(lf.lfFaceName, "MS Sans Serif");
    // 8 * 96 / 72 is 10.67, rounded to 11. The minus sign asks for the height of the characters
    // without the internal leading.
    EXPECT_EQ(lf.lfHeight, -11); // 8 points at 96 dots per inch

    HDC dc = GetDC(HWND());
    // The dialog's font is measured on a screen DC. The old font goes back in before the DC is
    // released, since the dialog still uses this one.
    HFONT old = SelectObject(dc, font);
    TEXTMETRIC tm;
    GetTextMetrics(dc, &tm);
    SelectObject(dc, old);
    ReleaseDC(HWND(), dc);
    // One horizontal unit is a quarter of the average character width, one vertical unit an eighth
    // of the height.
    const int bx = tm.tmAveCharWidth, by = tm.tmHeight;

    RECT client;
    GetClientRect(dialog, &client);
    // The template's size is that of the client area; the caption and frame come on top. With a
    // width of 6 and a height of 13, 180 x 100 units make 270 x 162 pixels.
    EXPECT_EQ(client.right, 180 * bx / 4);
    EXPECT_EQ(client.bottom, 100 * by / 8);

    HWND edit = GetDlgItem(dialog, 101);
    RECT r;
    GetWindowRect(edit, &r);
    // GetWindowRect answers in screen coordinates, while the template counts from the dialog's
    // client corner.
    POINT topLeft{r.left, r.top};
    ScreenToClient(dialog, &topLeft);
    EXPECT_EQ(topLeft.x, 40 * bx / 4);
    EXPECT_EQ(topLeft.y, 4 * by / 8);
    // The width is the distance between the converted edges, at 40 and at 40 + 80 = 120 units.
    // With bx = 6 that is 180 - 60 = 120 pixels.
    EXPECT_EQ(r.right - r.left, 120 * bx / 4 - 40 * bx / 4);
    EXPECT_EQ(HFONT(WORD(SendMessage(edit, WM_GETFONT, 0, 0))), font);

    // A rectangle of 4 by 8 units is exactly one base unit each way, so it maps to the measured
    // character size.
    RECT units{0, 0, 4, 8};
    MapDialogRect(dialog, &units);
    EXPECT_EQ(units.right, bx);
    EXPECT_EQ(units.bottom, by);
    EXPECT_TRUE(IsWindowVisible(dialog));
    DestroyWindow(dialog);
}

// ---- modal dialogs --------------------------------------------------------------------------

TEST_F(DialogsTest, ModalDialogFromAResourceDisablesItsOwnerAndReturnsEndDialogsValue) {
    g_owner = makeOwner();
    HINSTANCE module = platform::programInstance();
    platform::resources::addResource(module, RT_DIALOG, MAKEINTRESOURCE(100), formTemplate().bytes());
    bool insideChecked = false;
    // DialogBoxParam does not return until the dialog ends, so the checks on the inside run as a
    // step while it is open. The step posts its command instead of sending it, so it returns
    // before the dialog closes. insideChecked shows that the step ran at all.
    int result = runModal({[&](HWND dialog) {
                               insideChecked = true;
                               EXPECT_FALSE(IsWindowEnabled(g_owner));
                               EXPECT_EQ(GetParent(dialog), g_owner);
                               EXPECT_EQ(GetActiveWindow(), dialog);
                               PostMessage(dialog, WM_COMMAND, 999, 0);
                           }},
                          [&] { return DialogBoxParam(module, MAKEINTRESOURCE(100), g_owner, testDialogProc, 1234); });
    EXPECT_TRUE(insideChecked);
    EXPECT_EQ(result, 42);
    EXPECT_EQ(seen().initParam, 1234);
    // The owner has to be usable again once the dialog is gone; otherwise the program would be
    // left with a disabled window.
    EXPECT_TRUE(IsWindowEnabled(g_owner));
    EXPECT_FALSE(FindWindow(WC_DIALOG, "Form"));
    // A template that cannot be found gives -1, which no command id in these tests uses.
    EXPECT_EQ(DialogBox(module, MAKEINTRESOURCE(555), g_owner, testDialogProc), -1) << "no such template";
}

TEST_F(DialogsTest, EnterEscAndCloseEndTheDialogThroughCommands) {
    // A single step per case, followed by the value the dialog must return. The dialog procedure
    // ends on IDOK and IDCANCEL with the id itself, so the result names the command that arrived.
    struct Case {
        const char* what;
        Step step;
        int expected;
    };
    const Case cases[] = {
        {"Enter with the edit focused presses the default button", [](HWND) { key(VK_RETURN); }, IDOK},
        {"Esc is IDCANCEL", [](HWND) { key(VK_ESCAPE); }, IDCANCEL},
        {"a close request is IDCANCEL", [](HWND d) { PostMessage(d, WM_CLOSE, 0, 0); }, IDCANCEL},
    };
    std::vector<BYTE> bytes = formTemplate().bytes();
    // Every case opens a new dialog from the same bytes and starts from an empty record.
    for (const Case& c : cases) {
        seen() = Seen();
        int result = runModal({c.step}, [&] {
            return DialogBoxIndirectParam(HINSTANCE(), bytes.data(), HWND(), testDialogProc, 0);
        });
        EXPECT_EQ(result, c.expected) << c.what;
    }

    // Without a default push button Enter means IDOK.
    platform::DialogTemplate plain;
    plain.style = WS_POPUP | WS_CAPTION | DS_MODALFRAME;
    plain.cx = 100;
    plain.cy = 40;
    // The edit is the only control, so there is no button for Enter to press and IDOK has to come
    // from the dialog manager itself.
    plain.add(item("DlgTestEdit", 101, "", 4, 4, 80, 12, WS_TABSTOP));
    std::vector<BYTE> plainBytes = plain.bytes();
    seen() = Seen();
    int result = runModal({[](HWND) { key(VK_RETURN); }}, [&] {
        return DialogBoxIndirectParam(HINSTANCE(), plainBytes.data(), HWND(), testDialogProc, 0);
    });
    EXPECT_EQ(result, IDOK);
}

TEST_F(DialogsTest, KeyboardMovesTheFocusByTabArrowsAndMnemonics) {
    std::vector<BYTE> bytes = formTemplate().bytes();
    HWND d;
    auto focusId = [] { return GetDlgCtrlID(GetFocus()); };
    // A key takes effect after the step that presses it has returned. Each step therefore checks
    // what the previous key did and then presses the next, so the steps depend on their order and
    // one cannot be removed alone.
    int result = runModal(
        {
            [&](HWND dialog) {
                // Kept for the later steps, which ignore their own argument.
                d = dialog;
                EXPECT_EQ(focusId(), 101) << "the first tab stop";
                EXPECT_EQ(seen().initFocus, GetDlgItem(dialog, 101));
                EXPECT_GE(selectAllCount(), 1) << "the edit's text is selected";
                EXPECT_TRUE(isDefaultLook(dialog, IDOK));
                key(VK_TAB);
            },
            [&](HWND) {
                EXPECT_EQ(focusId(), 102);
                // The default look follows the focus among push buttons, so OK has to give it up;
                // two buttons must not show it at once.
                EXPECT_TRUE(isDefaultLook(d, 102)) << "a focused push button looks default";
                EXPECT_FALSE(isDefaultLook(d, IDOK));
                key(VK_TAB);
            },
            [&](HWND) {
                // 103 is the group's tab stop, but 104 was checked during WM_INITDIALOG and is
                // preferred.
                EXPECT_EQ(focusId(), 104) << "tabbing into a radio group lands on its checked button";
                EXPECT_TRUE(isDefaultLook(d, IDOK));
                EXPECT_FALSE(isDefaultLook(d, 102));
                key(VK_DOWN);
            },
            [&](HWND) {
                EXPECT_EQ(focusId(), 105);
                // An arrow key both moves the focus and checks the button it reaches, clearing the
                // one it left.
                EXPECT_EQ(IsDlgButtonChecked(d, 105), 1u);
                EXPECT_EQ(IsDlgButtonChecked(d, 104), 0u);
                key(VK_DOWN);
            },
            [&](HWND) {
                // 105 is the last of the group, so Down goes back to 103; Up from 103 then returns
                // to 105.
                EXPECT_EQ(focusId(), 103) << "arrows wrap inside the group";
                key(VK_UP);
            },
            [&](HWND) {
                EXPECT_EQ(focusId(), 105);
                // SHIFT stays down until the next step: the key state is the display's, not the queue's.
                backend().injectKey(VK_SHIFT, display::Press::Down);
                key(VK_TAB);
            },
            [&](HWND) {
                // Released before the next key, or Shift would also apply to Alt+N.
                backend().injectKey(VK_SHIFT, display::Press::Up);
                EXPECT_EQ(focusId(), 102) << "Shift+Tab leaves the radio group backwards";
                key('N', testdisplay::Alt);
            },
            [&](HWND) {
                EXPECT_EQ(focusId(), 101) << "a label's mnemonic moves to the control after it";
                // Without Alt the letter goes into the edit, although it is also the mnemonic of
                // Apply.
                type("a");
            },
            [&](HWND) {
                EXPECT_EQ(itemText(d, 101), "a") << "an edit takes letters itself";
                // The three are the clicks from the arrow keys: 105, 103 and 105 again. Tabbing
                // onto 104 sent none.
                EXPECT_TRUE(seen().commands.size() == 3u) << "only the radio buttons spoke so far";
                // Moves to Apply, which does not ask for characters, so there a plain A works as a
                // mnemonic without Alt.
                key(VK_TAB);
            },
            [&](HWND) {
                key('A');
            },
            [&](HWND) {
                ASSERT_FALSE(seen().commands.empty());
                EXPECT_EQ(seen().commands.back().first, 102) << "a button's mnemonic presses it";
                key(VK_RETURN);
            },
            [&](HWND) {
                // With the focus on Apply, Enter goes there and not to OK; the dialog is still
                // open, because 102 does not end it.
                EXPECT_EQ(seen().commands.back().first, 102) << "Enter presses the focused push button";
                key(VK_ESCAPE);
            },
        },
        [&] { return DialogBoxIndirectParam(HINSTANCE(), bytes.data(), HWND(), testDialogProc, 0); });
    EXPECT_EQ(result, IDCANCEL);
}

TEST_F(DialogsTest, ModelessDialogTakesTheKeyboardThroughIsDialogMessage) {
    std::vector<BYTE> bytes = formTemplate().bytes();
    // A modeless dialog returns at once and runs no message loop of its own, so the keyboard works
    // only if the program's loop offers it each message.
    HWND dialog = CreateDialogIndirect(HINSTANCE(), bytes.data(), HWND(), testDialogProc);
    ASSERT_TRUE(dialog);
    testdisplay::pumpUntilIdle();
    EXPECT_EQ(GetDlgCtrlID(GetFocus()), 101);
    // The program's loop; keys go to the window that has the focus when they arrive.
    auto loop = [&] {
        MSG msg;
        // When IsDialogMessage returns true it has dealt with the message completely; dispatching
        // it again would handle the key twice.
        while (PeekMessage(&msg, HWND(), 0, 0, PM_REMOVE))
            if (!IsDialogMessage(dialog, &msg)) {
                TranslateMessage(&msg);
                DispatchMessage(&msg);
            }
    };
    key(VK_TAB);
    loop();
    key(VK_TAB);
    loop();
    // From 101 the first Tab reaches 102 and the second the checked button of the group.
    EXPECT_EQ(GetDlgCtrlID(GetFocus()), 104);
    // The last argument asks for the previous item when TRUE. Both directions wrap: after Cancel
    // comes the edit, and before the edit comes Cancel.
    EXPECT_EQ(GetNextDlgTabItem(dialog, GetDlgItem(dialog, IDCANCEL), FALSE), GetDlgItem(dialog, 101));
    EXPECT_EQ(GetNextDlgTabItem(dialog, GetDlgItem(dialog, 101), TRUE), GetDlgItem(dialog, IDCANCEL));
    // Going back from the first button of a group wraps to its last one and does not leave for
    // 102.
    EXPECT_EQ(GetNextDlgGroupItem(dialog, GetDlgItem(dialog, 103), TRUE), GetDlgItem(dialog, 105));
    EnableWindow(GetDlgItem(dialog, 102), FALSE);
    // The answer is 103, though 104 is the checked button: this call goes by WS_TABSTOP, and
    // preferring the checked button is part of handling the Tab key.
    EXPECT_EQ(GetNextDlgTabItem(dialog, GetDlgItem(dialog, 101), FALSE), GetDlgItem(dialog, 103))
        << "disabled controls are skipped";
    DestroyWindow(dialog);
}

TEST_F(DialogsTest, ItemHelpersReadAndWriteNumbersAndChecks) {
    std::vector<BYTE> bytes = formTemplate().bytes();
    HWND dialog = CreateDialogIndirect(HINSTANCE(), bytes.data(), HWND(), testDialogProc);
    ASSERT_TRUE(dialog);
    // The value matters only where ok is TRUE; for refused text only the flag is compared.
    struct Case {
        const char* text;
        BOOL isSigned;
        BOOL ok;
        int value;
    };
    // Leading blanks are skipped, but trailing letters and empty text are refused. The limits are
    // those of 16 bits: 65535 is the largest unsigned value, so 70000 fails, and -32768 is the
    // smallest signed one. A minus sign needs isSigned.
    const Case cases[] = {{"123", FALSE, TRUE, 123},   {"  -5", TRUE, TRUE, -5}, {"-5", FALSE, FALSE, 0},
                          {"70000", FALSE, FALSE, 0},  {"12x", FALSE, FALSE, 0}, {"", FALSE, FALSE, 0},
                          {"65535", FALSE, TRUE, 65535}, {"-32768", TRUE, TRUE, -32768}};
    for (const Case& c : cases) {
        SetDlgItemText(dialog, 101, c.text);
        // Starts as neither TRUE nor FALSE, so a call that leaves the flag alone fails the
        // comparison.
        BOOL ok = -1;
        UINT v = GetDlgItemInt(dialog, 101, &ok, c.isSigned);
        EXPECT_EQ(ok, c.ok) << c.text;
        if (c.ok) {
            // The result is unsigned even for signed text; the cast turns it back into -5.
            EXPECT_EQ(int(v), c.value) << c.text;
        }
    }
    SetDlgItemInt(dialog, 101, UINT(-12), TRUE);
    EXPECT_EQ(itemText(dialog, 101), "-12");
    // Checks 103 and clears the rest of the range 103 to 105, including 104, which was checked
    // when the dialog opened.
    CheckRadioButton(dialog, 103, 105, 103);
    EXPECT_EQ(IsDlgButtonChecked(dialog, 103), 1u);
    EXPECT_EQ(IsDlgButtonChecked(dialog, 104), 0u);
    // The length of "-12", written above, without the terminator.
    EXPECT_EQ(SendDlgItemMessage(dialog, 101, WM_GETTEXTLENGTH, 0, 0), 3);
    DestroyWindow(dialog);
}

} // namespace

namespace {

// A window that is no dialog, with controls at two depths (some inside a frame) and a tab order
// of its own: what a form of the host run time gives the dialog manager.
struct LaidOutWindow {
    HWND window, frame, label, edit, one, two, apply, ok;
    std::vector<std::pair<HWND, int>> commands; // the window or frame that heard, and the id
    // 0 means no default button; DM_GETDEFID then falls through to DefWindowProc.
    int defaultId = 0;
};

// Points at a local of the running test. It is null at other times, so messages that arrive then
// are not recorded.
LaidOutWindow* g_laidOut = nullptr;

// Serves both the window and the frame, so the recorded handle tells which of them a button
// reported to.
LRESULT laidOutProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_COMMAND && g_laidOut) g_laidOut->commands.emplace_back(hwnd, int(wParam));
    if (message == DM_GETDEFID && g_laidOut && g_laidOut->defaultId)
        return LRESULT(MAKELONG(WORD(g_laidOut->defaultId), DC_HASDEFID));
    return DefWindowProc(hwnd, message, wParam, lParam);
}

} // namespace

// The same keyboard for a window of its own kind: Tab and Shift+Tab in its order across the
// frame, the arrows in a group inside the frame, a label naming the next control in the order,
// a button's click told to its own parent, text left unselected when the layout asks, and the
// default look back on the window's default button (DM_GETDEFID) when the focus leaves buttons.
TEST_F(DialogsTest, AWindowOfItsOwnKindGetsTheDialogKeyboardThroughItsLayout) {
    WNDCLASS wc;
    wc.lpfnWndProc = laidOutProc;
    wc.lpszClassName = "DlgTestLaidOut";
    RegisterClass(&wc);
    LaidOutWindow w;
    // Set before the windows are created, since the procedure reads it from their first message
    // on.
    g_laidOut = &w;
    auto child = [](const char* cls, const char* text, DWORD style, HWND parent, int id, int y) {
        return CreateWindow(cls, text, WS_CHILD | WS_VISIBLE | style, 10, y, 80, 16, parent, HMENU(WORD(id)),
                            HINSTANCE(), nullptr);
    };
    w.window = CreateWindow("DlgTestLaidOut", "Laid out", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 50, 50, 300, 240,
                            HWND(), HMENU(), HINSTANCE(), nullptr);
    // The controls are created in another order than the tab order below: OK comes first, and Two
    // before One. Walking the windows as siblings would therefore give a different focus from the
    // one expected here.
    w.ok = child("DlgTestButton", "OK", BS_DEFPUSHBUTTON | WS_TABSTOP, w.window, 1, 160);
    w.frame = CreateWindow("DlgTestLaidOut", "", WS_CHILD | WS_VISIBLE, 100, 10, 150, 120, w.window,
                           HMENU(WORD(50)), HINSTANCE(), nullptr);
    // Two has no WS_TABSTOP, so Tab enters the pair at One and the arrows lead to Two.
    w.two = child("DlgTestButton", "Two", BS_RADIOBUTTON, w.frame, 12, 30);
    w.one = child("DlgTestButton", "One", BS_RADIOBUTTON | WS_TABSTOP, w.frame, 11, 10);
    w.apply = child("DlgTestButton", "&Apply", BS_PUSHBUTTON | WS_TABSTOP, w.frame, 13, 60);
    w.label = child("DlgTestLabel", "&Name:", 0, w.window, 20, 10);
    w.edit = child("DlgTestEdit", "", WS_TABSTOP, w.window, 21, 30);
    // The order: the label, the edit, the two options (a group), Apply, OK.
    const std::vector<HWND> order{w.label, w.edit, w.one, w.two, w.apply, w.ok};
    // Every control except Two gets WS_GROUP. In the order above that makes One and Two a single
    // group, closed by Apply.
    SetWindowLong(w.label, GWL_STYLE, GetWindowLong(w.label, GWL_STYLE) | WS_GROUP);
    SetWindowLong(w.edit, GWL_STYLE, GetWindowLong(w.edit, GWL_STYLE) | WS_GROUP);
    SetWindowLong(w.one, GWL_STYLE, GetWindowLong(w.one, GWL_STYLE) | WS_GROUP);
    SetWindowLong(w.apply, GWL_STYLE, GetWindowLong(w.apply, GWL_STYLE) | WS_GROUP);
    SetWindowLong(w.ok, GWL_STYLE, GetWindowLong(w.ok, GWL_STYLE) | WS_GROUP);
    w.defaultId = 1;
    // The function hands out the order and holds its own copy of the list. The false asks that an
    // edit's text is not selected when it gets the focus.
    platform::dialogs::setKeyboardLayout(w.window, {[order](HWND) { return order; }, false});
    testdisplay::pumpUntilIdle();

    // Passes a key straight to the navigation as if the focused control had received it, and
    // returns whether it was used. The message carries no Shift state, so Shift has to be held on
    // the test display.
    auto press = [&](UINT message, WPARAM key) {
        MSG m{};
        m.hwnd = GetFocus();
        m.message = message;
        m.wParam = key;
        return platform::dialogs::navigateByKey(w.window, &m);
    };
    // The edit answers with DLGC_HASSETSEL, so without the layout's flag this would count one
    // selection.
    platform::dialogs::focusControl(w.window, w.edit);
    EXPECT_EQ(GetFocus(), w.edit);
    EXPECT_EQ(selectAllCount(), 0) << "the layout keeps the text unselected";

    EXPECT_TRUE(press(WM_KEYDOWN, VK_TAB));
    EXPECT_EQ(GetFocus(), w.one) << "into the frame, in the window's order";
    EXPECT_TRUE(press(WM_KEYDOWN, VK_DOWN));
    EXPECT_EQ(GetFocus(), w.two);
    ASSERT_FALSE(w.commands.empty());
    // A button reports to its direct parent, which is the frame and not the window whose keys are
    // being handled.
    EXPECT_EQ(w.commands.back(), std::make_pair(w.frame, 12)) << "the option's click goes to its frame";
    EXPECT_TRUE(press(WM_KEYDOWN, VK_TAB));
    EXPECT_EQ(GetFocus(), w.apply);
    EXPECT_TRUE(isDefaultLook(w.frame, 13)) << "a focused push button looks default";
    EXPECT_FALSE(isDefaultLook(w.window, 1));
    testdisplay::keyDown(VK_SHIFT);
    EXPECT_TRUE(press(WM_KEYDOWN, VK_TAB));
    testdisplay::keyUp(VK_SHIFT);
    // Two is nearer going backwards but is no tab stop, so the focus goes on to One.
    EXPECT_EQ(GetFocus(), w.one) << "back into the group at its tab stop";
    // The focus is now on a radio button, so the look returns to the button that DM_GETDEFID
    // names.
    EXPECT_TRUE(isDefaultLook(w.window, 1)) << "the window's default button looks default again";
    EXPECT_FALSE(isDefaultLook(w.frame, 13));

    // WM_SYSCHAR already stands for a letter with Alt, so no key needs to be held down.
    EXPECT_TRUE(press(WM_SYSCHAR, 'n'));
    EXPECT_EQ(GetFocus(), w.edit) << "the label names the control after it in the order";
    // Cleared so that the count below shows the mnemonic pressing the button exactly once.
    w.commands.clear();
    EXPECT_TRUE(press(WM_SYSCHAR, 'a'));
    ASSERT_EQ(w.commands.size(), 1u);
    EXPECT_EQ(w.commands.back(), std::make_pair(w.frame, 13)) << "Apply's parent hears the mnemonic";
    // False leaves the key to the caller, unlike in a modal dialog, where Enter presses a button.
    EXPECT_FALSE(press(WM_KEYDOWN, VK_RETURN)) << "Enter and Esc are the window's own business";
    // No control in the order has this mnemonic, so the key counts as unused.
    EXPECT_FALSE(press(WM_SYSCHAR, 'z'));

    // The layout is taken away while the window still exists, since it lists handles that the
    // destruction ends.
    platform::dialogs::setKeyboardLayout(w.window, {});
    // Cleared before the window is destroyed and the local record goes out of scope, so the
    // procedure no longer reaches it.
    g_laidOut = nullptr;
    DestroyWindow(w.window);
}
