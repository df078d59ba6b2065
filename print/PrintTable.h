#pragma once
// PrintTable: tables to the printer or into a text file. The pages come from
// print/TablePages.h; the printer is a service so that tests print to PDF (or
// record the pages) without a dialog, and the text file's name is asked
// through the program's file choice.

#include <QString>

#include <memory>
#include <string>
#include <vector>

#include "print/TablePages.h"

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
    // Starts a document; false when the user cancelled (nothing is printed).
    virtual bool Begin(const std::string& title) = 0;
    virtual void PrintPages(const PrintJob& job) = 0;
    virtual void End() = 0;
};

// Keeps every job it is given.
class RecordingTablePrinter : public TablePrinter {
public:
    bool Begin(const std::string& title) override
    {
        documents.push_back(title);
        return answer;
    }
    void PrintPages(const PrintJob& job) override { jobs.push_back(job); }
    void End() override { ++ended; }
    std::vector<std::string> documents;
    std::vector<PrintJob> jobs;
    int ended = 0;
    bool answer = true;
};

// Prints through QPrinter in a monospaced font, each page scaled to fit the
// paper. With a PDF path it writes that file without asking; otherwise Begin
// opens Qt's print dialog, where the user picks a printer or a PDF file.
class QtTablePrinter : public TablePrinter {
public:
    explicit QtTablePrinter(QWidget* parent, QString pdfPath = QString());
    ~QtTablePrinter() override;
    bool Begin(const std::string& title) override;
    void PrintPages(const PrintJob& job) override;
    void End() override;

private:
    struct State;
    QWidget* parent_;
    QString pdfPath_;
    std::unique_ptr<State> state_;
};

// Paints one page of text lines on the painter's device, scaled so that
// `columns` characters and `rows` lines fill at most the page.
void PaintTextPage(QPainter& painter, const QRectF& page, const PrintPage& lines,
                   int columns, int rows);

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
