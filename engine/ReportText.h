#pragma once
// The texts of numbers and names in the reports, the output files and the
// results table.

#include "platform/stats/SampleStatistic.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace kelvor {

// A real with six decimals, not widened ("0.990000").
std::string RealText(double x);
// An integer in decimal without leading blanks.
std::string IntText(long long n);
// The text followed by blanks and cut to its first n characters.
std::string Pad(std::string text, std::size_t n);
// The nine-digit form of an availability: "1.0000000000" for exactly 1,
// otherwise "0." and nine digits cut toward zero (0.99 -> "0.990000000").
std::string AoText(double ao);
// The short form of a number text in the status bar: its first six
// characters when they hold a ".", otherwise the text up to its first ".".
std::string ShortNumber(const std::string& text);
// A report cell: the real with six decimals padded or cut to 10, then two blanks.
std::string ReportCell(double x);
// A name from the diagram as a column of an output file: its control
// characters and invalid bytes replaced visibly, cut to at most `width` bytes
// without splitting a character, and padded with blanks to exactly `width`
// bytes. A plain name reads as it stands.
std::string NameColumn(std::string_view name, std::size_t width);
// Appends NameColumn(name, width) to `out`.
void AppendNameColumn(std::string& out, std::string_view name, std::size_t width);

// "0." and the nine digits of x in [0, 1), cut toward zero (the form of an
// availability below 1 and of its standard deviation).
std::string NineDigits(double x);
// The standard deviation as a real text, or "n/a" below two observations.
std::string StdDevText(const stats::SampleStatistic& s);

} // namespace kelvor
