/*
 * Checks the functions that read strings packed in one buffer, where a NUL closes each string and
 * an empty string after the first ends the list. A table of lists runs through one test that
 * compares length, count and four lookups. A last test walks a list by passing each found pointer
 * back in as a list of its own.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "rededu/rededu.h"

namespace {

struct ListCase {
    const char* name;
    // A std::string keeps the NULs inside the list, so its size tells extract where the buffer
    // ends.
    std::string list; // the bytes of the list, closing NUL included
    SHORT length;
    SHORT count;
    // DT_ExtractStr for num -1, 0, 1, 2; "<null>" for the null pointer.
    const char* extracted[4];
};

// Test listings name a case by its name, not by its bytes.
void PrintTo(const ListCase& c, std::ostream* out) { *out << c.name; }

std::string extract(const std::string& list, SHORT num) {
    LPSTR found = DT_ExtractStr(list.data(), num);
    if (!found) return "<null>";
    // The result must point into the list itself, not to a copy, since the walk test goes on from
    // it.
    EXPECT_GE(found, list.data());
    EXPECT_LT(found, list.data() + list.size());
    return found;
}

class DelimitedTest : public ::testing::TestWithParam<ListCase> {};

TEST_P(DelimitedTest, MeasuresCountsAndExtracts) {
    const ListCase& c = GetParam();
    EXPECT_EQ(DT_Strlen(c.list.data()), c.length);
    EXPECT_EQ(DT_StrCount(c.list.data()), c.count);
    const SHORT nums[4] = {-1, 0, 1, 2};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(extract(c.list, nums[i]), c.extracted[i]) << "num " << nums[i];
}

using namespace std::string_literals;

INSTANTIATE_TEST_SUITE_P(
    Lists, DelimitedTest,
    ::testing::Values(ListCase{"TwoStrings", "ab\0cd\0\0"s, 7, 2, {"ab", "ab", "cd", "<null>"}},
                      ListCase{"OneEmptyString", "\0\0"s, 2, 1, {"", "", "<null>", "<null>"}},
                      ListCase{"EmptyFirstString", "\0x\0\0"s, 4, 2, {"", "", "x", "<null>"}},
                      // An empty string after the first ends the list.
                      ListCase{"EndsAtTheFirstEmptyString", "a\0\0b\0\0"s, 3, 1, {"a", "a", "<null>", "<null>"}},
                      ListCase{"RedGreen", "Red\0Green\0\0"s, 11, 2, {"Red", "Red", "Green", "<null>"}},
                      ListCase{"ThreeStrings", "x\0y\0z\0\0"s, 7, 3, {"x", "x", "y", "z"}}),
    [](const ::testing::TestParamInfo<ListCase>& info) { return std::string(info.param.name); });

TEST(DelimitedWalk, StepsFromStringToStringUntilNull) {
    const std::string list = "one\0two\0three\0\0"s;
    std::string seen;
    // Each found string is the head of the remaining list, so num 1 means the next one. After
    // "three" just the closing NUL is left, which gives null and ends the loop.
    for (LPSTR p = DT_ExtractStr(list.data(), 0); p; p = DT_ExtractStr(p, 1)) seen += std::string(p) + "|";
    EXPECT_EQ(seen, "one|two|three|");
}

} // namespace
