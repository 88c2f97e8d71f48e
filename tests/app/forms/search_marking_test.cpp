// The Search window and Find Next / Find Previous from their places, Record Marking with Mark
// Search, and deleting every marked record.
#include "tests/app/forms/contact_book_fixture.h"

#include "app/core/index.h"
#include "platform/keys.h"

using namespace booktest;

namespace {

// The tests search and mark records through the real windows and then check the record on display,
// the selected text, the marks and the messages. The Search window stays open beside the main one,
// so its buttons are pressed directly from the test. Record Marking and Mark Search are handled by
// callbacks queued with answer() before the command that opens them; they are used up in the order
// in which windows and messages appear, and "shown" collects the titles and texts in that same
// order. A callback may therefore click a button that opens the next window, which the next
// callback handles before the click returns.
constexpr const char* kNotFound = "message: Text was not found.";
// Compared whole, like the other messages. Its last sentence is borne out below, where the
// undelete buffer stays empty after such a delete.
constexpr const char* kDeleteMarkedQuestion =
    "question: Are you absolutely sure you want to delete all the currently marked records?  This operation "
    "cannot be undone.";

// Reads one row, counted from 0. The property is an integer in which any value but 0 means
// selected; the tests set it with -1.
bool selected(HCTL list, int i) {
    return std::get<std::int32_t>(host::getProperty(list, "Selected", LONG(i))) != 0;
}

} // namespace

class SearchMarkingTest : public ContactBookTest {
protected:
    // 511 has all nine category bits set and is the view of all categories; a smaller value limits
    // the index to the records sharing a bit with it.
    void startOn(const std::vector<tlv::ContactRecord>& records, int view = 511) {
        std::string book = writeDatabase("BOOK.TDB", records);
        writeDatabaseSettings(book, [view](tlv::ChoiceList& fns) {
            fns.setBoolean(tlv::fns::FolderMode, 0);
            tlv::setCategoryView(fns, view);
        });
        // The callback changes nothing; the call is there to have the global settings file written
        // before the start.
        writeGlobalSettings([](tlv::ChoiceList&) {});
        start(book);
        ASSERT_TRUE(started());
        clickField("City");
    }
    // The result is dereferenced unchecked, so the form must be loaded. Cancel only hides it,
    // which is why visible() can still be asked afterwards.
    host::Form& search() { return *host::findForm("SearchForm"); }
    // The Search window opened from the menu, a text typed and a field chosen.
    void searchFor(const std::string& what, int searchIn = tlv::kSearchInAllFields) {
        choose("mnuFind");
        ASSERT_TRUE(search().visible());
        // The keys go to whatever has the focus, so this relies on the window opening with the
        // focus in its text box.
        testdisplay::typeText(what);
        host::setProperty(search().control("SFS"), "ListIndex", std::int32_t(searchIn));
        // The event is raised and the messages run here, so that the window has taken up the field
        // before a button is pressed.
        host::raiseEvent(search().control("SFS"), "Click");
        testdisplay::pumpUntilIdle();
    }
    void press(const char* button) {
        clickControl(search().control(button));
        testdisplay::pumpUntilIdle();
    }
};

TEST_F(SearchMarkingTest, TheSearchWindowFindsForwardAndBackAndSelectsTheText) {
    startOn({person("Al", "Ng", "Lee Inc"), person("Bo", "Lee"), person("Cy", "Ng"), person("Di", "Kaleem")});
    // The Record menu is opened again before each look at its items, since a search text is
    // entered in between.
    choose("mnuRecord");
    EXPECT_FALSE(enabled(control("mnuFindNext"))) << "no search text yet";
    searchFor("lee");
    choose("mnuRecord");
    EXPECT_TRUE(enabled(control("mnuFindNext")));
    EXPECT_TRUE(enabled(control("mnuFindPrevious")));
    press("NextButton");
    // The search starts behind the current record: Al holds "Lee Inc" but is passed over.
    EXPECT_EQ(text("FirstName"), "Bo");
    EXPECT_EQ(numberOf(control("LastName"), "SelStart"), 0);
    EXPECT_EQ(numberOf(control("LastName"), "SelLength"), 3);
    press("NextButton");
    EXPECT_EQ(text("FirstName"), "Di");
    // In "Kaleem" the match begins after "Ka", so at offset 2 counted from 0.
    EXPECT_EQ(numberOf(control("LastName"), "SelStart"), 2);
    press("PreviousButton");
    EXPECT_EQ(text("FirstName"), "Bo");
    // Last Name only: Al's "Lee Inc" is in Organization.
    host::setProperty(search().control("SFS"), "ListIndex", std::int32_t(2));
    host::raiseEvent(search().control("SFS"), "Click");
    // Going back from Bo, Al no longer matches, so the search goes on from the end of the index
    // and meets Di.
    press("PreviousButton");
    EXPECT_EQ(text("FirstName"), "Di") << "backwards round the start";
    // F3 and Shift+F3 in the main window, the toolbar's buttons, with the same text.
    clickField("City");
    testdisplay::pressKey(VK_F3);
    // Forward from Di the search starts over at the top, passes Al because the field is still Last
    // Name, and stops at Bo.
    EXPECT_EQ(text("FirstName"), "Bo");
    EXPECT_EQ(host::controlName(host::Screen::ActiveControl()), "LastName") << "the found text's field";
    testdisplay::pressKey(VK_F3, testdisplay::Shift);
    EXPECT_EQ(text("FirstName"), "Di");
    choose("Button3D9");
    EXPECT_EQ(text("FirstName"), "Bo");
    EXPECT_TRUE(shown.empty());
    press("CancelButton");
    EXPECT_FALSE(search().visible());
}

TEST_F(SearchMarkingTest, TextOnlyInTheCurrentRecordIsNotFound) {
    startOn({person("Al", "Ng"), person("Bo", "Quist"), person("Cy", "Ng")});
    // Makes Bo, the only record with the text, the current one. The search covers the other
    // records but does not come back to report its own starting point.
    index().selectEntry(2);
    testdisplay::pumpUntilIdle();
    searchFor("quist");
    press("NextButton");
    EXPECT_EQ(shown, Shown{kNotFound});
    EXPECT_EQ(text("FirstName"), "Bo");
    EXPECT_EQ(std::get<std::string>(index().form().get("Caption")), "Index [All]");
}

TEST_F(SearchMarkingTest, SearchingAnInvalidRecordStopsAtTheValidation) {
    startOn({person("Al", "Ng"), person("Bo", "Ng")});
    // Record 2 would match, so only the validation can keep record 1 on display.
    searchFor("bo");
    clearField("FirstName");
    clearField("LastName");
    press("NextButton");
    // An ASSERT, because the next line reads shown[0].
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_NE(shown[0].find("The current record is not valid."), std::string::npos);
    EXPECT_EQ(session().CurrentRecord(), 1);
}

TEST_F(SearchMarkingTest, RecordMarkingSetsTheMarksOnOkOnly) {
    std::vector<tlv::ContactRecord> records = {person("Cy", "Ng"), person("Al", "Ng"), person("Bo", "Ng")};
    records[0].Mark = "1";
    startOn(records);
    std::vector<bool> shownSelected;
    // The callback runs after this lambda has returned, so it copies the button name, while
    // shownSelected outlives it and is taken by reference.
    auto selectSecondAnd = [&](const char* button) {
        return act([&shownSelected, button](host::Form& m) {
            HCTL list = m.control("MarkList");
            // Two callbacks fill the same vector, one after the other, so each starts it afresh.
            shownSelected.clear();
            for (int i = 0; i < numberOf(list, "ListCount"); ++i) shownSelected.push_back(selected(list, i));
            EXPECT_EQ(std::get<std::string>(host::getProperty(list, "List", 0)), "Al Ng") << "index order";
            // Row 1 is Bo, which is record 3: the list reads Al, Bo, Cy, while the records are
            // stored as Cy, Al, Bo.
            host::setProperty(list, "Selected", 1, std::int32_t(-1));
            clickControl(m.control(button));
        });
    };
    answer({selectSecondAnd("CancelButton")});
    choose("mnuMarkRecords");
    EXPECT_EQ(shown, Shown{"form: Record Marking"});
    EXPECT_EQ(shownSelected, (std::vector<bool>{false, false, true})) << "Cy is marked";
    // The row was selected in the window, but Cancel must carry neither the mark nor a change flag
    // over to the session.
    EXPECT_FALSE(tlv::isMarked(session().db.record(3)));
    EXPECT_FALSE(session().DirtyFlag());

    answer({selectSecondAnd("OkButton")});
    testdisplay::pressKey('M', testdisplay::Control);
    EXPECT_TRUE(tlv::isMarked(session().db.record(3)));
    // Cy came up selected and was not touched, so OK must keep its mark.
    EXPECT_TRUE(tlv::isMarked(session().db.record(1)));
    EXPECT_TRUE(session().DirtyFlag());

    // Deselect All, OK: no mark left.
    answer({act([](host::Form& m) {
        clickControl(m.control("DeselectAllButton"));
        clickControl(m.control("OkButton"));
    })});
    choose("mnuMarkRecords");
    for (int r = 1; r <= 3; ++r) EXPECT_FALSE(tlv::isMarked(session().db.record(r))) << r;
}

TEST_F(SearchMarkingTest, MarkSearchSelectsAndDeselectsTheMatchingLines) {
    startOn({person("Al", "Ngata"), person("Bo", "Ng", "Angel"), person("Cy", "Smith")});
    std::vector<bool> afterMark, afterUnmark;
    auto markSearch = [](const char* text, int searchIn, const char* button) {
        // Captured by value, because the callback runs long after the arguments of markSearch are
        // gone.
        return act([=](host::Form& sm) {
            EXPECT_EQ(std::get<std::string>(sm.get("Caption")), "Mark Search");
            setText(sm.control("SF"), "Text", text);
            host::setProperty(sm.control("SFS"), "ListIndex", std::int32_t(searchIn));
            clickControl(sm.control(button));
            // The window may still be open when nothing matched. It has to be closed here, or the
            // FindButton click in the outer callback would not come back.
            if (sm.visible()) clickControl(sm.control("CancelButton"));
        });
    };
    auto linesOf = [](host::Form& m) {
        std::vector<bool> lines;
        HCTL list = m.control("MarkList");
        for (int i = 0; i < numberOf(list, "ListCount"); ++i) lines.push_back(selected(list, i));
        return lines;
    };
    answer({act([&](host::Form& m) {
                clickControl(m.control("FindButton")); // Last Name holding "ng"
                afterMark = linesOf(m);
                // Selects all three lines first, so that a false in afterUnmark can only come from
                // the unmarking.
                clickControl(m.control("SelectAllButton"));
                // "NG" in capitals matches Ngata and Ng, so case does not count; Smith keeps its
                // selection.
                clickControl(m.control("FindButton")); // "ng" anywhere, unmarked
                afterUnmark = linesOf(m);
                clickControl(m.control("FindButton")); // not found
                clickControl(m.control("OkButton"));
            }),
            markSearch("ng", 2, "MarkButton"), markSearch("NG", 0, "UnmarkButton"),
            markSearch("zz", 0, "MarkButton"), ok()});
    choose("mnuMarkRecords");
    EXPECT_EQ(afterMark, (std::vector<bool>{true, true, false})); // Al Ngata, Bo Ng
    EXPECT_EQ(afterUnmark, (std::vector<bool>{false, false, true}));
    EXPECT_EQ(shown, (Shown{"form: Record Marking", "form: Mark Search", "form: Mark Search", "form: Mark Search",
                            kNotFound}));
    // Cy is the one line still selected at OK, as the failed third search changed nothing.
    EXPECT_TRUE(tlv::isMarked(session().db.record(3)));
}

// "Ignore accents", off at first, in both windows: "muller" finds "M\xFCller" only with it on, and
// the found text covers the accented letter.
TEST_F(SearchMarkingTest, IgnoreAccentsFindsTextWrittenWithAccents) {
    startOn({person("Al", "Ng"), person("Jo", "M\xFCller"), person("Cy", "Mueller")});
    searchFor("muller");
    EXPECT_EQ(numberOf(search().control("IgnoreAccents"), "Value"), 0);
    press("NextButton");
    EXPECT_EQ(shown, Shown{kNotFound}) << "upper case alone: \xDC is no U";
    EXPECT_EQ(text("FirstName"), "Al");
    // Emptied so that the next check sees only what the following search brings up.
    shown.clear();
    press("IgnoreAccents");
    press("NextButton");
    EXPECT_TRUE(shown.empty());
    EXPECT_EQ(text("FirstName"), "Jo");
    EXPECT_EQ(numberOf(control("LastName"), "SelStart"), 0);
    // The accented letter is one character, so the selection covers all six of the name.
    EXPECT_EQ(numberOf(control("LastName"), "SelLength"), 6);
    press("IgnoreAccents");
    // The search now starts from Jo, and no other record matches: "Mueller" is not taken for
    // "muller".
    press("NextButton");
    EXPECT_EQ(shown, Shown{kNotFound}) << "off again";
    press("CancelButton");

    shown.clear();
    std::vector<std::vector<bool>> lines;
    auto markSearch = [](bool ignoreAccents) {
        return act([=](host::Form& sm) {
            setText(sm.control("SF"), "Text", "MULLER");
            // Clicks the box only when its state differs from the wanted one, so the callback
            // works whichever way the window opens.
            if ((numberOf(sm.control("IgnoreAccents"), "Value") == 1) != ignoreAccents)
                clickControl(sm.control("IgnoreAccents"));
            clickControl(sm.control("MarkButton"));
            if (sm.visible()) clickControl(sm.control("CancelButton"));
        });
    };
    answer({act([&](host::Form& m) {
                clickControl(m.control("FindButton"));
                // The first click runs the search without the option and ends in the message; the
                // second runs it with the option and selects the line.
                clickControl(m.control("FindButton"));
                HCTL list = m.control("MarkList");
                lines.emplace_back();
                for (int i = 0; i < numberOf(list, "ListCount"); ++i) lines.back().push_back(selected(list, i));
                // The lines have been copied by now, so the window can be cancelled without
                // writing any marks.
                clickControl(m.control("CancelButton"));
            }),
            markSearch(false), ok(), markSearch(true)});
    choose("mnuMarkRecords");
    // Shows that the callback ran exactly once, before lines[0] is read.
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], (std::vector<bool>{false, false, true})) << "Al Ng, Cy Mueller, Jo M\xFCller in index order";
    EXPECT_EQ(shown, (Shown{"form: Record Marking", "form: Mark Search", kNotFound, "form: Mark Search"}));
}

TEST_F(SearchMarkingTest, DeletingEveryMarkedRecordAsksFirstAndCanLeaveANewDB) {
    std::vector<tlv::ContactRecord> records = {person("Al", "Ng"), person("Bo", "Ng"), person("Cy", "Ng")};
    records[0].Mark = "1";
    records[2].Mark = "1";
    startOn(records);
    answer({no()});
    choose("mnuMarkedDelete");
    EXPECT_EQ(shown, Shown{kDeleteMarkedQuestion});
    // Al and Cy are marked, but No must leave all three records.
    EXPECT_EQ(session().RecordCount(), 3);
    answer({yes()});
    choose("mnuMarkedDelete");
    EXPECT_EQ(indexCaptions(), (std::vector<std::string>{"Bo Ng"}));
    EXPECT_EQ(text("FirstName"), "Bo");
    EXPECT_TRUE(session().undeleteBuffer.empty()) << "no undelete for these";
    EXPECT_TRUE(session().DirtyFlag());

    // Marks Bo, the last record left, so that the next delete would empty the database.
    testdisplay::pressKey('S', testdisplay::Control);
    answer({yes()});
    choose("mnuMarkedDelete");
    ASSERT_EQ(session().RecordCount(), 1);
    // A plain Delete refuses to remove the only record; here it goes, and a fresh one named "New
    // DB" takes its place, so the count stays at 1.
    EXPECT_EQ(session().db.record(1).Organization, "New DB");
    EXPECT_EQ(indexCaptions(), (std::vector<std::string>{"New DB"}));
    EXPECT_EQ(text("Organization"), "New DB");
}

TEST_F(SearchMarkingTest, DeletingTheViewsMarkedRecordsFallsBackToAllCategories) {
    std::vector<tlv::ContactRecord> records = {person("Al", "Ng", "", 1), person("Bo", "Ng", "", 2)};
    records[1].Mark = "1";
    // View 2 holds Bo alone, and Bo is marked, so deleting it leaves the view empty while Al
    // remains in category 1.
    startOn(records, 2);
    // Yes is for the question, ok for the message about the empty view that follows the delete.
    answer({yes(), ok()});
    choose("mnuMarkedDelete");
    EXPECT_EQ(shown, (Shown{kDeleteMarkedQuestion, "message: There are no records assigned to current working "
                                                    "category(ies).  Switching to all Categories."}));
    EXPECT_EQ(session().db.workingView, 511);
    EXPECT_EQ(indexCaptions(), (std::vector<std::string>{"Al Ng"}));
    EXPECT_EQ(text("FirstName"), "Al");
}

// The Search and Record Marking windows on the sample database, for docs/ (TOLVERA_UPDATE_DOCS=1).
TEST_F(SearchMarkingTest, ScreenshotsOfTheSearchAndMarkingWindows) {
    // The settings and category files are copied along with the database, so that the book opens
    // as the sample defines it; startOn would write its own settings.
    for (const char* name : {"SAMPLE.TDB", "SAMPLE.fns", "SAMPLE.CAT"})
        std::filesystem::copy_file(std::string(TOLVERA_SAMPLE_DIR) + "/" + name, home.file(name));
    start(home.file("SAMPLE.TDB"));
    ASSERT_TRUE(started());
    choose("mnuFind");
    testdisplay::typeText("Lisboa");
    // Lets the window finish drawing the typed text before its picture is saved.
    testdisplay::pumpUntilIdle();
    EXPECT_TRUE(testdisplay::saveWindowPng(search().hwnd(), testsupport::screenshotPath("search-window.png").c_str(),
                                           testdisplay::Area::Window));
    // Queued before the command below, because the picture can only be taken while the window is
    // open, which is inside the callback.
    answer({act([](host::Form& m) {
        testdisplay::pumpUntilIdle();
        EXPECT_TRUE(testdisplay::saveWindowPng(m.hwnd(), testsupport::screenshotPath("record-marking.png").c_str(),
                                               testdisplay::Area::Window));
        clickControl(m.control("CancelButton"));
    })});
    choose("mnuMarkRecords");
}
