/*
 * Builds the diagram's background grid as two scene items and recolours them on request. The
 * GridObj constructor converts each whole-unit world line to scene coordinates, sorts it into the
 * internal group or the border group with its own pen width, and adds both groups to the scene at
 * the grid's z value, lifted by GridLift. GridLines::paint draws each line with that width, or
 * with a one-pixel pen. SetMode changes only the internal group.
 */
#include "editor/Grid.h"

#include <QGraphicsScene>
#include <QPainter>

#include "editor/DiagramScene.h"
#include "editor/DiagramView.h"
#include "editor/Palette.h"

namespace kelvor {

namespace {

// Both groups sit 0.1 world units up from the whole-unit lines.
constexpr double GridLift = 0.1;

QLineF WorldLine(double x1, double y1, double x2, double y2)
{
    // World y counts up from the bottom and scene y counts down, so world y = 80 lands at scene y
    // WorldHeight - 80.
    return QLineF(x1, WorldHeight - y1, x2, WorldHeight - y2);
}

} // namespace

GridLines::GridLines(QString name, std::vector<Line> lines, int colour)
    : name_(std::move(name)), lines_(std::move(lines)), colour_(colour)
{
}

void GridLines::SetColour(int colour)
{
    colour_ = colour;
    update();
}

void GridLines::SetInBackground(bool on)
{
    inBackground_ = on;
    update();
}

QRectF GridLines::boundingRect() const
{
    // Reaches 0.2 units past the world on each side, so the halves of the thick border pens lie
    // inside the area Qt repaints.
    return QRectF(-0.2, -0.2, WorldWidth + 0.4, WorldHeight + 0.4);
}

void GridLines::paint(QPainter* p, const QStyleOptionGraphicsItem*, QWidget*)
{
    if (inBackground_)
        return; // same colour as the canvas
    QColor c = PaletteColour(colour_);
    for (const Line& line : lines_) {
        QPen pen;
        // A positive width is in world units and scales with the zoom. Zero gives a cosmetic pen
        // that stays one pixel wide at any zoom.
        if (line.Width > 0.0) {
            pen = QPen(c, line.Width);
        } else {
            // Thin lines a little transparent so the diagram stays in front.
            QColor soft = c;
            // The default grey (9) is drawn fainter than any other colour.
            soft.setAlpha(colour_ == 9 ? 45 : 90);
            pen = QPen(soft, 1.0);
            pen.setCosmetic(true);
        }
        p->setPen(pen);
        p->drawLine(line.Scene);
    }
}

GridObj::GridObj(QGraphicsScene& scene) : scene_(scene)
{
    std::vector<GridLines::Line> internal;
    std::vector<GridLines::Line> border;
    // Vertical lines first, x = 0 to 120, then horizontal lines y = 80 down to 0.
    for (int i = 0; i <= 120; ++i) {
        const QLineF l = WorldLine(i, 80.0, i, 0.0);
        // Each border side has its own width: left 0.14, right 0.1, top (j = 0) 0.06, bottom 0.08.
        // That leaves 119 + 79 = 198 internal lines.
        if (i == 0)
            border.push_back({l, 0.14});
        else if (i == 120)
            border.push_back({l, 0.1});
        else
            internal.push_back({l, 0.0});
    }
    for (int j = 0; j <= 80; ++j) {
        const double y = 80.0 - j;
        const QLineF l = WorldLine(120.0, y, 0.0, y);
        if (j == 0)
            border.push_back({l, 0.06});
        else if (j == 80)
            border.push_back({l, 0.08});
        else
            internal.push_back({l, 0.0});
    }
    internal_ = new GridLines(QStringLiteral("internal"), std::move(internal), 9);
    border_ = new GridLines(QStringLiteral("border"), std::move(border), 58);
    for (GridLines* g : {internal_, border_}) {
        g->setPos(0.0, -GridLift);
        g->setZValue(DiagramScene::GridZ);
        scene_.addItem(g);
    }
}

GridObj::~GridObj()
{
    for (GridLines* g : {internal_, border_}) {
        // A group is removed only from this scene, and only if it is still there. Both groups are
        // deleted either way, because GridObj owns them.
        if (g->scene() == &scene_)
            scene_.removeItem(g);
        delete g;
    }
}

void GridObj::SetMode(const QString& mode)
{
    if (mode == QLatin1String("Freeze")) {
        internal_->SetInBackground(false);
        internal_->SetColour(26);
    } else if (mode == QLatin1String("Hide")) {
        internal_->SetColour(0);
        internal_->SetInBackground(true);
    } else {
        internal_->SetInBackground(false);
        internal_->SetColour(9);
    }
}

} // namespace kelvor
