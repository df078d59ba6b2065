#include "editor/DiagramScene.h"

#include <algorithm>
#include <unordered_set>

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
    Clear();
}

void DiagramScene::Clear()
{
    for (auto& [model, item] : items_) {
        removeItem(item);
        delete item;
    }
    items_.clear();
}

void DiagramScene::SetDocument(const Document* doc)
{
    Clear();
    doc_ = doc;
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

void DiagramScene::Sync()
{
    if (!doc_) {
        Clear();
        return;
    }
    std::unordered_set<const DiagramItem*> present(doc_->ChildOrder.begin(),
                                                   doc_->ChildOrder.end());
    for (auto it = items_.begin(); it != items_.end();) {
        if (!present.count(it->first)) {
            removeItem(it->second);
            delete it->second;
            it = items_.erase(it);
        } else {
            ++it;
        }
    }
    double z = 0.0;
    for (const DiagramItem* model : doc_->ChildOrder) {
        if (model == doc_->DefaultBlock.get())
            continue; // the template is never drawn
        ElementItem*& item = items_[model];
        if (!item) {
            item = MakeItem(*model);
            if (!item) {
                items_.erase(model);
                continue;
            }
            addItem(item);
        }
        item->setZValue(z);
        z += 1.0;
        item->Sync(look_);
    }
}

void DiagramScene::RefreshItem(const DiagramItem& item)
{
    auto it = items_.find(&item);
    if (it == items_.end()) {
        Sync();
        return;
    }
    it->second->Sync(look_);
}

void DiagramScene::SetLook(const SceneLook& look)
{
    look_ = look;
    for (auto& [model, item] : items_)
        item->Sync(look_);
}

std::vector<ElementItem*> DiagramScene::ElementItems() const
{
    std::vector<ElementItem*> out;
    out.reserve(items_.size());
    for (const auto& [model, item] : items_)
        out.push_back(item);
    std::sort(out.begin(), out.end(),
              [](const ElementItem* a, const ElementItem* b) { return a->zValue() < b->zValue(); });
    return out;
}

ElementItem* DiagramScene::FindItem(const std::string& kind, int id) const
{
    for (const auto& [model, item] : items_)
        if (model->RefName == kind && model->Id == id)
            return item;
    return nullptr;
}

} // namespace kelvor
