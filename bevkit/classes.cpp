// The popup window classes of the calendar and the 3D menu.
#include "platform/user.h"

#include "bevkit/bevkit_internal.h"
#include "bevkit/popups.h"

namespace bevkit {

namespace {

constexpr char kPopupMenuClass[] = "BEVKITPopupMenu3D";
constexpr char kPopupCalendarClass[] = "BEVKITPopupCalendar";

void registerPopupClass(HINSTANCE module, LPCSTR name, WNDPROC procedure, HBRUSH background) {
    WNDCLASS wc{};
    // Popups save the screen under them and are usable from every module of the program.
    wc.style = CS_SAVEBITS | CS_GLOBALCLASS;
    wc.lpfnWndProc = procedure;
    wc.cbClsExtra = 0;
    wc.cbWndExtra = 2;
    wc.hInstance = module;
    wc.hCursor = LoadCursor(HINSTANCE(), IDC_ARROW);
    wc.hbrBackground = background;
    wc.lpszClassName = name;
    RegisterClass(&wc); // a class already registered is not reported
}

} // namespace

void registerPopupClasses(HINSTANCE module, HBRUSH background) {
    registerPopupClass(module, kPopupMenuClass, PopupMenu3DProc, background);
    registerPopupClass(module, kPopupCalendarClass, PopupCalendarProc, background);
}

void unregisterPopupClasses(HINSTANCE module) {
    UnregisterClass(kPopupMenuClass, module);
    UnregisterClass(kPopupCalendarClass, module);
}

} // namespace bevkit
