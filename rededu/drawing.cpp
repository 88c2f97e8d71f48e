// Drawing of items as the rows of an owner-drawn list: the caption box (caption column, grid
// lines, value area) and the value of each item type.
#include <optional>
#include <algorithm>
#include <cstring>
#include <string>

#include "bevkit/bevkit.h"
#include "platform/module.h"
#include "platform/user.h"
#include "platform/user_controls.h"
#include "rededu/rededu_internal.h"

using rededu::LockedItem;

namespace {

constexpr COLORREF kGridColor = RGB(192, 192, 192);
constexpr std::size_t kComposeLimit = 99; // the value text of a Selection or Font is composed in 100 bytes

SHORT heightOfA(HDC hdc) {
    return SHORT(HIWORD(GetTextExtent(hdc, "A", 1)));
}

// The height of "A" in a list's font. A list asks it for every row it adds, and reaching a DC
// costs more than the rest of measuring: the last answer is kept with the description of the
// font it was for, and holds while the font handle still describes that font.
SHORT heightOfAInFont(HWND hwnd, HFONT font) {
    struct Known {
        HFONT font;
        LOGFONT described{};
        SHORT height = 0;
    };
    static std::optional<Known> known;
    LOGFONT described{};
    const bool describable = font && GetObject(font, sizeof described, &described) == int(sizeof described);
    if (describable && known && known->font == font &&
        std::memcmp(&known->described, &described, sizeof described) == 0)
        return known->height;
    HDC dc = GetDC(hwnd);
    HFONT previousFont = font ? SelectObject(dc, font) : HFONT();
    const SHORT height = heightOfA(dc);
    if (previousFont) SelectObject(dc, previousFont);
    ReleaseDC(hwnd, dc);
    if (describable) known = Known{font, described, height};
    return height;
}

// The list's settings, from its "HCLB" property; all zero when it has none.
tagCLB settingsOf(HWND hwnd) {
    tagCLB settings{};
    HGLOBAL hclb(GetProp(hwnd, "HCLB").value());
    if (LPCLB clb = hclb ? CL_Lock(hclb) : nullptr) {
        settings = *clb;
        CL_Unlock(hclb);
    }
    return settings;
}

// Text in transparent mode, in the highlight-text colour on a highlighted row, else in `color`
// (or the DC's own colour when none is given). The DC's mode and colour are restored.
// The colour comes by value: items are packed records, and their fields may sit unaligned.
void drawTextAt(HDC hdc, int x, int y, const char* text, std::size_t length, const tagRededuItem& item,
                std::optional<COLORREF> color = std::nullopt) {
    int previousMode = SetBkMode(hdc, TRANSPARENT);
    COLORREF previousColor = GetTextColor(hdc);
    if (item.Flags & CIF_HIGHLIGHTED)
        SetTextColor(hdc, GetSysColor(COLOR_HIGHLIGHTTEXT));
    else if (color)
        SetTextColor(hdc, *color);
    TextOut(hdc, x, y, text, int(length));
    SetTextColor(hdc, previousColor);
    SetBkMode(hdc, previousMode);
}

// A value text: 2 pixels in from the left, centred in the area's height.
void drawValueText(HDC hdc, const RECT& rc, const char* text, std::size_t length, const tagRededuItem& item) {
    int height = HIWORD(GetTextExtent(hdc, text, int(length)));
    if (length == 0) height = heightOfA(hdc);
    drawTextAt(hdc, rc.left + 2, rc.top + (rc.bottom - rc.top - height) / 2, text, length, item);
}

void drawBlockString(HDC hdc, const RECT& rc, WORD handle, const tagRededuItem& item) {
    HGLOBAL block(handle);
    DWORD size = GlobalSize(block);
    rededu::Locked<const char> text(block);
    if (!text) return;
    drawValueText(hdc, rc, text.get(), strnlen(text.get(), size), item);
}

void fillWith(HDC hdc, const RECT& rc, COLORREF color) {
    HBRUSH brush = CreateSolidBrush(color);
    FillRect(hdc, &rc, brush);
    DeleteObject(brush);
}

void drawColor(HDC hdc, RECT rc, const tagRededuColor& color) {
    InflateRect(&rc, -3, -3);
    FrameRect(hdc, &rc, HBRUSH(GetStockObject(BLACK_BRUSH)));
    InflateRect(&rc, -1, -1);
    fillWith(hdc, rc, color.rgb);
}

void drawFont(HDC hdc, const RECT& rc, const tagRededuItem& item) {
    HGLOBAL block(item.itemData.Font.hgLogFont);
    if (GlobalSize(block) < sizeof(LOGFONT)) return;
    rededu::Locked<const LOGFONT> font(block);
    if (!font) return;
    std::string text(font->lfFaceName, strnlen(font->lfFaceName, LF_FACESIZE));
    text += ' ';
    if (font->lfWeight == FW_BOLD) text += "Bold ";
    if (font->lfItalic) text += "Italic ";
    if (font->lfUnderline) text += "Underline ";
    if (font->lfStrikeOut) text += "StrikeOut ";
    drawValueText(hdc, rc, text.data(), std::min(text.size(), kComposeLimit), item);
}

void drawSelection(HDC hdc, const RECT& rc, const tagRededuItem& item) {
    // A Selected that names no string of the list shows nothing.
    if (item.itemData.Selection.Selected < 0) return;
    HGLOBAL block(item.itemData.Selection.Options);
    rededu::Locked<const char> list(block);
    if (!list) return;
    LPSTR chosen = DT_ExtractStr(list.get(), item.itemData.Selection.Selected);
    if (chosen) drawValueText(hdc, rc, chosen, std::min(std::strlen(chosen), kComposeLimit), item);
}

void drawLabel(HDC hdc, RECT rc, const tagRededuItem& item) {
    const tagRededuLabel& label = item.itemData.Label;
    if ((item.Flags & CIF_BITMAP) && label.hbOpen != 0) {
        HBITMAP bitmap((item.Flags & CIF_OPEN) ? label.hbOpen : label.hbClose);
        BITMAP info{};
        if (bitmap && GetObject(bitmap, sizeof info, &info)) {
            int y = rc.top + (rc.bottom - rc.top - info.bmHeight) / 2;
            // On a highlighted background the white of the bitmap lets the highlight through.
            DWORD op = GetPixel(hdc, rc.left + 1, y) == GetSysColor(COLOR_HIGHLIGHT) ? MERGEPAINT : SRCCOPY;
            GLDrawBitmap(hdc, SHORT(rc.left + 1), SHORT(y), bitmap, op);
            rc.left = SHORT(rc.left + info.bmWidth + 2);
        }
    }
    if (item.Caption[0] != '\0') {
        drawTextAt(hdc, rc.left + 1, rc.top + 1, item.Caption, strnlen(item.Caption, CI_CAPTIONSIZE), item, COLORREF(label.fc));
        return;
    }
    // No caption: a separator bar.
    if (item.Flags & CIF_NOHIGHLIGHT) fillWith(hdc, rc, label.bc);
    int top = rc.top + (rc.bottom - rc.top - 3) / 2;
    RECT bar{SHORT(rc.left + 2), SHORT(top), SHORT(rc.right - 2), SHORT(top + 3)};
    fillWith(hdc, bar, label.fc);
}

} // namespace

extern "C" SHORT CI_GetCaptionBoxHeight(HDC hdc, HGLOBAL hItem) {
    if (CI_GetHidden(hItem)) return 0;
    return SHORT(heightOfA(hdc) + 3);
}

extern "C" HGLOBAL CI_DrawItem(HDC hdc, RECT rc, HGLOBAL hItem) {
    LockedItem item(hItem);
    if (!item) return hItem;
    const tagRededuData& data = item->itemData;
    switch (item->itemType) {
    case CIT_TEXT: drawBlockString(hdc, rc, data.Text.hg, *item); break;
    case CIT_COLOR: drawColor(hdc, rc, data.Color); break;
    case CIT_FILENAME: drawBlockString(hdc, rc, data.FileName.hgFN, *item); break;
    case CIT_BOOLEAN:
        if (data.Boolean.value)
            drawValueText(hdc, rc, "Yes", 3, *item);
        else
            drawValueText(hdc, rc, "No", 2, *item);
        break;
    case CIT_FONT: drawFont(hdc, rc, *item); break;
    case CIT_SELECTION: drawSelection(hdc, rc, *item); break;
    case CIT_LABEL: drawLabel(hdc, rc, *item); break;
    default: break; // Float, Integer and empty items show no value
    }
    return hItem;
}

extern "C" SHORT CI_DrawCaptionBox(HWND hwnd, HDC hdc, RECT rc, HGLOBAL hItem) {
    LockedItem item(hItem);
    if (!item || item->Hidden) return 0;
    const SHORT leftBar = rc.bottom; // the bottom member carries the caption column's width
    const tagCLB settings = settingsOf(hwnd);
    HPEN gridPen = CreatePen(PS_SOLID, 1, kGridColor);
    HPEN previousPen = SelectObject(hdc, gridPen);
    const SHORT captionHeight = SHORT(heightOfA(hdc) + 2);
    const SHORT top = rc.top;

    if (!(item->Flags & CIF_NOCAPTION))
        drawTextAt(hdc, rc.left + 1, top + 1, item->Caption, strnlen(item->Caption, CI_CAPTIONSIZE), *item);

    RECT value{SHORT((item->Flags & CIF_FULLROW) ? rc.left : rc.left + leftBar), top, rc.right,
               SHORT(top + captionHeight)};
    CI_DrawItem(hdc, value, hItem);

    if (!(item->Flags & CIF_NOHLINE)) {
        bool fromUnindented = (settings.Flags & CLF_INDENT) && (settings.Flags & CLF_FULLGRIDLINE);
        int x0 = fromUnindented ? rc.left - settings.Indention * item->Level : rc.left;
        MoveTo(hdc, x0, top + captionHeight);
        LineTo(hdc, rc.right, top + captionHeight);
    }
    if (!(item->Flags & CIF_NOVLINE)) {
        MoveTo(hdc, rc.left + leftBar, top + captionHeight);
        LineTo(hdc, rc.left + leftBar, top - 1);
    }
    SelectObject(hdc, previousPen);
    DeleteObject(gridPen);
    return captionHeight;
}

extern "C" LRESULT CI_WM_MEASUREITEM(HWND hwnd, UINT, WPARAM, LPARAM lParam) {
    auto* mis = reinterpret_cast<MEASUREITEMSTRUCT*>(lParam);
    if (!mis || mis->itemID == UINT(-1)) return 0;
    const tagCLB settings = settingsOf(hwnd);
    HGLOBAL hItem(LOWORD(mis->itemData));
    RECT client;
    GetClientRect(hwnd, &client);
    int width = client.right - client.left;
    SHORT level = 0, hidden = 0;
    if (LockedItem item(hItem); item) {
        level = item->Level;
        hidden = item->Hidden;
    }
    if (settings.Flags & CLF_INDENT) width += settings.Indention * level;
    mis->itemWidth = UINT(std::max(width, 0));
    // As CI_GetCaptionBoxHeight measures it in a DC holding the list's font.
    int height = 0;
    if (!hidden) height = heightOfAInFont(hwnd, HFONT(WORD(SendMessage(hwnd, WM_GETFONT, 0, 0)))) + 3;
    mis->itemHeight = UINT(height);
    return 0;
}

extern "C" LRESULT CI_WM_DRAWITEM(HWND hwnd, UINT, WPARAM, LPARAM lParam) {
    auto* dis = reinterpret_cast<DRAWITEMSTRUCT*>(lParam);
    if (!dis) return 0;
    const tagCLB settings = settingsOf(hwnd);
    HDC dc = dis->hDC;
    HFONT font(WORD(SendMessage(hwnd, WM_GETFONT, 0, 0)));
    HFONT previousFont = font ? SelectObject(dc, font) : HFONT();
    if (dis->itemID != UINT(-1)) {
        HGLOBAL hItem(LOWORD(dis->itemData));
        SHORT level = 0;
        bool highlighted = false;
        if (LockedItem item(hItem); item) {
            highlighted = (dis->itemState & ODS_SELECTED) && !(item->Flags & CIF_NOHIGHLIGHT);
            if (highlighted)
                item->Flags = SHORT(item->Flags | CIF_HIGHLIGHTED);
            else
                item->Flags = SHORT(item->Flags & ~CIF_HIGHLIGHTED);
            level = item->Level;
        }
        HBRUSH brush = CreateSolidBrush(highlighted ? GetSysColor(COLOR_HIGHLIGHT) : RGB(255, 255, 255));
        FillRect(dc, &dis->rcItem, brush);
        DeleteObject(brush);
        RECT rc = dis->rcItem;
        if (settings.Flags & CLF_INDENT) rc.left = SHORT(rc.left + settings.Indention * level);
        rc.bottom = settings.LeftBar; // the caption column's width travels in the bottom member
        if (hItem) CI_DrawCaptionBox(hwnd, dc, rc, hItem);
    }
    if (previousFont) SelectObject(dc, previousFont);
    return 0;
}

TOLVERA_EXPORT_ALIAS(CI_GetCaptionBoxHeight, CI_GETCAPTIONBOXHEIGHT);
TOLVERA_EXPORT_ALIAS(CI_DrawItem, CI_DRAWITEM);
TOLVERA_EXPORT_ALIAS(CI_DrawCaptionBox, CI_DRAWCAPTIONBOX);
