// Event blocks in simulated time ("ConductEvent"), the regular spare arrivals
// of a block's own stock ("GenerateSpares") and its emergency orders
// ("OrderASpare").
//
// Wait results are bound to a local before they are tested: g++ 12 can resume
// a coroutine at a wrong point when the co_await stands inside the comparison
// of an if condition.

#include "engine/BlockLife.h"

#include "engine/Simulation.h"

#include <stdexcept>
#include <string>

namespace kelvor {

using sim::WaitResult;

namespace {

// The draw of an event: 1.0 is a success, anything else a failure.
constexpr double kSuccess = 1.0;

const char* const kConductEventError = "Error - Conduct Event Case Statement!     ";

double SuccessProbability(const RBDBlockObj& b)
{
    return b.FailureParams.empty() ? 0.0 : b.FailureParams.front();
}

// An event fires again only on entering a phase whose value is 2.
bool FiresAgain(const RBDBlockObj& b, bool phased)
{
    if (phased)
        for (int v : b.PhaseValues)
            if (v == 2)
                return true;
    return false;
}

} // namespace

sim::Task<> BlockLife::ConductEvent(RBDBlockObj& b)
{
    const bool phased = b.UsesPhases && s_.PhaseSimulationOn && !b.PhaseValues.empty();

    // An event bypassed or fired again in some phase never loses its path for
    // good; one cut in phase 1 starts with its path down.
    bool lossPossible = true;
    bool parkFirst = false;
    if (phased) {
        for (int v : b.PhaseValues)
            if (v == 0 || v == 2)
                lossPossible = false;
        if (b.PhaseValues.front() == -1)
            SignalDown(b);
        parkFirst = !b.ActiveInPhase;
    }

    for (;;) {
        if (!parkFirst) {
            double draw = 0.0;
            s_.Gens.Failure(b).Draw(b.FailureDist, b.FailureParams, draw);
            const bool success = draw == kSuccess;
            const int before = b.BlockStatus;
            if (success)
                EventSucceeded(b, before, phased);
            else
                EventFailed(b, before, phased, lossPossible);

            s_.SystemObject->GreenCheck();
            s_.Log.Line(b.BlockName,
                        success ? "  Event Fired - Successful -      " : "  Event Fired - Failure -         ",
                        true);
            if (!success && FailedForGood(b, phased))
                s_.Losses.BlockDownForGood(b);
            else if (success && UpForGood(b, phased))
                s_.Losses.BlockUpForGood(b);
        } else if (UpForGood(b, phased)) {
            s_.Losses.BlockUpForGood(b); // never fires: ready throughout
        }
        parkFirst = false;

        if (!phased)
            co_return;
        // A phase change fires the event again.
        co_await sim::NoInterrupt(PhaseTrigger(b, " uses phases but has no phase trigger").Wait());
    }
}

// A failed event stays failed when it never fires again or can never succeed.
bool BlockLife::FailedForGood(const RBDBlockObj& b, bool phased) const
{
    if (b.BlockStatus != StatusEventFailed)
        return false;
    return !(SuccessProbability(b) > 0.0) || !FiresAgain(b, phased);
}

// An event that is ready or has succeeded stays so when it never fires again
// or cannot fail.
bool BlockLife::UpForGood(const RBDBlockObj& b, bool phased) const
{
    if (b.BlockStatus != StatusEventReady && b.BlockStatus != StatusEventSucceeded)
        return false;
    return SuccessProbability(b) == 1.0 || !FiresAgain(b, phased);
}

void BlockLife::EventSucceeded(RBDBlockObj& b, int before, bool phased)
{
    switch (before) {
    case StatusEventFailed: // the path comes back
        SetBlockStatus(b, StatusEventSucceeded);
        if (phased && b.CutInPhase) {
            b.CutInPhase = 0;
            SignalUp(b);
        } else if (phased && b.LinkedInPhase) {
            b.LinkedInPhase = 0;
        } else {
            SignalUp(b);
        }
        --s_.System.FailedBlocks;
        s_.SystemObject->GreenCheck();
        break;
    case StatusEventReady:
        SetBlockStatus(b, StatusEventSucceeded);
        if (phased) {
            if (b.CutInPhase) {
                b.CutInPhase = 0;
                SignalUp(b);
            } else if (b.LinkedInPhase) {
                b.LinkedInPhase = 0;
            }
        }
        break;
    case StatusEventSucceeded:
        if (phased) {
            if (b.CutInPhase) {
                SetBlockStatus(b, StatusEventSucceeded);
                b.CutInPhase = 0;
                SignalUp(b);
            } else if (b.LinkedInPhase) {
                b.LinkedInPhase = 0;
                SetBlockStatus(b, StatusEventSucceeded);
            }
        }
        break;
    default:
        s_.Host.ShowAlert({kConductEventError}, false, false, true);
        break;
    }
    if (s_.Options.CostAnalysisOn)
        RunOf(b).Costs.Operating += b.OperatingCost;
}

void BlockLife::EventFailed(RBDBlockObj& b, int before, bool phased, bool lossPossible)
{
    auto turnsYellow = [this] {
        s_.SystemObject->TurnYellow();
        ++s_.System.FailedBlocks;
    };

    switch (before) {
    case StatusEventFailed:
        if (phased) {
            if (b.LinkedInPhase) {
                b.LinkedInPhase = 0;
                SignalDown(b);
            } else if (b.CutInPhase) {
                b.CutInPhase = 0;
            }
        }
        break;
    case StatusEventReady:
        SetBlockStatus(b, StatusEventFailed);
        if (phased && b.LinkedInPhase) {
            b.LinkedInPhase = 0;
            SignalDown(b);
        } else if (phased && b.CutInPhase) {
            b.CutInPhase = 0;
            SetBlockStatus(b, StatusEventFailed);
        } else {
            SignalDown(b);
            if (lossPossible)
                SignalLost(b);
        }
        turnsYellow();
        break;
    case StatusEventSucceeded:
        SetBlockStatus(b, StatusEventFailed);
        if (phased && b.LinkedInPhase) {
            b.LinkedInPhase = 0;
            SignalDown(b);
        } else if (phased && b.CutInPhase) {
            b.CutInPhase = 0;
        } else {
            SignalDown(b);
        }
        turnsYellow();
        break;
    default:
        s_.Host.ShowAlert({kConductEventError}, false, false, true);
        break;
    }
    if (s_.Options.CostAnalysisOn)
        RunOf(b).Costs.Repair += b.RepairCost;
}

sim::Task<> BlockLife::GenerateSpares(RBDBlockObj& b)
{
    for (;;) {
        co_await sim::NoInterrupt(s_.Kernel.Wait(b.ArrivalInterval));
        if (s_.Options.CostAnalysisOn)
            RunOf(b).Costs.Spare += b.SpareCost * b.NewSpares;
        BlockStock(b).IncrementResources(b.NewSpares);
        UpdateBlockStockLevel(b);
        s_.Log.Line(b.BlockName, "  " + std::to_string(b.NewSpares) + " new spare(s) arrived", false);
    }
}

sim::Task<> BlockLife::OrderASpare(RBDBlockObj& b)
{
    // The ordered spare is paid when it is ordered.
    if (s_.Options.CostAnalysisOn)
        RunOf(b).Costs.Spare += b.SpareCost;
    s_.Log.Line(b.BlockName, "  spare ordered ", false);
    co_await sim::NoInterrupt(s_.Kernel.Wait(b.EmergencyTime));
    s_.Log.Line(b.BlockName, "  ordered spare arrives ", false);
    --RunOf(b).OrdersOnTheWay;
    BlockStock(b).IncrementResources(1);
    UpdateBlockStockLevel(b);
}

} // namespace kelvor
