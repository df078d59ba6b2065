#pragma once
// Prints a diagram scene spread over a number of pages side by side (0 or 1:
// the whole drawing fitted to one page).

class QGraphicsScene;
class QPrinter;

namespace kelvor {

// Paints the scene's drawing on `pages` pages of the printer; false when the
// printer cannot be painted on.
bool PrintScenePages(QPrinter& printer, QGraphicsScene& scene, int pages);

} // namespace kelvor
