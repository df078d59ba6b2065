#pragma once
// The final results of a simulation as a table of texts: the results box,
// the tables view, printing and the headless driver read it.

#include <array>
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace kelvor {

class Simulation;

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

// The final results table of a simulation from its statistics over runs:
// the headline, the number of runs, the nine results rows and the sparing
// rows of the own stocks and pools.
std::shared_ptr<TextTable> BuildFinalResultsTable(const Simulation& sim);

} // namespace kelvor
