// Control instances: reflection of the notifications their windows send, the control-colour
// answer, pictures held in properties, destruction while busy.
#include "platform/gdi.h"
#include "platform/user_controls.h"
#include "tests/host/host_fixture.h"

using namespace testctl;

// The tests send a control's container the messages that Windows child windows send their parents,
// then read from the control's instance data which reflected message reached it. The others set
// properties by name and check the effect: colours put into a device context, a picture kept alive
// by its reference, a destruction held back until the control has returned, and text changes
// raised by typing.
TEST_F(HostTest, CommandNotificationsReachTheControlAsReflectedMessages) {
    HWND hwnd = VBGetControlHwnd(ctl);
    // This is the 16-bit packing of WM_COMMAND: the window in the low word of lParam and the
    // notification code in the high word. The reflected number is the message plus 0x2000, so
    // WM_COMMAND, 0x0111, arrives as 0x2111.
    SendMessage(container, WM_COMMAND, WPARAM(GetDlgCtrlID(hwnd)), MAKELPARAM(hwnd.value(), 0x0300));
    EXPECT_EQ(data()->lastReflected, 0x2111);
    EXPECT_EQ(data()->lastNotification, 0x0300);

    DRAWITEMSTRUCT draw;
    draw.CtlType = ODT_LISTBOX;
    draw.hwndItem = hwnd;
    SendMessage(container, WM_DRAWITEM, WPARAM(GetDlgCtrlID(hwnd)), LPARAM(&draw));
    EXPECT_EQ(data()->lastReflected, 0x202B);
    MEASUREITEMSTRUCT measure;
    measure.CtlType = ODT_LISTBOX;
    // MEASUREITEMSTRUCT has no window field, so the container can find the control only by its id.
    measure.CtlID = UINT(GetDlgCtrlID(hwnd));
    SendMessage(container, WM_MEASUREITEM, measure.CtlID, LPARAM(&measure));
    EXPECT_EQ(data()->lastReflected, VBN_MEASUREITEM);
    DELETEITEMSTRUCT del;
    del.CtlType = ODT_LISTBOX;
    del.hwndItem = hwnd;
    // With 0 as wParam, only hwndItem tells the container which control is meant.
    SendMessage(container, WM_DELETEITEM, 0, LPARAM(&del));
    EXPECT_EQ(data()->lastReflected, VBN_DELETEITEM);
}

TEST_F(HostTest, ControlColourRequestIsAnsweredFromForeAndBackColor) {
    host::setProperty(ctl, "ForeColor", std::int32_t(RGB(200, 0, 0)));
    host::setProperty(ctl, "BackColor", std::int32_t(RGB(0, 0, 120)));
    HWND hwnd = VBGetControlHwnd(ctl);
    HDC dc = GetDC(hwnd);
    // The control type travels in the high word beside the window. The answer has two parts: the
    // returned brush, and the text and background colours set in this same device context, which
    // must therefore be read before it is released.
    auto brush = SendMessage(container, WM_CTLCOLOR, WPARAM(dc.value()), MAKELPARAM(hwnd.value(), CTLCOLOR_EDIT));
    EXPECT_NE(brush, 0);
    EXPECT_EQ(GetTextColor(dc), RGB(200, 0, 0));
    EXPECT_EQ(GetBkColor(dc), RGB(0, 0, 120));
    ReleaseDC(hwnd, dc);
}

TEST_F(HostTest, PictureInAPropertyHoldsItsOwnReference) {
    PIC pic;
    pic.picType = PICTYPE_BITMAP;
    pic.picData.bmp.hbitmap = CreateBitmap(2, 2, 1, 1, nullptr);
    HPIC h = VBAllocPic(&pic);
    host::setProperty(ctl, "Picture", std::int32_t(h.value()));
    EXPECT_EQ(data()->picture, h);
    EXPECT_EQ(data()->pictureNotified, 1);
    VBFreePic(h); // the program lets go of its own reference
    PIC got;
    // Zero means success. The picture is still there because the property took a reference of its
    // own, which outlives the one just freed.
    EXPECT_EQ(VBGetPic(h, &got), 0);
    host::setProperty(ctl, "Picture", std::int32_t(0)); // replacing drops the stored one
    EXPECT_NE(VBGetPic(h, &got), 0);
}

TEST_F(HostTest, DestroyingAControlFromItsOwnEventWaitsUntilTheControlReturns) {
    HCTL victim = make("TestCtl", "Victim", -1);
    // The window is fetched now because the control handle can no longer lead to it after the
    // destruction.
    HWND hwnd = VBGetControlHwnd(victim);
    // The handler runs inside the setProperty call below, while the control's own code is still on
    // the stack. Freeing its data at once would leave that code writing to dead memory.
    host::bindEvent(kScope, "Victim", -1, "Ask", [&](host::EventArgs& args) {
        host::destroyControl(victim);
        args.integer(1) = 1;
    });
    host::setProperty(victim, "Command", std::int32_t(1)); // the control writes LastCancel afterwards
    // The victim is gone by now, so its handle must not stay in the list of controls made.
    made.erase(std::find(made.begin(), made.end(), victim));
    EXPECT_FALSE(IsWindow(hwnd));
    EXPECT_EQ(VBDerefControl(victim), nullptr);
    EXPECT_EQ(VBGetHwndControl(hwnd), nullptr);
}

TEST_F(HostTest, ControlsInsideAContainerControlGetTheirNotificationsReflected) {
    host::ControlSpec spec;
    spec.model = "TestCtl";
    // The fixture's control is the parent here, so it has to reflect the notification to the inner
    // control instead of taking it as its own.
    spec.parent = VBGetControlHwnd(ctl);
    spec.scope = kScope;
    HCTL inner = host::createControl(spec);
    made.insert(made.begin(), inner);
    HWND hwnd = VBGetControlHwnd(inner);
    SendMessage(spec.parent, WM_COMMAND, WPARAM(GetDlgCtrlID(hwnd)), MAKELPARAM(hwnd.value(), 7));
    EXPECT_EQ(data(inner)->lastNotification, 7);
    EXPECT_EQ(data()->lastNotification, 0); // not the container's own
}

TEST_F(HostTest, SubclassOfTheStandardEditRaisesChangeWhenTyped) {
    if (!host::findModel("TestEdit")) GTEST_SKIP() << "the platform has no edit class";
    HCTL edit = make("TestEdit", "Field", -1);
    HWND hwnd = VBGetControlHwnd(edit);
    char className[32];
    GetClassName(hwnd, className, sizeof className);
    EXPECT_STREQ(className, "TestEdit1");
    host::setProperty(edit, "Text", std::string("ab"));
    char text[16];
    GetWindowText(hwnd, text, sizeof text); // kept by the edit's own procedure
    EXPECT_STREQ(text, "ab");
    int changes = 0;
    host::bindEvent(kScope, "Field", -1, "Change", [&](host::EventArgs&) { ++changes; });
    auto* d = static_cast<EditData*>(VBDerefControl(edit));
    // The count is taken after the text was set, so a change raised by that assignment cannot pass
    // for one raised by typing.
    int before = d->changes;
    SetFocus(hwnd);
    // Start and end of the selection are packed in lParam. Both are 2, which puts the caret behind
    // "ab", so typing "c" gives "abc".
    SendMessage(hwnd, EM_SETSEL, 0, MAKELPARAM(2, 2));
    testdisplay::typeText("c");
    EXPECT_GT(d->changes, before);
    EXPECT_GT(changes, 0);
    EXPECT_EQ(host::getProperty(edit, "Text"), host::Value(std::string("abc")));
}
