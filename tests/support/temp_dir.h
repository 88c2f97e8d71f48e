// A fresh directory for one test, removed with everything in it when the test ends.
#pragma once

#include <filesystem>
#include <string>

namespace testsupport {

class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& path() const { return m_path; }
    std::string file(const std::string& name) const { return (m_path / name).string(); }

private:
    std::filesystem::path m_path;
};

// Reads or writes a whole file as bytes.
std::string readFileBytes(const std::string& path);
void writeFileBytes(const std::string& path, const std::string& bytes);

// The folder of third-party sample files beside the project, or "" when it is not there.
std::string realDataDir();

} // namespace testsupport

namespace testsupport {

// Where a test writes the screenshot `name` (a PNG of a window or dialog): the source tree's
// docs/ folder when TOLVERA_UPDATE_DOCS is set (to refresh the pictures the README shows, then
// look at them before committing), otherwise the test's working directory, so that a test run
// never changes the source tree.
std::string screenshotPath(const std::string& name);

} // namespace testsupport
