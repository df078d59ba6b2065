// Whole simulations of small deterministic diagrams: the run figures over
// runs, the stop rules, the statistics start, early end and abort, the
// event-log banners and the generators by stream.

#include "EngineFixtures.h"

#include "platform/random/RandomStream.h"
#include "platform/text/NumberText.h"

#include <gtest/gtest.h>

#include <cmath>

namespace kelvor {
namespace {

using test::CountOf;
using test::DiagramBuilder;
using test::EngineRun;
using test::Fixed;

// One block failing after 100 and repaired in 10, to the end node directly.
struct OneBlock {
    Document doc;
    RBDBlockObj* block = nullptr;
    explicit OneBlock(double ttf = 100.0, double repair = 10.0)
    {
        block = test::SeriesDiagram(doc, 1, Fixed(ttf), Fixed(repair)).front();
    }
};

TEST(RunDriver, TenFailuresInElevenHundredWithTheLastRepairAtTheStopTime)
{
    OneBlock m;
    EngineRun run(m.doc);
    const auto log = run.OpenEventLog();
    const auto downTimes =
        run.Open(run.sim.Files.DownTimesFile, run.sim.Options.DownTimesFileOn, "DOWN.OUT");
    ASSERT_TRUE(run.Run(1100.0));

    const Simulation& s = run.sim;
    EXPECT_EQ(s.Run.Counted, 1);
    EXPECT_DOUBLE_EQ(s.Stats.AoOverRuns.Value, 1000.0 / 1100.0);
    EXPECT_DOUBLE_EQ(s.Stats.MTBDEOverRuns.Value, 100.0); // 1000 up / 10 red intervals
    EXPECT_DOUBLE_EQ(s.Stats.MDTOverRuns.Value, 10.0);
    EXPECT_DOUBLE_EQ(s.Stats.MTBMOverRuns.Value, 100.0);
    EXPECT_DOUBLE_EQ(s.Stats.MRTOverRuns.Value, 10.0);
    EXPECT_DOUBLE_EQ(s.Stats.EndValueOverRuns.Value, 10.0); // system failures
    EXPECT_NEAR(s.Stats.RedPctOverRuns.Value, 100.0 / 11.0, 1e-12);
    EXPECT_DOUBLE_EQ(s.Stats.YellowPctOverRuns.Value, 0.0);

    // The repair due at 1100 runs before the run ends: ten restorations, the
    // last one logged at the stop time with the system green again.
    std::string expected;
    for (int i = 0; i < 10; ++i)
        expected += "   10.000000\r\n";
    EXPECT_EQ(test::ReadFile(downTimes), expected);
    const std::string text = test::ReadFile(log);
    EXPECT_NE(text.find("1100.000000 B1                    Repaired,    RepairTime=10.000000"
                        "  System=Green\r\n"),
              std::string::npos);
    EXPECT_EQ(CountOf(text, "Failed ,"), 10);
    // Statistics from time 0: no statistics start is scheduled.
    EXPECT_EQ(text.find("Started Gathering Statistics"), std::string::npos);
}

TEST(RunDriver, EventLogBannersAndHeadings)
{
    OneBlock m;
    m.doc.ModelName = "PUMP";
    EngineRun run(m.doc);
    const auto log = run.OpenEventLog();
    ASSERT_TRUE(run.Run(250.0, 2, 50.0));

    const std::string runPart =
        "\r\nStarting Run @\r\n\r\n"
        "\r\n\r\n50.000000  Started Gathering Statistics\r\n\r\n"
        "100.000000  B1                    Failed ,   TimeOperated=100.000000  System=Red\r\n"
        "110.000000  B1                    Repaired,    RepairTime=10.000000  System=Green\r\n"
        "210.000000  B1                    Failed ,   TimeOperated=100.000000  System=Red\r\n"
        "220.000000  B1                    Repaired,    RepairTime=10.000000  System=Green\r\n"
        "\r\n\r\n250.000000       Simulation Terminated\r\n\r\n"
        "\r\n\r\n    End of  Run #@\r\n\r\n" +
        std::string(50, '*') + "\r\n\r\n";
    auto forRun = [&runPart](char r) {
        std::string part = runPart;
        for (char& c : part)
            if (c == '@')
                c = r;
        return part;
    };
    EXPECT_EQ(test::ReadFile(log),
              "          Event Log for PUMP simulation\r\n\r\n" + forRun('1') + forRun('2'));
}

// The worked cases of the run figures: a failure of 10 in a run of 1000, and
// a statistics start at 400 in a run without failures.
TEST(RunDriver, RunFiguresWithAndWithoutStatisticsStart)
{
    {
        OneBlock m(500.0, 10.0);
        EngineRun run(m.doc);
        ASSERT_TRUE(run.Run(1000.0));
        const Simulation& s = run.sim;
        EXPECT_DOUBLE_EQ(s.Stats.AoOverRuns.Value, 0.99);
        EXPECT_DOUBLE_EQ(s.Stats.MTBDEOverRuns.Value, 990.0);
        EXPECT_DOUBLE_EQ(s.Stats.MDTOverRuns.Value, 10.0);
        EXPECT_DOUBLE_EQ(s.Stats.RedPctOverRuns.Value, 1.0);
        EXPECT_DOUBLE_EQ(s.Stats.GreenPctOverRuns.Value, 99.0);
    }
    {
        OneBlock m(2000.0, 10.0);
        EngineRun run(m.doc);
        ASSERT_TRUE(run.Run(1000.0, 1, 400.0));
        const Simulation& s = run.sim;
        EXPECT_DOUBLE_EQ(s.Stats.AoOverRuns.Value, 1.0);
        EXPECT_DOUBLE_EQ(s.Stats.GreenPctOverRuns.Value, 100.0);
        EXPECT_DOUBLE_EQ(s.Stats.MTBDEOverRuns.Value, 1000.0); // the end time, not 600
        EXPECT_DOUBLE_EQ(s.Stats.MTBMOverRuns.Value, 1000.0);
        EXPECT_EQ(s.Stats.MDTOverRuns.Stats.Count(), 0);
        EXPECT_EQ(s.Stats.MRTOverRuns.Stats.Count(), 0);
        EXPECT_DOUBLE_EQ(s.Stats.EndValueOverRuns.Value, 0.0);
        EXPECT_EQ(s.Run.StatisticsStarted, 1);
    }
}

TEST(RunDriver, StopByFailuresWithStatisticsFromTheFirstFailure)
{
    struct Case {
        double statsStart;
        double ao;
        double endValue;
    };
    // Failures at 100, 210, 320, each repaired in 10; the third repair (330)
    // ends the run. From failure 1 on, the statistics cover 110..330.
    for (const Case& c : {Case{0.0, 300.0 / 330.0, 330.0}, Case{1.0, 200.0 / 220.0, 220.0}}) {
        SCOPED_TRACE(c.statsStart);
        OneBlock m;
        EngineRun run(m.doc);
        run.sim.Options.RunStopByTime = 0;
        ASSERT_TRUE(run.Run(3.0, 1, c.statsStart));
        const Simulation& s = run.sim;
        EXPECT_DOUBLE_EQ(s.Stats.AoOverRuns.Value, c.ao);
        EXPECT_DOUBLE_EQ(s.Stats.EndValueOverRuns.Value, c.endValue);
        EXPECT_EQ(s.System.Failures, 3);
        // The last progress text before the final results empty the pane.
        EXPECT_NE(std::find(run.host.PaneTexts.begin(), run.host.PaneTexts.end(),
                            std::make_pair(2, std::string("3 system failure(s)"))),
                  run.host.PaneTexts.end());
    }
}

TEST(RunDriver, ProgressTextsOfARunStoppedByTime)
{
    OneBlock m(1e6, 1.0);
    EngineRun run(m.doc);
    ASSERT_TRUE(run.Run(100.0));
    std::vector<std::string> pane2;
    for (const auto& [pane, text] : run.host.PaneTexts)
        if (pane == 2)
            pane2.push_back(text);
    std::vector<std::string> expected{"0% complete"};
    for (int n = 5; n <= 95; n += 5)
        expected.push_back(std::to_string(n) + "% Complete");
    expected.push_back(""); // emptied by the final results
    EXPECT_EQ(pane2, expected);
    EXPECT_EQ(run.host.PaneTexts.front(), std::make_pair(1, std::string("Run 1 of 1")));
    EXPECT_EQ(run.host.StatusPanes[1], "All runs complete");
}

TEST(RunDriver, PerRunTextsOnlyUpToTenRunsWithoutAnimation)
{
    for (int runs : {10, 11}) {
        OneBlock m(1e6, 1.0);
        EngineRun run(m.doc);
        ASSERT_TRUE(run.Run(10.0, runs));
        EXPECT_EQ(run.sim.Run.PerRunDisplays, runs <= 10 ? 1 : 0);
        // Pane 2 gets progress texts only with per-run displays; the final
        // results empty it in any case.
        const auto progress = std::count_if(
            run.host.PaneTexts.begin(), run.host.PaneTexts.end(),
            [](const auto& p) { return p.first == 2 && !p.second.empty(); });
        EXPECT_EQ(progress > 0, runs <= 10) << runs;
        const std::string last = "Run " + std::to_string(runs) + " of " + std::to_string(runs);
        EXPECT_NE(std::find(run.host.PaneTexts.begin(), run.host.PaneTexts.end(),
                            std::make_pair(1, last)),
                  run.host.PaneTexts.end());
        EXPECT_EQ(run.host.StatusPanes[4], "Results of Last Run:");
    }
}

// A failed event stays red to the end of its run; with the success
// probability between the draws of the three runs, exactly one run fails.
TEST(RunDriver, ReliabilityIsTheShareOfRunsWithoutSystemFailure)
{
    rnd::RandomStream draws;
    draws.SetSeed(rnd::FetchSeed(1));
    std::vector<double> u{draws.Sample(), draws.Sample(), draws.Sample()};
    std::vector<double> sorted = u;
    std::sort(sorted.begin(), sorted.end());
    const double p = (sorted[1] + sorted[2]) / 2.0;

    Document doc;
    DiagramBuilder d(doc);
    RBDNodeObj& start = d.Start();
    RBDNodeObj& end = d.End();
    RBDBlockObj& event = d.Event("E", p, 1);
    d.Chain(start, {&event}, end);
    d.Finish();
    EngineRun run(doc);
    ASSERT_TRUE(run.Run(1000.0, 3));

    const Simulation& s = run.sim;
    ASSERT_EQ(s.Stats.AoOverRuns.Stats.Count(), 3);
    EXPECT_EQ(s.Stats.MDTOverRuns.Stats.Count(), 1);
    const double r = 1.0 - static_cast<double>(s.Stats.MDTOverRuns.Stats.Count()) /
                               static_cast<double>(s.Stats.AoOverRuns.Stats.Count());
    EXPECT_DOUBLE_EQ(r, 1.0 - 1.0 / 3.0);
    EXPECT_DOUBLE_EQ(s.Stats.AoOverRuns.Stats.Min(), 0.0);
    EXPECT_DOUBLE_EQ(s.Stats.AoOverRuns.Stats.Sum(), 2.0);
    EXPECT_DOUBLE_EQ(s.Stats.MDTOverRuns.Value, 1000.0);
}

// Early end and abort, requested from the step hook as the simulation menu does.
struct RequestCase {
    const char* name;
    int runs;
    int inRun;
    bool abort;
    int counted;       // runs in the statistics over runs
    int runsCounted;   // RunsCounted: a first run counts even when aborted
    int exitWaits;     // the final wait happens unless aborted
    bool lastIncluded; // the run cut short enters the statistics
};

TEST(RunDriver, EarlyEndAndAbort)
{
    const RequestCase cases[] = {
        {"early end in run 1", 3, 1, false, 1, 1, 1, true},
        {"early end in run 3 of 5", 5, 3, false, 2, 2, 1, false},
        {"abort in run 1", 3, 1, true, 0, 1, 0, false},
        {"abort in run 2", 3, 2, true, 1, 1, 0, false},
    };
    for (const RequestCase& c : cases) {
        SCOPED_TRACE(c.name);
        OneBlock m;
        EngineRun run(m.doc);
        const auto log = run.OpenEventLog();
        bool asked = false;
        run.host.OnStep = [&](double due) {
            if (!asked && run.sim.Run.Number == c.inRun && due >= 150.0) {
                asked = true;
                c.abort ? run.sim.RequestAbort() : run.sim.RequestEarlyEnd();
            }
        };
        ASSERT_TRUE(run.Run(1000.0, c.runs));
        const Simulation& s = run.sim;
        EXPECT_EQ(s.Stats.AoOverRuns.Stats.Count(), c.counted);
        EXPECT_EQ(s.Run.Counted, c.runsCounted);
        EXPECT_EQ(run.host.ExitWaits, c.exitWaits);
        EXPECT_EQ(s.Run.FinalResultsWanted, c.abort ? 0 : 1);
        EXPECT_EQ(s.SimAbortRequested, 0);

        const std::string text = test::ReadFile(log);
        EXPECT_EQ(CountOf(text, "Starting Run "), c.inRun);
        // The run is cut at the time of the step before the request: 110.
        EXPECT_NE(text.find("110.000000       Simulation Aborted"), std::string::npos);
        EXPECT_EQ(CountOf(text, "Statistics from this run were not included in the Final Results"),
                  c.lastIncluded ? 0 : 1);
        EXPECT_NE(text.find("    End of  Run #" + std::to_string(c.inRun) + "\r\n"),
                  std::string::npos);
        if (c.lastIncluded) {
            EXPECT_DOUBLE_EQ(s.Stats.AoOverRuns.Value, 100.0 / 110.0);
        }
    }
}

// A system-dependent block idles while the system is red and keeps the rest
// of its time to failure; the end node interrupts it.
TEST(RunDriver, DependentBlocksIdleWhileTheSystemIsRed)
{
    Document doc;
    DiagramBuilder d(doc);
    RBDNodeObj& start = d.Start();
    RBDNodeObj& end = d.End();
    RBDBlockObj& a = d.Block("A", Fixed(100.0), Fixed(10.0));
    RBDBlockObj& b = d.Block("B", Fixed(150.0), Fixed(10.0));
    b.DependsOnSystem = 1;
    d.Chain(start, {&a, &b}, end);
    d.Finish();
    EngineRun run(doc);
    const auto log = run.OpenEventLog();
    ASSERT_TRUE(run.Run(200.0));
    const std::string text = test::ReadFile(log);
    EXPECT_NE(text.find("160.000000  B                     Failed ,   TimeOperated=150.000000"),
              std::string::npos)
        << text;
}

// The end node lost for good: a run stopped by time goes on to its end; a
// run stopped by failures ends at once and counts as out of spares.
TEST(RunDriver, SystemPermanentlyDown)
{
    for (int byTime : {1, 0}) {
        SCOPED_TRACE(byTime);
        OneBlock m(100.0, 10.0);
        m.block->SparingType = SparingNone;
        EngineRun run(m.doc);
        run.sim.Options.RunStopByTime = byTime;
        const auto log = run.OpenEventLog();
        ASSERT_TRUE(run.Run(byTime ? 500.0 : 3.0));
        const std::string text = test::ReadFile(log);
        EXPECT_NE(text.find("\r\n100.000000       System permanently down : Out Of Spares\r\n"),
                  std::string::npos);
        EXPECT_NE(text.find(byTime ? "500.000000       Simulation Terminated"
                                   : "100.000000       Simulation Terminated"),
                  std::string::npos);
        EXPECT_EQ(run.sim.Run.OutOfSpares, byTime ? 0 : 1);
        EXPECT_DOUBLE_EQ(run.sim.Stats.AoOverRuns.Value, byTime ? 0.2 : 1.0);
    }
}

// Failure stream 8 is the second system stream (seed table entry 8 for a new
// diagram); repair stream 3 is the block's own generator seeded by entry 3.
TEST(RunDriver, GeneratorsByStream)
{
    Document doc;
    test::DiagramBuilder d(doc);
    RBDNodeObj& start = d.Start();
    RBDNodeObj& end = d.End();
    RBDBlockObj& b = d.Block("B", test::Exponential(100.0), test::Exponential(10.0), 8, 3);
    d.Chain(start, {&b}, end);
    d.Finish();
    doc.SystemStreams = {7, 5, 9, 10}; // SystemGen2 seeded by table entry 5
    EngineRun run(doc);
    run.sim.Options.RunStopByTime = 0; // to the first system failure
    const auto log = run.OpenEventLog();
    ASSERT_TRUE(run.Run(1.0));

    RandomGenObj failures, repairs;
    failures.SetSeed(rnd::FetchSeed(5));
    repairs.SetSeed(rnd::FetchSeed(3));
    double ttf = 0.0, rt = 0.0;
    failures.Draw(4, {100.0, 0.0}, ttf);
    repairs.Draw(4, {10.0, 0.0}, rt);
    const std::string text = test::ReadFile(log);
    EXPECT_NE(text.find("  Failed ,   TimeOperated=" + text::FormatReal(ttf, 0, 6)), std::string::npos);
    EXPECT_NE(text.find("  Repaired,    RepairTime=" + text::FormatReal(rt, 0, 6)), std::string::npos);
}

TEST(HeadlessHost, AnswersOutputPromptsFromItsPolicy)
{
    HeadlessHost host;
    host.OutputFileNames = {"/tmp/A.OUT"};
    EXPECT_EQ(host.AskOutputFileName("Ao Data File Name"), "/tmp/A.OUT");
    EXPECT_EQ(host.AskOutputFileName("Event Log File Name"), "NoFile");
    host.OutputFolder = "/data";
    EXPECT_EQ(host.AskOutputFileName("Event Log File Name"), "/data/EventLog.OUT");
    EXPECT_EQ(host.AskOutputFileName("System Failure Times Data File Name"),
              "/data/SystemFailureTimesData.OUT");
    EXPECT_EQ(host.FilePrompts.size(), 4u);
    host.AlertAnswer = 0;
    EXPECT_EQ(host.ShowAlert({"Question?"}, false, true, false), 0);
    EXPECT_TRUE(host.Alerts.back().yesNo);
}

} // namespace
} // namespace kelvor
