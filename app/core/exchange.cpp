#include "app/core/exchange.h"

#include "app/core/database_file.h"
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
    if (file == HFILE_ERROR) {
        result.message = "The file " + cleanStr(path) + " was not found.";
        return result;
    }
    FileCloser closer(file);
    LONG length = fileLength(file);
    std::vector<char> bytes(length > 0 ? std::size_t(length) : 0);
    if (length < 0 || _hread(file, bytes.data(), length) != length) {
        result.message = "The file " + cleanStr(path) + " was not found.";
        return result;
    }
    std::size_t n = bytes.size() / kDatabaseRecordSize;
    if (n == 0 || !isCurrentVersion(packedVersion(bytes.data()))) {
        result.message = "The file " + cleanStr(path) +
                         " was created using a version of Tolvera previous to V2.0.  Open this "
                         "file using this version of Tolvera and save it again.  While saving, "
                         "Tolvera will convert the file format.";
        return result;
    }
    if (db.recordCount() + long(n) > kMaxRecords) {
        result.message = "Merging the file " + cleanStr(path) + " would give more than " +
                         std::to_string(kMaxRecords) +
                         " records, the most a Tolvera DataBase file can hold.";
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
    OFSTRUCT ofs;
    long m = 0;
    HFILE file = OpenFile(path.c_str(), &ofs, OF_READ);
    if (file == HFILE_ERROR) {
        if (create == CreateMissing::No) {
            result.status = AppendStatus::AskToCreate;
            result.message = "The DataBase file " + path + " does not exist, would you like to create it?";
            return result;
        }
        file = OpenFile(path.c_str(), &ofs, OF_CREATE | OF_WRITE);
    } else {
        DatabaseRecord first{};
        LONG length = fileLength(file);
        // An empty file holds no record to test and takes the records as they are.
        bool read = length == 0 ||
                    (length > 0 && _lread(file, first.data(), UINT(first.size())) == first.size() &&
                     isCurrentVersion(packedVersion(first.data())));
        if (!read) {
            _lclose(file);
            result.message = "The file " + cleanStr(path) +
                             " was created using an older version of Tolvera.  Convert the file "
                             "to an Tolvera V2.0 file format.";
            return result;
        }
        m = length / long(kDatabaseRecordSize);
        _lclose(file);
        file = OpenFile(path.c_str(), &ofs, OF_WRITE);
    }
    if (file == HFILE_ERROR) {
        result.message = "Unable to write into the file " + path + ".";
        return result;
    }
    FileCloser closer(file);
    if (_llseek(file, LONG(m * long(kDatabaseRecordSize)), 0) < 0) {
        result.message = "Unable to write into the file " + path + ".";
        return result;
    }
    DatabaseRecord bytes;
    for (ContactRecord& record : db.records) {
        if (!isOutgoing(record, db.workingView))
            continue;
        record.Version = "2.1";
        packRecord(record, bytes.data());
        if (_lwrite(file, bytes.data(), UINT(bytes.size())) != bytes.size()) {
            result.message = "Unable to write into the file " + path + ".";
            return result;
        }
        ++result.written;
        if (progress)
            progress(result.written);
    }
    result.status = AppendStatus::Written;
    return result;
}

std::optional<std::string> exportOutgoing(const Database& db, const std::vector<TemplateItem>& rows,
                                          const std::string& path, const Progress& progress) {
    OFSTRUCT ofs;
    HFILE file = OpenFile(path.c_str(), &ofs, OF_WRITE);
    if (file == HFILE_ERROR)
        file = OpenFile(path.c_str(), &ofs, OF_CREATE | OF_WRITE);
    std::string failure = "Cannot open the file \"" + cleanStr(path) + "\" for output.";
    if (file == HFILE_ERROR)
        return failure;
    FileCloser closer(file);
    if (_llseek(file, 0, 2) < 0)
        return failure;
    int count = 0;
    for (const ContactRecord& record : db.records) {
        if (!isOutgoing(record, db.workingView))
            continue;
        std::string line = compose(rows, record, ComposeMode::Values) + "\r\n";
        if (_hwrite(file, line.data(), LONG(line.size())) != LONG(line.size()))
            return "Unable to write into the file " + path + ".";
        if (progress)
            progress(++count);
    }
    return std::nullopt;
}

} // namespace tlv
