// Labels and forms: the objects of a label, the ".VOF" label files and ".FFO" form files, the
// alignment of objects on a label, the merging of a record into a field object, the zoom of the
// page picture, the Label Design Setup list, and the printing walk of a form as a plan of which
// record goes on which label of which page. The designer windows draw and print; this is their
// data.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/core/choice_list_file.h"
#include "app/core/record.h"

namespace tlv {

constexpr std::int16_t kFieldObject = 1;    // Text: field names separated by blanks
constexpr std::int16_t kTextObject = 2;     // Text: the text, line breaks allowed
constexpr std::int16_t kTemplateObject = 3; // Text: the ".ELF" file, relative to the program folder

// Alignment bits: at most one horizontal and one vertical.
constexpr std::uint32_t kAlignCentre = 0x01;
constexpr std::uint32_t kAlignRight = 0x04;
constexpr std::uint32_t kAlignLeft = 0x08;
constexpr std::uint32_t kAlignMiddle = 0x02;
constexpr std::uint32_t kAlignBottom = 0x20;
constexpr std::uint32_t kAlignTop = 0x10;
constexpr std::uint32_t kHorizontalAlignment = kAlignCentre | kAlignRight | kAlignLeft;
constexpr std::uint32_t kVerticalAlignment = kAlignMiddle | kAlignBottom | kAlignTop;

struct LabelObject {
    std::int16_t Kind = kFieldObject;
    std::string Text;
    std::string FontName;
    std::uint32_t Alignment = 0;
    std::int16_t Reserved1 = 0; // written as 0 by this program, kept when read
    std::int16_t Reserved2 = 0;
    std::int16_t Control = 0;   // the design window's label control showing the object

    // What the object's control holds.
    double fontSize = 8.25;
    bool underline = false;
    bool bold = false;
    bool italic = false;
    bool strikethrough = false;
    double left = 0; // twips from the label's top-left corner
    double top = 0;

    bool operator==(const LabelObject&) const = default;
};

struct LabelDesign {
    double width = 0;  // inches
    double height = 0;
    std::string description;
    double designWidth = 0; // the design window, twips
    double designHeight = 0;
    std::vector<LabelObject> objects;

    bool operator==(const LabelDesign&) const = default;
};

constexpr double kTwipsPerInch = 1440;

// ---- ".VOF" ----------------------------------------------------------------------------------
// Lines end CR LF (a lone LF is accepted when reading). Texts are in double quotes, numbers
// decimal, yes/no -1 and 0; longer texts are counted texts (the length, then one character code
// per line). The version line is written "2.2" in quotes and read with or without them.
inline constexpr const char* kLabelFileVersion = "2.2";

// The file's text. nullopt when a text that is written in quotes (a font name) holds a double
// quote or a line break, which the format cannot carry.
std::optional<std::string> formatLabelFile(const LabelDesign& label);

struct LabelLoad {
    LabelDesign label;                  // what was read (empty after a failure of the header)
    std::optional<std::string> message; // shown after the load, when set
};
// Objects get Control 1, 2, ... in file order. A version other than 2.2 or a broken header
// leaves an empty design; a broken object keeps the objects read before it and gives the
// "loaded but not successfully" message.
LabelLoad parseLabelFile(std::string_view text, const std::string& name);
LabelLoad loadLabelFile(const std::string& path);

// nullopt on success, else the message.
std::optional<std::string> saveLabelFile(const LabelDesign& label, const std::string& path);
// The message after a load that lost something on the way (an object, a font).
std::string labelLoadedWithProblemsMessage(const std::string& name);
// A size in inches as the size boxes show it: "3.5", "1", "2.625".
std::string formatInches(double inches);
// The caption of the Label Design window.
std::string labelDesignCaption(const std::string& fileName); // "" gives "Label Design"

// ---- ".FFO" ----------------------------------------------------------------------------------
inline constexpr const char* kFormFileVersion = "3.0";
inline constexpr const char* kSkipSuffix = " (Skip)";

struct PlacedLabel {
    std::string fileName; // the label file, as the caption shows it
    double left = 0;      // on the page picture, twips at the zoom in effect
    double top = 0;
    bool skip = false;

    bool operator==(const PlacedLabel&) const = default;
};
// The caption on the page picture: the file name, + " (Skip)" while skipped.
std::string placedLabelCaption(const PlacedLabel& label);
// A caption back to the file name and skip flag.
PlacedLabel placedLabelFromCaption(std::string_view caption);

struct FormDesign {
    double designWidth = 0; // twips
    double designHeight = 0;
    std::string description;
    std::vector<PlacedLabel> labels; // in merge order

    bool operator==(const FormDesign&) const = default;
};

std::optional<std::string> formatFormFile(const FormDesign& form); // nullopt as formatLabelFile
struct FormLoad {
    FormDesign form; // empty after a failure
    std::optional<std::string> message;
};
FormLoad parseFormFile(std::string_view text, const std::string& name);
FormLoad loadFormFile(const std::string& path);
std::optional<std::string> saveFormFile(const FormDesign& form, const std::string& path);
std::string formDesignCaption(const std::string& fileName); // "" gives "Form Design"

// ---- placing and merging ----------------------------------------------------------------------
struct Position {
    double left = 0;
    double top = 0;
    bool operator==(const Position&) const = default;
};
// The object's position after its alignment: centred, against the right or left (bottom or
// top) edge; a direction without a bit keeps its coordinate. All sizes in twips.
Position applyAlignment(std::uint32_t alignment, Position at, double labelWidth, double labelHeight,
                        double objectWidth, double objectHeight);
// An alignment button: sets `bit` and clears the other bits of its direction.
std::uint32_t setAlignmentBit(std::uint32_t alignment, std::uint32_t bit);

// The shown text of a field object merged with a record: the Text split at blanks into field
// names, each name's member (through cleanStr) joined by one blank. A word that is not one of the
// fourteen label field names beeps and adds nothing.
std::string mergeFieldObjectText(std::string_view text, const ContactRecord& record);
// The fourteen fields of the New Field menu, n(0) to n(13).
extern const std::array<const char*, 14> kLabelFieldMenu;

// Zoom buttons of the page picture.
struct ZoomFactor {
    const char* caption;
    double factor;
};
extern const std::array<ZoomFactor, 6> kZoomFactors; // "1:1" 0.4, "1:2" 0.31, ...
std::optional<double> zoomFactor(std::string_view caption);
// A placed label on the page picture: the label's size in inches x 1440 x the zoom.
double zoomedSize(double inches, double zoom);
// A page picture position back to printer twips.
double printerPosition(double picturePosition, double zoom, double pageOffset);

// The "LDS.CFG" list and its 9 defaults.
inline constexpr const char* kLabelSetupFile = "LDS.CFG";
constexpr std::size_t kLabelSetupRows = 9;
std::vector<SettingRow> labelSetupDefaults();

struct LabelSetup {
    double gridWidth = 120; // twips
    double gridHeight = 120;
    bool alignToGrid = true;
    bool showGrid = false;
    double xOffset = 0; // inches, of the test print
    double yOffset = 0;
    bool zizedSample = true;
};
// The values of the 9 rows; a text that is not a number counts as 0.
LabelSetup labelSetupOf(const ChoiceRows& list);

// A dragged object may not leave the label: true when it lies wholly inside.
bool insideLabel(Position at, double objectWidth, double objectHeight, double labelWidth, double labelHeight);
inline constexpr const char* kOutsideLabelMessage =
    "You have placed some objects out side the label.  Your move operation was undone.";

// ---- printing a form --------------------------------------------------------------------------
enum class MergeMethod { RecordPerLabel, RecordPerForm, NoMerging };

struct PrintStep {
    int page = 1;       // from 1
    int label = 1;      // the label counter: position in merge order, from 1
    int record = 0;     // record number
    bool merge = true;  // mode "M"; false is "T" (fields print their names)
    bool operator==(const PrintStep&) const = default;
};
struct PrintPlan {
    std::vector<PrintStep> steps;
    int pages = 0;
    std::optional<std::string> error; // the form error: nothing is printed
};
inline constexpr const char* kFormPrintErrorMessage =
    "Form Print Error: Either you have no labels on the form, or all labels are set to be skipped.";
inline constexpr const char* kFormUnableToPrintMessage = "Form Error:  Unable to print.  Canceling print job.";
inline constexpr const char* kNoPrinterMessage = "Please install a printer using Window's Control Panel.";
// The Printer object's error when the printer of Print Setup cannot be opened.
constexpr int kPrinterUnavailableError = 484;
const char* printingCaption(MergeMethod method); // "Printing (Record Per Label)..." ...

// The walk of a form print. `indexOrder` holds the record numbers of the working view in the
// index window's order from its first entry; only marked records are printed. No merging prints
// every label once, with the first entry's record and without merging.
// `startAtLabel` (from 1, in merge order) is "start at label N" for a sheet already partly used:
// on the first page the labels before it are passed over as skipped ones are.
PrintPlan planFormPrint(const std::vector<PlacedLabel>& labels, const std::vector<int>& indexOrder,
                        const Database& db, MergeMethod method, int startAtLabel = 1);

} // namespace tlv
