#include "print/PrintTable.h"

#include <QDateTime>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QLocale>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>

#include <algorithm>

#include "files/FileIO.h"
#include "model/Alerts.h"
#include "model/Document.h"
#include "platform/qt/FileChoice.h"

namespace kelvor {

struct QtTablePrinter::State {
    QPrinter printer{QPrinter::HighResolution};
    QPainter painter;
    bool firstPage = true;
};

QtTablePrinter::QtTablePrinter(QWidget* parent, QString pdfPath)
    : parent_(parent), pdfPath_(std::move(pdfPath))
{
}

QtTablePrinter::~QtTablePrinter()
{
    End();
}

bool QtTablePrinter::Begin(const std::string& title)
{
    state_ = std::make_unique<State>();
    QPrinter& printer = state_->printer;
    printer.setDocName(QString::fromStdString(title));
    if (!pdfPath_.isEmpty()) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdfPath_);
    } else {
        QPrintDialog dialog(&printer, parent_);
        dialog.setWindowTitle(QObject::tr("Print"));
        if (dialog.exec() != QDialog::Accepted) {
            state_.reset();
            return false;
        }
    }
    if (!state_->painter.begin(&printer)) {
        state_.reset();
        return false;
    }
    return true;
}

void PaintTextPage(QPainter& painter, const QRectF& page, const PrintPage& lines, int columns,
                   int rows)
{
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    font.setStyleHint(QFont::Monospace);
    font.setPointSizeF(10.0);
    painter.save();
    painter.setFont(font);
    const QFontMetricsF fm(font, painter.device());
    const double charWidth = fm.horizontalAdvance(QLatin1Char('M'));
    const double lineHeight = fm.lineSpacing();
    const double w = std::max(1, columns) * charWidth;
    const double h = std::max(1, rows) * lineHeight;
    const double scale = std::min(page.width() / w, page.height() / h);
    painter.translate(page.topLeft());
    painter.scale(scale, scale);
    painter.setPen(Qt::black);
    double y = fm.ascent();
    for (const lineObj& l : lines) {
        painter.drawText(QPointF(0.0, y), QString::fromStdString(l.Line));
        y += lineHeight;
    }
    painter.restore();
}

void QtTablePrinter::PrintPages(const PrintJob& job)
{
    if (!state_)
        return;
    for (const PrintPage& page : job.Pages) {
        if (!state_->firstPage)
            state_->printer.newPage();
        state_->firstPage = false;
        std::size_t columns = 0;
        for (const lineObj& l : page)
            columns = std::max(columns, l.Line.size());
        const QRectF rect = state_->printer.pageLayout().paintRectPixels(state_->printer.resolution());
        PaintTextPage(state_->painter, QRectF(QPointF(0, 0), rect.size()), page,
                      static_cast<int>(columns), static_cast<int>(page.size()));
    }
}

void QtTablePrinter::End()
{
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
    const bool printing = destination == "PRINTER";
    const std::vector<PrintJob> jobs = BuildPrintJobs(tables, names, printing, ctx.Settings);
    if (!printing) {
        for (const PrintJob& job : jobs)
            SaveTableAsText(ctx, job.Pages, job.Title);
        return;
    }
    if (!ctx.Printer)
        return;
    bool any = false;
    for (const PrintJob& job : jobs)
        any = any || !job.Pages.empty();
    if (!any)
        return;
    if (!ctx.Printer->Begin(jobs.front().Title))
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
    const std::string path = ctx.Files->SavePath("*.TXT", "Save " + tableName + " table as TXT File");
    if (path.empty())
        return false;
    const std::string error = files::WriteFilesTogether({{path, PagesAsText(pages)}});
    if (error.empty())
        return true;
    if (ctx.Alerts)
        ctx.Alerts->ShowAlert({"The file " + path + " could not be written.     ", error}, false,
                              false, true);
    return false;
}

} // namespace kelvor
