/*
 * Implements the behavior that blocks and nodes share: identity, per-phase values, in- and
 * out-link counts, re-routing of attached links after a move, and the downstream lists. Each
 * method reaches the rest of the diagram only through the element's Doc pointer, and without a
 * document it does less or nothing. The no-argument BuildDownstreamFromLinks finds the element's
 * out-links and passes them to the second form, which turns each link's target into an object
 * number.
 */
#include "model/Element.h"

#include <algorithm>
#include <array>
#include <cstddef>

#include "model/Document.h"
#include "model/Link.h"

namespace kelvor {

std::unique_ptr<RBDBasicObj> RBDBasicObj::Clone() const
{
    return std::make_unique<RBDBasicObj>(*this);
}

void RBDBasicObj::SetIdentity(const std::string& name, int id, int number)
{
    RefName = name;
    Id = id;
    ElementNumber = number;
    // The document hears of the change only when the element already belongs to one.
    if (Doc)
        Doc->ElementIdentityChanged();
}

void RBDBasicObj::SetAuxValue(int value)
{
    AuxValue = value;
}

void RBDBasicObj::SetSelected(int flag)
{
    SelectedMark = flag;
}

bool RBDBasicObj::AdoptPhaseValues(int usesPhases, const std::vector<int>* values,
                                   int firstDefault, int otherDefault)
{
    UsesPhases = usesPhases;
    const int numPhases = Doc ? Doc->NumPhases : 0;
    // UsesPhases is stored before this check, so a false return still records the flag and leaves
    // PhaseValues as it was.
    if (numPhases <= 0 || usesPhases == 0)
        return false;
    // Built apart first: values may be this element's own list.
    std::vector<int> fresh(static_cast<std::size_t>(numPhases), otherDefault);
    // numPhases is at least 1 here, so front() exists. With 3 phases, firstDefault 1, otherDefault
    // 2 and values {5}, the result is {5, 2, 2}.
    fresh.front() = firstDefault;
    if (values)
        std::copy_n(values->begin(), std::min(fresh.size(), values->size()), fresh.begin());
    // The diagram is marked modified only when values were given, an earlier list existed and the
    // new list differs from it.
    if (values && !PhaseValues.empty() && Doc->DiagramModified == 0 && PhaseValues != fresh)
        Doc->DiagramModified = 1;
    PhaseValues = std::move(fresh);
    return true;
}

void RBDBasicObj::AdjustLinkCount(int direction)
{
    switch (direction) {
    case 0:
        ++InLinks;
        return;
    case 1:
        ++OutLinks;
        return;
    case 3:
        --OutLinks;
        return;
    case 2:
        // Removing an in-link leaves the switch and falls through to the phase-value clamp below.
        break;
    default:
        if (Doc)
            Doc->ShowAlert({"ERROR: Unknown direction type!"}, false, false, true);
        return;
    }

    --InLinks;
    // A node cannot need more good inputs in a phase than it has in-links,
    // but always needs at least one: a k of 0 would never go down.
    if (std::string(TypeName()) != "RBDNodeObj" || UsesPhases != 1 || PhaseValues.empty())
        return;
    // If InLinks drops from 2 to 1, phase values {3, 1} become {1, 1}. At 0 in-links the limit
    // stays at 1.
    const int most = std::max(InLinks, 1);
    bool changed = false;
    for (int& value : PhaseValues) {
        if (value > most) {
            value = most;
            changed = true;
        }
    }
    // One alert per call, however many phase values were lowered.
    if (changed && Doc)
        Doc->ShowAlert({"At least one phase value changed for downstream node"}, false, false,
                       false);
}

void RBDBasicObj::MoveLinks(int linkCount, int elementId, double x, double y,
                            const std::string& kind, bool noRedraw)
{
    if (!Doc)
        return;
    const bool pasting = Doc->Flags.PasteInProgress != 0;
    const double dx = pasting ? PasteOffsetX : 0.0;
    const double dy = pasting ? PasteOffsetY : 0.0;
    // Y subtracts the paste offset. At (10, 5) while pasting, the anchor is (22.26, -3.21).
    const Point anchor{x + AnchorOffsetX + dx, y + AnchorOffsetY - dy};

    // Only the links at the element can match: found at once, not by a walk
    // over every link. Each link's new points depend on it alone, so the order
    // of the list does not matter.
    for (LinkObj* link : Doc->LinksAt(kind, elementId)) {
        // Links outside 1..linkCount, or whose Id no longer finds this very link, are skipped.
        if (link->Id < 1 || link->Id > linkCount || Doc->FindLink(link->Id) != link)
            continue;
        Point from;
        Point to;
        // Only the end at this element moves. The far end keeps Points[5] for an outgoing link and
        // Points[0] for an incoming one.
        if (link->FromId == elementId && link->FromKind == kind) {
            from = anchor;
            to = link->Points[5];
        } else if (link->ToId == elementId && link->ToKind == kind) {
            from = link->Points[0];
            to = anchor;
        } else {
            continue;
        }
        link->Route(from, to);
        if (!noRedraw)
            Doc->Refresh(*link);
    }
}

void RBDBasicObj::SetDownstream(int count, const std::vector<int>& nodes,
                                const std::vector<int>& links)
{
    const auto n = static_cast<std::size_t>(std::max(count, 0));
    // Copy first: the arguments may be this element's own lists.
    std::vector<int> newNodes(n, 0);
    std::vector<int> newLinks(n, 0);
    // Short inputs are padded with zeros: count 3 with nodes {4} gives {4, 0, 0}.
    std::copy_n(nodes.begin(), std::min(n, nodes.size()), newNodes.begin());
    std::copy_n(links.begin(), std::min(n, links.size()), newLinks.begin());
    DownstreamCount = count;
    DownstreamNodes = std::move(newNodes);
    DownstreamLinks = std::move(newLinks);
}

void RBDBasicObj::BuildDownstreamFromLinks()
{
    std::vector<const LinkObj*> links;
    if (OutLinks >= 1 && Doc)
        for (int i = 1; i <= Doc->NumLinks && links.size() < static_cast<std::size_t>(OutLinks); ++i)
            if (const LinkObj* link = Doc->FindLink(i); link && link->StartsAt(*this))
                links.push_back(link);
    BuildDownstreamFromLinks(links);
}

void RBDBasicObj::BuildDownstreamFromLinks(const std::vector<const LinkObj*>& linksFromHere)
{
    DownstreamCount = OutLinks;
    if (OutLinks < 1 || !Doc)
        return;
    DownstreamNodes.assign(static_cast<std::size_t>(OutLinks), 0);
    // Entries with no matching link, or whose target cannot be found, stay 0.
    const std::size_t n = std::min(linksFromHere.size(), DownstreamNodes.size());
    for (std::size_t k = 0; k < n; ++k) {
        const LinkObj& link = *linksFromHere[k];
        const RBDBasicObj* target = Doc->FindElement(link.ToKind, link.ToId);
        DownstreamNodes[k] = target ? target->ElementNumber : 0;
    }
}

void RBDBasicObj::DrawAt(double x, double y)
{
    PositionX = x;
    PositionY = y;
}

} // namespace kelvor
