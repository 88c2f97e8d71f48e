// The help call: the user guide opened at a topic through a stand-in xdg-open on the PATH that
// records its argument, and the errors without a desktop or without xdg-open.
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include <gtest/gtest.h>

#include "host/program.h"
#include "platform/gdi.h"
#include "tests/support/temp_dir.h"
#include "tests/support/scoped_env.h"

namespace {

using testsupport::ScopedEnv;

class HelpTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::filesystem::create_directories(dir.path() / "bin");
        std::filesystem::create_directories(dir.path() / "help");
        testsupport::writeFileBytes(dir.file("help/index.html"), "<h2 id=\"901\">Getting Started</h2>\n");
        testsupport::writeFileBytes(dir.file("bin/xdg-open"), "#!/bin/sh\nprintf '%s' \"$1\" > \"$HELP_RECORD.tmp\"\n"
                                                              "mv \"$HELP_RECORD.tmp\" \"$HELP_RECORD\"\n");
        ::chmod(dir.file("bin/xdg-open").c_str(), 0755);
        host::App::setHelpFile(dir.file("tolvera.hlp"));
    }
    void TearDown() override { host::App::setHelpFile(""); }
    // What the stand-in was given, waiting for it to run.
    std::string recorded() {
        std::string file = dir.file("record");
        for (int i = 0; i < 500 && !std::filesystem::exists(file); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        return std::filesystem::exists(file) ? testsupport::readFileBytes(file) : "(not run)";
    }
    testsupport::TempDir dir;
};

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

} // namespace
