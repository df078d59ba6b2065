// Order of activities: by due time and scheduling sequence, the yield lane of
// waits of 0, sub-steps, the chooser and the step hook.

#include "SimTestSupport.h"

namespace kelvor::sim::test {
namespace {

using KernelOrder = SimTest;

TEST_F(KernelOrder, RunsByDueTimeThenSchedulingOrder)
{
    // Scheduled from outside before the run, in a scrambled order.
    Tell(&obj[0], "A", 2.0, [this]() -> Task<> { Note("A"); co_return; });
    // B and C share time 1 and run in the order they were told, so C follows B.
    Tell(&obj[1], "B", 1.0, [this]() -> Task<> { Note("B"); co_return; });
    Tell(&obj[2], "C", 1.0, [this]() -> Task<> { Note("C"); co_return; });
    Tell(&obj[3], "D", 0.0, [this]() -> Task<> {
        Note("D");
        // Its wait ends at 3 but was scheduled after X's start at 3: X first.
        co_await k.Wait(3.0);
        Note("D+3");
        // Y is scheduled now, before this wait: Y first at 5.
        Tell(&obj[5], "Y", 2.0, [this]() -> Task<> { Note("Y"); co_return; });
        co_await k.Wait(2.0);
        Note("D+5");
    });
    Tell(&obj[4], "X", 3.0, [this]() -> Task<> { Note("X"); co_return; });

    k.StartSimulation();

    EXPECT_EQ(log, (Stamps{{0, "D"}, {1, "B"}, {1, "C"}, {2, "A"}, {3, "X"}, {3, "D+3"},
                           {5, "Y"}, {5, "D+5"}}));
    EXPECT_EQ(k.PendingActivities(), 0u);
    // With nothing pending, the clock stays at the time of the last step, 5.
    EXPECT_DOUBLE_EQ(k.SimTime(), 5.0);
}

// A1 and B1 run first, and their waits of 0 go to the yield lane, so C and D, told for now in the
// meantime, run before A2 and B2. A2 then tells E, which runs before B2. A's second wait of 0
// queues behind B's, so A3 follows B2, and Later waits for time 1.
TEST_F(KernelOrder, WaitOfZeroGoesBehindEverythingDueNow)
{
    Tell(&obj[0], "A", 0.0, [this]() -> Task<> {
        Note("A1");
        Tell(&obj[2], "C", 0.0, [this]() -> Task<> { Note("C"); co_return; });
        co_await k.Wait(0.0);
        Note("A2");
        // From the yield lane: what is scheduled for now runs before the
        // other yielded activity.
        Tell(&obj[4], "E", 0.0, [this]() -> Task<> { Note("E"); co_return; });
        co_await k.Wait(0.0);
        Note("A3");
    });
    Tell(&obj[1], "B", 0.0, [this]() -> Task<> {
        Note("B1");
        Tell(&obj[3], "D", 0.0, [this]() -> Task<> { Note("D"); co_return; });
        co_await k.Wait(0.0);
        Note("B2");
    });
    Tell(&obj[5], "Later", 1.0, [this]() -> Task<> { Note("Later"); co_return; });

    k.StartSimulation();

    EXPECT_EQ(log, (Stamps{{0, "A1"}, {0, "B1"}, {0, "C"}, {0, "D"}, {0, "A2"}, {0, "E"},
                           {0, "B2"}, {0, "A3"}, {1, "Later"}}));
}

// Awaited from inside an activity, this sub-step's wait moves that activity's time on by 2, and
// its co_return value reaches the awaiting code.
Task<int> TwoStepsThenSeven(Kernel& k, Stamps& log)
{
    co_await k.Wait(2.0);
    log.push_back({k.SimTime(), "sub"});
    co_return 7;
}

// Passes the inner wait's result through unchanged, so the caller sees Interrupted when the
// activity is interrupted during this wait.
Task<WaitResult> InnerWait(Kernel& k, double d)
{
    co_return co_await k.Wait(d);
}

// The exception is thrown 1 after the sub-step starts and leaves through the awaiting co_await,
// where the activity can catch it.
Task<> Failing(Kernel& k)
{
    co_await k.Wait(1.0);
    throw std::runtime_error("sub-step failed");
}

// The sub-step ends at 2. The inner wait that begins at 2 is cut short by the interrupt at 3, and
// Failing then waits 1 from 3, so its exception is caught at 4.
TEST_F(KernelOrder, SubStepsRunInsideTheActivity)
{
    Tell(&obj[0], "Op", 0.0, [this]() -> Task<> {
        const int v = co_await TwoStepsThenSeven(k, log);
        Note("value " + std::to_string(v));
        // An interrupt reaches the innermost wait.
        const WaitResult r = co_await InnerWait(k, 10.0);
        Note(std::string("inner ") + Text(r));
        try {
            co_await Failing(k);
        } catch (const std::runtime_error& e) {
            Note(e.what());
        }
    });
    Tell(&obj[1], "Int", 3.0, [this]() -> Task<> {
        k.InterruptMethod(&obj[0], "Op");
        co_return;
    });

    k.StartSimulation();

    EXPECT_EQ(log, (Stamps{{2, "sub"}, {2, "value 7"}, {3, "inner Interrupted"},
                           {4, "sub-step failed"}}));
}

// Both cases schedule EndSimulation before A and B at 10. With the chooser off, EndSimulation runs
// first and stops the run before A and B; with it on, EndLastChooser holds EndSimulation back
// until the rest of time 10 has run.
TEST_F(KernelOrder, ChooserRunsEndSimulationAfterEverythingElseOfItsInstant)
{
    struct Case {
        bool chooserOn;
        Stamps expected;
    };
    const Case cases[] = {
        {false, {{0, "Setup"}, {10, "EndSimulation"}}},
        {true,
         {{0, "Setup"}, {10, "A"}, {10, "B"}, {10, "A2"}, {10, "A2b"}, {10, "B-yield"},
          {10, "EndSimulation"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.chooserOn ? "chooser on" : "chooser off");
        // Each case builds its own kernel and log; obj from the fixture only supplies distinct
        // addresses.
        Kernel kernel;
        Stamps stamps;
        auto note = [&](const char* s) { stamps.push_back({kernel.SimTime(), s}); };
        EndLastChooser chooser(kernel);
        chooser.EnableChooseNextActivity(c.chooserOn);
        kernel.TellMethod(&obj[0], "Setup", 0.0, [&]() -> Task<> {
            note("Setup");
            co_return;
        });
        // EndSimulation is due at 10 before the others are scheduled.
        kernel.TellMethod(&obj[0], "EndSimulation", 10.0, [&]() -> Task<> {
            note("EndSimulation");
            // In the case without the chooser, stopping here leaves A and B unrun.
            kernel.StopSimulation();
            co_return;
        });
        kernel.TellMethod(&obj[1], "A", 10.0, [&]() -> Task<> {
            note("A");
            // Scheduled for this instant by an activity of the instant.
            kernel.TellMethod(&obj[3], "A2", 0.0, [&]() -> Task<> {
                note("A2");
                kernel.TellMethod(&obj[3], "A2b", 0.0, [&]() -> Task<> {
                    note("A2b");
                    co_return;
                });
                co_return;
            });
            co_return;
        });
        kernel.TellMethod(&obj[2], "B", 10.0, [&]() -> Task<> {
            note("B");
            co_await kernel.Wait(0.0);
            note("B-yield");
        });

        kernel.StartSimulation();

        // With the chooser, the others run in the kernel's order: ordinary
        // activities due now in scheduling order (A2, scheduled meanwhile,
        // behind B), then the yield lane (B's wait of 0 behind A2b).
        EXPECT_EQ(stamps, c.expected);
    }
}

// With the chooser on, A runs before the earlier-told EndSimulation. A then switches the chooser
// off, so the kernel's own order applies: EndSimulation comes first in it and stops the run before
// B.
TEST_F(KernelOrder, ChooserSwitchedOffMidInstantLetsTheFirstEntryRun)
{
    EndLastChooser chooser(k);
    chooser.EnableChooseNextActivity(true);
    Tell(&obj[0], "EndSimulation", 5.0, [this]() -> Task<> {
        Note("EndSimulation");
        k.StopSimulation();
        co_return;
    });
    Tell(&obj[1], "A", 5.0, [this, &chooser]() -> Task<> {
        Note("A");
        chooser.EnableChooseNextActivity(false);
        co_return;
    });
    Tell(&obj[2], "B", 5.0, [this]() -> Task<> { Note("B"); co_return; });

    k.StartSimulation();

    EXPECT_EQ(log, (Stamps{{5, "A"}, {5, "EndSimulation"}}));
    // Switching the chooser off leaves the kernel with no chooser set.
    EXPECT_EQ(k.Chooser(), nullptr);
}

// The hook gets the due time of the step about to be taken. When it is called with 10, the clock
// still reads 0, so in the schedule case Early, told with delay 0, is due at 0 and runs before B.
// The recorded times then show a second call with 10 before B. The stop case ends the run before
// B, and in both cases no activity is left pending afterwards.
TEST_F(KernelOrder, StepHookSeesEachStepAndMaySchedule)
{
    struct Case {
        const char* name;
        bool stop; // else: schedule an early activity
        Stamps expected;
        std::vector<double> hookTimes;
    };
    const Case cases[] = {
        {"schedule", false, {{0, "A"}, {0, "Early"}, {10, "B"}}, {0, 10, 10}},
        {"stop", true, {{0, "A"}}, {0, 10}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Kernel kernel;
        Stamps stamps;
        std::vector<double> hookTimes;
        bool acted = false;
        kernel.SetStepHook([&](double due) {
            hookTimes.push_back(due);
            // acted limits the action to the first call at 10; without it, the second call before
            // B would tell another Early.
            if (due >= 10 && !acted) {
                acted = true;
                if (c.stop)
                    kernel.StopSimulation();
                else
                    kernel.TellMethod(&obj[2], "Early", 0.0, [&]() -> Task<> {
                        stamps.push_back({kernel.SimTime(), "Early"});
                        co_return;
                    });
            }
        });
        kernel.TellMethod(&obj[0], "A", 0.0, [&]() -> Task<> {
            stamps.push_back({kernel.SimTime(), "A"});
            co_return;
        });
        kernel.TellMethod(&obj[1], "B", 10.0, [&]() -> Task<> {
            stamps.push_back({kernel.SimTime(), "B"});
            co_return;
        });

        kernel.StartSimulation();

        EXPECT_EQ(stamps, c.expected);
        EXPECT_EQ(hookTimes, c.hookTimes);
        EXPECT_EQ(kernel.PendingActivities(), 0u);
    }
}

// A, told with delay 5 before the clock is reset to 100, runs at 105, so the reset keeps delays
// rather than absolute times. The second kernel shares obj but nothing else, so its activity stays
// pending and its clock stays at 0.
TEST_F(KernelOrder, ResetSimTimeKeepsDelaysAndKernelsAreIndependent)
{
    Kernel other;
    bool otherRan = false;
    other.TellMethod(&obj[0], "A", 1.0, [&]() -> Task<> {
        otherRan = true;
        co_return;
    });
    Tell(&obj[0], "A", 5.0, [this]() -> Task<> { Note("A"); co_return; });
    k.ResetSimTime(100.0);
    k.StartSimulation();
    EXPECT_EQ(log, (Stamps{{105, "A"}}));
    EXPECT_FALSE(otherRan);
    EXPECT_EQ(other.PendingActivities(), 1u);
    EXPECT_DOUBLE_EQ(other.SimTime(), 0.0);
}

// The member coroutines log through raw pointers to the fixture's log and kernel, so a Block must
// not outlive them while its activities are pending.
struct Block {
    Stamps* log;
    Kernel* k;
    Task<> Operate(int n, std::string text)
    {
        co_await k->Wait(1.0);
        log->push_back({k->SimTime(), text + std::to_string(n)});
    }
    Task<> Report() const
    {
        log->push_back({k->SimTime(), "Report"});
        co_return;
    }
};

// TellMethod with a member pointer takes its arguments when the call is scheduled, so changing
// text afterwards does not reach Operate. Operate starts at 2 and logs at 3, after its wait of 1,
// so Report at 2.5 comes first.
TEST_F(KernelOrder, MemberFunctionFormCopiesTheArgumentsWhenScheduled)
{
    Block block{&log, &k};
    std::string text = "copied ";
    k.TellMethod(&block, "Operate", 2.0, &Block::Operate, 4, text);
    k.TellMethod(&block, "Report", 2.5, &Block::Report);
    text = "changed ";
    k.InterruptMethod(&block, "Operate"); // not started: left pending
    k.StartSimulation();
    EXPECT_EQ(log, (Stamps{{2.5, "Report"}, {3, "copied 4"}}));
}

} // namespace
} // namespace kelvor::sim::test
