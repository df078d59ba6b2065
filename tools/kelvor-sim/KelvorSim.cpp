#include "tools/kelvor-sim/KelvorSim.h"

#include "engine/DiagramChecks.h"
#include "engine/EngineHost.h"
#include "engine/OutputFiles.h"
#include "engine/PreRunChecks.h"
#include "engine/Reports.h"
#include "engine/RunPipeline.h"
#include "engine/Simulation.h"
#include "files/FileNames.h"
#include "files/RBDFile.h"
#include "model/Document.h"
#include "platform/text/Utf8Text.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <map>
#include <optional>
#include <ostream>
#include <set>
#include <stdexcept>
#include <string_view>
#include <system_error>

namespace kelvor {

namespace {

// The sample interval of the plot file when none is given (the options box
// falls back to the same value).
constexpr double kDefaultSample = 10.0;

// One kind of output file: its name on the command line (the file is that
// name + ".OUT") and its switch.
struct OutputKind {
    const char* Name;
    int SimOptions::*Switch;
};

constexpr OutputKind kOutputKinds[] = {
    {"ao", &SimOptions::AoFileOn},
    {"mtbde", &SimOptions::MTBDEFileOn},
    {"mdt", &SimOptions::MDTFileOn},
    {"mtbm", &SimOptions::MTBMFileOn},
    {"mrt", &SimOptions::MRTFileOn},
    {"failtimes", &SimOptions::FailureTimesFileOn},
    {"downtimes", &SimOptions::DownTimesFileOn},
    {"eventlog", &SimOptions::EventLogOn},
    {"spares", &SimOptions::SpareReportOn},
    {"endofrun", &SimOptions::EndOfRunReportOn},
    {"endtimes", &SimOptions::EndSimTimeFileOn},
    {"plot", &SimOptions::AoPlotFileOn},
    {"nodes", &SimOptions::NodeReportOn},
    {"costs", &SimOptions::CostAnalysisOn},
};

const OutputKind* FindKind(std::string_view name)
{
    for (const OutputKind& kind : kOutputKinds)
        if (name == kind.Name)
            return &kind;
    return nullptr;
}

// ---- the command line ------------------------------------------------------------------

struct CommandLine {
    std::optional<long long> Runs;
    std::filesystem::path OutDir = ".";
    std::vector<const OutputKind*> Files; // each kind once, in table order
    bool AllFiles = false;                // "all": every file the model can write
    double Sample = kDefaultSample;
    std::string Model;
    bool Help = false;
};

class UsageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Every count the simulation would refuse is a wrong command line, however far
// out of range it lies: one message and one exit status for all of them.
long long ParseRuns(const std::string& text)
{
    long long value = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (text.empty() || ec != std::errc() || ptr != end || value < 1 || value > MaxRuns)
        throw UsageError("--runs needs a whole number from 1 to 999,999,999, not '" + text +
                         "'");
    return value;
}

double ParseSample(const std::string& text)
{
    double value = 0.0;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (text.empty() || ec != std::errc() || ptr != end || !std::isfinite(value))
        throw UsageError("--sample needs a number, not '" + text + "'");
    return value;
}

std::vector<const OutputKind*> ParseFiles(const std::string& list, bool& all)
{
    std::set<std::string> names;
    std::size_t from = 0;
    for (;;) {
        const std::size_t comma = list.find(',', from);
        const std::string name =
            list.substr(from, comma == std::string::npos ? std::string::npos : comma - from);
        if (name == "all") {
            all = true;
            for (const OutputKind& kind : kOutputKinds)
                names.insert(kind.Name);
        } else if (FindKind(name)) {
            names.insert(name);
        } else {
            throw UsageError("unknown output file kind '" + name + "' in --files");
        }
        if (comma == std::string::npos)
            break;
        from = comma + 1;
    }
    std::vector<const OutputKind*> kinds;
    for (const OutputKind& kind : kOutputKinds)
        if (names.count(kind.Name))
            kinds.push_back(&kind);
    return kinds;
}

CommandLine ParseCommandLine(const std::vector<std::string>& args)
{
    CommandLine cl;
    bool haveModel = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        std::string arg = args[i];
        if (arg == "-h" || arg == "--help") {
            cl.Help = true;
            continue;
        }
        if (arg.size() > 1 && arg[0] == '-') {
            // "--name value" or "--name=value".
            std::string value;
            bool inline_value = false;
            if (const std::size_t eq = arg.find('='); eq != std::string::npos) {
                value = arg.substr(eq + 1);
                arg.erase(eq);
                inline_value = true;
            }
            if (arg != "--runs" && arg != "--out" && arg != "--files" && arg != "--sample")
                throw UsageError("unknown option '" + args[i] + "'");
            if (!inline_value) {
                if (i + 1 >= args.size())
                    throw UsageError(arg + " needs a value");
                value = args[++i];
            }
            if (arg == "--runs")
                cl.Runs = ParseRuns(value);
            else if (arg == "--out")
                cl.OutDir = value.empty() ? "." : value;
            else if (arg == "--files")
                cl.Files = ParseFiles(value, cl.AllFiles);
            else
                cl.Sample = ParseSample(value);
            continue;
        }
        if (haveModel)
            throw UsageError("only one model can be simulated at a time");
        cl.Model = arg;
        haveModel = true;
    }
    if (!haveModel && !cl.Help)
        throw UsageError("no model given");
    return cl;
}

// ---- the host -----------------------------------------------------------------------------

// The outside of a simulation without a window: output files get their fixed
// names, alerts are kept for standard error and answered with OK or Yes, and
// nothing is shown or paced.
class DriverHost : public EngineHost {
public:
    std::vector<std::vector<std::string>> Alerts;
    std::map<std::string, std::string> FileNames; // prompt -> path
    std::vector<std::string> FilesNotWritten;     // paths that could not be opened
    bool NegativeDrawWarned = false;

    int ShowAlert(const std::vector<std::string>& lines, bool, bool, bool) override
    {
        Alerts.push_back(lines);
        return 1;
    }
    std::string AskOutputFileName(const std::string& title) override
    {
        const auto it = FileNames.find(title);
        if (it == FileNames.end())
            return "NoFile";
        // Asked again: the file could not be opened (the alert before said
        // why). It is left out.
        if (asked_.count(title)) {
            FilesNotWritten.push_back(it->second);
            return "NoFile";
        }
        asked_.insert(title);
        return it->second;
    }
    void SetStatusPane(int, const std::string&) override {}
    void SetFace(int) override {}
    bool StatusDisplayOn() const override { return false; }
    void ClearChartData(ChartId, int) override {}
    void AddChartPoint(ChartId, int, double, double) override {}
    void RedrawChart(ChartId) override {}
    void SetFinishedState() override {}
    void PlaySound(const std::string&) override {}
    bool ShowNegativeDrawWarning() override
    {
        // Told once; the run goes on as it does behind the warning box.
        NegativeDrawWarned = true;
        return true;
    }
    void SetArrowCursor() override {}
    // Nothing is shown or paced between steps.
    bool StepChangesRun() const override { return false; }

private:
    std::set<std::string> asked_;
};

// ---- output ---------------------------------------------------------------------------------

// Everything printed passes through here: names from the diagram file may
// hold control characters, which must not reach the terminal.
void PrintLines(std::ostream& err, const std::vector<std::string>& lines)
{
    for (const std::string& line : lines)
        err << text::PrintableText(line) << '\n';
}

int Refuse(std::ostream& err, const std::vector<std::string>& messages)
{
    PrintLines(err, FormatErrorLines(messages));
    return kSimExitRefused;
}

void PrintTable(std::ostream& out, const TextTable& table)
{
    for (int row = 1; row <= table.Rows(); ++row) {
        for (int column = 1; column <= table.Columns(); ++column) {
            if (column > 1)
                out << '\t';
            out << text::PrintableText(table.Cell(column, row));
        }
        out << '\n';
    }
}

// ---- the simulation ---------------------------------------------------------------------------

// The driver's answers to the Simulate command's questions: an open number of
// good paths refuses the diagram; the options are the stored run settings,
// the command line's run count, sample interval and output files, with no
// animation, graphs or node statistics; refused options are not asked again.
class DriverQuestions : public RunQuestions {
public:
    explicit DriverQuestions(const CommandLine& cl) : cl_(cl) {}

    DialogPick AskGoodPaths(RBDNodeObj&, double&, bool) override { return DialogPick::Cancel; }

    DialogPick AskRunOptions(RunOptionsRecord& record) override
    {
        if (cl_.Runs)
            record.Runs = static_cast<double>(*cl_.Runs);
        record.SampleInterval = cl_.Sample;
        record.DebugColors = false;
        record.Switches = SimOptions{};
        for (const OutputKind* kind : cl_.Files) {
            // "all" leaves the plot file out of a run that stops after a
            // number of system failures; asked for by name, it is refused.
            if (kind == FindKind("plot") && cl_.AllFiles && !record.StopByTime)
                continue;
            record.Switches.*(kind->Switch) = 1;
        }
        return DialogPick::OK;
    }

    bool AsksAgain() const override { return false; }

private:
    const CommandLine& cl_;
};

// Gives every output file asked for its name in the output folder.
void NameOutputFiles(Simulation& sim, DriverHost& host, const CommandLine& cl)
{
    for (const OutputKind* kind : cl.Files) {
        for (const OutputFileEntry& entry : OutputFileList(sim)) {
            if (entry.Switch == &(sim.Options.*(kind->Switch)))
                host.FileNames[entry.Prompt] =
                    (cl.OutDir / (std::string(kind->Name) + ".OUT")).string();
        }
    }
}

int Simulate(Document& doc, DriverHost& host, const CommandLine& cl, std::ostream& out,
             std::ostream& err)
{
    DriverQuestions questions(cl);
    RunPreparation prepared = PrepareSimulation(doc, host, questions, err);
    if (!prepared.Prepared()) {
        if (prepared.StoppedAt == PipelineStep::GoodPaths) {
            std::vector<std::string> messages;
            for (const RBDNodeObj* node : prepared.GoodPathNodes)
                messages.push_back(OpenGoodPathsMessage(*node));
            return Refuse(err, messages);
        }
        return Refuse(err, prepared.Messages);
    }
    PreparedRun& run = *prepared.Run;

    if (!cl.Files.empty()) {
        std::error_code ec;
        std::filesystem::create_directories(cl.OutDir, ec);
        std::error_code isFolder;
        if (!ec && !std::filesystem::is_directory(cl.OutDir, isFolder))
            ec = isFolder ? isFolder : std::make_error_code(std::errc::not_a_directory);
        if (ec) {
            PrintLines(err, {"The output folder '" + cl.OutDir.string() + "' cannot be made!     ",
                             "Reason: " + ec.message()});
            return kSimExitRefused;
        }
    }
    NameOutputFiles(run.Sim(), host, cl);

    bool ran = false;
    try {
        ran = run.Run();
    } catch (const std::exception& e) {
        err << "kelvor-sim: the simulation stopped: " << text::PrintableText(e.what()) << '\n';
        // Among them the output files left incomplete.
        for (const std::vector<std::string>& alert : host.Alerts)
            PrintLines(err, alert);
        return kSimExitRefused;
    }
    for (const std::vector<std::string>& alert : host.Alerts)
        PrintLines(err, alert);
    if (!ran)
        return kSimExitRefused;
    if (host.NegativeDrawWarned)
        err << "Warning: a Normal distribution drew a negative time; a time to failure became "
               "0.000001 and a repair time 0.\n";

    const Simulation& sim = run.Sim();
    if (sim.FinalResultsTable)
        PrintTable(out, LabelledResultsTable(*sim.FinalResultsTable));
    return host.FilesNotWritten.empty() && !sim.OutputFilesIncomplete ? kSimExitOk
                                                                     : kSimExitRefused;
}

} // namespace

std::string KelvorSimUsage()
{
    return "Usage: kelvor-sim [--runs N] [--out DIR] [--files LIST] [--sample T] MODEL.RBD\n"
           "\n"
           "Simulates a diagram without a window, with the settings stored in its\n"
           "companion file (MODEL.DEF: stop rule and value, runs, statistics start,\n"
           "streams; the phases are in the diagram), and prints the final results\n"
           "table on standard output: one row per line, six columns separated by tabs,\n"
           "the first column labelled as in the results box (Ao, MTBDE, MDT, ...).\n"
           "\n"
           "  --runs N      simulate N runs instead of the stored number (a whole\n"
           "                number from 1 to 999,999,999)\n"
           "  --out DIR     folder of the output files (default: the current folder;\n"
           "                made when missing)\n"
           "  --files LIST  output files to write, separated by commas (default: none):\n"
           "                ao, mtbde, mdt, mtbm, mrt, failtimes, downtimes, spares,\n"
           "                eventlog, endofrun, endtimes, nodes, costs, plot, or all\n"
           "                (the plot file only when the model stops by time).\n"
           "                Each is written to DIR as KIND.OUT (ao.OUT, ...)\n"
           "  --sample T    sample interval of the plot file (default 10)\n"
           "  -h, --help    show this text\n"
           "\n"
           "The diagram passes the Simulate command's checks first. Where the program\n"
           "would ask for the number of good paths of a connect node (k of n not set\n"
           "yet), kelvor-sim refuses the diagram and names the node: set k in the\n"
           "diagram first.\n"
           "\n"
           "Exit status: 0 done; 1 the model cannot be read or is refused, or an output\n"
           "file cannot be written (the messages on standard error); 2 a wrong command\n"
           "line (this text on standard error).\n";
}

int RunKelvorSim(const std::vector<std::string>& args, std::ostream& out, std::ostream& err)
{
    CommandLine cl;
    try {
        cl = ParseCommandLine(args);
    } catch (const UsageError& e) {
        err << "kelvor-sim: " << text::PrintableText(e.what()) << "\n\n" << KelvorSimUsage();
        return kSimExitUsage;
    }
    if (cl.Help) {
        out << KelvorSimUsage();
        return kSimExitOk;
    }

    const std::filesystem::path model(cl.Model);
    const std::string name = model.filename().string();
    if (!IsDiagramFileName(name)) {
        err << NotValidRBDFileMessage << '\n';
        return kSimExitRefused;
    }
    DriverHost host; // outlives the document, which shows its alerts through it
    Document doc;
    const DiagramOpenResult opened = ReadRBDFile(doc, model.parent_path().string(), name);
    if (opened.status != DiagramOpenStatus::Opened) {
        PrintLines(err, opened.alertLines);
        return kSimExitRefused;
    }
    doc.Alerts = &host;
    return Simulate(doc, host, cl, out, err);
}

} // namespace kelvor
