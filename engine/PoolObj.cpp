// Run-time pools: the units of a spare, cold-standby or resource pool during a
// simulation, with the regular arrival of new spares and emergency orders.

#include "engine/Simulation.h"

#include "platform/text/NumberText.h"

#include <stdexcept>

namespace kelvor {

using sim::WaitResult;

namespace {

const SparePoolObj& Record(Simulation& sim, int poolIndex)
{
    const SparePoolObj* record = RunPathState::Entry(sim.PoolTable, poolIndex, "pool record");
    if (!record)
        throw std::logic_error("pool " + std::to_string(poolIndex) + " has no record");
    return *record;
}

} // namespace

PoolObj::PoolObj(Simulation& sim, int /*poolIndex*/) : sim::ResourceObj(sim.Kernel), sim_(sim)
{
}

sim::Task<> PoolObj::GenerateSpares(int poolIndex)
{
    Simulation& s = sim_;
    const SparePoolObj& record = Record(s, poolIndex);
    for (;;) {
        co_await sim::NoInterrupt(s.Kernel.Wait(record.PoolArrivalInterval));
        IncrementResources(record.PoolNewSpares);
        s.UpdatePoolLevel(poolIndex);
        if (s.Options.CostAnalysisOn)
            RunPathState::Entry(s.PoolSpareCost, poolIndex, "spare cost of pool") +=
                record.PoolNewSpares * record.PoolCost;
        s.LogLine(record.PoolName,
                  "  " + text::FormatInt(record.PoolNewSpares, 0) + " new spare(s) arrived", false);
    }
}

sim::Task<> PoolObj::OrderASpare(int poolIndex)
{
    Simulation& s = sim_;
    const SparePoolObj& record = Record(s, poolIndex);
    // The ordered spare is paid when it is ordered.
    if (s.Options.CostAnalysisOn)
        RunPathState::Entry(s.PoolSpareCost, poolIndex, "spare cost of pool") += record.PoolCost;
    s.LogLine(record.PoolName, "  spare ordered ", false);
    co_await sim::NoInterrupt(s.Kernel.Wait(record.PoolEmergencyTime));
    s.LogLine(record.PoolName, "  ordered spare arrives ", false);
    IncrementResources(1);
    s.UpdatePoolLevel(poolIndex);
}

} // namespace kelvor
