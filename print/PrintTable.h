#pragma once
// PrintTable: tables to the printer or into a text file. The pages come from
// print/TablePages.h; the printer is a service so that tests print to PDF (or
// record the pages) without a dialog, and the text file's name is asked
// through the program's file choice.

#include <QString>

#include <memory>
#include <string>
#include <vector>

#include "print/PrinterSetup.h"
#include "print/TablePages.h"

class QFont;
class QPainter;
class QPrinter;
class QRectF;
class QWidget;

namespace kelvor {

class AlertService;
class Document;
class FileChoice;

// Prints the pages of one PrintTable call.
class TablePrinter {
public:
    virtual ~TablePrinter() = default;
    // Starts a document of `pageCount` pages (every job's pages, in order);
    // false when the user cancelled (nothing is printed).
    virtual bool Begin(const std::string& title, int pageCount) = 0;
    virtual void PrintPages(const PrintJob& job) = 0;
    virtual void End() = 0;
};

// Prints through QPrinter in a monospaced font, every page of a job in one
// character size: the one at which the job's widest line and longest page fit
// the paper. Each document's printer starts from the printer set-up's choices
// (when given) and is readied by `prepare`, or by Qt's print dialog, where the
// user picks a printer or a PDF file and the pages to print. Only the pages of
// the dialog's range are printed, counted over the whole document; each keeps
// its own "Page N of M." line.
class QtTablePrinter : public TablePrinter {
public:
    QtTablePrinter(QWidget* parent, const PrinterSetup* setup, PreparePrinterFn prepare = {});
    // Writes the PDF file `pdfPath` without asking.
    QtTablePrinter(QWidget* parent, const QString& pdfPath);
    ~QtTablePrinter() override;
    bool Begin(const std::string& title, int pageCount) override;
    void PrintPages(const PrintJob& job) override;
    void End() override;
    // The character size (points) of every page printed since Begin.
    const std::vector<double>& PagePointSizes() const { return pointSizes_; }
    // The pages printed since Begin, in order.
    const std::vector<PrintPage>& PrintedPages() const { return printed_; }

private:
    struct State;
    QWidget* parent_;
    const PrinterSetup* setup_ = nullptr;
    PreparePrinterFn prepare_;
    std::unique_ptr<State> state_;
    std::vector<double> pointSizes_;
    std::vector<PrintPage> printed_;
};

// The characters of the widest line and the lines of the longest page of a job:
// the grid every page of the job is laid out on.
struct TextGrid {
    int Columns = 0;
    int Rows = 0;
};
TextGrid JobTextGrid(const PrintJob& job);

// The monospaced font the tables print in, at `pointSize`.
QFont TablePrintFont(double pointSize);

// The character size (points) at which `grid` fills at most `page` (device
// pixels of the painter's device).
double TextPointSize(const QPainter& painter, const QRectF& page, const TextGrid& grid);

// Paints one page of text lines on the painter's device at `pointSize`, from
// the page's top-left corner.
void PaintTextPage(QPainter& painter, const QRectF& page, const PrintPage& lines,
                   double pointSize);

struct PrintTableContext {
    TablePrinter* Printer = nullptr; // null: nothing is printed
    FileChoice* Files = nullptr;     // asks for text files; null: none is written
    AlertService* Alerts = nullptr;  // a text file that cannot be written is reported here
    PageSettings Settings;
};

// The page settings of a document: its name, the phase ends, the results (if
// any) and the current local date and time.
PageSettings MakePageSettings(const Document& doc, const TextTable* finalResults);

// Prints (destination "PRINTER") or saves as text (any other destination) the
// tables under their names. The lists are the caller's and stay as they are.
void PrintTable(const PrintTableContext& ctx, const std::vector<const CellTable*>& tables,
                const std::vector<nameObj>& names, const std::string& destination);

// Asks for a "*.TXT" file name (the save prompt of the file choice: a bare name
// gets ".TXT", an existing file is replaced only after the overwrite question)
// and writes the pages into it (CR LF line ends, two empty lines after each
// page). False when cancelled or not written.
bool SaveTableAsText(const PrintTableContext& ctx, const std::vector<PrintPage>& pages,
                     const std::string& tableName);

} // namespace kelvor
