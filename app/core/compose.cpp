/*
 * Turns contact records into text by a list of template rows, and keeps rows and selection in step
 * while the template is edited. The PreparedTemplate constructor reads the rows once into steps;
 * composeInto runs them for each record, appending to the caller's string and tracking where the
 * last piece began, so that case and width steps act on that piece. Outside sample mode a row's
 * caption decides what it does. The editing functions take their positions from insertPlace,
 * selectedAfterErase and moveTarget, which work on plain numbers and touch no list.
 */
#include "app/core/compose.h"

#include <algorithm>
#include <cfenv>
#include <cmath>
#include <cstdlib>
#include <optional>

#include "platform/clock.h"
#include "platform/strings.h"

namespace tlv {

using namespace std::string_view_literals;

// The sv suffix keeps the embedded NULs; a plain literal would end after "Enter". The order must
// match kCharacters in the PreparedTemplate constructor, which is indexed by the chosen entry.
const std::string_view kCharacterChoices = "Enter\0Space\0Comma\0Tab\0\"\0Period\0\0"sv;
const std::string_view kEffectChoices = "Upper Case\0Lower Case\0\0"sv;

const std::array<const char*, 14> kTemplateFieldNames{
    "Organization", "FirstName", "LastName", "Title",       "Address", "City",    "State",
    "ZipCode",      "Country",   "Phone",    "SecondPhone", "Fax",     "AddInfo", "Note",
};

namespace {

constexpr std::size_t kLongestText = 65535; // a host string's limit

// The number at the start of a text as the host's Val reads it (blanks skipped, 0 for none),
// rounded to the nearest whole number, halves to even.
double valueOf(const std::string& text) {
    std::string compact;
    for (char c : text) {
        if (c != ' ' && c != '\t')
            compact += c;
    }
    // Blanks are gone even between digits, so "1 2" gives 12. strtod stops where the number ends:
    // "20x" gives 20.
    return std::strtod(compact.c_str(), nullptr);
}

// The limit keeps the cast inside a 32-bit long, and infinities and NaN are refused. nearbyint
// rounds halves to even by default: 2.5 gives 2, 3.5 gives 4.
std::optional<long> wholeNumber(double value) {
    if (!std::isfinite(value) || std::fabs(value) > 1e9)
        return std::nullopt;
    return long(std::nearbyint(value));
}

// cleanPart, answered at once for the common field that has nothing to trim at either end.
std::string_view cleanField(const std::string& text) {
    // The result is a view, so the record's string must outlive it; composeInto appends it to out
    // within the same step.
    if (!text.empty() && text.front() != ' ' && text.front() != '\0' && text.back() != ' ' && text.back() != '\0')
        return text;
    return cleanPart(text);
}

bool isTemplateField(std::string_view caption) {
    for (const char* name : kTemplateFieldNames) {
        if (caption == name)
            return true;
    }
    return false;
}

} // namespace

TemplateItem makeFieldItem(std::string_view fieldName) {
    TemplateItem item;
    item.type = TemplateItemType::Separator;
    item.caption = std::string(fieldName);
    item.Tag = kFieldTag;
    item.Flags = kItemFlagShown;
    item.colour = kFieldColour;
    return item;
}

// The captions set here are the ones the PreparedTemplate constructor compares. selection stays 0,
// so a new Character row means "Enter" and a new Effect row "Upper Case".
TemplateItem makeFormattingItem(TemplateKind kind) {
    TemplateItem item;
    item.Tag = kFormattingTag;
    item.Flags = kItemFlagShown | kItemFlagValue;
    switch (kind) {
    case TemplateKind::Field:
    case TemplateKind::BlankField:
        item.type = TemplateItemType::Separator;
        item.caption = "Blank Field";
        item.Flags = kItemFlagShown;
        item.colour = kBlankFieldColour;
        break;
    case TemplateKind::Character:
        item.type = TemplateItemType::Selection;
        item.caption = "Character";
        item.choices = std::string(kCharacterChoices);
        break;
    case TemplateKind::Effect:
        item.type = TemplateItemType::Selection;
        item.caption = "Effect";
        item.choices = std::string(kEffectChoices);
        break;
    case TemplateKind::Complete:
        item.caption = "Complete";
        item.text = "20";
        break;
    case TemplateKind::Text:
        item.caption = "Text";
        break;
    }
    return item;
}

TemplateItem makeFormatRow() {
    TemplateItem item;
    item.type = TemplateItemType::Text;
    item.caption = "Format";
    item.text = "0";
    item.hidden = true;
    return item;
}

PreparedTemplate::PreparedTemplate(const std::vector<TemplateItem>& rows, ComposeMode mode) {
    static constexpr const char* kCharacters[] = {"\r\n", " ", ",", "\t", "\"", "."};
    m_steps.reserve(rows.size());
    for (const TemplateItem& row : rows) {
        Step step;
        const std::string& c = row.caption;
        // A sample shows the field's name in place of its value. It becomes an ordinary piece, so
        // later case and width steps act on it as they would on the value.
        if (row.Tag == kFieldTag && mode == ComposeMode::Sample) {
            step.action = Action::Piece;
            step.piece = c;
        } else if (isTemplateField(c)) {
            step.action = Action::Field;
            step.field = fieldMember(*fieldByName(c));
        } else if (c == "Text") {
            step.action = Action::Piece;
            step.piece = row.text;
        } else if (c == "Character") {
            if (row.selection >= 0 && row.selection < 6) {
                step.action = Action::Piece;
                step.piece = kCharacters[row.selection];
            } else {
                step.action = Action::Failed;
            }
        } else if (c == "Effect") {
            step.action = row.selection == 0 ? Action::Upper : row.selection == 1 ? Action::Lower : Action::Failed;
        } else if (c == "Complete") {
            step.action = Action::Complete;
            // "20" gives width 20. "70000" exceeds kLongestText and leaves -1, which composeInto
            // counts as a failure. A text without a number is 0 and cuts the piece to nothing.
            std::optional<long> n = wholeNumber(valueOf(row.text));
            if (n && *n >= 0 && std::size_t(*n) <= kLongestText)
                step.width = *n;
        }
        m_steps.push_back(std::move(step));
    }
}

bool PreparedTemplate::composeInto(const ContactRecord& record, std::string& out) const {
    const std::size_t base = out.size(); // S, the record's text, is what follows base in out
    std::size_t p = 1;                   // where the last piece started in S, counting from 1
    bool failed = false;
    for (const Step& step : m_steps) {
        const std::size_t length = out.size() - base;
        std::string_view piece;
        bool completed = false;
        switch (step.action) {
        case Action::Piece: piece = step.piece; break;
        case Action::Field: piece = cleanField(record.*step.field); break;
        case Action::Upper:
        case Action::Lower:
            // After one field "Ann", p is 1 and all three letters change. A second Effect directly
            // after finds p at 4, past the length, and changes nothing.
            if (p > 0 && length > 0 && p <= length) {
                char* tail = out.data() + base + p - 1;
                const UINT count = UINT(length - (p - 1));
                if (step.action == Action::Upper)
                    AnsiUpperBuff(tail, count);
                else
                    AnsiLowerBuff(tail, count);
            }
            break;
        case Action::Complete: {
            completed = true;
            if (step.width < 0) {
                failed = true;
                break;
            }
            // The span from p, padded with blanks and cut to exactly the width.
            const std::size_t keep = std::min(p - 1, length);
            const std::size_t width = std::size_t(step.width);
            if (length - keep >= width)
                out.resize(base + keep + width);
            else
                out.append(width - (length - keep), ' ');
            break;
        }
        case Action::Failed: failed = true; break;
        case Action::Nothing: break;
        }
        // Complete leaves p alone, so an Effect after it still reaches the padded piece. Other
        // steps move p to the end even when they add nothing, so a "Blank Field" row shields the
        // text before it from later modifiers.
        if (!completed)
            p = out.size() - base + 1;
        out += piece;
    }
    return !failed;
}

std::string compose(const std::vector<TemplateItem>& rows, const ContactRecord& record,
                    ComposeMode mode) {
    std::string s;
    if (!PreparedTemplate(rows, mode).composeInto(record, s))
        MessageBeep(0);
    return s;
}

// With 4 rows and row 1 selected, the new row goes to 2. A formatting item is then selected; a
// field leaves row 1 selected, so a second field lands before the first. With row 0 or 3 selected,
// the new row goes to 4. selected must be below count.
InsertPlace insertPlace(int count, int selected, bool formatting) {
    InsertPlace place;
    if (selected < 0 && count > 0)
        selected = count - 1;
    if (count == 0 || selected == 0 || selected == count - 1) {
        place.at = count;
        place.selected = count;
    } else {
        place.at = selected + 1;
        place.selected = formatting ? place.at : selected;
    }
    place.editValue = formatting && place.at != 0;
    return place;
}

int selectedAfterErase(int erased, int remaining) {
    return remaining == 0 ? -1 : std::max(0, erased - 1);
}

std::optional<int> moveTarget(int count, int selected, int step) {
    int target = selected + step;
    if (selected < 0 || selected >= count || target < 0 || target >= count)
        return std::nullopt;
    return target;
}

bool insertTemplateItem(Template& t, TemplateItem item) {
    InsertPlace place = insertPlace(int(t.rows.size()), t.selected, item.Tag == kFormattingTag);
    t.rows.insert(t.rows.begin() + place.at, std::move(item));
    t.selected = place.selected;
    return place.editValue;
}

void eraseTemplateRow(Template& t) {
    if (t.selected < 0 || t.selected >= int(t.rows.size()))
        return;
    t.rows.erase(t.rows.begin() + t.selected);
    t.selected = selectedAfterErase(t.selected, int(t.rows.size()));
}

// With the first row or none selected, moveTarget gives nullopt and nothing changes; otherwise the
// selection follows the moved row.
void moveTemplateRowUp(Template& t) {
    if (std::optional<int> target = moveTarget(int(t.rows.size()), t.selected, -1)) {
        std::swap(t.rows[std::size_t(t.selected)], t.rows[std::size_t(*target)]);
        t.selected = *target;
    }
}

void moveTemplateRowDown(Template& t) {
    if (std::optional<int> target = moveTarget(int(t.rows.size()), t.selected, 1)) {
        std::swap(t.rows[std::size_t(t.selected)], t.rows[std::size_t(*target)]);
        t.selected = *target;
    }
}

void finishLoadedTemplate(Template& t) {
    for (auto row = t.rows.rbegin(); row != t.rows.rend(); ++row) {
        if (row->hidden) {
            // A reverse iterator's base() points one past its element, so the next one's base is
            // this row itself. The erase invalidates the loop's iterators, hence the break.
            t.rows.erase(std::next(row).base());
            break;
        }
    }
    t.selected = t.rows.empty() ? -1 : 0;
}

} // namespace tlv
