#pragma once
// A trigger: activities wait on it until it is fired. It does not latch: an
// activity that starts waiting after a firing waits for the next one.

#include "platform/sim/Kernel.h"

#include <coroutine>
#include <cstddef>
#include <vector>

namespace kelvor::sim {

class TriggerObj {
public:
    explicit TriggerObj(Kernel& kernel) : kernel_(kernel) {}
    // Waiters still on it stay suspended until the run ends.
    ~TriggerObj();
    TriggerObj(const TriggerObj&) = delete;
    TriggerObj& operator=(const TriggerObj&) = delete;

    // co_await trigger.Wait(): Elapsed when fired, Interrupted when interrupted.
    struct WaitAwaiter {
        TriggerObj* trigger;
        bool await_ready() const noexcept { return false; }
        void await_suspend(std::coroutine_handle<> h) { trigger->AddWaiter(h); }
        WaitResult await_resume() const noexcept { return trigger->kernel_.current_->result; }
    };
    WaitAwaiter Wait() { return WaitAwaiter{this}; }

    // Releases every waiter, in the order they began to wait, to resume now.
    void Trigger();
    // Interrupts every waiter, in waiting order.
    void InterruptWaiting();
    std::size_t WaitingCount() const { return waiters_.size(); }

private:
    friend class Kernel;
    void AddWaiter(std::coroutine_handle<> h);
    void RemoveWaiter(detail::Activity* a);
    void ReleaseAll(WaitResult result);

    Kernel& kernel_;
    std::vector<detail::Activity*> waiters_; // waiting order
};

using Trigger = TriggerObj;

} // namespace kelvor::sim
