/*
 * Keeps the activities suspended on a trigger in the order they began to wait and hands each to
 * the kernel to wake: with Elapsed when the trigger fires, or with Interrupted when it is
 * interrupted. RemoveWaiter takes out a single waiter and leaves the others in their order.
 */
#include "platform/sim/Trigger.h"

#include <algorithm>
#include <utility>

namespace kelvor::sim {

TriggerObj::~TriggerObj()
{
    // Clears each remaining waiter's pointer to this trigger, so no waiter still points at a
    // destroyed trigger.
    for (detail::Activity* a : waiters_)
        a->waitObject = nullptr;
}

void TriggerObj::AddWaiter(std::coroutine_handle<> h)
{
    detail::Activity* a = kernel_.CurrentForWait(h);
    a->kind = detail::Activity::WaitKind::Trigger;
    a->waitObject = this;
    a->seq = 0;
    waiters_.push_back(a);
}

void TriggerObj::RemoveWaiter(detail::Activity* a)
{
    auto it = std::find(waiters_.begin(), waiters_.end(), a);
    if (it != waiters_.end())
        waiters_.erase(it);
}

void TriggerObj::ReleaseAll(WaitResult result)
{
    // Taken out first: a waiter released now that waits again waits for the
    // next firing.
    std::vector<detail::Activity*> released;
    released.swap(waiters_);
    for (detail::Activity* a : released)
        kernel_.Wake(a, result);
}

void TriggerObj::Trigger()
{
    ReleaseAll(WaitResult::Elapsed);
}

void TriggerObj::InterruptWaiting()
{
    ReleaseAll(WaitResult::Interrupted);
}

} // namespace kelvor::sim
