// The node dialog's logic: the form for each role, the checks, and the
// renumbering of nodes and link ends that a change of role or number brings.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dialogs/NodeEdit.h"
#include "files/DefFile.h"
#include "files/RBDFile.h"
#include "model/Block.h"
#include "model/Document.h"
#include "model/DocumentEdit.h"
#include "model/Link.h"
#include "model/Node.h"

namespace kelvor {
namespace {

// A node of a test diagram: its type and its x position, which tells the nodes
// apart after they moved.
struct NodePlan {
    // Build and the cases use 1 for the start node, 2 for a connect node and 3 for the end node.
    int type;
    // NodeAtX finds a node by this value after renumbering has changed its Id, so every plan in
    // one diagram needs its own x.
    double x;
};

// A link between two elements: 'B' blocks, 'N' nodes, with their index (from 0)
// in the fixture's lists.
struct LinkPlan {
    // Either 'B' or 'N'; any other letter is taken as a node.
    char fromKind;
    int from;
    char toKind;
    int to;
};

// Builds blocks, nodes in Id order and links as the editor and the reader
// leave them: start and end Ids first, then the nodes' numbers.
void Build(Document& doc, int blocks, const std::vector<NodePlan>& nodes,
           const std::vector<LinkPlan>& links, const std::vector<int>& nodeOrder = {})
{
    // Blocks are named B1, B2, … and drawn 5 apart. Link plans reach block i through FindBlock(i +
    // 1), so block Ids are taken to run from 1 in creation order.
    for (int i = 0; i < blocks; ++i) {
        RBDBlockObj& b = doc.NewBlock();
        BlockDataRecord data = DefaultBlockTemplateData();
        data.Texts[BlockDataRecord::TextBlockName] = "B" + std::to_string(i + 1);
        b.SetBlockData(data);
        b.DrawAt(5.0 * i, 40.0);
    }
    // The start and end Ids are set before any node exists, from the plan index: plan i is taken
    // to become node Id i + 1. If a plan holds two start nodes, the later one wins.
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        if (nodes[i].type == 1) {
            doc.StartNodeId = static_cast<int>(i) + 1;
            doc.HasStartNode = 1;
        } else if (nodes[i].type == 3) {
            doc.EndNodeId = static_cast<int>(i) + 1;
            doc.HasEndNode = 1;
        }
    }
    std::vector<RBDNodeObj*> made;
    for (const NodePlan& plan : nodes) {
        RBDNodeObj& n = doc.NewNode();
        n.SetType(plan.type);
        n.SetK(1);
        n.SetPosition(plan.x, 10.0);
        // A start node gets number -1, an end node -2, and a connect node its own Id. With plans
        // {1, 2, 2}, for example, nodes 2 and 3 get numbers 2 and 3.
        n.SetNumber(plan.type == 1 ? -1 : plan.type == 3 ? -2 : n.Id);
        made.push_back(&n);
    }
    // nodeOrder[i]: the fixture index of the node that link plans call i.
    auto node = [&](int i) -> RBDBasicObj& {
        return *made[static_cast<std::size_t>(nodeOrder.empty() ? i : nodeOrder[i])];
    };
    // Links get Ids in plan order. Tests compare links by that Id, so two diagrams built from the
    // same link plans can be compared link by link.
    for (const LinkPlan& plan : links) {
        RBDBasicObj& from = plan.fromKind == 'B' ? *doc.FindBlock(plan.from + 1) : node(plan.from);
        RBDBasicObj& to = plan.toKind == 'B' ? *doc.FindBlock(plan.to + 1) : node(plan.to);
        LinkObj& l = doc.NewLink();
        l.SetEnds(from.Id, to.Id, from.RefName, to.RefName);
        from.AdjustLinkCount(1);
        to.AdjustLinkCount(0);
    }
    // In-link lists are built only once every link exists, so each list sees all links into its
    // node.
    for (const auto& n : doc.Nodes)
        n->BuildInLinkList();
}

// An exact comparison of doubles is enough here, since positions are copied unchanged from the
// plans. When nothing matches, the throw fails the test.
RBDNodeObj& NodeAtX(Document& doc, double x)
{
    for (const auto& n : doc.Nodes)
        if (n->PositionX == x)
            return *n;
    throw std::runtime_error("no node at x " + std::to_string(x));
}

struct Recorder : DocumentObserver {
    // Only the last commit's Changed list is kept. The tests expect exactly one commit, so that
    // list is the whole edit.
    void DocumentEdited(const Document&, const EditChanges& c) override
    {
        changed = c.Changed;
        ++commits;
    }
    std::vector<const DiagramItem*> changed;
    int commits = 0;
};

// Matches by address, so the very object in the document must be reported, not an equal copy.
bool Reported(const Recorder& r, const DiagramItem& item)
{
    return std::find(r.changed.begin(), r.changed.end(), &item) != r.changed.end();
}

// One role or number change and the diagram it must give.
struct RenumberCase {
    const char* what;
    std::vector<NodePlan> before;
    int blocks;
    std::vector<LinkPlan> links; // on the nodes of `before`
    // The node to edit, as an index into `before`.
    int edited;                  // index in `before`
    // Can differ from the node's own type; one case passes NewNodeType.
    int type;                    // type given to the dialog
    int role;
    // Used only when the role is the connect button.
    int number;                  // connect number typed
    // For example, in the first case the node at x 2 (Id 2) renumbered to 4 gives {1, 3, 4, 2}: it
    // moves to Id 4, and the nodes at x 3 and 4 move down to Ids 2 and 3.
    std::vector<NodePlan> after; // Id order; the same x positions
};

// Blocks B1 and B2; the links reach into and out of every node.
const std::vector<RenumberCase> kRenumberCases = {
    {"four connect nodes, 2 renumbered to 4",
     {{2, 1}, {2, 2}, {2, 3}, {2, 4}}, 2,
     {{'N', 0, 'N', 1}, {'N', 1, 'N', 2}, {'N', 2, 'N', 3}, {'B', 0, 'N', 1}, {'N', 1, 'B', 1},
      {'N', 3, 'B', 0}},
     1, 2, ConnectButtonId, 4,
     {{2, 1}, {2, 3}, {2, 4}, {2, 2}}},
    {"four connect nodes, 4 renumbered to 1",
     {{2, 1}, {2, 2}, {2, 3}, {2, 4}}, 2,
     {{'N', 0, 'N', 1}, {'N', 1, 'N', 2}, {'N', 2, 'N', 3}, {'B', 0, 'N', 3}, {'N', 3, 'B', 1}},
     3, 2, ConnectButtonId, 1,
     {{2, 4}, {2, 1}, {2, 2}, {2, 3}}},
    {"start and end around connect nodes, n1 renumbered to 3",
     {{1, 1}, {2, 2}, {2, 3}, {2, 4}, {3, 5}}, 1,
     {{'N', 0, 'N', 1}, {'N', 1, 'N', 2}, {'N', 2, 'N', 3}, {'N', 3, 'N', 4}, {'N', 1, 'B', 0},
      {'B', 0, 'N', 3}},
     1, 2, ConnectButtonId, 3,
     {{1, 1}, {2, 3}, {2, 4}, {2, 2}, {3, 5}}},
    {"start node made a connect node",
     {{1, 1}, {2, 2}, {2, 3}, {3, 4}}, 1,
     {{'N', 0, 'N', 1}, {'N', 1, 'N', 2}, {'N', 2, 'N', 3}, {'N', 0, 'B', 0}},
     0, 1, ConnectButtonId, 3,
     {{2, 2}, {2, 3}, {2, 1}, {3, 4}}},
    {"connect node made the end node moves to the last Id",
     {{1, 1}, {2, 2}, {2, 3}, {2, 4}}, 1,
     {{'N', 0, 'N', 2}, {'N', 2, 'N', 3}, {'N', 3, 'N', 1}, {'B', 0, 'N', 1}},
     1, 2, EndButtonId, 0,
     {{1, 1}, {2, 3}, {2, 4}, {3, 2}}},
    {"connect node made the start node moves to the last Id",
     {{2, 1}, {2, 2}, {3, 3}, {2, 4}}, 1,
     {{'N', 0, 'N', 1}, {'N', 1, 'N', 2}, {'N', 3, 'N', 2}, {'N', 0, 'B', 0}},
     0, 2, StartButtonId, 0,
     {{2, 2}, {3, 3}, {2, 4}, {1, 1}}},
    {"end node in the middle made a connect node in its own place",
     {{1, 1}, {2, 2}, {3, 3}, {2, 4}, {2, 5}}, 1,
     {{'N', 0, 'N', 1}, {'N', 1, 'N', 2}, {'N', 3, 'N', 4}, {'N', 2, 'B', 0}},
     2, 3, ConnectButtonId, 2,
     {{1, 1}, {2, 2}, {2, 3}, {2, 4}, {2, 5}}},
    {"new node made the end node keeps its Id",
     {{1, 1}, {2, 2}, {2, 3}}, 1,
     {{'N', 0, 'N', 1}, {'N', 1, 'N', 2}},
     2, NewNodeType, EndButtonId, 0,
     {{1, 1}, {2, 2}, {3, 3}}},
    {"start node made the end node keeps its Id",
     {{2, 1}, {1, 2}, {2, 3}}, 1,
     {{'N', 0, 'N', 1}, {'B', 0, 'N', 1}},
     1, 1, EndButtonId, 0,
     {{2, 1}, {3, 2}, {2, 3}}},
};

TEST(NodeDetailsBoxLogic, RoleAndNumberChangesRenumberNodesAndLinkEnds)
{
    for (const RenumberCase& c : kRenumberCases) {
        SCOPED_TRACE(c.what);
        Document doc;
        Recorder recorder;
        Build(doc, c.blocks, c.before, c.links);
        // The observer is attached only after Build, so the building itself is not recorded and
        // the single expected commit is the edit.
        doc.Observer = &recorder;
        RBDNodeObj& node = NodeAtX(doc, c.before[static_cast<std::size_t>(c.edited)].x);
        const NodeBoxSetup setup = SetUpNodeBox(doc, node, c.type);
        NodeBoxRecord record = LoadNodeRecord(doc, setup);
        // Choosing a role refills the record (FormForEachRole shows that it sets Name and Number).
        // The typed number must therefore be set after it, or it would be overwritten.
        NodeRoleChosen(setup, record, c.role);
        if (c.role == ConnectButtonId)
            record.Number = c.number;
        ErrorList errors;
        // A return of 0 means no field was refused; a nonzero return comes with messages.
        ASSERT_EQ(CheckNodeRecord(setup, record, errors), 0);
        ASSERT_EQ(errors.Count(), 0) << errors.Messages().front();
        ApplyNodeRecord(doc, node, setup, record);
        doc.Observer = nullptr;

        // The same diagram built directly in its new numbering: the links name
        // the nodes by where they ended up.
        std::vector<int> order(c.before.size());
        // order[i] is where the node of before[i] ended up in after, matched by x. In the first
        // case, x 1, 2, 3, 4 against after x 1, 3, 4, 2 gives order {0, 3, 1, 2}. Link plans
        // written against `before` then reach the same nodes in the expected diagram.
        for (std::size_t i = 0; i < c.before.size(); ++i)
            for (std::size_t j = 0; j < c.after.size(); ++j)
                if (c.after[j].x == c.before[i].x)
                    order[i] = static_cast<int>(j);
        Document expected;
        Build(expected, c.blocks, c.after, c.links, order);

        // Comparing file texts covers what is saved. The checks that follow also cover what the
        // file may not hold: start and end flags, Ids, element numbers and in-link lists.
        EXPECT_EQ(DiagramFileText(doc), DiagramFileText(expected));
        EXPECT_EQ(doc.StartNodeId, expected.StartNodeId);
        EXPECT_EQ(doc.EndNodeId, expected.EndNodeId);
        EXPECT_EQ(doc.HasStartNode, expected.HasStartNode);
        EXPECT_EQ(doc.HasEndNode, expected.HasEndNode);
        for (const auto& n : expected.Nodes) {
            const RBDNodeObj& got = NodeAtX(doc, n->PositionX);
            EXPECT_EQ(got.Id, n->Id) << "node at x " << n->PositionX;
            // A node's element number follows the blocks: with 2 blocks, node Id 3 has element
            // number 5.
            EXPECT_EQ(got.ElementNumber, doc.NumBlocks + got.Id);
            EXPECT_EQ(got.NumberText, n->NumberText);
            EXPECT_EQ(got.NodeType, n->NodeType);
            EXPECT_EQ(got.InLinkList, n->InLinkList);
        }
        // Links are matched by Id, so renumbering must keep each link's Id and rewrite only its
        // ends.
        for (int i = 1; i <= doc.NumLinks; ++i) {
            const LinkObj& got = *doc.FindLink(i);
            const LinkObj& want = *expected.FindLink(i);
            EXPECT_EQ(got.FromId, want.FromId) << "link " << i;
            EXPECT_EQ(got.ToId, want.ToId) << "link " << i;
        }

        // Every node that moved or changed its number and every link whose ends
        // changed is reported, once, and the diagram is modified.
        EXPECT_EQ(recorder.commits, 1);
        EXPECT_EQ(doc.DiagramModified, 1);
        EXPECT_TRUE(Reported(recorder, node));
        // A node whose Id is no longer its fixture position plus 1 has moved and must be in the
        // report.
        for (std::size_t i = 0; i < c.before.size(); ++i) {
            const RBDNodeObj& got = NodeAtX(doc, c.before[i].x);
            if (got.Id != static_cast<int>(i) + 1) {
                EXPECT_TRUE(Reported(recorder, got)) << "node at x " << c.before[i].x;
            }
        }
        for (int i = 1; i <= doc.NumLinks; ++i) {
            // Rebuilt from the same plans, this gives each link's ends before the edit.
            Document original;
            Build(original, c.blocks, c.before, c.links);
            const LinkObj& was = *original.FindLink(i);
            const LinkObj& now = *doc.FindLink(i);
            if (was.FromId != now.FromId || was.ToId != now.ToId) {
                EXPECT_TRUE(Reported(recorder, now)) << "link " << i;
            }
        }

        // Saved and read again, the diagram is the same.
        Document reopened;
        // Writes the definition and diagram texts and reads them back into an empty document. The
        // alert lines are joined with '|' only to show them if the read fails.
        const DiagramOpenResult read = ReadRBDTexts(reopened, DefFileText(doc),
                                                    DiagramFileText(doc), "/tmp/", "n.rbd");
        std::string alert;
        for (const std::string& line : read.alertLines)
            alert += line + "|";
        ASSERT_EQ(read.status, DiagramOpenStatus::Opened) << alert;
        EXPECT_EQ(DiagramFileText(reopened), DiagramFileText(doc));
    }
}

// A start node that becomes a connect node takes the next connect number, 3 after the two existing
// ones, and Id 3. The end node moves to Id 4 and the start flags are cleared. Made the start node
// again, it moves to the last Id, 4, and pushes the end node back to Id 3.
TEST(NodeDetailsBoxLogic, StartNodeMadeConnectNodeAndBack)
{
    Document doc;
    Build(doc, 1, {{1, 1}, {2, 2}, {2, 3}, {3, 4}},
          {{'N', 0, 'N', 1}, {'N', 1, 'N', 2}, {'N', 2, 'N', 3}, {'B', 0, 'N', 1}});
    RBDNodeObj& node = NodeAtX(doc, 1);

    NodeBoxSetup setup = SetUpNodeBox(doc, node, 1);
    NodeBoxRecord record = LoadNodeRecord(doc, setup);
    NodeRoleChosen(setup, record, ConnectButtonId);
    EXPECT_EQ(record.Name, "");
    EXPECT_EQ(record.Number, 3.0); // the proposed number: a third connect node
    ErrorList errors;
    ASSERT_EQ(CheckNodeRecord(setup, record, errors), 0);
    ApplyNodeRecord(doc, node, setup, record);
    EXPECT_EQ(node.Id, 3);
    EXPECT_EQ(node.NodeName, "n3");
    EXPECT_EQ(doc.HasStartNode, 0);
    EXPECT_EQ(doc.StartNodeId, NoNodeId);

    // Setup and record are made again, because the node's Id and type changed with the first
    // apply.
    setup = SetUpNodeBox(doc, node, node.NodeType);
    record = LoadNodeRecord(doc, setup);
    EXPECT_TRUE(record.StartEnabled); // no start node, no in-links, one out-link
    NodeRoleChosen(setup, record, StartButtonId);
    ApplyNodeRecord(doc, node, setup, record);

    Document expected;
    // The expected order lists the nodes by new Id. {3, 0, 1, 2} lets the unchanged link plans
    // reach the old start node, which is now the fourth node made.
    Build(expected, 1, {{2, 2}, {2, 3}, {3, 4}, {1, 1}},
          {{'N', 0, 'N', 1}, {'N', 1, 'N', 2}, {'N', 2, 'N', 3}, {'B', 0, 'N', 1}}, {3, 0, 1, 2});
    EXPECT_EQ(DiagramFileText(doc), DiagramFileText(expected));
    EXPECT_EQ(node.Id, 4);
    EXPECT_EQ(doc.StartNodeId, 4);
    EXPECT_EQ(doc.EndNodeId, 3);
    EXPECT_EQ(node.NodeName, "start");
}

// Loads the record for each kind of node and checks which fields hold what and which are enabled,
// before and after a role change.
TEST(NodeDetailsBoxLogic, FormForEachRole)
{
    Document doc;
    // Start 1, connect 2 with two in-links, end 3, connect 4 without links.
    Build(doc, 1, {{1, 1}, {2, 2}, {3, 3}, {2, 4}},
          {{'N', 0, 'N', 1}, {'B', 0, 'N', 1}, {'N', 1, 'N', 2}, {'N', 0, 'B', 0}});

    // The start node shows the fixed name "Start", and none of its fields can be edited.
    const NodeBoxRecord start = LoadNodeRecord(doc, SetUpNodeBox(doc, *doc.FindNode(1), 1));
    EXPECT_EQ(start.Role, StartButtonId);
    EXPECT_EQ(start.Name, "Start");
    EXPECT_FALSE(start.EndEnabled); // an end node exists
    EXPECT_FALSE(start.NameEnabled || start.NumberEnabled || start.KEnabled || start.PhaseEnabled);

    RBDNodeObj& n2 = *doc.FindNode(2);
    const NodeBoxRecord connect = LoadNodeRecord(doc, SetUpNodeBox(doc, n2, 2));
    EXPECT_EQ(connect.Role, ConnectButtonId);
    // The name and number count connect nodes, not Ids: node Id 2 is the first connect node, n1
    // with number 1, and node Id 4 below is number 2.
    EXPECT_EQ(connect.Name, "n1");
    EXPECT_EQ(connect.Number, 1.0);
    EXPECT_EQ(connect.K, 1.0);
    EXPECT_TRUE(connect.KEnabled);
    EXPECT_FALSE(connect.StartEnabled);
    EXPECT_FALSE(connect.EndEnabled);

    // The connect node behind the end node is number 2; without k, k is greyed.
    RBDNodeObj& n4 = *doc.FindNode(4);
    // K 0 means that no k is set, which greys the k field.
    n4.SetK(0);
    NodeBoxSetup setup = SetUpNodeBox(doc, n4, 2);
    NodeBoxRecord r = LoadNodeRecord(doc, setup);
    EXPECT_EQ(r.Number, 2.0);
    EXPECT_FALSE(r.KEnabled);
    NodeRoleChosen(setup, r, EndButtonId);
    EXPECT_EQ(r, (NodeBoxRecord{EndButtonId, "End", 0.0, 0.0, 0, false, false, false, false,
                                false, false}));
    // Going back to the connect role restores the name and number the setup gave the node, not the
    // End values just shown.
    NodeRoleChosen(setup, r, ConnectButtonId);
    EXPECT_EQ(r.Name, "n2");
    EXPECT_EQ(r.Number, 2.0);
    EXPECT_FALSE(r.KEnabled); // no in-links
    EXPECT_TRUE(r.NameEnabled && r.NumberEnabled && r.PhaseEnabled);
}

struct NodeCheckCase {
    const char* what;
    int nodeId; // in the five-node fixture
    int type;
    std::string name;
    double number;
    double k;
    std::vector<std::string> messages;
};

TEST(NodeDetailsBoxLogic, ChecksGiveTheirMessagesAndPutTheValueBack)
{
    // Start 1, connect nodes 2 to 4 (node 3 with three in-links, k 2), end 5.
    Document doc;
    // Node 3 has in-links from node 2, B1 and B2, so its k may run from 1 to 3. Node 2 has one
    // in-link, so its k must be 1. Node 4 has k 0, which means no k is set.
    Build(doc, 2, {{1, 1}, {2, 2}, {2, 3}, {2, 4}, {3, 5}},
          {{'N', 0, 'N', 1}, {'N', 1, 'N', 2}, {'B', 0, 'N', 2}, {'B', 1, 'N', 2},
           {'N', 2, 'N', 3}, {'N', 3, 'N', 4}, {'N', 0, 'B', 0}, {'N', 0, 'B', 1}});
    doc.FindNode(3)->SetK(2);
    doc.FindNode(4)->SetK(0);
    doc.FindNode(2)->SetName("Feed");
    const std::string nodeName = "'Node Name' field can't be blank or have blank spaces!     ";
    // The number range is 1 to the count of connect nodes: 3 here, or 4 when the start node
    // becomes a connect node. As the case names say, 1.9 is taken as 1 and 0.5 as 0. A k of 0
    // passes only on a node whose k was not set. When fields are refused, the messages come in
    // name, number, k order.
    const std::vector<NodeCheckCase> cases = {
        {"numbers 1 to 3 pass", 3, 2, "n2", 3, 2, {}},
        {"number 1 passes", 3, 2, "n2", 1.9, 2, {}},
        {"number 4 of three connect nodes", 3, 2, "n2", 4, 2,
         {"Node number must be between 1 and 3!     "}},
        {"number 0", 3, 2, "n2", 0.5, 2, {"Node number must be between 1 and 3!     "}},
        {"start node made connect takes 4", 1, 1, "", 4, 1, {}},
        {"start node made connect refuses 5", 1, 1, "", 5, 1,
         {"Node number must be between 1 and 4!     "}},
        {"k of three in-links", 3, 2, "n2", 2, 3, {}},
        {"k above the in-links", 3, 2, "n2", 2, 4, {"Good paths must be between 1 and 3!     "}},
        {"k 0 when k was set", 3, 2, "n2", 2, 0, {"Good paths must be between 1 and 3!     "}},
        {"k 0 while not set", 4, 2, "n3", 3, 0, {}},
        {"empty name", 3, 2, "", 2, 2, {}},
        {"name with a blank", 2, 2, "Feed A", 1, 1, {nodeName}},
        {"all three", 2, 2, "a b", 9, 7,
         {nodeName, "Node number must be between 1 and 3!     ",
          "Good paths must be between 1 and 1!     "}},
    };
    for (const NodeCheckCase& c : cases) {
        SCOPED_TRACE(c.what);
        RBDNodeObj& node = *doc.FindNode(c.nodeId);
        const NodeBoxSetup setup = SetUpNodeBox(doc, node, c.type);
        NodeBoxRecord r = LoadNodeRecord(doc, setup);
        NodeRoleChosen(setup, r, ConnectButtonId);
        r.Name = c.name;
        r.Number = c.number;
        r.K = c.k;
        ErrorList errors(3);
        const int focus = CheckNodeRecord(setup, r, errors);
        EXPECT_EQ(errors.Messages(), c.messages);
        // The returned focus is nonzero exactly when a message was given.
        EXPECT_EQ(focus != 0, !c.messages.empty());
        // Each refused field is put back: the name to the node's current name, the number to the
        // setup's connect number, and k to 1.
        for (const std::string& m : c.messages) {
            if (m == nodeName)
                EXPECT_EQ(r.Name, node.NodeName);
            else if (m.rfind("Node number", 0) == 0)
                EXPECT_EQ(r.Number, setup.ConnectNumber);
            else
                EXPECT_EQ(r.K, 1.0);
        }
    }
    // A start or end role checks nothing.
    RBDNodeObj& node = *doc.FindNode(2);
    const NodeBoxSetup setup = SetUpNodeBox(doc, node, 2);
    NodeBoxRecord r = LoadNodeRecord(doc, setup);
    // With the end role, not even a name with a blank is refused.
    NodeRoleChosen(setup, r, EndButtonId);
    r.Name = "a b";
    ErrorList errors;
    EXPECT_EQ(CheckNodeRecord(setup, r, errors), 0);
    EXPECT_EQ(errors.Count(), 0);
}

TEST(NodeDetailsBoxLogic, OkUnchangedKeepsTheNodeAndItsPhaseValues)
{
    Document doc;
    doc.NumPhases = 2;
    Build(doc, 1, {{1, 1}, {2, 2}, {3, 3}},
          {{'N', 0, 'N', 1}, {'B', 0, 'N', 1}, {'N', 1, 'N', 2}, {'N', 0, 'B', 0}});
    RBDNodeObj& node = *doc.FindNode(2);
    node.SetK(2);
    node.SetName("Mix");
    const std::vector<int> values{1, 2};
    node.SetPhases(1, &values);
    const std::string before = DiagramFileText(doc);
    // Cleared after the build, so the unchanged OK can be seen to leave the file text as it was.
    doc.DiagramModified = 0;

    const NodeBoxSetup setup = SetUpNodeBox(doc, node, 2);
    NodeBoxRecord r = LoadNodeRecord(doc, setup);
    const NodeBoxRecord loaded = r;
    ErrorList errors;
    ASSERT_EQ(CheckNodeRecord(setup, r, errors), 0);
    ApplyNodeRecord(doc, node, setup, r);
    EXPECT_EQ(node.PhaseValues, values);
    EXPECT_EQ(DiagramFileText(doc), before);
    // Loading again after the apply gives the same record, so an OK with nothing changed is a
    // no-op.
    EXPECT_EQ(LoadNodeRecord(doc, SetUpNodeBox(doc, node, 2)), loaded);

    // The phase box unchecked and checked again: the values are still there.
    r.UsesPhases = 0;
    ApplyNodeRecord(doc, node, setup, r);
    r.UsesPhases = 1;
    ApplyNodeRecord(doc, node, setup, r);
    EXPECT_EQ(node.PhaseValues, values);
}

TEST(NodeDetailsBoxLogic, EmptyNameShowsTheNumberText)
{
    Document doc;
    Build(doc, 0, {{2, 1}, {2, 2}}, {{'N', 0, 'N', 1}});
    RBDNodeObj& node = *doc.FindNode(2);
    node.SetName("Mix");
    const NodeBoxSetup setup = SetUpNodeBox(doc, node, 2);
    NodeBoxRecord r = LoadNodeRecord(doc, setup);
    // An empty name falls back to the node's number text. Node Id 2 is the second connect node
    // here, so it shows n2.
    r.Name = "";
    ApplyNodeRecord(doc, node, setup, r);
    EXPECT_EQ(node.NodeName, "n2");
    EXPECT_EQ(node.NumLabelText, "n2");
}

} // namespace
} // namespace kelvor
