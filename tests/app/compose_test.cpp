/*
 * Checks how a list of template rows is composed into text and how that list is edited. Rows are
 * taken in order: field, character and text rows add a piece, while effect and complete rows
 * rework only the piece before them. Values mode writes the record's contents and Sample mode the
 * field names. The later tests cover the properties of new items, the way the selection follows
 * inserted, moved and erased rows, and the treatment of format rows in a loaded template.
 */
#include <gtest/gtest.h>

#include "app/core/compose.h"
#include "platform/clock.h"

namespace {

using tlv::ComposeMode;
using tlv::TemplateItem;
using tlv::TemplateKind;

TemplateItem field(const char* name) {
    return tlv::makeFieldItem(name);
}
// The selection is an index into the item's list of choices. It is not checked here, so a test can
// also pass one outside the list.
TemplateItem character(int selection) {
    TemplateItem item = tlv::makeFormattingItem(TemplateKind::Character);
    item.selection = selection;
    return item;
}
TemplateItem effect(int selection) {
    TemplateItem item = tlv::makeFormattingItem(TemplateKind::Effect);
    item.selection = selection;
    return item;
}
// The width is given as text because that is how the item holds it, which lets the cases below try
// widths such as "-3" and " 4abc".
TemplateItem complete(const char* width) {
    TemplateItem item = tlv::makeFormattingItem(TemplateKind::Complete);
    item.text = width;
    return item;
}
TemplateItem text(const char* t) {
    TemplateItem item = tlv::makeFormattingItem(TemplateKind::Text);
    item.text = t;
    return item;
}

// The blanks after "Ann" are there on purpose: a composed name must come out trimmed, giving "Ann
// Lee" with a single space.
tlv::ContactRecord annLee() {
    tlv::ContactRecord r;
    r.FirstName = "Ann  ";
    r.LastName = "Lee";
    r.Organization = "Acme";
    return r;
}

TEST(Compose, Cases) {
    // The order must match the choices of the items, which the KindsTagsFlagsAndChoices test
    // fixes: Enter is 0 and Period is 5, Upper is 0 and Lower is 1.
    enum { Enter, Space, Comma, Tab, Quote, Period };
    enum { Upper, Lower };
    // Complete sets the width of the piece before it. "Ann" at width 10 gets seven blanks, "Acme"
    // at width 2 becomes "Ac", and a second Complete of 4 cuts the padded "Ann" to "Ann ". As the
    // first row it pads an empty piece to five blanks. The width " 4abc" is read as 4: the leading
    // blank is skipped and reading stops at the first letter.
    struct Case {
        const char* name;
        std::vector<TemplateItem> rows;
        ComposeMode mode;
        std::string expected;
    } cases[] = {
        {"empty", {}, ComposeMode::Values, ""},
        {"names", {field("FirstName"), character(Space), field("LastName"), character(Enter)},
         ComposeMode::Values, "Ann Lee\r\n"},
        {"upper", {field("LastName"), effect(Upper)}, ComposeMode::Values, "LEE"},
        {"lower only the space", {field("FirstName"), character(Space), effect(Lower)},
         ComposeMode::Values, "Ann "},
        {"pad", {field("FirstName"), complete("10"), field("LastName")}, ComposeMode::Values,
         "Ann       Lee"},
        {"cut", {field("Organization"), complete("2"), field("LastName")}, ComposeMode::Values, "AcLee"},
        {"zero", {field("FirstName"), complete("0")}, ComposeMode::Values, ""},
        {"first row", {complete("5")}, ComposeMode::Values, "     "},
        {"twice", {field("FirstName"), complete("10"), complete("4")}, ComposeMode::Values, "Ann "},
        {"sample", {field("FirstName"), character(Comma)}, ComposeMode::Sample, "FirstName,"},
        {"characters", {character(Tab), character(Quote), character(Period), tlv::makeFormattingItem(TemplateKind::BlankField)},
         ComposeMode::Values, "\t\"."},
        {"text and effect", {field("LastName"), text("x-y"), effect(Upper)}, ComposeMode::Values, "LeeX-Y"},
        {"sample text", {text("Dear "), field("LastName")}, ComposeMode::Sample, "Dear LastName"},
        {"format row", {field("LastName"), tlv::makeFormatRow()}, ComposeMode::Values, "Lee"},
        {"val", {field("FirstName"), complete(" 4abc")}, ComposeMode::Values, "Ann "},
    };
    for (const Case& c : cases) {
        platform::resetBeepCount();
        EXPECT_EQ(tlv::compose(c.rows, annLee(), c.mode), c.expected) << c.name;
        // None of these rows counts as an error, not even a width of 0 or one with letters after
        // it.
        EXPECT_EQ(platform::beepCount(), 0u) << c.name;
    }
}

// Every field of the menu names its own member, and a field's value is trimmed as CleanStr
// trims it, whatever it starts or ends with.
TEST(Compose, EachFieldComposesItsOwnValueCleaned) {
    tlv::ContactRecord r;
    // Each member is filled with its own field name, so a name that leads to the wrong member
    // gives a visibly wrong text.
    for (const char* name : tlv::kTemplateFieldNames)
        tlv::fieldOf(r, *tlv::fieldByName(name)) = std::string("<") + name + ">";
    for (const char* name : tlv::kTemplateFieldNames)
        EXPECT_EQ(tlv::compose({field(name)}, r, ComposeMode::Values), std::string("<") + name + ">");

    using namespace std::string_literals;
    // Blanks go at both ends, and zero bytes go at the end. A value that starts with a zero byte,
    // once its leading blanks are gone, is empty, but a zero byte between other characters is
    // kept. The s suffix is needed because a plain literal would end at its first zero byte.
    const std::pair<std::string, std::string> cleaned[] = {
        {"", ""},           {"A", "A"},           {" Ann", "Ann"},    {"Ann \0\0"s, "Ann"},
        {"\0Ann"s, ""},     {"  \0Ann"s, ""},     {"A\0n"s, "A\0n"s}, {"   ", ""},
        {"\0"s, ""},        {" A B ", "A B"},
    };
    for (const auto& [value, expected] : cleaned) {
        r.City = value;
        EXPECT_EQ(tlv::compose({text("["), field("City"), text("]")}, r, ComposeMode::Values), "[" + expected + "]")
            << testing::PrintToString(value);
    }
}

TEST(Compose, ErrorsLeaveTheTextAndBeepOnce) {
    platform::resetBeepCount();
    // Two rows are wrong: a width of -3, and selection 9 where the choices end at 5. Both leave
    // the text as it was and the rows after them still run, yet one compose beeps only once.
    std::vector<TemplateItem> rows{field("LastName"), complete("-3"), character(9), field("FirstName")};
    EXPECT_EQ(tlv::compose(rows, annLee(), ComposeMode::Values), "LeeAnn");
    EXPECT_EQ(platform::beepCount(), 1u);
}

TEST(TemplateItems, KindsTagsFlagsAndChoices) {
    TemplateItem f = field("Note");
    EXPECT_EQ(f.type, tlv::TemplateItemType::Separator);
    EXPECT_EQ(f.Tag, 0);
    EXPECT_EQ(f.Flags, 0x01);
    EXPECT_EQ(f.colour, 0x800080u);
    TemplateItem blank = tlv::makeFormattingItem(TemplateKind::BlankField);
    EXPECT_EQ(blank.caption, "Blank Field");
    EXPECT_EQ(blank.Tag, 1);
    EXPECT_EQ(blank.Flags, 0x01);
    for (TemplateKind kind : {TemplateKind::Character, TemplateKind::Effect, TemplateKind::Complete, TemplateKind::Text}) {
        TemplateItem item = tlv::makeFormattingItem(kind);
        EXPECT_EQ(item.Tag, 1);
        EXPECT_EQ(item.Flags, 0x03);
    }
    EXPECT_EQ(tlv::makeFormattingItem(TemplateKind::Complete).text, "20");
    // The choices are one string in which each ends with a zero byte and an extra zero byte closes
    // the list. The lengths 32 and 23 count those bytes; without them the expected string would
    // stop after the first choice.
    EXPECT_EQ(tlv::makeFormattingItem(TemplateKind::Character).choices,
              std::string("Enter\0Space\0Comma\0Tab\0\"\0Period\0\0", 32));
    EXPECT_EQ(tlv::makeFormattingItem(TemplateKind::Effect).choices,
              std::string("Upper Case\0Lower Case\0\0", 23));
}

// Reduces a template to its captions, so that the order of the rows can be compared in one line.
std::vector<std::string> captions(const tlv::Template& t) {
    std::vector<std::string> out;
    for (const auto& row : t.rows)
        out.push_back(row.caption);
    return out;
}

TEST(TemplateRows, InsertEraseMove) {
    tlv::Template t;
    EXPECT_FALSE(tlv::insertTemplateItem(t, field("FirstName"))); // empty list: appended
    EXPECT_TRUE(tlv::insertTemplateItem(t, tlv::makeFormattingItem(TemplateKind::Text)));
    EXPECT_EQ(t.selected, 1);
    t.selected = 0; // the first row selected: appended at the end
    tlv::insertTemplateItem(t, field("LastName"));
    EXPECT_EQ(captions(t), (std::vector<std::string>{"FirstName", "Text", "LastName"}));
    EXPECT_EQ(t.selected, 2);
    t.selected = 1; // a middle row: inserted after it
    EXPECT_TRUE(tlv::insertTemplateItem(t, tlv::makeFormattingItem(TemplateKind::Complete)));
    EXPECT_EQ(captions(t), (std::vector<std::string>{"FirstName", "Text", "Complete", "LastName"}));
    EXPECT_EQ(t.selected, 2);
    tlv::Template first;
    EXPECT_FALSE(tlv::insertTemplateItem(first, tlv::makeFormattingItem(TemplateKind::Effect))); // first row: no editor

    // The selected row is "Complete" at 2. It changes places with "Text" at 1, and the selection
    // goes with it.
    tlv::moveTemplateRowUp(t);
    EXPECT_EQ(captions(t), (std::vector<std::string>{"FirstName", "Complete", "Text", "LastName"}));
    EXPECT_EQ(t.selected, 1);
    t.selected = 3;
    tlv::moveTemplateRowDown(t); // last row: nothing
    EXPECT_EQ(t.selected, 3);
    t.selected = 0;
    tlv::moveTemplateRowUp(t); // first row: nothing
    tlv::eraseTemplateRow(t);  // the first removed: the (new) first selected
    EXPECT_EQ(captions(t), (std::vector<std::string>{"Complete", "Text", "LastName"}));
    EXPECT_EQ(t.selected, 0);
    t.selected = 2;
    // Erasing the last of three rows leaves no row 2, so the selection steps back to 1, the new
    // last row.
    tlv::eraseTemplateRow(t);
    EXPECT_EQ(t.selected, 1);
    t.selected = -1;
    tlv::eraseTemplateRow(t); // nothing selected: nothing
    EXPECT_EQ(t.rows.size(), 2u);
}

// Of the two format rows, the leading one stays as a hidden row and the trailing one is removed,
// so three rows become two. The selection is set to 0, which is the hidden row.
TEST(TemplateRows, LoadedTemplateLosesItsHiddenRow) {
    tlv::Template t;
    t.rows = {tlv::makeFormatRow(), field("FirstName"), tlv::makeFormatRow()};
    tlv::finishLoadedTemplate(t);
    ASSERT_EQ(t.rows.size(), 2u);
    EXPECT_TRUE(t.rows[0].hidden);
    EXPECT_EQ(t.rows[1].caption, "FirstName");
    EXPECT_EQ(t.selected, 0);
}

} // namespace
