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

// The analysis. A visit is a depth-first walk with an explicit stack, so
// that a long series does not use the machine's stack. Most visits are not
// walked at all: the part of a visit below an element that passes it on is
// the element's own visit whenever nothing outside that part can reach into
// it (see PlanShortcuts), and then it is replayed from what that element's
// own visit recorded, in the same order. Every element's visit is recorded
// once, downstream elements first, so a long series costs about as much as
// its length.
class PathAnalysis {
public:
    PathAnalysis(Document& doc, std::ostream& diagnostics) : doc_(doc), diag_(diagnostics) {}

    LoopElement Run();

private:
    // An output of an element: the element it names (0 when it names none),
    // and for a node the link the visit enters it through (0 when there is
    // none) and the object number its downstream list would name.
    struct Output {
        int Target = 0;
        int Link = 0;
        int Listed = 0;
    };
    // What a visit records, in order: a link into a node (Link > 0, with the
    // node entered and the object number listed), or a diagnostic line for
    // an output of `Element` that names no element (Link 0).
    struct Event {
        int Link = 0;
        int Element = 0;
        int Listed = 0;
    };
    // A recorded visit: its events in recorded_[Begin, End).
    struct Record {
        std::size_t Begin = 0;
        std::size_t End = 0;
        bool Known = false;
    };
    // One element on the visit's stack: its outputs to go through, or the
    // recorded visit it replays.
    struct Frame {
        int Element = 0;
        std::size_t Next = 0;
        std::size_t End = 0;
        bool Replay = false;
    };

    EBlockObj& Element(int index) { return AnalysisElements[static_cast<std::size_t>(index - 1)]; }
    const EBlockObj& Element(int index) const
    {
        return AnalysisElements[static_cast<std::size_t>(index - 1)];
    }
    bool ValidIndex(int index) const { return index >= 1 && index <= AnalysisCount; }
    static std::size_t At(int index) { return static_cast<std::size_t>(index); }

    void IndexLinks();
    int FindLinkInto(const EBlockObj& from, const EBlockObj& to);
    void ResolveOutputs();
    void FindCycles();
    void PlanShortcuts();
    void RecordVisits();
    void Visit(int origin, int originKind, std::vector<Event>& events);
    void Arrive(int index);
    void GiveDownstream(const EBlockObj& e, const Event* begin, const Event* end);
    int FirstOnACycle() const;

    Document& doc_;
    std::ostream& diag_;

    // The links into nodes by the kind (0 block, 1 node) and Id they start
    // at: (Id of the node entered, link), by node, the highest link first.
    std::array<std::vector<std::vector<std::pair<int, int>>>, 2> linksInto_;
    // Per link: the element whose outputs took it (two outputs of an element
    // into one node take two links).
    std::vector<int> linkTaken_;

    // Every element's outputs, resolved once: element i's are
    // outputs_[outputsAt_[i], outputsAt_[i + 1]).
    std::vector<Output> outputs_;
    std::vector<std::size_t> outputsAt_;

    // Per element: on a directed cycle of outputs; the elements in an order
    // in which every element comes after those its outputs reach (except
    // within a cycle).
    std::vector<char> onCycle_;
    std::vector<int> downstreamFirst_;
    std::vector<int> component_; // per element, its strongly connected component

    // Per element: its own visit may stand for the part of another visit
    // below it (PlanShortcuts), and the recorded visits: from a node origin
    // (every element) and from a block origin (blocks).
    std::vector<char> shortcut_;
    std::vector<Record> nodeVisit_;
    std::vector<Record> blockVisit_;
    std::vector<Event> recorded_;

    // The visit under way.
    std::vector<Frame> frames_;
    std::vector<Event> taken_;   // everything it recorded, in order
    std::vector<int> reached_;   // per element: the visit that passed through it (nodes)
    int visitNumber_ = 0;
    std::vector<int> touched_;   // elements whose countdown the visit changed
    std::vector<Event> events_;

    std::vector<EBlockObj> AnalysisElements; // [object number - 1]
    int AnalysisCount = 0;
    int AnalysisOrigin = 0;
    int OriginVisits = 0;
    bool LoopFound = false;
    int OriginKind = 0; // 1 block, 2 node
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

// The highest-numbered link from `from` into node `to` that no earlier output
// of `from` has taken (two links between the same two nodes are two inputs);
// 0 when there is none. An element passes a visit on at most once, so the
// links its outputs take are the same in every visit.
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
        if (taken != from.ElementIndex) {
            taken = from.ElementIndex;
            return it->second;
        }
    }
    return 0;
}

void PathAnalysis::ResolveOutputs()
{
    outputsAt_.assign(At(AnalysisCount) + 2, 0);
    for (int i = 1; i <= AnalysisCount; ++i) {
        outputsAt_[At(i)] = outputs_.size();
        const EBlockObj& r = Element(i);
        if (!r.Present)
            continue;
        const auto count = std::min(static_cast<std::size_t>(std::max(r.OutputCount, 0)),
                                    r.Outputs.size());
        for (std::size_t k = 0; k < count; ++k) {
            Output out;
            const int index = r.Outputs[k];
            if (ValidIndex(index) && Element(index).Present) {
                out.Target = index;
                const EBlockObj& t = Element(index);
                if (!t.IsBlock()) {
                    out.Link = FindLinkInto(r, t);
                    if (out.Link != 0)
                        out.Listed = doc_.NumBlocks + doc_.FindLink(out.Link)->ToId;
                }
            }
            outputs_.push_back(out);
        }
    }
    outputsAt_[At(AnalysisCount) + 1] = outputs_.size();
}

// Strongly connected components of the outputs by Tarjan's method, without
// recursion: which elements lie on a cycle (a component of more than one
// element, or an output into itself), and the components in the order they
// close, every one after those it reaches.
void PathAnalysis::FindCycles()
{
    const auto n = At(AnalysisCount) + 1;
    constexpr std::size_t kUnseen = static_cast<std::size_t>(-1);
    std::vector<std::size_t> order(n, kUnseen), low(n, 0), stackAt(n, 0);
    std::vector<char> onStack(n, 0);
    onCycle_.assign(n, 0);
    component_.assign(n, 0);
    downstreamFirst_.clear();
    std::vector<int> stack;
    std::vector<std::pair<int, std::size_t>> calls; // (element, next output)
    std::size_t counter = 0;
    int components = 0;
    auto enter = [&](int v) {
        order[At(v)] = low[At(v)] = counter++;
        stackAt[At(v)] = stack.size();
        stack.push_back(v);
        onStack[At(v)] = 1;
        calls.emplace_back(v, outputsAt_[At(v)]);
    };
    for (int root = 1; root <= AnalysisCount; ++root) {
        if (!Element(root).Present || order[At(root)] != kUnseen)
            continue;
        enter(root);
        while (!calls.empty()) {
            const int v = calls.back().first;
            std::size_t& k = calls.back().second;
            if (k < outputsAt_[At(v) + 1]) {
                const int w = outputs_[k++].Target;
                if (w == 0)
                    continue;
                if (w == v)
                    onCycle_[At(v)] = 1; // an output into itself
                if (order[At(w)] == kUnseen)
                    enter(w);
                else if (onStack[At(w)])
                    low[At(v)] = std::min(low[At(v)], order[At(w)]);
                continue;
            }
            calls.pop_back();
            if (!calls.empty())
                low[At(calls.back().first)] = std::min(low[At(calls.back().first)], low[At(v)]);
            if (low[At(v)] != order[At(v)])
                continue;
            // v roots a component; one of more than one element is a cycle.
            const std::size_t from = stackAt[At(v)];
            const bool cycle = stack.size() - from > 1;
            ++components;
            for (std::size_t i = from; i < stack.size(); ++i) {
                const int x = stack[i];
                onStack[At(x)] = 0;
                component_[At(x)] = components;
                if (cycle)
                    onCycle_[At(x)] = 1;
                downstreamFirst_.push_back(x);
            }
            stack.resize(from);
        }
    }
}

// Decides which elements' own visits stand for the part of other visits
// below them. When an element Y passes a visit on, the visit goes on through
// Y's outputs exactly as Y's own visit does, provided that nothing that Y's
// own visit passes through can be reached other than through Y: then none of
// it has been touched before Y passes, and nothing touches it afterwards. Its
// own visit's links into the nodes it does not pass through are then replayed
// as arrivals at those nodes, which may pass the other visit on there.
//
// That holds when Y lies on no cycle and every element below Y that a visit
// can pass through takes all its arrivals from what passes it on: a block
// with at most one output naming it, a node with no more outputs entering it
// than it has inputs (every diagram the editor makes). Where it does not
// hold, visits are walked. The lists that name the object number of the link's
// node must name the node entered, too.
void PathAnalysis::PlanShortcuts()
{
    const auto n = At(AnalysisCount) + 1;
    shortcut_.assign(n, 0);
    std::vector<int> arrivals(n, 0);
    for (const Output& out : outputs_) {
        if (out.Target == 0)
            continue;
        if (out.Link != 0 && out.Listed != out.Target)
            return; // the numbering is not the usual one: walk every visit
        if (Element(out.Target).IsBlock() || out.Link != 0)
            ++arrivals[At(out.Target)];
    }
    auto overfed = [this, &arrivals](int index) {
        const EBlockObj& e = Element(index);
        return arrivals[At(index)] > (e.IsBlock() ? 1 : e.Inputs);
    };
    // Per component, in the order they close: whether an overfed element is
    // in it or below it.
    const std::size_t components =
        downstreamFirst_.empty() ? 0 : At(component_[At(downstreamFirst_.back())]);
    std::vector<char> overfedFrom(components + 1, 0);
    for (int x : downstreamFirst_) {
        char& mark = overfedFrom[At(component_[At(x)])];
        if (overfed(x))
            mark = 1;
        for (std::size_t k = outputsAt_[At(x)]; k < outputsAt_[At(x) + 1] && !mark; ++k)
            if (const int t = outputs_[k].Target; t != 0 && overfedFrom[At(component_[At(t)])])
                mark = 1;
    }
    for (int x : downstreamFirst_) {
        if (onCycle_[At(x)])
            continue;
        bool clean = true;
        for (std::size_t k = outputsAt_[At(x)]; k < outputsAt_[At(x) + 1] && clean; ++k)
            if (const int t = outputs_[k].Target; t != 0 && overfedFrom[At(component_[At(t)])])
                clean = false;
        shortcut_[At(x)] = clean ? 1 : 0;
    }
}

// Records the visits of every element that can stand for part of another,
// those downstream first, so that each replays what lies below it.
void PathAnalysis::RecordVisits()
{
    nodeVisit_.assign(At(AnalysisCount) + 1, Record{});
    blockVisit_.assign(At(AnalysisCount) + 1, Record{});
    std::vector<Event> events;
    auto record = [this, &events](int index, int originKind, Record& into) {
        events.clear();
        Visit(index, originKind, events);
        if (LoopFound) // cannot happen off a cycle; the walk decides then
            throw std::logic_error("topology: a cycle through an element on none");
        into.Begin = recorded_.size();
        recorded_.insert(recorded_.end(), events.begin(), events.end());
        into.End = recorded_.size();
        into.Known = true;
    };
    for (int x : downstreamFirst_) {
        if (!shortcut_[At(x)])
            continue;
        const EBlockObj& e = Element(x);
        if (e.ElementKind != KindEndNode)
            record(x, 2, nodeVisit_[At(x)]);
        if (e.IsBlock())
            record(x, 1, blockVisit_[At(x)]);
    }
}

// The visit from `origin`: what it recorded, less the links into nodes it
// passed through, goes to `events` in order.
void PathAnalysis::Visit(int origin, int originKind, std::vector<Event>& events)
{
    AnalysisOrigin = origin;
    OriginVisits = 0;
    OriginKind = originKind;
    ++visitNumber_;
    taken_.clear();
    frames_.clear();
    touched_.push_back(origin);
    if (originKind == 2)
        Element(origin).ResetCountdownToNeeded();
    Arrive(origin);
    while (!frames_.empty()) {
        Frame& f = frames_.back();
        if (f.Next == f.End) {
            frames_.pop_back();
            continue;
        }
        const std::size_t at = f.Next++;
        if (f.Replay) {
            const Event event = recorded_[at];
            taken_.push_back(event);
            if (event.Link != 0)
                Arrive(event.Element);
            continue;
        }
        const Output out = outputs_[at];
        if (out.Target == 0) {
            taken_.push_back({0, f.Element, 0});
            continue;
        }
        // The visit goes on through the remaining outputs even after a
        // cycle was found.
        if (Element(out.Target).IsBlock()) {
            Arrive(out.Target);
        } else if (out.Link != 0) {
            taken_.push_back({out.Link, out.Target, out.Listed});
            Arrive(out.Target);
        }
    }
    for (const Event& event : taken_)
        if (event.Link == 0 ||
            !(ValidIndex(event.Listed) && reached_[At(event.Listed)] == visitNumber_))
            events.push_back(event);
    // Every countdown starts the next visit at the element's inputs.
    for (int index : touched_)
        Element(index).ResetCountdownToInputs();
    touched_.clear();
}

// An arrival of the visit at element `index`.
void PathAnalysis::Arrive(int index)
{
    EBlockObj& r = Element(index);
    if (index == AnalysisOrigin && ++OriginVisits == 2) {
        // The visit has come back to where it started.
        LoopFound = true;
        return;
    }
    touched_.push_back(index);
    const int before = r.Countdown--;
    // A block passes on at its first arrival; a node only at the arrival that
    // uses up its inputs, and only when the visit started at a node.
    const bool passes = before == r.InputsNeeded && r.ElementKind != KindEndNode &&
                        (OriginKind == 2 || r.IsBlock());
    if (!passes)
        return;
    if (!r.IsBlock())
        reached_[At(index)] = visitNumber_;
    const Record& own = OriginKind == 2 ? nodeVisit_[At(index)] : blockVisit_[At(index)];
    if (index != AnalysisOrigin && own.Known)
        frames_.push_back({index, own.Begin, own.End, true});
    else
        frames_.push_back({index, outputsAt_[At(index)], outputsAt_[At(index) + 1], false});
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
    AnalysisCount = std::max(AnalysisCount, 0);
    IndexLinks();
    ResolveOutputs();
    FindCycles();
    PlanShortcuts();
    reached_.assign(At(AnalysisCount) + 1, 0);
    RecordVisits();

    for (int l = AnalysisCount; l >= 1; --l) {
        EBlockObj& e = Element(l);
        if (e.Present && e.ElementKind != KindStartNode && e.ElementKind != KindEndNode) {
            const Record& own = e.IsBlock() ? blockVisit_[At(l)] : nodeVisit_[At(l)];
            const Event* begin = recorded_.data() + own.Begin;
            const Event* end = recorded_.data() + own.End;
            if (!own.Known) {
                events_.clear();
                Visit(l, e.IsBlock() ? 1 : 2, events_);
                begin = events_.data();
                end = events_.data() + events_.size();
            }
            for (const Event* event = begin; event != end; ++event)
                if (event->Link == 0) {
                    const EBlockObj& r = Element(event->Element);
                    diag_ << text::PrintableText(r.ElementName) << " ObjNum=" << r.ElementIndex
                          << '\n';
                }

            if (LoopFound) {
                result.Found = true;
                result.Kind = e.IsBlock() ? "RBDBlock" : "RBDNode";
                result.Id = e.ElementId;
                result.Name = e.ElementName;
                break;
            }
            GiveDownstream(e, begin, end);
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
// diagram has no cycle.
int PathAnalysis::FirstOnACycle() const
{
    int fallback = 0;
    for (int l = AnalysisCount; l >= 1; --l) {
        const EBlockObj& e = Element(l);
        if (!onCycle_[At(l)])
            continue;
        if (e.ElementKind != KindStartNode && e.ElementKind != KindEndNode)
            return l;
        if (fallback == 0)
            fallback = l;
    }
    return fallback;
}

// The links the visit recorded, less those into nodes it passed through,
// become the origin's downstream lists, in order.
void PathAnalysis::GiveDownstream(const EBlockObj& e, const Event* begin, const Event* end)
{
    std::vector<int> nodes;
    std::vector<int> links;
    for (const Event* event = begin; event != end; ++event) {
        if (event->Link == 0)
            continue;
        nodes.push_back(event->Listed);
        links.push_back(event->Link);
    }
    RBDBasicObj* element = e.IsBlock() ? static_cast<RBDBasicObj*>(doc_.FindBlock(e.ElementId))
                                       : static_cast<RBDBasicObj*>(doc_.FindNode(e.ElementId));
    if (element)
        element->SetDownstream(static_cast<int>(nodes.size()), nodes, links);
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
