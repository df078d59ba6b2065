/*
 * Gives the file tests a throwaway folder, byte-exact reads and writes, one fixed diagram and two
 * ways to compare documents. BuildGoldenDiagram fills a Document only through its setters and
 * Connect, and a test then saves it into a TempDir folder or reads it back. Snapshot turns a
 * document into one string, so comparing two strings checks everything a save would write.
 * ExpectSameModel instead checks the model field by field and allows each real the rounding that
 * Tol(6) permits.
 */
#pragma once
// Shared helpers of the file tests: a temporary folder, whole-file reads and
// writes, the small diagram of the golden files built through the setters, and
// a field-by-field comparison of two documents.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>

#include "files/DefFile.h"
#include "files/RBDFile.h"
#include "model/Block.h"
#include "model/Document.h"
#include "model/Link.h"
#include "model/Node.h"
#include "model/Pools.h"

namespace kelvor::testing {

inline std::string DataPath(const std::string& relative)
{
    // KELVOR_TEST_DATA must be a string macro defined at build time; a relative name "a.RBD"
    // becomes that folder followed by "/files/a.RBD".
    return std::string(KELVOR_TEST_DATA) + "/files/" + relative;
}

inline std::string ReadBytes(const std::filesystem::path& path)
{
    // Binary mode keeps CR LF pairs as they are; a file that cannot be opened reads as an empty
    // string, because the iterator starts at its end.
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void WriteBytes(const std::filesystem::path& path, const std::string& bytes)
{
    // trunc drops any earlier content, so the file holds exactly `bytes` afterwards.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// A fresh folder under the system's temporary folder, removed with its contents.
class TempDir {
public:
    TempDir()
    {
        // mkdtemp replaces the trailing six X characters in place, so the pattern must sit in a
        // writable buffer such as this string's data.
        std::string pattern = (std::filesystem::temp_directory_path() / "kelvor-files-XXXXXX").string();
        if (!::mkdtemp(pattern.data()))
            throw std::runtime_error("mkdtemp failed");
        // path_ is set only after success; a throw here means the destructor never runs, so
        // nothing is removed.
        path_ = pattern;
    }
    ~TempDir()
    {
        // The error_code overload keeps the destructor from throwing when the removal fails.
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    // Copying is deleted because two copies would both remove the same folder.
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& Path() const { return path_; }
    // The folder as the document keeps it, with a trailing separator.
    std::string Folder() const { return path_.string() + "/"; }

private:
    std::filesystem::path path_;
};

// Joins two elements with a new link and counts it at both ends.
inline LinkObj& Connect(Document& doc, const std::string& fromKind, int fromId,
                        const std::string& toKind, int toId)
{
    LinkObj& link = doc.NewLink();
    link.SetEnds(fromId, toId, fromKind, toKind);
    // Both ends must already exist in doc: the start end gets AdjustLinkCount(1) and the far end
    // AdjustLinkCount(0).
    doc.FindElement(fromKind, fromId)->AdjustLinkCount(1);
    doc.FindElement(toKind, toId)->AdjustLinkCount(0);
    // Only a link from a block to a node marks the block as connecting to a node; links between
    // two blocks or out of a node leave the flag as it is.
    if (fromKind == "RBDBlock" && toKind == "RBDNode")
        doc.FindBlock(fromId)->SetConnectsToNode(1);
    return link;
}

// The diagram of the golden files: start -> PUMP -> GENERATOR01 (an event) -> end,
// one phase, a spare pool and a resource pool, the small tool bar.
inline void BuildGoldenDiagram(Document& doc)
{
    // One phase that ends at 100.0; NumPhases and the size of PhaseEndTimes are kept equal.
    doc.NumPhases = 1;
    doc.PhaseEndTimes = {100.0};
    doc.Companion.SmallButtons = 1;

    RBDBlockObj& pump = doc.NewBlock();
    BlockDataRecord r;
    r.Flags = {1, 0, 1, 0, 1, 1, 1, 1};
    r.Integers = {4, 2, 9, 7, 2, 9, 0, 0, 1};
    r.Reals = {0.0, 0.0, 2.5, 0.9, 0.5, 4.0, 1.25, 1.5, 2.0, 3.0, 12.0};
    // "SP1" and "CREW" match the pool names given to SetPoolData below, so the block refers to
    // pools that exist.
    r.Texts = {"PUMP", "SP1", "CREW"};
    r.FailureParams = {100.0, 0.0};
    r.RepairParams = {10.0, 2.0};
    r.SparingType = SparingSparePool;
    pump.SetBlockData(r);
    const std::vector<int> pumpPhases{150};
    // The count 1 matches the single value in the vector whose address is passed.
    pump.SetPhases(1, &pumpPhases);
    pump.DrawAt(10.0, 70.0);

    RBDBlockObj& gen = doc.NewBlock();
    BlockDataRecord e;
    e.Flags = {0, 1, 0, 1, 1, 0, 0, 0};
    e.Integers = {17, 1, 3, 18, 1, 9, 0, 0, 0};
    e.Reals = {0.0, 0.0, 0.0, 1.0, 0.0, 0.0, 1.0, 100.0, 5.0, 7.0, 1.0};
    e.Texts = {"GENERATOR01", "unnamed", "unnamed"};
    e.FailureParams = {0.95};
    e.RepairParams = {0.0};
    e.SparingType = SparingInfinite;
    gen.SetBlockData(e);
    gen.DrawAt(20.0, 70.0);

    RBDNodeObj& start = doc.NewNode();
    start.SetType(NodeTypeStart);
    start.SetNumber(-1);
    doc.StartNodeId = start.Id;
    start.DrawAt(5.0, 70.0);
    RBDNodeObj& end = doc.NewNode();
    end.SetType(NodeTypeEnd);
    end.SetK(1);
    end.SetNumber(-2);
    doc.EndNodeId = end.Id;
    end.DrawAt(30.0, 70.0);

    // The ids assume the blocks were numbered 1 and 2 and the nodes 1 and 2, in the order they
    // were made above, so this chain is start, PUMP, GENERATOR01, end.
    Connect(doc, "RBDNode", 1, "RBDBlock", 1);
    Connect(doc, "RBDBlock", 1, "RBDBlock", 2);
    Connect(doc, "RBDBlock", 2, "RBDNode", 2);
    const std::vector<int> endPhases{1};
    // The end node's phases are set after the links are made.
    end.SetPhases(1, &endPhases);

    SparePoolObj::SetPoolData(doc, "SP1", PoolTypeSpare, 3, 1, 720.0, 24.0, 12.0);
    SparePoolObj::SetPoolData(doc, "CREW", PoolTypeResource, 2, 0, 0.0, 0.0, 50.0);
    doc.HasStartNode = doc.HasEndNode = 1;
}

// Everything a save writes, as one text: equal snapshots mean equal documents as
// far as the files are concerned.
inline std::string Snapshot(Document& doc)
{
    // The "\n#\n" and "|" separators keep neighbouring parts apart, so one field cannot run into
    // the next and make two different documents look equal.
    return DefFileText(doc) + "\n#\n" + DiagramFileText(doc) + "\n#" + doc.ModelName + "|" +
           doc.ModelDir + "|" + std::to_string(doc.DiagramModified) + "|" +
           std::to_string(doc.OptionsModified) + "|" + std::to_string(doc.FileFromVersion2) +
           "|" + std::to_string(doc.FileFromVersion3) + "|" + std::to_string(doc.NumObjects);
}

// Reals written with d decimals come back within half a unit of the last decimal.
inline double Tol(int decimals)
{
    // Worked example: Tol(6) starts at 0.5, is divided by ten six times to give 5e-7, then
    // multiplied by 1.000001 to give about 5.000005e-7. The small factor lets a difference of
    // exactly half a unit, after binary rounding, still pass.
    double t = 0.5;
    for (int i = 0; i < decimals; ++i)
        t /= 10.0;
    return t * 1.000001;
}

// Compares the model of two documents field by field, reals within what the
// file keeps of them.
inline void ExpectSameModel(const Document& a, const Document& b)
{
    // ASSERT stops the comparison here, because the loops below index both documents by a's
    // counts.
    ASSERT_EQ(a.NumBlocks, b.NumBlocks);
    ASSERT_EQ(a.NumNodes, b.NumNodes);
    ASSERT_EQ(a.NumLinks, b.NumLinks);
    ASSERT_EQ(a.PoolGroup.size(), b.PoolGroup.size());
    EXPECT_EQ(a.NumPhases, b.NumPhases);
    ASSERT_EQ(a.PhaseEndTimes.size(), b.PhaseEndTimes.size());
    for (std::size_t k = 0; k < a.PhaseEndTimes.size(); ++k)
        EXPECT_NEAR(a.PhaseEndTimes[k], b.PhaseEndTimes[k], Tol(6));
    EXPECT_EQ(a.StartNodeId, b.StartNodeId);
    EXPECT_EQ(a.EndNodeId, b.EndNodeId);

    // Blocks, nodes and links are looked up by ids 1 to the count, so both documents must number
    // them without gaps.
    for (int i = 1; i <= a.NumBlocks; ++i) {
        SCOPED_TRACE("block " + std::to_string(i));
        const RBDBlockObj& x = *a.FindBlock(i);
        const RBDBlockObj& y = *b.FindBlock(i);
        EXPECT_EQ(x.BlockName, y.BlockName);
        EXPECT_EQ(x.SparePoolName, y.SparePoolName);
        EXPECT_EQ(x.ResourcePoolName, y.ResourcePoolName);
        EXPECT_NEAR(x.PositionX, y.PositionX, Tol(6));
        EXPECT_NEAR(x.PositionY, y.PositionY, Tol(6));
        EXPECT_EQ(x.InLinks, y.InLinks);
        EXPECT_EQ(x.OutLinks, y.OutLinks);
        EXPECT_EQ(x.ConnectsToNode, y.ConnectsToNode);
        EXPECT_EQ(x.IsEvent, y.IsEvent);
        EXPECT_EQ(x.DependsOnSystem, y.DependsOnSystem);
        EXPECT_EQ(x.FailureDist, y.FailureDist);
        EXPECT_EQ(x.FailureParamCount, y.FailureParamCount);
        EXPECT_EQ(x.FailureStream, y.FailureStream);
        EXPECT_EQ(x.RepairDist, y.RepairDist);
        EXPECT_EQ(x.RepairParamCount, y.RepairParamCount);
        EXPECT_EQ(x.RepairStream, y.RepairStream);
        EXPECT_EQ(x.UsesResources, y.UsesResources);
        EXPECT_EQ(x.ResourcesNeeded, y.ResourcesNeeded);
        EXPECT_EQ(x.InfiniteSpares, y.InfiniteSpares);
        EXPECT_EQ(x.SparingType, y.SparingType);
        EXPECT_NEAR(x.LogisticsDelay, y.LogisticsDelay, Tol(6));
        EXPECT_EQ(x.InitialStock, y.InitialStock);
        EXPECT_EQ(x.NewSpares, y.NewSpares);
        EXPECT_NEAR(x.ArrivalInterval, y.ArrivalInterval, Tol(6));
        EXPECT_NEAR(x.EmergencyTime, y.EmergencyTime, Tol(6));
        ASSERT_EQ(x.FailureParams.size(), y.FailureParams.size());
        for (std::size_t k = 0; k < x.FailureParams.size(); ++k)
            EXPECT_NEAR(x.FailureParams[k], y.FailureParams[k], Tol(6));
        ASSERT_EQ(x.RepairParams.size(), y.RepairParams.size());
        for (std::size_t k = 0; k < x.RepairParams.size(); ++k)
            EXPECT_NEAR(x.RepairParams[k], y.RepairParams[k], Tol(6));
        EXPECT_EQ(x.UsesPhases, y.UsesPhases);
        // PhaseValues is compared only when phases are used; otherwise any leftover values are
        // ignored.
        if (x.UsesPhases) {
            EXPECT_EQ(x.PhaseValues, y.PhaseValues);
        }
        EXPECT_EQ(x.DegradationOn, y.DegradationOn);
        EXPECT_NEAR(x.DegradationFactor, y.DegradationFactor, Tol(6));
        EXPECT_EQ(x.AutoSwitch, y.AutoSwitch);
        EXPECT_NEAR(x.AutoSwitchProb, y.AutoSwitchProb, Tol(6));
        EXPECT_NEAR(x.AutoSwitchTime, y.AutoSwitchTime, Tol(6));
        EXPECT_EQ(x.ManualSwitch, y.ManualSwitch);
        EXPECT_NEAR(x.ManualSwitchTime, y.ManualSwitchTime, Tol(6));
        EXPECT_NEAR(x.InitialCost, y.InitialCost, Tol(6));
        EXPECT_NEAR(x.OperatingCost, y.OperatingCost, Tol(6));
        EXPECT_NEAR(x.RepairCost, y.RepairCost, Tol(6));
        EXPECT_NEAR(x.SpareCost, y.SpareCost, Tol(6));
    }
    for (int j = 1; j <= a.NumNodes; ++j) {
        SCOPED_TRACE("node " + std::to_string(j));
        const RBDNodeObj& x = *a.FindNode(j);
        const RBDNodeObj& y = *b.FindNode(j);
        // Only a's name is cut to its first 20 characters, so a must be the document that was
        // saved and b the one read back.
        EXPECT_EQ(x.NodeName.substr(0, 20), y.NodeName);
        EXPECT_EQ(x.NumberText, y.NumberText);
        EXPECT_EQ(x.NodeType, y.NodeType);
        EXPECT_EQ(x.NodeK, y.NodeK);
        EXPECT_EQ(x.ElementNumber, y.ElementNumber);
        EXPECT_EQ(x.InLinks, y.InLinks);
        EXPECT_EQ(x.OutLinks, y.OutLinks);
        EXPECT_NEAR(x.PositionX, y.PositionX, Tol(6));
        EXPECT_NEAR(x.PositionY, y.PositionY, Tol(6));
        EXPECT_EQ(x.UsesPhases, y.UsesPhases);
        if (x.UsesPhases) {
            EXPECT_EQ(x.PhaseValues, y.PhaseValues);
        }
    }
    for (int i = 1; i <= a.NumLinks; ++i) {
        SCOPED_TRACE("link " + std::to_string(i));
        const LinkObj& x = *a.FindLink(i);
        const LinkObj& y = *b.FindLink(i);
        EXPECT_EQ(x.FromKind, y.FromKind);
        EXPECT_EQ(x.FromId, y.FromId);
        EXPECT_EQ(x.ToKind, y.ToKind);
        EXPECT_EQ(x.ToId, y.ToId);
    }
    // Pools are matched by position in PoolGroup, so both documents must list them in the same
    // order.
    for (std::size_t p = 0; p < a.PoolGroup.size(); ++p) {
        SCOPED_TRACE("pool " + std::to_string(p + 1));
        const SparePoolObj& x = *a.PoolGroup[p];
        const SparePoolObj& y = *b.PoolGroup[p];
        EXPECT_EQ(x.PoolName, y.PoolName);
        EXPECT_EQ(x.PoolType, y.PoolType);
        EXPECT_EQ(x.PoolUnits, y.PoolUnits);
        EXPECT_EQ(x.PoolNewSpares, y.PoolNewSpares);
        EXPECT_NEAR(x.PoolArrivalInterval, y.PoolArrivalInterval, Tol(6));
        EXPECT_NEAR(x.PoolEmergencyTime, y.PoolEmergencyTime, Tol(6));
        EXPECT_NEAR(x.PoolCost, y.PoolCost, Tol(6));
    }
}

} // namespace kelvor::testing
