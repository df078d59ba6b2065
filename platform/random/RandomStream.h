#pragma once
// Random-number stream: a multiplicative congruential generator
// x' = 48271 * x mod (2^31 - 1), u = x / (2^31 - 1), with the standard draws the
// simulation needs. No <random> distribution is used anywhere: their algorithms
// differ between standard libraries and results must be the same everywhere.
//
// Uniforms consumed per call (each "uniform" is one call of NextU()):
//   Sample                  1
//   UniformReal             1
//   UniformInt              1
//   Exponential             1
//   Normal                  2   (Box-Muller: first u1 for the radius, then u2 for the
//                                angle; z = sqrt(-2 ln u1) * cos(2 pi u2); no spare kept)
//   LogNormal (this class)  2   (one Normal)
//   Gamma, shape >= 1       Marsaglia-Tsang, per attempt: 2 for a normal x (repeated
//                           while 1 + c x <= 0), then 1 for the acceptance test;
//                           attempts repeat until one is accepted
//   Gamma, shape < 1        as Gamma of shape + 1, then 1 more (the u^(1/shape) boost)
//   Beta(a, b)              the uniforms of Gamma(a) followed by those of Gamma(b)
//   Triangular              1
//   Erlang(mean, k)         k   (one per stage)
//   Weibull                 1
//   Binomial(n, p)          n   (one per trial, success when u <= p)
//   Poisson (this class)    count + 1 per piece of the mean (product method; the mean
//                           is split into pieces of at most 500 so e^-piece stays
//                           representable)
//
// Invalid parameters (only a hand-edited file can bring them): a Gamma or Weibull
// shape not above 0, a Beta a or b not above 0 and a Poisson mean not above 0 or
// infinite give 0 without taking a uniform; Triangular with maximum not above
// minimum gives the minimum (one uniform is still taken); Erlang with k < 1 and
// Binomial with n < 1 give 0. Every other draw applies its formula as it stands.

#include <cstdint>

namespace kelvor::rnd {

inline constexpr std::int64_t kModulus = 2147483647;  // 2^31 - 1
inline constexpr std::int64_t kMultiplier = 48271;
inline constexpr int kSeedCount = 10;
inline constexpr std::uint64_t kSeedSpacing = 100000000;  // steps between table entries

// The generator's state after `steps` steps from `state` (jump ahead by modular
// exponentiation of the multiplier).
constexpr std::int64_t Advance(std::int64_t state, std::uint64_t steps)
{
    std::int64_t result = state % kModulus;
    std::int64_t power = kMultiplier;
    while (steps > 0) {
        if (steps & 1u)
            result = result * power % kModulus;
        power = power * power % kModulus;
        steps >>= 1;
    }
    return result;
}

// Entry `number` (1..10) of the fixed seed table: the state reached from seed 1 after
// number * 100,000,000 steps. A number outside 1..10 gives entry 1.
std::int64_t FetchSeed(int number);

// Converts to a 64-bit integer by cutting toward zero; NaN gives 0 and values beyond
// the 64-bit range are held at its ends (so no conversion is ever undefined).
std::int64_t TruncToInt64(double x);

class RandomStream {
public:
    RandomStream();  // starts on seed-table entry 1
    virtual ~RandomStream() = default;
    RandomStream(const RandomStream&) = default;
    RandomStream& operator=(const RandomStream&) = default;

    // Sets the starting and the current seed. A seed is brought into 1..2^31-2
    // (taken modulo 2^31 - 1; 0 becomes 1), since 0 would make the stream stick at 0.
    void SetSeed(std::int64_t seed);
    std::int64_t StartingSeed() const { return startingSeed_; }
    std::int64_t CurrentSeed() const { return currentSeed_; }
    // Goes back to the starting seed.
    void Restart() { currentSeed_ = startingSeed_; }

    // Antithetic: every uniform u is replaced by 1 - u. Off by default.
    void SetAntithetic(bool on) { antithetic_ = on; }
    bool Antithetic() const { return antithetic_; }

    double Sample();
    double UniformReal(double low, double high);                  // low + u (high - low)
    std::int64_t UniformInt(std::int64_t low, std::int64_t high); // low + whole part of u (high - low + 1)
    double Exponential(double mean);                              // -mean ln u
    double Normal(double mean, double sd);
    double Gamma(double mean, double shape);  // scale = mean / shape
    double Beta(double a, double b);          // g1 / (g1 + g2), gi of shape a, b and scale 1
    double Triangular(double minimum, double mode, double maximum);  // by inversion
    double Erlang(double mean, std::int64_t k);  // sum of k exponentials of mean mean / k
    double Weibull(double shape, double scale);  // scale (-ln u)^(1 / shape)
    std::int64_t Binomial(std::int64_t n, double p);

    // Slots a derived generator may replace. Here: e^Normal(mu, sigma), with mu and
    // sigma those of the logarithm; and the product method.
    virtual double LogNormal(double mu, double sigma);
    virtual std::int64_t Poisson(double mean);

protected:
    // The next uniform number in (0, 1), antithetic applied. Every draw takes its
    // uniforms from here, so a test may replace it with a fixed sequence.
    virtual double NextU();

private:
    double StandardGamma(double shape);  // gamma variate of scale 1

    std::int64_t startingSeed_;
    std::int64_t currentSeed_;
    bool antithetic_ = false;
};

} // namespace kelvor::rnd
