#pragma once
// What a simulation tells after each counted run and after the last one: the
// status-bar results of a run, the per-run data files, the end-of-run and
// spare reports, the per-element observations over runs, the final results
// table, the node report and the cost report.

#include "engine/Simulation.h"

#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace kelvor {

// ---- text helpers shared by the reports and the results table ---------------------------

// A real with six decimals, not widened ("0.990000").
std::string RealText(double x);
// An integer in decimal without leading blanks.
std::string IntText(long long n);
// The text followed by blanks and cut to its first n characters.
std::string Pad(std::string text, std::size_t n);
// The nine-digit form of an availability: "1.0000000000" for exactly 1,
// otherwise "0." and nine digits cut toward zero (0.99 -> "0.990000000").
std::string AoText(double ao);
// The short form of a number text in the status bar: its first six
// characters when they hold a ".", otherwise the text up to its first ".".
std::string ShortNumber(const std::string& text);
// A report cell: the real with six decimals padded or cut to 10, then two blanks.
std::string ReportCell(double x);
// A name from the diagram as a column of an output file: its control
// characters and invalid bytes replaced visibly, cut to at most `width` bytes
// without splitting a character, and padded with blanks to exactly `width`
// bytes. A plain name reads as it stands.
std::string NameColumn(std::string_view name, std::size_t width);
// Appends NameColumn(name, width) to `out`.
void AppendNameColumn(std::string& out, std::string_view name, std::size_t width);

// ---- the results table -----------------------------------------------------------------------

// A table of texts addressed [column][row], both counted from 1. Cells not
// written are empty texts. The final results of a simulation are one: the
// results box, the tables view and printing read it.
class TextTable {
public:
    TextTable(int columns, int rows);

    int Columns() const { return columns_; }
    int Rows() const { return rows_; }
    // Throws std::out_of_range outside 1..Columns() x 1..Rows().
    std::string& Cell(int column, int row);
    const std::string& Cell(int column, int row) const;

private:
    std::size_t At(int column, int row) const;

    int columns_;
    int rows_;
    std::vector<std::string> cells_;
};

// The captions of the nine results rows (table rows 2 to 10) as the results
// box shows them in its first column: "Ao", "MTBDE", the MDT caption of
// [1][4], "MTBM", the MRT caption of [1][6], "% Green Time", "% Yellow Time",
// "% Red Time" and the end-value caption of [1][10].
std::array<std::string, 9> ResultsRowCaptions(const TextTable& finalResults);

// The final results table as the headless driver prints it: column 1 of rows
// 2 to 10 holds ResultsRowCaptions (in place of the number of runs, of
// sparing rows, and the captions); every other cell as it stands.
TextTable LabelledResultsTable(const TextTable& finalResults);

// ---- after each counted run -------------------------------------------------------------------

// The end of a counted run, called by the run driver after the run's system
// figures were fed to the statistics over runs and before the seven system
// statistics are reset: status panes 5 to 9, one line in each per-run data
// file, the run's section of the end-of-run and spare reports, one
// observation per own stock, pool, node and cost, the run's cost data, and
// the stocks and pools cleared for the next run. The arguments are the run's
// figures; MDT and MRT are read only when the run recorded a red interval,
// respectively completed a component repair.
void RecordEndOfRun(Simulation& sim, double ao, double mtbde, double mdt, double mtbm,
                    double mrt, double greenPct, double yellowPct, double redPct);

// ---- after the last run --------------------------------------------------------------------------

// The end of a simulation that wants final results (every end but an abort):
// the status panes, the simulation menu's finished state, the end sound,
// sim.FinalResultsTable from the statistics over runs, the node report and
// the nodes' availabilities, and the cost report, as the options ask.
void ShowFinalResults(Simulation& sim);

// Gives every node but the start node its mean availability over the runs
// and, when the node report is on, writes the report. Called by ShowFinalResults.
void WriteNodeReport(Simulation& sim);
// The cost report from the means over the runs. Called by ShowFinalResults.
void WriteCostReport(Simulation& sim);

} // namespace kelvor
