#pragma once
// A resource of identical units that activities request, hold and give back.
// Requests are served strictly in queue order: a request that does not fit
// holds up every request behind it.

#include "platform/sim/Kernel.h"

#include <coroutine>
#include <deque>
#include <unordered_map>

namespace kelvor::sim {

class ResourceObj {
public:
    explicit ResourceObj(Kernel& kernel) : kernel_(kernel) {}
    // Requests still waiting stay suspended until the run ends.
    virtual ~ResourceObj();
    ResourceObj(const ResourceObj&) = delete;
    ResourceObj& operator=(const ResourceObj&) = delete;

    // The resource has n units, all free, no holder and a fresh statistic.
    void Create(long n);
    // n more units; waiting requests are served as far as they fit.
    void IncrementResources(long n);

    long TotalUnits() const { return total_; }
    long FreeUnits() const { return free_; }
    long UnitsHeldBy(const void* holder) const;
    // The units of the holder's request still waiting in the queue (0 once it
    // is served, even before its activity has resumed).
    long UnitsRequestedBy(const void* holder) const;

    // co_await resource.Give(holder, n): the holder obtains n units. Granted at
    // once, without suspending, when n units are free and no request waits;
    // otherwise the request queues and resumes with Elapsed once served, or
    // Interrupted when cancelled or interrupted.
    struct GiveAwaiter {
        ResourceObj* resource;
        const void* holder;
        long units;
        bool granted = false;
        bool await_ready()
        {
            granted = resource->TryGrant(holder, units);
            return granted;
        }
        void await_suspend(std::coroutine_handle<> h) { resource->Enqueue(h, holder, units); }
        WaitResult await_resume() const noexcept
        {
            return granted ? WaitResult::Elapsed : resource->kernel_.current_->result;
        }
    };
    GiveAwaiter Give(const void* holder, long n);

    // The holder gives n of its units back; waiting requests are served.
    void ReturnUnits(const void* holder, long n);
    // n units come off the holder's waiting request; when none remain, the
    // request leaves the queue and its activity resumes with Interrupted.
    void CancelRequest(const void* holder, long n);

    // Counting of the request queue's changes: a request that waits counts
    // once when it enters the queue and once when it leaves it.
    void SetRequestStatistics(bool on) { statisticsOn_ = on; }
    bool RequestStatistics() const { return statisticsOn_; }
    long RequestChangeCount() const { return changes_; }
    long WaitingRequests() const { return static_cast<long>(queue_.size()); }

    // End of a run: waiting requests dropped, holders forgotten (their units
    // are free again), statistic reset.
    void Clear();

private:
    friend class Kernel;
    struct Request {
        detail::Activity* activity;
        const void* holder;
        long units;
    };

    bool TryGrant(const void* holder, long n);
    void Enqueue(std::coroutine_handle<> h, const void* holder, long n);
    void Grant(const void* holder, long n);
    // Serves the queue from its head as far as the free units allow.
    void Serve();
    // Takes the activity's request out of the queue (a change of the queue).
    void RemoveRequest(detail::Activity* a);
    void DropQueue();
    void CountChange()
    {
        if (statisticsOn_)
            ++changes_;
    }

    Kernel& kernel_;
    long total_ = 0;
    long free_ = 0;
    std::deque<Request> queue_;
    // Units held per holder; a lookup only, never iterated for order.
    std::unordered_map<const void*, long> held_;
    bool statisticsOn_ = false;
    long changes_ = 0;
};

using Resource = ResourceObj;

} // namespace kelvor::sim
