// A gallery of BEVKIT's drawing: frames, 3D rectangles and lines, each 3D text style, button
// states, group boxes and bitmap rows, drawn into one bitmap and written as a PNG file.
#include <cstdio>

#include "bevkit/bevkit.h"
#include "bevkit/bevkitcal/calendar.h"
#include "bevkit/bevkitmen/menu3d.h"
#include "platform/gdi.h"
#include "platform/menus.h"
#include "platform/module.h"
#include "platform/testdisplay.h"
#include "tools/demo_output.h"

namespace {

// Each section draws at fixed coordinates within this canvas and nothing lays them out, so a
// section that is moved or enlarged must be checked against its neighbours and these limits.
constexpr int kWidth = 920;
constexpr int kHeight = 520;
constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kNavy = RGB(0, 0, 128);

// Builds a frame description from plain ints, narrowing the corners to SHORT. The arguments run
// from the outside inwards: outline, outer bevel, border, inner bevel. Fields not set here stay
// zero.
_Zized3D frame(int left, int top, int right, int bottom, SHORT outline, SHORT bevelWidth, SHORT outer,
               SHORT border, SHORT inner, SHORT innerWidth = 0) {
    _Zized3D f{};
    f.frc = {SHORT(left), SHORT(top), SHORT(right), SHORT(bottom)};
    f.Outline = outline;
    f.BevelWidth = bevelWidth;
    f.BevelOuter = outer;
    f.BorderWidth = border;
    f.BevelInner = inner;
    f.InnerBevelWidth = innerWidth;
    return f;
}

// Captions use text style 0, the one listed as "None" in drawTextStyles, and whatever font the DC
// has selected.
void label(HDC dc, int x, int y, LPCSTR text) {
    GLDrawText3D(dc, SHORT(x), SHORT(y), text, kBlack, 0);
}

// A 16 x 16 picture: a red diamond with a dark edge on the face colour.
HBITMAP makePicture(HDC reference) {
    // Made to match the reference DC, which has the 32-bit canvas selected. A bitmap compatible
    // with the new memory DC would be monochrome, because such a DC starts with a one-bit bitmap.
    HBITMAP picture = CreateCompatibleBitmap(reference, 16, 16);
    HDC dc = CreateCompatibleDC(reference);
    HBITMAP previous = SelectObject(dc, picture);
    RECT all{0, 0, 16, 16};
    FillRect(dc, &all, HBRUSH(GetStockObject(LTGRAY_BRUSH)));
    for (int y = 0; y < 16; ++y) {
        // The half width grows from 0 in row 0 to 7 in row 7, stays 7 in row 8 and shrinks back to
        // 0 in row 15, so the picture is symmetric from top to bottom.
        int half = y < 8 ? y : 15 - y;
        // The span is 2 * half + 2 pixels wide: row 0 covers x 7 to 8, both of them edge, and row
        // 7 covers 0 to 15, the full width.
        for (int x = 8 - half - 1; x <= 8 + half; ++x) {
            bool edge = x == 8 - half - 1 || x == 8 + half;
            SetPixel(dc, x, y, edge ? RGB(128, 0, 0) : RGB(255, 0, 0));
        }
    }
    // Takes the picture out of this DC before it is returned, since a bitmap can be selected into
    // one DC at a time and the drawing calls need it free. The caller owns it and deletes it.
    SelectObject(dc, previous);
    DeleteDC(dc);
    return picture;
}

void drawFrames(HDC dc) {
    label(dc, 10, 8, "Frames");
    const struct {
        _Zized3D f;
        LPCSTR name;
    } frames[] = {
        {frame(10, 30, 90, 80, 1, 2, bevkit::kBevelRaised, 0, 0), "raised"},
        {frame(100, 30, 180, 80, 1, 2, bevkit::kBevelInset, 0, 0), "inset"},
        {frame(190, 30, 270, 80, 0, 1, bevkit::kBevelInset, 1, bevkit::kBevelRaised), "etched"},
        {frame(280, 30, 360, 80, 1, 1, bevkit::kBevelRaised, 5,
               bevkit::kBevelInset | bevkit::kBevelInnerOwnWidth, 1),
         "panel"},
        {frame(370, 30, 450, 80, 0, 2, bevkit::kBevelLine, 2, 0x21, 3), "line + 3"},
    };
    // Each name goes at its frame's left edge, 4 pixels below the common bottom of 80.
    for (const auto& f : frames) {
        GLDrawZized3D(dc, f.f);
        label(dc, f.f.frc.left, 84, f.name);
    }
    GLDrawRectangle3D(dc, {470, 30, 530, 80}, 0);
    GLDrawRectangle3D(dc, {540, 30, 600, 80}, 3);
    label(dc, 470, 84, "rect 0");
    label(dc, 540, 84, "rect 3");
    GLDrawLine3D(dc, 615, 30, 2, 50, 1, 1);
    GLDrawLine3D(dc, 630, 30, 2, 50, 1, 0);
    GLDrawLine3D(dc, 645, 40, 2, 60, 0, 1);
    GLDrawLine3D(dc, 645, 60, 4, 60, 0, 0);
    label(dc, 615, 84, "lines");
}

void drawTextStyles(HDC dc) {
    label(dc, 10, 110, "3D text");
    // The style values are single bits, not a running number, so the list goes 0, 1, 2, 4, 8.
    const struct {
        SHORT style;
        LPCSTR name;
    } styles[] = {{0, "None"}, {1, "Inset"}, {2, "Inset heavy"}, {4, "Raised"}, {8, "Raised heavy"}};
    int x = 10;
    for (const auto& s : styles) {
        GLDrawText3D(dc, SHORT(x), 132, s.name, kNavy, s.style);
        x += 120;
    }
    _Zized3D box = frame(10, 160, 250, 230, 0, 1, bevkit::kBevelInset, 0, 0);
    GLDrawZized3D(dc, box);
    // The text rectangle lies 4 pixels inside the frame at the sides and 2 at top and bottom,
    // which keeps the text off the bevel.
    GLDrawFormattedText3D(dc, {14, 162, 246, 228}, "Centred, wrapped text in a frame, with a focus frame",
                          kBlack, 0x81, DT_CENTER | DT_VCENTER | DT_WORDBREAK);
    GLDrawZized3D(dc, frame(260, 160, 500, 230, 0, 1, bevkit::kBevelInset, 0, 0));
    GLDrawFormattedText3D(dc, {264, 162, 496, 228}, "Right and bottom", RGB(128, 0, 0), 4,
                          DT_RIGHT | DT_BOTTOM | DT_SINGLELINE);
}

void drawButtons(HDC dc, HBITMAP picture) {
    label(dc, 10, 245, "Buttons");
    const struct {
        LPCSTR text;
        SHORT state;
        SHORT flags;
        bool withPicture;
    } buttons[] = {
        {"Up", 0, 0, false},
        {"Down", 1, 0, false},
        {"Focus", 0, bevkit::kButtonFocus | bevkit::kButtonDefault, false},
        {"Disabled", 0, bevkit::kButtonDisabled, false},
        {"Picture", 0, 0, true},
        {"Pressed", 1, bevkit::kButtonFocus, true},
        {"Off", 0, bevkit::kButtonDisabled, true},
    };
    int x = 10;
    for (const auto& b : buttons) {
        // Buttons are 90 wide with a step of 100, so the seventh ends at 700, short of the
        // calendar column at 720. Those with a picture are 60 high instead of 30, and the others
        // pass a null bitmap.
        RECT rc{SHORT(x), 268, SHORT(x + 90), SHORT(b.withPicture ? 328 : 298)};
        GLDrawButton3D(dc, rc, b.text, kBlack, 0, b.state, b.flags, b.withPicture ? picture : HBITMAP(), 6, 3,
                       8, 2, 1, bevkit::kBevelInset);
        x += 100;
    }
}

void drawGroups(HDC dc, HBITMAP picture) {
    const struct {
        SHORT placement;
        SHORT style;
        LPCSTR text;
    } groups[] = {{0, bevkit::kGroupEtched, "Etched"},
                  {2, bevkit::kGroupRidge, "Ridge"},
                  {1, bevkit::kGroupBlackLine, "Black line"},
                  {0, 0, "No frame"}};
    int x = 10;
    for (const auto& g : groups) {
        // Four boxes of 165 with a step of 175 end at x = 700, again left of the column at 720.
        GLDrawGroup3D(dc, {SHORT(x), 345, SHORT(x + 165), 420}, g.text, kNavy, 0, g.placement, g.style);
        x += 175;
    }
    label(dc, 10, 432, "Bitmap rows");
    GLDrawZized3D(dc, frame(10, 452, 350, 480, 0, 1, bevkit::kBevelInset, 0, 0));
    // The same bitmap handle serves for both ends of the row, as it does for the top and bottom of
    // the rectangle below.
    GLDrawTwoRCB3D(dc, {12, 454, 348, 478}, 26, 26, "Text between two bitmaps", kBlack, 0, picture, picture,
                   4, 22);
    GLDrawZized3D(dc, frame(370, 452, 710, 510, 0, 1, bevkit::kBevelRaised, 0, 0));
    GLDrawBitmapRectangle(dc, {372, 454, 708, 508}, picture, bevkit::kPlaceTop, picture, bevkit::kPlaceBottom,
                          "Bitmap rectangle", kBlack, 1, {24, 0, 24, 0},
                          DT_CENTER | DT_VCENTER | DT_SINGLELINE);
}

// A calendar as the popup shows it: raised frame, July 2026 (the 1st is a Wednesday), one day pressed.
void drawCalendar(HDC dc) {
    static tagCalMonth cm; // large: not on the stack
    // Has to come first: the lines below adjust and read what it fills in, and a later call could
    // overwrite the start day and the pressed day.
    GLCalFillMonth(&cm, 7, 2026);
    // Weekdays count from Sunday as 1, which makes Wednesday 4.
    cm.StartDay = 4;
    // The up flag is cleared before the pressed flag is set, so the day does not carry both; its
    // other bits stay as they were.
    cm.Days[11].plText = SHORT((cm.Days[11].plText & ~bevkit::kDayUp) | bevkit::kDayPressed);
    cm.Days[11].rgb = RGB(128, 0, 0);
    int left = 720, top = 30;
    label(dc, left, 8, "Calendar");
    // The margin counts twice in the frame's size, once for each side, and once in the origin
    // passed to GLDrawCal, which centres the calendar in its frame.
    int width = GLCalWidth(dc, &cm) + 2 * cm.Margin;
    int height = GLCalHeight(dc, &cm) + 2 * cm.Margin;
    GLDrawZized3D(dc, frame(left, top, left + width, top + height, cm.Outline, cm.BevelWidth, cm.BevelOuter,
                            cm.BorderWidth, cm.BevelInner));
    GLDrawCal(dc, &cm, SHORT(left + cm.Margin), SHORT(top + cm.Margin));
}

// An open cascading popup menu: shown on the test display, its "Recent" item pressed so that
// the submenu opens, then both popups copied into the gallery where they stand on the screen.
void drawPopupMenu(HDC dc) {
    HMENU recent = CreatePopupMenu();
    AppendMenu(recent, MF_STRING | MF_CHECKED, 201, "CONTACTS.TDB");
    AppendMenu(recent, MF_STRING, 202, "FRIENDS.TDB");
    HMENU menu = CreatePopupMenu();
    AppendMenu(menu, MF_STRING, 101, "New");
    AppendMenu(menu, MF_STRING, 102, "Open...");
    AppendMenu(menu, MF_SEPARATOR, 0, nullptr);
    // With MF_POPUP the id argument carries the submenu's handle. From here on the submenu belongs
    // to the menu and is destroyed with it.
    AppendMenu(menu, MF_POPUP, UINT(recent.value()), "Recent");
    AppendMenu(menu, MF_STRING | MF_CHECKED, 103, "Save Layout");
    AppendMenu(menu, MF_STRING, 104, "Exit");
    // One entry per item of the main menu, in order and with the separator counted, so adding an
    // item needs an entry here too. "Recent" is navy and "Exit" dark red.
    _MENUITEM3D looks[6] = {{kBlack, 0, 0}, {kBlack, 0, 0}, {kBlack, 0, 0},
                            {kNavy, 0, 0},  {kBlack, 0, 0}, {RGB(128, 0, 0), 4, 0}};

    constexpr int kScreenX = 100, kScreenY = 100;
    _MENU3D ms{};
    ms.x = kScreenX;
    ms.y = kScreenY;
    ms.hmenu = menu;
    ms.mi = looks;
    // The popup is still open when this returns. Pumping afterwards lets it paint before it is
    // measured, clicked and captured.
    HWND popup = GLTrackPopupMenu3D(&ms);
    testdisplay::pumpUntilIdle();
    RECT client;
    GetClientRect(popup, &client);
    // The fourth item ("Recent"): below three rows of text and separator.
    POINT recentRow = testdisplay::clientToScreen(popup, 20, client.bottom / 2);
    // The button goes down and no release follows, so the submenu is still open when the windows
    // are captured.
    testdisplay::mouseDown(recentRow.x, recentRow.y);

    int left = 720, top = 230;
    label(dc, left, top - 22, "Popup menu");
    // One point lies just inside the popup's top left corner, the other just past its right edge
    // at the height of the pressed row, where the submenu opens.
    POINT probes[] = {{SHORT(kScreenX + 2), SHORT(kScreenY + 2)},
                      {SHORT(kScreenX + client.right + 2), SHORT(recentRow.y + 2)}};
    for (POINT probe : probes) {
        HWND shown = WindowFromPoint(probe);
        // A point with no window under it is skipped, so the gallery is still written when the
        // submenu is not there.
        if (!shown) continue;
        RECT rect;
        GetWindowRect(shown, &rect);
        if (HBITMAP shot = testdisplay::captureWindow(shown)) {
            // Shifts screen positions so that the popup's corner at (100, 100) lands on (720,
            // 230). The submenu keeps its offset and, being copied second, lies on top where the
            // two overlap.
            GLDrawBitmap(dc, SHORT(left + rect.left - kScreenX), SHORT(top + rect.top - kScreenY), shot,
                         SRCCOPY);
            DeleteObject(shot);
        }
    }
    // The window goes before the menu it shows. Destroying the menu takes the submenu along, so
    // that one is not destroyed separately.
    DestroyWindow(popup);
    DestroyMenu(menu);
}

} // namespace

int main(int argc, char** argv) {
    const std::string outputName = argc > 1 ? argv[1] : demo::outputPath("bevkit-gallery.png");
    const char* output = outputName.c_str();
    testdisplay::install();      // the popup menu is shown off screen and copied in
    platform::programInstance(); // starts the library
    // Paired with GLDisable, which runs after the last drawing and after the GDI objects are
    // deleted.
    GLEnable();
    HDC dc = CreateCompatibleDC(HDC());
    // Created without initial bits, so its content is undefined until the FillRect below covers
    // it.
    HBITMAP canvas = CreateBitmap(kWidth, kHeight, 1, 32, nullptr);
    HBITMAP previous = SelectObject(dc, canvas);
    HFONT font = CreateFont(13, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, OUT_DEFAULT_PRECIS, CLIP_TT_ALWAYS,
                            PROOF_QUALITY, VARIABLE_PITCH, "MS Sans Serif");
    // Stays selected through all the sections. The calendar's width and height are asked for with
    // this DC, so the font must be in place before drawing starts.
    HFONT previousFont = SelectObject(dc, font);
    RECT all{0, 0, kWidth, kHeight};
    FillRect(dc, &all, HBRUSH(GetStockObject(LTGRAY_BRUSH)));

    HBITMAP picture = makePicture(dc);
    drawFrames(dc);
    drawTextStyles(dc);
    drawButtons(dc, picture);
    drawGroups(dc, picture);
    drawCalendar(dc);
    drawPopupMenu(dc);

    // The result is kept until the cleanup is done, so a failed save still releases everything
    // before the program returns 1.
    BOOL saved = SaveBitmapAsPng(canvas, output);
    // The earlier font and bitmap go back in first, because GDI objects should not be deleted
    // while a DC has them selected.
    SelectObject(dc, previousFont);
    SelectObject(dc, previous);
    DeleteObject(picture);
    DeleteObject(font);
    DeleteObject(canvas);
    DeleteDC(dc);
    GLDisable();
    if (!saved) {
        std::fprintf(stderr, "bevkitgallery: cannot write %s\n", output);
        return 1;
    }
    std::printf("%s\n", output);
    return 0;
}
