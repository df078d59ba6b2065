// Blocks on a cold-standby pool: "OperateWithColdStandbys", the life of such a
// block (it operates as an ordinary block does and, when it fails, switches to
// a standby unit of its pool, waits for one, or repairs itself), and
// "RepairCold", the repair of the unit that failed, which then goes back into
// the pool or ends the block's wait for a standby.
//
// Wait results are bound to a local before they are tested: g++ 12 can resume
// a coroutine at a wrong point when the co_await stands inside the comparison
// of an if condition.

#include "engine/BlockLife.h"

#include "engine/ReportText.h"
#include "engine/Simulation.h"

#include "model/Distributions.h"


#include <algorithm>
#include <stdexcept>
#include <string>

namespace kelvor {

using sim::WaitResult;

namespace {

std::string FailedText(const RBDBlockObj& b)
{
    return "  Failed ,   TimeOperated=" + RealText(b.OperatingTime);
}

const char* SwitchText(bool manual)
{
    return manual ? "  Manual Switch to cold-standby   " : "  Switched to a cold-standby      ";
}

// How a failed block goes on: to a standby after a delay or at once, or
// without one (it repairs itself or is down for good).
struct SwitchDecision {
    bool autoFailed = false;
    bool manual = false;
    double switchTime = 0.0;
};

// The first rule that applies decides; the failure generator is drawn only
// for an automatic switch whose probability is below 1.
SwitchDecision DecideSwitch(Generators& gens, RBDBlockObj& b, const PoolObj& pool)
{
    SwitchDecision d;
    b.SwitchPlanned = 1;
    // Every unit of the pool is lost for good: there is nothing to switch to.
    if (pool.LostUnits >= pool.TotalUnits()) {
        b.SwitchPlanned = 0;
    } else if (b.AutoSwitch && b.AutoSwitchProb >= 1.0) {
        d.switchTime = b.AutoSwitchTime;
    } else if (b.AutoSwitch) {
        const double u = gens.Failure(b).Sample();
        if (u < b.AutoSwitchProb) {
            d.switchTime = b.AutoSwitchTime;
        } else {
            d.autoFailed = true;
            if (b.ManualSwitch) {
                d.manual = true;
                d.switchTime = b.ManualSwitchTime;
            } else {
                b.SwitchPlanned = 0;
            }
        }
    } else if (b.ManualSwitch) {
        d.manual = true;
        d.switchTime = b.ManualSwitchTime;
    } else {
        b.SwitchPlanned = 0;
    }
    return d;
}

} // namespace

sim::Task<> BlockLife::OperateWithColdStandbys(RBDBlockObj& b)
{
    ColdState(b) = ColdStandbyState{};

    SetUpBlockPhases(b);

    while (b.BlockStatus == StatusOperating || b.BlockStatus == StatusOnColdStandby) {
        co_await OperateUntilFailure(b, true);

        // The status it failed in is restored when its own unit ends the
        // wait for a standby.
        CountBlockFailure(b);
        b.StatusAtFailure = b.BlockStatus;
        PoolObj& pool = s_.Pools.Unit(b.SparePoolIndex);
        const SwitchDecision d = DecideSwitch(s_.Gens, b, pool);

        if (!b.SwitchPlanned) {
            if (b.RepairDist == NoRepairDistCode) {
                BlockGoesDown(b, StatusPermanentlyDown);
                DownForGood(b, d.autoFailed ? "  ***permanently down, no manual switching***"
                                            : kOutOfSpares);
                break;
            }
            // No standby: the block repairs its own unit as an ordinary block
            // does, without a spare.
            BlockGoesDown(b, StatusFailed);
            co_await RepairBlock(b, false);
            continue;
        }

        if (d.switchTime > 0.0) {
            // The switch takes time: the block is down meanwhile.
            BlockGoesDown(b, StatusFailed);
            if (d.autoFailed)
                s_.Log.Line(b.BlockName, "  Auto Switchover Failed", false);
            SetBlockStatus(b, StatusAwaitingUnits);
            co_await sim::NoInterrupt(s_.Kernel.Wait(d.switchTime));
            SetBlockStatus(b, StatusFailed);
            if (pool.FreeUnits() > 0) {
                co_await sim::NoInterrupt(pool.Give(&b, 1));
                s_.Pools.UpdateLevel(b.SparePoolIndex);
                SetBlockStatus(b, StatusOnColdStandby);
                if (b.ActiveInPhase)
                    SignalUp(b);
                Tell(b, methods::RepairCold, 0.0);
                s_.Log.Line(b.BlockName, SwitchText(d.manual), true);
            }
        } else if (pool.FreeUnits() > 0) {
            // A switch at once: the block's path is never lost.
            s_.SystemObject->TurnYellow();
            for (;;) {
                const WaitResult got = co_await pool.Give(&b, 1);
                if (got == WaitResult::Elapsed)
                    break;
                // Interrupted: the request is gone, the block holds no
                // standby yet; it asks again rather than run on nothing.
            }
            s_.Pools.UpdateLevel(b.SparePoolIndex);
            SetBlockStatus(b, StatusOnColdStandby);
            Tell(b, methods::RepairCold, 0.0);
            if (s_.Options.EventLogOn)
                s_.Log.Line(b.BlockName, FailedText(b), true);
            s_.Log.Line(b.BlockName, SwitchText(d.manual), true);
        } else {
            BlockGoesDown(b, StatusFailed);
            s_.Log.Line(b.BlockName, "  No Cold Standby Is Available ", false);
        }

        if (b.BlockStatus != StatusFailed)
            continue;

        // No standby was free: the failed unit goes to repair and the block
        // waits for whichever comes first, a unit of the pool or its own unit
        // back from "RepairCold" (which withdraws the request).
        Tell(b, methods::RepairCold, 0.0);
        // Without a repair of its own, only a unit of the pool ends the wait:
        // when none can ever come, the block is down for good.
        if (b.RepairDist == NoRepairDistCode && !StandbyCanCome(b.SparePoolIndex)) {
            DownForGood(b, kOutOfSpares);
            break;
        }
        WaitResult got = WaitResult::Interrupted;
        for (;;) {
            ColdState(b).AwaitingStandby = true;
            const WaitResult result = co_await pool.Give(&b, 1);
            got = result;
            // An interruption that did not come from "RepairCold" or from the
            // end of all hope leaves the block without a unit: it asks again.
            if (got == WaitResult::Elapsed || !ColdState(b).AwaitingStandby)
                break;
        }
        ColdStandbyState& state = ColdState(b);
        state.AwaitingStandby = false;
        if (state.NoStandbyWillCome)
            break; // down for good (EndHopelessStandbyWaits)
        if (got == WaitResult::Elapsed) {
            s_.Pools.UpdateLevel(b.SparePoolIndex);
            SetBlockStatus(b, StatusOnColdStandby);
            if (b.ActiveInPhase)
                SignalUp(b);
            s_.Log.Line(b.BlockName, "  Switched to a cold standby", true);
        } else {
            if (b.ActiveInPhase)
                SignalUp(b);
            s_.SystemObject->GreenCheck();
            s_.Log.Line(b.BlockName, "  Repaired,    RepairTime=" + RealText(state.ColdRepairTime),
                        true);
            SetBlockStatus(b, b.StatusAtFailure);
        }
    }
}

sim::Task<> BlockLife::RepairCold(RBDBlockObj& b)
{
    PoolObj& pool = s_.Pools.Unit(b.SparePoolIndex);
    if (b.RepairDist == NoRepairDistCode) {
        pool.IncrementCounter();
        co_return;
    }

    co_await sim::NoInterrupt(s_.Kernel.Wait(b.LogisticsDelay));
    const double rt = DrawRepairTime(b);

    if (b.UsesResources) {
        if (b.BlockStatus == StatusFailed)
            SetBlockStatus(b, StatusAwaitingUnits);
        co_await sim::NoInterrupt(
            s_.Pools.Unit(b.ResourcePoolIndex).Give(&b, b.ResourcesNeeded));
        s_.Pools.UpdateLevel(b.ResourcePoolIndex);
        s_.Log.Line(b.BlockName, " Obtained " + std::to_string(b.ResourcesNeeded) + " Resource(s)",
                    false);
        if (b.BlockStatus == StatusAwaitingUnits)
            SetBlockStatus(b, StatusFailed);
    }
    // A repair beyond the clock's reach keeps the unit out of the pool for
    // the rest of the run.
    co_await sim::NoInterrupt(s_.Kernel.Wait(ChargeRepair(b, rt)));

    if (b.UsesResources)
        ReturnRepairCrew(b, rt);
    --s_.System.FailedBlocks;
    s_.SysStats.ComponentRepairTime = rt;

    ColdStandbyState& state = ColdState(b);
    // A unit of the pool was handed to the waiting block at this very instant,
    // and the block has not taken it up yet: it does so first (it runs on the
    // standby), and its own unit then goes back into the pool below.
    while (state.AwaitingStandby && pool.UnitsRequestedBy(&b) == 0)
        co_await sim::NoInterrupt(s_.Kernel.Wait(0.0));

    // The block is down and waits for a standby: its own unit ends the wait.
    // The repair time goes with it, for the block's "Repaired" line. A block
    // whose next repair waits for its crew (status 8) is not served out of
    // turn: its unit goes back into the pool below, which serves the blocks
    // that wait for one in the order they asked.
    if (b.BlockStatus == StatusFailed && b.SwitchPlanned && state.AwaitingStandby) {
        state.AwaitingStandby = false;
        state.ColdRepairTime = rt;
        pool.CancelRequest(&b, 1);
        co_return;
    }

    // Otherwise the block keeps running on the unit it holds, and the repaired
    // one goes back into the pool.
    if (b.BlockStatus == StatusOnColdStandby)
        SetBlockStatus(b, StatusOperating);
    else if (b.BlockStatus == StatusIdleStandby)
        SetBlockStatus(b, StatusIdleSystemDown);
    pool.ReturnUnits(&b, 1);
    s_.Pools.UpdateLevel(b.SparePoolIndex);
    s_.SystemObject->GreenCheck();
    s_.Log.Line(b.SparePoolName, "  Incremented, RepairTime=" + RealText(rt), true);
    // The unit went to the first block in the queue; those behind it may now
    // wait for nothing.
    EndHopelessStandbyWaits(b.SparePoolIndex);
}

// A cold-standby pool without a free unit gets one back only by a regular
// arrival or as the repaired unit of a block that holds one of its units and
// has a repair: the unit such a block holds goes back when its failed unit
// returns repaired. Units held by blocks without repair are lost with them.
bool BlockLife::StandbyCanCome(int poolIndex)
{
    PoolObj& pool = s_.Pools.Unit(poolIndex);
    if (pool.FreeUnits() > 0)
        return true;
    const SparePoolObj& record = s_.Pools.Record(poolIndex);
    if (SparesCanArrive(record.PoolNewSpares, record.PoolArrivalInterval))
        return true;
    for (const RBDBlockObj* m : pool.ColdMembers)
        if (m->RepairDist != NoRepairDistCode && pool.UnitsHeldBy(m) > 0)
            return true;
    return false;
}

void BlockLife::EndHopelessStandbyWaits(int poolIndex)
{
    PoolObj& pool = s_.Pools.Unit(poolIndex);
    if (pool.WaitingRequests() == 0 || StandbyCanCome(poolIndex))
        return;
    for (RBDBlockObj* m : pool.ColdMembers) {
        // Only a request still in the queue can be hopeless: a unit once
        // handed to a block is held, though the block may not have resumed.
        if (m->RepairDist != NoRepairDistCode || pool.UnitsRequestedBy(m) == 0)
            continue;
        ColdStandbyState& state = ColdState(*m);
        state.AwaitingStandby = false;
        state.NoStandbyWillCome = true;
        DownForGood(*m, kOutOfSpares);
        pool.CancelRequest(m, 1); // its life then ends
    }
}

} // namespace kelvor
