#include "files/ModelChecks.h"

#include <climits>
#include <cmath>

#include "model/Distributions.h"

namespace kelvor::files {

void CheckParamCount(const FileTokens& t, int code, int count, const std::string& what)
{
    const DistributionInfo* info = FindDistribution(code);
    const int needed = code == EmpiricalDistCode ? 1 : (info ? info->ParamCount : 0);
    if (count < needed)
        t.Fail(what + " must be at least " + std::to_string(needed) + " for distribution " +
               std::to_string(code) + ", found " + std::to_string(count));
}

int TruncatedCount(const FileTokens& t, double value, const std::string& what)
{
    const double cut = std::trunc(value);
    if (cut < 0.0 || cut > static_cast<double>(INT_MAX))
        t.Fail(what + " must be from 0 to " + std::to_string(INT_MAX));
    return static_cast<int>(cut);
}

} // namespace kelvor::files
