#pragma once
// Count, sum, sum of squares, minimum and maximum of a series of observations.

namespace kelvor::stats {

class SampleStatistic {
public:
    void Observe(double x)
    {
        if (count_ == 0) {
            min_ = x;
            max_ = x;
        } else {
            if (x < min_)
                min_ = x;
            if (x > max_)
                max_ = x;
        }
        ++count_;
        sum_ += x;
        sumOfSquares_ += x * x;
    }

    void Reset() { *this = SampleStatistic(); }

    long long Count() const { return count_; }
    double Sum() const { return sum_; }
    double SumOfSquares() const { return sumOfSquares_; }
    // Both 0 before the first observation.
    double Min() const { return min_; }
    double Max() const { return max_; }
    // 0 when there is no observation.
    double Mean() const;
    // Population variance (divisor n): mean of the squares less the squared
    // mean; 0 when rounding makes that negative.
    double Variance() const;
    double StdDev() const;

private:
    long long count_ = 0;
    double sum_ = 0.0;
    double sumOfSquares_ = 0.0;
    double min_ = 0.0;
    double max_ = 0.0;
};

} // namespace kelvor::stats
