/*
 * Loads real libraries built beside the test program and follows them from load to exit routine,
 * then checks the load errors, the program's own module entry and the Windows directories. Modules
 * are counted by use: the first load runs the entry, further loads only raise the count, and the
 * last free runs the exit routine. The module table and the environment belong to the whole
 * process, so a test frees what it loads and unsets the variables it sets.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "platform/module.h"
#include "tests/support/temp_dir.h"

namespace {

using EntriesFn = int (*)();
using InstanceFn = WORD (*)();
using WatchFn = void (*)(int*);

// TESTLIB.DLL and TESTDEP.DLL are built beside the test program.
TEST(Modules, LoadLibraryStartsTheModuleAndFreeLibraryEndsIt) {
    HINSTANCE library = LoadLibrary("testlib.dll"); // the file is "TESTLIB.DLL"
    // Values below 32 are error codes rather than instances, so the result must be compared with
    // 32; a plain null check would miss a failure.
    ASSERT_GE(library.value(), 32) << "error " << library.value();
    // The casts must match the signatures the library really exports, since the compiler cannot
    // check them.
    auto entries = reinterpret_cast<EntriesFn>(GetProcAddress(library, "TESTLIB_ENTRIES"));
    auto instance = reinterpret_cast<InstanceFn>(GetProcAddress(library, "TESTLIB_INSTANCE"));
    auto watch = reinterpret_cast<WatchFn>(GetProcAddress(library, "TESTLIB_WATCHEXIT"));
    ASSERT_TRUE(entries && instance && watch);
    EXPECT_EQ(entries(), 1) << "its entry ran once, and found its dependency started";
    EXPECT_EQ(instance(), library.value()) << "with its own instance";
    EXPECT_EQ(GetProcAddress(library, "NO_SUCH_EXPORT"), nullptr);

    EXPECT_EQ(GetModuleHandle("TestLib.DLL"), library);
    EXPECT_EQ(GetModuleHandle("TESTLIB"), library);
    HMODULE dependency = GetModuleHandle("testdep.dll");
    ASSERT_TRUE(dependency) << "a library loaded as a dependency is a module too";
    EXPECT_NE(GetProcAddress(dependency, "TESTDEP_STARTED"), nullptr);

    char path[1024];
    int length = GetModuleFileName(library, path, sizeof path);
    EXPECT_EQ(std::string(path), std::string(platform::programDirectory()) + "/TESTLIB.DLL");
    EXPECT_EQ(length, int(std::string(path).size()));

    // Loading by full path must be recognised as the module already loaded by bare name, which
    // raises its usage to 2 instead of adding a second copy.
    HINSTANCE again = LoadLibrary((std::string(platform::programDirectory()) + "/TESTLIB.DLL").c_str());
    EXPECT_EQ(again, library);
    EXPECT_EQ(GetModuleUsage(library), 2);
    EXPECT_EQ(entries(), 1) << "a second load starts nothing";

    // The library keeps this address and counts its exit through it, so the variable has to
    // outlive the last free.
    int exits = 0;
    watch(&exits);
    FreeLibrary(library);
    EXPECT_EQ(exits, 0);
    EXPECT_EQ(GetModuleUsage(library), 1);
    FreeLibrary(library);
    EXPECT_EQ(exits, 1) << "the last free runs the exit routine";
    EXPECT_EQ(GetModuleUsage(library), 0);
    EXPECT_FALSE(GetModuleHandle("TESTLIB.DLL"));
    EXPECT_FALSE(GetModuleHandle("TESTDEP.DLL")) << "its dependency went with it";
}

TEST(Modules, LoadFailures) {
    testsupport::TempDir dir;
    testsupport::writeFileBytes(dir.file("BOGUS.DLL"), "not an ELF file");
    // The codes separate the causes: 2 for no such file, 3 for a missing directory, 11 for a file
    // that is no loadable module. Getting 11 for "bogus.dll" also shows that BOGUS.DLL was found
    // despite the case.
    EXPECT_EQ(LoadLibrary("NOSUCH.DLL").value(), 2);
    EXPECT_EQ(LoadLibrary(dir.file("none/X.DLL").c_str()).value(), 3);
    EXPECT_EQ(LoadLibrary(dir.file("bogus.dll").c_str()).value(), 11);

    setenv("TESTLIB_REFUSE", "1", 1);
    EXPECT_EQ(LoadLibrary("TESTLIB.DLL").value(), 20) << "its entry refused";
    // Cleared before the next load, which would otherwise be refused too.
    unsetenv("TESTLIB_REFUSE");
    EXPECT_FALSE(GetModuleHandle("TESTLIB.DLL"));
    HINSTANCE library = LoadLibrary("TESTLIB.DLL");
    EXPECT_GE(library.value(), 32) << "and it loads once the refusal is gone";
    FreeLibrary(library);
}

TEST(Modules, ShutdownRunsEachExitRoutineOnce) {
    HINSTANCE library = LoadLibrary("TESTLIB.DLL");
    ASSERT_GE(library.value(), 32);
    int exits = 0;
    reinterpret_cast<WatchFn>(GetProcAddress(library, "TESTLIB_WATCHEXIT"))(&exits);
    // Shutdown runs the exit routine while the library is still held, so the later FreeLibrary has
    // to remember that it has already run.
    platform::shutdownModules();
    EXPECT_EQ(exits, 1);
    FreeLibrary(library);
    EXPECT_EQ(exits, 1) << "not again when it is unloaded";
}

TEST(Modules, TheProgramIsAModule) {
    HINSTANCE program = platform::programInstance();
    ASSERT_GE(program.value(), 32);
    EXPECT_EQ(GetModuleHandle(nullptr), program);
    char path[1024];
    ASSERT_GT(GetModuleFileName(program, path, sizeof path), 0);
    EXPECT_EQ(std::string(path).substr(0, std::string(path).find_last_of('/')), platform::programDirectory());
    // A buffer of 4 takes three characters and the terminator, and the result counts the
    // characters only.
    EXPECT_EQ(GetModuleFileName(program, path, 4), 3);
    // The joined path has exactly one slash at the seam, whether the name starts with a separator
    // or the directory ends with one, and backslashes become slashes.
    EXPECT_EQ(platform::joinPath("/opt/win", "\\VBRUN300.DLL"), "/opt/win/VBRUN300.DLL");
    EXPECT_EQ(platform::joinPath("/opt/win/", "sub\\A.TXT"), "/opt/win/sub/A.TXT");
}

TEST(Directories, WindowsAndSystemDirectories) {
    testsupport::TempDir dir;
    std::string windir = (dir.path() / "win").string();
    setenv("TOLVERA_WINDIR", windir.c_str(), 1);
    char buffer[1024];
    EXPECT_EQ(GetWindowsDirectory(buffer, sizeof buffer), windir.size());
    EXPECT_EQ(std::string(buffer), windir);
    EXPECT_TRUE(std::filesystem::is_directory(windir)) << "made on first use";
    // The extra 7 is the length of "/system".
    EXPECT_EQ(GetSystemDirectory(buffer, sizeof buffer), windir.size() + 7);
    EXPECT_EQ(std::string(buffer), windir + "/system");
    // On success the result leaves out the terminator; when the buffer is too small it includes
    // it, so a result at or above the buffer size means failure.
    EXPECT_EQ(GetWindowsDirectory(buffer, 3), windir.size() + 1) << "too small: the size needed";
    // The variable is dropped so that the next call has to derive the directory from
    // XDG_CONFIG_HOME.
    unsetenv("TOLVERA_WINDIR");

    setenv("XDG_CONFIG_HOME", (dir.path() / "config").c_str(), 1);
    EXPECT_GT(GetWindowsDirectory(buffer, sizeof buffer), 0u);
    EXPECT_EQ(std::string(buffer), (dir.path() / "config/tolvera/windows").string());
    auto perms = std::filesystem::status(buffer).permissions();
    // Only the owner may read, write or enter the new directory (mode 0700).
    EXPECT_EQ(perms & std::filesystem::perms::all, std::filesystem::perms::owner_all);
    unsetenv("XDG_CONFIG_HOME");
}

} // namespace
