// Event blocks, spare arrivals into a block's own stock and emergency spare
// orders, in whole runs compared by their exact event logs.

#include "EngineFixtures.h"

#include <gtest/gtest.h>

#include <string>

namespace kelvor {
namespace {

using namespace test;

const std::string kNoSpare = "  ***No spare in stock*** ";

// An event E (probability 1 or 0) in parallel with a block A that fails at 100
// and is repaired at 110. A failed event keeps the system yellow for the rest
// of the run, and its lost path makes A's failure take the system down.
TEST(Events, EventFiresOnceAtTheStartOfARun)
{
    struct Case {
        double probability;
        std::string expectedRun;
        int status;
        double successCost, failureCost;
        int failedBlocks;
    };
    const Case cases[] = {
        {1.0,
         EventLine(0.0, "E", "  Event Fired - Successful -      ", kGreen) +
             FailedLine(100.0, "A", 100.0, kYellow) + RepairedLine(110.0, "A", 10.0, kGreen),
         1, 5.0, 0.0, 0},
        {0.0,
         EventLine(0.0, "E", "  Event Fired - Failure -         ", kYellow) +
             FailedLine(100.0, "A", 100.0, kRed) + RepairedLine(110.0, "A", 10.0, kYellow),
         2, 0.0, 8.0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.probability);
        Document doc;
        DiagramBuilder d(doc);
        RBDNodeObj& start = d.Start();
        RBDNodeObj& end = d.End();
        RBDNodeObj& join = d.Join(1);
        RBDBlockObj& e = d.Event("E", c.probability);
        RBDBlockObj& a = d.Block("A", Fixed(100.0), Fixed(10.0));
        e.OperatingCost = 5.0; // an event's cost of a success
        e.RepairCost = 8.0;    // and of a failure
        for (RBDBlockObj* x : {&e, &a}) {
            d.Link(start, *x);
            d.Link(*x, join);
        }
        d.Link(join, end);
        d.Finish();
        EngineRun run(doc);
        run.sim.Options.CostAnalysisOn = 1;
        const auto log = run.OpenEventLog();
        ASSERT_TRUE(run.Run(150.0));

        EXPECT_EQ(test::ReadFile(log),
                  LogHeading() + RunStartText(1) + c.expectedRun + RunEndText(1, 150.0));
        EXPECT_EQ(e.BlockStatus, c.status);
        EXPECT_EQ(run.sim.System.FailedBlocks, c.failedBlocks);
        EXPECT_DOUBLE_EQ(run.sim.Blocks.Runs.at(0).Costs.Operating, c.successCost);
        EXPECT_DOUBLE_EQ(run.sim.Blocks.Runs.at(0).Costs.Repair, c.failureCost);
        EXPECT_EQ(run.sim.Stats.CostHasEvents, 1);
        // A failed event's path is lost for good; the join still has A.
        EXPECT_EQ(e.LiveInputs, c.status == 2 ? 0 : 1);
        EXPECT_EQ(join.LiveInputs, c.status == 2 ? 1 : 2);
    }
}

// One block of the diagram with its own stock of spares.
struct StockBlock {
    Document doc;
    RBDBlockObj* block = nullptr;
    StockBlock(int initialStock, int newSpares, double interval, double emergencyTime)
    {
        block = test::SeriesDiagram(doc, 1, Fixed(50.0), Fixed(10.0)).front();
        block->SparingType = SparingOwnStock;
        block->InitialStock = initialStock;
        block->NewSpares = newSpares;
        block->ArrivalInterval = interval;
        block->EmergencyTime = emergencyTime;
        block->SpareCost = 3.0;
    }
};

// Two spares arrive every 100; a failure that finds the stock empty waits for
// the next arrival.
TEST(Events, SparesArriveAtTheirInterval)
{
    StockBlock m(0, 2, 100.0, 0.0);
    EngineRun run(m.doc);
    run.sim.Options.CostAnalysisOn = 1;
    const auto log = run.OpenEventLog();
    ASSERT_TRUE(run.Run(300.0));

    const std::string arrived = "  2 new spare(s) arrived";
    EXPECT_EQ(test::ReadFile(log),
              LogHeading() + RunStartText(1) +
                  FailedLine(50.0, "B1", 50.0, kRed) + EventLine(50.0, "B1", kNoSpare) +
                  EventLine(100.0, "B1", arrived) + RepairedLine(110.0, "B1", 10.0, kGreen) +
                  FailedLine(160.0, "B1", 50.0, kRed) + RepairedLine(170.0, "B1", 10.0, kGreen) +
                  EventLine(200.0, "B1", arrived) +
                  FailedLine(220.0, "B1", 50.0, kRed) + RepairedLine(230.0, "B1", 10.0, kGreen) +
                  FailedLine(280.0, "B1", 50.0, kRed) + RepairedLine(290.0, "B1", 10.0, kGreen) +
                  EventLine(300.0, "B1", arrived) + RunEndText(1, 300.0));
    // Three arrivals of two spares at 3 each.
    EXPECT_DOUBLE_EQ(run.sim.Blocks.Runs.at(0).Costs.Spare, 3 * 2 * 3.0);
}

// No regular arrivals, emergency orders of 5: every empty-stock failure orders
// one spare, paid when ordered, and the block is served when it arrives.
TEST(Events, EmergencyOrderForTheOwnStock)
{
    StockBlock m(0, 0, 0.0, 5.0);
    EngineRun run(m.doc);
    run.sim.Options.CostAnalysisOn = 1;
    const auto log = run.OpenEventLog();
    ASSERT_TRUE(run.Run(150.0));

    const std::string ordered = "  spare ordered ";
    const std::string arrives = "  ordered spare arrives ";
    EXPECT_EQ(test::ReadFile(log),
              LogHeading() + RunStartText(1) +
                  FailedLine(50.0, "B1", 50.0, kRed) + EventLine(50.0, "B1", kNoSpare) +
                  EventLine(50.0, "B1", ordered) + EventLine(55.0, "B1", arrives) +
                  RepairedLine(65.0, "B1", 10.0, kGreen) +
                  FailedLine(115.0, "B1", 50.0, kRed) + EventLine(115.0, "B1", kNoSpare) +
                  EventLine(115.0, "B1", ordered) + EventLine(120.0, "B1", arrives) +
                  RepairedLine(130.0, "B1", 10.0, kGreen) + RunEndText(1, 150.0));
    EXPECT_DOUBLE_EQ(run.sim.Blocks.Runs.at(0).Costs.Spare, 2 * 3.0);
    EXPECT_EQ(m.block->BlockStatus, 3);
}

// A block on an empty spare pool orders from the pool; the spare arrives at
// 55, during the block's logistics delay of 20, and is taken at its end.
TEST(Events, PoolOrderDuringTheLogisticsDelay)
{
    Document doc;
    RBDBlockObj& b = *test::SeriesDiagram(doc, 1, Fixed(50.0), Fixed(10.0)).front();
    b.SparingType = SparingSparePool;
    b.SparePoolName = "P";
    b.LogisticsDelay = 20.0;
    DiagramBuilder(doc).Pool("P", PoolTypeSpare, 0, 0, 0.0, 5.0, 4.0);
    EngineRun run(doc);
    run.sim.Options.CostAnalysisOn = 1;
    const auto log = run.OpenEventLog();
    ASSERT_TRUE(run.Run(100.0));

    EXPECT_EQ(test::ReadFile(log),
              LogHeading() + RunStartText(1) +
                  FailedLine(50.0, "B1", 50.0, kRed) + EventLine(50.0, "B1", kNoSpare) +
                  EventLine(50.0, "P", "  spare ordered ") +
                  EventLine(55.0, "P", "  ordered spare arrives ") +
                  RepairedLine(80.0, "B1", 10.0, kGreen) + RunEndText(1, 100.0));
    EXPECT_DOUBLE_EQ(run.sim.Pools.SpareCost[0], 4.0);
}

} // namespace
} // namespace kelvor
