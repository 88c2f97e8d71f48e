// Shared pieces of the common dialogs: the last error, structure size checks and small helpers
// for building their templates.
#pragma once

#include <string>

#include "platform/commdlg.h"
#include "platform/dialogs.h"

namespace commdlg {

void setLastError(DWORD error);

// lStructSize is either the classic size or the size of our structure.
inline bool sizeAccepted(DWORD given, DWORD classic, std::size_t ours) { return given == classic || given == ours; }

inline platform::DialogItem item(const char* className, int id, const std::string& text, int x, int y, int cx, int cy,
                                 DWORD style) {
    platform::DialogItem i;
    i.className = className;
    i.id = id;
    i.text = text;
    i.x = x;
    i.y = y;
    i.cx = cx;
    i.cy = cy;
    i.style = style | WS_VISIBLE;
    return i;
}

inline std::string windowText(HWND hwnd) {
    int n = GetWindowTextLength(hwnd);
    std::string s(std::size_t(n) + 1, '\0');
    GetWindowText(hwnd, s.data(), n + 1);
    s.resize(std::size_t(n));
    return s;
}

// The classic dialog font of the common dialogs.
constexpr const char* kDialogFont = "MS Sans Serif";

} // namespace commdlg
