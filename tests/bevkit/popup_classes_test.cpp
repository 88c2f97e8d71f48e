// The two popup window classes registered while the library is enabled.
#include "platform/user.h"
#include "tests/bevkit/canvas.h"

// Checks that the popup window classes carry the expected attributes between GLEnable and
// GLDisable; the lookup helper, which library_test.cpp also calls, reports whether GetClassInfo
// finds a name for the library's instance.
bool classRegistered(LPCSTR name) {
    WNDCLASS wc{};
    return GetClassInfo(bevkit::instance(), name, &wc) != FALSE;
}

TEST(PopupClassesTest, RegisteredWithTheirStylesWhileEnabled) {
    bevkittest::startModules();
    GLEnable();
    for (LPCSTR name : {"BEVKITPopupMenu3D", "BEVKITPopupCalendar"}) {
        SCOPED_TRACE(name);
        WNDCLASS wc{};
        ASSERT_TRUE(GetClassInfo(bevkit::instance(), name, &wc));
        // Masking with both bits lets a class carry further style bits without failing the test.
        EXPECT_EQ(wc.style & (CS_SAVEBITS | CS_GLOBALCLASS), CS_SAVEBITS | CS_GLOBALCLASS);
        EXPECT_EQ(wc.cbWndExtra, 2);
        EXPECT_EQ(wc.cbClsExtra, 0);
        EXPECT_EQ(wc.hbrBackground, bevkit::shared().LightGrayBrush);
        EXPECT_EQ(wc.hCursor, LoadCursor(HINSTANCE(), IDC_ARROW));
        EXPECT_FALSE(wc.hIcon);
        EXPECT_EQ(wc.lpszMenuName, nullptr);
    }
    GLDisable();
    EXPECT_FALSE(classRegistered("BEVKITPopupMenu3D"));
}
