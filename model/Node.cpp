/*
 * Implements a node's editing setters, which store values and then ask the document to redraw,
 * together with its simulation side. InitForRun fixes the node's kind, its permanent k and its
 * counting mode once per simulation, and ResetForRun restores counters and status at the start of
 * each run. A path change reaches a node through PathLost, PathRestored or PathDead. Their private
 * take step adjusts the per-link counters shared in RunPathState, recounts the node's inputs and
 * reports whether a threshold was crossed; HandDown then carries the change down the downstream
 * lists using an explicit stack. Status changes book the time spent in each status and, under
 * animation, recolour the node.
 */
#include "model/Node.h"

#include <algorithm>
#include <charconv>
#include <cstddef>
#include <stdexcept>
#include <string>
#include <unordered_map>

#include "model/Document.h"
#include "model/Link.h"
#include "model/RunHooks.h"

namespace kelvor {

std::string AoDisplayText(double value)
{
    if (value >= 1.0)
        return "1.00";
    char buf[64];
    const auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed, 6);
    const std::string text(buf, res.ptr);
    // A value just below 1 is written as 1.000000; show it as a whole availability
    // rather than as ".000".
    if (text == "1.000000")
        return "1.00";
    // Dropping the first character removes the leading digit; for example 0.5 is written as
    // "0.500000" and shown as ".500".
    return text.substr(1, 4);
}

std::unique_ptr<RBDBasicObj> RBDNodeObj::Clone() const
{
    return std::make_unique<RBDNodeObj>(*this);
}

// ---- editing --------------------------------------------------------------------

void RBDNodeObj::SetType(int type)
{
    NodeType = type;
    switch (type) {
    case NodeTypeStart:
    case NodeTypeEnd:
        SymbolColour = BorderColour = 20;
        break;
    case NodeTypeConnect:
        SymbolColour = BorderColour = 3;
        break;
    // An unknown type still gets symbol colour 3, but its border colour is left as it was.
    default:
        if (Doc)
            Doc->ShowAlert({"ERROR: Unknown node type!"}, false, false, true);
        SymbolColour = 3;
        break;
    }
    if (Doc)
        Doc->Refresh(*this);
}

void RBDNodeObj::SetK(int k)
{
    NodeK = k;
}

void RBDNodeObj::SetNumber(int number)
{
    // This is computed before NumberText is overwritten, so it compares the name with the old
    // number text.
    const bool nameFollows = NodeName == NumberText || NodeName.empty();
    if (number == -1) {
        NumberText = NodeName = "start";
    } else if (number == -2) {
        NumberText = NodeName = "end";
    } else {
        // Connect nodes are numbered without the start and end nodes.
        const int startId = Doc ? Doc->StartNodeId : NoNodeId;
        const int endId = Doc ? Doc->EndNodeId : NoNodeId;
        int n = number;
        // Each of the start and end nodes with a lower Id takes one off the number. Example: start
        // Id 1, end Id 2 and number 5 give "n3".
        if (startId < number)
            --n;
        if (endId < number)
            --n;
        NumberText = "n" + std::to_string(n);
    }
    if (nameFollows)
        NodeName = NumberText;

    NumLabelText = NodeName;
    const int fontSize = Doc ? Doc->Flags.LabelFontSize : 1;
    // Font size 1 hides the name label; any other size shows it at that size.
    if (fontSize == 1) {
        NumLabelHidden = true;
    } else {
        NumLabelHidden = false;
        NumLabelPointSize = fontSize;
    }
    GraphicName = NodeName;
    if (Doc)
        Doc->Refresh(*this);
}

void RBDNodeObj::ShowKofN(int k, int n)
{
    // Start and end nodes, connect nodes with at most one in-link, and nodes whose k is unset keep
    // their previous text.
    if (NodeType != NodeTypeConnect || InLinks <= 1 || NodeK <= 0)
        return;
    KofNText = std::to_string(k) + " / " + std::to_string(n);
    if (Doc)
        Doc->Refresh(*this);
}

void RBDNodeObj::SetName(const std::string& name)
{
    NodeName = name;
    GraphicName = name;
}

void RBDNodeObj::SetPosition(double x, double y)
{
    PositionX = x;
    PositionY = y;
}

void RBDNodeObj::SetAo(double value)
{
    AoValue = value;
}

void RBDNodeObj::SetAskForK(int flag)
{
    AskForK = flag;
}

void RBDNodeObj::MassEdit(int phasesFlag, int usesPhases, int kFlag, int k)
{
    // k first, as the node dialog sets it: phases switched on in the same edit
    // take their values from the new k.
    if (kFlag && k != NodeK) {
        // 0 stands for "all inputs".
        if (k == 0 && InLinks > 0)
            k = InLinks;
        SetK(k);
        ShowKofN(k, InLinks);
        if (Doc)
            Doc->DiagramModified = 1;
    }
    if (phasesFlag && usesPhases != UsesPhases) {
        SetPhases(usesPhases, nullptr);
        if (Doc)
            Doc->DiagramModified = 1;
    }
}

void RBDNodeObj::SetPhases(int usesPhases, const std::vector<int>* values)
{
    // The fill shows whether AdoptPhaseValues reports that the node holds phase values of its own.
    // The redraw is skipped while a node is being placed or element redraws are suppressed.
    FillStyle = AdoptPhaseValues(usesPhases, values, NodeK, NodeK) ? 5 : 1;
    if (Doc && Doc->Flags.EditState != EditPlacingNode && !Doc->Flags.ElementRedrawSuppressed)
        Doc->Refresh(*this);
}

void RBDNodeObj::ShowAo()
{
    const int fontSize = Doc ? Doc->Flags.LabelFontSize : 1;
    // The start node never shows availability, and neither does a negative value or a label font
    // size of 1. The text is drawn one point smaller than the name label.
    const bool shown = Doc && NodeType != NodeTypeStart && Doc->Flags.NodeAoShown &&
                       fontSize > 1 && AoValue >= 0.0;
    if (shown) {
        AoPointSize = fontSize - 1;
        AoText = AoDisplayText(AoValue);
        if (NodeType == NodeTypeConnect) {
            AoTextColour = 4;
            BorderColour = SymbolColour;
        } else if (NodeType == NodeTypeEnd) {
            AoTextColour = 5;
            BorderColour = 20;
        }
    }
    // When hidden, the colours keep their last values and only AoShown changes.
    AoShown = shown;
    if (Doc)
        Doc->Refresh(*this);
}

void RBDNodeObj::BuildInLinkList()
{
    std::vector<int> ending;
    if (InLinks >= 1 && Doc) {
        const auto wanted = static_cast<std::size_t>(InLinks);
        // The scan stops once InLinks matching links are found, so later links ending here are not
        // listed.
        for (int i = 1; i <= Doc->NumLinks && ending.size() < wanted; ++i) {
            const LinkObj* link = Doc->FindLink(i);
            if (link && link->ToKind == RefName && link->ToId == Id)
                ending.push_back(i);
        }
    }
    BuildInLinkList(ending);
}

void RBDNodeObj::BuildInLinkList(const std::vector<int>& linksEndingHere)
{
    InLinkList.clear();
    if (InLinks < 1 || !Doc)
        return;
    // At most InLinks entries are kept. A shorter list than InLinks makes InputsListedOnce fail,
    // which switches the run to full recounts.
    const auto n = std::min(static_cast<std::size_t>(InLinks), linksEndingHere.size());
    InLinkList.assign(linksEndingHere.begin(), linksEndingHere.begin() + static_cast<std::ptrdiff_t>(n));
}

void RebuildInLinkLists(Document& doc, const std::function<void(RBDNodeObj&)>& changed)
{
    // The links ending at each node number, in link-number order.
    std::unordered_map<int, std::vector<int>> ending;
    // Only links whose ToKind is "RBDNode" are grouped here, so nodes with another RefName fall
    // back to their own scan below.
    for (int i = 1; i <= doc.NumLinks; ++i)
        if (const LinkObj* link = doc.FindLink(i); link && link->ToKind == "RBDNode")
            ending[link->ToId].push_back(i);
    // A static empty list gives nodes without any ending links a reference that stays valid.
    static const std::vector<int> none;
    for (const auto& node : doc.Nodes) {
        // Moving the old list out is harmless because BuildInLinkList clears InLinkList before
        // filling it.
        const std::vector<int> before = std::move(node->InLinkList);
        if (node->RefName != "RBDNode") {
            node->BuildInLinkList();
        } else {
            const auto it = ending.find(node->Id);
            node->BuildInLinkList(it == ending.end() ? none : it->second);
        }
        if (changed && node->InLinkList != before)
            changed(*node);
    }
}

// ---- a simulation ----------------------------------------------------------------

void RBDNodeObj::InitForRun(RunHooks& run)
{
    // Any type other than start or connect is run as an end node.
    NodeKind = NodeType == NodeTypeStart     ? NodeKindStart
               : NodeType == NodeTypeConnect ? NodeKindKofN
                                             : NodeKindEnd;
    // With phases, the permanent k is the smallest k any phase asks for, so the node is lost for
    // good only when its live inputs fall below every phase's k.
    if (UsesPhases && run.Paths().PhaseSimulationOn && !PhaseValues.empty())
        KPermanent = *std::min_element(PhaseValues.begin(), PhaseValues.end());
    else
        KPermanent = NodeK;
    // The inputs and the links do not change during a simulation.
    const int links = Doc ? Doc->NumLinks : 0;
    InputsCountedByChange = InputsListedOnce(static_cast<std::size_t>(std::max(links, 0)));
}

void RBDNodeObj::ResetForRun(RunHooks& run)
{
    RunPathState& paths = run.Paths();
    // Every link counter starts the run at 1, so every input counts as both good and live.
    GoodInputs = LiveInputs = InLinks;
    K = NodeK;
    // The time this call books is discarded by the zeroing below, which is why the zeroing comes
    // after it: each run starts its status times at 0.
    SetStatus(run, NodeGood);
    if (UsesPhases && paths.PhaseSimulationOn && !PhaseValues.empty()) {
        // The first phase's k takes over from the user's k for the start of the run.
        K = PhaseValues.front();
        if (paths.AnimationOn)
            ShowKofN(K, InLinks);
    }
    if (NodeKind != NodeKindStart && paths.KeepsNodeTimes()) {
        RunPathState::Entry(paths.NodeLastChange, Id, "node") = 0.0;
        RunPathState::Entry(paths.NodeGreenTime, Id, "node") = 0.0;
        RunPathState::Entry(paths.NodeYellowTime, Id, "node") = 0.0;
        RunPathState::Entry(paths.NodeRedTime, Id, "node") = 0.0;
    }
}

void RBDNodeObj::SetStatus(RunHooks& run, int status)
{
    RunPathState& paths = run.Paths();
    const int old = NodeStatus;
    NodeStatus = status;

    if (NodeKind != NodeKindStart && paths.KeepsNodeTimes()) {
        const double now = run.SimTime();
        double& last = RunPathState::Entry(paths.NodeLastChange, Id, "node");
        // Example: last change at 10, now 25, old status degraded: yellow time grows by 15 and
        // last becomes 25. Time spent permanently down is not booked into any total.
        const double spent = now - last;
        if (old == NodeGood)
            RunPathState::Entry(paths.NodeGreenTime, Id, "node") += spent;
        else if (old == NodeDegraded)
            RunPathState::Entry(paths.NodeYellowTime, Id, "node") += spent;
        else if (old == NodeDown)
            RunPathState::Entry(paths.NodeRedTime, Id, "node") += spent;
        last = now;
    }

    if (!paths.AnimationOn)
        return;
    int colour = SymbolColour;
    switch (status) {
    case NodeGood:
        // This matches the colours SetType gives: 3 for connect nodes and 20 for start and end
        // nodes.
        colour = NodeKind == NodeKindKofN ? 3 : 20;
        break;
    case NodeDegraded:
        colour = 5;
        break;
    case NodeDown:
        colour = 2;
        break;
    case NodePermanentlyDown:
        // Once the run is ending every node is closed with this status; it then
        // keeps the colour it had.
        if (!paths.SimEnded)
            colour = 9;
        break;
    default:
        if (Doc)
            Doc->ShowAlert({"Unknown node status color!     "}, false, false, true);
        return;
    }
    SymbolColour = BorderColour = colour;
    if (Doc)
        Doc->Refresh(*this);
}

int RBDNodeObj::CountInputsAtOne(const std::vector<int>& counts) const
{
    // Counted without a branch on the counter: whether an input is at 1
    // changes from call to call.
    int n = 0;
    for (int link : InLinkList) {
        // Link numbers start at 1. Converting 0 or a negative number wraps it to a huge index, so
        // such entries fail the bound check just as too-large numbers do.
        const std::size_t at = static_cast<std::size_t>(link) - 1; // huge for link < 1
        if (at < counts.size())
            n += static_cast<int>(counts[at] == 1);
    }
    return n;
}

bool RBDNodeObj::InputsListedOnce(std::size_t links) const
{
    // Examples: InLinks 2 with list {3, 3} fails on the duplicate, and list {0, 2} fails on the
    // first entry being below 1.
    if (InLinkList.size() != static_cast<std::size_t>(std::max(InLinks, 0)))
        return false;
    std::vector<int> sorted = InLinkList;
    std::sort(sorted.begin(), sorted.end());
    if (std::adjacent_find(sorted.begin(), sorted.end()) != sorted.end())
        return false;
    return sorted.empty() ||
           (sorted.front() >= 1 && static_cast<std::size_t>(sorted.back()) <= links);
}

int RBDNodeObj::GoodInputsAfter(const RunPathState& paths, int before, int after) const
{
    // The link changed is one of the node's inputs (the paths reach a node
    // through the links that end at it).
    if (InputsCountedByChange)
        return GoodInputs + static_cast<int>(after == 1) - static_cast<int>(before == 1);
    // Without the once-listed guarantee, the node recounts all of its inputs instead.
    return CountInputsAtOne(paths.LinkGoodCount);
}

RBDNodeObj& DownstreamNode(const RBDBasicObj& from, std::size_t i, const Document* doc,
                           const RunPathState& paths)
{
    const int number = from.DownstreamNodes[i];
    // Downstream numbers place nodes after the blocks. Example: 10 blocks and number 13 give node
    // Id 3. Without a document, the number is used as the Id.
    const int id = number - (doc ? doc->NumBlocks : 0);
    RBDNodeObj* next =
        paths.NodesById.empty() ? (doc ? doc->FindNode(id) : nullptr) : paths.NodeById(id);
    if (!next)
        throw std::logic_error("downstream node " + std::to_string(number) + " of " +
                               from.GraphicName + " does not exist");
    return *next;
}

void RBDNodeObj::SetLinkState(int link, int good)
{
    // A link number with no link is ignored.
    if (LinkObj* l = Doc ? Doc->FindLink(link) : nullptr)
        l->SetState(good);
}

template <bool (RBDNodeObj::*Take)(RunHooks&, int)>
void RBDNodeObj::HandDown(RunHooks& run, int link)
{
    // The node's own step runs first; if it crosses no threshold, nothing is handed on.
    if (!(this->*Take)(run, link))
        return;
    RunPathState& paths = run.Paths();
    std::vector<RunPathState::PassFrame>& stack = paths.PassStack;
    // A change may start another while it is handed on (the end node stops
    // the blocks that depend on the system): that one works above this one.
    const std::size_t base = stack.size();
    struct Unwind {
        std::vector<RunPathState::PassFrame>& stack;
        std::size_t base;
        // Restores the stack on every exit, including when DownstreamNode throws for a missing
        // node.
        ~Unwind() { stack.resize(base); }
    } unwind{stack, base};
    auto entries = [](const RBDNodeObj& from) {
        // A negative DownstreamCount counts as 0, and the count never runs past either list.
        return std::min({static_cast<std::size_t>(std::max(from.DownstreamCount, 0)),
                         from.DownstreamNodes.size(), from.DownstreamLinks.size()});
    };
    stack.push_back({this, 0, entries(*this)});
    while (stack.size() > base) {
        RunPathState::PassFrame& top = stack.back();
        if (top.Next == top.Count) {
            stack.pop_back();
            continue;
        }
        const RBDNodeObj& from = *top.From;
        const std::size_t i = top.Next++;
        // `top` is not used past here: the change may grow the stack.
        RBDNodeObj& next = DownstreamNode(from, i, from.Doc, paths);
        if ((next.*Take)(run, from.DownstreamLinks[i]))
            stack.push_back({&next, 0, entries(next)});
    }
}

void RBDNodeObj::PathLost(RunHooks& run, int link)
{
    HandDown<&RBDNodeObj::LoseInput>(run, link);
}

void RBDNodeObj::PathRestored(RunHooks& run, int link)
{
    HandDown<&RBDNodeObj::RegainInput>(run, link);
}

void RBDNodeObj::PathDead(RunHooks& run, int link)
{
    HandDown<&RBDNodeObj::LoseInputForGood>(run, link);
}

bool RBDNodeObj::LoseInput(RunHooks& run, int link)
{
    RunPathState& paths = run.Paths();
    const int old = GoodInputs;
    const int count = --paths.GoodCount(link);
    // The link turns red only when its last good path is gone.
    if (count == 0 && paths.AnimationOn)
        SetLinkState(link, 0);
    GoodInputs = GoodInputsAfter(paths, count + 1, count);

    // Only the step that lands exactly at K - 1 is a crossing. Example: K 2 with 3 inputs: losing
    // a third input makes the node degraded, and losing a second takes it down and hands the
    // change on. Further losses while it is down change nothing.
    if (GoodInputs == K - 1 && GoodInputs != old) {
        // The node has just gone down.
        if (NodeKind == NodeKindEnd) {
            SetStatus(run, NodeDown);
            run.EndNodeDown(*this);
            return false;
        }
        if (NodeKind == NodeKindKofN)
            SetStatus(run, NodeDown);
        return true;
    }
    // A node that is already degraded or down keeps its status.
    if (NodeStatus == NodeGood)
        SetStatus(run, NodeDegraded);
    return false;
}

bool RBDNodeObj::RegainInput(RunHooks& run, int link)
{
    RunPathState& paths = run.Paths();
    const int old = GoodInputs;
    const int count = ++paths.GoodCount(link);
    if (count == 1 && paths.AnimationOn)
        SetLinkState(link, 1);
    GoodInputs = GoodInputsAfter(paths, count - 1, count);

    // Example: K 2 with 3 inputs: a rise from 1 good input to 2 brings the node back up as
    // degraded and hands the change on, and a rise to 3 then makes it good without handing
    // anything on.
    if (GoodInputs == K && GoodInputs != old) {
        // The node has just come back up.
        if (NodeKind == NodeKindEnd) {
            SetStatus(run, NodeGood);
            run.EndNodeRestored(*this);
            return false;
        }
        if (NodeKind == NodeKindKofN)
            SetStatus(run, GoodInputs == InLinks ? NodeGood : NodeDegraded);
        return true;
    }
    if (NodeKind == NodeKindKofN && GoodInputs == InLinks)
        SetStatus(run, NodeGood);
    return false;
}

bool RBDNodeObj::LoseInputForGood(RunHooks& run, int link)
{
    RunPathState& paths = run.Paths();
    const int old = LiveInputs;
    --paths.LiveCount(link);
    // Live inputs are always recounted in full rather than adjusted by the change.
    LiveInputs = CountInputsAtOne(paths.LinkLiveCount);

    // The node reacts only on the step that lands exactly at KPermanent - 1.
    if (LiveInputs != KPermanent - 1 || LiveInputs == old)
        return false;
    if (NodeKind == NodeKindEnd) {
        SetStatus(run, NodePermanentlyDown);
        run.EndNodeLostForGood(*this);
        return false;
    }
    if (NodeKind == NodeKindKofN)
        SetStatus(run, NodePermanentlyDown);
    return true;
}

bool RBDNodeObj::ReconfigureForPhase(RunHooks& run, int /*oldK*/, int newK)
{
    if (NodeKind != NodeKindKofN)
        return false;
    const RunPathState& paths = run.Paths();
    K = newK;
    if (paths.AnimationOn)
        ShowKofN(K, InLinks);
    // Example: k rising from 2 to 3 while 2 inputs are good takes a good or degraded node down and
    // tells the downstream nodes that a path was lost. This branch returns false.
    if (GoodInputs < K && (NodeStatus == NodeGood || NodeStatus == NodeDegraded)) {
        SetStatus(run, NodeDown);
        PassDownstream(*this, Doc, paths,
                       [&run](RBDNodeObj& next, int via) { next.PathLost(run, via); });
    } else if (GoodInputs >= K && NodeStatus == NodeDown) {
        // The node comes back as degraded even if every input is good.
        SetStatus(run, NodeDegraded);
        PassDownstream(*this, Doc, paths,
                       [&run](RBDNodeObj& next, int via) { next.PathRestored(run, via); });
        return true;
    }
    return false;
}

} // namespace kelvor
