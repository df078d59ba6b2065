#pragma once
// The reference availability study of the benchmarks, built in memory: groups
// of four blocks, each group a 2-of-4 node, the groups in series from the
// start to the end node (see README.md). 25 groups (100 blocks) are the
// reference.

#include "model/Block.h"
#include "model/Distributions.h"
#include "model/Document.h"
#include "model/Link.h"
#include "model/Node.h"

#include <string>
#include <vector>

namespace kelvor::bench {

inline constexpr double kRunLength = 10000.0;
inline constexpr int kStream = 7;
inline constexpr int kGroupSize = 4;
inline constexpr int kGoodPaths = 2;
inline constexpr int kPatternGroups = 25; // the reference study's groups
inline constexpr double kRepairMean = 20.0;
inline constexpr double kRepairSd = 10.0;

inline double FailureMean(int group)
{
    return 200.0 + 10.0 * (group % kPatternGroups);
}

// About six million block events per measurement at every size.
inline int RunsFor(int blocks)
{
    return blocks <= 100 ? 1000 : blocks <= 1000 ? 100 : 10;
}

inline RBDNodeObj& NewNode(Document& doc, int type, int k)
{
    RBDNodeObj& node = doc.NewNode();
    node.SetType(type);
    std::string name = "n";
    name += std::to_string(node.Id);
    node.SetName(name);
    node.SetK(k);
    return node;
}

// The diagram's start and end node, made in that order and recorded.
struct Ends {
    RBDNodeObj& start;
    RBDNodeObj& end;
};
inline Ends NewStartAndEnd(Document& doc)
{
    RBDNodeObj& start = NewNode(doc, NodeTypeStart, 0);
    doc.StartNodeId = start.Id;
    doc.HasStartNode = 1;
    RBDNodeObj& end = NewNode(doc, NodeTypeEnd, 1);
    doc.EndNodeId = end.Id;
    doc.HasEndNode = 1;
    return {start, end};
}

inline RBDBlockObj& NewBlock(Document& doc, int group, int n)
{
    BlockDataRecord r = DefaultBlockTemplateData();
    using R = BlockDataRecord;
    std::string name = "B";
    name += std::to_string(n);
    r.Texts[R::TextBlockName] = name;
    r.Flags[R::FlagDependsOnSystem] = 0;
    r.Integers[R::IntFailureDist] = ExponentialDistCode;
    r.Integers[R::IntFailureParamCount] = 2;
    r.Integers[R::IntFailureStream] = kStream;
    r.FailureParams = {FailureMean(group), 0.0};
    r.Integers[R::IntRepairDist] = LognormalDistCode;
    r.Integers[R::IntRepairParamCount] = 2;
    r.Integers[R::IntRepairStream] = kStream;
    r.RepairParams = {kRepairMean, kRepairSd};
    r.Reals[R::RealLogisticsDelay] = 0.0;
    r.SparingType = SparingInfinite;
    RBDBlockObj& b = doc.NewBlock();
    b.SetBlockData(r);
    return b;
}

inline void Link(Document& doc, RBDBasicObj& from, RBDBasicObj& to)
{
    LinkObj& l = doc.NewLink();
    l.SetEnds(from.Id, to.Id, from.RefName, to.RefName);
    from.AdjustLinkCount(1);
    to.AdjustLinkCount(0);
}

// The blocks are made first (block i is object number i), then the nodes.
inline void BuildStudy(Document& doc, int groups)
{
    std::vector<RBDBlockObj*> blocks;
    for (int g = 0; g < groups; ++g)
        for (int i = 0; i < kGroupSize; ++i)
            blocks.push_back(&NewBlock(doc, g, g * kGroupSize + i + 1));
    const Ends ends = NewStartAndEnd(doc);
    RBDBasicObj* feed = &ends.start;
    for (int g = 0; g < groups; ++g) {
        RBDNodeObj& join = NewNode(doc, NodeTypeConnect, kGoodPaths);
        for (int i = 0; i < kGroupSize; ++i) {
            RBDBlockObj& b = *blocks[static_cast<std::size_t>(g * kGroupSize + i)];
            Link(doc, *feed, b);
            Link(doc, b, join);
        }
        join.ShowKofN(kGoodPaths, kGroupSize); // as a file that was saved after the question
        feed = &join;
    }
    Link(doc, *feed, ends.end);
}

} // namespace kelvor::bench
