// SendKeys: the classic key text read into key presses and queued to the window with the focus.
//   +  SHIFT, ^ CONTROL, % ALT for the next key or the group in parentheses: "+(ab)"
//   {NAME} a named key ("{ENTER}", "{Delete}", "{F2}"), {NAME n} the key n times
//   {+} {^} {%} {~} {(} {)} {{} {}} the character itself; ~ alone is ENTER
// A key press is WM_KEYDOWN, WM_CHAR for keys that type a character, WM_KEYUP (WM_SYSKEYDOWN and
// WM_SYSKEYUP while ALT is held); modifiers go down before and up after, as on a keyboard.
#include <cctype>

#include "host/forms_internal.h"
#include "platform/keys.h"

namespace host {

namespace {

struct Press {
    int key = 0;
    char character = 0; // typed text, 0 for none
    unsigned modifiers = 0; // 1 SHIFT, 2 CONTROL, 4 ALT
};

[[noreturn]] void bad(std::string_view keys) { throw HostError(5, "Invalid procedure call: SendKeys \"" + std::string(keys) + "\""); }

// The key that types `c` on a US keyboard and whether SHIFT is needed.
bool keyFor(char c, int& key, bool& shift) {
    static const char* shifted = ")!@#$%^&*(";
    shift = false;
    if (std::isalpha(static_cast<unsigned char>(c))) {
        key = std::toupper(static_cast<unsigned char>(c));
        shift = std::isupper(static_cast<unsigned char>(c)) != 0;
        return true;
    }
    if (std::isdigit(static_cast<unsigned char>(c))) {
        key = c;
        return true;
    }
    for (int d = 0; d < 10; ++d)
        if (shifted[d] == c) {
            key = '0' + d;
            shift = true;
            return true;
        }
    struct P { char plain, upper; int key; };
    static const P punct[] = {{';', ':', VK_OEM_1}, {'=', '+', VK_OEM_PLUS}, {',', '<', VK_OEM_COMMA}, {'-', '_', VK_OEM_MINUS},
                              {'.', '>', VK_OEM_PERIOD}, {'/', '?', VK_OEM_2}, {'`', '~', VK_OEM_3}, {'[', '{', VK_OEM_4},
                              {'\\', '|', VK_OEM_5}, {']', '}', VK_OEM_6}, {'\'', '"', VK_OEM_7}, {' ', ' ', VK_SPACE}};
    for (const P& p : punct) {
        if (p.plain == c) { key = p.key; return true; }
        if (p.upper == c) { key = p.key; shift = true; return true; }
    }
    return false;
}

void addCharacter(std::vector<Press>& out, char c, unsigned modifiers, std::string_view keys) {
    int key = 0;
    bool shift = false;
    if (!keyFor(c, key, shift)) bad(keys);
    Press p;
    p.key = key;
    p.modifiers = modifiers | (shift ? 1u : 0u);
    // With CONTROL or ALT a letter types nothing; with SHIFT alone a letter is upper case.
    if (!(modifiers & 6)) p.character = (modifiers & 1) && std::isalpha(static_cast<unsigned char>(c)) ? char(std::toupper(static_cast<unsigned char>(c))) : c;
    out.push_back(p);
}

std::vector<Press> parse(std::string_view keys) {
    std::vector<Press> out;
    unsigned pending = 0;
    std::vector<unsigned> groups;
    auto current = [&] { return pending | (groups.empty() ? 0u : groups.back()); };
    for (std::size_t i = 0; i < keys.size(); ++i) {
        char c = keys[i];
        if (c == '+' || c == '^' || c == '%') {
            pending |= c == '+' ? 1u : c == '^' ? 2u : 4u;
            continue;
        }
        if (c == '(') {
            groups.push_back(current());
            pending = 0;
            continue;
        }
        if (c == ')') {
            if (groups.empty()) bad(keys);
            groups.pop_back();
            continue;
        }
        unsigned modifiers = current();
        pending = 0;
        if (c == '~') {
            out.push_back(Press{VK_RETURN, '\r', modifiers});
            continue;
        }
        if (c == '{') {
            std::size_t close = keys.find('}', i + 2);
            if (i + 2 < keys.size() && keys[i + 1] == '}' && keys[i + 2] == '}') close = i + 2; // "{}}"
            if (close == std::string_view::npos) bad(keys);
            std::string_view inside = keys.substr(i + 1, close - i - 1);
            i = close;
            int count = 1;
            std::size_t space = inside.rfind(' ');
            if (space != std::string_view::npos && space > 0) {
                count = std::atoi(std::string(inside.substr(space + 1)).c_str());
                inside = inside.substr(0, space);
                if (count < 0) bad(keys);
            }
            for (int n = 0; n < count; ++n) {
                if (inside.size() == 1 && !std::isalnum(static_cast<unsigned char>(inside[0]))) {
                    addCharacter(out, inside[0], modifiers, keys);
                    continue;
                }
                int key = forms::namedKey(inside);
                if (!key) {
                    if (inside.size() == 1) {
                        addCharacter(out, inside[0], modifiers, keys);
                        continue;
                    }
                    bad(keys);
                }
                Press p{key, 0, modifiers};
                if (key == VK_RETURN && !(modifiers & 6)) p.character = '\r';
                else if (key == VK_TAB && !(modifiers & 6)) p.character = '\t';
                else if (key == VK_BACK && !(modifiers & 6)) p.character = '\b';
                else if (key == VK_ESCAPE && !(modifiers & 6)) p.character = '\x1B';
                out.push_back(p);
            }
            continue;
        }
        addCharacter(out, c, modifiers, keys);
    }
    if (!groups.empty()) bad(keys);
    return out;
}

void post(HWND target, const Press& p) {
    bool alt = p.modifiers & 4;
    UINT down = alt ? WM_SYSKEYDOWN : WM_KEYDOWN;
    UINT up = alt ? WM_SYSKEYUP : WM_KEYUP;
    LPARAM altBit = alt ? LPARAM(1) << 29 : 0;
    auto key = [&](UINT msg, int vk, bool release) {
        PostMessage(target, msg, WPARAM(vk), LPARAM(1) | altBit | (release ? LPARAM(0xC0000000) : 0));
    };
    if (p.modifiers & 1) key(down, VK_SHIFT, false);
    if (p.modifiers & 2) key(down, VK_CONTROL, false);
    if (alt) key(WM_SYSKEYDOWN, VK_MENU, false);
    key(down, p.key, false);
    if (p.character) PostMessage(target, WM_CHAR, WPARAM(BYTE(p.character)), LPARAM(1));
    key(up, p.key, true);
    if (alt) key(WM_KEYUP, VK_MENU, true);
    if (p.modifiers & 2) key(up, VK_CONTROL, true);
    if (p.modifiers & 1) key(up, VK_SHIFT, true);
}

} // namespace

void sendKeys(std::string_view keys, bool wait) {
    std::vector<Press> presses = parse(keys);
    HWND target = GetFocus();
    if (!target) target = GetActiveWindow();
    if (!target) return;
    for (const Press& p : presses) post(target, p);
    if (wait) doEvents();
}

} // namespace host
