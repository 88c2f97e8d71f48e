// MForm ("Record Marking") and SMForm ("Mark Search"): every record of the index in a multi-
// selection list, a line selected for each marked record; "&OK" gives back which lines are
// selected. Mark Search selects or deselects the lines whose records hold a text.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "app/core/record.h"

namespace tlv20 {

void defineMarkForms();

// Shows Record Marking modally for `records` (in index order, with their index captions).
// nullopt when cancelled, else whether each line is selected.
std::optional<std::vector<bool>> chooseMarkedRecords(const tlv::Database& db, const std::vector<int>& records,
                                                     const std::vector<std::string>& captions);

} // namespace tlv20
