// The editing model without a window: replacement and limits, CR LF handling, undo, words and
// line breaking.
#include <gtest/gtest.h>

#include "platform/user/controls/edit_model.h"

using namespace user::controls;

namespace {

// Every character 10 pixels wide.
int fixedWidth(const char*, int count) {
    return count * 10;
}

TEST(EditModelTest, ReplacementKeepsToTheLimitAndSaysWhatItDid) {
    EditModel m;
    m.setLimit(5);
    EXPECT_EQ(m.replaceSelection("abc"), InsertResult::Inserted);
    EXPECT_EQ(m.replaceSelection("defg"), InsertResult::Truncated);
    EXPECT_EQ(m.text(), "abcde");
    EXPECT_EQ(m.replaceSelection("x"), InsertResult::Refused);
    EXPECT_EQ(m.text(), "abcde");
    // Replacing a selection makes room for what replaces it.
    m.setSelection(1, 4);
    EXPECT_EQ(m.selectedText(), "bcd");
    EXPECT_EQ(m.replaceSelection("XYZ"), InsertResult::Inserted);
    EXPECT_EQ(m.text(), "aXYZe");
    EXPECT_EQ(m.caret(), 4);
}

TEST(EditModelTest, DefaultLimitsOfTheTwoKinds) {
    EXPECT_EQ(EditModel(EditKind::SingleLine).limit(), 32767);
    EXPECT_EQ(EditModel(EditKind::MultiLine).limit(), 65535);
    EditModel m;
    m.setLimit(3);
    m.setLimit(0);
    EXPECT_EQ(m.limit(), 32767);
}

TEST(EditModelTest, LineEnds) {
    EditModel single;
    single.replaceSelection("one\r\ntwo");
    EXPECT_EQ(single.text(), "one"); // a single line stops at the first line end

    EditModel multi(EditKind::MultiLine);
    multi.replaceSelection("a\nb\rc\r\nd");
    EXPECT_EQ(multi.text(), "a\r\nb\r\nc\r\nd");
    multi.layout(fixedWidth, 0);
    EXPECT_EQ(multi.lineCount(), 4);
    EXPECT_EQ(multi.lineIndex(2), 6);
    EXPECT_EQ(multi.lineLength(2), 1);
    EXPECT_EQ(multi.lineFromChar(7), 2);
    EXPECT_EQ(multi.lineIndex(4), -1);
    // Backspace after a line end takes the whole CR LF; a position inside the pair moves before it.
    multi.moveCaret(3, false);
    EXPECT_TRUE(multi.deleteBackward());
    EXPECT_EQ(multi.text(), "ab\r\nc\r\nd");
    multi.setSelection(3, 3);
    EXPECT_EQ(multi.caret(), 2);
    EXPECT_TRUE(multi.deleteForward());
    EXPECT_EQ(multi.text(), "abc\r\nd");
    // A limit never cuts a pair in two.
    EditModel limited(EditKind::MultiLine);
    limited.setLimit(4);
    EXPECT_EQ(limited.replaceSelection("abc\r\nd"), InsertResult::Truncated);
    EXPECT_EQ(limited.text(), "abc");
}

TEST(EditModelTest, TypingIsOneUndoStepAndUndoToggles) {
    EditModel m;
    m.setText("x");
    m.moveCaret(1, false);
    for (char c : std::string("abc"))
        m.replaceSelection(std::string(1, c), UndoStep::Typing);
    EXPECT_EQ(m.text(), "xabc");
    EXPECT_TRUE(m.modified());
    ASSERT_TRUE(m.canUndo());
    EXPECT_TRUE(m.undo());
    EXPECT_EQ(m.text(), "x");
    EXPECT_TRUE(m.undo()); // undoing the undo
    EXPECT_EQ(m.text(), "xabc");
    // A caret move ends the run: the next characters are a step of their own.
    m.moveCaret(0, false);
    m.replaceSelection("1", UndoStep::Typing);
    m.undo();
    EXPECT_EQ(m.text(), "xabc");
    m.emptyUndo();
    EXPECT_FALSE(m.canUndo());
    EXPECT_FALSE(m.undo());
    // Setting the text is no step and clears the modified flag.
    m.setText("new");
    EXPECT_FALSE(m.canUndo());
    EXPECT_FALSE(m.modified());
}

TEST(EditModelTest, Words) {
    EditModel m;
    m.setText("alpha  beta gamma");
    EXPECT_EQ(m.nextWordStart(0), 7);
    EXPECT_EQ(m.nextWordStart(7), 12);
    EXPECT_EQ(m.previousWordStart(12), 7);
    EXPECT_EQ(m.previousWordStart(9), 7);
    EXPECT_EQ(m.previousWordStart(3), 0);
    int s, e;
    m.wordAt(9, s, e);
    EXPECT_EQ(std::make_pair(s, e), std::make_pair(7, 11));
    m.wordAt(6, s, e); // on blanks: the blanks
    EXPECT_EQ(std::make_pair(s, e), std::make_pair(5, 7));
}

TEST(EditModelTest, WordWrapBreaksAtBlanksAndLongWordsByCharacter) {
    EditModel m(EditKind::MultiLine);
    m.layout(fixedWidth, 60); // six characters a line
    m.replaceSelection("one two three\r\nabcdefghij");
    ASSERT_EQ(m.lineCount(), 5);
    EXPECT_EQ(m.text().substr(std::size_t(m.lineIndex(0)), std::size_t(m.lineLength(0))), "one ");
    EXPECT_EQ(m.text().substr(std::size_t(m.lineIndex(1)), std::size_t(m.lineLength(1))), "two ");
    EXPECT_EQ(m.text().substr(std::size_t(m.lineIndex(2)), std::size_t(m.lineLength(2))), "three");
    EXPECT_EQ(m.text().substr(std::size_t(m.lineIndex(3)), std::size_t(m.lineLength(3))), "abcdef");
    EXPECT_EQ(m.text().substr(std::size_t(m.lineIndex(4)), std::size_t(m.lineLength(4))), "ghij");
    EXPECT_EQ(m.lineFromChar(4), 1);
    EXPECT_EQ(m.lineFromChar(21), 4);
}

} // namespace
