// The outputs of a simulation: every output file of a deterministic model
// against golden files (exact bytes, CR LF), the status-bar results of a run,
// the end-of-run report of a run without failures, the final results table
// with its cell rules, the node and cost reports, and the text helpers.
//
// Golden files live in tests/data/engine/reports. After a deliberate change of
// a format, run the test with KELVOR_UPDATE_GOLDEN=1 to rewrite them, and
// review the difference.

#include "EngineFixtures.h"

#include "engine/OutputFiles.h"
#include "engine/Reports.h"
#include "platform/random/RandomStream.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <regex>

namespace kelvor {
namespace {

using test::AllOutputs;
using test::DiagramBuilder;
using test::EngineRun;
using test::Fixed;
using test::OnlyOutputs;

// ---- golden files -----------------------------------------------------------------------------

// start -> E -> A -> J, start -> C -> J, J (1 of 2) -> B -> end. A fails every
// 100 and draws on its own stock (1 spare, one more every 250); B fails every
// 150 and draws on pool P (1 spare, emergency orders of 20) and needs a unit
// of resource pool R for its repair; C never fails within a run; E always
// succeeds. The cold-standby pool CP is not used.
struct GoldenModel {
    Document doc;
    RBDBlockObj* a = nullptr;
    RBDBlockObj* b = nullptr;
    RBDNodeObj* join = nullptr;

    GoldenModel()
    {
        doc.ModelName = "GOLD";
        DiagramBuilder d(doc);
        d.Pool("P", PoolTypeSpare, 1, 0, 0.0, 20.0, 7.0);
        d.Pool("R", PoolTypeResource, 2, 0, 0.0, 0.0, 5.0);
        d.Pool("CP", PoolTypeCold, 2, 0, 0.0, 0.0, 10.0);
        RBDNodeObj& start = d.Start();
        RBDNodeObj& end = d.End();
        join = &d.Join(1, "Junction");
        RBDBlockObj& e = d.Event("Power OK", 1.0);
        a = &d.Block("Compressor Unit Alpha", Fixed(100.0), Fixed(10.0));
        RBDBlockObj& c = d.Block("Spare Line C", Fixed(1000.0), Fixed(1.0));
        b = &d.Block("Pump B", Fixed(150.0), Fixed(5.0));

        e.InitialCost = 3.0;
        e.OperatingCost = 4.0; // per success
        e.RepairCost = 6.0;    // per failure
        a->SparingType = SparingOwnStock;
        a->InitialStock = 1;
        a->NewSpares = 1;
        a->ArrivalInterval = 250.0;
        a->EmergencyTime = 0.0; // no emergency orders: A waits for the arrival
        a->InitialCost = 50.0;
        a->OperatingCost = 1.0;
        a->RepairCost = 2.0;
        a->SpareCost = 5.0;
        c.OperatingCost = 0.5;
        b->SparingType = SparingSparePool;
        b->SparePoolName = "P";
        b->UsesResources = 1;
        b->ResourcePoolName = "R";
        b->ResourcesNeeded = 1;
        b->InitialCost = 20.0;
        b->RepairCost = 1.5;

        d.Chain(start, {&e, a}, *join);
        d.Chain(start, {&c}, *join);
        d.Chain(*join, {b}, end);
        d.Finish();
    }
};

const char* const kGoldenFiles[] = {
    "AoData.OUT",       "MTBDEData.OUT",     "MDTData.OUT",
    "MTBMData.OUT",     "MRTData.OUT",       "SystemFailureTimesData.OUT",
    "SystemDownTimesData.OUT", "SpareData.OUT", "EventLog.OUT",
    "EndOfRunData.OUT", "EndingSimTime.OUT", "NodeReport.OUT",
    "CostReport.OUT",   "AvailabilityPlot.OUT",
};

std::filesystem::path GoldenFolder()
{
    return std::filesystem::path(KELVOR_TEST_DATA) / "engine" / "reports";
}

TEST(Reports, EveryOutputFileMatchesItsGoldenFile)
{
    GoldenModel m;
    EngineRun run(m.doc);
    SetSimOptions(run.sim, AllOutputs(), 100.0);
    run.host.OutputFolder = run.folder.Path();
    ASSERT_TRUE(run.Run(400.0, 2));
    ASSERT_EQ(run.host.FilePrompts.size(), 14u);

    const bool update = std::getenv("KELVOR_UPDATE_GOLDEN") != nullptr;
    for (const char* name : kGoldenFiles) {
        SCOPED_TRACE(name);
        const std::string written = test::ReadFile(run.folder.Path() / name);
        ASSERT_FALSE(written.empty());
        if (update) {
            std::filesystem::create_directories(GoldenFolder());
            std::ofstream(GoldenFolder() / name, std::ios::binary) << written;
            continue;
        }
        ASSERT_TRUE(std::filesystem::exists(GoldenFolder() / name));
        EXPECT_EQ(written, test::ReadFile(GoldenFolder() / name));
    }
}

// The golden model's figures, worked out by hand: the system is red while B
// is down (150..155, 305..330), yellow while A is down (100..110, 210..260
// waiting for the spare that arrives at 250, 360..400 waiting again).
TEST(Reports, GoldenModelFiguresAndTable)
{
    GoldenModel m;
    EngineRun run(m.doc);
    SetSimOptions(run.sim, OnlyOutputs({17}), 100.0); // node statistics only
    ASSERT_TRUE(run.Run(400.0, 2));
    const Simulation& s = run.sim;
    EXPECT_DOUBLE_EQ(s.Stats.AoOverRuns.Stats.Mean(), 0.925);
    EXPECT_DOUBLE_EQ(s.Stats.MTBDEOverRuns.Stats.Mean(), 185.0);
    EXPECT_DOUBLE_EQ(s.Stats.MDTOverRuns.Stats.Mean(), 15.0);
    EXPECT_DOUBLE_EQ(s.Stats.MTBMOverRuns.Stats.Mean(), 74.0);
    EXPECT_DOUBLE_EQ(s.Stats.MRTOverRuns.Stats.Mean(), 7.5);
    EXPECT_DOUBLE_EQ(s.Stats.YellowPctOverRuns.Stats.Mean(), 25.0);

    // A's stock: 1 spare until 100, then none; two waits (the one at 360 is
    // still waiting when the run ends).
    const auto a = static_cast<std::size_t>(m.a->Id - 1);
    EXPECT_DOUBLE_EQ(s.Stats.SpareAvgStats[a].Mean(), 0.25);
    EXPECT_DOUBLE_EQ(s.Stats.SpareWaitStats[a].Mean(), 2.0);
    EXPECT_DOUBLE_EQ(s.Stats.SpareEndStats[a].Mean(), 0.0);

    const TextTable& t = *s.FinalResultsTable;
    ASSERT_EQ(t.Columns(), 6);
    ASSERT_EQ(t.Rows(), 12 + 1 + 3);
    EXPECT_EQ(t.Cell(1, 1), "R(t=400.000000) =0.000000");
    EXPECT_EQ(t.Cell(1, 2), "2");
    EXPECT_EQ(t.Cell(1, 3), "5");
    const std::vector<std::string> aoRow{"0.925000000", "0.925000000", "0.925000000",
                                         "0.000000000"};
    for (int c = 2; c <= 5; ++c)
        EXPECT_EQ(t.Cell(c, 2), aoRow[static_cast<std::size_t>(c - 2)]) << c;
    EXPECT_EQ(t.Cell(2, 3), "185.000000");
    EXPECT_EQ(t.Cell(5, 3), "0.000000");
    EXPECT_EQ(t.Cell(1, 4), "MDT");
    EXPECT_EQ(t.Cell(1, 6), "MRT");
    EXPECT_EQ(t.Cell(1, 10), "System Failures");
    EXPECT_EQ(t.Cell(2, 10), "2.000000");
    EXPECT_EQ(t.Cell(3, 10), "2");
    const std::vector<std::vector<std::string>> sparing{
        {"Compressor Unit Alpha", "1", "0.000000", "0.000000", "1.000000", "2.000000"},
        {"***POOLS***", "", "", "", "", ""},
        {"P", "1", "0.000000", "0.000000", "1.000000", "1.000000"},
        {"R", "2", "2.000000", "1.000000", "2.000000", "0.000000"},
        {"CP", "2", "2.000000", "2.000000", "2.000000", "0.000000"},
    };
    for (int r = 0; r < 5; ++r)
        for (int c = 1; c <= 6; ++c)
            EXPECT_EQ(t.Cell(c, 11 + r), sparing[static_cast<std::size_t>(r)][static_cast<std::size_t>(c - 1)])
                << "row " << 11 + r << " column " << c;

    // Node statistics on: the nodes keep their availability for the diagram.
    EXPECT_EQ(m.doc.Flags.NodeAoShown, 1);
    EXPECT_EQ(m.doc.NodeAoAvailable, 1);
    EXPECT_DOUBLE_EQ(m.join->AoValue, 1.0);
    EXPECT_DOUBLE_EQ(m.doc.FindNode(m.doc.EndNodeId)->AoValue, 0.925);
}

// ---- the status bar and the end-of-run report of a run ----------------------------------------------

struct OneBlock {
    Document doc;
    RBDBlockObj* block = nullptr;
    OneBlock(double ttf, double repair)
    {
        block = test::SeriesDiagram(doc, 1, Fixed(ttf), Fixed(repair)).front();
    }
};

TEST(Reports, RunResultsInTheStatusBar)
{
    struct Case {
        const char* name;
        double ttf, repair;
        std::vector<std::string> panes; // 5 to 9
    };
    const Case cases[] = {
        {"no failure", 2000.0, 10.0,
         {"Ao: 1.0000", "MTBDE: >1000.", "MDT: n/a", "MTBM: >1000.", "MRT: n/a"}},
        {"one failure of 10", 500.0, 10.0,
         {"Ao: 0.9900", "MTBDE: 990.00", "MDT: 10.000", "MTBM: 990.00", "MRT: 10.000"}},
        {"a failure whose repair is still going at the end", 500.0, 600.0,
         {"Ao: 0.5000", "MTBDE: 500.00", "MDT: 500.00", "MTBM: 500.00", "MRT: n/a"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OneBlock m(c.ttf, c.repair);
        EngineRun run(m.doc);
        ASSERT_TRUE(run.Run(1000.0));
        for (int pane = 5; pane <= 9; ++pane)
            EXPECT_EQ(run.host.StatusPanes[pane], c.panes[static_cast<std::size_t>(pane - 5)]);
    }
    // More than ten runs without animation: no run results at all.
    OneBlock m(500.0, 10.0);
    EngineRun run(m.doc);
    ASSERT_TRUE(run.Run(1000.0, 11));
    for (int pane = 5; pane <= 9; ++pane)
        EXPECT_EQ(run.host.StatusPanes.count(pane), 0u) << pane;
}

TEST(Reports, RunWithoutFailuresInTheReportAndDataFiles)
{
    OneBlock m(2000.0, 10.0);
    EngineRun run(m.doc);
    SetSimOptions(run.sim, OnlyOutputs({2, 3, 4, 5, 6, 11, 13}), 0.0);
    run.host.OutputFolder = run.folder.Path();
    ASSERT_TRUE(run.Run(1000.0));

    const std::string report = test::ReadFile(run.folder.Path() / "EndOfRunData.OUT");
    EXPECT_EQ(report,
              "          End Of Run Report for Unnamed RBD simulation\r\n\r\n"
              "\r\nEnd of Run #1\r\n\r\n"
              "  Ending SimTime= 1000.000000\r\n"
              "  Number of system failures = 0\r\n"
              "  Number of component failures = 0\r\n\r\n"
              "                         Mean        Minimum     Maximum     St.Dev\r\n\r\n"
              "No System Failures!\r\n\r\n"
              "No System Repairs!\r\n"
              "No Component Failures!\r\n\r\n"
              "No Component Repairs!\r\n"
              "Availability = 1.0000000000\r\n"
              "MTBMC        = 1000.000000\r\n"
              "GreenTime    = 100.000000%\r\n"
              "YellowTime   = 0.000000%\r\n"
              "RedTime      = 0.000000%\r\n\r\n"
              "\r\n" + std::string(67, '*') + "\r\n");
    EXPECT_EQ(test::ReadFile(run.folder.Path() / "AoData.OUT"), "1.0000000000\r\n");
    EXPECT_EQ(test::ReadFile(run.folder.Path() / "MTBDEData.OUT"), "    1000.000000\r\n");
    EXPECT_EQ(test::ReadFile(run.folder.Path() / "MTBMData.OUT"), "    1000.000000\r\n");
    EXPECT_EQ(test::ReadFile(run.folder.Path() / "EndingSimTime.OUT"), "    1000.000000\r\n");
    // No MDT and no MRT line without a failure.
    EXPECT_EQ(test::ReadFile(run.folder.Path() / "MDTData.OUT"), "");
    EXPECT_EQ(test::ReadFile(run.folder.Path() / "MRTData.OUT"), "");
}

// A single system failure: its row shows the standard deviation as "n/a",
// padded to 12 in the downing-events row and to 10 in the others.
TEST(Reports, SingleFailureRowsInTheEndOfRunReport)
{
    OneBlock m(500.0, 10.0);
    EngineRun run(m.doc);
    SetSimOptions(run.sim, OnlyOutputs({11}), 0.0);
    run.host.OutputFolder = run.folder.Path();
    ASSERT_TRUE(run.Run(1000.0));
    const std::string report = test::ReadFile(run.folder.Path() / "EndOfRunData.OUT");
    EXPECT_NE(report.find("Time Between\r\n"
                          "Downing Events           990.000000  500.000000  500.000000  n/a         \r\n\r\n"
                          "Down Times               10.000000   10.000000   10.000000   n/a       \r\n\r\n"
                          "Total Time Between\r\n"
                          "Component Failures       500.000000  500.000000  500.000000  n/a       \r\n\r\n"
                          "Component Repair Times   10.000000   10.000000   10.000000   n/a       \r\n\r\n\r\n"
                          "Availability = 0.990000000\r\n"),
              std::string::npos)
        << report;
}

// ---- the final results table ----------------------------------------------------------------------------

// An event block that fails in `failures` of three runs (stream 1).
double ProbabilityForFailures(int failures)
{
    rnd::RandomStream draws;
    draws.SetSeed(rnd::FetchSeed(1));
    std::vector<double> u{draws.Sample(), draws.Sample(), draws.Sample()};
    std::sort(u.begin(), u.end());
    if (failures == 2)
        return (u[0] + u[1]) / 2.0;
    return (u[1] + u[2]) / 2.0;
}

struct EventModel {
    Document doc;
    explicit EventModel(double p)
    {
        DiagramBuilder d(doc);
        RBDNodeObj& start = d.Start();
        RBDNodeObj& end = d.End();
        RBDBlockObj& e = d.Event("E", p, 1);
        d.Chain(start, {&e}, end);
        d.Finish();
    }
};

TEST(FinalResults, ThreeRunsWithSystemFailuresInTwo)
{
    struct Case {
        double statsStart;
        const char* headline;
        const char* endCaption;
    };
    const Case cases[] = {
        {0.0, "R(t=1000.000000) =0.333333", "System Failures"},
        {200.0, "Total Sim Time=1000.000000, Time After Stats Reset=800.000000",
         "Failures After Reset"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.statsStart);
        EventModel m(ProbabilityForFailures(2));
        EngineRun run(m.doc);
        ASSERT_TRUE(run.Run(1000.0, 3, c.statsStart));
        const TextTable& t = *run.sim.FinalResultsTable;
        EXPECT_EQ(t.Cell(1, 1), c.headline);
        EXPECT_EQ(t.Cell(1, 2), "3");
        EXPECT_EQ(t.Cell(1, 4), "MDT (2 runs)");
        EXPECT_EQ(t.Cell(2, 3).substr(0, 1), ">");
        EXPECT_EQ(t.Cell(4, 3), ">1000.000000");
        EXPECT_EQ(t.Cell(3, 3), "0.000000");
        EXPECT_EQ(t.Cell(5, 3), "n/a");
        EXPECT_EQ(t.Cell(5, 4), "0.000000"); // two MDT observations
        EXPECT_EQ(t.Cell(1, 10), c.endCaption);
        // A failed event stays failed: the system is red for the whole run.
        EXPECT_EQ(t.Cell(3, 2), "0.000000000");
        EXPECT_EQ(t.Cell(4, 2), "1.0000000000");
        EXPECT_EQ(t.Cell(2, 9), "66.666667"); // red in two runs of three
        EXPECT_EQ(t.Cell(5, 2), "0.471404520"); // sd of {0, 0, 1}
    }
}

TEST(FinalResults, SingleRunShowsNoStandardDeviation)
{
    OneBlock m(500.0, 10.0);
    EngineRun run(m.doc);
    ASSERT_TRUE(run.Run(1000.0));
    const TextTable& t = *run.sim.FinalResultsTable;
    EXPECT_EQ(t.Cell(1, 1), "R(t=1000.000000) =0.000000");
    EXPECT_EQ(t.Cell(1, 2), "1");
    EXPECT_EQ(t.Cell(1, 3), "1");
    EXPECT_EQ(t.Cell(1, 11), "NOT USED");
    EXPECT_EQ(t.Rows(), 12);
    for (int row = 2; row <= 10; ++row)
        EXPECT_EQ(t.Cell(5, row), "n/a") << row;
    EXPECT_EQ(t.Cell(2, 2), "0.990000000");
    EXPECT_EQ(t.Cell(2, 3), "990.000000");
    EXPECT_EQ(t.Cell(1, 4), "MDT");
    EXPECT_EQ(t.Cell(2, 10), "1.000000");
    EXPECT_EQ(t.Cell(3, 10), "1");
    EXPECT_EQ(t.Cell(4, 10), "1");
    EXPECT_EQ(run.host.StatusPanes[1], "All runs complete");
    EXPECT_EQ(run.host.StatusPanes[2], "");
    EXPECT_EQ(run.host.StatusPanes[3], "");
    EXPECT_TRUE(run.host.Finished);
    EXPECT_EQ(run.host.Sounds, std::vector<std::string>{"EndSim.wav"});
    EXPECT_EQ(run.sim.ResultsAvailable, 1);
}

// A run whose one repair is still going at its end has no repair time: no MRT
// observation, no line in the MRT file. Its MTBM is still a mean over its
// failure, not a lower bound.
TEST(FinalResults, RepairStillGoingAtTheEndGivesNoMRT)
{
    OneBlock m(500.0, 600.0);
    EngineRun run(m.doc);
    SetSimOptions(run.sim, OnlyOutputs({5, 6}), 0.0);
    run.host.OutputFolder = run.folder.Path();
    ASSERT_TRUE(run.Run(1000.0));
    EXPECT_EQ(run.sim.Stats.MRTOverRuns.Stats.Count(), 0);
    EXPECT_EQ(test::ReadFile(run.folder.Path() / "MRTData.OUT"), "");
    EXPECT_EQ(test::ReadFile(run.folder.Path() / "MTBMData.OUT"), "     500.000000\r\n");
    const TextTable& t = *run.sim.FinalResultsTable;
    EXPECT_EQ(t.Cell(2, 5), "500.000000");
    EXPECT_EQ(t.Cell(4, 5), "500.000000");
    EXPECT_EQ(t.Cell(1, 6), "MRT (0 runs)");
}

// Failures drawn at random, every repair 30, runs of 60: a run whose first
// failure comes before 30 completes its repair, one failing later does not.
// Every MRT observation is a repair that happened, so all of them are 30.
TEST(FinalResults, MRTCountsOnlyRunsWithACompletedRepair)
{
    Document doc;
    test::SeriesDiagram(doc, 1, test::Exponential(50.0), Fixed(30.0));
    EngineRun run(doc);
    SetSimOptions(run.sim, OnlyOutputs({6}), 0.0);
    run.host.OutputFolder = run.folder.Path();
    constexpr int kRuns = 40;
    ASSERT_TRUE(run.Run(60.0, kRuns));
    const stats::SampleStatistic& mrt = run.sim.Stats.MRTOverRuns.Stats;
    // Both kinds of run occurred.
    ASSERT_GT(mrt.Count(), 0);
    ASSERT_LT(mrt.Count(), run.sim.Stats.ComponentFailureRuns);
    ASSERT_LT(run.sim.Stats.ComponentFailureRuns, kRuns);
    EXPECT_EQ(mrt.Min(), 30.0);
    EXPECT_EQ(mrt.Max(), 30.0);
    std::string lines;
    for (long long i = 0; i < mrt.Count(); ++i)
        lines += "   30.000000\r\n";
    EXPECT_EQ(test::ReadFile(run.folder.Path() / "MRTData.OUT"), lines);
    const TextTable& t = *run.sim.FinalResultsTable;
    EXPECT_EQ(t.Cell(1, 6), "MRT (" + std::to_string(mrt.Count()) + " runs)");
    EXPECT_EQ(t.Cell(3, 6), "30.000000");
    EXPECT_EQ(t.Cell(2, 5).front(), '>'); // some runs had no failure at all
}

// The rows as the results box captions them; the headline, the numbers and
// the sparing rows as they stand.
TEST(FinalResults, LabelledTableCarriesTheResultsBoxCaptions)
{
    OneBlock m(500.0, 600.0);
    m.block->SparingType = SparingOwnStock;
    m.block->InitialStock = 2;
    EngineRun run(m.doc);
    ASSERT_TRUE(run.Run(1000.0, 2));
    const TextTable& t = *run.sim.FinalResultsTable;
    EXPECT_EQ(ResultsRowCaptions(t),
              (std::array<std::string, 9>{"Ao", "MTBDE", "MDT", "MTBM", "MRT (0 runs)",
                                          "% Green Time", "% Yellow Time", "% Red Time",
                                          "System Failures"}));
    const TextTable labelled = LabelledResultsTable(t);
    ASSERT_EQ(labelled.Rows(), t.Rows());
    ASSERT_EQ(labelled.Columns(), t.Columns());
    for (int row = 1; row <= t.Rows(); ++row) {
        for (int column = 1; column <= t.Columns(); ++column) {
            SCOPED_TRACE(std::to_string(column) + ", " + std::to_string(row));
            if (column == 1 && row >= 2 && row <= 10)
                EXPECT_EQ(labelled.Cell(column, row),
                          ResultsRowCaptions(t)[static_cast<std::size_t>(row - 2)]);
            else
                EXPECT_EQ(labelled.Cell(column, row), t.Cell(column, row));
        }
    }
    EXPECT_EQ(labelled.Cell(1, 11), "B1");
}

// Failures at 100, 210, 320, ... each repaired in 10; stop after 3 (or 1).
// Without spares the system is lost at its first failure, whatever the stop
// value.
TEST(FinalResults, HeadlinesOfRunsStoppedByFailures)
{
    struct Case {
        const char* name;
        double stop, statsStart;
        int sparing;
        const char* headline;
        const char* endCaption;
    };
    const Case cases[] = {
        {"no statistics start", 3.0, 0.0, SparingInfinite, "", "Ending Sim Time"},
        {"statistics from failure 1", 3.0, 1.0, SparingInfinite,
         "Total Failures=3 ,Failures After Stats Reset=2", "Active Stat Time"},
        {"out of spares", 3.0, 0.0, SparingNone,
         "Unable to complete 3 failure/repair cycles on at least one run  (out of spares)",
         "Ending Sim Time"},
        {"out of spares, stop after 1", 1.0, 0.0, SparingNone,
         "Unable to complete 1 failure/repair cycles on at least one run  (out of spares)",
         "Ending Sim Time"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OneBlock m(100.0, 10.0);
        m.block->SparingType = c.sparing;
        EngineRun run(m.doc);
        run.sim.Options.RunStopByTime = 0;
        ASSERT_TRUE(run.Run(c.stop, 1, c.statsStart));
        const TextTable& t = *run.sim.FinalResultsTable;
        EXPECT_EQ(t.Cell(1, 1), c.headline);
        EXPECT_EQ(t.Cell(1, 10), c.endCaption);
        // The end value of a stop by failures is a time, shown with decimals.
        EXPECT_NE(t.Cell(3, 10).find('.'), std::string::npos);
    }
}

TEST(FinalResults, EarlyEndAbridgesAndAbortShowsNothing)
{
    for (bool abort : {false, true}) {
        SCOPED_TRACE(abort);
        OneBlock m(100.0, 10.0);
        EngineRun run(m.doc);
        bool asked = false;
        run.host.OnStep = [&](double due) {
            if (!asked && run.sim.Run.Number == 3 && due >= 150.0) {
                asked = true;
                abort ? run.sim.RequestAbort() : run.sim.RequestEarlyEnd();
            }
        };
        ASSERT_TRUE(run.Run(1000.0, 5));
        if (abort) {
            EXPECT_FALSE(run.sim.FinalResultsTable);
            EXPECT_FALSE(run.host.Finished);
            EXPECT_TRUE(run.host.Sounds.empty());
            continue;
        }
        EXPECT_EQ(run.host.StatusPanes[1], "Simulation Abridged");
        const TextTable& t = *run.sim.FinalResultsTable;
        EXPECT_EQ(t.Cell(1, 2), "2");
        // The run cut short is not counted: the headline takes the stop time.
        EXPECT_EQ(t.Cell(1, 1), "R(t=1000.000000) =0.000000");
    }
}

TEST(FinalResults, SparingRowsOfTwoStocksAndAPool)
{
    Document doc;
    DiagramBuilder d(doc);
    d.Pool("Crew", PoolTypeResource, 3, 0, 0.0, 0.0, 0.0);
    RBDNodeObj& start = d.Start();
    RBDNodeObj& end = d.End();
    RBDBlockObj& x = d.Block("X", Fixed(1e6), Fixed(1.0));
    RBDBlockObj& plain = d.Block("Plain", Fixed(1e6), Fixed(1.0));
    RBDBlockObj& y = d.Block("Y", Fixed(1e6), Fixed(1.0));
    for (RBDBlockObj* b : {&x, &y}) {
        b->SparingType = SparingOwnStock;
        b->InitialStock = b == &x ? 4 : 2;
    }
    d.Chain(start, {&x, &plain, &y}, end);
    d.Finish();
    EngineRun run(doc);
    ASSERT_TRUE(run.Run(10.0));
    const TextTable& t = *run.sim.FinalResultsTable;
    EXPECT_EQ(t.Cell(1, 3), "4");
    ASSERT_EQ(t.Rows(), 15);
    const std::vector<std::vector<std::string>> rows{
        {"X", "4", "4.000000", "4.000000", "4.000000", "0.000000"},
        {"Y", "2", "2.000000", "2.000000", "2.000000", "0.000000"},
        {"***POOLS***", "", "", "", "", ""},
        {"Crew", "3", "3.000000", "3.000000", "3.000000", "0.000000"},
        {"", "", "", "", "", ""},
    };
    for (int r = 0; r < 5; ++r)
        for (int c = 1; c <= 6; ++c)
            EXPECT_EQ(t.Cell(c, 11 + r), rows[static_cast<std::size_t>(r)][static_cast<std::size_t>(c - 1)])
                << "row " << 11 + r << " column " << c;
}

// ---- node and cost reports --------------------------------------------------------------------------------

// N1 needs one of two inputs; one of them is down 5 of every 1000.
TEST(NodeReport, LineLayout)
{
    Document doc;
    doc.ModelName = "NODES";
    DiagramBuilder d(doc);
    RBDNodeObj& start = d.Start();
    RBDNodeObj& end = d.End();
    RBDNodeObj& n1 = d.Join(1, "N1");
    RBDBlockObj& a = d.Block("A", Fixed(500.0), Fixed(5.0));
    RBDBlockObj& b = d.Block("B", Fixed(1e6), Fixed(5.0));
    d.Chain(start, {&a}, n1);
    d.Chain(start, {&b}, n1);
    d.Link(n1, end);
    d.Finish();
    EngineRun run(doc);
    SetSimOptions(run.sim, OnlyOutputs({15}), 0.0);
    run.host.OutputFolder = run.folder.Path();
    ASSERT_TRUE(run.Run(1000.0));
    EXPECT_EQ(test::ReadFile(run.folder.Path() / "NodeReport.OUT"),
              "        Node Report for NODES simulation\r\n\r\n"
              "Node                  %Green    %Yellow   %Red      Ao      \r\n"
              "end                   100.00    0.0000    0.0000    1.000000\r\n"
              "N1                    99.500    0.5000    0.0000    1.000000\r\n");
    // Node statistics were not asked for: the values are kept but not shown.
    EXPECT_EQ(doc.Flags.NodeAoShown, 0);
    EXPECT_EQ(doc.NodeAoAvailable, 1);
}

// A node hears only of the losses passed to it: N1 passes its own over N2,
// whose inputs all come from N1, straight to the end node. The help page's
// example of node availability is this diagram, with these figures.
TEST(NodeReport, ANodeFedOnlyByAnotherDoesNotCountItsLosses)
{
    Document doc;
    DiagramBuilder d(doc);
    RBDNodeObj& start = d.Start();
    RBDNodeObj& end = d.End();
    RBDNodeObj& n1 = d.Join(1, "N1");
    RBDNodeObj& n2 = d.Join(2, "N2");
    RBDBlockObj& a = d.Block("A", Fixed(91.0), Fixed(9.0));
    RBDBlockObj& b = d.Block("B", Fixed(1e9), Fixed(1.0));
    RBDBlockObj& c = d.Block("C", Fixed(1e9), Fixed(1.0));
    d.Chain(start, {&a}, n1);
    d.Chain(n1, {&b}, n2);
    d.Chain(n1, {&c}, n2);
    d.Link(n2, end);
    d.Finish();
    EngineRun run(doc);
    SetSimOptions(run.sim, OnlyOutputs({17}), 0.0); // node statistics only
    ASSERT_TRUE(run.Run(1000.0));
    EXPECT_DOUBLE_EQ(n1.AoValue, 0.91);
    EXPECT_DOUBLE_EQ(n2.AoValue, 1.0);
    EXPECT_DOUBLE_EQ(end.AoValue, 0.91);

    const std::string page = test::ReadFile(std::filesystem::path(KELVOR_TEST_DATA) / ".." / ".." /
                                            "resources" / "help" / "results.htm");
    const std::string text = std::regex_replace(page, std::regex("\\s+"), " ");
    EXPECT_NE(text.find("start &rarr; A &rarr; N1; N1 &rarr; B &rarr; N2 and N1 &rarr; C &rarr; "
                        "N2; N2 (<i>k</i> = 2) &rarr; end. When A is up 91% of the time and B and "
                        "C never fail, N1 and the end node show " +
                        AoDisplayText(n1.AoValue) + " but N2 shows " + AoDisplayText(n2.AoValue) +
                        ","),
              std::string::npos);
    EXPECT_EQ(AoDisplayText(end.AoValue), AoDisplayText(n1.AoValue));
}

// A model of one event block has no block section. Amounts of 100,000,000.00 or
// more fill their 12 places: each is then set apart by one blank so the columns
// can still be read.
TEST(CostReport, EventsOnlyHaveNoBlockSectionAndFullAmountsStayApart)
{
    struct Case {
        const char* name;
        double initial, perSuccess;
        const char* line;   // the event's amounts, after its name cell
        const char* totals; // the totals line's amounts
        const char* total;  // the row and grand total
    };
    const Case cases[] = {
        {"Launch Window OK", 10.0, 2.5, "       10.00        2.50", "       10.00        2.50",
         "       12.50"},
        {"A", 999999999.0, 999999000.0, "999999999.00 999999000.00",
         "999999999.00 999999000.00", "1999998999.00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Document doc;
        DiagramBuilder d(doc);
        RBDNodeObj& start = d.Start();
        RBDNodeObj& end = d.End();
        RBDBlockObj& e = d.Event(c.name, 1.0);
        e.InitialCost = c.initial;
        e.OperatingCost = c.perSuccess;
        d.Chain(start, {&e}, end);
        d.Finish();
        EngineRun run(doc);
        SetSimOptions(run.sim, OnlyOutputs({16}), 0.0);
        run.host.OutputFolder = run.folder.Path();
        ASSERT_TRUE(run.Run(100.0, 2));
        const std::string b12(12, ' ');
        const std::string nameCell =
            (std::string(c.name) + std::string(15, ' ')).substr(0, 15) + " ";
        const std::string total = c.total;
        EXPECT_EQ(test::ReadFile(run.folder.Path() / "CostReport.OUT"),
                  "        Cost Report for Unnamed RBD simulation\r\n\r\n\r\n"
                  "Event_______________InitCost____SuccCost____FailCost___________________Total\r\n" +
                      nameCell + c.line + "        0.00" + b12 + total + "\r\n\r\n" +
                      "Event Totals    " + c.totals + "        0.00" + b12 + total +
                      "\r\n\r\n\r\n" + std::string(52, ' ') + "Grand Total " +
                      total + "\r\n");
    }
}

// A resource pool costs nothing at the start of the final cost report; the per-run
// cost data charges its units times its cost.
TEST(CostReport, ResourcePoolInitialCost)
{
    Document doc;
    DiagramBuilder d(doc);
    RBDNodeObj& start = d.Start();
    RBDNodeObj& end = d.End();
    RBDBlockObj& a = d.Block("A", Fixed(100.0), Fixed(10.0));
    d.Chain(start, {&a}, end);
    d.Pool("Crew", PoolTypeResource, 2, 0, 0.0, 0.0, 5.0);
    d.Finish();
    EngineRun run(doc);
    SetSimOptions(run.sim, OnlyOutputs({11, 16}), 0.0);
    run.host.OutputFolder = run.folder.Path();
    ASSERT_TRUE(run.Run(50.0));
    const std::string b24(24, ' ');
    const std::string report = test::ReadFile(run.folder.Path() / "CostReport.OUT");
    EXPECT_NE(report.find("Crew                    0.00        0.00" + b24 + "        0.00\r\n"),
              std::string::npos)
        << report;
    const std::string perRun = test::ReadFile(run.folder.Path() / "EndOfRunData.OUT");
    EXPECT_NE(perRun.find("Crew                   10.00        0.00" + b24 + "       10.00\r\n"),
              std::string::npos)
        << perRun;
}

// ---- run figures ------------------------------------------------------------------------------------------

// Statistics that start at the stop time leave a run without recorded time:
// its Ao is 1, but it has no green, yellow or red share to give. The per-run
// report keeps the last values given (none yet: 0).
TEST(RunFigures, RunWithoutRecordedTimeGivesNoColourShares)
{
    OneBlock m(100.0, 10.0);
    EngineRun run(m.doc);
    ASSERT_TRUE(run.Run(1000.0, 2, 1000.0));
    const Simulation& s = run.sim;
    EXPECT_EQ(s.Stats.AoOverRuns.Stats.Count(), 2);
    EXPECT_DOUBLE_EQ(s.Stats.AoOverRuns.Stats.Mean(), 1.0);
    for (const ObservedReal* pct : {&s.Stats.GreenPctOverRuns, &s.Stats.YellowPctOverRuns, &s.Stats.RedPctOverRuns}) {
        EXPECT_EQ(pct->Stats.Count(), 0);
        EXPECT_DOUBLE_EQ(pct->Value, 0.0);
    }
    for (int row = 7; row <= 9; ++row)
        EXPECT_EQ(s.FinalResultsTable->Cell(2, row), "0.000000");
}

// One block failing every 100 and lost for good when it finds no spare, in a
// run stopped after 3 system failures: with one spare in its own stock it is
// repaired once (in 10) and lost at its second failure, at 210; without one
// it is lost at its first. The loss ends the run at its own instant: that is
// no down time (no MDT observation, no entry in the Down Times row, no MDT
// file line; the down-times file holds the repaired failure only), but it is
// a system failure for MTBDE and the failure counts.
TEST(RunFigures, SystemLostForGoodIsNoDownTime)
{
    struct Case {
        const char* name;
        int spares;
        const char* downTimes; // MDT file and down-times file
        std::vector<std::string> panes; // 6 and 7
        std::string reportRows;
        const char* mdtCaption;
        const char* mtbdeMean;
    };
    const Case cases[] = {
        {"one repair, then the loss", 1, "   10.000000\r\n", {"MTBDE: 100.00", "MDT: 10.000"},
         "  Number of system failures = 2\r\n"
         "  Number of component failures = 2\r\n\r\n"
         "                         Mean        Minimum     Maximum     St.Dev\r\n\r\n"
         "Time Between\r\n"
         "Downing Events           100.000000  100.000000  100.000000  0.000000  \r\n\r\n"
         "Down Times               10.000000   10.000000   10.000000   n/a       \r\n\r\n",
         "MDT", "100.000000"},
        {"lost at the first failure", 0, "", {"MTBDE: 100.00", "MDT: n/a"},
         "  Number of system failures = 1\r\n"
         "  Number of component failures = 1\r\n\r\n"
         "                         Mean        Minimum     Maximum     St.Dev\r\n\r\n"
         "Time Between\r\n"
         "Downing Events           100.000000  100.000000  100.000000  n/a         \r\n\r\n"
         "No System Repairs!\r\n",
         "MDT (0 runs)", "100.000000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OneBlock m(100.0, 10.0);
        m.block->SparingType = SparingOwnStock;
        m.block->InitialStock = c.spares;
        m.block->NewSpares = 0;
        m.block->EmergencyTime = 0.0;
        EngineRun run(m.doc);
        std::array<int, 19> options = OnlyOutputs({4, 8, 11});
        options[18] = 0; // stop by failures
        SetSimOptions(run.sim, options, 0.0);
        run.host.OutputFolder = run.folder.Path();
        ASSERT_TRUE(run.Run(3.0));

        EXPECT_EQ(test::ReadFile(run.folder.Path() / "MDTData.OUT"), c.downTimes);
        EXPECT_EQ(test::ReadFile(run.folder.Path() / "SystemDownTimesData.OUT"), c.downTimes);
        EXPECT_EQ(run.host.StatusPanes[6], c.panes[0]);
        EXPECT_EQ(run.host.StatusPanes[7], c.panes[1]);
        const std::string report = test::ReadFile(run.folder.Path() / "EndOfRunData.OUT");
        EXPECT_NE(report.find(c.reportRows), std::string::npos) << report;

        const TextTable& t = *run.sim.FinalResultsTable;
        EXPECT_EQ(t.Cell(1, 1),
                  "Unable to complete 3 failure/repair cycles on at least one run  (out of spares)");
        // The loss counts as a system failure: MTBDE is a mean, not a bound.
        EXPECT_EQ(t.Cell(2, 3), c.mtbdeMean);
        EXPECT_EQ(t.Cell(1, 4), c.mdtCaption);
        EXPECT_EQ(t.Cell(2, 4), c.spares ? "10.000000" : "0.000000");
    }
}

// ---- text helpers -----------------------------------------------------------------------------------------

TEST(ReportText, AvailabilityAndShortNumbers)
{
    const std::pair<double, const char*> ao[] = {
        {1.0, "1.0000000000"},
        {0.99, "0.990000000"},
        {0.0, "0.000000000"},
        {0.925, "0.925000000"},
        {0.1234567899, "0.123456789"},
        // Just below 1: the scaled value rounds up to 2 x 10^9 but the text
        // must not wrap round to 0.
        {std::nextafter(1.0, 0.0), "0.999999999"},
    };
    for (const auto& [value, expected] : ao)
        EXPECT_EQ(AoText(value), expected) << value;

    const std::pair<const char*, const char*> shortNumbers[] = {
        {">1000.000000", ">1000."},
        {"12345.678901", "12345."},
        {"1234567.500000", "1234567"},
        {"10.000000", "10.000"},
        {"7", "7"},
    };
    for (const auto& [textIn, expected] : shortNumbers)
        EXPECT_EQ(ShortNumber(textIn), expected) << textIn;

    EXPECT_EQ(ReportCell(10.0), "10.000000   ");
    EXPECT_EQ(ReportCell(12345.678901), "12345.6789  ");
    EXPECT_EQ(Pad("Downing Events", 23), "Downing Events         ");
}

TEST(ReportText, TableCellsAreBounded)
{
    TextTable t(6, 12);
    t.Cell(6, 12) = "x";
    EXPECT_EQ(t.Cell(6, 12), "x");
    EXPECT_EQ(t.Cell(1, 1), "");
    EXPECT_THROW(t.Cell(7, 1), std::out_of_range);
    EXPECT_THROW(t.Cell(1, 13), std::out_of_range);
    EXPECT_THROW(t.Cell(0, 1), std::out_of_range);
}

} // namespace
} // namespace kelvor
