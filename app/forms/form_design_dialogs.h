// The small windows of Form Design: TableCreForm (copies of a label in rows and columns),
// CardPosForm (the exact place of a label) and MergeOrder (the order the labels take records).
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace tlv20 {

void defineFormDesignDialogs();

struct Duplication {
    int columns = 1;
    int rows = 1;
    double horizontalGutter = 0.1; // inches
    double verticalGutter = 0.2;
};
// nullopt for Cancel, or when a box holds no number of its range (a beep says so).
std::optional<Duplication> askDuplication();

struct Inches {
    double left = 0;
    double top = 0;
};
// The place in inches, shown as "00.00"; nullopt for Cancel.
std::optional<Inches> askPosition(Inches now);

// The captions in merge order, reordered by the user with Move Up and Move Down: the new order
// as positions of the list given (nullopt for Cancel).
std::optional<std::vector<std::size_t>> askMergeOrder(const std::vector<std::string>& captions);

} // namespace tlv20
