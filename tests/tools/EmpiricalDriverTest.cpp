// kelvor-sim on diagrams whose block fails and is repaired by empirical
// distributions of 1, 3 and 999 points, saved by the program's writer: the
// run goes ahead and Ao follows the means of the interpolated draws.

#include "ToolsTestSupport.h"

#include "model/Distributions.h"
#include "tests/engine/EngineFixtures.h"

#include <gtest/gtest.h>

#include <cmath>

namespace kelvor {
namespace {

using test::DiagramBuilder;
using test::Dist;
using test::InterpolatedMean;
using tooltest::RunSim;
using tooltest::Save;
using tooltest::StopByTime;
using tooltest::TableCells;
using tooltest::TempDir;

// n points from `low` to `high`, rising as the square of their place.
std::vector<double> Points(int n, double low, double high)
{
    std::vector<double> values;
    for (int i = 0; i < n; ++i) {
        const double x = static_cast<double>(i) / (n - 1);
        values.push_back(low + (high - low) * x * x);
    }
    return values;
}


TEST(EmpiricalDriver, BlocksWithEmpiricalTimesSimulate)
{
    struct Case {
        const char* name;
        std::vector<double> failure;
        std::vector<double> repair;
        double length;
        int runs;
    };
    const Case cases[] = {
        // One point draws that value: up 90, down 10, exactly.
        {"1 point", {90.0}, {10.0}, 1000.0, 2},
        // Interpolated means 35 and 10 (the points average 40 and 10).
        {"3 points", {10.0, 20.0, 90.0}, {5.0, 10.0, 15.0}, 180000.0, 10},
        {"999 points", Points(999, 20.0, 180.0), Points(999, 2.0, 20.0), 300000.0, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        Document doc;
        DiagramBuilder d(doc);
        RBDNodeObj& start = d.Start();
        RBDNodeObj& end = d.End();
        RBDBlockObj& a = d.Block("A", Dist{EmpiricalDistCode, c.failure},
                                 Dist{EmpiricalDistCode, c.repair});
        d.Chain(start, {&a}, end);
        StopByTime(doc, c.length, c.runs);
        Save(doc, dir.Path(), "EMP.RBD");

        const auto r = RunSim({dir / "EMP.RBD"});
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.err, "");
        const auto rows = TableCells(r.out);
        ASSERT_GE(rows.size(), 2u);
        const std::vector<std::string>& ao = rows[1];
        ASSERT_EQ(ao.size(), 6u);
        EXPECT_EQ(ao[0], "Ao");
        const double up = InterpolatedMean(c.failure);
        const double down = InterpolatedMean(c.repair);
        const double analytic = up / (up + down);
        if (c.failure.size() == 1) {
            EXPECT_EQ(ao, (std::vector<std::string>{"Ao", "0.900000000", "0.900000000",
                                                    "0.900000000", "0.000000000", ""}));
            continue;
        }
        // The table's deviation has divisor n: the standard error of the mean
        // over runs is sd / sqrt(n - 1).
        const double se = std::stod(ao[4]) / std::sqrt(c.runs - 1.0);
        EXPECT_GT(se, 0.0);
        EXPECT_LT(se, 0.002);
        EXPECT_NEAR(std::stod(ao[1]), analytic, 4.5 * se) << "standard error " << se;
    }
}

} // namespace
} // namespace kelvor
