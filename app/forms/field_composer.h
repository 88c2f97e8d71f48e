// CRForm, the Field Composer ("Field Composer", or "Field Composer - " + its file): the template
// that turns a record into text, one row of its choice list CList per item, with the sample of
// the template in the frame Sample. Compose reads the window's list, so the template in use is
// always the one the window shows; the window is loaded (hidden) the first time it is shown or a
// composition needs it, and stays loaded until the program ends. Closing it hides it.
//
// Other windows drive it through the hidden label CTL: setting its caption to "CLEAN" or "NEW"
// empties the template, "LOAD" loads the file named by CTLP's caption, "SAVE" saves.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "app/core/compose.h"
#include "app/forms/session.h"
#include "host/program.h"

namespace tlv20 {

class TutorialForm;

class FieldComposer {
public:
    FieldComposer(Session& session, TutorialForm& tutorial);
    FieldComposer(const FieldComposer&) = delete;
    FieldComposer& operator=(const FieldComposer&) = delete;

    host::Form& form() const { return m_form; }
    HCTL control(std::string_view name, int index = -1) const { return m_form.control(name, index); }

    // Loads the window hidden: the list starts with the hidden "Format" row, then "default.elf"
    // of the program directory is loaded when it is there. Loading it again does nothing.
    void load();
    // Shows it without blocking the other windows.
    void show();

    // The template's rows as the window holds them (the window loaded first).
    std::vector<tlv::TemplateItem> rows();
    std::string compose(const tlv::ContactRecord& record, tlv::ComposeMode mode);

    // What the buttons and the command channel do.
    void newTemplate();
    void loadTemplate(const std::string& file);
    void openTemplate();
    void saveTemplate();
    void saveTemplateAs(); // the Save button with CONTROL held
    void insert(tlv::TemplateItem item);
    void eraseRow();
    void moveRow(int step); // -1 up, +1 down
    void command(std::string_view text);

    const std::string& fileName() const { return m_fileName; }
    bool changed() const { return m_changed; }
    // The New, Open and Save buttons on or off (a label's template is edited with them off).
    void setFileButtonsEnabled(bool enabled);
    // A designer's template: `path` (a new template when "") edited in the window shown modally
    // with its file buttons off, then saved. Returns the file it was saved under ("" when none).
    // Unsaved changes of the template the window held are saved first, not dropped.
    std::string editForDesigner(const std::string& path);
    // At the program's end: a template with a file or with changes is saved, then the window
    // unloads. An unnamed template nobody changed is not asked about.
    void closeAtProgramEnd();

private:
    void bindEvents();
    void bindHoverHelp();
    void popUp(const char* menu, const char* other, const char* button);
    void refreshSample();
    void edited();
    void sendCommand(std::string_view text);
    HCTL list() const { return control("CList"); }
    int rowCount() const;
    int selectedRow() const;

    Session& m_session;
    TutorialForm& m_tutorial;
    host::Form& m_form;
    std::string m_fileName;
    bool m_changed = false;
};

} // namespace tlv20
