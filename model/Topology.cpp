#include "model/Topology.h"

#include <algorithm>
#include <cstddef>
#include <stdexcept>
#include <vector>

#include "model/Block.h"
#include "model/Document.h"
#include "model/Link.h"
#include "model/Node.h"

namespace kelvor {

namespace {

enum ElementKindCode {
    KindStartNode = 0,
    KindBlock = 1,
    KindConnectNode = 2,
    KindEndNode = 3,
};

// One block or node as the analysis sees it.
struct EBlockObj {
    bool Present = false;
    int ElementIndex = 0; // its object number
    int ElementId = 0;    // its number within its kind
    std::string ElementName;
    int ElementKind = KindBlock;
    int Inputs = 0;
    int InputsNeeded = 1;
    int OutputCount = 0;
    std::vector<int> Outputs; // object numbers of the elements its out-links reach
    int Countdown = 0;        // arrivals still expected before it passes the visit on
    int Visited = 0;

    bool IsBlock() const { return ElementKind == KindBlock; }

    void InitFromElement(int index, const RBDBlockObj& block)
    {
        Present = true;
        ElementIndex = index;
        ElementKind = KindBlock;
        ElementId = block.Id;
        ElementName = block.BlockName;
        Inputs = InputsNeeded = Countdown = 1;
        OutputCount = block.OutLinks;
        Outputs = block.DownstreamNodes;
    }

    void InitFromElement(int index, const RBDNodeObj& node)
    {
        Present = true;
        ElementIndex = index;
        ElementKind = node.NodeType == NodeTypeStart     ? KindStartNode
                      : node.NodeType == NodeTypeConnect ? KindConnectNode
                                                         : KindEndNode;
        ElementId = node.Id;
        ElementName = node.NodeName;
        Inputs = Countdown = node.InLinks;
        InputsNeeded = 1;
        OutputCount = node.OutLinks;
        if (ElementKind != KindEndNode)
            Outputs = node.DownstreamNodes;
    }

    void ResetCountdownToNeeded() { Countdown = InputsNeeded; }
    void ResetCountdownToInputs() { Countdown = Inputs; }
    void MarkVisited() { Visited = 1; }
};

class PathAnalysis {
public:
    PathAnalysis(Document& doc, std::ostream& diagnostics) : doc_(doc), diag_(diagnostics) {}

    LoopElement Run();

private:
    EBlockObj& Element(int index) { return AnalysisElements[static_cast<std::size_t>(index - 1)]; }
    bool ValidIndex(int index) const { return index >= 1 && index <= AnalysisCount; }

    void Visit(EBlockObj& r);
    int FindLinkInto(const EBlockObj& from, const EBlockObj& to,
                     const std::vector<int>& taken) const;
    void GiveDownstream(const EBlockObj& e);

    Document& doc_;
    std::ostream& diag_;

    std::vector<EBlockObj> AnalysisElements; // [object number - 1]
    int AnalysisCount = 0;
    int AnalysisOrigin = 0;
    int OriginVisits = 0;
    bool LoopFound = false;
    int OriginKind = 0;               // 1 block, 2 node
    std::vector<int> ReachedNodes;    // object numbers of nodes that passed the visit on
    std::vector<int> FrontierLinks;   // links through which the visit entered a node
};

LoopElement PathAnalysis::Run()
{
    LoopElement result;
    AnalysisCount = doc_.NumBlocks + doc_.NumNodes;
    AnalysisElements.assign(static_cast<std::size_t>(std::max(AnalysisCount, 0)), EBlockObj{});

    auto place = [this](int number, const auto& element) {
        if (!ValidIndex(number))
            throw std::logic_error("element " + element.RefName + " " +
                                   std::to_string(element.Id) + " has object number " +
                                   std::to_string(number) + " outside 1.." +
                                   std::to_string(AnalysisCount));
        Element(number).InitFromElement(number, element);
    };
    for (int i = 1; i <= doc_.NumBlocks; ++i)
        if (const RBDBlockObj* block = doc_.FindBlock(i))
            place(block->ElementNumber, *block);
    for (int j = 1; j <= doc_.NumNodes; ++j)
        if (const RBDNodeObj* node = doc_.FindNode(j))
            place(node->ElementNumber, *node);

    for (int l = AnalysisCount; l >= 1; --l) {
        EBlockObj& e = Element(l);
        if (e.Present && e.ElementKind != KindStartNode && e.ElementKind != KindEndNode) {
            AnalysisOrigin = l;
            OriginVisits = 0;
            if (e.IsBlock()) {
                OriginKind = 1;
            } else {
                OriginKind = 2;
                e.ResetCountdownToNeeded();
            }
            Visit(e);

            if (LoopFound) {
                result.Found = true;
                result.Kind = e.IsBlock() ? "RBDBlock" : "RBDNode";
                result.Id = e.ElementId;
                result.Name = e.ElementName;
                FrontierLinks.clear();
                ReachedNodes.clear();
                break;
            }
            GiveDownstream(e);
            for (EBlockObj& rec : AnalysisElements)
                rec.ResetCountdownToInputs();
            FrontierLinks.clear();
            ReachedNodes.clear();
        }
        e.MarkVisited();
    }

    if (!result.Found)
        for (int j = 1; j <= doc_.NumNodes; ++j)
            if (RBDNodeObj* node = doc_.FindNode(j))
                node->BuildInLinkList();
    return result;
}

// The links left in FrontierLinks after those into nodes the visit passed
// through are dropped become the origin's downstream lists, in queue order.
void PathAnalysis::GiveDownstream(const EBlockObj& e)
{
    std::vector<int> nodes;
    std::vector<int> links;
    for (int linkId : FrontierLinks) {
        const LinkObj* link = doc_.FindLink(linkId);
        const int target = doc_.NumBlocks + link->ToId;
        if (std::find(ReachedNodes.begin(), ReachedNodes.end(), target) != ReachedNodes.end())
            continue;
        nodes.push_back(target);
        links.push_back(linkId);
    }
    RBDBasicObj* element = e.IsBlock() ? static_cast<RBDBasicObj*>(doc_.FindBlock(e.ElementId))
                                       : static_cast<RBDBasicObj*>(doc_.FindNode(e.ElementId));
    if (element)
        element->SetDownstream(static_cast<int>(nodes.size()), nodes, links);
}

// The highest-numbered link from `from` into node `to` that no earlier output
// of `from` has used in this pass (two links between the same two nodes are two
// inputs); 0 when there is none.
int PathAnalysis::FindLinkInto(const EBlockObj& from, const EBlockObj& to,
                               const std::vector<int>& taken) const
{
    const char* fromKind = from.IsBlock() ? "RBDBlock" : "RBDNode";
    for (int i = doc_.NumLinks; i >= 1; --i) {
        const LinkObj* link = doc_.FindLink(i);
        if (link && link->FromKind == fromKind && link->FromId == from.ElementId &&
            link->ToKind == "RBDNode" && link->ToId == to.ElementId &&
            std::find(taken.begin(), taken.end(), i) == taken.end())
            return i;
    }
    return 0;
}

void PathAnalysis::Visit(EBlockObj& r)
{
    if (r.ElementIndex == AnalysisOrigin) {
        ++OriginVisits;
        if (OriginVisits == 2) {
            // The visit has come back to where it started.
            LoopFound = true;
            return;
        }
    }

    const int before = r.Countdown--;
    // A block passes on at its first arrival; a node only at the arrival that
    // uses up its inputs, and only when the visit started at a node.
    const bool passes = before == r.InputsNeeded && r.ElementKind != KindEndNode &&
                        (OriginKind == 2 || r.IsBlock());
    if (!passes)
        return;

    if (!r.IsBlock())
        ReachedNodes.push_back(r.ElementIndex);
    std::vector<int> taken;
    const auto outputs = std::min(static_cast<std::size_t>(std::max(r.OutputCount, 0)),
                                  r.Outputs.size());
    for (std::size_t k = 0; k < outputs; ++k) {
        const int index = r.Outputs[k];
        if (!ValidIndex(index) || !Element(index).Present) {
            diag_ << r.ElementName << " ObjNum=" << r.ElementIndex << '\n';
            continue;
        }
        EBlockObj& t = Element(index);
        if (t.IsBlock()) {
            Visit(t);
            continue;
        }
        if (const int link = FindLinkInto(r, t, taken)) {
            taken.push_back(link);
            FrontierLinks.push_back(link);
            Visit(t);
        }
    }
}

} // namespace

LoopElement AnalyzePaths(Document& doc, std::ostream& diagnostics)
{
    return PathAnalysis(doc, diagnostics).Run();
}

} // namespace kelvor
