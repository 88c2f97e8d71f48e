// The popup calendar window: a private copy of the caller's record in a memory block named by
// the window's extra word, painted off screen, its days and face pressed by the mouse.
#include <cstring>

#include "platform/memory.h"
#include "platform/module.h"
#include "platform/user.h"

#include "bevkit/bevkit_internal.h"
#include "bevkit/bevkitcal/calendar.h"
#include "bevkit/popups.h"

using namespace bevkit;

namespace {

// Creation copies the caller's record into a zeroed global block whose handle sits in window word
// 0; later messages fetch the block from there, lock it, use it and unlock it. Painting draws
// frame and calendar into a memory bitmap, and GLDrawCal leaves in the record the grid position
// that clicks are tested against, so a paint has to precede a click. Button messages change one
// day's plText or the whole's DispStatus and redraw what changed. Destruction deletes the copied
// fonts before it frees the block that names them.
constexpr char kPopupCalendarClass[] = "BEVKITPopupCalendar";

// Null until onCreate has stored the handle and again after onDestroy has cleared it, so callers
// test before they lock.
HGLOBAL recordBlock(HWND hwnd) {
    return HGLOBAL(GetWindowWord(hwnd, 0));
}

// The window's record, locked for the duration of one message.
class LockedRecord {
public:
    explicit LockedRecord(HWND hwnd) : m_block(recordBlock(hwnd)) {
        m_record = m_block ? static_cast<tagCalMonth*>(GlobalLock(m_block)) : nullptr;
    }
    ~LockedRecord() {
        if (m_record) GlobalUnlock(m_block);
    }
    tagCalMonth* get() const { return m_record; }

private:
    HGLOBAL m_block;
    tagCalMonth* m_record;
};

// Only 1 counts as up; a zeroed record, with DispStatus 0, takes the down values.
int margin(const tagCalMonth& cm) {
    return cm.DispStatus == 1 ? cm.Margin : cm.dMargin;
}
int offset(const tagCalMonth& cm) {
    return cm.DispStatus == 1 ? cm.UpOffSet : cm.DownOffSet;
}

// The record's fonts paired with the library's own: the window copies those that differ.
struct FontSlot {
    HFONT tagCalMonth::*field;
    HFONT SharedObjects::*library;
};
// onCreate and onDestroy walk this table with the same test, so a handle equal to the library's is
// borrowed and not deleted here. A font added to the record needs a slot, or the window would go
// on using the caller's handle.
constexpr FontSlot kFontSlots[] = {
    {&tagCalMonth::hfMonthName, &SharedObjects::MonthFont},
    {&tagCalMonth::hfMonth2dName, &SharedObjects::SecondFont},
    {&tagCalMonth::hfDaysNames, &SharedObjects::DayFont},
    {&tagCalMonth::hfEnumDays, &SharedObjects::EnumDayFont},
};

HFONT copyFont(HFONT font) {
    LOGFONT description{};
    if (!font || GetObject(font, sizeof description, &description) == 0) return HFONT();
    return CreateFontIndirect(&description);
}

LRESULT onCreate(HWND hwnd, const CREATESTRUCT* create) {
    auto* callers = static_cast<const tagCalMonth*>(create->lpCreateParams);
    HGLOBAL block = GlobalAlloc(GHND, sizeof(tagCalMonth));
    auto* cm = block ? static_cast<tagCalMonth*>(GlobalLock(block)) : nullptr;
    if (!cm) return -1;
    // A shallow copy: the bitmap handles in Days are still the caller's and must outlive the
    // window; only the fonts are duplicated below.
    if (callers) std::memcpy(cm, callers, sizeof *cm);
    for (const FontSlot& slot : kFontSlots) {
        if (cm->*slot.field != shared().*slot.library) cm->*slot.field = copyFont(cm->*slot.field);
    }
    SetWindowWord(hwnd, 0, block.value());

    HDC dc = GetDC(hwnd);
    int m = margin(*cm);
    // The margin counts on both sides: a calendar 180 wide with a margin of 6 gives a window 192
    // wide. The size is set once, so a later switch to dMargin moves the content without resizing.
    int width = GLCalWidth(dc, cm) + 2 * m;
    int height = GLCalHeight(dc, cm) + 2 * m;
    ReleaseDC(hwnd, dc);
    GlobalUnlock(block);
    SetWindowPos(hwnd, HWND(), 0, 0, width, height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    return 0;
}

void paintCalendar(HWND hwnd, HDC target, tagCalMonth& cm) {
    RECT client;
    GetClientRect(hwnd, &client);
    HDC memory = CreateCompatibleDC(target);
    // Made from the target, because a new memory DC holds a monochrome bitmap and would yield
    // another one.
    HBITMAP picture = CreateCompatibleBitmap(target, client.right, client.bottom);
    HBITMAP previous = SelectObject(memory, picture);

    _Zized3D f{};
    f.frc = client;
    bool up = cm.DispStatus == 1;
    f.Outline = up ? cm.Outline : cm.dOutline;
    f.BorderWidth = up ? cm.BorderWidth : cm.dBorderWidth;
    f.BevelWidth = up ? cm.BevelWidth : cm.dBevelWidth;
    f.BevelInner = up ? cm.BevelInner : cm.dBevelInner;
    f.BevelOuter = up ? cm.BevelOuter : cm.dBevelOuter;
    GLDrawZized3D(memory, f);
    int at = margin(cm) + offset(cm);
    GLDrawCal(memory, &cm, SHORT(at), SHORT(at));

    // One transfer, so that pressing the whole calendar does not flicker.
    BitBlt(target, 0, 0, client.right, client.bottom, memory, 0, 0, SRCCOPY);
    SelectObject(memory, previous);
    DeleteObject(picture);
    DeleteDC(memory);
}

LRESULT onPaint(HWND hwnd) {
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(hwnd, &paint);
    LockedRecord record(hwnd);
    // BeginPaint and EndPaint run even without a record; otherwise the update region would stay
    // invalid and WM_PAINT would keep coming.
    if (record.get()) paintCalendar(hwnd, dc, *record.get());
    EndPaint(hwnd, &paint);
    return 0;
}

enum class Press { Down, Up };

LRESULT onButton(HWND hwnd, int x, int y, Press press) {
    LockedRecord record(hwnd);
    tagCalMonth* cm = record.get();
    if (!cm) return 0;
    bool dayNoted = false;
    if (cm->Clickable & kCalendarPressesDays) {
        SHORT day = GLCalDayFromPt(cm, SHORT(x), SHORT(y));
        if (day > 0) {
            // Days counts from 0, so day 1 is Days[0]. The two bits swap and the rest stays: 0x240
            // becomes 0x440 on the press and 0x240 again on the release.
            SHORT& state = cm->Days[day - 1].plText;
            state = press == Press::Down ? SHORT((state & ~kDayUp) | kDayPressed)
                                         : SHORT((state & ~kDayPressed) | kDayUp);
            HDC dc = GetDC(hwnd);
            GLDrawCalDay(dc, cm, day);
            ReleaseDC(hwnd, dc);
            if (cm->Clickable & kCalendarDayHitKeepsWhole) dayNoted = true;
        }
    }
    if ((cm->Clickable & kCalendarPressesWhole) && !dayNoted) {
        cm->DispStatus = press == Press::Down ? 2 : 1;
        // Paints before it returns, while this function still holds its lock; onPaint's own lock
        // nests, since global locks are counted.
        RedrawWindow(hwnd, nullptr, HRGN(), RDW_INVALIDATE | RDW_UPDATENOW | RDW_NOERASE);
    }
    return 0;
}

LRESULT onDestroy(HWND hwnd) {
    HGLOBAL block = recordBlock(hwnd);
    if (!block) return 0;
    if (auto* cm = static_cast<tagCalMonth*>(GlobalLock(block))) {
        for (const FontSlot& slot : kFontSlots) {
            HFONT font = cm->*slot.field;
            if (font && font != shared().*slot.library) DeleteObject(font);
        }
        GlobalUnlock(block);
    }
    SetWindowWord(hwnd, 0, 0);
    GlobalFree(block);
    return 0;
}

int pointX(LPARAM lParam) {
    return SHORT(LOWORD(DWORD(lParam)));
}
int pointY(LPARAM lParam) {
    return SHORT(HIWORD(DWORD(lParam)));
}

} // namespace

extern "C" LRESULT PopupCalendarProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_CREATE: return onCreate(hwnd, reinterpret_cast<const CREATESTRUCT*>(lParam));
    case WM_PAINT: return onPaint(hwnd);
    case WM_LBUTTONDOWN: return onButton(hwnd, pointX(lParam), pointY(lParam), Press::Down);
    case WM_LBUTTONUP: return onButton(hwnd, pointX(lParam), pointY(lParam), Press::Up);
    case WM_DESTROY: return onDestroy(hwnd);
    default: return DefWindowProc(hwnd, message, wParam, lParam);
    }
}

// WM_CREATE runs inside this call, and onCreate replaces the 10 by 10 size with the measured one.
extern "C" HWND GLTrackCalendar(HWND parent, LPCALMONTH LPCM, SHORT x, SHORT y) {
    return CreateWindow(kPopupCalendarClass, "", WS_POPUP | WS_VISIBLE, x, y, 10, 10, parent, HMENU(),
                        instance(), LPCM);
}

TOLVERA_EXPORT_ALIAS(GLTrackCalendar, GLTRACKCALENDAR);
TOLVERA_EXPORT_ALIAS(PopupCalendarProc, POPUPCALENDARPROC);
