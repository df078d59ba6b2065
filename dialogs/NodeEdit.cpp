#include "dialogs/NodeEdit.h"

#include <cmath>
#include <string>
#include <vector>

#include "dialogs/NameRule.h"
#include "dialogs/ValueBox.h"
#include "model/Document.h"
#include "model/DocumentEdit.h"
#include "model/Link.h"
#include "model/Node.h"

namespace kelvor {

namespace {

// The node's name as the name box shows it: its number text while it has none.
std::string ShownName(const NodeBoxSetup& setup)
{
    return setup.NodeName.empty() ? setup.NumberText : setup.NodeName;
}

// Moves nodes to new Ids within one edit and keeps, for every old Id, how far
// its node moved, so that the link ends can follow at the end.
class NodeMover {
public:
    NodeMover(Document& doc, DocumentEdit& edit)
        : doc_(doc), edit_(edit), delta_(static_cast<std::size_t>(doc.NumNodes) + 2, 0)
    {
    }

    // Moves `node` from its Id to `target`; the nodes in between move by one
    // towards its old Id. A moved start or end node takes StartNodeId or
    // EndNodeId with it; a moved connect node is renumbered.
    void Move(RBDNodeObj& node, int target)
    {
        const int id = node.Id;
        const int count = doc_.NumNodes;
        if (target == id || target < 1 || target > count)
            return;
        std::vector<RBDNodeObj*> byId(static_cast<std::size_t>(count) + 1, nullptr);
        for (int i = 1; i <= count; ++i)
            byId[static_cast<std::size_t>(i)] = doc_.FindNode(i);

        // Out of the way first, beyond the last Id.
        SetId(node, count + 1, doc_.NumObjects + 1);
        if (doc_.StartNodeId == id)
            doc_.StartNodeId = count + 1;
        else if (doc_.EndNodeId == id)
            doc_.EndNodeId = count + 1;
        if (target < id) {
            for (int i = id - 1; i >= target; --i)
                Shift(byId[static_cast<std::size_t>(i)], +1);
            Renumber(id + 1, count);
        } else {
            for (int i = id + 1; i <= target; ++i)
                Shift(byId[static_cast<std::size_t>(i)], -1);
            Renumber(target + 1, count);
        }
        SetId(node, target, doc_.NumBlocks + target);
        if (doc_.StartNodeId == count + 1)
            doc_.StartNodeId = target;
        else if (doc_.EndNodeId == count + 1)
            doc_.EndNodeId = target;
        else
            node.SetNumber(target);
        delta_[static_cast<std::size_t>(id)] = target - id;
        moved_ = true;
    }

    // Every connect node with an Id from `from` to `to` shows its number again.
    void Renumber(int from, int to)
    {
        for (int i = from; i <= to; ++i) {
            RBDNodeObj* n = doc_.FindNode(i);
            if (n && i != doc_.StartNodeId && i != doc_.EndNodeId) {
                n->SetNumber(i);
                edit_.Changed(*n);
            }
        }
    }

    // The links follow their nodes.
    void MoveLinkEnds()
    {
        if (!moved_)
            return;
        auto shifted = [this](const std::string& kind, int id) {
            if (kind != "RBDNode" || id < 1 || static_cast<std::size_t>(id) >= delta_.size())
                return id;
            return id + delta_[static_cast<std::size_t>(id)];
        };
        for (int i = 1; i <= doc_.NumLinks; ++i) {
            LinkObj* link = doc_.FindLink(i);
            if (!link || (link->FromKind != "RBDNode" && link->ToKind != "RBDNode"))
                continue;
            const int from = shifted(link->FromKind, link->FromId);
            const int to = shifted(link->ToKind, link->ToId);
            if (from == link->FromId && to == link->ToId)
                continue;
            link->SetEnds(from, to, link->FromKind, link->ToKind);
            edit_.Changed(*link);
        }
        // In-link lists hold link numbers of links that end at the node; rebuilt
        // for every node so that none is left with a list of the old numbering.
        RebuildInLinkLists(doc_);
    }

private:
    void SetId(RBDNodeObj& node, int id, int number)
    {
        node.SetIdentity("RBDNode", id, number);
        edit_.Changed(node);
    }

    void Shift(RBDNodeObj* node, int by)
    {
        if (!node)
            return;
        const int old = node->Id;
        SetId(*node, old + by, node->ElementNumber + by);
        delta_[static_cast<std::size_t>(old)] = by;
        if (doc_.StartNodeId == old)
            doc_.StartNodeId = old + by;
        else if (doc_.EndNodeId == old)
            doc_.EndNodeId = old + by;
        else
            node->SetNumber(old + by);
    }

    Document& doc_;
    DocumentEdit& edit_;
    std::vector<int> delta_; // by old Id
    bool moved_ = false;
};

} // namespace

NodeBoxSetup SetUpNodeBox(const Document& doc, const RBDNodeObj& node, int type)
{
    NodeBoxSetup s;
    s.Type = type;
    s.Id = node.Id;
    s.Ends = doc.HasStartNode + doc.HasEndNode;
    int offset = 0;
    if (doc.StartNodeId < node.Id)
        --offset;
    if (doc.EndNodeId < node.Id)
        --offset;
    s.ConnectNumber = node.Id + offset;
    s.ProposedNumber = doc.NumNodes - s.Ends + 1;
    s.NodeK = node.NodeK;
    s.InLinks = node.InLinks;
    s.NumNodes = doc.NumNodes;
    s.NodeName = node.NodeName;
    s.NumberText = node.NumberText;
    s.UsesPhases = node.UsesPhases;
    return s;
}

NodeBoxRecord LoadNodeRecord(const Document& doc, const NodeBoxSetup& setup)
{
    NodeBoxRecord r;
    const int in = setup.InLinks;
    // Out-links are not part of the setup: only the enabling reads them.
    const RBDNodeObj* node = doc.FindNode(setup.Id);
    const int out = node ? node->OutLinks : 0;
    if (setup.Type == 1 || setup.Type == 3) {
        const bool start = setup.Type == 1;
        NodeRoleChosen(setup, r, start ? StartButtonId : EndButtonId);
        if (start)
            r.EndEnabled = !(doc.HasEndNode || out > 0 || in > 1);
        else
            r.StartEnabled = !(doc.HasStartNode || in > 0 || out > 1);
        return r;
    }
    r.StartEnabled = !doc.HasStartNode && in == 0 && out <= 1;
    r.EndEnabled = !doc.HasEndNode && out == 0 && in <= 1;
    r.Role = ConnectButtonId;
    r.Name = ShownName(setup);
    r.Number = setup.ConnectNumber;
    r.K = setup.NodeK;
    r.KEnabled = setup.NodeK != 0;
    r.UsesPhases = setup.UsesPhases;
    return r;
}

void NodeRoleChosen(const NodeBoxSetup& setup, NodeBoxRecord& r, int role)
{
    r.Role = role;
    if (role == StartButtonId || role == EndButtonId) {
        r.Name = role == StartButtonId ? "Start" : "End";
        r.NameEnabled = false;
        r.Number = 0.0;
        r.NumberEnabled = false;
        r.K = 0.0;
        r.KEnabled = false;
        r.UsesPhases = 0;
        r.PhaseEnabled = false;
        return;
    }
    if (setup.WasStartOrEnd()) {
        r.Name.clear();
        r.Number = setup.ProposedNumber;
    } else {
        r.Name = ShownName(setup);
        r.Number = setup.ConnectNumber;
    }
    r.NameEnabled = true;
    r.NumberEnabled = true;
    r.K = setup.NodeK;
    r.KEnabled = setup.InLinks > 0;
    r.PhaseEnabled = true;
    r.UsesPhases = setup.UsesPhases;
}

int CheckNodeRecord(const NodeBoxSetup& setup, NodeBoxRecord& r, ErrorList& errors)
{
    if (r.Role != ConnectButtonId)
        return 0;
    int focus = 0;
    auto fail = [&](const std::string& message, int control) {
        errors.Add(message);
        if (!focus)
            focus = control;
    };
    if (HasBlankOrControl(r.Name)) {
        fail("'Node Name' field can't be blank or have blank spaces!     ", NodeNameId);
        r.Name = setup.NodeName;
    }
    // A start or end node made a connect node adds one connect node.
    const int largest = setup.NumNodes - setup.Ends + (setup.WasStartOrEnd() ? 1 : 0);
    const double n = std::trunc(r.Number);
    if (IsNoNumber(r.Number)) {
        fail(NotANumberMessage("Node number"), NodeNumId);
    } else if (!(n >= 1.0 && n <= largest)) {
        fail("Node number must be between 1 and " + std::to_string(largest) + "!     ",
             NodeNumId);
        r.Number = setup.ConnectNumber;
    }
    const double k = std::trunc(r.K);
    if (IsNoNumber(r.K)) {
        fail(NotANumberMessage("Good paths required (k)"), PathsReqBoxId);
    } else if (!(k == setup.NodeK || (k >= 1.0 && k <= setup.InLinks))) {
        fail("Good paths must be between 1 and " + std::to_string(setup.InLinks) + "!     ",
             PathsReqBoxId);
        r.K = 1.0;
    }
    return focus;
}

void ApplyNodeRecord(Document& doc, RBDNodeObj& node, const NodeBoxSetup& setup,
                     const NodeBoxRecord& r)
{
    DocumentEdit edit(doc);
    NodeMover mover(doc, edit);
    const int type = setup.Type;
    const int id = node.Id;

    // The diagram no longer has the start (type 1) or end (type 3) node.
    auto dropRole = [&doc](int role) {
        if (role == 1) {
            doc.HasStartNode = 0;
            doc.StartNodeId = NoNodeId;
        } else if (role == 3) {
            doc.HasEndNode = 0;
            doc.EndNodeId = NoNodeId;
        }
    };

    node.SetType(r.Role - 1010);
    if (r.Role == StartButtonId || r.Role == EndButtonId) {
        const bool start = r.Role == StartButtonId;
        // A start node made the end node leaves no start node, and the reverse.
        if (type == (start ? 3 : 1))
            dropRole(type);
        node.SetNumber(start ? -1 : -2);
        (start ? doc.StartNodeId : doc.EndNodeId) = id;
        (start ? doc.HasStartNode : doc.HasEndNode) = 1;
        // A connect node that became the start or end node moves to the last Id.
        if (type == 2 && id < doc.NumNodes)
            mover.Move(node, doc.NumNodes);
    } else {
        dropRole(type);
        // The Id of connect number n.
        const int n = static_cast<int>(std::trunc(r.Number));
        const int s = doc.StartNodeId;
        const int e = doc.EndNodeId;
        int target = n;
        if (s <= n && e <= n) {
            target = n + 2;
        } else if (s <= n || e <= n) {
            target = n + 1;
            if (s <= n + 1 && e <= n + 1)
                target = n + 2;
        }

        node.SetNumber(id);
        node.SetK(static_cast<int>(std::trunc(r.K)));
        node.ShowKofN(node.NodeK, node.InLinks);
        // The node keeps its per-phase k values; only their use changes.
        const std::vector<int> values = node.PhaseValues;
        node.SetPhases(r.UsesPhases, values.empty() ? nullptr : &values);
        node.ShowAo();
        if (r.Name != node.NodeName) {
            node.SetName(r.Name);
            node.SetNumber(id);
        }

        if (target != id)
            mover.Move(node, target);
        else if (type == 1 || type == 3)
            mover.Renumber(id + 1, doc.NumNodes);
    }
    mover.MoveLinkEnds();
    edit.Changed(node);
}

} // namespace kelvor
