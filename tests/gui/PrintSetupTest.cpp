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

#include <filesystem>

#include "dialogs/PrintBox.h"
#include "dialogs/TablesBox.h"
#include "editor/GraphWindow.h"
#include "print/DiagramPrint.h"
#include "print/PrinterSetup.h"
#include "tests/files/FilesTestSupport.h"
#include "tests/files/HangGuards.h"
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
    // Texts of which no value counts.
    for (const char* text : {"", "units=0\n", "printer=\nsize=999\norientation=2\n",
                             "size=x\norientation=x\nunits=0\nmargins=1 2 x 4\n"}) {
        EXPECT_FALSE(setup.FromText(QString::fromLatin1(text))) << text;
        EXPECT_FALSE(setup.Chosen());
    }
}

// A job's printer before the set-up: A4 portrait, margins of 10 mm.
void MakeA4Job(QPrinter& job)
{
    job.setOutputFormat(QPrinter::PdfFormat);
    job.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                  QMarginsF(10, 10, 10, 10), QPageLayout::Millimeter));
}

// The page of a job: "paper orientation left top right bottom".
std::string JobPage(const QPrinter& job)
{
    const QPageLayout page = job.pageLayout();
    const QMarginsF m = page.margins(QPageLayout::Millimeter);
    return QStringLiteral("%1 %2 %3 %4 %5 %6")
        .arg(page.pageSize().name(), page.orientation() == QPageLayout::Landscape ? "L" : "P")
        .arg(qRound(m.left()))
        .arg(qRound(m.top()))
        .arg(qRound(m.right()))
        .arg(qRound(m.bottom()))
        .toStdString();
}

// What an A4 job has after a set-up taken from `text`.
std::string JobAfter(const QString& text, QStringList* refused)
{
    PrinterSetup setup;
    setup.FromText(text, refused);
    QPrinter job(QPrinter::HighResolution);
    MakeA4Job(job);
    setup.ApplyTo(job);
    return JobPage(job);
}

// Each value out of range is refused on its own: the job keeps its own value
// for it, as without a set-up, and takes the others. A5 is paper 8, 148 by 210
// mm; custom papers are paper 31, here in millimetres (unit 0).
TEST(PrinterSetup, AValueOutOfRangeLeavesTheJobItsOwnAndTheOthersHold)
{
    const QString good = "size=8\ncustom=150 200 0\norientation=1\nunits=0\nmargins=5 6 7 8\n";
    auto with = [&good](const QString& key, const QString& value) {
        QStringList lines = good.split('\n');
        for (QString& line : lines)
            if (line.startsWith(key + "="))
                line = key + "=" + value;
        return lines.join('\n');
    };
    const struct {
        QString text;
        std::string job;
        QStringList refused;
    } cases[] = {
        {good, "A5 L 5 6 7 8", {}},
        {with("size", "999"), "A4 L 5 6 7 8", {"size"}},
        {with("size", "1e300"), "A4 L 5 6 7 8", {"size"}},
        {with("size", "-1"), "A4 L 5 6 7 8", {"size"}},
        {with("size", "31") /* custom, of 150 by 200 mm */, "Custom (150mm x 200mm) L 5 6 7 8", {}},
        {with("size", "31").replace("150 200 0", "1e300 1e300 0"), "A4 L 5 6 7 8", {"size"}},
        {with("size", "31").replace("150 200 0", "2 3 0"), "A4 L 5 6 7 8", {"size"}},
        {with("size", "31").replace("150 200 0", "148 210 1e300"), "A4 L 5 6 7 8", {"size"}},
        {with("orientation", "2"), "A5 P 5 6 7 8", {"orientation"}},
        {with("orientation", "1e300"), "A5 P 5 6 7 8", {"orientation"}},
        {with("margins", "nan 6 7 8"), "A5 L 10 10 10 10", {"margins"}},
        {with("margins", "5 inf 7 8"), "A5 L 10 10 10 10", {"margins"}},
        {with("margins", "5 6 -7 8"), "A5 L 10 10 10 10", {"margins"}},
        {with("margins", "1e300 6 7 8"), "A5 L 10 10 10 10", {"margins"}},
        // Landscape A5 is 210 mm wide and 148 mm high: a quarter must be left.
        {with("margins", "80 6 78 8"), "A5 L 10 10 10 10", {"margins"}},
        {with("margins", "80 6 77 8"), "A5 L 80 6 77 8", {}},
        {with("margins", "5 60 7 52"), "A5 L 10 10 10 10", {"margins"}},
        {with("units", "9"), "A5 L 10 10 10 10", {"margins"}},
        {with("size", "999") + "\nsize=8", "A5 L 5 6 7 8", {}},
        {with("size", "999").replace("orientation=1", "orientation=-5"), "A4 P 5 6 7 8",
         {"size", "orientation"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        QStringList refused;
        EXPECT_EQ(JobAfter(c.text, &refused), c.job);
        EXPECT_EQ(refused, c.refused);
    }
}

// Margins that leave less than a quarter of the page to print on are reported
// on the viewer's line whether the text gives the paper and orientation to
// judge them by or leaves them to the job's own page (A4 portrait, 210 mm
// wide, here). 80 + 78 mm leave 52 mm of 210 (a quarter is 52.5), as of A5
// landscape, but 139 mm of A4 landscape; A5 portrait is 148 mm wide.
TEST(PrinterSetup, MarginsThatLeaveNoRoomAreReportedWithOrWithoutAPaper)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("set.prn");
    const QString wide = "units=0\nmargins=80 6 78 8\n";
    const QString one = " has a value out of range (margins); the printer's own is used.";
    const struct {
        QString text;
        std::string job;
        QString said; // after the path
    } cases[] = {
        {"size=8\norientation=1\n" + wide, "A5 L 10 10 10 10", one},
        {"size=8\norientation=0\n" + wide, "A5 P 10 10 10 10", one},
        {"size=8\n" + wide, "A5 P 10 10 10 10", one},
        {wide, "A4 P 10 10 10 10", one},
        {"orientation=0\n" + wide, "A4 P 10 10 10 10", one},
        {"orientation=1\n" + wide, "A4 L 80 6 78 8", ""},
        {"units=0\nmargins=80 6 77 8\n", "A4 P 80 6 77 8", ""},
        {"size=999\n" + wide, "A4 P 10 10 10 10",
         " has values out of range (size, margins); the printer's own are used."},
        {"size=999\norientation=1\n" + wide, "A4 L 80 6 78 8",
         " has a value out of range (size); the printer's own is used."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        testing::WriteBytes(path.toStdString(), c.text.toStdString());
        PrinterSetup setup;
        QPrinter job(QPrinter::HighResolution);
        MakeA4Job(job);
        EXPECT_EQ(ReadPrinterSetupFile(path, setup, &job).toStdString(),
                  c.said.isEmpty() ? "" : ("The printer set-up " + path + c.said).toStdString());
        EXPECT_EQ(JobPage(job), c.job);
    }
}

// The viewer reads the set-up file as every input is read: a plain file of a
// few KB at most. A named pipe or a link to a device is refused at once,
// unread; it never blocks the viewer or fills its memory. Each case runs in a
// child process with a watchdog and a memory cap.
TEST(PrinterSetup, TheViewerReadsOnlyAPlainFileOfAFewKB)
{
    QTemporaryDir dir;
    const std::string folder = dir.path().toStdString() + "/";
    PrinterSetup chosen;
    QPrinter a5(QPrinter::HighResolution);
    a5.setPageSize(QPageSize(QPageSize::A5));
    chosen.Keep(a5);
    testing::WriteBytes(folder + "good.prn", chosen.ToText().toStdString());
    testing::WriteBytes(folder + "large.prn", std::string(4097, '\n'));
    testing::WriteBytes(folder + "bad.prn", "orientation=3\nmargins=1 1 1 -1\nunits=0\n");
    std::filesystem::create_symlink("/dev/zero", folder + "zero.prn");
    const testing::PipeGuard pipe(folder + "pipe.prn");
    ASSERT_TRUE(pipe.Made());
    const struct {
        const char* file;
        std::string said; // after the path
        bool taken;
    } cases[] = {
        {"good.prn", "", true},
        {"none.prn", "", false},
        {"pipe.prn", " is not read: it is a named pipe, not a file.", false},
        {"zero.prn", " is not read: it is a device, not a file.", false},
        {"large.prn",
         " is not read: it is larger than 4 KB, far more than any file of this program holds.",
         false},
        {"bad.prn", " has values out of range (orientation, margins); the printer's own are used.",
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const QString path = QString::fromStdString(folder + c.file);
        const testing::ChildResult child = testing::RunInChild(
            [&path](int fd) {
                PrinterSetup setup;
                const QString said = ReadPrinterSetupFile(path, setup);
                testing::WriteAll(fd, (setup.Chosen() ? "taken" : "not taken") +
                                          std::string("|") + said.toStdString());
            },
            10);
        ASSERT_TRUE(child.exited) << "killed by signal " << child.status;
        const std::string said = c.said.empty() ? "" : "The printer set-up " + path.toStdString() + c.said;
        EXPECT_EQ(child.output, (c.taken ? "taken|" : "not taken|") + said);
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
