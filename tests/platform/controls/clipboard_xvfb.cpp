// The clipboard against the desktop's clipboard, under Xvfb: cliptool (our program) puts CF_TEXT
// with a code page 1252 character and CR LF there and xclip reads UTF-8 with LF; then xclip owns
// UTF-8 text with LF and cliptool reads it back as code page 1252 with CR LF.
//
// Without Xvfb or xclip the test is skipped with the reason, except in CI (CI=true), where the
// tools are part of the build's dependencies and their absence is a failure. Every process started
// here is bounded in time and killed at the end, whatever happened. X11 hands the text over only
// while its owner runs, so the owner of each direction is kept alive until the other side has read.
#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "tests/support/child_process.h"
#include "tests/support/temp_dir.h"
#include "tests/support/x_server.h"

namespace {

using testsupport::findProgram;
using testsupport::inCi;
using testsupport::readUntil;
using Child = testsupport::ChildProcess;

std::string hex(const std::string& bytes) {
    static const char digits[] = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : bytes) {
        out.push_back(digits[c >> 4]);
        out.push_back(digits[c & 15]);
    }
    return out;
}

class ClipboardXvfb : public ::testing::Test {
protected:
    void SetUp() override {
        const std::string reason =
            testsupport::missingPrograms({"Xvfb", "xclip"}, "the desktop clipboard test");
        if (!reason.empty()) {
            if (inCi()) FAIL() << reason;
            GTEST_SKIP() << reason;
        }
        m_xclip = findProgram("xclip");
        ASSERT_TRUE(m_server.start("640x480x24")) << "Xvfb did not start";
    }

    std::string m_xclip;
    testsupport::XServer m_server;
};

// "Café", CR LF, "Zoë ½" in code page 1252, and the same text as the desktop holds it.
const std::string kAnsiText = "Caf\xE9\r\nZo\xEB \xBD";
const std::string kDesktopText = "Caf\xC3\xA9\nZo\xC3\xAB \xC2\xBD";

TEST_F(ClipboardXvfb, OurTextReachesTheDesktopAsUtf8WithLf) {
    int fds[2];
    ASSERT_EQ(pipe2(fds, O_CLOEXEC), 0);
    Child owner;
    ASSERT_TRUE(owner.start({TOLVERA_CLIPTOOL, "--set", hex(kAnsiText), "--stay", "30"}, fds[1]));
    close(fds[1]);
    const std::string said = readUntil(fds[0], "ready", std::chrono::seconds(15));
    close(fds[0]);
    ASSERT_NE(said.find("ready"), std::string::npos) << "cliptool did not set the clipboard: " << said;

    int status = 0;
    const std::string read =
        testsupport::runProgram({m_xclip, "-o", "-selection", "clipboard"}, std::chrono::seconds(10), status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(hex(read), hex(kDesktopText));
}

TEST_F(ClipboardXvfb, DesktopTextArrivesAsCodePage1252WithCrLf) {
    testsupport::TempDir dir;
    const std::string file = dir.file("desktop.txt");
    std::ofstream(file, std::ios::binary) << kDesktopText;
    // -quiet keeps xclip in the foreground as the owner, serving requests until it is stopped.
    Child owner;
    ASSERT_TRUE(owner.start({m_xclip, "-quiet", "-selection", "clipboard", "-i", file}));

    int status = 0;
    const std::string read =
        testsupport::runProgram({TOLVERA_CLIPTOOL, "--get", "--wait", "15"}, std::chrono::seconds(20), status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(read, hex(kAnsiText) + "\n");
}

} // namespace
