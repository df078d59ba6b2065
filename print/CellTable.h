#pragma once
// A table of texts as the table controls hold it: cells addressed by (column,
// line), columns 0..LastColumn() and lines 0..LastLine(). Line 0 holds the
// column titles, column 0 the line titles where a table has them.

#include <string>
#include <vector>

namespace kelvor {

class CellTable {
public:
    CellTable() = default;
    // columns and lines are counts (last index + 1).
    CellTable(int columns, int lines) { Resize(columns, lines); }

    int Columns() const { return columns_; }
    int Lines() const { return lines_; }
    int LastColumn() const { return columns_ - 1; }
    int LastLine() const { return lines_ - 1; }

    // Keeps the cells that stay inside; new cells are empty.
    void Resize(int columns, int lines);
    // Empty text outside the table.
    const std::string& Cell(int column, int line) const;
    // Ignored outside the table.
    void SetCell(const std::string& text, int column, int line);

    // Line `line` as a row of texts, and back.
    std::vector<std::string> Row(int line) const;
    void SetRow(int line, const std::vector<std::string>& cells);

    bool operator==(const CellTable&) const = default;

private:
    int columns_ = 0;
    int lines_ = 0;
    std::vector<std::string> cells_; // line by line
};

} // namespace kelvor
