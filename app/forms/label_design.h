// VOForm, the Label Design window: one label of a size in inches and its objects (texts,
// database fields, Field Composer templates) placed on it, each a 3D text O(n) with its font and
// alignment, dragged into place with the mouse. It saves and loads ".VOF" files of the program
// directory and prints labels: a test print of its own, and every label of a form print, which
// Form Design asks for through the hidden labels XL, YL, RL, ModeL and CLoadVo.
//
// The window's code is split by topic: label_design.cpp (the file operations, the buttons, the
// command channel), label_design_objects.cpp (placing, selecting, dragging, fonts and alignment
// of the objects), label_design_print.cpp (printing a label).
#pragma once

#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "app/core/compose.h"
#include "app/core/labels.h"
#include "app/forms/session.h"
#include "host/program.h"

namespace tlv20 {

class TutorialForm;

// Texts of the window that others test for.
inline constexpr const char* kSaveLabelQuestion = "Would you like to save the current Label Design?";

class LabelDesignWindow {
public:
    LabelDesignWindow(Session& session, TutorialForm& tutorial);
    LabelDesignWindow(const LabelDesignWindow&) = delete;
    LabelDesignWindow& operator=(const LabelDesignWindow&) = delete;

    host::Form& form() const { return m_form; }
    HCTL control(std::string_view name, int index = -1) const { return m_form.control(name, index); }
    void show();

    // ---- the design as it stands ----
    const tlv::LabelDesign& design(); // brought up to date from the controls
    const std::string& fileName() const { return m_fileName; }
    bool changed() const { return m_changed; }
    // The control that shows object i, and the objects selected (their indexes, in order).
    HCTL objectControl(std::size_t i) const;
    std::vector<std::size_t> selection() const;

    // ---- operations of the buttons ----
    void newLabel();  // with the save question
    void openLabel(); // the question, the chooser, the load
    bool save(bool underNewName);
    // Loads a label file into the window (the design is cleared first); false when it failed.
    bool load(const std::string& path);
    void addField(int menuEntry);
    void addText(const std::string& text);
    void addTemplate(const std::string& templateFile);
    void eraseSelected();
    void alignSelected(std::uint32_t bit);
    void undoMove();
    void testPrint();
    // Moves the selection so that object i lands at `to` (twips on the label), as a drop does.
    void moveSelection(std::size_t i, tlv::Position to);
    void select(std::size_t i, bool addOrRemove);
    void clearSelection();

    // ---- printing through the command channel ----
    // A new print job: labels are read afresh from their files, templates too.
    void startPrintJob();
    // Prints the loaded label at (x, y) twips from the printable area's corner, merged with
    // record r when r > 0 and `merge`. False when the printer failed.
    bool printLabel(double x, double y, int r, bool merge);

    // The question before the design is replaced; false when the user's save failed.
    bool askToSave();

private:
    void bindEvents();
    void bindHoverHelp();
    void runChannel();
    void readSetup();
    void showSetup();
    void refreshComposerMenu();
    void popupAtButton(const char* menu, const char* button);

    // label_design_objects.cpp
    std::size_t placeObject(tlv::LabelObject object);
    void showObject(std::size_t i);
    void fitObject(std::size_t i);
    void applyAlignment(std::size_t i);
    void paintSelection(std::size_t i);
    void removeAllObjects();
    std::string sampleText(const tlv::LabelObject& object);
    void showInformation(std::size_t i);
    void changeFontOfSelection();
    void startDrag(std::size_t i, float x, float y, SHORT shift);
    void drop(HCTL target, float x, float y);
    void resizeLabelArea();
    void centreLabel();
    std::optional<std::size_t> objectOf(HCTL control) const;
    tlv::Position snapped(tlv::Position at) const;
    double labelWidthTwips() const;
    double labelHeightTwips() const;

    // label_design_print.cpp
    std::string shownTextFor(const tlv::LabelObject& object, int r, bool merge);
    const std::vector<tlv::TemplateItem>* templateRows(const std::string& file);

    Session& m_session;
    TutorialForm& m_tutorial;
    host::Form& m_form;
    tlv::LabelDesign m_label; // the objects; positions follow the controls
    std::set<std::size_t> m_selected;
    std::string m_fileName;
    std::string m_lastLoaded; // the file the command channel loaded last
    std::string m_rememberedFile; // the file open when the window was last closed
    bool m_changed = false;
    bool m_filling = false; // controls are being filled: their changes are no edits
    std::vector<std::pair<std::size_t, tlv::Position>> m_undo;
    std::optional<std::size_t> m_dragged;
    float m_grabX = 0, m_grabY = 0;
    tlv::LabelSetup m_setup;
    std::map<std::string, std::optional<std::vector<tlv::TemplateItem>>> m_templates;
};

} // namespace tlv20
