#pragma once
// Monitored variables: a value whose every assignment is one observation for
// each statistic attached to it. Assignment is on the simulation's hot path, so
// it makes no virtual call and no allocation; the statistics are owned
// elsewhere and must outlive the variable (or be attached to no variable).

#include "platform/stats/SampleStatistic.h"
#include "platform/stats/TimeWeightedStatistic.h"

#include <vector>

namespace kelvor::stats {

template <typename T>
class Monitored {
public:
    Monitored() = default;
    explicit Monitored(T initial) : value_(initial) {}

    // A new variable does not take over another's statistics: no copying.
    // Moving (for containers) carries the attachments along.
    Monitored(Monitored&&) noexcept = default;
    Monitored(const Monitored&) = delete;

    Monitored& operator=(T value)
    {
        value_ = value;
        const double x = static_cast<double>(value);
        for (SampleStatistic* s : samples_)
            s->Observe(x);
        for (TimeWeightedStatistic* s : timeWeighted_)
            s->Observe(x);
        return *this;
    }
    // Assigning another variable assigns its value (one observation here).
    Monitored& operator=(const Monitored& other) { return *this = other.value_; }
    Monitored& operator+=(T delta) { return *this = value_ + delta; }
    Monitored& operator-=(T delta) { return *this = value_ - delta; }

    T Value() const { return value_; }
    operator T() const { return value_; }

    void Attach(SampleStatistic& statistic) { samples_.push_back(&statistic); }
    // The statistic starts afresh now, holding the variable's value.
    void Attach(TimeWeightedStatistic& statistic)
    {
        statistic.Reset(static_cast<double>(value_));
        timeWeighted_.push_back(&statistic);
    }

    // Resets every attached statistic (time-weighted ones hold the current value).
    void Reset()
    {
        for (SampleStatistic* s : samples_)
            s->Reset();
        for (TimeWeightedStatistic* s : timeWeighted_)
            s->Reset(static_cast<double>(value_));
    }

private:
    T value_{};
    std::vector<SampleStatistic*> samples_;
    std::vector<TimeWeightedStatistic*> timeWeighted_;
};

using MonitoredInt = Monitored<long>;
using MonitoredReal = Monitored<double>;

} // namespace kelvor::stats
