#pragma once
// The pictures of the diagram elements in the scene: blocks and event blocks,
// nodes and links. Each item paints from its model element, so it shows what
// the model holds after Sync(); items carry no movable or selectable flags.

#include <QGraphicsItem>
#include <QPainterPath>
#include <QString>

#include <vector>

namespace kelvor {

class DiagramItem;
class RBDBlockObj;
class RBDNodeObj;
class LinkObj;

// How the scene draws at the moment.
struct SceneLook {
    double Zoom = 24.0;    // for the label sizes
    bool Animated = false; // blocks in status colours (simulation screen)
};

// Size of the block and node pictures, world units. An element's drawing
// position is the top-left corner of its picture; its link anchor is the
// centre.
inline constexpr double SymbolWidth = 0.52;
inline constexpr double SymbolHeight = 0.42;
inline constexpr double NodeRadius = 0.2;

// Scene point of a world point (y up in the world, down in the scene).
QPointF WorldToScene(double x, double y);

// Stacking value of the element labels: above every element, link and the grid.
inline constexpr double LabelZ = 1.0e6;
// Stacking value of the links' arrowheads: above the labels, so that a name
// beside a block never hides which way a link into it runs.
inline constexpr double ArrowZ = LabelZ + 1.0;

class ElementItem;

// The labels of one element, drawn by the element above the whole drawing so
// that no link, arrowhead or grid line runs through a name. It is never picked:
// clicks reach the element beneath.
class LabelLayerItem : public QGraphicsItem {
public:
    explicit LabelLayerItem(ElementItem& owner);
    ~LabelLayerItem() override;
    QRectF boundingRect() const override { return bounds_; }
    QPainterPath shape() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option,
               QWidget* widget) override;
    void SetBounds(const QRectF& bounds);
    // Called by the owner as it goes.
    void Orphan() { owner_ = nullptr; }
    // The element whose labels these are (null once it has let them go).
    const ElementItem* Owner() const { return owner_; }

private:
    ElementItem* owner_;
    QRectF bounds_;
};

class ElementItem : public QGraphicsItem {
public:
    explicit ElementItem(const DiagramItem& model);
    ~ElementItem() override;
    const DiagramItem& Model() const { return model_; }
    // The item that draws the element's labels (in the same scene, at LabelZ);
    // null when the element has none.
    const LabelLayerItem* LabelLayer() const { return labels_; }
    // Hands the label item over to the caller, who deletes it (null: none).
    LabelLayerItem* TakeLabels();
    // Paints the element's picture in its own coordinates.
    virtual void PaintElement(QPainter* painter) const = 0;
    // Paints the labels in the element's own coordinates, each on a small
    // background of the canvas colour.
    virtual void PaintLabels(QPainter* painter) const { (void)painter; }
    // The picture, unless the element is in hand.
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option,
               QWidget* widget) final;
    // In hand, the element and its labels are drawn by the picture of the
    // group that follows the pointer (MovedGroupItem), not where they lie.
    void SetInHand(bool inHand) { inHand_ = inHand; }
    bool InHand() const { return inHand_; }
    // Takes position, labels and colours from the model and redraws.
    virtual void Sync(const SceneLook& look) = 0;
    // World position of the element (top-left of a block or node picture; the
    // source anchor of a link).
    virtual QPointF WorldPosition() const = 0;
    // The texts the item shows now (hidden labels are left out), top to bottom.
    virtual QStringList ShownLabels() const = 0;

protected:
    QVariant itemChange(GraphicsItemChange change, const QVariant& value) override;
    // Puts the label layer where the element is, over `labelArea` (element
    // coordinates; empty: no labels shown).
    void PlaceLabels(const QRectF& labelArea);
    // Stacks the label layer at z (LabelZ unless changed).
    void StackLabels(double z);

    const DiagramItem& model_;
    SceneLook look_;

private:
    friend class LabelLayerItem;
    LabelLayerItem* labels_ = nullptr;
    bool inHand_ = false;
};

class BlockItem : public ElementItem {
public:
    explicit BlockItem(const RBDBlockObj& block);
    void Sync(const SceneLook& look) override;
    QPointF WorldPosition() const override;
    QStringList ShownLabels() const override;
    QRectF boundingRect() const override;
    void PaintElement(QPainter* painter) const override;
    // Fill colour of the symbol as drawn now.
    QColor SymbolFill() const;
    void PaintLabels(QPainter* painter) const override;

private:
    const RBDBlockObj& block() const;
    QRectF bounds_;
};

class NodeItem : public ElementItem {
public:
    explicit NodeItem(const RBDNodeObj& node);
    void Sync(const SceneLook& look) override;
    QPointF WorldPosition() const override;
    QStringList ShownLabels() const override;
    QRectF boundingRect() const override;
    void PaintElement(QPainter* painter) const override;
    QColor SymbolFill() const;
    void PaintLabels(QPainter* painter) const override;

private:
    const RBDNodeObj& node() const;
    QRectF bounds_;
};

class LinkItem : public ElementItem {
public:
    explicit LinkItem(const LinkObj& link);
    void Sync(const SceneLook& look) override;
    QPointF WorldPosition() const override;
    QStringList ShownLabels() const override { return {}; }
    QRectF boundingRect() const override;
    QPainterPath shape() const override;
    void PaintElement(QPainter* painter) const override;
    QColor LineColour() const;
    // The arrowhead, drawn on the link's label layer at ArrowZ.
    void PaintLabels(QPainter* painter) const override;

private:
    const LinkObj& link() const;
    QPolygonF ArrowHead() const;
    QRectF bounds_;
};

// The picture of a group of elements that follows the pointer: one item that
// draws the elements (in hand) shifted by its own position, so that a move of
// the pointer moves one item however large the group. The elements' own
// items stay where they are, undrawn, until the group is dropped. The members
// must outlive their time in it.
class MovedGroupItem : public QGraphicsItem {
public:
    MovedGroupItem();
    // From now on draws these members (none: nothing), bottom first in the
    // order given, their labels above all of them and the links' arrowheads
    // above the labels.
    void SetMembers(const std::vector<ElementItem*>& members);
    QRectF boundingRect() const override { return bounds_; }
    QPainterPath shape() const override { return QPainterPath(); } // never picked
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option,
               QWidget* widget) override;
    // Where a member's picture is drawn now, in scene units.
    QRectF ShownRect(const ElementItem& member) const;
    // The members' pictures and labels where they lie (not where drawn).
    QRectF MembersArea() const { return bounds_; }
    // The members' pictures alone where they lie.
    QRectF PicturesArea() const { return picturesArea_; }

private:
    struct Part {
        const ElementItem* item;
        QPointF at;  // scene position of the picture or labels where they lie
        QRectF area; // what they cover there, scene units
    };
    std::vector<Part> pictures_;
    std::vector<Part> labels_; // names, then arrowheads
    QRectF picturesArea_;
    QRectF bounds_;
};

} // namespace kelvor
