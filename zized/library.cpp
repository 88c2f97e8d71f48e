// ZIZED.VBX library entry: load, host attach and detach, the module's bitmap resources.
#include <array>
#include <string>
#include <vector>

#include "platform/gdi.h"
#include "platform/module.h"
#include "platform/resources.h"
#include "rededu/rededu.h"
#include "zized/zized.h"

namespace {

// The library's lhInstance (named apart from REDEDU's, whose header declares its own).
HINSTANCE zizedInstance;
WORD VBHosts = 0;
zized::Bitmaps g_bitmaps{};

// ---- bitmaps ----------------------------------------------------------------------------------

constexpr std::string_view kFaceLegend = "D=808080 K=000000 W=FFFFFF L=C0C0C0";

// clang-format off
// 705 checked
const platform::resources::PixelTable kCheckUp{4, kFaceLegend, {
    "DDDDDDDDDDDDD",
    "DKKKKKKKKKKKW",
    "DKWWWWWWWWWLW",
    "DKWKKWWWKKWLW",
    "DKWKKKDKKKWLW",
    "DKWWKKKKKWWLW",
    "DKWWDKKKDWWLW",
    "DKWWKKKKKWWLW",
    "DKWKKKDKKKWLW",
    "DKWKKWWWKKWLW",
    "DKWWWWWWWWWLW",
    "DKLLLLLLLLLLW",
    "WWWWWWWWWWWWW",
}};
// 706 unchecked
const platform::resources::PixelTable kCheckDown{4, kFaceLegend, {
    "DDDDDDDDDDDDD",
    "DKKKKKKKKKKKW",
    "DKWWWWWWWWWLW",
    "DKWWWWWWWWWLW",
    "DKWWWWWWWWWLW",
    "DKWWWWWWWWWLW",
    "DKWWWWWWWWWLW",
    "DKWWWWWWWWWLW",
    "DKWWWWWWWWWLW",
    "DKWWWWWWWWWLW",
    "DKWWWWWWWWWLW",
    "DKLLLLLLLLLLW",
    "WWWWWWWWWWWWW",
}};
// 707 checked, pressed
const platform::resources::PixelTable kCheckUpPressed{4, kFaceLegend, {
    "DDDDDDDDDDDDD",
    "DKKKKKKKKKKKW",
    "DKDDDDDDDDDLW",
    "DKDWWDDDWWDLW",
    "DKDWWWDWWWDLW",
    "DKDDWWWWWDDLW",
    "DKDDDWWWDDDLW",
    "DKDDWWWWWDDLW",
    "DKDWWWDWWWDLW",
    "DKDWWDDDWWDLW",
    "DKDDDDDDDDDLW",
    "DKLLLLLLLLLLW",
    "WWWWWWWWWWWWW",
}};
// 708 unchecked, pressed
const platform::resources::PixelTable kCheckDownPressed{4, kFaceLegend, {
    "DDDDDDDDDDDDD",
    "DKKKKKKKKKKKW",
    "DKDDDDDDDDDLW",
    "DKDDDDDDDDDLW",
    "DKDDDDDDDDDLW",
    "DKDDDDDDDDDLW",
    "DKDDDDDDDDDLW",
    "DKDDDDDDDDDLW",
    "DKDDDDDDDDDLW",
    "DKDDDDDDDDDLW",
    "DKDDDDDDDDDLW",
    "DKLLLLLLLLLLW",
    "WWWWWWWWWWWWW",
}};
// The item marks: a dark red check mark on white, and plain white.
const platform::resources::PixelTable kCheckMark{4, "W=FFFFFF R=800000", {
    "WWWWWWWR",
    "WWWWWWRR",
    "RWWWWRRW",
    "RRWWRRWW",
    "WRRRRWWW",
    "WWRRWWWW",
    "WWWWWWWW",
}};
const platform::resources::PixelTable kCheckBlank{4, "W=FFFFFF", {
    "WWWWWWWW", "WWWWWWWW", "WWWWWWWW", "WWWWWWWW", "WWWWWWWW", "WWWWWWWW", "WWWWWWWW",
}};
// clang-format on

// Toolbox pictures, 28 x 28: a light-gray tile with a raised edge and a sign of the control;
// the second of a group is the pressed tile, the last two monochrome.
constexpr int kTile = 28;
using Picture = std::array<std::string, kTile>;

void drawRect(Picture& p, int l, int t, int r, int b, char c) {
    for (int y = t; y < b; ++y)
        for (int x = l; x < r; ++x)
            p[std::size_t(y)][std::size_t(x)] = c;
}
void drawFrame(Picture& p, int l, int t, int r, int b, char light, char dark) {
    for (int x = l; x < r; ++x) {
        p[std::size_t(t)][std::size_t(x)] = light;
        p[std::size_t(b - 1)][std::size_t(x)] = dark;
    }
    for (int y = t; y < b; ++y) {
        p[std::size_t(y)][std::size_t(l)] = light;
        p[std::size_t(y)][std::size_t(r - 1)] = dark;
    }
}

// The sign of each model on the tile (K black, D gray, W white, B blue, R dark red).
void drawSign(Picture& p, WORD group) {
    switch (group) {
    case 100: // Zized3D: a bevelled panel
        drawFrame(p, 5, 5, 23, 23, 'W', 'D');
        drawFrame(p, 8, 8, 20, 20, 'D', 'W');
        break;
    case 200: // Text3D: "A" in raised text
        drawRect(p, 12, 7, 16, 9, 'K');
        drawRect(p, 10, 9, 12, 21, 'K');
        drawRect(p, 16, 9, 18, 21, 'K');
        drawRect(p, 12, 14, 16, 16, 'K');
        drawRect(p, 9, 8, 10, 21, 'W');
        break;
    case 300: // Group3D: an etched frame with a caption gap
        drawFrame(p, 5, 9, 23, 23, 'D', 'D');
        drawFrame(p, 6, 10, 24, 24, 'W', 'W');
        drawRect(p, 8, 9, 16, 11, 'L');
        drawRect(p, 9, 7, 15, 10, 'B');
        break;
    case 400: // Button3D: a raised button
        drawFrame(p, 5, 8, 23, 20, 'W', 'K');
        drawFrame(p, 6, 9, 22, 19, 'L', 'D');
        drawRect(p, 10, 13, 18, 15, 'K');
        break;
    case 500: // Edit3D: a sunken field with a caret
        drawFrame(p, 4, 9, 24, 19, 'D', 'W');
        drawRect(p, 5, 10, 23, 18, 'W');
        drawRect(p, 8, 11, 9, 17, 'K');
        break;
    case 600: // RededuList3D: rows with marks
        drawFrame(p, 4, 4, 24, 24, 'D', 'W');
        drawRect(p, 5, 5, 23, 23, 'W');
        for (int row = 0; row < 4; ++row) {
            drawRect(p, 7, 7 + row * 4, 9, 9 + row * 4, 'R');
            drawRect(p, 11, 7 + row * 4, 21, 8 + row * 4, 'K');
        }
        break;
    case 700: // Check3D: a box with a mark
        drawFrame(p, 5, 8, 17, 20, 'D', 'W');
        drawRect(p, 6, 9, 16, 19, 'W');
        drawRect(p, 8, 12, 10, 16, 'K');
        drawRect(p, 10, 14, 12, 17, 'K');
        drawRect(p, 12, 10, 14, 15, 'K');
        drawRect(p, 19, 13, 24, 15, 'K');
        break;
    case 800: // Line3D: a two-coloured line
        drawRect(p, 4, 13, 24, 14, 'W');
        drawRect(p, 4, 14, 24, 15, 'D');
        break;
    default: break;
    }
}

Picture toolboxPicture(WORD group, int variant) {
    Picture p;
    for (auto& row : p)
        row.assign(kTile, 'L');
    if (variant == 1) {
        drawFrame(p, 0, 0, kTile, kTile, 'K', 'W');
    } else {
        drawFrame(p, 0, 0, kTile, kTile, 'W', 'K');
        drawFrame(p, 1, 1, kTile - 1, kTile - 1, 'L', 'D');
    }
    drawSign(p, group);
    return p;
}

std::vector<Picture>& pictureStore() {
    static std::vector<Picture> store;
    return store;
}

void registerResources(HINSTANCE module) {
    using platform::resources::addBitmap;
    addBitmap(module, zized::kCheckUpBitmap, kCheckUp);
    addBitmap(module, zized::kCheckDownBitmap, kCheckDown);
    addBitmap(module, zized::kCheckUpPressedBitmap, kCheckUpPressed);
    addBitmap(module, zized::kCheckDownPressedBitmap, kCheckDownPressed);
    addBitmap(module, zized::kCheckMarkBitmap, kCheckMark);
    addBitmap(module, zized::kCheckBlankBitmap, kCheckBlank);

    auto& store = pictureStore();
    store.clear();
    store.reserve(8 * 4);
    for (WORD group = 100; group <= 800; group = WORD(group + 100)) {
        for (int variant = 0; variant < 4; ++variant) {
            store.push_back(toolboxPicture(group, variant));
            platform::resources::PixelTable table;
            const bool monochrome = variant >= 2;
            table.bitsPerPixel = monochrome ? 1 : 4;
            table.legend = monochrome ? "K=000000 D=000000 B=000000 R=000000 W=FFFFFF L=FFFFFF"
                                      : "K=000000 D=808080 W=FFFFFF L=C0C0C0 B=000080 R=800000";
            for (const std::string& row : store.back())
                table.rows.emplace_back(row);
            addBitmap(module, WORD(group + variant), std::move(table));
        }
    }
}

HBITMAP loadBitmap(WORD id) {
    return LoadBitmap(zizedInstance, MAKEINTRESOURCE(id));
}

void loadBitmaps() {
    g_bitmaps.hbCHECKUP = loadBitmap(zized::kCheckUpBitmap);
    g_bitmaps.hbCHECKUPc = loadBitmap(zized::kCheckUpPressedBitmap);
    g_bitmaps.hbCHECKDOWN = loadBitmap(zized::kCheckDownBitmap);
    g_bitmaps.hbCHECKDOWNc = loadBitmap(zized::kCheckDownPressedBitmap);
    g_bitmaps.hbCHECKMARK = loadBitmap(zized::kCheckMarkBitmap);
    g_bitmaps.hbCHECKBLANK = loadBitmap(zized::kCheckBlankBitmap);
    CI_RegisterFileBitmap(zized::kCheckMarkBitmap, g_bitmaps.hbCHECKMARK);
    CI_RegisterFileBitmap(zized::kCheckBlankBitmap, g_bitmaps.hbCHECKBLANK);
}

void deleteBitmaps() {
    // Items must not reach the marks any more before they go.
    CI_RegisterFileBitmap(zized::kCheckMarkBitmap, HBITMAP());
    CI_RegisterFileBitmap(zized::kCheckBlankBitmap, HBITMAP());
    for (HBITMAP* b : {&g_bitmaps.hbCHECKUP, &g_bitmaps.hbCHECKUPc, &g_bitmaps.hbCHECKDOWN,
                       &g_bitmaps.hbCHECKDOWNc, &g_bitmaps.hbCHECKMARK, &g_bitmaps.hbCHECKBLANK}) {
        if (*b) DeleteObject(*b);
        *b = HBITMAP();
    }
}

int moduleEntry(HINSTANCE instance) {
    registerResources(instance);
    return LibMain(instance, 0, 0, nullptr);
}

int moduleExit(int) {
    platform::resources::removeAll(zizedInstance);
    return 1;
}

} // namespace

TOLVERA_MODULE("ZIZED.VBX", moduleEntry, moduleExit);

extern "C" {

// The RededuList3D model comes with the choice-list control; until it is part of the module its
// place in the registration order stays empty.
extern MODEL RededuList3DModel __attribute__((weak));

int LibMain(HINSTANCE hInstance, WORD, WORD, LPSTR) {
    zizedInstance = hInstance;
    VBHosts = 0;
    return 1;
}

BOOL VBINITCC(USHORT, BOOL) {
    LPMODEL order[] = {&Button3DModel, &Group3DModel, &Text3DModel, &Zized3DModel,
                       &Edit3DModel,   &Check3DModel, &Line3DModel, &RededuList3DModel};
    BOOL result = TRUE;
    for (LPMODEL model : order) {
        if (!model) continue;
        if (!VBZYRRegisterModel(zizedInstance, model)) {
            result = FALSE;
            break;
        }
    }
    ++VBHosts;
    if (VBHosts == 1 && result) {
        GLEnable();
        CSTD_Enable(zizedInstance);
        loadBitmaps();
    }
    return result;
}

void VBTERMCC() {
    if (VBHosts == 0) return;
    if (--VBHosts > 0) return;
    GLDisable();
    CSTD_Disable();
    deleteBitmaps();
}

} // extern "C"

TOLVERA_EXPORT_ALIAS(LibMain, LIBMAIN);

namespace zized {
const Bitmaps& bitmaps() {
    return g_bitmaps;
}
HINSTANCE instance() {
    return zizedInstance;
}
int hosts() {
    return VBHosts;
}
} // namespace zized
