#include "app/core/compose.h"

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

bool insertTemplateItem(Template& t, TemplateItem item) {
    int count = int(t.rows.size());
    if (t.selected < 0 && count > 0)
        t.selected = count - 1;
    bool formatting = item.Tag == kFormattingTag;
    int at;
    if (count == 0 || t.selected == 0 || t.selected == count - 1) {
        t.rows.push_back(std::move(item));
        at = int(t.rows.size()) - 1;
        t.selected = at;
    } else {
        at = t.selected + 1;
        t.rows.insert(t.rows.begin() + at, std::move(item));
        if (formatting)
            t.selected = at;
    }
    return formatting && at != 0;
}

void eraseTemplateRow(Template& t) {
    if (t.selected < 0 || t.selected >= int(t.rows.size()))
        return;
    t.rows.erase(t.rows.begin() + t.selected);
    if (t.rows.empty())
        t.selected = -1;
    else
        t.selected = std::max(0, t.selected - 1);
}

void moveTemplateRowUp(Template& t) {
    if (t.selected <= 0 || t.selected >= int(t.rows.size()))
        return;
    std::swap(t.rows[std::size_t(t.selected)], t.rows[std::size_t(t.selected - 1)]);
    --t.selected;
}

void moveTemplateRowDown(Template& t) {
    if (t.selected < 0 || t.selected + 1 >= int(t.rows.size()))
        return;
    std::swap(t.rows[std::size_t(t.selected)], t.rows[std::size_t(t.selected + 1)]);
    ++t.selected;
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
