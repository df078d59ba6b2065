/*
 * Keeps the phase dialog's state apart from its widgets. The constructor reads the document's
 * phase end times and its phased blocks, event blocks and nodes into a phase list and three
 * name-sorted tables of cell texts. The define-page methods edit that list in micro-units and hide
 * the tables until Implement refills them. The page pick methods rewrite cell texts by control id.
 * Apply turns the texts back into integers through the cell-value functions and writes everything
 * through one DocumentEdit. The counters filledColumns_, tablesFilled_ and tableEnds_ record which
 * phases the table columns stand for, and every method that edits phases or tables keeps them in
 * step.
 */
#include "dialogs/PhaseBoxLogic.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "dialogs/ValueBox.h"
#include "model/Block.h"
#include "model/Document.h"
#include "model/DocumentEdit.h"
#include "model/Node.h"
#include "platform/text/NumberText.h"

namespace kelvor {

namespace {

// The suffix every message built here ends with, matching the literal messages below.
constexpr const char* Trail = "!     ";

// Must agree with the constructor, which gives slot k the kind static_cast<PhasingKind>(k): Blocks
// 0, Nodes 1, Events 2.
int TableIndex(PhasingKind kind)
{
    return kind == PhasingKind::Blocks ? 0 : kind == PhasingKind::Nodes ? 1 : 2;
}

// The leading integer of a cell text (0 when there is none).
int CellInt(const std::string& text)
{
    // atoi stops at the first character that is not part of a number, so "12x" reads 12 and "-" or
    // "" read 0.
    return std::atoi(text.c_str());
}

std::string IntText(long long v)
{
    return text::FormatInt(v, 0);
}

// Names compare in the platform's collation order.
bool NameLess(const std::string& a, const std::string& b)
{
    // strcoll follows the C locale's LC_COLLATE setting, so the row order can differ between
    // locales.
    return std::strcoll(a.c_str(), b.c_str()) < 0;
}

} // namespace

// The text is cut two characters after its dot, so a formatted 1.239000 becomes 1.23. A text
// without a dot is returned whole.
std::string StressText(double factor)
{
    std::string s = text::FormatReal(factor, 0, 6);
    const std::size_t dot = s.find('.');
    return dot == std::string::npos ? s : s.substr(0, dot + 3);
}

// The value is a factor in hundredths, with -1 and 0 kept as the cut and link codes, so 115 shows
// as 1.15. BlockCellValue reads the text back.
std::string BlockCellText(int value)
{
    if (value == -1)
        return "C";
    if (value == 0)
        return "L";
    return StressText(value * 0.01);
}

// Any value other than -1, 0 or 1 shows as fire, and EventCellValue reads fire back as 2.
std::string EventCellText(int value)
{
    switch (value) {
    case -1: return "C";
    case 0: return "L";
    case 1: return "P";
    default: return "F";
    }
}

// For example "1.15" gives whole 1 and fraction "15", so 115; "1.5" gives 150; "2" gives 200;
// "-0.50" gives -50.
int BlockCellValue(const std::string& text)
{
    if (text == "C")
        return -1;
    if (text == "L")
        return 0;
    // The text holds at most two decimals: read it in hundredths, exactly, so
    // that 1.15 is 115 and not a rounding hair below it.
    const bool negative = !text.empty() && text[0] == '-';
    const std::size_t start = negative ? 1 : 0;
    const std::size_t dot = text.find('.');
    // The whole part is the text between the sign and the dot. atoll reads an empty part as 0, so
    // ".5" gives 50.
    long long whole = std::atoll(text.substr(start, dot == std::string::npos ? std::string::npos
                                                                               : dot - start)
                                     .c_str());
    int hundredths = 0;
    if (dot != std::string::npos) {
        // Only the first two digits after the dot count, so "1.159" reads as 115, cut like
        // StressText.
        const std::string frac = text.substr(dot + 1, 2);
        if (!frac.empty() && std::isdigit(static_cast<unsigned char>(frac[0])))
            hundredths += (frac[0] - '0') * 10;
        if (frac.size() > 1 && std::isdigit(static_cast<unsigned char>(frac[1])))
            hundredths += frac[1] - '0';
    }
    const long long v = whole * 100 + hundredths;
    return static_cast<int>(negative ? -v : v);
}

int EventCellValue(const std::string& text)
{
    if (text == "C")
        return -1;
    if (text == "L")
        return 0;
    if (text == "P")
        return 1;
    return 2;
}

std::string PhasingTableTitle(PhasingKind kind)
{
    switch (kind) {
    case PhasingKind::Blocks: return "Block Phasing Table";
    case PhasingKind::Nodes: return "Node Phasing Table";
    case PhasingKind::Events: return "Event Phasing Table";
    }
    // Reached only by a value outside the three enumerators.
    return std::string();
}

// For example, a node table with 3 phases has first 3 and cols 9, so each line is 12 wide: titles
// P1..P9 stand in columns 3..11, and the cells of phases 4..9 hold "-". A row with fewer cells
// than phases also shows "-" there. For blocks and events the phase columns start at 1.
std::vector<std::vector<std::string>> PhasingGrid(const PhasingTable& t, int phases)
{
    const int cols = std::max(9, phases);
    const int first = t.FirstPhaseColumn();
    std::vector<std::vector<std::string>> grid(static_cast<std::size_t>(t.Rows() + 1),
                                               std::vector<std::string>(
                                                   static_cast<std::size_t>(first + cols)));
    auto& titles = grid[0];
    if (t.Kind == PhasingKind::Nodes) {
        titles[0] = "Node";
        titles[1] = "N";
        titles[2] = "Base k";
    } else {
        titles[0] = t.Kind == PhasingKind::Blocks ? "Block" : "Event";
    }
    for (int i = 1; i <= cols; ++i)
        titles[static_cast<std::size_t>(first + i - 1)] = "P" + std::to_string(i);
    for (int r = 1; r <= t.Rows(); ++r) {
        auto& line = grid[static_cast<std::size_t>(r)];
        const auto ri = static_cast<std::size_t>(r - 1);
        line[0] = t.Names[ri];
        if (t.Kind == PhasingKind::Nodes) {
            line[1] = IntText(t.InLinks[ri]);
            line[2] = IntText(t.OwnK[ri]);
        }
        const auto& cells = t.Cells[ri];
        for (int j = 1; j <= cols; ++j) {
            const auto cj = static_cast<std::size_t>(j - 1);
            line[static_cast<std::size_t>(first + j - 1)] =
                j <= phases && cj < cells.size() ? cells[cj] : "-";
        }
    }
    return grid;
}

// ---- opening ----------------------------------------------------------------------

PhaseBoxState::PhaseBoxState(const Document& doc)
{
    // A count outside 0..999 is clamped. A phase whose end time is missing from the document gets
    // 0.0.
    const int n = std::clamp(doc.NumPhases, 0, MaxPhases);
    openingPhaseCount_ = n;
    deleted_.assign(static_cast<std::size_t>(n), 0);
    for (int j = 1; j <= n; ++j) {
        const double end = static_cast<std::size_t>(j - 1) < doc.PhaseEndTimes.size()
                               ? doc.PhaseEndTimes[static_cast<std::size_t>(j - 1)]
                               : 0.0;
        // Exact keeps the document's own double, so an untouched phase writes back the same value
        // and Apply sees no settings change.
        phases_.push_back({PhaseMicros(end), end, j});
    }

    // The phased elements, sorted by name as they are inserted in number order:
    // a name not less than the last row's goes last, any other before the first
    // row whose name is not less than its own.
    for (int k = 0; k < 3; ++k)
        tables_[k].Kind = static_cast<PhasingKind>(k);
    // All the parallel vectors get the same index, which keeps a row's id, name, cells and node
    // columns aligned. InLinks and OwnK grow only for nodes and stay empty in the other two
    // tables.
    auto insert = [](PhasingTable& t, int id, const std::string& name, int inLinks, int k,
                     std::vector<std::string> cells) {
        int at = t.Rows();
        if (at > 0 && NameLess(name, t.Names.back())) {
            at = 0;
            while (at < t.Rows() && NameLess(t.Names[static_cast<std::size_t>(at)], name))
                ++at;
        }
        t.RowIds.insert(t.RowIds.begin() + at, id);
        t.Names.insert(t.Names.begin() + at, name);
        t.Cells.insert(t.Cells.begin() + at, std::move(cells));
        if (t.Kind == PhasingKind::Nodes) {
            t.InLinks.insert(t.InLinks.begin() + at, inLinks);
            t.OwnK.insert(t.OwnK.begin() + at, k);
        }
    };
    // A missing phase value takes the fallback. These fallbacks match the defaults FillPhaseTables
    // writes: 100 (1.00) for blocks, 2 (fire) for phase 1 of an event and 1 (prior) after it, and
    // the node's own k for nodes.
    auto value = [](const RBDBasicObj& e, int j, int fallback) {
        const auto i = static_cast<std::size_t>(j - 1);
        return i < e.PhaseValues.size() ? e.PhaseValues[i] : fallback;
    };
    for (int id = 1; id <= doc.NumBlocks; ++id) {
        const RBDBlockObj* b = doc.FindBlock(id);
        // Numbers without a block are skipped, as are blocks not marked as phased. Event blocks go
        // to slot 2, the rest to slot 0.
        if (!b || b->UsesPhases == 0)
            continue;
        std::vector<std::string> cells;
        for (int j = 1; j <= n; ++j)
            cells.push_back(b->IsEvent != 0 ? EventCellText(value(*b, j, j == 1 ? 2 : 1))
                                            : BlockCellText(value(*b, j, 100)));
        insert(tables_[b->IsEvent != 0 ? 2 : 0], id, b->BlockName, 0, 0, std::move(cells));
    }
    for (int id = 1; id <= doc.NumNodes; ++id) {
        const RBDNodeObj* node = doc.FindNode(id);
        if (!node || node->UsesPhases == 0)
            continue;
        std::vector<std::string> cells;
        for (int j = 1; j <= n; ++j)
            cells.push_back(IntText(value(*node, j, node->NodeK)));
        insert(tables_[1], id, node->NodeName, node->InLinks, node->NodeK, std::move(cells));
    }
    // At opening the tables hold exactly the document's phases. They count as filled only when
    // there is at least one phase.
    filledColumns_ = n;
    tablesFilled_ = n > 0;
    tableEnds_ = EndTimes();

    // The start shown for a new phase is the end of the last one.
    StartTime = n > 0 ? PhaseTimeText(phases_.back().Micros) : "0.00";
    OkEnabled = ClearEnabled = n > 0;
    ImpEnabled = DeleteEnabled = false;
    // With room for another phase the add row n + 1 is selected. With all 999 phases the last row
    // opens for editing instead, and phases_.back() exists then because n is 999.
    if (n < MaxPhases) {
        SelectedRow = n + 1;
        PhaseNum = std::to_string(n + 1);
        PhaseRowSelected = 0;
    } else {
        SelectLastRowForEdit();
    }
}

// ---- define page ---------------------------------------------------------------------

int PhaseBoxState::StoredPhaseCount() const
{
    // Phases still present from opening: those added in the dialog have Origin 0.
    return static_cast<int>(std::count_if(phases_.begin(), phases_.end(),
                                          [](const Phase& p) { return p.Origin > 0; }));
}

std::vector<int> PhaseBoxState::DeletedPhases() const
{
    std::vector<int> out;
    for (std::size_t i = 0; i < deleted_.size(); ++i)
        if (deleted_[i])
            out.push_back(static_cast<int>(i) + 1);
    return out;
}

// One row past the phases holds the add row, except at 999 phases, where there is none.
int PhaseBoxState::DefineRows() const
{
    return std::min(EditPhaseCount() + 1, MaxPhases);
}

std::string PhaseBoxState::StartText(int row) const
{
    // Row r starts where row r - 1 ends, so row 3 shows phases_[1]'s end. Row must not exceed the
    // phase count + 1.
    return row <= 1 ? std::string("0.00")
                    : PhaseTimeText(phases_[static_cast<std::size_t>(row - 2)].Micros);
}

std::string PhaseBoxState::DefineCell(int column, int row) const
{
    const int n = EditPhaseCount();
    if (row < 1 || row > DefineRows())
        return std::string();
    if (column == 1)
        return std::to_string(row);
    // The add row shows only its number.
    if (row > n)
        return std::string();
    if (column == 2)
        return StartText(row);
    if (column == 3)
        return PhaseTimeText(phases_[static_cast<std::size_t>(row - 1)].Micros);
    return std::string();
}

// Callers call this only while fewer than MaxPhases phases exist, since the add row is n + 1.
void PhaseBoxState::SelectNewPhaseRow()
{
    const int n = EditPhaseCount();
    SelectedRow = n + 1;
    PhaseNum = std::to_string(n + 1);
    StartTime = StartText(n + 1);
    EndTimeBox = 0.0;
    PhaseRowSelected = 0;
    DeleteEnabled = false;
}

// Needs at least one phase, because it reads phases_.back().
void PhaseBoxState::SelectLastRowForEdit()
{
    const int n = EditPhaseCount();
    SelectedRow = n;
    PhaseNum = std::to_string(n);
    StartTime = StartText(n);
    EndTimeBox = static_cast<double>(phases_.back().Micros) / 1e6;
    PhaseRowSelected = 1;
    DeleteEnabled = true;
}

void PhaseBoxState::PickDefineRow(int row)
{
    const int n = EditPhaseCount();
    if (row >= 1 && row <= n) {
        SelectedRow = row;
        PhaseNum = std::to_string(row);
        StartTime = StartText(row);
        EndTimeBox = static_cast<double>(phases_[static_cast<std::size_t>(row - 1)].Micros) / 1e6;
        PhaseRowSelected = 1;
        DeleteEnabled = true;
    } else if (n < MaxPhases) {
        SelectNewPhaseRow();
    } else {
        SelectLastRowForEdit();
    }
}

void PhaseBoxState::SetTime()
{
    Errors.Clear();
    // No number: refused, and the box and the selection stay as they are.
    if (IsNoNumber(EndTimeBox)) {
        Errors.Add(NotANumberMessage("End time"));
        return;
    }
    const int n = EditPhaseCount();
    const long long v = PhaseMicros(EndTimeBox);
    // Edit mode: the selected row must name an existing phase.
    if (PhaseRowSelected == 1 && SelectedRow >= 1 && SelectedRow <= n) {
        const int r = SelectedRow;
        // For example, with ends 1.0, 2.0 and 3.0 and row 2 selected, start is 1000000 and next is
        // 3000000. Typing 2.5 is stored; typing 3.0 gives v equal to next and is refused.
        const long long start = r == 1 ? 0 : phases_[static_cast<std::size_t>(r - 2)].Micros;
        const double startTime = static_cast<double>(start) / 1e6;
        // The typed time itself must lie 0.000001 after the start the table shows.
        const bool step = bounds::PhaseStepHolds(startTime, EndTimeBox);
        bool ok = true;
        // Only the last phase is bounded above, by MaxPhaseMicros inclusive. It must also end at
        // least one micro-unit after its start.
        if (r == n) {
            if (v > MaxPhaseMicros) {
                Errors.Add(bounds::LastPhaseTimeMessage(StartText(r)));
                ok = false;
            } else if (v - start < 1 || !step) {
                Errors.Add(bounds::PhaseStepMessage);
                ok = false;
            }
        } else {
            const long long next = phases_[static_cast<std::size_t>(r)].Micros;
            // After the start as typed (a time just after it falls short of
            // 0.000001, below); before the next end as shown, so that the end
            // stored in six decimals stays below it.
            if (!(EndTimeBox > startTime && v < next)) {
                Errors.Add("Phase time must be between " + StartText(r) + " and " +
                           PhaseTimeText(next) + Trail);
                ok = false;
            } else if (!step) {
                Errors.Add(bounds::PhaseStepMessage);
                ok = false;
            }
        }
        // An accepted edit does not hide the tables, so tableEnds_ keeps the old ends until
        // Implement or OK refills them.
        if (ok) {
            Phase& p = phases_[static_cast<std::size_t>(r - 1)];
            p.Micros = v;
            p.Exact = static_cast<double>(v) / 1e6;
            ImpEnabled = true;
        }
        // Edit mode ends after every checked attempt, accepted or refused, unlike the no-number
        // case above.
        if (n < MaxPhases)
            SelectNewPhaseRow();
        else
            SelectLastRowForEdit();
        return;
    }

    // Add mode: a new phase after the last one.
    const long long p = n == 0 ? 0 : phases_.back().Micros;
    const double previousTime = static_cast<double>(p) / 1e6;
    // After the last end as typed, before the latest end as stored, as above.
    if (!(EndTimeBox > previousTime && v < MaxPhaseMicros)) {
        Errors.Add(n == 0 ? std::string("New phase time must be between 0 and "
                                        "999,999,999.999999!     ")
                          : "New phase time must be between " + PhaseTimeText(p) +
                                " and 999,999,999.999999" + Trail);
    } else if (!bounds::PhaseStepHolds(previousTime, EndTimeBox)) {
        Errors.Add("New phase time must be at least 0.000001 greater than the previous phase "
                   "end time!     ");
    } else {
        // Adding a phase hides the phasing pages until the tables are refilled for the longer
        // list.
        HideTables();
        // The box is prefilled one phase length further: after a last end of 2.0 and a new end of
        // 5.0 it shows 8.0. This is skipped when the new phase is the 999th, since nothing more
        // can be added.
        const long long d = v - p;
        phases_.push_back({v, static_cast<double>(v) / 1e6, 0});
        if (n < MaxPhases - 1) {
            StartTime = PhaseTimeText(v);
            EndTimeBox = static_cast<double>(v + d) / 1e6;
        }
        OkEnabled = ImpEnabled = ClearEnabled = true;
    }
    // After an add or a refusal the add row stays selected. Once the list reaches 999, the last
    // row opens for editing.
    if (EditPhaseCount() < MaxPhases) {
        SelectedRow = EditPhaseCount() + 1;
        PhaseNum = std::to_string(SelectedRow);
        PhaseRowSelected = 0;
        DeleteEnabled = false;
    } else {
        SelectLastRowForEdit();
    }
}

// Existing columns keep their values; columns for phases added since get the defaults.
void PhaseBoxState::Implement()
{
    Errors.Clear();
    FillPhaseTables();
}

void PhaseBoxState::DeleteSelected()
{
    Errors.Clear();
    const int n = EditPhaseCount();
    const int r = SelectedRow;
    // Outside edit mode only the messages are cleared.
    if (PhaseRowSelected != 1 || r < 1 || r > n)
        return;
    HideTables();
    // Copied before the erase, because its Origin is needed afterwards.
    const Phase gone = phases_[static_cast<std::size_t>(r - 1)];
    phases_.erase(phases_.begin() + (r - 1));
    // A phase added in the dialog has no opening number to record.
    if (gone.Origin > 0)
        deleted_[static_cast<std::size_t>(gone.Origin - 1)] = 1;
    // The phase's column leaves the tables with it.
    if (r <= filledColumns_) {
        for (PhasingTable& t : tables_)
            for (auto& cells : t.Cells)
                if (static_cast<std::size_t>(r - 1) < cells.size())
                    cells.erase(cells.begin() + (r - 1));
        --filledColumns_;
    }
    // Deleting the last phase leaves the add row selected. Otherwise row r now holds the following
    // phase and opens for editing.
    if (r == n) {
        SelectNewPhaseRow();
        PhaseNum = std::to_string(r);
    } else {
        PickDefineRow(r);
    }
    // OK stays usable: "no phases" is a choice to confirm, as after Clear.
    if (EditPhaseCount() == 0)
        ImpEnabled = ClearEnabled = false;
    else
        ImpEnabled = true;
}

// Every phase from opening is marked deleted. The rows (the phased elements) stay with empty
// cells, and OkEnabled is left as it was.
void PhaseBoxState::Clear()
{
    Errors.Clear();
    for (const Phase& p : phases_)
        if (p.Origin > 0)
            deleted_[static_cast<std::size_t>(p.Origin - 1)] = 1;
    phases_.clear();
    for (PhasingTable& t : tables_)
        for (auto& cells : t.Cells)
            cells.clear();
    filledColumns_ = 0;
    HideTables();
    SelectNewPhaseRow();
    ClearEnabled = ImpEnabled = false;
}

void PhaseBoxState::FillPhaseTables()
{
    const int c = EditPhaseCount();
    for (PhasingTable& t : tables_) {
        for (int r = 0; r < t.Rows(); ++r) {
            auto& cells = t.Cells[static_cast<std::size_t>(r)];
            const int had = static_cast<int>(cells.size());
            // resize keeps the first cells and drops those of phases beyond c, so values stay with
            // their columns.
            cells.resize(static_cast<std::size_t>(c));
            // Columns of phases added here get the defaults.
            for (int j = had + 1; j <= c; ++j) {
                std::string& cell = cells[static_cast<std::size_t>(j - 1)];
                switch (t.Kind) {
                case PhasingKind::Blocks: cell = "1.00"; break;
                case PhasingKind::Events: cell = j == 1 ? "F" : "P"; break;
                case PhasingKind::Nodes: cell = IntText(t.OwnK[static_cast<std::size_t>(r)]); break;
                }
            }
        }
    }
    // From here on the columns stand for exactly the current phases, and tableEnds_ records their
    // end times.
    filledColumns_ = c;
    tablesFilled_ = true;
    tableEnds_ = EndTimes();
}

// ---- phasing pages ----------------------------------------------------------------------

const PhasingTable& PhaseBoxState::Table(PhasingKind kind) const
{
    return tables_[TableIndex(kind)];
}

PhasingTable& PhaseBoxState::MutableTable(PhasingKind kind)
{
    return tables_[TableIndex(kind)];
}

const std::string& PhaseBoxState::Cell(PhasingKind kind, int row, int phase) const
{
    // Nothing is checked: row and phase must lie within the table's rows and the row's cells.
    return Table(kind).Cells[static_cast<std::size_t>(row - 1)][static_cast<std::size_t>(phase - 1)];
}

bool PhaseBoxState::PageShown(PhasingKind kind) const
{
    return tablesFilled_ && EditPhaseCount() > 0 && Table(kind).Rows() > 0;
}

void PhaseBoxState::ApplyToRow(PhasingTable& t, int row, const std::string& text)
{
    for (auto& cell : t.Cells[static_cast<std::size_t>(row - 1)])
        cell = text;
}

// The stress text is rebuilt from StressBox on every pick before any cell changes. A box holding
// no number still lets the print button through.
bool PhaseBoxState::PickBlockPage(int control, int r, int c)
{
    Errors.Clear();
    if (BlockChoice == "Stress" && IsNoNumber(StressBox)) {
        // No number: refused, the box keeps its text and no cell changes.
        Errors.Add(NotANumberMessage("Stress"));
        if (control == BlockComboId)
            StressBoxShown = true;
        return control == BlockPrint;
    }
    if (BlockChoice == "Stress") {
        const std::string text = StressText(StressBox);
        // A factor that would show as 0.00 would be stored as the link code 0.
        if (StressBox > 0 && StressBox <= 9999 && text != "0.00") {
            blockCellText_ = text;
        } else {
            Errors.Add(bounds::StressMessage);
            StressBox = 1.0;
            blockCellText_ = "1.00";
        }
    }
    PhasingTable& t = MutableTable(PhasingKind::Blocks);
    const int n = EditPhaseCount();
    // Without a valid cell, or for a combo pick, no cell changes. A combo pick only records the
    // choice's text and whether the stress box shows, and print still needs no cell.
    if (!PageShown(PhasingKind::Blocks) || r < 1 || c < 1 || r > t.Rows() || c > n ||
        control == BlockComboId) {
        if (control == BlockComboId) {
            if (BlockChoice == "Cut") {
                blockCellText_ = "C";
                StressBoxShown = false;
            } else if (BlockChoice == "Link") {
                blockCellText_ = "L";
                StressBoxShown = false;
            } else {
                StressBoxShown = true;
            }
        }
        return control == BlockPrint;
    }
    auto& row = t.Cells[static_cast<std::size_t>(r - 1)];
    switch (control) {
    case BlockTableId: {
        std::string& cell = row[static_cast<std::size_t>(c - 1)];
        // A cell clicked while already holding the chosen text toggles back to 1.00. With Cut
        // chosen, "1.00" becomes "C" and "C" becomes "1.00".
        cell = cell == blockCellText_ ? std::string("1.00") : blockCellText_;
        break;
    }
    case BlockRowSet: ApplyToRow(t, r, blockCellText_); break;
    case BlockRowReset: ApplyToRow(t, r, "1.00"); break;
    case BlockColumnSet:
    case BlockColumnReset:
        // Every row is assumed to hold at least c cells.
        for (auto& cells : t.Cells)
            cells[static_cast<std::size_t>(c - 1)] =
                control == BlockColumnSet ? blockCellText_ : std::string("1.00");
        break;
    case BlockPrint: return true;
    default: break;
    }
    return false;
}

// A k value must be a whole number from 0 to 9999. A failing value, such as -1.5 (which raises
// both messages), resets the box and the cell text to 1.
bool PhaseBoxState::PickNodePage(int control, int r, int c)
{
    Errors.Clear();
    if (NodeChoice == "k" && IsNoNumber(KValBox)) {
        // No number: refused, the box keeps its text and no cell changes.
        Errors.Add(NotANumberMessage("k value"));
        if (control == NodeComboId || control == NodeKShowId)
            KValBoxShown = true;
        return control == NodePrint;
    }
    if (NodeChoice == "k") {
        const double v = KValBox;
        const bool whole = v == std::round(v);
        if (!whole)
            Errors.Add("k value must be an integer!     ");
        if (!(v >= 0 && v <= 9999))
            Errors.Add("k value to use for changes must be between 0 and 9999!     ");
        if (!whole || !(v >= 0 && v <= 9999)) {
            KValBox = 1.0;
            nodeCellText_ = "1";
        } else {
            nodeCellText_ = IntText(static_cast<long long>(v));
        }
    }
    PhasingTable& t = MutableTable(PhasingKind::Nodes);
    const int n = EditPhaseCount();
    // Node tables put name, N and base k before the phases, so phase columns run from 3 to n + 2
    // and column 3 is phase 1 (cell c - 3).
    if (!PageShown(PhasingKind::Nodes) || r < 1 || c < 3 || r > t.Rows() || c > n + 2 ||
        control == NodeComboId) {
        if (control == NodeComboId || control == NodeKShowId)
            KValBoxShown = NodeChoice == "k";
        return control == NodePrint;
    }
    const auto ri = static_cast<std::size_t>(r - 1);
    auto& row = t.Cells[ri];
    const int inLinks = t.InLinks[ri];
    switch (control) {
    case NodeTableId: {
        std::string& cell = row[static_cast<std::size_t>(c - 3)];
        if (NodeChoice == "Increment") {
            // Increment stops at the node's in-link count and at 9999: a cell at 2 with 2 in-links
            // stays 2. Decrement stops at 0.
            cell = IntText(std::min({CellInt(cell) + 1, inLinks, 9999}));
        } else if (NodeChoice == "Decrement") {
            cell = IntText(std::max(CellInt(cell) - 1, 0));
        } else if (CellInt(nodeCellText_) > inLinks) {
            Errors.Add(bounds::NodePhaseKMessage(t.Names[ri], inLinks));
            KValBox = 1.0;
            cell = "1";
        } else {
            cell = nodeCellText_;
        }
        break;
    }
    // These buttons change every row, but like all the others they act only while a valid cell is
    // selected.
    case NodeAllToN:
    case NodeAllToOne:
    case NodeAllToOwnK:
        for (int i = 1; i <= t.Rows(); ++i) {
            const auto ii = static_cast<std::size_t>(i - 1);
            ApplyToRow(t, i,
                       control == NodeAllToN ? IntText(t.InLinks[ii])
                       : control == NodeAllToOne ? std::string("1")
                                                 : IntText(t.OwnK[ii]));
        }
        break;
    case NodeRowToOwnK: ApplyToRow(t, r, IntText(t.OwnK[ri])); break;
    case NodePrint: return true;
    default: break;
    }
    return false;
}

bool PhaseBoxState::PickEventPage(int control, int r, int c)
{
    Errors.Clear();
    // An unknown choice keeps the previous text.
    if (EventChoice == "Fire")
        eventCellText_ = "F";
    else if (EventChoice == "Link")
        eventCellText_ = "L";
    else if (EventChoice == "Cut")
        eventCellText_ = "C";
    else if (EventChoice == "Prior")
        eventCellText_ = "P";
    PhasingTable& t = MutableTable(PhasingKind::Events);
    const int n = EditPhaseCount();
    if (!PageShown(PhasingKind::Events) || r < 1 || c < 1 || r > t.Rows() || c > n ||
        control == EventComboId)
        return control == EventPrint;
    auto& row = t.Cells[static_cast<std::size_t>(r - 1)];
    switch (control) {
    case EventTableId: row[static_cast<std::size_t>(c - 1)] = eventCellText_; break;
    case EventRowSet: ApplyToRow(t, r, eventCellText_); break;
    // Resets the row to the defaults: fire in phase 1 and prior after it.
    case EventRowReset:
        for (std::size_t j = 0; j < row.size(); ++j)
            row[j] = j == 0 ? "F" : "P";
        break;
    case EventColumnSet:
    case EventColumnReset:
        for (auto& cells : t.Cells)
            cells[static_cast<std::size_t>(c - 1)] =
                control == EventColumnSet ? eventCellText_ : std::string(c == 1 ? "F" : "P");
        break;
    case EventPrint: return true;
    default: break;
    }
    return false;
}

// ---- closing ----------------------------------------------------------------------------

std::vector<double> PhaseBoxState::EndTimes() const
{
    std::vector<double> out;
    for (const Phase& p : phases_)
        out.push_back(p.Exact);
    return out;
}

namespace {

// Hands an element its phase values and reports it when anything it shows or
// keeps changed.
template <class Element>
void SetElementPhases(DocumentEdit& edit, Element& e, const std::vector<int>* values)
{
    // A snapshot of the three fields that SetPhases may change, so only elements that really
    // differ are reported to the edit.
    const std::vector<int> before = e.PhaseValues;
    const int fill = e.FillStyle;
    const int uses = e.UsesPhases;
    e.SetPhases(1, values);
    if (e.PhaseValues != before || e.FillStyle != fill || e.UsesPhases != uses)
        edit.Changed(e);
}

} // namespace

void PhaseBoxState::Apply(Document& doc)
{
    DocumentEdit edit(doc);
    const int n = EditPhaseCount();
    // An empty list is stored as a count of 0 with a single 0.0 end time. The settings are
    // reported only when either part differs.
    std::vector<double> ends = n > 0 ? EndTimes() : std::vector<double>{0.0};
    if (doc.NumPhases != n || doc.PhaseEndTimes != ends) {
        doc.NumPhases = n;
        doc.PhaseEndTimes = std::move(ends);
        edit.SettingsChanged();
    }
    // The tables are refilled when they are hidden, so every phased element gets a value for each
    // current phase.
    if (n > 0 && !tablesFilled_)
        FillPhaseTables();
    // Blocks first, then event blocks, then nodes, each in row order.
    for (PhasingKind kind : {PhasingKind::Blocks, PhasingKind::Events, PhasingKind::Nodes}) {
        const PhasingTable& t = Table(kind);
        for (int r = 0; r < t.Rows(); ++r) {
            const int id = t.RowIds[static_cast<std::size_t>(r)];
            std::vector<int> values;
            if (n > 0) {
                for (const std::string& cell : t.Cells[static_cast<std::size_t>(r)])
                    values.push_back(t.Kind == PhasingKind::Blocks   ? BlockCellValue(cell)
                                     : t.Kind == PhasingKind::Events ? EventCellValue(cell)
                                                                     : CellInt(cell));
                // The list is made exactly n long: missing entries become 0 and extra ones are
                // dropped.
                values.resize(static_cast<std::size_t>(n));
            }
            // With no phases each element gets a null list instead of values.
            const std::vector<int>* list = n > 0 ? &values : nullptr;
            if (t.Kind == PhasingKind::Nodes) {
                // An element no longer found in the document is skipped.
                if (RBDNodeObj* node = doc.FindNode(id))
                    SetElementPhases(edit, *node, list);
            } else if (RBDBlockObj* b = doc.FindBlock(id)) {
                SetElementPhases(edit, *b, list);
            }
        }
    }
    edit.Commit();
}

// Without phases nothing is written and no edit is opened. Otherwise only elements marked as
// phased that hold no values are passed a null list.
void PhaseBoxState::ApplyCancel(Document& doc)
{
    if (doc.NumPhases < 1)
        return;
    DocumentEdit edit(doc);
    for (int id = 1; id <= doc.NumBlocks; ++id)
        if (RBDBlockObj* b = doc.FindBlock(id); b && b->UsesPhases != 0 && b->PhaseValues.empty())
            SetElementPhases(edit, *b, nullptr);
    for (int id = 1; id <= doc.NumNodes; ++id)
        if (RBDNodeObj* node = doc.FindNode(id);
            node && node->UsesPhases != 0 && node->PhaseValues.empty())
            SetElementPhases(edit, *node, nullptr);
    edit.Commit();
}

} // namespace kelvor
