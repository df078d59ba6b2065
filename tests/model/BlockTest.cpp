/*
 * Tests of the block model. DistributionMean's per-code mean formulas come first. Then an
 * RBDBlockObj stores and reads back its data record, keeps, pads or cuts its phase list, and marks
 * the document modified only on a real change. The part setters, event defaults, mass edits and
 * logistics resets follow. Each TEST_F gets a fresh Document whose alerts go to a RecordingAlerts,
 * and every block comes from NewBlock, which copies the document's default block. Side effects on
 * the document are read through doc.DiagramModified and a counter placed in doc.RefreshItem.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/Alerts.h"
#include "model/Block.h"
#include "model/Document.h"
#include "tests/support/RecordingAlerts.h"

namespace kelvor {
namespace {

// One row per case: the distribution code, its parameter list, the expected mean and the absolute
// error EXPECT_NEAR allows. A tolerance of 0 demands an exact result.
struct MeanCase {
    const char* what;
    int code;
    std::vector<double> params; // exactly the parameters the distribution has
    double mean;
    double tolerance;
};

// Weibull rows follow location + scale * Γ(1 + 1/shape). Shape 1 gives Γ(2) = 1, so the mean is
// 100. Shape 2 with location 5 gives 5 + 10 * Γ(1.5). Shape 0.1 gives Γ(11) = 3628800, checked to
// within 1. Shape 0.05 would need Γ(21), which the code reports as UndefinedMean, and shape 0
// would divide by zero.
TEST(DistributionMean, TablePerCode)
{
    // The rows' formulas never yield this value, so a match proves that the fallback path was
    // taken.
    const double fallback = -7.0;
    // Worked means: beta 2/(2+3) = 0.4, binomial 10 * 0.3 = 3, exponential 100 + 5, erlang 2 * 3,
    // gamma 1 + 2 * 3, uniform integer (1+4)/2, pearson 5 4/(3-1) + 1, pearson 6 4 * 2/(3-1) + 1,
    // triangular (1+2+6)/3 and empirical (1+2+3+6)/4. Pearson 5 with shape 1 and pearson 6 with
    // shape2 1 would divide by zero, so they give UndefinedMean.
    const std::vector<MeanCase> cases = {
        {"beta", 1, {2.0, 3.0}, 0.4, 1e-12},
        {"chi-square", 2, {4.0}, 4.0, 0.0},
        {"binomial", 3, {10.0, 0.3}, 3.0, 1e-12},
        {"exponential", 4, {100.0, 5.0}, 105.0, 0.0},
        {"erlang", 5, {2.0, 3.0}, 6.0, 0.0},
        {"gamma", 6, {2.0, 3.0, 1.0}, 7.0, 0.0},
        {"lognormal", 7, {10.0, 2.0}, 10.0, 0.0},
        {"normal", 8, {5.0, 1.0}, 5.0, 0.0},
        {"uniform integer", 9, {1.0, 4.0}, 2.5, 0.0},
        {"uniform real", 10, {1.0, 2.0}, 1.5, 0.0},
        {"pearson 5", 11, {3.0, 4.0, 1.0}, 3.0, 1e-12},
        {"pearson 5, shape 1", 11, {1.0, 4.0, 0.0}, UndefinedMean, 0.0},
        {"pearson 6", 12, {2.0, 3.0, 4.0, 1.0}, 5.0, 1e-12},
        {"pearson 6, shape2 1", 12, {1.0, 1.0, 1.0, 0.0}, UndefinedMean, 0.0},
        {"poisson", 13, {7.0}, 7.0, 0.0},
        {"triangular", 14, {1.0, 2.0, 6.0}, 3.0, 1e-12},
        {"weibull, shape 1", 15, {1.0, 100.0, 0.0}, 100.0, 1e-3},
        {"weibull, shape 2 with location", 15, {2.0, 10.0, 5.0}, 5.0 + 10.0 * 0.886226925, 1e-4},
        {"weibull, shape 0.1", 15, {0.1, 1.0, 0.0}, 3628800.0, 1.0},
        {"weibull, gamma too large", 15, {0.05, 1.0, 0.0}, UndefinedMean, 0.0},
        {"weibull, shape 0", 15, {0.0, 1.0, 0.0}, UndefinedMean, 0.0},
        {"empirical", 16, {1.0, 2.0, 3.0, 6.0}, 3.0, 1e-12},
        {"empirical, no points", 16, {}, UndefinedMean, 0.0},
        {"point estimate", 17, {0.8}, NoMean, 0.0},
        {"no repair", 18, {0.0}, NoMean, 0.0},
        {"code 0", 0, {1.0}, fallback, 0.0},
        {"code 19", 19, {1.0}, fallback, 0.0},
    };
    for (const MeanCase& c : cases) {
        // All rows share one assertion, so the trace names the row that failed.
        SCOPED_TRACE(c.what);
        EXPECT_NEAR(DistributionMean(c.code, c.params, fallback), c.mean, c.tolerance);
    }
}

TEST(DistributionMean, ParametersPastTheListCountAsZero)
{
    // A missing parameter reads as 0. Exponential {100} has location 0 and gives 100; gamma {2,3}
    // has location 0 and gives 2 * 3.
    EXPECT_EQ(DistributionMean(4, {100.0}, 0.0), 100.0);
    EXPECT_EQ(DistributionMean(6, {2.0, 3.0}, 0.0), 6.0);
}

class BlockTest : public ::testing::Test {
protected:
    // Document keeps a pointer to alerts. Because alerts is declared before doc, it is built first
    // and destroyed after doc.
    BlockTest() { doc.Alerts = &alerts; }

    // Every block starts as a copy of the document's default block. The false argument leaves the
    // label as it is, as CopyBlockDataCopiesDataButNotMeansOrPlace shows.
    RBDBlockObj& NewBlock()
    {
        RBDBlockObj& b = doc.NewBlock();
        b.CopyBlockData(*doc.DefaultBlock, false);
        return b;
    }

    RecordingAlerts alerts;
    Document doc;
};

// A record with a different value in every position.
BlockDataRecord DistinctRecord()
{
    // Integers[0] = 6 (gamma) with count 3 and Integers[3] = 7 (lognormal) with count 2 match the
    // lengths of FailureParams and RepairParams, so no parameter is cut or padded here.
    BlockDataRecord r;
    r.Flags = {1, 0, 1, 0, 1, 1, 0, 1};
    r.Integers = {6, 3, 2, 7, 2, 5, 11, 12, 13};
    r.Reals = {1.5, 2.5, 3.5, 0.45, 5.5, 6.5, 0.75, 8.5, 9.5, 10.5, 11.5};
    r.Texts = {"Pump", "SparesA", "CrewB"};
    r.FailureParams = {2.0, 3.0, 1.0};
    r.RepairParams = {10.0, 2.0};
    r.SparingType = 2;
    return r;
}

TEST_F(BlockTest, SetBlockDataStoresEveryPosition)
{
    RBDBlockObj& b = NewBlock();
    b.SetBlockData(DistinctRecord());

    // Flags map by position, 0 to 7, to the eight switches in this order.
    EXPECT_EQ(b.DependsOnSystem, 1);
    EXPECT_EQ(b.InfiniteSpares, 0);
    EXPECT_EQ(b.UsesResources, 1);
    EXPECT_EQ(b.IsEvent, 0);
    EXPECT_EQ(b.AutoSwitch, 1);
    EXPECT_EQ(b.ManualSwitch, 1);
    EXPECT_EQ(b.UsesPhases, 0);
    EXPECT_EQ(b.DegradationOn, 1);

    // Integers in order: failure code, count and stream, then repair code, count and stream, then
    // stock, new spares and resources needed.
    EXPECT_EQ(b.FailureDist, 6);
    EXPECT_EQ(b.FailureParamCount, 3);
    EXPECT_EQ(b.FailureStream, 2);
    EXPECT_EQ(b.RepairDist, 7);
    EXPECT_EQ(b.RepairParamCount, 2);
    EXPECT_EQ(b.RepairStream, 5);
    EXPECT_EQ(b.InitialStock, 11);
    EXPECT_EQ(b.NewSpares, 12);
    EXPECT_EQ(b.ResourcesNeeded, 13);

    // Reals in order: arrival interval, emergency time, logistics delay, the three switch values,
    // degradation factor and the four costs.
    EXPECT_EQ(b.ArrivalInterval, 1.5);
    EXPECT_EQ(b.EmergencyTime, 2.5);
    EXPECT_EQ(b.LogisticsDelay, 3.5);
    EXPECT_EQ(b.AutoSwitchProb, 0.45);
    EXPECT_EQ(b.AutoSwitchTime, 5.5);
    EXPECT_EQ(b.ManualSwitchTime, 6.5);
    EXPECT_EQ(b.DegradationFactor, 0.75);
    EXPECT_EQ(b.InitialCost, 8.5);
    EXPECT_EQ(b.OperatingCost, 9.5);
    EXPECT_EQ(b.RepairCost, 10.5);
    EXPECT_EQ(b.SpareCost, 11.5);

    EXPECT_EQ(b.BlockName, "Pump");
    EXPECT_EQ(b.SparePoolName, "SparesA");
    EXPECT_EQ(b.ResourcePoolName, "CrewB");
    EXPECT_EQ(b.SparingType, 2);
    EXPECT_EQ(b.FailureParams, (std::vector<double>{2.0, 3.0, 1.0}));
    EXPECT_EQ(b.RepairParams, (std::vector<double>{10.0, 2.0}));

    EXPECT_EQ(b.FailureMean, 7.0); // gamma: 1 + 2 * 3
    EXPECT_EQ(b.RepairMean, 10.0); // lognormal
    // Both the graphic and the label take the block name from Texts[0].
    EXPECT_EQ(b.GraphicName, "Pump");
    EXPECT_EQ(b.LabelText, "Pump");

    // The record read back equals the one stored.
    const BlockDataRecord back = b.GetBlockData();
    const BlockDataRecord in = DistinctRecord();
    EXPECT_EQ(back.Flags, in.Flags);
    EXPECT_EQ(back.Integers, in.Integers);
    EXPECT_EQ(back.Reals, in.Reals);
    EXPECT_EQ(back.Texts, in.Texts);
    EXPECT_EQ(back.FailureParams, in.FailureParams);
    EXPECT_EQ(back.RepairParams, in.RepairParams);
    EXPECT_EQ(back.SparingType, in.SparingType);
}

TEST_F(BlockTest, SetBlockDataTakesOnlyTheCountedParameters)
{
    RBDBlockObj& b = NewBlock();
    BlockDataRecord r = DistinctRecord();
    r.FailureParams = {2.0, 3.0, 1.0, 99.0};
    r.RepairParams = {10.0}; // shorter than its count: the missing one is 0
    b.SetBlockData(r);
    // FailureParamCount is 3, so the fourth value, 99, is dropped.
    EXPECT_EQ(b.FailureParams, (std::vector<double>{2.0, 3.0, 1.0}));
    EXPECT_EQ(b.RepairParams, (std::vector<double>{10.0, 0.0}));
}

TEST_F(BlockTest, SetBlockDataOnEventBlockKeepsMeans)
{
    RBDBlockObj& b = NewBlock();
    const double failureMean = b.FailureMean;
    const double repairMean = b.RepairMean;
    BlockDataRecord r = DistinctRecord();
    // With the event flag set, SetBlockData does not recompute the means, so they keep their
    // values from before the call.
    r.Flags[BlockDataRecord::FlagIsEvent] = 1;
    b.SetBlockData(r);
    EXPECT_EQ(b.FailureMean, failureMean);
    EXPECT_EQ(b.RepairMean, repairMean);
}

TEST_F(BlockTest, SetBlockDataWithItsOwnDataKeepsPhaseValues)
{
    doc.NumPhases = 3;
    RBDBlockObj& b = NewBlock();
    const std::vector<int> values{50, 0, -1};
    b.SetPhases(1, &values);
    // Cleared so that the assertion below sees only what SetBlockData does.
    doc.DiagramModified = 0;

    // The record carries the UsesPhases flag but not the phase list; storing the same record must
    // keep the list and leave the document unmarked.
    b.SetBlockData(b.GetBlockData());
    EXPECT_EQ(b.PhaseValues, values);
    EXPECT_EQ(b.UsesPhases, 1);
    EXPECT_EQ(doc.DiagramModified, 0);

    // A phase added since: the kept list is padded with the default.
    doc.NumPhases = 4;
    b.SetBlockData(b.GetBlockData());
    // 100 is the default for a block that is not an event.
    EXPECT_EQ(b.PhaseValues, (std::vector<int>{50, 0, -1, 100}));
}

TEST_F(BlockTest, SetPhasesDefaultsAndFill)
{
    doc.NumPhases = 3;
    RBDBlockObj& b = NewBlock();
    // With no list given, an ordinary block gets 100 for each phase and fill style 5. Taking
    // defaults does not mark the document.
    b.SetPhases(1, nullptr);
    EXPECT_EQ(b.PhaseValues, (std::vector<int>{100, 100, 100}));
    EXPECT_EQ(b.FillStyle, 5);
    EXPECT_EQ(doc.DiagramModified, 0);

    RBDBlockObj& e = NewBlock();
    // An event block gets other defaults: 2 for the first phase and 1 for each later phase.
    e.SetEventDefaults();
    e.SetPhases(1, nullptr);
    EXPECT_EQ(e.PhaseValues, (std::vector<int>{2, 1, 1}));

    const std::vector<int> given{30, 0, -1};
    b.SetPhases(1, &given);
    // Turning phases off sets fill style 1 but leaves the stored list in place.
    b.SetPhases(0, nullptr);
    EXPECT_EQ(b.UsesPhases, 0);
    EXPECT_EQ(b.FillStyle, 1);
    EXPECT_EQ(b.PhaseValues, given);

    // Without phases in the diagram the list is not touched either.
    doc.NumPhases = 0;
    b.SetPhases(1, nullptr);
    EXPECT_EQ(b.FillStyle, 1);
    EXPECT_EQ(b.PhaseValues, given);
}

TEST_F(BlockTest, SetPhasesShortListsAndTheBlocksOwnList)
{
    doc.NumPhases = 3;
    RBDBlockObj& b = NewBlock();
    const std::vector<int> shortList{40};
    // Missing entries are filled with the block's default: 100 here, 1 for an event.
    b.SetPhases(1, &shortList);
    EXPECT_EQ(b.PhaseValues, (std::vector<int>{40, 100, 100}));

    RBDBlockObj& e = NewBlock();
    e.SetEventDefaults();
    e.SetPhases(1, &shortList);
    EXPECT_EQ(e.PhaseValues, (std::vector<int>{40, 1, 1}));

    // The block's own list is passed in, so the source and the destination are the same vector.
    b.SetPhases(1, &b.PhaseValues);
    EXPECT_EQ(b.PhaseValues, (std::vector<int>{40, 100, 100}));

    const std::vector<int> longList{1, 2, 3, 4, 5};
    // A longer list is cut to NumPhases, which is three here.
    b.SetPhases(1, &longList);
    EXPECT_EQ(b.PhaseValues, (std::vector<int>{1, 2, 3}));
}

TEST_F(BlockTest, SetPhasesMarksTheDiagramOnlyForChangedValues)
{
    doc.NumPhases = 2;
    RBDBlockObj& b = NewBlock();
    const std::vector<int> values{80, 0};
    b.SetPhases(1, &values); // no earlier list: nothing to compare
    EXPECT_EQ(doc.DiagramModified, 0);
    b.SetPhases(1, &values);
    EXPECT_EQ(doc.DiagramModified, 0);
    b.SetPhases(1, nullptr); // defaults, no values given: not compared
    EXPECT_EQ(doc.DiagramModified, 0);
    // The nullptr call left 100,100 in place, so 80,0 now differs from it and marks the diagram.
    b.SetPhases(1, &values);
    EXPECT_EQ(doc.DiagramModified, 1);
}

TEST_F(BlockTest, SetPhasesRedrawsUnlessPlacingOrSuppressed)
{
    RBDBlockObj& b = NewBlock();
    int refreshes = 0;
    // Counts the redraw requests the block sends through doc.RefreshItem.
    doc.RefreshItem = [&refreshes](const DiagramItem&) { ++refreshes; };
    b.SetPhases(0, nullptr);
    EXPECT_EQ(refreshes, 1);
    // No redraw happens while a block is being placed.
    doc.Flags.EditState = EditPlacingBlock;
    b.SetPhases(0, nullptr);
    doc.Flags.EditState = EditIdle;
    // Suppressing redraws blocks them as well; the count stays at 1 because neither of the last
    // two calls redrew.
    doc.Flags.ElementRedrawSuppressed = 1;
    b.SetPhases(0, nullptr);
    EXPECT_EQ(refreshes, 1);
}

TEST_F(BlockTest, ComputeMeansFallsBackForUnknownCodes)
{
    RBDBlockObj& b = NewBlock();
    // Code 99 has no formula, so the failure mean falls back to 0. Repair code 4 is exponential:
    // 10 + 2.
    b.FailureDist = 99;
    b.RepairDist = 4; // 10 + 2
    b.RepairParams = {10.0, 2.0};
    b.ComputeMeans();
    EXPECT_EQ(b.FailureMean, 0.0);
    EXPECT_EQ(b.RepairMean, 12.0);

    b.FailureDist = 13;
    b.FailureParams = {42.0};
    // Repair code 0 falls back to the failure mean that was just computed, so the failure mean
    // must come first. Poisson 42 gives 42 for both.
    b.RepairDist = 0;
    b.ComputeMeans();
    EXPECT_EQ(b.FailureMean, 42.0);
    EXPECT_EQ(b.RepairMean, 42.0);
}

TEST_F(BlockTest, TemplateHasTheStartUpData)
{
    // The template has id 0 and is hidden; it carries the start-up values that NewBlock copies
    // into each block, with its means already computed.
    const RBDBlockObj& t = *doc.DefaultBlock;
    EXPECT_EQ(t.RefName, "RBDBlock");
    EXPECT_EQ(t.Id, 0);
    EXPECT_TRUE(t.Hidden);
    EXPECT_EQ(t.DependsOnSystem, 1);
    EXPECT_EQ(t.InfiniteSpares, 1);
    EXPECT_EQ(t.AutoSwitch, 1);
    EXPECT_EQ(t.FailureDist, 4);
    EXPECT_EQ(t.RepairDist, 7);
    EXPECT_EQ(t.FailureStream, 9);
    EXPECT_EQ(t.InitialStock, 100);
    EXPECT_EQ(t.ArrivalInterval, 720.0);
    EXPECT_EQ(t.EmergencyTime, 24.0);
    EXPECT_EQ(t.BlockName, "unnamed");
    EXPECT_EQ(t.FailureMean, 100.0);
    EXPECT_EQ(t.RepairMean, 10.0);
    // Building the template does not mark the document.
    EXPECT_EQ(doc.DiagramModified, 0);
}

TEST_F(BlockTest, CopyBlockDataCopiesDataButNotMeansOrPlace)
{
    doc.NumPhases = 2;
    RBDBlockObj& src = NewBlock();
    src.SetBlockData(DistinctRecord());
    const std::vector<int> phases{70, -1};
    src.SetPhases(1, &phases);
    // The mean and the position are set on the source only, to show that they are not copied.
    src.FailureMean = 1.0;
    src.PositionX = 40.0;

    RBDBlockObj& dst = NewBlock();
    dst.FailureMean = 2.0;
    dst.LabelText = "old";
    // With false, the data record and the phase list are copied but the label is kept.
    dst.CopyBlockData(src, false);
    BlockDataRecord a = dst.GetBlockData();
    BlockDataRecord b = src.GetBlockData();
    EXPECT_EQ(a.Flags, b.Flags);
    EXPECT_EQ(a.Integers, b.Integers);
    EXPECT_EQ(a.Reals, b.Reals);
    EXPECT_EQ(a.Texts, b.Texts);
    EXPECT_EQ(a.FailureParams, b.FailureParams);
    EXPECT_EQ(a.RepairParams, b.RepairParams);
    EXPECT_EQ(a.SparingType, b.SparingType);
    EXPECT_EQ(dst.PhaseValues, phases);
    EXPECT_EQ(dst.FailureMean, 2.0);
    EXPECT_EQ(dst.PositionX, 0.0);
    EXPECT_EQ(dst.LabelText, "old");

    // With true, the label is copied from the source's name as well.
    dst.CopyBlockData(src, true);
    EXPECT_EQ(dst.LabelText, "Pump");
    dst.CopyBlockData(dst, true); // from itself: unchanged
    EXPECT_EQ(dst.FailureParams, src.FailureParams);
    EXPECT_EQ(dst.PhaseValues, phases);
}

TEST_F(BlockTest, LabelHiddenAtSizeOne)
{
    RBDBlockObj& b = NewBlock();
    // A label font size of 1 hides the label, but the name still reaches both the label text and
    // the graphic name.
    doc.Flags.LabelFontSize = 1;
    b.SetName("Valve", {0});
    EXPECT_TRUE(b.LabelHidden);
    EXPECT_EQ(b.LabelText, "Valve");
    EXPECT_EQ(b.GraphicName, "Valve");
    doc.Flags.LabelFontSize = 9;
    // The first element of the second argument sets IsEvent. A real font size shows the label at
    // that point size.
    b.SetName("Valve", {1});
    EXPECT_FALSE(b.LabelHidden);
    EXPECT_EQ(b.LabelPointSize, 9);
    EXPECT_EQ(b.IsEvent, 1);
}

TEST_F(BlockTest, SetSparingWords)
{
    // Only these exact capitalised words give types 0 to 3. Both "None" and lower-case "spare"
    // give 5, so matching is case-sensitive.
    const std::vector<std::pair<std::string, int>> words = {
        {"Spare", 2}, {"Cold", 3}, {"Infinite", 0}, {"Custom", 1}, {"None", 5}, {"spare", 5}};
    RBDBlockObj& b = NewBlock();
    for (const auto& [word, type] : words) {
        SCOPED_TRACE(word);
        // The pool name and delay are the same each time, so every word is checked to store them
        // whatever type it picks.
        b.SetSparing({0}, {4.5}, {word, "P1"});
        EXPECT_EQ(b.SparingType, type);
        EXPECT_EQ(b.SparePoolName, "P1");
        EXPECT_EQ(b.LogisticsDelay, 4.5);
    }
}

TEST_F(BlockTest, PartSetters)
{
    RBDBlockObj& b = NewBlock();
    // The six integers are the failure code, count and stream, then the repair code, count and
    // stream.
    b.SetDistroData({1, 2, 3, 4, 5, 6});
    EXPECT_EQ(b.FailureDist, 1);
    EXPECT_EQ(b.FailureParamCount, 2);
    EXPECT_EQ(b.FailureStream, 3);
    EXPECT_EQ(b.RepairDist, 4);
    EXPECT_EQ(b.RepairParamCount, 5);
    EXPECT_EQ(b.RepairStream, 6);

    // SetFailParams keeps only FailureParamCount values, two here. The repair count of 5 lets all
    // five repair values through.
    b.SetFailParams({7.0, 8.0, 9.0});
    EXPECT_EQ(b.FailureParams, (std::vector<double>{7.0, 8.0}));
    b.SetRepairParams({1.0, 2.0, 3.0, 4.0, 5.0});
    EXPECT_EQ(b.RepairParams, (std::vector<double>{1.0, 2.0, 3.0, 4.0, 5.0}));
    // A list shorter than its count overwrites only its leading entries: 9.0 replaces 1.0, and 2
    // to 5 stay.
    b.SetFailAndRepairParams({0.5, 0.6, 0.7}, {9.0});
    EXPECT_EQ(b.FailureParams, (std::vector<double>{0.5, 0.6}));
    EXPECT_EQ(b.RepairParams, (std::vector<double>{9.0, 2.0, 3.0, 4.0, 5.0}));

    // Integers: degradation, automatic switch and manual switch. Reals: degradation factor,
    // automatic probability, automatic time and manual time.
    b.SetSwitchAndDegradation({1, 0, 1}, {0.9, 0.8, 2.0, 3.0});
    EXPECT_EQ(b.DegradationOn, 1);
    EXPECT_EQ(b.DegradationFactor, 0.9);
    EXPECT_EQ(b.AutoSwitch, 0);
    EXPECT_EQ(b.AutoSwitchProb, 0.8);
    EXPECT_EQ(b.AutoSwitchTime, 2.0);
    EXPECT_EQ(b.ManualSwitch, 1);
    EXPECT_EQ(b.ManualSwitchTime, 3.0);

    b.SetCosts({1.0, 2.0, 3.0, 4.0});
    EXPECT_EQ(b.InitialCost, 1.0);
    EXPECT_EQ(b.OperatingCost, 2.0);
    EXPECT_EQ(b.RepairCost, 3.0);
    EXPECT_EQ(b.SpareCost, 4.0);

    b.SetSpareData({5, 6}, {7.0, 8.0});
    EXPECT_EQ(b.InitialStock, 5);
    EXPECT_EQ(b.NewSpares, 6);
    EXPECT_EQ(b.ArrivalInterval, 7.0);
    EXPECT_EQ(b.EmergencyTime, 8.0);

    b.SetResources({1, 3}, {"Crew"});
    EXPECT_EQ(b.UsesResources, 1);
    EXPECT_EQ(b.ResourcesNeeded, 3);
    EXPECT_EQ(b.ResourcePoolName, "Crew");

    b.SetDependency({0});
    EXPECT_EQ(b.DependsOnSystem, 0);
    // The second argument picks the pool: 1 the spare pool, 0 the resource pool.
    b.SetPoolIndex(4, 1);
    b.SetPoolIndex(2, 0);
    EXPECT_EQ(b.SparePoolIndex, 4);
    EXPECT_EQ(b.ResourcePoolIndex, 2);
    b.SetLinksAndPosition(2, 1, 30.0, 40.0);
    EXPECT_EQ(b.InLinks, 2);
    EXPECT_EQ(b.OutLinks, 1);
    EXPECT_EQ(b.PositionX, 30.0);
    EXPECT_EQ(b.PositionY, 40.0);
}

TEST_F(BlockTest, EventDefaults)
{
    RBDBlockObj& b = NewBlock();
    // Set first to show that SetEventDefaults turns phases off.
    b.UsesPhases = 1;
    b.SetEventDefaults();
    EXPECT_EQ(b.IsEvent, 1);
    EXPECT_EQ(b.UsesPhases, 0);
    EXPECT_EQ(b.FailureStream, 9);
    EXPECT_EQ(b.RepairStream, 9);
    EXPECT_EQ(b.InitialCost, 1.0);
    EXPECT_EQ(b.OperatingCost, 1.0);
    EXPECT_EQ(b.RepairCost, 1.0);
    // Failure becomes a point estimate (17) of 0.8, and repair becomes [None] (18) with a single
    // 0. The block name is left as it was.
    EXPECT_EQ(b.FailureDist, 17);
    EXPECT_EQ(b.FailureParamCount, 1);
    EXPECT_EQ(b.FailureParams, std::vector<double>{0.8});
    EXPECT_EQ(b.RepairDist, 18);
    EXPECT_EQ(b.RepairParamCount, 1);
    EXPECT_EQ(b.RepairParams, std::vector<double>{0.0});
    EXPECT_EQ(b.BlockName, "unnamed");
}

TEST_F(BlockTest, MassEditBlock)
{
    doc.NumPhases = 2;
    RBDBlockObj& b = NewBlock();
    // Repair is set to [None] with one 0 so that the first mass edit below matches the block
    // exactly.
    b.RepairDist = 18;
    b.RepairParamCount = 1;
    b.RepairParams = {0.0};

    // Nothing differs: nothing changes and the diagram stays unmodified.
    b.MassEditBlock(1, 0, 1, 0, 1, 1, 1, 9);
    EXPECT_EQ(doc.DiagramModified, 0);

    // Infinite spares marks the diagram like every other mass change.
    b.InfiniteSpares = 0;
    b.SparingType = 2;
    b.SparePoolName = "P";
    b.MassEditBlock(0, 0, 0, 0, 0, 1, 0, 0);
    EXPECT_EQ(b.InfiniteSpares, 1);
    EXPECT_EQ(b.SparingType, 0);
    EXPECT_EQ(b.SparePoolName, "unnamed");
    EXPECT_EQ(doc.DiagramModified, 1);
    // Already infinite: nothing changes.
    doc.DiagramModified = 0;
    b.MassEditBlock(0, 0, 0, 0, 0, 1, 0, 0);
    EXPECT_EQ(doc.DiagramModified, 0);
    doc.DiagramModified = 0;

    // Turning phases on through a mass edit gives the default list of 100 per phase.
    b.MassEditBlock(1, 1, 1, 1, 1, 0, 0, 3);
    EXPECT_EQ(b.DependsOnSystem, 0);
    EXPECT_EQ(b.UsesPhases, 1);
    EXPECT_EQ(b.PhaseValues, (std::vector<int>{100, 100}));
    EXPECT_EQ(b.FailureStream, 3);
    EXPECT_EQ(b.RepairStream, 3);
    EXPECT_EQ(doc.DiagramModified, 1);

    doc.DiagramModified = 0;
    b.RepairDist = 7;
    b.RepairParamCount = 2;
    b.RepairParams = {10.0, 2.0};
    // This position switches repair to [None], replacing the code, the count and the parameters.
    b.MassEditBlock(0, 0, 0, 0, 0, 0, 1, 0);
    EXPECT_EQ(b.RepairDist, 18);
    EXPECT_EQ(b.RepairParamCount, 1);
    EXPECT_EQ(b.RepairParams, std::vector<double>{0.0});
    EXPECT_EQ(doc.DiagramModified, 1);

    // Streams differing in only one of the two still change both.
    doc.DiagramModified = 0;
    b.RepairStream = 4;
    b.MassEditBlock(0, 0, 0, 0, 1, 0, 0, 3);
    EXPECT_EQ(b.RepairStream, 3);
    EXPECT_EQ(doc.DiagramModified, 1);
}

TEST_F(BlockTest, MassEditEvent)
{
    doc.NumPhases = 3;
    RBDBlockObj& b = NewBlock();
    // After the event defaults, this call repeats their values (stream 9, probability 0.8), so
    // nothing is marked.
    b.SetEventDefaults();
    b.MassEditEvent(1, 1, 0, 1, 9, 0.8);
    EXPECT_EQ(doc.DiagramModified, 0);

    // The new probability replaces the single failure parameter.
    b.MassEditEvent(1, 0, 0, 0, 0, 0.25);
    EXPECT_EQ(b.FailureParams, std::vector<double>{0.25});
    EXPECT_EQ(doc.DiagramModified, 1);

    doc.DiagramModified = 0;
    // A 0 in the first position leaves the failure parameter alone even though 0.0 is passed.
    // Turning phases on gives the event defaults 2, 1, 1.
    b.MassEditEvent(0, 1, 1, 1, 2, 0.0);
    EXPECT_EQ(b.UsesPhases, 1);
    EXPECT_EQ(b.PhaseValues, (std::vector<int>{2, 1, 1}));
    EXPECT_EQ(b.FailureStream, 2);
    EXPECT_EQ(b.RepairStream, 2);
    EXPECT_EQ(b.FailureParams, std::vector<double>{0.25});
    EXPECT_EQ(doc.DiagramModified, 1);
}

TEST_F(BlockTest, ClearAndResetLogistics)
{
    doc.NumPhases = 2;
    RBDBlockObj& b = NewBlock();
    b.SetResources({1, 4}, {"Crew"});
    // Clearing sets the pool name to "unnamed" and the count to 0.
    b.ClearResources();
    EXPECT_EQ(b.UsesResources, 0);
    EXPECT_EQ(b.ResourcePoolName, "unnamed");
    EXPECT_EQ(b.ResourcesNeeded, 0);

    int refreshes = 0;
    doc.RefreshItem = [&refreshes](const DiagramItem&) { ++refreshes; };
    // Phases are turned on first so that the reset has something to turn off, and the counter is
    // then zeroed.
    b.SetPhases(1, nullptr);
    refreshes = 0;
    b.SparePoolName = "unnamed";
    b.AutoSwitchProb = 0.5;
    b.ResetLogistics();
    EXPECT_EQ(refreshes, 0); // redraws held back for its duration
    // The suppression flag is back to 0 once the call returns.
    EXPECT_EQ(doc.Flags.ElementRedrawSuppressed, 0);
    EXPECT_EQ(b.ResourcesNeeded, 1);
    EXPECT_EQ(b.UsesPhases, 0);
    EXPECT_EQ(b.FillStyle, 1);
    EXPECT_EQ(b.AutoSwitchProb, 0.5); // sparing untouched without a pool

    // With a named pool, ResetLogistics empties the pool name and index, sets type 0 and infinite
    // spares, and switches to automatic with probability 1.
    b.SparePoolName = "Cold1";
    b.SparingType = 3;
    b.SparePoolIndex = 2;
    b.InfiniteSpares = 0;
    b.ManualSwitch = 1;
    b.AutoSwitch = 0;
    b.ResetLogistics();
    EXPECT_EQ(b.SparePoolName, "unnamed");
    EXPECT_EQ(b.AutoSwitchProb, 1.0);
    EXPECT_EQ(b.SparePoolIndex, 0);
    EXPECT_EQ(b.SparingType, 0);
    EXPECT_EQ(b.AutoSwitch, 1);
    EXPECT_EQ(b.ManualSwitch, 0);
    EXPECT_EQ(b.InfiniteSpares, 1);
}

} // namespace
} // namespace kelvor
