/*
 * Loads a database of fixed-size records into memory and writes it back, going from a path through
 * name lookup without regard to case, chunked reading or writing, and the backup steps. Opening
 * builds its records apart and hands them to the Database at the end; saving prepares the new file
 * first, then links the old one to its backup name, and commits after that. Both therefore change
 * the Database only once their file work has succeeded. The name helpers derive extensions and
 * companion names from the file name part of a path. The rest keeps the quick access list and
 * counts timer ticks for the autosave.
 */
#include "app/core/database_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <filesystem>
#include <memory>

#include "platform/clock.h"
#include "platform/files.h"
#include "platform/safe_write.h"
#include "platform/strings.h"

namespace tlv {

namespace fs = std::filesystem;

namespace {

constexpr UINT kBeep = 0;
// Open and save go through the file this many records at a time (236 KB): the whole file is
// never held as bytes beside the records.
constexpr int kRecordsPerRead = 64;
constexpr std::size_t kBytesPerWrite = kRecordsPerRead * kDatabaseRecordSize;

// Owns the handle from its construction on, so each early return of openDatabase closes the file.
class FileCloser {
public:
    explicit FileCloser(HFILE file) : m_file(file) {}
    ~FileCloser() {
        if (m_file != HFILE_ERROR)
            _lclose(m_file);
    }
    // Two copies would close the same handle twice.
    FileCloser(const FileCloser&) = delete;
    FileCloser& operator=(const FileCloser&) = delete;

private:
    HFILE m_file;
};

// Both separators count, since a path may be spelled the DOS or the Linux way. For
// "C:\BOOKS\FRIENDS.TDB" the last one is at 8, so the name starts at 9; without a separator it
// starts at 0.
std::size_t fileNameStart(const std::string& path) {
    std::size_t slash = path.find_last_of("\\/");
    return slash == std::string::npos ? 0 : slash + 1;
}

// The Linux path of a file that may not exist yet: the existing file or folder found without
// regard to case, else the folder so found and the name as given.
std::string hostPath(const std::string& path) {
    std::string linux = platform::linuxPath(path);
    if (auto existing = platform::resolvePathNoCase(linux))
        return *existing;
    // Nothing of that name exists, as for a new database, so only the folder can be matched; the
    // file name keeps the spelling given.
    fs::path p(linux);
    if (p.has_parent_path()) {
        if (auto folder = platform::resolvePathNoCase(p.parent_path().string()))
            return (fs::path(*folder) / p.filename()).string();
    }
    return linux;
}

// A bare file name has an empty parent path; "." makes it the current folder.
fs::path folderOf(const std::string& file) {
    fs::path folder = fs::path(file).parent_path();
    return folder.empty() ? fs::path(".") : folder;
}

// A new file beside `target` under a unique hidden name, opened for writing; -1 on failure.
int createTemporaryBeside(const std::string& target, std::string& tempPath) {
    // The temporary file must share the folder of the target, because rename and link work only
    // within one file system.
    std::string pattern = (folderOf(target) / ("." + fs::path(target).filename().string() + ".XXXXXX")).string();
    // mkostemp writes the chosen name over the six X characters, so it needs a writable buffer
    // that ends in NUL.
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    int fd = ::mkostemp(name.data(), O_CLOEXEC);
    // mkostemp creates the file readable and writable by its owner alone; the mode is widened so
    // that others can read it. tempPath is set only on success.
    if (fd >= 0) {
        ::fchmod(fd, 0644);
        tempPath = name.data();
    }
    return fd;
}

// Copies `source` over `target` through the safe writer, a chunk at a time.
bool copyReplacing(const std::string& source, const std::string& target) {
    int in = ::open(source.c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0)
        return false;
    platform::SafeFileWriter writer(target);
    std::unique_ptr<char[]> chunk(new char[kBytesPerWrite]);
    ssize_t n;
    // A read of 0 bytes is the end of the file and leaves the loop for the commit. A read
    // interrupted by a signal is tried again; another error or a failed write returns without a
    // commit.
    while (writer.ok() && (n = ::read(in, chunk.get(), kBytesPerWrite)) != 0) {
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 || !writer.write(chunk.get(), std::size_t(n))) {
            ::close(in);
            return false;
        }
    }
    ::close(in);
    return writer.commit();
}

// Gives `source`'s content the name `target` as well, replacing `target` in one step: a second
// link where the file system has them, a flushed copy elsewhere.
bool linkOrCopyReplacing(const std::string& source, const std::string& target) {
    std::string temp;
    int fd = createTemporaryBeside(target, temp);
    if (fd < 0)
        return false;
    ::close(fd);
    ::unlink(temp.c_str());
    // link refuses a name that already exists, which is why the temporary file is removed first
    // and only its name is used. The link goes to that name and not straight to the target, since
    // only rename can replace an existing file in one step.
    if (::link(source.c_str(), temp.c_str()) == 0) {
        if (::rename(temp.c_str(), target.c_str()) == 0)
            return true;
        ::unlink(temp.c_str());
        // Linking worked here but the replacement did not; the copy is kept for the case where no
        // link could be made.
        return false;
    }
    return copyReplacing(source, target);
}

} // namespace

std::string fileTitle(const std::string& path) {
    return path.substr(fileNameStart(path));
}

bool isDatabaseName(const std::string& path) {
    return platform::matchesPattern(path, "*.TDB");
}

// The error_code overload keeps exists from throwing, for example on a folder that may not be
// searched; such an error counts as not there.
bool fileExists(const std::string& path) {
    std::error_code error;
    return !path.empty() && fs::exists(hostPath(path), error);
}

// Compares resolved full paths, so spellings that differ in case or in being relative can match.
// An empty name equals nothing, not even another empty name.
bool sameFile(const std::string& a, const std::string& b) {
    return !a.empty() && !b.empty() && platform::fullPath(hostPath(a)) == platform::fullPath(hostPath(b));
}

// The search starts at the file name, so a dot in a folder does not count: "C:\BOOKS.OLD\FRIENDS"
// gets ".TDB". A name that ends in a dot has one and stays as it is.
std::string withDatabaseExtension(const std::string& path) {
    if (path.find('.', fileNameStart(path)) == std::string::npos)
        return path + ".TDB";
    return path;
}

// Cuts at the first dot of the file name, not the last: "FRIENDS.OLD.TDB" with "BAK" gives
// "FRIENDS.BAK". A dot in a folder name is passed over, and a name without a dot just gets the
// extension added.
std::string companionName(const std::string& path, std::string_view ext) {
    std::size_t dot = path.find('.', fileNameStart(path));
    std::string base = dot == std::string::npos ? path : path.substr(0, dot);
    return base + "." + std::string(ext);
}

std::string backupName(const std::string& path) {
    return companionName(path, "BAK");
}

std::string autoBackupName(const std::string& path) {
    return companionName(path, "TBB");
}

// Each failure returns before `db` is touched. With OlderVersion::Ask an older file ends in the
// question, and the caller opens it again with Convert once the user agrees.
OpenResult openDatabase(Database& db, const std::string& path, OlderVersion older,
                        const Progress& progress) {
    OpenResult result;
    // No name gives NotFound with an empty message, so there is nothing to show.
    if (path.empty())
        return result;
    OFSTRUCT ofs;
    HFILE file = OpenFile(path.c_str(), &ofs, OF_READ);
    if (file == HFILE_ERROR) {
        result.message = "The file " + path + " was not found.";
        return result;
    }
    FileCloser closer(file);
    // Seeking to the end yields the length; the second seek returns to the start, where the first
    // read has to begin.
    LONG length = _llseek(file, 0, 2);
    if (length < 0 || _llseek(file, 0, 0) != 0) {
        result.status = OpenStatus::ReadError;
        result.message = "The file " + path + " could not be read.";
        return result;
    }
    // The division rounds down, so trailing bytes that do not fill a whole record are ignored.
    long count = length / long(kDatabaseRecordSize);
    if (count > kMaxRecords) {
        result.status = OpenStatus::TooLarge;
        result.message = "The file " + path + " holds " + std::to_string(count) +
                         " records.  Tolvera can hold at most " + std::to_string(kMaxRecords) +
                         " records in one DataBase file.";
        return result;
    }

    // Tested before the read loop, which would otherwise run zero times and let the "New DB"
    // fallback below stand in for the file's content.
    if (count == 0) {
        result.status = OpenStatus::NotADatabase;
        result.message = "The file " + path + " is not a Tolvera DataBase file.";
        return result;
    }

    // Filled apart from `db`, so that a read error in a late chunk leaves the open database whole.
    std::vector<ContactRecord> records(static_cast<std::size_t>(count));
    // Not zero-filled: every byte used is read first.
    std::unique_ptr<char[]> buffer(new char[kDatabaseRecordSize * kRecordsPerRead]);
    bool converting = false;
    for (long first = 0; first < count; first += kRecordsPerRead) {
        // The last chunk may be smaller: 150 records are read as 64, 64 and 22.
        long chunk = std::min<long>(kRecordsPerRead, count - first);
        LONG bytes = LONG(chunk * long(kDatabaseRecordSize));
        if (_hread(file, buffer.get(), bytes) != bytes) {
            result.status = OpenStatus::ReadError;
            result.message = "The file " + path + " could not be read.";
            return result;
        }
        // Only the first record decides on the version of the whole file, before any record is
        // unpacked.
        if (first == 0 && !isCurrentVersion(packedVersion(buffer.get()))) {
            if (older == OlderVersion::Ask) {
                result.status = OpenStatus::OlderVersion;
                result.message = "The file " + path +
                                 " was created using an older version of Tolvera.  Convert to "
                                 "Tolvera V2.0 file format?";
                return result;
            }
            // The layout of those versions is not known here: they are read as the current one.
            converting = true;
        }
        for (long i = 0; i < chunk; ++i) {
            ContactRecord& record = records[std::size_t(first + i)];
            unpackRecord(buffer.get() + i * long(kDatabaseRecordSize), record);
            // A "2.0" record takes category 1 whatever it held; the test after this one covers
            // records of other versions whose category is 0. This upgrade does not set DirtyFlag
            // by itself.
            if (record.Version == "2.0") {
                record.Category = 1;
                record.Version = "2.1";
            }
            if (record.Category == 0)
                record.Category = 1;
            // Counts from 1 over the whole file, not within the chunk. With 100 records the
            // reports come at 12, 24 and so on up to 96, so the last one need not equal the total.
            long done = first + i + 1;
            if (progress && count >= 100 && done % 12 == 0)
                progress(int(done));
        }
    }

    // remove_if moves the valid records to the front in their old order and returns the first
    // place after them. The dropped ones must be counted before the erase, while end() still marks
    // the old size.
    auto invalid = std::remove_if(records.begin(), records.end(),
                                  [](const ContactRecord& r) { return !isValidRecord(r); });
    result.droppedRecords = int(records.end() - invalid);
    records.erase(invalid, records.end());
    for (int i = 0; i < result.droppedRecords; ++i)
        MessageBeep(kBeep);
    // An opened database holds at least one record, so CurrentRecord = 1 below names a real one.
    if (records.empty())
        records.push_back(newDatabaseRecord(1));

    // From here on nothing returns a failure, so `db` can be replaced.
    db.records = std::move(records);
    // The name as the disk spells it: the quick access entries hold their names upper-cased.
    db.fileName = platform::fullPath(hostPath(path));
    db.CurrentRecord = 1;
    // Converted records differ from what the disk holds, so the database counts as changed until
    // it is saved.
    db.DirtyFlag = converting;
    result.status = OpenStatus::Opened;
    return result;
}

// The record is written with Version "2.0" and Category 0; when openDatabase unpacks such a record
// it raises them to "2.1" and 1.
std::optional<std::string> createDatabase(const std::string& path) {
    ContactRecord record = newDatabaseRecord(0);
    record.Version = "2.0";
    DatabaseRecord bytes = packRecord(record);
    if (!platform::writeFileSafely(hostPath(path), std::string_view(bytes.data(), bytes.size())))
        return "Unable to open " + fileTitle(path) + " for output.  Check path and filename.";
    return std::nullopt;
}

std::string fileExistsQuestion(const std::string& path) {
    return "The file \"" + path + "\" Already exists.  It will be erased.  Do you want to continue?";
}

// The order of the steps matters: write the new file, link the old one to ".BAK", commit, then
// update `db`. db.fileName is not changed, so after a save under another name the caller has to
// set it.
SaveResult saveDatabase(Database& db, const std::string& path, const SaveOptions& options,
                        const Progress& progress) {
    SaveResult result;
    if (db.records.empty() || path.empty())
        return result;
    std::string name = withDatabaseExtension(path == "---" ? db.fileName : path);
    if (name.empty())
        return result;
    // Set before anything is written, so a failed save also tells which file it was meant for.
    result.path = name;
    std::string target = hostPath(name);

    // Unless the user agreed to it, a read-only target makes the writer refuse, and readOnlyTarget
    // tells the caller to ask.
    platform::SafeFileWriter writer(target, options.replaceReadOnly ? platform::ReadOnlyTarget::Replace
                                                                   : platform::ReadOnlyTarget::Refuse);
    if (!writer.ok()) {
        result.readOnlyTarget = writer.targetIsReadOnly();
        result.messages.push_back("Unable to open " + fileTitle(name) +
                                  " for output.  Check path and filename.");
        return result;
    }
    // Packed and written a chunk at a time, so that a save needs no second copy of the database.
    std::unique_ptr<char[]> chunk(new char[kBytesPerWrite]);
    for (std::size_t first = 0; first < db.records.size(); first += kRecordsPerRead) {
        std::size_t count = std::min<std::size_t>(kRecordsPerRead, db.records.size() - first);
        for (std::size_t i = 0; i < count; ++i) {
            char* out = chunk.get() + i * kDatabaseRecordSize;
            packRecord(db.records[first + i], out);
            // The version is stamped into the packed bytes, not into the record, so a save that
            // fails later leaves the records in memory with their old Version.
            std::copy_n("2.1", kVersionWidth, out + kVersionOffset);
            // Reports every 12 records whatever the total, without the minimum of 100 that opening
            // has.
            if (progress && (first + i + 1) % 12 == 0)
                progress(int(first + i + 1));
        }
        // Returning without a commit keeps the new content from taking the place of the target.
        if (!writer.write(chunk.get(), count * kDatabaseRecordSize)) {
            result.messages.push_back("Unable to save information into the file " + name + ".");
            return result;
        }
    }

    std::error_code error;
    // The first save under a name has no old file, so there is nothing to back up.
    if (fs::is_regular_file(target, error)) {
        // Must come before the commit, while the target name still stands for the old content. The
        // lookup finds a backup whose name differs in case, so that it is replaced and no second
        // one appears beside it.
        std::string backup = hostPath(backupName(target));
        if (!linkOrCopyReplacing(target, backup))
            result.messages.push_back("Cannot rename the file " + name + " to " + backupName(name));
    }
    if (!writer.commit()) {
        result.messages.push_back("Unable to save information into the file " + name + ".");
        return result;
    }

    // Only now does the disk hold "2.1" in each record, so memory may follow.
    for (ContactRecord& record : db.records)
        record.Version = "2.1";
    db.DirtyFlag = false;
    result.saved = true;

    // Runs after the commit, so ".TBB" holds the content just saved while ".BAK" holds the one
    // before it. A failure is reported apart and leaves the save successful.
    if (options.automaticBackup)
        result.autoBackupFailed = !linkOrCopyReplacing(target, hostPath(autoBackupName(target)));
    return result;
}

std::optional<std::string> checkSaveAsName(const std::string& path) {
    if (upperCase(path).find(".TDB") == std::string::npos)
        return std::string("File name must end with .TDB");
    return std::nullopt;
}

std::string overwriteQuestion(const std::string& path) {
    return "The file " + path + " exists.  Overwrite it?";
}

std::string saveQuestion(const std::string& path) {
    return "Would you like to save the file \"" + path + "\"?";
}

void rotateQuickAccess(QuickAccessFiles& files, const std::string& path, OpenOrigin origin) {
    // Opening from the list leaves its order alone.
    if (origin == OpenOrigin::QuickAccessEntry)
        return;
    std::string upper = upperCase(path);
    // A name already listed keeps its place; it is not moved to the front.
    for (const std::string& entry : files) {
        if (upperCase(entry) == upper)
            return;
    }
    // Runs from the end so that each entry is copied before it is overwritten; the last one drops
    // out. Adding E to A, B, C, D gives E, A, B, C.
    for (std::size_t i = files.size() - 1; i > 0; --i)
        files[i] = files[i - 1];
    files[0] = upper;
}

namespace {
// The entries start out holding the pattern "*.tdb" of their file dialog, which matches "*.TDB"
// as well; a pattern names no file.
bool isQuickAccessFile(const std::string& name) {
    return platform::matchesPattern(name, "*.TDB") && name.find_first_of("*?") == std::string::npos;
}
} // namespace

// The "&" makes the digit the menu's access key: entry 2 with "c:\books\friends.tdb" reads "&2.
// C:\BOOKS\FRIENDS.TDB".
std::string quickAccessCaption(int entry, const std::string& name) {
    std::string prefix = "&" + std::to_string(entry) + ". ";
    if (!isQuickAccessFile(name))
        return prefix;
    return prefix + upperCase(name);
}

std::optional<std::string> quickAccessTarget(const std::string& name) {
    if (!isQuickAccessFile(name))
        return std::nullopt;
    return withDatabaseExtension(name);
}

// The text must match exactly, case included. At 6 seconds a tick, "Five minutes" is 50 ticks, or
// 300 seconds.
std::optional<int> autoSaveTickLimit(std::string_view choice) {
    struct Limit {
        std::string_view choice;
        int ticks;
    };
    static constexpr Limit kLimits[] = {
        {"Minute", 10},       {"Five minutes", 50},  {"Ten minutes", 100},
        {"Fifteen minutes", 150}, {"Half an hour", 300}, {"Hour", 600},
    };
    for (const Limit& limit : kLimits) {
        if (limit.choice == choice)
            return limit.ticks;
    }
    return std::nullopt;
}

// With a limit of 10, nine calls return false and the tenth returns true and starts over. The
// count survives a change of limit, so a limit lowered to or below it fires on the next tick.
bool AutoSaveCounter::tick(int limit) {
    if (++m_ticks < limit)
        return false;
    m_ticks = 0;
    return true;
}

} // namespace tlv
