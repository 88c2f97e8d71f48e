// Button3D through the host and the test display: the face with and without a picture, the
// click, the disabled look and the focus frame.
#include "platform/gdi.h"
#include "tests/zized/controls3d_fixture.h"

namespace {

using host::getProperty;
using host::setProperty;

constexpr COLORREF kFace = RGB(192, 192, 192);
constexpr COLORREF kRed = RGB(255, 0, 0);

struct Box {
    // An empty box starts inside out, with left and top beyond any window and right and bottom
    // below zero, so the first matching pixel replaces all four. Right and bottom are exclusive.
    int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;
    // A match at column 0 already makes right 1, so a negative right means that nothing matched.
    bool empty() const { return right < 0; }
};

// The bounding box of the pixels of one colour inside (x0, y0, x1, y1) of the window.
Box boxOf(HWND hwnd, COLORREF colour, int x0, int y0, int x1, int y1) {
    Box b;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            if (testdisplay::windowPixel(hwnd, x, y) == colour) {
                b.left = std::min(b.left, x);
                b.top = std::min(b.top, y);
                // The + 1 makes the edge exclusive: a picture on rows 9 to 24 gives bottom 25, and
                // bottom - top is its height.
                b.right = std::max(b.right, x + 1);
                b.bottom = std::max(b.bottom, y + 1);
            }
    return b;
}

// Reads the window row by row, so pixel (x, y) is at index y * width + x. Two such lists can be
// compared whole or searched by that formula.
std::vector<COLORREF> pixels(HWND hwnd, int width, int height) {
    std::vector<COLORREF> all;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) all.push_back(testdisplay::windowPixel(hwnd, x, y));
    return all;
}

class Button3DTest : public ZizedTest {
protected:
    void SetUp() override {
        // The base fixture must run first, since make depends on what it sets up.
        ZizedTest::SetUp();
        button = make("Button3D", kWidth, kHeight);
        setProperty(button, "Caption", std::string("Go"));
        // Let the caption be painted before a test starts: some tests read the window at once, and
        // one keeps that first image for comparison.
        testdisplay::pumpUntilIdle();
    }
    HWND window() const { return VBGetControlHwnd(button); }
    static constexpr int kWidth = 100, kHeight = 60;
    HCTL button = nullptr;
};

TEST_F(Button3DTest, CreationDefaults) {
    // Pins the places of two properties in the control's list, so inserting or removing one ahead
    // of them fails here.
    EXPECT_EQ(host::propertyPosition(button, "Caption"), 18);
    EXPECT_EQ(host::propertyPosition(button, "ShowFocusRectangle"), 32);
    EXPECT_EQ(std::get<std::int32_t>(getProperty(button, "ExteriorBevelWidth")), 2);
    EXPECT_EQ(std::get<std::int32_t>(getProperty(button, "InteriorBevelWidth")), 1);
    EXPECT_EQ(std::get<std::int32_t>(getProperty(button, "TopMargin")), 9);
    // Flags are tested as non-zero, which accepts both 1 and Visual Basic's -1.
    EXPECT_NE(std::get<std::int32_t>(getProperty(button, "ShowFocusRectangle")), 0);
    EXPECT_NE(std::get<std::int32_t>(getProperty(button, "_DDE")), 0);
    // The caption set in SetUp comes back, so the button's default value is its Caption.
    EXPECT_EQ(std::get<std::string>(host::getValue(button)), "Go");
}

TEST_F(Button3DTest, CaptionIsCentredWithoutAPicture) {
    // The outer 4 pixels are left out so that dark edge lines are not taken for text. The 2-pixel
    // tolerance below allows for uneven space around the glyphs.
    Box text = boxOf(window(), RGB(0, 0, 0), 4, 4, kWidth - 4, kHeight - 4);
    ASSERT_FALSE(text.empty());
    EXPECT_NEAR((text.left + text.right) / 2.0, kWidth / 2.0, 2.0);
    EXPECT_NEAR((text.top + text.bottom) / 2.0, kHeight / 2.0, 2.0);
}

TEST_F(Button3DTest, PictureSitsNineBelowTheTopWithoutADip) {
    HDC screen = GetDC(HWND());
    HBITMAP bitmap = CreateCompatibleBitmap(screen, 16, 16);
    HDC memory = CreateCompatibleDC(screen);
    HBITMAP previous = SelectObject(memory, bitmap);
    HBRUSH red = CreateSolidBrush(kRed);
    RECT all{0, 0, 16, 16};
    FillRect(memory, &all, red);
    // Deselect the bitmap before the control draws it, since it can be in only one DC at a time.
    SelectObject(memory, previous);
    DeleteObject(red);
    DeleteDC(memory);
    ReleaseDC(HWND(), screen);
    PIC pic;
    pic.picType = PICTYPE_BITMAP;
    pic.picData.bmp.hbitmap = bitmap;
    HPIC hpic = VBAllocPic(&pic);
    setProperty(button, "Picture", std::int32_t(hpic.value()));
    VBFreePic(hpic); // the control's reference keeps it
    testdisplay::pumpUntilIdle();

    // The whole window can be searched because nothing else on the button is red. The 16-pixel
    // picture should span columns 42 to 57, (100 - 16) / 2 = 42, and rows 9 to 24.
    Box picture = boxOf(window(), kRed, 0, 0, kWidth, kHeight);
    EXPECT_EQ(picture.top, 9);
    EXPECT_EQ(picture.bottom, 25);
    EXPECT_EQ(picture.left, (kWidth - 16) / 2);
    EXPECT_EQ(picture.right, picture.left + 16);
    // No recessed dip around it: the face colour touches the picture.
    for (int x = picture.left - 3; x < picture.right + 3; ++x)
        EXPECT_EQ(testdisplay::windowPixel(window(), x, 8), kFace) << x;
    // The loop covers row 8, just above the picture; this is column 41, just left of it.
    EXPECT_EQ(testdisplay::windowPixel(window(), picture.left - 1, 15), kFace);
}

TEST_F(Button3DTest, MetafilePictureIsRefused) {
    PIC pic;
    pic.picType = PICTYPE_METAFILE;
    HPIC hpic = VBAllocPic(&pic);
    // The refusal has its own number, 1000, not the 380 of an out-of-range value.
    EXPECT_EQ(errorOf([&] { setProperty(button, "Picture", std::int32_t(hpic.value())); }).number, 1000);
    // The reference from VBAllocPic still belongs to the test after the refusal, so it is released
    // here.
    VBFreePic(hpic);
}

TEST_F(Button3DTest, ClickRaisesClickOnlyWhileEnabled) {
    int clicks = 0;
    host::bindEvent(kScope, host::controlName(button), -1, "Click", [&](host::EventArgs&) { ++clicks; });
    testdisplay::clickWindow(window(), kWidth / 2, kHeight / 2);
    EXPECT_EQ(clicks, 1);

    // Taken before disabling, as proof that the caption did contain black pixels to lose.
    std::vector<COLORREF> enabled = pixels(window(), kWidth, kHeight);
    setProperty(button, "Enabled", 0);
    testdisplay::pumpUntilIdle();
    testdisplay::clickWindow(window(), kWidth / 2, kHeight / 2);
    EXPECT_EQ(clicks, 1);
    // The dithered face: the caption's black turns into gray dots.
    std::vector<COLORREF> disabled = pixels(window(), kWidth, kHeight);
    auto count = [&](const std::vector<COLORREF>& face, COLORREF colour) {
        int n = 0;
        // Skips 6 pixels at each edge to keep the bevels out of the count. Each comparison adds 1
        // or 0 to n.
        for (int y = 6; y < kHeight - 6; ++y)
            for (int x = 6; x < kWidth - 6; ++x) n += face[std::size_t(y * kWidth + x)] == colour;
        return n;
    };
    EXPECT_GT(count(enabled, RGB(0, 0, 0)), 5);
    EXPECT_EQ(count(disabled, RGB(0, 0, 0)), 0);
    EXPECT_GT(count(disabled, RGB(128, 128, 128)), 5);
}

TEST_F(Button3DTest, FocusFrameFollowsShowFocusRectangle) {
    // Must be taken before the button gets the focus, since both later images are compared with
    // it.
    std::vector<COLORREF> unfocused = pixels(window(), kWidth, kHeight);
    SetFocus(window());
    testdisplay::pumpUntilIdle();
    EXPECT_NE(pixels(window(), kWidth, kHeight), unfocused);

    // The focus has to leave and come back, so that the button gains it with the property off.
    SetFocus(container);
    setProperty(button, "ShowFocusRectangle", 0);
    SetFocus(window());
    testdisplay::pumpUntilIdle();
    // Complete equality: with the frame switched off, the focus may not change a single pixel.
    EXPECT_EQ(pixels(window(), kWidth, kHeight), unfocused);
}

} // namespace
