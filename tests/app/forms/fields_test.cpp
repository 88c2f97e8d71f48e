// Editing the record fields of the main window: typing, the first-character filter of the index
// fields, ENTER, storing into the record when a field loses the focus, and the index entry
// following a changed name.
#include "tests/app/forms/contact_book_fixture.h"

#include "platform/keys.h"

using namespace booktest;

// Types into the fields of a three-record book through simulated keys and clicks, and checks the
// text, the focus, the stored record and the index list. An edit stays in its window until the
// focus moves elsewhere, so the tests click another field to have it stored. The second record has
// no personal name and is listed by its organization.
class FieldsTest : public ContactBookTest {
protected:
    void SetUp() override {
        ContactBookTest::SetUp();
        start(writeDatabase(
            "BOOK.TDB", {person("Ann", "Lee", "Acme"), person("", "", "Zeta Corp"), person("Bob", "Smith")}));
        ASSERT_TRUE(started());
    }
};

// The field is cleared first so that "3" really is the first character; it is dropped and "M" then
// starts the text.
TEST_F(FieldsTest, ADigitTypedFirstIntoAnIndexFieldIsDropped) {
    clearField("Organization");
    testdisplay::typeText("3M");
    EXPECT_EQ(text("Organization"), "M");
    // Not in the other fields.
    typeInto("City", "3rd Avenue");
    EXPECT_EQ(text("City"), "3rd Avenue");
}

// Enter in Title moves the focus and leaves no line break behind, while in Address it inserts CR
// LF and the focus stays.
TEST_F(FieldsTest, EnterMovesOnInTheListedOrderButBreaksLinesInTheAddress) {
    clickField("Title");
    testdisplay::pressKey(VK_RETURN);
    EXPECT_EQ(host::controlName(host::Screen::ActiveControl()), "Organization");
    EXPECT_EQ(text("Title"), "");
    clickField("Address");
    testdisplay::typeText("1 Main St\nSpringfield");
    EXPECT_EQ(text("Address"), "1 Main St\r\nSpringfield");
    EXPECT_EQ(host::controlName(host::Screen::ActiveControl()), "Address");
    // Zip Code on to Phone, as the order says (not to Country beside it).
    clickField("ZipCode");
    testdisplay::pressKey(VK_RETURN);
    EXPECT_EQ(host::controlName(host::Screen::ActiveControl()), "Phone");
}

TEST_F(FieldsTest, LeavingAChangedFieldStoresItAndMovesItsIndexEntry) {
    EXPECT_EQ(indexCaptions(), (std::vector<std::string>{"Ann Lee Acme", "Bob Smith", "Zeta Corp"}));
    int ann = session().CurrentRecord();
    EXPECT_FALSE(session().DirtyFlag());
    clickField("FirstName");
    // Home puts the caret before "Ann" wherever the click left it, so the result is "ZoAnn".
    testdisplay::pressKey(VK_HOME);
    testdisplay::typeText("Zo");
    EXPECT_EQ(session().db.record(ann).FirstName, "Ann") << "stored only when the field is left";
    clickField("City");
    EXPECT_EQ(session().db.record(ann).FirstName, "ZoAnn");
    EXPECT_TRUE(session().DirtyFlag());
    // "ZoAnn" sorts after "Zeta" because "o" follows "e", so the entry goes from first to last.
    EXPECT_EQ(indexCaptions(), (std::vector<std::string>{"Bob Smith", "Zeta Corp", "ZoAnn Lee Acme"}));
    // The record number stays the same although the entry's place in the index has changed.
    EXPECT_EQ(session().CurrentRecord(), ann);
    EXPECT_EQ(session().lastField, "FirstName");
    EXPECT_EQ(session().linkText, "Tolvera|Info!City");
}

TEST_F(FieldsTest, TabFollowsTheSameOrderAsEnter) {
    auto focused = [] { return host::controlName(host::Screen::ActiveControl()); };
    clickField("FirstName");
    std::vector<std::string> order{focused()};
    // The starting field is already in the list, so 13 presses give 14 names.
    for (int i = 0; i < 13; ++i) {
        testdisplay::pressKey(VK_TAB);
        order.push_back(focused());
    }
    EXPECT_EQ(order, (std::vector<std::string>{"FirstName", "LastName", "Title", "Organization", "Address", "City",
                                               "State", "ZipCode", "Phone", "Country", "SecondPhone", "Fax",
                                               "AddInfo", "Note"}));
    testdisplay::pressKey(VK_TAB, testdisplay::Shift);
    EXPECT_EQ(focused(), "AddInfo");
    clickField("Address");
    testdisplay::pressKey(VK_TAB, testdisplay::Shift);
    EXPECT_EQ(focused(), "Organization");
    EXPECT_EQ(text("Address"), "") << "no Tab character was typed";
    EXPECT_EQ(text("Note"), "");
}
