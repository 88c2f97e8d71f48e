// Start-up and shutdown of the contact book: the loader handshake, the start-up database, the
// window on the screen.
#include "tests/app/forms/contact_book_fixture.h"

#include <filesystem>

#include "platform/user.h"

using namespace booktest;

// Nothing answers the start here, so the program gives up before its form loads.
TEST_F(ContactBookTest, WithoutTheLoaderItBeepsAndEnds) {
    // The tone counter is a running total, so the beep shows as a difference from the count taken
    // before the start.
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
    // By the time start() returns, the first property has gone from the desktop window and the
    // second holds the main window's handle.
    EXPECT_FALSE(GetProp(GetDesktopWindow(), "TolveraHwnd"));
    EXPECT_EQ(GetProp(GetDesktopWindow(), "TolveraWorking").value(), main().form().hwnd().value());
    EXPECT_TRUE(testdisplay::nativeVisible(main().form().hwnd()));
    EXPECT_EQ(testdisplay::nativeTitle(main().form().hwnd()), "Tolvera Book - FRIENDS.TDB");
    EXPECT_EQ(text("FirstName"), "Ann");
    EXPECT_EQ(caption("TOTALREC"), "Records 2/2");
    EXPECT_EQ(std::get<std::string>(host::getProperty(host::form("TForm").control("TT"), "Caption")),
              "Position the mouse over a button, window or any object of significance and this window will "
              "tutor you.");

    choose("mnuExit");
    // Leaving through the menu must unload the form and also take the desktop property away, or it
    // would go on naming a window that has ended.
    EXPECT_FALSE(main().form().loaded());
    EXPECT_FALSE(GetProp(GetDesktopWindow(), "TolveraWorking"));
}

// The shipped sample database in the main window, as `make run` shows it first; the picture in
// docs/ (TOLVERA_UPDATE_DOCS=1 refreshes it).
TEST_F(ContactBookTest, TheSampleDatabaseInTheMainWindow) {
    // The test opens copies in its own folder, so nothing it does can change the shipped files.
    for (const char* name : {"SAMPLE.TDB", "SAMPLE.fns", "SAMPLE.CAT"})
        std::filesystem::copy_file(std::string(TOLVERA_SAMPLE_DIR) + "/" + name, home.file(name));
    start(home.file("SAMPLE.TDB"));
    ASSERT_TRUE(started());
    EXPECT_TRUE(shown.empty());
    EXPECT_GE(session().RecordCount(), 40);
    // With no record filtered out, both numbers of the caption equal the record count.
    EXPECT_EQ(caption("TOTALREC"), "Records " + std::to_string(session().RecordCount()) + "/" +
                                       std::to_string(session().RecordCount()));
    EXPECT_FALSE(text("LastName").empty());
    // The window is brought to the front and pending messages are handled first, so that the
    // picture shows it finished and uncovered.
    main().form().zorder(0);
    testdisplay::pumpUntilIdle();
    EXPECT_TRUE(testdisplay::saveWindowPng(main().form().hwnd(),
                                           testsupport::screenshotPath("tolvera-main.png").c_str(),
                                           testdisplay::Area::Window));
}
