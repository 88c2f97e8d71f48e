// The main window's record fields: the link text on focus, storing a field into the record when
// it loses the focus (and moving its index entry), ENTER moving on, the first-character filter
// of the index fields, and dragging text between fields with the right mouse button.
//
// Dragging: the right button pressed in a field drags its selection, or its whole text when
// nothing is selected. Dropped on another field, the text replaces that field's selection, or is
// appended when it has none. CONTROL held when the drag starts moves the text (it leaves the
// source); SHIFT held at the drop replaces the target's whole text.
#include <algorithm>

#include "app/core/index.h"
#include "app/core/settings.h"
#include "app/forms/form_support.h"
#include "app/forms/index_form.h"
#include "app/forms/system_calls.h"
#include "app/forms/text_drag.h"
#include "app/forms/tolvera_form.h"

namespace tlv20 {

using tlv::Field;

const std::array<RecordField, 14> kRecordFields = {{
    {"FirstName", Field::FirstName, 1, false},
    {"LastName", Field::LastName, 0, false},
    {"Title", Field::Title, 2, false},
    {"Organization", Field::Organization, 3, false},
    {"Address", Field::Address, 4, true},
    {"City", Field::City, 5, false},
    {"State", Field::State, 6, false},
    {"ZipCode", Field::ZipCode, 7, false},
    {"Phone", Field::Phone, 8, false},
    {"Country", Field::Country, 9, false},
    {"SecondPhone", Field::SecondPhone, 10, false},
    {"Fax", Field::Fax, 11, false},
    {"AddInfo", Field::AddInfo, 13, false},
    {"Note", Field::Note, 12, true},
}};

const RecordField* recordFieldNamed(std::string_view control) {
    for (const RecordField& field : kRecordFields)
        if (control == field.control) return &field;
    return nullptr;
}

namespace {

constexpr const char* kLinkPrefix = "Tolvera|Info!";
constexpr SHORT kRightButton = 2;
constexpr SHORT kShiftKey = 1;
constexpr SHORT kControlKey = 2;

bool isIndexField(Field member) {
    return member == Field::FirstName || member == Field::LastName || member == Field::Organization;
}

// The index string is made of the fields the database's index choices name.
bool isIndexChoice(const tlv::ChoiceRows& databaseSettings, Field member) {
    for (int choice : tlv::indexChoicesOf(databaseSettings))
        if (tlv::indexChoiceField(choice) == member) return true;
    return false;
}

} // namespace

HCTL TolveraForm::fieldControl(const RecordField& field) const {
    return control(field.control);
}

std::string TolveraForm::fieldText(const RecordField& field) const {
    return textOf(fieldControl(field));
}

void TolveraForm::setFieldText(const RecordField& field, const std::string& text) {
    setText(fieldControl(field), "Text", text);
}

bool TolveraForm::currentRecordValid() const {
    return tlv::isValidIndexFields(textOf(control("FirstName")), textOf(control("LastName")),
                                   textOf(control("Organization")));
}

void TolveraForm::bindFieldEvents() {
    for (const RecordField& field : kRecordFields) {
        const RecordField* f = &field;
        m_form.on(field.control, "GotFocus", [this, f](host::EventArgs&) { fieldGotFocus(*f); });
        m_form.on(field.control, "LostFocus", [this, f](host::EventArgs&) { storeField(*f); });
        m_form.on(field.control, "MouseDown", [this, f](host::EventArgs& a) {
            if (a.integer(0) == kRightButton)
                startTextDrag(m_session, fieldControl(*f), (a.integer(1) & kControlKey) != 0);
        });
        m_form.on(field.control, "DragDrop",
                  [this, f](host::EventArgs& a) { dropText(fieldControl(*f), a.control(0)); });
        if (isIndexField(field.member))
            m_form.on(field.control, "Change", [this, f](host::EventArgs&) { indexFieldChanged(*f); });
    }
    // ENTER in a single-line field moves on, and neither the key nor its character reaches it.
    m_form.on("Form", "KeyDown", [this](host::EventArgs& a) {
        if (a.integer(0) == system::kKeyReturn && a.integer(1) == 0 &&
            enterMovesOn(host::Screen::ActiveControl()))
            a.integer(0) = 0;
        // Tab leaves Address and Notes too (the boxes would take it as a character), and its
        // character is typed nowhere.
        if (a.integer(0) == system::kKeyTab && (a.integer(1) & kControlKey) == 0 &&
            tabMovesOn(host::Screen::ActiveControl(), (a.integer(1) & kShiftKey) != 0)) {
            a.integer(0) = 0;
            m_swallowTab = true;
        }
        // "Copy &Link" stays off the Edit menu, and a hidden entry takes no shortcut: its Ctrl+I
        // is taken here.
        if (a.integer(0) == 'I' && a.integer(1) == kControlKey) {
            runCommandOf("mnuCopyLink");
            a.integer(0) = 0;
        }
    });
    m_form.on("Form", "KeyPress", [this](host::EventArgs& a) {
        if (a.integer(0) == '\t' && m_swallowTab) {
            m_swallowTab = false;
            a.integer(0) = 0;
            return;
        }
        if (a.integer(0) != '\r') return;
        const RecordField* field = recordFieldNamed(host::controlName(host::Screen::ActiveControl()));
        if (field && !field->multiLine) a.integer(0) = 0;
    });
}

void TolveraForm::fieldGotFocus(const RecordField& field) {
    if (!m_form.loaded()) return;
    m_session.linkText = std::string(kLinkPrefix) + field.control;
}

bool TolveraForm::enterMovesOn(HCTL from) {
    if (!from) return false;
    auto it = std::find_if(kRecordFields.begin(), kRecordFields.end(),
                           [&](const RecordField& f) { return host::controlName(from) == f.control; });
    if (it == kRecordFields.end() || it->multiLine) return false;
    const RecordField& next = *(it + 1); // the last field, Note, is multi-line
    host::guarded([&] { host::setFocusTo(fieldControl(next)); }, [](const host::HostError&) {});
    return true;
}

bool TolveraForm::tabMovesOn(HCTL from, bool backwards) {
    const RecordField* field = from ? recordFieldNamed(host::controlName(from)) : nullptr;
    if (!field || !field->multiLine) return false;
    auto it = kRecordFields.begin() + (field - kRecordFields.data());
    if (backwards ? it == kRecordFields.begin() : it + 1 == kRecordFields.end()) return false;
    const RecordField& next = backwards ? *(it - 1) : *(it + 1);
    host::guarded([&] { host::setFocusTo(fieldControl(next)); }, [](const host::HostError&) {});
    return true;
}

void TolveraForm::storeField(const RecordField& field) {
    // A field losing the focus while its window unloads has nothing left to store into.
    if (!m_session.databaseLoaded || m_displaying || !m_form.loaded()) return;
    int n = m_session.CurrentRecord();
    if (n < 1 || n > m_session.RecordCount()) return;
    std::string text = fieldText(field);
    std::string& member = tlv::fieldOf(m_session.db.record(n), field.member);
    const bool changed = tlv::trimBlanks(text) != tlv::trimBlanks(member);
    if (changed) m_session.DirtyFlag() = true;
    member = text;
    m_session.lastField = field.control;
    if (changed && m_index && currentRecordValid() &&
        isIndexChoice(m_session.databaseSettings, field.member)) {
        m_index->removeEntry(n);
        m_index->addEntry(n);
        m_index->selectEntry(n);
    }
}

void TolveraForm::storeEdits() {
    for (const RecordField& field : kRecordFields)
        storeField(field);
}

void TolveraForm::indexFieldChanged(const RecordField& field) {
    if (m_displaying) return;
    std::string text = fieldText(field);
    std::string kept = tlv::filterFirstCharacter(text);
    if (kept != text) setFieldText(field, kept);
    if (m_index) m_index->setEnabled(currentRecordValid());
}

// ---- dragging text between fields -------------------------------------------------------------

void TolveraForm::dropText(HCTL target, HCTL source) {
    std::optional<std::string> dropped = takeDroppedText(m_session, source, target);
    if (!dropped) return;
    if (system::keyIsDown(system::kKeyShift))
        setText(target, "Text", *dropped);
    else if (numberOf(target, "SelLength") > 0)
        setText(target, "SelText", *dropped);
    else
        setText(target, "Text", textOf(target) + *dropped);
    // Both fields keep what the drop did at once, as if each had lost the focus.
    for (HCTL changed : {target, source})
        if (const RecordField* field = recordFieldNamed(host::controlName(changed))) storeField(*field);
}

} // namespace tlv20
