#pragma once
// The distribution table: for each distribution code 1..18 its name as the
// combo boxes and tables show it, its parameter count, the labels of its
// parameters and the words the parameter check uses. Also the parameter check
// that the block dialog and the tables view run before they accept parameters.
//
// Parameter lists are 0-based here: parameter i is params[i - 1].

#include <array>
#include <string>
#include <vector>

namespace kelvor {

class AlertService;

inline constexpr int FirstDistCode = 1;
inline constexpr int LastDistCode = 18;
inline constexpr int BetaDistCode = 1;
inline constexpr int ChiSquareDistCode = 2;
inline constexpr int BinomialDistCode = 3;
inline constexpr int ExponentialDistCode = 4;
inline constexpr int ErlangDistCode = 5;
inline constexpr int GammaDistCode = 6;
inline constexpr int LogNormalDistCode = 7;
inline constexpr int NormalDistCode = 8;
inline constexpr int UniformIntDistCode = 9;
inline constexpr int UniformRealDistCode = 10;
inline constexpr int PearsonFiveDistCode = 11;
inline constexpr int PearsonSixDistCode = 12;
inline constexpr int PoissonDistCode = 13;
inline constexpr int TriangularDistCode = 14;
inline constexpr int WeibullDistCode = 15;
inline constexpr int EmpiricalDistCode = 16;
inline constexpr int PointEstimateDistCode = 17; // an event block's draw
inline constexpr int NoRepairDistCode = 18;

struct DistributionInfo {
    const char* Name;
    int ParamCount;
    std::array<const char*, 4> Labels;     // "" where there is none
    std::array<const char*, 4> CheckNames; // "" where there is none
};

// The entry of code 1..18; nullptr for any other code.
const DistributionInfo* FindDistribution(int code);

// The name of code 1..18. Any other code shows "ERROR: Unknown Distribution Type!"
// as an error (when alerts is given) and gives "UNKNOWN".
std::string GetDistName(int code, AlertService* alerts = nullptr);

// Sets labels[0..3] to the parameter labels of code (empty where it has none). For
// a code outside 1..18 the labels are left unchanged.
void GetDistParamLabels(int code, std::array<std::string, 4>& labels);

// The code and parameter count of a distribution name (exact, case-sensitive). An
// unknown name shows "ERROR: Unknown distribution selected!" as an error (when
// alerts is given) and gives code 4 ("Exponential") with 2 parameters.
void DistNameToNumber(const std::string& name, int& code, int& paramCount,
                      AlertService* alerts = nullptr);

// Checks the first `paramCount` parameters of distribution `code`. Each failed rule
// appends one message, starting with `prefix` ("Failure " or "Repair "), to
// `errors`. Returns true when no rule failed. The list is neither cleared nor shown.
bool CheckDistParams(int code, int paramCount, const std::vector<double>& params,
                     const std::string& prefix, std::vector<std::string>& errors);

// True when value equals its rounding to the nearest 32-bit integer (halves away
// from zero); values beyond the 32-bit range are never integers.
bool IsWholeNumber32(double value);

} // namespace kelvor
