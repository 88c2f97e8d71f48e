/*
 * Checks that notepad text is kept in notepad.txt byte for byte, how a drop edits it, and which
 * field names yield a link text. Loading a missing file gives an empty text, while a save that
 * fails returns false.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "app/core/notepad.h"
#include "tests/support/temp_dir.h"

namespace {

using testsupport::readFileBytes;
using testsupport::TempDir;

TEST(Notepad, TextSurvivesAndAMissingFileIsEmpty) {
    TempDir dir;
    const std::string folder = dir.path().string();
    EXPECT_EQ(tlv::loadNotepad(folder), "");
    // The bytes 0x93 and 0x94 are curly quotes in Windows ANSI and not valid UTF-8 here, so a
    // conversion on the way would show.
    const std::string text = "Call Ann\r\n\tabout the \x93offer\x94\r\n";
    ASSERT_TRUE(tlv::saveNotepad(folder, text));
    EXPECT_EQ(readFileBytes(dir.file("notepad.txt")), text);
    EXPECT_EQ(tlv::loadNotepad(folder), text);
    ASSERT_TRUE(tlv::saveNotepad(folder, "short")); // replaces, never appends
    EXPECT_EQ(tlv::loadNotepad(folder), "short");
    std::filesystem::remove(dir.file("notepad.txt"));
    EXPECT_EQ(tlv::loadNotepad(folder), "");
    EXPECT_FALSE(tlv::saveNotepad("/nonexistent/folder", "x"));
}

TEST(Notepad, AFileOf64KilobytesIsReadWholeAndSavedBackWhole) {
    TempDir dir;
    const std::string folder = dir.path().string();
    std::string text;
    for (int line = 0; text.size() < 65536 + 100; ++line)
        text += "line " + std::to_string(line) + "\r\n";
    // The loop overshoots, so this only shortens: 65543 bytes, seven past 64 KB, enough to expose
    // a tail lost at that limit.
    text.resize(65536 + 7);
    ASSERT_TRUE(tlv::saveNotepad(folder, text));
    const std::string loaded = tlv::loadNotepad(folder);
    EXPECT_EQ(loaded.size(), text.size());
    EXPECT_EQ(loaded, text);
    ASSERT_TRUE(tlv::saveNotepad(folder, loaded)); // the save when the notepad is deactivated
    EXPECT_EQ(readFileBytes(dir.file("notepad.txt")), text);
}

TEST(Notepad, DropReplacesTheSelectionOrAppends) {
    EXPECT_EQ(tlv::dropOnNotepad("Hello world", 6, 5, "there"), "Hello there");
    // With nothing selected the text goes to the end, not to position 2.
    EXPECT_EQ(tlv::dropOnNotepad("Hello", 2, 0, " Ann"), "Hello Ann");
    EXPECT_EQ(tlv::dropOnNotepad("", 0, 0, "x"), "x");
}

TEST(Links, LinkTextOfEveryField) {
    EXPECT_EQ(tlv::linkText("City").value_or(""), "Tolvera|Info!City");
    EXPECT_EQ(tlv::linkText("Country").value_or(""), "Tolvera|Info!Country");
    EXPECT_EQ(tlv::linkText("AddInfo").value_or(""), "Tolvera|Info!AddInfo");
    EXPECT_FALSE(tlv::linkText("Version"));
    // Field names must match in case.
    EXPECT_FALSE(tlv::linkText("city"));
}

} // namespace
