/*
 * Keeps a text box in step with a file in the program directory and the window's place in step
 * with the global settings. Loading happens at the first show and reads both; after that the
 * window is hidden rather than unloaded when the user closes it, so the box holds the current
 * text. Closing, deactivating and unloading all write the text through one function, and closing
 * also stores the place. Text dragged with the right button can be dropped into the box, and other
 * windows can add to its end.
 */
#include "app/forms/notepad_form.h"

#include <algorithm>
#include <utility>

#include "app/core/notepad.h"
#include "app/core/settings.h"
#include "app/forms/form_support.h"
#include "app/forms/message_form.h"
#include "app/forms/notepad_form.frm.h"
#include "app/forms/text_drag.h"

namespace tlv20 {

namespace {

constexpr SHORT kRightButton = 2;
constexpr SHORT kControlKey = 2;
constexpr long kButtonGap = 90;

} // namespace

NotepadForm::NotepadForm(Session& session) : m_session(session), m_form(host::defineForm(frm::notepad_form)) {
    m_form.on("Form", "Resize", [this](host::EventArgs&) { fillClientArea(); });
    // The clipboard keys go to the text box, as its own keyboard would have them.
    auto keysToText = [this](const char* keys) {
        // The handler outlives this constructor, so it holds its own copy of the pointer, which
        // leads to a string literal. The focus moves first because sent keys go to whichever
        // control has it.
        return [this, keys](host::EventArgs&) {
            host::guarded([&] { host::setFocusTo(m_form.control("BText")); }, [](const host::HostError&) {});
            host::sendKeys(keys);
        };
    };
    m_form.on("CopyButton", "Click", keysToText("^{Insert}"));
    m_form.on("PasteButton", "Click", keysToText("+{Insert}"));
    m_form.on("CutButton", "Click", keysToText("+{Delete}"));
    m_form.on("CloseButton", "Click", [this](host::EventArgs&) { close(); });
    // Closed by its close box it is only hidden; at the program's end it goes, its text kept.
    m_form.on("Form", "QueryUnload", [this](host::EventArgs& a) {
        // Argument 1 says why the window is unloading, and argument 0 is Cancel: set to 1 it keeps
        // the form loaded. Other reasons pass through to Unload.
        if (a.integer(1) != host::vbFormControlMenu) return;
        a.integer(0) = 1;
        close();
    });
    m_form.on("Form", "Unload", [this](host::EventArgs&) { saveText(); });
    m_form.on("Form", "Deactivate", [this](host::EventArgs&) { saveText(); });
    m_form.on("BText", "MouseDown", [this](host::EventArgs& a) {
        // Argument 1 is a bit mask of the keys held, hence the & test: CONTROL together with SHIFT
        // gives 3, and 3 & 2 still counts as CONTROL.
        if (a.integer(0) == kRightButton)
            startTextDrag(m_session, m_form.control("BText"), (a.integer(1) & kControlKey) != 0);
    });
    m_form.on("BText", "DragDrop", [this](host::EventArgs& a) { dropOnText(a.control(0)); });
}

std::string NotepadForm::file() const {
    return tlv::notepadPath(m_session.programDirectory);
}

void NotepadForm::load() {
    // A second load would read the file over text being edited and move the window back to its
    // stored place.
    if (m_form.loaded()) return;
    m_form.load();
    const FormListRows& g = m_session.globalSettings;
    placeOnScreen(
        m_form, tlv::windowPlace(g, tlv::global::NotepadLeft), tlv::windowPlace(g, tlv::global::NotepadTop),
        tlv::windowPlace(g, tlv::global::NotepadWidth), tlv::windowPlace(g, tlv::global::NotepadHeight));
    setText(m_form.control("BText"), "Text", tlv::loadNotepad(m_session.programDirectory));
    fillClientArea();
}

void NotepadForm::show() {
    load();
    m_form.show();
    m_form.zorder(0);
}

void NotepadForm::append(const std::string& text) {
    show();
    HCTL box = m_form.control("BText");
    // show() has loaded the file's text by now if the window was new, so the addition follows the
    // saved notes instead of replacing them.
    setText(box, "Text", textOf(box) + text);
}

void NotepadForm::dropOnText(HCTL source) {
    HCTL box = m_form.control("BText");
    std::optional<std::string> dropped = takeDroppedText(m_session, source, box);
    if (!dropped) return;
    // Text and selection are read only after takeDroppedText, so they match whatever that call has
    // left in the box.
    const std::string text = textOf(box);
    setText(box, "Text",
            tlv::dropOnNotepad(text, std::size_t(numberOf(box, "SelStart")),
                               std::size_t(numberOf(box, "SelLength")), *dropped));
    host::guarded([&] { host::setFocusTo(box); }, [](const host::HostError&) {});
}

bool NotepadForm::saveText() {
    // Without a loaded window there is no text to write, which counts as success.
    if (!m_form.loaded()) return true;
    return tlv::saveNotepad(m_session.programDirectory, textOf(m_form.control("BText")));
}

void NotepadForm::storePlace() {
    // WindowState 0 is the normal state. A maximised window is passed over as well as a minimised
    // one, so the stored place stays that of a normal window.
    if (!m_form.loaded() || std::get<std::int32_t>(m_form.get("WindowState")) != 0) return;
    FormListRows& g = m_session.globalSettings;
    // Items are set by position, so the list must be whole. Only the list changes here; the
    // settings file is written elsewhere.
    if (g.size() != tlv::kGlobalSettingsItems) return;
    for (auto [item, property] : {std::pair{tlv::global::NotepadLeft, "Left"},
                                  {tlv::global::NotepadTop, "Top"},
                                  {tlv::global::NotepadWidth, "Width"},
                                  {tlv::global::NotepadHeight, "Height"}})
        g.setText(item, std::to_string(std::get<std::int32_t>(m_form.get(property))));
}

void NotepadForm::close() {
    storePlace();
    m_form.hide();
    // Losing what was typed is worth saying; the text stays in the window for another try.
    if (!saveText()) showMessage("Unable to save the file " + file());
}

void NotepadForm::fillClientArea() {
    // Resize events are ignored until the form is loaded; load() lays the controls out itself as
    // its last step.
    if (!m_form.loaded()) return;
    const long width = std::get<std::int32_t>(m_form.get("ScaleWidth"));
    const long height = std::get<std::int32_t>(m_form.get("ScaleHeight"));
    HCTL panel = m_form.control("ButtonPanel");
    HCTL close = m_form.control("CloseButton");
    const long panelHeight = numberOf(panel, "Height");
    host::moveControl(panel, 0, 0, width);
    // The button keeps to the right edge: a width of 3000 and a button of 1200 put it at 3000 -
    // 1200 - 90 = 1710. In a window too narrow for that it stops at 0, and the text box's height
    // below is kept from going negative in the same way.
    host::moveControl(close, std::max(0L, width - numberOf(close, "Width") - kButtonGap),
                      numberOf(close, "Top"));
    host::moveControl(m_form.control("BText"), 0, panelHeight, width, std::max(0L, height - panelHeight));
}

} // namespace tlv20
