/*
 * Reads and checks the values that the diagram and companion readers share. Every refusal goes
 * through FileTokens::Fail, so the message carries the line of the last token read.
 */
#include "files/ModelChecks.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>

#include "model/Distributions.h"

namespace kelvor::files {

void CheckParamCount(const FileTokens& t, int code, int count, const std::string& what)
{
    const DistributionInfo* info = FindDistribution(code);
    // An empirical code needs one point; an unknown code, which has no DistributionInfo, needs
    // none, so any count passes.
    const int needed = code == EmpiricalDistCode ? 1 : (info ? info->ParamCount : 0);
    if (count < needed)
        t.Fail(what + " must be at least " + std::to_string(needed) + " for distribution " +
               std::to_string(code) + ", found " + std::to_string(count));
}

std::vector<double> ReadParams(FileTokens& t, int count, std::string_view field,
                               std::string_view owner)
{
    std::vector<double> values;
    // A negative count reserves nothing, and the loop reads no values.
    values.reserve(static_cast<std::size_t>(std::max(count, 0)));
    for (int k = 1; k <= count; ++k)
        values.push_back(t.Real(std::string(field) + " " + std::to_string(k) + std::string(owner)));
    return values;
}

double ReadCost(FileTokens& t, const std::string& what)
{
    const double value = t.Real(what);
    // A cost box reads such a number as 0; one from a file is no cost that
    // was ever typed and is refused, as a number that is no number is.
    if (std::fpclassify(value) == FP_SUBNORMAL) {
        char found[32];
        // to_chars gives the shortest text that reads back as the same value, such as 1e-310, and
        // 32 bytes hold any double.
        const auto end = std::to_chars(found, found + sizeof found, value).ptr;
        t.Fail(what + " must be 0 or a number large enough to compute with, found " +
               std::string(found, end) + ", a number too small to compute with");
    }
    // -0 is 0.
    return value + 0.0;
}

int TruncatedCount(const FileTokens& t, double value, const std::string& what)
{
    const double cut = std::trunc(value);
    // The value is compared as a double before the cast, so 3e9 is refused instead of overflowing.
    // trunc cuts toward zero: 2.9 becomes 2, and -2.9 becomes -2.
    if (cut < static_cast<double>(INT_MIN) || cut > static_cast<double>(INT_MAX))
        t.Fail(what + " must be from " + std::to_string(INT_MIN) + " to " +
               std::to_string(INT_MAX));
    return static_cast<int>(cut);
}

} // namespace kelvor::files
