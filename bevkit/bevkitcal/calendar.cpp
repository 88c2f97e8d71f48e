// The month calendar drawn into a caller's DC: defaults, size, drawing, day cells and hit tests.
#include "bevkit/bevkitcal/calendar.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "bevkit/bevkit_internal.h"
#include "platform/module.h"

using namespace bevkit;

namespace {

// Gives a month its default look, measures and draws it, and converts between days and pixels.
// GLCalFillMonth takes its fonts from the shared objects, so the library must be enabled first.
// GLDrawCal works downwards through title, rule, day names and second rule, then records where the
// grid begins in StartGrid. The day rectangle, the hit test and the drawing of a single day all
// rely on that point, so they give useful results only after the month has been drawn. StartDay
// and EndDay decide which cells hold days.
constexpr const char* kMonthNames[12] = {"January",   "February", "March",    "April",
                                         "May",       "June",     "July",     "August",
                                         "September", "October",  "November", "December"};
constexpr const char* kDayNames[7] = {"S", "M", "T", "W", "T", "F", "S"};

int cellWidth(const tagCalMonth& cm) {
    return cm.DayBlock.right - cm.DayBlock.left;
}
int cellHeight(const tagCalMonth& cm) {
    return cm.DayBlock.bottom - cm.DayBlock.top;
}

bool isLeapYear(int year) {
    // 2024 and 2000 are leap years, 1900 is not.
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int daysInMonth(int month, int year) {
    switch (month) {
    case 4:
    case 6:
    case 9:
    case 11: return 30;
    case 2: return isLeapYear(year) ? 29 : 28;
    default: return 31;
    }
}

void copyText(char (&dest)[256], const char* text) {
    // strncpy leaves no terminator when the text fills the space, so the last byte is set by hand;
    // at most 255 characters are kept.
    std::strncpy(dest, text, sizeof dest - 1);
    dest[sizeof dest - 1] = '\0';
}

// Selects a font and puts the previous one back when it goes.
class FontSelection {
public:
    FontSelection(HDC hdc, HFONT font) : m_hdc(hdc), m_previous(SelectObject(hdc, font)) {}
    ~FontSelection() { SelectObject(m_hdc, m_previous); }
    // The font being replaced is not recorded, so the destructor still restores the one the caller
    // had.
    void select(HFONT font) { SelectObject(m_hdc, font); }

private:
    HDC m_hdc;
    HFONT m_previous;
};

// Measures in the font currently selected, so callers select hfDaysNames first.
int tallestDayName(HDC hdc, const tagCalMonth& cm) {
    int tallest = 0;
    for (int i = 0; i < 7; ++i)
        tallest = std::max<int>(tallest, GLText3DHeight(hdc, cm.szDayNames[i], cm.DayNamesTextFlags[i]));
    return tallest;
}

// Horizontal place of a title W wide in a drawing EW wide: 1 left (at LM), 3 centred, else right.
int titleX(SHORT placement, int left, int leftMargin, int drawingWidth, int width) {
    if (placement == 1) return leftMargin;
    if (placement == 3) return left + (drawingWidth - width) / 2;
    // The right-hand title keeps the same gap as the left one. With left 10, leftMargin 15, a
    // drawing 176 wide and a title 40 wide, x is 141 and the title ends 5 pixels before the edge;
    // centred it would be 78.
    return left + drawingWidth - width - (leftMargin - left);
}

void fillRule(HDC hdc, int left, int top, int right, int bottom, HBRUSH brush) {
    fillArea(hdc, left, top, right, bottom, brush);
}

} // namespace

extern "C" SHORT GLCalFillMonth(LPCALMONTH LPCM, SHORT Month, SHORT Year) {
    tagCalMonth& cm = *LPCM;
    const SharedObjects& o = shared();
    cm.BevelWidth = 1;
    cm.BorderWidth = 0;
    cm.Outline = 1;
    cm.BevelInner = 0;
    cm.BevelOuter = kBevelRaised;
    cm.Clickable = kCalendarPressesWhole | kCalendarPressesDays | kCalendarDayHitKeepsWhole;
    cm.DBevelWidth = cm.DBorderWidth = cm.DOutline = cm.DBevelInner = cm.DBevelOuter = 0;
    cm.dBevelWidth = 1;
    cm.dBorderWidth = 0;
    cm.dOutline = 1;
    cm.dBevelInner = 0;
    cm.dBevelOuter = kBevelInset;
    cm.dDBevelWidth = 1;
    cm.dDBorderWidth = 0;
    cm.dDOutline = 0;
    cm.dDBevelInner = 0;
    cm.dDBevelOuter = kBevelInset;
    cm.DayZizedIn = 1;
    cm.DownOffSet = 1;
    cm.UpOffSet = 0;
    cm.DispStatus = 1;
    cm.CurDay = -1;
    // The margins are sums of the widths set above: 0 for a raised day, 1 for a pressed one, and 2
    // for the whole calendar. They are stored, so code that changes a width later must update them
    // too.
    cm.DayMargin = SHORT(cm.DBevelWidth + cm.DOutline + cm.DBorderWidth);
    cm.dDayMargin = SHORT(cm.dDBevelWidth + cm.dDOutline + cm.dDBorderWidth);
    cm.hwndParent = HWND();
    cm.SonCal = nullptr;
    cm.Margin = SHORT(cm.Outline + cm.BorderWidth + cm.BevelWidth);
    cm.dMargin = cm.Margin;
    cm.DayBlock = {0, 0, 22, 17};
    for (int i = 0; i < 7; ++i) {
        copyText(cm.szDayNames[i], kDayNames[i]);
        cm.DayNamesTextFlags[i] = 0;
        cm.crDayNames[i] = RGB(255, 255, 255);
    }
    cm.MonthNameTextFlags = 0;
    cm.Month2dNameTextFlags = 0;
    cm.crMonthName = RGB(50, 50, 255);
    cm.crMonth2dName = RGB(100, 100, 100);
    cm.crTopLine = RGB(0, 0, 0);
    cm.crBottomLine = RGB(0, 0, 0);
    cm.TopLineThikness = 1;
    cm.BottomLineThikness = 1;
    // These handles are borrowed from the library, which frees them at the last GLDisable; the
    // calendar must not delete them.
    cm.hfMonthName = o.MonthFont;
    cm.hfMonth2dName = o.SecondFont;
    cm.hfDaysNames = o.DayFont;
    cm.hfEnumDays = o.DayFont;
    cm.plMonthName = 1;
    cm.plMonth2dName = 2;
    cm.plvMonth2dName = 2;

    std::snprintf(cm.szMonth2dName, sizeof cm.szMonth2dName, "%d", int(Year));
    // For a month outside 1 to 12 the name and EndDay are left as the caller had them.
    bool knownMonth = Month >= 1 && Month <= 12;
    if (knownMonth) copyText(cm.szMonthName, kMonthNames[Month - 1]);
    // All 31 entries are filled whatever the month; EndDay limits how many GLDrawCal draws.
    for (int i = 0; i < 31; ++i) {
        tagCalDay& day = cm.Days[i];
        std::snprintf(day.Text, sizeof day.Text, "%d", i + 1);
        day.plText = kDayUp | kDayFramed | 0x04;
        day.TextFlags = 0;
        day.rgb = 0;
        day.hBitmap = HBITMAP();
        day.hdBitmap = HBITMAP();
    }
    cm.StartDay = 3;
    if (knownMonth) cm.EndDay = SHORT(daysInMonth(Month, Year));
    return 0;
}

extern "C" SHORT GLCalWidth(HDC, LPCALMONTH LPCM) {
    // Seven day columns plus one cell shared between the sides. With 22-pixel cells that is 176;
    // the grid starts 10 pixels in (twice 22 / 4) and takes 154.
    return SHORT(8 * cellWidth(*LPCM));
}

extern "C" SHORT GLCalHeight(HDC hdc, LPCALMONTH LPCM) {
    const tagCalMonth& cm = *LPCM;
    int h = cellHeight(cm);
    FontSelection fonts(hdc, cm.hfMonthName);
    int letterHeight = GLText3DHeight(hdc, "A", cm.MonthNameTextFlags);
    fonts.select(cm.hfDaysNames);
    int dayNames = tallestDayName(hdc, cm);
    // Five rows of cells, the title with its spacing, both rules and the day names with theirs.
    // With cells 17 high, letters 12 and names 10, that is 85 + 4 + 18 + 1 + 1 + 10 + 5 = 124.
    return SHORT(5 * h + h / 4 + (3 * letterHeight) / 2 + cm.TopLineThikness + cm.BottomLineThikness +
                 dayNames + dayNames / 2);
}

// Besides drawing, this writes StartGrid into the caller's structure, so hit tests follow the
// latest position drawn.
extern "C" SHORT GLDrawCal(HDC hdc, LPCALMONTH LPCM, SHORT left, SHORT top) {
    tagCalMonth& cm = *LPCM;
    int w = cellWidth(cm);
    int h = cellHeight(cm);
    int drawingWidth = GLCalWidth(hdc, LPCM);
    FontSelection fonts(hdc, cm.hfMonthName);

    int tm = top + GLText3DHeight(hdc, cm.szMonth2dName, cm.MonthNameTextFlags) / 4 + h / 8;
    int lm = left + w / 4;

    int width = GLText3DWidth(hdc, cm.szMonthName, cm.MonthNameTextFlags);
    GLDrawText3D(hdc, SHORT(titleX(cm.plMonthName, left, lm, drawingWidth, width)), SHORT(tm), cm.szMonthName,
                 cm.crMonthName, cm.MonthNameTextFlags);

    int letterHeight = GLText3DHeight(hdc, "A", cm.MonthNameTextFlags);
    fonts.select(cm.hfMonth2dName);
    int secondHeight = GLText3DHeight(hdc, cm.szMonth2dName, cm.Month2dNameTextFlags);
    int secondWidth = GLText3DWidth(hdc, cm.szMonth2dName, cm.Month2dNameTextFlags);
    // 1 aligns the tops, 2 the bottoms, anything else the middles. With tm 6, letters 20 high and
    // a second title 12 high, y is 6, 14 or 10.
    int secondY = cm.plvMonth2dName == 1   ? tm
                  : cm.plvMonth2dName == 2 ? tm + letterHeight - secondHeight
                                           : tm + (letterHeight - secondHeight) / 2;
    GLDrawText3D(hdc, SHORT(titleX(cm.plMonth2dName, left, lm, drawingWidth, secondWidth)), SHORT(secondY),
                 cm.szMonth2dName, cm.crMonth2dName, cm.Month2dNameTextFlags);

    fonts.select(cm.hfMonthName);
    tm += letterHeight + h / 8;

    HBRUSH topRule = CreateSolidBrush(cm.crTopLine);
    HBRUSH bottomRule = CreateSolidBrush(cm.crBottomLine);
    fillRule(hdc, lm, tm, left + drawingWidth - w / 4, tm + cm.TopLineThikness, topRule);

    fonts.select(cm.hfDaysNames);
    int dayNames = tallestDayName(hdc, cm);
    tm += cm.TopLineThikness + dayNames / 8;

    lm += w / 4; // the grid's left edge
    for (int i = 0; i < 7; ++i) {
        // Centres the name in its column: 8 pixels of text in a 22-pixel cell start 7 pixels in.
        int x = lm + i * w + (w - GLText3DWidth(hdc, cm.szDayNames[i], cm.DayNamesTextFlags[i])) / 2;
        GLDrawText3D(hdc, SHORT(x), SHORT(tm), cm.szDayNames[i], cm.crDayNames[i], cm.DayNamesTextFlags[i]);
    }

    // One name height plus an eighth, matching the eighth left above the names.
    tm += (9 * dayNames) / 8;
    fillRule(hdc, left + w / 4, tm, left + drawingWidth - w / 4, tm + cm.BottomLineThikness, bottomRule);
    tm += cm.BottomLineThikness;
    DeleteObject(topRule);
    DeleteObject(bottomRule);

    fonts.select(cm.hfEnumDays);
    // Must be set before the loop, since GLDrawCalDay gets each cell's position from it.
    cm.StartGrid = {SHORT(lm), SHORT(tm)};
    for (int day = 1; day <= cm.EndDay; ++day)
        GLDrawCalDay(hdc, LPCM, SHORT(day));
    return 0;
}

extern "C" SHORT GLCalDayFillRect(LPCALMONTH LPCM, SHORT Day, RECT* lprc) {
    const tagCalMonth& cm = *LPCM;
    // Zero-based cell number, counted along the rows. With StartDay 3, day 1 is cell 2 (column 2,
    // row 0) and day 15 is cell 16 (column 2, row 2). Day is not checked here.
    int n = cm.StartDay + Day - 2;
    int column = n % 7;
    int row = n / 7;
    int w = cellWidth(cm);
    int h = cellHeight(cm);
    int x = cm.StartGrid.x + column * w;
    int y = cm.StartGrid.y + row * h;
    *lprc = {SHORT(x), SHORT(y), SHORT(x + w), SHORT(y + h)};
    return 0;
}

extern "C" SHORT GLCalDayFromPt(LPCALMONTH LPCM, SHORT x, SHORT y) {
    const tagCalMonth& cm = *LPCM;
    int w = cellWidth(cm);
    int h = cellHeight(cm);
    // A cell without size would lead to a division by zero below.
    if (w <= 0 || h <= 0) return -1;
    // Truncation toward zero: a point less than a cell left of or above the grid counts as
    // column or row 0, and columns right of the seventh run on into the next row.
    int day = ((y - cm.StartGrid.y) / h) * 7 + (x - cm.StartGrid.x) / w - cm.StartDay + 2;
    // The inverse of GLCalDayFillRect: with StartDay 3 and 22x17 cells, a point (50, 20) into the
    // grid is row 1, column 2, so 7 + 2 - 3 + 2 = 8. Cells before day 1 or after EndDay give -1.
    return day >= 1 && day <= cm.EndDay ? SHORT(day) : SHORT(-1);
}

extern "C" SHORT GLDrawCalDay(HDC hdc, LPCALMONTH LPCM, SHORT Day) {
    tagCalMonth& cm = *LPCM;
    // Protects the index into Days. EndDay is not consulted, so a caller can draw a day beyond the
    // month's end.
    if (Day < 1 || Day > 31) return 0;
    const tagCalDay& day = cm.Days[Day - 1];
    int p = day.plText;
    // Selected here as well as in GLDrawCal, so that a single day can be redrawn on its own.
    FontSelection font(hdc, cm.hfEnumDays);

    RECT cell;
    GLCalDayFillRect(LPCM, Day, &cell);
    // The content area shrinks by the margin of the day's state; with neither state bit set it
    // stays the full cell.
    RECT content = cell;
    if (p & kDayUp)
        InflateRect(&content, -cm.DayMargin, -cm.DayMargin);
    else if (p & kDayPressed)
        InflateRect(&content, -cm.dDayMargin, -cm.dDayMargin);

    bool framed = p & kDayFramed;
    if (framed) {
        _Zized3D f{};
        f.frc = cell;
        InflateRect(&f.frc, -cm.DayZizedIn, -cm.DayZizedIn);
        bool up = p & kDayUp;
        // The D fields describe a raised day, the dD fields any other framed one.
        f.Outline = up ? cm.DOutline : cm.dDOutline;
        f.BorderWidth = up ? cm.DBorderWidth : cm.dDBorderWidth;
        f.BevelWidth = up ? cm.DBevelWidth : cm.dDBevelWidth;
        f.BevelInner = up ? cm.DBevelInner : cm.dDBevelInner;
        f.BevelOuter = up ? cm.DBevelOuter : cm.dDBevelOuter;
        f.InnerBevelWidth = 0;
        // Comes before the picture and text, because the frame also fills its interior unless
        // kBevelInnerNoFill is set.
        GLDrawZized3D(hdc, f);
    }

    HBITMAP picture = day.hBitmap;
    // Unframed and raised days show hBitmap, framed pressed ones hdBitmap, and framed days in
    // neither state no picture.
    if (framed && !(p & kDayUp)) picture = (p & kDayPressed) ? day.hdBitmap : HBITMAP();
    if (picture) GLDrawBitmap(hdc, content.left, content.top, picture, SRCCOPY);

    int width = GLText3DWidth(hdc, day.Text, day.TextFlags);
    int height = GLText3DHeight(hdc, day.Text, day.TextFlags);
    // Left wins over right if both bits are set, as top does over bottom below; with neither, the
    // text is centred.
    int x = (p & kDayTextLeft)    ? content.left
            : (p & kDayTextRight) ? content.right - width
                                  : (content.right - content.left - width) / 2 + content.left;
    int y = (p & kDayTextTop)      ? content.top
            : (p & kDayTextBottom) ? content.bottom - height
                                   : (content.bottom - content.top - height) / 2 + content.top;
    GLDrawText3D(hdc, SHORT(x), SHORT(y), day.Text, day.rgb, day.TextFlags);
    return 0;
}

// Gives each exported function its upper-case name too; a function added to the calendar's exports
// needs its own line here.
TOLVERA_EXPORT_ALIAS(GLCalFillMonth, GLCALFILLMONTH);
TOLVERA_EXPORT_ALIAS(GLCalWidth, GLCALWIDTH);
TOLVERA_EXPORT_ALIAS(GLCalHeight, GLCALHEIGHT);
TOLVERA_EXPORT_ALIAS(GLDrawCal, GLDRAWCAL);
TOLVERA_EXPORT_ALIAS(GLCalDayFillRect, GLCALDAYFILLRECT);
TOLVERA_EXPORT_ALIAS(GLCalDayFromPt, GLCALDAYFROMPT);
TOLVERA_EXPORT_ALIAS(GLDrawCalDay, GLDRAWCALDAY);
