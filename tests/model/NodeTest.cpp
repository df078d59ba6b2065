/*
 * Tests node editing (numbering, type colours, k-of-n and availability labels, phases, mass edit,
 * in-link lists) and node behaviour during a simulation run. NodeTest owns a Document whose alerts
 * go to a recorder, plus a RecordingRun that serves as the RunHooks a run passes to nodes.
 * StartRun builds downstream lists from the links, requires AnalyzePaths to return false, and then
 * resets per-run state. TwoOfThree builds one fixed diagram on top of this. Its tests drive
 * PathLost, PathRestored and PathDead on the voting node and read status, counts, colours, booked
 * times and end-node callbacks.
 */
#include "model/Node.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/Alerts.h"
#include "model/Block.h"
#include "model/Document.h"
#include "model/Link.h"
#include "model/RunHooks.h"
#include "model/Topology.h"

#include "ModelFixtures.h"
#include "tests/support/RecordingAlerts.h"

namespace kelvor {
namespace {

// A run that records what the end node hands over.
class RecordingRun : public RunHooks {
public:
    // Paths returns the run's own RunPathState, so tests can switch its flags on and read link
    // counts and node times directly.
    RunPathState& Paths() override { return paths; }
    double SimTime() const override { return now; }
    // Each end-node callback appends a tagged entry with the node's name, so a test can check both
    // the order and the number of calls.
    void EndNodeDown(RBDNodeObj& n) override { calls.push_back("down " + n.NodeName); }
    void EndNodeRestored(RBDNodeObj& n) override { calls.push_back("up " + n.NodeName); }
    void EndNodeLostForGood(RBDNodeObj& n) override { calls.push_back("dead " + n.NodeName); }

    RunPathState paths;
    double now = 0.0;
    std::vector<std::string> calls;
};

class NodeTest : public ::testing::Test {
protected:
    // The document holds only a pointer to the recorder, so errors raised by SetType or SetStatus
    // can be checked afterwards.
    NodeTest() { doc.Alerts = &alerts; }

    RBDNodeObj& Node(int type, int k, const std::string& name)
    {
        RBDNodeObj& n = test::AddNode(doc, type, k, name);
        // The start and end ids are recorded on the document because SetNumber numbers connect
        // nodes relative to them.
        if (type == NodeTypeStart)
            doc.StartNodeId = n.Id;
        if (type == NodeTypeEnd)
            doc.EndNodeId = n.Id;
        return n;
    }
    RBDBlockObj& Block(const std::string& name) { return test::AddBlock(doc, name); }
    int Link(RBDBasicObj& from, RBDBasicObj& to) { return test::AddLink(doc, from, to); }
    // Downstream lists and in-link lists as Simulate prepares them, then one
    // run's start.
    void StartRun()
    {
        test::BuildDownstreamLists(doc);
        // The test expects AnalyzePaths to return false for the diagrams built here, and ResetRun
        // is only reached after that check.
        ASSERT_FALSE(AnalyzePaths(doc));
        ResetRun();
    }

    void ResetRun()
    {
        // Link counts and node times are sized from the document's current counts. Every node then
        // gets InitForRun before any node gets ResetForRun.
        run.paths.ResetLinkCounts(doc.NumLinks);
        run.paths.ResetNodeTimes(doc.NumNodes);
        for (auto& n : doc.Nodes)
            n->InitForRun(run);
        for (auto& n : doc.Nodes)
            n->ResetForRun(run);
    }

    Document doc;
    RecordingAlerts alerts;
    RecordingRun run;
};

// ---- editing ----------------------------------------------------------------------

TEST_F(NodeTest, SetNumberNumbersConnectNodesWithoutStartAndEnd)
{
    struct Case {
        int startId, endId, number;
        const char* text;
    };
    // The text is "n" followed by the number minus the count of start and end ids strictly below
    // it. For example, ids 1 and 2 with number 5 give n3. Start id 5 with number 5 subtracts only
    // the end id and gives n4. Number -1 gives "start" and -2 gives "end".
    const Case cases[] = {
        {1, 2, 5, "n3"}, {1, 99999, 5, "n4"}, {99999, 3, 5, "n4"}, {6, 7, 5, "n5"},
        {1, 2, -1, "start"}, {1, 2, -2, "end"}, {5, 2, 5, "n4"},
    };
    for (const Case& c : cases) {
        doc.StartNodeId = c.startId;
        doc.EndNodeId = c.endId;
        // The node is not added to the document; it only needs the Doc pointer to read the start
        // and end ids.
        RBDNodeObj node;
        node.Doc = &doc;
        node.SetNumber(c.number);
        EXPECT_EQ(node.NumberText, c.text) << c.number;
        EXPECT_EQ(node.NodeName, c.text);
        EXPECT_EQ(node.NumLabelText, c.text);
        EXPECT_EQ(node.GraphicName, c.text);
    }
}

TEST_F(NodeTest, SetNumberKeepsAUserNameAndHidesTinyLabels)
{
    doc.StartNodeId = 1;
    doc.EndNodeId = 2;
    RBDNodeObj& n = Node(NodeTypeConnect, 1, "");
    n.SetNumber(4);
    EXPECT_EQ(n.NodeName, "n2");
    // The name is renumbered only while it still equals the previous number text.
    n.SetNumber(5); // the name still equals the number text: it follows
    EXPECT_EQ(n.NodeName, "n3");
    EXPECT_FALSE(n.NumLabelHidden);
    EXPECT_EQ(n.NumLabelPointSize, doc.Flags.LabelFontSize);

    n.SetName("Pump bank");
    // A label font size of 1 hides the number label, and a user-given name replaces the number
    // text on that label.
    doc.Flags.LabelFontSize = 1;
    n.SetNumber(6);
    EXPECT_EQ(n.NumberText, "n4");
    EXPECT_EQ(n.NodeName, "Pump bank");
    EXPECT_EQ(n.NumLabelText, "Pump bank");
    EXPECT_TRUE(n.NumLabelHidden);

    // The start and end node take their word even over a user name.
    n.SetNumber(-2);
    EXPECT_EQ(n.NodeName, "end");
}

TEST_F(NodeTest, SetTypeColoursAndReportsUnknownTypes)
{
    RBDNodeObj& n = Node(NodeTypeStart, 0, "s");
    // Start and end nodes get colour 20 for symbol and border, and connect nodes get 3.
    EXPECT_EQ(n.SymbolColour, 20);
    EXPECT_EQ(n.BorderColour, 20);
    n.SetType(NodeTypeConnect);
    EXPECT_EQ(n.SymbolColour, 3);
    EXPECT_EQ(n.BorderColour, 3);
    n.SetType(NodeTypeEnd);
    EXPECT_EQ(n.SymbolColour, 20);
    EXPECT_TRUE(alerts.alerts.empty());

    // An unknown type is still stored. The symbol takes 3 and the border 20, and exactly one error
    // alert is raised.
    n.SetType(7);
    EXPECT_EQ(n.NodeType, 7);
    EXPECT_EQ(n.SymbolColour, 3);
    EXPECT_EQ(n.BorderColour, 20);
    ASSERT_EQ(alerts.alerts.size(), 1u);
    EXPECT_EQ(alerts.alerts[0].lines, std::vector<std::string>{"ERROR: Unknown node type!"});
    EXPECT_TRUE(alerts.alerts[0].isError);
}

TEST_F(NodeTest, ShowKofNOnlyOnConnectNodesWithSeveralInputsAndAK)
{
    RBDNodeObj& n = Node(NodeTypeConnect, 2, "n");
    n.InLinks = 3;
    n.ShowKofN(2, 3);
    EXPECT_EQ(n.KofNText, "2 / 3");

    struct Case {
        int type, inLinks, k;
    };
    // Each case breaks one condition: an end node, a single in-link, or k of 0. In each case the
    // earlier "2 / 3" text is left as it was.
    for (const Case& c : {Case{NodeTypeEnd, 3, 2}, Case{NodeTypeConnect, 1, 1},
                          Case{NodeTypeConnect, 3, 0}}) {
        n.NodeType = c.type;
        n.InLinks = c.inLinks;
        n.NodeK = c.k;
        n.ShowKofN(1, 3);
        EXPECT_EQ(n.KofNText, "2 / 3");
    }
}

TEST_F(NodeTest, ShowAoText)
{
    doc.Flags.NodeAoShown = 1;
    doc.Flags.LabelFontSize = 9;
    RBDNodeObj& n = Node(NodeTypeConnect, 1, "n");
    struct Case {
        double value;
        const char* text;
    };
    // Values are cut, not rounded, to three decimals with no leading zero, so 0.987654 shows .987
    // and 0.9999994 shows .999. From 0.9999996 upward, including values above 1, the text is 1.00.
    const Case cases[] = {
        {0.5, ".500"},     {0.987654, ".987"}, {0.0, ".000"},  {0.0004, ".000"},
        {0.9999996, "1.00"}, {0.9999994, ".999"}, {1.0, "1.00"}, {1.5, "1.00"},
    };
    for (const Case& c : cases) {
        n.SetAo(c.value);
        n.ShowAo();
        EXPECT_TRUE(n.AoShown) << c.value;
        EXPECT_EQ(n.AoText, c.text) << c.value;
    }
    EXPECT_EQ(n.AoPointSize, 8);
    EXPECT_EQ(n.AoTextColour, 4);
    EXPECT_EQ(n.BorderColour, n.SymbolColour);

    // An end node shows its Ao in colour 5 with border 20, whatever symbol colour it had.
    RBDNodeObj& end = Node(NodeTypeEnd, 1, "end");
    end.SymbolColour = 2;
    end.SetAo(0.25);
    end.ShowAo();
    EXPECT_EQ(end.AoText, ".250");
    EXPECT_EQ(end.AoTextColour, 5);
    EXPECT_EQ(end.BorderColour, 20);
}

TEST_F(NodeTest, ShowAoHides)
{
    doc.Flags.NodeAoShown = 1;
    doc.Flags.LabelFontSize = 9;
    RBDNodeObj& start = Node(NodeTypeStart, 0, "start");
    // Each of four cases hides the text: a start node, a negative Ao, a label font size of 1, or
    // NodeAoShown being off.
    start.SetAo(0.9);
    start.ShowAo();
    EXPECT_FALSE(start.AoShown);

    RBDNodeObj& n = Node(NodeTypeConnect, 1, "n");
    n.SetAo(-1.0);
    n.ShowAo();
    EXPECT_FALSE(n.AoShown);

    n.SetAo(0.9);
    n.ShowAo();
    EXPECT_TRUE(n.AoShown);
    doc.Flags.LabelFontSize = 1;
    n.ShowAo();
    EXPECT_FALSE(n.AoShown);
    doc.Flags.LabelFontSize = 9;
    doc.Flags.NodeAoShown = 0;
    n.ShowAo();
    EXPECT_FALSE(n.AoShown);
}

TEST_F(NodeTest, SetPhasesAndMassEdit)
{
    doc.NumPhases = 3;
    RBDNodeObj& n = Node(NodeTypeConnect, 2, "n");
    n.InLinks = 4;

    // With no list given, one value per phase is filled with the node's k of 2. The fill switches
    // to style 5, and the diagram is not marked modified.
    n.SetPhases(1, nullptr);
    EXPECT_EQ(n.PhaseValues, (std::vector<int>{2, 2, 2}));
    EXPECT_EQ(n.FillStyle, 5);
    EXPECT_EQ(doc.DiagramModified, 0); // no old values to differ from

    // A short list is padded with k; the node's own list may be handed in.
    const std::vector<int> shortList{3};
    n.SetPhases(1, &shortList);
    EXPECT_EQ(n.PhaseValues, (std::vector<int>{3, 2, 2}));
    EXPECT_EQ(doc.DiagramModified, 1);
    doc.DiagramModified = 0;
    // Handing in the node's own list leaves the values unchanged and marks nothing as modified.
    n.SetPhases(1, &n.PhaseValues);
    EXPECT_EQ(n.PhaseValues, (std::vector<int>{3, 2, 2}));
    EXPECT_EQ(doc.DiagramModified, 0);

    // Switching phases off keeps the values but shows the plain fill.
    n.SetPhases(0, nullptr);
    EXPECT_EQ(n.FillStyle, 1);
    EXPECT_EQ(n.PhaseValues, (std::vector<int>{3, 2, 2}));

    // Mass edit: k 0 stands for every input.
    n.MassEdit(0, 1, 1, 0);
    EXPECT_EQ(n.UsesPhases, 0);
    EXPECT_EQ(n.NodeK, 4);
    EXPECT_EQ(n.KofNText, "4 / 4");
    EXPECT_EQ(doc.DiagramModified, 1);
    doc.DiagramModified = 0;
    n.MassEdit(1, 0, 1, 4); // nothing differs
    EXPECT_EQ(doc.DiagramModified, 0);
    // Turning phases on through MassEdit refills every phase with the node's k of 4.
    n.MassEdit(1, 1, 0, 1);
    EXPECT_EQ(n.UsesPhases, 1);
    EXPECT_EQ(n.PhaseValues, (std::vector<int>{4, 4, 4}));
    EXPECT_EQ(doc.DiagramModified, 1);
}

TEST_F(NodeTest, BuildInLinkListInLinkNumberOrder)
{
    RBDNodeObj& a = Node(NodeTypeConnect, 1, "a");
    RBDNodeObj& b = Node(NodeTypeConnect, 1, "b");
    RBDBlockObj& x = Block("x");
    RBDBlockObj& y = Block("y");
    Link(a, x);                 // 1
    const int l2 = Link(x, b);  // 2
    Link(b, y);                 // 3
    const int l4 = Link(a, b);  // 4
    b.BuildInLinkList();
    // Only links ending at b are listed, in increasing link number: link 2 from x and link 4 from
    // a. Node a has none because all its links leave it.
    EXPECT_EQ(b.InLinkList, (std::vector<int>{l2, l4}));
    a.BuildInLinkList();
    EXPECT_TRUE(a.InLinkList.empty());
}

// The one-pass rebuild gives every node the list its own walk over the
// links gives, also with link numbers in another order than the links were
// made, a node counting fewer in-links than end at it, and a link number
// taken twice; only the nodes whose lists changed are reported.
TEST_F(NodeTest, RebuildInLinkListsGivesEachNodeItsOwnWalksList)
{
    RBDNodeObj& a = Node(NodeTypeConnect, 1, "a");
    RBDNodeObj& b = Node(NodeTypeConnect, 1, "b");
    RBDNodeObj& c = Node(NodeTypeConnect, 1, "c");
    RBDBlockObj& x = Block("x");
    RBDBlockObj& y = Block("y");
    Link(x, b);
    Link(a, b);
    Link(y, b);
    Link(x, c);
    Link(b, a);
    Link(y, c);
    // Numbers in reverse of the order made, and the last two share one.
    const int count = doc.NumLinks;
    for (int i = 0; i < count; ++i)
        doc.Links[static_cast<std::size_t>(i)]->SetIdentity("RBDLink", count - i);
    doc.Links[4]->SetIdentity("RBDLink", 1);
    // Two links end at c, but c counts only one in-link; its walk yields just {3}.
    c.InLinks = 1;

    std::vector<std::vector<int>> walked;
    for (const auto& n : doc.Nodes) {
        n->BuildInLinkList();
        walked.push_back(n->InLinkList);
        // The list is overwritten with 99 so that the rebuild must replace it. Node a is given its
        // walked list back below, so it must not be reported.
        n->InLinkList = {99};
    }
    a.InLinkList = walked[0];
    std::vector<const RBDNodeObj*> changed;
    RebuildInLinkLists(doc, [&changed](RBDNodeObj& n) { changed.push_back(&n); });
    for (std::size_t j = 0; j < doc.Nodes.size(); ++j)
        EXPECT_EQ(doc.Nodes[j]->InLinkList, walked[j]) << "node " << j + 1;
    EXPECT_EQ(b.InLinkList, (std::vector<int>{4, 5, 6}));
    EXPECT_EQ(c.InLinkList, std::vector<int>{3});
    EXPECT_EQ(a.InLinkList, std::vector<int>{1});
    EXPECT_EQ(changed, (std::vector<const RBDNodeObj*>{&b, &c}));
}

// ---- a simulation ----------------------------------------------------------------

// Three blocks feed a 2-of-3 node that feeds the end node.
class TwoOfThree : public NodeTest {
protected:
    // The diagram runs start, then feed, then blocks a, b and c, then the 2-of-3 node vote, then
    // end. Vector in holds the three input link numbers and out holds the link to end.
    TwoOfThree()
    {
        start = &Node(NodeTypeStart, 0, "start");
        end = &Node(NodeTypeEnd, 1, "end");
        kofn = &Node(NodeTypeConnect, 2, "vote");
        RBDBlockObj& feed = Block("feed");
        Link(*start, feed);
        for (const char* name : {"a", "b", "c"}) {
            RBDBlockObj& b = Block(name);
            Link(feed, b);
            in.push_back(Link(b, *kofn));
        }
        out = Link(*kofn, *end);
    }

    RBDNodeObj* start;
    RBDNodeObj* end;
    RBDNodeObj* kofn;
    std::vector<int> in;
    int out = 0;
};

TEST_F(TwoOfThree, LosingAndRestoringInputs)
{
    StartRun();
    EXPECT_EQ(kofn->NodeKind, NodeKindKofN);
    EXPECT_EQ(end->NodeKind, NodeKindEnd);
    // Node entries in DownstreamNodes are offset by the block count, so end appears as NumBlocks
    // plus its id.
    EXPECT_EQ(kofn->DownstreamNodes, (std::vector<int>{doc.NumBlocks + end->Id}));
    EXPECT_EQ(kofn->DownstreamLinks, (std::vector<int>{out}));

    // One lost input leaves 2 of 3, so the node is degraded while end stays good and its in-link
    // keeps a good count of 1.
    kofn->PathLost(run, in[0]);
    EXPECT_EQ(kofn->NodeStatus, NodeDegraded);
    EXPECT_EQ(end->NodeStatus, NodeGood);
    EXPECT_EQ(run.paths.GoodCount(out), 1);

    // The second loss drops the node below k. Its out link falls to 0, end goes down, and
    // EndNodeDown fires once.
    kofn->PathLost(run, in[1]);
    EXPECT_EQ(kofn->NodeStatus, NodeDown);
    EXPECT_EQ(run.paths.GoodCount(out), 0);
    EXPECT_EQ(end->NodeStatus, NodeDown);
    EXPECT_EQ(run.calls, std::vector<std::string>{"down end"});

    kofn->PathLost(run, in[2]); // already down: nothing goes on
    EXPECT_EQ(run.paths.GoodCount(out), 0);

    kofn->PathRestored(run, in[2]);
    kofn->PathRestored(run, in[1]);
    EXPECT_EQ(kofn->NodeStatus, NodeDegraded);
    EXPECT_EQ(end->NodeStatus, NodeGood);
    EXPECT_EQ(run.calls, (std::vector<std::string>{"down end", "up end"}));

    kofn->PathRestored(run, in[0]);
    EXPECT_EQ(kofn->NodeStatus, NodeGood);
    EXPECT_EQ(run.paths.GoodCount(out), 1);
    EXPECT_EQ(run.calls.size(), 2u);
}

TEST_F(TwoOfThree, SeveralElementsOnOneLinkHoldItDownUntilAllAreBack)
{
    // AnimationOn is needed for LinkState to change; compare the unanimated test, where it stays
    // 1.
    run.paths.AnimationOn = true;
    StartRun();
    LinkObj* l = doc.FindLink(in[0]);
    // Two upstream elements lose the same link: 0, then -1.
    kofn->PathLost(run, in[0]);
    EXPECT_EQ(l->LinkState, 0);
    // Each loss decrements the shared good count, so two losses give -1. The input stays lost
    // until both elements restore it back to 1.
    kofn->PathLost(run, in[0]);
    EXPECT_EQ(run.paths.GoodCount(in[0]), -1);
    EXPECT_EQ(kofn->GoodInputs, 2);
    kofn->PathRestored(run, in[0]);
    EXPECT_EQ(l->LinkState, 0);
    EXPECT_EQ(kofn->GoodInputs, 2);
    EXPECT_EQ(kofn->NodeStatus, NodeDegraded);
    kofn->PathRestored(run, in[0]);
    EXPECT_EQ(l->LinkState, 1);
    EXPECT_EQ(kofn->GoodInputs, 3);
    EXPECT_EQ(kofn->NodeStatus, NodeGood);
}

TEST_F(TwoOfThree, AnInputListedTwiceIsCountedAtEveryChange)
{
    // A list that does not hold each input once: the inputs at 1 are counted
    // anew after a change, as they always were.
    test::BuildDownstreamLists(doc);
    ASSERT_FALSE(AnalyzePaths(doc));
    kofn->InLinkList = {in[0], in[0], in[1]};
    ResetRun();
    // Duplicates are counted individually, so GoodInputs starts at 3. Losing in[0] removes two of
    // them and leaves 1, which is below k of 2.
    EXPECT_EQ(kofn->GoodInputs, 3);
    kofn->PathLost(run, in[0]);
    EXPECT_EQ(kofn->GoodInputs, 1);
    EXPECT_EQ(kofn->NodeStatus, NodeDown);
    kofn->PathRestored(run, in[0]);
    EXPECT_EQ(kofn->GoodInputs, 3);
    EXPECT_EQ(kofn->NodeStatus, NodeGood);
}

TEST_F(TwoOfThree, PathsLostForGood)
{
    StartRun();
    EXPECT_EQ(kofn->KPermanent, 2);
    kofn->PathDead(run, in[0]);
    EXPECT_EQ(kofn->LiveInputs, 2);
    // A dead input only lowers LiveInputs; status changes once live inputs fall below KPermanent
    // of 2, at the second death.
    EXPECT_EQ(kofn->NodeStatus, NodeGood); // a dead input alone changes no status
    kofn->PathDead(run, in[1]);
    EXPECT_EQ(kofn->NodeStatus, NodePermanentlyDown);
    EXPECT_EQ(end->NodeStatus, NodePermanentlyDown);
    EXPECT_EQ(run.calls, std::vector<std::string>{"dead end"});
    kofn->PathDead(run, in[2]);
    // A third dead input after the node is permanently down does not call EndNodeLostForGood
    // again.
    EXPECT_EQ(run.calls.size(), 1u);
}

TEST_F(TwoOfThree, StatusTimeAndColours)
{
    run.paths.NodeStatsOn = true;
    run.paths.AnimationOn = true;
    StartRun();
    // Per-node time arrays are indexed by node id minus one.
    const int v = kofn->Id - 1;
    EXPECT_EQ(kofn->SymbolColour, 3);
    EXPECT_EQ(end->SymbolColour, 20);

    run.now = 10.0;
    kofn->PathLost(run, in[0]);  // green 0..10
    EXPECT_EQ(kofn->SymbolColour, 5);
    run.now = 14.0;
    kofn->PathLost(run, in[1]);  // yellow 10..14
    EXPECT_EQ(kofn->SymbolColour, 2);
    EXPECT_EQ(kofn->BorderColour, 2);
    run.now = 20.5;
    kofn->PathRestored(run, in[1]); // red 14..20.5
    run.now = 21.0;
    kofn->PathRestored(run, in[0]); // yellow 20.5..21
    EXPECT_EQ(kofn->SymbolColour, 3);
    EXPECT_DOUBLE_EQ(run.paths.NodeGreenTime[v], 10.0);
    // Yellow time is the 4 units from 10 to 14 plus the 0.5 from 20.5 to 21. Red time is the 6.5
    // from 14 to 20.5.
    EXPECT_DOUBLE_EQ(run.paths.NodeYellowTime[v], 4.5);
    EXPECT_DOUBLE_EQ(run.paths.NodeRedTime[v], 6.5);
    EXPECT_DOUBLE_EQ(run.paths.NodeLastChange[v], 21.0);
    // The end node's time is booked too: down 14..20.5.
    EXPECT_DOUBLE_EQ(run.paths.NodeRedTime[end->Id - 1], 6.5);
    // The end node was good from 0 to 14 and down from 14 to 20.5.
    EXPECT_DOUBLE_EQ(run.paths.NodeGreenTime[end->Id - 1], 14.0);

    // Time in status 3 is booked nowhere; at the run's end status 3 keeps the colour.
    kofn->SetStatus(run, NodePermanentlyDown);
    EXPECT_EQ(kofn->SymbolColour, 9);
    run.now = 30.0;
    run.paths.SimEnded = true;
    kofn->SetStatus(run, NodeDegraded);
    kofn->SetStatus(run, NodePermanentlyDown);
    EXPECT_EQ(kofn->SymbolColour, 5);
    // The 9 units from 21 to 30 are spent in status 3 and in the degraded status set after the run
    // ended, so neither is added and the sum stays 21.
    EXPECT_DOUBLE_EQ(run.paths.NodeGreenTime[v] + run.paths.NodeYellowTime[v] +
                         run.paths.NodeRedTime[v],
                     21.0);

    EXPECT_TRUE(alerts.alerts.empty());
    // Status 4 is unknown and raises one error alert.
    kofn->SetStatus(run, 4);
    ASSERT_EQ(alerts.alerts.size(), 1u);
    EXPECT_EQ(alerts.alerts[0].lines, std::vector<std::string>{"Unknown node status color!     "});
    EXPECT_TRUE(alerts.alerts[0].isError);
}

TEST_F(TwoOfThree, NothingIsTimedOrColouredUnlessAsked)
{
    StartRun();
    const int colour = kofn->SymbolColour;
    run.now = 5.0;
    kofn->PathLost(run, in[0]);
    kofn->PathLost(run, in[1]);
    EXPECT_EQ(kofn->NodeStatus, NodeDown);
    EXPECT_EQ(kofn->SymbolColour, colour);
    EXPECT_EQ(doc.FindLink(in[0])->LinkState, 1);
    // With neither NodeStatsOn nor AnimationOn, a lost node changes no colour, no link state and
    // no booked time.
    EXPECT_EQ(run.paths.NodeRedTime[kofn->Id - 1], 0.0);
}

TEST_F(TwoOfThree, PhasedKAtTheStartOfARun)
{
    doc.NumPhases = 3;
    const std::vector<int> ks{3, 1, 2};
    kofn->SetPhases(1, &ks);
    run.paths.PhaseSimulationOn = true;
    run.paths.AnimationOn = true;
    StartRun();
    // At run start K is the first phase's 3, and KPermanent is 1, the smallest of the phase
    // values.
    EXPECT_EQ(kofn->KPermanent, 1);
    EXPECT_EQ(kofn->K, 3);
    EXPECT_EQ(kofn->KofNText, "3 / 3");
    // At 3 of 3, losing one input takes the node down, and end with it.
    kofn->PathLost(run, in[2]);
    EXPECT_EQ(end->NodeStatus, NodeDown);

    // Without phase simulation the node's own k holds.
    run.paths.PhaseSimulationOn = false;
    run.paths.NodeReportOn = true;
    run.paths.NodeRedTime[kofn->Id - 1] = 7.0;
    run.paths.NodeLastChange[kofn->Id - 1] = 3.0;
    // Only kofn is reinitialised here. It runs InitForRun, then link counts are reset, then
    // ResetForRun, matching ResetRun's order.
    kofn->InitForRun(run);
    run.paths.ResetLinkCounts(doc.NumLinks);
    kofn->ResetForRun(run);
    // With NodeReportOn set, re-initialising clears the node's booked red time and last-change
    // time.
    EXPECT_EQ(run.paths.NodeRedTime[kofn->Id - 1], 0.0);
    EXPECT_EQ(run.paths.NodeLastChange[kofn->Id - 1], 0.0);
    EXPECT_EQ(kofn->KPermanent, 2);
    EXPECT_EQ(kofn->K, 2);
    EXPECT_EQ(kofn->GoodInputs, 3);
    EXPECT_EQ(kofn->LiveInputs, 3);
    EXPECT_EQ(kofn->NodeStatus, NodeGood);
}

} // namespace
} // namespace kelvor
