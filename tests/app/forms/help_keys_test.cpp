// F1 on the main window's menu entries opens the user guide at their topics.
#include "platform/keys.h"
#include "platform/testdisplay.h"
#include "tests/app/forms/contact_book_fixture.h"
#include "tests/support/help_recorder.h"

using namespace booktest;

class HelpKeysTest : public ContactBookTest {
protected:
    testsupport::HelpRecorder help;
};

TEST_F(HelpKeysTest, F1OnAHighlightedMenuEntryOpensItsTopic) {
    start(writeDatabase("BOOK.TDB", {person("Ann", "Lee", "Acme")}));
    ASSERT_TRUE(started());
    clickField("City"); // the keys go to the main window
    const struct {
        char menu; // the access key of its menu, which opens on the first entry
        int downs; // Down presses to the entry
        const char* entry;
        const char* topic;
    } entries[] = {
        {'F', 6, "Label Design...", "908"},        {'F', 7, "Form Design...", "909"},
        {'O', 0, "Global Settings...", "500"},     {'O', 1, "DataBase Specific Setup...", "907"},
        {'O', 3, "Modem Configuration...", "906"},
    };
    for (const auto& e : entries) {
        testdisplay::pressKey(e.menu, testdisplay::Alt);
        for (int i = 0; i < e.downs; ++i)
            testdisplay::pressKey(VK_DOWN);
        testdisplay::pressKey(VK_F1);
        testdisplay::pumpUntilIdle();
        EXPECT_EQ(help.recordedTopic(), e.topic) << e.entry;
    }
    EXPECT_TRUE(shown.empty()) << "no window opened for an entry that was only asked about";
}
