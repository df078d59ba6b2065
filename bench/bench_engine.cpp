// Throughput of whole simulations: a 100-block diagram (series, parallel and
// k-of-n groups; exponential and lognormal times; infinite spares) simulated
// headless for 1,000 runs of 10,000 time units with no output. Reported as
// runs per second and kernel events per second, next to the bare heap loop of
// bench_kernel measured in the same process, so the ratio of the two per-event
// costs can be read on a noisy machine.

#include "bench/BareHeap.h"
#include "bench/RatioReporter.h"
#include "bench/StudyDiagram.h"
#include "engine/HeadlessHost.h"
#include "engine/PreRunChecks.h"
#include "engine/RunSimulation.h"
#include "model/Block.h"
#include "model/Document.h"
#include "model/Link.h"
#include "model/Node.h"
#include "model/Topology.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <iostream>
#include <map>
#include <queue>
#include <sstream>
#include <string>
#include <vector>

namespace {

using namespace kelvor;

constexpr int kRuns = 1000;
constexpr double kRunLength = 10000.0;

// ---- the diagram ------------------------------------------------------------------------------

RBDBlockObj& NewBlock(Document& doc, int n)
{
    BlockDataRecord r = DefaultBlockTemplateData();
    using R = BlockDataRecord;
    std::string name = "B";
    name += std::to_string(n);
    r.Texts[R::TextBlockName] = name;
    r.Flags[R::FlagDependsOnSystem] = n % 3 == 0 ? 1 : 0;
    const double mtbf = 800.0 + 40.0 * (n % 10);
    const double mttr = 10.0 + 2.0 * (n % 7);
    r.Integers[R::IntFailureDist] = 4; // exponential
    r.Integers[R::IntFailureParamCount] = 2;
    r.Integers[R::IntFailureStream] = 7 + n % 2;
    r.FailureParams = {mtbf, 0.0};
    if (n % 2 == 0) {
        r.Integers[R::IntRepairDist] = 7; // lognormal
        r.RepairParams = {mttr, mttr * 0.5};
    } else {
        r.Integers[R::IntRepairDist] = 4;
        r.RepairParams = {mttr, 0.0};
    }
    r.Integers[R::IntRepairParamCount] = 2;
    r.Integers[R::IntRepairStream] = 9 + n % 2;
    r.SparingType = SparingInfinite;
    RBDBlockObj& b = doc.NewBlock();
    b.SetBlockData(r);
    return b;
}

// Nodes and links as the study benchmark makes them.
using bench::Ends;
using bench::Link;
using bench::NewNode;
using bench::NewStartAndEnd;

// Ten groups in series. Each group: five paths of two blocks in series into a
// k-of-5 node (k from 1 to 4), fed by the previous group's node.
void BuildDiagram(Document& doc)
{
    const Ends ends = NewStartAndEnd(doc);
    RBDBasicObj* feed = &ends.start;
    int n = 0;
    for (int g = 0; g < 10; ++g) {
        RBDNodeObj& join = NewNode(doc, NodeTypeConnect, 1 + g % 4);
        for (int path = 0; path < 5; ++path) {
            RBDBlockObj& first = NewBlock(doc, ++n);
            RBDBlockObj& second = NewBlock(doc, ++n);
            Link(doc, *feed, first);
            Link(doc, first, second);
            Link(doc, second, join);
        }
        feed = &join;
    }
    Link(doc, *feed, ends.end);
    for (auto& b : doc.Blocks)
        b->BuildDownstreamFromLinks();
    for (auto& node : doc.Nodes)
        node->BuildDownstreamFromLinks();
    std::ostringstream diagnostics;
    if (AnalyzePaths(doc, diagnostics))
        throw std::logic_error("benchmark diagram has a loop");
}

// Counts the kernel's steps (each one activity resumed or started).
class CountingHost : public HeadlessHost {
public:
    void Step(double) override { ++steps; }
    std::int64_t steps = 0;
};

void BM_Engine(benchmark::State& state)
{
    Document doc;
    BuildDiagram(doc);
    std::int64_t steps = 0;
    std::int64_t runs = 0;
    double ao = 0.0;
    for (auto _ : state) {
        CountingHost host;
        SystemStatistics stats;
        Simulation sim(doc, host, stats);
        sim.Pools.Table = BuildAndBindPools(doc);
        if (!RunSimulation(sim, kRunLength, 0.0, 0.0000001, kRuns))
            state.SkipWithError("the diagram was refused");
        steps += host.steps;
        runs += kRuns;
        ao = sim.Stats.AoOverRuns.Stats.Mean();
    }
    state.counters["runs_per_second"] = benchmark::Counter(static_cast<double>(runs),
                                                           benchmark::Counter::kIsRate);
    state.counters["events_per_second"] = benchmark::Counter(static_cast<double>(steps),
                                                             benchmark::Counter::kIsRate);
    state.counters["events_per_run"] =
        static_cast<double>(steps) / static_cast<double>(std::max<std::int64_t>(runs, 1));
    state.counters["mean_ao"] = ao;
    state.SetItemsProcessed(steps);
}

// ---- the bare loop of bench_kernel -------------------------------------------------------------

void BM_BareHeap(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(kelvor::bench::RunBareHeap());
    state.SetItemsProcessed(state.iterations() * kelvor::bench::kEvents);
}

} // namespace

BENCHMARK(BM_BareHeap)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Engine)->Unit(benchmark::kMillisecond)->MinTime(2.0);

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    kelvor::bench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double bare = reporter.NsPerEvent("BM_BareHeap");
    const double engine = reporter.NsPerEvent("BM_Engine");
    if (bare > 0.0 && engine > 0.0)
        std::printf("per event: engine %.1f ns, bare heap loop %.1f ns, ratio %.2f\n", engine,
                    bare, engine / bare);
    benchmark::Shutdown();
    return 0;
}
