// SheetForm, the label sheet chooser of Form Design: the layouts of the label stock in a list.
#pragma once

#include <optional>
#include <vector>

#include "app/core/label_stock.h"

namespace tlv20 {

void defineSheetChooser();

// Shows the layouts modally; the chosen one, nullopt when the user cancelled or chose none.
std::optional<tlv::SheetLayout> chooseSheetLayout(const std::vector<tlv::SheetLayout>& layouts);

} // namespace tlv20
