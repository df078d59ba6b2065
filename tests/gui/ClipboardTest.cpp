// The editor's clipboard on documents: copy, paste and delete with their
// numbering, held against diagrams built directly.

#include "ClipboardTestSupport.h"

#include "editor/Clipboard.h"
#include "model/Alerts.h"
#include "tests/support/RecordingAlerts.h"

using namespace kelvor;
using namespace kelvor::cliptest;

namespace {

TEST(ClipboardDeleteTest, BlocksAndNodesAreRenumberedDensely)
{
    struct Case {
        const char* what;
        std::vector<std::pair<char, int>> deleted;
        DiagramRows expected;
    };
    const Case cases[] = {
        {"block 2 and the start node",
         {{'B', 2}, {'N', 1}},
         // Node n2 lost the input from block 2: k 1.
         {{{"Pump A", 10, 70}, {"Valve", 10, 50}, {"Pipe", 20, 50}},
          {{NodeTypeConnect, 1, 30, 65}, {NodeTypeEnd, 3, 40, 60}},
          {{'B', 1, 'N', 1}, {'B', 2, 'B', 3}, {'B', 3, 'N', 2}, {'N', 1, 'N', 2}}}},
        {"the end node",
         {{'N', 3}},
         {Plant.blocks,
          {{NodeTypeStart, 0, 2, 60}, {NodeTypeConnect, 2, 30, 65}},
          {{'N', 1, 'B', 1}, {'N', 1, 'B', 2}, {'N', 1, 'B', 3}, {'B', 1, 'N', 2},
           {'B', 2, 'N', 2}, {'B', 3, 'B', 4}}}},
        {"block 3 only",
         {{'B', 3}},
         // Block 4 lost its input and keeps its output.
         {{{"Pump A", 10, 70}, {"Pump B", 10, 60}, {"Pipe", 20, 50}},
          Plant.nodes,
          {{'N', 1, 'B', 1}, {'N', 1, 'B', 2}, {'B', 1, 'N', 2}, {'B', 2, 'N', 2},
           {'B', 3, 'N', 3}, {'N', 2, 'N', 3}}}},
        {"everything", {{'B', 1}, {'B', 2}, {'B', 3}, {'B', 4}, {'N', 1}, {'N', 2}, {'N', 3}}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Document doc;
        Build(doc, Plant);
        DeleteElements(doc, Members(doc, c.deleted));
        ExpectConsistent(doc);
        Document expected;
        Build(expected, c.expected);
        ExpectSameFile(doc, expected);
        EXPECT_EQ(doc.StartNodeId, expected.StartNodeId);
        EXPECT_EQ(doc.EndNodeId, expected.EndNodeId);
        EXPECT_EQ(doc.DiagramModified, 1);
    }
}

TEST(ClipboardDeleteTest, NodeInTheMiddleOfAChain)
{
    // start -> B1 -> n2 -> B2 -> n3 -> B3 -> n4 -> B4 -> end
    const DiagramRows chain{
        {{"B1", 10, 60}, {"B2", 30, 60}, {"B3", 50, 60}, {"B4", 70, 60}},
        {{NodeTypeStart, 0, 2, 60},
         {NodeTypeConnect, 1, 20, 60},
         {NodeTypeConnect, 1, 40, 60},
         {NodeTypeConnect, 1, 60, 60},
         {NodeTypeEnd, 1, 80, 60}},
        {{'N', 1, 'B', 1},
         {'B', 1, 'N', 2},
         {'N', 2, 'B', 2},
         {'B', 2, 'N', 3},
         {'N', 3, 'B', 3},
         {'B', 3, 'N', 4},
         {'N', 4, 'B', 4},
         {'B', 4, 'N', 5}}};
    Document doc;
    Build(doc, chain);
    RBDNodeObj* fourth = doc.FindNode(4);
    ASSERT_EQ(fourth->NodeName, "n3");
    DeleteElements(doc, Members(doc, {{'N', 3}}));
    ExpectConsistent(doc);

    // The later nodes moved down by one, with their object numbers and labels.
    EXPECT_EQ(fourth->Id, 3);
    EXPECT_EQ(fourth->ElementNumber, 7);
    EXPECT_EQ(fourth->NodeName, "n2");
    EXPECT_EQ(doc.EndNodeId, 4);
    EXPECT_EQ(doc.FindNode(4)->ElementNumber, 8);
    // Links 4 and 5 went; 6..8 became 4..6 with their ends renumbered.
    const LinkObj* l4 = doc.FindLink(4);
    EXPECT_EQ(l4->FromKind + std::to_string(l4->FromId) + ">" + l4->ToKind + std::to_string(l4->ToId),
              "RBDBlock3>RBDNode3");
    EXPECT_EQ(doc.FindLink(6)->ToId, 4);
    EXPECT_EQ(doc.FindBlock(2)->ConnectsToNode, 0);
    EXPECT_EQ(doc.FindBlock(2)->OutLinks, 0);
    EXPECT_EQ(doc.FindBlock(3)->InLinks, 0);

    Document expected;
    Build(expected, {chain.blocks,
                     {{NodeTypeStart, 0, 2, 60},
                      {NodeTypeConnect, 1, 20, 60},
                      {NodeTypeConnect, 1, 60, 60},
                      {NodeTypeEnd, 1, 80, 60}},
                     {{'N', 1, 'B', 1},
                      {'B', 1, 'N', 2},
                      {'N', 2, 'B', 2},
                      {'B', 3, 'N', 3},
                      {'N', 3, 'B', 4},
                      {'B', 4, 'N', 4}}});
    ExpectSameFile(doc, expected);
}

TEST(ClipboardDeleteTest, OneLink)
{
    Document doc;
    Build(doc, Plant);
    doc.FindNode(2)->KofNText = "2 / 2";
    doc.FindNode(2)->AoValue = 0.9;
    DeleteLink(doc, *doc.FindLink(5)); // block 2 -> n2
    ExpectConsistent(doc);
    const RBDNodeObj* n2 = doc.FindNode(2);
    EXPECT_EQ(n2->NodeK, 1); // one in-link left
    EXPECT_EQ(n2->KofNText, "");
    EXPECT_EQ(n2->AoValue, 0.0);
    EXPECT_EQ(doc.FindBlock(2)->ConnectsToNode, 0);

    Document expected;
    Build(expected, {Plant.blocks,
                     {{NodeTypeStart, 0, 2, 60}, {NodeTypeConnect, 1, 30, 65}, {NodeTypeEnd, 3, 40, 60}},
                     {{'N', 1, 'B', 1},
                      {'N', 1, 'B', 2},
                      {'N', 1, 'B', 3},
                      {'B', 1, 'N', 2},
                      {'B', 3, 'B', 4},
                      {'B', 4, 'N', 3},
                      {'N', 2, 'N', 3}}});
    ExpectSameFile(doc, expected);

    // The last in-link of a node: k 0.
    DeleteLink(doc, *doc.FindLink(4));
    EXPECT_EQ(doc.FindNode(2)->NodeK, 0);
    EXPECT_EQ(doc.FindNode(2)->InLinks, 0);
    ExpectConsistent(doc);
}

TEST(ClipboardCopyTest, CopiesInSelectionOrderWithTheLinksBetweenThem)
{
    Document doc;
    Build(doc, Plant);
    Clipboard clip;
    // Picked in any order; kept highest object number first.
    clip.Copy(doc, Members(doc, {{'B', 1}, {'N', 2}, {'B', 2}}));
    ASSERT_EQ(clip.ClipboardBlocks.size(), 2u);
    EXPECT_EQ(clip.ClipboardBlocks[0]->AuxValue, 2);
    EXPECT_EQ(clip.ClipboardBlocks[1]->AuxValue, 1);
    ASSERT_EQ(clip.ClipboardNodes.size(), 1u);
    EXPECT_EQ(clip.ClipboardNodes[0]->AuxValue, 2);
    // Only links 4 and 5 have both ends copied.
    ASSERT_EQ(clip.ClipboardLinks.size(), 2u);
    EXPECT_EQ(clip.ClipboardLinks[0]->Id, 4);
    EXPECT_EQ(clip.ClipboardLinks[1]->Id, 5);
    for (const auto& b : clip.ClipboardBlocks)
        EXPECT_EQ(b->Doc, nullptr);
    // The drawing did not change.
    EXPECT_EQ(doc.DiagramModified, 0);
    EXPECT_EQ(doc.NumBlocks, 4);
}

TEST(ClipboardPasteTest, NewNumbersAfterTheExistingOnesAndLinksKept)
{
    Document doc;
    Build(doc, Plant);
    Clipboard clip;
    clip.Copy(doc, Members(doc, {{'B', 1}, {'B', 2}, {'N', 2}}));
    const PastedGroup group = clip.Paste(doc);
    ExpectConsistent(doc);

    // Block 5 from block 2 (copied first), block 6 from block 1, node 4 from n2;
    // the existing nodes' object numbers moved up by two.
    EXPECT_EQ(doc.FindBlock(5)->BlockName, "Pump B");
    EXPECT_EQ(doc.FindBlock(6)->BlockName, "Pump A");
    EXPECT_EQ(doc.FindNode(1)->ElementNumber, 7);
    EXPECT_EQ(doc.FindNode(4)->ElementNumber, 10);
    // Both in-links came along: the copy's k and its label.
    EXPECT_EQ(doc.FindNode(4)->NodeK, 2);
    EXPECT_EQ(doc.FindNode(4)->KofNText, "2 / 2");
    // The pasted group, selected, highest object number first; links last first.
    ASSERT_EQ(group.Elements.size(), 3u);
    EXPECT_EQ(group.Elements[0], doc.FindNode(4));
    EXPECT_EQ(group.Elements[1], doc.FindBlock(6));
    EXPECT_EQ(group.Elements[2], doc.FindBlock(5));
    for (const RBDBasicObj* e : group.Elements)
        EXPECT_EQ(e->SelectedMark, 1);
    ASSERT_EQ(group.Links.size(), 2u);
    EXPECT_EQ(group.Links[0]->Id, 10);
    EXPECT_EQ(group.Links[1]->Id, 9);
    // A pasted link runs between its ends' anchors.
    const LinkObj* l9 = doc.FindLink(9);
    EXPECT_EQ(l9->Points[0].x, 10 + RBDBasicObj::AnchorOffsetX);
    EXPECT_EQ(l9->Points[5].y, 65 + RBDBasicObj::AnchorOffsetY);
    EXPECT_EQ(doc.DiagramModified, 1);

    Document expected;
    Build(expected, PlantWithPastedPair(0, 0));
    ExpectSameFile(doc, expected);

    // The clipboard stays: a second paste makes new elements again.
    clip.Paste(doc);
    EXPECT_EQ(doc.NumBlocks, 8);
    EXPECT_EQ(doc.NumNodes, 5);
    EXPECT_EQ(doc.NumLinks, 12);
    ExpectConsistent(doc);
}

TEST(ClipboardPasteTest, KOfPastedNodesFollowsTheInLinksCopied)
{
    struct Case {
        const char* what;
        std::vector<std::pair<char, int>> copied;
        int k;
    };
    const Case cases[] = {
        {"both in-links", {{'B', 1}, {'B', 2}, {'N', 2}}, 2},
        {"one of two", {{'B', 1}, {'N', 2}}, 1},
        {"none", {{'N', 2}}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Document doc;
        Build(doc, Plant);
        Clipboard clip;
        clip.Copy(doc, Members(doc, c.copied));
        clip.Paste(doc);
        EXPECT_EQ(doc.FindNode(4)->NodeK, c.k);
        ExpectConsistent(doc);
    }
}

// An end node keeps the k of its copy when its in-link came with it, as a
// connect node does: a diagram read from a file holds end nodes of k 0.
TEST(ClipboardPasteTest, APastedEndNodeTakesTheKOfItsCopy)
{
    const DiagramRows chain{{{"Pump", 10, 60}},
                            {{NodeTypeStart, 0, 2, 60}, {NodeTypeEnd, 0, 20, 60}},
                            {{'N', 1, 'B', 1}, {'B', 1, 'N', 2}}};
    struct Case {
        const char* what;
        std::vector<std::pair<char, int>> copied;
        int copyK;
        int k;
    };
    const Case cases[] = {
        {"with its in-link, k 0", {{'B', 1}, {'N', 2}}, 0, 0},
        {"with its in-link, k 1", {{'B', 1}, {'N', 2}}, 1, 1},
        {"alone, k 1", {{'N', 2}}, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Document doc;
        Build(doc, chain);
        doc.FindNode(2)->SetK(c.copyK);
        Clipboard clip;
        clip.Copy(doc, Members(doc, c.copied));
        Document empty;
        clip.Paste(empty);
        const RBDNodeObj* end = empty.FindNode(1);
        ASSERT_NE(end, nullptr);
        EXPECT_EQ(end->NodeType, NodeTypeEnd);
        EXPECT_EQ(end->NodeK, c.k);
        ExpectConsistent(empty);
    }
}

TEST(ClipboardPasteTest, SecondStartOrEndNodeBecomesAConnectNode)
{
    Document doc;
    RecordingAlerts alerts;
    doc.Alerts = &alerts;
    Build(doc, Plant);
    Clipboard clip;
    clip.Copy(doc, Members(doc, {{'N', 1}, {'N', 3}}));
    clip.Paste(doc);
    ASSERT_EQ(alerts.alerts.size(), 2u);
    // Copied highest number first: the end node, then the start node.
    EXPECT_EQ(alerts.alerts[0].lines,
              (std::vector<std::string>{"Only one End Node allowed!",
                                        "New node is being created as a Connect Node.     "}));
    EXPECT_EQ(alerts.alerts[1].lines[0], "Only one Start Node allowed!");
    EXPECT_FALSE(alerts.alerts[0].isError);
    EXPECT_EQ(doc.FindNode(4)->NodeType, NodeTypeConnect);
    EXPECT_EQ(doc.FindNode(4)->NodeName, "n2");
    EXPECT_EQ(doc.FindNode(5)->NodeName, "n3");
    EXPECT_EQ(doc.StartNodeId, 1);
    EXPECT_EQ(doc.EndNodeId, 3);
    ExpectConsistent(doc);

    // Into a diagram without them they stay start and end node.
    Document empty;
    clip.Paste(empty);
    EXPECT_EQ(empty.FindNode(1)->NodeType, NodeTypeEnd);
    EXPECT_EQ(empty.FindNode(2)->NodeType, NodeTypeStart);
    EXPECT_EQ(empty.EndNodeId, 1);
    EXPECT_EQ(empty.StartNodeId, 2);
    ExpectConsistent(empty);
}

TEST(ClipboardPasteTest, PhaseValuesFitTheCurrentPhases)
{
    Document doc;
    Build(doc, Plant);
    doc.NumPhases = 2;
    doc.PhaseEndTimes = {0.0, 10.0, 20.0};
    const std::vector<int> blockPhases{50, 60};
    doc.FindBlock(1)->SetPhases(1, &blockPhases);
    const std::vector<int> nodePhases{2, 1};
    doc.FindNode(2)->SetPhases(1, &nodePhases);

    Clipboard clip;
    clip.Copy(doc, Members(doc, {{'B', 1}, {'B', 2}, {'N', 2}}));
    clip.Paste(doc);
    EXPECT_EQ(doc.FindBlock(6)->PhaseValues, blockPhases);
    EXPECT_EQ(doc.FindNode(4)->PhaseValues, nodePhases);

    // A node whose copied values exceed its pasted in-links gets the defaults (k).
    Clipboard partial;
    partial.Copy(doc, Members(doc, {{'B', 1}, {'N', 2}}));
    partial.Paste(doc);
    EXPECT_EQ(doc.FindNode(5)->PhaseValues, (std::vector<int>{1, 1}));

    // The number of phases changed since the copy: default values, as many as
    // there are phases now.
    doc.NumPhases = 3;
    doc.PhaseEndTimes = {0.0, 10.0, 20.0, 30.0};
    clip.Paste(doc);
    ASSERT_EQ(doc.NumBlocks, 9);
    EXPECT_EQ(doc.FindBlock(9)->PhaseValues, (std::vector<int>{100, 100, 100}));
    EXPECT_EQ(doc.FindNode(6)->PhaseValues, (std::vector<int>{2, 2, 2}));
    ExpectConsistent(doc);
}

TEST(ClipboardRefreshTest, PoolsAndPhasesAreStripped)
{
    Document doc;
    Build(doc, Plant);
    doc.NumPhases = 2;
    RBDBlockObj* pooled = doc.FindBlock(1);
    pooled->SparePoolName = "Spares";
    pooled->SparingType = SparingSparePool;
    pooled->InfiniteSpares = 0;
    pooled->SetPhases(1, nullptr);
    RBDBlockObj* plain = doc.FindBlock(2);
    plain->ResourcesNeeded = 3; // no pool: left alone
    doc.FindNode(2)->SetPhases(1, nullptr);

    Clipboard clip;
    clip.Copy(doc, Members(doc, {{'B', 1}, {'B', 2}, {'N', 2}}));
    clip.Refresh();
    const RBDBlockObj& a = *clip.ClipboardBlocks[1]; // block 1
    EXPECT_EQ(a.SparePoolName, "unnamed");
    EXPECT_EQ(a.SparingType, SparingInfinite);
    EXPECT_EQ(a.InfiniteSpares, 1);
    EXPECT_EQ(a.UsesPhases, 0);
    EXPECT_EQ(clip.ClipboardBlocks[0]->ResourcesNeeded, 3);
    EXPECT_EQ(clip.ClipboardNodes[0]->UsesPhases, 0);

    Document other;
    clip.Paste(other);
    EXPECT_EQ(other.FindBlock(2)->SparePoolName, "unnamed");
    EXPECT_EQ(other.FindBlock(2)->UsesPhases, 0);
    EXPECT_EQ(other.FindNode(1)->UsesPhases, 0);
    ExpectConsistent(other);
}

} // namespace
