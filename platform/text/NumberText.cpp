/*
 * Formats integers and reals with std::to_chars, which never reads the locale, then pads them to a
 * field the way printf does. RoundTripDecimals reuses the real formatting and reads each text back
 * with std::from_chars to find the fewest decimals that give the value exactly.
 */
#include "platform/text/NumberText.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string_view>
#include <system_error>

namespace kelvor::text {

namespace {

// Pads `digits` to |width| characters: blanks before it for a positive width,
// after it for a negative one (printf's '-' flag).
void AppendPadded(std::string& out, std::string_view digits, int width)
{
    // Widening to long long before llabs keeps the absolute value of the smallest int
    // representable.
    const long long field = std::llabs(static_cast<long long>(width));
    const long long pad = field - static_cast<long long>(digits.size());
    // Example: "42" with width 5 gives "   42", with width -5 gives "42   "; when the text is
    // wider than the field, no blanks are added.
    if (pad > 0 && width > 0)
        out.append(static_cast<std::size_t>(pad), ' ');
    out.append(digits);
    if (pad > 0 && width < 0)
        out.append(static_cast<std::size_t>(pad), ' ');
}

} // namespace

void AppendInt(std::string& out, long long value, int width)
{
    // 24 characters hold the longest long long, -9223372036854775808, which has 20.
    char buffer[24];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    AppendPadded(out, std::string_view(buffer, result.ptr - buffer), width);
}

void AppendReal(std::string& out, double value, int width, int decimals)
{
    if (decimals < 0)
        decimals = 6;
    // Largest fixed form: sign, 309 integer digits, point, the decimals.
    const std::size_t needed = 312 + static_cast<std::size_t>(decimals);
    char small[400];
    std::string large;
    char* first = small;
    // With more than 88 decimals, the largest fixed text can exceed the 400-character stack
    // buffer, so a heap string of the needed size is used instead.
    if (needed > sizeof small) {
        large.resize(needed);
        first = large.data();
    }
    const auto result =
        std::to_chars(first, first + needed, value, std::chars_format::fixed, decimals);
    AppendPadded(out, std::string_view(first, result.ptr - first), width);
}

int RoundTripDecimals(double value, int fewest, int most)
{
    // Infinity and NaN are written the same with any number of decimals, and a NaN would never
    // compare equal to itself when read back.
    if (!std::isfinite(value))
        return fewest;
    std::string text;
    // Example: 0.1 with fewest 0 gives "0", which reads back as 0, then "0.1", which reads back as
    // 0.1, so the result is 1.
    for (int decimals = fewest; decimals < most; ++decimals) {
        text.clear();
        AppendReal(text, value, 0, decimals);
        double back = 0.0;
        const auto result = std::from_chars(text.data(), text.data() + text.size(), back);
        if (result.ec == std::errc() && back == value)
            return decimals;
    }
    return most;
}

std::string FormatInt(long long value, int width)
{
    std::string out;
    AppendInt(out, value, width);
    return out;
}

std::string FormatReal(double value, int width, int decimals)
{
    std::string out;
    AppendReal(out, value, width, decimals);
    return out;
}

} // namespace kelvor::text
