// The system object: the colour of the whole system with its interval
// statistics, and the methods in simulated time that end a run, show its
// progress, start the statistics and sample the availability. Also the
// chooser that lets "EndSimulation" run last at its instant.

#include "engine/Simulation.h"

#include "platform/text/NumberText.h"

#include <string_view>

namespace kelvor {

using sim::WaitResult;

namespace {

void ShowError(Simulation& sim, const char* text)
{
    sim.Host.ShowAlert({text}, false, false, true);
}

} // namespace

// ---- status -----------------------------------------------------------------------------------

void SystemObj::InitStatus()
{
    Status = 0;
    sim_.System.Up = 1;
}

void SystemObj::ChangeStatus(int newStatus)
{
    Simulation& s = sim_;
    const double now = s.Kernel.SimTime();
    if (newStatus == Status)
        ShowError(s, "Error in system ChangeStatus!     ");

    // Close the interval of the old colour.
    const double interval = now - s.System.LastColourChange;
    switch (Status) {
    case 0: s.SysStats.GreenInterval = interval; break;
    case 1: s.SysStats.YellowInterval = interval; break;
    case 2:
        // A red interval of no length counts as a system failure, but as no
        // down time.
        if (interval == 0.0)
            ++s.SysStats.DowningsWithoutDownTime;
        else
            s.SysStats.RedInterval = interval;
        break;
    default: ShowError(s, "Unknown system status color!     "); break;
    }
    Status = newStatus;
    s.System.LastColourChange = now;

    if (newStatus == 2) {
        s.System.Up = 0;
        const double upTime = now - s.System.LastTransition;
        s.SysStats.DowningGap = upTime;
        if (s.Options.FailureTimesFileOn && s.Run.GatheringStats) {
            s.Files.FailureTimesFile.WriteReal(upTime, 15, 6);
            s.Files.FailureTimesFile.WriteLn();
        }
        s.System.LastTransition = now;
        // From the first system failure on, the kernel's own order decides
        // again (until the next request to end the run).
        if (s.Run.ChooserActive) {
            s.Run.Chooser->EnableChooseNextActivity(false);
            s.Run.ChooserActive = 0;
        }
    }

    if (s.Options.AnimationOn && s.Host.StatusDisplayOn() && newStatus >= 0 && newStatus <= 2)
        s.Host.SetFace(newStatus + 1);
}

void SystemObj::GreenCheck()
{
    if (sim_.System.FailedBlocks == 0 && sim_.System.Up && Status != 0)
        ChangeStatus(0);
}

// ---- ending a run ------------------------------------------------------------------------------

sim::Task<> SystemObj::EndSimulation(bool endedEarly, bool resultsWanted)
{
    Simulation& s = sim_;
    s.Run.EndedEarly = endedEarly ? 1 : 0;
    s.Run.FinalResultsWanted = resultsWanted ? 1 : 0;
    s.SetSimEnded(true);

    for (int i = 1; i <= s.Doc.NumNodes; ++i)
        s.Node(i).SetStatus(s, NodePermanentlyDown); // closes the node's status timing

    if (s.Options.CostAnalysisOn) {
        const double now = s.Kernel.SimTime();
        for (int i = 1; i <= s.Doc.NumBlocks; ++i) {
            RBDBlockObj& b = s.Block(i);
            // A block in its failure wait is charged the stretch under way; one
            // that is parked (out of use in a phase, idle while the system is
            // down) is still charged the time it operated before it stopped.
            const double stretch = b.InFailureWait ? now - b.OperatingStart : 0.0;
            if (b.OperatingUncharged)
                s.Blocks.RunOf(i).Costs.Operating += b.OperatingCost * (stretch + b.OperatingTime);
        }
    }

    // Nobody stays parked: idle and phased blocks are released before the stop.
    s.System.UpTrigger->Trigger();
    if (s.PhaseSimulationOn)
        for (RBDBlockObj* b : s.Phases.Blocks)
            if (auto& trigger = s.Blocks.RunOf(*b).PhaseTrigger)
                trigger->Trigger();

    s.Kernel.StopSimulation();
    co_return;
}

sim::Task<> SystemObj::CallEndSimulation(bool endedEarly, bool resultsWanted)
{
    Simulation& s = sim_;
    if (!s.Run.ChooserActive) {
        s.Run.Chooser->EnableChooseNextActivity(true);
        s.Run.ChooserActive = 1;
    }
    s.Kernel.TellMethod(this, methods::EndSimulation, 0.0, [this, endedEarly, resultsWanted] {
        return EndSimulation(endedEarly, resultsWanted);
    });
    co_return;
}

bool RBDSimControlObj::Deferred(std::string_view name) const
{
    if (EndAtOnce)
        return name != methods::EndSimulation && name != methods::CallEndSimulation &&
               name != methods::ResetAllStatistics.Name;
    if (name != methods::EndSimulation)
        return false;
    return !EndRequested || PassOverRequestedEnd();
}

// Counts the times a requested end is passed over at the current instant.
bool RBDSimControlObj::PassOverRequestedEnd() const
{
    const double now = SimKernel().SimTime();
    if (now != passedAt_) {
        passedAt_ = now;
        passes_ = 0;
    }
    return ++passes_ <= kMostPassesOfARequestedEnd;
}

// ---- progress, statistics start, availability sampler -------------------------------------------

sim::Task<> SystemObj::UpdateSimStatus(double runLength)
{
    Simulation& s = sim_;
    for (int percent = 5; percent <= 95; percent += 5) {
        co_await sim::NoInterrupt(s.Kernel.Wait(runLength * 0.05));
        s.Host.SetStatusPane(2, text::FormatInt(percent, 0) + "% Complete");
    }
}

sim::Task<> SystemObj::ResetAllStatistics()
{
    Simulation& s = sim_;
    const double now = s.Kernel.SimTime();
    s.Run.GatheringStats = 1;
    if (s.Options.EventLogOn) {
        text::OutStream& log = s.Files.EventLogFile;
        log.WriteLn();
        log.WriteLn();
        log.WriteReal(now, 0, 6);
        log.Write("  Started Gathering Statistics");
        log.WriteLn();
        log.WriteLn();
    }
    s.System.LastColourChange = now;
    s.System.LastTransition = now;
    s.System.LastComponentFailure = now;
    s.SysStats.ResetAll();
    // The sampler's next interval starts here too, so it does not span the
    // sums from before the reset.
    s.Stats.AoPrevGreen = s.Stats.AoPrevYellow = s.Stats.AoPrevRed = 0.0;

    RunPathState& paths = s.PathState;
    if (paths.KeepsNodeTimes()) {
        for (int i = 1; i <= s.Doc.NumNodes; ++i) {
            RunPathState::Entry(paths.NodeLastChange, i, "node") = now;
            RunPathState::Entry(paths.NodeGreenTime, i, "node") = 0.0;
            RunPathState::Entry(paths.NodeYellowTime, i, "node") = 0.0;
            RunPathState::Entry(paths.NodeRedTime, i, "node") = 0.0;
        }
    }
    s.Run.StatisticsStarted = 1;
    co_return;
}

sim::Task<> SystemObj::GenerateAoPlotData()
{
    Simulation& s = sim_;
    const bool graph = s.Options.AoGraphOn != 0;
    if (graph)
        s.Stats.CurrentSampleStats = s.Stats.AoSampleStats.empty() ? nullptr : &s.Stats.AoSampleStats.front().Stats;
    long long sample = 0;
    s.Stats.AoPrevGreen = s.Stats.AoPrevYellow = s.Stats.AoPrevRed = 0.0;

    for (;;) {
        co_await sim::NoInterrupt(s.Kernel.Wait(s.Options.AoPlotInterval));
        const double now = s.Kernel.SimTime();

        double g = s.SysStats.GreenInterval.Stats.Sum();
        double y = s.SysStats.YellowInterval.Stats.Sum();
        double r = s.SysStats.RedInterval.Stats.Sum();
        const double open = now - s.System.LastColourChange;
        switch (Status) {
        case 0: g += open; break;
        case 1: y += open; break;
        case 2: r += open; break;
        default: ShowError(s, "Error in GenerateAoPlotData!     "); break;
        }

        const double total = g + y + r;
        double cumulativeAo = 1.0;
        double intervalAo = 1.0;
        double greenShare = 1.0;
        if (total != 0.0) {
            cumulativeAo = (g + y) / total;
            const double up = (g - s.Stats.AoPrevGreen) + (y - s.Stats.AoPrevYellow);
            const double span = up + (r - s.Stats.AoPrevRed);
            // No time since the last sample (or the statistics start): the
            // interval counts as fully available rather than 0/0.
            intervalAo = span > 0.0 ? up / span : 1.0;
            greenShare = g / total;
            if (s.Run.GatheringStats && s.Options.AoPlotFileOn) {
                text::OutStream& plot = s.Files.AoPlotFile;
                plot.WriteReal(now, 20, 6);
                plot.Write("  ");
                plot.WriteReal(cumulativeAo, 8, 6);
                plot.Write("  ");
                plot.WriteReal(intervalAo, 8, 6);
                plot.WriteLn();
            }
        }
        ++sample;

        if (graph) {
            if (sample <= kMaxAoGraphPoints) {
                s.Host.AddChartPoint(ChartId::AoChart, 1, now, 1.0);
                s.Host.AddChartPoint(ChartId::AoChart, 2, now, cumulativeAo);
                s.Host.AddChartPoint(ChartId::AoChart, 3, now, greenShare);
                s.Host.RedrawChart(ChartId::AoChart);
                s.Host.AddChartPoint(ChartId::IntAoChart, 1, now, intervalAo);
                s.Host.RedrawChart(ChartId::IntAoChart);
            }
            if (sample <= s.Stats.AoSampleCount) {
                ObservedReal& observed = s.Stats.AoSampleStats[static_cast<std::size_t>(sample - 1)];
                observed = cumulativeAo;
                s.Stats.CurrentSampleStats = &observed.Stats;
                s.Host.AddChartPoint(ChartId::MultiRunChart, 1, now, observed.Stats.Min());
                s.Host.AddChartPoint(ChartId::MultiRunChart, 2, now, observed.Stats.Max());
                s.Host.AddChartPoint(ChartId::MultiRunChart, 3, now, observed.Stats.Mean());
                s.Host.RedrawChart(ChartId::MultiRunChart);
            }
        }
        s.Stats.AoPrevGreen = g;
        s.Stats.AoPrevYellow = y;
        s.Stats.AoPrevRed = r;
    }
}

} // namespace kelvor
