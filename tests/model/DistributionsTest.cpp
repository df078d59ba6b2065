/*
 * Tests of the distribution table and of the parameter checks. Codes 1 to 18 round-trip through
 * GetDistName and DistNameToNumber and fill their labels, while unknown codes and names raise
 * error alerts. IsWholeNumber32 is checked at the 32-bit bounds. CheckDistParams appends one
 * message for each broken rule to a running list and returns true only when it added none. Cases
 * come from tables walked under SCOPED_TRACE, so a failing row is named.
 */
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "model/Alerts.h"
#include "model/Distributions.h"
#include "tests/support/RecordingAlerts.h"

namespace kelvor {
namespace {

TEST(DistributionTable, NamesCountsAndLabels)
{
    struct Row {
        int code;
        const char* name;
        int count;
        std::array<std::string, 4> labels;
    };
    const std::vector<Row> rows = {
        {1, "Beta", 2, {"Shape", "Shape2", "", ""}},
        {2, "Chi-square", 1, {"Shape", "", "", ""}},
        {3, "Binomial", 2, {"N Trials", "Probability", "", ""}},
        {4, "Exponential", 2, {"Mean", "Location", "", ""}},
        {5, "Erlang", 2, {"Scale", "Shape", "", ""}},
        {6, "Gamma", 3, {"Shape", "Scale", "Location", ""}},
        {7, "Lognormal", 2, {"Mean", "Standard Dev", "", ""}},
        {8, "Normal", 2, {"Mean", "Standard Dev", "", ""}},
        {9, "Uniform Integer", 2, {"Min", "Max", "", ""}},
        {10, "Uniform Real", 2, {"Min", "Max", "", ""}},
        {11, "Pearson 5", 3, {"Shape", "Scale", "Location", ""}},
        {12, "Pearson 6", 4, {"Shape", "Shape2", "Scale", "Location"}},
        {13, "Poisson", 1, {"Mean", "", "", ""}},
        {14, "Triangular", 3, {"Min", "Mode", "Max", ""}},
        {15, "Weibull", 3, {"Shape", "Scale", "Location", ""}},
        {16, "Empirical", 0, {"", "", "", ""}},
        {17, "Point Estimate", 1, {"P Success", "", "", ""}},
        {18, "[None]", 1, {"", "", "", ""}},
    };
    RecordingAlerts alerts;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.code);
        EXPECT_EQ(GetDistName(row.code, &alerts), row.name);
        // The slots are prefilled with x so the test can see that unused slots are cleared to
        // empty strings.
        std::array<std::string, 4> labels{"x", "x", "x", "x"};
        GetDistParamLabels(row.code, labels);
        EXPECT_EQ(labels, row.labels);
        // code and count are out parameters. Their starting values differ from every row, so a
        // value left unwritten cannot pass.
        int code = 0;
        int count = -1;
        DistNameToNumber(row.name, code, count, &alerts);
        EXPECT_EQ(code, row.code);
        EXPECT_EQ(count, row.count);
    }
    // No row may raise an alert, since every name matches exactly.
    EXPECT_TRUE(alerts.alerts.empty());
}

TEST(DistributionTable, UnknownCodesAndNames)
{
    RecordingAlerts alerts;
    // Out-of-range codes on both sides, 0 and 19, return UNKNOWN and raise one error alert each.
    EXPECT_EQ(GetDistName(19, &alerts), "UNKNOWN");
    EXPECT_EQ(GetDistName(0, &alerts), "UNKNOWN");
    ASSERT_EQ(alerts.alerts.size(), 2u);
    EXPECT_EQ(alerts.alerts[0].lines, std::vector<std::string>{"ERROR: Unknown Distribution Type!"});
    EXPECT_TRUE(alerts.alerts[0].isError);

    std::array<std::string, 4> labels{"a", "b", "c", "d"};
    // An unknown code leaves all four label slots untouched.
    GetDistParamLabels(0, labels);
    EXPECT_EQ(labels, (std::array<std::string, 4>{"a", "b", "c", "d"}));

    alerts.alerts.clear();
    int code = 0;
    int count = 0;
    DistNameToNumber("weibull", code, count, &alerts); // comparison is case-sensitive
    // An unmatched name still writes code 4 and count 2, the values for exponential, alongside its
    // alert.
    EXPECT_EQ(code, 4);
    EXPECT_EQ(count, 2);
    ASSERT_EQ(alerts.alerts.size(), 1u);
    EXPECT_EQ(alerts.alerts[0].lines,
              std::vector<std::string>{"ERROR: Unknown distribution selected!"});
    EXPECT_TRUE(alerts.alerts[0].isError);
}

TEST(DistributionTable, WholeNumbersAreThirtyTwoBit)
{
    // A whole number must fit a signed 32-bit int: -2^31 to 2^31-1 pass, while 2^31 and larger
    // fail, as does any fraction, however small.
    EXPECT_TRUE(IsWholeNumber32(0.0));
    EXPECT_TRUE(IsWholeNumber32(-3.0));
    EXPECT_TRUE(IsWholeNumber32(2147483647.0));
    EXPECT_TRUE(IsWholeNumber32(-2147483648.0));
    EXPECT_FALSE(IsWholeNumber32(2147483648.0));
    EXPECT_FALSE(IsWholeNumber32(1e16));
    EXPECT_FALSE(IsWholeNumber32(2.5));
    EXPECT_FALSE(IsWholeNumber32(0.0000001));
}

struct CheckCase {
    const char* what;
    int code;
    std::vector<double> params;
    std::string prefix;
    std::vector<std::string> messages;
};

TEST(CheckDistParams, MessagesPerRule)
{
    const std::string F = "Failure ";
    const std::string R = "Repair ";
    // Shared endings of the messages; each message ends with five spaces.
    const std::string ge6 = " must be greater than or equal to 0.000001!     ";
    const std::string minMax =
        "min must be less than or equal to max and greater than or equal to 0!     ";
    const std::string bothZero = "min and max cannot both be equal to 0!     ";
    const std::string tooBig = " must be less than 999,999,999,999,999!     ";
    // A parameter can break two rules, in order: tiny binomial trials give the range message and
    // then the integer one. Trials of 2^31 are whole but past 32 bits, so they count as not an
    // integer. Triangular needs min < mode, so 1 1 3 fails while a mode equal to the max passes.
    // The 1e15 rows are just over the 999,999,999,999,999 limit.
    const std::vector<CheckCase> cases = {
        {"normal, negative mean and zero deviation", 8, {-1.0, 0.0}, F,
         {F + "mean must be greater than or equal to 0!     ", F + "standard deviation" + ge6}},
        {"normal passes", 8, {0.0, 1.0}, F, {}},
        {"binomial, fractional trials", 3, {2.5, 0.5}, R, {R + "N Trials must be an integer!     "}},
        {"binomial, tiny trials", 3, {0.0000001, 0.5}, R,
         {R + "N Trials" + ge6, R + "N Trials must be an integer!     "}},
        {"binomial, probability above 1", 3, {3.0, 1.5}, F,
         {F + "probability must be greater than or equal to 0.000001 and less than or equal to "
              "1!     "}},
        {"binomial, trials past 32 bits", 3, {2147483648.0, 0.5}, F,
         {F + "N Trials must be an integer!     "}},
        {"erlang, shape 0", 5, {2.0, 0.0}, F,
         {F + "shape parameter must be greater than or equal to 0.000001!     "}},
        {"erlang, fractional shape", 5, {2.0, 1.5}, F,
         {F + "shape parameter must be an integer!     "}},
        {"erlang, scale 0", 5, {0.0, 2.0}, F, {F + "scale" + ge6}},
        {"chi-square, 0", 2, {0.0}, F, {F + "shape parameter must be greater than 0!     "}},
        {"chi-square, fractional", 2, {2.5}, F, {F + "shape parameter must be an integer!     "}},
        {"beta, zero shape", 1, {0.0, 1.0}, F, {F + "shape" + ge6}},
        {"beta, zero shape2", 1, {1.0, 0.0}, F, {F + "shape2" + ge6}},
        {"exponential, negative location", 4, {10.0, -1.0}, F,
         {F + "location must be greater than or equal to 0!     "}},
        {"lognormal passes", 7, {10.0, 2.0}, R, {}},
        {"gamma, all three wrong", 6, {0.0, 0.0, -1.0}, F,
         {F + "shape" + ge6, F + "scale" + ge6,
          F + "location must be greater than or equal to 0!     "}},
        {"pearson 6 passes", 12, {1.0, 2.0, 3.0, 0.0}, F, {}},
        {"poisson, zero mean", 13, {0.0}, F, {F + "mean" + ge6}},
        {"weibull passes", 15, {1.0, 100.0, 0.0}, F, {}},
        {"triangular 1 3 3 passes", 14, {1.0, 3.0, 3.0}, F, {}},
        {"triangular 1 1 3", 14, {1.0, 1.0, 3.0}, F, {F + "Min < Mode < Max must be observed!     "}},
        {"triangular -1 0 1", 14, {-1.0, 0.0, 1.0}, F,
         {F + "min must be greater than or equal to 0!     "}},
        {"triangular, huge max is not limited", 14, {1.0, 2.0, 1e16}, F, {}},
        {"uniform integer 0 0", 9, {0.0, 0.0}, F, {F + bothZero}},
        {"uniform integer 0 5 passes", 9, {0.0, 5.0}, F, {}},
        {"uniform integer 3 2", 9, {3.0, 2.0}, F, {F + minMax}},
        {"uniform integer, fractional", 9, {1.5, 3.0}, F,
         {F + "min and max must be integers!     "}},
        {"uniform integer 0.5 0.7", 9, {0.5, 0.7}, F,
         {F + "min and max must be integers!     ", F + bothZero}},
        {"uniform real 0 0.0000005", 10, {0.0, 0.0000005}, F, {F + bothZero}},
        {"uniform real 2 1", 10, {2.0, 1.0}, F, {F + minMax}},
        {"uniform real 0 0.5 passes", 10, {0.0, 0.5}, F, {}},
        {"upper limit only", 4, {1e15, 0.0}, F, {F + "mean" + tooBig}},
        {"upper limit, second parameter", 7, {10.0, 1e15}, R, {R + "standard deviation" + tooBig}},
        {"empirical has no parameters", 16, {}, F, {}},
        {"no repair passes", 18, {0.0}, R, {}},
        {"no repair above the limit", 18, {1e16}, R, {R + "[None]" + tooBig}},
        {"point estimate above 1", 17, {1.2}, F,
         {F + "P Success must be greater than or equal to 0.000001 and less than or equal to "
              "1!     "}},
        {"point estimate passes", 17, {0.8}, F, {}},
    };
    for (const CheckCase& c : cases) {
        SCOPED_TRACE(c.what);
        const DistributionInfo* info = FindDistribution(c.code);
        ASSERT_NE(info, nullptr);
        // A message already in the running list stays first and untouched.
        std::vector<std::string> errors{"earlier"};
        // The count passed is the table's own ParamCount, so each row checks exactly the
        // parameters its distribution has.
        const bool ok = CheckDistParams(c.code, info->ParamCount, c.params, c.prefix, errors);
        std::vector<std::string> expected{"earlier"};
        expected.insert(expected.end(), c.messages.begin(), c.messages.end());
        EXPECT_EQ(errors, expected);
        // The return value must agree with whether any message was added.
        EXPECT_EQ(ok, c.messages.empty());
    }
}

// The message stands for a value box without a rule: a parameter the
// distribution does not take.
TEST(CheckDistParams, UnknownCheckNameIsReportedWithoutPrefix)
{
    const std::string unknown = "ERROR: Unknown parameter value box!     ";
    std::vector<std::string> errors;
    // Code 99 has no rules, so its one parameter gets the unknown-box message.
    EXPECT_FALSE(CheckDistParams(99, 1, {1.0}, "Failure ", errors));
    EXPECT_EQ(errors, std::vector<std::string>{unknown});
    errors.clear();
    // Exponential's two valid values add nothing. Only the third value, beyond its two parameters,
    // is reported, and the result is false.
    EXPECT_FALSE(CheckDistParams(ExponentialDistCode, 3, {10.0, 0.0, 5.0}, "Failure ", errors));
    EXPECT_EQ(errors, std::vector<std::string>{unknown});
}

// An empirical distribution's block keeps as many parameters as it has points;
// none of them is a parameter with a rule, so any number of points passes.
TEST(CheckDistParams, EmpiricalPointsPassWhateverTheirNumber)
{
    // Lists of one, three and 999 points and an empty list, each checked under both prefixes.
    const std::vector<std::vector<double>> lists = {
        {70.0}, {10.0, 20.0, 90.0}, std::vector<double>(999, 0.0), {}};
    for (const std::vector<double>& points : lists) {
        SCOPED_TRACE(points.size());
        for (const char* prefix : {"Failure ", "Repair "}) {
            std::vector<std::string> errors{"earlier"};
            EXPECT_TRUE(CheckDistParams(EmpiricalDistCode, static_cast<int>(points.size()),
                                        points, prefix, errors));
            EXPECT_EQ(errors, std::vector<std::string>{"earlier"});
        }
    }
}

} // namespace
} // namespace kelvor
