/*
 * Builds a throwaway directory of links to the built programs and points the environment at it, so
 * programs started afterwards inherit those settings. The helpers find a running contact book
 * through the desktop window's "TolveraWorking" property, close it by a posted message and poll
 * until the property reads zero.
 */
#include "tests/loader/program_home.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <thread>

#include "platform/profile.h"
#include "platform/user.h"

namespace loadertest {

namespace {
constexpr const char* kFiles[] = {"tolvera.exe", "TLV20.EXE",  "VBRUN300.DLL", "BEVKIT.DLL", "REDEDU.DLL",
                                  "ZIZED.VBX",   "_THREE.VBX", "_CMDIALO.VBX", "__MSCOM.VBX"};
}

ProgramHome::ProgramHome() {
    // A link is made even if its target was never built; that shows only when the program is
    // opened.
    for (const char* name : kFiles)
        std::filesystem::create_symlink(std::string(TOLVERA_BIN_DIR) + "/" + name, file(name));
    std::filesystem::create_directory(file("desktop"));
    setenv("TOLVERA_HOME", m_dir.path().c_str(), 1);
    setenv("TOLVERA_WINDIR", m_dir.path().c_str(), 1);
    setenv("TOLVERA_DESKTOP_DIR", file("desktop/registry").c_str(), 1);
    WritePrivateProfileString("Tolvera", "Name", "Ann Lee", file("WIN.INI").c_str());
    WritePrivateProfileString("Tolvera", "Company", "Lee & Partners", file("WIN.INI").c_str());
}

ProgramHome::~ProgramHome() {
    // The book must go before the variables are unset and before m_dir, destroyed after this body,
    // goes too. The wait is bounded, and its result is ignored.
    if (runningContactBook()) {
        closeContactBook();
        waitForNoContactBook(std::chrono::seconds(10));
    }
    unsetenv("TOLVERA_HOME");
    unsetenv("TOLVERA_WINDIR");
    unsetenv("TOLVERA_DESKTOP_DIR");
}

void ProgramHome::replaceContactBook(const std::string& script) {
    // The link goes first, as writing through it would overwrite the build's own program.
    std::filesystem::remove(file("TLV20.EXE"));
    testsupport::writeFileBytes(file("TLV20.EXE"), "#!/bin/sh\n" + script + "\n");
    ::chmod(file("TLV20.EXE").c_str(), 0755);
}

std::string ProgramHome::writeDatabase(const std::string& name,
                                       const std::vector<tlv::ContactRecord>& records) const {
    std::string bytes;
    // Records lie back to back with no header, so an empty list gives an empty file.
    for (const tlv::ContactRecord& r : records) {
        tlv::DatabaseRecord packed = tlv::packRecord(r);
        bytes.append(packed.begin(), packed.end());
    }
    testsupport::writeFileBytes(file(name), bytes);
    return file(name);
}

tlv::ContactRecord person(const std::string& first, const std::string& last) {
    tlv::ContactRecord r;
    r.FirstName = first;
    r.LastName = last;
    r.Category = 1;
    r.Version = "2.1";
    r.Mark = " ";
    return r;
}

unsigned runningContactBook() {
    return GetProp(GetDesktopWindow(), "TolveraWorking").value();
}

bool waitForNoContactBook(std::chrono::milliseconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    // The property is read before the clock, so even a zero limit gets one look.
    while (runningContactBook()) {
        if (std::chrono::steady_clock::now() >= deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return true;
}

void closeContactBook() {
    if (unsigned window = runningContactBook()) PostMessage(HWND(WORD(window)), WM_CLOSE, 0, 0);
}

} // namespace loadertest
