// The node dialog on its real form: the role buttons change what the form
// offers, refused input comes back, OK renumbers, Cancel changes nothing.

#include <QCheckBox>
#include <QWindow>

#include "ElementDialogsTestSupport.h"
#include "dialogs/ErrorList.h"
#include "dialogs/NodeBox.h"
#include "files/RBDFile.h"
#include "model/Block.h"
#include "model/Document.h"
#include "model/Link.h"
#include "model/Node.h"
#include "tests/support/QtGeometryPrinters.h"

namespace kelvor {
namespace {

using namespace dialogtest;

// Start node 1, connect nodes 2 and 3 (3 with two in-links), block 1 between
// node 2 and node 3; links 1 -> 2, 2 -> B1, B1 -> 3, 2 -> 3.
class NodeDetailsBoxTest : public ::testing::Test {
protected:
    NodeDetailsBoxTest()
    {
        RBDBlockObj& b = doc.NewBlock();
        b.SetBlockData(DefaultBlockTemplateData());
        doc.StartNodeId = 1;
        doc.HasStartNode = 1;
        for (int type : {1, 2, 2}) {
            RBDNodeObj& n = doc.NewNode();
            n.SetType(type);
            n.SetK(1);
            n.SetNumber(type == 1 ? -1 : n.Id);
        }
        Link(*doc.FindNode(1), *doc.FindNode(2));
        Link(*doc.FindNode(2), b);
        Link(b, *doc.FindNode(3));
        Link(*doc.FindNode(2), *doc.FindNode(3));
        doc.DiagramModified = 0;
    }

    void Link(RBDBasicObj& from, RBDBasicObj& to)
    {
        LinkObj& l = doc.NewLink();
        l.SetEnds(from.Id, to.Id, from.RefName, to.RefName);
        from.AdjustLinkCount(1);
        to.AdjustLinkCount(0);
    }

    Document doc;
    ScriptedDialogs s;
};

TEST_F(NodeDetailsBoxTest, RoleButtonsChangeWhatTheFormOffers)
{
    // Node 3 has two in-links: it cannot become the end node.
    s.steps = {[](QDialog& d) {
        EXPECT_FALSE(Control<QWidget>(d, "StartButton")->isEnabled());
        EXPECT_FALSE(Control<QWidget>(d, "EndButton")->isEnabled());
        Click(d, "CancelButton");
    }};
    EXPECT_FALSE(ShowNodeProperties(s.ctx, doc, *doc.FindNode(3), 2));

    // A fourth node with one in-link and no out-link can.
    RBDNodeObj& node = doc.NewNode();
    node.SetType(2);
    node.SetK(1);
    node.SetNumber(node.Id);
    Link(*doc.FindNode(2), node);
    doc.DiagramModified = 0;
    s.runs = 0;
    s.steps = {[](QDialog& d) {
        EXPECT_TRUE(Control<QAbstractButton>(d, "ConnectButton")->isChecked());
        EXPECT_FALSE(Control<QWidget>(d, "StartButton")->isEnabled());
        EXPECT_TRUE(Control<QWidget>(d, "EndButton")->isEnabled());
        EXPECT_EQ(Text(d, "NodeName"), "n3");
        EXPECT_EQ(Text(d, "NodeNum"), "3");
        EXPECT_EQ(Text(d, "PathsReqBox"), "1");
        Click(d, "EndButton");
        EXPECT_EQ(Text(d, "NodeName"), "End");
        EXPECT_FALSE(Control<QWidget>(d, "NodeName")->isEnabled());
        EXPECT_EQ(Text(d, "NodeNum"), "0");
        EXPECT_FALSE(Control<QWidget>(d, "NodeNum")->isEnabled());
        EXPECT_FALSE(Control<QWidget>(d, "PathsReqBox")->isEnabled());
        EXPECT_FALSE(Control<QWidget>(d, "PathsReqText")->isEnabled());
        EXPECT_FALSE(Control<QCheckBox>(d, "PhaseBox")->isEnabled());
        EXPECT_FALSE(Control<QWidget>(d, "PhaseText1")->isEnabled());
        Click(d, "ConnectButton");
        EXPECT_EQ(Text(d, "NodeName"), "n3");
        EXPECT_EQ(Text(d, "NodeNum"), "3");
        EXPECT_TRUE(Control<QWidget>(d, "PathsReqBox")->isEnabled());
        EXPECT_TRUE(Control<QCheckBox>(d, "PhaseBox")->isEnabled());
        Click(d, "CancelButton");
    }};
    const std::string before = DiagramFileText(doc);
    EXPECT_FALSE(ShowNodeProperties(s.ctx, doc, node, node.NodeType));
    EXPECT_EQ(DiagramFileText(doc), before);
    EXPECT_EQ(doc.DiagramModified, 0);
}

TEST_F(NodeDetailsBoxTest, RefusedInputComesBackAndOkRenumbers)
{
    RBDNodeObj& node = *doc.FindNode(3);
    s.steps = {
        [](QDialog& d) {
            Type(d, "NodeName", "a b");
            Type(d, "NodeNum", "3");
            Type(d, "PathsReqBox", "5");
            Click(d, "OKButton");
        },
        [](QDialog& d) {
            EXPECT_EQ(Text(d, "NodeName"), "n2");
            EXPECT_EQ(Text(d, "NodeNum"), "2");
            EXPECT_EQ(Text(d, "PathsReqBox"), "1");
            Type(d, "NodeName", "Join");
            Type(d, "NodeNum", "1");
            Type(d, "PathsReqBox", "2");
            Click(d, "OKButton");
        },
    };
    EXPECT_TRUE(ShowNodeProperties(s.ctx, doc, node, node.NodeType));
    ASSERT_EQ(s.alerts.alerts.size(), 1u);
    EXPECT_EQ(s.alerts.alerts[0].lines,
              FormatErrorLines({"'Node Name' field can't be blank or have blank spaces!     ",
                                "Node number must be between 1 and 2!     ",
                                "Good paths must be between 1 and 2!     "}));
    // The node is now connect node 1 (Id 2); the old node 2 moved to Id 3.
    EXPECT_EQ(node.Id, 2);
    EXPECT_EQ(node.NodeName, "Join");
    EXPECT_EQ(node.NodeK, 2);
    EXPECT_EQ(doc.FindNode(3)->NumberText, "n2");
    EXPECT_EQ(doc.FindLink(1)->ToId, 3);   // start -> old node 2
    EXPECT_EQ(doc.FindLink(2)->FromId, 3); // old node 2 -> block
    EXPECT_EQ(doc.FindLink(3)->ToId, 2);   // block -> the node
    EXPECT_EQ(doc.FindLink(4)->FromId, 3);
    EXPECT_EQ(doc.FindLink(4)->ToId, 2);
    EXPECT_EQ(doc.DiagramModified, 1);
}

// A refused OK brings the box back exactly where it was, also after the user
// moved it, so that the next click lands in the field it was aimed at.
TEST_F(NodeDetailsBoxTest, ARefusedOkLeavesTheBoxWhereItWas)
{
    QWidget owner;
    owner.setGeometry(100, 100, 600, 400);
    owner.show();
    s.ctx.Parent = &owner;
    QPoint first, again;
    s.steps = {
        [&](QDialog& d) {
            // Moved by the user through the window system, not by the program.
            d.windowHandle()->setFramePosition(QPoint(130, 70));
            QCoreApplication::processEvents();
            first = d.frameGeometry().topLeft();
            Type(d, "PathsReqBox", "5");
            Click(d, "OKButton");
        },
        [&](QDialog& d) {
            again = d.frameGeometry().topLeft();
            Click(d, "CancelButton");
        },
    };
    EXPECT_FALSE(ShowNodeProperties(s.ctx, doc, *doc.FindNode(3), 2));
    EXPECT_EQ(s.alerts.alerts.size(), 1u);
    EXPECT_EQ(first, QPoint(130, 70));
    EXPECT_EQ(again, first);
}

} // namespace
} // namespace kelvor
