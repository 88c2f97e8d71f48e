/*
 * Takes one press time and one fill time per step, in turn, so the two lists are of equal length
 * and the same index belongs to the same step. The press is followed by no pump inside its
 * interval, so its time covers the repaint only if the callback itself returns after painting.
 */
#include "bench/app/key_steps.h"

#include <chrono>

#include "platform/gdi.h"
#include "platform/testdisplay.h"
#include "platform/user.h"

namespace benchdata {

namespace {

using Clock = std::chrono::steady_clock;

double msSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

} // namespace

KeySteps timeKeySteps(HWND window, int steps, const std::function<void()>& press) {
    RECT client;
    GetClientRect(window, &client);
    HBRUSH brush = CreateSolidBrush(RGB(192, 192, 192));
    KeySteps times;
    for (int step = 0; step < steps; ++step) {
        auto start = Clock::now();
        press();
        times.stepMs.push_back(msSince(start));
        start = Clock::now();
        HDC dc = GetDC(window);
        FillRect(dc, &client, brush);
        ReleaseDC(window, dc);
        testdisplay::pumpUntilIdle();
        times.fillMs.push_back(msSince(start));
        // The filled window painted again, so that the next step starts from the real picture.
        InvalidateRect(window, nullptr, TRUE);
        // Pumped outside both intervals, so this repaint is charged neither to the fill nor to the
        // next press.
        testdisplay::pumpUntilIdle();
    }
    DeleteObject(brush);
    return times;
}

} // namespace benchdata
