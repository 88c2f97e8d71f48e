// The month calendar of BEVKIT.DLL: a record the caller owns and adjusts, drawn into any DC or
// shown as a popup window ("BEVKITPopupCalendar") whose days and face press like 3D buttons.
#pragma once

#include "platform/gdi.h"
#include "platform/types.h"

// plText bits of a day.
namespace bevkit {
constexpr SHORT kDayTextLeft = 0x01;
constexpr SHORT kDayTextRight = 0x02;
constexpr SHORT kDayTextTop = 0x08;
constexpr SHORT kDayTextBottom = 0x20;
constexpr SHORT kDayFramed = 0x40;
constexpr SHORT kDayUp = 0x200;
constexpr SHORT kDayPressed = 0x400;
// Clickable bits.
constexpr SHORT kCalendarPressesWhole = 0x01;
constexpr SHORT kCalendarPressesDays = 0x02;
constexpr SHORT kCalendarDayHitKeepsWhole = 0x04;
} // namespace bevkit

struct tagCalDay {
    char Text[256];
    SHORT plText;
    SHORT TextFlags;
    COLORREF rgb;
    HBITMAP hBitmap;  // up state
    HBITMAP hdBitmap; // pressed state of a framed day
};

struct tagCalMonth {
    POINT StartGrid;                                                // top-left of the day grid as last drawn
    SHORT BevelWidth, BorderWidth, Outline, BevelInner, BevelOuter; // popup frame, up
    SHORT Clickable;
    SHORT DBevelWidth, DBorderWidth, DOutline, DBevelInner, DBevelOuter; // framed day, up
    SHORT dBevelWidth, dBorderWidth, dOutline, dBevelInner, dBevelOuter; // popup frame, down
    SHORT dClickable;
    SHORT dDBevelWidth, dDBorderWidth, dDOutline, dDBevelInner, dDBevelOuter; // framed day, pressed
    SHORT DayZizedIn;
    SHORT DownOffSet;
    SHORT UpOffSet;
    SHORT DispStatus; // 1 up, 2 down
    SHORT CurDay;
    SHORT DayMargin;
    SHORT dDayMargin;
    HWND hwndParent;
    tagCalMonth* SonCal;
    SHORT Margin;
    SHORT dMargin;
    SHORT StartDay; // column 1 to 7 of day 1
    SHORT EndDay;   // days shown
    RECT DayBlock;  // its width and height are the size of a day cell
    char szMonthName[256];
    char szMonth2dName[256];
    char szDayNames[7][256];
    SHORT MonthNameTextFlags, Month2dNameTextFlags;
    SHORT DayNamesTextFlags[7];
    tagCalDay Days[31];
    COLORREF crMonthName, crMonth2dName;
    COLORREF crDayNames[7];
    COLORREF crTopLine, crBottomLine;
    SHORT TopLineThikness, BottomLineThikness;
    HFONT hfMonthName, hfMonth2dName, hfDaysNames, hfEnumDays;
    SHORT plMonthName, plMonth2dName; // 1 left, 3 centred, other right
    SHORT plvMonth2dName;             // 1 top, 2 bottom, other centred
};
using LPCALMONTH = tagCalMonth*;

extern "C" {
SHORT GLCalFillMonth(LPCALMONTH LPCM, SHORT Month, SHORT Year);
SHORT GLCalWidth(HDC hdc, LPCALMONTH LPCM);
SHORT GLCalHeight(HDC hdc, LPCALMONTH LPCM); // provides for five rows of days
// Draws the whole calendar with its top-left at (left, top) and records StartGrid.
SHORT GLDrawCal(HDC hdc, LPCALMONTH LPCM, SHORT left, SHORT top);
SHORT GLDrawCalDay(HDC hdc, LPCALMONTH LPCM, SHORT Day);
SHORT GLCalDayFillRect(LPCALMONTH LPCM, SHORT Day, RECT* lprc);
// The day under a point in the coordinates of the last GLDrawCal, or -1.
SHORT GLCalDayFromPt(LPCALMONTH LPCM, SHORT x, SHORT y);
// A visible popup calendar at a screen position, working on its own copy of the record; the
// caller destroys it. Null when it cannot be created.
HWND GLTrackCalendar(HWND parent, LPCALMONTH LPCM, SHORT x, SHORT y);
}
