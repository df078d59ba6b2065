// Interrupts by (object, name) and triggers.

#include "platform/sim/Trigger.h"

#include <limits>

#include "SimTestSupport.h"

namespace kelvor::sim::test {
namespace {

using KernelInterrupt = SimTest;

// At time 2, Due, Int and Also are due in that scheduling order; the interrupt from Int puts Op's
// resumption at time 2 behind Also, which was already due, but ahead of Z, which is scheduled
// after the interrupt.
TEST_F(KernelInterrupt, WaitingActivityResumesNowBehindWhatIsDue)
{
    Tell(&obj[0], "Op", 0.0, [this]() -> Task<> {
        // Started at 0, this wait would elapse at 10; the interrupt at 2 ends it early with the
        // Interrupted result.
        const WaitResult r = co_await k.Wait(10.0);
        Note(std::string("Op ") + Text(r));
        co_await k.Wait(1.0); // its old wait, due at 10, is gone
        // Noted at 3, since the new wait of 1 counts from the resumption at 2, not from the old
        // due time.
        Note("Op again");
    });
    Tell(&obj[1], "Due", 2.0, [this]() -> Task<> { Note("Due"); co_return; });
    Tell(&obj[2], "Int", 2.0, [this]() -> Task<> {
        Note("Int");
        // The call does not run Op: Int keeps going to its end, and Op resumes only after it and
        // after what was already due at 2.
        k.InterruptMethod(&obj[0], "Op");
        Note("Int goes on");
        // Scheduled for now after the interrupt: behind the resumption.
        Tell(&obj[4], "Z", 0.0, [this]() -> Task<> { Note("Z"); co_return; });
        co_return;
    });
    Tell(&obj[3], "Also", 2.0, [this]() -> Task<> { Note("Also"); co_return; });

    k.StartSimulation();

    EXPECT_EQ(log, (Stamps{{2, "Due"}, {2, "Int"}, {2, "Int goes on"}, {2, "Also"},
                           {2, "Op Interrupted"}, {2, "Z"}, {3, "Op again"}}));
}

// Each case schedules four waiting activities, three of them named Op, and one interrupt at 1
// aimed at an (object, name) pair. Only the earliest scheduled match is affected, and if that
// match has not started yet the interrupt changes nothing.
TEST_F(KernelInterrupt, OnlyTheFirstPendingActivityOfThatObjectAndNameIsTargeted)
{
    struct Case {
        const char* name;
        double firstStart; // start of the first "Op" of obj[0]
        const void* target;
        const char* targetName;
        Stamps expected;
    };
    // The two "Op" activities of obj[0] wait 10 from their start; an "Op" of
    // obj[1] and a "Other" of obj[0] wait too. The interrupt comes at 1.
    const Case cases[] = {
        {"first started", 0.0, &obj[0], "Op",
         {{1, "Op#1 Interrupted"}, {10, "Op#2 Elapsed"}, {10, "Op@1 Elapsed"},
          {10, "Other Elapsed"}}},
        // Not started yet: left pending (it starts later), the second untouched.
        {"first not started", 5.0, &obj[0], "Op",
         {{10, "Op#2 Elapsed"}, {10, "Op@1 Elapsed"}, {10, "Other Elapsed"},
          {15, "Op#1 Elapsed"}}},
        {"other object", 0.0, &obj[1], "Op",
         {{1, "Op@1 Interrupted"}, {10, "Op#1 Elapsed"}, {10, "Op#2 Elapsed"},
          {10, "Other Elapsed"}}},
        {"no such name", 0.0, &obj[0], "Nothing",
         {{10, "Op#1 Elapsed"}, {10, "Op#2 Elapsed"}, {10, "Op@1 Elapsed"},
          {10, "Other Elapsed"}}},
    };
    // The fixture's kernel and log are reused across cases, so the log is emptied and the clock
    // set back to 0 before each case; every waiter of a case finishes within its own run.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        log.clear();
        k.ResetSimTime(0.0);
        // Each call returns a fresh coroutine lambda bound to its label, so the four activities
        // differ only in the text they note.
        auto waiter = [this](const char* label) {
            return [this, label]() -> Task<> {
                const WaitResult r = co_await k.Wait(10.0);
                Note(std::string(label) + " " + Text(r));
            };
        };
        // A firstStart of 5 delays Op#1's start, so in the second case its wait of 10 elapses at
        // 15.
        Tell(&obj[0], "Op", c.firstStart, waiter("Op#1"));
        Tell(&obj[0], "Op", 0.0, waiter("Op#2"));
        Tell(&obj[1], "Op", 0.0, waiter("Op@1"));
        Tell(&obj[0], "Other", 0.0, waiter("Other"));
        // c is captured by reference; it outlives the activity because the run completes within
        // this iteration of the loop.
        Tell(&obj[2], "Int", 1.0, [this, &c]() -> Task<> {
            k.InterruptMethod(c.target, c.targetName);
            co_return;
        });
        k.StartSimulation();
        EXPECT_EQ(log, c.expected);
    }
}

// Op targets itself while running, before it waits; the wait of 4 that follows still elapses, so
// the call leaves no mark.
TEST_F(KernelInterrupt, RunningActivityIsNotInterruptedByItself)
{
    Tell(&obj[0], "Op", 0.0, [this]() -> Task<> {
        k.InterruptMethod(&obj[0], "Op");
        const WaitResult r = co_await k.Wait(4.0);
        Note(Text(r));
    });
    k.StartSimulation();
    EXPECT_EQ(log, (Stamps{{4, "Elapsed"}}));
}

// WaitNoInterrupt has no interrupt branch, so interrupting it raises FatalError out of
// StartSimulation; afterwards nothing is pending and the kernel no longer reports running.
TEST_F(KernelInterrupt, InterruptedWaitWithoutInterruptBranchIsFatal)
{
    Tell(&obj[0], "Repair", 0.0, [this]() -> Task<> {
        co_await k.WaitNoInterrupt(10.0);
        Note("not reached");
    });
    Tell(&obj[1], "Int", 1.0, [this]() -> Task<> {
        k.InterruptMethod(&obj[0], "Repair");
        co_return;
    });
    try {
        k.StartSimulation();
        // Reached only if the run returns normally instead of throwing.
        FAIL() << "no fatal error";
    } catch (const FatalError& e) {
        EXPECT_STREQ(e.what(), "WAIT statement has been interrupted - no interrupt clause.");
    }
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(k.PendingActivities(), 0u);
    EXPECT_FALSE(k.Running());
}

// The firing at 1 finds no waiters and is not kept. The waiters are scheduled as W3, W1, W2 but
// start at 3, 2 and 2.5, and are released in the order they began waiting. WaitingCount drops from
// 3 to 0 as soon as Trigger is called, but the released waiters run only after the firing activity
// ends.
TEST_F(KernelInterrupt, TriggerReleasesInWaitingOrderAndDoesNotLatch)
{
    TriggerObj trigger(k);
    auto waiter = [this, &trigger](std::string label) {
        return [this, &trigger, label]() -> Task<> {
            Note(label + " waits");
            WaitResult r = co_await trigger.Wait();
            Note(label + " " + Text(r));
            if (label == "W1") {
                // Waiting again right away waits for the next firing.
                r = co_await trigger.Wait();
                Note(label + " again " + Text(r));
            }
        };
    };
    // Fired before anybody waits: nothing is kept for later waiters.
    Tell(&obj[0], "Fire", 1.0, [this, &trigger]() -> Task<> {
        trigger.Trigger();
        Note("fired");
        co_return;
    });
    // Scheduled out of start order, so that release order can be told apart from scheduling order.
    Tell(&obj[1], "W", 3.0, waiter("W3"));
    Tell(&obj[2], "W", 2.0, waiter("W1"));
    Tell(&obj[3], "W", 2.5, waiter("W2"));
    Tell(&obj[4], "Fire", 4.0, [this, &trigger]() -> Task<> {
        Note("count " + std::to_string(trigger.WaitingCount()));
        trigger.Trigger();
        Note("count " + std::to_string(trigger.WaitingCount()));
        co_return;
    });
    Tell(&obj[5], "Stop", 6.0, [this, &trigger]() -> Task<> {
        // At 6 only W1's second wait is still pending, and this ends it with Interrupted.
        trigger.InterruptWaiting();
        co_return;
    });

    k.StartSimulation();

    EXPECT_EQ(log, (Stamps{{1, "fired"}, {2, "W1 waits"}, {2.5, "W2 waits"}, {3, "W3 waits"},
                           {4, "count 3"}, {4, "count 0"}, {4, "W1 Elapsed"}, {4, "W2 Elapsed"},
                           {4, "W3 Elapsed"}, {6, "W1 again Interrupted"}}));
}

// Interrupting obj[0] at 1 drops it from the trigger's waiters, so the count noted is 1 and the
// firing at 2 releases only obj[1]. The wait of 5 that obj[0] starts at 1 is not cut short by that
// firing and ends at 6. "waiting 1" comes before "trigger Interrupted" because the interrupted
// activity resumes only after Int finishes.
TEST_F(KernelInterrupt, InterruptedTriggerWaiterIsForgottenByTheTrigger)
{
    TriggerObj trigger(k);
    Tell(&obj[0], "Idle", 0.0, [this, &trigger]() -> Task<> {
        WaitResult r = co_await trigger.Wait();
        Note(std::string("trigger ") + Text(r));
        r = co_await k.Wait(5.0);
        Note(std::string("delay ") + Text(r));
    });
    Tell(&obj[1], "Idle", 0.0, [this, &trigger]() -> Task<> {
        const WaitResult r = co_await trigger.Wait();
        Note(std::string("other ") + Text(r));
    });
    Tell(&obj[2], "Int", 1.0, [this, &trigger]() -> Task<> {
        k.InterruptMethod(&obj[0], "Idle");
        Note("waiting " + std::to_string(trigger.WaitingCount()));
        co_return;
    });
    Tell(&obj[3], "Fire", 2.0, [&trigger]() -> Task<> {
        trigger.Trigger();
        co_return;
    });

    k.StartSimulation();

    EXPECT_EQ(log, (Stamps{{1, "waiting 1"}, {1, "trigger Interrupted"}, {2, "other Elapsed"},
                           {6, "delay Elapsed"}}));
}

// A wait of infinity never elapses: an interrupt ends it, and a run left with
// nothing else ends where it is rather than at an infinite time.
TEST_F(KernelInterrupt, AWaitOfInfinityEndsOnlyByAnInterrupt)
{
    constexpr double endless = std::numeric_limits<double>::infinity();
    Tell(&obj[0], "Op", 0.0, [this]() -> Task<> {
        const WaitResult r = co_await k.Wait(endless);
        Note(std::string("Op ") + Text(r));
        // Nothing interrupts this second endless wait, so Op stays suspended here and "never" is
        // never noted.
        co_await k.Wait(endless);
        Note("never");
    });
    Tell(&obj[1], "Int", 4.0, [this]() -> Task<> {
        k.InterruptMethod(&obj[0], "Op");
        co_return;
    });
    Tell(&obj[2], "Last", 7.0, [this]() -> Task<> { Note("Last"); co_return; });

    k.StartSimulation();

    EXPECT_EQ(log, (Stamps{{4, "Op Interrupted"}, {7, "Last"}}));
    EXPECT_EQ(k.SimTime(), 7.0);
}

} // namespace
} // namespace kelvor::sim::test
