// The texts of numbers and names in the reports, the output files and the
// results table.

#include "engine/ReportText.h"

#include "platform/random/RandomStream.h"
#include "platform/text/NumberText.h"
#include "platform/text/Utf8Text.h"

#include <algorithm>

namespace kelvor {

namespace {

constexpr long long kNineDigits = 1000000000;

} // namespace

// Kept within nine digits, so a value just below 1 whose scaled form rounds
// up to 2 x 10^9 still reads 0.999999999 rather than 0.000000000: the digits
// after the leading 1 of (x + 1) x 10^9.
std::string NineDigits(double x)
{
    const long long scaled = std::clamp<long long>(rnd::TruncToInt64((x + 1.0) * static_cast<double>(kNineDigits)),
                                        kNineDigits, 2 * kNineDigits - 1);
    return "0." + IntText(scaled).substr(1, 9);
}

std::string StdDevText(const stats::SampleStatistic& s)
{
    return s.Count() < 2 ? std::string("n/a") : RealText(s.StdDev());
}

std::string RealText(double x)
{
    return text::FormatReal(x, 0, 6);
}

std::string IntText(long long n)
{
    return text::FormatInt(n, 0);
}

std::string Pad(std::string text, std::size_t n)
{
    text.resize(n, ' ');
    return text;
}

std::string AoText(double ao)
{
    if (ao == 1.0)
        return "1.0000000000";
    return NineDigits(ao);
}

std::string ShortNumber(const std::string& text)
{
    const std::string first = text.substr(0, 6);
    if (first.find('.') != std::string::npos)
        return first;
    return text.substr(0, text.find('.'));
}

std::string ReportCell(double x)
{
    return Pad(RealText(x), 10) + "  ";
}

std::string NameColumn(std::string_view name, std::size_t width)
{
    std::string column;
    AppendNameColumn(column, name, width);
    return column;
}

void AppendNameColumn(std::string& out, std::string_view name, std::size_t width)
{
    const std::size_t start = out.size();
    const bool plain = std::all_of(name.begin(), name.end(), [](char c) {
        const auto b = static_cast<unsigned char>(c);
        return b >= 0x20 && b < 0x7F;
    });
    if (plain) {
        out.append(name.substr(0, width));
    } else {
        const std::string printable = text::PrintableText(name);
        out.append(printable, 0, text::Utf8Cut(printable, width));
    }
    out.resize(start + width, ' ');
}

} // namespace kelvor
