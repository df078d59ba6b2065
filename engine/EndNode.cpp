// What the end node does to the whole system: it turns the system red and
// idles the blocks that depend on it, counts system failures and their down
// times when it comes back, and ends a run that stops after a number of
// failures, that has lost the system for good, or whose system can no longer
// fail.

#include "engine/Simulation.h"

#include "platform/random/RandomStream.h"
#include "platform/text/NumberText.h"

namespace kelvor {

namespace {

// A count of system failures given as a real (the stop value, the statistics
// start), cut to an integer.
long long FailureCount(double value)
{
    return rnd::TruncToInt64(value);
}

} // namespace

void Simulation::EndNodeDown(RBDNodeObj& /*endNode*/)
{
    SimSystem->ChangeStatus(2);
    // Operating blocks that depend on the system stop and keep the rest of
    // their time to failure (a block whose start is still pending checks the
    // system itself when it starts).
    for (RBDBlockObj* b : System.Dependents) {
        if ((b->BlockStatus == StatusOperating || b->BlockStatus == StatusOnColdStandby) && b->ActiveInPhase)
            Kernel.InterruptMethod(b, methods::LifeOf(*b).Name);
    }
}

void Simulation::EndNodeRestored(RBDNodeObj& /*endNode*/)
{
    const double now = Kernel.SimTime();
    System.Up = 1;
    ++System.Failures;
    // Back at the instant it went down: a system failure, but no down time.
    if (const double downTime = now - System.LastTransition; downTime != 0.0) {
        SysStats.SystemDownTime = downTime;
        if (Options.DownTimesFileOn && Run.GatheringStats) {
            Files.DownTimesFile.WriteReal(downTime, 12, 6);
            Files.DownTimesFile.WriteLn();
        }
    }
    if (!Options.RunStopByTime) {
        if (Run.PerRunDisplays)
            Host.SetStatusPane(2, text::FormatInt(System.Failures, 0) + " system failure(s)");
        if (System.Failures == FailureCount(Run.StatsStart))
            TellSystem(methods::ResetAllStatistics, 0.0);
        if (System.Failures == FailureCount(Run.StopValue)) {
            // This restoration completes the count and ends the run: a downing
            // due at the same instant (a phase change, a block's failure)
            // would be one more failure, of no length, beyond the count.
            Run.Chooser->EndAtOnce = true;
            if (!Run.ChooserActive) {
                Run.Chooser->EnableChooseNextActivity(true);
                Run.ChooserActive = 1;
            }
            TellCallEndSimulation(0.0, false, true);
        }
    }
    System.LastTransition = now;
    if (System.FailedBlocks != 0)
        SimSystem->ChangeStatus(1);
    System.UpTrigger->Trigger();
}

void Simulation::EndNodeLostForGood(RBDNodeObj& /*endNode*/)
{
    if (Options.RunStopByTime) {
        // The run goes on to its stop time; the loss is only logged.
        LogSystemLostForGood();
        return;
    }
    SystemLostForGood();
}

void Simulation::BlockDownForGood(const RBDBlockObj& b)
{
    if (Options.RunStopByTime || System.LostForGood || System.CannotFail)
        return;
    if (LossCheck.BlockLost(b))
        SystemLostForGood();
}

void Simulation::BlockUpForGood(const RBDBlockObj& b)
{
    if (Options.RunStopByTime || System.LostForGood || System.CannotFail)
        return;
    if (LossCheck.BlockUpForGood(b))
        SystemCannotFail();
}

void Simulation::SystemCannotFail()
{
    if (System.LostForGood || System.CannotFail)
        return;
    Run.CannotFail = 1;
    System.CannotFail = 1;
    LogSystemLine("       System can no longer fail");
    TellCallEndSimulation(0.0, false, true);
}

void Simulation::NothingLeftToHappen()
{
    if (SimSystem->Status == 2)
        SystemLostForGood();
    else
        SystemCannotFail();
}

void Simulation::SystemLostForGood()
{
    // Told once: by the end node's count of live inputs or by the test
    // over the phases, whichever sees it first.
    if (System.LostForGood || System.CannotFail)
        return;
    // The run ends here, short of its failure count, whatever that count is:
    // a stop after 1 failure too ends with an unrepaired failure.
    Run.OutOfSpares = 1;
    System.LostForGood = 1;
    if (RBDNodeObj* end = FindRunNode(Doc.EndNodeId); end && end->NodeStatus != NodePermanentlyDown)
        end->SetStatus(*this, NodePermanentlyDown);
    LogSystemLostForGood();
    TellCallEndSimulation(0.0, false, true);
}

void Simulation::LogSystemLostForGood()
{
    LogSystemLine("       System permanently down : Out Of Spares");
}

void Simulation::LogSystemLine(const char* message)
{
    if (!Options.EventLogOn)
        return;
    // The run's end as the whole system sees it: a line without the columns.
    text::OutStream& log = Files.EventLogFile;
    log.WriteReal(Kernel.SimTime(), 0, 6);
    log.Write(message);
    log.WriteLn();
}

} // namespace kelvor
