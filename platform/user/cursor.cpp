// Cursors and icons of the system. A cursor handle of the system names a display cursor shape;
// SetCursor hands the shape to the display. Cursors and icons from resources are not kept.
#include "platform/common/debug_log.h"
#include "platform/gdi.h"
#include "platform/user/window_internal.h"

namespace user {

namespace {

// Maps the system's numeric resource ids to small handle values and back. A cursor handle is
// kCursorBase plus an index into kCursors, an icon handle is kIconBase plus the distance of the id
// from 32512; the load functions build them, and shapeOf and DrawIcon decode them by range.
// SetCursor and ShowCursor share g_cursor and g_showCount and both end in show(), which gives the
// display one shape.
constexpr WORD kCursorBase = 0x0100;
constexpr WORD kIconBase = 0x0200;
HCURSOR g_cursor;
// The cursor shows while this is zero or more, so two hiding calls need two showing calls.
int g_showCount = 0;

struct SystemCursor {
    WORD id;
    display::CursorShape shape;
};
// The position in this table is part of the handle: 32514 sits at index 2 and gives 0x0102. Ids
// that share a shape still get different handles.
constexpr SystemCursor kCursors[] = {
    {32512, display::CursorShape::Arrow},    {32513, display::CursorShape::IBeam},
    {32514, display::CursorShape::Wait},     {32515, display::CursorShape::Cross},
    {32516, display::CursorShape::Arrow},    {32640, display::CursorShape::SizeAll},
    {32641, display::CursorShape::Arrow},    {32642, display::CursorShape::SizeNWSE},
    {32643, display::CursorShape::SizeNESW}, {32644, display::CursorShape::SizeWE},
    {32645, display::CursorShape::SizeNS},   {32646, display::CursorShape::SizeAll},
    {32648, display::CursorShape::No},       {32700, display::CursorShape::Drag},
};

display::CursorShape shapeOf(HCURSOR cursor) {
    WORD v = cursor.value();
    if (v >= kCursorBase && v < kCursorBase + std::size(kCursors)) return kCursors[v - kCursorBase].shape;
    // A null or unknown handle gets the arrow; show() deals with null before it asks.
    return display::CursorShape::Arrow;
}

void show() {
    display::backend().setCursor(g_showCount < 0 ? display::CursorShape::Hidden
                                 : g_cursor      ? shapeOf(g_cursor)
                                                 : display::CursorShape::Hidden);
}

} // namespace

void applyCursor(HCURSOR cursor) { SetCursor(cursor); }

} // namespace user

using namespace user;

HCURSOR LoadCursor(HINSTANCE, LPCSTR name) {
    if (IS_INTRESOURCE(name)) {
        WORD id = WORD(std::uintptr_t(name));
        for (std::size_t i = 0; i < std::size(kCursors); ++i)
            if (kCursors[i].id == id) return HCURSOR(WORD(kCursorBase + i));
    }
    platform::debugLog("LoadCursor: only the system cursors are available");
    return HCURSOR();
}

HCURSOR SetCursor(HCURSOR cursor) {
    HCURSOR old = g_cursor;
    // The display is not called again for the same cursor, which matters as WM_SETCURSOR comes
    // with mouse movement.
    if (old == cursor) return old;
    g_cursor = cursor;
    show();
    return old;
}

HCURSOR GetCursor() { return g_cursor; }

int ShowCursor(BOOL visible) {
    g_showCount += visible ? 1 : -1;
    show();
    return g_showCount;
}

HICON LoadIcon(HINSTANCE, LPCSTR name) {
    if (!IS_INTRESOURCE(name)) return HICON();
    WORD id = WORD(std::uintptr_t(name));
    // The ids 32512 to 32516 give 0x0200 to 0x0204, the same range DrawIcon accepts.
    if (id < 32512 || id > 32516) return HICON();
    return HICON(WORD(kIconBase + (id - 32512)));
}

BOOL DrawIcon(HDC dc, int x, int y, HICON icon) {
    WORD v = icon.value();
    if (v < kIconBase || v > kIconBase + 4) return FALSE;
    // The system icons are drawn as a small framed window: caption bar and white face.
    int size = GetSystemMetrics(SM_CXICON);
    // For a 32 pixel icon at 0,0 the window spans 2,4 to 30,28 and its caption rows 4 to 9. The
    // black frame is drawn last so that the fills do not cover it.
    RECT outer{SHORT(x + 2), SHORT(y + 4), SHORT(x + size - 2), SHORT(y + size - 4)};
    FillRect(dc, &outer, HBRUSH(GetStockObject(WHITE_BRUSH)));
    RECT caption{outer.left, outer.top, outer.right, SHORT(outer.top + 6)};
    FillRect(dc, &caption, GetSysColorBrush(COLOR_ACTIVECAPTION));
    FrameRect(dc, &outer, HBRUSH(GetStockObject(BLACK_BRUSH)));
    return TRUE;
}
