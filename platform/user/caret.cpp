// The caret: one per program, drawn by inversion in its window and blinking on the platform
// clock. Painting hides it first and shows it again afterwards, so inversion stays balanced.
#include <optional>

#include "platform/clock.h"
#include "platform/gdi.h"
#include "platform/user/window_internal.h"

namespace user {

namespace {

// The caret is on screen only while hideCount is 0 and hiddenForPaint is false. The two are kept
// apart so that painting never disturbs the nesting of HideCaret and ShowCaret. Inversion undoes
// itself only over the same pixels, so position, size and bitmap must not change while drawn is
// true.
struct Caret {
    HWND owner;
    HBITMAP bitmap;
    int width = 1;
    int height = 1;
    int x = 0;
    int y = 0;
    int hideCount = 1; // created hidden
    bool drawn = false;
    bool hiddenForPaint = false;
    std::uint64_t nextBlink = 0;
};

std::optional<Caret> g_caret;
UINT g_blinkTime = 530;

void invert(Caret& c) {
    HDC dc = GetDC(c.owner);
    // Returning before the toggle keeps drawn true to the screen when no DC is available.
    if (!dc) return;
    // The value 1 is a marker for a gray caret, not a bitmap handle, so it must never be selected
    // into a DC.
    if (c.bitmap && c.bitmap.value() != 1) {
        HDC memory = CreateCompatibleDC(dc);
        HBITMAP old = SelectObject(memory, c.bitmap);
        BitBlt(dc, c.x, c.y, c.width, c.height, memory, 0, 0, SRCINVERT);
        // Selecting the old bitmap back frees the caret's bitmap from the memory DC before that DC
        // is deleted.
        SelectObject(memory, old);
        DeleteDC(memory);
    } else if (c.bitmap.value() == 1) {
        HBRUSH old = SelectObject(dc, HBRUSH(GetStockObject(GRAY_BRUSH)));
        PatBlt(dc, c.x, c.y, c.width, c.height, PATINVERT);
        SelectObject(dc, old);
    } else {
        PatBlt(dc, c.x, c.y, c.width, c.height, DSTINVERT);
    }
    ReleaseDC(c.owner, dc);
    c.drawn = !c.drawn;
}

void erase(Caret& c) {
    if (c.drawn) invert(c);
}

void restartBlink(Caret& c) { c.nextBlink = platform::clockNowMs() + g_blinkTime; }

} // namespace

void blinkCaretIfDue() {
    if (!g_caret || g_caret->hideCount > 0 || g_caret->hiddenForPaint) return;
    std::uint64_t now = platform::clockNowMs();
    if (now < g_caret->nextBlink) return;
    invert(*g_caret);
    // Counting from now rather than from the missed deadline gives one flip after a delay, not a
    // burst. With a blink time of 530, a blink due at 1000 but handled at 1700 is next due at
    // 2230.
    g_caret->nextBlink = now + g_blinkTime;
}

int msUntilCaretBlink() {
    // -1 means there is no blink to wait for, while 0 means one is already due.
    if (!g_caret || g_caret->hideCount > 0) return -1;
    std::uint64_t now = platform::clockNowMs();
    return g_caret->nextBlink <= now ? 0 : int(g_caret->nextBlink - now);
}

void hideCaretForPaint(Window& w) {
    if (!g_caret || g_caret->owner != w.hwnd || g_caret->hiddenForPaint) return;
    erase(*g_caret);
    g_caret->hiddenForPaint = true;
}

void showCaretAfterPaint(Window& w) {
    if (!g_caret || g_caret->owner != w.hwnd || !g_caret->hiddenForPaint) return;
    g_caret->hiddenForPaint = false;
    if (g_caret->hideCount == 0) {
        // No check of drawn is needed: hideCaretForPaint erased the caret, and nothing draws it
        // while hiddenForPaint is set.
        invert(*g_caret);
        restartBlink(*g_caret);
    }
}

void windowDestroyedForCaret(Window& w) {
    if (g_caret && g_caret->owner == w.hwnd) g_caret.reset();
}

bool caretDrawn() { return g_caret && g_caret->drawn; }

} // namespace user

using namespace user;

BOOL CreateCaret(HWND hwnd, HBITMAP bitmap, int width, int height) {
    if (!findWindow(hwnd)) return FALSE;
    // The window is checked first, so a call with a bad handle leaves the existing caret alone.
    DestroyCaret();
    Caret c;
    c.owner = hwnd;
    c.bitmap = bitmap;
    if (bitmap && bitmap.value() != 1) {
        BITMAP info;
        if (GetObject(HGDIOBJ(bitmap), sizeof info, &info)) {
            width = info.bmWidth;
            height = info.bmHeight;
        }
    }
    c.width = width > 0 ? width : GetSystemMetrics(SM_CXBORDER);
    c.height = height > 0 ? height : GetSystemMetrics(SM_CYBORDER);
    g_caret = c;
    return TRUE;
}

BOOL DestroyCaret() {
    if (!g_caret) return FALSE;
    if (!g_caret->hiddenForPaint) erase(*g_caret);
    g_caret.reset();
    return TRUE;
}

BOOL ShowCaret(HWND hwnd) {
    if (!g_caret || (hwnd && hwnd != g_caret->owner)) return FALSE;
    // The count stops at 0, so surplus calls are not saved up against later hides. After two
    // HideCaret calls on a visible caret, only the second ShowCaret draws it.
    if (g_caret->hideCount > 0 && --g_caret->hideCount == 0 && !g_caret->hiddenForPaint) {
        invert(*g_caret);
        restartBlink(*g_caret);
    }
    return TRUE;
}

BOOL HideCaret(HWND hwnd) {
    if (!g_caret || (hwnd && hwnd != g_caret->owner)) return FALSE;
    if (g_caret->hideCount++ == 0 && !g_caret->hiddenForPaint) erase(*g_caret);
    return TRUE;
}

BOOL SetCaretPos(int x, int y) {
    if (!g_caret) return FALSE;
    // An unchanged position does not restart the blink, so repeated calls cannot hold the caret
    // steady.
    if (g_caret->x == x && g_caret->y == y) return TRUE;
    bool wasDrawn = g_caret->drawn && !g_caret->hiddenForPaint;
    // The erase has to happen at the old coordinates, before they are overwritten.
    if (wasDrawn) invert(*g_caret);
    g_caret->x = x;
    g_caret->y = y;
    if (g_caret->hideCount == 0 && !g_caret->hiddenForPaint) {
        if (!g_caret->drawn) invert(*g_caret);
        restartBlink(*g_caret);
    }
    return TRUE;
}

BOOL GetCaretPos(POINT* point) {
    if (!g_caret || !point) return FALSE;
    *point = {SHORT(g_caret->x), SHORT(g_caret->y)};
    return TRUE;
}

// Zero selects the default. A deadline already set stays as it is; the new interval applies from
// the next blink or restart.
void SetCaretBlinkTime(UINT ms) { g_blinkTime = ms ? ms : 530; }
UINT GetCaretBlinkTime() { return g_blinkTime; }
