/*
 * Builds the default rows of the two settings lists, loads the lists from disk and turns single
 * rows into typed values. Rows are found by position, so the default tables, the position
 * constants and the saved files must agree on the order. A load checks the file against the
 * defaults and falls back to them when it does not fit. Readers such as windowPlace and
 * categoryViewOf then fall back once more when a single row is absent or is not a number.
 */
#include "app/core/settings.h"

#include <charconv>

#include "app/core/database_file.h"
#include "platform/profile.h"

namespace tlv {

namespace {

using namespace std::literals;

// Entries are separated by NULs and the list ends with an empty one. The sv suffix keeps the
// embedded NULs, where a conversion from a plain const char* would stop at the first.
constexpr std::string_view kTdbFilter = "Tolvera (*.tdb)\0*.tdb\0\0"sv;
constexpr std::string_view kExeFilter = "Executables (*.exe)\0*.exe\0\0"sv;
constexpr std::string_view kPortChoices = "None\0COM1\0COM2\0COM3\0COM4\0\0"sv;
constexpr std::string_view kToolBoxChoices = "Show\0Hide\0\0"sv;
constexpr std::string_view kQuickAccessChoices =
    "Leave as the user defined\0Update according to the last four accessed files.\0\0"sv;
constexpr std::string_view kAutoSaveChoices =
    "Disabled\0Minute\0Five minutes\0Ten minutes\0Fifteen minutes\0Half an hour\0Hour\0\0"sv;
// The literals are split because "\01" would be read as one octal escape instead of a NUL followed
// by the digit 1.
constexpr std::string_view kScaleChoices = "Desktop\0" "1\0" "2\0" "3\0" "4\0\0"sv;
// The position in this list is the stored selection: 0 Inactive, 1 FirstName, 2 LastName, 3
// Organization. Another order would change the meaning of saved files.
constexpr std::string_view kIndexChoices =
    "Inactive\0FirstName\0LastName\0Organization\0City\0State\0ZipCode\0Country\0Phone\0SecondPhone\0Fax\0"
    "Title\0\0"sv;

SettingRow folder(const char* caption, std::uint32_t colour) {
    SettingRow row;
    row.type = SettingType::Folder;
    row.caption = caption;
    row.colour = colour;
    return row;
}

SettingRow text(const char* caption, const char* value, bool hidden = false) {
    SettingRow row;
    row.type = SettingType::Text;
    row.caption = caption;
    row.text = value;
    row.level = 1;
    row.hidden = hidden;
    return row;
}

SettingRow boolean(const char* caption, bool on, bool hidden = false) {
    SettingRow row;
    row.type = SettingType::Boolean;
    row.caption = caption;
    row.value = on ? 1 : 0;
    row.level = 1;
    row.hidden = hidden;
    return row;
}

SettingRow choice(const char* caption, std::string_view choices, int selection, bool hidden = false) {
    SettingRow row;
    row.type = SettingType::Choice;
    row.caption = caption;
    row.text = std::string(choices);
    row.value = selection;
    row.level = 1;
    row.hidden = hidden;
    return row;
}

SettingRow fileName(const char* caption, const char* file, std::string_view filter) {
    SettingRow row;
    row.type = SettingType::FileName;
    row.caption = caption;
    row.text = file;
    row.mask = std::string(filter);
    row.level = 1;
    return row;
}

std::string profileString(const char* key) {
    // The buffer's size includes the ending NUL, so a longer value is cut to 255 characters.
    char buffer[256] = {};
    GetProfileString("Tolvera", key, "", buffer, int(sizeof buffer));
    return buffer;
}

} // namespace

// Folder rows take a position too: "Confirm When" is 3, so "Deleting Records" is 4, which is
// global::ConfirmDeleting. A row inserted in the middle would shift the constants and the saved
// files against each other.
std::vector<SettingRow> globalSettingsDefaults() {
    return {
        folder("User Information", kRed),
        text("Company Name", ""),
        text("Full Name", ""),
        folder("Confirm When", kBlue),
        boolean("Deleting Records", true),
        boolean("Saving Files", true),
        folder("Modem Configuration", kBlue),
        text("Dial Prefix", "ATDT", true),
        text("Dial Suffix", ",,ATH^C", true),
        choice("Modem Port", kPortChoices, 0),
        text("Local Area Code", ""),
        boolean("Smart Dial (USA)", true),
        folder("Quick Access Files (File Menu)", kBlue),
        fileName("QAFile 1", "*.tdb", kTdbFilter),
        fileName("QAFile 2", "*.tdb", kTdbFilter),
        fileName("QAFile 3", "*.tdb", kTdbFilter),
        fileName("QAFile 4", "*.tdb", kTdbFilter),
        folder("Other Settings", kBlue),
        fileName("Autoload File", "", kTdbFilter),
        boolean("Save Layout", true),
        text("X Location", "4845", true),
        text("Y Location", "4005", true),
        text("Width", "4065", true),
        text("Height", "3150", true),
        text("AX", "135", true),
        text("AY", "435", true),
        choice("Sticky ToolBox", kToolBoxChoices, 0, true),
        text("NX", "1695", true),
        text("NY", "3100", true),
        text("NW", "5265", true),
        text("NH", "2890", true),
        choice("QuickAccess Files", kQuickAccessChoices, 1),
        boolean("Unused", true, true),
        boolean("Automatic Backup", true),
        choice("AutoSave Every", kAutoSaveChoices, 0),
        fileName("File Manager Icon", "WINFILE.EXE", kExeFilter),
        fileName("Calculator Icon", "CALC.EXE", kExeFilter),
        choice("Scale at Next Start", kScaleChoices, 0),
    };
}

void refreshUserInformation(ChoiceRows& global) {
    if (global.size() <= global::FullName)
        return;
    global.setText(global::CompanyName, profileString("Company"));
    global.setText(global::FullName, profileString("Name"));
}

LoadedList loadGlobalSettings(const std::string& path) {
    const std::vector<SettingRow> defaults = globalSettingsDefaults();
    const std::vector<SettingRow> base(defaults.begin(), defaults.begin() + kBaseGlobalSettingsItems);
    LoadedList loaded;
    // A file of 37 items is tried first, because the exact count check against all 38 defaults
    // would turn it away and lose the user's settings.
    if (std::optional<ChoiceList> read = readChoiceListFile(path);
        read && read->size() == kBaseGlobalSettingsItems && matchesTable(*read, base, CountRule::Exactly)) {
        // A file without our items: the user's settings kept, ours at their defaults.
        ChoiceList({defaults.begin() + kBaseGlobalSettingsItems, defaults.end()}).moveTo(*read);
        loaded.list = std::move(*read);
    } else {
        loaded = loadSettingsList(path, defaults, CountRule::Exactly, WriteBack::No);
    }
    // Runs after both branches, so the profile's names replace whatever the file held in rows 1
    // and 2.
    refreshUserInformation(loaded.list);
    return loaded;
}

std::optional<int> storedDisplayScale(const std::string& path) {
    const LoadedList loaded = loadGlobalSettings(path);
    const int scale = loaded.list.selection(global::DisplayScale);
    // Selection 0, the desktop's scale, gives nullopt, and so does a number outside the range.
    if (scale >= 1 && scale <= 4) return scale;
    return std::nullopt;
}

std::optional<std::string> checkGlobalSettings(const ChoiceRows& global) {
    if (global.size() <= global::FullName || global.text(global::FullName).empty())
        return std::string(kFullNameMissingMessage);
    return std::nullopt;
}

std::optional<int> autoSaveLimit(const ChoiceRows& global) {
    if (global.size() <= global::AutoSaveEvery)
        return std::nullopt;
    return autoSaveTickLimit(global.selectedChoice(global::AutoSaveEvery));
}

std::vector<SettingRow> databaseSettingsDefaults() {
    // The captions label the rows, while kTexts holds the values the user can change. The two
    // differ in places: the row "Phone" starts as "Phone Number".
    static constexpr const char* kCaptions[14] = {
        "Organization", "First Name", "Last Name", "Title", "Address", "City", "State",
        "Zip Code", "Country", "Phone", "SecondPhone", "Fax", "Note", "Additional Info"};
    static constexpr const char* kTexts[14] = {
        "Organization", "First Name", "Last Name", "Title", "Address", "City", "State",
        "Zip Code", "Country", "Phone Number", "Second Phone", "Fax Number", "Notes", "Additional Info"};
    // These seven rows put the field names at 7 to 20, and the two rows after the loop land on 21
    // and 22, as the fns constants expect.
    std::vector<SettingRow> rows = {
        folder("Indexing String (Index Window)", kRed),
        choice("First Index", kIndexChoices, 1),
        choice("Second Index", kIndexChoices, 2),
        choice("Third Index", kIndexChoices, 3),
        choice("Fourth Index", kIndexChoices, 0),
        boolean("Columnify Index Fields", false, true),
        folder("Field Names", kRed),
    };
    for (int i = 0; i < 14; ++i)
        rows.push_back(text(kCaptions[i], kTexts[i]));
    rows.push_back(boolean("SwitchB", true, true));
    rows.push_back(text("Category View", "511", true));
    return rows;
}

LoadedList loadDatabaseSettings(const std::string& path) {
    // AtLeast accepts a file with more rows than the defaults, where the global list wants an
    // exact count.
    return loadSettingsList(path, databaseSettingsDefaults(), CountRule::AtLeast, WriteBack::Yes);
}

IndexChoices indexChoicesOf(const ChoiceRows& fns) {
    IndexChoices choices{};
    for (std::size_t i = 0; i < choices.size(); ++i)
        choices[i] = fns.size() > fns::FirstIndex + i ? fns.selection(fns::FirstIndex + i) : 0;
    return choices;
}

IndexMode indexModeOf(const ChoiceRows& fns) {
    // A list too short to hold the row gives SortedList, although the default row is on.
    return fns.size() > fns::FolderMode && fns.boolean(fns::FolderMode) ? IndexMode::Folders : IndexMode::SortedList;
}

namespace {
std::optional<long> decimal(std::string_view text) {
    long value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be a number: "12px" is refused, and so is a value too large for long.
    // from_chars takes "-5" but no leading blanks, hence the trimming in windowPlace.
    if (ec != std::errc() || end != text.data() + text.size() || text.empty())
        return std::nullopt;
    return value;
}
} // namespace

long windowPlace(const ChoiceRows& global, std::size_t item) {
    if (item < global.size())
        if (std::optional<long> place = decimal(trimBlanks(global.text(item))))
            return *place;
    // An empty text in item 20 gives 4845, its default. An item beyond the default table makes
    // `at` throw.
    return decimal(globalSettingsDefaults().at(item).text).value_or(0);
}

int categoryViewOf(const ChoiceRows& fns) {
    if (fns.size() <= fns::CategoryView)
        return kAllCategories;
    std::string view = trimBlanks(fns.text(fns::CategoryView));
    int value = 0;
    auto [end, ec] = std::from_chars(view.data(), view.data() + view.size(), value);
    // Text after the digits or an overflow counts as no number: "3" gives 3, but "3x" gives 511.
    if (ec != std::errc() || end != view.data() + view.size() || view.empty())
        return kAllCategories;
    return value;
}

void setCategoryView(ChoiceRows& fns, int view) {
    if (fns.size() > fns::CategoryView)
        fns.setText(fns::CategoryView, std::to_string(view));
}

// Entry i belongs to item 7 + i: item 7 (Organization) goes to label 3 and item 9 (Last Name) to
// label 0. Each label from 0 to 13 must occur exactly once, or one caption is overwritten and
// another stays empty.
const std::array<int, 14> kFieldNameLabels = {3, 1, 0, 2, 4, 5, 6, 7, 9, 8, 10, 11, 12, 13};

FieldLabelCaptions fieldLabelCaptions(const ChoiceRows& fns) {
    FieldLabelCaptions captions;
    for (std::size_t i = 0; i < kFieldNameLabels.size(); ++i) {
        if (fns.size() > fns::FirstFieldName + i)
            captions[std::size_t(kFieldNameLabels[i])] = fns.text(fns::FirstFieldName + i);
    }
    return captions;
}

} // namespace tlv
