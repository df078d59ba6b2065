// The report writers: the outputs of a simulation after each counted run
// (status bar, per-run data files, end-of-run and spare reports, observations
// over runs) and after the last run (final results, node report, cost report).

#include "engine/Reports.h"

#include "platform/random/RandomStream.h"
#include "platform/text/NumberText.h"
#include "platform/text/Utf8Text.h"

#include <algorithm>
#include <functional>
#include <string_view>

namespace kelvor {

namespace {

using text::OutStream;
using Stat = stats::SampleStatistic;

long long Cut(double x)
{
    return rnd::TruncToInt64(x);
}

void Line(OutStream& out, std::string_view text)
{
    out.Write(text);
    out.WriteLn();
}

void LineEnds(OutStream& out, int count)
{
    for (int i = 0; i < count; ++i)
        out.WriteLn();
}

// ---- status bar and per-run data files ----------------------------------------------------------

struct RunFigures {
    double t; // the run's end time
    double ao, mtbde, mdt, mtbm, mrt, green, yellow, red;
    bool systemFailed;    // a system failure was recorded
    bool systemDownTime;  // a red interval (a down time) was recorded
    bool componentFailed; // a component failure was recorded
    bool repairDone;      // a component repair was completed
};

// Sets status panes 5 to 9 from the run's figures. MTBDE and MTBM show ">" and the run's end time
// as a lower bound when no such event happened. MDT and MRT show "n/a" when they have no figure.
// Every value goes through ShortNumber to keep the panes narrow. For example, an end time of
// 25000.5 gives ">25000.500000", whose first six characters hold no ".", so the pane reads "MTBDE:
// >25000".
void ShowRunResults(Simulation& s, const RunFigures& f)
{
    EngineHost& host = s.Host;
    const std::string endTime = ">" + RealText(f.t);
    // Cuts the six-decimal text to six characters, so an availability of 0.987654 reads "Ao:
    // 0.9876".
    host.SetStatusPane(5, "Ao: " + RealText(f.ao).substr(0, 6));
    host.SetStatusPane(6, "MTBDE: " + ShortNumber(f.systemFailed ? RealText(f.mtbde) : endTime));
    host.SetStatusPane(7, f.systemDownTime ? "MDT: " + ShortNumber(RealText(f.mdt)) : "MDT: n/a");
    host.SetStatusPane(8, "MTBM: " + ShortNumber(f.componentFailed ? RealText(f.mtbm) : endTime));
    host.SetStatusPane(9, f.repairDone ? "MRT: " + ShortNumber(RealText(f.mrt)) : "MRT: n/a");
}

// Writes one line to each per-run data file the options turn on. The MDT and MRT files skip runs
// without a down time or a completed repair, so they can hold fewer lines than there were runs.
void WriteRunDataFiles(Simulation& s, const RunFigures& f)
{
    const SimOptions& o = s.Options;
    OutputFiles& files = s.Files;
    // Writes a real with six decimals in a field of `width` places, then ends the line (15 places
    // for times between events and end time, 12 for MDT and MRT).
    auto real = [](OutStream& out, double x, int width) {
        out.WriteReal(x, width, 6);
        out.WriteLn();
    };
    // The availability file uses the nine-digit form of AoText, not six decimals.
    if (o.AoFileOn)
        Line(files.AoFile, AoText(f.ao));
    if (o.MTBDEFileOn)
        real(files.MTBDEFile, f.mtbde, 15);
    if (o.MDTFileOn && f.systemDownTime)
        real(files.MDTFile, f.mdt, 12);
    if (o.MTBMFileOn)
        real(files.MTBMFile, f.mtbm, 15);
    if (o.MRTFileOn && f.repairDone)
        real(files.MRTFile, f.mrt, 12);
    if (o.EndSimTimeFileOn)
        real(files.EndSimTimeFile, f.t, 15);
}

// ---- end-of-run report ----------------------------------------------------------------------------

// A row of the end-of-run report: the label, mean, minimum, maximum and the
// standard deviation (or "n/a" below two observations).
std::string ReportRow(const char* label, const Stat& s)
{
    // Lays out the label in 23 places and two blanks, then three 12-place cells (10 for the real,
    // 2 blanks), then the standard deviation in 10 places.
    return Pad(label, 23) + "  " + ReportCell(s.Mean()) + ReportCell(s.Min()) +
           ReportCell(s.Max()) + Pad(StdDevText(s), 10);
}

// Appends this run's section to the end-of-run report: counts, then the rows of downing gaps, down
// times, component failure gaps and repair times, then the availability and the colour shares.
// Each row is replaced by a "No ...!" line when its statistic has no observation.
void WriteEndOfRunReport(Simulation& s, const RunFigures& f)
{
    OutStream& r = s.Files.EndOfRunReportFile;
    const SystemStatistics& st = s.SysStats;

    r.WriteLn();
    Line(r, "End of Run #" + IntText(s.Run.Number));
    r.WriteLn();
    Line(r, "  Ending SimTime= " + RealText(f.t));
    Line(r, "  Number of system failures = " + IntText(st.SystemFailures()));
    Line(r, "  Number of component failures = " + IntText(st.ComponentFailureGap.Stats.Count()));
    r.WriteLn();
    // The 25 blanks put "Mean" above the first cell, which starts after the 23-place label and its
    // two blanks.
    Line(r, std::string(25, ' ') + "Mean        Minimum     Maximum     St.Dev");
    r.WriteLn();

    const Stat& gaps = st.DowningGap.Stats;
    if (gaps.Count() < 1) {
        Line(r, "No System Failures!");
    } else {
        Line(r, "Time Between");
        // The mean cell takes the MTBDE figure passed in, while the minimum and maximum come from
        // the recorded downing gaps.
        r.Write(Pad("Downing Events", 23) + "  " + ReportCell(f.mtbde) + ReportCell(gaps.Min()) +
                ReportCell(gaps.Max()) +
                (gaps.Count() >= 2 ? Pad(RealText(gaps.StdDev()), 10) : Pad("n/a", 12)));
        r.WriteLn();
    }
    r.WriteLn();

    // Red intervals are the system's down times, so their count tells whether any system repair
    // happened.
    if (st.RedInterval.Stats.Count() < 1) {
        Line(r, "No System Repairs!");
    } else {
        Line(r, ReportRow("Down Times", st.RedInterval.Stats));
        r.WriteLn();
    }

    if (st.ComponentFailureGap.Stats.Count() < 1) {
        Line(r, "No Component Failures!");
    } else {
        Line(r, "Total Time Between");
        Line(r, ReportRow("Component Failures", st.ComponentFailureGap.Stats));
    }
    r.WriteLn();

    if (st.ComponentRepairTime.Stats.Count() < 1) {
        r.Write("No Component Repairs!");
    } else {
        Line(r, ReportRow("Component Repair Times", st.ComponentRepairTime.Stats));
        r.WriteLn();
    }
    r.WriteLn();

    Line(r, "Availability = " + AoText(f.ao));
    Line(r, "MTBMC        = " + RealText(f.mtbm));
    Line(r, "GreenTime    = " + RealText(f.green) + "%");
    Line(r, "YellowTime   = " + RealText(f.yellow) + "%");
    Line(r, "RedTime      = " + RealText(f.red) + "%");
    r.WriteLn();
}

// ---- stocks and pools at the end of a run ------------------------------------------------------------

struct StockFigures {
    double average;
    long long minimum, maximum, ending, waits;
};

// The five figures of an own stock or a pool, observed into entry `entry`
// (a block number, or NumBlocks + pool index), after which the stock is
// cleared for the next run.
StockFigures RecordStock(Simulation& s, int entry, sim::ResourceObj& stock, ObservedLevel& level)
{
    // Zero-initialised, so every figure has a value before it is filled.
    StockFigures f{};
    f.average = level.Stats.Mean();
    // The observed minimum and maximum levels are cut to whole unit counts for the report.
    f.minimum = Cut(level.Stats.Min());
    f.maximum = Cut(level.Stats.Max());
    // The ending figure is the units still free when the run stops.
    f.ending = stock.FreeUnits();
    // A request that waited changed the queue twice: in and out (a request
    // still waiting at the stop left the queue when the kernel dropped it).
    f.waits = (stock.RequestChangeCount() + stock.WaitingRequests()) / 2;

    // Blocks and pools share the spare lists: a block observes at its number, and a pool at
    // NumBlocks plus its index, so both kinds sit in one list without overlap.
    RunPathState::Entry(s.Stats.SpareAvgStats, entry, "spare statistics").Observe(f.average);
    RunPathState::Entry(s.Stats.SpareMinStats, entry, "spare statistics")
        .Observe(static_cast<double>(f.minimum));
    RunPathState::Entry(s.Stats.SpareMaxStats, entry, "spare statistics")
        .Observe(static_cast<double>(f.maximum));
    RunPathState::Entry(s.Stats.SpareEndStats, entry, "spare statistics")
        .Observe(static_cast<double>(f.ending));
    RunPathState::Entry(s.Stats.SpareWaitStats, entry, "spare statistics")
        .Observe(static_cast<double>(f.waits));

    // Must come after all five figures are read, since they come from this stock and its level,
    // which are reset here for the next run.
    stock.Clear();
    level.Stats.Reset();
    return f;
}

// `endingLabel` carries its own blanks and "=", because the block and pool labels differ in width.
// The name is made printable before it is written.
void WriteStockLines(OutStream& out, const std::string& name, const StockFigures& f,
                     const char* what, const char* endingLabel)
{
    const std::string indent(12, ' ');
    out.WriteLn();
    Line(out, text::PrintableText(name));
    Line(out, indent + "Average Number Of " + what + " = " + RealText(f.average));
    Line(out, indent + "Minimum Number Of " + what + " = " + IntText(f.minimum));
    Line(out, indent + "Maximum Number Of " + what + " = " + IntText(f.maximum));
    Line(out, indent + endingLabel + IntText(f.ending));
    Line(out, indent + "Number of Waits          = " + IntText(f.waits));
    out.WriteLn();
}

// Observes the end-of-run figures of every own stock and pool and clears them for the next run,
// whether or not the spare report is on. The option only decides whether the lines are written.
void RecordSparing(Simulation& s)
{
    const bool report = s.Options.SpareReportOn != 0;
    OutStream& out = s.Files.SpareReportFile;
    if (report) {
        LineEnds(out, 2);
        Line(out, "                   Results of Run #" + IntText(s.Run.Number));
        out.WriteLn();
        Line(out, "   Individual Block  End of Run  Sparing Information");
        out.WriteLn();
        Line(out, "      * Average Number Of Spares is the time weighted average");
        Line(out, "          of the number of spares in stock");
        out.WriteLn();
    }

    // Each block with its own stock must have a run-time stock and level by now; a missing one
    // throws std::logic_error.
    for (RBDBlockObj* b : s.CustomStockBlocks) {
        BlockRun& run = s.Blocks.RunOf(*b);
        auto& stock = run.SpareStock;
        auto& level = run.StockLevel;
        if (!stock || !level)
            throw std::logic_error("block " + b->BlockName + " has no spare stock");
        // The block's Id is its entry in the spare statistics.
        const StockFigures f = RecordStock(s, b->Id, *stock, *level);
        if (report)
            WriteStockLines(out, b->BlockName, f, "Spares", "Ending Number Of Spares  = ");
    }

    if (s.Pools.HasPools) {
        if (report) {
            out.WriteLn();
            Line(out, "   Spare and Resource Pool End of Run Statistics");
        }
        // Pools are numbered from 1, while Table is indexed from 0, hence j - 1 below.
        for (int j = 1; j <= s.NumPools(); ++j) {
            auto& pool = RunPathState::Entry(s.Pools.Units, j, "run-time pool");
            auto& level = RunPathState::Entry(s.Pools.Levels, j, "level of pool");
            if (!pool || !level)
                throw std::logic_error("pool " + std::to_string(j) + " has no run-time units");
            const StockFigures f = RecordStock(s, s.Doc.NumBlocks + j, *pool, *level);
            if (report)
                WriteStockLines(out, s.Pools.Table[static_cast<std::size_t>(j - 1)]->PoolName, f,
                                "Spares/Resources", "Ending Number Of Spares/Resources  = ");
        }
    }
    // Closes this run's section of the spare report with a row of 66 asterisks.
    if (report)
        Line(out, std::string(66, '*'));
}

// ---- nodes and costs -------------------------------------------------------------------------------------

void RecordNodeShares(Simulation& s)
{
    // For each node but the start node, observes this run's green, yellow and red shares in
    // percent and its availability, (green + yellow) / total. For example, 90, 5 and 5 time units
    // give 90 %, 5 %, 5 % and an availability of 0.95.
    RunPathState& paths = s.PathState;
    for (int i = 1; i <= s.Doc.NumNodes; ++i) {
        if (s.Node(i).NodeKind == NodeKindStart)
            continue;
        const double g = RunPathState::Entry(paths.NodeGreenTime, i, "node");
        const double y = RunPathState::Entry(paths.NodeYellowTime, i, "node");
        const double r = RunPathState::Entry(paths.NodeRedTime, i, "node");
        const double total = g + y + r;
        // A node with no recorded time counts as fully green with availability 1.
        double shares[4] = {100.0, 0.0, 0.0, 1.0};
        if (total > 0.0) {
            shares[0] = g / total * 100.0;
            shares[1] = y / total * 100.0;
            shares[2] = r / total * 100.0;
            shares[3] = (g + y) / total;
        }
        RunPathState::Entry(s.Stats.NodeGreenPctStats, i, "node statistics").Observe(shares[0]);
        RunPathState::Entry(s.Stats.NodeYellowPctStats, i, "node statistics").Observe(shares[1]);
        RunPathState::Entry(s.Stats.NodeRedPctStats, i, "node statistics").Observe(shares[2]);
        RunPathState::Entry(s.Stats.NodeAoStats, i, "node statistics").Observe(shares[3]);
    }
}

// Observes each block's operating, repair and spare cost of this run. Non-cold pools also observe
// their spare cost; cold-standby pools get no observation.
void RecordCosts(Simulation& s)
{
    for (int i = 1; i <= s.Doc.NumBlocks; ++i) {
        const BlockCosts& costs = s.Blocks.RunOf(i).Costs;
        RunPathState::Entry(s.Stats.BlockOpCostStats, i, "cost statistics").Observe(costs.Operating);
        RunPathState::Entry(s.Stats.BlockRepairCostStats, i, "cost statistics").Observe(costs.Repair);
        RunPathState::Entry(s.Stats.BlockSpareCostStats, i, "cost statistics").Observe(costs.Spare);
    }
    if (!s.Pools.HasPools)
        return;
    for (int j = 1; j <= s.NumPools(); ++j) {
        if (s.Pools.Table[static_cast<std::size_t>(j - 1)]->PoolType == PoolTypeCold)
            continue;
        RunPathState::Entry(s.Stats.PoolSpareCostStats, j, "cost statistics")
            .Observe(RunPathState::Entry(s.Pools.SpareCost, j, "spare cost of pool"));
    }
}

// Where the cost sections take their amounts: one run's costs, or the means
// over the runs.
struct CostAmounts {
    // Each function is called with a block number from 1 to NumBlocks.
    std::function<double(int)> operating, repair, spare; // by block number
    std::function<double(int)> poolSpare;                // by pool index
    bool resourcePoolsCostNothing;                       // at the start (final report)
};

// Twelve places with two decimals. An amount of 100,000,000.00 or more fills all twelve, which is
// the case CostLine handles.
std::string Amount(double x)
{
    return text::FormatReal(x, 12, 2);
}

std::string NameCell(const std::string& name)
{
    // Fifteen places and a blank make 16, the width of the "Block Totals    " caption that starts
    // the totals lines.
    return NameColumn(name, 15) + " ";
}

// One line of cost cells. An amount of 100,000,000.00 or more fills its 12 places;
// it then gets one separating blank where the text before it has none, so the
// columns can still be read apart. Lines whose amounts fit are unchanged.
std::string CostLine(std::initializer_list<std::string> cells)
{
    std::string line;
    for (const std::string& cell : cells) {
        // Example: a name cell ends in a blank, so nothing is added before the amount that follows
        // it. An amount "123456789.00" after "   456789.00" has no blank at either side, so one is
        // inserted.
        if (!line.empty() && !cell.empty() && cell.front() != ' ' && line.back() != ' ')
            line += ' ';
        line += cell;
    }
    return line;
}

// The block, event and pool sections and the grand total.
void WriteCostSections(Simulation& s, OutStream& out, const CostAmounts& c)
{
    // blanks12 stands in for the missing spare column in event lines. blanks24 stands in for the
    // two columns that pool lines lack.
    const std::string blanks12(12, ' ');
    const std::string blanks24(24, ' ');
    double grandTotal = 0.0;

    if (s.Stats.CostHasBlocks) {
        Line(out, "Block_______________InitCost______OpCost"
                  "_____RepCost______SpCost_______Total");
        double sums[5] = {};
        for (int i = 1; i <= s.Doc.NumBlocks; ++i) {
            const RBDBlockObj& b = s.Block(i);
            // Events are left to the event section below, so each block is costed in exactly one
            // section.
            if (b.IsEvent)
                continue;
            // The initial cost comes from the block itself. The other three amounts come from `c`:
            // either this run's costs or the means over runs.
            const double v[4] = {b.InitialCost, c.operating(i), c.repair(i), c.spare(i)};
            const double total = v[0] + v[1] + v[2] + v[3];
            Line(out, CostLine({NameCell(b.BlockName), Amount(v[0]), Amount(v[1]), Amount(v[2]),
                                Amount(v[3]), Amount(total)}));
            for (int k = 0; k < 4; ++k)
                sums[k] += v[k];
            sums[4] += total;
        }
        out.WriteLn();
        Line(out, CostLine({std::string("Block Totals    "), Amount(sums[0]), Amount(sums[1]),
                            Amount(sums[2]), Amount(sums[3]), Amount(sums[4])}));
        LineEnds(out, 2);
        // Each section adds its column of totals to the grand total, and a section that is
        // switched off adds nothing.
        grandTotal += sums[4];
    }

    if (s.Stats.CostHasEvents) {
        Line(out, "Event_______________InitCost____SuccCost"
                  "____FailCost___________________Total");
        double sums[4] = {};
        for (int i = 1; i <= s.Doc.NumBlocks; ++i) {
            const RBDBlockObj& b = s.Block(i);
            if (!b.IsEvent)
                continue;
            // For an event, the operating and repair amounts fill the SuccCost and FailCost
            // columns.
            const double v[3] = {b.InitialCost, c.operating(i), c.repair(i)};
            const double total = v[0] + v[1] + v[2];
            Line(out, CostLine({NameCell(b.BlockName), Amount(v[0]), Amount(v[1]), Amount(v[2]),
                                blanks12, Amount(total)}));
            for (int k = 0; k < 3; ++k)
                sums[k] += v[k];
            sums[3] += total;
        }
        out.WriteLn();
        Line(out, CostLine({std::string("Event Totals    "), Amount(sums[0]), Amount(sums[1]),
                            Amount(sums[2]), blanks12, Amount(sums[3])}));
        LineEnds(out, 2);
        grandTotal += sums[3];
    }

    if (s.Pools.HasPools) {
        Line(out, "Pool________________InitCost____"
                  "NewSparesCost__________________________Total");
        double sums[3] = {};
        for (int j = 1; j <= s.NumPools(); ++j) {
            const SparePoolObj& p = *s.Pools.Table[static_cast<std::size_t>(j - 1)];
            // A pool's initial cost is its units times the unit cost. Resource pools are costed at
            // 0 instead only when the amounts ask for it.
            const double initial = c.resourcePoolsCostNothing && p.PoolType == PoolTypeResource
                                       ? 0.0
                                       : p.PoolUnits * p.PoolCost;
            const bool cold = p.PoolType == PoolTypeCold;
            // A cold-standby pool buys no new spares.
            const double newSpares = cold ? 0.0 : c.poolSpare(j);
            const double total = initial + newSpares;
            Line(out, CostLine({NameCell(p.PoolName), Amount(initial),
                                (cold ? std::string("         N/A") : Amount(newSpares)), blanks24,
                                Amount(total)}));
            sums[0] += initial;
            sums[1] += newSpares;
            sums[2] += total;
        }
        out.WriteLn();
        Line(out, CostLine({std::string("Pool Totals     "), Amount(sums[0]), Amount(sums[1]),
                            blanks24, Amount(sums[2])}));
        LineEnds(out, 2);
        grandTotal += sums[2];
    }

    // The 52 blanks and the 12 places of "Grand Total " bring the amount to column 64, under the
    // Total column of the block lines (16 + 4 x 12).
    Line(out, CostLine({std::string(52, ' '), std::string("Grand Total "), Amount(grandTotal)}));
}

void WriteRunCostData(Simulation& s)
{
    // Appends this run's cost tables to the end-of-run report, inside the run's section before its
    // closing row of asterisks.
    OutStream& out = s.Files.EndOfRunReportFile;
    out.WriteLn();
    Line(out, "Cost Data");
    out.WriteLn();
    // Each function reads this run's figures from the block and pool state at the moment a section
    // asks. The false keeps resource pools' initial cost in the run's figures.
    CostAmounts amounts{[&s](int i) { return s.Blocks.RunOf(i).Costs.Operating; },
                        [&s](int i) { return s.Blocks.RunOf(i).Costs.Repair; },
                        [&s](int i) { return s.Blocks.RunOf(i).Costs.Spare; },
                        [&s](int j) {
                            return RunPathState::Entry(s.Pools.SpareCost, j, "spare cost of pool");
                        },
                        false};
    WriteCostSections(s, out, amounts);
}

} // namespace

// ---- after each counted run -------------------------------------------------------------------------------

void RecordEndOfRun(Simulation& sim, double ao, double mtbde, double mdt, double mtbm,
                    double mrt, double greenPct, double yellowPct, double redPct)
{
    const SystemStatistics& st = sim.SysStats;
    // The kernel's current time is taken as the run's end time, so this must be called before the
    // clock moves on.
    const RunFigures f{sim.Kernel.SimTime(),
                       ao,
                       mtbde,
                       mdt,
                       mtbm,
                       mrt,
                       greenPct,
                       yellowPct,
                       redPct,
                       st.SystemFailures() >= 1,
                       st.RedInterval.Stats.Count() >= 1,
                       st.ComponentFailureGap.Stats.Count() >= 1,
                       st.ComponentRepairTime.Stats.Count() >= 1};

    // Everything below runs in a fixed order. The end-of-run section, then its cost data, then the
    // closing asterisks all append to one file. RecordSparing always runs, because it also clears
    // the stocks and pools for the next run.
    if (sim.Run.ResultLabelsOn)
        ShowRunResults(sim, f);
    WriteRunDataFiles(sim, f);
    if (sim.Options.EndOfRunReportOn)
        WriteEndOfRunReport(sim, f);
    RecordSparing(sim);
    if (sim.PathState.KeepsNodeTimes())
        RecordNodeShares(sim);
    if (sim.Options.CostAnalysisOn) {
        // Cost observations are gathered whenever cost analysis is on, even with the end-of-run
        // report off, since the final cost report uses their means.
        RecordCosts(sim);
        if (sim.Options.EndOfRunReportOn)
            WriteRunCostData(sim);
    }
    if (sim.Options.EndOfRunReportOn) {
        OutStream& r = sim.Files.EndOfRunReportFile;
        r.WriteLn();
        // Ends this run's section of the end-of-run report with 67 asterisks.
        Line(r, std::string(67, '*'));
    }
}

// ---- after the last run --------------------------------------------------------------------------------------

void ShowFinalResults(Simulation& sim)
{
    EngineHost& host = sim.Host;
    // Pane 1 says "Simulation Abridged" when the runs ended early; panes 2 and 3 are blanked.
    host.SetStatusPane(1, sim.Run.EndedEarly ? "Simulation Abridged" : "All runs complete");
    host.SetStatusPane(2, "");
    host.SetStatusPane(3, "");
    host.SetFinishedState();
    // The host plays it only when sound is on and the file exists.
    host.PlaySound("EndSim.wav");

    // The results table is built from the statistics over runs before any node or cost report is
    // written.
    sim.FinalResultsTable = BuildFinalResultsTable(sim);

    // Must come before the ShowAo loop below, since WriteNodeReport is what gives the nodes their
    // availabilities.
    if (sim.PathState.KeepsNodeTimes())
        WriteNodeReport(sim);
    if (sim.Options.NodeStatsOn)
        sim.Doc.Flags.NodeAoShown = 1;
    for (int i = 1; i <= sim.Doc.NumNodes; ++i)
        sim.Node(i).ShowAo();
    if (sim.Options.CostAnalysisOn)
        WriteCostReport(sim);
}

// Only k-of-n and end nodes take part. Each one gets its mean availability over the runs through
// SetAo, whether or not the report is on.
void WriteNodeReport(Simulation& sim)
{
    const bool report = sim.Options.NodeReportOn != 0;
    OutStream& out = sim.Files.NodeReportFile;
    if (report) {
        Line(out, "        Node Report for " + text::PrintableText(sim.Doc.ModelName) +
                      " simulation");
        out.WriteLn();
        Line(out, "Node                  %Green    %Yellow   %Red      Ao      ");
    }
    const std::string gap(4, ' ');
    for (int i = 1; i <= sim.Doc.NumNodes; ++i) {
        RBDNodeObj& n = sim.Node(i);
        if (n.NodeKind != NodeKindKofN && n.NodeKind != NodeKindEnd)
            continue;
        auto mean = [i](std::vector<Stat>& list) {
            return RunPathState::Entry(list, i, "node statistics").Mean();
        };
        const double g = mean(sim.Stats.NodeGreenPctStats);
        const double y = mean(sim.Stats.NodeYellowPctStats);
        const double r = mean(sim.Stats.NodeRedPctStats);
        const double a = mean(sim.Stats.NodeAoStats);
        n.SetAo(a);
        if (report)
            Line(out, NameColumn(n.NodeName, 20) + "  " + Pad(RealText(g), 6) + gap +
                          Pad(RealText(y), 6) + gap + Pad(RealText(r), 6) + gap +
                          Pad(RealText(a), 8));
    }
    // Set after the loop, once every k-of-n and end node holds its mean availability.
    sim.Doc.NodeAoAvailable = 1;
}

void WriteCostReport(Simulation& sim)
{
    OutStream& out = sim.Files.CostReportFile;
    // The title is followed by three line ends: one ends it and two leave blank lines.
    out.Write("        Cost Report for " + text::PrintableText(sim.Doc.ModelName) +
              " simulation");
    LineEnds(out, 3);
    // Returns a function that keeps a reference to the list in sim.Stats and reads the mean of
    // entry i each time a cost section asks.
    auto meanOf = [](std::vector<Stat>& list, const char* what) {
        return [&list, what](int i) { return RunPathState::Entry(list, i, what).Mean(); };
    };
    // A cold-standby pool's statistic has no observation: its mean is 0.
    CostAmounts amounts{meanOf(sim.Stats.BlockOpCostStats, "cost statistics"),
                        meanOf(sim.Stats.BlockRepairCostStats, "cost statistics"),
                        meanOf(sim.Stats.BlockSpareCostStats, "cost statistics"),
                        meanOf(sim.Stats.PoolSpareCostStats, "cost statistics"), true};
    // The true costs resource pools' initial units at 0 in the final report.
    WriteCostSections(sim, out, amounts);
}


} // namespace kelvor
