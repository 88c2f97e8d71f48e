// Dialog templates: the builder that writes a DialogTemplate as the bytes of an RT_DIALOG
// resource and the reader that turns such bytes back into a DialogTemplate.
#include <cstring>

#include "platform/dialogs.h"
#include "platform/strings.h"

namespace platform {

namespace {

// Turns a DialogTemplate into resource bytes and back, with both directions keeping the same field
// order: header, optional font, then the items. The writer appends little-endian values to a
// vector that is moved out at the end. The reader walks a bounded buffer and records a read past
// the end in a flag, so parsing code can read several fields in a row and check once. One table
// maps the predefined control classes to their codes in both directions.
struct PredefinedClass {
    BYTE code;
    const char* name;
};
constexpr PredefinedClass kPredefined[] = {{0x80, "Button"},  {0x81, "Edit"},      {0x82, "Static"},
                                           {0x83, "ListBox"}, {0x84, "ScrollBar"}, {0x85, "ComboBox"}};

class Writer {
public:
    void byte(BYTE b) { m_bytes.push_back(b); }
    // Low byte first. A negative coordinate keeps its low 16 bits, so -2 becomes FE FF, which
    // signedWord() turns back into -2.
    void word(int w) {
        byte(BYTE(w & 0xFF));
        byte(BYTE((w >> 8) & 0xFF));
    }
    void dword(DWORD d) {
        word(int(d & 0xFFFF));
        word(int(d >> 16));
    }
    void string(const std::string& s) {
        for (char c : s) byte(BYTE(c));
        byte(0);
    }
    std::vector<BYTE> take() { return std::move(m_bytes); }

private:
    std::vector<BYTE> m_bytes;
};

class Reader {
public:
    Reader(const BYTE* data, std::size_t size) : m_data(data), m_size(size) {}
    bool ok() const { return m_ok; }
    // Past the end this yields 0 and clears m_ok, which is not set again, so one check of ok()
    // covers all reads before it.
    BYTE byte() {
        if (m_pos >= m_size) {
            m_ok = false;
            return 0;
        }
        return m_data[m_pos++];
    }
    int word() {
        // The low byte is read in its own statement because the operands of | have no fixed
        // evaluation order.
        int low = byte();
        return low | (byte() << 8);
    }
    int signedWord() { return SHORT(WORD(word())); }
    DWORD dword() {
        DWORD low = DWORD(word());
        return low | (DWORD(word()) << 16);
    }
    // A string, or an ordinal (0xFF, WORD) written as "#n".
    std::string string() {
        // FF 05 00 becomes "#5".
        if (m_pos < m_size && m_data[m_pos] == 0xFF) {
            ++m_pos;
            return "#" + std::to_string(word());
        }
        std::string s;
        for (;;) {
            BYTE b = byte();
            // Truncated data ends the string here too; without the m_ok test the loop would run on
            // the zeros that byte() returns.
            if (!m_ok || b == 0) break;
            s.push_back(char(b));
        }
        return s;
    }
    bool peekIsClassCode() const { return m_pos < m_size && m_data[m_pos] >= 0x80 && m_data[m_pos] <= 0x85; }

private:
    const BYTE* m_data;
    std::size_t m_size;
    std::size_t m_pos = 0;
    bool m_ok = true;
};

} // namespace

std::vector<BYTE> DialogTemplate::bytes() const {
    Writer w;
    DWORD dialogStyle = style;
    // The style bit follows fontName, because parse() decides by this bit whether a font size and
    // name come next.
    if (!fontName.empty()) dialogStyle |= DS_SETFONT;
    else dialogStyle &= ~DS_SETFONT;
    w.dword(dialogStyle);
    w.byte(BYTE(items.size() > 255 ? 255 : items.size()));
    w.word(x);
    w.word(y);
    w.word(cx);
    w.word(cy);
    w.string(menu);
    w.string(className);
    w.string(caption);
    if (dialogStyle & DS_SETFONT) {
        w.word(pointSize);
        w.string(fontName);
    }
    std::size_t count = 0;
    for (const DialogItem& item : items) {
        // Stops at the same limit as the count byte above, so the count matches the items written.
        if (++count > 255) break;
        w.word(item.x);
        w.word(item.y);
        w.word(item.cx);
        w.word(item.cy);
        w.word(item.id);
        w.dword(item.style | WS_CHILD | WS_VISIBLE);
        bool predefined = false;
        // The comparison ignores case, so "BUTTON" is also stored as the single byte 0x80.
        for (const PredefinedClass& p : kPredefined)
            if (lstrcmpi(item.className.c_str(), p.name) == 0) {
                w.byte(p.code);
                predefined = true;
                break;
            }
        if (!predefined) w.string(item.className);
        w.string(item.text);
        // Length of the extra data, which is zero here; parse() skips as many bytes as this says.
        w.byte(0);
    }
    return w.take();
}

std::optional<DialogTemplate> DialogTemplate::parse(const BYTE* data, std::size_t size) {
    if (!data) return std::nullopt;
    Reader r(data, size);
    DialogTemplate t;
    t.style = r.dword();
    int count = r.byte();
    t.x = r.signedWord();
    t.y = r.signedWord();
    t.cx = r.signedWord();
    t.cy = r.signedWord();
    t.menu = r.string();
    t.className = r.string();
    t.caption = r.string();
    if (t.style & DS_SETFONT) {
        t.pointSize = r.word();
        t.fontName = r.string();
    }
    // The ok() test ends the loop early when a short buffer promises more items than it holds.
    for (int i = 0; i < count && r.ok(); ++i) {
        DialogItem item;
        item.x = r.signedWord();
        item.y = r.signedWord();
        item.cx = r.signedWord();
        item.cy = r.signedWord();
        item.id = r.signedWord();
        item.style = r.dword();
        if (r.peekIsClassCode()) {
            BYTE code = r.byte();
            for (const PredefinedClass& p : kPredefined)
                if (p.code == code) item.className = p.name;
        } else {
            item.className = r.string();
        }
        item.text = r.string();
        int extra = r.byte();
        for (int k = 0; k < extra; ++k) r.byte();
        t.items.push_back(std::move(item));
    }
    // A template cut short anywhere is rejected whole, not returned with the items read so far.
    if (!r.ok()) return std::nullopt;
    return t;
}

} // namespace platform
