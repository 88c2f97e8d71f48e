// The targets of a benchmark program. Each check prints its figure beside its target with "met"
// or "MISSED"; the program returns exitStatus(), 1 when a target was missed, and `make bench`
// fails then. A figure without a target is only reported and never fails.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

namespace benchsupport {

enum class Better : std::uint8_t { Lower, Higher }; // which side of the target is good

class Targets {
public:
    // `value` against `target`, both in `unit` ("x" for a ratio). True when the target was met.
    bool check(const std::string& what, double value, Better better, double target, const char* unit = "x") {
        const bool met = better == Better::Lower ? value <= target : value >= target;
        std::printf("%s: %.2f%s (target %s %.2f%s): %s\n", what.c_str(), value, unit,
                    better == Better::Lower ? "<=" : ">=", target, unit, met ? "met" : "MISSED");
        if (!met) ++m_missed;
        return met;
    }
    void report(const std::string& what, double value, const char* unit = "x") {
        std::printf("%s: %.2f%s (no target)\n", what.c_str(), value, unit);
    }
    int missed() const { return m_missed; }
    int exitStatus() const { return m_missed ? 1 : 0; }

private:
    int m_missed = 0;
};

} // namespace benchsupport
