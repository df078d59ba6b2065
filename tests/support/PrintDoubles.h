#pragma once
// Test versions of the printing services (print/PrintTable.h,
// print/ViewerHandOff.h): a table printer that keeps the pages it is given and
// a process launcher that notes the viewer calls and starts nothing.

#include <QString>
#include <QStringList>

#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "files/FileIO.h"
#include "print/PrintTable.h"
#include "print/ViewerHandOff.h"

namespace kelvor {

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

// Keeps every call; starts nothing.
class RecordingProcessLauncher : public ProcessLauncher {
public:
    struct Call {
        QString program;
        QStringList arguments;
        std::string exchangeText; // the exchange file as it was when the viewer started
    };
    bool RunAndWait(const QString& program, const QStringList& arguments) override
    {
        Call call{program, arguments, {}};
        const int file = arguments.size() >= 2 && arguments[0] == "/p" ? 1 : 0;
        if (arguments.size() > file)
            files::ReadWholeFile(arguments[file].toStdString(), call.exchangeText);
        calls.push_back(std::move(call));
        return answer;
    }
    std::vector<Call> calls;
    bool answer = true;
};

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
