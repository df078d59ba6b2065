/*
 * Draws the diagram's blocks, nodes and links as QGraphicsItems. Each ElementItem reads one model
 * object. Sync copies its position, visibility and bounds into the item, and PaintElement draws
 * the symbol. A LabelLayerItem owned by the element draws the labels at its own z value;
 * itemChange keeps it in the element's scene and at the element's position. World y grows upward
 * and WorldToScene flips it. MovedGroupItem paints a set of members, pictures and labels, from the
 * positions and areas recorded when its members were set.
 */
#include "editor/DiagramItems.h"

#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QStyleOptionGraphicsItem>

#include <algorithm>

#include "editor/DiagramView.h"
#include "editor/Palette.h"
#include "model/Block.h"
#include "model/Link.h"
#include "model/Node.h"

namespace kelvor {

namespace {

// Labels are laid out with a 100-pixel font and scaled down to their world
// height, so text keeps its shape at every zoom.
constexpr double LabelFontPixels = 100.0;
// The world distance between a symbol's edge and its label.
constexpr double LabelGap = 0.03;

QFont LabelFont()
{
    // The style hint lets Qt fall back to another sans-serif face when this family is missing.
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setStyleHint(QFont::SansSerif);
    f.setPixelSize(static_cast<int>(LabelFontPixels));
    f.setWeight(QFont::DemiBold);
    return f;
}

double WorldHeightOf(int pointSize, double zoom)
{
    // Point sizes below 1 are raised to 1 before the world height is computed.
    return LabelWorldHeight(std::max(1, pointSize), zoom);
}

// Rectangle (scene units) a label occupies when its top edge is centred on
// `topCentre`; `below` false puts its bottom edge there instead.
QRectF LabelRect(const QString& text, QPointF at, double worldHeight, bool below)
{
    // The metrics are built once, since the label font never changes.
    static const QFontMetricsF fm(LabelFont());
    // k maps layout pixels to world units. Example: a world height of 0.2 gives k 0.002, so text
    // 100 pixels wide spans 0.2 world units.
    const double k = worldHeight / LabelFontPixels;
    const double w = fm.horizontalAdvance(text) * k;
    const double h = fm.height() * k;
    // With below true the rectangle hangs under at.y; otherwise it sits on top of it.
    const double top = below ? at.y() : at.y() - h;
    return QRectF(at.x() - w / 2.0, top, w, h);
}

// The background a label keeps clear around its text, world units.
constexpr double LabelPad = 0.02;

QRectF LabelBackground(const QRectF& text)
{
    // Only the sides are padded; the top and bottom stay at the text's height.
    return text.adjusted(-LabelPad, 0.0, LabelPad, 0.0);
}

enum class LabelBack { Canvas, None };

void DrawLabel(QPainter* p, const QString& text, QPointF at, double worldHeight, bool below,
               const QColor& colour, LabelBack back = LabelBack::Canvas)
{
    if (text.isEmpty())
        return;
    const QRectF r = LabelRect(text, at, worldHeight, below);
    const double k = worldHeight / LabelFontPixels;
    if (back == LabelBack::Canvas) {
        p->save();
        p->setPen(Qt::NoPen);
        p->setBrush(CanvasColour());
        // The canvas-coloured patch hides lines that pass behind the text.
        p->drawRoundedRect(LabelBackground(r), LabelPad, LabelPad);
        p->restore();
    }
    p->save();
    // Translating before scaling keeps the rectangle's corner in world units, while the text is
    // laid out in font pixels.
    p->translate(r.topLeft());
    p->scale(k, k);
    p->setFont(LabelFont());
    p->setPen(colour);
    static const QFontMetricsF fm(LabelFont());
    // The baseline is put at the ascent, so the top of the glyphs meets the top of the rectangle.
    p->drawText(QPointF(0.0, fm.ascent()), text);
    p->restore();
}

QPen Outline(const QColor& c, double pixels = 1.4)
{
    QPen pen(c, pixels);
    // A cosmetic pen keeps its width in device pixels whatever the zoom.
    pen.setCosmetic(true);
    pen.setJoinStyle(Qt::RoundJoin);
    pen.setCapStyle(Qt::RoundCap);
    return pen;
}

void DrawHatch(QPainter* p, const QPainterPath& shape, const QColor& c)
{
    QColor hatch = c;
    // Alpha 110 of 255 lets the fill show through the hatch.
    hatch.setAlpha(110);
    QBrush brush(hatch, Qt::BDiagPattern);
    // Patterns are in device pixels; keep their spacing readable at any zoom.
    p->save();
    p->setPen(Qt::NoPen);
    p->setBrush(brush);
    p->drawPath(shape);
    p->restore();
}

void DrawSelection(QPainter* p, const QRectF& r)
{
    QPen pen(SelectionColour(), 1.6, Qt::DashLine);
    // The dashed frame is cosmetic too, so it keeps its width at every zoom.
    pen.setCosmetic(true);
    p->save();
    p->setPen(pen);
    p->setBrush(Qt::NoBrush);
    p->drawRoundedRect(r, 0.05, 0.05);
    p->restore();
}

} // namespace

QPointF WorldToScene(double x, double y)
{
    // Example: with WorldHeight 10, world y 3 becomes scene y 7.
    return QPointF(x, WorldHeight - y);
}

// ---- labels ---------------------------------------------------------------------------

LabelLayerItem::LabelLayerItem(ElementItem& owner) : owner_(&owner)
{
    // The layer ignores the mouse and stays hidden until it is given non-empty bounds.
    setZValue(LabelZ);
    setAcceptedMouseButtons(Qt::NoButton);
    setVisible(false);
}

LabelLayerItem::~LabelLayerItem()
{
    // The layer clears its owner's pointer, so the element never reaches a layer that was deleted.
    if (owner_)
        owner_->labels_ = nullptr;
}

QPainterPath LabelLayerItem::shape() const
{
    // An empty shape lets clicks pass through the labels to the items beneath.
    return QPainterPath(); // nothing to pick
}

void LabelLayerItem::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*)
{
    // While the owner is in hand, the labels are not painted by this layer.
    if (owner_ && !owner_->inHand_)
        owner_->PaintLabels(painter);
}

void LabelLayerItem::SetBounds(const QRectF& bounds)
{
    // Qt requires prepareGeometryChange before boundingRect changes, or stale areas can stay on
    // screen.
    prepareGeometryChange();
    bounds_ = bounds;
    update();
}

ElementItem::ElementItem(const DiagramItem& model)
    : model_(model), labels_(new LabelLayerItem(*this))
{
    // Without this flag Qt sends no ItemPositionHasChanged, and the label layer would not follow
    // moves.
    setFlag(ItemSendsGeometryChanges);
}

ElementItem::~ElementItem()
{
    if (labels_) {
        labels_->Orphan();
        delete labels_;
    }
}

void ElementItem::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*)
{
    if (!inHand_)
        PaintElement(painter);
}

// Hands the layer to the caller: from now on the element neither moves nor deletes it.
LabelLayerItem* ElementItem::TakeLabels()
{
    LabelLayerItem* labels = labels_;
    if (labels)
        labels->Orphan();
    labels_ = nullptr;
    return labels;
}

QVariant ElementItem::itemChange(GraphicsItemChange change, const QVariant& value)
{
    if (labels_) {
        if (change == ItemSceneHasChanged) {
            // The labels go wherever the element goes.
            QGraphicsScene* now = value.value<QGraphicsScene*>();
            // The layer leaves its old scene and joins the new one, so the element and its labels
            // are always in the same scene.
            if (labels_->scene() && labels_->scene() != now)
                labels_->scene()->removeItem(labels_);
            if (now && !labels_->scene())
                now->addItem(labels_);
        } else if (change == ItemPositionHasChanged) {
            labels_->setPos(pos());
        } else if (change == ItemVisibleHasChanged) {
            // The layer is shown only while the element is visible and the layer has an area.
            labels_->setVisible(isVisible() && !labels_->boundingRect().isEmpty());
        }
    }
    return QGraphicsItem::itemChange(change, value);
}

void ElementItem::StackLabels(double z)
{
    if (labels_)
        labels_->setZValue(z);
}

void ElementItem::PlaceLabels(const QRectF& labelArea)
{
    if (!labels_)
        return;
    labels_->setPos(pos());
    // An empty label area clears the bounds; otherwise they take the same side padding as the
    // painted background.
    labels_->SetBounds(labelArea.isEmpty() ? QRectF() : LabelBackground(labelArea));
    labels_->setVisible(isVisible() && !labelArea.isEmpty());
}

// ---- blocks ------------------------------------------------------------------------

BlockItem::BlockItem(const RBDBlockObj& block) : ElementItem(block) {}

const RBDBlockObj& BlockItem::block() const
{
    // The constructor takes an RBDBlockObj, so this downcast matches the stored model.
    return static_cast<const RBDBlockObj&>(model_);
}

QPointF BlockItem::WorldPosition() const
{
    return QPointF(block().PositionX, block().PositionY);
}

QStringList BlockItem::ShownLabels() const
{
    const RBDBlockObj& b = block();
    if (b.LabelHidden || b.LabelText.empty())
        return {};
    return {QString::fromStdString(b.LabelText)};
}

void BlockItem::Sync(const SceneLook& look)
{
    prepareGeometryChange();
    look_ = look;
    const RBDBlockObj& b = block();
    setPos(WorldToScene(b.PositionX, b.PositionY));
    setVisible(!b.Hidden);
    // The 0.06 margin covers the outline and the selection frame drawn 0.04 outside the box.
    QRectF r(-0.06, -0.06, SymbolWidth + 0.12, SymbolHeight + 0.12);
    QRectF label;
    if (!b.LabelHidden && !b.LabelText.empty())
        label = LabelRect(QString::fromStdString(b.LabelText),
                          QPointF(SymbolWidth / 2.0, SymbolHeight + LabelGap),
                          WorldHeightOf(b.LabelPointSize, look.Zoom), true);
    // The bounds include the label, so the whole item repaints when the label changes.
    bounds_ = label.isEmpty() ? r : r.united(label);
    PlaceLabels(label);
    update();
}

QRectF BlockItem::boundingRect() const
{
    return bounds_;
}

QColor BlockItem::SymbolFill() const
{
    const RBDBlockObj& b = block();
    // While animated, the block takes its model colour instead of the fixed block or event fill.
    if (look_.Animated)
        return PaletteColour(b.SymbolColour);
    return b.IsEvent ? EventFillColour() : BlockFillColour();
}

void BlockItem::PaintElement(QPainter* p) const
{
    const RBDBlockObj& b = block();
    // Replaced by a link in this phase: no symbol, only its name (drawn by
    // the label layer).
    if (look_.Animated && b.SymbolErased)
        return;
    const QRectF box(0.0, 0.0, SymbolWidth, SymbolHeight);
    QPainterPath shape;
    if (b.IsEvent) {
        // Event blocks: a box with cut corners.
        const double c = 0.09;
        QPolygonF poly;
        poly << QPointF(c, 0) << QPointF(SymbolWidth - c, 0) << QPointF(SymbolWidth, c)
             << QPointF(SymbolWidth, SymbolHeight - c) << QPointF(SymbolWidth - c, SymbolHeight)
             << QPointF(c, SymbolHeight) << QPointF(0, SymbolHeight - c) << QPointF(0, c);
        shape.addPolygon(poly);
        shape.closeSubpath();
    } else {
        shape.addRoundedRect(box, 0.06, 0.06);
    }

    const QColor fill = SymbolFill();
    // The edge is derived from the fill while animated; otherwise it is a fixed colour per block
    // type.
    const QColor edge = look_.Animated ? fill.darker(150)
                                       : (b.IsEvent ? QColor(0xB2, 0x6A, 0x00) : BlockEdgeColour());
    // A vertical gradient, slightly lighter at the top and darker at the bottom of the symbol.
    QLinearGradient g(0, 0, 0, SymbolHeight);
    g.setColorAt(0.0, fill.lighter(106));
    g.setColorAt(1.0, fill.darker(106));
    p->setPen(Outline(edge, 1.6));
    p->setBrush(g);
    p->drawPath(shape);
    if (b.FillStyle == 5)
        DrawHatch(p, shape, edge);
    if (b.SelectedMark)
        DrawSelection(p, box.adjusted(-0.04, -0.04, 0.04, 0.04));
}

void BlockItem::PaintLabels(QPainter* p) const
{
    const RBDBlockObj& b = block();
    // Empty text is skipped inside DrawLabel, so only the hidden flag is tested here.
    if (!b.LabelHidden)
        DrawLabel(p, QString::fromStdString(b.LabelText),
                  QPointF(SymbolWidth / 2.0, SymbolHeight + LabelGap),
                  WorldHeightOf(b.LabelPointSize, look_.Zoom), true, LabelColour());
}

// ---- nodes -------------------------------------------------------------------------

NodeItem::NodeItem(const RBDNodeObj& node) : ElementItem(node) {}

const RBDNodeObj& NodeItem::node() const
{
    return static_cast<const RBDNodeObj&>(model_);
}

QPointF NodeItem::WorldPosition() const
{
    return QPointF(node().PositionX, node().PositionY);
}

QStringList NodeItem::ShownLabels() const
{
    const RBDNodeObj& n = node();
    QStringList out;
    if (!n.NumLabelHidden && !n.KofNText.empty())
        out << QString::fromStdString(n.KofNText);
    if (!n.NumLabelHidden && !n.NumLabelText.empty())
        out << QString::fromStdString(n.NumLabelText);
    if (n.AoShown && !n.AoText.empty())
        out << QString::fromStdString(n.AoText);
    return out;
}

namespace {
// The node's circle is centred in the same symbol box as a block's.
const QPointF NodeCentre(SymbolWidth / 2.0, SymbolHeight / 2.0);

QRectF AoBox(const RBDNodeObj& n, double zoom)
{
    const double h = WorldHeightOf(n.AoPointSize, zoom);
    const QRectF text = LabelRect(QString::fromStdString(n.AoText),
                                  QPointF(0.0, 0.0), h, true);
    const double padX = 0.05, padY = 0.02;
    // The box sits to the right of the circle, 0.06 clear of it, vertically centred on the node
    // and padded around its text.
    return QRectF(NodeCentre.x() + NodeRadius + 0.06, NodeCentre.y() - text.height() / 2 - padY,
                  text.width() + 2 * padX, text.height() + 2 * padY);
}
} // namespace

void NodeItem::Sync(const SceneLook& look)
{
    prepareGeometryChange();
    look_ = look;
    const RBDNodeObj& n = node();
    setPos(WorldToScene(n.PositionX, n.PositionY));
    setVisible(!n.Hidden);
    // The number label and the k-of-n text share one height.
    const double h = WorldHeightOf(n.NumLabelPointSize, look.Zoom);
    const QRectF r(NodeCentre.x() - NodeRadius - 0.06, NodeCentre.y() - NodeRadius - 0.06,
                   2 * NodeRadius + 0.12, 2 * NodeRadius + 0.12);
    QRectF labels;
    auto add = [&labels](const QString& text, const QRectF& rect) {
        if (!text.isEmpty())
            labels = labels.united(rect);
    };
    if (!n.NumLabelHidden) {
        const QString num = QString::fromStdString(n.NumLabelText);
        const QString kofn = QString::fromStdString(n.KofNText);
        // Scene y grows downward, so the number sits below the circle and the k-of-n text above
        // it.
        add(num, LabelRect(num, QPointF(NodeCentre.x(), NodeCentre.y() + NodeRadius + LabelGap),
                           h, true));
        add(kofn, LabelRect(kofn, QPointF(NodeCentre.x(), NodeCentre.y() - NodeRadius - LabelGap),
                            h, false));
    }
    if (n.AoShown && !n.AoText.empty())
        labels = labels.united(AoBox(n, look.Zoom).adjusted(-0.02, -0.02, 0.02, 0.02));
    // Without labels the bounds are just the circle and its margin.
    bounds_ = labels.isEmpty() ? r : r.united(labels);
    PlaceLabels(labels);
    update();
}

QRectF NodeItem::boundingRect() const
{
    return bounds_;
}

QColor NodeItem::SymbolFill() const
{
    return PaletteColour(node().SymbolColour);
}

void NodeItem::PaintElement(QPainter* p) const
{
    const RBDNodeObj& n = node();
    const QColor fill = SymbolFill();
    QPainterPath circle;
    circle.addEllipse(NodeCentre, NodeRadius, NodeRadius);
    QRadialGradient g(NodeCentre - QPointF(0.06, 0.06), NodeRadius * 1.6);
    g.setColorAt(0.0, fill.lighter(125));
    g.setColorAt(1.0, fill);
    p->setPen(Outline(fill.darker(150)));
    p->setBrush(g);
    p->drawPath(circle);
    if (n.FillStyle == 5)
        DrawHatch(p, circle, fill.darker(170));

    // A glyph tells start and end apart from connect nodes.
    p->setPen(Qt::NoPen);
    p->setBrush(QColor(255, 255, 255, 235));
    if (n.NodeType == 1) {
        QPolygonF tri;
        tri << NodeCentre + QPointF(-0.06, -0.09) << NodeCentre + QPointF(0.1, 0.0)
            << NodeCentre + QPointF(-0.06, 0.09);
        p->drawPolygon(tri);
    } else if (n.NodeType == 3) {
        p->drawRect(QRectF(NodeCentre - QPointF(0.075, 0.075), QSizeF(0.15, 0.15)));
    } else {
        p->drawEllipse(NodeCentre, 0.05, 0.05);
    }

    // The frame is 0.05 outside the circle on every side.
    if (n.SelectedMark)
        DrawSelection(p, QRectF(NodeCentre.x() - NodeRadius - 0.05,
                                NodeCentre.y() - NodeRadius - 0.05, 2 * NodeRadius + 0.1,
                                2 * NodeRadius + 0.1));
}

void NodeItem::PaintLabels(QPainter* p) const
{
    const RBDNodeObj& n = node();
    if (!n.NumLabelHidden) {
        const double h = WorldHeightOf(n.NumLabelPointSize, look_.Zoom);
        DrawLabel(p, QString::fromStdString(n.NumLabelText),
                  QPointF(NodeCentre.x(), NodeCentre.y() + NodeRadius + LabelGap), h, true,
                  LabelColour());
        // The k-of-n text uses the same height as the number label.
        DrawLabel(p, QString::fromStdString(n.KofNText),
                  QPointF(NodeCentre.x(), NodeCentre.y() - NodeRadius - LabelGap), h, false,
                  PaletteColour(20));
    }
    if (n.AoShown && !n.AoText.empty()) {
        const QRectF box = AoBox(n, look_.Zoom);
        p->setPen(Outline(PaletteColour(n.BorderColour), 1.2));
        p->setBrush(QColor(255, 255, 255, 230));
        p->drawRoundedRect(box, 0.03, 0.03);
        // Light colours (the end node's amber) are darkened to stay readable on white.
        QColor text = PaletteColour(n.AoTextColour);
        // Lightness is on a 0 to 255 scale.
        if (text.lightness() > 140)
            text = text.darker(140);
        // The text is drawn without its own background patch, since the box is already filled.
        DrawLabel(p, QString::fromStdString(n.AoText), QPointF(box.center().x(), box.top() + 0.02),
                  WorldHeightOf(n.AoPointSize, look_.Zoom), true, text, LabelBack::None);
    }
}

// ---- links -------------------------------------------------------------------------

LinkItem::LinkItem(const LinkObj& link) : ElementItem(link)
{
    // The arrow head's layer is raised to ArrowZ; MovedGroupItem tells arrow layers from label
    // layers by a z above LabelZ.
    StackLabels(ArrowZ);
}

const LinkObj& LinkItem::link() const
{
    return static_cast<const LinkObj&>(model_);
}

QPointF LinkItem::WorldPosition() const
{
    // The first point is the source anchor.
    return QPointF(link().Points[0].x, link().Points[0].y);
}

void LinkItem::Sync(const SceneLook& look)
{
    prepareGeometryChange();
    look_ = look;
    // The item stays at the origin, because its points are converted straight to scene
    // coordinates.
    setPos(0.0, 0.0);
    setVisible(!link().Hidden);
    QPolygonF poly;
    for (const Point& pt : link().Points)
        poly << WorldToScene(pt.x, pt.y);
    // The 0.1 margin around the points leaves room for the pen.
    bounds_ = poly.boundingRect().adjusted(-0.1, -0.1, 0.1, 0.1);
    const QRectF head = ArrowHead().boundingRect();
    // The label layer's area is just the arrow head, padded by 0.02.
    PlaceLabels(head.isEmpty() ? QRectF() : head.adjusted(-0.02, -0.02, 0.02, 0.02));
    update();
}

QPolygonF LinkItem::ArrowHead() const
{
    const auto& pts = link().Points;
    // Points 1 to 3 are the arrow head's corners.
    return QPolygonF({WorldToScene(pts[1].x, pts[1].y), WorldToScene(pts[2].x, pts[2].y),
                      WorldToScene(pts[3].x, pts[3].y)});
}

QRectF LinkItem::boundingRect() const
{
    return bounds_;
}

QPainterPath LinkItem::shape() const
{
    QPainterPath path;
    const auto& pts = link().Points;
    path.moveTo(WorldToScene(pts[0].x, pts[0].y));
    // The pick shape is a 0.12-wide stroke along all six points, so clicks near the line select
    // it.
    for (int i = 1; i < 6; ++i)
        path.lineTo(WorldToScene(pts[i].x, pts[i].y));
    QPainterPathStroker stroker;
    stroker.setWidth(0.12);
    return stroker.createStroke(path);
}

QColor LinkItem::LineColour() const
{
    // A selected link takes the selection colour, both for its line and for its arrow head.
    return link().LinkSelectedMark ? SelectionColour() : PaletteColour(link().Colour);
}

void LinkItem::PaintElement(QPainter* p) const
{
    const auto& pts = link().Points;
    QPointF s[6];
    for (int i = 0; i < 6; ++i)
        s[i] = WorldToScene(pts[i].x, pts[i].y);
    const QColor c = LineColour();
    p->setPen(Outline(c, link().LinkSelectedMark ? 2.2 : 1.6));
    p->setBrush(Qt::NoBrush);
    // Source anchor to the tip, then on to the target's centre (beneath the
    // target's picture).
    p->drawLine(s[0], s[1]);
    // The arrow head between the segments is filled by PaintLabels on the raised label layer.
    p->drawLine(s[4], s[5]);
}

void LinkItem::PaintLabels(QPainter* p) const
{
    const QColor c = LineColour();
    p->setBrush(c);
    p->setPen(Outline(c, 1.0));
    p->drawPolygon(ArrowHead());
}

// ---- a moved group ---------------------------------------------------------------------

MovedGroupItem::MovedGroupItem()
{
    setAcceptedMouseButtons(Qt::NoButton);
    setFlag(ItemUsesExtendedStyleOption); // for the exposed area
}

void MovedGroupItem::SetMembers(const std::vector<ElementItem*>& members)
{
    prepareGeometryChange();
    pictures_.clear();
    labels_.clear();
    picturesArea_ = QRectF();
    pictures_.reserve(members.size());
    std::vector<Part> arrows;
    for (const ElementItem* m : members) {
        // Each member's position and scene area are recorded now; later moves are not seen until
        // SetMembers runs again.
        pictures_.push_back({m, m->pos(), m->sceneBoundingRect()});
        picturesArea_ |= pictures_.back().area;
        if (const LabelLayerItem* labels = m->LabelLayer()) {
            const Part part{m, labels->pos(), labels->sceneBoundingRect()};
            (labels->zValue() > LabelZ ? arrows : labels_).push_back(part);
        }
    }
    // Arrow layers go after the other label layers, so arrow heads are painted last.
    labels_.insert(labels_.end(), arrows.begin(), arrows.end());
    bounds_ = picturesArea_;
    // The bounds cover every member's picture and every label area.
    for (const Part& part : labels_)
        bounds_ |= part.area;
    update();
}

void MovedGroupItem::paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget*)
{
    // Only what lies within the exposed area and on the device (the view, or
    // the picture of it that the item is cached in) is drawn.
    QRectF exposed = option ? option->exposedRect : bounds_;
    if (const QPaintDevice* device = painter->device()) {
        bool invertible = false;
        const QTransform toItem = painter->worldTransform().inverted(&invertible);
        // A transform that cannot be inverted leaves the exposed area as it is.
        if (invertible)
            exposed &= toItem.mapRect(QRectF(0.0, 0.0, device->width(), device->height()));
    }
    for (const Part& part : pictures_) {
        // Hidden members, and those outside the exposed area, are skipped.
        if (!part.item->isVisible() || !part.area.intersects(exposed))
            continue;
        painter->save();
        // Painting moves to each member's recorded position, because PaintElement and PaintLabels
        // draw in item coordinates.
        painter->translate(part.at);
        part.item->PaintElement(painter);
        painter->restore();
    }
    for (const Part& part : labels_) {
        if (!part.item->LabelLayer() || !part.item->LabelLayer()->isVisible() ||
            !part.area.intersects(exposed))
            continue;
        painter->save();
        painter->translate(part.at);
        part.item->PaintLabels(painter);
        painter->restore();
    }
}

QRectF MovedGroupItem::ShownRect(const ElementItem& member) const
{
    // The member's scene rectangle, offset by how far the group itself has moved.
    return member.sceneBoundingRect().translated(pos());
}

} // namespace kelvor
