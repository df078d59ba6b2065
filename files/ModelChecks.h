#pragma once
// Checks shared by the diagram and companion-file readers: the ranges of the
// values that a block's distributions, streams and counts may take.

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

// The largest cost the dialogs take, for blocks, events and pools alike.
inline constexpr double MaxCost = 999999999.0;

// A cost as the dialogs take it: from 0 to MaxCost. A number too small to
// compute with (a subnormal one such as 1e-310, which is not 0) is refused too.
double ReadCost(FileTokens& t, const std::string& what);

// A real that must lie in the range of a 32-bit integer once cut toward zero.
int TruncatedCount(const FileTokens& t, double value, const std::string& what);

} // namespace kelvor::files
