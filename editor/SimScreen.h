#pragma once
// The simulation screen: while a simulation runs the main window shows the
// diagram fitted and animated, the simulation menu in place of the editor's,
// a tool palette, the status face and ten status panes, and the graph window
// when asked for. The screen sets these up and takes them down, and carries
// out the commands of the palette and the menu over its one state.
//
// Its parts: the pacer (SimPacer: the state, the speed, the step hook, pause
// and final wait), the engine host (SimHost), the palettes and face
// (SimPalette, SimFace), the results box (SimResults) and the menu
// (simMenuObj). The state and the speed decide what the palettes and the menu
// offer (ControlsFor).

#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <string>

#include "editor/SimControls.h"
#include "editor/SimHost.h"
#include "editor/SimPacer.h"
#include "editor/SimResults.h"
#include "editor/SimRunLink.h"

class QAction;
class QToolBar;

namespace kelvor {

class Document;
class Editor;
class ResultsBoxObj;
class SimFace;
class SimPalette;
class Simulation;
class graphWindowObj;
class simMenuObj;
struct EditorDialogs;

// ---- the fitted view -------------------------------------------------------------

struct SimViewFit {
    double Zoom = 10.0;   // visible width
    double OriginX = 0.0; // top-left corner, before the view's own clamping
    double OriginY = 0.0;
};
// Fits every block and node into the window (its upper 65 % when the graph
// window is up).
SimViewFit FitSimView(const Document& doc, bool graphShown);

// ---- the screen ----------------------------------------------------------------------

class SimScreen : public QObject {
    Q_OBJECT
public:
    struct Setup {
        double TimeScale = MinTimeScale;
        bool GraphShown = false;
        int GraphKind = 1;
        double StopValue = 0.0;
    };

    // `dialogs`: the editor's dialog context of the Simulate command, for
    // everything the screen opens (the graph window included).
    SimScreen(Editor& editor, EditorDialogs& dialogs);
    ~SimScreen() override;

    // The simulation's host while this screen is up.
    EngineHost& Host() { return host_; }

    // Swaps the editor's screen for the simulation screen (and opens the graph
    // window when asked); `sim` is the simulation this screen hosts.
    void Open(Simulation& sim, const Setup& setup);
    // Takes the palettes, faces, graph window and simulation menu down and puts
    // the editor's menus back.
    void Close();

    SimState State() const { return pacer_.State(); }
    bool RunsFinished() const { return RunsOver(State()); }
    // The animation's time scale: the screen's own, which it hands the run.
    double TimeScale() const { return pacer_.Scale(); }
    bool Animated() const { return animated_; }
    // The user confirmed leaving the program from the final wait.
    bool ProgramExitConfirmed() const { return exitConfirmed_; }

    // ---- commands of the palette and the menu -------------------------------------
    void Pause();
    void Resume();
    void EarlyEnd(bool fromMenu);
    void Abort();
    void Return();
    void Exit();
    void ShowResults(bool show, bool fromMenu);
    void PrintResults();
    void Help();
    void Slower();
    void Faster();
    void UseSmallPalette(bool small);
    void ShowPalette(bool shown);
    void ShowFaces(bool shown);

    // ---- parts (tests) ----------------------------------------------------------------
    QToolBar* Palette(bool small) const;
    QToolBar* ShownPalette() const;
    // The button with this reference name on a palette (the shown one by default).
    QAction* PaletteButton(const QString& name, QToolBar* palette = nullptr) const;
    simMenuObj* Menu() const { return menu_.get(); }
    ResultsBoxObj* ResultsBox() const { return results_.Box(); }
    graphWindowObj* GraphWindow() const { return graph_; }
    // The face shown: 1 green, 2 yellow, 3 red, 0 none.
    int FaceShown() const;

    // Runs one action of the palette, the menus or the graph window. An
    // exception ends there: a fatal error is kept and thrown again at the
    // kernel's next step or after the final wait, outside the window's event
    // handling, so that the Simulate command's guard ends the program; any
    // other one is told as an internal error of that action and the screen
    // goes on.
    void Guarded(const std::string& action, const std::function<void()>& work);

    // ---- hooks ------------------------------------------------------------------------
    // Called at every step of the kernel with its due time, before the screen's
    // own work (tests pick palette buttons and menu items here).
    std::function<void(double dueTime)> OnStep;
    // Called when the final wait begins, before its event loop.
    std::function<void()> OnFinalWait;

    // ---- for the engine host ------------------------------------------------------------
    void ShowFace(int face);
    // The status faces are shown (animated, not switched off).
    bool FacesOn() const;
    // The runs are over: the finished state.
    void RunsAreOver();
    // The results box made, the final wait until return or exit.
    void FinalWait();

private:
    // A command of the palette or the menu, guarded as `action`; the controls
    // show the state it leaves.
    void Run(SimCommand command, bool fromMenu, const std::string& action);
    void Execute(SimCommand command, bool fromMenu);
    SimControlState ControlState() const;
    // Both palettes and the menu as ControlsFor says from the screen's state.
    void ApplyControls();
    void OpenGraphWindow(const Setup& setup);
    void TellInternalError(const std::string& action, const std::string& what);
    void RepaintDiagram();
    void SetScale(double scale);

    Editor& editor_;
    EditorDialogs& dialogs_;
    SimRunLink run_;
    // The state, the speed and the step hook.
    SimPacer pacer_;
    SimHost host_;
    SimResults results_;
    bool exitConfirmed_ = false;
    bool animated_ = false;
    bool paletteShown_ = true;
    bool facesShown_ = true;
    bool sizeItemsEnabled_ = true;
    bool open_ = false;

    std::unique_ptr<simMenuObj> menu_;
    std::unique_ptr<SimPalette> palette_;
    std::unique_ptr<SimFace> face_;
    graphWindowObj* graph_ = nullptr;
};

} // namespace kelvor
