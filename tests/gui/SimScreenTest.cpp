// The simulation screen around the runs: the selection, the speed controls of
// the palettes and the menu, the face and the pause button across palette
// changes, the negative-draw warning, the graph window's chart switch and
// help, the good-path box's place, and what happens to an exception in one of
// the screen's actions.

#include <gtest/gtest.h>

#include <QApplication>
#include <QChartView>
#include <QCheckBox>
#include <QDialog>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QStatusBar>
#include <QTest>
#include <QTimer>
#include <QToolBar>

#include <stdexcept>

#include "dialogs/NegExpBox.h"
#include "dialogs/ResultsBox.h"
#include "editor/DiagramItems.h"
#include "editor/DiagramScene.h"
#include "editor/DiagramView.h"
#include "editor/GraphWindow.h"
#include "editor/Selection.h"
#include "editor/SimMenu.h"
#include "editor/SimPalette.h"
#include "editor/SimScreen.h"
#include "editor/Simulate.h"
#include "platform/qt/WindowPlacement.h"
#include "platform/sim/Fatal.h"
#include "tests/gui/SimulateTestFixture.h"
#include "tests/support/QtGeometryPrinters.h"

namespace kelvor::testing {
namespace {

// ---- the selection ------------------------------------------------------------------------

TEST_F(SimulateTest, ASelectionIsClearedOnceTheDiagramPassesItsChecks)
{
    OneBlockModel(false);
    RBDBlockObj& pump = *Doc().FindBlock(1);
    editor->Sel().Add(pump);
    ASSERT_EQ(pump.SelectedMark, 1);
    AcceptOptions();
    bool clearedInTheRuns = false;
    onFinalWait = [&](SimScreen&) {
        clearedInTheRuns = editor->Sel().Empty() && pump.SelectedMark == 0;
    };
    Pick(SimulateItemId);
    EXPECT_EQ(finalWaits, 1);
    EXPECT_TRUE(clearedInTheRuns);
    EXPECT_TRUE(editor->Sel().Empty());
    EXPECT_EQ(pump.SelectedMark, 0);
    // Back in the editor with nothing selected: the selection's items grey.
    EXPECT_EQ(Enabled(), ModelOpenItems);
}

// ---- the controls ------------------------------------------------------------------------

// The controls a palette shows, in words: "pause" (enabled), "paused"
// (pressed), "view", "shown" (pressed), "print", "fast", "slow", then "end"
// (the early and abort buttons end the runs) or "return" (return and exit).
std::string PaletteWords(SimScreen& s, QToolBar* bar)
{
    std::string words;
    auto add = [&words](bool on, const char* word) {
        if (on)
            words += std::string(words.empty() ? "" : " ") + word;
    };
    auto button = [&](const char* name) { return s.PaletteButton(name, bar); };
    add(button("PauseButton")->isEnabled(), "pause");
    add(button("PauseButton")->isChecked(), "paused");
    add(button("ViewButton")->isEnabled(), "view");
    add(button("ViewButton")->isChecked(), "shown");
    add(button("PrintButton")->isEnabled(), "print");
    add(button("FastButton")->isEnabled(), "fast");
    add(button("SlowButton")->isEnabled(), "slow");
    const QString early = button("EarlyButton")->property("picture").toString();
    const QString abort = button("AbortButton")->property("picture").toString();
    if (early.startsWith("stopbut") && abort.startsWith("abrtbut"))
        add(true, "end");
    else if (early.startsWith("retnbut") && abort.startsWith("exitbut"))
        add(true, "return");
    return words;
}

// The same of the menu: an item counts as enabled when it and its menu are.
std::string MenuWords(const simMenuObj& m)
{
    std::string words;
    auto add = [&words](bool on, const char* word) {
        if (on)
            words += std::string(words.empty() ? "" : " ") + word;
    };
    auto reachable = [&m](int menu, int item) {
        return m.MenuEnabled(menu) && m.Item(item)->isEnabled();
    };
    add(reachable(1, PauseItemId), "pause");
    add(m.Item(PauseItemId)->text() == "Resume Simulation", "paused");
    add(reachable(2, ViewItemId), "view");
    add(m.Item(ViewItemId)->text() == "Hide", "shown");
    add(reachable(2, ResultsPrintItemId), "print");
    add(reachable(5, FastItemId), "fast");
    add(reachable(5, SlowItemId), "slow");
    if (reachable(1, EarlyTermItemId) && reachable(1, AbortItemId) && !m.MenuEnabled(3))
        add(true, "end");
    else if (!m.MenuEnabled(1) && reachable(3, ReturnItemId) && reachable(3, ExitProgramItemId))
        add(true, "return");
    return words;
}

TEST(SimControlsTest, EachStateOffersItsControls)
{
    struct Case {
        SimState state;
        bool resultsShown;
        double scale;
        const char* words; // as PaletteWords names them
    };
    const Case cases[] = {
        {SimState::Idle, false, 0.1, "pause fast slow end"},
        {SimState::Running, false, 0.1, "pause fast slow end"},
        {SimState::Running, false, MinTimeScale, "pause slow end"},
        {SimState::Paused, false, MaxTimeScale, "pause paused fast end"},
        {SimState::Finishing, false, 0.1, "view return"},
        {SimState::FinalWait, false, 0.1, "view return"},
        {SimState::FinalWait, true, 0.1, "view shown print return"},
    };
    for (const Case& c : cases) {
        SimControlState state;
        state.State = c.state;
        state.Scale = c.scale;
        state.Animated = true;
        state.ResultsShown = c.resultsShown;
        const SimControls k = ControlsFor(state);
        std::string words;
        for (auto [on, word] : {std::pair{k.PauseEnabled, "pause"}, {k.Paused, "paused"},
                                {k.ViewEnabled, "view"}, {k.ResultsShown, "shown"},
                                {k.PrintEnabled, "print"}, {k.FastEnabled, "fast"},
                                {k.SlowEnabled, "slow"}, {k.EndRuns, "end"},
                                {!k.EndRuns, "return"}})
            if (on)
                words += std::string(words.empty() ? "" : " ") + word;
        EXPECT_EQ(words, c.words) << static_cast<int>(c.state);
        // Menus 1 and 3 follow the runs, menu 2 the results, menu 5 the animation.
        EXPECT_EQ(k.RunMenu, k.EndRuns);
        EXPECT_EQ(k.ReturnMenu, !k.EndRuns);
        EXPECT_EQ(k.ResultsMenu, !k.EndRuns);
        EXPECT_TRUE(k.SpeedMenu);
    }
    SimControlState still;
    still.Animated = false;
    still.Scale = 0.1;
    const SimControls k = ControlsFor(still);
    EXPECT_FALSE(k.SpeedMenu || k.FastEnabled || k.SlowEnabled);
}

// Both palettes have their pictures from the start: a button without one
// would show its text, and the palette would lay out and paint otherwise
// (and leave new cached pictures behind at every simulation).
TEST_F(SimulateTest, ThePalettesAreBuiltWithTheirPictures)
{
    SimPalette palettes(*editor->Window(), [](SimCommand, const std::string&) {});
    for (bool small : {false, true}) {
        const QToolBar* bar = palettes.Bar(small);
        ASSERT_NE(bar, nullptr);
        ASSERT_EQ(bar->actions().size(), 8);
        for (const QAction* button : bar->actions()) {
            EXPECT_FALSE(button->icon().isNull()) << button->objectName().toStdString();
            EXPECT_TRUE(button->property("picture").toString().endsWith(small ? "s" : "b"))
                << button->objectName().toStdString();
        }
    }
}

// Through the states of a run both palettes and the menu show the same
// controls: running, paused, ended early from the menu, the final wait with
// the results shown from the palette, then on the other palette, then closed.
TEST_F(SimulateTest, ThePalettesAndTheMenuAgreeInEveryState)
{
    OneBlockModel(true);
    Doc().Sim.TimeSlice = 10.0; // scale 0.1: neither speed limit
    AcceptOptions();
    std::vector<std::pair<std::string, std::string>> seen; // state: palette words
    auto look = [&](SimScreen& s, const std::string& when) {
        const std::string menuWords = MenuWords(*s.Menu());
        for (QToolBar* bar : {s.Palette(false), s.Palette(true)})
            EXPECT_EQ(PaletteWords(s, bar), menuWords) << when;
        seen.emplace_back(when, menuWords);
    };
    bool paused = false;
    onStep = [&](SimScreen& s, double) {
        if (paused)
            return;
        paused = true;
        look(s, "running");
        QTimer::singleShot(0, [&] {
            look(*screen, "paused");
            screen->Menu()->Item(EarlyTermItemId)->trigger();
            look(*screen, "finishing");
        });
        s.PaletteButton("PauseButton")->trigger();
    };
    bool sizeItemsKept = false;
    onFinalWait = [&](SimScreen& s) {
        look(s, "final wait");
        s.PaletteButton("ViewButton")->trigger();
        look(s, "results shown");
        // The palette's view button leaves the size items active.
        sizeItemsKept = s.Menu()->Item(SmallButtChkId)->isEnabled();
        s.Menu()->Item(SmallButtChkId)->trigger();
        look(s, "small palette");
        s.ResultsBox()->close();
        look(s, "results closed");
    };
    Pick(SimulateItemId);
    EXPECT_TRUE(sizeItemsKept);
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"running", "pause fast slow end"},
        {"paused", "pause paused fast slow end"},
        {"finishing", "view return"},
        {"final wait", "view return"},
        {"results shown", "view shown print return"},
        {"small palette", "view shown print return"},
        {"results closed", "view return"},
    };
    EXPECT_EQ(seen, expected);
}

// ---- speed --------------------------------------------------------------------------------

// The palettes and the menu show one state of the fast and slow controls from
// the start, whatever the starting speed.
TEST_F(SimulateTest, PalettesAndMenuStartWithTheSameSpeedControls)
{
    struct Case {
        double timeSlice;
        bool animated;
        bool fast, slow;
    };
    const Case cases[] = {
        {10000000.0, true, false, true}, // the fastest
        {1000000.0, true, true, true},   {10.0, true, true, true},
        {0.00001, true, true, true},     {0.000001, true, true, false}, // the slowest
        {10.0, false, false, false},
    };
    OneBlockModel(false);
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.timeSlice << (c.animated ? " animated" : ""));
        Doc().Sim.TimeSlice = c.timeSlice;
        Doc().Sim.GraphicsOn = c.animated ? 1 : 0;
        AcceptOptions();
        bool seen = false;
        onStep = [&](SimScreen& s, double) {
            if (seen)
                return;
            seen = true;
            for (QToolBar* bar : {s.Palette(false), s.Palette(true)}) {
                EXPECT_EQ(s.PaletteButton("FastButton", bar)->isEnabled(), c.fast);
                EXPECT_EQ(s.PaletteButton("SlowButton", bar)->isEnabled(), c.slow);
            }
            EXPECT_EQ(s.Menu()->Item(FastItemId)->isEnabled(), c.fast);
            EXPECT_EQ(s.Menu()->Item(SlowItemId)->isEnabled(), c.slow);
            EXPECT_EQ(s.Menu()->MenuEnabled(5), c.animated);
            s.Menu()->Item(AbortItemId)->trigger();
        };
        Pick(SimulateItemId);
        EXPECT_TRUE(seen);
        EXPECT_EQ(editor->EditState(), EditIdle);
    }
}

// "Sim Speed : " and eight digits fit the speed pane.
TEST_F(SimulateTest, TheSpeedPaneHoldsTheWidestSpeed)
{
    editor->SimState.Simulating = 1;
    editor->Window()->SetupStatusBar();
    auto* pane = editor->Window()->statusBar()->findChild<QLabel*>("StatusPane0");
    ASSERT_NE(pane, nullptr);
    const QMargins m = pane->contentsMargins();
    for (const char* text : {"Sim Speed : 10000000", "Sim Speed: 10000000", "Sim Speed: 99999999"})
        EXPECT_GE(pane->minimumWidth(),
                  pane->fontMetrics().horizontalAdvance(QString::fromLatin1(text)) + m.left() +
                      m.right())
            << text;
    editor->SimState.Simulating = 0;
    editor->Window()->SetupStatusBar();
}

// ---- the face and the pause button across palette changes -----------------------------------

// The face stays in the view's top-left corner, shown, after the palette is
// hidden and shown again and after each change of its size.
TEST_F(SimulateTest, TheFaceStaysInSightAfterPaletteChanges)
{
    OneBlockModel(true);
    editor->Window()->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(editor->Window()));
    AcceptOptions();
    std::vector<std::string> lost;
    bool done = false;
    onStep = [&](SimScreen& s, double t) {
        if (done || t < 200.0)
            return;
        done = true;
        auto* face = editor->Window()->findChild<QLabel*>("StatusFace");
        ASSERT_NE(face, nullptr);
        QWidget* viewport = editor->Window()->View()->viewport();
        const std::pair<int, const char*> steps[] = {{HideControlItemId, "palette hidden"},
                                                     {HideControlItemId, "palette shown"},
                                                     {SmallButtChkId, "small palette"},
                                                     {LargeButtChkId, "large palette"}};
        for (const auto& [id, what] : steps) {
            s.Menu()->Item(id)->trigger();
            QCoreApplication::processEvents();
            QCoreApplication::processEvents();
            const QRect inView(viewport->mapTo(editor->Window(), QPoint(0, 0)), viewport->size());
            const QRect faceAt(face->mapTo(editor->Window(), QPoint(0, 0)), face->size());
            if (face->isHidden() || !inView.contains(faceAt) ||
                faceAt.topLeft() - inView.topLeft() != QPoint(8, 8))
                lost.push_back(what);
        }
        EXPECT_EQ(s.FaceShown(), 1);
        s.Menu()->Item(AbortItemId)->trigger();
    };
    Pick(SimulateItemId);
    EXPECT_TRUE(done);
    EXPECT_EQ(lost, std::vector<std::string>{});
}

// Paused, the palette changes size: the new palette's pause button is pressed,
// and its first pick resumes.
TEST_F(SimulateTest, ThePauseStateCarriesOverToTheOtherPalette)
{
    OneBlockModel(true);
    AcceptOptions();
    bool shownPressed = false, resumed = false, askedPause = false;
    onStep = [&](SimScreen& s, double t) {
        if (askedPause || t < 300.0)
            return;
        askedPause = true;
        QTimer::singleShot(0, [&] {
            SimScreen& s = *screen;
            s.Menu()->Item(SmallButtChkId)->trigger();
            QAction* pause = s.PaletteButton("PauseButton");
            shownPressed = s.ShownPalette() == s.Palette(true) && pause->isChecked();
            pause->trigger();
            resumed = s.State() == SimState::Running &&
                      s.Menu()->Item(PauseItemId)->text() == "Pause Simulation";
            if (s.State() == SimState::Paused)
                s.Resume(); // leaves the pause all the same
            s.Menu()->Item(AbortItemId)->trigger();
        });
        s.Menu()->Item(PauseItemId)->trigger();
    };
    Pick(SimulateItemId);
    EXPECT_TRUE(askedPause);
    EXPECT_TRUE(shownPressed);
    EXPECT_TRUE(resumed);
}

// ---- the negative-draw warning ------------------------------------------------------------

// A Normal time to failure of mean 0 draws many times not above 0: the first
// shows the box; once its tick is set, no further box comes.
TEST_F(SimulateTest, TheNegativeDrawBoxShowsUntilItsTickIsSet)
{
    OneBlockModel(false);
    RBDBlockObj& pump = *Doc().FindBlock(1);
    const test::Dist normal = test::Normal(0.0, 20.0);
    pump.FailureDist = normal.code;
    pump.FailureParams = normal.params;
    AcceptOptions();
    std::vector<std::string> texts;
    for (bool tick : {false, true})
        script.push_back([&texts, tick](QDialog& d) {
            texts.push_back(d.findChild<QLabel*>("TextLabel")->text().toStdString());
            auto* box = d.findChild<QCheckBox*>("DontShowBox");
            EXPECT_FALSE(box->isChecked());
            box->setChecked(tick);
            d.findChild<QPushButton*>("OKButton")->click();
            return d.result();
        });
    Pick(SimulateItemId);
    EXPECT_EQ(dialogs, (std::vector<std::string>{"SimOptionsBox", "NegExpBox", "NegExpBox"}));
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0], NegativeDrawText());
    EXPECT_NE(texts[0].find("time to failure of 0.000001"), std::string::npos);
    EXPECT_EQ(Doc().Companion.NegDrawWarningOff, 1);
    EXPECT_TRUE(Alerts().empty());
    EXPECT_EQ(finalWaits, 1); // the runs went on to their end
}

// ---- the graph window -----------------------------------------------------------------------

// The chart switched during the runs decides the end-of-run points: only the
// per-trial chart gets the run's own Ao at its end.
TEST_F(SimulateTest, AChartSwitchedDuringTheRunsDecidesTheEndOfRunPoints)
{
    struct Case {
        const char* optionButton; // the chart the options box asks for
        bool rightClick;          // the switch: a right click, else the menu item
        int shownAtEnd;
        int aoPoints; // (0, 1), 20 samples and, per trial, the end-of-run point
    };
    const Case cases[] = {
        {"IntervalButton", false, 1, 22},
        {"PerTrialButton", true, 2, 21},
    };
    OneBlockModel(true);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.optionButton);
        script.push_back([&c](QDialog& d) {
            d.findChild<QCheckBox*>("AvailGraphBox")->setChecked(true);
            d.findChild<QLineEdit*>("SampleBox")->setText("50");
            d.findChild<QRadioButton*>(c.optionButton)->setChecked(true);
            return int(QDialog::Accepted);
        });
        bool switched = false;
        onStep = [&](SimScreen& s, double t) {
            if (switched || t < 300.0)
                return;
            switched = true;
            graphWindowObj* g = s.GraphWindow();
            ASSERT_NE(g, nullptr);
            if (c.rightClick) {
                auto* view = g->findChildren<QChartView*>()[g->Kind() - 1];
                QTest::mousePress(view->viewport(), Qt::RightButton);
            } else {
                const QString item = QString("GraphItem1%1").arg(c.shownAtEnd);
                g->MenuBar()->findChild<QAction*>(item)->trigger();
            }
        };
        int kind = 0;
        QList<QPointF> ao;
        onFinalWait = [&](SimScreen& s) {
            kind = s.GraphWindow()->Kind();
            ao = s.GraphWindow()->Buffered(ChartId::AoChart, 2);
        };
        Pick(SimulateItemId);
        EXPECT_TRUE(switched);
        EXPECT_EQ(kind, c.shownAtEnd);
        EXPECT_EQ(ao.size(), c.aoPoints);
        if (c.aoPoints == 22) {
            EXPECT_EQ(ao.back(), QPointF(1000.0, 0.91));
        }
    }
}

// With the graph the main window's frame fills the upper 65 % of the screen and
// the graph window's frame the lower 35 %, meeting where the main window's
// bottom edge ends (its status bar in sight); afterwards the main window's
// frame fills the screen again.
TEST_F(SimulateTest, TheGraphWindowSitsBelowTheMainWindowsFrame)
{
    OneBlockModel(false);
    MainWindow* window = editor->Window();
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    const QRect area = window->screen()->availableGeometry();
    AcceptOptions(50.0);
    QRect main, graph, bar;
    onFinalWait = [&](SimScreen& s) {
        QCoreApplication::processEvents();
        main = window->frameGeometry();
        graph = s.GraphWindow()->frameGeometry();
        const QStatusBar* status = window->statusBar();
        bar = QRect(status->mapToGlobal(QPoint(0, 0)), status->size());
    };
    Pick(SimulateItemId);
    ASSERT_NE(window->frameGeometry(), window->geometry()) << "the platform frames no window";
    EXPECT_EQ(main, PercentFrame(area, 100.0, 65.0, 0.0, 35.0));
    EXPECT_EQ(graph, GraphWindowFrame(area));
    EXPECT_EQ(graph.top(), main.bottom() + 1);
    EXPECT_TRUE(area.contains(graph));
    EXPECT_FALSE(bar.intersects(graph));
    EXPECT_EQ(window->frameGeometry(), area);
}

// The graph window's Help item and the y-axis box's help button open page 001.
TEST_F(SimulateTest, TheGraphWindowsHelpOpensItsPage)
{
    OneBlockModel(false);
    WriteFile("help/dboxhelp/help001.htm", "<html></html>");
    const QString page = QString::fromStdString(ProgramDir) + "help/dboxhelp/help001.htm";
    AcceptOptions(50.0);
    QStringList fromItem, fromBox;
    onFinalWait = [&](SimScreen& s) {
        graphWindowObj* g = s.GraphWindow();
        ASSERT_NE(g, nullptr);
        g->MenuBar()->findChild<QAction*>("GraphItem41")->trigger();
        fromItem = help.pages;
        // A window with a dialog context of its own would run the box for real.
        if (fromItem.isEmpty())
            return;
        script.push_back([](QDialog& d) {
            d.findChild<QPushButton*>("HelpButton")->click();
            return int(QDialog::Rejected);
        });
        g->MenuBar()->findChild<QAction*>("GraphItem21")->trigger();
        fromBox = help.pages.mid(fromItem.size());
    };
    Pick(SimulateItemId);
    EXPECT_EQ(fromItem, QStringList{page});
    EXPECT_EQ(fromBox, QStringList{page});
    EXPECT_TRUE(Alerts().empty());
}

// ---- the good-path box -------------------------------------------------------------------------

TEST(GoodPathBoxPlace, BesideTheNodeOnTheScreen)
{
    const QRect screen(0, 0, 1600, 1000);
    const QSize box(300, 150);
    struct Case {
        QRect node;
        QPoint at;
    };
    const Case cases[] = {
        {{700, 300, 40, 40}, {569, 364}},   // below
        {{700, 900, 40, 40}, {569, 726}},   // no room below: above
        {{10, 300, 40, 40}, {0, 364}},      // kept on the screen's left edge
        {{700, 0, 40, 1000}, {764, 424}},   // as high as the screen: right
        {{1500, 0, 90, 1000}, {1176, 424}}, // and at its right edge: left
    };
    for (const Case& c : cases) {
        const QRect place = GoodPathBoxPlace(c.node, box, screen);
        EXPECT_EQ(place.topLeft(), c.at) << c.node.x() << "," << c.node.y();
        EXPECT_EQ(place.size(), box);
        EXPECT_FALSE(place.intersects(c.node));
        EXPECT_TRUE(screen.contains(place));
    }
}

// In the window the box sits beside the node it asks about, which stays in sight.
TEST_F(SimulateTest, TheGoodPathBoxLeavesItsNodeInSight)
{
    Document& doc = Doc();
    test::DiagramBuilder build(doc);
    RBDNodeObj& s = build.Start();
    RBDNodeObj& j = build.Join(0, "join");
    RBDNodeObj& e = build.End();
    for (int i = 0; i < 3; ++i) {
        RBDBlockObj& b = build.Block("b" + std::to_string(i), test::Fixed(100), test::Fixed(10));
        build.Link(s, b);
        build.Link(b, j);
    }
    build.Link(j, e);
    j.KofNText.clear();
    j.PositionX = 40;
    j.PositionY = 30;
    doc.NumObjects = doc.NumBlocks + doc.NumNodes;
    editor->ModelOpen = 1;
    editor->RefreshDrawing();
    menu->EnableAllItems();
    editor->Window()->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(editor->Window()));

    QRect node, box;
    script.push_back([&](QDialog& d) {
        d.show();
        QCoreApplication::processEvents();
        const DiagramView* view = editor->Window()->View();
        const QRect inView =
            view->mapFromScene(editor->Scene()->FindItem("RBDNode", j.Id)->sceneBoundingRect())
                .boundingRect();
        node = QRect(view->viewport()->mapToGlobal(inView.topLeft()), inView.size());
        box = d.frameGeometry();
        d.hide();
        return int(QDialog::Rejected);
    });
    Pick(SimulateItemId);
    ASSERT_FALSE(node.isEmpty());
    EXPECT_TRUE(editor->Window()->View()->viewport()->rect().contains(
        editor->Window()->View()->viewport()->mapFromGlobal(node.center())));
    EXPECT_FALSE(box.intersects(node)) << box.x() << "," << box.y() << " " << node.x() << ","
                                       << node.y();
}

// ---- the inactive look ------------------------------------------------------------------------

// A block replaced by a link in the current phase (its symbol erased) shows
// no symbol on the animated diagram, only its name.
TEST(InactiveBlock, ShowsItsNameOnly)
{
    Document doc;
    test::DiagramBuilder build(doc);
    RBDBlockObj& b = build.Block("Pump", test::Fixed(100), test::Fixed(10));
    QGraphicsScene scene;
    auto* item = new BlockItem(b);
    scene.addItem(item);
    SceneLook look;
    look.Animated = true;
    item->Sync(look);
    // Pixels painted by the symbol, at 200 pixels a world unit.
    auto symbolPixels = [item] {
        QImage image(140, 120, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter p(&image);
        p.scale(200.0, 200.0);
        p.translate(0.1, 0.1);
        item->paint(&p, nullptr, nullptr);
        p.end();
        int n = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                n += qAlpha(image.pixel(x, y)) > 0;
        return n;
    };
    ASSERT_GT(symbolPixels(), 1000);
    b.SymbolErased = true;
    item->Sync(look);
    EXPECT_EQ(symbolPixels(), 0);
    ASSERT_NE(item->LabelLayer(), nullptr);
    EXPECT_TRUE(item->LabelLayer()->isVisible());
    EXPECT_EQ(item->ShownLabels(), QStringList{"Pump"});
}

// ---- exceptions in the screen's actions -------------------------------------------------------

// Printing the results throws: an ordinary error is told as an internal error
// of that action and the screen waits on; a fatal error ends the program
// through the Simulate command, with the editor given back first.
struct ThrowingPrinter : RecordingTablePrinter {
    bool fatal = false;
    void PrintPages(const PrintJob&) override
    {
        if (fatal)
            throw sim::FatalError("The printer went up in smoke.");
        throw std::runtime_error("printer on fire");
    }
};

TEST_F(SimulateTest, AnExceptionInAnActionStaysInsideTheScreen)
{
    // Kept beyond each pass: the editor of the pass keeps its printer.
    ThrowingPrinter printers[2];
    for (const bool fatal : {false, true}) {
        SCOPED_TRACE(fatal ? "fatal" : "ordinary");
        ThrowingPrinter& printer = printers[fatal ? 1 : 0];
        printer.fatal = fatal;
        Rebuild([&printer](EditorServices& s) { s.Tables = &printer; });
        quits = 0;
        finalWaits = 0;
        alertPrompt.requests.clear();
        OneBlockModel(false);
        AcceptOptions();
        returnAtFinalWait = false;
        bool waitingOn = false;
        onFinalWait = [&](SimScreen& s) {
            s.PaletteButton("ViewButton")->trigger();
            s.PaletteButton("PrintButton")->trigger();
            waitingOn = s.State() == SimState::FinalWait;
            if (!fatal)
                s.PaletteButton("EarlyButton")->trigger();
        };
        Pick(SimulateItemId);
        EXPECT_EQ(finalWaits, 1);
        EXPECT_TRUE(waitingOn);
        ASSERT_EQ(Alerts().size(), 1u);
        if (fatal) {
            EXPECT_EQ(Alerts()[0].lines,
                      (std::vector<std::string>{"The printer went up in smoke.     ",
                                                "KELVOR 4 ends now.     "}));
            EXPECT_EQ(quits, 1);
            EXPECT_TRUE(editor->Closed);
        } else {
            EXPECT_EQ(Alerts()[0].lines,
                      (std::vector<std::string>{
                          "ERROR: Internal error in \"Print the results\": printer on fire     ",
                          "The action was stopped; the simulation screen stays up.     "}));
            EXPECT_EQ(quits, 0);
            EXPECT_EQ(editor->SimState.ResultsAvailable, 1);
        }
        EXPECT_EQ(editor->SimState.Simulating, 0);
        // The program's close leaves the editor busy.
        EXPECT_EQ(editor->EditState(), fatal ? EditBusy : EditIdle);
        EXPECT_TRUE(editor->Window()->findChildren<QToolBar*>().isEmpty());
    }
}

} // namespace
} // namespace kelvor::testing
