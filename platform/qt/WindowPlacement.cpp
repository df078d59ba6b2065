#include "platform/qt/WindowPlacement.h"

#include <QPointer>
#include <QTimer>
#include <QWidget>

namespace kelvor {

namespace {

void Place(QWidget& window, const QRect& frame)
{
    const QRect inner = window.geometry();
    const QRect outer = window.frameGeometry();
    const int left = inner.left() - outer.left();
    const int top = inner.top() - outer.top();
    const int right = outer.right() - inner.right();
    const int bottom = outer.bottom() - inner.bottom();
    window.setGeometry(frame.adjusted(left, top, -right, -bottom));
}

} // namespace

void PlaceWindowFrame(QWidget& window, const QRect& frame)
{
    Place(window, frame);
    // Decorations arrive from the window manager after the window is shown.
    QPointer<QWidget> guard(&window);
    QTimer::singleShot(150, &window, [guard, frame] {
        if (guard && guard->isVisible())
            Place(*guard, frame);
    });
}

} // namespace kelvor
