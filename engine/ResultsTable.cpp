// The final results table: the table of texts, its row captions, and the
// table built from a simulation's statistics over runs.

#include "engine/ResultsTable.h"

#include "engine/ReportText.h"
#include "engine/Simulation.h"

#include "platform/random/RandomStream.h"
#include "platform/text/Utf8Text.h"

#include <algorithm>
#include <stdexcept>

namespace kelvor {

namespace {

using Stat = stats::SampleStatistic;

long long Cut(double x)
{
    return rnd::TruncToInt64(x);
}

std::string Headline(const Simulation& s, const Stat& ao)
{
    const double tEnd = s.Kernel.SimTime();
    // The share of counted runs in which the system never failed.
    const double failedShare =
        ao.Count() > 0 ? static_cast<double>(s.Stats.SystemFailureRuns) / static_cast<double>(ao.Count())
                       : 0.0;
    const double reliability = 1.0 - failedShare;
    if (s.Options.RunStopByTime) {
        const double t = s.Run.Included ? tEnd : s.Run.StopValue;
        if (!s.Run.StatisticsStarted)
            return "R(t=" + RealText(t) + ") =" + RealText(reliability);
        return "Total Sim Time=" + RealText(t) +
               ", Time After Stats Reset=" + RealText(t - s.Run.StatsStart);
    }
    // Runs stopped by failures that all ended at time 0 (lost for good at
    // once) tell only R; whether they did is a matter of every counted run,
    // not of whichever came last.
    const double latestEnd = ao.Count() > 0 ? s.Stats.LatestRunEnd : tEnd;
    if (latestEnd <= 0.0)
        return "R = " + RealText(reliability);
    if (s.Run.OutOfSpares == 1 || s.Run.CannotFail == 1) {
        const char* why = s.Run.CannotFail != 1  ? "out of spares"
                          : s.Run.OutOfSpares != 1 ? "system can no longer fail"
                                                   : "out of spares; system can no longer fail";
        return "Unable to complete " + IntText(Cut(s.Run.StopValue)) +
               " failure/repair cycles on at least one run  (" + why + ")";
    }
    const long long n = s.Run.Included ? s.System.Failures : Cut(s.Run.StopValue);
    if (s.Run.StatisticsStarted)
        return "Total Failures=" + IntText(n) +
               " ,Failures After Stats Reset=" + IntText(n - Cut(s.Run.StatsStart));
    return std::string();
}

// Mean, minimum, maximum and standard deviation of a results row.
void FillRow(TextTable& t, int row, const Stat& s)
{
    t.Cell(2, row) = RealText(s.Mean());
    t.Cell(3, row) = RealText(s.Min());
    t.Cell(4, row) = RealText(s.Max());
    t.Cell(5, row) = StdDevText(s);
}

// The rows of a time between events (MTBDE or MTBM, at `row`) and of the
// down or repair times (MDT or MRT, the row below). The time between events
// is a lower bound (">") unless every counted run recorded such an event
// (`eventRuns` of them did); the caption below names the number of runs that
// gave a down or repair time unless every counted run gave one.
void FillEventRows(TextTable& t, int row, const std::string& caption, const Stat& gap,
                   long long eventRuns, const Stat& down, long long runs)
{
    if (eventRuns == runs) {
        t.Cell(2, row) = RealText(gap.Mean());
        t.Cell(4, row) = RealText(gap.Max());
        t.Cell(5, row) = eventRuns < 2 ? std::string("n/a") : RealText(gap.StdDev());
    } else {
        t.Cell(2, row) = ">" + RealText(gap.Mean());
        t.Cell(4, row) = ">" + RealText(gap.Max());
        t.Cell(5, row) = "n/a";
    }
    t.Cell(1, row + 1) =
        down.Count() == runs ? caption : caption + " (" + IntText(down.Count()) + " runs)";
    t.Cell(3, row) = RealText(gap.Min());
    FillRow(t, row + 1, down);
}

void FillSparingRows(const Simulation& s, TextTable& t)
{
    if (s.CustomStockBlocks.empty() && !s.Pools.HasPools) {
        t.Cell(1, 11) = "NOT USED";
        return;
    }
    auto means = [&s, &t](int row, int entry) {
        auto mean = [entry](const std::vector<Stat>& list) {
            return RealText(list.at(static_cast<std::size_t>(entry - 1)).Mean());
        };
        t.Cell(3, row) = mean(s.Stats.SpareEndStats);
        t.Cell(4, row) = mean(s.Stats.SpareMinStats);
        t.Cell(5, row) = mean(s.Stats.SpareMaxStats);
        t.Cell(6, row) = mean(s.Stats.SpareWaitStats);
    };
    int row = 11;
    for (int b = 1; b <= s.Doc.NumBlocks; ++b) {
        const RBDBlockObj& block = s.Block(b);
        if (std::find(s.CustomStockBlocks.begin(), s.CustomStockBlocks.end(), &block) ==
            s.CustomStockBlocks.end())
            continue;
        t.Cell(1, row) = text::PrintableText(block.BlockName);
        t.Cell(2, row) = IntText(block.InitialStock);
        means(row, b);
        ++row;
    }
    if (!s.Pools.HasPools)
        return;
    t.Cell(1, row) = "***POOLS***";
    for (int j = 1; j <= s.NumPools(); ++j) {
        ++row;
        const SparePoolObj& p = *s.Pools.Table[static_cast<std::size_t>(j - 1)];
        t.Cell(1, row) = text::PrintableText(p.PoolName);
        t.Cell(2, row) = IntText(p.PoolUnits);
        means(row, s.Doc.NumBlocks + j);
    }
}


} // namespace

// ---- TextTable -----------------------------------------------------------------------------------------------

TextTable::TextTable(int columns, int rows)
    : columns_(std::max(columns, 0)), rows_(std::max(rows, 0)),
      cells_(static_cast<std::size_t>(columns_) * static_cast<std::size_t>(rows_))
{
}

std::size_t TextTable::At(int column, int row) const
{
    if (column < 1 || column > columns_ || row < 1 || row > rows_)
        throw std::out_of_range("no cell [" + std::to_string(column) + "][" + std::to_string(row) +
                                "] in a table of " + std::to_string(columns_) + " x " +
                                std::to_string(rows_));
    return static_cast<std::size_t>(column - 1) * static_cast<std::size_t>(rows_) +
           static_cast<std::size_t>(row - 1);
}

std::string& TextTable::Cell(int column, int row)
{
    return cells_[At(column, row)];
}

const std::string& TextTable::Cell(int column, int row) const
{
    return cells_[At(column, row)];
}

// ---- the results table's row captions ---------------------------------------------------------------

std::array<std::string, 9> ResultsRowCaptions(const TextTable& f)
{
    auto at = [&f](int row) {
        return row <= f.Rows() && f.Columns() >= 1 ? f.Cell(1, row) : std::string();
    };
    return {"Ao",           "MTBDE",           at(4),
            "MTBM",         at(6),             "% Green Time",
            "% Yellow Time", "% Red Time",     at(10)};
}

TextTable LabelledResultsTable(const TextTable& finalResults)
{
    TextTable labelled = finalResults;
    const std::array<std::string, 9> captions = ResultsRowCaptions(finalResults);
    for (int row = 2; row <= 10 && row <= labelled.Rows() && labelled.Columns() >= 1; ++row)
        labelled.Cell(1, row) = captions[static_cast<std::size_t>(row - 2)];
    return labelled;
}

// ---- the table of a simulation's final results -----------------------------------------------

std::shared_ptr<TextTable> BuildFinalResultsTable(const Simulation& s)
{
    const int stocks = static_cast<int>(s.CustomStockBlocks.size());
    const int pools = s.NumPools();
    auto table = std::make_shared<TextTable>(6, 12 + stocks + pools);
    TextTable& t = *table;
    const Stat& ao = s.Stats.AoOverRuns.Stats;
    const Stat& mdt = s.Stats.MDTOverRuns.Stats;
    const Stat& mrt = s.Stats.MRTOverRuns.Stats;
    const Stat& endValue = s.Stats.EndValueOverRuns.Stats;
    const bool byTime = s.Options.RunStopByTime != 0;

    t.Cell(1, 1) = Headline(s, ao);
    t.Cell(1, 2) = IntText(s.Run.Counted);
    t.Cell(1, 3) = IntText(stocks + pools + 1);

    t.Cell(2, 2) = AoText(ao.Mean());
    t.Cell(3, 2) = AoText(ao.Min());
    t.Cell(4, 2) = AoText(ao.Max());
    t.Cell(5, 2) = ao.Count() < 2 ? std::string("n/a") : NineDigits(ao.StdDev());

    FillEventRows(t, 3, "MDT", s.Stats.MTBDEOverRuns.Stats, s.Stats.SystemFailureRuns, mdt, ao.Count());
    FillEventRows(t, 5, "MRT", s.Stats.MTBMOverRuns.Stats, s.Stats.ComponentFailureRuns, mrt, ao.Count());
    FillRow(t, 7, s.Stats.GreenPctOverRuns.Stats);
    FillRow(t, 8, s.Stats.YellowPctOverRuns.Stats);
    FillRow(t, 9, s.Stats.RedPctOverRuns.Stats);

    FillRow(t, 10, endValue);
    if (byTime) {
        t.Cell(1, 10) = s.Run.StatisticsStarted ? "Failures After Reset" : "System Failures";
        t.Cell(3, 10) = IntText(Cut(endValue.Min()));
        t.Cell(4, 10) = IntText(Cut(endValue.Max()));
    } else {
        t.Cell(1, 10) = s.Run.StatisticsStarted ? "Active Stat Time" : "Ending Sim Time";
    }

    FillSparingRows(s, t);
    return table;
}

} // namespace kelvor
