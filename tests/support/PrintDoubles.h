#pragma once
// Test versions of the printing services (print/PrintTable.h,
// print/ViewerHandOff.h): a table printer that keeps the pages it is given and
// a process launcher that notes the viewer calls and starts nothing; and what
// the tests read of the PDF files Qt writes.

#include <QByteArray>
#include <QFile>
#include <QRegularExpression>
#include <QSizeF>
#include <QString>
#include <QStringList>

#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "files/FileIO.h"
#include "print/PrintTable.h"
#include "print/PrinterSetup.h"
#include "print/ViewerHandOff.h"

namespace kelvor {

// Keeps every job it is given.
class RecordingTablePrinter : public TablePrinter {
public:
    bool Begin(const std::string& title, int pageCount) override
    {
        documents.push_back(title);
        pageCounts.push_back(pageCount);
        return answer;
    }
    void PrintPages(const PrintJob& job) override { jobs.push_back(job); }
    void End() override { ++ended; }
    std::vector<std::string> documents;
    std::vector<int> pageCounts; // of each document
    std::vector<PrintJob> jobs;
    int ended = 0;
    bool answer = true;
};

// Keeps every call; starts nothing.
class RecordingProcessLauncher : public ProcessLauncher {
public:
    struct Call {
        QString program;
        QStringList arguments;
        std::string exchangeText; // the exchange file as it was when the viewer started
        std::string setupText;    // the printer set-up file beside it (empty: none)
    };
    bool RunAndWait(const QString& program, const QStringList& arguments) override
    {
        Call call{program, arguments, {}, {}};
        const int file = arguments.size() >= 2 && arguments[0] == "/p" ? 1 : 0;
        if (arguments.size() > file) {
            files::ReadWholeFile(arguments[file].toStdString(), call.exchangeText);
            files::ReadWholeFile(PrinterSetupFileFor(arguments[file]).toStdString(),
                                 call.setupText);
        }
        calls.push_back(std::move(call));
        return answer;
    }
    std::vector<Call> calls;
    bool answer = true;
};

// The bytes of a file (empty when it cannot be read).
inline QByteArray FileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The pages of a PDF file as Qt writes it: "/Count N" of its page tree.
inline int PdfPageCount(const QByteArray& pdf)
{
    const QRegularExpressionMatch m =
        QRegularExpression("/Count (\\d+)").match(QString::fromLatin1(pdf));
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}

// The size (points, rounded) of every page of a PDF file Qt wrote, in order.
inline std::vector<QSizeF> PdfPageSizes(const QByteArray& pdf)
{
    std::vector<QSizeF> sizes;
    const QRegularExpression box("/MediaBox \\[0 0 ([0-9.]+) ([0-9.]+)\\]");
    for (const QRegularExpressionMatch& m : box.globalMatch(QString::fromLatin1(pdf)))
        sizes.emplace_back(qRound(m.captured(1).toDouble()), qRound(m.captured(2).toDouble()));
    return sizes;
}

// The words of a printed line.
inline std::vector<std::string> Words(const std::string& line)
{
    std::vector<std::string> words;
    std::istringstream in(line);
    for (std::string w; in >> w;)
        words.push_back(w);
    return words;
}

} // namespace kelvor
