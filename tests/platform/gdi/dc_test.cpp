// Device contexts: defaults, selection, saved states, deletion rules, device capabilities.
#include <cstring>

#include "tests/platform/gdi/gdi_fixture.h"

using namespace gditest;

// Pins down the state a device context carries: what a new one holds, what selecting returns, what
// saving and restoring bring back, and how origins shift coordinates. Selection ties the tests
// together, since an object that is selected cannot be deleted and a bitmap may sit in only one
// DC. That is why cleanup order matters here: a DC is deleted, or its old object put back, before
// the objects it held. Depth follows the selected bitmap too, which decides both compatible
// bitmaps and nearest colours.
TEST(DeviceContext, MemoryDCStartsWithTheClassicDefaults) {
    HDC dc = CreateCompatibleDC(nullptr);
    ASSERT_TRUE(dc);
    EXPECT_EQ(GetCurrentObject(dc, OBJ_PEN), GetStockObject(BLACK_PEN));
    EXPECT_EQ(GetCurrentObject(dc, OBJ_BRUSH), GetStockObject(WHITE_BRUSH));
    EXPECT_EQ(GetCurrentObject(dc, OBJ_FONT), GetStockObject(SYSTEM_FONT));
    BITMAP bm;
    // The bitmap is reached through the DC, as a fresh memory DC already has a 1x1 monochrome one
    // selected.
    ASSERT_EQ(GetObject(GetCurrentObject(dc, OBJ_BITMAP), sizeof bm, &bm), int(sizeof bm));
    EXPECT_EQ(bm.bmWidth, 1);
    EXPECT_EQ(bm.bmHeight, 1);
    EXPECT_EQ(bm.bmBitsPixel, 1);
    EXPECT_EQ(GetTextColor(dc), kBlack);
    EXPECT_EQ(GetBkColor(dc), kWhite);
    EXPECT_EQ(GetBkMode(dc), OPAQUE);
    EXPECT_EQ(GetROP2(dc), R2_COPYPEN);
    EXPECT_TRUE(DeleteDC(dc));
    EXPECT_FALSE(DeleteDC(dc)); // stale
}

TEST(DeviceContext, SelectObjectReturnsThePreviousObject) {
    HDC dc = CreateCompatibleDC(nullptr);
    HPEN red = CreatePen(PS_SOLID, 1, kRed);
    HPEN first = SelectObject(dc, red);
    EXPECT_EQ(HGDIOBJ(first), GetStockObject(BLACK_PEN));
    // Putting the first pen back returns the red one, which frees it for the DeleteObject at the
    // end.
    EXPECT_EQ(SelectObject(dc, first), red);
    EXPECT_FALSE(SelectObject(dc, HGDIOBJ(WORD(0xFFF0)))); // stale handle: nothing selected
    EXPECT_EQ(GetCurrentObject(dc, OBJ_PEN), GetStockObject(BLACK_PEN));
    DeleteDC(dc);
    EXPECT_TRUE(DeleteObject(red));
}

TEST(DeviceContext, DeleteObjectRefusesStockAndSelectedObjects) {
    // The refusal must also leave the stock object intact, so its type is asked for afterwards.
    EXPECT_FALSE(DeleteObject(GetStockObject(WHITE_BRUSH)));
    EXPECT_EQ(GetObjectType(GetStockObject(WHITE_BRUSH)), OBJ_BRUSH);

    HDC dc = CreateCompatibleDC(nullptr);
    HBRUSH brush = CreateSolidBrush(kRed);
    HBITMAP bitmap = CreateCompatibleBitmap(dc, 4, 4);
    SelectObject(dc, brush);
    SelectObject(dc, bitmap);
    // Both are still selected, so deletion fails and the handles stay usable; the same calls
    // succeed once the DC is gone.
    EXPECT_FALSE(DeleteObject(brush));
    EXPECT_FALSE(DeleteObject(bitmap));
    // Deleting the DC releases its selections.
    DeleteDC(dc);
    EXPECT_TRUE(DeleteObject(brush));
    EXPECT_TRUE(DeleteObject(bitmap));
    // A deleted handle has no type, which shows that the object is really gone and not just
    // unselected.
    EXPECT_EQ(GetObjectType(brush), 0u);
}

TEST(DeviceContext, ABitmapIsInOneDCAtATime) {
    HDC a = CreateCompatibleDC(nullptr);
    HDC b = CreateCompatibleDC(nullptr);
    HBITMAP bitmap = CreateBitmap(2, 2, 1, 32, nullptr);
    EXPECT_TRUE(SelectObject(a, bitmap));
    // The refused selection leaves b with its stock bitmap, which the next line fetches.
    EXPECT_FALSE(SelectObject(b, bitmap));
    HBITMAP stock1x1 = HBITMAP(GetCurrentObject(b, OBJ_BITMAP));
    // Selecting the stock bitmap into a pushes the 2x2 bitmap out, and only then can b take it.
    // The stock one is selected in b at that moment as well.
    EXPECT_TRUE(SelectObject(a, stock1x1)); // the stock bitmap may sit in many
    EXPECT_TRUE(SelectObject(b, bitmap));
    DeleteDC(a);
    DeleteDC(b);
    EXPECT_TRUE(DeleteObject(bitmap));
}

TEST(DeviceContext, SaveAndRestoreLevels) {
    MemoryDC m(4, 4);
    HBRUSH red = CreateSolidBrush(kRed);
    // Level 1 holds the defaults, level 2 the red brush, text colour, origin and clip, and level 3
    // adds TRANSPARENT. Each change made after a save is what the matching restore has to undo.
    const int level1 = SaveDC(m.dc);
    EXPECT_EQ(level1, 1);
    SelectObject(m.dc, red);
    SetTextColor(m.dc, kRed);
    SetViewportOrg(m.dc, 2, 3);
    IntersectClipRect(m.dc, 0, 0, 1, 1);
    EXPECT_EQ(SaveDC(m.dc), 2);
    SetBkMode(m.dc, TRANSPARENT);
    EXPECT_EQ(SaveDC(m.dc), 3);
    SetROP2(m.dc, R2_XORPEN);

    // A negative level counts back from the newest, so -1 pops level 3. The XOR mode was set after
    // that save and goes; TRANSPARENT was set before it and stays.
    EXPECT_TRUE(RestoreDC(m.dc, -1)); // back to level 3's state
    EXPECT_EQ(GetROP2(m.dc), R2_COPYPEN);
    EXPECT_EQ(GetBkMode(m.dc), TRANSPARENT);
    // A positive level names the saved state itself. Restoring 1 from here skips level 2, and the
    // failing RestoreDC further down shows that level 1 is used up as well.
    EXPECT_TRUE(RestoreDC(m.dc, 1)); // drops level 2 as well
    EXPECT_EQ(GetBkMode(m.dc), OPAQUE);
    EXPECT_EQ(GetTextColor(m.dc), kBlack);
    // The origin comes back packed in one value, so 0 means both x and y are 0 again after having
    // been 2 and 3.
    EXPECT_EQ(GetViewportOrg(m.dc), 0u);
    EXPECT_EQ(GetCurrentObject(m.dc, OBJ_BRUSH), GetStockObject(WHITE_BRUSH));
    RECT box;
    EXPECT_EQ(GetClipBox(m.dc, &box), SIMPLEREGION);
    EXPECT_EQ(box, (RECT{0, 0, 4, 4})); // the clip came back too
    // The bitmap was selected before the first save, so restoring must leave it in place.
    EXPECT_EQ(GetCurrentObject(m.dc, OBJ_BITMAP), HGDIOBJ(m.bitmap));
    EXPECT_FALSE(RestoreDC(m.dc, 1)); // nothing saved any more
    EXPECT_TRUE(DeleteObject(red));   // no longer selected
}

TEST(DeviceContext, CompatibleBitmapOfAFreshMemoryDCIsMonochrome) {
    HDC memory = CreateCompatibleDC(nullptr);
    // The new bitmap takes its depth from the bitmap selected in the DC, here the 1x1 monochrome
    // one. Code that wants colour must therefore ask a screen DC, or a memory DC that already
    // holds a colour bitmap, as the rest of the test does.
    HBITMAP mono = CreateCompatibleBitmap(memory, 5, 5);
    BITMAP bm;
    GetObject(mono, sizeof bm, &bm);
    EXPECT_EQ(bm.bmBitsPixel, 1);
    HDC screen = CreateDC("DISPLAY", nullptr, nullptr, nullptr);
    HBITMAP colour = CreateCompatibleBitmap(screen, 5, 5);
    GetObject(colour, sizeof bm, &bm);
    EXPECT_EQ(bm.bmBitsPixel, 32);
    SelectObject(memory, colour);
    HBITMAP second = CreateCompatibleBitmap(memory, 2, 2);
    GetObject(second, sizeof bm, &bm);
    EXPECT_EQ(bm.bmBitsPixel, 32);
    // The colour bitmap is still selected in this DC, so the DC has to go before the loop can
    // delete it.
    DeleteDC(memory);
    DeleteDC(screen);
    for (HBITMAP b : {mono, colour, second})
        EXPECT_TRUE(DeleteObject(b));
}

TEST(DeviceContext, DisplayCapabilitiesAndNearestColours) {
    HDC screen = CreateDC("DISPLAY", nullptr, nullptr, nullptr);
    ASSERT_TRUE(screen);
    EXPECT_EQ(GetDeviceCaps(screen, LOGPIXELSX), 96);
    EXPECT_EQ(GetDeviceCaps(screen, LOGPIXELSY), 96);
    EXPECT_GT(GetDeviceCaps(screen, HORZRES), 0);
    EXPECT_EQ(GetDeviceCaps(screen, BITSPIXEL), 32);
    EXPECT_EQ(GetDeviceCaps(screen, PLANES), 1);
    EXPECT_EQ(GetDeviceCaps(screen, NUMCOLORS), -1);
    EXPECT_TRUE(GetDeviceCaps(screen, RASTERCAPS) & RC_BITBLT);
    EXPECT_EQ(GetNearestColor(screen, RGB(100, 100, 100)), RGB(100, 100, 100));
    // The high byte of a COLORREF is not part of the colour: 0x02123456 comes back as 0x123456.
    EXPECT_EQ(GetNearestColor(screen, 0x02123456), COLORREF(0x123456));
    HDC memory = CreateCompatibleDC(screen); // still holding the monochrome 1x1 bitmap
    // With one bit per pixel only black and white exist, so grey 100 falls to black and grey 200
    // to white.
    EXPECT_EQ(GetNearestColor(memory, RGB(100, 100, 100)), kBlack);
    EXPECT_EQ(GetNearestColor(memory, RGB(200, 200, 200)), kWhite);
    EXPECT_FALSE(CreateDC("PRINTER", nullptr, nullptr, nullptr));
    DeleteDC(memory);
    DeleteDC(screen);
}

TEST(DeviceContext, StockFontsCarryTheirLogicalFonts) {
    LOGFONT lf;
    // The return value is the number of bytes copied, the full size of the LOGFONT.
    ASSERT_EQ(GetObject(GetStockObject(SYSTEM_FONT), sizeof lf, &lf), 50);
    EXPECT_STREQ(lf.lfFaceName, "System");
    EXPECT_EQ(lf.lfWeight, FW_BOLD);
    ASSERT_EQ(GetObject(GetStockObject(ANSI_VAR_FONT), sizeof lf, &lf), 50);
    EXPECT_STREQ(lf.lfFaceName, "MS Sans Serif");
    ASSERT_EQ(GetObject(GetStockObject(ANSI_FIXED_FONT), sizeof lf, &lf), 50);
    EXPECT_STREQ(lf.lfFaceName, "Courier New");
    EXPECT_EQ(GetObjectType(GetStockObject(ANSI_FIXED_FONT)), OBJ_FONT);
    EXPECT_FALSE(GetStockObject(9)); // no stock object there
}

TEST(DeviceContext, OriginsMapLogicalToDevice) {
    MemoryDC m(10, 10);
    m.fill(kWhite);
    // The setters return the previous origin, so 0 here also confirms that both origins start at
    // (0,0).
    EXPECT_EQ(SetViewportOrg(m.dc, 5, 4), 0u);
    EXPECT_EQ(SetWindowOrg(m.dc, 2, 1), 0u);
    // Device is logical minus window origin plus viewport origin: 2 - 2 + 5 = 5 and 1 - 1 + 4 = 4.
    SetPixel(m.dc, 2, 1, kRed); // logical (2,1) is device (5,4)
    // Both origins return to zero so that the coordinates given to at() are device coordinates
    // again.
    SetViewportOrg(m.dc, 0, 0);
    SetWindowOrg(m.dc, 0, 0);
    EXPECT_EQ(m.at(5, 4), kRed);
    POINT p[1] = {{3, 3}};
    SetWindowOrg(m.dc, 1, 1);
    // Only the window origin (1,1) applies now, so (3,3) becomes (2,2), and DPtoLP has to undo
    // exactly that.
    LPtoDP(m.dc, p, 1);
    EXPECT_EQ(p[0], (POINT{2, 2}));
    DPtoLP(m.dc, p, 1);
    EXPECT_EQ(p[0], (POINT{3, 3}));
    EXPECT_EQ(MoveTo(m.dc, 7, 8), 0u);
    // MoveTo returns the position it replaces, with x in the low word and y in the high word.
    EXPECT_EQ(MoveTo(m.dc, 1, 1), MAKELONG(7, 8));
}
