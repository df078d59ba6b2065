#include "platform/sim/Kernel.h"

#include "platform/sim/Resource.h"
#include "platform/sim/Trigger.h"

#include <algorithm>
#include <limits>

namespace kelvor::sim {

// ---- SimControlObj -------------------------------------------------------

SimControlObj::~SimControlObj()
{
    EnableChooseNextActivity(false);
}

void SimControlObj::EnableChooseNextActivity(bool on)
{
    if (on)
        kernel_.EnableChooseNextActivity(this);
    else if (kernel_.Chooser() == this)
        kernel_.EnableChooseNextActivity(nullptr);
}

// ---- Kernel ----------------------------------------------------------------

Kernel::Kernel() = default;

Kernel::~Kernel()
{
    DropAll();
}

void Kernel::TellMethod(const void* object, std::string_view name, double delay, Factory factory,
                        const void* companion)
{
    if (!(delay >= 0.0))
        Fatal("TellMethod called with a negative delay.");
    Activity* a = NewActivity();
    a->object = object;
    a->companion = companion;
    a->name.assign(name.data(), name.size());
    a->factory = std::move(factory);
    a->state = Activity::State::NotStarted;
    auto& list = byObject_[object];
    list.push_back(a);
    a->sameObject = &list;
    PushEvent(a, now_ + delay);
}

void Kernel::InterruptMethod(const void* object, std::string_view name)
{
    auto it = byObject_.find(object);
    if (it == byObject_.end())
        return;
    for (Activity* a : it->second) {
        if (a->name == name) {
            // Only a suspended wait can be interrupted: an activity not yet
            // started checks the state itself when it starts.
            if (a->state == Activity::State::Waiting)
                Interrupt(a);
            return;
        }
    }
}

void Kernel::ResetSimTime(double t)
{
    if (running_)
        Fatal("ResetSimTime called while the simulation is running.");
    if (!(t >= 0.0))
        Fatal("ResetSimTime called with a negative time.");
    const double shift = t - now_;
    now_ = t;
    if (shift != 0.0) {
        // The batch goes back into the heap: its entries keep their order there.
        for (std::size_t i = instantHead_; i < instant_.size(); ++i)
            events_.push(instant_[i]);
        instant_.clear();
        instantHead_ = 0;
        for (Entry& e : events_)
            e = Entry(e.Time() + shift, e.Seq(), e.Index());
        events_.Rebuild();
    }
}

void Kernel::StartSimulation()
{
    if (running_)
        Fatal("StartSimulation called while the simulation is running.");
    running_ = true;
    stopRequested_ = false;
    shortcutsSinceHook_ = 0;
    try {
        while (!stopRequested_) {
            // What runs next: the earliest ordinary entry when it is due now
            // or nothing waits in the yield lane, else the yield lane's first.
            DropStale();
            const Entry* first = FirstEvent();
            const bool ordinary = first && (first->Time() <= now_ || yield_.empty());
            if (!ordinary && yield_.empty())
                break;
            if (stepHook_) {
                const std::uint64_t scheduled = seq_;
                shortcutsSinceHook_ = 0;
                stepHook_(ordinary ? first->Time() : now_);
                if (stopRequested_)
                    break;
                if (seq_ != scheduled) {
                    // The hook scheduled something: look again.
                    if (Activity* a = TakeNext()) {
                        CountStep();
                        RunStep(a);
                    }
                    continue;
                }
            }
            CountStep();
            if (chooser_) {
                if (Activity* a = TakeChosen())
                    RunStep(a);
            } else if (ordinary)
                RunStep(TakeEvent(*first));
            else
                RunStep(TakeYielded());
        }
    } catch (...) {
        DropAll();
        running_ = false;
        stopRequested_ = false;
        throw;
    }
    DropAll();
    running_ = false;
    stopRequested_ = false;
}

void Kernel::SetStepLimit(long long limit)
{
    if (running_)
        Fatal("SetStepLimit called while the simulation is running.");
    if (limit < 0)
        Fatal("SetStepLimit called with a negative limit.");
    stepLimit_ = limit;
    mostSteps_ = limit > 0 ? limit : std::numeric_limits<long long>::max();
    steps_ = 0;
}

void Kernel::StopSimulation()
{
    if (running_ && !dropping_)
        stopRequested_ = true;
}

std::string_view Kernel::CurrentActivityName() const
{
    return current_ ? std::string_view(current_->name) : std::string_view();
}

// ---- waits ---------------------------------------------------------------------

Kernel::Activity* Kernel::CurrentForWait(std::coroutine_handle<> h)
{
    Activity* a = current_;
    if (!a || a->state != Activity::State::Running)
        Fatal("A wait was started outside a running activity.");
    a->resumePoint = h;
    a->state = Activity::State::Waiting;
    a->result = WaitResult::Elapsed;
    return a;
}

void Kernel::SuspendForDelay(std::coroutine_handle<> h, double duration)
{
    Activity* a = CurrentForWait(h);
    a->kind = Activity::WaitKind::Delay;
    if (duration == 0.0) {
        a->seq = NextSeq();
        yield_.push_back(Entry{now_, a->seq, a->index});
    } else if (const double due = now_ + duration;
               due < std::numeric_limits<double>::infinity()) [[likely]] {
        PushEvent(a, due);
    }
    // A wait of infinity has no event: its end would put the clock at
    // infinity. An interrupt wakes it with an event of its own.
}

// Whether the running activity's wait of 0 would be the very next step, so it
// may go on without suspending: nothing due now ahead of it, no earlier wait
// of 0, and nothing that could schedule ahead of it before that step (a step
// hook that may change the run, a stop). A chooser changes nothing here: it
// picks among what is due now, and nothing is. The step saved still counts
// towards the step limit; at the limit the waiter suspends, and the run ends
// with StepLimitExceeded when its step comes. A hook that looks on is owed a
// step now and then: the waiter then suspends and takes its step after it.
bool Kernel::ContinueAtOnce() noexcept
{
    Activity* a = current_;
    if (!a || a->state != Activity::State::Running || !running_ || stopRequested_)
        return false;
    if (stepHook_ && stepHookChangesRun_)
        return false;
    DropStale(); // after it, the yield lane is empty or starts with a live entry
    if (!yield_.empty())
        return false;
    const Entry* first = FirstEvent();
    if (first && first->Time() <= now_)
        return false;
    if (steps_ >= mostSteps_)
        return false;
    if (stepHook_ && ++shortcutsSinceHook_ >= kShortcutsPerHookStep)
        return false;
    ++steps_;
    a->result = WaitResult::Elapsed;
    return true;
}

void Kernel::Wake(Activity* a, WaitResult result)
{
    a->result = result;
    a->state = Activity::State::Ready;
    a->kind = Activity::WaitKind::None;
    a->waitObject = nullptr;
    PushEvent(a, now_);
}

void Kernel::Interrupt(Activity* a)
{
    switch (a->kind) {
    case Activity::WaitKind::Trigger:
        if (a->waitObject)
            static_cast<TriggerObj*>(a->waitObject)->RemoveWaiter(a);
        Wake(a, WaitResult::Interrupted);
        break;
    case Activity::WaitKind::Resource:
        if (auto* r = static_cast<ResourceObj*>(a->waitObject)) {
            r->RemoveRequest(a);
            Wake(a, WaitResult::Interrupted);
            r->Serve(); // requests behind it may fit now
        } else {
            Wake(a, WaitResult::Interrupted);
        }
        break;
    default:
        // A delay: its event goes stale when it is scheduled anew.
        Wake(a, WaitResult::Interrupted);
        break;
    }
}

// The sequence numbers ran out: stale entries go, and the live ones are
// numbered afresh from 1 in the order of their sequences, which keeps every
// comparison between them as it was.
void Kernel::Renumber()
{
    const auto stale = [this](const Entry& e) { return !Live(e); };
    instant_.erase(instant_.begin(), instant_.begin() + static_cast<std::ptrdiff_t>(instantHead_));
    instantHead_ = 0;
    std::erase_if(instant_, stale);
    std::erase_if(yield_, stale);
    events_.EraseIf(stale);

    std::vector<Entry*> live;
    live.reserve(instant_.size() + yield_.size() + events_.size());
    for (Entry& e : instant_)
        live.push_back(&e);
    for (Entry& e : yield_)
        live.push_back(&e);
    for (Entry& e : events_)
        live.push_back(&e);
    std::sort(live.begin(), live.end(),
              [](const Entry* a, const Entry* b) { return a->Seq() < b->Seq(); });
    seq_ = 0;
    for (Entry* e : live) {
        *e = Entry(e->Time(), ++seq_, e->Index());
        Of(*e)->seq = seq_;
    }
}

void Kernel::ContinueSequenceFrom(std::uint64_t seq)
{
    if (running_)
        Fatal("ContinueSequenceFrom called while the simulation is running.");
    if (seq > Entry::kMaxSeq || seq < seq_)
        Fatal("ContinueSequenceFrom called with a sequence outside the numbers left.");
    seq_ = seq;
}

// ---- activity records ----------------------------------------------------------

Kernel::Activity* Kernel::NewActivity()
{
    Activity* a;
    if (!freeSlots_.empty()) {
        a = freeSlots_.back();
        freeSlots_.pop_back();
    } else {
        if (records_.size() > Entry::kMaxIndex)
            Fatal("Too many activities at once.");
        a = &slots_.emplace_back();
        a->index = static_cast<std::uint32_t>(records_.size());
        records_.push_back(a);
    }
    a->prevLive = liveTail_;
    a->nextLive = nullptr;
    if (liveTail_)
        liveTail_->nextLive = a;
    else
        liveHead_ = a;
    liveTail_ = a;
    ++liveCount_;
    return a;
}

// Unlinks and frees a record whose frame has ended (or never existed).
void Kernel::Finish(Activity* a)
{
    if (a->sameObject && !dropping_) {
        auto& list = *a->sameObject;
        list.erase(std::find(list.begin(), list.end(), a));
    }
    if (a->prevLive)
        a->prevLive->nextLive = a->nextLive;
    else
        liveHead_ = a->nextLive;
    if (a->nextLive)
        a->nextLive->prevLive = a->prevLive;
    else
        liveTail_ = a->prevLive;
    --liveCount_;

    a->state = Activity::State::Free;
    a->kind = Activity::WaitKind::None;
    a->seq = 0;
    a->waitObject = nullptr;
    a->sameObject = nullptr;
    a->companion = nullptr;
    a->resumePoint = {};
    if (auto root = std::exchange(a->root, {}))
        root.destroy(); // frees the frames of the whole chain of steps
    Factory factory = std::move(a->factory);
    a->factory = nullptr;
    factory = nullptr; // captured arguments go after the frame that may use them
    freeSlots_.push_back(a);
}

// ---- event list ----------------------------------------------------------------

void Kernel::DropStaleInstant()
{
    while (instantHead_ < instant_.size() && !Live(instant_[instantHead_]))
        ++instantHead_;
    if (instantHead_ == instant_.size()) {
        instant_.clear();
        instantHead_ = 0;
    }
}

void Kernel::DropStaleYield()
{
    while (!yield_.empty() && !Live(yield_.front()))
        yield_.pop_front();
}

// The earliest live ordinary entry after DropStale: the same-instant batch
// comes before the heap (what the heap holds at that time was scheduled
// later, so it has higher sequences).
const Kernel::Entry* Kernel::FirstEvent() const
{
    if (instantHead_ < instant_.size())
        return &instant_[instantHead_];
    return events_.empty() ? nullptr : &events_.top();
}

// Due time of the next step; false when nothing is pending.
bool Kernel::NextDueTime(double& time)
{
    DropStale();
    const Entry* first = FirstEvent();
    if (first && (first->Time() <= now_ || yield_.empty())) {
        time = first->Time();
        return true;
    }
    if (!yield_.empty()) {
        time = now_;
        return true;
    }
    return false;
}

Kernel::Activity* Kernel::TakeNext()
{
    if (chooser_)
        return TakeChosen();
    DropStale();
    const Entry* first = FirstEvent();
    if (first && (first->Time() <= now_ || yield_.empty()))
        return TakeEvent(*first);
    if (!yield_.empty())
        return TakeYielded();
    return nullptr;
}

// Takes `first`, the earliest live ordinary entry, and moves the clock to it.
Kernel::Activity* Kernel::TakeEvent(const Entry& first)
{
    const Entry e = first;
    if (instantHead_ < instant_.size())
        ++instantHead_;
    else
        PopEvent();
    now_ = e.Time();
    Activity* a = Of(e);
    a->seq = 0;
    if (events_.size() >= kPrefetchFromEvents)
        if (const Entry* next = FirstEvent())
            __builtin_prefetch(Of(*next));
    return a;
}

// Takes the first entry of the yield lane, which is live after DropStale.
Kernel::Activity* Kernel::TakeYielded()
{
    Activity* a = Of(yield_.front());
    yield_.pop_front();
    a->seq = 0;
    return a;
}

// The chooser's pick among what is due next, in the kernel's order (the
// ordinary activities due in (time, seq) order, then, when they are due now,
// the yield lane): the first live entry whose name is not deferred, else the
// last live one. The heap's entries due then join the same-instant batch,
// which keeps them in sequence order from step to step; the entry taken goes
// stale where it stands (its activity's seq is cleared).
Kernel::Activity* Kernel::TakeChosen()
{
    double due = 0.0;
    if (!NextDueTime(due))
        return nullptr;
    GatherDue(due);
    Activity* last = nullptr;
    Activity* pick = nullptr;
    bool behindDeferred = false; // the pick stands behind a deferred entry
    for (std::size_t i = instantHead_; i < instant_.size() && !pick; ++i) {
        if (!Live(instant_[i]))
            continue;
        Activity* a = Of(instant_[i]);
        if (!chooser_->Deferred(a->name)) {
            pick = a;
            behindDeferred = i != instantHead_;
        }
        last = a;
    }
    if (!pick && due == now_) {
        for (const Entry& e : yield_) {
            if (!Live(e))
                continue;
            Activity* a = Of(e);
            if (!chooser_->Deferred(a->name)) {
                pick = a;
                break;
            }
            last = a;
        }
    }
    if (!pick)
        pick = last;
    if (!pick)
        Fatal("The chooser found no activity due.");
    now_ = due;
    pick->seq = 0;
    if (behindDeferred)
        DropStaleBehindDeferred();
    return pick;
}

// An entry taken from behind a deferred one goes stale where it stands. While
// the deferred one stays at the batch's head (a run held at one instant), the
// stale ones would pile up and be walked over at every step: once they make
// up half the batch, they go.
void Kernel::DropStaleBehindDeferred()
{
    constexpr std::size_t kFewStale = 64;
    if (++staleBehindDeferred_ < kFewStale ||
        staleBehindDeferred_ * 2 < instant_.size() - instantHead_)
        return;
    instant_.erase(instant_.begin(), instant_.begin() + static_cast<std::ptrdiff_t>(instantHead_));
    instantHead_ = 0;
    std::erase_if(instant_, [this](const Entry& e) { return !Live(e); });
    staleBehindDeferred_ = 0;
}

// Moves the heap's live entries due at `due` to the end of the same-instant
// batch, in (time, seq) order; stale ones are dropped.
void Kernel::GatherDue(double due)
{
    while (!events_.empty() && events_.top().Time() == due) {
        const Entry e = events_.top();
        PopEvent();
        if (Live(e))
            instant_.push_back(e);
    }
}

// ---- running ---------------------------------------------------------------------

void Kernel::RunStep(Activity* a)
{
    current_ = a;
    if (a->state == Activity::State::NotStarted) {
        a->state = Activity::State::Running;
        a->root = a->factory().Release();
        if (!a->root) {
            current_ = nullptr;
            Finish(a);
            return;
        }
        a->resumePoint = a->root;
    } else {
        a->state = Activity::State::Running;
    }
    a->resumePoint.resume();
    current_ = nullptr;
    PrefetchNext();
    if (a->root.done()) {
        std::exception_ptr error = a->root.promise().error;
        Finish(a);
        if (error)
            std::rethrow_exception(error);
    } else if (a->state == Activity::State::Running) {
        Fatal("Activity \"" + a->name + "\" suspended outside the kernel's waits.");
    }
}

// The record of the activity due next was asked for when the current one was
// taken; by now it is in the cache, and its frame and object can follow.
void Kernel::PrefetchNext() const
{
    // With few pending events what they touch stays in the cache anyway.
    if (events_.size() < kPrefetchFromEvents)
        return;
    const Entry* next = FirstEvent();
    if (!next)
        return;
    const Activity* a = Of(*next);
    if (a->resumePoint)
        __builtin_prefetch(a->resumePoint.address());
    if (prefetchHint_)
        prefetchHint_(a->object, a->companion);
}

// End of a run: nothing is resumed again. Waits are detached first, so that
// destructors running in the frames cannot wake anybody; then every frame is
// destroyed and every record freed. Whatever the destructors schedule is
// dropped too.
void Kernel::DropAll()
{
    if (dropping_)
        return;
    dropping_ = true;
    current_ = nullptr;
    for (Activity* a = liveHead_; a; a = a->nextLive) {
        if (a->state == Activity::State::Waiting && a->waitObject) {
            if (a->kind == Activity::WaitKind::Trigger)
                static_cast<TriggerObj*>(a->waitObject)->RemoveWaiter(a);
            else if (a->kind == Activity::WaitKind::Resource)
                static_cast<ResourceObj*>(a->waitObject)->RemoveRequest(a);
        }
        a->waitObject = nullptr;
        a->state = Activity::State::Free;
        a->seq = 0;
    }
    while (liveHead_)
        Finish(liveHead_);
    events_.clear();
    instant_.clear();
    instantHead_ = 0;
    yield_.clear();
    byObject_.clear();
    dropping_ = false;
}

} // namespace kelvor::sim
