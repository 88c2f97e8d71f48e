// The library's bitmaps, as pixel tables: K black, D gray, L light gray, W white.
#include "platform/resources.h"

#include "bevkit/bevkit_internal.h"

namespace bevkit {

namespace {
// Shared by the three tables, so a letter stands for the same colour in each. L equals the stock
// light gray brush that is also the background of the popup classes, so the surround of the check
// mark and the arrow merges with it when copied as it is.
constexpr std::string_view kLegend = "K=000000 D=808080 L=C0C0C0 W=FFFFFF";
}

// Has to run before the shared objects are created, because those load the bitmaps by the same ids
// from the same module. Rows within a table have equal length and their number is the height: the
// check mark is 8 by 7, the arrow 9 by 9, the mask 8 by 8. The mask alternates in both directions
// over an even size, so copies laid side by side continue the pattern without a seam.
void registerBitmaps(HINSTANCE module) {
    // The check mark of checked menu items.
    platform::resources::addBitmap(module, kCheckMarkBitmap,
                                   {4,
                                    kLegend,
                                    {
                                        "LLLLLLKK",
                                        "LLLLLKKL",
                                        "LKLLKKLL",
                                        "KKLKKLLL",
                                        "KKKKLLLL",
                                        "KKKLLLLL",
                                        "KKLLLLLL",
                                    }});
    // The arrow of menu items that open a submenu.
    platform::resources::addBitmap(module, kSubmenuBitmap,
                                   {4,
                                    kLegend,
                                    {
                                        "LLDDLLLLL",
                                        "LLDKDLLLL",
                                        "LLDKKDLLL",
                                        "LLDKKKDLL",
                                        "LLDKKKKLL",
                                        "LLDKKKWLL",
                                        "LLDKKWLLL",
                                        "LLDKWLLLL",
                                        "LLDWLLLLL",
                                    }});
    // The dither pattern of disabled buttons.
    platform::resources::addBitmap(module, kMaskBitmap,
                                   {1,
                                    kLegend,
                                    {
                                        "KWKWKWKW",
                                        "WKWKWKWK",
                                        "KWKWKWKW",
                                        "WKWKWKWK",
                                        "KWKWKWKW",
                                        "WKWKWKWK",
                                        "KWKWKWKW",
                                        "WKWKWKWK",
                                    }});
}

} // namespace bevkit
