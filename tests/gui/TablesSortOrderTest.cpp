// The tables view's sort orders against the view's former placing of rows,
// one at a time from the top with every comparison parsing both texts again:
// the same rows in the same order for every table and key, with equal keys,
// numbers among texts, and keys that differ from the texts of their column
// ("ZZZZZZ" against "Dep"), in the C order of texts and in a German one.

#include <gtest/gtest.h>

#include <clocale>
#include <cstdint>
#include <string>
#include <vector>

#include "dialogs/TablesView.h"
#include "dialogs/ValueBox.h"
#include "model/Block.h"
#include "model/Document.h"
#include "model/Pools.h"

namespace kelvor {
namespace {

using Row = std::vector<std::string>;

// ---- the former placing ---------------------------------------------------------------------

int FormerCompareKeys(const std::string& a, const std::string& b)
{
    // Each text is parsed again on every call. A text counts as a number when ParseNumber gives
    // something other than its no-number value.
    const double x = ParseNumber(a);
    const double y = ParseNumber(b);
    // Two numbers compare by value, so "9" comes before "10" even though as text it would follow
    // it.
    if (!IsNoNumber(x) && !IsNoNumber(y))
        return x < y ? -1 : x > y ? 1 : 0;
    // Exactly one side is a number here, and the number sorts first: "10" against "Pump" gives -1,
    // and "Pump" against "10" gives 1.
    if (!IsNoNumber(x) || !IsNoNumber(y))
        return IsNoNumber(x) ? 1 : -1;
    // Two texts fall to CompareText, so the collation set by CollationOrder can change this
    // result.
    return CompareText(a, b);
}

// Rows in block order, their keys, the key column; `pooled[i]` the type text of
// a pool block for the replacement table's "Type" sort ("" for none).
std::vector<Row> FormerPlacing(const std::vector<Row>& rows, const std::vector<std::string>& keys,
                               int k, const std::vector<std::string>& pooled,
                               const std::vector<std::string>& poolName)
{
    // k is the key column and is used to read the cells of rows already placed. The new row's side
    // of each comparison is its key text, which may differ from that cell.
    const auto c = static_cast<std::size_t>(k);
    std::vector<Row> placed;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        std::size_t b = placed.size();
        // A key that sorts after the last placed row's cell goes straight to the end; otherwise
        // the rows are scanned from the top. The key is compared against cells, so a key of
        // "ZZZZZZ" is measured against texts such as "Dep" that the rows show.
        if (!placed.empty() && FormerCompareKeys(keys[i], placed.back()[c]) <= 0) {
            b = 0;
            // The scan stops at the first row whose cell is not below the key, so an equal key
            // goes in front: with placed cells {"5"} and a new key "5", b becomes 0.
            while (b < placed.size() && FormerCompareKeys(placed[b][c], keys[i]) < 0)
                ++b;
        }
        // Only the replacement table's Type sort fills `pooled`. Every other sort passes it empty,
        // and a non-pool block has "" in it, so this step is skipped for them.
        if (!pooled.empty() && !pooled[i].empty()) {
            std::size_t first = 0;
            while (first < placed.size() && placed[first][2] != pooled[i])
                ++first;
            // If no row of this pool type is placed yet, the position from the key scan stands; if
            // one is, the search below replaces that position entirely.
            if (first < placed.size()) {
                b = first;
                // Within the run of rows of the same type, the row goes after those whose column 7
                // sorts before its pool name, and in front of equal names.
                while (b < placed.size() && placed[b][2] == pooled[i] &&
                       CompareText(placed[b][7], poolName[i]) < 0)
                    ++b;
            }
        }
        // Rows are inserted one at a time in block order, so wherever keys tie, the result depends
        // on that order.
        placed.insert(placed.begin() + static_cast<std::ptrdiff_t>(b), rows[i]);
    }
    return placed;
}

// ---- diagrams ---------------------------------------------------------------------------------

class Draw {
public:
    // Multiplying by an odd constant modulo 2^32 maps distinct seeds to distinct starting states.
    explicit Draw(std::uint32_t seed) : x_(seed * 2654435761u + 1u) {}
    std::size_t Below(std::size_t n)
    {
        x_ = x_ * 1664525u + 1013904223u;
        // The low 8 bits of a linear congruential state repeat with short periods, so they are
        // dropped before reducing into [0, n). n must not be zero.
        return (x_ >> 8) % n;
    }
    template <class T>
    const T& Of(const std::vector<T>& from) { return from[Below(from.size())]; }

private:
    // This is the whole state, so a seed always replays the same draws and a failing seed can be
    // rerun.
    std::uint32_t x_;
};

// Texts near the keys' fixed words, numbers among them, and repeats.
const std::vector<std::string> kNames{
    "Pump", "pump", "Zebra", "zebra", "apple", "N/A", "ZZZZZZ", "ZZZZ", "AAAAAA", "unnamed",
    "Dep", "Ind", "Yes", "No", "10", "9", "-3", "2.5", "1e3", "Ärger", "Cold", "Spare", "Pump"};
// The list has duplicates, a negative value and 1e19; NumberCell turns these into the key texts
// for the cost sorts.
const std::vector<double> kCosts{0.0, 9.0, 10.0, 10.0, -1.5, 1e19, 3.25, 100.0, 0.5};

// Draws are taken in a fixed order. Adding or reordering a line here changes every later draw, and
// so every diagram, for the same seed.
void AddBlock(Document& doc, Draw& d)
{
    RBDBlockObj& b = doc.NewBlock();
    b.SetBlockData(DefaultBlockTemplateData());
    b.BlockName = d.Of(kNames);
    // About one block in five is an event, and event blocks appear only in the Events table.
    b.IsEvent = d.Below(5) == 0 ? 1 : 0;
    b.UsesPhases = static_cast<int>(d.Below(2));
    b.DependsOnSystem = static_cast<int>(d.Below(2));
    b.UsesResources = static_cast<int>(d.Below(2));
    // Pool names are drawn from the block-name list, so a name may match no pool or several.
    b.ResourcePoolName = d.Of(kNames);
    const std::vector<int> sparing{SparingInfinite, SparingSparePool, SparingColdPool, 1, 5};
    b.SparingType = d.Of(sparing);
    b.SparePoolName = d.Of(kNames);
    b.InitialCost = d.Of(kCosts);
    b.OperatingCost = d.Of(kCosts);
    b.RepairCost = d.Of(kCosts);
    b.SpareCost = d.Of(kCosts);
    b.FailureParams = {d.Of(std::vector<double>{0.5, 0.25, 0.5, 1.0, 0.0})};
}

void BuildDiagram(Document& doc, std::uint32_t seed)
{
    Draw d(seed);
    const std::vector<int> types{PoolTypeSpare, PoolTypeCold, PoolTypeResource};
    for (int p = 0; p < 8; ++p)
        SparePoolObj::SetPoolData(doc, d.Of(kNames), d.Of(types), 1 + p, 1, 100.0, 1.0,
                                  d.Of(kCosts));
    // Below(40) gives 0 to 39, so a diagram has 5 to 44 blocks.
    const int blocks = 5 + static_cast<int>(d.Below(40));
    for (int i = 0; i < blocks; ++i)
        AddBlock(doc, d);
}

// ---- the rows in block order ------------------------------------------------------------------

enum Table { General, Replacement, Events, Costs, Distribution };

const CellTable& TableOf(const TablesView& v, Table t)
{
    switch (t) {
    case General: return v.GenTable;
    case Replacement: return v.RepTable;
    case Events: return v.EventsTable;
    case Costs: return v.CostTable;
    default: return v.DistroTable;
    }
}

// The row of one block as the view writes it: the view of a diagram that
// holds this block alone, with every pool.
Row RowOf(const Document& doc, const RBDBlockObj& b, Table table)
{
    // The new document gets copies of every pool, so cells that look up the block's pool read the
    // same as in the full diagram.
    Document one;
    for (const auto& p : doc.PoolGroup)
        SparePoolObj::SetPoolData(one, p->PoolName, p->PoolType, p->PoolUnits, p->PoolNewSpares,
                                  p->PoolArrivalInterval, p->PoolEmergencyTime, p->PoolCost);
    std::unique_ptr<RBDBasicObj> copy = b.Clone();
    // Clone returns the base type; the cast relies on b being a block.
    auto& block = one.AddBlock(std::unique_ptr<RBDBlockObj>(static_cast<RBDBlockObj*>(copy.release())));
    // The block is numbered 1 and NumBlocks is set to 1 so that Setup finds exactly this block.
    block.SetIdentity("RBDBlock", 1, 1);
    one.NumBlocks = 1;
    TablesView v(one);
    v.Setup();
    // Row 1 is the block's row; Shown also starts at 1 and skips row 0.
    return TableOf(v, table).Row(1);
}

// The key texts, as the view makes them for the former placing.
std::string KeyOf(const Document& doc, const RBDBlockObj& b, Table table, int key)
{
    switch (table) {
    case General:
        if (key == 2)
            return b.UsesPhases ? "AAAAAA" : "ZZZZZZ";
        if (key == 7)
            return b.ResourcePoolName == "unnamed" ? "ZZZZZZ" : b.ResourcePoolName;
        if (key == 10)
            return b.DependsOnSystem ? "ZZZZZZ" : "AAAAAA";
        return b.BlockName;
    case Replacement:
        if (key == 2)
            return b.SparingType == SparingInfinite    ? "Infinite"
                   : b.SparingType == SparingSparePool ? "Spare Pool"
                   : b.SparingType == SparingColdPool  ? "Cold Standby"
                                                       : "Custom";
        if (key == 7)
            return b.SparePoolName == "unnamed" ? "ZZZZZZ" : b.SparePoolName;
        return b.BlockName;
    case Events:
        return key == 2 ? NumberCell(b.FailureParams.empty() ? 0.0 : b.FailureParams[0])
                        : b.BlockName;
    case Costs:
        switch (key) {
        case 2: return NumberCell(b.InitialCost);
        case 3: return NumberCell(b.SpareCost);
        case 4: return NumberCell(b.OperatingCost);
        case 5: return NumberCell(b.RepairCost);
        case 6: {
            const SparePoolObj* p =
                b.UsesResources ? FindPool(doc, b.ResourcePoolName, PoolTypeResource) : nullptr;
            // A block with no resource pool gets "ZZZZ". That is a text, so it sorts after every
            // cost number.
            return p ? NumberCell(p->PoolCost) : "ZZZZ";
        }
        default: return b.BlockName;
        }
    default:
        return b.BlockName;
    }
}

std::vector<Row> Expected(const Document& doc, Table table, int key)
{
    std::vector<Row> rows;
    std::vector<std::string> keys, pooled, poolName;
    for (int i = 1; i <= doc.NumBlocks; ++i) {
        const RBDBlockObj& b = *doc.FindBlock(i);
        // Event blocks go only to the Events table and other blocks only to the other tables,
        // matching the rows the view fills.
        if ((b.IsEvent != 0) != (table == Events))
            continue;
        rows.push_back(RowOf(doc, b, table));
        keys.push_back(KeyOf(doc, b, table, key));
        const bool pool = b.SparingType == SparingSparePool || b.SparingType == SparingColdPool;
        // A pool type is filled in only for the replacement Type sort of a pool block. Cold pools
        // are given "Cold Pool" here, which differs from their key "Cold Standby".
        pooled.push_back(table == Replacement && key == 2 && pool
                             ? (b.SparingType == SparingSparePool ? "Spare Pool" : "Cold Pool")
                             : "");
        // A pool name is pushed for every row, so all four vectors stay aligned by index.
        poolName.push_back(b.SparePoolName);
    }
    return FormerPlacing(rows, keys, key, pooled, poolName);
}

std::vector<Row> Shown(TablesView& v, Table table, int key)
{
    switch (table) {
    case General: v.SortGeneralRows(key); break;
    case Replacement: v.SortReplacementRows(key); break;
    case Events: v.SortEventRows(key); break;
    case Costs: v.SortCostRows(key); break;
    // The distribution sort takes no key, so its key 1 only labels the trace.
    default: v.SortDistRows(); break;
    }
    const CellTable& t = TableOf(v, table);
    std::vector<Row> rows;
    for (int l = 1; l < t.Lines(); ++l)
        rows.push_back(t.Row(l));
    return rows;
}

class CollationOrder {
public:
    // The current collation name is copied at once, because a later setlocale call may overwrite
    // the string setlocale returns.
    explicit CollationOrder(const char* name) : before_(std::setlocale(LC_COLLATE, nullptr))
    {
        ok_ = std::setlocale(LC_COLLATE, name) != nullptr;
    }
    // The saved collation is restored even when setting the new one failed, so later tests see the
    // collation they started with.
    ~CollationOrder() { std::setlocale(LC_COLLATE, before_.c_str()); }
    bool Ok() const { return ok_; }

private:
    std::string before_;
    bool ok_ = false;
};

TEST(TablesSortOrder, EveryTableAndKeyPlacesRowsAsBefore)
{
    struct Sort {
        Table table;
        int key;
    };
    const Sort sorts[] = {{General, 1},     {General, 2},     {General, 7},      {General, 10},
                          {Replacement, 1}, {Replacement, 2}, {Replacement, 7},  {Events, 1},
                          {Events, 2},      {Costs, 1},       {Costs, 2},        {Costs, 3},
                          {Costs, 4},       {Costs, 5},       {Costs, 6},        {Distribution, 1}};
    for (const char* order : {"C", "de_DE.utf8"}) {
        CollationOrder collation(order);
        if (!collation.Ok())
            continue; // that order is not installed here
        for (std::uint32_t seed = 1; seed <= 60; ++seed) {
            Document doc;
            BuildDiagram(doc, seed);
            // All sorts for a seed share one view. Each sort starts from the order the previous
            // one left, yet must still equal the placing computed from block order.
            TablesView v(doc);
            v.Setup();
            for (const Sort& s : sorts) {
                SCOPED_TRACE(std::string(order) + " seed " + std::to_string(seed) + " table " +
                             std::to_string(s.table) + " key " + std::to_string(s.key));
                // ASSERT stops at the first differing sort, so the scoped trace names that sort.
                ASSERT_EQ(Shown(v, s.table, s.key), Expected(doc, s.table, s.key));
            }
        }
    }
}

} // namespace
} // namespace kelvor
