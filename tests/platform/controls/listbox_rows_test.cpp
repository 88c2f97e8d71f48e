// The list box's row store: inserts and removals anywhere, in every order, keep the rows in the
// same order as a plain array would, across the splits and removals of its blocks.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "platform/user/controls/listbox_model.h"
#include "platform/user/controls/listbox_rows.h"

using user::controls::ListBoxItem;
using user::controls::ListBoxRows;

TEST(ListBoxRows, FollowsAPlainArrayThroughInsertsAndRemovals) {
    std::vector<ListBoxItem> items(6000);
    ListBoxRows rows;
    std::vector<ListBoxItem*> expected;
    std::mt19937 random(5);
    auto check = [&] {
        ASSERT_EQ(rows.size(), int(expected.size()));
        for (int i = 0; i < rows.size(); ++i) ASSERT_EQ(rows[i], expected[std::size_t(i)]) << i; // in order
        for (int k = 0; k < 50 && rows.size(); ++k) { // and at random
            int i = int(random() % unsigned(rows.size()));
            ASSERT_EQ(rows[i], expected[std::size_t(i)]) << i;
        }
    };
    // Appends, inserts at the front and anywhere, then removals from anywhere until one is left.
    std::size_t next = 0;
    for (int i = 0; i < 2000; ++i) {
        rows.insert(rows.size(), &items[next]);
        expected.push_back(&items[next++]);
    }
    check();
    for (int i = 0; i < 2000; ++i) {
        int at = i % 3 == 0 ? 0 : int(random() % unsigned(rows.size() + 1));
        rows.insert(at, &items[next]);
        expected.insert(expected.begin() + at, &items[next++]);
    }
    check();
    while (rows.size() > 1) {
        int at = int(random() % unsigned(rows.size()));
        ASSERT_EQ(rows.erase(at), expected[std::size_t(at)]);
        expected.erase(expected.begin() + at);
        if (rows.size() % 500 == 0) check();
    }
    check();
    rows.insert(0, &items[next]);
    expected.insert(expected.begin(), &items[next]);
    check();
    int released = 0;
    rows.clear([&](ListBoxItem*) { ++released; });
    EXPECT_EQ(released, 2);
    EXPECT_EQ(rows.size(), 0);
}
