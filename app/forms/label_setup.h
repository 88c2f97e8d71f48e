// LD, Label Design Setup: the grid ("Grid Width", "Grid Height", "Align to Grid", "Show Grid")
// and the test print ("X Offset (inches)", "Y Offset (inches)", "Zized Sample"), kept in the
// choice list file "LDS.CFG" of the program directory.
#pragma once

#include <string>

#include "app/core/labels.h"

namespace tlv20 {

void defineLabelSetup();
// The list read from "LDS.CFG" into the window's list (the defaults, written back, when the
// file cannot be read or does not hold its nine rows), and its values.
tlv::LabelSetup loadLabelSetup(const std::string& programDirectory);
// Shows the window modally: "&Ok" writes the list to "LDS.CFG", "&Cancel" reads it again from
// there. The values as they stand afterwards.
tlv::LabelSetup showLabelSetup(const std::string& programDirectory);

} // namespace tlv20
