#pragma once
// The simulation screen's run pacer and event pump. The kernel calls Step
// before every step: the window's events get in there (every 15 ms at most),
// a pause holds the runs in a nested event loop, the user's end requests
// reach the engine, and animated runs wait for the wall clock so that
// simulated time passes at the screen's speed. The final wait after the last
// run is a nested event loop too. The pacer keeps the screen's one state.

#include <QElapsedTimer>

#include <exception>
#include <functional>

#include "editor/SimControls.h"
#include "editor/SimRunLink.h"
#include "platform/qt/VectorState.h"

class QEventLoop;

namespace kelvor {

class SimPacer {
public:
    enum class EndRequest { None, Early, Abort };

    // `onStep` is called at every step before the pacer's own work; `repaint`
    // shows the diagram's colours before each wait.
    SimPacer(const std::function<void(double dueTime)>& onStep, std::function<void()> repaint);
    SimPacer(const SimPacer&) = delete;
    SimPacer& operator=(const SimPacer&) = delete;

    // Idle, hosting `run` at `scale`, no request.
    void Start(SimRunLink run, double scale);
    // Idle, no run.
    void Stop();

    SimState State() const { return state_; }
    double Scale() const { return scale_; }
    // The run takes the new scale; pacing starts again from now.
    void SetScale(double scale);

    // Idle or Running: Paused (the pause loop runs at the next step).
    bool Pause();
    // Paused: Running again, the pause loop left.
    void LeavePause();
    // The runs are over: Finishing (a pause left first).
    void Finish();
    // An end of the runs for the engine at the kernel's next step; a pause is
    // left. An abort replaces an early end not yet handed on.
    void RequestEnd(EndRequest request);
    EndRequest Requested() const { return request_; }
    // The request has reached the engine.
    bool EndApplied() const { return endApplied_; }

    void Step(double dueTime);

    // The final wait: FinalWait, `begin` called, then the window's events
    // until LeaveFinalWait.
    void FinalWait(const std::function<void()>& begin);
    void LeaveFinalWait();

    // A fatal error of a window action: every nested loop is left and the
    // error is thrown again at the next step or after the final wait, outside
    // the window's event handling.
    void KeepFatal(std::exception_ptr fatal);

private:
    void ThrowPendingFatal();
    void LookAtEvents();
    void Reanchor();
    void Pace(double dueTime);
    void WaitSlice(int ms);
    void RunPauseLoop();
    void ApplyEndRequest();

    const std::function<void(double)>& onStep_;
    std::function<void()> repaint_;
    SimRunLink run_;
    SimState state_ = SimState::Idle;
    double scale_ = MinTimeScale;
    EndRequest request_ = EndRequest::None;
    bool endApplied_ = false;
    bool leaving_ = false; // the final wait ends
    std::exception_ptr pendingFatal_;

    // Pacing and event processing.
    QElapsedTimer clock_;
    qint64 lastEvents_ = -1000; // ms on clock_ of the last event processing
    int stepsSinceClock_ = 0;   // steps since the clock was last read
    double anchorSim_ = 0.0;
    qint64 anchorWallNs_ = 0;
    double anchorScale_ = 0.0;
    bool paced_ = false; // the anchored scale is slower than the fastest
    double lastDue_ = -1.0;
    QEventLoop* pauseLoop_ = nullptr;
    QEventLoop* waitLoop_ = nullptr;
    QEventLoop* finalLoop_ = nullptr;
};

// Inline: the kernel calls it at every step, and all but a few steps take
// none of its branches.
inline void SimPacer::Step(double dueTime)
{
    if (!run_.Attached())
        return;
    if (state_ == SimState::Idle)
        state_ = SimState::Running;
    if (pendingFatal_)
        ThrowPendingFatal();
    // A new run starts again at time 0.
    if (dueTime < lastDue_ || lastDue_ < 0.0)
        Reanchor();
    lastDue_ = dueTime;
    if (onStep_)
        onStep_(dueTime);
    // The clock is read every few steps: a step takes well under a
    // microsecond, far less than the 15 ms between passes of the event loop.
    constexpr int kStepsPerClockRead = 32;
    if (++stepsSinceClock_ >= kStepsPerClockRead) {
        stepsSinceClock_ = 0;
        LookAtEvents();
    }
    if (state_ == SimState::Paused)
        RunPauseLoop();
    if (request_ != EndRequest::None)
        ApplyEndRequest();
    // The speed steps re-anchor, so the flag follows every change of scale.
    if (paced_)
        Pace(dueTime);
    // Whatever window code ran since the last step (events, the host's
    // panes and colours) may have left the vector state that slows the
    // engine's arithmetic; the step's events run after this.
    ClearUpperVectorState();
}

} // namespace kelvor
