// Database files (".TDB"): reading a whole file into the record array, creating one, saving it
// with its ".BAK" and ".TBB" backups, the companion names, the quick access list and the autosave
// intervals. Operations return the message the window shows; nothing here opens a window.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/core/record.h"

namespace tlv {

// The index list addresses its rows with signed 16-bit positions and keeps 26 letter folders
// beside the records, so a database may hold at most 32,767 - 26 records.
constexpr int kMaxRecords = 32767 - 26;

enum class OpenStatus { Opened, NotFound, NotADatabase, OlderVersion, TooLarge, ReadError };
// A file of an older version is read only after the user agreed to convert it.
enum class OlderVersion { Ask, Convert };

struct OpenResult {
    OpenStatus status = OpenStatus::NotFound;
    std::string message; // the message, or for OlderVersion the question to ask
    int droppedRecords = 0;
};

// Reads every record of `path` into `db` (replacing its records, setting fileName to the full
// path and CurrentRecord to 1). Upgrades "2.0" records, gives Category 0 the category 1, drops
// invalid records with one beep each and falls back to one "New DB" record. A file shorter than
// one record holds no record at all and is not taken for a database (NotADatabase): opening it
// as an empty one and saving would put a "New DB" record in the place of whatever it holds.
// `db` is left as it was unless the result is Opened. Progress is reported every 12 records from
// 100 records on.
OpenResult openDatabase(Database& db, const std::string& path, OlderVersion older = OlderVersion::Ask,
                        const Progress& progress = {});

// A name that matches "*.TDB" (without regard to case): what the start-up opens.
bool isDatabaseName(const std::string& path);
// Whether a file (or folder) of that name is there, found without regard to case.
bool fileExists(const std::string& path);
// Whether two names stand for the same file.
bool sameFile(const std::string& a, const std::string& b);

// The name a save or open uses: ".TDB" appended when the file name has no ".".
std::string withDatabaseExtension(const std::string& path);
// The file's name with everything from the first "." of its file name replaced by "." + ext:
// companionName("C:\\BOOKS\\FRIENDS.TDB", "fns") is "C:\\BOOKS\\FRIENDS.fns".
std::string companionName(const std::string& path, std::string_view ext);
std::string backupName(const std::string& path);     // ".BAK"
std::string autoBackupName(const std::string& path); // ".TBB"
std::string fileTitle(const std::string& path);      // the name after the last "\" or "/"

// Creates (or replaces) `path` as a one-record database: Organization "New DB", Version "2.0",
// Category 0. Returns the message to show on failure, nullopt on success.
std::optional<std::string> createDatabase(const std::string& path);
std::string fileExistsQuestion(const std::string& path); // asked before New erases a file

struct SaveOptions {
    bool automaticBackup = false; // the global setting "Automatic Backup"
    bool replaceReadOnly = false; // the user agreed to replace a file marked read-only
};
struct SaveResult {
    bool saved = false;
    std::string path;                  // the file written
    std::vector<std::string> messages; // to show, in order (a failed rename does not stop a save)
    bool autoBackupFailed = false;
    bool readOnlyTarget = false;       // not saved: the file is read-only; ask, then save with replaceReadOnly
};
// Writes every record with Version "2.1" to `path` ("---": the open file). The new file is
// written beside the old one under a temporary name and flushed; then the old file becomes the
// ".BAK" (by a second link, so that the database name always holds a whole file) and the new one
// takes the real name. Only a save that reached the disk updates the records' Version and clears
// DirtyFlag; a failed save leaves `db` and the file as they were. A file the user made read-only
// (no write permission for its owner) is not replaced: the save fails as the classic open for
// output did.
SaveResult saveDatabase(Database& db, const std::string& path, const SaveOptions& options = {},
                        const Progress& progress = {});

// Save As's name test; nullopt when the name is acceptable. The test ignores case.
std::optional<std::string> checkSaveAsName(const std::string& path);
std::string overwriteQuestion(const std::string& path);
std::string saveQuestion(const std::string& path); // asked on close when DirtyFlag is set

// The four quick access files, most recent first.
using QuickAccessFiles = std::array<std::string, 4>;
enum class OpenOrigin { Elsewhere, QuickAccessEntry };
// After an open with "Update according to the last four accessed files.": a new name (compared
// upper-cased) moves the others down and takes the first place, upper-cased.
void rotateQuickAccess(QuickAccessFiles& files, const std::string& path, OpenOrigin origin);
// "&1. " + the upper-case name when it matches "*.TDB", else only the prefix (also for the
// pattern "*.tdb" the entries hold before they name a file). `entry` is 1 to 4.
std::string quickAccessCaption(int entry, const std::string& name);
// The file to open for an entry, nullopt when the name does not match "*.TDB".
std::optional<std::string> quickAccessTarget(const std::string& name);

// The timer ticks (6000 ms each) of an "AutoSave Every" choice; nullopt for "Disabled" (the timer
// stops) and for an unknown text.
std::optional<int> autoSaveTickLimit(std::string_view choice);
class AutoSaveCounter {
public:
    // Counts one tick; true when the limit is reached (the count starts again).
    bool tick(int limit);
    int ticks() const { return m_ticks; }

private:
    int m_ticks = 0;
};

} // namespace tlv
