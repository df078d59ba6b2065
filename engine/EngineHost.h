#pragma once
// The one way a simulation reaches the outside: the alert box, the prompts for
// output file names, the simulation screen (status panes, faces, charts, the
// simulation menu's finished state), sounds, the negative-draw warning and the
// event pump. The GUI implements it; headless runs and tests use HeadlessHost.

#include "model/Alerts.h"

#include <string>

namespace kelvor {

// The three availability charts of the simulation screen.
enum class ChartId { AoChart = 1, IntAoChart = 2, MultiRunChart = 3 };

class EngineHost : public AlertService {
public:
    ~EngineHost() override = default;

    // Asks for the name of an output file; `title` is the prompt ("Ao Data File
    // Name", ...). Returns the file chosen (its folder and name), or "NoFile"
    // when the user chose nothing.
    virtual std::string AskOutputFileName(const std::string& title) = 0;

    // Status pane n (1..9) of the main window shows `text`.
    virtual void SetStatusPane(int pane, const std::string& text) = 0;
    // The status face: 1 green, 2 yellow, 3 red.
    virtual void SetFace(int face) = 0;
    virtual bool StatusDisplayOn() const = 0;

    // Chart data: clear a data set, add a point (x is simulated time), redraw.
    // The engine calls RedrawChart after each group of points it adds; a host
    // may also redraw on every point.
    virtual void ClearChartData(ChartId chart, int dataSet) = 0;
    virtual void AddChartPoint(ChartId chart, int dataSet, double x, double y) = 0;
    virtual void RedrawChart(ChartId chart) = 0;

    // The simulation menu after the last run.
    virtual void SetFinishedState() = 0;
    // Plays a sound of the program's sounds folder ("EndSim.wav", ...).
    virtual void PlaySound(const std::string& file) = 0;
    // The negative-draw warning ("NegExpBox"); returns true when the user
    // ticked "DontShowBox".
    virtual bool ShowNegativeDrawWarning() = 0;
    // The main window's cursor becomes the arrow.
    virtual void SetArrowCursor() = 0;

    // Called by the kernel before every step with the next due time: process
    // window events (where the simulation menu may call RequestEarlyEnd or
    // RequestAbort of the Simulation) and pace simulated time by its
    // AnimationTimeScale. Headless: nothing.
    virtual void Step(double /*dueTime*/) {}
    // Whether Step may change the run (schedule an activity, stop it), as the
    // window's event pump may. A host whose Step only looks on, or does
    // nothing, returns false: the kernel may then skip a step that nothing
    // could have come before.
    virtual bool StepChangesRun() const { return true; }
    // The most kernel steps one simulation may take, over all its runs (0: no
    // bound). A simulation that passes it ends with sim::StepLimitExceeded.
    virtual long long KernelStepLimit() const { return 0; }
    // The final wait after the last run (not after an abort): returns when the
    // user leaves the simulation screen. Headless: at once.
    virtual void WaitForExit() {}
};

} // namespace kelvor
