// An X server of the test's own (Xvfb, on a display number it picks), killed with the object.
#pragma once

#include <string>

#include "tests/support/child_process.h"

namespace testsupport {

class Xvfb {
public:
    // Starts Xvfb (1024 x 768, 24 bits, no TCP); display() is "" when that failed.
    Xvfb();
    const std::string& display() const { return m_display; }

private:
    ChildProcess m_server;
    std::string m_display; // ":N"
};

} // namespace testsupport
