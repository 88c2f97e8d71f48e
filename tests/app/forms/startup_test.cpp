// Start-up and shutdown of the contact book: the loader handshake, the start-up database, the
// window on the screen.
#include "tests/app/forms/contact_book_fixture.h"

#include "platform/user.h"

using namespace booktest;

TEST_F(ContactBookTest, WithoutTheLoaderItBeepsAndEnds) {
    int tones = testdisplay::toneCount();
    start("", false);
    EXPECT_FALSE(started());
    EXPECT_EQ(testdisplay::toneCount(), tones + 1);
    EXPECT_FALSE(main().form().loaded());
}

TEST_F(ContactBookTest, TheLoaderHearsThatTheWindowRuns) {
    std::string file = writeDatabase("FRIENDS.TDB", {person("Ann", "Lee"), person("Bob", "Smith")});
    start(file);
    ASSERT_TRUE(started());
    EXPECT_EQ(loaderMessages, std::vector<UINT>{WM_USER + 1});
    EXPECT_FALSE(GetProp(GetDesktopWindow(), "TolveraHwnd"));
    EXPECT_EQ(GetProp(GetDesktopWindow(), "TolveraWorking").value(), main().form().hwnd().value());
    EXPECT_TRUE(testdisplay::nativeVisible(main().form().hwnd()));
    EXPECT_EQ(testdisplay::nativeTitle(main().form().hwnd()), "Tolvera Book - FRIENDS.TDB");
    EXPECT_EQ(text("FirstName"), "Ann");
    EXPECT_EQ(caption("TOTALREC"), "Records 2/2");
    EXPECT_EQ(std::get<std::string>(host::getProperty(host::form("TForm").control("TT"), "Caption")),
              "Position the mouse over a button, window or any object of significance and this window will tutor you.");
    testdisplay::saveWindowPng(main().form().hwnd(), testsupport::screenshotPath("tolvera-main.png").c_str(),
                               testdisplay::Area::Window);

    choose("mnuExit");
    EXPECT_FALSE(main().form().loaded());
    EXPECT_FALSE(GetProp(GetDesktopWindow(), "TolveraWorking"));
}
