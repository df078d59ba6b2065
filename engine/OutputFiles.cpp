// The output files of a simulation: each switched-on file is named by the
// user through the host, opened for writing, and closed after the last run.

#include "engine/OutputFiles.h"

#include <cstring>
#include <string>
#include <vector>

namespace kelvor {

namespace {

constexpr const char* kNoFile = "NoFile";
constexpr const char* kNameInUse = "Name currently in use by another file!     ";
constexpr const char* kCannotOpen = " is currently open or corrupted!     ";

void Alert(Simulation& sim, const std::string& text)
{
    sim.Host.ShowAlert({text}, false, false, true);
}

} // namespace

std::array<OutputFileEntry, kOutputFileCount> OutputFileList(Simulation& sim)
{
    SimOptions& o = sim.Options;
    OutputFiles& f = sim.Files;
    return {{
        {&o.AoFileOn, &f.AoFile, "Ao Data File Name"},
        {&o.MTBDEFileOn, &f.MTBDEFile, "MTBDE Data File Name"},
        {&o.MDTFileOn, &f.MDTFile, "MDT Data File Name"},
        {&o.MTBMFileOn, &f.MTBMFile, "MTBM Data File Name"},
        {&o.MRTFileOn, &f.MRTFile, "MRT Data File Name"},
        {&o.FailureTimesFileOn, &f.FailureTimesFile, "System Failure Times Data File Name"},
        {&o.DownTimesFileOn, &f.DownTimesFile, "System Down Times Data File Name"},
        {&o.SpareReportOn, &f.SpareReportFile, "Spare Data File Name"},
        {&o.EventLogOn, &f.EventLogFile, "Event Log File Name"},
        {&o.EndOfRunReportOn, &f.EndOfRunReportFile, "End Of Run Data File Name"},
        {&o.EndSimTimeFileOn, &f.EndSimTimeFile, "Ending Sim Time File Name"},
        {&o.NodeReportOn, &f.NodeReportFile, "Node Report File Name"},
        {&o.CostAnalysisOn, &f.CostReportFile, "Cost Report File Name"},
        {&o.AoPlotFileOn, &f.AoPlotFile, "Availability Plot File Name"},
    }};
}

void OpenOutputFiles(Simulation& sim)
{
    if (!sim.OutputFilePrompts)
        return;
    const auto files = OutputFileList(sim);
    // The name given for each file so far; empty for a file not opened.
    std::vector<std::string> names(files.size());
    for (std::size_t k = 0; k < files.size(); ++k) {
        const OutputFileEntry& file = files[k];
        if (!*file.Switch)
            continue;
        for (;;) {
            const std::string name = sim.Host.AskOutputFileName(file.Prompt);
            // Once for every earlier file of that name, then ask again.
            bool inUse = false;
            for (std::size_t j = 0; j < k; ++j) {
                if (!names[j].empty() && names[j] == name) {
                    Alert(sim, kNameInUse);
                    inUse = true;
                }
            }
            if (inUse)
                continue;
            if (name == kNoFile) {
                *file.Switch = 0;
                file.Stream->Close();
                break;
            }
            if (file.Stream->Open(name) != text::OpenResult::Ok) {
                // The system's reason (a read-only file system, no permission,
                // a folder of that name), or what the file is when it is no
                // plain file (a named pipe, a device, a socket), goes under
                // the program's own line.
                std::vector<std::string> lines{name + kCannotOpen};
                if (const std::string reason = file.Stream->OpenReason(); !reason.empty())
                    lines.push_back("Reason: " + reason);
                sim.Host.ShowAlert(lines, false, false, true);
                continue;
            }
            names[k] = name;
            break;
        }
    }
}

bool CloseOutputFiles(Simulation& sim)
{
    // A write that failed (a full disk, an I/O error) must not pass for a
    // complete file: every such file is named, with the system's reason, in
    // one error alert.
    std::vector<std::string> lines;
    for (const OutputFileEntry& file : OutputFileList(sim)) {
        const bool wasOpen = file.Stream->IsOpen();
        if (!file.Stream->Close() && wasOpen) {
            lines.push_back("The file " + file.Stream->Path().string() +
                            " could not be written completely!     ");
            if (const int error = file.Stream->WriteError())
                lines.push_back(std::string("Reason: ") + std::strerror(error));
        }
    }
    if (!lines.empty())
        sim.Host.ShowAlert(lines, false, false, true);
    return lines.empty();
}

std::vector<std::string> CloseUnfinishedOutputFiles(Simulation& sim)
{
    std::vector<std::string> paths;
    for (const OutputFileEntry& file : OutputFileList(sim)) {
        if (!file.Stream->IsOpen())
            continue;
        file.Stream->Close();
        paths.push_back(file.Stream->Path().string());
    }
    if (!paths.empty()) {
        std::vector<std::string> lines{"The simulation stopped before its end; these output "
                                       "files are incomplete:     "};
        for (const std::string& path : paths)
            lines.push_back("   " + path);
        sim.Host.ShowAlert(lines, false, false, true);
    }
    return paths;
}

} // namespace kelvor
