// Throughput of the simulation kernel next to a bare event loop over a binary
// heap doing the same work: the same activities, the same exponential delays
// from the same generator, the same number of events. Events per second are
// reported as items per second; the ratio of the two is the kernel's cost.

#include "bench/BareHeap.h"
#include "platform/sim/Kernel.h"

#include <benchmark/benchmark.h>

#include <string_view>

namespace {

using kelvor::sim::Kernel;
using kelvor::sim::Task;

using kelvor::bench::Draws;
using kelvor::bench::kActivities;
using kelvor::bench::kEvents;

// The bare loop: pop the earliest (time, seq, id), draw its next delay, push.
void BM_BareHeap(benchmark::State& state)
{
    double finalTime = 0.0;
    for (auto _ : state) {
        finalTime = kelvor::bench::RunBareHeap();
        benchmark::DoNotOptimize(finalTime);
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

// A run held at one instant, as under the program's chooser: the clock so
// far out that a wait of 1 no longer moves it, an end that the chooser defers
// at the head of the same-instant batch, and a few activities that wait again
// and again behind it, each step taken from behind the end. Steps per second
// should not fall as the steps grow: a cost per step that grows with them is
// a walk over the entries taken before (quadratic in all).
class EndLastChooser : public kelvor::sim::SimControlObj {
public:
    using SimControlObj::SimControlObj;
    bool Deferred(std::string_view name) const override { return name == "EndSimulation"; }
};

constexpr int kHolders = 8;

Task<> Hold(Kernel& kernel, long& left)
{
    while (left > 0) {
        --left;
        co_await kernel.Wait(1.0);
    }
}

Task<> End()
{
    co_return;
}

void BM_KernelHeldInstant(benchmark::State& state)
{
    const long steps = state.range(0);
    for (auto _ : state) {
        Kernel kernel;
        EndLastChooser chooser(kernel);
        chooser.EnableChooseNextActivity(true);
        kernel.ResetSimTime(1e20);
        int objects[kHolders + 1] = {};
        long left = steps;
        kernel.TellMethod(&objects[0], "EndSimulation", 0.0, [] { return End(); });
        for (int i = 1; i <= kHolders; ++i)
            kernel.TellMethod(&objects[i], "Hold", 0.0, [&kernel, &left] { return Hold(kernel, left); });
        kernel.StartSimulation();
    }
    state.SetItemsProcessed(state.iterations() * steps);
}

} // namespace

BENCHMARK(BM_BareHeap)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_KernelWait)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_KernelTell)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_KernelHeldInstant)->RangeMultiplier(10)->Range(1000, 100000)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
