#pragma once
// Helpers of the kernel tests: a log of (simulated time, label) stamps that
// each test compares with the exact sequence it expects.

#include "platform/sim/Kernel.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace kelvor::sim::test {

struct Stamp {
    double time;
    std::string label;
    friend bool operator==(const Stamp&, const Stamp&) = default;
};

inline void PrintTo(const Stamp& s, std::ostream* os)
{
    *os << "(" << s.time << ", " << s.label << ")";
}

using Stamps = std::vector<Stamp>;

inline const char* Text(WaitResult r)
{
    switch (r) {
    case WaitResult::Elapsed:
        return "Elapsed";
    case WaitResult::Interrupted:
        return "Interrupted";
    case WaitResult::Terminated:
        return "Terminated";
    }
    return "?";
}

// Records its own destruction, to see frames freed.
struct Probe {
    Stamps* log;
    const Kernel* kernel;
    std::string label;
    ~Probe() { log->push_back({kernel->SimTime(), "~" + label}); }
};

// The program's chooser: "EndSimulation" runs after everything else due at
// its instant.
class EndLastChooser : public SimControlObj {
public:
    using SimControlObj::SimControlObj;
    bool Deferred(std::string_view name) const override { return name == "EndSimulation"; }
};

class SimTest : public ::testing::Test {
public:
    Kernel k;
    Stamps log;
    int obj[6] = {};

    void Note(std::string label) { log.push_back({k.SimTime(), std::move(label)}); }

    // Schedules a coroutine lambda as activity `name` of object `o`; the
    // kernel keeps the lambda alive while the activity lives.
    template <class F>
    void Tell(const void* o, std::string_view name, double delay, F body)
    {
        k.TellMethod(o, name, delay, Kernel::Factory(std::move(body)));
    }
};

} // namespace kelvor::sim::test
