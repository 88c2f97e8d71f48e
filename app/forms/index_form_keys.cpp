// The index window's toolbar, the keys typed into its list (the incremental search, the record
// keys), the category view popup, its hover help and its caption.
#include <algorithm>
#include <cctype>

#include "app/core/categories.h"
#include "app/forms/form_support.h"
#include "app/forms/index_form.h"
#include "app/forms/message_form.h"
#include "app/forms/system_calls.h"
#include "app/forms/tolvera_form.h"
#include "app/forms/tutorial_form.h"
#include "app/resources/pictures.h"

namespace tlv20 {

namespace {

// The toolbar, top to bottom, with its pictures and hover help.
struct ToolbarButton {
    const char* control;
    WORD picture;
    HoverHelp help;
};

constexpr const char* kCategoryViewText =
    "Brings up a quick menu to switch to another working category.  In order to select more than one "
    "category, hold down the CONTROL key while click this button.";

const ToolbarButton kToolbar[] = {
    {"Button3D19", kPictureIndexButton1,
     {"Index List Toggle", "Using this button you can toggle between a simple but efficient sorted list or a "
                           "more familiar hierarchical list."}},
    {"Button3D4", kPictureIndexButton2, {"Category View Button", kCategoryViewText}},
    {"Button3D11", kPictureIndexButton3, {"Tolvera Notepad", "Brings up Tolvera's NotePad."}},
    {"Button3D3", kPictureIndexButton4, {"Erase Button", "Erases the current records."}},
    {"Button3D7", kPictureIndexButton5, {"Search Button", "Brings up the Search Window."}},
    {"Button3D1", kPictureIndexButton6, {"Open All Folders", "Opens all the folders."}},
    {"Button3D2", kPictureIndexButton7, {"Close All Folders", "Closes all the folders except the current."}},
};

const HoverHelp kListHelp{
    "Index List",
    "Simply click the records you wish access.  You can also search for text strings in records by typing "
    "the search string when the Index Window is in focus; press enter to continue search, or ESC key to empty "
    "search string.  A beep will sound if not record with given string was found.  The search string can "
    "always be seen at the caption of the Index Window."};

constexpr SHORT kLeftButton = 1;
constexpr SHORT kControlKey = 2;
constexpr SHORT kKeyBackspace = 8;
constexpr SHORT kKeyEscape = 27;
constexpr SHORT kKeyPageUp = 0x21;
constexpr SHORT kKeyPageDown = 0x22;
constexpr SHORT kKeyUp = 0x26;
constexpr SHORT kKeyDown = 0x28;
constexpr int kPageStep = 5;

bool typesIntoSearch(SHORT key) {
    return key == ' ' || (key >= '0' && key <= '9') || (key >= 'a' && key <= 'z') || (key >= 'A' && key <= 'Z');
}

} // namespace

void IndexForm::bindToolbar() {
    m_form.on("Form", "Load", [this](host::EventArgs&) {
        for (const ToolbarButton& button : kToolbar)
            system::showPicture(m_form.control(button.control), button.picture);
    });
    m_form.on("Button3D19", "Click", [this](host::EventArgs&) {
        if (m_main.validateCurrentRecord()) toggleDisplayMode();
    });
    m_form.on("Button3D4", "Click", [this](host::EventArgs&) { chooseView(); });
    m_form.on("Button3D11", "Click", [this](host::EventArgs&) { m_main.runCommandOf("mnuNotepad"); });
    m_form.on("Button3D3", "Click", [this](host::EventArgs&) { m_main.deleteRecord(); });
    m_form.on("Button3D7", "Click", [this](host::EventArgs&) { m_main.runCommandOf("mnuFind"); });
    m_form.on("Button3D1", "Click", [this](host::EventArgs&) { openAllFolders(); });
    m_form.on("Button3D2", "Click", [this](host::EventArgs&) { closeAllFolders(); });
    // The toolbar is the window's handle: dragging it moves the window as its caption would.
    m_form.on("Panel", "MouseDown", [this](host::EventArgs& a) {
        if (a.integer(0) == kLeftButton) system::dragByCaption(m_form);
    });
    m_form.on("AllCategories", "Click", [this](host::EventArgs&) { m_main.applyWorkingView(tlv::kAllCategories); });
    m_form.on("Category", "Click", [this](host::EventArgs& a) { m_main.applyWorkingView(1 << (a.index() - 1)); });
}

void IndexForm::bindHoverHelp() {
    for (const ToolbarButton& button : kToolbar) {
        HoverHelp help = button.help;
        m_form.on(button.control, "MouseMove", [this, help](host::EventArgs&) { m_tutorial.explain(help); });
    }
    m_form.on("Index", "MouseMove", [this](host::EventArgs&) { m_tutorial.explain(kListHelp); });
}

// The category view button: the popup of the views, or with CONTROL held the category dialog.
void IndexForm::chooseView() {
    if (!m_session.databaseLoaded) return;
    if (system::keyIsDown(system::kKeyControl)) {
        m_main.chooseWorkingView();
        return;
    }
    const tlv::CategoryNames& names = m_session.categoryNames;
    const int defined = tlv::definedCategoryCount(names);
    if (defined == 0) {
        showMessage(tlv::kNoCategoriesMessage);
        return;
    }
    for (int k = 1; k <= 9; ++k) {
        HCTL entry = m_form.control("Category", k);
        const std::string& name = names[std::size_t(k - 1)];
        setText(entry, "Caption", name.empty() ? "Category " + std::to_string(k) : name);
        setVisible(entry, k <= defined);
    }
    HCTL button = m_form.control("Button3D4");
    HCTL panel = m_form.control("Panel");
    m_form.popupMenu(m_form.control("CategoryMenu"), numberOf(panel, "Left") + numberOf(button, "Left") + numberOf(button, "Width"),
                     numberOf(panel, "Top") + numberOf(button, "Top"));
}

// ---- keys ---------------------------------------------------------------------------------------

void IndexForm::bindKeys() {
    m_form.on("Form", "KeyDown", [this](host::EventArgs& a) { onKeyDown(a.integer(0), a.integer(1)); });
    m_form.on("Form", "KeyPress", [this](host::EventArgs& a) { onKeyPress(a.integer(0)); });
}

void IndexForm::onKeyDown(SHORT& keyCode, SHORT shift) {
    if (!m_session.databaseLoaded) return;
    const SHORT key = keyCode;
    if (shift & kControlKey) {
        switch (key) {
        case 'E': m_main.unmarkAll(); break;
        case 'W': m_main.chooseWorkingView(); break;
        case 'Z': m_main.form().setFocus(); break;
        case 'S': m_main.toggleMark(); break;
        default: return;
        }
        keyCode = 0;
        return;
    }
    switch (key) {
    case system::kKeyReturn:
        if (!m_typed.empty())
            m_main.findNext(tlv::Direction::Forward, m_typed, tlv::kSearchInAllFields, TolveraForm::NotFound::Beep);
        break;
    case kKeyDown: m_main.nextRecord(); break;
    case kKeyUp: m_main.previousRecord(); break;
    case kKeyPageDown:
    case kKeyPageUp: {
        if (m_mode == tlv::IndexMode::Folders || entryCount() == 0) {
            host::beep();
            break;
        }
        const int step = key == kKeyPageDown ? kPageStep : -kPageStep;
        const int selected = std::max(selectedPosition(), 0);
        if (m_main.validateCurrentRecord()) selectPosition(std::clamp(selected + step, 0, entryCount() - 1));
        break;
    }
    default: return;
    }
    keyCode = 0;
}

void IndexForm::onKeyPress(SHORT& keyAscii) {
    if (!m_session.databaseLoaded) return;
    if (typesIntoSearch(keyAscii)) {
        m_typed += char(std::tolower(keyAscii));
    } else if (keyAscii == kKeyBackspace) {
        if (!m_typed.empty()) m_typed.pop_back();
    } else if (keyAscii == kKeyEscape) {
        m_typed.clear();
    } else if (keyAscii != system::kKeyReturn) {
        return;
    }
    keyAscii = 0;
    refreshCaption();
}

void IndexForm::refreshCaption() {
    if (!m_form.loaded()) return;
    std::string caption = "Index [" + tlv::viewName(m_session.db.workingView, m_session.categoryNames).value_or("") + "]";
    if (!m_typed.empty()) caption += " - (" + m_typed + ")";
    m_form.set("Caption", caption);
}

} // namespace tlv20
