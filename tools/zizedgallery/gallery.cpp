// A form with every ZIZED control in its states: Text3D in each 3D text style and alignment,
// Zized3D bevel settings, Group3D frames, Line3D shapes, Button3D and Check3D enabled, disabled,
// focused, pressed and checked, and Edit3D framed in the non-client area, multi-line and disabled.
//   zizedgallery [--screenshot FILE]
#include <cstdio>
#include <cstring>
#include <string>

#include "host/host.h"
#include "platform/gdi.h"
#include "platform/testdisplay.h"
#include "platform/user.h"
#include "platform/user_controls.h"
#include "tools/demo_output.h"

namespace {

constexpr const char* kScope = "Gallery";
// Control positions and sizes are set in twips, 1440 to the inch; at 96 pixels to the inch that is
// 15 a pixel. The rest of the code counts in pixels, so a width of 100 is passed as 1500.
constexpr int kTwips = 15;
// The parent of every control that make() creates, so main has to set it before calling build().
HWND g_form;

HCTL make(const char* model, int x, int y, int width, int height) {
    host::ControlSpec spec;
    spec.model = model;
    spec.parent = g_form;
    spec.scope = kScope;
    spec.left = x * kTwips;
    spec.top = y * kTwips;
    spec.width = width * kTwips;
    spec.height = height * kTwips;
    return host::createControl(spec);
}

// A property that is refused is reported and skipped, so one failure does not keep the rest of the
// form from being built.
void set(HCTL c, const char* property, const host::Value& value) {
    try {
        host::setProperty(c, property, value);
    } catch (const host::HostError& e) {
        std::fprintf(stderr, "zizedgallery: %s: %s\n", property, e.text.c_str());
    }
}

HCTL caption(const char* model, int x, int y, int width, int height, const char* text) {
    HCTL c = make(model, x, y, width, height);
    set(c, "Caption", std::string(text));
    return c;
}

void heading(int x, int y, const char* text) {
    HCTL c = caption("Text3D", x, y, 180, 16, text);
    set(c, "FontBold", -1);
    set(c, "BackColor", std::int32_t(RGB(192, 192, 192)));
}

// Draws a 16 by 16 picture, a red diamond with a darker edge on light gray. The bitmap is handed
// to the caller.
HBITMAP diamond() {
    HDC screen = GetDC(HWND());
    HBITMAP picture = CreateCompatibleBitmap(screen, 16, 16);
    HDC dc = CreateCompatibleDC(screen);
    // The screen's context was needed only as the model for the bitmap and the memory context, so
    // it can go back at once.
    ReleaseDC(HWND(), screen);
    HGDIOBJ old = SelectObject(dc, picture);
    RECT all{0, 0, 16, 16};
    FillRect(dc, &all, HBRUSH(GetStockObject(LTGRAY_BRUSH)));
    for (int y = 0; y < 16; ++y) {
        // The half width grows from 0 in row 0 to 7 in row 7 and shrinks again from row 8. Row 0
        // colors x 7 and 8, row 7 colors 0 to 15, and the first and last pixel of each row get the
        // edge color.
        const int half = y < 8 ? y : 15 - y;
        for (int x = 8 - half - 1; x <= 8 + half; ++x)
            SetPixel(dc, x, y, (x == 8 - half - 1 || x == 8 + half) ? RGB(128, 0, 0) : RGB(255, 0, 0));
    }
    // The bitmap has to be taken out of the context before that is deleted, so that it can be
    // selected and used elsewhere.
    SelectObject(dc, old);
    DeleteDC(dc);
    return picture;
}

// build() stores these three so that showStates() can put them into their states once the form is
// visible.
HCTL g_focusButton;
HCTL g_pressedButton;
HCTL g_pressedCheck;

// Places the controls in rows from top to bottom, at fixed pixel positions that reach 880 across
// and 456 down, within the 900 by 470 that main asks for. A control made with default settings
// stands beside those that change one or more of them.
void build() {
    // Text3D: the five styles, then alignments.
    heading(10, 8, "Text3D");
    const char* styles[] = {"None", "Insert", "Insert heavy", "Raised", "Raised heavy"};
    // The index is also the Font3D value, so the order of the names above matters.
    for (int k = 0; k < 5; ++k) {
        HCTL t = caption("Text3D", 10 + k * 100, 26, 99, 26, styles[k]);
        set(t, "Font3D", k);
        set(t, "FontSize", 11.0);
        set(t, "FontBold", -1);
        set(t, "BackColor", std::int32_t(RGB(192, 192, 192)));
        set(t, "ForeColor", std::int32_t(k == 0 ? RGB(0, 0, 0) : RGB(0, 0, 128)));
    }
    HCTL wrapped = caption("Text3D", 510, 8, 130, 42, "Centred both ways, wrapped onto lines");
    set(wrapped, "AlignVer", 2);
    set(wrapped, "AlignHor", 2);
    set(wrapped, "BackColor", std::int32_t(RGB(255, 255, 224)));
    // The value 1 stands for bottom and right here, where 2 centered the text before. The next
    // control sets neither and shows the default, top left.
    HCTL right = caption("Text3D", 650, 8, 120, 42, "Bottom right");
    set(right, "AlignVer", 1);
    set(right, "AlignHor", 1);
    set(right, "BackColor", std::int32_t(RGB(255, 255, 224)));
    HCTL left = caption("Text3D", 780, 8, 100, 42, "Top left, inset");
    set(left, "Font3D", 1);
    set(left, "BackColor", std::int32_t(RGB(192, 192, 192)));

    // Zized3D: bevel settings.
    heading(10, 60, "Zized3D");
    // One row for each panel, in the order in which the loop below sets the properties. The last
    // member is a plain flag that the loop turns into -1 or 0, the form in which Visual Basic
    // properties hold True and False.
    struct Panel {
        const char* text;
        int outer, inner, outerWidth, innerWidth, interval, outline, ignore;
    };
    const Panel panels[] = {{"Defaults", 1, 0, 1, 1, 5, 1, 0},
                            {"Inset outside", 0, 1, 2, 2, 3, 1, 0},
                            {"Thick bevels", 1, 0, 4, 3, 2, 0, 0},
                            {"Two outlines", 1, 1, 1, 1, 1, 2, 0},
                            {"IgnoreZized: text over the bevels", 1, 0, 2, 2, 4, 1, 1}};
    // Each panel is 140 wide and starts 150 after the one before, at 10, 160, 310, 460 and 610,
    // which leaves gaps of 10.
    for (int k = 0; k < 5; ++k) {
        HCTL z = caption("Zized3D", 10 + k * 150, 80, 140, 64, panels[k].text);
        set(z, "ExteriorBevelEffect", panels[k].outer);
        set(z, "InteriorBevelEffect", panels[k].inner);
        set(z, "ExteriorBevelWidth", panels[k].outerWidth);
        set(z, "InteriorBevelWidth", panels[k].innerWidth);
        set(z, "BevelInterval", panels[k].interval);
        set(z, "Outline", panels[k].outline);
        set(z, "IgnoreZized", panels[k].ignore ? -1 : 0);
        set(z, "AlignVer", 2);
        set(z, "AlignHor", 2);
        // Only the panel with two outlines also shows a raised caption.
        if (k == 3) set(z, "Font3D", 3);
    }

    // Group3D: the four frames and caption placements.
    heading(10, 154, "Group3D");
    const char* frames[] = {"None", "Insert (etched)", "Raised (ridge)", "Line"};
    // The index is the Zized frame value, in the order of the names. k % 3 runs 0, 1, 2, 0, so
    // that the four frames also show the three caption alignments.
    for (int k = 0; k < 4; ++k) {
        HCTL g = caption("Group3D", 10 + k * 150, 174, 140, 60, frames[k]);
        set(g, "Zized", k);
        set(g, "AlignHor", k % 3);
    }
    HCTL styled = caption("Group3D", 610, 174, 150, 60, "Raised caption");
    set(styled, "Font3D", 3);
    set(styled, "FontName", std::string("Liberation Serif"));
    set(styled, "FontSize", 12.0);
    set(styled, "AlignHor", 2);

    // Line3D: horizontal, vertical, thick.
    heading(780, 154, "Line3D");
    // No property sets the direction; the shape does. This line is 100 by 2 and lies flat, while
    // the one of 2 by 30 further down stands upright.
    make("Line3D", 780, 180, 100, 2);
    HCTL thick = make("Line3D", 780, 195, 100, 6);
    set(thick, "TopLineWidth", 3);
    set(thick, "BottomLineWidth", 3);
    make("Line3D", 780, 210, 2, 30);
    HCTL dark = make("Line3D", 800, 210, 4, 30);
    set(dark, "ForeColor", std::int32_t(RGB(128, 128, 128)));
    set(dark, "BackColor", std::int32_t(RGB(255, 255, 255)));
    set(dark, "TopLineWidth", 2);
    set(dark, "BottomLineWidth", 2);

    // Button3D.
    heading(10, 246, "Button3D");
    caption("Button3D", 10, 266, 110, 34, "Enabled");
    HCTL off = caption("Button3D", 130, 266, 110, 34, "Disabled");
    set(off, "Enabled", 0);
    // Looks like any other button until showStates() gives it the focus.
    g_focusButton = caption("Button3D", 250, 266, 110, 34, "Focused");
    g_pressedButton = caption("Button3D", 370, 266, 110, 34, "Pressed");
    HCTL pictured = caption("Button3D", 490, 258, 110, 50, "Picture");
    PIC pic;
    // The type tells which member of picData is in use, so the two have to be set together.
    pic.picType = PICTYPE_BITMAP;
    pic.picData.bmp.hbitmap = diamond();
    // Wraps the bitmap in a picture handle, the form the Picture property takes; it is passed as a
    // 32-bit number.
    HPIC hpic = VBAllocPic(&pic);
    set(pictured, "Picture", std::int32_t(hpic.value()));
    // Comes after the property is set, because the control is given the picture through this
    // handle.
    VBFreePic(hpic);
    HCTL raised = caption("Button3D", 610, 266, 130, 34, "Raised 3D text");
    set(raised, "Font3D", 3);
    set(raised, "FontBold", -1);
    HCTL noFocus = caption("Button3D", 750, 266, 130, 34, "No focus frame");
    set(noFocus, "ShowFocusRectangle", 0);

    // Check3D.
    heading(10, 316, "Check3D");
    caption("Check3D", 10, 336, 120, 24, "Unchecked");
    // Check3D takes -1 for checked, the value of True in Visual Basic.
    HCTL checked = caption("Check3D", 140, 336, 120, 24, "Checked");
    set(checked, "Value", -1);
    g_pressedCheck = caption("Check3D", 270, 336, 120, 24, "Pressed");
    HCTL offCheck = caption("Check3D", 400, 336, 120, 24, "Disabled");
    set(offCheck, "Enabled", 0);
    // Taller than its neighbors and starting 6 pixels higher, to leave room for the caption to
    // wrap.
    HCTL rightTop = caption("Check3D", 530, 330, 160, 40, "Picture right top, wrapped words");
    set(rightTop, "PictureAlignment", 4);
    set(rightTop, "Value", -1);
    HCTL oneLine = caption("Check3D", 700, 336, 180, 24, "WrapWords false keeps one line");
    set(oneLine, "WrapWords", 0);

    // Edit3D.
    heading(10, 380, "Edit3D");
    HCTL framed = make("Edit3D", 10, 400, 160, 26);
    set(framed, "ExteriorBevelWidth", 1);
    set(framed, "InteriorBevelWidth", 1);
    set(framed, "Text", std::string("Non-client 3D frame"));
    HCTL outlined = make("Edit3D", 180, 400, 160, 34);
    set(outlined, "Outline", 1);
    set(outlined, "ExteriorBevelEffect", 1);
    set(outlined, "ExteriorBevelWidth", 2);
    set(outlined, "BevelInterval", 2);
    set(outlined, "InteriorBevelWidth", 1);
    set(outlined, "Text", std::string("Outline, raised, interval"));
    // Multiline is set before the text, whose lines are divided by \r\n as Windows edit controls
    // expect.
    HCTL multi = make("Edit3D", 350, 400, 180, 56);
    set(multi, "Multiline", -1);
    set(multi, "Text", std::string("A multi-line field\r\nwith a second line\r\nand a third"));
    HCTL offEdit = make("Edit3D", 540, 400, 160, 26);
    set(offEdit, "ExteriorBevelWidth", 1);
    set(offEdit, "InteriorBevelWidth", 1);
    set(offEdit, "Text", std::string("Disabled"));
    set(offEdit, "Enabled", 0);
    HCTL centred = make("Edit3D", 710, 400, 170, 26);
    set(centred, "ExteriorBevelWidth", 1);
    set(centred, "InteriorBevelWidth", 1);
    set(centred, "Alignment", 2);
    set(centred, "Text", std::string("Centred"));
}

// The momentary states: a focused button, a pushed button, a check box held down.
void showStates() {
    // The focus can only go to a visible window, so this has to run after ShowWindow.
    SetFocus(VBGetControlHwnd(g_focusButton));
    // Makes the button draw itself as pushed without a click, so nothing is triggered and no
    // release is needed.
    SendMessage(VBGetControlHwnd(g_pressedButton), BM_SETSTATE, TRUE, 0);
    HWND check = VBGetControlHwnd(g_pressedCheck);
    // The press is sent without a release, so the box stays held down. The point 5,5 lies inside
    // its 120 by 24 pixels.
    SendMessage(check, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
}

} // namespace

int main(int argc, char** argv) {
    const char* screenshot = nullptr;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--screenshot") == 0 && i + 1 < argc) {
            screenshot = argv[++i];
        } else {
            std::fprintf(stderr, "usage: zizedgallery [--screenshot FILE]\n");
            return 2;
        }
    }
    // The test display has to be in place before the first window is created. Without --screenshot
    // the program uses the normal display.
    if (screenshot) testdisplay::install(1024, 768);
    host::setMode(MODE_RUN);
    try {
        // The module supplies the control classes that build() asks for by name, so without it
        // there is nothing to show.
        host::loadControlModule("ZIZED.VBX");
    } catch (const host::HostError& e) {
        std::fprintf(stderr, "zizedgallery: %s\n", e.text.c_str());
        return 1;
    }
    g_form = host::createContainerWindow(900, 470, "ZIZED controls");
    build();
    ShowWindow(g_form, SW_SHOWNORMAL);
    UpdateWindow(g_form);
    // Comes last, since the states are set on controls that are already visible.
    showStates();

    int result = 0;
    if (screenshot) {
        // Setting the states causes new painting; it has to be finished before the window is
        // saved, or the picture could show the controls as they were before.
        testdisplay::pumpUntilIdle();
        if (!testdisplay::saveWindowPng(g_form, screenshot, testdisplay::Area::Client)) {
            std::fprintf(stderr, "zizedgallery: cannot write %s\n", screenshot);
            result = 1;
        }
    } else {
        demo::sayWhatToTry("zizedgallery",
                           "press the 3D buttons and check boxes, type in the 3D fields; close the "
                           "window to end");
        // The gallery ends when its window is closed.
        MSG msg;
        // Closing the form need not put a quit message in the queue, so the window itself is
        // tested before each wait. Otherwise GetMessage could wait for a message that never comes.
        while (IsWindow(g_form) && GetMessage(&msg, HWND(), 0, 0)) {
            TranslateMessage(&msg);
            DispatchMessage(&msg);
        }
    }
    // The check box in showStates() was pressed and not released, so it may still hold the mouse.
    ReleaseCapture();
    // The form and its controls go before the modules are unloaded, as destroying a control still
    // runs the code of its module.
    if (IsWindow(g_form)) DestroyWindow(g_form);
    host::unloadAllControlModules();
    return result;
}
