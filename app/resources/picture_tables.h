// The pixel tables behind the contact book's pictures, shared between the files that draw them
// and the table that registers them.
#pragma once

#include <string_view>

#include "platform/resources.h"

namespace tlv20::pictures {

using platform::resources::PixelTable;

// The sixteen colours of the VGA palette. "." is the button face (light gray) where the picture
// leaves it showing; "L" is light gray drawn as part of a thing (a printer's body, a shutter).
inline constexpr std::string_view kPalette = ".=C0C0C0 L=C0C0C0 K=000000 W=FFFFFF D=808080 "
                                             "R=800000 r=FF0000 G=008000 g=00FF00 O=808000 "
                                             "Y=FFFF00 B=000080 b=0000FF P=800080 m=FF00FF "
                                             "T=008080 c=00FFFF";

// main_toolbar_pictures.cpp
extern const PixelTable kNewFile, kOpenFile, kSave, kNewRecord, kDeleteRecord, kUndeleteRecord, kSearch,
    kSearchNext, kSearchPrevious, kFieldComposer, kLabelDesign, kFormDesign, kQuickPrint, kCopyRecord, kDial,
    kNotepad, kFileManager, kCalculator, kTutorial;
// index_pictures.cpp
extern const PixelTable kIndexListToggle, kCategoryView, kOpenAllFolders, kCloseAllFolders;
// composer_pictures.cpp
extern const PixelTable kInsertField, kFormatting, kEraser, kMoveUp, kMoveDown;
// designer_pictures.cpp (Label Design and Form Design)
extern const PixelTable kTextTool, kFont, kAlignLeft, kAlignRight, kAlignCenter, kAlignTop, kAlignBottom,
    kAlignMiddle, kUndoMove, kPrintTest, kPrint, kLabelSetup, kCentre, kNewLabel, kDuplicate, kReassign,
    kMergeOrder, kMarkRecords, kPageSetup;

} // namespace tlv20::pictures
