#include "app/core/exchange.h"

#include <algorithm>

#include "app/core/database_file.h"
#include "app/core/import_support.h"
#include "app/core/notepad.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "platform/safe_write.h"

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

// The bytes an export gathers before they go to the file: small enough to stay in the cache
// while the records are composed into it, and reused for the whole export, so that 30,000
// records neither grow one string (copying it over at each growth) nor touch fresh memory.
constexpr std::size_t kExportChunk = 64 * 1024;

// By the time an export starts, the window's file dialog and MP have pushed the records out of
// the cache, and each record's fields are spread over some 520 bytes of it: asking for the
// record a few places ahead while this one is composed took about a third off the time an
// export of 30,000 records through the window spends working (the file's flush aside).
constexpr std::size_t kFetchAhead = 8;
void fetchAhead(const ContactRecord& record) {
    const char* bytes = reinterpret_cast<const char*>(&record);
    for (std::size_t at = 0; at < sizeof record; at += 64)
        __builtin_prefetch(bytes + at);
}

// Composes each outgoing record followed by `after` into `text`, calling `composed(text)` after
// each; progress counts them.
template <class AfterRecord>
void composeEachOutgoing(const Database& db, const std::vector<TemplateItem>& rows, std::string_view after,
                         const Progress& progress, std::string& text, AfterRecord&& composed) {
    const PreparedTemplate prepared(rows, ComposeMode::Values);
    int count = 0;
    const std::size_t total = db.records.size();
    for (std::size_t i = 0; i < total; ++i) {
        if (i + kFetchAhead < total)
            fetchAhead(db.records[i + kFetchAhead]);
        const ContactRecord& record = db.records[i];
        if (!isOutgoing(record, db.workingView))
            continue;
        if (!prepared.composeInto(record, text))
            MessageBeep(0);
        text += after;
        composed(text);
        if (progress)
            progress(++count);
    }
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
    const std::string failure = "Cannot open the file \"" + cleanStr(path) + "\" for output.";
    std::optional<std::string> old;
    if (platform::fileExists(path)) {
        old = loadTextFile(path);
        if (!old)
            return failure;
    }
    const std::optional<std::string> target = platform::pathForCreate(path);
    if (!target && !old)
        return failure;
    // The old lines and the new ones go to a new file that replaces the old one whole. A writer
    // that failed ignores what follows; every record is still composed, as when the file is fine.
    std::optional<platform::SafeFileWriter> writer;
    if (target)
        writer.emplace(*target);
    auto write = [&](std::string_view bytes) {
        if (writer)
            writer->write(bytes);
    };
    if (old)
        write(*old);
    std::string chunk;
    chunk.reserve(kExportChunk + 4096);
    composeEachOutgoing(db, rows, "\r\n", progress, chunk, [&](std::string& text) {
        if (text.size() < kExportChunk)
            return;
        write(text);
        text.clear();
    });
    write(chunk);
    if (!writer || !writer->commit())
        return "Unable to write into the file " + path + ".";
    return std::nullopt;
}

std::string composeOutgoing(const Database& db, const std::vector<TemplateItem>& rows, std::string_view after,
                            const Progress& progress) {
    std::string text;
    composeEachOutgoing(db, rows, after, progress, text, [](std::string&) {});
    return text;
}

} // namespace tlv
