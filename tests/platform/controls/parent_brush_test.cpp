// The brush of the parent: each control asks its parent with WM_CTLCOLOR and its own colour type,
// and paints its background with the brush it gets.
#include "tests/platform/controls/standard_controls_fixture.h"

using namespace stdctltest;

namespace {

class ParentBrushTest : public ControlsTest {};

TEST_F(ParentBrushTest, EachControlPaintsWithTheBrushForItsType) {
    struct Case {
        const char* className;
        DWORD style;
        UINT type;
        POINT background; // a point of the control that shows only its background
    } cases[] = {
        {"Edit", WS_BORDER | ES_AUTOHSCROLL, CTLCOLOR_EDIT, {150, 12}},
        {"Static", SS_LEFT, CTLCOLOR_STATIC, {90, 10}},
        {"ListBox", WS_BORDER, CTLCOLOR_LISTBOX, {150, 12}},
        {"Button", BS_CHECKBOX, CTLCOLOR_BTN, {150, 12}},
        {"Button", BS_GROUPBOX, CTLCOLOR_BTN, {7, 2}}, // the gap in the frame for the caption
    };
    const COLORREF yellow = RGB(255, 255, 0);
    HBRUSH brush = CreateSolidBrush(yellow);
    for (const Case& c : cases) {
        for (UINT answered : {c.type, UINT(CTLCOLOR_MSGBOX)}) {
            SCOPED_TRACE(testing::Message() << c.className << " style " << c.style << ", brush for type " << answered);
            parent().handler = [&](HWND, UINT message, WPARAM, LPARAM lParam, bool& handled) -> LRESULT {
                if (message != WM_CTLCOLOR || HIWORD(DWORD(lParam)) != answered) return 0;
                handled = true;
                return LRESULT(brush.value());
            };
            HWND control = child(c.className, "x", c.style, 10, 10, 200, 24, 1);
            const COLORREF shown = testdisplay::windowPixel(control, c.background.x, c.background.y);
            if (answered == c.type)
                EXPECT_EQ(shown, yellow);
            else
                EXPECT_NE(shown, yellow) << "a brush for another type is not this control's";
            DestroyWindow(control);
            parent().handler = nullptr;
        }
    }
    DeleteObject(brush);
}

} // namespace
