// Forms from their text descriptions, driven through the test display: loading, the Controls
// collection, form events, menus and their shortcuts, KeyPreview, modal forms, Default and Cancel.
#include "platform/keys.h"
#include "platform/menus.h"
#include "tests/host/forms_fixture.h"

namespace {

// Builds forms from text descriptions and drives them as a user and as a program would, checking
// loading, parsing, events, menus, modal showing and the program's end. Most tests define a form,
// bind lambdas that record into locals, show the form, act on it and compare the records.
// Procedures have to be bound before the step that raises their event. Modal tests work through
// the idle hook, because show() does not return to the test until the modal form has ended.
const char* const kMainForm = R"(
' The main window of the tests
Begin Form MainForm
   Caption     = "Test ""Main"""
   Left        = 1500
   Top         = 1200
   Width       = 6000
   Height      = 4500
   Begin TextBox Name
      Left   = 120
      Top    = 120
      Width  = 2400
      Height = 330
      Text   = "start"
   End
   Begin Label Comm
      Visible = False
      Caption = ""
   End
   Begin Frame Box
      Caption = "Options"
      Left = 120
      Top = 600
      Width = 2400
      Height = 1200
      Begin OptionButton Choice
         Index = 0
         Caption = "One"
         Left = 120
         Top = 240
      End
      Begin OptionButton Choice
         Index = 1
         Caption = "Two"
         Left = 120
         Top = 600
      End
   End
   Begin CommandButton OK
      Caption = "OK"
      Default = True
      Left = 3000
      Top = 120
   End
   Begin CommandButton Quit
      Caption = "Cancel"
      Cancel = True
      Left = 3000
      Top = 700
   End
   Begin Menu mnuFile
      Caption = "&File"
      Begin Menu mnuOpen
         Caption  = "&Open..."
         Shortcut = ^O
      End
      Begin Menu mnuSave
         Caption  = "&Save"
         Shortcut = {F2}
         Enabled  = False
      End
      Begin Menu mnuSep
         Caption = "-"
      End
      Begin Menu mnuQuick
         Index   = 1
         Caption = "&1. "
      End
   End
   Begin Menu QPRINT
      Caption = "QPRINT"
      Visible = False
      Begin Menu QPF
         Index   = 0
         Caption = "first"
      End
   End
End
)";

// A small second form: the modal question in some tests, and simply another form of the program in
// others.
const char* const kDialog = R"(
Begin Form Ask
   Caption = "Question"
   BorderStyle = 3
   Begin CommandButton Yes
      Caption = "&Yes"
   End
End
)";

} // namespace

TEST_F(FormsTest, LoadingMakesTheControlsOfTheDescription) {
    host::Form& f = define(kMainForm);
    int loads = 0;
    // Bound before load(), which raises the event while it runs.
    f.on("Form", "Load", [&](host::EventArgs&) { ++loads; });
    f.load();
    EXPECT_EQ(loads, 1);
    EXPECT_FALSE(f.visible());
    // A doubled quote inside a quoted value of the description stands for one quote character.
    EXPECT_EQ(std::get<std::string>(f.get("Caption")), "Test \"Main\"");
    EXPECT_EQ(std::get<std::int32_t>(f.get("Left")), 1500);
    EXPECT_EQ(std::get<std::int32_t>(f.get("Width")), 6000);

    HCTL name = f.control("Name");
    EXPECT_EQ(text(name), "start");
    EXPECT_EQ(number(name, "Width"), 2400);
    // Nesting and control arrays.
    HCTL one = f.control("Choice", 0);
    // The option button's window is a child of the frame's window and not of the form's.
    EXPECT_EQ(GetParent(VBGetControlHwnd(one)), VBGetControlHwnd(f.control("Box")));
    EXPECT_EQ(host::controlIndex(f.control("Choice", 1)), 1);
    // An array's name without an index finds nothing. findControl answers with null, while
    // control() raises an error for a name it does not know.
    EXPECT_EQ(f.findControl("Choice"), nullptr);
    EXPECT_EQ(raisedBy([&] { f.control("Nothing"); }).number, 730);
    // Seven controls on the form, counting each Choice element, and seven menu entries, counting
    // the separator and the hidden QPRINT with its QPF.
    EXPECT_EQ(f.controls().size(), 14u);
    // The menu bar: the visible top-level menu only, with the shortcut beside the entry.
    HMENU bar = GetMenu(f.hwnd());
    ASSERT_TRUE(bar);
    // QPRINT is described with Visible = False, so File is the one entry on the bar.
    EXPECT_EQ(GetMenuItemCount(bar), 1);
    HMENU file = GetSubMenu(bar, 0);
    EXPECT_EQ(GetMenuItemCount(file), 4);
    char caption[64] = {};
    GetMenuString(file, 0, caption, sizeof caption, MF_BYPOSITION);
    // The shortcut's text follows the caption after a tab character, made from the ^O of the
    // description.
    EXPECT_STREQ(caption, "&Open...\tCtrl+O");
    EXPECT_TRUE(GetMenuState(file, 1, MF_BYPOSITION) & MF_GRAYED);
    EXPECT_TRUE(GetMenuState(file, 2, MF_BYPOSITION) & MF_SEPARATOR);

    f.show();
    EXPECT_TRUE(f.visible());
    EXPECT_TRUE(f.unload());
    EXPECT_FALSE(f.loaded());
    EXPECT_FALSE(IsWindow(VBGetControlHwnd(name)));
    f.load(); // a form loads again from its description
    // The control is looked up again by name, because the handle in name belonged to the windows
    // that the unload destroyed.
    EXPECT_EQ(text(f.control("Name")), "start");
}

TEST_F(FormsTest, MalformedDescriptionsNameTheLine) {
    // The quote opened on the second line is never closed, and the error text names that line,
    // counting from 1.
    auto e = raisedBy([] { host::parseFormDescription("Begin Form F\n  Caption = \"open\n End\n"); });
    EXPECT_EQ(e.number, 380);
    EXPECT_NE(e.text.find("line 2"), std::string::npos);
    // One End is missing: the one present closes the label and leaves the form open.
    EXPECT_EQ(raisedBy([] { host::parseFormDescription("Begin Form F\n Begin Label L\n End\n"); }).number, 380);
    // The outermost block has to be a Form.
    EXPECT_EQ(raisedBy([] { host::parseFormDescription("Begin Label L\nEnd\n"); }).number, 380);
    // A negative Index is refused.
    EXPECT_EQ(raisedBy([] { host::parseFormDescription("Begin Form F\n Begin Label L\n  Index = -2\n End\nEnd\n"); }).number, 380);
    // An apostrophe within quotes is part of the value, while one outside starts a comment.
    // Properties keep the order of the description, so Tag is entry 0 and BackColor entry 1.
    auto d = host::parseFormDescription("Begin Form F\n Tag = \"it's\" ' a comment\n BackColor = &H00C0C0C0&\nEnd\n");
    EXPECT_EQ(std::get<std::string>(d.properties[0].value), "it's");
    EXPECT_EQ(std::get<std::int32_t>(d.properties[1].value), 0xC0C0C0);
}

TEST_F(FormsTest, ShortcutsReadAndShow) {
    // A code is the virtual key plus 0x100 for Shift or 0x200 for Control, so "^O" gives 0x4F +
    // 0x200 = 0x24F. In the text, + means Shift and ^ means Control. A small letter counts as its
    // capital, as "^z" shows.
    struct Case {
        const char* text;
        int code;
        const char* shown;
    } cases[] = {{"^O", 'O' | 0x200, "Ctrl+O"},         {"{F2}", VK_F2, "F2"},
                 {"+{F1}", VK_F1 | 0x100, "Shift+F1"},  {"^{Insert}", VK_INSERT | 0x200, "Ctrl+Ins"},
                 {"+{F3}", VK_F3 | 0x100, "Shift+F3"},  {"^z", 'Z' | 0x200, "Ctrl+Z"}};
    for (const Case& c : cases) {
        EXPECT_EQ(host::parseShortcut(c.text), c.code) << c.text;
        EXPECT_EQ(host::shortcutText(c.code), c.shown) << c.text;
    }
    EXPECT_EQ(raisedBy([] { host::parseShortcut("{NOPE}"); }).number, 380);
}

TEST_F(FormsTest, TypingInATextBoxRaisesChange) {
    host::Form& f = define(kMainForm);
    std::vector<std::string> seen;
    // The text is read while the event runs, so the list holds each state in between and not just
    // the final one.
    f.on("Name", "Change", [&](host::EventArgs& e) { seen.push_back(text(e.source())); });
    f.show();
    HCTL name = f.control("Name");
    EXPECT_TRUE(seen.empty()); // the description's Text raised nothing
    host::setProperty(name, "Text", std::string());
    // Emptying the field may have raised a Change of its own, so the list is cleared before the
    // typing.
    seen.clear();
    // The click gives the field the focus that typeText needs.
    click(name);
    testdisplay::typeText("Al");
    EXPECT_EQ(text(name), "Al");
    EXPECT_EQ(seen, (std::vector<std::string>{"A", "Al"}));
}

TEST_F(FormsTest, AHiddenLabelsCaptionRunsItsChangeProcedure) {
    host::Form& f = define(kMainForm);
    std::vector<std::string> commands;
    f.on("Comm", "Change", [&](host::EventArgs& e) { commands.push_back(text(e.source(), "Caption")); });
    f.show();
    HCTL comm = f.control("Comm");
    EXPECT_FALSE(IsWindowVisible(VBGetControlHwnd(comm)));
    host::setProperty(comm, "Caption", std::string("SearchNext"));
    host::setProperty(comm, "Caption", std::string("LoadCREC"));
    // Both captions are recorded, so the procedure ran for the first one before the second
    // replaced it.
    EXPECT_EQ(commands, (std::vector<std::string>{"SearchNext", "LoadCREC"}));
}

TEST_F(FormsTest, AMenuShortcutRunsItsClickWhereverTheFocusIs) {
    host::Form& f = define(kMainForm);
    int opens = 0, saves = 0;
    f.on("mnuOpen", "Click", [&](host::EventArgs&) { ++opens; });
    f.on("mnuSave", "Click", [&](host::EventArgs&) { ++saves; });
    f.show();
    HCTL name = f.control("Name");
    // The focus is put in a text box, the place where a key could most easily be taken as typing.
    click(name);
    testdisplay::pressKey('O', testdisplay::Control);
    EXPECT_EQ(opens, 1);
    EXPECT_EQ(text(name), "start"); // the key went no further
    testdisplay::pressKey(VK_F2);
    // The key finds the entry but runs nothing, since mnuSave is described with Enabled = False.
    // Once it is enabled, the same key works.
    EXPECT_EQ(saves, 0); // disabled
    host::setProperty(f.control("mnuSave"), "Enabled", std::int32_t(-1));
    testdisplay::pressKey(VK_F2);
    EXPECT_EQ(saves, 1);
    // The menu's own command reaches the same procedure.
    SendMessage(f.hwnd(), WM_COMMAND, WPARAM(GetDlgCtrlID(VBGetControlHwnd(f.control("mnuOpen")))), 0);
    EXPECT_EQ(opens, 2);
}

TEST_F(FormsTest, MenuChangesReachTheMenuBar) {
    host::Form& f = define(kMainForm);
    f.show();
    // mnuQuick is an array whose one element has Index 1, so the index must be given.
    HCTL quick = f.control("mnuQuick", 1);
    host::setProperty(quick, "Caption", std::string("&1. C:\\A.TDB"));
    host::setProperty(quick, "Checked", std::int32_t(-1));
    HMENU file = GetSubMenu(GetMenu(f.hwnd()), 0);
    char caption[64] = {};
    // Position 3 is mnuQuick, after Open, Save and the separator.
    GetMenuString(file, 3, caption, sizeof caption, MF_BYPOSITION);
    EXPECT_STREQ(caption, "&1. C:\\A.TDB");
    EXPECT_TRUE(GetMenuState(file, 3, MF_BYPOSITION) & MF_CHECKED);
    host::setProperty(quick, "Visible", std::int32_t(0));
    // The menu is fetched from the window again, so the check does not depend on the earlier
    // handle outlasting the change. Hiding one of the four entries leaves three.
    EXPECT_EQ(GetMenuItemCount(GetSubMenu(GetMenu(f.hwnd()), 0)), 3);
}

TEST_F(FormsTest, PopupMenuOfAHiddenMenuRaisesTheEntrysClick) {
    host::Form& f = define(kMainForm);
    std::vector<int> chosen;
    f.on("QPF", "Click", [&](host::EventArgs& e) { chosen.push_back(e.index()); });
    f.show();
    f.popupMenu(f.control("QPRINT"), 300, 300);
    testdisplay::pumpUntilIdle();
    // Sends the entry's command in place of a user's choice. It has to reach the procedure
    // although QPRINT is not on the menu bar.
    SendMessage(f.hwnd(), WM_COMMAND, WPARAM(GetDlgCtrlID(VBGetControlHwnd(f.control("QPF", 0)))), 0);
    EXPECT_EQ(chosen, std::vector<int>{0});
}

TEST_F(FormsTest, KeyPreviewSeesKeysFirstAndMayChangeThem) {
    host::Form& f = define(kMainForm);
    f.set("KeyPreview", std::int32_t(-1));
    f.on("Form", "KeyPress", [&](host::EventArgs& e) {
        // A reference into the event's arguments, so what is written here is the key the control
        // gets. Typing "a3b" turns a (97) into A (65), drops the 3 by setting 0 and turns b into
        // B, which leaves "AB".
        SHORT& k = e.integer(0);
        if (k >= 'a' && k <= 'z') k = SHORT(k - 32);
        if (k == '3') k = 0; // swallowed
    });
    f.show();
    HCTL name = f.control("Name");
    // Emptied first, so that "start" does not mix with the typed letters.
    host::setProperty(name, "Text", std::string());
    click(name);
    testdisplay::typeText("a3b");
    EXPECT_EQ(text(name), "AB");
}

TEST_F(FormsTest, EnterAndEscapePressTheDefaultAndCancelButtons) {
    host::Form& f = define(kMainForm);
    int ok = 0, quit = 0;
    f.on("OK", "Click", [&](host::EventArgs&) { ++ok; });
    f.on("Quit", "Click", [&](host::EventArgs&) { ++quit; });
    f.show();
    // With the focus in a text box neither button is the focused one, so Enter goes to OK by its
    // Default and Escape to Quit by its Cancel.
    click(f.control("Name"));
    testdisplay::pressKey(VK_RETURN);
    testdisplay::pressKey(VK_ESCAPE);
    EXPECT_EQ(ok, 1);
    EXPECT_EQ(quit, 1);
}

TEST_F(FormsTest, AModalFormReturnsToItsCallerWhenUnloaded) {
    host::Form& main = define(kMainForm);
    host::Form& ask = define(kDialog);
    std::vector<std::string> order;
    ask.on("Yes", "Click", [&](host::EventArgs&) {
        order.push_back("yes");
        // Unloading the form from its own button is what lets the modal show() below return.
        ask.unload();
    });
    bool mainDisabledMeanwhile = false;
    // The hook runs while show() is waiting and is handed the modal form. The click has to come
    // from here, because the code after show() cannot run yet.
    host::setModalIdleHook([&](host::Form& modal) {
        ASSERT_EQ(&modal, &ask);
        // Noted during the modal turn, because the main form is enabled again by the time the test
        // can check it.
        mainDisabledMeanwhile = !IsWindowEnabled(main.hwnd());
        click(ask.control("Yes"));
    });
    main.on("OK", "Click", [&](host::EventArgs&) {
        order.push_back("before");
        // Returns only after Yes has unloaded the form, which gives the order before, yes, after.
        ask.show(host::vbModal);
        order.push_back("after");
    });
    main.show();
    click(main.control("OK"));
    EXPECT_EQ(order, (std::vector<std::string>{"before", "yes", "after"}));
    EXPECT_TRUE(mainDisabledMeanwhile);
    EXPECT_TRUE(IsWindowEnabled(main.hwnd()));
    EXPECT_FALSE(ask.loaded());
}

// A form loaded earlier and hidden (a message used before) shown modally from a modal form's turn:
// the first modal form disabled it with the others, and it must still take the clicks.
TEST_F(FormsTest, AFormLoadedBeforeAModalFormTakesInputWhenShownFromIt) {
    host::Form& main = define(kMainForm);
    host::Form& ask = define(kDialog);
    host::Form& message = define(R"(
Begin Form Message
   Caption = "Message"
   BorderStyle = 3
   Begin CommandButton OK
      Caption = "OK"
   End
End
)");
    // Loaded while no modal form is up, so its window already exists when ask disables the others.
    message.load();
    int answered = 0;
    message.on("OK", "Click", [&](host::EventArgs&) {
        ++answered;
        // Hiding ends a modal show as well as unloading does, and leaves the form loaded.
        message.hide();
    });
    ask.on("Yes", "Click", [&](host::EventArgs&) {
        // A modal show within a modal show: ask is unloaded only after message has been answered.
        message.show(host::vbModal);
        ask.unload();
    });
    int idle = 0;
    bool messageEnabled = false, messageActive = false;
    host::setModalIdleHook([&](host::Form& modal) {
        // Counts the turns, so that a form which never takes its click is reported as a failure.
        if (++idle > 20) FAIL() << "the modal forms never ended";
        // The hook is handed the form whose modal turn it is, message while it is up and ask
        // otherwise, so each gets its own click.
        if (&modal == &message) {
            // Both states are read before the click, because the click hides the window.
            messageEnabled = IsWindowEnabled(message.hwnd());
            messageActive = GetActiveWindow() == message.hwnd();
            click(message.control("OK"));
        } else {
            click(ask.control("Yes"));
        }
    });
    main.on("OK", "Click", [&](host::EventArgs&) { ask.show(host::vbModal); });
    main.show();
    click(main.control("OK"));
    // The main checks: one click was enough, and message was enabled and active when it came.
    EXPECT_EQ(answered, 1);
    EXPECT_TRUE(messageEnabled);
    EXPECT_TRUE(messageActive);
    EXPECT_FALSE(ask.loaded());
    EXPECT_TRUE(IsWindowEnabled(main.hwnd()));
}

TEST_F(FormsTest, QueryUnloadAndUnloadMayCancel) {
    host::Form& f = define(kMainForm);
    // Starts at -1 so that a procedure that never ran does not pass for one that saw a real mode.
    SHORT modeSeen = -1;
    bool refuse = true;
    // The first argument is Cancel, where a value other than 0 keeps the form loaded; the second
    // tells who asked for the unload.
    f.on("Form", "QueryUnload", [&](host::EventArgs& e) {
        modeSeen = e.integer(1);
        if (refuse) e.integer(0) = 1;
    });
    int unloads = 0;
    f.on("Form", "Unload", [&](host::EventArgs&) { ++unloads; });
    f.show();
    testdisplay::userCloseWindow(f.hwnd());
    EXPECT_TRUE(f.loaded());
    EXPECT_EQ(modeSeen, host::vbFormControlMenu);
    // A refusal in QueryUnload stops everything before the Unload event is raised.
    EXPECT_EQ(unloads, 0);
    refuse = false;
    // The same procedure now lets the form go, and sees the mode for an unload by code in place of
    // the one for the user's close.
    EXPECT_TRUE(f.unload());
    EXPECT_EQ(modeSeen, host::vbFormCode);
    EXPECT_EQ(unloads, 1);
    // A value out of range gives 380 and an unknown property name 422, on a form that is no longer
    // loaded.
    EXPECT_EQ(raisedBy([&] { f.set("BorderStyle", std::int32_t(7)); }).number, 380);
    EXPECT_EQ(raisedBy([&] { f.get("Nothing"); }).number, 422);
}

TEST_F(FormsTest, ShowingAVisibleFormModallyIsRefused) {
    host::Form& f = define(kDialog);
    f.show();
    // A form that is already showing cannot turn modal; error 400 is raised.
    EXPECT_EQ(raisedBy([&] { f.show(host::vbModal); }).number, 400);
}

// The program's end: closing another form leaves the program running while its start-up form is
// loaded; the start-up form's closing ends it, and the forms still loaded (hidden ones too) are
// unloaded with their events.
TEST_F(FormsTest, TheProgramEndsWhenItsStartupFormUnloads) {
    host::Form& main = define(kMainForm);
    host::Form& other = define(kDialog);
    std::vector<std::string> unloads;
    main.on("Form", "Unload", [&](host::EventArgs&) { unloads.push_back("main"); });
    other.on("Form", "Unload", [&](host::EventArgs&) { unloads.push_back("other"); });
    main.show();
    other.show();
    EXPECT_EQ(host::startupForm(), &main) << "the first form loaded";
    // Posted and not sent, so both closings wait for runMessageLoop and are handled in this order:
    // other first, then main.
    PostMessage(other.hwnd(), WM_CLOSE, 0, 0);
    PostMessage(main.hwnd(), WM_CLOSE, 0, 0);
    EXPECT_EQ(host::runMessageLoop(), 0);
    EXPECT_EQ(unloads, (std::vector<std::string>{"other", "main"}))
        << "the loop went on after the other form";

    unloads.clear();
    // A second round with main loaded first again, so it is the start-up form once more.
    main.show();
    other.load(); // loaded, never shown
    PostMessage(main.hwnd(), WM_CLOSE, 0, 0);
    EXPECT_EQ(host::runMessageLoop(), 0);
    // The order is reversed this time: main's closing ends the program, and other is unloaded by
    // that end.
    EXPECT_EQ(unloads, (std::vector<std::string>{"main", "other"}));
    EXPECT_FALSE(other.loaded()) << "a hidden form does not keep the program alive";
}

TEST_F(FormsTest, ControlArrayElementsLoadAndUnloadWhileTheFormRuns) {
    host::Form& f = define(kMainForm);
    int clicks = 0;
    // Adds the index and not 1, so a total of 3 after one click shows that element 3 was the one
    // clicked.
    f.on("Choice", "Click", [&](host::EventArgs& e) { clicks += e.index(); });
    f.show();
    HCTL three = f.loadElement("Choice", 3);
    // In the first element's container, with its described properties, hidden until shown.
    EXPECT_EQ(GetParent(VBGetControlHwnd(three)), VBGetControlHwnd(f.control("Box")));
    EXPECT_EQ(text(three, "Caption"), "One");
    EXPECT_EQ(number(three, "Visible"), 0);
    EXPECT_EQ(f.control("Choice", 3), three);
    // Moved below the elements at 240 and 600, because a new element starts out with the first
    // one's described place and would lie over it.
    host::moveControl(three, 120, 880);
    host::setProperty(three, "Visible", std::int32_t(-1));
    click(three); // the array's event procedure serves the new element too
    EXPECT_EQ(clicks, 3);

    // The four refusals in turn: element 3 exists already, Name is no array, QPF is a menu entry,
    // and Choice 1 comes from the description, so it cannot be unloaded by itself.
    EXPECT_EQ(raisedBy([&] { f.loadElement("Choice", 3); }).number, 360);
    EXPECT_EQ(raisedBy([&] { f.loadElement("Name", 1); }).number, 343);
    EXPECT_EQ(raisedBy([&] { f.loadElement("QPF", 1); }).number, 343);
    EXPECT_EQ(raisedBy([&] { f.unloadElement("Choice", 1); }).number, 362);
    f.unloadElement("Choice", 3);
    EXPECT_EQ(f.findControl("Choice", 3), nullptr);
    // Unloading the same element twice gives an error of its own, since there is no such element
    // any more.
    EXPECT_EQ(raisedBy([&] { f.unloadElement("Choice", 3); }).number, 340);
    // Elements loaded at run time go with the form; the next load starts from the description.
    f.loadElement("Choice", 4);
    f.unload();
    f.load();
    EXPECT_EQ(f.findControl("Choice", 4), nullptr);
}

TEST_F(FormsTest, AFormDefinedAgainAfterTheEndStartsWithoutTheOldEventProcedures) {
    int oldLoads = 0;
    // The form is never loaded here, so the count could rise only if the new form below ran this
    // procedure.
    define(kMainForm).on("Form", "Load", [&](host::EventArgs&) { ++oldLoads; });
    // Forgets the form as well as unloading it, so the next defineForm starts afresh under the
    // same name. No unbindEvents comes between, which is the point of the test.
    host::unloadAllForms();
    // Needs no entry in defined, because define() above has already noted the name MainForm for
    // TearDown.
    host::Form& again = host::defineForm(kMainForm);
    again.load();
    EXPECT_EQ(oldLoads, 0) << "the procedure of the forgotten form ran";
}
