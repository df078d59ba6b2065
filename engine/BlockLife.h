#pragma once
// The blocks of a simulation in simulated time: an ordinary block's life
// ("Operate"), a block on a cold-standby pool ("OperateWithColdStandbys",
// "RepairCold"), an event block ("ConductEvent"), a block's own spare stock
// ("GenerateSpares", "OrderASpare"), and what a change of phase does to a
// block. Each block's run state is its own fields and its run record here;
// the services its life uses are handed in by the simulation that owns this
// object, and are all it may touch.

#include "engine/EngineHost.h"
#include "engine/RunRecords.h"
#include "model/RunHooks.h"

#include <memory>
#include <string_view>
#include <vector>

namespace kelvor {

class BlockLife;

// A method of a block in simulated time: its name (the kernel's activity
// name, which the chooser and the interrupts look for) and the member it runs.
struct BlockMethod {
    std::string_view Name;
    sim::Task<> (BlockLife::*Run)(RBDBlockObj&);
};

// Per block: whether it waits for a standby (a repaired unit of its own may
// end that wait), and the repair time of the unit that ended it.
struct ColdStandbyState {
    bool AwaitingStandby = false;
    // The wait ended because no unit can ever come (the block is down for good).
    bool NoStandbyWillCome = false;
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
    // Emergency orders for the own stock placed and not yet arrived.
    int OrdersOnTheWay = 0;
};

// The event-log text of a block that no spare or standby can ever reach.
inline constexpr const char* kOutOfSpares = "  ***permanently down, out of spares*** ";

// Told when a block or event can never come up again in the current run (it
// is permanently down, or a failed event that will not succeed again), and
// when one can never go down again (an event that succeeded and will not fire
// again, or cannot fail; a block whose next failure lies beyond the clock's
// reach).
class LossListener {
public:
    virtual void BlockDownForGood(const RBDBlockObj& b) = 0;
    virtual void BlockUpForGood(const RBDBlockObj& b) = 0;

protected:
    ~LossListener() = default;
};

// What a block's life uses, owned by the simulation: the kernel, the host, the
// diagram and the nodes' run (paths and end-node hooks), the options, the
// system's state and object, the component statistics, the phase in force,
// the generators, the pools and the event log.
struct BlockServices {
    sim::Kernel& Kernel;
    EngineHost& Host;
    Document& Doc;
    RunHooks& Run;
    RunPathState& Paths;
    const SimOptions& Options;
    const int& PhaseSimulationOn;
    SystemState& System;
    const std::unique_ptr<SystemObj>& SystemObject;
    SystemStatistics& SysStats;
    const PhaseQueues& Phases;
    Generators& Gens;
    PoolRuns& Pools;
    EventLog& Log;
    LossListener& Losses;
};

class BlockLife {
public:
    explicit BlockLife(const BlockServices& services) : s_(services) {}
    BlockLife(const BlockLife&) = delete;
    BlockLife& operator=(const BlockLife&) = delete;

    // ---- the blocks' run records -----------------------------------------------------------
    // By block number, built once per simulation for every block at once, so
    // that records never move during a run. After the last run only the
    // costs stay.
    std::vector<BlockRun> Runs;
    BlockRun& RunOf(const RBDBlockObj& b);
    // The run record of block number id (1-based).
    BlockRun& RunOf(int id);
    // The phase trigger of a phased block; `missing` ends the error's text
    // when it has none.
    sim::TriggerObj& PhaseTrigger(const RBDBlockObj& b, const char* missing);
    ColdStandbyState& ColdState(const RBDBlockObj& b) { return RunOf(b).Cold; }

    // ---- set-up ---------------------------------------------------------------------------
    // Once per simulation, and at the start of every run.
    void InitBlockForRun(RBDBlockObj& b);
    void ResetBlockForRun(RBDBlockObj& b);
    // Schedules a method of the block, the block being the activity's object.
    void Tell(RBDBlockObj& b, const BlockMethod& method, double delay);

    // ---- status, colour and the paths downstream ------------------------------------------
    // status: a BlockStatusCode; any other value is reported as unknown.
    void SetBlockStatus(RBDBlockObj& b, int status);
    void ChangeToInactiveColor(RBDBlockObj& b);
    void SignalDown(RBDBlockObj& b);
    void SignalUp(RBDBlockObj& b);
    void SignalLost(RBDBlockObj& b);

    // ---- methods in simulated time ---------------------------------------------------------
    sim::Task<> Operate(RBDBlockObj& b);
    sim::Task<> OperateWithColdStandbys(RBDBlockObj& b);
    sim::Task<> RepairCold(RBDBlockObj& b);
    sim::Task<> ConductEvent(RBDBlockObj& b);
    sim::Task<> GenerateSpares(RBDBlockObj& b);
    sim::Task<> OrderASpare(RBDBlockObj& b);

    // ---- a change of phase -----------------------------------------------------------------
    // A block or event block takes its value of the new phase.
    void ChangePhases(RBDBlockObj& b, int oldValue, int newValue);

private:
    class OperatingStretch;
    class RepairTime;

    // The negative-draw warning, unless switched off.
    void NegativeDrawWarning();
    // The spare check right after a failure; the draws of a time to failure
    // and a repair time; what a failure and the end of a repair change; a
    // block's own stock and its monitored level.
    bool CheckSpareAtFailure(RBDBlockObj& b);
    // No spare is free for the block: it orders one when emergency orders
    // are possible, and is down for good when no spare can ever come.
    void NoSpareFree(RBDBlockObj& b);
    bool SpareOrdersPossible(const RBDBlockObj& b) const;
    bool SpareArrivalsPossible(const RBDBlockObj& b) const;
    int& SpareOrdersOnTheWay(const RBDBlockObj& b);
    sim::ResourceObj& Spares(const RBDBlockObj& b);
    // The block can never come up again in this run: permanently down, its
    // path lost for good where it can be, the loss test told; `logText`, when
    // given, goes to the event log.
    void DownForGood(RBDBlockObj& b, const char* logText);
    double DrawTimeToFailure(RBDBlockObj& b);
    // A life of ttf ends beyond the clock's reach at the block's stress now;
    // the loss test is told when no stress of its phases brings it in reach.
    void FailureBeyondReach(const RBDBlockObj& b, double ttf);
    double DrawRepairTime(RBDBlockObj& b);
    // Charges a repair of rt; returns the wait for it (endless when it would
    // end beyond the clock's reach).
    double ChargeRepair(RBDBlockObj& b, double rt);
    void RecordBlockFailure(RBDBlockObj& b);
    void RecordBlockRepair(RBDBlockObj& b, double rt);
    sim::ResourceObj& BlockStock(const RBDBlockObj& b);
    void UpdateBlockStockLevel(const RBDBlockObj& b);
    // The steps shared by "Operate" and "OperateWithColdStandbys" (the cold
    // side adds the standby statuses 9 and 10 to the ready check).
    // SetUpBlockPhases takes the path of a block cut in phase 1 down at the
    // start of a run; PathLossPossible tells whether a block can lose its
    // path for good (not when some phase replaces it by a link).
    void SetUpBlockPhases(RBDBlockObj& b);
    bool PathLossPossible(const RBDBlockObj& b) const;
    sim::Task<> AwaitReadyToOperate(RBDBlockObj& b, bool coldStandby);
    bool ReadyToOperate(const RBDBlockObj& b, bool coldStandby) const;
    double BeginOperating(RBDBlockObj& b);
    sim::Task<> OperateUntilFailure(RBDBlockObj& b, bool coldStandby);
    sim::Task<> KeepOperating(RBDBlockObj& b, bool coldStandby, double ttf);
    sim::Task<> ObtainSpare(RBDBlockObj& b, bool foundOneAtFailure);
    // foundSpareAtFailure: the spare check at the failure found a free unit.
    sim::Task<> RepairBlock(RBDBlockObj& b, bool withSpare, bool foundSpareAtFailure = false);
    bool SparesWaitedFor(const RBDBlockObj& b) const;
    void ChargeInfiniteSpare(RBDBlockObj& b);
    // A failure's accounting (operating time and cost, failure gap and counts);
    // the block going down in a status (path lost, system yellow, logged); the
    // repair resources given back with their cost.
    void CountBlockFailure(RBDBlockObj& b);
    void BlockGoesDown(RBDBlockObj& b, BlockStatusCode status);
    void ReturnRepairCrew(RBDBlockObj& b, double rt);
    // Cold standbys: whether a unit can still come to the pool, and a block
    // without repair that waits for one when none can (down for good).
    bool StandbyCanCome(int poolIndex);
    void EndHopelessStandbyWaits(int poolIndex);
    // The outcome of one firing of an event, by its status before the draw.
    void EventSucceeded(RBDBlockObj& b, int before, bool phased);
    void EventFailed(RBDBlockObj& b, int before, bool phased, bool lossPossible);
    bool FailedForGood(const RBDBlockObj& b, bool phased) const;
    bool UpForGood(const RBDBlockObj& b, bool phased) const;

    const BlockServices s_;
};

// The methods of a block, each name written once.
namespace methods {
inline constexpr BlockMethod Operate{"Operate", &BlockLife::Operate};
inline constexpr BlockMethod OperateWithColdStandbys{"OperateWithColdStandbys",
                                                     &BlockLife::OperateWithColdStandbys};
inline constexpr BlockMethod RepairCold{"RepairCold", &BlockLife::RepairCold};
inline constexpr BlockMethod ConductEvent{"ConductEvent", &BlockLife::ConductEvent};
inline constexpr BlockMethod GenerateSpares{"GenerateSpares", &BlockLife::GenerateSpares};
inline constexpr BlockMethod OrderASpare{"OrderASpare", &BlockLife::OrderASpare};
// The life of an ordinary block: what a stop of the system or a phase
// change interrupts.
inline const BlockMethod& LifeOf(const RBDBlockObj& b)
{
    return b.SparingType == SparingColdPool ? OperateWithColdStandbys : Operate;
}
} // namespace methods

} // namespace kelvor
