// Steady-state availability of small diagrams against their analytic values,
// at the fixed seeds of the seed table, within several standard errors of the
// mean over runs. Runs are long (thousands of failures each) so the start-up
// bias from a system that starts up is far below the tolerance.

#include "EngineFixtures.h"

#include <gtest/gtest.h>

#include <cmath>

namespace kelvor {
namespace {

using test::Exponential;
using test::LogNormal;

constexpr double kMtbf = 100.0;
constexpr double kMttr = 10.0;
constexpr double kBlockA = kMtbf / (kMtbf + kMttr);
constexpr double kRunLength = 200000.0;
constexpr int kRuns = 20;

struct Estimate {
    double mean = 0.0;
    double standardError = 0.0;
};

Estimate SimulatedAo(Document& doc)
{
    test::EngineRun run(doc);
    EXPECT_TRUE(run.Run(kRunLength, kRuns));
    const stats::SampleStatistic& ao = run.sim.Stats.AoOverRuns.Stats;
    EXPECT_EQ(ao.Count(), kRuns);
    const double n = static_cast<double>(ao.Count());
    // The population deviation over runs, turned into the sample one.
    const double sd = ao.StdDev() * std::sqrt(n / (n - 1.0));
    return {ao.Mean(), sd / std::sqrt(n)};
}

void ExpectAvailability(Document& doc, double analytic)
{
    const Estimate e = SimulatedAo(doc);
    // The estimate must be sharp enough to tell the cases apart.
    EXPECT_GT(e.standardError, 0.0);
    EXPECT_LT(e.standardError, 0.002);
    EXPECT_NEAR(e.mean, analytic, 4.0 * e.standardError)
        << "standard error " << e.standardError;
}

TEST(Analytic, OneExponentialBlock)
{
    Document doc;
    test::SeriesDiagram(doc, 1, Exponential(kMtbf), Exponential(kMttr));
    ExpectAvailability(doc, kBlockA);
}

// The steady state depends on the mean repair time only.
TEST(Analytic, OneBlockWithLognormalRepair)
{
    Document doc;
    test::SeriesDiagram(doc, 1, Exponential(kMtbf), LogNormal(kMttr, 5.0));
    ExpectAvailability(doc, kBlockA);
}

TEST(Analytic, ThreeIndependentBlocksInSeries)
{
    Document doc;
    test::SeriesDiagram(doc, 3, Exponential(kMtbf), Exponential(kMttr));
    ExpectAvailability(doc, std::pow(kBlockA, 3));
}

TEST(Analytic, OneOfTwo)
{
    Document doc;
    test::KofNDiagram(doc, 1, 2, Exponential(kMtbf), Exponential(kMttr));
    ExpectAvailability(doc, 1.0 - std::pow(1.0 - kBlockA, 2));
}

TEST(Analytic, TwoOfThree)
{
    Document doc;
    test::KofNDiagram(doc, 2, 3, Exponential(kMtbf), Exponential(kMttr));
    const double a = kBlockA;
    ExpectAvailability(doc, 3.0 * a * a - 2.0 * a * a * a);
}

// One repair crew for two blocks in parallel: a birth-death chain on the
// number failed, 0 -2l-> 1 -l-> 2, each back at the crew's rate m.
TEST(Analytic, OneOfTwoSharingOneRepairCrew)
{
    Document doc;
    test::DiagramBuilder(doc).Pool("Crew", PoolTypeResource, 1);
    for (RBDBlockObj* b : test::KofNDiagram(doc, 1, 2, Exponential(kMtbf), Exponential(kMttr))) {
        b->UsesResources = 1;
        b->ResourcePoolName = "Crew";
        b->ResourcesNeeded = 1;
    }
    const double r = kMttr / kMtbf; // l / m
    const double p1 = 2.0 * r;
    const double p2 = 2.0 * r * r;
    const double bothDown = p2 / (1.0 + p1 + p2);
    ExpectAvailability(doc, 1.0 - bothDown);
    // Clearly worse than with a crew for each block.
    EXPECT_GT(bothDown, 1.5 * std::pow(1.0 - kBlockA, 2));
}

} // namespace
} // namespace kelvor
