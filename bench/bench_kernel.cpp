// Throughput of the simulation kernel next to a bare event loop over a binary
// heap doing the same work: the same activities, the same exponential delays
// from the same generator, the same number of events. Events per second are
// reported as items per second; the ratio of the two is the kernel's cost.

#include "platform/sim/Kernel.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <queue>
#include <vector>

namespace {

using kelvor::sim::Kernel;
using kelvor::sim::Task;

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

// The bare loop: pop the earliest (time, seq, id), draw its next delay, push.
void BM_BareHeap(benchmark::State& state)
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
    double finalTime = 0.0;
    for (auto _ : state) {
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
        benchmark::DoNotOptimize(now);
        finalTime = now;
    }
    state.SetItemsProcessed(state.iterations() * kEvents);
    state.counters["final_time"] = finalTime;
}

struct Model {
    Kernel kernel;
    Draws draws;
    long events = 0;
    int objects[kActivities] = {};
};

// Each activity waits an exponential delay again and again.
Task<> Cycle(Model& m)
{
    for (;;) {
        if (++m.events == kEvents) {
            m.kernel.StopSimulation();
            co_return;
        }
        co_await m.kernel.Wait(m.draws.Exp());
    }
}

void BM_KernelWait(benchmark::State& state)
{
    double finalTime = 0.0;
    for (auto _ : state) {
        Model m;
        for (int i = 0; i < kActivities; ++i)
            m.kernel.TellMethod(&m.objects[i], "Cycle", m.draws.Exp(), [&m] { return Cycle(m); });
        m.kernel.StartSimulation();
        finalTime = m.kernel.SimTime();
    }
    state.SetItemsProcessed(state.iterations() * kEvents);
    state.counters["final_time"] = finalTime;
}

// Each activity schedules its successor by name and returns: a new activity
// (record, arguments, coroutine frame) per event.
Task<> Step(Model& m, int i)
{
    if (++m.events == kEvents) {
        m.kernel.StopSimulation();
        co_return;
    }
    m.kernel.TellMethod(&m.objects[i], "Step", m.draws.Exp(), [&m, i] { return Step(m, i); });
    co_return;
}

void BM_KernelTell(benchmark::State& state)
{
    double finalTime = 0.0;
    for (auto _ : state) {
        Model m;
        for (int i = 0; i < kActivities; ++i)
            m.kernel.TellMethod(&m.objects[i], "Step", m.draws.Exp(), [&m, i] { return Step(m, i); });
        m.kernel.StartSimulation();
        finalTime = m.kernel.SimTime();
    }
    state.SetItemsProcessed(state.iterations() * kEvents);
    state.counters["final_time"] = finalTime;
}

} // namespace

BENCHMARK(BM_BareHeap)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_KernelWait)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_KernelTell)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
