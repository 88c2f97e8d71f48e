// _GAUG.VBX: SetupGauge, the progress bar of a setup program. A sunken 3D frame around a bar
// flooded from the left in ForeColor (blue unless changed) to the share of Value between Min
// and Max, with that share written in the middle as "NN%": white on the flood, blue on the rest.
// A Value outside Min to Max, or a range with Max not above Min, is refused with error 380.
#include <cstddef>
#include <string>

#include "bevkit/bevkit.h"
#include "host/vbapi.h"
#include "platform/module.h"
#include "vbx/three/flood.h"

namespace {

// Counts the successful VBINITCC calls not yet matched by a VBTERMCC, so that the 3D drawing
// library is enabled once for them all and disabled with the last.
int g_attaches = 0;

// The data kept for each gauge. The font belongs to whoever sent WM_SETFONT and is not deleted
// here. initialised is no property: it only records that the first colours have been given.
struct GaugeData {
    HFONT font;
    SHORT min;
    SHORT max;
    SHORT value;
    SHORT initialised;
};

// The order must match SetupGaugeProperties. The gauge's own properties must also stay last, from
// kMin on, because VBM_SETPROPERTY tells them from the standard ones by position < kMin.
enum Position : USHORT {
    kCtlName,
    kIndex,
    kBackColor,
    kForeColor,
    kLeft,
    kTop,
    kWidth,
    kHeight,
    kVisible,
    kFontName,
    kFontBold,
    kFontItalic,
    kFontSize,
    kTag,
    kMin,
    kMax,
    kValue,
};

// A new value takes two steps: PF_fSetCheck has it judged by check() while the old one is still in
// the data, then the host stores it and sends VBM_SETPROPERTY, where the range is applied and the
// gauge redrawn.
constexpr FLONG kStored = PF_fSetData | PF_fGetData | PF_fSetMsg | PF_fSetCheck | PF_fSaveData;

PROPINFO gMin{"Min", DT_SHORT | kStored, offsetof(GaugeData, min), 0, 0};
PROPINFO gMax{"Max", DT_SHORT | kStored, offsetof(GaugeData, max), 0, 100};
PROPINFO gValue{"Value", DT_SHORT | kStored, offsetof(GaugeData, value), 0, 0};

PPROPINFO SetupGaugeProperties[] = {PPROPINFO_STD_CTLNAME,
                            PPROPINFO_STD_INDEX,
                            PPROPINFO_STD_BACKCOLOR,
                            PPROPINFO_STD_FORECOLOR,
                            PPROPINFO_STD_LEFT,
                            PPROPINFO_STD_TOP,
                            PPROPINFO_STD_WIDTH,
                            PPROPINFO_STD_HEIGHT,
                            PPROPINFO_STD_VISIBLE,
                            PPROPINFO_STD_FONTNAME,
                            PPROPINFO_STD_FONTBOLD,
                            PPROPINFO_STD_FONTITALIC,
                            PPROPINFO_STD_FONTSIZE,
                            PPROPINFO_STD_TAG,
                            &gMin,
                            &gMax,
                            &gValue,
                            nullptr};
PEVENTINFO SetupGaugeEvents[] = {nullptr};

GaugeData* dataOf(HCTL hctl) {
    return static_cast<GaugeData*>(VBDerefControl(hctl));
}

// Gives a colour property as plain RGB for drawing. Black stands in if the property can't be read.
COLORREF colorProperty(HCTL hctl, USHORT position) {
    LONG_PTR value = 0;
    if (VBGetControlProperty(hctl, position, &value)) return RGB(0, 0, 0);
    const DWORD color = DWORD(value);
    // With the top bit set the low byte is an index of a system colour: 0x80000005 is the window
    // background, GetSysColor(5). It is looked up at each painting, so it follows the user's
    // colour scheme.
    if (color & 0x80000000u) return GetSysColor(int(color & 0xFF));
    return COLORREF(color & 0x00FFFFFF);
}

int percentOf(const GaugeData& d) {
    // Guards the division below against an empty or reversed range.
    if (d.max <= d.min) return 0;
    // Division drops the fraction: 2 of 0 to 3 shows 66, and 199 of 0 to 200 shows 99, so 100
    // appears only when Value reaches Max. The widest SHORT range, 65535 * 100, still fits an int.
    return (int(d.value) - d.min) * 100 / (int(d.max) - d.min);
}

void paint(HCTL hctl, HWND hwnd, HDC dc) {
    const GaugeData& d = *dataOf(hctl);
    RECT client;
    GetClientRect(hwnd, &client);
    // The font selected below belongs to someone else and must not stay in the DC; RestoreDC takes
    // it out again.
    const int saved = SaveDC(dc);
    _Zized3D frame;
    frame.frc = client;
    frame.BevelWidth = 1;
    frame.BevelOuter = bevkit::kBevelInset;
    GLDrawZized3D(dc, frame);
    RECT bar = client;
    // The bar is shrunk by the frame's own margin, so the flood doesn't paint over the bevel.
    const int margin = GLZized3DMargin(frame);
    InflateRect(&bar, -margin, -margin);
    if (d.font) SelectObject(dc, d.font);
    const int percent = percentOf(d);
    three::drawFlood(dc, bar, three::FloodDirection::LeftToRight, percent, colorProperty(hctl, kForeColor),
                     colorProperty(hctl, kBackColor), three::percentText(percent));
    RestoreDC(dc, saved);
}

// The limits compared with are those in force before the change, so the order of assignments
// matters. To go from 0 to 100 to a range of 200 to 300, set Max first: Min = 200 is refused while
// Max is still 100.
ERR check(HCTL hctl, USHORT position, LPARAM value) {
    const GaugeData& d = *dataOf(hctl);
    switch (position) {
    case kValue:
        if (value < d.min || value > d.max)
            return VBSetErrorMessage(ERR_INVALIDPROPVALUE, "Invalid property value");
        return 0;
    case kMin:
        if (value >= d.max) return ERR_INVALIDPROPVALUE;
        return 0;
    case kMax:
        if (value <= d.min) return ERR_INVALIDPROPVALUE;
        return 0;
    default: return 0;
    }
}

LRESULT SetupGaugeCtlProc(HCTL hctl, HWND hwnd, USHORT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
    case VBM_CREATED:
        // The colours are given once for each block of data, so another VBM_CREATED for the same
        // gauge keeps those the program has chosen since.
        if (!dataOf(hctl)->initialised) {
            dataOf(hctl)->initialised = 1;
            VBSetControlProperty(hctl, kForeColor, LONG_PTR(RGB(0, 0, 255)));
            VBSetControlProperty(hctl, kBackColor, LONG_PTR(RGB(255, 255, 255)));
        }
        return 0;
    case VBM_CHECKPROPERTY: return check(hctl, USHORT(wParam), lParam);
    case VBM_SETPROPERTY: {
        const USHORT position = USHORT(wParam);
        // Standard properties are carried out by the default procedure. Min, Max and Value are
        // already in the data at this point and need only the steps below.
        LRESULT result = position < kMin ? VBDefControlProc(hctl, hwnd, msg, wParam, lParam) : 0;
        GaugeData& d = *dataOf(hctl);
        // A new range keeps Value inside it.
        if (d.value < d.min) d.value = d.min;
        // With Value at 80, setting Max to 50 brings Value down to 50, and the share stays within
        // 0 to 100.
        if (d.value > d.max) d.value = d.max;
        if (hwnd) InvalidateRect(hwnd, nullptr, FALSE);
        return result;
    }
    case WM_SETFONT:
        dataOf(hctl)->font = HFONT(WORD(wParam));
        // The low word of lParam is the sender's wish for an immediate redraw.
        if (LOWORD(DWORD(lParam)) && hwnd) InvalidateRect(hwnd, nullptr, FALSE);
        return 0;
    case WM_GETFONT: return LRESULT(dataOf(hctl)->font.value());
    // Claims the background as erased, so the gauge doesn't flash each time Value moves.
    case WM_ERASEBKGND: return 1;
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(hwnd, &ps);
        paint(hctl, hwnd, dc);
        EndPaint(hwnd, &ps);
        return 0;
    }
    default: break;
    }
    return VBDefControlProc(hctl, hwnd, msg, wParam, lParam);
}

// As both default and value property, Value can be set through the control's bare name.
MODEL SetupGaugeModel = {
    .pctlproc = SetupGaugeCtlProc,
    .cbCtlExtra = sizeof(GaugeData),
    .npszDefCtlName = "Gauge",
    .npszClassName = "SetupGauge",
    .npproplist = SetupGaugeProperties,
    .npeventlist = SetupGaugeEvents,
    .nDefProp = kValue,
    .nValueProp = kValue,
    .usCtlVersion = 1,
};

} // namespace

TOLVERA_MODULE("_GAUG.VBX", nullptr, nullptr);

extern "C" BOOL VBINITCC(USHORT, BOOL) {
    if (!VBRegisterModel(TOLVERA_MODULE_INSTANCE, &SetupGaugeModel)) return FALSE;
    // Counted only after the model is registered, so a failed call leaves nothing for VBTERMCC to
    // undo.
    if (g_attaches++ == 0) GLEnable();
    return TRUE;
}

extern "C" void VBTERMCC() {
    // The test for a positive count keeps a surplus call from driving it below zero, which would
    // upset the next enabling.
    if (g_attaches > 0 && --g_attaches == 0) GLDisable();
}
