#include "print/PrinterSetup.h"

#include <QDir>
#include <QFileInfo>
#include <QPageSize>
#include <QPrintDialog>
#include <QPrinter>
#include <QStringList>

#include <algorithm>

namespace kelvor {

void PrinterSetup::Keep(const QPrinter& printer)
{
    chosen_ = true;
    // A PDF "printer" has no name; its jobs keep the printer they are given.
    printerName_ =
        printer.outputFormat() == QPrinter::NativeFormat ? printer.printerName() : QString();
    layout_ = printer.pageLayout();
}

void PrinterSetup::ApplyTo(QPrinter& printer) const
{
    if (!chosen_)
        return;
    // The printer first: choosing one gives the page its defaults.
    if (!printerName_.isEmpty() && printer.outputFormat() == QPrinter::NativeFormat &&
        printer.printerName() != printerName_)
        printer.setPrinterName(printerName_);
    if (!printer.setPageLayout(layout_)) {
        // A paper the printer does not know: the rest of the choice still holds.
        printer.setPageOrientation(layout_.orientation());
        printer.setPageMargins(layout_.margins(), layout_.units());
    }
}

namespace {

QString Number(double v)
{
    return QString::number(v, 'g', 17);
}

} // namespace

QString PrinterSetup::ToText() const
{
    if (!chosen_)
        return {};
    const QPageSize& size = layout_.pageSize();
    const QSizeF def = size.definitionSize();
    const QMarginsF m = layout_.margins();
    QStringList lines;
    lines << "printer=" + printerName_;
    lines << "size=" + QString::number(static_cast<int>(size.id()));
    lines << "custom=" + Number(def.width()) + " " + Number(def.height()) + " " +
                 QString::number(static_cast<int>(size.definitionUnits()));
    lines << "orientation=" + QString::number(static_cast<int>(layout_.orientation()));
    lines << "units=" + QString::number(static_cast<int>(layout_.units()));
    lines << "margins=" + Number(m.left()) + " " + Number(m.top()) + " " + Number(m.right()) +
                 " " + Number(m.bottom());
    return lines.join('\n') + '\n';
}

bool PrinterSetup::FromText(const QString& text)
{
    chosen_ = false;
    QString name;
    int id = -1, orientation = -1, units = -1, customUnits = -1;
    QList<double> custom, margins;
    auto numbers = [](const QString& value, int count) {
        QList<double> out;
        for (const QString& part : value.split(' ', Qt::SkipEmptyParts)) {
            bool ok = false;
            const double v = part.toDouble(&ok);
            if (!ok)
                return QList<double>();
            out << v;
        }
        return out.size() == count ? out : QList<double>();
    };
    auto integer = [](const QString& value) {
        bool ok = false;
        const int v = value.toInt(&ok);
        return ok ? v : -1;
    };
    for (QString line : text.split('\n')) {
        if (line.endsWith('\r'))
            line.chop(1);
        const qsizetype eq = line.indexOf('=');
        if (eq < 0)
            continue;
        const QString key = line.left(eq);
        const QString value = line.mid(eq + 1);
        if (key == "printer") {
            name = value;
        } else if (key == "size") {
            id = integer(value);
        } else if (key == "custom") {
            const QList<double> v = numbers(value, 3);
            if (!v.isEmpty()) {
                custom = {v[0], v[1]};
                customUnits = static_cast<int>(v[2]);
            }
        } else if (key == "orientation") {
            orientation = integer(value);
        } else if (key == "units") {
            units = integer(value);
        } else if (key == "margins") {
            margins = numbers(value, 4);
        }
    }
    if (id < 0 || id > QPageSize::LastPageSize || orientation < 0 || orientation > 1 ||
        units < 0 || units > QPageLayout::Cicero || margins.isEmpty())
        return false;
    QPageSize size;
    if (id == QPageSize::Custom) {
        if (custom.isEmpty() || customUnits < 0 || customUnits > QPageSize::Cicero ||
            custom[0] <= 0 || custom[1] <= 0)
            return false;
        size = QPageSize(QSizeF(custom[0], custom[1]), static_cast<QPageSize::Unit>(customUnits),
                         QString(), QPageSize::ExactMatch);
    } else {
        size = QPageSize(static_cast<QPageSize::PageSizeId>(id));
    }
    const QPageLayout layout(size, static_cast<QPageLayout::Orientation>(orientation),
                             QMarginsF(margins[0], margins[1], margins[2], margins[3]),
                             static_cast<QPageLayout::Unit>(units));
    if (!layout.isValid())
        return false;
    chosen_ = true;
    printerName_ = name;
    layout_ = layout;
    return true;
}

bool RunPrintDialog(QPrinter& printer, QWidget* parent, int pageCount)
{
    QPrintDialog dialog(&printer, parent);
    dialog.setWindowTitle(QObject::tr("Print"));
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, pageCount > 1);
    dialog.setMinMax(1, std::max(1, pageCount));
    return dialog.exec() == QDialog::Accepted;
}

bool PrepareJob(QPrinter& printer, const PrinterSetup* setup, const PreparePrinterFn& prepare,
                QWidget* parent, int pageCount)
{
    if (setup)
        setup->ApplyTo(printer);
    return prepare ? prepare(printer) : RunPrintDialog(printer, parent, pageCount);
}

bool PageChosen(const QPrinter& printer, int page)
{
    if (printer.printRange() != QPrinter::PageRange)
        return true;
    const QPageRanges ranges = printer.pageRanges();
    return ranges.isEmpty() || ranges.contains(page);
}

QString PrinterSetupFileFor(const QString& exchangeFile)
{
    const QFileInfo info(exchangeFile);
    return info.dir().filePath(info.completeBaseName() + ".prn");
}

} // namespace kelvor
