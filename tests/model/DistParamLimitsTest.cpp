// The parameter limit of the distributions whose rule covers all their
// parameters (Uniform Integer, Uniform Real, Triangular): a first parameter over
// the limit gives its one message and ends the check, and Uniform Real's
// maximum is held to the limit as well.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/Distributions.h"

namespace kelvor {
namespace {

TEST(DistParamLimits, RulesOverAllParametersEndTheCheck)
{
    const std::string tooBig = " must be less than 999,999,999,999,999!     ";
    const struct {
        const char* what;
        int code;
        std::vector<double> params;
        std::vector<std::string> messages;
    } cases[] = {
        {"uniform integer, huge min", 9, {1e15, 1e15}, {"Failure Uniform Integer" + tooBig}},
        {"uniform real, huge min", 10, {1e15, 5.0}, {"Failure Uniform Real" + tooBig}},
        {"triangular, huge min", 14, {1e15, 2.0, 3.0}, {"Failure Triangular" + tooBig}},
        {"uniform real, huge max", 10, {1.0, 1e15}, {"Failure Uniform Real max" + tooBig}},
        {"uniform real, both huge", 10, {1e15, 2e15},
         {"Failure Uniform Real" + tooBig, "Failure Uniform Real max" + tooBig}},
        {"uniform real, max at the limit", 10, {1.0, 999999999999999.0}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::string> errors;
        const bool ok = CheckDistParams(c.code, FindDistribution(c.code)->ParamCount, c.params,
                                        "Failure ", errors);
        EXPECT_EQ(errors, c.messages);
        EXPECT_EQ(ok, c.messages.empty());
    }
}

} // namespace
} // namespace kelvor
