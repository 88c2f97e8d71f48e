// Categories through the windows: the names in "DataBase Category Setup" and the ".CAT" file, the
// category dialog, a record's assignment, the marked records' change and the working view.
#include "tests/app/forms/contact_book_fixture.h"

#include "app/core/category_file.h"
#include "app/core/database_file.h"
#include "platform/keys.h"
#include "zized/clb.h"

using namespace booktest;

namespace {

// The prefixes "message:", "question:" and "form:" match the entries the fixture keeps in its
// shown list, so one comparison checks the kind of window, its text and the order in which windows
// appeared.
constexpr const char* kNoCategories =
    "message: You have not defined any categories for this DataBase file.  See DataBase Category Setup under "
    "the Options Menu.";
constexpr const char* kSwitchedToAll =
    "message: There are no records assigned to the current category(ies).  Switching to all categories.";
constexpr const char* kOfferNewRecord =
    "question: The category(ies) you have selected don't have assigned records.  Would you like Tolvera to "
    "create a new record and assign it to these category(ies)?";

std::string lineOf(HCTL list, int i) {
    return std::get<std::string>(host::getProperty(list, "List", LONG(i)));
}
bool selected(HCTL list, int i) {
    return std::get<std::int32_t>(host::getProperty(list, "Selected", LONG(i))) != 0;
}
void select(HCTL list, int i, bool on) {
    // The property follows the Visual Basic convention, where true is -1; readers of it should
    // test for nonzero, as selected() does.
    host::setProperty(list, "Selected", LONG(i), std::int32_t(on ? -1 : 0));
}

// The category dialog answered: the lines in `lines` selected, the others not, then `button`.
Answer chooseLines(std::vector<int> lines, const char* button = "OkButton") {
    // The values are captured by copy because the returned answer runs later, when the dialog
    // opens, after this function's own parameters are gone.
    return act([lines, button](host::Form& ce) {
        HCTL list = ce.control("CG");
        // Each line is set either way, so the lines the dialog selected beforehand, such as the
        // record's current category, do not remain in the answer.
        for (int i = 0; i < numberOf(list, "ListCount"); ++i)
            select(list, i, std::find(lines.begin(), lines.end(), i) != lines.end());
        clickControl(ce.control(button));
    });
}

} // namespace

// Tests that use startOn() get a database, its category names and its stored view on disk before
// the program opens the book. Categories are bits: category k is 1 << (k - 1), so a record in
// categories 1 and 3 holds 1 + 4 = 5. A record belongs to a view when the two share a bit.
class CategoriesWindowTest : public ContactBookTest {
protected:
    // BOOK.TDB with category names (index 0 is category 1) and a working view.
    std::string startOn(const std::vector<tlv::ContactRecord>& records, const std::vector<std::string>& names,
                        int view = 511) {
        std::string book = writeDatabase("BOOK.TDB", records);
        tlv::ChoiceList cat = tlv::defaultCategoryList();
        for (std::size_t k = 0; k < names.size(); ++k) tlv::setCategoryName(cat, int(k + 1), names[k]);
        EXPECT_TRUE(tlv::writeChoiceListFile(tlv::categoryFileName(book), cat));
        writeDatabaseSettings(book, [view](tlv::ChoiceList& fns) {
            // The default view 511 is the nine lowest bits together, which means all categories; 2
            // would show category 2 alone.
            tlv::setCategoryView(fns, view);
            fns.setBoolean(tlv::fns::FolderMode, 0);
        });
        start(book);
        EXPECT_TRUE(started());
        clickField("City");
        return book;
    }
    // Answers for the dialog must be queued with answer() before this call, since the click opens
    // the dialog and the pumping runs until it has been dealt with.
    void clickMembership() {
        testdisplay::clickWindow(VBGetControlHwnd(control("MemberShip")), 40, 8);
        testdisplay::pumpUntilIdle();
    }
    std::string indexCaption() { return std::get<std::string>(index().form().get("Caption")); }
    // Index -1 stands for a control that is not part of a control array; the Category menu items
    // are an array and need their number, 1 to 9.
    HCTL indexControl(const char* name, int i = -1) { return index().form().control(name, i); }
};

TEST_F(CategoriesWindowTest, ABadCategoryFileGivesTheDefaultsAndKeepsTheDatabase) {
    struct Case {
        const char* what;
        std::function<void(const std::string& file)> write;
    };
    // Four ways the file can be unusable: absent, unreadable, a valid list with the rows of
    // another table, and the right table with one row missing. The damaged text needs its explicit
    // length of 9 because it contains a zero byte, where a plain C string would end.
    const Case cases[] = {
        {"missing", [](const std::string&) {}},
        {"damaged", [](const std::string& f) { testsupport::writeFileBytes(f, std::string("\x0A\x00garbage", 9)); }},
        {"foreign", [](const std::string& f) {
             tlv::writeChoiceListFile(f, tlv::ChoiceList(tlv::databaseSettingsDefaults()));
         }},
        {"short", [](const std::string& f) {
             std::vector<tlv::SettingRow> rows = tlv::categoryListTable();
             rows.pop_back();
             tlv::writeChoiceListFile(f, tlv::ChoiceList(rows));
         }},
    };
    for (const Case& c : cases) {
        std::string book = writeDatabase("BOOK.TDB", {person("Al", "Ng"), person("Bo", "Ng")});
        std::string file = tlv::categoryFileName(book);
        // The previous case ends with a repaired file on disk, so it is removed first; otherwise
        // "missing" would depend on what ran before it.
        std::filesystem::remove(file);
        c.write(file);
        start(book);
        ASSERT_TRUE(started()) << c.what;
        EXPECT_EQ(session().RecordCount(), 2) << c.what;
        EXPECT_TRUE(shown.empty()) << c.what << ": no message";
        // Reading the file again, instead of asking the session, shows that the defaults were
        // written to disk and not merely used in memory.
        std::optional<tlv::ChoiceList> written = tlv::readChoiceListFile(file);
        ASSERT_TRUE(written) << c.what;
        EXPECT_TRUE(tlv::matchesTable(*written, tlv::categoryListTable(), tlv::CountRule::Exactly)) << c.what;
        EXPECT_EQ(tlv::definedCategoryCount(session().categoryNames), 0) << c.what;
    }
}

TEST_F(CategoriesWindowTest, TheSetupWindowSavesTheNamesAndCancelDropsEdits) {
    std::string book = startOn({person("Al", "Ng", "", 2)}, {}, 2);
    auto nameCategory = [](int k, const char* name, const char* button) {
        return act([=](host::Form& cat) {
            HCTL list = cat.control("CATS");
            EXPECT_EQ(numberOf(list, "ListCount"), 10);
            // Row k of the list belongs to category k, while the loaded names count from 0, so row
            // 2 is read back below as element 1. The List property gives a number here, which
            // CLB_SetText takes to identify the row.
            CLB_SetText(std::get<std::int32_t>(host::getProperty(list, "List", LONG(k))), name);
            clickControl(cat.control(button));
        });
    };
    answer({nameCategory(2, "Friends", "CancelButton")});
    choose("mnuCategorySetup");
    EXPECT_EQ(shown, Shown{"form: DataBase Category Setup"});
    EXPECT_EQ(tlv::loadCategoryNames(book)[1], "");
    // The view holds category 2 alone, and the caption puts that category's name in the brackets;
    // they stay empty because Cancel kept the name unset.
    EXPECT_EQ(indexCaption(), "Index []");

    answer({nameCategory(2, "Friends", "OkButton")});
    choose("mnuCategorySetup");
    EXPECT_EQ(tlv::loadCategoryNames(book)[1], "Friends");
    // OK must update both the file and the names held by the session, since the captions below
    // change without the book being reopened.
    EXPECT_EQ(session().categoryNames[1], "Friends");
    EXPECT_EQ(indexCaption(), "Index [Friends]");
    EXPECT_EQ(caption("MemberShip"), "Member Friends");
}

TEST_F(CategoriesWindowTest, TheDialogListsCategoriesUpToTheLastNamedOne) {
    startOn({person("Al", "Ng", "", 1), person("Bo", "Ng", "", 1)}, {"Family", "", "Work"});
    std::vector<std::string> lines;
    bool firstSelected = false;
    answer({act([&](host::Form& ce) {
        HCTL list = ce.control("CG");
        for (int i = 0; i < numberOf(list, "ListCount"); ++i) lines.push_back(lineOf(list, i));
        firstSelected = selected(list, 0) && !selected(list, 1) && !selected(list, 2);
        clickControl(ce.control("CancelButton"));
    })});
    clickMembership();
    EXPECT_EQ(shown, Shown{"form: Record Assignment"});
    // The list ends at the last named category, and the unnamed one in between keeps its place
    // under a substitute text. Line i therefore always means category i + 1.
    EXPECT_EQ(lines, (std::vector<std::string>{"Family", "Category 2", "Work"}));
    EXPECT_TRUE(firstSelected) << "the record's own category is selected";
    EXPECT_EQ(session().db.record(1).Category, 1) << "cancelled";

    // The member texts: a list of numbers, one name, all.
    answer({chooseLines({0, 2})});
    clickMembership();
    EXPECT_EQ(session().db.record(1).Category, 5);
    EXPECT_EQ(caption("MemberShip"), "Member 1,3");
    answer({act([](host::Form& ce) { clickControl(ce.control("AllButton")); })});
    clickMembership();
    // Three listed lines give 1 + 2 + 4 = 7, not 511: the All button does not reach categories
    // beyond the last named one.
    EXPECT_EQ(session().db.record(1).Category, 7) << "every listed category";
    // The dialog can give at most 7 with these names, so the value for all nine is set directly.
    // displayRecord() is then needed to refresh the caption.
    session().db.record(1).Category = 511;
    main().displayRecord(1);
    EXPECT_EQ(caption("MemberShip"), "Member All");
    answer({chooseLines({2})});
    clickMembership();
    EXPECT_EQ(caption("MemberShip"), "Member Work");
    EXPECT_TRUE(session().DirtyFlag());
}

TEST_F(CategoriesWindowTest, ARecordOfNoCategoryDisappearsAndComesBackInCategoryOne) {
    std::string book = startOn({person("Al", "Ng", "", 2), person("Bo", "Ng", "", 2)}, {"Family", "Friends"});
    answer({chooseLines({})});
    clickMembership();
    // A record with category 0 shares no bit with any view, not even 511, so it drops out of the
    // index while still counting in the total: one shown of two.
    EXPECT_EQ(session().db.record(1).Category, 0);
    EXPECT_EQ(indexCaptions(), (std::vector<std::string>{"Bo Ng"}));
    EXPECT_EQ(caption("TOTALREC"), "Records 1/2");
    ASSERT_TRUE(main().saveDatabase("---"));
    ASSERT_TRUE(main().openDatabase(book));
    // Opening a database turns category 0 into 1, so a record that no view could reach becomes
    // visible again after saving and reopening.
    EXPECT_EQ(session().db.record(1).Category, 1);
    EXPECT_EQ(indexCaptions(), (std::vector<std::string>{"Al Ng", "Bo Ng"}));
}

TEST_F(CategoriesWindowTest, MovingTheViewsOnlyRecordOutSwitchesToAllCategories) {
    startOn({person("Al", "Ng", "", 1), person("Bo", "Ng", "", 2)}, {"Family", "Friends"}, 2);
    ASSERT_EQ(text("FirstName"), "Bo");
    EXPECT_EQ(indexCaption(), "Index [Friends]");
    // Bo moves from category 2 to 1, and view 2 then matches no record. The second answer closes
    // the message that announces the switch to 511.
    answer({chooseLines({0}), ok()});
    clickMembership();
    EXPECT_EQ(shown, (Shown{"form: Record Assignment", kSwitchedToAll}));
    EXPECT_EQ(session().db.workingView, 511);
    EXPECT_EQ(indexCaption(), "Index [All]");
    EXPECT_EQ(indexCaptions().size(), 2u);
    // Bo was on display and stays there, although Al comes first in the wider view.
    EXPECT_EQ(text("FirstName"), "Bo");
}

TEST_F(CategoriesWindowTest, TheViewPopupListsTheNamedCategoriesAndOffersANewRecord) {
    startOn({person("Al", "Ng", "", 1), person("Bo", "Ng", "", 2)}, {"Family", "", "Work"});
    index().focus();
    host::raiseEvent(indexControl("Button3D4"), "Click");
    testdisplay::pumpUntilIdle();
    testdisplay::pressKey(VK_ESCAPE); // the popup was open
    // The popup follows the same rule as the dialog: items 1 to 3 are visible because category 3
    // is the last one named, and the unnamed second is included.
    for (int k = 1; k <= 9; ++k)
        EXPECT_EQ(numberOf(indexControl("Category", k), "Visible") != 0, k <= 3) << k;
    EXPECT_EQ(std::get<std::string>(host::getProperty(indexControl("Category", 2), "Caption")), "Category 2");
    EXPECT_EQ(std::get<std::string>(host::getProperty(indexControl("Category", 3), "Caption")), "Work");

    host::raiseEvent(indexControl("Category", 1), "Click");
    testdisplay::pumpUntilIdle();
    EXPECT_EQ(session().db.workingView, 1);
    EXPECT_EQ(indexCaption(), "Index [Family]");
    EXPECT_EQ(indexCaptions(), (std::vector<std::string>{"Al Ng"}));

    // Category 3 has no record: No goes back to all categories with a beep; Yes makes one there.
    answer({no()});
    // Tones are counted for the whole run, so the check compares with the count taken just before
    // the click.
    int tones = testdisplay::toneCount();
    host::raiseEvent(indexControl("Category", 3), "Click");
    testdisplay::pumpUntilIdle();
    EXPECT_EQ(shown, Shown{kOfferNewRecord});
    EXPECT_EQ(session().db.workingView, 511);
    EXPECT_EQ(testdisplay::toneCount(), tones + 1);
    answer({yes()});
    host::raiseEvent(indexControl("Category", 3), "Click");
    testdisplay::pumpUntilIdle();
    // Category 3 is bit value 4. The new record is given the same value, which makes it the only
    // one in the chosen view.
    EXPECT_EQ(session().db.workingView, 4);
    EXPECT_EQ(session().RecordCount(), 3);
    EXPECT_EQ(session().db.record(3).Category, 4);
    EXPECT_EQ(indexCaptions(), (std::vector<std::string>{"NewRecord3"}));

    typeInto("FirstName", "Dee"); // the new record is valid once it has a name
    host::raiseEvent(indexControl("AllCategories"), "Click");
    testdisplay::pumpUntilIdle();
    EXPECT_EQ(indexCaption(), "Index [All]");
}

TEST_F(CategoriesWindowTest, ControlOrTheMenuChoosesTheViewInTheDialog) {
    startOn({person("Al", "Ng", "", 1), person("Bo", "Ng", "", 4)}, {"Family", "Friends", "Work"});
    answer({chooseLines({0, 2})});
    // Control has to be down while the click is handled, because that is what selects the dialog
    // instead of the popup. It is released straight afterwards so that later input is not taken as
    // Control combinations.
    testdisplay::keyDown(VK_CONTROL);
    host::raiseEvent(indexControl("Button3D4"), "Click");
    testdisplay::keyUp(VK_CONTROL);
    testdisplay::pumpUntilIdle();
    EXPECT_EQ(shown, Shown{"form: Working Categories"});
    EXPECT_EQ(session().db.workingView, 5);
    EXPECT_EQ(indexCaption(), "Index [1,3]");
    // Nothing selected is no view: it is refused.
    answer({chooseLines({}), ok()});
    // Ctrl+W is the second way to the dialog. An empty selection would make the view 0, which no
    // record can match, so the earlier view of 5 stays.
    testdisplay::pressKey('W', testdisplay::Control);
    EXPECT_EQ(shown.back(), "message: Incorrect Category View");
    EXPECT_EQ(session().db.workingView, 5);
}

TEST_F(CategoriesWindowTest, WithoutNamedCategoriesTheCommandsSaySo) {
    startOn({person("Al", "Ng")}, {});
    clickMembership();
    host::raiseEvent(indexControl("Button3D4"), "Click");
    choose("mnuMarkedCategory");
    // All three commands stop at the message: no dialog appears in the list, which would otherwise
    // hold a "form:" entry.
    EXPECT_EQ(shown, (Shown{kNoCategories, kNoCategories, kNoCategories}));
}

TEST_F(CategoriesWindowTest, TheMarkedRecordsOfTheViewChangeCategoryUnlessCancelled) {
    std::vector<tlv::ContactRecord> records = {person("Al", "Ng", "", 1), person("Bo", "Ng", "", 1),
                                               person("Cy", "Ng", "", 2)};
    // Al is marked and in view 1, Bo is in the view but unmarked, and Cy is marked but in category
    // 2. Only Al meets both conditions, so each of the others tests one of them.
    records[0].Mark = "1";
    records[2].Mark = "1";
    startOn(records, {"Family", "Friends", "Work"}, 1);
    answer({act([](host::Form& ce) {
        EXPECT_EQ(std::get<std::string>(ce.get("Caption")), "All Marked Records - Change Category");
        clickControl(ce.control("CancelButton"));
    })});
    choose("mnuMarkedCategory");
    EXPECT_EQ(session().db.record(1).Category, 1) << "a cancelled dialog changes nothing";
    answer({chooseLines({0, 2})});
    choose("mnuMarkedCategory");
    // Al's new value 5 still contains bit 1, so he stays in the view and no switch to all
    // categories gets in the way.
    EXPECT_EQ(session().db.record(1).Category, 5);
    EXPECT_EQ(session().db.record(2).Category, 1) << "not marked";
    EXPECT_EQ(session().db.record(3).Category, 2) << "marked, but outside the view";
    EXPECT_TRUE(session().DirtyFlag());
}

TEST_F(CategoriesWindowTest, StoredViewsOfNoneOrEveryBitBecomeAllCategories) {
    struct Case {
        const char* stored;
        bool message;
    };
    // A stored 0 selects nothing and is reported with a message and a tone. A stored -1 has every
    // bit set, so it already covers all nine categories and is reduced to 511 silently.
    for (Case c : {Case{"0", true}, Case{"-1", false}}) {
        std::string book = writeDatabase("BOOK.TDB", {person("Al", "Ng")});
        writeDatabaseSettings(book, [&](tlv::ChoiceList& fns) { fns.setText(tlv::fns::CategoryView, c.stored); });
        shown.clear();
        const int tones = testdisplay::toneCount();
        start(book);
        ASSERT_TRUE(started());
        EXPECT_EQ(session().db.workingView, 511) << c.stored;
        // The session's settings are corrected as well as the view in use, so the two agree after
        // the start.
        EXPECT_EQ(session().databaseSettings.text(tlv::fns::CategoryView), "511") << c.stored;
        EXPECT_EQ(shown, c.message ? Shown{"message: Incorrect Category View"} : Shown{}) << c.stored;
        // The comparison is true just when a tone sounded since the count above, so the silent
        // case fails if it makes any sound.
        EXPECT_EQ(testdisplay::toneCount() > tones, c.message) << c.stored;
    }
}
