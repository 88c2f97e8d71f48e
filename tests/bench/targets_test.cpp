// A benchmark's targets: a missed one is said and makes the program's exit status 1, whichever
// side of the target is the good one; figures without a target never fail.
#include "bench/support/targets.h"

#include <gtest/gtest.h>

using benchsupport::Better;
using benchsupport::Targets;

TEST(BenchTargets, AMissedTargetIsSaidAndFailsTheProgram) {
    Targets targets;
    testing::internal::CaptureStdout();
    EXPECT_TRUE(targets.check("fill / memset", 1.5, Better::Lower, 2));
    EXPECT_TRUE(targets.check("glyphs", 2.0, Better::Higher, 1, " M glyphs/s"));
    targets.report("only shown", 99);
    EXPECT_EQ(targets.exitStatus(), 0);
    EXPECT_FALSE(targets.check("blit / memcpy", 2.5, Better::Lower, 2));
    EXPECT_FALSE(targets.check("glyphs", 0.5, Better::Higher, 1, " M glyphs/s"));
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(targets.missed(), 2);
    EXPECT_EQ(targets.exitStatus(), 1);
    EXPECT_NE(out.find("fill / memset: 1.50x (target <= 2.00x): met"), std::string::npos) << out;
    EXPECT_NE(out.find("blit / memcpy: 2.50x (target <= 2.00x): MISSED"), std::string::npos) << out;
    EXPECT_NE(out.find("glyphs: 0.50 M glyphs/s (target >= 1.00 M glyphs/s): MISSED"), std::string::npos)
        << out;
    EXPECT_NE(out.find("only shown: 99.00x (no target)"), std::string::npos) << out;
}
