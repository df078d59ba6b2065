#pragma once
// Fixed-width number text for every file the program writes. The output never
// depends on the C or C++ locale: a comma-decimal locale must not turn "0.5"
// into "0,5" in a data file that is later read back.

#include <string>

namespace kelvor::text {

// An integer right-aligned in `width` characters, like printf "%*lld": a value
// wider than the field is written whole; a negative width left-aligns.
std::string FormatInt(long long value, int width);

// A real right-aligned in `width` characters with `decimals` decimals, like
// printf "%*.*f": correctly rounded, "-0.00" for small negatives, "inf"/"nan"
// as glibc writes them. A negative width left-aligns; negative decimals mean 6.
std::string FormatReal(double value, int width, int decimals);

// The same, appended to `out` (no temporary string).
void AppendInt(std::string& out, long long value, int width);
void AppendReal(std::string& out, double value, int width, int decimals);

// The fewest decimals from `fewest` to `most` with which FormatReal's text of
// `value` reads back (a correctly rounded decimal to double, as every reader
// of the program's files parses it) as `value` itself; `most` when none does.
// A value that is not finite is written alike with any: `fewest`.
int RoundTripDecimals(double value, int fewest, int most);

} // namespace kelvor::text
