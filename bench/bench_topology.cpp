// The walks of the Simulate command over long diagrams, built in memory (no
// file is read): the topology analysis alone (the downstream lists from the
// links, then AnalyzePaths), and the whole run pipeline up to a prepared run
// (the diagram checks, the good paths, the pools, the topology, the options,
// the block checks), and that pipeline with a run of 0.001 time units after
// it (the run's set-up and tidying up; no block fails). Shapes:
//
// - BlockChain/N: start, N blocks in series, end;
// - NodeChain/N: start, one block, N connect nodes in series, end;
// - PairGroups/N: start, a block, then N / 2 groups in series, each two
//   blocks side by side between a node and the next (1 of 2), end.
//
//   cmake --build build-rel --target bench_topology
//   ./build-rel/bench/bench_topology

#include "bench/StudyDiagram.h"
#include "engine/HeadlessHost.h"
#include "engine/RunPipeline.h"
#include "model/Topology.h"

#include <benchmark/benchmark.h>

#include <functional>
#include <sstream>
#include <stdexcept>
#include <vector>

namespace {

using namespace kelvor;
using namespace kelvor::bench;

void BlockChain(Document& doc, int n)
{
    std::vector<RBDBlockObj*> blocks;
    for (int i = 1; i <= n; ++i)
        blocks.push_back(&NewBlock(doc, 0, i));
    const Ends ends = NewStartAndEnd(doc);
    RBDBasicObj* feed = &ends.start;
    for (RBDBlockObj* b : blocks) {
        Link(doc, *feed, *b);
        feed = b;
    }
    Link(doc, *feed, ends.end);
}

void NodeChain(Document& doc, int n)
{
    RBDBlockObj& b = NewBlock(doc, 0, 1);
    const Ends ends = NewStartAndEnd(doc);
    Link(doc, ends.start, b);
    RBDBasicObj* feed = &b;
    for (int i = 1; i <= n; ++i) {
        RBDNodeObj& node = NewNode(doc, NodeTypeConnect, 1);
        Link(doc, *feed, node);
        feed = &node;
    }
    Link(doc, *feed, ends.end);
}

void PairGroups(Document& doc, int n)
{
    std::vector<RBDBlockObj*> blocks;
    for (int i = 1; i <= n + 1; ++i)
        blocks.push_back(&NewBlock(doc, 0, i));
    const Ends ends = NewStartAndEnd(doc);
    Link(doc, ends.start, *blocks[0]);
    RBDNodeObj* feed = &NewNode(doc, NodeTypeConnect, 1);
    Link(doc, *blocks[0], *feed);
    for (int g = 0; 2 * g + 2 <= n; ++g) {
        RBDNodeObj& join = NewNode(doc, NodeTypeConnect, 1);
        for (int i = 1; i <= 2; ++i) {
            RBDBlockObj& b = *blocks[static_cast<std::size_t>(2 * g + i)];
            Link(doc, *feed, b);
            Link(doc, b, join);
        }
        join.ShowKofN(1, 2);
        feed = &join;
    }
    Link(doc, *feed, ends.end);
}

void Analysis(benchmark::State& state, const std::function<void(Document&, int)>& shape)
{
    Document doc;
    shape(doc, static_cast<int>(state.range(0)));
    std::ostringstream diagnostics;
    for (auto _ : state) {
        BuildDownstreamLists(doc);
        if (AnalyzePaths(doc, diagnostics))
            throw std::logic_error("the diagram has a cycle");
    }
    state.counters["elements"] = doc.NumBlocks + doc.NumNodes;
}

class Accept : public RunQuestions {
public:
    DialogPick AskGoodPaths(RBDNodeObj&, double&, bool) override { return DialogPick::Cancel; }
    void GoodPathsDone() override {}
    DialogPick AskRunOptions(RunOptionsRecord& record) override
    {
        record.Switches.AnimationOn = 0;
        return DialogPick::OK;
    }
    bool AsksAgain() const override { return false; }
};

void Pipeline(benchmark::State& state, const std::function<void(Document&, int)>& shape)
{
    Document doc;
    shape(doc, static_cast<int>(state.range(0)));
    HeadlessHost host;
    Accept questions;
    std::ostringstream diagnostics;
    for (auto _ : state) {
        RunPreparation r = PrepareSimulation(doc, host, questions, diagnostics);
        if (!r.Prepared())
            throw std::logic_error("the diagram was refused");
        benchmark::DoNotOptimize(r.Run.get());
    }
}

void RunStart(benchmark::State& state, const std::function<void(Document&, int)>& shape)
{
    Document doc;
    shape(doc, static_cast<int>(state.range(0)));
    doc.Sim.TimeBasedStop = 1;
    doc.Sim.SimLength = 0.001;
    doc.Sim.SimRuns = 1.0;
    HeadlessHost host;
    Accept questions;
    std::ostringstream diagnostics;
    for (auto _ : state) {
        RunPreparation r = PrepareSimulation(doc, host, questions, diagnostics);
        if (!r.Prepared() || !r.Run->Run())
            throw std::logic_error("the diagram did not run");
    }
}

} // namespace

BENCHMARK_CAPTURE(Analysis, BlockChain, BlockChain)
    ->Arg(20000)
    ->Arg(40000)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Analysis, NodeChain, NodeChain)->Arg(40000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Analysis, PairGroups, PairGroups)->Arg(20000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Pipeline, BlockChain, BlockChain)
    ->Arg(20000)
    ->Arg(40000)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Pipeline, NodeChain, NodeChain)->Arg(40000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Pipeline, PairGroups, PairGroups)->Arg(20000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(RunStart, BlockChain, BlockChain)
    ->Arg(20000)
    ->Arg(40000)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(RunStart, NodeChain, NodeChain)->Arg(40000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(RunStart, PairGroups, PairGroups)->Arg(20000)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
