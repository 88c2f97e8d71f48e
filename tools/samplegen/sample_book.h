// The sample contact book: its readable source (samples/sample_contacts.txt, whose format the
// file itself describes) read into records, and the database with its companions written from
// them through the contact book's own file writers.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "app/core/categories.h"
#include "app/core/record.h"

namespace samplegen {

struct SampleBook {
    tlv::CategoryNames categories; // Windows ANSI, "" for an unnamed category
    std::vector<tlv::ContactRecord> contacts;
};

struct ReadResult {
    SampleBook book;
    std::vector<std::string> errors; // "line N: what is wrong"; the book is only good without any
};
// Reads the UTF-8 source into records in Windows ANSI. Everything the database could not hold
// unchanged is an error: a character outside code page 1252, a value longer than its field, a
// contact in no category or one that is not a valid record.
ReadResult readSampleBook(std::string_view source);

// Writes `book` as folder/SAMPLE.TDB with SAMPLE.fns (the default database settings) and
// SAMPLE.CAT (the category names). An older SAMPLE.TDB is removed first, so that no backup is left
// beside it. Returns the errors; none when all three files were written.
std::vector<std::string> writeSampleDatabase(const SampleBook& book, const std::string& folder);

inline constexpr const char* kSampleDatabaseName = "SAMPLE.TDB";

} // namespace samplegen
