// The window procedures of the library's two popup window classes.
#pragma once

#include "platform/user.h"

extern "C" {
LRESULT PopupMenu3DProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT PopupCalendarProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
}
