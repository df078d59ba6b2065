/*
 * Tests element behaviour inside a Document. It covers link counting and how it cuts node phase
 * values, rerouting the links of a moved element, and building downstream lists from out-links. It
 * also covers the index of links by their ends, and copying and cloning. The fixture gives the
 * document a RecordingAlerts so alerts can be checked, and a Link helper that makes a link, counts
 * it at both ends and puts its end points on each element's anchor. Two reference functions, one
 * walking every link and one walking link numbers, give the results that LinksAt and MoveLinks
 * must match exactly.
 */
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "model/Alerts.h"
#include "model/Block.h"
#include "model/Document.h"
#include "model/Element.h"
#include "model/Link.h"
#include "model/Node.h"
#include "tests/support/RecordingAlerts.h"

namespace kelvor {
namespace {

class ElementTest : public ::testing::Test {
protected:
    // Elements send alerts through their document, so every test sees them in alerts.
    ElementTest() { doc.Alerts = &alerts; }

    // Both elements must exist before the call, because the pointers found are used directly.
    LinkObj& Link(const std::string& fromKind, int fromId, const std::string& toKind, int toId)
    {
        LinkObj& link = doc.NewLink();
        link.SetEnds(fromId, toId, fromKind, toKind);
        RBDBasicObj* from = doc.FindElement(fromKind, fromId);
        RBDBasicObj* to = doc.FindElement(toKind, toId);
        // Direction 1 counts an out-link at the start, and direction 0 counts an in-link at the
        // end.
        from->AdjustLinkCount(1);
        to->AdjustLinkCount(0);
        // Straight points between the two anchors; only the ends matter here.
        link.Points[0] = {from->PositionX + 0.26, from->PositionY - 0.21};
        // The anchor is the element's position plus 0.26 in x and minus 0.21 in y, the same anchor
        // MoveLinks computes.
        link.Points[5] = {to->PositionX + 0.26, to->PositionY - 0.21};
        for (int i = 1; i < 5; ++i)
            link.Points[static_cast<std::size_t>(i)] = link.Points[0];
        return link;
    }

    RecordingAlerts alerts;
    Document doc;
};

TEST_F(ElementTest, AdjustLinkCountDirections)
{
    RBDBlockObj& b = doc.NewBlock();
    b.AdjustLinkCount(0);
    b.AdjustLinkCount(0);
    // Directions 0 and 1 add an in-link and an out-link, and 2 and 3 take one away: two in and one
    // out become one in and none out.
    b.AdjustLinkCount(1);
    EXPECT_EQ(b.InLinks, 2);
    EXPECT_EQ(b.OutLinks, 1);
    b.AdjustLinkCount(2);
    b.AdjustLinkCount(3);
    EXPECT_EQ(b.InLinks, 1);
    EXPECT_EQ(b.OutLinks, 0);
    EXPECT_TRUE(alerts.alerts.empty());

    // Any other direction, large or negative, leaves both counts alone and raises exactly one
    // error alert.
    for (int direction : {4, -1}) {
        alerts.alerts.clear();
        b.AdjustLinkCount(direction);
        EXPECT_EQ(b.InLinks, 1);
        EXPECT_EQ(b.OutLinks, 0);
        ASSERT_EQ(alerts.alerts.size(), 1u);
        EXPECT_EQ(alerts.alerts[0].lines, std::vector<std::string>{"ERROR: Unknown direction type!"});
        EXPECT_TRUE(alerts.alerts[0].isError);
    }
}

TEST_F(ElementTest, RemovingAnInLinkLowersNodePhaseValuesOnce)
{
    RBDNodeObj& node = doc.NewNode();
    node.InLinks = 3;
    node.UsesPhases = 1;
    node.PhaseValues = {3, 2, 3};
    // Direction 2 lowers InLinks from 3 to 2, and every phase value above the new count is cut to
    // it: {3, 2, 3} becomes {2, 2, 2}. This gives one message that is not an error, although two
    // values changed.
    node.AdjustLinkCount(2);
    EXPECT_EQ(node.InLinks, 2);
    EXPECT_EQ(node.PhaseValues, (std::vector<int>{2, 2, 2}));
    ASSERT_EQ(alerts.alerts.size(), 1u);
    EXPECT_EQ(alerts.alerts[0].lines,
              std::vector<std::string>{"At least one phase value changed for downstream node"});
    EXPECT_FALSE(alerts.alerts[0].isError);

    // Nothing above the new count: no message.
    alerts.alerts.clear();
    node.InLinks = 3;
    // Again 3 in-links become 2, but no value is above 2, so nothing changes and no message
    // appears.
    node.AdjustLinkCount(2);
    EXPECT_EQ(node.PhaseValues, (std::vector<int>{2, 2, 2}));
    EXPECT_TRUE(alerts.alerts.empty());
}

// A node left with one in-link or none keeps phase values of at least 1, so
// deleting its last in-link and deleting the element that feeds it leave the
// same k.
TEST_F(ElementTest, RemovingAnInLinkNeverLowersNodePhaseValuesBelowOne)
{
    struct Case {
        int inLinks;
        std::vector<int> before, after;
        bool told;
    };
    // Each case lists the in-links before, the phase values before and after, and whether a
    // message is expected. For example, 2 in-links drop to 1 and {2, 1, 2} becomes {1, 1, 1}.
    const Case cases[] = {
        {1, {1, 1}, {1, 1}, false},
        {2, {2, 1, 2}, {1, 1, 1}, true},
        {1, {3, 1}, {1, 1}, true},
    };
    // Each case gets a new node, so no counts carry over between cases.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.inLinks);
        alerts.alerts.clear();
        RBDNodeObj& node = doc.NewNode();
        node.InLinks = c.inLinks;
        node.UsesPhases = 1;
        node.PhaseValues = c.before;
        node.AdjustLinkCount(2);
        EXPECT_EQ(node.InLinks, c.inLinks - 1);
        EXPECT_EQ(node.PhaseValues, c.after);
        EXPECT_EQ(alerts.alerts.size(), c.told ? 1u : 0u);
    }
}

TEST_F(ElementTest, RemovingAnInLinkOnlyCountsWithoutNodePhases)
{
    RBDNodeObj& node = doc.NewNode();
    node.InLinks = 2;
    node.UsesPhases = 0;
    node.PhaseValues = {2, 2};
    // With UsesPhases 0 the values stay at 2, above the new count of 1.
    node.AdjustLinkCount(2);
    EXPECT_EQ(node.PhaseValues, (std::vector<int>{2, 2}));

    RBDNodeObj& bare = doc.NewNode();
    bare.InLinks = 2;
    bare.UsesPhases = 1;
    // A node with no phase values only counts down.
    bare.AdjustLinkCount(2);
    EXPECT_TRUE(bare.PhaseValues.empty());

    RBDBlockObj& block = doc.NewBlock();
    block.InLinks = 1;
    block.UsesPhases = 1;
    block.PhaseValues = {100, 50};
    // A block keeps its phase values; only nodes have theirs cut.
    block.AdjustLinkCount(2);
    EXPECT_EQ(block.InLinks, 0);
    EXPECT_EQ(block.PhaseValues, (std::vector<int>{100, 50}));
    EXPECT_TRUE(alerts.alerts.empty());
}

// Three elements: block 1 at (10, 10), block 2 at (30, 10), node 1 at (20, 30),
// and links 1: B1 -> B2, 2: N1 -> B1, 3: N1 -> B2.
class MoveLinksTest : public ElementTest {
protected:
    MoveLinksTest()
    {
        // Block Ids and node Ids count separately, so node 1 and block 1 both have Id 1.
        doc.NewBlock().DrawAt(10.0, 10.0);
        doc.NewBlock().DrawAt(30.0, 10.0);
        doc.NewNode().DrawAt(20.0, 30.0);
        Link("RBDBlock", 1, "RBDBlock", 2);
        Link("RBDNode", 1, "RBDBlock", 1);
        Link("RBDNode", 1, "RBDBlock", 2);
        // Records each item that MoveLinks asks to redraw, in the order asked.
        doc.RefreshItem = [this](const DiagramItem& item) { refreshed.push_back(&item); };
    }

    // The six points of a link from `from` to `to` that ends at a block.
    static std::array<Point, 6> Expected(Point from, Point to)
    {
        // Point 0 is the start, points 1 to 3 are the arrowhead toward the end, point 4 repeats
        // point 1, and point 5 is the end.
        std::array<Point, 6> p;
        p[0] = from;
        ComputeArrowHead("RBDBlock", from.x, from.y, to.x, to.y, p[1].x, p[1].y, p[2].x, p[2].y,
                         p[3].x, p[3].y);
        p[4] = p[1];
        p[5] = to;
        return p;
    }

    static void ExpectPoints(const LinkObj& link, const std::array<Point, 6>& expected)
    {
        for (std::size_t i = 0; i < 6; ++i) {
            SCOPED_TRACE(i);
            EXPECT_DOUBLE_EQ(link.Points[i].x, expected[i].x);
            EXPECT_DOUBLE_EQ(link.Points[i].y, expected[i].y);
        }
    }

    std::vector<const DiagramItem*> refreshed;
};

TEST_F(MoveLinksTest, ReroutesBothEndsAndLeavesOtherLinks)
{
    // Link 3 runs N1 -> B2 and does not touch block 1.
    const std::array<Point, 6> untouched = doc.FindLink(3)->Points;
    const Point b2 = doc.FindLink(1)->Points[5];
    const Point n1 = doc.FindLink(2)->Points[0];

    RBDBlockObj& b1 = *doc.FindBlock(1);
    b1.DrawAt(12.0, 14.0);
    // With noRedraw false, each rerouted link is also refreshed.
    b1.MoveLinks(doc.NumLinks, 1, 12.0, 14.0, "RBDBlock", false);

    // The new position (12, 14) plus 0.26 in x and minus 0.21 in y.
    const Point anchor{12.26, 13.79};
    ExpectPoints(*doc.FindLink(1), Expected(anchor, b2));
    ExpectPoints(*doc.FindLink(2), Expected(n1, anchor));
    ExpectPoints(*doc.FindLink(3), untouched);
    // Refreshes come in link order, one for each rerouted link.
    EXPECT_EQ(refreshed, (std::vector<const DiagramItem*>{doc.FindLink(1), doc.FindLink(2)}));
}

TEST_F(MoveLinksTest, MatchesKindAsWellAsId)
{
    // Node 1 shares its Id with block 1: moving the node touches only its own links.
    const std::array<Point, 6> link1 = doc.FindLink(1)->Points;
    const Point b1 = doc.FindLink(2)->Points[5];
    const Point b2 = doc.FindLink(3)->Points[5];
    // With noRedraw true, links are rerouted without a refresh.
    doc.FindNode(1)->MoveLinks(doc.NumLinks, 1, 25.0, 35.0, "RBDNode", true);
    const Point anchor{25.26, 34.79};
    ExpectPoints(*doc.FindLink(1), link1);
    ExpectPoints(*doc.FindLink(2), Expected(anchor, b1));
    ExpectPoints(*doc.FindLink(3), Expected(anchor, b2));
    EXPECT_TRUE(refreshed.empty()); // noRedraw
}

TEST_F(MoveLinksTest, PasteOffsetsTheAnchor)
{
    const Point b2 = doc.FindLink(1)->Points[5];
    doc.Flags.PasteInProgress = 1;
    // While pasting, the anchor for (12, 14) is (24.26, 5.79): 12 more in x and 8 less in y than
    // the plain anchor (12.26, 13.79).
    doc.FindBlock(1)->MoveLinks(doc.NumLinks, 1, 12.0, 14.0, "RBDBlock", true);
    ExpectPoints(*doc.FindLink(1), Expected({24.26, 5.79}, b2));
}

TEST_F(MoveLinksTest, LinkCountLimitsTheScan)
{
    const std::array<Point, 6> link2 = doc.FindLink(2)->Points;
    // A link count of 1 covers only link 1, so link 2, which ends at block 1, keeps its points.
    doc.FindBlock(1)->MoveLinks(1, 1, 12.0, 14.0, "RBDBlock", true);
    ExpectPoints(*doc.FindLink(2), link2);
}

TEST_F(MoveLinksTest, DownstreamFromLinksInLinkOrder)
{
    // Node 1 feeds block 1 (link 2) and block 2 (link 3); block 1 feeds block 2.
    RBDNodeObj& n1 = *doc.FindNode(1);
    // DownstreamLinks is set beforehand to show that the rebuild leaves it alone.
    n1.DownstreamLinks = {9};
    n1.BuildDownstreamFromLinks();
    EXPECT_EQ(n1.DownstreamCount, 2);
    // Links 2 and 3 lead to blocks 1 and 2, whose object numbers equal their Ids.
    EXPECT_EQ(n1.DownstreamNodes, (std::vector<int>{1, 2}));
    EXPECT_EQ(n1.DownstreamLinks, std::vector<int>{9}); // not touched

    // Entries are object numbers: a node's is NumBlocks plus its number.
    Link("RBDBlock", 2, "RBDNode", 1);
    // Block 2 feeds node 1 through the new link 4; with two blocks, node 1's object number is 2 +
    // 1 = 3.
    RBDBlockObj& b2 = *doc.FindBlock(2);
    b2.BuildDownstreamFromLinks();
    EXPECT_EQ(b2.DownstreamNodes, std::vector<int>{3});

    // Without out-links the count becomes 0 and the old lists stay.
    b2.OutLinks = 0;
    // With OutLinks 0 the scan is skipped: the count becomes 0 and the earlier lists stay.
    b2.BuildDownstreamFromLinks();
    EXPECT_EQ(b2.DownstreamCount, 0);
    EXPECT_EQ(b2.DownstreamNodes, std::vector<int>{3});
}

// The links at an element, found the simple way: every link, in the order
// of the list, that starts or ends at (kind, id).
std::vector<LinkObj*> WalkForLinksAt(const Document& doc, const std::string& kind, int id)
{
    // A link whose two ends are both (kind, id) is listed once, since one condition covers both
    // ends.
    std::vector<LinkObj*> found;
    for (const auto& l : doc.Links)
        if ((l->FromKind == kind && l->FromId == id) || (l->ToKind == kind && l->ToId == id))
            found.push_back(l.get());
    return found;
}

// The index of the links by their ends follows every change of the links:
// new ends, a link added or taken out, a link back to its own start.
TEST_F(MoveLinksTest, LinksAtFollowTheLinksThroughEveryChange)
{
    // Block 3 and node 2 don't exist, so empty results are compared too.
    const std::vector<std::pair<std::string, int>> ends{
        {"RBDBlock", 1}, {"RBDBlock", 2}, {"RBDBlock", 3}, {"RBDNode", 1}, {"RBDNode", 2}};
    auto expectAsWalked = [&](const char* step) {
        SCOPED_TRACE(step);
        for (const auto& [kind, id] : ends)
            EXPECT_EQ(doc.LinksAt(kind, id), WalkForLinksAt(doc, kind, id)) << kind << " " << id;
    };
    expectAsWalked("as built");
    // Link 1's start moves from block 1 to node 1, so the index must drop the old end and add the
    // new one.
    doc.FindLink(1)->SetEnds(1, 2, "RBDNode", "RBDBlock");
    expectAsWalked("new ends");
    Link("RBDBlock", 2, "RBDBlock", 2);
    expectAsWalked("a link back to its start");
    // Block 2 now has links 1 and 3 ending at it, and link 4 starting and ending at it, which is
    // listed once.
    EXPECT_EQ(doc.LinksAt("RBDBlock", 2).size(), 3u);
    doc.RemoveLink(*doc.FindLink(2));
    expectAsWalked("a link taken out");
    // RemoveItems takes several links in one call.
    doc.RemoveItems({doc.FindLink(3), doc.FindLink(4)});
    expectAsWalked("two links taken out at once");
    EXPECT_TRUE(doc.LinksAt("RBDBlock", 3).empty());
    // A kind that no element has gives an empty list.
    EXPECT_TRUE(doc.LinksAt("Picture", 1).empty());
}

// The old way of MoveLinks: a walk over links 1..linkCount by number.
void MoveLinksByWalk(Document& doc, int linkCount, int elementId, double x, double y,
                     const std::string& kind)
{
    // Looks up each link number from 1 to linkCount with FindLink. It reroutes the start if the
    // link leaves the element, and otherwise the end if the link arrives there.
    const bool pasting = doc.Flags.PasteInProgress != 0;
    // Position plus the anchor offsets, shifted further by the paste offsets while a paste is in
    // progress.
    const Point anchor{x + RBDBasicObj::AnchorOffsetX + (pasting ? RBDBasicObj::PasteOffsetX : 0.0),
                       y + RBDBasicObj::AnchorOffsetY - (pasting ? RBDBasicObj::PasteOffsetY : 0.0)};
    for (int i = 1; i <= linkCount; ++i) {
        LinkObj* link = doc.FindLink(i);
        if (!link)
            continue;
        // For a link from the element to itself only the start is rerouted, because the branches
        // exclude each other.
        if (link->FromId == elementId && link->FromKind == kind)
            link->Route(anchor, link->Points[5]);
        else if (link->ToId == elementId && link->ToKind == kind)
            link->Route(link->Points[0], anchor);
    }
}

// Moving every element of a diagram whose link numbers run in another order
// than its list (two links sharing a number, one beyond the count given)
// routes every link exactly as the walk over the links by number does.
TEST(MoveLinksByIndex, RoutesEveryLinkAsTheWalkByNumberDoes)
{
    // Two identical diagrams: MoveLinks moves one, and the reference walk moves the other.
    Document docs[2];
    for (Document& d : docs) {
        for (int i = 0; i < 4; ++i)
            d.NewBlock().DrawAt(10.0 + 5 * i, 20.0);
        for (int i = 0; i < 3; ++i)
            d.NewNode().DrawAt(12.0 + 7 * i, 40.0);
        // Each row is from kind, from Id, to kind and to Id, where kind 0 is a block and 1 a node;
        // the last row is a link from block 2 to itself.
        const std::vector<std::array<int, 4>> links{// from kind (0 block), id, to kind, id
                                                    {0, 1, 0, 2}, {1, 1, 0, 1}, {0, 2, 1, 2},
                                                    {1, 2, 0, 3}, {0, 3, 0, 4}, {0, 4, 1, 3},
                                                    {1, 1, 1, 3}, {0, 1, 1, 3}, {0, 2, 0, 2}};
        for (const auto& l : links) {
            LinkObj& link = d.NewLink();
            link.SetEnds(l[1], l[3], l[0] ? "RBDNode" : "RBDBlock", l[2] ? "RBDNode" : "RBDBlock");
            const RBDBasicObj* from = d.FindElement(link.FromKind, link.FromId);
            const RBDBasicObj* to = d.FindElement(link.ToKind, link.ToId);
            link.Route(AnchorOf(*from), AnchorOf(*to));
        }
        const int count = d.NumLinks;
        for (int i = 0; i < count; ++i)
            d.Links[static_cast<std::size_t>(i)]->SetIdentity("RBDLink", (i * 4) % count + 1);
        // Position 6 also takes Id 9, so no link has Id 7, and position 8 gets Id 10, beyond the
        // count. The walk therefore finds Id 9 only at position 2 and never reaches positions 6 or
        // 8.
        d.Links[6]->SetIdentity("RBDLink", d.Links[2]->Id);
        d.Links[8]->SetIdentity("RBDLink", count + 1);
    }
    Document& byIndex = docs[0];
    Document& byWalk = docs[1];
    double dx = 1.0;
    for (int pass = 0; pass < 2; ++pass) {
        // Pass 0 moves without a paste and pass 1 with one, so both anchor rules are compared.
        byIndex.Flags.PasteInProgress = byWalk.Flags.PasteInProgress = pass;
        for (std::size_t k = 0; k < byIndex.Blocks.size() + byIndex.Nodes.size(); ++k) {
            auto at = [k](Document& d) -> RBDBasicObj& {
                return k < d.Blocks.size() ? static_cast<RBDBasicObj&>(*d.Blocks[k])
                                           : *d.Nodes[k - d.Blocks.size()];
            };
            RBDBasicObj& e = at(byIndex);
            const double x = e.PositionX + dx;
            const double y = e.PositionY - dx / 2;
            // dx grows with each move, so no two moves shift by the same amount.
            dx += 0.75;
            e.DrawAt(x, y);
            // Both documents get the same new position, Id, kind and link count.
            e.MoveLinks(byIndex.NumLinks, e.Id, x, y, e.RefName, true);
            at(byWalk).DrawAt(x, y);
            MoveLinksByWalk(byWalk, byWalk.NumLinks, e.Id, x, y, e.RefName);
        }
    }
    for (std::size_t i = 0; i < byIndex.Links.size(); ++i)
        for (std::size_t p = 0; p < 6; ++p) {
            SCOPED_TRACE("link " + std::to_string(i) + " point " + std::to_string(p));
            // The values must be exactly equal, so both ways must compute the same arithmetic on
            // the same anchors.
            EXPECT_EQ(byIndex.Links[i]->Points[p].x, byWalk.Links[i]->Points[p].x);
            EXPECT_EQ(byIndex.Links[i]->Points[p].y, byWalk.Links[i]->Points[p].y);
        }
}

TEST_F(ElementTest, SetDownstreamCopiesEvenFromItsOwnLists)
{
    RBDBlockObj& b = doc.NewBlock();
    // Only the first count entries are kept: 2 of the 3.
    b.SetDownstream(2, {5, 6, 7}, {1, 2, 3});
    EXPECT_EQ(b.DownstreamCount, 2);
    EXPECT_EQ(b.DownstreamNodes, (std::vector<int>{5, 6}));
    EXPECT_EQ(b.DownstreamLinks, (std::vector<int>{1, 2}));
    // Passing its own lists as the source still leaves the first entry of each.
    b.SetDownstream(1, b.DownstreamNodes, b.DownstreamLinks);
    EXPECT_EQ(b.DownstreamNodes, std::vector<int>{5});
    EXPECT_EQ(b.DownstreamLinks, std::vector<int>{1});
}

TEST_F(ElementTest, IdentityAndCloneOfTheBase)
{
    RBDBasicObj e;
    // A bare RBDBasicObj that belongs to no document.
    e.SetIdentity("RBDNode", 4, 9);
    e.SetAuxValue(3);
    e.SetSelected(1);
    e.DrawAt(5.0, 6.0);
    e.PhaseValues = {1, 2};
    e.DownstreamNodes = {7};
    e.DownstreamLinks = {8};
    // The clone keeps identity, aux value, selection mark, position and all three lists.
    const std::unique_ptr<RBDBasicObj> copy = e.Clone();
    EXPECT_EQ(copy->RefName, "RBDNode");
    EXPECT_EQ(copy->Id, 4);
    EXPECT_EQ(copy->ElementNumber, 9);
    EXPECT_EQ(copy->AuxValue, 3);
    EXPECT_EQ(copy->SelectedMark, 1);
    EXPECT_EQ(copy->PositionX, 5.0);
    EXPECT_EQ(copy->PositionY, 6.0);
    EXPECT_EQ(copy->PhaseValues, e.PhaseValues);
    EXPECT_EQ(copy->DownstreamNodes, e.DownstreamNodes);
    EXPECT_EQ(copy->DownstreamLinks, e.DownstreamLinks);
    EXPECT_STREQ(copy->TypeName(), "RBDBasicObj");
    // A plain element outside a document counts and never alerts.
    e.AdjustLinkCount(7);
    e.AdjustLinkCount(0);
    // Direction 7 changed nothing, and direction 0 added the single in-link.
    EXPECT_EQ(e.InLinks, 1);
}

} // namespace
} // namespace kelvor
