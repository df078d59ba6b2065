// kelvorv: shows the diagram of the exchange file the program writes for it
// ("kelvorv FILE") or prints it through the print dialog on a number of pages
// side by side ("kelvorv /p FILE PAGES"), drawn with the editor's scene
// pictures. A printout starts from the program's printer set-up when the
// program left one beside the exchange file. It reads no diagram files.

#include <QApplication>
#include <QGraphicsView>
#include <QMessageBox>
#include <QPrinter>

#include <cstdio>

#include "editor/DiagramScene.h"
#include "model/Document.h"
#include "print/DiagramPrint.h"
#include "print/ExchangeFile.h"
#include "print/PrinterSetup.h"

using namespace kelvor;

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName("kelvorv");
    QStringList args = QApplication::arguments().mid(1);
    const bool print = !args.isEmpty() && args.front().compare("/p", Qt::CaseInsensitive) == 0;
    if (print)
        args.removeFirst();
    if (args.isEmpty()) {
        QMessageBox::critical(nullptr, "KELVOR Viewer",
                              "Usage: kelvorv FILE, or kelvorv /p FILE PAGES\n\n"
                              "FILE is the exchange file that KELVOR 4 writes when it "
                              "shows or prints a diagram through the viewer; KELVOR 4 "
                              "starts the viewer itself.");
        return 2;
    }
    const QString file = args.front();
    const int pages = print && args.size() > 1 ? args[1].toInt() : 1;

    const ExchangeFileRead read = ReadExchangeFile(file.toStdString());
    if (!read.Ok()) {
        QMessageBox::critical(nullptr, "KELVOR Viewer", QString::fromStdString(read.Message));
        return 1;
    }
    Document doc;
    BuildExchangeDocument(read.Diagram, doc);
    DiagramScene scene;
    scene.SetDocument(&doc);

    if (print) {
        QPrinter printer(QPrinter::HighResolution);
        printer.setDocName(QString::fromStdString(doc.ModelName));
        PrinterSetup setup;
        // The set-up is given to the printer as it is read, so that the line
        // names every value the printer keeps its own for.
        const QString note = ReadPrinterSetupFile(PrinterSetupFileFor(file), setup, &printer);
        if (!note.isEmpty())
            std::fprintf(stderr, "kelvorv: %s\n", note.toLocal8Bit().constData());
        if (!PrepareJob(printer, nullptr, {}, nullptr, DiagramPrintPages(pages)))
            return 0;
        return PrintScenePages(printer, scene, pages) ? 0 : 1;
    }

    QGraphicsView view(&scene);
    view.setWindowTitle(QString::fromStdString("KELVOR Viewer - " + doc.ModelName));
    view.setRenderHint(QPainter::Antialiasing);
    view.setSceneRect(scene.itemsBoundingRect().adjusted(-0.5, -0.5, 0.5, 0.5));
    view.resize(900, 600);
    view.show();
    view.fitInView(view.sceneRect(), Qt::KeepAspectRatio);
    return app.exec();
}
