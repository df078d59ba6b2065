// Run-time pools: the units of a spare, cold-standby or resource pool during a
// simulation, with the regular arrival of new spares and emergency orders.

#include "engine/RunRecords.h"

#include "platform/text/NumberText.h"

#include <stdexcept>

namespace kelvor {

sim::Task<> PoolObj::GenerateSpares(int poolIndex)
{
    const SparePoolObj& record = pools_.Record(poolIndex);
    for (;;) {
        co_await sim::NoInterrupt(kernel_.Wait(record.PoolArrivalInterval));
        IncrementResources(record.PoolNewSpares);
        pools_.UpdateLevel(poolIndex);
        if (options_.CostAnalysisOn)
            pools_.SpareCostOf(poolIndex) += record.PoolNewSpares * record.PoolCost;
        log_.Line(record.PoolName,
                  "  " + text::FormatInt(record.PoolNewSpares, 0) + " new spare(s) arrived", false);
    }
}

sim::Task<> PoolObj::OrderASpare(int poolIndex)
{
    const SparePoolObj& record = pools_.Record(poolIndex);
    // The ordered spare is paid when it is ordered.
    if (options_.CostAnalysisOn)
        pools_.SpareCostOf(poolIndex) += record.PoolCost;
    log_.Line(record.PoolName, "  spare ordered ", false);
    co_await sim::NoInterrupt(kernel_.Wait(record.PoolEmergencyTime));
    log_.Line(record.PoolName, "  ordered spare arrives ", false);
    --OrdersOnTheWay;
    IncrementResources(1);
    pools_.UpdateLevel(poolIndex);
}

} // namespace kelvor
