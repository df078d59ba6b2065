// Empirical data files: counting, the zero rules, the corrections with their
// alerts and the limit of 999 points.

#include <gtest/gtest.h>

#include "files/EmpiricalData.h"
#include "tests/files/FilesTestSupport.h"
#include "tests/support/RecordingAlerts.h"

namespace kelvor {
namespace {

struct Read {
    std::vector<double> points;
    std::vector<RecordingAlerts::Alert> alerts;
};

// The recorder lives only inside this call, so its alerts are copied out before it and the
// document that points at it go out of scope.
Read ReadText(const std::string& text)
{
    RecordingAlerts alerts;
    Document doc;
    doc.Alerts = &alerts;
    Read r;
    r.points = ReadEmpiricalText(doc, text);
    r.alerts = alerts.alerts;
    return r;
}

std::string Repeat(const std::string& item, int times)
{
    std::string text;
    for (int i = 0; i < times; ++i)
        text += item;
    return text;
}

TEST(EmpiricalData, CountsUpToTheLastValueThatIsNotZero)
{
    struct Case {
        std::string text;
        std::vector<double> points;
    };
    // Trailing zeros are dropped but zeros before a later nonzero value stay; tokens may be split
    // by spaces, tabs or CR LF, and nan ends the list like any other non-number.
    const Case cases[] = {
        {"5 0 3 0 0", {5.0, 0.0, 3.0}},
        {"", {}},
        {"0 0 0\r\n0", {}},
        {"1.5\t2\r\n\r\n  3e2\n4", {1.5, 2.0, 300.0, 4.0}},
        {"3 abc 4", {3.0}},            // a token that is not a number ends the list
        {"2 nan 4", {2.0}},
        {"2" + Repeat(" 0", 999) + " 7", {2.0}}, // 999 zeros end the count
    };
    for (const Case& c : cases) {
        // Only the first 30 characters go into the trace, since one case is about 2000 characters
        // long.
        SCOPED_TRACE(c.text.substr(0, 30));
        const Read r = ReadText(c.text);
        EXPECT_EQ(r.points, c.points);
        // None of these inputs, including the run of 999 zeros, raises an alert.
        EXPECT_TRUE(r.alerts.empty());
    }
}

TEST(EmpiricalData, OutOfRangeValuesAreCorrectedWithAnAlertEach)
{
    // -inf counts as a negative, unlike nan, and the maximum itself passes unchanged: five values,
    // three corrections, each alert naming its point counted from 1.
    const Read r = ReadText("-4 2 1e12 -inf 999999999.999999");
    EXPECT_EQ(r.points, (std::vector<double>{0.0, 2.0, 999999999.999999, 0.0, 999999999.999999}));
    ASSERT_EQ(r.alerts.size(), 3u);
    EXPECT_EQ(r.alerts[0].lines,
              std::vector<std::string>{"Negative number not allowed. Data Point 1 being entered as zero!     "});
    EXPECT_TRUE(r.alerts[0].isError);
    EXPECT_EQ(r.alerts[1].lines,
              std::vector<std::string>{"Data point 3 being reduced to the max number of 999,999,999.999999!     "});
    EXPECT_EQ(r.alerts[2].lines,
              std::vector<std::string>{"Negative number not allowed. Data Point 4 being entered as zero!     "});
}

TEST(EmpiricalData, MoreThan999PointsKeepTheFirst999AndTellTheUser)
{
    // 998 zeros do not end the count: 1000 points, of which 999 are kept.
    Read r = ReadText("2" + Repeat(" 0", 998) + " 7");
    // The last kept point is the last of the 998 zeros; the 7 is the point beyond the limit.
    ASSERT_EQ(r.points.size(), 999u);
    EXPECT_EQ(r.points.front(), 2.0);
    EXPECT_EQ(r.points.back(), 0.0);
    ASSERT_EQ(r.alerts.size(), 1u);
    EXPECT_EQ(r.alerts[0].lines,
              std::vector<std::string>{"The file holds 1000 data points; only the first 999 are used.     "});
    // Dropping points is a warning, not an error.
    EXPECT_FALSE(r.alerts[0].isError);

    std::string text;
    for (int i = 1; i <= 1500; ++i)
        text += std::to_string(i) + "\r\n";
    r = ReadText(text);
    ASSERT_EQ(r.points.size(), 999u);
    EXPECT_EQ(r.points[998], 999.0);
    ASSERT_EQ(r.alerts.size(), 1u);

    // Exactly 999 points is within the limit and raises nothing.
    r = ReadText(Repeat("1 ", 999));
    EXPECT_EQ(r.points.size(), 999u);
    EXPECT_TRUE(r.alerts.empty());
}

TEST(EmpiricalData, ReadsAFileAndNothingFromAMissingOne)
{
    testing::TempDir dir;
    testing::WriteBytes(dir.Path() / "PTS.DAT", "10 20\r\n30\r\n");
    Document doc;
    EXPECT_EQ(ReadEmpiricalData(doc, dir.Path() / "PTS.DAT"), (std::vector<double>{10, 20, 30}));
    // A file that cannot be found yields no points.
    EXPECT_TRUE(ReadEmpiricalData(doc, dir.Path() / "NONE.DAT").empty());
}

} // namespace
} // namespace kelvor
