#pragma once
// Prints a diagram scene spread over a number of pages side by side (0 or 1:
// the whole drawing fitted to one page), all at one scale.

class QGraphicsScene;
class QPrinter;

namespace kelvor {

// The resolution a diagram is printed at: a screen's. The scene draws its
// pens (links, outlines) and hatching in device pixels, as the screen shows
// them; at a printer's own resolution they would shrink to hairlines.
inline constexpr int DiagramPrintResolution = 96;

// Paints the scene's drawing on `pages` pages of the printer at
// DiagramPrintResolution; false when the printer cannot be painted on.
bool PrintScenePages(QPrinter& printer, QGraphicsScene& scene, int pages);

} // namespace kelvor
