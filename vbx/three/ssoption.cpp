// SSOption: a 3D option button. The round button of the Windows 3.1 look sits at the left
// (Alignment 0) or the right (1) of the caption, which is drawn in Font3D's style. Choosing one
// (a click, the space bar, or Value set True) clears Value of every other SSOption in the same
// container and raises Click with Value True.
#include <algorithm>
#include <cstddef>
#include <string>

#include "bevkit/bevkit.h"
#include "platform/dialogs.h"
#include "platform/keys.h"
#include "vbx/three/three.h"

namespace three {

namespace {

// Diameter of the button in pixels; the ellipse offsets in paint and the caption's start are all
// worked out from it.
constexpr int kButtonSize = 12;
constexpr int kGap = 4;

// Per-control data, allocated by the host because the model gives its size in cbCtlExtra. The
// PROPINFO entries hold offsets into it, so each field's width must suit its property type: a
// SHORT for DT_BOOL, a BYTE for DT_ENUM.
struct OptionData {
    HFONT font;
    SHORT value;
    BYTE alignment;
    BYTE font3D;
    SHORT initialised;
    // Follows WM_SETFOCUS and WM_KILLFOCUS, so that paint can ask for the focus frame.
    SHORT focused;
};

// Indexes into SSOptionProperties, so both must keep the same order, entry for entry. The standard
// properties come before kValue, and the VBM_SETPROPERTY handler relies on that split.
enum Position : USHORT {
    kCtlName,
    kIndex,
    kBackColor,
    kForeColor,
    kLeft,
    kTop,
    kWidth,
    kHeight,
    kEnabled,
    kVisible,
    kMousePointer,
    kCaption,
    kFontName,
    kFontBold,
    kFontItalic,
    kFontStrike,
    kFontUnder,
    kFontSize,
    kTag,
    kTabIndex,
    kTabStop,
    kDragMode,
    kDragIcon,
    kValue,
    kAlignment,
    kFont3D,
};

// The host stores the value in OptionData itself, then sends VBM_SETPROPERTY, so the handler finds
// the new value already in the field.
constexpr FLONG kStored = PF_fSetData | PF_fGetData | PF_fSetMsg | PF_fSaveData;

PROPINFO gValue{"Value", DT_BOOL | kStored, offsetof(OptionData, value)};
// Each choice ends in its own null and the literal's terminator closes the list. The last number
// is the highest value accepted, so it must grow with the list.
PROPINFO gAlignment{"Alignment",
                    DT_ENUM | kStored,
                    offsetof(OptionData, alignment),
                    0,
                    0,
                    "0 - Left Justify\0"
                    "1 - Right Justify\0",
                    1};
PROPINFO gFont3D{"Font3D",
                 DT_ENUM | kStored,
                 offsetof(OptionData, font3D),
                 0,
                 0,
                 "0 - None\0"
                 "1 - Raised w/light shading\0"
                 "2 - Raised w/heavy shading\0"
                 "3 - Inset w/light shading\0"
                 "4 - Inset w/heavy shading\0",
                 4};

PPROPINFO SSOptionProperties[] = {PPROPINFO_STD_CTLNAME,
                            PPROPINFO_STD_INDEX,
                            PPROPINFO_STD_BACKCOLOR,
                            PPROPINFO_STD_FORECOLOR,
                            PPROPINFO_STD_LEFT,
                            PPROPINFO_STD_TOP,
                            PPROPINFO_STD_WIDTH,
                            PPROPINFO_STD_HEIGHT,
                            PPROPINFO_STD_ENABLED,
                            PPROPINFO_STD_VISIBLE,
                            PPROPINFO_STD_MOUSEPOINTER,
                            PPROPINFO_STD_CAPTION,
                            PPROPINFO_STD_FONTNAME,
                            PPROPINFO_STD_FONTBOLD,
                            PPROPINFO_STD_FONTITALIC,
                            PPROPINFO_STD_FONTSTRIKE,
                            PPROPINFO_STD_FONTUNDER,
                            PPROPINFO_STD_FONTSIZE,
                            PPROPINFO_STD_TAG,
                            PPROPINFO_STD_TABINDEX,
                            PPROPINFO_STD_TABSTOP,
                            PPROPINFO_STD_DRAGMODE,
                            PPROPINFO_STD_DRAGICON,
                            &gValue,
                            &gAlignment,
                            &gFont3D,
                            nullptr};

EVENTINFO gClickInfo{"Click", 1, 1, nullptr, "Value As Integer"};
PEVENTINFO SSOptionEvents[] = {&gClickInfo, PEVENTINFO_STD_DBLCLICK, nullptr};
enum EventPosition : USHORT { kClickEvent, kDblClickEvent };

// The cast holds only for controls of this model, which is why clearSiblings compares models
// before it calls this for another window.
OptionData* dataOf(HCTL hctl) {
    return static_cast<OptionData*>(VBDerefControl(hctl));
}

// Null until optionModel() runs; clearSiblings uses it to recognise controls of this kind.
LPMODEL g_self = nullptr;

void paint(HCTL hctl, HWND hwnd, HDC dc) {
    OptionData& d = *dataOf(hctl);
    RECT client;
    GetClientRect(hwnd, &client);
    const int saved = SaveDC(dc);
    HBRUSH back = CreateSolidBrush(colorProperty(hctl, kBackColor));
    FillRect(dc, &client, back);
    DeleteObject(back);
    if (d.font) SelectObject(dc, d.font);

    // The button: a sunken circle (dark gray over white), white inside, a black dot when chosen.
    const int top = (client.bottom - kButtonSize) / 2;
    // On the right, a client 100 wide gives 100 - 12 - 1 = 87. The highlight circle is shifted by
    // one and ends at 87 + 13 = 100, just inside the client.
    const int left = d.alignment == 1 ? client.right - kButtonSize - 1 : 1;
    // Without a pen the ellipses are plain fills, so each layer shows only where the next one
    // leaves it uncovered.
    SelectObject(dc, HPEN(GetStockObject(NULL_PEN)));
    HBRUSH highlight = CreateSolidBrush(RGB(255, 255, 255));
    HBRUSH shadow = CreateSolidBrush(RGB(128, 128, 128));
    SelectObject(dc, highlight);
    // One pixel down and right of the gray circle drawn next, which leaves a white crescent at the
    // lower right.
    Ellipse(dc, left + 1, top + 1, left + kButtonSize + 1, top + kButtonSize + 1);
    SelectObject(dc, shadow);
    Ellipse(dc, left, top, left + kButtonSize, top + kButtonSize);
    SelectObject(dc, HBRUSH(GetStockObject(BLACK_BRUSH)));
    Ellipse(dc, left + 1, top + 1, left + kButtonSize - 1, top + kButtonSize - 1);
    SelectObject(dc, highlight);
    // Starts one pixel further in than the black circle but ends at the same edge, so black
    // remains as a crescent at the upper left.
    Ellipse(dc, left + 2, top + 2, left + kButtonSize - 1, top + kButtonSize - 1);
    if (d.value) {
        SelectObject(dc, HBRUSH(GetStockObject(BLACK_BRUSH)));
        Ellipse(dc, left + 4, top + 4, left + kButtonSize - 4, top + kButtonSize - 4);
    }
    // A brush must not be deleted while it is selected into a DC, so a stock brush takes its place
    // first.
    SelectObject(dc, HBRUSH(GetStockObject(WHITE_BRUSH)));
    DeleteObject(highlight);
    DeleteObject(shadow);

    const std::string caption = captionOf(hwnd);
    RECT textRect = client;
    if (d.alignment == 1) {
        // The caption stops 4 pixels short of the button; in the other layout it starts at 1 + 12
        // + 4 = 17.
        textRect.right = SHORT(left - kGap);
    } else {
        textRect.left = SHORT(left + kButtonSize + kGap);
    }
    SHORT flags = textStyleOf(d.font3D);
    if (d.focused) flags |= bevkit::kTextFocusFrame;
    SetBkMode(dc, TRANSPARENT);
    const BOOL enabled = IsWindowEnabled(hwnd);
    // A disabled control gets a gray caption whatever its ForeColor is.
    GLDrawFormattedText3D(dc, textRect, caption.c_str(),
                          enabled ? colorProperty(hctl, kForeColor) : RGB(128, 128, 128), flags,
                          WORD(DT_VCENTER | DT_SINGLELINE | (d.alignment == 1 ? DT_RIGHT : 0)));
    RestoreDC(dc, saved);
}

// The other option buttons of the same container lose their Value.
void clearSiblings(HWND hwnd) {
    // Value can be set before the control has a window, and then there are no siblings to look
    // for.
    if (!hwnd) return;
    HWND parent = GetParent(hwnd);
    for (HWND w = parent ? GetWindow(parent, GW_CHILD) : HWND(); w; w = GetWindow(w, GW_HWNDNEXT)) {
        if (w == hwnd) continue;
        HCTL other = VBGetHwndControl(w);
        // Skips windows that are not controls and controls of other models, whose data is not an
        // OptionData.
        if (!other || VBGetControlModel(other) != g_self) continue;
        OptionData* od = dataOf(other);
        if (od && od->value) {
            // Written straight to the field, not through VBSetControlProperty, so the control
            // losing its Value gets no VBM_SETPROPERTY and raises no Click. That also means the
            // repaint has to be requested here.
            od->value = 0;
            InvalidateRect(w, nullptr, FALSE);
        }
    }
}

// Either path raises Click once: setting Value lets the VBM_SETPROPERTY handler raise it, while a
// button already chosen has nothing to change and raises it directly.
void choose(HCTL hctl) {
    if (!dataOf(hctl)->value) {
        VBSetControlProperty(hctl, kValue, -1); // clears the others through VBM_SETPROPERTY
        return;
    }
    // Visual Basic's True is -1. The event takes a pointer to the argument, a SHORT to match
    // "Value As Integer".
    SHORT value = -1;
    void* params[2] = {&value, nullptr};
    VBFireEvent(hctl, kClickEvent, params);
}

// Cases that return have dealt with the message completely; those that break pass it on to
// VBDefControlProc as well.
LRESULT SSOptionCtlProc(HCTL hctl, HWND hwnd, USHORT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
    case VBM_CREATED:
        // The flag makes the default face colour apply once, on the first VBM_CREATED.
        if (!dataOf(hctl)->initialised) {
            dataOf(hctl)->initialised = 1;
            VBSetControlProperty(hctl, kBackColor, LONG_PTR(kFace));
        }
        return 0;
    case VBM_SETPROPERTY: {
        const USHORT position = USHORT(wParam);
        // Standard properties need the default handler to take effect. The control's own are
        // already in OptionData and need no more than the repaint below.
        LRESULT result = position < kValue ? VBDefControlProc(hctl, hwnd, msg, wParam, lParam) : 0;
        // Setting Value to False stops here: no sibling changes and no Click is raised. Setting it
        // to True again while it is True does raise Click.
        if (position == kValue && dataOf(hctl)->value) {
            // Done before the event, so code run by Click already finds the siblings cleared.
            clearSiblings(hwnd);
            SHORT value = -1;
            void* params[2] = {&value, nullptr};
            VBFireEvent(hctl, kClickEvent, params);
        }
        if (hwnd) InvalidateRect(hwnd, nullptr, FALSE);
        return result;
    }
    case WM_SETFONT:
        // The handle is kept but not owned; the control never deletes it.
        dataOf(hctl)->font = HFONT(WORD(wParam));
        if (LOWORD(DWORD(lParam)) && hwnd) InvalidateRect(hwnd, nullptr, FALSE);
        return 0;
    case WM_GETFONT: return LRESULT(dataOf(hctl)->font.value());
    case WM_SETTEXT: {
        LRESULT result = VBDefControlProc(hctl, hwnd, msg, wParam, lParam);
        InvalidateRect(hwnd, nullptr, FALSE);
        return result;
    }
    // paint fills the whole client area itself, so a separate erase would add nothing but flicker.
    case WM_ERASEBKGND: return 1;
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(hwnd, &ps);
        paint(hctl, hwnd, dc);
        EndPaint(hwnd, &ps);
        return 0;
    }
    case WM_LBUTTONDOWN:
        // Pressing the button just takes the focus; the choice is made on release.
        if (GetFocus() != hwnd) SetFocus(hwnd);
        return 0;
    case WM_LBUTTONUP: choose(hctl); return 0;
    // Windows sends another WM_LBUTTONUP after this message, so a double click raises Click,
    // DblClick and Click again.
    case WM_LBUTTONDBLCLK: VBFireEvent(hctl, kDblClickEvent, nullptr); return 0;
    case WM_KEYDOWN:
        if (wParam == VK_SPACE) {
            choose(hctl);
            return 0;
        }
        break;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
        dataOf(hctl)->focused = msg == WM_SETFOCUS;
        InvalidateRect(hwnd, nullptr, FALSE);
        break;
    case WM_GETDLGCODE: return DLGC_RADIOBUTTON | DLGC_BUTTON;
    // The dialog keyboard asks an option button whether it is chosen (Tab lands on the chosen one).
    case BM_GETCHECK: return dataOf(hctl)->value ? BST_CHECKED : BST_UNCHECKED;
    default: break;
    }
    return VBDefControlProc(hctl, hwnd, msg, wParam, lParam);
}

// CS_DBLCLKS is what makes Windows send WM_LBUTTONDBLCLK to the control. nDefProp, nDefEvent and
// nValueProp are positions in the two tables above.
MODEL SSOptionModel = {
    .fl = MODEL_fFocusOk,
    .pctlproc = SSOptionCtlProc,
    .fsClassStyle = CS_DBLCLKS,
    .cbCtlExtra = sizeof(OptionData),
    .npszDefCtlName = "Option3D",
    .npszClassName = "SSOption",
    .npproplist = SSOptionProperties,
    .npeventlist = SSOptionEvents,
    .nDefProp = kValue,
    .nDefEvent = kClickEvent,
    .nValueProp = kValue,
    .usCtlVersion = 1,
};

} // namespace

// Sets g_self as well as returning the model, so it has to run before a Value is set, or
// clearSiblings would not recognise the other buttons.
LPMODEL optionModel() {
    g_self = &SSOptionModel;
    return &SSOptionModel;
}

} // namespace three
