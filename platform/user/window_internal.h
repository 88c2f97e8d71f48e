// USER's private model: classes, windows, the queue and the per-surface frame. Shared by the
// files of platform/user and by the display back ends and the test display, which need USER's
// event sink and the surfaces of top-level windows.
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "platform/display/backend.h"
#include "platform/gdi/objects.h"
#include "platform/resources.h"
#include "platform/user.h"

namespace user {

// ---- classes --------------------------------------------------------------------------------

struct WindowClass {
    std::string name; // as registered
    ATOM atom = 0;
    UINT style = 0;
    WNDPROC proc = nullptr;
    int cbClsExtra = 0;
    int cbWndExtra = 0;
    HINSTANCE instance;
    HICON icon;
    HCURSOR cursor;
    HBRUSH background;
    std::string menuName;
    std::vector<BYTE> extra;
    int windowCount = 0;
};

WindowClass* findClass(LPCSTR name, HINSTANCE instance);
// A class brush value COLOR_x + 1 names the system colour's brush.
HBRUSH resolveClassBrush(HBRUSH brush);
// Registers the system's global classes ("Button", "Edit", "ListBox", ...) once; called before
// any class lookup (controls/standard_classes.cpp).
void registerStandardClasses();

// ---- windows --------------------------------------------------------------------------------

struct Property {
    std::string name;  // upper-cased, for comparison
    std::string shown; // as it was named
    ATOM atom = 0;    // set when it was set by atom
    HANDLE data;
};

struct Window {
    HWND hwnd;
    WindowClass* windowClass = nullptr;
    WNDPROC proc = nullptr;
    DWORD style = 0;
    DWORD exStyle = 0;
    std::string text;
    HWND parent;                 // children: the parent; top-level windows: none
    HWND owner;                  // popups and overlapped windows: the owner
    std::vector<HWND> children;  // z-order, topmost first
    gdi::Rect rect;              // window rectangle: parent client coordinates (top-level: screen)
    gdi::Rect client;            // client rectangle, relative to the window's top-left
    int id = 0;                  // children: the control id (the menu parameter)
    HMENU menu;
    HINSTANCE instance;
    std::vector<BYTE> extra;
    std::vector<Property> properties;
    HFONT font;                  // WM_SETFONT of DefWindowProc

    // Painting.
    gdi::Region update;          // client coordinates
    bool erasePending = false;
    bool frameDirty = false;     // WM_NCPAINT pending
    bool internalPaint = false;
    bool redrawOff = false;      // WM_SETREDRAW FALSE

    // State.
    bool minimized = false;
    bool maximized = false;
    gdi::Rect restoreRect;
    bool created = false;        // WM_CREATE done
    bool destroying = false;     // inside DestroyWindow
    int busy = 0;                // window procedure calls on the stack
    HWND lastActivePopup;

    // Top-level and popup windows: the native window and its surface.
    display::NativeId native = 0;
    bool framed = false;         // the native window manager draws caption and frame
    std::unique_ptr<gdi::Surface> surface;
    gdi::Region dirty;           // surface coordinates, not yet presented

    bool isChild() const { return (style & WS_CHILD) != 0; }
};

Window* findWindow(HWND hwnd); // null (and a debug line) for a stale or foreign handle
Window* windowOrNull(HWND hwnd); // null without a debug line
bool isDesktop(HWND hwnd);
constexpr WORD kDesktopHandle = 0x0010;
HWND desktop();

// Every window of the program, for iteration (top-level windows in z-order, topmost first).
const std::vector<HWND>& topLevelWindows();
// Raises a top-level window's native window, then the visible windows it owns over it (a window
// manager would keep them there; without one nobody else does).
void raiseNativeWithOwned(Window& w);
void forEachWindow(void (*fn)(Window&, void*), void* data);

// The handles of this program: a block given by the desktop registry (remote.cpp).
struct HandleBlock {
    WORD first = 0;
    WORD count = 0;
    bool contains(WORD value) const { return value >= first && value - first < count; }
};
const HandleBlock& handleBlock();

// Window procedure calls go through here: counts the window busy so that a DestroyWindow from
// inside the handler frees the window only after it returns.
LRESULT callProc(WNDPROC proc, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT send(Window& window, UINT message, WPARAM wParam, LPARAM lParam);

// Geometry.
gdi::Rect windowRectOnScreen(const Window& window);
gdi::Rect clientRectOnScreen(const Window& window);
Window& topLevelOf(Window& window);
// The screen offset of the top-left of the top-level window's surface.
void surfaceOrigin(const Window& topLevel, int& x, int& y);
bool visibleChain(const Window& window); // the window and all its ancestors are visible
bool enabledChain(const Window& window);
// Recomputes the client rectangle through WM_NCCALCSIZE.
void recalcClient(Window& window);
gdi::Rect frameInsetsOf(const Window& window);

// Hit testing by position (screen coordinates). windowAtForInput gives the deepest visible
// window, a disabled child giving the point to its parent; topDisabled says the top-level window
// under the point is disabled (then nothing of it takes input).
Window* topLevelAt(int screenX, int screenY);
Window* windowAtForInput(int screenX, int screenY, bool& topDisabled);
// What DefWindowProc does with WM_WINDOWPOSCHANGED: WM_MOVE and WM_SIZE.
void sendMoveSizeFromPos(HWND hwnd, const WINDOWPOS& pos);

// ---- non-client area (nonclient.cpp) --------------------------------------------------------

// Overlapped windows and popups with a caption or a sizing frame get a native frame.
bool wantsNativeFrame(DWORD style);
LRESULT defNcCalcSize(Window& window, LPARAM lParam);
LRESULT defNcHitTest(Window& window, int screenX, int screenY);
void defNcPaint(Window& window);
// The classic move loop of a caption drag: follows the mouse until the left button is released.
void runMoveLoop(Window& window, int startScreenX, int startScreenY);

// The area of the surface a DC of the window may draw into (surface coordinates).
enum class DcArea : std::uint8_t { Client, Window };
gdi::Region visibleRegion(const Window& window, DcArea area);

// ---- painting (painting.cpp) -----------------------------------------------------------------

// Invalidates a client-coordinate region of the window (and of its children that lie under it
// unless the window clips its children).
void invalidate(Window& window, const gdi::Region& clientArea, bool erase, bool children);
void invalidateFrame(Window& window);
// An area of the parent's client (or of the screen for top-level windows) that a window left.
void exposeParentArea(Window& window, const gdi::Rect& parentArea);
// The next window that needs WM_PAINT, or null.
Window* nextWindowToPaint();
void sendNcPaint(Window& window);
void forgetPainting(Window& window);
void addDirty(Window& window, const gdi::Region& surfaceArea);
HDC windowDC(HWND hwnd, DcArea area);
LRESULT defEraseBackground(Window& window, HDC dc);

// ---- frames (frame.cpp) -----------------------------------------------------------------------

void createNative(Window& window);
void destroyNative(Window& window);
void syncNativeRect(Window& window);
void syncNativeVisible(Window& window);
void resizeSurface(Window& window);
// Presents every surface with a dirty area; called by the loop when it runs out of work.
void presentFrames();

// ---- messages (messages.cpp) ------------------------------------------------------------------

void postInput(const MSG& msg);
// Gives typed text to the newest key-down still in the queue; false when there is none.
bool attachTextToLastKey(const std::string& cp1252);
bool inputPending();
void postLocal(const MSG& msg);
// Removes the oldest input message (mouse or key), whatever its window; false when none.
bool takeInputMessage(MSG& msg);
// Lets the display deliver its events; true when it delivered any.
bool pumpDisplay(int timeoutMs);
// Dispatches WM_PAINT to every window that needs it (modal loops of the system use it).
void paintPendingWindows();
void removeMessagesFor(HWND hwnd);
// Moves messages that arrived from other programs into the queue (UI thread only).
void takeRemoteMessages();
// Pumps the display and works through the queue until nothing is left (no message, no paint,
// no due timer). Returns the number of messages dispatched.
int pumpUntilIdle();
DWORD currentTime();
void setMessagePos(int x, int y);

// ---- input (input.cpp) ------------------------------------------------------------------------

display::EventSink& eventSink();
void windowDestroyedForInput(Window& window);
void refreshKeyState();
bool keyDown(int virtualKey); // on the keyboard now (input is being turned into messages)
// A key-down left the queue with the text typed by it (for TranslateMessage).
void keyDownRemoved(const MSG& msg, const std::string& cp1252);
WPARAM mouseKeyFlags();
bool swapButtonsOn();

// ---- focus (focus.cpp) ------------------------------------------------------------------------

void windowDestroyedForFocus(Window& window);
void windowHiddenOrDisabled(Window& window);
void activateFromNative(Window& topLevel, bool active);
void activateByClick(Window& topLevel);
// After a batch of display events: a deactivation that no activation of ours followed means
// another program took the activation.
void settleActivation();

// ---- timers (timers.cpp) ----------------------------------------------------------------------

// A due timer's message (removing it resets the timer), or false.
bool takeTimerMessage(MSG& msg, HWND filter, UINT filterMin, UINT filterMax, bool remove);
// Milliseconds until the next timer or caret blink, -1 when there is none.
int msUntilNextTimer();
void killTimersOf(HWND hwnd);

// ---- carets (caret.cpp) -----------------------------------------------------------------------

void blinkCaretIfDue();
int msUntilCaretBlink();
void hideCaretForPaint(Window& window);
void showCaretAfterPaint(Window& window);
void windowDestroyedForCaret(Window& window);

// ---- cursors (cursor.cpp) ---------------------------------------------------------------------

void applyCursor(HCURSOR cursor);

// ---- props (props.cpp) ------------------------------------------------------------------------

void removeAllProperties(Window& window);

// ---- remote programs (remote.cpp) -----------------------------------------------------------

// Sends a message to a window of another program; false when it cannot be delivered.
bool postToOtherProgram(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

// ---- the display and the test display -------------------------------------------------------

// The surface of a top-level or popup window, null for children and unknown windows.
gdi::Surface* topLevelSurface(HWND hwnd);
display::NativeId nativeOf(HWND hwnd);
HWND windowOfNative(display::NativeId id);
// Surface coordinates of the window's top-left (its whole window) inside its top-level surface.
bool windowOffsetInSurface(HWND hwnd, int& x, int& y);

// Text conversions at the edge.
std::string titleUtf8(const std::string& cp1252);

} // namespace user
