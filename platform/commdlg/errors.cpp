// CommDlgExtendedError: the error of the program's last common dialog call.
#include "platform/commdlg/commdlg_internal.h"

namespace commdlg {

namespace {
DWORD g_lastError = 0;
}

void setLastError(DWORD error) { g_lastError = error; }

} // namespace commdlg

DWORD CommDlgExtendedError() { return commdlg::g_lastError; }
