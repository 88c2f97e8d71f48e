// The index window's toolbar pictures.
#include "app/resources/picture_tables.h"

namespace tlv20::pictures {

// clang-format off
// A list whose entries hang in folders, as the hierarchical list shows them.
const PixelTable kIndexListToggle{4, kPalette, {
    "KKKKKKKKKKKKKKK.",
    "KWWWWWWWWWWWWWK.",
    "KWKKKWKKKKKWWWK.",
    "KWKYYKWWWWWWWWK.",
    "KWKKKKWWWWWWWWK.",
    "KWWDWWWWWWWWWWK.",
    "KWWDDDWKKKKKWWK.",
    "KWWDWWWWWWWWWWK.",
    "KWWDDDWKKKKWWWK.",
    "KWWWWWWWWWWWWWK.",
    "KWKKKWKKKKKKWWK.",
    "KWKYYKWWWWWWWWK.",
    "KWKKKKWWWWWWWWK.",
    "KWWWWWWWWWWWWWK.",
    "KKKKKKKKKKKKKKK.",
    "................",
}};

// Three cards with red, green and blue tabs.
const PixelTable kCategoryView{4, kPalette, {
    "..........KKKKK.",
    "..........KrrrK.",
    ".KKKKKKKKKKKKKK.",
    ".KWWWWKKKKKWWWK.",
    ".KWWWWKgggKWWWK.",
    ".KKKKKKKKKKKKKK.",
    ".KWWWWWWWWWWWWK.",
    ".KKKKKWWWWWWWWK.",
    ".KbbbKWWWWWWWWK.",
    ".KKKKKKKKKKKKKK.",
    ".KWWWWWWWWWWWWK.",
    ".KWDDDDDDDDWWWK.",
    ".KWWWWWWWWWWWWK.",
    ".KWDDDDDWWWWWWK.",
    ".KWWWWWWWWWWWWK.",
    ".KKKKKKKKKKKKKK.",
}};

// Two open folders.
const PixelTable kOpenAllFolders{4, kPalette, {
    "................",
    "....KKKK........",
    "...KWYYYK.......",
    "...KYOOOOKKKKK..",
    "...KYOKKKKKKKKKK",
    "...KYKWYYYYYYYK.",
    "...KKWYYYYYYYK..",
    ".KKKKYYYYYYYK...",
    "KWYYYKKKKKKK....",
    "KYOOOOKKKKK.....",
    "KYOKKKKKKKKKK...",
    "KYKWYYYYYYYK....",
    "KKWYYYYYYYK.....",
    "KWYYYYYYYK......",
    "KKKKKKKKK.......",
    "................",
}};

// Two closed folders.
const PixelTable kCloseAllFolders{4, kPalette, {
    "................",
    ".....KKKK.......",
    "....KYYYYK......",
    "....KKKKKKKKKK..",
    "....KWWWWWWWWK..",
    "....KWYYYYYYOK..",
    "....KWYYYYYYOK..",
    ".KKKKOOOOOOOOK..",
    "KYYYYKKKKKKKKK..",
    "KKKKKKKKKK......",
    "KWWWWWWWWK......",
    "KWYYYYYYOK......",
    "KWYYYYYYOK......",
    "KOOOOOOOOK......",
    "KKKKKKKKKK......",
    "................",
}};
// clang-format on

} // namespace tlv20::pictures
