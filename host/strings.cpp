// Host strings: counted strings (HLSTR) and NUL-terminated texts (HSZ).
//
// Each lives in its own table under a 32-bit handle that is never reused while the program
// runs, so a stale handle finds nothing instead of someone else's string. The bytes are kept
// with one NUL behind them (not counted), so that a control may hand a dereferenced string to
// the C string functions.
#include <cstring>
#include <unordered_map>

#include "host/control_internal.h"

namespace {

struct StringTable {
    std::unordered_map<DWORD, std::string> strings;
    DWORD next = 1;

    DWORD add(std::string text) {
        DWORD handle = next++;
        if (next == 0) next = 1;
        strings.emplace(handle, std::move(text));
        return handle;
    }
    std::string* find(DWORD handle) {
        auto it = strings.find(handle);
        return it == strings.end() ? nullptr : &it->second;
    }
};

StringTable& counted() {
    static StringTable table;
    return table;
}
StringTable& texts() {
    static StringTable table;
    return table;
}

std::string bytes(const void* pb, USHORT cbLen) {
    if (!pb || cbLen == 0) return {};
    return std::string(static_cast<const char*>(pb), cbLen);
}

} // namespace

extern "C" {

HLSTR VBCreateHlstr(const void* pb, USHORT cbLen) { return HLSTR(counted().add(bytes(pb, cbLen))); }

void VBDestroyHlstr(HLSTR hlstr) { counted().strings.erase(hlstr.value()); }

LPSTR VBDerefHlstr(HLSTR hlstr) {
    std::string* s = counted().find(hlstr.value());
    return s ? s->data() : nullptr;
}

USHORT VBGetHlstrLen(HLSTR hlstr) {
    std::string* s = counted().find(hlstr.value());
    return s ? USHORT(s->size()) : 0;
}

ERR VBSetHlstr(LPHLSTR phlstr, const void* pb, USHORT cbLen) {
    if (!phlstr) return ERR_INVALIDPROPVALUE;
    if (std::string* s = counted().find(phlstr->value())) {
        *s = bytes(pb, cbLen); // pb may point into *s: bytes() copies first
        return 0;
    }
    *phlstr = VBCreateHlstr(pb, cbLen);
    return 0;
}

USHORT VBGetHlstr(HLSTR hlstr, void* pb, USHORT cbLen) {
    std::string* s = counted().find(hlstr.value());
    if (!s || !pb) return 0;
    USHORT n = USHORT(std::min<std::size_t>(s->size(), cbLen));
    std::memcpy(pb, s->data(), n);
    return n;
}

HSZ VBCreateHsz(LPCSTR lpsz) { return HSZ(texts().add(lpsz ? std::string(lpsz) : std::string())); }

LPSTR VBDerefHsz(HSZ hsz) {
    std::string* s = texts().find(hsz.value());
    return s ? s->data() : nullptr;
}

HSZ VBDestroyHsz(HSZ hsz) {
    texts().strings.erase(hsz.value());
    return HSZ();
}

} // extern "C"

namespace host {

std::string hlstrText(HLSTR hlstr) {
    std::string* s = counted().find(hlstr.value());
    return s ? *s : std::string();
}

void setHlstr(HLSTR& hlstr, std::string_view text) {
    // Counted strings hold at most 65,535 bytes; longer text is cut there.
    std::size_t n = std::min<std::size_t>(text.size(), 0xFFFF);
    VBSetHlstr(&hlstr, text.data(), USHORT(n));
}

std::string hszText(HSZ hsz) {
    std::string* s = texts().find(hsz.value());
    return s ? *s : std::string();
}

} // namespace host
