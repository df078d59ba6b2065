#include "model/Document.h"

#include <algorithm>
#include <cstddef>

#include "model/Block.h"
#include "model/Link.h"
#include "model/Node.h"
#include "model/Pools.h"

namespace kelvor {

namespace {

// Finds the element with the given Id; tries the usual place (Id - 1) first.
template <class T>
T* FindById(const std::vector<std::unique_ptr<T>>& list, int id)
{
    if (id >= 1 && static_cast<std::size_t>(id) <= list.size()) {
        T* guess = list[static_cast<std::size_t>(id - 1)].get();
        if (guess->Id == id)
            return guess;
    }
    for (const auto& item : list)
        if (item->Id == id)
            return item.get();
    return nullptr;
}

// Searches from the newest: taking a whole drawing down goes from the last
// element back, and then every search ends at once.
template <class T>
std::unique_ptr<T> Detach(std::vector<std::unique_ptr<T>>& list, const T& item)
{
    const auto it = std::find_if(list.rbegin(), list.rend(),
                                 [&item](const std::unique_ptr<T>& p) { return p.get() == &item; });
    if (it == list.rend())
        return nullptr;
    std::unique_ptr<T> owned = std::move(*it);
    list.erase(std::next(it).base());
    return owned;
}

} // namespace

Document::Document()
{
    DefaultBlock = std::make_unique<RBDBlockObj>();
    DefaultBlock->Doc = this;
    DefaultBlock->SetIdentity("RBDBlock", 0, 0);
    DefaultBlock->Hidden = true;
    ChildOrder.Reset(DefaultBlock.get());
    DefaultBlock->SetBlockData(DefaultBlockTemplateData());
}

Document::~Document() = default;

int Document::ShowAlert(const std::vector<std::string>& lines, bool offerCancel, bool yesNo,
                        bool isError)
{
    return Alerts ? Alerts->ShowAlert(lines, offerCancel, yesNo, isError) : 1;
}

void Document::Refresh(const DiagramItem& item)
{
    if (RefreshItem)
        RefreshItem(item);
}

RBDBlockObj* Document::FindBlock(int id) const
{
    if (id == 0)
        return DefaultBlock.get();
    return FindById(Blocks, id);
}

RBDNodeObj* Document::FindNode(int id) const
{
    return FindById(Nodes, id);
}

LinkObj* Document::FindLink(int id) const
{
    return FindById(Links, id);
}

RBDBasicObj* Document::FindElement(const std::string& kind, int id) const
{
    if (kind == "RBDBlock")
        return FindBlock(id);
    if (kind == "RBDNode")
        return FindNode(id);
    return nullptr;
}

DiagramItem* Document::FindChild(const std::string& kind, int id) const
{
    if (kind == "RBDLink")
        return FindLink(id);
    return FindElement(kind, id);
}

RBDBasicObj* Document::FindByNumber(int elementNumber) const
{
    for (const auto& block : Blocks)
        if (block->ElementNumber == elementNumber)
            return block.get();
    for (const auto& node : Nodes)
        if (node->ElementNumber == elementNumber)
            return node.get();
    return nullptr;
}

void Document::InsertAfterTemplate(DiagramItem* item)
{
    ChildOrder.PlaceAboveTemplate(item);
}

void Document::InsertBeforeTemplate(DiagramItem* item)
{
    ChildOrder.PlaceBeneathTemplate(item);
}

void Document::StackAfterTemplate(DiagramItem* item)
{
    RemoveFromChildOrder(item);
    InsertAfterTemplate(item);
}

void Document::StackBeforeTemplate(DiagramItem* item)
{
    RemoveFromChildOrder(item);
    InsertBeforeTemplate(item);
}

void Document::RemoveFromChildOrder(const DiagramItem* item)
{
    ChildOrder.Remove(item);
}

RBDBlockObj& Document::AddBlock(std::unique_ptr<RBDBlockObj> block)
{
    block->Doc = this;
    Blocks.push_back(std::move(block));
    InsertAfterTemplate(Blocks.back().get());
    return *Blocks.back();
}

RBDNodeObj& Document::AddNode(std::unique_ptr<RBDNodeObj> node)
{
    node->Doc = this;
    Nodes.push_back(std::move(node));
    InsertAfterTemplate(Nodes.back().get());
    return *Nodes.back();
}

LinkObj& Document::AddLink(std::unique_ptr<LinkObj> link)
{
    link->Doc = this;
    Links.push_back(std::move(link));
    InsertBeforeTemplate(Links.back().get());
    return *Links.back();
}

std::unique_ptr<RBDBlockObj> Document::RemoveBlock(const RBDBlockObj& block)
{
    RemoveFromChildOrder(&block);
    return Detach(Blocks, block);
}

std::unique_ptr<RBDNodeObj> Document::RemoveNode(const RBDNodeObj& node)
{
    RemoveFromChildOrder(&node);
    return Detach(Nodes, node);
}

std::unique_ptr<LinkObj> Document::RemoveLink(const LinkObj& link)
{
    RemoveFromChildOrder(&link);
    return Detach(Links, link);
}

RBDBlockObj& Document::NewBlock()
{
    ++NumBlocks;
    ++NumObjects;
    RBDBlockObj& block = AddBlock(std::make_unique<RBDBlockObj>());
    block.SetIdentity("RBDBlock", NumBlocks, NumBlocks);
    // Blocks come first in the object numbering: every node moves up by one.
    for (const auto& node : Nodes)
        ++node->ElementNumber;
    return block;
}

void Document::UndoNewElement(const RBDBasicObj& newest)
{
    --NumObjects;
    if (newest.RefName != "RBDBlock") {
        --NumNodes;
        return;
    }
    --NumBlocks;
    for (const auto& node : Nodes)
        --node->ElementNumber;
}

RBDNodeObj& Document::NewNode()
{
    ++NumNodes;
    ++NumObjects;
    RBDNodeObj& node = AddNode(std::make_unique<RBDNodeObj>());
    node.SetIdentity("RBDNode", NumNodes, NumObjects);
    return node;
}

LinkObj& Document::NewLink()
{
    ++NumLinks;
    LinkObj& link = AddLink(std::make_unique<LinkObj>());
    link.RefName = "RBDLink";
    link.Id = NumLinks;
    return link;
}

} // namespace kelvor
