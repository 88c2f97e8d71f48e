// The MDI form hook and the plain text window class.
#include "platform/user.h"
#include "zized/zized.h"

extern "C" {

// The MDI form keeps the platform's and the host's own background and message handling.
void SubclassMDIForm(HWND) {}

LRESULT VBXTextClassProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    return DefWindowProc(hwnd, msg, wParam, lParam);
}

} // extern "C"

CSTD_EXPORT_ALIAS(void, SUBCLASSMDIFORM, SubclassMDIForm, (HWND));
CSTD_EXPORT_ALIAS(LRESULT, VBXTEXTCLASSPROC, VBXTextClassProc, (HWND, UINT, WPARAM, LPARAM));
