/*
 * Sends table pages to a printer or saves them as text files. PrintTable builds the jobs, then for
 * printing counts the pages of every job, calls Begin once with the first job's title and that
 * total, PrintPages for each job that has pages, and End. State is shared across those calls, so
 * the running page number and a page range span the whole document rather than one job. Each job
 * is drawn in one character size, measured once on the printer from its widest line and longest
 * page. Text output skips the printer and asks for one file per job.
 */
#include "print/PrintTable.h"

#include <QDateTime>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QLocale>
#include <QPainter>
#include <QPrinter>

#include <algorithm>

#include "files/FileIO.h"
#include "model/Alerts.h"
#include "model/Document.h"
#include "platform/qt/FileChoice.h"

namespace kelvor {

// Begin creates it, and End or a cancelled Begin drops it; PrintPages does nothing while it is
// absent.
struct QtTablePrinter::State {
    QPrinter printer{QPrinter::HighResolution};
    QPainter painter;
    int page = 0; // pages of the document gone by, printed or not
    // Once the painter cannot start on the printer, every remaining page of this and later jobs is
    // skipped, though still counted.
    bool failed = false;
};

QtTablePrinter::QtTablePrinter(QWidget* parent, const PrinterSetup* setup,
                               PreparePrinterFn prepare)
    : parent_(parent), setup_(setup), prepare_(std::move(prepare))
{
}

QtTablePrinter::QtTablePrinter(QWidget* parent, const QString& pdfPath)
    : QtTablePrinter(parent, nullptr, [pdfPath](QPrinter& printer) {
          printer.setOutputFormat(QPrinter::PdfFormat);
          printer.setOutputFileName(pdfPath);
          return true;
      })
{
}

QtTablePrinter::~QtTablePrinter()
{
    // End after End does nothing, because state_ is already reset.
    End();
}

bool QtTablePrinter::Begin(const std::string& title, int pageCount)
{
    // Cleared before the printer is readied, so after a cancelled Begin both lists are empty.
    pointSizes_.clear();
    printed_.clear();
    state_ = std::make_unique<State>();
    QPrinter& printer = state_->printer;
    printer.setDocName(QString::fromStdString(title));
    if (!PrepareJob(printer, setup_, prepare_, parent_, pageCount)) {
        // Without a state, the later PrintPages and End calls do nothing.
        state_.reset();
        return false;
    }
    return true;
}

TextGrid JobTextGrid(const PrintJob& job)
{
    TextGrid grid;
    for (const PrintPage& page : job.Pages) {
        // Example: pages of 50 and 62 lines whose longest lines are 80 and 132 characters give a
        // grid of 132 columns and 62 rows.
        grid.Rows = std::max(grid.Rows, static_cast<int>(page.size()));
        for (const lineObj& l : page)
            grid.Columns = std::max(grid.Columns, static_cast<int>(Chars(l.Line)));
    }
    return grid;
}

QFont TablePrintFont(double pointSize)
{
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    font.setStyleHint(QFont::Monospace);
    font.setPointSizeF(pointSize);
    return font;
}

double TextPointSize(const QPainter& painter, const QRectF& page, const TextGrid& grid)
{
    // Measured at 10 pt on the device; the text scales with its size.
    constexpr double reference = 10.0;
    const QFontMetricsF fm(TablePrintFont(reference), painter.device());
    // The max with 1 keeps an empty grid from dividing by zero. With a fixed-pitch font, one 'M'
    // advance is the width of every character.
    const double w = std::max(1, grid.Columns) * fm.horizontalAdvance(QLatin1Char('M'));
    const double h = std::max(1, grid.Rows) * fm.lineSpacing();
    // The smaller ratio wins, so both sides fit. Example: a grid 2000 × 3000 px at 10 pt on a 4000
    // × 4500 px page gives ratios 2 and 1.5, so the size is 15 pt.
    return reference * std::min(page.width() / w, page.height() / h);
}

void PaintTextPage(QPainter& painter, const QRectF& page, const PrintPage& lines,
                   double pointSize)
{
    // Drawn at 10 pt and scaled, so that every device shows the same layout.
    constexpr double reference = 10.0;
    const QFont font = TablePrintFont(reference);
    painter.save();
    painter.setFont(font);
    const QFontMetricsF fm(font, painter.device());
    // Example: 7.5 pt gives a scale of 0.75 on the 10 pt layout.
    const double scale = pointSize / reference;
    painter.translate(page.topLeft());
    painter.scale(scale, scale);
    painter.setPen(Qt::black);
    // The first baseline sits one ascent down, so the top line starts at the page's top edge.
    double y = fm.ascent();
    for (const lineObj& l : lines) {
        painter.drawText(QPointF(0.0, y), QString::fromStdString(l.Line));
        y += fm.lineSpacing();
    }
    // Restoring keeps this page's font and transform from carrying over to the next page.
    painter.restore();
}

void QtTablePrinter::PrintPages(const PrintJob& job)
{
    if (!state_ || job.Pages.empty())
        return;
    QPrinter& printer = state_->printer;
    QPainter& painter = state_->painter;
    // The paintable area's size in device pixels, placed at the origin of the painter's
    // coordinates.
    const QRectF rect(QPointF(0, 0),
                      printer.pageLayout().paintRectPixels(printer.resolution()).size());
    // One size for the whole job, measured once the painter is on the printer.
    double pointSize = 0.0;
    for (const PrintPage& page : job.Pages) {
        // The pre-increment runs before the failed check, so skipped pages still advance the
        // number that later page ranges are matched against.
        if (!PageChosen(printer, ++state_->page) || state_->failed)
            continue;
        // The document starts with its first chosen page, so that a range
        // leaves no empty pages before it.
        if (!painter.isActive()) {
            if (!painter.begin(&printer)) {
                state_->failed = true;
                continue;
            }
        } else {
            printer.newPage();
        }
        // Measured only after the painter is active, because the metrics depend on the printer's
        // device.
        if (pointSize <= 0.0)
            pointSize = TextPointSize(painter, rect, JobTextGrid(job));
        PaintTextPage(painter, rect, page, pointSize);
        pointSizes_.push_back(pointSize);
        printed_.push_back(page);
    }
}

void QtTablePrinter::End()
{
    // Ending the painter completes the printed document.
    if (state_ && state_->painter.isActive())
        state_->painter.end();
    state_.reset();
}

PageSettings MakePageSettings(const Document& doc, const TextTable* finalResults)
{
    PageSettings s;
    s.ModelName = doc.ModelName;
    // One end per phase: the list keeps a 0 without phases.
    const auto phases = static_cast<std::size_t>(std::max(0, doc.NumPhases));
    s.PhaseEndTimes.assign(doc.PhaseEndTimes.begin(),
                           doc.PhaseEndTimes.begin() +
                               static_cast<std::ptrdiff_t>(std::min(phases, doc.PhaseEndTimes.size())));
    s.FinalResults = finalResults;
    s.DateText = QLocale::system()
                     .toString(QDateTime::currentDateTime(), QLocale::ShortFormat)
                     .toStdString();
    return s;
}

void PrintTable(const PrintTableContext& ctx, const std::vector<const CellTable*>& tables,
                const std::vector<nameObj>& names, const std::string& destination)
{
    // Only the exact string "PRINTER" prints.
    const bool printing = destination == "PRINTER";
    const std::vector<PrintJob> jobs = BuildPrintJobs(tables, names, printing, ctx.Settings);
    if (!printing) {
        for (const PrintJob& job : jobs)
            SaveTableAsText(ctx, job.Pages, job.Title);
        return;
    }
    if (!ctx.Printer)
        return;
    int pages = 0;
    for (const PrintJob& job : jobs)
        pages += static_cast<int>(job.Pages.size());
    // With no pages at all, or a cancelled Begin, nothing is printed and End is not needed.
    if (pages == 0 || !ctx.Printer->Begin(jobs.front().Title, pages))
        return;
    for (const PrintJob& job : jobs)
        if (!job.Pages.empty())
            ctx.Printer->PrintPages(job);
    ctx.Printer->End();
}

bool SaveTableAsText(const PrintTableContext& ctx, const std::vector<PrintPage>& pages,
                     const std::string& tableName)
{
    if (!ctx.Files)
        return false;
    // An empty path means the user cancelled the prompt.
    const std::string path = ctx.Files->SavePath("*.TXT", "Save " + tableName + " table as TXT File");
    if (path.empty())
        return false;
    // An empty error string means the file was written.
    const std::string error = files::WriteFilesTogether({{path, PagesAsText(pages)}});
    if (error.empty())
        return true;
    if (ctx.Alerts)
        ctx.Alerts->ShowAlert({"The file " + path + " could not be written.     ", error}, false,
                              false, true);
    return false;
}

} // namespace kelvor
