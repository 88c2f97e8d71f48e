/*
 * Checks how a category mask, in which bit k - 1 stands for category k, is turned into a view name
 * and into dialog rows, and how the selected rows become a mask again. The masks 511 and -1 both
 * stand for all nine categories. The last test uses the mask as a filter when marked records are
 * given a new category.
 */
#include <gtest/gtest.h>

#include "app/core/categories.h"
#include "platform/clock.h"

namespace {

tlv::CategoryNames names() {
    tlv::CategoryNames n;
    n[0] = "Friends";
    n[1] = "Work";
    n[2] = "Family";
    return n;
}

TEST(Categories, ViewNames) {
    // A single bit gives that category's own name, even an empty one as for 256, while several
    // bits give their numbers: 21 is 1 + 4 + 16, so "1,3,5".
    struct Case {
        int mask;
        const char* name;
    } cases[] = {{511, "All"}, {-1, "All"}, {2, "Work"}, {1, "Friends"}, {5, "1,3"},
                 {21, "1,3,5"}, {6, "2,3"}, {256, ""}, {3, "1,2"}};
    for (const auto& c : cases)
        EXPECT_EQ(tlv::viewName(c.mask, names()).value_or("?"), c.name) << c.mask;
    platform::resetBeepCount();
    EXPECT_EQ(tlv::viewName(0, names()), std::nullopt);
    EXPECT_EQ(platform::beepCount(), 1u);
    EXPECT_EQ(tlv::normaliseView(-1), 511);
}

TEST(Categories, DefinedCountAndDialogEntries) {
    tlv::CategoryNames n;
    EXPECT_EQ(tlv::definedCategoryCount(n), 0);
    EXPECT_TRUE(tlv::categoryDialogEntries(511, n).empty());
    n[0] = "One";
    n[2] = "Three";
    // The count is the place of the last name, not the number of names: "Three" is third, so the
    // unnamed second category counts too.
    EXPECT_EQ(tlv::definedCategoryCount(n), 3);
    auto entries = tlv::categoryDialogEntries(4, n);
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[1].caption, "Category 2");
    EXPECT_FALSE(entries[0].selected);
    EXPECT_TRUE(entries[2].selected);
    for (const auto& e : tlv::categoryDialogEntries(-1, n))
        EXPECT_TRUE(e.selected);
}

TEST(Categories, DialogResult) {
    tlv::CategoryNames n = names();
    auto entries = tlv::categoryDialogEntries(0, n);
    EXPECT_EQ(tlv::categoryDialogResult(7, {}), 7); // cancelled
    EXPECT_EQ(tlv::categoryDialogResult(7, entries), 0); // nothing selected
    entries[0].selected = entries[2].selected = true;
    // Rows 0 and 2 are selected: 1 + 4 = 5.
    EXPECT_EQ(tlv::categoryDialogResult(7, entries), 5);
}

TEST(Categories, MarkedChange) {
    tlv::Database db;
    db.records.resize(3);
    db.records[0].Mark = "1";
    db.records[0].Category = 1;
    db.records[1].Mark = "1";
    db.records[1].Category = 2;
    db.records[2].Category = 1;
    db.workingView = 1;
    tlv::changeMarkedCategory(db, 4);
    EXPECT_EQ(db.records[0].Category, 4);
    EXPECT_EQ(db.records[1].Category, 2); // outside the view
    EXPECT_EQ(db.records[2].Category, 1); // not marked
    EXPECT_TRUE(db.DirtyFlag);
}

} // namespace
