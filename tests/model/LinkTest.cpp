#include "model/Link.h"

#include <gtest/gtest.h>

#include "model/Block.h"
#include "model/Document.h"
#include "model/Node.h"

#include <cmath>
#include <numbers>
#include <string>

namespace kelvor {
namespace {

struct Arrow {
    double tipX, tipY, w1X, w1Y, w2X, w2Y;
};

Arrow Arrowhead(const std::string& kind, double x1, double y1, double x2, double y2)
{
    Arrow a{};
    ComputeArrowHead(kind, x1, y1, x2, y2, a.tipX, a.tipY, a.w1X, a.w1Y, a.w2X, a.w2Y);
    return a;
}

// One direction per sector (its middle), with the pull-back expected for a
// block target and for a node target.
struct SectorCase {
    double angle;
    double block;
    double node;
};

const SectorCase kSectors[] = {
    {0.0, 0.25, 0.25},
    {std::numbers::pi / 4, 0.4, 0.24},
    {std::numbers::pi / 2, 0.25, 0.24},
    {3 * std::numbers::pi / 4, 0.4, 0.23},
    {-std::numbers::pi / 4, 0.4, 0.28},
    {-std::numbers::pi / 2, 0.22, 0.26},
    {-3 * std::numbers::pi / 4, 0.4, 0.28},
    {std::numbers::pi, 0.3, 0.22},
    {-std::numbers::pi + 0.1, 0.3, 0.22},
};

// Checks the tip lies on the link at distance e before the target, and that both
// wings are 0.2 long and sit 15 degrees either side of the backward direction.
void ExpectArrow(const Arrow& a, double x1, double y1, double x2, double y2, double e)
{
    const double len = std::hypot(x2 - x1, y2 - y1);
    const double ux = (x2 - x1) / len, uy = (y2 - y1) / len;
    EXPECT_NEAR(a.tipX, x2 - e * ux, 1e-12);
    EXPECT_NEAR(a.tipY, y2 - e * uy, 1e-12);

    const double theta = std::atan2(uy, ux);
    const double phi = std::numbers::pi / 12;
    EXPECT_NEAR(a.w1X, a.tipX - 0.2 * std::cos(theta - phi), 1e-12);
    EXPECT_NEAR(a.w1Y, a.tipY - 0.2 * std::sin(theta - phi), 1e-12);
    EXPECT_NEAR(a.w2X, a.tipX - 0.2 * std::cos(theta + phi), 1e-12);
    EXPECT_NEAR(a.w2Y, a.tipY - 0.2 * std::sin(theta + phi), 1e-12);
    EXPECT_NEAR(std::hypot(a.w1X - a.tipX, a.w1Y - a.tipY), 0.2, 1e-12);
    EXPECT_NEAR(std::hypot(a.w2X - a.tipX, a.w2Y - a.tipY), 0.2, 1e-12);
}

TEST(ComputeArrowHead, EverySectorForBothTargetKinds)
{
    const double x1 = 40.26, y1 = 30.79;
    for (const SectorCase& c : kSectors) {
        const double x2 = x1 + 7.0 * std::cos(c.angle);
        const double y2 = y1 + 7.0 * std::sin(c.angle);
        SCOPED_TRACE("angle " + std::to_string(c.angle));
        ExpectArrow(Arrowhead("RBDBlock", x1, y1, x2, y2), x1, y1, x2, y2, c.block);
        ExpectArrow(Arrowhead("RBDNode", x1, y1, x2, y2), x1, y1, x2, y2, c.node);
    }
}

TEST(ComputeArrowHead, SectorBoundsAreUsedAsWritten)
{
    // Just below and just at/above each bound: the sector changes at the written
    // value, not at the multiple of pi/8 near it.
    struct Bound {
        double theta;
        double below;  // block pull-back just below the bound
        double above;  // block pull-back at or just above it
    };
    const Bound bounds[] = {
        {-2.748, 0.3, 0.4}, {-1.963, 0.4, 0.22}, {-1.178, 0.22, 0.4}, {-0.3925, 0.4, 0.25},
        {0.3925, 0.25, 0.4}, {1.178, 0.4, 0.25},  {1.963, 0.25, 0.4},  {2.748, 0.4, 0.3},
    };
    const double eps = 2e-6;
    for (const Bound& b : bounds) {
        SCOPED_TRACE("bound " + std::to_string(b.theta));
        for (const auto& [theta, e] : {std::pair{b.theta - eps, b.below},
                                      std::pair{b.theta + eps, b.above}}) {
            const double x2 = 10.0 * std::cos(theta), y2 = 10.0 * std::sin(theta);
            ExpectArrow(Arrowhead("RBDBlock", 0.0, 0.0, x2, y2), 0.0, 0.0, x2, y2, e);
        }
    }
}

TEST(ComputeArrowHead, HorizontalLinks)
{
    // Left to right: 0.25 before the target whatever it is.
    Arrow a = Arrowhead("RBDBlock", 10.26, 40.79, 20.26, 40.79);
    EXPECT_NEAR(a.tipX, 20.01, 1e-12);
    EXPECT_DOUBLE_EQ(a.tipY, 40.79);
    a = Arrowhead("RBDNode", 10.26, 40.79, 20.26, 40.79);
    EXPECT_NEAR(a.tipX, 20.01, 1e-12);
    // Right to left: 0.3 before a block, 0.22 before a node.
    a = Arrowhead("RBDBlock", 20.26, 40.79, 10.26, 40.79);
    EXPECT_NEAR(a.tipX, 10.56, 1e-12);
    a = Arrowhead("RBDNode", 20.26, 40.79, 10.26, 40.79);
    EXPECT_NEAR(a.tipX, 10.48, 1e-12);
    EXPECT_NEAR(a.tipY, 40.79, 1e-12);
    // The wings trail behind the tip (to its right for a leftward link).
    EXPECT_NEAR(a.w1X, 10.48 + 0.2 * std::cos(std::numbers::pi / 12), 1e-12);
    EXPECT_NEAR(a.w1Y, 40.79 - 0.2 * std::sin(std::numbers::pi / 12), 1e-12);
    EXPECT_NEAR(a.w2Y, 40.79 + 0.2 * std::sin(std::numbers::pi / 12), 1e-12);
}

TEST(ComputeArrowHead, CoincidentAnchorsPutEveryPointOnTheAnchor)
{
    for (const char* kind : {"RBDBlock", "RBDNode"}) {
        const Arrow a = Arrowhead(kind, 5.26, 7.79, 5.26, 7.79);
        EXPECT_EQ(a.tipX, 5.26);
        EXPECT_EQ(a.w1X, 5.26);
        EXPECT_EQ(a.w2X, 5.26);
        EXPECT_EQ(a.tipY, 7.79);
        EXPECT_EQ(a.w1Y, 7.79);
        EXPECT_EQ(a.w2Y, 7.79);
    }
}

TEST(ComputeArrowHead, AnyOtherKindTextCountsAsNode)
{
    // Only the exact text "RBDBlock" selects the block column.
    const Arrow a = Arrowhead("RBDBlockX", 0.0, 0.0, -1.0, 1.0);
    ExpectArrow(a, 0.0, 0.0, -1.0, 1.0, 0.23);
}

// ---- connection rules ----------------------------------------------------------

struct ConnectCase {
    const char* what;
    const char* fromKind; // the link's start ("" while it is being started)
    const char* target;   // "block", "start", "end", "connect", "none"
    int direction;        // 1 the link would start at target, 0 end there
    int sourceOut;        // out-links of the source block, the new one counted
    int sourceToNode;     // the source block already feeds a node
    int targetIn;         // in-links of the target, the new one counted
    int targetOut;        // out-links of the target, the new one counted
    int ok;
    const char* message;
};

const ConnectCase kConnectCases[] = {
    {"block into a free block", "RBDBlock", "block", 0, 1, 0, 1, 0, 1, ""},
    {"second link into a block", "RBDBlock", "block", 0, 1, 0, 2, 0, 0,
     "Cannot connect more than one link to a block!"},
    {"block into the start node", "RBDBlock", "start", 0, 1, 0, 1, 0, 0,
     "Cannot connect to a Start Node from any object!"},
    {"first link from the start node", "", "start", 1, 0, 0, 0, 1, 1, ""},
    {"second link from the start node", "", "start", 1, 0, 0, 0, 2, 0,
     "Cannot have more than one connection from a Start Node!"},
    {"link from the end node", "", "end", 1, 0, 0, 1, 1, 0,
     "Cannot connect to any object from an End Node!"},
    {"first link into the end node", "RBDBlock", "end", 0, 1, 0, 1, 0, 1, ""},
    {"second link into the end node", "RBDNode", "end", 0, 0, 0, 2, 0, 0,
     "Cannot have more than one connection to an End Node"},
    {"node into a connect node", "RBDNode", "connect", 0, 0, 0, 5, 3, 1, ""},
    {"link from a connect node", "", "connect", 1, 0, 0, 0, 4, 1, ""},
    {"block that feeds a node, to a block", "RBDBlock", "block", 0, 2, 1, 1, 0, 0,
     "If a block connects to a node, it can connect to nothing else!"},
    {"block that feeds a block, to a node", "RBDBlock", "connect", 0, 2, 0, 1, 0, 0,
     "If a block connects to a node, it can connect to nothing else!"},
    {"block that feeds a block, to a block", "RBDBlock", "block", 0, 2, 0, 1, 0, 1, ""},
    {"block that feeds a node, to the start node", "RBDBlock", "start", 0, 2, 1, 1, 0, 0,
     "If a block connects to a node, it can connect to nothing else!"},
    {"nothing under the pointer", "RBDBlock", "none", 0, 1, 0, 0, 0, 0, ""},
};

TEST(LinkCheckConnection, RulesAndMessages)
{
    for (const ConnectCase& c : kConnectCases) {
        SCOPED_TRACE(c.what);
        Document doc;
        RBDBlockObj& source = doc.NewBlock();
        RBDBlockObj& block = doc.NewBlock();
        RBDNodeObj& node = doc.NewNode();
        const std::string target = c.target;
        node.SetType(target == "start" ? NodeTypeStart
                     : target == "end" ? NodeTypeEnd
                                       : NodeTypeConnect);
        source.OutLinks = c.sourceOut;
        source.ConnectsToNode = c.sourceToNode;
        RBDBasicObj* element = target == "block" ? static_cast<RBDBasicObj*>(&block)
                               : target == "none" ? nullptr
                                                  : static_cast<RBDBasicObj*>(&node);
        if (element) {
            element->InLinks = c.targetIn;
            element->OutLinks = c.targetOut;
        }
        LinkObj& link = doc.NewLink();
        if (*c.fromKind)
            link.SetEnds(std::string(c.fromKind) == "RBDBlock" ? source.Id : node.Id,
                         element ? element->Id : 0, c.fromKind,
                         element ? element->RefName : "");

        int ok = -1;
        std::string message = "stale";
        link.CheckConnection(element, ok, message, c.direction);
        EXPECT_EQ(ok, c.ok);
        EXPECT_EQ(message, c.message);
    }
}

TEST(LinkSetState, ColoursOnlyWithDebugColours)
{
    Document doc;
    int refreshed = 0;
    doc.RefreshItem = [&refreshed](const DiagramItem&) { ++refreshed; };
    LinkObj& link = doc.NewLink();
    link.SetState(0);
    EXPECT_EQ(link.LinkState, 0);
    EXPECT_EQ(link.Colour, 1);
    EXPECT_EQ(refreshed, 0);

    doc.Sim.DebugColors = 1;
    link.SetState(0);
    EXPECT_EQ(link.Colour, 2);
    link.SetState(1);
    EXPECT_EQ(link.LinkState, 1);
    EXPECT_EQ(link.Colour, 1);
    EXPECT_EQ(refreshed, 2);
}

TEST(LinkSetState, CloneCopiesEndsAndPoints)
{
    LinkObj link;
    link.SetIdentity("RBDLink", 4);
    link.SetEnds(2, 3, "RBDBlock", "RBDNode");
    link.SetSelectedMark(1);
    link.Points[5] = {7.5, 8.25};
    const auto copy = link.Clone();
    EXPECT_EQ(copy->RefName, "RBDLink");
    EXPECT_EQ(copy->Id, 4);
    EXPECT_EQ(copy->FromId, 2);
    EXPECT_EQ(copy->ToKind, "RBDNode");
    EXPECT_EQ(copy->LinkSelectedMark, 1);
    EXPECT_EQ(copy->Points[5].y, 8.25);
}

} // namespace
} // namespace kelvor
