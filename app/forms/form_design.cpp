// The Form Design window: its buttons and hover help, the ".FFO" files, the zoom and the page
// picture, the label file list of New Label and Re-Assign, printer and page setup.
#include "app/forms/form_design.h"

#include <algorithm>
#include <cmath>

#include "app/core/database_file.h"
#include "app/forms/file_chooser.h"
#include "app/forms/form_design.frm.h"
#include "app/forms/form_design_dialogs.h"
#include "app/forms/form_support.h"
#include "app/forms/label_design.h"
#include "app/forms/message_form.h"
#include "app/forms/print_preview.h"
#include "app/forms/sheet_chooser.h"
#include "app/forms/system_calls.h"
#include "app/forms/tolvera_form.h"
#include "app/forms/tutorial_form.h"
#include "app/resources/pictures.h"
#include "host/printer_object.h"

namespace tlv20 {

namespace {

constexpr int kLabelFileEntries = 16; // VOFE(0) to VOFE(15)
// A form holds at most this many labels: a file asking for more is not a form of ours.
constexpr std::size_t kMostLabels = 1000;
constexpr LONG kLetterWidth = 12240, kLetterHeight = 15840; // twips, when no printer answers
constexpr int kPrintSetupDialog = 6;
constexpr int kCancelled = 32755;

struct ButtonPicture {
    const char* button;
    WORD picture;
};
constexpr ButtonPicture kPictures[] = {
    {"Button3D1", kPictureFormPrint},       {"Button3D2", kPictureFormDuplicate},
    {"Button3D4", kPictureFormOpen},        {"Button3D5", kPictureFormNew},
    {"Button3D6", kPictureFormSave},        {"Button3D7", kPictureFormPageSetup},
    {"Button3D14", kPictureFormNewLabel},   {"Button3D15", kPictureFormEraseLabel},
    {"Button3D16", kPictureFormMark},       {"Button3D17", kPictureFormReassign},
    {"Button3D18", kPictureFormMergeOrder}, {"Button3D19", kPictureFormUndoMove},
    {"CenterO", kPictureFormCenter},
};

constexpr const char* kZoomButtons[] = {"Button3D8", "Button3D9", "Button3D10", "Button3D11", "Button3D12", "Button3D13"};

struct Hover {
    const char* control;
    HoverHelp help;
};
constexpr const char* kZoomText = "These buttons allow you to chose among six different zooming preference.";
const Hover kHovers[] = {
    {"Button3D5", {"New Form File", "Creates a new Form Design File."}},
    {"Button3D4", {"Open Form File", "Opens an existing Form File."}},
    {"Button3D6", {"Save Form File", "Saves the current Form File."}},
    {"Button3D14", {"New Label", "Creates an instance of a label, or edits the currently selected label."}},
    {"Button3D15", {"Erase Label Button", "Erases the currently selected label(s)."}},
    {"Button3D2",
     {"Duplicate Button",
      "Enables you to duplicate the currently selected label in a row and column format."}},
    {"Button3D17", {"Re-Assign button", "Re-assigns all the selected labels."}},
    {"Button3D18",
     {"Merge Order Button", "Click this button in order to set the sequence in which labels are merged.  The "
                            "default sequence is the creation sequence."}},
    {"Button3D16",
     {"Mark Button", "Brings up the Tolvera Mark Window, in which you can select specific records that Tolvera "
                     "will use to Merge when printing labels or when exporting records to files."}},
    {"Button3D19", {"Undo Move Button", "Undoes the last move operation."}},
    {"Button3D7",
     {"Printer and Page Setup Button", "Allows you to setup the printer, paper size and orientation."}},
    {"Button3D1", {"Print Button", "Prints Labels!"}},
    {"Button3D8", {"Zoom Button(s)", kZoomText}},
    {"Button3D9", {"Zoom Button(s)", kZoomText}},
    {"Button3D10", {"Zoom Button(s)", kZoomText}},
    {"Button3D11", {"Zoom Button(s)", kZoomText}},
    {"Button3D12", {"Zoom Button(s)", kZoomText}},
    {"Button3D13", {"Zoom Button(s)", kZoomText}},
    {"CenterO", {"Center Button", "Centers the Form in the middle."}},
    {"SheetB", {"Label Sheet Button", "Fills a new form with the labels of a ready-made label sheet."}},
    {"Description", {"Description Text Box", "In this text box you can enter a description of your form."}},
    {"Page",
     {"Form", "Create labels, and position them on the form to your desire.  You can move labels by dragging them "
              "to their location.  If you wish to specify a precise location, double click the label with the left "
              "mouse button.  You can tell Tolvera to skip a label when merging data by clicking a label with the "
              "right mouse button."}},
};

// The page of the printer chosen in Print Setup, twips.
std::pair<LONG, LONG> pageSize() {
    // Starts as Letter, 8.5 by 11 inches at 1440 twips to the inch. The pair is assigned after
    // both printer values have been read, so an error in either one leaves the whole default and
    // not a mixture.
    std::pair<LONG, LONG> size{kLetterWidth, kLetterHeight};
    host::guarded([&] { size = {host::Printer().width(), host::Printer().height()}; }, [](const host::HostError&) {});
    return size;
}

} // namespace

// The dialogs and printing windows are defined first, because host::form looks up PrintFormD by
// name when the handlers for its two buttons are added.
FormDesignWindow::FormDesignWindow(TolveraForm& main, LabelDesignWindow& labelDesign, TutorialForm& tutorial)
    : m_main(main), m_session(main.session()), m_labelDesign(labelDesign), m_tutorial(tutorial),
      m_form(host::defineForm(frm::form_design)) {
    defineFormDesignDialogs();
    definePrintingWindows(m_cancelled);
    definePrintPreview();
    defineSheetChooser();
    host::form("PrintFormD").on("MarkB", "Click", [this](host::EventArgs&) { m_main.runCommandOf("mnuMarkRecords"); });
    host::form("PrintFormD").on("CalibrateB", "Click",
                                [this](host::EventArgs&) { printCalibrationPage(host::form("PrintFormD")); });
    bindEvents();
    bindHoverHelp();
}

void FormDesignWindow::bindEvents() {
    m_form.on("Form", "Load", [this](host::EventArgs&) {
        for (auto [button, picture] : kPictures)
            system::showPicture(control(button), picture);
        // The size comes before the centring, which works from the page's Width and Height.
        resizePage();
        centrePage();
    });
    m_form.on("Form", "QueryUnload", [this](host::EventArgs& a) {
        // Unloading for a reason other than the close box goes through. The close box is turned
        // into a hide: refused with a beep while printing, and given up when askToSave returns
        // false, so the form stays open with its changes.
        if (a.integer(1) != host::vbFormControlMenu) return;
        a.integer(0) = 1;
        if (m_printing) {
            host::beep();
            return;
        }
        const std::string open = m_fileName;
        if (!askToSave()) return;
        m_rememberedFile = open;
        clearForm();
        m_form.hide();
    });
    m_form.on("Button3D5", "Click", [this](host::EventArgs&) { newForm(); });
    m_form.on("Button3D4", "Click", [this](host::EventArgs&) { openForm(); });
    // CONTROL held makes this a save under a new name.
    m_form.on("Button3D6", "Click", [this](host::EventArgs&) { save(system::keyIsDown(system::kKeyControl)); });
    // The button has two uses: with nothing selected it offers the label files for a new label,
    // otherwise it edits the selected one.
    m_form.on("Button3D14", "Click", [this](host::EventArgs&) {
        if (m_selected.empty())
            popupLabelFiles(false);
        else
            editSelectedLabel();
    });
    m_form.on("Button3D17", "Click", [this](host::EventArgs&) {
        if (!m_selected.empty()) popupLabelFiles(true);
    });
    m_form.on("VOFE", "Click", [this](host::EventArgs& a) {
        const std::string entry = textOf(a.source(), "Caption");
        // popupLabelFiles builds the caption as name, tab, description, so the text before the tab
        // is the file: "ANN.VOF", tab, "Address" gives "ANN.VOF". That method has also set
        // m_reassigning, which decides what the choice is used for.
        const std::string file = entry.substr(0, entry.find('\t'));
        if (m_reassigning)
            reassignSelected(file);
        else
            placeLabel(file);
    });
    m_form.on("Button3D15", "Click", [this](host::EventArgs&) { eraseSelected(); });
    m_form.on("Button3D2", "Click", [this](host::EventArgs&) {
        if (m_selected.empty()) return;
        if (std::optional<Duplication> d = askDuplication())
            duplicateSelected(d->columns, d->rows, d->horizontalGutter, d->verticalGutter);
    });
    m_form.on("Button3D18", "Click", [this](host::EventArgs&) {
        std::vector<std::string> captions;
        // The captions stand in the order of m_labels, so the positions that askMergeOrder returns
        // are indexes into that list. Label positions are twips at the current zoom; dividing by
        // the zoom and by 1440 gives inches on paper: 720 at zoom 0.5 is 1 inch.
        for (const PlacedOnPage& p : m_labels)
            captions.push_back(tlv::placedLabelCaption(p.label) + "  (" + tlv::formatInches(p.label.left / m_zoom / 1440) +
                               ", " + tlv::formatInches(p.label.top / m_zoom / 1440) + ")");
        if (std::optional<std::vector<std::size_t>> order = askMergeOrder(captions)) reorder(*order);
    });
    m_form.on("Button3D16", "Click", [this](host::EventArgs&) { m_main.runCommandOf("mnuMarkRecords"); });
    m_form.on("Button3D19", "Click", [this](host::EventArgs&) { undoMove(); });
    m_form.on("Button3D7", "Click", [this](host::EventArgs&) {
        HCTL dialog = control("PrintSetup");
        // With CancelError set, leaving the dialog by Cancel raises an error, which is recognised
        // by its number and passed over; another error is shown. The page is resized in either
        // case.
        setNumber(dialog, "CancelError", -1);
        host::guarded([&] { setNumber(dialog, "Action", kPrintSetupDialog); },
                      [](const host::HostError& e) {
                          if (e.number != kCancelled) showMessage(e.text);
                      });
        resizePage();
    });
    m_form.on("Button3D1", "Click", [this](host::EventArgs&) { print(); });
    m_form.on("PreviewB", "Click", [this](host::EventArgs&) { print(); });
    m_form.on("SheetB", "Click", [this](host::EventArgs&) { fillFromSheet(); });
    // Buttons and factors are paired by index, so kZoomButtons must keep the order of
    // tlv::kZoomFactors and must not be longer.
    for (std::size_t k = 0; k < std::size(kZoomButtons); ++k)
        m_form.on(kZoomButtons[k], "Click", [this, k](host::EventArgs&) { setZoom(tlv::kZoomFactors[k].factor); });
    m_form.on("CenterO", "Click", [this](host::EventArgs&) { centrePage(); });
    m_form.on("Description", "Change", [this](host::EventArgs&) {
        // Text put in by clearForm and load also raises Change; m_filling keeps that from counting
        // as an edit by the user.
        if (!m_filling) m_changed = true;
    });
    m_form.on("VScroll", "Change", [this](host::EventArgs&) { scrollPage(); });
    m_form.on("HScroll", "Change", [this](host::EventArgs&) { scrollPage(); });
    // The labels: the left button selects and drags, the right one skips, a double click places.
    m_form.on("VO", "MouseDown", [this](host::EventArgs& a) {
        if (std::optional<std::size_t> i = labelOf(a.source()))
            startDrag(*i, a.single(2), a.single(3), a.integer(0), a.integer(1));
    });
    m_form.on("VO", "DblClick", [this](host::EventArgs& a) {
        if (std::optional<std::size_t> i = labelOf(a.source())) editPosition(*i);
    });
    m_form.on("Page", "MouseDown", [this](host::EventArgs&) {
        std::set<std::size_t> before;
        // The selection is emptied before the labels are redrawn, so showLabel already finds them
        // unselected. The old indexes are checked against the list before use.
        before.swap(m_selected);
        for (std::size_t k : before)
            if (k < m_labels.size()) showLabel(k);
    });
    for (const char* target : {"VO", "Page", "WorkArea"})
        m_form.on(target, "DragDrop", [this](host::EventArgs& a) { drop(a.source(), a.single(1), a.single(2)); });
}

void FormDesignWindow::bindHoverHelp() {
    for (const Hover& h : kHovers) {
        HoverHelp help = h.help;
        m_form.on(h.control, "MouseMove", [this, help](host::EventArgs&) { m_tutorial.explain(help); });
    }
}

void FormDesignWindow::show() {
    const bool hidden = !m_form.visible();
    m_form.load();
    // Closing the window cleared the form but remembered its file, so showing it again reads that
    // file back. A window already visible, or one that holds labels or a file name, is left as it
    // is.
    if (hidden && m_fileName.empty() && m_labels.empty() && !m_rememberedFile.empty()) load(m_rememberedFile);
    m_form.show();
}

// ---- the page picture -------------------------------------------------------------------------

void FormDesignWindow::resizePage() {
    // The picture is the paper size times the zoom: Letter at 0.5 is 6120 by 7920 twips. Labels
    // are not touched here; setZoom scales them.
    auto [width, height] = pageSize();
    HCTL page = control("Page");
    host::moveControl(page, numberOf(page, "Left"), numberOf(page, "Top"), LONG(std::lround(width * m_zoom)),
                      LONG(std::lround(height * m_zoom)));
    HCTL work = control("WorkArea");
    // The 300 twips are a margin of 150 on both sides. A page 12240 wide in a work area of 9000
    // gives a Max of 3540; scrolled fully, scrollPage puts Left at 150 - 3540 = -3390, and the
    // right edge at 8850 is again 150 short of the border. A page that fits gives 0, so there is
    // nothing to scroll.
    const long spareX = std::max<long>(0, numberOf(page, "Width") + 300 - numberOf(work, "Width"));
    const long spareY = std::max<long>(0, numberOf(page, "Height") + 300 - numberOf(work, "Height"));
    // Scroll bar values are 16-bit integers, hence the limit of 32767 for a large page at a high
    // zoom.
    setNumber(control("HScroll"), "Max", std::int32_t(std::min<long>(spareX, 32767)));
    setNumber(control("VScroll"), "Max", std::int32_t(std::min<long>(spareY, 32767)));
    setNumber(control("HScroll"), "Value", 0);
    setNumber(control("VScroll"), "Value", 0);
}

void FormDesignWindow::centrePage() {
    HCTL work = control("WorkArea");
    HCTL page = control("Page");
    // The scroll bars go back to 0 before the page is moved. Their Change event runs scrollPage,
    // which places the page at the 150 margin and would undo the centring if it came afterwards.
    setNumber(control("HScroll"), "Value", 0);
    setNumber(control("VScroll"), "Value", 0);
    // A page larger than the work area would get a negative position; the minimum of 150 keeps its
    // top left corner in view, where scrollPage also starts from.
    host::moveControl(page, std::max<long>(150, (numberOf(work, "Width") - numberOf(page, "Width")) / 2),
                      std::max<long>(150, (numberOf(work, "Height") - numberOf(page, "Height")) / 2));
}

void FormDesignWindow::scrollPage() {
    HCTL page = control("Page");
    host::moveControl(page, 150 - numberOf(control("HScroll"), "Value"), 150 - numberOf(control("VScroll"), "Value"));
}

void FormDesignWindow::setZoom(double zoom) {
    // A zoom of 0 or less is refused, since m_zoom is a divisor here, in design and in the merge
    // order captions.
    if (zoom <= 0 || zoom == m_zoom) return;
    const double scale = zoom / m_zoom;
    m_zoom = zoom;
    // Stored positions are in twips at the current zoom, so they change by the ratio of new to
    // old: from 0.5 to 1 the scale is 2, and a Left of 1440 becomes 2880. The change is not an
    // edit, because design converts back to the file's zoom.
    for (PlacedOnPage& p : m_labels) {
        p.label.left = std::round(p.label.left * scale);
        p.label.top = std::round(p.label.top * scale);
    }
    // The remembered positions are scaled too, so an undo after a zoom change puts the labels back
    // at the right place on the paper.
    for (auto& [k, at] : m_undo)
        at = {std::round(at.left * scale), std::round(at.top * scale)};
    resizePage();
    centrePage();
    for (std::size_t i = 0; i < m_labels.size(); ++i)
        showLabel(i);
}

// ---- files ----------------------------------------------------------------------------------

bool FormDesignWindow::askToSave() {
    // True means the caller may go on and drop the form: nothing had changed, the user declined to
    // save, or the save worked. False means that the file choice was cancelled or the write
    // failed, and the caller must leave the form alone.
    if (!m_changed) return true;
    if (!askYesNo(kSaveFormQuestion)) return true;
    return save(false);
}

void FormDesignWindow::clearForm() {
    // The label controls are unloaded while m_labels still holds their indexes; clearing the list
    // first would leave them on the page with nothing pointing to them. No question is asked here,
    // so a caller that cares about unsaved changes goes through askToSave first.
    for (const PlacedOnPage& p : m_labels)
        m_form.unloadElement("VO", p.control);
    m_labels.clear();
    // The selection and the undo positions refer to labels by index, so they must not outlive the
    // list.
    m_selected.clear();
    m_undo.clear();
    m_dragged.reset();
    m_fileName.clear();
    m_filling = true;
    if (m_form.loaded()) setText(control("Description"), "Text", "");
    m_filling = false;
    m_form.set("Caption", tlv::formDesignCaption(""));
    m_changed = false;
}

void FormDesignWindow::newForm() {
    if (askToSave()) clearForm();
}

void FormDesignWindow::openForm() {
    if (!askToSave()) return;
    const std::string file = chooseFile(m_session.programDirectory, ChooseFor::Open, "Form Design File", "*.FFO");
    if (!file.empty()) load(file);
}

// Builds the form as it goes to disk, from the window and the labels in their merge order.
// Positions are converted from the current zoom to kFileZoom, the reverse of what load does: at
// twice the file's zoom, a Left of 3000 is stored as 1500. The labels on the page keep their own
// values.
tlv::FormDesign FormDesignWindow::design() const {
    tlv::FormDesign form;
    form.designWidth = std::get<std::int32_t>(m_form.get("Width"));
    form.designHeight = std::get<std::int32_t>(m_form.get("Height"));
    form.description = m_form.loaded() ? textOf(control("Description")) : "";
    for (const PlacedOnPage& p : m_labels) {
        tlv::PlacedLabel label = p.label;
        label.left = std::round(label.left * kFileZoom / m_zoom);
        label.top = std::round(label.top * kFileZoom / m_zoom);
        form.labels.push_back(label);
    }
    return form;
}

bool FormDesignWindow::save(bool underNewName) {
    // An empty name leads to the file window, either because a new name is wanted or because the
    // form has none yet.
    std::string name = underNewName ? std::string() : m_fileName;
    if (name.empty()) {
        name = chooseFile(m_session.programDirectory, ChooseFor::Save, "Form Design Save", "*.FFO");
        if (name.empty()) return false;
    }
    // The name, the changed mark and the caption are updated after a successful write only. On
    // failure the form keeps its old name and still counts as changed, so the user is asked again
    // before it is dropped.
    if (std::optional<std::string> error = tlv::saveFormFile(design(), name)) {
        showMessage(*error);
        return false;
    }
    m_fileName = name;
    m_changed = false;
    m_form.set("Caption", tlv::formDesignCaption(name));
    return true;
}

std::string FormDesignWindow::labelPath(const std::string& labelFile) const {
    // A label file is one of the program directory, whatever folder a form file names.
    const std::size_t slash = labelFile.find_last_of("/\\");
    // Both kinds of separator are recognised: "forms\ANN.VOF" and "forms/ANN.VOF" both lead to
    // ANN.VOF in the program directory. A name without a separator is used whole.
    return m_session.programFile(slash == std::string::npos ? labelFile : labelFile.substr(slash + 1));
}

std::optional<tlv::LabelDesign> FormDesignWindow::readLabel(const std::string& labelFile, bool quiet) const {
    const std::string path = labelPath(labelFile);
    tlv::LabelLoad loaded = tlv::loadLabelFile(path);
    // A label counts as read when both its sides are greater than 0. Otherwise the result is
    // empty, and unless quiet is set the message tells a missing file from one that did not load.
    if (loaded.label.width > 0 && loaded.label.height > 0) return loaded.label;
    if (!quiet) {
        if (!tlv::fileExists(path))
            showMessage("Cannot open the file " + path + ".  Check filename and path.");
        else
            showMessage("Failed to load label successfully, check file name.");
    }
    return std::nullopt;
}

bool FormDesignWindow::load(const std::string& path) {
    // The window is loaded first because the labels become controls on it. The old form is cleared
    // before the file is read, so a failure leaves an empty, unnamed form; openForm therefore asks
    // about unsaved changes before it calls this.
    m_form.load();
    clearForm();
    tlv::FormLoad loaded = tlv::loadFormFile(path);
    if (loaded.message || loaded.form.labels.size() > kMostLabels) {
        showMessage(loaded.message.value_or("File is not in the correct format."));
        return false;
    }
    bool allRead = true;
    for (const tlv::PlacedLabel& stored : loaded.form.labels) {
        // Quiet once one label has failed: the first unreadable label file brings a message, and
        // later ones are skipped without another. The remaining labels are still placed.
        std::optional<tlv::LabelDesign> label = readLabel(stored.fileName, !allRead);
        if (!label) {
            allRead = false;
            continue;
        }
        tlv::PlacedLabel placed = stored;
        // From the file's zoom to the current one: at half of kFileZoom, a stored Left of 3000
        // becomes 1500 on the page.
        placed.left = std::round(stored.left * m_zoom / kFileZoom);
        placed.top = std::round(stored.top * m_zoom / kFileZoom);
        addLabel(placed, label->width, label->height);
    }
    m_filling = true;
    setText(control("Description"), "Text", loaded.form.description);
    m_filling = false;
    m_fileName = path;
    m_form.set("Caption", tlv::formDesignCaption(path));
    // Cleared after the labels and the description are in place, so a form just read counts as
    // unchanged.
    m_changed = false;
    // False here does not mean an empty form: it is open under its name, without the labels whose
    // files could not be read.
    return allRead;
}

void FormDesignWindow::popupLabelFiles(bool reassign) {
    // Kept for the VOFE Click handler, which runs when an entry is chosen and has no other way to
    // tell placing from re-assigning.
    m_reassigning = reassign;
    HCTL files = control("VOFList");
    setText(files, "Path", m_session.programDirectory);
    setText(files, "Pattern", "*.VOF");
    // Read again on each call, so that label files saved or removed since the last time are taken
    // into account.
    host::refreshFileList(files);
    // The menu has a fixed set of entries, so files beyond the sixteenth are not offered. With 3
    // files, entries 0 to 2 are filled and shown, and 3 to 15 are hidden.
    const int count = std::min<int>(numberOf(files, "ListCount"), kLabelFileEntries);
    for (int i = 0; i < kLabelFileEntries; ++i) {
        HCTL entry = control("VOFE", i);
        if (i < count) {
            const std::string name = std::get<std::string>(host::getProperty(files, "List", i));
            const tlv::LabelLoad label = tlv::loadLabelFile(m_session.programFile(name));
            setText(entry, "Caption", name + "\t" + label.label.description);
        }
        setVisible(entry, i < count);
    }
    setVisible(control("VOFNone"), count == 0);
    HCTL button = control(reassign ? "Button3D17" : "Button3D14");
    HCTL panel = control("Panel");
    // The button's position is relative to Panel, so the panel's own is added; the button's height
    // then puts the menu just beneath it. With a panel Top of 100, a button Top of 60 and a height
    // of 400, the menu opens at 560.
    m_form.popupMenu(control("VOFM"), numberOf(panel, "Left") + numberOf(button, "Left"),
                     numberOf(panel, "Top") + numberOf(button, "Top") + numberOf(button, "Height"));
}

} // namespace tlv20
