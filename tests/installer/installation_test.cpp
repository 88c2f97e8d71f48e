/*
 * Runs single script entries through installEntry against real directories in a temporary tree,
 * then checks the outcome, the files left on disk and the progress calls. The fixture prepares a
 * packed file, a plain file and a damaged one, and its run method performs one entry and records
 * the paths reported. Further tests cover the messages for failures, which failures end the
 * installation, and how a typed directory is cleaned up.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>

#include "installer/installation.h"
#include "platform/lzexpand.h"
#include "tests/support/temp_dir.h"
#include "tools/distbuilder/szdd_compressor.h"

namespace {

using namespace installer;
using testsupport::readFileBytes;
using testsupport::TempDir;
using testsupport::writeFileBytes;

class Installation : public ::testing::Test {
protected:
    Installation() {
        std::filesystem::create_directories(dir.file("source"));
        std::filesystem::create_directories(dir.file("dest"));
        std::filesystem::create_directories(dir.file("win/system"));
        // The second argument is the letter that the underscore stands for: BOOK.TD_ unpacks to
        // BOOK.TDB, so it is 'B'.
        writeFileBytes(dir.file("source/BOOK.TD_"), distbuilder::compressSzdd("new book", 'B'));
        writeFileBytes(dir.file("source/PLAIN.TXT"), "plain text");
        // An SZDD header takes 14 bytes, so 16 bytes keep it whole and leave 2 of the packed data.
        // The file opens as a packed one and fails while it is being expanded.
        writeFileBytes(dir.file("source/BAD.DA_"), distbuilder::compressSzdd("some data", 'T').substr(0, 16));
    }
    EntryOutcome run(const std::string& source, const std::string& name, const std::string& kind,
                     const std::string& mode) {
        // Cleared for each run, so `shown` describes the last entry alone and an empty string
        // means that no progress was reported.
        shown.clear();
        const EntryProgress progress{[this](const std::string& p) { shown += "source " + p + ";"; },
                                     [this](const std::string& p) { shown += "target " + p + ";"; }};
        return installEntry({source, name, kind, mode}, dirs, progress);
    }
    TempDir dir;
    // Built from `dir`, so it must stay declared after it: members are initialised in the order of
    // declaration. The constructor body then creates the directories named here.
    Directories dirs{dir.file("source"), dir.file("dest"), dir.file("win"), dir.file("win/system")};
    std::string shown;
};

TEST_F(Installation, ModesCopySkipAndErase) {
    // Kind and mode are matched without regard to case, and spaces around the kind are ignored.
    EXPECT_EQ(run("BOOK.TD_", "BOOK.TDB", " default ", "overwrite").result, EntryResult::Copied);
    EXPECT_EQ(readFileBytes(dir.file("dest/BOOK.TDB")), "new book");
    EXPECT_EQ(shown, "source " + dir.file("source/BOOK.TD_") + ";target " + dir.file("dest/BOOK.TDB") + ";");

    writeFileBytes(dir.file("dest/BOOK.TDB"), "the user's own book");
    // The file has other content than the packed one, so the comparison below proves that it was
    // left alone and not replaced by an equal copy.
    EXPECT_EQ(run("BOOK.TD_", "BOOK.TDB", "DEFAULT", "IFNOTEXIST").result, EntryResult::Skipped);
    EXPECT_EQ(readFileBytes(dir.file("dest/BOOK.TDB")), "the user's own book");
    EXPECT_EQ(shown, "");

    EXPECT_EQ(run("BOOK.TD_", "BOOK.TDB", "DEFAULT", "OVERWRITE").result, EntryResult::Copied);
    EXPECT_EQ(readFileBytes(dir.file("dest/BOOK.TDB")), "new book");

    EXPECT_EQ(run("BOOK.TD_", "BOOK.TDB", "DEFAULT", "ERASE").result, EntryResult::Erased);
    EXPECT_FALSE(std::filesystem::exists(dir.file("dest/BOOK.TDB")));
    // Erasing a file that is not there still counts as Erased, so an entry that removes an old
    // file also works on a first installation.
    EXPECT_EQ(run("BOOK.TD_", "BOOK.TDB", "DEFAULT", "ERASE").result, EntryResult::Erased); // nothing there

    EXPECT_EQ(run("PLAIN.TXT", "PLAIN.TXT", "windows", "IFNOTEXIST").result, EntryResult::Copied);
    EXPECT_EQ(readFileBytes(dir.file("win/PLAIN.TXT")), "plain text");
    // The copy made just before is in win, while this kind leads to win/system, so IFNOTEXIST
    // finds nothing there and copies.
    EXPECT_EQ(run("PLAIN.TXT", "PLAIN.TXT", "System", "IFNOTEXIST").result, EntryResult::Copied);
    EXPECT_TRUE(std::filesystem::exists(dir.file("win/system/PLAIN.TXT")));
}

TEST_F(Installation, BadEntriesAreReportedWithTheirMessages) {
    struct Case {
        const char* source;
        const char* name;
        const char* kind;
        const char* mode;
        EntryResult result;
        std::string message;
    } cases[] = {
        {"BOOK.TD_", "BOOK.TDB", "HOME", "OVERWRITE", EntryResult::InvalidKind,
         "Invalid Installation Command.  Please contact ZYR technical support for a new copy of the installation files."},
        {"BOOK.TD_", "BOOK.TDB", "DEFAULT", "REPLACE", EntryResult::InvalidMode,
         "Invalid Installation Mode.  Please contact ZYR technical support for a new copy of the installation files."},
        {"BOOK.TD_", "../BOOK.TDB", "DEFAULT", "OVERWRITE", EntryResult::OutsideDirectory, ""},
        {"BOOK.TD_", "..", "DEFAULT", "OVERWRITE", EntryResult::OutsideDirectory, ""},
        {"BOOK.TD_", "a\\b", "DEFAULT", "OVERWRITE", EntryResult::OutsideDirectory, ""},
        {"NONE.TD_", "NONE.TDB", "DEFAULT", "OVERWRITE", EntryResult::CannotOpenSource,
         "Installation abort:  Cannot open installation file (" + dir.file("source/NONE.TD_") +
             "): Make sure you have entered the correct path in which the installation files reside."},
        {"BAD.DA_", "BAD.DAT", "DEFAULT", "OVERWRITE", EntryResult::BadFormat,
         "Installation abort: Installation files are not in the correct format.  Obtain a new copy of the software."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const EntryOutcome outcome = run(c.source, c.name, c.kind, c.mode);
        EXPECT_EQ(outcome.result, c.result);
        // An empty message in the table means that just the result is compared for that case.
        if (!c.message.empty()) EXPECT_EQ(messageFor(outcome), c.message);
    }
    // Seen from dest, "../BOOK.TDB" would land in the root of the temporary tree, so that is where
    // a stray file is looked for.
    EXPECT_FALSE(std::filesystem::exists(dir.file("BOOK.TDB"))) << "a file outside the destination";
    EXPECT_FALSE(std::filesystem::exists(dir.file("dest/BAD.DAT"))) << "a torn copy";
}

TEST_F(Installation, ADestinationThatCannotBeWrittenEndsTheInstallation) {
    // This directory was never created, and the entry must fail rather than create it.
    dirs.destination = dir.file("missing");
    EntryOutcome outcome = run("BOOK.TD_", "BOOK.TDB", "DEFAULT", "OVERWRITE");
    EXPECT_EQ(outcome.result, EntryResult::CannotWriteTarget);
    EXPECT_TRUE(endsInstallation(outcome.result));
    EXPECT_EQ(messageFor(outcome), "Installation abort (" + dir.file("missing/BOOK.TDB") +
                                       "):  Cannot write to destination directory.  Make sure your destination "
                                       "directory is correct.");
    // The failure must not leave the source open: a handle still counted here would mean that the
    // error path skipped a close.
    EXPECT_EQ(platform::lz::openHandleCount(), 0u);
}

TEST(InstallationText, DirectoriesAreTrimmedAndTakeTheHomeDirectory) {
    // HOME is set so that the expected path is fixed; the change lasts for the rest of the test
    // process.
    setenv("HOME", "/home/jane", 1);
    EXPECT_EQ(directoryFromText("  ~/tolvera  "), "/home/jane/tolvera");
    EXPECT_EQ(directoryFromText("/opt/Tolvera/"), "/opt/Tolvera");
    // A slash at the end is dropped, except here, where it is the whole path and dropping it would
    // leave an empty one.
    EXPECT_EQ(directoryFromText("/"), "/");
    // The tilde stands for the home directory just at the start of the text; inside a name it is
    // an ordinary character.
    EXPECT_EQ(directoryFromText("a~/b"), "a~/b");
}

} // namespace
