// The popup calendar on the test display: its size, its private record, and pressing days and
// the whole face with the injected mouse.
#include <cstring>

#include "bevkit/bevkitcal/calendar.h"
#include "platform/memory.h"
#include "platform/testdisplay.h"
#include "platform/user.h"
#include "tests/bevkit/canvas.h"

using namespace bevkittest;

namespace {

class PopupCalendarTest : public ::testing::Test {
protected:
    void SetUp() override {
        testdisplay::install();
        startModules();
        GLEnable();
        m_cm = tagCalMonth{};
        GLCalFillMonth(&m_cm, 5, 2026);
    }
    void TearDown() override {
        if (m_popup && IsWindow(m_popup)) DestroyWindow(m_popup);
        GLDisable();
    }

    HWND open(int x = 100, int y = 80) {
        m_popup = GLTrackCalendar(HWND(), &m_cm, SHORT(x), SHORT(y));
        testdisplay::pumpUntilIdle();
        return m_popup;
    }

    // Where the popup puts its grid, from the same record drawn at the same place.
    POINT grid(int at) {
        Canvas scratch(300, 300);
        tagCalMonth copy = m_cm;
        GLDrawCal(scratch.dc(), &copy, SHORT(at), SHORT(at));
        return copy.StartGrid;
    }
    RECT dayCell(SHORT day, int at) {
        tagCalMonth copy = m_cm;
        copy.StartGrid = grid(at);
        RECT cell;
        GLCalDayFillRect(&copy, day, &cell);
        return cell;
    }

    COLORREF pixel(int x, int y) { return testdisplay::windowPixel(m_popup, x, y); }

    void press(int x, int y) {
        POINT p = testdisplay::clientToScreen(m_popup, x, y);
        testdisplay::mouseDown(p.x, p.y);
    }
    void release(int x, int y) {
        POINT p = testdisplay::clientToScreen(m_popup, x, y);
        testdisplay::mouseUp(p.x, p.y);
    }

    tagCalMonth m_cm;
    HWND m_popup;
};

} // namespace

TEST_F(PopupCalendarTest, SizedToTheCalendarAndRaised) {
    ASSERT_TRUE(open(100, 80));
    Canvas probe(4, 4);
    RECT window;
    GetWindowRect(m_popup, &window);
    EXPECT_EQ(window.left, 100);
    EXPECT_EQ(window.top, 80);
    EXPECT_EQ(window.right - window.left, 176 + 2 * 2);
    EXPECT_EQ(window.bottom - window.top, GLCalHeight(probe.dc(), &m_cm) + 2 * 2);
    EXPECT_TRUE(testdisplay::nativeVisible(m_popup));
    EXPECT_EQ(pixel(0, 0), kBlack);
    EXPECT_EQ(pixel(1, 1), kWhite);
    EXPECT_EQ(pixel(window.right - window.left - 2, 10), kDarkGray);
    RECT cell = dayCell(1, 2);
    EXPECT_EQ(pixel(cell.left + 1, cell.top + 1), kLightGray);
}

TEST_F(PopupCalendarTest, DefaultClickPressesOnlyTheDay) {
    ASSERT_TRUE(open());
    RECT cell = dayCell(10, 2);
    int x = (cell.left + cell.right) / 2, y = (cell.top + cell.bottom) / 2;
    press(x, y);
    EXPECT_EQ(pixel(cell.left + 1, cell.top + 1), kDarkGray);
    EXPECT_EQ(pixel(cell.right - 2, cell.bottom - 2), kWhite);
    EXPECT_EQ(pixel(1, 1), kWhite); // the whole calendar stays up
    release(x, y);
    EXPECT_EQ(pixel(cell.left + 1, cell.top + 1), kLightGray);
}

TEST_F(PopupCalendarTest, ClickOnTheTitlesPressesTheWholeCalendar) {
    ASSERT_TRUE(open());
    // The rule under the day names starts a quarter cell (5 pixels) into the drawing.
    POINT up = grid(2);
    EXPECT_EQ(pixel(7, up.y - 1), kBlack);
    press(6, 4);
    // Down: the inset frame, and everything one pixel lower and to the right.
    EXPECT_EQ(pixel(0, 0), kBlack);
    EXPECT_EQ(pixel(1, 1), kDarkGray);
    POINT down = grid(3);
    EXPECT_EQ(down.y, up.y + 1);
    EXPECT_EQ(pixel(7, down.y - 1), kLightGray);
    EXPECT_EQ(pixel(8, down.y - 1), kBlack);
    release(6, 4);
    EXPECT_EQ(pixel(1, 1), kWhite);
    EXPECT_EQ(pixel(7, up.y - 1), kBlack);
}

TEST_F(PopupCalendarTest, ClickableThreePressesDayAndCalendar) {
    m_cm.Clickable = 3;
    ASSERT_TRUE(open());
    RECT upCell = dayCell(12, 2);
    press((upCell.left + upCell.right) / 2, (upCell.top + upCell.bottom) / 2);
    EXPECT_EQ(pixel(1, 1), kDarkGray);
    // The pressed day, redrawn one pixel lower and to the right with the whole face.
    RECT cell = dayCell(12, 3);
    EXPECT_EQ(pixel(cell.left + 1, cell.top + 1), kDarkGray);
    EXPECT_EQ(pixel(cell.right - 2, cell.bottom - 2), kWhite);
}

TEST_F(PopupCalendarTest, ReleasingOverAnotherDayReleasesThatOne) {
    ASSERT_TRUE(open());
    RECT first = dayCell(3, 2);
    RECT second = dayCell(20, 2);
    press(first.left + 5, first.top + 5);
    release(second.left + 5, second.top + 5);
    EXPECT_EQ(pixel(first.left + 1, first.top + 1), kDarkGray);
    EXPECT_EQ(pixel(second.left + 1, second.top + 1), kLightGray);
}

TEST_F(PopupCalendarTest, WorksOnItsOwnCopyAndFreesItWithItsFonts) {
    platform::testing::MemoryCensus before = platform::testing::memoryCensus();
    HFONT own = CreateFont(12, 0, 0, 0, FW_BOLD, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, "Arial");
    m_cm.hfEnumDays = own;
    ASSERT_TRUE(open());
    // The caller may change its record at once: the popup keeps what it was given.
    std::strcpy(m_cm.szMonthName, "Changed");
    m_cm.Days[0].plText = 0;
    DeleteObject(own);
    InvalidateRect(m_popup, nullptr, TRUE);
    testdisplay::pumpUntilIdle();
    EXPECT_EQ(pixel(1, 1), kWhite);
    DestroyWindow(m_popup);
    m_popup = HWND();
    testdisplay::pumpUntilIdle();
    EXPECT_EQ(platform::testing::memoryCensus(), before);
}
