/*
 * Checks FormatReal and FormatInt against C's snprintf with "%*.*f" and "%*lld", with width and
 * decimals passed the same way to both, so each case must match byte for byte. It also pins some
 * texts literally and checks RoundTripDecimals against a table. A last test checks that the output
 * stays the same under a locale whose decimal point is a comma. Expected strings always come from
 * the "C" locale, and LocaleGuard restores the previous locale when a test ends.
 */
#include "platform/text/NumberText.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstdio>
#include <limits>
#include <string>
#include <vector>

namespace kelvor::text {
namespace {

// Width and decimals go to printf's '*' width and '.*' precision: a negative width means
// left-justified, and a negative precision counts as none given, which is six decimals.
struct RealCase {
    double value;
    int width;
    int decimals;
};

struct IntCase {
    long long value;
    int width;
};

const double kInf = std::numeric_limits<double>::infinity();

// Covers signed zero, exact binary halves for round-to-even, a tiny negative that rounds to zero,
// values wider than their field, the largest and smallest positive doubles, 40 decimals, negative
// width and precision, infinities and NaN.
const std::vector<RealCase> kRealCases = {
    {0.0, 8, 6},           {-0.0, 10, 6},        {12.5, 0, 6},        {0.125, 8, 2},
    {0.375, 8, 2},         {2.5, 4, 0},          {3.5, 4, 0},         {-2.5, 4, 0},
    {-0.0004, 8, 3},       {-0.4, 0, 0},         {1e20, 20, 6},       {1e20, 8, 2},
    {-1e20, 12, 0},        {1.7976931348623157e308, 20, 2},            {5e-324, 30, 6},
    {999999999.999999, 20, 6},                   {999999999.9999995, 20, 6},
    {1.0 / 3.0, 20, 17},   {2.0 / 3.0, 8, 3},    {1234.5678, 12, 2},  {-1234.5678, 12, 2},
    {0.1, 0, 40},          {123.456, 3, 1},      {1.005, 8, 2},       {0.5, -8, 1},
    {7.25, 10, -1},        {kInf, 8, 2},         {-kInf, 8, 2},       {std::nan(""), 8, 2},
};

const std::vector<IntCase> kIntCases = {
    {0, 6},      {7, 6},    {-7, 6},       {123456, 6}, {1234567, 6},     {-123456, 6},
    {42, 0},     {42, 1},   {42, -6},      {-1, 3},     {std::numeric_limits<long long>::max(), 10},
    {std::numeric_limits<long long>::min(), 25},
};

std::string PrintfReal(const RealCase& c)
{
    // The longest case fits: the largest double at 2 decimals is 309 digits plus ".00", 312
    // characters.
    char buffer[512];
    std::snprintf(buffer, sizeof buffer, "%*.*f", c.width, c.decimals, c.value);
    return buffer;
}

std::string PrintfInt(const IntCase& c)
{
    // The longest integer text is the minimum long long, 20 characters, padded to 25.
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%*lld", c.width, c.value);
    return buffer;
}

// Restores the C library's locale when a test changes it.
class LocaleGuard {
public:
    // Later setlocale calls may overwrite the name setlocale returns, so it is copied into a
    // string before the test changes the locale.
    LocaleGuard() : saved_(std::setlocale(LC_ALL, nullptr)) {}
    ~LocaleGuard() { std::setlocale(LC_ALL, saved_.c_str()); }

private:
    std::string saved_;
};

TEST(NumberText, MatchesPrintfInTheCLocale)
{
    LocaleGuard guard;
    ASSERT_NE(std::setlocale(LC_ALL, "C"), nullptr);
    for (const RealCase& c : kRealCases)
        EXPECT_EQ(FormatReal(c.value, c.width, c.decimals), PrintfReal(c))
            << "value " << c.value << " width " << c.width << " decimals " << c.decimals;
    for (const IntCase& c : kIntCases)
        EXPECT_EQ(FormatInt(c.value, c.width), PrintfInt(c))
            << "value " << c.value << " width " << c.width;
}

// The decimals a value needs to read back as itself, from a field's own up to
// the most that are written.
TEST(NumberText, RoundTripDecimalsAreTheFewestThatGiveTheValueBack)
{
    struct Case {
        double value;
        int fewest;
        int decimals;
    };
    // Each case is value, fewest decimals, expected result, with at most 6 allowed: 12.125 needs 3
    // though 2 are asked; 1e-7 and 0.1234567 cannot read back within 6 and get the maximum;
    // infinity and NaN get the fewest.
    const Case cases[] = {
        {0.5, 3, 3},          {1200.0, 2, 2},     {-0.0, 2, 2},        {1e300, 2, 2},
        {0.9995, 3, 4},       {0.0004, 3, 4},     {12.125, 2, 3},      {-12.125, 2, 3},
        {150.0049, 2, 4},     {12.0833, 3, 4},    {0.000001, 3, 6},    {999999999.999999, 3, 6},
        {0.1234567, 3, 6},    {1e-7, 2, 6},       {kInf, 3, 3},        {std::nan(""), 3, 3},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RoundTripDecimals(c.value, c.fewest, 6), c.decimals) << "value " << c.value;
}

TEST(NumberText, KnownTexts)
{
    // Exact halves round to even, as printf does; wide values widen the field.
    EXPECT_EQ(FormatReal(0.125, 0, 2), "0.12");
    EXPECT_EQ(FormatReal(0.375, 0, 2), "0.38");
    // -0.0004 rounds to zero at three decimals but keeps its minus sign.
    EXPECT_EQ(FormatReal(-0.0004, 8, 3), "  -0.000");
    // The 24-character text overflows the width of 8 and is written in full, never cut.
    EXPECT_EQ(FormatReal(1e20, 8, 2), "100000000000000000000.00");
    EXPECT_EQ(FormatReal(12.5, 20, 6), "           12.500000");
    EXPECT_EQ(FormatInt(1234567, 6), "1234567");
    EXPECT_EQ(FormatInt(-42, 6), "   -42");
    EXPECT_EQ(FormatInt(42, -6), "42    ");

    std::string out = "x=";
    AppendInt(out, 3, 4);
    AppendReal(out, 0.5, 6, 2);
    // Each append pads its own field: 3 at width 4 gives "   3", and 0.5 at width 6 gives "
    // 0.50".
    EXPECT_EQ(out, "x=   3  0.50");
}

TEST(NumberText, SameBytesUnderACommaDecimalLocale)
{
    // Built under "C" in an inner scope whose guard restores the locale before the switch below.
    std::vector<std::string> expectedReals;
    std::vector<std::string> expectedInts;
    {
        LocaleGuard guard;
        ASSERT_NE(std::setlocale(LC_ALL, "C"), nullptr);
        for (const RealCase& c : kRealCases)
            expectedReals.push_back(PrintfReal(c));
        for (const IntCase& c : kIntCases)
            expectedInts.push_back(PrintfInt(c));
    }

    LocaleGuard guard;
    if (std::setlocale(LC_ALL, "de_DE.UTF-8") == nullptr)
        GTEST_SKIP() << "locale de_DE.UTF-8 is not installed";
    ASSERT_STREQ(std::localeconv()->decimal_point, ",");
    ASSERT_NE(PrintfReal({0.5, 0, 1}), "0.5"); // the locale really is in force

    // Case i pairs with the entry built in the same order, so passing shows the formatters ignore
    // the comma decimal point now in force.
    for (std::size_t i = 0; i < kRealCases.size(); ++i) {
        const RealCase& c = kRealCases[i];
        EXPECT_EQ(FormatReal(c.value, c.width, c.decimals), expectedReals[i])
            << "value " << c.value << " width " << c.width << " decimals " << c.decimals;
    }
    for (std::size_t i = 0; i < kIntCases.size(); ++i)
        EXPECT_EQ(FormatInt(kIntCases[i].value, kIntCases[i].width), expectedInts[i]);
}

} // namespace
} // namespace kelvor::text
