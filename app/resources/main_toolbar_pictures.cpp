// The main window's toolbar pictures.
#include "app/resources/picture_tables.h"

namespace tlv20::pictures {

// clang-format off
// A blank page with its corner folded over.
const PixelTable kNewFile{4, kPalette, {
    "................",
    "...KKKKKKK......",
    "...KWWWWWKK.....",
    "...KWWWWWKWK....",
    "...KWWWWWKWWK...",
    "...KWWWWWKKKKK..",
    "...KWWWWWWWWWK..",
    "...KWWWWWWWWWK..",
    "...KWWWWWWWWWK..",
    "...KWWWWWWWWWK..",
    "...KWWWWWWWWWK..",
    "...KWWWWWWWWWK..",
    "...KWWWWWWWWWK..",
    "...KWWWWWWWWWK..",
    "...KKKKKKKKKKK..",
    "................",
}};

// A yellow folder opening, an arrow curving out of it.
const PixelTable kOpenFile{4, kPalette, {
    "................",
    ".........KKK....",
    "........K...K.K.",
    ".............KK.",
    ".KKK........KKK.",
    "KYYYK...........",
    "KYOOOKKKKKKK....",
    "KYOOOOOOOOOK....",
    "KYOOKKKKKKKKKKKK",
    "KYOKWYYYYYYYYYK.",
    "KYKWYYYYYYYYYK..",
    "KKWYYYYYYYYYK...",
    "KWYYYYYYYYYK....",
    "KKKKKKKKKKK.....",
    "................",
    "................",
}};

// A floppy disk: navy shell, white label, metal shutter.
const PixelTable kSave{4, kPalette, {
    "................",
    ".KKKKKKKKKKKKKK.",
    ".KBKWWWWWWWWKBK.",
    ".KBKWDDDDDDWKBK.",
    ".KBKWWWWWWWWKBK.",
    ".KBKWDDDDDDWKBK.",
    ".KBKWWWWWWWWKBK.",
    ".KBBKKKKKKKKBBK.",
    ".KBBBBBBBBBBBBK.",
    ".KBBKKKKKKKKBBK.",
    ".KBBKLLKKLLLKBK.",
    ".KBBKLLKKLLLKBK.",
    ".KBBKLLKKLLLKBK.",
    ".KBBKLLLLLLLKBK.",
    ".KKKKKKKKKKKKKK.",
    "................",
}};

// A contact card with a yellow star.
const PixelTable kNewRecord{4, kPalette, {
    "...........K....",
    "..........KYK...",
    "..........KYK...",
    ".......KKKKYKKKK",
    ".......KYYYYYYYK",
    "KKKKKKKKKYYYYYK.",
    "KWWWWWWWWKYYYK..",
    "KWKKKKKWKYYKYYK.",
    "KrrrrrrrKYKKKYK.",
    "KWWWWWWKKKWK.KKK",
    "KWDDDDDDDWWK....",
    "KWWWWWWWWWWK....",
    "KWDDDDDDWWWK....",
    "KWWWWWWWWWWK....",
    "KKKKKKKKKKKK....",
    "................",
}};

// A contact card with a red cross.
const PixelTable kDeleteRecord{4, kPalette, {
    "........rr....rr",
    "........rrr..rrr",
    ".........rrrrrr.",
    "..........rrrr..",
    "..........rrrr..",
    "KKKKKKKKKrrrrrr.",
    "KWWWWWWWrrrK.rrr",
    "KWKKKKKWrrWK..rr",
    "KrrrrrrrrrrK....",
    "KWWWWWWWWWWK....",
    "KWDDDDDDDWWK....",
    "KWWWWWWWWWWK....",
    "KWDDDDDDWWWK....",
    "KWWWWWWWWWWK....",
    "KKKKKKKKKKKK....",
    "................",
}};

// A contact card and a blue arrow turning back.
const PixelTable kUndeleteRecord{4, kPalette, {
    ".......K........",
    "......KbKKKKKK..",
    ".....KbbbbbbbbK.",
    "......KbKKKKKbbK",
    ".......K.....KbK",
    ".............KbK",
    "KKKKKKKKKKKKKbbK",
    "KWWWWWWWWKKKbbK.",
    "KWKKKKKWWKbbbK..",
    "KrrrrrrrrKKKK...",
    "KWWWWWWWWWWK....",
    "KWDDDDDDDWWK....",
    "KWWWWWWWWWWK....",
    "KWDDDDDDWWWK....",
    "KWWWWWWWWWWK....",
    "KKKKKKKKKKKK....",
}};

// A magnifying glass.
const PixelTable kSearch{4, kPalette, {
    "...KKKK.........",
    ".KKWWWcKK.......",
    ".KWWcccccK......",
    "KWWccccccDK.....",
    "KWccccccccK.....",
    "KWccccccccK.....",
    "KcccccccDDK.....",
    ".KccccccDK......",
    ".KKcccDDKKK.....",
    "...KKKKKKDKK....",
    ".........KDDKK..",
    "..........KDDKK.",
    "...........KDDKK",
    "............KDDK",
    ".............KKK",
    "................",
}};

// A small magnifying glass and an arrow to the right.
const PixelTable kSearchNext{4, kPalette, {
    "..KKKK..........",
    ".KWWccK.........",
    "KWccccDK........",
    "KWccccDK........",
    "KcccccDK........",
    "KccccDDK........",
    ".KcDDDKKK.......",
    "..KKKKKDKK......",
    ".......KDDK.....",
    "........KKK.K...",
    "............KK..",
    "........KKKKKbK.",
    "........KbbbbbbK",
    "........KKKKKbK.",
    "............KK..",
    "............K...",
}};

// A small magnifying glass and an arrow to the left.
const PixelTable kSearchPrevious{4, kPalette, {
    "..KKKK..........",
    ".KWWccK.........",
    "KWccccDK........",
    "KWccccDK........",
    "KcccccDK........",
    "KccccDDK........",
    ".KcDDDKKK.......",
    "..KKKKKDKK......",
    ".......KDDK.....",
    "........KKKK....",
    "..........KK....",
    ".........KbKKKKK",
    "........KbbbbbbK",
    ".........KbKKKKK",
    "..........KK....",
    "...........K....",
}};

// A sheet whose lines mix purple fields with black text.
const PixelTable kFieldComposer{4, kPalette, {
    "................",
    ".KKKKKKKKKKKKK..",
    ".KWWWWWWWWWWWK..",
    ".KWPPPPPWKKKWK..",
    ".KWWWWWWWWWWWK..",
    ".KWKKKWPPPPPWK..",
    ".KWWWWWWWWWWWK..",
    ".KWPPPPWKKWWWK..",
    ".KWWWWWWWWWWWK..",
    ".KWKKWPPPPPPWK..",
    ".KWWWWWWWWWWWK..",
    ".KWPPPPPWWWWWK..",
    ".KWWWWWWWWWWWK..",
    ".KKKKKKKKKKKKKD.",
    "..DDDDDDDDDDDDD.",
    "................",
}};

// An address label and a pencil.
const PixelTable kLabelDesign{4, kPalette, {
    "..............KK",
    ".............KrR",
    "............KYKR",
    "...........KYYYK",
    ".KKKKKKKKKKYYYK.",
    "KWWWWWWWWKYYYK..",
    "KWKKKKKKKDYYK...",
    "KWWWWWWWKWDK....",
    "KWDDDDDDKKKK....",
    "KWWWWWWWWWWK....",
    "KWDDDDDWWWWK....",
    "KWWWWWWWWWWK....",
    ".KKKKKKKKKK.....",
    "................",
    "................",
    "................",
}};

// A page holding two columns of labels.
const PixelTable kFormDesign{4, kPalette, {
    ".KKKKKKKKKKKKK..",
    ".KWWWWWWWWWWWK..",
    ".KWYYYYWYYYYWK..",
    ".KWYKKYWYKKYWK..",
    ".KWYYYYWYYYYWK..",
    ".KWWWWWWWWWWWK..",
    ".KWYYYYWYYYYWK..",
    ".KWYKKYWYKKYWK..",
    ".KWYYYYWYYYYWK..",
    ".KWWWWWWWWWWWK..",
    ".KWYYYYWYYYYWK..",
    ".KWYKKYWYKKYWK..",
    ".KWYYYYWYYYYWK..",
    ".KWWWWWWWWWWWK..",
    ".KKKKKKKKKKKKKD.",
    "..DDDDDDDDDDDDD.",
}};

// A printer with a form page coming out.
const PixelTable kQuickPrint{4, kPalette, {
    "....KKKKKKKK....",
    "....KWWWWWWK....",
    "....KWDDDDWK....",
    "..KKKKKKKKKKKK..",
    ".KWWWWWWWWWWWWK.",
    ".KWLLLLLLLLLLDK.",
    ".KWLLLLLLLLgLDK.",
    ".KDDDDDDDDDDDDK.",
    ".KKKKKKKKKKKKKK.",
    "..KWWWWWWWWWK...",
    "..KWYYYWYYYWK...",
    "..KWWWWWWWWWK...",
    "..KWYYYWYYYWK...",
    "..KWWWWWWWWWK...",
    "..KKKKKKKKKKK...",
    "................",
}};

// A clipboard holding a contact card.
const PixelTable kCopyRecord{4, kPalette, {
    ".....KKKKK......",
    "..KKKKDWDKKKK...",
    ".KOOKDDDDDKOOK..",
    ".KOOKKKKKKKOOK..",
    ".KOWWWWWWWWWOK..",
    ".KOWKKKKKWWWOK..",
    ".KOWrrrrrrrWOK..",
    ".KOWWWWWWWWWOK..",
    ".KOWDDDDDDWWOK..",
    ".KOWWWWWWWWWOK..",
    ".KOWDDDDDWWWOK..",
    ".KOWWWWWWWWWOK..",
    ".KOWDDDDDDDWOK..",
    ".KOOOOOOOOOOOK..",
    ".KKKKKKKKKKKKK..",
    "................",
}};

// A telephone.
const PixelTable kDial{4, kPalette, {
    "................",
    "................",
    "..KKKKKKKKKKKK..",
    ".KDDDDDDDDDDDDK.",
    "KDDKKKKKKKKKKDDK",
    "KDK..........KDK",
    "KKK..KKKKKK..KKK",
    "....KDWDWDWK....",
    "...KDDDDDDDDK...",
    "...KDWKWKWKDK...",
    "..KDDDDDDDDDDK..",
    "..KDWKWKWKWKDK..",
    "..KDDDDDDDDDDK..",
    ".KDDDDDDDDDDDDK.",
    ".KKKKKKKKKKKKKK.",
    "................",
}};

// A yellow spiral notepad.
const PixelTable kNotepad{4, kPalette, {
    "..W.W.W.W.W.W...",
    ".KDKDKDKDKDKDK..",
    ".KKKKKKKKKKKKK..",
    ".KYYYYYYYYYYYK..",
    ".KYYYYYYYYYYYK..",
    ".KYBBBBBBBBBYK..",
    ".KYYYYYYYYYYYK..",
    ".KYBBBBBBBBBYK..",
    ".KYYYYYYYYYYYK..",
    ".KYBBBBBBBBBYK..",
    ".KYYYYYYYYYYYK..",
    ".KYBBBBBBYYYYK..",
    ".KYYYYYYYYYYYK..",
    ".KYYYYYYYYYYYKD.",
    ".KKKKKKKKKKKKKD.",
    "..DDDDDDDDDDDDD.",
}};

// A filing cabinet of three drawers.
const PixelTable kFileManager{4, kPalette, {
    "...KKKKKKKKKK...",
    "..KWWWWWWWWKK...",
    ".KKKKKKKKKKDK...",
    ".KWLLLLLLLDKK...",
    ".KWLLKKKLLDKK...",
    ".KWLLLLLLLDKK...",
    ".KDDDDDDDDDKK...",
    ".KWLLLLLLLDKK...",
    ".KWLLKKKLLDKK...",
    ".KWLLLLLLLDKK...",
    ".KDDDDDDDDDKK...",
    ".KWLLLLLLLDKK...",
    ".KWLLKKKLLDKK...",
    ".KWLLLLLLLDK....",
    ".KKKKKKKKKKK....",
    "................",
}};

// A calculator with a green display.
const PixelTable kCalculator{4, kPalette, {
    "..KKKKKKKKKKK...",
    "..KWWWWWWWWWK...",
    "..KWKKKKKKKDK...",
    "..KWKgggggKDK...",
    "..KWKKKKKKKDK...",
    "..KWWWWWWWWDK...",
    "..KWKKWKKWKKK...",
    "..KWKKWKKWrrK...",
    "..KWWWWWWWWDK...",
    "..KWKKWKKWKKK...",
    "..KWKKWKKWKKK...",
    "..KWWWWWWWWDK...",
    "..KWKKWKKWKKK...",
    "..KWKKWKKWKKK...",
    "..KDDDDDDDDDK...",
    "..KKKKKKKKKKK...",
}};

// A speech balloon with a question mark.
const PixelTable kTutorial{4, kPalette, {
    "....KKKKKKK.....",
    "..KKWWWWWWWKK...",
    ".KWWWWBBBWWWWK..",
    "KWWWWBBWBBWWWWK.",
    "KWWWWWWWBBWWWWK.",
    "KWWWWWWBBWWWWWK.",
    "KWWWWWBBWWWWWWK.",
    "KWWWWWBBWWWWWWK.",
    ".KWWWWWWWWWWWK..",
    "..KKWWBBWWWKK...",
    "....KKKKKKK.....",
    "...KWK..........",
    "..KWK...........",
    ".KK.............",
    "................",
    "................",
}};
// clang-format on

} // namespace tlv20::pictures
