#include "print/DiagramPrint.h"

#include <QGraphicsScene>
#include <QPainter>
#include <QPrinter>

#include <algorithm>

namespace kelvor {

bool PrintScenePages(QPrinter& printer, QGraphicsScene& scene, int pages)
{
    pages = std::clamp(pages, 1, 100);
    QRectF drawing = scene.itemsBoundingRect().adjusted(-0.3, -0.3, 0.3, 0.3);
    if (drawing.isEmpty())
        drawing = QRectF(0, 0, 1, 1);
    printer.setResolution(DiagramPrintResolution);
    QPainter painter;
    if (!painter.begin(&printer))
        return false;
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF paper(QPointF(0, 0), printer.pageLayout()
                                          .paintRectPixels(printer.resolution())
                                          .size());
    const double strip = drawing.width() / pages;
    for (int p = 0; p < pages; ++p) {
        if (p > 0)
            printer.newPage();
        const QRectF source(drawing.left() + p * strip, drawing.top(), strip, drawing.height());
        scene.render(&painter, paper, source, Qt::KeepAspectRatio);
    }
    painter.end();
    return true;
}

} // namespace kelvor
