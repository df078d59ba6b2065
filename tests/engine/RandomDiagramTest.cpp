// A property test over random diagrams: a few hundred small series-parallel
// diagrams at fixed seeds, with both stop rules, every kind of spares, cold
// standbys, repair crews, events and phases. No run stops with an internal
// error, and every run ends: one stopped by failures also when its system is
// lost for good or can no longer fail. (A stop by failures can still meet a
// schedule of fixed times that never lets the system fail, or never lets it
// come back though it could; the seeds here hold none.) No down time of no
// length is counted; R(t) is the share of runs without a system failure; the
// colour shares add up to 100; and the per-run files agree with the results
// table. A second sample keeps every time on round numbers, so that things
// happen at the same instant: failures, repairs, switches, spare orders and
// phase ends.

#include "EngineFixtures.h"

#include "engine/OutputFiles.h"
#include "engine/Reports.h"
#include "engine/ResultsTable.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

namespace kelvor {
namespace {

using test::DiagramBuilder;
using test::Dist;
using test::EngineRun;

// The diagrams' own random numbers (not the simulation's): splitmix64.
class Dice {
public:
    explicit Dice(std::uint64_t seed) : state_(seed) {}
    std::uint64_t Next()
    {
        std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ULL);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
        return z ^ (z >> 31);
    }
    // A whole number from lo to hi.
    int Int(int lo, int hi) { return lo + static_cast<int>(Next() % static_cast<std::uint64_t>(hi - lo + 1)); }
    // True with probability `percent` / 100.
    bool Chance(int percent) { return Int(1, 100) <= percent; }
    // A value from lo to hi in steps of 0.5.
    double Half(double lo, double hi) { return lo + 0.5 * Int(0, static_cast<int>((hi - lo) * 2)); }

private:
    std::uint64_t state_;
};

// What one random diagram is run with.
struct Setting {
    bool byTime = true;
    double stop = 0.0;
    int runs = 3;
};

// How the times of a diagram are drawn: varied (halves, and distributions
// of every kind), or round (fixed times on multiples of 5 and 10, mostly), so
// that things coincide.
enum class Timing { Varied, Round };

class RandomDiagram {
public:
    RandomDiagram(Document& doc, std::uint64_t seed, Timing timing = Timing::Varied)
        : doc_(doc), dice_(seed), d_(doc), round_(timing == Timing::Round)
    {
    }

    Setting Build()
    {
        phases_ = dice_.Chance(35) ? dice_.Int(2, 3) : 0;
        RBDNodeObj& start = d_.Start();
        RBDNodeObj& end = d_.End();
        if (round_) {
            // A shared shelf with emergency orders mostly, a cold pool of one.
            d_.Pool("shelf", PoolTypeSpare, dice_.Int(0, 1), dice_.Chance(20) ? 1 : 0, 50.0,
                    dice_.Chance(70) ? Round(5.0, 2) : 0.0);
            d_.Pool("cold", PoolTypeCold, 1);
        } else {
            d_.Pool("shelf", PoolTypeSpare, dice_.Int(0, 2), dice_.Chance(30) ? 1 : 0, 60.0,
                    dice_.Chance(30) ? 8.0 : 0.0);
            d_.Pool("cold", PoolTypeCold, dice_.Int(1, 2));
        }
        crewUnits_ = dice_.Int(1, 2);
        d_.Pool("crew", PoolTypeResource, crewUnits_);

        RBDBasicObj* prev = &start;
        const int groups = dice_.Int(1, 3);
        for (int g = 0; g < groups; ++g) {
            if (dice_.Chance(45)) {
                RBDBlockObj& b = Element();
                d_.Link(*prev, b);
                prev = &b;
                continue;
            }
            // Parallel paths from a connect node to a k-of-n node.
            RBDNodeObj& split = d_.Join(1);
            d_.Link(*prev, split);
            const int branches = dice_.Int(2, 3);
            RBDNodeObj& join = d_.Join(dice_.Int(1, branches));
            for (int i = 0; i < branches; ++i) {
                std::vector<RBDBlockObj*> chain;
                for (int n = dice_.Int(1, 2); n > 0; --n)
                    chain.push_back(&Element());
                d_.Chain(split, chain, join);
            }
            if (phases_ && dice_.Chance(60)) {
                std::vector<int> ks;
                for (int p = 0; p < phases_; ++p)
                    ks.push_back(dice_.Int(1, branches));
                test::SetPhaseValues(join, ks);
            }
            prev = &join;
        }
        d_.Link(*prev, end);
        d_.Finish();
        if (phases_) {
            // Round phase ends fall on failure times.
            std::vector<double> ends;
            double t = 0.0;
            for (int p = 0; p < phases_; ++p)
                ends.push_back(t += round_ ? Round(10.0, 8) : dice_.Half(10.0, 80.0));
            test::SetPhaseEnds(doc_, ends);
        }

        Setting s;
        s.byTime = dice_.Chance(50);
        if (s.byTime)
            s.stop = round_ ? Round(50.0, 12) : dice_.Half(50.0, 600.0);
        else
            s.stop = dice_.Int(1, 3);
        return s;
    }
    bool Phased() const { return phases_ > 0; }

private:
    // A multiple of `step` from 1 to `most` steps.
    double Round(double step, int most) { return step * dice_.Int(1, most); }

    Dist FailureTime()
    {
        if (round_)
            return dice_.Chance(85) ? test::Fixed(Round(10.0, 12)) : test::Exponential(Round(10.0, 10));
        switch (dice_.Int(1, 4)) {
        case 1: return test::Fixed(dice_.Half(5.0, 120.0));
        case 2: {
            const double low = dice_.Half(5.0, 80.0);
            return test::UniformReal(low, low + dice_.Half(0.0, 60.0));
        }
        default: return test::Exponential(dice_.Half(10.0, 150.0));
        }
    }
    Dist RepairTime()
    {
        if (round_) {
            const int kind = dice_.Int(1, 20);
            return kind <= 3 ? test::NoRepair()
                   : kind <= 17 ? test::Fixed(Round(5.0, 4))
                                : test::Exponential(Round(5.0, 4));
        }
        switch (dice_.Int(1, 10)) {
        case 1: return test::NoRepair();
        case 2:
        case 3: return test::Fixed(dice_.Half(0.5, 25.0));
        default: return test::Exponential(dice_.Half(1.0, 25.0));
        }
    }

    RBDBlockObj& Element()
    {
        const std::string name = "E" + std::to_string(++elements_);
        if (dice_.Chance(12)) {
            const double p[] = {0.0, 0.5, 0.9, 1.0};
            RBDBlockObj& e = d_.Event(name, p[dice_.Int(0, 3)], dice_.Int(1, 10));
            if (phases_ && dice_.Chance(60))
                test::SetPhaseValues(e, Values({-1, 0, 1, 2, 2}));
            return e;
        }
        RBDBlockObj& b = d_.Block(name, FailureTime(), RepairTime(), dice_.Int(1, 10), dice_.Int(1, 10));
        switch (dice_.Int(1, 10)) {
        case 1:
        case 2:
            b.SparingType = SparingOwnStock;
            b.InitialStock = dice_.Int(0, 2);
            b.NewSpares = dice_.Chance(40) ? 1 : 0;
            b.ArrivalInterval = 50.0;
            b.EmergencyTime = dice_.Chance(30) ? (round_ ? 5.0 : 6.0) : 0.0;
            break;
        case 3:
        case 4:
            b.SparingType = SparingSparePool;
            b.SparePoolName = "shelf";
            break;
        case 5:
        case 6:
            if (round_)
                test::UseColdStandbys(b, "cold", dice_.Chance(80) ? (dice_.Chance(75) ? 1.0 : 0.5) : -1.0,
                                      5.0 * dice_.Int(0, 2), dice_.Chance(40) ? Round(5.0, 2) : -1.0);
            else
                test::UseColdStandbys(b, "cold", dice_.Chance(70) ? 0.5 * dice_.Int(0, 2) : -1.0,
                                      dice_.Half(0.0, 6.0), dice_.Chance(50) ? dice_.Half(0.5, 8.0) : -1.0);
            break;
        case 7:
            b.SparingType = SparingNone;
            break;
        default: // infinite spares
            break;
        }
        if (dice_.Chance(20)) {
            b.UsesResources = 1;
            b.ResourcePoolName = "crew";
            b.ResourcesNeeded = dice_.Int(1, crewUnits_);
        }
        if (round_)
            b.LogisticsDelay = dice_.Chance(50) ? Round(5.0, 4) : 0.0;
        else
            b.LogisticsDelay = dice_.Chance(40) ? dice_.Half(0.5, 6.0) : 0.0;
        b.DependsOnSystem = dice_.Chance(25) ? 1 : 0;
        if (dice_.Chance(10)) {
            b.DegradationOn = 1;
            b.DegradationFactor = 0.9;
        }
        if (phases_ && dice_.Chance(50))
            test::SetPhaseValues(b, Values({-1, 0, 50, 100, 100, 200}));
        return b;
    }

    std::vector<int> Values(std::initializer_list<int> choices)
    {
        const std::vector<int> from(choices);
        std::vector<int> values;
        for (int p = 0; p < phases_; ++p)
            values.push_back(from[static_cast<std::size_t>(dice_.Int(0, static_cast<int>(from.size()) - 1))]);
        return values;
    }

    Document& doc_;
    Dice dice_;
    DiagramBuilder d_;
    bool round_ = false;
    int phases_ = 0;
    int crewUnits_ = 1;
    int elements_ = 0;
};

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
    int byTime = 0, byFailures = 0, phased = 0, lostForGood = 0, cannotFail = 0;
};

// Runs the diagrams of seeds first..last and checks each against the
// properties above.
void CheckSample(Timing timing, std::uint64_t first, std::uint64_t last, SampleCounts& n)
{
    // Far more steps than any of these runs takes when it ends as it should.
    constexpr long long kMostStepsPerSimulation = 2'000'000;
    for (std::uint64_t seed = first; seed <= last; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        Document doc;
        RandomDiagram diagram(doc, seed, timing);
        const Setting setting = diagram.Build();

        EngineRun run(doc);
        std::array<int, 19> options = test::OnlyOutputs({2, 3, 4, 5, 6, 7, 8, 11});
        options[18] = setting.byTime ? 1 : 0;
        SetSimOptions(run.sim, options, 0.0);
        run.sim.PhaseSimulationOn = diagram.Phased() ? 1 : 0;
        run.host.OutputFolder = run.folder.Path();
        long long steps = 0;
        run.host.OnStep = [&](double) {
            if (++steps > kMostStepsPerSimulation)
                throw std::runtime_error("the run did not end");
        };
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

        const auto file = [&](const char* name) { return test::ReadFile(run.folder.Path() / name); };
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

        // The colour shares add up to 100.
        EXPECT_NEAR(Cell(t, 2, 7) + Cell(t, 2, 8) + Cell(t, 2, 9), 100.0, 3e-6);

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
    std::printf("%d stopped by time, %d by failures, %d phased, %d lost for good, %d unable to fail\n",
                n.byTime, n.byFailures, n.phased, n.lostForGood, n.cannotFail);
    EXPECT_GT(n.byTime, 100);
    EXPECT_GT(n.byFailures, 100);
    EXPECT_GT(n.phased, 60);
    EXPECT_GT(n.lostForGood, 20);
    EXPECT_GE(n.cannotFail, cannotFail);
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

} // namespace
} // namespace kelvor
