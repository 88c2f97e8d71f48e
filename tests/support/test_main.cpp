#include <gtest/gtest.h>

#include "tests/support/working_directory.h"

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(new testsupport::WorkingDirectoryKeeper);
    return RUN_ALL_TESTS();
}
