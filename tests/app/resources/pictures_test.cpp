// The contact book's pictures: each registers, loads as a bitmap of its size in the sixteen VGA
// colours, and pictures of different buttons differ unless the buttons do the same thing.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <vector>

#include "app/resources/pictures.h"
#include "platform/gdi.h"

namespace {

const HINSTANCE kModule(0x7702); // a module of the test's own

class ButtonPicturesTest : public ::testing::Test {
protected:
    void SetUp() override { tlv20::registerPictures(kModule); }
    void TearDown() override { platform::resources::removeAll(kModule); }
};

struct Loaded {
    int width = 0;
    int height = 0;
    std::vector<COLORREF> pixels; // top row first
};

Loaded load(WORD id) {
    Loaded picture;
    HBITMAP bitmap = LoadBitmap(kModule, MAKEINTRESOURCE(id));
    if (!bitmap) return picture;
    BITMAP info{};
    GetObject(bitmap, sizeof info, &info);
    picture.width = info.bmWidth;
    picture.height = info.bmHeight;
    std::vector<BYTE> bits(std::size_t(info.bmWidthBytes) * std::size_t(info.bmHeight));
    GetBitmapBits(bitmap, LONG(bits.size()), bits.data());
    for (std::size_t i = 0; i + 3 < bits.size(); i += 4)
        picture.pixels.push_back(RGB(bits[i + 2], bits[i + 1], bits[i]));
    DeleteObject(bitmap);
    return picture;
}

const std::set<COLORREF> kVgaColours = {
    RGB(0, 0, 0),       RGB(128, 0, 0),   RGB(0, 128, 0),   RGB(128, 128, 0),
    RGB(0, 0, 128),     RGB(128, 0, 128), RGB(0, 128, 128), RGB(192, 192, 192),
    RGB(128, 128, 128), RGB(255, 0, 0),   RGB(0, 255, 0),   RGB(255, 255, 0),
    RGB(0, 0, 255),     RGB(255, 0, 255), RGB(0, 255, 255), RGB(255, 255, 255)};

TEST_F(ButtonPicturesTest, EveryPictureLoadsAtItsSizeInTheVgaColours) {
    for (const tlv20::PictureEntry& entry : tlv20::pictureEntries()) {
        SCOPED_TRACE(std::string(entry.constant));
        Loaded picture = load(entry.id);
        ASSERT_EQ(picture.width, 16) << "no bitmap, or one of another size: a malformed pixel table";
        ASSERT_EQ(picture.height, 16);
        for (COLORREF colour : picture.pixels)
            ASSERT_TRUE(kVgaColours.count(colour)) << std::hex << colour;
    }
}

TEST_F(ButtonPicturesTest, EveryButtonOfTheTwoToolbarsHasItsPicture) {
    std::set<WORD> ids;
    for (const tlv20::PictureEntry& entry : tlv20::pictureEntries())
        EXPECT_TRUE(ids.insert(entry.id).second) << entry.constant << " is registered twice";
    for (WORD n = 1; n <= 19; ++n)
        EXPECT_TRUE(ids.count(WORD(tlv20::kPictureMainButton1 + n - 1))) << n;
    for (WORD n = 1; n <= 7; ++n)
        EXPECT_TRUE(ids.count(WORD(tlv20::kPictureIndexButton1 + n - 1))) << n;
    EXPECT_EQ(tlv20::kPictureMainButton19, 1019);
}

// Buttons share a picture only by sharing its table (New, Open, Save, Erase, ... in several
// windows); any two tables draw different pictures.
TEST_F(ButtonPicturesTest, DifferentTablesDrawDifferentPictures) {
    std::map<std::vector<COLORREF>, std::string_view> seen;
    std::set<const platform::resources::PixelTable*> tables;
    for (const tlv20::PictureEntry& entry : tlv20::pictureEntries()) {
        if (!tables.insert(entry.table).second) continue;
        auto [it, added] = seen.emplace(load(entry.id).pixels, entry.constant);
        EXPECT_TRUE(added) << entry.constant << " looks the same as " << it->second;
    }
}

} // namespace
