// The reference availability study, end to end through the engine, next to a
// bare event loop that does exactly the same events and draws.
//
// The study: groups of four blocks, each group a 2-of-4 node, the groups in
// series between the start and the end node. Block g of a group (g the
// group's number, counted from 0, taken modulo 25): time to failure
// exponential with mean 200 + 10 g, repair lognormal with mean 20 and standard
// deviation 10, infinite spares, no logistics delay, no resources, not
// dependent on the system; every draw from stream 7. Stop by time at 10,000,
// no output files, no animation. 25 groups (100 blocks) are the reference;
// 250 and 2,500 groups (1,000 and 10,000 blocks) measure how the cost per
// event grows with the diagram.
//
// BM_Engine runs the study in-process the way kelvor-sim does after reading
// the file: the diagram checks, the good paths, the topology with the pool
// table, the options record, RunSimulation. BM_Bare is the yardstick: one
// generator of the same stream with the same draw calls, a binary heap of
// (time, sequence, block) and a failed-block counter per group. Both compute
// the mean availability over the runs; equal means prove equal draws.

#include "bench/RatioReporter.h"
#include "bench/StudyDiagram.h"
#include "engine/DiagramChecks.h"
#include "engine/HeadlessHost.h"
#include "engine/OutputFiles.h"
#include "engine/RunSimulation.h"
#include "model/Block.h"
#include "model/Distributions.h"
#include "model/Document.h"
#include "model/Link.h"
#include "model/Node.h"
#include "model/RandomGen.h"
#include "platform/random/RandomStream.h"

#include <benchmark/benchmark.h>

#include <malloc.h>
#include <sys/resource.h>

#include <array>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <map>
#include <queue>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using namespace kelvor;
using namespace kelvor::bench;

constexpr double kNoPacing = 0.0000001;

// What the topology analysis must give the study, made directly: every block
// enters its group's node; every connect node's path enters the end node
// (through the last link), since each node feeds the whole rest of the
// series.
void WireStudy(Document& doc)
{
    for (auto& l : doc.Links)
        if (l->FromKind == "RBDBlock")
            doc.Blocks[static_cast<std::size_t>(l->FromId - 1)]->SetDownstream(
                1, {doc.NumBlocks + l->ToId}, {l->Id});
    const int lastLink = doc.NumLinks;
    const int endNumber = doc.NumBlocks + doc.EndNodeId;
    for (auto& n : doc.Nodes) {
        n->BuildDownstreamFromLinks();
        if (n->NodeType == NodeTypeConnect)
            n->SetDownstream(1, {endNumber}, {lastLink});
        n->BuildInLinkList();
    }
}

// Whether two diagrams' run lists (downstream lists, in-link lists) agree.
bool SameWiring(const Document& a, const Document& b)
{
    auto same = [](const RBDBasicObj& x, const RBDBasicObj& y) {
        return x.DownstreamCount == y.DownstreamCount && x.DownstreamNodes == y.DownstreamNodes &&
               x.DownstreamLinks == y.DownstreamLinks;
    };
    for (std::size_t i = 0; i < a.Blocks.size(); ++i)
        if (!same(*a.Blocks[i], *b.Blocks[i]))
            return false;
    for (std::size_t j = 0; j < a.Nodes.size(); ++j)
        if (!same(*a.Nodes[j], *b.Nodes[j]) || a.Nodes[j]->InLinkList != b.Nodes[j]->InLinkList)
            return false;
    return true;
}

// The Simulate command's checks and set-up; returns the pool table (empty:
// the study has no pools). The topology analysis must agree with WireStudy.
std::vector<const SparePoolObj*> PrepareStudy(Document& doc, int groups)
{
    if (!CheckDiagram(doc).Passed())
        throw std::logic_error("the study diagram fails the diagram checks");
    if (!AssignKnownGoodPaths(doc).empty())
        throw std::logic_error("the study diagram has open good paths");
    std::ostringstream diagnostics;
    const auto start = std::chrono::steady_clock::now();
    TopologyResult topology = PrepareTopology(doc, diagnostics);
    std::fprintf(stderr, "%d blocks: topology %.3f s\n", groups * kGroupSize,
                 std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    if (topology.Loop)
        throw std::logic_error("the study diagram has a loop");
    Document wired;
    BuildStudy(wired, groups);
    WireStudy(wired);
    if (!SameWiring(doc, wired) || !topology.PoolTable.empty())
        throw std::logic_error("the study's wiring differs from the topology analysis");
    return topology.PoolTable;
}

// ---- measuring ------------------------------------------------------------------------------

std::size_t HeapInUse()
{
    return mallinfo2().uordblks;
}

double PeakRssMb()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

// Counts the kernel's steps, and notes the heap in use at the start of every
// run (the run driver shows "Run n of N" then) and now and then during a run.
class StudyHost : public HeadlessHost {
public:
    void Step(double) override
    {
        if ((++steps & 0xFFFF) == 0)
            peakHeap = std::max(peakHeap, HeapInUse());
    }
    void SetStatusPane(int pane, const std::string&) override
    {
        if (pane != 1)
            return;
        const std::size_t heap = HeapInUse();
        peakHeap = std::max(peakHeap, heap);
        if (++runsStarted == 2)
            heapAtRun2 = heap;
        heapAtLastRun = heap;
    }
    std::int64_t steps = 0;
    int runsStarted = 0;
    std::size_t heapAtRun2 = 0;
    std::size_t heapAtLastRun = 0;
    std::size_t peakHeap = 0;
};

// ---- the bare loop ----------------------------------------------------------------------------

struct BareResult {
    std::int64_t events = 0;
    double meanAo = 0.0;
};

BareResult RunBare(int groups, int runs)
{
    struct Ev {
        double time;
        std::uint64_t seq;
        int block;
    };
    struct Later {
        bool operator()(const Ev& a, const Ev& b) const
        {
            return a.time > b.time || (a.time == b.time && a.seq > b.seq);
        }
    };
    const int blocks = groups * kGroupSize;
    std::vector<std::vector<double>> failureParams;
    for (int g = 0; g < groups; ++g)
        failureParams.push_back({FailureMean(g), 0.0});
    const std::vector<double> repairParams = {kRepairMean, kRepairSd};

    RandomGenObj gen;
    gen.SetSeed(rnd::FetchSeed(kStream));
    std::vector<Ev> storage;
    storage.reserve(static_cast<std::size_t>(blocks));
    std::priority_queue<Ev, std::vector<Ev>, Later> heap(Later{}, std::move(storage));
    std::vector<char> up(static_cast<std::size_t>(blocks));
    std::vector<int> failed(static_cast<std::size_t>(groups));
    std::uint64_t seq = 0;
    BareResult result;
    double aoSum = 0.0;

    auto drawFailure = [&](int block) {
        double ttf = 0.0;
        gen.Draw(ExponentialDistCode, failureParams[static_cast<std::size_t>(block / kGroupSize)], ttf);
        return ttf > 0.0 ? ttf : 0.000001;
    };
    auto drawRepair = [&] {
        double rt = 0.0;
        gen.Draw(LognormalDistCode, repairParams, rt);
        return rt < 0.0 ? 0.0 : rt;
    };

    for (int run = 0; run < runs; ++run) {
        for (int b = 0; b < blocks; ++b) {
            up[static_cast<std::size_t>(b)] = 1;
            heap.push(Ev{drawFailure(b), ++seq, b});
        }
        std::fill(failed.begin(), failed.end(), 0);
        int groupsDown = 0;
        double downSince = 0.0;
        double downTime = 0.0;
        while (!heap.empty() && heap.top().time <= kRunLength) {
            const Ev e = heap.top();
            heap.pop();
            ++result.events;
            const auto b = static_cast<std::size_t>(e.block);
            int& f = failed[b / kGroupSize];
            if (up[b]) {
                up[b] = 0;
                if (++f == kGroupSize - kGoodPaths + 1 && ++groupsDown == 1)
                    downSince = e.time;
                heap.push(Ev{e.time + drawRepair(), ++seq, e.block});
            } else {
                up[b] = 1;
                if (f-- == kGroupSize - kGoodPaths + 1 && --groupsDown == 0)
                    downTime += e.time - downSince;
                heap.push(Ev{e.time + drawFailure(e.block), ++seq, e.block});
            }
        }
        if (groupsDown > 0)
            downTime += kRunLength - downSince;
        aoSum += (kRunLength - downTime) / kRunLength;
        while (!heap.empty())
            heap.pop();
    }
    result.meanAo = aoSum / runs;
    return result;
}

// The bare loop's figures by number of groups, made once: the engine's
// benchmark takes its event count from here.
const BareResult& BareFigures(int groups)
{
    static std::map<int, BareResult> figures;
    auto it = figures.find(groups);
    if (it == figures.end())
        it = figures.emplace(groups, RunBare(groups, RunsFor(groups * kGroupSize))).first;
    return it->second;
}

// ---- the benchmarks ---------------------------------------------------------------------------

void SetEventCounters(benchmark::State& state, std::int64_t events, std::int64_t runs)
{
    state.SetItemsProcessed(events);
    state.counters["runs_per_second"] =
        benchmark::Counter(static_cast<double>(runs), benchmark::Counter::kIsRate);
    state.counters["events_per_second"] =
        benchmark::Counter(static_cast<double>(events), benchmark::Counter::kIsRate);
    // Shown with a unit "s": read it as nanoseconds.
    state.counters["ns_per_event"] = benchmark::Counter(
        static_cast<double>(events) * 1e-9,
        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_Bare(benchmark::State& state)
{
    const int groups = static_cast<int>(state.range(0)) / kGroupSize;
    const int runs = RunsFor(groups * kGroupSize);
    BareResult last;
    std::int64_t iterations = 0;
    for (auto _ : state) {
        last = RunBare(groups, runs);
        benchmark::DoNotOptimize(last.meanAo);
        ++iterations;
    }
    SetEventCounters(state, last.events * iterations, runs * iterations);
    state.counters["events_per_run"] = static_cast<double>(last.events) / runs;
    state.counters["mean_ao"] = last.meanAo;
    state.counters["peak_rss_mb"] = PeakRssMb();
}

void BM_Engine(benchmark::State& state)
{
    const int groups = static_cast<int>(state.range(0)) / kGroupSize;
    const int runs = RunsFor(groups * kGroupSize);
    const BareResult& bare = BareFigures(groups);
    Document doc;
    BuildStudy(doc, groups);
    const std::vector<const SparePoolObj*> pools = PrepareStudy(doc, groups);
    doc.Sim.DebugColors = 0;
    std::array<int, 19> options{};
    options[18] = 1; // stop by time

    std::int64_t iterations = 0;
    double meanAo = 0.0;
    std::int64_t steps = 0;
    StudyHost last;
    for (auto _ : state) {
        StudyHost host;
        SystemStatistics stats;
        Simulation sim(doc, host, stats);
        SetSimOptions(sim, options, 0.0);
        sim.PhaseSimulationOn = 0;
        sim.Pools.Table = pools;
        if (!RunSimulation(sim, kRunLength, 0.0, kNoPacing, runs))
            state.SkipWithError("the study was refused");
        meanAo = sim.Stats.AoOverRuns.Stats.Mean();
        steps += host.steps;
        ++iterations;
        last = host;
    }
    SetEventCounters(state, bare.events * iterations, runs * iterations);
    state.counters["events_per_run"] = static_cast<double>(bare.events) / runs;
    state.counters["steps_per_event"] =
        static_cast<double>(steps) / static_cast<double>(bare.events * iterations);
    state.counters["mean_ao"] = meanAo;
    // The same draws in the same order give the same availability.
    state.counters["same_as_bare"] = std::abs(meanAo - bare.meanAo) <= 1e-9 ? 1 : 0;
    state.counters["heap_mb_run2"] = static_cast<double>(last.heapAtRun2) / (1 << 20);
    state.counters["heap_growth_kb"] =
        (static_cast<double>(last.heapAtLastRun) - static_cast<double>(last.heapAtRun2)) / 1024.0;
    state.counters["peak_heap_mb"] = static_cast<double>(last.peakHeap) / (1 << 20);
    state.counters["peak_rss_mb"] = PeakRssMb();
}

} // namespace

BENCHMARK(BM_Bare)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Engine)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    kelvor::bench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double engine100 = reporter.NsPerEvent("BM_Engine/100");
    for (const char* size : {"100", "1000", "10000"}) {
        const double bare = reporter.NsPerEvent(std::string("BM_Bare/") + size);
        const double engine = reporter.NsPerEvent(std::string("BM_Engine/") + size);
        if (bare > 0.0 && engine > 0.0)
            std::printf("%5s blocks: engine %.1f ns per event, bare loop %.1f ns, ratio %.2f\n",
                        size, engine, bare, engine / bare);
        if (engine > 0.0 && engine100 > 0.0 && std::string(size) != "100")
            std::printf("%5s blocks: engine per event %.2fx the 100-block figure\n", size,
                        engine / engine100);
    }
    benchmark::Shutdown();
    return 0;
}
