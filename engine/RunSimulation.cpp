// The run driver: sets up the run objects of a simulation, makes each run
// through the kernel, computes the system figures of each counted run, and
// disposes of everything after the last run.

#include "engine/RunSimulation.h"

#include "engine/OutputFiles.h"
#include "engine/PreRunChecks.h"
#include "engine/Reports.h"
#include "model/Link.h"
#include "platform/random/RandomStream.h"
#include "platform/text/NumberText.h"
#include "platform/text/Utf8Text.h"

#include <algorithm>
#include <string>

namespace kelvor {

namespace {

// Runs of more than this many without animation show no per-run texts.
constexpr int kMaxRunsWithDisplays = 10;

// Drives one whole simulation over a borrowed Simulation: Run calls SetUp once, then StartRun, the
// kernel and EndRun for each run, then AfterLastRun. The blocks_ and nodes_ lists are filled in
// SetUp and read by every later step.
class RunDriver {
public:
    // Built and run in one expression by RunSimulation; runs is the number of runs asked for, and
    // the loop in Run counts s_.Run.Number against it.
    RunDriver(Simulation& sim, double stopValue, double statsStart, double timeScale, int runs)
        : s_(sim), stopValue_(stopValue), statsStart_(statsStart), timeScale_(timeScale),
          runs_(runs)
    {
    }

    // SetUp sets Run.Number to 1 and EndRun moves it on, so the loop ends after runs_ runs or at
    // once after an early end, which sets it to runs_ + 1. For example, with runs_ = 3 and an
    // early end in run 2, Number becomes 4 and the loop stops.
    void Run()
    {
        SetUp();
        // The host's bound holds for the whole simulation, over all its runs.
        s_.Kernel.SetStepLimit(s_.Host.KernelStepLimit());
        while (s_.Run.Number <= runs_) {
            StartRun();
            // Set again before each run, so the host's answer is read afresh for every run.
            s_.Kernel.SetStepHookChangesRun(s_.Host.StepChangesRun());
            s_.Kernel.StartSimulation();
            if (!s_.PathState.SimEnded) {
                // The kernel ran dry before the run's end: only a run stopped
                // by failures can, when all its activities wait for ever.
                s_.NothingLeftToHappen();
                s_.Kernel.StartSimulation();
            }
            EndRun();
        }
        AfterLastRun();
    }

private:
    // ---- set-up ----------------------------------------------------------------------------
    void SetUp();
    void SetUpBlocks();
    void SetUpNodes();
    void SetUpStocksAndPools();
    void WriteHeadings();

    // ---- one run -----------------------------------------------------------------------------
    void StartRun();
    void PrepareBlocks();
    void PreparePools();
    void ScheduleRunControl();
    void EndRun();
    void RecordRunFigures();

    // ---- the end -------------------------------------------------------------------------------
    void AfterLastRun();
    void ForgetNodeAvailabilities();
    void RestoreColours();
    void DisposeRunObjects();

    // The output-file prompts and the end-of-run and final reports.
    void OpenOutputFiles()
    {
        // Must come before WriteHeadings, which writes into the files opened here.
        kelvor::OpenOutputFiles(s_);
        // A cancelled node report switches its node timing off (node
        // statistics for the nodes' availability stay on).
        s_.PathState.NodeReportOn = s_.Options.NodeReportOn != 0;
    }
    void RecordEndOfRun()
    {
        Simulation& s = s_;
        // Called from EndRun right after RecordRunFigures, so these values are the ones that run
        // just stored.
        kelvor::RecordEndOfRun(s, s.Stats.AoOverRuns.Value, s.Stats.MTBDEOverRuns.Value, s.Stats.MDTOverRuns.Value,
                               s.Stats.MTBMOverRuns.Value, s.Stats.MRTOverRuns.Value, s.Stats.GreenPctOverRuns.Value,
                               s.Stats.YellowPctOverRuns.Value, s.Stats.RedPctOverRuns.Value);
    }
    void ShowFinalResults() { kelvor::ShowFinalResults(s_); }
    // A false result from the close is kept as the flag 1.
    void CloseOutputFiles() { s_.OutputFilesIncomplete = kelvor::CloseOutputFiles(s_) ? 0 : 1; }

    // Each level reads the time from the kernel through the captured pointer, so the level must
    // not outlive s_.Kernel; DisposeRunObjects clears the pool levels and the block records that
    // hold them.
    std::unique_ptr<ObservedLevel> NewLevel()
    {
        sim::Kernel* kernel = &s_.Kernel;
        return std::make_unique<ObservedLevel>([kernel] { return kernel->SimTime(); });
    }
    bool StopsByTime() const { return s_.Options.RunStopByTime != 0; }
    bool EventLogOn() const { return s_.Options.EventLogOn != 0; }
    text::OutStream& Log() { return s_.Files.EventLogFile; }

    Simulation& s_;
    const double stopValue_;
    const double statsStart_;
    const double timeScale_;
    const int runs_;
    // Index 0 holds block number 1, so block i is at i - 1.
    std::vector<RBDBlockObj*> blocks_; // by block number
    std::vector<RBDNodeObj*> nodes_;   // by node number
};

// ---- set-up ------------------------------------------------------------------------------------

void RunDriver::SetUp()
{
    Simulation& s = s_;
    // The statistics over runs are reset only here, once per simulation, so each counted run adds
    // its observation to them.
    for (ObservedReal* r : {&s.Stats.AoOverRuns, &s.Stats.MTBDEOverRuns, &s.Stats.MDTOverRuns, &s.Stats.MTBMOverRuns,
                            &s.Stats.MRTOverRuns, &s.Stats.EndValueOverRuns, &s.Stats.GreenPctOverRuns,
                            &s.Stats.YellowPctOverRuns, &s.Stats.RedPctOverRuns}) {
        r->Value = 0.0;
        r->Stats.Reset();
    }
    s.Stats.ComponentFailureRuns = 0;
    s.Stats.SystemFailureRuns = 0;
    s.Stats.LatestRunEnd = 0.0;

    // Run control starts afresh: nothing ended, counted or started yet.
    s.Run = RunControl{};
    s.Run.StopValue = stopValue_;
    s.Run.StatsStart = statsStart_;
    // Cleared here and set again by SetUpStocksAndPools when the model has pools.
    s.Pools.HasPools = 0;
    s.Gens.Alerts.Clear();

    RunPathState& paths = s.PathState;
    paths.AnimationOn = s.Options.AnimationOn != 0;
    paths.PhaseSimulationOn = s.PhaseSimulationOn != 0;
    paths.NodeStatsOn = s.Options.NodeStatsOn != 0;
    paths.NodeReportOn = s.Options.NodeReportOn != 0;
    s.SetSimEnded(false);

    // These objects are bound to the kernel and live for the whole simulation; DisposeRunObjects
    // releases them.
    s.Run.Chooser = std::make_unique<RBDSimControlObj>(s.Kernel);
    s.SimSystem = std::make_unique<SystemObj>(s);
    s.System.Dependents.clear();
    s.CustomStockBlocks.clear();
    s.Phases.ClearAll();
    s.System.UpTrigger = std::make_unique<sim::TriggerObj>(s.Kernel);

    const auto numBlocks = static_cast<std::size_t>(s.Doc.NumBlocks);
    s.Blocks.Runs.clear();
    // One record per block, block i at index i - 1, the same numbering as blocks_.
    s.Blocks.Runs.resize(numBlocks);
    paths.ResetLinkCounts(s.Doc.NumLinks);

    OpenOutputFiles();

    // The order matters: SetUpBlocks fills blocks_ and CustomStockBlocks, which
    // SetUpStocksAndPools reads to decide on stocks and cold pool members.
    SetUpBlocks();
    SetUpNodes();
    SetUpStocksAndPools();
    // A run stopped by failures ends when its system is lost for good or can
    // no longer fail.
    if (!StopsByTime())
        s.LossCheck.SetUp(s.Doc, s.PhaseSimulationOn != 0);

    const auto numNodes = static_cast<std::size_t>(s.Doc.NumNodes);
    // Per-node time shares are kept only when the path state says node times are wanted, and then
    // sized to one entry per node.
    if (paths.KeepsNodeTimes()) {
        paths.ResetNodeTimes(s.Doc.NumNodes);
        for (auto* list : {&s.Stats.NodeGreenPctStats, &s.Stats.NodeYellowPctStats, &s.Stats.NodeRedPctStats,
                           &s.Stats.NodeAoStats})
            list->assign(numNodes, stats::SampleStatistic());
    }
    // This must follow SetUpStocksAndPools, which is where HasPools is set; before it the pool
    // cost lists would never be sized.
    if (s.Options.CostAnalysisOn) {
        for (auto* list : {&s.Stats.BlockOpCostStats, &s.Stats.BlockRepairCostStats, &s.Stats.BlockSpareCostStats})
            list->assign(numBlocks, stats::SampleStatistic());
        if (s.Pools.HasPools) {
            s.Pools.SpareCost.assign(static_cast<std::size_t>(s.NumPools()), 0.0);
            s.Stats.PoolSpareCostStats.assign(static_cast<std::size_t>(s.NumPools()),
                                        stats::SampleStatistic());
        }
    }

    // The title is written by WriteHeadings just below.
    s.Run.Title = text::PrintableText(s.Doc.ModelName) + " simulation";
    s.AnimationTimeScale = timeScale_;
    WriteHeadings();

    // For example, 11 runs without animation turn off per-run status texts and result labels; 10
    // runs keep them.
    if (runs_ > kMaxRunsWithDisplays && !s.Options.AnimationOn) {
        s.Run.PerRunDisplays = 0;
        s.Run.ResultLabelsOn = 0;
    }

    s.Stats.AoSampleCount = 0;
    s.Stats.AoSampleStats.clear();
    s.Stats.CurrentSampleStats = nullptr;
    if (s.Options.AoGraphOn && s.Options.AoPlotInterval > 0.0) {
        // Counted in 64 bits: a long run with a short interval must not
        // overflow; the graphs keep at most kMaxAoGraphPoints samples.
        const long long count = rnd::TruncToInt64(s.Run.StopValue / s.Options.AoPlotInterval);
        s.Stats.AoSampleCount = static_cast<int>(std::clamp<long long>(count, 0, kMaxAoGraphPoints));
        s.Stats.AoSampleStats.resize(static_cast<std::size_t>(s.Stats.AoSampleCount));
    }

    // The chooser is switched on once here; EndRun switches it off and clears ChooserActive at the
    // end of the first run, and nothing here switches it on again.
    s.Run.Number = 1;
    s.Run.Chooser->EnableChooseNextActivity(true);
    s.Run.ChooserActive = 1;
}

void RunDriver::SetUpBlocks()
{
    Simulation& s = s_;
    blocks_.clear();
    // Blocks are numbered from 1; each kind seen sets its own cost flag, so a model with both
    // events and blocks sets both.
    for (int i = 1; i <= s.Doc.NumBlocks; ++i) {
        RBDBlockObj& b = s.Block(i);
        blocks_.push_back(&b);
        s.Blocks.InitBlockForRun(b);
        if (b.IsEvent)
            s.Stats.CostHasEvents = 1;
        else
            s.Stats.CostHasBlocks = 1;
        const auto at = static_cast<std::size_t>(i - 1);
        BlockRun& run = s.Blocks.Runs[at];
        // Phase blocks are listed only when phase simulation is on; their trigger is made only if
        // the model has phases.
        if (b.UsesPhases && s.PhaseSimulationOn) {
            s.Phases.Blocks.push_back(&b);
            if (s.Doc.NumPhases > 0)
                run.PhaseTrigger = std::make_unique<sim::TriggerObj>(s.Kernel);
        }
        if (b.SparingType == SparingOwnStock)
            s.CustomStockBlocks.push_back(&b);
    }
    // Called after the loop so the generators see the full block list.
    s.Gens.SetUp(s.Doc, blocks_);
}

void RunDriver::SetUpNodes()
{
    Simulation& s = s_;
    nodes_.clear();
    s.PathState.NodesById.clear();
    for (int j = 1; j <= s.Doc.NumNodes; ++j)
        nodes_.push_back(&s.Node(j));
    // From here on the nodes are found by index.
    s.PathState.NodesById = nodes_;
    for (RBDNodeObj* node : nodes_) {
        RBDNodeObj& n = *node;
        n.InitForRun(s);
        if (n.UsesPhases && s.PhaseSimulationOn)
            s.Phases.Nodes.push_back(&n);
    }
}

void RunDriver::SetUpStocksAndPools()
{
    Simulation& s = s_;
    const auto numBlocks = static_cast<std::size_t>(s.Doc.NumBlocks);
    const int numPools = s.NumPools();

    // The block records are fresh (made in SetUp); the pools are made here.
    s.Pools.Units.clear();
    s.Pools.Levels.clear();
    for (auto* list : {&s.Stats.SpareAvgStats, &s.Stats.SpareMinStats, &s.Stats.SpareMaxStats, &s.Stats.SpareWaitStats,
                       &s.Stats.SpareEndStats})
        list->clear();

    // The five spare lists get one entry per block plus one per pool whenever any stock or pool
    // exists; otherwise they stay empty from the clear above.
    if (!s.CustomStockBlocks.empty() || numPools > 0) {
        for (auto* list : {&s.Stats.SpareAvgStats, &s.Stats.SpareMinStats, &s.Stats.SpareMaxStats,
                           &s.Stats.SpareWaitStats, &s.Stats.SpareEndStats})
            list->assign(numBlocks + static_cast<std::size_t>(numPools), stats::SampleStatistic());
    }
    if (!s.CustomStockBlocks.empty()) {
        // Every block gets a level, not only those with their own stock, because PrepareBlocks
        // writes each block's level whenever any stock exists.
        for (std::size_t i = 0; i < numBlocks; ++i)
            s.Blocks.Runs[i].StockLevel = NewLevel();
        for (RBDBlockObj* b : s.CustomStockBlocks)
            s.Blocks.RunOf(*b).SpareStock = std::make_unique<sim::ResourceObj>(s.Kernel);
    }
    if (numPools >= 1) {
        s.Pools.HasPools = 1;
        for (int j = 1; j <= numPools; ++j) {
            s.Pools.Units.push_back(std::make_unique<PoolObj>(s.Kernel, s.Pools, s.Options, s.Log));
            s.Pools.Levels.push_back(NewLevel());
        }
        // Only non-event cold-pool blocks whose pool number lies in 1..numPools join a pool; a
        // block naming an out-of-range pool joins none.
        for (RBDBlockObj* b : blocks_)
            if (!b->IsEvent && b->SparingType == SparingColdPool && b->SparePoolIndex >= 1 &&
                b->SparePoolIndex <= numPools)
                s.Pools.Unit(b->SparePoolIndex).ColdMembers.push_back(b);
    }
}

void RunDriver::WriteHeadings()
{
    Simulation& s = s_;
    // Each heading is the title text followed by the run title and a blank line.
    auto heading = [&s](text::OutStream& file, const char* title) {
        file.Write(title);
        file.Write(s.Run.Title);
        file.WriteLn();
        file.WriteLn();
    };
    if (s.Options.EventLogOn)
        heading(s.Files.EventLogFile, "          Event Log for ");
    if (s.Options.SpareReportOn)
        heading(s.Files.SpareReportFile, "          Spare Report for ");
    if (s.Options.EndOfRunReportOn)
        heading(s.Files.EndOfRunReportFile, "          End Of Run Report for ");
}

// ---- one run -------------------------------------------------------------------------------------

void RunDriver::StartRun()
{
    Simulation& s = s_;
    const std::string runText = text::FormatInt(s.Run.Number, 0);

    // From the second run on there are results from a previous run to show in pane 4.
    if (s.Run.Number == 2)
        s.Host.SetStatusPane(4, "Results of Last Run:");
    if (s.Options.AnimationOn && s.Host.StatusDisplayOn())
        s.Host.SetFace(1);
    s.Host.SetStatusPane(1, "Run " + runText + " of " + text::FormatInt(runs_, 0));
    if (s.Run.PerRunDisplays)
        s.Host.SetStatusPane(2, StopsByTime() ? "0% complete" : "0 system failure(s)");
    if (EventLogOn()) {
        Log().WriteLn();
        Log().Write("Starting Run " + runText);
        Log().WriteLn();
        Log().WriteLn();
    }

    // Every run restarts the clock at 0, so the system's last-change times are stamped 0 too.
    s.Kernel.ResetSimTime(0.0);
    s.System.Failures = 0;
    s.System.LastColourChange = s.System.LastTransition = s.System.LastComponentFailure = s.Kernel.SimTime();
    s.SimSystem->InitStatus();
    s.System.FailedBlocks = 0;
    s.System.LostForGood = 0;
    s.System.CannotFail = 0;
    s.Run.Chooser->EndAtOnce = false;
    s.Run.Chooser->EndRequested = false;
    s.PathState.ResetLinkCounts(s.Doc.NumLinks);
    s.Phases.Current = 1;

    // With animation on, links left in state 0 by the previous run are set back to 1.
    if (s.Options.AnimationOn)
        for (const auto& link : s.Doc.Links)
            if (link->LinkState == 0)
                link->SetState(1);

    // Blocks are prepared before nodes and pools; GatheringStats is cleared just before
    // ScheduleRunControl, which may set it again.
    PrepareBlocks();
    for (RBDNodeObj* n : nodes_)
        n->ResetForRun(s);
    PreparePools();
    s.Run.GatheringStats = 0;
    ScheduleRunControl();
    s.Host.SetArrowCursor();
    if (s.PhaseSimulationOn)
        s.TellSystem(methods::ControlPhaseChanges, 0.0);
    // Cleared again after the scheduling above, so each run starts not ended.
    s.SetSimEnded(false);
    if (!StopsByTime()) {
        // A system down in every phase whatever its blocks do (blocks cut in
        // every phase) is lost from the start; one up in every phase whatever
        // they do can never fail.
        s.LossCheck.StartRun();
        if (s.LossCheck.LostAtStart())
            s.SystemLostForGood();
        else if (s.LossCheck.CannotFailAtStart())
            s.SystemCannotFail();
    }
}

void RunDriver::PrepareBlocks()
{
    Simulation& s = s_;
    const bool haveStocks = !s.CustomStockBlocks.empty();
    for (RBDBlockObj* b : blocks_) {
        BlockRun& run = s.Blocks.RunOf(*b);
        // The block is reset first, then its life or event is scheduled at time 0 of the new run.
        s.Blocks.ResetBlockForRun(*b);
        // When any block has its own stock, every block's level starts at its initial stock, since
        // every block then has a level.
        if (haveStocks)
            *run.StockLevel = b->InitialStock;
        s.Blocks.Tell(*b, b->IsEvent ? methods::ConductEvent : methods::LifeOf(*b), 0.0);

        if (b->SparingType == SparingOwnStock && haveStocks) {
            sim::ResourceObj& stock = *run.SpareStock;
            // The stock is refilled to its initial units each run and its level is reset, so the
            // level's statistics cover only this run.
            stock.Create(b->InitialStock);
            stock.SetRequestStatistics(true);
            ObservedLevel& level = *run.StockLevel;
            level = stock.FreeUnits();
            level.Stats.Reset();
            // The spare generator is scheduled only when SparesCanArrive says the block's spare
            // settings allow arrivals.
            if (SparesCanArrive(b->NewSpares, b->ArrivalInterval))
                s.Blocks.Tell(*b, methods::GenerateSpares, 0.0);
        }
    }
}

void RunDriver::PreparePools()
{
    Simulation& s = s_;
    if (!s.Pools.HasPools)
        return;
    // Pool j uses table record and unit at index j - 1; each pool is refilled to its units and its
    // counter and cost start again at 0 every run.
    for (int j = 1; j <= s.NumPools(); ++j) {
        const auto at = static_cast<std::size_t>(j - 1);
        const SparePoolObj& record = *s.Pools.Table[at];
        PoolObj& pool = *s.Pools.Units[at];
        pool.Create(record.PoolUnits);
        pool.SetRequestStatistics(true);
        ObservedLevel& level = *s.Pools.Levels[at];
        level = pool.FreeUnits();
        level.Stats.Reset();
        if (SparesCanArrive(record.PoolNewSpares, record.PoolArrivalInterval))
            s.Pools.Tell(s.Kernel, j, methods::PoolGenerateSpares, 0.0);
        pool.ResetCounter();
        if (s.Options.CostAnalysisOn)
            s.Pools.SpareCost[at] = 0.0;
    }
}

void RunDriver::ScheduleRunControl()
{
    Simulation& s = s_;
    // With the graph on, all chart sets are cleared and the three availability sets start at time
    // 0 with the value 1; the plot data generator is scheduled for either output.
    if (s.Options.AoPlotFileOn || s.Options.AoGraphOn) {
        if (s.Options.AoGraphOn) {
            for (int set = 1; set <= 3; ++set)
                s.Host.ClearChartData(ChartId::AoChart, set);
            s.Host.ClearChartData(ChartId::IntAoChart, 1);
            for (int set = 1; set <= 3; ++set)
                s.Host.ClearChartData(ChartId::MultiRunChart, set);
            for (int set = 1; set <= 3; ++set)
                s.Host.AddChartPoint(ChartId::AoChart, set, 0.0, 1.0);
            s.Host.RedrawChart(ChartId::AoChart);
        }
        s.TellSystem(methods::GenerateAoPlotData, 0.0);
    }

    if (StopsByTime()) {
        if (s.Run.PerRunDisplays)
            s.TellUpdateSimStatus(0.0);
        // A time-stopped run ends at its stop value; a statistics start above 1e-7 schedules the
        // reset of all statistics at that time, otherwise statistics are gathered from 0.
        s.TellCallEndSimulation(s.Run.StopValue, false, true);
        if (s.Run.StatsStart > 0.0000001)
            s.TellSystem(methods::ResetAllStatistics, s.Run.StatsStart);
        else
            s.Run.GatheringStats = 1;
    } else if (rnd::TruncToInt64(s.Run.StatsStart) == 0) {
        // Otherwise the end node starts the statistics at that failure count.
        s.Run.GatheringStats = 1;
    }
}

void RunDriver::EndRun()
{
    Simulation& s = s_;
    // For example, with 5 runs and an early end in run 3, Counted becomes 2, Included 0, and
    // Number becomes 6, which ends the loop in Run.
    if (s.Run.EndedEarly && s.Run.Number == 1) {
        // An early end keeps a first run cut short; an abort does not.
        s.Run.Counted = 1;
        s.Run.Included = s.Run.FinalResultsWanted;
    } else if (s.Run.EndedEarly) {
        s.Run.Included = 0;
        s.Run.Counted = s.Run.Number - 1;
    } else {
        s.Run.Counted = s.Run.Number;
    }

    // The last colour interval must be closed before RecordRunFigures sums the intervals, or its
    // time would be left out.
    s.SimSystem->ChangeStatus(3); // closes the last colour interval

    if (EventLogOn()) {
        Log().WriteLn();
        Log().WriteLn();
        Log().WriteReal(s.Kernel.SimTime(), 0, 6);
        Log().Write(s.Run.EndedEarly ? "       Simulation Aborted" : "       Simulation Terminated");
        Log().WriteLn();
        Log().WriteLn();
    }

    // An excluded run adds nothing to the statistics over runs; it is only noted in the event log.
    if (s.Run.Included) {
        RecordRunFigures();
        RecordEndOfRun();
    } else if (EventLogOn()) {
        Log().WriteLn();
        Log().Write("Statistics from this run were not included in the Final Results");
        Log().WriteLn();
    }

    // The system statistics are cleared after the figures are taken, so the next run starts from
    // empty sums.
    s.SysStats.ResetAll();
    if (s.Run.ChooserActive) {
        s.Run.Chooser->EnableChooseNextActivity(false);
        s.Run.ChooserActive = 0;
    }

    if (EventLogOn()) {
        Log().WriteLn();
        Log().WriteLn();
        Log().Write("    End of  Run #" + text::FormatInt(s.Run.Number, 0));
        Log().WriteLn();
        Log().WriteLn();
        Log().Write(std::string(50, '*'));
        Log().WriteLn();
        Log().WriteLn();
    }

    s.Run.Number = s.Run.EndedEarly ? runs_ + 1 : s.Run.Number + 1;
}

// The system figures of a counted run, fed to the statistics over runs.
void RunDriver::RecordRunFigures()
{
    Simulation& s = s_;
    const SystemStatistics& st = s.SysStats;
    const double t = s.Kernel.SimTime();
    // For example, green 80, yellow 10 and red 10 give total 100 and availability 0.9; a total of
    // 0 gives 1.0.
    const double g = st.GreenInterval.Stats.Sum();
    const double y = st.YellowInterval.Stats.Sum();
    const double r = st.RedInterval.Stats.Sum();
    const double total = g + y + r;

    const double ao = total == 0.0 ? 1.0 : (g + y) / total;
    s.Stats.AoOverRuns = ao;
    // Keeps the longest run end seen over all included runs.
    s.Stats.LatestRunEnd = std::max(s.Stats.LatestRunEnd, t);

    const long long downings = st.SystemFailures();
    // A run with no system failure takes its run time as the mean time between downings; with 2
    // failures and 90 up time it is 45.
    if (downings < 1) {
        s.Stats.MTBDEOverRuns = t;
    } else {
        ++s.Stats.SystemFailureRuns;
        s.Stats.MTBDEOverRuns = (g + y) / static_cast<double>(downings);
        // A system lost for good at its first failure had no down time.
        if (st.RedInterval.Stats.Count() >= 1)
            s.Stats.MDTOverRuns = st.RedInterval.Stats.Mean();
    }

    // The same rule for component failures: none gives the run time, otherwise up time divided by
    // the failure count.
    const long long failures = st.ComponentFailureGap.Stats.Count();
    if (failures < 1) {
        s.Stats.MTBMOverRuns = t;
    } else {
        ++s.Stats.ComponentFailureRuns;
        s.Stats.MTBMOverRuns = (g + y) / static_cast<double>(failures);
        // A run whose repairs were all still going on at its end has no
        // repair time to tell; a 0 would pull the mean down.
        if (st.ComponentRepairTime.Stats.Count() >= 1)
            s.Stats.MRTOverRuns = st.ComponentRepairTime.Stats.Mean();
    }

    if (total > 0.0) {
        // With green 80, yellow 10 and red 10 the shares are 80, 10 and 10 percent; the graph gets
        // 1, the availability and the green fraction at the run's end time.
        const double greenPct = g * 100.0 / total;
        s.Stats.GreenPctOverRuns = greenPct;
        s.Stats.YellowPctOverRuns = y * 100.0 / total;
        s.Stats.RedPctOverRuns = r * 100.0 / total;
        if (s.Options.AoGraphOn && s.AoGraphKind == 1) {
            s.Host.AddChartPoint(ChartId::AoChart, 1, t, 1.0);
            s.Host.AddChartPoint(ChartId::AoChart, 2, t, ao);
            s.Host.AddChartPoint(ChartId::AoChart, 3, t, greenPct * 0.01);
            s.Host.RedrawChart(ChartId::AoChart);
        }
    }
    // A run with no recorded time (it ended at its statistics start, or at 0)
    // has no shares of green, yellow and red: it gives them no observation.

    s.Stats.EndValueOverRuns =
        StopsByTime() ? static_cast<double>(st.DowningGap.Stats.Count()) : total;

    // A plot line is written only once statistics are being gathered: time, then availability.
    if (s.Run.GatheringStats && s.Options.AoPlotFileOn) {
        text::OutStream& plot = s.Files.AoPlotFile;
        plot.WriteReal(t, 20, 6);
        plot.Write("  ");
        plot.WriteReal(ao, 8, 6);
        plot.WriteLn();
    }
}

// ---- the end ----------------------------------------------------------------------------------------

void RunDriver::AfterLastRun()
{
    Simulation& s = s_;
    // Final results are shown only when wanted, and only then are results marked available.
    if (s.Run.FinalResultsWanted) {
        ShowFinalResults();
        s.ResultsAvailable = 1;
    }
    if (s.Options.AnimationOn)
        RestoreColours();
    // Disposal runs in every case, so an aborted simulation still closes its files and releases
    // its kernel objects.
    DisposeRunObjects();

    // An abort clears its request flag and skips waiting for the host to exit.
    if (s.SimAbortRequested) {
        s.SimAbortRequested = 0;
        ForgetNodeAvailabilities();
        return;
    }
    s.Host.WaitForExit();
}

// An aborted simulation has no node availabilities; those the nodes still hold
// are the previous simulation's and must not be shown as this one's.
void RunDriver::ForgetNodeAvailabilities()
{
    Simulation& s = s_;
    // Every node's shown availability is set to 0 and redrawn, along with the document flags.
    s.Doc.NodeAoAvailable = 0;
    s.Doc.Flags.NodeAoShown = 0;
    for (int i = 1; i <= s.Doc.NumNodes; ++i) {
        RBDNodeObj& n = s.Node(i);
        n.SetAo(0.0);
        n.ShowAo();
    }
}

void RunDriver::RestoreColours()
{
    Simulation& s = s_;
    // With animation on, links, blocks and nodes get back their resting looks: events ready,
    // blocks operating, nodes good.
    for (const auto& link : s.Doc.Links)
        if (link->LinkState == 0)
            link->SetState(1);
    for (RBDBlockObj* b : blocks_) {
        if (b->IsEvent)
            s.Blocks.SetBlockStatus(*b, StatusEventReady);
        else if (!(b->BlockStatus == StatusOperating && !b->ActiveInPhase))
            s.Blocks.SetBlockStatus(*b, StatusOperating);
    }
    for (RBDNodeObj* n : nodes_)
        if (n->NodeStatus != NodeGood)
            n->SetStatus(s, NodeGood);
}

// Everything bound to the kernel or to the diagram's elements goes; the
// statistics over runs and per element stay readable for the final results.
void RunDriver::DisposeRunObjects()
{
    Simulation& s = s_;
    // Each block record is emptied except its costs, which the final results still read; the list
    // keeps one record per block.
    for (BlockRun& run : s.Blocks.Runs) {
        const BlockCosts costs = run.Costs;
        run = BlockRun{};
        run.Costs = costs;
    }
    s.Pools.Units.clear();
    s.Pools.Levels.clear();
    s.System.Dependents.clear();
    s.CustomStockBlocks.clear();
    // The phase nodes show their K of N before Phases.ClearAll empties the list that names them.
    if (s.PhaseSimulationOn)
        for (RBDNodeObj* n : s.Phases.Nodes)
            n->ShowKofN(n->NodeK, n->InLinks);
    CloseOutputFiles();
    s.Phases.ClearAll();
    s.System.UpTrigger.reset();
    s.SimSystem.reset();
    s.Gens.Dispose();
    s.Stats.CurrentSampleStats = nullptr;
    // The chooser goes last among the kernel objects; blocks_ and nodes_ are emptied so no pointer
    // outlives the run.
    s.Run.Chooser.reset();
    blocks_.clear();
    nodes_.clear();
}

} // namespace

bool RunSimulation(Simulation& sim, double stopValue, double statsStart, double timeScale,
                   int runs, int /*numObjects*/)
{
    // Input and option checks are both run so all errors are shown in one alert; any error returns
    // false before anything is set up.
    std::vector<std::string> errors = CheckRunInputs(sim.Doc, sim.Pools.Table);
    for (std::string& e : CheckRunOptions(sim.Options))
        errors.push_back(std::move(e));
    if (!errors.empty()) {
        sim.Host.ShowAlert(FormatErrorLines(errors), false, false, true);
        return false;
    }
    try {
        // The driver is a temporary: its lists last only for this call.
        RunDriver(sim, stopValue, statsStart, timeScale, runs).Run();
    } catch (...) {
        // The files written so far end mid-run: say so before the error goes on.
        sim.OutputFilesIncomplete = CloseUnfinishedOutputFiles(sim).empty() ? 0 : 1;
        // The exception is passed on unchanged after the files are closed and the flag is set.
        throw;
    }
    return true;
}

} // namespace kelvor
