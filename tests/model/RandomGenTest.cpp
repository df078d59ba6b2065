/*
 * Tests RandomGenObj::Draw, which takes a distribution code and a parameter vector and writes one
 * variate to an out-parameter. ScriptedGen swaps the uniform source for a fixed script, so each
 * parameterisation can be checked against a hand-worked value and against the number of uniforms
 * it uses. The error cases check that bad codes or parameters give 0 and take no uniforms: most
 * raise one error alert, while Bernoulli writes a line to the output stream instead. Seeded
 * generators check sample moments, and check that the log-normal's kept mu and sigma follow
 * changing parameters exactly.
 */
#include "model/RandomGen.h"

#include "model/Alerts.h"
#include "model/Distributions.h"
#include "tests/support/RecordingAlerts.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

using kelvor::RandomGenObj;
using kelvor::RecordingAlerts;
using kelvor::RoundHalfAway;

namespace {

// A generator that hands out a fixed sequence of uniforms and counts what it hands out.
class ScriptedGen : public RandomGenObj {
public:
    // Alerts and output may be null; with a null alert service the alert is dropped and the draw
    // still gives 0.
    ScriptedGen(std::vector<double> script, kelvor::AlertService* alerts = nullptr,
                std::ostream* out = nullptr)
        : RandomGenObj(alerts, out), script_(std::move(script))
    {
    }
    // Counts the uniforms handed out; the tests compare it with the script length, so each draw
    // must use its whole script and no more.
    std::size_t used = 0;

protected:
    double NextU() override
    {
        // Running out records a test failure but still returns 0.5, so the draw can finish and the
        // remaining checks still report.
        if (used >= script_.size()) {
            ADD_FAILURE() << "uniform script exhausted";
            return 0.5;
        }
        return script_[used++];
    }

private:
    std::vector<double> script_;
};

// Uniforms built from powers of kE have whole logarithms: -log(1/e) is 1 and -log(1/e^2) is 2.
const double kE = std::exp(1.0);

} // namespace

TEST(RandomGen, RoundHalfAwayFromZero)
{
    // Halves go away from zero, so 2.5 gives 3 and -2.5 gives -3, never the even neighbour.
    const struct {
        double x;
        std::int64_t rounded;
    } cases[] = {{0.5, 1}, {-0.5, -1}, {1.4, 1}, {3.6, 4}, {-1.5, -2}, {1.5, 2}, {2.5, 3},
                 {-2.5, -3}, {0.0, 0}, {-0.4, 0}, {0.49, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(RoundHalfAway(c.x), c.rounded) << c.x;
    // A NaN input gives 0.
    EXPECT_EQ(RoundHalfAway(std::nan("")), 0);
}

// Every code's parameterisation on fixed uniforms, and how many uniforms it takes.
TEST(RandomGen, DrawOnFixedUniforms)
{
    // Exponential {10, 5} on 1/e gives 10 * 1 + 5 = 15. Normal {5, 2} on 1/e^2, 0 gives the
    // Box-Muller value sqrt(4) * cos 0 = 2, so 5 + 2 * 2 = 9. Weibull {2, 10, 5} on e^-4 gives 10
    // * sqrt(4) + 5 = 25.
    struct Case {
        std::string name;
        // Uniform int rounds its ends half away from zero, so 1.4..3.6 spans 1 to 4 and -1.5..1.5
        // spans -2 to 2.
        int code;
        // Lognormal {3, 4}: the normal 0 leaves exp(mu), with mu = ln(9 / sqrt(9 + 16)) = ln 1.8.
        // Beta {2, 3}: gammas of 5/3 and 8/3 give 5/3 / (13/3) = 5/13.
        std::vector<double> params;
        // Chi-square takes a fresh pair of uniforms for each normal, giving 2 and then -1, so 4 +
        // 1 = 5. Erlang: 10 * (1 + 2 + 0.5) = 35. Binomial: of three trials, 0.5 and 0.2 are at or
        // below p and count, while 0.51 does not.
        std::vector<double> uniforms;
        // Triangular {0, 1, 4}: the mode sits a quarter of the way along and 0.0625 falls below
        // that share, giving sqrt(0.0625 * 4 * 1) = 0.5. Empirical {1, 3, 10}: each interval holds
        // half the mass, so 0.75 lands halfway up [3, 10], at 6.5.
        double expected;
    };
    // Uniforms 1, 0 make the Box-Muller normal 0; in the gamma draw x = 0 is accepted
    // at once with the value shape - 1/3 (times the scale).
    const std::vector<Case> cases = {
        {"beta", 1, {2, 3}, {1, 0, 0.5, 1, 0, 0.5}, 5.0 / 13.0},
        {"chi-square of 1.5 rounded to 2", 2, {1.5}, {1 / (kE * kE), 0, std::exp(-0.5), 0.5}, 5},
        {"binomial of 2.6 rounded to 3", 3, {2.6, 0.5}, {0.5, 0.51, 0.2}, 2},
        {"exponential plus location", 4, {10, 5}, {1 / kE}, 15},
        {"exponential, location missing", 4, {10}, {1 / kE}, 10},
        {"erlang of mean 10 x 3 in 3 stages", 5, {10, 3}, {1 / kE, 1 / (kE * kE), std::exp(-0.5)}, 35},
        {"gamma shape 2 scale 3 location 1", 6, {2, 3, 1}, {1, 0, 0.5}, 6},
        {"lognormal of the variate's mean and sd", 7, {3, 4}, {1, 0}, 1.8},
        {"normal", 8, {5, 2}, {1 / (kE * kE), 0}, 9},
        {"uniform int 1.4..3.6 lowest", 9, {1.4, 3.6}, {0.0}, 1},
        {"uniform int 1.4..3.6 highest", 9, {1.4, 3.6}, {0.999999}, 4},
        {"uniform int -1.5..1.5 lowest", 9, {-1.5, 1.5}, {0.0}, -2},
        {"uniform int -1.5..1.5 middle", 9, {-1.5, 1.5}, {0.5}, 0},
        {"uniform int -1.5..1.5 highest", 9, {-1.5, 1.5}, {0.999999}, 2},
        {"uniform real", 10, {2, 6}, {0.25}, 3},
        // Shape 2, scale 3: gamma of shape 2 and scale 1/3 is 5/9.
        {"pearson 5", 11, {2, 3, 1}, {1, 0, 0.5}, 1 + 9.0 / 5.0},
        // Gammas 5/3 and 8/3 of scale 1: 1 + 4 * (5/3) / (8/3).
        {"pearson 6", 12, {2, 3, 4, 1}, {1, 0, 0.5, 1, 0, 0.5}, 3.5},
        // Product method: 0.5^6 is the first product below e^-4.
        {"poisson product method", 13, {4}, {0.5, 0.5, 0.5, 0.5, 0.5, 0.5}, 5},
        {"poisson product method, mean 0.5", 13, {0.5}, {0.7, 0.5}, 1},
        // Normal approximation: the first normal rounds to -4 and is drawn again.
        {"poisson normal approximation", 13, {10}, {1e-4, 0.5, 1, 0}, 10},
        {"triangular", 14, {0, 1, 4}, {0.0625}, 0.5},
        {"weibull plus location", 15, {2, 10, 5}, {std::exp(-4.0)}, 25},
        {"empirical first interval", 16, {1, 3, 10}, {0.25}, 2},
        {"empirical second interval", 16, {1, 3, 10}, {0.75}, 6.5},
        {"empirical at the top", 16, {1, 3, 10}, {1.0}, 10},
        {"empirical single value", 16, {7}, {0.3}, 7},
        {"empirical empty", 16, {}, {0.3}, 0},
        {"point estimate at p", 17, {0.8}, {0.8}, 1},
        {"point estimate above p", 17, {0.8}, {0.81}, 0},
        {"point estimate certain", 17, {1}, {0.999999}, 1},
        {"point estimate impossible", 17, {0}, {1e-9}, 0},
    };
    for (const Case& c : cases) {
        RecordingAlerts alerts;
        std::ostringstream out;
        ScriptedGen gen(c.uniforms, &alerts, &out);
        // Starting at -99 makes a draw that never writes its result fail.
        double value = -99;
        gen.Draw(c.code, c.params, value);
        EXPECT_NEAR(value, c.expected, 1e-12 * (1 + std::fabs(c.expected))) << c.name;
        EXPECT_EQ(gen.used, c.uniforms.size()) << c.name;
        EXPECT_TRUE(alerts.alerts.empty()) << c.name;
        EXPECT_EQ(out.str(), "") << c.name;
    }
}

TEST(RandomGen, ErrorsShowTheirMessageAndGiveZero)
{
    struct Case {
        int code;
        std::vector<double> params;
        std::string message;
    };
    // Messages are compared in full, character for character.
    const std::string unknown = "ERROR: Attempt to draw random number from unkown distribution!";
    const std::string pearson = "Shape or scale for Pearson 5 draw <= 0!";
    const std::string poisson = "Poisson mu less than or equal to zero!";
    // Codes 0, -1, 18 and 19 lie outside the known codes. Pearson 5 rejects a zero or negative
    // shape or scale. Poisson rejects a mean at or below zero, and NaN gets the same message.
    const std::vector<Case> cases = {
        {18, {1, 2}, unknown},     {0, {1}, unknown},       {19, {}, unknown},
        {-1, {1}, unknown},        {11, {2, 0, 1}, pearson}, {11, {0, 3, 1}, pearson},
        {11, {2, -3, 1}, pearson}, {13, {0}, poisson},       {13, {-3}, poisson},
        {13, {std::nan("")}, poisson},
    };
    for (const Case& c : cases) {
        RecordingAlerts alerts;
        ScriptedGen gen({}, &alerts);
        double value = 99;
        gen.Draw(c.code, c.params, value);
        EXPECT_EQ(value, 0.0) << c.code;
        // The bad input is caught before any uniform is taken; the empty script would fail the
        // test otherwise.
        EXPECT_EQ(gen.used, 0u) << c.code;
        ASSERT_EQ(alerts.alerts.size(), 1u) << c.code;
        const RecordingAlerts::Alert& a = alerts.alerts[0];
        EXPECT_EQ(a.lines, std::vector<std::string>{c.message}) << c.code;
        EXPECT_TRUE(a.isError);
        EXPECT_FALSE(a.offerCancel);
        EXPECT_FALSE(a.yesNo);

        // Without an alert service the alert is dropped and the value is still 0.
        ScriptedGen silent({});
        value = 99;
        silent.Draw(c.code, c.params, value);
        EXPECT_EQ(value, 0.0) << c.code;
    }
}

TEST(RandomGen, BernoulliOutOfRangeWritesToOutput)
{
    // A Bernoulli probability outside 0..1 is reported as a line on the output stream, not as an
    // alert, and gives 0.
    for (double p : {-0.1, 1.1}) {
        RecordingAlerts alerts;
        std::ostringstream out;
        ScriptedGen gen({}, &alerts, &out);
        double value = 99;
        gen.Draw(17, {p}, value);
        EXPECT_EQ(value, 0.0) << p;
        EXPECT_EQ(gen.used, 0u) << p;
        EXPECT_EQ(out.str(), "Error:  Bernoulli probability not between 0 and 1\n") << p;
        EXPECT_TRUE(alerts.alerts.empty()) << p;
    }
}

// Mean and variance of each code over many draws, within five standard errors.
TEST(RandomGen, DrawMoments)
{
    struct Case {
        int code;
        std::vector<double> params;
        double mean;
        double variance;
    };
    // Weibull of shape 2 and scale 10 has mean 10 * Gamma(1.5) and variance 100 * (Gamma(2) -
    // Gamma(1.5)^2), where Gamma(2) is 1.
    const double gamma15 = 0.886226925452758;  // Gamma(1.5)
    // Uniform int {1.4, 3.6} covers 1..4, with mean 2.5 and variance (16 - 1)/12 = 1.25. Lognormal
    // {3, 1} has mean 3 and variance 1 because its parameters are the variate's own mean and sd.
    const std::vector<Case> cases = {
        {1, {2, 3}, 0.4, 0.04},
        {2, {3}, 3, 6},
        {3, {10, 0.3}, 3, 2.1},
        {4, {5, 2}, 7, 25},
        {5, {10, 3}, 30, 300},
        {6, {2, 3, 1}, 7, 18},
        {7, {3, 1}, 3, 1},
        {8, {5, 2}, 5, 4},
        {9, {1.4, 3.6}, 2.5, 1.25},
        {10, {2, 6}, 4, 16.0 / 12},
        // Shape 6, scale 10: mean 10/5, variance 100/(25 * 4).
        {11, {6, 10, 1}, 3, 1},
        // Shapes 2 and 8, scale 3: mean 3 * 2/7, variance 9 * 2 * 9 / (49 * 6).
        {12, {2, 8, 3, 1}, 1 + 6.0 / 7, 162.0 / 294},
        {13, {4}, 4, 4},
        // Rounding the normal adds 1/12 to the variance.
        {13, {10}, 10, 10 + 1.0 / 12},
        {14, {0, 1, 4}, 5.0 / 3, 13.0 / 18},
        {15, {2, 10, 5}, 5 + 10 * gamma15, 100 * (1 - gamma15 * gamma15)},
        // Half the mass uniform on [0, 1], half on [1, 3].
        {16, {0, 1, 3}, 1.25, 7.0 / 3 - 1.5625},
        {17, {0.8}, 0.8, 0.16},
    };
    // With 20000 draws, code 4's variance of 25 gives the mean a slack of 5 * sqrt(25 / 20000),
    // about 0.18.
    constexpr int count = 20000;
    int row = 0;
    for (const Case& c : cases) {
        RandomGenObj gen;
        // The rows take FetchSeed(1) to FetchSeed(10) in turn, so each run repeats exactly.
        gen.SetSeed(kelvor::rnd::FetchSeed(row++ % 10 + 1));
        std::vector<double> x(count);
        double sum = 0;
        for (double& v : x) {
            gen.Draw(c.code, c.params, v);
            sum += v;
        }
        const double mean = sum / count;
        // The fourth central moment gives the spread of the sample variance, (m4 - m2^2) / count,
        // which sets that check's own five-standard-error bound.
        double m2 = 0, m4 = 0;
        for (double v : x) {
            const double d2 = (v - mean) * (v - mean);
            m2 += d2;
            m4 += d2 * d2;
        }
        m2 /= count;
        m4 /= count;
        EXPECT_NEAR(mean, c.mean, 5 * std::sqrt(c.variance / count)) << "code " << c.code;
        EXPECT_NEAR(m2, c.variance, 5 * std::sqrt((m4 - m2 * m2) / count)) << "code " << c.code;
    }
}

// The log-normal keeps mu and sigma for the parameters it was last given:
// the draws are those of the formula, bit for bit, as the parameters change.
TEST(RandomGen, LogNormalDrawsAreThoseOfTheFormulaAsParametersChange)
{
    // Both generators start from the same seed and use the stream alike, so any drift in the mu
    // and sigma that gen keeps would change a value.
    RandomGenObj gen;
    RandomGenObj reference;
    gen.SetSeed(kelvor::rnd::FetchSeed(3));
    reference.SetSeed(kelvor::rnd::FetchSeed(3));
    // The pairs repeat and also return to earlier values, so both reused and recomputed mu and
    // sigma are checked. For {20, 10}: m2 = 400, v = 500, mu = ln(400 / sqrt 500) and sigma =
    // sqrt(ln 1.25).
    const std::vector<std::pair<double, double>> params = {
        {20, 10}, {20, 10}, {5, 1}, {20, 10}, {20, 0.5}, {20, 0.5}, {0.3, 2}, {20, 10}};
    for (const auto& [mean, sd] : params) {
        const double m2 = mean * mean;
        const double v = m2 + sd * sd;
        // The qualified call reaches the stream's own LogNormal, which takes mu and sigma
        // directly.
        const double expected = reference.kelvor::rnd::RandomStream::LogNormal(
            std::log(m2 / std::sqrt(v)), std::sqrt(std::log(v / m2)));
        double drawn = 0.0;
        gen.Draw(kelvor::LognormalDistCode, {mean, sd}, drawn);
        EXPECT_EQ(drawn, expected) << mean << " " << sd;
    }
}
