/*
 * Turns XML label-sheet templates into layouts measured in inches, and a layout into a form or a
 * blank label measured in twips. The load reads the paper sizes first, since templates name their
 * paper by id, then hands one catalogue through the template files in sorted order, each adding
 * its layouts and problems. Within a file a template either copies an earlier one or is built from
 * its paper, its label element and that label's grids. A template that can't be used is counted
 * and explained, and the load goes on.
 */
#include "app/core/label_stock.h"

#include <libxml/parser.h>
#include <libxml/tree.h>

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <map>

namespace tlv {

// Sums over the grids, since one sheet may carry several blocks: a single 3 by 10 grid gives 30,
// and a sheet without grids gives 0.
int SheetLayout::labelCount() const {
    int count = 0;
    for (const LabelGrid& grid : grids)
        count += grid.columns * grid.rows;
    return count;
}

namespace {

constexpr double kMillimetre = 1 / 25.4;

SheetLayout builtIn(std::string name, double pageWidth, double pageHeight, double labelWidth, double labelHeight,
                    LabelGrid grid) {
    return {std::move(name), "Built-in layout", pageWidth, pageHeight, labelWidth, labelHeight, {grid}};
}

SheetLayout builtInA4(std::string name, double labelWidth, double labelHeight, LabelGrid grid) {
    grid.left *= kMillimetre;
    grid.top *= kMillimetre;
    grid.pitchX *= kMillimetre;
    grid.pitchY *= kMillimetre;
    return builtIn(std::move(name), 210 * kMillimetre, 297 * kMillimetre, labelWidth * kMillimetre,
                   labelHeight * kMillimetre, grid);
}

} // namespace

// Pitch is label size plus gap, so it may exceed the label. In "Letter 3 x 10" the third label
// starts at 0.1875 + 2 * 2.75 = 5.6875 and ends at 8.3125, leaving the same 0.1875 margin on the
// right of the 8.5 inch page.
std::vector<SheetLayout> builtInSheetLayouts() {
    return {
        builtIn("Letter 3 x 10", 8.5, 11, 2.625, 1, {3, 10, 0.1875, 0.5, 2.75, 1}),
        builtIn("Letter 2 x 10", 8.5, 11, 4, 1, {2, 10, 0.15625, 0.5, 4.1875, 1}),
        builtIn("Letter 2 x 5", 8.5, 11, 4, 2, {2, 5, 0.15625, 0.5, 4.1875, 2}),
        builtInA4("A4 3 x 8", 63.5, 33.9, {3, 8, 7.2, 12.9, 66.0, 33.9}),
        builtInA4("A4 3 x 7", 63.5, 38.1, {3, 7, 7.2, 15.15, 66.0, 38.1}),
        builtInA4("A4 2 x 7", 99.1, 38.1, {2, 7, 4.65, 15.15, 101.6, 38.1}),
        builtInA4("A4 2 x 4", 99.1, 67.7, {2, 4, 4.65, 13.1, 101.6, 67.7}),
    };
}

// Splits the text into a number and a unit: "66mm" gives 66 / 25.4, about 2.598, while "36" and
// "3pc" both give 0.5. Blanks are dropped only at the two ends, so one between number and unit
// makes the unit unknown and the result nullopt. The sign isn't checked here; callers that need a
// positive size test for it.
std::optional<double> glabelsLength(std::string_view text) {
    while (!text.empty() && text.front() == ' ')
        text.remove_prefix(1);
    double value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end == text.data())
        return std::nullopt;
    // from_chars leaves `end` at the first character it didn't use, so the rest of the text is the
    // unit.
    std::string_view unit(end, std::size_t(text.data() + text.size() - end));
    while (!unit.empty() && unit.back() == ' ')
        unit.remove_suffix(1);
    if (unit == "in")
        return value;
    if (unit == "mm")
        return value * kMillimetre;
    if (unit == "cm")
        return value * 10 * kMillimetre;
    if (unit == "pt" || unit.empty())
        return value / 72;
    if (unit == "pc")
        return value / 6;
    return std::nullopt;
}

namespace {

// Owns the parsed tree for one scope, so the early returns of the readers free it too. Nodes point
// into the tree and must not outlive this object.
struct XmlDocument {
    xmlDocPtr doc = nullptr;
    ~XmlDocument() {
        if (doc)
            xmlFreeDoc(doc);
    }
};

// Reads without touching the network and without printing libxml2's complaints on stderr.
xmlDocPtr readXml(const std::string& path) {
    return xmlReadFile(path.c_str(), nullptr, XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
}

// xmlGetProp hands back an allocated copy, which has to be released with xmlFree once it is in the
// string. A missing attribute and an empty one both come out as "", so callers can't tell them
// apart.
std::string attribute(xmlNodePtr node, const char* name) {
    xmlChar* value = xmlGetProp(node, reinterpret_cast<const xmlChar*>(name));
    if (!value)
        return {};
    std::string text(reinterpret_cast<const char*>(value));
    xmlFree(value);
    return text;
}

// The type test comes first because the children of an element also include text nodes, such as
// the line breaks between tags.
bool named(xmlNodePtr node, const char* name) {
    return node->type == XML_ELEMENT_NODE && xmlStrcmp(node->name, reinterpret_cast<const xmlChar*>(name)) == 0;
}

std::optional<double> lengthAttribute(xmlNodePtr node, const char* name) {
    return glabelsLength(attribute(node, name));
}

// The label size and grids of a template's label element; nullopt with the reason set.
std::optional<SheetLayout> labelOf(xmlNodePtr label, SheetLayout sheet, std::string& why) {
    std::optional<double> width, height;
    if (named(label, "Label-rectangle") || named(label, "Label-ellipse")) {
        width = lengthAttribute(label, "width");
        height = lengthAttribute(label, "height");
    } else if (named(label, "Label-round") || named(label, "Label-cd")) {
        // Round labels are stored by their bounding square: a radius of 1in gives a width and
        // height of 2.
        std::optional<double> radius = lengthAttribute(label, "radius");
        if (radius)
            width = height = 2 * *radius;
        if (named(label, "Label-cd")) { // a CD label may be cut to a width and height
            if (auto w = lengthAttribute(label, "width"))
                width = w;
            if (auto h = lengthAttribute(label, "height"))
                height = h;
        }
    }
    // Also catches a size attribute that was missing or unreadable, and an element name that none
    // of the branches above handle.
    if (!width || !height || *width <= 0 || *height <= 0) {
        why = "no label size";
        return std::nullopt;
    }
    sheet.labelWidth = *width;
    sheet.labelHeight = *height;
    for (xmlNodePtr layout = label->children; layout; layout = layout->next) {
        if (!named(layout, "Layout"))
            continue;
        LabelGrid grid;
        // The whole text must be a number. "3" gives 3, but "3x" or a missing attribute gives 0,
        // which the check below rejects.
        auto count = [&](const char* name) {
            std::string text = attribute(layout, name);
            int n = 0;
            auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), n);
            return error == std::errc() && end == text.data() + text.size() ? n : 0;
        };
        grid.columns = count("nx");
        grid.rows = count("ny");
        auto x0 = lengthAttribute(layout, "x0"), y0 = lengthAttribute(layout, "y0");
        auto dx = lengthAttribute(layout, "dx"), dy = lengthAttribute(layout, "dy");
        // A pitch is required only where there is a second column or row to step to. One bad
        // Layout rejects the whole label, even when earlier grids were fine.
        if (grid.columns < 1 || grid.rows < 1 || grid.columns * grid.rows > 10000 || !x0 || !y0 ||
            (grid.columns > 1 && !dx) || (grid.rows > 1 && !dy)) {
            why = "a layout without its counts or positions";
            return std::nullopt;
        }
        grid.left = *x0;
        grid.top = *y0;
        // With a single column the pitch is only ever multiplied by 0, so 0 can stand in for a
        // missing one.
        grid.pitchX = dx.value_or(0);
        grid.pitchY = dy.value_or(0);
        sheet.grids.push_back(grid);
    }
    if (sheet.grids.empty()) {
        why = "no layout";
        return std::nullopt;
    }
    return sheet;
}

} // namespace

// An unreadable file gives an empty list, and an entry without both lengths is left out. Templates
// can then still supply their page size through their own width and height.
std::vector<PaperSize> readPaperSizes(const std::string& path) {
    std::vector<PaperSize> sizes;
    XmlDocument document{readXml(path)};
    if (!document.doc)
        return sizes;
    xmlNodePtr root = xmlDocGetRootElement(document.doc);
    for (xmlNodePtr node = root ? root->children : nullptr; node; node = node->next) {
        if (!named(node, "Paper-size"))
            continue;
        auto width = lengthAttribute(node, "width"), height = lengthAttribute(node, "height");
        if (width && height)
            sizes.push_back({attribute(node, "id"), *width, *height});
    }
    return sizes;
}

void readGlabelsTemplates(const std::string& path, const std::vector<PaperSize>& paperSizes, SheetCatalogue& into) {
    const std::string file = std::filesystem::path(path).filename().string();
    XmlDocument document{readXml(path)};
    xmlNodePtr root = document.doc ? xmlDocGetRootElement(document.doc) : nullptr;
    if (!root || !named(root, "Glabels-templates")) {
        // An unreadable file counts as one skipped item, however many templates it might hold.
        ++into.skipped;
        into.problems.push_back(file + ": not a readable glabels template file");
        return;
    }
    // Holds the accepted templates of this file only, so an equivalent must appear earlier in the
    // same file and must itself have been usable.
    std::map<std::string, SheetLayout> byName;
    for (xmlNodePtr node = root->children; node; node = node->next) {
        if (!named(node, "Template"))
            continue;
        const std::string name = attribute(node, "brand") + " " + attribute(node, "part");
        const std::string equivalent = attribute(node, "equiv");
        std::string why;
        std::optional<SheetLayout> sheet;
        if (!equivalent.empty()) {
            auto found = byName.find(attribute(node, "brand") + " " + equivalent);
            if (found == byName.end()) {
                why = "the equivalent " + equivalent + " is not in the file";
            } else {
                // The copy keeps the page, label, grids and description of the earlier template;
                // only the name changes.
                sheet = found->second;
                sheet->name = name;
            }
        } else {
            SheetLayout base;
            base.name = name;
            base.description = attribute(node, "_description");
            if (base.description.empty())
                base.description = attribute(node, "description");
            const std::string size = attribute(node, "size");
            // A paper id that matches wins over the template's own width and height. If neither
            // gives a size, the page stays at 0 and the check below reports it.
            auto paper = std::find_if(paperSizes.begin(), paperSizes.end(), [&](const PaperSize& p) { return p.id == size; });
            if (paper != paperSizes.end()) {
                base.pageWidth = paper->width;
                base.pageHeight = paper->height;
            } else if (auto w = lengthAttribute(node, "width"), h = lengthAttribute(node, "height"); w && h) {
                base.pageWidth = *w;
                base.pageHeight = *h;
            }
            if (base.pageWidth <= 0 || base.pageHeight <= 0) {
                why = "an unknown paper size \"" + size + "\"";
            } else {
                why = "no label";
                // Stops at the first label element that works. When several fail, `why` holds the
                // reason of the last one.
                for (xmlNodePtr label = node->children; label && !sheet; label = label->next) {
                    if (label->type == XML_ELEMENT_NODE && xmlStrncmp(label->name, BAD_CAST "Label-", 6) == 0)
                        sheet = labelOf(label, base, why);
                }
            }
        }
        if (!sheet) {
            ++into.skipped;
            into.problems.push_back(file + ": " + name + ": " + why);
            continue;
        }
        // The map takes its copy before the next line moves the layout out; the other way round it
        // would store a moved-from layout. A repeated name replaces the map entry, but both
        // layouts stay in the catalogue.
        byName[name] = *sheet;
        into.layouts.push_back(std::move(*sheet));
    }
}

SheetCatalogue loadSheetCatalogue(const std::string& directory) {
    SheetCatalogue catalogue;
    std::error_code error;
    std::vector<std::string> files;
    // With the error code, a folder that can't be opened gives an empty loop instead of an
    // exception, and the load falls through to the built-in layouts.
    for (const auto& entry : std::filesystem::directory_iterator(directory, error)) {
        const std::string name = entry.path().filename().string();
        if (name.ends_with("-templates.xml"))
            files.push_back(entry.path().string());
    }
    // Directory order is unspecified; sorting keeps the catalogue's order the same from run to
    // run.
    std::sort(files.begin(), files.end());
    const std::vector<PaperSize> paperSizes = readPaperSizes(directory + "/paper-sizes.xml");
    for (const std::string& file : files)
        readGlabelsTemplates(file, paperSizes, catalogue);
    // The built-in layouts replace nothing and are used only when no template was accepted. The
    // skipped count and problems stay, so the reason can still be shown.
    if (catalogue.layouts.empty()) {
        std::vector<SheetLayout> builtIns = builtInSheetLayouts();
        catalogue.layouts.insert(catalogue.layouts.begin(), builtIns.begin(), builtIns.end());
    }
    return catalogue;
}

// Positions are worked out in inches and scaled last. For "Letter 3 x 10" at zoom 0.4, the second
// column sits at (0.1875 + 2.75) * 1440 * 0.4 = 1692 twips. Labels are added grid by grid, each
// row from left to right, and that order is the merge order.
FormDesign formFromSheet(const SheetLayout& sheet, const std::string& labelFile, double zoom) {
    FormDesign form;
    form.designWidth = sheet.pageWidth * kTwipsPerInch * zoom;
    form.designHeight = sheet.pageHeight * kTwipsPerInch * zoom;
    form.description = sheet.name + (sheet.description.empty() ? "" : ", " + sheet.description);
    for (const LabelGrid& grid : sheet.grids) {
        for (int row = 0; row < grid.rows; ++row) {
            for (int column = 0; column < grid.columns; ++column) {
                PlacedLabel label;
                label.fileName = labelFile;
                label.left = (grid.left + column * grid.pitchX) * kTwipsPerInch * zoom;
                label.top = (grid.top + row * grid.pitchY) * kTwipsPerInch * zoom;
                form.labels.push_back(label);
            }
        }
    }
    return form;
}

// The design size takes no zoom, unlike the form's: 2.625 inches become 3780 twips.
LabelDesign labelForSheet(const SheetLayout& sheet) {
    LabelDesign label;
    label.width = sheet.labelWidth;
    label.height = sheet.labelHeight;
    label.description = sheet.name;
    label.designWidth = sheet.labelWidth * kTwipsPerInch;
    label.designHeight = sheet.labelHeight * kTwipsPerInch;
    return label;
}

} // namespace tlv
