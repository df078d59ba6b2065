// Run-time pools (arrivals, emergency orders, a fresh start every run), the
// binding of blocks to pools by name, and the checks before the first run.

#include "EngineFixtures.h"

#include "model/Distributions.h"
#include "platform/text/NumberText.h"

#include <gtest/gtest.h>

namespace kelvor {
namespace {

using test::CountOf;
using test::DiagramBuilder;
using test::EngineRun;
using test::Fixed;

std::string Line(double t, const std::string& name, const std::string& message)
{
    std::string line = text::FormatReal(t, 0, 6);
    line.resize(12, ' ');
    line += name;
    line.resize(32, ' ');
    return line + message + "\r\n";
}

// A pool nobody draws from: 2 new spares every 100, at a cost of 5 each.
TEST(RunTimePool, RegularArrivals)
{
    Document doc;
    DiagramBuilder d(doc);
    d.Pool("SP", PoolTypeSpare, 1, 2, 100.0, 0.0, 5.0);
    test::SeriesDiagram(doc, 1, Fixed(1e6), Fixed(1.0));
    EngineRun run(doc);
    run.sim.Options.CostAnalysisOn = 1;
    const auto log = run.OpenEventLog();
    std::vector<long> levels;
    run.host.OnStep = [&](double) { levels.push_back(run.sim.Pools.Levels.at(0)->Value); };
    ASSERT_TRUE(run.Run(350.0));

    const std::string text = test::ReadFile(log);
    for (double t : {100.0, 200.0, 300.0})
        EXPECT_NE(text.find(Line(t, "SP", "  2 new spare(s) arrived")), std::string::npos) << t;
    EXPECT_EQ(CountOf(text, "new spare(s) arrived"), 3);
    EXPECT_EQ(levels.back(), 7);
    EXPECT_DOUBLE_EQ(run.sim.Pools.SpareCost.at(0), 30.0);
}

// An empty spare pool with emergency orders of 3: the order is paid when
// placed at 10, arrives at 13 and serves the waiting block at once.
TEST(RunTimePool, EmergencyOrderServesTheWaitingBlock)
{
    Document doc;
    DiagramBuilder d(doc);
    d.Pool("SP", PoolTypeSpare, 0, 0, 0.0, 3.0, 5.0);
    RBDBlockObj* b = test::SeriesDiagram(doc, 1, Fixed(10.0), Fixed(1.0)).front();
    b->SparingType = SparingSparePool;
    b->SparePoolName = "SP";
    EngineRun run(doc);
    run.sim.Options.CostAnalysisOn = 1;
    const auto log = run.OpenEventLog();
    ASSERT_TRUE(run.Run(15.0));

    const std::string text = test::ReadFile(log);
    const std::string expected =
        Line(10, "B1", "  Failed ,   TimeOperated=10.000000  System=Red") +
        Line(10, "B1", "  ***No spare in stock*** ") + Line(10, "SP", "  spare ordered ") +
        Line(13, "SP", "  ordered spare arrives ") +
        Line(14, "B1", "  Repaired,    RepairTime=1.000000  System=Green");
    EXPECT_NE(text.find(expected), std::string::npos) << text;
    EXPECT_DOUBLE_EQ(run.sim.Pools.SpareCost.at(0), 5.0);
}

// A run that ends while an order is under way: no arrival, and the next run
// starts again from the pool's initial units (so it orders again).
TEST(RunTimePool, NothingCarriesOverIntoTheNextRun)
{
    Document doc;
    DiagramBuilder d(doc);
    d.Pool("SP", PoolTypeSpare, 0, 0, 0.0, 3.0, 0.0);
    RBDBlockObj* b = test::SeriesDiagram(doc, 1, Fixed(10.0), Fixed(1.0)).front();
    b->SparingType = SparingSparePool;
    b->SparePoolName = "SP";
    EngineRun run(doc);
    const auto log = run.OpenEventLog();
    ASSERT_TRUE(run.Run(12.0, 2));
    const std::string text = test::ReadFile(log);
    EXPECT_EQ(CountOf(text, "  spare ordered "), 2);
    EXPECT_EQ(CountOf(text, "  ordered spare arrives "), 0);
}

// A pool of one repair crew shared by two blocks that fail together: the
// second waits for the crew.
TEST(RunTimePool, ResourcePoolSharedByTwoBlocks)
{
    Document doc;
    DiagramBuilder d(doc);
    d.Pool("Crew", PoolTypeResource, 1);
    auto blocks = test::KofNDiagram(doc, 1, 2, Fixed(100.0), Fixed(10.0));
    for (RBDBlockObj* b : blocks) {
        b->UsesResources = 1;
        b->ResourcePoolName = "Crew";
        b->ResourcesNeeded = 1;
    }
    EngineRun run(doc);
    const auto log = run.OpenEventLog();
    ASSERT_TRUE(run.Run(125.0));
    const std::string text = test::ReadFile(log);
    EXPECT_NE(text.find(Line(100, "B1", "  Obtained 1 Resource(s)")), std::string::npos);
    EXPECT_NE(text.find(Line(110, "B2", "  Obtained 1 Resource(s)")), std::string::npos);
    EXPECT_NE(text.find(Line(120, "B2", "  Repaired,    RepairTime=10.000000  System=Green")),
              std::string::npos);
    // Down from 100 to 110 while both wait for the one crew.
    EXPECT_DOUBLE_EQ(run.sim.Stats.AoOverRuns.Value, 115.0 / 125.0);
}

// ---- binding by name --------------------------------------------------------------------

TEST(PoolBinding, BlocksFindTheirPoolsByTypeAndName)
{
    Document doc;
    DiagramBuilder d(doc);
    d.Pool("A", PoolTypeSpare, 1);
    d.Pool("A", PoolTypeResource, 1);
    d.Pool("C", PoolTypeCold, 1);
    d.Pool("A", PoolTypeSpare, 2);
    RBDBlockObj& spare = d.Block("S", Fixed(1), Fixed(1));
    spare.SparingType = SparingSparePool;
    spare.SparePoolName = "A";
    spare.UsesResources = 1;
    spare.ResourcePoolName = "A";
    RBDBlockObj& cold = d.Block("C", Fixed(1), Fixed(1));
    cold.SparingType = SparingColdPool;
    cold.SparePoolName = "C";
    RBDBlockObj& stale = d.Block("X", Fixed(1), Fixed(1));
    stale.SparePoolIndex = 7; // left from an earlier simulation
    stale.ResourcePoolIndex = 3;
    stale.SparePoolName = "A"; // but its sparing is infinite

    const auto table = BuildAndBindPools(doc);
    ASSERT_EQ(table.size(), 4u);
    EXPECT_EQ(table[3], doc.PoolGroup[3].get());
    EXPECT_EQ(spare.SparePoolIndex, 4); // the last pool of that name and type
    EXPECT_EQ(spare.ResourcePoolIndex, 2);
    EXPECT_EQ(cold.SparePoolIndex, 3);
    EXPECT_EQ(cold.ResourcePoolIndex, 0);
    EXPECT_EQ(stale.SparePoolIndex, 0);
    EXPECT_EQ(stale.ResourcePoolIndex, 0);
}

// A block binds only to a pool of its own kind and exactly its name; a pool
// of an unknown type binds no block.
TEST(PoolBinding, NamesAndTypesMustBothMatch)
{
    Document doc;
    DiagramBuilder d(doc);
    d.Pool("A", PoolTypeCold, 1);     // 1
    d.Pool("A", PoolTypeResource, 1); // 2
    d.Pool("R", PoolTypeResource, 1); // 3
    d.Pool("R", PoolTypeResource, 2); // 4
    d.Pool("S", PoolTypeSpare, 1);    // 5
    d.Pool("Q", 0, 1);                // 6: no kind the blocks know
    struct Case {
        int sparing;
        const char* sparePool;
        int usesResources;
        const char* resourcePool;
        int spareIndex;
        int resourceIndex;
    };
    const Case cases[] = {
        {SparingSparePool, "A", 0, "A", 0, 0}, // only a cold and a resource pool are called A
        {SparingColdPool, "A", 1, "A", 1, 2},
        {SparingColdPool, "S", 1, "R", 0, 4}, // the last of two resource pools R
        {SparingSparePool, "S", 1, "S", 5, 0},
        {SparingSparePool, "s", 1, "r", 0, 0}, // names differ in case
        {1, "S", 0, "R", 0, 0},                // own stock; no resources used
        {SparingSparePool, "Q", 1, "Q", 0, 0},
        {SparingSparePool, "", 1, "", 0, 0},
    };
    std::vector<RBDBlockObj*> blocks;
    for (const Case& c : cases) {
        RBDBlockObj& b = d.Block("B", Fixed(1), Fixed(1));
        b.SparingType = c.sparing;
        b.SparePoolName = c.sparePool;
        b.UsesResources = c.usesResources;
        b.ResourcePoolName = c.resourcePool;
        b.SparePoolIndex = 9; // left from an earlier simulation
        b.ResourcePoolIndex = 9;
        blocks.push_back(&b);
    }
    BuildAndBindPools(doc);
    for (std::size_t i = 0; i < blocks.size(); ++i) {
        EXPECT_EQ(blocks[i]->SparePoolIndex, cases[i].spareIndex) << "case " << i;
        EXPECT_EQ(blocks[i]->ResourcePoolIndex, cases[i].resourceIndex) << "case " << i;
    }
}

// ---- checks before the first run ---------------------------------------------------------------

TEST(PreRunChecks, RefusedInputs)
{
    Document doc;
    DiagramBuilder d(doc);
    d.Pool("Crew", PoolTypeResource, 1);
    d.Pool("Cold", PoolTypeCold, 1);
    d.Block("Good", test::Exponential(100), test::LogNormal(10, 2), 1, 10);
    d.Block("S0", Fixed(1), Fixed(1), 0, 8);
    d.Block("S11", Fixed(1), Fixed(1), 7, 11);
    d.Event("E", 0.0, 3).RepairStream = 0; // an event never draws a repair
    d.Event("P", 1.5);
    RBDBlockObj& ghost = d.Block("Ghost", Fixed(1), Fixed(1));
    ghost.SparingType = SparingSparePool;
    ghost.SparePoolName = "Nowhere";
    ghost.UsesResources = 1;
    ghost.ResourcePoolName = "Crews";
    RBDBlockObj& cold = d.Block("Standby", Fixed(1), Fixed(1));
    cold.SparingType = SparingColdPool;
    cold.SparePoolName = "Cold";
    d.Block("Params", test::Exponential(0.0), test::UniformReal(5, 2));
    d.Block("NoRepair", Fixed(1), test::NoRepair());
    d.Block("Unknown", {0, {}}, Fixed(1));

    const auto table = BuildAndBindPools(doc);
    EXPECT_EQ(CheckRunInputs(doc, table),
              (std::vector<std::string>{
                  "Block 'S0' has a failure stream outside 1 to 10!     ",
                  "Block 'S11' has a repair stream outside 1 to 10!     ",
                  "Block 'P': Success probability must be between 0 and 1!     ",
                  "Block 'Ghost' uses spare pool 'Nowhere', which does not exist!     ",
                  "Block 'Ghost' uses resource pool 'Crews', which does not exist!     ",
                  "Block 'Params': Failure mean must be greater than or equal to 0.000001!     ",
                  "Block 'Params': Repair min must be less than or equal to max and greater "
                  "than or equal to 0!     ",
                  "Block 'Unknown': Failure distribution is unknown!     ",
              }));
}

// An empirical block holds its points as parameters, and a block read from
// an older file may keep a parameter its distribution does not take: neither
// is a fault. A fault of such a block is told with its name.
TEST(PreRunChecks, EmpiricalPointsAndParametersBeyondTheDistributionsPass)
{
    Document doc;
    DiagramBuilder d(doc);
    const test::Dist onePoint{EmpiricalDistCode, {70.0}};
    const test::Dist threePoints{EmpiricalDistCode, {10.0, 20.0, 90.0}};
    const test::Dist manyPoints{EmpiricalDistCode, std::vector<double>(999, 5.0)};
    d.Block("One", onePoint, {EmpiricalDistCode, {10.0}});
    d.Block("Three", threePoints, test::Exponential(-1.0));
    d.Block("Many", test::Exponential(100), manyPoints);
    d.Block("Older", Fixed(1), {LognormalDistCode, {10.0, 2.0, 5.0}});

    const auto table = BuildAndBindPools(doc);
    EXPECT_EQ(CheckRunInputs(doc, table),
              (std::vector<std::string>{
                  "Block 'Three': Repair mean must be greater than or equal to 0.000001!     ",
              }));
}

TEST(PreRunChecks, RunSimulationRefusesWithTheErrorList)
{
    Document doc;
    auto blocks = test::SeriesDiagram(doc, 2, Fixed(10), Fixed(1));
    blocks[0]->FailureStream = 11;
    blocks[1]->RepairStream = 0;
    EngineRun run(doc);
    const auto log = run.OpenEventLog();
    EXPECT_FALSE(run.Run(100.0));
    ASSERT_EQ(run.host.Alerts.size(), 1u);
    EXPECT_TRUE(run.host.Alerts[0].isError);
    EXPECT_EQ(run.host.Alerts[0].lines,
              (std::vector<std::string>{
                  "The following errors must be corrected:   ", "",
                  "   1. Block 'B1' has a failure stream outside 1 to 10!     ",
                  "   2. Block 'B2' has a repair stream outside 1 to 10!     "}));
    EXPECT_EQ(run.sim.Run.Number, 0);
    run.sim.Files.EventLogFile.Close();
    EXPECT_EQ(test::ReadFile(log), "");

    // One message is shown alone; so is the options' sampling fault.
    run.host.Alerts.clear();
    blocks[1]->RepairStream = 8;
    blocks[0]->FailureStream = 7;
    run.sim.Options.AoGraphOn = 1;
    run.sim.Options.AoPlotInterval = 0.0;
    EXPECT_FALSE(run.Run(100.0));
    EXPECT_EQ(run.host.AlertTexts(),
              std::vector<std::string>{
                  "Ao plot sample rate must be between 0.000001 and 999,999,999.999998!     "});
}

} // namespace
} // namespace kelvor
