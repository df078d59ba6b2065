#include "editor/Selection.h"

#include <algorithm>

#include "editor/Editor.h"
#include "model/Block.h"
#include "model/DocumentEdit.h"
#include "model/Link.h"
#include "model/Node.h"

namespace kelvor {

namespace {

bool IsIn(const std::vector<LinkObj*>& group, const LinkObj* link)
{
    return std::find(group.begin(), group.end(), link) != group.end();
}

void Drop(std::vector<LinkObj*>& group, const LinkObj* link)
{
    group.erase(std::remove(group.begin(), group.end(), link), group.end());
}

} // namespace

bool Selection::Contains(const RBDBasicObj& element) const
{
    return std::find(members_.begin(), members_.end(), &element) != members_.end();
}

int Selection::NumSelectedBlocks() const
{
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
    ids.reserve(inner_.size());
    for (const LinkObj* link : inner_)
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
        UnselectLink();
        selectedKind_.clear();
        selectedId_ = -1;
    }
    selectedKind_ = element.RefName;
    selectedId_ = element.Id;
    if (Contains(element))
        return false;
    Mark(element, 1);
    // Highest object number first; an equal number goes before the older member.
    const auto at = std::find_if(members_.begin(), members_.end(), [&element](const RBDBasicObj* m) {
        return element.ElementNumber >= m->ElementNumber;
    });
    members_.insert(at, &element);
    return true;
}

void Selection::Remove(RBDBasicObj& element)
{
    selectedKind_ = element.RefName;
    selectedId_ = element.Id;
    if (!Contains(element))
        return;
    Mark(element, 0);
    members_.erase(std::find(members_.begin(), members_.end(), &element));
    CollectLinks(element, false);
}

void Selection::CollectLinks(const RBDBasicObj& element, bool adding)
{
    for (const auto& owned : editor_.Doc().Links) {
        LinkObj* link = owned.get();
        if (link->StartsAt(element)) {
            if (adding) {
                if (IsIn(into_, link)) {
                    Drop(into_, link);
                    inner_.push_back(link);
                } else if (!IsIn(from_, link) && !IsIn(inner_, link)) {
                    from_.push_back(link);
                }
            } else if (IsIn(inner_, link)) {
                Drop(inner_, link);
                into_.push_back(link);
            } else {
                Drop(from_, link);
            }
        } else if (link->EndsAt(element)) {
            if (adding) {
                if (IsIn(from_, link)) {
                    Drop(from_, link);
                    inner_.push_back(link);
                } else if (!IsIn(into_, link) && !IsIn(inner_, link)) {
                    into_.push_back(link);
                }
            } else if (IsIn(inner_, link)) {
                Drop(inner_, link);
                from_.push_back(link);
            } else {
                Drop(into_, link);
            }
        }
    }
}

void Selection::SelectLink(LinkObj& link)
{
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
        DocumentEdit edit(editor_.Doc(), DocumentEdit::Kind::ViewOnly);
        for (RBDBasicObj* element : members_) {
            element->SetSelected(0);
            edit.Changed(*element);
        }
        UnselectLink();
    }
    members_.clear();
    from_.clear();
    into_.clear();
    inner_.clear();
    selectedKind_.clear();
    selectedId_ = -1;
    if (MainMenu* menu = editor_.MenuBar())
        menu->DisableGroups(SelectionGroups);
}

void Selection::SelectAll()
{
    Clear();
    Document& doc = editor_.Doc();
    DocumentEdit edit(doc, DocumentEdit::Kind::ViewOnly);
    for (int i = 1; i <= doc.NumBlocks; ++i)
        if (RBDBlockObj* block = doc.FindBlock(i))
            AddMember(*block);
    for (int i = 1; i <= doc.NumNodes; ++i)
        if (RBDNodeObj* node = doc.FindNode(i))
            AddMember(*node);
    // Every link lies within the selection now; keep them in number order.
    for (int i = 1; i <= doc.NumLinks; ++i)
        if (LinkObj* link = doc.FindLink(i))
            inner_.push_back(link);
    edit.Commit();
    EnableSelectionItems();
}

void Selection::SelectInside(double x0, double y0, double x1, double y1)
{
    if (x0 > x1)
        std::swap(x0, x1);
    if (y0 > y1)
        std::swap(y0, y1);
    if (x0 <= 1.0)
        x0 = 0.0;
    if (y0 <= 1.0)
        y0 = 0.0;
    if (x1 >= 119.0)
        x1 = 120.0;
    if (y1 >= 79.0)
        y1 = 80.0;
    const auto inside = [&](const RBDBasicObj& e) {
        return x0 <= e.PositionX && e.PositionX + 0.8 <= x1 && y0 <= e.PositionY - 0.6 &&
               e.PositionY <= y1;
    };
    Document& doc = editor_.Doc();
    // The link groups are rebuilt once at the end, not after every element.
    DocumentEdit edit(doc, DocumentEdit::Kind::ViewOnly);
    for (int i = doc.NumNodes; i >= 1; --i)
        if (RBDNodeObj* node = doc.FindNode(i); node && inside(*node))
            AddMember(*node);
    for (int i = doc.NumBlocks; i >= 1; --i)
        if (RBDBlockObj* block = doc.FindBlock(i); block && inside(*block))
            AddMember(*block);
    edit.Commit();
    RebuildLinkGroups();
}

void Selection::RebuildLinkGroups()
{
    from_.clear();
    into_.clear();
    inner_.clear();
    const Document& doc = editor_.Doc();
    for (int i = 1; i <= doc.NumLinks; ++i) {
        LinkObj* link = doc.FindLink(i);
        if (!link)
            continue;
        const RBDBasicObj* from = doc.FindElement(link->FromKind, link->FromId);
        const RBDBasicObj* to = doc.FindElement(link->ToKind, link->ToId);
        const bool a = from && from->SelectedMark;
        const bool b = to && to->SelectedMark;
        if (a && b)
            inner_.push_back(link);
        else if (a)
            from_.push_back(link);
        else if (b)
            into_.push_back(link);
    }
}

void Selection::Forget()
{
    members_.clear();
    link_ = nullptr;
    from_.clear();
    into_.clear();
    inner_.clear();
    selectedKind_.clear();
    selectedId_ = -1;
}

void Selection::EnableSelectionItems()
{
    MainMenu* menu = editor_.MenuBar();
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
