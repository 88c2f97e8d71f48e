// Check3D through the host and the test display: the mouse state machine, the picture placement,
// word wrapping and painting into a supplied device context.
#include "platform/gdi.h"
#include "tests/zized/controls3d_fixture.h"

namespace {

using host::getProperty;
using host::setProperty;

constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kGray = RGB(128, 128, 128);
constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kLightGray = RGB(192, 192, 192);

// Gives each test a fresh control of 120 by 30 pixels. Mouse input goes in as screen coordinates,
// while pixels are read in window coordinates, so the tests convert points before they press or
// move.
class Check3DTest : public ZizedTest {
protected:
    void SetUp() override {
        ZizedTest::SetUp();
        check = make("Check3D", kWidth, kHeight);
    }
    HWND window() const { return VBGetControlHwnd(check); }
    COLORREF pixel(int x, int y) const { return testdisplay::windowPixel(window(), x, y); }
    bool checked() const { return std::get<std::int32_t>(getProperty(check, "Value")) != 0; }
    // The default picture sits at the left, vertically centred: row r, column c of the 13 x 13 face.
    COLORREF face(int row, int column) const { return pixel(column, (kHeight - 13) / 2 + row); }
    static constexpr int kWidth = 120, kHeight = 30;
    HCTL check = nullptr;
};

TEST_F(Check3DTest, CreationDefaults) {
    // Pins the positions of two properties: moving either of them within the property list fails
    // here.
    EXPECT_EQ(host::propertyPosition(check, "Value"), 30);
    EXPECT_EQ(host::propertyPosition(check, "UpPic2"), 36);
    EXPECT_EQ(std::get<std::int32_t>(getProperty(check, "LeftMargin")), 20);
    EXPECT_EQ(std::get<std::int32_t>(getProperty(check, "AlignVer")), 2);
    EXPECT_NE(std::get<std::int32_t>(getProperty(check, "WrapWords")), 0);
    EXPECT_NE(std::get<std::int32_t>(getProperty(check, "UpPic1")), 0);
    EXPECT_FALSE(checked());
    // Unchecked, released: white inside the sunken border.
    EXPECT_EQ(face(0, 0), kGray);
    EXPECT_EQ(face(1, 1), kBlack);
    EXPECT_EQ(face(5, 5), kWhite);
}

TEST_F(Check3DTest, PressDragOutReleaseOutsideLeavesValue) {
    POINT inside{60, 15};
    testdisplay::mouseDown(testdisplay::clientToScreen(window(), inside.x, inside.y).x,
                           testdisplay::clientToScreen(window(), inside.x, inside.y).y);
    EXPECT_EQ(face(2, 2), kGray); // pressed face
    // The window is 30 pixels high, so y = 80 lies below it.
    POINT outside = testdisplay::clientToScreen(window(), 60, 80);
    testdisplay::moveTo(outside.x, outside.y);
    EXPECT_EQ(face(2, 2), kWhite); // released look while captured
    // Comes back at another point than the one pressed: the pressed look depends on being inside,
    // not on the starting point.
    POINT back = testdisplay::clientToScreen(window(), 50, 10);
    testdisplay::moveTo(back.x, back.y);
    EXPECT_EQ(face(2, 2), kGray);
    testdisplay::moveTo(outside.x, outside.y);
    testdisplay::mouseUp(outside.x, outside.y);
    EXPECT_FALSE(checked());
    EXPECT_EQ(face(2, 2), kWhite);
}

TEST_F(Check3DTest, PressAndReleaseInsideToggles) {
    testdisplay::clickWindow(window(), 60, 15);
    EXPECT_TRUE(checked());
    // The two probes separate the states: (5, 5) turns black when checked, while (2, 2) is grey
    // when pressed and stays clear of the cross.
    EXPECT_EQ(face(5, 5), kBlack); // the cross of the checked face
    EXPECT_EQ(face(2, 2), kWhite);
    testdisplay::clickWindow(window(), 60, 15);
    EXPECT_FALSE(checked());
    EXPECT_EQ(face(5, 5), kWhite);
}

TEST_F(Check3DTest, PictureAlignmentRightTop) {
    setProperty(check, "PictureAlignment", 4);
    // Lets the pending repaint happen before pixels are read.
    testdisplay::pumpUntilIdle();
    // A 13-pixel picture flush right covers columns 107 to 119, so column 106 must already show
    // the background.
    EXPECT_EQ(pixel(kWidth - 13, 0), kGray);
    EXPECT_EQ(pixel(kWidth - 12, 1), kBlack);
    EXPECT_EQ(pixel(kWidth - 1, 12), kWhite);
    EXPECT_EQ(pixel(kWidth - 14, 5), kLightGray);
    EXPECT_EQ(face(1, 1), kLightGray); // nothing left at the left
}

// The rows of the window that hold caption (black) pixels.
int textRows(HWND hwnd, int width, int height) {
    // Measures from the first to the last row with black, gaps between lines included: rows 10 to
    // 19 give 10, and no black gives 0. Skipping 20 columns at either side keeps the picture at
    // the left out of the count.
    int top = -1, bottom = -1;
    for (int y = 0; y < height; ++y)
        for (int x = 20; x < width - 20; ++x)
            if (testdisplay::windowPixel(hwnd, x, y) == kBlack) {
                if (top < 0) top = y;
                bottom = y;
                break;
            }
    return top < 0 ? 0 : bottom - top + 1;
}

TEST_F(Check3DTest, WrapWordsFalseKeepsALongCaptionOnOneLine) {
    HCTL tall = make("Check3D", kWidth, 80);
    HWND hwnd = VBGetControlHwnd(tall);
    setProperty(tall, "Caption", std::string("a caption far too long for one line of this box"));
    testdisplay::pumpUntilIdle();
    int wrapped = textRows(hwnd, kWidth, 80);
    setProperty(tall, "WrapWords", 0);
    testdisplay::pumpUntilIdle();
    int single = textRows(hwnd, kWidth, 80);
    // One line must take 6 to 15 rows, and the wrapped caption more than twice that: a single line
    // of 10 rows needs at least 21 when wrapped.
    EXPECT_GT(single, 5);
    EXPECT_LT(single, 16);
    EXPECT_GT(wrapped, 2 * single);
}

TEST_F(Check3DTest, SuppliedContextNeitherBeginsNorEndsAPaint) {
    HDC screen = GetDC(HWND());
    HDC memory = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, kWidth, kHeight);
    // The old bitmap is kept because the new one has to be selected out of the context before it
    // can be deleted.
    HBITMAP previous = SelectObject(memory, bitmap);
    RECT all{0, 0, kWidth, kHeight};
    // Black differs from the colours checked below, so those pixels must come from the control.
    FillRect(memory, &all, HBRUSH(GetStockObject(BLACK_BRUSH)));
    // Leaves the window with an update region. BeginPaint would clear it, so finding it still
    // there after the message shows that the control drew into the supplied context without
    // starting a paint of its own.
    InvalidateRect(window(), nullptr, FALSE);
    SendMessage(window(), WM_PAINT, WPARAM(memory.value()), 0);
    RECT pending{};
    EXPECT_TRUE(GetUpdateRect(window(), &pending, FALSE)); // still waiting for its own paint
    EXPECT_EQ(GetPixel(memory, kWidth - 2, 2), kLightGray);
    EXPECT_EQ(GetPixel(memory, 0, (kHeight - 13) / 2), kGray);
    SelectObject(memory, previous);
    DeleteObject(bitmap);
    DeleteDC(memory);
    ReleaseDC(HWND(), screen);
}

} // namespace
