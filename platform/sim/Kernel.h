#pragma once
// The discrete-event simulation kernel.
//
// An activity is one call of a named method of an object in simulated time,
// written as a coroutine (Task<>). The kernel keeps the activities due in an
// event list ordered by (due time, scheduling sequence), so every run is
// deterministic, and runs one activity at a time until it returns or waits.
//
// Same-instant order: every ordinary activity due now, in (time, sequence)
// order, runs before the "yield lane", which holds the activities that waited
// for 0. So a wait of 0 goes behind everything due now, including what the
// others schedule for now meanwhile. When nothing else is due now, nothing
// waits in the yield lane and nothing can be scheduled before the waiter's
// next step (no step hook that may schedule, no stop requested), that next
// step would follow at once: the waiter then goes on without suspending. A
// step hook that only looks on still gets a step after every
// kShortcutsPerHookStep of these, so that a long chain of waits of 0 cannot
// keep the host (the window's events) waiting.
//
// A step limit bounds the steps a caller lets its runs take: every step run
// and every wait of 0 that goes on at once counts, so a loop of waits of 0
// cannot escape it, and the shortcut stays on under it.

#include "platform/sim/EventHeap.h"
#include "platform/sim/Fatal.h"
#include "platform/sim/Task.h"

#include <bit>
#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <limits>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

namespace kelvor::sim {

class Kernel;
class TriggerObj;
class ResourceObj;

// Base of a chooser: while it is switched on, the activities due at the
// current instant run in the kernel's order, except that those whose names it
// defers wait until nothing else is due at that instant; of several deferred
// ones left, the last in that order runs first.
class SimControlObj {
public:
    explicit SimControlObj(Kernel& kernel) : kernel_(kernel) {}
    virtual ~SimControlObj();
    SimControlObj(const SimControlObj&) = delete;
    SimControlObj& operator=(const SimControlObj&) = delete;

    // Whether an activity of this name runs after the others due at its instant.
    virtual bool Deferred(std::string_view name) const = 0;

    // Makes this object the kernel's chooser (on) or switches it off (off; a
    // no-op when another object is the chooser).
    void EnableChooseNextActivity(bool on);

    Kernel& SimKernel() const { return kernel_; }

private:
    Kernel& kernel_;
};

namespace detail {

// The kernel's record of one activity.
struct alignas(64) Activity {
    enum class State : std::uint8_t {
        Free,       // slot unused
        NotStarted, // scheduled, no frame yet
        Running,    // the activity being executed
        Waiting,    // suspended in a wait (delay, trigger, resource request)
        Ready       // released from a wait, resumption scheduled
    };
    enum class WaitKind : std::uint8_t { None, Delay, Trigger, Resource };

    // What every step reads, on the record's first cache line.
    std::uint64_t seq = 0;               // sequence of its live schedule entry, 0 for none
    std::coroutine_handle<> resumePoint; // innermost suspended step
    std::coroutine_handle<Task<>::promise_type> root;
    const void* object = nullptr;
    const void* companion = nullptr; // something its steps read too (a hint only)
    void* waitObject = nullptr;      // TriggerObj or ResourceObj waited on
    std::uint32_t index = 0;         // number of this record (Entry::Index)
    State state = State::Free;
    WaitKind kind = WaitKind::None;
    WaitResult result = WaitResult::Elapsed;

    std::string name;
    std::function<Task<>()> factory;
    std::vector<Activity*>* sameObject = nullptr; // the object's activities, scheduling order
    Activity* prevLive = nullptr;
    Activity* nextLive = nullptr;
};

// An entry of the event list or of the yield lane: due time, scheduling
// sequence and the activity's record number packed into one 128-bit number,
// so that the event list compares two entries once and four siblings share a
// cache line. The bits of a time >= 0 order as the times do (-0 counts as 0);
// below them the sequence, then the record number, which never decides since
// sequences are unique. An entry is stale once its activity has been
// scheduled anew (the activity's seq no longer matches).
struct Entry {
    static constexpr int kIndexBits = 24;
    static constexpr std::uint32_t kMaxIndex = (std::uint32_t{1} << kIndexBits) - 1;
    static constexpr std::uint64_t kMaxSeq = (std::uint64_t{1} << (64 - kIndexBits)) - 1;

    Entry() = default;
    Entry(double t, std::uint64_t seq, std::uint32_t index)
        : key((static_cast<unsigned __int128>(std::bit_cast<std::uint64_t>(t + 0.0)) << 64) |
              (seq << kIndexBits) | index)
    {
    }

    unsigned __int128 key = 0;

    double Time() const { return std::bit_cast<double>(static_cast<std::uint64_t>(key >> 64)); }
    std::uint64_t Seq() const { return static_cast<std::uint64_t>(key) >> kIndexBits; }
    std::uint32_t Index() const { return static_cast<std::uint32_t>(key) & kMaxIndex; }
};

} // namespace detail

class Kernel {
public:
    using Factory = std::function<Task<>()>;
    using StepHook = std::function<void(double dueTime)>;

    // Waits of 0 that may go on at once between two calls of a step hook
    // that only looks on: the waiter after them suspends, so the hook is
    // called before it goes on. Same order, same steps, either way.
    static constexpr int kShortcutsPerHookStep = 256;

    Kernel();
    ~Kernel();
    Kernel(const Kernel&) = delete;
    Kernel& operator=(const Kernel&) = delete;

    // Schedules the method `name` of `object` to start after `delay`. The
    // factory holds the copied arguments and creates the coroutine when the
    // activity starts, so an activity dropped before its start never has a
    // frame. The factory is kept until the activity ends: a coroutine lambda
    // may serve as factory, its captures live as long as its frame.
    // `companion`, when given, is something else the activity's steps will
    // read (for a block, the node it feeds): only a hint for fetching ahead.
    void TellMethod(const void* object, std::string_view name, double delay, Factory factory,
                    const void* companion = nullptr);

    // The same for a member function, copying the arguments now:
    //     k.TellMethod(block, "Operate", 0.0, &Block::Operate);
    template <class Obj, class... Params, class... Args>
    void TellMethod(Obj* object, std::string_view name, double delay,
                    Task<> (Obj::*method)(Params...), Args&&... args)
    {
        TellMethod(static_cast<const void*>(object), name, delay,
                   Factory([object, method, ... copies = std::decay_t<Args>(std::forward<Args>(args))] {
                       return (object->*method)(copies...);
                   }));
    }
    template <class Obj, class... Params, class... Args>
    void TellMethod(const Obj* object, std::string_view name, double delay,
                    Task<> (Obj::*method)(Params...) const, Args&&... args)
    {
        TellMethod(static_cast<const void*>(object), name, delay,
                   Factory([object, method, ... copies = std::decay_t<Args>(std::forward<Args>(args))] {
                       return (object->*method)(copies...);
                   }));
    }

    // Interrupts the first pending activity of `object` named `name` (in
    // scheduling order) when it is suspended in a wait: it resumes now with
    // Interrupted, behind what is already due now. An activity that has not
    // started, or that is running, is left alone.
    void InterruptMethod(const void* object, std::string_view name);

    // co_await kernel.Wait(d): suspends the running activity for d (>= 0). A
    // wait of infinity never elapses: only an interrupt or a stop ends it, and
    // a run left with nothing but such waits ends where it is.
    struct WaitAwaiter {
        Kernel* kernel;
        double duration;
        bool await_ready() noexcept { return duration == 0.0 && kernel->ContinueAtOnce(); }
        void await_suspend(std::coroutine_handle<> h) { kernel->SuspendForDelay(h, duration); }
        WaitResult await_resume() const noexcept { return kernel->current_->result; }
    };
    WaitAwaiter Wait(double duration)
    {
        if (!(duration >= 0.0))
            Fatal("WAIT statement with a negative duration.");
        return WaitAwaiter{this, duration};
    }
    // A wait without an interrupt branch: an interrupt is the fatal error.
    NoInterruptAwaiter<WaitAwaiter> WaitNoInterrupt(double duration)
    {
        return NoInterrupt(Wait(duration));
    }

    double SimTime() const { return now_; }
    // Sets the clock (t >= 0) while no run is under way; activities already
    // scheduled keep their delays.
    void ResetSimTime(double t);

    // Runs activities until none is pending or the run is stopped. Whatever is
    // left (suspended activities, pending ones, trigger waiters, resource
    // queues) is dropped before it returns, also when an exception escapes.
    void StartSimulation();
    // Ends the run when the running activity next suspends or returns (at
    // once when called from the step hook). Outside a run it does nothing.
    void StopSimulation();
    bool Running() const { return running_; }

    // The chooser (nullptr: none; the first activity due runs next).
    void EnableChooseNextActivity(SimControlObj* chooser) { chooser_ = chooser; }
    SimControlObj* Chooser() const { return chooser_; }

    // At most `limit` steps from now on (0: no bound), over every run until
    // the limit is set again: a step that would pass it ends the run with
    // StepLimitExceeded, which leaves the kernel as any exception does (all
    // dropped, ready for the next run). Waits of 0 that go on at once count
    // as steps. Only while no run is under way.
    void SetStepLimit(long long limit);
    long long StepLimit() const { return stepLimit_; }
    // Steps counted since the limit was last set.
    long long StepsTaken() const { return steps_; }

    // Called before each step with the due time of the next step; it may
    // schedule activities and stop the run. A hook that only looks on
    // (mayChangeRun false) lets a wait of 0 go on at once where nothing else
    // is due; the hook is then not called for the step that saves, but it is
    // called again after at most kShortcutsPerHookStep such waits in a row.
    void SetStepHook(StepHook hook) { stepHook_ = std::move(hook); }
    void SetStepHookChangesRun(bool mayChangeRun) { stepHookChangesRun_ = mayChangeRun; }
    // Called with the object and companion of the activity due next, while
    // the current one has just run: a chance to bring what it will read into
    // the cache.
    using PrefetchHint = void (*)(const void* object, const void* companion);
    void SetPrefetchHint(PrefetchHint hint) { prefetchHint_ = hint; }

    // For tests: the next scheduling sequence will be seq + 1, so a test can
    // reach the end of the sequence numbers. Only while no run is under way.
    void ContinueSequenceFrom(std::uint64_t seq);

    // Activities not yet ended (not started, waiting, or running).
    std::size_t PendingActivities() const { return liveCount_; }
    // Name of the running activity; empty between steps.
    std::string_view CurrentActivityName() const;

private:
    friend class TriggerObj;
    friend class ResourceObj;
    using Activity = detail::Activity;
    using Entry = detail::Entry;

    // Called by the waits of the kernel, triggers and resources.
    Activity* CurrentForWait(std::coroutine_handle<> h);
    void SuspendForDelay(std::coroutine_handle<> h, double duration);
    bool ContinueAtOnce() noexcept;
    // Schedules a released or interrupted activity to resume now.
    void Wake(Activity* a, WaitResult result);
    void Interrupt(Activity* a);

    Activity* Of(const Entry& e) const { return records_[e.Index()]; }
    bool Live(const Entry& e) const { return Of(e)->seq == e.Seq(); }
    // The next scheduling sequence; numbers the live entries afresh when the
    // sequences run out.
    std::uint64_t NextSeq()
    {
        if (seq_ == Entry::kMaxSeq) [[unlikely]]
            Renumber();
        return ++seq_;
    }
    void Renumber();

    Activity* NewActivity();
    void Finish(Activity* a);
    void PushEvent(Activity* a, double time)
    {
        a->seq = NextSeq();
        events_.push(Entry{time, a->seq, a->index});
    }
    void PopEvent() { events_.pop(); }
    // Drops stale entries from the fronts of the same-instant batch, the
    // event list and the yield lane.
    void DropStale()
    {
        if (!instant_.empty()) [[unlikely]]
            DropStaleInstant();
        while (!events_.empty() && !Live(events_.top()))
            PopEvent();
        if (!yield_.empty()) [[unlikely]]
            DropStaleYield();
    }
    void DropStaleInstant();
    void DropStaleYield();
    const Entry* FirstEvent() const;
    bool NextDueTime(double& time);
    Activity* TakeNext();
    Activity* TakeEvent(const Entry& first);
    Activity* TakeYielded();
    Activity* TakeChosen();
    void DropStaleBehindDeferred();
    void GatherDue(double due);
    void RunStep(Activity* a);
    // Counts the step about to run; throws when it would pass the limit.
    void CountStep()
    {
        if (steps_ >= mostSteps_) [[unlikely]]
            throw StepLimitExceeded(stepLimit_);
        ++steps_;
    }
    void DropAll();

    double now_ = 0.0;
    std::uint64_t seq_ = 0;
    detail::EventHeap<Entry> events_; // earliest (time, seq) on top
    // Entries due at one instant taken out of the heap while a chooser runs,
    // in seq order from instantHead_ on; all due before the heap's entries.
    std::vector<Entry> instant_;
    std::size_t instantHead_ = 0;
    std::size_t staleBehindDeferred_ = 0; // entries taken from behind the head since the last sweep
    std::deque<Entry> yield_;   // waits of 0, in order
    std::deque<Activity> slots_;
    std::vector<Activity*> records_; // by Activity::index
    std::vector<Activity*> freeSlots_;
    Activity* liveHead_ = nullptr;
    Activity* liveTail_ = nullptr;
    std::size_t liveCount_ = 0;
    // Lookup of an object's activities for InterruptMethod; never iterated.
    std::unordered_map<const void*, std::vector<Activity*>> byObject_;
    Activity* current_ = nullptr;
    SimControlObj* chooser_ = nullptr;
    StepHook stepHook_;
    PrefetchHint prefetchHint_ = nullptr;
    // Pending events from which the look-ahead fetches: below it, what the
    // activities touch fits in the cache.
    static constexpr std::size_t kPrefetchFromEvents = 1024;
    void PrefetchNext() const;
    bool stepHookChangesRun_ = true;
    int shortcutsSinceHook_ = 0; // waits of 0 gone on at once since the hook ran
    long long stepLimit_ = 0;
    long long mostSteps_ = std::numeric_limits<long long>::max(); // the limit, or no bound
    long long steps_ = 0;
    bool running_ = false;
    bool stopRequested_ = false;
    bool dropping_ = false;
};

} // namespace kelvor::sim
