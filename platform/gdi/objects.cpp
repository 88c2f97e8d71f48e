/*
 * Holds the tables of drawing objects and device contexts, and answers queries and deletion for a
 * drawing object of whatever kind. The public functions look the handle up in objects(), where one
 * that is not found yields 0 or FALSE, then branch on the object's kind or state. GetObject fills
 * a local description and passes it to copyOut, which settles how much reaches the caller's
 * buffer.
 */
#include "platform/gdi/objects.h"

#include <algorithm>
#include <cstring>

#include "platform/common/debug_log.h"

namespace gdi {

// The tables live until the process ends: libraries' exit routines run from static destructors
// in any order and may still delete objects.
//
// Object values start above 0x20: a class background given as COLOR_x + 1 (1 to 21) must never
// be mistaken for a real brush.
platform::HandleTable<GdiObject>& objects() {
    static auto* table = new platform::HandleTable<GdiObject>("GDI object", kFirstObjectValue);
    return *table;
}

platform::HandleTable<DeviceContext>& deviceContexts() {
    static auto* table = new platform::HandleTable<DeviceContext>("device context");
    return *table;
}

namespace {

BITMAP describeBitmap(const Surface& surface) {
    BITMAP bm;
    bm.bmType = 0;
    bm.bmWidth = SHORT(surface.width);
    bm.bmHeight = SHORT(surface.height);
    // Monochrome rows are reported as one bit per pixel padded to 16-bit words, although Surface
    // stores a whole Pixel for each: a width of 17 gives (32 / 16) * 2 = 4 bytes, against 17 * 4 =
    // 68 in colour.
    bm.bmWidthBytes = SHORT(surface.monochrome() ? ((surface.width + 15) / 16) * 2 : surface.width * 4);
    bm.bmPlanes = 1;
    bm.bmBitsPixel = BYTE(surface.monochrome() ? 1 : 32);
    bm.bmBits = nullptr;
    return bm;
}

// A null buffer asks for the size needed, whatever bufferSize says. Otherwise the copy is cut to
// the smaller of the two sizes and its length returned, so a short buffer gets the leading bytes
// of T and a zero or negative size gets nothing.
template <class T> int copyOut(const T& value, int bufferSize, void* buffer) {
    if (!buffer) return int(sizeof(T));
    int n = std::min<int>(bufferSize, int(sizeof(T)));
    if (n <= 0) return 0;
    std::memcpy(buffer, &value, std::size_t(n));
    return n;
}

} // namespace

} // namespace gdi

using namespace gdi;

int GetObject(HGDIOBJ handle, int bufferSize, void* buffer) {
    GdiObject* object = objects().find(handle.value());
    if (!object) return 0;
    switch (object->kind) {
    case ObjectKind::Pen: {
        auto* pen = static_cast<PenObject*>(object);
        LOGPEN lp;
        lp.lopnStyle = UINT(pen->style);
        lp.lopnWidth = POINT{SHORT(pen->width), 0};
        lp.lopnColor = pen->color;
        return copyOut(lp, bufferSize, buffer);
    }
    case ObjectKind::Brush: {
        auto* brush = static_cast<BrushObject*>(object);
        LOGBRUSH lb;
        lb.lbStyle = brush->style;
        lb.lbColor = brush->color;
        // The hatch field counts only for BS_HATCHED; other styles report 0.
        lb.lbHatch = SHORT(brush->style == BS_HATCHED ? brush->hatch : 0);
        return copyOut(lb, bufferSize, buffer);
    }
    case ObjectKind::Font: return copyOut(static_cast<FontObject*>(object)->logFont, bufferSize, buffer);
    case ObjectKind::Bitmap:
        return copyOut(describeBitmap(static_cast<BitmapObject*>(object)->surface), bufferSize, buffer);
    case ObjectKind::Region:
    case ObjectKind::Palette: return 0;
    }
    return 0;
}

DWORD GetObjectType(HGDIOBJ handle) {
    GdiObject* object = objects().find(handle.value());
    if (!object) return 0;
    switch (object->kind) {
    case ObjectKind::Pen: return OBJ_PEN;
    case ObjectKind::Brush: return OBJ_BRUSH;
    case ObjectKind::Font: return OBJ_FONT;
    case ObjectKind::Bitmap: return OBJ_BITMAP;
    case ObjectKind::Region: return OBJ_REGION;
    case ObjectKind::Palette: return OBJ_PAL;
    }
    return 0;
}

BOOL DeleteObject(HGDIOBJ handle) {
    GdiObject* object = objects().find(handle.value());
    if (!object) return FALSE;
    // Both refusals leave the object in the table with its handle still valid.
    if (object->stock) {
        platform::debugLog("DeleteObject: 0x%04X is a stock object", handle.value());
        return FALSE;
    }
    if (object->selectedCount > 0) {
        platform::debugLog("DeleteObject: 0x%04X is selected into %d device context(s)", handle.value(),
                           object->selectedCount);
        return FALSE;
    }
    objects().remove(handle.value());
    return TRUE;
}

BOOL UnrealizeObject(HGDIOBJ handle) {
    // Brushes are aligned to the DC's brush origin at every use, so there is nothing to reset.
    return objects().find(handle.value()) ? TRUE : FALSE;
}
