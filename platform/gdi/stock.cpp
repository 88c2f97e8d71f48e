// Stock objects: made once on first use, never deleted (DeleteObject refuses them).
//
// Stock fonts are plain logical fonts that the text engine realises like any other:
//   SYSTEM_FONT, DEVICE_DEFAULT_FONT  "System", cell height 16, bold, variable pitch, swiss
//   ANSI_VAR_FONT                     "MS Sans Serif", cell height 13, regular, variable pitch
//   ANSI_FIXED_FONT                   "Courier New", cell height 13, regular, fixed pitch
//   OEM_FIXED_FONT                    "Courier New", cell height 12, regular, fixed pitch
//   SYSTEM_FIXED_FONT                 "Courier New", cell height 16, regular, fixed pitch
#include <array>
#include <cstring>

#include "platform/gdi/objects.h"

namespace gdi {

namespace {

constexpr int kStockCount = SYSTEM_FIXED_FONT + 1;

HGDIOBJ addStock(std::unique_ptr<GdiObject> object) {
    object->stock = true;
    return addObject(std::move(object));
}

HGDIOBJ stockBrush(COLORREF color, UINT style = BS_SOLID) {
    auto brush = std::make_unique<BrushObject>();
    brush->style = style;
    brush->color = color;
    return addStock(std::move(brush));
}

HGDIOBJ stockPen(COLORREF color, int style = PS_SOLID) {
    auto pen = std::make_unique<PenObject>();
    pen->style = style;
    pen->width = 0; // one pixel, as classic stock pens
    pen->color = color;
    return addStock(std::move(pen));
}

HGDIOBJ stockFont(const char* face, int height, int weight, BYTE pitchAndFamily) {
    auto font = std::make_unique<FontObject>();
    font->logFont.lfHeight = SHORT(height);
    font->logFont.lfWeight = SHORT(weight);
    font->logFont.lfCharSet = ANSI_CHARSET;
    font->logFont.lfPitchAndFamily = pitchAndFamily;
    std::strncpy(font->logFont.lfFaceName, face, LF_FACESIZE - 1);
    return addStock(std::move(font));
}

struct StockObjects {
    std::array<HGDIOBJ, kStockCount> objects{};
    HBITMAP defaultBitmap;

    StockObjects() {
        objects[WHITE_BRUSH] = stockBrush(RGB(255, 255, 255));
        objects[LTGRAY_BRUSH] = stockBrush(RGB(192, 192, 192));
        objects[GRAY_BRUSH] = stockBrush(RGB(128, 128, 128));
        objects[DKGRAY_BRUSH] = stockBrush(RGB(64, 64, 64));
        objects[BLACK_BRUSH] = stockBrush(RGB(0, 0, 0));
        objects[NULL_BRUSH] = stockBrush(0, BS_NULL);
        objects[WHITE_PEN] = stockPen(RGB(255, 255, 255));
        objects[BLACK_PEN] = stockPen(RGB(0, 0, 0));
        objects[NULL_PEN] = stockPen(0, PS_NULL);
        objects[SYSTEM_FONT] = stockFont("System", 16, FW_BOLD, VARIABLE_PITCH | FF_SWISS);
        objects[DEVICE_DEFAULT_FONT] = stockFont("System", 16, FW_BOLD, VARIABLE_PITCH | FF_SWISS);
        objects[ANSI_VAR_FONT] = stockFont("MS Sans Serif", 13, FW_NORMAL, VARIABLE_PITCH | FF_SWISS);
        objects[ANSI_FIXED_FONT] = stockFont("Courier New", 13, FW_NORMAL, FIXED_PITCH | FF_MODERN);
        objects[OEM_FIXED_FONT] = stockFont("Courier New", 12, FW_NORMAL, FIXED_PITCH | FF_MODERN);
        objects[SYSTEM_FIXED_FONT] = stockFont("Courier New", 16, FW_NORMAL, FIXED_PITCH | FF_MODERN);
        objects[DEFAULT_PALETTE] = addStock(std::make_unique<PaletteObject>());
        auto bitmap = std::make_unique<BitmapObject>();
        bitmap->surface = Surface(1, 1, 1);
        defaultBitmap = HBITMAP(addStock(std::move(bitmap)));
    }
};

StockObjects& stock() {
    static StockObjects instance;
    return instance;
}

} // namespace

HGDIOBJ addObject(std::unique_ptr<GdiObject> object) {
    return HGDIOBJ(objects().add(std::move(object)));
}

HBITMAP defaultBitmap() {
    return stock().defaultBitmap;
}

} // namespace gdi

HGDIOBJ GetStockObject(int index) {
    if (index < 0 || index >= gdi::kStockCount) return nullptr;
    return gdi::stock().objects[std::size_t(index)];
}
