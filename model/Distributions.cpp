/*
 * Holds the fixed table of distributions and the operations over it: looking up an entry by code,
 * giving names and labels, mapping a name back to a code, and checking parameters. Every lookup
 * goes through FindDistribution, which maps code c to row c - 1, so the row order must follow the
 * code enumeration. CheckDistParams walks a distribution's parameters in order and picks each
 * one's rule by the check word stored at that position. Some check words name a rule that covers
 * several parameters and ends the walk. The stream helpers translate between system stream numbers
 * and letters.
 */
#include "model/Distributions.h"

#include <cmath>
#include <cstddef>
#include <cstdint>

#include "model/Alerts.h"

namespace kelvor {

namespace {

// Row c - 1 belongs to code c. Labels are what the user sees. CheckNames choose the rule
// CheckDistParams applies at each position and appear in its messages. Where a check word is the
// distribution's own name, the rule at that position also reads other parameters: "Erlang" at
// position 2 checks the shape p(2), and "Uniform Integer" at position 1 checks min and max
// together.
const std::array<DistributionInfo, 18> Table = {{
    {"Beta", 2, {"Shape", "Shape2", "", ""}, {"shape", "shape2", "", ""}},
    {"Chi-square", 1, {"Shape", "", "", ""}, {"Chi-square", "", "", ""}},
    {"Binomial", 2, {"N Trials", "Probability", "", ""}, {"N Trials", "probability", "", ""}},
    {"Exponential", 2, {"Mean", "Location", "", ""}, {"mean", "location", "", ""}},
    {"Erlang", 2, {"Scale", "Shape", "", ""}, {"scale", "Erlang", "", ""}},
    {"Gamma", 3, {"Shape", "Scale", "Location", ""}, {"shape", "scale", "location", ""}},
    {"Lognormal", 2, {"Mean", "Standard Dev", "", ""}, {"mean", "standard deviation", "", ""}},
    {"Normal", 2, {"Mean", "Standard Dev", "", ""}, {"Normal", "standard deviation", "", ""}},
    {"Uniform Integer", 2, {"Min", "Max", "", ""}, {"Uniform Integer", "", "", ""}},
    {"Uniform Real", 2, {"Min", "Max", "", ""}, {"Uniform Real", "", "", ""}},
    {"Pearson 5", 3, {"Shape", "Scale", "Location", ""}, {"shape", "scale", "location", ""}},
    {"Pearson 6", 4, {"Shape", "Shape2", "Scale", "Location"},
     {"shape", "shape2", "scale", "location"}},
    {"Poisson", 1, {"Mean", "", "", ""}, {"mean", "", "", ""}},
    {"Triangular", 3, {"Min", "Mode", "Max", ""}, {"Triangular", "", "", ""}},
    {"Weibull", 3, {"Shape", "Scale", "Location", ""}, {"shape", "scale", "location", ""}},
    {"Empirical", 0, {"", "", "", ""}, {"", "", "", ""}},
    {"Point Estimate", 1, {"P Success", "", "", ""}, {"P Success", "", "", ""}},
    {"[None]", 1, {"", "", "", ""}, {"[None]", "", "", ""}},
}};

// Every message ends in these five blanks.
const char* const Tail = "!     ";

// Any parameter above this fails whatever its rule. The same figure is written out in the
// messages, so the two must change together.
constexpr double UpperLimit = 999999999999999.0;
// Lower bound for parameters that must be positive; exactly 0.000001 passes because the tests use
// <.
constexpr double Smallest = 0.000001;

// True when value's integer part is 0.
bool TruncatesToZero(double value)
{
    return std::trunc(value) == 0.0;
}

} // namespace

const DistributionInfo* FindDistribution(int code)
{
    // Codes outside 1..18 give nullptr instead of indexing past the 18 rows.
    if (code < FirstDistCode || code > LastDistCode)
        return nullptr;
    return &Table[static_cast<std::size_t>(code - 1)];
}

std::string GetDistName(int code, AlertService* alerts)
{
    if (const DistributionInfo* info = FindDistribution(code))
        return info->Name;
    // Without an alert service, the unknown code shows only in the returned "UNKNOWN".
    if (alerts)
        alerts->ShowAlert({"ERROR: Unknown Distribution Type!"}, false, false, true);
    return "UNKNOWN";
}

void GetDistParamLabels(int code, std::array<std::string, 4>& labels)
{
    const DistributionInfo* info = FindDistribution(code);
    // An unknown code leaves the caller's labels as they were, so a caller wanting them empty must
    // clear them first.
    if (!info)
        return;
    for (std::size_t i = 0; i < labels.size(); ++i)
        labels[i] = info->Labels[i];
}

void DistNameToNumber(const std::string& name, int& code, int& paramCount,
                      AlertService* alerts)
{
    // Scans in code order; info cannot be null inside 1..18. The comparison is exact, so "beta"
    // does not match "Beta".
    for (int c = FirstDistCode; c <= LastDistCode; ++c) {
        const DistributionInfo* info = FindDistribution(c);
        if (name == info->Name) {
            code = c;
            paramCount = info->ParamCount;
            return;
        }
    }
    if (alerts)
        alerts->ShowAlert({"ERROR: Unknown distribution selected!"}, false, false, true);
    // The fallback matches the Exponential row, so the caller still gets a consistent code and
    // count.
    code = 4;
    paramCount = 2;
}

bool IsWholeNumber32(double value)
{
    const double rounded = std::round(value); // halves away from zero
    // NaN fails both range comparisons and gives false. Example: 2.5 rounds to 3 and is not whole;
    // 3e10 lies outside the 32-bit range.
    if (!(rounded >= static_cast<double>(INT32_MIN) && rounded <= static_cast<double>(INT32_MAX)))
        return false;
    return rounded == value;
}

bool CheckDistParams(int code, int paramCount, const std::vector<double>& params,
                     const std::string& prefix, std::vector<std::string>& errors)
{
    // An empirical distribution's list holds its data points, not parameters
    // with a rule of their own: it has nothing to check, however many points.
    if (code == EmpiricalDistCode)
        return true;
    // For a code outside the table every check word is "", so each parameter gets the unknown-box
    // message.
    const DistributionInfo* info = FindDistribution(code);
    // A parameter the caller did not supply counts as 0.
    auto p = [&params](int i) {
        // Example: params {5} with paramCount 2 reads p(2) as 0.0, so a missing second parameter
        // fails as below 0.000001.
        return i >= 1 && static_cast<std::size_t>(i) <= params.size()
                   ? params[static_cast<std::size_t>(i - 1)]
                   : 0.0;
    };
    // Only messages added by this call decide the result, so earlier entries in errors do not make
    // it fail.
    const std::size_t before = errors.size();
    auto fail = [&errors](std::string message) { errors.push_back(std::move(message)); };

    for (int i = 1; i <= paramCount; ++i) {
        const std::string name =
            info && i <= 4 ? info->CheckNames[static_cast<std::size_t>(i - 1)] : "";
        const double v = p(i);
        // The rules of these distributions stand at position 1 and cover all
        // their parameters: the check ends with them, over the limit or not.
        const bool coversAll =
            name == "Uniform Integer" || name == "Uniform Real" || name == "Triangular";
        // The limit test comes before the per-name rules, so an oversized value gets this message
        // instead of its own rule.
        if (v > UpperLimit) {
            fail(prefix + name + " must be less than 999,999,999,999,999" + Tail);
            if (name == "Uniform Real" && p(2) > UpperLimit)
                fail(prefix + "Uniform Real max must be less than 999,999,999,999,999" + Tail);
            if (coversAll)
                break;
            continue;
        }
        if (name == "mean" || name == "scale" || name == "N Trials" ||
            name == "standard deviation" || name == "shape" || name == "shape2") {
            if (v < Smallest)
                fail(prefix + name + " must be greater than or equal to 0.000001" + Tail);
            // Binomial keeps N Trials at position 1, so p(1) is v here.
            if (name == "N Trials" && !IsWholeNumber32(p(1)))
                fail(prefix + "N Trials must be an integer" + Tail);
        } else if (name == "probability" || name == "P Success") {
            if (v < Smallest || v > 1.0)
                fail(prefix + name +
                     " must be greater than or equal to 0.000001 and less than or equal to 1" +
                     Tail);
        } else if (name == "location") {
            if (v < 0.0)
                fail(prefix + name + " must be greater than or equal to 0" + Tail);
        } else if (name == "Chi-square") {
            if (!IsWholeNumber32(p(1)))
                fail(prefix + "shape parameter must be an integer" + Tail);
            if (p(1) < Smallest)
                fail(prefix + "shape parameter must be greater than 0" + Tail);
        } else if (name == "Erlang") {
            if (!IsWholeNumber32(p(2)))
                fail(prefix + "shape parameter must be an integer" + Tail);
            if (p(2) < Smallest)
                fail(prefix + "shape parameter must be greater than or equal to 0.000001" + Tail);
        } else if (name == "Normal") {
            // Normal's check word stands at position 1, so this rule is on the mean; position 2
            // takes the "standard deviation" rule above.
            if (p(1) < 0.0)
                fail(prefix + "mean must be greater than or equal to 0" + Tail);
        } else if (name == "Uniform Integer") {
            if (p(1) < 0.0 || p(2) < p(1))
                fail(prefix +
                     "min must be less than or equal to max and greater than or equal to 0" +
                     Tail);
            if (!IsWholeNumber32(p(1)) || !IsWholeNumber32(p(2)))
                fail(prefix + "min and max must be integers" + Tail);
            if (TruncatesToZero(p(1)) && TruncatesToZero(p(2)))
                fail(prefix + "min and max cannot both be equal to 0" + Tail);
            // Both values were read above; stopping here keeps position 2, whose check word is "",
            // from the unknown-box message.
            break;
        } else if (name == "Uniform Real") {
            if (p(2) > UpperLimit) {
                fail(prefix + "Uniform Real max must be less than 999,999,999,999,999" + Tail);
                break;
            }
            if (p(1) < 0.0 || p(2) < p(1))
                fail(prefix +
                     "min must be less than or equal to max and greater than or equal to 0" +
                     Tail);
            // Both count as 0 when they lie in [0, 0.000001): min 0 and max 0.0000005 fail.
            if (p(1) >= 0.0 && p(1) < Smallest && p(2) >= 0.0 && p(2) < Smallest)
                fail(prefix + "min and max cannot both be equal to 0" + Tail);
            break;
        } else if (name == "Triangular") {
            // Min must be strictly below mode and max, but mode may equal max: (0, 5, 5) passes,
            // (5, 5, 10) fails.
            if (!(p(1) < p(2) && p(1) < p(3) && p(2) <= p(3)))
                fail(prefix + "Min < Mode < Max must be observed" + Tail);
            if (p(1) < 0.0)
                fail(prefix + "min must be greater than or equal to 0" + Tail);
            break;
        } else if (name == "[None]") {
            // no rule
        } else {
            // Reached for an empty check word (a position past the distribution's count, or an
            // unknown code); this message has no prefix.
            fail(std::string("ERROR: Unknown parameter value box") + Tail);
        }
    }
    return errors.size() == before;
}

std::string SystemStreamLetter(int stream)
{
    // Every stream other than 7, 8 or 9 gives "D", which maps back to 10, so 11 returns as 10.
    switch (stream) {
    case 7: return "A";
    case 8: return "B";
    case 9: return "C";
    default: return "D";
    }
}

int SystemStreamNumber(const std::string& letter)
{
    if (letter == "A")
        return 7;
    if (letter == "B")
        return 8;
    if (letter == "C")
        return 9;
    // Any other string, "" or "a" included, gives 10.
    return 10;
}

} // namespace kelvor
