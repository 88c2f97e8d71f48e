// Bold, italic and underlined variants of the font selected in a device context.
#include "bevkit/bevkit_internal.h"
#include "platform/module.h"

namespace {

enum class FontChange { Bold, Italic, Underline };

HFONT deriveCurrentFont(HDC hdc, FontChange change) {
    // Swapping the stock system font in and the current one straight back tells which font is
    // selected and leaves the selection as it was.
    HFONT current = HFONT(SelectObject(hdc, GetStockObject(SYSTEM_FONT)));
    if (!current) return HFONT();
    SelectObject(hdc, current);
    LOGFONT description{};
    if (GetObject(current, sizeof description, &description) == 0) return HFONT();
    switch (change) {
    case FontChange::Bold: description.lfWeight = FW_BOLD; break;
    case FontChange::Italic: description.lfItalic = 1; break;
    case FontChange::Underline: description.lfUnderline = 1; break;
    }
    return CreateFontIndirect(&description);
}

} // namespace

extern "C" HFONT GLBoldCurFont(HDC hdc) {
    return deriveCurrentFont(hdc, FontChange::Bold);
}
extern "C" HFONT GLItalizeCurFont(HDC hdc) {
    return deriveCurrentFont(hdc, FontChange::Italic);
}
extern "C" HFONT GLUnderlineCurFont(HDC hdc) {
    return deriveCurrentFont(hdc, FontChange::Underline);
}

TOLVERA_EXPORT_ALIAS(GLBoldCurFont, GLBOLDCURFONT);
TOLVERA_EXPORT_ALIAS(GLItalizeCurFont, GLITALIZECURFONT);
TOLVERA_EXPORT_ALIAS(GLUnderlineCurFont, GLUNDERLINECURFONT);
