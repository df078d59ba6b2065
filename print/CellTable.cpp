/*
 * Stores the cells in one vector, line by line, at index line * columns + column. Every access
 * checks the bounds: reading outside the table gives an empty string, and writing outside it does
 * nothing.
 */
#include "print/CellTable.h"

namespace kelvor {

void CellTable::Resize(int columns, int lines)
{
    // A negative count becomes zero, which gives an empty table.
    columns = columns < 0 ? 0 : columns;
    lines = lines < 0 ? 0 : lines;
    std::vector<std::string> cells(static_cast<std::size_t>(columns) *
                                   static_cast<std::size_t>(lines));
    for (int l = 0; l < lines && l < lines_; ++l)
        for (int c = 0; c < columns && c < columns_; ++c)
            cells[static_cast<std::size_t>(l * columns + c)] =
                std::move(cells_[static_cast<std::size_t>(l * columns_ + c)]);
    cells_ = std::move(cells);
    columns_ = columns;
    lines_ = lines;
}

const std::string& CellTable::Cell(int column, int line) const
{
    // The static empty string keeps the returned reference valid after the call.
    static const std::string empty;
    if (column < 0 || line < 0 || column >= columns_ || line >= lines_)
        return empty;
    return cells_[static_cast<std::size_t>(line * columns_ + column)];
}

void CellTable::SetCell(const std::string& text, int column, int line)
{
    if (column < 0 || line < 0 || column >= columns_ || line >= lines_)
        return;
    cells_[static_cast<std::size_t>(line * columns_ + column)] = text;
}

std::vector<std::string> CellTable::Row(int line) const
{
    std::vector<std::string> row;
    for (int c = 0; c < columns_; ++c)
        row.push_back(Cell(c, line));
    return row;
}

void CellTable::SetRow(int line, const std::vector<std::string>& cells)
{
    // Entries beyond Columns() are ignored. A shorter vector leaves the remaining cells of the
    // line as they were.
    for (int c = 0; c < columns_ && c < static_cast<int>(cells.size()); ++c)
        SetCell(cells[static_cast<std::size_t>(c)], c, line);
}

} // namespace kelvor
