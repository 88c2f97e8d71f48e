// The host's standard properties: numbers, descriptions, defaults, storage and what a set does
// to the control's window.
//
// A model lists a standard property by the complement of its number (PPROPINFO_STD). The
// numbers (also in vbapi.h):
//    0 CtlName        8 Enabled          16 FontItalic      24 Tag
//    1 Index          9 Visible          17 FontStrikethru  25 BorderStyle (default 1)
//    2 BackColor     10 MousePointer     18 FontUnderline   26 BorderStyle (default 0)
//    3 ForeColor     11 Parent           19 FontSize        27 LinkItem
//    4 Left          12 Caption          20 TabIndex        28 LinkMode
//    5 Top           13 Text             21 TabStop         29 LinkTimeout
//    6 Width         14 FontName         22 DragMode        30 LinkTopic
//    7 Height        15 FontBold         23 DragIcon        31 hWnd
// Positions and sizes are in twips (15 to the pixel). Caption and Text live in the window (the
// control answers the window-text messages); the rest is kept by the host with the control.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "host/control_internal.h"
#include "platform/strings.h"

namespace host::detail {

namespace {

constexpr FLONG kSaved = PF_fSaveData;
constexpr FLONG kRuntimeReadOnly = PF_fNoRuntimeW;
// Bit 31 is the host's own mark, tested in setStandardValue before the mode is looked at.
// PF_fNoRuntimeW by itself still lets design mode write.
constexpr FLONG kReadOnly = PF_fNoRuntimeW | PF_fNoShow | (1u << 31); // read-only at design time too
constexpr FLONG kAlwaysReadOnly = 1u << 31;

// Indexed by property number, so a row's position is its identity and must agree with the STDPROP
// constants. Size defaults are twips: 1215 by 495 is 81 by 33 pixels. True is -1. Enum choices are
// NUL-separated, and the last field is the highest value allowed.
const PROPINFO kStandard[STDPROP_COUNT] = {
    {"CtlName", DT_HSZ | kSaved | kRuntimeReadOnly, 0, 0, 0, nullptr, 0},
    {"Index", DT_SHORT | kSaved | kRuntimeReadOnly, 0, 0, -1, nullptr, 0},
    {"BackColor", DT_COLOR | kSaved, 0, 0, LONG(0x80000005), nullptr, 0},
    {"ForeColor", DT_COLOR | kSaved, 0, 0, LONG(0x80000008), nullptr, 0},
    {"Left", DT_LONG | kSaved, 0, 0, 0, nullptr, 0},
    {"Top", DT_LONG | kSaved, 0, 0, 0, nullptr, 0},
    {"Width", DT_LONG | kSaved, 0, 0, 1215, nullptr, 0},
    {"Height", DT_LONG | kSaved, 0, 0, 495, nullptr, 0},
    {"Enabled", DT_BOOL | kSaved, 0, 0, -1, nullptr, 0},
    {"Visible", DT_BOOL | kSaved, 0, 0, -1, nullptr, 0},
    {"MousePointer", DT_ENUM | kSaved, 0, 0, 0,
     "0 - Default\0" "1 - Arrow\0" "2 - Cross\0" "3 - I-Beam\0" "4 - Icon\0" "5 - Size\0" "6 - Size NE SW\0"
     "7 - Size N S\0" "8 - Size NW SE\0" "9 - Size W E\0" "10 - Up Arrow\0" "11 - Hourglass\0" "12 - No Drop\0",
     12},
    {"Parent", DT_LONG | kReadOnly, 0, 0, 0, nullptr, 0},
    {"Caption", DT_HSZ | kSaved, 0, 0, 0, nullptr, 0},
    {"Text", DT_HSZ | kSaved, 0, 0, 0, nullptr, 0},
    {"FontName", DT_HSZ | kSaved, 0, 0, 0, nullptr, 0},
    {"FontBold", DT_BOOL | kSaved, 0, 0, -1, nullptr, 0},
    {"FontItalic", DT_BOOL | kSaved, 0, 0, 0, nullptr, 0},
    {"FontStrikethru", DT_BOOL | kSaved, 0, 0, 0, nullptr, 0},
    {"FontUnderline", DT_BOOL | kSaved, 0, 0, 0, nullptr, 0},
    {"FontSize", DT_REAL | kSaved, 0, 0, 0, nullptr, 0},
    {"TabIndex", DT_SHORT | kSaved, 0, 0, 0, nullptr, 0},
    {"TabStop", DT_BOOL | kSaved, 0, 0, -1, nullptr, 0},
    {"DragMode", DT_ENUM | kSaved, 0, 0, 0, "0 - Manual\0" "1 - Automatic\0", 1},
    {"DragIcon", DT_PICTURE | kSaved, 0, 0, 0, nullptr, 0},
    {"Tag", DT_HSZ | kSaved, 0, 0, 0, nullptr, 0},
    {"BorderStyle", DT_ENUM | kSaved, 0, 0, 1, "0 - None\0" "1 - Fixed Single\0", 1},
    {"BorderStyle", DT_ENUM | kSaved, 0, 0, 0, "0 - None\0" "1 - Fixed Single\0", 1},
    {"LinkItem", DT_HSZ | kSaved, 0, 0, 0, nullptr, 0},
    {"LinkMode", DT_ENUM | kSaved, 0, 0, 0, "0 - None\0" "1 - Automatic\0" "2 - Manual\0", 2},
    {"LinkTimeout", DT_SHORT | kSaved, 0, 0, 50, nullptr, 0},
    {"LinkTopic", DT_HSZ | kSaved, 0, 0, 0, nullptr, 0},
    {"hWnd", DT_SHORT | kReadOnly, 0, 0, 0, nullptr, 0},
};

// names and types run in parallel: the parameter at a position takes its name from one and its
// type from the other, so both lists need the same length.
EventEntry makeEvent(const char* name, std::vector<std::string> names, std::vector<WORD> types) {
    return EventEntry{name, std::move(types), std::move(names)};
}

// The position in the list is the number standardEvent takes, so entries must not be reordered.
// The list is built on the first call and then kept, which makes the returned references lasting.
const std::vector<EventEntry>& standardEvents() {
    static const std::vector<EventEntry> events = {
        makeEvent("Click", {}, {}),
        makeEvent("DblClick", {}, {}),
        makeEvent("DragDrop", {"Source", "X", "Y"}, {ET_CTL, ET_R4, ET_R4}),
        makeEvent("DragOver", {"Source", "X", "Y", "State"}, {ET_CTL, ET_R4, ET_R4, ET_I2}),
        makeEvent("GotFocus", {}, {}),
        makeEvent("KeyDown", {"KeyCode", "Shift"}, {ET_I2, ET_I2}),
        makeEvent("KeyPress", {"KeyAscii"}, {ET_I2}),
        makeEvent("KeyUp", {"KeyCode", "Shift"}, {ET_I2, ET_I2}),
        makeEvent("LostFocus", {}, {}),
        makeEvent("MouseDown", {"Button", "Shift", "X", "Y"}, {ET_I2, ET_I2, ET_R4, ET_R4}),
        makeEvent("MouseMove", {"Button", "Shift", "X", "Y"}, {ET_I2, ET_I2, ET_R4, ET_R4}),
        makeEvent("MouseUp", {"Button", "Shift", "X", "Y"}, {ET_I2, ET_I2, ET_R4, ET_R4}),
        makeEvent("Change", {}, {}),
        makeEvent("LinkOpen", {"Cancel"}, {ET_I2}),
        makeEvent("LinkClose", {}, {}),
        makeEvent("LinkError", {"LinkErr"}, {ET_I2}),
        makeEvent("LinkNotify", {}, {}),
    };
    return events;
}

// Relies on the font properties being numbered without a gap, FontName to FontSize (14 to 19).
bool isFont(unsigned number) { return number >= STDPROP_FONTNAME && number <= STDPROP_FONTSIZE; }

} // namespace

// number must be below STDPROP_COUNT; there is no range check. The reference points into the
// constant table and stays valid.
const PROPINFO& standardProperty(unsigned number) { return kStandard[number]; }
const EventEntry& standardEvent(unsigned number) { return standardEvents()[number]; }

bool isWindowText(unsigned number) { return number == STDPROP_CAPTION || number == STDPROP_TEXT; }

// Integer division drops the fraction toward zero: 1215 gives 81, 100 gives 6 and -20 gives -1.
int twipsToPixels(LONG twips) { return int(twips / 15); }

// With the high bit set, the low byte is a system colour index: 0x80000005 asks for
// GetSysColor(5). Otherwise the low 24 bits are the colour itself. System colours are looked up at
// the call, so the stored property keeps following the user's settings.
COLORREF resolveColor(LONG color) {
    DWORD c = DWORD(color);
    if (c & 0x80000000u) return GetSysColor(int(c & 0xFF));
    return c & 0x00FFFFFF;
}

// Copies the numeric defaults, then replaces those that depend on the control. Text properties
// keep their value in texts and the font size has its own float, so their table defaults of 0
// carry no meaning.
void initStandardProperties(HCTL hctl) {
    for (unsigned n = 0; n < STDPROP_COUNT; ++n) hctl->numbers[n] = kStandard[n].dataDefault;
    hctl->numbers[STDPROP_INDEX] = hctl->index;
    hctl->texts[STDPROP_CTLNAME] = hctl->name;
    hctl->texts[STDPROP_FONTNAME] = "MS Sans Serif";
    hctl->fontSize = 8.25f;
}

// Checks and stores, but leaves the window to applyStandardToWindow. data is a text pointer for
// DT_HSZ, the bits of a float for DT_REAL and the value itself otherwise. The error returns come
// before anything is stored, so a refused value leaves the old one in place.
ERR setStandardValue(HCTL hctl, unsigned number, LONG_PTR data) {
    const PROPINFO& info = kStandard[number];
    if (info.fl & kAlwaysReadOnly) return ERR_PROPREADONLY;
    // CtlName and Index can be written in design mode only.
    if ((info.fl & PF_fNoRuntimeW) && VBGetMode() != MODE_DESIGN) return ERR_PROPREADONLY;
    FLONG type = info.fl & PF_datatype;
    switch (type) {
    case DT_HSZ: {
        // A null pointer is stored as an empty text, except for CtlName, which must not be empty.
        std::string text = data ? reinterpret_cast<LPCSTR>(data) : "";
        if (number == STDPROP_CTLNAME) {
            if (text.empty()) return ERR_INVALIDPROPVALUE;
            hctl->name = text;
            hctl->boundProcedures.clear(); // looked up again under the new name
        }
        hctl->texts[number] = std::move(text);
        return 0;
    }
    case DT_REAL: {
        float size;
        // The float travels as raw bits in data; a cast would convert the number instead. Storing
        // straight into fontSize works because FontSize is the one DT_REAL row.
        std::memcpy(&size, &data, sizeof size);
        // Written as a negated comparison so that NaN is refused along with zero and negative
        // sizes.
        if (!(size > 0.0f) || size > 2160.0f) return ERR_INVALIDPROPVALUE;
        hctl->fontSize = size;
        return 0;
    }
    case DT_ENUM:
        if (data < 0 || data > info.enumMax) return ERR_INVALIDPROPVALUE;
        break;
    // Any nonzero value becomes -1, so a stored 1 reads back as -1.
    case DT_BOOL: data = data ? -1 : 0; break;
    case DT_SHORT:
        if (data < -32768 || data > 32767) return ERR_INVALIDPROPVALUE;
        break;
    case DT_PICTURE: {
        HPIC fresh(WORD(data & 0xFFFF));
        // The new picture gains its reference before the old one is released; setting the same
        // picture again would otherwise free it in between. A handle of 0 means no picture.
        if (fresh) VBRefPic(fresh);
        HPIC old(WORD(hctl->numbers[number] & 0xFFFF));
        if (old) VBFreePic(old);
        break;
    }
    default: break;
    }
    if (number == STDPROP_WIDTH || number == STDPROP_HEIGHT) {
        // Left and Top may be negative, Width and Height may not.
        if (data < 0) return ERR_INVALIDPROPVALUE;
    }
    hctl->numbers[number] = LONG(data);
    return 0;
}

// The reverse of setStandardValue: FontSize leaves as float bits. Text leaves as a newly created
// HSZ for each read, so later changes to the control do not alter it.
ERR getStandardValue(HCTL hctl, unsigned number, LONG_PTR* out) {
    FLONG type = kStandard[number].fl & PF_datatype;
    if (number == STDPROP_HWND) {
        *out = hctl->hwnd.value();
        return 0;
    }
    if (number == STDPROP_PARENT) {
        *out = hctl->parent.value();
        return 0;
    }
    if (type == DT_HSZ) {
        // While the window exists it holds the current Caption or Text, including what the user
        // typed. Without one the copy in texts answers.
        if (isWindowText(number) && IsWindow(hctl->hwnd)) {
            int length = int(SendMessage(hctl->hwnd, WM_GETTEXTLENGTH, 0, 0));
            // WM_GETTEXT counts the closing NUL in the buffer size but not in its result: "Hello"
            // needs 6 bytes and returns 5. The resize below drops the spare byte.
            std::string text(std::size_t(std::max(length, 0)) + 1, '\0');
            int copied = int(SendMessage(hctl->hwnd, WM_GETTEXT, WPARAM(text.size()), LPARAM(text.data())));
            text.resize(std::size_t(std::clamp(copied, 0, length)));
            *out = LONG_PTR(VBCreateHsz(text.c_str()).value());
        } else {
            *out = LONG_PTR(VBCreateHsz(hctl->texts[number].c_str()).value());
        }
        return 0;
    }
    if (type == DT_REAL) {
        // Cleared first because the float may fill only part of a LONG_PTR.
        LONG_PTR bits = 0;
        std::memcpy(&bits, &hctl->fontSize, sizeof hctl->fontSize);
        *out = bits;
        return 0;
    }
    *out = hctl->numbers[number];
    return 0;
}

// Builds one font from all the stored font properties, since a window takes a whole font and not
// single attributes. Does nothing until there is a window.
void applyFont(HCTL hctl) {
    if (!IsWindow(hctl->hwnd)) return;
    LOGFONT lf;
    // Points to pixels at 96 per inch: 8.25 * 96 / 72 = 11, passed as -11. The minus sign asks for
    // character height instead of cell height.
    lf.lfHeight = SHORT(-std::lround(hctl->fontSize * 96.0 / 72.0));
    lf.lfWeight = SHORT(hctl->numbers[STDPROP_FONTBOLD] ? FW_BOLD : 400);
    lf.lfItalic = hctl->numbers[STDPROP_FONTITALIC] ? 1 : 0;
    lf.lfUnderline = hctl->numbers[STDPROP_FONTUNDERLINE] ? 1 : 0;
    lf.lfStrikeOut = hctl->numbers[STDPROP_FONTSTRIKETHRU] ? 1 : 0;
    lstrcpyn(lf.lfFaceName, hctl->texts[STDPROP_FONTNAME].c_str(), LF_FACESIZE);
    HFONT font = CreateFontIndirect(&lf);
    // On failure the window keeps its present font.
    if (!font) return;
    SendMessage(hctl->hwnd, WM_SETFONT, WPARAM(font.value()), TRUE);
    // The old font is deleted only after the window has been given the new one, so the window is
    // not left drawing with a deleted object.
    if (hctl->font) DeleteObject(hctl->font);
    hctl->font = font;
}

// Expects setStandardValue to have run, as it reads the stored values; data is used for Caption
// and Text alone. Properties with no case and no part in the font have no effect on the window.
void applyStandardToWindow(HCTL hctl, unsigned number, LONG_PTR data) {
    HWND hwnd = hctl->hwnd;
    if (!IsWindow(hwnd)) return;
    switch (number) {
    case STDPROP_LEFT:
    case STDPROP_TOP:
    case STDPROP_WIDTH:
    case STDPROP_HEIGHT:
        // MoveWindow takes position and size together, so a change of one passes the other three
        // from storage.
        MoveWindow(hwnd, twipsToPixels(hctl->numbers[STDPROP_LEFT]), twipsToPixels(hctl->numbers[STDPROP_TOP]),
                   twipsToPixels(hctl->numbers[STDPROP_WIDTH]), twipsToPixels(hctl->numbers[STDPROP_HEIGHT]), TRUE);
        break;
    case STDPROP_VISIBLE:
        if (VBGetMode() == MODE_RUN && (hctl->model->model->fl & MODEL_fInvisAtRun)) break;
        // SW_SHOWNA shows the window without activating it, so the focus stays where it is.
        ShowWindow(hwnd, hctl->numbers[STDPROP_VISIBLE] ? SW_SHOWNA : SW_HIDE);
        break;
    case STDPROP_ENABLED: EnableWindow(hwnd, hctl->numbers[STDPROP_ENABLED] ? TRUE : FALSE); break;
    case STDPROP_BACKCOLOR:
    // Colours are not pushed to the window; repainting with the background erased makes it draw
    // afresh.
    case STDPROP_FORECOLOR: InvalidateRect(hwnd, nullptr, TRUE); break;
    case STDPROP_TABSTOP: {
        LONG_PTR style = GetWindowLong(hwnd, GWL_STYLE);
        // Changes one bit and keeps the rest of the style.
        style = hctl->numbers[STDPROP_TABSTOP] ? (style | WS_TABSTOP) : (style & ~LONG_PTR(WS_TABSTOP));
        SetWindowLong(hwnd, GWL_STYLE, style);
        break;
    }
    case STDPROP_CAPTION:
    case STDPROP_TEXT:
        // The standard class's (or the default) procedure keeps the text: the control's own
        // procedure has already had its say in the set-property message.
        CallWindowProc(hctl->model->baseProc, hwnd, WM_SETTEXT, 0, data);
        break;
    default:
        if (isFont(number)) applyFont(hctl);
        break;
    }
}

// Frees what the control owns and clears each handle, so a second call finds nothing left to free.
void releaseStandardResources(HCTL hctl) {
    HPIC icon(WORD(hctl->numbers[STDPROP_DRAGICON] & 0xFFFF));
    if (icon) VBFreePic(icon);
    hctl->numbers[STDPROP_DRAGICON] = 0;
    if (hctl->font) DeleteObject(hctl->font);
    hctl->font = HFONT();
    if (hctl->colorBrush) DeleteObject(hctl->colorBrush);
    hctl->colorBrush = HBRUSH();
}

} // namespace host::detail
