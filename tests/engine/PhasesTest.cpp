// Mission phases: the sorting of elements at a phase change, a block's and an
// event's change of phase value (flags, path, interrupt, release), and whole
// phased missions compared by their exact event logs: stress carried over a
// change, blocks replaced by a link or cut while failed, a node whose k changes,
// the order of the lists while the system is red, an event that fires again.

#include "EngineFixtures.h"

#include "engine/ResultsTable.h"
#include "platform/random/RandomStream.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace kelvor {
namespace {

using namespace test;

std::string ChangingLine(double t, int phase)
{
    return EventLine(t, "System", "  Changing to Phase  " + std::to_string(phase));
}

std::string ReconfiguredLine(double t, const std::string& name, int phase, const char* system)
{
    return EventLine(t, name, "  Reconfigured for Phase " + std::to_string(phase) + "        ",
                     system);
}

// ---- sorting at a phase change -------------------------------------------------------------------

TEST(PhaseChange, ElementsAreSortedByTheirValuesAndStatus)
{
    enum List { None, Up, Down, Stress };
    struct Case {
        bool event;
        int from, to, status;
        List expected;
    };
    const Case cases[] = {
        // ordinary blocks: by the two values only
        {false, 100, 100, 3, None},  {false, -1, 0, 4, Up},     {false, -1, 150, 3, Up},
        {false, 0, -1, 3, Down},     {false, 0, 100, 4, Down},  {false, 100, 0, 3, Up},
        {false, 100, -1, 4, Down},   {false, 100, 200, 3, Stress}, {false, -1, -1, 3, None},
        {false, 0, 0, 3, None},
        // events that fire again go by their status
        {true, 2, 2, 0, Down},       {true, 2, 2, 1, Down},     {true, 2, 2, 2, Up},
        {true, 1, 1, 1, None},       {true, 1, 2, 0, Down},     {true, 1, 2, 2, Up},
        {true, 2, 1, 1, Down},       {true, 2, 1, 2, Up},       {true, -1, 2, 0, Up},
        {true, 0, 2, 2, Down},       {true, 2, -1, 2, Down},    {true, 2, 0, 1, Up},
        {true, -1, -1, 2, None},
    };
    Document doc;
    DiagramBuilder d(doc);
    HeadlessHost host;
    SystemStatistics stats;
    Simulation sim(doc, host, stats);
    std::vector<RBDBlockObj*> expected[4];
    for (const Case& c : cases) {
        RBDBlockObj& b = c.event ? d.Event("E", 0.5) : d.Block("B", Fixed(1), Fixed(1));
        SetPhaseValues(b, {c.from, c.to});
        b.BlockStatus = c.status;
        sim.Phases.Blocks.push_back(&b);
        expected[c.expected].push_back(&b);
    }
    // Nodes: listed up when k falls, down when it rises.
    RBDNodeObj& same = d.Join(2);
    RBDNodeObj& rises = d.Join(2);
    RBDNodeObj& falls = d.Join(3);
    SetPhaseValues(same, {2, 2});
    SetPhaseValues(rises, {2, 3});
    SetPhaseValues(falls, {3, 1});
    sim.Phases.Nodes = {&same, &rises, &falls};

    sim.Phases.Classify(1, 2);
    EXPECT_EQ(sim.Phases.UpBlocks, expected[Up]);
    EXPECT_EQ(sim.Phases.DownBlocks, expected[Down]);
    EXPECT_EQ(sim.Phases.StressBlocks, expected[Stress]);
    EXPECT_EQ(sim.Phases.UpNodes, std::vector<RBDNodeObj*>{&falls});
    EXPECT_EQ(sim.Phases.DownNodes, std::vector<RBDNodeObj*>{&rises});
}

// ---- ChangePhases on one block -------------------------------------------------------------------

sim::Task<> Call(std::function<void()> f)
{
    f();
    co_return;
}

sim::Task<> WaitAndRecord(sim::Kernel& kernel, double d, sim::WaitResult& result)
{
    const sim::WaitResult r = co_await kernel.Wait(d);
    result = r;
}

sim::Task<> WaitOnTrigger(sim::TriggerObj& trigger, bool& released)
{
    const sim::WaitResult r = co_await trigger.Wait();
    released = r == sim::WaitResult::Elapsed;
}

// start -> B -> end with the run state that ChangePhases needs, B in a chosen
// state: its status, its flags for the old value and its path (lost when it
// is cut, or failed and not linked).
struct PhaseBench {
    Document doc;
    HeadlessHost host;
    SystemStatistics stats;
    Simulation sim{doc, host, stats};
    RBDBlockObj* b = nullptr;
    RBDNodeObj* end = nullptr;
    bool interrupted = false;
    bool released = false;

    PhaseBench(bool event, bool cold)
    {
        DiagramBuilder d(doc);
        RBDNodeObj& start = d.Start();
        end = &d.End();
        b = event ? &d.Event("B", 0.5) : &d.Block("B", Fixed(100), Fixed(10));
        if (cold)
            b->SparingType = SparingColdPool;
        d.Chain(start, {b}, *end);
        d.Finish();
        sim.SimSystem = std::make_unique<SystemObj>(sim);
        sim.System.UpTrigger = std::make_unique<sim::TriggerObj>(sim.Kernel);
        sim.Blocks.RunOf(*b).PhaseTrigger = std::make_unique<sim::TriggerObj>(sim.Kernel);
        sim.PathState.ResetLinkCounts(doc.NumLinks);
        for (int j = 1; j <= doc.NumNodes; ++j) {
            sim.Node(j).InitForRun(sim);
            sim.Node(j).ResetForRun(sim);
        }
        sim.SimSystem->InitStatus();
        b->GoodInputs = b->LiveInputs = b->InLinks;
        b->K = b->KPermanent = 1;
        b->PhaseStress = 1.0;
    }

    static bool Up(bool event, int status)
    {
        return event ? status != 2 : (status == 3 || status == 7 || status == 9 || status == 10);
    }
    bool PathGood() const
    {
        return b->LinkedInPhase || (!b->CutInPhase && Up(b->IsEvent, b->BlockStatus));
    }

    void Prepare(int oldValue, int status)
    {
        b->BlockStatus = status;
        b->ActiveInPhase = oldValue >= 1;
        b->CutInPhase = oldValue == -1;
        b->LinkedInPhase = oldValue == 0;
        if (!Up(b->IsEvent, status)) {
            sim.System.FailedBlocks = 1;
            sim.SimSystem->ChangeStatus(1);
        }
        if (!PathGood())
            sim.Blocks.SignalDown(*b); // the system turns red
    }

    // Calls ChangePhases at time 1 while an activity of the block waits out
    // its time to failure and another waits on the block's phase trigger.
    void Change(int oldValue, int newValue)
    {
        static int tag;
        sim::WaitResult operated = sim::WaitResult::Elapsed;
        const char* method = b->SparingType == SparingColdPool ? "OperateWithColdStandbys" : "Operate";
        sim.Kernel.TellMethod(b, method, 0.0,
                              [this, &operated] { return WaitAndRecord(sim.Kernel, 100.0, operated); });
        sim.Kernel.TellMethod(&tag, "Parked", 0.0, [this] {
            return WaitOnTrigger(*sim.Blocks.RunOf(*b).PhaseTrigger, released);
        });
        sim.Kernel.TellMethod(&tag, "Change", 1.0,
                              [this, oldValue, newValue] {
                                  return Call([=, this] { sim.Blocks.ChangePhases(*b, oldValue, newValue); });
                              });
        sim.Kernel.StartSimulation();
        interrupted = operated == sim::WaitResult::Interrupted;
    }
};

// When a change releases the block (fire) or ends its operating wait
// (interrupt), by the status of the block.
enum class When { Never, Always, Up, NotFailed };

bool Applies(When when, bool up, bool failed)
{
    switch (when) {
    case When::Always: return true;
    case When::Up: return up;
    case When::NotFailed: return !failed;
    default: return false;
    }
}

TEST(PhaseChange, OrdinaryBlockKeepsItsPathCountRight)
{
    struct Row {
        int from, to;
        When fire, interrupt;
    };
    const Row rows[] = {
        {-1, 0, When::Never, When::Never},    {-1, 150, When::Up, When::Never},
        {0, -1, When::Never, When::Never},    {0, 150, When::NotFailed, When::Never},
        {150, -1, When::Never, When::Up},     {150, 0, When::Never, When::NotFailed},
        {150, 50, When::Never, When::Up},
    };
    for (bool cold : {false, true}) {
        for (const Row& row : rows) {
            for (int status : {3, 7, 9, 10, 4, 5, 8}) {
                SCOPED_TRACE(std::to_string(row.from) + " -> " + std::to_string(row.to) +
                             ", status " + std::to_string(status) + (cold ? ", cold" : ""));
                PhaseBench f(false, cold);
                f.Prepare(row.from, status);
                f.Change(row.from, row.to);
                RBDBlockObj& b = *f.b;
                const bool up = PhaseBench::Up(false, status);
                EXPECT_EQ(b.BlockStatus, status);
                EXPECT_DOUBLE_EQ(b.PhaseStress, row.to * 0.01);
                EXPECT_EQ(b.ActiveInPhase, row.to >= 1 ? 1 : 0);
                EXPECT_EQ(b.CutInPhase, row.to == -1 ? 1 : 0);
                EXPECT_EQ(b.LinkedInPhase, row.to == 0 ? 1 : 0);
                // The path counter follows the flags and status, and so do the
                // end node and the system colour.
                EXPECT_EQ(b.GoodInputs, f.PathGood() ? 1 : 0);
                EXPECT_EQ(f.end->NodeStatus, f.PathGood() ? NodeGood : NodeDown);
                EXPECT_EQ(f.sim.SimSystem->Status, !f.PathGood() ? 2 : up ? 0 : 1);
                EXPECT_EQ(f.released, Applies(row.fire, up, !up));
                EXPECT_EQ(f.interrupted, Applies(row.interrupt, up, !up));
                EXPECT_TRUE(f.host.Alerts.empty());
            }
        }
    }
}

TEST(PhaseChange, EventKeepsItsPathCountRight)
{
    struct Row {
        int from, to;
        int cut, linked; // after the change
    };
    const Row rows[] = {
        {-1, 0, 0, 1}, {-1, 1, 0, 0}, {-1, 2, 1, 0}, {0, -1, 1, 0}, {0, 1, 0, 0},
        {0, 2, 0, 1},  {1, -1, 1, 0}, {2, -1, 1, 0}, {1, 0, 0, 1},  {2, 0, 0, 1},
        {1, 1, 0, 0},  {2, 1, 0, 0},  {1, 2, 0, 0},  {2, 2, 0, 0},
    };
    for (const Row& row : rows) {
        for (int status : {0, 1, 2}) {
            SCOPED_TRACE(std::to_string(row.from) + " -> " + std::to_string(row.to) +
                         ", status " + std::to_string(status));
            PhaseBench f(true, false);
            f.Prepare(row.from, status);
            f.Change(row.from, row.to);
            RBDBlockObj& b = *f.b;
            const bool up = status != 2;
            EXPECT_EQ(b.BlockStatus, status);
            EXPECT_EQ(b.ActiveInPhase, row.to >= 1 ? 1 : 0);
            EXPECT_EQ(b.CutInPhase, row.cut);
            EXPECT_EQ(b.LinkedInPhase, row.linked);
            EXPECT_EQ(b.GoodInputs, f.PathGood() ? 1 : 0);
            EXPECT_EQ(f.sim.SimSystem->Status, !f.PathGood() ? 2 : up ? 0 : 1);
            // Value 2 fires the event again, which draws and sets its path itself.
            EXPECT_EQ(f.released, row.to == 2);
            EXPECT_FALSE(f.interrupted);
            EXPECT_TRUE(f.host.Alerts.empty());
        }
    }
}

TEST(PhaseChange, PairsOutsideTheTablesAreReported)
{
    struct Case {
        bool event;
        int from, to;
    };
    for (const Case& c : {Case{false, -1, -1}, Case{false, 0, 0}, Case{false, -2, 100},
                          Case{false, 100, -2}, Case{true, -1, -1}, Case{true, 0, 0},
                          Case{true, 3, 1}, Case{true, 1, 3}}) {
        SCOPED_TRACE(std::to_string(c.from) + " -> " + std::to_string(c.to));
        PhaseBench f(c.event, false);
        f.Prepare(c.from, c.event ? 1 : 3);
        const int good = f.b->GoodInputs;
        f.Change(c.from, c.to);
        EXPECT_EQ(f.host.AlertTexts(),
                  std::vector<std::string>{c.event ? "Error in 'ChangePhases' - isEvent section!     "
                                                   : "Error in Method 'ChangePhases'!     "});
        EXPECT_TRUE(f.host.Alerts[0].isError);
        EXPECT_EQ(f.b->GoodInputs, good);
        EXPECT_FALSE(f.released);
        EXPECT_FALSE(f.interrupted);
    }
}

// ---- phased missions --------------------------------------------------------------------------------

// start -> blocks in series -> end.
struct PhasedSeries {
    Document doc;
    DiagramBuilder d{doc};
    RBDNodeObj& start = d.Start();
    RBDNodeObj& end = d.End();
    std::vector<RBDBlockObj*> blocks;
    RBDBlockObj& Add(const std::string& name, const test::Dist& failure, const test::Dist& repair,
                     const std::vector<int>& values = {})
    {
        blocks.push_back(&d.Block(name, failure, repair));
        if (!values.empty())
            SetPhaseValues(*blocks.back(), values);
        return *blocks.back();
    }
    void Finish()
    {
        d.Chain(start, blocks, end);
        d.Finish();
    }
};

// Stress 100 then 200 from time 60: the operating wait is cut at the change and
// the rest of the time to failure, in unstressed time as kept at the start of
// the wait (40), runs at the new stress (20). For a cold-standby block the
// change interrupts "OperateWithColdStandbys".
TEST(PhasedMission, StressCarriesTheRestOfTheTimeToFailure)
{
    for (bool cold : {false, true}) {
        SCOPED_TRACE(cold ? "cold standby" : "ordinary");
        PhasedSeries m;
        RBDBlockObj& b = m.Add("B", Fixed(100.0), Fixed(10.0), {100, 200});
        if (cold) {
            m.d.Pool("CS", PoolTypeCold, 1);
            test::UseColdStandbys(b, "CS", 1.0, 0.0);
        }
        m.Finish();
        SetPhaseEnds(m.doc, {60.0, 1000.0});
        EngineRun run(m.doc);
        run.sim.PhaseSimulationOn = 1;
        const auto log = run.OpenEventLog();
        ASSERT_TRUE(run.Run(145.0));

        const std::string change = ChangingLine(60.0, 2) + ReconfiguredLine(60.0, "B", 2, kGreen);
        const std::string after =
            cold ? FailedLine(80.0, "B", 80.0, kYellow) +
                       EventLine(80.0, "B", "  Switched to a cold-standby      ", kYellow) +
                       EventLine(90.0, "CS", "  Incremented, RepairTime=10.000000", kGreen) +
                       FailedLine(130.0, "B", 50.0, kYellow) +
                       EventLine(130.0, "B", "  Switched to a cold-standby      ", kYellow) +
                       EventLine(140.0, "CS", "  Incremented, RepairTime=10.000000", kGreen)
                 : FailedLine(80.0, "B", 80.0, kRed) + RepairedLine(90.0, "B", 10.0, kGreen) +
                       FailedLine(140.0, "B", 50.0, kRed);
        EXPECT_EQ(test::ReadFile(log), WholeLog(145.0, change + after));
        const auto& panes = run.host.PaneTexts;
        EXPECT_EQ(std::count(panes.begin(), panes.end(), std::pair<int, std::string>{3, "In Phase 2"}),
                  1);
        EXPECT_DOUBLE_EQ(b.PhaseStress, 2.0);
    }
}

// B operates 50 in phase 1 and is replaced by a link in phase 2, parked on its
// phase trigger when the run ends at 80: the 50 it operated is still charged.
// Ending at 120 (operating again since 100) charges 50 + 20.
TEST(PhasedMission, ParkedBlockIsChargedTheTimeItOperated)
{
    for (const auto& [stop, cost] : {std::pair{80.0, 50.0}, std::pair{120.0, 70.0}}) {
        SCOPED_TRACE(stop);
        PhasedSeries m;
        RBDBlockObj& b = m.Add("B", Fixed(1000.0), Fixed(10.0), {100, 0});
        b.OperatingCost = 1.0;
        m.Finish();
        SetPhaseEnds(m.doc, {50.0, 100.0});
        EngineRun run(m.doc);
        run.sim.PhaseSimulationOn = 1;
        run.sim.Options.CostAnalysisOn = 1;
        ASSERT_TRUE(run.Run(stop));
        EXPECT_DOUBLE_EQ(run.sim.Blocks.Runs.at(0).Costs.Operating, cost);
    }
}

// B fails at 40 and is in repair until 70 when phase 2 begins at 50. Replaced
// by a link, its path comes back at once and stays good after the repair; cut,
// its path stays lost until phase 1 returns at 100, which also releases the
// block from its phase trigger (it fails again 40 later).
TEST(PhasedMission, FailedBlockReplacedByALinkOrCut)
{
    struct Case {
        int value;
        std::string lines;
    };
    const Case cases[] = {
        {0, FailedLine(40.0, "B", 40.0, kRed) + ChangingLine(50.0, 2) +
                ReconfiguredLine(50.0, "B", 2, kYellow) + RepairedLine(70.0, "B", 30.0, kGreen) +
                ChangingLine(100.0, 1) + ReconfiguredLine(100.0, "B", 1, kGreen) +
                FailedLine(140.0, "B", 40.0, kRed)},
        {-1, FailedLine(40.0, "B", 40.0, kRed) + ChangingLine(50.0, 2) +
                 ReconfiguredLine(50.0, "B", 2, kRed) + RepairedLine(70.0, "B", 30.0, kRed) +
                 ChangingLine(100.0, 1) + ReconfiguredLine(100.0, "B", 1, kGreen) +
                 FailedLine(140.0, "B", 40.0, kRed)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        PhasedSeries m;
        RBDBlockObj& b = m.Add("B", Fixed(40.0), Fixed(30.0), {100, c.value});
        m.Finish();
        SetPhaseEnds(m.doc, {50.0, 100.0});
        EngineRun run(m.doc);
        run.sim.PhaseSimulationOn = 1;
        const auto log = run.OpenEventLog();
        ASSERT_TRUE(run.Run(145.0));
        EXPECT_EQ(test::ReadFile(log), WholeLog(145.0, c.lines));
        EXPECT_EQ(b.BlockStatus, 4);
        EXPECT_EQ(b.GoodInputs, 0);
    }
}

// A 2-of-3 node with one input failed needs 3 in phase 2: it goes down at the
// change and takes the system down; back at k = 2 it comes up degraded.
TEST(PhasedMission, NodeWhoseKChangesByPhase)
{
    Document doc;
    DiagramBuilder d(doc);
    RBDNodeObj& start = d.Start();
    RBDNodeObj& end = d.End();
    RBDNodeObj& join = d.Join(2, "join");
    SetPhaseValues(join, {2, 3});
    for (const auto& [name, ttf] : {std::pair{"A", 1000.0}, {"B", 1000.0}, {"C", 10.0}}) {
        RBDBlockObj& b = d.Block(name, Fixed(ttf), Fixed(1000.0));
        d.Link(start, b);
        d.Link(b, join);
    }
    d.Link(join, end);
    d.Finish();
    SetPhaseEnds(doc, {50.0, 100.0});
    EngineRun run(doc);
    run.sim.PhaseSimulationOn = 1;
    const auto log = run.OpenEventLog();
    ASSERT_TRUE(run.Run(145.0));
    EXPECT_EQ(test::ReadFile(log),
              WholeLog(145.0, FailedLine(10.0, "C", 10.0, kYellow) + ChangingLine(50.0, 2) +
                                  ReconfiguredLine(50.0, "join", 2, kRed) + ChangingLine(100.0, 1) +
                                  ReconfiguredLine(100.0, "join", 1, kYellow)));
    EXPECT_EQ(join.K, 2);
    EXPECT_EQ(run.sim.System.Failures, 1);
}

// start -> A -> N -> end with N at k 1 in both phases: its one in-link deleted
// and drawn again, N still needs that input, so A's failures take the system
// down half the time.
TEST(PhasedMission, NodeWhoseOnlyInLinkWasRedrawnStillNeedsIt)
{
    Document doc;
    DiagramBuilder d(doc);
    RBDNodeObj& n = d.Join(1, "N");
    SetPhaseValues(n, {1, 1});
    d.Chain(d.Start(), {&d.Block("A", Fixed(10.0), Fixed(10.0))}, n);
    d.Link(n, d.End());
    n.AdjustLinkCount(2); // the link from A deleted ...
    n.AdjustLinkCount(0); // ... and drawn again
    EXPECT_EQ(n.PhaseValues, (std::vector<int>{1, 1}));
    d.Finish();
    SetPhaseEnds(doc, {50.0, 100.0});
    EngineRun run(doc);
    run.sim.PhaseSimulationOn = 1;
    ASSERT_TRUE(run.Run(100.0));
    EXPECT_DOUBLE_EQ(run.sim.Stats.AoOverRuns.Stats.Mean(), 0.5);
    EXPECT_EQ(run.sim.System.Failures, 5);
}

// ---- phase changes at a run's edges ----------------------------------------------------------------

// start -> A, B, C -> vote -> end: the vote needs all three in phase 1 and
// one in phase 2. A and B never fail; C fails at `cFails`, in phase 2, and
// stays in repair long after.
struct PhasedVote {
    Document doc;
    RBDNodeObj* vote = nullptr;
    // `lasting`: when A and B fail, and how long C's repair takes.
    PhasedVote(const std::vector<double>& ends, double cFails, double lasting = 1e6)
    {
        DiagramBuilder d(doc);
        RBDNodeObj& start = d.Start();
        RBDNodeObj& end = d.End();
        vote = &d.Join(3, "vote");
        SetPhaseValues(*vote, {3, 1});
        for (const auto& [name, ttf] : {std::pair{"A", lasting}, {"B", lasting}, {"C", cFails}}) {
            RBDBlockObj& b = d.Block(name, Fixed(ttf), Fixed(lasting));
            d.Link(start, b);
            d.Link(b, *vote);
        }
        d.Link(*vote, end);
        d.Finish();
        SetPhaseEnds(doc, ends);
    }
};

// The mission is its phases: the run stops by time at the end of phase 2,
// where the cycle would begin again with k = 3 while C is in repair. No
// change is made at the stop time, so the system never goes down, as with a
// stop a little earlier. Phases of 0.2 and 0.7 add up to a hair less than
// 0.9: the change is still known to fall at a stop time of 0.9.
TEST(PhasedMission, NoPhaseChangeAtTheStopTimeOfARunStoppedByTime)
{
    struct Case {
        const char* name;
        std::vector<double> ends;
        double cFails, stop;
        const char* headline;
    };
    const Case cases[] = {
        {"stop at the end of phase 2", {50.0, 100.0}, 60.0, 100.0, "R(t=100.000000) =1.000000"},
        {"stop 0.001 earlier", {50.0, 100.0}, 60.0, 99.999, "R(t=99.999000) =1.000000"},
        {"phases adding up short of the stop", {0.2, 0.9}, 0.5, 0.9, "R(t=0.900000) =1.000000"},
    };
    // What the results table counts: system failures, runs with a down time,
    // per cent red.
    std::vector<std::vector<std::string>> counts;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PhasedVote m(c.ends, c.cFails);
        EngineRun run(m.doc);
        run.sim.PhaseSimulationOn = 1;
        const auto log = run.OpenEventLog();
        ASSERT_TRUE(run.Run(c.stop));

        const double change = c.ends.front();
        EXPECT_EQ(test::ReadFile(log),
                  WholeLog(c.stop, ChangingLine(change, 2) + ReconfiguredLine(change, "vote", 2, kGreen) +
                                       FailedLine(c.cFails, "C", c.cFails, kYellow)));
        EXPECT_EQ(m.vote->K, 1);
        const auto& panes = run.host.PaneTexts;
        EXPECT_EQ(std::count(panes.begin(), panes.end(), std::pair<int, std::string>{3, "In Phase 1"}), 0);
        EXPECT_EQ(run.sim.System.Failures, 0);

        const TextTable& t = *run.sim.FinalResultsTable;
        EXPECT_EQ(t.Cell(1, 1), c.headline);
        EXPECT_EQ(t.Cell(2, 2), "1.0000000000");
        EXPECT_EQ(t.Cell(1, 4), "MDT (0 runs)");
        EXPECT_EQ(t.Cell(1, 10), "System Failures");
        EXPECT_EQ(t.Cell(2, 10), "0.000000");
        counts.push_back({t.Cell(2, 10), t.Cell(4, 10), t.Cell(1, 4), t.Cell(2, 9),
                          t.Cell(1, 1).substr(t.Cell(1, 1).find(" =") + 2)});
    }
    // A stop at the end of phase 2 counts what a stop just before it counts.
    EXPECT_EQ(counts[0], counts[1]);
}

// The same mission, C failing in the first phase 2: every return to phase 1
// takes the system down. With a
// one-decimal cycle length c and a stop after n whole cycles, typed as
// decimals, the change due at the stop is never made, however the sum
// (n - 1) x c + c rounds: n - 1 downings, as with a stop a hair earlier.
TEST(PhasedMission, PhaseChangeWithinRoundingOfTheStopTimeIsNotMade)
{
    int rounded = 0;
    for (int tenths = 2; tenths <= 20; ++tenths) {
        char text[32];
        std::snprintf(text, sizeof text, "%d.%d", tenths / 10, tenths % 10);
        const double cycle = std::stod(text);
        PhasedVote m({0.1, cycle}, 0.1 + (cycle - 0.1) / 2);
        for (int n = 2; n <= 60; ++n) {
            std::snprintf(text, sizeof text, "%d.%d", n * tenths / 10, n * tenths % 10);
            const double stop = std::stod(text);
            if (static_cast<double>(n - 1) * cycle + cycle < stop)
                ++rounded;
            EngineRun run(m.doc);
            run.sim.PhaseSimulationOn = 1;
            ASSERT_TRUE(run.Run(stop));
            char downings[32];
            std::snprintf(downings, sizeof downings, "%.6f", static_cast<double>(n - 1));
            ASSERT_EQ(run.sim.FinalResultsTable->Cell(2, 10), downings)
                << "cycle " << cycle << ", stop " << text;
        }
    }
    // The sweep holds cases that round below the stop.
    EXPECT_GT(rounded, 50);
}

// Large stop times: the tolerance for rounding is a few units in the last
// place, never a typed unit (0.000001). Cycle lengths typed with up to six
// decimals, stops at n whole cycles up to the largest stop the options box
// takes: a stop at the change itself makes n - 1 downings, a stop one typed
// unit later n. A is cut in phase 2 of a mission of phases ending at 1e7
// and 2e7 and stopped just after the first change: the change is made.
TEST(PhasedMission, PhaseChangeOneTypedUnitBeforeTheStopIsMadeAtAnyStopTime)
{
    {
        Document doc;
        RBDBlockObj& a = *SeriesDiagram(doc, 1, Fixed(1e12), Fixed(1.0)).front();
        SetPhaseValues(a, {100, -1});
        SetPhaseEnds(doc, {1e7, 2e7});
        EngineRun run(doc);
        run.sim.PhaseSimulationOn = 1;
        ASSERT_TRUE(run.Run(std::stod("10000000.000005")));
        EXPECT_EQ(run.sim.FinalResultsTable->Cell(1, 1), "R(t=10000000.000005) =0.000000");
    }

    constexpr long long kMostMicro = 999999999999999; // 999,999,999.999999
    const auto typed = [](long long micro) {
        char text[40];
        std::snprintf(text, sizeof text, "%lld.%06lld", micro / 1000000, micro % 1000000);
        return std::string(text);
    };
    int cases = 0;
    for (const long long cycle : {300000LL, 1100000LL, 123456789LL, 76543210000LL, 9876543210987LL,
                                  10000000000000LL, 33333333333333LL, 123456789123457LL,
                                  333333333333333LL, 499999999999999LL}) {
        const double c = std::stod(typed(cycle));
        const double phase1 = std::stod(typed(cycle / 2));
        PhasedVote m({phase1, c}, phase1 + (c - phase1) / 2, 1e12);
        for (long long n = 1; n <= 40 && n * cycle < kMostMicro; ++n) {
            for (const long long later : {0, 1}) {
                const std::string stop = typed(n * cycle + later);
                EngineRun run(m.doc);
                run.sim.PhaseSimulationOn = 1;
                ASSERT_TRUE(run.Run(std::stod(stop)));
                char downings[32];
                std::snprintf(downings, sizeof downings, "%.6f", static_cast<double>(n - 1 + later));
                ASSERT_EQ(run.sim.FinalResultsTable->Cell(2, 10), downings)
                    << "cycle " << typed(cycle) << ", stop " << stop;
                ++cases;
            }
        }
    }
    EXPECT_GT(cases, 300);
}

// Stopped after one system failure, the same mission goes on past the end
// of phase 2: the cycle begins again at 100 with k = 3 and takes the system
// down while C is in repair; phase 2 brings it back at 150, which ends the
// run.
TEST(PhasedMission, RunStoppedByFailuresCyclesPastTheLastPhaseEnd)
{
    PhasedVote m({50.0, 100.0}, 60.0);
    EngineRun run(m.doc);
    run.sim.PhaseSimulationOn = 1;
    run.sim.Options.RunStopByTime = 0;
    const auto log = run.OpenEventLog();
    ASSERT_TRUE(run.Run(1.0));

    EXPECT_EQ(test::ReadFile(log),
              WholeLog(150.0, ChangingLine(50.0, 2) + ReconfiguredLine(50.0, "vote", 2, kGreen) +
                                  FailedLine(60.0, "C", 60.0, kYellow) + ChangingLine(100.0, 1) +
                                  ReconfiguredLine(100.0, "vote", 1, kRed) + ChangingLine(150.0, 2) +
                                  ReconfiguredLine(150.0, "vote", 2, kYellow)));
    EXPECT_EQ(run.sim.System.Failures, 1);
    const TextTable& t = *run.sim.FinalResultsTable;
    EXPECT_EQ(t.Cell(1, 4), "MDT");
    EXPECT_EQ(t.Cell(2, 4), "50.000000");
    EXPECT_EQ(t.Cell(1, 10), "Ending Sim Time");
    EXPECT_EQ(t.Cell(2, 10), "150.000000");
}

// U goes out of use (replaced by a link) and D is cut at the change. With the
// system up, U comes first; with the system red (X in repair), D does: what can
// go down goes before what comes up.
TEST(PhasedMission, RedSystemAppliesTheDownListsFirst)
{
    for (bool red : {false, true}) {
        SCOPED_TRACE(red ? "red" : "green");
        PhasedSeries m;
        m.Add("X", Fixed(40.0), Fixed(20.0));
        m.Add("U", Fixed(1000.0), Fixed(1.0), {100, 0});
        m.Add("D", Fixed(1000.0), Fixed(1.0), {100, -1});
        m.Finish();
        const double change = red ? 50.0 : 30.0;
        SetPhaseEnds(m.doc, {change, 200.0});
        EngineRun run(m.doc);
        run.sim.PhaseSimulationOn = 1;
        const auto log = run.OpenEventLog();
        ASSERT_TRUE(run.Run(90.0));

        const std::string lines =
            red ? FailedLine(40.0, "X", 40.0, kRed) + ChangingLine(50.0, 2) +
                      ReconfiguredLine(50.0, "D", 2, kRed) + ReconfiguredLine(50.0, "U", 2, kRed) +
                      RepairedLine(60.0, "X", 20.0, kRed)
                : ChangingLine(30.0, 2) + ReconfiguredLine(30.0, "U", 2, kGreen) +
                      ReconfiguredLine(30.0, "D", 2, kRed) + FailedLine(40.0, "X", 40.0, kRed) +
                      RepairedLine(60.0, "X", 20.0, kRed);
        EXPECT_EQ(test::ReadFile(log), WholeLog(90.0, lines));
    }
}

// An event with values 2, 1, 2 (phases of 10) fires at the start of phase 1
// and of phase 3 of every cycle: at 0, 20, 30, 50 and 60. Its draws are
// replayed; a failure loses the path (not for good) and a later success
// returns it and turns the system green. Each firing costs once.
TEST(PhasedMission, EventFiresAgainWhereItsValueIsTwo)
{
    constexpr int kStream = 1;
    Document doc;
    DiagramBuilder d(doc);
    RBDNodeObj& start = d.Start();
    RBDNodeObj& end = d.End();
    RBDBlockObj& e = d.Event("E", 0.5, kStream);
    e.OperatingCost = 5.0;
    e.RepairCost = 8.0;
    SetPhaseValues(e, {2, 1, 2});
    d.Chain(start, {&e}, end);
    d.Finish();
    SetPhaseEnds(doc, {10.0, 20.0, 30.0});
    EngineRun run(doc);
    run.sim.PhaseSimulationOn = 1;
    run.sim.Options.CostAnalysisOn = 1;
    const auto log = run.OpenEventLog();
    ASSERT_TRUE(run.Run(65.0));

    RandomGenObj gen;
    gen.SetSeed(rnd::FetchSeed(kStream));
    bool failed = false;
    int successes = 0, failures = 0, returns = 0;
    auto colour = [&failed] { return failed ? kRed : kGreen; };
    auto fire = [&](double t) {
        double draw = 0.0;
        gen.Draw(17, {0.5}, draw);
        const bool success = draw == 1.0;
        returns += success && failed;
        failed = !success;
        ++(success ? successes : failures);
        return EventLine(t, "E",
                         success ? "  Event Fired - Successful -      "
                                 : "  Event Fired - Failure -         ",
                         colour());
    };
    std::string lines = fire(0.0);
    for (int k = 1; k <= 6; ++k) {
        const double t = 10.0 * k;
        const int phase = k % 3 + 1;
        lines += ChangingLine(t, phase) + ReconfiguredLine(t, "E", phase, colour());
        if (phase != 2)
            lines += fire(t);
    }
    ASSERT_GT(failures, 0);
    ASSERT_GT(returns, 0);
    EXPECT_EQ(test::ReadFile(log), WholeLog(65.0, lines));
    EXPECT_EQ(e.LiveInputs, 1); // never lost for good
    EXPECT_DOUBLE_EQ(run.sim.Blocks.Runs.at(0).Costs.Operating, 5.0 * successes);
    EXPECT_DOUBLE_EQ(run.sim.Blocks.Runs.at(0).Costs.Repair, 8.0 * failures);
}

// Every run is ended at 50, the time of the first phase change, as the end
// node ends a run stopped by failures ("CallEndSimulation" (0, 1) due then,
// scheduled here from the step hook; a run stopped by time makes no change
// at its stop time). In run 1 the system is up: U (replaced by a link) comes
// first, then cutting A takes the system down, and the end of the run comes
// before A has left its list and before B's turn. In run 2 the event E has
// failed (the system is red from the start): the down list comes first and is
// applied once, from empty lists, rather than with what run 1 left behind.
TEST(PhasedMission, EveryRunStartsWithEmptyPhaseLists)
{
    // A stream whose event succeeds in run 1 and fails in run 2.
    int stream = 0;
    for (int s = 1; s <= 6 && stream == 0; ++s) {
        RandomGenObj gen;
        gen.SetSeed(rnd::FetchSeed(s));
        double first = 0.0, second = 0.0;
        gen.Draw(17, {0.5}, first);
        gen.Draw(17, {0.5}, second);
        if (first == 1.0 && second != 1.0)
            stream = s;
    }
    ASSERT_NE(stream, 0);

    Document doc;
    DiagramBuilder d(doc);
    RBDNodeObj& start = d.Start();
    RBDNodeObj& end = d.End();
    RBDBlockObj& e = d.Event("E", 0.5, stream);
    RBDBlockObj& u = d.Block("U", Fixed(1000.0), Fixed(1.0));
    RBDBlockObj& a = d.Block("A", Fixed(1000.0), Fixed(1.0));
    RBDBlockObj& b = d.Block("B", Fixed(1000.0), Fixed(1.0));
    SetPhaseValues(u, {100, 0});
    SetPhaseValues(a, {100, -1});
    SetPhaseValues(b, {100, -1});
    d.Chain(start, {&e, &u, &a, &b}, end);
    d.Finish();
    SetPhaseEnds(doc, {50.0, 100.0});
    EngineRun run(doc);
    run.sim.PhaseSimulationOn = 1;
    const auto log = run.OpenEventLog();
    int endedRun = 0;
    run.host.OnStep = [&run, &endedRun](double due) {
        if (due == 50.0 && endedRun != run.sim.Run.Number) {
            endedRun = run.sim.Run.Number;
            run.sim.TellCallEndSimulation(due - run.sim.Kernel.SimTime(), false, true);
        }
    };
    ASSERT_TRUE(run.Run(1000.0, 2));

    EXPECT_EQ(test::ReadFile(log),
              LogHeading() + RunStartText(1) +
                  EventLine(0.0, "E", "  Event Fired - Successful -      ", kGreen) +
                  ChangingLine(50.0, 2) + ReconfiguredLine(50.0, "U", 2, kGreen) +
                  ReconfiguredLine(50.0, "A", 2, kRed) + RunEndText(1, 50.0) + RunStartText(2) +
                  test::PermanentlyDownText(0.0) +
                  EventLine(0.0, "E", "  Event Fired - Failure -         ", kRed) +
                  ChangingLine(50.0, 2) + ReconfiguredLine(50.0, "A", 2, kRed) +
                  ReconfiguredLine(50.0, "B", 2, kRed) + ReconfiguredLine(50.0, "U", 2, kRed) +
                  RunEndText(2, 50.0));
    EXPECT_EQ(a.GoodInputs, 0);
    EXPECT_EQ(b.GoodInputs, 0);
    EXPECT_EQ(u.GoodInputs, 1);
}

} // namespace
} // namespace kelvor
