#pragma once
// Test helpers for whole simulations: build a diagram in memory (blocks with
// chosen distributions, events, start, end and k-of-n nodes, links, pools),
// analyse it as the Simulate command does, run RunSimulation headless and read
// the output files back from a temporary folder.
//
// RunSimulation refuses what the block dialog refuses (CheckDistParams): e.g.
// a Normal with a mean below 0. Use a Normal with mean 0 to get negative draws.

#include "engine/HeadlessHost.h"
#include "engine/PreRunChecks.h"
#include "engine/ResultsTable.h"
#include "engine/RunSimulation.h"
#include "engine/Simulation.h"
#include "model/Block.h"
#include "model/Document.h"
#include "model/Link.h"
#include "model/Node.h"
#include "model/Pools.h"
#include "model/Topology.h"

#include <array>
#include <atomic>
#include <cstdio>
#include <filesystem>
#include <initializer_list>
#include <fstream>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <unistd.h>
#include <vector>

namespace kelvor::test {

// A distribution code with its parameters (p1 first).
struct Dist {
    int code = 10;
    std::vector<double> params;
};

// Uniform Real with equal bounds: always exactly v.
inline Dist Fixed(double v) { return {10, {v, v}}; }
inline Dist Exponential(double mean) { return {4, {mean, 0.0}}; }
inline Dist LogNormal(double mean, double sd) { return {7, {mean, sd}}; }
inline Dist Normal(double mean, double sd) { return {8, {mean, sd}}; }
inline Dist UniformReal(double low, double high) { return {10, {low, high}}; }
inline Dist NoRepair() { return {18, {0.0}}; }

// Builds a diagram the way the editor and the Simulate command leave it.
class DiagramBuilder {
public:
    explicit DiagramBuilder(Document& doc) : doc_(doc) {}

    RBDNodeObj& Start()
    {
        RBDNodeObj& n = NewNode(NodeTypeStart, "start");
        doc_.StartNodeId = n.Id;
        doc_.HasStartNode = 1;
        n.SetK(0);
        return n;
    }
    RBDNodeObj& End()
    {
        RBDNodeObj& n = NewNode(NodeTypeEnd, "end");
        doc_.EndNodeId = n.Id;
        doc_.HasEndNode = 1;
        n.SetK(1);
        return n;
    }
    // A connect node that needs k good inputs.
    RBDNodeObj& Join(int k, const std::string& name = "")
    {
        RBDNodeObj& n = NewNode(NodeTypeConnect, name.empty() ? "n" + std::to_string(doc_.NumNodes + 1) : name);
        n.SetK(k);
        return n;
    }

    // An ordinary block with infinite spares, independent of the system, that
    // draws failures from system stream 7 and repairs from system stream 8
    // unless told otherwise.
    RBDBlockObj& Block(const std::string& name, const Dist& failure, const Dist& repair,
                       int failureStream = 7, int repairStream = 8)
    {
        BlockDataRecord r = DefaultBlockTemplateData();
        using R = BlockDataRecord;
        r.Texts[R::TextBlockName] = name;
        r.Flags[R::FlagDependsOnSystem] = 0;
        r.Integers[R::IntFailureDist] = failure.code;
        r.Integers[R::IntFailureParamCount] = static_cast<int>(failure.params.size());
        r.Integers[R::IntFailureStream] = failureStream;
        r.Integers[R::IntRepairDist] = repair.code;
        r.Integers[R::IntRepairParamCount] = static_cast<int>(repair.params.size());
        r.Integers[R::IntRepairStream] = repairStream;
        r.FailureParams = failure.params;
        r.RepairParams = repair.params;
        r.SparingType = SparingInfinite;
        RBDBlockObj& b = doc_.NewBlock();
        b.SetBlockData(r);
        return b;
    }

    // An event block that succeeds with probability p, as the event dialog sets it.
    RBDBlockObj& Event(const std::string& name, double p, int stream = 7)
    {
        BlockDataRecord r = DefaultBlockTemplateData();
        using R = BlockDataRecord;
        r.Texts[R::TextBlockName] = name;
        r.Flags = {0, 0, 0, 1, 0, 0, 0, 0};
        r.Integers[R::IntFailureDist] = 17;
        r.Integers[R::IntFailureParamCount] = 1;
        r.Integers[R::IntFailureStream] = stream;
        r.Integers[R::IntRepairDist] = 1;
        r.Integers[R::IntRepairParamCount] = 1;
        r.Integers[R::IntRepairStream] = stream < 7 ? 9 : stream;
        r.FailureParams = {p};
        r.RepairParams = {0.0};
        r.SparingType = SparingNone;
        RBDBlockObj& b = doc_.NewBlock();
        b.SetBlockData(r);
        return b;
    }

    SparePoolObj& Pool(const std::string& name, int type, int units, int newSpares = 0,
                       double arrivalInterval = 0.0, double emergencyTime = 0.0,
                       double cost = 0.0)
    {
        return SparePoolObj::SetPoolData(doc_, name, type, units, newSpares, arrivalInterval,
                                         emergencyTime, cost);
    }

    void Link(RBDBasicObj& from, RBDBasicObj& to)
    {
        LinkObj& l = doc_.NewLink();
        l.SetEnds(from.Id, to.Id, from.RefName, to.RefName);
        from.AdjustLinkCount(1);
        to.AdjustLinkCount(0);
    }
    // from -> b1 -> b2 -> ... -> to
    void Chain(RBDBasicObj& from, const std::vector<RBDBlockObj*>& blocks, RBDBasicObj& to)
    {
        RBDBasicObj* prev = &from;
        for (RBDBlockObj* b : blocks) {
            Link(*prev, *b);
            prev = b;
        }
        Link(*prev, to);
    }

    // from -> each block -> to, side by side.
    void Parallel(RBDBasicObj& from, const std::vector<RBDBlockObj*>& blocks, RBDBasicObj& to)
    {
        for (RBDBlockObj* b : blocks)
            Chain(from, {b}, to);
    }

    // Downstream lists and the topology analysis, as before every simulation.
    void Finish()
    {
        for (auto& b : doc_.Blocks)
            b->BuildDownstreamFromLinks();
        for (auto& n : doc_.Nodes)
            n->BuildDownstreamFromLinks();
        std::ostringstream diagnostics;
        if (AnalyzePaths(doc_, diagnostics))
            throw std::logic_error("test diagram has a loop");
    }

private:
    RBDNodeObj& NewNode(int type, const std::string& name)
    {
        RBDNodeObj& n = doc_.NewNode();
        n.SetType(type);
        n.SetName(name);
        return n;
    }

    Document& doc_;
};

// start -> blocks in series -> end; every block independent of the system.
inline std::vector<RBDBlockObj*> SeriesDiagram(Document& doc, int count, const Dist& failure,
                                               const Dist& repair)
{
    DiagramBuilder d(doc);
    RBDNodeObj& start = d.Start();
    RBDNodeObj& end = d.End();
    std::vector<RBDBlockObj*> blocks;
    for (int i = 1; i <= count; ++i)
        blocks.push_back(&d.Block("B" + std::to_string(i), failure, repair));
    d.Chain(start, blocks, end);
    d.Finish();
    return blocks;
}

// start -> each of `count` blocks -> a k-of-n node -> end.
inline std::vector<RBDBlockObj*> KofNDiagram(Document& doc, int k, int count,
                                             const Dist& failure, const Dist& repair)
{
    DiagramBuilder d(doc);
    RBDNodeObj& start = d.Start();
    RBDNodeObj& end = d.End();
    RBDNodeObj& join = d.Join(k, "join");
    std::vector<RBDBlockObj*> blocks;
    for (int i = 1; i <= count; ++i) {
        RBDBlockObj& b = d.Block("B" + std::to_string(i), failure, repair);
        d.Link(start, b);
        d.Link(b, join);
        blocks.push_back(&b);
    }
    d.Link(join, end);
    d.Finish();
    return blocks;
}

// start -> J -> A -> S -> B -> J, S -> end: a loop that closes at J, whose
// k is shown as 1.
inline void LoopDiagram(Document& doc)
{
    DiagramBuilder d(doc);
    RBDNodeObj& start = d.Start();
    RBDNodeObj& end = d.End();
    RBDNodeObj& join = d.Join(1, "J");
    RBDNodeObj& split = d.Join(1, "S");
    RBDBlockObj& a = d.Block("A", Fixed(90.0), Fixed(10.0));
    RBDBlockObj& b = d.Block("B", Fixed(90.0), Fixed(10.0));
    d.Link(start, join);
    d.Chain(join, {&a}, split);
    d.Chain(split, {&b}, join);
    d.Link(split, end);
    join.ShowKofN(1, join.InLinks);
}

// start -> S -> A -> N1, S -> B -> N2, N1 -> C -> N2, N2 -> D -> N1, N1 -> E ->
// end, N1 and N2 needing k good inputs: a cycle through two connect nodes
// that each have an input from outside it.
inline void CrossLoopDiagram(Document& doc, int k)
{
    DiagramBuilder d(doc);
    RBDNodeObj& start = d.Start();
    RBDNodeObj& end = d.End();
    RBDNodeObj& n1 = d.Join(k, "N1");
    RBDNodeObj& n2 = d.Join(k, "N2");
    RBDBlockObj* blocks[5];
    const char* names[] = {"S", "A", "B", "C", "D"};
    for (int i = 0; i < 5; ++i)
        blocks[i] = &d.Block(names[i], Fixed(100.0 + 10.0 * i), Fixed(10.0));
    RBDBlockObj& e = d.Block("E", Fixed(150.0), Fixed(10.0));
    d.Link(start, *blocks[0]);
    d.Chain(*blocks[0], {blocks[1]}, n1);
    d.Chain(*blocks[0], {blocks[2]}, n2);
    d.Chain(n1, {blocks[3]}, n2);
    d.Chain(n2, {blocks[4]}, n1);
    d.Chain(n1, {&e}, end);
    n1.ShowKofN(k, n1.InLinks);
    n2.ShowKofN(k, n2.InLinks);
}

// Puts `b` on the cold-standby pool `pool`: automatic switching with probability
// autoProb after autoTime (none when autoProb is negative), manual switching
// after manualTime (none when manualTime is negative).
inline void UseColdStandbys(RBDBlockObj& b, const std::string& pool, double autoProb,
                            double autoTime, double manualTime = -1.0)
{
    b.SparingType = SparingColdPool;
    b.SparePoolName = pool;
    b.AutoSwitch = autoProb >= 0.0 ? 1 : 0;
    b.AutoSwitchProb = autoProb >= 0.0 ? autoProb : 0.0;
    b.AutoSwitchTime = autoTime;
    b.ManualSwitch = manualTime >= 0.0 ? 1 : 0;
    b.ManualSwitchTime = manualTime >= 0.0 ? manualTime : 0.0;
}

// A mission of phases that end at `ends` within one cycle.
inline void SetPhaseEnds(Document& doc, const std::vector<double>& ends)
{
    doc.NumPhases = static_cast<int>(ends.size());
    doc.PhaseEndTimes = ends;
}

// The element's own value for each phase (stress x 100, 0 link, -1 cut; for an
// event 2 fire, 1 keep; for a node its k).
inline void SetPhaseValues(RBDBasicObj& element, const std::vector<int>& values)
{
    element.UsesPhases = 1;
    element.PhaseValues = values;
}

// A folder of its own under the system's temporary folder, removed at the end.
class TempFolder {
public:
    TempFolder()
    {
        static std::atomic<int> counter{0};
        path_ = std::filesystem::temp_directory_path() /
                ("kelvor-engine-" + std::to_string(::getpid()) + "-" + std::to_string(++counter));
        std::filesystem::create_directories(path_);
    }
    ~TempFolder()
    {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    const std::filesystem::path& Path() const { return path_; }

private:
    std::filesystem::path path_;
};

inline std::string ReadFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// How often `part` occurs in `text`.
inline int CountOf(const std::string& text, const std::string& part)
{
    int n = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++n;
    return n;
}

// A results table as text: a line per row, cells split by " | ".
inline std::string TableText(const TextTable& t)
{
    std::string text;
    for (int row = 1; row <= t.Rows(); ++row) {
        for (int col = 1; col <= t.Columns(); ++col)
            text += (col > 1 ? " | " : "") + t.Cell(col, row);
        text += "\n";
    }
    return text;
}

// The output switches of SetSimOptions with only the given ones (by option
// number 1..19) on; stop by time.
inline std::array<int, 19> OnlyOutputs(std::initializer_list<int> numbers)
{
    std::array<int, 19> values{};
    values[18] = 1;
    for (int n : numbers)
        values[static_cast<std::size_t>(n - 1)] = 1;
    return values;
}

// Every option switched on except animation and the graphs; stop by time.
inline std::array<int, 19> AllOutputs(int stopByTime = 1)
{
    //       anim Ao MTBDE MDT MTBM MRT FT DT log spare EOR 12 EST plot node cost nstat graph time
    return {0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0, 1, 1, 1, 1, 1, 0, stopByTime};
}

// One headless simulation of a document.
class EngineRun {
public:
    // Far more kernel steps than any simulation of these tests takes: one
    // that should end but does not fails within seconds instead of hanging.
    static constexpr long long kStepLimit = 20'000'000;

    explicit EngineRun(Document& doc) : sim(doc, host, stats) { host.StepLimit = kStepLimit; }

    HeadlessHost host;
    SystemStatistics stats;
    Simulation sim;
    TempFolder folder;

    // Opens an output stream of sim.Files in the temporary folder and switches
    // it on; returns its path.
    std::filesystem::path Open(text::OutStream& file, int& option, const std::string& name)
    {
        const std::filesystem::path path = folder.Path() / name;
        if (file.Open(path) != text::OpenResult::Ok)
            throw std::runtime_error("cannot open " + path.string());
        option = 1;
        return path;
    }
    std::filesystem::path OpenEventLog()
    {
        return Open(sim.Files.EventLogFile, sim.Options.EventLogOn, "EVENTS.OUT");
    }
    std::filesystem::path OpenPlotFile(double interval)
    {
        sim.Options.AoPlotInterval = interval;
        return Open(sim.Files.AoPlotFile, sim.Options.AoPlotFileOn, "PLOT.OUT");
    }

    // Binds the pools and runs; stopValue is a time or a failure count as
    // sim.Options.RunStopByTime says.
    bool Run(double stopValue, int runs = 1, double statsStart = 0.0)
    {
        sim.Pools.Table = BuildAndBindPools(sim.Doc);
        return RunSimulation(sim, stopValue, statsStart, 0.0000001, runs);
    }
};

// ---- the event log as the engine writes it, for exact comparisons ---------------------

// The system colour words of the event log.
inline constexpr const char* kGreen = "Green";
inline constexpr const char* kYellow = "Yellow";
inline constexpr const char* kRed = "Red";

// A time as the event log writes it: six decimals, not widened.
inline std::string LogTime(double t)
{
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.6f", t);
    return buf;
}

// One line in the column layout: time cut or padded to 12, name to 20, the
// message, and "  System=" with the colour word when `system` is given.
inline std::string EventLine(double t, const std::string& name, const std::string& message,
                             const char* system = nullptr)
{
    std::string line = (LogTime(t) + std::string(20, ' ')).substr(0, 12);
    line += (name + std::string(20, ' ')).substr(0, 20);
    line += message;
    if (system) {
        line += "  System=";
        line += system;
    }
    return line + "\r\n";
}

inline std::string LogHeading(const std::string& model = "Unnamed RBD")
{
    return "          Event Log for " + model + " simulation\r\n\r\n";
}

inline std::string RunStartText(int run)
{
    return "\r\nStarting Run " + std::to_string(run) + "\r\n\r\n";
}

// The end of a counted run that ran to its stop time.
inline std::string RunEndText(int run, double time)
{
    return "\r\n\r\n" + LogTime(time) + "       Simulation Terminated\r\n\r\n" +
           "\r\n\r\n    End of  Run #" + std::to_string(run) + "\r\n\r\n" + std::string(50, '*') +
           "\r\n\r\n";
}

// The whole log of one counted run that ran to its stop time `end`.
inline std::string WholeLog(double end, const std::string& lines)
{
    return LogHeading() + RunStartText(1) + lines + RunEndText(1, end);
}

// A block's failure and repair lines.
inline std::string FailedLine(double t, const std::string& name, double operated,
                              const char* system)
{
    return EventLine(t, name, "  Failed ,   TimeOperated=" + LogTime(operated), system);
}
inline std::string RepairedLine(double t, const std::string& name, double repair,
                                const char* system)
{
    return EventLine(t, name, "  Repaired,    RepairTime=" + LogTime(repair), system);
}

// The end node's line when the system is lost for good.
inline std::string PermanentlyDownText(double t)
{
    return LogTime(t) + "       System permanently down : Out Of Spares\r\n";
}

// The mean of RandomGenObj::Empirical's draw: u uniform on (0, 1) picks a
// point of the polygon through the values placed at equal steps, so every
// one of the n - 1 segments is as likely and contributes its midpoint.
inline double InterpolatedMean(const std::vector<double>& values)
{
    if (values.size() == 1)
        return values.front();
    double sum = 0.0;
    for (std::size_t j = 0; j + 1 < values.size(); ++j)
        sum += (values[j] + values[j + 1]) / 2.0;
    return sum / static_cast<double>(values.size() - 1);
}

} // namespace kelvor::test
