#include "editor/Simulate.h"

#include "editor/Selection.h"

#include <sstream>

#include "dialogs/NodePathBox.h"
#include "dialogs/SimOptionsBox.h"
#include "editor/Editor.h"
#include "editor/EditorDialogs.h"
#include "editor/MainWindow.h"
#include "editor/Menus.h"
#include "editor/SimScreen.h"
#include "engine/Reports.h"
#include "model/Block.h"
#include "model/DocumentEdit.h"
#include "model/Node.h"

namespace kelvor {

namespace {

// Shows what the model setters changed outside the edit path (k labels, Ao
// texts, fill styles).
void RefreshElements(Document& doc)
{
    DocumentEdit edit(doc, DocumentEdit::Kind::ViewOnly);
    for (int i = 1; i <= doc.NumNodes; ++i)
        if (RBDNodeObj* n = doc.FindNode(i))
            edit.Changed(*n);
    for (int i = 1; i <= doc.NumBlocks; ++i)
        if (RBDBlockObj* b = doc.FindBlock(i))
            edit.Changed(*b);
}

// Elements with their own phase values look like the others while the phases
// are not played (fill 1), and get their mark (fill 5) back afterwards.
bool SetPhaseFills(Document& doc, int fill)
{
    bool changed = false;
    for (int i = 1; i <= doc.NumNodes; ++i)
        if (RBDNodeObj* n = doc.FindNode(i); n && n->UsesPhases == 1) {
            n->FillStyle = fill;
            changed = true;
        }
    for (int i = 1; i <= doc.NumBlocks; ++i)
        if (RBDBlockObj* b = doc.FindBlock(i); b && b->UsesPhases == 1) {
            b->FillStyle = fill;
            changed = true;
        }
    return changed;
}

// The end of every path of the command: the idle editor with its menus.
class SimulateEnd {
public:
    explicit SimulateEnd(Editor& editor) : editor_(editor) {}
    ~SimulateEnd()
    {
        editor_.SetEditState(EditIdle);
        if (MainMenu* menu = editor_.MenuBar())
            menu->EnableAllItems();
    }

private:
    Editor& editor_;
};

} // namespace

// ---- the questions ----------------------------------------------------------------------

WindowRunQuestions::WindowRunQuestions(Editor& editor, const DialogContext& context)
    : editor_(editor), context_(context)
{
    const CompanionSettings& view = editor.Doc().Companion;
    SavedZoom = view.Zoom;
    SavedOriginX = view.ViewOriginX;
    SavedOriginY = view.ViewOriginY;
}

WindowRunQuestions::~WindowRunQuestions() = default;

DialogPick WindowRunQuestions::AskGoodPaths(RBDNodeObj& node, double& value, bool canGoBack)
{
    Document& doc = editor_.Doc();
    editor_.ClearSelection();
    editor_.Sel().Add(node);
    doc.Companion.Zoom = 20.0;
    editor_.SetView(node.PositionX - 10.0, node.PositionY + 6.550000000000001);
    ViewChanged = true;
    const DialogPick pick = RunNodePathBox(context_, node.NodeName, node.InLinks, value, canGoBack);
    editor_.ClearSelection();
    return pick;
}

void WindowRunQuestions::GoodPathsDone()
{
    RefreshElements(editor_.Doc());
    if (ViewChanged) {
        editor_.Doc().Companion.Zoom = SavedZoom;
        editor_.SetView(SavedOriginX, SavedOriginY);
    }
}

DialogPick WindowRunQuestions::AskRunOptions(RunOptionsRecord& record)
{
    if (!box_)
        box_ = std::make_unique<SimBoxObj>(context_, record.PhaseSimulation);
    if (firstOptions_) {
        firstOptions_ = false;
        if (editor_.AoSampleInterval != 0.0)
            record.SampleInterval = editor_.AoSampleInterval;
    }
    const DialogPick pick = RunSimOptionsBox(*box_, context_, record);
    if (pick == DialogPick::OK)
        editor_.AoSampleInterval = record.SampleInterval;
    return pick;
}

// ---- the command ---------------------------------------------------------------------------

void Simulate(Editor& editor)
{
    if (editor.Simulating)
        return;
    Document& doc = editor.Doc();
    MainMenu* menu = editor.MenuBar();
    if (menu)
        menu->DisableAllItems();
    editor.SetEditState(EditBusy);
    SimulateEnd end(editor);
    MainWindow* window = editor.Window();

    EditorDialogs dialogs(editor);
    SimScreen screen(editor);
    WindowRunQuestions questions(editor, dialogs.Context);
    std::ostringstream diagnostics;
    if (window)
        window->SetWaitCursor(true);
    RunPreparation prep = PrepareSimulation(doc, screen, questions, diagnostics);
    if (window)
        window->SetWaitCursor(false);
    if (!prep.Prepared()) {
        if (!prep.Messages.empty())
            EditorAlert(editor, FormatErrorLines(prep.Messages), false, false, true);
        return;
    }
    PreparedRun& run = *prep.Run;
    Simulation& sim = run.Sim();

    // The look of the diagram for the run.
    doc.Flags.NodeAoShown = 0;
    for (int i = 1; i <= doc.NumNodes; ++i)
        if (RBDNodeObj* n = doc.FindNode(i))
            n->ShowAo();
    const bool fillsChanged = !sim.PhaseSimulationOn && doc.NumPhases > 0 && SetPhaseFills(doc, 1);
    RefreshElements(doc);

    // The results of the previous simulation go now.
    editor.ResultsAvailable = 0;
    editor.FinalResultsTable.reset();
    editor.ResultsNumPools = 0;

    editor.Simulating = 1;
    SimScreen::Setup setup;
    setup.TimeScale = run.TimeScale;
    setup.GraphShown = run.AoGraphShown;
    setup.GraphKind = run.AoGraphKind;
    setup.StopValue = run.StopValue;
    sim.AoGraphKind = run.AoGraphKind;
    screen.Open(sim, setup);
    if (editor.SimScreenOpened)
        editor.SimScreenOpened(screen);

    editor.SetEditState(EditBusy);
    run.Run();

    // The restore. A model closed from the final wait (the program ends) takes
    // no results with it.
    if (!editor.Closed && sim.ResultsAvailable && sim.FinalResultsTable) {
        editor.ResultsAvailable = 1;
        editor.FinalResultsTable = sim.FinalResultsTable;
        editor.ResultsNumPools = sim.NumPools();
    }
    screen.Close();
    doc.Companion.Zoom = questions.SavedZoom;
    editor.Simulating = 0;
    editor.SetView(questions.SavedOriginX, questions.SavedOriginY);
    if (window)
        window->SetupStatusBar();
    if (doc.NodeAoAvailable)
        doc.Flags.NodeAoShown = 1;
    if (fillsChanged)
        SetPhaseFills(doc, 5);
    for (int i = 1; i <= doc.NumNodes; ++i)
        if (RBDNodeObj* n = doc.FindNode(i))
            n->ShowAo();
    RefreshElements(doc);
    if (menu) {
        menu->DisableItems(MenuGroup::NodeAo);
        menu->DisableAllItems();
    }
}

} // namespace kelvor
