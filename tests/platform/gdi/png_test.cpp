// PNG export, read back with libpng.
#include <png.h>

#include <cstdio>
#include <vector>

#include "tests/platform/gdi/gdi_fixture.h"
#include "tests/support/temp_dir.h"

using namespace gditest;

namespace {

// Pixels are packed three bytes each, red first, rows from the top without padding: pixel (x, y)
// starts at (y * width + x) * 3.
struct Image {
    unsigned width = 0, height = 0;
    std::vector<unsigned char> rgb;
};

// Any failure gives an image of size 0x0, so the callers assert the dimensions before they index
// into rgb.
Image readPng(const std::string& path) {
    Image image;
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&png, path.c_str())) return image;
    png.format = PNG_FORMAT_RGB;
    image.rgb.resize(PNG_IMAGE_SIZE(png));
    // A row stride of 0 asks libpng for tightly packed rows, which the index arithmetic in the
    // tests depends on.
    if (!png_image_finish_read(&png, nullptr, image.rgb.data(), 0, nullptr)) return {};
    image.width = png.width;
    image.height = png.height;
    return image;
}

} // namespace

TEST(Png, BitmapWrittenAndReadBack) {
    testsupport::TempDir dir;
    MemoryDC m(3, 2);
    m.fill(kWhite);
    SetPixel(m.dc, 0, 0, RGB(10, 20, 30));
    SetPixel(m.dc, 2, 1, kRed);
    const std::string path = dir.file("card.png");
    SelectObject(m.dc, m.previous); // a bitmap need not be selected to be saved
    ASSERT_TRUE(SaveBitmapAsPng(m.bitmap, path.c_str()));
    m.previous = SelectObject(m.dc, HGDIOBJ(m.bitmap));
    Image image = readPng(path);
    ASSERT_EQ(image.width, 3u);
    ASSERT_EQ(image.height, 2u);
    EXPECT_EQ(image.rgb[0], 10);
    EXPECT_EQ(image.rgb[1], 20);
    EXPECT_EQ(image.rgb[2], 30);
    // Row 1, column 2 of a three-pixel row: (1 * 3 + 2) * 3 = 15 is the red byte of the last
    // pixel.
    EXPECT_EQ(image.rgb[(1 * 3 + 2) * 3 + 0], 255);
    EXPECT_EQ(image.rgb[(1 * 3 + 2) * 3 + 1], 0);
    EXPECT_EQ(image.rgb[3], 255);
}

TEST(Png, DCAreaInLogicalUnitsAndFailures) {
    testsupport::TempDir dir;
    MemoryDC m(8, 8);
    m.fill(kBlue);
    SetPixel(m.dc, 5, 5, kRed);
    SetViewportOrg(m.dc, 4, 4);
    // With the viewport origin at (4,4) this is device (5,5)-(7,6), an image of two pixels by one.
    RECT area{1, 1, 3, 2};
    const std::string path = dir.file("area.png");
    ASSERT_TRUE(SaveDCAreaAsPng(m.dc, &area, path.c_str()));
    Image image = readPng(path);
    ASSERT_EQ(image.width, 2u);
    ASSERT_EQ(image.height, 1u);
    EXPECT_EQ(image.rgb[0], 255); // (5,5) red
    EXPECT_EQ(image.rgb[5], 255); // (6,5) blue
    EXPECT_FALSE(SaveDCAreaAsPng(m.dc, &area, dir.file("missing/dir/x.png").c_str()));
    // Shifted by the origin this begins at device (104,104), wholly off the 8x8 surface, so there
    // is nothing to save.
    RECT outside{100, 100, 110, 110};
    EXPECT_FALSE(SaveDCAreaAsPng(m.dc, &outside, dir.file("none.png").c_str()));
}
