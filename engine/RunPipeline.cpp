/*
 * Carries the Simulate command from a drawn diagram to a PreparedRun, stopping at the first step
 * that refuses or is cancelled. PrepareSimulation keeps a fixed order: the diagram checks, the
 * good-path questions, the topology analysis, the engine's input checks, then the options box,
 * whose every OK goes through CheckRunOptionsPass. Only after a clean pass does it build the
 * Simulation and copy the checked record into its switches and into the PreparedRun's arguments.
 * Document settings change along the way, with OptionsModified raised only where a stored value
 * actually differs.
 */
#include "engine/RunPipeline.h"

#include "engine/DiagramChecks.h"
#include "engine/EngineHost.h"
#include "engine/OutputFiles.h"
#include "engine/PreRunChecks.h"
#include "engine/RunSimulation.h"
#include "model/Document.h"
#include "model/Node.h"

#include <cmath>

namespace kelvor {

namespace {

// Appended to the end of several error lines of the options pass.
constexpr const char* kTail = "!     ";
// The time scale of a run without animation.
constexpr double kNoAnimationScale = 0.0000001;
// What "SampleBox" shows again after a sample interval out of its limits.
constexpr double kDefaultSampleInterval = 10.0;

// Inclusive at both ends, so the limits themselves pass; a NaN fails both comparisons and so
// counts as out of range.
bool Within(double value, double low, double high)
{
    return value >= low && value <= high;
}

// Raises OptionsModified only when the value differs, so storing an unchanged setting leaves the
// document unmodified.
void Store(Document& doc, double& setting, double value)
{
    if (value != setting) {
        setting = value;
        doc.OptionsModified = 1;
    }
}

// The good-path question of every open node, in number order; GoBack returns
// to the node asked before. False when the user cancelled.
bool AskGoodPaths(EngineHost& host, RunQuestions& questions,
                  const std::vector<RBDNodeObj*>& nodes)
{
    // Index of the node being asked; GoBack decrements it, so a node can be asked again after
    // later nodes were answered.
    std::size_t i = 0;
    while (i < nodes.size()) {
        RBDNodeObj& node = *nodes[i];
        node.SetAskForK(1);
        // The box starts from the node's current k when it is at least 1; a NodeK of 0 shows 1.
        double value = node.NodeK >= 1 ? node.NodeK : 1.0;
        bool next = false;
        // Repeats the same node until an OK is accepted or GoBack moves back; after a refused
        // number the box reopens with the answer just given, since `value` is passed by reference.
        while (!next) {
            switch (questions.AskGoodPaths(node, value, i > 0)) {
            case DialogPick::OK:
                if (const std::string error = SetGoodPaths(node, value); error.empty()) {
                    ++i;
                    next = true;
                } else {
                    host.ShowAlert({error}, false, false, true);
                }
                break;
            // GoBack on the first node changes nothing, so that node is asked again.
            case DialogPick::GoBack:
                // Every node before this one in the list has been asked.
                if (i > 0) {
                    --i;
                    next = true;
                }
                break;
            case DialogPick::Cancel:
                return false;
            case DialogPick::Other:
                break;
            }
        }
    }
    return true;
}

} // namespace

// Copies the stored settings only; SampleInterval, AoGraphKind and every switch except animation
// keep their record defaults (10, 1 and off).
RunOptionsRecord OpeningRunOptions(const Document& doc, bool phasesInUse)
{
    RunOptionsRecord r;
    r.Runs = doc.Sim.SimRuns;
    r.StopByTime = doc.Sim.TimeBasedStop != 0;
    r.SimLength = doc.Sim.SimLength;
    r.StatsStartTime = doc.Sim.StatsStartTime;
    r.SimFailures = doc.Sim.SimFailures;
    r.StatsStartFailures = doc.Sim.StatsStartFailures;
    r.TimeSlice = doc.Sim.TimeSlice;
    r.DebugColors = doc.Sim.DebugColors != 0;
    r.PhaseSimulation = doc.NumPhases > 0 && phasesInUse;
    r.Switches.AnimationOn = doc.Sim.GraphicsOn != 0 ? 1 : 0;
    return r;
}

PreparedRun::PreparedRun(Document& doc, EngineHost& host) : sim_(doc, host, systemStats_) {}

bool PreparedRun::Run()
{
    return RunSimulation(sim_, StopValue, StatsStart, TimeScale, Runs);
}

std::vector<std::string> LowSampleRateQuestion(double stopValue)
{
    // The smallest interval that keeps a graph within 1000 points: a stop value of 12345 gives
    // ceil(12.345) = 13, and 12345 / 13 is about 950 samples.
    const long long most = static_cast<long long>(std::ceil(stopValue * 0.001));
    return {"Sample rate too low; graph cannot exceed 1000 data points.",
            "Maximum sample rate for full length graph is " + std::to_string(most) + ".     ",
            "Do you wish to continue with the current settings?"};
}

OptionsPass CheckRunOptionsPass(Document& doc, RunOptionsRecord& record, AlertService& alerts)
{
    OptionsPass pass;
    std::vector<std::string>& messages = pass.Messages;

    const bool byTime = record.StopByTime;
    const double stopValue = byTime ? record.SimLength : record.SimFailures;
    const double statsStart = byTime ? record.StatsStartTime : record.StatsStartFailures;
    bool runsFailed = false;
    bool stopFailed = false;
    // Each error adds its message and puts the refused field back to the stored document value, so
    // the reopened box shows the last accepted setting.
    for (const RunSettingError& e :
         CheckRunSettings(record.Runs, byTime, stopValue, statsStart)) {
        messages.push_back(e.Message);
        switch (e.PutBack) {
        case RunSetting::Runs:
            runsFailed = true;
            record.Runs = doc.Sim.SimRuns;
            break;
        case RunSetting::StopValue:
            stopFailed = true;
            (byTime ? record.SimLength : record.SimFailures) =
                byTime ? doc.Sim.SimLength : doc.Sim.SimFailures;
            break;
        case RunSetting::StatsStart:
            (byTime ? record.StatsStartTime : record.StatsStartFailures) =
                byTime ? doc.Sim.StatsStartTime : doc.Sim.StatsStartFailures;
            break;
        }
    }
    // Stored on every OK: the run count when valid, the stop rule; the stop
    // value and the statistics start only when all their checks passed.
    if (!runsFailed && std::trunc(record.Runs) != std::trunc(doc.Sim.SimRuns)) {
        doc.Sim.SimRuns = std::trunc(record.Runs);
        doc.OptionsModified = 1;
    }
    // Empty only when CheckRunSettings found no fault at all, so a bad run count also keeps the
    // stop value and statistics start from being stored.
    if (messages.empty()) {
        if (byTime) {
            Store(doc, doc.Sim.StatsStartTime, statsStart);
            Store(doc, doc.Sim.SimLength, stopValue);
        } else {
            Store(doc, doc.Sim.SimFailures, stopValue);
            Store(doc, doc.Sim.StatsStartFailures, statsStart);
        }
    }
    doc.Sim.TimeBasedStop = byTime ? 1 : 0;

    // The options box offers the plot file only with a stop by time; a caller
    // without the box may still ask for it.
    if (record.Switches.AoPlotFileOn && !byTime)
        messages.push_back("The plot file needs a stop by time; this model stops after a "
                           "number of system failures!     ");

    // Read before the checks below can change record.SampleInterval, so both checks judge the
    // value entered; when both fail, the range check's put-back of 10 replaces the tenth of the
    // stop value.
    const double sample = record.SampleInterval;
    const bool graph = record.Switches.AoGraphOn != 0;
    // Nothing is measured against a stop value that failed its own check.
    if (!stopFailed && sample > stopValue && graph) {
        messages.push_back(std::string("Ao plot sample rate must be less than the simulation "
                                       "length") + kTail);
        // For example, a stop value of 500 puts back an interval of 50.
        record.SampleInterval = stopValue * 0.1;
    }
    if (!Within(sample, 0.000001, 999999999.999998)) {
        messages.push_back(std::string("Ao plot sample rate must be between 0.000001 and "
                                       "999,999,999.999998") + kTail);
        record.SampleInterval = kDefaultSampleInterval;
    }
    // Asked only with the graph on and a valid stop value, when more than 1000 samples would
    // result (length 50000 at interval 10 gives 5000), even if messages were already added; an
    // answer of 0 declines the pass.
    if (graph && !stopFailed && stopValue > 0.0 && sample > 0.0 && stopValue / sample > 1000.0 &&
        alerts.ShowAlert(LowSampleRateQuestion(stopValue), false, true, false) == 0)
        pass.Declined = true;

    // Cleared at once on this OK, whether or not the pass is accepted.
    if (!record.Switches.NodeStatsOn)
        doc.NodeAoAvailable = 0;
    if (!Within(record.TimeSlice, 0.000001, 10000000.0)) {
        messages.push_back(std::string("Time slice must be between 0.000001 and 10,000,000") +
                           kTail);
        // The slice itself is stored only in PrepareSimulation, after a passing OK.
        record.TimeSlice = doc.Sim.TimeSlice;
    }
    doc.Sim.DebugColors = record.DebugColors ? 1 : 0;
    return pass;
}

RunPreparation PrepareSimulation(Document& doc, EngineHost& host, RunQuestions& questions,
                                 std::ostream& diagnostics)
{
    RunPreparation result;
    // Both helpers move the whole result out, so each is only used in a return that ends the
    // pipeline, with StoppedAt naming the step.
    auto refuse = [&result](PipelineStep step, std::vector<std::string> messages) {
        result.StoppedAt = step;
        result.Messages = std::move(messages);
        return std::move(result);
    };
    auto cancel = [&result](PipelineStep step) {
        result.StoppedAt = step;
        result.Cancelled = true;
        return std::move(result);
    };

    DiagramCheckResult shape = CheckDiagram(doc);
    if (!shape.Passed())
        return refuse(PipelineStep::DiagramChecks, std::move(shape.Messages));

    result.GoodPathNodes = AssignKnownGoodPaths(doc);
    if (!result.GoodPathNodes.empty()) {
        // GoodPathsDone is called whether the questions were answered or cancelled, as long as
        // some node was asked.
        const bool answered = AskGoodPaths(host, questions, result.GoodPathNodes);
        questions.GoodPathsDone();
        if (!answered)
            return cancel(PipelineStep::GoodPaths);
    }

    const TopologyResult topology = PrepareTopology(doc, diagnostics);
    if (topology.Loop)
        return refuse(PipelineStep::Topology, {InvalidRBDMessage(topology.Loop)});

    // The engine's own checks, made again by RunSimulation; here they refuse
    // the diagram before the user fills in the options box.
    if (std::vector<std::string> faults = CheckRunInputs(doc, topology.PoolTable);
        !faults.empty())
        return refuse(PipelineStep::RunInputs, std::move(faults));

    RunOptionsRecord record = OpeningRunOptions(doc, shape.PhasesInUse);
    // Cancel ends the pipeline; picks other than OK reopen the box. A failed OK either reopens
    // after showing its errors (AsksAgain) or ends it; a pass refused only by declining the sample
    // question reopens silently or ends as a cancel.
    for (;;) {
        const DialogPick pick = questions.AskRunOptions(record);
        if (pick == DialogPick::Cancel)
            return cancel(PipelineStep::Options);
        // The box stays open until OK passes its checks.
        if (pick != DialogPick::OK)
            continue;
        OptionsPass pass = CheckRunOptionsPass(doc, record, host);
        if (pass.Passed())
            break;
        if (!questions.AsksAgain()) {
            if (pass.Messages.empty())
                return cancel(PipelineStep::Options);
            return refuse(PipelineStep::Options, std::move(pass.Messages));
        }
        if (!pass.Messages.empty())
            host.ShowAlert(FormatErrorLines(pass.Messages), false, false, true);
    }

    // The Simulation is made only once the options have passed, so no earlier refusal leaves one
    // behind.
    auto run = std::make_unique<PreparedRun>(doc, host);
    Simulation& sim = run->Sim();
    SimOptions switches = record.Switches;
    // RunStopByTime comes from the record's stop rule, not from the switches, and the sample
    // interval is handed over separately.
    switches.Reserved12 = 0;
    switches.RunStopByTime = record.StopByTime ? 1 : 0;
    SetSimOptions(sim, SimOptionValues(switches), record.SampleInterval);
    sim.PhaseSimulationOn = record.PhaseSimulation ? 1 : 0;
    sim.Pools.Table = topology.PoolTable;

    // The time slice and the animation switch are stored only here, after a passing OK.
    Store(doc, doc.Sim.TimeSlice, record.TimeSlice);
    if (const int animation = switches.AnimationOn ? 1 : 0; animation != doc.Sim.GraphicsOn) {
        doc.Sim.GraphicsOn = animation;
        doc.OptionsModified = 1;
    }
    // Reads the animation switch just stored: animated with a slice of 0.5 gives a scale of 2;
    // without animation, or with a slice of 0, the fixed small scale.
    run->TimeScale = doc.Sim.GraphicsOn && record.TimeSlice != 0.0 ? 1.0 / record.TimeSlice
                                                               : kNoAnimationScale;
    run->StopValue = record.StopByTime ? record.SimLength : record.SimFailures;
    run->StatsStart = record.StopByTime ? record.StatsStartTime : record.StatsStartFailures;
    // Truncated like the stored count: 3.9 runs gives 3.
    run->Runs = static_cast<int>(std::trunc(record.Runs));
    run->AoGraphShown = switches.AoGraphOn != 0;
    run->AoGraphKind = record.AoGraphKind;
    result.Run = std::move(run);
    return result;
}

} // namespace kelvor
