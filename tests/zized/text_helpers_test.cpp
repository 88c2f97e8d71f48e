// CleanStr, LoadText, WriteText, DrawGrid and MakeLong.
#include <dlfcn.h>

#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "host/host.h"
#include "platform/files.h"
#include "platform/gdi.h"
#include "platform/memory.h"
#include "platform/module.h"
#include "platform/testdisplay.h"
#include "platform/user.h"
#include "tests/support/temp_dir.h"
#include "zized/record_helpers.h"

namespace {

using namespace std::string_literals;

// Takes over the handle: the text is copied out first, then the handle is destroyed, so a caller
// must not use it again. Wrapping each call's result in this is what lets the memory check in
// TearDown balance.
std::string take(HLSTR s) {
    EXPECT_TRUE(s) << "a failure is an empty string, not a null one";
    std::string text = host::hlstrText(s);
    VBDestroyHlstr(s);
    return text;
}

// Snapshots the count of open files and the memory census before a test and expects the same
// figures after it. Comparing with a snapshot rather than with zero means that whatever the
// process already held does not matter.
class TextHelpersTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Comes before the two snapshots, so anything it opens or allocates belongs to the
        // baseline and is not reported as left behind.
        platform::programInstance();
        m_files = platform::testing::openFileCount();
        m_memory = platform::testing::memoryCensus();
    }
    void TearDown() override {
        EXPECT_EQ(platform::testing::openFileCount(), m_files) << "a call left its file open";
        EXPECT_EQ(platform::testing::memoryCensus(), m_memory) << "a call left a block or a lock behind";
    }
    testsupport::TempDir m_dir;
    std::size_t m_files = 0;
    platform::testing::MemoryCensus m_memory;
};

TEST_F(TextHelpersTest, CleanStrTrimsOuterBlanksAndTrailingNuls) {
    // The fields are std::string, and inputs with NULs use the s suffix, because a plain literal
    // would be cut at its first NUL: "abc\0\0\0"s is six bytes long, "abc" three.
    struct Case {
        std::string in;
        std::string out;
    } cases[] = {
        {"   abc  ", "abc"},
        {"abc", "abc"},
        {"   ", ""},
        {"", ""},
        {"abc\0\0\0"s, "abc"},
        {"abc \0 \0"s, "abc"},
        {"\0abc"s, ""},
        {"  \0abc  "s, ""}, // the first non-blank is a NUL: nothing after it is kept
        {"a  b", "a  b"},
        {"\tabc\t", "\tabc\t"}, // tabs are not blanks
        {" a\0b "s, "a\0b"s},   // inner NULs stay
        {"x", "x"},
        {"  x", "x"},
        {std::string(65535, ' '), ""},
        {" " + std::string(65533, 'y') + " ", std::string(65533, 'y')},
    };
    for (const Case& c : cases) {
        // PrintToString makes the NULs visible, and the cut to 20 bytes keeps the 65,535-byte
        // cases out of the failure text.
        SCOPED_TRACE(testing::PrintToString(c.in.substr(0, 20)));
        // The length is passed separately, so NULs inside the text survive. 65,535 is also the
        // largest value a USHORT holds, and the two longest cases reach exactly that.
        HLSTR in = VBCreateHlstr(c.in.data(), USHORT(c.in.size()));
        HLSTR out = CleanStr(in);
        EXPECT_NE(out, in); // a new string
        // The input must come through unchanged. It still belongs to the test, which destroys it
        // below, while take() disposes of the result.
        EXPECT_EQ(host::hlstrText(in), c.in);
        EXPECT_EQ(take(out), c.out);
        VBDestroyHlstr(in);
    }
    // A null handle as input still gives a real, empty string, because take() fails on a null
    // result.
    EXPECT_EQ(take(CleanStr(HLSTR())), "");
}

TEST_F(TextHelpersTest, LoadTextReturnsTheFileByteForByte) {
    // The binary case holds a NUL, 0x1A and a CR and LF in the wrong order, bytes that a text-mode
    // or NUL-terminated read would change or stop at. The longest case sits exactly on the limit.
    struct Case {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"empty", ""},
        {"lines", "first line\r\nsecond line\r\n\r\nlast"},
        {"binary", "\0\x01\xFF\r\n\x1A\n\r"s},
        {"longest", std::string(65535, 'z')},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string path = m_dir.file(c.name);
        testsupport::writeFileBytes(path, c.bytes);
        EXPECT_EQ(take(LoadText(path.c_str())), c.bytes);
    }
    // A failed load gives the same empty string as an empty file, so a caller cannot tell the two
    // apart from the result.
    EXPECT_EQ(take(LoadText(m_dir.file("missing.txt").c_str())), "");
    EXPECT_EQ(take(LoadText(nullptr)), "");
}

// A host string holds at most 65,535 bytes: a longer file is refused whole, not cut.
TEST_F(TextHelpersTest, LoadTextRefusesFilesLongerThanAHostString) {
    // Just past the limit, one further, and far beyond. A length cut to 16 bits would turn 65,537
    // into 1 and 200,000 into 3,392, and a short piece of the file would come back instead of
    // nothing.
    for (std::size_t size : {65536u, 65537u, 200000u}) {
        SCOPED_TRACE(size);
        std::string path = m_dir.file("big.txt");
        testsupport::writeFileBytes(path, std::string(size, 'b'));
        EXPECT_EQ(take(LoadText(path.c_str())), "");
    }
}

TEST_F(TextHelpersTest, WriteTextReplacesTheWholeFile) {
    std::string path = m_dir.file("notes.txt");
    // The old content is longer than the new, so a write without truncation would leave
    // "abc3456789".
    testsupport::writeFileBytes(path, "0123456789");
    EXPECT_EQ(WriteText(path.c_str(), "abc"), 3);
    EXPECT_EQ(testsupport::readFileBytes(path), "abc");

    std::string fresh = m_dir.file("fresh.txt");
    // The result counts bytes, with CR and LF as one each: 6 + 2 + 6 + 2 = 16.
    EXPECT_EQ(WriteText(fresh.c_str(), "line 1\r\nline 2\r\n"), 16);
    EXPECT_EQ(testsupport::readFileBytes(fresh), "line 1\r\nline 2\r\n");

    // Writing nothing is a success, 0 and not -1, and leaves an empty file rather than removing
    // it.
    EXPECT_EQ(WriteText(path.c_str(), ""), 0);
    EXPECT_TRUE(std::filesystem::exists(path));
    EXPECT_EQ(testsupport::readFileBytes(path), "");

    // Written, then read back the same.
    const std::string text = "\xC4pfel\r\n\t\xFC";
    EXPECT_EQ(WriteText(path.c_str(), text.c_str()), SHORT(text.size()));
    EXPECT_EQ(take(LoadText(path.c_str())), text);
}

TEST_F(TextHelpersTest, WriteTextToAPathThatCannotBeCreated) {
    // Missing parent directories are not created; the call reports -1 instead.
    EXPECT_EQ(WriteText(m_dir.file("no/such/dir/notes.txt").c_str(), "abc"), -1);
    EXPECT_EQ(WriteText(m_dir.path().string().c_str(), "abc"), -1); // a directory
    EXPECT_EQ(WriteText(nullptr, "abc"), -1);
}

constexpr COLORREF kBlue = RGB(0, 0, 255);
constexpr COLORREF kWhite = RGB(255, 255, 255);

// Leaves everything to DefWindowProc, which erases with the class's white brush, so blue pixels
// can come from DrawGrid alone.
LRESULT plainProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    return DefWindowProc(hwnd, message, wParam, lParam);
}

class DrawGridTest : public TextHelpersTest {
protected:
    void SetUp() override {
        // Installed ahead of the base SetUp, so that the display is part of the baseline the
        // snapshots record.
        testdisplay::install();
        TextHelpersTest::SetUp();
        WNDCLASS wc{};
        wc.lpfnWndProc = plainProc;
        wc.hInstance = platform::programInstance();
        wc.hbrBackground = HBRUSH(GetStockObject(WHITE_BRUSH));
        wc.lpszClassName = "DrawGridTestWindow";
        RegisterClass(&wc);
        // A popup without a border has a client area as large as the window, 20 x 10, the size the
        // pixel loops and the expected lists are written for.
        m_window = CreateWindow("DrawGridTestWindow", "", WS_POPUP | WS_VISIBLE, 100, 100, 20, 10, HWND(),
                                HMENU(), platform::programInstance(), nullptr);
        ASSERT_TRUE(m_window);
        testdisplay::pumpUntilIdle(); // painted white before the grid goes on top
    }
    void TearDown() override {
        // The window and its class were made after the snapshots, so they have to go before the
        // base class compares.
        DestroyWindow(m_window);
        UnregisterClass("DrawGridTestWindow", platform::programInstance());
        TextHelpersTest::TearDown();
    }
    // The client pixels that are blue, as "x,y" in row order.
    std::string bluePixels() {
        std::string out;
        HDC dc = GetDC(m_window);
        for (int y = 0; y < 10; ++y)
            for (int x = 0; x < 20; ++x) {
                // A pixel that is neither blue nor white fails the test but does not stop the
                // scan, so the returned list is still complete.
                COLORREF c = GetPixel(dc, x, y);
                if (c == kBlue)
                    out += "(" + std::to_string(x) + "," + std::to_string(y) + ")";
                else
                    EXPECT_EQ(c, kWhite) << x << "," << y;
            }
        ReleaseDC(m_window, dc);
        return out;
    }
    HWND m_window;
};

TEST_F(DrawGridTest, DotsEverySpacingFromTheOrigin) {
    RECT client;
    GetClientRect(m_window, &client);
    ASSERT_EQ(client.right, 20);
    ASSERT_EQ(client.bottom, 10);
    // Columns 0, 8 and 16 fit into 20 pixels and rows 0 and 8 into 10; the next ones, 24 and 16,
    // fall outside. That makes six dots.
    DrawGrid(m_window, 8, 8);
    EXPECT_EQ(bluePixels(), "(0,0)(8,0)(16,0)(0,8)(8,8)(16,8)");
}

TEST_F(DrawGridTest, UnevenSpacingAndDotsAddedToWhatIsDrawn) {
    // Column 19 and row 9 are the last of the client area, so this shows that the grid reaches the
    // edge pixels.
    DrawGrid(m_window, 19, 3);
    EXPECT_EQ(bluePixels(), "(0,0)(19,0)(0,3)(19,3)(0,6)(19,6)(0,9)(19,9)");
    DrawGrid(m_window, 20, 10); // the origin only, the rest stays
    EXPECT_EQ(bluePixels(), "(0,0)(19,0)(0,3)(19,3)(0,6)(19,6)(0,9)(19,9)");
}

TEST_F(DrawGridTest, SpacingOfZeroOrLessDrawsNothing) {
    // Each argument is tried at zero and below while the other is valid, since either one alone
    // must stop the drawing.
    for (auto [dx, dy] : {std::pair{0, 8}, {8, 0}, {-8, 8}, {8, -1}, {0, 0}}) {
        SCOPED_TRACE(testing::Message() << dx << " " << dy);
        DrawGrid(m_window, SHORT(dx), SHORT(dy));
        EXPECT_EQ(bluePixels(), "");
    }
    DrawGrid(HWND(), 8, 8); // no window: nothing, and the screen is not touched
}

TEST(MakeLongTest, LowWordUnsignedHighWordAsGiven) {
    // The low word must not be sign-extended: -1 counts as 0xFFFF, or 65535, and leaves the high
    // word at 0.
    EXPECT_EQ(MakeLong(-1, 0), 65535);
    EXPECT_EQ(MakeLong(0, 1), 65536);
    EXPECT_EQ(MakeLong(0, 0), 0);
    EXPECT_EQ(MakeLong(-1, -1), -1);
    EXPECT_EQ(MakeLong(0x1234, 0x5678), 0x56781234);
    // The high word carries the sign: 0xFFFF0005 is -65536 + 5, or -65531.
    EXPECT_EQ(MakeLong(5, -1), -65536 + 5);
}

TEST(TextHelperExportsTest, ExportedUnderUpperCaseNames) {
    // Looks the name up among the symbols loaded in the process. Equal addresses show that the
    // upper-case name is the function itself and not a wrapper around it.
    EXPECT_EQ(dlsym(RTLD_DEFAULT, "CLEANSTR"), reinterpret_cast<void*>(&CleanStr));
    EXPECT_EQ(dlsym(RTLD_DEFAULT, "LOADTEXT"), reinterpret_cast<void*>(&LoadText));
    EXPECT_EQ(dlsym(RTLD_DEFAULT, "WRITETEXT"), reinterpret_cast<void*>(&WriteText));
    EXPECT_EQ(dlsym(RTLD_DEFAULT, "DRAWGRID"), reinterpret_cast<void*>(&DrawGrid));
    EXPECT_EQ(dlsym(RTLD_DEFAULT, "MAKELONG"), reinterpret_cast<void*>(&MakeLong));
}

} // namespace
