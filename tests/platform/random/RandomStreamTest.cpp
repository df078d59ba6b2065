/*
 * Tests the random stream: its state stepping, jump-ahead, seed table, seed reduction, antithetic
 * mirroring, each draw's formula and truncation to int64, plus sample moments over many draws.
 * ScriptedStream overrides the protected NextU hook, so a draw takes its uniforms from a fixed
 * list. That lets a test check both the result and exactly how many uniforms the draw used. StepBy
 * is a slow step-by-step reference that Advance is checked against.
 */
#include "platform/random/RandomStream.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

using kelvor::rnd::Advance;
using kelvor::rnd::FetchSeed;
using kelvor::rnd::kModulus;
using kelvor::rnd::RandomStream;

namespace {

// A stream that hands out a fixed sequence of uniforms and counts what it hands out.
class ScriptedStream : public RandomStream {
public:
    explicit ScriptedStream(std::vector<double> script) : script_(std::move(script)) {}
    // Counts the uniforms handed out; tests compare it with the script length to prove a draw took
    // exactly that many.
    std::size_t used = 0;

protected:
    // Every draw on this stream takes its uniforms from here instead of from the generator state.
    double NextU() override
    {
        // On exhaustion it records a non-fatal failure and returns 0.5, so the draw still finishes
        // and the remaining checks still run.
        if (used >= script_.size()) {
            ADD_FAILURE() << "uniform script exhausted";
            return 0.5;
        }
        return script_[used++];
    }

private:
    std::vector<double> script_;
};

// Costs one multiply per step; the product stays below 2^47 because the state is below kModulus,
// so it never overflows int64.
std::int64_t StepBy(std::int64_t state, std::uint64_t steps)
{
    for (std::uint64_t i = 0; i < steps; ++i)
        state = state * 48271 % kModulus;
    return state;
}

} // namespace

// The first sample equals 48271 / kModulus, so Sample steps the state once and divides the new
// state by the modulus.
TEST(RandomStream, GeneratorSequence)
{
    RandomStream s;
    s.SetSeed(1);
    EXPECT_EQ(s.Sample(), 48271.0 / 2147483647.0);
    for (int i = 1; i < 10000; ++i)
        s.Sample();
    // One sample above plus 9999 in the loop makes 10000 steps from seed 1; the starting seed is
    // left untouched.
    EXPECT_EQ(s.CurrentSeed(), 399268537);
    EXPECT_EQ(s.StartingSeed(), 1);
    // Restart replays the same sequence.
    s.Restart();
    EXPECT_EQ(s.Sample(), 48271.0 / 2147483647.0);
}

TEST(RandomStream, JumpAheadMatchesStepping)
{
    // Includes the largest valid state, kModulus - 1, and zero steps, which must return the seed
    // unchanged.
    for (std::int64_t seed : {std::int64_t{1}, std::int64_t{12345}, kModulus - 1}) {
        for (std::uint64_t steps : {0u, 1u, 2u, 12345u}) {
            EXPECT_EQ(Advance(seed, steps), StepBy(seed, steps))
                << "seed " << seed << " steps " << steps;
        }
    }
}

// Table entries are spaced 10^8 steps apart, and indexes outside 1..10 (0 and 11 here) fall back
// to entry 1.
TEST(RandomStream, SeedTable)
{
    // 48271^(i * 10^8) mod (2^31 - 1), worked out independently.
    const std::int64_t expected[10] = {373370831, 1743401730, 927975712, 976118430,
                                       936925694, 397018771,  723555372, 1228370866,
                                       453053522, 950006538};
    for (int i = 1; i <= 10; ++i)
        EXPECT_EQ(FetchSeed(i), expected[i - 1]) << "entry " << i;
    for (int i = 1; i < 10; ++i)
        EXPECT_EQ(FetchSeed(i + 1), Advance(FetchSeed(i), 100000000)) << "entry " << i;
    EXPECT_EQ(FetchSeed(0), FetchSeed(1));
    EXPECT_EQ(FetchSeed(11), FetchSeed(1));
}

TEST(RandomStream, Seeding)
{
    RandomStream fresh;
    EXPECT_EQ(fresh.StartingSeed(), FetchSeed(1));
    EXPECT_EQ(fresh.CurrentSeed(), FetchSeed(1));
    EXPECT_FALSE(fresh.Antithetic());

    struct Case {
        std::int64_t given;
        std::int64_t kept;
    };
    // Seeds are reduced modulo kModulus into 1..kModulus-1: 0 and kModulus both become 1, kModulus
    // + 5 becomes 5, and -1 wraps to kModulus - 1.
    const Case cases[] = {{5, 5}, {0, 1}, {kModulus, 1}, {kModulus + 5, 5}, {-1, kModulus - 1}};
    for (const Case& c : cases) {
        RandomStream s;
        // Sampling first moves the current seed, so SetSeed must reset both the starting and
        // current seed.
        s.Sample();
        s.SetSeed(c.given);
        EXPECT_EQ(s.StartingSeed(), c.kept) << c.given;
        EXPECT_EQ(s.CurrentSeed(), c.kept) << c.given;
    }
}

TEST(RandomStream, AntitheticMirrorsEveryUniform)
{
    RandomStream plain;
    RandomStream mirrored;
    plain.SetSeed(FetchSeed(3));
    mirrored.SetSeed(FetchSeed(3));
    mirrored.SetAntithetic(true);
    for (int i = 0; i < 100; ++i) {
        const double u = plain.Sample();
        // Uniforms lie strictly inside (0, 1), so the mirrored value 1 - u does too.
        EXPECT_GT(u, 0.0);
        EXPECT_LT(u, 1.0);
        EXPECT_DOUBLE_EQ(mirrored.Sample(), 1.0 - u);
    }
    // Mirroring changes only the returned value; both streams advance through the same states.
    EXPECT_EQ(plain.CurrentSeed(), mirrored.CurrentSeed());
}

// Each draw's formula and the number of uniforms it takes, on fixed uniforms.
TEST(RandomStream, DrawsOnFixedUniforms)
{
    struct Case {
        std::string name;
        std::vector<double> uniforms;
        std::function<double(RandomStream&)> draw;
        double expected;
    };
    const double e = std::exp(1.0);
    // Worked values: UniformInt(1, 4) at 0.5 gives 1 + floor(0.5 * 4) = 3; Exponential(10) at e^-2
    // gives -10 ln(e^-2) = 20; Normal uses radius sqrt(-2 ln e^-2) = 2 with angle cosine 1 or -1,
    // so 5 ± 4. Erlang(30, 3) sums three exponentials of mean 10: 10 * (1 + 2 + 0.5) = 35. Weibull
    // gives 10 * (4)^(1/2) = 20. Poisson(4) multiplies uniforms until the product drops below
    // e^-4: 0.5^6 is the first, giving 5. The invalid cases must return 0 and use no uniform.
    const std::vector<Case> cases = {
        {"Sample", {0.3}, [](RandomStream& s) { return s.Sample(); }, 0.3},
        {"UniformReal", {0.25}, [](RandomStream& s) { return s.UniformReal(2, 6); }, 3.0},
        {"UniformInt low", {0.0}, [](RandomStream& s) { return double(s.UniformInt(1, 4)); }, 1},
        {"UniformInt high", {0.999999}, [](RandomStream& s) { return double(s.UniformInt(1, 4)); }, 4},
        {"UniformInt mid", {0.5}, [](RandomStream& s) { return double(s.UniformInt(1, 4)); }, 3},
        {"UniformInt negative", {0.3}, [](RandomStream& s) { return double(s.UniformInt(-2, 2)); }, -1},
        {"Exponential", {1 / (e * e)}, [](RandomStream& s) { return s.Exponential(10); }, 20},
        {"Normal up", {1 / (e * e), 0.0}, [](RandomStream& s) { return s.Normal(5, 2); }, 9},
        {"Normal down", {1 / (e * e), 0.5}, [](RandomStream& s) { return s.Normal(5, 2); }, 1},
        // x = 0 is accepted at once: d = shape - 1/3, times the scale mean / shape.
        {"Gamma", {1, 0, 0.5}, [](RandomStream& s) { return s.Gamma(6, 2); }, 5.0},
        // First normal -4 gives 1 + c x <= 0 (normal drawn again); x = 2 with u = 0.99
        // fails both acceptance tests; x = 0 is accepted.
        {"Gamma rejections", {std::exp(-8.0), 0.5, 1 / (e * e), 0.0, 0.99, 1, 0, 0.5},
         [](RandomStream& s) { return s.Gamma(6, 2); }, 5.0},
        // Shape 0.5: gamma of shape 1.5 (7/6 at x = 0) times 0.25^(1/0.5), scale 2.
        {"Gamma shape below 1", {1, 0, 0.5, 0.25},
         [](RandomStream& s) { return s.Gamma(1, 0.5); }, 7.0 / 6.0 * 0.0625 * 2},
        {"Beta", {1, 0, 0.5, 1, 0, 0.5}, [](RandomStream& s) { return s.Beta(2, 3); }, 5.0 / 13.0},
        {"Triangular lower", {0.0625}, [](RandomStream& s) { return s.Triangular(0, 1, 4); }, 0.5},
        {"Triangular at mode", {0.25}, [](RandomStream& s) { return s.Triangular(0, 1, 4); }, 1.0},
        {"Triangular upper", {0.75}, [](RandomStream& s) { return s.Triangular(0, 1, 4); },
         4 - std::sqrt(3.0)},
        {"Triangular point", {0.5}, [](RandomStream& s) { return s.Triangular(3, 3, 3); }, 3},
        {"Erlang", {1 / e, 1 / (e * e), std::exp(-0.5)},
         [](RandomStream& s) { return s.Erlang(30, 3); }, 35},
        {"Weibull", {std::exp(-4.0)}, [](RandomStream& s) { return s.Weibull(2, 10); }, 20},
        {"Binomial", {0.5, 0.51, 0.2}, [](RandomStream& s) { return double(s.Binomial(3, 0.5)); }, 2},
        {"LogNormal", {1 / (e * e), 0.0}, [](RandomStream& s) { return s.LogNormal(1, 0.5); },
         e * e},
        {"Poisson", {0.5, 0.5, 0.5, 0.5, 0.5, 0.5},
         [](RandomStream& s) { return double(s.Poisson(4)); }, 5},
        {"Poisson zero", {0.01}, [](RandomStream& s) { return double(s.Poisson(4)); }, 0},
        {"Gamma invalid shape", {}, [](RandomStream& s) { return s.Gamma(1, 0); }, 0},
        {"Beta invalid", {}, [](RandomStream& s) { return s.Beta(-1, 2); }, 0},
        {"Weibull invalid shape", {}, [](RandomStream& s) { return s.Weibull(0, 10); }, 0},
        {"Erlang no stage", {}, [](RandomStream& s) { return s.Erlang(5, 0); }, 0},
        {"Poisson invalid mean", {}, [](RandomStream& s) { return double(s.Poisson(-1)); }, 0},
    };
    for (const Case& c : cases) {
        ScriptedStream s(c.uniforms);
        // The tolerance is relative to the expected value's size, with a floor of 1e-12 near zero.
        EXPECT_NEAR(c.draw(s), c.expected, 1e-12 * (1 + std::fabs(c.expected))) << c.name;
        // Catches draws that take too many or too few uniforms even when the value is right.
        EXPECT_EQ(s.used, c.uniforms.size()) << c.name;
    }
}

// Truncation is toward zero, NaN maps to 0, and out-of-range values saturate at the int64 limits.
TEST(RandomStream, TruncToInt64)
{
    EXPECT_EQ(kelvor::rnd::TruncToInt64(2.9), 2);
    EXPECT_EQ(kelvor::rnd::TruncToInt64(-2.9), -2);
    EXPECT_EQ(kelvor::rnd::TruncToInt64(std::nan("")), 0);
    EXPECT_EQ(kelvor::rnd::TruncToInt64(1e300), INT64_MAX);
    EXPECT_EQ(kelvor::rnd::TruncToInt64(-1e300), INT64_MIN);
}

// Mean and variance of each draw over many draws, within five standard errors.
TEST(RandomStream, Moments)
{
    struct Case {
        std::string name;
        std::function<double(RandomStream&)> draw;
        double mean;
        double variance;
        int count;
    };
    // Weibull with shape 2 and scale 10 has mean 10 Γ(1.5) and variance 100 (1 - Γ(1.5)^2), since
    // Γ(2) = 1.
    const double gamma15 = 0.886226925452758;  // Gamma(1.5)
    const std::vector<Case> cases = {
        {"UniformReal", [](RandomStream& s) { return s.UniformReal(2, 6); }, 4, 16.0 / 12, 20000},
        {"UniformInt", [](RandomStream& s) { return double(s.UniformInt(1, 4)); }, 2.5, 1.25, 20000},
        {"Exponential", [](RandomStream& s) { return s.Exponential(3); }, 3, 9, 20000},
        {"Normal", [](RandomStream& s) { return s.Normal(5, 2); }, 5, 4, 20000},
        {"Gamma", [](RandomStream& s) { return s.Gamma(6, 2); }, 6, 18, 20000},
        {"Gamma shape below 1", [](RandomStream& s) { return s.Gamma(0.5, 0.5); }, 0.5, 0.5, 20000},
        {"Beta", [](RandomStream& s) { return s.Beta(2, 3); }, 0.4, 0.04, 20000},
        {"Triangular", [](RandomStream& s) { return s.Triangular(0, 1, 4); }, 5.0 / 3, 13.0 / 18, 20000},
        {"Erlang", [](RandomStream& s) { return s.Erlang(30, 3); }, 30, 300, 20000},
        {"Weibull", [](RandomStream& s) { return s.Weibull(2, 10); }, 10 * gamma15,
         100 * (1 - gamma15 * gamma15), 20000},
        {"Binomial", [](RandomStream& s) { return double(s.Binomial(10, 0.3)); }, 3, 2.1, 20000},
        {"LogNormal", [](RandomStream& s) { return s.LogNormal(0, 0.5); }, std::exp(0.125),
         (std::exp(0.25) - 1) * std::exp(0.25), 20000},
        {"Poisson", [](RandomStream& s) { return double(s.Poisson(4)); }, 4, 4, 20000},
        {"Poisson in pieces", [](RandomStream& s) { return double(s.Poisson(750)); }, 750, 750, 2000},
    };
    int row = 0;
    for (const Case& c : cases) {
        RandomStream s;
        // Each case gets its own table seed, cycling through entries 1 to 10, so the cases do not
        // share one sequence.
        s.SetSeed(FetchSeed(row++ % 10 + 1));
        std::vector<double> x(c.count);
        double sum = 0;
        for (double& v : x) {
            v = c.draw(s);
            sum += v;
        }
        const double n = c.count;
        const double mean = sum / n;
        // A second pass over the stored values gives central moments around the sample mean,
        // avoiding the cancellation of a one-pass sum of squares.
        double m2 = 0, m4 = 0;
        for (double v : x) {
            const double d2 = (v - mean) * (v - mean);
            m2 += d2;
            m4 += d2 * d2;
        }
        m2 /= n;
        m4 /= n;
        EXPECT_NEAR(mean, c.mean, 5 * std::sqrt(c.variance / n)) << c.name;
        // The variance bound uses (m4 - m2^2) / n, an estimate of the sample variance's own
        // variance, so heavy-tailed draws such as LogNormal get a wider band.
        EXPECT_NEAR(m2, c.variance, 5 * std::sqrt((m4 - m2 * m2) / n)) << c.name;
    }
}
