// Window-manager hints that SDL does not give a way to set, written to the X11 window directly.
// Under any other video driver they do nothing.
#pragma once

#include <SDL2/SDL.h>

namespace display {

// Makes `window` transient for `owner` (a dialog or popup kept with its owner's window), or, with
// no owner, takes the hint away: SDL marks every X11 window transient for the root window, which
// window managers take for a dialog of nobody in particular rather than a main window.
void setTransientFor(SDL_Window* window, SDL_Window* owner);

// True when a window manager runs on the window's X server (it names its check window on the
// root window), which frames top-level windows and places a new one by its frame's corner.
bool windowManagerRuns(SDL_Window* window);

// Under X11: a request about a window that went meanwhile (SDL raising or focusing a window just
// destroyed) is noted in the debug log, where Xlib's own handler would end the program.
void tolerateXErrors();

// Tells the window manager which of its frame's controls the window has (_MOTIF_WM_HINTS: the
// functions it may offer and the decorations it may draw), so that a fixed dialog shows no
// minimise or maximise box and no sizing border.
void setFrameControls(SDL_Window* window, bool resizable, bool minimizeBox, bool maximizeBox, bool closeBox);

// Maps or unmaps a popup (a menu, a drop-down) without touching the keyboard focus. Without a
// window manager SDL gives the focus to every window it shows; a popup that took it would make
// the window under it lose its keys, and SDL would then replay the held modifiers as if they had
// been pressed again (ALT closing the menu it had just opened). False under other video drivers.
bool showWithoutFocus(SDL_Window* window, bool visible);

// Puts `window` on top of its siblings without asking for the focus (SDL_RaiseWindow asks the
// window manager to activate it as well). False under other video drivers.
bool raiseWithoutFocus(SDL_Window* window);

} // namespace display
