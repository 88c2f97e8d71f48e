#include "app/core/exchange.h"

#include <algorithm>

#include "app/core/database_file.h"
#include "app/core/import_support.h"
#include "app/core/notepad.h"
#include "platform/clock.h"
#include "platform/files.h"

namespace tlv {

namespace {

class FileCloser {
public:
    explicit FileCloser(HFILE file) : m_file(file) {}
    ~FileCloser() { _lclose(m_file); }
    FileCloser(const FileCloser&) = delete;
    FileCloser& operator=(const FileCloser&) = delete;

private:
    HFILE m_file;
};

// The length of an open file, with the position back at the start; -1 on failure.
LONG fileLength(HFILE file) {
    LONG length = _llseek(file, 0, 2);
    if (length < 0 || _llseek(file, 0, 0) != 0)
        return -1;
    return length;
}

} // namespace

ImportResult mergeDatabase(Database& db, const std::string& path, const Progress& progress) {
    ImportResult result;
    OFSTRUCT ofs;
    HFILE file = OpenFile(path.c_str(), &ofs, OF_READ);
    const std::string notFound = "The file " + cleanStr(path) + " was not found.";
    if (file == HFILE_ERROR) {
        result.message = notFound;
        return result;
    }
    FileCloser closer(file);
    LONG length = fileLength(file);
    if (length < 0) {
        result.message = notFound;
        return result;
    }
    // Record 1 tells whether the file is one of ours; the count is checked before the rest is
    // read, so that a file too large to merge is not read at all.
    const std::size_t n = std::size_t(length) / kDatabaseRecordSize;
    DatabaseRecord first;
    if (n == 0 || _hread(file, first.data(), LONG(first.size())) != LONG(first.size()) ||
        !isCurrentVersion(packedVersion(first.data()))) {
        result.message = "The file " + cleanStr(path) +
                         " was created using a version of Tolvera previous to V2.0.  Open this "
                         "file using this version of Tolvera and save it again.  While saving, "
                         "Tolvera will convert the file format.";
        return result;
    }
    if (db.recordCount() + long(n) > kMaxRecords) {
        result.message = tooManyRecordsMessage(cleanStr(path));
        return result;
    }
    // Read whole before anything is added: a read that fails leaves the database as it was.
    std::vector<char> bytes(n * kDatabaseRecordSize);
    std::copy(first.begin(), first.end(), bytes.begin());
    const LONG rest = LONG(bytes.size() - first.size());
    if (rest > 0 && _hread(file, bytes.data() + first.size(), rest) != rest) {
        result.message = notFound;
        return result;
    }
    db.DirtyFlag = true;
    db.records.reserve(db.records.size() + n);
    for (std::size_t i = 0; i < n; ++i) {
        db.records.push_back(unpackRecord(bytes.data() + i * kDatabaseRecordSize));
        if (progress)
            progress(int(i + 1));
    }
    result.added = int(n);
    checkImportedRecords(db);
    return result;
}

AppendResult appendOutgoing(Database& db, const std::string& path, CreateMissing create,
                            const Progress& progress) {
    AppendResult result;
    if (upperCase(path).find(".TDB") == std::string::npos) {
        result.message = "File name must end with .TDB";
        return result;
    }
    const std::string failure = "Unable to write into the file " + path + ".";
    // An append is the old records and the new ones, written as a whole new file: a kill or a
    // full disk leaves the old file as it was.
    std::string content;
    if (!platform::fileExists(path)) {
        if (create == CreateMissing::No) {
            result.status = AppendStatus::AskToCreate;
            result.message = "The DataBase file " + path + " does not exist, would you like to create it?";
            return result;
        }
    } else {
        std::optional<std::string> old = loadTextFile(path);
        if (!old) {
            result.message = failure;
            return result;
        }
        // An empty file holds no record to test and takes the records as they are.
        if (!old->empty() &&
            (old->size() < kDatabaseRecordSize || !isCurrentVersion(packedVersion(old->data())))) {
            result.message = "The file " + cleanStr(path) +
                             " was created using an older version of Tolvera.  Convert the file "
                             "to an Tolvera V2.0 file format.";
            return result;
        }
        // A piece of a record at the end is written over, as before.
        content = old->substr(0, old->size() / kDatabaseRecordSize * kDatabaseRecordSize);
    }
    DatabaseRecord bytes;
    int written = 0;
    for (ContactRecord& record : db.records) {
        if (!isOutgoing(record, db.workingView))
            continue;
        record.Version = "2.1";
        packRecord(record, bytes.data());
        content.append(bytes.data(), bytes.size());
        ++written;
        if (progress)
            progress(written);
    }
    // Nothing to append writes nothing: no empty file is made where none was.
    if (written > 0 && !writeTextFile(path, content)) {
        result.message = failure;
        return result;
    }
    result.written = written;
    result.status = AppendStatus::Written;
    return result;
}

std::optional<std::string> exportOutgoing(const Database& db, const std::vector<TemplateItem>& rows,
                                          const std::string& path, const Progress& progress) {
    std::string failure = "Cannot open the file \"" + cleanStr(path) + "\" for output.";
    std::string content;
    if (platform::fileExists(path)) {
        std::optional<std::string> old = loadTextFile(path);
        if (!old)
            return failure;
        content = std::move(*old);
    } else if (!platform::pathForCreate(path)) {
        return failure;
    }
    if (content.empty())
        content = composeOutgoing(db, rows, "\r\n", progress);
    else
        content += composeOutgoing(db, rows, "\r\n", progress);
    if (!writeTextFile(path, content))
        return "Unable to write into the file " + path + ".";
    return std::nullopt;
}

std::string composeOutgoing(const Database& db, const std::vector<TemplateItem>& rows, std::string_view after,
                            const Progress& progress) {
    const PreparedTemplate prepared(rows, ComposeMode::Values);
    std::string text;
    int count = 0;
    for (const ContactRecord& record : db.records) {
        if (!isOutgoing(record, db.workingView))
            continue;
        if (!prepared.composeInto(record, text))
            MessageBeep(0);
        text += after;
        if (progress)
            progress(++count);
    }
    return text;
}

} // namespace tlv
