/*
 * Records spare, cold-standby and resource pools in the document's PoolGroup, keeping the
 * document's per-type counts and name lists in step. A pool's changed cost reaches the blocks that
 * spare from a pool of that name and type either at once or, through PendingPoolCosts, in a single
 * later walk of the blocks. PoolsByName indexes a list of pools by type and name to give the
 * 1-based numbers of the first and last match. Its keys are views into the pools' own names, so
 * the pools must outlive the index and keep their names.
 */
#include "model/Pools.h"

#include <algorithm>
#include <functional>

#include "model/Block.h"
#include "model/Document.h"

namespace kelvor {

namespace {

// The document's count and name list of a pool type; nullptr for other types.
int* CountOf(Document& doc, int type)
{
    switch (type) {
    case PoolTypeSpare: return &doc.NumSparePools;
    case PoolTypeCold: return &doc.NumColdPools;
    case PoolTypeResource: return &doc.NumResourcePools;
    default: return nullptr;
    }
}

std::vector<std::string>* NamesOf(Document& doc, int type)
{
    switch (type) {
    case PoolTypeSpare: return &doc.SparePoolNames;
    case PoolTypeCold: return &doc.ColdPoolNames;
    case PoolTypeResource: return &doc.ResourcePoolNames;
    default: return nullptr;
    }
}

} // namespace

SparePoolObj& SparePoolObj::SetPoolData(Document& doc, std::unique_ptr<SparePoolObj> record,
                                        const std::string& name, int type, int units,
                                        int newSpares, double arrivalInterval,
                                        double emergencyTime, double cost,
                                        PendingPoolCosts* pending)
{
    // The reference is taken before the unique_ptr is moved into PoolGroup. Moving the pointer
    // does not move the object, so r stays valid as the return value.
    SparePoolObj& r = *record;
    r.PoolName = name;
    // For a type with no count the record is still filled and stored, but no count rises.
    if (int* count = CountOf(doc, type))
        ++*count;
    r.PoolType = type;
    r.PoolUnits = units;
    r.PoolNewSpares = newSpares;
    r.PoolArrivalInterval = arrivalInterval;
    r.PoolEmergencyTime = emergencyTime;
    // The cost is compared with the record's current cost, which is 0.0 on a fresh record. A fresh
    // pool given cost 0 therefore notes nothing and touches no block.
    if (cost != r.PoolCost) {
        r.PoolCost = cost;
        if (pending)
            pending->Note(type, name, cost);
        // A resource pool's type never equals a sparing type, so its cost reaches no block.
        for (int i = 1; !pending && i <= doc.NumBlocks; ++i) {
            RBDBlockObj* block = doc.FindBlock(i);
            if (block && block->SparingType == type && block->SparePoolName == name &&
                block->SpareCost != cost)
                block->SetCosts({block->InitialCost, block->OperatingCost, block->RepairCost,
                                 cost});
        }
    }
    // The record is appended after any earlier pool of the same name and type, so FindPool and
    // PoolsByName::First still find the earlier one.
    doc.PoolGroup.push_back(std::move(record));
    doc.DiagramModified = 1;
    return r;
}

SparePoolObj& SparePoolObj::SetPoolData(Document& doc, const std::string& name, int type,
                                        int units, int newSpares, double arrivalInterval,
                                        double emergencyTime, double cost,
                                        PendingPoolCosts* pending)
{
    return SetPoolData(doc, std::make_unique<SparePoolObj>(), name, type, units, newSpares,
                       arrivalInterval, emergencyTime, cost, pending);
}

void SparePoolObj::RemovePoolName(Document& doc, const std::string& name, int type)
{
    int* count = CountOf(doc, type);
    std::vector<std::string>* names = NamesOf(doc, type);
    if (count && names) {
        // The count drops by one whether or not the name was in the list. Only the first matching
        // entry is erased.
        if (*count >= 2) {
            std::vector<std::string> others = *names;
            const auto it = std::find(others.begin(), others.end(), name);
            if (it != others.end())
                others.erase(it);
            --*count;
            *names = std::move(others);
        } else {
            *count = 0;
            if (names->empty())
                names->push_back("unnamed");
            else
                (*names)[0] = "unnamed";
        }
    }
    // Set even when the type has no count or list.
    doc.DiagramModified = 1;
}

void RebuildPoolNameLists(Document& doc, std::vector<std::string>& spareNames,
                          std::vector<std::string>& coldNames,
                          std::vector<std::string>& resourceNames)
{
    // Collected first: the lists may be the document's own.
    std::vector<std::string> spare, cold, resource;
    for (const auto& pool : doc.PoolGroup) {
        switch (pool->PoolType) {
        case PoolTypeSpare: spare.push_back(pool->PoolName); break;
        case PoolTypeCold: cold.push_back(pool->PoolName); break;
        case PoolTypeResource: resource.push_back(pool->PoolName); break;
        default: break;
        }
    }
    auto refill = [](std::vector<std::string>& list, int count, std::vector<std::string> names) {
        // A type with no pools leaves its list as it was, such as the single "unnamed" entry.
        if (count < 1)
            return;
        // The list is cut or padded to the document's count. Example: NumSparePools 3 with two
        // spare records gives the two names and then an empty string.
        names.resize(static_cast<std::size_t>(count));
        list = std::move(names);
    };
    refill(spareNames, doc.NumSparePools, std::move(spare));
    refill(coldNames, doc.NumColdPools, std::move(cold));
    refill(resourceNames, doc.NumResourcePools, std::move(resource));
}

const SparePoolObj* FindPool(const Document& doc, const std::string& name, int type)
{
    // A linear scan in group order that skips null entries, so the earliest match wins.
    for (const auto& pool : doc.PoolGroup)
        if (pool && pool->PoolType == type && pool->PoolName == name)
            return pool.get();
    return nullptr;
}

// ---- pending pool costs ------------------------------------------------------------------------

std::size_t PendingPoolCosts::KeyHash::operator()(const Key& k) const
{
    // Combines the name's hash and the type, so that the same name under two types gives different
    // keys.
    return std::hash<std::string>()(k.name) * 31u + static_cast<std::size_t>(k.type);
}

void PendingPoolCosts::Note(int type, const std::string& name, double cost)
{
    costs_[Key{type, name}] = cost; // a later pool of the same name and type wins
}

void PendingPoolCosts::Apply(Document& doc) const
{
    // Skips the walk over every block when nothing was noted.
    if (costs_.empty())
        return;
    for (int i = 1; i <= doc.NumBlocks; ++i) {
        RBDBlockObj* block = doc.FindBlock(i);
        if (!block)
            continue;
        // Each block is looked up once by its own sparing type and pool name, so one walk serves
        // every noted pool.
        const auto it = costs_.find(Key{block->SparingType, block->SparePoolName});
        if (it != costs_.end() && block->SpareCost != it->second)
            block->SetCosts({block->InitialCost, block->OperatingCost, block->RepairCost,
                             it->second});
    }
}

// ---- pools by name ------------------------------------------------------------------------------

std::size_t PoolsByName::KeyHash::operator()(const Key& k) const
{
    return std::hash<std::string_view>()(k.name) * 31u + static_cast<std::size_t>(k.type);
}

PoolsByName::PoolsByName(const std::vector<const SparePoolObj*>& pools) : pools_(pools)
{
    Index();
}

PoolsByName::PoolsByName(const Document& doc)
{
    // Holds raw pointers only; PoolGroup keeps ownership.
    pools_.reserve(doc.PoolGroup.size());
    for (const auto& pool : doc.PoolGroup)
        pools_.push_back(pool.get());
    Index();
}

void PoolsByName::Index()
{
    numbers_.reserve(pools_.size());
    for (std::size_t i = 0; i < pools_.size(); ++i) {
        // A null entry gets no key but still uses up its number, so numbers stay list positions
        // plus one.
        if (!pools_[i])
            continue;
        const int number = static_cast<int>(i) + 1;
        // try_emplace keeps the first number of a repeated key, and the branch below moves only
        // last. Example: A/2, null, A/2 gives first 1, last 3.
        const auto [it, added] =
            numbers_.try_emplace(Key{pools_[i]->PoolType, pools_[i]->PoolName}, Numbers{number, number});
        if (!added)
            it->second.last = number;
    }
}

const PoolsByName::Numbers* PoolsByName::Find(const std::string& name, int type) const
{
    const auto it = numbers_.find(Key{type, name});
    return it == numbers_.end() ? nullptr : &it->second;
}

int PoolsByName::First(const std::string& name, int type) const
{
    const Numbers* n = Find(name, type);
    return n ? n->first : 0;
}

int PoolsByName::Last(const std::string& name, int type) const
{
    const Numbers* n = Find(name, type);
    return n ? n->last : 0;
}

const SparePoolObj* PoolsByName::FindFirst(const std::string& name, int type) const
{
    const int number = First(name, type);
    // Turns the 1-based number back into an index into pools_.
    return number > 0 ? pools_[static_cast<std::size_t>(number - 1)] : nullptr;
}

} // namespace kelvor
