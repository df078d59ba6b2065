// Every distribution a block can fail or be repaired by (codes 1 to 16, the
// choices of the block dialog) goes through the Simulate command's pipeline
// and gives the steady-state availability of one block, E[up] / (E[up] +
// E[down]), within several standard errors over runs at the fixed seeds of
// the seed table. Each parameter set has a mean known in closed form; an
// empirical list's mean is that of its interpolated draw, not the mean of its
// points.

#include "EngineFixtures.h"

#include "engine/RunPipeline.h"
#include "model/Distributions.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <sstream>

namespace kelvor {
namespace {

using test::Dist;
using test::InterpolatedMean;


// 999 points (the most the data dialog keeps), rising faster towards the end.
std::vector<double> ManyPoints()
{
    std::vector<double> values;
    for (int i = 0; i < 999; ++i) {
        const double x = i / 998.0;
        values.push_back(20.0 + 160.0 * x * x);
    }
    return values;
}

struct DistCase {
    const char* name;
    Dist dist;
    double mean; // worked out from the parameters, not by the program
};

const std::vector<DistCase>& Cases()
{
    // A count of 0 drawn as a time to failure becomes 0.000001: far too little
    // to move a mean.
    // The 999 points are made before the list: GCC 12 at -O3 warns falsely
    // (-Wmaybe-uninitialized) where a list element holds the result of a call.
    static const std::vector<double> many = ManyPoints();
    static const std::vector<DistCase> cases = {
        {"Beta", {BetaDistCode, {2.0, 3.0}}, 2.0 / 5.0},
        {"Chi-square", {ChiSquareDistCode, {4.0}}, 4.0},
        {"Binomial", {BinomialDistCode, {20.0, 0.5}}, 10.0},
        {"Exponential", {ExponentialDistCode, {80.0, 20.0}}, 100.0},
        {"Erlang", {ErlangDistCode, {25.0, 4.0}}, 100.0},
        {"Gamma", {GammaDistCode, {2.0, 40.0, 20.0}}, 100.0},
        {"Lognormal", {LognormalDistCode, {100.0, 50.0}}, 100.0},
        // Ten deviations above 0: no draw is cut at 0.
        {"Normal", {NormalDistCode, {100.0, 10.0}}, 100.0},
        {"Uniform Integer", {UniformIntegerDistCode, {50.0, 150.0}}, 100.0},
        {"Uniform Real", {UniformRealDistCode, {50.0, 150.0}}, 100.0},
        // Inverse gamma of shape 5 and scale 400: 400 / 4.
        {"Pearson 5", {Pearson5DistCode, {5.0, 400.0, 0.0}}, 100.0},
        // 250 times a beta prime of shapes 2 and 6: 250 * 2 / 5, plus 10.
        {"Pearson 6", {Pearson6DistCode, {2.0, 6.0, 250.0, 10.0}}, 110.0},
        // The product method (mean not above 6) draws a true Poisson count.
        {"Poisson", {PoissonDistCode, {5.0}}, 5.0},
        {"Triangular", {TriangularDistCode, {20.0, 50.0, 230.0}}, 100.0},
        {"Weibull", {WeibullDistCode, {2.0, 100.0, 10.0}}, 10.0 + 100.0 * std::tgamma(1.5)},
        {"Empirical, 1 point", {EmpiricalDistCode, {70.0}}, 70.0},
        // Interpolated 35, where the points average 40.
        {"Empirical, 3 points", {EmpiricalDistCode, {10.0, 20.0, 90.0}}, 35.0},
        {"Empirical, 999 points", {EmpiricalDistCode, many}, InterpolatedMean(many)},
    };
    return cases;
}

// The Simulate command's questions answered as the headless driver does:
// the options box taken as it opens, without animation.
class TakeTheOptions : public RunQuestions {
public:
    DialogPick AskGoodPaths(RBDNodeObj&, double&, bool) override { return DialogPick::Cancel; }
    DialogPick AskRunOptions(RunOptionsRecord& record) override
    {
        record.Switches.AnimationOn = 0;
        return DialogPick::OK;
    }
    bool AsksAgain() const override { return false; }
};

constexpr int kRuns = 16;
constexpr double kCyclesPerRun = 8000.0;
// Down for a quarter of the up time: Ao 0.8, where it moves most with a mean.
constexpr double kDownShare = 0.25;

struct Outcome {
    bool prepared = false;
    std::vector<std::string> refusal;
    double ao = 0.0;
    double standardError = 0.0;
};

// start -> one block -> end through the pipeline, stopped by time after
// kCyclesPerRun mean cycles.
Outcome Simulate(const Dist& failure, const Dist& repair, double cycle)
{
    Document doc;
    test::SeriesDiagram(doc, 1, failure, repair);
    doc.Sim.TimeBasedStop = 1;
    doc.Sim.SimLength = kCyclesPerRun * cycle;
    doc.Sim.StatsStartTime = 0.0;
    doc.Sim.SimRuns = kRuns;
    HeadlessHost host;
    TakeTheOptions questions;
    std::ostringstream diagnostics;
    RunPreparation prep = PrepareSimulation(doc, host, questions, diagnostics);
    Outcome out;
    out.prepared = prep.Prepared();
    out.refusal = prep.Messages;
    if (!out.prepared)
        return out;
    EXPECT_TRUE(prep.Run->Run());
    const stats::SampleStatistic& ao = prep.Run->Sim().Stats.AoOverRuns.Stats;
    EXPECT_EQ(ao.Count(), kRuns);
    const double n = static_cast<double>(ao.Count());
    // The deviation over runs (divisor n) turned into the sample one.
    out.ao = ao.Mean();
    out.standardError = ao.StdDev() * std::sqrt(n / (n - 1.0)) / std::sqrt(n);
    EXPECT_TRUE(host.Alerts.empty());
    return out;
}

void ExpectAo(const Outcome& o, double analytic)
{
    ASSERT_TRUE(o.prepared) << ::testing::PrintToString(o.refusal);
    // Sharp enough that a mean 3 per cent off shows (Ao moves by 0.0047).
    EXPECT_LT(o.standardError, 0.001);
    // A draw that never varies gives the same Ao in every run.
    const double tolerance = std::max(4.5 * o.standardError, 1e-9);
    EXPECT_NEAR(o.ao, analytic, tolerance) << "standard error " << o.standardError;
}

TEST(DistributionAo, EveryBlockDistributionAsFailureAndAsRepairTime)
{
    std::set<int> covered;
    for (const DistCase& c : Cases())
        covered.insert(c.dist.code);
    std::set<int> offered;
    for (int code = FirstDistCode; code <= EmpiricalDistCode; ++code)
        offered.insert(code);
    EXPECT_EQ(covered, offered);

    const double ao = 1.0 / (1.0 + kDownShare);
    for (const DistCase& c : Cases()) {
        const double down = kDownShare * c.mean;
        {
            SCOPED_TRACE(std::string(c.name) + " failure time");
            ExpectAo(Simulate(c.dist, test::Fixed(down), c.mean + down), ao);
        }
        {
            // The same cycle with the drawn time as the repair.
            SCOPED_TRACE(std::string(c.name) + " repair time");
            const double up = c.mean / kDownShare;
            ExpectAo(Simulate(test::Fixed(up), c.dist, up + c.mean), up / (up + c.mean));
        }
    }
}

} // namespace
} // namespace kelvor
