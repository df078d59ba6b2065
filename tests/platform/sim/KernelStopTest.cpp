// End of a run (stop, nothing left pending, an escaping exception) and the
// kernel's fatal errors.

#include "platform/sim/Resource.h"
#include "platform/sim/Trigger.h"

#include "SimTestSupport.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>

namespace kelvor::sim::test {
namespace {

using KernelStop = SimTest;

// Takes the label by value, so the coroutine frame keeps its own copy; the kernel and log are
// references and must outlive the frame. The Late factory below returns it, so each call of that
// factory creates a coroutine.
Task<> NoteNow(const Kernel& k, Stamps& log, std::string label)
{
    log.push_back({k.SimTime(), std::move(label)});
    co_return;
}

TEST_F(KernelStop, StopDestroysEverySuspendedActivityAndTheKernelRunsAgain)
{
    TriggerObj trigger(k);
    ResourceObj pool(k);
    // Zero units, so Spare's request for 1 cannot be granted and must wait in the queue until the
    // stop.
    pool.Create(0);
    // Counting is switched on so the checks after the run can see Spare's request enter and leave
    // the queue.
    pool.SetRequestStatistics(true);
    // Counts calls of the Late factory; it stays 0 only if the run ends before time 50.
    int lateCreated = 0;

    Tell(&obj[0], "Operate", 0.0, [this]() -> Task<> {
        Probe p{&log, &k, "Operate"};
        co_await k.Wait(100.0);
        Note("not reached");
    });
    Tell(&obj[1], "Idle", 0.0, [this, &trigger]() -> Task<> {
        Probe p{&log, &k, "Idle"};
        co_await trigger.Wait();
        Note("not reached");
    });
    Tell(&obj[2], "Spare", 0.0, [this, &pool]() -> Task<> {
        Probe p{&log, &k, "Spare"};
        co_await pool.Give(&obj[2], 1);
        Note("not reached");
    });
    // Never started: its coroutine is never created.
    k.TellMethod(&obj[3], "Late", 50.0, [this, &lateCreated] {
        ++lateCreated;
        return NoteNow(k, log, "not reached");
    });
    // Due at 5, well before Operate's wait of 100 ends and before Late at 50, so the stop comes
    // while Operate, Idle and Spare are all suspended.
    Tell(&obj[4], "EndSimulation", 5.0, [this, &trigger]() -> Task<> {
        Note("End");
        k.StopSimulation();
        Note("End goes on"); // the stop waits for this activity's next wait
        trigger.Trigger();   // what it releases is dropped too
        Probe p{&log, &k, "End"};
        // This wait of 0 is where the pending stop takes hold; the Probe declared just before it
        // shows that End's own frame is destroyed as well.
        co_await k.Wait(0.0);
        Note("not reached");
    });

    k.StartSimulation();

    // Six stamps: End's two notes, then one destructor stamp for each of the four suspended
    // frames.
    ASSERT_EQ(log.size(), 6u);
    EXPECT_EQ(Stamps(log.begin(), log.begin() + 2), (Stamps{{5, "End"}, {5, "End goes on"}}));
    // The frames go in no particular order.
    Stamps destroyed(log.begin() + 2, log.end());
    // Comparing by label alone makes the check independent of destruction order; every stamp
    // carries time 5, the instant of the stop.
    std::sort(destroyed.begin(), destroyed.end(),
              [](const Stamp& a, const Stamp& b) { return a.label < b.label; });
    EXPECT_EQ(destroyed,
              (Stamps{{5, "~End"}, {5, "~Idle"}, {5, "~Operate"}, {5, "~Spare"}}));
    EXPECT_EQ(lateCreated, 0);
    EXPECT_EQ(k.PendingActivities(), 0u);
    EXPECT_EQ(trigger.WaitingCount(), 0u);
    // The dropped request left the queue: entry and exit are both counted.
    EXPECT_EQ(pool.WaitingRequests(), 0);
    EXPECT_EQ(pool.RequestChangeCount(), 2);
    EXPECT_FALSE(k.Running());

    // Nothing of the first run comes back in the next one.
    log.clear();
    // Puts the clock back to 0; the expected stamp at 1 in the second run relies on this.
    k.ResetSimTime(0.0);
    // Clear followed by Create(1) rebuilds the pool with one free unit, so Idle's Give is granted
    // without waiting this time.
    pool.Clear();
    pool.Create(1);
    Tell(&obj[0], "Idle", 0.0, [this, &trigger, &pool]() -> Task<> {
        co_await pool.Give(&obj[0], 1);
        const WaitResult r = co_await trigger.Wait();
        Note(std::string("Idle ") + Text(r));
    });
    Tell(&obj[1], "Fire", 1.0, [&trigger]() -> Task<> {
        trigger.Trigger();
        co_return;
    });
    k.StartSimulation();
    // Fire at 1 releases Idle's trigger wait, which yields Elapsed; a waiter left over from the
    // first run would have added a stamp.
    EXPECT_EQ(log, (Stamps{{1, "Idle Elapsed"}}));
    // The unit is still held after the run ends: ending a run returns no units.
    EXPECT_EQ(pool.UnitsHeldBy(&obj[0]), 1);
}

// Nothing ever fires the trigger, so after Idle suspends at 1 nothing is left due. The run ends
// there and Idle's frame is destroyed at time 1.
TEST_F(KernelStop, RunEndingWithWaitersLeftDropsThem)
{
    TriggerObj trigger(k);
    Tell(&obj[0], "Idle", 1.0, [this, &trigger]() -> Task<> {
        Probe p{&log, &k, "Idle"};
        co_await trigger.Wait();
    });
    k.StartSimulation();
    EXPECT_EQ(log, (Stamps{{1, "~Idle"}}));
    EXPECT_EQ(trigger.WaitingCount(), 0u);
    EXPECT_EQ(k.PendingActivities(), 0u);
}

// Calling StopSimulation when no run is active must leave no pending stop behind: Operate still
// runs at 1.
TEST_F(KernelStop, StopOutsideARunLeavesTheNextRunAlone)
{
    Tell(&obj[0], "Operate", 1.0, [this]() -> Task<> { Note("Operate"); co_return; });
    k.StopSimulation();
    k.StartSimulation();
    EXPECT_EQ(log, (Stamps{{1, "Operate"}}));
}

// Bad throws at 2, StartSimulation passes the exception on, and Operate's frame, which would have
// waited until 10, is destroyed at 2.
TEST_F(KernelStop, ExceptionEscapingAnActivityLeavesTheKernelClean)
{
    Tell(&obj[0], "Operate", 0.0, [this]() -> Task<> {
        Probe p{&log, &k, "Operate"};
        co_await k.Wait(10.0);
    });
    Tell(&obj[1], "Bad", 2.0, []() -> Task<> {
        throw std::logic_error("boom");
        co_return;
    });
    EXPECT_THROW(k.StartSimulation(), std::logic_error);
    EXPECT_EQ(log, (Stamps{{2, "~Operate"}}));
    EXPECT_EQ(k.PendingActivities(), 0u);
    EXPECT_FALSE(k.Running());

    log.clear();
    Tell(&obj[0], "Again", 1.0, [this]() -> Task<> { Note("again"); co_return; });
    k.StartSimulation();
    // Stamped at 3 rather than 1: the clock was left at 2 by the failed run and was not reset, so
    // 2 plus the delay of 1 gives 3.
    EXPECT_EQ(log, (Stamps{{3, "again"}}));
}

TEST(KernelFatal, MisuseIsAFatalErrorAndARunIsCleanedUp)
{
    int o = 0;
    // Runs `misuse` inside an activity at time 1.
    auto inRun = [&o](std::function<void(Kernel&)> misuse) {
        return [&o, misuse](Kernel& k) {
            k.TellMethod(&o, "Bad", 1.0, [&k, misuse]() -> Task<> {
                misuse(k);
                co_return;
            });
            k.StartSimulation();
        };
    };
    // An empty factory: the misuse cases must throw on their arguments, whatever the factory is.
    auto none = [] { return Task<>(); };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        const char* name;
        std::function<void(Kernel&)> scenario;
        // Chooses the checks. A misuse inside a run at 1 must destroy Operate's frame at 1 and
        // leave nothing pending. A misuse before any run must leave Operate scheduled and the log
        // empty.
        bool duringRun;
    };
    const Case cases[] = {
        {"negative delay", [&](Kernel& k) { k.TellMethod(&o, "A", -0.5, none); }, false},
        {"NaN delay", [&](Kernel& k) { k.TellMethod(&o, "A", nan, none); }, false},
        {"negative ResetSimTime", [](Kernel& k) { k.ResetSimTime(-1.0); }, false},
        {"negative delay in a run", inRun([&](Kernel& k) { k.TellMethod(&o, "A", -1.0, none); }),
         true},
        {"negative wait", inRun([](Kernel& k) { (void)k.Wait(-1.0); }), true},
        {"StartSimulation while running", inRun([](Kernel& k) { k.StartSimulation(); }), true},
        {"ResetSimTime while running", inRun([](Kernel& k) { k.ResetSimTime(0.0); }), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Kernel k;
        Stamps log;
        // Operate's wait of 5 outlasts time 1, so it is still suspended when a misuse happens
        // during a run.
        k.TellMethod(&o, "Operate", 0.0, [&]() -> Task<> {
            Probe p{&log, &k, "Operate"};
            co_await k.Wait(5.0);
        });
        EXPECT_THROW(c.scenario(k), FatalError);
        EXPECT_FALSE(k.Running());
        if (c.duringRun) {
            EXPECT_EQ(log, (Stamps{{1, "~Operate"}}));
            EXPECT_EQ(k.PendingActivities(), 0u);
        } else {
            EXPECT_TRUE(log.empty());
            EXPECT_EQ(k.PendingActivities(), 1u);
        }
    }
}

} // namespace
} // namespace kelvor::sim::test
