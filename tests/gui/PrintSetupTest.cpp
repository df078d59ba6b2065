// The printer set-up kept for the program's run and handed to every print job
// (tables, results, charts, the diagram the viewer prints), and the print
// dialog's page range on a printed diagram.

#include <gtest/gtest.h>

#include <QAction>
#include <QGraphicsScene>
#include <QMenuBar>
#include <QPageSetupDialog>
#include <QPushButton>
#include <QPrinter>
#include <QTemporaryDir>
#include <QTest>

#include "dialogs/PrintBox.h"
#include "dialogs/TablesBox.h"
#include "editor/GraphWindow.h"
#include "print/DiagramPrint.h"
#include "print/PrinterSetup.h"
#include "tests/gui/SimulateTestFixture.h"

namespace kelvor::testing {
namespace {

TEST(PrinterSetup, KeepsAChoiceGivesItToAJobAndHandsItOnAsText)
{
    const QPageLayout layouts[] = {
        QPageLayout(QPageSize(QPageSize::A5), QPageLayout::Landscape, QMarginsF(5, 6, 7, 8),
                    QPageLayout::Millimeter),
        QPageLayout(QPageSize(QSizeF(100.5, 200), QPageSize::Millimeter, QString(),
                              QPageSize::ExactMatch),
                    QPageLayout::Portrait, QMarginsF(0.25, 0.5, 0.75, 1), QPageLayout::Inch),
    };
    for (const QPageLayout& layout : layouts) {
        SCOPED_TRACE(layout.pageSize().name().toStdString());
        QPrinter dialogs(QPrinter::HighResolution);
        ASSERT_TRUE(dialogs.setPageLayout(layout));
        PrinterSetup setup;
        setup.Keep(dialogs);
        EXPECT_TRUE(setup.Chosen());
        QPrinter job(QPrinter::HighResolution);
        setup.ApplyTo(job);
        EXPECT_EQ(job.pageLayout(), layout);

        PrinterSetup handed;
        ASSERT_TRUE(handed.FromText(setup.ToText()));
        EXPECT_EQ(handed.PageLayout(), layout);
        EXPECT_EQ(handed.PrinterName(), setup.PrinterName());
    }
}

TEST(PrinterSetup, WithoutAChoiceAJobKeepsItsOwnPage)
{
    PrinterSetup setup;
    QPrinter job(QPrinter::HighResolution);
    job.setPageOrientation(QPageLayout::Landscape);
    setup.ApplyTo(job);
    EXPECT_EQ(job.pageLayout().orientation(), QPageLayout::Landscape);
    EXPECT_TRUE(setup.ToText().isEmpty());
    for (const char* text : {"", "size=5\norientation=1\nunits=0\n",
                             "size=5\norientation=1\nunits=0\nmargins=1 2 x 4\n",
                             "size=999\norientation=0\nunits=0\nmargins=1 2 3 4\n"}) {
        EXPECT_FALSE(setup.FromText(QString::fromLatin1(text))) << text;
        EXPECT_FALSE(setup.Chosen());
    }
}

// The print dialog's page range on a diagram printed on three pages.
TEST(DiagramPrint, PrintsOnlyThePagesOfTheRange)
{
    QGraphicsScene scene;
    scene.addRect(0, 0, 300, 100);
    const struct {
        int from, to; // 0: every page
        int pages;
    } cases[] = {{0, 0, 3}, {2, 2, 1}, {2, 3, 2}, {4, 4, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.from);
        QTemporaryDir dir;
        const QString pdf = dir.filePath("d.pdf");
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        if (c.from > 0) {
            printer.setPrintRange(QPrinter::PageRange);
            printer.setFromTo(c.from, c.to);
        }
        ASSERT_TRUE(PrintScenePages(printer, scene, 3));
        if (c.pages == 0) {
            EXPECT_FALSE(QFile::exists(pdf));
        } else {
            EXPECT_EQ(PdfPageCount(FileBytes(pdf)), c.pages);
        }
    }
}

// File > Print Setup… chooses A5 landscape once; every later print job of the
// run prints on it: a table of the tables view, the results and a chart of the
// simulation screen, and the diagram the viewer prints from what it is handed.
TEST_F(SimulateTest, PrintSetupReachesEveryLaterPrintJob)
{
    QTemporaryDir dir;
    QStringList written;
    const PreparePrinterFn toPdf = [&](QPrinter& printer) {
        written << dir.filePath(QString("job%1.pdf").arg(written.size() + 1));
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(written.back());
        return true;
    };
    Rebuild([&](EditorServices& s) {
        s.Tables = nullptr;
        s.PreparePrinter = toPdf;
    });
    OneBlockModel(false);

    // A cancelled set-up keeps nothing; an accepted one keeps what it shows.
    auto setUp = [this](QPageSize::PageSizeId paper, int answer) {
        script.push_back([paper, answer](QDialog& d) {
            QPrinter* printer = dynamic_cast<QPageSetupDialog&>(d).printer();
            printer->setPageSize(QPageSize(paper));
            printer->setPageOrientation(QPageLayout::Landscape);
            return answer;
        });
        Pick(PrintSetupItemId);
    };
    setUp(QPageSize::A3, QDialog::Rejected);
    EXPECT_FALSE(editor->PrintSetup().Chosen());
    setUp(QPageSize::A5, QDialog::Accepted);

    script.push_back([](QDialog& d) {
        dynamic_cast<TablesBoxObj&>(d).PrintButton(972)->click();
        return int(QDialog::Rejected);
    });
    Pick(TableItemId);

    AcceptOptions(50.0);
    onFinalWait = [](SimScreen& s) {
        s.PaletteButton("ViewButton")->trigger();
        s.PaletteButton("PrintButton")->trigger();
        s.GraphWindow()->MenuBar()->findChild<QAction*>("GraphItem32")->trigger();
    };
    Pick(SimulateItemId);

    script.push_back([](QDialog& d) {
        auto& box = dynamic_cast<PrintBoxObj&>(d);
        QTest::mouseClick(box.Control("RBDBox"), Qt::LeftButton);
        QMetaObject::invokeMethod(box.findChild<QWidget*>("OKButton"), "click");
        return d.result();
    });
    Pick(PrintItemId);
    ASSERT_EQ(viewer.calls.size(), 1u);
    PrinterSetup handed;
    ASSERT_TRUE(handed.FromText(QString::fromStdString(viewer.calls[0].setupText)));
    QPrinter printer(QPrinter::HighResolution);
    ASSERT_TRUE(PrepareJob(printer, &handed, toPdf, nullptr, 1));
    QGraphicsScene scene;
    scene.addRect(0, 0, 300, 100);
    ASSERT_TRUE(PrintScenePages(printer, scene, 1));

    ASSERT_EQ(written.size(), 4); // table, results, chart, diagram
    for (const QString& pdf : written) {
        SCOPED_TRACE(pdf.toStdString());
        const std::vector<QSizeF> sizes = PdfPageSizes(FileBytes(pdf));
        ASSERT_FALSE(sizes.empty());
        for (const QSizeF& size : sizes)
            EXPECT_EQ(size, QSizeF(595, 420)); // A5 landscape, in points
    }
}

} // namespace
} // namespace kelvor::testing
