// Run-time pools: the units of a spare, cold-standby or resource pool during a
// simulation, with the regular arrival of new spares and emergency orders.

#include "engine/Simulation.h"

#include "platform/text/NumberText.h"

#include <stdexcept>

namespace kelvor {

using sim::WaitResult;


PoolObj::PoolObj(Simulation& sim, int /*poolIndex*/) : sim::ResourceObj(sim.Kernel), sim_(sim)
{
}

sim::Task<> PoolObj::GenerateSpares(int poolIndex)
{
    Simulation& s = sim_;
    const SparePoolObj& record = s.Pools.Record(poolIndex);
    for (;;) {
        co_await sim::NoInterrupt(s.Kernel.Wait(record.PoolArrivalInterval));
        IncrementResources(record.PoolNewSpares);
        s.Pools.UpdateLevel(poolIndex);
        if (s.Options.CostAnalysisOn)
            s.Pools.SpareCostOf(poolIndex) +=
                record.PoolNewSpares * record.PoolCost;
        s.LogLine(record.PoolName,
                  "  " + text::FormatInt(record.PoolNewSpares, 0) + " new spare(s) arrived", false);
    }
}

sim::Task<> PoolObj::OrderASpare(int poolIndex)
{
    Simulation& s = sim_;
    const SparePoolObj& record = s.Pools.Record(poolIndex);
    // The ordered spare is paid when it is ordered.
    if (s.Options.CostAnalysisOn)
        s.Pools.SpareCostOf(poolIndex) += record.PoolCost;
    s.LogLine(record.PoolName, "  spare ordered ", false);
    co_await sim::NoInterrupt(s.Kernel.Wait(record.PoolEmergencyTime));
    s.LogLine(record.PoolName, "  ordered spare arrives ", false);
    IncrementResources(1);
    s.Pools.UpdateLevel(poolIndex);
}

} // namespace kelvor
