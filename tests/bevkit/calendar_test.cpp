// The month calendar drawn into a memory DC: defaults, month lengths, layout, cells, hit tests
// and the pictures of days by state.
#include <array>
#include <cstring>

#include "bevkit/bevkitcal/calendar.h"
#include "tests/bevkit/canvas.h"

using namespace bevkittest;

namespace {

class CalendarTest : public EnabledLibrary {
protected:
    void SetUp() override {
        EnabledLibrary::SetUp();
        m_cm = tagCalMonth{};
        GLCalFillMonth(&m_cm, 3, 2026);
    }
    tagCalMonth m_cm;
};

} // namespace

TEST_F(CalendarTest, FillMonthWritesTheDefaults) {
    const tagCalMonth& cm = m_cm;
    EXPECT_STREQ(cm.szMonthName, "March");
    EXPECT_STREQ(cm.szMonth2dName, "2026");
    EXPECT_EQ(cm.EndDay, 31);
    EXPECT_EQ(cm.StartDay, 3);
    EXPECT_EQ(cm.Clickable, 7);
    EXPECT_EQ(cm.DispStatus, 1);
    EXPECT_EQ(cm.CurDay, -1);
    EXPECT_EQ(cm.Margin, 2);
    EXPECT_EQ(cm.dMargin, 2);
    EXPECT_EQ(cm.DayMargin, 0);
    EXPECT_EQ(cm.dDayMargin, 1);
    EXPECT_EQ(cm.DayZizedIn, 1);
    EXPECT_EQ(cm.DownOffSet, 1);
    EXPECT_EQ(cm.UpOffSet, 0);
    EXPECT_EQ((std::array<SHORT, 5>{cm.BevelWidth, cm.BorderWidth, cm.Outline, cm.BevelInner, cm.BevelOuter}),
              (std::array<SHORT, 5>{1, 0, 1, 0, 4}));
    EXPECT_EQ(
        (std::array<SHORT, 5>{cm.dBevelWidth, cm.dBorderWidth, cm.dOutline, cm.dBevelInner, cm.dBevelOuter}),
        (std::array<SHORT, 5>{1, 0, 1, 0, 1}));
    EXPECT_EQ((std::array<SHORT, 5>{cm.dDBevelWidth, cm.dDBorderWidth, cm.dDOutline, cm.dDBevelInner,
                                    cm.dDBevelOuter}),
              (std::array<SHORT, 5>{1, 0, 0, 0, 1}));
    EXPECT_EQ(cm.DayBlock, (RECT{0, 0, 22, 17}));
    const char* names[7] = {"S", "M", "T", "W", "T", "F", "S"};
    for (int i = 0; i < 7; ++i) {
        EXPECT_STREQ(cm.szDayNames[i], names[i]);
        EXPECT_EQ(cm.crDayNames[i], kWhite);
    }
    EXPECT_EQ(cm.crMonthName, RGB(50, 50, 255));
    EXPECT_EQ(cm.crMonth2dName, RGB(100, 100, 100));
    EXPECT_EQ(cm.hfMonthName, bevkit::shared().MonthFont);
    EXPECT_EQ(cm.hfMonth2dName, bevkit::shared().SecondFont);
    EXPECT_EQ(cm.hfDaysNames, bevkit::shared().DayFont);
    EXPECT_EQ(cm.hfEnumDays, bevkit::shared().DayFont);
    EXPECT_EQ(cm.plMonthName, 1);
    EXPECT_EQ(cm.plMonth2dName, 2);
    EXPECT_EQ(cm.plvMonth2dName, 2);
    EXPECT_STREQ(cm.Days[0].Text, "1");
    EXPECT_STREQ(cm.Days[30].Text, "31");
    EXPECT_EQ(cm.Days[14].plText, 0x244);
}

TEST_F(CalendarTest, MonthLengths) {
    struct Case {
        SHORT month;
        SHORT year;
        SHORT days;
    };
    for (Case c : {Case{2, 1900, 28}, Case{2, 2000, 29}, Case{2, 1996, 29}, Case{2, 1999, 28},
                   Case{4, 1999, 30}, Case{12, 1999, 31}, Case{1, 2024, 31}}) {
        GLCalFillMonth(&m_cm, c.month, c.year);
        EXPECT_EQ(m_cm.EndDay, c.days) << c.month << "/" << c.year;
    }
    EXPECT_STREQ(m_cm.szMonthName, "January");
    // An unknown month leaves the name and the length alone and fills the rest.
    m_cm.Days[0].plText = 0;
    GLCalFillMonth(&m_cm, 13, 1999);
    EXPECT_STREQ(m_cm.szMonthName, "January");
    EXPECT_EQ(m_cm.EndDay, 31);
    EXPECT_STREQ(m_cm.szMonth2dName, "1999");
    EXPECT_EQ(m_cm.Days[0].plText, 0x244);
}

TEST_F(CalendarTest, CellsOfTheGrid) {
    m_cm.StartGrid = {10, 40};
    RECT cell;
    // Day 1 is in the third column.
    GLCalDayFillRect(&m_cm, 1, &cell);
    EXPECT_EQ(cell, (RECT{54, 40, 76, 57}));
    // With 31 days the last is in the fifth row.
    GLCalDayFillRect(&m_cm, 31, &cell);
    EXPECT_EQ(cell, (RECT{98, 108, 120, 125}));
    // StartDay 7: day 31 falls in a sixth row.
    m_cm.StartDay = 7;
    GLCalDayFillRect(&m_cm, 31, &cell);
    EXPECT_EQ(cell, (RECT{32, 125, 54, 142}));
}

TEST_F(CalendarTest, SizeAndGridPosition) {
    Canvas canvas(240, 220);
    EXPECT_EQ(GLCalWidth(canvas.dc(), &m_cm), 176);
    HFONT before = HFONT(GetCurrentObject(canvas.dc(), OBJ_FONT));
    int height = GLCalHeight(canvas.dc(), &m_cm);
    EXPECT_EQ(HFONT(GetCurrentObject(canvas.dc(), OBJ_FONT)), before);

    // The same heights as the library measures them.
    HFONT previous = SelectObject(canvas.dc(), m_cm.hfMonthName);
    int letter = GLText3DHeight(canvas.dc(), "A", 0);
    int year = GLText3DHeight(canvas.dc(), m_cm.szMonth2dName, 0);
    SelectObject(canvas.dc(), m_cm.hfDaysNames);
    int dayNames = 0;
    for (auto& name : m_cm.szDayNames)
        dayNames = std::max<int>(dayNames, GLText3DHeight(canvas.dc(), name, 0));
    SelectObject(canvas.dc(), previous);
    EXPECT_EQ(height, 5 * 17 + 17 / 4 + (3 * letter) / 2 + 1 + 1 + dayNames + dayNames / 2);

    GLDrawCal(canvas.dc(), &m_cm, 7, 3);
    EXPECT_EQ(m_cm.StartGrid.x, 7 + 10);
    int gridTop = 3 + year / 4 + 17 / 8 + letter + 17 / 8 + 1 + dayNames / 8 + (9 * dayNames) / 8 + 1;
    EXPECT_EQ(m_cm.StartGrid.y, gridTop);
    EXPECT_EQ(HFONT(GetCurrentObject(canvas.dc(), OBJ_FONT)), before);
    // The two black rules: above the headings from LM, below them from left + w / 4.
    EXPECT_EQ(canvas.at(7 + 5, gridTop - 1), kBlack);
    EXPECT_EQ(canvas.at(7 + 176 - 6, gridTop - 1), kBlack);
    EXPECT_EQ(canvas.at(7 + 176 - 5, gridTop - 1), kBackground);
    EXPECT_EQ(canvas.at(7 + 4, gridTop - 1), kBackground);
    // Day 1's framed cell: light gray inside the day's inset of 1.
    RECT cell;
    GLCalDayFillRect(&m_cm, 1, &cell);
    EXPECT_EQ(canvas.at(cell.left, cell.top), kBackground);
    EXPECT_EQ(canvas.at(cell.left + 1, cell.top + 1), kLightGray);
    // Five rows of days fit the height; a sixth row would not.
    GLCalDayFillRect(&m_cm, 31, &cell);
    EXPECT_LE(cell.bottom, 3 + height);
    m_cm.StartDay = 7;
    GLCalDayFillRect(&m_cm, 31, &cell);
    EXPECT_GT(cell.bottom, 3 + height);
}

TEST_F(CalendarTest, HitTests) {
    m_cm.StartGrid = {10, 40};
    struct Case {
        SHORT startDay;
        int x;
        int y;
        SHORT day;
    };
    const Case cases[] = {
        {3, 10 + 2 * 22, 40, 1},
        {3, 10 + 2 * 22 - 1, 40, -1}, // column 1 is empty
        {3, 9, 45, -1},               // one pixel left: column 0, empty for StartDay 3
        {1, 9, 45, 1},                // ... and day 1 when it starts the row
        {3, 10 + 2 * 22 + 5, 39, 1},  // one pixel above: row 0
        {3, 10 + 7 * 22 + 1, 41, 6},  // right of the seventh column: the next row
        {3, 10 + 4 * 22 + 21, 40 + 4 * 17 + 16, 31},
        {3, 10 + 0 * 22, 40 + 5 * 17, -1}, // after the last day
    };
    for (const Case& c : cases) {
        m_cm.StartDay = c.startDay;
        EXPECT_EQ(GLCalDayFromPt(&m_cm, SHORT(c.x), SHORT(c.y)), c.day) << c.x << "," << c.y;
    }
}

TEST_F(CalendarTest, DayPicturesAndFramesByState) {
    Canvas canvas(240, 220);
    HBITMAP up = solidBitmap(4, 4, kRed);
    HBITMAP down = solidBitmap(4, 4, kWhite);
    m_cm.StartGrid = {20, 20};
    tagCalDay& day = m_cm.Days[4];
    day.hBitmap = up;
    day.hdBitmap = down;
    day.Text[0] = '\0';
    RECT cell;
    GLCalDayFillRect(&m_cm, 5, &cell);

    // Up: framed with the up values (no bevel), picture at the cell's corner (margin 0).
    GLDrawCalDay(canvas.dc(), &m_cm, 5);
    EXPECT_EQ(canvas.at(cell.left, cell.top), kRed);
    EXPECT_EQ(canvas.at(cell.left + 4, cell.top + 4), kLightGray);

    // Pressed: the inset bevel inside the inset of 1, the pressed picture one pixel in.
    day.plText = SHORT((day.plText & ~bevkit::kDayUp) | bevkit::kDayPressed);
    GLDrawCalDay(canvas.dc(), &m_cm, 5);
    EXPECT_EQ(canvas.at(cell.left + 1, cell.top + 5), kDarkGray);
    EXPECT_EQ(canvas.at(cell.right - 2, cell.bottom - 2), kWhite);
    EXPECT_EQ(canvas.at(cell.left + 1, cell.top + 1), kWhite);
    EXPECT_EQ(canvas.at(cell.left + 4, cell.top + 4), kWhite);
    EXPECT_EQ(canvas.at(cell.left + 5, cell.top + 5), kLightGray);

    // Pressed without a pressed picture: none.
    day.hdBitmap = HBITMAP();
    GLDrawCalDay(canvas.dc(), &m_cm, 5);
    EXPECT_EQ(canvas.at(cell.left + 2, cell.top + 2), kLightGray);

    // Not framed: the up picture whatever the state, and no background painting.
    Canvas plain(240, 220);
    day.plText = bevkit::kDayPressed;
    GLDrawCalDay(plain.dc(), &m_cm, 5);
    EXPECT_EQ(plain.at(cell.left + 1, cell.top + 1), kRed);
    EXPECT_EQ(plain.at(cell.left + 6, cell.top + 6), kBackground);
    DeleteObject(up);
    DeleteObject(down);
}

TEST_F(CalendarTest, DayTextPlacement) {
    Canvas probe(10, 10);
    HFONT previous = SelectObject(probe.dc(), m_cm.hfEnumDays);
    int w = GLText3DWidth(probe.dc(), "8", 0);
    int h = GLText3DHeight(probe.dc(), "8", 0);
    SelectObject(probe.dc(), previous);
    m_cm.StartGrid = {0, 0};
    m_cm.DayBlock = {0, 0, 40, 30};
    RECT cell;
    GLCalDayFillRect(&m_cm, 8, &cell);
    struct Case {
        SHORT plText;
        int x;
        int y;
    };
    for (Case c : {Case{0x200 | 0x01 | 0x08, cell.left, cell.top},
                   Case{0x200 | 0x02 | 0x20, cell.right - w, cell.bottom - h},
                   Case{0x200, cell.left + (40 - w) / 2, cell.top + (30 - h) / 2}}) {
        SCOPED_TRACE(c.plText);
        Canvas drawn(200, 100, kLightGray), expected(200, 100, kLightGray);
        m_cm.Days[7].plText = c.plText;
        m_cm.Days[7].rgb = kRed;
        GLDrawCalDay(drawn.dc(), &m_cm, 8);
        HFONT old = SelectObject(expected.dc(), m_cm.hfEnumDays);
        GLDrawText3D(expected.dc(), SHORT(c.x), SHORT(c.y), "8", kRed, 0);
        SelectObject(expected.dc(), old);
        EXPECT_TRUE(drawn.samePixels(expected));
    }
}
