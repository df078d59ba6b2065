#pragma once
// The phase dialog without its widgets: the list of phases on the define page,
// the three phasing tables (blocks, nodes, event blocks) and what each button and
// cell pick does to them. Nothing reaches the document before Apply (OK); the
// widget only shows this state and hands it the user's picks.
//
// Rows and phases are numbered from 1 as the dialog shows them.

#include <string>
#include <vector>

#include "dialogs/ErrorList.h"
#include "model/DialogBounds.h"

namespace kelvor {

class Document;

inline constexpr int MaxPhases = 999;
// Phase times in micro-units, as the define table shows and compares them.
using bounds::MaxPhaseMicros;
using bounds::PhaseMicros;
using bounds::PhaseTimeText;

// A stress factor cut (not rounded) to two decimals, as a block cell shows it.
std::string StressText(double factor);
// A block or event phase value as its cell shows it, and back.
std::string BlockCellText(int value);
std::string EventCellText(int value);
// "C" -1, "L" 0, otherwise the factor in hundredths read exactly from the text.
int BlockCellValue(const std::string& text);
// "C" -1, "L" 0, "P" 1, anything else 2 (fire).
int EventCellValue(const std::string& text);

enum class PhasingKind { Blocks, Nodes, Events };

// One phasing table: a row per phased element, sorted by name, and a cell per
// phase. The cells of a column belong to one phase: deleting a phase takes its
// column with it, so values stay with their phases.
struct PhasingTable {
    PhasingKind Kind = PhasingKind::Blocks;
    std::vector<int> RowIds;          // element number (Id) shown in each row
    std::vector<std::string> Names;   // column 0
    std::vector<int> InLinks;         // nodes: column 1
    std::vector<int> OwnK;            // nodes: column 2 (the node's own k)
    std::vector<std::vector<std::string>> Cells; // [row][phase - 1]

    int Rows() const { return static_cast<int>(RowIds.size()); }
    // The table column of phase 1 (nodes show in-links and k first).
    int FirstPhaseColumn() const { return Kind == PhasingKind::Nodes ? 3 : 1; }
};

// The table as text, line 0 the column titles and column 0 the element names,
// phase columns up to the larger of 9 and `phases`; columns without a phase
// show "-". This is what the dialog shows and what printing gets.
std::vector<std::vector<std::string>> PhasingGrid(const PhasingTable& table, int phases);
// The print title of a phasing table ("Block Phasing Table", ...).
std::string PhasingTableTitle(PhasingKind kind);

class PhaseBoxState {
public:
    // Fills the dialog from the document: the phase list, the phased elements and,
    // when phases exist, the three tables from the elements' phase values.
    explicit PhaseBoxState(const Document& doc);

    // ---- define page -------------------------------------------------------------
    int EditPhaseCount() const { return static_cast<int>(phases_.size()); }
    int StoredPhaseCount() const;
    // Phase numbers present at opening that were deleted since (1-based).
    std::vector<int> DeletedPhases() const;
    // Define table cells: column 1 number, 2 start, 3 end; row 1 .. rows.
    int DefineRows() const;
    std::string DefineCell(int column, int row) const;

    int SelectedRow = 1;        // the selected define row (its end time cell)
    int PhaseRowSelected = 0;   // 1 edit mode (an existing phase), 0 add mode
    std::string PhaseNum = "1"; // the label of the phase being edited or added
    std::string StartTime = "0.00";
    double EndTimeBox = 0.0;
    bool OkEnabled = false, ImpEnabled = false, DeleteEnabled = false, ClearEnabled = false;

    // A pick in the define table.
    void PickDefineRow(int row);
    // The set time button: EndTimeBox to the selected row, or a new phase.
    void SetTime();
    // The implement button: fills the phasing tables with the current phases.
    void Implement();
    // The delete button (edit mode only) and the clear button.
    void DeleteSelected();
    void Clear();

    // ---- phasing pages -----------------------------------------------------------
    const PhasingTable& Table(PhasingKind kind) const;
    // Cell text of a phase (1-based) of a row (1-based).
    const std::string& Cell(PhasingKind kind, int row, int phase) const;
    bool TablesFilled() const { return tablesFilled_; }
    // A page is shown while the tables show the phase list and it has rows.
    bool PageShown(PhasingKind kind) const;
    // Phase columns the tables hold.
    int FilledPhaseColumns() const { return filledColumns_; }

    // Control ids of the phasing pages' buttons.
    enum Control {
        BlockTableId = 201, BlockRowSet = 203, BlockRowReset = 204, BlockColumnSet = 205,
        BlockColumnReset = 206, BlockComboId = 207, BlockPrint = 601,
        NodeTableId = 301, NodeAllToN = 303, NodeAllToOne = 304, NodeAllToOwnK = 305,
        NodeRowToOwnK = 306, NodeComboId = 307, NodeKShowId = 561, NodePrint = 602,
        EventTableId = 401, EventRowSet = 402, EventRowReset = 403, EventColumnSet = 404,
        EventColumnReset = 405, EventComboId = 406, EventPrint = 603,
    };

    std::string BlockChoice = "Stress"; // "Stress", "Cut" or "Link"
    double StressBox = 1.0;
    bool StressBoxShown = true;
    std::string NodeChoice = "k";       // "k", "Increment" or "Decrement"
    double KValBox = 1.0;
    bool KValBoxShown = true;
    std::string EventChoice = "Fire";   // "Fire", "Prior", "Cut" or "Link"

    // A pick on a phasing page: the control's id and the selected cell (row 1..,
    // phase column as the table numbers it: 1.. for blocks and events, 3.. for
    // nodes; 0 or less when none). Returns the table to print for a print button
    // whose pick is honoured, else nothing is printed (false).
    bool PickBlockPage(int control, int row, int column);
    bool PickNodePage(int control, int row, int column);
    bool PickEventPage(int control, int row, int column);

    // The messages of the last pick (at most 20).
    ErrorList Errors{20};

    // ---- closing -----------------------------------------------------------------
    // OK: the phase list and every phased element's values into the document
    // through one edit. Only what differs is reported as changed.
    void Apply(Document& doc);
    // Cancel: phased elements without values get their defaults (when the
    // document has phases); nothing else is written.
    static void ApplyCancel(Document& doc);

    // The end times the dialog holds (as OK would write them).
    std::vector<double> EndTimes() const;
    // The end times the phasing tables were last filled for (at opening, by
    // Implement or by OK): the phases their columns stand for.
    const std::vector<double>& TableEndTimes() const { return tableEnds_; }

private:
    struct Phase {
        long long Micros = 0; // end time
        double Exact = 0.0;   // end time as the document had it, or as set here
        int Origin = 0;       // phase number at opening, 0 for one added here
    };

    void FillPhaseTables();
    void SelectNewPhaseRow();
    void SelectLastRowForEdit();
    void HideTables() { tablesFilled_ = false; }
    std::string StartText(int row) const;
    PhasingTable& MutableTable(PhasingKind kind);
    void ApplyToRow(PhasingTable& t, int row, const std::string& text);

    std::vector<Phase> phases_;
    int openingPhaseCount_ = 0;
    std::vector<int> deleted_; // 1 per phase present at opening that was deleted
    PhasingTable tables_[3];
    int filledColumns_ = 0;
    bool tablesFilled_ = false;
    std::vector<double> tableEnds_;
    std::string blockCellText_ = "1.00";
    std::string nodeCellText_ = "1";
    std::string eventCellText_ = "F";
};

} // namespace kelvor
