// The record commands of the main window: navigation through the index, validation, New,
// Delete with its confirmation, Undelete, and the marks.
#include "tests/app/forms/contact_book_fixture.h"

#include "app/core/settings.h"
#include "platform/keys.h"
#include "platform/listbox.h"

using namespace booktest;

namespace {

// Each test writes its records to disk, opens the book, sends keys, clicks or menu commands to the
// real windows, and then compares the session's records with what the form, the index list and the
// scroll bar show. Two orders run side by side: the number of a record in the database and its
// place in the sorted index; most of the checks depend on keeping them apart. Settings have to be
// written before the book is opened, and answers to questions queued before the command that asks.
// Messages are compared whole, so the text below must stay exactly as the program shows it.
constexpr const char* kInvalidMessage =
    "message: The current record is not valid.  At least one of the index fields (FirstName, LastName and "
    "Organizaton) must be none empty and start with a letter of the alphabet.";

// Makes Ann, Bnn and so on to Inn, all named Lee, so record number and index position agree at
// first: Enn is record 5 and fifth in the list. Only a delete makes the two differ.
std::vector<tlv::ContactRecord> nine() {
    std::vector<tlv::ContactRecord> records;
    for (char c = 'A'; c <= 'I'; ++c)
        records.push_back(person(std::string(1, c) + "nn", "Lee"));
    return records;
}

} // namespace

class RecordsTest : public ContactBookTest {
protected:
    // Confirmation is off by default, so a delete runs without a question that the test would have
    // to answer.
    void startWith(const std::vector<tlv::ContactRecord>& records, bool confirmDeleting = false) {
        writeGlobalSettings(
            [&](tlv::ChoiceList& g) { g.setBoolean(tlv::global::ConfirmDeleting, confirmDeleting ? 1 : 0); });
        // The sorted list: the scroll bar and the list positions stand for records alone.
        std::string book = writeDatabase("BOOK.TDB", records);
        // The settings files have to exist before start(), because the book is opened with them.
        writeSortedIndexSettings(book);
        start(book);
        ASSERT_TRUE(started());
        clickField("City"); // the index window has the focus after the open
    }
    // Lists the names in database order, not index order, which makes visible which slot a moved
    // record has taken.
    std::vector<std::string> firstNames() {
        std::vector<std::string> names;
        for (const tlv::ContactRecord& r : session().db.records)
            names.push_back(r.FirstName);
        return names;
    }
};

TEST_F(RecordsTest, NextAndPreviousWalkTheIndexAndBeepAtItsEnds) {
    // Stored out of order on purpose: the index reads Al (record 2), Bo (record 3), Cy (record 1),
    // so walking by record number would fail here.
    startWith({person("Cy", "Ng"), person("Al", "Ng"), person("Bo", "Ng")});
    EXPECT_EQ(text("FirstName"), "Al");
    testdisplay::pressKey('N', testdisplay::Control);
    EXPECT_EQ(text("FirstName"), "Bo");
    testdisplay::pressKey('N', testdisplay::Control);
    EXPECT_EQ(text("FirstName"), "Cy");
    // The scroll bar counts from 0, so the last of three entries is 2.
    EXPECT_EQ(numberOf(control("SRS"), "Value"), 2);
    // Taken just before the key press, so that the difference counts only the beep at the end of
    // the index.
    int tones = testdisplay::toneCount();
    testdisplay::pressKey('N', testdisplay::Control);
    EXPECT_EQ(text("FirstName"), "Cy");
    EXPECT_EQ(testdisplay::toneCount(), tones + 1);
    testdisplay::pressKey('P', testdisplay::Control);
    EXPECT_EQ(text("FirstName"), "Bo");
    // The scroll bar moves through the same index.
    host::setProperty(control("SRS"), "Value", std::int32_t(0));
    testdisplay::pumpUntilIdle();
    EXPECT_EQ(text("FirstName"), "Al");
}

TEST_F(RecordsTest, AnInvalidRecordCannotBeLeft) {
    startWith({person("Al", "Ng"), person("Bo", "Ng")});
    // These records have no organization, so clearing both names leaves all three index fields
    // empty.
    clearField("FirstName");
    clearField("LastName");
    testdisplay::pressKey('N', testdisplay::Control);
    EXPECT_EQ(shown, Shown{kInvalidMessage});
    EXPECT_EQ(session().CurrentRecord(), 1);
    // Passes when either the list or its window is disabled, since either one keeps the user from
    // choosing another record.
    EXPECT_FALSE(enabled(index().form().control("Index")) && IsWindowEnabled(index().form().hwnd()));
    // One filled field is enough: LastName stays empty, yet the index is enabled again and the
    // record can be left.
    typeInto("FirstName", "Al");
    EXPECT_TRUE(IsWindowEnabled(index().form().hwnd()));
    testdisplay::pressKey('N', testdisplay::Control);
    EXPECT_EQ(text("FirstName"), "Bo");
}

TEST_F(RecordsTest, DeletingRecordFiveOfNineMovesRecordNineIntoItsPlace) {
    startWith(nine());
    // The argument is a record number, not a list position. After the delete the same 5 gives Inn,
    // although Inn sorts last.
    index().selectEntry(5);
    testdisplay::pumpUntilIdle();
    ASSERT_EQ(text("FirstName"), "Enn");
    choose("mnuDeleteRecord");
    // The last record fills the gap instead of the later ones shifting down, so Fnn, Gnn and Hnn
    // keep the numbers 6, 7 and 8.
    EXPECT_EQ(firstNames(),
              (std::vector<std::string>{"Ann", "Bnn", "Cnn", "Dnn", "Inn", "Fnn", "Gnn", "Hnn"}));
    EXPECT_EQ(text("FirstName"), "Fnn") << "the next entry of the index";
    EXPECT_EQ(caption("TOTALREC"), "Records 8/8");
    EXPECT_EQ(indexCaptions().size(), 8u);
    EXPECT_TRUE(session().DirtyFlag());
    EXPECT_TRUE(enabled(control("mnuUndelete")));
    // The moved record is listed under its new number.
    index().selectEntry(5);
    testdisplay::pumpUntilIdle();
    EXPECT_EQ(text("FirstName"), "Inn");
}

TEST_F(RecordsTest, TheOnlyRecordIsNotDeleted) {
    startWith({person("Al", "Ng")});
    choose("mnuDeleteRecord");
    // Confirmation is off, so the refusal must be the single message shown.
    EXPECT_EQ(shown,
              Shown{"message: Record was not deleted.  At least one record must remain in the database."});
    EXPECT_EQ(session().RecordCount(), 1);
}

TEST_F(RecordsTest, DeletingAsksFirstWhenTheSettingSaysSo) {
    startWith({person("Al", "Ng"), person("Bo", "Ng")}, true);
    // No must leave both records in place; the same button is then answered with Yes.
    answer({no()});
    choose("Button3D3");
    EXPECT_EQ(shown, Shown{"question: Are you sure you want to delete the current record?"});
    EXPECT_EQ(session().RecordCount(), 2);
    answer({yes()});
    choose("Button3D3");
    EXPECT_EQ(session().RecordCount(), 1);
    EXPECT_EQ(text("FirstName"), "Bo");
}

TEST_F(RecordsTest, ElevenDeletesAndUndeletesBringBackTheLastTen) {
    std::vector<tlv::ContactRecord> records;
    for (int i = 0; i < 12; ++i)
        records.push_back(person("P" + std::string(1, char('a' + i)), "Ng"));
    startWith(records);
    std::vector<std::string> deleted;
    for (int i = 0; i < 11; ++i) {
        // Read before the delete, which moves the display on to the next entry.
        deleted.push_back(text("FirstName"));
        choose("mnuDeleteRecord");
    }
    // Pa to Pk are gone and Pl is left.
    ASSERT_EQ(session().RecordCount(), 1);
    for (int i = 0; i < 10; ++i) {
        ASSERT_TRUE(enabled(control("Button3D8"))) << i;
        choose("Button3D8");
        // Runs from deleted[10], Pk, down to deleted[1], Pb. Pa, the first one deleted, has
        // dropped out of the ten that are kept.
        EXPECT_EQ(text("FirstName"), deleted[std::size_t(10 - i)]) << "newest first";
    }
    EXPECT_EQ(session().RecordCount(), 11);
    // Disabled although Pa is still missing: 1 + 10 records are back, not 12.
    EXPECT_FALSE(enabled(control("Button3D8")));
    EXPECT_FALSE(enabled(control("mnuUndelete")));
    EXPECT_TRUE(shown.empty());
}

TEST_F(RecordsTest, ANewRecordTakesTheWorkingViewAndStartsInFirstName) {
    std::string book = writeDatabase(
        "VIEW.TDB", {person("Al", "Ng", "", 2), person("Bo", "Ng", "", 4), person("Cy", "Ng", "", 8)});
    // Categories are bits: view 6 is 2 + 4, so it takes in Al and Bo but not Cy with 8.
    writeDatabaseSettings(book, [](tlv::ChoiceList& fns) { tlv::setCategoryView(fns, 6); });
    start(book);
    ASSERT_TRUE(started());
    clickField("City");
    // The first number counts the records in the view, the second those in the whole database.
    EXPECT_EQ(caption("TOTALREC"), "Records 2/3");
    testdisplay::pressKey(VK_F7);
    EXPECT_EQ(session().RecordCount(), 4);
    // The new record gets all the bits of the view, not just one of them, so it is visible at once
    // and the count becomes 3/4.
    EXPECT_EQ(session().db.record(4).Category, 6);
    EXPECT_EQ(session().CurrentRecord(), 4);
    EXPECT_EQ(host::controlName(host::Screen::ActiveControl()), "FirstName");
    EXPECT_EQ(text("Organization"), "");
    EXPECT_EQ(caption("TOTALREC"), "Records 3/4");
    typeInto("FirstName", "Dee");
    // Leaves the FirstName field, so that the typed name has reached the index before the captions
    // are compared.
    clickField("City");
    EXPECT_EQ(indexCaptions(), (std::vector<std::string>{"Al Ng", "Bo Ng", "Dee"}));
}

TEST_F(RecordsTest, MarksFollowTheRecordAndTheIndexBoxes) {
    startWith({person("Al", "Ng"), person("Bo", "Ng")});
    testdisplay::pressKey('S', testdisplay::Control);
    EXPECT_EQ(session().db.record(1).Mark, "1");
    EXPECT_TRUE(session().DirtyFlag());
    testdisplay::pressKey('S', testdisplay::Control);
    EXPECT_EQ(session().db.record(1).Mark, " ");
    testdisplay::pressKey('S', testdisplay::Control);
    testdisplay::pressKey('N', testdisplay::Control);
    testdisplay::pressKey('S', testdisplay::Control);
    // A single key press clears both marks, including the one on record 1, which is not on
    // display.
    testdisplay::pressKey('E', testdisplay::Control);
    EXPECT_EQ(session().db.record(1).Mark, " ");
    EXPECT_EQ(session().db.record(2).Mark, " ");
}

TEST_F(RecordsTest, ClickingAnIndexEntryShowsItsRecord) {
    startWith({person("Cy", "Ng"), person("Al", "Ng"), person("Bo", "Ng")});
    choose("mnuSwitchIndex"); // the index window comes forward with the focus
    HWND list = VBGetControlHwnd(index().form().control("Index"));
    RECT row{};
    // Row 2 counts from 0 and is the third line, Cy, which is record 1. The click goes to the
    // middle of its height, away from the neighbouring rows.
    SendMessage(list, LB_GETITEMRECT, 2, LPARAM(&row));
    testdisplay::clickWindow(list, row.left + 20, (row.top + row.bottom) / 2);
    EXPECT_EQ(text("FirstName"), "Cy");
    EXPECT_EQ(session().CurrentRecord(), 1);
    EXPECT_EQ(numberOf(control("SRS"), "Value"), 2);
}
