// The readers of the contact book's files, given what a hostile folder may hold at a file's
// path: a FIFO (which would block a reader for good) or a device. Each reader refuses it with
// its usual failure and returns at once.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <sys/stat.h>
#include <unistd.h>

#include "app/core/cardfile_import.h"
#include "app/core/choice_list_file.h"
#include "app/core/database_file.h"
#include "app/core/delimited_reader.h"
#include "app/core/labels.h"
#include "app/core/notepad.h"
#include "platform/module.h"
#include "tests/support/child_process.h"
#include "tests/support/temp_dir.h"

namespace {

struct Reader {
    const char* name;
    // True when the reader refused the file as it refuses one it cannot read.
    std::function<bool(const std::string& path)> refuses;
};

const Reader kReaders[] = {
    {"database",
     [](const std::string& path) {
         tlv::Database db;
         return tlv::openDatabase(db, path, tlv::OlderVersion::Convert).status != tlv::OpenStatus::Opened;
     }},
    {"settings list", [](const std::string& path) { return !tlv::readChoiceListFile(path); }},
    {"label", [](const std::string& path) { return tlv::loadLabelFile(path).message.has_value(); }},
    {"form", [](const std::string& path) { return tlv::loadFormFile(path).message.has_value(); }},
    {"notepad", [](const std::string& path) { return !tlv::loadTextFile(path); }},
    {"delimited import",
     [](const std::string& path) {
         tlv::Database db;
         return tlv::importDelimitedFile(db, {tlv::makeFieldItem("FirstName")}, path).added == 0 &&
                db.records.empty();
     }},
    {"Cardfile import",
     [](const std::string& path) {
         tlv::Database db;
         tlv::importCardfile(db, path);
         return db.records.empty();
     }},
};

TEST(HostilePaths, EveryReaderRefusesAFifoWithoutBlocking) {
    testsupport::TempDir dir;
    const std::string fifo = dir.file("HOSTILE.TDB");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    for (const Reader& reader : kReaders) {
        int status = testsupport::runForked(
            [&] {
                platform::programInstance();
                return reader.refuses(fifo) ? 0 : 1;
            },
            std::chrono::seconds(5));
        EXPECT_EQ(status, 0) << reader.name
                             << (status == -1 ? ": blocked on the FIFO" : ": took the FIFO for a file");
    }
}

TEST(HostilePaths, EveryReaderRefusesADevice) {
    for (const Reader& reader : kReaders) {
        int status = testsupport::runForked(
            [&] {
                platform::programInstance();
                return reader.refuses("/dev/zero") ? 0 : 1;
            },
            std::chrono::seconds(5));
        EXPECT_EQ(status, 0) << reader.name
                             << (status == -1 ? ": read /dev/zero without end" : ": read a device");
    }
}

} // namespace
