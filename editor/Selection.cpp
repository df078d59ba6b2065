/*
 * Keeps the editor's selection: the selected blocks and nodes in a vector ordered by object
 * number, with a set for lookup, or one link alone, plus three LinkGroups that sort the links
 * touching selected elements by which of their ends are selected. Each selected mark is set
 * through a view-only DocumentEdit, so the document hears of every change. Add and Remove update
 * the link groups one element at a time through CollectLinks. SelectAll places its members and
 * links in one pass, and SelectInside rebuilds the groups from the marks once it has added its
 * elements.
 */
#include "editor/Selection.h"

#include <algorithm>

#include "editor/Editor.h"
#include "model/Block.h"
#include "model/DocumentEdit.h"
#include "model/Link.h"
#include "model/Node.h"

namespace kelvor {

// ---- a group of links ------------------------------------------------------------------

const std::vector<LinkObj*>& LinkGroup::Items() const
{
    // Items is const but compacts in place through the mutable members, so a reader never sees a
    // null. A list obtained earlier changes under the caller after later Drops.
    if (holes_ > 0)
        Compact();
    return items_;
}

void LinkGroup::Push(LinkObj* link)
{
    // The failed emplace turns a duplicate Push into a no-op, and the stored index is the slot the
    // link is about to take.
    if (!at_.emplace(link, items_.size()).second)
        return;
    items_.push_back(link);
}

void LinkGroup::Drop(const LinkObj* link)
{
    const auto it = at_.find(link);
    if (it == at_.end())
        return;
    // The slot is nulled rather than erased so that the indices in at_ of every later link stay
    // valid, which keeps Drop constant time.
    items_[it->second] = nullptr;
    at_.erase(it);
    ++holes_;
    // Compacting only past 64 holes that also exceed half the slots spreads the linear cost over
    // many Drops. With 200 slots, it waits for the 101st hole.
    if (holes_ > 64 && holes_ > items_.size() / 2)
        Compact();
}

void LinkGroup::Clear()
{
    items_.clear();
    at_.clear();
    holes_ = 0;
}

void LinkGroup::Compact() const
{
    // Survivors slide down in their join order, and each gets its new index in at_.
    std::size_t kept = 0;
    for (LinkObj* link : items_) {
        if (!link)
            continue;
        at_[link] = kept;
        items_[kept++] = link;
    }
    items_.resize(kept);
    holes_ = 0;
}

// ---- the selection ---------------------------------------------------------------------

int Selection::NumSelectedBlocks() const
{
    // Any member that is not a block counts as a node in NumSelectedNodes.
    return static_cast<int>(std::count_if(members_.begin(), members_.end(), [](const RBDBasicObj* e) {
        return dynamic_cast<const RBDBlockObj*>(e) != nullptr;
    }));
}

int Selection::NumSelectedNodes() const
{
    return Size() - NumSelectedBlocks();
}

std::vector<int> Selection::SelectedLinkIds() const
{
    std::vector<int> ids;
    ids.reserve(inner_.Size());
    for (const LinkObj* link : inner_.Items())
        ids.push_back(link->Id);
    return ids;
}

void Selection::Mark(RBDBasicObj& element, int flag)
{
    DocumentEdit edit(editor_.Doc(), DocumentEdit::Kind::ViewOnly);
    element.SetSelected(flag);
    edit.Changed(element);
}

void Selection::UnselectLink()
{
    if (!link_)
        return;
    DocumentEdit edit(editor_.Doc(), DocumentEdit::Kind::ViewOnly);
    link_->SetSelectedMark(0);
    edit.Changed(*link_);
    link_ = nullptr;
}

void Selection::Add(RBDBasicObj& element)
{
    if (AddMember(element))
        CollectLinks(element, true);
}

bool Selection::AddMember(RBDBasicObj& element)
{
    // A link is selected only on its own: it leaves before an element joins.
    if (link_) {
        // Unselecting the link clears its mark, so an element and a link are never selected
        // together.
        UnselectLink();
        selectedKind_.clear();
        selectedId_ = -1;
    }
    // The last-selected kind and number are set even when the element is already a member, so
    // clicking it again still makes it the current one.
    selectedKind_ = element.RefName;
    selectedId_ = element.Id;
    if (Contains(element))
        return false;
    Mark(element, 1);
    // Highest object number first; an equal number goes before the older
    // member. The members are in that order: the place is found by halving.
    const auto at = std::partition_point(members_.begin(), members_.end(),
                                         [&element](const RBDBasicObj* m) {
                                             // This relies on members_ already being sorted by
                                             // descending number. With numbers [9,5,5,2], adding a
                                             // 5 lands at index 1, ahead of the older 5s.
                                             return element.ElementNumber < m->ElementNumber;
                                         });
    members_.insert(at, &element);
    memberSet_.insert(&element);
    return true;
}

void Selection::Remove(RBDBasicObj& element)
{
    selectedKind_ = element.RefName;
    selectedId_ = element.Id;
    if (!Contains(element))
        return;
    Mark(element, 0);
    // The find cannot miss, because Contains above confirmed membership.
    members_.erase(std::find(members_.begin(), members_.end(), &element));
    memberSet_.erase(&element);
    CollectLinks(element, false);
}

void Selection::CollectLinks(const RBDBasicObj& element, bool adding)
{
    // The links at the element, in the document's order of its links.
    for (LinkObj* link : editor_.Doc().LinksAt(element.RefName, element.Id)) {
        // Links listed for the element that neither start nor end there are skipped.
        const bool starts = link->StartsAt(element);
        if (!starts && !link->EndsAt(element))
            continue;
        // The group of the links with only this end selected, and the group
        // of those with only their other end selected.
        LinkGroup& own = starts ? from_ : into_;
        LinkGroup& other = starts ? into_ : from_;
        if (adding) {
            // The other end was already selected, so the link now has both ends selected and moves
            // to inner_. For example, A→B sits in into_ while only B is selected, and joins inner_
            // when A is added.
            if (other.Contains(link)) {
                other.Drop(link);
                inner_.Push(link);
            } else if (!own.Contains(link) && !inner_.Contains(link)) {
                own.Push(link);
            }
        } else if (inner_.Contains(link)) {
            // Removing A from the example above sends A→B back to into_, because only its B end
            // stays selected.
            inner_.Drop(link);
            other.Push(link);
        } else {
            own.Drop(link);
        }
    }
}

void Selection::SelectLink(LinkObj& link)
{
    // Clear runs first, so the link stands alone and the menu groups are disabled.
    Clear();
    DocumentEdit edit(editor_.Doc(), DocumentEdit::Kind::ViewOnly);
    link.SetSelectedMark(1);
    edit.Changed(link);
    link_ = &link;
    selectedKind_ = "RBDLink";
    selectedId_ = link.Id;
}

void Selection::Clear()
{
    {
        // This scope ends the view-only edit before the lists are emptied and the menu is touched.
        DocumentEdit edit(editor_.Doc(), DocumentEdit::Kind::ViewOnly);
        for (RBDBasicObj* element : members_) {
            element->SetSelected(0);
            edit.Changed(*element);
        }
        UnselectLink();
    }
    members_.clear();
    memberSet_.clear();
    from_.Clear();
    into_.Clear();
    inner_.Clear();
    selectedKind_.clear();
    selectedId_ = -1;
    // Without a menu bar, only the menu step is skipped.
    if (MainMenu* menu = editor_.MenuBar())
        menu->DisableGroups(SelectionGroups);
}

void Selection::SelectAll()
{
    Clear();
    Document& doc = editor_.Doc();
    DocumentEdit edit(doc, DocumentEdit::Kind::ViewOnly);
    // Blocks, then nodes, by number, each put before every member of a lower
    // or equal object number: the members end highest number first, and of
    // equal numbers the one selected last first. Placed in that order at
    // once, not one by one at the front.
    std::vector<RBDBasicObj*> taken;
    auto take = [&](RBDBasicObj* element) {
        // The set insert skips numbers with no element and any element met twice.
        if (!element || !memberSet_.insert(element).second)
            return;
        selectedKind_ = element->RefName;
        selectedId_ = element->Id;
        element->SetSelected(1);
        edit.Changed(*element);
        taken.push_back(element);
    };
    for (int i = 1; i <= doc.NumBlocks; ++i)
        take(doc.FindBlock(i));
    for (int i = 1; i <= doc.NumNodes; ++i)
        take(doc.FindNode(i));
    // Reversing before the stable sort puts the one taken last first among equal numbers. That
    // gives the order AddMember would give if each element were added one by one, without its
    // repeated front insertions.
    std::reverse(taken.begin(), taken.end());
    std::stable_sort(taken.begin(), taken.end(), [](const RBDBasicObj* a, const RBDBasicObj* b) {
        return a->ElementNumber > b->ElementNumber;
    });
    members_ = std::move(taken);
    // Every link lies within the selection now; keep them in number order.
    for (int i = 1; i <= doc.NumLinks; ++i)
        if (LinkObj* link = doc.FindLink(i))
            inner_.Push(link);
    // The marks are committed before the menu groups are switched on.
    edit.Commit();
    EnableSelectionItems();
}

void Selection::SelectInside(double x0, double y0, double x1, double y1)
{
    if (x0 > x1)
        std::swap(x0, x1);
    if (y0 > y1)
        std::swap(y0, y1);
    // Within one unit of the 120 by 80 area's edges, the band snaps to the edge. For example, x0 =
    // 0.7 becomes 0 and y1 = 79.4 becomes 80.
    if (x0 <= 1.0)
        x0 = 0.0;
    if (y0 <= 1.0)
        y0 = 0.0;
    if (x1 >= 119.0)
        x1 = 120.0;
    if (y1 >= 79.0)
        y1 = 80.0;
    const auto inside = [&](const RBDBasicObj& e) {
        // An element at (10, 5) has a box from x 10 to 10.8 and y 4.4 to 5. It lies inside (9.5,
        // 4)-(11, 6).
        return x0 <= e.PositionX && e.PositionX + 0.8 <= x1 && y0 <= e.PositionY - 0.6 &&
               e.PositionY <= y1;
    };
    Document& doc = editor_.Doc();
    // The link groups are rebuilt once at the end, not after every element.
    DocumentEdit edit(doc, DocumentEdit::Kind::ViewOnly);
    // AddMember adds to whatever is already selected and leaves the link groups alone until the
    // rebuild.
    for (int i = doc.NumNodes; i >= 1; --i)
        if (RBDNodeObj* node = doc.FindNode(i); node && inside(*node))
            AddMember(*node);
    for (int i = doc.NumBlocks; i >= 1; --i)
        if (RBDBlockObj* block = doc.FindBlock(i); block && inside(*block))
            AddMember(*block);
    edit.Commit();
    // The rebuild reads the marks, so elements selected before the rectangle count as well.
    RebuildLinkGroups();
}

void Selection::RebuildLinkGroups()
{
    from_.Clear();
    into_.Clear();
    inner_.Clear();
    const Document& doc = editor_.Doc();
    for (int i = 1; i <= doc.NumLinks; ++i) {
        LinkObj* link = doc.FindLink(i);
        if (!link)
            continue;
        // An end whose element cannot be found counts as unselected. A link with neither end
        // selected joins no group.
        const RBDBasicObj* from = doc.FindElement(link->FromKind, link->FromId);
        const RBDBasicObj* to = doc.FindElement(link->ToKind, link->ToId);
        const bool a = from && from->SelectedMark;
        const bool b = to && to->SelectedMark;
        if (a && b)
            inner_.Push(link);
        else if (a)
            from_.Push(link);
        else if (b)
            into_.Push(link);
    }
}

void Selection::Forget()
{
    // The elements' marks and the menu are left as they are.
    members_.clear();
    memberSet_.clear();
    link_ = nullptr;
    from_.Clear();
    into_.Clear();
    inner_.Clear();
    selectedKind_.clear();
    selectedId_ = -1;
}

void Selection::EnableSelectionItems()
{
    MainMenu* menu = editor_.MenuBar();
    // A lone selected link is not Empty but has Size 0, so it enables groups 1 and 7 and leaves 8
    // and 14 as they were.
    if (!menu || Empty())
        return;
    menu->EnableItems(MenuGroup::Selection);
    menu->EnableItems(MenuGroup::Delete);
    if (Size() == 1) {
        menu->EnableItems(MenuGroup::Properties);
        menu->DisableItems(MenuGroup::MassEdit);
    } else if (Size() > 1) {
        menu->EnableItems(MenuGroup::MassEdit);
        menu->DisableItems(MenuGroup::Properties);
    }
}

} // namespace kelvor
