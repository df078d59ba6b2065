// Auto-scroll while something follows the pointer near an edge of the view.

#include "editor/MouseGestures.h"

#include <algorithm>
#include <cmath>

#include "editor/DiagramView.h"
#include "editor/Editor.h"

namespace kelvor {

AutoScroll::AutoScroll(GestureHost& host) : host_(host)
{
    timer_.setInterval(40);
    QObject::connect(&timer_, &QTimer::timeout, &timer_, [this] {
        if (!tracking_ || !Step())
            timer_.stop();
    });
}

void AutoScroll::SetTracking(bool on)
{
    tracking_ = on;
    if (!on)
        timer_.stop();
}

void AutoScroll::PointerMoved()
{
    if (tracking_ && !timer_.isActive()) {
        // Start scrolling only when the pointer is near an edge; the timer stops
        // itself as soon as a step does not move the view. It runs before the
        // first step: the step moves what follows the pointer, which comes back
        // here, and must not step again at once (the view would run to the
        // world's edge in one move).
        timer_.start();
        if (!Step())
            timer_.stop();
    }
}

bool AutoScroll::Step()
{
    Editor& editor = host_.Owner();
    CompanionSettings& view = editor.Doc().Companion;
    const double zoom = view.Zoom;
    const QPointF p = host_.WorldAt(pointer_);
    const double m = zoom * 0.03;
    const double h = editor.ViewHeightFactor() * zoom;
    const double b = h * 0.0015;
    const double left = view.ViewOriginX + m;
    const double right = view.ViewOriginX + zoom - m;
    const double top = view.ViewOriginY - b;
    const double bottom = view.ViewOriginY - 0.05 * h + b;
    // The step grows with the distance beyond the margin, three times per
    // quarter unit, up to 2.7 units.
    const auto step = [](double beyond) {
        const int t = std::clamp(static_cast<int>(std::trunc(4.0 * beyond)), 0, 3);
        return 0.1 * std::pow(3.0, t);
    };
    double dx = 0.0;
    double dy = 0.0;
    if (p.x() < left && left > m)
        dx = -step(left - p.x());
    else if (p.x() > right && right < WorldWidth - m)
        dx = step(p.x() - right);
    if (p.y() < bottom && bottom > m)
        dy = -step(bottom - p.y());
    else if (p.y() > top && top < WorldHeight - m)
        dy = step(p.y() - top);
    if (dx == 0.0 && dy == 0.0)
        return false;
    const double oldX = view.ViewOriginX;
    const double oldY = view.ViewOriginY;
    editor.SetView(oldX + dx, oldY + dy); // clamps to the world
    if (view.ViewOriginX == oldX && view.ViewOriginY == oldY)
        return false;
    // What follows the pointer follows it to its new place in the world.
    host_.Moved(pointer_);
    return true;
}

} // namespace kelvor
