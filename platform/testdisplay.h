// The test display, for tests: no screen, a virtual clock, input injected at screen positions
// or on windows, and every window's pixels read back.
//
// Each input call is delivered the way a window system delivers it (the pointer moves before a
// click somewhere else; a click into an inactive window activates it; a typed character comes
// as its key going down, the character, the key going up) and is followed by pumpUntilIdle, so
// that when the call returns its messages have been handled and the windows repainted.
#pragma once

#include <cstdint>
#include <string>

#include "platform/types.h"

namespace testdisplay {

enum class Button : std::uint8_t { Left, Right, Middle };
enum Modifiers : unsigned { NoModifiers = 0, Shift = 1, Control = 2, Alt = 4 };
enum class Area : std::uint8_t { Client, Window };

// Puts a fresh test display in place of the real one (screen 1024x768 unless told), installs the
// virtual clock if there is none (it keeps running from test to test: time never goes back) and
// releases every key. Call it at the start of each test.
void install(int screenWidth = 1024, int screenHeight = 768);
bool installed();
void setScreenSize(int width, int height);

// ---- the mouse, at screen positions -------------------------------------------------------

void moveTo(int x, int y);
void mouseDown(int x, int y, Button button = Button::Left);
void mouseUp(int x, int y, Button button = Button::Left);
void click(int x, int y, Button button = Button::Left);
// Two clicks without the clock moving: within any double-click time.
void doubleClick(int x, int y, Button button = Button::Left);
void rightClick(int x, int y);
// Button down at `from`, `steps` moves on the straight line, button up at `to`.
void drag(POINT from, POINT to, int steps = 4, Button button = Button::Left);
// The same drag with the left button, for a program that follows the mouse in a loop of its own
// from the press on (moving a window by its caption): each move and the release arrive while
// that loop waits for input.
void dragTracked(POINT from, POINT to, int steps = 4);
void wheel(int delta, int x, int y);

// ---- the same on a window, at client coordinates -----------------------------------------

POINT clientToScreen(HWND hwnd, int clientX, int clientY);
void moveToWindow(HWND hwnd, int clientX, int clientY);
void clickWindow(HWND hwnd, int clientX, int clientY, Button button = Button::Left);
void doubleClickWindow(HWND hwnd, int clientX, int clientY);
void rightClickWindow(HWND hwnd, int clientX, int clientY);
void dragWindow(HWND hwnd, POINT fromClient, POINT toClient, int steps = 4);

// ---- the keyboard ---------------------------------------------------------------------------

void keyDown(int virtualKey);
void keyUp(int virtualKey);
// The key with the modifiers held around it; keys that type a character on a US keyboard also
// bring their text (none while CONTROL or ALT is held).
void pressKey(int virtualKey, unsigned modifiers = NoModifiers);
// Types UTF-8 text: ASCII through the keys of a US keyboard ("\n" is RETURN, "\t" TAB, "\b"
// BACK, "\x1B" ESCAPE, other control characters CONTROL+letter), other characters as text
// alone, the way an input method delivers them.
void typeText(const std::string& utf8);

// ---- time and messages ------------------------------------------------------------------------

// Moves the virtual clock on by `ms`, stopping at every timer that falls due on the way so that
// each is handled at its time, and pumps until idle.
void advanceClock(DWORD ms);
// Delivers what the display holds and handles every message, paint and due timer until nothing
// is left. Returns the number of messages dispatched.
int pumpUntilIdle();

// ---- the window manager -----------------------------------------------------------------------

// The native window of a top-level or popup window as the screen shows it.
bool nativeVisible(HWND hwnd);
std::string nativeTitle(HWND hwnd);
// The user moves or resizes a top-level window by its frame: `clientOnScreen` is where its
// client area ends up. FALSE for a window without a native window.
BOOL userMoveWindow(HWND hwnd, const RECT& clientOnScreen);
// The user clicks the close box of the native frame.
BOOL userCloseWindow(HWND hwnd);
// The cursor shape the display shows, as an index in the order of display::CursorShape.
int cursorShape();
// The tones the display played since install (each MessageBeep or Beep that reached it).
int toneCount();

// ---- pixels -------------------------------------------------------------------------------

// A copy of what the window shows on the screen (the last presented frame of its top-level
// window; before the first present, what USER has drawn), as a new 32-bit bitmap the caller
// deletes. Null for an unknown window. The whole window (Area::Window) of a top-level window
// with a native frame comes with the frame and caption the window manager would draw.
HBITMAP captureWindow(HWND hwnd, Area area = Area::Client);
BOOL saveWindowPng(HWND hwnd, const char* path, Area area = Area::Client);
// One pixel of the window as it shows on the screen; CLR_INVALID outside it.
COLORREF windowPixel(HWND hwnd, int x, int y, Area area = Area::Client);
// The whole screen: every visible window's last frame in stacking order on a teal desktop.
HBITMAP captureScreen();
BOOL saveScreenPng(const char* path);

} // namespace testdisplay
