// The Label Design window: its buttons and their hover help, the file operations, the setup and
// the command channel.
#include "app/forms/label_design.h"

#include <cstdlib>

#include "app/forms/composer_link.h"
#include "app/forms/file_chooser.h"
#include "app/forms/form_support.h"
#include "app/forms/label_design.frm.h"
#include "app/forms/label_setup.h"
#include "app/forms/message_form.h"
#include "app/forms/system_calls.h"
#include "app/forms/text_editing.h"
#include "app/forms/tutorial_form.h"
#include "app/resources/pictures.h"

namespace tlv20 {

namespace {

constexpr int kComposerEntries = 16; // ELF(0) to ELF(15)
constexpr const char* kNewLabelWidth = "3.5";
constexpr const char* kNewLabelHeight = "1";

struct ButtonPicture {
    const char* button;
    WORD picture;
};
constexpr ButtonPicture kPictures[] = {
    {"Button3D1", kPictureLabelFont},          {"Button3D2", kPictureLabelAlignCenter},
    {"Button3D3", kPictureLabelAlignMiddle},   {"Button3D4", kPictureLabelAlignRight},
    {"Button3D5", kPictureLabelAlignLeft},     {"Button3D6", kPictureLabelSave},
    {"Button3D7", kPictureLabelNewField},      {"Button3D8", kPictureLabelAlignBottom},
    {"Button3D9", kPictureLabelAlignTop},      {"Button3D10", kPictureLabelOpen},
    {"Button3D11", kPictureLabelErase},        {"Button3D12", kPictureLabelNew},
    {"Button3D13", kPictureLabelPrintTest},    {"Button3D14", kPictureLabelSetup},
    {"Button3D15", kPictureLabelText},         {"Button3D16", kPictureLabelUndoMove},
    {"Button3D19", kPictureLabelComposerFile}, {"CButton", kPictureLabelCenter},
};

struct Hover {
    const char* control;
    HoverHelp help;
};
const Hover kHovers[] = {
    {"Button3D12", {"New Label Button", "Create a new Blank Label."}},
    {"Button3D10", {"Open Label Button", "Opens an existing Label Design File."}},
    {"Button3D6",
     {"Save Label Button", "Saves the current Label Design.  In order to save the current design under a different "
                           "name, hold down the control key and press this button."}},
    {"Button3D15", {"Text Button", "Creates or modifies a simple text."}},
    {"Button3D7",
     {"New Field Button", "Creates a new DataBase field.  Place the field anywhere on the label.  When printing, "
                          "Tolvera will merge records information with these fields."}},
    {"Button3D19",
     {"Field Composer File", "Creates and places a Field Composer template on the label or edits the currently "
                             "selected Field Composer template."}},
    {"Button3D1", {"Font Button", "Changes the font of all the currently selected objects."}},
    {"Button3D11", {"Erase button", "Erases the currently selected objects."}},
    {"Button3D5", {"Left Align button", "Left aligns objects."}},
    {"Button3D4", {"Right Align button", "Right aligns objects."}},
    {"Button3D2", {"Center Align button", "Center aligns objects."}},
    {"Button3D9", {"Top Align button", "Top aligns objects."}},
    {"Button3D8", {"Bottom Align butto", "Bottom aligns objects."}},
    {"Button3D3", {"Middle Align button", "Middle aligns objects."}},
    {"Button3D16", {"Undo Move Button", "Undoes the last move operation."}},
    {"Button3D13", {"Print Test Button", "Prints a test sample; merging with the current record."}},
    {"Button3D14", {"Label Design Setup", "Brings up the Label Design Setup Window."}},
    {"CButton", {"Center Button", "Centers the label in the middle of the work area."}},
    {"OWidth", {"Width", "The width of the label in inches."}},
    {"OHeight", {"Height", "The height of the label in inches."}},
    {"Description",
     {"Description Field", "In this field you can type a descroption of your label.  In the Form Design editor "
                           "this description will appear next to the label's file name."}},
};

constexpr std::pair<const char*, std::uint32_t> kAlignButtons[] = {
    {"Button3D5", tlv::kAlignLeft}, {"Button3D4", tlv::kAlignRight},  {"Button3D2", tlv::kAlignCentre},
    {"Button3D9", tlv::kAlignTop},  {"Button3D8", tlv::kAlignBottom}, {"Button3D3", tlv::kAlignMiddle},
};

std::optional<double> inches(const std::string& text) {
    char* end = nullptr;
    const double value = std::strtod(text.c_str(), &end);
    if (text.empty() || *end || !(value > 0) || value > 22) return std::nullopt;
    return value;
}

std::string nameOnly(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

} // namespace

LabelDesignWindow::LabelDesignWindow(Session& session, TutorialForm& tutorial)
    : m_session(session), m_tutorial(tutorial), m_form(host::defineForm(frm::label_design)) {
    defineTextEditing();
    defineLabelSetup();
    bindEvents();
    bindHoverHelp();
}

void LabelDesignWindow::bindEvents() {
    m_form.on("Form", "Load", [this](host::EventArgs&) {
        for (auto [button, picture] : kPictures)
            system::showPicture(control(button), picture);
        m_filling = true;
        setText(control("OWidth"), "Text", kNewLabelWidth);
        setText(control("OHeight"), "Text", kNewLabelHeight);
        m_filling = false;
        readSetup();
        resizeLabelArea();
        centreLabel();
    });
    // Closing the window runs New (with its question) after remembering the file for next time.
    m_form.on("Form", "QueryUnload", [this](host::EventArgs& a) {
        if (a.integer(1) != host::vbFormControlMenu) return;
        a.integer(0) = 1;
        const std::string open = m_fileName;
        if (!askToSave()) return;
        m_rememberedFile = open;
        removeAllObjects();
        m_fileName.clear();
        m_changed = false;
        m_form.hide();
    });
    m_form.on("Button3D12", "Click", [this](host::EventArgs&) { newLabel(); });
    m_form.on("Button3D10", "Click", [this](host::EventArgs&) { openLabel(); });
    m_form.on("Button3D6", "Click",
              [this](host::EventArgs&) { save(system::keyIsDown(system::kKeyControl)); });
    m_form.on("Button3D15", "Click", [this](host::EventArgs&) {
        std::vector<std::size_t> chosen = selection();
        const bool oneText = chosen.size() == 1 && m_label.objects[chosen[0]].Kind == tlv::kTextObject;
        std::optional<TextEdit> edit = editText(oneText ? m_label.objects[chosen[0]].Text : "", oneText);
        if (!edit) return;
        if (edit->action == TextEdit::New) {
            addText(edit->text);
        } else {
            m_label.objects[chosen[0]].Text = edit->text;
            showObject(chosen[0]);
            m_changed = true;
        }
    });
    m_form.on("Button3D7", "Click", [this](host::EventArgs&) { popupAtButton("NF", "Button3D7"); });
    m_form.on("n", "Click", [this](host::EventArgs& a) { addField(a.index()); });
    m_form.on("Button3D19", "Click", [this](host::EventArgs&) {
        refreshComposerMenu();
        popupAtButton("CM", "Button3D19");
    });
    m_form.on("CNew", "Click", [this](host::EventArgs&) {
        editInFieldComposer("", [this](const std::string& saved) {
            if (!saved.empty()) addTemplate(nameOnly(saved));
        });
    });
    m_form.on("CEdit", "Click", [this](host::EventArgs&) {
        std::vector<std::size_t> chosen = selection();
        if (chosen.empty() || m_label.objects[chosen[0]].Kind != tlv::kTemplateObject) return;
        const std::string file = m_label.objects[chosen[0]].Text;
        editInFieldComposer(m_session.programFile(file), [this, file](const std::string&) {
            m_templates.erase(file);
            for (std::size_t i = 0; i < m_label.objects.size(); ++i)
                if (m_label.objects[i].Kind == tlv::kTemplateObject && m_label.objects[i].Text == file) showObject(i);
        });
    });
    m_form.on("ELF", "Click", [this](host::EventArgs& a) { addTemplate(textOf(a.source(), "Caption")); });
    m_form.on("Button3D1", "Click", [this](host::EventArgs&) { changeFontOfSelection(); });
    m_form.on("Button3D11", "Click", [this](host::EventArgs&) { eraseSelected(); });
    for (auto [button, bit] : kAlignButtons)
        m_form.on(button, "Click", [this, bit = bit](host::EventArgs&) { alignSelected(bit); });
    m_form.on("Button3D16", "Click", [this](host::EventArgs&) { undoMove(); });
    m_form.on("Button3D13", "Click", [this](host::EventArgs&) { testPrint(); });
    m_form.on("Button3D14", "Click", [this](host::EventArgs&) { showSetup(); });
    m_form.on("CButton", "Click", [this](host::EventArgs&) { centreLabel(); });
    for (const char* box : {"OWidth", "OHeight"})
        m_form.on(box, "Change", [this](host::EventArgs&) {
            if (m_filling) return;
            m_changed = true;
            resizeLabelArea();
        });
    m_form.on("Description", "Change", [this](host::EventArgs&) {
        if (!m_filling) m_changed = true;
    });
    // The objects: a click selects (CONTROL adds or removes), the left button drags, a drop on
    // the label, on another object or beside the label ends the move.
    m_form.on("O", "MouseDown", [this](host::EventArgs& a) {
        if (a.integer(0) != 1) return;
        if (std::optional<std::size_t> i = objectOf(a.source()))
            startDrag(*i, a.single(2), a.single(3), a.integer(1));
    });
    m_form.on("LabelArea", "MouseDown", [this](host::EventArgs&) { clearSelection(); });
    for (const char* target : {"O", "LabelArea", "WorkArea"})
        m_form.on(target, "DragDrop", [this](host::EventArgs& a) { drop(a.source(), a.single(1), a.single(2)); });
    // Anywhere else on the window is off the label.
    for (const char* elsewhere : {"Form", "Panel", "Info"})
        m_form.on(elsewhere, "DragDrop", [this](host::EventArgs&) {
            if (m_dragged) {
                m_dragged.reset();
                showMessage(tlv::kOutsideLabelMessage);
            }
        });
    m_form.on("LabelArea", "Paint", [this](host::EventArgs&) {
        if (m_setup.showGrid)
            system::drawGrid(control("LabelArea"), int(m_setup.gridWidth / 15), int(m_setup.gridHeight / 15));
    });
    m_form.on("CLoadVo", "Change", [this](host::EventArgs&) { runChannel(); });
}

void LabelDesignWindow::bindHoverHelp() {
    for (const Hover& h : kHovers) {
        HoverHelp help = h.help;
        m_form.on(h.control, "MouseMove", [this, help](host::EventArgs&) { m_tutorial.explain(help); });
    }
}

void LabelDesignWindow::show() {
    const bool first = !m_form.loaded();
    m_form.load();
    if (first && !m_rememberedFile.empty() && m_fileName.empty()) load(m_rememberedFile);
    if (!m_form.visible()) {
        if (!m_rememberedFile.empty() && m_fileName.empty() && m_label.objects.empty()) load(m_rememberedFile);
        placeOnScreen(m_form, std::get<std::int32_t>(m_form.get("Left")), std::get<std::int32_t>(m_form.get("Top")));
    }
    m_form.show();
}

void LabelDesignWindow::popupAtButton(const char* menu, const char* button) {
    HCTL b = control(button);
    HCTL panel = control("Panel");
    m_form.popupMenu(control(menu), numberOf(panel, "Left") + numberOf(b, "Left"),
                     numberOf(panel, "Top") + numberOf(b, "Top") + numberOf(b, "Height"));
}

void LabelDesignWindow::refreshComposerMenu() {
    HCTL files = control("ELFList");
    setText(files, "Path", m_session.programDirectory);
    setText(files, "Pattern", "*.ELF");
    host::refreshFileList(files);
    const int count = std::min<int>(numberOf(files, "ListCount"), kComposerEntries);
    for (int i = 0; i < kComposerEntries; ++i) {
        HCTL entry = control("ELF", i);
        if (i < count) setText(entry, "Caption", std::get<std::string>(host::getProperty(files, "List", i)));
        setVisible(entry, i < count);
    }
    setVisible(control("CNone"), count == 0);
    std::vector<std::size_t> chosen = selection();
    setEnabled(control("CEdit"), !chosen.empty() && m_label.objects[chosen[0]].Kind == tlv::kTemplateObject);
}

// ---- files ----------------------------------------------------------------------------------

bool LabelDesignWindow::askToSave() {
    if (!m_changed) return true;
    if (!askYesNo(kSaveLabelQuestion)) return true;
    return save(false);
}

void LabelDesignWindow::newLabel() {
    if (!askToSave()) return;
    removeAllObjects();
    m_fileName.clear();
    m_form.set("Caption", tlv::labelDesignCaption(""));
    m_filling = true;
    setText(control("OWidth"), "Text", kNewLabelWidth);
    setText(control("OHeight"), "Text", kNewLabelHeight);
    setText(control("Description"), "Text", "");
    m_filling = false;
    resizeLabelArea();
    m_changed = false;
}

void LabelDesignWindow::openLabel() {
    if (!askToSave()) return;
    std::string file = chooseFile(m_session.programDirectory, ChooseFor::Open, "Label File", "*.VOF");
    if (!file.empty()) load(file);
}

const tlv::LabelDesign& LabelDesignWindow::design() {
    m_label.width = inches(textOf(control("OWidth"))).value_or(m_label.width);
    m_label.height = inches(textOf(control("OHeight"))).value_or(m_label.height);
    m_label.description = textOf(control("Description"));
    m_label.designWidth = std::get<std::int32_t>(m_form.get("Width"));
    m_label.designHeight = std::get<std::int32_t>(m_form.get("Height"));
    return m_label;
}

bool LabelDesignWindow::save(bool underNewName) {
    std::string name = underNewName ? std::string() : m_fileName;
    if (name.empty()) {
        name = chooseFile(m_session.programDirectory, ChooseFor::Save, "Label Design File", "*.VOF");
        // No name: the caption and the name set aside stay.
        if (name.empty()) return false;
    }
    if (std::optional<std::string> error = tlv::saveLabelFile(design(), name)) {
        showMessage(*error);
        return false;
    }
    m_fileName = name;
    m_changed = false;
    m_form.set("Caption", tlv::labelDesignCaption(name));
    return true;
}

bool LabelDesignWindow::load(const std::string& path) {
    m_form.load();
    removeAllObjects();
    m_fileName.clear();
    m_templates.clear();
    tlv::LabelLoad loaded = tlv::loadLabelFile(path);
    const bool read = loaded.label.width > 0 && loaded.label.height > 0;
    bool fontsKept = true;
    if (read) {
        m_label = tlv::LabelDesign{};
        m_label.width = loaded.label.width;
        m_label.height = loaded.label.height;
        m_filling = true;
        setText(control("OWidth"), "Text", tlv::formatInches(loaded.label.width));
        setText(control("OHeight"), "Text", tlv::formatInches(loaded.label.height));
        setText(control("Description"), "Text", loaded.label.description);
        m_filling = false;
        resizeLabelArea();
        for (tlv::LabelObject& object : loaded.label.objects) {
            fontsKept = system::fontAvailable(object.FontName) && fontsKept;
            placeObject(std::move(object));
        }
        m_fileName = path;
        m_form.set("Caption", tlv::labelDesignCaption(path));
    } else {
        newLabel();
    }
    m_changed = false;
    m_lastLoaded = path;
    if (loaded.message)
        showMessage(*loaded.message);
    else if (!fontsKept)
        showMessage(tlv::labelLoadedWithProblemsMessage(path));
    return read && !loaded.message;
}

// ---- setup ----------------------------------------------------------------------------------

void LabelDesignWindow::readSetup() {
    m_setup = loadLabelSetup(m_session.programDirectory);
}

void LabelDesignWindow::showSetup() {
    m_setup = showLabelSetup(m_session.programDirectory);
    host::refreshControl(control("LabelArea"));
}

// ---- the command channel --------------------------------------------------------------------

void LabelDesignWindow::startPrintJob() {
    m_lastLoaded.clear();
    m_templates.clear();
}

void LabelDesignWindow::runChannel() {
    const std::string path = textOf(control("CLoadVo"), "Caption");
    if (path.empty()) return;
    const std::string mode = textOf(control("ModeL"), "Caption");
    if (path != m_lastLoaded) {
        if (!askToSave()) return;
        if (!load(path) && mode != "NOPRINT") return;
    }
    if (mode == "NOPRINT") return;
    const double x = std::strtod(textOf(control("XL"), "Caption").c_str(), nullptr);
    const double y = std::strtod(textOf(control("YL"), "Caption").c_str(), nullptr);
    const int r = std::atoi(textOf(control("RL"), "Caption").c_str());
    m_form.set("Tag", printLabel(x, y, r, mode == "M") ? std::string() : std::string("failed"));
}

} // namespace tlv20
