/*
 * Integrates the held value over the time the clock reports; Mean also adds the stretch since the
 * last change, which is not yet in the integral.
 */
#include "platform/stats/TimeWeightedStatistic.h"

#include <utility>

namespace kelvor::stats {

TimeWeightedStatistic::TimeWeightedStatistic(Clock clock, double initialValue)
    : clock_(std::move(clock))
{
    Reset(initialValue);
}

void TimeWeightedStatistic::Reset(double value)
{
    start_ = clock_();
    lastChange_ = start_;
    integral_ = 0.0;
    current_ = value;
    min_ = value;
    max_ = value;
    count_ = 0;
}

double TimeWeightedStatistic::Mean() const
{
    const double now = clock_();
    const double elapsed = now - start_;
    if (elapsed <= 0.0)
        return 0.0;
    // Example: 2 held from time 0 to 3, then 4 until now at 5, gives (6 + 4*2)/5 = 2.8.
    return (integral_ + current_ * (now - lastChange_)) / elapsed;
}

} // namespace kelvor::stats
