#pragma once
// One input of the file readers' fuzz target, shared with the test suite that
// replays the kept corpus. The first byte chooses the reader:
//   3: the viewer's printer set-up file
//   4: a copy that an interrupted save left behind, judged by the open
//   otherwise, by its remainder when divided by 3:
//   0: a companion file and a diagram file, split at the first NUL byte,
//      after one byte that picks the run options (see ShortRunQuestions)
//   1: a companion file alone
//   2: an empirical data file
// A diagram that was read is written again and must read back the same, and
// the files written of it are complete copies to the open's check; then it
// goes the Simulate command's way, and where the checks take it, a short
// simulation of it must end without a kernel error, an exception or an alert,
// and no figure of its results or output files may be no number.
// Every printer set-up value that is taken must lie in its range; the check of
// a left copy reads no more than its bound. The run gives false when one of
// these fails.

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <system_error>
#include <vector>

#include "engine/HeadlessHost.h"
#include "engine/ResultsTable.h"
#include "engine/RunPipeline.h"
#include "files/DefFile.h"
#include "files/EmpiricalData.h"
#include "files/LeftCopies.h"
#include "files/PrinterSetupFile.h"
#include "files/RBDFile.h"
#include "model/Alerts.h"
#include "model/Document.h"
#include "platform/sim/Fatal.h"
#include "platform/text/Utf8Text.h"
#include "tests/support/RecordingAlerts.h"

namespace kelvor::fuzz {

// Millimetres per page unit: millimetre, point, inch, pica, didot, cicero.
inline double MillimetresPer(int unit)
{
    constexpr double perPoint[] = {72.0 / 25.4, 1.0, 72.0, 12.0, 1.065826771, 12.789921252};
    return 25.4 / 72.0 * perPoint[unit];
}

// Whether `value` in `unit` lies from `lo` to `hi` millimetres, give or take
// the rounding of the conversion.
inline bool WithinMm(double value, int unit, double lo, double hi)
{
    const double mm = value * MillimetresPer(unit);
    return std::isfinite(value) && mm >= lo * (1.0 - 1e-12) && mm <= hi * (1.0 + 1e-12);
}

// Whether every value taken from a printer set-up text lies in its range: a
// custom paper's sides from MinPaperSideMm to MaxPaperSideMm, margins from 0
// to MaxPaperSideMm, in a unit that is one.
inline bool PrinterSetupValuesInRange(const files::PrinterSetupValues& v)
{
    auto unit = [](int u) { return u >= 0 && u <= files::LastPageUnit; };
    if (v.Paper) {
        const files::PaperValue& p = *v.Paper;
        if (p.Id < 0 || p.Id > files::LastPaperId)
            return false;
        if (p.Id == files::CustomPaperId &&
            !(unit(p.Unit) &&
              WithinMm(p.Width, p.Unit, files::MinPaperSideMm, files::MaxPaperSideMm) &&
              WithinMm(p.Height, p.Unit, files::MinPaperSideMm, files::MaxPaperSideMm)))
            return false;
    }
    if (v.Orientation && *v.Orientation != 0 && *v.Orientation != 1)
        return false;
    if (v.Margins) {
        const files::MarginsValue& m = *v.Margins;
        if (!unit(m.Unit))
            return false;
        for (double x : {m.Left, m.Top, m.Right, m.Bottom})
            if (!WithinMm(x, m.Unit, 0.0, files::MaxPaperSideMm) || std::signbit(x))
                return false;
    }
    return true;
}

// Writes `bytes` to a file of this process's own in the temporary folder, for
// the checks that read a file; the file goes with the process.
inline std::filesystem::path ScratchFile(const std::string& bytes)
{
    struct Scratch {
        std::filesystem::path path = std::filesystem::temp_directory_path() /
                                     ("kelvor-fuzz-" + std::to_string(::getpid()) + ".tmp");
        ~Scratch()
        {
            std::error_code ignored;
            std::filesystem::remove(path, ignored);
        }
    };
    static const Scratch scratch;
    std::ofstream(scratch.path, std::ios::binary | std::ios::trunc)
        .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return scratch.path;
}

// Judges `bytes` as a copy left by a save, as the open does, with a bound of
// `readBytes`; false when the check breaks what it promises: it reads at most
// the bound and no more than the copy, a copy within the bound whole and one
// larger than such a file can be not at all, and it leaves unchecked only a
// diagram copy larger than the bound.
inline bool JudgesWithinItsBound(const std::string& bytes, bool isCompanion,
                                 std::size_t maxDiagramBytes, std::size_t readBytes,
                                 files::LeftCopyKind& kind)
{
    const std::filesystem::path copy = ScratchFile(bytes);
    std::size_t read = ~std::size_t{0};
    kind = files::JudgeLeftCopy(copy, isCompanion, maxDiagramBytes, readBytes, &read);
    const std::size_t size = bytes.size();
    if (read > readBytes || read > size)
        return false;
    if (size > (isCompanion ? readBytes : maxDiagramBytes))
        return kind == files::LeftCopyKind::Incomplete && read == 0;
    if (size <= readBytes && read != size)
        return false;
    return kind != files::LeftCopyKind::Unchecked || (!isCompanion && size > readBytes);
}

// The files written of a diagram that was read, `rbd` and `def`, judged as
// copies left by a save: complete when read whole, and never called incomplete
// when only the beginning and the end of the diagram file are read.
inline bool WrittenFilesAreCompleteCopies(const std::string& rbd, const std::string& def)
{
    using files::LeftCopyKind;
    LeftCopyKind kind{};
    if (!JudgesWithinItsBound(def, true, MaxDiagramFileBytes, files::LeftCopyReadBytes, kind) ||
        kind != LeftCopyKind::Complete)
        return false;
    if (!JudgesWithinItsBound(rbd, false, MaxDiagramFileBytes, rbd.size(), kind) ||
        kind != LeftCopyKind::Complete)
        return false;
    for (const std::size_t bound : {std::size_t{512}, std::size_t{700}, rbd.size() - 1}) {
        if (bound < 512 || bound >= rbd.size())
            continue;
        if (!JudgesWithinItsBound(rbd, false, MaxDiagramFileBytes, bound, kind) ||
            kind == LeftCopyKind::Incomplete)
            return false;
    }
    return true;
}

// A left copy: byte 0 tells a companion copy (bit 0) and a small limit on a
// diagram file (bit 1), byte 1 the bound of the read; the rest is the copy.
inline bool RunLeftCopy(const std::string& input)
{
    if (input.size() < 2)
        return true;
    const auto flags = static_cast<unsigned char>(input[0]);
    const std::size_t readBytes = 1 + 16 * static_cast<std::size_t>(static_cast<unsigned char>(input[1]));
    const bool isCompanion = (flags & 1u) != 0;
    const std::size_t maxDiagramBytes = (flags & 2u) != 0 ? readBytes + 64 : MaxDiagramFileBytes;
    files::LeftCopyKind kind{};
    return JudgesWithinItsBound(input.substr(2), isCompanion, maxDiagramBytes, readBytes, kind);
}

// A folder of this process's own in the temporary folder for the output
// files of the short simulations; it goes with the process.
inline const std::filesystem::path& OutputFolder()
{
    struct Folder {
        std::filesystem::path path = std::filesystem::temp_directory_path() /
                                     ("kelvor-fuzz-out-" + std::to_string(::getpid()));
        Folder() { std::filesystem::create_directories(path); }
        ~Folder()
        {
            std::error_code ignored;
            std::filesystem::remove_all(path, ignored);
        }
    };
    static const Folder folder;
    return folder.path;
}

// The options box of a short simulation: at most two runs, the switches of
// the bits of `options` (1 cost analysis, 2 node statistics and report, 4
// animation, 8 every output file, 16 the availability graph and plot file;
// higher bits are not used), everything else as the diagram's settings have
// it.
class ShortRunQuestions : public RunQuestions {
public:
    explicit ShortRunQuestions(unsigned options) : options_(options) {}

    // An open k is answered with what the box shows (1), as a user may.
    DialogPick AskGoodPaths(RBDNodeObj&, double&, bool) override { return DialogPick::OK; }
    DialogPick AskRunOptions(RunOptionsRecord& record) override
    {
        record.Runs = std::min(record.Runs, 2.0);
        SimOptions& o = record.Switches;
        o.CostAnalysisOn = (options_ & 1u) != 0;
        o.NodeStatsOn = o.NodeReportOn = (options_ & 2u) != 0;
        o.AnimationOn = (options_ & 4u) != 0;
        const int files = (options_ & 8u) != 0;
        for (int* on : {&o.AoFileOn, &o.MTBDEFileOn, &o.MDTFileOn, &o.MTBMFileOn, &o.MRTFileOn,
                        &o.FailureTimesFileOn, &o.DownTimesFileOn, &o.EventLogOn,
                        &o.SpareReportOn, &o.EndOfRunReportOn, &o.EndSimTimeFileOn})
            *on = files;
        o.AoGraphOn = (options_ & 16u) != 0;
        o.AoPlotFileOn = o.AoGraphOn && record.StopByTime;
        return DialogPick::OK;
    }
    bool AsksAgain() const override { return false; }

private:
    unsigned options_;
};

// Whether `text` (results or an output file) shows a figure that is no
// number: "nan" or "inf", signed or not, as the number formatting writes them.
// No fixed text of the results or the output files holds either word, so
// where one shows and no name of the diagram holds it, a figure does.
inline bool ShowsNonFiniteFigure(const std::string& text, const Document& doc)
{
    std::vector<std::string> names{doc.ModelName};
    for (const auto& b : doc.Blocks)
        names.insert(names.end(), {b->BlockName, b->SparePoolName, b->ResourcePoolName});
    for (const auto& n : doc.Nodes)
        names.push_back(n->NodeName);
    for (const auto& p : doc.PoolGroup)
        names.push_back(p->PoolName);
    for (const char* word : {"nan", "inf"}) {
        if (text.find(word) == std::string::npos)
            continue;
        const bool named = std::any_of(names.begin(), names.end(), [word](const std::string& name) {
            return text::PrintableText(name).find(word) != std::string::npos;
        });
        if (!named)
            return true;
    }
    return false;
}

// The results table of a simulation, cell after cell, and every output file
// it wrote to `folder`, each as one text.
inline std::vector<std::string> ResultsAndOutputTexts(const Simulation& sim,
                                                      const std::filesystem::path* folder)
{
    std::vector<std::string> texts;
    if (sim.FinalResultsTable) {
        std::string table;
        const TextTable& t = *sim.FinalResultsTable;
        for (int row = 1; row <= t.Rows(); ++row)
            for (int col = 1; col <= t.Columns(); ++col)
                table += t.Cell(col, row) + "\t";
        texts.push_back(std::move(table));
    }
    if (folder)
        for (const auto& entry : std::filesystem::directory_iterator(*folder)) {
            std::ifstream in(entry.path(), std::ios::binary);
            std::ostringstream bytes;
            bytes << in.rdbuf();
            texts.push_back(bytes.str());
        }
    return texts;
}

// The most kernel steps of one short simulation: enough for many failures of
// every block of a small diagram, few enough to keep an input quick.
inline constexpr long long kShortRunSteps = 20000;

// What became of a diagram input that was read, for the tests of the entry:
// whether its simulation ran, and with which options.
struct DiagramRunTrace {
    bool Ran = false;
    unsigned Options = 0;
};

// Takes an opened diagram the Simulate command's way and, where the checks
// take it, simulates it briefly; false when the simulation stops with a
// kernel error or another exception, alerts during its runs, or shows a
// figure that is no number in its results or in the output files it wrote
// (those of a run cut short at its step bound too). A diagram refused by the
// checks, or a run that reaches its step bound, is fine.
inline bool SimulatesWithoutError(Document& doc, unsigned options, DiagramRunTrace* trace = nullptr)
{
    HeadlessHost host;
    host.StepLimit = kShortRunSteps;
    // Answers Yes to a graph of many samples.
    host.AlertAnswer = 1;
    const bool files = (options & 8u) != 0;
    if (files) {
        host.OutputFolder = OutputFolder();
        // Only this simulation's files are judged.
        for (const auto& entry : std::filesystem::directory_iterator(host.OutputFolder))
            std::filesystem::remove(entry.path());
    }
    doc.Alerts = &host;
    ShortRunQuestions questions(options);
    std::ostringstream diagnostics;
    RunPreparation prepared = PrepareSimulation(doc, host, questions, diagnostics);
    if (!prepared.Prepared())
        return true;
    const std::size_t alertsBefore = host.Alerts.size();
    if (trace)
        *trace = {true, options};
    bool ended = true;
    try {
        prepared.Run->Run();
    } catch (const sim::StepLimitExceeded&) {
        ended = false;
    } catch (...) {
        return false;
    }
    for (const std::string& text :
         ResultsAndOutputTexts(prepared.Run->Sim(), files ? &host.OutputFolder : nullptr))
        if (ShowsNonFiniteFigure(text, doc))
            return false;
    return !ended || host.Alerts.size() == alertsBefore;
}

inline bool RunReaders(const std::uint8_t* data, std::size_t size, DiagramRunTrace* trace = nullptr)
{
    if (size == 0)
        return true;
    const std::string input(reinterpret_cast<const char*>(data) + 1, size - 1);
    if (data[0] == 3)
        return input.size() > files::MaxPrinterSetupBytes ||
               PrinterSetupValuesInRange(files::ParsePrinterSetupText(input));
    if (data[0] == 4)
        return RunLeftCopy(input);
    RecordingAlerts alerts;
    Document doc;
    doc.Alerts = &alerts;
    switch (data[0] % 3) {
    case 0: {
        const unsigned options = input.empty() ? 0u : static_cast<unsigned char>(input[0]);
        const std::string files = input.empty() ? input : input.substr(1);
        const std::size_t split = files.find('\0');
        const std::string companion = files.substr(0, split);
        const std::string diagram =
            split == std::string::npos ? std::string() : files.substr(split + 1);
        const DiagramOpenResult result = ReadRBDTexts(doc, companion, diagram, "/f/", "F.RBD");
        if (result.status == DiagramOpenStatus::Opened) {
            // What was read can be saved and read back to the same diagram file.
            // The companion file may settle once: its view origin is clamped for
            // the zoom, which the file keeps to six decimals.
            const std::string rbd = DiagramFileText(doc);
            const std::string def = DefFileText(doc);
            Document again;
            again.Alerts = &alerts;
            if (ReadRBDTexts(again, def, rbd, "/f/", "F.RBD").status != DiagramOpenStatus::Opened ||
                DiagramFileText(again) != rbd)
                return false;
            const std::string settled = DefFileText(again);
            Document third;
            return ReadRBDTexts(third, settled, rbd, "/f/", "F.RBD").status ==
                       DiagramOpenStatus::Opened &&
                   DefFileText(third) == settled && WrittenFilesAreCompleteCopies(rbd, settled) &&
                   SimulatesWithoutError(doc, options, trace);
        }
        return true;
    }
    case 1:
        ReadDefText(doc, input);
        return true;
    default: {
        const auto points = ReadEmpiricalText(doc, input);
        if (points.size() > static_cast<std::size_t>(MaxEmpiricalPoints))
            return false;
        for (double p : points)
            if (!(p >= 0.0 && p <= MaxEmpiricalValue))
                return false;
        return true;
    }
    }
}

} // namespace kelvor::fuzz
