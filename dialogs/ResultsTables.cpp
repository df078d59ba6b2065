/*
 * Builds the results page from the final results text table. Both run labels come from cell (1, 2)
 * and the MR label from cell (1, 1). The nine parameter rows come from rows 2 to 10, columns 2 to
 * 5. The spares lines are counted in cell (1, 3) and read from row 11 on.
 */
#include "dialogs/ResultsTables.h"

#include <array>
#include <charconv>

#include "engine/Reports.h"

namespace kelvor {

namespace {

std::string At(const TextTable& t, int column, int row)
{
    // Cells are numbered from 1, and anything outside the table reads as empty text.
    if (column < 1 || row < 1 || column > t.Columns() || row > t.Rows())
        return std::string();
    return t.Cell(column, row);
}

} // namespace

ResultsTables FillResultsTables(const TextTable& f, int numPools)
{
    ResultsTables out;
    const std::string runs = At(f, 1, 2);
    out.ResultsLabel = "Results from " + runs + " run(s):";
    out.SparesLabel = "Average sparing data over " + runs + " run(s):";

    CellTable& r = out.Results;
    r.Resize(6, 10);
    const char* heads[] = {"PARAMETER", "MEAN", "MIN", "MAX", "ST DEV"};
    for (int c = 1; c <= 5; ++c)
        r.SetCell(heads[c - 1], c, 0);
    const std::array<std::string, 9> captions = ResultsRowCaptions(f);
    for (int row = 1; row <= 9; ++row) {
        r.SetCell(captions[static_cast<std::size_t>(row - 1)], 1, row);
        for (int c = 2; c <= 5; ++c)
            r.SetCell(At(f, c, row + 1), c, row);
    }

    CellTable& s = out.Spares;
    const char* spareHeads[] = {"COMPONENT", "START", "END", "MIN", "MAX", "# DELAYS"};
    const std::string count = At(f, 1, 3);
    int n = 0;
    // A count that does not parse leaves n at 0, which gives the "NOT USED" table.
    std::from_chars(count.data(), count.data() + count.size(), n);
    if (n < 1) {
        s.Resize(7, 2);
        s.SetCell("NOT USED", 1, 1);
    } else {
        // For example, three spares with pools bound give 3 + 1 + 1 = 5 lines: the header, three
        // spares and one empty line.
        s.Resize(7, (numPools > 0 ? n + 1 : n) + 1);
        for (int i = 1; i <= n; ++i)
            for (int c = 1; c <= 6; ++c)
                s.SetCell(At(f, c, 10 + i), c, i);
    }
    for (int c = 1; c <= 6; ++c)
        s.SetCell(spareHeads[c - 1], c, 0);
    out.MRLabel = At(f, 1, 1);
    return out;
}

} // namespace kelvor
