/*
 * Parses key=value lines of printer setup text into PrinterSetupValues. Each key that is present
 * and valid fills its field. A size, orientation or margins key that is present but invalid is
 * named in Refused instead. All lines are first gathered into a map that the helpers look keys up
 * in.
 */
#include "files/PrinterSetupFile.h"

#include <array>
#include <cmath>
#include <map>

#include "platform/text/TokenReader.h"

namespace kelvor::files {

namespace {

// A whole number from lo to hi, alone in `value`.
std::optional<int> WholeNumber(std::string_view value, int lo, int hi)
{
    text::TokenReader in{std::string(value)};
    const long long v = in.ReadInt();
    // The value must be one integer and nothing else: "2 3" is refused, as is any value outside
    // lo..hi.
    if (in.Failed() || !in.AtEnd() || v < lo || v > hi)
        return std::nullopt;
    return static_cast<int>(v);
}

// `count` finite numbers, alone in `value`.
template <std::size_t count>
std::optional<std::array<double, count>> Numbers(std::string_view value)
{
    text::TokenReader in{std::string(value)};
    std::array<double, count> out{};
    for (double& v : out) {
        v = in.ReadReal();
        if (in.Failed() || !std::isfinite(v))
            return std::nullopt;
    }
    if (!in.AtEnd())
        return std::nullopt;
    return out;
}

// Millimetres per page unit.
double MmPerUnit(int unit)
{
    constexpr double mmPerPoint = 25.4 / 72.0;
    // Unit 0 is millimetres, 1 is points and 2 is inches; any unit past the listed cases is taken
    // as cicero. For example, 72 points give 72 × 25.4 / 72 = 25.4 mm.
    switch (unit) {
    case 0: return 1.0;
    case 1: return mmPerPoint;
    case 2: return 25.4;
    case 3: return 12.0 * mmPerPoint;        // pica
    case 4: return 1.065826771 * mmPerPoint; // didot
    default: return 12.789921252 * mmPerPoint; // cicero
    }
}

// A length of `value` in `unit` from `lo` to MaxPaperSideMm.
bool Length(double value, int unit, double lo)
{
    // The limits are in millimetres whatever the unit: 8.5 inches is 215.9 mm.
    const double mm = value * MmPerUnit(unit);
    return mm >= lo && mm <= MaxPaperSideMm;
}

std::optional<PaperValue> Paper(const std::map<std::string_view, std::string_view>& lines)
{
    // at() is reached only after ParsePrinterSetupText has seen a size line.
    const std::optional<int> id = WholeNumber(lines.at("size"), 0, LastPaperId);
    if (!id)
        return std::nullopt;
    PaperValue paper;
    paper.Id = *id;
    // Any id other than the custom one needs nothing more, and Unit, Width and Height keep their
    // defaults.
    if (*id != CustomPaperId)
        return paper;
    const auto custom = lines.find("custom");
    if (custom == lines.end())
        return std::nullopt;
    const auto size = Numbers<3>(custom->second);
    // The third number is the unit: it must be whole and from 0 to LastPageUnit. So "210 297 0" is
    // 210 by 297 mm, while "210 297 1.5" is refused.
    if (!size || !((*size)[2] >= 0.0 && (*size)[2] <= LastPageUnit) ||
        (*size)[2] != std::trunc((*size)[2]))
        return std::nullopt;
    paper.Unit = static_cast<int>((*size)[2]);
    paper.Width = (*size)[0];
    paper.Height = (*size)[1];
    if (!Length(paper.Width, paper.Unit, MinPaperSideMm) ||
        !Length(paper.Height, paper.Unit, MinPaperSideMm))
        return std::nullopt;
    return paper;
}

std::optional<MarginsValue> Margins(const std::map<std::string_view, std::string_view>& lines)
{
    const auto units = lines.find("units");
    if (units == lines.end())
        return std::nullopt;
    const std::optional<int> unit = WholeNumber(units->second, 0, LastPageUnit);
    // A margins line is known to be present here; a missing units line refuses the margins.
    const auto m = Numbers<4>(lines.at("margins"));
    if (!unit || !m)
        return std::nullopt;
    MarginsValue margins;
    margins.Unit = *unit;
    double* const sides[] = {&margins.Left, &margins.Top, &margins.Right, &margins.Bottom};
    for (std::size_t i = 0; i < 4; ++i) {
        if (!Length((*m)[i], margins.Unit, 0.0))
            return std::nullopt;
        *sides[i] = (*m)[i] + 0.0; // -0 is 0
    }
    return margins;
}

} // namespace

PrinterSetupValues ParsePrinterSetupText(std::string_view text)
{
    // The views point into `text`, so the map stays valid only while the caller's buffer lives.
    std::map<std::string_view, std::string_view> lines;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        // A last line without a line end is still taken.
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        const std::size_t eq = line.find('=');
        // The key is everything before the first '=', untrimmed. A later line with the same key
        // replaces an earlier one, and a line without '=' is dropped.
        if (eq != std::string_view::npos)
            lines[line.substr(0, eq)] = line.substr(eq + 1);
    }

    PrinterSetupValues values;
    // The printer name is taken as written, without a check.
    if (const auto printer = lines.find("printer"); printer != lines.end())
        values.Printer = std::string(printer->second);
    // An absent key leaves its value empty and is not refused; only a present key with a bad value
    // goes into Refused.
    if (lines.count("size")) {
        values.Paper = Paper(lines);
        if (!values.Paper)
            values.Refused.push_back("size");
    }
    if (const auto orientation = lines.find("orientation"); orientation != lines.end()) {
        values.Orientation = WholeNumber(orientation->second, 0, 1);
        if (!values.Orientation)
            values.Refused.push_back("orientation");
    }
    if (lines.count("margins")) {
        values.Margins = Margins(lines);
        if (!values.Margins)
            values.Refused.push_back("margins");
    }
    return values;
}

} // namespace kelvor::files
