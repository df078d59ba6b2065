#pragma once
// Time average of a value that changes at instants of simulated time, with the
// minimum and maximum value held.

#include <functional>

namespace kelvor::stats {

class TimeWeightedStatistic {
public:
    using Clock = std::function<double()>;

    // Reads the clock at once: the statistic starts now, holding initialValue.
    explicit TimeWeightedStatistic(Clock clock, double initialValue = 0.0);

    // The value changes to `value` now.
    void Observe(double value)
    {
        const double now = clock_();
        integral_ += current_ * (now - lastChange_);
        lastChange_ = now;
        current_ = value;
        ++count_;
        if (value < min_)
            min_ = value;
        if (value > max_)
            max_ = value;
    }

    // Starts afresh at the current time with the current value.
    void Reset() { Reset(current_); }
    // Starts afresh at the current time holding `value`.
    void Reset(double value);

    // Integral of the value since the reset divided by the time elapsed since
    // then (up to now); 0 when no time has elapsed.
    double Mean() const;
    // Smallest and largest value held since the reset (the value at the reset included).
    double Min() const { return min_; }
    double Max() const { return max_; }
    double Current() const { return current_; }
    // Observations (value changes) since the reset.
    long long Count() const { return count_; }
    double StartTime() const { return start_; }

private:
    Clock clock_;
    double start_ = 0.0;
    double lastChange_ = 0.0;
    double integral_ = 0.0;
    double current_ = 0.0;
    double min_ = 0.0;
    double max_ = 0.0;
    long long count_ = 0;
};

} // namespace kelvor::stats
