// The host's bound on the kernel steps of a simulation, and the host's step
// hook: a bound leaves the kernel's shortcut of a wait of 0 on, a hook that
// may end the run sees every step.

#include "EngineFixtures.h"

#include "platform/sim/Fatal.h"

#include <gtest/gtest.h>

#include <string>

namespace kelvor {
namespace {

using test::DiagramBuilder;
using test::Fixed;

// Two blocks in series with three phases that change their stress, and a
// block on a cold standby: waits of 0 at phase changes and at repairs.
void PhasedDiagram(Document& doc)
{
    DiagramBuilder d(doc);
    RBDNodeObj& start = d.Start();
    RBDNodeObj& end = d.End();
    d.Pool("cold", PoolTypeCold, 1);
    RBDBlockObj& a = d.Block("A", Fixed(45.0), Fixed(10.0));
    RBDBlockObj& b = d.Block("B", Fixed(70.0), Fixed(5.0));
    RBDBlockObj& c = d.Block("C", Fixed(30.0), Fixed(15.0));
    test::UseColdStandbys(c, "cold", 1.0, 2.0);
    d.Chain(start, {&a, &b, &c}, end);
    d.Finish();
    test::SetPhaseEnds(doc, {20.0, 50.0, 60.0});
    test::SetPhaseValues(a, {100, 50, 200});
    test::SetPhaseValues(b, {100, 200, 100});
}

// A headless host that counts the calls of its step hook.
class CountingHost : public HeadlessHost {
public:
    void Step(double dueTime) override
    {
        ++Calls;
        HeadlessHost::Step(dueTime);
    }
    long long Calls = 0;
};

struct CountedRun {
    Document doc;
    CountingHost host;
    SystemStatistics stats;
    Simulation sim{doc, host, stats};
    explicit CountedRun(long long limit)
    {
        PhasedDiagram(doc);
        host.StepLimit = limit;
        sim.PhaseSimulationOn = 1;
    }
    bool Run(int runs)
    {
        sim.Pools.Table = BuildAndBindPools(sim.Doc);
        return RunSimulation(sim, 500.0, 0.0, 0.0000001, runs);
    }
};

TEST(StepBound, LeavesTheShortcutOnWhileAHookThatMayEndTheRunSeesEveryStep)
{
    // Only the bound: waits of 0 that nothing could come before go on at
    // once, without a call of the hook.
    CountedRun bounded(test::EngineRun::kStepLimit);
    EXPECT_FALSE(bounded.host.StepChangesRun());
    EXPECT_EQ(bounded.host.KernelStepLimit(), test::EngineRun::kStepLimit);
    ASSERT_TRUE(bounded.Run(2));
    const long long steps = bounded.sim.Kernel.StepsTaken();
    EXPECT_GT(steps, 100);
    EXPECT_LT(bounded.host.Calls, steps);

    // A hook that may end the run: every step is one of its own, and the
    // steps are as many.
    CountedRun hooked(test::EngineRun::kStepLimit);
    long long seen = 0;
    hooked.host.OnStep = [&seen](double) { ++seen; };
    EXPECT_TRUE(hooked.host.StepChangesRun());
    ASSERT_TRUE(hooked.Run(2));
    EXPECT_EQ(hooked.sim.Kernel.StepsTaken(), steps);
    EXPECT_EQ(seen, steps);
    EXPECT_EQ(hooked.host.Calls, steps);
    EXPECT_EQ(test::TableText(*hooked.sim.FinalResultsTable), test::TableText(*bounded.sim.FinalResultsTable));
}

TEST(StepBound, HoldsForAllRunsOfASimulation)
{
    // The steps of one run and of three.
    long long steps[4] = {};
    for (int runs : {1, 3}) {
        CountedRun unbounded(0);
        ASSERT_TRUE(unbounded.Run(runs));
        steps[runs] = unbounded.sim.Kernel.StepsTaken();
    }
    ASSERT_GT(steps[3], 2 * steps[1]);

    struct Case {
        int runs;
        long long limit;
        bool ends;
    };
    const Case cases[] = {
        {3, steps[3], true},
        {3, steps[3] - 1, false},
        // Each run takes fewer steps than the bound, all three more.
        {3, steps[1] + 1, false},
        {1, steps[1], true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.runs) + " runs, bound " + std::to_string(c.limit));
        CountedRun run(c.limit);
        if (c.ends) {
            ASSERT_TRUE(run.Run(c.runs));
            EXPECT_EQ(run.sim.Kernel.StepsTaken(), c.limit);
            continue;
        }
        try {
            run.Run(c.runs);
            ADD_FAILURE() << "the simulation passed its bound";
        } catch (const sim::StepLimitExceeded& e) {
            EXPECT_EQ(std::string(e.what()), "The simulation did not end within its limit of " +
                                                 std::to_string(c.limit) + " kernel steps.");
        }
        EXPECT_EQ(run.sim.Kernel.StepsTaken(), c.limit);
        EXPECT_FALSE(run.sim.Kernel.Running());
        EXPECT_EQ(run.sim.Kernel.PendingActivities(), 0u);
    }
}

} // namespace
} // namespace kelvor
