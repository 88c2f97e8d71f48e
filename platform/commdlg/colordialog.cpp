// ChooseColor: the colour dialog of the Windows 3.1 kind. The left half holds the 48 basic
// colours, the 16 custom colours and "Define Custom Colors..."; the right half, shown when the
// dialog opens full or the user asks for it, holds the picker: a hue-by-saturation spectrum, a
// luminosity bar, the colour box, the hue, saturation and luminosity boxes, the red, green and
// blue boxes and "Add to Custom Colors".
//
// Hue runs 0 to 239, saturation and luminosity 0 to 240, as the classic dialog numbers them.
#include <algorithm>
#include <array>
#include <cstring>

#include "platform/commdlg/commdlg_internal.h"

namespace commdlg {

namespace {

// These ids tie the pieces together: colorTemplate gives them to the controls, and colorDialogProc
// switches on them for drawing, mouse, key and command messages. An id changed here changes in
// both places.
enum : int {
    kBasicGrid = 720,
    kCustomGrid = 721,
    kSpectrum = 710,
    kLuminosity = 702,
    kColorBox = 709,
    kHueEdit = 703,
    kSatEdit = 704,
    kLumEdit = 705,
    kRedEdit = 706,
    kGreenEdit = 707,
    kBlueEdit = 708,
    kAddButton = 712,
    kDefineButton = 719,
    kHelpButton = 1038,
};

// The left half's controls end at x 144 and the right half's begin at 152, so a client width of
// 148 cuts between them. Moving controls in colorTemplate across that gap means changing this
// figure too.
constexpr int kHalfWidth = 148; // dialog units
constexpr int kFullWidth = 298;
constexpr int kBasicColumns = 8;
constexpr int kBasicRows = 6;
constexpr int kCustomRows = 2;
// Hue is a circle of 240 steps, 0 to 239, so wrapping adds or subtracts kHueMax + 1. Saturation
// and luminosity are plain scales whose top value, 240, is itself allowed.
constexpr int kHueMax = 239;
constexpr int kSatLumMax = 240;

// Cells run row by row, eight to a row, so index 40 (black) is the first cell of the sixth row.
// RGB(64, 0, 64) stands at both 38 and 46; the search at WM_INITDIALOG stops at the first match
// and frames 38.
constexpr std::array<COLORREF, 48> kBasicColors = {
    RGB(255, 128, 128), RGB(255, 255, 128), RGB(128, 255, 128), RGB(0, 255, 128),
    RGB(128, 255, 255), RGB(0, 128, 255),   RGB(255, 128, 192), RGB(255, 128, 255),
    RGB(255, 0, 0),     RGB(255, 255, 0),   RGB(128, 255, 0),   RGB(0, 255, 64),
    RGB(0, 255, 255),   RGB(0, 128, 192),   RGB(128, 128, 192), RGB(255, 0, 255),
    RGB(128, 64, 64),   RGB(255, 128, 64),  RGB(0, 255, 0),     RGB(0, 128, 128),
    RGB(0, 64, 128),    RGB(128, 128, 255), RGB(128, 0, 64),    RGB(255, 0, 128),
    RGB(128, 0, 0),     RGB(255, 128, 0),   RGB(0, 128, 0),     RGB(0, 128, 64),
    RGB(0, 0, 255),     RGB(0, 0, 160),     RGB(128, 0, 128),   RGB(128, 0, 255),
    RGB(64, 0, 0),      RGB(128, 64, 0),    RGB(0, 64, 0),      RGB(0, 64, 64),
    RGB(0, 0, 128),     RGB(0, 0, 64),      RGB(64, 0, 64),     RGB(64, 0, 128),
    RGB(0, 0, 0),       RGB(128, 128, 0),   RGB(128, 128, 64),  RGB(128, 128, 128),
    RGB(64, 128, 128),  RGB(192, 192, 192), RGB(64, 0, 64),     RGB(255, 255, 255),
};

// The defaults matter: rgbToHls returns them for a gray, with only the luminosity filled in, so a
// gray reads as hue 160 and saturation 0.
struct Hls {
    int hue = 160;
    int saturation = 0;
    int luminosity = 0;
};

// Gives one colour channel at a position on the hue circle, between the low value n1 and the high
// value n2. The channel climbs over hues 0 to 39, stays at n2 up to 119, falls over 120 to 159 and
// rests at n1 for the remainder. Adding 20 before dividing by 40 rounds to nearest. One wrap is
// enough because callers pass a hue of 0 to 239 shifted by at most 80.
int hueToValue(int n1, int n2, int hue) {
    if (hue < 0) hue += kHueMax + 1;
    if (hue > kHueMax) hue -= kHueMax + 1;
    if (hue < 40) return n1 + ((n2 - n1) * hue + 20) / 40;
    if (hue < 120) return n2;
    if (hue < 160) return n1 + ((n2 - n1) * (160 - hue) + 20) / 40;
    return n1;
}

// Scales 0..240 to 0..255 with rounding, 120 being half the divisor: 120 gives (30600 + 120) / 240
// = 128. The clamp catches results that rounding pushes outside a byte.
BYTE toByte(int value) { return BYTE(std::clamp((value * 255 + 120) / kSatLumMax, 0, 255)); }

// m2 is the strongest channel and m1 the weakest, placed evenly about the luminosity; red, green
// and blue read the same curve a third of the circle (80) apart. Hue 0, saturation 240, luminosity
// 120 gives m2 = 240 and m1 = 0; red reads at 80 and gets 240, green at 0 and blue at 160 get 0,
// so the result is RGB(255, 0, 0).
COLORREF hlsToRgb(const Hls& c) {
    if (c.saturation == 0) {
        BYTE v = toByte(c.luminosity);
        return RGB(v, v, v);
    }
    const int l = c.luminosity, s = c.saturation;
    int m2 = l <= kSatLumMax / 2 ? (l * (kSatLumMax + s) + kSatLumMax / 2) / kSatLumMax
                                 : l + s - (l * s + kSatLumMax / 2) / kSatLumMax;
    int m1 = 2 * l - m2;
    return RGB(toByte(hueToValue(m1, m2, c.hue + 80)), toByte(hueToValue(m1, m2, c.hue)),
               toByte(hueToValue(m1, m2, c.hue - 80)));
}

// The way back from hlsToRgb, in integers with rounding, so a round trip can shift a value
// slightly. That is why the dialog keeps both forms of the colour and derives only the one that
// was not chosen.
Hls rgbToHls(COLORREF color) {
    const int r = GetRValue(color), g = GetGValue(color), b = GetBValue(color);
    const int high = std::max({r, g, b}), low = std::min({r, g, b});
    Hls c;
    c.luminosity = ((high + low) * kSatLumMax + 255) / (2 * 255);
    if (high == low) return c; // gray: no saturation, the hue of the classic dialog's grays
    const int sum = high + low, span = high - low;
    // Saturation is the channel span relative to the largest span possible at this luminosity.
    // Neither divisor can be zero: sum is 0 or 510 only when all channels are equal, and that case
    // has already returned.
    c.saturation = c.luminosity <= kSatLumMax / 2 ? (span * kSatLumMax + sum / 2) / sum
                                                 : (span * kSatLumMax + (2 * 255 - sum) / 2) / (2 * 255 - sum);
    const int sixth = (kHueMax + 1) / 6;
    // Each figure is a channel's distance from the strongest one, scaled to 0..40. The strongest
    // channel picks the base hue (red 0, green 80, blue 160) and the other two shift it by up to
    // 40 either way. RGB(255, 0, 128) has gd = 40 and bd = 20, so h = -20, which wraps to 220.
    int rd = ((high - r) * sixth + span / 2) / span;
    int gd = ((high - g) * sixth + span / 2) / span;
    int bd = ((high - b) * sixth + span / 2) / span;
    int h = r == high ? bd - gd : g == high ? (kHueMax + 1) / 3 + rd - bd : 2 * (kHueMax + 1) / 3 + gd - rd;
    if (h < 0) h += kHueMax + 1;
    if (h > kHueMax) h -= kHueMax + 1;
    c.hue = h;
    return c;
}

// The state of one open dialog. It lives on runColorDialog's stack and is reached from the window
// through DWL_USER. current and hls describe the same colour and must change together; current is
// what OK returns.
struct ColorDialog {
    CHOOSECOLOR* cc = nullptr;
    COLORREF current = 0;
    Hls hls;
    // A working copy of the caller's 16 colours. It is written back on OK only, so Cancel also
    // drops colours added with the Add button.
    std::array<COLORREF, 16> custom{};
    int basicSelected = -1;  // the cell with the selection frame, -1: none
    int customSelected = -1;
    int customTarget = 0;    // where "Add to Custom Colors" puts the colour
    bool full = false;
    bool updating = false;   // the boxes are being set by the dialog itself
    // Built on the first draw by makeSpectrum, which replaces it when the size changes;
    // runColorDialog deletes the last one after the dialog has closed.
    HBITMAP spectrum;
    int spectrumWidth = 0, spectrumHeight = 0;
};

// Null until WM_INITDIALOG has stored the pointer, which is why colorDialogProc tests it before
// looking for a hook.
ColorDialog* dialogOf(HWND dialog) { return reinterpret_cast<ColorDialog*>(GetWindowLongPtr(dialog, DWL_USER)); }

// ---- drawing ----------------------------------------------------------------------------------

void fillColor(HDC dc, const RECT& r, COLORREF color) {
    HBRUSH brush = CreateSolidBrush(color);
    FillRect(dc, &r, brush);
    DeleteObject(HGDIOBJ(brush));
}

// The division drops the remainder, so a few pixels at the right and bottom may belong to no cell:
// a client 283 wide gives cells of 35 and leaves 3 over. onGridMouse counts clicks there towards
// the last column or row.
RECT cellRect(const RECT& client, int rows, int index) {
    const int w = client.right / kBasicColumns, h = client.bottom / rows;
    const int col = index % kBasicColumns, row = index / kBasicColumns;
    return RECT{SHORT(col * w), SHORT(row * h), SHORT(col * w + w), SHORT(row * h + h)};
}

void drawGrid(const DRAWITEMSTRUCT& dis, const COLORREF* colors, int rows, int selected) {
    HDC dc = dis.hDC;
    // The controls are invalidated without erasing, so the whole background is painted here;
    // otherwise the frame of the previously selected cell would stay on screen.
    FillRect(dc, &dis.rcItem, dialogBackground(GetParent(dis.hwndItem), dc));
    for (int i = 0; i < rows * kBasicColumns; ++i) {
        RECT cell = cellRect(dis.rcItem, rows, i);
        RECT swatch{SHORT(cell.left + 4), SHORT(cell.top + 4), SHORT(cell.right - 4), SHORT(cell.bottom - 4)};
        sunkenFrame(dc, swatch);
        fillColor(dc, swatch, colors[i]);
        // The two nested frames lie 1 and 2 pixels inside the cell and the swatch starts at 4, so
        // they do not touch. The focus rectangle goes round the selected cell, so with no
        // selection a focused grid shows none.
        if (i == selected) {
            RECT frame{SHORT(cell.left + 1), SHORT(cell.top + 1), SHORT(cell.right - 1), SHORT(cell.bottom - 1)};
            HBRUSH black = HBRUSH(GetStockObject(BLACK_BRUSH));
            FrameRect(dc, &frame, black);
            RECT inner{SHORT(frame.left + 1), SHORT(frame.top + 1), SHORT(frame.right - 1), SHORT(frame.bottom - 1)};
            FrameRect(dc, &inner, black);
            if (dis.itemState & ODS_FOCUS) DrawFocusRect(dc, &cell);
        }
    }
}

// The luminosity is held at 120, so the picture depends on the size alone and can be kept while
// the colour changes. Hue grows from 0 at the left edge to 239 at the right; saturation falls from
// 240 at the top to 0 at the bottom. The tests for a width or height of 1 avoid dividing by zero.
void makeSpectrum(ColorDialog& d, int width, int height) {
    if (d.spectrum && d.spectrumWidth == width && d.spectrumHeight == height) return;
    if (d.spectrum) DeleteObject(HGDIOBJ(d.spectrum));
    std::vector<DWORD> bits(std::size_t(width) * std::size_t(height));
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            Hls c;
            c.hue = width > 1 ? x * kHueMax / (width - 1) : 0;
            c.saturation = height > 1 ? kSatLumMax - y * kSatLumMax / (height - 1) : kSatLumMax;
            c.luminosity = kSatLumMax / 2;
            COLORREF rgb = hlsToRgb(c);
            // The 32-bit pixels hold red in bits 16 to 23 and blue in the lowest byte, the reverse
            // of a COLORREF, so the channels are repacked rather than copied.
            bits[std::size_t(y) * std::size_t(width) + std::size_t(x)] =
                DWORD(GetRValue(rgb)) << 16 | DWORD(GetGValue(rgb)) << 8 | GetBValue(rgb);
        }
    d.spectrum = CreateBitmap(width, height, 1, 32, bits.data());
    d.spectrumWidth = width;
    d.spectrumHeight = height;
}

void drawSpectrum(ColorDialog& d, const DRAWITEMSTRUCT& dis) {
    HDC dc = dis.hDC;
    const int w = dis.rcItem.right, h = dis.rcItem.bottom;
    makeSpectrum(d, w, h);
    HDC memory = CreateCompatibleDC(dc);
    HBITMAP old = SelectObject(memory, d.spectrum);
    BitBlt(dc, 0, 0, w, h, memory, 0, 0, SRCCOPY);
    // The bitmap has to leave the memory DC before that goes away: it is kept for later draws, and
    // a bitmap still selected into a DC cannot be deleted.
    SelectObject(memory, old);
    DeleteDC(memory);
    // The cross hair at the hue and saturation.
    const int x = d.hls.hue * (w - 1) / kHueMax;
    const int y = (kSatLumMax - d.hls.saturation) * (h - 1) / kSatLumMax;
    HBRUSH black = HBRUSH(GetStockObject(BLACK_BRUSH));
    // Four bars, each 6 pixels long and 3 thick, leave an open square of 7 pixels round the point
    // so that the chosen colour stays visible. Right and bottom edges are exclusive, hence x - 9
    // to x - 3 on one side and x + 4 to x + 10 on the other.
    for (int part = 0; part < 4; ++part) {
        RECT r;
        switch (part) {
        case 0: r = RECT{SHORT(x - 9), SHORT(y - 1), SHORT(x - 3), SHORT(y + 2)}; break;
        case 1: r = RECT{SHORT(x + 4), SHORT(y - 1), SHORT(x + 10), SHORT(y + 2)}; break;
        case 2: r = RECT{SHORT(x - 1), SHORT(y - 9), SHORT(x + 2), SHORT(y - 3)}; break;
        default: r = RECT{SHORT(x - 1), SHORT(y + 4), SHORT(x + 2), SHORT(y + 10)}; break;
        }
        FillRect(dc, &r, black);
    }
    if (dis.itemState & ODS_FOCUS) DrawFocusRect(dc, &dis.rcItem);
}

// In pixels, unlike the template's dialog units; the rest of the control's width is left for the
// arrow.
constexpr int kLuminosityBarWidth = 10;

void drawLuminosity(ColorDialog& d, const DRAWITEMSTRUCT& dis) {
    HDC dc = dis.hDC;
    FillRect(dc, &dis.rcItem, dialogBackground(GetParent(dis.hwndItem), dc));
    const int h = dis.rcItem.bottom;
    RECT bar{0, 0, SHORT(kLuminosityBarWidth), SHORT(h)};
    // The bar shows the current hue and saturation at each luminosity, from 240 at the top to 0 at
    // the bottom, so it must be redrawn whenever either changes. Bands are two pixels high, and
    // the last is cut short when the height is odd.
    for (int y = 0; y < h; y += 2) {
        Hls c = d.hls;
        c.luminosity = h > 1 ? kSatLumMax - y * kSatLumMax / (h - 1) : 0;
        RECT band{bar.left, SHORT(y), bar.right, SHORT(std::min(h, y + 2))};
        fillColor(dc, band, hlsToRgb(c));
    }
    // The arrow at the luminosity, pointing at the bar.
    const int y = (kSatLumMax - d.hls.luminosity) * (h - 1) / kSatLumMax;
    POINT arrow[3] = {{SHORT(kLuminosityBarWidth + 1), SHORT(y)},
                      {SHORT(kLuminosityBarWidth + 8), SHORT(y - 5)},
                      {SHORT(kLuminosityBarWidth + 8), SHORT(y + 5)}};
    HBRUSH oldBrush = SelectObject(dc, HBRUSH(GetStockObject(BLACK_BRUSH)));
    Polygon(dc, arrow, 3);
    SelectObject(dc, oldBrush);
    if (dis.itemState & ODS_FOCUS) DrawFocusRect(dc, &dis.rcItem);
}

// ---- state ------------------------------------------------------------------------------------

void refresh(HWND dialog, ColorDialog& d, bool boxesToo) {
    for (int id : {kBasicGrid, kCustomGrid, kSpectrum, kLuminosity, kColorBox})
        InvalidateRect(GetDlgItem(dialog, id), nullptr, FALSE);
    if (!boxesToo) return;
    // Setting a box's text raises EN_CHANGE, which leads back into onBoxChanged. Unguarded, that
    // would clear the selected cell and recompute the colour from rounded numbers; a gray given
    // hue 80 would jump back to 160 once the red box was set.
    d.updating = true;
    SetDlgItemInt(dialog, kHueEdit, UINT(d.hls.hue), FALSE);
    SetDlgItemInt(dialog, kSatEdit, UINT(d.hls.saturation), FALSE);
    SetDlgItemInt(dialog, kLumEdit, UINT(d.hls.luminosity), FALSE);
    SetDlgItemInt(dialog, kRedEdit, GetRValue(d.current), FALSE);
    SetDlgItemInt(dialog, kGreenEdit, GetGValue(d.current), FALSE);
    SetDlgItemInt(dialog, kBlueEdit, GetBValue(d.current), FALSE);
    d.updating = false;
}

// Leaves the selection alone, so a caller that picks a cell sets basicSelected or customSelected
// itself. The mask drops the top byte of a COLORREF, which is not part of the red, green and blue
// value.
void chooseRgb(HWND dialog, ColorDialog& d, COLORREF color) {
    d.current = color & 0x00FFFFFF;
    d.hls = rgbToHls(d.current);
    refresh(dialog, d, true);
}

// Keeps the given hue, saturation and luminosity instead of deriving them again from the RGB
// result. With saturation or luminosity at 0 the RGB value carries no hue, and the user's hue
// would be lost.
void chooseHls(HWND dialog, ColorDialog& d, const Hls& c) {
    d.hls = c;
    d.current = hlsToRgb(c);
    d.basicSelected = -1;
    d.customSelected = -1;
    refresh(dialog, d, true);
}

// At most one of the two grids keeps a selection after a pick. Picking a custom cell also makes it
// the target of the Add button, while picking a basic colour leaves the target where it was.
void pickCell(HWND dialog, ColorDialog& d, int grid, int index) {
    if (grid == kBasicGrid) {
        d.basicSelected = index;
        d.customSelected = -1;
        chooseRgb(dialog, d, kBasicColors[std::size_t(index)]);
    } else {
        d.customSelected = index;
        d.basicSelected = -1;
        d.customTarget = index;
        chooseRgb(dialog, d, d.custom[std::size_t(index)]);
    }
}

void onGridMouse(HWND dialog, ColorDialog& d, int grid, int x, int y) {
    RECT client;
    GetClientRect(GetDlgItem(dialog, grid), &client);
    const int rows = grid == kBasicGrid ? kBasicRows : kCustomRows;
    // A position outside the grid is ignored, whereas the spectrum and the luminosity bar bring it
    // to their nearest edge.
    if (x < 0 || y < 0 || x >= client.right || y >= client.bottom) return;
    const int col = std::min(kBasicColumns - 1, x / std::max(1, client.right / kBasicColumns));
    const int row = std::min(rows - 1, y / std::max(1, client.bottom / rows));
    pickCell(dialog, d, grid, row * kBasicColumns + col);
}

void onGridKey(HWND dialog, ColorDialog& d, int grid, int key) {
    const int rows = grid == kBasicGrid ? kBasicRows : kCustomRows;
    const int count = rows * kBasicColumns;
    int at = grid == kBasicGrid ? d.basicSelected : d.customSelected;
    // With nothing selected the first key, whichever it is, only selects cell 0. After that the
    // arrows wrap: count is added before subtracting to keep the remainder from going negative, so
    // Up from cell 3 of the basic grid gives (3 + 48 - 8) % 48 = 43, the bottom of the same
    // column.
    if (at < 0) at = 0;
    else if (key == VK_LEFT) at = (at + count - 1) % count;
    else if (key == VK_RIGHT) at = (at + 1) % count;
    else if (key == VK_UP) at = (at + count - kBasicColumns) % count;
    else if (key == VK_DOWN) at = (at + kBasicColumns) % count;
    else if (key == VK_HOME) at = 0;
    else if (key == VK_END) at = count - 1;
    pickCell(dialog, d, grid, at);
}

// The inverse of the cross hair's placement in drawSpectrum; the two must use the same scale or
// the cross would not land where the user clicked. Clamping lets a drag past the edge stay at the
// extreme value.
void onSpectrumMouse(HWND dialog, ColorDialog& d, int x, int y) {
    RECT client;
    GetClientRect(GetDlgItem(dialog, kSpectrum), &client);
    Hls c = d.hls;
    c.hue = std::clamp(x, 0, client.right - 1) * kHueMax / std::max(1, client.right - 1);
    c.saturation = kSatLumMax - std::clamp(y, 0, client.bottom - 1) * kSatLumMax / std::max(1, client.bottom - 1);
    // A colour of no luminosity (or all) shows no hue: bring it to the middle, as the picker does.
    if (c.luminosity == 0 || c.luminosity == kSatLumMax) c.luminosity = kSatLumMax / 2;
    chooseHls(dialog, d, c);
}

// Only the height counts, so a click beside the bar, where the arrow is, works as well. The top
// row gives 240 and the bottom row 0.
void onLuminosityMouse(HWND dialog, ColorDialog& d, int y) {
    RECT client;
    GetClientRect(GetDlgItem(dialog, kLuminosity), &client);
    Hls c = d.hls;
    c.luminosity = kSatLumMax - std::clamp(y, 0, client.bottom - 1) * kSatLumMax / std::max(1, client.bottom - 1);
    chooseHls(dialog, d, c);
}

// Moves one step per key and stops at the ends; unlike the grids, and although hue is a circle,
// nothing wraps here. Home and End act on the luminosity bar only, Home being the bright end at
// the top.
void onPickerKey(HWND dialog, ColorDialog& d, int id, int key) {
    Hls c = d.hls;
    if (id == kSpectrum) {
        if (key == VK_LEFT) c.hue = std::max(0, c.hue - 1);
        if (key == VK_RIGHT) c.hue = std::min(kHueMax, c.hue + 1);
        if (key == VK_UP) c.saturation = std::min(kSatLumMax, c.saturation + 1);
        if (key == VK_DOWN) c.saturation = std::max(0, c.saturation - 1);
    } else {
        if (key == VK_UP) c.luminosity = std::min(kSatLumMax, c.luminosity + 1);
        if (key == VK_DOWN) c.luminosity = std::max(0, c.luminosity - 1);
        if (key == VK_HOME) c.luminosity = kSatLumMax;
        if (key == VK_END) c.luminosity = 0;
    }
    chooseHls(dialog, d, c);
}

// A number typed into one of the six boxes; out-of-range numbers are brought into range.
void onBoxChanged(HWND dialog, ColorDialog& d, int id) {
    if (d.updating) return;
    BOOL ok = FALSE;
    int value = int(GetDlgItemInt(dialog, id, &ok, FALSE));
    // An empty box or one that holds no number leaves the colour as it was, so the user can clear
    // a box and type afresh.
    if (!ok) return;
    if (id == kHueEdit || id == kSatEdit || id == kLumEdit) {
        // The typed values are kept as they are and only the RGB boxes are rewritten. The box
        // being typed in keeps its text: 300 in the hue box stays visible while the colour uses
        // 239.
        Hls c = d.hls;
        if (id == kHueEdit) c.hue = std::min(value, kHueMax);
        if (id == kSatEdit) c.saturation = std::min(value, kSatLumMax);
        if (id == kLumEdit) c.luminosity = std::min(value, kSatLumMax);
        d.hls = c;
        d.current = hlsToRgb(c);
        d.updating = true;
        SetDlgItemInt(dialog, kRedEdit, GetRValue(d.current), FALSE);
        SetDlgItemInt(dialog, kGreenEdit, GetGValue(d.current), FALSE);
        SetDlgItemInt(dialog, kBlueEdit, GetBValue(d.current), FALSE);
        d.updating = false;
    } else {
        BYTE v = BYTE(std::min(value, 255));
        BYTE r = GetRValue(d.current), g = GetGValue(d.current), b = GetBValue(d.current);
        if (id == kRedEdit) r = v;
        if (id == kGreenEdit) g = v;
        if (id == kBlueEdit) b = v;
        d.current = RGB(r, g, b);
        // Here RGB is the exact form and the hue, saturation and luminosity follow from it. The
        // two channels not being edited come from current, not from their boxes.
        d.hls = rgbToHls(d.current);
        d.updating = true;
        SetDlgItemInt(dialog, kHueEdit, UINT(d.hls.hue), FALSE);
        SetDlgItemInt(dialog, kSatEdit, UINT(d.hls.saturation), FALSE);
        SetDlgItemInt(dialog, kLumEdit, UINT(d.hls.luminosity), FALSE);
        d.updating = false;
    }
    // A typed colour no longer stands for a cell, so both frames go.
    d.basicSelected = -1;
    d.customSelected = -1;
    refresh(dialog, d, false);
}

// The closing -1 is no control; showHalf skips it with its test for a positive id.
const std::array<int, 11> kPickerControls = {kSpectrum, kLuminosity, kColorBox, kHueEdit, kSatEdit, kLumEdit,
                                             kRedEdit,  kGreenEdit,  kBlueEdit, kAddButton, -1};

// The window is created at full width and narrowed here, which leaves the picker's controls
// outside the client area. They are also disabled, so that Tab and the access keys cannot reach a
// control the user cannot see.
void showHalf(HWND dialog, ColorDialog& d, bool full) {
    d.full = full;
    for (int id : kPickerControls)
        if (id > 0) EnableWindow(GetDlgItem(dialog, id), full);
    RECT units{0, 0, SHORT(full ? kFullWidth : kHalfWidth), 0};
    MapDialogRect(dialog, &units);
    RECT window, client;
    GetWindowRect(dialog, &window);
    GetClientRect(dialog, &client);
    // Window width less client width is the width of the borders; adding the wanted client width
    // in pixels gives the new window width. MapDialogRect does the conversion, since dialog units
    // depend on the dialog's font.
    const int width = (window.right - window.left) - client.right + units.right;
    SetWindowPos(dialog, HWND(), 0, 0, width, window.bottom - window.top, SWP_NOMOVE | SWP_NOZORDER);
    // Opening is one way: the Define button is disabled and nothing enables it again. It may have
    // had the focus, which therefore moves to the hue box.
    if (full) {
        EnableWindow(GetDlgItem(dialog, kDefineButton), FALSE);
        focusControl(dialog, kHueEdit);
    }
}

BOOL colorDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    ColorDialog* d = dialogOf(dialog);
    // The hook sees messages ahead of the dialog, and a nonzero answer ends their handling.
    // WM_INITDIALOG is held back and passed on below, once the controls are filled in.
    if (d && d->cc->lpfnHook && (d->cc->Flags & CC_ENABLEHOOK) && message != WM_INITDIALOG &&
        d->cc->lpfnHook(dialog, message, wParam, lParam))
        return TRUE;
    switch (message) {
    case WM_INITDIALOG: {
        d = reinterpret_cast<ColorDialog*>(lParam);
        // This must come before chooseRgb below: filling the boxes sends WM_COMMAND back to this
        // procedure, which then needs the state to find the updating flag.
        SetWindowLongPtr(dialog, DWL_USER, lParam);
        for (int id : {kHueEdit, kSatEdit, kLumEdit, kRedEdit, kGreenEdit, kBlueEdit})
            SendDlgItemMessage(dialog, id, EM_LIMITTEXT, 3, 0);
        // Frames the cell that holds the starting colour, basic colours first and custom ones only
        // if none matched. A caller without CC_RGBINIT starts at black and so sees basic cell 40
        // framed. A custom match also becomes the Add button's target.
        for (std::size_t i = 0; i < kBasicColors.size(); ++i)
            if (kBasicColors[i] == d->current) {
                d->basicSelected = int(i);
                break;
            }
        if (d->basicSelected < 0)
            for (std::size_t i = 0; i < d->custom.size(); ++i)
                if (d->custom[i] == d->current) {
                    d->customSelected = int(i);
                    d->customTarget = int(i);
                    break;
                }
        chooseRgb(dialog, *d, d->current);
        if (d->cc->Flags & CC_PREVENTFULLOPEN) EnableWindow(GetDlgItem(dialog, kDefineButton), FALSE);
        // CC_PREVENTFULLOPEN wins when both flags are given.
        const bool full = (d->cc->Flags & CC_FULLOPEN) && !(d->cc->Flags & CC_PREVENTFULLOPEN);
        showHalf(dialog, *d, full);
        // The hook receives the caller's CHOOSECOLOR in lParam, not the internal state this
        // procedure was given. Its answer is not used.
        if (d->cc->lpfnHook && (d->cc->Flags & CC_ENABLEHOOK))
            d->cc->lpfnHook(dialog, message, wParam, reinterpret_cast<LPARAM>(d->cc));
        // When the dialog opens full, showHalf has already put the focus in the hue box.
        if (!full) focusControl(dialog, d->customSelected >= 0 ? kCustomGrid : kBasicGrid);
        return FALSE; // the focus is set
    }
    case WM_DRAWITEM: {
        const auto& dis = *reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
        switch (int(wParam)) {
        case kBasicGrid: drawGrid(dis, kBasicColors.data(), kBasicRows, d->basicSelected); break;
        case kCustomGrid: drawGrid(dis, d->custom.data(), kCustomRows, d->customSelected); break;
        case kSpectrum: drawSpectrum(*d, dis); break;
        case kLuminosity: drawLuminosity(*d, dis); break;
        case kColorBox: {
            // "Color|Solid": the colour and the nearest solid colour, which on this display is
            // the colour itself.
            RECT r = dis.rcItem;
            FillRect(dis.hDC, &r, dialogBackground(dialog, dis.hDC));
            RECT box{SHORT(r.left + 2), SHORT(r.top + 2), SHORT(r.right - 2), SHORT(r.bottom - 2)};
            sunkenFrame(dis.hDC, box);
            fillColor(dis.hDC, box, d->current);
            break;
        }
        default: return FALSE;
        }
        return TRUE;
    }
    case kCanvasMouse: {
        // The canvas packs x in the low word and y in the high word. The cast to SHORT restores
        // the sign, so a position left of or above the control arrives as a negative number:
        // 0xFFFB becomes -5.
        const int x = SHORT(LOWORD(DWORD(lParam))), y = SHORT(HIWORD(DWORD(lParam)));
        switch (int(wParam)) {
        case kBasicGrid:
        case kCustomGrid: onGridMouse(dialog, *d, int(wParam), x, y); break;
        case kSpectrum: onSpectrumMouse(dialog, *d, x, y); break;
        case kLuminosity: onLuminosityMouse(dialog, *d, y); break;
        default: break;
        }
        return TRUE;
    }
    case kCanvasKey:
        switch (int(wParam)) {
        case kBasicGrid:
        case kCustomGrid: onGridKey(dialog, *d, int(wParam), int(lParam)); break;
        case kSpectrum:
        case kLuminosity: onPickerKey(dialog, *d, int(wParam), int(lParam)); break;
        default: break;
        }
        return TRUE;
    case WM_COMMAND: {
        const int id = int(LOWORD(DWORD(wParam)));
        // The notification code travels in the high word of lParam, as in 16-bit Windows, and not
        // in the high word of wParam as in Win32.
        const UINT code = HIWORD(DWORD(lParam));
        switch (id) {
        case IDOK:
            // The caller's structure is written here and nowhere else in the dialog, so Cancel
            // leaves it as it was. lpCustColors must have room for 16 colours; runColorDialog has
            // already turned away a null pointer.
            d->cc->rgbResult = d->current;
            std::copy(d->custom.begin(), d->custom.end(), d->cc->lpCustColors);
            EndDialog(dialog, TRUE);
            return TRUE;
        case IDCANCEL: EndDialog(dialog, FALSE); return TRUE;
        case kDefineButton:
            if (!d->full) showHalf(dialog, *d, true);
            return TRUE;
        case kAddButton:
            // Stores into the working copy and moves the target on, wrapping from 15 to 0, so
            // repeated use fills successive cells. The colour itself is unchanged, which is why
            // only the custom grid is redrawn.
            d->custom[std::size_t(d->customTarget)] = d->current;
            d->customSelected = d->customTarget;
            d->customTarget = (d->customTarget + 1) % int(d->custom.size());
            InvalidateRect(GetDlgItem(dialog, kCustomGrid), nullptr, FALSE);
            return TRUE;
        case kHueEdit:
        case kSatEdit:
        case kLumEdit:
        case kRedEdit:
        case kGreenEdit:
        case kBlueEdit:
            if (code == EN_CHANGE) onBoxChanged(dialog, *d, id);
            return TRUE;
        case kHelpButton:
            sendHelp(dialog, d->cc->hwndOwner, d->cc);
            return TRUE;
        default: return FALSE;
        }
    }
    default: return FALSE;
    }
}

// Positions are in dialog units. The order of the add calls is the tab order, and a label's access
// key moves the focus to the next control that can take it, so each label has to come just before
// its box or grid.
platform::DialogTemplate colorTemplate(const CHOOSECOLOR& cc) {
    platform::DialogTemplate t;
    t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_CENTER;
    t.cx = kFullWidth;
    t.cy = 186;
    t.caption = "Color";
    t.fontName = kDialogFont;
    t.pointSize = 8;
    auto label = [](const char* text, int x, int y, int cx) { return item("Static", -1, text, x, y, cx, 9, SS_LEFT); };
    auto box = [](int id, int x, int y) {
        return item("Edit", id, "", x, y, 18, 12, ES_LEFT | WS_BORDER | WS_TABSTOP | WS_GROUP);
    };
    auto button = [](int id, const char* text, int x, int y, int cx, DWORD style) {
        return item("Button", id, text, x, y, cx, 14, style | WS_TABSTOP | WS_GROUP);
    };
    t.add(label("&Basic Colors:", 4, 4, 140))
        .add(item(kCanvasClass, kBasicGrid, "", 4, 14, 140, 86, WS_TABSTOP | WS_GROUP))
        .add(label("&Custom Colors:", 4, 106, 140))
        .add(item(kCanvasClass, kCustomGrid, "", 4, 116, 140, 28, WS_TABSTOP | WS_GROUP))
        .add(button(kDefineButton, "&Define Custom Colors...", 4, 150, 140, BS_PUSHBUTTON))
        .add(button(IDOK, "OK", 4, 168, 44, BS_DEFPUSHBUTTON))
        .add(button(IDCANCEL, "Cancel", 52, 168, 44, BS_PUSHBUTTON));
    if (cc.Flags & CC_SHOWHELP) t.add(button(kHelpButton, "&Help", 100, 168, 44, BS_PUSHBUTTON));
    // The colour box has neither WS_TABSTOP nor WS_GROUP because it only displays the colour.
    t.add(item(kCanvasClass, kSpectrum, "", 152, 4, 118, 116, WS_TABSTOP | WS_GROUP))
        .add(item(kCanvasClass, kLuminosity, "", 278, 4, 16, 116, WS_TABSTOP | WS_GROUP))
        .add(item(kCanvasClass, kColorBox, "", 152, 124, 40, 26, 0))
        .add(label("Color|S&olid", 152, 152, 44))
        .add(label("Hu&e:", 198, 126, 18))
        .add(box(kHueEdit, 218, 124))
        .add(label("&Sat:", 198, 140, 18))
        .add(box(kSatEdit, 218, 138))
        .add(label("&Lum:", 198, 154, 18))
        .add(box(kLumEdit, 218, 152))
        .add(label("&Red:", 244, 126, 26))
        .add(box(kRedEdit, 272, 124))
        .add(label("&Green:", 244, 140, 26))
        .add(box(kGreenEdit, 272, 138))
        .add(label("Bl&ue:", 244, 154, 26))
        .add(box(kBlueEdit, 272, 152))
        .add(button(kAddButton, "&Add to Custom Colors", 152, 168, 142, BS_PUSHBUTTON));
    return t;
}

} // namespace

BOOL runColorDialog(CHOOSECOLOR* cc) {
    // Cleared first, so an error left by an earlier call cannot be taken for this one's. A null cc
    // returns FALSE with the error still 0.
    setLastError(0);
    if (!cc) return FALSE;
    if (!sizeAccepted(cc->lStructSize, kChooseColorClassicSize, sizeof(CHOOSECOLOR))) {
        setLastError(CDERR_STRUCTSIZE);
        return FALSE;
    }
    if (!cc->lpCustColors) {
        setLastError(CDERR_INITIALIZATION);
        return FALSE;
    }
    if ((cc->Flags & CC_ENABLEHOOK) && !cc->lpfnHook) {
        setLastError(CDERR_NOHOOK);
        return FALSE;
    }
    // The window class has to exist before the dialog is created, since the template names it for
    // the grids, the spectrum, the luminosity bar and the colour box.
    registerCanvasClass();
    ColorDialog d;
    d.cc = cc;
    d.current = (cc->Flags & CC_RGBINIT) ? (cc->rgbResult & 0x00FFFFFF) : RGB(0, 0, 0);
    std::copy(cc->lpCustColors, cc->lpCustColors + d.custom.size(), d.custom.begin());
    std::vector<BYTE> bytes = colorTemplate(*cc).bytes();
    // The call returns only when the dialog has ended, so the local state and the template bytes
    // outlive every use the dialog makes of them.
    int result = DialogBoxIndirectParam(HINSTANCE(), bytes.data(), cc->hwndOwner, colorDialogProc,
                                        reinterpret_cast<LPARAM>(&d));
    if (d.spectrum) DeleteObject(HGDIOBJ(d.spectrum));
    // A negative result means the dialog could not be run. Cancel ends it with FALSE, which
    // returns FALSE with the error left at 0, and that is how a caller tells the two apart.
    if (result < 0) {
        setLastError(CDERR_DIALOGFAILURE);
        return FALSE;
    }
    return result == TRUE ? TRUE : FALSE;
}

} // namespace commdlg

BOOL ChooseColor(CHOOSECOLOR* cc) { return commdlg::runColorDialog(cc); }
