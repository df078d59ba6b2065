// Opening a diagram and getting it through the pre-run checks, per element,
// at 10,000 and at 99,998 elements: the reader and the checks must stay
// near-linear up to the largest diagram the program opens.
//
// Five shapes, each sized so that the largest of its counts (blocks, nodes,
// links, pools) is the size N; an element is anything the file holds a row
// for (block, node, link or pool):
//   BlockChain     start, N - 1 blocks in series, end (N links);
//   NodeChain      start, one block, N - 2 nodes in series, end (N links);
//   SeriesParallel groups of four blocks into a 2-of-4 node, the groups in
//                  series (the study's wiring; links are the largest count);
//   WideKofN       (N - 1) / 2 blocks from the start into one k-of-n node;
//   PoolPerBlock   the block chain, every block with a pool of its own
//                  (a spare pool or a repair crew, in turns).
//
// Core (kelvor-sim's path, no Qt):
//   BM_OpenAndCheck  ReadRBDFile and PrepareSimulation up to the options, the
//                    options answered with Cancel, as kelvor-sim does before
//                    its first run;
//   BM_Read          ReadRBDFile alone;
//   BM_PreRunChecks  PrepareSimulation up to the options alone (the diagram
//                    checks, the good paths, the pool binding, the topology);
//   BM_PoolBinding   the pool table and the binding of the blocks alone.
// Window (offscreen, built with the GUI only):
//   BM_WindowOpen           the editor's Open command through its file prompt:
//                           reading, the scene's items, the menus (the diagram
//                           open before it is closed outside the timing);
//   BM_WindowOpenAndCheck   the same and the Simulate command up to its options
//                           box, which is cancelled;
//   BM_WindowClose          Close on the open block chain (every item and
//                           element goes);
//   BM_WindowTables         Model > Tables on the open block chain.
//
// Every figure is a time per element (items_per_second: elements per second).
// The program ends with the time per element at 99,998 against 10,000 for
// every benchmark and shape; the aim is at most 1.5.
//
// Every timed open starts with the heap handed back to the system (outside
// the timing), as in the program or kelvor-sim opening a diagram once: left
// alone, the allocator would serve a small diagram's next open from memory
// still warm from the last one, and a large one (whose biggest blocks it maps
// afresh every time) never, which is not a difference of the code measured.
// With KELVOR_BENCH_WARM=1 in the environment the heap stays as it is.

#include "bench/RatioReporter.h"
#include "bench/StudyDiagram.h"
#include "engine/EngineHost.h"
#include "engine/HeadlessHost.h"
#include "engine/PreRunChecks.h"
#include "engine/RunPipeline.h"
#include "files/RBDFile.h"
#include "model/Block.h"
#include "model/Document.h"
#include "model/Link.h"
#include "model/Node.h"
#include "model/Pools.h"

#ifdef KELVOR_BENCH_WINDOW
#include "bench/WindowBench.h"
#include "dialogs/NodeEdit.h"
#include "editor/Clipboard.h"
#include "editor/DiagramView.h"
#include "editor/FileCommands.h"
#include "editor/MainWindow.h"
#include "editor/Menus.h"
#include "editor/MenuTable.h"
#include "editor/Mouse.h"
#include "editor/Selection.h"
#include "editor/Simulate.h"

#include <QApplication>
#include <QCursor>
#include <QDialog>
#include <QMouseEvent>
#include <QTemporaryDir>
#endif

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include <malloc.h>
#include <unistd.h>

namespace {

using namespace kelvor;
using namespace kelvor::bench;

enum Shape { BlockChain, NodeChain, SeriesParallel, WideKofN, PoolPerBlock, ShapeCount };

const char* const kShapeNames[ShapeCount] = {"BlockChain", "NodeChain", "SeriesParallel",
                                             "WideKofN", "PoolPerBlock"};
constexpr int kSmall = 10000;
constexpr int kLarge = 99998; // the most of each kind that a diagram file may hold

// ---- the diagrams ------------------------------------------------------------------------------

void AddPool(Document& doc, int i)
{
    const std::string name = "P" + std::to_string(i);
    if (i % 2 == 1)
        SparePoolObj::SetPoolData(doc, name, PoolTypeSpare, 2, 1, 500.0, 24.0, 300.0 + i % 7);
    else
        SparePoolObj::SetPoolData(doc, name, PoolTypeResource, 1, 0, 0.0, 0.0, 40.0 + i % 5);
}

// Block i draws on pool "Pi": a spare pool for odd i, a repair crew for even i.
void UsePool(RBDBlockObj& b, int i)
{
    const std::string name = "P" + std::to_string(i);
    if (i % 2 == 1) {
        b.SparingType = SparingSparePool;
        b.SparePoolName = name;
    } else {
        b.UsesResources = 1;
        b.ResourcesNeeded = 1;
        b.ResourcePoolName = name;
    }
}

void BuildChain(Document& doc, int blocks, bool pools)
{
    // Pools first: a pool added after the blocks passes its cost on to them.
    if (pools)
        for (int i = 1; i <= blocks; ++i)
            AddPool(doc, i);
    std::vector<RBDBlockObj*> chain;
    for (int i = 1; i <= blocks; ++i) {
        chain.push_back(&NewBlock(doc, i, i));
        if (pools)
            UsePool(*chain.back(), i);
    }
    const Ends ends = NewStartAndEnd(doc);
    RBDBasicObj* feed = &ends.start;
    for (RBDBlockObj* b : chain) {
        Link(doc, *feed, *b);
        feed = b;
    }
    Link(doc, *feed, ends.end);
}

void BuildNodeChain(Document& doc, int nodes)
{
    RBDBlockObj& b = NewBlock(doc, 0, 1);
    const Ends ends = NewStartAndEnd(doc);
    Link(doc, ends.start, b);
    RBDBasicObj* feed = &b;
    for (int j = 0; j < nodes - 2; ++j) {
        RBDNodeObj& n = NewNode(doc, NodeTypeConnect, 1);
        Link(doc, *feed, n);
        feed = &n;
    }
    Link(doc, *feed, ends.end);
}

void BuildWideKofN(Document& doc, int blocks)
{
    std::vector<RBDBlockObj*> all;
    for (int i = 1; i <= blocks; ++i)
        all.push_back(&NewBlock(doc, i, i));
    const Ends ends = NewStartAndEnd(doc);
    RBDNodeObj& vote = NewNode(doc, NodeTypeConnect, blocks / 2);
    for (RBDBlockObj* b : all) {
        Link(doc, ends.start, *b);
        Link(doc, *b, vote);
    }
    vote.ShowKofN(blocks / 2, blocks); // as saved after the good-path question
    Link(doc, vote, ends.end);
}

// Every block and node on a grid two units apart over the world, in object
// number order (many share a place in a large diagram), the links routed
// between them, as a diagram drawn in the editor is.
void Spread(Document& doc)
{
    auto place = [](RBDBasicObj& e) {
        const int k = e.ElementNumber - 1;
        e.DrawAt(1.0 + (k % 59) * 2.0, 79.0 - ((k / 59) % 39) * 2.0);
    };
    for (const auto& b : doc.Blocks)
        place(*b);
    for (const auto& n : doc.Nodes)
        place(*n);
    for (const auto& l : doc.Links) {
        const RBDBasicObj* from = doc.FindElement(l->FromKind, l->FromId);
        const RBDBasicObj* to = doc.FindElement(l->ToKind, l->ToId);
        if (from && to)
            l->Route(AnchorOf(*from), AnchorOf(*to));
    }
}

void Build(Document& doc, Shape shape, int n)
{
    switch (shape) {
    case BlockChain: BuildChain(doc, n - 1, false); break;
    case NodeChain: BuildNodeChain(doc, n); break;
    case SeriesParallel: BuildStudy(doc, (n - 1) / (2 * kGroupSize)); break;
    case WideKofN: BuildWideKofN(doc, (n - 1) / 2); break;
    case PoolPerBlock: BuildChain(doc, n - 1, true); break;
    default: break;
    }
    doc.NumObjects = doc.NumBlocks + doc.NumNodes;
    doc.Sim.GraphicsOn = 0;
    Spread(doc);
}

struct DiagramFile {
    std::string folder; // with a separator
    std::string name;
    int blocks = 0, nodes = 0, links = 0, pools = 0;
    long long Elements() const { return static_cast<long long>(blocks) + nodes + links + pools; }
};

// The diagram of each shape and size, written once per program run.
class Diagrams {
public:
    Diagrams()
    {
        folder_ = std::filesystem::temp_directory_path() /
                  ("kelvor-bench-scaling-" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder_);
    }
    ~Diagrams()
    {
        std::error_code ec;
        std::filesystem::remove_all(folder_, ec);
    }

    const DiagramFile& Get(Shape shape, int n)
    {
        const std::string name = std::string(kShapeNames[shape]) + std::to_string(n) + ".RBD";
        auto it = files_.find(name);
        if (it != files_.end())
            return it->second;
        Document doc;
        Build(doc, shape, n);
        DiagramFile f;
        f.folder = folder_.string() + "/";
        f.name = name;
        f.blocks = doc.NumBlocks;
        f.nodes = doc.NumNodes;
        f.links = doc.NumLinks;
        f.pools = static_cast<int>(doc.PoolGroup.size());
        if (!WriteRBDFile(doc, f.folder, f.name).ok)
            throw std::runtime_error("cannot write " + name);
        return files_.emplace(name, f).first->second;
    }

private:
    std::filesystem::path folder_;
    std::map<std::string, DiagramFile> files_;
};

Diagrams& Files()
{
    static Diagrams diagrams;
    return diagrams;
}

// ---- kelvor-sim's path -----------------------------------------------------------------------

// Hands the free memory back to the system: the next open finds none of it
// warm, as a program's first open does not. KELVOR_BENCH_WARM=1 leaves it.
void ColdHeap()
{
    static const bool warm = std::getenv("KELVOR_BENCH_WARM") != nullptr;
    if (!warm)
        malloc_trim(0);
}

// What kelvor-sim answers, except that the options are cancelled: the checks
// end there. No good-path question is asked: every k-of-n node has its k.
class StopAtOptions : public RunQuestions {
public:
    DialogPick AskGoodPaths(RBDNodeObj&, double&, bool) override { return DialogPick::Cancel; }
    DialogPick AskRunOptions(RunOptionsRecord&) override { return DialogPick::Cancel; }
    bool AsksAgain() const override { return false; }
};

bool Read(Document& doc, const DiagramFile& f)
{
    return ReadRBDFile(doc, f.folder, f.name).status == DiagramOpenStatus::Opened;
}

bool Check(Document& doc)
{
    HeadlessHost host;
    StopAtOptions questions;
    std::ostringstream diagnostics;
    const RunPreparation prep = PrepareSimulation(doc, host, questions, diagnostics);
    return prep.StoppedAt == PipelineStep::Options && prep.Cancelled;
}

void SetCounters(benchmark::State& state, const DiagramFile& f)
{
    state.SetItemsProcessed(state.iterations() * f.Elements());
    state.counters["elements"] = static_cast<double>(f.Elements());
    state.counters["blocks"] = f.blocks;
    state.counters["nodes"] = f.nodes;
    state.counters["links"] = f.links;
    state.counters["pools"] = f.pools;
}

const DiagramFile& FileOf(const benchmark::State& state)
{
    return Files().Get(static_cast<Shape>(state.range(0)), static_cast<int>(state.range(1)));
}

void BM_OpenAndCheck(benchmark::State& state)
{
    const DiagramFile& f = FileOf(state);
    ColdHeap();
    for (auto _ : state) {
        auto doc = std::make_unique<Document>();
        if (!Read(*doc, f) || !Check(*doc)) {
            state.SkipWithError("refused");
            return;
        }
        state.PauseTiming(); // kelvor-sim ends without taking the diagram down
        doc.reset();
        ColdHeap();
        state.ResumeTiming();
    }
    SetCounters(state, f);
}

void BM_Read(benchmark::State& state)
{
    const DiagramFile& f = FileOf(state);
    ColdHeap();
    for (auto _ : state) {
        auto doc = std::make_unique<Document>();
        if (!Read(*doc, f)) {
            state.SkipWithError("refused");
            return;
        }
        state.PauseTiming();
        doc.reset();
        ColdHeap();
        state.ResumeTiming();
    }
    SetCounters(state, f);
}

void BM_PreRunChecks(benchmark::State& state)
{
    const DiagramFile& f = FileOf(state);
    for (auto _ : state) {
        state.PauseTiming();
        auto doc = std::make_unique<Document>();
        const bool read = Read(*doc, f);
        ColdHeap();
        state.ResumeTiming();
        if (!read || !Check(*doc)) {
            state.SkipWithError("refused");
            return;
        }
        state.PauseTiming();
        doc.reset();
        ColdHeap();
        state.ResumeTiming();
    }
    SetCounters(state, f);
}

void BM_PoolBinding(benchmark::State& state)
{
    const DiagramFile& f = FileOf(state);
    Document doc;
    if (!Read(doc, f)) {
        state.SkipWithError("refused");
        return;
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(BuildAndBindPools(doc).size());
    SetCounters(state, f);
}

void Shapes(benchmark::internal::Benchmark* b)
{
    for (int shape = 0; shape < ShapeCount; ++shape)
        for (int n : {kSmall, kLarge})
            b->Args({shape, n});
    b->ArgNames({"shape", "n"});
}

void PoolShape(benchmark::internal::Benchmark* b)
{
    for (int n : {kSmall, kLarge})
        b->Args({PoolPerBlock, n});
    b->ArgNames({"shape", "n"});
}

BENCHMARK(BM_OpenAndCheck)->Apply(Shapes)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Read)->Apply(Shapes)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PreRunChecks)->Apply(Shapes)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PoolBinding)->Apply(PoolShape)->Unit(benchmark::kMillisecond)->UseRealTime();

// ---- the window ---------------------------------------------------------------------------------

#ifdef KELVOR_BENCH_WINDOW

// An editor offscreen with the program's menu bar; the file prompt answers
// with the diagram to open, the save question with No, and every modal box
// with `answer`.
class Window {
public:
    explicit Window(int answer)
    {
        editor_ = std::make_unique<Editor>(services_.Make([answer](QDialog&) { return answer; }));
        editor_->Quit = [] {};
        editor_->StartUp();
        menu_ = dynamic_cast<mainMenuObj*>(editor_->MenuBar());
        if (!menu_)
            throw std::runtime_error("no menu bar");
        menu_->Files().AskForm = [](const std::string&, const std::string&) { return std::string("NoButton"); };
    }

    bool Open(const DiagramFile& f)
    {
        services_.filePrompts.answers.push_back(QString::fromStdString(f.folder + f.name));
        menu_->ItemById(OpenItemId)->trigger();
        return editor_->ModelOpen && editor_->Doc().NumBlocks == f.blocks;
    }

    void Close()
    {
        if (!editor_->ModelOpen)
            return;
        Document& doc = editor_->Doc();
        doc.DiagramModified = 0;
        doc.OptionsModified = 0;
        menu_->ItemById(CloseItemId)->trigger();
        services_.alertPrompt.requests.clear();
        services_.filePrompts.prompts.clear();
    }

    void Pick(int id) { menu_->ItemById(id)->trigger(); }
    Editor& Ed() { return *editor_; }

    // Shown at the size of a desktop window, the view at zoom 24 on the
    // world's top-left corner, where the first elements lie.
    void Show()
    {
        editor_->Window()->resize(1000, 800);
        editor_->Window()->show();
        editor_->Doc().Companion.Zoom = 24.0;
        editor_->SetView(0.0, 80.0);
        QCoreApplication::processEvents();
    }

    // A left press, move or release of the mouse at a world point.
    void Mouse(QEvent::Type type, double x, double y)
    {
        QWidget* vp = editor_->Window()->View()->viewport();
        const QPointF at = editor_->MouseHandler()->ViewportAt(QPointF(x, y));
        const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
        const Qt::MouseButtons held = type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton;
        QMouseEvent event(type, at, vp->mapToGlobal(at), button, held, Qt::NoModifier);
        QCoreApplication::sendEvent(vp, &event);
    }
    std::size_t Alerts() const { return services_.alertPrompt.requests.size(); }

private:
    ScriptedServices services_;
    std::unique_ptr<Editor> editor_;
    mainMenuObj* menu_ = nullptr;
};

// Open, timed, with the diagram open before closed outside the timing.
void BM_WindowOpen(benchmark::State& state)
{
    const DiagramFile& f = FileOf(state);
    Window w(QDialog::Accepted);
    for (auto _ : state) {
        state.PauseTiming();
        w.Close();
        QCoreApplication::processEvents();
        ColdHeap();
        state.ResumeTiming();
        if (!w.Open(f)) {
            state.SkipWithError("not opened");
            return;
        }
        QCoreApplication::processEvents();
    }
    SetCounters(state, f);
}

// Open and Simulate up to the options box, cancelled there.
void BM_WindowOpenAndCheck(benchmark::State& state)
{
    const DiagramFile& f = FileOf(state);
    Window w(QDialog::Rejected);
    for (auto _ : state) {
        state.PauseTiming();
        w.Close();
        QCoreApplication::processEvents();
        ColdHeap();
        state.ResumeTiming();
        if (!w.Open(f)) {
            state.SkipWithError("not opened");
            return;
        }
        Simulate(w.Ed());
        QCoreApplication::processEvents();
        if (w.Alerts() != 0) {
            state.SkipWithError("the checks refused the diagram");
            return;
        }
    }
    SetCounters(state, f);
}

// Close, timed: every item of the scene and every element goes.
void BM_WindowClose(benchmark::State& state)
{
    const DiagramFile& f = FileOf(state);
    Window w(QDialog::Accepted);
    for (auto _ : state) {
        state.PauseTiming();
        const bool opened = w.Open(f);
        QCoreApplication::processEvents();
        ColdHeap();
        state.ResumeTiming();
        if (!opened) {
            state.SkipWithError("not opened");
            return;
        }
        w.Close();
        QCoreApplication::processEvents();
    }
    SetCounters(state, f);
}

void BM_WindowTables(benchmark::State& state)
{
    const DiagramFile& f = FileOf(state);
    Window w(QDialog::Accepted);
    if (!w.Open(f)) {
        state.SkipWithError("not opened");
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        ColdHeap();
        state.ResumeTiming();
        w.Pick(TableItemId);
        QCoreApplication::processEvents();
    }
    SetCounters(state, f);
}

// The heap in use now, as the system counts it (resident set), in bytes.
double ResidentBytes()
{
    long pages = 0;
    long resident = 0;
    if (FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2)
            resident = 0;
        std::fclose(f);
    }
    return static_cast<double>(resident) * static_cast<double>(::sysconf(_SC_PAGESIZE));
}

// Model > Tables opened and closed, and the memory it leaves behind: the
// resident set after Close against before the opening (the heap trimmed
// before, not after, as the program runs it).
void BM_WindowTablesMemory(benchmark::State& state)
{
    const DiagramFile& f = FileOf(state);
    Window w(QDialog::Accepted);
    if (!w.Open(f)) {
        state.SkipWithError("not opened");
        return;
    }
    double kept = 0.0;
    for (auto _ : state) {
        state.PauseTiming();
        malloc_trim(0);
        const double before = ResidentBytes();
        state.ResumeTiming();
        w.Pick(TableItemId);
        QCoreApplication::processEvents();
        state.PauseTiming();
        kept = ResidentBytes() - before;
        state.ResumeTiming();
    }
    SetCounters(state, f);
    state.counters["kept_MB"] = kept / 1e6;
}

// The diagram opened anew, shown, every element selected (untimed).
bool OpenAndSelectAll(Window& w, const DiagramFile& f)
{
    w.Close();
    QCoreApplication::processEvents();
    if (!w.Open(f))
        return false;
    w.Show();
    w.Ed().Sel().SelectAll();
    QCoreApplication::processEvents();
    return true;
}

// Where block 1 lies: the press that picks the selection up lands on it.
QPointF FirstBlockAnchor(Editor& editor)
{
    const RBDBlockObj* b = editor.Doc().FindBlock(1);
    return b ? QPointF(b->PositionX + 0.26, b->PositionY - 0.21) : QPointF(3.0, 78.0);
}

// Times one gesture per iteration on the diagram made ready by `prepare`
// (untimed; false: it could not be), then `check` (untimed) tells whether
// the gesture did what it should.
template <class Prepare, class Gesture, class Check>
void TimeGesture(benchmark::State& state, const char* failure, Prepare prepare, Gesture gesture,
                 Check check)
{
    const DiagramFile& f = FileOf(state);
    Window w(QDialog::Accepted);
    for (auto _ : state) {
        state.PauseTiming();
        if (!prepare(w, f)) {
            state.SkipWithError("not opened");
            return;
        }
        ColdHeap();
        state.ResumeTiming();
        gesture(w);
        QCoreApplication::processEvents();
        state.PauseTiming();
        const bool done = check(w, f);
        state.ResumeTiming();
        if (!done) {
            state.SkipWithError(failure);
            return;
        }
    }
    SetCounters(state, f);
}

// Paste of the whole diagram: copies of every element and link, selected
// and hung at the pointer (the group's drop is not timed).
void BM_WindowPaste(benchmark::State& state)
{
    TimeGesture(
        state, "not pasted",
        [](Window& w, const DiagramFile& f) {
            const bool ready = OpenAndSelectAll(w, f);
            CopySelection(w.Ed());
            return ready;
        },
        [](Window& w) { PasteClipboard(w.Ed()); },
        [](Window& w, const DiagramFile& f) {
            const bool hung = w.Ed().MouseHandler()->MovingSelection() &&
                              w.Ed().Doc().NumBlocks == 2 * f.blocks;
            const QPointF at = FirstBlockAnchor(w.Ed());
            w.Mouse(QEvent::MouseButtonRelease, at.x(), at.y());
            QCoreApplication::processEvents();
            return hung;
        });
}

// The press on a selection of the whole diagram that picks it up to move it.
void BM_WindowPickUp(benchmark::State& state)
{
    TimeGesture(
        state, "not picked up", OpenAndSelectAll,
        [](Window& w) {
            const QPointF at = FirstBlockAnchor(w.Ed());
            w.Mouse(QEvent::MouseButtonPress, at.x(), at.y());
        },
        [](Window& w, const DiagramFile&) {
            const bool moving = w.Ed().MouseHandler()->MovingSelection();
            const QPointF at = FirstBlockAnchor(w.Ed());
            w.Mouse(QEvent::MouseButtonRelease, at.x(), at.y());
            QCoreApplication::processEvents();
            return moving;
        });
}

// The drop of the whole diagram two units to the right and one down: every
// element moves and every link is routed anew.
void BM_WindowDrop(benchmark::State& state)
{
    double x0 = 0.0;
    QPointF at;
    TimeGesture(
        state, "not moved",
        [&](Window& w, const DiagramFile& f) {
            if (!OpenAndSelectAll(w, f))
                return false;
            at = FirstBlockAnchor(w.Ed());
            x0 = w.Ed().Doc().FindBlock(1)->PositionX;
            w.Mouse(QEvent::MouseButtonPress, at.x(), at.y());
            w.Mouse(QEvent::MouseMove, at.x() + 1.0, at.y() - 0.5);
            w.Mouse(QEvent::MouseMove, at.x() + 2.0, at.y() - 1.0);
            QCoreApplication::processEvents();
            return true;
        },
        [&](Window& w) { w.Mouse(QEvent::MouseButtonRelease, at.x() + 2.0, at.y() - 1.0); },
        [&](Window& w, const DiagramFile&) {
            return w.Ed().Doc().FindBlock(1)->PositionX == x0 + 2.0;
        });
}

// Delete on a selection of the whole diagram.
void BM_WindowDelete(benchmark::State& state)
{
    TimeGesture(
        state, "not deleted", OpenAndSelectAll, [](Window& w) { DeleteSelection(w.Ed()); },
        [](Window& w, const DiagramFile&) { return w.Ed().Doc().NumObjects == 0; });
}

// The diagram opened anew, shown, a copy of everything pasted and dropped
// where it hangs; the pasted copy stays selected (untimed).
bool OpenAndPasteCopy(Window& w, const DiagramFile& f)
{
    if (!OpenAndSelectAll(w, f))
        return false;
    CopySelection(w.Ed());
    PasteClipboard(w.Ed());
    const QPointF at = FirstBlockAnchor(w.Ed());
    w.Mouse(QEvent::MouseButtonRelease, at.x(), at.y());
    QCoreApplication::processEvents();
    return !w.Ed().MouseHandler()->MovingSelection() && w.Ed().Doc().NumBlocks == 2 * f.blocks &&
           w.Ed().Sel().Size() == f.blocks + f.nodes;
}

// Delete of the pasted copy, the way to take a paste back: half the items of
// the scene go, the last ones added.
void BM_WindowDeletePasted(benchmark::State& state)
{
    TimeGesture(
        state, "not deleted", OpenAndPasteCopy, [](Window& w) { DeleteSelection(w.Ed()); },
        [](Window& w, const DiagramFile& f) {
            return w.Ed().Doc().NumBlocks == f.blocks && w.Ed().Doc().NumLinks == f.links;
        });
}

// Delete of what a rubber band over the left half of the world selects:
// about half of the elements, spread through the stacking and numbering
// among those that stay.
void BM_WindowDeleteHalf(benchmark::State& state)
{
    TimeGesture(
        state, "not deleted",
        [](Window& w, const DiagramFile& f) {
            w.Close();
            QCoreApplication::processEvents();
            if (!w.Open(f))
                return false;
            w.Show();
            w.Ed().Sel().SelectInside(0.0, 0.0, 60.0, 80.0);
            QCoreApplication::processEvents();
            return w.Ed().Sel().Size() > f.blocks / 3;
        },
        [](Window& w) { DeleteSelection(w.Ed()); },
        [](Window& w, const DiagramFile& f) {
            const int left = w.Ed().Doc().NumObjects;
            return left > (f.blocks + f.nodes) / 3 && left < 2 * (f.blocks + f.nodes) / 3;
        });
}

// The diagram opened and shown, everything copied and pasted: the pasted copy
// hangs at the pointer at (10, 70) (untimed).
bool HangPastedCopy(Window& w, const DiagramFile& f)
{
    if (!OpenAndSelectAll(w, f))
        return false;
    CopySelection(w.Ed());
    QWidget* vp = w.Ed().Window()->View()->viewport();
    QCursor::setPos(vp->mapToGlobal(w.Ed().MouseHandler()->ViewportAt(QPointF(10.0, 70.0))));
    PasteClipboard(w.Ed());
    QCoreApplication::processEvents();
    return w.Ed().MouseHandler()->MovingSelection();
}

// Drops the hanging copy; false when the drop went wrong.
bool DropPastedCopy(Window& w, const DiagramFile& f, QPointF at)
{
    w.Mouse(QEvent::MouseButtonRelease, at.x(), at.y());
    QCoreApplication::processEvents();
    return !w.Ed().MouseHandler()->MovingSelection() && w.Ed().Doc().NumBlocks == 2 * f.blocks;
}

// Times `step` (the pointer at a world point: where it is next) once per
// iteration, the window's drawing included, while a pasted copy of the whole
// diagram hangs at the pointer; the copy is dropped at the end.
template <class Step>
void TimeWhilePastedCopyHangs(benchmark::State& state, Step step)
{
    const DiagramFile& f = FileOf(state);
    Window w(QDialog::Accepted);
    if (!HangPastedCopy(w, f)) {
        state.SkipWithError("not pasted");
        return;
    }
    ColdHeap();
    QPointF at(10.0, 70.0);
    for (auto _ : state) {
        at = step(w, at);
        QCoreApplication::processEvents();
    }
    if (!DropPastedCopy(w, f, at)) {
        state.SkipWithError("not dropped");
        return;
    }
    SetCounters(state, f);
}

// One move of the pointer with the pasted copy hanging: the group follows.
void BM_WindowPastedMove(benchmark::State& state)
{
    TimeWhilePastedCopyHangs(state, [](Window& w, QPointF at) {
        const QPointF next = at.x() == 10.0 ? QPointF(11.0, 69.0) : QPointF(10.0, 70.0);
        w.Mouse(QEvent::MouseMove, next.x(), next.y());
        return next;
    });
}

// The yardstick of a move: the same view drawn anew without a move.
void BM_WindowPastedRepaint(benchmark::State& state)
{
    TimeWhilePastedCopyHangs(state, [](Window& w, QPointF at) {
        w.Ed().Window()->View()->viewport()->update();
        return at;
    });
}

// The node dialog's OK that gives the first connect node the last connect
// number: every other node moves down by one, every link follows its ends,
// every node's in-link list is made anew (the scene follows the edit).
void BM_WindowRenumberNode(benchmark::State& state)
{
    RBDNodeObj* node = nullptr;
    NodeBoxSetup setup;
    NodeBoxRecord record;
    TimeGesture(
        state, "not renumbered",
        [&](Window& w, const DiagramFile& f) {
            w.Close();
            QCoreApplication::processEvents();
            if (!w.Open(f))
                return false;
            Document& doc = w.Ed().Doc();
            node = nullptr;
            for (int j = 1; j <= doc.NumNodes && !node; ++j)
                if (RBDNodeObj* n = doc.FindNode(j); n && n->NodeType == NodeTypeConnect)
                    node = n;
            if (!node)
                return false;
            setup = SetUpNodeBox(doc, *node, node->NodeType);
            record = LoadNodeRecord(doc, setup);
            record.Number = setup.NumNodes - setup.Ends;
            return true;
        },
        [&](Window& w) { ApplyNodeRecord(w.Ed().Doc(), *node, setup, record); },
        [&](Window& w, const DiagramFile&) { return node->Id == w.Ed().Doc().NumNodes; });
}

void NodeShape(benchmark::internal::Benchmark* b)
{
    for (int n : {kSmall, kLarge})
        b->Args({NodeChain, n});
    b->ArgNames({"shape", "n"});
}

void ChainShape(benchmark::internal::Benchmark* b)
{
    for (int n : {kSmall, kLarge})
        b->Args({BlockChain, n});
    b->ArgNames({"shape", "n"});
}

BENCHMARK(BM_WindowOpen)->Apply(Shapes)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_WindowOpenAndCheck)->Apply(Shapes)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_WindowClose)->Apply(ChainShape)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_WindowTables)->Apply(ChainShape)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_WindowTablesMemory)->Apply(ChainShape)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_WindowPaste)->Apply(ChainShape)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_WindowPickUp)->Apply(ChainShape)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_WindowDrop)->Apply(ChainShape)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_WindowDelete)->Apply(ChainShape)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_WindowDeletePasted)->Apply(ChainShape)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_WindowDeleteHalf)->Apply(ChainShape)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_WindowPastedMove)->Apply(ChainShape)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_WindowPastedRepaint)->Apply(ChainShape)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_WindowRenumberNode)->Apply(NodeShape)->Unit(benchmark::kMillisecond)->UseRealTime();

#endif

// The time per element at the large size against the small one, per
// benchmark and shape, as far as both ran.
void PrintRatios(const RatioReporter& reporter)
{
    std::printf("\ntime per element, %d against %d elements (aim: at most 1.5):\n", kLarge,
                kSmall);
    for (const char* bm : {"BM_OpenAndCheck", "BM_Read", "BM_PreRunChecks", "BM_PoolBinding",
                           "BM_WindowOpen", "BM_WindowOpenAndCheck", "BM_WindowClose",
                           "BM_WindowTables", "BM_WindowTablesMemory", "BM_WindowPaste",
                           "BM_WindowPickUp", "BM_WindowDrop", "BM_WindowDelete",
                           "BM_WindowDeletePasted", "BM_WindowDeleteHalf",
                           "BM_WindowPastedMove", "BM_WindowPastedRepaint",
                           "BM_WindowRenumberNode"}) {
        for (int shape = 0; shape < ShapeCount; ++shape) {
            auto name = [&](int n) {
                return std::string(bm) + "/shape:" + std::to_string(shape) +
                       "/n:" + std::to_string(n);
            };
            const double small = reporter.NsPerEvent(name(kSmall));
            const double large = reporter.NsPerEvent(name(kLarge));
            if (small > 0.0 && large > 0.0)
                std::printf("  %-22s %-15s %9.0f ns %9.0f ns  ratio %.2f\n", bm,
                            kShapeNames[shape], small, large, large / small);
        }
    }
}

} // namespace

int main(int argc, char** argv)
{
#ifdef KELVOR_BENCH_WINDOW
    QTemporaryDir config;
    kelvor::bench::UseBenchEnvironment(config);
    QApplication app(argc, argv);
#endif
    benchmark::Initialize(&argc, argv);
    kelvor::bench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    PrintRatios(reporter);
    benchmark::Shutdown();
    return 0;
}
