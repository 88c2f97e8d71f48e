// The labels on the Form Design page picture: placing, selecting, dragging with the undo of the
// last move, skipping, exact positions, duplicates in rows and columns, Re-Assign, the merge
// order, and editing a placed label's file in the Label Design window.
#include <algorithm>
#include <cmath>

#include "app/core/database_file.h"
#include "app/core/label_stock.h"
#include "app/forms/form_design.h"
#include "app/forms/form_design_dialogs.h"
#include "app/forms/form_support.h"
#include "app/forms/label_design.h"
#include "app/forms/message_form.h"
#include "app/forms/sheet_chooser.h"

namespace tlv20 {

namespace {

// The buttons are compared whole, but kControlKey is one bit of the shift mask and is tested with
// &, so Ctrl together with Shift still counts as Ctrl.
constexpr SHORT kLeftButton = 1;
constexpr SHORT kRightButton = 2;
constexpr SHORT kControlKey = 2;
// Colours are written blue, green, red from the high byte down: 0xE0FFFF is full red and green
// with a little less blue, and 0x800000 is a dark blue.
constexpr std::int32_t kLabelPaper = 0xE0FFFF; // a pale yellow sheet
constexpr std::int32_t kSelectedPaper = 0x800000, kSelectedInk = 0xFFFFFF, kInk = 0x000000;

} // namespace

// A label's place in m_labels is its merge order, while its control number stays with it for life.
// After a reorder the label at position 0 may well be VO(3), so controls have to be reached
// through here and not by position.
HCTL FormDesignWindow::labelControl(std::size_t i) const {
    return control("VO", m_labels.at(i).control);
}

// Only the index is compared, so the control passed in should be one of the VO array. An index
// that no label holds gives nullopt.
std::optional<std::size_t> FormDesignWindow::labelOf(HCTL c) const {
    const int index = host::controlIndex(c);
    for (std::size_t i = 0; i < m_labels.size(); ++i)
        if (m_labels[i].control == index) return i;
    return std::nullopt;
}

std::size_t FormDesignWindow::addLabel(tlv::PlacedLabel label, double width, double height) {
    // One more than the highest number in use, and never below 1: with VO(1) and VO(3) on the page
    // the next is VO(4), and the gap is left alone.
    int index = 1;
    for (const PlacedOnPage& p : m_labels)
        index = std::max(index, p.control + 1);
    m_form.loadElement("VO", index);
    // The entry has to be in the list before showLabel, which reads it from there. The control
    // turns visible only after it has its caption, place and size.
    m_labels.push_back({std::move(label), width, height, index});
    const std::size_t i = m_labels.size() - 1;
    showLabel(i);
    setVisible(labelControl(i), true);
    return i;
}

// Brings the control in line with its entry, so it has to be called after a change to the file,
// place, size, skip or selection. The position is already in twips at the zoom shown, while the
// size is kept in inches and is scaled here.
void FormDesignWindow::showLabel(std::size_t i) {
    const PlacedOnPage& p = m_labels[i];
    HCTL c = labelControl(i);
    setText(c, "Caption", tlv::placedLabelCaption(p.label));
    host::moveControl(c, LONG(p.label.left), LONG(p.label.top), LONG(std::lround(tlv::zoomedSize(p.width, m_zoom))),
                      LONG(std::lround(tlv::zoomedSize(p.height, m_zoom))));
    const bool selected = m_selected.count(i) != 0;
    setNumber(c, "BackColor", selected ? kSelectedPaper : kLabelPaper);
    setNumber(c, "ForeColor", selected ? kSelectedInk : kInk);
}

bool FormDesignWindow::placeLabel(const std::string& labelFile) {
    std::optional<tlv::LabelDesign> label = readLabel(labelFile, false);
    if (!label) return false;
    tlv::PlacedLabel placed;
    placed.fileName = labelFile;
    // The new label becomes the only one selected, last in merge order. An unreadable file has
    // returned above, with the form untouched.
    select(addLabel(placed, label->width, label->height), false);
    m_changed = true;
    return true;
}

void FormDesignWindow::reassignSelected(const std::string& labelFile) {
    std::optional<tlv::LabelDesign> label = readLabel(labelFile, false);
    if (!label) return;
    // The labels keep their place, skip and merge order; only the file and the size taken from it
    // change.
    for (std::size_t i : m_selected) {
        m_labels[i].label.fileName = labelFile;
        m_labels[i].width = label->width;
        m_labels[i].height = label->height;
        showLabel(i);
    }
    if (!m_selected.empty()) m_changed = true;
}

void FormDesignWindow::duplicateSelected(int columns, int rows, double horizontalGutter, double verticalGutter) {
    if (m_selected.empty()) return;
    // A copy and not a reference, because addLabel grows m_labels and may move its entries. With
    // several labels selected, only the first in merge order is duplicated.
    const PlacedOnPage first = m_labels[*m_selected.begin()];
    const double stepX = tlv::zoomedSize(first.width + horizontalGutter, m_zoom);
    const double stepY = tlv::zoomedSize(first.height + verticalGutter, m_zoom);
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < columns; ++column) {
            if (row == 0 && column == 0) continue; // the label itself
            tlv::PlacedLabel copy = first.label;
            // Each place is reckoned from the first label and then rounded, so rounding does not
            // add up over the columns. 3 columns and 2 rows add 5 labels, row by row, and they
            // take records in that order.
            copy.left = std::round(first.label.left + column * stepX);
            copy.top = std::round(first.label.top + row * stepY);
            addLabel(copy, first.width, first.height);
        }
    }
    m_changed = true;
}

void FormDesignWindow::eraseSelected() {
    if (m_selected.empty()) return;
    // From the highest position down, because erasing moves later entries forward: with 1 and 3
    // selected, taking out 3 first leaves 1 where it was.
    for (auto it = m_selected.rbegin(); it != m_selected.rend(); ++it) {
        m_form.unloadElement("VO", m_labels[*it].control);
        m_labels.erase(m_labels.begin() + std::ptrdiff_t(*it));
    }
    m_selected.clear();
    // The undo entries hold positions in m_labels, which now may belong to other labels.
    m_undo.clear();
    m_changed = true;
}

void FormDesignWindow::toggleSkip(std::size_t i) {
    m_labels[i].label.skip = !m_labels[i].label.skip;
    showLabel(i);
    m_changed = true;
}

void FormDesignWindow::select(std::size_t i, bool addOrRemove) {
    std::set<std::size_t> before = m_selected;
    if (!addOrRemove) m_selected.clear();
    // With addOrRemove a selected label is dropped and another one joins; without it the label
    // ends up as the only one selected.
    if (addOrRemove && before.count(i))
        m_selected.erase(i);
    else
        m_selected.insert(i);
    // Only labels whose state differs are painted again.
    for (std::size_t k = 0; k < m_labels.size(); ++k)
        if (before.count(k) != m_selected.count(k)) showLabel(k);
}

// order[k] is the old position of the label that goes to place k: {2, 0, 1} brings the third label
// to the front. The list has to name each position once; one of another length is ignored.
void FormDesignWindow::reorder(const std::vector<std::size_t>& order) {
    if (order.size() != m_labels.size()) return;
    std::vector<PlacedOnPage> reordered;
    std::set<std::size_t> selected;
    for (std::size_t k = 0; k < order.size(); ++k) {
        reordered.push_back(m_labels.at(order[k]));
        // The selection follows the labels: in that example a selected old position 2 becomes 0.
        if (m_selected.count(order[k])) selected.insert(k);
    }
    // The order as it stands changes nothing, so the form is not marked as changed and the last
    // move can still be undone.
    if (std::all_of(order.begin(), order.end(), [n = std::size_t(0)](std::size_t k) mutable { return k == n++; }))
        return;
    m_labels = std::move(reordered);
    m_selected = std::move(selected);
    m_undo.clear();
    m_changed = true;
}

// ---- moving ---------------------------------------------------------------------------------

void FormDesignWindow::startDrag(std::size_t i, float x, float y, SHORT button, SHORT shift) {
    if (button == kRightButton) {
        toggleSkip(i);
        return;
    }
    if (button != kLeftButton) return;
    if (shift & kControlKey) {
        select(i, true);
        return;
    }
    // A label that is already selected keeps the whole selection, so that the drag moves all of
    // it; any other label is first selected alone.
    if (!m_selected.count(i)) select(i, false);
    m_dragged = i;
    // Where inside the label the mouse took hold; drop subtracts it, so the label does not jump to
    // put its corner under the mouse.
    m_grabX = x;
    m_grabY = y;
    host::drag(labelControl(i), host::vbBeginDrag);
}

void FormDesignWindow::drop(HCTL target, float x, float y) {
    if (!m_dragged) return;
    const std::size_t dragged = *m_dragged;
    m_dragged.reset();
    // The drop point is relative to the control under the mouse. Over a label at Left 1000, x 200
    // is 1200 on the page; over WorkArea with the page at Left -300, x 500 is 800.
    double left = x, top = y; // on the page picture
    if (host::controlName(target) == "VO") {
        left += numberOf(target, "Left");
        top += numberOf(target, "Top");
    } else if (host::controlName(target) == "WorkArea") {
        HCTL page = control("Page");
        left -= numberOf(page, "Left");
        top -= numberOf(page, "Top");
    }
    moveSelection(dragged, std::round(left - m_grabX), std::round(top - m_grabY));
}

// Moves label i to the place given and the rest of the selection by the same distance. A label
// that is not selected is selected alone first, and a move of no distance leaves the earlier undo
// in place.
void FormDesignWindow::moveSelection(std::size_t i, double left, double top) {
    if (i >= m_labels.size()) return;
    if (!m_selected.count(i)) select(i, false);
    const double dx = left - m_labels[i].label.left, dy = top - m_labels[i].label.top;
    if (dx == 0 && dy == 0) return;
    m_undo.clear();
    for (std::size_t k : m_selected) {
        tlv::PlacedLabel& label = m_labels[k].label;
        // The place before the move is kept, so undo also restores a label stopped at the edge:
        // one at 300 moved by -500 stops at 0 and goes back to 300.
        m_undo.emplace_back(k, tlv::Position{label.left, label.top});
        // A label keeps its top-left corner on the page.
        label.left = std::max(0.0, label.left + dx);
        label.top = std::max(0.0, label.top + dy);
        showLabel(k);
    }
    m_changed = true;
}

void FormDesignWindow::undoMove() {
    for (auto [k, at] : m_undo) {
        if (k >= m_labels.size()) continue;
        m_labels[k].label.left = at.left;
        m_labels[k].label.top = at.top;
        showLabel(k);
    }
    if (!m_undo.empty()) m_changed = true;
    // There is one step of undo; a second call finds the list empty and does nothing.
    m_undo.clear();
}

void FormDesignWindow::editPosition(std::size_t i) {
    const tlv::PlacedLabel& label = m_labels[i].label;
    const double perInch = tlv::zoomedSize(1, m_zoom);
    std::optional<Inches> at = askPosition({label.left / perInch, label.top / perInch});
    if (!at) return;
    // Selected alone first, or moveSelection would carry the other selected labels along.
    select(i, false);
    moveSelection(i, std::round(at->left * perInch), std::round(at->top * perInch));
}

// Label Sheet: a new form of the chosen sheet's labels, all of one label file: the selected
// label's, else a new blank label of the sheet's label size ("SHEETn.VOF", never a file that is
// there already).
void FormDesignWindow::fillFromSheet() {
    const std::optional<tlv::SheetLayout> sheet = chooseSheetLayout(tlv::loadSheetCatalogue().layouts);
    if (!sheet) return;
    // Taken before the form is cleared, since it comes from the selected label.
    std::string file = m_selected.empty() ? std::string() : m_labels[*m_selected.begin()].label.fileName;
    if (!askToSave()) return;
    // Skipped when a selected label gave the file. Otherwise the first free name of SHEET1 to
    // SHEET99 is used: with 1 and 2 present it is SHEET3.VOF. If all are taken, the name stays
    // empty and the form is left as it is.
    for (int n = 1; file.empty() && n < 100; ++n) {
        const std::string name = "SHEET" + std::to_string(n) + ".VOF";
        if (tlv::fileExists(labelPath(name))) continue;
        if (std::optional<std::string> failure = tlv::saveLabelFile(tlv::labelForSheet(*sheet), labelPath(name))) {
            showMessage(*failure);
            return;
        }
        file = name;
    }
    const std::optional<tlv::LabelDesign> label = file.empty() ? std::nullopt : readLabel(file, false);
    if (!label) return;
    // Cleared only now that the label file could be read, so a failure above leaves the old form
    // standing.
    clearForm();
    for (const tlv::PlacedLabel& placed : tlv::formFromSheet(*sheet, file, m_zoom).labels)
        addLabel(placed, label->width, label->height);
    m_changed = true;
}

// New Label with a label selected: the Label Design window on its file, and on return every
// label of that file takes the file's size.
void FormDesignWindow::editSelectedLabel() {
    // Needs a selected label; the first one's file is edited.
    const std::string file = m_labels[*m_selected.begin()].label.fileName;
    host::Form& designer = m_labelDesign.form();
    designer.load();
    // A window already open is hidden so that it can be shown again as a modal one.
    if (designer.visible()) designer.hide();
    setText(m_labelDesign.control("ModeL"), "Caption", "NOPRINT");
    // Emptied first so that the caption changes, and its event fires, even when the same file was
    // loaded before.
    setText(m_labelDesign.control("CLoadVo"), "Caption", "");
    setText(m_labelDesign.control("CLoadVo"), "Caption", labelPath(file));
    centreOnScreen(designer);
    designer.show(host::vbModal);
    // The modal window has closed by now and the file may have a new size. If it can't be read,
    // the sizes on the page stay.
    std::optional<tlv::LabelDesign> label = readLabel(file, true);
    if (!label) return;
    for (std::size_t k = 0; k < m_labels.size(); ++k) {
        if (m_labels[k].label.fileName != file) continue;
        m_labels[k].width = label->width;
        m_labels[k].height = label->height;
        showLabel(k);
    }
}

} // namespace tlv20
