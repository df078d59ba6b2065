/*
 * Turns a distribution code and its parameter list into one draw by calling the platform stream's
 * primitive draws and a few of its own: Bernoulli, chi-square, Pearson 5 and 6, empirical,
 * log-normal and Poisson. Errors become alerts through the optional alert service, except
 * Bernoulli's range error, which is written to a stream. LogNormal keeps the mu and sigma it
 * derived last and reuses them while the mean and sd repeat.
 */
#include "model/RandomGen.h"

#include "model/Alerts.h"
#include "model/Distributions.h"

#include <cmath>
#include <iostream>
#include <string>

namespace kelvor {

std::int64_t RoundHalfAway(double x)
{
    // Example: 2.5 gives 3.0 and so 3, -2.5 gives -3, and 2.4 gives 2.9 and so 2.
    return rnd::TruncToInt64(x > 0.0 ? x + 0.5 : x - 0.5);
}

RandomGenObj::RandomGenObj(AlertService* alerts, std::ostream* out)
    : alerts_(alerts), out_(out)
{
}

void RandomGenObj::ShowError(const char* text)
{
    if (alerts_)
        alerts_->ShowAlert({std::string(text)}, false, false, true);
}

void RandomGenObj::Draw(int code, const std::vector<double>& params, double& value)
{
    value = 0.0;
    // Parameters are numbered from 1 as the dialogs name them.
    auto p = [&params](std::size_t i) { return i <= params.size() ? params[i - 1] : 0.0; };

    switch (code) {
    case BetaDistCode:
        value = Beta(p(1), p(2));
        break;
    case ChiSquareDistCode:
        value = ChiSquare(RoundHalfAway(p(1)));
        break;
    case BinomialDistCode:
        value = static_cast<double>(Binomial(RoundHalfAway(p(1)), p(2)));
        break;
    case ExponentialDistCode:
        // Here the second parameter shifts the draw, as p(3) does for Gamma and Weibull below.
        value = Exponential(p(1)) + p(2);
        break;
    case ErlangDistCode:
        value = Erlang(p(1) * p(2), RoundHalfAway(p(2)));
        break;
    case GammaDistCode:
        value = Gamma(p(1) * p(2), p(1)) + p(3);
        break;
    case LognormalDistCode:
        value = LogNormal(p(1), p(2));
        break;
    case NormalDistCode:
        value = Normal(p(1), p(2));
        break;
    case UniformIntegerDistCode:
        value = static_cast<double>(UniformInt(RoundHalfAway(p(1)), RoundHalfAway(p(2))));
        break;
    case UniformRealDistCode:
        value = UniformReal(p(1), p(2));
        break;
    case Pearson5DistCode:
        // The argument order differs from the parameter order: p(2) is the scale, p(1) the shape
        // and p(3) the location. Pearson 6 below takes p(3) as scale, p(1) and p(2) as shapes and
        // p(4) as location.
        value = PearsonFive(p(2), p(1), p(3));
        break;
    case Pearson6DistCode:
        value = PearsonSix(p(3), p(1), p(2), p(4));
        break;
    case PoissonDistCode:
        value = static_cast<double>(Poisson(p(1)));
        break;
    case TriangularDistCode:
        value = Triangular(p(1), p(2), p(3));
        break;
    case WeibullDistCode:
        value = Weibull(p(1), p(2)) + p(3);
        break;
    case EmpiricalDistCode:
        // Takes the whole list as the sorted sample rather than numbered parameters.
        value = Empirical(params);
        break;
    case PointEstimateDistCode:
        // Gives 0 or 1 with probability p(1) of a 1.
        value = static_cast<double>(Bernoulli(p(1)));
        break;
    default:
        ShowError("ERROR: Attempt to draw random number from unkown distribution!");
        break;
    }
}

int RandomGenObj::Bernoulli(double p)
{
    // Returns before drawing, so no uniform is used.
    if (p < 0.0 || p > 1.0) {
        std::ostream& out = out_ ? *out_ : std::cout;
        out << "Error:  Bernoulli probability not between 0 and 1\n";
        return 0;
    }
    return UniformReal(0.0, 1.0) <= p ? 1 : 0;
}

double RandomGenObj::ChiSquare(std::int64_t k)
{
    double sum = 0.0;
    // A k of 0 or below draws nothing and returns 0.
    for (std::int64_t i = 0; i < k; ++i) {
        const double z = Normal(0.0, 1.0);
        sum += z * z;
    }
    return sum;
}

double RandomGenObj::PearsonFive(double scale, double shape, double location)
{
    // The negated tests also catch NaN.
    if (!(scale > 0.0) || !(shape > 0.0)) {
        ShowError("Shape or scale for Pearson 5 draw <= 0!");
        return 0.0;
    }
    // Shape `shape`, scale 1 / scale.
    const double g = Gamma(shape / scale, shape);
    return location + 1.0 / g;
}

double RandomGenObj::PearsonSix(double scale, double shape1, double shape2, double location)
{
    const double g1 = Gamma(shape1, shape1);
    const double g2 = Gamma(shape2, shape2);
    // Equals scale * g1 / g2, computed through logs.
    return location + std::exp(std::log(scale) + std::log(g1) - std::log(g2));
}

double RandomGenObj::Empirical(const std::vector<double>& values)
{
    // Drawn before the size checks, so even an empty list uses one uniform.
    const double u = UniformReal(0.0, 1.0);
    const std::size_t n = values.size();
    if (n == 0)
        return 0.0;
    if (n == 1)
        return values[0];
    const double d = static_cast<double>(n - 1) * u;
    // u lies in (0, 1), so j <= n - 2; the bounds only guard a u at or past the ends.
    double whole = std::trunc(d);
    if (!(whole >= 0.0))
        whole = 0.0;
    if (whole > static_cast<double>(n - 2))
        whole = static_cast<double>(n - 2);
    const std::size_t j = static_cast<std::size_t>(whole);
    // Example: {10, 20, 40} with u = 0.75 gives d = 1.5 and j = 1, so 20 + 20 * 0.5 = 30.
    return values[j] + (values[j + 1] - values[j]) * (d - whole);
}

double RandomGenObj::LogNormal(double mean, double sd)
{
    // The cached mean and sd start as NaN, which compares unequal to everything, so the first call
    // always computes.
    if (!(mean == logMean_ && sd == logSd_)) {
        const double m2 = mean * mean;
        const double v = m2 + sd * sd;
        // With m2 the squared mean and v = m2 + sd², mu is ln(m2 / sqrt(v)) and sigma is sqrt(ln(v
        // / m2)). Example: mean 1 and sd 0 give mu 0 and sigma 0.
        logMu_ = std::log(m2 / std::sqrt(v));
        logSigma_ = std::sqrt(std::log(v / m2));
        logMean_ = mean;
        logSd_ = sd;
    }
    return std::exp(Normal(logMu_, logSigma_));
}

std::int64_t RandomGenObj::Poisson(double mean)
{
    if (!(mean > 0.0)) {
        ShowError("Poisson mu less than or equal to zero!");
        return 0;
    }
    // Above 6, a normal with the same mean and variance, rounded, stands in for the Poisson draw.
    if (mean > 6.0) {
        for (;;) {
            const std::int64_t count = RoundHalfAway(Normal(mean, std::sqrt(mean)));
            if (count >= 0)
                return count;
        }
    }
    const double c = std::exp(-mean);
    std::int64_t count = 0;
    double f = 1.0;
    // Multiplies uniforms until the product falls below e^-mean, counting the factors that stayed
    // above. Example: mean 1, u 0.5 and then 0.6 gives the products 0.5 and then 0.3 < 0.368, so
    // the result is 1.
    for (;;) {
        const double u = Sample();
        if (u * f < c)
            return count;
        ++count;
        f = u * f;
    }
}

} // namespace kelvor
