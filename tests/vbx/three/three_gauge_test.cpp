// _THREE.VBX (SSPanel, SSOption) and _GAUG.VBX (SetupGauge): their pixels on the test display,
// option groups inside a panel, the gauge's range. With TOLVERA_UPDATE_DOCS set the
// windows are also saved as docs/three-panel.png and docs/gauge.png.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "host/host.h"
#include "host/program.h"
#include "platform/gdi.h"
#include "platform/keys.h"
#include "platform/testdisplay.h"

namespace {

// The pixel checks compare these colours for exact equality, with no tolerance, so a change of
// shade in what the controls draw fails the tests.
constexpr COLORREF kFace = RGB(192, 192, 192);
constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kBlue = RGB(0, 0, 255);
constexpr COLORREF kBlack = RGB(0, 0, 0);

// std::get throws if the value holds another type, so a property that stops being a 32-bit integer
// fails the test instead of being converted.
int number(const host::Value& v) {
    return std::get<std::int32_t>(v);
}

// Runs f and hands back the HostError it threw. Number 0 stands for "nothing thrown", so a check
// for 380 also fails when a bad value is quietly accepted. Exceptions of other types pass through
// to the test runner.
template <class F> host::HostError errorOf(F&& f) {
    try {
        f();
    } catch (const host::HostError& e) {
        return e;
    }
    return host::HostError(0, "");
}

// Each test gets a fresh form with both control modules loaded. Tests create controls through
// make, which records them so that TearDown can destroy them before the form and the modules go.
class ThreeTest : public ::testing::Test {
protected:
    void SetUp() override {
        testdisplay::install();
        host::setMode(MODE_RUN);
        host::loadControlModule("_THREE.VBX");
        host::loadControlModule("_GAUG.VBX");
        form = host::createContainerWindow(460, 320, "3D controls");
    }
    void TearDown() override {
        // Newest first: a control inside a panel is made after that panel, so it is destroyed
        // before the window that holds it.
        for (auto it = made.rbegin(); it != made.rend(); ++it)
            host::destroyControl(*it);
        DestroyWindow(form);
        host::unbindEvents(kScope);
        // The modules go last, once the controls created from their classes are gone, and in the
        // reverse of the order they were loaded in.
        host::unloadControlModule("_GAUG.VBX");
        host::unloadControlModule("_THREE.VBX");
    }
    // Position and size in pixels.
    HCTL make(const std::string& model, const std::string& name, HWND parent, int x, int y, int w, int h) {
        host::ControlSpec spec;
        spec.model = model;
        spec.name = name;
        spec.parent = parent;
        spec.scope = kScope;
        // The spec takes twips, 15 to the pixel: x = 10 becomes 150. Left, Width and Height read
        // back in twips too, which is why the tests multiply their expected pixels by 15.
        spec.left = x * 15;
        spec.top = y * 15;
        spec.width = w * 15;
        spec.height = h * 15;
        HCTL c = host::createControl(spec);
        made.push_back(c);
        return c;
    }
    // Coordinates count from the control's own top left corner, so a panel 200 wide has columns 0
    // to 199. Call pumpUntilIdle after changing a property, or the pixel may still show the
    // earlier painting.
    COLORREF pixel(HCTL c, int x, int y) { return testdisplay::windowPixel(VBGetControlHwnd(c), x, y); }
    void screenshot(HWND window, const char* name) {
        // Pending painting has to finish first, or the picture would show a half-drawn window.
        testdisplay::pumpUntilIdle();
        EXPECT_TRUE(testdisplay::saveWindowPng(window, (std::string(DOCS_DIR) + "/" + name).c_str()));
    }

    // The scope is given to both the controls and the event bindings; the two must agree for a
    // handler to find its control, and TearDown drops the bindings by this same name.
    static constexpr const char* kScope = "Setup";
    HWND form;
    // In order of creation, which the reverse walk in TearDown relies on.
    std::vector<HCTL> made;
};

} // namespace

TEST_F(ThreeTest, PanelFramesItsCaptionWithTwoBevels) {
    HCTL panel = make("SSPanel", "Frame", form, 10, 10, 200, 60);
    host::setProperty(panel, "Caption", "Source:");
    host::setProperty(panel, "BevelInner", 1);
    host::setProperty(panel, "BevelWidth", 2);
    host::setProperty(panel, "Font3D", 3);
    testdisplay::pumpUntilIdle();
    // These three are not set above, so this pins their defaults. The default border of 3 also
    // enters the pixel positions checked below.
    EXPECT_EQ(number(host::getProperty(panel, "BevelOuter")), 2);
    EXPECT_EQ(number(host::getProperty(panel, "BorderWidth")), 3);
    EXPECT_EQ(number(host::getProperty(panel, "Alignment")), 7);
    // Outer raised bevel 2 px, 3 px of face, inner inset bevel 2 px, then the interior.
    EXPECT_EQ(pixel(panel, 0, 30), kWhite);
    EXPECT_EQ(pixel(panel, 1, 1), kWhite);
    // The shadow colour has no constant here: it is only required to differ from the light and the
    // face, and this pixel then serves as the sample for the inner bevel.
    EXPECT_NE(pixel(panel, 199, 30), kWhite);
    EXPECT_NE(pixel(panel, 199, 30), kFace);
    // From the left, columns 0-1 are the outer bevel, 2-4 the border, 5-6 the inner bevel, and the
    // interior starts at 7. Mirrored from the right, 198-199 are outer, 195-197 border and 193-194
    // inner.
    EXPECT_EQ(pixel(panel, 3, 30), kFace);
    EXPECT_EQ(pixel(panel, 5, 30), pixel(panel, 199, 30)); // the inner bevel's shadow side
    EXPECT_EQ(pixel(panel, 194, 30), kWhite);              // and its light side
    EXPECT_EQ(pixel(panel, 10, 10), kFace);
    // The caption is centred: dark text pixels in the middle, none near the edges.
    int dark = 0;
    // An 80 x 20 window around the centre (100, 30) of the 200 x 60 panel. The low threshold
    // leaves room for differences in glyph shapes.
    for (int x = 60; x < 140; ++x)
        for (int y = 20; y < 40; ++y)
            if (pixel(panel, x, y) == kBlack) ++dark;
    EXPECT_GT(dark, 10);

    // 380 is Visual Basic's "Invalid property value". Out-of-range values must raise it rather
    // than be clamped.
    EXPECT_EQ(errorOf([&] { host::setProperty(panel, "BevelWidth", 31); }).number, 380);
    EXPECT_EQ(errorOf([&] { host::setProperty(panel, "FloodPercent", 101); }).number, 380);
    EXPECT_EQ(errorOf([&] { host::setProperty(panel, "Alignment", 9); }).number, 380);
}

TEST_F(ThreeTest, PanelFloodAndAutoSize) {
    HCTL flood = make("SSPanel", "Flood", form, 10, 10, 200, 30);
    host::setProperty(flood, "BevelOuter", 1);
    // Without the default 3-pixel border only the 1-pixel bevel is left, so the flood starts at
    // column 1. The interior is 198 wide and half of it is 99, which puts column 20 inside the
    // flood and 180 outside.
    host::setProperty(flood, "BorderWidth", 0);
    host::setProperty(flood, "FloodType", 1);
    host::setProperty(flood, "FloodPercent", 50);
    testdisplay::pumpUntilIdle();
    // Interior 1..198: half of it flooded blue from the left, the rest the back colour.
    EXPECT_EQ(pixel(flood, 20, 5), kBlue);
    EXPECT_EQ(pixel(flood, 180, 5), kFace);
    host::setProperty(flood, "FloodPercent", 100);
    testdisplay::pumpUntilIdle();
    EXPECT_EQ(pixel(flood, 180, 5), kBlue);

    // Width to the caption; a held control sized to the interior.
    HCTL sized = make("SSPanel", "Sized", form, 10, 60, 300, 40);
    host::setProperty(sized, "Caption", "Hi");
    host::setProperty(sized, "AutoSize", 1);
    // Read without pumping messages, so the resize must happen while AutoSize is being set. The
    // exact width depends on the font, hence bounds: under 1500 twips, far below the 4500 it was
    // made with, and over 180, which is 12 pixels.
    const int width = number(host::getProperty(sized, "Width"));
    EXPECT_LT(width, 100 * 15);
    EXPECT_GT(width, 2 * 6 * 15);
    HCTL holder = make("SSPanel", "Holder", form, 10, 110, 200, 60);
    HCTL inner = make("SSPanel", "Inner", VBGetControlHwnd(holder), 50, 20, 20, 20);
    // Set after the inner panel exists, so that there is a child to resize. Its own position and
    // size, 50, 20, 20 x 20, must be replaced.
    host::setProperty(holder, "AutoSize", 3);
    // 4 pixels a side: the child's Left becomes 60 twips, its Width 192 pixels or 2880 twips, its
    // Height 52 pixels or 780 twips.
    const int margin = 1 + 3 + 0; // BevelWidth + BorderWidth (no inner bevel)
    EXPECT_EQ(number(host::getProperty(inner, "Left")), margin * 15);
    EXPECT_EQ(number(host::getProperty(inner, "Width")), (200 - 2 * margin) * 15);
    EXPECT_EQ(number(host::getProperty(inner, "Height")), (60 - 2 * margin) * 15);
}

TEST_F(ThreeTest, PanelShowsItsPictureCentred) {
    HCTL splash = make("SSPanel", "Splash", form, 10, 10, 100, 60);
    HDC screen = GetDC(HWND());
    // Made compatible with the screen, not with the memory DC: a new memory DC holds a monochrome
    // bitmap, and one compatible with it could not hold red.
    HBITMAP bitmap = CreateCompatibleBitmap(screen, 20, 10);
    HDC memory = CreateCompatibleDC(screen);
    HBITMAP old = SelectObject(memory, bitmap);
    RECT all{0, 0, 20, 10};
    HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
    FillRect(memory, &all, red);
    DeleteObject(red);
    // The bitmap must leave the memory DC before the control uses it, since a bitmap can be
    // selected into only one DC at a time.
    SelectObject(memory, old);
    DeleteDC(memory);
    ReleaseDC(HWND(), screen);
    PIC pic;
    pic.picType = PICTYPE_BITMAP;
    pic.picData.bmp.hbitmap = bitmap;
    HPIC h = VBAllocPic(&pic);
    host::setProperty(splash, "Picture", std::int32_t(h.value()));
    VBFreePic(h); // the panel keeps its own reference
    testdisplay::pumpUntilIdle();
    // Centred, the 20 x 10 bitmap starts at (100 - 20) / 2 = 40 and (60 - 10) / 2 = 25. The face
    // pixels checked below lie one column left of it and one row under it.
    EXPECT_EQ(pixel(splash, 50, 30), RGB(255, 0, 0));
    EXPECT_EQ(pixel(splash, 40, 25), RGB(255, 0, 0)); // the bitmap spans 40..59 x 25..34
    EXPECT_EQ(pixel(splash, 39, 30), kFace);
    EXPECT_EQ(pixel(splash, 50, 35), kFace);
}

TEST_F(ThreeTest, OptionButtonsInAPanelFormOneGroup) {
    HCTL panel = make("SSPanel", "Choices", form, 10, 10, 200, 80);
    HWND inside = VBGetControlHwnd(panel);
    HCTL a = make("SSOption", "OptA", inside, 10, 10, 150, 20);
    HCTL b = make("SSOption", "OptB", inside, 10, 40, 150, 20);
    HCTL outside = make("SSOption", "Elsewhere", form, 250, 10, 150, 20);
    host::setProperty(a, "Caption", "Typical");
    host::setProperty(b, "Caption", "Custom");
    // -1 is Visual Basic's True. This option is chosen before the others so that it would show a
    // choice in the panel leaking into the form's group.
    host::setProperty(outside, "Value", -1);
    std::vector<std::string> clicks;
    // The handler appends the event's first argument, so "A-1" means option A with the argument
    // -1, not a subtraction.
    host::bindEvent(kScope, "OptA", -1, "Click",
                    [&](host::EventArgs& e) { clicks.push_back("A" + std::to_string(e.integer(0))); });
    host::bindEvent(kScope, "OptB", -1, "Click",
                    [&](host::EventArgs& e) { clicks.push_back("B" + std::to_string(e.integer(0))); });
    // Setting the value from code raises Click as well, and does so before the call returns: the
    // list is checked before any messages are pumped.
    host::setValue(a, -1);
    EXPECT_EQ(clicks, std::vector<std::string>{"A-1"});
    testdisplay::pumpUntilIdle();
    EXPECT_EQ(pixel(a, 6, 10), kBlack); // the dot in the middle of the 12-pixel button
    EXPECT_EQ(pixel(b, 6, 10), kWhite);

    // Choosing B clears A, but A raises no Click for losing its value: the list grows by "B-1"
    // alone.
    testdisplay::clickWindow(VBGetControlHwnd(b), 6, 10);
    EXPECT_EQ(number(host::getProperty(a, "Value")), 0);
    EXPECT_EQ(number(host::getProperty(b, "Value")), -1);
    EXPECT_EQ(number(host::getProperty(outside, "Value")), -1); // another container, another group
    EXPECT_EQ(clicks, (std::vector<std::string>{"A-1", "B-1"}));
    EXPECT_EQ(pixel(a, 6, 10), kWhite);
    EXPECT_EQ(pixel(b, 6, 10), kBlack);

    // The space bar chooses the option that has the focus.
    SetFocus(VBGetControlHwnd(a));
    // The key goes to the window with the focus, so SetFocus has to come first.
    testdisplay::pressKey(VK_SPACE);
    EXPECT_EQ(number(host::getProperty(a, "Value")), -1);
    EXPECT_EQ(number(host::getProperty(b, "Value")), 0);
    EXPECT_EQ(clicks.back(), "A-1");
}

// On a form, the arrow keys move between the 3D option buttons of a panel and choose, as they do
// between standard option buttons; the group is one tab stop.
TEST_F(ThreeTest, ArrowsChooseBetweenTheOptionsOfAPanelOnAForm) {
    // Sizes in the form text are already twips, so 150 is 10 pixels. The options are nested in the
    // panel's block, which makes the panel their container, and OptA comes first, so it gets the
    // focus when the form is shown.
    host::Form& f = host::defineForm(R"(
Begin Form OptionKeys
   Width = 4000
   Height = 3000
   Begin SSPanel Choices
      Left = 150
      Top = 150
      Width = 3000
      Height = 1200
      Begin SSOption OptA
         Caption = "Typical"
         Left = 150
         Top = 150
         Width = 2000
         Height = 300
      End
      Begin SSOption OptB
         Caption = "Custom"
         Left = 150
         Top = 600
         Width = 2000
         Height = 300
      End
   End
   Begin CommandButton Next
      Caption = "Next"
      Left = 150
      Top = 1500
      Width = 1200
      Height = 400
   End
End
)");
    std::vector<std::string> clicks;
    f.on("OptB", "Click", [&](host::EventArgs&) { clicks.push_back("B"); });
    f.show();
    HWND a = VBGetControlHwnd(f.control("OptA")), b = VBGetControlHwnd(f.control("OptB"));
    EXPECT_EQ(GetFocus(), a);
    // One key press must do both: move the focus to B and choose it, with a single Click.
    testdisplay::pressKey(VK_DOWN);
    EXPECT_EQ(GetFocus(), b);
    EXPECT_EQ(number(host::getProperty(f.control("OptB"), "Value")), -1);
    EXPECT_EQ(clicks, std::vector<std::string>{"B"});
    testdisplay::pressKey(VK_TAB);
    EXPECT_EQ(GetFocus(), VBGetControlHwnd(f.control("Next")));
    // Tab wraps round from the last control. It must land on B, the chosen option, although A
    // comes first in the panel.
    testdisplay::pressKey(VK_TAB);
    EXPECT_EQ(GetFocus(), b) << "back into the group on its chosen option";
    // TearDown unbinds only the fixture's own scope and destroys only the controls in made, so
    // this form has to be cleared here, while clicks, which the handler refers to, still exists.
    host::unbindEvents("OptionKeys");
    host::unloadAllForms();
}

TEST_F(ThreeTest, GaugeFillsToItsValue) {
    // 302 wide so that the bar inside the frame is exactly 300 pixels, 3 for each percent.
    HCTL gauge = make("SetupGauge", "Progress", form, 10, 10, 302, 24);
    EXPECT_EQ(number(host::getProperty(gauge, "Max")), 100);
    host::setValue(gauge, 30);
    testdisplay::pumpUntilIdle();
    // Sunken frame of one pixel, then 300 pixels of bar: 90 blue, the rest white.
    EXPECT_NE(pixel(gauge, 0, 12), kWhite);
    EXPECT_EQ(pixel(gauge, 301, 12), kWhite);
    EXPECT_EQ(pixel(gauge, 50, 12), kBlue);
    // The bar starts at column 1, so 90 pixels of blue end at column 90. The samples at 89 and 92
    // sit just either side of that edge.
    EXPECT_EQ(pixel(gauge, 89, 3), kBlue);
    EXPECT_EQ(pixel(gauge, 92, 3), kWhite);
    EXPECT_EQ(pixel(gauge, 250, 12), kWhite);
    // "30%" in the middle, blue on white.
    int blueText = 0;
    // These columns lie to the right of the fill, so blue here comes from the text. Requiring blue
    // to exceed red by more than 100 leaves out white, where the two are equal, and accepts paler
    // blues at the glyph edges.
    for (int x = 130; x < 170; ++x)
        for (int y = 4; y < 20; ++y)
            if (GetBValue(pixel(gauge, x, y)) > GetRValue(pixel(gauge, x, y)) + 100) ++blueText;
    EXPECT_GT(blueText, 10);

    EXPECT_EQ(errorOf([&] { host::setValue(gauge, 101); }).number, 380);
    EXPECT_EQ(errorOf([&] { host::setProperty(gauge, "Max", 0); }).number, 380);
    // The refused 101 left the value at 30, which is above the new maximum, so it is lowered to
    // 20.
    host::setProperty(gauge, "Max", 20); // the value follows into the smaller range
    EXPECT_EQ(number(host::getValue(gauge)), 20);
    // The maximum must be raised first: 150 would be refused while it is still 20. Then 150 of 200
    // fills 225 of the 300 pixels, between the two columns sampled below.
    host::setProperty(gauge, "Max", 200);
    host::setValue(gauge, 150);
    testdisplay::pumpUntilIdle();
    EXPECT_EQ(pixel(gauge, 200, 3), kBlue); // 75%
    EXPECT_EQ(pixel(gauge, 240, 3), kWhite);
}

// The pictures in docs/: a page of the setup program's kind and its copy gauge.
TEST_F(ThreeTest, Screenshots) {
    // Any value of the variable will do, since only its presence is tested. Without it the test is
    // skipped and the pictures stay as they are.
    if (!std::getenv("TOLVERA_UPDATE_DOCS")) GTEST_SKIP() << "set TOLVERA_UPDATE_DOCS to write docs/*.png";
    RECT client;
    GetClientRect(form, &client);
    // The back panel must fit inside the form, or the saved picture would be cut off, so the test
    // stops here if it does not.
    ASSERT_GE(client.right, 420);
    ASSERT_GE(client.bottom, 260);
    // The page keeps 12 pixels of margin and row spacing: rows start at 12, 64, 116 and 218, and
    // the last ends at 248, 12 above the bottom. In the second row the panels cover 12-201 and
    // 218-407.
    HCTL back = make("SSPanel", "Back", form, 0, 0, 420, 260);
    HWND page = VBGetControlHwnd(back);
    HCTL title = make("SSPanel", "Title", page, 12, 12, 396, 40);
    host::setProperty(title, "Caption", "Tolvera Setup");
    host::setProperty(title, "Font3D", 2);
    // The font size is passed as a floating-point value, unlike the integer properties around it.
    host::setProperty(title, "FontSize", 12.0);
    host::setProperty(title, "FontBold", -1);
    host::setProperty(title, "BevelInner", 1);
    host::setProperty(title, "BevelWidth", 2);
    HCTL left = make("SSPanel", "Left", page, 12, 64, 190, 40);
    host::setProperty(left, "Caption", "Inset text, left");
    host::setProperty(left, "Alignment", 1);
    host::setProperty(left, "BevelOuter", 1);
    host::setProperty(left, "Font3D", 3);
    HCTL flood = make("SSPanel", "Flood", page, 218, 64, 190, 40);
    host::setProperty(flood, "BevelOuter", 1);
    host::setProperty(flood, "BorderWidth", 1);
    host::setProperty(flood, "FloodType", 1);
    host::setProperty(flood, "FloodPercent", 62);
    HCTL group = make("SSPanel", "Group", page, 12, 116, 396, 90);
    host::setProperty(group, "BevelInner", 1);
    host::setProperty(group, "Caption", "");
    HWND inside = VBGetControlHwnd(group);
    HCTL typical = make("SSOption", "Typical", inside, 16, 12, 200, 20);
    HCTL custom = make("SSOption", "Custom", inside, 16, 36, 200, 20);
    HCTL raised = make("SSOption", "Raised", inside, 16, 60, 200, 20);
    host::setProperty(typical, "Caption", "Typical installation");
    host::setProperty(custom, "Caption", "Custom installation");
    host::setProperty(raised, "Caption", "Raised caption");
    host::setProperty(raised, "Font3D", 1);
    host::setValue(typical, -1);
    HCTL status = make("SSPanel", "Status", page, 12, 218, 396, 30);
    host::setProperty(status, "Caption", "Right aligned, bottom");
    host::setProperty(status, "Alignment", 5);
    host::setProperty(status, "BevelOuter", 1);
    host::setProperty(status, "BorderWidth", 0);
    screenshot(page, "three-panel.png");
    // The next panel is placed in the same corner of the form, so the page is hidden to keep the
    // two from overlapping.
    ShowWindow(page, SW_HIDE);

    HCTL backing = make("SSPanel", "Backing", form, 0, 0, 340, 70);
    host::setProperty(backing, "Caption", "");
    // Centred in its backing: 20 + 300 + 20 = 340 across and 23 + 24 + 23 = 70 down.
    HCTL gauge = make("SetupGauge", "Gauge", VBGetControlHwnd(backing), 20, 23, 300, 24);
    host::setValue(gauge, 42);
    screenshot(VBGetControlHwnd(backing), "gauge.png");
}
