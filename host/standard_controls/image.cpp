// Image: a light control that only shows a Picture. It takes no focus and has no colours of its
// own: what the picture leaves free shows its container's BackColor. With Stretch False the
// control takes the picture's size whenever the picture (or the border) changes; with Stretch
// True the picture is scaled to the control.
#include "host/forms_internal.h"
#include "platform/gdi.h"

namespace host::forms {

namespace {

// The model reserves this record through cbCtlExtra and dataOf reads it back; the PROPINFO entries
// below point into it by offsetof, so a field may move but its type must go on matching its DT_
// code.
struct ImageData {
    HPIC picture;
    SHORT stretch;
};

// These numbers are positions in properties[] below, and they arrive as wParam of VBM_SETPROPERTY.
// A property added to one list has to be added at the same place in the other, or imageProc reacts
// to the wrong one: kPicture is 13 because &picture is the fourteenth entry.
enum : USHORT { kCtlName, kIndex, kLeft, kTop, kWidth, kHeight, kVisible, kEnabled, kTag, kBorderStyle, kDragMode,
                kDragIcon, kMousePointer, kPicture, kStretch };

constexpr FLONG kData = PF_fSetData | PF_fGetData | PF_fSetMsg | PF_fSaveData;
PROPINFO picture{"Picture", DT_PICTURE | kData, offsetof(ImageData, picture), 0, 0, nullptr, 0};
PROPINFO stretch{"Stretch", DT_BOOL | kData, offsetof(ImageData, stretch), 0, 0, nullptr, 0};

PPROPINFO properties[] = {PPROPINFO_STD_CTLNAME,  PPROPINFO_STD_INDEX,   PPROPINFO_STD_LEFT,
                          PPROPINFO_STD_TOP,      PPROPINFO_STD_WIDTH,   PPROPINFO_STD_HEIGHT,
                          PPROPINFO_STD_VISIBLE,  PPROPINFO_STD_ENABLED, PPROPINFO_STD_TAG,
                          PPROPINFO_STD_BORDERSTYLEOFF, PPROPINFO_STD_DRAGMODE, PPROPINFO_STD_DRAGICON,
                          PPROPINFO_STD_MOUSEPOINTER, &picture,          &stretch,
                          nullptr};

PEVENTINFO events[] = {PEVENTINFO_STD_CLICK,     PEVENTINFO_STD_DBLCLICK, PEVENTINFO_STD_DRAGDROP,
                       PEVENTINFO_STD_DRAGOVER,  PEVENTINFO_STD_MOUSEDOWN, PEVENTINFO_STD_MOUSEMOVE,
                       PEVENTINFO_STD_MOUSEUP,   nullptr};

// The bitmap of the control's Picture and its size; null when it has none (or not a bitmap).
HBITMAP bitmapOf(HCTL hctl, int& width, int& height) {
    HPIC h = dataOf<ImageData>(hctl).picture;
    PIC pic;
    // The order of the tests matters: pic is read after VBGetPic has filled it. On failure width
    // and height keep what the caller put there. The bitmap still belongs to the Picture, so
    // callers may select it but must not delete it.
    if (!h || VBGetPic(h, &pic) != 0 || pic.picType != PICTYPE_BITMAP || !pic.picData.bmp.hbitmap) return HBITMAP();
    BITMAP info;
    if (!GetObject(pic.picData.bmp.hbitmap, sizeof info, &info)) return HBITMAP();
    width = info.bmWidth;
    height = info.bmHeight;
    return pic.picData.bmp.hbitmap;
}

// The colour behind the control: its container's BackColor.
COLORREF backgroundOf(HWND hwnd) {
    // The nearest ancestor that is a control or a form decides the colour; windows that are
    // neither are passed over.
    for (HWND up = GetParent(hwnd); up; up = GetParent(up)) {
        if (HCTL container = VBGetHwndControl(up)) return detail::resolveColor(container->numbers[STDPROP_BACKCOLOR]);
        if (Form* form = formOfWindow(up)) {
            Value color = form->get("BackColor");
            if (auto* n = std::get_if<std::int32_t>(&color)) return detail::resolveColor(LONG(*n));
            // A form whose BackColor is not a 32-bit number ends the search, and the button face
            // colour is used instead.
            break;
        }
    }
    return GetSysColor(COLOR_BTNFACE);
}

// Without Stretch the control is as big as its picture (and its border).
void sizeToPicture(HCTL hctl) {
    if (dataOf<ImageData>(hctl).stretch) return;
    int width = 0, height = 0;
    if (!bitmapOf(hctl, width, height)) return;
    // The frame is one pixel thick on each side, hence 2. A picture of 32 by 16 pixels with a
    // border gives (32 + 2) * 15 = 510 by (16 + 2) * 15 = 270 twips. This has to agree with the
    // FrameRect and InflateRect steps in paint.
    int border = hctl->numbers[STDPROP_BORDERSTYLEOFF] ? 2 : 0;
    VBSetControlProperty(hctl, kWidth, LONG_PTR(width + border) * 15);
    VBSetControlProperty(hctl, kHeight, LONG_PTR(height + border) * 15);
}

void paint(HCTL hctl, HWND hwnd) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd, &ps);
    RECT rc;
    GetClientRect(hwnd, &rc);
    HBRUSH brush = CreateSolidBrush(backgroundOf(hwnd));
    FillRect(dc, &rc, brush);
    DeleteObject(brush);
    if (hctl->numbers[STDPROP_BORDERSTYLEOFF]) {
        HBRUSH frame = CreateSolidBrush(RGB(0, 0, 0));
        FrameRect(dc, &rc, frame);
        DeleteObject(frame);
        InflateRect(&rc, -1, -1);
    }
    int width = 0, height = 0;
    if (HBITMAP bitmap = bitmapOf(hctl, width, height)) {
        HDC source = CreateCompatibleDC(dc);
        HGDIOBJ old = SelectObject(source, bitmap);
        if (dataOf<ImageData>(hctl).stretch) {
            // COLORONCOLOR drops surplus rows and columns when shrinking; the default mode would
            // combine them and darken a colour picture.
            int mode = SetStretchBltMode(dc, COLORONCOLOR);
            StretchBlt(dc, rc.left, rc.top, rc.right - rc.left, rc.bottom - rc.top, source, 0, 0, width, height, SRCCOPY);
            SetStretchBltMode(dc, mode);
        } else {
            // The copy stops at the inner edge of the frame. A 100 by 100 picture in a bordered
            // client area of 60 by 40 is cut to 58 by 38, so the right and bottom border lines
            // survive.
            BitBlt(dc, rc.left, rc.top, std::min<int>(width, rc.right - rc.left), std::min<int>(height, rc.bottom - rc.top),
                   source, 0, 0, SRCCOPY);
        }
        SelectObject(source, old);
        DeleteDC(source);
    }
    EndPaint(hwnd, &ps);
}

LRESULT imageProc(HCTL hctl, HWND hwnd, USHORT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
    case VBM_SETPROPERTY:
        if (wParam == kPicture || wParam == kStretch || wParam == kBorderStyle) {
            // Relies on the new value already being stored, since sizeToPicture reads it back.
            // Turning Stretch on leaves the size alone; turning it off fits the control to its
            // picture at once. The Width and Height set there do not match this branch, so it does
            // not call itself again.
            if (wParam != kBorderStyle || !dataOf<ImageData>(hctl).stretch) sizeToPicture(hctl);
            if (hwnd) InvalidateRect(hwnd, nullptr, TRUE);
            return 0;
        }
        break;
    case WM_PAINT: paint(hctl, hwnd); return 0;
    // paint fills the whole client area itself, so erasing first would just add flicker.
    case WM_ERASEBKGND: return 1;
    case WM_LBUTTONUP: {
        LRESULT r = standardProc(hctl, hwnd, msg, wParam, lParam);
        // The control may be gone once standardProc returns, so hctl is checked before it is used
        // again.
        if (detail::isControl(hctl)) fire(hctl, "Click");
        return r;
    }
    case WM_LBUTTONDBLCLK: fire(hctl, "DblClick"); return 0;
    default: break;
    }
    return standardProc(hctl, hwnd, msg, wParam, lParam);
}

MODEL model = {
    .pctlproc = imageProc,
    .fsClassStyle = CS_DBLCLKS,
    .cbCtlExtra = sizeof(ImageData),
    .npszDefCtlName = "Image",
    .npszClassName = "ThunderImage",
    .npproplist = properties,
    .npeventlist = events,
    .nDefProp = kPicture,
    .nValueProp = kPicture,
};

} // namespace

LPMODEL imageModel() { return &model; }

} // namespace host::forms
