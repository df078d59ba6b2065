#include "model/DialogBounds.h"

#include "model/Math.h"

#include <algorithm>
#include <cmath>

namespace kelvor::bounds {

std::string ResourcesNeededMessage(int poolUnits)
{
    return "Block can only use between 1 and " + std::to_string(poolUnits) + " resources!     ";
}

long long PhaseMicros(double value)
{
    // Far beyond any phase time, and small enough in micro-units that the
    // difference of two such stays a long long.
    constexpr double limit = 1e12;
    return std::llround(std::clamp(value, -limit, limit) * 1e6);
}

std::string PhaseTimeText(long long micros)
{
    const bool negative = micros < 0;
    const unsigned long long m = negative ? 0ULL - static_cast<unsigned long long>(micros)
                                          : static_cast<unsigned long long>(micros);
    std::string frac = std::to_string(m % 1000000ULL);
    frac.insert(0, 6 - frac.size(), '0');
    return (negative ? "-" : "") + std::to_string(m / 1000000ULL) + "." + frac;
}

std::string BlockFailureDistributionMessage(const std::string& distName)
{
    return "Failure distribution must not be " + distName + "!     ";
}

std::string BlockRepairDistributionMessage(const std::string& distName)
{
    return "Repair distribution must not be " + distName + "!     ";
}

bool PhaseStepHolds(double previous, double end)
{
    constexpr double step = 0.000001;
    // Each time is off its typed value by at most half a unit in its own last
    // place, and the difference by at most half a unit in the last place of
    // the difference: only that much may be missing from 0.000001. Any more
    // would let through an end that no time typed 0.000001 after the previous
    // one rounds to (999,999,999.0000008 after 999,999,999, where one unit is
    // about 0.00000012).
    const double difference = end - previous;
    const double slack = 0.5 * (LastPlaceUnit(previous, previous) + LastPlaceUnit(end, end) +
                                LastPlaceUnit(difference, difference));
    return difference >= step - slack;
}

std::string NodePhaseKMessage(const std::string& nodeName, int inLinks)
{
    return "The k value for node '" + nodeName + "' must be between 0 and " +
           std::to_string(inLinks) + "!     ";
}

std::string LastPhaseTimeMessage(const std::string& start)
{
    return "Phase time must be between " + start + " and 999,999,999.999999!     ";
}

} // namespace kelvor::bounds
