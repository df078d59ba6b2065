#pragma once
// Tables as pages of fixed-width text lines: printable column titles for each
// kind of table, the lines of a table, and the cut into pages with a header
// and a footer. Plain text only; the printer and the text export take the
// pages from here (print/PrintTable.h).

#include <string>
#include <vector>

#include "print/CellTable.h"

namespace kelvor {

class TextTable;

// One table name of the list handed to PrintTable.
struct nameObj {
    std::string Name;
    void SetName(const std::string& text) { Name = text; }
};

// One text line and its index within its table (0 for the title line; -1 for
// the header and footer lines of a page).
struct lineObj {
    std::string Line;
    int Index = 0;
    void SetLine(const std::string& text, int index)
    {
        Line = text;
        Index = index;
    }
    bool operator==(const lineObj&) const = default;
};

using PrintPage = std::vector<lineObj>;

// One print job: a table (or the results' three tables) cut into pages.
struct PrintJob {
    std::string Title;
    std::vector<PrintPage> Pages;
};

// What the pages show besides the tables.
struct PageSettings {
    std::string ModelName;
    std::string DateText;             // the current date and time as text
    std::vector<double> PhaseEndTimes; // end of phase k at [k - 1], one per phase
    const TextTable* FinalResults = nullptr; // the last simulation's results, if any
};

// The characters of a UTF-8 text: what a column of printed or exported text
// is measured and padded in.
std::size_t Chars(const std::string& text);

// The names that print a phasing table in parts of at most seven columns.
bool IsPartedPhasingName(const std::string& name);

// The table copied cell by cell with printable titles in line 0, chosen by the
// text of cell (2, 0). The phase columns of a phasing table are titled with
// the time ranges of the phases of `phaseEndTimes` (one end per phase);
// columns past the last phase keep their own titles.
CellTable TitledCopy(const CellTable& table, const std::vector<double>& phaseEndTimes);

// Part a (from 1) of a phasing table printed in parts: with m its last column,
// columns 6 * (a - 1) to min(6 * a, m), all lines, as columns of a new table,
// so that neighbouring parts share one column; parts after the first hold the
// name column (column 0) before them.
CellTable PhasingPart(const CellTable& table, int a);

// Every line of every table of a job as fixed-width text: for each column a
// blank, the cell right-aligned in its column's width + 1, and a blank. Column
// 0 is used only when the table's top-left cell is not empty.
std::vector<lineObj> JobLines(const std::vector<CellTable>& tables);

// The job's lines cut into pages. `results`: the "RESULTS" layout (heading on the
// first page only, every line in the body).
std::vector<PrintPage> MakePages(const std::vector<lineObj>& lines, const std::string& title,
                                 bool results, const PageSettings& settings);

// The jobs PrintTable makes of the tables and their names: "RESULTS" takes two
// tables (the results and the spares) and gives one job; a parted phasing table
// gives one job per part when printing, one job when saving as text.
std::vector<PrintJob> BuildPrintJobs(const std::vector<const CellTable*>& tables,
                                     const std::vector<nameObj>& names, bool printing,
                                     const PageSettings& settings);

// The text file of a job's pages: every line with CR LF, two empty lines after
// each page.
std::string PagesAsText(const std::vector<PrintPage>& pages);

} // namespace kelvor
