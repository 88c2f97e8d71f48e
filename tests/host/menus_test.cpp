// Menus change in place: a Click procedure that runs while its menu opens may turn entries on
// and off, and the open menu keeps working.
#include "platform/keys.h"
#include "platform/menus.h"
#include "tests/host/forms_fixture.h"

namespace {

// Changes menu entries through their properties and checks the platform menu behind them,
// addressing entries by position. In the Edit menu the positions start as Cut 0, Paste 1,
// separator 2, More 3 and Last 4, and hiding an entry moves the later ones up. Menu handles taken
// early are compared again after the changes: equal handles show that a menu was altered and not
// rebuilt. One test makes the change from a Click procedure while the menu is opening, the other
// from outside with the menu closed.
const char* const kEditForm = R"(
Begin Form EditForm
   Caption = "Edit"
   Width   = 6000
   Height  = 4500
   Begin TextBox Field
      Left = 120
      Top  = 120
   End
   Begin Menu mnuEdit
      Caption = "&Edit"
      Begin Menu mnuCut
         Caption  = "Cu&t Text"
         Shortcut = +{DEL}
      End
      Begin Menu mnuPaste
         Caption  = "&Paste Text"
         Shortcut = ^V
         Enabled  = False
      End
      Begin Menu mnuSep
         Caption = "-"
      End
      Begin Menu mnuMore
         Caption = "&More"
         Begin Menu mnuOne
            Caption = "One"
         End
      End
      Begin Menu mnuLast
         Caption = "&Last"
      End
   End
   Begin Menu mnuView
      Caption = "&View"
      Begin Menu mnuGrid
         Caption = "&Grid"
      End
   End
End
)";

// The buffer starts zeroed, so an entry without text, such as a separator, gives an empty string.
// Text beyond 79 characters is cut off.
std::string itemText(HMENU menu, UINT position) {
    char text[80] = {};
    GetMenuString(menu, position, text, sizeof text, MF_BYPOSITION);
    return text;
}

class MenusTest : public FormsTest {};

TEST_F(MenusTest, AClickThatEnablesAnEntryWhileItsMenuOpensKeepsTheMenuOpen) {
    host::Form& f = define(kEditForm);
    int pasted = 0;
    HMENU editPopup;
    // This runs in the middle of opening the menu. It keeps the popup's handle so that the test
    // can tell afterwards whether the same popup is still in use.
    f.on("mnuEdit", "Click", [&](host::EventArgs&) {
        editPopup = GetSubMenu(GetMenu(f.hwnd()), 0);
        host::setProperty(f.control("mnuPaste"), "Enabled", std::int32_t(-1));
    });
    f.on("mnuPaste", "Click", [&](host::EventArgs&) { ++pasted; });
    f.show();
    host::setFocusTo(f.control("Field"));
    HMENU bar = GetMenu(f.hwnd());

    testdisplay::pressKey('E', testdisplay::Alt); // the Edit menu opens
    ASSERT_TRUE(editPopup);
    // A rebuilt bar or popup would have another handle, and the menu on the screen would no longer
    // be the form's.
    EXPECT_EQ(GetMenu(f.hwnd()), bar);
    EXPECT_EQ(GetSubMenu(bar, 0), editPopup);
    EXPECT_TRUE(IsMenu(editPopup));
    EXPECT_FALSE(GetMenuState(editPopup, 1, MF_BYPOSITION) & MF_GRAYED);

    // P is the mnemonic of Paste Text, which the form describes as disabled; the choice works only
    // because the Click procedure enabled it.
    testdisplay::pressKey('P'); // chosen in the open menu
    EXPECT_EQ(pasted, 1);
}

TEST_F(MenusTest, EntriesChangeWhereTheyStand) {
    host::Form& f = define(kEditForm);
    f.show();
    HMENU bar = GetMenu(f.hwnd());
    HMENU edit = GetSubMenu(bar, 0);
    HMENU more = GetSubMenu(edit, 3);
    ASSERT_TRUE(IsMenu(more));

    host::setProperty(f.control("mnuLast"), "Checked", std::int32_t(-1));
    EXPECT_TRUE(GetMenuState(edit, 4, MF_BYPOSITION) & MF_CHECKED);
    host::setProperty(f.control("mnuCut"), "Enabled", std::int32_t(0));
    EXPECT_TRUE(GetMenuState(edit, 0, MF_BYPOSITION) & MF_GRAYED);

    // A new caption keeps the shortcut text, and an entry's own menu stays.
    host::setProperty(f.control("mnuCut"), "Caption", std::string("Cu&t"));
    // The caption property holds only the part before the tab; the shortcut's text is added after
    // it in the menu.
    EXPECT_EQ(itemText(edit, 0), "Cu&t\tShift+Del");
    EXPECT_TRUE(GetMenuState(edit, 0, MF_BYPOSITION) & MF_GRAYED);
    host::setProperty(f.control("mnuMore"), "Caption", std::string("M&ore"));
    // The same handle again: changing the caption must not replace the popup attached to the
    // entry.
    EXPECT_EQ(GetSubMenu(edit, 3), more);
    EXPECT_EQ(itemText(edit, 3), "M&ore");
    host::setProperty(f.control("mnuPaste"), "Shortcut", std::int32_t(host::parseShortcut("+{INSERT}")));
    EXPECT_EQ(itemText(edit, 1), "&Paste Text\tShift+Ins");

    // Hiding takes the entry out; showing puts it back in its place.
    host::setProperty(f.control("mnuPaste"), "Visible", std::int32_t(0));
    EXPECT_EQ(GetMenuItemCount(edit), 4);
    EXPECT_EQ(itemText(edit, 1), "");
    // With Paste gone the separator has moved from position 2 to 1.
    EXPECT_TRUE(GetMenuState(edit, 1, MF_BYPOSITION) & MF_SEPARATOR);
    host::setProperty(f.control("mnuMore"), "Visible", std::int32_t(0));
    EXPECT_EQ(GetMenuItemCount(edit), 3);
    // Cut, the separator and Last remain, so Last is now at 2.
    EXPECT_EQ(itemText(edit, 2), "&Last");
    host::setProperty(f.control("mnuMore"), "Visible", std::int32_t(-1));
    // Paste is still hidden, so More returns at 2 and not at its original 3. Its place follows
    // from the visible entries before it.
    EXPECT_EQ(itemText(edit, 2), "M&ore");
    EXPECT_EQ(GetMenuItemCount(GetSubMenu(edit, 2)), 1);
    host::setProperty(f.control("mnuPaste"), "Visible", std::int32_t(-1));
    EXPECT_EQ(itemText(edit, 1), "&Paste Text\tShift+Ins");
    EXPECT_EQ(GetMenuItemCount(edit), 5);
    EXPECT_EQ(GetMenu(f.hwnd()), bar);
    EXPECT_EQ(GetSubMenu(bar, 0), edit);

    // A new submenu's Click still runs when it opens: its popup is known.
    int moreClicks = 0;
    f.on("mnuMore", "Click", [&](host::EventArgs&) { ++moreClicks; });
    // The message carries the popup's handle, from which the form has to find the entry whose
    // Click to run. It is sent directly, without opening the menu.
    SendMessage(f.hwnd(), WM_INITMENUPOPUP, WPARAM(GetSubMenu(edit, 3).value()), 0);
    EXPECT_EQ(moreClicks, 1);

    // Top-level menus on the bar; when the last goes, the bar goes.
    host::setProperty(f.control("mnuEdit"), "Visible", std::int32_t(0));
    EXPECT_EQ(GetMenuItemCount(bar), 1);
    EXPECT_EQ(itemText(bar, 0), "&View");
    host::setProperty(f.control("mnuView"), "Visible", std::int32_t(0));
    // A form with no visible top-level menu has no menu bar at all.
    EXPECT_FALSE(GetMenu(f.hwnd()));
    host::setProperty(f.control("mnuEdit"), "Visible", std::int32_t(-1));
    // The bar is fetched again, since the form had none in between and the earlier handle need not
    // be valid. View is still hidden, so Edit stands alone.
    ASSERT_TRUE(GetMenu(f.hwnd()));
    EXPECT_EQ(GetMenuItemCount(GetMenu(f.hwnd())), 1);
    EXPECT_EQ(itemText(GetMenu(f.hwnd()), 0), "&Edit");
}

} // namespace
