// Image: sizing to its picture, stretching the picture, and its mouse events.
#include "platform/gdi.h"
#include "tests/host/forms_fixture.h"

namespace {

// Draws a tiny two-coloured picture, puts it on a form through a generated form description and
// checks the result by size and by pixel. The fixture makes the picture once per test, and
// formWith() writes its handle into the description, shows the form and lets it paint before the
// test reads anything. Sizes given as properties are twips and sizes read from the window are
// pixels, at 15 twips to the pixel. The colours are pure, so a pixel can be compared exactly.
constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);
constexpr COLORREF kWhite = RGB(255, 255, 255);

// A 4 x 2 bitmap picture: its left half red, its right half blue.
class ImageTest : public FormsTest {
protected:
    void SetUp() override {
        FormsTest::SetUp();
        HDC screen = GetDC(HWND());
        // The bitmap is made from the screen's DC: one compatible with a fresh memory DC would be
        // monochrome and lose the colours.
        m_bitmap = CreateCompatibleBitmap(screen, 4, 2);
        HDC dc = CreateCompatibleDC(screen);
        HGDIOBJ old = SelectObject(dc, m_bitmap);
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 4; ++x) SetPixel(dc, x, y, x < 2 ? kRed : kBlue);
        // The bitmap must be out of the DC before the DC goes, since a bitmap can be selected into
        // only one DC at a time and painting needs it later.
        SelectObject(dc, old);
        DeleteDC(dc);
        ReleaseDC(HWND(), screen);
        PIC pic;
        pic.picType = PICTYPE_BITMAP;
        pic.picData.bmp.hbitmap = m_bitmap;
        m_picture = VBAllocPic(&pic);
        ASSERT_TRUE(m_picture);
    }
    void TearDown() override {
        // The forms go first, because their Image controls may still refer to the picture that is
        // freed next.
        FormsTest::TearDown();
        VBFreePic(m_picture);
    }

    // A white form with one Image named Img; `properties` are its lines, "$PIC" the picture.
    host::Form& formWith(std::string properties, const std::string& name = "ImageForm") {
        std::string pic = std::to_string(m_picture.value());
        // The handle is written as decimal digits, which cannot contain the placeholder, so the
        // search ends.
        for (std::size_t at; (at = properties.find("$PIC")) != std::string::npos;) properties.replace(at, 4, pic);
        host::Form& f = define("Begin Form " + name + "\n   Width = 6000\n   Height = 4000\n   BackColor = &H00FFFFFF&\n"
                               "   Begin Image Img\n      Left = 300\n      Top = 300\n" +
                               properties + "   End\nEnd\n");
        f.show();
        // Painting happens through messages; without this the pixel checks could read an unpainted
        // window.
        testdisplay::pumpUntilIdle();
        return f;
    }
    static SIZE clientSize(HCTL hctl) {
        RECT rc;
        GetClientRect(VBGetControlHwnd(hctl), &rc);
        return SIZE{rc.right, rc.bottom};
    }
    static COLORREF pixel(HCTL hctl, int x, int y) { return testdisplay::windowPixel(VBGetControlHwnd(hctl), x, y); }

    HBITMAP m_bitmap;
    HPIC m_picture;
};

} // namespace

TEST_F(ImageTest, WithoutStretchTheControlTakesThePictureSize) {
    struct Case {
        const char* border;
        int size; // pixels added around the picture
    };
    // A border of style 1 is one pixel on each side, so it adds 2 to both width and height: 4 x 2
    // becomes 6 x 4, or 90 x 60 twips.
    for (Case c : {Case{"0", 0}, Case{"1", 2}}) {
        SCOPED_TRACE(c.border);
        // The 3000 twips asked for are deliberately far from the picture's size, so the checks
        // fail if the control keeps them.
        host::Form& f = formWith(std::string("      Width = 3000\n      Height = 3000\n      BorderStyle = ") + c.border +
                                 "\n      Picture = $PIC\n",
                                 std::string("Border") + c.border);
        HCTL img = f.control("Img");
        EXPECT_EQ(number(img, "Width"), (4 + c.size) * 15);
        EXPECT_EQ(number(img, "Height"), (2 + c.size) * 15);
        SIZE size = clientSize(img);
        EXPECT_EQ(size.cx, 4 + c.size);
        EXPECT_EQ(size.cy, 2 + c.size);
        int inset = c.size / 2;
        if (inset) {
            EXPECT_EQ(pixel(img, 0, 0), RGB(0, 0, 0));
        }
        EXPECT_EQ(pixel(img, inset, inset), kRed);
        EXPECT_EQ(pixel(img, inset + 1, inset + 1), kRed);
        // The picture's columns 0 and 1 are red, so blue starts two pixels past the inset: column
        // 2 without a border, 3 with one.
        EXPECT_EQ(pixel(img, inset + 2, inset), kBlue);
        EXPECT_EQ(pixel(img, inset + 3, inset + 1), kBlue);
        f.unload();
        testdisplay::pumpUntilIdle();
    }
}

TEST_F(ImageTest, StretchScalesThePictureToTheControl) {
    host::Form& f = formWith("      Stretch = True\n      Width = 600\n      Height = 300\n      Picture = $PIC\n");
    HCTL img = f.control("Img");
    EXPECT_EQ(number(img, "Width"), 600);
    SIZE size = clientSize(img);
    // 600 x 300 twips are 40 x 20 pixels, ten times the picture each way. The later pixel checks
    // rest on this, hence ASSERT.
    ASSERT_EQ(size.cx, 40);
    ASSERT_EQ(size.cy, 20);
    // Each picture column covers ten pixels, so red ends at 19 and blue starts at 20; the rows are
    // the top, the middle and the bottom.
    for (int y : {0, 10, 19}) {
        EXPECT_EQ(pixel(img, 0, y), kRed);
        EXPECT_EQ(pixel(img, 19, y), kRed);
        EXPECT_EQ(pixel(img, 20, y), kBlue);
        EXPECT_EQ(pixel(img, 39, y), kBlue);
    }

    // Turning Stretch off gives the control its picture's size back; no picture leaves it empty.
    host::setProperty(img, "Stretch", std::int32_t(0));
    testdisplay::pumpUntilIdle();
    EXPECT_EQ(number(img, "Width"), 60);
    EXPECT_EQ(number(img, "Height"), 30);
    host::setProperty(img, "Picture", std::int32_t(0));
    testdisplay::pumpUntilIdle();
    // Taking the picture away does not shrink the control: it keeps the last size.
    EXPECT_EQ(number(img, "Width"), 60);
    EXPECT_EQ(pixel(img, 0, 0), kWhite); // the form's BackColor shows through
}

TEST_F(ImageTest, ClicksRaiseClickAndDblClickOnlyWhileEnabled) {
    host::Form& f = formWith("      Stretch = True\n      Width = 600\n      Height = 300\n      Picture = $PIC\n");
    HCTL img = f.control("Img");
    int clicks = 0, doubles = 0, downs = 0;
    f.on("Img", "Click", [&](host::EventArgs&) { ++clicks; });
    f.on("Img", "DblClick", [&](host::EventArgs&) { ++doubles; });
    f.on("Img", "MouseDown", [&](host::EventArgs&) { ++downs; });
    click(img);
    testdisplay::pumpUntilIdle();
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(downs, 1);
    // The clock moves on so that the single click before and the double click after are not joined
    // into one sequence.
    testdisplay::advanceClock(1000);
    POINT c = centre(img);
    testdisplay::doubleClickWindow(VBGetControlHwnd(img), c.x, c.y);
    testdisplay::pumpUntilIdle();
    EXPECT_EQ(doubles, 1);

    host::setProperty(img, "Enabled", std::int32_t(0));
    // The double click may have raised Click as well, so the count is taken afresh instead of
    // being assumed to be 1.
    int before = clicks;
    testdisplay::advanceClock(1000);
    click(img);
    testdisplay::pumpUntilIdle();
    EXPECT_EQ(clicks, before);
}
