// The Simulate command from the window: its refusals and questions, the
// simulation screen during and after the runs, the run control from the
// palette and the menu, the graph window and the restore of the editor.

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QCoreApplication>
#include <QDialog>
#include <QFile>
#include <QProcess>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>
#include <QTemporaryDir>
#include <QToolBar>

#include <cmath>
#include <deque>
#include <functional>
#include <sstream>

#include "dialogs/NodePathBox.h"
#include "dialogs/ResultsBox.h"
#include "dialogs/ResultsTables.h"
#include "dialogs/SimOptionsBox.h"
#include "editor/Selection.h"
#include "editor/GraphWindow.h"
#include "editor/SimMenu.h"
#include "editor/SimScreen.h"
#include "editor/Simulate.h"
#include "engine/Reports.h"
#include "engine/RunPipeline.h"
#include "print/PrintTable.h"
#include "tests/engine/EngineFixtures.h"
#include "tests/gui/MenuTestFixture.h"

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

// start -> "pump" (failure 100, repair 10) -> end, all at y 40.
void BuildOneBlock(Document& doc)
{
    DiagramBuilder build(doc);
    RBDNodeObj& s = build.Start();
    RBDBlockObj& b = build.Block("pump", Fixed(100), Fixed(10));
    RBDNodeObj& e = build.End();
    build.Link(s, b);
    build.Link(b, e);
    for (RBDBasicObj* x : {static_cast<RBDBasicObj*>(&s), static_cast<RBDBasicObj*>(&b),
                           static_cast<RBDBasicObj*>(&e)})
        x->PositionY = 40;
    doc.NumObjects = doc.NumBlocks + doc.NumNodes;
}

// Hands every call on to a recording printer that lives longer than it.
struct ForwardingPrinter : TablePrinter {
    explicit ForwardingPrinter(RecordingTablePrinter& to) : to(to) {}
    bool Begin(const std::string& title) override { return to.Begin(title); }
    void PrintPages(const PrintJob& job) override { to.PrintPages(job); }
    void End() override { to.End(); }
    RecordingTablePrinter& to;
};

class SimulateTest : public EditorFixture {
protected:
    void SetUp() override
    {
        EditorFixture::SetUp();
        // Rebuild with scripted modal dialogs.
        EditorServices services = editor->Services();
        services.Exec = [this](QDialog& d) {
            dialogs.push_back(d.objectName().toStdString());
            if (script.empty())
                return int(QDialog::Rejected);
            auto answer = script.front();
            script.pop_front();
            return answer(d);
        };
        editor = std::make_unique<Editor>(services);
        editor->Quit = [this] { ++quits; };
        editor->StartUp();
        menu = dynamic_cast<mainMenuObj*>(editor->MenuBar());
        editor->SimScreenOpened = [this](SimScreen& s) {
            screen = &s;
            s.OnStep = [this](double t) {
                if (onStep)
                    onStep(*screen, t);
            };
            s.OnFinalWait = [this] {
                ++finalWaits;
                if (onFinalWait)
                    onFinalWait(*screen);
                // Return to the editor as the user would.
                screen->PaletteButton("EarlyButton")->trigger();
            };
            // Each printout gets a printer of its own that records into the
            // fixture's, which outlives it.
            s.MakePrinter = [this] {
                printer = &printed;
                return std::make_unique<ForwardingPrinter>(printed);
            };
        };
    }

    // start -> "pump" (failure 100, repair 10) -> end, simulated for 1000.
    void OneBlockModel(bool animated)
    {
        Document& doc = Doc();
        BuildOneBlock(doc);
        for (int i = 1; i <= 2; ++i)
            doc.FindNode(i)->PositionX = 10.0 + 20.0 * (i - 1);
        doc.FindBlock(1)->PositionX = 20;
        doc.Sim.GraphicsOn = animated ? 1 : 0;
        doc.Sim.TimeSlice = 10000000.0; // the fastest animation
        editor->ModelOpen = 1;
        editor->RefreshDrawing();
        menu->EnableAllItems();
    }

    // Accepts the options box, optionally with the graph on at `sample`.
    void AcceptOptions(double sample = 0.0)
    {
        script.push_back([sample](QDialog& d) {
            if (sample > 0.0) {
                d.findChild<QCheckBox*>("AvailGraphBox")->setChecked(true);
                d.findChild<QLineEdit*>("SampleBox")->setText(QString::number(sample));
            }
            return int(QDialog::Accepted);
        });
    }

    // The same model and answers through the headless host.
    HeadlessHost Headless(double sample = 0.0)
    {
        Document doc;
        BuildOneBlock(doc);
        struct Answers : RunQuestions {
            double sample;
            DialogPick AskGoodPaths(RBDNodeObj&, double&, bool) override { return DialogPick::Cancel; }
            DialogPick AskRunOptions(RunOptionsRecord& r) override
            {
                if (sample > 0.0) {
                    r.Switches.AoGraphOn = 1;
                    r.SampleInterval = sample;
                }
                return DialogPick::OK;
            }
            bool AsksAgain() const override { return false; }
        } answers;
        answers.sample = sample;
        HeadlessHost host;
        std::ostringstream diag;
        RunPreparation prep = PrepareSimulation(doc, host, answers, diag);
        EXPECT_TRUE(prep.Prepared());
        prep.Run->Run();
        headlessTable = prep.Run->Sim().FinalResultsTable;
        return host;
    }

    std::string Pane(int i) const { return editor->Window()->StatusPaneText(i).toStdString(); }

    std::deque<std::function<int(QDialog&)>> script;
    std::vector<std::string> dialogs;
    SimScreen* screen = nullptr;
    std::function<void(SimScreen&, double)> onStep;
    std::function<void(SimScreen&)> onFinalWait;
    RecordingTablePrinter printed;
    RecordingTablePrinter* printer = nullptr;
    std::shared_ptr<TextTable> headlessTable;
    int finalWaits = 0;
};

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
    EXPECT_EQ(editor->Simulating, 0);
}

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
    doc.NumObjects = doc.NumBlocks + doc.NumNodes;
    editor->ModelOpen = 1;
    editor->RefreshDrawing();
    doc.Companion.Zoom = 48;
    editor->SetView(5, 70);
    menu->EnableAllItems();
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
        EXPECT_EQ(s.State(), SimState::Finishing);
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
    EXPECT_EQ(editor->Simulating, 0);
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
    EXPECT_EQ(editor->ResultsAvailable, 1);
    ASSERT_NE(editor->FinalResultsTable, nullptr);
    EXPECT_EQ(editor->FinalResultsTable->Cell(2, 2), headlessTable->Cell(2, 2));
    EXPECT_EQ(editor->AoSampleInterval, 10.0);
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
    EXPECT_EQ(editor->AoGraphShown, 0);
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
    ASSERT_EQ(editor->ResultsAvailable, 1);
    EXPECT_EQ(editor->FinalResultsTable->Cell(1, 2), "1");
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
    EXPECT_EQ(editor->ResultsAvailable, 0);
    EXPECT_EQ(editor->FinalResultsTable, nullptr);
    EXPECT_EQ(editor->Simulating, 0);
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
    EXPECT_EQ(editor->ResultsAvailable, 0);
}

TEST_F(SimulateTest, CloseReleasesTheResults)
{
    OneBlockModel(false);
    AcceptOptions();
    Pick(SimulateItemId);
    ASSERT_EQ(editor->ResultsAvailable, 1);
    Doc().DiagramModified = 0;
    Doc().OptionsModified = 0;
    Pick(CloseItemId);
    EXPECT_EQ(editor->ResultsAvailable, 0);
    EXPECT_EQ(editor->FinalResultsTable, nullptr);
    EXPECT_EQ(Doc().NodeAoAvailable, 0);
}

// After a simulation the tables view shows its results page with the results
// the results box showed.
TEST_F(SimulateTest, TheTablesViewShowsTheLastResults)
{
    OneBlockModel(false);
    AcceptOptions();
    Pick(SimulateItemId);
    ASSERT_EQ(editor->ResultsAvailable, 1);
    QString ao;
    script.push_back([&ao](QDialog& d) {
        auto* results = d.findChild<QTableWidget*>("ResultsTable");
        EXPECT_NE(results, nullptr);
        if (results && results->rowCount() > 0 && results->item(0, 1))
            ao = results->item(0, 1)->text();
        return int(QDialog::Rejected);
    });
    Pick(TableItemId);
    EXPECT_EQ(ao.toStdString(), editor->FinalResultsTable->Cell(2, 2));
}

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
        filePrompts.answers.push_back(QString::fromStdString(kExamples + lesson));
        Pick(OpenItemId);
        ASSERT_EQ(editor->ModelOpen, 1) << lesson;
        filePrompts.answers.insert(filePrompts.answers.end(), names.begin(), names.end());
        script.push_back([runs, files](QDialog& d) {
            for (QCheckBox* box : d.findChildren<QCheckBox*>())
                if (box->objectName() != "PhaseSimBox")
                    box->setChecked(false);
            for (const std::string& f : files)
                d.findChild<QCheckBox*>(QString::fromStdString(f))->setChecked(true);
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
    ASSERT_EQ(editor->ResultsAvailable, 1);

    const QByteArray printed = RunKelvorSim({"--runs", "10"}, kExamples + lesson);
    EXPECT_EQ(PrintedTable(*editor->FinalResultsTable), printed.toStdString());
    const ResultsTables expected =
        FillResultsTables(ParsePrintedTable(printed), editor->ResultsNumPools);
    EXPECT_EQ(results, Shown(expected.Results));
    EXPECT_EQ(spares, Shown(expected.Spares));
    EXPECT_EQ(labels, (std::vector<std::string>{expected.ResultsLabel, expected.SparesLabel,
                                                expected.MRLabel}));
    EXPECT_EQ(expected.ResultsLabel, "Results from 10 run(s):");
}

INSTANTIATE_TEST_SUITE_P(Examples, SimulateLessonTest,
                         ::testing::Values("Lesson1.rbd", "Lesson2.rbd", "Lesson3.rbd",
                                           "Lesson4.rbd"));

} // namespace
} // namespace kelvor::testing
