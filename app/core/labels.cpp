/*
 * Holds the arithmetic and tables behind label design: aligning objects, merging a record into
 * field text, scaling between the page picture and the printer, and the setup list. The functions
 * keep no state and work on values passed in. Positions and sizes combined in one call must share
 * a unit.
 */
#include "app/core/labels.h"

#include <cstdlib>

#include "platform/clock.h"

namespace tlv {

const std::array<const char*, 14> kLabelFieldMenu = {
    "Organization", "FirstName", "LastName", "Title", "Address", "City", "State",
    "ZipCode", "Country", "Phone", "SecondPhone", "Fax", "Note", "AddInfo"};

const std::array<ZoomFactor, 6> kZoomFactors = {{
    {"1:1", 0.4}, {"1:2", 0.31}, {"1:3", 0.2}, {"2:1", 0.5}, {"3:1", 0.6}, {"4:1", 0.7}}};

// Each direction is settled separately, and centre wins over right, then left, if several bits are
// set. An object 780 wide on a 3780 label is centred at 1500. One larger than its label gets a
// negative position when centred or set against the far edge.
Position applyAlignment(std::uint32_t alignment, Position at, double labelWidth, double labelHeight,
                        double objectWidth, double objectHeight) {
    if (alignment & kAlignCentre)
        at.left = (labelWidth - objectWidth) / 2;
    else if (alignment & kAlignRight)
        at.left = labelWidth - objectWidth;
    else if (alignment & kAlignLeft)
        at.left = 0;
    if (alignment & kAlignMiddle)
        at.top = (labelHeight - objectHeight) / 2;
    else if (alignment & kAlignBottom)
        at.top = labelHeight - objectHeight;
    else if (alignment & kAlignTop)
        at.top = 0;
    return at;
}

// With right and bottom set (0x24), adding centre (0x01) clears the horizontal mask 0x0D and gives
// 0x21, so bottom survives.
std::uint32_t setAlignmentBit(std::uint32_t alignment, std::uint32_t bit) {
    std::uint32_t direction = (bit & kHorizontalAlignment) ? kHorizontalAlignment : kVerticalAlignment;
    return (alignment & ~direction) | bit;
}

std::string mergeFieldObjectText(std::string_view text, const ContactRecord& record) {
    std::string shown;
    bool first = true;
    std::size_t at = 0;
    while (at <= text.size()) {
        std::size_t blank = text.find(' ', at);
        std::string_view word = text.substr(at, blank == std::string_view::npos ? std::string_view::npos : blank - at);
        // Moving one past the end is what stops the loop, since `at` equal to the size still runs
        // once more for an empty last word.
        at = blank == std::string_view::npos ? text.size() + 1 : blank + 1;
        if (word.empty())
            continue;
        bool known = false;
        for (const char* name : kLabelFieldMenu)
            known = known || word == name;
        // Must come before the lookup below, whose result is dereferenced without a test.
        if (!known) {
            MessageBeep(0);
            continue;
        }
        // The blank depends on an earlier known name, not on its value, so an empty field still
        // leaves its separator.
        if (!first)
            shown += ' ';
        shown += cleanStr(fieldOf(record, *fieldByName(word)));
        first = false;
    }
    return shown;
}

std::optional<double> zoomFactor(std::string_view caption) {
    for (const ZoomFactor& zoom : kZoomFactors) {
        if (caption == zoom.caption)
            return zoom.factor;
    }
    return std::nullopt;
}

double zoomedSize(double inches, double zoom) {
    return inches * kTwipsPerInch * zoom;
}

// Undoes the zoom before taking off the offset, which is in unzoomed twips: 1692 at zoom 0.4 with
// an offset of 360 gives 3870. The zoom must not be 0.
double printerPosition(double picturePosition, double zoom, double pageOffset) {
    return picturePosition / zoom - pageOffset;
}

// Row order is a contract with labelSetupOf, which reads by index. Folder rows take up indexes 0
// and 5.
std::vector<SettingRow> labelSetupDefaults() {
    auto folder = [](const char* caption) {
        SettingRow row;
        row.type = SettingType::Folder;
        row.caption = caption;
        row.colour = kRed;
        return row;
    };
    auto text = [](const char* caption, const char* value) {
        SettingRow row;
        row.type = SettingType::Text;
        row.caption = caption;
        row.text = value;
        row.level = 1;
        return row;
    };
    auto yesNo = [](const char* caption, bool value) {
        SettingRow row;
        row.type = SettingType::Boolean;
        row.caption = caption;
        row.value = value ? 1 : 0;
        row.level = 1;
        return row;
    };
    return {folder("Grid Setup"),
            text("Grid Width", "120"),
            text("Grid Height", "120"),
            yesNo("Align to Grid", true),
            yesNo("Show Grid", false),
            folder("Sample Printing"),
            text("X Offset (inches)", "0"),
            text("Y Offset (inches)", "0"),
            yesNo("Zized Sample", true)};
}

LabelSetup labelSetupOf(const ChoiceRows& list) {
    LabelSetup setup;
    // A short list gives all the defaults rather than a mix of read and default values.
    if (list.size() < kLabelSetupRows)
        return setup;
    // strtod takes a leading number and ignores the rest, so "12x" counts as 12.
    auto number = [&](std::size_t row) { return std::strtod(list.text(row).c_str(), nullptr); };
    setup.gridWidth = number(1);
    setup.gridHeight = number(2);
    setup.alignToGrid = list.boolean(3) != 0;
    setup.showGrid = list.boolean(4) != 0;
    setup.xOffset = number(6);
    setup.yOffset = number(7);
    setup.zizedSample = list.boolean(8) != 0;
    return setup;
}

// Edges count as inside, so an object aligned flush right or bottom passes.
bool insideLabel(Position at, double objectWidth, double objectHeight, double labelWidth, double labelHeight) {
    return at.left >= 0 && at.top >= 0 && at.left + objectWidth <= labelWidth && at.top + objectHeight <= labelHeight;
}

} // namespace tlv
