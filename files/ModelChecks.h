#pragma once
// Checks shared by the diagram and companion-file readers: what a value must be
// for the program to hold and compute with it (a distribution code and its
// parameters, a stream, a count of elements, a number that fits its field).
// Whether a number lies within the limits of the dialog that edits it is
// checked before a run, so that a file opens and its values can be mended.

#include <string>
#include <string_view>
#include <vector>

#include "files/FileTokens.h"

namespace kelvor::files {

// Largest count of elements of one kind: node numbers must stay below 99999,
// which stands for "no such node".
inline constexpr int MaxElements = 99998;
inline constexpr int MaxPhases = 999;
// An empirical distribution holds at most 999 points; no other distribution has
// more than four parameters.
inline constexpr int MaxParams = 999;

inline int ReadDistCode(FileTokens& t, const std::string& what)
{
    return t.Int(what, 1, 18);
}

inline int ReadStream(FileTokens& t, const std::string& what)
{
    return t.Int(what, 1, 10);
}

inline int ReadParamCount(FileTokens& t, const std::string& what)
{
    return t.Int(what, 0, MaxParams);
}

// A distribution that is drawn from needs its parameters: at least the number its
// code has, at least one point for an empirical one. `what` names the count.
void CheckParamCount(const FileTokens& t, int code, int count, const std::string& what);

// `count` distribution parameters; the k-th is named "`field` k`owner`"
// ("failure parameter 2 of block 5").
std::vector<double> ReadParams(FileTokens& t, int count, std::string_view field,
                               std::string_view owner = {});

// A position in file units. The diagram world is 150 by 100 file units; a
// position far outside it is no position at all.
inline double ReadCoordinate(FileTokens& t, const std::string& what)
{
    constexpr double limit = 1000000.0;
    const double value = t.Real(what);
    if (value < -limit || value > limit)
        t.Fail(what + " must lie within -1000000 and 1000000");
    return value;
}

// A cost: any finite number but one too small to compute with (a subnormal
// one such as 1e-310, which is not 0); -0 is read as 0.
double ReadCost(FileTokens& t, const std::string& what);

// A real that must lie in the range of a 32-bit integer once cut toward zero.
int TruncatedCount(const FileTokens& t, double value, const std::string& what);

} // namespace kelvor::files
