#pragma once
// The results page: the final results of the last simulation as the results
// table (nine parameters with mean, minimum, maximum and standard deviation),
// the sparing table and their three labels.

#include <string>

#include "print/CellTable.h"

namespace kelvor {

class TextTable;

struct ResultsTables {
    CellTable Results; // columns 0..5, lines 0..9
    CellTable Spares;  // columns 0..6
    std::string ResultsLabel;
    std::string MRLabel;
    std::string SparesLabel;
};

// Fills the tables from the final results; numPools: the pools bound for the
// run (the spares table then has one empty line more).
ResultsTables FillResultsTables(const TextTable& finalResults, int numPools);

} // namespace kelvor
