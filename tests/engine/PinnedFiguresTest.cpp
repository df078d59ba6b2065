// The figures of a fixed sample of random diagrams, pinned: the final results
// table of each, and the cost report and node report of those that write
// them, compared byte for byte with tests/data/engine/pinned (the reports'
// CR LF line ends are checked, and kept there as LF). No rule is meant to
// move a figure unnoticed; a change that does fails here.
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
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace kelvor {
namespace {

using test::RandomDiagram;
using test::Setting;
using test::Timing;

std::filesystem::path Expectations()
{
    return std::filesystem::path(KELVOR_TEST_DATA) / "engine" / "pinned" / "RandomResults.txt";
}

// What a diagram of the sample is simulated with besides its setting, by
// seed: cost analysis with the cost report for every other one, the node
// report for two in three and node statistics for one in three; 3, 6, 12
// or 25 runs, and a statistics start with 25 runs.
struct Extras {
    bool costs = false, nodeStats = false, nodeReport = false;
    int runs = 3;
    bool statsStart = false;
};

Extras ExtrasOf(std::uint64_t seed)
{
    const int runs[] = {3, 6, 12, 25};
    return {seed % 2 == 1, seed % 3 == 1, seed % 3 != 0, runs[seed % 4], seed % 4 == 3};
}

// What the sample holds, so that it keeps covering every feature.
struct Coverage {
    int byTime = 0, byFailures = 0, phased = 0, events = 0, shelf = 0, ownStock = 0, cold = 0,
        coldWithCrew = 0, crews = 0;
    // Diagrams with a cost report, a node report, node statistics, a
    // statistics start, more than 3 runs.
    int costed = 0, nodeReports = 0, nodeStats = 0, statsStarts = 0, moreRuns = 0;
    // Cost reports in which a rule of a feature charged something.
    int shelfCost = 0, crewCost = 0, ownStockSpareCost = 0, infiniteSpareCost = 0, coldRepairCost = 0,
        eventCost = 0, phasedOperatingCost = 0;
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

// The amounts of each row of a cost report's section (headed "Block___",
// "Event___" or "Pool____"), by the name in its first 15 characters; "N/A"
// reads as 0.
std::map<std::string, std::vector<double>> CostRows(const std::string& report, const std::string& section)
{
    std::map<std::string, std::vector<double>> rows;
    std::istringstream in(report);
    bool inSection = false;
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.find("____") != std::string::npos) {
            inSection = line.rfind(section, 0) == 0;
            continue;
        }
        if (!inSection || line.size() <= 16 || line.find("Totals") != std::string::npos)
            continue;
        std::string name = line.substr(0, 15);
        name.erase(name.find_last_not_of(' ') + 1);
        std::vector<double> amounts;
        std::istringstream cells(line.substr(16));
        for (std::string cell; cells >> cell;)
            amounts.push_back(cell == "N/A" ? 0.0 : std::strtod(cell.c_str(), nullptr));
        rows[name] = amounts;
    }
    return rows;
}

// Which cost rules of the diagram's features charged something.
void CountCosts(const Document& doc, const std::string& report, Coverage& c)
{
    const auto blocks = CostRows(report, "Block___");
    const auto events = CostRows(report, "Event___");
    const auto pools = CostRows(report, "Pool____");
    // Block rows: initial, operating, repair, spare cost, total.
    const auto charged = [&blocks](const RBDBlockObj& b, std::size_t column) {
        const auto row = blocks.find(b.BlockName);
        return row != blocks.end() && row->second.size() == 5 && row->second[column] > 0.0;
    };
    bool ownStock = false, infinite = false, cold = false, event = false, operating = false;
    for (const auto& b : doc.Blocks) {
        if (b->IsEvent) {
            const auto row = events.find(b->BlockName);
            // Event rows: initial, success and failure cost, total.
            event |= row != events.end() && row->second.size() == 4 &&
                     (row->second[1] > 0.0 || row->second[2] > 0.0);
            continue;
        }
        ownStock |= b->SparingType == SparingOwnStock && charged(*b, 3);
        infinite |= b->SparingType == SparingInfinite && charged(*b, 3);
        cold |= b->SparingType == SparingColdPool && charged(*b, 2);
        operating |= b->UsesPhases && charged(*b, 1);
    }
    // Pool rows: initial cost, new-spares cost, total.
    const auto poolCharged = [&pools](const char* name) {
        const auto row = pools.find(name);
        return row != pools.end() && row->second.size() == 3 && row->second[1] > 0.0;
    };
    c.shelfCost += poolCharged("shelf") ? 1 : 0;
    c.crewCost += poolCharged("crew") ? 1 : 0;
    c.ownStockSpareCost += ownStock ? 1 : 0;
    c.infiniteSpareCost += infinite ? 1 : 0;
    c.coldRepairCost += cold ? 1 : 0;
    c.eventCost += event ? 1 : 0;
    c.phasedOperatingCost += doc.NumPhases > 0 && operating ? 1 : 0;
}

// A report file pinned under `title`; its lines must end in CR LF, and are
// kept with LF alone.
std::string Pinned(const std::string& title, const std::string& report)
{
    std::string text = title + "\n";
    std::size_t from = 0;
    for (std::size_t end = report.find('\n'); end != std::string::npos; end = report.find('\n', from)) {
        if (end == from || report[end - 1] != '\r')
            return text + "(a line without CR LF)\n";
        text += report.substr(from, end - 1 - from) + "\n";
        from = end + 1;
    }
    if (from != report.size())
        text += report.substr(from) + "(no line end)\n";
    return text;
}

// One diagram's heading, its results table, a line per row, cells split by
// " | ", and the reports it writes.
std::string Figures(std::uint64_t seed, Timing timing, Coverage& coverage)
{
    Document doc;
    RandomDiagram diagram(doc, seed, timing);
    const Setting setting = diagram.Build();
    diagram.AddCosts();
    Count(doc, setting, coverage);
    const Extras extras = ExtrasOf(seed);
    const double statsStart = extras.statsStart ? test::StatisticsStart(setting, timing == Timing::Round) : 0.0;

    test::EngineRun run(doc);
    run.sim.Options.RunStopByTime = setting.byTime ? 1 : 0;
    run.sim.PhaseSimulationOn = diagram.Phased() ? 1 : 0;
    std::filesystem::path costReport, nodeReport;
    if (extras.costs)
        costReport = run.Open(run.sim.Files.CostReportFile, run.sim.Options.CostAnalysisOn, "COST.OUT");
    if (extras.nodeReport)
        nodeReport = run.Open(run.sim.Files.NodeReportFile, run.sim.Options.NodeReportOn, "NODES.OUT");
    run.sim.Options.NodeStatsOn = extras.nodeStats ? 1 : 0;
    std::ostringstream out;
    out << "seed " << seed << (timing == Timing::Round ? " round" : " varied") << ", "
        << extras.runs << " runs stopped " << (setting.byTime ? "at " : "after ")
        << RealText(setting.stop) << (setting.byTime ? "" : " failures");
    if (statsStart > 0.0)
        out << ", statistics from " << RealText(statsStart) << (setting.byTime ? "" : " failures");
    out << "\n";
    try {
        if (!run.Run(setting.stop, extras.runs, statsStart)) {
            out << "refused\n\n";
            return out.str();
        }
    } catch (const std::exception& e) {
        out << e.what() << "\n\n";
        return out.str();
    }
    out << test::TableText(*run.sim.FinalResultsTable);
    coverage.nodeStats += extras.nodeStats ? 1 : 0;
    coverage.statsStarts += statsStart > 0.0 ? 1 : 0;
    coverage.moreRuns += extras.runs > 3 ? 1 : 0;
    if (extras.costs) {
        const std::string report = test::ReadFile(costReport);
        out << Pinned("cost report:", report);
        ++coverage.costed;
        CountCosts(doc, report, coverage);
    }
    if (extras.nodeReport) {
        out << Pinned("node report:", test::ReadFile(nodeReport));
        ++coverage.nodeReports;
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
    EXPECT_EQ(coverage.costed, 30);
    EXPECT_EQ(coverage.nodeReports, 40);
    EXPECT_EQ(coverage.nodeStats, 20);
    EXPECT_EQ(coverage.moreRuns, 46);
    EXPECT_GE(coverage.statsStarts, 10);
    // The cost reports reach the cost rules of the features: new spares of
    // the shelf, the crews' time, own stocks, infinite spares, the repairs
    // of blocks on cold standbys, events, and operating costs under phases.
    EXPECT_GE(coverage.shelfCost, 5);
    EXPECT_GE(coverage.crewCost, 5);
    EXPECT_GE(coverage.ownStockSpareCost, 5);
    EXPECT_GE(coverage.infiniteSpareCost, 5);
    EXPECT_GE(coverage.coldRepairCost, 5);
    EXPECT_GE(coverage.eventCost, 5);
    EXPECT_GE(coverage.phasedOperatingCost, 3);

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
