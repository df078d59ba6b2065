// Opening a small diagram beside the temporary copies an interrupted save
// left: COPIES copies (of the diagram file) of a diagram of BLOCKS blocks,
// complete or cut short by 100 bytes. The open judges the copies for its
// notice; the time above the open without copies is the check's.
//
//   cmake --build build-rel --target bench_left_copies
//   ./build-rel/bench/bench_left_copies

#include "files/RBDFile.h"
#include "model/Block.h"
#include "model/Document.h"
#include "model/Node.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

using namespace kelvor;

std::string BigDiagramText(int blocks)
{
    Document doc;
    for (int i = 1; i <= blocks; ++i) {
        RBDBlockObj& b = doc.NewBlock();
        BlockDataRecord r = DefaultBlockTemplateData();
        r.Texts[BlockDataRecord::TextBlockName] = "B" + std::to_string(i);
        b.SetBlockData(r);
    }
    return DiagramFileText(doc);
}

// state.range(0) copies of a diagram of state.range(1) blocks; range(2): 1
// when they are cut short.
void BM_OpenBesideLeftCopies(benchmark::State& state)
{
    char pattern[] = "/tmp/kelvor-bench-XXXXXX";
    if (!::mkdtemp(pattern)) {
        state.SkipWithError("no temporary folder");
        return;
    }
    const std::string folder = std::string(pattern) + "/";
    {
        Document small;
        RBDNodeObj& start = small.NewNode();
        start.SetType(NodeTypeStart);
        small.NumObjects = 1;
        WriteRBDFile(small, folder, "SMALL.RBD");
    }
    std::string copy = BigDiagramText(static_cast<int>(state.range(1)));
    if (state.range(2) == 1)
        copy.resize(copy.size() - 100);
    for (int i = 0; i < state.range(0); ++i) {
        std::ofstream out(folder + ".SMALL.RBD.left" + std::to_string(10 + i) + ".tmp",
                          std::ios::binary);
        out << copy;
    }
    for (auto _ : state) {
        Document doc;
        const DiagramOpenResult result = ReadRBDFile(doc, folder, "SMALL.RBD");
        benchmark::DoNotOptimize(result.noticeLines.size());
    }
    state.counters["copy MB"] = static_cast<double>(copy.size()) / (1024.0 * 1024.0);
    std::error_code ignored;
    std::filesystem::remove_all(pattern, ignored);
}

BENCHMARK(BM_OpenBesideLeftCopies)
    ->Args({0, 0, 0})
    ->Args({9, 99998, 0})
    ->Args({9, 99998, 1})
    ->Args({100, 1000, 0})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

} // namespace

BENCHMARK_MAIN();
