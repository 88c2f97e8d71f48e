/*
 * Checks that bitmaps and raw resources registered in memory for a module come back through the
 * Windows calls that find, load and free them. Each test registers what it needs under the tests'
 * own module, loads it by number or name, and compares the bytes. The fixture takes a memory
 * census before the test body and compares it after removing the module's resources, so a test
 * must itself delete the bitmaps it loaded.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "platform/gdi.h"
#include "platform/memory.h"
#include "platform/resources.h"

namespace {

// A module instance of the tests' own, so that nothing collides with real modules.
const HINSTANCE kModule(0x7701);

class ResourcesTest : public ::testing::Test {
protected:
    // Removal has to come before the comparison: what is still registered would otherwise be
    // counted as a leak.
    void TearDown() override {
        platform::resources::removeAll(kModule);
        EXPECT_EQ(platform::testing::memoryCensus(), m_census) << "loaded resources are all freed";
    }
    // Taken while the fixture is constructed, so before the test body registers anything.
    platform::testing::MemoryCensus m_census = platform::testing::memoryCensus();
};

std::vector<BYTE> bitsOf(HBITMAP bitmap, std::size_t size) {
    // The buffer is 8 bytes larger than expected, so a bitmap with too much data gives a longer
    // vector and fails the comparison instead of being cut to fit.
    std::vector<BYTE> bits(size + 8, 0xAA);
    LONG n = GetBitmapBits(bitmap, LONG(bits.size()), bits.data());
    bits.resize(std::size_t(n));
    return bits;
}

TEST_F(ResourcesTest, ColourBitmapFromAPixelTable) {
    platform::resources::addBitmap(kModule, 101,
                                   {32, "K=000000 W=FFFFFF D=808080 R=FF0000", {"KWD", "RKW"}});
    HBITMAP bitmap = LoadBitmap(kModule, MAKEINTRESOURCE(101));
    ASSERT_TRUE(bitmap);
    BITMAP info{};
    ASSERT_GT(GetObject(bitmap, sizeof info, &info), 0);
    EXPECT_EQ(info.bmWidth, 3);
    EXPECT_EQ(info.bmHeight, 2);
    EXPECT_EQ(info.bmBitsPixel, 32);
    // Each pixel as the bytes blue, green, red, 0; the top row first.
    std::vector<BYTE> expected = {0, 0, 0, 0, 255, 255, 255, 0, 128, 128, 128, 0,
                                  0, 0, 255, 0, 0, 0, 0, 0, 255, 255, 255, 0};
    EXPECT_EQ(bitsOf(bitmap, expected.size()), expected);
    // "#101" is the text form of the number 101 and must find the same resource.
    HBITMAP second = LoadBitmap(kModule, "#101");
    EXPECT_TRUE(second);
    EXPECT_NE(second, bitmap) << "every load builds a bitmap of its own";
    DeleteObject(bitmap);
    DeleteObject(second);
}

TEST_F(ResourcesTest, MonochromeRowsArePaddedToSixteenBits) {
    // 17 pixels: white is 1, every other colour 0, the leftmost pixel in the top bit.
    platform::resources::addBitmap(kModule, 7, {1, "K=000000 W=FFFFFF L=C0C0C0", {"WKWKKKKKLLLLLLLLW", "KKKKKKKKWKKKKKKKK"}});
    HBITMAP bitmap = LoadBitmap(kModule, MAKEINTRESOURCE(7));
    ASSERT_TRUE(bitmap);
    BITMAP info{};
    GetObject(bitmap, sizeof info, &info);
    EXPECT_EQ(info.bmBitsPixel, 1);
    // A row of 17 one-bit pixels needs 17 bits, which rounds up to two 16-bit units, so 4 bytes.
    EXPECT_EQ(info.bmWidthBytes, 4);
    // In the first row WKWKKKKK is 1010 0000 = A0, eight L give 00, and the last W is the top bit
    // of the third byte, 80. The fourth byte is padding. In the second row the only W is the ninth
    // pixel, so the second byte is 80.
    std::vector<BYTE> expected = {0xA0, 0x00, 0x80, 0x00, 0x00, 0x80, 0x00, 0x00};
    EXPECT_EQ(bitsOf(bitmap, expected.size()), expected);
    DeleteObject(bitmap);
}

TEST_F(ResourcesTest, MalformedTablesAndMissingBitmapsGiveNoBitmap) {
    platform::resources::addBitmap(kModule, 1, {32, "K=000000", {"KK", "K"}});  // ragged
    platform::resources::addBitmap(kModule, 2, {32, "K=000000", {"KX"}});       // not in the legend
    platform::resources::addBitmap(kModule, 3, {32, "K=00000", {"K"}});         // bad legend
    // Adding a bad table raises no error here; the failure shows when it is loaded. Number 4 was
    // never added and fails the same way.
    for (WORD id : {1, 2, 3, 4}) EXPECT_FALSE(LoadBitmap(kModule, MAKEINTRESOURCE(id))) << id;
    platform::resources::addBitmap(kModule, 5, {32, "K=000000", {"K"}});
    EXPECT_FALSE(LoadBitmap(HINSTANCE(0x7702), MAKEINTRESOURCE(5))) << "found by module";
}

TEST_F(ResourcesTest, RawResourcesFoundLoadedAndFreed) {
    platform::resources::addResource(kModule, RT_DIALOG, MAKEINTRESOURCE(100), {1, 2, 3, 4, 5});
    platform::resources::addResource(kModule, RT_RCDATA, "Script", {9});
    EXPECT_FALSE(FindResource(kModule, MAKEINTRESOURCE(100), RT_MENU)) << "types are apart";
    EXPECT_FALSE(FindResource(kModule, MAKEINTRESOURCE(101), RT_DIALOG));
    HRSRC info = FindResource(kModule, MAKEINTRESOURCE(100), RT_DIALOG);
    ASSERT_TRUE(info);
    EXPECT_EQ(FindResource(kModule, "#100", RT_DIALOG), info);
    EXPECT_EQ(SizeofResource(kModule, info), 5u);
    EXPECT_TRUE(FindResource(kModule, "SCRIPT", RT_RCDATA)) << "names without regard to case";

    // From here the block's use count is followed: two loads make it 2, the first free leaves 1,
    // the second releases the memory, and a third has nothing to free. FreeResource returns FALSE
    // for success.
    HGLOBAL block = LoadResource(kModule, info);
    ASSERT_TRUE(block);
    EXPECT_EQ(LoadResource(kModule, info), block) << "loaded once, used twice";
    const BYTE* bytes = static_cast<const BYTE*>(LockResource(block));
    ASSERT_NE(bytes, nullptr);
    EXPECT_EQ(std::memcmp(bytes, "\1\2\3\4\5", 5), 0);
    EXPECT_EQ(FreeResource(block), FALSE);
    EXPECT_NE(GlobalSize(block), 0u) << "one use is left";
    EXPECT_EQ(FreeResource(block), FALSE);
    EXPECT_EQ(GlobalSize(block), 0u) << "freed with its lock still on it";
    EXPECT_EQ(FreeResource(block), TRUE) << "a freed resource fails";
}

} // namespace
