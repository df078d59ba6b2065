#pragma once
// Fatal run-time errors of the simulation platform and the outcome of a wait.

#include <stdexcept>
#include <string>
#include <utility>

namespace kelvor::sim {

// A fatal run-time error. The program shows the text and exits; tests catch it.
class FatalError : public std::runtime_error {
public:
    explicit FatalError(const std::string& text) : std::runtime_error(text) {}
};

[[noreturn]] void Fatal(const std::string& text);

// A run stopped by the kernel's step limit (Kernel::SetStepLimit): not a
// fault of the model, only a run longer than its caller allowed.
class StepLimitExceeded : public std::runtime_error {
public:
    explicit StepLimitExceeded(long long limit)
        : std::runtime_error("The simulation did not end within its limit of " + std::to_string(limit) +
                             " kernel steps."),
          limit_(limit)
    {
    }
    long long Limit() const noexcept { return limit_; }

private:
    long long limit_;
};

// How a wait (a delay, a trigger, a resource request) ended.
enum class WaitResult {
    Elapsed,     // the time ran out, the trigger fired, the units were given
    Interrupted, // InterruptMethod, InterruptWaiting or CancelRequest ended it
    Terminated   // the run is being stopped
};
// A stopped run destroys its suspended activities (their frames free their
// locals) rather than resuming them, so no wait of this kernel hands back
// Terminated; it is there for code that keeps a branch for it.

// Text of the fatal error raised when a wait without an interrupt branch is
// interrupted.
inline constexpr const char* kWaitInterruptedText =
    "WAIT statement has been interrupted - no interrupt clause.";

// For waits that have no interrupt branch: an interrupted wait is fatal, any
// other outcome is handed back.
inline WaitResult CheckNotInterrupted(WaitResult r)
{
    if (r == WaitResult::Interrupted)
        Fatal(kWaitInterruptedText);
    return r;
}

// Wraps any of the kernel's awaitables (a delay, a trigger wait, a resource
// request) so that an interrupt is fatal:
//     const WaitResult r = co_await NoInterrupt(kernel.Wait(d));
//     if (r == WaitResult::Terminated) co_return;
// Keep the result in a local as above: g++ 12 miscompiles some coroutines that
// test a co_await expression directly inside a condition (a wrong resume point,
// seen as SIGILL or heap corruption).
template <class Awaiter>
struct NoInterruptAwaiter {
    Awaiter inner;
    bool await_ready() { return inner.await_ready(); }
    template <class Handle>
    auto await_suspend(Handle h)
    {
        return inner.await_suspend(h);
    }
    WaitResult await_resume() { return CheckNotInterrupted(inner.await_resume()); }
};

template <class Awaiter>
NoInterruptAwaiter<Awaiter> NoInterrupt(Awaiter inner)
{
    return {std::move(inner)};
}

} // namespace kelvor::sim
