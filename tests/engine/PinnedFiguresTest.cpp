// The figures of a fixed sample of random diagrams, pinned: the final results
// table of each, compared byte for byte with tests/data/engine/pinned. No rule
// is meant to move a figure unnoticed; a change that does fails here.
//
// After a deliberate change of a rule that moves figures, run the test with
// KELVOR_UPDATE_GOLDEN=1 to rewrite the expectations, review the difference,
// and say in the commit which rule moved them and why.

#include "EngineFixtures.h"
#include "RandomDiagrams.h"

#include "engine/ReportText.h"
#include "engine/ResultsTable.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace kelvor {
namespace {

using test::RandomDiagram;
using test::Setting;
using test::Timing;

std::filesystem::path Expectations()
{
    return std::filesystem::path(KELVOR_TEST_DATA) / "engine" / "pinned" / "RandomResults.txt";
}

// What the sample holds, so that it keeps covering every feature.
struct Coverage {
    int byTime = 0, byFailures = 0, phased = 0, events = 0, shelf = 0, ownStock = 0, cold = 0,
        coldWithCrew = 0, crews = 0;
};

void Count(const Document& doc, const Setting& setting, Coverage& c)
{
    (setting.byTime ? c.byTime : c.byFailures) += 1;
    c.phased += doc.NumPhases > 0 ? 1 : 0;
    for (const auto& b : doc.Blocks) {
        c.events += b->IsEvent ? 1 : 0;
        if (b->IsEvent)
            continue;
        c.shelf += b->SparingType == SparingSparePool ? 1 : 0;
        c.ownStock += b->SparingType == SparingOwnStock ? 1 : 0;
        c.cold += b->SparingType == SparingColdPool ? 1 : 0;
        c.coldWithCrew += b->SparingType == SparingColdPool && b->UsesResources ? 1 : 0;
        c.crews += b->UsesResources ? 1 : 0;
    }
}

// One diagram's heading and its results table, a line per row, cells split
// by " | ".
std::string Figures(std::uint64_t seed, Timing timing, Coverage& coverage)
{
    Document doc;
    RandomDiagram diagram(doc, seed, timing);
    const Setting setting = diagram.Build();
    Count(doc, setting, coverage);

    test::EngineRun run(doc);
    run.sim.Options.RunStopByTime = setting.byTime ? 1 : 0;
    run.sim.PhaseSimulationOn = diagram.Phased() ? 1 : 0;
    std::ostringstream out;
    out << "seed " << seed << (timing == Timing::Round ? " round" : " varied") << ", "
        << setting.runs << " runs stopped " << (setting.byTime ? "at " : "after ")
        << RealText(setting.stop) << (setting.byTime ? "" : " failures") << "\n";
    try {
        if (!run.Run(setting.stop, setting.runs)) {
            out << "refused\n\n";
            return out.str();
        }
    } catch (const std::exception& e) {
        out << e.what() << "\n\n";
        return out.str();
    }
    const TextTable& t = *run.sim.FinalResultsTable;
    for (int row = 1; row <= t.Rows(); ++row) {
        for (int col = 1; col <= t.Columns(); ++col)
            out << (col > 1 ? " | " : "") << t.Cell(col, row);
        out << "\n";
    }
    return out.str() + "\n";
}

// Both ranges hold diagrams whose figures hang on fine rules: cold pools whose
// queue order matters (5085, 5103, 6125), runs that end at 0 (5089).
TEST(PinnedFigures, ResultsOfASampleOfRandomDiagramsAreUnchanged)
{
    Coverage coverage;
    std::string all;
    for (std::uint64_t seed = 5081; seed <= 5110; ++seed)
        all += Figures(seed, Timing::Varied, coverage);
    for (std::uint64_t seed = 6101; seed <= 6130; ++seed)
        all += Figures(seed, Timing::Round, coverage);

    EXPECT_GT(coverage.byTime, 15);
    EXPECT_GT(coverage.byFailures, 15);
    EXPECT_GT(coverage.phased, 10);
    EXPECT_GT(coverage.events, 5);
    EXPECT_GT(coverage.shelf, 10);
    EXPECT_GT(coverage.ownStock, 10);
    EXPECT_GT(coverage.cold, 10);
    EXPECT_GE(coverage.coldWithCrew, 3);
    EXPECT_GT(coverage.crews, 10);

    if (std::getenv("KELVOR_UPDATE_GOLDEN")) {
        std::filesystem::create_directories(Expectations().parent_path());
        std::ofstream(Expectations(), std::ios::binary) << all;
        return;
    }
    ASSERT_TRUE(std::filesystem::exists(Expectations())) << Expectations();
    const std::string expected = test::ReadFile(Expectations());
    if (all == expected)
        return;
    // Name the first diagram whose figures moved, and show both.
    std::istringstream want(expected), got(all);
    std::string wantLine, gotLine, heading;
    for (int line = 1; std::getline(want, wantLine); ++line) {
        if (!std::getline(got, gotLine))
            gotLine = "(end)";
        if (wantLine.rfind("seed ", 0) == 0)
            heading = wantLine;
        if (wantLine != gotLine) {
            ADD_FAILURE() << heading << ", line " << line << "\n  expected: " << wantLine
                          << "\n  now:      " << gotLine;
            return;
        }
    }
    ADD_FAILURE() << "the sample now has more lines than its expectations";
}

} // namespace
} // namespace kelvor
