#pragma once
// Prints a diagram scene spread over a number of pages side by side (0 or 1:
// the whole drawing fitted to one page), all at one scale; of those pages,
// only the ones of the printer's page range.

class QGraphicsScene;
class QPrinter;

namespace kelvor {

// The resolution a diagram is printed at: a screen's. The scene draws its
// pens (links, outlines) and hatching in device pixels, as the screen shows
// them; at a printer's own resolution they would shrink to hairlines.
inline constexpr int DiagramPrintResolution = 96;

// The pages a diagram is printed on for a page count asked for: 1 to 100.
inline int DiagramPrintPages(int pages)
{
    return pages < 1 ? 1 : pages > 100 ? 100 : pages;
}

// Paints the scene's drawing on `pages` pages of the printer at
// DiagramPrintResolution, skipping the pages the printer's range leaves out
// (PageChosen); false when the printer cannot be painted on.
bool PrintScenePages(QPrinter& printer, QGraphicsScene& scene, int pages);

} // namespace kelvor
