/*
 * Tests of the statistics classes. SampleStatistic keeps count, sum and sum of squares and derives
 * the mean and the population variance from them. TimeWeightedStatistic weights each value by how
 * long it is held, reading time from a clock function the test moves by hand. Monitored variables
 * pass every assignment to each statistic attached to them, and resetting the variable resets
 * those statistics.
 */
#include "platform/stats/Monitored.h"
#include "platform/stats/SampleStatistic.h"
#include "platform/stats/TimeWeightedStatistic.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace kelvor::stats {
namespace {

TEST(SampleStatistic, MeanAndPopulationStdDev)
{
    SampleStatistic s;
    // Sum 40 and sum of squares 4 + 3×16 + 2×25 + 49 + 81 = 232, so the variance is 232/8 − 5² =
    // 29 − 25 = 4.
    for (double x : {2.0, 4.0, 4.0, 4.0, 5.0, 5.0, 7.0, 9.0})
        s.Observe(x);
    EXPECT_EQ(s.Count(), 8);
    EXPECT_DOUBLE_EQ(s.Sum(), 40.0);
    EXPECT_DOUBLE_EQ(s.SumOfSquares(), 232.0);
    EXPECT_DOUBLE_EQ(s.Mean(), 5.0);
    EXPECT_DOUBLE_EQ(s.Variance(), 4.0);
    EXPECT_DOUBLE_EQ(s.StdDev(), 2.0); // divisor n, not n - 1
    EXPECT_EQ(s.Min(), 2.0);
    EXPECT_EQ(s.Max(), 9.0);
}

TEST(SampleStatistic, EmptyGivesZeros)
{
    SampleStatistic s;
    EXPECT_EQ(s.Count(), 0);
    EXPECT_EQ(s.Mean(), 0.0);
    EXPECT_EQ(s.Variance(), 0.0);
    EXPECT_EQ(s.StdDev(), 0.0);
}

TEST(SampleStatistic, FirstObservationSetsMinAndMax)
{
    // All-positive and all-negative series: neither extreme may stick at 0.
    for (const std::vector<double>& xs : {std::vector<double>{7.0, 9.0, 8.0},
                                          std::vector<double>{-7.0, -9.0, -8.0}}) {
        SampleStatistic s;
        s.Observe(xs[0]);
        EXPECT_EQ(s.Min(), xs[0]);
        EXPECT_EQ(s.Max(), xs[0]);
        s.Observe(xs[1]);
        s.Observe(xs[2]);
        // Only the first two values matter for the extremes, because the third (8 or −8) lies
        // between them.
        EXPECT_EQ(s.Min(), std::min(xs[0], xs[1]));
        EXPECT_EQ(s.Max(), std::max(xs[0], xs[1]));
    }
}

TEST(SampleStatistic, RoundingBelowZeroGivesZeroVariance)
{
    SampleStatistic s;
    for (int i = 0; i < 3; ++i)
        s.Observe(0.1);
    const double mean = s.Sum() / 3.0;
    // In double arithmetic, three observations of 0.1 make the mean of squares minus the squared
    // mean come out just below zero.
    ASSERT_LT(s.SumOfSquares() / 3.0 - mean * mean, 0.0); // the case really arises
    EXPECT_EQ(s.Variance(), 0.0);
    EXPECT_EQ(s.StdDev(), 0.0); // not NaN
}

TEST(SampleStatistic, ResetStartsAfresh)
{
    SampleStatistic s;
    s.Observe(-10.0);
    s.Observe(10.0);
    s.Reset();
    EXPECT_EQ(s.Count(), 0);
    EXPECT_EQ(s.Sum(), 0.0);
    EXPECT_EQ(s.SumOfSquares(), 0.0);
    EXPECT_EQ(s.Mean(), 0.0);
    s.Observe(3.0);
    // Both extremes come from 3 alone; neither −10 nor 10 from before the reset may survive.
    EXPECT_EQ(s.Min(), 3.0);
    EXPECT_EQ(s.Max(), 3.0);
    EXPECT_EQ(s.Mean(), 3.0);
    EXPECT_EQ(s.StdDev(), 0.0);
}

// A clock the test moves by hand.
class FakeClock : public ::testing::Test {
protected:
    double now = 0.0;
    // Reads now on each call, so changing now moves the statistic's time.
    TimeWeightedStatistic::Clock clock = [this] { return now; };
};

TEST_F(FakeClock, TimeWeightedMeanMinMax)
{
    TimeWeightedStatistic t(clock);
    t.Observe(2.0);
    now = 3.0;
    t.Observe(5.0);
    now = 4.0;
    EXPECT_DOUBLE_EQ(t.Mean(), 2.75); // (2 x 3 + 5 x 1) / 4
    EXPECT_EQ(t.Min(), 0.0);          // held at the start, for no time
    EXPECT_EQ(t.Max(), 5.0);
    // The initial value is not counted; only the two Observe calls are.
    EXPECT_EQ(t.Count(), 2);
    EXPECT_EQ(t.Current(), 5.0);

    now = 8.0; // the value still held counts up to now
    // 2 held for 3 gives 6 and 5 held from 3 to 8 gives 25: 31/8 = 3.875.
    EXPECT_DOUBLE_EQ(t.Mean(), (6.0 + 5.0 * 5.0) / 8.0);
}

TEST_F(FakeClock, TimeWeightedZeroElapsedGivesZero)
{
    // Created at 10, so no time has passed yet and the mean is 0 instead of a division by zero.
    // The initial 7 is held for no time and adds nothing once 9 takes over.
    now = 10.0;
    TimeWeightedStatistic t(clock, 7.0);
    EXPECT_EQ(t.Mean(), 0.0);
    t.Observe(9.0);
    EXPECT_EQ(t.Mean(), 0.0);
    now = 12.0;
    EXPECT_DOUBLE_EQ(t.Mean(), 9.0);
}

TEST_F(FakeClock, TimeWeightedResetRestartsNowWithTheCurrentValue)
{
    TimeWeightedStatistic t(clock, 1.0);
    now = 2.0;
    t.Observe(-4.0);
    now = 5.0;
    t.Observe(6.0);
    now = 6.0;
    // Starts a new period at 6 holding the current 6. Then 6 is held from 6 to 8 and 2 from 8 to
    // 10: (12 + 4) / 4 = 4.
    t.Reset();
    EXPECT_EQ(t.StartTime(), 6.0);
    EXPECT_EQ(t.Count(), 0);
    EXPECT_EQ(t.Min(), 6.0);
    EXPECT_EQ(t.Max(), 6.0);
    EXPECT_EQ(t.Mean(), 0.0);
    now = 8.0;
    t.Observe(2.0);
    now = 10.0;
    EXPECT_DOUBLE_EQ(t.Mean(), (6.0 * 2 + 2.0 * 2) / 4.0); // nothing from before the reset
    EXPECT_EQ(t.Min(), 2.0);
    EXPECT_EQ(t.Max(), 6.0);
}

TEST_F(FakeClock, MonitoredVariableFeedsEveryAttachedStatistic)
{
    SampleStatistic sample;
    SampleStatistic otherSample;
    TimeWeightedStatistic weighted(clock, 99.0);
    MonitoredInt level(3);
    level.Attach(sample);
    level.Attach(otherSample);
    level.Attach(weighted); // starts now, holding 3
    // Attach overrides the 99 given at construction with the variable's 3.
    EXPECT_EQ(weighted.Current(), 3.0);
    EXPECT_EQ(weighted.Max(), 3.0);

    now = 2.0;
    level = 1;
    now = 4.0;
    level += 4;
    now = 5.0;
    level -= 5;
    now = 6.0;
    EXPECT_EQ(level.Value(), 0);
    EXPECT_EQ(static_cast<long>(level), 0);

    for (const SampleStatistic* s : {&sample, &otherSample}) {
        // The sample statistics never see the initial 3: only 1, 5 and 0 are counted, so the mean
        // is 6/3 = 2.
        EXPECT_EQ(s->Count(), 3); // one observation per assignment
        EXPECT_DOUBLE_EQ(s->Mean(), 2.0);
        EXPECT_EQ(s->Min(), 0.0);
        EXPECT_EQ(s->Max(), 5.0);
    }
    // 3 is held from 0 to 2, 1 from 2 to 4, 5 from 4 to 5 and 0 from 5 to 6, giving 13/6.
    EXPECT_DOUBLE_EQ(weighted.Mean(), (3.0 * 2 + 1.0 * 2 + 5.0 * 1 + 0.0 * 1) / 6.0);
    EXPECT_EQ(weighted.Count(), 3);

    level.Reset();
    EXPECT_EQ(sample.Count(), 0);
    EXPECT_EQ(otherSample.Count(), 0);
    EXPECT_EQ(weighted.StartTime(), 6.0);
    // Restarted at 6 holding the current 0, so the earlier maximum of 5 is gone.
    EXPECT_EQ(weighted.Max(), 0.0);
}

TEST_F(FakeClock, MonitoredRealAssignsFromAnotherAndMovesWithItsStatistics)
{
    SampleStatistic sample;
    MonitoredReal source(2.5);
    std::vector<MonitoredReal> vars;
    vars.emplace_back();
    vars[0].Attach(sample);
    // Growing beyond capacity reallocates, so the variable moves; the sample must still receive
    // observations through the moved object.
    vars.reserve(vars.capacity() + 8); // moves the variable
    vars[0] = source; // the value, as one observation
    vars[0] = 0.5;
    EXPECT_EQ(vars[0].Value(), 0.5);
    // The default-constructed value is never counted: only 2.5 and 0.5 are, giving a mean of 1.5.
    EXPECT_EQ(sample.Count(), 2);
    EXPECT_DOUBLE_EQ(sample.Mean(), 1.5);
}

} // namespace
} // namespace kelvor::stats
