// Which picture goes under which number, and their registration in the program's module.
#include "app/resources/pictures.h"

#include "app/resources/picture_tables.h"

namespace tlv20 {

namespace {

using namespace pictures;

// clang-format off
constexpr PictureEntry kEntries[] = {
    {kPictureMainButton1, "kPictureMainButton1", "main window Button3D1, New Record", "a contact card with a yellow star", &kNewRecord},
    {kPictureMainButton2, "kPictureMainButton2", "main window Button3D2, Tutorial", "a speech balloon with a question mark", &kTutorial},
    {kPictureMainButton3, "kPictureMainButton3", "main window Button3D3, Delete Record", "a contact card with a red cross", &kDeleteRecord},
    {kPictureMainButton4, "kPictureMainButton4", "main window Button3D4, Open File", "a yellow folder opening", &kOpenFile},
    {kPictureMainButton5, "kPictureMainButton5", "main window Button3D5, New File", "a blank page with a folded corner", &kNewFile},
    {kPictureMainButton6, "kPictureMainButton6", "main window Button3D6, Save", "a floppy disk", &kSave},
    {kPictureMainButton7, "kPictureMainButton7", "main window Button3D7, Search", "a magnifying glass", &kSearch},
    {kPictureMainButton8, "kPictureMainButton8", "main window Button3D8, Undelete Record", "a contact card and a blue arrow turning back", &kUndeleteRecord},
    {kPictureMainButton9, "kPictureMainButton9", "main window Button3D9, Search Next", "a small magnifying glass and an arrow to the right", &kSearchNext},
    {kPictureMainButton10, "kPictureMainButton10", "main window Button3D10, Search Previous", "a small magnifying glass and an arrow to the left", &kSearchPrevious},
    {kPictureMainButton11, "kPictureMainButton11", "main window Button3D11, quick form print", "a printer with a form page coming out", &kQuickPrint},
    {kPictureMainButton12, "kPictureMainButton12", "main window Button3D12, Label Design", "an address label and a pencil", &kLabelDesign},
    {kPictureMainButton13, "kPictureMainButton13", "main window Button3D13, Form Design", "a page holding two columns of labels", &kFormDesign},
    {kPictureMainButton14, "kPictureMainButton14", "main window Button3D14, Notepad", "a yellow spiral notepad", &kNotepad},
    {kPictureMainButton15, "kPictureMainButton15", "main window Button3D15, File Manager", "a filing cabinet", &kFileManager},
    {kPictureMainButton16, "kPictureMainButton16", "main window Button3D16, Calculator", "a calculator", &kCalculator},
    {kPictureMainButton17, "kPictureMainButton17", "main window Button3D17, Dial", "a telephone", &kDial},
    {kPictureMainButton18, "kPictureMainButton18", "main window Button3D18, Copy Record", "a clipboard holding a contact card", &kCopyRecord},
    {kPictureMainButton19, "kPictureMainButton19", "main window Button3D19, Field Composer", "a sheet whose lines mix purple fields and text", &kFieldComposer},

    {kPictureIndexButton1, "kPictureIndexButton1", "index window Button3D19, Index List Toggle", "a list whose entries hang in folders", &kIndexListToggle},
    {kPictureIndexButton2, "kPictureIndexButton2", "index window Button3D4, Category View", "three cards with red, green and blue tabs", &kCategoryView},
    {kPictureIndexButton3, "kPictureIndexButton3", "index window Button3D11, Notepad", "the main window's notepad", &kNotepad},
    {kPictureIndexButton4, "kPictureIndexButton4", "index window Button3D3, Erase", "the main window's card with a red cross", &kDeleteRecord},
    {kPictureIndexButton5, "kPictureIndexButton5", "index window Button3D7, Search", "the main window's magnifying glass", &kSearch},
    {kPictureIndexButton6, "kPictureIndexButton6", "index window Button3D1, Open All Folders", "two open folders", &kOpenAllFolders},
    {kPictureIndexButton7, "kPictureIndexButton7", "index window Button3D2, Close All Folders", "two closed folders", &kCloseAllFolders},

    {kPictureComposerMoveUp, "kPictureComposerMoveUp", "Field Composer Button3D3, Move Up", "a blue arrow up beside a list", &kMoveUp},
    {kPictureComposerMoveDown, "kPictureComposerMoveDown", "Field Composer Button3D4, Move Down", "a blue arrow down beside a list", &kMoveDown},
    {kPictureComposerInsertField, "kPictureComposerInsertField", "Field Composer Button3D7, Insert DataBase field", "a purple field row and a green plus", &kInsertField},
    {kPictureComposerErase, "kPictureComposerErase", "Field Composer Button3D11, Erase", "a red and white eraser", &kEraser},
    {kPictureComposerOpen, "kPictureComposerOpen", "Field Composer Button3D18, Open", "the opening folder", &kOpenFile},
    {kPictureComposerSave, "kPictureComposerSave", "Field Composer Button3D19, Save", "the floppy disk", &kSave},
    {kPictureComposerNew, "kPictureComposerNew", "Field Composer Button3D20, New", "the blank page", &kNewFile},
    {kPictureComposerFormatting, "kPictureComposerFormatting", "Field Composer SpecialF, Formatting", "a paragraph mark and a green plus", &kFormatting},

    {kPictureLabelFont, "kPictureLabelFont", "Label Design Button3D1, Font", "a large navy A and a small red a", &kFont},
    {kPictureLabelAlignCenter, "kPictureLabelAlignCenter", "Label Design Button3D2, Center Align", "bars centred on an upright red line", &kAlignCenter},
    {kPictureLabelAlignMiddle, "kPictureLabelAlignMiddle", "Label Design Button3D3, Middle Align", "bars centred on a red line across", &kAlignMiddle},
    {kPictureLabelAlignRight, "kPictureLabelAlignRight", "Label Design Button3D4, Right Align", "bars against a red line at the right", &kAlignRight},
    {kPictureLabelAlignLeft, "kPictureLabelAlignLeft", "Label Design Button3D5, Left Align", "bars against a red line at the left", &kAlignLeft},
    {kPictureLabelSave, "kPictureLabelSave", "Label Design Button3D6, Save Label", "the floppy disk", &kSave},
    {kPictureLabelNewField, "kPictureLabelNewField", "Label Design Button3D7, New Field", "the composer's purple field row and plus", &kInsertField},
    {kPictureLabelAlignBottom, "kPictureLabelAlignBottom", "Label Design Button3D8, Bottom Align", "bars standing on a red line", &kAlignBottom},
    {kPictureLabelAlignTop, "kPictureLabelAlignTop", "Label Design Button3D9, Top Align", "bars hanging from a red line", &kAlignTop},
    {kPictureLabelOpen, "kPictureLabelOpen", "Label Design Button3D10, Open Label", "the opening folder", &kOpenFile},
    {kPictureLabelErase, "kPictureLabelErase", "Label Design Button3D11, Erase", "the eraser", &kEraser},
    {kPictureLabelNew, "kPictureLabelNew", "Label Design Button3D12, New Label", "the blank page", &kNewFile},
    {kPictureLabelPrintTest, "kPictureLabelPrintTest", "Label Design Button3D13, Print Test", "a printer with a yellow label coming out", &kPrintTest},
    {kPictureLabelSetup, "kPictureLabelSetup", "Label Design Button3D14, Label Design Setup", "a grid of dots and a yellow set square", &kLabelSetup},
    {kPictureLabelText, "kPictureLabelText", "Label Design Button3D15, Text", "a capital A over a red line", &kTextTool},
    {kPictureLabelUndoMove, "kPictureLabelUndoMove", "Label Design Button3D16, Undo Move", "a box and a blue arrow back to its dotted old place", &kUndoMove},
    {kPictureLabelComposerFile, "kPictureLabelComposerFile", "Label Design Button3D19, Field Composer File", "the main window's Field Composer sheet", &kFieldComposer},
    {kPictureLabelCenter, "kPictureLabelCenter", "Label Design CButton, Center", "a box in the middle of a dotted area, arrows pointing in", &kCentre},

    {kPictureFormPrint, "kPictureFormPrint", "Form Design Button3D1, Print", "a printer with a page of text coming out", &kPrint},
    {kPictureFormDuplicate, "kPictureFormDuplicate", "Form Design Button3D2, Duplicate", "a yellow label and its copies in rows and columns", &kDuplicate},
    {kPictureFormOpen, "kPictureFormOpen", "Form Design Button3D4, Open Form File", "the opening folder", &kOpenFile},
    {kPictureFormNew, "kPictureFormNew", "Form Design Button3D5, New Form File", "the blank page", &kNewFile},
    {kPictureFormSave, "kPictureFormSave", "Form Design Button3D6, Save Form File", "the floppy disk", &kSave},
    {kPictureFormPageSetup, "kPictureFormPageSetup", "Form Design Button3D7, Printer and Page Setup", "a portrait page and a landscape page", &kPageSetup},
    {kPictureFormNewLabel, "kPictureFormNewLabel", "Form Design Button3D14, New Label", "a label with a yellow star", &kNewLabel},
    {kPictureFormEraseLabel, "kPictureFormEraseLabel", "Form Design Button3D15, Erase Label", "the eraser", &kEraser},
    {kPictureFormMark, "kPictureFormMark", "Form Design Button3D16, Mark", "a list with red check marks", &kMarkRecords},
    {kPictureFormReassign, "kPictureFormReassign", "Form Design Button3D17, Re-Assign", "a label and two green arrows swapping", &kReassign},
    {kPictureFormMergeOrder, "kPictureFormMergeOrder", "Form Design Button3D18, Merge Order", "label 1, an arrow, label 2", &kMergeOrder},
    {kPictureFormUndoMove, "kPictureFormUndoMove", "Form Design Button3D19, Undo Move", "Label Design's Undo Move", &kUndoMove},
    {kPictureFormCenter, "kPictureFormCenter", "Form Design CenterO, Center", "Label Design's Center", &kCentre},
};
// clang-format on

} // namespace

// Hands out a view of the rows, not a copy: kEntries has static storage, so the span stays valid
// for the whole run, nobody has to free it, and its elements are const. The rows stand grouped by
// window, and their numbers rise from 1001 to 1450, but nothing checks that order, so look a
// number up by scanning. Each row is filled by position: number, constant's name, button, what it
// shows, table. The three texts have the same type, so swapping two of them still compiles, and
// the quoted constant name has to be changed by hand whenever the constant itself is renamed.
std::span<const PictureEntry> pictureEntries() {
    // The array converts to a span by itself and brings its length along, so there is no separate
    // count to keep in step. A row added to kEntries therefore turns up both here and in
    // registerPictures. A new constant in the header does nothing until it has such a row: without
    // one it is missing from this list and no bitmap is added for its number. The table column
    // holds addresses only, which is why kEntries can be constexpr although the pixel tables are
    // defined in other source files. Reading this list for its numbers and texts does not touch
    // the pixels at all.
    return kEntries;
}

// Has to run before a window loads its button pictures, and with the same module handle that is
// later given to LoadBitmap, because the number is looked up within that module. The pixel tables
// are globals of other source files and are read here for the first time, so call this from
// ordinary start-up code and not from the initialiser of another global, where the order between
// source files is not fixed. The function returns nothing, so a caller gets no count of bitmaps
// back. The numbers are WORDs, the type MAKEINTRESOURCE works with, so a new one must stay within
// 16 bits.
void registerPictures(HINSTANCE module) {
    // Goes by rows, not by tables, so a shared drawing is added once for each number that uses it:
    // kSave goes in four times, as 1006, 1219, 1306 and 1406, and a change to its pixels alters
    // the Save button in all four windows. To give one window its own picture, point that row at
    // another table and leave the number alone. Each number must occur in one row only, since it
    // is the key a button loads by. The table pointer is followed without a test, so a row must
    // name a real table; leaving out the last column would make it null.
    for (const PictureEntry& entry : kEntries)
        platform::resources::addBitmap(module, entry.id, *entry.table);
}

} // namespace tlv20
