// The settings lists and their list files. The expected files are built here from the tables of
// the settings, record by record, the way the item records lie in a file (a 292-byte record,
// then each owned block as a 4-byte length and its bytes); only the handle values, which carry
// no meaning in a file, are left out of the comparison.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <functional>

#include "app/core/dial_sequence.h"
#include "app/core/labels.h"
#include "app/core/settings.h"
#include "platform/memory.h"
#include "platform/module.h"
#include "platform/profile.h"
#include "rededu/rededu.h"
#include "tests/support/temp_dir.h"
#include "tests/support/scoped_env.h"

namespace {

using testsupport::readFileBytes;
using testsupport::TempDir;
using testsupport::writeFileBytes;
using namespace std::literals;

// The order matters: recordOf uses the kind as an index into its kTypes table, so a kind added or
// moved here needs the same change there.
enum Kind { Folder, Separator, Text, Bool, Choice, File };
// One expected item of a list file. The field number has a different meaning for each kind: the
// colour of a folder or separator, the value of a boolean, the selected position of a choice. Only
// a File row uses mask. Level 0 is for headings and flat lists, and the default of 1 suits an item
// under a folder.
struct Row {
    Kind kind;
    std::string_view caption;
    std::string_view value; // text, file name, choices
    int number = 0;         // boolean, selection, colour
    bool hidden = false;
    int level = 1;
    std::string_view mask = {};
};

// Colours are COLORREF values with red in the low byte, so red lies in the record as FF 00 00 00
// and blue as 00 00 FF 00.
constexpr int kRedColour = 0x0000FF;
constexpr int kBlueColour = 0xFF0000;
// The sv suffix is needed in these lists: it keeps the length of the literal, while a conversion
// from a plain C string would stop at the first NUL and lose every entry after it. The closing
// pair of NULs ends the last entry and then the list.
constexpr std::string_view kTdb = "Tolvera (*.tdb)\0*.tdb\0\0"sv;
constexpr std::string_view kExe = "Executables (*.exe)\0*.exe\0\0"sv;
constexpr std::string_view kIndex =
    "Inactive\0FirstName\0LastName\0Organization\0City\0State\0ZipCode\0Country\0Phone\0SecondPhone\0Fax\0Title\0\0"sv;

// The 38 global items in file order. The company and the name are the ones the test first puts
// into the user's profile. In the last row the literals are split after each NUL because "\01"
// written in one piece would be a single octal escape and not a NUL followed by the digit 1.
const std::vector<Row> kGlobal = {
    {Folder, "User Information", "", kRedColour, false, 0},
    {Text, "Company Name", "ACME Widgets"},
    {Text, "Full Name", "Ann Lee"},
    {Folder, "Confirm When", "", kBlueColour, false, 0},
    {Bool, "Deleting Records", "", 1},
    {Bool, "Saving Files", "", 1},
    {Folder, "Modem Configuration", "", kBlueColour, false, 0},
    {Text, "Dial Prefix", "ATDT", 0, true},
    {Text, "Dial Suffix", ",,ATH^C", 0, true},
    {Choice, "Modem Port", "None\0COM1\0COM2\0COM3\0COM4\0\0"sv, 0},
    {Text, "Local Area Code", ""},
    {Bool, "Smart Dial (USA)", "", 1},
    {Folder, "Quick Access Files (File Menu)", "", kBlueColour, false, 0},
    {File, "QAFile 1", "*.tdb", 0, false, 1, kTdb},
    {File, "QAFile 2", "*.tdb", 0, false, 1, kTdb},
    {File, "QAFile 3", "*.tdb", 0, false, 1, kTdb},
    {File, "QAFile 4", "*.tdb", 0, false, 1, kTdb},
    {Folder, "Other Settings", "", kBlueColour, false, 0},
    {File, "Autoload File", "", 0, false, 1, kTdb},
    {Bool, "Save Layout", "", 1},
    {Text, "X Location", "4845", 0, true},
    {Text, "Y Location", "4005", 0, true},
    {Text, "Width", "4065", 0, true},
    {Text, "Height", "3150", 0, true},
    {Text, "AX", "135", 0, true},
    {Text, "AY", "435", 0, true},
    {Choice, "Sticky ToolBox", "Show\0Hide\0\0"sv, 0, true},
    {Text, "NX", "1695", 0, true},
    {Text, "NY", "3100", 0, true},
    {Text, "NW", "5265", 0, true},
    {Text, "NH", "2890", 0, true},
    {Choice, "QuickAccess Files", "Leave as the user defined\0Update according to the last four accessed files.\0\0"sv, 1},
    {Bool, "Unused", "", 1, true},
    {Bool, "Automatic Backup", "", 1},
    {Choice, "AutoSave Every", "Disabled\0Minute\0Five minutes\0Ten minutes\0Fifteen minutes\0Half an hour\0Hour\0\0"sv, 0},
    {File, "File Manager Icon", "WINFILE.EXE", 0, false, 1, kExe},
    {File, "Calculator Icon", "CALC.EXE", 0, false, 1, kExe},
    {Choice, "Scale at Next Start", "Desktop\0" "1\0" "2\0" "3\0" "4\0\0"sv, 0},
};

// The 23 items of a database's settings. The first four choices select positions 1, 2, 3 and 0 of
// kIndex, which are FirstName, LastName, Organization and Inactive. The hidden "Category View" is
// the last item, so a file of 22 items lacks exactly that one.
const std::vector<Row> kDatabase = {
    {Folder, "Indexing String (Index Window)", "", kRedColour, false, 0},
    {Choice, "First Index", kIndex, 1},
    {Choice, "Second Index", kIndex, 2},
    {Choice, "Third Index", kIndex, 3},
    {Choice, "Fourth Index", kIndex, 0},
    {Bool, "Columnify Index Fields", "", 0, true},
    {Folder, "Field Names", "", kRedColour, false, 0},
    {Text, "Organization", "Organization"},
    {Text, "First Name", "First Name"},
    {Text, "Last Name", "Last Name"},
    {Text, "Title", "Title"},
    {Text, "Address", "Address"},
    {Text, "City", "City"},
    {Text, "State", "State"},
    {Text, "Zip Code", "Zip Code"},
    {Text, "Country", "Country"},
    {Text, "Phone", "Phone Number"},
    {Text, "SecondPhone", "Second Phone"},
    {Text, "Fax", "Fax Number"},
    {Text, "Note", "Notes"},
    {Text, "Additional Info", "Additional Info"},
    {Bool, "SwitchB", "", 1, true},
    {Text, "Category View", "511", 0, true},
};

// Writes the low byte first, so 1000 (0x03E8) becomes E8 03. The string must already reach past
// the place written, because nothing here makes it grow.
void put16(std::string& bytes, std::size_t at, int value) {
    bytes[at] = char(value & 0xFF);
    bytes[at + 1] = char((value >> 8) & 0xFF);
}
// Takes an unsigned value so that the shifts are plain bit moves; the low byte again comes first.
void put32(std::string& bytes, std::size_t at, std::uint32_t value) {
    for (int i = 0; i < 4; ++i)
        bytes[at + std::size_t(i)] = char((value >> (8 * i)) & 0xFF);
}

// An owned block as it lies in the file. The length written is that of the whole block, rounded up
// to the granularity, and not that of the content: if the granularity were 16, 5 bytes of content
// would give a length of 16 followed by 16 bytes.
std::string blockEntry(std::string_view content) {
    std::size_t size = (content.size() + platform::kBlockGranularity - 1) / platform::kBlockGranularity *
                       platform::kBlockGranularity;
    std::string entry(4, '\0');
    put32(entry, 0, std::uint32_t(size));
    entry += content;
    // The rest of the block is expected to be zeros, so the comparison also fails if stale bytes
    // follow the content.
    entry.resize(4 + size, '\0');
    return entry;
}

// The file record of a row, handle fields 0.
std::string recordOf(const Row& row) {
    // Starting from zeros makes every field not set below an expectation too: the file must hold 0
    // there.
    std::string r(292, '\0');
    // The item type by Kind. Folder and Separator share type 9 and differ in the word at 278.
    static constexpr int kTypes[] = {9, 9, 1, 4, 6, 3};
    put16(r, 0, kTypes[row.kind]);
    // The caption is copied without a terminator; the zeros already in the record end it. It has
    // to stay shorter than the 258 bytes up to the next field at 272.
    std::memcpy(&r[14], row.caption.data(), row.caption.size());
    put16(r, 272, row.hidden ? 1 : 0);
    put16(r, 282, row.level);
    std::string blocks;
    switch (row.kind) {
    case Folder:
    case Separator:
        put32(r, 6, std::uint32_t(row.number)); // fc; bc is black
        put16(r, 10, 1000);                      // the folder bitmaps by their file numbers
        put16(r, 12, 1001);
        put16(r, 278, row.kind == Folder ? 0x7E : 0x62);
        break;
    // The terminator is added before the rounding, so an empty text still owns a block, and a text
    // that fills a block exactly needs the next larger one.
    case Text: blocks = blockEntry(std::string(row.value) + '\0'); break;
    case Bool: put16(r, 2, row.number); break;
    case Choice:
        put16(r, 2, row.number);
        // The choices carry their closing NULs in the literal, so none is added here, unlike for a
        // text.
        blocks = blockEntry(row.value);
        break;
    case File:
        put16(r, 6, 1); // opened with the open-file dialog
        // The two blocks have no tags and are told apart by their order alone: first the file
        // name, then the filter mask.
        blocks = blockEntry(std::string(row.value) + '\0') + blockEntry(row.mask);
        break;
    }
    return r + blocks;
}

// Clears the handle fields of every record of a list file, walking it by its own lengths.
std::string withoutHandles(std::string file) {
    // The records begin after the 2-byte item count.
    std::size_t at = 2;
    while (at + 292 <= file.size()) {
        // The bytes go through uint8_t because a plain char may be signed, and a byte above 127
        // would then spread its sign over the whole type.
        int type = std::uint8_t(file[at]) | std::uint8_t(file[at + 1]) << 8;
        int blocks = 0;
        // Which words are handles depends on the type. A text has one at 2, a file has two at 2
        // and 4, and a choice has one at 4, because its word at 2 is the selection and must stay
        // in the comparison. The value of a boolean at 2 stays for the same reason.
        switch (type) {
        case 1: put16(file, at + 2, 0); blocks = 1; break;
        case 3: put16(file, at + 2, 0); put16(file, at + 4, 0); blocks = 2; break;
        case 6: put16(file, at + 4, 0); blocks = 1; break;
        default: break;
        }
        at += 292;
        // The blocks must be stepped over by their stored lengths to find the next record. The
        // bound keeps a file that ends early from being read past its end.
        for (int b = 0; b < blocks && at + 4 <= file.size(); ++b) {
            std::uint32_t length = 0;
            for (int i = 0; i < 4; ++i)
                length |= std::uint32_t(std::uint8_t(file[at + std::size_t(i)])) << (8 * i);
            at += 4 + length;
        }
    }
    return file;
}

// The layout of a whole list file: a 2-byte count, then each record directly followed by its own
// blocks.
std::string expectedFile(const std::vector<Row>& rows) {
    std::string file(2, '\0');
    put16(file, 0, int(rows.size()));
    for (const Row& row : rows)
        file += recordOf(row);
    return file;
}

// Gives each test a directory of its own and checks that it hands back all the memory it took. The
// order of the members matters: m_windows takes its path from m_dir, so m_dir has to be
// constructed first.
class SettingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::programInstance(); // starts REDEDU, whose folder bitmaps the folders carry
        // Taken after the program instance exists, so that what its start allocates belongs to the
        // baseline and does not count as a leak.
        m_before = platform::testing::memoryCensus();
    }
    // Runs after the test body has returned, when the lists local to the body are already
    // destroyed, so a block still counted here was really left behind.
    void TearDown() override {
        EXPECT_EQ(platform::testing::memoryCensus(), m_before) << "a block leaked or a lock is held";
    }

    TempDir m_dir;
    testsupport::ScopedEnv m_windows{"TOLVERA_WINDIR", m_dir.path().string()};
    platform::testing::MemoryCensus m_before;
};

// The profile entries must be written before the load, since the defaults take the company and the
// name from there. The first list lives in an inner scope and is gone before the file is read
// back.
TEST_F(SettingsTest, GlobalDefaultsByteForByteWithTheUserFromWinIni) {
    ASSERT_TRUE(WriteProfileString("Tolvera", "Company", "ACME Widgets"));
    ASSERT_TRUE(WriteProfileString("Tolvera", "Name", "Ann Lee"));
    const std::string path = m_dir.file("Tolvera.gfg");
    {
        tlv::LoadedList loaded = tlv::loadGlobalSettings(path); // no file: the defaults
        EXPECT_TRUE(loaded.rebuilt);
        // Loading the global settings builds the defaults in memory only. The file appears when
        // the test writes it itself, which is why its absence is checked first.
        EXPECT_FALSE(loaded.rewritten);
        EXPECT_FALSE(std::filesystem::exists(path));
        ASSERT_EQ(loaded.list.size(), tlv::kGlobalSettingsItems);
        EXPECT_EQ(loaded.list.text(tlv::global::FullName), "Ann Lee");
        EXPECT_FALSE(tlv::checkGlobalSettings(loaded.list));
        // The default selection of "AutoSave Every" is position 0, "Disabled", which gives no
        // limit at all rather than a limit of 0.
        EXPECT_FALSE(tlv::autoSaveLimit(loaded.list));
        ASSERT_TRUE(tlv::writeChoiceListFile(path, loaded.list));
    }
    EXPECT_EQ(withoutHandles(readFileBytes(path)), expectedFile(kGlobal));

    // Read back: kept; items 1 and 2 follow WIN.INI whatever the file says.
    ASSERT_TRUE(WriteProfileString("Tolvera", "Name", "Bo Chen"));
    tlv::LoadedList again = tlv::loadGlobalSettings(path);
    EXPECT_FALSE(again.rebuilt);
    EXPECT_EQ(again.list.text(tlv::global::FullName), "Bo Chen");
    // These values show that the other items came back from the file with their texts, file names
    // and choices intact.
    EXPECT_EQ(again.list.text(tlv::global::NotepadHeight), "2890");
    EXPECT_EQ(again.list.fileName(tlv::global::CalculatorIcon), "CALC.EXE");
    EXPECT_EQ(again.list.selectedChoice(tlv::global::QuickAccessMode),
              "Update according to the last four accessed files.");
    again.list.setSelection(tlv::global::AutoSaveEvery, 5);
    EXPECT_EQ(tlv::autoSaveLimit(again.list).value_or(0), 300);
    again.list.setText(tlv::global::FullName, "");
    EXPECT_EQ(tlv::checkGlobalSettings(again.list).value_or(""), "Please enter your name in the \"Full Name\" field.");
}

// A file of the 37 items without ours keeps what the user set and gains the display scale at
// "Desktop"; the scale chosen is what the next start takes.
TEST_F(SettingsTest, TheDisplayScaleJoinsAnOlderFileAndIsReadBeforeTheStart) {
    const std::string path = m_dir.file("Tolvera.gfg");
    EXPECT_EQ(tlv::storedDisplayScale(path), std::nullopt) << "no file: the desktop's";

    std::vector<tlv::SettingRow> older = tlv::globalSettingsDefaults();
    // Cuts the table back to the base items, which drops the display scale at its end.
    older.resize(tlv::kBaseGlobalSettingsItems);
    // A value that differs from the default: if the load rebuilt the list instead of extending it,
    // the area code would be empty again.
    older[tlv::global::LocalAreaCode].text = "617";
    ASSERT_TRUE(tlv::writeChoiceListFile(path, tlv::ChoiceList(older)));
    tlv::LoadedList loaded = tlv::loadGlobalSettings(path);
    EXPECT_FALSE(loaded.rebuilt);
    ASSERT_EQ(loaded.list.size(), tlv::kGlobalSettingsItems);
    EXPECT_EQ(loaded.list.text(tlv::global::LocalAreaCode), "617");
    EXPECT_EQ(loaded.list.selectedChoice(tlv::global::DisplayScale), "Desktop");
    // The item now exists, but its selection 0, "Desktop", still reads as no scale of its own.
    EXPECT_EQ(tlv::storedDisplayScale(path), std::nullopt);

    // Position 2 holds the choice "2", so here the position and the scale are the same number. The
    // scale is read from the path and not from the list, so each change has to be written before
    // it is asked for.
    loaded.list.setSelection(tlv::global::DisplayScale, 2);
    ASSERT_TRUE(tlv::writeChoiceListFile(path, loaded.list));
    EXPECT_EQ(tlv::storedDisplayScale(path), 2);
    // A selection past the choices (a hand-edited file) is the desktop's.
    loaded.list.setSelection(tlv::global::DisplayScale, 9);
    ASSERT_TRUE(tlv::writeChoiceListFile(path, loaded.list));
    EXPECT_EQ(tlv::storedDisplayScale(path), std::nullopt);
}

// A database list that is too short is not extended but replaced by the defaults, and the file is
// rewritten by the load itself, without a write by the test.
TEST_F(SettingsTest, DatabaseDefaultsByteForByteAndTheTwentyTwoItemFileReplaced) {
    const std::string path = m_dir.file("FRIENDS.fns");
    {
        tlv::ChoiceList shortList(tlv::databaseSettingsDefaults());
        tlv::ChoiceList first22;
        // The items are duplicated so that the two lists do not hold the same ones when both are
        // destroyed.
        for (std::size_t i = 0; i < 22; ++i)
            first22.append(CI_DuplicateItem(shortList.item(i)));
        ASSERT_TRUE(tlv::writeChoiceListFile(path, first22));
    }
    tlv::LoadedList loaded = tlv::loadDatabaseSettings(path);
    EXPECT_TRUE(loaded.rebuilt);
    EXPECT_TRUE(loaded.rewritten);
    EXPECT_EQ(withoutHandles(readFileBytes(path)), expectedFile(kDatabase));

    EXPECT_EQ(tlv::indexChoicesOf(loaded.list), (tlv::IndexChoices{1, 2, 3, 0}));
    // The mode follows the hidden "Columnify Index Fields", which is 0 by default.
    EXPECT_EQ(tlv::indexModeOf(loaded.list), tlv::IndexMode::Folders);
    EXPECT_EQ(tlv::categoryViewOf(loaded.list), 511);
    tlv::setCategoryView(loaded.list, 5);
    EXPECT_EQ(tlv::categoryViewOf(loaded.list), 5);

    // The captions come from the texts of the items and have an order of their own: "Organization"
    // is the first field name in the list but caption 3, and the item "Phone" gives "Phone
    // Number".
    tlv::FieldLabelCaptions captions = tlv::fieldLabelCaptions(loaded.list);
    EXPECT_EQ(captions[3], "Organization");
    EXPECT_EQ(captions[0], "Last Name");
    EXPECT_EQ(captions[1], "First Name");
    EXPECT_EQ(captions[8], "Phone Number");
    EXPECT_EQ(captions[9], "Country");
    EXPECT_EQ(captions[13], "Additional Info");

    // A file with more items than the table keeps them all.
    loaded.list.append(CI_CreateItem("Extra", 4, 1, 0));
    ASSERT_TRUE(tlv::writeChoiceListFile(path, loaded.list));
    tlv::LoadedList longer = tlv::loadDatabaseSettings(path);
    EXPECT_FALSE(longer.rebuilt);
    // The 23 items of the table and the one appended. The category view of 5 checked next was set
    // above, so it also proves that the list was read and not rebuilt.
    EXPECT_EQ(longer.list.size(), 24u);
    EXPECT_EQ(tlv::categoryViewOf(longer.list), 5);
}

// The program reaches settings by fixed position, so an item of the wrong type at such a position
// makes the whole list fall back to its defaults. Each case damages one item of one list file.
TEST_F(SettingsTest, AnItemOfAnotherTypeAtAFixedPositionFallsBack) {
    struct Case {
        const char* name;
        std::vector<tlv::SettingRow> defaults;
        std::size_t position;
        // A std::function, so that the plain load functions and the lambda for the label setup fit
        // the same table.
        std::function<tlv::LoadedList(const std::string&)> load;
        // Whether the load also replaces the damaged file. Of these four, only the global settings
        // leave it as it is.
        bool writtenBack;
    };
    std::vector<Case> cases = {
        {"Tolvera.gfg", tlv::globalSettingsDefaults(), tlv::global::ModemPort, tlv::loadGlobalSettings, false},
        {"FRIENDS.fns", tlv::databaseSettingsDefaults(), tlv::fns::CategoryView, tlv::loadDatabaseSettings, true},
        {"MODEM.CFG", tlv::modemSetupDefaults(), 2, tlv::loadModemSetup, true},
        {"LDS.CFG", tlv::labelSetupDefaults(), 3,
         [](const std::string& path) {
             return tlv::loadSettingsList(path, tlv::labelSetupDefaults(), tlv::CountRule::Exactly, tlv::WriteBack::Yes);
         },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = m_dir.file(c.name);
        std::vector<tlv::SettingRow> damaged = c.defaults;
        // A boolean where the table has another type (a text where it has a boolean).
        bool wasBoolean = damaged[c.position].type == tlv::SettingType::Boolean;
        // Text and Boolean are swapped as needed, so the damaged type differs from the table's
        // whatever the case has there.
        damaged[c.position].type = wasBoolean ? tlv::SettingType::Text : tlv::SettingType::Boolean;
        damaged[c.position].text = "7";
        ASSERT_TRUE(tlv::writeChoiceListFile(path, tlv::ChoiceList(damaged)));
        tlv::LoadedList loaded = c.load(path);
        EXPECT_TRUE(loaded.rebuilt);
        EXPECT_EQ(loaded.rewritten, c.writtenBack);
        // An ASSERT, because the next check reaches into the list by position.
        ASSERT_EQ(loaded.list.size(), c.defaults.size());
        EXPECT_EQ(loaded.list.itemType(c.position), tlv::itemTypeOf(c.defaults[c.position].type));
        if (c.writtenBack) {
            EXPECT_TRUE(tlv::matchesTable(*tlv::readChoiceListFile(path), c.defaults, tlv::CountRule::Exactly));
        }
    }

    // A file cut inside its records, and one whose count is wrong.
    const std::string path = m_dir.file("MODEM.CFG");
    ASSERT_TRUE(tlv::writeChoiceListFile(path, tlv::ChoiceList(tlv::modemSetupDefaults())));
    std::string bytes = readFileBytes(path);
    // These 878 bytes still announce eight items but hold fewer than three whole records, because
    // the choices of the first item lie between it and the second.
    writeFileBytes(path, bytes.substr(0, 2 + 292 * 3));
    EXPECT_FALSE(tlv::readChoiceListFile(path));
    EXPECT_TRUE(tlv::loadModemSetup(path).rebuilt);
    // The load above may have replaced the file, but bytes still holds the complete one. Only its
    // count changes, from 8 to 5, so the records no longer agree with it.
    bytes[0] = 5;
    writeFileBytes(path, bytes);
    EXPECT_TRUE(tlv::loadModemSetup(path).rebuilt);
}

TEST_F(SettingsTest, ModemSetupDefaultsAndPresets) {
    const std::string path = m_dir.file("MODEM.CFG");
    tlv::LoadedList loaded = tlv::loadModemSetup(path);
    EXPECT_TRUE(loaded.rewritten);
    // Every item is at level 0, as this list has no folders. The choice starts at position 1,
    // "Hayes Compatible Modems".
    std::vector<Row> modem = {
        {Choice, "Modem Configuration",
         "Current Settings\0Hayes Compatible Modems\0MultiTech Modems\0Intel SatisFAXtion\0US Robotics\0"
         "Practical Peripherals\0\0"sv,
         1, false, 0},
        {Separator, " ", "", kBlueColour, false, 0},
        {Text, "Init String", "^MATV1=0^M", 0, false, 0},
        {Text, "Dial Prefix", "ATDT", 0, false, 0},
        {Text, "Dial Suffix", "^M", 0, false, 0},
        {Text, "Hangup Command", "ATH^M", 0, false, 0},
        {Text, "OK Modem Response", "OK", 0, false, 0},
        {Text, "Busy Modem Response", "BUSY", 0, false, 0},
    };
    EXPECT_EQ(withoutHandles(readFileBytes(path)), expectedFile(modem));

    tlv::ChoiceList& list = loaded.list;
    // Moves the dial prefix away from "ATDT", so that finding "ATDT" again below proves that the
    // preset wrote it.
    list.setText(3, "ATDP");
    list.setSelection(0, 4); // "US Robotics"
    // modemRowChanged has to be told which row changed. For row 0 it fills the strings below from
    // the chosen preset; for a string row, such as 6 further down, it sets the choice back to
    // "Current Settings", since the strings may no longer be those of a preset.
    EXPECT_TRUE(tlv::modemRowChanged(list, 0));
    EXPECT_EQ(list.text(2), "^M~ATX4E0V1^M");
    EXPECT_EQ(list.text(3), "ATDT");
    EXPECT_EQ(tlv::modemStringsOf(list).hangup, "ATH^M");
    EXPECT_TRUE(tlv::modemRowChanged(list, 6));
    EXPECT_EQ(list.selection(0), 0);
    EXPECT_EQ(list.selectedChoice(0), "Current Settings");
}

TEST_F(SettingsTest, LabelSetupDefaultsByteForByte) {
    const std::string path = m_dir.file("LDS.CFG");
    tlv::LoadedList loaded =
        tlv::loadSettingsList(path, tlv::labelSetupDefaults(), tlv::CountRule::Exactly, tlv::WriteBack::Yes);
    EXPECT_TRUE(loaded.rewritten);
    std::vector<Row> lds = {
        {Folder, "Grid Setup", "", kRedColour, false, 0},
        {Text, "Grid Width", "120"},
        {Text, "Grid Height", "120"},
        {Bool, "Align to Grid", "", 1},
        {Bool, "Show Grid", "", 0},
        {Folder, "Sample Printing", "", kRedColour, false, 0},
        {Text, "X Offset (inches)", "0"},
        {Text, "Y Offset (inches)", "0"},
        {Bool, "Zized Sample", "", 1},
    };
    EXPECT_EQ(withoutHandles(readFileBytes(path)), expectedFile(lds));

    // Row 6 is the X offset and row 4 is "Show Grid", which is off by default, so both results
    // below differ from the defaults.
    loaded.list.setText(6, "0.25");
    loaded.list.setBoolean(4, 1);
    tlv::LabelSetup setup = tlv::labelSetupOf(loaded.list);
    EXPECT_EQ(setup.gridWidth, 120);
    EXPECT_TRUE(setup.alignToGrid);
    EXPECT_TRUE(setup.showGrid);
    // An exact comparison works here because 0.25 has an exact binary form.
    EXPECT_EQ(setup.xOffset, 0.25);
    EXPECT_TRUE(setup.zizedSample);
}

} // namespace

// Places are kept as texts, so each read has to cope with one that is no number: "twelve" gives
// the default of 135. A list without the item, here an empty one, gives the default as well.
TEST(GlobalSettings, WindowPlacesFallBackToTheirDefaults) {
    tlv::ChoiceList global(tlv::globalSettingsDefaults());
    EXPECT_EQ(tlv::windowPlace(global, tlv::global::IndexLeft), 4845);
    global.setText(tlv::global::IndexLeft, "1200");
    EXPECT_EQ(tlv::windowPlace(global, tlv::global::IndexLeft), 1200);
    global.setText(tlv::global::MainTop, "twelve");
    EXPECT_EQ(tlv::windowPlace(global, tlv::global::MainTop), 135);
    EXPECT_EQ(tlv::windowPlace(tlv::ChoiceList(), tlv::global::NotepadHeight), 2890);
}
