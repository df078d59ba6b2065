/*
 * Derives the mean, variance and standard deviation from the running count, sum and sum of
 * squares; each is 0 when there are no observations.
 */
#include "platform/stats/SampleStatistic.h"

#include <cmath>

namespace kelvor::stats {

double SampleStatistic::Mean() const
{
    return count_ == 0 ? 0.0 : sum_ / static_cast<double>(count_);
}

double SampleStatistic::Variance() const
{
    if (count_ == 0)
        return 0.0;
    const double mean = Mean();
    // Example: observations 1 and 3 give 10/2 - 2*2 = 1.
    const double variance = sumOfSquares_ / static_cast<double>(count_) - mean * mean;
    return variance < 0.0 ? 0.0 : variance;
}

double SampleStatistic::StdDev() const
{
    return std::sqrt(Variance());
}

} // namespace kelvor::stats
