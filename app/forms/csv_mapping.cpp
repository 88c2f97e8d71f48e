/*
 * Shows the columns of a CSV header as rows with a field choice each and turns the choices back
 * into a template. chooseCsvMapping fills the list with guessed fields and waits in the modal
 * show. The handlers only hide the form, so its rows can still be read afterwards. The flag in
 * question() tells Import from the other ways out and must be reset before each showing.
 */
#include "app/forms/csv_mapping.h"

#include "app/core/csv_file.h"
#include "app/core/database_file.h"
#include "app/core/template_file.h"
#include "app/forms/csv_mapping.frm.h"
#include "app/forms/file_chooser.h"
#include "app/forms/form_support.h"
#include "app/forms/list_rows.h"
#include "app/forms/message_form.h"

namespace tlv20 {

namespace {

constexpr long kMargin = 10 * 15;
constexpr const char* kBlankField = "Blank Field";

host::Form& mapping() {
    return host::form("CSVMap");
}

// "Blank Field", then the fields in the template's order; each entry closed by a NUL.
const std::string& fieldChoices() {
    // Built once. Each '\0' is added as a char; appended as a string literal it would count as
    // empty and add nothing.
    static const std::string choices = [] {
        std::string s = std::string(kBlankField) + '\0';
        for (const char* name : tlv::kTemplateFieldNames)
            s += std::string(name) + '\0';
        return s;
    }();
    return choices;
}

// The choice number is the position in kTemplateFieldNames plus one, because 0 is "Blank Field":
// the name at position 2 gives choice 3. A field without a template name also gives 0.
int choiceOf(const std::optional<tlv::Field>& field) {
    if (!field) return 0;
    for (std::size_t k = 0; k < tlv::kTemplateFieldNames.size(); ++k)
        if (tlv::fieldByName(tlv::kTemplateFieldNames[k]) == field) return int(k) + 1;
    return 0;
}

// The reverse of choiceOf: choice 3 reads position 2. Numbers outside the list count as blank.
std::optional<tlv::Field> fieldOfChoice(int choice) {
    if (choice < 1 || choice > int(tlv::kTemplateFieldNames.size())) return std::nullopt;
    return tlv::fieldByName(tlv::kTemplateFieldNames[std::size_t(choice - 1)]);
}

tlv::TemplateItem columnRow(const std::string& name, std::size_t column, const std::optional<tlv::Field>& field) {
    tlv::TemplateItem row;
    row.type = tlv::TemplateItemType::Selection;
    // Columns are counted from 1 for the user, so an unnamed column at index 0 is shown as "Column
    // 1".
    row.caption = name.empty() ? "Column " + std::to_string(column + 1) : name;
    row.choices = fieldChoices();
    row.selection = choiceOf(field);
    return row;
}

// The mapping as the list shows it now.
std::vector<tlv::TemplateItem> mappingTemplate(HCTL list) {
    std::vector<std::optional<tlv::Field>> columns;
    // A blank choice is kept as an empty entry, not skipped, so later columns keep their
    // positions.
    for (const tlv::TemplateItem& row : tlv::templateRows(ListRows(list)))
        columns.push_back(fieldOfChoice(row.selection));
    return tlv::columnTemplate(columns);
}

struct Question {
    std::string programDirectory;
    bool import = false;
};
Question& question() {
    static Question q;
    return q;
}

// The window stays open however this ends, so a saved mapping can still be imported. An empty file
// name or a refused overwrite writes nothing.
void saveMapping(host::Form& f) {
    const std::string file = chooseFile(question().programDirectory, ChooseFor::Save, "Save Composer File", "*.ELF");
    if (file.empty()) return;
    if (tlv::fileExists(file) && !askYesNo("The file " + file + " exits do you want overwrite it")) return;
    if (!tlv::writeTemplateFile(file, mappingTemplate(f.control("Columns"))))
        showMessage("Unable to save the file " + file);
}

} // namespace

void defineCsvMapping() {
    host::Form& f = host::defineForm(frm::csv_mapping);
    f.on("Form", "Load", [&f](host::EventArgs&) { fitClientToControls(f, kMargin); });
    f.on("Import", "Click", [&f](host::EventArgs&) {
        question().import = true;
        f.hide();
    });
    f.on("Abandon", "Click", [&f](host::EventArgs&) { f.hide(); });
    f.on("SaveMapping", "Click", [&f](host::EventArgs&) { saveMapping(f); });
    // The close box is Cancel.
    f.on("Form", "QueryUnload", [&f](host::EventArgs& a) {
        // Only the close box is turned into a hide; other unloads go through.
        if (a.integer(1) == host::vbFormControlMenu) {
            a.integer(0) = 1;
            f.hide();
        }
    });
}

std::optional<std::vector<tlv::TemplateItem>> chooseCsvMapping(const std::vector<std::string>& header,
                                                                const std::string& programDirectory) {
    host::Form& f = mapping();
    f.load();
    question() = {programDirectory, false};
    HCTL list = f.control("Columns");
    ListRows rows(list);
    rows.clear();
    const std::vector<std::optional<tlv::Field>> guessed = tlv::guessColumnFields(header);
    for (std::size_t k = 0; k < header.size(); ++k) {
        WORD item = makeListItem(columnRow(header[k], k, k < guessed.size() ? guessed[k] : std::nullopt));
        if (item) rows.append(HGLOBAL(item));
    }
    if (!header.empty()) host::setProperty(list, "ListIndex", std::int32_t(0));
    centreOnScreen(f);
    f.show(host::vbModal);
    std::optional<std::vector<tlv::TemplateItem>> chosen;
    // Read before the list is cleared below.
    if (question().import) chosen = mappingTemplate(list);
    rows.clear();
    return chosen;
}

} // namespace tlv20
