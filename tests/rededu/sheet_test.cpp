// A property sheet of every item type in a plain owner-drawn list box, saved as the picture of
// the library in docs/.
#include <gtest/gtest.h>

#include "tests/support/temp_dir.h"

#include <cstring>
#include <string>

#include "tests/rededu/rededu_fixture.h"
#include "tests/rededu/rededu_list.h"

namespace {

using rededutest::ItemList;

std::string docsPath(const char* name) { return testsupport::screenshotPath(name); }

LPARAM text(const char* s) {
    return reinterpret_cast<LPARAM>(s);
}

// CI_CreateItem takes no flags here, so they are written into the locked item afterwards. A closed
// folder is CIF_FOLDER with the CIF_OPEN bits taken out; an open one keeps the whole constant.
HGLOBAL folder(const char* caption, bool open) {
    HGLOBAL h = CI_CreateItem(caption, CIT_LABEL, LPARAM(RGB(0, 0, 128)), 0);
    CI_Lock(h)->Flags = SHORT(open ? CIF_FOLDER : CIF_FOLDER & ~CIF_OPEN);
    CI_Unlock(h);
    return h;
}

// Gives back the handle it was given, so the call can be nested between CI_CreateItem and the
// list's add.
HGLOBAL atLevel(HGLOBAL h, SHORT level) {
    CI_Lock(h)->Level = level;
    CI_Unlock(h);
    return h;
}

class PropertySheet : public rededutest::RededuTest {
protected:
    // The display is installed before the base fixture's SetUp runs; keep that order when adding
    // steps.
    void SetUp() override {
        testdisplay::install();
        RededuTest::SetUp();
    }
};

TEST_F(PropertySheet, EveryItemTypeInAnOwnerDrawnList) {
    // A negative height asks for the height of the characters, without the internal leading that a
    // positive one includes.
    HFONT font = CreateFont(-12, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, "Liberation Sans");
    {
        // The inner block ends the list's life before DeleteObject below, so the font is not
        // deleted while the list made with it still exists.
        ItemList l(40, 40, 330, 300, tagCLB{120, 12, CLF_INDENT | CLF_FULLGRIDLINE}, font);
        LOGFONT lf;
        std::strcpy(lf.lfFaceName, "Arial");
        lf.lfHeight = -13;
        lf.lfWeight = FW_BOLD;
        lf.lfItalic = 1;
        // The last written \0 and the literal's own terminator make two nulls in a row, which mark
        // the end of the options.
        const char options[] = "Letter\0A4\0Legal\0";
        l.add(folder("Contact", true));
        l.add(atLevel(CI_CreateItem("Name", CIT_TEXT, text("Smith, John"), 0), 1));
        l.add(atLevel(CI_CreateItem("Label Colour", CIT_COLOR, LPARAM(RGB(0, 128, 128)), 1), 1));
        l.add(atLevel(CI_CreateItem("Database", CIT_FILENAME, text("C:\\TOLVERA\\CONTACTS.TDB"), text("*.tdb")), 1));
        l.add(atLevel(CI_CreateItem("Save Layout", CIT_BOOLEAN, 1, 0), 1));
        l.add(atLevel(CI_CreateItem("Dial Prefix", CIT_BOOLEAN, 0, 0), 1));
        l.add(CI_CreateItem("", CIT_LABEL, LPARAM(RGB(128, 128, 128)), 0));
        l.add(folder("Printing", true));
        l.add(atLevel(CI_CreateItem("Label Font", CIT_FONT, reinterpret_cast<LPARAM>(&lf), 1), 1));
        l.add(atLevel(CI_CreateItem("Paper", CIT_SELECTION, text(options), 1), 1));
        l.add(atLevel(CI_CreateItem("Margin", CIT_FLOAT, 2, 0), 1));
        l.add(atLevel(CI_CreateItem("Copies", CIT_INTEGER, 3, 0), 1));
        l.add(CI_CreateItem("Heading without bitmap", CIT_LABEL, LPARAM(RGB(128, 0, 0)), 0));
        l.add(folder("Modem", false));
        // This is the fifteenth add, so its index is 14, the row whose height is asked for below.
        // Adding or removing a row above it shifts that index.
        l.add(atLevel(CI_SetHidden(CI_CreateItem("Port", CIT_TEXT, text("COM2"), 0), 1), 1));
        l.select(1);
        // The hidden row under the closed folder takes no room.
        EXPECT_EQ(SendMessage(l.list, LB_GETITEMHEIGHT, 14, 0), 0);
        EXPECT_TRUE(testdisplay::saveWindowPng(l.host, docsPath("rededu-property-sheet.png").c_str(),
                                               testdisplay::Area::Window));
    }
    DeleteObject(font);
}

} // namespace
