// Mission phases during a run: "ControlPhaseChanges" moves through the cycle of
// phases and, at each change, sorts the elements whose phase value changes into
// lists and applies them in an order that depends on the system colour; a
// block or event block then takes its new phase value (ChangePhases) and a
// k-of-n node its new k.
//
// Wait results are bound to a local before they are tested: g++ 12 can resume
// a coroutine at a wrong point when the co_await stands inside the comparison
// of an if condition.

#include "engine/BlockLife.h"

#include "engine/Simulation.h"
#include "model/Math.h"

#include "platform/text/NumberText.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>

namespace kelvor {

using sim::WaitResult;

namespace {

bool UpStatus(int status)
{
    return status == StatusOperating || status == StatusIdleSystemDown ||
           status == StatusIdleStandby || status == StatusOnColdStandby;
}

bool FailedStatus(int status)
{
    return status == StatusFailed || status == StatusPermanentlyDown ||
           status == StatusAwaitingUnits;
}

// An event that is ready or has succeeded counts as up, a failed one as down.
bool EventUp(int status)
{
    return status == StatusEventReady || status == StatusEventSucceeded;
}

// The value of an element in phase `phase` (numbered from 1).
int PhaseValue(const RBDBasicObj& element, int phase)
{
    if (phase < 1 || static_cast<std::size_t>(phase) > element.PhaseValues.size())
        throw std::logic_error("element " + std::to_string(element.Id) + " has no value for phase " +
                               std::to_string(phase));
    return element.PhaseValues[static_cast<std::size_t>(phase - 1)];
}

// The end of phase n within one cycle.
double PhaseEnd(const Document& doc, int n)
{
    const std::vector<double>& ends = doc.PhaseEndTimes;
    if (n < 1 || static_cast<std::size_t>(n) > ends.size())
        throw std::logic_error("phase " + std::to_string(n) + " has no end time");
    return ends[static_cast<std::size_t>(n - 1)];
}

// Whether time `t` is at or after `stop`, where a difference no larger than
// the rounding of a due time counts as none. A due time is a product and a
// sum of typed values, each rounded once to binary: together at most two
// units in the last place, and the stop time's own rounding half of one.
// Four units stay well below the 0.000001 that a typed time can differ by,
// up to the largest stop time the options box accepts.
bool AtOrAfter(double t, double stop)
{
    constexpr double kRoundingUnits = 4.0;
    return t >= stop - kRoundingUnits * LastPlaceUnit(t, stop);
}

std::string ReconfiguredText(int phase)
{
    return "  Reconfigured for Phase " + text::FormatInt(phase, 0) + "        ";
}

// A k-of-n node takes its k of the new phase.
void ReconfigureNode(RunHooks& run, SystemObj& system, EventLog& log, int phase, RBDNodeObj& n,
                     int oldK, int newK)
{
    if (n.ReconfigureForPhase(run, oldK, newK))
        system.GreenCheck();
    log.Line(n.NodeName, ReconfiguredText(phase), true);
}

} // namespace

// ---- one block ---------------------------------------------------------------------------------

void BlockLife::ChangePhases(RBDBlockObj& b, int oldValue, int newValue)
{
    const int o = oldValue;
    const int n = newValue;
    const int status = b.BlockStatus;
    auto recolour = [&] { SetBlockStatus(b, b.BlockStatus); };
    auto fire = [&] {
        PhaseTrigger(b, " uses phases but has no phase trigger").Trigger();
    };
    // The operating wait ends at once and is worked out again.
    auto interrupt = [&] {
        s_.Kernel.InterruptMethod(&b, methods::LifeOf(b).Name);
    };

    b.PhaseStress = n * 0.01;

    if (!b.IsEvent) {
        if (o == -1 && n == 0) {
            b.CutInPhase = 0;
            b.LinkedInPhase = 1;
            SignalUp(b);
            s_.SystemObject->GreenCheck();
        } else if (o == -1 && n >= 1) {
            b.ActiveInPhase = 1;
            b.CutInPhase = 0;
            recolour();
            if (UpStatus(status)) {
                SignalUp(b);
                s_.SystemObject->GreenCheck();
                fire();
            }
        } else if (o == 0 && n == -1) {
            b.CutInPhase = 1;
            b.LinkedInPhase = 0;
            SignalDown(b);
        } else if (o == 0 && n >= 1) {
            b.ActiveInPhase = 1;
            b.LinkedInPhase = 0;
            recolour();
            if (FailedStatus(status))
                SignalDown(b);
            else
                fire();
        } else if (o >= 1 && n == -1) {
            b.CutInPhase = 1;
            b.ActiveInPhase = 0;
            if (UpStatus(status)) {
                SignalDown(b);
                interrupt();
            }
        } else if (o >= 1 && n == 0) {
            b.LinkedInPhase = 1;
            b.ActiveInPhase = 0;
            if (FailedStatus(status)) {
                SignalUp(b);
                s_.SystemObject->GreenCheck();
            } else {
                interrupt();
            }
        } else if (o >= 1 && n >= 1) {
            // The new stress applies from now.
            if (UpStatus(status))
                interrupt();
        } else {
            s_.Host.ShowAlert({"Error in Method 'ChangePhases'!     "}, false, false, true);
        }
    } else {
        const bool keptOrFired = o == 1 || o == 2;
        if (o == -1 && n == 0) {
            b.CutInPhase = 0;
            b.LinkedInPhase = 1;
            SignalUp(b);
            s_.SystemObject->GreenCheck();
        } else if (o == -1 && n == 1) {
            b.ActiveInPhase = 1;
            b.LinkedInPhase = 0;
            b.CutInPhase = 0;
            if (EventUp(status)) {
                SignalUp(b);
                s_.SystemObject->GreenCheck();
            }
            recolour();
        } else if ((o == -1 || o == 0) && n == 2) {
            // The event draws again and undoes a cut or link itself.
            b.ActiveInPhase = 1;
            fire();
        } else if (o == 0 && n == -1) {
            b.CutInPhase = 1;
            b.LinkedInPhase = 0;
            SignalDown(b);
        } else if (o == 0 && n == 1) {
            b.ActiveInPhase = 1;
            b.LinkedInPhase = 0;
            b.CutInPhase = 0;
            if (status == 2)
                SignalDown(b);
            recolour();
        } else if (keptOrFired && n == -1) {
            b.CutInPhase = 1;
            b.LinkedInPhase = 0;
            b.ActiveInPhase = 0;
            if (EventUp(status))
                SignalDown(b);
        } else if (keptOrFired && n == 0) {
            b.LinkedInPhase = 1;
            b.CutInPhase = 0;
            b.ActiveInPhase = 0;
            if (status == 2) {
                SignalUp(b);
                s_.SystemObject->GreenCheck();
            }
        } else if (keptOrFired && n == 1) {
            // The event keeps its outcome.
        } else if (keptOrFired && n == 2) {
            b.ActiveInPhase = 1;
            fire();
        } else {
            s_.Host.ShowAlert({"Error in 'ChangePhases' - isEvent section!     "}, false, false, true);
        }
    }

    if (s_.Options.AnimationOn && !b.ActiveInPhase)
        ChangeToInactiveColor(b);
    s_.Log.Line(b.BlockName, ReconfiguredText(s_.Phases.Current), true);
}

// ---- the change from one phase to the next -----------------------------------------------------

void PhaseQueues::Classify(int fromPhase, int toPhase)
{
    // An event that fires again goes where its outcome may take the path:
    // down when it is up now, up when it has failed.
    auto byStatus = [this](RBDBlockObj* b) {
        if (EventUp(b->BlockStatus))
            DownBlocks.push_back(b);
        else if (b->BlockStatus == StatusEventFailed)
            UpBlocks.push_back(b);
    };

    for (RBDBlockObj* b : Blocks) {
        const int o = PhaseValue(*b, fromPhase);
        const int n = PhaseValue(*b, toPhase);
        if (o == n) {
            if (b->IsEvent && o == 2)
                byStatus(b);
        } else if (o == -1) {
            UpBlocks.push_back(b);
        } else if (o == 0) {
            DownBlocks.push_back(b);
        } else if (o >= 1 && n == 0) {
            UpBlocks.push_back(b);
        } else if (o >= 1 && n == -1) {
            DownBlocks.push_back(b);
        } else if (o >= 1 && n >= 1) {
            if (b->IsEvent)
                byStatus(b);
            else
                StressBlocks.push_back(b);
        }
    }

    for (RBDNodeObj* node : Nodes) {
        const int o = PhaseValue(*node, fromPhase);
        const int n = PhaseValue(*node, toPhase);
        if (n < o)
            UpNodes.push_back(node);
        else if (n > o)
            DownNodes.push_back(node);
    }
}

sim::Task<> SystemObj::ControlPhaseChanges()
{
    Simulation& s = sim_;
    // Entries that a run left behind when it ended in the middle of a phase
    // change must not reach this run.
    s.Phases.ClearChanges();
    const int numPhases = s.Doc.NumPhases;
    if (numPhases < 1)
        co_return;

    struct ListStep {
        std::vector<RBDBlockObj*>* blocks;
        std::vector<RBDNodeObj*>* nodes;
    };
    // Up or green: what comes up goes first. Red: what can go down goes first,
    // so that nothing brings the system up only to lose it again at once.
    const std::array<ListStep, 5> upFirst{{{&s.Phases.UpBlocks, nullptr},
                                           {nullptr, &s.Phases.UpNodes},
                                           {&s.Phases.StressBlocks, nullptr},
                                           {&s.Phases.DownBlocks, nullptr},
                                           {nullptr, &s.Phases.DownNodes}}};
    const std::array<ListStep, 5> downFirst{{{&s.Phases.DownBlocks, nullptr},
                                             {nullptr, &s.Phases.DownNodes},
                                             {&s.Phases.StressBlocks, nullptr},
                                             {&s.Phases.UpBlocks, nullptr},
                                             {nullptr, &s.Phases.UpNodes}}};

    // A run stopped by time ends at its stop time, after everything else due
    // then: a change due at that instant (the cycle beginning again when the
    // mission is its phases) would reconfigure the system for no time at all
    // and count what that causes. So the changes stop before the first one
    // due at or after the stop time. The due time is taken from the phase
    // table, and so is each wait (a sum of waits drifts over many cycles),
    // and a due time within rounding of the stop time counts as at it: typed
    // values such as 0.3 have no exact binary form, so 2 x 0.3 + 0.3 lands a
    // hair below a stop at 0.9.
    const bool stopsByTime = s.Options.RunStopByTime != 0;
    const double cycleLength = PhaseEnd(s.Doc, numPhases);
    long long cycle = 0;
    int phase = 1;
    for (;;) {
        const double due = static_cast<double>(cycle) * cycleLength + PhaseEnd(s.Doc, phase);
        if (stopsByTime && AtOrAfter(due, s.Run.StopValue))
            co_return;
        co_await sim::NoInterrupt(s.Kernel.Wait(std::max(0.0, due - s.Kernel.SimTime())));
        const int next = phase == numPhases ? 1 : phase + 1;
        s.Phases.Current = next;
        if (s.Run.PerRunDisplays)
            s.Host.SetStatusPane(3, "In Phase " + text::FormatInt(next, 0));
        s.Log.Line("System", "  Changing to Phase  " + text::FormatInt(next, 0), false);

        s.Phases.Classify(phase, next);
        const bool systemUp = Status == 0 || Status == 1;
        for (const ListStep& step : systemUp ? upFirst : downFirst) {
            // Each change gets a wait of 0, so that what it scheduled for this
            // instant (a block released or interrupted) runs before the next.
            // An entry leaves its list once applied.
            if (step.blocks) {
                while (!step.blocks->empty()) {
                    RBDBlockObj& b = *step.blocks->front();
                    s.Blocks.ChangePhases(b, PhaseValue(b, phase), PhaseValue(b, next));
                    co_await sim::NoInterrupt(s.Kernel.Wait(0.0));
                    step.blocks->erase(step.blocks->begin());
                }
            } else {
                while (!step.nodes->empty()) {
                    RBDNodeObj& n = *step.nodes->front();
                    ReconfigureNode(s, *s.SimSystem, s.Log, next, n, PhaseValue(n, phase), PhaseValue(n, next));
                    co_await sim::NoInterrupt(s.Kernel.Wait(0.0));
                    step.nodes->erase(step.nodes->begin());
                }
            }
        }
        if (next == 1)
            ++cycle;
        phase = next;
    }
}

} // namespace kelvor
