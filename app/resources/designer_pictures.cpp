// The pictures of the Label Design and Form Design windows.
#include "app/resources/picture_tables.h"

namespace tlv20::pictures {

// clang-format off
// A capital A over a red line.
const PixelTable kTextTool{4, kPalette, {
    "................",
    "......KKK.......",
    "......KKK.......",
    ".....KK.KK......",
    ".....KK.KK......",
    "....KK...KK.....",
    "....KK...KK.....",
    "...KKKKKKKKK....",
    "...KK.....KK....",
    "..KK.......KK...",
    "..KK.......KK...",
    ".KKKK.....KKKK..",
    "................",
    "..rrrrrrrrrrrr..",
    "................",
    "................",
}};

// A large navy A and a small red a.
const PixelTable kFont{4, kPalette, {
    "................",
    "....BB..........",
    "....BB..........",
    "...BBBB.........",
    "...B.BB.........",
    "..BB..BB........",
    "..BB..BB........",
    "..BBBBBB........",
    ".BB....BB..rrr..",
    ".BB....BB.r..rr.",
    "BBB....BBB..rrr.",
    "..........rr.rr.",
    "..........rr.rr.",
    "...........rr.rr",
    "................",
    "................",
}};

// Bars against a red line at the left.
const PixelTable kAlignLeft{4, kPalette, {
    ".r..............",
    ".r..............",
    ".rKKKKKKKKKK....",
    ".rKbbbbbbbbK....",
    ".rKKKKKKKKKK....",
    ".r..............",
    ".rKKKKKK........",
    ".rKbbbbK........",
    ".rKKKKKK........",
    ".r..............",
    ".rKKKKKKKKKKKKK.",
    ".rKbbbbbbbbbbbK.",
    ".rKKKKKKKKKKKKK.",
    ".r..............",
    ".r..............",
    "................",
}};

// Bars against a red line at the right.
const PixelTable kAlignRight{4, kPalette, {
    "..............r.",
    "..............r.",
    "....KKKKKKKKKKr.",
    "....KbbbbbbbbKr.",
    "....KKKKKKKKKKr.",
    "..............r.",
    "........KKKKKKr.",
    "........KbbbbKr.",
    "........KKKKKKr.",
    "..............r.",
    ".KKKKKKKKKKKKKr.",
    ".KbbbbbbbbbbbKr.",
    ".KKKKKKKKKKKKKr.",
    "..............r.",
    "..............r.",
    "................",
}};

// Bars centred on a red line.
const PixelTable kAlignCenter{4, kPalette, {
    ".......r........",
    ".......r........",
    "..KKKKKKKKKKK...",
    "..KbbbbbbbbbK...",
    "..KKKKKKKKKKK...",
    ".......r........",
    ".....KKKKK......",
    ".....KbbbK......",
    ".....KKKKK......",
    ".......r........",
    "KKKKKKKKKKKKKKK.",
    "KbbbbbbbbbbbbbK.",
    "KKKKKKKKKKKKKKK.",
    ".......r........",
    ".......r........",
    "................",
}};

// Bars hanging from a red line at the top.
const PixelTable kAlignTop{4, kPalette, {
    "................",
    "rrrrrrrrrrrrrrr.",
    "..KKK.KKK.KKK...",
    "..KbK.KbK.KbK...",
    "..KbK.KbK.KbK...",
    "..KbK.KbK.KbK...",
    "..KbK.KbK.KbK...",
    "..KbK.KKK.KbK...",
    "..KbK.....KbK...",
    "..KbK.....KbK...",
    "..KbK.....KbK...",
    "..KKK.....KbK...",
    "..........KbK...",
    "..........KbK...",
    "..........KKK...",
    "................",
}};

// Bars standing on a red line at the bottom.
const PixelTable kAlignBottom{4, kPalette, {
    "................",
    "..........KKK...",
    "..........KbK...",
    "..........KbK...",
    "..KKK.....KbK...",
    "..KbK.....KbK...",
    "..KbK.....KbK...",
    "..KbK.....KbK...",
    "..KbK.KKK.KbK...",
    "..KbK.KbK.KbK...",
    "..KbK.KbK.KbK...",
    "..KbK.KbK.KbK...",
    "..KbK.KbK.KbK...",
    "..KKK.KKK.KKK...",
    "rrrrrrrrrrrrrrr.",
    "................",
}};

// Bars centred on a red line across the middle.
const PixelTable kAlignMiddle{4, kPalette, {
    "..........KKK...",
    "..........KbK...",
    "..KKK.....KbK...",
    "..KbK.....KbK...",
    "..KbK.....KbK...",
    "..KbK.KKK.KbK...",
    "..KbK.KbK.KbK...",
    "rrKbKrKbKrKbKrr.",
    "..KbK.KbK.KbK...",
    "..KbK.KKK.KbK...",
    "..KbK.....KbK...",
    "..KbK.....KbK...",
    "..KKK.....KbK...",
    "..........KbK...",
    "..........KKK...",
    "................",
}};

// A box, a blue arrow back to its dotted old place.
const PixelTable kUndoMove{4, kPalette, {
    "D.D.D.D.D.......",
    "................",
    "D.......D.......",
    "......K.........",
    "D....KbK.D......",
    "....KbbbK.......",
    "D.DKbbbbbK......",
    ".....KbKKKKKKKKK",
    ".....KbKWWWWWWWK",
    ".....KbKWKKKKWWK",
    ".....KbbbbbbbbbK",
    ".....KKKWDDDDDWK",
    ".......KWWWWWWWK",
    ".......KWDDDWWWK",
    ".......KWWWWWWWK",
    ".......KKKKKKKKK",
}};

// A printer with a yellow label coming out.
const PixelTable kPrintTest{4, kPalette, {
    "....KKKKKKKK....",
    "....KWWWWWWK....",
    "....KWDDDDWK....",
    "..KKKKKKKKKKKK..",
    ".KWWWWWWWWWWWWK.",
    ".KWLLLLLLLLLLDK.",
    ".KWLLLLLLLLgLDK.",
    ".KDDDDDDDDDDDDK.",
    ".KKKKKKKKKKKKKK.",
    ".....KKKKKK.....",
    "....KYYYYYYK....",
    "....KYDDDDYK....",
    "....KYYYYYYK....",
    ".....KKKKKK.....",
    "................",
    "................",
}};

// A printer with a page of text coming out.
const PixelTable kPrint{4, kPalette, {
    "....KKKKKKKK....",
    "....KWWWWWWK....",
    "....KWDDDDWK....",
    "..KKKKKKKKKKKK..",
    ".KWWWWWWWWWWWWK.",
    ".KWLLLLLLLLLLDK.",
    ".KWLLLLLLLLgLDK.",
    ".KDDDDDDDDDDDDK.",
    ".KKKKKKKKKKKKKK.",
    "...KWWWWWWWWK...",
    "...KWDDDDDDWK...",
    "...KWWWWWWWWK...",
    "...KWDDDDWWWK...",
    "...KWWWWWWWWK...",
    "...KKKKKKKKKK...",
    "................",
}};

// A grid of dots and a yellow set square.
const PixelTable kLabelSetup{4, kPalette, {
    "KKKKKKKKKKKKKKK.",
    "KWWWWWWWWWWWWWK.",
    "KWDWWDWWDWWDWWK.",
    "KWWWWWWWWWWWWWK.",
    "KWWWWWWWWWWWWWK.",
    "KWDWWDWWDWWDWWK.",
    "KKWWWWWWWWWWWWK.",
    "KYKWWWWWWWWWWWK.",
    "KYYKWDWWDWWDWWK.",
    "KYKYKWWWWWWWWWK.",
    "KYKKYKWWWWWWWWK.",
    "KYKKKYKWDWWDWWK.",
    "KYKKKKYKWWWWWWK.",
    "KYYYYYYYKWWWWWK.",
    "KKKKKKKKKKKKKKK.",
    "................",
}};

// A box in the middle of a dotted area, arrows pointing in.
const PixelTable kCentre{4, kPalette, {
    "D.D.D.D.D.D.D.D.",
    "......K.........",
    "D....KbK......D.",
    "......K.........",
    "D.....K.......D.",
    "................",
    "D....KKKKK....D.",
    ".KK..KWWWK..KK..",
    "DKbKKKWWWKKKbKD.",
    ".KK..KWWWK..KK..",
    "D....KKKKK....D.",
    "................",
    "D.....K.......D.",
    "......K.........",
    "D....KbK......D.",
    "......K.........",
}};

// A label with a yellow star.
const PixelTable kNewLabel{4, kPalette, {
    "...........K....",
    "..........KYK...",
    "..........KYK...",
    ".......KKKKYKKKK",
    ".......KYYYYYYYK",
    "........KYYYYYK.",
    ".KKKKKKKKKYYYK..",
    "KWWWWWWWKYYKYYK.",
    "KWKKKKKKKYKKKYK.",
    "KWWWWWWKKKWK.KKK",
    "KWDDDDDDDWWK....",
    "KWWWWWWWWWWK....",
    "KWDDDDDWWWWK....",
    "KWWWWWWWWWWK....",
    ".KKKKKKKKKK.....",
    "................",
}};

// A yellow label and its white copies in rows and columns.
const PixelTable kDuplicate{4, kPalette, {
    "KKKKKKK.........",
    "KYYYYYK.KKKKKKK.",
    "KYKKKYK.KWWWWWK.",
    "KYYYYYK.KWKKKWK.",
    "KKKKKKK.KWWWWWK.",
    "........KKKKKKK.",
    "KKKKKKK.........",
    "KWWWWWK.KKKKKKK.",
    "KWKKKWK.KWWWWWK.",
    "KWWWWWK.KWKKKWK.",
    "KKKKKKK.KWWWWWK.",
    "........KKKKKKK.",
    "................",
    "................",
    "................",
    "................",
}};

// A label and two green arrows swapping.
const PixelTable kReassign{4, kPalette, {
    ".KKKKKKKKKK.....",
    "KWWWWWWWWWWK....",
    "KWKKKKKKWWWK....",
    "KWWWWWWWWWWK....",
    "KWDDDDDDDWWK....",
    "KWWWWWWWWWWK....",
    "KWDDDDDWWWWK....",
    "KWWWWWWWWWWKK...",
    ".KKKKKKKKKKKgK..",
    ".......KggggggK.",
    ".......KKKKKgK..",
    "..........K.K...",
    ".........KgKKKKK",
    "........KggggggK",
    ".........KgKKKKK",
    "..........K.....",
}};

// Label 1, an arrow, label 2.
const PixelTable kMergeOrder{4, kPalette, {
    "KKKKKKK.........",
    "KWWrWWK.........",
    "KWrrWWKbbbbbb...",
    "KWWrWWKbbbbbb...",
    "KWWrWWK....bb...",
    "KWrrrWK....bb...",
    "KKKKKKK..bbbbbb.",
    "..........bbbb..",
    "...........bb...",
    ".........KKKKKKK",
    ".........KWrrrWK",
    ".........KWWWrWK",
    ".........KWrrrWK",
    ".........KWrWWWK",
    ".........KWrrrWK",
    ".........KKKKKKK",
}};

// A list with red check marks.
const PixelTable kMarkRecords{4, kPalette, {
    "KKKKKKKKKKKKKKK.",
    "KWWWWWWWWWWWWWK.",
    "KWWWWKWWWWWWWWK.",
    "KWRWKKWKKKKKWWK.",
    "KWRRKWWWWWWWWWK.",
    "KWWRWWWWWWWWWWK.",
    "KWWWWWWKKKKKWWK.",
    "KWWWWWWWWWWWWWK.",
    "KWWWWKWWWWWWWWK.",
    "KWRWKKWKKKKWWWK.",
    "KWRRKWWWWWWWWWK.",
    "KWWRWWWWWWWWWWK.",
    "KWWWWWWKKKKKKWK.",
    "KWWWWWWWWWWWWWK.",
    "KKKKKKKKKKKKKKK.",
    "................",
}};

// A portrait page and a landscape page.
const PixelTable kPageSetup{4, kPalette, {
    "KKKKKKKKK.......",
    "KWWWWWWWKK......",
    "KWDDDDWWKWK.....",
    "KWWWWWWWKKKK....",
    "KWDDDDDDWWWK....",
    "KWWWWKKKKKKKKKKK",
    "KWDDDKWWWWWWWWWK",
    "KWWWWKWDDDDDDWWK",
    "KWDDDKWWWWWWWWWK",
    "KWWWWKWDDDDDWWWK",
    "KWDDDKWWWWWWWWWK",
    "KWWWWKKKKKKKKKKK",
    "KWDDDDDDWWWK....",
    "KWWWWWWWWWWK....",
    "KKKKKKKKKKKK....",
    "................",
}};
// clang-format on

} // namespace tlv20::pictures
