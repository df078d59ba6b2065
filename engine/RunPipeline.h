#pragma once
// The Simulate command's road from a drawn diagram to a run that is ready to
// start: the diagram checks, the good paths of the connect nodes whose k is
// open, the pool binding and the topology analysis, the engine's own checks
// of the diagram's values, the options box with its checks, and the run
// options handed to a new Simulation. The window and the headless driver share it and differ
// only in how they answer its two questions (RunQuestions): the window with
// dialogs, the driver with its own rules.

#include "engine/Simulation.h"

#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

namespace kelvor {

class EngineHost;
class RBDNodeObj;

// How a modal dialog of the pipeline was left.
enum class DialogPick { OK, GoBack, Cancel, Other };

// What the options box ("SimOptionsBox") holds: filled from the document when
// it opens, read when OK is picked, and a value put back after a failed check.
struct RunOptionsRecord {
    double Runs = 1.0;               // "SimRunsValBox"
    bool StopByTime = true;          // "StopRadioBox" on "TimeRadButton"
    double SimLength = 0.0;          // "SimLengthValBox"
    double StatsStartTime = 0.0;     // "StartTimeValBox"
    double SimFailures = 0.0;        // "SimFailValBox"
    double StatsStartFailures = 0.0; // "StartFailValBox"
    double SampleInterval = 10.0;    // "SampleBox"
    double TimeSlice = 0.0;          // "TimeSliceValBox"
    int AoGraphKind = 1;             // "GraphOption": the picked button's id - 9110
    bool DebugColors = false;        // "ColorsRadBox" on "DebugRadButton"
    bool PhaseSimulation = false;    // "PhaseSimBox"
    // The check boxes, values 1 to 18 of the run options ("GraphicsCheckBox",
    // the output files, "NodeAnal", "AvailGraphBox"). RunStopByTime and
    // AoPlotInterval are not read: they come from StopByTime and SampleInterval.
    SimOptions Switches;
};

// The record as the options box opens on `doc`: the stored settings, the
// phase switch on when the model has phases and some element uses them,
// animation as stored, every output file off.
RunOptionsRecord OpeningRunOptions(const Document& doc, bool phasesInUse);

// The questions the pipeline asks on its way.
class RunQuestions {
public:
    virtual ~RunQuestions() = default;

    // "NodePathBox": the number of good paths of `node` ("Node '" + name +
    // "' has " + InLinks + " paths connecting into it."). `value` holds what
    // the box shows (NodeK when at least 1, else 1) and takes the answer of
    // OK. GoBack is offered only when `canGoBack`. A wrong number is told
    // through the host and the node is asked again.
    virtual DialogPick AskGoodPaths(RBDNodeObj& node, double& value, bool canGoBack) = 0;
    // Called once after the last good-path question when some node was asked
    // (the window puts its view back).
    virtual void GoodPathsDone() {}

    // One modal run of the options box on `record`.
    virtual DialogPick AskRunOptions(RunOptionsRecord& record) = 0;
    // Whether the options box is shown again after a pass with errors (the
    // window: after the error list; the headless driver refuses instead).
    virtual bool AsksAgain() const = 0;
};

// A run ready to start: the Simulation with its options, pools and switches
// set, and the run driver's arguments. The caller may still name its output
// files (OutputFiles.h) before Run.
class PreparedRun {
public:
    PreparedRun(Document& doc, EngineHost& host);
    PreparedRun(const PreparedRun&) = delete;
    PreparedRun& operator=(const PreparedRun&) = delete;

    Simulation& Sim() { return sim_; }
    const Simulation& Sim() const { return sim_; }

    double StopValue = 0.0;  // the stop time, or the number of system failures
    double StatsStart = 0.0; // in the same unit
    double TimeScale = 0.0;  // 1 / time slice when animated, else 0.0000001
    int Runs = 0;
    bool AoGraphShown = false;
    int AoGraphKind = 1;

    // RunSimulation with the arguments above.
    bool Run();

private:
    SystemStatistics systemStats_;
    Simulation sim_;
};

// Where the pipeline ended without a run.
enum class PipelineStep { None, DiagramChecks, GoodPaths, Topology, RunInputs, Options };

struct RunPreparation {
    std::unique_ptr<PreparedRun> Run;   // set when the run is ready
    std::vector<std::string> Messages;  // the refusal: shown as one error list
    bool Cancelled = false;             // Cancel in a dialog; nothing to show
    PipelineStep StoppedAt = PipelineStep::None;
    // The connect nodes whose good paths were open, in number order (set
    // when any was to be asked).
    std::vector<RBDNodeObj*> GoodPathNodes;

    bool Prepared() const { return Run != nullptr; }
};

// The lines of the yes/no question of a graph of more than 1000 samples.
std::vector<std::string> LowSampleRateQuestion(double stopValue);

// One OK of the options box as checked.
struct OptionsPass {
    std::vector<std::string> Messages; // in check order; empty when accepted
    bool Declined = false;             // No to the question of a graph of too many samples

    bool Passed() const { return Messages.empty() && !Declined; }
};

// Checks one OK of the options box as the Simulate command does: stores the
// values read in `doc` (OptionsModified where a stored run setting changes;
// the stop value and the statistics start only while the pass is clean),
// puts a refused value back into `record`, and asks the yes/no question of a
// graph of more than 1000 samples through `alerts`.
OptionsPass CheckRunOptionsPass(Document& doc, RunOptionsRecord& record, AlertService& alerts);

// The whole pipeline on `doc`. Error lists shown while a dialog stays open (a
// wrong number of good paths, a refused options pass) go through `host`; the
// refusal that ends the pipeline is returned, not shown. Diagnostics of the
// topology analysis go to `diagnostics`.
RunPreparation PrepareSimulation(Document& doc, EngineHost& host, RunQuestions& questions,
                                 std::ostream& diagnostics);

} // namespace kelvor
