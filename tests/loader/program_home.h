// A program directory for one run of the real programs: the loader, the contact book and the
// modules linked in from the build, a WIN.INI of its own and a desktop registry of its own, so
// that the programs started from a test meet only each other.
#pragma once

#include <chrono>
#include <string>
#include <vector>

#include "app/core/record.h"
#include "tests/support/temp_dir.h"

namespace loadertest {

class ProgramHome {
public:
    ProgramHome();
    ~ProgramHome();
    std::string file(const std::string& name) const { return m_dir.file(name); }
    std::string loader() const { return file("tolvera.exe"); }
    // Puts a stand-in for the contact book (a shell script) in place of TLV20.EXE.
    void replaceContactBook(const std::string& script);
    std::string writeDatabase(const std::string& name, const std::vector<tlv::ContactRecord>& records) const;

private:
    testsupport::TempDir m_dir;
};

tlv::ContactRecord person(const std::string& first, const std::string& last);
// The window of the running contact book, 0 when none runs.
unsigned runningContactBook();
// Waits until no contact book runs; false when one still does after `limit`.
bool waitForNoContactBook(std::chrono::milliseconds limit);
// Asks the running contact book to close its main window, as its close box does.
void closeContactBook();

} // namespace loadertest
