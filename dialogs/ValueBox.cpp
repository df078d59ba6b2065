#include "dialogs/ValueBox.h"

#include <QLineEdit>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

namespace kelvor {

namespace {

bool IsBlank(char c)
{
    return c == ' ' || c == '\t';
}

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

// True when [first, last) is digits with at most one '.' and at least one digit,
// then an optional exponent of an optional sign and digits.
bool IsPlainNumber(const char* first, const char* last)
{
    bool digits = false;
    bool point = false;
    const char* p = first;
    for (; p != last && (IsDigit(*p) || *p == '.'); ++p) {
        if (*p == '.') {
            if (point)
                return false;
            point = true;
        } else {
            digits = true;
        }
    }
    if (!digits)
        return false;
    if (p == last)
        return true;
    if (*p != 'e' && *p != 'E')
        return false;
    ++p;
    if (p != last && (*p == '+' || *p == '-'))
        ++p;
    if (p == last)
        return false;
    for (; p != last; ++p)
        if (!IsDigit(*p))
            return false;
    return true;
}

// The power of ten of the first significant digit of a plain number (0 for
// "1.5", -3 for "0.002e0", 402 for "1e402"), saturated far beyond a double's
// range.
long long DecimalMagnitude(const char* first, const char* last)
{
    long long leading = 0; // digits before the point, from the first nonzero one
    long long zeros = 0;   // zeros after the point before the first nonzero digit
    bool seen = false;     // a nonzero digit was met
    bool point = false;
    const char* p = first;
    for (; p != last && *p != 'e' && *p != 'E'; ++p) {
        if (*p == '.') {
            point = true;
        } else if (!point) {
            if (seen || *p != '0') {
                seen = true;
                ++leading;
            }
        } else if (!seen) {
            if (*p == '0')
                ++zeros;
            else
                seen = true;
        }
    }
    long long exponent = 0;
    if (p != last) {
        ++p;
        const bool down = p != last && *p == '-';
        if (p != last && (*p == '+' || *p == '-'))
            ++p;
        for (; p != last; ++p)
            exponent = std::min(exponent * 10 + (*p - '0'), 1000000000LL);
        if (down)
            exponent = -exponent;
    }
    return (leading > 0 ? leading - 1 : -(zeros + 1)) + exponent;
}

} // namespace

double ParseNumber(const std::string& text)
{
    const double none = std::numeric_limits<double>::quiet_NaN();
    const char* first = text.data();
    const char* last = first + text.size();
    while (first != last && IsBlank(*first))
        ++first;
    while (last != first && IsBlank(last[-1]))
        --last;
    bool negative = false;
    if (first != last && (*first == '+' || *first == '-')) {
        negative = *first == '-';
        ++first;
    }
    if (!IsPlainNumber(first, last))
        return none;
    double value = 0.0;
    const auto result = std::from_chars(first, last, value);
    if (result.ptr != last)
        return none;
    if (result.ec == std::errc::result_out_of_range) {
        // Beyond the range of a double: no number. Too small to hold: 0.
        if (DecimalMagnitude(first, last) >= 0)
            return none;
        value = 0.0;
    } else if (result.ec != std::errc()) {
        return none;
    }
    return negative ? -value : value;
}

std::string NumberText(double value)
{
    if (IsNoNumber(value))
        return std::string();
    if (value == 0.0)
        return "0";
    // Plain digits for the values a user types; the exponent form only for the
    // very large and very small, where plain digits would run long.
    const double size = std::fabs(value);
    const bool plain = size >= 1e-6 && size < 1e15;
    char text[400];
    const auto end = plain ? std::to_chars(text, text + sizeof text, value,
                                           std::chars_format::fixed).ptr
                           : std::to_chars(text, text + sizeof text, value).ptr;
    return std::string(text, end);
}

bool IsNoNumber(double value)
{
    return std::isnan(value);
}

std::string NotANumberMessage(const std::string& field)
{
    return "'" + field + "' value is not a number!     ";
}

void SetValue(QLineEdit& box, double value)
{
    if (IsNoNumber(value))
        return;
    const QString text = QString::fromStdString(NumberText(value));
    if (box.text() == text)
        return;
    box.setText(text);
    box.setCursorPosition(0);
}

double ValueOf(const QLineEdit& box)
{
    return ParseNumber(box.text().toStdString());
}

} // namespace kelvor
