// A benchmark's goals: a missed one is said and makes the program's exit status non-zero,
// whichever side of the goal is the good one; figures without a goal never fail.
#include <gtest/gtest.h>

#include <string>

#include "bench/support/compare.h"

TEST(BenchReport, AMissedGoalIsSaidAndFailsTheProgram) {
    testing::internal::CaptureStdout();
    bench::Report met("met");
    EXPECT_TRUE(met.figure("extra memory", 0.4, "MB", 10));
    EXPECT_TRUE(met.figureAtLeast("glyphs", 2.0, "M/s", 1));
    met.figure("only shown", 99, "KB");
    EXPECT_EQ(met.finish(), 0);

    bench::Report missed("missed");
    EXPECT_FALSE(missed.figure("extra memory", 106, "MB", 10));
    EXPECT_FALSE(missed.figureAtLeast("glyphs", 0.5, "M/s", 1));
    EXPECT_NE(missed.finish(), 0);
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("extra memory: 0.40 MB, goal <= 10.00 MB: met"), std::string::npos) << out;
    EXPECT_NE(out.find("extra memory: 106.00 MB, goal <= 10.00 MB: MISSED"), std::string::npos) << out;
    EXPECT_NE(out.find("glyphs: 0.50 M/s, goal >= 1.00 M/s: MISSED"), std::string::npos) << out;
    EXPECT_NE(out.find("missed: 0 of 2 goals met"), std::string::npos) << out;
}

TEST(BenchReport, TheMedianOfAnEvenCountIsBetweenTheMiddleTwo) {
    EXPECT_DOUBLE_EQ(bench::median({3, 1, 2}), 2);
    EXPECT_DOUBLE_EQ(bench::median({4, 1, 3, 2}), 2.5);
}
