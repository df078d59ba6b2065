#pragma once
// The printer choices of File > Print Setup… (the printer and its paper,
// orientation and margins), kept for the rest of the program's run: every
// print job's printer starts from them. Also the print dialog every job goes
// through and the page range it leaves on the printer.

#include <QPageLayout>
#include <QString>

#include <functional>

class QPrinter;
class QWidget;

namespace kelvor {

class PrinterSetup {
public:
    // True once a set-up was accepted.
    bool Chosen() const { return chosen_; }
    // Keeps the printer and the page layout the set-up dialog left on `printer`.
    void Keep(const QPrinter& printer);
    // Gives a new job's printer the kept choices; nothing before a set-up.
    void ApplyTo(QPrinter& printer) const;

    const QString& PrinterName() const { return printerName_; }
    const QPageLayout& PageLayout() const { return layout_; }

    // The choices as text (locale-free "key=value" lines), and back: false, and
    // nothing chosen, when the text holds no valid page layout.
    QString ToText() const;
    bool FromText(const QString& text);

private:
    bool chosen_ = false;
    QString printerName_;
    QPageLayout layout_;
};

// Readies one print job's printer in place of the print dialog (tests print to
// a PDF file this way); false cancels the job.
using PreparePrinterFn = std::function<bool(QPrinter&)>;

// Qt's print dialog over `parent` on the job's printer, offering the pages 1 to
// `pageCount` (below 1: no page range offered); false when cancelled.
bool RunPrintDialog(QPrinter& printer, QWidget* parent, int pageCount);

// Readies a job's printer: the set-up's choices (when there is a set-up), then
// `prepare`, or the print dialog when `prepare` is empty. False: cancelled.
bool PrepareJob(QPrinter& printer, const PrinterSetup* setup, const PreparePrinterFn& prepare,
                QWidget* parent, int pageCount);

// Whether page `page` (from 1, counted over the whole printout) is one the
// printer's range chose: every page unless the print dialog's "Pages from … to …".
bool PageChosen(const QPrinter& printer, int page);

// The file beside the viewer's exchange file that hands it the set-up's choices
// (same folder and name, extension ".prn").
QString PrinterSetupFileFor(const QString& exchangeFile);

} // namespace kelvor
