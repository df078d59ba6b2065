#pragma once
// Places a top-level window by its outer frame (title bar and borders included),
// as the program's screen layout is given: two windows stacked in percentages of
// the screen must not overlap by the height of a title bar.

#include <QRect>

class QWidget;

namespace kelvor {

// Gives `window` the outer frame `frame`, using the frame margins the window
// manager has given it so far (none before it is first shown), and once more
// shortly after, when the window manager may have decorated it meanwhile.
void PlaceWindowFrame(QWidget& window, const QRect& frame);

} // namespace kelvor
