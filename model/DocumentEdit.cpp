#include "model/DocumentEdit.h"

#include <algorithm>
#include <unordered_map>

#include "model/Block.h"
#include "model/Document.h"
#include "model/Link.h"
#include "model/Node.h"

namespace kelvor {

namespace {

enum { ListAdded, ListChanged, ListRemoved };

} // namespace

struct DocumentEdit::Pending {
    EditChanges changes;
    // Which of the three lists each recorded item is in: an edit of the
    // whole diagram records every element, and a search of the lists per
    // item would make it quadratic.
    std::unordered_map<const DiagramItem*, int> listOf;
    // Items left in Changed or Added by a later removal, taken out at the
    // commit in one pass (one by one, a large edit would be quadratic).
    bool stale = false;
    bool modifies = false;
    std::vector<std::unique_ptr<DiagramItem>> removed; // kept alive until reported
};

namespace {

// Keeps the items of `list` that are still recorded in it.
void KeepOnly(std::vector<const DiagramItem*>& list, int in,
              const std::unordered_map<const DiagramItem*, int>& listOf)
{
    list.erase(std::remove_if(list.begin(), list.end(),
                              [&](const DiagramItem* item) {
                                  const auto it = listOf.find(item);
                                  return it == listOf.end() || it->second != in;
                              }),
               list.end());
}

} // namespace

DocumentEdit::DocumentEdit(Document& doc, Kind kind) : doc_(doc), kind_(kind)
{
    if (doc_.OpenEdit) {
        outer_ = doc_.OpenEdit;
    } else {
        pending_ = std::make_unique<Pending>();
        doc_.OpenEdit = this;
    }
    Root()->pending_->modifies |= kind_ == Kind::ChangesDiagram;
}

DocumentEdit::~DocumentEdit()
{
    Commit();
}

DocumentEdit* DocumentEdit::Root()
{
    DocumentEdit* edit = this;
    while (edit->outer_)
        edit = edit->outer_;
    return edit;
}

void DocumentEdit::Record(const DiagramItem* item, int list)
{
    Pending& p = *Root()->pending_;
    EditChanges& c = p.changes;
    const auto known = p.listOf.find(item);
    const int in = known == p.listOf.end() ? -1 : known->second;
    switch (list) {
    case ListAdded:
        c.Added.push_back(item);
        p.listOf[item] = ListAdded;
        break;
    case ListChanged:
        if (in < 0) {
            c.Changed.push_back(item);
            p.listOf.emplace(item, ListChanged);
        }
        break;
    case ListRemoved:
        p.stale |= in == ListChanged || in == ListAdded;
        if (in == ListAdded) {
            p.listOf.erase(known); // came and went within the edit: nobody saw it
        } else {
            c.Removed.push_back(item);
            p.listOf[item] = ListRemoved;
        }
        c.Restacked = true;
        break;
    }
}

RBDBlockObj& DocumentEdit::NewBlock()
{
    RBDBlockObj& block = doc_.NewBlock();
    Record(&block, ListAdded);
    // Every node's object number moved up by one.
    for (const auto& node : doc_.Nodes)
        Record(node.get(), ListChanged);
    return block;
}

std::vector<RBDBlockObj*> DocumentEdit::NewBlocks(int count)
{
    std::vector<RBDBlockObj*> blocks = doc_.NewBlocks(count);
    for (RBDBlockObj* block : blocks)
        Record(block, ListAdded);
    if (!blocks.empty())
        for (const auto& node : doc_.Nodes)
            Record(node.get(), ListChanged);
    return blocks;
}

RBDNodeObj& DocumentEdit::NewNode()
{
    RBDNodeObj& node = doc_.NewNode();
    Record(&node, ListAdded);
    return node;
}

LinkObj& DocumentEdit::NewLink()
{
    LinkObj& link = doc_.NewLink();
    Record(&link, ListAdded);
    return link;
}

RBDBlockObj& DocumentEdit::AddBlock(std::unique_ptr<RBDBlockObj> block)
{
    RBDBlockObj& added = doc_.AddBlock(std::move(block));
    Record(&added, ListAdded);
    return added;
}

RBDNodeObj& DocumentEdit::AddNode(std::unique_ptr<RBDNodeObj> node)
{
    RBDNodeObj& added = doc_.AddNode(std::move(node));
    Record(&added, ListAdded);
    return added;
}

LinkObj& DocumentEdit::AddLink(std::unique_ptr<LinkObj> link)
{
    LinkObj& added = doc_.AddLink(std::move(link));
    Record(&added, ListAdded);
    return added;
}

void DocumentEdit::Remove(const DiagramItem& item)
{
    std::unique_ptr<DiagramItem> owned;
    if (const auto* block = dynamic_cast<const RBDBlockObj*>(&item))
        owned = doc_.RemoveBlock(*block);
    else if (const auto* node = dynamic_cast<const RBDNodeObj*>(&item))
        owned = doc_.RemoveNode(*node);
    else if (const auto* link = dynamic_cast<const LinkObj*>(&item))
        owned = doc_.RemoveLink(*link);
    if (!owned)
        return; // not in the drawing (already removed, or the template)
    Record(owned.get(), ListRemoved);
    Root()->pending_->removed.push_back(std::move(owned));
}

void DocumentEdit::Remove(const std::vector<const DiagramItem*>& items)
{
    for (std::unique_ptr<DiagramItem>& owned : doc_.RemoveItems(items)) {
        Record(owned.get(), ListRemoved);
        Root()->pending_->removed.push_back(std::move(owned));
    }
}

void DocumentEdit::RemoveAllElements()
{
    while (!doc_.Links.empty())
        Remove(*doc_.Links.back());
    while (!doc_.Nodes.empty())
        Remove(*doc_.Nodes.back());
    while (!doc_.Blocks.empty())
        Remove(*doc_.Blocks.back());
}

void DocumentEdit::Changed(const DiagramItem& item)
{
    Record(&item, ListChanged);
}

void DocumentEdit::Restacked()
{
    Root()->pending_->changes.Restacked = true;
}

void DocumentEdit::SettingsChanged()
{
    Root()->pending_->changes.Settings = true;
}

void DocumentEdit::Commit()
{
    if (!open_)
        return;
    open_ = false;
    if (outer_)
        return; // the outermost edit reports
    doc_.OpenEdit = nullptr;
    Pending& p = *pending_;
    EditChanges& c = p.changes;
    if (p.stale) {
        KeepOnly(c.Added, ListAdded, p.listOf);
        KeepOnly(c.Changed, ListChanged, p.listOf);
    }
    if (!c.Added.empty())
        c.Restacked = true;
    if (p.modifies && !c.Empty()) {
        doc_.DiagramModified = 1;
        c.Modified = true;
    }
    if (doc_.Observer && !c.Empty())
        doc_.Observer->DocumentEdited(doc_, c);
    p.removed.clear(); // only now may the removed elements go
}

} // namespace kelvor
