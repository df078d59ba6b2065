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

constexpr int kSystemStreamCount = 4;
constexpr int kFirstSystemStream = 7;

// Runs of more than this many without animation show no per-run texts.
constexpr int kMaxRunsWithDisplays = 10;

class RunDriver {
public:
    RunDriver(Simulation& sim, double stopValue, double statsStart, double timeScale, int runs)
        : s_(sim), stopValue_(stopValue), statsStart_(statsStart), timeScale_(timeScale),
          runs_(runs)
    {
    }

    void Run()
    {
        SetUp();
        while (s_.RunNumber <= runs_) {
            StartRun();
            s_.Kernel.SetStepHookChangesRun(s_.Host.StepChangesRun());
            s_.Kernel.StartSimulation();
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
    void RestoreColours();
    void DisposeRunObjects();

    // The output-file prompts and the end-of-run and final reports.
    void OpenOutputFiles()
    {
        kelvor::OpenOutputFiles(s_);
        // A cancelled node report switches its node timing off (node
        // statistics for the nodes' availability stay on).
        s_.PathState.NodeReportOn = s_.Options.NodeReportOn != 0;
    }
    void RecordEndOfRun()
    {
        Simulation& s = s_;
        kelvor::RecordEndOfRun(s, s.AoOverRuns.Value, s.MTBDEOverRuns.Value, s.MDTOverRuns.Value,
                               s.MTBMOverRuns.Value, s.MRTOverRuns.Value, s.GreenPctOverRuns.Value,
                               s.YellowPctOverRuns.Value, s.RedPctOverRuns.Value);
    }
    void ShowFinalResults() { kelvor::ShowFinalResults(s_); }
    void CloseOutputFiles() { s_.OutputFilesIncomplete = kelvor::CloseOutputFiles(s_) ? 0 : 1; }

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
    std::vector<RBDBlockObj*> blocks_; // by block number
    std::vector<RBDNodeObj*> nodes_;   // by node number
};

// ---- set-up ------------------------------------------------------------------------------------

void RunDriver::SetUp()
{
    Simulation& s = s_;
    for (ObservedReal* r : {&s.AoOverRuns, &s.MTBDEOverRuns, &s.MDTOverRuns, &s.MTBMOverRuns,
                            &s.MRTOverRuns, &s.EndValueOverRuns, &s.GreenPctOverRuns,
                            &s.YellowPctOverRuns, &s.RedPctOverRuns}) {
        r->Value = 0.0;
        r->Stats.Reset();
    }
    s.ComponentFailureRuns = 0;

    s.RunStopValue = stopValue_;
    s.RunStatsStart = statsStart_;
    s.HasPools = 0;
    s.RunEndedEarly = 0;
    s.FinalResultsWanted = 1;
    s.IncludeRun = 1;
    s.StatisticsStarted = 0;
    s.GatheringStats = 0;
    s.OutOfSpares = 0;
    s.PerRunDisplays = 1;
    s.RunResultLabelsOn = 1;
    s.RunsCounted = 0;
    s.DrawAlerts.Clear();

    RunPathState& paths = s.PathState;
    paths.AnimationOn = s.Options.AnimationOn != 0;
    paths.PhaseSimulationOn = s.PhaseSimulationOn != 0;
    paths.NodeStatsOn = s.Options.NodeStatsOn != 0;
    paths.NodeReportOn = s.Options.NodeReportOn != 0;
    s.SetSimEnded(false);

    s.SimChooser = std::make_unique<RBDSimControlObj>(s.Kernel);
    s.SimSystem = std::make_unique<SystemObj>(s);
    s.SystemDependents.clear();
    s.CustomStockBlocks.clear();
    for (auto* queue : {&s.PhasedBlocks, &s.PhaseUpBlocks, &s.PhaseDownBlocks,
                        &s.PhaseStressBlocks})
        queue->clear();
    for (auto* queue : {&s.PhasedNodes, &s.PhaseUpNodes, &s.PhaseDownNodes})
        queue->clear();
    s.SystemUpTrigger = std::make_unique<sim::TriggerObj>(s.Kernel);

    for (int k = 0; k < kSystemStreamCount; ++k) {
        auto gen = std::make_unique<RandomGenObj>(&s.DrawAlerts);
        gen->SetSeed(rnd::FetchSeed(s.Doc.SystemStreams[static_cast<std::size_t>(k)]));
        s.SystemGens[static_cast<std::size_t>(k)] = std::move(gen);
    }

    const auto numBlocks = static_cast<std::size_t>(s.Doc.NumBlocks);
    s.BlockRuns.clear();
    s.BlockRuns.resize(numBlocks);
    paths.ResetLinkCounts(s.Doc.NumLinks);

    OpenOutputFiles();

    SetUpBlocks();
    SetUpNodes();
    SetUpStocksAndPools();

    const auto numNodes = static_cast<std::size_t>(s.Doc.NumNodes);
    if (paths.KeepsNodeTimes()) {
        paths.ResetNodeTimes(s.Doc.NumNodes);
        for (auto* list : {&s.NodeGreenPctStats, &s.NodeYellowPctStats, &s.NodeRedPctStats,
                           &s.NodeAoStats})
            list->assign(numNodes, stats::SampleStatistic());
    }
    if (s.Options.CostAnalysisOn) {
        for (auto* list : {&s.BlockOpCostStats, &s.BlockRepairCostStats, &s.BlockSpareCostStats})
            list->assign(numBlocks, stats::SampleStatistic());
        if (s.HasPools) {
            s.PoolSpareCost.assign(static_cast<std::size_t>(s.NumPools()), 0.0);
            s.PoolSpareCostStats.assign(static_cast<std::size_t>(s.NumPools()),
                                        stats::SampleStatistic());
        }
    }

    s.SimulationTitle = text::PrintableText(s.Doc.ModelName) + " simulation";
    s.AnimationTimeScale = timeScale_;
    WriteHeadings();

    if (runs_ > kMaxRunsWithDisplays && !s.Options.AnimationOn) {
        s.PerRunDisplays = 0;
        s.RunResultLabelsOn = 0;
    }

    s.AoSampleCount = 0;
    s.AoSampleStats.clear();
    s.CurrentSampleStats = nullptr;
    if (s.Options.AoGraphOn && s.Options.AoPlotInterval > 0.0) {
        // Counted in 64 bits: a long run with a short interval must not
        // overflow; the graphs keep at most kMaxAoGraphPoints samples.
        const long long count = rnd::TruncToInt64(s.RunStopValue / s.Options.AoPlotInterval);
        s.AoSampleCount = static_cast<int>(std::clamp<long long>(count, 0, kMaxAoGraphPoints));
        s.AoSampleStats.resize(static_cast<std::size_t>(s.AoSampleCount));
    }

    s.RunNumber = 1;
    s.SimChooser->EnableChooseNextActivity(true);
    s.ChooserActive = 1;
}

void RunDriver::SetUpBlocks()
{
    Simulation& s = s_;
    blocks_.clear();
    for (int i = 1; i <= s.Doc.NumBlocks; ++i) {
        RBDBlockObj& b = s.Block(i);
        blocks_.push_back(&b);
        s.InitBlockForRun(b);
        const auto at = static_cast<std::size_t>(i - 1);
        Simulation::BlockRun& run = s.BlockRuns[at];
        if (b.UsesPhases && s.PhaseSimulationOn) {
            s.PhasedBlocks.push_back(&b);
            if (s.Doc.NumPhases > 0)
                run.PhaseTrigger = std::make_unique<sim::TriggerObj>(s.Kernel);
        }
        if (b.SparingType == SparingOwnStock)
            s.CustomStockBlocks.push_back(&b);
        if (b.FailureStream < kFirstSystemStream) {
            run.FailureGen = std::make_unique<RandomGenObj>(&s.DrawAlerts);
            run.FailureGen->SetSeed(rnd::FetchSeed(b.FailureStream));
        }
        if (b.RepairStream < kFirstSystemStream) {
            run.RepairGen = std::make_unique<RandomGenObj>(&s.DrawAlerts);
            run.RepairGen->SetSeed(rnd::FetchSeed(b.RepairStream));
        }
    }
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
            s.PhasedNodes.push_back(&n);
    }
}

void RunDriver::SetUpStocksAndPools()
{
    Simulation& s = s_;
    const auto numBlocks = static_cast<std::size_t>(s.Doc.NumBlocks);
    const int numPools = s.NumPools();

    // The block records are fresh (made in SetUp); the pools are made here.
    s.PoolObjects.clear();
    s.PoolLevels.clear();
    for (auto* list : {&s.SpareAvgStats, &s.SpareMinStats, &s.SpareMaxStats, &s.SpareWaitStats,
                       &s.SpareEndStats})
        list->clear();

    if (!s.CustomStockBlocks.empty() || numPools > 0) {
        for (auto* list : {&s.SpareAvgStats, &s.SpareMinStats, &s.SpareMaxStats,
                           &s.SpareWaitStats, &s.SpareEndStats})
            list->assign(numBlocks + static_cast<std::size_t>(numPools), stats::SampleStatistic());
    }
    if (!s.CustomStockBlocks.empty()) {
        for (std::size_t i = 0; i < numBlocks; ++i)
            s.BlockRuns[i].StockLevel = NewLevel();
        for (RBDBlockObj* b : s.CustomStockBlocks)
            s.RunOf(*b).SpareStock = std::make_unique<sim::ResourceObj>(s.Kernel);
    }
    if (numPools >= 1) {
        s.HasPools = 1;
        for (int j = 1; j <= numPools; ++j) {
            s.PoolObjects.push_back(std::make_unique<PoolObj>(s, j));
            s.PoolLevels.push_back(NewLevel());
        }
    }
}

void RunDriver::WriteHeadings()
{
    Simulation& s = s_;
    auto heading = [&s](text::OutStream& file, const char* title) {
        file.Write(title);
        file.Write(s.SimulationTitle);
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
    const std::string runText = text::FormatInt(s.RunNumber, 0);

    if (s.RunNumber == 2)
        s.Host.SetStatusPane(4, "Results of Last Run:");
    if (s.Options.AnimationOn && s.Host.StatusDisplayOn())
        s.Host.SetFace(1);
    s.Host.SetStatusPane(1, "Run " + runText + " of " + text::FormatInt(runs_, 0));
    if (s.PerRunDisplays)
        s.Host.SetStatusPane(2, StopsByTime() ? "0% complete" : "0 system failure(s)");
    if (EventLogOn()) {
        Log().WriteLn();
        Log().Write("Starting Run " + runText);
        Log().WriteLn();
        Log().WriteLn();
    }

    s.Kernel.ResetSimTime(0.0);
    s.SystemFailures = 0;
    s.LastColourChange = s.LastSystemTransition = s.LastComponentFailure = s.Kernel.SimTime();
    s.SimSystem->InitStatus();
    s.NumFailedBlocks = 0;
    s.PathState.ResetLinkCounts(s.Doc.NumLinks);
    s.CurrentPhase = 1;

    if (s.Options.AnimationOn)
        for (const auto& link : s.Doc.Links)
            if (link->LinkState == 0)
                link->SetState(1);

    PrepareBlocks();
    for (RBDNodeObj* n : nodes_)
        n->ResetForRun(s);
    PreparePools();
    s.GatheringStats = 0;
    ScheduleRunControl();
    s.Host.SetArrowCursor();
    if (s.PhaseSimulationOn)
        s.TellSystem(methods::ControlPhaseChanges, 0.0);
    s.SetSimEnded(false);
}

void RunDriver::PrepareBlocks()
{
    Simulation& s = s_;
    const bool haveStocks = !s.CustomStockBlocks.empty();
    for (RBDBlockObj* b : blocks_) {
        Simulation::BlockRun& run = s.RunOf(*b);
        s.ResetBlockForRun(*b);
        if (haveStocks)
            *run.StockLevel = b->InitialStock;
        s.TellBlock(*b, b->IsEvent ? methods::ConductEvent : methods::BlockLife(*b), 0.0);

        if (b->SparingType == SparingOwnStock && haveStocks) {
            sim::ResourceObj& stock = *run.SpareStock;
            stock.Create(b->InitialStock);
            stock.SetRequestStatistics(true);
            ObservedLevel& level = *run.StockLevel;
            level = stock.FreeUnits();
            level.Stats.Reset();
            if (SparesCanArrive(b->NewSpares, b->ArrivalInterval))
                s.TellBlock(*b, methods::GenerateSpares, 0.0);
        }
    }
}

void RunDriver::PreparePools()
{
    Simulation& s = s_;
    if (!s.HasPools)
        return;
    for (int j = 1; j <= s.NumPools(); ++j) {
        const auto at = static_cast<std::size_t>(j - 1);
        const SparePoolObj& record = *s.PoolTable[at];
        PoolObj& pool = *s.PoolObjects[at];
        pool.Create(record.PoolUnits);
        pool.SetRequestStatistics(true);
        ObservedLevel& level = *s.PoolLevels[at];
        level = pool.FreeUnits();
        level.Stats.Reset();
        if (SparesCanArrive(record.PoolNewSpares, record.PoolArrivalInterval))
            s.TellPool(j, methods::PoolGenerateSpares, 0.0);
        pool.ResetCounter();
        if (s.Options.CostAnalysisOn)
            s.PoolSpareCost[at] = 0.0;
    }
}

void RunDriver::ScheduleRunControl()
{
    Simulation& s = s_;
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
        if (s.PerRunDisplays)
            s.TellUpdateSimStatus(0.0);
        s.TellCallEndSimulation(s.RunStopValue, false, true);
        if (s.RunStatsStart > 0.0000001)
            s.TellSystem(methods::ResetAllStatistics, s.RunStatsStart);
        else
            s.GatheringStats = 1;
    } else if (rnd::TruncToInt64(s.RunStatsStart) == 0) {
        // Otherwise the end node starts the statistics at that failure count.
        s.GatheringStats = 1;
    }
}

void RunDriver::EndRun()
{
    Simulation& s = s_;
    if (s.RunEndedEarly && s.RunNumber == 1) {
        // An early end keeps a first run cut short; an abort does not.
        s.RunsCounted = 1;
        s.IncludeRun = s.FinalResultsWanted;
    } else if (s.RunEndedEarly) {
        s.IncludeRun = 0;
        s.RunsCounted = s.RunNumber - 1;
    } else {
        s.RunsCounted = s.RunNumber;
    }

    s.SimSystem->ChangeStatus(3); // closes the last colour interval

    if (EventLogOn()) {
        Log().WriteLn();
        Log().WriteLn();
        Log().WriteReal(s.Kernel.SimTime(), 0, 6);
        Log().Write(s.RunEndedEarly ? "       Simulation Aborted" : "       Simulation Terminated");
        Log().WriteLn();
        Log().WriteLn();
    }

    if (s.IncludeRun) {
        RecordRunFigures();
        RecordEndOfRun();
    } else if (EventLogOn()) {
        Log().WriteLn();
        Log().Write("Statistics from this run were not included in the Final Results");
        Log().WriteLn();
    }

    s.SysStats.ResetAll();
    if (s.ChooserActive) {
        s.SimChooser->EnableChooseNextActivity(false);
        s.ChooserActive = 0;
    }

    if (EventLogOn()) {
        Log().WriteLn();
        Log().WriteLn();
        Log().Write("    End of  Run #" + text::FormatInt(s.RunNumber, 0));
        Log().WriteLn();
        Log().WriteLn();
        Log().Write(std::string(50, '*'));
        Log().WriteLn();
        Log().WriteLn();
    }

    s.RunNumber = s.RunEndedEarly ? runs_ + 1 : s.RunNumber + 1;
}

// The system figures of a counted run, fed to the statistics over runs.
void RunDriver::RecordRunFigures()
{
    Simulation& s = s_;
    const SystemStatistics& st = s.SysStats;
    const double t = s.Kernel.SimTime();
    const double g = st.GreenInterval.Stats.Sum();
    const double y = st.YellowInterval.Stats.Sum();
    const double r = st.RedInterval.Stats.Sum();
    const double total = g + y + r;

    const double ao = total == 0.0 ? 1.0 : (g + y) / total;
    s.AoOverRuns = ao;

    const long long downings = st.RedInterval.Stats.Count();
    if (downings < 1) {
        s.MTBDEOverRuns = t;
    } else {
        s.MTBDEOverRuns = (g + y) / static_cast<double>(downings);
        s.MDTOverRuns = st.RedInterval.Stats.Mean();
    }

    const long long failures = st.ComponentFailureGap.Stats.Count();
    if (failures < 1) {
        s.MTBMOverRuns = t;
    } else {
        ++s.ComponentFailureRuns;
        s.MTBMOverRuns = (g + y) / static_cast<double>(failures);
        // A run whose repairs were all still going on at its end has no
        // repair time to tell; a 0 would pull the mean down.
        if (st.ComponentRepairTime.Stats.Count() >= 1)
            s.MRTOverRuns = st.ComponentRepairTime.Stats.Mean();
    }

    if (total > 0.0) {
        const double greenPct = g * 100.0 / total;
        s.GreenPctOverRuns = greenPct;
        s.YellowPctOverRuns = y * 100.0 / total;
        s.RedPctOverRuns = r * 100.0 / total;
        if (s.Options.AoGraphOn && s.AoGraphKind == 1) {
            s.Host.AddChartPoint(ChartId::AoChart, 1, t, 1.0);
            s.Host.AddChartPoint(ChartId::AoChart, 2, t, ao);
            s.Host.AddChartPoint(ChartId::AoChart, 3, t, greenPct * 0.01);
            s.Host.RedrawChart(ChartId::AoChart);
        }
    } else {
        // No time recorded (the statistics started at the stop time): the
        // run is all green, as its Ao of 1 says.
        s.GreenPctOverRuns = 100.0;
        s.YellowPctOverRuns = 0.0;
        s.RedPctOverRuns = 0.0;
    }

    s.EndValueOverRuns =
        StopsByTime() ? static_cast<double>(st.DowningGap.Stats.Count()) : total;

    if (s.GatheringStats && s.Options.AoPlotFileOn) {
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
    if (s.FinalResultsWanted) {
        ShowFinalResults();
        s.ResultsAvailable = 1;
    }
    if (s.Options.AnimationOn)
        RestoreColours();
    DisposeRunObjects();

    if (s.SimAbortRequested) {
        s.SimAbortRequested = 0;
        return;
    }
    s.Host.WaitForExit();
}

void RunDriver::RestoreColours()
{
    Simulation& s = s_;
    for (const auto& link : s.Doc.Links)
        if (link->LinkState == 0)
            link->SetState(1);
    for (RBDBlockObj* b : blocks_) {
        if (b->IsEvent)
            s.SetBlockStatus(*b, StatusEventReady);
        else if (!(b->BlockStatus == StatusOperating && !b->ActiveInPhase))
            s.SetBlockStatus(*b, StatusOperating);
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
    for (Simulation::BlockRun& run : s.BlockRuns) {
        const Simulation::BlockCosts costs = run.Costs;
        run = Simulation::BlockRun{};
        run.Costs = costs;
    }
    s.PoolObjects.clear();
    s.PoolLevels.clear();
    s.SystemDependents.clear();
    s.CustomStockBlocks.clear();
    if (s.PhaseSimulationOn) {
        s.PhasedBlocks.clear();
        for (RBDNodeObj* n : s.PhasedNodes)
            n->ShowKofN(n->NodeK, n->InLinks);
        s.PhasedNodes.clear();
    }
    CloseOutputFiles();
    for (auto* queue : {&s.PhasedBlocks, &s.PhaseUpBlocks, &s.PhaseDownBlocks,
                        &s.PhaseStressBlocks})
        queue->clear();
    for (auto* queue : {&s.PhasedNodes, &s.PhaseUpNodes, &s.PhaseDownNodes})
        queue->clear();
    s.SystemUpTrigger.reset();
    s.SimSystem.reset();
    for (auto& gen : s.SystemGens)
        gen.reset();
    s.CurrentSampleStats = nullptr;
    s.SimChooser.reset();
    blocks_.clear();
    nodes_.clear();
}

} // namespace

bool RunSimulation(Simulation& sim, double stopValue, double statsStart, double timeScale,
                   int runs, int /*numObjects*/)
{
    std::vector<std::string> errors = CheckRunInputs(sim.Doc, sim.PoolTable);
    for (std::string& e : CheckRunOptions(sim.Options))
        errors.push_back(std::move(e));
    if (!errors.empty()) {
        sim.Host.ShowAlert(FormatErrorLines(errors), false, false, true);
        return false;
    }
    try {
        RunDriver(sim, stopValue, statsStart, timeScale, runs).Run();
    } catch (...) {
        // The files written so far end mid-run: say so before the error goes on.
        sim.OutputFilesIncomplete = CloseUnfinishedOutputFiles(sim).empty() ? 0 : 1;
        throw;
    }
    return true;
}

} // namespace kelvor
