// The contact book's pictures: every picture button of its windows, and the index list's mark
// boxes, as 16-colour bitmaps registered in the program's module.
//
// A picture's resource number says where it goes: 1000 + n for the main window's Button3Dn,
// 1100 + its place in the index window's toolbar (top to bottom), then 1200 + n, 1300 + n and
// 1400 + n for Button3Dn of the Field Composer, the Label Design and the Form Design windows;
// the buttons of those windows without a number take 1250, 1350 and 1450. Buttons of different
// windows that do the same thing (New, Open, Save, Erase, ...) show the same picture.
#pragma once

#include <span>
#include <string_view>

#include "platform/resources.h"
#include "platform/types.h"

namespace tlv20 {

// ---- main window toolbar (TolveraForm): 1000 + the number of Button3Dn -------------------------
constexpr WORD kPictureMainButton1 = 1001;  // New Record: a card with a yellow star
constexpr WORD kPictureMainButton2 = 1002;  // Tutorial: a speech balloon with a question mark
constexpr WORD kPictureMainButton3 = 1003;  // Delete Record: a card with a red cross
constexpr WORD kPictureMainButton4 = 1004;  // Open File: an opening yellow folder
constexpr WORD kPictureMainButton5 = 1005;  // New File: a blank page, corner folded
constexpr WORD kPictureMainButton6 = 1006;  // Save: a floppy disk
constexpr WORD kPictureMainButton7 = 1007;  // Search: a magnifying glass
constexpr WORD kPictureMainButton8 = 1008;  // Undelete Record: a card and an arrow turning back
constexpr WORD kPictureMainButton9 = 1009;  // Search Next: a small glass and an arrow right
constexpr WORD kPictureMainButton10 = 1010; // Search Previous: a small glass and an arrow left
constexpr WORD kPictureMainButton11 = 1011; // quick form print: a printer with a form page
constexpr WORD kPictureMainButton12 = 1012; // Label Design: an address label and a pencil
constexpr WORD kPictureMainButton13 = 1013; // Form Design: a page of labels
constexpr WORD kPictureMainButton14 = 1014; // Notepad: a yellow spiral notepad
constexpr WORD kPictureMainButton15 = 1015; // File Manager: a filing cabinet
constexpr WORD kPictureMainButton16 = 1016; // Calculator: a calculator
constexpr WORD kPictureMainButton17 = 1017; // Dial: a telephone
constexpr WORD kPictureMainButton18 = 1018; // Copy Record: a clipboard holding a card
constexpr WORD kPictureMainButton19 = 1019; // Field Composer: a sheet of purple fields and text

// ---- index window toolbar (IndexForm), top to bottom -------------------------------------------
constexpr WORD kPictureIndexButton1 = 1101; // Button3D19 Index List Toggle: a list in folders
constexpr WORD kPictureIndexButton2 = 1102; // Button3D4 Category View: cards with coloured tabs
constexpr WORD kPictureIndexButton3 = 1103; // Button3D11 Notepad (as the main window's)
constexpr WORD kPictureIndexButton4 = 1104; // Button3D3 Erase: a card with a red cross
constexpr WORD kPictureIndexButton5 = 1105; // Button3D7 Search (as the main window's)
constexpr WORD kPictureIndexButton6 = 1106; // Button3D1 Open All Folders: two open folders
constexpr WORD kPictureIndexButton7 = 1107; // Button3D2 Close All Folders: two closed folders

// ---- Field Composer (CRForm): 1200 + n --------------------------------------------------------
constexpr WORD kPictureComposerMoveUp = 1203;      // Button3D3: an arrow up beside a list
constexpr WORD kPictureComposerMoveDown = 1204;    // Button3D4: an arrow down beside a list
constexpr WORD kPictureComposerInsertField = 1207; // Button3D7: a purple field row and a plus
constexpr WORD kPictureComposerErase = 1211;       // Button3D11: an eraser
constexpr WORD kPictureComposerOpen = 1218;        // Button3D18 (as Open File)
constexpr WORD kPictureComposerSave = 1219;        // Button3D19 (as Save)
constexpr WORD kPictureComposerNew = 1220;         // Button3D20 (as New File)
constexpr WORD kPictureComposerFormatting = 1250;  // SpecialF: a paragraph mark and a plus

// ---- Label Design (VOForm): 1300 + n ----------------------------------------------------------
constexpr WORD kPictureLabelFont = 1301;         // Button3D1: a large A and a small a
constexpr WORD kPictureLabelAlignCenter = 1302;  // Button3D2: bars centred on a line
constexpr WORD kPictureLabelAlignMiddle = 1303;  // Button3D3: bars centred on a line across
constexpr WORD kPictureLabelAlignRight = 1304;   // Button3D4: bars against a line at the right
constexpr WORD kPictureLabelAlignLeft = 1305;    // Button3D5: bars against a line at the left
constexpr WORD kPictureLabelSave = 1306;         // Button3D6 (as Save)
constexpr WORD kPictureLabelNewField = 1307;     // Button3D7 (as the composer's Insert Field)
constexpr WORD kPictureLabelAlignBottom = 1308;  // Button3D8: bars standing on a line
constexpr WORD kPictureLabelAlignTop = 1309;     // Button3D9: bars hanging from a line
constexpr WORD kPictureLabelOpen = 1310;         // Button3D10 (as Open File)
constexpr WORD kPictureLabelErase = 1311;        // Button3D11 (as the composer's Erase)
constexpr WORD kPictureLabelNew = 1312;          // Button3D12 (as New File)
constexpr WORD kPictureLabelPrintTest = 1313;    // Button3D13: a printer with a label
constexpr WORD kPictureLabelSetup = 1314;        // Button3D14: a grid of dots and a set square
constexpr WORD kPictureLabelText = 1315;         // Button3D15: a capital A over a red line
constexpr WORD kPictureLabelUndoMove = 1316;     // Button3D16: a box, an arrow to its old place
constexpr WORD kPictureLabelComposerFile = 1319; // Button3D19 (as the main Field Composer)
constexpr WORD kPictureLabelCenter = 1350;       // CButton: a box centred, arrows pointing in

// ---- Form Design (FormDesign): 1400 + n -------------------------------------------------------
constexpr WORD kPictureFormPrint = 1401;      // Button3D1: a printer with a page of text
constexpr WORD kPictureFormDuplicate = 1402;  // Button3D2: a label and its copies
constexpr WORD kPictureFormOpen = 1404;       // Button3D4 (as Open File)
constexpr WORD kPictureFormNew = 1405;        // Button3D5 (as New File)
constexpr WORD kPictureFormSave = 1406;       // Button3D6 (as Save)
constexpr WORD kPictureFormPageSetup = 1407;  // Button3D7: a portrait and a landscape page
constexpr WORD kPictureFormNewLabel = 1414;   // Button3D14: a label with a yellow star
constexpr WORD kPictureFormEraseLabel = 1415; // Button3D15 (as the composer's Erase)
constexpr WORD kPictureFormMark = 1416;       // Button3D16: a list with red check marks
constexpr WORD kPictureFormReassign = 1417;   // Button3D17: a label and two arrows swapping
constexpr WORD kPictureFormMergeOrder = 1418; // Button3D18: label 1, an arrow, label 2
constexpr WORD kPictureFormUndoMove = 1419;   // Button3D19 (as Label Design's Undo Move)
constexpr WORD kPictureFormCenter = 1450;     // CenterO (as Label Design's CButton)

// Registers every picture above as a bitmap of `module`, so that
// LoadBitmap(module, MAKEINTRESOURCE(kPictureMainButton5)) gives the picture.
void registerPictures(HINSTANCE module);

// One registered picture: its number, the name of its constant, the button it is for and what it
// shows; pictures for buttons that do the same thing share one table.
struct PictureEntry {
    WORD id;
    std::string_view constant;
    std::string_view button;
    std::string_view shows;
    const platform::resources::PixelTable* table;
};
std::span<const PictureEntry> pictureEntries();

} // namespace tlv20
