// The Field Composer's template and Compose: a record turned into text by an ordered list of
// items (fields, fixed texts, separator characters, case and width modifiers), and the editing
// rules of the template's rows (insert, erase, move, the hidden "Format" row).
//
// The rows are kept here as plain data; the window mirrors them into its choice list through
// the item API, with the kind, caption, tag, flags, colour and choice strings given below.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/core/record.h"

namespace tlv {

enum class TemplateKind { Field, BlankField, Character, Effect, Complete, Text };
// How the choice list makes the item: a coloured separator, a selection, or a text item.
enum class TemplateItemType { Separator, Selection, Text };

constexpr int kFieldTag = 0;
constexpr int kFormattingTag = 1;
constexpr std::uint8_t kItemFlagShown = 0x01;
constexpr std::uint8_t kItemFlagValue = 0x02;
constexpr std::uint32_t kFieldColour = 0x800080; // RGB(128, 0, 128) as 0x00BBGGRR
constexpr std::uint32_t kBlankFieldColour = 0x000000;

// The choice strings of Character and Effect as delimited strings (each entry ends with a NUL,
// one more NUL closes the list).
extern const std::string_view kCharacterChoices; // "Enter", "Space", "Comma", "Tab", "\"", "Period"
extern const std::string_view kEffectChoices;    // "Upper Case", "Lower Case"

struct TemplateItem {
    TemplateItemType type = TemplateItemType::Text;
    std::string caption;
    int Tag = kFormattingTag;
    std::uint8_t Flags = kItemFlagShown;
    std::uint32_t colour = 0; // separators
    std::string choices;      // selections: the delimited choice string
    int selection = 0;        // selections: the chosen entry
    std::string text;         // text items
    bool hidden = false;

    bool operator==(const TemplateItem&) const = default;
};

// The fourteen field names of the "Insert DataBase field" menu, in its order.
extern const std::array<const char*, 14> kTemplateFieldNames;

TemplateItem makeFieldItem(std::string_view fieldName);
TemplateItem makeFormattingItem(TemplateKind kind); // BlankField to Text, with their initial values
// The hidden row a new template starts with: text item "Format" holding "0".
TemplateItem makeFormatRow();

enum class ComposeMode { Values = 0, Sample = 1 };
// The record as text by the template. Never fails: a step that goes wrong (an unknown Character
// or Effect selection, a negative or oversized Complete width) leaves the text as it was and one
// beep sounds after the loop.
std::string compose(const std::vector<TemplateItem>& rows, const ContactRecord& record,
                    ComposeMode mode);

// A template made ready to compose many records: what each row does is looked up once, and
// the texts are appended where the caller keeps them, without a string of their own per record.
class PreparedTemplate {
public:
    PreparedTemplate(const std::vector<TemplateItem>& rows, ComposeMode mode);
    // Appends Compose(record) to `out` (an Effect or a Complete acts only on this record's
    // text). False when a step went wrong: the caller beeps once.
    bool composeInto(const ContactRecord& record, std::string& out) const;

private:
    enum class Action { Piece, Field, Upper, Lower, Complete, Failed, Nothing };
    struct Step {
        Action action = Action::Nothing;
        std::string piece;   // Piece
        FieldMember field{}; // Field
        long width = -1;     // Complete: -1 when the width is no usable number
    };
    std::vector<Step> m_steps;
};

// The editing rules of the window on a list of `count` rows with row `selected` selected (-1 for
// none), each answered as where things go, so that the window's list and Template follow the same
// rules.
struct InsertPlace {
    int at = 0;             // the new row's position (count: at the end)
    int selected = -1;      // the row selected afterwards
    bool editValue = false; // the new row's value editor opens at once
};
InsertPlace insertPlace(int count, int selected, bool formatting);
// The row selected after row `erased` went and `remaining` rows are left (-1 for none).
int selectedAfterErase(int erased, int remaining);
// Where the selected row moves one step up (step -1) or down (+1); nullopt when it stays.
std::optional<int> moveTarget(int count, int selected, int step);

// The template rows and the selected row (-1 for none), with the editing rules of the window.
struct Template {
    std::vector<TemplateItem> rows;
    int selected = -1;
};
// Inserts after the selected row, or appends when the first or last row (or nothing, in an
// empty list) is selected. Returns true when the window should open the new row's value editor
// (a formatting item that did not become the first row).
bool insertTemplateItem(Template& t, TemplateItem item);
void eraseTemplateRow(Template& t);
void moveTemplateRowUp(Template& t);
void moveTemplateRowDown(Template& t);
// After a template file was read: the last hidden row goes, the first row is selected.
void finishLoadedTemplate(Template& t);

} // namespace tlv
