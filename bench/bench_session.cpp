// A long session in the window (offscreen): the heap must not grow from one
// cycle of work to the next. Not timed: it prints how much heap in use each
// cycle leaves behind.
//
// One cycle is what a user does again and again: Open Lesson2 from the
// examples, Simulate it for 50 runs with the availability graph, Return from
// the final wait, Close. A second series repeats Open and Close alone, so the
// share of the simulation can be told from that of the file commands.
//
//   bench_session [cycles] [warm-up cycles]      (defaults 300 and 20)
//
// With KELVOR_BENCH_NO_TEARDOWN set the program ends without taking the
// editor down, so a heap profiler lists what the session still holds.
//
// The growth is the slope of a least-squares line through the heap in use
// (mallinfo2's uordblks and hblkhd) after each cycle past the warm-up, in bytes per cycle.

#include "bench/WindowBench.h"
#include "editor/FileCommands.h"
#include "editor/SimScreen.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QLineEdit>
#include <QTemporaryDir>

#include <malloc.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using namespace kelvor;

// Heap in use now, bytes.
double HeapInUse()
{
    const struct mallinfo2 m = mallinfo2();
    return static_cast<double>(m.uordblks + m.hblkhd);
}

// Resident set size now, MB.
double ResidentMb()
{
    long pages = 0, resident = 0;
    if (FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2)
            resident = 0;
        std::fclose(f);
    }
    return static_cast<double>(resident) * 4096.0 / (1024.0 * 1024.0);
}

// Slope of the least-squares line through (i, y[i]).
double Slope(const std::vector<double>& y)
{
    const double n = static_cast<double>(y.size());
    if (n < 2)
        return 0.0;
    double sx = 0, sy = 0, sxx = 0, sxy = 0;
    for (std::size_t i = 0; i < y.size(); ++i) {
        const double x = static_cast<double>(i);
        sx += x;
        sy += y[i];
        sxx += x * x;
        sxy += x * y[i];
    }
    return (n * sxy - sx * sy) / (n * sxx - sx * sx);
}

// The editor as the program builds it, offscreen, every question answered by
// script: the options box takes 50 runs with the graph on, the save question
// is answered No, alerts OK.
class Session {
public:
    explicit Session(const QString& examples) : lesson_(examples + "Lesson2.rbd")
    {
        EditorServices services = services_.Make([](QDialog& d) {
            if (d.objectName() == "SimOptionsBox") {
                if (auto* runs = d.findChild<QLineEdit*>("SimRunsValBox"))
                    runs->setText("50");
                if (auto* graph = d.findChild<QCheckBox*>("AvailGraphBox"))
                    graph->setChecked(true);
                if (auto* sample = d.findChild<QLineEdit*>("SampleBox"))
                    sample->setText("100");
            }
            return int(QDialog::Accepted);
        });
        services.ShowWindow = true;
        editor_ = std::make_unique<Editor>(services);
        editor_->Quit = [] {};
        editor_->StartUp();
        menu_ = dynamic_cast<mainMenuObj*>(editor_->MenuBar());
        if (!menu_)
            throw std::runtime_error("no menu bar");
        menu_->Files().AskForm = [](const std::string&, const std::string&) {
            return std::string("NoButton");
        };
        editor_->SimState.SimScreenOpened = [](SimScreen& s) {
            s.OnFinalWait = [&s] { s.PaletteButton("EarlyButton")->trigger(); };
        };
    }

    void Open()
    {
        services_.filePrompts.answers.push_back(lesson_);
        menu_->ItemById(OpenItemId)->trigger();
        if (!editor_->ModelOpen)
            throw std::runtime_error("Lesson2 did not open");
    }
    void Simulate()
    {
        menu_->ItemById(SimulateItemId)->trigger();
        if (!editor_->SimState.ResultsAvailable)
            throw std::runtime_error("the simulation gave no results");
    }
    void Close()
    {
        menu_->ItemById(CloseItemId)->trigger();
        if (editor_->ModelOpen)
            throw std::runtime_error("Lesson2 did not close");
        // What the scripted services record is the bench's, not the program's.
        services_.alertPrompt.requests.clear();
        services_.filePrompts.prompts.clear();
        services_.help.pages.clear();
    }

private:
    QString lesson_;
    bench::ScriptedServices services_;
    std::unique_ptr<Editor> editor_;
    mainMenuObj* menu_ = nullptr;
};

struct Growth {
    double bytesPerCycle = 0;
    double heapStartMb = 0, heapEndMb = 0;
    double rssStartMb = 0, rssEndMb = 0;
};

template <class Cycle>
Growth Measure(int cycles, int warmUp, Cycle cycle)
{
    for (int i = 0; i < warmUp; ++i)
        cycle();
    std::vector<double> heap;
    Growth g;
    g.rssStartMb = ResidentMb();
    for (int i = 0; i < cycles; ++i) {
        cycle();
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        malloc_trim(0);
        heap.push_back(HeapInUse());
    }
    g.rssEndMb = ResidentMb();
    g.bytesPerCycle = Slope(heap);
    g.heapStartMb = heap.front() / (1024.0 * 1024.0);
    g.heapEndMb = heap.back() / (1024.0 * 1024.0);
    return g;
}

void Print(const char* what, int cycles, const Growth& g)
{
    std::printf("%-28s %4d cycles: %8.2f KB per cycle; heap in use %.2f -> %.2f MB, "
                "RSS %.1f -> %.1f MB\n",
                what, cycles, g.bytesPerCycle / 1024.0, g.heapStartMb, g.heapEndMb, g.rssStartMb,
                g.rssEndMb);
}

} // namespace

int main(int argc, char** argv)
{
    QTemporaryDir config;
    kelvor::bench::UseBenchEnvironment(config);
    QApplication app(argc, argv);
    const int cycles = argc > 1 ? std::max(2, std::atoi(argv[1])) : 300;
    const int warmUp = argc > 2 ? std::max(0, std::atoi(argv[2])) : 20;
    const QString examples = QCoreApplication::applicationDirPath() + "/../examples/";
    try {
        Session session(examples);
        const Growth files = Measure(cycles, warmUp, [&] {
            session.Open();
            session.Close();
        });
        Print("Open / Close", cycles, files);
        const Growth full = Measure(cycles, warmUp, [&] {
            session.Open();
            session.Simulate();
            session.Close();
        });
        Print("Open / Simulate / Close", cycles, full);
        std::printf("the simulation's share: %.2f KB per Simulate\n",
                    (full.bytesPerCycle - files.bytesPerCycle) / 1024.0);
        // Under a heap profiler: everything the session still holds shows as
        // not freed at the end, with the number of times it was allocated.
        if (qEnvironmentVariableIsSet("KELVOR_BENCH_NO_TEARDOWN")) {
            std::fflush(stdout);
            std::_Exit(0);
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "bench_session: %s\n", e.what());
        return 1;
    }
    return 0;
}
