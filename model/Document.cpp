/*
 * Owns one diagram's blocks, nodes and links in vectors kept in the order added, plus a hidden
 * template block, Id 0, that is in no list. A lookup by Id or object number tries position Id - 1
 * first, then a lazily built position table, then a linear scan. Every add, remove or renumbering
 * must clear the matching Fresh flag, either here or through the identity and ends notifications.
 * LinksAt keeps its own table of links per end. The stacking order keeps links before the template
 * and blocks and nodes after it, and the Add, Remove and Stack calls keep it in step with the
 * lists.
 */
#include "model/Document.h"

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <unordered_map>

#include "model/Block.h"
#include "model/Link.h"
#include "model/Node.h"
#include "model/Pools.h"

namespace kelvor {

namespace {

// The table's keys cover the Ids and object numbers a diagram of `count`
// elements normally has; an element with a key beyond it is searched for.
std::size_t TableSize(std::size_t count)
{
    // Example: 10 elements give 36 keys, 0..35; an element with Id 40 is found only by the linear
    // scan.
    return 2 * count + 16;
}

void Note(std::vector<int>& at, int key, std::size_t position, bool negative)
{
    // Skipping a taken key makes the first element in list order win a duplicate key. Negative and
    // oversized keys are left to the scan.
    if (key < 0 || static_cast<std::size_t>(key) >= at.size() ||
        at[static_cast<std::size_t>(key)] != 0)
        return; // the first element with the key is the one found
    // Position + 1 lets 0 mean none. Nodes are stored negated in the shared number table: a node
    // at position 0 with number 7 stores -1 at [7].
    const int value = static_cast<int>(position) + 1;
    at[static_cast<std::size_t>(key)] = negative ? -value : value;
}

template <class T>
void IndexIds(const std::vector<std::unique_ptr<T>>& list, std::vector<int>& at)
{
    at.assign(TableSize(list.size()), 0);
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i])
            Note(at, list[i]->Id, i, false);
}

// Finds the element with the given Id: at the usual place (Id - 1) first,
// then by the table (made again when out of date or wrong), else the first
// in the list.
template <class T>
T* FindById(const std::vector<std::unique_ptr<T>>& list, std::vector<int>& at, bool& fresh, int id)
{
    // Elements usually sit at Id - 1, so most lookups need no table.
    if (id >= 1 && static_cast<std::size_t>(id) <= list.size()) {
        T* guess = list[static_cast<std::size_t>(id - 1)].get();
        if (guess && guess->Id == id)
            return guess;
    }
    if (id >= 0) {
        // A table entry is checked against the element it names. On a mismatch the table is
        // rebuilt once and read again. A 0 in a fresh table is taken as absence, so every identity
        // change must clear Fresh.
        for (int pass = 0; pass < 2; ++pass) {
            if (!fresh) {
                IndexIds(list, at);
                fresh = true;
            }
            // An Id past the table leaves the loop for the linear scan.
            if (static_cast<std::size_t>(id) >= at.size())
                break;
            const int value = at[static_cast<std::size_t>(id)];
            if (value == 0)
                return nullptr;
            const auto position = static_cast<std::size_t>(value - 1);
            T* found = position < list.size() ? list[position].get() : nullptr;
            if (found && found->Id == id)
                return found;
            fresh = false; // changed behind the table's back: once more
        }
        // Both passes missed inside the table, so the element is absent.
        if (static_cast<std::size_t>(id) < at.size())
            return nullptr;
    }
    // Negative Ids and Ids past the table are found only here.
    for (const auto& item : list)
        if (item && item->Id == id)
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
    // std::next(it).base() is the forward iterator to the element it points at. An item not in the
    // list gives nullptr.
    list.erase(std::next(it).base());
    return owned;
}

} // namespace

Document::Document()
{
    DefaultBlock = std::make_unique<RBDBlockObj>();
    // SetIdentity reports changes to the element's document, so Doc is set first.
    DefaultBlock->Doc = this;
    DefaultBlock->SetIdentity("RBDBlock", 0, 0);
    DefaultBlock->Hidden = true;
    // Reset comes before any element is added, since insertions are placed relative to the
    // template.
    ChildOrder.Reset(DefaultBlock.get());
    DefaultBlock->SetBlockData(DefaultBlockTemplateData());
}

Document::~Document() = default;

int Document::ShowAlert(const std::vector<std::string>& lines, bool offerCancel, bool yesNo,
                        bool isError)
{
    // With no alert service every alert is answered with 1.
    return Alerts ? Alerts->ShowAlert(lines, offerCancel, yesNo, isError) : 1;
}

void Document::Refresh(const DiagramItem& item)
{
    if (RefreshItem)
        RefreshItem(item);
}

RBDBlockObj* Document::FindBlock(int id) const
{
    // The template is in no list or table, so Id 0 is answered here.
    if (id == 0)
        return DefaultBlock.get();
    return FindById(Blocks, blockIds_.At, blockIds_.Fresh, id);
}

RBDNodeObj* Document::FindNode(int id) const
{
    return FindById(Nodes, nodeIds_.At, nodeIds_.Fresh, id);
}

LinkObj* Document::FindLink(int id) const
{
    return FindById(Links, linkIds_.At, linkIds_.Fresh, id);
}

void Document::ElementIdentityChanged() const
{
    // A renumbered element may be a block or a node, and object numbers span both, so all three
    // tables go stale.
    blockIds_.Fresh = nodeIds_.Fresh = numbers_.Fresh = false;
}

void Document::LinkIdentityChanged() const
{
    linkIds_.Fresh = false;
}

void Document::LinkEndsChanged() const
{
    linkEnds_.Fresh = false;
}

const std::vector<LinkObj*>& Document::LinksAt(const std::string& kind, int id) const
{
    static const std::vector<LinkObj*> none;
    LinkEndTable& t = linkEnds_;
    // A list of links changed behind the table's back shows in its length.
    if (!t.Fresh || t.Count != Links.size()) {
        // Kinds is a short list of kind names, with one map per kind at the same index in At.
        t.Kinds.clear();
        t.At.clear();
        auto at = [&t](const std::string& k, int i) -> std::vector<LinkObj*>& {
            std::size_t n = 0;
            while (n < t.Kinds.size() && t.Kinds[n] != k)
                ++n;
            if (n == t.Kinds.size()) {
                t.Kinds.push_back(k);
                t.At.emplace_back();
            }
            return t.At[n][i];
        };
        for (const auto& link : Links) {
            if (!link)
                continue;
            std::vector<LinkObj*>& from = at(link->FromKind, link->FromId);
            from.push_back(link.get());
            std::vector<LinkObj*>& to = at(link->ToKind, link->ToId);
            if (&to != &from) // a link back to its own start is listed once
                to.push_back(link.get());
        }
        // Count lets the length check above notice a link added or removed without a notification.
        t.Count = Links.size();
        t.Fresh = true;
    }
    for (std::size_t n = 0; n < t.Kinds.size(); ++n) {
        if (t.Kinds[n] != kind)
            continue;
        const auto it = t.At[n].find(id);
        // The returned reference points into the table and holds only until the next rebuild.
        // Unknown kinds and ids share the static empty list.
        return it == t.At[n].end() ? none : it->second;
    }
    return none;
}

RBDBasicObj* Document::FindElement(const std::string& kind, int id) const
{
    if (kind == "RBDBlock")
        return FindBlock(id);
    if (kind == "RBDNode")
        return FindNode(id);
    // Any other kind, "RBDLink" included, gives nullptr.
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
    // Positive values index Blocks and negative ones Nodes: -3 is Nodes[2].
    auto at = [this](int value) -> RBDBasicObj* {
        const auto position = static_cast<std::size_t>(std::abs(value) - 1);
        if (value > 0)
            return position < Blocks.size() ? Blocks[position].get() : nullptr;
        return position < Nodes.size() ? Nodes[position].get() : nullptr;
    };
    if (elementNumber >= 0) {
        for (int pass = 0; pass < 2; ++pass) {
            if (!numbers_.Fresh) {
                // Blocks first: a block is found before a node with its number.
                numbers_.At.assign(TableSize(Blocks.size() + Nodes.size()), 0);
                for (std::size_t i = 0; i < Blocks.size(); ++i)
                    if (Blocks[i])
                        Note(numbers_.At, Blocks[i]->ElementNumber, i, false);
                for (std::size_t i = 0; i < Nodes.size(); ++i)
                    if (Nodes[i])
                        Note(numbers_.At, Nodes[i]->ElementNumber, i, true);
                numbers_.Fresh = true;
            }
            if (static_cast<std::size_t>(elementNumber) >= numbers_.At.size())
                break;
            const int value = numbers_.At[static_cast<std::size_t>(elementNumber)];
            if (value == 0)
                return nullptr;
            RBDBasicObj* found = at(value);
            if (found && found->ElementNumber == elementNumber)
                return found;
            // A mismatch rebuilds the table once, as in FindById.
            numbers_.Fresh = false;
        }
        if (static_cast<std::size_t>(elementNumber) < numbers_.At.size())
            return nullptr;
    }
    // Blocks are scanned first, matching the table's preference for a block.
    for (const auto& block : Blocks)
        if (block && block->ElementNumber == elementNumber)
            return block.get();
    for (const auto& node : Nodes)
        if (node && node->ElementNumber == elementNumber)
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
    // Removing first keeps the item in the order only once.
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
    // The new element may hold any Id or number, so both of its tables go stale.
    blockIds_.Fresh = numbers_.Fresh = false;
    Blocks.push_back(std::move(block));
    InsertAfterTemplate(Blocks.back().get());
    return *Blocks.back();
}

RBDNodeObj& Document::AddNode(std::unique_ptr<RBDNodeObj> node)
{
    node->Doc = this;
    nodeIds_.Fresh = numbers_.Fresh = false;
    Nodes.push_back(std::move(node));
    InsertAfterTemplate(Nodes.back().get());
    return *Nodes.back();
}

LinkObj& Document::AddLink(std::unique_ptr<LinkObj> link)
{
    link->Doc = this;
    // A new link adds ends, so the ends table goes stale as well as the Id table.
    linkIds_.Fresh = linkEnds_.Fresh = false;
    Links.push_back(std::move(link));
    InsertBeforeTemplate(Links.back().get());
    return *Links.back();
}

std::unique_ptr<RBDBlockObj> Document::RemoveBlock(const RBDBlockObj& block)
{
    // Taken out of the stacking order while the pointer is still known valid. If the block is not
    // in Blocks, Detach gives nullptr, though the tables are still marked stale.
    RemoveFromChildOrder(&block);
    blockIds_.Fresh = numbers_.Fresh = false;
    return Detach(Blocks, block);
}

std::unique_ptr<RBDNodeObj> Document::RemoveNode(const RBDNodeObj& node)
{
    RemoveFromChildOrder(&node);
    nodeIds_.Fresh = numbers_.Fresh = false;
    return Detach(Nodes, node);
}

std::unique_ptr<LinkObj> Document::RemoveLink(const LinkObj& link)
{
    RemoveFromChildOrder(&link);
    linkIds_.Fresh = linkEnds_.Fresh = false;
    return Detach(Links, link);
}

std::vector<std::unique_ptr<DiagramItem>>
Document::RemoveItems(const std::vector<const DiagramItem*>& items)
{
    std::unordered_map<const DiagramItem*, std::unique_ptr<DiagramItem>> taken;
    taken.reserve(items.size());
    // A duplicate item keeps one entry, since emplace leaves an existing key alone.
    for (const DiagramItem* item : items)
        taken.emplace(item, nullptr);
    // One pass over each list keeps the others in their order.
    auto sweep = [&taken](auto& list) {
        std::size_t kept = 0;
        bool any = false;
        for (std::size_t i = 0; i < list.size(); ++i) {
            const auto it = taken.find(list[i].get());
            // Testing list[i] keeps a null entry from matching a nullptr in items.
            if (it != taken.end() && list[i]) {
                it->second = std::move(list[i]);
                any = true;
            } else {
                if (kept != i)
                    list[kept] = std::move(list[i]);
                ++kept;
            }
        }
        // Survivors were moved down in order, so the tail holds only moved-from pointers.
        list.resize(kept);
        return any;
    };
    // Only lists that lost an element mark their tables stale.
    if (sweep(Blocks))
        blockIds_.Fresh = numbers_.Fresh = false;
    if (sweep(Nodes))
        nodeIds_.Fresh = numbers_.Fresh = false;
    if (sweep(Links))
        linkIds_.Fresh = linkEnds_.Fresh = false;
    std::vector<std::unique_ptr<DiagramItem>> out;
    for (const DiagramItem* item : items) {
        const auto it = taken.find(item);
        // Skips items not found, such as the template, foreign items or a duplicate's second copy
        // whose pointer has already moved out. Their stacking places are left alone.
        if (it == taken.end() || !it->second)
            continue;
        RemoveFromChildOrder(item);
        out.push_back(std::move(it->second));
    }
    return out;
}

RBDBlockObj& Document::NewBlock()
{
    ++NumBlocks;
    ++NumObjects;
    RBDBlockObj& block = AddBlock(std::make_unique<RBDBlockObj>());
    // Blocks come first in the numbering, so a block's object number equals its Id. Example: 2
    // blocks and a node numbered 3 give the new block Id 3 and number 3, and the node moves to 4.
    block.SetIdentity("RBDBlock", NumBlocks, NumBlocks);
    // Blocks come first in the object numbering: every node moves up by one.
    for (const auto& node : Nodes)
        ++node->ElementNumber;
    // Node numbers were changed directly, not through SetIdentity, so the number table is cleared
    // here.
    numbers_.Fresh = false;
    return block;
}

std::vector<RBDBlockObj*> Document::NewBlocks(int count)
{
    std::vector<RBDBlockObj*> blocks;
    for (int i = 0; i < count; ++i) {
        ++NumBlocks;
        ++NumObjects;
        RBDBlockObj& block = AddBlock(std::make_unique<RBDBlockObj>());
        block.SetIdentity("RBDBlock", NumBlocks, NumBlocks);
        blocks.push_back(&block);
    }
    // Blocks come first in the object numbering: every node moves up.
    for (const auto& node : Nodes)
        node->ElementNumber += std::max(count, 0);
    numbers_.Fresh = false;
    return blocks;
}

void Document::UndoNewElement(const RBDBasicObj& newest)
{
    --NumObjects;
    // Anything other than "RBDBlock" counts as a node. The counts simply go down, so this holds
    // only for the newest element.
    if (newest.RefName != "RBDBlock") {
        --NumNodes;
        return;
    }
    --NumBlocks;
    for (const auto& node : Nodes)
        --node->ElementNumber;
    numbers_.Fresh = false;
}

RBDNodeObj& Document::NewNode()
{
    ++NumNodes;
    ++NumObjects;
    RBDNodeObj& node = AddNode(std::make_unique<RBDNodeObj>());
    // NumObjects places the node after all blocks: 3 blocks and 1 node give the new node Id 2 and
    // number 5.
    node.SetIdentity("RBDNode", NumNodes, NumObjects);
    return node;
}

LinkObj& Document::NewLink()
{
    ++NumLinks;
    LinkObj& link = AddLink(std::make_unique<LinkObj>());
    link.RefName = "RBDLink";
    link.Id = NumLinks; // AddLink has put the lookup by Id out of date
    return link;
}

} // namespace kelvor
