#pragma once
// The tables view's logic: the model's blocks as the pages' tables (general,
// distributions, replacement strategy, events, costs) and the results, the
// re-sorting of each table by a key column, and the distribution page's
// editor that applies new parameters to one block through the edit path.
// Tables hold their column titles in line 0 and leave column 0 empty.

#include <array>
#include <string>
#include <vector>

#include "dialogs/ResultsTables.h"
#include "print/CellTable.h"

namespace kelvor {

class Document;
class PoolsByName;
class RBDBlockObj;
class TextTable;

// The header labels of the distribution editor, codes 1..18 (as stored).
const std::string* DistHeaderName(int code);

// A number as the tables show it: its "%lf" text (six decimals), cut to at
// most `width` characters by dropping decimals only, and the point when no
// decimal fits; the digits before the point always show whole, so such a cell
// runs wider. A non-zero value whose text would read 0 shows the value box's
// shortest exact text ("4e-07") instead, or six significant digits below the
// smallest normal double ("4.94066e-324"), where that text can misstate it.
std::string NumberCell(double value, std::size_t width = std::string::npos);

// Text order as the platform compares (the user's locale).
int CompareText(const std::string& a, const std::string& b);

// The distribution editor of one line: labels 1..8 (failure 1..4, repair
// 1..4), the two header texts, which value boxes are offered and their values,
// and whether Apply is offered.
struct TablesDistEditor {
    std::array<std::string, 8> Labels;
    std::string FailureHeader;
    std::string RepairHeader;
    std::array<bool, 8> Enabled{};
    std::array<double, 8> Values{};
    bool ApplyEnabled = false;
};

class TablesView {
public:
    // finalResults: the last simulation's results (null: no results page);
    // numPools: the pools bound for that simulation.
    TablesView(Document& doc, const TextTable* finalResults = nullptr, int numPools = 0);

    // Fills every page.
    void Setup();

    CellTable GenTable, DistroTable, RepTable, EventsTable, CostTable;
    ResultsTables Results;
    bool BlockPagesShown = false;
    bool EventsPageShown = false;
    bool ResultsPageShown = false;
    // Number of the block shown in each line of the distribution table (line r at [r - 1]).
    std::vector<int> DistRows;

    // Key columns: general 1, 2, 7, 10; replacement 1, 2, 7; events 1, 2; costs 1..6.
    void SortGeneralRows(int key);
    void SortReplacementRows(int key);
    void SortEventRows(int key);
    void SortCostRows(int key);
    void SortDistRows();

    // The sort keys the combos offer, by their texts; 0 for an unknown text.
    static int GeneralKey(const std::string& comboText);
    static int ReplacementKey(const std::string& comboText);
    static int EventKey(const std::string& comboText);
    static int CostKey(const std::string& comboText);

    // The distribution editor for line r (see TablesDistEditor). Nothing is
    // offered for a line outside the table.
    using DistEditor = TablesDistEditor;
    DistEditor SelectDistRow(int row, const DistEditor& before = DistEditor()) const;

    // Applies the value boxes to the block of line r: each side whose values
    // differ from the block's own is checked (a box holding no number, NaN, is
    // refused) and, when good, written to the block and the table; a value left
    // alone goes back exactly as the block held it. Returns the error messages
    // ("Failure ...", "Repair ...").
    std::vector<std::string> ApplyDistRow(int row, const std::array<double, 8>& values);

    RBDBlockObj* BlockOfDistRow(int row) const;

private:
    void WriteGeneralRow(const RBDBlockObj& b, const PoolsByName& pools,
                         std::vector<std::string>& row) const;
    void WriteReplacementRow(const RBDBlockObj& b, const PoolsByName& pools,
                             std::vector<std::string>& row) const;
    void WriteEventRow(const RBDBlockObj& b, std::vector<std::string>& row) const;
    void WriteCostRow(const RBDBlockObj& b, const PoolsByName& pools,
                      std::vector<std::string>& row) const;
    void WriteDistRow(const RBDBlockObj& b, std::vector<std::string>& row) const;

    Document& doc_;
    const TextTable* finalResults_;
    int numPools_;
};

} // namespace kelvor
