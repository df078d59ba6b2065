// Reading files of the older untagged layout and older companion files: the
// fixtures were written by hand from the layout's description.

#include <gtest/gtest.h>

#include "files/DefFile.h"
#include "files/RBDFile.h"
#include "tests/files/FilesTestSupport.h"

namespace kelvor {
namespace {

using testing::DataPath;

class OlderLayout : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Settings that an older companion file leaves as they are.
        doc.Companion.ViewOriginX = 10.0;
        doc.Companion.ViewOriginY = 50.0;
        doc.Companion.SmallButtons = 1;
        doc.Companion.NegDrawWarningOff = 1;
        doc.Companion.AoGraphYMin = 0.2;
        doc.Companion.AoGraphYMax = 0.9;
        doc.Companion.FaceName = "Robot";
        doc.SystemStreams = {1, 2, 3, 4};
        doc.Companion.Zoom = 48.0;
        const DiagramOpenResult result = ReadRBDFile(doc, DataPath("old"), "OLDPLANT.RBD");
        ASSERT_EQ(result.status, DiagramOpenStatus::Opened)
            << (result.alertLines.size() > 1 ? result.alertLines[1] : "");
    }

    Document doc;
};

TEST_F(OlderLayout, BlocksTakeTheirRowAndTheFixedValues)
{
    ASSERT_EQ(doc.NumBlocks, 3);
    EXPECT_EQ(doc.NumPhases, 0);
    EXPECT_EQ(doc.PhaseEndTimes, std::vector<double>{0.0});

    const RBDBlockObj& pump = *doc.FindBlock(1);
    EXPECT_EQ(pump.BlockName, "PUMPA");
    EXPECT_EQ(pump.InLinks, 1);
    EXPECT_EQ(pump.OutLinks, 1);
    EXPECT_EQ(pump.FailureStream, 3);
    EXPECT_EQ(pump.RepairStream, 4);
    EXPECT_EQ(pump.FailureDist, 13);
    EXPECT_EQ(pump.RepairDist, 6);
    // One failure parameter and three repair parameters are all kept.
    EXPECT_EQ(pump.FailureParams, std::vector<double>{250.0});
    EXPECT_EQ(pump.RepairParams, (std::vector<double>{2.0, 3.0, 0.5}));
    EXPECT_EQ(pump.ResourcesNeeded, 2);
    EXPECT_DOUBLE_EQ(pump.PositionX, 10.0);
    EXPECT_DOUBLE_EQ(pump.PositionY, 40.0);
    EXPECT_EQ(pump.InitialStock, 3); // 3.9 cut toward zero
    EXPECT_EQ(pump.NewSpares, 2);    // 2.7
    EXPECT_DOUBLE_EQ(pump.ArrivalInterval, 100.5);
    EXPECT_DOUBLE_EQ(pump.EmergencyTime, 10.0);
    EXPECT_DOUBLE_EQ(pump.LogisticsDelay, 1.5);
    EXPECT_EQ(pump.DependsOnSystem, 1); // the file's 0 means dependent
    EXPECT_EQ(pump.InfiniteSpares, 0);
    EXPECT_EQ(pump.UsesResources, 1);
    EXPECT_EQ(pump.SparePoolName, "SPA");
    EXPECT_EQ(pump.ResourcePoolName, "CREW");
    EXPECT_EQ(pump.SparingType, SparingSparePool);
    EXPECT_EQ(pump.IsEvent, 0);
    EXPECT_EQ(pump.AutoSwitch, 1);
    EXPECT_EQ(pump.ManualSwitch, 0);
    EXPECT_EQ(pump.UsesPhases, 0);
    EXPECT_EQ(pump.DegradationOn, 0);
    EXPECT_DOUBLE_EQ(pump.AutoSwitchProb, 1.0);
    EXPECT_DOUBLE_EQ(pump.AutoSwitchTime, 0.0);
    EXPECT_DOUBLE_EQ(pump.ManualSwitchTime, 0.0);
    EXPECT_DOUBLE_EQ(pump.DegradationFactor, 1.0);
    EXPECT_DOUBLE_EQ(pump.InitialCost + pump.OperatingCost + pump.RepairCost + pump.SpareCost, 4.0);
    EXPECT_DOUBLE_EQ(pump.FailureMean, 250.0);     // Poisson: its mean
    EXPECT_DOUBLE_EQ(pump.RepairMean, 0.5 + 6.0); // Gamma: location + shape * scale

    const RBDBlockObj& event = *doc.FindBlock(2);
    EXPECT_EQ(event.IsEvent, 1); // failure distribution 17
    EXPECT_EQ(event.DependsOnSystem, 0);
    EXPECT_EQ(event.InfiniteSpares, 1);
    EXPECT_EQ(event.SparingType, SparingInfinite);

    const RBDBlockObj& valve = *doc.FindBlock(3);
    EXPECT_EQ(valve.DependsOnSystem, 0); // any token but 0 clears it
    EXPECT_EQ(valve.SparingType, SparingColdPool);
    EXPECT_EQ(valve.FailureParams, (std::vector<double>{1.0, 100.0, 0.0}));
    EXPECT_EQ(valve.RepairParams, (std::vector<double>{5.0, 1.0}));
}

TEST_F(OlderLayout, NodesLinksAndPools)
{
    ASSERT_EQ(doc.NumNodes, 4);
    EXPECT_EQ(doc.StartNodeId, 1);
    EXPECT_EQ(doc.EndNodeId, 4);
    const RBDNodeObj& fan = *doc.FindNode(2);
    const RBDNodeObj& join = *doc.FindNode(3);
    EXPECT_EQ(fan.NodeName, "n1");
    EXPECT_EQ(join.NodeName, "n2");
    EXPECT_EQ(fan.NodeK, 1); // k 0 in the file becomes 1
    EXPECT_EQ(fan.KofNText, "");
    EXPECT_EQ(join.NodeK, 1);
    EXPECT_EQ(join.KofNText, "1 / 3"); // shown although the file said 0
    EXPECT_EQ(join.InLinks, 3);
    EXPECT_EQ(join.ElementNumber, 6);
    EXPECT_DOUBLE_EQ(join.PositionX, 16.0);

    ASSERT_EQ(doc.NumLinks, 8);
    const LinkObj& link = *doc.FindLink(5);
    EXPECT_EQ(link.FromKind, "RBDBlock");
    EXPECT_EQ(link.FromId, 1);
    EXPECT_EQ(link.ToKind, "RBDNode");
    EXPECT_EQ(link.ToId, 3);
    EXPECT_EQ(doc.FindLink(1)->FromKind, "RBDNode");
    for (int i = 1; i <= 3; ++i)
        EXPECT_EQ(doc.FindBlock(i)->ConnectsToNode, 1);
    EXPECT_DOUBLE_EQ(link.Points[0].x, 10.26);
    EXPECT_DOUBLE_EQ(link.Points[5].x, 16.26);

    ASSERT_EQ(doc.PoolGroup.size(), 2u);
    const SparePoolObj& spare = *doc.PoolGroup[0];
    EXPECT_EQ(spare.PoolName, "SPA");
    EXPECT_EQ(spare.PoolType, PoolTypeSpare);
    EXPECT_EQ(spare.PoolUnits, 5);
    EXPECT_EQ(spare.PoolNewSpares, 1);
    EXPECT_DOUBLE_EQ(spare.PoolArrivalInterval, 200.0);
    EXPECT_DOUBLE_EQ(spare.PoolEmergencyTime, 12.0);
    EXPECT_DOUBLE_EQ(spare.PoolCost, 1.0);
    EXPECT_EQ(doc.PoolGroup[1]->PoolType, PoolTypeCold);
    EXPECT_EQ(doc.NumSparePools, 1);
    EXPECT_EQ(doc.NumColdPools, 1);
    EXPECT_EQ(doc.DiagramModified, 0);
}

TEST_F(OlderLayout, Version3CompanionSetsTemplateAndSettings)
{
    EXPECT_EQ(doc.FileFromVersion3, 1);
    EXPECT_EQ(doc.FileFromVersion2, 0);
    const RBDBlockObj& t = *doc.DefaultBlock;
    EXPECT_EQ(t.BlockName, "TEMPLATE");
    EXPECT_EQ(t.InitialStock, 7);
    EXPECT_DOUBLE_EQ(t.ArrivalInterval, 500.0);
    EXPECT_DOUBLE_EQ(t.LogisticsDelay, 3.0);
    EXPECT_EQ(t.NewSpares, 2);
    EXPECT_DOUBLE_EQ(t.EmergencyTime, 48.0);
    EXPECT_EQ(t.FailureDist, 4);
    EXPECT_EQ(t.FailureStream, 5);
    EXPECT_EQ(t.RepairDist, 7);
    EXPECT_EQ(t.RepairStream, 6);
    EXPECT_EQ(t.DependsOnSystem, 1);
    EXPECT_EQ(t.InfiniteSpares, 1);
    EXPECT_EQ(t.FailureParams, (std::vector<double>{300.0, 0.0}));
    EXPECT_EQ(t.RepairParams, (std::vector<double>{8.0, 1.5}));
    EXPECT_EQ(t.IsEvent, 0);
    EXPECT_EQ(t.SparingType, SparingOwnStock);
    EXPECT_EQ(t.SparePoolName, "POOLX");
    EXPECT_EQ(t.ResourcePoolName, "CREWX");
    EXPECT_EQ(t.UsesResources, 1);
    EXPECT_EQ(t.ResourcesNeeded, 3);
    EXPECT_EQ(t.AutoSwitch, 1);
    EXPECT_DOUBLE_EQ(t.DegradationFactor, 1.0);
    EXPECT_DOUBLE_EQ(t.SpareCost, 1.0);

    EXPECT_EQ(doc.Sim.TimeBasedStop, 0);
    EXPECT_DOUBLE_EQ(doc.Sim.SimFailures, 40.0);
    EXPECT_DOUBLE_EQ(doc.Sim.StatsStartFailures, 2.0);
    EXPECT_DOUBLE_EQ(doc.Sim.SimRuns, 25.0);
    EXPECT_DOUBLE_EQ(doc.Sim.TimeSlice, 5000.0);
    EXPECT_EQ(doc.Sim.GraphicsOn, 0);
    EXPECT_EQ(doc.SystemStreams, (std::array<int, 4>{7, 8, 9, 10}));
    EXPECT_DOUBLE_EQ(doc.Companion.Zoom, 25.0);
    EXPECT_EQ(doc.Companion.FaceName, "Face");
    // Kept: the view, the tool bar, the warning switch and the graph range.
    EXPECT_DOUBLE_EQ(doc.Companion.ViewOriginX, 10.0);
    EXPECT_DOUBLE_EQ(doc.Companion.ViewOriginY, 50.0);
    EXPECT_EQ(doc.Companion.SmallButtons, 1);
    EXPECT_EQ(doc.Companion.NegDrawWarningOff, 1);
    EXPECT_DOUBLE_EQ(doc.Companion.AoGraphYMin, 0.2);
    EXPECT_DOUBLE_EQ(doc.Companion.AoGraphYMax, 0.9);
}

TEST_F(OlderLayout, SavedAgainInTheCurrentLayoutReadsBackTheSame)
{
    Document again;
    ASSERT_EQ(ReadRBDTexts(again, DefFileText(doc), DiagramFileText(doc), "/d/", "X.RBD").status,
              DiagramOpenStatus::Opened);
    testing::ExpectSameModel(doc, again);
    EXPECT_EQ(again.FindNode(3)->KofNText, "1 / 3");
}

TEST(Version2Companion, IsRefusedAndLeavesTheDocumentAsItWas)
{
    Document doc;
    testing::BuildGoldenDiagram(doc);
    doc.Companion.FaceName = "Robot";
    const std::string before = testing::Snapshot(doc);

    const DiagramOpenResult result = ReadRBDFile(doc, DataPath("old"), "OLDV2.RBD");

    EXPECT_EQ(result.status, DiagramOpenStatus::Version2);
    EXPECT_FALSE(result.alertIsError);
    EXPECT_EQ(result.alertLines,
              (std::vector<std::string>{"The document 'OLDV2.RBD' is a KELVOR 2.0 file.     ",
                                        "This version of KELVOR cannot read files     ",
                                        "of version 2.0.     ", "Please choose another document.     "}));
    EXPECT_EQ(testing::Snapshot(doc), before);
}

TEST(Version2Companion, ReadAloneMarksTheFileAndChangesOnlyTheFaceSet)
{
    Document doc;
    doc.Companion.FaceName = "Robot";
    doc.FileFromVersion3 = 1;
    doc.Sim.SimRuns = 7.0;
    const DefReadResult result = ReadDefFile(doc, DataPath("old"), "OLDV2.DEF");
    EXPECT_EQ(result.status, DefReadStatus::Version2);
    EXPECT_EQ(doc.FileFromVersion2, 1);
    EXPECT_EQ(doc.FileFromVersion3, 0);
    EXPECT_EQ(doc.Companion.FaceName, "Face");
    EXPECT_DOUBLE_EQ(doc.Sim.SimRuns, 7.0);
    EXPECT_EQ(doc.DefaultBlock->FailureStream, 9); // the template is untouched
    EXPECT_EQ(doc.ModelDir, DataPath("old") + "/");
}

} // namespace
} // namespace kelvor
