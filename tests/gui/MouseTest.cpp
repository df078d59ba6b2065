// Drawing with the mouse: placing elements, drawing links, selecting, dragging,
// the rubber band, group moves, auto-scroll, and the menu groups after each
// gesture.

#include "MouseTestFixture.h"

#include <QGraphicsLineItem>
#include <QGraphicsRectItem>
#include <QLabel>

#include "dialogs/NodeBox.h"
#include "editor/DiagramScene.h"
#include "editor/EditorDialogs.h"
#include "files/DiagramReader.h"
#include "files/RBDFile.h"

using namespace kelvor;
using namespace kelvor::testing;

using MouseTest = MouseFixture;

namespace {

// The diagram the drawing test makes, built through the model API: a start node
// feeding a node that fans out to three blocks, a 2-of-3 node joining them, and
// an end node.
void BuildFixture(Document& d)
{
    const auto node = [&d](int type, double x, double y) -> RBDNodeObj& {
        RBDNodeObj& n = d.NewNode();
        n.SetType(type);
        n.SetNumber(type == NodeTypeStart ? -1 : type == NodeTypeEnd ? -2 : n.Id);
        n.DrawAt(x, y);
        if (type == NodeTypeStart)
            d.HasStartNode = 1, d.StartNodeId = n.Id;
        if (type == NodeTypeEnd)
            d.HasEndNode = 1, d.EndNodeId = n.Id;
        return n;
    };
    const auto block = [&d](const std::string& name, double x, double y) -> RBDBlockObj& {
        RBDBlockObj& b = d.NewBlock();
        b.CopyBlockData(*d.DefaultBlock, false);
        b.SetName(name, {0});
        b.ResourcesNeeded = 0; // the dialog's OK keeps no count for unused resources
        b.DrawAt(x, y);
        return b;
    };
    const auto link = [&d](RBDBasicObj& from, RBDBasicObj& to) {
        LinkObj& l = d.NewLink();
        l.SetEnds(from.Id, to.Id, from.RefName, to.RefName);
        const double x1 = from.PositionX + 0.26, y1 = from.PositionY - 0.21;
        const double x2 = to.PositionX + 0.26, y2 = to.PositionY - 0.21;
        Point tip, w1, w2;
        ComputeArrowHead(to.RefName, x1, y1, x2, y2, tip.x, tip.y, w1.x, w1.y, w2.x, w2.y);
        l.Points = {Point{x1, y1}, tip, w1, w2, tip, Point{x2, y2}};
        from.AdjustLinkCount(1);
        to.AdjustLinkCount(0);
        if (auto* n = dynamic_cast<RBDNodeObj*>(&to)) {
            if (auto* b = dynamic_cast<RBDBlockObj*>(&from))
                b->SetConnectsToNode(1);
            if (n->NodeK == 0)
                n->SetK(1);
        }
    };
    RBDNodeObj& start = node(NodeTypeStart, 2, 76);
    RBDNodeObj& split = node(NodeTypeConnect, 4, 76);
    RBDBlockObj& a = block("PumpA", 6, 78);
    RBDBlockObj& b = block("PumpB", 6, 76);
    RBDBlockObj& c = block("PumpC", 6, 74);
    RBDNodeObj& vote = node(NodeTypeConnect, 9, 76);
    RBDNodeObj& end = node(NodeTypeEnd, 12, 76);
    link(start, split);
    for (RBDBlockObj* p : {&a, &b, &c})
        link(split, *p);
    for (RBDBlockObj* p : {&a, &b, &c})
        link(*p, vote);
    link(vote, end);
    vote.SetK(2);
    vote.ShowKofN(2, 3);
}

} // namespace

TEST_F(MouseTest, DrawnDiagramEqualsTheOneBuiltThroughTheModel)
{
    // Nodes: start and fan-out, then (after the blocks) the 2-of-3 node and the
    // end node.
    ExpectNodeDialog("StartButton");
    ExpectNodeDialog("ConnectButton");
    Pick(AddNodeItemId);
    EXPECT_EQ(editor->EditState(), EditPlacingNode);
    EXPECT_EQ(vp->cursor().shape(), Qt::CrossCursor);
    PlaceAt(2, 76);
    PlaceAt(4, 76);
    EXPECT_EQ(editor->EditState(), EditPlacingNode);
    ClickAt(30, 60, {}, Qt::RightButton);
    EXPECT_EQ(editor->EditState(), EditIdle);

    ExpectBlockDialog("PumpA");
    ExpectBlockDialog("PumpB");
    ExpectBlockDialog("PumpC");
    Pick(AddBlockItemId);
    PlaceAt(6, 78);
    PlaceAt(6, 76);
    PlaceAt(6, 74);
    ClickAt(30, 60, {}, Qt::RightButton);

    ExpectNodeDialog("ConnectButton");
    ExpectNodeDialog("EndButton");
    Pick(AddNodeItemId);
    PlaceAt(9, 76);
    PlaceAt(12, 76);
    ClickAt(30, 60, {}, Qt::RightButton);
    EXPECT_TRUE(dialogSteps.empty());
    ASSERT_EQ(Doc().NumBlocks, 3);
    ASSERT_EQ(Doc().NumNodes, 4);

    Document& d = Doc();
    RBDNodeObj& start = *d.FindNode(1);
    RBDNodeObj& split = *d.FindNode(2);
    RBDNodeObj& vote = *d.FindNode(3);
    RBDNodeObj& end = *d.FindNode(4);
    Pick(AddLinkItemId);
    EXPECT_EQ(editor->EditState(), EditPlacingLink);
    ASSERT_NE(mouse->LinkHint(), nullptr);
    EXPECT_EQ(mouse->LinkHint()->text(), "Click right mouse button to stop adding links");
    LinkFromTo(start, split);
    for (int i = 1; i <= 3; ++i)
        LinkFromTo(split, *d.FindBlock(i));
    for (int i = 1; i <= 3; ++i)
        LinkFromTo(*d.FindBlock(i), vote);
    LinkFromTo(vote, end);
    ClickAt(30, 60, {}, Qt::RightButton);
    EXPECT_EQ(editor->EditState(), EditIdle);
    EXPECT_EQ(mouse->LinkHint(), nullptr);
    EXPECT_TRUE(Alerts().empty());
    ASSERT_EQ(d.NumLinks, 8);

    // k of the vote node through its properties, as a double click opens them.
    {
        EditorDialogs dialogs(*editor);
        dialogSteps.push_back([](QDialog& dlg) {
            TypeInto(dlg, "PathsReqBox", "2");
            ClickButton(dlg, "OKButton");
        });
        ASSERT_TRUE(ShowNodeProperties(dialogs.Context, d, vote, vote.NodeType));
    }
    EXPECT_EQ(vote.KofNText, "2 / 3");
    EXPECT_EQ(Enabled(), ModelOpenItems);
    EXPECT_EQ(d.DiagramModified, 1);

    Document fixture;
    BuildFixture(fixture);
    EXPECT_EQ(DiagramFileText(d), DiagramFileText(fixture));
    for (int i = 1; i <= 4; ++i) {
        EXPECT_EQ(d.FindNode(i)->InLinkList, fixture.FindNode(i)->InLinkList) << i;
        EXPECT_EQ(d.FindNode(i)->ElementNumber, fixture.FindNode(i)->ElementNumber) << i;
    }

    // Saved and read again, the file is the same.
    const std::string folder = ProgramDir;
    ASSERT_TRUE(WriteRBDFile(d, folder, "DRAWN.RBD").ok);
    ASSERT_TRUE(WriteRBDFile(fixture, folder, "FIXTURE.RBD").ok);
    const auto bytes = [&](const std::string& name) {
        QFile f(QString::fromStdString(folder + name));
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        return f.readAll().toStdString();
    };
    EXPECT_EQ(bytes("DRAWN.RBD"), bytes("FIXTURE.RBD"));
    Document reread;
    ASSERT_EQ(ReadRBDFile(reread, folder, "DRAWN.RBD").status, DiagramOpenStatus::Opened);
    ASSERT_TRUE(WriteRBDFile(reread, folder, "AGAIN.RBD").ok);
    EXPECT_EQ(bytes("AGAIN.RBD"), bytes("FIXTURE.RBD"));
}
