#pragma once
// The diagram as a QGraphicsScene in world units (scene x = world x, scene y =
// 80 - world y). It holds one item per block, node and link of the document,
// stacked in the document's child order, above the grid.
//
// Items paint straight from their model elements: code that removes elements
// from the document calls Sync() (Editor::RefreshDrawing) before control goes
// back to the event loop.

#include <QGraphicsScene>

#include <string>
#include <unordered_map>
#include <vector>

#include "editor/DiagramItems.h"

namespace kelvor {

class Document;
class DiagramItem;

class DiagramScene : public QGraphicsScene {
    Q_OBJECT
public:
    explicit DiagramScene(QObject* parent = nullptr);
    ~DiagramScene() override;

    // Shows this document (null: an empty drawing).
    void SetDocument(const Document* doc);
    const Document* ShownDocument() const { return doc_; }

    // Brings the items in line with the document: removes items of elements that
    // left it, adds items for new ones, restacks and resyncs every item.
    void Sync();
    // Redraws one element (adds its item when it is new).
    void RefreshItem(const DiagramItem& item);

    // Label sizes follow the zoom; blocks take status colours while animated.
    void SetLook(const SceneLook& look);
    const SceneLook& Look() const { return look_; }

    // Element items in stacking order, bottom first (the hidden template has no
    // visible item and is left out).
    std::vector<ElementItem*> ElementItems() const;
    // The item of ("RBDBlock" | "RBDNode" | "RBDLink", id), or null.
    ElementItem* FindItem(const std::string& kind, int id) const;

    // Stacking value of the grid: beneath every element.
    static constexpr double GridZ = -1000.0;

private:
    ElementItem* MakeItem(const DiagramItem& item);
    void Clear();

    const Document* doc_ = nullptr;
    SceneLook look_;
    std::unordered_map<const DiagramItem*, ElementItem*> items_;
};

} // namespace kelvor
