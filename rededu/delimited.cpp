// Delimited-string lists: strings each closed by a NUL, the list closed by one more NUL.
#include "platform/module.h"
#include "rededu/rededu_internal.h"

namespace {

// Index just past the NUL that ends the string starting at i.
std::size_t pastString(const char* text, std::size_t i) {
    while (text[i] != '\0') ++i;
    return i + 1;
}

} // namespace

namespace rededu {

std::size_t delimitedLength(const char* text) {
    std::size_t i = 0;
    for (;;) {
        i = pastString(text, i);
        if (text[i] == '\0') return i + 1;
    }
}

} // namespace rededu

extern "C" SHORT DT_Strlen(LPCSTR text) {
    return SHORT(rededu::delimitedLength(text));
}

extern "C" SHORT DT_StrCount(LPCSTR text) {
    SHORT count = 1;
    std::size_t i = 0;
    for (;;) {
        i = pastString(text, i);
        if (text[i] == '\0') return count;
        ++count;
    }
}

extern "C" LPSTR DT_ExtractStr(LPCSTR text, SHORT num) {
    std::size_t i = 0;
    while (num > 0) {
        i = pastString(text, i);
        --num;
        if (text[i] == '\0') return nullptr;
    }
    return const_cast<LPSTR>(text + i);
}

TOLVERA_EXPORT_ALIAS(DT_Strlen, DT_STRLEN);
TOLVERA_EXPORT_ALIAS(DT_StrCount, DT_STRCOUNT);
TOLVERA_EXPORT_ALIAS(DT_ExtractStr, DT_EXTRACTSTR);
