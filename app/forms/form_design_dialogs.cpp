/*
 * Runs three small modal dialogs, each behind a function that loads its window, shows it and
 * returns nullopt when the user cancels. Their closing buttons leave an answer in the form's Tag
 * and hide it, and showModal turns that Tag into yes or no. defineFormDesignDialogs has to run
 * first, because the ask functions look the forms up by name and rely on the handlers it attaches.
 * The merge order being edited sits in one static list that askMergeOrder fills and returns and
 * the move handlers change.
 */
#include "app/forms/form_design_dialogs.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "app/forms/card_position.frm.h"
#include "app/forms/form_support.h"
#include "app/forms/merge_order.frm.h"
#include "app/forms/table_create.frm.h"

namespace tlv20 {

namespace {

constexpr int kMostCopies = 50; // rows or columns of one duplication

// Buttons that close a dialog leave their answer in the form's Tag.
void closeWith(host::Form& dialog, const char* button, const char* answer) {
    // The handler outlives this call and keeps the answer as a bare pointer, so the text passed in
    // has to last as long as the form; string literals do.
    dialog.on(button, "Click", [&dialog, answer](host::EventArgs&) {
        dialog.set("Tag", std::string(answer));
        dialog.hide();
    });
}

bool showModal(host::Form& dialog) {
    // Emptied first, so that an answer left from the last showing does not count and a dialog
    // closed without OK reads as Cancel.
    dialog.set("Tag", std::string());
    centreOnScreen(dialog);
    dialog.show(host::vbModal);
    return std::get<std::string>(dialog.get("Tag")) == "1";
}

std::optional<double> number(const std::string& text, double low, double high) {
    char* end = nullptr;
    const double value = std::strtod(text.c_str(), &end);
    // The whole text has to be one number: "12" passes, while "12x", an empty box, "inf" and a
    // value outside low..high give nullopt. Both limits are allowed.
    if (text.empty() || *end || !std::isfinite(value) || value < low || value > high) return std::nullopt;
    return value;
}

std::string twoPlaces(double inches) {
    char text[32];
    // Five characters at least, padded with zeros: 1.5 becomes "01.50".
    std::snprintf(text, sizeof text, "%05.2f", inches);
    return text;
}

// The merge order being edited: positions of the captions given.
std::vector<std::size_t>& editedOrder() {
    static std::vector<std::size_t> order;
    return order;
}

void showOrder(host::Form& dialog, const std::vector<std::string>& captions, int selected) {
    HCTL list = dialog.control("Order");
    host::clearList(list);
    for (std::size_t k : editedOrder())
        host::addItem(list, captions[k]);
    setNumber(list, "ListIndex", selected);
}

} // namespace

void defineFormDesignDialogs() {
    host::Form& table = host::defineForm(frm::table_create);
    closeWith(table, "Create", "1");
    closeWith(table, "CancelB", "");
    host::Form& position = host::defineForm(frm::card_position);
    closeWith(position, "OkB", "1");
    closeWith(position, "CancelB", "");
    host::Form& order = host::defineForm(frm::merge_order);
    closeWith(order, "OkB", "1");
    closeWith(order, "CancelB", "");
    auto move = [&order](int step) {
        HCTL list = order.control("Order");
        const int at = numberOf(list, "ListIndex");
        std::vector<std::size_t>& edited = editedOrder();
        const int to = at + step;
        // Nothing selected (-1), the first row moved up and the last row moved down all end here
        // with nothing changed.
        if (at < 0 || to < 0 || to >= int(edited.size())) return;
        std::swap(edited[std::size_t(at)], edited[std::size_t(to)]);
        // The handler does not have the captions, so it reads them back from the list. They get
        // the same swap as editedOrder, which keeps row k showing the caption of entry k.
        std::vector<std::string> shown;
        for (int i = 0; i < numberOf(list, "ListCount"); ++i)
            shown.push_back(std::get<std::string>(host::getProperty(list, "List", i)));
        std::swap(shown[std::size_t(at)], shown[std::size_t(to)]);
        host::clearList(list);
        for (const std::string& caption : shown)
            host::addItem(list, caption);
        setNumber(list, "ListIndex", to);
    };
    order.on("UpB", "Click", [move](host::EventArgs&) { move(-1); });
    order.on("DownB", "Click", [move](host::EventArgs&) { move(+1); });
}

std::optional<Duplication> askDuplication() {
    host::Form& table = host::form("TableCreForm");
    table.load();
    if (!showModal(table)) return std::nullopt;
    std::optional<double> columns = number(textOf(table.control("Columns")), 1, kMostCopies);
    std::optional<double> rows = number(textOf(table.control("Rows")), 1, kMostCopies);
    std::optional<double> across = number(textOf(table.control("HGutter")), 0, 22);
    std::optional<double> down = number(textOf(table.control("VGutter")), 0, 22);
    if (!columns || !rows || !across || !down) {
        host::beep();
        return std::nullopt;
    }
    // The cast cuts fractions off: 2.7 columns become 2.
    return Duplication{int(*columns), int(*rows), *across, *down};
}

std::optional<Inches> askPosition(Inches now) {
    host::Form& position = host::form("CardPosForm");
    position.load();
    setText(position.control("TopBox"), "Text", twoPlaces(now.top));
    setText(position.control("LeftBox"), "Text", twoPlaces(now.left));
    if (!showModal(position)) return std::nullopt;
    std::optional<double> top = number(textOf(position.control("TopBox")), 0, 99.99);
    std::optional<double> left = number(textOf(position.control("LeftBox")), 0, 99.99);
    if (!top || !left) {
        host::beep();
        return std::nullopt;
    }
    return Inches{*left, *top};
}

std::optional<std::vector<std::size_t>> askMergeOrder(const std::vector<std::string>& captions) {
    host::Form& order = host::form("MergeOrder");
    order.load();
    std::vector<std::size_t>& edited = editedOrder();
    edited.clear();
    for (std::size_t k = 0; k < captions.size(); ++k)
        edited.push_back(k);
    // An empty list gets -1, no selection, and the move buttons then do nothing.
    showOrder(order, captions, captions.empty() ? -1 : 0);
    if (!showModal(order)) return std::nullopt;
    // Entry k is the old position of the caption now in row k: A, B, C with A moved down once
    // gives {1, 0, 2}.
    return edited;
}

} // namespace tlv20
