// The MDI form hook and the plain text window class.
#include "platform/module.h"
#include "platform/user.h"
#include "zized/zized.h"

extern "C" {

// The MDI form keeps the platform's and the host's own background and message handling.
void SubclassMDIForm(HWND) {}

LRESULT VBXTextClassProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    return DefWindowProc(hwnd, msg, wParam, lParam);
}

} // extern "C"

TOLVERA_EXPORT_ALIAS(SubclassMDIForm, SUBCLASSMDIFORM);
TOLVERA_EXPORT_ALIAS(VBXTextClassProc, VBXTEXTCLASSPROC);
