#pragma once
// The diagram as a QGraphicsScene in world units (scene x = world x, scene y =
// 80 - world y). It holds one item per block, node and link of the document,
// stacked in the document's child order, above the grid.
//
// The scene observes its document: every committed DocumentEdit tells it which
// elements came, went or changed, and it adds, drops and resyncs their items
// then, while removed elements are still alive, so no item outlives its element.

#include <QGraphicsScene>

#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "editor/DiagramItems.h"
#include "model/DocumentEdit.h"

namespace kelvor {

class Document;
class DiagramItem;

class DiagramScene : public QGraphicsScene, public DocumentObserver {
    Q_OBJECT
public:
    explicit DiagramScene(QObject* parent = nullptr);
    ~DiagramScene() override;

    // Shows this document and observes its edits (null: an empty drawing).
    void SetDocument(Document* doc);
    const Document* ShownDocument() const { return doc_; }

    // Follows one committed edit of the shown document.
    void DocumentEdited(const Document& doc, const EditChanges& changes) override;

    // Rebuilds every item from the document (a document filled outside the edit
    // path, such as one built or read whole).
    void Sync();
    // Redraws one element's item (run-time redraws such as animation colours);
    // an element the scene does not show is left alone.
    void RefreshItem(const DiagramItem& item);

    // Label sizes follow the zoom; blocks take status colours while animated.
    void SetLook(const SceneLook& look);
    const SceneLook& Look() const { return look_; }

    // Element items in stacking order, bottom first (the hidden template has no
    // visible item and is left out).
    std::vector<ElementItem*> ElementItems() const;
    // The item of ("RBDBlock" | "RBDNode" | "RBDLink", id) of the shown
    // document, or null.
    ElementItem* FindItem(const std::string& kind, int id) const;
    // The item of this element, or null.
    ElementItem* ItemOf(const DiagramItem& model) const;

    // Stacking value of the grid: beneath every element.
    static constexpr double GridZ = -1000.0;
    // An edit that takes at least this many items away clears the scene and
    // builds what stays anew instead of removing the items one by one (each
    // removal costs about 1/2000 of building the whole drawing).
    static constexpr std::size_t RebuildAfterRemovals = 2000;
    void SetRebuildAfterRemovals(std::size_t count) { rebuildAfter_ = count; }

private:
    ElementItem* MakeItem(const DiagramItem& item);
    void AddItemFor(const DiagramItem& model);
    void DropItemOf(const DiagramItem* model);
    // Z values in the document's child order.
    void Restack();
    void Clear();
    // Clears the scene and makes the items of what stays after the edit and
    // of what it added.
    void Rebuild(const EditChanges& changes);
    // The item is an element's picture or labels in this drawing (not a
    // gesture's element in hand).
    bool Draws(const QGraphicsItem& item) const;

    Document* doc_ = nullptr;
    SceneLook look_;
    std::size_t rebuildAfter_ = RebuildAfterRemovals;
    struct Shown {
        ElementItem* item = nullptr;
        std::uint64_t added = 0; // when it came into the scene: its labels stack so
    };
    std::unordered_map<const DiagramItem*, Shown> items_;
    std::uint64_t nextAdded_ = 0;
};

} // namespace kelvor
