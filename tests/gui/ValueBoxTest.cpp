// The value box module: which texts are numbers, how numbers are shown, and
// that a box holding no number keeps its text when the dialog writes NaN back.

#include <gtest/gtest.h>

#include <QLineEdit>

#include <cmath>
#include <string>

#include "dialogs/ValueBox.h"

namespace kelvor {
namespace {

TEST(ValueBoxTest, NumbersAndNoNumbers)
{
    const struct {
        const char* text;
        double value;
    } numbers[] = {{"0", 0.0},        {"12.5", 12.5},     {"  12.5 ", 12.5},  {"\t7\t", 7.0},
                   {".5", 0.5},        {"5.", 5.0},        {"-2.5", -2.5},     {"+1", 1.0},
                   {"1e3", 1000.0},    {"1E3", 1000.0},    {"2.5e-3", 0.0025}, {"1e+2", 100.0},
                   {"1e-400", 0.0},    {"-1e-400", -0.0},  {"0.0000004", 4e-7},
                   {"999999999.999999", 999999999.999999}};
    for (const auto& n : numbers) {
        SCOPED_TRACE(n.text);
        EXPECT_EQ(ParseNumber(n.text), n.value);
    }
    // An empty box is no number, like every other text that is not one.
    for (const char* bad : {"", "   ", "abc", "1,5", "2000 h", "1e400", "-1e400", "inf", "nan",
                            "-", "+", ".", "1.2.3", "12x", "e5", "1e", "1e+", "0x10", "--1",
                            "1 000", "١٢"})
        EXPECT_TRUE(IsNoNumber(ParseNumber(bad))) << bad;
}

TEST(ValueBoxTest, ShownNumbersReadBackExactly)
{
    for (double v : {0.0, 1.0, 720.0, 0.8, 0.1 + 0.2, 100.0 / 3.0, 999999999.999999, 1e15,
                     -2.5, 1.23456789, 4e-7, 1e-300, 1e300})
        EXPECT_EQ(ParseNumber(NumberText(v)), v) << NumberText(v);
    EXPECT_EQ(NumberText(720.0), "720");
    EXPECT_EQ(NumberText(10000000.0), "10000000");
    EXPECT_EQ(NumberText(0.8), "0.8");
    EXPECT_EQ(NumberText(1.23456789), "1.23456789");
    EXPECT_EQ(NumberText(4e-7), "4e-07");
    EXPECT_EQ(NumberText(1e20), "1e+20");
}

TEST(ValueBoxTest, BoxKeepsTheTextThatIsNoNumber)
{
    QLineEdit box;
    SetValue(box, 1.23456789);
    EXPECT_EQ(box.text(), "1.23456789");
    EXPECT_EQ(ValueOf(box), 1.23456789);
    box.setText("2000 h");
    EXPECT_TRUE(IsNoNumber(ValueOf(box)));
    SetValue(box, ValueOf(box));
    EXPECT_EQ(box.text(), "2000 h");
    box.clear();
    EXPECT_TRUE(IsNoNumber(ValueOf(box)));
    EXPECT_EQ(NotANumberMessage("Failure Mean"), "'Failure Mean' value is not a number!     ");
}

} // namespace
} // namespace kelvor
