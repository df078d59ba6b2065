// The Simulate command in the window (offscreen) on the reference study,
// against the engine alone on the same diagram, and the window's
// responsiveness during an animated run at full speed.
//
// BM_WindowUnanimated runs the whole command through Simulate(editor): the
// pipeline with the options box accepted by a scripted answer (animation
// off), the simulation screen, the runs, the results box and the return from
// the final wait. BM_EngineAlone runs the same diagram through
// PrepareSimulation and the prepared run on a headless host, as kelvor-sim
// does after reading the file, in the processor state that the screen's step
// hook gives the window's runs. The program ends with their ratio, and with
// kelvor-sim's own time per run on the study written to a file.
//
// BM_WindowAnimated runs the study animated at the fastest speed for a few
// runs and measures the gaps between two passes of the event loop, as a
// zero-interval timer sees them (it fires once per pass): the longest a click
// would wait.

#include "bench/RatioReporter.h"
#include "bench/StudyDiagram.h"
#include "bench/WindowBench.h"
#include "editor/SimScreen.h"
#include "editor/Simulate.h"
#include "engine/HeadlessHost.h"
#include "engine/RunPipeline.h"
#include "files/RBDFile.h"
#include "platform/qt/VectorState.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <vector>

namespace {

using namespace kelvor;
using namespace kelvor::bench;

constexpr int kGroups = 25;       // the reference study: 100 blocks
constexpr int kAnimatedRuns = 20; // enough for some thousands of event-loop passes

// Groups in rows of five across the world, the four blocks of a group one
// above the other and its node to their right.
void LayOutStudy(Document& doc)
{
    for (int g = 0; g < kGroups; ++g) {
        const double x = 8.0 + 22.0 * (g % 5);
        const double y = 76.0 - 15.0 * (g / 5);
        for (int i = 0; i < kGroupSize; ++i) {
            RBDBlockObj* b = doc.FindBlock(g * kGroupSize + i + 1);
            b->PositionX = x;
            b->PositionY = y - 3.0 * i;
        }
        RBDNodeObj* join = doc.FindNode(g + 3); // after the start and the end node
        join->PositionX = x + 10.0;
        join->PositionY = y - 4.5;
    }
    doc.FindNode(doc.StartNodeId)->PositionX = 2.0;
    doc.FindNode(doc.StartNodeId)->PositionY = 40.0;
    doc.FindNode(doc.EndNodeId)->PositionX = 117.0;
    doc.FindNode(doc.EndNodeId)->PositionY = 40.0;
    doc.NumObjects = doc.NumBlocks + doc.NumNodes;
}

// The study's run settings as stored in the document.
void SetRunSettings(Document& doc, int runs, bool animated)
{
    doc.Sim.SimLength = kRunLength;
    doc.Sim.SimRuns = runs;
    doc.Sim.TimeBasedStop = 1;
    doc.Sim.GraphicsOn = animated ? 1 : 0;
    doc.Sim.TimeSlice = 10000000.0; // the fastest animation
    doc.Sim.DebugColors = 0;
}

// An editor offscreen with the program's menu bar, every alert, prompt and
// sound scripted, the options box accepted as it opens, the study open.
class WindowStudy {
public:
    WindowStudy(int runs, bool animated)
    {
        editor = std::make_unique<Editor>(
            services_.Make([](QDialog&) { return int(QDialog::Accepted); }));
        editor->Quit = [] {};
        editor->StartUp();
        Document& doc = editor->Doc();
        BuildStudy(doc, kGroups);
        LayOutStudy(doc);
        SetRunSettings(doc, runs, animated);
        editor->ModelOpen = 1;
        editor->RefreshDrawing();
        editor->MenuBar()->EnableAllItems();
    }

    std::unique_ptr<Editor> editor;

private:
    ScriptedServices services_;
};

// Accepts the options box as it opens, like the scripted Exec of the window.
class AcceptOptions : public RunQuestions {
public:
    DialogPick AskGoodPaths(RBDNodeObj&, double&, bool) override { return DialogPick::Cancel; }
    DialogPick AskRunOptions(RunOptionsRecord&) override { return DialogPick::OK; }
    bool AsksAgain() const override { return false; }
};

// A headless host whose step hook clears the upper vector state, as the
// screen's step hook does. The process has run window code (the application,
// the window benchmarks' editors) that may leave that state set, and the
// engine's arithmetic would then pay for it at every instruction: the engine
// alone is measured as the screen's runs and kelvor-sim run it. Like the
// screen's hook for a run without animation, it does not change the run.
class CleanStateHost : public HeadlessHost {
public:
    void Step(double) override { ClearUpperVectorState(); }
    bool StepChangesRun() const override { return false; }
};

void SetRunCounters(benchmark::State& state, std::int64_t runs, double meanAo)
{
    state.SetItemsProcessed(runs); // the ratio is read per run
    state.counters["mean_ao"] = meanAo;
}

void BM_EngineAlone(benchmark::State& state)
{
    const int runs = RunsFor(kGroups * kGroupSize);
    double meanAo = 0.0;
    std::int64_t done = 0;
    bool foundInUse = false; // the window code before left the state in use
    for (auto _ : state) {
        Document doc;
        BuildStudy(doc, kGroups);
        SetRunSettings(doc, runs, false);
        CleanStateHost host;
        AcceptOptions questions;
        std::ostringstream diagnostics;
        foundInUse = UpperVectorStateInUse() || foundInUse;
        ClearUpperVectorState();
        RunPreparation prep = PrepareSimulation(doc, host, questions, diagnostics);
        if (!prep.Prepared() || !prep.Run->Run()) {
            state.SkipWithError("the study was refused");
            return;
        }
        meanAo = prep.Run->Sim().Stats.AoOverRuns.Stats.Mean();
        done += runs;
    }
    SetRunCounters(state, done, meanAo);
    state.counters["upper_in_use"] = foundInUse ? 1.0 : 0.0;
}

void BM_WindowUnanimated(benchmark::State& state)
{
    const int runs = RunsFor(kGroups * kGroupSize);
    WindowStudy study(runs, false);
    Editor& editor = *study.editor;
    QElapsedTimer clock;
    qint64 firstStepNs = -1, finalWaitNs = 0, runsNs = 0;
    editor.SimState.SimScreenOpened = [&](SimScreen& s) {
        s.OnStep = [&](double) {
            if (firstStepNs < 0)
                firstStepNs = clock.nsecsElapsed();
        };
        s.OnFinalWait = [&] {
            finalWaitNs = clock.nsecsElapsed();
            s.PaletteButton("EarlyButton")->trigger(); // back to the editor
        };
    };
    std::int64_t done = 0;
    for (auto _ : state) {
        firstStepNs = -1;
        clock.start();
        Simulate(editor);
        runsNs += finalWaitNs - firstStepNs;
        if (!editor.SimState.ResultsAvailable || !editor.SimState.FinalResultsTable) {
            state.SkipWithError("the window's simulation gave no results");
            return;
        }
        done += runs;
    }
    SetRunCounters(state, done, 0.0);
    // From the first step to the final wait: the runs alone, without the
    // options box, the screen's set-up and the results box.
    state.counters["runs_ms_per_run"] = static_cast<double>(runsNs) * 1e-6 / static_cast<double>(done);
}

double Percentile(const std::vector<double>& sorted, double p)
{
    if (sorted.empty())
        return 0.0;
    const auto i = static_cast<std::size_t>(p * static_cast<double>(sorted.size() - 1) + 0.5);
    return sorted[std::min(i, sorted.size() - 1)];
}

struct GapFigures {
    double median = 0, p90 = 0, p99 = 0, max = 0;
    std::size_t count = 0;
} gapFigures;

void BM_WindowAnimated(benchmark::State& state)
{
    WindowStudy study(kAnimatedRuns, true);
    Editor& editor = *study.editor;
    std::vector<double> gaps; // ms between two passes of the event loop
    QElapsedTimer clock;
    qint64 lastNs = -1;
    QTimer pass;
    pass.setInterval(0);
    QObject::connect(&pass, &QTimer::timeout, [&] {
        const qint64 now = clock.nsecsElapsed();
        if (lastNs >= 0)
            gaps.push_back(static_cast<double>(now - lastNs) * 1e-6);
        lastNs = now;
    });
    editor.SimState.SimScreenOpened = [&](SimScreen& s) {
        // Counted from the first step: the set-up before it is not a run.
        s.OnStep = [&](double) {
            if (!pass.isActive()) {
                clock.start();
                lastNs = -1;
                pass.start();
            }
        };
        s.OnFinalWait = [&] {
            pass.stop();
            s.PaletteButton("EarlyButton")->trigger();
        };
    };
    std::int64_t done = 0;
    for (auto _ : state) {
        Simulate(editor);
        done += kAnimatedRuns;
    }
    SetRunCounters(state, done, 0.0);
    std::sort(gaps.begin(), gaps.end());
    gapFigures.count = gaps.size();
    gapFigures.median = Percentile(gaps, 0.5);
    gapFigures.p90 = Percentile(gaps, 0.9);
    gapFigures.p99 = Percentile(gaps, 0.99);
    gapFigures.max = gaps.empty() ? 0.0 : gaps.back();
    state.counters["gaps"] = static_cast<double>(gapFigures.count);
    state.counters["gap_median_ms"] = gapFigures.median;
    state.counters["gap_p90_ms"] = gapFigures.p90;
    state.counters["gap_p99_ms"] = gapFigures.p99;
    state.counters["gap_max_ms"] = gapFigures.max;
}

// ---- kelvor-sim on the same study ---------------------------------------------------------

// kelvor-sim of the same build: the program folder's parent holds it.
QString KelvorSimProgram()
{
    return QCoreApplication::applicationDirPath() + "/../kelvor-sim";
}

// The least wall time in ms of three runs of kelvor-sim on `model` for `runs`
// runs; negative when it failed.
double KelvorSimMs(const QString& model, int runs)
{
    double least = -1.0;
    for (int i = 0; i < 3; ++i) {
        QProcess p;
        QElapsedTimer clock;
        clock.start();
        p.start(KelvorSimProgram(), {"--runs", QString::number(runs), model});
        if (!p.waitForFinished(600000) || p.exitStatus() != QProcess::NormalExit ||
            p.exitCode() != 0)
            return -1.0;
        const double ms = static_cast<double>(clock.nsecsElapsed()) * 1e-6;
        least = least < 0.0 ? ms : std::min(least, ms);
    }
    return least;
}

// kelvor-sim's time per run on the study written to a file in `folder`, less
// what a process of one run takes (start, reading, set-up, results).
double KelvorSimMsPerRun(const QTemporaryDir& folder)
{
    if (!QFileInfo::exists(KelvorSimProgram()))
        return -1.0;
    Document doc;
    const int runs = RunsFor(kGroups * kGroupSize);
    BuildStudy(doc, kGroups);
    LayOutStudy(doc);
    SetRunSettings(doc, runs, false);
    if (!WriteRBDFile(doc, folder.path().toStdString() + "/", "STUDY.RBD").ok)
        return -1.0;
    const QString model = folder.path() + "/STUDY.RBD";
    const double all = KelvorSimMs(model, runs);
    const double one = KelvorSimMs(model, 1);
    return all < 0.0 || one < 0.0 ? -1.0 : (all - one) / (runs - 1);
}

} // namespace

BENCHMARK(BM_EngineAlone)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_WindowUnanimated)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_WindowAnimated)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

int main(int argc, char** argv)
{
    QTemporaryDir config;
    kelvor::bench::UseBenchEnvironment(config);
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    kelvor::bench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double engine = reporter.NsPerEvent("BM_EngineAlone");
    const double window = reporter.NsPerEvent("BM_WindowUnanimated");
    if (engine > 0.0 && window > 0.0)
        std::printf("unanimated: window %.2f ms per run, engine alone %.2f ms, ratio %.3f\n",
                    window * 1e-6, engine * 1e-6, window / engine);
    QTemporaryDir study;
    const double sim = study.isValid() ? KelvorSimMsPerRun(study) : -1.0;
    if (sim > 0.0 && engine > 0.0)
        std::printf("kelvor-sim on the study file: %.2f ms per run; engine alone / kelvor-sim "
                    "%.3f\n",
                    sim, engine * 1e-6 / sim);
    else
        std::printf("kelvor-sim: not measured (none beside the program, or it failed)\n");
    if (gapFigures.count > 0)
        std::printf("animated: %zu event-loop gaps, median %.1f ms, 90th %.1f ms, 99th %.1f ms, "
                    "max %.1f ms\n",
                    gapFigures.count, gapFigures.median, gapFigures.p90, gapFigures.p99,
                    gapFigures.max);
    benchmark::Shutdown();
    return 0;
}
