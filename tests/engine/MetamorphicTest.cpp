// Relations between whole simulations: a prefix of runs, output switches and
// repeated simulations must not change what is simulated.

#include "EngineFixtures.h"

#include <gtest/gtest.h>

#include <functional>

namespace kelvor {
namespace {

using test::Exponential;
using test::LogNormal;

// A 2-of-3 group sharing one repair crew, in series with a block that takes
// its spares from a pool with arrivals and emergency orders, one block that
// depends on the system, and one with its own generators.
void BuildModel(Document& doc)
{
    test::DiagramBuilder d(doc);
    d.Pool("Crew", PoolTypeResource, 1);
    d.Pool("Spares", PoolTypeSpare, 1, 1, 150.0, 20.0, 3.0);
    RBDNodeObj& start = d.Start();
    RBDNodeObj& end = d.End();
    RBDNodeObj& join = d.Join(2, "join");
    for (int i = 1; i <= 3; ++i) {
        RBDBlockObj& b = d.Block("G" + std::to_string(i), Exponential(80.0), LogNormal(12.0, 6.0));
        b.UsesResources = 1;
        b.ResourcePoolName = "Crew";
        b.ResourcesNeeded = 1;
        d.Link(start, b);
        d.Link(b, join);
    }
    RBDBlockObj& pooled = d.Block("P", Exponential(120.0), Exponential(5.0), 1, 2);
    pooled.SparingType = SparingSparePool;
    pooled.SparePoolName = "Spares";
    pooled.LogisticsDelay = 2.0;
    RBDBlockObj& dependent = d.Block("D", Exponential(200.0), Exponential(8.0));
    dependent.DependsOnSystem = 1;
    d.Chain(join, {&pooled, &dependent}, end);
    d.Finish();
}

constexpr double kStop = 3000.0;

// Everything a sample statistic keeps, for exact comparison.
std::vector<double> Summary(const stats::SampleStatistic& s)
{
    return {static_cast<double>(s.Count()), s.Sum(), s.SumOfSquares(), s.Min(), s.Max()};
}

std::vector<std::vector<double>> Results(const Simulation& sim)
{
    std::vector<std::vector<double>> all;
    for (const ObservedReal* r :
         {&sim.Stats.AoOverRuns, &sim.Stats.MTBDEOverRuns, &sim.Stats.MDTOverRuns, &sim.Stats.MTBMOverRuns,
          &sim.Stats.MRTOverRuns, &sim.Stats.EndValueOverRuns, &sim.Stats.GreenPctOverRuns,
          &sim.Stats.YellowPctOverRuns, &sim.Stats.RedPctOverRuns})
        all.push_back(Summary(r->Stats));
    return all;
}

// The event log up to the end of run k (its banner and the line of asterisks).
std::string LogThroughRun(const std::string& log, int k)
{
    const std::string banner = "    End of  Run #" + std::to_string(k) + "\r\n\r\n" +
                               std::string(50, '*') + "\r\n\r\n";
    const std::size_t at = log.find(banner);
    return at == std::string::npos ? std::string() : log.substr(0, at + banner.size());
}

TEST(Metamorphic, TheFirstRunsOfALongerSimulationAreTheShorterSimulation)
{
    std::string logs[2];
    std::string plots[2];
    const int runs[2] = {5, 2};
    for (int i = 0; i < 2; ++i) {
        Document doc;
        BuildModel(doc);
        test::EngineRun run(doc);
        const auto log = run.OpenEventLog();
        const auto plot = run.OpenPlotFile(250.0);
        ASSERT_TRUE(run.Run(kStop, runs[i]));
        logs[i] = test::ReadFile(log);
        plots[i] = test::ReadFile(plot);
    }
    const std::string shortLog = LogThroughRun(logs[1], 2);
    ASSERT_FALSE(shortLog.empty());
    EXPECT_EQ(shortLog, logs[1]);
    EXPECT_EQ(LogThroughRun(logs[0], 2), shortLog);
    EXPECT_GT(logs[0].size(), shortLog.size() * 2);
    ASSERT_FALSE(plots[1].empty());
    EXPECT_EQ(plots[0].substr(0, plots[1].size()), plots[1]);
}

TEST(Metamorphic, OutputSwitchesDoNotChangeTheResults)
{
    struct Variant {
        const char* name;
        std::function<void(test::EngineRun&)> set;
    };
    const Variant variants[] = {
        {"nothing", [](test::EngineRun&) {}},
        {"event log and data files",
         [](test::EngineRun& r) {
             r.OpenEventLog();
             r.OpenPlotFile(7.0);
             r.Open(r.sim.Files.FailureTimesFile, r.sim.Options.FailureTimesFileOn, "F.OUT");
             r.Open(r.sim.Files.DownTimesFile, r.sim.Options.DownTimesFileOn, "D.OUT");
         }},
        {"graphs, animation, costs, node statistics",
         [](test::EngineRun& r) {
             r.sim.Options.AoGraphOn = 1;
             r.sim.Options.AoPlotInterval = 13.0;
             r.sim.Options.AnimationOn = 1;
             r.host.StatusDisplay = true;
             r.sim.Options.CostAnalysisOn = 1;
             r.sim.Options.NodeStatsOn = 1;
         }},
    };
    std::vector<std::vector<double>> reference;
    for (const Variant& v : variants) {
        SCOPED_TRACE(v.name);
        Document doc;
        BuildModel(doc);
        test::EngineRun run(doc);
        v.set(run);
        ASSERT_TRUE(run.Run(kStop, 12));
        const auto results = Results(run.sim);
        if (reference.empty())
            reference = results;
        else
            EXPECT_EQ(results, reference);
    }
    ASSERT_EQ(reference.front().front(), 12.0);
}

// Two simulations in one process, one after the other and side by side, on
// the program's one set of system statistics.
TEST(Metamorphic, RepeatedSimulationsGiveTheSameResults)
{
    Document doc;
    BuildModel(doc);
    HeadlessHost host;
    SystemStatistics stats;
    Simulation first(doc, host, stats);
    first.Pools.Table = BuildAndBindPools(doc);
    ASSERT_TRUE(RunSimulation(first, kStop, 100.0, 0.0000001, 4));
    Simulation second(doc, host, stats);
    second.Pools.Table = BuildAndBindPools(doc);
    ASSERT_TRUE(RunSimulation(second, kStop, 100.0, 0.0000001, 4));
    EXPECT_EQ(Results(first), Results(second));
    EXPECT_GT(first.Stats.MDTOverRuns.Stats.Count(), 0);

    Document other;
    BuildModel(other);
    test::EngineRun third(other);
    ASSERT_TRUE(third.Run(kStop, 4, 100.0));
    EXPECT_EQ(Results(third.sim), Results(first));
}

} // namespace
} // namespace kelvor
