// The GDI object model shared inside the platform layer (GDI itself, USER's window DCs, the
// display and the printer). Nothing outside platform/ and its tests includes this.
//
// Pixels: a Surface holds 0x00RRGGBB words for colour and for monochrome alike; a monochrome
// surface stores only 0x000000 (bit 0) and 0xFFFFFF (bit 1), so every raster operation works
// on the same words. COLORREF (0x00BBGGRR) converts with toPixel/toColorRef.
//
// Drawing helpers over these (brushes made ready for a DC, the raster operations, the walk over
// a DC's clip) are in gdi/raster.h.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/common/handle_table.h"
#include "platform/gdi.h"
#include "platform/gdi/region.h"

namespace gdi {

using Pixel = std::uint32_t;
constexpr Pixel kBlackPixel = 0x000000;
constexpr Pixel kWhitePixel = 0xFFFFFF;

constexpr Pixel toPixel(COLORREF c) {
    return ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF);
}
constexpr COLORREF toColorRef(Pixel p) {
    return ((p & 0xFF) << 16) | (p & 0xFF00) | ((p >> 16) & 0xFF);
}

struct Surface {
    int width = 0;
    int height = 0;
    int bitsPerPixel = 32;     // 1 or 32
    std::vector<Pixel> pixels; // width * height, row-major, top row first

    Surface() = default;
    Surface(int w, int h, int bpp) : width(w), height(h), bitsPerPixel(bpp), pixels(std::size_t(w) * h, 0) {}
    bool monochrome() const { return bitsPerPixel == 1; }
    Pixel* row(int y) { return pixels.data() + std::size_t(y) * width; }
    const Pixel* row(int y) const { return pixels.data() + std::size_t(y) * width; }
    Rect bounds() const { return {0, 0, width, height}; }
};

enum class ObjectKind : std::uint8_t { Pen, Brush, Font, Bitmap, Region, Palette };

struct GdiObject {
    explicit GdiObject(ObjectKind k) : kind(k) {}
    virtual ~GdiObject() = default;
    ObjectKind kind;
    bool stock = false;    // stock objects are never deleted
    int selectedCount = 0; // number of DCs that have it selected; DeleteObject refuses while > 0
};

struct PenObject : GdiObject {
    PenObject() : GdiObject(ObjectKind::Pen) {}
    int style = PS_SOLID;
    int width = 1;
    COLORREF color = 0;
};

struct BrushObject : GdiObject {
    BrushObject() : GdiObject(ObjectKind::Brush) {}
    UINT style = BS_SOLID;
    COLORREF color = 0;
    int hatch = 0;
    Surface pattern; // 8x8, for BS_PATTERN (a copy; monochrome patterns keep their bits)
};

struct FontObject : GdiObject {
    FontObject() : GdiObject(ObjectKind::Font) {}
    LOGFONT logFont;
    std::shared_ptr<void> realized; // the text engine's resolved face and size, made on first use
};

struct BitmapObject : GdiObject {
    BitmapObject() : GdiObject(ObjectKind::Bitmap) {}
    Surface surface;
};

struct RegionObject : GdiObject {
    RegionObject() : GdiObject(ObjectKind::Region) {}
    Region region;
};

// Only the stock DEFAULT_PALETTE exists: the display is true colour.
struct PaletteObject : GdiObject {
    PaletteObject() : GdiObject(ObjectKind::Palette) {}
};

// Handle values below this are never drawing objects (they are free for COLOR_x + 1 brushes).
constexpr std::uint16_t kFirstObjectValue = 0x21;

// Every drawing object lives in one table: HGDIOBJ values are unique across kinds.
platform::HandleTable<GdiObject>& objects();
// Adds an object to the table; a null handle when the table is full.
HGDIOBJ addObject(std::unique_ptr<GdiObject> object);

template <class T> T* findObject(HGDIOBJ handle, ObjectKind kind) {
    GdiObject* o = objects().find(handle.value());
    return (o && o->kind == kind) ? static_cast<T*>(o) : nullptr;
}
inline PenObject* findPen(HPEN h) {
    return findObject<PenObject>(h, ObjectKind::Pen);
}
inline BrushObject* findBrush(HBRUSH h) {
    return findObject<BrushObject>(h, ObjectKind::Brush);
}
inline FontObject* findFont(HFONT h) {
    return findObject<FontObject>(h, ObjectKind::Font);
}
inline BitmapObject* findBitmap(HBITMAP h) {
    return findObject<BitmapObject>(h, ObjectKind::Bitmap);
}
inline RegionObject* findRegion(HRGN h) {
    return findObject<RegionObject>(h, ObjectKind::Region);
}

enum class DcKind : std::uint8_t { Memory, Display, Window, Information, Printer };

// The selectable state that SaveDC/RestoreDC keep.
struct DcState {
    HPEN pen;
    HBRUSH brush;
    HFONT font;
    HBITMAP bitmap; // memory DCs
    COLORREF textColor = RGB(0, 0, 0);
    COLORREF bkColor = RGB(255, 255, 255);
    int bkMode = OPAQUE;
    int rop2 = R2_COPYPEN;
    int stretchMode = BLACKONWHITE;
    UINT textAlign = TA_LEFT | TA_TOP;
    int charExtra = 0;
    POINT position;    // current position, logical
    POINT viewportOrg; // device = logical - windowOrg + viewportOrg
    POINT windowOrg;
    POINT brushOrg;
    std::optional<Region> clip; // application clip in device units; none = no clip
};

// A device context. Device units map to the surface by `origin`: surface = device + origin.
// `visible` is the area of the surface this DC may touch (surface units), set by its owner
// (for a window DC, USER: the window's visible area; for a memory DC, the whole bitmap).
struct DeviceContext {
    DcKind kind = DcKind::Memory;
    Surface* surface = nullptr;
    int originX = 0;
    int originY = 0;
    Region visible;
    HWND window;           // window DCs
    void* owner = nullptr; // the back end that made a non-memory DC (USER, the printer)
    DcState state;
    std::vector<DcState> saved;
    bool followsScreen = false; // made by CreateDC("DISPLAY"): moves with setScreenSurface
    // GetDeviceCaps answers of a device other than the display (the printer sets this).
    int (*deviceCaps)(const DeviceContext& dc, int index) = nullptr;

    // Surface-unit area where drawing may land now: visible ∩ clip (translated).
    Region effectiveClip() const;
    // Logical point to surface pixel.
    int toSurfaceX(int x) const { return x - state.windowOrg.x + state.viewportOrg.x + originX; }
    int toSurfaceY(int y) const { return y - state.windowOrg.y + state.viewportOrg.y + originY; }
};

platform::HandleTable<DeviceContext>& deviceContexts();
inline DeviceContext* findDC(HDC h) {
    return deviceContexts().find(h.value());
}

// A DC for USER (window and display DCs): the caller keeps the surface alive and sets `visible`.
// It starts with the same defaults as a memory DC (stock pen, brush, font; no clip).
HDC createSurfaceDC(DcKind kind, Surface* surface, int originX, int originY, const Region& visible,
                    HWND window);

// The window DCs alive now (made by GetDC or BeginPaint and not yet released). A window going
// away looks through these few: the table itself has as many slots as DCs were ever made.
const std::vector<HDC>& liveWindowDCs();

// The stock monochrome 1x1 bitmap a new memory DC starts with.
HBITMAP defaultBitmap();

// The surface that CreateDC("DISPLAY") draws into. Until the display sets one, GDI keeps a
// private 1024x768 colour surface. Setting it moves every display DC made by CreateDC onto the
// new surface (visible = its whole area); the caller keeps the surface alive while it is set.
Surface* screenSurface();
void setScreenSurface(Surface* surface);

// Writes `area` (surface pixels, clamped to the surface) as an 8-bit RGB PNG. False on failure.
bool savePng(const Surface& surface, const Rect& area, const std::string& path);

} // namespace gdi
