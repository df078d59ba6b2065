#pragma once
// Pool definitions: named spare pools, cold-standby pools and resource pools that
// blocks share, kept as records in the document's PoolGroup, with the document's
// per-type counts and the name lists the dialogs offer.
//
// Name lists are 0-based std::vector here (entry i of the diagram is [i - 1]); a
// list whose type has no pool holds the single entry "unnamed".

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace kelvor {

class Document;
class PendingPoolCosts;

enum PoolTypeCode {
    PoolTypeSpare = 2,
    PoolTypeCold = 3,
    PoolTypeResource = 4,
};

class SparePoolObj {
public:
    std::string PoolName;
    int PoolType = 0;              // see PoolTypeCode
    int PoolUnits = 0;             // initial stock, standby units or resource units
    int PoolNewSpares = 0;         // spare pool: spares per arrival
    double PoolArrivalInterval = 0.0;
    double PoolEmergencyTime = 0.0; // at most 0.00001: no emergency orders
    double PoolCost = 0.0;          // cost per item

    // Fills a new record, raises the count of its type, passes a changed cost on to
    // the blocks that use a pool of this name and type, and adds the record to the
    // document's PoolGroup (which takes it over). Returns the record in the group.
    // With `pending`, the changed cost is noted there and reaches the blocks when
    // the caller applies it (a reader adding many pools).
    static SparePoolObj& SetPoolData(Document& doc, std::unique_ptr<SparePoolObj> record,
                                     const std::string& name, int type, int units,
                                     int newSpares, double arrivalInterval,
                                     double emergencyTime, double cost,
                                     PendingPoolCosts* pending = nullptr);
    // The same with a fresh record.
    static SparePoolObj& SetPoolData(Document& doc, const std::string& name, int type,
                                     int units, int newSpares, double arrivalInterval,
                                     double emergencyTime, double cost,
                                     PendingPoolCosts* pending = nullptr);

    // Takes the name out of the name list of its type and lowers the type's count.
    // The record itself stays in PoolGroup (the caller removes it).
    static void RemovePoolName(Document& doc, const std::string& name, int type);
};

// The first pool of `type` called `name` in the document; null when none.
const SparePoolObj* FindPool(const Document& doc, const std::string& name, int type);

// Pool costs on their way to the blocks. Passing each changed cost on at once
// walks every block once per pool; a reader that adds many pools notes the
// costs here and applies them in one walk. The blocks end as the walks one by
// one would leave them: a block takes the cost of the last pool noted for its
// sparing type and spare pool name, where that differs from its spare cost.
class PendingPoolCosts {
public:
    void Note(int type, const std::string& name, double cost);
    void Apply(Document& doc) const;

private:
    struct Key {
        int type;
        std::string name;
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        std::size_t operator()(const Key& k) const;
    };
    std::unordered_map<Key, double, KeyHash> costs_;
};

// The pools of a list by type and name, looked up in constant time. Pool
// numbers count from 1 in list order, as in a simulation's pool table. It
// refers to the pools' own names: it serves while the pools stay as they are.
class PoolsByName {
public:
    explicit PoolsByName(const std::vector<const SparePoolObj*>& pools);
    // The document's PoolGroup.
    explicit PoolsByName(const Document& doc);
    // The number of the first or of the last pool of `type` called `name`; 0 when none.
    int First(const std::string& name, int type) const;
    int Last(const std::string& name, int type) const;
    // The first such pool; null when none.
    const SparePoolObj* FindFirst(const std::string& name, int type) const;

private:
    void Index();
    struct Key {
        int type;
        std::string_view name;
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        std::size_t operator()(const Key& k) const;
    };
    struct Numbers {
        int first;
        int last;
    };
    const Numbers* Find(const std::string& name, int type) const;
    std::vector<const SparePoolObj*> pools_;
    std::unordered_map<Key, Numbers, KeyHash> numbers_;
};

// Refills each list whose type has pools with the names of PoolGroup, in group
// order. A list whose type has no pool keeps its entries.
void RebuildPoolNameLists(Document& doc, std::vector<std::string>& spareNames,
                          std::vector<std::string>& coldNames,
                          std::vector<std::string>& resourceNames);

} // namespace kelvor
