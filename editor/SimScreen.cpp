/*
 * Sets up and takes down the simulation screen around one hosted simulation. Open attaches the
 * run, starts the pacer, fits and animates the diagram, and builds the menu, palettes, face and
 * optional graph window; Close undoes these and does nothing when the screen is not open. Each
 * palette or menu pick goes through Run, which executes the command inside Guarded and then has
 * ApplyControls set the menu and both palettes from ControlState (the pacer's state and speed plus
 * the screen's flags). The engine host drives ShowFace, RunsAreOver and FinalWait, and FinalWait
 * makes the results box once the pacer's final wait begins.
 */
#include "editor/SimScreen.h"

#include "platform/qt/WindowPlacement.h"

#include <QMainWindow>
#include <QMenuBar>
#include <QScreen>

#include <algorithm>

#include "editor/DiagramScene.h"
#include "editor/DiagramView.h"
#include "editor/Editor.h"
#include "editor/EditorDialogs.h"
#include "editor/GraphWindow.h"
#include "editor/MainWindow.h"
#include "editor/Menus.h"
#include "editor/SimMenu.h"
#include "editor/SimPalette.h"
#include "engine/Reports.h"
#include "model/Block.h"
#include "model/Document.h"
#include "model/Node.h"
#include "platform/sim/Fatal.h"
#include "platform/text/NumberText.h"

namespace kelvor {

// ---- the fitted view -------------------------------------------------------------------

SimViewFit FitSimView(const Document& doc, bool graphShown)
{
    // The bounds start inverted so the first point taken sets both ends; with no block or node, w
    // and h come out as 0 - 100 + 1 = -99 and the zoom falls to the floor of 10.
    double minX = 100.0, maxX = 0.0, minY = 100.0, maxY = 0.0;
    auto take = [&](double x, double y) {
        if (x < minX)
            minX = x;
        if (x > maxX)
            maxX = x;
        if (y < minY)
            minY = y;
        if (y > maxY)
            maxY = y;
    };
    for (int i = 1; i <= doc.NumBlocks; ++i)
        if (const RBDBlockObj* b = doc.FindBlock(i))
            take(b->PositionX, b->PositionY);
    for (int i = 1; i <= doc.NumNodes; ++i)
        if (const RBDNodeObj* n = doc.FindNode(i))
            take(n->PositionX, n->PositionY);
    const double w = maxX - minX + 1.0;
    const double h = maxY - minY + 1.0;
    const double a = graphShown ? 0.345 : 0.6425;
    // `a` is the visible height per unit of width, and the constants are 1/0.345 and 1/0.6425, so
    // a height-limited diagram gets a width of h / a. Example without graph: w = 40, h = 30 gives
    // 25.7 < 30, so z = 30 * 1.5564 = 46.69.
    double z = a * w > h ? w : h * (graphShown ? 2.898550724637681 : 1.556420233463035);
    z = std::max(z, 10.0);

    SimViewFit fit;
    fit.Zoom = z;
    double x0 = minX;
    // Spare width is split evenly, then the origin is kept within 0 to 120 - z. Continuing the
    // example with minX = 10: x0 = 10 - (46.69 - 40) / 2 = 6.65.
    if (z > w)
        x0 = minX - (z - w) / 2.0;
    if (x0 < 0.0)
        x0 = 0.0;
    if (x0 > 120.0 - z)
        x0 = 120.0 - z;
    fit.OriginX = x0;
    // The top edge sits at the largest Y, raised by half the spare height. Example without graph:
    // w = 80, h = 20 gives z = 80 and a * z = 51.4, so y0 = maxY + 15.7, clamped to 0..80.
    double y0 = maxY;
    if (a * z > h)
        y0 = maxY + (a * z - h) / 2.0;
    if (y0 < 0.0)
        y0 = 0.0;
    if (y0 > 80.0)
        y0 = 80.0;
    fit.OriginY = y0;
    return fit;
}

// ---- the screen -------------------------------------------------------------------------

SimScreen::SimScreen(Editor& editor, EditorDialogs& dialogs)
    : editor_(editor), dialogs_(dialogs), pacer_(OnStep, [this] { RepaintDiagram(); }),
      host_(*this, pacer_, editor, dialogs), results_(editor)
{
}

SimScreen::~SimScreen()
{
    Close();
}

void SimScreen::Open(Simulation& sim, const Setup& setup)
{
    run_ = SimRunLink(sim);
    run_.SetChartKind(setup.GraphKind);
    pacer_.Start(run_, setup.TimeScale);
    // These flags are reset on every Open, so the palette, faces and size items start shown and
    // enabled whatever an earlier session left.
    paletteShown_ = true;
    facesShown_ = true;
    sizeItemsEnabled_ = true;
    open_ = true;
    MainWindow* window = editor_.Window();
    Document& doc = editor_.Doc();
    const bool graphics = doc.Sim.GraphicsOn != 0;
    // `animated_` gates the speed commands and FacesOn for the whole session.
    animated_ = graphics;

    // The diagram fitted into the window, in status colours while animated.
    editor_.SimState.AoGraphShown = setup.GraphShown ? 1 : 0;
    const SimViewFit fit = FitSimView(doc, setup.GraphShown);
    if (window) {
        // Scroll bars and mouse tracking are off while the screen is up; Close turns them back on.
        window->SetScrollBarsShown(false);
        window->View()->setMouseTracking(false);
        window->SetupStatusBar();
        if (setup.GraphShown) {
            if (const QScreen* s = window->screen()) {
                // The upper 65 % of the screen; the graph window takes the rest.
                PlaceWindowFrame(*window,
                                 PercentFrame(s->availableGeometry(), 100.0, 65.0, 0.0, 35.0));
            }
        }
    }
    // The fitted zoom goes both into the document's companion data and into the scene's look
    // below.
    doc.Companion.Zoom = fit.Zoom;
    editor_.SetView(fit.OriginX, fit.OriginY);
    if (window) {
        SceneLook look = window->Scene()->Look();
        look.Animated = graphics;
        look.Zoom = fit.Zoom;
        window->Scene()->SetLook(look);
    }

    if (window) {
        // Menu picks reach Run with `fromMenu` true and palette picks with false; only EarlyEnd
        // and ShowResults act on that flag.
        menu_ = std::make_unique<simMenuObj>(
            *window->menuBar(),
            [this](SimCommand command, const std::string& action) { Run(command, true, action); });
        palette_ = std::make_unique<SimPalette>(
            *window,
            [this](SimCommand command, const std::string& action) { Run(command, false, action); });
        // The palette is attached before ApplyControls, so the shown palette's buttons get their
        // first states.
        palette_->Attach(doc.Companion.SmallButtons != 0, paletteShown_);
        ApplyControls();
    }

    if (graphics) {
        // The face exists only when animated and with a window; without it ShowFace does nothing
        // and FaceShown gives 0.
        if (window)
            face_ = std::make_unique<SimFace>(*window, doc.Companion.FaceName);
        // Pane 0 shows the time slice, with its text cut to at most eight characters.
        host_.SetStatusPane(0, "Sim Speed : " +
                             text::FormatReal(doc.Sim.TimeSlice, 0, 6).substr(0, 8));
    }
    host_.SetStatusPane(1, "Simulating...");

    if (setup.GraphShown)
        OpenGraphWindow(setup);
}

void SimScreen::OpenGraphWindow(const Setup& setup)
{
    graphWindowObj::Services services;
    services.Dialogs = dialogs_.Context;
    services.Now = [e = &editor_] { return e->Now(); };
    services.Setup = &editor_.PrintSetup();
    services.PreparePrinter = editor_.Services().PreparePrinter;
    // The chart shown decides which points the runs make (the per-trial
    // chart's end-of-run points).
    services.KindShown = [this](int kind) { run_.SetChartKind(kind); };
    // The graph window's own actions go through the same guard, so its fatal errors and other
    // exceptions are handled like a palette pick's.
    services.Guard = [this](const std::string& action, const std::function<void()>& work) {
        Guarded(action, work);
    };
    graph_ = new graphWindowObj(editor_.Doc(), services, setup.StopValue);
    graph_->Open();
    graph_->ShowKind(setup.GraphKind);
    // The graph window appears only when the main window is already visible.
    if (MainWindow* window = editor_.Window(); window && window->isVisible())
        graph_->show();
}

void SimScreen::Close()
{
    // A second Close, such as the destructor's after an explicit one, returns here.
    if (!open_)
        return;
    open_ = false;
    results_.Release();
    palette_.reset();
    face_.reset();
    // Deleting the graph window gives the main window back the whole available screen area instead
    // of the upper 65 %.
    if (graph_) {
        delete graph_;
        graph_ = nullptr;
        if (MainWindow* window = editor_.Window())
            if (const QScreen* s = window->screen()) {
                PlaceWindowFrame(*window, s->availableGeometry());
            }
    }
    editor_.SimState.AoGraphShown = 0;
    menu_.reset();
    if (MainWindow* window = editor_.Window()) {
        // The editor's scroll bars come back (none while the whole world shows).
        window->SetScrollBarsShown(editor_.SimState.LastZoom < 120.0);
        window->View()->setMouseTracking(true);
        SceneLook look = window->Scene()->Look();
        look.Animated = false;
        window->Scene()->SetLook(look);
    }
    // The pacer stops before the run link is detached; afterwards every read of `run_` gives its
    // neutral value.
    pacer_.Stop();
    run_ = SimRunLink();
}

// ---- palettes and the menu --------------------------------------------------------------

QToolBar* SimScreen::Palette(bool small) const
{
    return palette_ ? palette_->Bar(small) : nullptr;
}

QToolBar* SimScreen::ShownPalette() const
{
    // The document's SmallButtons setting chooses which palette counts as shown.
    return Palette(editor_.Doc().Companion.SmallButtons != 0);
}

QAction* SimScreen::PaletteButton(const QString& name, QToolBar* palette) const
{
    QToolBar* bar = palette ? palette : ShownPalette();
    return bar ? SimPalette::Button(name, *bar) : nullptr;
}

SimControlState SimScreen::ControlState() const
{
    SimControlState c;
    c.State = pacer_.State();
    c.Scale = pacer_.Scale();
    c.Animated = animated_;
    c.ResultsShown = results_.Shown();
    c.SmallPalette = editor_.Doc().Companion.SmallButtons != 0;
    c.PaletteShown = paletteShown_;
    c.FacesShown = facesShown_;
    c.SizeItemsEnabled = sizeItemsEnabled_;
    return c;
}

void SimScreen::ApplyControls()
{
    const SimControls controls = ControlsFor(ControlState());
    if (menu_)
        menu_->Show(controls);
    if (palette_)
        palette_->Show(controls);
}

int SimScreen::FaceShown() const
{
    return face_ ? face_->Shown() : 0;
}

// ---- actions ----------------------------------------------------------------------------

void SimScreen::Run(SimCommand command, bool fromMenu, const std::string& action)
{
    Guarded(action, [&] { Execute(command, fromMenu); });
    // Also after an exception, and after a pick that changed nothing: a
    // checkable item or button has toggled itself.
    ApplyControls();
}

void SimScreen::Execute(SimCommand command, bool fromMenu)
{
    switch (command) {
    // One command toggles: it resumes when paused and pauses otherwise.
    case SimCommand::PauseOrResume: State() == SimState::Paused ? Resume() : Pause(); break;
    case SimCommand::EarlyEnd: EarlyEnd(fromMenu); break;
    case SimCommand::Abort: Abort(); break;
    case SimCommand::Return: Return(); break;
    case SimCommand::Exit: Exit(); break;
    case SimCommand::ViewOrHide: ShowResults(!ControlState().ResultsShown, fromMenu); break;
    case SimCommand::Print: PrintResults(); break;
    case SimCommand::Help: Help(); break;
    case SimCommand::Slower: Slower(); break;
    case SimCommand::Faster: Faster(); break;
    case SimCommand::LargePalette: UseSmallPalette(false); break;
    case SimCommand::SmallPalette: UseSmallPalette(true); break;
    case SimCommand::ShowOrHidePalette: ShowPalette(!paletteShown_); break;
    case SimCommand::ShowOrHideFaces: ShowFaces(!facesShown_); break;
    }
}

void SimScreen::Pause()
{
    // The controls are redone only when the pacer reports that the pause was taken.
    if (pacer_.Pause())
        ApplyControls();
}

void SimScreen::Resume()
{
    pacer_.LeavePause();
    ApplyControls();
}

void SimScreen::EarlyEnd(bool fromMenu)
{
    // Once the runs are over or any end is requested, a further early end is ignored, so it never
    // replaces a pending abort.
    if (RunsOver(State()) || pacer_.Requested() != SimPacer::EndRequest::None)
        return;
    pacer_.RequestEnd(SimPacer::EndRequest::Early);
    // The menu shows the finished state at once; the palette when the engine
    // has ended the runs.
    if (fromMenu)
        pacer_.Finish();
    ApplyControls();
}

void SimScreen::Abort()
{
    // Ignored in the final wait or once an end has been applied; unlike EarlyEnd, a request
    // already pending does not stop it.
    if (State() == SimState::FinalWait || pacer_.EndApplied())
        return;
    // An abort wins over an early end asked for at the same instant.
    pacer_.RequestEnd(SimPacer::EndRequest::Abort);
    ApplyControls();
}

void SimScreen::Return()
{
    if (State() != SimState::FinalWait)
        return;
    // The box is let go before the pacer leaves the final wait.
    results_.Release();
    pacer_.LeaveFinalWait();
    ApplyControls();
}

void SimScreen::Exit()
{
    if (State() != SimState::FinalWait)
        return;
    // The editor's menus come back and Simulating is cleared before CloseRequested is asked; when
    // the close goes ahead, ProgramExitConfirmed reports true.
    if (menu_)
        menu_->ShowEditorMenus(true);
    editor_.SimState.Simulating = 0;
    const bool closing = editor_.CloseRequested();
    if (closing) {
        exitConfirmed_ = true;
        pacer_.LeaveFinalWait();
        return;
    }
    // The user kept the program: the simulation screen goes on waiting, and
    // nothing of the diagram may be edited meanwhile.
    editor_.SimState.Simulating = 1;
    editor_.SetEditState(EditBusy);
    if (menu_)
        menu_->ShowEditorMenus(false);
}

void SimScreen::ShowResults(bool show, bool fromMenu)
{
    // Only in the final wait and with a box; a menu pick also enables the size items only while
    // the box is hidden. The controls are redone in every case.
    if (State() == SimState::FinalWait && results_.Box()) {
        if (fromMenu)
            sizeItemsEnabled_ = !show;
        results_.Show(show);
    }
    ApplyControls();
}

void SimScreen::PrintResults()
{
    if (State() == SimState::FinalWait)
        results_.Print();
}

void SimScreen::Help()
{
    dialogs_.Help.ShowHelp("002");
}

void SimScreen::SetScale(double scale)
{
    pacer_.SetScale(scale);
    ApplyControls();
    // Pane 0 is rewritten with the new speed after the controls follow the scale.
    host_.SetStatusPane(0, SpeedText(scale));
}

void SimScreen::Slower()
{
    // Ignored after the runs or without animation; StepSpeed takes the current scale to the next
    // slower one.
    if (RunsOver(State()) || !animated_)
        return;
    SetScale(StepSpeed(TimeScale(), false).Scale);
}

void SimScreen::Faster()
{
    if (RunsOver(State()) || !animated_)
        return;
    SetScale(StepSpeed(TimeScale(), true).Scale);
}

void SimScreen::UseSmallPalette(bool small)
{
    // The choice is stored in the document, so ShownPalette and ControlState follow it.
    editor_.Doc().Companion.SmallButtons = small ? 1 : 0;
    if (palette_)
        palette_->Attach(small, paletteShown_);
    ApplyControls();
}

void SimScreen::ShowPalette(bool shown)
{
    paletteShown_ = shown;
    // The size items stay enabled exactly while the palette is shown.
    sizeItemsEnabled_ = shown;
    if (palette_)
        palette_->Attach(editor_.Doc().Companion.SmallButtons != 0, shown);
    ApplyControls();
}

void SimScreen::ShowFaces(bool shown)
{
    facesShown_ = shown;
    if (face_) {
        // The face of the system's status now: colours changed while it was hidden.
        const int status = run_.SystemFace();
        // Without a system status (0), the face keeps its current colour.
        face_->SetOn(shown, status != 0 ? status : face_->Current());
    }
    ApplyControls();
}

// ---- for the engine host ----------------------------------------------------------------

void SimScreen::ShowFace(int face)
{
    if (face_)
        face_->Show(face);
}

bool SimScreen::FacesOn() const
{
    return animated_ && facesShown_;
}

void SimScreen::RunsAreOver()
{
    // Repeated calls do nothing; after a menu early end has already called Finish, the engine's
    // own end of the runs does not finish again.
    if (RunsOver(State()))
        return;
    pacer_.Finish();
    ApplyControls();
}

// ---- guard, repaint and the final wait -----------------------------------------------------

void SimScreen::Guarded(const std::string& action, const std::function<void()>& work)
{
    // FatalError is caught first, so it is kept for the pacer and never becomes an alert; anything
    // else stops only this action.
    try {
        work();
    } catch (const sim::FatalError&) {
        // Ends the program from the Simulate command, outside the event loops.
        pacer_.KeepFatal(std::current_exception());
    } catch (const std::exception& e) {
        TellInternalError(action, e.what());
    } catch (...) {
        TellInternalError(action, "unknown exception");
    }
}

void SimScreen::TellInternalError(const std::string& action, const std::string& what)
{
    EditorAlert(editor_,
                {"ERROR: Internal error in \"" + action + "\": " + what + "     ",
                 "The action was stopped; the simulation screen stays up.     "},
                false, false, true);
}

void SimScreen::RepaintDiagram()
{
    // Without graphics, nothing on the diagram changes, so nothing is repainted.
    if (!editor_.Doc().Sim.GraphicsOn)
        return;
    if (MainWindow* window = editor_.Window())
        window->View()->viewport()->update();
}

void SimScreen::FinalWait()
{
    // The callback runs when the final wait begins, so the results box is made from the table the
    // runs left; without a table no box is made and the view commands do nothing.
    pacer_.FinalWait([this] {
        if (std::shared_ptr<TextTable> table = run_.FinalResults())
            results_.Make(std::move(table), run_.NumPools(), [this] {
                // The box's close box reaches ShowResults through the guard, with the size items
                // enabled again first, since the box is then hidden.
                Guarded("Hide the results", [this] {
                    sizeItemsEnabled_ = true;
                    ShowResults(false, false);
                });
            });
        RepaintDiagram();
        // Tests and callers hook in here, after the box is made and the diagram is repainted.
        if (OnFinalWait)
            OnFinalWait();
    });
}

} // namespace kelvor
