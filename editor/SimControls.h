#pragma once
// The simulation screen's run state, its speed, and the one rule for what the
// palettes and the simulation menu offer in each state: both read ControlsFor,
// so a button and its menu item never disagree.

#include <functional>
#include <string>

namespace kelvor {

// Idle: the screen is up, the kernel's first step has not come.
// Running: the runs go on (an end asked for from the palette included, until
//   the engine ends them).
// Paused: a nested event loop inside the step hook, until resume, early end
//   or abort.
// Finishing: the runs are over (or the menu ended them early): the finished
//   look while the engine makes the final results.
// FinalWait: after the last run, a nested event loop until return or exit.
enum class SimState { Idle, Running, Paused, Finishing, FinalWait };

// The runs are over: the palette's early and abort buttons mean return and exit.
inline bool RunsOver(SimState state)
{
    return state == SimState::Finishing || state == SimState::FinalWait;
}

// ---- speed -----------------------------------------------------------------------

inline constexpr double MinTimeScale = 0.0000001; // fastest (also: no animation)
inline constexpr double MaxTimeScale = 1000000.0; // slowest
// Scales compared with a relative tolerance, so that steps of 10 and 0.1 meet
// the limits again however often they are taken.
bool SameScale(double a, double b);
struct SpeedStep {
    double Scale = 0.0;
    bool FastEnabled = true; // the fast button and item
    bool SlowEnabled = true; // the slow button and item
};
// The speed rule for the fast and slow buttons and items: both greyed without
// animation, fast greyed at the fastest scale, slow at the slowest.
SpeedStep SpeedControlsFor(double scale, bool animated);
// One step slower (x 10) or faster (x 0.1) from `scale`, kept within the limits.
SpeedStep StepSpeed(double scale, bool faster);
// "Sim Speed: " and the first eight characters of 1 / scale with six decimals.
std::string SpeedText(double scale);

// ---- commands ----------------------------------------------------------------------

// What a palette button or a menu item asks of the screen.
enum class SimCommand {
    PauseOrResume,
    EarlyEnd,
    Abort,
    Return,
    Exit,
    ViewOrHide,
    Print,
    Help,
    Slower,
    Faster,
    LargePalette,
    SmallPalette,
    ShowOrHidePalette,
    ShowOrHideFaces,
};

// A palette button or menu item picked: its command, and its name as the user
// knows it (for the message of an error in the command).
using SimPick = std::function<void(SimCommand command, const std::string& action)>;

// ---- what the controls show ------------------------------------------------------------

// Everything the controls depend on.
struct SimControlState {
    SimState State = SimState::Idle;
    double Scale = MinTimeScale;
    bool Animated = false;
    bool ResultsShown = false; // the results box is up
    // The menu's own switches.
    bool SmallPalette = false;
    bool PaletteShown = true;
    bool FacesShown = true;
    // The palette-size items: greyed while the palette is hidden and while
    // the menu's View shows the results (the palette's view button leaves
    // them as they are).
    bool SizeItemsEnabled = true;
};

// What the palettes and the menu show.
struct SimControls {
    // Menus 1 (pause, early end, abort), 2 (view, print), 3 (return, exit) and
    // 5 (speed); menu 4 is always active.
    bool RunMenu = true;
    bool ResultsMenu = false;
    bool ReturnMenu = false;
    bool SpeedMenu = false;
    bool PauseEnabled = true;
    bool Paused = false; // the pause button pressed, the item reads "Resume Simulation"
    // The early and abort buttons end the runs; otherwise they return to the
    // editor and exit the program.
    bool EndRuns = true;
    bool ViewEnabled = false;
    bool ResultsShown = false; // the view button pressed, the item reads "Hide"
    bool PrintEnabled = false;
    bool FastEnabled = false;
    bool SlowEnabled = false;
    bool SmallPalette = false;
    bool PaletteShown = true;
    bool FacesShown = true;
    bool SizeItemsEnabled = true;
};

SimControls ControlsFor(const SimControlState& state);

} // namespace kelvor
