// Opening a diagram in the current layout: the model rebuilt through the
// setters with their side effects, and round trips through the files.

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <numbers>

#include "files/DefFile.h"
#include "files/RBDFile.h"
#include "platform/text/InputFile.h"
#include "tests/files/FilesTestSupport.h"

namespace kelvor {
namespace {

using testing::BuildGoldenDiagram;
using testing::Connect;
using testing::DataPath;
using testing::ExpectSameModel;
using testing::ReadBytes;
using testing::TempDir;
using testing::WriteBytes;

// Writes `source` out as its companion text and its diagram text, then reads both into `doc` as if
// opened from folder "/d/" under the name "T.RBD". No file on disk is involved, so a test can
// shape a model in memory and see what a read makes of it.
DiagramOpenResult ReadFromTexts(Document& doc, Document& source)
{
    return ReadRBDTexts(doc, DefFileText(source), DiagramFileText(source), "/d/", "T.RBD");
}

// Compares the checked-in golden files with the model that BuildGoldenDiagram builds by hand, so
// the two must change together whenever the layout changes.
TEST(ReadRBDFile, GoldenFilesRebuildTheDiagramAndSettings)
{
    Document expected;
    BuildGoldenDiagram(expected);
    Document doc;
    // Both flags start at 1, so the checks below show that a successful open clears them rather
    // than leaving them at some initial value.
    doc.DiagramModified = 1;
    doc.OptionsModified = 1;

    const DiagramOpenResult result = ReadRBDFile(doc, DataPath("golden"), "GOLDEN.RBD");

    ASSERT_EQ(result.status, DiagramOpenStatus::Opened);
    EXPECT_TRUE(result.alertLines.empty());
    ExpectSameModel(expected, doc);
    EXPECT_EQ(doc.ModelName, "GOLDEN.RBD");
    // The model directory is the folder that was passed in, with a trailing slash added.
    EXPECT_EQ(doc.ModelDir, DataPath("golden") + "/");
    // Four is the golden diagram's two blocks plus its two nodes; its three links, found below by
    // ids 1 to 3, are not in this count.
    EXPECT_EQ(doc.NumObjects, 4);
    EXPECT_EQ(doc.HasStartNode, 1);
    EXPECT_EQ(doc.HasEndNode, 1);
    EXPECT_EQ(doc.DiagramModified, 0);
    EXPECT_EQ(doc.OptionsModified, 0);
    EXPECT_EQ(doc.Companion.SmallButtons, 1);
    EXPECT_EQ(doc.FileFromVersion3, 0);
    EXPECT_EQ(doc.DefaultBlock->IsEvent, 0);
    // Every element belongs to the document it was handed to.
    for (const auto& block : doc.Blocks)
        EXPECT_EQ(block->Doc, &doc);
    for (const auto& link : doc.Links)
        EXPECT_EQ(link->Doc, &doc);
    EXPECT_EQ(doc.DefaultBlock->Doc, &doc);
}

// Checks values the setters derive while the reader rebuilds each element, such as node labels,
// element numbers, link geometry and drawing order.
TEST(ReadRBDFile, ReaderSideEffectsFollowTheSetters)
{
    Document doc;
    ASSERT_EQ(ReadRBDFile(doc, DataPath("golden"), "GOLDEN.RBD").status,
              DiagramOpenStatus::Opened);

    const RBDBlockObj& pump = *doc.FindBlock(1);
    const RBDBlockObj& gen = *doc.FindBlock(2);
    EXPECT_EQ(pump.ConnectsToNode, 0);
    EXPECT_EQ(gen.ConnectsToNode, 1); // its link ends at a node
    EXPECT_DOUBLE_EQ(pump.FailureMean, 100.0);
    EXPECT_DOUBLE_EQ(pump.RepairMean, 10.0);
    EXPECT_DOUBLE_EQ(gen.FailureMean, 0.0); // an event block computes no means
    EXPECT_EQ(pump.FillStyle, 5);
    EXPECT_EQ(pump.LabelText, "PUMP");

    const RBDNodeObj& start = *doc.FindNode(1);
    const RBDNodeObj& end = *doc.FindNode(2);
    EXPECT_EQ(start.NumberText, "start");
    EXPECT_EQ(end.NumberText, "end");
    // The nodes are numbered after the two blocks, so the start node is element 3 and the end node
    // is element 4.
    EXPECT_EQ(start.ElementNumber, 3);
    EXPECT_EQ(end.ElementNumber, 4);
    EXPECT_EQ(doc.StartNodeId, 1);
    EXPECT_EQ(doc.EndNodeId, 2);
    EXPECT_EQ(end.PhaseValues, std::vector<int>{1});

    // Each link runs from anchor to anchor with its arrow head.
    const LinkObj& link = *doc.FindLink(3);
    // Points 0 and 5 are the anchors: the source's anchor at x 20.26 and the target's anchor 10 to
    // the right at the same y. That makes the link horizontal.
    EXPECT_DOUBLE_EQ(link.Points[0].x, 20.26);
    EXPECT_DOUBLE_EQ(link.Points[0].y, 69.79);
    EXPECT_DOUBLE_EQ(link.Points[5].x, 30.26);
    EXPECT_DOUBLE_EQ(link.Points[5].y, 69.79);
    // A horizontal link to a node ends 0.25 before the target's anchor.
    EXPECT_NEAR(link.Points[1].x, 30.01, 1e-12);
    EXPECT_NEAR(link.Points[1].y, 69.79, 1e-12);
    // Point 4 goes back to the tip's x, which closes the arrow head.
    EXPECT_EQ(link.Points[4].x, link.Points[1].x);
    // Points 2 and 3 are the barbs. Each lies 0.2 from the tip at 15 degrees off the line. Since
    // cos(pi/12) is about 0.9659, point 2's x is about 30.01 - 0.1932 = 29.8168. Since sin(pi/12)
    // is about 0.2588, point 3's y is about 69.79 - 0.0518 = 69.7382.
    EXPECT_NEAR(link.Points[2].x, 30.01 - 0.2 * std::cos(-std::numbers::pi / 12), 1e-12);
    EXPECT_NEAR(link.Points[3].y, 69.79 - 0.2 * std::sin(std::numbers::pi / 12), 1e-12);

    // Drawing order: the links in file order before the template, then the
    // newest element right after it, back to the first block.
    EXPECT_EQ(doc.ChildOrder,
              (std::vector<DiagramItem*>{doc.FindLink(1), doc.FindLink(2), doc.FindLink(3),
                                         doc.DefaultBlock.get(), doc.FindNode(2), doc.FindNode(1),
                                         doc.FindBlock(2), doc.FindBlock(1)}));
}

// write, read, write: the same bytes; the model read equals the one written.
void ExpectRoundTrip(Document& source)
{
    // Both texts are taken once from the source and compared byte for byte after the read. Any
    // field the writer emits but the reader drops or parses differently shows up as a difference.
    const std::string def = DefFileText(source);
    const std::string rbd = DiagramFileText(source);
    Document doc;
    const DiagramOpenResult result = ReadRBDTexts(doc, def, rbd, "/d/", "T.RBD");
    // The second alert line carries the reader's reason, so it goes into the failure message. The
    // size check avoids indexing an alert that has fewer lines.
    ASSERT_EQ(result.status, DiagramOpenStatus::Opened)
        << (result.alertLines.size() > 1 ? result.alertLines[1] : "");
    ExpectSameModel(source, doc);
    // The model that was read is written again, and it must give the very bytes it was read from.
    EXPECT_EQ(DiagramFileText(doc), rbd);
    EXPECT_EQ(DefFileText(doc), def);
}

TEST(ReadRBDFile, GoldenDiagramRoundTrips)
{
    Document source;
    BuildGoldenDiagram(source);
    ExpectRoundTrip(source);
}

TEST(ReadRBDFile, ExtremeValuesThatTheDialogsAcceptRoundTrip)
{
    Document source;
    BuildGoldenDiagram(source);
    RBDBlockObj& pump = *source.FindBlock(1);
    // Each value sits at an edge the dialogs accept. It has to pass the file's field widths and
    // decimals in both directions.
    pump.SetCosts({999999999.0, 999999999.0, 999999999.0, 999999999.0});
    pump.SetSwitchAndDegradation({1, 1, 1}, {999999999.999, 1.0, 999999999.999999, 123456789.5});
    pump.SetSpareData({999999999, 99999}, {999999999.999999, 999999999.999999});
    pump.SetResources({1, 999999999}, {"CREW"});
    pump.SetSparing({0}, {999999999.999999}, {"Spare", "SP1"});
    pump.SetFailParams({999999999999999.0, -999999999999999.0});
    // 1e15 - 1 = 999999999999999 is below 2^53, so a double holds it exactly and its fifteen
    // digits must read back unchanged.
    pump.SetRepairParams({1e15 - 1, 0.000001});
    const std::vector<int> stress{999900};
    pump.SetPhases(1, &stress);
    source.PhaseEndTimes = {999999999.999};
    source.PoolGroup[0]->PoolUnits = 999999999;
    source.PoolGroup[0]->PoolArrivalInterval = 999999999.999999;
    source.PoolGroup[0]->PoolEmergencyTime = 999999999.999999;
    source.PoolGroup[0]->PoolCost = 999999999.0;
    source.PoolGroup[1]->PoolCost = 999999999.0;
    source.Sim.SimLength = 999999999.999999;
    // The start time is one millionth below SimLength, so all six decimals must survive the round
    // trip for the two values to stay distinct.
    source.Sim.StatsStartTime = 999999999.999998;
    source.Sim.SimRuns = 999999999.0;
    source.Sim.TimeSlice = 1000000.0;
    source.DefaultBlock->SetCosts({999999999.0, 999999999.0, 999999999.0, 999999999.0});
    ExpectRoundTrip(source);
}

// A block, an event block, a spare pool that no block uses (a read passes a
// pool's cost on to its blocks) and two phases.
void BuildTypedValuesDiagram(Document& doc)
{
    doc.NumPhases = 2;
    doc.PhaseEndTimes = {3.0, 12.0};
    // The block's name, Main_Generator, appears in the expected lines below cut to its first 10
    // characters, Main_Gener.
    BlockDataRecord r = DefaultBlockTemplateData();
    r.Texts[0] = "Main_Generator";
    doc.NewBlock().SetBlockData(r);
    RBDBlockObj& event = doc.NewBlock();
    // The second block becomes the event block. Its table lines start with Start_Up, and its three
    // cost fields carry event cost, cost per success and cost per failure.
    event.SetEventDefaults();
    event.BlockName = "Start_Up";
    // The last argument is the pool's cost, 1.0 here. No block names the pool "Spares", so a row
    // that changes this cost alters only the pool's own line.
    SparePoolObj::SetPoolData(doc, "Spares", PoolTypeSpare, 1, 0, 0.0, 0.0, 1.0);
}

// Each accessor returns a reference into a document, so one table row can set a field in the
// source and read the same field back from the document that was read. Block 1 is the plain block
// and block 2 is the event block.
double& Factor(Document& d) { return d.FindBlock(1)->DegradationFactor; }
double& SwitchProb(Document& d) { return d.FindBlock(1)->AutoSwitchProb; }
double& BlockCost(Document& d) { return d.FindBlock(1)->InitialCost; }
double& OperatingCost(Document& d) { return d.FindBlock(1)->OperatingCost; }
double& RepairCost(Document& d) { return d.FindBlock(1)->RepairCost; }
double& SpareCost(Document& d) { return d.FindBlock(1)->SpareCost; }
double& EventCost(Document& d) { return d.FindBlock(2)->InitialCost; }
double& SuccessCost(Document& d) { return d.FindBlock(2)->OperatingCost; }
double& FailureCost(Document& d) { return d.FindBlock(2)->RepairCost; }
double& PoolCost(Document& d) { return d.PoolGroup[0]->PoolCost; }
double& FirstPhaseEnd(Document& d) { return d.PhaseEndTimes[0]; }
double& PhaseEnd(Document& d) { return d.PhaseEndTimes[1]; }

// One row of the table: a field's label, the value as typed, and the exact diagram-file line that
// must hold it. For example, 0.5 fits the field's three decimals and is written "0.500", while
// 0.9995 needs four and is written "0.9995".
struct TypedValue {
    const char* field;
    double value; // as a dialog stores what was typed
    double& (*at)(Document&);
    const char* line; // the line of the file that holds it
};

// Fields the file gives fewer decimals than the dialogs keep. A value those
// decimals hold is written as ever; one they do not gets the decimals it needs.
const TypedValue kTypedValues[] = {
    {"degradation factor", 0.9995, Factor,
     "Main_Gener      0  0.9995     1   1.000        0.000000     0        1.000000"},
    {"degradation factor, held", 0.5, Factor,
     "Main_Gener      0   0.500     1   1.000        0.000000     0        1.000000"},
    {"degradation factor, wider than its field", 123456.0005, Factor,
     "Main_Gener      0 123456.0005     1   1.000        0.000000     0        1.000000"},
    {"switch probability", 0.9999, SwitchProb,
     "Main_Gener      0   1.000     1  0.9999        0.000000     0        1.000000"},
    {"switch probability, small", 0.0004, SwitchProb,
     "Main_Gener      0   1.000     1  0.0004        0.000000     0        1.000000"},
    {"switch probability, held", 0.9, SwitchProb,
     "Main_Gener      0   1.000     1   0.900        0.000000     0        1.000000"},
    {"block cost", 12.125, BlockCost, "Main_Gener       12.125        1.00        1.00        1.00"},
    {"operating cost", 12.0833, OperatingCost,
     "Main_Gener         1.00     12.0833        1.00        1.00"},
    {"repair cost", 150.0049, RepairCost,
     "Main_Gener         1.00        1.00    150.0049        1.00"},
    {"repair cost, wider than its field", 999999998.999999, RepairCost,
     "Main_Gener         1.00        1.00 999999998.999999        1.00"},
    {"spare cost", 3.0004, SpareCost, "Main_Gener         1.00        1.00        1.00      3.0004"},
    {"spare cost, held", 12.5, SpareCost,
     "Main_Gener         1.00        1.00        1.00       12.50"},
    {"event cost", 0.0004, EventCost, "Start_Up         0.0004        1.00        1.00        0.00"},
    {"cost per success", 12.125, SuccessCost,
     "Start_Up           1.00      12.125        1.00        0.00"},
    {"cost per failure", 150.0049, FailureCost,
     "Start_Up           1.00        1.00    150.0049        0.00"},
    {"pool cost", 12.0833, PoolCost,
     "SparePool       1         0        0.000000        0.000000     12.0833    Spares "},
    {"pool cost, held", 1200.0, PoolCost,
     "SparePool       1         0        0.000000        0.000000     1200.00    Spares "},
    {"phase end", 3.0004, PhaseEnd, "Phase2                3.0004"},
    {"phase end, four decimals", 12.0833, PhaseEnd, "Phase2               12.0833"},
    {"phase end, latest", 999999999.999999, PhaseEnd, "Phase2      999999999.999999"},
    {"phase end, held", 100.5, PhaseEnd, "Phase2               100.500"},
    {"phase end, earliest", 0.000001, FirstPhaseEnd, "Phase1              0.000001"},
};

TEST(ReadRBDFile, ValuesTypedWithUpToSixDecimalsReadBackAsTyped)
{
    // Each row starts from a fresh source, so a value set by one row never leaks into the next
    // row's file.
    for (const TypedValue& row : kTypedValues) {
        SCOPED_TRACE(row.field);
        Document source;
        BuildTypedValuesDiagram(source);
        row.at(source) = row.value;
        const std::string rbd = DiagramFileText(source);
        // The line must sit between two CRLF pairs, so it matches a whole line of the file and not
        // part of a longer one.
        EXPECT_NE(rbd.find("\r\n" + std::string(row.line) + "\r\n"), std::string::npos) << rbd;

        Document doc;
        const DiagramOpenResult result =
            ReadRBDTexts(doc, DefFileText(source), rbd, "/d/", "T.RBD");
        ASSERT_EQ(result.status, DiagramOpenStatus::Opened)
            << (result.alertLines.size() > 1 ? result.alertLines[1] : "");
        // Comparing the bit patterns asks for the very same double, not one within a tolerance.
        // For example, the text "0.9995" must parse to the bits of the literal 0.9995.
        EXPECT_EQ(std::bit_cast<std::uint64_t>(row.at(doc)),
                  std::bit_cast<std::uint64_t>(row.value))
            << "read back " << ::testing::PrintToString(row.at(doc));
        // Written again, the document must give the same text that was read.
        EXPECT_EQ(DiagramFileText(doc), rbd);
    }
}

TEST(ReadRBDFile, NodeKAndKofNLabelAsTheFileHasThem)
{
    Document source;
    // Three blocks, each linked to both nodes, give each node three inputs. Node 1 gets k 0 and
    // node 2 gets k 2.
    for (int i = 0; i < 3; ++i)
        source.NewBlock().SetBlockData(DefaultBlockTemplateData());
    for (int k : {0, 2}) {
        RBDNodeObj& node = source.NewNode();
        node.SetType(NodeTypeConnect);
        node.SetK(k);
        node.SetName("MAINBUSCONNECTION12345");
    }
    for (int i = 1; i <= 3; ++i) {
        Connect(source, "RBDBlock", i, "RBDNode", 1);
        Connect(source, "RBDBlock", i, "RBDNode", 2);
    }
    Document doc;
    ASSERT_EQ(ReadFromTexts(doc, source).status, DiagramOpenStatus::Opened);
    EXPECT_EQ(doc.FindNode(1)->NodeK, 0);
    EXPECT_EQ(doc.FindNode(1)->KofNText, ""); // k 0: no label
    // The label is k over the node's inputs: 2 of the three linked blocks.
    EXPECT_EQ(doc.FindNode(2)->KofNText, "2 / 3");
    // The node table keeps 20 characters of a name.
    EXPECT_EQ(doc.FindNode(2)->NodeName, "MAINBUSCONNECTION123");
    EXPECT_EQ(doc.FindNode(2)->NumberText, "n2");
}

// Node names of up to 20 characters come back whole whatever their letters;
// the tables that hold 10 characters only serve the human reader.
TEST(ReadRBDFile, NodeNamesOfTwentyCharactersInAnyLettersRoundTrip)
{
    const std::string ue = "\xC3\xBC"; // ü, two bytes
    // "Электроснабжениецеха": 20 Cyrillic letters of two bytes each.
    const std::string cyrillic20 = "\xD0\xAD\xD0\xBB\xD0\xB5\xD0\xBA\xD1\x82\xD1\x80\xD0\xBE"
                                   "\xD1\x81\xD0\xBD\xD0\xB0\xD0\xB1\xD0\xB6\xD0\xB5\xD0\xBD"
                                   "\xD0\xB8\xD0\xB5\xD1\x86\xD0\xB5\xD1\x85\xD0\xB0";
    // The first name has 19 letters in 21 bytes, and the second has 20 letters in 40 bytes. A cap
    // of 20 bytes would cut both, yet each must come back whole.
    const std::string names[] = {"K" + ue + "hlwasserpumpe_S" + ue + "d", cyrillic20,
                                 "MAINBUSCONNECTION123"};
    Document source;
    for (const std::string& name : names) {
        RBDNodeObj& node = source.NewNode();
        node.SetType(NodeTypeConnect);
        node.SetName(name);
        node.UsesPhases = 1;
    }
    source.NumPhases = 1;
    source.PhaseEndTimes = {5.0};
    Document doc;
    ASSERT_EQ(ReadFromTexts(doc, source).status, DiagramOpenStatus::Opened);
    for (int j = 1; j <= 3; ++j) {
        EXPECT_EQ(doc.FindNode(j)->NodeName, names[j - 1]);
        EXPECT_EQ(doc.FindNode(j)->PhaseValues, std::vector<int>{0}) << j;
    }
    // Written again, the file is the same.
    EXPECT_EQ(DiagramFileText(doc), DiagramFileText(source));
}

TEST(ReadRBDFile, DiagramWithoutPhasesKeepsOnePhaseEndTime)
{
    Document source;
    source.NewBlock().SetBlockData(DefaultBlockTemplateData());
    source.FindBlock(1)->UsesPhases = 1;
    Document doc;
    // The target document starts with two phases, so the checks show that the read replaces them
    // rather than keeping them.
    doc.NumPhases = 2;
    doc.PhaseEndTimes = {1.0, 2.0};
    ASSERT_EQ(ReadFromTexts(doc, source).status, DiagramOpenStatus::Opened);
    EXPECT_EQ(doc.NumPhases, 0);
    EXPECT_EQ(doc.PhaseEndTimes, std::vector<double>{0.0});
    EXPECT_EQ(doc.FindBlock(1)->UsesPhases, 1);
    // The block keeps its phase flag but holds no values, since the diagram has no phases for
    // them.
    EXPECT_TRUE(doc.FindBlock(1)->PhaseValues.empty());
}

TEST(ReadRBDFile, OpeningReplacesTheEarlierDiagramAndItsPools)
{
    // The target already holds the golden diagram. Reading a one-block diagram over it must drop
    // its nodes, links, pools and start node.
    Document doc;
    BuildGoldenDiagram(doc);
    Document source;
    source.NewBlock().SetBlockData(DefaultBlockTemplateData());
    ASSERT_EQ(ReadFromTexts(doc, source).status, DiagramOpenStatus::Opened);
    EXPECT_EQ(doc.NumBlocks, 1);
    EXPECT_EQ(doc.NumNodes, 0);
    EXPECT_EQ(doc.Blocks.size(), 1u);
    EXPECT_TRUE(doc.PoolGroup.empty());
    EXPECT_EQ(doc.NumSparePools + doc.NumColdPools + doc.NumResourcePools, 0);
    EXPECT_EQ(doc.StartNodeId, NoNodeId);
    EXPECT_EQ(doc.HasStartNode, 0);
    // Two items remain to draw: the one block that was read and the document's template.
    EXPECT_EQ(doc.ChildOrder.size(), 2u);
}

// Opened over another diagram, the drawing stacks as read, around the
// document's template.
TEST(ReadRBDFile, OpeningOverADiagramStacksItAsRead)
{
    Document doc;
    BuildGoldenDiagram(doc);
    // A link and a block are added beyond the golden diagram. The order after the open must still
    // match the one a fresh document gets in ReaderSideEffectsFollowTheSetters.
    doc.NewLink();
    doc.NewBlock();
    ASSERT_EQ(ReadRBDFile(doc, DataPath("golden"), "GOLDEN.RBD").status,
              DiagramOpenStatus::Opened);
    EXPECT_EQ(doc.ChildOrder,
              (std::vector<DiagramItem*>{doc.FindLink(1), doc.FindLink(2), doc.FindLink(3),
                                         doc.DefaultBlock.get(), doc.FindNode(2), doc.FindNode(1),
                                         doc.FindBlock(2), doc.FindBlock(1)}));
}

// The pools' costs reach the blocks as when each pool passed its cost on at
// once: a block of a pool's sparing type and name takes the cost of the last
// such pool whose cost is set; other types, other names and a cost left at 0
// reach no block.
TEST(ReadRBDFile, PoolCostsReachTheBlocksOfTheirTypeAndName)
{
    Document source;
    // Pool A appears twice as a spare pool, with costs 12 and then 15, and once as a cold pool
    // with cost 7. B is a resource pool, and C is a spare pool with cost 0.
    SparePoolObj::SetPoolData(source, "A", PoolTypeSpare, 1, 1, 10.0, 1.0, 12.0);
    SparePoolObj::SetPoolData(source, "A", PoolTypeCold, 1, 0, 0.0, 0.0, 7.0);
    SparePoolObj::SetPoolData(source, "A", PoolTypeSpare, 1, 1, 10.0, 1.0, 15.0);
    SparePoolObj::SetPoolData(source, "B", PoolTypeResource, 1, 0, 0.0, 0.0, 50.0);
    SparePoolObj::SetPoolData(source, "C", PoolTypeSpare, 1, 1, 10.0, 1.0, 0.0);
    struct Case {
        int sparing;
        const char* pool;
        double cost;
    };
    // Traced: a spare block on A takes 15, the later A spare pool. A cold block on A takes 7. An
    // infinite-sparing block keeps 3. B keeps 3 because its type differs. C keeps 3 because its
    // cost is 0. "a" keeps 3 because names match by case. "Nowhere" keeps 3 because no pool has
    // that name.
    const Case cases[] = {
        {SparingSparePool, "A", 15.0}, {SparingColdPool, "A", 7.0}, {SparingInfinite, "A", 3.0},
        {SparingSparePool, "B", 3.0},  {SparingSparePool, "C", 3.0}, {SparingSparePool, "a", 3.0},
        {SparingColdPool, "Nowhere", 3.0},
    };
    // Blocks are created in case order, so block i is checked against cases[i - 1].
    for (const Case& c : cases) {
        RBDBlockObj& b = source.NewBlock();
        b.SetBlockData(DefaultBlockTemplateData());
        b.SparingType = c.sparing;
        b.SparePoolName = c.pool;
        b.SpareCost = 3.0;
    }
    Document doc;
    ASSERT_EQ(ReadFromTexts(doc, source).status, DiagramOpenStatus::Opened);
    for (int i = 1; i <= doc.NumBlocks; ++i)
        EXPECT_EQ(doc.FindBlock(i)->SpareCost, cases[i - 1].cost) << "block " << i;
}

TEST(ReadRBDFile, PoolCostReachesTheBlocksOfThatPool)
{
    Document source;
    BuildGoldenDiagram(source);
    source.FindBlock(1)->SpareCost = 3.0; // the pool says 12
    Document doc;
    ASSERT_EQ(ReadFromTexts(doc, source).status, DiagramOpenStatus::Opened);
    // The read overwrites the block's own cost with its pool's cost, so the 3.0 the source held is
    // lost.
    EXPECT_DOUBLE_EQ(doc.FindBlock(1)->SpareCost, 12.0);
}

TEST(ReadRBDFile, ExtensionInAnyCaseAndALowerCaseCompanion)
{
    TempDir dir;
    // Both files are lower-case copies of the golden pair. The open must find pump.def beside
    // pump.rbd.
    WriteBytes(dir.Path() / "pump.rbd", ReadBytes(DataPath("golden/GOLDEN.RBD")));
    WriteBytes(dir.Path() / "pump.def", ReadBytes(DataPath("golden/GOLDEN.DEF")));
    Document doc;
    // The model name keeps the case it was given.
    ASSERT_EQ(ReadRBDFile(doc, dir.Folder(), "pump.rbd").status, DiagramOpenStatus::Opened);
    EXPECT_EQ(doc.NumBlocks, 2);
    EXPECT_EQ(doc.ModelName, "pump.rbd");
}

TEST(ReadRBDFile, MissingFilesCannotBeOpenedAndChangeNothing)
{
    TempDir dir;
    WriteBytes(dir.Path() / "A.RBD", ReadBytes(DataPath("golden/GOLDEN.RBD")));
    WriteBytes(dir.Path() / "B.DEF", ReadBytes(DataPath("golden/GOLDEN.DEF")));
    // A.RBD exists but its companion A.DEF does not. B.RBD is missing even though B.DEF exists.
    // C.RBD has neither file.
    for (const char* name : {"A.RBD", "B.RBD", "C.RBD"}) {
        SCOPED_TRACE(name);
        Document doc;
        BuildGoldenDiagram(doc);
        // Snapshots taken before and after show that a failed open leaves the document exactly as
        // it was.
        const std::string before = testing::Snapshot(doc);
        const DiagramOpenResult result = ReadRBDFile(doc, dir.Folder(), name);
        EXPECT_EQ(result.status, DiagramOpenStatus::CannotOpen);
        // A.RBD is there but its companion file is not: the message names it.
        const std::string missing = name == std::string("A.RBD")
                                        ? "Its companion file '" + dir.Folder() + "A.DEF' may"
                                        : "It may";
        EXPECT_EQ(result.alertLines,
                  (std::vector<std::string>{
                      "KELVOR cannot open the document '" + dir.Folder() + name + "'.",
                      missing + " have been moved or deleted from the current directory.     "}));
        EXPECT_TRUE(result.alertIsError);
        EXPECT_EQ(testing::Snapshot(doc), before);
    }
}

// The diagram of 7,000 blocks, each with a value for every one of 999 phases,
// makes a file of 71 MB, more than the readers' general limit of 64 MB: it is
// saved and opens again whole.
TEST(ReadRBDFile, ADiagramOf7000BlocksWith999PhasesSavesAndOpens)
{
    Document source;
    // There are 999 phases, ending at 10, 20, up to 9990.
    source.NumPhases = 999;
    source.PhaseEndTimes.clear();
    for (int k = 1; k <= source.NumPhases; ++k)
        source.PhaseEndTimes.push_back(10.0 * k);
    std::vector<int> values(999);
    for (int k = 0; k < 999; ++k)
        values[static_cast<std::size_t>(k)] = k % 2 == 0 ? 100 : 0;
    for (int i = 1; i <= 7000; ++i) {
        RBDBlockObj& b = source.NewBlock();
        BlockDataRecord r = DefaultBlockTemplateData();
        r.Texts[BlockDataRecord::TextBlockName] = "B" + std::to_string(i);
        b.SetBlockData(r);
        b.SetPhases(1, &values);
    }
    const std::string text = DiagramFileText(source);
    // The text must exceed the general input limit yet stay within the diagram reader's own limit;
    // otherwise the larger limit would go untested.
    ASSERT_GT(text.size(), text::MaxInputFileBytes);
    ASSERT_LE(text.size(), MaxDiagramFileBytes);
    TempDir dir;
    ASSERT_TRUE(WriteRBDFile(source, dir.Folder(), "BIG.RBD").ok);

    Document doc;
    const DiagramOpenResult result = ReadRBDFile(doc, dir.Folder(), "BIG.RBD");
    ASSERT_EQ(result.status, DiagramOpenStatus::Opened)
        << (result.alertLines.size() > 1 ? result.alertLines[1] : "");
    EXPECT_EQ(doc.NumBlocks, 7000);
    EXPECT_EQ(doc.FindBlock(7000)->BlockName, "B7000");
    EXPECT_EQ(doc.FindBlock(7000)->PhaseValues, values);
    // Using EXPECT_TRUE on == keeps a failure from printing two texts of some 71 MB.
    EXPECT_TRUE(DiagramFileText(doc) == text);
}

} // namespace
} // namespace kelvor
