#include "editor/DiagramScene.h"

#include <algorithm>
#include <cstdint>
#include <unordered_set>
#include <utility>
#include <vector>

#include "editor/DiagramView.h"
#include "model/Block.h"
#include "model/Document.h"
#include "model/Link.h"
#include "model/Node.h"

namespace kelvor {

DiagramScene::DiagramScene(QObject* parent) : QGraphicsScene(parent)
{
    // A margin around the world lets the view show past its edges when the
    // window is wider than the world's proportions.
    setSceneRect(QRectF(-2.0, -2.0, WorldWidth + 4.0, WorldHeight + 4.0));
    setItemIndexMethod(QGraphicsScene::NoIndex);
}

DiagramScene::~DiagramScene()
{
    if (doc_ && doc_->Observer == this)
        doc_->Observer = nullptr;
    Clear();
}

bool DiagramScene::Draws(const QGraphicsItem& item) const
{
    const auto* element = dynamic_cast<const ElementItem*>(&item);
    if (!element)
        if (const auto* labels = dynamic_cast<const LabelLayerItem*>(&item))
            element = labels->Owner();
    return element && ItemOf(element->Model()) == element;
}

void DiagramScene::Clear()
{
    if (items_.empty())
        return;
    // Taking items out one by one costs Qt a search and a shift of its item
    // lists each, quadratic in a large diagram; its own clear() takes them
    // from the front in linear time. So the items that are not the drawing's
    // (the grid, a gesture's cursor or element in hand) step out, the scene
    // is cleared and they come back.
    std::vector<QGraphicsItem*> others;
    for (QGraphicsItem* item : items())
        if (!item->parentItem() && !Draws(*item))
            others.push_back(item);
    // The labels are items of their own, which the scene now deletes in its
    // order (an element deleting its labels would take them out one by one).
    for (auto& [model, shown] : items_)
        shown.item->TakeLabels();
    items_.clear();
    for (QGraphicsItem* item : others)
        removeItem(item);
    clear();
    for (QGraphicsItem* item : others)
        addItem(item);
}

void DiagramScene::Rebuild(const EditChanges& changes)
{
    // What stays comes back in the order its items first came into the scene:
    // the labels, all at one height, stack in that order, and the drawing
    // looks as it did. The elements this edit added follow, in their order.
    const std::unordered_set<const DiagramItem*> gone(changes.Removed.begin(),
                                                      changes.Removed.end());
    std::vector<std::pair<std::uint64_t, const DiagramItem*>> staying;
    staying.reserve(items_.size());
    for (const auto& [model, shown] : items_)
        if (!gone.count(model))
            staying.emplace_back(shown.added, model);
    std::sort(staying.begin(), staying.end());
    Clear();

    std::vector<ElementItem*> made;
    made.reserve(staying.size() + changes.Added.size());
    const auto make = [&](const DiagramItem& model) {
        if (&model == doc_->DefaultBlock.get() || items_.count(&model))
            return;
        if (ElementItem* item = MakeItem(model)) {
            // Made whole before it enters the scene, which then draws it once.
            item->Sync(look_);
            items_.emplace(&model, Shown{item, nextAdded_++});
            made.push_back(item);
        }
    };
    for (const auto& entry : staying)
        make(*entry.second);
    for (const DiagramItem* model : changes.Added)
        make(*model);
    Restack();
    for (ElementItem* item : made)
        addItem(item);
}

void DiagramScene::SetDocument(Document* doc)
{
    if (doc_ && doc_->Observer == this)
        doc_->Observer = nullptr;
    Clear();
    doc_ = doc;
    if (doc_)
        doc_->Observer = this;
    Sync();
}

ElementItem* DiagramScene::MakeItem(const DiagramItem& item)
{
    if (const auto* block = dynamic_cast<const RBDBlockObj*>(&item))
        return new BlockItem(*block);
    if (const auto* node = dynamic_cast<const RBDNodeObj*>(&item))
        return new NodeItem(*node);
    if (const auto* link = dynamic_cast<const LinkObj*>(&item))
        return new LinkItem(*link);
    return nullptr;
}

void DiagramScene::AddItemFor(const DiagramItem& model)
{
    if (doc_ && &model == doc_->DefaultBlock.get())
        return; // the template is never drawn
    Shown& shown = items_[&model];
    if (!shown.item) {
        shown.item = MakeItem(model);
        if (!shown.item) {
            items_.erase(&model);
            return;
        }
        shown.added = nextAdded_++;
        addItem(shown.item);
    }
    shown.item->Sync(look_);
}

void DiagramScene::DropItemOf(const DiagramItem* model)
{
    const auto it = items_.find(model);
    if (it == items_.end())
        return;
    removeItem(it->second.item);
    delete it->second.item;
    items_.erase(it);
}

void DiagramScene::Restack()
{
    if (!doc_)
        return;
    double z = 0.0;
    for (const DiagramItem* model : doc_->ChildOrder) {
        const auto it = items_.find(model);
        if (it == items_.end())
            continue;
        it->second.item->setZValue(z);
        z += 1.0;
    }
}

void DiagramScene::Sync()
{
    if (!doc_) {
        Clear();
        return;
    }
    std::unordered_set<const DiagramItem*> present(doc_->ChildOrder.begin(),
                                                   doc_->ChildOrder.end());
    std::vector<const DiagramItem*> gone;
    for (const auto& [model, shown] : items_)
        if (!present.count(model))
            gone.push_back(model);
    for (const DiagramItem* model : gone)
        DropItemOf(model);
    for (const DiagramItem* model : doc_->ChildOrder)
        AddItemFor(*model);
    Restack();
}

void DiagramScene::DocumentEdited(const Document& doc, const EditChanges& changes)
{
    if (&doc != doc_)
        return;
    // Qt takes an item out of the scene by a search and a shift of its item
    // lists, which grow with the whole drawing. So when every item goes (a
    // close, an open over an open diagram) the scene is cleared at once; when
    // many go (a paste taken back, a large part deleted) it is cleared and
    // what stays is built anew, linear in the drawing; a few go one by one.
    std::size_t drawnGoing = 0;
    for (const DiagramItem* model : changes.Removed)
        drawnGoing += items_.count(model);
    if (drawnGoing > 0 && drawnGoing == items_.size()) {
        Clear();
    } else if (drawnGoing >= rebuildAfter_) {
        // Every item is made from the document as it is now, the elements
        // changed by this edit and the stacking with them.
        Rebuild(changes);
        return;
    } else {
        for (const DiagramItem* model : changes.Removed)
            DropItemOf(model);
    }
    for (const DiagramItem* model : changes.Added)
        AddItemFor(*model);
    for (const DiagramItem* model : changes.Changed) {
        const auto it = items_.find(model);
        if (it != items_.end())
            it->second.item->Sync(look_);
    }
    if (changes.Restacked)
        Restack();
}

void DiagramScene::RefreshItem(const DiagramItem& item)
{
    const auto it = items_.find(&item);
    if (it != items_.end())
        it->second.item->Sync(look_);
}

void DiagramScene::SetLook(const SceneLook& look)
{
    look_ = look;
    for (auto& [model, shown] : items_)
        shown.item->Sync(look_);
}

std::vector<ElementItem*> DiagramScene::ElementItems() const
{
    std::vector<ElementItem*> out;
    out.reserve(items_.size());
    for (const auto& [model, shown] : items_)
        out.push_back(shown.item);
    std::sort(out.begin(), out.end(),
              [](const ElementItem* a, const ElementItem* b) { return a->zValue() < b->zValue(); });
    return out;
}

ElementItem* DiagramScene::FindItem(const std::string& kind, int id) const
{
    // Through the document's lookups by number, not a walk over the items;
    // an item whose element has left the document within an edit not yet
    // committed is still shown, and searched for.
    if (const DiagramItem* model = doc_ ? doc_->FindChild(kind, id) : nullptr)
        if (ElementItem* item = ItemOf(*model))
            return item;
    for (const auto& [model, shown] : items_)
        if (model->RefName == kind && model->Id == id)
            return shown.item;
    return nullptr;
}

ElementItem* DiagramScene::ItemOf(const DiagramItem& model) const
{
    const auto it = items_.find(&model);
    return it == items_.end() ? nullptr : it->second.item;
}

} // namespace kelvor
