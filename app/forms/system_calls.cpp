#include "app/forms/system_calls.h"

#include "app/resources/pictures.h"
#include "platform/gdi.h"
#include "platform/keys.h"
#include "platform/module.h"
#include "platform/user.h"

namespace tlv20::system {

WORD desktopProperty(const char* name) {
    return GetProp(GetDesktopWindow(), name).value();
}
void setDesktopProperty(const char* name, WORD value) {
    SetProp(GetDesktopWindow(), name, HANDLE(value));
}
void removeDesktopProperty(const char* name) {
    RemoveProp(GetDesktopWindow(), name);
}
void postMessage(WORD window, UINT message) {
    PostMessage(HWND(window), message, 0, 0);
}

bool keyIsDown(int virtualKey) {
    return GetKeyState(virtualKey) < 0;
}
bool keyIsDownNow(int virtualKey) {
    return GetAsyncKeyState(virtualKey) < 0;
}

bool acceptsInput(const host::Form& form) {
    return form.loaded() && IsWindowEnabled(form.hwnd());
}

bool isOnForm(HCTL control, const host::Form& form) {
    HWND hwnd = VBGetControlHwnd(control);
    return hwnd && GetParent(hwnd) == form.hwnd();
}

namespace {

// The one main window of the program is subclassed; its previous procedure is kept here.
WNDPROC g_formProcedure = nullptr;

LRESULT activatingProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    static const UINT activate = RegisterWindowMessage("TolveraActivate");
    if (activate && message == activate) {
        if (IsIconic(hwnd)) ShowWindow(hwnd, SW_RESTORE);
        HWND popup = GetLastActivePopup(hwnd);
        SetForegroundWindow(popup ? popup : hwnd);
        return 0;
    }
    return CallWindowProc(g_formProcedure, hwnd, message, wParam, lParam);
}

} // namespace

void answerSecondStarts(host::Form& form) {
    g_formProcedure = WNDPROC(SetWindowLongPtr(form.hwnd(), GWL_WNDPROC, LONG_PTR(&activatingProcedure)));
}

void registerProgramPictures() {
    static bool registered = false;
    if (!registered) registerPictures(platform::programInstance());
    registered = true;
}

void showPicture(HCTL button, WORD resource) {
    HBITMAP bitmap = LoadBitmap(platform::programInstance(), MAKEINTRESOURCE(resource));
    if (!bitmap) return;
    PIC pic;
    pic.picType = PICTYPE_BITMAP;
    pic.picData.bmp.hbitmap = bitmap;
    HPIC hpic = VBAllocPic(&pic);
    host::setProperty(button, "Picture", std::int32_t(hpic.value()));
    VBFreePic(hpic); // the property keeps its own reference
}

} // namespace tlv20::system
