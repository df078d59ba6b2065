/*
 * Cuts the scene's bounding box into vertical strips of equal width, one per page, and renders
 * each strip fitted to the printer's paint rectangle. Pages that the printer's range leaves out
 * are skipped.
 */
#include "print/DiagramPrint.h"

#include <QGraphicsScene>
#include <QPainter>
#include <QPrinter>

#include "print/PrinterSetup.h"

namespace kelvor {

bool PrintScenePages(QPrinter& printer, QGraphicsScene& scene, int pages)
{
    pages = DiagramPrintPages(pages);
    // The small margin keeps pens at the edge of the drawing from being clipped. An empty scene
    // gets a unit rectangle, so the strip width is never zero.
    QRectF drawing = scene.itemsBoundingRect().adjusted(-0.3, -0.3, 0.3, 0.3);
    if (drawing.isEmpty())
        drawing = QRectF(0, 0, 1, 1);
    printer.setResolution(DiagramPrintResolution);
    const QRectF paper(QPointF(0, 0), printer.pageLayout()
                                          .paintRectPixels(printer.resolution())
                                          .size());
    // Every strip has the same width and the full height, so KeepAspectRatio gives every page the
    // same scale. A drawing 900 wide printed on 3 pages uses strips of 300.
    const double strip = drawing.width() / pages;
    QPainter painter;
    for (int p = 0; p < pages; ++p) {
        // Only the pages of the print dialog's range; the printout starts with
        // the first of them.
        if (!PageChosen(printer, p + 1))
            continue;
        // The painter begins only on the first chosen page, so newPage runs only between printed
        // pages. When no page is chosen nothing is painted, and the function still returns true.
        if (!painter.isActive()) {
            if (!painter.begin(&printer))
                return false;
            painter.setRenderHint(QPainter::Antialiasing);
        } else {
            printer.newPage();
        }
        const QRectF source(drawing.left() + p * strip, drawing.top(), strip, drawing.height());
        scene.render(&painter, paper, source, Qt::KeepAspectRatio);
    }
    if (painter.isActive())
        painter.end();
    return true;
}

} // namespace kelvor
