#pragma once
// A node of the diagram: the start node, the end node, or a connect node with
// k-of-n logic. During a simulation a node keeps counters of its good and live
// inputs and reacts to paths that are lost, restored or lost for good upstream;
// when such a change moves it across its threshold it changes its status and
// passes the change on to the nodes downstream (the end node hands it to the
// run instead, through RunHooks).
//
// Lists that the diagram numbers from 1 are 0-based std::vector here (entry i is
// [i - 1]): InLinkList, PhaseValues, the downstream lists.

#include <algorithm>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "model/Element.h"

namespace kelvor {

class RunHooks;
struct RunPathState;

// Node types as the user sets them.
enum NodeTypeCode {
    NodeTypeStart = 1,
    NodeTypeConnect = 2,
    NodeTypeEnd = 3,
};

// Node kinds as a simulation uses them (derived from the type for each simulation).
enum NodeKindCode {
    NodeKindStart = 0,
    NodeKindKofN = 1,
    NodeKindEnd = 2,
};

// Node statuses during a run.
enum NodeStatusCode {
    NodeGood = 0,            // every input good
    NodeDegraded = 1,        // up, not every input good
    NodeDown = 2,
    NodePermanentlyDown = 3,
};

// Availability as a node shows it: "1.00" from 1 up, else the four characters
// after the leading digit of the value written with six decimals (".987").
// Whatever shows a node's availability (the window, the viewer) uses it.
std::string AoDisplayText(double value);

class RBDNodeObj : public RBDBasicObj {
public:
    RBDNodeObj() = default;
    RBDNodeObj(const RBDNodeObj&) = default;
    RBDNodeObj& operator=(const RBDNodeObj&) = default;
    ~RBDNodeObj() override = default;

    const char* TypeName() const override { return "RBDNodeObj"; }
    std::unique_ptr<RBDBasicObj> Clone() const override;

    // ---- fields (what a run reads at every change of a path first) -------------
    int NodeStatus = 0;     // see NodeStatusCode
    int NodeKind = 0;       // see NodeKindCode; set for each simulation
    // Set for each simulation: every input listed once, so a change of one
    // input's counter changes GoodInputs by that input's own change.
    bool InputsCountedByChange = false;
    std::vector<int> InLinkList; // numbers of the links that end here, in link-number order
    std::string NodeName;   // shown in the number label
    std::string NumberText; // "start", "end", or "n" and the node's number among the connect nodes
    int NodeType = 0;       // see NodeTypeCode
    int NodeK = 0;          // good inputs needed, as the user set it (0 until set)
    double AoValue = 0.0;   // the node's availability
    int AskForK = 0;        // the Simulate command must ask the user for k

    // ---- what the picture shows (drawn by the GUI) ----------------------------
    int SymbolColour = 0;      // the node symbol ("Node", 602)
    int FillStyle = 1;         // of the symbol: 5 with own phase values, else 1
    int BorderColour = 0;      // the availability frame ("AoBorder")
    std::string NumLabelText;  // the name label ("RBDNodeNum")
    bool NumLabelHidden = false;
    int NumLabelPointSize = 0; // "SmallFonts" at this size, weight 70
    std::string KofNText;      // the k-of-n label ("RBDNodeKofN"), e.g. "2 / 3"
    std::string AoText;        // the availability text ("NodeAoText")
    int AoTextColour = 0;
    int AoPointSize = 0;       // "SmallFonts" at this size, weight 70
    bool AoShown = false;      // availability text and its frame are shown

    // ---- editing -----------------------------------------------------------------
    // Stores the type and colours the node (start and end 20, connect 3).
    void SetType(int type);
    void SetK(int k);
    // -1 the start node, -2 the end node, otherwise the node's Id: connect nodes
    // are numbered without the start and end nodes. The name follows the number
    // while it is empty or equal to the old number text.
    void SetNumber(int number);
    // Shows "k / n" on a connect node with more than one in-link and a k set.
    void ShowKofN(int k, int n);
    void SetName(const std::string& name);
    void SetPosition(double x, double y);
    void SetAo(double value);
    void SetAskForK(int flag);
    // The node part of the mass edit: k when kFlag is set (0 stands for all
    // inputs), then phase use when phasesFlag is set (phases switched on get
    // the new k as their values).
    void MassEdit(int phasesFlag, int usesPhases, int kFlag, int k);
    // values == nullptr: no values given (every phase gets NodeK). A list shorter
    // than the number of phases is padded with NodeK.
    void SetPhases(int usesPhases, const std::vector<int>* values);
    // Shows or hides the availability text as the document asks.
    void ShowAo();
    // InLinkList from the links that end at the node, in link-number order.
    void BuildInLinkList();
    // The same from those links found by the caller (every link ending here,
    // in link-number order).
    void BuildInLinkList(const std::vector<int>& linksEndingHere);

    // ---- a simulation --------------------------------------------------------------
    // Once per simulation, before the first run.
    void InitForRun(RunHooks& run);
    // At the start of every run, after the link counters were set to 1.
    void ResetForRun(RunHooks& run);
    // Stores the status, books the time spent in the old one (k-of-n and end
    // nodes, when node statistics are kept) and colours the node when animated.
    void SetStatus(RunHooks& run, int status);
    // An input path through link `link` (an Id) was lost, restored, or lost for good.
    void PathLost(RunHooks& run, int link);
    void PathRestored(RunHooks& run, int link);
    void PathDead(RunHooks& run, int link);
    // A change of mission phase gives a k-of-n node the k of the new phase
    // (other nodes keep theirs): the node goes down when its good inputs no
    // longer reach k, or comes back up (status 1) when they reach it again, and
    // tells the nodes downstream. Returns true when it came back up; the run
    // then checks whether the system turns green and logs the change.
    bool ReconfigureForPhase(RunHooks& run, int oldK, int newK);

private:
    // The node's own part of PathLost, PathRestored and PathDead: true when
    // it hands the change on to the nodes downstream.
    bool LoseInput(RunHooks& run, int link);
    bool RegainInput(RunHooks& run, int link);
    bool LoseInputForGood(RunHooks& run, int link);
    // Hands a change that this node took through input `link` down the
    // diagram as nested calls of `take` would, depth first in list order.
    template <bool (RBDNodeObj::*Take)(RunHooks&, int)>
    void HandDown(RunHooks& run, int link);

    // Inputs in InLinkList whose counter in `counts` is exactly 1.
    int CountInputsAtOne(const std::vector<int>& counts) const;
    // Whether InLinkList holds InLinks different links, each with a counter
    // among `links`.
    bool InputsListedOnce(std::size_t links) const;
    // GoodInputs after the counter of `link` went from `before` to `after`.
    int GoodInputsAfter(const RunPathState& paths, int before, int after) const;
    void SetLinkState(int link, int good);
};

// The node that `from`, an element of `doc`, feeds through entry i of its
// downstream lists: by index in the run's node table, or from the diagram
// while the table is empty. A node that does not exist is a broken
// topology: it throws. (The document is handed in rather than read from the
// element, whose Doc lies off the lines a run reads at every event.)
RBDNodeObj& DownstreamNode(const RBDBasicObj& from, std::size_t i, const Document* doc,
                           const RunPathState& paths);

// Hands a change of `from`'s path on to every node downstream, in list
// order: pass(node, the link it is entered through).
template <typename Pass>
void PassDownstream(const RBDBasicObj& from, const Document* doc, const RunPathState& paths,
                    Pass pass)
{
    const auto count = std::min({static_cast<std::size_t>(std::max(from.DownstreamCount, 0)),
                                 from.DownstreamNodes.size(), from.DownstreamLinks.size()});
    for (std::size_t i = 0; i < count; ++i)
        pass(DownstreamNode(from, i, doc, paths), from.DownstreamLinks[i]);
}

// Every node's InLinkList anew, as BuildInLinkList makes it, from one pass
// over the links instead of one per node; `changed` is told of each node
// whose list is not what it was.
void RebuildInLinkLists(Document& doc, const std::function<void(RBDNodeObj&)>& changed = {});

} // namespace kelvor
