#pragma once
// The records of one simulation, each owned once by the Simulation and handed
// to the parts of the engine that use them: the options and output files,
// run control, the system's state, the phase queues, the generators, the
// pools, the statistics, and the event log.
//
// Indexing: lists that the diagram numbers from 1 (blocks, nodes, links,
// pools, samples) are 0-based std::vector here: the entry of number i is
// [i - 1].

#include "model/Alerts.h"
#include "model/Block.h"
#include "model/Document.h"
#include "model/Node.h"
#include "model/Pools.h"
#include "model/RandomGen.h"
#include "platform/sim/Kernel.h"
#include "platform/sim/Resource.h"
#include "platform/sim/Trigger.h"
#include "platform/stats/SampleStatistic.h"
#include "platform/stats/TimeWeightedStatistic.h"
#include "platform/text/OutStream.h"

#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace kelvor {

class SystemObj;
class PoolObj;
struct PoolMethod;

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
    // Red intervals of no length: the system came back, or the run ended, at
    // the very instant it went down (two things due at once; a loss for good;
    // a failure at the stop time). Each is a system failure but no down time,
    // so it is no observation of RedInterval.
    long long DowningsWithoutDownTime = 0;

    // The system failures recorded: one per red interval, of any length.
    long long SystemFailures() const { return RedInterval.Stats.Count() + DowningsWithoutDownTime; }

    void ResetAll()
    {
        for (ObservedReal* s : {&GreenInterval, &YellowInterval, &RedInterval, &DowningGap,
                                &ComponentFailureGap, &ComponentRepairTime, &SystemDownTime})
            s->Stats.Reset();
        DowningsWithoutDownTime = 0;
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

// Makes "EndSimulation" run after every other activity due at the same instant.
// Once the restoration that completes a run's failure count has asked for the
// end (EndAtOnce), the run ends before anything else due then: only what that
// restoration scheduled (the statistics start, the end) still runs.
//
// An end the user asked for (EndRequested) waits behind the rest of its
// instant too, but a run held at one instant (lives too short to move the
// clock on) would keep it waiting for ever: after it has been passed over
// kMostPassesOfARequestedEnd times at one instant, it goes first.
class RBDSimControlObj : public sim::SimControlObj {
public:
    using sim::SimControlObj::SimControlObj;
    bool Deferred(std::string_view name) const override;
    bool EndAtOnce = false;
    bool EndRequested = false;
    static constexpr long long kMostPassesOfARequestedEnd = 10'000;

private:
    bool PassOverRequestedEnd() const;
    mutable double passedAt_ = -1.0;
    mutable long long passes_ = 0;
};

// The event log of a run: one line per event in columns (time, name,
// message), written only while the log is on.
class EventLog {
public:
    EventLog(const SimOptions& options, text::OutStream& file, const sim::Kernel& kernel,
             const std::unique_ptr<SystemObj>& system)
        : options_(options), file_(file), kernel_(kernel), system_(system)
    {
    }

    bool On() const { return options_.EventLogOn != 0; }
    // Writes one line in the column layout (time, name, message); withSystem adds
    // "  System=" and the system colour. Nothing when the event log is off.
    void Line(const std::string& name, const std::string& message, bool withSystem);
    // The system colour word of the event log.
    const char* SystemColourWord() const;

private:
    const SimOptions& options_;
    text::OutStream& file_;
    const sim::Kernel& kernel_;
    const std::unique_ptr<SystemObj>& system_;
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
    int CannotFail = 0;      // the system could no longer fail before its failure count
    std::string Title;       // "<model> simulation", the heading of the reports
    // The chooser that runs "EndSimulation" last, switched on from a request
    // to end the run until the first system failure.
    std::unique_ptr<RBDSimControlObj> Chooser;
    int ChooserActive = 0;
};

// The state of the whole system during a run (its colour is SystemObj::Status).
struct SystemState {
    int Up = 1;
    // System failures in this run: 64 bits, as a run can make more than 2^31.
    long long Failures = 0;
    int FailedBlocks = 0; // blocks and events down now
    int LostForGood = 0;  // lost for good in a run stopped by failures, which ends it then
    int CannotFail = 0;   // can no longer fail in a run stopped by failures: the same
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
    // Sorts the phased blocks and nodes whose value changes from phase
    // fromPhase to toPhase into UpBlocks, DownBlocks, StressBlocks, UpNodes
    // and DownNodes.
    void Classify(int fromPhase, int toPhase);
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
    // Schedules a method of the pool, given the pool index.
    void Tell(sim::Kernel& kernel, int poolIndex, const PoolMethod& method, double delay);
};

// The run-time units of one pool of the diagram (spares, cold standbys or a
// resource such as repair crews), with the regular arrival of new spares and
// emergency orders.
class PoolObj : public sim::ResourceObj {
public:
    PoolObj(sim::Kernel& kernel, PoolRuns& pools, const SimOptions& options, EventLog& log)
        : sim::ResourceObj(kernel), kernel_(kernel), pools_(pools), options_(options), log_(log)
    {
    }

    int LostUnits = 0;
    // Emergency orders placed and not yet arrived.
    int OrdersOnTheWay = 0;
    void ResetCounter()
    {
        LostUnits = 0;
        OrdersOnTheWay = 0;
    }
    void IncrementCounter() { ++LostUnits; }
    // The blocks that run on this pool's cold standbys, in block order.
    std::vector<RBDBlockObj*> ColdMembers;

    sim::Task<> GenerateSpares(int poolIndex);
    sim::Task<> OrderASpare(int poolIndex);

private:
    sim::Kernel& kernel_;
    PoolRuns& pools_;
    const SimOptions& options_;
    EventLog& log_;
};

// A method of a pool in simulated time, given the pool index.
struct PoolMethod {
    std::string_view Name;
    sim::Task<> (PoolObj::*Run)(int poolIndex);
};

// The methods of a pool, each name written once.
namespace methods {
inline constexpr PoolMethod PoolGenerateSpares{"GenerateSpares", &PoolObj::GenerateSpares};
inline constexpr PoolMethod PoolOrderASpare{"OrderASpare", &PoolObj::OrderASpare};
} // namespace methods


// The statistics over runs and per element, the availability samples of the
// graphs, and what the cost report needs to know.
struct RunStatistics {
    ObservedReal AoOverRuns, MTBDEOverRuns, MDTOverRuns, MTBMOverRuns, MRTOverRuns,
        EndValueOverRuns, GreenPctOverRuns, YellowPctOverRuns, RedPctOverRuns;
    // Counted runs that recorded a component failure: their MTBM is a mean,
    // not the run's length. (A run gives an MRT only when a repair completed.)
    long long ComponentFailureRuns = 0;
    // Counted runs that recorded a system failure: R(t) and whether MTBDE is
    // a mean. (A system lost for good at its first failure gives no MDT.)
    long long SystemFailureRuns = 0;
    // The latest simulated time at which a counted run ended.
    double LatestRunEnd = 0.0;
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

} // namespace kelvor
