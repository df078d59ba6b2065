#pragma once
// One simulation of a diagram: the run state that the engine's methods in
// simulated time share (the engine module's variables), the run-time objects
// (system object, chooser, pools, stocks, generators, triggers) and the
// statistics. A Simulation is made for one call of RunSimulation and
// disposed after it; nothing here is global, so two can live side by side.
//
// Indexing: lists that the diagram numbers from 1 (blocks, nodes, links,
// pools, samples) are 0-based std::vector here: the entry of number i is
// [i - 1]. Helpers such as Block(i) take the number.

#include "engine/EngineHost.h"
#include "model/Block.h"
#include "model/Document.h"
#include "model/Node.h"
#include "model/Pools.h"
#include "model/RandomGen.h"
#include "model/RunHooks.h"
#include "platform/sim/Kernel.h"
#include "platform/sim/Resource.h"
#include "platform/sim/Trigger.h"
#include "platform/stats/SampleStatistic.h"
#include "platform/stats/TimeWeightedStatistic.h"
#include "platform/text/OutStream.h"

#include <array>
#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace kelvor {

class Simulation;
class SystemObj;
class PoolObj;
class TextTable; // engine/Reports.h

// A method in simulated time: its name (the kernel's activity name, which the
// chooser and the interrupts look for) and the member it runs.
struct BlockMethod {
    std::string_view Name;
    sim::Task<> (Simulation::*Run)(RBDBlockObj&);
};
struct SystemMethod {
    std::string_view Name;
    sim::Task<> (SystemObj::*Run)();
};
struct PoolMethod {
    std::string_view Name;
    sim::Task<> (PoolObj::*Run)(int poolIndex);
};

// Whether regular arrivals can still bring a spare: some spares per arrival and
// an arrival interval above 0.00001. Block life and the run driver both decide
// by this one test.
inline bool SparesCanArrive(int newSpares, double arrivalInterval)
{
    return newSpares != 0 && arrivalInterval > 0.00001;
}

// A block's status (RBDBlockObj::BlockStatus) during a run.
enum BlockStatusCode : int {
    StatusEventReady = 0,       // an event block not fired yet
    StatusEventSucceeded = 1,
    StatusEventFailed = 2,
    StatusOperating = 3,
    StatusFailed = 4,           // waiting for or in repair
    StatusPermanentlyDown = 5,
    StatusIdleSystemDown = 7,   // idle while the system is down
    StatusAwaitingUnits = 8,    // waiting for a spare or for resources
    StatusIdleStandby = 9,      // idle while on a cold standby
    StatusOnColdStandby = 10,   // operating on a cold standby
};

// The availability graphs show at most this many samples per run (the options
// box warns when the sample interval would give more); the plot file gets all.
inline constexpr int kMaxAoGraphPoints = 1000;

// Passes an alert on to the host unless the same text was already shown in
// this simulation: a draw error that repeats at every failure is shown once.
class RepeatAlertFilter : public AlertService {
public:
    explicit RepeatAlertFilter(AlertService& target) : target_(target) {}
    int ShowAlert(const std::vector<std::string>& lines, bool offerCancel, bool yesNo,
                  bool isError) override;
    void Clear() { shown_.clear(); }

private:
    AlertService& target_;
    std::vector<std::vector<std::string>> shown_;
};

// A monitored real with one sample statistic: every assignment is one
// observation; the last value assigned stays readable.
struct ObservedReal {
    double Value = 0.0;
    stats::SampleStatistic Stats;
    ObservedReal& operator=(double v)
    {
        Value = v;
        Stats.Observe(v);
        return *this;
    }
};

// A monitored level (free units of a stock or pool) with its time-weighted
// statistic.
struct ObservedLevel {
    explicit ObservedLevel(const stats::TimeWeightedStatistic::Clock& clock) : Stats(clock) {}
    long Value = 0;
    stats::TimeWeightedStatistic Stats;
    ObservedLevel& operator=(long v)
    {
        Value = v;
        Stats.Observe(static_cast<double>(v));
        return *this;
    }
};

// The seven system statistics. They live as long as the program (the engine
// creates them once) and are reset after every run and at the statistics start.
struct SystemStatistics {
    ObservedReal GreenInterval;
    ObservedReal YellowInterval;
    ObservedReal RedInterval;
    ObservedReal DowningGap;
    ObservedReal ComponentFailureGap;
    ObservedReal ComponentRepairTime;
    ObservedReal SystemDownTime;

    void ResetAll()
    {
        for (ObservedReal* s : {&GreenInterval, &YellowInterval, &RedInterval, &DowningGap,
                                &ComponentFailureGap, &ComponentRepairTime, &SystemDownTime})
            s->Stats.Reset();
    }
};

// The simulation options record, in the order SetSimOptions receives it.
struct SimOptions {
    int AnimationOn = 0;        // 1
    int AoFileOn = 0;           // 2
    int MTBDEFileOn = 0;        // 3
    int MDTFileOn = 0;          // 4
    int MTBMFileOn = 0;         // 5
    int MRTFileOn = 0;          // 6
    int FailureTimesFileOn = 0; // 7
    int DownTimesFileOn = 0;    // 8
    int EventLogOn = 0;         // 9
    int SpareReportOn = 0;      // 10
    int EndOfRunReportOn = 0;   // 11
    int Reserved12 = 0;         // 12: nothing reads it
    int EndSimTimeFileOn = 0;   // 13
    int AoPlotFileOn = 0;       // 14
    int NodeReportOn = 0;       // 15
    int CostAnalysisOn = 0;     // 16
    int NodeStatsOn = 0;        // 17
    int AoGraphOn = 0;          // 18
    int RunStopByTime = 1;      // 19
    double AoPlotInterval = 0;  // 20
};

// The output files of a simulation, each a text stream with CR LF line ends.
struct OutputFiles {
    text::OutStream AoFile, MTBDEFile, MDTFile, MTBMFile, MRTFile, FailureTimesFile,
        DownTimesFile, SpareReportFile, EventLogFile, EndOfRunReportFile, EndSimTimeFile,
        NodeReportFile, CostReportFile, AoPlotFile;
};

// The system object: the colour of the whole system and the methods that
// control a run in simulated time.
class SystemObj {
public:
    explicit SystemObj(Simulation& sim) : sim_(sim) {}

    int Status = 0; // 0 green, 1 yellow, 2 red, 3 closed

    void ChangeStatus(int newStatus);
    void InitStatus();
    // A green system turns yellow (a block or event went down); any other
    // colour stays.
    void TurnYellow()
    {
        if (Status == 0)
            ChangeStatus(1);
    }

    // Methods in simulated time, scheduled by their names.
    sim::Task<> EndSimulation(bool endedEarly, bool resultsWanted);
    sim::Task<> CallEndSimulation(bool endedEarly, bool resultsWanted);
    sim::Task<> UpdateSimStatus(double runLength);
    sim::Task<> ResetAllStatistics();
    sim::Task<> GenerateAoPlotData();
    sim::Task<> ControlPhaseChanges();

private:
    Simulation& sim_;
};

// Makes "EndSimulation" run after every other activity due at the same instant.
class RBDSimControlObj : public sim::SimControlObj {
public:
    using sim::SimControlObj::SimControlObj;
    bool Deferred(std::string_view name) const override;
};

// The run-time units of one pool of the diagram (spares, cold standbys or a
// resource such as repair crews).
class PoolObj : public sim::ResourceObj {
public:
    PoolObj(Simulation& sim, int poolIndex);

    int LostUnits = 0;
    void ResetCounter() { LostUnits = 0; }
    void IncrementCounter() { ++LostUnits; }

    sim::Task<> GenerateSpares(int poolIndex);
    sim::Task<> OrderASpare(int poolIndex);

private:
    Simulation& sim_;
};

// ---- the records of a simulation ---------------------------------------------------------
// Each is owned once, by the Simulation; the parts of the engine take the
// records they use.

// Where the runs stand and how they end.
struct RunControl {
    double StopValue = 0.0;  // stop time, or number of system failures
    double StatsStart = 0.0; // in the same unit
    int Number = 0;          // the run under way, from 1
    int Counted = 0;         // runs whose results count
    int Included = 1;        // the run under way counts
    int EndedEarly = 0;      // ended by a request, not by its stop value
    int FinalResultsWanted = 1;
    int PerRunDisplays = 1;  // the status panes show each run's progress
    int ResultLabelsOn = 1;
    int StatisticsStarted = 0;
    int GatheringStats = 0;
    int OutOfSpares = 0;     // the system was lost for good before its failure count
    std::string Title;       // "<model> simulation", the heading of the reports
    // The chooser that runs "EndSimulation" last, switched on from a request
    // to end the run until the first system failure.
    std::unique_ptr<RBDSimControlObj> Chooser;
    int ChooserActive = 0;
};

// The state of the whole system during a run (its colour is SystemObj::Status).
struct SystemState {
    int Up = 1;
    int Failures = 0;     // system failures in this run
    int FailedBlocks = 0; // blocks and events down now
    double LastColourChange = 0.0;
    double LastTransition = 0.0; // the last time it went down or came up
    double LastComponentFailure = 0.0;
    // Fired when the system comes up again: releases the blocks idling for it.
    std::unique_ptr<sim::TriggerObj> UpTrigger;
    std::vector<RBDBlockObj*> Dependents; // blocks that idle while it is down, queue order
};

// The mission phases of a run: the phase in force, the phased elements, and
// the elements whose value changes at the change under way, by direction.
struct PhaseQueues {
    int Current = 1;
    std::vector<RBDBlockObj*> Blocks, UpBlocks, DownBlocks, StressBlocks;
    std::vector<RBDNodeObj*> Nodes, UpNodes, DownNodes;

    void ClearChanges()
    {
        for (auto* list : {&UpBlocks, &DownBlocks, &StressBlocks})
            list->clear();
        UpNodes.clear();
        DownNodes.clear();
    }
    void ClearAll()
    {
        ClearChanges();
        Blocks.clear();
        Nodes.clear();
    }
};

// The random generators of a simulation: the system streams 7 to 10 shared
// by every block that names one, and a block's own generators for the
// streams 1 to 6. Their alerts go through a filter that shows a repeated
// draw error once per simulation.
class Generators {
public:
    static constexpr int kFirstSystemStream = 7;
    static constexpr int kSystemStreams = 4;
    static bool IsSystemStream(int stream)
    {
        return stream >= kFirstSystemStream && stream < kFirstSystemStream + kSystemStreams;
    }

    explicit Generators(AlertService& host) : Alerts(host) {}

    // Seeds the system streams from the document and makes the blocks' own
    // generators, by block number.
    void SetUp(const Document& doc, const std::vector<RBDBlockObj*>& blocks);
    // Drops them all (the filter keeps what it has shown).
    void Dispose();

    RandomGenObj& Failure(const RBDBlockObj& block) { return Of(block, block.FailureStream, failure_); }
    RandomGenObj& Repair(const RBDBlockObj& block) { return Of(block, block.RepairStream, repair_); }

    RepeatAlertFilter Alerts;

private:
    using Owned = std::vector<std::unique_ptr<RandomGenObj>>;
    RandomGenObj& Of(const RBDBlockObj& block, int stream, Owned& own);
    std::unique_ptr<RandomGenObj> NewGen(int stream);

    std::array<std::unique_ptr<RandomGenObj>, kSystemStreams> system_;
    Owned failure_, repair_; // by block number; null: a system stream
};

// The run-time units of the simulation's pools, with their records, levels
// and costs in the current run. Pool indexes count from 1.
class PoolRuns {
public:
    // Bound for this simulation (the Simulate command's pool table): pool
    // index j at [j - 1].
    std::vector<const SparePoolObj*> Table;
    int Count() const { return static_cast<int>(Table.size()); }

    int HasPools = 0;
    std::vector<std::unique_ptr<PoolObj>> Units;            // by pool index
    std::vector<std::unique_ptr<ObservedLevel>> Levels;     // by pool index
    std::vector<double> SpareCost;                          // by pool index, this run

    PoolObj& Unit(int poolIndex);
    const SparePoolObj& Record(int poolIndex) const;
    // The pool's monitored level after a change of its free units.
    void UpdateLevel(int poolIndex);
    double& SpareCostOf(int poolIndex);
};

// The statistics over runs and per element, the availability samples of the
// graphs, and what the cost report needs to know.
struct RunStatistics {
    ObservedReal AoOverRuns, MTBDEOverRuns, MDTOverRuns, MTBMOverRuns, MRTOverRuns,
        EndValueOverRuns, GreenPctOverRuns, YellowPctOverRuns, RedPctOverRuns;
    // Counted runs that recorded a component failure: their MTBM is a mean,
    // not the run's length. (A run gives an MRT only when a repair completed.)
    long long ComponentFailureRuns = 0;
    // Per element, one observation per counted run.
    std::vector<stats::SampleStatistic> SpareAvgStats, SpareMinStats, SpareMaxStats,
        SpareWaitStats, SpareEndStats; // by block number, then NumBlocks + pool index
    std::vector<stats::SampleStatistic> NodeGreenPctStats, NodeYellowPctStats,
        NodeRedPctStats, NodeAoStats; // by node number
    std::vector<stats::SampleStatistic> BlockOpCostStats, BlockRepairCostStats,
        BlockSpareCostStats;                           // by block number
    std::vector<stats::SampleStatistic> PoolSpareCostStats; // by pool index
    int CostHasEvents = 0;
    int CostHasBlocks = 0;
    // The availability samples of the graphs, one statistic per sample time.
    int AoSampleCount = 0;
    std::vector<ObservedReal> AoSampleStats; // by sample number
    stats::SampleStatistic* CurrentSampleStats = nullptr;
    // The availability sampler's sums at its previous sample; restarted with
    // the statistics so an interval never spans the statistics start.
    double AoPrevGreen = 0.0, AoPrevYellow = 0.0, AoPrevRed = 0.0;
};

// Per block: whether it waits for a standby (a repaired unit of its own may
// end that wait), and the repair time of the unit that ended it.
struct ColdStandbyState {
    bool AwaitingStandby = false;
    double ColdRepairTime = 0.0;
};
// A block's costs in the current run (kept with the cost analysis on).
struct BlockCosts {
    double Operating = 0.0;
    double Repair = 0.0;
    double Spare = 0.0;
};
// What one block has for a simulation besides its own fields: its own spare
// stock and the stock's level (null unless some block has its own stock), its
// phase trigger (null unless it is phased), its cold-standby state and its
// costs.
struct BlockRun {
    std::unique_ptr<sim::ResourceObj> SpareStock;
    std::unique_ptr<ObservedLevel> StockLevel;
    std::unique_ptr<sim::TriggerObj> PhaseTrigger;
    ColdStandbyState Cold;
    BlockCosts Costs;
};

class Simulation : public RunHooks {
public:
    Simulation(Document& doc, EngineHost& host, SystemStatistics& systemStats);
    ~Simulation() override;
    Simulation(const Simulation&) = delete;
    Simulation& operator=(const Simulation&) = delete;

    Document& Doc;
    EngineHost& Host;
    sim::Kernel Kernel;
    SystemStatistics& SysStats;

    // ---- what the caller and the window set and read ---------------------------------
    // The options (SetSimOptions) and output files.
    SimOptions Options;
    OutputFiles Files;
    // Set by SetSimOptions: the run driver asks the host for the name of every
    // output file switched on. Otherwise the caller opens the streams it wants.
    int OutputFilePrompts = 0;
    int OutputFilesIncomplete = 0; // a write to an output file failed (reported)
    int PhaseSimulationOn = 0;
    // Paces animated runs (the host's step hook reads it; the window changes it).
    double AnimationTimeScale = 0.0;
    // Set by the editor and the simulation menu: the kind of availability graph
    // (1 per run, 2 interval, 3 multi-run), an abort in progress, and whether
    // final results exist.
    int AoGraphKind = 1;
    int SimAbortRequested = 0;
    int ResultsAvailable = 0;
    // The results of all counted runs as texts (ShowFinalResults); kept by
    // whoever shows them after the simulation.
    std::shared_ptr<TextTable> FinalResultsTable;
    // The system object: its colour (Status) and its methods in simulated time.
    std::unique_ptr<SystemObj> SimSystem;
    int NumPools() const { return Pools.Count(); }

    // ---- the records ---------------------------------------------------------------------------
    RunControl Run;
    SystemState System;
    PhaseQueues Phases;
    Generators Gens;
    PoolRuns Pools;
    RunStatistics Stats;
    // Path counters and node timing (RunHooks).
    RunPathState PathState;
    // By block number, built once per simulation for every block at once, so
    // that records never move during a run. After the last run only the
    // costs stay.
    std::vector<BlockRun> BlockRuns;
    std::vector<RBDBlockObj*> CustomStockBlocks; // own-stock blocks, queue order
    BlockRun& RunOf(const RBDBlockObj& b);
    // The run record of block number id (1-based).
    BlockRun& RunOf(int id);
    // The phase trigger of a phased block; `missing` ends the error's text
    // when it has none.
    sim::TriggerObj& PhaseTrigger(const RBDBlockObj& b, const char* missing);

    // ---- element lookups by number ------------------------------------------------------------------
    RBDBlockObj& Block(int id) const;
    RBDNodeObj& Node(int id) const;
    // The node of that number, by index once the run's node table is built
    // (PathState.NodesById); nullptr when there is none.
    RBDNodeObj* FindRunNode(int id) const;

    // ---- the event log ------------------------------------------------------------------------------
    // Writes one line in the column layout (time, name, message); withSystem adds
    // "  System=" and the system colour. Nothing when the event log is off.
    void LogLine(const std::string& name, const std::string& message, bool withSystem);
    // The system colour word of the event log.
    const char* SystemColourWord() const;

    // ---- RunHooks ---------------------------------------------------------------------------------------
    RunPathState& Paths() override { return PathState; }
    double SimTime() const override { return Kernel.SimTime(); }
    void EndNodeDown(RBDNodeObj& endNode) override;
    void EndNodeRestored(RBDNodeObj& endNode) override;
    void EndNodeLostForGood(RBDNodeObj& endNode) override;

    // ---- block life (methods in simulated time and their helpers) -----------------------------------
    void InitBlockForRun(RBDBlockObj& b);
    void ResetBlockForRun(RBDBlockObj& b);
    // status: a BlockStatusCode; any other value is reported as unknown.
    void SetBlockStatus(RBDBlockObj& b, int status);
    void ChangeToInactiveColor(RBDBlockObj& b);
    void SignalDown(RBDBlockObj& b);
    void SignalUp(RBDBlockObj& b);
    void SignalLost(RBDBlockObj& b);
    sim::Task<> Operate(RBDBlockObj& b);
    sim::Task<> ConductEvent(RBDBlockObj& b);
    sim::Task<> GenerateSpares(RBDBlockObj& b);
    sim::Task<> OrderASpare(RBDBlockObj& b);
    // The negative-draw warning, unless switched off.
    void NegativeDrawWarning();
    // Block life helpers: the spare check right after a failure; the draws of
    // a time to failure and a repair time; what a failure and the end of a
    // repair change; a block's own stock; the monitored levels read from the
    // stock or pool after a change.
    void CheckSpareAtFailure(RBDBlockObj& b, bool lossPossible);
    double DrawTimeToFailure(RBDBlockObj& b);
    double DrawRepairTime(RBDBlockObj& b);
    void RecordBlockFailure(RBDBlockObj& b);
    void RecordBlockRepair(RBDBlockObj& b, double rt);
    // The steps shared by "Operate" and "OperateWithColdStandbys" (the cold
    // side adds the standby statuses 9 and 10 to the ready check). The phase
    // set-up returns whether the block can lose its path for good.
    bool SetUpBlockPhases(RBDBlockObj& b);
    sim::Task<> AwaitReadyToOperate(RBDBlockObj& b, bool coldStandby);
    bool ReadyToOperate(const RBDBlockObj& b, bool coldStandby) const;
    double BeginOperating(RBDBlockObj& b);
    sim::Task<> OperateUntilFailure(RBDBlockObj& b, bool coldStandby);
    sim::Task<> KeepOperating(RBDBlockObj& b, bool coldStandby, double ttf);
    sim::Task<> ObtainSpare(RBDBlockObj& b);
    sim::Task<> RepairBlock(RBDBlockObj& b, bool withSpare);
    bool SparesWaitedFor(const RBDBlockObj& b) const;
    void ChargeInfiniteSpare(RBDBlockObj& b);
    // A failure's accounting (operating time and cost, failure gap and counts);
    // the block going down in a status (path lost, system yellow, logged); the
    // repair resources given back with their cost.
    void CountBlockFailure(RBDBlockObj& b);
    void BlockGoesDown(RBDBlockObj& b, BlockStatusCode status);
    void ReturnRepairCrew(RBDBlockObj& b, double rt);
    sim::ResourceObj& BlockStock(const RBDBlockObj& b);
    void UpdateBlockStockLevel(const RBDBlockObj& b);
    // The outcome of one firing of an event, by its status before the draw.
    void EventSucceeded(RBDBlockObj& b, int before, bool phased);
    void EventFailed(RBDBlockObj& b, int before, bool phased, bool lossPossible);
    // When nothing is failed and the system is up but not green, it turns green.
    void GreenCheck();

    // ---- cold standbys ---------------------------------------------------------------------------------
    // A block on a cold-standby pool ("OperateWithColdStandbys") and the repair
    // of its failed unit ("RepairCold", scheduled on the block).
    sim::Task<> OperateWithColdStandbys(RBDBlockObj& b);
    sim::Task<> RepairCold(RBDBlockObj& b);
    ColdStandbyState& ColdState(const RBDBlockObj& b) { return RunOf(b).Cold; }

    // ---- phase changes ---------------------------------------------------------------------------------
    // A block or event block takes its value of the new phase; a node its k.
    void ChangePhases(RBDBlockObj& b, int oldValue, int newValue);
    void ReconfigureForPhase(RBDNodeObj& n, int oldK, int newK);
    // Sorts the phased blocks and nodes whose value changes from one phase to
    // the next into PhaseUpBlocks, PhaseDownBlocks, PhaseStressBlocks,
    // PhaseUpNodes and PhaseDownNodes.
    void ClassifyPhaseChange(int fromPhase, int toPhase);

    // ---- scheduling (the methods and their names: see `methods` below) ------------------------
    // A method of the block, the block being the activity's object.
    void TellBlock(RBDBlockObj& b, const BlockMethod& method, double delay);
    // A method of the system object without arguments.
    void TellSystem(const SystemMethod& method, double delay);
    // "UpdateSimStatus" with RunStopValue as the run length.
    void TellUpdateSimStatus(double delay);
    void TellCallEndSimulation(double delay, bool endedEarly, bool resultsWanted);
    // A method of a pool, given the pool index.
    void TellPool(int poolIndex, const PoolMethod& method, double delay);
    // The system object, to schedule `method` on.
    SystemObj& SystemObject(std::string_view method);

    // The simulation menu's requests, made while a run is under way: an early
    // end keeps the results of the runs so far, an abort shows none.
    void RequestEarlyEnd();
    void RequestAbort();
    // Whether the run has ended (EndSimulation): the blocks and nodes then
    // take their final colours whatever their phase.
    void SetSimEnded(bool ended) { PathState.SimEnded = ended; }
};

// Every method the engine schedules, each name written once.
namespace methods {
inline constexpr BlockMethod Operate{"Operate", &Simulation::Operate};
inline constexpr BlockMethod OperateWithColdStandbys{"OperateWithColdStandbys",
                                                     &Simulation::OperateWithColdStandbys};
inline constexpr BlockMethod RepairCold{"RepairCold", &Simulation::RepairCold};
inline constexpr BlockMethod ConductEvent{"ConductEvent", &Simulation::ConductEvent};
inline constexpr BlockMethod GenerateSpares{"GenerateSpares", &Simulation::GenerateSpares};
inline constexpr BlockMethod OrderASpare{"OrderASpare", &Simulation::OrderASpare};
// The life of an ordinary block: what a stop of the system or a phase
// change interrupts.
inline const BlockMethod& BlockLife(const RBDBlockObj& b)
{
    return b.SparingType == SparingColdPool ? OperateWithColdStandbys : Operate;
}

inline constexpr SystemMethod ResetAllStatistics{"ResetAllStatistics",
                                                 &SystemObj::ResetAllStatistics};
inline constexpr SystemMethod GenerateAoPlotData{"GenerateAoPlotData",
                                                 &SystemObj::GenerateAoPlotData};
inline constexpr SystemMethod ControlPhaseChanges{"ControlPhaseChanges",
                                                  &SystemObj::ControlPhaseChanges};
// These take arguments (TellUpdateSimStatus, TellCallEndSimulation).
inline constexpr std::string_view UpdateSimStatus = "UpdateSimStatus";
inline constexpr std::string_view CallEndSimulation = "CallEndSimulation";
// Scheduled by CallEndSimulation; the chooser runs it last at its instant.
inline constexpr std::string_view EndSimulation = "EndSimulation";

inline constexpr PoolMethod PoolGenerateSpares{"GenerateSpares", &PoolObj::GenerateSpares};
inline constexpr PoolMethod PoolOrderASpare{"OrderASpare", &PoolObj::OrderASpare};
} // namespace methods

} // namespace kelvor
