/*
 * Builds the geometry and connection rules of a diagram link. Route lays out the six points by
 * calling ComputeArrowHead. That function pulls the tip back from the target anchor by a distance
 * ArrowPullBack picks from the link's direction sector and the target's kind, then hangs two wings
 * off the tip. CheckConnection is consulted while a link is drawn, with the link already counted
 * in its elements. The setters write their fields first and only then tell the owning document,
 * when there is one, so it sees the new values.
 */
#include "model/Link.h"

#include <cmath>
#include <numbers>

#include "model/Block.h"
#include "model/Document.h"
#include "model/Node.h"

namespace kelvor {

namespace {

// Distance from the target anchor back to the arrow tip, by direction sector.
// The sector bounds sit near odd multiples of pi/8; they are kept exactly as
// drawn so arrow tips land where the pictures' edges are.
double ArrowPullBack(double theta, bool toBlock)
{
    // Each sector is half-open, from its lower bound up to but not including its upper one. A
    // direction at or beyond plus or minus 2.748, pointing back along negative x, falls through to
    // the last return. A link straight along +x has theta 0 and gets 0.25 for either kind.
    if (theta >= -0.3925 && theta < 0.3925)
        return 0.25;
    if (theta >= 0.3925 && theta < 1.178)
        return toBlock ? 0.4 : 0.24;
    if (theta >= 1.178 && theta < 1.963)
        return toBlock ? 0.25 : 0.24;
    if (theta >= 1.963 && theta < 2.748)
        return toBlock ? 0.4 : 0.23;
    if (theta >= -1.178 && theta < -0.3925)
        return toBlock ? 0.4 : 0.28;
    if (theta >= -1.963 && theta < -1.178)
        return toBlock ? 0.22 : 0.26;
    if (theta >= -2.748 && theta < -1.963)
        return toBlock ? 0.4 : 0.28;
    return toBlock ? 0.3 : 0.22;
}

} // namespace

std::unique_ptr<LinkObj> LinkObj::Clone() const
{
    return std::make_unique<LinkObj>(*this);
}

void LinkObj::SetIdentity(const std::string& name, int id)
{
    RefName = name;
    Id = id;
    if (Doc)
        Doc->LinkIdentityChanged();
}

void LinkObj::SetSelectedMark(int flag)
{
    LinkSelectedMark = flag;
}

void LinkObj::SetEnds(int fromId, int toId, const std::string& fromKind,
                      const std::string& toKind)
{
    FromId = fromId;
    ToId = toId;
    FromKind = fromKind;
    ToKind = toKind;
    if (Doc)
        Doc->LinkEndsChanged();
}

void LinkObj::Route(Point from, Point to)
{
    // The polyline runs from the source anchor to the tip, round the head through both wings back
    // to the tip, then on to the target anchor. The head is computed from the two anchors, not
    // from an earlier tip.
    Points[0] = from;
    ComputeArrowHead(ToKind, from.x, from.y, to.x, to.y, Points[1].x, Points[1].y, Points[2].x,
                     Points[2].y, Points[3].x, Points[3].y);
    Points[4] = Points[1];
    Points[5] = to;
}

void LinkObj::CheckConnection(const RBDBasicObj* target, int& ok, std::string& message,
                              int direction) const
{
    // Both outputs are reset first so that every early return reports a refusal. A target that is
    // neither a block nor a node ends with ok 0 and an empty message.
    ok = 0;
    message.clear();

    // A block that feeds a node feeds nothing else.
    if (FromKind == "RBDBlock") {
        const RBDBlockObj* source = Doc ? Doc->FindBlock(FromId) : nullptr;
        const bool toNode = dynamic_cast<const RBDNodeObj*>(target) != nullptr;
        // OutLinks already includes the link being drawn, so more than 1 means the block has
        // another outgoing link besides this one.
        if (source && (source->ConnectsToNode || (toNode && source->OutLinks > 1))) {
            message = "If a block connects to a node, it can connect to nothing else!";
            return;
        }
    }

    if (const auto* block = dynamic_cast<const RBDBlockObj*>(target)) {
        // The new link is already counted in InLinks, so a count of 1 means it is the only link
        // into the block.
        if (block->InLinks < 2)
            ok = 1;
        else
            message = "Cannot connect more than one link to a block!";
        return;
    }

    const auto* node = dynamic_cast<const RBDNodeObj*>(target);
    if (!node)
        return;
    // Connect nodes accept any link; only start and end nodes are restricted below, and each only
    // in the direction that concerns it.
    ok = 1;
    if (node->NodeType == NodeTypeStart) {
        if (direction == 0) {
            message = "Cannot connect to a Start Node from any object!";
            ok = 0;
        } else if (direction == 1 && node->OutLinks >= 2) {
            message = "Cannot have more than one connection from a Start Node!";
            ok = 0;
        }
    } else if (node->NodeType == NodeTypeEnd) {
        if (direction == 1) {
            message = "Cannot connect to any object from an End Node!";
            ok = 0;
        } else if (direction == 0 && node->InLinks >= 2) {
            message = "Cannot have more than one connection to an End Node";
            ok = 0;
        }
    }
}

void LinkObj::SetState(int good)
{
    LinkState = good;
    // LinkState is stored even without debug colours; only the colouring and the redraw depend on
    // them.
    if (Doc && Doc->Sim.DebugColors) {
        Colour = good ? 1 : 2;
        Doc->Refresh(*this);
    }
}

void ComputeArrowHead(const std::string& targetKind, double x1, double y1, double x2,
                      double y2, double& tipX, double& tipY, double& wing1X, double& wing1Y,
                      double& wing2X, double& wing2Y)
{
    tipX = tipY = wing1X = wing1Y = wing2X = wing2Y = 0.0;
    // Equal anchors would make length zero and the divisions below undefined, so the whole head
    // collapses onto the start point.
    if (x1 == x2 && y1 == y2) {
        tipX = wing1X = wing2X = x1;
        tipY = wing1Y = wing2Y = y1;
        return;
    }
    const double dx = x2 - x1;
    const double dy = y2 - y1;
    const double length = std::sqrt(dx * dx + dy * dy);
    const double theta = std::atan2(dy, dx);
    const double e = ArrowPullBack(theta, targetKind == "RBDBlock");

    // The tip moves back by e along the unit vector (dx, dy) / length. Example: a link from (0,0)
    // to (2,0) ending at a block has theta 0 and e 0.25, so the tip is (1.75, 0) and the wings are
    // about (1.557, 0.052) and (1.557, -0.052).
    tipX = x2 - e * dx / length;
    tipY = y2 - e * dy / length;

    constexpr double phi = std::numbers::pi / 12.0;
    constexpr double wing = 0.2;
    // Subtracting the rotated vectors puts both wings behind the tip, at theta minus and theta
    // plus 15 degrees.
    wing1X = tipX - wing * std::cos(theta - phi);
    wing1Y = tipY - wing * std::sin(theta - phi);
    wing2X = tipX - wing * std::cos(theta + phi);
    wing2Y = tipY - wing * std::sin(theta + phi);
}

} // namespace kelvor
