// Block life in whole runs of small deterministic diagrams, compared by their
// exact event logs: failure and repair, costs, idling while the system is red,
// degradation, resources shared by two blocks, blocks lost for good, the
// negative-draw warning; and the block's colours.

#include "EngineFixtures.h"

#include "engine/OutputFiles.h"
#include "model/Distributions.h"
#include "platform/random/RandomStream.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

namespace kelvor {
namespace {

using namespace test;

// start -> blocks in series -> end.
struct Series {
    Document doc;
    std::vector<RBDBlockObj*> blocks;
    // (time to failure, repair time) of each block, named A, B, ...
    Series(std::initializer_list<std::pair<double, double>> times)
    {
        DiagramBuilder d(doc);
        RBDNodeObj& start = d.Start();
        RBDNodeObj& end = d.End();
        char name = 'A';
        for (const auto& [ttf, repair] : times)
            blocks.push_back(&d.Block(std::string(1, name++), Fixed(ttf), Fixed(repair)));
        d.Chain(start, blocks, end);
        d.Finish();
    }
};

TEST(BlockLife, OneBlockFailsAndIsRepairedOnSchedule)
{
    Series m({{100.0, 10.0}});
    EngineRun run(m.doc);
    const auto log = run.OpenEventLog();
    ASSERT_TRUE(run.Run(300.0));

    EXPECT_EQ(test::ReadFile(log),
              "          Event Log for Unnamed RBD simulation\r\n\r\n"
              "\r\nStarting Run 1\r\n\r\n"
              "100.000000  A                     Failed ,   TimeOperated=100.000000  System=Red\r\n"
              "110.000000  A                     Repaired,    RepairTime=10.000000  System=Green\r\n"
              "210.000000  A                     Failed ,   TimeOperated=100.000000  System=Red\r\n"
              "220.000000  A                     Repaired,    RepairTime=10.000000  System=Green\r\n"
              "\r\n\r\n300.000000       Simulation Terminated\r\n\r\n"
              "\r\n\r\n    End of  Run #1\r\n\r\n" +
                  std::string(50, '*') + "\r\n\r\n");
    EXPECT_EQ(m.blocks[0]->FailureCount, 2);
    EXPECT_EQ(m.blocks[0]->BlockStatus, 3);
    EXPECT_EQ(run.sim.System.FailedBlocks, 0);
}

// Operating cost per unit of operating time (the stretch still running at the
// end is charged by the end of the run), repair cost per unit of repair time,
// and spares: per failure for infinite spares, the initial stock for an own
// stock.
TEST(BlockLife, CostsOfARun)
{
    struct Case {
        const char* name;
        int sparing;
        double spareCost;
    };
    for (const Case& c : {Case{"infinite spares: 3 spares of 7 per failure", SparingInfinite, 42.0},
                          Case{"own stock: 4 spares of 7 at the start", SparingOwnStock, 28.0}}) {
        SCOPED_TRACE(c.name);
        Series m({{100.0, 10.0}});
        RBDBlockObj& b = *m.blocks[0];
        b.OperatingCost = 2.0;
        b.RepairCost = 3.0;
        b.SpareCost = 7.0;
        b.NewSpares = 3;
        b.SparingType = c.sparing;
        b.InitialStock = 4;
        b.ArrivalInterval = 1000.0; // after the end of the run
        EngineRun run(m.doc);
        run.sim.Options.CostAnalysisOn = 1;
        ASSERT_TRUE(run.Run(250.0));
        // Operated 0..100, 110..210, 220..250.
        EXPECT_DOUBLE_EQ(run.sim.Blocks.Runs.at(0).Costs.Operating, 2.0 * 230.0);
        EXPECT_DOUBLE_EQ(run.sim.Blocks.Runs.at(0).Costs.Repair, 3.0 * 20.0);
        EXPECT_DOUBLE_EQ(run.sim.Blocks.Runs.at(0).Costs.Spare, c.spareCost);
        EXPECT_EQ(run.sim.Stats.CostHasBlocks, 1);
        EXPECT_EQ(run.sim.Stats.CostHasEvents, 0);
    }
}

// B depends on the system: while A's failure holds the system red, B idles
// and keeps the rest of its time to failure (no new draw).
TEST(BlockLife, DependentBlockIdlesWhileTheSystemIsRed)
{
    Series m({{100.0, 30.0}, {150.0, 10.0}});
    RBDBlockObj& b = *m.blocks[1];
    b.DependsOnSystem = 1;
    b.OperatingCost = 1.0;
    EngineRun run(m.doc);
    run.sim.Options.CostAnalysisOn = 1;
    const auto log = run.OpenEventLog();
    int statusWhileRed = -1; // B's status just before A's repair ends
    run.host.OnStep = [&](double due) {
        if (due == 130.0 && statusWhileRed < 0)
            statusWhileRed = b.BlockStatus;
    };
    ASSERT_TRUE(run.Run(300.0));
    EXPECT_EQ(statusWhileRed, 7);

    EXPECT_EQ(test::ReadFile(log),
              LogHeading() + RunStartText(1) +
                  FailedLine(100.0, "A", 100.0, kRed) + RepairedLine(130.0, "A", 30.0, kGreen) +
                  // B operated 100 before and 50 after the down time.
                  FailedLine(180.0, "B", 150.0, kRed) + RepairedLine(190.0, "B", 10.0, kGreen) +
                  FailedLine(230.0, "A", 100.0, kRed) + RepairedLine(260.0, "A", 30.0, kGreen) +
                  RunEndText(1, 300.0));
    // B: 150 to its failure at 180, 190..230, and 260..300 still running at the end.
    EXPECT_DOUBLE_EQ(run.sim.Blocks.Runs.at(1).Costs.Operating, 150.0 + 40.0 + 40.0);
}

// Each failure multiplies the next time to failure by the degradation factor.
TEST(BlockLife, Degradation)
{
    Series m({{100.0, 10.0}});
    RBDBlockObj& b = *m.blocks[0];
    b.DegradationOn = 1;
    b.DegradationFactor = 0.5;
    EngineRun run(m.doc);
    const auto log = run.OpenEventLog();
    ASSERT_TRUE(run.Run(200.0));
    EXPECT_EQ(test::ReadFile(log),
              LogHeading() + RunStartText(1) +
                  FailedLine(100.0, "A", 100.0, kRed) + RepairedLine(110.0, "A", 10.0, kGreen) +
                  FailedLine(160.0, "A", 50.0, kRed) + RepairedLine(170.0, "A", 10.0, kGreen) +
                  FailedLine(195.0, "A", 25.0, kRed) + RunEndText(1, 200.0));
}

// Degradation never takes a life below 0.000001. Lives of 4 and 2 and 1
// millionths, then 1 millionth again where halving would give less, with
// repairs of no time: failures at 4, 6, 7, 8 and 9 millionths before the end
// at 9.5. Lives that kept halving would sum to 8 millionths, and the run
// would never reach its end.
TEST(BlockLife, DegradationStopsAtTheSmallestLife)
{
    Series m({{0.000004, 1.0}});
    RBDBlockObj& b = *m.blocks[0];
    b.RepairDist = EmpiricalDistCode; // the one point 0
    b.RepairParams = {0.0};
    b.DegradationOn = 1;
    b.DegradationFactor = 0.5;
    EngineRun run(m.doc);
    const auto log = run.OpenEventLog();
    ASSERT_TRUE(run.Run(0.0000095));
    std::string lines;
    double t = 0.0;
    for (const double life : {0.000004, 0.000002, 0.000001, 0.000001, 0.000001}) {
        t += life;
        lines += FailedLine(t, "A", life, kRed) + RepairedLine(t, "A", 0.0, kGreen);
    }
    EXPECT_EQ(test::ReadFile(log), LogHeading() + RunStartText(1) + lines + RunEndText(1, 0.0000095));
    EXPECT_EQ(b.FailureCount, 5);
}

// Lives at the extremes, one block in series. Each run ends, at the failure
// count and time worked out here, with no figure in the results, the event
// log or the end-times file that is no number. Repairs take no time unless
// given.
// - Lives of 1, 2, 4, ... (factor 2), stopped after 1,100 failures: failure n
//   comes at 2^n - 1 (2^n from n = 54 on, the clock's rounding), and the life
//   after failure 332 would end at 2^333, past the clock's reach (1e100): the
//   block fails no more, and the run ends there as one whose system can no
//   longer fail, in both runs.
// - Lives of 2,096,128 halving at each failure (2047 x 2^(10 - k) for the k-th
//   draw), at stress 1 up to 2^21 and 8,192 after. The first fails at
//   2,096,128; of the second, 1,047,040 is left at 2^21, which takes 127.8125
//   at the stress; then 2047 x 2^(-3 - k) for k = 2 to 27: 28 failures by
//   2^21 + 255.75 - 2047 x 2^-30. From k = 28 on a life takes less than
//   0.000001 at the stress, and takes 0.000001 (2147 steps of the clock's
//   2^-31 there): 10 more by the stop. Without that floor the lives soon pass
//   in less than half a step, and the clock never moves again.
// - Lives of 100 x 0.999999999^k with repairs of 10, the count set to
//   2^31 - 2 at the first repair: four more failures take it past 2^31, the
//   lives still shrinking by the factor.
// - Lives of 0.000008 at stress 8,192 up to 10 and 1 after, repairs of
//   9.9999985: the first life takes 0.000001 (the floor); the second starts
//   0.0000005 before 10 and is cut there half run, which leaves half of it,
//   0.000004 at stress 1 (not what the stress would leave, 0.004096, more
//   than the whole life).
TEST(BlockLife, LivesAtTheExtremesEndWithFiniteFigures)
{
    constexpr long long kNearWrap = (1LL << 31) - 2;
    constexpr double kSlow = 0.999999999;
    // The last failure of the third case: 110 + life, + 10 + life, ...
    double slowLast = 100.0;
    for (long long k = kNearWrap; k < kNearWrap + 4; ++k)
        slowLast = slowLast + 10.0 + 100.0 * std::pow(kSlow, k);
    // The fourth: the share of the cut stretch not run, of the whole life.
    const double cutEnd = 0.000001 + 9.9999985 + 0.000001;
    const double cutLast = 10.0 + 0.000008 * ((cutEnd - 10.0) / 0.000001);
    struct Case {
        const char* name;
        double life;
        double repair; // 0: Empirical {0}
        double factor;
        std::vector<double> phaseEnds;
        std::vector<int> stress; // the block's phase values
        bool byTime;
        double stop;
        int runs;
        double countAt;       // the count is set to kNearWrap at the first step from here; < 0: never
        long long failures;   // the block's, in the last run
        double lastFailure;
        const char* headline; // nullptr: not pinned
    };
    const Case cases[] = {
        {"lives growing past the clock's reach", 1.0, 0.0, 2.0, {}, {}, false, 1100.0, 2, -1.0, 332,
         std::ldexp(1.0, 332),
         "Unable to complete 1100 failure/repair cycles on at least one run  (system can no longer "
         "fail)"},
        {"lives shorter than the clock's step at a high stress", 2096128.0, 0.0, 0.5,
         {2097152.0, 4194304.0}, {100, 819200}, true, 2097407.7500085, 1, -1.0, 38,
         2097152.0 + 255.75 - std::ldexp(2047.0, -30) + std::ldexp(21470.0, -31), nullptr},
        {"a failure count past 2^31", 100.0, 10.0, kSlow, {}, {}, true, 190.0, 1, 105.0,
         kNearWrap + 4, slowLast, nullptr},
        {"a floored stretch cut by a phase change", 0.000008, 9.9999985, 1.0, {10.0, 20.0},
         {819200, 100}, true, 15.0, 1, -1.0, 2, cutLast, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Document doc;
        const Dist repair = c.repair > 0.0 ? Fixed(c.repair) : Dist{EmpiricalDistCode, {0.0}};
        RBDBlockObj& b = *SeriesDiagram(doc, 1, Fixed(c.life), repair)[0];
        b.DegradationOn = 1;
        b.DegradationFactor = c.factor;
        if (!c.phaseEnds.empty()) {
            SetPhaseEnds(doc, c.phaseEnds);
            SetPhaseValues(b, c.stress);
        }
        EngineRun run(doc);
        run.sim.PhaseSimulationOn = c.phaseEnds.empty() ? 0 : 1;
        run.sim.Options.RunStopByTime = c.byTime ? 1 : 0;
        if (c.countAt >= 0.0)
            run.host.OnStep = [&, seeded = false](double due) mutable {
                if (!seeded && due >= c.countAt) {
                    b.FailureCount = kNearWrap;
                    seeded = true;
                }
            };
        const auto log = run.OpenEventLog();
        const auto endTimes =
            run.Open(run.sim.Files.EndSimTimeFile, run.sim.Options.EndSimTimeFileOn, "ENDTIMES.OUT");
        ASSERT_TRUE(run.Run(c.stop, c.runs));

        EXPECT_EQ(b.FailureCount, c.failures);
        EXPECT_EQ(run.sim.System.LastComponentFailure, c.lastFailure);
        const std::string table = TableText(*run.sim.FinalResultsTable);
        if (c.headline) {
            EXPECT_EQ(run.sim.FinalResultsTable->Cell(1, 1), c.headline);
        }
        for (const std::string& text : {table, test::ReadFile(log), test::ReadFile(endTimes)}) {
            EXPECT_EQ(text.find("nan"), std::string::npos) << text.substr(0, 2000);
            EXPECT_EQ(text.find("inf"), std::string::npos) << text.substr(0, 2000);
        }
    }
}

// Repairs that would end beyond the clock's reach do not end in the run: an
// ordinary block is down for good from its failure on, a cold-standby unit
// stays out of its pool, and no figure of the results or of any output file is
// no number. Lives of 100; Weibull repairs of shape 0.001, whose draws are
// either close to 0 or far beyond the reach (the first of stream 6 is beyond);
// costs on.
TEST(BlockLife, RepairsBeyondTheClocksReachNeverEnd)
{
    struct Case {
        const char* name;
        bool cold;  // on a cold-standby pool of one unit, switched at once
        int stream; // of the repairs
        bool byTime;
        double stop;
        const char* headline;
        const char* row; // a row of the results
        int status;      // of the block at the end
    };
    const Case cases[] = {
        {"stopped by failures", false, 6, false, 10.0,
         "Unable to complete 10 failure/repair cycles on at least one run  (out of spares)",
         "Ending Sim Time | 100.000000 |", StatusPermanentlyDown},
        {"stopped by time", false, 6, true, 1000.0, "R(t=1000.000000) =0.000000",
         "MDT | 900.000000 |", StatusPermanentlyDown},
        // The block's own unit is not repaired in the run; the standby fails
        // at 200, comes back at once and runs the block on, fails again at
        // 300 and is not repaired either: nothing is left to happen, and the
        // run ends there.
        {"a cold-standby unit, stopped by failures", true, 5, false, 10.0,
         "Unable to complete 10 failure/repair cycles on at least one run  (out of spares)",
         "Ending Sim Time | 300.000000 |", StatusFailed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Document doc;
        DiagramBuilder d(doc);
        if (c.cold)
            d.Pool("CS", PoolTypeCold, 1);
        RBDNodeObj& start = d.Start();
        RBDNodeObj& end = d.End();
        const Dist repair{WeibullDistCode, {0.001, 1.0, 0.0}};
        RBDBlockObj& b = d.Block("B", Fixed(100.0), repair, 7, c.stream);
        if (c.cold)
            UseColdStandbys(b, "CS", 1.0, 0.0);
        b.RepairCost = 999999999.0;
        d.Chain(start, {&b}, end);
        d.Finish();
        EngineRun run(doc);
        std::array<int, 19> outputs = AllOutputs(c.byTime ? 1 : 0);
        if (c.cold)
            outputs[13] = 0; // the plot's sampler would keep a run that waits for ever going
        SetSimOptions(run.sim, outputs, 10.0);
        run.host.OutputFolder = run.folder.Path();
        ASSERT_TRUE(run.Run(c.stop));

        const std::string table = TableText(*run.sim.FinalResultsTable);
        EXPECT_EQ(run.sim.FinalResultsTable->Cell(1, 1), c.headline);
        EXPECT_NE(table.find(c.row), std::string::npos) << table;
        EXPECT_EQ(b.BlockStatus, c.status);
        std::vector<std::string> texts{table};
        for (const auto& file : std::filesystem::directory_iterator(run.folder.Path()))
            texts.push_back(test::ReadFile(file.path()));
        for (const std::string& text : texts) {
            EXPECT_EQ(text.find("nan"), std::string::npos) << text.substr(0, 2000);
            EXPECT_EQ(text.find("inf"), std::string::npos) << text.substr(0, 2000);
        }
    }
}

// Blocks that can get no spare, or have no repair, are down for good at their
// first failure; their path is lost for good and the end node says so.
TEST(BlockLife, PermanentlyDownBlocksLoseTheirPathForGood)
{
    struct Case {
        const char* name;
        int sparing;
        int repairDist;
        double arrivalInterval;
        std::vector<std::string> messages; // after the failure line, at 100
    };
    const std::string noSpare = "  ***No spare in stock*** ";
    const std::string outOfSpares = "  ***permanently down, out of spares*** ";
    const Case cases[] = {
        {"own stock empty, no arrivals", SparingOwnStock, 10, 0.0, {noSpare, outOfSpares}},
        // One test decides "a spare can still come", here and in the driver:
        // an interval of 0.00001 brings no spare, so the block is lost.
        {"own stock empty, interval 0.00001", SparingOwnStock, 10, 0.00001, {noSpare, outOfSpares}},
        {"spare pool empty", SparingSparePool, 10, 0.0, {noSpare, outOfSpares}},
        {"no sparing", SparingNone, 10, 0.0, {outOfSpares}},
        {"no repair", SparingInfinite, 18, 0.0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Series m({{100.0, 10.0}});
        RBDBlockObj& b = *m.blocks[0];
        b.SparingType = c.sparing;
        b.RepairDist = c.repairDist;
        b.InitialStock = 0;
        b.NewSpares = 1;
        b.ArrivalInterval = c.arrivalInterval;
        b.EmergencyTime = 0.0;
        b.SparePoolName = "P";
        DiagramBuilder(m.doc).Pool("P", PoolTypeSpare, 0);
        EngineRun run(m.doc);
        const auto log = run.OpenEventLog();
        ASSERT_TRUE(run.Run(300.0));

        std::string expected = LogHeading() + RunStartText(1) + FailedLine(100.0, "A", 100.0, kRed);
        for (const std::string& message : c.messages)
            expected += EventLine(100.0, "A", message);
        expected += PermanentlyDownText(100.0) + RunEndText(1, 300.0);
        EXPECT_EQ(test::ReadFile(log), expected);
        EXPECT_EQ(b.BlockStatus, 5);
        EXPECT_EQ(b.LiveInputs, 0);
        EXPECT_EQ(m.doc.FindNode(m.doc.EndNodeId)->NodeStatus, NodePermanentlyDown);
        EXPECT_EQ(run.sim.System.FailedBlocks, 1);
        EXPECT_DOUBLE_EQ(run.sim.Stats.AoOverRuns.Value, 100.0 / 300.0);
    }
}

// Two blocks in parallel share one repair crew: the second failure waits for
// the crew until the first repair ends (the system is red meanwhile), and the
// system stays yellow while any block is failed.
TEST(BlockLife, SecondBlockWaitsForTheSharedResource)
{
    Document doc;
    DiagramBuilder d(doc);
    RBDNodeObj& start = d.Start();
    RBDNodeObj& end = d.End();
    RBDNodeObj& join = d.Join(1);
    RBDBlockObj& a = d.Block("A", Fixed(100.0), Fixed(10.0));
    RBDBlockObj& b = d.Block("B", Fixed(105.0), Fixed(10.0));
    for (RBDBlockObj* x : {&a, &b}) {
        x->UsesResources = 1;
        x->ResourcePoolName = "Crew";
        x->ResourcesNeeded = 1;
        d.Link(start, *x);
        d.Link(*x, join);
    }
    d.Link(join, end);
    d.Finish();
    d.Pool("Crew", PoolTypeResource, 1, 0, 0.0, 0.0, 4.0);
    EngineRun run(doc);
    run.sim.Options.CostAnalysisOn = 1;
    const auto log = run.OpenEventLog();
    ASSERT_TRUE(run.Run(250.0));

    const std::string obtained = "  Obtained 1 Resource(s)";
    EXPECT_EQ(test::ReadFile(log),
              LogHeading() + RunStartText(1) +
                  FailedLine(100.0, "A", 100.0, kYellow) + EventLine(100.0, "A", obtained) +
                  FailedLine(105.0, "B", 105.0, kRed) + RepairedLine(110.0, "A", 10.0, kYellow) +
                  EventLine(110.0, "B", obtained) + RepairedLine(120.0, "B", 10.0, kGreen) +
                  FailedLine(210.0, "A", 100.0, kYellow) + EventLine(210.0, "A", obtained) +
                  RepairedLine(220.0, "A", 10.0, kGreen) + FailedLine(225.0, "B", 105.0, kYellow) +
                  EventLine(225.0, "B", obtained) + RepairedLine(235.0, "B", 10.0, kGreen) +
                  RunEndText(1, 250.0));
    // The crew's cost: 4 per unit and unit of repair time, four repairs of 10.
    EXPECT_DOUBLE_EQ(run.sim.Pools.SpareCost[0], 4.0 * 1 * 10.0 * 4);
}

// A Normal draw not above 0 is replaced (a time to failure by 0.000001, a
// repair time by 0) and warned about at every such draw until the user ticks
// "DontShowBox".
TEST(BlockLife, NegativeDrawWarning)
{
    struct Case {
        const char* name;
        bool failureNormal;
        bool dontShow;
    };
    for (const Case& c : {Case{"failure, shown every time", true, false},
                          Case{"failure, switched off", true, true},
                          Case{"repair, shown every time", false, false},
                          Case{"repair, switched off", false, true}}) {
        SCOPED_TRACE(c.name);
        Document doc;
        const test::Dist normal = test::Normal(0.0, 20.0);
        test::SeriesDiagram(doc, 1, c.failureNormal ? normal : Fixed(30.0),
                            c.failureNormal ? Fixed(5.0) : normal);
        EngineRun run(doc);
        run.host.NegativeDrawDontShow = c.dontShow;
        const auto log = run.OpenEventLog();
        ASSERT_TRUE(run.Run(600.0));

        const std::string text = test::ReadFile(log);
        const std::string replaced = c.failureNormal ? "TimeOperated=0.000001  " : "RepairTime=0.000000  ";
        int draws = 0;
        for (auto at = text.find(replaced); at != std::string::npos; at = text.find(replaced, at + 1))
            ++draws;
        ASSERT_GE(draws, 2); // the case needs repeated negative draws
        EXPECT_EQ(run.host.NegativeDrawWarnings, c.dontShow ? 1 : draws);
        EXPECT_EQ(run.sim.Doc.Companion.NegDrawWarningOff, c.dontShow ? 1 : 0);
    }
}

// An element that turns the system red at time 0 interrupts the dependent
// blocks before their "Operate" has started: each still starts, finds the
// system red and idles instead of being lost for the run.
TEST(BlockLife, DependentBlockWhoseStartIsPendingWhenTheSystemGoesRed)
{
    Document doc;
    DiagramBuilder d(doc);
    RBDNodeObj& start = d.Start();
    RBDNodeObj& end = d.End();
    RBDBlockObj& e = d.Event("E", 0.0);
    RBDBlockObj& b = d.Block("B", Fixed(50.0), Fixed(10.0));
    b.DependsOnSystem = 1;
    d.Chain(start, {&e, &b}, end);
    d.Finish();
    EngineRun run(doc);
    const auto log = run.OpenEventLog();
    ASSERT_TRUE(run.Run(100.0));

    EXPECT_EQ(test::ReadFile(log),
              LogHeading() + RunStartText(1) + PermanentlyDownText(0.0) +
                  EventLine(0.0, "E", "  Event Fired - Failure -         ", kRed) +
                  RunEndText(1, 100.0));
    EXPECT_EQ(b.BlockStatus, 7);
    EXPECT_EQ(b.FailureCount, 0);
}

// A run that ends while a block waits out its time to failure must not leave
// that wait to the next run: there the block idles from the start (its event
// failed) and is charged no operating cost.
TEST(BlockLife, NoOperatingCostCarriedIntoTheNextRun)
{
    // An own stream whose first draw is below its second: the event succeeds
    // in run 1 and fails in run 2 with a probability between the two.
    int stream = 0;
    double p = 0.0;
    for (int s = 1; s <= 6 && stream == 0; ++s) {
        rnd::RandomStream draws;
        draws.SetSeed(rnd::FetchSeed(s));
        const double u1 = draws.Sample();
        const double u2 = draws.Sample();
        if (u1 < u2) {
            stream = s;
            p = (u1 + u2) / 2.0;
        }
    }
    ASSERT_NE(stream, 0);

    Document doc;
    DiagramBuilder d(doc);
    RBDNodeObj& start = d.Start();
    RBDNodeObj& end = d.End();
    RBDBlockObj& e = d.Event("E", p, stream);
    RBDBlockObj& b = d.Block("B", Fixed(1000.0), Fixed(10.0));
    b.DependsOnSystem = 1;
    b.OperatingCost = 1.0;
    d.Chain(start, {&e, &b}, end);
    d.Finish();
    EngineRun run(doc);
    run.sim.Options.CostAnalysisOn = 1;
    const auto log = run.OpenEventLog();
    ASSERT_TRUE(run.Run(100.0, 2));

    const std::string text = test::ReadFile(log);
    const auto run2 = text.find(RunStartText(2));
    ASSERT_NE(run2, std::string::npos);
    ASSERT_NE(text.find("Event Fired - Successful"), std::string::npos);
    ASSERT_LT(text.find("Event Fired - Successful"), run2);
    ASSERT_GT(text.find("Event Fired - Failure"), run2);
    EXPECT_EQ(b.BlockStatus, 7);
    EXPECT_EQ(b.InFailureWait, 0);
    EXPECT_DOUBLE_EQ(run.sim.Blocks.Runs.at(1).Costs.Operating, 0.0);
}

// ---- colours ---------------------------------------------------------------------------------

struct ColourFixture {
    Document doc;
    HeadlessHost host;
    SystemStatistics stats;
    Simulation sim{doc, host, stats};
    RBDBlockObj& block = doc.NewBlock();
    int refreshes = 0;

    ColourFixture()
    {
        doc.RefreshItem = [this](const DiagramItem&) { ++refreshes; };
        sim.Options.AnimationOn = 1;
        block.ActiveInPhase = 1;
    }
};

TEST(BlockLife, StatusColours)
{
    constexpr int kUnchanged = -1;
    struct Case {
        int old, status;
        int debug, active, ended;
        int colour;
    };
    const Case cases[] = {
        {3, 0, 0, 1, 0, 6},          {0, 1, 0, 1, 0, 16},         {0, 2, 0, 1, 0, 7},
        {4, 3, 0, 1, 0, 3},          {7, 3, 0, 1, 0, kUnchanged}, {7, 3, 1, 1, 0, 3},
        {3, 4, 0, 1, 0, 2},          {4, 5, 0, 1, 0, 9},          {3, 7, 1, 1, 0, 11},
        {3, 7, 0, 1, 0, kUnchanged}, {4, 7, 0, 1, 0, 3},          {4, 8, 0, 1, 0, 2},
        {4, 8, 1, 1, 0, 31},         {3, 9, 0, 1, 0, 5},          {3, 9, 1, 1, 0, 50},
        {9, 10, 0, 1, 0, 5},
        // Out of use in the phase: only recoloured once the run has ended,
        // and then without the exceptions for active blocks.
        {3, 4, 0, 0, 0, kUnchanged}, {3, 4, 0, 0, 1, 2},          {7, 3, 0, 0, 1, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.old << " -> " << c.status << " debug " << c.debug
                                        << " active " << c.active << " ended " << c.ended);
        ColourFixture f;
        f.sim.Doc.Sim.DebugColors = c.debug;
        f.sim.SetSimEnded(c.ended);
        f.block.ActiveInPhase = c.active;
        f.block.BlockStatus = c.old;
        f.block.SymbolColour = 99;
        f.sim.Blocks.SetBlockStatus(f.block, c.status);
        EXPECT_EQ(f.block.BlockStatus, c.status);
        EXPECT_EQ(f.block.SymbolColour, c.colour == kUnchanged ? 99 : c.colour);
        EXPECT_EQ(f.refreshes, c.colour == kUnchanged ? 0 : 1);
        EXPECT_TRUE(f.host.Alerts.empty());
    }

    ColourFixture quiet;
    quiet.sim.Options.AnimationOn = 0;
    quiet.sim.Blocks.SetBlockStatus(quiet.block, 4);
    EXPECT_EQ(quiet.block.BlockStatus, 4);
    EXPECT_EQ(quiet.refreshes, 0);

    ColourFixture unknown;
    unknown.block.SymbolColour = 99;
    unknown.sim.Blocks.SetBlockStatus(unknown.block, 6);
    EXPECT_EQ(unknown.block.BlockStatus, 6);
    EXPECT_EQ(unknown.block.SymbolColour, 99);
    ASSERT_EQ(unknown.host.Alerts.size(), 1u);
    EXPECT_EQ(unknown.host.Alerts[0].lines, std::vector<std::string>{"Unknown block status color!     "});
    EXPECT_TRUE(unknown.host.Alerts[0].isError);
}

TEST(BlockLife, InactiveColourByPhaseValue)
{
    ColourFixture f;
    f.block.PhaseValues = {100, 0, -1};
    f.block.SymbolColour = 3;

    f.sim.Phases.Current = 2; // replaced by a link: the symbol is erased
    f.sim.Blocks.ChangeToInactiveColor(f.block);
    EXPECT_TRUE(f.block.SymbolErased);
    EXPECT_EQ(f.block.SymbolColour, 3);

    f.sim.Phases.Current = 3; // cut: colour 0, drawn again
    f.sim.Blocks.ChangeToInactiveColor(f.block);
    EXPECT_FALSE(f.block.SymbolErased);
    EXPECT_EQ(f.block.SymbolColour, 0);
    EXPECT_EQ(f.refreshes, 2);
    EXPECT_TRUE(f.host.Alerts.empty());

    f.sim.Phases.Current = 1; // in use: not an inactive value
    f.sim.Blocks.ChangeToInactiveColor(f.block);
    ASSERT_EQ(f.host.Alerts.size(), 1u);
    EXPECT_EQ(f.host.Alerts[0].lines,
              std::vector<std::string>{"Error in 'ChangeToInactiveColor'!     "});
    EXPECT_EQ(f.refreshes, 2);
}

// An animated run colours the block by its status as it fails and is repaired.
TEST(BlockLife, ColoursDuringAnAnimatedRun)
{
    Series m({{100.0, 10.0}});
    RBDBlockObj& b = *m.blocks[0];
    std::vector<int> colours;
    m.doc.RefreshItem = [&](const DiagramItem& item) {
        if (&item == &b)
            colours.push_back(b.SymbolColour);
    };
    EngineRun run(m.doc);
    run.sim.Options.AnimationOn = 1;
    ASSERT_TRUE(run.Run(150.0));
    // Reset (3), failed (2), repaired (3), and the normal look after the run (3).
    EXPECT_EQ(colours, (std::vector<int>{3, 2, 3, 3}));
}

} // namespace
} // namespace kelvor
