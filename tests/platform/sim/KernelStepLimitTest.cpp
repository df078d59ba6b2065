// The step limit: every step counts, a wait of 0 that goes on at once too;
// the step that would pass the limit ends the run with StepLimitExceeded,
// the kernel is left clean, and the shortcut stays on under a limit.

#include "SimTestSupport.h"

#include <stdexcept>
#include <string>
#include <type_traits>

namespace kelvor::sim::test {
namespace {

static_assert(std::is_base_of_v<std::runtime_error, StepLimitExceeded>);
// Reaching the bound is no fault of the model.
static_assert(!std::is_base_of_v<FatalError, StepLimitExceeded>);

using KernelStepLimit = SimTest;

// How the kernel is set up around the scenario.
enum class Around { Nothing, HookLooksOn, HookMayChangeRun, Chooser };

struct Arrangement {
    const char* name;
    Around around;
};

const Arrangement kArrangements[] = {
    {"no hook", Around::Nothing},
    {"hook looks on", Around::HookLooksOn},
    {"hook may change the run", Around::HookMayChangeRun},
    {"chooser", Around::Chooser},
};

// Eight steps, each noted once: A starts and goes on through two waits of 0
// with nothing else due (the shortcut where it is on), schedules C for now
// and waits 0 behind it; C runs; A goes on; B runs at 1. A probe in A's frame
// notes its destruction.
class Scenario {
public:
    Scenario(Kernel& k, Stamps& log, Around around) : k_(k), log_(log), chooser_(k)
    {
        if (around == Around::HookLooksOn || around == Around::HookMayChangeRun) {
            k.SetStepHook([this](double due) { hookTimes.push_back(due); });
            k.SetStepHookChangesRun(around == Around::HookMayChangeRun);
        }
        if (around == Around::Chooser)
            chooser_.EnableChooseNextActivity(true);
        k.TellMethod(&obj_[0], "A", 0.0, [this]() -> Task<> {
            Probe p{&log_, &k_, "A"};
            Note("A1");
            co_await k_.Wait(0.0);
            Note("A2");
            co_await k_.Wait(0.0);
            Note("A3");
            k_.TellMethod(&obj_[1], "C", 0.0, [this]() -> Task<> {
                Note("C");
                co_return;
            });
            co_await k_.Wait(0.0);
            Note("A4");
            co_await k_.Wait(0.0);
            Note("A5");
            co_await k_.Wait(0.0);
            Note("A6");
        });
        k.TellMethod(&obj_[2], "B", 1.0, [this]() -> Task<> {
            Note("B");
            co_return;
        });
    }

    static constexpr int kSteps = 8;
    std::vector<double> hookTimes;

private:
    void Note(std::string label) { log_.push_back({k_.SimTime(), std::move(label)}); }

    Kernel& k_;
    Stamps& log_;
    EndLastChooser chooser_;
    int obj_[3] = {};
};

const Stamps kWholeRun = {{0, "A1"}, {0, "A2"}, {0, "A3"}, {0, "C"}, {0, "A4"},
                          {0, "A5"}, {0, "A6"}, {0, "~A"},  {1, "B"}};

TEST_F(KernelStepLimit, CountsEveryStepAndEveryWaitOfZeroThatGoesOnAtOnce)
{
    for (const Arrangement& arrangement : kArrangements) {
        for (long long limit : {0LL, 8LL, 1000LL}) {
            SCOPED_TRACE(std::string(arrangement.name) + ", limit " + std::to_string(limit));
            Kernel kernel;
            Stamps stamps;
            Scenario scenario(kernel, stamps, arrangement.around);
            kernel.SetStepLimit(limit);
            kernel.StartSimulation();
            EXPECT_EQ(stamps, kWholeRun);
            // As many steps whether a wait of 0 went on at once or not.
            EXPECT_EQ(kernel.StepsTaken(), Scenario::kSteps);
            EXPECT_EQ(kernel.StepLimit(), limit);
        }
    }
}

TEST_F(KernelStepLimit, LeavesTheShortcutOn)
{
    // The hook that looks on misses the steps of the waits of 0 that nothing
    // could come before (A2, A3, A5, A6), with a limit as without one; a hook
    // that may change the run sees every step.
    for (long long limit : {0LL, 8LL}) {
        SCOPED_TRACE("limit " + std::to_string(limit));
        for (const auto& [around, times] :
             {std::pair{Around::HookLooksOn, std::vector<double>{0, 0, 0, 1}},
              std::pair{Around::HookMayChangeRun, std::vector<double>{0, 0, 0, 0, 0, 0, 0, 1}}}) {
            Kernel kernel;
            Stamps stamps;
            Scenario scenario(kernel, stamps, around);
            kernel.SetStepLimit(limit);
            kernel.StartSimulation();
            EXPECT_EQ(stamps, kWholeRun);
            EXPECT_EQ(scenario.hookTimes, times);
        }
    }
}

TEST_F(KernelStepLimit, TheStepPastTheLimitEndsTheRunAndLeavesTheKernelClean)
{
    for (const Arrangement& arrangement : kArrangements) {
        for (int limit = 1; limit < Scenario::kSteps; ++limit) {
            SCOPED_TRACE(std::string(arrangement.name) + ", limit " + std::to_string(limit));
            Kernel kernel;
            Stamps stamps;
            {
                Scenario scenario(kernel, stamps, arrangement.around);
                kernel.SetStepLimit(limit);
                try {
                    kernel.StartSimulation();
                    ADD_FAILURE() << "the run passed its limit";
                } catch (const StepLimitExceeded& e) {
                    EXPECT_STREQ(e.what(), ("The simulation did not end within its limit of " +
                                            std::to_string(limit) + " kernel steps.")
                                               .c_str());
                    EXPECT_EQ(e.Limit(), limit);
                }
                // Exactly `limit` steps ran, then A's frame was destroyed.
                Stamps expected(kWholeRun.begin(), kWholeRun.begin() + limit);
                expected.push_back({0, "~A"});
                EXPECT_EQ(stamps, expected);
                EXPECT_EQ(kernel.StepsTaken(), limit);
                EXPECT_FALSE(kernel.Running());
                EXPECT_EQ(kernel.PendingActivities(), 0u);
                EXPECT_TRUE(kernel.CurrentActivityName().empty());
            }
            // The kernel runs again once the limit is set anew.
            stamps.clear();
            Scenario again(kernel, stamps, arrangement.around);
            kernel.SetStepLimit(Scenario::kSteps);
            kernel.StartSimulation();
            EXPECT_EQ(stamps, kWholeRun);
        }
    }
}

TEST_F(KernelStepLimit, HoldsOverSeveralRunsUntilSetAgain)
{
    k.SetStepLimit(3);
    for (int run = 0; run < 3; ++run)
        Tell(&obj[run], "A", 1.0, [this]() -> Task<> {
            Note("A");
            co_return;
        });
    k.StartSimulation();
    EXPECT_EQ(k.StepsTaken(), 3);
    Tell(&obj[0], "B", 0.0, [this]() -> Task<> {
        Note("B");
        co_return;
    });
    EXPECT_THROW(k.StartSimulation(), StepLimitExceeded);
    EXPECT_EQ(log, (Stamps{{1, "A"}, {1, "A"}, {1, "A"}}));
    // A run that takes no step passes, also at the limit.
    k.StartSimulation();
    // Set again, the limit counts afresh.
    k.SetStepLimit(1);
    EXPECT_EQ(k.StepsTaken(), 0);
    Tell(&obj[0], "B", 0.0, [this]() -> Task<> {
        Note("B");
        co_return;
    });
    k.StartSimulation();
    EXPECT_EQ(log, (Stamps{{1, "A"}, {1, "A"}, {1, "A"}, {1, "B"}}));
}

TEST_F(KernelStepLimit, BoundsALoopOfWaitsOfZero)
{
    // Nothing else is due: every wait goes on at once, far more often than
    // the limit allows (a loop that does not stop would hang a run).
    Tell(&obj[0], "Spin", 0.0, [this]() -> Task<> {
        Probe p{&log, &k, "Spin"};
        for (int i = 0; i < 2'000'000; ++i)
            co_await k.Wait(0.0);
        Note("escaped");
    });
    k.SetStepLimit(100'000);
    EXPECT_THROW(k.StartSimulation(), StepLimitExceeded);
    EXPECT_EQ(k.StepsTaken(), 100'000);
    EXPECT_EQ(log, (Stamps{{0, "~Spin"}}));
    EXPECT_EQ(k.PendingActivities(), 0u);
}

TEST_F(KernelStepLimit, IsSetOnlyBetweenRuns)
{
    Tell(&obj[0], "A", 0.0, [this]() -> Task<> {
        try {
            k.SetStepLimit(5);
        } catch (const FatalError& e) {
            Note(e.what());
        }
        co_return;
    });
    k.StartSimulation();
    EXPECT_EQ(log, (Stamps{{0, "SetStepLimit called while the simulation is running."}}));
    EXPECT_THROW(k.SetStepLimit(-1), FatalError);
}

} // namespace
} // namespace kelvor::sim::test
