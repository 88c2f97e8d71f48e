// The Cardfile reader over card files from the test writer (cardfile_writer.h), over every
// shortened copy of them, and over the real files beside the project when they are there.
#include <dlfcn.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "host/host.h"
#include "platform/files.h"
#include "platform/memory.h"
#include "platform/module.h"
#include "tests/support/cardfile_writer.h"
#include "tests/support/temp_dir.h"
#include "zized/record_helpers.h"

using namespace cardfixture;

namespace {

// ---- reading ------------------------------------------------------------------------------------

std::string take(HLSTR s) {
    // Even a failed read must return a string that can be destroyed. The text is copied before the
    // handle is released, and releasing it here keeps the memory check in TearDown balanced.
    EXPECT_TRUE(s) << "a failure is an empty string, not a null one";
    std::string text = host::hlstrText(s);
    VBDestroyHlstr(s);
    return text;
}
std::string indexOf(const std::string& path, int cn) {
    // The cast fits the numbers used here, which stay between -32768 and 32767.
    return take(CRD_Index(path.c_str(), SHORT(cn)));
}
std::string textOf(const std::string& path, int cn) {
    return take(CRD_Text(path.c_str(), SHORT(cn)));
}

// 10 digits, 26 capitals and 4 small letters: 40 characters, the longest title used here.
const std::string kForty = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcd";
// Fields are title, text, bitmap bytes and whether the card holds an object. The cards cover a
// text behind a bitmap, an empty text, a full-length title, and characters above 127. The last
// text has an explicit length of 10 because a plain literal would end at its NUL.
const std::vector<Card> kCards30 = {
    {"Smith, Anna", "12 Mill Road\r\nLeeds\r\n", "", false},
    {"Painted", "After the bitmap", std::string(37, '\x7E'), false},
    {"Empty card", "", "", false},
    {kForty, "Forty", "", false},
    {"\xC4rger, J\xFCrgen", std::string("NUL\0inside", 10), "", false},
};
// The second card has both an object and a text; the third has a text but no title, so an empty
// title there is a correct answer and not a failure.
const std::vector<Card> kCards31 = {
    {"Plain", "Text of a 3.1 card", "", false},
    {"With object", "Text behind the object", "", true},
    {"", "Untitled", "", false},
};

// Besides giving each test a temporary directory, the fixture checks every test for leaks: open
// files and memory blocks must be the same at the end as at the start.
class CardfileTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Called before the counts are taken, so that anything it sets up belongs to the baseline
        // and is not reported as a leak.
        platform::programInstance();
        m_files = platform::testing::openFileCount();
        m_memory = platform::testing::memoryCensus();
    }
    void TearDown() override {
        EXPECT_EQ(platform::testing::openFileCount(), m_files) << "a call left its file open";
        EXPECT_EQ(platform::testing::memoryCensus(), m_memory) << "a call left a block or a lock behind";
    }
    std::string write(const std::string& name, const std::string& bytes) {
        // Loops reuse one name, so each case replaces the file of the case before.
        std::string path = m_dir.file(name);
        testsupport::writeFileBytes(path, bytes);
        return path;
    }

    testsupport::TempDir m_dir;
    std::size_t m_files = 0;
    platform::testing::MemoryCensus m_memory;
};

TEST_F(CardfileTest, VersionAndCountFromTheHeader) {
    // The version comes from the three signature bytes alone, the count from the complete header,
    // so a cut header can give 30 together with -1. Version 0 means the file opened but is no card
    // file. The bytes 10 27 are low byte first, 0x2710 = 10000, and are reported although no cards
    // follow.
    struct Case {
        const char* name;
        std::string bytes;
        SHORT version;
        SHORT number;
    } cases[] = {
        {"empty30", writeCardFile(Version::Cardfile30, {}).bytes, 30, 0},
        {"three30", writeCardFile(Version::Cardfile30, kCards30).bytes, 30, 5},
        {"three31", writeCardFile(Version::Cardfile31, kCards31).bytes, 31, 3},
        {"large30", std::string("MGC\x10\x27", 5), 30, 10000}, // the header's count, as stored
        {"nothing", "", 0, -1},
        {"two bytes", "MG", 0, -1},
        {"lower case", "mgc\x01\x00", 0, -1},
        {"other", "PK\x03\x04 not a card file", 0, -1},
        {"signature only", "MGC", 30, -1},
        {"3.1 cut in its identifier", "RRG\x01\x02", 31, -1},
        {"3.1 cut in its count", std::string("RRG\0\0\0\0\x01", 8), 31, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string path = write("card.crd", c.bytes);
        EXPECT_EQ(CRD_Version(path.c_str()), c.version);
        EXPECT_EQ(CRD_Number(path.c_str()), c.number);
    }
}

TEST_F(CardfileTest, AFileThatCannotBeOpenedOrIsNoCardFile) {
    std::string missing = m_dir.file("missing.crd");
    // -1 separates a file that cannot be opened from one with a foreign signature, which gives 0.
    EXPECT_EQ(CRD_Version(missing.c_str()), -1);
    EXPECT_EQ(CRD_Number(missing.c_str()), -1);
    EXPECT_EQ(indexOf(missing, 0), "");
    EXPECT_EQ(textOf(missing, 0), "");
    EXPECT_EQ(CRD_Version(nullptr), -1);

    // The same bytes as a card file behind another signature.
    std::string bytes = writeCardFile(Version::Cardfile30, kCards30).bytes;
    // Only the first byte changes, so the entries and texts are still readable and the signature
    // must be the reason for the empty results.
    bytes[0] = 'N';
    std::string other = write("other.crd", bytes);
    EXPECT_EQ(indexOf(other, 0), "");
    EXPECT_EQ(textOf(other, 0), "");
}

TEST_F(CardfileTest, Cardfile30IndexLinesAndTexts) {
    std::string path = write("cards30.crd", writeCardFile(Version::Cardfile30, kCards30).bytes);
    for (std::size_t cn = 0; cn < kCards30.size(); ++cn) {
        SCOPED_TRACE(cn);
        EXPECT_EQ(indexOf(path, int(cn)), kCards30[cn].title); // 40 characters come back whole
        EXPECT_EQ(textOf(path, int(cn)), kCards30[cn].text);   // after any bitmap, CR LF as stored
    }
}

TEST_F(CardfileTest, Cardfile31TextsAndEmbeddedObjects) {
    std::string path = write("cards31.crd", writeCardFile(Version::Cardfile31, kCards31).bytes);
    EXPECT_EQ(indexOf(path, 0), "Plain");
    EXPECT_EQ(textOf(path, 0), "Text of a 3.1 card");
    EXPECT_EQ(indexOf(path, 1), "With object");
    EXPECT_EQ(textOf(path, 1), ""); // the object hides the text
    // An empty title does not stop the text of the same card from being read.
    EXPECT_EQ(indexOf(path, 2), "");
    EXPECT_EQ(textOf(path, 2), "Untitled");
}

TEST_F(CardfileTest, CardNumbersOutsideTheCountGiveNothing) {
    std::string path = write("cards30.crd", writeCardFile(Version::Cardfile30, kCards30).bytes);
    // Valid numbers are 0 to 4, so 5 is the first one past the end. The last two are the limits of
    // SHORT, and negative numbers must not reach back before the first entry.
    for (int cn : {-1, 5, 6, 100, 32767, -32768}) {
        SCOPED_TRACE(cn);
        EXPECT_EQ(indexOf(path, cn), "");
        EXPECT_EQ(textOf(path, cn), "");
    }
}

// Every prefix of a card file: what lies wholly inside it reads as from the whole file, anything
// else as nothing, never bytes of another card or of an earlier call.
TEST_F(CardfileTest, FilesCutShortAtEveryByte) {
    for (Version version : {Version::Cardfile30, Version::Cardfile31}) {
        const std::vector<Card>& cards = version == Version::Cardfile30 ? kCards30 : kCards31;
        CardFileImage image = writeCardFile(version, cards);
        const SHORT fullVersion = version == Version::Cardfile30 ? 30 : 31;
        // Stops one byte short of the whole file. Each failure names the version and size through
        // the trace.
        for (std::size_t size = 0; size < image.bytes.size(); ++size) {
            SCOPED_TRACE(testing::Message() << "version " << fullVersion << ", " << size << " bytes");
            std::string path = write("cut.crd", image.bytes.substr(0, size));
            // Three bytes are enough to know the version; with fewer the file is no card file.
            EXPECT_EQ(CRD_Version(path.c_str()), size >= 3 ? fullVersion : 0);
            EXPECT_EQ(CRD_Number(path.c_str()), size >= image.headerEnd ? SHORT(cards.size()) : -1);
            for (std::size_t cn = 0; cn < cards.size(); ++cn) {
                // The ends are exclusive offsets: an entry that ends at 57 is complete in a file
                // of 57 bytes and not in one of 56.
                const bool entryIn = image.entryEnd[cn] <= size;
                // The text needs its index entry too, because the entry says where the card's data
                // lies.
                const bool textIn = entryIn && image.dataEnd[cn] <= size;
                EXPECT_EQ(indexOf(path, int(cn)), entryIn ? cards[cn].title : "") << "card " << cn;
                // A 3.1 card with an object gives no text even when all its bytes are present.
                const bool hasText = version == Version::Cardfile30 || !cards[cn].object;
                EXPECT_EQ(textOf(path, int(cn)), textIn && hasText ? cards[cn].text : "") << "card " << cn;
            }
        }
    }
}

TEST_F(CardfileTest, OffsetsAndLengthsPastTheEnd) {
    CardFileImage image = writeCardFile(Version::Cardfile30, {{"First", "Some text", "", false}});
    // The header takes 5 bytes, and the data offset sits 6 bytes into the first entry, so at byte
    // 11.
    const std::size_t offsetAt = 5 + 6;
    // One entry of 52 bytes follows the header, so the card's data starts at 57: two bytes of
    // bitmap length, then two of text length.
    const std::size_t data = 5 + 52;
    // Numbers are stored low byte first: 00 10 00 00 is 4096. "Some text" has 9 characters, so a
    // length of 0A, 10, is one too many. F0 FF FF FF is so near the 32-bit limit that adding 16
    // wraps round to 0. The offset at the end is written as one byte, which works while the file
    // is shorter than 256 bytes.
    struct Case {
        const char* name;
        std::size_t at;
        std::string bytes;
    } cases[] = {
        {"data offset past the end", offsetAt, std::string("\x00\x10\x00\x00", 4)},
        {"data offset at the end", offsetAt, std::string(1, char(image.bytes.size())) + std::string(3, '\0')},
        {"data offset far out", offsetAt, "\xF0\xFF\xFF\xFF"},
        {"text longer than the file", data + 2, "\xFF\xFF"},
        {"text one byte too long", data + 2, std::string("\x0A\x00", 2)},
        {"bitmap past the end", data, std::string("\x00\x40", 2)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string bytes = image.bytes;
        // As many bytes are replaced as are put in, so the file keeps its size and the rest of it
        // stays in place.
        bytes.replace(c.at, c.bytes.size(), c.bytes);
        std::string path = write("bad.crd", bytes);
        // The title is in the index entry, so damage to the data or its offset must not affect it.
        EXPECT_EQ(indexOf(path, 0), "First");
        EXPECT_EQ(textOf(path, 0), "");
    }
}

TEST_F(CardfileTest, ALongerEarlierCardLeavesNothingBehind) {
    std::string longer = write(
        "long.crd", writeCardFile(Version::Cardfile30, {{kForty, std::string(500, 'x'), "", false}}).bytes);
    std::string shorter =
        write("short.crd", writeCardFile(Version::Cardfile30, {{"Ab", "Cd", "", false}}).bytes);
    // The long card has to be read first: if a buffer were kept between calls, its tail would show
    // up behind "Ab" or "Cd".
    EXPECT_EQ(indexOf(longer, 0), kForty);
    EXPECT_EQ(textOf(longer, 0), std::string(500, 'x'));
    EXPECT_EQ(indexOf(shorter, 0), "Ab");
    EXPECT_EQ(textOf(shorter, 0), "Cd");
}

// ---- real files -----------------------------------------------------------------------------------

struct ListedCard {
    std::string title;
    std::string text;
};

// DOS.TXT: for each card a line ".TITLE:<title>", a line ".TEXT:<n>" and n lines of text joined
// by CR LF, then blank lines.
std::vector<ListedCard> readListing(const std::string& bytes) {
    std::vector<std::string> lines;
    std::size_t at = 0;
    // The <= gives one more, empty line when the input ends in CR LF: for "a" and CR LF, at
    // becomes 3, equal to the size, and the result is "a" and "". The next step goes past the size
    // and ends the loop.
    while (at <= bytes.size()) {
        std::size_t end = bytes.find("\r\n", at);
        if (end == std::string::npos) end = bytes.size();
        lines.push_back(bytes.substr(at, end - at));
        at = end + 2;
    }
    std::vector<ListedCard> cards;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        // rfind with position 0 tests only the start of the line. Lines outside a card, such as
        // the blank ones, are skipped.
        if (lines[i].rfind(".TITLE:", 0) != 0) continue;
        ListedCard card{lines[i].substr(7), ""};
        // A title without its text line ends the reading, and the cards found so far are returned.
        // The comparison of counts in the test then shows the gap.
        if (i + 1 >= lines.size() || lines[i + 1].rfind(".TEXT:", 0) != 0) break;
        const std::size_t n = std::stoul(lines[i + 1].substr(6));
        // The second condition stops at the end of the listing if it promises more lines than it
        // has. CR LF goes before each line but the first, so the text does not end in one.
        for (std::size_t k = 0; k < n && i + 2 + k < lines.size(); ++k)
            card.text += (k ? "\r\n" : "") + lines[i + 2 + k];
        i += 1 + n;
        cards.push_back(card);
    }
    return cards;
}

TEST_F(CardfileTest, RealDosCardFileMatchesItsListing) {
    const std::string dir = testsupport::realDataDir();
    const std::string path = dir + "/crd/DOS.CRD";
    // An empty directory name would leave a path from the root, so it is tested before the file is
    // looked for.
    if (dir.empty() || !std::filesystem::exists(path)) GTEST_SKIP() << "the real card files are not here";
    std::vector<ListedCard> listed = readListing(testsupport::readFileBytes(dir + "/crd/DOS.TXT"));
    ASSERT_FALSE(listed.empty());
    EXPECT_EQ(CRD_Version(path.c_str()), 30);
    // Fatal if the counts differ, since the loop below takes its card numbers from the listing.
    ASSERT_EQ(CRD_Number(path.c_str()), SHORT(listed.size()));
    for (std::size_t cn = 0; cn < listed.size(); ++cn) {
        SCOPED_TRACE(cn);
        EXPECT_EQ(indexOf(path, int(cn)), listed[cn].title);
        EXPECT_EQ(textOf(path, int(cn)), listed[cn].text);
    }
}

TEST_F(CardfileTest, RealSmallCardFile) {
    const std::string dir = testsupport::realDataDir();
    const std::string path = dir + "/crd/klaru_abc.crd";
    if (dir.empty() || !std::filesystem::exists(path)) GTEST_SKIP() << "the real card files are not here";
    EXPECT_EQ(CRD_Version(path.c_str()), 30);
    ASSERT_EQ(CRD_Number(path.c_str()), 3);
    const char* titles[] = {"A", "B", "C"};
    for (int cn = 0; cn < 3; ++cn) {
        EXPECT_EQ(indexOf(path, cn), titles[cn]);
        // Each text is one digit repeated 12 times: card 0 holds twelve 1s, card 2 twelve 3s.
        EXPECT_EQ(textOf(path, cn), std::string(12, char('1' + cn)));
    }
    EXPECT_EQ(textOf(path, 3), "");
}

TEST_F(CardfileTest, ExportedUnderUpperCaseNames) {
    // dlsym searches the symbols the running program exports and gives null for an unknown name,
    // which would fail here. Equal addresses show that the upper-case name leads to the same
    // function, not to a wrapper.
    EXPECT_EQ(dlsym(RTLD_DEFAULT, "CRD_VERSION"), reinterpret_cast<void*>(&CRD_Version));
    EXPECT_EQ(dlsym(RTLD_DEFAULT, "CRD_NUMBER"), reinterpret_cast<void*>(&CRD_Number));
    EXPECT_EQ(dlsym(RTLD_DEFAULT, "CRD_INDEX"), reinterpret_cast<void*>(&CRD_Index));
    EXPECT_EQ(dlsym(RTLD_DEFAULT, "CRD_TEXT"), reinterpret_cast<void*>(&CRD_Text));
}

} // namespace
