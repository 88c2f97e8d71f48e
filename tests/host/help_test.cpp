// The help call: the user guide opened at a topic through a stand-in xdg-open on the PATH that
// records its argument, the errors without a desktop or without xdg-open, and F1 on a form's
// controls and menu entries.
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include <gtest/gtest.h>

#include "host/program.h"
#include "platform/gdi.h"
#include "platform/keys.h"
#include "tests/host/forms_fixture.h"
#include "tests/support/help_recorder.h"
#include "tests/support/scoped_env.h"
#include "tests/support/temp_dir.h"

namespace {

using testsupport::ScopedEnv;

// A help file whose guide is help/index.html; the help it opens is recorded.
struct StandInHelp : testsupport::HelpRecorder {
    StandInHelp() {
        std::filesystem::create_directories(dir.path() / "help");
        testsupport::writeFileBytes(dir.file("help/index.html"), "<h2 id=\"901\">Getting Started</h2>\n");
        host::App::setHelpFile(dir.file("tolvera.hlp"));
    }
    ~StandInHelp() { host::App::setHelpFile(""); }
};

class HelpTest : public ::testing::Test, protected StandInHelp {};

TEST_F(HelpTest, OpensTheGuideBesideTheHelpFileAtTheTopic) {
    ScopedEnv path("PATH", (dir.file("bin") + ":/usr/bin:/bin").c_str());
    ScopedEnv display("DISPLAY", ":42");
    ScopedEnv record("HELP_RECORD", dir.file("record").c_str());
    host::showHelp(901);
    EXPECT_EQ(recorded(), "file://" + dir.file("help/index.html") + "#901");
}

TEST_F(HelpTest, TheInstalledGuideOfTheHelpFilesNameComesBeforeTheHelpFolder) {
    testsupport::writeFileBytes(dir.file("tolvera.html"), "<h2 id=\"901\">Getting Started</h2>\n");
    EXPECT_EQ(host::helpGuidePath(dir.file("tolvera.hlp")), dir.file("tolvera.html"));
    // Only the file name's extension goes: a dot in a folder name stays.
    std::filesystem::create_directories(dir.path() / "v1.2");
    testsupport::writeFileBytes(dir.file("v1.2/tolvera.html"), "guide");
    EXPECT_EQ(host::helpGuidePath(dir.file("v1.2/tolvera")), dir.file("v1.2/tolvera.html"));
    EXPECT_EQ(host::helpGuidePath(dir.file("v1.2/tolvera.hlp")), dir.file("v1.2/tolvera.html"));
}

TEST_F(HelpTest, AnHtmlHelpFileIsTheGuideAndTheSourceGuideIsTheLastResort) {
    EXPECT_EQ(host::helpGuidePath(dir.file("help/index.html")), dir.file("help/index.html"));
    testsupport::TempDir empty;
    std::string fallback = host::helpGuidePath(empty.file("tolvera.hlp"));
    ASSERT_FALSE(fallback.empty());
    EXPECT_TRUE(fallback.ends_with("docs/help/index.html")) << fallback;
    // The guide of the source tree has the topics the contact book opens.
    std::string guide = testsupport::readFileBytes(fallback);
    for (const char* topic : {"901", "900", "902", "903", "905", "500", "906", "907", "908", "909"})
        EXPECT_NE(guide.find(std::string("id=\"") + topic + "\""), std::string::npos) << topic;
}

// Programs show the error where they have room for one line, a status label of a form: each
// text says what is missing and fits two inches of the forms' default font.
TEST_F(HelpTest, WithoutADesktopOrXdgOpenTheErrorSaysSoInOneShortLine) {
    HDC dc = CreateCompatibleDC(HDC());
    HFONT font = CreateFont(-11, 0, 0, 0, FW_BOLD, 0, 0, 0, 0, 0, 0, 0, 0, "MS Sans Serif"); // 8 points
    HFONT old = SelectObject(dc, font);
    auto expectError = [&](int number, const char* says) {
        try {
            host::showHelp(901);
            ADD_FAILURE() << "no error";
        } catch (const host::HostError& e) {
            EXPECT_EQ(e.number, number);
            EXPECT_NE(e.text.find(says), std::string::npos) << e.text;
            EXPECT_LE(int(LOWORD(GetTextExtent(dc, e.text.c_str(), int(e.text.size())))), 2 * 96) << e.text;
        }
    };
    {
        ScopedEnv path("PATH", (dir.file("bin") + ":/usr/bin:/bin").c_str());
        ScopedEnv display("DISPLAY", nullptr);
        ScopedEnv wayland("WAYLAND_DISPLAY", nullptr);
        expectError(5, "desktop");
    }
    {
        testsupport::TempDir nothing;
        ScopedEnv path("PATH", nothing.path().c_str());
        ScopedEnv display("DISPLAY", ":42");
        expectError(53, "xdg-open (xdg-utils)");
    }
    host::App::setHelpFile(dir.file("elsewhere/tolvera.hlp"));
    std::filesystem::remove_all(dir.path() / "help");
    if (host::helpGuidePath(dir.file("elsewhere/tolvera.hlp")).empty()) expectError(53, "not found");
    host::App::setHelpFile("");
    expectError(5, "No help file");
    EXPECT_FALSE(std::filesystem::exists(dir.file("record")));
    SelectObject(dc, old);
    DeleteObject(font);
    DeleteDC(dc);
}

const char* const kHelpForm = R"(
Begin Form HelpForm
   Caption       = "Help keys"
   HelpContextID = 77
   Begin TextBox Field
      HelpContextID = 12
   End
   Begin TextBox Other
      Top = 600
   End
   Begin Frame Box
      Top           = 1200
      Height        = 1500
      HelpContextID = 30
      Begin TextBox Inner
         Top = 300
      End
   End
   Begin Menu mnuTools
      Caption       = "&Tools"
      HelpContextID = 40
      Begin Menu mnuLabel
         Caption       = "&Label Design..."
         HelpContextID = 908
      End
      Begin Menu mnuPlain
         Caption = "&Plain"
      End
   End
End
)";

class HelpKeyTest : public FormsTest, protected StandInHelp {};

// F1 opens the topic of the focused control, else of the control that holds it, else of the form;
// on a highlighted menu entry the entry's, else its menu's; the menu closes and nothing is chosen.
TEST_F(HelpKeyTest, F1OpensTheTopicOfTheFocusedControlOrMenuEntry) {
    host::Form& f = define(kHelpForm);
    int chosen = 0;
    f.on("mnuLabel", "Click", [&](host::EventArgs&) { ++chosen; });
    f.on("mnuPlain", "Click", [&](host::EventArgs&) { ++chosen; });
    f.show();
    const struct {
        const char* control;
        const char* topic;
    } controls[] = {{"Field", "12"}, {"Other", "77"}, {"Inner", "30"}};
    for (const auto& c : controls) {
        host::setFocusTo(f.control(c.control));
        testdisplay::pressKey(VK_F1);
        EXPECT_EQ(recordedTopic(), c.topic) << c.control;
    }

    testdisplay::pressKey('T', testdisplay::Alt); // the Tools menu opens on its first entry
    testdisplay::pressKey(VK_F1);
    EXPECT_EQ(recordedTopic(), "908");
    testdisplay::pressKey('T', testdisplay::Alt);
    testdisplay::pressKey(VK_DOWN);
    testdisplay::pressKey(VK_F1);
    EXPECT_EQ(recordedTopic(), "40");
    testdisplay::pressKey('P'); // the menu is closed: the letter goes to the text box
    EXPECT_EQ(chosen, 0);

    host::setProperty(f.control("mnuTools"), "HelpContextID", std::int32_t(0));
    host::setProperty(f.control("Inner"), "HelpContextID", std::int32_t(5));
    EXPECT_EQ(number(f.control("Inner"), "HelpContextID"), 5);
    testdisplay::pressKey('T', testdisplay::Alt);
    testdisplay::pressKey(VK_DOWN);
    testdisplay::pressKey(VK_F1);
    EXPECT_EQ(recordedTopic(), "77");
    testdisplay::pressKey(VK_F1);
    EXPECT_EQ(recordedTopic(), "5");
}

// Without a help file F1 is a key like any other: the control's KeyDown has it.
TEST_F(HelpKeyTest, WithoutAHelpFileF1IsAnOrdinaryKey) {
    host::App::setHelpFile("");
    host::Form& f = define(kHelpForm);
    int keyCode = 0;
    f.on("Field", "KeyDown", [&](host::EventArgs& e) { keyCode = e.integer(0); });
    f.show();
    host::setFocusTo(f.control("Field"));
    testdisplay::pressKey(VK_F1);
    EXPECT_EQ(keyCode, VK_F1);
}

} // namespace
