/*
 * Provides the numerics for the block means: GammaFunction fills a sample table with
 * GammaIntegrand and integrates it with SimpsonRule, and LastPlaceUnit gives the spacing of
 * doubles at a time's size.
 */
#include "model/Math.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace kelvor {

double SimpsonRule(int n, const std::vector<double>& values, double h)
{
    if (n > static_cast<int>(values.size()))
        n = static_cast<int>(values.size());
    if (n < 3)
        return -1e30;

    // Simpson needs an odd number of points; an even count leaves the last interval
    // to the trapezoid rule.
    const int m = (n % 2 == 0) ? n - 1 : n;
    double odd = 0.0;
    double even = 0.0;
    for (int i = 1; i <= m - 2; i += 2)
        odd += values[i];
    for (int i = 2; i <= m - 3; i += 2)
        even += values[i];
    double result = (values[0] + 4.0 * odd + 2.0 * even + values[m - 1]) * h / 3.0;
    if (n % 2 == 0)
        result += (values[n - 2] + values[n - 1]) * h / 2.0;
    return result;
}

double GammaIntegrand(double t, double a)
{
    return std::pow(t, a - 1.0) * std::exp(-t);
}

double GammaFunction(double a)
{
    constexpr int points = 100001;
    constexpr double step = 0.001;
    std::vector<double> values(points);
    double t = 0.0;
    for (int i = 0; i < points; ++i) {
        values[i] = GammaIntegrand(t, a);
        t += step;
    }
    return SimpsonRule(points, values, step);
}

double LastPlaceUnit(double a, double b)
{
    const double scale = std::max(std::abs(a), std::abs(b));
    // Example: a = 1 and b = -3 give scale 3, whose next double up lies 2^-51 (about 4.4e-16)
    // higher.
    return std::nextafter(scale, std::numeric_limits<double>::infinity()) - scale;
}

} // namespace kelvor
