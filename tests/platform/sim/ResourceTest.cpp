// Resources: grants, the request queue, cancelling, counting and clearing.

#include "platform/sim/Resource.h"

#include "SimTestSupport.h"

#include <functional>

namespace kelvor::sim::test {
namespace {

// Adds one resource bound to the fixture's kernel; each test creates its units, and may clear and
// recreate them.
class ResourceTest : public SimTest {
public:
    ResourceObj res{k};

    // Activity of holder `o`: asks for n units at its start and notes the
    // outcome; holds them for `hold` and gives them back.
    void Requester(int* o, const char* label, double start, long n, double hold = -1.0)
    {
        // Captures by value because the activity runs after Requester returns. The label is a raw
        // pointer, so its text must outlive the run; every caller passes a literal.
        Tell(o, "Request", start, [this, o, label, n, hold]() -> Task<> {
            const WaitResult r = co_await res.Give(o, n);
            Note(std::string(label) + " " + Text(r));
            // A negative hold (the default) keeps the units for good. Units are given back only
            // after a grant (Elapsed), so a cancelled or interrupted request never returns units
            // it was not given.
            if (hold >= 0.0 && r == WaitResult::Elapsed) {
                co_await k.Wait(hold);
                res.ReturnUnits(o, n);
            }
        });
    }
};

TEST_F(ResourceTest, GrantsAtOnceWithoutSuspending)
{
    res.Create(3);
    res.SetRequestStatistics(true);
    Tell(&obj[0], "A", 0.0, [this]() -> Task<> {
        Note("A asks");
        const WaitResult r = co_await res.Give(&obj[0], 2);
        Note(std::string("A ") + Text(r));
    });
    // Due at the same instant: had A suspended, B would run in between.
    Tell(&obj[1], "B", 0.0, [this]() -> Task<> { Note("B"); co_return; });

    k.StartSimulation();

    EXPECT_EQ(log, (Stamps{{0, "A asks"}, {0, "A Elapsed"}, {0, "B"}}));
    // All three units still exist and A keeps its 2, leaving 1 free.
    EXPECT_EQ(res.TotalUnits(), 3);
    EXPECT_EQ(res.FreeUnits(), 1);
    EXPECT_EQ(res.UnitsHeldBy(&obj[0]), 2);
    EXPECT_EQ(res.UnitsHeldBy(&obj[1]), 0);
    // A granted-at-once request never enters the queue, so counting adds nothing.
    EXPECT_EQ(res.RequestChangeCount(), 0);
}

TEST_F(ResourceTest, ServesStrictlyInQueueOrder)
{
    res.Create(3);
    res.SetRequestStatistics(true);
    Tell(&obj[0], "Hold", 0.0, [this]() -> Task<> {
        co_await res.Give(&obj[0], 3);
        co_await k.Wait(4.0);
        res.ReturnUnits(&obj[0], 1); // 1 free: the head needs 2, nobody moves
        Note("free " + std::to_string(res.FreeUnits()) + ", waiting " +
             std::to_string(res.WaitingRequests()));
        co_await k.Wait(1.0);
        res.ReturnUnits(&obj[0], 2);
    });
    // Q1 gets its 2 units at 5, holds them for 1, then returns both at 6; that frees the units Q3
    // and P receive.
    Requester(&obj[1], "Q1", 1.0, 2, 1.0);
    Requester(&obj[2], "Q2", 2.0, 1);
    Requester(&obj[3], "Q3", 3.0, 1);
    // A unit is free at 4.5 but others queue: no grant at once.
    Requester(&obj[4], "P", 4.5, 1);

    k.StartSimulation();

    // At 5, Hold returns 2, making 3 free: Q1 takes 2 and Q2 takes 1. At 6, Q1's 2 units let Q3
    // and then P in. P, although it arrived with a unit free, stays behind Q3.
    EXPECT_EQ(log, (Stamps{{4, "free 1, waiting 3"}, {5, "Q1 Elapsed"}, {5, "Q2 Elapsed"},
                           {6, "Q3 Elapsed"}, {6, "P Elapsed"}}));
    EXPECT_EQ(res.RequestChangeCount(), 8); // four requests in and out
    // Q2, Q3 and P each keep one unit, so none of the three is free.
    EXPECT_EQ(res.FreeUnits(), 0);
    EXPECT_EQ(res.UnitsHeldBy(&obj[1]), 0);
    EXPECT_EQ(res.UnitsHeldBy(&obj[4]), 1);
}

// Cancel in two parts: C's 3 drop to 2 at 2 and to 0 at 3, which ends its wait as Interrupted; D
// then waits until the increment at 4. Makes the head fit: 2 units freed at 2 don't cover C's 3
// until the cancel at 3 cuts it to 2.
TEST_F(ResourceTest, CancelInterruptAndIncrementMoveTheQueue)
{
    // Hold keeps both units; C asks for 3 at 1, D for 1 behind it. The case
    // acts at 2, 3 and 4.
    struct Case {
        const char* name;
        std::function<void(ResourceTest&)> at2, at3, at4;
        Stamps expected;
        long changes;
    };
    auto nothing = [](ResourceTest&) {};
    const Case cases[] = {
        {"cancel in two parts",
         [](ResourceTest& t) { t.res.CancelRequest(&t.obj[2], 1); },
         [](ResourceTest& t) { t.res.CancelRequest(&t.obj[2], 2); },
         [](ResourceTest& t) { t.res.IncrementResources(1); },
         {{3, "C Interrupted"}, {4, "D Elapsed"}},
         4},
        {"cancel makes the head fit",
         [](ResourceTest& t) { t.res.ReturnUnits(&t.obj[1], 2); },
         [](ResourceTest& t) { t.res.CancelRequest(&t.obj[2], 1); },
         [](ResourceTest& t) { t.res.IncrementResources(2); },
         {{3, "C Elapsed"}, {4, "D Elapsed"}},
         4},
        {"interrupt lets the next in",
         [](ResourceTest& t) { t.res.ReturnUnits(&t.obj[1], 2); },
         [](ResourceTest& t) { t.k.InterruptMethod(&t.obj[2], "Request"); },
         nothing,
         {{3, "C Interrupted"}, {3, "D Elapsed"}},
         4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from time 0 with a cleared resource of 2 units and counting on, so no
        // case sees another's holders, queue or count.
        log.clear();
        k.ResetSimTime(0.0);
        res.Clear();
        res.Create(2);
        res.SetRequestStatistics(true);
        // Hold never returns its 2 units; only a return, a cancel, an interrupt or an increment
        // made by Act can move the queue.
        Tell(&obj[1], "Hold", 0.0, [this]() -> Task<> {
            co_await res.Give(&obj[1], 2);
        });
        Requester(&obj[2], "C", 1.0, 3);
        Requester(&obj[3], "D", 1.0, 1);
        // Act acts at 2, 3 and 4, after C and D have queued at 1.
        Tell(&obj[0], "Act", 2.0, [this, &c]() -> Task<> {
            c.at2(*this);
            co_await k.Wait(1.0);
            c.at3(*this);
            co_await k.Wait(1.0);
            c.at4(*this);
        });
        k.StartSimulation();
        EXPECT_EQ(log, c.expected);
        EXPECT_EQ(res.RequestChangeCount(), c.changes);
        EXPECT_EQ(res.WaitingRequests(), 0);
    }
}

TEST_F(ResourceTest, ClearForgetsHoldersQueueAndCount)
{
    res.Create(2);
    res.SetRequestStatistics(true);
    Requester(&obj[0], "A", 0.0, 2);
    Requester(&obj[1], "B", 0.0, 1);
    Tell(&obj[2], "Check", 1.0, [this]() -> Task<> {
        Note("waiting " + std::to_string(res.WaitingRequests()) + ", count " +
             std::to_string(res.RequestChangeCount()));
        co_return;
    });
    k.StartSimulation(); // B is still waiting when the run ends
    // A takes both units at 0, so B queues; by 1 only B's entry into the queue has been counted.
    EXPECT_EQ(log, (Stamps{{0, "A Elapsed"}, {1, "waiting 1, count 1"}}));
    // Waits of the run: (changes + still waiting) / 2, whatever the stop did.
    EXPECT_EQ((res.RequestChangeCount() + res.WaitingRequests()) / 2, 1);

    // Clear drops holders, queue and count, but the two units stay in existence.
    res.Clear();
    EXPECT_EQ(res.UnitsHeldBy(&obj[0]), 0);
    EXPECT_EQ(res.FreeUnits(), 2);
    EXPECT_EQ(res.TotalUnits(), 2);
    EXPECT_EQ(res.WaitingRequests(), 0);
    EXPECT_EQ(res.RequestChangeCount(), 0);

    // Without statistics nothing is counted.
    res.Create(0);
    res.SetRequestStatistics(false);
    // B asks for 1 of 0 units and so queues, yet with counting off its entry leaves the count at
    // 0.
    Requester(&obj[1], "B", 0.0, 1);
    k.StartSimulation();
    EXPECT_EQ(res.RequestChangeCount(), 0);
}

TEST_F(ResourceTest, MisuseIsFatal)
{
    res.Create(2);
    struct Case {
        const char* name;
        std::function<void(ResourceTest&)> misuse;
    };
    const Case cases[] = {
        {"negative Create", [](ResourceTest& t) { t.res.Create(-1); }},
        {"negative increment", [](ResourceTest& t) { t.res.IncrementResources(-1); }},
        {"negative request", [](ResourceTest& t) { (void)t.res.Give(&t.obj[0], -1); }},
        {"return more than held", [](ResourceTest& t) { t.res.ReturnUnits(&t.obj[0], 2); }},
        {"return by a non-holder", [](ResourceTest& t) { t.res.ReturnUnits(&t.obj[1], 1); }},
        {"negative return", [](ResourceTest& t) { t.res.ReturnUnits(&t.obj[0], -1); }},
        {"cancel more than asked", [](ResourceTest& t) { t.res.CancelRequest(&t.obj[2], 4); }},
        {"cancel without a request", [](ResourceTest& t) { t.res.CancelRequest(&t.obj[1], 1); }},
    };
    // obj[0] holds 1 unit; obj[2] waits for 3.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Time and the resource are reset for each case so every misuse meets the same state:
        // holder has 1, waiter waits for 3, and Misuse acts at 1.
        k.ResetSimTime(0.0);
        res.Clear();
        Requester(&obj[0], "holder", 0.0, 1);
        Requester(&obj[2], "waiter", 0.0, 3);
        Tell(&obj[3], "Misuse", 1.0, [this, &c]() -> Task<> {
            c.misuse(*this);
            co_return;
        });
        // The FatalError is raised inside the Misuse activity and comes out of StartSimulation.
        EXPECT_THROW(k.StartSimulation(), FatalError);
    }
}

} // namespace
} // namespace kelvor::sim::test
