// Device contexts: creation, selection of objects, saved states, modes, colours and origins.
//
// Selection counts: an object's selectedCount counts the DCs whose current state holds it, so
// that DeleteObject can refuse it. Saved states (SaveDC) do not count; RestoreDC puts a stock
// object in the place of one that was deleted meanwhile, and the stock 1x1 bitmap in the place
// of a bitmap that is now selected elsewhere (a bitmap is in at most one DC at a time).
#include <algorithm>
#include <cctype>
#include <cstring>

#include "platform/common/debug_log.h"
#include "platform/gdi/printer.h"
#include "platform/gdi/raster.h"

namespace gdi {

namespace {

// Creates and destroys device contexts and keeps the drawing state each one holds. A new DC gets
// its stock objects from initState, has them counted by retainState and then goes into the handle
// table through addDC; SelectObject, RestoreDC and DeleteDC keep these counts balanced. In a
// memory DC the selected bitmap is also the drawing surface, so a change of bitmap must be
// followed by attachBitmap. The mode, colour and origin setters replace one field of the state and
// return the old value. The current screen surface and the list of window DCs are shared by all of
// them.
void retain(HGDIOBJ h) {
    if (objects().contains(h.value())) ++objects().find(h.value())->selectedCount;
}
// Skips a handle that is not in the table, as retain does, so a state may hold handles of deleted
// objects.
void release(HGDIOBJ h) {
    if (objects().contains(h.value())) --objects().find(h.value())->selectedCount;
}

// Each call needs one matching releaseState on the same handles; otherwise a count stays above
// zero and the object seems selected for good.
void retainState(const DcState& s) {
    retain(s.pen);
    retain(s.brush);
    retain(s.font);
    retain(s.bitmap);
}
void releaseState(const DcState& s) {
    release(s.pen);
    release(s.brush);
    release(s.font);
    release(s.bitmap);
}

// Sets the handles without counting them, so the caller must run retainState next. Only a memory
// DC gets a bitmap; other kinds draw on a surface given to them.
void initState(DcState& s, bool memory) {
    s = DcState{};
    s.pen = HPEN(GetStockObject(BLACK_PEN));
    s.brush = HBRUSH(GetStockObject(WHITE_BRUSH));
    s.font = HFONT(GetStockObject(SYSTEM_FONT));
    if (memory) s.bitmap = defaultBitmap();
}

// The surface pointer leads into the bitmap object itself: drawing changes the bitmap, and the
// pointer is valid only while that object lives. If the bitmap is not found, the DC has no surface
// and an empty visible region.
void attachBitmap(DeviceContext& dc) {
    BitmapObject* bitmap = findBitmap(dc.state.bitmap);
    dc.surface = bitmap ? &bitmap->surface : nullptr;
    dc.visible = bitmap ? Region(bitmap->surface.bounds()) : Region();
}

// A device context starts with stock objects (a memory DC with the stock 1x1 bitmap); whoever
// selects their own must select the old ones back before the DC goes.
bool isStock(HGDIOBJ h) {
    // A handle missing from the table counts as stock, so an object already deleted is not
    // reported as still held.
    return !objects().contains(h.value()) || objects().find(h.value())->stock;
}
bool holdsOwnObjects(const DeviceContext& dc) {
    const DcState& s = dc.state;
    return !isStock(s.pen) || !isStock(s.brush) || !isStock(s.font) || (dc.kind == DcKind::Memory && !isStock(s.bitmap));
}
// DeleteDC adds to this total and gdiCensus reads it.
std::size_t& deletedHoldingObjects() {
    static std::size_t count = 0;
    return count;
}

std::vector<HDC>& windowDCs() {
    static std::vector<HDC> handles;
    return handles;
}

HDC addDC(std::unique_ptr<DeviceContext> dc) {
    // Read before the move, which leaves dc empty. A failed add gives a null handle, which is not
    // listed.
    const bool window = dc->kind == DcKind::Window;
    HDC h = HDC(deviceContexts().add(std::move(dc)));
    if (h && window) windowDCs().push_back(h);
    return h;
}

// Puts the last handle into the gap instead of shifting the rest, so order is not kept: removing A
// from A, B, C leaves C, B.
void forgetWindowDC(HDC h) {
    std::vector<HDC>& handles = windowDCs();
    auto it = std::find(handles.begin(), handles.end(), h);
    if (it == handles.end()) return;
    *it = handles.back();
    handles.pop_back();
}

// Puts x in the low word and y in the high word: (-1, 2) becomes 0x0002FFFF.
DWORD packPoint(POINT p) {
    return MAKELONG(WORD(p.x), WORD(p.y));
}

// Built on first use, so there is a screen to draw on and measure before setScreenSurface is
// called.
Surface& fallbackScreen() {
    static Surface surface(1024, 768, 32);
    return surface;
}
// Not owned here; null selects the fallback surface.
Surface* g_screen = nullptr;

bool monochromeDC(const DeviceContext& dc) {
    return dc.surface && dc.surface->monochrome();
}

} // namespace

const std::vector<HDC>& liveWindowDCs() {
    return windowDCs();
}

Surface* screenSurface() {
    return g_screen ? g_screen : &fallbackScreen();
}

// Display DCs hold a plain pointer to the screen, so the ones marked followsScreen are moved to
// the new surface at once. The caller must keep the surface alive while it is set; null goes back
// to the fallback.
void setScreenSurface(Surface* surface) {
    g_screen = surface;
    Surface* now = screenSurface();
    deviceContexts().forEach([&](std::uint16_t, DeviceContext& dc) {
        if (!dc.followsScreen) return;
        dc.surface = now;
        dc.visible = Region(now->bounds());
    });
}

// The DC borrows the surface and does not own it. A null surface is allowed and gives a DC with an
// empty drawing region.
HDC createSurfaceDC(DcKind kind, Surface* surface, int originX, int originY, const Region& visible,
                    HWND window) {
    auto dc = std::make_unique<DeviceContext>();
    dc->kind = kind;
    dc->surface = surface;
    dc->originX = originX;
    dc->originY = originY;
    dc->visible = visible;
    dc->window = window;
    initState(dc->state, false);
    retainState(dc->state);
    return addDC(std::move(dc));
}

} // namespace gdi

using namespace gdi;

HDC CreateCompatibleDC(HDC reference) {
    // The reference is only checked, never read: null is accepted, and its format has no effect on
    // the new DC.
    if (reference && !findDC(reference)) return nullptr;
    auto dc = std::make_unique<DeviceContext>();
    dc->kind = DcKind::Memory;
    initState(dc->state, true);
    retainState(dc->state);
    attachBitmap(*dc);
    return addDC(std::move(dc));
}

static bool isDisplayName(LPCSTR name) {
    if (!name) return false;
    const char* want = "DISPLAY";
    // A name that is too short stops here, since its terminating 0 matches no letter. The test
    // after the loop rejects longer names such as "DISPLAY1".
    for (; *want; ++want, ++name)
        if (std::toupper(static_cast<unsigned char>(*name)) != *want) return false;
    return *name == 0;
}

HDC CreateDC(LPCSTR driver, LPCSTR device, LPCSTR output, const void* devMode) {
    // Either name is enough to choose the display; everything else goes to the printer code.
    if (!isDisplayName(driver) && !isDisplayName(device)) return printer::createPrinterDC(device, output, devMode, false);
    Surface* screen = screenSurface();
    HDC h = createSurfaceDC(DcKind::Display, screen, 0, 0, Region(screen->bounds()), nullptr);
    // The table owns the DC by now, so it is reached again through its handle.
    if (DeviceContext* dc = findDC(h)) dc->followsScreen = true;
    return h;
}

HDC CreateIC(LPCSTR driver, LPCSTR device, LPCSTR output, const void* devMode) {
    if (!isDisplayName(driver) && !isDisplayName(device)) return printer::createPrinterDC(device, output, devMode, true);
    // An information context answers questions and draws nothing.
    return createSurfaceDC(DcKind::Information, nullptr, 0, 0, Region(), nullptr);
}

BOOL DeleteDC(HDC h) {
    DeviceContext* dc = findDC(h);
    if (!dc) return FALSE;
    if (holdsOwnObjects(*dc)) {
        ++deletedHoldingObjects();
        platform::debugLog("DeleteDC: a device context went with an object of its user still selected");
    }
    if (dc->kind == DcKind::Printer) printer::destroyPrinterDC(*dc);
    releaseState(dc->state);
    if (dc->kind == DcKind::Window) forgetWindowDC(h);
    // Must come last: the steps above still read the DC through dc.
    deviceContexts().remove(h.value());
    return TRUE;
}

int SaveDC(HDC h) {
    DeviceContext* dc = findDC(h);
    if (!dc) return 0;
    // The copy is stored without raising any selection count. The returned level starts at 1,
    // which leaves 0 for failure.
    dc->saved.push_back(dc->state);
    return int(dc->saved.size());
}

BOOL RestoreDC(HDC h, int level) {
    DeviceContext* dc = findDC(h);
    if (!dc) return FALSE;
    const int count = int(dc->saved.size());
    // A negative level counts back from the newest state: with 3 saved, -1 gives 3 and -3 gives 1.
    // Level 0 and anything out of range is refused before the DC changes.
    const int target = level < 0 ? count + 1 + level : level;
    if (target < 1 || target > count) return FALSE;
    DcState restored = dc->saved[std::size_t(target - 1)];
    // Drops the restored level and all newer ones: restoring level 2 of 3 leaves one saved state.
    dc->saved.resize(std::size_t(target - 1));

    // Must come before the bitmap test below. A bitmap that is both current and saved would
    // otherwise still have a count of 1 from this very DC, and would be replaced by the stock one.
    releaseState(dc->state);
    if (!findPen(restored.pen)) restored.pen = HPEN(GetStockObject(BLACK_PEN));
    if (!findBrush(restored.brush)) restored.brush = HBRUSH(GetStockObject(WHITE_BRUSH));
    if (!findFont(restored.font)) restored.font = HFONT(GetStockObject(SYSTEM_FONT));
    if (dc->kind == DcKind::Memory) {
        BitmapObject* bitmap = findBitmap(restored.bitmap);
        if (!bitmap || (!bitmap->stock && bitmap->selectedCount > 0)) restored.bitmap = defaultBitmap();
    }
    dc->state = std::move(restored);
    retainState(dc->state);
    // The state may now name another bitmap, so surface and visible region must be set again.
    if (dc->kind == DcKind::Memory) attachBitmap(*dc);
    return TRUE;
}

HGDIOBJ SelectObject(HDC h, HGDIOBJ object) {
    DeviceContext* dc = findDC(h);
    GdiObject* o = objects().find(object.value());
    if (!dc || !o) return nullptr;
    // Replaces one handle of the state and moves the selection count from the old object to the
    // new one. Selecting the current object again changes no count. The old handle is returned so
    // that the caller can select it back later.
    auto swap = [&](auto& slot) -> HGDIOBJ {
        HGDIOBJ previous = slot;
        if (previous == object) return previous;
        retain(object);
        release(previous);
        slot = std::remove_reference_t<decltype(slot)>(object);
        return previous;
    };
    switch (o->kind) {
    case ObjectKind::Pen: return swap(dc->state.pen);
    case ObjectKind::Brush: return swap(dc->state.brush);
    case ObjectKind::Font: return swap(dc->state.font);
    case ObjectKind::Bitmap: {
        if (dc->kind != DcKind::Memory) return nullptr;
        // Must precede the next test: this DC's own selection already makes the count 1, and the
        // bitmap would be refused as being in use.
        if (dc->state.bitmap == object) return object;
        // Stock bitmaps are exempt because many memory DCs start with the same one.
        if (!o->stock && o->selectedCount > 0) {
            platform::debugLog("SelectObject: bitmap 0x%04X is selected into another DC", object.value());
            return nullptr;
        }
        HGDIOBJ previous = swap(dc->state.bitmap);
        attachBitmap(*dc);
        return previous;
    }
    // A region replaces no object, so the result is the complexity code from SelectClipRgn in the
    // form of a handle. It must not be selected back.
    case ObjectKind::Region: return HGDIOBJ(WORD(SelectClipRgn(h, HRGN(object))));
    case ObjectKind::Palette: return nullptr;
    }
    return nullptr;
}

HGDIOBJ GetCurrentObject(HDC h, UINT type) {
    DeviceContext* dc = findDC(h);
    if (!dc) return nullptr;
    switch (type) {
    case OBJ_PEN: return dc->state.pen;
    case OBJ_BRUSH: return dc->state.brush;
    case OBJ_FONT: return dc->state.font;
    case OBJ_BITMAP: return dc->state.bitmap;
    // The state holds no palette, so the stock one is reported for any DC.
    case OBJ_PAL: return GetStockObject(DEFAULT_PALETTE);
    default: return nullptr;
    }
}

int GetDeviceCaps(HDC h, int index) {
    DeviceContext* dc = findDC(h);
    if (!dc) return 0;
    // A DC with its own function answers every index through it.
    if (dc->deviceCaps) return dc->deviceCaps(*dc, index);
    // Every other DC answers for the display it is compatible with.
    const Surface* screen = screenSurface();
    switch (index) {
    case DRIVERVERSION: return 0x030A;
    case TECHNOLOGY: return DT_RASDISPLAY;
    // 25.4 mm per inch over 96 pixels is 254 / 960, and adding 480, half the divisor, rounds to
    // the nearest: a width of 1024 gives 260576 / 960 = 271.
    case HORZSIZE: return (screen->width * 254 + 480) / 960; // millimetres at 96 pixels per inch
    case VERTSIZE: return (screen->height * 254 + 480) / 960;
    case HORZRES: return screen->width;
    case VERTRES: return screen->height;
    case BITSPIXEL: return 32;
    case PLANES: return 1;
    case NUMBRUSHES: return -1;
    case NUMPENS: return -1;
    case NUMFONTS: return 0;
    case NUMCOLORS: return -1; // true colour
    case RASTERCAPS: return RC_BITBLT | RC_BITMAP64 | RC_STRETCHBLT;
    case LOGPIXELSX: return 96;
    case LOGPIXELSY: return 96;
    case SIZEPALETTE: return 0;
    default: return 0;
    }
}

// ---- colours, modes and origins -------------------------------------------------------------

COLORREF SetTextColor(HDC h, COLORREF color) {
    DeviceContext* dc = findDC(h);
    // Cannot be mistaken for an old colour, because stored colours have their high byte cleared.
    if (!dc) return CLR_INVALID;
    COLORREF previous = dc->state.textColor;
    dc->state.textColor = color & 0x00FFFFFF;
    return previous;
}
COLORREF GetTextColor(HDC h) {
    DeviceContext* dc = findDC(h);
    // The 0 for an unknown DC looks the same as black.
    return dc ? dc->state.textColor : 0;
}
COLORREF SetBkColor(HDC h, COLORREF color) {
    DeviceContext* dc = findDC(h);
    if (!dc) return CLR_INVALID;
    COLORREF previous = dc->state.bkColor;
    dc->state.bkColor = color & 0x00FFFFFF;
    return previous;
}
COLORREF GetBkColor(HDC h) {
    DeviceContext* dc = findDC(h);
    return dc ? dc->state.bkColor : 0;
}
int SetBkMode(HDC h, int mode) {
    DeviceContext* dc = findDC(h);
    // Neither mode is 0, so 0 can mean failure; a refused mode leaves the old one in place.
    if (!dc || (mode != TRANSPARENT && mode != OPAQUE)) return 0;
    int previous = dc->state.bkMode;
    dc->state.bkMode = mode;
    return previous;
}
int GetBkMode(HDC h) {
    DeviceContext* dc = findDC(h);
    return dc ? dc->state.bkMode : 0;
}
int SetROP2(HDC h, int mode) {
    DeviceContext* dc = findDC(h);
    if (!dc || mode < R2_BLACK || mode > R2_WHITE) return 0;
    int previous = dc->state.rop2;
    dc->state.rop2 = mode;
    return previous;
}
int GetROP2(HDC h) {
    DeviceContext* dc = findDC(h);
    return dc ? dc->state.rop2 : 0;
}
int SetStretchBltMode(HDC h, int mode) {
    DeviceContext* dc = findDC(h);
    if (!dc || mode < BLACKONWHITE || mode > 4) return 0;
    int previous = dc->state.stretchMode;
    dc->state.stretchMode = mode;
    return previous;
}
UINT SetTextAlign(HDC h, UINT align) {
    DeviceContext* dc = findDC(h);
    // Here 0 is also a valid alignment, so it does not prove a failure.
    if (!dc) return 0;
    UINT previous = dc->state.textAlign;
    dc->state.textAlign = align;
    return previous;
}
UINT GetTextAlign(HDC h) {
    DeviceContext* dc = findDC(h);
    return dc ? dc->state.textAlign : 0;
}

COLORREF GetNearestColor(HDC h, COLORREF color) {
    DeviceContext* dc = findDC(h);
    if (!dc) return CLR_INVALID;
    color &= 0x00FFFFFF;
    // Converts to a pixel and back, which gives the colour the surface would really show. A DC
    // without a surface is not treated as monochrome and returns the colour unchanged.
    if (monochromeDC(*dc)) return toColorRef(surfacePixel(true, color));
    return color;
}

// Does the work for the three origins, with member choosing the field. Failure is reported through
// ok, because a packed 0 is also the origin (0, 0). On failure previous is left unwritten.
static DWORD setOrigin(HDC h, POINT DcState::*member, int x, int y, POINT* previous, bool* ok) {
    DeviceContext* dc = findDC(h);
    *ok = dc != nullptr;
    if (!dc) return 0;
    POINT& p = dc->state.*member;
    if (previous) *previous = p;
    DWORD packed = packPoint(p);
    // Stored only after the old value has been copied out; x and y are cut to 16 bits.
    p = POINT{SHORT(x), SHORT(y)};
    return packed;
}

DWORD SetViewportOrg(HDC h, int x, int y) {
    bool ok;
    // The result has no room for ok, so a bad handle and an old origin of (0, 0) both return 0.
    // SetViewportOrgEx tells them apart.
    return setOrigin(h, &DcState::viewportOrg, x, y, nullptr, &ok);
}
DWORD SetWindowOrg(HDC h, int x, int y) {
    bool ok;
    return setOrigin(h, &DcState::windowOrg, x, y, nullptr, &ok);
}
BOOL SetViewportOrgEx(HDC h, int x, int y, POINT* previous) {
    bool ok;
    setOrigin(h, &DcState::viewportOrg, x, y, previous, &ok);
    return ok ? TRUE : FALSE;
}
BOOL SetWindowOrgEx(HDC h, int x, int y, POINT* previous) {
    bool ok;
    setOrigin(h, &DcState::windowOrg, x, y, previous, &ok);
    return ok ? TRUE : FALSE;
}
DWORD SetBrushOrg(HDC h, int x, int y) {
    bool ok;
    // Takes effect at the next drawing, since realizeBrush reads the origin each time; the brush
    // need not be selected again.
    return setOrigin(h, &DcState::brushOrg, x, y, nullptr, &ok);
}
DWORD GetViewportOrg(HDC h) {
    DeviceContext* dc = findDC(h);
    return dc ? packPoint(dc->state.viewportOrg) : 0;
}
DWORD GetWindowOrg(HDC h) {
    DeviceContext* dc = findDC(h);
    return dc ? packPoint(dc->state.windowOrg) : 0;
}

BOOL DPtoLP(HDC h, POINT* points, int count) {
    DeviceContext* dc = findDC(h);
    // A null array is accepted when count is 0 or less, as the loop then does not run.
    if (!dc || (!points && count > 0)) return FALSE;
    for (int i = 0; i < count; ++i) {
        // With a viewport origin of 10 and a window origin of 100, device x 30 becomes 120, and
        // LPtoDP turns 120 back into 30. The DC's place on its surface plays no part in either.
        points[i].x = SHORT(points[i].x - dc->state.viewportOrg.x + dc->state.windowOrg.x);
        points[i].y = SHORT(points[i].y - dc->state.viewportOrg.y + dc->state.windowOrg.y);
    }
    return TRUE;
}

BOOL LPtoDP(HDC h, POINT* points, int count) {
    DeviceContext* dc = findDC(h);
    if (!dc || (!points && count > 0)) return FALSE;
    for (int i = 0; i < count; ++i) {
        points[i].x = SHORT(points[i].x - dc->state.windowOrg.x + dc->state.viewportOrg.x);
        points[i].y = SHORT(points[i].y - dc->state.windowOrg.y + dc->state.viewportOrg.y);
    }
    return TRUE;
}

namespace platform::testing {

// Objects and device contexts are counted as they are now, without stock objects, while
// deletedHoldingObjects is a running total that never goes down. A caller looking for leaks should
// compare two snapshots.
GdiCensus gdiCensus() {
    GdiCensus census;
    objects().forEach([&census](std::uint16_t, const GdiObject& o) {
        if (!o.stock) ++census.objects;
    });
    census.deviceContexts = deviceContexts().liveCount();
    census.deletedHoldingObjects = deletedHoldingObjects();
    return census;
}

} // namespace platform::testing
