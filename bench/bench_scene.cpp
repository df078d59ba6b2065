// The diagram's scene on a large diagram: showing it (every element's item)
// and clearing it again, as closing or replacing a diagram does in the editor
// and in the viewer kelvorv. The diagram is the viewer's own kind of build
// from an exchanged diagram: N blocks in rows, each linked to the next.
// Clearing must grow linearly with N (Qt's one-by-one removal is quadratic).

#include "bench/WindowBench.h"
#include "editor/DiagramScene.h"
#include "model/Document.h"
#include "print/ExchangeFile.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTemporaryDir>

#include <memory>
#include <string>

namespace {

using namespace kelvor;

std::unique_ptr<Document> ChainOfBlocks(int n)
{
    ExchangeDiagram d;
    d.ModelName = "chain";
    for (int i = 1; i <= n; ++i)
        d.Elements.push_back({"b" + std::to_string(i), false, 0, i, 0, i % 119, 1 + i % 79, 2.0, ""});
    for (int i = 1; i < n; ++i)
        d.Links.push_back({i, i + 1});
    auto doc = std::make_unique<Document>();
    BuildExchangeDocument(d, *doc);
    return doc;
}

void BM_SceneShow(benchmark::State& state)
{
    const std::unique_ptr<Document> doc = ChainOfBlocks(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        DiagramScene scene;
        scene.SetDocument(doc.get());
        QCoreApplication::processEvents();
        state.PauseTiming();
        scene.SetDocument(nullptr);
        state.ResumeTiming();
    }
    state.counters["elements"] = static_cast<double>(2 * state.range(0) - 1);
}

void BM_SceneClear(benchmark::State& state)
{
    const std::unique_ptr<Document> doc = ChainOfBlocks(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        DiagramScene scene;
        scene.SetDocument(doc.get());
        // Shown once: the scene has polished its items, as in a window.
        QCoreApplication::processEvents();
        state.ResumeTiming();
        scene.SetDocument(nullptr);
    }
    state.counters["elements"] = static_cast<double>(2 * state.range(0) - 1);
}

} // namespace

BENCHMARK(BM_SceneShow)->Arg(10000)->Arg(20000)->Arg(40000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_SceneClear)->Arg(10000)->Arg(20000)->Arg(40000)->Arg(100000)->Unit(benchmark::kMillisecond)->UseRealTime();

int main(int argc, char** argv)
{
    QTemporaryDir config;
    kelvor::bench::UseBenchEnvironment(config);
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
