/*
 * Notes the directory before each test and goes back to it afterwards if the test ended elsewhere.
 */
#include "tests/support/working_directory.h"

#include <unistd.h>

#include <cstdio>
#include <system_error>

namespace testsupport {

void WorkingDirectoryKeeper::OnTestStart(const ::testing::TestInfo&) {
    std::error_code error;
    m_start = std::filesystem::current_path(error);
}

void WorkingDirectoryKeeper::OnTestEnd(const ::testing::TestInfo& test) {
    if (m_start.empty()) return;
    std::error_code error;
    const std::filesystem::path now = std::filesystem::current_path(error);
    // If the current directory has been removed, current_path sets the error, and the way back is
    // taken then too.
    if (!error && now == m_start) return;
    if (::chdir(m_start.c_str()) != 0)
        std::fprintf(stderr, "%s.%s left the working directory and %s cannot be entered again\n",
                     test.test_suite_name(), test.name(), m_start.c_str());
}

} // namespace testsupport
