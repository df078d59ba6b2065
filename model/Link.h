#pragma once
// Links of the diagram: a directed link from one block or node to another,
// drawn as six points (source anchor, arrow tip, wing 1, wing 2, arrow tip
// again, target anchor), the connection rules the editor applies while a link
// is drawn, and the arrowhead geometry.

#include <array>
#include <memory>
#include <string>

#include "model/Element.h"

namespace kelvor {

struct Point {
    double x = 0.0;
    double y = 0.0;
};

// A directed link from one block or node to another ("RBDLink" with its Id).
class LinkObj : public DiagramItem {
public:
    LinkObj() = default;
    LinkObj(const LinkObj&) = default;
    LinkObj& operator=(const LinkObj&) = default;
    ~LinkObj() override = default;

    const char* TypeName() const override { return "LinkObj"; }

    // A copy with every field and the point list.
    std::unique_ptr<LinkObj> Clone() const;

    // Fields, in the order the link keeps them.
    std::string FromKind;     // "RBDBlock" or "RBDNode": kind of the element it starts at
    std::string ToKind;       // kind of the element it ends at
    int FromId = 0;           // Id of that element within its kind
    int ToId = 0;             // Id of the element it ends at
    int LinkSelectedMark = 0; // 1 while selected
    int LinkState = 1;        // 1 good, 0 failed (during a simulation)

    // 0 source anchor, 1 arrow tip, 2 wing 1, 3 wing 2, 4 arrow tip again,
    // 5 target anchor (world units).
    std::array<Point, 6> Points{};

    // Colour code the link is drawn in; only changed while debug colours are on.
    int Colour = 1;

    void SetIdentity(const std::string& name, int id);
    void SetSelectedMark(int flag);
    void SetEnds(int fromId, int toId, const std::string& fromKind, const std::string& toKind);
    // Sets the six points for a link from anchor `from` to anchor `to`: the
    // arrowhead for the kind of element it ends at (ToKind).
    void Route(Point from, Point to);

    // Whether the link starts at, ends at, or touches element e.
    bool StartsAt(const RBDBasicObj& e) const { return FromId == e.Id && FromKind == e.RefName; }
    bool EndsAt(const RBDBasicObj& e) const { return ToId == e.Id && ToKind == e.RefName; }
    bool Touches(const RBDBasicObj& e) const { return StartsAt(e) || EndsAt(e); }

    // Whether the link under construction may start (direction 1) or end
    // (direction 0) at target. The caller has already counted the link in the
    // elements' link counts and, for direction 0, set the link's ends. ok is 1
    // when the connection is allowed; otherwise message says why (it may be
    // empty when target is neither a block nor a node).
    void CheckConnection(const RBDBasicObj* target, int& ok, std::string& message,
                         int direction) const;

    // Stores the good (1) or failed (0) state; with the document's debug colours
    // on, the link is also coloured (1 good, 2 failed) and refreshed.
    void SetState(int good);
};

// The link anchor of an element at its drawing position.
inline Point AnchorOf(const RBDBasicObj& e)
{
    return {e.PositionX + RBDBasicObj::AnchorOffsetX, e.PositionY + RBDBasicObj::AnchorOffsetY};
}

// Arrowhead of a link from anchor (x1, y1) to anchor (x2, y2) that ends at an
// element of kind targetKind ("RBDBlock" or "RBDNode"). The tip is pulled back
// from the target anchor by a distance that depends on the direction and the
// target's kind (so it sits on the edge of the target's picture); the wings are
// 0.2 long at 15 degrees either side of the link.
void ComputeArrowHead(const std::string& targetKind, double x1, double y1, double x2,
                      double y2, double& tipX, double& tipY, double& wing1X, double& wing1Y,
                      double& wing2X, double& wing2Y);

} // namespace kelvor
