/*
 * Holds the view arithmetic as free functions: visible height, label point sizes, scroll-bar
 * fractions, resize decisions and label world heights. It also implements DiagramView, which shows
 * a world rectangle at a scale set from outside. ShowWorld sets the scene rectangle and a uniform
 * scale transform. Wheel and resize events never move the view themselves; they emit signals so
 * the owner works out and re-applies what is shown. The background paints the 120 x 80 world in
 * the canvas colour and everything beyond it in a darker one.
 */
#include "editor/DiagramView.h"

#include <QPainter>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

#include "editor/Palette.h"

namespace kelvor {

double VisibleHeight(double zoom, double heightFactor)
{
    const double z = zoom;
    // A small polynomial correction keeps the visible height in step with the
    // window's fixed proportions over the whole zoom range.
    const double p = -2.03 * z * z * z * z + 625.0 * z * z * z - 67900.0 * z * z +
                     3130000.0 * z - 7000000.0;
    // The result grows with zoom times the height factor, and the polynomial adds only a
    // correction scaled down by 1e-8.
    return 0.05 * z * (heightFactor + p * 0.00000001);
}

int LabelFontSizeFor(double zoom)
{
    // For zoom 4 up to under 18 the size is 25 minus the whole part of the zoom, so zoom 10.5
    // gives 15. Then come fixed bands: 7, 6, and 4 up to 48 inclusive. Any zoom below 4 or above
    // 48 gives 1, the hidden-label value.
    if (zoom >= 4.0 && zoom < 18.0)
        return 25 - static_cast<int>(zoom);
    if (zoom >= 18.0 && zoom < 27.0)
        return 7;
    if (zoom >= 27.0 && zoom < 40.0)
        return 6;
    if (zoom >= 40.0 && zoom <= 48.0)
        return 4;
    return 1;
}

ScrollFractions ScrollFractionsFor(double zoom, double originX, double originY)
{
    ScrollFractions f;
    // Thumbs are the shown share of the world: at zoom 60 the horizontal thumb is 60 / 120 = 0.5,
    // and each arrow step is a seventh of its thumb.
    f.HorizontalThumb = zoom / WorldWidth;
    f.VerticalThumb = 0.655 * zoom / WorldHeight;
    f.HorizontalStep = f.HorizontalThumb / 7.0;
    f.VerticalStep = f.VerticalThumb / 7.0;
    f.HorizontalPosition = originX / WorldWidth;
    // Origin y is world y with y up, so the fraction runs from the top: origin y 80 gives 0 and 40
    // gives 0.5.
    f.VerticalPosition = (WorldHeight - originY) / WorldHeight;
    return f;
}

ResizeDecision ResizeRule(double width, double height, double lastWidth, double lastHeight)
{
    // Width is tested first and wins. For example, last 50 x 50 and now 50.5 x 60 ignores the
    // half-unit width change and returns {true, 60}.
    if (width < lastWidth - 1.0 || width > lastWidth + 1.0)
        return {true, width};
    if (height < lastHeight - 1.0 || height > lastHeight + 1.0)
        return {true, height};
    return {false, 0.0};
}

// For example, 12 points at zoom 120 gives 12 * 4/3 * 120 / 1000 = 1.92 world units.
double LabelWorldHeight(int pointSize, double zoom)
{
    // Sized as on a screen 1000 pixels wide showing `zoom` units, at 4/3 pixels
    // per point; the view then scales the drawing like everything else.
    return pointSize * (4.0 / 3.0) * zoom / 1000.0;
}

DiagramView::DiagramView(QWidget* parent) : QGraphicsView(parent)
{
    setObjectName("DiagramView");
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setTransformationAnchor(QGraphicsView::NoAnchor);
    setResizeAnchor(QGraphicsView::NoAnchor);
    setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing |
                   QPainter::SmoothPixmapTransform);
    setBackgroundBrush(CanvasColour());
    setFrameShape(QFrame::NoFrame);
    setViewportUpdateMode(QGraphicsView::SmartViewportUpdate);
}

void DiagramView::ShowWorld(double left, double top, double scale)
{
    left_ = left;
    top_ = top;
    // A zero or negative scale falls back to 1, so the divisions below never divide by zero.
    scale_ = scale > 0.0 ? scale : 1.0;
    const QSize vp = viewport()->size();
    // The viewport size is taken as at least one pixel, so the scene rectangle is never empty; 600
    // pixels at scale 5 show 120 units.
    const double w = std::max(1, vp.width()) / scale_;
    const double h = std::max(1, vp.height()) / scale_;
    // Scene y runs down from the world's top edge.
    setSceneRect(QRectF(left_, WorldHeight - top_, w, h));
    setTransform(QTransform::fromScale(scale_, scale_));
}

void DiagramView::wheelEvent(QWheelEvent* event)
{
    const QPoint d = event->angleDelta();
    // Qt reports 120 units per wheel notch, and each notch becomes three steps, negated so rolling
    // towards the user scrolls down. Integer division drops part-notches: a delta of 60 gives 0
    // steps and no signal.
    const int vertical = -d.y() / 120 * 3;
    const int horizontal = -d.x() / 120 * 3;
    if (vertical != 0 || horizontal != 0) {
        // With Shift held, all the movement goes sideways: the vertical steps if there are any,
        // else the horizontal ones.
        if (event->modifiers() & Qt::ShiftModifier)
            emit WheelScroll(0, vertical != 0 ? vertical : horizontal);
        else
            emit WheelScroll(vertical, horizontal);
    }
    // The event is accepted in every case, so it is not passed on to the parent widget.
    event->accept();
}

void DiagramView::drawBackground(QPainter* painter, const QRectF& rect)
{
    painter->fillRect(rect, OutsideWorldColour());
    // The second fill is clipped to the world rectangle in scene units, so only the exposed area
    // outside it keeps the darker colour.
    painter->fillRect(rect.intersected(QRectF(0.0, 0.0, WorldWidth, WorldHeight)),
                      CanvasColour());
}

void DiagramView::resizeEvent(QResizeEvent* event)
{
    QGraphicsView::resizeEvent(event);
    // The signal comes after the base handler, so a listener calling ShowWorld reads the new
    // viewport size.
    emit ViewportResized();
}

} // namespace kelvor
