// Text and string helpers for host programs: trimming, whole text files in and out, a dotted
// alignment grid and packing two 16-bit numbers.
#include <string>

#include "zized/record_helpers.h"

#include "platform/files.h"
#include "platform/gdi.h"
#include "platform/memory.h"
#include "platform/module.h"
#include "platform/strings.h"
#include "platform/user.h"

namespace {

constexpr char kBlank = ' ';
constexpr COLORREF kGridColor = RGB(0, 0, 255);

HLSTR emptyString() {
    return VBCreateHlstr(nullptr, 0);
}

} // namespace

extern "C" {

HLSTR CleanStr(HLSTR instr) {
    const USHORT len = VBGetHlstrLen(instr);
    const char* text = VBDerefHlstr(instr);
    if (len == 0 || !text) return emptyString();

    int start = 0;
    while (start < len && text[start] == kBlank)
        ++start;
    // A NUL where the text should begin ends it: what follows is not kept either.
    if (start == len || text[start] == '\0') return emptyString();
    int end = len - 1;
    while (end > start && (text[end] == kBlank || text[end] == '\0'))
        --end;

    HGLOBAL block = GlobalAlloc(GHND, DWORD(len) + 3);
    char* work = block ? static_cast<char*>(GlobalLock(block)) : nullptr;
    if (!work) {
        if (block) GlobalFree(block);
        return emptyString();
    }
    const int kept = end - start + 1;
    for (int i = 0; i < kept; ++i)
        work[i] = text[start + i];
    HLSTR result = VBCreateHlstr(work, USHORT(kept));
    GlobalUnlock(block);
    GlobalFree(block);
    return result;
}

// A file longer than a host string can hold is refused whole rather than cut: a program that
// shows the text and saves it again would otherwise silently lose the rest of the file.
HLSTR LoadText(LPCSTR FileName) {
    if (!FileName) return emptyString();
    OFSTRUCT of;
    HFILE file = OpenFile(FileName, &of, OF_READ);
    if (file == HFILE_ERROR) return emptyString();
    const LONG size = _llseek(file, 0, 2);
    HLSTR result;
    if (size > 0 && size <= kLoadTextLimit && _llseek(file, 0, 0) == 0) {
        std::string bytes(std::size_t(size), '\0');
        UINT got = _lread(file, bytes.data(), UINT(size));
        // A file that shrank since it was measured gives what it still holds.
        result = got == UINT(HFILE_ERROR) ? emptyString() : VBCreateHlstr(bytes.data(), USHORT(got));
    } else {
        result = emptyString();
    }
    _lclose(file);
    return result;
}

SHORT WriteText(LPCSTR FileName, LPCSTR Text) {
    if (!FileName) return -1;
    OFSTRUCT of;
    HFILE file = OpenFile(FileName, &of, OF_CREATE | OF_WRITE);
    if (file == HFILE_ERROR) return -1;
    UINT written = _lwrite(file, Text ? Text : "", UINT(lstrlen(Text)));
    _lclose(file);
    return SHORT(written);
}

void DrawGrid(HWND hwnd, SHORT DX, SHORT DY) {
    // A spacing of 0 or less would never reach the edge.
    if (DX <= 0 || DY <= 0 || !hwnd) return;
    HDC dc = GetDC(hwnd);
    if (!dc) return;
    RECT client = {};
    GetClientRect(hwnd, &client);
    for (int x = 0; x < client.right; x += DX)
        for (int y = 0; y < client.bottom; y += DY)
            SetPixel(dc, x, y, kGridColor);
    ReleaseDC(hwnd, dc);
}

LONG MakeLong(SHORT A, SHORT B) {
    return LONG(DWORD(WORD(A)) | (DWORD(WORD(B)) << 16));
}

} // extern "C"

TOLVERA_EXPORT_ALIAS(CleanStr, CLEANSTR);
TOLVERA_EXPORT_ALIAS(LoadText, LOADTEXT);
TOLVERA_EXPORT_ALIAS(WriteText, WRITETEXT);
TOLVERA_EXPORT_ALIAS(DrawGrid, DRAWGRID);
TOLVERA_EXPORT_ALIAS(MakeLong, MAKELONG);
