#include "dialogs/TablesView.h"

#include <cmath>
#include <cstring>
#include <functional>

#include "dialogs/ValueBox.h"
#include "model/Block.h"
#include "model/Distributions.h"
#include "model/Document.h"
#include "model/DocumentEdit.h"
#include "model/Pools.h"
#include "platform/text/NumberText.h"

namespace kelvor {

namespace {

const char* const NA = "N/A";

std::string StreamText(int stream)
{
    if (stream >= 7 && stream <= 10)
        return std::string(1, static_cast<char>('A' + stream - 7));
    return std::to_string(stream);
}

std::string Param(const std::vector<double>& params, int i)
{
    const auto at = static_cast<std::size_t>(i);
    return NumberCell(at < params.size() ? params[at] : 0.0, 7);
}

void SetTitles(CellTable& t, const std::vector<const char*>& titles)
{
    for (std::size_t i = 0; i < titles.size(); ++i)
        t.SetCell(titles[i], static_cast<int>(i) + 1, 0);
}

struct SortRow {
    std::vector<std::string> cells;
    int block = 0;
};

// Sort keys: numbers (costs, probabilities) by their value and before any text;
// texts as the platform compares them.
int CompareKeys(const std::string& a, const std::string& b)
{
    const double x = ParseNumber(a);
    const double y = ParseNumber(b);
    if (!IsNoNumber(x) && !IsNoNumber(y))
        return x < y ? -1 : x > y ? 1 : 0;
    if (!IsNoNumber(x) || !IsNoNumber(y))
        return IsNoNumber(x) ? 1 : -1;
    return CompareText(a, b);
}

// Inserts each block's row in key order: after the last row when its key is
// greater than that row's, otherwise before the first row whose key is not
// less (so an equal key goes before the earlier block). `place` may move the
// chosen position.
void InsertSorted(CellTable& table, std::vector<SortRow> rowsInBlockOrder,
                  const std::vector<std::string>& keys, int k,
                  const std::function<std::size_t(const std::vector<SortRow>&, std::size_t,
                                                   std::size_t)>& place,
                  std::vector<int>* blockOfRow)
{
    std::vector<SortRow> rows;
    for (std::size_t i = 0; i < rowsInBlockOrder.size(); ++i) {
        const std::string& key = keys[i];
        std::size_t b = rows.size();
        if (!rows.empty() && CompareKeys(key, rows.back().cells[static_cast<std::size_t>(k)]) <= 0) {
            b = 0;
            while (b < rows.size() && CompareKeys(rows[b].cells[static_cast<std::size_t>(k)], key) < 0)
                ++b;
        }
        if (place)
            b = place(rows, b, i);
        rows.insert(rows.begin() + static_cast<std::ptrdiff_t>(b), std::move(rowsInBlockOrder[i]));
    }
    table.Resize(table.Columns(), static_cast<int>(rows.size()) + 1);
    if (blockOfRow)
        blockOfRow->clear();
    for (std::size_t r = 0; r < rows.size(); ++r) {
        table.SetRow(static_cast<int>(r) + 1, rows[r].cells);
        if (blockOfRow)
            blockOfRow->push_back(rows[r].block);
    }
}

} // namespace

std::string NumberCell(double value, std::size_t width)
{
    std::string cell = text::FormatReal(value, 0, 6);
    const std::size_t point = cell.find('.');
    // Decimals only: the digits before the point stay whole, and a point
    // with no decimal after it goes too.
    if (point != std::string::npos && cell.size() > width)
        cell.resize(width > point + 1 ? width : point);
    // A value too small for the decimals shown must not read as 0.
    if (value != 0.0 && cell.find_first_not_of("-0.") == std::string::npos)
        return NumberText(value);
    return cell;
}

int CompareText(const std::string& a, const std::string& b)
{
    return std::strcoll(a.c_str(), b.c_str());
}

const std::string* DistHeaderName(int code)
{
    static const std::string names[] = {
        "    BETA",   "CHI SQUARE", " BINOMIAL",  "EXPONENTIAL", "   ERLANG",  "    GAMMA",
        "LOGNORMAL",  "   NORMAL",  " UNIFORM I", " UNIFORM R",  " PEARSON 5", " PEARSON 6",
        "   POISSON", "TRIANGULAR", "   WEIBULL", "EMPIRICAL",   "P ESTIMATE", "[None]"};
    if (code < 1 || code > 18)
        return nullptr;
    return &names[code - 1];
}

TablesView::TablesView(Document& doc, const TextTable* finalResults, int numPools)
    : doc_(doc), finalResults_(finalResults), numPools_(numPools)
{
}

void TablesView::Setup()
{
    int events = 0;
    for (int i = 1; i <= doc_.NumBlocks; ++i)
        if (const RBDBlockObj* b = doc_.FindBlock(i); b && b->IsEvent)
            ++events;
    const int blocks = doc_.NumBlocks - events;

    GenTable.Resize(11, 1);
    SetTitles(GenTable, {"Block Name", "Phasing", "Degrade", "ALDT", "Fail", "Repair",
                         "Resource Name", "Total #", "Required", "Dependency"});
    DistroTable.Resize(12, 1);
    SetTitles(DistroTable, {"Block Name", "Fails", "Value 1", "Value 2", "Value 3", "Value 4",
                            "Repairs", "Value 1", "Value 2", "Value 3", "Value 4"});
    RepTable.Resize(11, 1);
    SetTitles(RepTable, {"Block Name", "Type", "Stock", "New", "Arrive", "Emergency", "Pool Name",
                         "Switch", "Auto", "Manual"});
    EventsTable.Resize(8, 1);
    SetTitles(EventsTable, {"Event Name", "Prob Success", "Phasing", "Initial Cost",
                            "Success Cost", "Failure Cost", "Failure Stream"});
    CostTable.Resize(7, 1);
    // "$/Time" is per unit of the time the column names: operating time, repair time.
    SetTitles(CostTable, {"Block Name", "Initial Cost", "Spare Cost", "Operate $/Time",
                          "Repair $/Time", "Resource Cost"});

    BlockPagesShown = blocks > 0;
    if (BlockPagesShown) {
        SortGeneralRows(1);
        SortDistRows();
        SortReplacementRows(1);
        SortCostRows(1);
    }
    EventsPageShown = events > 0;
    if (EventsPageShown)
        SortEventRows(1);
    ResultsPageShown = finalResults_ != nullptr;
    if (ResultsPageShown)
        Results = FillResultsTables(*finalResults_, numPools_);
}

// ---- row writers ----------------------------------------------------------------------

void TablesView::WriteGeneralRow(const RBDBlockObj& b, std::vector<std::string>& row) const
{
    row[1] = b.BlockName;
    row[2] = b.UsesPhases ? "Yes" : "No";
    row[3] = b.DegradationOn ? NumberCell(b.DegradationFactor, 5) : NA;
    row[4] = b.LogisticsDelay > 0.0 ? NumberCell(b.LogisticsDelay, 8) : NA;
    row[5] = StreamText(b.FailureStream);
    row[6] = StreamText(b.RepairStream);
    if (b.UsesResources) {
        row[7] = b.ResourcePoolName;
        const SparePoolObj* pool = FindPool(doc_, b.ResourcePoolName, PoolTypeResource);
        row[8] = pool ? std::to_string(pool->PoolUnits) : NA;
        row[9] = std::to_string(b.ResourcesNeeded);
    } else {
        row[7] = row[8] = row[9] = NA;
    }
    row[10] = b.DependsOnSystem ? "Dep" : "Ind";
}

void TablesView::WriteDistRow(const RBDBlockObj& b, std::vector<std::string>& row) const
{
    row[1] = b.BlockName;
    auto side = [&](int code, int count, const std::vector<double>& params, int first) {
        row[static_cast<std::size_t>(first)] = GetDistName(code);
        for (int i = 0; i < 4; ++i) {
            std::string& cell = row[static_cast<std::size_t>(first + 1 + i)];
            if (code == EmpiricalDistCode)
                cell = "...";
            else
                cell = i < count ? Param(params, i) : std::string();
        }
    };
    side(b.FailureDist, b.FailureParamCount, b.FailureParams, 2);
    side(b.RepairDist, b.RepairParamCount, b.RepairParams, 7);
}

void TablesView::WriteReplacementRow(const RBDBlockObj& b, std::vector<std::string>& row) const
{
    row[1] = b.BlockName;
    for (std::size_t c = 3; c <= 10; ++c)
        row[c] = NA;
    switch (b.SparingType) {
    case SparingInfinite:
        row[2] = "Infinite";
        break;
    case SparingSparePool: {
        row[2] = "Spare Pool";
        if (const SparePoolObj* p = FindPool(doc_, b.SparePoolName, PoolTypeSpare)) {
            row[3] = std::to_string(p->PoolUnits);
            row[4] = std::to_string(p->PoolNewSpares);
            row[5] = NumberCell(p->PoolArrivalInterval, 8);
            row[6] = NumberCell(p->PoolEmergencyTime, 8);
        }
        row[7] = b.SparePoolName;
        break;
    }
    case SparingColdPool: {
        row[2] = "Cold Pool";
        if (const SparePoolObj* p = FindPool(doc_, b.SparePoolName, PoolTypeCold))
            row[3] = std::to_string(p->PoolUnits);
        row[7] = b.SparePoolName;
        if (b.AutoSwitch) {
            row[8] = NumberCell(b.AutoSwitchProb, 5);
            row[9] = NumberCell(b.AutoSwitchTime, 8);
        }
        if (b.ManualSwitch)
            row[10] = NumberCell(b.ManualSwitchTime, 8);
        break;
    }
    default:
        row[2] = "Custom";
        row[3] = std::to_string(b.InitialStock);
        row[4] = std::to_string(b.NewSpares);
        row[5] = NumberCell(b.ArrivalInterval);
        row[6] = NumberCell(b.EmergencyTime);
        break;
    }
}

void TablesView::WriteEventRow(const RBDBlockObj& b, std::vector<std::string>& row) const
{
    row[1] = b.BlockName;
    row[2] = NumberCell(b.FailureParams.empty() ? 0.0 : b.FailureParams[0]);
    row[3] = b.UsesPhases ? "Yes" : "No";
    row[4] = std::to_string(static_cast<long long>(b.InitialCost));
    row[5] = std::to_string(static_cast<long long>(b.OperatingCost));
    row[6] = std::to_string(static_cast<long long>(b.RepairCost));
    row[7] = StreamText(b.FailureStream);
}

void TablesView::WriteCostRow(const RBDBlockObj& b, std::vector<std::string>& row) const
{
    row[1] = b.BlockName;
    row[2] = NumberCell(b.InitialCost);
    row[3] = NumberCell(b.SpareCost);
    row[4] = NumberCell(b.OperatingCost);
    row[5] = NumberCell(b.RepairCost);
    if (b.UsesResources) {
        const SparePoolObj* p = FindPool(doc_, b.ResourcePoolName, PoolTypeResource);
        row[6] = p ? NumberCell(p->PoolCost) : NA;
    } else {
        row[6] = NA;
    }
}

// ---- sorting ---------------------------------------------------------------------------------

namespace {

template <typename Writer, typename KeyOf>
void SortBlocks(const Document& doc, CellTable& table, bool events, int k, Writer write,
                KeyOf keyOf,
                const std::function<std::size_t(const std::vector<SortRow>&, std::size_t,
                                                 std::size_t)>& place = {},
                std::vector<int>* blockOfRow = nullptr, std::vector<const RBDBlockObj*>* order = nullptr)
{
    std::vector<SortRow> rows;
    std::vector<std::string> keys;
    for (int i = 1; i <= doc.NumBlocks; ++i) {
        const RBDBlockObj* b = doc.FindBlock(i);
        if (!b || (b->IsEvent != 0) != events)
            continue;
        SortRow row{std::vector<std::string>(static_cast<std::size_t>(table.Columns())), b->Id};
        write(*b, row.cells);
        rows.push_back(std::move(row));
        keys.push_back(keyOf(*b));
        if (order)
            order->push_back(b);
    }
    InsertSorted(table, std::move(rows), keys, k, place, blockOfRow);
}

} // namespace

void TablesView::SortGeneralRows(int key)
{
    auto keyOf = [key](const RBDBlockObj& b) -> std::string {
        switch (key) {
        case 2: return b.UsesPhases ? "AAAAAA" : "ZZZZZZ";
        case 7: return b.ResourcePoolName == "unnamed" ? "ZZZZZZ" : b.ResourcePoolName;
        case 10: return b.DependsOnSystem ? "ZZZZZZ" : "AAAAAA";
        default: return b.BlockName;
        }
    };
    SortBlocks(doc_, GenTable, false, key,
               [this](const RBDBlockObj& b, std::vector<std::string>& r) { WriteGeneralRow(b, r); },
               keyOf);
}

void TablesView::SortReplacementRows(int key)
{
    std::vector<const RBDBlockObj*> order;
    auto keyOf = [key](const RBDBlockObj& b) -> std::string {
        if (key == 2) {
            switch (b.SparingType) {
            case SparingInfinite: return "Infinite";
            case SparingSparePool: return "Spare Pool";
            case SparingColdPool: return "Cold Standby";
            default: return "Custom";
            }
        }
        if (key == 7)
            return b.SparePoolName == "unnamed" ? "ZZZZZZ" : b.SparePoolName;
        return b.BlockName;
    };
    // By type, a pool block goes among the rows of its own type ordered by pool name.
    auto place = [&order, key](const std::vector<SortRow>& rows, std::size_t b,
                               std::size_t i) -> std::size_t {
        if (key != 2)
            return b;
        const RBDBlockObj& block = *order[i];
        if (block.SparingType != SparingSparePool && block.SparingType != SparingColdPool)
            return b;
        const std::string type = block.SparingType == SparingSparePool ? "Spare Pool" : "Cold Pool";
        std::size_t first = 0;
        while (first < rows.size() && rows[first].cells[2] != type)
            ++first;
        if (first == rows.size())
            return b;
        std::size_t pos = first;
        while (pos < rows.size() && rows[pos].cells[2] == type &&
               CompareText(rows[pos].cells[7], block.SparePoolName) < 0)
            ++pos;
        return pos;
    };
    SortBlocks(
        doc_, RepTable, false, key,
        [this](const RBDBlockObj& b, std::vector<std::string>& r) { WriteReplacementRow(b, r); },
        keyOf, place, nullptr, &order);
}

void TablesView::SortEventRows(int key)
{
    auto keyOf = [key](const RBDBlockObj& b) -> std::string {
        if (key == 2)
            return NumberCell(b.FailureParams.empty() ? 0.0 : b.FailureParams[0]);
        return b.BlockName;
    };
    SortBlocks(doc_, EventsTable, true, key,
               [this](const RBDBlockObj& b, std::vector<std::string>& r) { WriteEventRow(b, r); },
               keyOf);
}

void TablesView::SortCostRows(int key)
{
    auto keyOf = [this, key](const RBDBlockObj& b) -> std::string {
        switch (key) {
        case 2: return NumberCell(b.InitialCost);
        case 3: return NumberCell(b.SpareCost);
        case 4: return NumberCell(b.OperatingCost);
        case 5: return NumberCell(b.RepairCost);
        case 6: {
            if (!b.UsesResources)
                return "ZZZZ";
            const SparePoolObj* p = FindPool(doc_, b.ResourcePoolName, PoolTypeResource);
            return p ? NumberCell(p->PoolCost) : "ZZZZ";
        }
        default: return b.BlockName;
        }
    };
    SortBlocks(doc_, CostTable, false, key,
               [this](const RBDBlockObj& b, std::vector<std::string>& r) { WriteCostRow(b, r); },
               keyOf);
}

void TablesView::SortDistRows()
{
    SortBlocks(
        doc_, DistroTable, false, 1,
        [this](const RBDBlockObj& b, std::vector<std::string>& r) { WriteDistRow(b, r); },
        [](const RBDBlockObj& b) { return b.BlockName; }, {}, &DistRows);
}

int TablesView::GeneralKey(const std::string& t)
{
    return t == "Block Name" ? 1 : t == "Phasing" ? 2 : t == "Resource Name" ? 7
                                               : t == "Dependency" ? 10 : 0;
}

int TablesView::ReplacementKey(const std::string& t)
{
    return t == "Block Name" ? 1 : t == "Type" ? 2 : t == "Pool Name" ? 7 : 0;
}

int TablesView::EventKey(const std::string& t)
{
    return t == "Event Name" ? 1 : t == "Probability of Success" ? 2 : 0;
}

int TablesView::CostKey(const std::string& t)
{
    const char* keys[] = {"Block Name", "Initial Cost", "Spare Cost", "Operate $/Time",
                          "Repair $/Time", "Resource Cost"};
    for (int i = 0; i < 6; ++i)
        if (t == keys[i])
            return i + 1;
    return 0;
}

// ---- the distribution editor -----------------------------------------------------------------

RBDBlockObj* TablesView::BlockOfDistRow(int row) const
{
    if (row < 1 || row > static_cast<int>(DistRows.size()))
        return nullptr;
    return doc_.FindBlock(DistRows[static_cast<std::size_t>(row - 1)]);
}

TablesView::DistEditor TablesView::SelectDistRow(int row, const DistEditor& before) const
{
    DistEditor e = before;
    e.Enabled.fill(false);
    e.Values.fill(0.0);
    e.ApplyEnabled = false;
    const RBDBlockObj* b = BlockOfDistRow(row);
    if (!b)
        return e;
    // The value boxes show the block's own values, not the table's shortened texts.
    auto side = [&](int code, int count, const std::vector<double>& params, int first,
                    std::string& header, bool takesValues) {
        if (!takesValues) {
            for (int i = 0; i < 4; ++i)
                e.Labels[static_cast<std::size_t>(first + i)].clear();
            if (const std::string* name = DistHeaderName(code))
                header = *name;
            return;
        }
        if (const std::string* name = DistHeaderName(code)) {
            std::array<std::string, 4> labels;
            GetDistParamLabels(code, labels);
            for (int i = 0; i < 4; ++i)
                e.Labels[static_cast<std::size_t>(first + i)] = labels[static_cast<std::size_t>(i)];
            header = *name;
        }
        for (int i = 0; i < count && i < 4; ++i) {
            e.Enabled[static_cast<std::size_t>(first + i)] = true;
            e.Values[static_cast<std::size_t>(first + i)] =
                i < static_cast<int>(params.size()) ? params[static_cast<std::size_t>(i)] : 0.0;
        }
        e.ApplyEnabled = true;
    };
    side(b->RepairDist, b->RepairParamCount, b->RepairParams, 4, e.RepairHeader,
         b->RepairDist < EmpiricalDistCode);
    side(b->FailureDist, b->FailureParamCount, b->FailureParams, 0, e.FailureHeader,
         b->FailureDist != EmpiricalDistCode);
    return e;
}

std::vector<std::string> TablesView::ApplyDistRow(int row, const std::array<double, 8>& values)
{
    std::vector<std::string> errors;
    RBDBlockObj* b = BlockOfDistRow(row);
    if (!b)
        return errors;
    auto side = [&](bool failures) {
        const int code = failures ? b->FailureDist : b->RepairDist;
        const int count = std::min(4, failures ? b->FailureParamCount : b->RepairParamCount);
        if (failures ? code == EmpiricalDistCode : code >= EmpiricalDistCode)
            return;
        const int box = failures ? 0 : 4;
        const int firstCell = failures ? 3 : 8;
        const std::vector<double>& held = failures ? b->FailureParams : b->RepairParams;
        std::array<std::string, 4> labels;
        GetDistParamLabels(code, labels);
        std::vector<double> fresh;
        bool changed = false;
        bool numbers = true;
        for (int i = 0; i < count; ++i) {
            const double v = values[static_cast<std::size_t>(box + i)];
            fresh.push_back(v);
            // The boxes show the block's values exactly: a value left alone
            // reads back as the block holds it.
            if (static_cast<std::size_t>(i) >= held.size() || v != held[static_cast<std::size_t>(i)])
                changed = true;
            if (IsNoNumber(v)) {
                errors.push_back(NotANumberMessage((failures ? "Failure " : "Repair ") +
                                                   labels[static_cast<std::size_t>(i)]));
                numbers = false;
            }
        }
        if (!changed || !numbers)
            return;
        if (!CheckDistParams(code, count, fresh, failures ? "Failure " : "Repair ", errors))
            return;
        for (int i = 0; i < count; ++i)
            DistroTable.SetCell(NumberCell(fresh[static_cast<std::size_t>(i)], 7), firstCell + i, row);
        DocumentEdit edit(doc_);
        if (failures)
            b->SetFailAndRepairParams(fresh, b->RepairParams);
        else
            b->SetFailAndRepairParams(b->FailureParams, fresh);
        if (!b->IsEvent)
            b->ComputeMeans();
        edit.Changed(*b);
    };
    side(true);
    side(false);
    return errors;
}

} // namespace kelvor
