// What every benchmark here does: time a piece of our code and its floor (the cheapest way to do
// the same work) alternately, several runs in the same process, and print the median time of
// each, the median ratio with its spread, and the goal the ratio must meet.
//
//     bench::Report report("bench_app");
//     report.compare({"open 30,000 records", [&] { open(); }},
//                    {"chunked read of the file", [&] { read(); }}, bench::AtMost{3});
//     return report.finish(); // non-zero when a goal was missed
//
// A side's `prepare` runs before each of its runs, untimed (fresh state, a file removed). A side
// that takes less than a few milliseconds is repeated within each run so that the clock's
// resolution and one-off noise do not decide the ratio.
//
// TOLVERA_BENCH_ONLY=text runs only the comparisons whose code side's name holds `text`.
#pragma once

#include <chrono>
#include <functional>
#include <string>
#include <vector>

namespace bench {

struct Side {
    std::string name;
    std::function<void()> run;
    std::function<void()> prepare = {};
};

// The ratio code / floor must stay at or below `ratio`; 0 reports the ratio without a goal.
struct AtMost {
    double ratio = 0;
};

struct Options {
    int runs = 7;
    // A run repeats a side until it has taken about this long (at least once).
    std::chrono::milliseconds batch{20};
};

struct Comparison {
    std::string code, floor;
    double codeSeconds = 0, floorSeconds = 0; // medians, per call
    double ratio = 0, lowest = 0, highest = 0; // median and spread of the runs' ratios
    double goal = 0;
    bool met = true;
};

class Report {
public:
    explicit Report(std::string program);

    // Alternates code and floor `options.runs` times and prints one line.
    const Comparison& compare(const Side& code, const Side& floor, AtMost goal, Options options = {});
    // A figure measured otherwise (memory, a size, a count) against its limit; 0: no limit.
    bool figure(const std::string& what, double value, const std::string& unit, double atMost = 0);
    // The same for a figure that must reach `atLeast` (a rate).
    bool figureAtLeast(const std::string& what, double value, const std::string& unit, double atLeast);
    // A line of its own, for context or for why a comparison could not run.
    void note(const std::string& text);
    // Marks the report failed with a reason (a benchmark whose work went wrong).
    void fail(const std::string& why);

    // Prints the summary; 0 when every goal was met.
    int finish();

private:
    bool limit(const std::string& what, double value, const std::string& unit, const char* relation, double bound,
               bool met);

    std::string m_program;
    int m_missed = 0;
    int m_goals = 0;
};

// Seconds per call of `run`: one timed batch of calls (at least one) of about `batch`.
double secondsPerCall(const Side& side, std::chrono::milliseconds batch);

// The median of `values` (not empty).
double median(std::vector<double> values);

} // namespace bench
