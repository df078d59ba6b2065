// The life of an ordinary block in simulated time ("Operate"), its status and
// colour, the signals it sends to the nodes downstream, its run record and
// scheduling, and its set-up for a simulation and for each run.

#include "engine/BlockLife.h"

#include "engine/ReportText.h"
#include "engine/Simulation.h"
#include "model/Distributions.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>

namespace kelvor {

using sim::WaitResult;

namespace {

// Below this a time (emergency order, arrival interval) counts as "none".
constexpr double kTimeEpsilon = 0.00001;
// The smallest life: a drawn time to failure not above 0, and a degraded one
// below it, become this; and no stress makes a stretch of operation take less
// of the clock.
constexpr double kSmallestTimeToFailure = 0.000001;
// The clock's reach: a failure or a repair that would end later than this
// does not end in the run. Only a degradation factor above 1, or a draw at the
// far end of a distribution (a Weibull of a tiny shape), takes a time there;
// and the reach is small enough that every figure made of times (sums and
// squares over a billion runs, costs of up to 999,999,999 per unit of time)
// stays a finite number.
constexpr double kClockReach = 1e100;
// The wait for what never comes in the run (only an interrupt or the end of
// the run ends it).
constexpr double kEndless = std::numeric_limits<double>::infinity();

const char* const kDependencyError = "Error in 'Op With Cold Standbys' Dep. Interrupt!     ";

} // namespace

// One stretch of operation at the block's stress, as a wait of the activity
// itself (no step of its own): co_await gives true when the block has failed
// at its end, false when the wait was interrupted, and ttf then holds the
// time to failure still left, in unstressed time.
class BlockLife::OperatingStretch {
public:
    OperatingStretch(BlockLife& life, RBDBlockObj& b, double& ttf)
        : kernel_(life.s_.Kernel), b_(b), ttf_(ttf), stress_(b.PhaseStress)
    {
        b.OperatingStart = kernel_.SimTime();
        // Most blocks run at stress 1, where the division (slow, and first
        // in line before the wait) would give ttf itself.
        double stretch = ttf;
        if (stress_ != 1.0) {
            stretch = ttf / stress_;
            if (Floored(ttf, stretch))
                stretch = Shortest(ttf);
        }
        plannedEnd_ = b.OperatingStart + stretch;
        if (!(plannedEnd_ <= kClockReach)) {
            // The failure lies beyond the clock's reach: the block operates
            // until a change of stress, or the end of the run.
            life.FailureBeyondReach(b, ttf);
            stretch = plannedEnd_ = kEndless;
        }
        b.InFailureWait = 1;
        wait_ = kernel_.Wait(stretch);
    }
    bool await_ready() { return wait_.await_ready(); }
    void await_suspend(std::coroutine_handle<> h) { wait_.await_suspend(h); }
    bool await_resume()
    {
        const WaitResult operated = wait_.await_resume();
        b_.InFailureWait = 0;
        if (operated == WaitResult::Elapsed)
            return true;
        // Interrupted (the system went down, or a phase change): keep the
        // rest of the time to failure.
        const double now = kernel_.SimTime();
        ttf_ = RestOfLife(now);
        b_.OperatingTime += now - b_.OperatingStart;
        return false;
    }

private:
    // No stress makes a stretch shorter than the smallest life, or than the
    // rest of a life already shorter: lives that passed in less than the
    // clock's step would hold the clock where it is.
    static double Shortest(double ttf) { return std::min(ttf, kSmallestTimeToFailure); }
    static bool Floored(double ttf, double stressed) { return stressed < Shortest(ttf); }

    // The rest of the life at `now`, in unstressed time: what the stress
    // leaves of it; of a floored stretch, the share not yet run, never more
    // than it was; an endless life stays endless.
    double RestOfLife(double now) const
    {
        if (plannedEnd_ == kEndless)
            return ttf_ - (now - b_.OperatingStart) * stress_;
        if (stress_ != 1.0 && Floored(ttf_, ttf_ / stress_))
            return std::min(ttf_, ttf_ * ((plannedEnd_ - now) / Shortest(ttf_)));
        return (plannedEnd_ - now) * stress_;
    }

    sim::Kernel& kernel_;
    RBDBlockObj& b_;
    double& ttf_;
    double stress_;
    double plannedEnd_ = 0.0;
    sim::Kernel::WaitAwaiter wait_{};
};

// The repair time itself, drawn and charged as the awaiter is made; the
// repair is recorded when the wait ends (it cannot be interrupted).
class BlockLife::RepairTime {
public:
    RepairTime(BlockLife& life, RBDBlockObj& b) : life_(life), b_(b), rt_(life.DrawRepairTime(b))
    {
        const double wait = life.ChargeRepair(b, rt_);
        if (wait == kEndless)
            life.DownForGood(b, nullptr); // it never comes back in this run
        wait_ = life.s_.Kernel.Wait(wait);
    }
    bool await_ready() { return wait_.await_ready(); }
    void await_suspend(std::coroutine_handle<> h) { wait_.await_suspend(h); }
    void await_resume()
    {
        sim::CheckNotInterrupted(wait_.await_resume());
        life_.RecordBlockRepair(b_, rt_);
    }

private:
    BlockLife& life_;
    RBDBlockObj& b_;
    double rt_;
    sim::Kernel::WaitAwaiter wait_{};
};

// ---- run records and scheduling ---------------------------------------------------------

BlockRun& BlockLife::RunOf(const RBDBlockObj& b)
{
    if (b.Id < 1)
        throw std::logic_error("block " + b.BlockName + " has no number");
    return RunOf(b.Id);
}

BlockRun& BlockLife::RunOf(int id)
{
    if (id < 1)
        throw std::logic_error("no block " + std::to_string(id) + " in the diagram");
    const auto at = static_cast<std::size_t>(id - 1);
    if (Runs.size() <= at) {
        const auto blocks = static_cast<std::size_t>(std::max(s_.Doc.NumBlocks, 0));
        Runs.resize(std::max(at + 1, blocks));
    }
    return Runs[at];
}

sim::TriggerObj& BlockLife::PhaseTrigger(const RBDBlockObj& b, const char* missing)
{
    auto& trigger = RunOf(b).PhaseTrigger;
    if (!trigger)
        throw std::logic_error((b.IsEvent ? "event " : "block ") + b.BlockName + missing);
    return *trigger;
}

void BlockLife::Tell(RBDBlockObj& b, const BlockMethod& method, double delay)
{
    RBDBlockObj* block = &b;
    const auto run = method.Run;
    // The node the block feeds, when it feeds one, for fetching ahead.
    const RBDNodeObj* feeds = nullptr;
    if (b.DownstreamCount > 0 && !b.DownstreamNodes.empty())
        feeds = s_.Paths.NodeById(b.DownstreamNodes.front() - s_.Doc.NumBlocks);
    s_.Kernel.TellMethod(block, method.Name, delay,
                         [this, block, run] { return (this->*run)(*block); }, feeds);
}

// ---- set-up ------------------------------------------------------------------------------

void BlockLife::InitBlockForRun(RBDBlockObj& b)
{
    b.K = 1;
    b.KPermanent = 1;
    if (b.SparingType == SparingColdPool && !b.AutoSwitch && !b.ManualSwitch)
        b.SwitchPlanned = 0;
    if (b.DependsOnSystem)
        s_.System.Dependents.push_back(&b);
    b.CutInPhase = 0;
    b.LinkedInPhase = 0;
}

void BlockLife::ResetBlockForRun(RBDBlockObj& b)
{
    b.GoodInputs = b.LiveInputs = b.InLinks;
    b.K = 1;
    b.PhaseStress = 1.0;
    b.ActiveInPhase = 1;
    b.FailureCount = 0;
    b.LinkedInPhase = b.CutInPhase = 0;
    // A block whose operating wait was cut off by the end of the last run
    // still carries that wait; cleared here so the end of this run does not
    // charge it again.
    b.InFailureWait = 0;
    b.OperatingTime = 0.0;
    b.OperatingUncharged = 0;
    SetBlockStatus(b, b.FailureDist == PointEstimateDistCode ? StatusEventReady : StatusOperating);

    if (b.UsesPhases && s_.PhaseSimulationOn && !b.PhaseValues.empty()) {
        const int first = b.PhaseValues.front();
        b.PhaseStress = first * 0.01;
        if (first <= 0) {
            b.ActiveInPhase = 0;
            if (s_.Options.AnimationOn)
                ChangeToInactiveColor(b);
            if (first == -1)
                b.CutInPhase = 1;
            else if (first == 0)
                b.LinkedInPhase = 1;
        } else if (b.IsEvent && first == 1) {
            b.ActiveInPhase = 0;
        }
    }

    RunOf(b).OrdersOnTheWay = 0;
    if (s_.Options.CostAnalysisOn) {
        RunOf(b).Costs = {0.0, 0.0,
                          b.SparingType == SparingOwnStock ? b.InitialStock * b.SpareCost : 0.0};
    }
}

// ---- status and colour -------------------------------------------------------------------

void BlockLife::SetBlockStatus(RBDBlockObj& b, int status)
{
    const int old = b.BlockStatus;
    b.BlockStatus = status;
    if (!s_.Options.AnimationOn || !(b.ActiveInPhase || s_.Paths.SimEnded))
        return;

    int colour = 0;
    bool recolour = true;
    switch (status) {
    case StatusEventReady:
        colour = 6;
        break;
    case StatusEventSucceeded:
        colour = 16;
        break;
    case StatusEventFailed:
        colour = 7;
        break;
    case StatusOperating:
        colour = 3;
        if (b.ActiveInPhase && old == StatusIdleSystemDown && !s_.Doc.Sim.DebugColors)
            recolour = false;
        break;
    case StatusFailed:
        colour = 2;
        break;
    case StatusPermanentlyDown:
        colour = 9;
        break;
    case StatusIdleSystemDown:
        if (s_.Doc.Sim.DebugColors) {
            colour = 11;
        } else {
            colour = 3;
            if (b.ActiveInPhase && old == StatusOperating)
                recolour = false;
        }
        break;
    case StatusAwaitingUnits:
        colour = s_.Doc.Sim.DebugColors ? 31 : 2;
        break;
    case StatusIdleStandby:
        colour = s_.Doc.Sim.DebugColors ? 50 : 5;
        break;
    case StatusOnColdStandby:
        colour = 5;
        break;
    default:
        s_.Host.ShowAlert({"Unknown block status color!     "}, false, false, true);
        return;
    }
    if (!recolour)
        return;
    b.SymbolColour = colour;
    b.SymbolErased = false;
    s_.Doc.Refresh(b);
}

void BlockLife::ChangeToInactiveColor(RBDBlockObj& b)
{
    const auto phase = static_cast<std::size_t>(s_.Phases.Current);
    const int value = phase >= 1 && phase <= b.PhaseValues.size() ? b.PhaseValues[phase - 1] : 1;
    if (value == 0) {
        b.SymbolErased = true;
    } else if (value == -1) {
        b.SymbolColour = 0;
        b.SymbolErased = false;
    } else {
        s_.Host.ShowAlert({"Error in 'ChangeToInactiveColor'!     "}, false, false, true);
        return;
    }
    s_.Doc.Refresh(b);
}

// ---- signals to the nodes downstream --------------------------------------------------------

void BlockLife::SignalDown(RBDBlockObj& b)
{
    if (--b.GoodInputs == b.K - 1)
        PassDownstream(b, &s_.Doc, s_.Paths,
                       [this](RBDNodeObj& n, int link) { n.PathLost(s_.Run, link); });
}

void BlockLife::SignalUp(RBDBlockObj& b)
{
    if (++b.GoodInputs == b.K)
        PassDownstream(b, &s_.Doc, s_.Paths,
                       [this](RBDNodeObj& n, int link) { n.PathRestored(s_.Run, link); });
}

void BlockLife::SignalLost(RBDBlockObj& b)
{
    if (--b.LiveInputs == b.KPermanent - 1)
        PassDownstream(b, &s_.Doc, s_.Paths,
                       [this](RBDNodeObj& n, int link) { n.PathDead(s_.Run, link); });
}

// ---- the negative-draw warning --------------------------------------------------------------

void BlockLife::NegativeDrawWarning()
{
    if (s_.Doc.Companion.NegDrawWarningOff)
        return;
    if (s_.Host.ShowNegativeDrawWarning())
        s_.Doc.Companion.NegDrawWarningOff = 1;
}

// ---- "Operate" ----------------------------------------------------------------------------------

sim::ResourceObj& BlockLife::BlockStock(const RBDBlockObj& b)
{
    auto& stock = RunOf(b).SpareStock;
    if (!stock)
        throw std::logic_error("block " + b.BlockName + " has no spare stock");
    return *stock;
}

void BlockLife::UpdateBlockStockLevel(const RBDBlockObj& b)
{
    auto& level = RunOf(b).StockLevel;
    if (level)
        *level = BlockStock(b).FreeUnits();
}

// The time to failure of a new operating stretch: a draw not above 0 becomes
// the smallest life, and degradation shortens it after each failure, but
// never below the smallest life: lives that shrank without end would put
// infinitely many failures before a finite time, and the run would never
// get past it. A factor above 1 may stretch a life past the clock's reach,
// even to infinity; a life drawn endless stays endless (infinity times a
// factor that has gone to 0 would be no number).
double BlockLife::DrawTimeToFailure(RBDBlockObj& b)
{
    double ttf = 0.0;
    s_.Gens.Failure(b).Draw(b.FailureDist, b.FailureParams, ttf);
    if (!(ttf > 0.0)) {
        if (!s_.Doc.Companion.NegDrawWarningOff && b.FailureDist == NormalDistCode)
            NegativeDrawWarning();
        ttf = kSmallestTimeToFailure;
    }
    if (b.DegradationOn && ttf != kEndless)
        ttf = std::max(ttf * std::pow(b.DegradationFactor, b.FailureCount), kSmallestTimeToFailure);
    return ttf;
}

// A block whose failure lies beyond the clock's reach at its stress now.
// When not even the highest stress of its phases brings it within reach, it
// fails no more in this run: a run stopped by failures whose blocks can fail
// no more ends as one whose system can no longer fail.
void BlockLife::FailureBeyondReach(const RBDBlockObj& b, double ttf)
{
    double stress = b.PhaseStress;
    if (b.UsesPhases && s_.PhaseSimulationOn)
        for (int v : b.PhaseValues)
            stress = std::max(stress, v * 0.01);
    if (!(s_.Kernel.SimTime() + ttf / stress <= kClockReach))
        s_.Losses.BlockUpForGood(b);
}

// A repair that would end beyond the clock's reach does not end in this run:
// its wait is endless, and it is charged as far as the reach, so that the
// cost stays a number.
double BlockLife::ChargeRepair(RBDBlockObj& b, double rt)
{
    if (s_.Options.CostAnalysisOn)
        RunOf(b).Costs.Repair += b.RepairCost * std::min(kClockReach, rt);
    return s_.Kernel.SimTime() + rt <= kClockReach ? rt : kEndless;
}

double BlockLife::DrawRepairTime(RBDBlockObj& b)
{
    double rt = 0.0;
    s_.Gens.Repair(b).Draw(b.RepairDist, b.RepairParams, rt);
    if (rt < 0.0) {
        if (!s_.Doc.Companion.NegDrawWarningOff && b.RepairDist == NormalDistCode)
            NegativeDrawWarning();
        rt = 0.0;
    }
    return rt;
}

void BlockLife::CountBlockFailure(RBDBlockObj& b)
{
    const double now = s_.Kernel.SimTime();
    b.OperatingTime += now - b.OperatingStart;
    b.OperatingUncharged = 0;
    if (s_.Options.CostAnalysisOn)
        RunOf(b).Costs.Operating += b.OperatingCost * b.OperatingTime;
    s_.SysStats.ComponentFailureGap = now - s_.System.LastComponentFailure;
    s_.System.LastComponentFailure = now;
    ++s_.System.FailedBlocks;
    ++b.FailureCount;
}

// The nodes learn of the failure before the system colour changes; a failure
// that took the end node down has already made it red.
void BlockLife::BlockGoesDown(RBDBlockObj& b, BlockStatusCode status)
{
    SetBlockStatus(b, status);
    SignalDown(b);
    s_.SystemObject->TurnYellow();
    if (s_.Options.EventLogOn) // skip building the text on the hot path
        s_.Log.Line(b.BlockName, "  Failed ,   TimeOperated=" + RealText(b.OperatingTime), true);
}

void BlockLife::RecordBlockFailure(RBDBlockObj& b)
{
    CountBlockFailure(b);
    BlockGoesDown(b, StatusFailed);
}

void BlockLife::ReturnRepairCrew(RBDBlockObj& b, double rt)
{
    s_.Pools.Unit(b.ResourcePoolIndex).ReturnUnits(&b, b.ResourcesNeeded);
    s_.Pools.UpdateLevel(b.ResourcePoolIndex);
    if (s_.Options.CostAnalysisOn)
        s_.Pools.SpareCostOf(b.ResourcePoolIndex) +=
            s_.Pools.Record(b.ResourcePoolIndex).PoolCost * b.ResourcesNeeded * rt;
}

void BlockLife::RecordBlockRepair(RBDBlockObj& b, double rt)
{
    if (b.UsesResources)
        ReturnRepairCrew(b, rt);

    // The failed count drops before the nodes hear of the repair, so an end
    // node coming back up sees whether failed blocks remain.
    s_.SysStats.ComponentRepairTime = rt;
    SetBlockStatus(b, StatusOperating);
    --s_.System.FailedBlocks;
    if (b.ActiveInPhase)
        SignalUp(b);
    s_.SystemObject->GreenCheck();
    if (s_.Options.EventLogOn)
        s_.Log.Line(b.BlockName, "  Repaired,    RepairTime=" + RealText(rt), true);
}

// Every wait result is bound to a local before it is tested: g++ 12 can
// resume a coroutine at a wrong point when the co_await stands inside the
// comparison of an if condition. A stop destroys a suspended activity with
// all its sub-steps, so no step checks for one.

void BlockLife::SetUpBlockPhases(RBDBlockObj& b)
{
    // A block cut in phase 1 starts with its path down.
    if (b.UsesPhases && s_.PhaseSimulationOn && !b.PhaseValues.empty() && b.PhaseValues.front() == -1)
        SignalDown(b);
}

// A block replaced by a link in some phase never loses its path for good.
bool BlockLife::PathLossPossible(const RBDBlockObj& b) const
{
    if (b.UsesPhases && s_.PhaseSimulationOn)
        for (int v : b.PhaseValues)
            if (v == 0)
                return false;
    return true;
}

// Whether AwaitReadyToOperate would change nothing and return at once (the
// usual case, which then needs no step of its own).
bool BlockLife::ReadyToOperate(const RBDBlockObj& b, bool coldStandby) const
{
    return !(b.DependsOnSystem && s_.SystemObject->Status == 2) && b.BlockStatus != StatusIdleSystemDown &&
           !(coldStandby && b.BlockStatus == StatusIdleStandby) && b.ActiveInPhase;
}

// Repeated until the block may operate: a dependent block idles while the
// system is red (3 -> 7 on its own unit; on a cold standby also 10 -> 9); a
// block out of use in this phase is parked on its phase trigger.
sim::Task<> BlockLife::AwaitReadyToOperate(RBDBlockObj& b, bool coldStandby)
{
    for (;;) {
        if (b.DependsOnSystem && s_.SystemObject->Status == 2) {
            if (b.BlockStatus == StatusOperating)
                SetBlockStatus(b, StatusIdleSystemDown);
            else if (coldStandby && b.BlockStatus == StatusOnColdStandby)
                SetBlockStatus(b, StatusIdleStandby);
            else if (coldStandby && b.BlockStatus != StatusIdleSystemDown && b.BlockStatus != StatusIdleStandby)
                // 7 and 9 are already idle (a re-check after a phase change);
                // anything else is unexpected.
                s_.Host.ShowAlert({kDependencyError}, false, false, true);
            if (b.ActiveInPhase) {
                co_await s_.System.UpTrigger->Wait();
                continue; // released or interrupted: check again
            }
        } else {
            if (b.BlockStatus == StatusIdleSystemDown)
                SetBlockStatus(b, StatusOperating);
            else if (coldStandby && b.BlockStatus == StatusIdleStandby)
                SetBlockStatus(b, StatusOnColdStandby);
            if (b.ActiveInPhase)
                co_return;
        }
        // Out of use in this phase: parked until a phase change fires it.
        co_await sim::NoInterrupt(PhaseTrigger(b, " is out of use but has no phase trigger").Wait());
    }
}

// A new operating stretch: a new time to failure, nothing operated yet.
double BlockLife::BeginOperating(RBDBlockObj& b)
{
    const double ttf = DrawTimeToFailure(b);
    b.OperatingTime = 0.0;
    b.OperatingUncharged = 1;
    return ttf;
}

// One operating stretch, from its start to the block's failure.
sim::Task<> BlockLife::OperateUntilFailure(RBDBlockObj& b, bool coldStandby)
{
    // A dependent block that starts, or comes back from a repair, while the
    // system is down idles until it is up again.
    if (b.DependsOnSystem && s_.SystemObject->Status == 2) {
        SetBlockStatus(b, StatusIdleSystemDown);
        co_await s_.System.UpTrigger->Wait();
    }
    co_await KeepOperating(b, coldStandby, BeginOperating(b));
}

// The rest of a stretch with ttf to go: waits for the block to be ready,
// operates, and starts again after each interruption.
sim::Task<> BlockLife::KeepOperating(RBDBlockObj& b, bool coldStandby, double ttf)
{
    for (;;) {
        if (!ReadyToOperate(b, coldStandby))
            co_await AwaitReadyToOperate(b, coldStandby);
        const bool failed = co_await OperatingStretch(*this, b, ttf);
        if (failed)
            co_return;
    }
}

// The spare of an ordinary block's repair from its own stock or the spare
// pool, waiting (in status 8) when none is free.
sim::Task<> BlockLife::ObtainSpare(RBDBlockObj& b, bool foundOneAtFailure)
{
    sim::ResourceObj& spares = Spares(b);
    // None is free now: unless the orders on their way cover every block
    // that waits, this one, too, is short of a spare. Another block may have
    // taken the unit it saw at its failure, or the one it ordered then.
    if (spares.FreeUnits() == 0 && SpareOrdersOnTheWay(b) <= spares.WaitingRequests() &&
        (foundOneAtFailure || SpareOrdersPossible(b))) {
        NoSpareFree(b);
        if (b.BlockStatus == StatusPermanentlyDown)
            co_return;
    }
    if (spares.FreeUnits() == 0)
        SetBlockStatus(b, StatusAwaitingUnits);
    co_await sim::NoInterrupt(spares.Give(&b, 1));
    if (b.BlockStatus == StatusAwaitingUnits)
        SetBlockStatus(b, StatusFailed);
    if (b.SparingType == SparingOwnStock)
        UpdateBlockStockLevel(b);
    else
        s_.Pools.UpdateLevel(b.SparePoolIndex);
}

// The repair of a failed block's own unit after its logistics delay: the
// spare (when withSpare), the resources the repair needs, the repair time.
sim::Task<> BlockLife::RepairBlock(RBDBlockObj& b, bool withSpare, bool foundSpareAtFailure)
{
    co_await sim::NoInterrupt(s_.Kernel.Wait(b.LogisticsDelay));

    if (withSpare && SparesWaitedFor(b)) {
        co_await ObtainSpare(b, foundSpareAtFailure);
        if (b.BlockStatus == StatusPermanentlyDown)
            co_return;
    } else if (withSpare) {
        ChargeInfiniteSpare(b);
    }

    if (b.UsesResources) {
        SetBlockStatus(b, StatusAwaitingUnits);
        co_await sim::NoInterrupt(s_.Pools.Unit(b.ResourcePoolIndex).Give(&b, b.ResourcesNeeded));
        s_.Pools.UpdateLevel(b.ResourcePoolIndex);
        s_.Log.Line(b.BlockName, "  Obtained " + std::to_string(b.ResourcesNeeded) + " Resource(s)", false);
        SetBlockStatus(b, StatusFailed);
    }

    co_await RepairTime(*this, b);
}

// Whether a repair's spare may have to be waited for (a stock or a pool).
bool BlockLife::SparesWaitedFor(const RBDBlockObj& b) const
{
    return b.SparingType == SparingOwnStock || b.SparingType == SparingSparePool;
}

// Infinite spares need no wait (and no step of their own), only their cost.
void BlockLife::ChargeInfiniteSpare(RBDBlockObj& b)
{
    if (b.SparingType == SparingInfinite && s_.Options.CostAnalysisOn)
        RunOf(b).Costs.Spare += b.SpareCost * b.NewSpares;
}

sim::Task<> BlockLife::Operate(RBDBlockObj& b)
{
    SetUpBlockPhases(b);

    // The usual stretch and repair wait in this frame, without a sub-step
    // (a block's life is most of what a simulation runs); anything else goes
    // the general way.
    while (b.BlockStatus == StatusOperating) {
        if (ReadyToOperate(b, false)) {
            double ttf = BeginOperating(b);
            const bool failed = co_await OperatingStretch(*this, b, ttf);
            if (!failed)
                co_await KeepOperating(b, false, ttf);
        } else {
            co_await OperateUntilFailure(b, false);
        }

        RecordBlockFailure(b);
        bool foundSpare = true;
        if (b.RepairDist == NoRepairDistCode)
            DownForGood(b, nullptr);
        else
            foundSpare = CheckSpareAtFailure(b);
        if (b.BlockStatus != StatusFailed)
            break; // permanently down

        if (SparesWaitedFor(b) || b.UsesResources) {
            co_await RepairBlock(b, true, foundSpare);
            if (b.BlockStatus == StatusPermanentlyDown)
                break;
        } else {
            co_await sim::NoInterrupt(s_.Kernel.Wait(b.LogisticsDelay));
            ChargeInfiniteSpare(b);
            co_await RepairTime(*this, b);
        }
    }
}

// The spare check right after a failure: with none free, the block orders
// one or is down for good (NoSpareFree). Returns whether a unit was free.
bool BlockLife::CheckSpareAtFailure(RBDBlockObj& b)
{
    switch (b.SparingType) {
    case SparingOwnStock:
    case SparingSparePool:
        if (Spares(b).FreeUnits() == 0) {
            NoSpareFree(b);
            return false;
        }
        break;
    case SparingNone:
        DownForGood(b, kOutOfSpares);
        return false;
    default: // infinite spares: nothing to check
        break;
    }
    return true;
}

sim::ResourceObj& BlockLife::Spares(const RBDBlockObj& b)
{
    if (b.SparingType == SparingOwnStock)
        return BlockStock(b);
    return s_.Pools.Unit(b.SparePoolIndex);
}

bool BlockLife::SpareOrdersPossible(const RBDBlockObj& b) const
{
    const double emergencyTime = b.SparingType == SparingOwnStock
                                     ? b.EmergencyTime
                                     : s_.Pools.Record(b.SparePoolIndex).PoolEmergencyTime;
    return emergencyTime > kTimeEpsilon;
}

bool BlockLife::SpareArrivalsPossible(const RBDBlockObj& b) const
{
    if (b.SparingType == SparingOwnStock)
        return SparesCanArrive(b.NewSpares, b.ArrivalInterval);
    const SparePoolObj& record = s_.Pools.Record(b.SparePoolIndex);
    return SparesCanArrive(record.PoolNewSpares, record.PoolArrivalInterval);
}

int& BlockLife::SpareOrdersOnTheWay(const RBDBlockObj& b)
{
    return b.SparingType == SparingOwnStock ? RunOf(b).OrdersOnTheWay
                                            : s_.Pools.Unit(b.SparePoolIndex).OrdersOnTheWay;
}

void BlockLife::NoSpareFree(RBDBlockObj& b)
{
    s_.Log.Line(b.BlockName, "  ***No spare in stock*** ", false);
    if (SpareOrdersPossible(b)) {
        ++SpareOrdersOnTheWay(b);
        if (b.SparingType == SparingOwnStock)
            Tell(b, methods::OrderASpare, 0.0);
        else
            s_.Pools.Tell(s_.Kernel, b.SparePoolIndex, methods::PoolOrderASpare, 0.0);
    } else if (!SpareArrivalsPossible(b)) {
        DownForGood(b, kOutOfSpares);
    }
}

void BlockLife::DownForGood(RBDBlockObj& b, const char* logText)
{
    if (b.BlockStatus != StatusPermanentlyDown)
        SetBlockStatus(b, StatusPermanentlyDown);
    if (logText)
        s_.Log.Line(b.BlockName, logText, false);
    if (PathLossPossible(b))
        SignalLost(b);
    s_.Losses.BlockDownForGood(b);
}

} // namespace kelvor
