// Every function of BEVKIT under its name and its export name; the frame's layout.
#include <gtest/gtest.h>

#include "bevkit/bevkit.h"
#include "tests/support/exports.h"

namespace {

// Checks two parts of the library's binary interface: the names it publishes and the field offsets
// of its frame structure. The table pairs a function's C++ spelling with its upper-case export
// name, and the first test hands the whole table to expectExports. The pairs are written out
// because upper-casing alone is not enough: GLDrawZized3D goes out as GLDRAWFRAME3D. The second
// test works on offsetof and calls nothing in the library.
const testsupport::Export kExports[] = {
    {"GLEnable", "GLENABLE"},
    {"GLDisable", "GLDISABLE"},
    {"GLDrawZized3D", "GLDRAWFRAME3D"},
    {"GLZized3DMargin", "GLFRAME3DMARGIN"},
    {"GLDrawRectangle3D", "GLDRAWRECTANGLE3D"},
    {"GLGrayRectangle", "GLGRAYRECTANGLE"},
    {"GLLightGrayRectangle", "GLLIGHTGRAYRECTANGLE"},
    {"GLDrawLine3D", "GLDRAWLINE3D"},
    {"GLCreateBitmap", "GLCREATEBITMAP"},
    {"GLDrawBitmap", "GLDRAWBITMAP"},
    {"GLBoldCurFont", "GLBOLDCURFONT"},
    {"GLItalizeCurFont", "GLITALIZECURFONT"},
    {"GLUnderlineCurFont", "GLUNDERLINECURFONT"},
    {"GLText3DWidth", "GLTEXT3DWIDTH"},
    {"GLText3DHeight", "GLTEXT3DHEIGHT"},
    {"GLDrawText3D", "GLDRAWTEXT3D"},
    {"GLDrawFormattedText3D", "GLDRAWFORMATTEDTEXT3D"},
    {"GLDrawButton3D", "GLDRAWBUTTON3D"},
    {"GLDrawGroup3D", "GLDRAWGROUP3D"},
    {"GLTwoRCB3DHeight", "GLTWORCB3DHEIGHT"},
    {"GLDrawTwoRCB3D", "GLDRAWTWORCB3D"},
    {"GLDrawBitmapRectangle", "GLDRAWBITMAPRECTANGLE"},
    {"GLCalWidth", "GLCALWIDTH"},
    {"GLCalHeight", "GLCALHEIGHT"},
    {"GLCalDayFillRect", "GLCALDAYFILLRECT"},
    {"GLCalDayFromPt", "GLCALDAYFROMPT"},
    {"GLDrawCalDay", "GLDRAWCALDAY"},
    {"GLDrawCal", "GLDRAWCAL"},
    {"GLCalFillMonth", "GLCALFILLMONTH"},
    {"GLTrackCalendar", "GLTRACKCALENDAR"},
    {"PopupCalendarProc", "POPUPCALENDARPROC"},
    {"GLTrackPopupMenu3D", "GLTRACKPOPUPMENU3D"},
    {"PopupMenu3DProc", "POPUPMENU3DPROC"},
};

} // namespace

TEST(ExportsTest, EveryFunctionUnderBothNames) {
    testsupport::expectExports("BEVKIT.DLL", kExports);
}

// The rectangle fills bytes 0 to 7 and six two-byte fields follow, so the last one, at 18, ends at
// 20. Swapping two of them would still compile, but it would move an offset.
TEST(ExportsTest, FrameIsTwentyBytesInFieldOrder) {
    EXPECT_EQ(offsetof(_Zized3D, frc), 0u);
    EXPECT_EQ(offsetof(_Zized3D, BorderWidth), 8u);
    EXPECT_EQ(offsetof(_Zized3D, BevelWidth), 10u);
    EXPECT_EQ(offsetof(_Zized3D, BevelInner), 12u);
    EXPECT_EQ(offsetof(_Zized3D, BevelOuter), 14u);
    EXPECT_EQ(offsetof(_Zized3D, Outline), 16u);
    EXPECT_EQ(offsetof(_Zized3D, InnerBevelWidth), 18u);
}
