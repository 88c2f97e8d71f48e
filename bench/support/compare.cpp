/*
 * Times two pieces of work against each other and keeps the tally of goals that decides a
 * benchmark's exit status. A comparison first calls each side once to choose a batch size, then
 * times batches of both sides in alternating order and reduces them to medians and a spread.
 * Single figures skip the timing and go straight to the shared limit check. Both paths raise the
 * same two counters, as does an explicit failure, and finish() turns them into the summary and the
 * return value, so it belongs after all the checks.
 */
#include "bench/support/compare.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace bench {

namespace {

using Clock = std::chrono::steady_clock;

double secondsOf(Clock::duration d) {
    return std::chrono::duration<double>(d).count();
}

// One call, prepared and timed.
double timeOnce(const Side& side) {
    // An empty function tests false, so a side without preparation skips this. The clock starts
    // only afterwards, which keeps the preparation out of the result.
    if (side.prepare) side.prepare();
    const auto start = Clock::now();
    side.run();
    return secondsOf(Clock::now() - start);
}

// Seconds per call over `calls` calls.
double timeCalls(const Side& side, long calls) {
    // With a preparation step each call needs its own clock reading, because one span around the
    // whole loop would include the preparations.
    if (side.prepare) {
        double total = 0;
        for (long i = 0; i < calls; ++i) total += timeOnce(side);
        return total / double(calls);
    }
    // Without preparation a single span covers the whole batch, so the cost and resolution of the
    // clock are spread over all its calls.
    const auto start = Clock::now();
    for (long i = 0; i < calls; ++i) side.run();
    return secondsOf(Clock::now() - start) / double(calls);
}

// Rounds up so that a batch lasts at least about the wanted time: for 20 ms, a call of 3 ms gives
// 7 calls and one of 30 ms gives 1. A call of 5 ns would give 4,000,000, which is capped at
// 1,000,000.
long callsFor(double secondsPerCall, std::chrono::milliseconds batch) {
    const double wanted = std::chrono::duration<double>(batch).count();
    // A call too short for the clock can measure as zero; this avoids dividing by it.
    if (secondsPerCall <= 0) return 1000;
    return std::clamp(long(std::ceil(wanted / secondsPerCall)), 1L, 1000000L);
}

// "12.3 ms", "450 us", "1.20 s".
std::string readable(double seconds) {
    // The units are tried from the largest down, so 0.0123 prints as "12.30 ms" and 0.00045 as
    // "450.00 us".
    char text[32];
    if (seconds >= 1)
        std::snprintf(text, sizeof text, "%.2f s", seconds);
    else if (seconds >= 1e-3)
        std::snprintf(text, sizeof text, "%.2f ms", seconds * 1e3);
    else if (seconds >= 1e-6)
        std::snprintf(text, sizeof text, "%.2f us", seconds * 1e6);
    else
        std::snprintf(text, sizeof text, "%.0f ns", seconds * 1e9);
    return text;
}

} // namespace

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    // An even count has no middle element, so the two around the middle are averaged: for four
    // values, indices 1 and 2.
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

double secondsPerCall(const Side& side, std::chrono::milliseconds batch) {
    // The sizing call is made first and its time is not part of the returned average.
    return timeCalls(side, callsFor(timeOnce(side), batch));
}

Report::Report(std::string program) : m_program(std::move(program)) {
    std::printf("%s: each ratio is our code / its floor, timed alternately in this process; median "
                "of the runs, spread in brackets\n",
                m_program.c_str());
    // Flushing after each piece of output keeps it visible when stdout is a pipe and a later
    // benchmark ends the process early.
    std::fflush(stdout);
}

const Comparison& Report::compare(const Side& code, const Side& floor, AtMost goal, Options options) {
    // The returned reference outlives the call, but the next comparison, on whichever Report,
    // overwrites the result. Copy it to keep it.
    static Comparison result;
    // The fields not named here go back to their defaults, so a comparison skipped by the filter
    // returns a ratio of 0 and counts as met, without touching the goal counters.
    result = Comparison{code.name, floor.name};
    if (const char* only = std::getenv("TOLVERA_BENCH_ONLY"); only && code.name.find(only) == std::string::npos)
        return result;
    // The first call of each side warms caches and sizes the batches.
    const long codeCalls = callsFor(timeOnce(code), options.batch);
    const long floorCalls = callsFor(timeOnce(floor), options.batch);
    std::vector<double> codeTimes, floorTimes, ratios;
    // At least one run is forced, because median() and the minimum and maximum below need
    // non-empty lists.
    for (int run = 0; run < std::max(options.runs, 1); ++run) {
        // Which side goes first alternates too, so that neither always inherits the other's caches.
        double c, f;
        if (run % 2 == 0) {
            c = timeCalls(code, codeCalls);
            f = timeCalls(floor, floorCalls);
        } else {
            f = timeCalls(floor, floorCalls);
            c = timeCalls(code, codeCalls);
        }
        codeTimes.push_back(c);
        floorTimes.push_back(f);
        // Each ratio pairs two batches timed back to back, so a slow spell of the machine tends to
        // hit both sides.
        ratios.push_back(f > 0 ? c / f : 0);
    }
    result.codeSeconds = median(codeTimes);
    result.floorSeconds = median(floorTimes);
    // This is the median of the ratios, which can differ from the quotient of the two medians.
    // Code times 2, 3, 10 against floor times 1, 3, 4 give ratios 2, 1, 2.5 and a median of 2,
    // while the medians are 3 and 3.
    result.ratio = median(ratios);
    result.lowest = *std::min_element(ratios.begin(), ratios.end());
    result.highest = *std::max_element(ratios.begin(), ratios.end());
    result.goal = goal.ratio;
    result.met = goal.ratio <= 0 || result.ratio <= goal.ratio;
    std::printf("  %s: %s\n    against %s: %s\n    ratio %.2f (%.2f-%.2f, %zu runs)", code.name.c_str(),
                readable(result.codeSeconds).c_str(), floor.name.c_str(), readable(result.floorSeconds).c_str(),
                result.ratio, result.lowest, result.highest, ratios.size());
    if (goal.ratio > 0) {
        ++m_goals;
        if (!result.met) ++m_missed;
        std::printf(", goal <= %.2f: %s\n", goal.ratio, result.met ? "met" : "MISSED");
    } else {
        std::printf(", no goal\n");
    }
    std::fflush(stdout);
    return result;
}

bool Report::figure(const std::string& what, double value, const std::string& unit, double atMost) {
    return limit(what, value, unit, "<=", atMost, atMost <= 0 || value <= atMost);
}

bool Report::figureAtLeast(const std::string& what, double value, const std::string& unit, double atLeast) {
    return limit(what, value, unit, ">=", atLeast, value >= atLeast);
}

// The caller has already decided `met`; `relation` is only printed. A bound of zero or less leaves
// the counters alone, so such a figure cannot fail the report.
bool Report::limit(const std::string& what, double value, const std::string& unit, const char* relation,
                   double bound, bool met) {
    std::printf("  %s: %.2f %s", what.c_str(), value, unit.c_str());
    if (bound > 0) {
        ++m_goals;
        if (!met) ++m_missed;
        std::printf(", goal %s %.2f %s: %s", relation, bound, unit.c_str(), met ? "met" : "MISSED");
    }
    std::printf("\n");
    std::fflush(stdout);
    return met;
}

void Report::note(const std::string& text) {
    std::printf("  %s\n", text.c_str());
    std::fflush(stdout);
}

void Report::fail(const std::string& why) {
    // Both counters rise, so a report at 2 of 2 goals becomes 2 of 3. Each call counts, including
    // repeated ones from inside a timed side.
    ++m_goals;
    ++m_missed;
    std::printf("  FAILED: %s\n", why.c_str());
    std::fflush(stdout);
}

int Report::finish() {
    std::printf("%s: %d of %d goals met\n", m_program.c_str(), m_goals - m_missed, m_goals);
    std::fflush(stdout);
    // With no goals counted this prints "0 of 0 goals met" and returns 0.
    return m_missed ? 1 : 0;
}

} // namespace bench
