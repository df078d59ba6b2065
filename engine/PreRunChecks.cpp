#include "engine/PreRunChecks.h"

#include "model/DialogBounds.h"
#include "model/Distributions.h"
#include "model/Node.h"
#include "model/Pools.h"

#include <algorithm>
#include <string>
#include <utility>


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

// "Block 'name'", which starts every message about a block.
std::string Named(const RBDBlockObj& b)
{
    return "Block '" + b.BlockName + "'";
}

// The faults of one element or of one part of it, each message after the
// name that tells the user which dialog to open.
class Faults {
public:
    Faults(std::string name, std::vector<std::string>& errors)
        : name_(std::move(name)), errors_(errors)
    {
    }

    void Add(const std::string& message) { errors_.push_back(name_ + message); }
    // `message` unless low <= value <= high.
    void Within(double value, double low, double high, const char* message)
    {
        if (!bounds::Within(value, low, high))
            Add(message);
    }
    // The same where the dialog stores 0 for a value whose check box is off.
    void OffOrWithin(double value, double low, double high, const char* message)
    {
        if (value != 0.0)
            Within(value, low, high, message);
    }

private:
    std::string name_;
    std::vector<std::string>& errors_;
};

void CheckStreams(const RBDBlockObj& b, std::vector<std::string>& errors)
{
    if (!ValidStream(b.FailureStream))
        errors.push_back(Named(b) + " has a failure stream outside 1 to 10!     ");
    // An event block draws from its failure stream only.
    if (!b.IsEvent && !ValidStream(b.RepairStream))
        errors.push_back(Named(b) + " has a repair stream outside 1 to 10!     ");
}

void CheckPools(const RBDBlockObj& b, const std::vector<const SparePoolObj*>& poolTable,
                std::vector<std::string>& errors)
{
    if (b.IsEvent)
        return;
    if (b.SparingType == SparingSparePool && !BoundTo(poolTable, b.SparePoolIndex, PoolTypeSpare))
        errors.push_back(Named(b) + " uses spare pool '" + b.SparePoolName +
                         "', which does not exist!     ");
    if (b.SparingType == SparingColdPool && !BoundTo(poolTable, b.SparePoolIndex, PoolTypeCold))
        errors.push_back(Named(b) + " uses cold-standby pool '" + b.SparePoolName +
                         "', which does not exist!     ");
    if (b.UsesResources && !BoundTo(poolTable, b.ResourcePoolIndex, PoolTypeResource))
        errors.push_back(Named(b) + " uses resource pool '" + b.ResourcePoolName +
                         "', which does not exist!     ");
}

// The points of an empirical distribution, as the empirical data dialog and
// its data files keep them; the first point outside is named.
void CheckDataPoints(const RBDBlockObj& b, const std::vector<double>& points, const char* side,
                     std::vector<std::string>& errors)
{
    for (std::size_t i = 0; i < points.size(); ++i)
        if (!bounds::Within(points[i], 0.0, bounds::MaxDataPoint)) {
            errors.push_back(Named(b) + ", " + side + " point " + std::to_string(i + 1) + ": " +
                             bounds::DataPointMessage);
            return;
        }
}

void CheckDistributions(const RBDBlockObj& b, std::vector<std::string>& errors)
{
    const std::string name = Named(b) + ": ";
    // A run tells an event from a block by its distribution: an event draws
    // its success with its probability, a block never does.
    if (b.IsEvent) {
        if (b.FailureDist != PointEstimateDistCode) {
            errors.push_back(name + bounds::EventDistributionMessage);
            return;
        }
        const double p = b.FailureParams.empty() ? 0.0 : b.FailureParams.front();
        Faults(name, errors).Within(p, 0.0, 1.0, bounds::SuccessProbabilityMessage);
        return;
    }
    // The parameters the block dialog checks: those the distribution takes, a
    // missing one counting as 0. Values a file keeps beyond them are never
    // drawn from, and an empirical list holds points, not parameters.
    auto check = [&](int code, const std::vector<double>& params, const char* what,
                     const char* side) {
        if (code == EmpiricalDistCode)
            CheckDataPoints(b, params, side, errors);
        else if (const DistributionInfo* info = FindDistribution(code))
            CheckDistParams(code, info->ParamCount, params, name + what, errors);
        else
            errors.push_back(name + what + "distribution is unknown!     ");
    };
    // "[None]" stands for no repair, and only an event draws a success.
    if (b.FailureDist == PointEstimateDistCode || b.FailureDist == NoRepairDistCode)
        errors.push_back(name +
                         bounds::BlockFailureDistributionMessage(GetDistName(b.FailureDist)));
    else
        check(b.FailureDist, b.FailureParams, "Failure ", "failure");
    // "[None]" is no repair; a success probability is no repair time.
    if (b.RepairDist == PointEstimateDistCode)
        errors.push_back(name +
                         bounds::BlockRepairDistributionMessage(GetDistName(b.RepairDist)));
    else if (b.RepairDist != NoRepairDistCode)
        check(b.RepairDist, b.RepairParams, "Repair ", "repair");
}

// The values of a block's own stock of spares, which a run reads for any
// block whose sparing is its own stock: the stock it starts with, the spares
// each arrival brings and how often, and the time an emergency order takes.
void CheckOwnStock(const RBDBlockObj& b, Faults& f)
{
    using namespace bounds;
    f.Within(b.InitialStock, 0, MaxCount, InitialStockMessage);
    f.Within(b.NewSpares, 0, MaxNewSpares, NewSparesMessage);
    f.Within(b.ArrivalInterval, 0.0, MaxTime, ArrivalIntervalMessage);
    f.Within(b.EmergencyTime, 0.0, MaxTime, EmergencyTimeMessage);
}

// The numbers of a block, each held to the limits the block dialog keeps it
// in, wherever a run reads it: the own-stock values for a block on its own
// stock (and, as the dialog does, for one without spares); the spares of one
// repair, which a block with unlimited spares is charged for; the switch
// values of a cold-standby member that switches. Values of a kind of sparing
// the block does not use are read by no run and kept as they are.
void CheckBlockValues(const RBDBlockObj& b, const std::vector<const SparePoolObj*>& poolTable,
                      std::vector<std::string>& errors)
{
    using namespace bounds;
    Faults f(Named(b) + ": ", errors);
    if (b.SparingType == SparingColdPool) {
        if (b.AutoSwitch) {
            f.Within(b.AutoSwitchProb, 0.0, 1.0, AutoSwitchProbMessage);
            f.Within(b.AutoSwitchTime, 0.0, MaxTime, AutoSwitchTimeMessage);
        }
        if (b.ManualSwitch)
            f.Within(b.ManualSwitchTime, 0.0, MaxTime, ManualSwitchTimeMessage);
    } else if (b.SparingType == SparingOwnStock || b.SparingType == SparingNone) {
        CheckOwnStock(b, f);
    } else if (b.SparingType == SparingInfinite) {
        f.Within(b.NewSpares, 0, MaxNewSpares, NewSparesMessage);
    }
    f.Within(b.LogisticsDelay, 0.0, MaxTime, LogisticsDelayMessage);
    // A pool that does not exist has been told already.
    if (b.UsesResources && BoundTo(poolTable, b.ResourcePoolIndex, PoolTypeResource)) {
        const int units = poolTable[static_cast<std::size_t>(b.ResourcePoolIndex - 1)]->PoolUnits;
        if (b.ResourcesNeeded > units)
            f.Add(ResourcesBeyondPoolMessage);
        if (!bounds::Within(b.ResourcesNeeded, 1, MaxCount))
            f.Add(ResourcesNeededMessage(units));
    }
    if (b.DegradationOn)
        f.Within(b.DegradationFactor, MinDegradation, MaxDegradation, DegradationMessage);
    f.Within(b.InitialCost, 0.0, MaxWhole, BlockCostMessage);
    f.Within(b.OperatingCost, 0.0, MaxWhole, OperatingCostMessage);
    f.Within(b.RepairCost, 0.0, MaxWhole, RepairCostMessage);
    f.Within(b.SpareCost, 0.0, MaxWhole, SpareCostMessage);
}

// The three costs of the event dialog. The dialog gives an event no spares;
// a file may give it a stock of its own, whose spares arrive and are paid
// for in a run as a block's do, and which is held to the block dialog's
// limits.
void CheckEventValues(const RBDBlockObj& b, std::vector<std::string>& errors)
{
    using namespace bounds;
    Faults f(Named(b) + ": ", errors);
    f.Within(b.InitialCost, 0.0, MaxWhole, EventInitialCostMessage);
    f.Within(b.OperatingCost, 0.0, MaxWhole, SuccessCostMessage);
    f.Within(b.RepairCost, 0.0, MaxWhole, FailureCostMessage);
    if (b.SparingType == SparingOwnStock) {
        CheckOwnStock(b, f);
        f.Within(b.SpareCost, 0.0, MaxWhole, SpareCostMessage);
    }
}

// The phase values of the phase dialog's block and event tables: a block is
// cut (-1), a link (0) or stressed by at most 9999 in hundredths; an event is
// cut, a link, keeps its prior outcome (1) or fires (2).
void CheckBlockPhases(const Document& doc, const RBDBlockObj& b, std::vector<std::string>& errors)
{
    if (!b.UsesPhases || doc.NumPhases < 1)
        return;
    const auto phases = std::min(b.PhaseValues.size(), static_cast<std::size_t>(doc.NumPhases));
    for (std::size_t p = 0; p < phases; ++p) {
        const int v = b.PhaseValues[p];
        const std::string name = Named(b) + ", phase " + std::to_string(p + 1) + ": ";
        if (b.IsEvent && !bounds::Within(v, bounds::MinEventPhaseValue, bounds::MaxEventPhaseValue))
            errors.push_back(name + "An event's phase value must be 2 (Fire), 1 (Prior), -1 "
                                    "(Cut) or 0 (Link)!     ");
        else if (!b.IsEvent &&
                 !bounds::Within(v, bounds::MinBlockPhaseValue, bounds::MaxBlockPhaseValue))
            errors.push_back(name + bounds::StressMessage);
    }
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
            errors.push_back("Phase " + std::to_string(p + 1) + ": " +
                             bounds::NodePhaseKMessage(n.NodeName, n.InLinks));
}

// The numbers of the pools dialog, in its order. A cold-standby or resource
// pool gets no arrivals or orders from the dialog, which stores 0 for them;
// a file may still give it what a spare pool may have.
void CheckPool(const SparePoolObj& pool, std::vector<std::string>& errors)
{
    using namespace bounds;
    Faults f("Pool '" + pool.PoolName + "': ", errors);
    f.Within(pool.PoolCost, 0.0, MaxWhole, PoolCostMessage);
    if (pool.PoolType == PoolTypeSpare)
        f.Within(pool.PoolUnits, 0, MaxCount, PoolStockMessage);
    else
        f.Within(pool.PoolUnits, 1, MaxCount,
                 pool.PoolType == PoolTypeCold ? ColdUnitsMessage : ResourceUnitsMessage);
    f.Within(pool.PoolNewSpares, 0, MaxNewSpares, PoolNewSparesMessage);
    f.OffOrWithin(pool.PoolArrivalInterval, MinPoolTime, MaxTime, PoolArrivalMessage);
    f.OffOrWithin(pool.PoolEmergencyTime, MinPoolTime, MaxTime, PoolEmergencyMessage);
}

// The phase dialog keeps every end at least 0.000001 after the one before it
// (the first after 0) and at most 999,999,999.999999.
void CheckPhaseEnds(const Document& doc, std::vector<std::string>& errors)
{
    const auto phases = std::min(doc.PhaseEndTimes.size(),
                                 static_cast<std::size_t>(std::max(doc.NumPhases, 0)));
    double previous = 0.0;
    std::string previousText = "0.00";
    for (std::size_t p = 0; p < phases; ++p) {
        const double end = doc.PhaseEndTimes[p];
        const long long micros = bounds::PhaseMicros(end);
        const std::string name = "Phase " + std::to_string(p + 1) + ": ";
        if (micros > bounds::MaxPhaseMicros)
            errors.push_back(name + bounds::LastPhaseTimeMessage(previousText));
        else if (!bounds::PhaseStepHolds(previous, end))
            errors.push_back(name + bounds::PhaseStepMessage);
        previous = end;
        previousText = bounds::PhaseTimeText(micros);
    }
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
    CheckPhaseEnds(doc, errors);
    for (int id = 1; id <= doc.NumBlocks; ++id) {
        const RBDBlockObj* b = doc.FindBlock(id);
        if (!b) {
            errors.push_back("Block " + std::to_string(id) + " is missing from the diagram!     ");
            continue;
        }
        CheckStreams(*b, errors);
        CheckPools(*b, poolTable, errors);
        CheckDistributions(*b, errors);
        if (b->IsEvent)
            CheckEventValues(*b, errors);
        else
            CheckBlockValues(*b, poolTable, errors);
        CheckBlockPhases(doc, *b, errors);
    }
    for (int id = 1; id <= doc.NumNodes; ++id)
        if (const RBDNodeObj* n = doc.FindNode(id))
            CheckNodePaths(doc, *n, errors);
    for (const SparePoolObj* pool : poolTable)
        if (pool)
            CheckPool(*pool, errors);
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
