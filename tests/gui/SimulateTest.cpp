// The Simulate command from the window: its refusals and questions, the
// simulation screen during and after the runs, the run control from the
// palette and the menu, the graph window and the restore of the editor.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QCoreApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <QTemporaryDir>
#include <QToolBar>

#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <sstream>
#include <thread>

#include "dialogs/CellTableView.h"
#include "dialogs/NodePathBox.h"
#include "dialogs/ResultsBox.h"
#include "dialogs/ResultsTables.h"
#include "dialogs/SimOptionsBox.h"
#include "editor/Selection.h"
#include "editor/GraphWindow.h"
#include "editor/SimMenu.h"
#include "editor/SimScreen.h"
#include "editor/Simulate.h"
#include "model/Distributions.h"
#include "engine/Reports.h"
#include "engine/RunPipeline.h"
#include "print/PrintTable.h"
#include "tests/engine/EngineFixtures.h"
#include "tests/gui/MenuTestFixture.h"
#include "tests/gui/SimulateTestFixture.h"

namespace kelvor::testing {
namespace {

using test::DiagramBuilder;
using test::Fixed;

// ---- the arithmetic ---------------------------------------------------------------

TEST(SimViewFitTest, FitsTheDiagramAsTheWindowShowsIt)
{
    struct Case {
        std::vector<std::pair<double, double>> at;
        bool graph;
        double zoom, x, y;
    };
    const Case cases[] = {
        {{{10, 20}, {50, 30}}, false, 41.0, 10.0, 37.67125},
        {{{60, 40}}, false, 10.0, 55.5, 42.7125},
        // The extent starts from x 100: an element right of it widens the view.
        {{{115, 40}}, true, 16.0, 100.0, 42.26},
        // Wider than the world: the origin is left to the view's own clamping.
        {{{0, 0}, {119, 79}}, false, 124.5136186770428, -4.5136186770428, 79.0},
    };
    for (const Case& c : cases) {
        Document doc;
        DiagramBuilder build(doc);
        for (auto [x, y] : c.at) {
            RBDBlockObj& b = build.Block("b", Fixed(1), Fixed(1));
            b.PositionX = x;
            b.PositionY = y;
        }
        const SimViewFit fit = FitSimView(doc, c.graph);
        EXPECT_NEAR(fit.Zoom, c.zoom, 1e-9);
        EXPECT_NEAR(fit.OriginX, c.x, 1e-9);
        EXPECT_NEAR(fit.OriginY, c.y, 1e-9);
    }
}

TEST(SimSpeedTest, StepsStayWithinTheLimitsAndComeBack)
{
    struct Case {
        double from;
        bool faster;
        double to;
        bool fast, slow;
    };
    const Case cases[] = {
        {0.00001, true, 0.000001, true, true},  {0.000001, true, MinTimeScale, false, true},
        {MinTimeScale, false, 0.000001, true, true}, {100000.0, false, MaxTimeScale, true, false},
        {MaxTimeScale, true, 100000.0, true, true},  {0.1, true, 0.01, true, true},
    };
    for (const Case& c : cases) {
        const SpeedStep s = StepSpeed(c.from, c.faster);
        EXPECT_TRUE(SameScale(s.Scale, c.to)) << c.from;
        EXPECT_EQ(s.FastEnabled, c.fast) << c.from;
        EXPECT_EQ(s.SlowEnabled, c.slow) << c.from;
    }
    // Thirteen steps down from the slowest reach the fastest; thirteen up return.
    double scale = MaxTimeScale;
    for (int i = 0; i < 13; ++i)
        scale = StepSpeed(scale, true).Scale;
    EXPECT_EQ(scale, MinTimeScale);
    EXPECT_FALSE(StepSpeed(scale * 10.0, true).FastEnabled);
    for (int i = 0; i < 13; ++i)
        scale = StepSpeed(scale, false).Scale;
    EXPECT_EQ(scale, MaxTimeScale);
    EXPECT_EQ(SpeedText(0.1), "Sim Speed: 10.00000");
}

// ---- the command in the window ----------------------------------------------------------

TEST_F(SimulateTest, AnEmptyDiagramIsRefusedWithOneErrorList)
{
    editor->ModelOpen = 1;
    menu->EnableAllItems();
    Pick(SimulateItemId);
    ASSERT_EQ(Alerts().size(), 1u);
    EXPECT_EQ(Alerts()[0].lines,
              (std::vector<std::string>{
                  ErrorListHeading, "", "   1. There must be a Start Node to simulate!     ",
                  "   2. There must be an End Node to simulate!     ",
                  "   3. There must be at least 1 block to simulate!     "}));
    EXPECT_TRUE(dialogs.empty());
    EXPECT_EQ(editor->EditState(), EditIdle);
    EXPECT_EQ(editor->SimState.Simulating, 0);
}

// A value no dialog would have stored (a hand-edited file) is refused with the
// block's name before the options box opens, and the editor stays as it was;
// also one that only a run reads (the stock of an event, which its dialog
// does not show), which would otherwise stop the run with a kernel error.
class SimulateRefusalTest : public SimulateTest,
                            public ::testing::WithParamInterface<const char*> {};

TEST_P(SimulateRefusalTest, AValueNoDialogStoresIsRefusedBeforeTheOptionsBox)
{
    OneBlockModel(false);
    RBDBlockObj& pump = *Doc().FindBlock(1);
    const std::string which = GetParam();
    std::string message;
    if (which == "delay") {
        pump.LogisticsDelay = -3.0;
        message = "Average logistics delay time must be between 0 and 999,999,999.999999!     ";
    } else {
        pump.IsEvent = 1;
        pump.FailureDist = PointEstimateDistCode;
        pump.FailureParams = {0.9};
        pump.SparingType = SparingOwnStock;
        pump.InitialStock = -5;
        message = "Initial stock must be between 0 and 999,999,999!     ";
    }
    Pick(SimulateItemId);
    ASSERT_EQ(Alerts().size(), 1u);
    EXPECT_EQ(Alerts()[0].lines, (std::vector<std::string>{"Block 'pump': " + message}));
    EXPECT_TRUE(Alerts()[0].isError);
    EXPECT_TRUE(dialogs.empty());
    EXPECT_EQ(editor->EditState(), EditIdle);
    EXPECT_EQ(editor->SimState.Simulating, 0);
    EXPECT_EQ(finalWaits, 0);
    EXPECT_FALSE(editor->Closed);
}

INSTANTIATE_TEST_SUITE_P(Values, SimulateRefusalTest, ::testing::Values("delay", "eventStock"));

TEST_F(SimulateTest, TheGoodPathQuestionChecksItsAnswerAndPutsTheViewBack)
{
    Document& doc = Doc();
    DiagramBuilder build(doc);
    RBDNodeObj& s = build.Start();
    RBDNodeObj& j = build.Join(0, "join");
    RBDNodeObj& e = build.End();
    for (int i = 0; i < 3; ++i) {
        RBDBlockObj& b = build.Block("b" + std::to_string(i), Fixed(100), Fixed(10));
        build.Link(s, b);
        build.Link(b, j);
    }
    build.Link(j, e);
    j.KofNText.clear(); // k still open
    j.PositionX = 40;
    j.PositionY = 30;
    ShowAtZoom48();
    const double x0 = doc.Companion.ViewOriginX, y0 = doc.Companion.ViewOriginY;

    std::vector<std::string> texts;
    auto answer = [&](const char* value, int result) {
        script.push_back([&, value, result](QDialog& d) {
            texts.push_back(d.findChild<QLabel*>("Text1Label")->text().toStdString());
            EXPECT_FALSE(d.findChild<QPushButton*>("GoBack")->isEnabled());
            EXPECT_EQ(Doc().Companion.Zoom, 20.0);
            EXPECT_EQ(static_cast<std::size_t>(editor->Sel().Size()), 1u);
            d.findChild<QLineEdit*>("PathValueBox")->setText(value);
            return result;
        });
    };
    answer("4", QDialog::Accepted);
    answer("1e12", QDialog::Accepted);
    answer("2.9", QDialog::Accepted);
    script.push_back([](QDialog&) { return int(QDialog::Rejected); }); // options: Cancel
    Pick(SimulateItemId);

    EXPECT_EQ(dialogs, (std::vector<std::string>{"NodePathBox", "NodePathBox", "NodePathBox",
                                                 "SimOptionsBox"}));
    ASSERT_EQ(texts.size(), 3u);
    EXPECT_EQ(texts[0], "Node 'join' has 3 paths connecting into it.");
    ASSERT_EQ(Alerts().size(), 2u);
    EXPECT_EQ(Alerts()[0].lines[0], "Good paths must be between 1 and 3!     ");
    EXPECT_EQ(Alerts()[1].lines[0], "Good paths must be between 1 and 3!     ");
    EXPECT_EQ(j.NodeK, 2);
    EXPECT_EQ(doc.Companion.Zoom, 48.0);
    EXPECT_EQ(doc.Companion.ViewOriginX, x0);
    EXPECT_EQ(doc.Companion.ViewOriginY, y0);
    EXPECT_TRUE((editor->Sel().Size() == 0));
    EXPECT_EQ(editor->EditState(), EditIdle);
}

// Two nodes with k open: the box's own Go Back and Cancel buttons steer the
// questions (Go Back only from the second node on), and Cancel ends Simulate
// before the options with the view put back.
TEST_F(SimulateTest, GoBackAndCancelOfTheGoodPathBoxSteerTheQuestions)
{
    Document& doc = Doc();
    DiagramBuilder build(doc);
    RBDNodeObj& s = build.Start();
    RBDNodeObj& j1 = build.Join(0, "first");
    RBDNodeObj& j2 = build.Join(0, "second");
    RBDNodeObj& e = build.End();
    for (int i = 0; i < 2; ++i) {
        RBDBlockObj& a = build.Block("a" + std::to_string(i), Fixed(100), Fixed(10));
        build.Link(s, a);
        build.Link(a, j1);
        RBDBlockObj& b = build.Block("b" + std::to_string(i), Fixed(100), Fixed(10));
        build.Link(j1, b);
        build.Link(b, j2);
    }
    build.Link(j2, e);
    j1.KofNText.clear();
    j2.KofNText.clear();
    ShowAtZoom48();
    const double x0 = doc.Companion.ViewOriginX, y0 = doc.Companion.ViewOriginY;

    struct Asked {
        std::string text;
        bool goBack;
    };
    std::vector<Asked> asked;
    auto step = [&](const char* value, const char* button) {
        script.push_back([&, value, button](QDialog& d) {
            asked.push_back({d.findChild<QLabel*>("Text1Label")->text().toStdString(),
                             d.findChild<QPushButton*>("GoBack")->isEnabled()});
            if (value)
                d.findChild<QLineEdit*>("PathValueBox")->setText(value);
            d.findChild<QPushButton*>(button)->click();
            return d.result();
        });
    };
    step("1", "OKButton");
    step(nullptr, "GoBack");
    step("2", "OKButton");
    step("1", "CancelButton");
    Pick(SimulateItemId);

    EXPECT_EQ(dialogs, (std::vector<std::string>(4, "NodePathBox")));
    ASSERT_EQ(asked.size(), 4u);
    const std::string first = "Node 'first' has 2 paths connecting into it.";
    const std::string second = "Node 'second' has 2 paths connecting into it.";
    EXPECT_EQ(asked[0].text, first);
    EXPECT_FALSE(asked[0].goBack);
    EXPECT_EQ(asked[1].text, second);
    EXPECT_TRUE(asked[1].goBack);
    EXPECT_EQ(asked[2].text, first);
    EXPECT_FALSE(asked[2].goBack);
    EXPECT_EQ(asked[3].text, second);
    EXPECT_TRUE(asked[3].goBack);
    EXPECT_TRUE(Alerts().empty());
    EXPECT_EQ(j1.NodeK, 2);
    EXPECT_EQ(j2.NodeK, 0);
    EXPECT_FALSE(editor->SimState.ResultsAvailable);
    EXPECT_EQ(doc.Companion.Zoom, 48.0);
    EXPECT_EQ(doc.Companion.ViewOriginX, x0);
    EXPECT_EQ(doc.Companion.ViewOriginY, y0);
    EXPECT_EQ(editor->EditState(), EditIdle);
}

TEST_F(SimulateTest, AnUnanimatedRunShowsTheResultsAndGivesTheEditorBack)
{
    OneBlockModel(false);
    Document& doc = Doc();
    doc.Companion.Zoom = 48;
    editor->SetView(3, 77);
    const double x0 = doc.Companion.ViewOriginX, y0 = doc.Companion.ViewOriginY;
    const Names before = Enabled();
    const int editorEntries = editor->Window()->menuBar()->actions().size();
    HeadlessHost reference = Headless();

    AcceptOptions();
    std::vector<std::string> panes;
    onFinalWait = [&](SimScreen& s) {
        EXPECT_EQ(s.State(), SimState::FinalWait);
        EXPECT_EQ(editor->Window()->StatusPaneCount(), 10);
        for (int i = 1; i <= 9; ++i) {
            panes.push_back(Pane(i));
            const auto it = reference.StatusPanes.find(i);
            EXPECT_EQ(Pane(i), it == reference.StatusPanes.end() ? "" : it->second) << i;
        }
        EXPECT_EQ(Pane(1), "All runs complete");
        EXPECT_EQ(Pane(5), "Ao: 0.9100");
        EXPECT_EQ(s.FaceShown(), 0); // no faces without animation
        EXPECT_TRUE(s.Menu()->MenuEnabled(3));
        EXPECT_FALSE(s.Menu()->MenuEnabled(1));
        // The results box: hidden until View, then every cell as the engine made it.
        ASSERT_NE(s.ResultsBox(), nullptr);
        EXPECT_TRUE(s.ResultsBox()->isHidden());
        s.PaletteButton("ViewButton")->trigger();
        EXPECT_TRUE(s.ResultsBox()->isVisible());
        EXPECT_EQ(s.Menu()->Item(ViewItemId)->text(), "Hide");
        const ResultsTables expected = FillResultsTables(*headlessTable, 0);
        const QTableWidget* table = s.ResultsBox()->ResultsTable();
        ASSERT_EQ(table->rowCount(), 9);
        for (int r = 1; r <= 9; ++r)
            for (int c = 1; c <= 5; ++c)
                EXPECT_EQ(table->item(r - 1, c - 1)->text().toStdString(),
                          expected.Results.Cell(c, r))
                    << r << "," << c;
        EXPECT_EQ(table->item(0, 1)->text(), "0.910000000");
        EXPECT_EQ(s.ResultsBox()->SparesTable()->item(0, 0)->text(), "NOT USED");
        EXPECT_EQ(s.ResultsBox()->findChild<QLabel*>("ResultsLabel")->text(),
                  "Results from 1 run(s):");
        s.PaletteButton("PrintButton")->trigger();
        ASSERT_NE(printer, nullptr);
        EXPECT_EQ(printer->jobs.size(), 1u);
        // The close box hides it and sets the view controls back.
        s.ResultsBox()->close();
        EXPECT_TRUE(s.ResultsBox()->isHidden());
        EXPECT_EQ(s.Menu()->Item(ViewItemId)->text(), "View");
        EXPECT_FALSE(s.PaletteButton("ViewButton")->isChecked());
        EXPECT_FALSE(s.PaletteButton("PrintButton")->isEnabled());
    };
    Pick(SimulateItemId);

    EXPECT_EQ(finalWaits, 1);
    EXPECT_EQ(editor->SimState.Simulating, 0);
    EXPECT_EQ(editor->EditState(), EditIdle);
    EXPECT_EQ(editor->Window()->StatusPaneCount(), 2);
    EXPECT_EQ(editor->Window()->menuBar()->actions().size(), editorEntries);
    for (QAction* a : editor->Window()->menuBar()->actions())
        EXPECT_TRUE(a->isVisible()) << a->text().toStdString();
    EXPECT_TRUE(editor->Window()->findChildren<QToolBar*>().isEmpty());
    EXPECT_EQ(Enabled(), before);
    EXPECT_EQ(doc.Companion.Zoom, 48.0);
    EXPECT_EQ(doc.Companion.ViewOriginX, x0);
    EXPECT_EQ(doc.Companion.ViewOriginY, y0);
    EXPECT_TRUE(editor->Window()->Scroll().Shown);
    EXPECT_EQ(editor->SimState.ResultsAvailable, 1);
    ASSERT_NE(editor->SimState.FinalResultsTable, nullptr);
    EXPECT_EQ(editor->SimState.FinalResultsTable->Cell(2, 2), headlessTable->Cell(2, 2));
    EXPECT_EQ(editor->SimState.AoSampleInterval, 10.0);
}

// Cumulative availability of the one-block model at time t: down from 100 + 110 k for 10.
double DownTime(double t)
{
    double down = 0.0;
    for (double f = 100.0; f < t; f += 110.0)
        down += std::min(10.0, t - f);
    return down;
}

TEST_F(SimulateTest, AnAnimatedRunFeedsTheGraphWindowAndTearsItDown)
{
    OneBlockModel(true);
    HeadlessHost reference = Headless(50.0);
    AcceptOptions(50.0);
    std::vector<int> faces;
    onStep = [&](SimScreen& s, double) {
        if (faces.empty() || faces.back() != s.FaceShown())
            faces.push_back(s.FaceShown());
    };
    onFinalWait = [&](SimScreen& s) {
        graphWindowObj* g = s.GraphWindow();
        ASSERT_NE(g, nullptr);
        EXPECT_EQ(g->windowTitle(), "Per Trial Ao Graph");
        const QList<QPointF> ao = g->Buffered(ChartId::AoChart, 2);
        const QList<QPointF> interval = g->Buffered(ChartId::IntAoChart, 1);
        // (0, 1), the samples at 50, 100, ..., 1000 and the run's own Ao at its end.
        ASSERT_EQ(ao.size(), 22);
        EXPECT_EQ(ao[21], QPointF(1000.0, 0.91));
        ASSERT_EQ(interval.size(), 20);
        EXPECT_EQ(ao[0], QPointF(0.0, 1.0));
        for (int i = 1; i <= 20; ++i) {
            const double t = 50.0 * i;
            EXPECT_DOUBLE_EQ(ao[i].x(), t);
            EXPECT_NEAR(ao[i].y(), (t - DownTime(t)) / t, 1e-12) << t;
            const double up = (t - DownTime(t)) - (t - 50.0 - DownTime(t - 50.0));
            EXPECT_NEAR(interval[i - 1].y(), up / 50.0, 1e-12) << t;
        }
        for (int i = 1; i <= 9; ++i) {
            const auto it = reference.StatusPanes.find(i);
            EXPECT_EQ(Pane(i), it == reference.StatusPanes.end() ? "" : it->second) << i;
        }
        EXPECT_EQ(Pane(0), "Sim Speed : 10000000");
        EXPECT_EQ(s.FaceShown(), 1);
        EXPECT_FALSE(s.PaletteButton("FastButton")->isEnabled());
        EXPECT_EQ(s.PaletteButton("EarlyButton")->property("picture").toString(), "retnbutb");
    };
    Pick(SimulateItemId);
    EXPECT_EQ(finalWaits, 1);
    // The face followed the system: green, red while repaired, green again.
    ASSERT_GE(faces.size(), 3u);
    EXPECT_EQ(faces[0], 1);
    EXPECT_EQ(faces[1], 3);
    EXPECT_EQ(faces[2], 1);
    for (QWidget* w : QApplication::topLevelWidgets())
        EXPECT_EQ(qobject_cast<graphWindowObj*>(w), nullptr);
    EXPECT_EQ(editor->SimState.AoGraphShown, 0);
    EXPECT_EQ(editor->EditState(), EditIdle);
}

TEST_F(SimulateTest, EarlyEndFromThePaletteKeepsTheFirstRun)
{
    OneBlockModel(false);
    AcceptOptions();
    onStep = [&](SimScreen& s, double t) {
        if (t >= 300.0 && s.State() == SimState::Running)
            s.PaletteButton("EarlyButton")->trigger();
    };
    std::string runs;
    onFinalWait = [&](SimScreen&) { runs = editor->Window()->StatusPaneText(1).toStdString(); };
    Pick(SimulateItemId);
    EXPECT_EQ(finalWaits, 1);
    EXPECT_EQ(runs, "Simulation Abridged");
    ASSERT_EQ(editor->SimState.ResultsAvailable, 1);
    EXPECT_EQ(editor->SimState.FinalResultsTable->Cell(1, 2), "1");
}

// At a time slice of 1000 (a run of 1000 in about a second) the steps wait
// for the wall clock: 150 ms into the first run its simulated time is still
// far from the end. Unpaced, the run would be over long before.
TEST_F(SimulateTest, AnAnimatedRunFollowsTheWallClockAtItsSpeed)
{
    OneBlockModel(true);
    Doc().Sim.TimeSlice = 1000.0;
    AcceptOptions();
    QElapsedTimer wall;
    double endedAt = -1.0;
    onStep = [&](SimScreen& s, double t) {
        if (!wall.isValid())
            wall.start();
        if (endedAt < 0.0 && wall.elapsed() >= 150 && s.State() == SimState::Running) {
            endedAt = t;
            s.PaletteButton("EarlyButton")->trigger();
        }
    };
    Pick(SimulateItemId);
    EXPECT_EQ(finalWaits, 1);
    EXPECT_GE(endedAt, 0.0);
    EXPECT_LT(endedAt, 900.0);
    EXPECT_EQ(Doc().Sim.TimeSlice, 1000.0);
}

TEST_F(SimulateTest, PausedThenAbortedFromTheMenuShowsNoResults)
{
    OneBlockModel(true);
    AcceptOptions();
    double pausedAt = -1.0, resumedAt = -1.0;
    bool stillPaused = false;
    onStep = [&](SimScreen& s, double t) {
        if (pausedAt < 0.0 && t >= 300.0) {
            pausedAt = t;
            QTimer::singleShot(0, [&] {
                stillPaused = screen->State() == SimState::Paused;
                EXPECT_EQ(screen->Menu()->Item(PauseItemId)->text(), "Resume Simulation");
                screen->Menu()->Item(AbortItemId)->trigger();
            });
            s.Menu()->Item(PauseItemId)->trigger();
        } else if (pausedAt >= 0.0 && resumedAt < 0.0) {
            resumedAt = t;
        }
    };
    Pick(SimulateItemId);
    EXPECT_TRUE(stillPaused);
    EXPECT_EQ(finalWaits, 0); // no final wait after an abort
    EXPECT_EQ(editor->SimState.ResultsAvailable, 0);
    EXPECT_EQ(editor->SimState.FinalResultsTable, nullptr);
    EXPECT_EQ(editor->SimState.Simulating, 0);
    EXPECT_EQ(editor->EditState(), EditIdle);
    EXPECT_EQ(editor->Window()->StatusPaneCount(), 2);
}

TEST_F(SimulateTest, AbortWinsOverAnEarlyEndAtTheSameInstant)
{
    OneBlockModel(false);
    AcceptOptions();
    bool asked = false;
    onStep = [&](SimScreen& s, double t) {
        if (!asked && t >= 300.0) {
            asked = true;
            s.PaletteButton("EarlyButton")->trigger();
            s.Menu()->Item(AbortItemId)->trigger();
        }
    };
    Pick(SimulateItemId);
    EXPECT_EQ(finalWaits, 0);
    EXPECT_EQ(editor->SimState.ResultsAvailable, 0);
}

// Ends the test program with a message when the guarded test has not got
// this far in time: a run that never hands the window its events would
// otherwise hang the tests instead of failing them.
class HangGuard {
public:
    HangGuard(int seconds, const char* what)
        : thread_([this, seconds, what] {
              std::unique_lock lock(mutex_);
              if (!done_.wait_for(lock, std::chrono::seconds(seconds), [this] { return over_; })) {
                  std::fprintf(stderr, "Hung for %d s: %s\n", seconds, what);
                  std::_Exit(3);
              }
          })
    {
    }
    ~HangGuard()
    {
        {
            std::lock_guard lock(mutex_);
            over_ = true;
        }
        done_.notify_one();
        thread_.join();
    }
    HangGuard(const HangGuard&) = delete;
    HangGuard& operator=(const HangGuard&) = delete;

private:
    std::mutex mutex_;
    std::condition_variable done_;
    bool over_ = false;
    std::thread thread_;
};

// One block whose lives halve at each failure and whose repairs take no time:
// within some thirty failures every life is the smallest, 0.000001, so the
// run crawls on by that much a failure, and the run of 1000 would take about
// half a billion of them. Without animation, Abort chosen thousands of
// failures into the crawl still reaches the run: the program is back at the
// editor, the unsaved edit kept. (Each failure waits a life, a step where the
// window gets its events: the run makes no chain of waits of 0.)
TEST_F(SimulateTest, AbortEndsARunThatCrawlsOnByTheSmallestLife)
{
    OneBlockModel(false);
    RBDBlockObj& pump = *Doc().FindBlock(1);
    pump.FailureDist = ExponentialDistCode;
    pump.FailureParams = {100.0, 0.0};
    pump.RepairDist = EmpiricalDistCode; // the one point 0
    pump.RepairParams = {0.0};
    pump.DegradationOn = 1;
    pump.DegradationFactor = 0.5;
    // A change of the diagram, not saved.
    pump.PositionX = 25;
    Doc().DiagramModified = 1;
    AcceptOptions();
    long long failuresAtAbort = -1, failuresAtThousand = -1;
    double abortedAt = -1.0, thousandAt = -1.0;
    onStep = [&](SimScreen& s, double t) {
        // Both long after the lives reached the smallest.
        if (failuresAtThousand < 0 && pump.FailureCount > 1000) {
            failuresAtThousand = pump.FailureCount;
            thousandAt = t;
        }
        if (failuresAtAbort < 0 && pump.FailureCount > 2000 && s.State() == SimState::Running) {
            failuresAtAbort = pump.FailureCount;
            abortedAt = t;
            s.Menu()->Item(AbortItemId)->trigger();
        }
    };
    {
        HangGuard guard(120, "Abort did not end a run that crawls on by the smallest life");
        Pick(SimulateItemId);
    }
    EXPECT_GT(failuresAtAbort, 2000);
    // The crawl: the smallest life a failure.
    EXPECT_NEAR(abortedAt - thousandAt, (failuresAtAbort - failuresAtThousand) * 0.000001, 1e-9);
    EXPECT_EQ(finalWaits, 0);
    EXPECT_EQ(editor->SimState.ResultsAvailable, 0);
    EXPECT_EQ(editor->SimState.Simulating, 0);
    EXPECT_EQ(editor->EditState(), EditIdle);
    EXPECT_EQ(quits, 0);
    EXPECT_EQ(Doc().DiagramModified, 1);
    EXPECT_EQ(pump.PositionX, 25);
    EXPECT_EQ(editor->Window()->StatusPaneCount(), 2);
}

// A completed simulation leaves the nodes' availabilities in the editor; an
// aborted one leaves none, not the previous simulation's as its own.
TEST_F(SimulateTest, AnAbortedRunLeavesNoNodeAvailabilities)
{
    OneBlockModel(false);
    RBDNodeObj& end = *Doc().FindNode(2);
    // The options box with the node analysis on.
    const auto acceptWithNodes = [this] {
        script.push_back([](QDialog& d) {
            d.findChild<QCheckBox*>("NodeAnal")->setChecked(true);
            return int(QDialog::Accepted);
        });
    };
    const auto completed = [&] {
        EXPECT_EQ(Doc().NodeAoAvailable, 1);
        EXPECT_EQ(Doc().Flags.NodeAoShown, 1);
        EXPECT_DOUBLE_EQ(end.AoValue, 0.91);
        EXPECT_TRUE(end.AoShown);
        EXPECT_TRUE(AoItemShown());
    };
    acceptWithNodes();
    Pick(SimulateItemId);
    completed();

    acceptWithNodes();
    onStep = [&](SimScreen& s, double t) {
        if (t >= 300.0 && s.State() == SimState::Running)
            s.Menu()->Item(AbortItemId)->trigger();
    };
    Pick(SimulateItemId);
    EXPECT_EQ(editor->SimState.ResultsAvailable, 0);
    EXPECT_EQ(Doc().NodeAoAvailable, 0);
    EXPECT_EQ(Doc().Flags.NodeAoShown, 0);
    EXPECT_EQ(end.AoValue, 0.0);
    EXPECT_FALSE(end.AoShown);
    EXPECT_FALSE(AoItemShown());

    onStep = nullptr;
    acceptWithNodes();
    Pick(SimulateItemId);
    completed();
}

TEST_F(SimulateTest, CloseReleasesTheResults)
{
    OneBlockModel(false);
    AcceptOptions();
    Pick(SimulateItemId);
    ASSERT_EQ(editor->SimState.ResultsAvailable, 1);
    Doc().DiagramModified = 0;
    Doc().OptionsModified = 0;
    Pick(CloseItemId);
    EXPECT_EQ(editor->SimState.ResultsAvailable, 0);
    EXPECT_EQ(editor->SimState.FinalResultsTable, nullptr);
    EXPECT_EQ(Doc().NodeAoAvailable, 0);
}

// After a simulation the tables view shows its results page with the results
// the results box showed.
TEST_F(SimulateTest, TheTablesViewShowsTheLastResults)
{
    OneBlockModel(false);
    AcceptOptions();
    Pick(SimulateItemId);
    ASSERT_EQ(editor->SimState.ResultsAvailable, 1);
    QString ao;
    script.push_back([&ao](QDialog& d) {
        auto* results = d.findChild<CellTableView*>("ResultsTable");
        EXPECT_NE(results, nullptr);
        if (results && results->rowCount() > 0)
            ao = results->Text(0, 1);
        return int(QDialog::Rejected);
    });
    Pick(TableItemId);
    EXPECT_EQ(ao.toStdString(), editor->SimState.FinalResultsTable->Cell(2, 2));
}

// ---- the options box's limits ------------------------------------------------------------

// Brings the page that holds `control` to the front of the options box.
void ShowPageOf(QDialog& d, QWidget& control)
{
    auto* tabs = d.findChild<QTabWidget*>("Tabs");
    for (QWidget* w = &control; w && tabs; w = w->parentWidget())
        if (const int i = tabs->indexOf(w); i >= 0) {
            tabs->setCurrentIndex(i);
            return;
        }
}

// One entry of the user in the options box: a value typed into a value box,
// or (no text) a click on a button.
struct BoxEntry {
    const char* control;
    const char* text = nullptr;
};

void Enter(QDialog& d, const BoxEntry& e)
{
    if (!e.text) {
        auto* button = d.findChild<QAbstractButton*>(e.control);
        ASSERT_NE(button, nullptr) << e.control;
        ShowPageOf(d, *button);
        const int h = button->height() / 2;
        QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(h, h));
        return;
    }
    auto* box = d.findChild<QLineEdit*>(e.control);
    ASSERT_NE(box, nullptr) << e.control;
    ShowPageOf(d, *box);
    ASSERT_TRUE(box->isEnabled()) << e.control;
    box->selectAll();
    QTest::keyClicks(box, e.text);
}

struct OptionsLimitCase {
    std::vector<BoxEntry> entered;    // before the first OK
    std::vector<AlertButton> answers; // to the questions that OK raises
    std::vector<std::string> alert;   // the one alert it shows
    bool isError;
    std::vector<BoxEntry> shown;      // value boxes as the box shows them again
    std::vector<BoxEntry> corrected;  // before the second OK, which passes
};

TEST_F(SimulateTest, TheOptionsBoxRefusesValuesOutsideTheLimitsAndStaysOpen)
{
    const auto tail = [](const char* text) { return std::string(text) + "!     "; };
    const OptionsLimitCase cases[] = {
        {{{"SimRunsValBox", "0.5"}}, {},
         {tail("Number of runs must be between 1 and 999,999,999")}, true,
         {{"SimRunsValBox", "1"}}, {{"SimRunsValBox", "2"}}},
        {{{"SimLengthValBox", "1000000000"}}, {},
         {tail("Stop simulation time must be between 0.000001 and 999,999,999.999999")}, true,
         {{"SimLengthValBox", "1000"}}, {{"SimLengthValBox", "500"}}},
        {{{"SimLengthValBox", "100"}, {"StartTimeValBox", "100"}}, {},
         {tail("Start statistics time must be less than stop simulation time")}, true,
         {{"SimLengthValBox", "100"}, {"StartTimeValBox", "0"}}, {{"StartTimeValBox", "99.5"}}},
        {{{"FailRadButton"}, {"SimFailValBox", "1000000000"}}, {},
         {tail("Stop simulation failure must be between 1 and 999,999,999")}, true,
         {{"SimFailValBox", "25"}}, {{"SimFailValBox", "3"}}},
        // Two faults of one OK: one list.
        {{{"FailRadButton"}, {"StartFailValBox", "999999999"}}, {},
         {ErrorListHeading, "",
          "   1. " + tail("Start statisics failure must be between 0 and 999,999,998"),
          "   2. " + tail("Start statistics failure must be less than stop simulation failure")},
         true, {{"SimFailValBox", "25"}, {"StartFailValBox", "0"}}, {{"StartFailValBox", "2"}}},
        // The sample interval is set to 10 or to a tenth of the stop value.
        {{{"SampleBox", "0"}}, {},
         {tail("Ao plot sample rate must be between 0.000001 and 999,999,999.999998")}, true,
         {{"SampleBox", "10"}}, {}},
        {{{"AvailGraphBox"}, {"SampleBox", "2000"}}, {},
         {tail("Ao plot sample rate must be less than the simulation length")}, true,
         {{"SampleBox", "100"}}, {}},
        // No to the question of too many samples keeps the box without an error.
        {{{"AvailGraphBox"}, {"SimLengthValBox", "10000"}, {"SampleBox", "1"}}, {AlertButton::No},
         {"Sample rate too low; graph cannot exceed 1000 data points.",
          "Maximum sample rate for full length graph is 10.     ",
          "Do you wish to continue with the current settings?"},
         false, {{"SimLengthValBox", "10000"}, {"SampleBox", "1"}},
         {{"SampleBox", "10"}}},
        {{{"GraphicsCheckBox"}, {"TimeSliceValBox", "0"}}, {},
         {tail("Time slice must be between 0.000001 and 10,000,000")}, true,
         {{"TimeSliceValBox", "10000000"}}, {{"GraphicsCheckBox"}}},
    };
    OneBlockModel(false);
    const SimSettings settings = Doc().Sim;
    int runs = 0;
    for (const OptionsLimitCase& c : cases) {
        const std::string name = std::string(c.entered.back().control) + " " +
                                 (c.entered.back().text ? c.entered.back().text : "");
        Doc().Sim = settings;
        editor->SimState.AoSampleInterval = 0.0;
        dialogs.clear();
        const std::size_t alertsBefore = Alerts().size();
        alertPrompt.answers.assign(c.answers.begin(), c.answers.end());
        std::vector<std::vector<std::string>> alertsSeen;
        script.push_back([&](QDialog& d) {
            d.show();
            for (const BoxEntry& e : c.entered)
                Enter(d, e);
            QTest::mouseClick(d.findChild<QPushButton*>("OKButton"), Qt::LeftButton);
            d.hide();
            return d.result();
        });
        script.push_back([&](QDialog& d) {
            d.show();
            for (std::size_t i = alertsBefore; i < Alerts().size(); ++i)
                alertsSeen.push_back(Alerts()[i].lines);
            for (const BoxEntry& e : c.shown)
                EXPECT_EQ(d.findChild<QLineEdit*>(e.control)->text().toStdString(), e.text)
                    << name << ": " << e.control;
            for (const BoxEntry& e : c.corrected)
                Enter(d, e);
            QTest::mouseClick(d.findChild<QPushButton*>("OKButton"), Qt::LeftButton);
            d.hide();
            return d.result();
        });
        Pick(SimulateItemId);
        EXPECT_TRUE(script.empty()) << name;
        script.clear();
        EXPECT_EQ(dialogs, (std::vector<std::string>{"SimOptionsBox", "SimOptionsBox"})) << name;
        ASSERT_EQ(alertsSeen.size(), 1u) << name;
        EXPECT_EQ(alertsSeen[0], c.alert) << name;
        EXPECT_EQ(Alerts()[alertsBefore].isError, c.isError) << name;
        EXPECT_EQ(Alerts().size(), alertsBefore + 1) << name;
        // The second OK passed: the runs went and the editor is back.
        EXPECT_EQ(finalWaits, ++runs) << name;
        EXPECT_EQ(editor->SimState.ResultsAvailable, 1) << name;
        EXPECT_EQ(editor->EditState(), EditIdle) << name;
    }
    // The last values that passed are the model's.
    EXPECT_EQ(Doc().Sim.TimeSlice, 10000000.0);
    EXPECT_EQ(Doc().Sim.GraphicsOn, 0);
}

// ---- early end and return from the menu --------------------------------------------------

// Early end from the menu during the last of three runs, then the return
// from the menu: the two whole runs are the results (a run cut short after
// the first is left out), the editor is idle again.
TEST_F(SimulateTest, EarlyEndFromTheMenuDuringTheLastRunThenReturnFromTheMenu)
{
    OneBlockModel(false);
    const Names before = Enabled();
    returnAtFinalWait = false;
    script.push_back([](QDialog& d) {
        d.findChild<QLineEdit*>("SimRunsValBox")->setText("3");
        return int(QDialog::Accepted);
    });
    // Each run starts again at time 0.
    int run = 1;
    double last = -1.0, lastRunEnd = 0.0;
    bool finishedAtOnce = false;
    onStep = [&](SimScreen& s, double t) {
        if (t == 0.0 && last > 0.0)
            ++run;
        last = t;
        if (run == 3)
            lastRunEnd = std::max(lastRunEnd, t);
        if (run == 3 && t >= 300.0 && s.State() == SimState::Running && !s.RunsFinished()) {
            s.Menu()->Item(EarlyTermItemId)->trigger();
            // The menu is in its finished state at once, the print item grey.
            finishedAtOnce = s.RunsFinished() && s.Menu()->MenuEnabled(3) &&
                             !s.Menu()->MenuEnabled(1) &&
                             !s.Menu()->Item(ResultsPrintItemId)->isEnabled();
        }
    };
    std::string pane, label;
    onFinalWait = [&](SimScreen& s) {
        pane = Pane(1);
        s.Menu()->Item(ViewItemId)->trigger();
        ASSERT_NE(s.ResultsBox(), nullptr);
        EXPECT_TRUE(s.ResultsBox()->isVisible());
        label = s.ResultsBox()->findChild<QLabel*>("ResultsLabel")->text().toStdString();
        s.Menu()->Item(ReturnItemId)->trigger();
        EXPECT_EQ(s.ResultsBox(), nullptr);
    };
    Pick(SimulateItemId);
    EXPECT_EQ(run, 3);
    EXPECT_TRUE(finishedAtOnce);
    EXPECT_GE(lastRunEnd, 300.0);
    EXPECT_LT(lastRunEnd, 1000.0); // the last run was cut short
    EXPECT_EQ(finalWaits, 1);
    EXPECT_EQ(pane, "Simulation Abridged");
    EXPECT_EQ(label, "Results from 2 run(s):");
    ASSERT_EQ(editor->SimState.ResultsAvailable, 1);
    EXPECT_EQ(editor->SimState.FinalResultsTable->Cell(1, 2), "2");
    EXPECT_EQ(editor->SimState.Simulating, 0);
    EXPECT_EQ(editor->EditState(), EditIdle);
    EXPECT_EQ(Enabled(), before);
    EXPECT_EQ(editor->Window()->StatusPaneCount(), 2);
    EXPECT_TRUE(editor->Window()->findChildren<QToolBar*>().isEmpty());
}

// ---- exit from the final wait -----------------------------------------------------------

// Exit from the final wait, from the palette or the menu, with the diagram
// changed: the save question is asked; Cancel keeps the simulation screen
// waiting until the return, No ends the program.
struct ExitCase {
    bool fromMenu;
    const char* answer; // the button of the save question
};

void PrintTo(const ExitCase& c, std::ostream* os)
{
    *os << (c.fromMenu ? "menu, " : "palette, ") << c.answer;
}

class SimulateExitTest : public SimulateTest, public ::testing::WithParamInterface<ExitCase> {};

TEST_P(SimulateExitTest, ExitAsksToSaveThenEndsOrWaitsOn)
{
    const ExitCase c = GetParam();
    const bool cancel = std::string(c.answer) == "CancelButton";
    OneBlockModel(false);
    AcceptOptions();
    // A change of the diagram, not saved.
    Doc().FindBlock(1)->PositionX = 25;
    Doc().DiagramModified = 1;
    const Names before = Enabled();
    returnAtFinalWait = false;
    std::string question;
    script.push_back([&](QDialog& d) {
        question = d.findChild<QLabel*>("QuestionText")->text().toStdString();
        d.show();
        QTest::mouseClick(d.findChild<QPushButton*>(c.answer), Qt::LeftButton);
        d.hide();
        return d.result();
    });
    bool waitingOn = false, confirmed = false;
    int quitsAtExit = -1;
    onFinalWait = [&](SimScreen& s) {
        // Picked inside the final wait, as the user does.
        SimScreen* shown = &s;
        QTimer::singleShot(0, shown, [&, shown] {
            SimScreen& s = *shown;
            if (c.fromMenu)
                s.Menu()->Item(ExitProgramItemId)->trigger();
            else
                s.PaletteButton("AbortButton")->trigger();
            quitsAtExit = quits;
            confirmed = s.ProgramExitConfirmed();
            if (!cancel)
                return;
            // Still the simulation screen, waiting, its menus shown.
            waitingOn = s.State() == SimState::FinalWait && editor->SimState.Simulating == 1 &&
                        editor->EditState() == EditBusy && s.Menu()->MenuEnabled(3) &&
                        s.Menu()->MenuAt(3)->menuAction()->isVisible() && !editor->Closed;
            if (c.fromMenu)
                s.Menu()->Item(ReturnItemId)->trigger();
            else
                s.PaletteButton("EarlyButton")->trigger();
        });
    };
    Pick(SimulateItemId);
    EXPECT_EQ(dialogs, (std::vector<std::string>{"SimOptionsBox", "CloseFileBox"}));
    EXPECT_NE(question.find("The diagram has been changed."), std::string::npos);
    EXPECT_EQ(finalWaits, 1);
    EXPECT_EQ(confirmed, !cancel);
    EXPECT_EQ(quitsAtExit, cancel ? 0 : 1);
    EXPECT_EQ(quits, cancel ? 0 : 1);
    // Nothing of the simulation is left.
    EXPECT_EQ(editor->SimState.Simulating, 0);
    EXPECT_EQ(editor->Window()->StatusPaneCount(), 2);
    EXPECT_TRUE(editor->Window()->findChildren<QToolBar*>().isEmpty());
    EXPECT_TRUE(editor->Window()->findChildren<ResultsBoxObj*>().isEmpty());
    for (QAction* a : editor->Window()->menuBar()->actions())
        EXPECT_TRUE(a->isVisible()) << a->text().toStdString();
    EXPECT_EQ(editor->EditState(), EditIdle);
    if (cancel) {
        // Returned: the editor as before the Simulate, the change kept.
        EXPECT_TRUE(waitingOn);
        EXPECT_EQ(Enabled(), before);
        EXPECT_FALSE(editor->Closed);
        EXPECT_EQ(editor->ModelOpen, 1);
        EXPECT_EQ(Doc().DiagramModified, 1);
        EXPECT_EQ(Doc().FindBlock(1)->PositionX, 25.0);
        EXPECT_EQ(editor->SimState.ResultsAvailable, 1);
    } else {
        EXPECT_TRUE(editor->Closed);
        EXPECT_FALSE(editor->Window()->isVisible());
        EXPECT_EQ(editor->ModelOpen, 0);
        EXPECT_EQ(editor->SimState.ResultsAvailable, 0);
        EXPECT_EQ(editor->SimState.FinalResultsTable, nullptr);
    }
}

INSTANTIATE_TEST_SUITE_P(Answers, SimulateExitTest,
                         ::testing::Values(ExitCase{false, "CancelButton"},
                                           ExitCase{true, "CancelButton"},
                                           ExitCase{false, "NoButton"},
                                           ExitCase{true, "NoButton"}));

// ---- the window and the headless driver agree ----------------------------------------

// The example diagrams and kelvor-sim beside the test program.
const std::string kExamples = std::string(KELVOR_TEST_DATA) + "/../../resources/examples/";
QString KelvorSimProgram()
{
    return QCoreApplication::applicationDirPath() + "/kelvor-sim";
}

// Runs kelvor-sim on `model` with `args` before it; its standard output.
QByteArray RunKelvorSim(const QStringList& args, const std::string& model)
{
    QProcess p;
    p.start(KelvorSimProgram(), QStringList(args) << QString::fromStdString(model));
    EXPECT_TRUE(p.waitForFinished(120000));
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    return p.readAllStandardOutput();
}

// kelvor-sim's printed table read back: one row a line, columns split at tabs.
TextTable ParsePrintedTable(const QByteArray& printed)
{
    QList<QByteArray> lines = printed.split('\n');
    if (!lines.isEmpty() && lines.back().isEmpty())
        lines.pop_back();
    TextTable table(6, static_cast<int>(lines.size()));
    for (int r = 1; r <= table.Rows(); ++r) {
        const QList<QByteArray> cells = lines[r - 1].split('\t');
        EXPECT_EQ(cells.size(), 6) << r;
        for (int c = 1; c <= 6 && c <= cells.size(); ++c)
            table.Cell(c, r) = cells[c - 1].toStdString();
    }
    return table;
}

// The final results table printed as kelvor-sim prints it.
std::string PrintedTable(const TextTable& table)
{
    std::string out;
    for (int r = 1; r <= table.Rows(); ++r) {
        for (int c = 1; c <= table.Columns(); ++c)
            out += (c > 1 ? "\t" : "") + table.Cell(c, r);
        out += '\n';
    }
    return out;
}

// The headings (line 0) and cells of a shown table, by line and column.
using ShownTable = std::vector<std::vector<std::string>>;
ShownTable Shown(const QTableWidget& w)
{
    ShownTable t(w.rowCount() + 1);
    for (int c = 0; c < w.columnCount(); ++c) {
        t[0].push_back(w.horizontalHeaderItem(c)->text().toStdString());
        for (int r = 0; r < w.rowCount(); ++r)
            t[r + 1].push_back(w.item(r, c)->text().toStdString());
    }
    return t;
}
// The same of a cell table (its column 0 is not shown).
ShownTable Shown(const CellTable& t)
{
    ShownTable s(t.Lines());
    for (int c = 1; c < t.Columns(); ++c)
        for (int r = 0; r < t.Lines(); ++r)
            s[r].push_back(t.Cell(c, r));
    return s;
}

class SimulateLessonTest : public SimulateTest, public ::testing::WithParamInterface<const char*> {
protected:
    // Opens an example through the Open command and simulates it from the menu
    // for `runs` runs without animation; the output files switched on are
    // `files` (check box names), their prompts answered with `names`. The
    // results box as the final wait shows it is kept.
    void SimulateLesson(const std::string& lesson, int runs,
                        const std::vector<std::string>& files = {},
                        const std::vector<QString>& names = {})
    {
        OpenLesson(lesson);
        SimulateOpenLesson(lesson, runs, files, names);
    }

    void OpenLesson(const std::string& lesson)
    {
        filePrompts.answers.push_back(QString::fromStdString(kExamples + lesson));
        Pick(OpenItemId);
        ASSERT_EQ(editor->ModelOpen, 1) << lesson;
    }

    // SimulateLesson on the lesson already open.
    void SimulateOpenLesson(const std::string& lesson, int runs,
                            const std::vector<std::string>& files,
                            const std::vector<QString>& names)
    {
        filePrompts.answers.insert(filePrompts.answers.end(), names.begin(), names.end());
        script.push_back([runs, files](QDialog& d) {
            for (QCheckBox* box : d.findChildren<QCheckBox*>())
                if (box->objectName() != "PhaseSimBox")
                    box->setChecked(false);
            // The output files are chosen on the file tab.
            for (const std::string& f : files) {
                QCheckBox* box =
                    d.findChild<QWidget*>("FileTab")->findChild<QCheckBox*>(QString::fromStdString(f));
                EXPECT_NE(box, nullptr) << f;
                if (box)
                    box->setChecked(true);
            }
            d.findChild<QLineEdit*>("SimRunsValBox")->setText(QString::number(runs));
            d.findChild<QLineEdit*>("SampleBox")->setText("10");
            return int(QDialog::Accepted);
        });
        onFinalWait = [this](SimScreen& s) {
            ASSERT_NE(s.ResultsBox(), nullptr);
            s.PaletteButton("ViewButton")->trigger();
            results = Shown(*s.ResultsBox()->ResultsTable());
            spares = Shown(*s.ResultsBox()->SparesTable());
            for (const char* label : {"ResultsLabel", "SparesLabel", "MRLabel"})
                labels.push_back(s.ResultsBox()->findChild<QLabel*>(label)->text().toStdString());
        };
        Pick(SimulateItemId);
        EXPECT_EQ(dialogs, std::vector<std::string>{"SimOptionsBox"}) << lesson;
        EXPECT_EQ(finalWaits, 1) << lesson;
        EXPECT_TRUE(filePrompts.answers.empty()) << lesson;
        EXPECT_EQ(editor->EditState(), EditIdle);
    }

    // The results box as the final wait showed it.
    ShownTable results, spares;
    std::vector<std::string> labels;
};

TEST_P(SimulateLessonTest, TheResultsBoxShowsWhatKelvorSimPrints)
{
    if (!QFile::exists(KelvorSimProgram()))
        GTEST_SKIP() << "no kelvor-sim beside the tests";
    const std::string lesson = GetParam();
    SimulateLesson(lesson, 10);
    ASSERT_EQ(editor->SimState.ResultsAvailable, 1);

    const QByteArray printed = RunKelvorSim({"--runs", "10"}, kExamples + lesson);
    // kelvor-sim prints the window's table, with the results box's row
    // captions in column 1 of rows 2 to 10.
    EXPECT_EQ(PrintedTable(LabelledResultsTable(*editor->SimState.FinalResultsTable)),
              printed.toStdString());
    const ResultsTables expected =
        FillResultsTables(*editor->SimState.FinalResultsTable, editor->SimState.ResultsNumPools);
    EXPECT_EQ(results, Shown(expected.Results));
    EXPECT_EQ(spares, Shown(expected.Spares));
    EXPECT_EQ(labels, (std::vector<std::string>{expected.ResultsLabel, expected.SparesLabel,
                                                expected.MRLabel}));
    EXPECT_EQ(expected.ResultsLabel, "Results from 10 run(s):");
    // Line by line the results box shows the printed rows: caption and figures.
    const TextTable printedTable = ParsePrintedTable(printed);
    ASSERT_EQ(results.size(), 10u);
    for (int row = 1; row <= 9; ++row) {
        std::vector<std::string> cells;
        for (int column = 1; column <= 5; ++column)
            cells.push_back(printedTable.Cell(column, row + 1));
        EXPECT_EQ(results[static_cast<std::size_t>(row)], cells) << row;
    }
    EXPECT_EQ(labels.back(), printedTable.Cell(1, 1));
}

// The output files: the check box on the options box's file tab, the title
// of its name prompt, and kelvor-sim's name for it; in the order of the prompts.
struct OutputFileBox {
    const char* box;
    const char* prompt;
    const char* kind;
};
const OutputFileBox kOutputFileBoxes[] = {
    {"AoFCheckBox", "Ao Data File Name", "ao"},
    {"MTBCFFCheckBox", "MTBDE Data File Name", "mtbde"},
    {"MDTFCheckBox", "MDT Data File Name", "mdt"},
    {"MTBMFCheckBox", "MTBM Data File Name", "mtbm"},
    {"MRTFCheckBox", "MRT Data File Name", "mrt"},
    {"FailTimesCheckBox", "System Failure Times Data File Name", "failtimes"},
    {"RepairTimesCheckBox", "System Down Times Data File Name", "downtimes"},
    {"SparesCheckBox", "Spare Data File Name", "spares"},
    {"EventsCheckBox", "Event Log File Name", "eventlog"},
    {"EOROutCheckBox", "End Of Run Data File Name", "endofrun"},
    {"EndSimTimesCheckBox", "Ending Sim Time File Name", "endtimes"},
    {"NodeAvailBox", "Node Report File Name", "nodes"},
    {"CostReportBox", "Cost Report File Name", "costs"},
    {"AvailPlotBox", "Availability Plot File Name", "plot"},
};

// The files of a folder, each with its bytes.
std::map<std::string, QByteArray> FolderFiles(const QString& folder)
{
    std::map<std::string, QByteArray> files;
    for (const QString& name : QDir(folder).entryList(QDir::Files)) {
        QFile f(folder + "/" + name);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << name.toStdString();
        files[name.toStdString()] = f.readAll();
    }
    return files;
}

TEST_P(SimulateLessonTest, TheOutputFilesAreWhatKelvorSimWrites)
{
    if (!QFile::exists(KelvorSimProgram()))
        GTEST_SKIP() << "no kelvor-sim beside the tests";
    const std::string lesson = GetParam();
    QTemporaryDir fromWindow, fromSim;
    ASSERT_TRUE(fromWindow.isValid() && fromSim.isValid());
    OpenLesson(lesson);
    // Every file the box offers: the plot file only with a stop by time.
    const bool byTime = Doc().Sim.TimeBasedStop != 0;
    std::vector<std::string> boxes, prompts;
    std::vector<QString> names;
    for (const OutputFileBox& f : kOutputFileBoxes) {
        if (std::string(f.kind) == "plot" && !byTime)
            continue;
        boxes.push_back(f.box);
        prompts.push_back(f.prompt);
        names.push_back(fromWindow.path() + "/" + f.kind + ".OUT");
    }
    const std::size_t opened = filePrompts.prompts.size();
    SimulateOpenLesson(lesson, 4, boxes, names);
    ASSERT_EQ(editor->SimState.ResultsAvailable, 1);

    std::vector<std::string> asked;
    for (std::size_t i = opened; i < filePrompts.prompts.size(); ++i) {
        EXPECT_TRUE(filePrompts.prompts[i].save);
        asked.push_back(filePrompts.prompts[i].caption.toStdString());
    }
    EXPECT_EQ(asked, prompts) << lesson;

    const QByteArray printed =
        RunKelvorSim({"--runs", "4", "--out", fromSim.path(), "--files", "all"}, kExamples + lesson);
    EXPECT_EQ(PrintedTable(LabelledResultsTable(*editor->SimState.FinalResultsTable)),
              printed.toStdString());
    const std::map<std::string, QByteArray> window = FolderFiles(fromWindow.path());
    const std::map<std::string, QByteArray> sim = FolderFiles(fromSim.path());
    EXPECT_EQ(window.size(), boxes.size()) << lesson;
    ASSERT_EQ(window.size(), sim.size()) << lesson;
    for (const auto& [name, bytes] : sim) {
        const auto it = window.find(name);
        ASSERT_NE(it, window.end()) << lesson << " " << name;
        EXPECT_FALSE(bytes.isEmpty()) << lesson << " " << name;
        EXPECT_TRUE(it->second == bytes) << lesson << " " << name;
    }
}

INSTANTIATE_TEST_SUITE_P(Examples, SimulateLessonTest,
                         ::testing::Values("Lesson1.rbd", "Lesson2.rbd", "Lesson3.rbd",
                                           "Lesson4.rbd"));

} // namespace
} // namespace kelvor::testing
