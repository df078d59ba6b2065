#pragma once
// The yardstick of the benchmarks: a bare event loop over a binary heap with
// the same exponential draws the kernel benchmarks use, so a kernel or engine
// figure can be read as a ratio to it in one run.

#include <cmath>
#include <cstdint>
#include <queue>
#include <vector>

namespace kelvor::bench {

constexpr int kActivities = 1000;
constexpr long kEvents = 1'000'000;

// A 64-bit linear congruential generator with exponential draws (mean 1).
struct Draws {
    std::uint64_t x = 20240601;
    double Exp()
    {
        x = x * 6364136223846793005ULL + 1442695040888963407ULL;
        const double u = (static_cast<double>(x >> 11) + 0.5) * 0x1.0p-53;
        return -std::log(u);
    }
};

// Pops the earliest (time, seq, id), draws its next delay, pushes it again,
// kEvents times; returns the time of the last event.
inline double RunBareHeap()
{
    struct Ev {
        double time;
        std::uint64_t seq;
        int id;
    };
    struct Later {
        bool operator()(const Ev& a, const Ev& b) const
        {
            return a.time > b.time || (a.time == b.time && a.seq > b.seq);
        }
    };
    Draws draws;
    std::priority_queue<Ev, std::vector<Ev>, Later> heap;
    std::uint64_t seq = 0;
    for (int i = 0; i < kActivities; ++i)
        heap.push(Ev{draws.Exp(), ++seq, i});
    double now = 0.0;
    for (long n = 1;; ++n) {
        const Ev e = heap.top();
        heap.pop();
        now = e.time;
        if (n == kEvents)
            break;
        heap.push(Ev{now + draws.Exp(), ++seq, e.id});
    }
    return now;
}

} // namespace kelvor::bench
