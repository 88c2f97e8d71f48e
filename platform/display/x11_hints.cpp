// Xlib's headers define macros (None, CursorShape, KeyPress...) that clash with our names; they
// are kept to this file.
#include "platform/display/x11_hints.h"

#include "platform/common/debug_log.h"

#include <SDL2/SDL_syswm.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace display {

namespace {

// A null `display` marks a window that is not on X11. The functions below that take an SDL window
// test it before making any Xlib call.
struct X11Window {
    Display* display = nullptr;
    Window window = 0;
};

// SDL reads the version field to learn which struct layout the caller was built with, so it must
// be filled in before the query. A null window gives the empty result too, which is how a null
// owner reaches setTransientFor as window 0.
X11Window x11WindowOf(SDL_Window* window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return {};
    return {info.info.x11.display, info.info.x11.window};
}

// Xlib ignores the value returned here; returning at all is what lets the program go on. A handler
// must not send requests to the display, and XGetErrorText only looks up text.
int noteXError(Display* display, XErrorEvent* error) {
    char text[128] = {};
    XGetErrorText(display, error->error_code, text, int(sizeof text));
    platform::debugLog("X error ignored: %s (request %d, resource 0x%lx)", text, int(error->request_code),
                       static_cast<unsigned long>(error->resourceid));
    return 0;
}

} // namespace

// The driver name is null until SDL's video is initialised, so a call before that installs
// nothing. The handler applies to the whole process, not to one display.
void tolerateXErrors() {
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver && SDL_strcmp(driver, "x11") == 0) XSetErrorHandler(noteXError);
}

void setTransientFor(SDL_Window* window, SDL_Window* owner) {
    const X11Window w = x11WindowOf(window);
    if (!w.display) return;
    const X11Window o = x11WindowOf(owner);
    if (o.window)
        XSetTransientForHint(w.display, w.window, o.window);
    else
        XDeleteProperty(w.display, w.window, XA_WM_TRANSIENT_FOR);
    XFlush(w.display);
}

bool windowManagerRuns(SDL_Window* window) {
    const X11Window w = x11WindowOf(window);
    if (!w.display) return false;
    // With True the atom is only looked up, not created: 0 means no client of this server has ever
    // named it.
    const Atom check = XInternAtom(w.display, "_NET_SUPPORTING_WM_CHECK", True);
    if (check == 0) return false;
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, left = 0;
    unsigned char* data = nullptr;
    // A missing property still returns Success, with type None and count 0, so the type and count
    // decide the answer.
    const bool named = XGetWindowProperty(w.display, DefaultRootWindow(w.display), check, 0, 1, False, XA_WINDOW,
                                          &type, &format, &count, &left, &data) == Success &&
                       type == XA_WINDOW && count == 1;
    if (data) XFree(data);
    return named;
}

void setFrameControls(SDL_Window* window, bool resizable, bool minimizeBox, bool maximizeBox, bool closeBox) {
    const X11Window w = x11WindowOf(window);
    if (!w.display) return;
    // The layout window managers read: flags, functions, decorations, input mode, status.
    enum : long { kFunctions = 1, kDecorations = 2 };
    enum : long { kFuncResize = 2, kFuncMove = 4, kFuncMinimize = 8, kFuncMaximize = 16, kFuncClose = 32 };
    enum : long { kDecoBorder = 2, kDecoResizeHandle = 4, kDecoTitle = 8, kDecoMenu = 16, kDecoMinimize = 32,
                  kDecoMaximize = 64 };
    long functions = kFuncMove, decorations = kDecoBorder | kDecoTitle;
    if (resizable) {
        functions |= kFuncResize;
        decorations |= kDecoResizeHandle;
    }
    if (minimizeBox) {
        functions |= kFuncMinimize;
        decorations |= kDecoMinimize;
    }
    if (maximizeBox) {
        functions |= kFuncMaximize;
        decorations |= kDecoMaximize;
    }
    if (closeBox) {
        functions |= kFuncClose;
        decorations |= kDecoMenu;
    }
    // Xlib takes format 32 data as an array of long, even where long is 64 bits. Resizable with
    // only a close box gives functions 4+2+32 = 38 and decorations 2+8+4+16 = 30.
    long hints[5] = {kFunctions | kDecorations, functions, decorations, 0, 0};
    const Atom motif = XInternAtom(w.display, "_MOTIF_WM_HINTS", False);
    XChangeProperty(w.display, w.window, motif, motif, 32, PropModeReplace, reinterpret_cast<unsigned char*>(hints),
                    5);
    XFlush(w.display);
}

bool showWithoutFocus(SDL_Window* window, bool visible) {
    const X11Window w = x11WindowOf(window);
    if (!w.display) return false;
    if (visible)
        XMapRaised(w.display, w.window);
    else
        XUnmapWindow(w.display, w.window);
    // Xlib buffers requests; the flush sends this one now without waiting for the server, so true
    // means sent, not done.
    XFlush(w.display);
    return true;
}

bool raiseWithoutFocus(SDL_Window* window) {
    const X11Window w = x11WindowOf(window);
    if (!w.display) return false;
    XRaiseWindow(w.display, w.window);
    XFlush(w.display);
    return true;
}

} // namespace display
