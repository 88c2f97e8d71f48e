// The clipboard: ownership of the blocks, private and registered formats, and CF_TEXT in step
// with the desktop's clipboard (the test display keeps one) in both directions.
#include <cstring>

#include "platform/clipboard.h"
#include "platform/display/backend.h"
#include "platform/memory.h"
#include "tests/platform/controls/lists_menus_fixture.h"

using namespace liststest;

namespace {

// Lies below 0xC000, where the registered names in the last test start, so this format cannot
// clash with one from RegisterClipboardFormat.
constexpr UINT kLinkFormat = 0xBF00;

// Copies the bytes into a movable block and leaves it unlocked. For text the size must count the
// terminating NUL, as in "late" with 5. SetClipboardData takes the block over, so callers do not
// free it afterwards.
HANDLE blockWith(const void* bytes, std::size_t size) {
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE, DWORD(size));
    std::memcpy(GlobalLock(block), bytes, size);
    GlobalUnlock(block);
    return HANDLE(block.value());
}

// Copies up to the first NUL; a handle that cannot be locked gives an empty string. The block
// still belongs to the clipboard, so it is unlocked but not freed.
std::string textOf(HANDLE data) {
    HGLOBAL block(data.value());
    auto* p = static_cast<const char*>(GlobalLock(block));
    std::string s = p ? p : "";
    GlobalUnlock(block);
    return s;
}

class ClipboardTest : public ListsTest {
protected:
    void SetUp() override {
        ListsTest::SetUp();
        m_window = makeParent();
    }
    HWND m_window;
};

} // namespace

TEST_F(ClipboardTest, PrivateFormatAndTextRoundTrip) {
    ASSERT_TRUE(OpenClipboard(m_window));
    // A second open fails even for the window that already holds the clipboard.
    EXPECT_FALSE(OpenClipboard(m_window)) << "already open";
    // Emptying is also what makes the window that opened the clipboard its owner; opening alone
    // does not.
    ASSERT_TRUE(EmptyClipboard());
    EXPECT_EQ(GetClipboardOwner(), m_window);
    const char link[] = "Tolvera|Info|LastName";
    HANDLE linkBlock = blockWith(link, sizeof link);
    EXPECT_EQ(SetClipboardData(kLinkFormat, linkBlock), linkBlock);
    // The literal is split because a hex escape takes every hex digit that follows: joined up, the
    // "e" would be read as part of \xDF.
    const char text[] = "M\xFCller\r\nStra\xDF"
                        "e";
    SetClipboardData(CF_TEXT, blockWith(text, sizeof text));
    EXPECT_TRUE(CloseClipboard());

    // The desktop got UTF-8 with LF line ends.
    EXPECT_EQ(display::backend().clipboardText(), "M\xC3\xBCller\nStra\xC3\x9F"
                                                  "e");

    EXPECT_TRUE(IsClipboardFormatAvailable(kLinkFormat));
    EXPECT_EQ(CountClipboardFormats(), 2);
    ASSERT_TRUE(OpenClipboard(HWND()));
    // The enumeration starts at 0 and is then fed the format it last returned. Formats come back
    // in the order they were set, and 0 ends the list.
    EXPECT_EQ(EnumClipboardFormats(0), kLinkFormat);
    EXPECT_EQ(EnumClipboardFormats(kLinkFormat), CF_TEXT);
    EXPECT_EQ(EnumClipboardFormats(CF_TEXT), 0u);
    EXPECT_EQ(textOf(GetClipboardData(kLinkFormat)), link);
    EXPECT_EQ(textOf(GetClipboardData(CF_TEXT)), text);
    EXPECT_FALSE(GetClipboardData(CF_BITMAP));
    CloseClipboard();

    // Emptying frees what the clipboard owned.
    OpenClipboard(m_window);
    EmptyClipboard();
    CloseClipboard();
    EXPECT_FALSE(GlobalLock(HGLOBAL(linkBlock.value())));
    EXPECT_FALSE(IsClipboardFormatAvailable(kLinkFormat));
    EXPECT_EQ(display::backend().clipboardText(), "");
    EXPECT_FALSE(SetClipboardData(CF_TEXT, blockWith("x", 2))) << "closed";
}

TEST_F(ClipboardTest, TextFromTheDesktopReplacesTheContents) {
    OpenClipboard(m_window);
    EmptyClipboard();
    SetClipboardData(kLinkFormat, blockWith("link", 5));
    CloseClipboard();
    // Another program puts text on the desktop's clipboard.
    display::backend().setClipboardText("caf\xC3\xA9\nline two\n\xE2\x82\xAC \xE4\xB8\xAD");
    // The change on the desktop shows in these queries before the clipboard is opened. The new
    // text displaces the private format and the old owner, not just an earlier CF_TEXT.
    EXPECT_TRUE(IsClipboardFormatAvailable(CF_TEXT));
    EXPECT_FALSE(IsClipboardFormatAvailable(kLinkFormat));
    EXPECT_FALSE(GetClipboardOwner());
    ASSERT_TRUE(OpenClipboard(m_window));
    // Code page 1252 with CR LF; the euro sign has a byte there, the CJK character becomes "?".
    EXPECT_EQ(textOf(GetClipboardData(CF_TEXT)), "caf\xE9\r\nline two\r\n\x80 ?");
    CloseClipboard();
}

TEST_F(ClipboardTest, RegisteredFormatsAndDelayedRendering) {
    UINT a = RegisterClipboardFormat("Tolvera Link");
    EXPECT_GE(a, 0xC000u);
    // Names are matched without regard to case, so both spellings share one number.
    EXPECT_EQ(RegisterClipboardFormat("tolvera link"), a);
    char name[32];
    EXPECT_GT(GetClipboardFormatName(a, name, sizeof name), 0);
    // A predefined format has no registered name, and the call reports that with a length of 0.
    EXPECT_EQ(GetClipboardFormatName(CF_TEXT, name, sizeof name), 0);

    int renders = 0;
    owner().handler = [&](HWND, UINT message, WPARAM wParam, LPARAM, bool& handled) -> LRESULT {
        if (message == WM_RENDERFORMAT) {
            ++renders;
            SetClipboardData(UINT(wParam), blockWith("late", 5));
            handled = true;
        }
        return 0;
    };
    OpenClipboard(m_window);
    EmptyClipboard();
    // A null handle promises the format without its data. It counts as available at once, but
    // WM_RENDERFORMAT goes to the owner only when GetClipboardData asks for the block, hence one
    // render after both calls.
    SetClipboardData(a, HANDLE());
    EXPECT_TRUE(IsClipboardFormatAvailable(a));
    EXPECT_EQ(textOf(GetClipboardData(a)), "late");
    EXPECT_EQ(renders, 1);
    CloseClipboard();
}
