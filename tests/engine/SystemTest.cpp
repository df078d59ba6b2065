// The system object: status changes and their records, the chooser, the event
// log line, the availability sampler and its plot file, and the filter of
// repeated draw alerts.

#include "EngineFixtures.h"

#include "platform/text/NumberText.h"
#include "tests/support/RecordingAlerts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace kelvor {
namespace {

using test::EngineRun;
using test::Fixed;

// A simulation without a run: enough to call the system object directly.
struct Bare {
    Document doc;
    HeadlessHost host;
    SystemStatistics stats;
    Simulation sim{doc, host, stats};
    Bare()
    {
        sim.SimSystem = std::make_unique<SystemObj>(sim);
        sim.Run.Chooser = std::make_unique<RBDSimControlObj>(sim.Kernel);
    }
};

sim::Task<> Call(std::function<void()> f)
{
    f();
    co_return;
}

// Runs f inside the kernel at simulated time t (not before the current time).
void At(Simulation& sim, double t, std::function<void()> f)
{
    static int tag;
    sim.Kernel.TellMethod(&tag, "Probe", t - sim.Kernel.SimTime(), [f] { return Call(f); });
    sim.Kernel.StartSimulation();
}

TEST(EventLogLine, ColumnsAreCutAndPadded)
{
    Bare b;
    test::TempFolder folder;
    ASSERT_EQ(b.sim.Files.EventLogFile.Open(folder.Path() / "LOG.OUT"), text::OpenResult::Ok);
    b.sim.Options.EventLogOn = 1;
    b.sim.Log.Line("Pump", "  Failed ,   TimeOperated=12.500000", true);
    At(b.sim, 1234567.25, [&] {
        b.sim.SimSystem->Status = 2;
        b.sim.Log.Line("A name of more than twenty characters", "  spare ordered ", false);
        b.sim.Log.Line("Valve", "  Repaired,    RepairTime=1.000000", true);
    });
    b.sim.Options.EventLogOn = 0;
    b.sim.Log.Line("Pump", "not written", false);
    b.sim.Files.EventLogFile.Close();
    EXPECT_EQ(test::ReadFile(folder.Path() / "LOG.OUT"),
              "0.000000    Pump                  Failed ,   TimeOperated=12.500000  System=Green\r\n"
              "1234567.2500A name of more than   spare ordered \r\n"
              "1234567.2500Valve                 Repaired,    RepairTime=1.000000  System=Red\r\n");
}

TEST(SystemStatus, ChangesRecordTheClosedIntervalAndReportFaults)
{
    Bare b;
    SystemObj& system = *b.sim.SimSystem;
    b.sim.Run.Chooser->EnableChooseNextActivity(true);
    b.sim.Run.ChooserActive = 1;
    At(b.sim, 40.0, [&] { system.ChangeStatus(1); });
    At(b.sim, 100.0, [&] { system.ChangeStatus(2); });
    EXPECT_EQ(b.stats.GreenInterval.Value, 40.0);
    EXPECT_EQ(b.stats.YellowInterval.Value, 60.0);
    EXPECT_EQ(b.stats.DowningGap.Value, 100.0);
    EXPECT_EQ(b.sim.System.Up, 0);
    EXPECT_EQ(b.sim.System.LastTransition, 100.0);
    // The first system failure hands the order of an instant back to the kernel.
    EXPECT_EQ(b.sim.Run.ChooserActive, 0);
    EXPECT_EQ(b.sim.Kernel.Chooser(), nullptr);
    EXPECT_TRUE(b.host.Alerts.empty());

    // A change to the status in force is reported and still carried out.
    At(b.sim, 130.0, [&] { system.ChangeStatus(2); });
    EXPECT_EQ(b.stats.RedInterval.Stats.Count(), 1);
    EXPECT_EQ(b.stats.RedInterval.Value, 30.0);
    // From the closed status no interval is recorded.
    system.Status = 3;
    At(b.sim, 150.0, [&] { system.ChangeStatus(0); });
    EXPECT_EQ(system.Status, 0);
    EXPECT_EQ(b.sim.System.LastColourChange, 150.0);
    EXPECT_EQ(b.stats.RedInterval.Stats.Count(), 1);
    ASSERT_EQ(b.host.Alerts.size(), 2u);
    EXPECT_EQ(b.host.AlertTexts(), (std::vector<std::string>{"Error in system ChangeStatus!     ",
                                                             "Unknown system status color!     "}));
    EXPECT_TRUE(b.host.Alerts[0].isError);
}

TEST(SystemStatus, ChooserRunsEndSimulationLastAtItsInstant)
{
    sim::Kernel kernel;
    RBDSimControlObj chooser(kernel);
    EXPECT_TRUE(chooser.Deferred("EndSimulation"));
    EXPECT_FALSE(chooser.Deferred("Operate"));
    EXPECT_FALSE(chooser.Deferred("CallEndSimulation"));

    // Two ends and a block due at one instant: the block first, then the
    // ends, the later one first.
    chooser.EnableChooseNextActivity(true);
    std::vector<std::string> order;
    int objects[3] = {};
    const char* names[] = {"EndSimulation", "Operate", "EndSimulation"};
    for (int i = 0; i < 3; ++i)
        kernel.TellMethod(&objects[i], names[i], 1.0,
                          [&order, i] { return Call([&order, i] { order.push_back(std::to_string(i)); }); });
    kernel.StartSimulation();
    EXPECT_EQ(order, (std::vector<std::string>{"1", "2", "0"}));
}

TEST(SystemStatus, FacesFollowTheColourWhenAnimatedWithTheStatusDisplay)
{
    for (bool display : {true, false}) {
        Document doc;
        test::SeriesDiagram(doc, 1, Fixed(100.0), Fixed(10.0));
        EngineRun run(doc);
        run.sim.Options.AnimationOn = 1;
        run.host.StatusDisplay = display;
        ASSERT_TRUE(run.Run(150.0));
        const std::vector<int> expected = display ? std::vector<int>{1, 3, 1} : std::vector<int>{};
        EXPECT_EQ(run.host.Faces, expected);
    }
}

// The failure-times file gets the up time before each system failure while
// statistics are gathered; the statistics start restarts that time.
TEST(SystemStatus, FailureTimesFromTheStatisticsStart)
{
    Document doc;
    test::SeriesDiagram(doc, 1, Fixed(100.0), Fixed(10.0));
    EngineRun run(doc);
    const auto path =
        run.Open(run.sim.Files.FailureTimesFile, run.sim.Options.FailureTimesFileOn, "FAIL.OUT");
    ASSERT_TRUE(run.Run(330.0, 1, 150.0));
    EXPECT_EQ(test::ReadFile(path), "      60.000000\r\n     100.000000\r\n");
}

// ---- availability sampler -------------------------------------------------------------------

std::string PlotLine(double t, double ao, double intervalAo)
{
    return text::FormatReal(t, 20, 6) + "  " + text::FormatReal(ao, 8, 6) + "  " +
           text::FormatReal(intervalAo, 8, 6) + "\r\n";
}

std::string RunLine(double t, double ao)
{
    return text::FormatReal(t, 20, 6) + "  " + text::FormatReal(ao, 8, 6) + "\r\n";
}

TEST(AoSampler, PlotFileWithASampleAtTheStopTime)
{
    Document doc;
    test::SeriesDiagram(doc, 1, Fixed(100.0), Fixed(10.0));
    EngineRun run(doc);
    const auto plot = run.OpenPlotFile(50.0);
    ASSERT_TRUE(run.Run(300.0));
    EXPECT_EQ(test::ReadFile(plot), PlotLine(50, 1, 1) + PlotLine(100, 1, 1) +
                                        PlotLine(150, 140.0 / 150, 0.8) +
                                        PlotLine(200, 190.0 / 200, 1) +
                                        PlotLine(250, 230.0 / 250, 0.8) +
                                        PlotLine(300, 280.0 / 300, 1) + RunLine(300, 280.0 / 300));
}

// A statistics start between two samples: the first interval after it covers
// the time since the start only (down from 105 to 110: interval Ao 0).
TEST(AoSampler, IntervalAfterTheStatisticsStartCountsFromIt)
{
    Document doc;
    test::SeriesDiagram(doc, 1, Fixed(100.0), Fixed(10.0));
    EngineRun run(doc);
    const auto plot = run.OpenPlotFile(10.0);
    ASSERT_TRUE(run.Run(130.0, 1, 105.0));
    EXPECT_EQ(test::ReadFile(plot), PlotLine(110, 0, 0) + PlotLine(120, 10.0 / 15, 1) +
                                        PlotLine(130, 20.0 / 25, 1) + RunLine(130, 0.8));
}

// A sample at the very instant statistics start has no time to show: no line.
TEST(AoSampler, NoLineWhenNoTimeIsRecorded)
{
    Document doc;
    test::SeriesDiagram(doc, 1, Fixed(1e6), Fixed(10.0));
    EngineRun run(doc);
    const auto plot = run.OpenPlotFile(100.0);
    ASSERT_TRUE(run.Run(200.0, 1, 100.0));
    EXPECT_EQ(test::ReadFile(plot), PlotLine(200, 1, 1) + RunLine(200, 1));
}

// The graphs keep at most 1000 samples a run; the plot file keeps them all.
TEST(AoSampler, GraphsAreCappedAtAThousandSamples)
{
    Document doc;
    test::SeriesDiagram(doc, 1, Fixed(1e6), Fixed(10.0));
    EngineRun run(doc);
    run.sim.Options.AoGraphOn = 1;
    const auto plot = run.OpenPlotFile(1.0);
    ASSERT_TRUE(run.Run(2500.0, 2));

    EXPECT_EQ(run.sim.Stats.AoSampleCount, 1000);
    ASSERT_EQ(run.sim.Stats.AoSampleStats.size(), 1000u);
    EXPECT_EQ(run.sim.Stats.AoSampleStats.back().Stats.Count(), 2); // one per run
    // The chart of the last run: the start point, 1000 samples, the run's point.
    const auto ao = run.host.Points(ChartId::AoChart, 2);
    ASSERT_EQ(ao.size(), 1002u);
    EXPECT_EQ(ao[1000].x, 1000.0);
    EXPECT_EQ(ao[1001].x, 2500.0);
    EXPECT_EQ(run.host.Points(ChartId::IntAoChart, 1).size(), 1000u);
    EXPECT_EQ(run.host.Points(ChartId::MultiRunChart, 3).size(), 1000u);

    const std::string text = test::ReadFile(plot);
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 2 * (2500 + 1));
}

// A stop value far above the interval must not size the sample array by it.
TEST(AoSampler, SampleCountOfAVeryLongRunIsCapped)
{
    Document doc;
    test::SeriesDiagram(doc, 1, Fixed(1e6), Fixed(10.0));
    EngineRun run(doc);
    run.sim.Options.AoGraphOn = 1;
    run.sim.Options.AoPlotInterval = 0.000001;
    bool asked = false;
    run.host.OnStep = [&](double due) {
        if (due > 0.00001 && !asked) {
            asked = true;
            run.sim.RequestEarlyEnd();
        }
    };
    ASSERT_TRUE(run.Run(999999999.0));
    EXPECT_EQ(run.sim.Stats.AoSampleCount, 1000);
    EXPECT_EQ(run.sim.Stats.AoOverRuns.Stats.Count(), 1);
}

// ---- repeated draw alerts ---------------------------------------------------------------------

TEST(DrawAlerts, ARepeatedTextIsShownOncePerSimulation)
{
    RecordingAlerts target;
    RepeatAlertFilter filter(target);
    filter.ShowAlert({"Shape or scale for Pearson 5 draw <= 0!"}, false, false, true);
    filter.ShowAlert({"Shape or scale for Pearson 5 draw <= 0!"}, false, false, true);
    filter.ShowAlert({"Poisson mu less than or equal to zero!"}, false, false, true);
    EXPECT_EQ(target.alerts.size(), 2u);
    filter.Clear();
    filter.ShowAlert({"Poisson mu less than or equal to zero!"}, false, false, true);
    EXPECT_EQ(target.alerts.size(), 3u);
}

// The run's generators report through the filter.
TEST(DrawAlerts, GeneratorsOfARunReportThroughTheFilter)
{
    Document doc;
    RBDBlockObj* block = test::SeriesDiagram(doc, 1, Fixed(1e6), Fixed(10.0)).front();
    EngineRun run(doc);
    int draws = 0;
    run.host.OnStep = [&](double) {
        double v = 0.0;
        for (int i = 0; i < 3; ++i, ++draws)
            run.sim.Gens.Failure(*block).Draw(99, {}, v); // an unknown code
    };
    ASSERT_TRUE(run.Run(100.0));
    EXPECT_GT(draws, 3);
    EXPECT_EQ(run.host.AlertTexts(),
              std::vector<std::string>{
                  "ERROR: Attempt to draw random number from unkown distribution!"});
}

} // namespace
} // namespace kelvor
