// Label stock: the sheet layouts of ready-made label sheets (page size, label size, how many
// across and down, where the first sits and the pitch from one to the next), read from the
// catalogue of XML templates that Debian's glabels-data package ships when it is installed, else
// a few built-in common layouts; and a layout turned into placed labels of a form.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/core/labels.h"

namespace tlv {

// One block of labels in rows and columns (a sheet may have more than one). Inches.
struct LabelGrid {
    int columns = 1;
    int rows = 1;
    double left = 0; // the first label's top-left corner from the page's
    double top = 0;
    double pitchX = 0; // from one label's left edge to the next one's
    double pitchY = 0;
    bool operator==(const LabelGrid&) const = default;
};

struct SheetLayout {
    std::string name;        // "Avery 5160", "Letter 3 x 10"
    std::string description; // "Address Labels"
    double pageWidth = 0;    // inches
    double pageHeight = 0;
    double labelWidth = 0;
    double labelHeight = 0;
    std::vector<LabelGrid> grids;

    int labelCount() const;
    bool operator==(const SheetLayout&) const = default;
};

// Letter 3 x 10 (the size of Avery 5160), Letter 2 x 10, Letter 2 x 5, A4 3 x 8, A4 3 x 7,
// A4 2 x 7, A4 2 x 4.
std::vector<SheetLayout> builtInSheetLayouts();

struct SheetCatalogue {
    std::vector<SheetLayout> layouts;
    int skipped = 0;                   // templates that could not be used
    std::vector<std::string> problems; // why, one line per file or template
};
// The layouts of one glabels template file; paper sizes by name from `paperSizes` (inches).
struct PaperSize {
    std::string id;
    double width = 0;
    double height = 0;
};
std::vector<PaperSize> readPaperSizes(const std::string& path);
void readGlabelsTemplates(const std::string& path, const std::vector<PaperSize>& paperSizes, SheetCatalogue& into);
// The catalogue: every "*-templates.xml" of `directory` (with its "paper-sizes.xml"); the
// built-in layouts when the folder gives none.
inline constexpr const char* kGlabelsTemplateFolder = "/usr/share/libglabels-3.0/templates";
SheetCatalogue loadSheetCatalogue(const std::string& directory = kGlabelsTemplateFolder);

// A length of glabels' XML ("2.625in", "66mm", "12pt", "1cm", "3pc", a bare number is points)
// in inches; nullopt for text that is none.
std::optional<double> glabelsLength(std::string_view text);

// Every label of the sheet as a placed label of `labelFile`, in merge order (row by row), at its
// place on the page picture at `zoom`.
FormDesign formFromSheet(const SheetLayout& sheet, const std::string& labelFile, double zoom);
// A blank label of the sheet's label size.
LabelDesign labelForSheet(const SheetLayout& sheet);

} // namespace tlv
