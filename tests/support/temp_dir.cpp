/*
 * Gives a test its own directory, moves whole files in and out as bytes, and finds the paths of
 * sample data and screenshots.
 */
#include "tests/support/temp_dir.h"

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <stdexcept>
#include <unistd.h>

namespace testsupport {

TempDir::TempDir() {
    // mkdtemp writes the real name over the six X's, so the pattern must be a writable string and
    // is the path afterwards.
    std::string pattern = (std::filesystem::temp_directory_path() / "tolvera-test-XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    m_path = pattern;
}

TempDir::~TempDir() {
    // With an error_code a failed removal does not throw out of the destructor.
    std::error_code ignored;
    std::filesystem::remove_all(m_path, ignored);
}

std::string readFileBytes(const std::string& path) {
    // A file that cannot be opened gives an empty string.
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void writeFileBytes(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), std::streamsize(bytes.size()));
}

std::string realDataDir() {
    for (const char* candidate : {TOLVERA_SOURCE_DIR "/../shared/realdata", "../shared/realdata"}) {
        if (std::filesystem::is_directory(candidate)) return std::filesystem::canonical(candidate).string();
    }
    return "";
}

} // namespace testsupport

namespace testsupport {

std::string screenshotPath(const std::string& name) {
    if (std::getenv("TOLVERA_UPDATE_DOCS")) return std::string(TOLVERA_SOURCE_DIR) + "/docs/" + name;
    return (std::filesystem::current_path() / name).string();
}

} // namespace testsupport
