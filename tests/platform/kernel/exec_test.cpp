#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <thread>

#include "platform/module.h"
#include "tests/support/temp_dir.h"

using testsupport::readFileBytes;
using testsupport::TempDir;
using testsupport::writeFileBytes;

namespace {

// A script that writes its arguments, one per line, into the file named by its first argument.
void writeEchoScript(const std::string& path) {
    writeFileBytes(path, "#!/bin/sh\nout=\"$1\"; shift\nfor a in \"$@\"; do echo \"$a\" >> \"$out\"; done\n");
    ::chmod(path.c_str(), 0755);
}

bool processGone(pid_t pid) {
    // Reaped children have no /proc entry left; a zombie still has one.
    for (int i = 0; i < 500; ++i) {
        if (!std::filesystem::exists("/proc/" + std::to_string(pid))) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

TEST(CommandLine, SplitsAtBlanksWithQuotesGrouping) {
    using Words = std::vector<std::string>;
    struct Case {
        const char* line;
        Words words;
    } cases[] = {
        {"ZYRSETUP.EXE A:\\", {"ZYRSETUP.EXE", "A:\\"}},
        {"  prog   one\ttwo  ", {"prog", "one", "two"}},
        {"\"/opt/my apps/prog\" \"a b\" c", {"/opt/my apps/prog", "a b", "c"}},
        {"prog \"\" x", {"prog", "", "x"}},
        {"prog pre\"mid dle\"post", {"prog", "premid dlepost"}},
        {"", {}},
    };
    for (const Case& c : cases) EXPECT_EQ(platform::splitCommandLine(c.line), c.words) << c.line;
}

TEST(WinExec, ClassicFailureNumbers) {
    TempDir dir;
    std::string data = dir.file("notes.txt");
    writeFileBytes(data, "not a program");
    ::chmod(data.c_str(), 0644);
    EXPECT_EQ(WinExec(dir.file("missing.exe").c_str(), 5), 2u);
    EXPECT_EQ(WinExec(dir.file("nodir/prog.exe").c_str(), 5), 3u);
    EXPECT_EQ(WinExec(data.c_str(), 5), 11u);
    EXPECT_EQ(WinExec(dir.path().string().c_str(), 5), 11u) << "a directory";
    EXPECT_EQ(WinExec("", 5), 2u);
    EXPECT_EQ(WinExec("no-such-program-anywhere-xyz", 5), 2u);
}

TEST(WinExec, StartsWithoutAShellAndReapsTheChild) {
    TempDir dir;
    std::string script = dir.file("Echo Args.sh");
    writeEchoScript(script);
    std::string out = dir.file("out.txt");
    // The name is matched without regard to case; the arguments are passed as they are, with no
    // shell to expand `$HOME` or to run what follows ";".
    std::string line = "\"" + dir.file("ECHO ARGS.SH") + "\" " + out + " \"two words\" $HOME ;touch " + dir.file("x");
    UINT result = WinExec(line.c_str(), 5);
    ASSERT_GE(result, 32u);
    pid_t pid = pid_t(result - 32);
    EXPECT_TRUE(processGone(pid)) << "the ended child is reaped, not left a zombie";
    EXPECT_EQ(readFileBytes(out), "two words\n$HOME\n;touch\n" + dir.file("x") + "\n");
    EXPECT_FALSE(std::filesystem::exists(dir.file("x")));
}

TEST(SpawnProcess, WaitGivesTheExitCode) {
    pid_t pid = platform::spawnProcess({"sh", "-c", "exit 7"});
    ASSERT_GT(pid, 0);
    EXPECT_EQ(platform::waitProcess(pid), 7);
    EXPECT_EQ(platform::spawnProcess({"/no/such/program"}), -1);
    EXPECT_EQ(platform::spawnProcess({}), -1);
}

} // namespace
