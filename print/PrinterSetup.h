#pragma once
// The printer choices of File > Print Setup… (the printer and its paper,
// orientation and margins), kept for the rest of the program's run: every
// print job's printer starts from them. Also the print dialog every job goes
// through and the page range it leaves on the printer.

#include <QPageLayout>
#include <QString>
#include <QStringList>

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
    // `refused`: the keys of the chosen values that the job's page cannot
    // take, which it keeps its own for ("margins": margins that leave too
    // little room on it); empty when it took every value chosen.
    void ApplyTo(QPrinter& printer, QStringList* refused = nullptr) const;

    const QString& PrinterName() const { return printerName_; }
    // The page layout chosen; of one taken from a text, only the parts the text
    // gave count (the others are stand-ins that are never applied).
    const QPageLayout& PageLayout() const { return layout_; }

    // The choices as text (locale-free "key=value" lines: files::PrinterSetupFile),
    // and back. Each value of the text that is missing or out of range (a paper
    // that is no known paper, an orientation other than 0 or 1, margins that are
    // not numbers of at least 0 or that leave less than a quarter of the page's
    // width or height to print on) is left to the job's printer, as without a
    // set-up; the other values still count. A custom paper must be 1 cm to 5 m
    // a side. False, and nothing chosen, when no value counts. `refused`: the
    // keys whose values were refused ("size", "orientation", "margins").
    QString ToText() const;
    bool FromText(const QString& text, QStringList* refused = nullptr);

private:
    bool chosen_ = false;
    QString printerName_;
    QPageLayout layout_;
    // The margins chosen, also without a paper to hold them in layout_.
    QMarginsF margins_;
    QPageLayout::Unit marginUnits_ = QPageLayout::Point;
    // The parts chosen: all of them after Keep.
    bool hasPaper_ = false;
    bool hasOrientation_ = false;
    bool hasMargins_ = false;
};

// Reads the printer set-up file at `path` as every input of the program is read
// (a regular file of at most files::MaxPrinterSetupBytes, a named pipe never
// waited on) into `setup`, and gives it to the job's printer `job` when there
// is one (ApplyTo). What the viewer says of it: empty when there is no such
// file or it was taken whole; otherwise why it was not read, or which of its
// values were refused, by the text or by the job's page alike (margins that
// leave too little room on the paper the text gives, or, without a paper or
// an orientation in the text, on the job's own).
QString ReadPrinterSetupFile(const QString& path, PrinterSetup& setup, QPrinter* job = nullptr);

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
