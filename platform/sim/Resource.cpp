/*
 * Implements a resource whose units are granted to holders in strict queue order. A Give awaiter
 * first tries TryGrant and, failing that, Enqueue parks the kernel's current activity in queue_.
 * IncrementResources, ReturnUnits and CancelRequest all end in Serve, which grants from the head
 * and wakes each served activity through the kernel with Elapsed. held_ keeps the units per
 * holder, and CountChange counts the queue's entries and exits while statistics are on.
 */
#include "platform/sim/Resource.h"

#include <algorithm>

namespace kelvor::sim {

namespace {

void CheckCount(long n, const char* operation)
{
    if (n < 0)
        Fatal(std::string(operation) + " called with a negative number of units.");
}

} // namespace

// Queued activities are detached so that their records no longer point at this object once it is
// gone.
ResourceObj::~ResourceObj()
{
    for (const Request& r : queue_)
        r.activity->waitObject = nullptr;
}

void ResourceObj::Create(long n)
{
    CheckCount(n, "Create");
    // held_ is cleared here, so units held before a Create are forgotten rather than returned.
    if (!queue_.empty())
        Fatal("Create called on a resource with waiting requests.");
    total_ = n;
    free_ = n;
    held_.clear();
    changes_ = 0;
}

void ResourceObj::IncrementResources(long n)
{
    CheckCount(n, "IncrementResources");
    total_ += n;
    free_ += n;
    Serve();
}

long ResourceObj::UnitsHeldBy(const void* holder) const
{
    auto it = held_.find(holder);
    return it == held_.end() ? 0 : it->second;
}

long ResourceObj::UnitsRequestedBy(const void* holder) const
{
    auto it = std::find_if(queue_.begin(), queue_.end(),
                           [holder](const Request& r) { return r.holder == holder; });
    return it == queue_.end() ? 0 : it->units;
}

ResourceObj::GiveAwaiter ResourceObj::Give(const void* holder, long n)
{
    CheckCount(n, "Give");
    return GiveAwaiter{this, holder, n};
}

bool ResourceObj::TryGrant(const void* holder, long n)
{
    // A waiting queue refuses even a request that would fit: with 3 units free and a head request
    // for 5 waiting, a new request for 1 must queue behind it.
    if (!queue_.empty() || n > free_)
        return false;
    Grant(holder, n);
    return true;
}

void ResourceObj::Grant(const void* holder, long n)
{
    free_ -= n;
    held_[holder] += n;
}

void ResourceObj::Enqueue(std::coroutine_handle<> h, const void* holder, long n)
{
    detail::Activity* a = kernel_.CurrentForWait(h);
    a->kind = detail::Activity::WaitKind::Resource;
    a->waitObject = this;
    // Seq 0 means no live schedule entry, so any entry still in the event list for this activity
    // is stale and gets dropped.
    a->seq = 0;
    queue_.push_back(Request{a, holder, n});
    CountChange();
}

void ResourceObj::Serve()
{
    // Serving stops at the first request that does not fit: with 4 free and requests for 5 then 1,
    // neither is served.
    while (!queue_.empty() && queue_.front().units <= free_) {
        Request r = queue_.front();
        queue_.pop_front();
        CountChange();
        Grant(r.holder, r.units);
        kernel_.Wake(r.activity, WaitResult::Elapsed);
    }
}

void ResourceObj::ReturnUnits(const void* holder, long n)
{
    CheckCount(n, "ReturnUnits");
    auto it = held_.find(holder);
    const long held = it == held_.end() ? 0 : it->second;
    if (n > held)
        Fatal("ReturnUnits called with more units than the holder holds.");
    // This return has to come before it is dereferenced, since a holder with no units leaves it at
    // end().
    if (n == 0)
        return;
    it->second -= n;
    if (it->second == 0)
        held_.erase(it);
    free_ += n;
    Serve();
}

void ResourceObj::CancelRequest(const void* holder, long n)
{
    CheckCount(n, "CancelRequest");
    auto it = std::find_if(queue_.begin(), queue_.end(),
                           [holder](const Request& r) { return r.holder == holder; });
    const long asked = it == queue_.end() ? 0 : it->units;
    if (n > asked)
        Fatal("CancelRequest called with more units than the holder asked for.");
    // As in ReturnUnits, it may be end() here when nothing was asked, so the return must come
    // first.
    if (n == 0)
        return;
    it->units -= n;
    if (it->units == 0) {
        detail::Activity* a = it->activity;
        queue_.erase(it);
        CountChange();
        kernel_.Wake(a, WaitResult::Interrupted);
    }
    Serve(); // a smaller or vanished request may let the queue move
}

void ResourceObj::RemoveRequest(detail::Activity* a)
{
    auto it = std::find_if(queue_.begin(), queue_.end(),
                           [a](const Request& r) { return r.activity == a; });
    // A request already served has left the queue, so this is a no-op for it.
    if (it == queue_.end())
        return;
    queue_.erase(it);
    CountChange();
}

void ResourceObj::DropQueue()
{
    for (const Request& r : queue_)
        r.activity->waitObject = nullptr;
    queue_.clear();
}

void ResourceObj::Clear()
{
    DropQueue();
    held_.clear();
    // Holders are forgotten, so all units count as free again.
    free_ = total_;
    changes_ = 0;
}

} // namespace kelvor::sim
