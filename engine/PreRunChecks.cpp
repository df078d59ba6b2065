#include "engine/PreRunChecks.h"

#include "model/Distributions.h"
#include "model/Node.h"
#include "model/Pools.h"

#include <algorithm>
#include <string>


namespace kelvor {

namespace {

constexpr int kFirstStream = 1;
constexpr int kLastStream = 10;

bool ValidStream(int stream)
{
    return stream >= kFirstStream && stream <= kLastStream;
}

// Whether `index` names a pool of `type` in the table.
bool BoundTo(const std::vector<const SparePoolObj*>& poolTable, int index, int type)
{
    if (index < 1 || static_cast<std::size_t>(index) > poolTable.size())
        return false;
    const SparePoolObj* pool = poolTable[static_cast<std::size_t>(index - 1)];
    return pool && pool->PoolType == type;
}

std::string Quoted(const RBDBlockObj& b)
{
    return "'" + b.BlockName + "'";
}

void CheckStreams(const RBDBlockObj& b, std::vector<std::string>& errors)
{
    if (!ValidStream(b.FailureStream))
        errors.push_back("Block " + Quoted(b) + " has a failure stream outside 1 to 10!     ");
    // An event block draws from its failure stream only.
    if (!b.IsEvent && !ValidStream(b.RepairStream))
        errors.push_back("Block " + Quoted(b) + " has a repair stream outside 1 to 10!     ");
}

void CheckPools(const RBDBlockObj& b, const std::vector<const SparePoolObj*>& poolTable,
                std::vector<std::string>& errors)
{
    if (b.IsEvent)
        return;
    if (b.SparingType == SparingSparePool && !BoundTo(poolTable, b.SparePoolIndex, PoolTypeSpare))
        errors.push_back("Block " + Quoted(b) + " uses spare pool '" + b.SparePoolName +
                         "', which does not exist!     ");
    if (b.SparingType == SparingColdPool && !BoundTo(poolTable, b.SparePoolIndex, PoolTypeCold))
        errors.push_back("Block " + Quoted(b) + " uses cold-standby pool '" + b.SparePoolName +
                         "', which does not exist!     ");
    if (b.UsesResources && !BoundTo(poolTable, b.ResourcePoolIndex, PoolTypeResource))
        errors.push_back("Block " + Quoted(b) + " uses resource pool '" + b.ResourcePoolName +
                         "', which does not exist!     ");
    // The units of a resource pool go back after each repair, but a request
    // for more than the pool has would never be served.
    else if (b.UsesResources) {
        const SparePoolObj& pool = *poolTable[static_cast<std::size_t>(b.ResourcePoolIndex - 1)];
        if (b.ResourcesNeeded > pool.PoolUnits)
            errors.push_back("Block " + Quoted(b) + " needs " + std::to_string(b.ResourcesNeeded) +
                             " units of resource pool '" + b.ResourcePoolName + "', which has only " +
                             std::to_string(pool.PoolUnits) + "!     ");
    }
}

void CheckDistributions(const RBDBlockObj& b, std::vector<std::string>& errors)
{
    if (b.IsEvent) {
        // The event dialog's rule for the success probability.
        const double p = b.FailureParams.empty() ? 0.0 : b.FailureParams.front();
        if (!(p >= 0.0 && p <= 1.0))
            errors.push_back("Block " + Quoted(b) +
                             ": Success probability must be between 0 and 1!     ");
        return;
    }
    const std::string name = "Block " + Quoted(b) + ": ";
    // The parameters the block dialog checks: those the distribution takes, a
    // missing one counting as 0. Values a file keeps beyond them are never
    // drawn from, and an empirical list holds points, not parameters.
    auto check = [&](int code, const std::vector<double>& params, const char* what) {
        if (const DistributionInfo* info = FindDistribution(code))
            CheckDistParams(code, info->ParamCount, params, name + what, errors);
        else
            errors.push_back(name + what + "distribution is unknown!     ");
    };
    check(b.FailureDist, b.FailureParams, "Failure ");
    if (b.RepairDist != NoRepairDistCode)
        check(b.RepairDist, b.RepairParams, "Repair ");
}

// What a node needs of its in-links. The dialogs keep k within them in every
// phase, and links to the End Node to one; a file edited by hand may not, and
// a run would then count the node as never down while taking it down.
void CheckNodePaths(const Document& doc, const RBDNodeObj& n, std::vector<std::string>& errors)
{
    const std::string name = "'" + n.NodeName + "'";
    const std::string links = std::to_string(n.InLinks);
    if (n.NodeType == NodeTypeEnd && n.InLinks > 1)
        errors.push_back("End Node " + name + " has " + links +
                         " connections into it; it can have only one!     ");
    if (n.NodeType == NodeTypeConnect && n.NodeK > n.InLinks)
        errors.push_back("Good paths of node " + name + " must be between 1 and " + links + "!     ");
    // The start node has no inputs to count.
    if (n.NodeType == NodeTypeStart || !n.UsesPhases || doc.NumPhases < 1)
        return;
    const auto phases = std::min(n.PhaseValues.size(), static_cast<std::size_t>(doc.NumPhases));
    for (std::size_t p = 0; p < phases; ++p)
        if (n.PhaseValues[p] < 0 || n.PhaseValues[p] > n.InLinks)
            errors.push_back("The k value for node " + name + " in phase " + std::to_string(p + 1) +
                             " must be between 0 and " + links + "!     ");
}

} // namespace

std::vector<const SparePoolObj*> BuildPoolTable(const Document& doc)
{
    std::vector<const SparePoolObj*> table;
    table.reserve(doc.PoolGroup.size());
    for (const auto& pool : doc.PoolGroup)
        table.push_back(pool.get());
    return table;
}

void BindPools(Document& doc, const std::vector<const SparePoolObj*>& poolTable)
{
    // Looked up by name once per block, not compared with every pool.
    const PoolsByName pools(poolTable);
    for (int id = 1; id <= doc.NumBlocks; ++id) {
        RBDBlockObj* b = doc.FindBlock(id);
        if (!b)
            continue;
        // An index left from an earlier simulation must not survive a renamed
        // or deleted pool.
        b->SetPoolIndex(0, 1);
        b->SetPoolIndex(0, 0);
        int spare = 0;
        if (b->SparingType == SparingSparePool)
            spare = pools.Last(b->SparePoolName, PoolTypeSpare);
        else if (b->SparingType == SparingColdPool)
            spare = pools.Last(b->SparePoolName, PoolTypeCold);
        if (spare > 0)
            b->SetPoolIndex(spare, 1);
        if (b->UsesResources)
            if (const int resource = pools.Last(b->ResourcePoolName, PoolTypeResource))
                b->SetPoolIndex(resource, 0);
    }
}

std::vector<const SparePoolObj*> BuildAndBindPools(Document& doc)
{
    std::vector<const SparePoolObj*> table = BuildPoolTable(doc);
    BindPools(doc, table);
    return table;
}

std::vector<std::string> CheckRunInputs(const Document& doc,
                                        const std::vector<const SparePoolObj*>& poolTable)
{
    std::vector<std::string> errors;
    for (int id = 1; id <= doc.NumBlocks; ++id) {
        const RBDBlockObj* b = doc.FindBlock(id);
        if (!b) {
            errors.push_back("Block " + std::to_string(id) + " is missing from the diagram!     ");
            continue;
        }
        CheckStreams(*b, errors);
        CheckPools(*b, poolTable, errors);
        CheckDistributions(*b, errors);
    }
    for (int id = 1; id <= doc.NumNodes; ++id)
        if (const RBDNodeObj* n = doc.FindNode(id))
            CheckNodePaths(doc, *n, errors);
    return errors;
}

std::vector<std::string> CheckRunOptions(const SimOptions& options)
{
    std::vector<std::string> errors;
    const bool sampling = options.AoPlotFileOn || options.AoGraphOn;
    const double interval = options.AoPlotInterval;
    if (sampling && !(interval >= 0.000001 && interval <= 999999999.999998))
        errors.push_back(
            "Ao plot sample rate must be between 0.000001 and 999,999,999.999998!     ");
    return errors;
}

} // namespace kelvor
