#include "dialogs/TablesView.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <iterator>
#include <limits>
#include <list>
#include <map>
#include <numeric>
#include <string_view>
#include <unordered_map>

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

// A sort key as the tables compare them, read once: numbers (costs,
// probabilities) by their value and before any text; texts as the platform
// compares them, here by their collation key.
struct ParsedKey {
    bool number = false;
    double value = 0.0;
    std::string collated; // byte order of these is the platform's text order
};

std::string CollationKey(const std::string& text)
{
    std::string key(2 * text.size() + 16, '\0');
    std::size_t n = std::strxfrm(key.data(), text.c_str(), key.size());
    if (n >= key.size()) {
        key.assign(n + 1, '\0');
        n = std::strxfrm(key.data(), text.c_str(), key.size());
    }
    key.resize(n);
    return key;
}

ParsedKey ParseKey(const std::string& text, bool numbers)
{
    ParsedKey k;
    const double x = numbers ? ParseNumber(text) : std::numeric_limits<double>::quiet_NaN();
    if (!IsNoNumber(x)) {
        k.number = true;
        k.value = x;
    } else {
        k.collated = CollationKey(text);
    }
    return k;
}

bool Less(const ParsedKey& a, const ParsedKey& b)
{
    if (a.number && b.number)
        return a.value < b.value;
    if (a.number != b.number)
        return a.number;
    return a.collated < b.collated;
}

// The rank of each text in the order of the tables' keys (`numbers`) or of
// plain texts: equal ranks for texts that compare equal. Each distinct text
// is read once.
std::vector<int> RankTexts(const std::vector<const std::string*>& texts, bool numbers)
{
    std::unordered_map<std::string_view, int> idOf;
    std::vector<int> ids(texts.size());
    std::vector<ParsedKey> parsed;
    for (std::size_t i = 0; i < texts.size(); ++i) {
        const auto [it, added] = idOf.emplace(*texts[i], static_cast<int>(parsed.size()));
        if (added)
            parsed.push_back(ParseKey(*texts[i], numbers));
        ids[i] = it->second;
    }
    std::vector<int> order(parsed.size());
    std::iota(order.begin(), order.end(), 0);
    std::sort(order.begin(), order.end(),
              [&parsed](int a, int b) { return Less(parsed[a], parsed[b]); });
    std::vector<int> rankOfId(parsed.size());
    int rank = 0;
    for (std::size_t k = 0; k < order.size(); ++k) {
        if (k > 0 && Less(parsed[order[k - 1]], parsed[order[k]]))
            ++rank;
        rankOfId[order[k]] = rank;
    }
    for (int& id : ids)
        id = rankOfId[id];
    return ids;
}

// Places a table's rows as the view has always placed them, one by one in
// block order: a row goes after the last row when its key is greater than
// the last row's key-column text, otherwise before the first row whose
// key-column text is not less than its key (so a key equal to an earlier
// one goes before it). The key may differ from the row's own text in that
// column ("ZZZZZZ" for a "Dep" row), so the rows need not end sorted. Only a
// row whose text is greater than that of every row before it can be the
// first row not less than a key; those rows are kept by their text, which
// finds each place in logarithmic time instead of by a walk from the top.
class RowPlacement {
public:
    using Position = std::list<std::size_t>::iterator;

    // text[i]: the rank of row i's key-column text.
    explicit RowPlacement(std::vector<int> text) : text_(std::move(text)) {}

    // Row i placed by the rank of its key.
    Position ByKey(std::size_t i, int key)
    {
        const int text = text_[i];
        if (rows_.empty() || key > text_[rows_.back()]) {
            const Position at = rows_.insert(rows_.end(), i);
            if (highest_.empty() || text > highest_.rbegin()->first)
                highest_.emplace_hint(highest_.end(), text, at);
            return at;
        }
        // The last row's text is not less than the key, so there is such a row.
        const auto first = highest_.lower_bound(key);
        const bool aboveAllBefore =
            first == highest_.begin() || text > std::prev(first)->first;
        const Position at = rows_.insert(first->second, i);
        if (aboveAllBefore) {
            // The rows it now stands before, as high as it or lower, are no
            // longer above all before them.
            highest_.erase(first, highest_.upper_bound(text));
            highest_.emplace(text, at);
        }
        return at;
    }

    // Row i put right before `at`, a row of the same key-column text.
    Position Before(Position at, std::size_t i)
    {
        const Position p = rows_.insert(at, i);
        const auto h = highest_.find(text_[i]);
        if (h != highest_.end() && h->second == at)
            h->second = p; // it stands first of the two now
        return p;
    }

    // Row i put right after `at`, a row of the same key-column text.
    Position After(Position at, std::size_t i) { return rows_.insert(std::next(at), i); }

    const std::list<std::size_t>& Rows() const { return rows_; }

private:
    std::vector<int> text_;
    std::list<std::size_t> rows_;
    std::map<int, Position> highest_; // rows above every row before them, by text
};

// Shows the rows in the order placed; `blockOfRow` gets each line's block.
void ShowRows(CellTable& table, std::vector<SortRow>& rows, const std::list<std::size_t>& order,
              std::vector<int>* blockOfRow)
{
    table.Resize(table.Columns(), static_cast<int>(rows.size()) + 1);
    if (blockOfRow)
        blockOfRow->clear();
    int line = 1;
    for (const std::size_t i : order) {
        table.SetRow(line++, rows[i].cells);
        if (blockOfRow)
            blockOfRow->push_back(rows[i].block);
    }
}

// A value too small for six decimals: the value box's shortest exact text.
// Below the smallest normal double that text may keep fewer than six
// significant digits and misstate the value (the least double, 4.94e-324,
// reads back from "5e-324"); there it shows six significant digits, which
// read back as the same value too.
std::string TinyNumberText(double value)
{
    const std::string shortest = NumberText(value);
    if (std::fabs(value) >= std::numeric_limits<double>::min())
        return shortest;
    char text[64];
    char* end = std::to_chars(text, text + sizeof text, value, std::chars_format::scientific, 5).ptr;
    std::string six(text, end);
    const std::size_t e = six.find('e');
    std::size_t last = six.find_last_not_of('0', e - 1);
    if (six[last] == '.')
        --last;
    six.erase(last + 1, e - last - 1);
    const std::string mantissa = shortest.substr(0, shortest.find('e'));
    const auto digits = std::count_if(mantissa.begin(), mantissa.end(),
                                      [](char c) { return c >= '0' && c <= '9'; });
    return digits < 6 && ParseNumber(six) == value ? six : shortest;
}

// A cost cut toward zero and shown whole, every digit of it.
std::string WholeNumber(double value)
{
    return text::FormatReal(std::trunc(value) + 0.0, 0, 0); // + 0.0: no "-0"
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
        return TinyNumberText(value);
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

void TablesView::WriteGeneralRow(const RBDBlockObj& b, const PoolsByName& pools,
                                 std::vector<std::string>& row) const
{
    row[1] = b.BlockName;
    row[2] = b.UsesPhases ? "Yes" : "No";
    row[3] = b.DegradationOn ? NumberCell(b.DegradationFactor, 5) : NA;
    row[4] = b.LogisticsDelay > 0.0 ? NumberCell(b.LogisticsDelay, 8) : NA;
    row[5] = StreamText(b.FailureStream);
    row[6] = StreamText(b.RepairStream);
    if (b.UsesResources) {
        row[7] = b.ResourcePoolName;
        const SparePoolObj* pool = pools.FindFirst(b.ResourcePoolName, PoolTypeResource);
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

void TablesView::WriteReplacementRow(const RBDBlockObj& b, const PoolsByName& pools,
                                     std::vector<std::string>& row) const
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
        if (const SparePoolObj* p = pools.FindFirst(b.SparePoolName, PoolTypeSpare)) {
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
        if (const SparePoolObj* p = pools.FindFirst(b.SparePoolName, PoolTypeCold))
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
    row[4] = WholeNumber(b.InitialCost);
    row[5] = WholeNumber(b.OperatingCost);
    row[6] = WholeNumber(b.RepairCost);
    row[7] = StreamText(b.FailureStream);
}

void TablesView::WriteCostRow(const RBDBlockObj& b, const PoolsByName& pools,
                              std::vector<std::string>& row) const
{
    row[1] = b.BlockName;
    row[2] = NumberCell(b.InitialCost);
    row[3] = NumberCell(b.SpareCost);
    row[4] = NumberCell(b.OperatingCost);
    row[5] = NumberCell(b.RepairCost);
    if (b.UsesResources) {
        const SparePoolObj* p = pools.FindFirst(b.ResourcePoolName, PoolTypeResource);
        row[6] = p ? NumberCell(p->PoolCost) : NA;
    } else {
        row[6] = NA;
    }
}

// ---- sorting ---------------------------------------------------------------------------------

namespace {

// The rows of a table's blocks (event blocks or the others) in block order,
// each with its key.
struct TableRows {
    std::vector<SortRow> rows;
    std::vector<std::string> keys;
    std::vector<const RBDBlockObj*> blocks;
};

template <typename Writer, typename KeyOf>
TableRows CollectRows(const Document& doc, const CellTable& table, bool events, Writer write,
                      KeyOf keyOf)
{
    TableRows t;
    for (int i = 1; i <= doc.NumBlocks; ++i) {
        const RBDBlockObj* b = doc.FindBlock(i);
        if (!b || (b->IsEvent != 0) != events)
            continue;
        SortRow row{std::vector<std::string>(static_cast<std::size_t>(table.Columns())), b->Id};
        write(*b, row.cells);
        t.rows.push_back(std::move(row));
        t.keys.push_back(keyOf(*b));
        t.blocks.push_back(b);
    }
    return t;
}

// The ranks of the rows' keys and of their texts in key column k, in one order.
void RankKeys(const TableRows& t, int k, std::vector<int>& keys, std::vector<int>& texts)
{
    const std::size_t n = t.rows.size();
    std::vector<const std::string*> all;
    all.reserve(2 * n);
    for (std::size_t i = 0; i < n; ++i)
        all.push_back(&t.keys[i]);
    for (std::size_t i = 0; i < n; ++i)
        all.push_back(&t.rows[i].cells[static_cast<std::size_t>(k)]);
    std::vector<int> ranks = RankTexts(all, true);
    keys.assign(ranks.begin(), ranks.begin() + static_cast<std::ptrdiff_t>(n));
    texts.assign(ranks.begin() + static_cast<std::ptrdiff_t>(n), ranks.end());
}

void PlaceByKeys(CellTable& table, TableRows& t, int k, std::vector<int>* blockOfRow = nullptr)
{
    std::vector<int> keys, texts;
    RankKeys(t, k, keys, texts);
    RowPlacement placement(std::move(texts));
    for (std::size_t i = 0; i < t.rows.size(); ++i)
        placement.ByKey(i, keys[i]);
    ShowRows(table, t.rows, placement.Rows(), blockOfRow);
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
    const PoolsByName pools(doc_);
    TableRows t = CollectRows(
        doc_, GenTable, false,
        [this, &pools](const RBDBlockObj& b, std::vector<std::string>& r) {
            WriteGeneralRow(b, pools, r);
        },
        keyOf);
    PlaceByKeys(GenTable, t, key);
}

void TablesView::SortReplacementRows(int key)
{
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
    const PoolsByName pools(doc_);
    TableRows t = CollectRows(
        doc_, RepTable, false,
        [this, &pools](const RBDBlockObj& b, std::vector<std::string>& r) {
            WriteReplacementRow(b, pools, r);
        },
        keyOf);
    if (key != 2) {
        PlaceByKeys(RepTable, t, key);
        return;
    }
    // By type, a pool block goes among the rows of its own type (one run of
    // rows, ordered by pool name): before the first of them whose pool name is
    // not less than its own, or after the last.
    std::vector<int> keys, texts;
    RankKeys(t, key, keys, texts);
    std::vector<const std::string*> names;
    for (const RBDBlockObj* b : t.blocks)
        names.push_back(&b->SparePoolName);
    const std::vector<int> name = RankTexts(names, false);
    RowPlacement placement(std::move(texts));
    std::multimap<int, RowPlacement::Position> runs[2]; // spare pool, cold pool rows by name
    for (std::size_t i = 0; i < t.rows.size(); ++i) {
        const int sparing = t.blocks[i]->SparingType;
        if (sparing != SparingSparePool && sparing != SparingColdPool) {
            placement.ByKey(i, keys[i]);
            continue;
        }
        auto& run = runs[sparing == SparingSparePool ? 0 : 1];
        if (run.empty()) {
            run.emplace(name[i], placement.ByKey(i, keys[i]));
            continue;
        }
        const auto notLess = run.lower_bound(name[i]);
        const RowPlacement::Position at = notLess == run.end()
                                              ? placement.After(std::prev(run.end())->second, i)
                                              : placement.Before(notLess->second, i);
        run.emplace_hint(notLess, name[i], at);
    }
    ShowRows(RepTable, t.rows, placement.Rows(), nullptr);
}

void TablesView::SortEventRows(int key)
{
    auto keyOf = [key](const RBDBlockObj& b) -> std::string {
        if (key == 2)
            return NumberCell(b.FailureParams.empty() ? 0.0 : b.FailureParams[0]);
        return b.BlockName;
    };
    TableRows t = CollectRows(
        doc_, EventsTable, true,
        [this](const RBDBlockObj& b, std::vector<std::string>& r) { WriteEventRow(b, r); },
        keyOf);
    PlaceByKeys(EventsTable, t, key);
}

void TablesView::SortCostRows(int key)
{
    const PoolsByName pools(doc_);
    auto keyOf = [&pools, key](const RBDBlockObj& b) -> std::string {
        switch (key) {
        case 2: return NumberCell(b.InitialCost);
        case 3: return NumberCell(b.SpareCost);
        case 4: return NumberCell(b.OperatingCost);
        case 5: return NumberCell(b.RepairCost);
        case 6: {
            if (!b.UsesResources)
                return "ZZZZ";
            const SparePoolObj* p = pools.FindFirst(b.ResourcePoolName, PoolTypeResource);
            return p ? NumberCell(p->PoolCost) : "ZZZZ";
        }
        default: return b.BlockName;
        }
    };
    TableRows t = CollectRows(
        doc_, CostTable, false,
        [this, &pools](const RBDBlockObj& b, std::vector<std::string>& r) {
            WriteCostRow(b, pools, r);
        },
        keyOf);
    PlaceByKeys(CostTable, t, key);
}

void TablesView::SortDistRows()
{
    TableRows t = CollectRows(
        doc_, DistroTable, false,
        [this](const RBDBlockObj& b, std::vector<std::string>& r) { WriteDistRow(b, r); },
        [](const RBDBlockObj& b) { return b.BlockName; });
    PlaceByKeys(DistroTable, t, 1, &DistRows);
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
