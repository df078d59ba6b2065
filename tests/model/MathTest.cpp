#include "model/Math.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

using kelvor::GammaFunction;
using kelvor::GammaIntegrand;
using kelvor::SimpsonRule;

TEST(Math, SimpsonRule)
{
    struct Case {
        std::string name;
        int n;
        std::vector<double> values;
        double h;
        double expected;
    };
    const std::vector<Case> cases = {
        {"three ones", 3, {1, 1, 1}, 1, 2},
        {"four ones", 4, {1, 1, 1, 1}, 1, 3},
        {"two values", 2, {1, 1}, 1, -1e30},
        {"no values", 0, {}, 1, -1e30},
        // Simpson is exact for cubics: t^3 on [0, 2].
        {"cubic", 5, {0, 0.125, 1, 3.375, 8}, 0.5, 4},
        // Even count: Simpson over t on [0, 2] (2), trapezoid over [2, 3] (2.5).
        {"even count", 4, {0, 1, 2, 3}, 1, 4.5},
        // Weights 1 4 2 4 1 are told apart by distinct values.
        {"weights", 5, {1, 10, 100, 1000, 10000}, 3, 1 + 40 + 200 + 4000 + 10000},
        {"count beyond the values", 9, {1, 1, 1}, 1, 2},
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(SimpsonRule(c.n, c.values, c.h), c.expected) << c.name;
}

TEST(Math, GammaFunction)
{
    EXPECT_DOUBLE_EQ(GammaIntegrand(2, 3), 4 * std::exp(-2.0));
    EXPECT_NEAR(GammaFunction(1), 1, 1e-9);
    EXPECT_NEAR(GammaFunction(2), 1, 1e-9);
    EXPECT_NEAR(GammaFunction(3), 2, 1e-9);
    EXPECT_NEAR(GammaFunction(1.5), 0.886226925, 1e-5);
    // The Weibull mean of shape 2 needs Gamma(1.5); a shape above 1 stays finite.
    EXPECT_NEAR(GammaFunction(1.2), std::tgamma(1.2), 1e-4);
    // Below 1 the integrand is infinite at t = 0.
    EXPECT_TRUE(std::isinf(GammaFunction(0.5)));
    EXPECT_GT(GammaFunction(0.5), 0);
}
