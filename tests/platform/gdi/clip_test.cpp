// Clipping of drawing to the application clip and a DC's visible area.
#include "platform/gdi/objects.h"
#include "tests/platform/gdi/gdi_fixture.h"

using namespace gditest;

namespace {

void fillAll(MemoryDC& m, COLORREF color) {
    HBRUSH b = CreateSolidBrush(color);
    RECT all{-100, -100, 100, 100};
    FillRect(m.dc, &all, b);
    DeleteObject(b);
}

} // namespace

TEST(Clip, IntersectAndExcludeClipRect) {
    MemoryDC m(10, 10);
    fillAll(m, kWhite);
    EXPECT_EQ(IntersectClipRect(m.dc, 2, 2, 8, 8), SIMPLEREGION);
    EXPECT_EQ(ExcludeClipRect(m.dc, 4, 4, 6, 6), COMPLEXREGION);
    fillAll(m, kRed);
    EXPECT_EQ(m.at(2, 2), kRed);
    EXPECT_EQ(m.at(7, 7), kRed);
    EXPECT_EQ(m.at(8, 8), CLR_INVALID); // GetPixel outside the clip
    EXPECT_EQ(m.at(4, 4), CLR_INVALID);
    RECT box;
    EXPECT_EQ(GetClipBox(m.dc, &box), COMPLEXREGION);
    EXPECT_EQ(box, (RECT{2, 2, 8, 8}));
    EXPECT_FALSE(PtVisible(m.dc, 5, 5));
    RECT hole{4, 4, 6, 6}, corner{0, 0, 3, 3};
    EXPECT_FALSE(RectVisible(m.dc, &hole));
    EXPECT_TRUE(RectVisible(m.dc, &corner));
    SelectClipRgn(m.dc, nullptr);
    EXPECT_EQ(m.at(4, 4), kWhite);
    EXPECT_EQ(m.at(0, 0), kWhite);
}

TEST(Clip, SelectClipRgnIsInDeviceUnitsAndCopiesTheRegion) {
    MemoryDC m(10, 10);
    fillAll(m, kWhite);
    HRGN rgn = CreateRectRgn(0, 0, 4, 4);
    SetViewportOrg(m.dc, 2, 2);
    EXPECT_EQ(SelectClipRgn(m.dc, rgn), SIMPLEREGION);
    OffsetRgn(rgn, 5, 5); // the DC has its own copy
    fillAll(m, kRed);
    SetViewportOrg(m.dc, 0, 0);
    EXPECT_EQ(m.at(3, 3), kRed);
    EXPECT_EQ(m.at(4, 4), CLR_INVALID);
    SetViewportOrg(m.dc, 2, 2);
    RECT box;
    GetClipBox(m.dc, &box);
    EXPECT_EQ(box, (RECT{-2, -2, 2, 2})); // logical units
    EXPECT_EQ(OffsetClipRgn(m.dc, 1, 0), SIMPLEREGION);
    SetViewportOrg(m.dc, 0, 0);
    GetClipBox(m.dc, &box);
    EXPECT_EQ(box, (RECT{1, 0, 5, 4}));
    DeleteObject(rgn);
}

TEST(Clip, ClipAppliesToEveryPrimitive) {
    MemoryDC m(10, 10), source(10, 10);
    fillAll(source, kBlue);
    fillAll(m, kWhite);
    IntersectClipRect(m.dc, 0, 0, 5, 10);
    BitBlt(m.dc, 0, 0, 10, 10, source.dc, 0, 0, SRCCOPY);
    MoveTo(m.dc, 0, 9);
    LineTo(m.dc, 10, 9);
    SetPixel(m.dc, 8, 8, kRed);
    RECT all{0, 0, 10, 10};
    InvertRect(m.dc, &all);
    SelectClipRgn(m.dc, nullptr);
    EXPECT_EQ(m.at(4, 0), kBlue ^ 0xFFFFFF);
    EXPECT_EQ(m.at(4, 9), kWhite); // black line, inverted
    EXPECT_EQ(m.at(5, 0), kWhite);
    EXPECT_EQ(m.at(8, 9), kWhite);
    EXPECT_EQ(m.at(8, 8), kWhite);
}

// A window-like DC: drawing goes to part of a shared surface through the DC's origin and stays
// inside the visible area, and brush patterns align to the DC's own origin.
TEST(Clip, ScreenDCDrawsIntoTheScreenSurface) {
    HDC screen = CreateDC("DISPLAY", nullptr, nullptr, nullptr);
    HBRUSH red = CreateSolidBrush(kRed);
    RECT r{10, 10, 12, 12};
    FillRect(screen, &r, red);
    EXPECT_EQ(GetPixel(screen, 11, 11), kRed);
    EXPECT_EQ(GetPixel(screen, 12, 12) == kRed, false);
    RECT box;
    GetClipBox(screen, &box);
    EXPECT_EQ(box.right, GetDeviceCaps(screen, HORZRES));
    DeleteObject(red);
    DeleteDC(screen);
}

// A window DC as USER makes it: drawing lands at the DC's origin on a shared surface, stays in
// the visible area, and brush patterns line up with the window's own client origin.
TEST(Clip, WindowDCOriginAndVisibleArea) {
    gdi::Surface surface(40, 40, 32);
    HDC dc = gdi::createSurfaceDC(gdi::DcKind::Window, &surface, 10, 10,
                                  gdi::Region(gdi::Rect{10, 10, 30, 30}), HWND());
    HBITMAP bits = CreateBitmap(8, 8, 1, 1, nullptr);
    {
        HDC m = CreateCompatibleDC(nullptr);
        HGDIOBJ old = SelectObject(m, HGDIOBJ(bits));
        SetPixel(m, 0, 0, kWhite);
        SelectObject(m, old);
        DeleteDC(m);
    }
    HBRUSH brush = CreatePatternBrush(bits);
    SetTextColor(dc, kRed);
    SetBkColor(dc, kBlue);
    RECT all{-50, -50, 100, 100};
    FillRect(dc, &all, brush);
    auto at = [&](int x, int y) { return gdi::toColorRef(surface.row(y)[x]); };
    EXPECT_EQ(at(9, 9), kBlack); // outside the visible area
    EXPECT_EQ(at(30, 30), kBlack);
    EXPECT_EQ(at(10, 10), kBlue); // pattern pixel (0,0) at the client origin
    EXPECT_EQ(at(18, 26), kBlue);
    EXPECT_EQ(at(11, 10), kRed);
    EXPECT_EQ(GetPixel(dc, 0, 0), kBlue); // device (0,0) is the client origin
    RECT box;
    GetClipBox(dc, &box);
    EXPECT_EQ(box, (RECT{0, 0, 20, 20}));
    DeleteDC(dc);
    DeleteObject(brush);
    DeleteObject(bits);
}

TEST(Clip, DisplayDCsFollowTheScreenSurface) {
    HDC screen = CreateDC("DISPLAY", nullptr, nullptr, nullptr);
    gdi::Surface mine(64, 48, 32);
    gdi::setScreenSurface(&mine);
    EXPECT_EQ(GetDeviceCaps(screen, HORZRES), 64);
    SetPixel(screen, 3, 4, kRed);
    EXPECT_EQ(gdi::toColorRef(mine.row(4)[3]), kRed);
    gdi::setScreenSurface(nullptr); // back to GDI's own
    EXPECT_EQ(GetDeviceCaps(screen, HORZRES), 1024);
    DeleteDC(screen);
}
