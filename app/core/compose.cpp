#include "app/core/compose.h"

#include <algorithm>
#include <cfenv>
#include <cmath>
#include <cstdlib>
#include <optional>

#include "platform/clock.h"

namespace tlv {

using namespace std::string_view_literals;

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
    return std::strtod(compact.c_str(), nullptr);
}

std::optional<long> wholeNumber(double value) {
    if (!std::isfinite(value) || std::fabs(value) > 1e9)
        return std::nullopt;
    return long(std::nearbyint(value));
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

std::string compose(const std::vector<TemplateItem>& rows, const ContactRecord& record,
                    ComposeMode mode) {
    static constexpr const char* kCharacters[] = {"\r\n", " ", ",", "\t", "\"", "."};
    std::string s;
    std::size_t p = 1; // where the last piece started, counting from 1
    bool failed = false;
    for (const TemplateItem& row : rows) {
        std::string piece;
        bool completed = false;
        const std::string& c = row.caption;
        if (row.Tag == kFieldTag && mode == ComposeMode::Sample) {
            piece = c;
        } else if (isTemplateField(c)) {
            piece = cleanStr(fieldOf(record, *fieldByName(c)));
        } else if (c == "Text") {
            piece = row.text;
        } else if (c == "Character") {
            if (row.selection >= 0 && row.selection < 6)
                piece = kCharacters[row.selection];
            else
                failed = true;
        } else if (c == "Effect") {
            if (row.selection != 0 && row.selection != 1) {
                failed = true;
            } else if (p > 0 && !s.empty() && p <= s.size()) {
                std::string tail = s.substr(p - 1);
                s.replace(p - 1, std::string::npos,
                          row.selection == 0 ? upperCase(tail) : lowerCase(tail));
            }
        } else if (c == "Complete") {
            completed = true;
            std::optional<long> n = wholeNumber(valueOf(row.text));
            std::size_t keep = std::min(p - 1, s.size());
            if (!n || *n < 0 || std::size_t(*n) > kLongestText) {
                failed = true;
            } else {
                std::string span = s.substr(keep) + std::string(std::size_t(*n), ' ');
                span.resize(std::size_t(*n));
                s = s.substr(0, keep) + span;
            }
        }
        if (!completed)
            p = s.size() + 1;
        s += piece;
    }
    if (failed)
        MessageBeep(0);
    return s;
}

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
            t.rows.erase(std::next(row).base());
            break;
        }
    }
    t.selected = t.rows.empty() ? -1 : 0;
}

} // namespace tlv
