/*
 * Tests the Document model on its own, without edits: its starting state, how blocks, nodes and
 * links get their numbers, how they are stacked in ChildOrder, and how they are looked up. Object
 * numbers run over blocks first and nodes after them, so each new block shifts every node's
 * number; links are not numbered with them. Lookups go by each element's Id, not by its position,
 * through removal and renumbering. A randomized run compares ChildOrder after every step with a
 * plain list kept by the stacking rules.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "model/Alerts.h"
#include "model/Block.h"
#include "model/Document.h"
#include "model/Link.h"
#include "model/Node.h"
#include "tests/support/RecordingAlerts.h"

namespace kelvor {
namespace {

TEST(Document, StartsAsAnEmptyDiagram)
{
    Document doc;
    EXPECT_EQ(doc.NumObjects, 0);
    EXPECT_EQ(doc.StartNodeId, 99999);
    EXPECT_EQ(doc.EndNodeId, 99999);
    EXPECT_EQ(doc.ModelName, "Unnamed RBD");
    EXPECT_EQ(doc.Sim.SimLength, 1000.0);
    EXPECT_EQ(doc.Sim.SimRuns, 1.0);
    EXPECT_EQ(doc.Sim.TimeSlice, 10000000.0);
    EXPECT_EQ(doc.Sim.SimFailures, 25.0);
    EXPECT_EQ(doc.PhaseEndTimes, std::vector<double>{0.0});
    EXPECT_EQ(doc.SystemStreams, (std::array<int, 4>{7, 8, 9, 10}));
    EXPECT_EQ(doc.SparePoolNames, std::vector<std::string>{"unnamed"});
    EXPECT_EQ(doc.ColdPoolNames, std::vector<std::string>{"unnamed"});
    EXPECT_EQ(doc.ResourcePoolNames, std::vector<std::string>{"unnamed"});
    // The template block is drawn from the start and found as block 0, while no real block exists
    // yet.
    EXPECT_EQ(doc.ChildOrder, std::vector<DiagramItem*>{doc.DefaultBlock.get()});
    EXPECT_EQ(doc.FindBlock(0), doc.DefaultBlock.get());
    EXPECT_EQ(doc.FindBlock(1), nullptr);
    // Without an alert service an alert is answered with OK.
    EXPECT_EQ(doc.ShowAlert({"x"}, true, true, false), 1);
}

TEST(Document, ObjectNumbersPutBlocksFirst)
{
    Document doc;
    RBDNodeObj& n1 = doc.NewNode();
    RBDBlockObj& b1 = doc.NewBlock();
    RBDNodeObj& n2 = doc.NewNode();
    RBDBlockObj& b2 = doc.NewBlock();
    EXPECT_EQ(doc.NumBlocks, 2);
    EXPECT_EQ(doc.NumNodes, 2);
    // NumObjects counts blocks and nodes together.
    EXPECT_EQ(doc.NumObjects, 4);
    EXPECT_EQ(b1.ElementNumber, 1);
    EXPECT_EQ(b2.ElementNumber, 2);
    // A node's object number is NumBlocks plus its Id, so n1 gets 2 + 1 = 3 even though it was
    // made first.
    EXPECT_EQ(n1.ElementNumber, 3);
    EXPECT_EQ(n2.ElementNumber, 4);
    EXPECT_EQ(n2.RefName, "RBDNode");
    // Ids count separately per kind, so n2 has Id 2 while its object number is 4.
    EXPECT_EQ(n2.Id, 2);

    EXPECT_EQ(doc.FindByNumber(2), &b2);
    EXPECT_EQ(doc.FindByNumber(3), &n1);
    // There is nothing past the four objects.
    EXPECT_EQ(doc.FindByNumber(5), nullptr);
    EXPECT_EQ(doc.FindElement("RBDNode", 2), &n2);
    EXPECT_EQ(doc.FindElement("RBDBlock", 2), &b2);
    // FindElement finds neither links nor unknown kinds.
    EXPECT_EQ(doc.FindElement("RBDLink", 1), nullptr);
    EXPECT_EQ(doc.FindElement("Other", 1), nullptr);
}

TEST(Document, UndoingTheNewestElementRestoresTheNumbering)
{
    Document doc;
    RBDNodeObj& n1 = doc.NewNode();
    RBDBlockObj& b1 = doc.NewBlock();
    RBDNodeObj& n2 = doc.NewNode();
    RBDBlockObj& b2 = doc.NewBlock();
    // Taking back the newest block lowers each node's object number by one: n1 goes from 3 to 2
    // and n2 from 4 to 3.
    doc.UndoNewElement(b2);
    EXPECT_EQ(doc.NumBlocks, 1);
    EXPECT_EQ(doc.NumNodes, 2);
    EXPECT_EQ(doc.NumObjects, 3);
    EXPECT_EQ(b1.ElementNumber, 1);
    EXPECT_EQ(n1.ElementNumber, 2);
    EXPECT_EQ(n2.ElementNumber, 3);
    // Taking back a node changes only the counts; the other numbers stay as they are.
    doc.UndoNewElement(n2);
    EXPECT_EQ(doc.NumBlocks, 1);
    EXPECT_EQ(doc.NumNodes, 1);
    EXPECT_EQ(doc.NumObjects, 2);
    EXPECT_EQ(n1.ElementNumber, 2);
}

TEST(Document, LinksLieBeneathTheElements)
{
    Document doc;
    RBDBlockObj& b1 = doc.NewBlock();
    LinkObj& l1 = doc.NewLink();
    RBDNodeObj& n1 = doc.NewNode();
    LinkObj& l2 = doc.NewLink();
    EXPECT_EQ(l2.RefName, "RBDLink");
    EXPECT_EQ(l2.Id, 2);
    EXPECT_EQ(doc.FindChild("RBDLink", 2), &l2);
    // New blocks and nodes go directly after the template, so n1 comes before the older b1. New
    // links go directly before it, so l1 stays ahead of l2.
    const std::vector<DiagramItem*> order{&l1, &l2, doc.DefaultBlock.get(), &n1, &b1};
    EXPECT_EQ(doc.ChildOrder, order);
}

// The stacking order against the plain list it was: blocks and nodes placed
// right after the template, links right before it, elements restacked and
// taken out in any order, and the template never taken out.
TEST(Document, StackingOrderFollowsPlacingRestackingAndRemoval)
{
    Document doc;
    std::vector<DiagramItem*> expected{doc.DefaultBlock.get()};
    // Inserts next to the template in the expected list: after it for blocks and nodes, before it
    // for links.
    auto place = [&expected, &doc](DiagramItem* item, bool afterTemplate) {
        auto at = std::find(expected.begin(), expected.end(), doc.DefaultBlock.get());
        expected.insert(afterTemplate ? at + 1 : at, item);
    };
    auto takeOut = [&expected](DiagramItem* item) {
        expected.erase(std::find(expected.begin(), expected.end(), item));
    };
    std::vector<DiagramItem*> present;
    std::uint32_t x = 12345;
    // A fixed-seed linear congruential generator, so every run draws the same sequence; the shift
    // drops the low 8 bits before the modulo.
    auto draw = [&x](std::size_t n) {
        x = x * 1664525u + 1013904223u;
        return static_cast<std::size_t>(x >> 8) % n;
    };
    // Mostly growing at first, then mostly shrinking until nothing is left.
    for (int step = 0; step < 1200 && (step < 600 || !present.empty()); ++step) {
        // In the first 600 steps, 0, 1 and 2 add a block, a node or a link, 3 restacks and 4 or 5
        // removes. Afterwards draw(4) / 3 is 1 only for a draw of 3, so what is 4 (remove) three
        // times in four and 3 (restack) once.
        const std::size_t what = step < 600 ? draw(6) : 4 - draw(4) / 3;
        // With nothing present, a draw of 3 to 5 still adds an element, and it falls through to a
        // link.
        if (what <= 2 || present.empty()) {
            DiagramItem* item = what == 0   ? static_cast<DiagramItem*>(&doc.NewBlock())
                                : what == 1 ? static_cast<DiagramItem*>(&doc.NewNode())
                                            : static_cast<DiagramItem*>(&doc.NewLink());
            place(item, item->RefName != "RBDLink");
            present.push_back(item);
        } else {
            const std::size_t i = draw(present.size());
            DiagramItem* item = present[i];
            takeOut(item);
            // Restacking puts an element back where a new element of its kind would go.
            if (what == 3) {
                if (auto* link = dynamic_cast<LinkObj*>(item)) {
                    doc.StackBeforeTemplate(link);
                    place(link, false);
                } else {
                    doc.StackAfterTemplate(item);
                    place(item, true);
                }
            } else {
                // Each Remove call must return the element it took out; a null result fails the
                // check.
                present.erase(present.begin() + static_cast<std::ptrdiff_t>(i));
                if (auto* block = dynamic_cast<RBDBlockObj*>(item))
                    EXPECT_TRUE(doc.RemoveBlock(*block));
                else if (auto* node = dynamic_cast<RBDNodeObj*>(item))
                    EXPECT_TRUE(doc.RemoveNode(*node));
                else
                    EXPECT_TRUE(doc.RemoveLink(*dynamic_cast<LinkObj*>(item)));
            }
        }
        // Stops at the first step that differs, with the step number in the message.
        ASSERT_EQ(doc.ChildOrder, expected) << "step " << step;
    }
    EXPECT_TRUE(present.empty());
    // The template can't be removed: RemoveBlock returns null and ChildOrder is unchanged.
    EXPECT_EQ(doc.RemoveBlock(*doc.DefaultBlock), nullptr);
    EXPECT_EQ(doc.ChildOrder, expected);
}

TEST(Document, LookupsGoByIdNotByPosition)
{
    Document doc;
    RBDBlockObj& b1 = doc.NewBlock();
    RBDBlockObj& b2 = doc.NewBlock();
    RBDBlockObj& b3 = doc.NewBlock();
    // Delete block 2 and renumber the survivor downwards, as the editor does.
    std::unique_ptr<RBDBlockObj> gone = doc.RemoveBlock(b2);
    // The removed block's ownership passes to the caller, which keeps it alive until the end of
    // the test.
    ASSERT_EQ(gone.get(), &b2);
    // Given b2's old Id, b3 is now found by 2, and no block answers to 3.
    b3.SetIdentity("RBDBlock", 2, 2);
    EXPECT_EQ(doc.FindBlock(1), &b1);
    EXPECT_EQ(doc.FindBlock(2), &b3);
    EXPECT_EQ(doc.FindBlock(3), nullptr);
    // The template, b1 and b3.
    EXPECT_EQ(doc.ChildOrder.size(), 3u);
    // b2 is no longer drawn, so a second removal finds nothing and returns null.
    EXPECT_EQ(doc.RemoveBlock(b2), nullptr); // no longer in the drawing

    // A provisional number out of step with the position is still found.
    b1.SetIdentity("RBDBlock", 7, 7);
    // b1 sits at position 0, where Id 1 would usually be, yet it is found only by its new Id 7.
    EXPECT_EQ(doc.FindBlock(7), &b1);
    EXPECT_EQ(doc.FindBlock(1), nullptr);
}

TEST(Document, TwoDocumentsAreIndependent)
{
    RecordingAlerts alertsA;
    Document a;
    Document b;
    // Only a has an alert service and two phases.
    a.Alerts = &alertsA;
    a.NumPhases = 2;
    RBDBlockObj& blockA = a.NewBlock();
    blockA.CopyBlockData(*a.DefaultBlock, false);
    blockA.SetPhases(1, nullptr);
    RBDBlockObj& blockB = b.NewBlock();
    blockB.CopyBlockData(*b.DefaultBlock, false);
    blockB.SetPhases(1, nullptr);
    // Phase values follow each block's own document: two entries in a, none in b.
    EXPECT_EQ(blockA.PhaseValues, (std::vector<int>{100, 100}));
    EXPECT_TRUE(blockB.PhaseValues.empty());
    // Direction 9 is unknown and raises an alert through b, which has no service, so nothing
    // reaches a's recording.
    blockB.AdjustLinkCount(9);
    EXPECT_TRUE(alertsA.alerts.empty());
    EXPECT_EQ(b.NumBlocks, 1);
    EXPECT_EQ(a.FindBlock(1), &blockA);
    EXPECT_EQ(b.FindBlock(1), &blockB);
}

// Lookups of elements away from their usual place (Id i at position i - 1)
// keep up with every change of the drawing and of the numbering.
TEST(Document, LookupsAwayFromTheUsualPlaceFollowEveryChange)
{
    Document doc;
    std::vector<RBDBlockObj*> b;
    for (int i = 0; i < 4; ++i)
        b.push_back(&doc.NewBlock());
    for (int i = 0; i < 4; ++i)
        b[static_cast<std::size_t>(i)]->SetIdentity("RBDBlock", 4 - i, 4 - i);
    // Each Id is still found away from its usual place, while 5, -1 and a very large Id find
    // nothing.
    for (int id = 1; id <= 4; ++id)
        EXPECT_EQ(doc.FindBlock(id), b[static_cast<std::size_t>(4 - id)]);
    for (int id : {5, -1, 1000000})
        EXPECT_EQ(doc.FindBlock(id), nullptr) << id;

    // Renumbered: found by the new Id only.
    b[0]->SetIdentity("RBDBlock", 9, 9);
    // FindByNumber follows the new object number as well.
    EXPECT_EQ(doc.FindBlock(9), b[0]);
    EXPECT_EQ(doc.FindBlock(4), nullptr);
    EXPECT_EQ(doc.FindByNumber(9), b[0]);
    EXPECT_EQ(doc.FindByNumber(4), nullptr);
    // Removed: gone, and the blocks after it found where they now are.
    std::unique_ptr<RBDBlockObj> gone = doc.RemoveBlock(*b[1]);
    // Removing b[1] (Id 3) moves b[2] and b[3] down one position, and they are still found by Ids
    // 2 and 1.
    EXPECT_EQ(doc.FindBlock(3), nullptr);
    EXPECT_EQ(doc.FindBlock(2), b[2]);
    EXPECT_EQ(doc.FindBlock(1), b[3]);
    // Added after a lookup of its Id found nothing.
    EXPECT_EQ(doc.FindBlock(5), nullptr);
    RBDBlockObj& fifth = doc.NewBlock();
    // The fifth block made gets Id 5 even though only three blocks remain drawn.
    EXPECT_EQ(fifth.Id, 5);
    // A lookup that failed before the block existed does not stop it being found now.
    EXPECT_EQ(doc.FindBlock(5), &fifth);

    // A new block moves every node's object number up by one; taking it
    // back moves them down again.
    RBDNodeObj& n1 = doc.NewNode();
    RBDNodeObj& n2 = doc.NewNode();
    // Swaps the node Ids and keeps their object numbers: n1 has 6 and n2 has 7, from five blocks
    // plus Ids 1 and 2.
    n1.SetIdentity("RBDNode", 2, n1.ElementNumber);
    n2.SetIdentity("RBDNode", 1, n2.ElementNumber);
    EXPECT_EQ(doc.FindNode(2), &n1);
    EXPECT_EQ(doc.FindByNumber(7), &n2);
    // A sixth block takes number 6 and pushes n1 and n2 up to 7 and 8.
    RBDBlockObj& sixth = doc.NewBlock();
    EXPECT_EQ(doc.FindByNumber(6), &sixth);
    EXPECT_EQ(doc.FindByNumber(7), &n1);
    EXPECT_EQ(doc.FindByNumber(8), &n2);
    // The undo shifts the node numbers back before the block itself leaves the drawing.
    doc.UndoNewElement(sixth);
    std::unique_ptr<RBDBlockObj> undone = doc.RemoveBlock(sixth);
    EXPECT_EQ(doc.FindByNumber(6), &n1);
    EXPECT_EQ(doc.FindByNumber(8), nullptr);
    // n2 keeps number 7, so once n1 is gone nothing is found at 6.
    std::unique_ptr<RBDNodeObj> node = doc.RemoveNode(n1);
    EXPECT_EQ(doc.FindNode(2), nullptr);
    EXPECT_EQ(doc.FindNode(1), &n2);
    EXPECT_EQ(doc.FindByNumber(6), nullptr);

    // Two links with one Id: the one at the usual place, else the first.
    LinkObj& l1 = doc.NewLink();
    // The links sit at positions 0, 1 and 2, where Ids 1, 2 and 3 would usually be.
    LinkObj& l2 = doc.NewLink();
    LinkObj& l3 = doc.NewLink();
    l1.SetIdentity("RBDLink", 3);
    l3.SetIdentity("RBDLink", 1);
    EXPECT_EQ(doc.FindLink(3), &l1);
    EXPECT_EQ(doc.FindLink(1), &l3);
    l2.SetIdentity("RBDLink", 3);
    // l1 and l2 both carry 3 now. Position 2 holds l3 with Id 1, so the first link in the list,
    // l1, wins.
    EXPECT_EQ(doc.FindLink(3), &l1);
    EXPECT_EQ(doc.FindLink(2), nullptr);
    l3.SetIdentity("RBDLink", 3);
    // l3 now carries 3 at position 2, its usual place, and wins over the earlier l1 and l2.
    EXPECT_EQ(doc.FindLink(3), &l3);
    EXPECT_EQ(doc.FindLink(1), nullptr);
    std::unique_ptr<LinkObj> link = doc.RemoveLink(l3);
    // With l3 gone, the first remaining link with Id 3 is l1 again.
    EXPECT_EQ(doc.FindLink(3), &l1);
}

} // namespace
} // namespace kelvor
