/*
 * Keeps print set-up choices and replays them on each job's printer. Keep takes every part from a
 * dialog's printer. FromText takes only the parts that a parsed set-up text gives, and flags which
 * of paper, orientation and margins are set. ApplyTo tries the whole layout first and falls back
 * part by part. ToText writes the set parts back. ReadPrinterSetupFile chains file reading,
 * FromText and ApplyTo into one viewer message. PrepareJob and PageChosen serve the table printer.
 */
#include "print/PrinterSetup.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPageSize>
#include <QPrintDialog>
#include <QPrinter>
#include <QStringList>

#include <algorithm>
#include <optional>
#include <string>

#include "files/PrinterSetupFile.h"
#include "platform/text/InputFile.h"

namespace kelvor {

// These asserts let the integers written and parsed by the file layer be cast straight to Qt's
// paper and unit enums.
static_assert(files::CustomPaperId == QPageSize::Custom);
static_assert(files::LastPaperId == QPageSize::LastPageSize);
static_assert(files::LastPageUnit == QPageLayout::Cicero && files::LastPageUnit == QPageSize::Cicero);

namespace {

QString Number(double v)
{
    // Seventeen significant digits make each written double read back unchanged, and
    // QString::number does not depend on the locale.
    return QString::number(v, 'g', 17);
}

// Whether `margins` (in `units`) leave at least a quarter of the width and of
// the height of `size` in `orientation` to print on.
bool MarginsLeaveRoom(const QPageSize& size, QPageLayout::Orientation orientation,
                      const QMarginsF& margins, QPageLayout::Unit units)
{
    // A margin-free page measured in the margins' own units. Example: A4 portrait in mm is 210
    // wide, so left and right margins totalling 160 leave 50, which is below 52.5 and is refused.
    const QRectF page = QPageLayout(size, orientation, QMarginsF(), units).fullRect(units);
    return page.width() - margins.left() - margins.right() >= page.width() / 4 &&
           page.height() - margins.top() - margins.bottom() >= page.height() / 4;
}

std::optional<QPageSize> PaperOf(const files::PaperValue& paper)
{
    if (paper.Id != files::CustomPaperId) {
        const QPageSize size(static_cast<QPageSize::PageSizeId>(paper.Id));
        return size.isValid() ? std::optional<QPageSize>(size) : std::nullopt;
    }
    // Its sides are in range (files::ParsePrinterSetupText).
    const QPageSize size(QSizeF(paper.Width, paper.Height), static_cast<QPageSize::Unit>(paper.Unit),
                         QString(), QPageSize::ExactMatch);
    return size.isValid() ? std::optional<QPageSize>(size) : std::nullopt;
}

} // namespace

void PrinterSetup::Keep(const QPrinter& printer)
{
    chosen_ = true;
    // A PDF "printer" has no name; its jobs keep the printer they are given.
    printerName_ =
        printer.outputFormat() == QPrinter::NativeFormat ? printer.printerName() : QString();
    layout_ = printer.pageLayout();
    margins_ = layout_.margins();
    marginUnits_ = layout_.units();
    // With all three parts set, ApplyTo first tries the whole layout in one call.
    hasPaper_ = hasOrientation_ = hasMargins_ = true;
}

void PrinterSetup::ApplyTo(QPrinter& printer, QStringList* refused) const
{
    if (refused)
        refused->clear();
    if (!chosen_)
        return;
    // The printer first: choosing one gives the page its defaults.
    if (!printerName_.isEmpty() && printer.outputFormat() == QPrinter::NativeFormat &&
        printer.printerName() != printerName_)
        printer.setPrinterName(printerName_);
    // If the printer refuses the whole layout, the fallback below applies each part on its own.
    if (hasPaper_ && hasOrientation_ && hasMargins_ && printer.setPageLayout(layout_))
        return;
    // Only some values chosen, or a paper the printer does not know: the rest still holds.
    if (hasPaper_)
        printer.setPageSize(layout_.pageSize());
    if (hasOrientation_)
        printer.setPageOrientation(layout_.orientation());
    if (hasMargins_) {
        // Read after the paper and orientation above are applied, so the margins are judged
        // against the page the job will actually use.
        const QPageLayout page = printer.pageLayout();
        const bool taken =
            MarginsLeaveRoom(page.pageSize(), page.orientation(), margins_, marginUnits_) &&
            printer.setPageMargins(margins_, marginUnits_);
        if (!taken && refused)
            *refused << "margins";
    }
}

QString PrinterSetup::ToText() const
{
    // When nothing is chosen the text is empty.
    if (!chosen_)
        return {};
    QStringList lines;
    lines << "printer=" + printerName_;
    if (hasPaper_) {
        const QPageSize& size = layout_.pageSize();
        const QSizeF def = size.definitionSize();
        // Both the id and the defining size with its unit are written, so a custom paper can be
        // rebuilt from them.
        lines << "size=" + QString::number(static_cast<int>(size.id()));
        lines << "custom=" + Number(def.width()) + " " + Number(def.height()) + " " +
                     QString::number(static_cast<int>(size.definitionUnits()));
    }
    if (hasOrientation_)
        lines << "orientation=" + QString::number(static_cast<int>(layout_.orientation()));
    if (hasMargins_) {
        const QMarginsF& m = margins_;
        lines << "units=" + QString::number(static_cast<int>(marginUnits_));
        lines << "margins=" + Number(m.left()) + " " + Number(m.top()) + " " +
                     Number(m.right()) + " " + Number(m.bottom());
    }
    return lines.join('\n') + '\n';
}

bool PrinterSetup::FromText(const QString& text, QStringList* refused)
{
    const files::PrinterSetupValues values = files::ParsePrinterSetupText(text.toStdString());
    auto wasRefused = [&values](const char* key) {
        return std::find(values.Refused.begin(), values.Refused.end(), key) != values.Refused.end();
    };
    bool sizeRefused = wasRefused("size");
    const bool orientationRefused = wasRefused("orientation");
    bool marginsRefused = wasRefused("margins");

    *this = PrinterSetup();
    QPageSize size;
    if (values.Paper) {
        // A paper that the parser accepted but Qt cannot build is refused like an unknown one.
        if (const std::optional<QPageSize> paper = PaperOf(*values.Paper)) {
            size = *paper;
            hasPaper_ = true;
        } else {
            sizeRefused = true;
        }
    }
    auto orientation = QPageLayout::Portrait;
    if (values.Orientation) {
        orientation = static_cast<QPageLayout::Orientation>(*values.Orientation);
        hasOrientation_ = true;
    }
    if (values.Margins) {
        const files::MarginsValue& m = *values.Margins;
        const QMarginsF margins(m.Left, m.Top, m.Right, m.Bottom);
        const auto units = static_cast<QPageLayout::Unit>(m.Unit);
        // Without the paper or the orientation, the job's own page decides (ApplyTo).
        if (hasPaper_ && hasOrientation_ && !MarginsLeaveRoom(size, orientation, margins, units)) {
            marginsRefused = true;
        } else {
            margins_ = margins;
            marginUnits_ = units;
            hasMargins_ = true;
        }
    }
    // Built in the margins' units, so setMargins reads margins_ in those units. An absent paper or
    // orientation leaves a default that is never applied.
    layout_ = QPageLayout(size, orientation, QMarginsF(), marginUnits_);
    if (hasMargins_)
        layout_.setMargins(margins_); // without a paper, only margins_ holds them
    if (refused) {
        refused->clear();
        if (sizeRefused)
            *refused << "size";
        if (orientationRefused)
            *refused << "orientation";
        if (marginsRefused)
            *refused << "margins";
    }
    if (values.Printer)
        printerName_ = QString::fromStdString(*values.Printer);
    // Example: a text whose only value is an empty printer name gives false and no choice.
    chosen_ = !printerName_.isEmpty() || hasPaper_ || hasOrientation_ || hasMargins_;
    return chosen_;
}

QString ReadPrinterSetupFile(const QString& path, PrinterSetup& setup, QPrinter* job)
{
    // The reset means a missing or unreadable file leaves no earlier choices behind.
    setup = PrinterSetup();
    std::string bytes;
    const text::InputFileResult read = text::ReadInputFile(
        QFile::encodeName(path).toStdString(), bytes, files::MaxPrinterSetupBytes);
    if (read.status == text::InputFileStatus::Missing)
        return {};
    if (!read.Ok())
        return "The printer set-up " + path + " is not read: " +
               QString::fromStdString(read.Reason()) + ".";
    QStringList refused;
    // The return value is not used; the refused keys alone decide the message.
    setup.FromText(QString::fromUtf8(bytes.data(), static_cast<qsizetype>(bytes.size())), &refused);
    if (job) {
        // The margins that only the job's page can judge come last, as in the text.
        QStringList onThePage;
        setup.ApplyTo(*job, &onThePage);
        // Merging avoids listing "margins" twice when both the text and the job's page refuse
        // them.
        for (const QString& key : onThePage)
            if (!refused.contains(key))
                refused << key;
    }
    if (refused.isEmpty())
        return {};
    // Example: refused {"size", "margins"} gives "has values out of range (size, margins); the
    // printer's own are used."
    return "The printer set-up " + path + " has " +
           (refused.size() == 1 ? "a value" : "values") + " out of range (" +
           refused.join(", ") + "); the printer's own " +
           (refused.size() == 1 ? "is" : "are") + " used.";
}

bool RunPrintDialog(QPrinter& printer, QWidget* parent, int pageCount)
{
    QPrintDialog dialog(&printer, parent);
    dialog.setWindowTitle(QObject::tr("Print"));
    // A page range is offered only for more than one page. The max with 1 keeps the range valid
    // when the count is 0.
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, pageCount > 1);
    dialog.setMinMax(1, std::max(1, pageCount));
    return dialog.exec() == QDialog::Accepted;
}

bool PrepareJob(QPrinter& printer, const PrinterSetup* setup, const PreparePrinterFn& prepare,
                QWidget* parent, int pageCount)
{
    if (setup)
        setup->ApplyTo(printer);
    // The set-up is applied before prepare or the dialog, so the dialog opens on those choices and
    // both can still change them.
    return prepare ? prepare(printer) : RunPrintDialog(printer, parent, pageCount);
}

bool PageChosen(const QPrinter& printer, int page)
{
    if (printer.printRange() != QPrinter::PageRange)
        return true;
    const QPageRanges ranges = printer.pageRanges();
    // An empty range list in page-range mode also chooses every page.
    return ranges.isEmpty() || ranges.contains(page);
}

QString PrinterSetupFileFor(const QString& exchangeFile)
{
    const QFileInfo info(exchangeFile);
    // completeBaseName drops only the last suffix: "dir/model.v2.rbp" gives "dir/model.v2.prn".
    return info.dir().filePath(info.completeBaseName() + ".prn");
}

} // namespace kelvor
