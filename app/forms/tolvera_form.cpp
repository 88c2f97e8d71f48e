// The main window: loading and start-up, showing a record, what is enabled when, the window
// layout and the field captions.
#include "app/forms/tolvera_form.h"

#include <cstdio>

#include "app/core/categories.h"
#include "app/core/notepad.h"
#include "app/core/settings.h"
#include "app/forms/field_composer.h"
#include "app/forms/fns_form.h"
#include "app/forms/form_support.h"
#include "app/forms/global_form.h"
#include "app/forms/index_form.h"
#include "app/forms/notepad_form.h"
#include "app/forms/system_calls.h"
#include "app/forms/tolvera_form.frm.h"
#include "app/forms/tutorial_form.h"
#include "app/resources/pictures.h"
#include "host/dde_links.h"

namespace tlv20 {

namespace {

constexpr long kMargin = 8 * 15;

// The toolbar buttons that act on records: off while no database is open.
constexpr const char* kRecordButtons[] = {"Button3D1",  "Button3D3",  "Button3D7",  "Button3D9",
                                          "Button3D10", "Button3D11", "Button3D18", "Button3D17"};

// The picture of each toolbar button.
constexpr std::pair<const char*, WORD> kToolbarPictures[] = {
    {"Button3D1", kPictureMainButton1},   {"Button3D2", kPictureMainButton2},
    {"Button3D3", kPictureMainButton3},   {"Button3D4", kPictureMainButton4},
    {"Button3D5", kPictureMainButton5},   {"Button3D6", kPictureMainButton6},
    {"Button3D7", kPictureMainButton7},   {"Button3D8", kPictureMainButton8},
    {"Button3D9", kPictureMainButton9},   {"Button3D10", kPictureMainButton10},
    {"Button3D11", kPictureMainButton11}, {"Button3D12", kPictureMainButton12},
    {"Button3D13", kPictureMainButton13}, {"Button3D14", kPictureMainButton14},
    {"Button3D15", kPictureMainButton15}, {"Button3D16", kPictureMainButton16},
    {"Button3D17", kPictureMainButton17}, {"Button3D18", kPictureMainButton18},
    {"Button3D19", kPictureMainButton19},
};

} // namespace

TolveraForm::TolveraForm(std::string programDirectory)
    : m_session(std::move(programDirectory)), m_form(host::defineForm(frm::tolvera_form)) {
    bindEvents();
    // Other programs link to the record fields, and read them only: the window's other controls
    // (the command channel Comm among them) are not theirs to see or set.
    std::vector<std::string> items;
    for (const RecordField& field : kRecordFields)
        items.emplace_back(field.control);
    host::dde::setFormLinkTopic(m_form, tlv::kLinkTopic);
    host::dde::setFormLinkItems(m_form, std::move(items), host::dde::Pokes::Refuse);
}

void TolveraForm::attach(IndexForm& index, TutorialForm& tutorial) {
    m_index = &index;
    m_tutorial = &tutorial;
}

void TolveraForm::attachCompanions(const Companions& companions) {
    m_global = &companions.global;
    m_fns = &companions.fns;
    m_modem = &companions.modem;
    m_dial = &companions.dial;
    m_notepad = &companions.notepad;
}

void TolveraForm::attachDesigners(LabelDesignWindow& labelDesign, FormDesignWindow& formDesign) {
    m_labelDesign = &labelDesign;
    m_formDesign = &formDesign;
}

void TolveraForm::bindEvents() {
    bindFieldEvents();
    bindCommands();
    bindHoverHelp();
    m_form.on("Form", "Load", [this](host::EventArgs&) {
        fitClientToControls(m_form, kMargin);
        for (auto [button, picture] : kToolbarPictures)
            system::showPicture(control(button), picture);
        setText(control("FileName"), "Caption", "");
        clearFields();
        enableRecordCommands();
    });
    m_form.on("Form", "QueryUnload", [this](host::EventArgs& a) {
        if (!queryExit()) a.integer(0) = 1;
    });
    m_form.on("Form", "Unload", [this](host::EventArgs&) {
        // The template is saved while the message and file windows it may need are still there.
        if (m_composer && !m_abandoned) m_composer->closeAtProgramEnd();
        if (m_index) m_index->unload();
        // The settings windows go last: their lists hold the settings the others write.
        for (const char* other : {"SearchForm", "SMForm", "MForm", "CatForm", "CEForm", "CRForm", "SFile",
                                  "CRDNOTICE", "CRDFF", "CSVMap", "TForm", "MP", "NotepadForm", "DialForm",
                                  "MessageForm", "YesNoQuestion", "ModemForm", "FNSForm", "GlobalForm"})
            if (host::Form* f = host::findForm(other)) f->unload();
        system::removeDesktopProperty("TolveraWorking");
    });
    m_form.on("SRS", "Change", [this](host::EventArgs&) {
        if (m_movingScrollBar || !m_index) return;
        if (!validateCurrentRecord()) {
            refreshScrollBar();
            return;
        }
        m_index->selectPosition(numberOf(control("SRS"), "Value"));
    });
    m_form.on("SaveTimer", "Timer", [this](host::EventArgs&) { autoSaveTick(); });
    m_form.on("NewIndex", "Change", [this](host::EventArgs&) {
        if (m_index && m_session.databaseLoaded) m_index->build();
    });
    m_form.on("SaveCR", "Change", [this](host::EventArgs&) { refreshRecordCount(); });
    m_form.on("Comm", "Change", [this](host::EventArgs&) { command(textOf(control("Comm"), "Caption")); });
}

void TolveraForm::start(const std::string& commandLine) {
    m_form.load();
    system::answerSecondStarts(m_form);
    system::setDesktopProperty("TolveraWorking", m_form.hwnd().value());
    centreOnScreen(m_form);

    // The records' fields are served to other programs as "Tolvera|Info"; when another program
    // serves that already, this one runs without.
    host::guarded(
        [&] { m_form.set("LinkMode", std::int32_t(host::dde::vbLinkSource)); },
        [](const host::HostError& e) { std::fprintf(stderr, "TLV20: no DDE links: %s\n", e.text.c_str()); });

    // The global settings in the Global Settings window's list, and the database specific
    // settings' window ready for a database; then the index window and the window places the
    // settings hold, the quick access entries and the autosave timer.
    m_global->load();
    m_fns->load();
    setUpAutoSave();
    m_index->load();
    showWindowLayout();
    refreshQuickAccess();

    m_form.show();
    host::App::setHelpFile(m_session.programFile("tolvera.hlp"));

    std::string startUp =
        commandLine.empty() ? m_session.globalSettings.fileName(tlv::global::AutoloadFile) : commandLine;
    if (tlv::isDatabaseName(startUp)) openDatabase(startUp);
}

void TolveraForm::globalSettingsApplied() {
    setUpAutoSave();
    refreshQuickAccess();
}

void TolveraForm::databaseSettingsApplied() {
    if (!m_session.databaseLoaded) return;
    applyFieldCaptions();
    m_index->build();
    m_index->selectEntry(m_session.CurrentRecord());
}

// ---- showing a record ------------------------------------------------------------------------

void TolveraForm::displayRecord(int n) {
    if (!m_session.databaseLoaded || n < 1 || n > m_session.RecordCount()) return;
    m_session.CurrentRecord() = n;
    const tlv::ContactRecord& record = m_session.db.record(n);
    m_displaying = true;
    for (const RecordField& field : kRecordFields)
        setFieldText(field, tlv::fieldOf(record, field.member));
    m_displaying = false;
    refreshMembership();
    refreshRecordCount();
    refreshScrollBar();
}

void TolveraForm::refreshMembership() {
    std::string caption = "Member ";
    if (m_session.databaseLoaded && m_session.CurrentRecord() >= 1 &&
        m_session.CurrentRecord() <= m_session.RecordCount())
        caption +=
            tlv::viewName(m_session.db.record(m_session.CurrentRecord()).Category, m_session.categoryNames)
                .value_or("");
    setText(control("MemberShip"), "Caption", caption);
}

void TolveraForm::refreshRecordCount() {
    std::string caption = "Records " +
                          std::to_string(m_session.databaseLoaded ? tlv::countInView(m_session.db) : 0) +
                          "/" + std::to_string(m_session.RecordCount());
    setText(control("TOTALREC"), "Caption", caption);
}

void TolveraForm::refreshScrollBar() {
    HCTL srs = control("SRS");
    int entries = m_index ? m_index->entryCount() : 0;
    std::optional<int> position =
        m_index ? m_index->currentPosition(m_session.CurrentRecord()) : std::nullopt;
    m_movingScrollBar = true;
    // The folders of the folder display have no place on a scroll bar of records.
    const bool folders = m_index && m_index->mode() == tlv::IndexMode::Folders;
    if (!m_session.databaseLoaded || entries == 0 || folders) {
        setEnabled(srs, false);
    } else {
        setEnabled(srs, true);
        setNumber(srs, "Max", std::min(entries - 1, 32767));
        setNumber(srs, "LargeChange", std::max(1, std::min(entries / 10, 100)));
        if (position) setNumber(srs, "Value", *position);
    }
    m_movingScrollBar = false;
}

void TolveraForm::clearFields() {
    m_displaying = true;
    for (const RecordField& field : kRecordFields)
        setFieldText(field, "");
    m_displaying = false;
    refreshMembership();
    refreshRecordCount();
    refreshScrollBar();
}

void TolveraForm::enableRecordCommands() {
    const bool open = m_session.databaseLoaded;
    for (const RecordField& field : kRecordFields)
        setEnabled(fieldControl(field), open);
    for (const char* panel : {"AddressPanel", "NotePanel"})
        setEnabled(control(panel), open);
    for (const char* button : kRecordButtons)
        setEnabled(control(button), open);
    setEnabled(control("mnuRecord"), open);
    setEnabled(control("MemberShip"), open);
    const bool undelete = open && !m_session.undeleteBuffer.empty();
    setEnabled(control("Button3D8"), undelete);
    setEnabled(control("mnuUndelete"), undelete);
    for (const char* entry : {"mnuSave", "mnuSaveAs", "mnuClose", "Button3D6", "mnuMerge", "mnuDatabaseSetup"})
        setEnabled(control(entry), open);
}

// ---- window layout ----------------------------------------------------------------------------

// The places kept in the global settings, in twips: the main window's top ("AX") and left ("AY"),
// the index window's "X Location", "Y Location", "Width", "Height". Minimised windows keep theirs.
void TolveraForm::showWindowLayout() {
    const FormListRows& g = m_session.globalSettings;
    if (std::get<std::int32_t>(m_form.get("WindowState")) != 1)
        placeOnScreen(m_form, tlv::windowPlace(g, tlv::global::MainLeft),
                      tlv::windowPlace(g, tlv::global::MainTop));
}

void TolveraForm::storeWindowLayout() {
    FormListRows& g = m_session.globalSettings;
    if (g.size() != tlv::kGlobalSettingsItems) return;
    if (m_notepad) m_notepad->storePlace();
    auto store = [&](std::size_t item, const host::Form& form, std::string_view property) {
        g.setText(item, std::to_string(std::get<std::int32_t>(form.get(property))));
    };
    if (m_form.loaded() && std::get<std::int32_t>(m_form.get("WindowState")) == 0) {
        store(tlv::global::MainTop, m_form, "Top");
        store(tlv::global::MainLeft, m_form, "Left");
    }
    host::Form& index = m_index->form();
    if (index.loaded() && std::get<std::int32_t>(index.get("WindowState")) == 0) {
        store(tlv::global::IndexLeft, index, "Left");
        store(tlv::global::IndexTop, index, "Top");
        store(tlv::global::IndexWidth, index, "Width");
        store(tlv::global::IndexHeight, index, "Height");
    }
}

// The captions of the field labels: the "Field Names" of the database specific settings.
void TolveraForm::applyFieldCaptions() {
    tlv::FieldLabelCaptions captions = tlv::fieldLabelCaptions(m_session.databaseSettings);
    for (int label = 0; label < int(captions.size()); ++label)
        setText(control("FL", label), "Caption", captions[std::size_t(label)]);
}

} // namespace tlv20
