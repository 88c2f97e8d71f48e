// USER's painting and input path on the test display.
//
//  - Repainting an 800x600 top-level window that holds 40 child windows, each filling and
//    framing itself, up to the frame reaching the (test) screen; against one FillRect of the
//    whole area into a bitmap. Goal: 10 times the FillRect or better.
//  - A key press to its character painted and presented.
#include <string>

#include "bench/support/compare.h"
#include "platform/gdi.h"
#include "platform/testdisplay.h"
#include "platform/user.h"

namespace {

constexpr int kWidth = 800;
constexpr int kHeight = 600;
constexpr int kColumns = 8;
constexpr int kRows = 5;

long g_childPaints = 0;

LRESULT childProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_PAINT) {
        ++g_childPaints;
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(hwnd, &ps);
        RECT r;
        GetClientRect(hwnd, &r);
        HBRUSH fill = CreateSolidBrush(RGB(GetDlgCtrlID(hwnd) * 5 % 256, 128, 192));
        FillRect(dc, &r, fill);
        DeleteObject(fill);
        FrameRect(dc, &r, HBRUSH(GetStockObject(BLACK_BRUSH)));
        EndPaint(hwnd, &ps);
        return 0;
    }
    if (message == WM_ERASEBKGND) return 1; // the paint covers everything
    return DefWindowProc(hwnd, message, wParam, lParam);
}

std::string g_typed;
long g_characters = 0;

LRESULT typingProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_CHAR) {
        ++g_characters;
        g_typed.push_back(char(wParam));
        if (g_typed.size() > 40) g_typed.erase(0, 1);
        InvalidateRect(hwnd, nullptr, TRUE);
        return 0;
    }
    if (message == WM_PAINT) {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(hwnd, &ps);
        TextOut(dc, 4, 4, g_typed.c_str(), int(g_typed.size()));
        EndPaint(hwnd, &ps);
        return 0;
    }
    return DefWindowProc(hwnd, message, wParam, lParam);
}

void registerClasses() {
    static bool done = false;
    if (done) return;
    done = true;
    WNDCLASS wc;
    wc.lpfnWndProc = DefWindowProc;
    wc.hbrBackground = HBRUSH(GetStockObject(WHITE_BRUSH));
    wc.lpszClassName = "BenchTop";
    RegisterClass(&wc);
    wc.lpfnWndProc = childProc;
    wc.hbrBackground = HBRUSH();
    wc.lpszClassName = "BenchChild";
    RegisterClass(&wc);
    wc.lpfnWndProc = typingProc;
    wc.hbrBackground = HBRUSH(GetStockObject(WHITE_BRUSH));
    wc.lpszClassName = "BenchTyping";
    RegisterClass(&wc);
}

} // namespace

int main() {
    bench::Report report("bench_user");
    testdisplay::install();
    registerClasses();
    {
        HWND top = CreateWindow("BenchTop", "Bench", WS_POPUP | WS_CLIPCHILDREN, 0, 0, kWidth, kHeight, HWND(),
                                HMENU(), HINSTANCE(), nullptr);
        const int cellWidth = kWidth / kColumns, cellHeight = kHeight / kRows;
        for (int i = 0; i < kColumns * kRows; ++i)
            CreateWindow("BenchChild", "", WS_CHILD | WS_VISIBLE, (i % kColumns) * cellWidth,
                         (i / kColumns) * cellHeight, cellWidth, cellHeight, top, HMENU(WORD(i + 1)), HINSTANCE(),
                         nullptr);
        ShowWindow(top, SW_SHOW);
        testdisplay::pumpUntilIdle();

        HDC screen = GetDC(HWND());
        HDC dc = CreateCompatibleDC(screen);
        HBITMAP bitmap = CreateBitmap(kWidth, kHeight, 1, 32, nullptr);
        HBITMAP old = SelectObject(dc, bitmap);
        HBRUSH brush = CreateSolidBrush(RGB(10, 20, 30));
        const RECT all{0, 0, kWidth, kHeight};
        long repaints = 0;
        g_childPaints = 0;
        report.compare({"repaint of an 800x600 window of 40 children up to the screen",
                        [&] {
                            RedrawWindow(top, nullptr, HRGN(), RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
                            testdisplay::pumpUntilIdle(); // paints every window and presents the frame
                            ++repaints;
                        }},
                       {"one FillRect of the whole area into a bitmap", [&] { FillRect(dc, &all, brush); }},
                       bench::AtMost{10});
        // Each round must have repainted every child.
        if (g_childPaints != repaints * kColumns * kRows) report.fail("a repaint missed a child");
        SelectObject(dc, old);
        DeleteObject(brush);
        DeleteObject(bitmap);
        DeleteDC(dc);
        ReleaseDC(HWND(), screen);
        DestroyWindow(top);
        testdisplay::pumpUntilIdle();
    }
    {
        HWND window = CreateWindow("BenchTyping", "Typing", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 50, 50, 400, 100,
                                   HWND(), HMENU(), HINSTANCE(), nullptr);
        SetFocus(window);
        testdisplay::pumpUntilIdle();
        g_characters = 0;
        long typed = 0;
        const double seconds = bench::secondsPerCall({"", [&] {
                                                          testdisplay::typeText("x"); // down, char, up, paint
                                                          ++typed;
                                                      }},
                                                     std::chrono::milliseconds(200));
        // A frame of a 60 Hz screen is 16.7 ms; a key must reach the screen well within one.
        report.figure("key press to its character painted and presented", seconds * 1e3, "ms", 2);
        if (g_characters != typed) report.fail("not every character arrived");
        DestroyWindow(window);
        testdisplay::pumpUntilIdle();
    }
    return report.finish();
}
