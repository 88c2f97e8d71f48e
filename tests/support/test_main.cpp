#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "tests/support/working_directory.h"

namespace {

// Test programs run side by side (ctest -j, and each program once more whole and shuffled), and
// programs of ours meet through the desktop folder (window properties, messages, DDE) and the
// Windows directory (WIN.INI). Each test program gets both of its own, which the programs it
// starts inherit, unless the caller chose them.
class PrivateDesktop {
public:
    PrivateDesktop() {
        std::string pattern = (std::filesystem::temp_directory_path() / "tolvera-test-desktop-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) return;
        m_root = pattern;
        useIfUnset("TOLVERA_DESKTOP_DIR", "desktop");
        useIfUnset("TOLVERA_WINDIR", "windows");
    }
    ~PrivateDesktop() {
        std::error_code ignored;
        if (!m_root.empty()) std::filesystem::remove_all(m_root, ignored);
    }

private:
    void useIfUnset(const char* variable, const char* folder) {
        if (const char* value = std::getenv(variable); value && *value) return;
        std::filesystem::path path = m_root / folder;
        std::error_code error;
        std::filesystem::create_directory(path, error);
        std::filesystem::permissions(path, std::filesystem::perms::owner_all, error);
        if (!error) ::setenv(variable, path.c_str(), 1);
    }

    std::filesystem::path m_root;
};

} // namespace

int main(int argc, char** argv) {
    PrivateDesktop desktop;
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(new testsupport::WorkingDirectoryKeeper);
    return RUN_ALL_TESTS();
}
