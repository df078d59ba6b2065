// The kernel's shortcuts keep its order: a wait of 0 that goes on without a
// step of its own, also under the chooser, which defers by name.

#include "SimTestSupport.h"

#include <algorithm>
#include <limits>
#include <utility>

namespace kelvor::sim::test {
namespace {

using KernelShortcut = SimTest;

TEST_F(KernelShortcut, WaitOfZeroSavesItsStepOnlyWhenNothingCouldComeFirst)
{
    struct Case {
        const char* name;
        bool hookChangesRun;
        std::vector<double> hookTimes;
    };
    // The same order either way; a hook that only looks on misses the step
    // of the first wait of 0, which nothing could have come before.
    const Case cases[] = {
        {"hook may change the run", true, {0, 0, 0, 0, 0, 1}},
        {"hook looks on", false, {0, 0, 0, 0, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Kernel kernel;
        Stamps stamps;
        std::vector<double> hookTimes;
        auto note = [&](const char* s) { stamps.push_back({kernel.SimTime(), s}); };
        kernel.SetStepHook([&](double due) { hookTimes.push_back(due); });
        kernel.SetStepHookChangesRun(c.hookChangesRun);
        kernel.TellMethod(&obj[0], "A", 0.0, [&]() -> Task<> {
            note("A1");
            co_await kernel.Wait(0.0); // nothing else due now
            note("A2");
            kernel.TellMethod(&obj[1], "C", 0.0, [&]() -> Task<> {
                note("C");
                co_await kernel.Wait(0.0); // A waits in the yield lane
                note("C2");
            });
            const WaitResult r = co_await kernel.Wait(0.0); // C is due now
            note(r == WaitResult::Elapsed ? "A3" : "A3?");
        });
        kernel.TellMethod(&obj[2], "Later", 1.0, [&]() -> Task<> {
            note("Later");
            co_return;
        });

        kernel.StartSimulation();

        EXPECT_EQ(stamps,
                  (Stamps{{0, "A1"}, {0, "A2"}, {0, "C"}, {0, "A3"}, {0, "C2"}, {1, "Later"}}));
        EXPECT_EQ(hookTimes, c.hookTimes);
    }
}

TEST_F(KernelShortcut, WaitOfZeroSuspendsWhenTheRunIsStoppingButNotForTheChooser)
{
    // A stop requested by the activity itself ends the run at its wait.
    Tell(&obj[0], "A", 0.0, [this]() -> Task<> {
        Note("A1");
        k.StopSimulation();
        co_await k.Wait(0.0);
        Note("A2");
    });
    k.StartSimulation();
    EXPECT_EQ(log, (Stamps{{0, "A1"}}));

    // The chooser only orders what is due now: with nothing else due, a wait
    // of 0 goes on at once under it too (a hook that looks on sees one step).
    log.clear();
    std::vector<double> hookTimes;
    k.SetStepHook([&hookTimes](double due) { hookTimes.push_back(due); });
    k.SetStepHookChangesRun(false);
    EndLastChooser chooser(k);
    chooser.EnableChooseNextActivity(true);
    Tell(&obj[1], "B", 1.0, [this]() -> Task<> {
        Note("B1");
        co_await k.Wait(0.0);
        Note("B2");
    });
    k.StartSimulation();
    EXPECT_EQ(log, (Stamps{{1, "B1"}, {1, "B2"}}));
    EXPECT_EQ(hookTimes, (std::vector<double>{1}));
}

// One activity waits 0 a hundred thousand times with nothing else due, then
// another runs at time 1. Every wait may go on at once, yet a hook that only
// looks on still gets a step every so many of them (the window's events), and
// a stop it asks for ends the chain there. The order and the steps are those
// of a hook that sees every step.
TEST_F(KernelShortcut, AHookThatLooksOnGetsItsStepsDuringALongChainOfWaitsOfZero)
{
    constexpr int kWaits = 100'000;
    struct Outcome {
        Stamps stamps;
        long long steps = 0;
        std::vector<int> hookAt; // waits done at each call of the hook
    };
    const auto run = [](bool hookChangesRun, int stopAfter) {
        Kernel kernel;
        Outcome out;
        int done = 0;
        kernel.SetStepHook([&](double) {
            out.hookAt.push_back(done);
            if (done >= stopAfter)
                kernel.StopSimulation();
        });
        kernel.SetStepHookChangesRun(hookChangesRun);
        kernel.TellMethod(&out, "Chain", 0.0, [&]() -> Task<> {
            while (done < kWaits) {
                co_await kernel.Wait(0.0);
                ++done;
            }
            out.stamps.push_back({kernel.SimTime(), "chain " + std::to_string(done)});
        });
        kernel.TellMethod(&done, "Later", 1.0, [&]() -> Task<> {
            out.stamps.push_back({kernel.SimTime(), "later"});
            co_return;
        });
        kernel.StartSimulation();
        if (out.stamps.empty())
            out.stamps.push_back({kernel.SimTime(), "stopped at " + std::to_string(done)});
        out.steps = kernel.StepsTaken();
        return out;
    };

    const Outcome everyStep = run(true, kWaits + 1);
    const Outcome looksOn = run(false, kWaits + 1);
    const Stamps whole{{0, "chain 100000"}, {1, "later"}};
    EXPECT_EQ(everyStep.stamps, whole);
    EXPECT_EQ(looksOn.stamps, whole);
    EXPECT_EQ(looksOn.steps, everyStep.steps);
    EXPECT_EQ(everyStep.hookAt.size(), static_cast<std::size_t>(kWaits + 2));
    // Fewer calls, 256 waits apart at the most (and during the chain): the
    // figure the window is promised, stated here rather than read from the
    // kernel, so that a change of it shows.
    constexpr int kMostWaitsBetweenCalls = 256;
    ASSERT_LT(looksOn.hookAt.size(), everyStep.hookAt.size() / 100);
    int widest = 0;
    for (std::size_t i = 1; i < looksOn.hookAt.size(); ++i)
        widest = std::max(widest, looksOn.hookAt[i] - looksOn.hookAt[i - 1]);
    EXPECT_EQ(widest, kMostWaitsBetweenCalls);

    // The host asks to stop half-way: the chain ends there, not at its end.
    const Outcome stopped = run(false, kWaits / 2);
    ASSERT_EQ(stopped.stamps.size(), 1u);
    EXPECT_EQ(stopped.stamps[0].time, 0.0);
    EXPECT_GE(stopped.hookAt.back(), kWaits / 2);
    EXPECT_LT(stopped.hookAt.back(), kWaits / 2 + kMostWaitsBetweenCalls);
    EXPECT_EQ(stopped.stamps[0].label, "stopped at " + std::to_string(stopped.hookAt.back()));
}

TEST_F(KernelShortcut, ChooserDefersEndsBehindEverythingOfTheirInstant)
{
    // Two ends due at one instant, ordinary activities, one scheduled for now
    // meanwhile and a wait of 0: the ends run last, the later one first.
    auto scenario = [](Kernel& kernel, Stamps& stamps, int* objects) {
        auto note = [&stamps, &kernel](std::string s) {
            stamps.push_back({kernel.SimTime(), std::move(s)});
        };
        for (int i = 0; i < 2; ++i)
            kernel.TellMethod(&objects[i], "EndSimulation", 5.0, [note, i]() -> Task<> {
                note("End" + std::to_string(i));
                co_return;
            });
        kernel.TellMethod(&objects[2], "A", 5.0, [&kernel, &objects, note]() -> Task<> {
            note("A");
            kernel.TellMethod(&objects[3], "A2", 0.0, [note]() -> Task<> {
                note("A2");
                co_return;
            });
            co_await kernel.Wait(0.0);
            note("A3");
        });
        kernel.TellMethod(&objects[4], "B", 5.0, [note]() -> Task<> {
            note("B");
            co_return;
        });
        kernel.TellMethod(&objects[5], "C", 6.0, [note]() -> Task<> {
            note("C");
            co_return;
        });
    };
    Stamps stamps;
    {
        Kernel kernel;
        EndLastChooser chooser(kernel);
        chooser.EnableChooseNextActivity(true);
        scenario(kernel, stamps, obj);
        kernel.StartSimulation();
    }
    EXPECT_EQ(stamps, (Stamps{{5, "A"}, {5, "B"}, {5, "A2"}, {5, "A3"}, {5, "End1"}, {5, "End0"},
                             {6, "C"}}));
}

// At 5: ten activities, an end, then three hundred more, every third of which
// schedules another for now. The end reaches the head of the batch after the
// first ten and stays there while the hundreds behind it are taken one by one
// (and swept away in bulk as they pile up): they run in scheduling order, the
// ones scheduled meanwhile behind them, and the end last.
TEST_F(KernelShortcut, ABatchTakenFromBehindADeferredEndKeepsItsOrder)
{
    constexpr int kAhead = 10;
    constexpr int kBehind = 300;
    EndLastChooser chooser(k);
    chooser.EnableChooseNextActivity(true);
    Stamps expected;
    // An activity that notes its label, due at `at`, expected there next.
    const auto noted = [this, &expected](const void* o, std::string_view name, double at,
                                         std::string label) {
        Tell(o, name, at, [this, label]() -> Task<> {
            Note(label);
            co_return;
        });
        expected.push_back({at, std::move(label)});
    };
    for (int i = 0; i < kAhead; ++i)
        noted(&obj[0], "A", 5.0, "A" + std::to_string(i));
    Tell(&obj[1], "EndSimulation", 5.0, [this]() -> Task<> {
        Note("End");
        co_return;
    });
    for (int i = 0; i < kBehind; ++i) {
        const std::string label = "B" + std::to_string(i);
        Tell(&obj[2], "B", 5.0, [this, label, i]() -> Task<> {
            Note(label);
            if (i % 3 == 0)
                Tell(&obj[3], "C", 0.0, [this, i]() -> Task<> {
                    Note("C" + std::to_string(i));
                    co_return;
                });
            co_return;
        });
        expected.push_back({5, label});
    }
    for (int i = 0; i < kBehind; i += 3)
        expected.push_back({5, "C" + std::to_string(i)});
    expected.push_back({5, "End"});
    noted(&obj[4], "Later", 6.0, "Later");

    k.StartSimulation();

    // The end ran, once (a failure prints only the start of the logs).
    EXPECT_EQ(std::count(log.begin(), log.end(), Stamp{5, "End"}), 1);
    EXPECT_EQ(log, expected);
}

TEST_F(KernelShortcut, EventListOrdersByTimeThenSchedulingOrderAtEveryScale)
{
    // The list compares (time, sequence) as one number: -0 ties with 0, a
    // denormal comes after 0, infinity last.
    const double tiny = std::numeric_limits<double>::denorm_min();
    const double inf = std::numeric_limits<double>::infinity();
    const std::vector<std::pair<const char*, double>> delays = {
        {"inf", inf}, {"big", 1e300}, {"zero", 0.0}, {"tiny", tiny},
        {"minus zero", -0.0}, {"one", 1.0}, {"big again", 1e300}, {"zero again", 0.0}};
    for (const auto& [name, delay] : delays)
        Tell(&obj[0], name, delay, [this, label = std::string(name)]() -> Task<> {
            Note(label);
            co_return;
        });
    k.StartSimulation();
    EXPECT_EQ(log, (Stamps{{0, "zero"}, {0, "minus zero"}, {0, "zero again"}, {tiny, "tiny"},
                           {1, "one"}, {1e300, "big"}, {1e300, "big again"}, {inf, "inf"}}));
}

// Five workers wait delays from a table with many ties and waits of 0; a
// watcher interrupts two of them now and then, leaving stale entries behind.
// Returns the log of the whole run.
Stamps RunWorkers(std::uint64_t firstSeq)
{
    Kernel k;
    if (firstSeq != 0)
        k.ContinueSequenceFrom(firstSeq);
    Stamps log;
    int obj[6] = {};
    const double delays[] = {1.0, 0.0, 2.0, 1.0, 0.0, 0.5, 1.5, 0.0};
    for (int w = 0; w < 5; ++w)
        k.TellMethod(&obj[w], "Work", 0.0, [&k, &log, &delays, w]() -> Task<> {
            for (int i = 0; i < 12; ++i) {
                const WaitResult r = co_await k.Wait(delays[(i + w) % 8]);
                log.push_back({k.SimTime(), std::to_string(w) + (r == WaitResult::Interrupted ? "!" : ".")});
            }
        });
    k.TellMethod(&obj[5], "Watch", 0.0, [&k, &obj]() -> Task<> {
        for (int i = 0; i < 8; ++i) {
            co_await k.Wait(0.75);
            k.InterruptMethod(&obj[i % 2], "Work");
        }
    });
    k.StartSimulation();
    return log;
}

TEST_F(KernelShortcut, RunningOutOfSequenceNumbersKeepsTheOrder)
{
    const Stamps fresh = RunWorkers(0);
    ASSERT_EQ(fresh.size(), 60u);
    ASSERT_GE(std::count_if(fresh.begin(), fresh.end(),
                            [](const Stamp& s) { return s.label.back() == '!'; }),
              4);
    // The numbers run out before the run, early in it, and in its middle,
    // with entries in the event list, the yield lane and stale ones.
    constexpr std::uint64_t last = detail::Entry::kMaxSeq;
    for (std::uint64_t left : {0u, 3u, 17u, 40u, 60u})
        EXPECT_EQ(RunWorkers(last - left), fresh) << left << " numbers left";
}

} // namespace
} // namespace kelvor::sim::test
