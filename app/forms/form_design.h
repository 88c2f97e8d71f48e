// FormDesign, the Form Design window: the printed page as a picture at one of six zoom factors,
// the labels placed on it (3D texts VO(n) captioned with their ".VOF" file, " (Skip)" while a
// right click keeps them out of the merge), their merge order, ".FFO" files, and the print of a
// form through the Label Design window's command channel, with a preview of its pages.
//
// The window's code is split by topic: form_design.cpp (buttons, files, zoom, the page),
// form_design_labels.cpp (placing, selecting, dragging, duplicating the labels), form_printing.cpp
// (the print dialog, the progress window and the walk over records and labels),
// print_preview.cpp (the preview window).
#pragma once

#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "app/core/labels.h"
#include "host/program.h"

namespace tlv20 {

class LabelDesignWindow;
class TolveraForm;
class TutorialForm;
struct Session;

inline constexpr const char* kSaveFormQuestion = "Would you like to save the current Form Design?";
// The zoom of a form file's positions ("1:1"); the page picture shows them at the zoom chosen.
constexpr double kFileZoom = 0.4;

// One label on the page picture.
struct PlacedOnPage {
    tlv::PlacedLabel label; // file name, position (twips on the picture at the zoom shown), skip
    double width = 0;       // the label's size, inches
    double height = 0;
    int control = 0;        // VO(control)
};

// PrintFormD and PForm; PForm's Cancel sets `cancelled` (form_printing.cpp).
void definePrintingWindows(bool& cancelled);

class FormDesignWindow {
public:
    FormDesignWindow(TolveraForm& main, LabelDesignWindow& labelDesign, TutorialForm& tutorial);
    FormDesignWindow(const FormDesignWindow&) = delete;
    FormDesignWindow& operator=(const FormDesignWindow&) = delete;

    host::Form& form() const { return m_form; }
    HCTL control(std::string_view name, int index = -1) const { return m_form.control(name, index); }
    void show();

    // ---- the form as it stands ----
    const std::vector<PlacedOnPage>& labels() const { return m_labels; } // merge order
    HCTL labelControl(std::size_t i) const;
    std::set<std::size_t> selection() const { return m_selected; }
    double zoom() const { return m_zoom; }
    const std::string& fileName() const { return m_fileName; }
    bool changed() const { return m_changed; }
    // The form with its positions at the file's zoom.
    tlv::FormDesign design() const;

    // ---- operations ----
    void newForm();
    void openForm();
    bool save(bool underNewName);
    bool load(const std::string& path);
    // Places a label file at the page's top-left corner (the New Label list does).
    bool placeLabel(const std::string& labelFile);
    void reassignSelected(const std::string& labelFile);
    void duplicateSelected(int columns, int rows, double horizontalGutter, double verticalGutter);
    void eraseSelected();
    void toggleSkip(std::size_t i);
    void moveSelection(std::size_t i, double left, double top);
    void undoMove();
    void setZoom(double zoom);
    void select(std::size_t i, bool addOrRemove);
    void reorder(const std::vector<std::size_t>& order);

    // ---- printing (form_printing.cpp) ----
    // The print dialog, then the print: of this window's form, or of a form file (the main
    // window's quick form print).
    void print();
    void printFormFile(const std::string& path);
    // Prints a form with a method, without the dialog. False when nothing was printed.
    bool printForm(const tlv::FormDesign& form, tlv::MergeMethod method);
    // The pages a print would make: page `page` (from 1) drawn on the Printer's preview at
    // `dotsPerInch`, or null when the form gives no such page. `pages` gets the page count.
    HBITMAP previewPage(const tlv::FormDesign& form, tlv::MergeMethod method, int page, int dotsPerInch, int& pages);
    bool printing() const { return m_printing; }

private:
    void bindEvents();
    void bindHoverHelp();
    bool askToSave();
    void clearForm();
    void popupLabelFiles(bool reassign);
    void resizePage();
    void centrePage();
    void scrollPage();
    void showLabel(std::size_t i);
    std::string labelPath(const std::string& labelFile) const;
    std::optional<tlv::LabelDesign> readLabel(const std::string& labelFile, bool quiet) const;
    void editSelectedLabel();
    void fillFromSheet();
    void editPosition(std::size_t i);
    void startDrag(std::size_t i, float x, float y, SHORT button, SHORT shift);
    void drop(HCTL target, float x, float y);
    std::optional<std::size_t> labelOf(HCTL control) const;
    std::size_t addLabel(tlv::PlacedLabel label, double width, double height);

    // form_printing.cpp
    std::optional<tlv::MergeMethod> askMethod(const tlv::FormDesign& form);
    std::vector<int> indexOrder() const;
    bool printSteps(const tlv::FormDesign& form, const tlv::PrintPlan& plan, int onlyPage,
                    const std::function<bool(const tlv::PrintStep&)>& progress);
    // The print dialog's label stock entries: the label a partly used sheet starts at, and the
    // calibration of the printer of Print Setup (kept per printer in "TOLVERA.INI" of the
    // program directory).
    void readStockEntries(host::Form& dialog);
    std::string printerOffsetsFile() const;
    void printCalibrationPage(host::Form& dialog);
    int m_startAtLabel = 1;

    TolveraForm& m_main;
    Session& m_session;
    LabelDesignWindow& m_labelDesign;
    TutorialForm& m_tutorial;
    host::Form& m_form;
    std::vector<PlacedOnPage> m_labels;
    std::set<std::size_t> m_selected;
    std::vector<std::pair<std::size_t, tlv::Position>> m_undo;
    std::optional<std::size_t> m_dragged;
    float m_grabX = 0, m_grabY = 0;
    bool m_reassigning = false; // the label file list answers Re-Assign, not New Label
    double m_zoom = kFileZoom;
    std::string m_fileName;
    std::string m_rememberedFile;
    bool m_changed = false;
    bool m_filling = false;
    bool m_printing = false;
    bool m_cancelled = false;
};

} // namespace tlv20
