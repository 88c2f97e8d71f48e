// Form descriptions: the text of a form read into its tree of controls, and menu shortcuts.
//
// Values: "text" with "" for a quote, whole numbers, real numbers, &H...& hexadecimal (colours),
// True and False (-1 and 0), and bare words (shortcuts such as ^O or {F2}) kept as text.
#include <cctype>
#include <cstdlib>
#include <string>

#include "host/forms_internal.h"
#include "platform/keys.h"

namespace host {

namespace {

// Never returns, so the callers carry on after a failed check without an else branch or an error
// result.
[[noreturn]] void malformed(int line, const std::string& what) {
    throw HostError(380, "Form description, line " + std::to_string(line) + ": " + what);
}

// Gives a view into the same characters, empty when all are blank. The casts matter because
// std::isspace is undefined for a negative char.
std::string_view trim(std::string_view s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
    return s;
}

// Ignores case and needs a blank or the line's end after the word: "end" and "End x" match "End",
// while "EndColor = 1" does not and stays a property line.
bool startsWithWord(std::string_view line, std::string_view word) {
    if (line.size() < word.size()) return false;
    for (std::size_t i = 0; i < word.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(line[i])) != std::tolower(static_cast<unsigned char>(word[i])))
            return false;
    return line.size() == word.size() || std::isspace(static_cast<unsigned char>(line[word.size()]));
}

// Removes a comment that is not inside a quoted text.
std::string_view stripComment(std::string_view line) {
    // A doubled quote inside a text flips this twice, so the state is right again after it. With
    // an unclosed quote the rest of the line is kept, and parseValue then reports it.
    bool quoted = false;
    for (std::size_t i = 0; i < line.size(); ++i) {
        if (line[i] == '"') quoted = !quoted;
        else if (line[i] == '\'' && !quoted) return line.substr(0, i);
    }
    return line;
}

// Expects trimmed text, since the number tests need the digits to run to the very end. The forms
// are tried from strictest to loosest, so what fits none of them ends as a bare word.
Value parseValue(std::string_view text, int line) {
    if (text.empty()) malformed(line, "a property without a value");
    if (text.front() == '"') {
        std::string out;
        std::size_t i = 1;
        for (;; ++i) {
            if (i >= text.size()) malformed(line, "a text without its closing quote");
            if (text[i] == '"') {
                // "a""b" in quotes gives a"b: one quote is stored and the second skipped, so that
                // it does not end the text.
                if (i + 1 < text.size() && text[i + 1] == '"') {
                    out += '"';
                    ++i;
                    continue;
                }
                break;
            }
            out += text[i];
        }
        // Here i stands on the closing quote, and only blanks may follow it.
        if (!trim(text.substr(i + 1)).empty()) malformed(line, "text after a quoted value");
        return out;
    }
    std::string word(text);
    std::string lower;
    for (char c : word) lower += char(std::tolower(static_cast<unsigned char>(c)));
    if (lower == "true") return std::int32_t(-1);
    if (lower == "false") return std::int32_t(0);
    if (lower.rfind("&h", 0) == 0) {
        std::string digits = word.substr(2);
        if (!digits.empty() && digits.back() == '&') digits.pop_back();
        char* end = nullptr;
        // The value goes through 32 unsigned bits, so a colour with its top bit set turns
        // negative: &H8000000F& gives -2147483633.
        unsigned long v = std::strtoul(digits.c_str(), &end, 16);
        // The end pointer must have reached the terminator, so &H12G fails at the G. &H& leaves no
        // digits and fails too.
        if (digits.empty() || *end) malformed(line, "a bad hexadecimal number");
        return std::int32_t(std::uint32_t(v));
    }
    char* end = nullptr;
    // A number counts only if the whole word was used: 12 stops here, 12.5 halts at the point and
    // goes on to strtod, and 12abc fails both and stays a word.
    long whole = std::strtol(word.c_str(), &end, 10);
    if (end != word.c_str() && !*end) return std::int32_t(whole);
    double real = std::strtod(word.c_str(), &end);
    if (end != word.c_str() && !*end) return real;
    return word; // a bare word: a shortcut, an enumeration text
}

// One cursor serves all nesting levels: readBegin and readBody call each other on the same object,
// so an outer body resumes right after the inner End. The text is only viewed and must outlive the
// parser.
struct Parser {
    std::string_view text;
    std::size_t pos = 0;
    int lineNumber = 0;

    bool nextLine(std::string_view& out) {
        while (pos < text.size()) {
            std::size_t end = text.find('\n', pos);
            if (end == std::string_view::npos) end = text.size();
            std::string_view line = text.substr(pos, end - pos);
            // For a last line without a newline this lands one past the size, which still ends the
            // loop.
            pos = end + 1;
            // Counted before blank and comment lines are skipped, so that errors name the line as
            // it stands in the text.
            ++lineNumber;
            line = trim(stripComment(line));
            if (line.empty()) continue;
            out = line;
            return true;
        }
        return false;
    }

    // After "Begin Type Name": the body up to its "End".
    void readBody(ControlDescription& control) {
        std::string_view line;
        while (nextLine(line)) {
            // Tested before the search for "=", so a property cannot be called End: "End = 5" is
            // refused as text after End.
            if (startsWithWord(line, "End")) {
                if (trim(line.substr(3)).size()) malformed(lineNumber, "text after End");
                return;
            }
            if (startsWithWord(line, "Begin")) {
                // The nested call reads up to and including its own End, so the next line read
                // here belongs to this control again.
                control.children.push_back(readBegin(line));
                continue;
            }
            // Only the first "=" splits the line, so later ones, as in Caption = "a=b", stay in
            // the value.
            std::size_t eq = line.find('=');
            if (eq == std::string_view::npos) malformed(lineNumber, "expected Name = Value");
            std::string name(trim(line.substr(0, eq)));
            if (name.empty()) malformed(lineNumber, "a value without a property name");
            Value value = parseValue(trim(line.substr(eq + 1)), lineNumber);
            std::string lower;
            for (char c : name) lower += char(std::tolower(static_cast<unsigned char>(c)));
            // Index goes into its own field and is not added to the properties. True passes the
            // type test as -1 but fails the range test.
            if (lower == "index") {
                if (!std::holds_alternative<std::int32_t>(value)) malformed(lineNumber, "Index must be a number");
                int index = std::get<std::int32_t>(value);
                if (index < 0 || index > 32767) malformed(lineNumber, "Index out of range");
                control.index = index;
                continue;
            }
            control.properties.push_back(PropertyText{std::move(name), std::move(value)});
        }
        // Reached only when the text runs out before this control's End.
        malformed(lineNumber, "missing End of " + control.name);
    }

    // The line must start with the word Begin, whose five characters are cut off unchecked. "Begin
    // Menu mnuFile" gives type Menu and name mnuFile.
    ControlDescription readBegin(std::string_view line) {
        ControlDescription control;
        // Taken before readBody moves the line number on to the control's End.
        control.line = lineNumber;
        std::string_view rest = trim(line.substr(5));
        std::size_t space = rest.find_first_of(" \t");
        if (space == std::string_view::npos) malformed(lineNumber, "Begin needs a type and a name");
        control.type = std::string(rest.substr(0, space));
        control.name = std::string(trim(rest.substr(space)));
        if (control.name.empty() || control.name.find_first_of(" \t") != std::string::npos)
            malformed(lineNumber, "a bad control name");
        readBody(control);
        return control;
    }
};

} // namespace

// Accepts exactly one outermost object. Its type is checked after its body is read, so an error
// inside the body is reported first.
ControlDescription parseFormDescription(std::string_view text) {
    Parser parser{text};
    std::string_view line;
    if (!parser.nextLine(line) || !startsWithWord(line, "Begin")) malformed(parser.lineNumber, "expected Begin Form");
    ControlDescription form = parser.readBegin(line);
    if (!detail::equalNoCase(form.type, "Form")) malformed(form.line, "the outermost object must be a Form");
    // nextLine skips blanks and comments, so these may still follow the form's End.
    if (parser.nextLine(line)) malformed(parser.lineNumber, "text after the form's End");
    return form;
}

namespace {

struct NamedKey {
    const char* name;
    int key;
};
// The names must be in capitals, because namedKey raises its argument to capitals and then
// compares exactly.
constexpr NamedKey kNamedKeys[] = {
    {"BACKSPACE", VK_BACK}, {"BS", VK_BACK},       {"BKSP", VK_BACK},      {"TAB", VK_TAB},
    {"ENTER", VK_RETURN},   {"ESC", VK_ESCAPE},    {"ESCAPE", VK_ESCAPE},  {"DEL", VK_DELETE},
    {"DELETE", VK_DELETE},  {"INS", VK_INSERT},    {"INSERT", VK_INSERT},  {"HOME", VK_HOME},
    {"END", VK_END},        {"PGUP", VK_PRIOR},    {"PGDN", VK_NEXT},      {"UP", VK_UP},
    {"DOWN", VK_DOWN},      {"LEFT", VK_LEFT},     {"RIGHT", VK_RIGHT},    {"BREAK", VK_CANCEL},
    {"HELP", VK_HELP},      {"CAPSLOCK", VK_CAPITAL}, {"NUMLOCK", VK_NUMLOCK}, {"SCROLLLOCK", VK_SCROLL},
    {"PRTSC", VK_SNAPSHOT}, {"CLEAR", VK_CLEAR},
};

} // namespace

// The virtual key named inside braces ("F2", "Delete", "ENTER"), 0 when unknown.
int forms::namedKey(std::string_view name) {
    std::string upper;
    for (char c : name) upper += char(std::toupper(static_cast<unsigned char>(c)));
    if (upper.size() >= 2 && upper[0] == 'F' && std::isdigit(static_cast<unsigned char>(upper[1]))) {
        int n = std::atoi(upper.c_str() + 1);
        // F2 gives VK_F1 + 1. F0 and F17 are out of range, match nothing in the table and end as
        // 0.
        if (n >= 1 && n <= 16) return VK_F1 + n - 1;
    }
    for (const NamedKey& k : kNamedKeys)
        if (upper == k.name) return k.key;
    return 0;
}

// The result holds the key in its low byte with Shift 0x100, Ctrl 0x200 and Alt 0x400 above it,
// the layout handleKey builds for runShortcut. "^O" gives 0x200 | 0x4F = 0x24F. Blank text gives
// 0, no shortcut; an unknown key throws.
int parseShortcut(std::string_view text) {
    text = trim(text);
    if (text.empty()) return 0;
    int modifiers = 0;
    // The last character is never taken as a modifier, so "^" alone reaches the key test below and
    // is refused.
    while (!text.empty() && (text[0] == '^' || text[0] == '+' || text[0] == '%') && text.size() > 1) {
        modifiers |= text[0] == '+' ? 0x100 : text[0] == '^' ? 0x200 : 0x400;
        text.remove_prefix(1);
    }
    int key = 0;
    if (text.size() >= 3 && text.front() == '{' && text.back() == '}') {
        key = forms::namedKey(text.substr(1, text.size() - 2));
    } else if (text.size() == 1) {
        // The virtual key of a letter or digit is its capital ASCII code, so "^o" and "^O" are the
        // same shortcut.
        unsigned char c = static_cast<unsigned char>(std::toupper(static_cast<unsigned char>(text[0])));
        if (std::isalnum(c)) key = c;
    }
    if (!key) throw HostError(380, "Invalid shortcut: " + std::string(text));
    return key | modifiers;
}

// Turns the number from parseShortcut into menu text, with the modifiers in a fixed order: 0x24F
// becomes "Ctrl+O".
std::string shortcutText(int shortcut) {
    if (!shortcut) return "";
    std::string out;
    if (shortcut & 0x200) out += "Ctrl+";
    if (shortcut & 0x100) out += "Shift+";
    if (shortcut & 0x400) out += "Alt+";
    int key = shortcut & 0xFF;
    if (key >= VK_F1 && key <= VK_F16) return out + "F" + std::to_string(key - VK_F1 + 1);
    switch (key) {
    case VK_DELETE: return out + "Del";
    case VK_INSERT: return out + "Ins";
    case VK_BACK: return out + "Bksp";
    case VK_RETURN: return out + "Enter";
    default: break;
    }
    return out + char(key);
}

} // namespace host
