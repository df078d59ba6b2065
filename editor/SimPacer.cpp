/*
 * Paces the kernel's steps and pumps window events while the simulation runs. Start attaches a run
 * and anchors simulated time to the wall clock. Each Step may process events, sit in a pause loop,
 * hand an end request to the run, or wait in short slices until the wall clock reaches the step's
 * due time. Pause, end requests, fatal errors and the final wait quit the nested loops through the
 * stored loop pointers. A fatal error is kept and rethrown after the loop returns.
 */
#include "editor/SimPacer.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>

#include <algorithm>
#include <cmath>

namespace kelvor {

namespace {
// Window events are processed at most this often while the runs go on, and
// no pacing wait is longer.
constexpr int kEventsMs = 15;
} // namespace

// The clock starts here. With lastEvents_ at −1000 ms, the first LookAtEvents processes events at
// once.
SimPacer::SimPacer(const std::function<void(double)>& onStep, std::function<void()> repaint)
    : onStep_(onStep), repaint_(std::move(repaint))
{
    clock_.start();
}

void SimPacer::Start(SimRunLink run, double scale)
{
    run_ = run;
    state_ = SimState::Idle;
    request_ = EndRequest::None;
    endApplied_ = false;
    leaving_ = false;
    lastDue_ = -1.0;
    stepsSinceClock_ = 0;
    scale_ = scale;
    // One source of the speed from the start: the run is handed the same.
    run_.SetTimeScale(scale);
    // Pacing starts from the run's current simulated time and the present instant.
    Reanchor();
}

void SimPacer::Stop()
{
    state_ = SimState::Idle;
    // With the run detached, Step returns at its first test.
    run_ = SimRunLink();
}

void SimPacer::SetScale(double scale)
{
    scale_ = scale;
    run_.SetTimeScale(scale);
    Reanchor();
}

// ---- the state ------------------------------------------------------------------------------

bool SimPacer::Pause()
{
    // Quitting the current wait slice lets Pace enter the pause loop right away.
    if (state_ != SimState::Running && state_ != SimState::Idle)
        return false;
    state_ = SimState::Paused;
    if (waitLoop_)
        waitLoop_->quit();
    return true;
}

void SimPacer::LeavePause()
{
    if (state_ != SimState::Paused)
        return;
    state_ = SimState::Running;
    if (pauseLoop_)
        pauseLoop_->quit();
}

void SimPacer::Finish()
{
    LeavePause();
    state_ = SimState::Finishing;
}

void SimPacer::RequestEnd(EndRequest request)
{
    request_ = request;
    LeavePause();
    if (waitLoop_)
        waitLoop_->quit();
}

void SimPacer::KeepFatal(std::exception_ptr fatal)
{
    // Only the first error is kept. Later ones still quit the loops, but are dropped.
    if (!pendingFatal_)
        pendingFatal_ = std::move(fatal);
    for (QEventLoop* loop : {pauseLoop_, waitLoop_, finalLoop_})
        if (loop)
            loop->quit();
}

void SimPacer::ThrowPendingFatal()
{
    if (pendingFatal_) {
        // Cleared before the rethrow, so each error is thrown only once.
        std::exception_ptr fatal = pendingFatal_;
        pendingFatal_ = nullptr;
        std::rethrow_exception(fatal);
    }
}

// ---- the step hook: events, pause, end requests and pacing ----------------------------------

void SimPacer::LookAtEvents()
{
    // Fewer than 15 ms since the last processing: no events.
    if (clock_.elapsed() - lastEvents_ < kEventsMs)
        return;
    repaint_();
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    lastEvents_ = clock_.elapsed();
    ThrowPendingFatal();
}

void SimPacer::Reanchor()
{
    anchorSim_ = run_.SimTime();
    anchorWallNs_ = clock_.nsecsElapsed();
    anchorScale_ = scale_;
    // Pacing is off at the fastest scale, so Step skips Pace there.
    paced_ = anchorScale_ > MinTimeScale && !SameScale(anchorScale_, MinTimeScale);
}

void SimPacer::WaitSlice(int ms)
{
    repaint_();
    QEventLoop loop;
    // The timer ends the slice. Pause, RequestEnd or KeepFatal can end it sooner through
    // waitLoop_.
    QTimer::singleShot(std::max(0, ms), &loop, &QEventLoop::quit);
    waitLoop_ = &loop;
    loop.exec();
    waitLoop_ = nullptr;
    lastEvents_ = clock_.elapsed();
    ThrowPendingFatal();
}

void SimPacer::RunPauseLoop()
{
    // The loop is entered again if it is quit while the state is still Paused.
    while (state_ == SimState::Paused && !pendingFatal_) {
        repaint_();
        QEventLoop loop;
        pauseLoop_ = &loop;
        loop.exec();
        pauseLoop_ = nullptr;
    }
    ThrowPendingFatal();
    lastEvents_ = clock_.elapsed();
    // Re-anchoring after the pause keeps the paused time from being caught up with no waits.
    Reanchor();
}

void SimPacer::ApplyEndRequest()
{
    // The request reaches the run only once, and only while a run is attached.
    if (endApplied_ || request_ == EndRequest::None || !run_.Attached())
        return;
    endApplied_ = true;
    if (request_ == EndRequest::Abort)
        run_.RequestAbort();
    else
        run_.RequestEarlyEnd();
}

void SimPacer::Pace(double dueTime)
{
    for (;;) {
        const double scale = scale_;
        // No pacing at the fastest scale, nor once an end has been handed on.
        if (scale <= MinTimeScale || SameScale(scale, MinTimeScale) || endApplied_)
            return;
        if (!SameScale(scale, anchorScale_))
            Reanchor();
        // For example, anchored at sim time 0 with scale 0.5, due time 2 lies 1e9 ns, that is one
        // second of wall time, past the anchor.
        const double targetNs = anchorWallNs_ + (dueTime - anchorSim_) * scale * 1e9;
        const double remainingNs = targetNs - static_cast<double>(clock_.nsecsElapsed());
        if (remainingNs <= 0.0)
            return;
        // Rounding up makes a remainder of 0.2 ms wait 1 ms, not 0. A wait is never longer than 15
        // ms, so events keep being handled.
        WaitSlice(static_cast<int>(std::min<double>(kEventsMs, std::ceil(remainingNs / 1e6))));
        if (state_ == SimState::Paused)
            RunPauseLoop();
        ApplyEndRequest();
    }
}

// ---- the final wait ---------------------------------------------------------------------------

void SimPacer::FinalWait(const std::function<void()>& begin)
{
    state_ = SimState::FinalWait;
    leaving_ = false;
    begin();
    // Only LeaveFinalWait or a fatal error ends the wait; any other quit enters the loop again.
    while (!leaving_ && !pendingFatal_) {
        QEventLoop loop;
        finalLoop_ = &loop;
        loop.exec();
        finalLoop_ = nullptr;
    }
    ThrowPendingFatal();
}

void SimPacer::LeaveFinalWait()
{
    leaving_ = true;
    if (finalLoop_)
        finalLoop_->quit();
}

} // namespace kelvor
