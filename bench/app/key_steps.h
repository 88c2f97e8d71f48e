// A key pressed step after step in a window, each step timed to its painted result, alternating
// with the floor it is compared with: one FillRect of the window's client area.
#pragma once

#include <functional>
#include <vector>

#include "platform/types.h"

namespace benchdata {

struct KeySteps {
    std::vector<double> stepMs; // each press, to the window painted
    std::vector<double> fillMs; // one FillRect of the client area, between the presses
};

KeySteps timeKeySteps(HWND window, int steps, const std::function<void()>& press);

} // namespace benchdata
