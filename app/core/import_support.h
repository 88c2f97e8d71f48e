// What the imports from other programs' files share: reading a file piece by piece, fitting a
// text into its record field (line ends made CR LF, cut to the field's width) with a count of
// what was cut, and the message of an import that would make the database too large.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "app/core/record.h"

namespace tlv {

// Calls `piece` with the file's bytes in order, 64 KiB at a time. False when the file cannot be
// opened or read.
bool readFileInPieces(const std::string& path, const std::function<void(std::string_view)>& piece);

// The width of a member in the database file (0 for one that has no text field).
std::size_t fieldWidth(Field field);
// Address and Note keep their lines (every line end becomes CR LF); other members get one line,
// a line end becoming a blank. Blanks at both ends go.
std::string fieldText(Field field, std::string_view text);
// Every text of the record cut to its field's width, as a save cuts them.
void cutToFieldWidths(ContactRecord& record);
// Sets the member to fieldText(text) cut to the field's width (never between the CR and LF of a
// line end); counts a cut in `cut`.
void setField(ContactRecord& record, Field field, std::string_view text, int& cut);

// The message of an import that would grow the database past kMaxRecords.
std::string tooManyRecordsMessage(const std::string& path);
// The message of an import that stopped, after `added` records, because the database was full.
std::string databaseFullMessage(int added);

} // namespace tlv
