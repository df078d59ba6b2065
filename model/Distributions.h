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

// The distribution codes as the files and the blocks keep them.
enum DistCode : int {
    BetaDistCode = 1,
    ChiSquareDistCode = 2,
    BinomialDistCode = 3,
    ExponentialDistCode = 4,
    ErlangDistCode = 5,
    GammaDistCode = 6,
    LognormalDistCode = 7,
    NormalDistCode = 8,
    UniformIntegerDistCode = 9,
    UniformRealDistCode = 10,
    Pearson5DistCode = 11,
    Pearson6DistCode = 12,
    PoissonDistCode = 13,
    TriangularDistCode = 14,
    WeibullDistCode = 15,
    EmpiricalDistCode = 16,
    PointEstimateDistCode = 17, // events: the probability of success
    NoRepairDistCode = 18,      // "[None]": the block is not repaired
    FirstDistCode = BetaDistCode,
    LastDistCode = NoRepairDistCode,
};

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
// An empirical distribution (16) passes whatever its number of points. A parameter
// that the distribution does not take (past its count, or of a code outside the
// table) gives "ERROR: Unknown parameter value box!     ", without the prefix.
bool CheckDistParams(int code, int paramCount, const std::vector<double>& params,
                     const std::string& prefix, std::vector<std::string>& errors);

// True when value equals its rounding to the nearest 32-bit integer (halves away
// from zero); values beyond the 32-bit range are never integers.
bool IsWholeNumber32(double value);

// The letters A to D by which the dialogs name the system streams 7 to 10, and
// back (any other letter is D).
std::string SystemStreamLetter(int stream);
int SystemStreamNumber(const std::string& letter);

} // namespace kelvor
