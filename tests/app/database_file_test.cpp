/*
 * Exercises opening, creating and saving database files, the file-name helpers that go with them,
 * the quick-access list and the auto-save counter. Most of the open and save tests build records
 * with person(), turn them into raw bytes with fileOf() or packed(), write those into a TempDir,
 * and then check the Database, the status and message, or the bytes on disk. A file is a plain run
 * of 3688-byte records, so a byte offset in a check is n * 3688 plus a place inside the record.
 * The beep count is shared state, so a test that reads it resets it first.
 */
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <random>
#include <string>

#include "app/core/database_file.h"
#include "platform/clock.h"
#include "tests/support/temp_dir.h"
#include "tests/support/unprivileged.h"

namespace {

using tlv::ContactRecord;
using tlv::Database;
using testsupport::readFileBytes;
using testsupport::TempDir;
using testsupport::writeFileBytes;

// An empty last name gives a record with no index text at all, which opening drops as blank. The
// Mark of one space comes back as an empty string after an open, as UpgradeRulesAndDroppedRecords
// checks.
ContactRecord person(const std::string& last, std::uint16_t category = 1,
                     const std::string& version = "2.1") {
    ContactRecord r;
    r.LastName = last;
    r.Category = category;
    r.Version = version;
    r.Mark = " ";
    return r;
}

// Built from an iterator range and not from a C string, so NUL bytes inside the record are kept
// and the length stays the full record size.
std::string packed(const ContactRecord& r) {
    tlv::DatabaseRecord bytes = tlv::packRecord(r);
    return std::string(bytes.begin(), bytes.end());
}

// The records are joined without header, separator or trailer. Two records therefore make 2 * 3688
// = 7376 bytes, and an empty list makes an empty file.
std::string fileOf(const std::vector<ContactRecord>& records) {
    std::string bytes;
    for (const ContactRecord& r : records)
        bytes += packed(r);
    return bytes;
}

// Uses EXPECT because a gtest ASSERT returns without a value, which cannot compile in a function
// that returns a Database. After a failed open the test goes on with whatever db holds, so callers
// that index records check recordCount() first or rely on the file they just wrote.
Database openOk(const std::string& path) {
    Database db;
    tlv::OpenResult result = tlv::openDatabase(db, path);
    EXPECT_EQ(result.status, tlv::OpenStatus::Opened) << result.message;
    return db;
}

// Each dropped record counts once in droppedRecords and sounds one beep, so three blank records
// give 3 and 3.
TEST(DatabaseOpen, AllBlankFileBecomesNewDbWithABeepPerRecord) {
    TempDir dir;
    writeFileBytes(dir.file("BLANK.TDB"), fileOf({person(""), person(""), person("")}));
    platform::resetBeepCount();
    Database db;
    tlv::OpenResult result = tlv::openDatabase(db, dir.file("BLANK.TDB"));
    EXPECT_EQ(result.status, tlv::OpenStatus::Opened);
    EXPECT_EQ(result.droppedRecords, 3);
    EXPECT_EQ(platform::beepCount(), 3u);
    // With nothing left to keep, opening supplies a single "New DB" record so that the database is
    // not empty. This does not count as a change by the user, hence the clear DirtyFlag.
    ASSERT_EQ(db.recordCount(), 1);
    EXPECT_EQ(db.record(1).Organization, "New DB");
    EXPECT_FALSE(db.DirtyFlag);
}

// Five records go in and four come out. "Old" is version 2.0, so its category 5 becomes 1 and its
// version 2.1; "Zero" has category 0, which also becomes 1; the "3M" record is dropped with one
// beep although its last name is valid; "Kept" is version 2.1 and keeps category 6. The records
// after the dropped one move up, so "Kept" is number 3.
TEST(DatabaseOpen, UpgradeRulesAndDroppedRecords) {
    TempDir dir;
    ContactRecord threeM = person("Lee");
    threeM.Organization = "3M";
    ContactRecord padded = person("  Smith  ");
    padded.Note = "note\r\nline two";
    writeFileBytes(dir.file("A.TDB"), fileOf({person("Old", 5, "2.0"), person("Zero", 0), threeM,
                                              person("Kept", 6), padded}));
    platform::resetBeepCount();
    Database db = openOk(dir.file("A.TDB"));
    EXPECT_EQ(platform::beepCount(), 1u);
    ASSERT_EQ(db.recordCount(), 4);
    EXPECT_EQ(db.record(1).Category, 1);
    EXPECT_EQ(db.record(1).Version, "2.1");
    EXPECT_EQ(db.record(2).Category, 1);
    EXPECT_EQ(db.record(3).LastName, "Kept");
    EXPECT_EQ(db.record(3).Category, 6);
    // Blanks around the last name are trimmed, while the line break inside the note must survive
    // unchanged.
    EXPECT_EQ(db.record(4).LastName, "Smith");
    EXPECT_EQ(db.record(4).Note, "note\r\nline two");
    EXPECT_EQ(db.record(4).Mark, "");
}

// The path is found without regard to case, but fileName takes the spelling of the directory
// entry, so later saves and comparisons work with the real name.
TEST(DatabaseOpen, TheFileNameIsSpeltAsOnTheDisk) {
    TempDir dir;
    writeFileBytes(dir.file("Friends.tdb"), fileOf({person("A")}));
    std::string upper = dir.path().string() + "/FRIENDS.TDB";
    EXPECT_EQ(openOk(upper).fileName, dir.file("Friends.tdb"));
}

// The name pattern, the existence check and the comparison all ignore case. An empty name is no
// file: it does not exist, and it is not even the same file as another empty name.
TEST(DatabaseNames, PatternExistenceAndSameness) {
    TempDir dir;
    writeFileBytes(dir.file("Friends.tdb"), "x");
    EXPECT_TRUE(tlv::isDatabaseName("c:\\x\\friends.Tdb"));
    EXPECT_FALSE(tlv::isDatabaseName("notes.txt"));
    EXPECT_TRUE(tlv::fileExists(dir.path().string() + "/FRIENDS.TDB"));
    EXPECT_FALSE(tlv::fileExists(dir.file("OTHER.TDB")));
    EXPECT_FALSE(tlv::fileExists(""));
    EXPECT_TRUE(tlv::sameFile(dir.file("Friends.tdb"), dir.path().string() + "/FRIENDS.TDB"));
    EXPECT_FALSE(tlv::sameFile(dir.file("Friends.tdb"), dir.file("OTHER.TDB")));
    EXPECT_FALSE(tlv::sameFile("", ""));
}

TEST(DatabaseOpen, TrailingPartialRecordIsIgnored) {
    TempDir dir;
    std::string two = fileOf({person("A"), person("B")});
    ASSERT_EQ(two.size(), 7376u);
    // The second round adds one byte, 7377 in all, which is two whole records and a remainder that
    // must not become a third.
    for (std::string bytes : {two, two + "x"}) {
        writeFileBytes(dir.file("P.TDB"), bytes);
        EXPECT_EQ(openOk(dir.file("P.TDB")).recordCount(), 2) << bytes.size();
    }
}

// The same Database is used for all three opens, so "Mine" shows that neither a missing file nor
// an unanswered version question replaces the records already loaded.
TEST(DatabaseOpen, FailuresLeaveTheDatabaseAlone) {
    TempDir dir;
    Database db;
    db.records.push_back(person("Mine"));
    tlv::OpenResult missing = tlv::openDatabase(db, dir.file("NONE.TDB"));
    EXPECT_EQ(missing.status, tlv::OpenStatus::NotFound);
    EXPECT_EQ(missing.message, "The file " + dir.file("NONE.TDB") + " was not found.");

    writeFileBytes(dir.file("OLD.TDB"), fileOf({person("Old", 1, "1.5")}));
    tlv::OpenResult old = tlv::openDatabase(db, dir.file("OLD.TDB"));
    EXPECT_EQ(old.status, tlv::OpenStatus::OlderVersion);
    EXPECT_EQ(old.message, "The file " + dir.file("OLD.TDB") +
                               " was created using an older version of Tolvera.  Convert to "
                               "Tolvera V2.0 file format?");
    EXPECT_EQ(db.record(1).LastName, "Mine");

    // Convert is the answer to the question in the message above. The records now replace "Mine",
    // and DirtyFlag is set because the converted form exists only in memory until a save.
    tlv::OpenResult converted = tlv::openDatabase(db, dir.file("OLD.TDB"), tlv::OlderVersion::Convert);
    EXPECT_EQ(converted.status, tlv::OpenStatus::Opened);
    EXPECT_EQ(db.record(1).LastName, "Old");
    EXPECT_TRUE(db.DirtyFlag);
}

// The lengths tried are 0, 26 and 3687 bytes, the last being one short of a record. Size alone
// decides here, and the loaded record must survive all three refusals.
TEST(DatabaseOpen, AFileShorterThanOneRecordIsNotADatabase) {
    TempDir dir;
    Database db;
    db.records.push_back(person("Mine"));
    for (std::string bytes : {std::string(), std::string("Dear Ann,\r\nsee you soon.\r\n"), std::string(3687, ' ')}) {
        writeFileBytes(dir.file("LETTER.TXT"), bytes);
        tlv::OpenResult result = tlv::openDatabase(db, dir.file("LETTER.TXT"));
        EXPECT_EQ(result.status, tlv::OpenStatus::NotADatabase) << bytes.size();
        EXPECT_EQ(result.message, "The file " + dir.file("LETTER.TXT") + " is not a Tolvera DataBase file.");
    }
    EXPECT_EQ(db.recordCount(), 1);
    EXPECT_EQ(db.record(1).LastName, "Mine");
}

TEST(DatabaseOpen, RefusesMoreRecordsThanTheIndexHolds) {
    // The sizes and the message text below use the literal 32741, so a changed limit stops the
    // build here and not in a puzzling failure later.
    static_assert(tlv::kMaxRecords == 32741);
    TempDir dir;
    std::string path = dir.file("HUGE.TDB");
    writeFileBytes(path, packed(person("First")));
    // Sparse files: one valid record, then blank ones that are dropped on the way.
    ASSERT_EQ(::truncate(path.c_str(), off_t(32741) * 3688), 0);
    Database full;
    EXPECT_EQ(tlv::openDatabase(full, path).status, tlv::OpenStatus::Opened) << "the limit itself is allowed";
    EXPECT_EQ(full.recordCount(), 1);

    // One record more is refused by count, although all but the first are blank and would be
    // dropped. The limit therefore applies to the records in the file, not to those that would be
    // kept.
    ASSERT_EQ(::truncate(path.c_str(), off_t(32741 + 1) * 3688), 0);
    Database db;
    tlv::OpenResult result = tlv::openDatabase(db, path);
    EXPECT_EQ(result.status, tlv::OpenStatus::TooLarge);
    EXPECT_NE(result.message.find("at most 32741 records"), std::string::npos) << result.message;
    EXPECT_TRUE(db.records.empty());
}

// The progress window counts every twelfth record: on open only from 100 records on.
TEST(DatabaseProgress, EveryTwelfthRecord) {
    TempDir dir;
    auto people = [](int count) {
        std::vector<ContactRecord> records;
        for (int i = 0; i < count; ++i)
            records.push_back(person("P" + std::to_string(i)));
        return records;
    };
    std::vector<int> reported;
    const tlv::Progress report = [&](int done) { reported.push_back(done); };
    // For 100 records the last report is 96 = 8 * 12, as the next step, 108, is past the end.
    // There is no closing report for the full count.
    const std::vector<int> upTo96{12, 24, 36, 48, 60, 72, 84, 96};

    writeFileBytes(dir.file("99.TDB"), fileOf(people(99)));
    Database db;
    ASSERT_EQ(tlv::openDatabase(db, dir.file("99.TDB"), tlv::OlderVersion::Ask, report).status, tlv::OpenStatus::Opened);
    EXPECT_EQ(reported, std::vector<int>{}) << "no progress under 100 records";

    writeFileBytes(dir.file("100.TDB"), fileOf(people(100)));
    ASSERT_EQ(tlv::openDatabase(db, dir.file("100.TDB"), tlv::OlderVersion::Ask, report).status, tlv::OpenStatus::Opened);
    EXPECT_EQ(reported, upTo96);

    // The callback only appends, so the numbers from the open must go before the save is checked.
    // Saving has no lower limit of 100: 25 records already report 12 and 24.
    reported.clear();
    db.records = people(25);
    ASSERT_TRUE(tlv::saveDatabase(db, dir.file("S.TDB"), {}, report).saved);
    EXPECT_EQ(reported, (std::vector<int>{12, 24}));
}

// Checks the raw bytes first, because opening changes them on the way in: the file holds version
// "2.0" and a category of two zero bytes at 3502, and the open turns that category into 1.
TEST(DatabaseCreate, OneNewDbRecordWithCategoryZeroUntilReopened) {
    TempDir dir;
    ASSERT_FALSE(tlv::createDatabase(dir.file("NEW.TDB")));
    std::string bytes = readFileBytes(dir.file("NEW.TDB"));
    ASSERT_EQ(bytes.size(), 3688u);
    EXPECT_EQ(bytes.substr(3608, 6), "New DB");
    EXPECT_EQ(bytes.substr(3504, 3), "2.0");
    EXPECT_EQ(bytes[3502], 0);
    EXPECT_EQ(bytes[3503], 0);
    Database db = openOk(dir.file("NEW.TDB"));
    ASSERT_EQ(db.recordCount(), 1);
    EXPECT_EQ(db.record(1).Category, 1);
}

TEST(DatabaseSave, WritesVersion21AndCutsTheNote) {
    TempDir dir;
    writeFileBytes(dir.file("S.TDB"), fileOf({person("A", 1, "2.0"), person("B", 2, "2.0")}));
    Database db = openOk(dir.file("S.TDB"));
    // The note field is 3010 bytes wide, from 492 up to the category at 3502, so 490 of these 3500
    // characters are cut, without a message.
    db.record(2).Note = std::string(3500, 'q');
    db.DirtyFlag = true;
    // The name "---" stands for the file the database was opened from, here S.TDB.
    tlv::SaveResult result = tlv::saveDatabase(db, "---");
    ASSERT_TRUE(result.saved);
    EXPECT_TRUE(result.messages.empty());
    EXPECT_FALSE(db.DirtyFlag);
    std::string bytes = readFileBytes(dir.file("S.TDB"));
    ASSERT_EQ(bytes.size(), 2 * 3688u);
    for (int n = 0; n < 2; ++n)
        EXPECT_EQ(bytes.substr(n * 3688 + 3504, 3), "2.1");
    EXPECT_EQ(bytes.substr(3688 + 492, 3010), std::string(3010, 'q'));
    EXPECT_EQ(openOk(dir.file("S.TDB")).record(2).Note, std::string(3010, 'q'));
}

// The first save has no older file to keep. The second moves the former contents to TWO.BAK, and
// automaticBackup also writes a copy of the new contents to TWO.TBB.
TEST(DatabaseSave, TwoSavesLeaveTheFirstInTheBak) {
    TempDir dir;
    Database db;
    db.records = {person("First")};
    std::string path = dir.file("TWO");
    ASSERT_TRUE(tlv::saveDatabase(db, path).saved); // ".TDB" appended
    std::string first = readFileBytes(dir.file("TWO.TDB"));
    db.records.push_back(person("Second"));
    tlv::SaveResult result = tlv::saveDatabase(db, path, {.automaticBackup = true});
    ASSERT_TRUE(result.saved);
    EXPECT_EQ(result.path, dir.file("TWO.TDB"));
    EXPECT_EQ(readFileBytes(dir.file("TWO.BAK")), first);
    std::string second = readFileBytes(dir.file("TWO.TDB"));
    EXPECT_EQ(second.size(), 2 * 3688u);
    EXPECT_EQ(readFileBytes(dir.file("TWO.TBB")), second);
    // Names that start with a dot are the sign of a leftover temporary file, so none may remain
    // after a successful save.
    for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
        EXPECT_NE(entry.path().filename().string()[0], '.') << "temporary file left behind";
}

// Goes through four refusals: a missing folder, a folder without write permission, a read-only
// file and an empty database. The disk and DirtyFlag must stay as they were, or the user would
// lose the only hint that work is unsaved.
TEST(DatabaseSave, FailedSaveKeepsMemoryFileAndFlag) {
    TempDir dir;
    Database db;
    db.records = {person("Kept", 1, "2.0")};
    db.DirtyFlag = true;
    tlv::SaveResult missingFolder = tlv::saveDatabase(db, dir.file("nofolder/X.TDB"));
    EXPECT_FALSE(missingFolder.saved);
    ASSERT_EQ(missingFolder.messages.size(), 1u);
    EXPECT_EQ(missingFolder.messages[0], "Unable to open X.TDB for output.  Check path and filename.");
    EXPECT_TRUE(db.DirtyFlag);
    // The version stamp 2.1 belongs to a successful save, so the record in memory still says 2.0.
    EXPECT_EQ(db.record(1).Version, "2.0");

    // A folder the user may not write into (root may: the save runs as another user then).
    std::string folder = dir.file("ro");
    std::filesystem::create_directory(folder);
    writeFileBytes(folder + "/R.TDB", "old");
    ::chmod(dir.path().c_str(), 0755);
    ::chmod(folder.c_str(), 0555);
    // The outcome comes back as one string, holding the saved state, the flag and the first
    // message, so a single comparison covers all three. An empty optional means that the save
    // could not be run as another user, and value_or turns that into readable text.
    std::optional<std::string> readOnly = testsupport::runUnprivileged([&] {
        tlv::SaveResult result = tlv::saveDatabase(db, folder + "/R.TDB");
        return std::string(result.saved ? "saved" : "not saved") + (db.DirtyFlag ? ", dirty: " : ", clean: ") +
               (result.messages.empty() ? "" : result.messages[0]);
    });
    ::chmod(folder.c_str(), 0755);
    EXPECT_EQ(readOnly.value_or("the save could not run as another user"),
              "not saved, dirty: Unable to open R.TDB for output.  Check path and filename.");
    EXPECT_EQ(readFileBytes(folder + "/R.TDB"), "old");
    // A read-only database stays as it is, even for root.
    writeFileBytes(dir.file("LOCKED.TDB"), "locked");
    ::chmod(dir.file("LOCKED.TDB").c_str(), 0444);
    tlv::SaveResult locked = tlv::saveDatabase(db, dir.file("LOCKED.TDB"));
    EXPECT_FALSE(locked.saved);
    EXPECT_EQ(locked.messages, std::vector<std::string>{"Unable to open LOCKED.TDB for output.  Check path and filename."});
    EXPECT_EQ(readFileBytes(dir.file("LOCKED.TDB")), "locked");
    EXPECT_FALSE(std::filesystem::exists(dir.file("LOCKED.BAK")));
    EXPECT_TRUE(db.DirtyFlag);

    // A database without records is not written at all, so no file of zero length appears that
    // could not be opened again.
    Database none;
    EXPECT_FALSE(tlv::saveDatabase(none, dir.file("N.TDB")).saved);
    EXPECT_FALSE(std::filesystem::exists(dir.file("N.TDB")));
}

// A save keeps the permissions of the file it replaces, and a file marked read-only is replaced
// only when the user agreed.
TEST(DatabaseSave, KeepsPermissionsAndAsksForAReadOnlyFile) {
    TempDir dir;
    Database db;
    db.records = {person("New")};
    std::string privateFile = dir.file("P.TDB");
    writeFileBytes(privateFile, packed(person("Old")));
    ::chmod(privateFile.c_str(), 0600);
    // The umask belongs to the whole process, so the old value is kept and put back right after
    // the save.
    mode_t oldMask = ::umask(077);
    EXPECT_TRUE(tlv::saveDatabase(db, privateFile).saved);
    ::umask(oldMask);
    struct stat st;
    ASSERT_EQ(::stat(privateFile.c_str(), &st), 0);
    // st_mode also holds the file type; the mask 07777 leaves just the permission bits for the
    // comparison.
    EXPECT_EQ(st.st_mode & 07777, 0600u);

    std::string readOnlyFile = dir.file("R.TDB");
    writeFileBytes(readOnlyFile, packed(person("Old")));
    ::chmod(readOnlyFile.c_str(), 0444);
    db.DirtyFlag = true;
    tlv::SaveResult refused = tlv::saveDatabase(db, readOnlyFile);
    EXPECT_FALSE(refused.saved);
    EXPECT_TRUE(refused.readOnlyTarget);
    EXPECT_TRUE(db.DirtyFlag);
    EXPECT_EQ(readFileBytes(readOnlyFile), packed(person("Old")));

    // With consent the contents change, yet the new file is read-only again, so the next save has
    // to ask once more.
    tlv::SaveOptions agreed;
    agreed.replaceReadOnly = true;
    EXPECT_TRUE(tlv::saveDatabase(db, readOnlyFile, agreed).saved);
    EXPECT_EQ(openOk(readOnlyFile).record(1).LastName, "New");
    ASSERT_EQ(::stat(readOnlyFile.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0444u);
}

// A child saves two different states over and over; it is killed at a random moment, and the
// database file (and its ".BAK") must then hold one of the two states whole.
TEST(DatabaseSave, KilledWhileSavingLeavesAWholeFile) {
    TempDir dir;
    std::string path = dir.file("CRASH.TDB");
    Database a, b;
    // The two states differ in length, 40 * 3688 = 147520 and 70 * 3688 = 258160 bytes, so a file
    // cut short or mixed from both matches neither.
    for (int i = 0; i < 40; ++i)
        a.records.push_back(person("Alpha" + std::to_string(i)));
    for (int i = 0; i < 70; ++i)
        b.records.push_back(person("Beta" + std::to_string(i)));
    ASSERT_TRUE(tlv::saveDatabase(a, path).saved);
    std::string stateA = readFileBytes(path);
    ASSERT_TRUE(tlv::saveDatabase(b, path).saved);
    std::string stateB = readFileBytes(path);

    // A fixed seed repeats the same series of delays, from 0.2 to 20 milliseconds, on each run
    // with the same library.
    std::mt19937 random(12345);
    for (int kill = 0; kill < 50; ++kill) {
        pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // The loop has no exit, so the child never gets back into gtest or to the TempDir
            // destructor, which would delete the folder under the parent. It starts with b and
            // then alternates.
            for (int round = 0;; ++round) {
                Database& db = round % 2 ? a : b;
                tlv::saveDatabase(db, path);
            }
        }
        ::usleep(useconds_t(std::uniform_int_distribution<int>(200, 20000)(random)));
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        // Read only after waitpid has reaped the child, so nothing is writing any more. Plain ==
        // inside ASSERT_TRUE keeps a failure from printing both files.
        std::string now = readFileBytes(path);
        ASSERT_TRUE(now == stateA || now == stateB) << "kill " << kill << ": " << now.size() << " bytes";
        std::string backup = readFileBytes(dir.file("CRASH.BAK"));
        ASSERT_TRUE(backup == stateA || backup == stateB) << "kill " << kill;
    }
}

// A companion name swaps the extension and keeps the case of the one given. backupName cuts at the
// first dot of the file name, so FRIENDS.OLD.TDB gives FRIENDS.BAK, while dots in folder names
// such as a.b do not count. checkSaveAsName returns a message for a bad name and nothing for a
// good one.
TEST(DatabaseNames, CompanionsAndBackups) {
    EXPECT_EQ(tlv::companionName("C:\\BOOKS\\FRIENDS.TDB", "fns"), "C:\\BOOKS\\FRIENDS.fns");
    EXPECT_EQ(tlv::companionName("C:\\BOOKS\\FRIENDS.TDB", "CAT"), "C:\\BOOKS\\FRIENDS.CAT");
    EXPECT_EQ(tlv::backupName("/home/a.b/FRIENDS.OLD.TDB"), "/home/a.b/FRIENDS.BAK");
    EXPECT_EQ(tlv::autoBackupName("FRIENDS.TDB"), "FRIENDS.TBB");
    EXPECT_EQ(tlv::withDatabaseExtension("/x.y/FRIENDS"), "/x.y/FRIENDS.TDB");
    EXPECT_EQ(tlv::withDatabaseExtension("FRIENDS.tdb"), "FRIENDS.tdb");
    EXPECT_EQ(tlv::checkSaveAsName("a.txt").value_or(""), "File name must end with .TDB");
    EXPECT_FALSE(tlv::checkSaveAsName("a.tdb"));
}

// A file already listed, in whatever case, leaves the order alone. A new one goes to the front in
// upper case and pushes the last out, here D.TDB. A file opened from a quick-access entry does not
// rotate the list, so E.TDB stays first.
TEST(QuickAccess, RotationAndCaptions) {
    tlv::QuickAccessFiles files{"A.TDB", "B.TDB", "C.TDB", "D.TDB"};
    tlv::rotateQuickAccess(files, "b.tdb", tlv::OpenOrigin::Elsewhere); // already there
    EXPECT_EQ(files, (tlv::QuickAccessFiles{"A.TDB", "B.TDB", "C.TDB", "D.TDB"}));
    tlv::rotateQuickAccess(files, "e.tdb", tlv::OpenOrigin::Elsewhere);
    EXPECT_EQ(files, (tlv::QuickAccessFiles{"E.TDB", "A.TDB", "B.TDB", "C.TDB"}));
    tlv::rotateQuickAccess(files, "f.tdb", tlv::OpenOrigin::QuickAccessEntry);
    EXPECT_EQ(files[0], "E.TDB");
    EXPECT_EQ(tlv::quickAccessCaption(1, "c:\\x\\e.tdb"), "&1. C:\\X\\E.TDB");
    EXPECT_EQ(tlv::quickAccessCaption(4, ""), "&4. ");
    EXPECT_EQ(tlv::quickAccessTarget("notes.txt"), std::nullopt);
    // The entries' default is their dialog's pattern, which names no file.
    EXPECT_EQ(tlv::quickAccessCaption(2, "*.tdb"), "&2. ");
    EXPECT_EQ(tlv::quickAccessTarget("*.tdb"), std::nullopt);
    EXPECT_EQ(tlv::quickAccessTarget("a.tdb").value_or(""), "a.tdb");
}

// The limits are all built on ten ticks a minute: half an hour is 30 * 10 = 300. "Disabled" has no
// limit, which is not the same as a limit of zero.
TEST(AutoSave, TickLimits) {
    struct Case {
        const char* choice;
        std::optional<int> ticks;
    } cases[] = {{"Minute", 10},       {"Five minutes", 50}, {"Ten minutes", 100},
                 {"Fifteen minutes", 150}, {"Half an hour", 300}, {"Hour", 600},
                 {"Disabled", std::nullopt}};
    for (const Case& c : cases)
        EXPECT_EQ(tlv::autoSaveTickLimit(c.choice), c.ticks) << c.choice;
    tlv::AutoSaveCounter counter;
    int saves = 0;
    for (int i = 0; i < 25; ++i)
        saves += counter.tick(10) ? 1 : 0;
    // With a limit of 10 the counter fires on ticks 10 and 20 and starts again from zero each
    // time, which leaves 5 of the 25.
    EXPECT_EQ(saves, 2);
    EXPECT_EQ(counter.ticks(), 5);
}

} // namespace
