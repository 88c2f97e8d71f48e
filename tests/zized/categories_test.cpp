// Category views over host arrays of EL records: counting, listing, insertion and sorting.
#include <dlfcn.h>

#include <optional>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "host/host.h"
#include "platform/module.h"
#include "platform/strings.h"
#include "zized/record_helpers.h"

namespace {

// Describes an EL to the host array: its byte size and the offsets of the 16 consecutive HLSTR
// slots that start at A. With i = 3 the offset is that of A[3], the slot the tests use as key.
host::ArrayLayout elLayout() {
    host::ArrayLayout layout{USHORT(sizeof(EL)), {}};
    for (int i = 0; i < 16; ++i)
        layout.stringOffsets.push_back(USHORT(offsetof(EL, A) + i * sizeof(HLSTR)));
    return layout;
}

// Serves both as the index into A when the fixture writes a key and as the field argument of the
// sort and insert calls, so both sides must count fields from 0.
constexpr SHORT kKeyField = 3;
// Negative, so it can't be mistaken for a record number or a stamp, which start at 1. A slot that
// still holds it after a call was not written.
constexpr SHORT kUntouched = -7;

// Records 1 to n (and an element 0 that must never be looked at) with a key in field A(3).
struct Records {
    // Three keys give subscripts 0 to 3, and no keys still give element 0. Empty categories put
    // all records in category 1; otherwise there must be at least as many categories as keys,
    // because they are indexed without a check.
    explicit Records(const std::vector<std::optional<std::string>>& keys, std::vector<WORD> categories = {})
        : array(elLayout(), {{0, SHORT(keys.size())}}) {
        // Element 0 matches any nonzero mask and its empty key would sort to the front, so a loop
        // that starts at 0 instead of 1 changes a count or a list.
        EL& zero = array.at<EL>(0);
        zero.Category = 0xFFFF;
        zero.IndexPos = kUntouched;
        host::setHlstr(zero.A[kKeyField], "");
        for (std::size_t i = 0; i < keys.size(); ++i) {
            EL& el = array.at<EL>(SHORT(i + 1));
            el.Category = categories.empty() ? WORD(1) : categories[i];
            el.IndexPos = kUntouched;
            // A nullopt key leaves the field as the new array holds it, which is a different case
            // from a key set to the empty string.
            if (keys[i]) host::setHlstr(el.A[kKeyField], *keys[i]);
        }
    }
    HAD handle() const { return array.handle(); }
    EL& operator[](int n) const { return array.at<EL>(SHORT(n)); }
    std::string key(int n) const { return host::hlstrText((*this)[n].A[kKeyField]); }
    host::HostArray array;
};

// A view list with subscripts 0 to size - 1, filled with a value no record has.
struct ViewList {
    // The upper bound is inclusive, hence size - 1: size 4 gives subscripts 0 to 3. The size must
    // be at least 1.
    explicit ViewList(int size) : array(host::ArrayLayout{sizeof(SHORT), {}}, {{0, SHORT(size - 1)}}) {
        for (int p = 0; p < size; ++p)
            array.at<SHORT>(SHORT(p)) = kUntouched;
    }
    HAD handle() const { return array.handle(); }
    std::vector<SHORT> entries(int count) const {
        std::vector<SHORT> out;
        for (int p = 0; p < count; ++p)
            out.push_back(array.at<SHORT>(SHORT(p)));
        return out;
    }
    // Writes from slot 0 and leaves the slots behind the given entries at kUntouched, so a later
    // insertion into them can be seen.
    void set(const std::vector<SHORT>& entries) {
        for (std::size_t p = 0; p < entries.size(); ++p)
            array.at<SHORT>(SHORT(p)) = entries[p];
    }
    host::HostArray array;
};

// Makes one single-character key per letter: "abc" gives records 1, 2 and 3 the keys a, b and c.
std::vector<std::optional<std::string>> letters(const std::string& keys) {
    std::vector<std::optional<std::string>> out;
    for (char c : keys)
        out.emplace_back(std::string(1, c));
    return out;
}

class CategoriesTest : public ::testing::Test {
protected:
    void SetUp() override { platform::programInstance(); }
};

using Entries = std::vector<SHORT>;

TEST_F(CategoriesTest, EmptyArraysAndMaskZeroSelectNothing) {
    // The array holds just element 0 with its category bits all set, so a count of 0 for mask -1
    // shows that it is skipped.
    Records none({});
    ViewList list(2);
    EXPECT_EQ(CountCategory(none.handle(), SHORT(-1)), 0);
    PlaceCategory(none.handle(), list.handle(), 0, SHORT(-1));
    EXPECT_EQ(list.entries(2), (Entries{kUntouched, kUntouched}));

    // Mask 0 shares no bit even with category 0xFFFF, so record 1 stays out as well.
    Records some(letters("abc"), {0xFFFF, 1, 0x100});
    EXPECT_EQ(CountCategory(some.handle(), 0), 0);
    PlaceCategory(some.handle(), list.handle(), 0, 0);
    EXPECT_EQ(list.entries(2), (Entries{kUntouched, kUntouched}));
}

TEST_F(CategoriesTest, AnySharedBitPutsARecordInTheViewInRecordOrder) {
    // Element 0 has every bit set and is never counted.
    Records records(letters("abcdef"), {0x0001, 0x0102, 0x0000, 0x0004, 0x8000, 0x01FF});
    // Mask 0x0005 takes record 1 (bit 0x0001), record 4 (bit 0x0004) and record 6 (0x01FF has
    // both), but not record 2, since 0x0102 & 0x0005 is 0. Mask 0x8000 is negative as a SHORT and
    // must still work as a plain bit. Mask -1 leaves out just record 3, whose category is 0.
    struct Case {
        SHORT mask;
        Entries expected;
    } cases[] = {
        {0x0001, {1, 6}},       {0x0002, {2, 6}}, {0x0100, {2, 6}}, {0x0005, {1, 4, 6}},
        {SHORT(0x8000), {5}},   {0x0008, {6}},    {0x0200, {}},     {SHORT(-1), {1, 2, 4, 5, 6}},
        {0x01FF, {1, 2, 4, 6}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mask);
        ViewList list(7);
        EXPECT_EQ(CountCategory(records.handle(), c.mask), SHORT(c.expected.size()));
        // The third argument is 99 here and 0 in the test above, yet the expected lists start at
        // slot 0 and do not depend on it.
        PlaceCategory(records.handle(), list.handle(), 99, c.mask);
        Entries placed = list.entries(7);
        Entries expected = c.expected;
        expected.resize(7, kUntouched);
        EXPECT_EQ(placed, expected);
    }
}

// The sort is not stable, and its order of equal keys is part of the contract: "aaaa" gives 1 4 3
// 2, so a stable sort, which gives 1 2 3 4, would fail here.
TEST_F(CategoriesTest, SortCategoryOrdersByKeyWithTheScansTieOrder) {
    struct Case {
        std::string keys;
        Entries expected;
    } cases[] = {
        {"aaaa", {1, 4, 3, 2}}, {"dbacbea", {3, 7, 2, 5, 4, 1, 6}}, {"a", {1}},
        {"ba", {2, 1}},         {"edcba", {5, 4, 3, 2, 1}},         {"abcde", {1, 2, 3, 4, 5}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        Records records(letters(c.keys));
        ViewList list(int(c.keys.size()));
        // The list goes in unfilled, so SortCategory has to place the view itself before ordering
        // it.
        SortCategory(records.handle(), list.handle(), SHORT(c.keys.size()), 1, kKeyField);
        EXPECT_EQ(list.entries(int(c.keys.size())), c.expected);
    }
}

TEST_F(CategoriesTest, KeysCompareInTheLanguageOrderAndANullKeySortsFirst) {
    // lstrcmp: lower case before upper case of the same letter, both before the next letter.
    Records records({std::string("b"), std::nullopt, std::string("B"), std::string("a"), std::string("")});
    ViewList list(5);
    SortCategory(records.handle(), list.handle(), 5, 1, kKeyField);
    Entries sorted = list.entries(5);
    // The null key of record 2 and the empty key of record 5 rank equal, so either may come first.
    EXPECT_TRUE(sorted[0] == 2 || sorted[0] == 5);
    EXPECT_TRUE(sorted[1] == 2 || sorted[1] == 5);
    EXPECT_EQ(Entries(sorted.begin() + 2, sorted.end()), (Entries{4, 1, 3}));
}

TEST_F(CategoriesTest, InsertCategoryAtBothEndsInTheMiddleAndIntoAnEmptyList) {
    Records records(letters("bdfaeg"));
    struct Case {
        SHORT rn;
        Entries expected;
    } cases[] = {
        {4, {4, 1, 2, 3}}, // "a" before everything
        {6, {1, 2, 3, 6}}, // "g" behind everything: position SVLL
        {5, {1, 2, 5, 3}}, // "e" between "d" and "f"
        {2, {1, 2, 2, 3}}, // equal to "d": directly behind it
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rn);
        ViewList list(4);
        list.set({1, 2, 3}); // b d f
        // The count 3 is the one before the insertion, so the list needs a fourth slot. For record
        // 5 (e), slots 0 and 1 keep b and d, e takes slot 2 and f moves to slot 3.
        InsertCategory(records.handle(), list.handle(), 3, kKeyField, c.rn);
        EXPECT_EQ(list.entries(4), c.expected);
    }
    ViewList empty(2);
    InsertCategory(records.handle(), empty.handle(), 0, kKeyField, 5);
    EXPECT_EQ(empty.entries(2), (Entries{5, kUntouched}));
}

TEST_F(CategoriesTest, ShortSortListsTheWholeViewButSortsAndStampsOnlyItsFirstEntries) {
    Records records(letters("ezdyc"), {1, 2, 1, 2, 1});
    ViewList list(6);
    // View of mask 1: records 1 (e), 3 (d), 5 (c); only the first two are sorted and stamped.
    SortCategory(records.handle(), list.handle(), 2, 1, kKeyField);
    // Record 5 has the lowest key, c, but stays third: a count smaller than the view orders just
    // that many entries in record order, here e and d.
    EXPECT_EQ(list.entries(6), (Entries{3, 1, 5, kUntouched, kUntouched, kUntouched}));
    // The stamp is the record's own number, not its place in the list: record 3 stands in slot 0
    // and gets 3.
    EXPECT_EQ(records[1].IndexPos, 1);
    EXPECT_EQ(records[3].IndexPos, 3);
    EXPECT_EQ(records[5].IndexPos, kUntouched); // listed but not sorted
    EXPECT_EQ(records[2].IndexPos, kUntouched); // outside the view
    EXPECT_EQ(records[4].IndexPos, kUntouched);
    EXPECT_EQ(records[0].IndexPos, kUntouched);
}

TEST_F(CategoriesTest, PlaceIndexPosStampsExactlyTheListedRecords) {
    Records records(letters("abcdef"));
    ViewList list(6);
    list.set({5, 2, 6, 1});
    // A count of 3 covers records 5, 2 and 6. Record 1 in slot 3 lies beyond it and keeps its old
    // value.
    PlaceIndexPos(records.handle(), list.handle(), 3);
    std::vector<SHORT> stamps;
    for (int n = 0; n <= 6; ++n)
        stamps.push_back(records[n].IndexPos);
    EXPECT_EQ(stamps, (Entries{kUntouched, kUntouched, 2, kUntouched, kUntouched, 5, 6}));
}

// Many keys with many ties: the result is a permutation of the view in non-descending key order.
TEST_F(CategoriesTest, SortsLargeViewsWithTiesIntoKeyOrder) {
    // The fixed seed repeats the same data on each run, so a failing round can be reproduced.
    std::mt19937 random(20240611);
    for (int round = 0; round < 20; ++round) {
        const int n = 1 + int(random() % 300);
        std::vector<std::optional<std::string>> keys;
        std::vector<WORD> categories;
        for (int i = 0; i < n; ++i) {
            std::string k;
            // Gives one to three letters out of a to d, which makes 4 + 16 + 64 = 84 possible
            // keys, so larger rounds are bound to have ties.
            for (int c = int(random() % 3); c >= 0; --c)
                k += char('a' + random() % 4);
            keys.emplace_back(random() % 17 == 0 ? std::optional<std::string>() : k);
            // Categories are 1, 2 or 4, and mask 0x0003 leaves out the records with 4.
            categories.push_back(WORD(1u << (random() % 3)));
        }
        Records records(keys, categories);
        const SHORT mask = 0x0003;
        const int count = CountCategory(records.handle(), mask);
        // The extra slot keeps the list's size at 1 or more when no record matches the mask.
        ViewList list(count + 1);
        SortCategory(records.handle(), list.handle(), SHORT(count), mask, kKeyField);
        Entries sorted = list.entries(count);
        std::vector<int> seen(std::size_t(n) + 1, 0);
        for (int p = 0; p < count; ++p) {
            // These two checks stop the test before the entry is used as an index into seen and
            // records.
            ASSERT_GE(sorted[p], 1);
            ASSERT_LE(sorted[p], n);
            ++seen[std::size_t(sorted[p])];
            EXPECT_NE(records[sorted[p]].Category & mask, 0);
            EXPECT_EQ(records[sorted[p]].IndexPos, sorted[p]);
            if (p > 0) {
                EXPECT_LE(lstrcmp(records.key(sorted[p - 1]).c_str(), records.key(sorted[p]).c_str()), 0)
                    << "round " << round << " position " << p;
            }
        }
        // Together with the key order above, this catches a record listed twice, lost, or taken
        // from outside the view.
        for (int r = 1; r <= n; ++r)
            EXPECT_EQ(seen[std::size_t(r)], (records[r].Category & mask) ? 1 : 0);
    }
}

TEST_F(CategoriesTest, ExportedUnderUpperCaseNames) {
    struct Export {
        const char* name;
        void* function;
    } exports[] = {
        {"COUNTCATEGORY", reinterpret_cast<void*>(&CountCategory)},
        {"PLACECATEGORY", reinterpret_cast<void*>(&PlaceCategory)},
        {"INSERTCATEGORY", reinterpret_cast<void*>(&InsertCategory)},
        {"SORTCATEGORY", reinterpret_cast<void*>(&SortCategory)},
        {"PLACEINDEXPOS", reinterpret_cast<void*>(&PlaceIndexPos)},
    };
    // The lookup is case-sensitive, and comparing addresses shows that the upper-case name leads
    // to the same function and not to a second one.
    for (const Export& e : exports)
        EXPECT_EQ(dlsym(RTLD_DEFAULT, e.name), e.function) << e.name;
}

} // namespace
