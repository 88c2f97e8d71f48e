// PictureBox: a container that shows a Picture and keeps what the program draws on it (Cls,
// Print, Line, PSet at CurrentX/CurrentY, in its ScaleMode) in a bitmap of its own, repainted
// from there; without AutoRedraw the Paint event follows each repaint as well.
#include <map>

#include "host/forms_internal.h"
#include "platform/gdi.h"

namespace host::forms {

namespace {

// currentX and currentY are in the units of scaleMode, not in pixels; toPixels converts them at
// the moment of drawing.
struct PictureData {
    HPIC picture;
    SHORT autoRedraw;
    LONG currentX;
    LONG currentY;
    BYTE scaleMode; // 1 twips, 3 pixels
    BYTE pad;
};

// Positions in properties[] below, so a change in one list needs the same change in the other.
enum : USHORT { kCtlName, kIndex, kBackColor, kForeColor, kLeft, kTop, kWidth, kHeight, kVisible, kEnabled, kFontName,
                kFontBold, kFontSize, kTag, kTabIndex, kTabStop, kBorderStyle, kDragMode, kMousePointer, kHwnd,
                kPicture, kAutoRedraw, kCurrentX, kCurrentY, kScaleMode };

constexpr FLONG kData = PF_fSetData | PF_fGetData | PF_fSetMsg | PF_fSaveData;
PROPINFO picture{"Picture", DT_PICTURE | kData, offsetof(PictureData, picture), 0, 0, nullptr, 0};
PROPINFO autoRedraw{"AutoRedraw", DT_BOOL | kData, offsetof(PictureData, autoRedraw), 0, 0, nullptr, 0};
// Without PF_fSetMsg a new CurrentX or CurrentY is just written to the record: moving the pen
// draws nothing, so pictureProc need not hear of it.
PROPINFO currentX{"CurrentX", DT_LONG | PF_fSetData | PF_fGetData | PF_fNoShow, offsetof(PictureData, currentX), 0, 0, nullptr, 0};
PROPINFO currentY{"CurrentY", DT_LONG | PF_fSetData | PF_fGetData | PF_fNoShow, offsetof(PictureData, currentY), 0, 0, nullptr, 0};
// PF_fSetCheck brings VBM_CHECKPROPERTY before the value is taken, where pictureProc turns down
// User and Point. The default is 1, and the final 3 is the highest choice.
PROPINFO scaleMode{"ScaleMode", DT_ENUM | kData | PF_fSetCheck, offsetof(PictureData, scaleMode), 0, 1,
                   "0 - User\0" "1 - Twip\0" "2 - Point\0" "3 - Pixel\0", 3};

PPROPINFO properties[] = {PPROPINFO_STD_CTLNAME,  PPROPINFO_STD_INDEX,   PPROPINFO_STD_BACKCOLOR, PPROPINFO_STD_FORECOLOR,
                          PPROPINFO_STD_LEFT,     PPROPINFO_STD_TOP,     PPROPINFO_STD_WIDTH,     PPROPINFO_STD_HEIGHT,
                          PPROPINFO_STD_VISIBLE,  PPROPINFO_STD_ENABLED, PPROPINFO_STD_FONTNAME,  PPROPINFO_STD_FONTBOLD,
                          PPROPINFO_STD_FONTSIZE, PPROPINFO_STD_TAG,     PPROPINFO_STD_TABINDEX,  PPROPINFO_STD_TABSTOP,
                          PPROPINFO_STD_BORDERSTYLEON, PPROPINFO_STD_DRAGMODE, PPROPINFO_STD_MOUSEPOINTER, PPROPINFO_STD_HWND,
                          &picture,               &autoRedraw,           &currentX,               &currentY,
                          &scaleMode,             nullptr};

EVENTINFO paintEvent{"Paint", 0, 0, nullptr, nullptr, 0};
PEVENTINFO events[] = {PEVENTINFO_STD_CLICK,    PEVENTINFO_STD_DBLCLICK, PEVENTINFO_STD_GOTFOCUS, PEVENTINFO_STD_LOSTFOCUS,
                       PEVENTINFO_STD_KEYDOWN,  PEVENTINFO_STD_KEYPRESS, PEVENTINFO_STD_KEYUP,    PEVENTINFO_STD_MOUSEDOWN,
                       PEVENTINFO_STD_MOUSEMOVE, PEVENTINFO_STD_MOUSEUP, PEVENTINFO_STD_DRAGDROP, PEVENTINFO_STD_DRAGOVER,
                       PEVENTINFO_STD_CHANGE,   &paintEvent,             nullptr};

// bitmap has no initialiser, yet it starts null, because the map value-initialises a new entry;
// canvasOf tells a new canvas by that. The map's entry owns the bitmap until WM_NCDESTROY deletes
// it.
struct Canvas {
    HBITMAP bitmap;
    int width = 0, height = 0;
};
// Keyed by control and not by window, so a drawing can outlast its window. References to entries
// stay good while others are added, which canvasOf and its callers rely on.
std::map<HCTL, Canvas>& canvases() {
    static std::map<HCTL, Canvas> map;
    return map;
}

// A pixel counts as 15 twips and the division drops the rest: 100 twips become pixel 6, and 6
// pixels go back to 90 twips.
int toPixels(HCTL hctl, LONG v) { return dataOf<PictureData>(hctl).scaleMode == 3 ? int(v) : int(v / 15); }
LONG fromPixels(HCTL hctl, int v) { return dataOf<PictureData>(hctl).scaleMode == 3 ? LONG(v) : LONG(v) * 15; }

void drawPicture(HCTL hctl, HDC dc) {
    HPIC h = dataOf<PictureData>(hctl).picture;
    PIC pic;
    if (!h || VBGetPic(h, &pic) != 0 || pic.picType != PICTYPE_BITMAP || !pic.picData.bmp.hbitmap) return;
    BITMAP info;
    GetObject(pic.picData.bmp.hbitmap, sizeof info, &info);
    HDC source = CreateCompatibleDC(dc);
    HGDIOBJ old = SelectObject(source, pic.picData.bmp.hbitmap);
    BitBlt(dc, 0, 0, info.bmWidth, info.bmHeight, source, 0, 0, SRCCOPY);
    SelectObject(source, old);
    DeleteDC(source);
}

// The canvas as big as the window, its old contents kept; a new one is cleared.
Canvas& canvasOf(HCTL hctl) {
    Canvas& c = canvases()[hctl];
    HWND hwnd = VBGetControlHwnd(hctl);
    RECT rc{};
    if (hwnd) GetClientRect(hwnd, &rc);
    // Without a window, or with one of no size, the canvas is still 1 by 1, so there is a bitmap
    // to select and draw on.
    int w = std::max<int>(rc.right, 1), h = std::max<int>(rc.bottom, 1);
    // The canvas grows but does not shrink, so what was drawn is still there when a smaller window
    // is enlarged again. From 200 by 100, a window of 150 by 120 leads to a canvas of 200 by 120.
    if (c.bitmap && c.width >= w && c.height >= h) return c;
    HDC screen = GetDC(HWND());
    // Made to match the screen and not the memory DC, which starts out with a monochrome bitmap
    // and would give a black and white canvas.
    HBITMAP bitmap = CreateCompatibleBitmap(screen, std::max(w, c.width), std::max(h, c.height));
    HDC dc = CreateCompatibleDC(screen);
    HGDIOBJ old = SelectObject(dc, bitmap);
    RECT all{0, 0, SHORT(std::max(w, c.width)), SHORT(std::max(h, c.height))};
    HBRUSH brush = CreateSolidBrush(detail::resolveColor(hctl->numbers[STDPROP_BACKCOLOR]));
    // The background goes down first, so the strip gained by growing has the BackColor while the
    // old drawing is copied over the rest.
    FillRect(dc, &all, brush);
    DeleteObject(brush);
    if (c.bitmap) {
        HDC from = CreateCompatibleDC(screen);
        HGDIOBJ o = SelectObject(from, c.bitmap);
        BitBlt(dc, 0, 0, c.width, c.height, from, 0, 0, SRCCOPY);
        SelectObject(from, o);
        DeleteDC(from);
        // The old bitmap has been taken out of its DC by now; GDI does not delete one that is
        // still selected.
        DeleteObject(c.bitmap);
    } else {
        drawPicture(hctl, dc);
    }
    SelectObject(dc, old);
    DeleteDC(dc);
    ReleaseDC(HWND(), screen);
    c.bitmap = bitmap;
    c.width = std::max(w, c.width);
    c.height = std::max(h, c.height);
    return c;
}

// Runs draw on a memory DC that holds the canvas, then asks for a repaint, so the screen changes
// with the next WM_PAINT. draw has to take out the objects it selects before it returns. Without a
// window the canvas is drawn on all the same.
template <class Draw> void drawOnCanvas(HCTL hctl, Draw draw) {
    Canvas& c = canvasOf(hctl);
    HDC screen = GetDC(HWND());
    HDC dc = CreateCompatibleDC(screen);
    HGDIOBJ old = SelectObject(dc, c.bitmap);
    draw(dc);
    SelectObject(dc, old);
    DeleteDC(dc);
    ReleaseDC(HWND(), screen);
    if (HWND hwnd = VBGetControlHwnd(hctl)) InvalidateRect(hwnd, nullptr, FALSE);
}

LRESULT pictureProc(HCTL hctl, HWND hwnd, USHORT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
    case VBM_CHECKPROPERTY:
        if (wParam == kScaleMode && lParam != 1 && lParam != 3) return ERR_INVALIDPROPVALUE;
        return 0;
    case VBM_SETPROPERTY:
        if (wParam == kPicture) {
            // A new Picture wipes what the program has drawn and puts CurrentX and CurrentY back
            // to 0. Change follows, so its handler finds the new picture on the canvas.
            pictureCls(hctl);
            fire(hctl, "Change");
            return 0;
        }
        if (wParam == kBackColor) {
            // Must come before pictureCls, which fills the canvas with the stored BackColor.
            VBDefControlProc(hctl, hwnd, msg, wParam, lParam);
            pictureCls(hctl);
            return 0;
        }
        break;
    case WM_ERASEBKGND: return 1;
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(hwnd, &ps);
        // Asking through canvasOf makes the canvas catch up here when the window has become
        // larger.
        Canvas& c = canvasOf(hctl);
        HDC from = CreateCompatibleDC(dc);
        HGDIOBJ old = SelectObject(from, c.bitmap);
        BitBlt(dc, 0, 0, c.width, c.height, from, 0, 0, SRCCOPY);
        SelectObject(from, old);
        DeleteDC(from);
        EndPaint(hwnd, &ps);
        // Raised after EndPaint, when the canvas has been copied and neither DC is in use any
        // more.
        if (!dataOf<PictureData>(hctl).autoRedraw) fire(hctl, "Paint");
        return 0;
    }
    case WM_LBUTTONUP: {
        LRESULT r = standardProc(hctl, hwnd, msg, wParam, lParam);
        fire(hctl, "Click");
        return r;
    }
    case WM_NCDESTROY:
        // While hctl is still a control, just its window is going away, and the canvas is kept for
        // the next one. Once the control itself is gone, its bitmap is deleted and the entry
        // removed.
        if (!detail::isControl(hctl)) {
            auto it = canvases().find(hctl);
            if (it != canvases().end()) {
                if (it->second.bitmap) DeleteObject(it->second.bitmap);
                canvases().erase(it);
            }
        }
        break;
    default: break;
    }
    return standardProc(hctl, hwnd, msg, wParam, lParam);
}

// WS_CLIPCHILDREN keeps the copy in WM_PAINT from painting over the controls placed inside this
// one.
MODEL model = {
    .fl = MODEL_fFocusOk | MODEL_fChildrenOk,
    .pctlproc = pictureProc,
    .flWndStyle = WS_BORDER | WS_CLIPCHILDREN,
    .cbCtlExtra = sizeof(PictureData),
    .npszDefCtlName = "Picture",
    .npszClassName = "ThunderPictureBox",
    .npproplist = properties,
    .npeventlist = events,
    .nDefProp = kPicture,
    .nValueProp = kPicture,
};

} // namespace

LPMODEL pictureBoxModel() { return &model; }

} // namespace host::forms

namespace host {

using forms::dataOf;

// The drawing functions read the control's record as PictureData, which would be wrong for another
// model, so each calls this first. It throws and does not return an error code.
static void requirePicture(HCTL hctl) {
    if (VBGetControlModel(hctl) != forms::pictureBoxModel()) throw HostError(438, "Object doesn't support this property or method");
}

void pictureCls(HCTL hctl) {
    requirePicture(hctl);
    auto& d = dataOf<forms::PictureData>(hctl);
    d.currentX = d.currentY = 0;
    forms::drawOnCanvas(hctl, [&](HDC dc) {
        // The entry is sure to exist, because drawOnCanvas has called canvasOf before it runs
        // this. The whole canvas is filled, including parts beyond the present window, so nothing
        // old turns up when the window grows.
        forms::Canvas& c = forms::canvases()[hctl];
        RECT all{0, 0, SHORT(c.width), SHORT(c.height)};
        HBRUSH brush = CreateSolidBrush(detail::resolveColor(hctl->numbers[STDPROP_BACKCOLOR]));
        FillRect(dc, &all, brush);
        DeleteObject(brush);
        forms::drawPicture(hctl, dc);
    });
}

void picturePrint(HCTL hctl, std::string_view text) {
    requirePicture(hctl);
    auto& d = dataOf<forms::PictureData>(hctl);
    int height = 0;
    forms::drawOnCanvas(hctl, [&](HDC dc) {
        int saved = SaveDC(dc);
        if (hctl->font) SelectObject(dc, hctl->font);
        SetBkMode(dc, TRANSPARENT);
        SetTextColor(dc, detail::resolveColor(hctl->numbers[STDPROP_FORECOLOR]));
        std::string copy(text);
        TextOut(dc, forms::toPixels(hctl, d.currentX), forms::toPixels(hctl, d.currentY), copy.c_str(), int(copy.size()));
        TEXTMETRIC tm;
        GetTextMetrics(dc, &tm);
        // The height has to be measured while the control's font is selected, but it is needed
        // after the DC is gone, so it is carried out in a variable.
        height = tm.tmHeight;
        RestoreDC(dc, saved);
    });
    // The next text starts at the left on a new line. In twips, a font 13 pixels high moves
    // CurrentY down by 13 * 15 = 195.
    d.currentX = 0;
    d.currentY += forms::fromPixels(hctl, height);
}

void pictureLine(HCTL hctl, int x1, int y1, int x2, int y2, COLORREF color) {
    requirePicture(hctl);
    forms::drawOnCanvas(hctl, [&](HDC dc) {
        HPEN pen = CreatePen(PS_SOLID, 1, color);
        HGDIOBJ old = SelectObject(dc, pen);
        MoveToEx(dc, forms::toPixels(hctl, x1), forms::toPixels(hctl, y1), nullptr);
        LineTo(dc, forms::toPixels(hctl, x2), forms::toPixels(hctl, y2));
        SelectObject(dc, old);
        DeleteObject(pen);
        // LineTo stops short of its end: from 0 to 150 twips it sets pixels 0 to 9, and this adds
        // pixel 10.
        SetPixel(dc, forms::toPixels(hctl, x2), forms::toPixels(hctl, y2), color); // the end point is drawn too
    });
    auto& d = dataOf<forms::PictureData>(hctl);
    d.currentX = x2;
    d.currentY = y2;
}

void picturePSet(HCTL hctl, int x, int y, COLORREF color) {
    requirePicture(hctl);
    forms::drawOnCanvas(hctl, [&](HDC dc) { SetPixel(dc, forms::toPixels(hctl, x), forms::toPixels(hctl, y), color); });
    auto& d = dataOf<forms::PictureData>(hctl);
    // The position is kept as given and not rounded to a pixel: x = 100 twips marks pixel 6, but
    // CurrentX becomes 100.
    d.currentX = x;
    d.currentY = y;
}

COLORREF picturePoint(HCTL hctl, int x, int y) {
    requirePicture(hctl);
    // The colour is read from the canvas and not from the screen, so a covered window does not
    // matter. The canvas is made if there is none yet. Reading changes nothing, so this does not
    // go through drawOnCanvas, which would ask for a repaint. A point outside the canvas gives
    // CLR_INVALID.
    forms::Canvas& c = forms::canvasOf(hctl);
    HDC screen = GetDC(HWND());
    HDC dc = CreateCompatibleDC(screen);
    HGDIOBJ old = SelectObject(dc, c.bitmap);
    COLORREF color = GetPixel(dc, forms::toPixels(hctl, x), forms::toPixels(hctl, y));
    SelectObject(dc, old);
    DeleteDC(dc);
    ReleaseDC(HWND(), screen);
    return color;
}

} // namespace host
