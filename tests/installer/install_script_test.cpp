/*
 * Checks the reader that hands out the values of an installation script one after another: header,
 * file count, file entries, icon count, icon entries. Each read goes on where the last one
 * stopped, so the calls must follow the order of the text. One test reads a complete script; the
 * other expects ScriptError from broken or closed ones.
 */
#include <gtest/gtest.h>

#include "installer/install_script.h"

namespace {

using installer::InstallScript;
using installer::ScriptError;

TEST(InstallScript, ReadsQuotedAndPlainValuesAcrossCommasAndLines) {
    // Mixes both kinds of line end, blank lines and spaces around plain values, which are dropped.
    // The comma in the last title is inside quotes and belongs to the value.
    InstallScript script("\"Tolvera\", ~/tolvera ,Tolvera\r\n2\r\n\"TLV20.EX_\",\"TLV20.EXE\",\"DEFAULT\",\"OVERWRITE\"\n"
                         "A.TX_,A.TXT\nwindows , IFNOTEXIST\n\n1\n\"tolvera.exe\",\"Tolvera, the book\"");
    const auto header = script.readHeader();
    EXPECT_EQ(header.product, "Tolvera");
    EXPECT_EQ(header.destination, "~/tolvera");
    EXPECT_EQ(header.group, "Tolvera");
    ASSERT_EQ(script.readCount(), 2);
    const auto first = script.readFileEntry();
    EXPECT_EQ(first.source, "TLV20.EX_");
    EXPECT_EQ(first.mode, "OVERWRITE");
    const auto second = script.readFileEntry(); // values may also end at line ends
    EXPECT_EQ(second.destination, "A.TXT");
    EXPECT_EQ(second.kind, "windows");
    EXPECT_EQ(second.mode, "IFNOTEXIST");
    ASSERT_EQ(script.readCount(), 1);
    EXPECT_EQ(script.readIconEntry().title, "Tolvera, the book");
    EXPECT_THROW(script.readValue(), ScriptError);
}

TEST(InstallScript, CutOrMalformedScriptsStopInsteadOfReadingOn) {
    struct Case {
        const char* what;
        const char* text;
    } cases[] = {
        {"too few header values", "\"Tolvera\",\"~/t\""},
        {"a count larger than the entries", "a,b,c\n3\nX,Y,DEFAULT,OVERWRITE\n"},
        {"an entry cut in the middle", "a,b,c\n1\nX,Y"},
        {"a count that is no number", "a,b,c\nmany\n"},
        {"an unclosed quote", "a,b,c\n1\n\"X,Y,DEFAULT,OVERWRITE\n"},
        {"text after a quoted value", "a,b,c\n1\n\"X\"Z,Y,DEFAULT,OVERWRITE\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        InstallScript script(c.text);
        // The whole sequence is inside the check because the cases fail at different steps: "many"
        // in readCount, the count of 3 at the second entry.
        EXPECT_THROW(
            {
                script.readHeader();
                const int n = script.readCount();
                for (int i = 0; i < n; ++i) script.readFileEntry();
            },
            ScriptError);
    }
    InstallScript closed("a,b,c");
    closed.close();
    EXPECT_THROW(closed.readValue(), ScriptError);
}

} // namespace
