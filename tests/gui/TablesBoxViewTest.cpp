// The tables view's pages for Lesson3, their sort orders, the distribution
// editor's Apply, and the results page from a simulation run by the engine.

#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>

#include "dialogs/TablesView.h"
#include "dialogs/ValueBox.h"
#include "engine/Reports.h"
#include "files/RBDFile.h"
#include "model/Block.h"
#include "model/Distributions.h"
#include "model/Document.h"
#include "model/Pools.h"
#include "tests/engine/EngineFixtures.h"

namespace kelvor {
namespace {

std::string ExamplesDir()
{
    return std::string(KELVOR_TEST_DATA) + "/../../resources/examples/";
}

// A failing ASSERT_EQ here returns from this helper only, so the test that called it keeps running
// on whatever the document then holds.
void LoadLesson3(Document& doc)
{
    ASSERT_EQ(ReadRBDFile(doc, ExamplesDir(), "Lesson3.rbd").status, DiagramOpenStatus::Opened);
}

std::vector<std::string> Column(const CellTable& t, int c)
{
    std::vector<std::string> out;
    for (int l = 1; l < t.Lines(); ++l)
        out.push_back(t.Cell(c, l));
    return out;
}

using Names = std::vector<std::string>;

// Lesson3 has plain blocks but no events and no engine results, so only the block pages show and
// the events table keeps just its header line. Column 0 of every row is empty and column 1 holds
// the block name.
TEST(TablesBoxView, Lesson3PagesRowByRow)
{
    Document doc;
    LoadLesson3(doc);
    TablesView v(doc);
    v.Setup();
    EXPECT_TRUE(v.BlockPagesShown);
    EXPECT_FALSE(v.EventsPageShown);
    EXPECT_FALSE(v.ResultsPageShown);
    // Row 3 is Pump_A because rows start in name order, as the next test checks: Compressor,
    // Main_Generator, Pump_A, Pump_B.
    EXPECT_EQ(v.GenTable.Row(3), (Names{"", "Pump_A", "No", "N/A", "4.000000", "C", "C",
                                        "Technicians", "2", "1", "Dep"}));
    EXPECT_EQ(v.GenTable.Row(1), (Names{"", "Compressor", "No", "N/A", "N/A", "C", "C",
                                        "Technicians", "2", "2", "Dep"}));
    // The parameter cells are cut to seven characters each ("1.50000", "2000.00", "12.0000"), as
    // the NumberCell cases further down show; columns a distribution does not use stay empty.
    EXPECT_EQ(v.DistroTable.Row(3), (Names{"", "Pump_A", "Weibull", "1.50000", "2000.00",
                                           "0.00000", "", "Lognormal", "12.0000", "4.00000", "",
                                           ""}));
    // N/A fills each cell that does not apply to the block's sparing type, such as the pool
    // columns of a Custom block or the switch columns of a Spare Pool block.
    EXPECT_EQ(v.RepTable.Row(1), (Names{"", "Compressor", "Custom", "1", "1", "4380.000000",
                                        "168.000000", "N/A", "N/A", "N/A", "N/A"}));
    EXPECT_EQ(v.RepTable.Row(2), (Names{"", "Main_Generator", "Cold Pool", "1", "N/A", "N/A",
                                        "N/A", "Standby_Gens", "0.900", "0.100000", "2.000000"}));
    EXPECT_EQ(v.RepTable.Row(3), (Names{"", "Pump_A", "Spare Pool", "1", "1", "2190.000",
                                        "96.00000", "Pump_Spares", "N/A", "N/A", "N/A"}));
    EXPECT_EQ(v.CostTable.Row(2), (Names{"", "Main_Generator", "40000.000000", "15000.000000",
                                         "12.000000", "150.000000", "95.000000"}));
    // Row 0 is the header line; CostKey's numbers below match these positions: Block Name 1,
    // Initial Cost 2, Spare Cost 3, Operate 4, Repair 5, Resource Cost 6.
    EXPECT_EQ(v.CostTable.Row(0), (Names{"", "Block Name", "Initial Cost", "Spare Cost",
                                         "Operate $/Time", "Repair $/Time",
                                         "Resource Cost"}));
    // One line means the header alone.
    EXPECT_EQ(v.EventsTable.Lines(), 1);
}

// Checks the default name order on three pages, then how the sort methods order equal keys, and
// that numeric columns compare as numbers.
TEST(TablesBoxView, Lesson3SortOrders)
{
    Document doc;
    LoadLesson3(doc);
    TablesView v(doc);
    v.Setup();
    const Names byName{"Compressor", "Main_Generator", "Pump_A", "Pump_B"};
    EXPECT_EQ(Column(v.GenTable, 1), byName);
    EXPECT_EQ(Column(v.DistroTable, 1), byName);
    EXPECT_EQ(Column(v.CostTable, 1), byName);
    // Equal keys: a later block goes before the earlier ones.
    v.SortGeneralRows(TablesView::GeneralKey("Dependency"));
    EXPECT_EQ(Column(v.GenTable, 1), (Names{"Main_Generator", "Pump_A", "Pump_B", "Compressor"}));
    // Types sort as texts in alphabetical order, and the two Spare Pool rows end up side by side.
    v.SortReplacementRows(TablesView::ReplacementKey("Type"));
    EXPECT_EQ(Column(v.RepTable, 2), (Names{"Cold Pool", "Custom", "Spare Pool", "Spare Pool"}));
    // Costs compare as numbers, not as texts (where 20000 would come before 3000).
    v.SortCostRows(TablesView::CostKey("Initial Cost"));
    EXPECT_EQ(Column(v.CostTable, 2),
              (Names{"3000.000000", "3000.000000", "20000.000000", "40000.000000"}));
    // Equal numbers: the later block first, as for texts.
    EXPECT_EQ(Column(v.CostTable, 1), (Names{"Pump_B", "Pump_A", "Compressor", "Main_Generator"}));
    // A key name that matches no column gives 0; a known name gives the index of its column in the
    // header row.
    EXPECT_EQ(TablesView::GeneralKey("Nonsense"), 0);
    EXPECT_EQ(TablesView::CostKey("Repair $/Time"), 5);
    // The distribution rows name their blocks.
    for (int r = 1; r <= 4; ++r)
        EXPECT_EQ(v.BlockOfDistRow(r)->BlockName, v.DistroTable.Cell(1, r));
}

// Block 1 is made to use no resources, so its Resource Cost cell (column 6) reads "N/A". Sorting
// by that column must put the numbers in ascending order and the "N/A" row last, instead of
// comparing it as a text or as zero.
TEST(TablesBoxView, ResourceCostsSortByNumberWithoutResourcesLast)
{
    Document doc;
    LoadLesson3(doc);
    doc.FindBlock(1)->UsesResources = 0;
    TablesView v(doc);
    v.Setup();
    v.SortCostRows(TablesView::CostKey("Resource Cost"));
    const Names costs = Column(v.CostTable, 6);
    ASSERT_EQ(costs.size(), 4u);
    EXPECT_EQ(costs.back(), "N/A");
    // Compares neighbouring pairs among the first three cells only (i = 1 and 2); std::stod would
    // throw on the "N/A" in the last cell.
    for (std::size_t i = 1; i + 1 < costs.size(); ++i)
        EXPECT_LE(std::stod(costs[i - 1]), std::stod(costs[i]));
}

// After blocks 2 and 4 are made independent, two rows read "Ind" and two read "Dep". A Dependency
// sort must group both "Ind" rows ahead of both "Dep" rows, whichever block ids they came from.
TEST(TablesBoxView, DependencySortPutsEveryIndBeforeEveryDep)
{
    Document doc;
    LoadLesson3(doc);
    doc.FindBlock(2)->DependsOnSystem = 0;
    doc.FindBlock(4)->DependsOnSystem = 0;
    TablesView v(doc);
    v.Setup();
    // The key is given as a raw number: 10 is the Dependency column, the last cell of a general
    // row, and the same index Column reads below.
    v.SortGeneralRows(10);
    EXPECT_EQ(Column(v.GenTable, 10), (Names{"Ind", "Ind", "Dep", "Dep"}));
}

// An event's costs show cut toward zero, every digit of them: also those
// beyond the range of a 64-bit integer, which no file or dialog gives.
TEST(TablesBoxView, EventCostsShowWholeHoweverLarge)
{
    // The document starts empty; each row of costs below becomes one event built by hand.
    Document doc;
    // The first row holds magnitudes past 2^63. The second starts at exactly 2^63, one past the
    // largest 64-bit signed integer. Cutting toward zero turns -0.75 into "0", 12.9 into "12" and
    // -7.9 into "-7".
    const double costs[][3] = {{1e19, -2.5e19, -0.75}, {9223372036854775808.0, 12.9, -7.9}};
    for (const auto& c : costs) {
        RBDBlockObj& e = doc.NewBlock();
        // Starts from the default block template, so every field the event setters below leave
        // alone already holds a value.
        e.SetBlockData(DefaultBlockTemplateData());
        // The block id goes into the name, which keeps the two events' names distinct.
        e.BlockName = "Valve" + std::to_string(e.Id);
        e.IsEvent = 1;
        e.FailureDist = PointEstimateDistCode;
        e.FailureParamCount = 1;
        e.FailureParams = {0.5};
        // Only the first three costs are shown in event rows (cells 4 to 6); the fourth is set to
        // 0 and never checked.
        e.SetCosts({c[0], c[1], c[2], 0.0});
    }
    TablesView v(doc);
    v.Setup();
    // Three lines: the header plus one line per event.
    ASSERT_EQ(v.EventsTable.Lines(), 3);
    const Names first = v.EventsTable.Row(1);
    const Names second = v.EventsTable.Row(2);
    EXPECT_EQ((Names{first[4], first[5], first[6]}),
              (Names{"10000000000000000000", "-25000000000000000000", "0"}));
    EXPECT_EQ((Names{second[4], second[5], second[6]}), (Names{"9223372036854775808", "12", "-7"}));
}

TEST(TablesBoxView, DistributionEditorOffersTheBlocksValuesAndAppliesGoodOnes)
{
    Document doc;
    LoadLesson3(doc);
    // Cleared so the checks below show whether Apply marked the document modified.
    doc.DiagramModified = 0;
    TablesView v(doc);
    v.Setup();
    const int row = 3; // Pump_A: Weibull 1.5, 2000, 0; Lognormal 12, 4
    RBDBlockObj& b = *v.BlockOfDistRow(row);
    TablesDistEditor e = v.SelectDistRow(row);
    EXPECT_EQ(e.FailureHeader, "   WEIBULL");
    EXPECT_EQ(e.RepairHeader, "LOGNORMAL");
    // Boxes 0 to 3 are the failure side and 4 to 7 the repair side. Weibull fills three failure
    // boxes and Lognormal two repair boxes, so boxes 3, 6 and 7 are off.
    EXPECT_EQ(e.Enabled, (std::array<bool, 8>{true, true, true, false, true, true, false, false}));
    EXPECT_TRUE(e.ApplyEnabled);
    // The editor offers the block's double, 2000, not the text of the cell.
    EXPECT_EQ(e.Values[1], 2000.0);

    // Unchanged values: nothing applied, no message.
    EXPECT_TRUE(v.ApplyDistRow(row, e.Values).empty());
    // Still 0, so applying the values the editor offered changed nothing.
    EXPECT_EQ(doc.DiagramModified, 0);

    // A bad failure value and a good repair value: the repair side is applied.
    std::array<double, 8> values = e.Values;
    // -5 breaks the failure scale's lower bound; 12.3456789 changes the first repair value.
    values[1] = -5.0;
    values[4] = 12.3456789;
    // Each refused side gives one message, and that side is left untouched in both the block and
    // the table. The other side is still stored.
    EXPECT_EQ(v.ApplyDistRow(row, values),
              (std::vector<std::string>{"Failure scale must be greater than or equal to 0.000001!     "}));
    EXPECT_EQ(b.FailureParams[1], 2000.0);
    EXPECT_EQ(v.DistroTable.Cell(4, row), "2000.00");
    EXPECT_EQ(b.RepairParams[0], 12.3456789); // the real value, not the cell's seven characters
    // The cell keeps only seven characters, while the block above keeps every digit.
    EXPECT_EQ(v.DistroTable.Cell(8, row), "12.3456");
    // Storing only one side is enough to mark the document modified.
    EXPECT_EQ(doc.DiagramModified, 1);
}

// With repair code 18 and one parameter, the editor reads the block as having no repair: header
// "[None]", and box 4 with no label and disabled. A line past the table's end, such as 99, gives
// an editor whose Apply is off.
TEST(TablesBoxView, NoRepairBlockOffersNoRepairBoxAndHeaderNone)
{
    Document doc;
    LoadLesson3(doc);
    RBDBlockObj& b = *doc.FindBlock(1);
    b.RepairDist = 18;
    b.RepairParamCount = 1;
    TablesView v(doc);
    v.Setup();
    int row = 1;
    while (v.BlockOfDistRow(row) != &b)
        ++row;
    const TablesDistEditor e = v.SelectDistRow(row);
    EXPECT_EQ(e.RepairHeader, "[None]");
    EXPECT_EQ(e.Labels[4], "");
    EXPECT_FALSE(e.Enabled[4]);
    EXPECT_FALSE(v.SelectDistRow(99).ApplyEnabled);
}

// An empirical side offers no value box and is left as it is by Apply; the
// other side of the same block is checked and applied as usual.
TEST(TablesBoxView, EmpiricalSideIsKeptWhenTheOtherSideIsApplied)
{
    // Runs twice: once with the three points as the failure side and once as the repair side, with
    // an exponential distribution on the other side each time.
    const std::vector<double> points{10.0, 20.0, 90.0};
    for (const bool failureSide : {true, false}) {
        SCOPED_TRACE(failureSide ? "empirical failures" : "empirical repairs");
        Document doc;
        const test::Dist empirical{EmpiricalDistCode, points};
        test::SeriesDiagram(doc, 1, failureSide ? empirical : test::Exponential(100.0),
                            failureSide ? test::Exponential(10.0) : empirical);
        RBDBlockObj& b = *doc.FindBlock(1);
        doc.DiagramModified = 0;
        TablesView v(doc);
        v.Setup();
        const TablesDistEditor e = v.SelectDistRow(1);
        EXPECT_EQ(failureSide ? e.FailureHeader : e.RepairHeader, "EMPIRICAL");
        // offered is the first box of the non-empirical side. kept is the first box of the
        // empirical side, whose four boxes must all be off.
        const std::size_t offered = failureSide ? 4 : 0; // the first box of the other side
        const std::size_t kept = failureSide ? 0 : 4;
        EXPECT_TRUE(e.ApplyEnabled);
        for (std::size_t i = kept; i < kept + 4; ++i)
            EXPECT_FALSE(e.Enabled[i]) << i;
        EXPECT_TRUE(e.Enabled[offered]);

        std::array<double, 8> values = e.Values;
        // Only the offered box changes. Apply returns no messages, stores 25 on that side, and
        // leaves the empirical points and their count of 3 as they were.
        values[offered] = 25.0;
        EXPECT_EQ(v.ApplyDistRow(1, values), std::vector<std::string>{});
        EXPECT_EQ(failureSide ? b.RepairParams[0] : b.FailureParams[0], 25.0);
        EXPECT_EQ(failureSide ? b.FailureParams : b.RepairParams, points);
        EXPECT_EQ(failureSide ? b.FailureParamCount : b.RepairParamCount, 3);
        EXPECT_EQ(doc.DiagramModified, 1);
    }
}

// The power of ten of a number text's last shown digit: 1e-5 for "0.00001",
// 1 for "2500" or "25000000".
double LastDigitUnit(const std::string& text)
{
    // Counts the digits after the point: "0.00001" has 5, giving 1e-5. A text with no point,
    // including an exponent form such as "1e-07", gets 0 decimals and a unit of 1.
    const std::size_t point = text.find('.');
    const std::size_t decimals = point == std::string::npos ? 0 : text.size() - point - 1;
    return std::pow(10.0, -static_cast<double>(decimals));
}

// Each case gives a value, a width and the exact cell expected. The width `whole` (npos) sets no
// limit, so the cell keeps the full six "%lf" decimals, as in "0.125000".
TEST(TablesBoxView, NumberCellsDropDecimalsOnlyAndNeverReadZeroForANonZeroValue)
{
    constexpr std::size_t whole = std::string::npos;
    const struct {
        double value;
        std::size_t width;
        std::string cell;
    } cases[] = {
        // Digits before the point always show whole: the cell runs wider.
        {25000000.0, 7, "25000000"},
        {25000000.0, 8, "25000000"},
        {-25000000.0, 7, "-25000000"},
        {123456789.0, 8, "123456789"},
        {1e20, 8, "100000000000000000000"},
        {99999999.9999999, 8, "100000000"},
        // Decimals as far as they fit; no bare point.
        {2190.0, 8, "2190.000"},
        {4.0, 8, "4.000000"},
        {0.9, 5, "0.900"},
        {12.3456789, 7, "12.3456"},
        {12345.678, 7, "12345.6"},
        {123456.78, 7, "123456"},
        {1234567.5, 7, "1234567"},
        {-1.5, 7, "-1.5000"},
        {-123.456, 5, "-123"},
        // Values that round up in the six decimals.
        {9.9999999, 7, "10.0000"},
        {9.9999999, 5, "10.00"},
        // A non-zero value never reads 0: the shortest exact text instead.
        {0.000004, 7, "0.000004"},
        {0.0000049, 7, "0.0000049"},
        {1e-7, 7, "1e-07"},
        {-0.000004, 7, "-0.000004"},
        {-1e-7, 7, "-1e-07"},
        {0.000004, 5, "0.000004"},
        {4e-7, whole, "4e-07"},
        {0.00001234, 7, "0.00001"},
        // Zero stays the "%lf" zero.
        {0.0, 7, "0.00000"},
        {0.0, whole, "0.000000"},
        {0.125, whole, "0.125000"},
        {40000.0, whole, "40000.000000"},
    };
    // For each case: when the cell equals NumberText, the shortest exact text, it must read back
    // to the same double. Otherwise it must lie within one unit of its last digit: "12.3456"
    // differs from 12.3456789 by 0.0000789, which is under 1e-4.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        SCOPED_TRACE(c.width);
        const std::string cell = NumberCell(c.value, c.width);
        EXPECT_EQ(cell, c.cell);
        // The cell never differs from the value by a unit of its last shown digit.
        const double shown = ParseNumber(cell);
        if (cell == NumberText(c.value))
            EXPECT_EQ(shown, c.value);
        else
            EXPECT_LT(std::fabs(shown - c.value), LastDigitUnit(cell));
        // Zero reads as zero, and no other value does.
        EXPECT_EQ(shown == 0.0, c.value == 0.0);
    }
}

// Big and tiny values on every page of the view, as the row writers put them.
TEST(TablesBoxView, BigAndTinyValuesShowOnEveryPage)
{
    // Puts big, tiny and negative values into fields shown on the general, distribution,
    // replacement and cost pages, then checks each row. Integer parts show whole past the cell
    // width, and tiny values show as "0.000004" or "1e-07" rather than 0.
    Document doc;
    LoadLesson3(doc);
    // Looks blocks up by name because ids do not follow name order; an unknown name throws, which
    // gtest reports as a failure of this test.
    auto named = [&doc](const std::string& name) -> RBDBlockObj& {
        for (int i = 1; i <= doc.NumBlocks; ++i)
            if (RBDBlockObj* b = doc.FindBlock(i); b && b->BlockName == name)
                return *b;
        throw std::runtime_error("no block " + name);
    };
    RBDBlockObj& compressor = named("Compressor");
    RBDBlockObj& generator = named("Main_Generator");
    RBDBlockObj& pump = named("Pump_A");
    pump.LogisticsDelay = 123456789.0;
    pump.DegradationOn = 1;
    pump.DegradationFactor = 0.000004;
    pump.FailureParams[1] = 25000000.0;
    pump.FailureParams[2] = 1e-7;
    pump.RepairParams[1] = 9.9999999;
    // FindPool returns a const pointer; the cast lets the test change the pool the document holds,
    // which is the one the view reads.
    auto* spares = const_cast<SparePoolObj*>(FindPool(doc, pump.SparePoolName, PoolTypeSpare));
    ASSERT_NE(spares, nullptr);
    spares->PoolArrivalInterval = 25000000.0;
    spares->PoolEmergencyTime = 0.0000004;
    // The switch values show in the replacement row only for a cold pool block, so the test first
    // makes sure the generator is one.
    ASSERT_EQ(generator.SparingType, SparingColdPool);
    generator.AutoSwitch = 1;
    generator.AutoSwitchProb = 0.000004;
    generator.AutoSwitchTime = 123456789.0;
    generator.ManualSwitch = 1;
    generator.ManualSwitchTime = -25000000.0;
    compressor.InitialCost = 4e-7;
    compressor.SpareCost = 123456789.5;
    TablesView v(doc);
    v.Setup();
    // With degradation on, column 3 shows the factor "0.000004" where Lesson3 showed "N/A", and
    // the logistics delay of 123456789 shows whole.
    EXPECT_EQ(v.GenTable.Row(3), (Names{"", "Pump_A", "No", "0.000004", "123456789", "C", "C",
                                        "Technicians", "2", "1", "Dep"}));
    // 9.9999999 rounds up to "10.0000" within seven characters.
    EXPECT_EQ(v.DistroTable.Row(3), (Names{"", "Pump_A", "Weibull", "1.50000", "25000000",
                                           "1e-07", "", "Lognormal", "12.0000", "10.0000", "",
                                           ""}));
    EXPECT_EQ(v.RepTable.Row(3), (Names{"", "Pump_A", "Spare Pool", "1", "1", "25000000",
                                        "4e-07", "Pump_Spares", "N/A", "N/A", "N/A"}));
    EXPECT_EQ(v.RepTable.Row(2), (Names{"", "Main_Generator", "Cold Pool", "1", "N/A", "N/A",
                                        "N/A", "Standby_Gens", "0.000004", "123456789",
                                        "-25000000"}));
    // The initial cost 4e-7 shows as "4e-07", while the spare cost keeps the full "%lf" form with
    // six decimals.
    EXPECT_EQ(v.CostTable.Row(1), (Names{"", "Compressor", "4e-07", "123456789.500000",
                                         "2.000000", "80.000000", "95.000000"}));
    // Sorting by cost sees the tiny cost above a zero one, whatever the block order.
    pump.InitialCost = 0.0;
    // The sort compares values, so 4e-07 lands between 0 and 3000 rather than reading as zero.
    v.SortCostRows(TablesView::CostKey("Initial Cost"));
    EXPECT_EQ(Column(v.CostTable, 2), (Names{"0.000000", "4e-07", "3000.000000", "40000.000000"}));

    // Pump_A becomes an event, and Setup runs again on the same view to rebuild its pages. The
    // event row shows the probability "1e-07" and costs cut toward zero: 2.75 becomes "2".
    pump.IsEvent = 1;
    pump.FailureParams[0] = 1e-7;
    pump.InitialCost = 2.75;
    v.Setup();
    EXPECT_EQ(v.EventsTable.Row(1), (Names{"", "Pump_A", "1e-07", "No", "2", "0", "60", "C"}));
}

// Below the smallest normal double the shortest exact text may keep a
// single digit ("5e-324" for 4.94e-324): such a cell shows six significant
// digits, so the event's probability reads as the value it holds.
TEST(TablesBoxView, ASubnormalValueShowsSixSignificantDigits)
{
    // Each subnormal case gives the expected cell, and parsing that cell must give back the same
    // double.
    const struct {
        double value;
        std::string cell;
    } cases[] = {
        {4.9e-324, "4.94066e-324"},
        {-4.9e-324, "-4.94066e-324"},
        {1.5e-323, "1.4822e-323"},
        {1e-310, "1e-310"},
        // Where the shortest exact text has six digits or more, it stays.
        {2.2250738585072009e-308, "2.225073858507201e-308"},
        {2.2250738585072014e-308, "2.2250738585072014e-308"}, // the smallest normal
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.cell);
        // Called with no width, as the event page's probability cell is.
        EXPECT_EQ(NumberCell(c.value), c.cell);
        EXPECT_EQ(ParseNumber(c.cell), c.value);
    }

    Document doc;
    LoadLesson3(doc);
    RBDBlockObj* pump = nullptr;
    for (int i = 1; i <= doc.NumBlocks; ++i)
        if (RBDBlockObj* b = doc.FindBlock(i); b && b->BlockName == "Pump_A")
            pump = b;
    ASSERT_NE(pump, nullptr);
    pump->IsEvent = 1;
    // Parsed from text so the probability holds exactly the double the cell is expected to read
    // as.
    pump->FailureParams[0] = ParseNumber("4.9e-324");
    TablesView v(doc);
    v.Setup();
    EXPECT_EQ(v.EventsTable.Cell(2, 1), "4.94066e-324");
}

// Two events in series between start and end. With no plain blocks only the events page shows, and
// a probability sort puts 0.125 before 0.25.
TEST(TablesBoxView, OnlyEventsShowOnlyTheEventsPage)
{
    Document doc;
    test::DiagramBuilder d(doc);
    RBDNodeObj& start = d.Start();
    RBDNodeObj& end = d.End();
    RBDBlockObj& e1 = d.Event("E1", 0.25, 1);
    RBDBlockObj& e2 = d.Event("E2", 0.125, 1);
    d.Chain(start, {&e1, &e2}, end);
    d.Finish();
    TablesView v(doc);
    v.Setup();
    EXPECT_FALSE(v.BlockPagesShown);
    EXPECT_TRUE(v.EventsPageShown);
    EXPECT_EQ(Column(v.EventsTable, 1), (Names{"E1", "E2"}));
    v.SortEventRows(TablesView::EventKey("Probability of Success"));
    EXPECT_EQ(Column(v.EventsTable, 2), (Names{"0.125000", "0.250000"}));
}

// Runs the engine twice on a one-event diagram and hands its results table and pool count to the
// view. The labels carry the run count, and the cells come from the engine's table.
TEST(TablesBoxView, ResultsPageFromAnEngineRun)
{
    Document doc;
    test::DiagramBuilder d(doc);
    RBDNodeObj& start = d.Start();
    RBDNodeObj& end = d.End();
    RBDBlockObj& e = d.Event("E", 1.0, 1);
    d.Chain(start, {&e}, end);
    d.Finish();
    test::EngineRun run(doc);
    ASSERT_TRUE(run.Run(100.0, 2));
    TablesView v(doc, run.sim.FinalResultsTable.get(), run.sim.NumPools());
    v.Setup();
    ASSERT_TRUE(v.ResultsPageShown);
    EXPECT_EQ(v.Results.ResultsLabel, "Results from 2 run(s):");
    EXPECT_EQ(v.Results.SparesLabel, "Average sparing data over 2 run(s):");
    // The label comes from engine cell (1,1), and view cell (2,1) comes from engine cell (2,2), so
    // the view's results sit one line above the engine's.
    EXPECT_EQ(v.Results.MRLabel, run.sim.FinalResultsTable->Cell(1, 1));
    EXPECT_EQ(v.Results.Results.Row(0), (Names{"", "PARAMETER", "MEAN", "MIN", "MAX", "ST DEV"}));
    EXPECT_EQ(v.Results.Results.Cell(1, 1), "Ao");
    EXPECT_EQ(v.Results.Results.Cell(2, 1), run.sim.FinalResultsTable->Cell(2, 2));
    // The diagram has no pools, and the spares table reads "NOT USED".
    EXPECT_EQ(v.Results.Spares.Cell(1, 1), "NOT USED");
}

} // namespace
} // namespace kelvor
