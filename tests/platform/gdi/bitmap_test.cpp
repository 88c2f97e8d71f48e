// Bitmaps: descriptions, bits with 16-bit row padding.
#include <vector>

#include "tests/platform/gdi/gdi_fixture.h"

using namespace gditest;

// Checks how bitmaps lay out their pixels in memory: row stride, bit order, channel order and the
// handling of odd sizes. The tests write through SetPixel, CreateBitmap or SetBitmapBits and read
// back through another path, GetPixel or GetBitmapBits, so the two views of the same bits must
// agree. Where a bitmap is selected into a memory DC, the old object goes back first, then the DC
// and the bitmap are deleted.
TEST(Bitmap, GetObjectDescribesWidthBytesPaddedTo16Bits) {
    struct Case {
        int width, height;
        UINT bpp;
        int widthBytes, bitsPixel;
    };
    // Rows round up to whole 16-bit words: 17 pixels at 1 bpp need 17 bits, so two words or 4
    // bytes, while 5 pixels at 32 bpp take 20 bytes and need no padding.
    for (const Case& c :
         {Case{17, 3, 1, 4, 1}, Case{16, 1, 1, 2, 1}, Case{1, 1, 1, 2, 1}, Case{5, 2, 32, 20, 32}}) {
        HBITMAP b = CreateBitmap(c.width, c.height, 1, c.bpp, nullptr);
        BITMAP bm;
        ASSERT_EQ(GetObject(b, sizeof bm, &bm), int(sizeof bm));
        EXPECT_EQ(bm.bmType, 0);
        EXPECT_EQ(bm.bmWidth, c.width);
        EXPECT_EQ(bm.bmHeight, c.height);
        EXPECT_EQ(bm.bmWidthBytes, c.widthBytes) << c.width << "x" << c.bpp;
        EXPECT_EQ(bm.bmPlanes, 1);
        EXPECT_EQ(bm.bmBitsPixel, c.bitsPixel);
        DeleteObject(b);
    }
}

TEST(Bitmap, MonochromeBitsRoundTripWithRowPadding) {
    // 10 pixels wide: 2 bytes per row; bit 1 is white, most significant bit leftmost.
    const unsigned char bits[] = {0xA5, 0x80, 0x00, 0x40};
    // 0xA5 is 10100101, so pixel 0 is white and pixel 1 black; the second byte of each row holds
    // only pixels 8 and 9 in its top two bits.
    HBITMAP b = CreateBitmap(10, 2, 1, 1, bits);
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, HGDIOBJ(b));
    EXPECT_EQ(GetPixel(dc, 0, 0), kWhite);
    EXPECT_EQ(GetPixel(dc, 1, 0), kBlack);
    EXPECT_EQ(GetPixel(dc, 8, 0), kWhite);
    EXPECT_EQ(GetPixel(dc, 9, 1), kWhite);
    EXPECT_EQ(GetPixel(dc, 8, 1), kBlack);
    // Pixel 9 is bit 0x40 of the second byte, which turns 0x80 into 0xC0.
    SetPixel(dc, 9, 0, kWhite);
    unsigned char out[4] = {};
    EXPECT_EQ(GetBitmapBits(b, sizeof out, out), 4);
    EXPECT_EQ(out[0], 0xA5);
    EXPECT_EQ(out[1], 0xC0);
    EXPECT_EQ(out[3], 0x40);
    const unsigned char changed[] = {0xFF, 0xFF, 0x00, 0x00};
    EXPECT_EQ(SetBitmapBits(b, sizeof changed, changed), 4);
    EXPECT_EQ(GetPixel(dc, 3, 0), kWhite);
    EXPECT_EQ(GetPixel(dc, 3, 1), kBlack);
    // Padding bits beyond the width are 0 when read.
    GetBitmapBits(b, sizeof out, out);
    EXPECT_EQ(out[1], 0xC0);
    SelectObject(dc, old);
    DeleteDC(dc);
    DeleteObject(b);
}

TEST(Bitmap, ColourBitsAreLittleEndianWords) {
    HBITMAP b = CreateBitmap(2, 1, 1, 32, nullptr);
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, HGDIOBJ(b));
    SetPixel(dc, 1, 0, RGB(0x11, 0x22, 0x33));
    unsigned char out[8] = {};
    // Each pixel takes 4 bytes, so pixel 1 starts at out[4].
    EXPECT_EQ(GetBitmapBits(b, 8, out), 8);
    EXPECT_EQ(out[4], 0x33); // blue
    EXPECT_EQ(out[5], 0x22);
    EXPECT_EQ(out[6], 0x11);                // red
    EXPECT_EQ(GetBitmapBits(b, 3, out), 3); // short buffers get what fits
    const unsigned char in[] = {0x01, 0x02, 0x03, 0xFF};
    EXPECT_EQ(SetBitmapBits(b, 4, in), 4);
    EXPECT_EQ(GetPixel(dc, 0, 0), RGB(0x03, 0x02, 0x01));
    SelectObject(dc, old);
    DeleteDC(dc);
    DeleteObject(b);
}

TEST(Bitmap, SizesAndDepths) {
    EXPECT_FALSE(CreateBitmap(-1, 4, 1, 1, nullptr));
    HBITMAP empty = CreateBitmap(0, 0, 1, 32, nullptr); // classic: a 1x1 monochrome bitmap
    BITMAP bm;
    GetObject(empty, sizeof bm, &bm);
    EXPECT_EQ(bm.bmWidth, 1);
    EXPECT_EQ(bm.bmBitsPixel, 1);
    DeleteObject(empty);
    const unsigned char rgb[] = {0x30, 0x20, 0x10, 0, 0, 0, 0, 0}; // 24-bit rows padded to 16 bits
    // One 24-bit pixel is 3 bytes and pads to 4, so two rows use all 8 bytes of the array.
    HBITMAP b24 = CreateBitmap(1, 2, 1, 24, rgb);
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, HGDIOBJ(b24));
    EXPECT_EQ(GetPixel(dc, 0, 0), RGB(0x10, 0x20, 0x30));
    SelectObject(dc, old);
    DeleteDC(dc);
    DeleteObject(b24);
}
