#pragma once
// The limits within which the property dialogs keep every number they store,
// and the message each dialog gives for a value outside them. The dialogs
// check what the user types against these limits; the checks before a run
// hold a value read from a file to the same limits and give the same message,
// so that no file, however edited, takes a run where no dialog can.

#include <string>

namespace kelvor::bounds {

// ---- limits ------------------------------------------------------------------------------

// The longest time a box takes: delays, switch, arrival and order times.
inline constexpr double MaxTime = 999999999.999999;
// The largest stock, number of units or resources needed, and cost.
inline constexpr int MaxCount = 999999999;
inline constexpr double MaxWhole = MaxCount;
// Spares delivered per arrival.
inline constexpr int MaxNewSpares = 99999;
// The shortest arrival interval and emergency time of a spare pool that has them.
inline constexpr double MinPoolTime = 0.000001;
inline constexpr double MinDegradation = 0.001;
inline constexpr double MaxDegradation = 999999999.999;
// A block's phase value: -1 (cut), 0 (link) or a stress factor of at most
// 9999 in hundredths.
inline constexpr int MinBlockPhaseValue = -1;
inline constexpr int MaxBlockPhaseValue = 999900;
// An event's phase value: -1 (cut), 0 (link), 1 (keep the prior outcome), 2 (fire).
inline constexpr int MinEventPhaseValue = -1;
inline constexpr int MaxEventPhaseValue = 2;
// The largest empirical data point (a data file may hold it).
inline constexpr double MaxDataPoint = 999999999.999999;

// Whether low <= value <= high; a value that is no number is not.
inline bool Within(double value, double low, double high)
{
    return value >= low && value <= high;
}

// ---- the block dialog ----------------------------------------------------------------------

inline constexpr const char* AutoSwitchProbMessage =
    "Auto switch probability must be between 0 and 1!     ";
inline constexpr const char* AutoSwitchTimeMessage =
    "Auto switch time must be between 0 and 999,999,999.999999!     ";
inline constexpr const char* ManualSwitchTimeMessage =
    "Manual switch time must be between 0 and 999,999,999.999999!     ";
inline constexpr const char* InitialStockMessage =
    "Initial stock must be between 0 and 999,999,999!     ";
inline constexpr const char* NewSparesMessage =
    "New spares value must be between 0 and 99,999!     ";
inline constexpr const char* ArrivalIntervalMessage =
    "Arrival rate value must be between 0 and 999,999,999.999999!     ";
inline constexpr const char* EmergencyTimeMessage =
    "Emergency spare delay value must between 0 and 999,999,999.999999!     ";
inline constexpr const char* LogisticsDelayMessage =
    "Average logistics delay time must be between 0 and 999,999,999.999999!     ";
inline constexpr const char* ResourcesBeyondPoolMessage =
    "Resource pool has less total items than requested by block!";
inline constexpr const char* DegradationMessage =
    "Block degradation factor must be greater than 0 and less than 999,999,999.999!     ";
inline constexpr const char* BlockCostMessage =
    "Cost of block must be between 0 and 999,999,999!     ";
inline constexpr const char* OperatingCostMessage =
    "Cost to operate block must be between 0 and 999,999,999!     ";
inline constexpr const char* RepairCostMessage =
    "Cost to repair block must be between 0 and 999,999,999!     ";
inline constexpr const char* SpareCostMessage =
    "Cost of providing a spare for this block must be between 0 and 999,999,999!     ";

// "Block can only use between 1 and " + the pool's units + " resources!     "
std::string ResourcesNeededMessage(int poolUnits);

// A block's distribution that only an event or a repair has: a file may
// hold it, no dialog offers it. Failures are drawn from neither "Point
// Estimate" nor "[None]", repairs not from "Point Estimate".
// "Failure distribution must not be " + name + "!     "
std::string BlockFailureDistributionMessage(const std::string& distName);
// "Repair distribution must not be " + name + "!     "
std::string BlockRepairDistributionMessage(const std::string& distName);
// An event draws its success with a probability, as its dialog stores it.
inline constexpr const char* EventDistributionMessage =
    "An event's distribution must be Point Estimate!     ";

// ---- the event dialog ----------------------------------------------------------------------

inline constexpr const char* SuccessProbabilityMessage =
    "Success probability must be between 0 and 1!     ";
inline constexpr const char* EventInitialCostMessage =
    "Initial cost must be between 0 and 999,999,999!     ";
inline constexpr const char* SuccessCostMessage =
    "Cost per success must be between 0 and 999,999,999!     ";
inline constexpr const char* FailureCostMessage =
    "Cost per failure must be between 0 and 999,999,999!     ";

// ---- the pools dialog ----------------------------------------------------------------------

inline constexpr const char* PoolCostMessage =
    "The cost per spare must be between 0 and 999,999,999!     ";
inline constexpr const char* PoolStockMessage =
    "The initial stock level must be between 0 and 999,999,999!     ";
inline constexpr const char* PoolNewSparesMessage =
    "The number of new spares must be between 1 and 99,999!     ";
inline constexpr const char* PoolArrivalMessage =
    "The new spares arrival rate must be between 0.000001 and 999,999,999.999999!     ";
inline constexpr const char* PoolEmergencyMessage =
    "The time to receive an emergency spare must be between 0.000001 and "
    "999,999,999.999999!     ";
inline constexpr const char* ColdUnitsMessage =
    "The number of cold standby components must be between 1 and 999,999,999!     ";
inline constexpr const char* ResourceUnitsMessage =
    "The number of resources must be between 1 and 999,999,999!     ";

// ---- the phase and empirical data dialogs ------------------------------------------------------

// The latest end time a phase may have, in micro-units (999,999,999.999999).
inline constexpr long long MaxPhaseMicros = 999999999999999LL;

// Phase times are kept and compared in whole micro-units, the six decimals the
// phase dialog's define table shows. Times beyond +-1e12 count as +-1e12.
long long PhaseMicros(double value);
// A time in micro-units as the define table shows it ("%lf": six decimals).
std::string PhaseTimeText(long long micros);

// "Phase time must be between " + start + " and 999,999,999.999999!     "
std::string LastPhaseTimeMessage(const std::string& start);
inline constexpr const char* PhaseStepMessage =
    "Phase time must be at least 0.000001 greater than the previous phase end time!     ";
// Whether `end` lies at least 0.000001 after `previous`, as typed: a
// difference short of it by no more than the rounding of the two times to
// binary and of their difference counts as 0.000001 (0.300001 after 0.3).
bool PhaseStepHolds(double previous, double end);
// "The k value for node '" + name + "' must be between 0 and " + in-links + "!     "
std::string NodePhaseKMessage(const std::string& nodeName, int inLinks);
inline constexpr const char* StressMessage = "Stress value must be between 0 and 9999!     ";

inline constexpr const char* DataPointMessage =
    "Data point must be between 0 and 999,999,999.999999!     ";

} // namespace kelvor::bounds
