// The Field Composer's pictures; its Erase is also the designers' Erase.
#include "app/resources/picture_tables.h"

namespace tlv20::pictures {

// clang-format off
// A purple field row and a green plus.
const PixelTable kInsertField{4, kPalette, {
    "...........KKK..",
    "...........KgK..",
    ".........KKKgKKK",
    ".........KgggggK",
    ".........KKKgKKK",
    "...........KgK..",
    "...........KKK..",
    "................",
    "KKKKKKKKKKKKK...",
    "KPPPPPPPPPPPK...",
    "KPWWWWWWWPPPK...",
    "KPPPPPPPPPPPK...",
    "KKKKKKKKKKKKK...",
    "................",
    "................",
    "................",
}};

// A paragraph mark and a green plus.
const PixelTable kFormatting{4, kPalette, {
    "...........KKK..",
    "...........KgK..",
    ".........KKKgKKK",
    ".........KgggggK",
    ".........KKKgKKK",
    "..KKKKKK...KgK..",
    ".KKKKK.K...KKK..",
    ".KKKKK.K........",
    ".KKKKK.K........",
    "..KKKK.K........",
    ".....K.K........",
    ".....K.K........",
    ".....K.K........",
    ".....K.K........",
    ".....K.K........",
    "................",
}};

// A red and white eraser.
const PixelTable kEraser{4, kPalette, {
    "................",
    "................",
    "........KKKKKK..",
    ".......KrrrrrKK.",
    "......KrrrrrKrK.",
    ".....KrrrrrKrrK.",
    "....KrrrrrKrrK..",
    "...KWWWWWKrrK...",
    "..KWWWWWKrrK....",
    ".KWWWWWKrrK.....",
    ".KKKKKKKrK......",
    ".KWWWWWKK.......",
    ".KKKKKKK........",
    "................",
    ".DDDDDDDDDDDDD..",
    "................",
}};

// A blue arrow up beside a list with a selected row.
const PixelTable kMoveUp{4, kPalette, {
    "................",
    "........KKKKKKKK",
    "........KWWWWWWK",
    "...K....KWKKKKWK",
    "..KbK...KWWWWWWK",
    ".KbbbK..KBBBBBBK",
    "KbbbbbK.KBWWWWBK",
    "KKbbbKK.KBBBBBBK",
    ".KbbbK..KWWWWWWK",
    ".KbbbK..KWKKKKWK",
    ".KbbbK..KWWWWWWK",
    ".KKKKK..KWKKKWWK",
    "........KWWWWWWK",
    "........KKKKKKKK",
    "................",
    "................",
}};

// A blue arrow down beside a list with a selected row.
const PixelTable kMoveDown{4, kPalette, {
    "................",
    "........KKKKKKKK",
    "........KWWWWWWK",
    ".KKKKK..KWKKKKWK",
    ".KbbbK..KWWWWWWK",
    ".KbbbK..KBBBBBBK",
    ".KbbbK..KBWWWWBK",
    "KKbbbKK.KBBBBBBK",
    "KbbbbbK.KWWWWWWK",
    ".KbbbK..KWKKKKWK",
    "..KbK...KWWWWWWK",
    "...K....KWKKKWWK",
    "........KWWWWWWK",
    "........KKKKKKKK",
    "................",
    "................",
}};
// clang-format on

} // namespace tlv20::pictures
