// A property test over random diagrams: a few hundred small series-parallel
// diagrams at fixed seeds, with both stop rules, every kind of spares, cold
// standbys, repair crews, events and phases. No run stops with an internal
// error, and every run ends: one stopped by failures also when its system is
// lost for good or can no longer fail. (A stop by failures can still meet a
// schedule of fixed times that never lets the system fail, or never lets it
// come back though it could; the seeds here hold none.) No down time of no
// length is counted; R(t) is the share of runs without a system failure; the
// colour shares add up to 100 over the runs that recorded time; the per-run
// files agree with the results table; and a first run that ends short of its
// failure count has no more system failures when the same run goes on by
// time long after (an early end is never false). A second sample keeps every time on round numbers, so that things
// happen at the same instant: failures, repairs, switches, spare orders and
// phase ends. Both samples give the same figures, in as many kernel steps,
// whether every wait of 0 takes a step of its own or goes on at once where
// nothing could come before it, and whether costs and node statistics are
// gathered and reported or not.

#include "EngineFixtures.h"
#include "RandomDiagrams.h"

#include "engine/OutputFiles.h"
#include "engine/Reports.h"
#include "engine/ResultsTable.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

namespace kelvor {
namespace {

using test::EngineRun;
using test::RandomDiagram;
using test::Setting;
using test::Timing;

std::vector<double> Numbers(const std::string& text)
{
    std::vector<double> values;
    std::istringstream in(text);
    for (double v; in >> v;)
        values.push_back(v);
    return values;
}

double Mean(const std::vector<double>& v)
{
    double sum = 0.0;
    for (double x : v)
        sum += x;
    return v.empty() ? 0.0 : sum / static_cast<double>(v.size());
}

// A results-table number, without a ">" in front.
double Cell(const TextTable& t, int col, int row)
{
    std::string text = t.Cell(col, row);
    if (!text.empty() && text.front() == '>')
        text.erase(0, 1);
    return std::strtod(text.c_str(), nullptr);
}

// The numbers after `label` on every line of the end-of-run report.
std::vector<long long> ReportCounts(const std::string& report, const std::string& label)
{
    std::vector<long long> counts;
    for (std::size_t at = report.find(label); at != std::string::npos; at = report.find(label, at + 1))
        counts.push_back(std::atoll(report.c_str() + at + label.size()));
    return counts;
}

// What a sample held.
struct SampleCounts {
    int byTime = 0, byFailures = 0, phased = 0, lostForGood = 0, cannotFail = 0, comparedEarlyEnds = 0;
};

// Far more steps than any of these simulations takes when it ends as it should.
constexpr long long kMostStepsPerSimulation = 2'000'000;

// One simulation of a random diagram with the per-run files in a folder of
// its own: the Ao, MTBDE, MDT, MTBM and MRT data, the failure and down times,
// the end-of-run report and the ending times.
struct SampleRun {
    EngineRun run;
    SampleRun(Document& doc, const RandomDiagram& diagram, bool byTime) : run(doc)
    {
        std::array<int, 19> options = test::OnlyOutputs({2, 3, 4, 5, 6, 7, 8, 11, 13});
        options[18] = byTime ? 1 : 0;
        SetSimOptions(run.sim, options, 0.0);
        run.sim.PhaseSimulationOn = diagram.Phased() ? 1 : 0;
        run.host.OutputFolder = run.folder.Path();
        run.host.StepLimit = kMostStepsPerSimulation;
    }
    std::string File(const char* name) const { return test::ReadFile(run.folder.Path() / name); }
};

// A first run stopped by failures that ended short of its count ended because
// its system was lost for good or could no longer fail. Either way it cannot
// fail again: the same run stopped by time, long after, has the same number
// of system failures.
void CompareEarlyEndWithRunByTime(std::uint64_t seed, Timing timing, long long failures, double end)
{
    Document doc;
    RandomDiagram diagram(doc, seed, timing);
    diagram.Build();
    SampleRun byTime(doc, diagram, true);
    const double horizon = end + 3000.0;
    ASSERT_TRUE(byTime.run.Run(horizon, 1));
    const std::vector<long long> later =
        ReportCounts(byTime.File("EndOfRunData.OUT"), "Number of system failures = ");
    ASSERT_EQ(later.size(), 1U);
    EXPECT_EQ(later.front(), failures) << "the run ended at " << end << ", short of its count, but its "
                                       << "system failed again by " << horizon;
}

// Runs the diagrams of seeds first..last and checks each against the
// properties above.
void CheckSample(Timing timing, std::uint64_t first, std::uint64_t last, SampleCounts& n)
{
    for (std::uint64_t seed = first; seed <= last; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        Document doc;
        RandomDiagram diagram(doc, seed, timing);
        const Setting setting = diagram.Build();

        SampleRun sample(doc, diagram, setting.byTime);
        EngineRun& run = sample.run;
        // Every run ends, and none with an internal error.
        try {
            if (!run.Run(setting.stop, setting.runs)) {
                ADD_FAILURE() << "refused";
                continue;
            }
        } catch (const std::exception& e) {
            ADD_FAILURE() << e.what();
            continue;
        }
        (setting.byTime ? n.byTime : n.byFailures) += 1;
        n.phased += diagram.Phased() ? 1 : 0;
        n.lostForGood += run.sim.Run.OutOfSpares;
        n.cannotFail += run.sim.Run.CannotFail;

        const auto file = [&](const char* name) { return sample.File(name); };
        const TextTable& t = *run.sim.FinalResultsTable;
        const int runs = setting.runs;

        // No down time of no length: every line of the down-times file and
        // every run's MDT is above 0.
        for (double down : Numbers(file("SystemDownTimesData.OUT")))
            EXPECT_GT(down, 0.0);
        const std::vector<double> mdt = Numbers(file("MDTData.OUT"));
        for (double m : mdt)
            EXPECT_GT(m, 0.0);

        // R(t): the share of runs without a system failure.
        const std::string report = file("EndOfRunData.OUT");
        const std::vector<long long> failures = ReportCounts(report, "Number of system failures = ");
        ASSERT_EQ(failures.size(), static_cast<std::size_t>(runs)) << report;
        long long failedRuns = 0, downings = 0;
        for (long long count : failures) {
            failedRuns += count > 0 ? 1 : 0;
            downings += count;
        }
        EXPECT_EQ(run.sim.Stats.SystemFailureRuns, failedRuns);
        if (setting.byTime) {
            const std::string& headline = t.Cell(1, 1);
            EXPECT_EQ(headline.substr(headline.find(" =") + 2),
                      RealText(1.0 - static_cast<double>(failedRuns) / runs));
        }
        EXPECT_EQ(Numbers(file("SystemFailureTimesData.OUT")).size(), static_cast<std::size_t>(downings));

        // The colour shares add up to 100 over the runs that recorded time
        // (a run that ended at 0 has none).
        const std::vector<double> ends = Numbers(file("EndingSimTime.OUT"));
        ASSERT_EQ(ends.size(), static_cast<std::size_t>(runs));
        const auto timedRuns = std::count_if(ends.begin(), ends.end(), [](double e) { return e > 0.0; });
        EXPECT_EQ(run.sim.Stats.GreenPctOverRuns.Stats.Count(), timedRuns);
        EXPECT_NEAR(Cell(t, 2, 7) + Cell(t, 2, 8) + Cell(t, 2, 9), timedRuns > 0 ? 100.0 : 0.0, 3e-6);

        // A first run that ended short of its count cannot fail again.
        if (!setting.byTime && failures.front() < static_cast<long long>(setting.stop)) {
            ++n.comparedEarlyEnds;
            CompareEarlyEndWithRunByTime(seed, timing, failures.front(), ends.front());
        }

        // The per-run files and the table.
        const std::vector<double> ao = Numbers(file("AoData.OUT"));
        ASSERT_EQ(ao.size(), static_cast<std::size_t>(runs));
        EXPECT_NEAR(Mean(ao), Cell(t, 2, 2), 1e-8);
        const std::vector<double> mtbde = Numbers(file("MTBDEData.OUT"));
        ASSERT_EQ(mtbde.size(), static_cast<std::size_t>(runs));
        EXPECT_NEAR(Mean(mtbde), Cell(t, 2, 3), 1e-6 * std::max(1.0, Cell(t, 2, 3)));
        EXPECT_EQ(t.Cell(1, 4), mdt.size() == static_cast<std::size_t>(runs)
                                    ? std::string("MDT")
                                    : "MDT (" + std::to_string(mdt.size()) + " runs)");
        if (!mdt.empty()) {
            EXPECT_NEAR(Mean(mdt), Cell(t, 2, 4), 1e-6 * std::max(1.0, Cell(t, 2, 4)));
        }
        const std::vector<double> mtbm = Numbers(file("MTBMData.OUT"));
        ASSERT_EQ(mtbm.size(), static_cast<std::size_t>(runs));
        EXPECT_NEAR(Mean(mtbm), Cell(t, 2, 5), 1e-6 * std::max(1.0, Cell(t, 2, 5)));
        const std::vector<double> mrt = Numbers(file("MRTData.OUT"));
        if (!mrt.empty()) {
            EXPECT_NEAR(Mean(mrt), Cell(t, 2, 6), 1e-6 * std::max(1.0, Cell(t, 2, 6)));
        }
    }
}

// The sample holds what it is meant to: 300 diagrams of every kind.
void ExpectAMixedSample(const SampleCounts& n, int cannotFail)
{
    std::printf("%d stopped by time, %d by failures, %d phased, %d lost for good, %d unable to fail, "
                "%d early ends compared\n",
                n.byTime, n.byFailures, n.phased, n.lostForGood, n.cannotFail, n.comparedEarlyEnds);
    EXPECT_GT(n.byTime, 100);
    EXPECT_GT(n.byFailures, 100);
    EXPECT_GT(n.phased, 60);
    EXPECT_GT(n.lostForGood, 20);
    EXPECT_GE(n.cannotFail, cannotFail);
    EXPECT_GT(n.comparedEarlyEnds, 10);
}

TEST(RandomDiagrams, EveryRunEndsAndItsFiguresAgree)
{
    SampleCounts n;
    CheckSample(Timing::Varied, 1, 300, n);
    ExpectAMixedSample(n, 1);
}

TEST(RandomDiagrams, RunsWhereThingsCoincideEndAndTheirFiguresAgree)
{
    SampleCounts n;
    CheckSample(Timing::Round, 1001, 1300, n);
    ExpectAMixedSample(n, 5);
}

// How a random diagram is simulated for a comparison: as built; with every
// step of the kernel taken on its own (a host hook that may change the run)
// rather than letting waits of 0 that nothing could come before go on at
// once; with costs, cost analysis, node statistics and both reports.
enum class Variant { AsBuilt, EveryStepItsOwn, CostsAndNodes };

// The results table and the kernel's steps of a random diagram, with a
// statistics start for every fourth seed.
std::string ResultsAndSteps(std::uint64_t seed, Timing timing, Variant variant)
{
    Document doc;
    RandomDiagram diagram(doc, seed, timing);
    const Setting setting = diagram.Build();
    EngineRun run(doc);
    run.sim.Options.RunStopByTime = setting.byTime ? 1 : 0;
    run.sim.PhaseSimulationOn = diagram.Phased() ? 1 : 0;
    run.host.StepLimit = kMostStepsPerSimulation;
    if (variant == Variant::EveryStepItsOwn)
        run.host.OnStep = [](double) {};
    if (variant == Variant::CostsAndNodes) {
        diagram.AddCosts();
        run.Open(run.sim.Files.CostReportFile, run.sim.Options.CostAnalysisOn, "COST.OUT");
        run.Open(run.sim.Files.NodeReportFile, run.sim.Options.NodeReportOn, "NODES.OUT");
        run.sim.Options.NodeStatsOn = 1;
    }
    const double statsStart = seed % 4 == 3 ? test::StatisticsStart(setting, timing == Timing::Round) : 0.0;
    try {
        if (!run.Run(setting.stop, setting.runs, statsStart))
            return "refused";
    } catch (const std::exception& e) {
        return e.what();
    }
    return test::TableText(*run.sim.FinalResultsTable) + std::to_string(run.sim.Kernel.StepsTaken()) +
           " steps";
}

// Both samples of the property tests, each diagram simulated as built, with
// every step on its own, and with costs and node statistics: the same table
// in as many steps.
TEST(RandomDiagrams, NeitherTheShortcutNorCostsAndNodeStatisticsMoveAFigure)
{
    for (const auto& [timing, first, last] :
         {std::tuple{Timing::Varied, 1, 300}, std::tuple{Timing::Round, 1001, 1300}}) {
        for (std::uint64_t seed = first; seed <= static_cast<std::uint64_t>(last); ++seed) {
            SCOPED_TRACE("seed " + std::to_string(seed));
            const std::string asBuilt = ResultsAndSteps(seed, timing, Variant::AsBuilt);
            EXPECT_EQ(ResultsAndSteps(seed, timing, Variant::EveryStepItsOwn), asBuilt) << "every step its own";
            EXPECT_EQ(ResultsAndSteps(seed, timing, Variant::CostsAndNodes), asBuilt) << "costs and nodes";
        }
    }
}

} // namespace
} // namespace kelvor
