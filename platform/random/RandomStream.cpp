/*
 * Implements the generator and the draws declared in the header. Every draw takes its uniforms
 * from NextU, which advances currentSeed_ by one multiplicative step and applies the antithetic
 * flag. Composite draws build on simpler ones (Gamma and Beta on StandardGamma, StandardGamma on
 * Normal, Erlang on Exponential, LogNormal on Normal), so their uniform counts add up. Starting
 * seeds come from a table built at compile time by jumping ahead from state 1.
 */
#include "platform/random/RandomStream.h"

#include <array>
#include <cmath>
#include <limits>

namespace kelvor::rnd {

namespace {

constexpr double kPi = 3.14159265358979323846;

// Largest Poisson mean handled in one piece: e^-500 is still a normal double.
constexpr double kPoissonPiece = 500.0;

// Entry i holds the state reached after (i + 1) * kSeedSpacing steps from 1, so the streams start
// far apart in one sequence.
constexpr std::array<std::int64_t, kSeedCount> MakeSeedTable()
{
    std::array<std::int64_t, kSeedCount> table{};
    for (int i = 0; i < kSeedCount; ++i)
        table[i] = Advance(1, static_cast<std::uint64_t>(i + 1) * kSeedSpacing);
    return table;
}

constexpr std::array<std::int64_t, kSeedCount> kSeedTable = MakeSeedTable();

} // namespace

std::int64_t FetchSeed(int number)
{
    // Out-of-range numbers, 0 included, fall back to entry 1, so FetchSeed(0) equals FetchSeed(1).
    if (number < 1 || number > kSeedCount)
        number = 1;
    return kSeedTable[number - 1];
}

std::int64_t TruncToInt64(double x)
{
    // 2^63 is exactly representable; anything at or beyond it would overflow.
    constexpr double limit = 9223372036854775808.0;
    if (std::isnan(x))
        return 0;
    if (x >= limit)
        return std::numeric_limits<std::int64_t>::max();
    if (x <= -limit)
        return std::numeric_limits<std::int64_t>::min();
    return static_cast<std::int64_t>(x);
}

RandomStream::RandomStream()
    : startingSeed_(FetchSeed(1)), currentSeed_(FetchSeed(1))
{
}

void RandomStream::SetSeed(std::int64_t seed)
{
    // C++ % keeps the sign of the dividend: -5 stays -5 and is lifted to 2^31 - 6, while a seed of
    // exactly 2^31 - 1 gives 0, which becomes 1.
    seed %= kModulus;
    if (seed < 0)
        seed += kModulus;
    if (seed == 0)
        seed = 1;
    startingSeed_ = seed;
    currentSeed_ = seed;
}

double RandomStream::NextU()
{
    // The state stays below 2^31 and the multiplier below 2^16, so the product fits in 64 bits;
    // the state is never 0, so u never reaches 0 or 1.
    currentSeed_ = currentSeed_ * kMultiplier % kModulus;
    const double u = static_cast<double>(currentSeed_) / static_cast<double>(kModulus);
    return antithetic_ ? 1.0 - u : u;
}

double RandomStream::Sample()
{
    return NextU();
}

double RandomStream::UniformReal(double low, double high)
{
    return low + NextU() * (high - low);
}

std::int64_t RandomStream::UniformInt(std::int64_t low, std::int64_t high)
{
    // Worked in doubles so that no bound pair can overflow an integer.
    const double span = static_cast<double>(high) - static_cast<double>(low) + 1.0;
    // For low 1 and high 6, span is 6, and u = 0.5 gives offset 3 and result 4.
    const double offset = std::trunc(NextU() * span);
    return TruncToInt64(static_cast<double>(low) + offset);
}

double RandomStream::Exponential(double mean)
{
    // u lies in (0, 1), so the logarithm is finite and negative, and the result takes the sign of
    // mean.
    return -mean * std::log(NextU());
}

double RandomStream::Normal(double mean, double sd)
{
    const double u1 = NextU();
    const double u2 = NextU();
    const double z = std::sqrt(-2.0 * std::log(u1)) * std::cos(2.0 * kPi * u2);
    return mean + sd * z;
}

double RandomStream::StandardGamma(double shape)
{
    if (shape < 1.0) {
        const double g = StandardGamma(shape + 1.0);
        // u^(1/shape) is at most 1 and shrinks the boosted draw down to the smaller shape.
        return g * std::pow(NextU(), 1.0 / shape);
    }
    const double d = shape - 1.0 / 3.0;
    const double c = 1.0 / std::sqrt(9.0 * d);
    for (;;) {
        double x = 0.0;
        double v = 0.0;
        do {
            x = Normal(0.0, 1.0);
            v = 1.0 + c * x;
        } while (v <= 0.0);
        v = v * v * v;
        const double u = NextU();
        const double x2 = x * x;
        // A quick test that accepts most draws without a logarithm; the logarithmic test below
        // decides the rest.
        if (u < 1.0 - 0.0331 * x2 * x2)
            return d * v;
        if (std::log(u) < 0.5 * x2 + d * (1.0 - v + std::log(v)))
            return d * v;
    }
}

double RandomStream::Gamma(double mean, double shape)
{
    if (!(shape > 0.0))
        return 0.0;
    return StandardGamma(shape) * (mean / shape);
}

double RandomStream::Beta(double a, double b)
{
    if (!(a > 0.0) || !(b > 0.0))
        return 0.0;
    const double g1 = StandardGamma(a);
    const double g2 = StandardGamma(b);
    const double sum = g1 + g2;
    // Both gammas can underflow to 0 only for shapes far below any real use.
    return sum > 0.0 ? g1 / sum : 0.0;
}

double RandomStream::Triangular(double minimum, double mode, double maximum)
{
    const double u = NextU();
    const double width = maximum - minimum;
    if (!(width > 0.0))
        return minimum;
    // For minimum 0, mode 2 and maximum 10, split is 0.2; u = 0.1 falls on the left and gives
    // sqrt(0.1 * 10 * 2), about 1.41.
    const double split = (mode - minimum) / width;
    if (u < split)
        return minimum + std::sqrt(u * width * (mode - minimum));
    return maximum - std::sqrt((1.0 - u) * width * (maximum - mode));
}

double RandomStream::Erlang(double mean, std::int64_t k)
{
    if (k < 1)
        return 0.0;
    const double stageMean = mean / static_cast<double>(k);
    double sum = 0.0;
    for (std::int64_t i = 0; i < k; ++i)
        sum += Exponential(stageMean);
    return sum;
}

double RandomStream::Weibull(double shape, double scale)
{
    if (!(shape > 0.0))
        return 0.0;
    return scale * std::pow(-std::log(NextU()), 1.0 / shape);
}

std::int64_t RandomStream::Binomial(std::int64_t n, double p)
{
    std::int64_t successes = 0;
    for (std::int64_t i = 0; i < n; ++i) {
        if (NextU() <= p)
            ++successes;
    }
    return successes;
}

double RandomStream::LogNormal(double mu, double sigma)
{
    return std::exp(Normal(mu, sigma));
}

std::int64_t RandomStream::Poisson(double mean)
{
    if (!(mean > 0.0) || std::isinf(mean))
        return 0;
    // A sum of Poisson counts is a Poisson count of the summed means.
    std::int64_t total = 0;
    double rest = mean;
    while (rest > 0.0) {
        // A mean of 1200 runs as pieces of 500, 500 and 200, and their counts are added.
        const double piece = rest > kPoissonPiece ? kPoissonPiece : rest;
        rest -= piece;
        const double limit = std::exp(-piece);
        double product = NextU();
        // Counts how many multiplications keep the product of uniforms at or above e^-piece.
        while (product >= limit) {
            ++total;
            product *= NextU();
        }
    }
    return total;
}

} // namespace kelvor::rnd
