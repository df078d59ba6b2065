/*
 * Works out what the simulation palettes and menu show, from the run state and the time scale. The
 * speed helpers compare scales with a relative tolerance, step a scale tenfold, and pull it back
 * to the limits. ControlsFor combines the speed rule with whether the runs are over, so the run
 * items give way to the results and return items.
 */
#include "editor/SimControls.h"

#include <algorithm>
#include <cmath>

#include "platform/text/NumberText.h"

namespace kelvor {

namespace {
constexpr double kScaleTolerance = 1e-9;
} // namespace

// ---- speed ---------------------------------------------------------------------------------

bool SameScale(double a, double b)
{
    // The tolerance is relative to the larger magnitude, so 1e-7 and 1e-7 × (1 + 1e-12) compare
    // equal. A scale only matches 0 when it is 0 itself.
    return std::fabs(a - b) <= kScaleTolerance * std::max(std::fabs(a), std::fabs(b));
}

SpeedStep SpeedControlsFor(double scale, bool animated)
{
    SpeedStep controls;
    controls.Scale = scale;
    // A smaller scale is faster, so the fast control greys at MinTimeScale and the slow one at
    // MaxTimeScale.
    controls.FastEnabled = animated && !SameScale(scale, MinTimeScale);
    controls.SlowEnabled = animated && !SameScale(scale, MaxTimeScale);
    return controls;
}

SpeedStep StepSpeed(double scale, bool faster)
{
    double next = 0.0;
    if (faster) {
        // Faster divides by ten. From 1e-5 it gives 1e-6, which counts as equal to 0.000001 and is
        // kept. From 1e-6 it gives 1e-7, which is below that and is set to MinTimeScale.
        next = scale * 0.1;
        if (next < 0.000001 && !SameScale(next, 0.000001))
            next = MinTimeScale;
    } else {
        // Slower multiplies by ten. From 1e5 it gives 1e6, which matches the limit; anything
        // beyond is set to MaxTimeScale.
        next = scale * 10.0;
        if (next >= MaxTimeScale || SameScale(next, MaxTimeScale))
            next = MaxTimeScale;
    }
    return SpeedControlsFor(next, true);
}

std::string SpeedText(double scale)
{
    // The speed shown is 1 / scale. At scale 0.1 that is 10, which six decimals make "10.000000"
    // and the cut to eight characters makes "10.00000".
    return "Sim Speed: " + text::FormatReal(1.0 / scale, 0, 6).substr(0, 8);
}

// ---- what the controls show ---------------------------------------------------------------

SimControls ControlsFor(const SimControlState& state)
{
    const bool over = RunsOver(state.State);
    SimControls c;
    c.RunMenu = !over;
    c.ResultsMenu = over;
    c.ReturnMenu = over;
    c.SpeedMenu = state.Animated;
    c.PauseEnabled = !over;
    c.Paused = state.State == SimState::Paused;
    c.EndRuns = !over;
    c.ViewEnabled = over;
    c.ResultsShown = state.ResultsShown;
    c.PrintEnabled = state.ResultsShown;
    const SpeedStep speed = SpeedControlsFor(state.Scale, state.Animated);
    // Once the runs are over, both speed controls are greyed whatever the scale.
    c.FastEnabled = speed.FastEnabled && !over;
    c.SlowEnabled = speed.SlowEnabled && !over;
    c.SmallPalette = state.SmallPalette;
    c.PaletteShown = state.PaletteShown;
    c.FacesShown = state.FacesShown;
    c.SizeItemsEnabled = state.SizeItemsEnabled;
    return c;
}

} // namespace kelvor
