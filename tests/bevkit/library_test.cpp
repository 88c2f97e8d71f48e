// The library's shared objects, their lifetime under the use count, and the system-wide marker
// across programs.
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/atoms.h"
#include "tests/bevkit/canvas.h"

using namespace bevkittest;

// In popup_classes_test.cpp.
bool classRegistered(LPCSTR name);

namespace {

// Every test of this executable works in a desktop registry of its own, so that other programs
// of the user (and other test processes running at the same time) never see its marker.
struct PrivateDesktop {
    PrivateDesktop() {
        char pattern[] = "/tmp/bevkit-desktop-XXXXXX";
        if (const char* dir = mkdtemp(pattern)) {
            m_dir = dir;
            setenv("TOLVERA_DESKTOP_DIR", dir, 1);
        }
    }
    ~PrivateDesktop() {
        std::error_code ignored;
        if (!m_dir.empty()) std::filesystem::remove_all(m_dir, ignored);
    }
    std::string m_dir;
};
PrivateDesktop g_privateDesktop;

constexpr char kMarker[] = "BEVKIT_ENABLED";

bool markerExists() {
    return GlobalFindAtom(kMarker) != 0;
}

bool objectAlive(HGDIOBJ object) {
    return object && GetObjectType(object) != 0;
}

// Another program that enables the library and then waits until it is told to end or killed.
class OtherProgram {
public:
    OtherProgram() {
        int toChild[2], toParent[2];
        if (pipe(toChild) != 0 || pipe(toParent) != 0) return;
        m_pid = fork();
        if (m_pid == 0) {
            close(toChild[1]);
            close(toParent[0]);
            GLEnable();
            char ready = 'r';
            (void)!write(toParent[1], &ready, 1);
            char command = 0;
            (void)!read(toChild[0], &command, 1);
            if (command == 'd') GLDisable();
            (void)!write(toParent[1], &ready, 1);
            _exit(0);
        }
        close(toChild[0]);
        close(toParent[1]);
        m_commands = toChild[1];
        m_replies = toParent[0];
        char ready = 0;
        (void)!read(m_replies, &ready, 1);
    }
    ~OtherProgram() {
        if (m_pid > 0) {
            kill(m_pid, SIGKILL);
            waitpid(m_pid, nullptr, 0);
        }
        if (m_commands >= 0) close(m_commands);
        if (m_replies >= 0) close(m_replies);
    }
    bool started() const { return m_pid > 0; }
    // The other program calls GLDisable and waits again.
    void disable() {
        char command = 'd', reply = 0;
        (void)!write(m_commands, &command, 1);
        (void)!read(m_replies, &reply, 1);
    }
    // The other program dies without its GLDisable.
    void die() {
        kill(m_pid, SIGKILL);
        waitpid(m_pid, nullptr, 0);
        m_pid = 0;
    }

private:
    pid_t m_pid = -1;
    int m_commands = -1;
    int m_replies = -1;
};

} // namespace

class LibraryTest : public ::testing::Test {
protected:
    void SetUp() override { startModules(); }
    // A failed test must not leave enables behind for the next one.
    void TearDown() override {
        while (bevkit::usingCount() > 0)
            GLDisable();
    }
};

TEST_F(LibraryTest, EnableCountsAndTheLastDisableRemovesEverything) {
    ASSERT_EQ(bevkit::usingCount(), 0);
    ASSERT_FALSE(markerExists());
    EXPECT_EQ(GLEnable(), 0);
    const bevkit::SharedObjects first = bevkit::shared();
    EXPECT_TRUE(markerExists());
    EXPECT_TRUE(objectAlive(first.DarkGrayBrush));

    // A second enable only counts: the same objects.
    EXPECT_EQ(GLEnable(), 0);
    EXPECT_EQ(bevkit::usingCount(), 2);
    EXPECT_EQ(bevkit::shared().DarkGrayBrush, first.DarkGrayBrush);
    EXPECT_EQ(bevkit::shared().MenuFont, first.MenuFont);

    EXPECT_EQ(GLDisable(), 0);
    EXPECT_EQ(bevkit::usingCount(), 1);
    EXPECT_TRUE(markerExists());
    for (HGDIOBJ o : {HGDIOBJ(first.DarkGrayBrush), HGDIOBJ(first.MenuFont), HGDIOBJ(first.MaskBT)})
        EXPECT_TRUE(objectAlive(o));
    Canvas canvas(4, 4);
    GLDrawLine3D(canvas.dc(), 0, 0, 2, 4, 0, 1);
    EXPECT_EQ(canvas.at(0, 0), kDarkGray);
    EXPECT_TRUE(classRegistered("BEVKITPopupMenu3D"));

    EXPECT_EQ(GLDisable(), 0);
    EXPECT_EQ(bevkit::usingCount(), 0);
    EXPECT_FALSE(markerExists());
    for (HGDIOBJ o : {HGDIOBJ(first.DarkGrayBrush), HGDIOBJ(first.CheckMarkBT), HGDIOBJ(first.SubmenuBT),
                      HGDIOBJ(first.MaskBT), HGDIOBJ(first.MenuFont), HGDIOBJ(first.MonthFont),
                      HGDIOBJ(first.SecondFont), HGDIOBJ(first.DayFont), HGDIOBJ(first.EnumDayFont)})
        EXPECT_FALSE(objectAlive(o));
    // Stock objects stay.
    EXPECT_TRUE(objectAlive(first.LightGrayBrush));
    EXPECT_FALSE(classRegistered("BEVKITPopupMenu3D"));
    EXPECT_FALSE(classRegistered("BEVKITPopupCalendar"));

    // A disable without an enable changes nothing.
    EXPECT_EQ(GLDisable(), 0);
    EXPECT_EQ(bevkit::usingCount(), 0);
    EXPECT_FALSE(markerExists());
}

TEST_F(LibraryTest, SharedBrushesAndFonts) {
    GLEnable();
    const bevkit::SharedObjects& o = bevkit::shared();
    LOGBRUSH brush{};
    ASSERT_GT(GetObject(o.DarkGrayBrush, sizeof brush, &brush), 0);
    // The display renders RGB(100, 100, 100) exactly.
    EXPECT_EQ(brush.lbColor, RGB(100, 100, 100));
    EXPECT_EQ(brush.lbStyle, BS_SOLID);
    EXPECT_EQ(o.BlackBrush, HBRUSH(GetStockObject(BLACK_BRUSH)));
    EXPECT_EQ(o.GrayBrush, HBRUSH(GetStockObject(GRAY_BRUSH)));
    EXPECT_EQ(o.LightGrayBrush, HBRUSH(GetStockObject(LTGRAY_BRUSH)));
    EXPECT_EQ(o.WhiteBrush, HBRUSH(GetStockObject(WHITE_BRUSH)));

    struct FontCase {
        HFONT font;
        const char* face;
        int height;
        int weight;
    };
    for (FontCase f :
         {FontCase{o.MenuFont, "MS Sans Serif", 9, 400}, FontCase{o.MonthFont, "Arial", 19, 700},
          FontCase{o.SecondFont, "MS Sans Serif", 5, 400}, FontCase{o.DayFont, "MS Sans Serif", 5, 400},
          FontCase{o.EnumDayFont, "MS Sans Serif", 5, 400}}) {
        SCOPED_TRACE(f.face);
        LOGFONT lf{};
        ASSERT_GT(GetObject(f.font, sizeof lf, &lf), 0);
        EXPECT_STREQ(lf.lfFaceName, f.face);
        EXPECT_EQ(lf.lfHeight, f.height);
        EXPECT_EQ(lf.lfWidth, 0);
        EXPECT_EQ(lf.lfWeight, f.weight);
        EXPECT_EQ(lf.lfItalic | lf.lfUnderline | lf.lfStrikeOut, 0);
        EXPECT_EQ(lf.lfCharSet, ANSI_CHARSET);
        EXPECT_EQ(lf.lfOutPrecision, OUT_DEFAULT_PRECIS);
        EXPECT_EQ(lf.lfClipPrecision, 0x20);
        EXPECT_EQ(lf.lfQuality, PROOF_QUALITY);
        EXPECT_EQ(lf.lfPitchAndFamily, VARIABLE_PITCH);
    }
    // The separate day fonts are separate objects.
    EXPECT_NE(o.DayFont, o.EnumDayFont);
    EXPECT_NE(o.SecondFont, o.DayFont);

    GLDisable();
}

TEST_F(LibraryTest, ResourceBitmapsFromTheirPixelTables) {
    GLEnable();
    const bevkit::SharedObjects& o = bevkit::shared();
    struct BitmapCase {
        HBITMAP bitmap;
        int bitsPerPixel;
        Rows rows;
    };
    const BitmapCase cases[] = {
        {o.CheckMarkBT,
         0,
         {"LLLLLLKK", "LLLLLKKL", "LKLLKKLL", "KKLKKLLL", "KKKKLLLL", "KKKLLLLL", "KKLLLLLL"}},
        {o.SubmenuBT,
         0,
         {"LLDDLLLLL", "LLDKDLLLL", "LLDKKDLLL", "LLDKKKDLL", "LLDKKKKLL", "LLDKKKWLL", "LLDKKWLLL",
          "LLDKWLLLL", "LLDWLLLLL"}},
        {o.MaskBT,
         1,
         {"KWKWKWKW", "WKWKWKWK", "KWKWKWKW", "WKWKWKWK", "KWKWKWKW", "WKWKWKWK", "KWKWKWKW", "WKWKWKWK"}},
    };
    for (const BitmapCase& c : cases) {
        ASSERT_TRUE(c.bitmap);
        BITMAP info{};
        ASSERT_GT(GetObject(c.bitmap, sizeof info, &info), 0);
        if (c.bitsPerPixel == 1)
            EXPECT_EQ(info.bmBitsPixel, 1);
        else
            EXPECT_GT(info.bmBitsPixel, 1);
        Canvas canvas(info.bmWidth, info.bmHeight);
        GLDrawBitmap(canvas.dc(), 0, 0, c.bitmap, SRCCOPY);
        Rows rows = canvas.picture();
        // The 128 gray of the tables shows as 'G'.
        for (std::string& row : rows)
            std::replace(row.begin(), row.end(), 'G', 'D');
        EXPECT_EQ(rows, c.rows);
    }
    GLDisable();
}

TEST_F(LibraryTest, AnotherProgramHoldingTheMarkerStillLeavesThisOneItsOwnObjects) {
    OtherProgram other;
    ASSERT_TRUE(other.started());
    ASSERT_TRUE(markerExists());
    ASSERT_EQ(bevkit::usingCount(), 0);

    // This program has no enable of its own: its disable must not take the other's reference.
    GLDisable();
    EXPECT_TRUE(markerExists());

    GLEnable();
    EXPECT_EQ(bevkit::usingCount(), 1);
    EXPECT_TRUE(objectAlive(bevkit::shared().DarkGrayBrush));
    Canvas canvas(10, 10);
    GLDrawZized3D(canvas.dc(), frame({0, 0, 10, 10}, 1, 1, bevkit::kBevelRaised, 0, 0));
    EXPECT_EQ(canvas.at(1, 1), kWhite);
    EXPECT_EQ(canvas.at(8, 8), kDarkGray);

    // The other program ends its use: the marker stays for this one.
    other.disable();
    EXPECT_TRUE(markerExists());
    GLDisable();
    EXPECT_FALSE(markerExists());
    EXPECT_EQ(bevkit::usingCount(), 0);
}

TEST_F(LibraryTest, AProgramThatDiesDoesNotHoldTheMarker) {
    OtherProgram other;
    ASSERT_TRUE(other.started());
    GLEnable();
    other.die();
    // The registry forgets the dead program's reference; this program's own stays.
    EXPECT_TRUE(markerExists());
    GLDisable();
    EXPECT_FALSE(markerExists());

    OtherProgram lonely;
    ASSERT_TRUE(markerExists());
    lonely.die();
    EXPECT_FALSE(markerExists());
}
