#pragma once
// Pool definitions: named spare pools, cold-standby pools and resource pools that
// blocks share, kept as records in the document's PoolGroup, with the document's
// per-type counts and the name lists the dialogs offer.
//
// Name lists are 0-based std::vector here (entry i of the diagram is [i - 1]); a
// list whose type has no pool holds the single entry "unnamed".

#include <memory>
#include <string>
#include <vector>

namespace kelvor {

class Document;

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
    static SparePoolObj& SetPoolData(Document& doc, std::unique_ptr<SparePoolObj> record,
                                     const std::string& name, int type, int units,
                                     int newSpares, double arrivalInterval,
                                     double emergencyTime, double cost);
    // The same with a fresh record.
    static SparePoolObj& SetPoolData(Document& doc, const std::string& name, int type,
                                     int units, int newSpares, double arrivalInterval,
                                     double emergencyTime, double cost);

    // Takes the name out of the name list of its type and lowers the type's count.
    // The record itself stays in PoolGroup (the caller removes it).
    static void RemovePoolName(Document& doc, const std::string& name, int type);
};

// The first pool of `type` called `name` in the document; null when none.
const SparePoolObj* FindPool(const Document& doc, const std::string& name, int type);

// Refills each list whose type has pools with the names of PoolGroup, in group
// order. A list whose type has no pool keeps its entries.
void RebuildPoolNameLists(Document& doc, std::vector<std::string>& spareNames,
                          std::vector<std::string>& coldNames,
                          std::vector<std::string>& resourceNames);

} // namespace kelvor
