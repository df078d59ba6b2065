#include "model/Topology.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <utility>
#include <stdexcept>
#include <string>
#include <vector>

#include "model/Block.h"
#include "model/Document.h"
#include "model/Link.h"
#include "model/Node.h"
#include "platform/text/Utf8Text.h"

namespace kelvor {

namespace {

// 0 for a block, 1 for a node, -1 for anything else: the index of the
// per-kind tables below.
int KindIndex(const std::string& refName)
{
    return refName == "RBDBlock" ? 0 : refName == "RBDNode" ? 1 : -1;
}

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

    void IndexLinks();
    int FirstOnACycle();
    void Visit(EBlockObj& r);
    int FindLinkInto(const EBlockObj& from, const EBlockObj& to);
    void GiveDownstream(const EBlockObj& e);

    Document& doc_;
    std::ostream& diag_;

    // The links into nodes by the kind (0 block, 1 node) and Id they start
    // at: (Id of the node entered, link), by node, the highest link first.
    std::array<std::vector<std::vector<std::pair<int, int>>>, 2> linksInto_;
    // Per link: the visit that took it (an output of an element takes each
    // link once). Per element: the visit that passed through it (nodes).
    // Each element passes a visit on at most once, so the visit's number
    // stands for the element's own list of links taken.
    std::vector<int> linkTaken_;
    std::vector<int> reached_;
    int visitNumber_ = 0;
    // Elements whose countdown the visit changed, to be reset after it.
    std::vector<int> touched_;

    std::vector<EBlockObj> AnalysisElements; // [object number - 1]
    int AnalysisCount = 0;
    int AnalysisOrigin = 0;
    int OriginVisits = 0;
    bool LoopFound = false;
    int OriginKind = 0;               // 1 block, 2 node
    std::vector<int> FrontierLinks;   // links through which the visit entered a node
};

void PathAnalysis::IndexLinks()
{
    linkTaken_.assign(static_cast<std::size_t>(std::max(doc_.NumLinks, 0)) + 1, 0);
    for (int i = doc_.NumLinks; i >= 1; --i) {
        const LinkObj* link = doc_.FindLink(i);
        if (!link || link->ToKind != "RBDNode" || link->FromId < 1)
            continue;
        const int kind = KindIndex(link->FromKind);
        if (kind < 0)
            continue;
        auto& byFrom = linksInto_[static_cast<std::size_t>(kind)];
        const auto from = static_cast<std::size_t>(link->FromId);
        if (byFrom.size() <= from)
            byFrom.resize(from + 1);
        byFrom[from].emplace_back(link->ToId, i);
    }
    // Sorted by the node entered; the highest link stays first among equals.
    for (auto& byFrom : linksInto_)
        for (auto& list : byFrom)
            std::stable_sort(list.begin(), list.end(),
                             [](const auto& a, const auto& b) { return a.first < b.first; });
}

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
    IndexLinks();
    reached_.assign(AnalysisElements.size() + 1, 0);

    for (int l = AnalysisCount; l >= 1; --l) {
        EBlockObj& e = Element(l);
        if (e.Present && e.ElementKind != KindStartNode && e.ElementKind != KindEndNode) {
            AnalysisOrigin = l;
            OriginVisits = 0;
            ++visitNumber_;
            touched_.push_back(l);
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
                break;
            }
            GiveDownstream(e);
            // Every countdown starts the next visit at the element's inputs.
            for (int index : touched_)
                Element(index).ResetCountdownToInputs();
            touched_.clear();
            FrontierLinks.clear();
        }
        e.MarkVisited();
    }

    // The visits above find a cycle only when it comes back to where it
    // started; one through nodes fed from outside it slips past them but would
    // still pass a lost path round and round. Every directed cycle refuses the
    // diagram.
    if (!result.Found) {
        if (const int l = FirstOnACycle()) {
            const EBlockObj& e = Element(l);
            result.Found = true;
            result.Kind = e.IsBlock() ? "RBDBlock" : "RBDNode";
            result.Id = e.ElementId;
            result.Name = e.ElementName;
        }
    }

    if (!result.Found) {
        // The links ending at each node, in link-number order.
        std::vector<std::vector<int>> ending(static_cast<std::size_t>(std::max(doc_.NumNodes, 0)) + 1);
        for (int i = 1; i <= doc_.NumLinks; ++i) {
            const LinkObj* link = doc_.FindLink(i);
            if (link && link->ToKind == "RBDNode" && link->ToId >= 1 &&
                link->ToId <= doc_.NumNodes)
                ending[static_cast<std::size_t>(link->ToId)].push_back(i);
        }
        for (int j = 1; j <= doc_.NumNodes; ++j)
            if (RBDNodeObj* node = doc_.FindNode(j))
                node->BuildInLinkList(node->Id >= 1 && node->Id <= doc_.NumNodes
                                          ? ending[static_cast<std::size_t>(node->Id)]
                                          : std::vector<int>{});
    }
    return result;
}

// The element that lies on a directed cycle of outputs and comes first in the
// order of the visits (nodes, then blocks, the highest number first; the
// start and end nodes only when nothing else is on a cycle); 0 when the
// diagram has no cycle. Strongly connected components by Tarjan's method,
// without recursion.
int PathAnalysis::FirstOnACycle()
{
    const auto n = static_cast<std::size_t>(std::max(AnalysisCount, 0));
    auto outputsOf = [this](std::size_t at) {
        const EBlockObj& e = AnalysisElements[at];
        return std::min(static_cast<std::size_t>(std::max(e.OutputCount, 0)), e.Outputs.size());
    };
    // Index of the output `k` of element `at` (0-based), or n when it names
    // no element.
    auto target = [this, n](std::size_t at, std::size_t k) {
        const int index = AnalysisElements[at].Outputs[k];
        return ValidIndex(index) && Element(index).Present ? static_cast<std::size_t>(index - 1)
                                                           : n;
    };

    constexpr std::size_t kUnseen = static_cast<std::size_t>(-1);
    std::vector<std::size_t> order(n, kUnseen), low(n, 0), stackAt(n, 0);
    std::vector<char> onStack(n, 0), onCycle(n, 0);
    std::vector<std::size_t> stack;
    std::vector<std::pair<std::size_t, std::size_t>> calls; // (element, next output)
    std::size_t counter = 0;
    auto enter = [&](std::size_t v) {
        order[v] = low[v] = counter++;
        stackAt[v] = stack.size();
        stack.push_back(v);
        onStack[v] = 1;
        calls.emplace_back(v, 0);
    };
    for (std::size_t root = 0; root < n; ++root) {
        if (!AnalysisElements[root].Present || order[root] != kUnseen)
            continue;
        enter(root);
        while (!calls.empty()) {
            const std::size_t v = calls.back().first;
            std::size_t& k = calls.back().second;
            if (k < outputsOf(v)) {
                const std::size_t w = target(v, k++);
                if (w == n)
                    continue;
                if (w == v)
                    onCycle[v] = 1; // an output into itself
                if (order[w] == kUnseen)
                    enter(w);
                else if (onStack[w])
                    low[v] = std::min(low[v], order[w]);
                continue;
            }
            calls.pop_back();
            if (!calls.empty())
                low[calls.back().first] = std::min(low[calls.back().first], low[v]);
            if (low[v] != order[v])
                continue;
            // v roots a component; one of more than one element is a cycle.
            const std::size_t from = stackAt[v];
            const bool cycle = stack.size() - from > 1;
            for (std::size_t i = from; i < stack.size(); ++i) {
                onStack[stack[i]] = 0;
                if (cycle)
                    onCycle[stack[i]] = 1;
            }
            stack.resize(from);
        }
    }

    int fallback = 0;
    for (int l = AnalysisCount; l >= 1; --l) {
        const EBlockObj& e = Element(l);
        if (!onCycle[static_cast<std::size_t>(l - 1)])
            continue;
        if (e.ElementKind != KindStartNode && e.ElementKind != KindEndNode)
            return l;
        if (fallback == 0)
            fallback = l;
    }
    return fallback;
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
        if (ValidIndex(target) && reached_[static_cast<std::size_t>(target)] == visitNumber_)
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
int PathAnalysis::FindLinkInto(const EBlockObj& from, const EBlockObj& to)
{
    const auto& byFrom = linksInto_[from.IsBlock() ? 0 : 1];
    if (from.ElementId < 1 || static_cast<std::size_t>(from.ElementId) >= byFrom.size())
        return 0;
    const auto& list = byFrom[static_cast<std::size_t>(from.ElementId)];
    auto it = std::lower_bound(list.begin(), list.end(), to.ElementId,
                               [](const auto& entry, int id) { return entry.first < id; });
    for (; it != list.end() && it->first == to.ElementId; ++it) {
        int& taken = linkTaken_[static_cast<std::size_t>(it->second)];
        if (taken != visitNumber_) {
            taken = visitNumber_;
            return it->second;
        }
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

    touched_.push_back(r.ElementIndex);
    const int before = r.Countdown--;
    // A block passes on at its first arrival; a node only at the arrival that
    // uses up its inputs, and only when the visit started at a node.
    const bool passes = before == r.InputsNeeded && r.ElementKind != KindEndNode &&
                        (OriginKind == 2 || r.IsBlock());
    if (!passes)
        return;

    if (!r.IsBlock())
        reached_[static_cast<std::size_t>(r.ElementIndex)] = visitNumber_;
    const auto outputs = std::min(static_cast<std::size_t>(std::max(r.OutputCount, 0)),
                                  r.Outputs.size());
    for (std::size_t k = 0; k < outputs; ++k) {
        const int index = r.Outputs[k];
        if (!ValidIndex(index) || !Element(index).Present) {
            diag_ << text::PrintableText(r.ElementName) << " ObjNum=" << r.ElementIndex << '\n';
            continue;
        }
        EBlockObj& t = Element(index);
        if (t.IsBlock()) {
            Visit(t);
            continue;
        }
        if (const int link = FindLinkInto(r, t)) {
            FrontierLinks.push_back(link);
            Visit(t);
        }
    }
}

} // namespace

void BuildDownstreamLists(Document& doc)
{
    // The links starting at each block and node, in link-number order.
    std::array<std::vector<std::vector<const LinkObj*>>, 2> from;
    from[0].resize(static_cast<std::size_t>(std::max(doc.NumBlocks, 0)) + 1);
    from[1].resize(static_cast<std::size_t>(std::max(doc.NumNodes, 0)) + 1);
    for (int i = 1; i <= doc.NumLinks; ++i) {
        const LinkObj* link = doc.FindLink(i);
        if (!link)
            continue;
        const int kind = KindIndex(link->FromKind);
        if (kind < 0 || link->FromId < 1 ||
            static_cast<std::size_t>(link->FromId) >= from[static_cast<std::size_t>(kind)].size())
            continue;
        from[static_cast<std::size_t>(kind)][static_cast<std::size_t>(link->FromId)].push_back(link);
    }
    const std::vector<const LinkObj*> none;
    auto linksOf = [&from, &none](const std::string& refName,
                                  int id) -> const std::vector<const LinkObj*>& {
        const int kind = KindIndex(refName);
        if (kind < 0)
            return none;
        const auto& list = from[static_cast<std::size_t>(kind)];
        return id >= 1 && static_cast<std::size_t>(id) < list.size()
                   ? list[static_cast<std::size_t>(id)]
                   : none;
    };
    for (int k = 1; k <= doc.NumBlocks; ++k)
        if (RBDBlockObj* block = doc.FindBlock(k))
            block->BuildDownstreamFromLinks(linksOf(block->RefName, block->Id));
    for (int k = 1; k <= doc.NumNodes; ++k)
        if (RBDNodeObj* node = doc.FindNode(k))
            node->BuildDownstreamFromLinks(linksOf(node->RefName, node->Id));
}

LoopElement AnalyzePaths(Document& doc, std::ostream& diagnostics)
{
    return PathAnalysis(doc, diagnostics).Run();
}

} // namespace kelvor
