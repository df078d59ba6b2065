#pragma once
// Places top-level windows by their outer frame (title bar and borders
// included), as the program's screen layout is given: windows stacked in
// percentages of the screen must neither overlap by the height of a title bar
// nor run off the screen.
//
// The window manager tells a window's frame only once it has framed the window,
// some time after it is first shown (and again when it leaves the maximised
// state). Until then a window is placed by the frame of another framed window
// of the program, and it is placed again as soon as its own frame is known.

#include <QMargins>
#include <QRect>
#include <QSize>

#include <functional>

class QDialog;
class QWidget;

namespace kelvor {

// The outer frame of a window of `width` by `height` per cent of the screen
// area `area`, placed so that `left` per cent of the area lies to the left of
// its left edge and `below` per cent of it below its bottom edge. Each edge is
// rounded to the nearest pixel on its own, so windows that meet in per cent
// meet in pixels.
QRect PercentFrame(const QRect& area, double width, double height, double left, double below);

// A window's own rectangle inside the outer frame `frame` with frame margins
// `margins`.
QRect ClientForFrame(const QRect& frame, const QMargins& margins);

// The size of a window's outer frame in per cent of the screen area `area`
// (width and height), from the window's own size and its frame margins.
QSizeF FramePercent(const QSize& client, const QMargins& margins, const QRect& area);

// A window's own size for an outer frame of `width` by `height` per cent of the
// screen area `area`, with frame margins `margins`.
QSize ClientSizeForPercent(const QRect& area, double width, double height, const QMargins& margins);

// The frame margins `window` is placed by: its own once the window manager has
// framed it; before that those of another framed, visible top-level window of
// the program (the window manager frames them all alike); none where no window
// has a frame.
QMargins PlacementMargins(const QWidget& window);

// Gives `window` the outer frame `frame` (a maximised window leaves that
// state): at once by PlacementMargins, and once more whenever its own frame
// margins turn out to differ, for a few seconds after the call and after each
// time it is shown.
void PlaceWindowFrame(QWidget& window, const QRect& frame);

// Runs `dialog` modally through `run`. A dialog that the run showed and hid
// keeps the place of its frame and its size for its next showing (the editing
// dialogs come back after a refused OK), where Qt would centre it over its
// parent once more, with the native window made anew a title bar lower, and
// give it its size hint again.
int RunKeepingPlace(QDialog& dialog, const std::function<int(QDialog&)>& run);

} // namespace kelvor
