// The objects of the Label Design window: each is a 3D text O(n) on the label area, showing its
// field names, its text or its template's sample in its font (a face the system lacks shows as
// "Arial"), sized to what it shows and aligned on the label. Selection, dragging with the grid,
// the undo of the last move, the font dialog and the information line.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "app/core/template_file.h"
#include "app/forms/form_support.h"
#include "app/forms/label_design.h"
#include "app/forms/message_form.h"
#include "app/forms/system_calls.h"

namespace tlv20 {

namespace {

constexpr const char* kScreenFallbackFont = "Arial";
constexpr const char* kNewObjectFont = "Arial";
constexpr double kNewObjectSize = 10;
constexpr std::int32_t kPaper = 0xFFFFFF, kInk = 0x000000;
constexpr std::int32_t kSelectedPaper = 0x800000, kSelectedInk = 0xFFFFFF; // RGB(0, 0, 128), white
constexpr SHORT kLeftButton = 1;
constexpr SHORT kControlKey = 2;
constexpr long kTwipsPerPixel = 15;
constexpr int kFontDialog = 4;
constexpr LONG kFontDialogFlags = 0x00000001 | 0x00000100; // CF_SCREENFONTS | CF_EFFECTS
constexpr int kCancelled = 32755;

// The size is rounded to hundredths and %g drops trailing zeros, so 10 shows as "10" and 9.754 as
// "9.75".
std::string pointSize(double size) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", std::round(size * 100) / 100);
    return text;
}

// The lengths are compared first because std::equal with three iterators reads as many characters
// of b as a has.
bool sameFace(const std::string& a, const std::string& b) {
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return std::tolower(x) == std::tolower(y); });
}

} // namespace

// Turns a control of the array O into a position in m_label.objects. The two numbers part after an
// erase: with controls 1, 2 and 3, erasing the middle object leaves control 3 at position 1.
std::optional<std::size_t> LabelDesignWindow::objectOf(HCTL control) const {
    const int index = host::controlIndex(control);
    for (std::size_t i = 0; i < m_label.objects.size(); ++i)
        if (m_label.objects[i].Control == index) return i;
    return std::nullopt;
}

HCTL LabelDesignWindow::objectControl(std::size_t i) const {
    return control("O", m_label.objects.at(i).Control);
}

std::vector<std::size_t> LabelDesignWindow::selection() const {
    return {m_selected.begin(), m_selected.end()};
}

double LabelDesignWindow::labelWidthTwips() const {
    return m_label.width * tlv::kTwipsPerInch;
}
double LabelDesignWindow::labelHeightTwips() const {
    return m_label.height * tlv::kTwipsPerInch;
}

// The new control index is one above the highest in use, and at least 1. Gaps are not filled:
// beside controls 1 and 3 the next object gets 4. The returned value is the position in
// m_label.objects, not this control index.
std::size_t LabelDesignWindow::placeObject(tlv::LabelObject object) {
    int index = 1;
    for (const tlv::LabelObject& o : m_label.objects)
        index = std::max(index, o.Control + 1);
    m_form.loadElement("O", index);
    object.Control = std::int16_t(index);
    m_label.objects.push_back(std::move(object));
    const std::size_t i = m_label.objects.size() - 1;
    showObject(i);
    setVisible(objectControl(i), true);
    return i;
}

// A template whose file gives no rows shows its file name instead. With an empty database the
// sample is composed from a default ContactRecord.
std::string LabelDesignWindow::sampleText(const tlv::LabelObject& object) {
    if (object.Kind != tlv::kTemplateObject) return object.Text;
    const std::vector<tlv::TemplateItem>* rows = templateRows(object.Text);
    if (!rows) return object.Text;
    const tlv::ContactRecord first = m_session.RecordCount() > 0 ? m_session.db.record(1) : tlv::ContactRecord{};
    return tlv::compose(*rows, first, tlv::ComposeMode::Sample);
}

// The order matters: fitObject measures the FontName and Caption read back from the control, and
// applyAlignment needs the Width and Height that fitObject has just set.
void LabelDesignWindow::showObject(std::size_t i) {
    const tlv::LabelObject& object = m_label.objects[i];
    HCTL c = objectControl(i);
    // Only the control gets the fallback face. The object keeps the chosen name, so the design
    // does not lose it on a system without that font.
    const std::string face = system::fontAvailable(object.FontName) ? object.FontName : kScreenFallbackFont;
    setText(c, "FontName", face);
    host::setProperty(c, "FontSize", object.fontSize);
    setNumber(c, "FontBold", object.bold ? -1 : 0);
    setNumber(c, "FontItalic", object.italic ? -1 : 0);
    setNumber(c, "FontUnderline", object.underline ? -1 : 0);
    setNumber(c, "FontStrikethru", object.strikethrough ? -1 : 0);
    setText(c, "Caption", sampleText(object));
    fitObject(i);
    applyAlignment(i);
    paintSelection(i);
}

// Measures with the face the control really has, not the one the object asks for. Both sides are
// at least two pixels, 30 twips, so an object with an empty text can still be seen and grabbed; a
// text 600 twips wide gives a control of 615.
void LabelDesignWindow::fitObject(std::size_t i) {
    const tlv::LabelObject& object = m_label.objects[i];
    HCTL c = objectControl(i);
    system::ScreenFont font{textOf(c, "FontName"), object.fontSize, object.bold, object.italic};
    system::TextExtent extent = system::screenTextExtent(font, textOf(c, "Caption"));
    // A pixel more than the text, so that the word wrap of the 3D text never breaks a line.
    host::moveControl(c, numberOf(c, "Left"), numberOf(c, "Top"), std::max(extent.width + kTwipsPerPixel, 2 * kTwipsPerPixel),
                      std::max(extent.height, 2 * kTwipsPerPixel));
}

// Works out the position from the alignment, the label size and the control's size, so it has to
// run again whenever one of these changes. The result is rounded to whole twips and stored in the
// object as well, which keeps the design and the screen in step.
void LabelDesignWindow::applyAlignment(std::size_t i) {
    tlv::LabelObject& object = m_label.objects[i];
    HCTL c = objectControl(i);
    tlv::Position at = tlv::applyAlignment(object.Alignment, {object.left, object.top}, labelWidthTwips(),
                                           labelHeightTwips(), numberOf(c, "Width"), numberOf(c, "Height"));
    object.left = std::round(at.left);
    object.top = std::round(at.top);
    host::moveControl(c, LONG(object.left), LONG(object.top));
}

void LabelDesignWindow::paintSelection(std::size_t i) {
    HCTL c = objectControl(i);
    const bool selected = m_selected.count(i) != 0;
    setNumber(c, "BackColor", selected ? kSelectedPaper : kPaper);
    setNumber(c, "ForeColor", selected ? kSelectedInk : kInk);
}

// The selection, the undo list and the dragged object are kept as positions in m_label.objects, so
// they must be dropped together with the objects. The controls go first, while their indexes can
// still be read. m_changed is left to the caller.
void LabelDesignWindow::removeAllObjects() {
    for (const tlv::LabelObject& object : m_label.objects)
        m_form.unloadElement("O", object.Control);
    m_label.objects.clear();
    m_selected.clear();
    m_undo.clear();
    m_dragged.reset();
    m_lastLoaded.clear(); // the design no longer holds the file the command channel loaded
    if (m_form.loaded()) setText(control("Info"), "Caption", "");
}

// ---- selection and the information line -----------------------------------------------------

void LabelDesignWindow::select(std::size_t i, bool addOrRemove) {
    if (i >= m_label.objects.size()) return;
    // The former selection is kept for comparison, so that only objects whose state differs are
    // repainted.
    std::set<std::size_t> before = m_selected;
    if (!addOrRemove) m_selected.clear();
    // With addOrRemove a selected object is taken out and an unselected one joins; without it,
    // object i ends as the only one selected.
    if (addOrRemove && m_selected.count(i))
        m_selected.erase(i);
    else
        m_selected.insert(i);
    for (std::size_t k = 0; k < m_label.objects.size(); ++k)
        if (before.count(k) != m_selected.count(k)) paintSelection(k);
    showInformation(i);
}

void LabelDesignWindow::clearSelection() {
    std::set<std::size_t> before;
    // The selection must be empty before the repaint, because paintSelection looks the object up
    // in m_selected to pick its colours.
    before.swap(m_selected);
    for (std::size_t k : before)
        if (k < m_label.objects.size()) paintSelection(k);
}

void LabelDesignWindow::showInformation(std::size_t i) {
    const tlv::LabelObject& object = m_label.objects[i];
    std::string info = object.FontName + " " + pointSize(object.fontSize) + "Pt";
    if (object.bold) info += " Bold";
    if (object.underline) info += " Underlined";
    if (object.strikethrough) info += " Strike";
    if (object.italic) info += " Italic";
    // The family reported for the control's font is compared with the one the design asks for. An
    // object in a missing face has Arial in its control, so when Arial is what the system shows,
    // the line ends with "(screen simulation by Arial)".
    const std::string shown =
        system::shownFontFamily({textOf(objectControl(i), "FontName"), object.fontSize, object.bold, object.italic});
    if (!shown.empty() && !sameFace(shown, object.FontName)) info += " (screen simulation by " + shown + ")";
    setText(control("Info"), "Caption", info);
}

// ---- placing --------------------------------------------------------------------------------

namespace {

// Control is not set here; placeObject assigns it when the control is loaded. Without fontFrom the
// object starts in Arial 10.
tlv::LabelObject newObject(std::int16_t kind, std::string text, const tlv::LabelObject* fontFrom) {
    tlv::LabelObject object;
    object.Kind = kind;
    object.Text = std::move(text);
    object.FontName = kNewObjectFont;
    object.fontSize = kNewObjectSize;
    if (fontFrom) {
        object.FontName = fontFrom->FontName;
        object.fontSize = fontFrom->fontSize;
        object.bold = fontFrom->bold;
        object.italic = fontFrom->italic;
        object.underline = fontFrom->underline;
        object.strikethrough = fontFrom->strikethrough;
    }
    return object;
}

} // namespace

void LabelDesignWindow::addField(int menuEntry) {
    if (menuEntry < 0 || menuEntry >= int(tlv::kLabelFieldMenu.size())) return;
    // A new field takes the font of the first object selected.
    const tlv::LabelObject* first = m_selected.empty() ? nullptr : &m_label.objects[*m_selected.begin()];
    // The font is copied here, before placeObject appends the object: that push_back may
    // reallocate the vector and leave `first` dangling.
    tlv::LabelObject object = newObject(tlv::kFieldObject, tlv::kLabelFieldMenu[std::size_t(menuEntry)], first);
    // The new object becomes the only one selected, so a further field added straight afterwards
    // takes over its font.
    select(placeObject(std::move(object)), false);
    m_changed = true;
}

void LabelDesignWindow::addText(const std::string& text) {
    select(placeObject(newObject(tlv::kTextObject, text, nullptr)), false);
    m_changed = true;
}

void LabelDesignWindow::addTemplate(const std::string& templateFile) {
    select(placeObject(newObject(tlv::kTemplateObject, templateFile, nullptr)), false);
    m_changed = true;
}

void LabelDesignWindow::eraseSelected() {
    if (m_selected.empty()) return;
    // From the highest position down, because each erase shifts the objects behind it. For
    // positions 1 and 3, object 3 goes first; had 1 gone first, the other would already have moved
    // to 2.
    for (auto it = m_selected.rbegin(); it != m_selected.rend(); ++it) {
        m_form.unloadElement("O", m_label.objects[*it].Control);
        m_label.objects.erase(m_label.objects.begin() + std::ptrdiff_t(*it));
    }
    m_selected.clear();
    // The remembered positions belong to the old numbering and would put other objects back after
    // the erase.
    m_undo.clear();
    setText(control("Info"), "Caption", "");
    m_changed = true;
}

void LabelDesignWindow::alignSelected(std::uint32_t bit) {
    for (std::size_t i : m_selected) {
        // The alignment is stored with the object, not just applied once, so a later change of
        // font or label size aligns it again.
        m_label.objects[i].Alignment = tlv::setAlignmentBit(m_label.objects[i].Alignment, bit);
        applyAlignment(i);
    }
    if (!m_selected.empty()) m_changed = true;
}

// The dialog opens with the font of the first selected object, and its result then replaces the
// whole font of each selected object, not just the attributes that were altered.
void LabelDesignWindow::changeFontOfSelection() {
    if (m_selected.empty()) return;
    const tlv::LabelObject& first = m_label.objects[*m_selected.begin()];
    HCTL dialog = control("FontDialog");
    setText(dialog, "FontName", first.FontName);
    host::setProperty(dialog, "FontSize", first.fontSize);
    setNumber(dialog, "FontBold", first.bold ? -1 : 0);
    setNumber(dialog, "FontItalic", first.italic ? -1 : 0);
    setNumber(dialog, "FontUnderline", first.underline ? -1 : 0);
    setNumber(dialog, "FontStrikethru", first.strikethrough ? -1 : 0);
    setNumber(dialog, "Flags", kFontDialogFlags);
    // Makes the dialog raise an error when it is cancelled, which is the only way the code below
    // learns of it.
    setNumber(dialog, "CancelError", -1);
    bool chosen = false;
    host::guarded(
        [&] {
            // Setting Action opens the dialog and comes back once it is closed. On an error the
            // next line is skipped, so `chosen` stays false and no object is touched.
            setNumber(dialog, "Action", kFontDialog);
            chosen = true;
        },
        [](const host::HostError& e) {
            if (e.number != kCancelled) showMessage(e.text);
        });
    if (!chosen) return;
    for (std::size_t i : m_selected) {
        tlv::LabelObject& object = m_label.objects[i];
        object.FontName = textOf(dialog, "FontName");
        object.fontSize = std::get<double>(host::getProperty(dialog, "FontSize"));
        object.bold = numberOf(dialog, "FontBold") != 0;
        object.italic = numberOf(dialog, "FontItalic") != 0;
        object.underline = numberOf(dialog, "FontUnderline") != 0;
        object.strikethrough = numberOf(dialog, "FontStrikethru") != 0;
        // Another font changes the size of the text, so the object has to be fitted and aligned
        // anew.
        showObject(i);
    }
    showInformation(*m_selected.begin());
    m_changed = true;
}

// ---- dragging -------------------------------------------------------------------------------

void LabelDesignWindow::startDrag(std::size_t i, float x, float y, SHORT shift) {
    // With the Control key the press only adds or removes the object; no drag begins.
    if (shift & kControlKey) {
        select(i, true);
        return;
    }
    // Pressing an object that is already selected keeps the selection, so that several objects can
    // be dragged as a group.
    if (!m_selected.count(i)) select(i, false);
    showInformation(i);
    m_dragged = i;
    // Where inside the object the mouse took hold. The drop subtracts it, so that the object's
    // corner is placed, not the mouse pointer.
    m_grabX = x;
    m_grabY = y;
    host::drag(objectControl(i), host::vbBeginDrag);
}

// x and y count from the corner of the control dropped on and are converted to label coordinates.
// An object at 200, grabbed at 50 and dropped on itself at 90, lands at 200 + 90 - 50 = 240. On
// the work area at 1000, with the label area at 300, it lands at 1000 - 300 - 50 = 650.
void LabelDesignWindow::drop(HCTL target, float x, float y) {
    if (!m_dragged) return;
    const std::size_t dragged = *m_dragged;
    m_dragged.reset();
    if (host::draggedControl() && host::draggedControl() != objectControl(dragged)) return;
    double left = x, top = y; // on the label
    if (host::controlName(target) == "O") {
        left += numberOf(target, "Left");
        top += numberOf(target, "Top");
    } else if (host::controlName(target) == "WorkArea") {
        HCTL area = control("LabelArea");
        left -= numberOf(area, "Left");
        top -= numberOf(area, "Top");
    }
    moveSelection(dragged, snapped({left - m_grabX, top - m_grabY}));
}

// Rounds to the nearest grid line, halves away from zero: with a grid width of 100, 649 gives 600
// and 650 gives 700. A grid step below 1 counts as no grid, which also avoids a division by zero.
tlv::Position LabelDesignWindow::snapped(tlv::Position at) const {
    if (!m_setup.alignToGrid || m_setup.gridWidth < 1 || m_setup.gridHeight < 1) return {std::round(at.left), std::round(at.top)};
    return {std::round(at.left / m_setup.gridWidth) * m_setup.gridWidth,
            std::round(at.top / m_setup.gridHeight) * m_setup.gridHeight};
}

// Moves the whole selection by the distance object i has to go: if i goes from 100 to 400, another
// at 250 goes to 550. It is all or nothing, since every object is checked before the first one
// moves.
void LabelDesignWindow::moveSelection(std::size_t i, tlv::Position to) {
    if (i >= m_label.objects.size()) return;
    if (!m_selected.count(i)) select(i, false);
    const double dx = to.left - m_label.objects[i].left, dy = to.top - m_label.objects[i].top;
    // Returning before the undo list is cleared lets a drop on the same spot keep the last real
    // move undoable.
    if (dx == 0 && dy == 0) return;
    for (std::size_t k : m_selected) {
        HCTL c = objectControl(k);
        const tlv::LabelObject& o = m_label.objects[k];
        if (!tlv::insideLabel({o.left + dx, o.top + dy}, numberOf(c, "Width"), numberOf(c, "Height"),
                              labelWidthTwips(), labelHeightTwips())) {
            showMessage(tlv::kOutsideLabelMessage);
            return;
        }
    }
    // Only the latest move can be undone; its list replaces the one before.
    m_undo.clear();
    for (std::size_t k : m_selected) {
        tlv::LabelObject& o = m_label.objects[k];
        m_undo.emplace_back(k, tlv::Position{o.left, o.top});
        o.left += dx;
        o.top += dy;
        host::moveControl(objectControl(k), LONG(o.left), LONG(o.top));
    }
    m_changed = true;
}

// The list is emptied afterwards, so a second call does nothing; there is no redo. Putting objects
// back counts as an edit too.
void LabelDesignWindow::undoMove() {
    for (auto [k, at] : m_undo) {
        if (k >= m_label.objects.size()) continue;
        m_label.objects[k].left = at.left;
        m_label.objects[k].top = at.top;
        host::moveControl(objectControl(k), LONG(at.left), LONG(at.top));
    }
    if (!m_undo.empty()) m_changed = true;
    m_undo.clear();
}

// ---- the label area -------------------------------------------------------------------------

void LabelDesignWindow::resizeLabelArea() {
    // Gives 0 unless the whole text is a number above 0 and at most 22. "4.5" gives 4.5, while "",
    // "4 in" and "25" give 0.
    auto value = [](const std::string& text) {
        char* end = nullptr;
        const double v = std::strtod(text.c_str(), &end);
        return text.empty() || *end || !(v > 0) || v > 22 ? 0.0 : v;
    };
    // A 0 leaves that side of the label as it was, so a half-typed entry does no harm and the
    // other box still takes effect.
    if (double w = value(textOf(control("OWidth")))) m_label.width = w;
    if (double h = value(textOf(control("OHeight")))) m_label.height = h;
    HCTL area = control("LabelArea");
    host::moveControl(area, numberOf(area, "Left"), numberOf(area, "Top"), LONG(std::lround(labelWidthTwips())),
                      LONG(std::lround(labelHeightTwips())));
    // Objects aligned to the label have to follow its new size.
    for (std::size_t i = 0; i < m_label.objects.size(); ++i)
        applyAlignment(i);
}

void LabelDesignWindow::centreLabel() {
    HCTL work = control("WorkArea");
    HCTL area = control("LabelArea");
    // A label larger than the work area would get a negative margin; it is held at 0 so that its
    // upper left corner stays in view. A work area of 6000 and a label of 4320 give 840.
    const long left = std::max<long>(0, (numberOf(work, "Width") - numberOf(area, "Width")) / 2);
    const long top = std::max<long>(0, (numberOf(work, "Height") - numberOf(area, "Height")) / 2);
    host::moveControl(area, left, top);
}

} // namespace tlv20
