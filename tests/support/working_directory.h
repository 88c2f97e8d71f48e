// Every test ends in the working directory it started in. A file dialog moves the process into
// the folder the user chose (unless told not to), and a test's chosen folder is usually a TempDir
// that is gone when the test ends: without this the next test of the same program would start
// in a removed folder, and pass or fail by the order the tests run in.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>

namespace testsupport {

class WorkingDirectoryKeeper : public ::testing::EmptyTestEventListener {
public:
    void OnTestStart(const ::testing::TestInfo&) override;
    // Runs after the test's fixture is gone, so its folders may be removed by now.
    void OnTestEnd(const ::testing::TestInfo&) override;

private:
    std::filesystem::path m_start;
};

} // namespace testsupport
