#pragma once
// One simulation of a diagram: what the caller and the window set and read,
// the records of the run (RunRecords.h), each owned once here and handed to
// the parts that use them (the blocks' lives: BlockLife.h; the pools, the
// event log), the system object and the end-node hooks. A Simulation is made
// for one call of RunSimulation and disposed after it; nothing here is
// global, so two can live side by side.
//
// Indexing: lists that the diagram numbers from 1 (blocks, nodes, links,
// pools, samples) are 0-based std::vector here: the entry of number i is
// [i - 1]. Helpers such as Block(i) take the number.

#include "engine/EngineHost.h"
#include "engine/BlockLife.h"
#include "engine/LostForGood.h"
#include "engine/RunRecords.h"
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

// A method of the system object in simulated time: its name (the kernel's
// activity name) and the member it runs.
struct SystemMethod {
    std::string_view Name;
    sim::Task<> (SystemObj::*Run)();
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
    // When nothing is failed and the system is up but not green, it turns green.
    void GreenCheck();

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

class Simulation : public RunHooks, public LossListener {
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
    std::vector<RBDBlockObj*> CustomStockBlocks; // own-stock blocks, queue order
    EventLog Log;
    // The blocks' lives and their run records, handed the records they use.
    BlockLife Blocks;

    // ---- element lookups by number ------------------------------------------------------------------
    RBDBlockObj& Block(int id) const;
    RBDNodeObj& Node(int id) const;
    // The node of that number, by index once the run's node table is built
    // (PathState.NodesById); nullptr when there is none.
    RBDNodeObj* FindRunNode(int id) const;

    // ---- RunHooks ---------------------------------------------------------------------------------------
    RunPathState& Paths() override { return PathState; }
    double SimTime() const override { return Kernel.SimTime(); }
    void EndNodeDown(RBDNodeObj& endNode) override;
    void EndNodeRestored(RBDNodeObj& endNode) override;
    void EndNodeLostForGood(RBDNodeObj& endNode) override;

    // ---- a system lost for good, or one that can no longer fail ---------------------------------
    // Whether the system can still come up again, tested as blocks go down
    // for good, and whether it can still fail, tested as events and blocks
    // come up for good (a run stopped by failures ends when it cannot).
    LostForGoodCheck LossCheck;
    void BlockDownForGood(const RBDBlockObj& b) override;
    void BlockUpForGood(const RBDBlockObj& b) override;
    // The system is lost for good: a run stopped by failures ends now.
    void SystemLostForGood();
    void LogSystemLostForGood();
    // The system can no longer fail: a run stopped by failures ends now, its
    // count of failures short.
    void SystemCannotFail();
    // Nothing is left to happen in a run that has not ended (every activity
    // waits for what never comes): the system stays as it is, lost for good
    // when it is down and unable to fail when it is up, and the run ends.
    void NothingLeftToHappen();
    // An event-log line of the whole system: the time, then `message`.
    void LogSystemLine(const char* message);

    // ---- scheduling (the methods and their names: see `methods` below) ------------------------
    // A method of the system object without arguments.
    void TellSystem(const SystemMethod& method, double delay);
    // "UpdateSimStatus" with Run.StopValue as the run length.
    void TellUpdateSimStatus(double delay);
    void TellCallEndSimulation(double delay, bool endedEarly, bool resultsWanted);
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

// The methods of the system object, each name written once (a block's
// methods: BlockLife.h; a pool's: RunRecords.h).
namespace methods {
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
} // namespace methods

} // namespace kelvor
