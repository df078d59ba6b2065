// Drawing with the mouse: placing elements, drawing links, selecting, dragging,
// the rubber band, group moves, auto-scroll, and the menu groups after each
// gesture.

#include "MouseTestFixture.h"

#include <QCursor>
#include <QGraphicsLineItem>
#include <QGraphicsRectItem>
#include <QLabel>

#include "dialogs/NodeBox.h"
#include "editor/DiagramItems.h"
#include "editor/DiagramScene.h"
#include "editor/Palette.h"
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
        windowtest::Connect(d, from, to);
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

// A double click as the window delivers it: press, release, double click,
// release, all at one point.
void DoubleClick(QWidget* viewport, QPoint at)
{
    QTest::mousePress(viewport, Qt::LeftButton, {}, at);
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, at);
    QTest::mouseDClick(viewport, Qt::LeftButton, {}, at);
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, at);
    QCoreApplication::processEvents();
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

TEST_F(MouseTest, RefusedLinksShowTheirMessageAndLeaveTheDiagramAsItWas)
{
    RBDNodeObj& s = NewNodeAt(NodeTypeStart, 2, 70);
    RBDNodeObj& n1 = NewNodeAt(NodeTypeConnect, 6, 70);
    RBDNodeObj& n2 = NewNodeAt(NodeTypeConnect, 10, 70);
    RBDNodeObj& e = NewNodeAt(NodeTypeEnd, 20, 70);
    RBDBlockObj& a = NewBlockAt(6, 67);
    RBDBlockObj& b = NewBlockAt(10, 67);
    RBDBlockObj& c = NewBlockAt(14, 67);
    NewLinkBetween(s, n1);
    NewLinkBetween(n1, n2);
    NewLinkBetween(a, n2);
    a.SetConnectsToNode(1);
    NewLinkBetween(n2, e);
    NewLinkBetween(n1, b);
    Show();

    struct Case {
        RBDBasicObj* from;
        RBDBasicObj* to;
        std::string message;
    };
    const std::vector<Case> cases = {
        {&c, &s, "Cannot connect to a Start Node from any object!"},
        {&e, &c, "Cannot connect to any object from an End Node!"},
        {&s, &n2, "Cannot have more than one connection from a Start Node!"},
        {&n1, &e, "Cannot have more than one connection to an End Node"},
        {&c, &b, "Cannot connect more than one link to a block!"},
        {&a, &c, "If a block connects to a node, it can connect to nothing else!"},
        {&n2, &n1, "Only one link is allowed between the same two objects!     "},
    };
    Pick(AddLinkItemId);
    ASSERT_EQ(editor->EditState(), EditPlacingLink);
    const auto counts = [&] {
        std::vector<int> v;
        for (RBDBasicObj* x : std::initializer_list<RBDBasicObj*>{&s, &n1, &n2, &e, &a, &b, &c})
            v.insert(v.end(), {x->InLinks, x->OutLinks});
        return v;
    };
    const std::vector<int> before = counts();
    for (const Case& k : cases) {
        const std::size_t shown = Alerts().size();
        LinkFromTo(*k.from, *k.to);
        ASSERT_EQ(Alerts().size(), shown + 1) << k.message;
        EXPECT_EQ(Alerts().back().lines, std::vector<std::string>{k.message});
        EXPECT_TRUE(Alerts().back().isError);
        EXPECT_EQ(counts(), before) << k.message;
        EXPECT_EQ(Doc().NumLinks, 5);
        EXPECT_EQ(Doc().Links.size(), 5u);
        EXPECT_EQ(editor->EditState(), EditPlacingLink) << k.message;
    }
    // Pressing and releasing on the same element, or ending on the empty grid,
    // makes nothing and says nothing.
    const std::size_t shown = Alerts().size();
    ClickOn(c);
    LinkFromTo(c, c);
    Drag(c.PositionX + 0.26, c.PositionY - 0.21, 17, 60);
    EXPECT_EQ(Alerts().size(), shown);
    EXPECT_EQ(counts(), before);
    EXPECT_EQ(Doc().DiagramModified, 0);
    ClickAt(17, 60, {}, Qt::RightButton);
    EXPECT_EQ(editor->EditState(), EditIdle);
    EXPECT_EQ(mouse->LinkCursor(), nullptr);
    EXPECT_EQ(Doc().NumLinks, 5);
}

TEST_F(MouseTest, AddLinkNeedsTwoElements)
{
    NewBlockAt(6, 70);
    Show();
    const Names before = Enabled();
    Pick(AddLinkItemId);
    ASSERT_EQ(Alerts().size(), 1u);
    EXPECT_EQ(Alerts()[0].lines, std::vector<std::string>{"Must have at least 2 objects to link!"});
    EXPECT_TRUE(Alerts()[0].isError);
    EXPECT_EQ(editor->EditState(), EditIdle);
    EXPECT_EQ(mouse->LinkHint(), nullptr);
    EXPECT_EQ(Enabled(), before);
    EXPECT_EQ(Doc().NumLinks, 0);
}

TEST_F(MouseTest, SelectionKeepsDescendingNumbersAndItsLinkGroups)
{
    std::vector<RBDBlockObj*> blocks;
    for (int i = 1; i <= 7; ++i)
        blocks.push_back(&NewBlockAt(2.0 * i, 70));
    RBDNodeObj& node = NewNodeAt(NodeTypeConnect, 6, 66);
    LinkObj& l25 = NewLinkBetween(*blocks[1], *blocks[4]);
    LinkObj& l57 = NewLinkBetween(*blocks[4], *blocks[6]);
    LinkObj& l32 = NewLinkBetween(*blocks[2], *blocks[1]);
    Show();
    Selection& sel = editor->Sel();

    ClickOn(*blocks[1]);
    ClickOn(*blocks[6], Qt::ControlModifier);
    ClickOn(*blocks[4], Qt::ControlModifier);
    EXPECT_EQ(sel.Members(), (std::vector<RBDBasicObj*>{blocks[6], blocks[4], blocks[1]}));
    EXPECT_EQ(sel.SelectedLinks(), (std::vector<LinkObj*>{&l25, &l57}));
    EXPECT_EQ(sel.SelectedLinkIds(), (std::vector<int>{1, 2}));
    EXPECT_EQ(sel.LinksIntoSelection(), std::vector<LinkObj*>{&l32});
    EXPECT_TRUE(sel.LinksFromSelection().empty());
    // A node's object number follows the blocks': it goes first.
    ClickOn(node, Qt::ControlModifier);
    EXPECT_EQ(sel.Members().front(), &node);
    EXPECT_EQ(sel.NumSelectedNodes(), 1);
    EXPECT_EQ(sel.NumSelectedBlocks(), 3);

    // Ctrl on a selected element takes it out; its links go back to the groups
    // of the remaining ends.
    ClickOn(*blocks[4], Qt::ControlModifier);
    EXPECT_EQ(sel.Members(), (std::vector<RBDBasicObj*>{&node, blocks[6], blocks[1]}));
    EXPECT_EQ(blocks[4]->SelectedMark, 0);
    EXPECT_EQ(sel.LinksFromSelection(), std::vector<LinkObj*>{&l25});
    EXPECT_EQ(sel.LinksIntoSelection(), (std::vector<LinkObj*>{&l32, &l57}));
    EXPECT_TRUE(sel.SelectedLinks().empty());

    // A link is selected on its own; a Ctrl-click on a block starts afresh.
    const QPointF mid((l32.Points[0].x + l32.Points[1].x) / 2, (l32.Points[0].y + l32.Points[1].y) / 2);
    ClickAt(mid.x(), mid.y());
    EXPECT_TRUE(sel.LinkSelected());
    EXPECT_EQ(sel.SelectedLink(), &l32);
    EXPECT_TRUE(sel.Members().empty());
    EXPECT_EQ(l32.LinkSelectedMark, 1);
    ClickOn(*blocks[0], Qt::ControlModifier);
    EXPECT_FALSE(sel.LinkSelected());
    EXPECT_EQ(l32.LinkSelectedMark, 0);
    EXPECT_EQ(sel.Members(), std::vector<RBDBasicObj*>{blocks[0]});
    // Ctrl on the only selected element unselects it; it is never in twice.
    ClickOn(*blocks[0], Qt::ControlModifier);
    EXPECT_TRUE(sel.Empty());
    ClickOn(*blocks[0], Qt::ControlModifier);
    ClickOn(*blocks[0]);
    EXPECT_EQ(sel.Members(), std::vector<RBDBasicObj*>{blocks[0]});
    EXPECT_EQ(Doc().DiagramModified, 0); // selecting changes nothing of the diagram

    // Select All: every element, every link within the selection.
    Pick(SelectAllItemId);
    EXPECT_EQ(sel.Size(), 8);
    EXPECT_EQ(sel.SelectedLinkIds(), (std::vector<int>{1, 2, 3}));
    EXPECT_TRUE(sel.LinksFromSelection().empty());
    EXPECT_TRUE(sel.LinksIntoSelection().empty());
    EXPECT_EQ(Enabled(), Union({ModelOpenItems, G1, G7, G14}));
    editor->ClearSelection();
    EXPECT_EQ(Enabled(), ModelOpenItems);
    EXPECT_TRUE(sel.SelectedLinks().empty());
}

TEST_F(MouseTest, RubberBandSelectsExactlyTheElementsInside)
{
    RBDBlockObj& a = NewBlockAt(10, 70);
    RBDBlockObj& b = NewBlockAt(12, 70);
    NewBlockAt(13, 70); // only partly inside
    RBDNodeObj& n = NewNodeAt(NodeTypeConnect, 12, 67);
    RBDBlockObj& edge = NewBlockAt(0, 72);
    LinkObj& ab = NewLinkBetween(a, b);
    Show();
    Selection& sel = editor->Sel();

    const std::vector<std::pair<QPointF, QPointF>> bands = {
        {{9.5, 70.5}, {13.5, 66}}, {{13.5, 66}, {9.5, 70.5}}, {{9.5, 66}, {13.5, 70.5}}};
    for (const auto& [p, q] : bands) {
        Press(p.x(), p.y());
        Move((p.x() + q.x()) / 2, (p.y() + q.y()) / 2);
        ASSERT_NE(mouse->RubberBand(), nullptr);
        EXPECT_EQ(Enabled(), Union({G9, Help}));
        Move(q.x(), q.y());
        Release(q.x(), q.y());
        Settle();
        EXPECT_EQ(mouse->RubberBand(), nullptr);
        EXPECT_EQ(sel.Members(), (std::vector<RBDBasicObj*>{&n, &b, &a}));
        EXPECT_EQ(sel.SelectedLinks(), std::vector<LinkObj*>{&ab});
        EXPECT_EQ(Enabled(), Union({ModelOpenItems, G1, G7, G14}));
    }
    // Within one unit of the left edge the band reaches the edge.
    Drag(0.9, 72.5, 3, 70);
    EXPECT_EQ(sel.Members(), std::vector<RBDBasicObj*>{&edge});
    EXPECT_EQ(Enabled(), Union({ModelOpenItems, G1, G7, G8}));
    // Nothing inside: nothing selected, the selection items off.
    Drag(20, 70, 22, 68);
    EXPECT_TRUE(sel.Empty());
    EXPECT_EQ(Enabled(), ModelOpenItems);
}

TEST_F(MouseTest, DraggingOneElementSnapsItAndMovesItsLinks)
{
    RBDBlockObj& a = NewBlockAt(10, 70);
    RBDNodeObj& n = NewNodeAt(NodeTypeConnect, 14, 70);
    LinkObj& an = NewLinkBetween(a, n);
    Show();

    // Grabbed off its corner, dropped two right and one up.
    Drag(10.3, 69.8, 12.3, 70.8);
    EXPECT_EQ(a.PositionX, 12.0);
    EXPECT_EQ(a.PositionY, 71.0);
    EXPECT_DOUBLE_EQ(an.Points[0].x, 12.26);
    EXPECT_DOUBLE_EQ(an.Points[0].y, 70.79);
    EXPECT_DOUBLE_EQ(an.Points[5].x, 14.26);
    EXPECT_EQ(Doc().DiagramModified, 1);
    EXPECT_EQ(editor->Sel().Members(), std::vector<RBDBasicObj*>{&a});
    EXPECT_EQ(Enabled(), Union({ModelOpenItems, G1, G7, G8}));
    EXPECT_TRUE(editor->Scene()->FindItem("RBDLink", 1)->isVisible());

    // Past the right edge: a block stops at 119, a node at 120.
    Drag(12.3, 70.8, 140, 70.8);
    EXPECT_EQ(a.PositionX, 119.0);
    Drag(14.3, 69.8, 140, 69.8);
    EXPECT_EQ(n.PositionX, 120.0);
    EXPECT_DOUBLE_EQ(an.Points[5].x, 120.26);

    // Below the world's bottom edge (or onto (0, 0)): back where it was.
    editor->SetView(100, 80);
    Doc().DiagramModified = 0;
    const auto points = an.Points;
    const QPointF c = CentreOf(a);
    Drag(c.x(), c.y(), c.x(), -5);
    EXPECT_EQ(a.PositionX, 119.0);
    EXPECT_EQ(a.PositionY, 71.0);
    EXPECT_DOUBLE_EQ(an.Points[0].y, points[0].y);
    EXPECT_EQ(Doc().DiagramModified, 0);
    EXPECT_EQ(editor->Scene()->FindItem("RBDBlock", 1)->pos(), WorldToScene(119, 71));
}

TEST_F(MouseTest, GroupMoveTakesItsLinksAlongAlsoStraightAcross)
{
    RBDBlockObj& a = NewBlockAt(10, 70);
    RBDBlockObj& b = NewBlockAt(13, 70);
    RBDBlockObj& c = NewBlockAt(20, 70);
    LinkObj& ab = NewLinkBetween(a, b);
    LinkObj& bc = NewLinkBetween(b, c);
    Show();
    ClickOn(a);
    ClickOn(b, Qt::ControlModifier);
    ASSERT_EQ(editor->Sel().Size(), 2);

    // Purely horizontal.
    QPointF p = CentreOf(a);
    Press(p.x(), p.y());
    EXPECT_TRUE(mouse->MovingSelection());
    EXPECT_FALSE(editor->Scene()->FindItem("RBDLink", 2)->isVisible());
    Move(p.x() + 1.5, p.y());
    Move(p.x() + 3, p.y());
    EXPECT_EQ(Enabled(), Union({G9, Help}));
    // The window draws the group where the pointer takes it, a's picture on
    // b's place, and nothing where a was.
    const QImage shown = vp->grab().toImage();
    const auto canvasAt = [&](QPointF world) {
        return shown.pixelColor(At(world.x(), world.y())).rgb() == CanvasColour().rgb();
    };
    EXPECT_TRUE(canvasAt(p));
    EXPECT_FALSE(canvasAt(CentreOf(b)));
    EXPECT_FALSE(canvasAt(CentreOf(b) + QPointF(3, 0)));
    EXPECT_TRUE(canvasAt(CentreOf(c) + QPointF(-1.5, 0))) << "the link to c is hidden";
    EXPECT_EQ(a.PositionX, 10.0);
    Release(p.x() + 3, p.y());
    Settle();
    EXPECT_EQ(a.PositionX, 13.0);
    EXPECT_EQ(b.PositionX, 16.0);
    EXPECT_EQ(a.PositionY, 70.0);
    EXPECT_DOUBLE_EQ(ab.Points[0].x, 13.26);
    EXPECT_DOUBLE_EQ(ab.Points[5].x, 16.26);
    EXPECT_DOUBLE_EQ(bc.Points[0].x, 16.26);
    EXPECT_DOUBLE_EQ(bc.Points[5].x, 20.26);
    EXPECT_TRUE(editor->Scene()->FindItem("RBDLink", 2)->isVisible());
    EXPECT_EQ(editor->Sel().Size(), 2);
    EXPECT_EQ(Enabled(), Union({ModelOpenItems, G1, G7, G14}));

    // Purely vertical.
    p = CentreOf(b);
    Drag(p.x(), p.y(), p.x(), p.y() - 2);
    EXPECT_EQ(a.PositionY, 68.0);
    EXPECT_EQ(b.PositionY, 68.0);
    EXPECT_EQ(a.PositionX, 13.0);
    EXPECT_DOUBLE_EQ(bc.Points[0].y, 67.79);

    // Past the left edge: the group stops inside the world.
    p = CentreOf(a);
    Drag(p.x(), p.y(), p.x() - 20, p.y());
    EXPECT_EQ(a.PositionX, 1.0) << "left edge of the group's box pulled to 1";
    EXPECT_EQ(b.PositionX, 4.0);
}

TEST_F(MouseTest, PastedGroupFollowsThePointerUntilTheRelease)
{
    const auto [pp, qq] = CopyLinkedPair();
    RBDBlockObj& p = *pp;
    RBDBlockObj& q = *qq;
    // The group hangs with the top-left corner of its box, p's picture at
    // (9.94, 70.06), at the pointer, here just inside p.
    QCursor::setPos(vp->mapToGlobal(At(10.3, 69.8)));
    Pick(PasteItemId);
    // Copied highest number first: the copy of q is block 3, that of p block 4.
    RBDBlockObj* q2 = Doc().FindBlock(3);
    RBDBlockObj* p2 = Doc().FindBlock(4);
    LinkObj* pq2 = Doc().FindLink(2);
    ASSERT_TRUE(p2 && q2 && pq2);
    EXPECT_TRUE(mouse->MovingSelection());
    EXPECT_TRUE(mouse->GestureUnderway());
    EXPECT_EQ(Enabled(), Union({G9, Help}));
    Move(12.3, 68.8);
    Move(14.3, 67.8);
    Release(14.3, 67.8);
    Settle();
    EXPECT_EQ(p2->PositionX, 14.0);
    EXPECT_EQ(p2->PositionY, 68.0);
    EXPECT_EQ(q2->PositionX, 16.0);
    EXPECT_DOUBLE_EQ(pq2->Points[5].x, 16.26);
    EXPECT_EQ(p.PositionX, 10.0);
    EXPECT_EQ(q.PositionX, 12.0);
    EXPECT_EQ(editor->Sel().Members(), (std::vector<RBDBasicObj*>{p2, q2}));
    EXPECT_FALSE(mouse->GestureUnderway());
    // The drop gives the items back, with those of the pasted selection.
    EXPECT_EQ(Enabled(), Union({ModelOpenItems, G1, G3, G7, G14}));
}

// A paste hangs the group with the top-left corner of its box at the pointer:
// dropped at once, moved first, picked while the pointer is off the view, or
// with the corner where the group would leave the world. No pasted element
// lies on one it was copied from.
TEST_F(MouseTest, PastedGroupHangsItsTopLeftCornerAtThePointer)
{
    const auto [pp, qq] = CopyLinkedPair();
    RBDBlockObj& p = *pp;
    RBDBlockObj& q = *qq;

    struct Case {
        const char* what;
        std::function<QPoint()> pointer; // viewport point of the pointer at Paste
        std::vector<QPointF> moves;      // then, world; the release is at the last
        QPointF p2;                      // where the copy of p lands (none: inside the world)
    };
    const QPointF inside(-1, -1);
    // The group's box begins at p's picture, (9.94, 70.06).
    const std::vector<Case> cases = {
        // Hangs (20.36, -9.86) away from the copies, snapped to (20, -9).
        {"dropped without moving", [&] { return At(30.3, 60.2); }, {}, {30, 61}},
        // (20.36, -9.86) + (10, 5).
        {"moved, then dropped", [&] { return At(30.3, 60.2); }, {{35.3, 62.7}, {40.3, 65.2}}, {40, 66}},
        // Over the menu bar at Paste; the corner comes with the pointer.
        {"pointer off the view", [&] { return QPoint(-30, -10); }, {{50.3, 70.2}}, {50, 71}},
        {"corner at the world's edge", [&] { return At(119.6, 0.5); }, {}, inside},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const int blocks = Doc().NumBlocks;
        const QPoint pointer = c.pointer();
        QCursor::setPos(vp->mapToGlobal(pointer));
        Pick(PasteItemId);
        RBDBlockObj* q2 = Doc().FindBlock(blocks + 1);
        RBDBlockObj* p2 = Doc().FindBlock(blocks + 2);
        ASSERT_TRUE(p2 && q2);
        ASSERT_TRUE(mouse->MovingSelection());
        // Hanging: the box of the pasted pictures, where the group's picture
        // draws them, has its top-left corner at the pointer.
        const MovedGroupItem* group = mouse->MovedGroup();
        ASSERT_NE(group, nullptr);
        QRectF box;
        for (const DiagramItem* e : {static_cast<const DiagramItem*>(p2),
                                     static_cast<const DiagramItem*>(q2),
                                     static_cast<const DiagramItem*>(Doc().FindLink(Doc().NumLinks))})
            box |= group->ShownRect(*editor->Scene()->FindItem(e->RefName, e->Id));
        const QPointF at = mouse->WorldAt(pointer);
        EXPECT_NEAR(box.left(), at.x(), 1e-9);
        EXPECT_NEAR(WorldHeight - box.top(), at.y(), 1e-9);

        for (const QPointF& m : c.moves)
            Move(m.x(), m.y());
        const QPoint release = c.moves.empty() ? pointer : At(c.moves.back().x(), c.moves.back().y());
        QTest::mousePress(vp, Qt::LeftButton, {}, release);
        QTest::mouseRelease(vp, Qt::LeftButton, {}, release);
        Settle();
        EXPECT_FALSE(mouse->MovingSelection());
        if (c.p2 != inside) {
            EXPECT_EQ(p2->PositionX, c.p2.x());
            EXPECT_EQ(p2->PositionY, c.p2.y());
        }
        EXPECT_EQ(q2->PositionX, p2->PositionX + 2.0);
        EXPECT_EQ(q2->PositionY, p2->PositionY);
        for (const RBDBlockObj* b : {p2, q2}) {
            EXPECT_GE(b->PositionX, 0.0);
            EXPECT_LE(b->PositionX, 119.0);
            EXPECT_GE(b->PositionY, 1.0);
            EXPECT_LE(b->PositionY, 80.0);
            for (const RBDBlockObj* original : {&p, &q})
                EXPECT_FALSE(b->PositionX == original->PositionX &&
                             b->PositionY == original->PositionY)
                    << "a pasted block lies on block " << original->Id;
        }
        EXPECT_EQ(p.PositionX, 10.0);
        EXPECT_EQ(q.PositionX, 12.0);
        EXPECT_EQ(mouse->HitAt(CentreOf(p)).element, &p);
    }
}

// A press and release without the pointer leaving the press point moves
// nothing: a block or node off the grid stays exactly where it is, so does a
// selected group (also one partly beyond the world's edge), and the diagram
// is not changed. A real drag still snaps.
TEST_F(MouseTest, ClickWithoutMovingLeavesElementsOffTheGridWhereTheyAre)
{
    RBDBlockObj& a = NewBlockAt(10.4, 69.7);
    RBDNodeObj& n = NewNodeAt(NodeTypeConnect, 14.3, 69.6);
    LinkObj& an = NewLinkBetween(a, n);
    RBDBlockObj& b = NewBlockAt(16.5, 66.3);
    RBDNodeObj& e = NewNodeAt(NodeTypeConnect, 120.0, 66.0); // on the right edge
    Show();
    const std::vector<RBDBasicObj*> all{&a, &n, &b, &e};
    std::vector<QPointF> places;
    for (const RBDBasicObj* x : all)
        places.emplace_back(x->PositionX, x->PositionY);
    const auto points = an.Points;

    struct Case {
        const char* what;
        std::function<void()> click;
    };
    const std::vector<Case> cases = {
        {"a block", [&] { ClickOn(a); }},
        {"a node", [&] { ClickOn(n); }},
        {"a double click", [&] {
             const QPointF c = CentreOf(a);
             DoubleClick(vp, At(c.x(), c.y()));
         }},
        {"a selected group", [&] {
             ClickOn(b);
             ClickOn(a, Qt::ControlModifier);
             ClickOn(a);
         }},
        {"a group beyond the edge", [&] {
             editor->SetView(100.0, 80.0);
             ClickOn(b);
             ClickOn(e, Qt::ControlModifier);
             ASSERT_EQ(editor->Sel().Size(), 2);
             ClickOn(e);
             editor->SetView(0.0, 80.0);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ClickAt(60, 62); // nothing selected
        c.click();
        for (std::size_t i = 0; i < all.size(); ++i) {
            EXPECT_EQ(all[i]->PositionX, places[i].x()) << i;
            EXPECT_EQ(all[i]->PositionY, places[i].y()) << i;
            EXPECT_EQ(editor->Scene()->FindItem(all[i]->RefName, all[i]->Id)->pos(),
                      WorldToScene(places[i].x(), places[i].y()))
                << i;
        }
        for (std::size_t i = 0; i < points.size(); ++i) {
            EXPECT_EQ(an.Points[i].x, points[i].x) << i;
            EXPECT_EQ(an.Points[i].y, points[i].y) << i;
        }
        EXPECT_EQ(Doc().DiagramModified, 0);
        EXPECT_FALSE(mouse->GestureUnderway());
    }
    EXPECT_EQ(properties, 1);

    // Dragged two right and one down: onto the grid.
    const QPointF c = CentreOf(a);
    Drag(c.x(), c.y(), c.x() + 2.0, c.y() - 1.0);
    EXPECT_EQ(a.PositionX, 12.0);
    EXPECT_EQ(a.PositionY, 69.0);
    EXPECT_EQ(Doc().DiagramModified, 1);
}

// The program's own properties dialogs behind a double click.
class MousePropertiesTest : public MouseFixture {
protected:
    void SetUp() override
    {
        countClicks = false;
        MouseFixture::SetUp();
    }
};

// A double click opens the properties; Escape closes them and leaves the
// element off the grid where it is and the diagram unchanged.
TEST_F(MousePropertiesTest, DoubleClickAndEscapeLeaveTheDiagramUnchanged)
{
    RBDBlockObj& a = NewBlockAt(10.4, 69.7);
    RBDNodeObj& n = NewNodeAt(NodeTypeConnect, 14.3, 69.6);
    NewLinkBetween(a, n);
    Show();
    const struct {
        RBDBasicObj* element;
        const char* dialog;
    } cases[] = {{&a, "BlockDetailsBox"}, {&n, "NodeDetailsBox"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.dialog);
        const double x = c.element->PositionX, y = c.element->PositionY;
        dialogsRun.clear();
        dialogSteps.push_back([](QDialog& d) {
            QTest::keyClick(d.focusWidget() ? d.focusWidget() : &d, Qt::Key_Escape);
        });
        const QPointF p = CentreOf(*c.element);
        DoubleClick(vp, At(p.x(), p.y()));
        EXPECT_EQ(dialogsRun, std::vector<std::string>{c.dialog});
        EXPECT_TRUE(dialogSteps.empty());
        EXPECT_EQ(c.element->PositionX, x);
        EXPECT_EQ(c.element->PositionY, y);
        EXPECT_EQ(Doc().DiagramModified, 0);
        EXPECT_EQ(editor->EditState(), EditIdle);
    }
}

TEST_F(MouseTest, AutoScrollStopsAtTheWorldsEdge)
{
    RBDBlockObj& a = NewBlockAt(10, 70);
    Show();
    const QPointF c = CentreOf(a);
    Press(c.x(), c.y());
    const QPoint edge(vp->width() - 2, At(c.x(), c.y()).y());
    const double before = Doc().Companion.ViewOriginX;
    QTest::mouseMove(vp, edge);
    EXPECT_TRUE(mouse->AutoScrolling());
    // One move into the margin scrolls one step; the timer takes the next ones.
    EXPECT_GT(Doc().Companion.ViewOriginX, before);
    EXPECT_LE(Doc().Companion.ViewOriginX, before + 2.7);
    int steps = 0;
    double last = Doc().Companion.ViewOriginX;
    while (mouse->ScrollStep() && steps < 10000) {
        ++steps;
        EXPECT_GT(Doc().Companion.ViewOriginX, last);
        last = Doc().Companion.ViewOriginX;
    }
    EXPECT_LT(steps, 10000);
    EXPECT_DOUBLE_EQ(Doc().Companion.ViewOriginX, 120.0 - 24.0);
    EXPECT_FALSE(mouse->ScrollStep());
    QTest::mouseRelease(vp, Qt::LeftButton, {}, edge);
    Settle();
    EXPECT_FALSE(mouse->AutoScrolling());
    EXPECT_EQ(a.PositionX, 119.0);
}

TEST_F(MouseTest, MenuGroupsAfterEachGesture)
{
    RBDBlockObj& a = NewBlockAt(10, 70);
    RBDBlockObj& b = NewBlockAt(13, 70);
    LinkObj& ab = NewLinkBetween(a, b);
    Show();
    const Names selOne = Union({ModelOpenItems, G1, G7, G8});
    const Names selMany = Union({ModelOpenItems, G1, G7, G14});
    struct Step {
        const char* gesture;
        std::function<void()> run;
        Names expected;
    };
    const QPointF mid((ab.Points[0].x + ab.Points[1].x) / 2, ab.Points[0].y);
    const std::vector<Step> steps = {
        {"click a block", [&] { ClickOn(a); }, selOne},
        {"click a link", [&] { ClickAt(mid.x(), mid.y()); }, Union({ModelOpenItems, G7})},
        {"click the grid", [&] { ClickAt(18, 60); }, ModelOpenItems},
        {"click, Ctrl-click", [&] { ClickOn(a); ClickOn(b, Qt::ControlModifier); }, selMany},
        {"move the group", [&] { Drag(10.3, 69.8, 10.3, 68.8); }, selMany},
        {"Ctrl-click out", [&] { ClickOn(a, Qt::ControlModifier); }, selOne},
        {"drag one", [&] { Drag(13.3, 68.8, 13.3, 69.8); }, selOne},
        {"place blocks", [&] { Pick(AddBlockItemId); }, Help},
        {"end placing", [&] { ClickAt(18, 60, {}, Qt::RightButton); }, ModelOpenItems},
        {"link mode", [&] { Pick(AddLinkItemId); }, Help},
        {"end link mode", [&] { ClickAt(18, 60, {}, Qt::RightButton); }, ModelOpenItems},
        {"select all", [&] { Pick(SelectAllItemId); }, selMany},
    };
    for (const Step& s : steps) {
        s.run();
        EXPECT_EQ(Enabled(), s.expected) << s.gesture;
    }
    EXPECT_TRUE(Alerts().empty());
}

TEST_F(MouseTest, DoubleAndRightClicksReachTheirHooks)
{
    RBDBlockObj& a = NewBlockAt(10, 70);
    RBDBlockObj& b = NewBlockAt(13, 70);
    RBDNodeObj& s = NewNodeAt(NodeTypeStart, 6, 70);
    RBDNodeObj& n = NewNodeAt(NodeTypeConnect, 16, 70);
    LinkObj& ab = NewLinkBetween(a, b);
    Show();

    const QPointF c = CentreOf(a);
    QTest::mouseDClick(vp, Qt::LeftButton, {}, At(c.x(), c.y()));
    Settle();
    EXPECT_EQ(properties, 1);
    EXPECT_EQ(a.PositionX, 10.0);
    EXPECT_FALSE(mouse->BlockHeld());
    EXPECT_EQ(Doc().DiagramModified, 0);

    const QPointF mid((ab.Points[0].x + ab.Points[1].x) / 2, ab.Points[0].y);
    ClickAt(18, 60, {}, Qt::RightButton);
    ClickOn(a, {}, Qt::RightButton);
    ClickOn(n, {}, Qt::RightButton);
    ClickOn(s, {}, Qt::RightButton);
    ClickAt(mid.x(), mid.y(), {}, Qt::RightButton);
    ClickOn(a);
    ClickOn(b, Qt::ControlModifier);
    ClickOn(b, {}, Qt::RightButton);
    EXPECT_EQ(popups, (std::vector<int>{1, 2, 3, 6, 4, 5}));
    EXPECT_EQ(editor->Sel().Size(), 2); // kept for the popup of a multiple selection

    // Busy: every click is ignored.
    editor->SetEditState(EditBusy);
    ClickOn(n);
    ClickOn(n, {}, Qt::RightButton);
    EXPECT_EQ(editor->Sel().Size(), 2);
    EXPECT_EQ(popups.size(), 6u);
}

TEST_F(MouseTest, CloseWaitsForTheGestureToEnd)
{
    NewBlockAt(10, 70);
    Show();
    Press(18, 62);
    Move(20, 60);
    ASSERT_TRUE(mouse->RubberBandActive());
    EXPECT_FALSE(editor->CloseRequested());
    Settle();
    EXPECT_EQ(quits, 0);
    Release(20, 60);
    Settle();
    EXPECT_EQ(quits, 1);
    EXPECT_TRUE(editor->Closed);
}

TEST_F(MouseTest, CancelledDialogTakesThePlacedElementBack)
{
    RBDNodeObj& n = NewNodeAt(NodeTypeConnect, 2, 70);
    Show();
    ExpectCancelledDialog();
    Pick(AddBlockItemId);
    PlaceAt(6, 70);
    EXPECT_EQ(Doc().NumBlocks, 0);
    EXPECT_EQ(Doc().NumObjects, 1);
    EXPECT_EQ(n.ElementNumber, 1);
    EXPECT_EQ(Doc().DiagramModified, 0);
    EXPECT_EQ(editor->EditState(), EditPlacingBlock);
    EXPECT_NE(mouse->ElementInHand(), nullptr);

    // An event block lands where the pointer is, inside the world.
    ClickAt(18, 60, {}, Qt::RightButton);
    dialogSteps.push_back([](QDialog& d) { ClickButton(d, "OKButton"); });
    Pick(AddEventItemId);
    ClickAt(-3, 75);
    ASSERT_EQ(Doc().NumBlocks, 1);
    EXPECT_EQ(Doc().FindBlock(1)->IsEvent, 1);
    EXPECT_EQ(Doc().FindBlock(1)->PositionX, 0.0);
    EXPECT_EQ(n.ElementNumber, 2);
    ClickAt(18, 60, {}, Qt::RightButton);
    EXPECT_EQ(mouse->ElementInHand(), nullptr);
}

TEST_F(MouseTest, EndingAddingInAnEmptyDiagramBringsBackOnlyTheFileItems)
{
    Pick(AddNodeItemId);
    EXPECT_EQ(Enabled(), Help);
    ClickAt(18, 60, {}, Qt::RightButton);
    EXPECT_EQ(Enabled(), Union({G5, G6, G9, G15, Help}));
    EXPECT_EQ(Doc().NumObjects, 0);
}

TEST_F(MouseTest, LinksAreHitByTheirStrokeNotTheirBox)
{
    RBDBlockObj& a = NewBlockAt(10, 70);
    RBDBlockObj& b = NewBlockAt(14, 66);
    LinkObj& ab = NewLinkBetween(a, b);
    Show();
    // Inside the diagonal link's box, well away from its line.
    EXPECT_EQ(mouse->HitAt(QPointF(13.5, 69.5)).kind, MouseHit::Grid);
    ClickAt(13.5, 69.5);
    EXPECT_TRUE(editor->Sel().Empty());
    // On the line.
    const QPointF on((ab.Points[0].x + ab.Points[1].x) / 2, (ab.Points[0].y + ab.Points[1].y) / 2);
    EXPECT_EQ(mouse->HitAt(on).link, &ab);
    ClickAt(on.x(), on.y());
    EXPECT_EQ(editor->Sel().SelectedLink(), &ab);
    EXPECT_EQ(mouse->HitAt(QPointF(-1, 70)).kind, MouseHit::None);
}
