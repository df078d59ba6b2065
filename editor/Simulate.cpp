#include "editor/Simulate.h"

#include "editor/Selection.h"

#include <QDialog>
#include <QGraphicsView>
#include <QScreen>

#include <algorithm>
#include <exception>
#include <sstream>

#include "dialogs/NodePathBox.h"
#include "dialogs/SimOptionsBox.h"
#include "editor/DiagramItems.h"
#include "editor/DiagramScene.h"
#include "editor/DiagramView.h"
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

// After runs that an exception stopped: the nodes in their colours and k
// labels outside a simulation, which the run driver gives back only to runs
// that end.
void ShowNodesAsDrawn(Document& doc)
{
    for (int i = 1; i <= doc.NumNodes; ++i)
        if (RBDNodeObj* n = doc.FindNode(i)) {
            n->SetType(n->NodeType);
            if (n->UsesPhases == 1)
                n->ShowKofN(n->NodeK, n->InLinks);
        }
}

// The end of every path of the command: the idle editor with its menus.
class SimulateEnd {
public:
    explicit SimulateEnd(Editor& editor) : editor_(editor) {}
    ~SimulateEnd()
    {
        editor_.SimState.Simulating = 0;
        editor_.SetEditState(EditIdle);
        if (MainMenu* menu = editor_.MenuBar())
            menu->EnableAllItems();
    }

private:
    Editor& editor_;
};

// Where the node's picture and labels are on the screen (global pixels); empty
// when the window does not show it.
QRect NodeOnScreen(Editor& editor, const RBDNodeObj& node)
{
    MainWindow* window = editor.Window();
    DiagramScene* scene = editor.Scene();
    const ElementItem* item = scene ? scene->FindItem("RBDNode", node.Id) : nullptr;
    if (!window || !item)
        return QRect();
    QRectF area = item->sceneBoundingRect();
    if (const LabelLayerItem* labels = item->LabelLayer(); labels && labels->isVisible())
        area |= labels->sceneBoundingRect();
    const DiagramView* view = window->View();
    const QRect inView = view->mapFromScene(area).boundingRect();
    return QRect(view->viewport()->mapToGlobal(inView.topLeft()), inView.size());
}

} // namespace

QRect GoodPathBoxPlace(const QRect& node, const QSize& box, const QRect& screen)
{
    constexpr int gap = 24;
    const int centreX = node.center().x() - box.width() / 2;
    const int centreY = node.center().y() - box.height() / 2;
    const QPoint tries[] = {
        {centreX, node.bottom() + 1 + gap},             // below
        {centreX, node.top() - gap - box.height()},     // above
        {node.right() + 1 + gap, centreY},              // right
        {node.left() - gap - box.width(), centreY},     // left
    };
    // Kept on the screen along the side it sits on; the first that then
    // leaves the node clear is taken.
    const int maxX = std::max(screen.left(), screen.right() + 1 - box.width());
    const int maxY = std::max(screen.top(), screen.bottom() + 1 - box.height());
    auto onScreen = [&](QPoint p) {
        p.setX(std::clamp(p.x(), screen.left(), maxX));
        p.setY(std::clamp(p.y(), screen.top(), maxY));
        return QRect(p, box);
    };
    for (const QPoint& p : tries) {
        const QRect place = onScreen(p);
        if (!place.intersects(node))
            return place;
    }
    return onScreen(tries[0]);
}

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
    // The box goes beside the node it asks about, not over it.
    DialogContext context = context_;
    context.Exec = [this, &node, run = context_.Exec](QDialog& box) {
        PlaceBesideNode(box, node);
        return run ? run(box) : box.exec();
    };
    const DialogPick pick = RunNodePathBox(context, node.NodeName, node.InLinks, value, canGoBack);
    editor_.ClearSelection();
    return pick;
}

void WindowRunQuestions::PlaceBesideNode(QDialog& box, const RBDNodeObj& node) const
{
    MainWindow* window = editor_.Window();
    const QRect nodeArea = NodeOnScreen(editor_, node);
    if (!window || nodeArea.isEmpty() || !window->screen())
        return;
    box.adjustSize();
    // The frame the window manager adds, as it gave the main window.
    const QSize frame = window->isVisible() ? window->frameGeometry().size() - window->size()
                                            : QSize(0, 0);
    const QRect place = GoodPathBoxPlace(nodeArea, box.size() + frame,
                                         window->screen()->availableGeometry());
    box.move(place.topLeft());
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
        // The diagram passed its checks: from here on nothing is selected.
        editor_.ClearSelection();
        if (editor_.SimState.AoSampleInterval != 0.0)
            record.SampleInterval = editor_.SimState.AoSampleInterval;
    }
    const DialogPick pick = RunSimOptionsBox(*box_, context_, record);
    if (pick == DialogPick::OK)
        editor_.SimState.AoSampleInterval = record.SampleInterval;
    return pick;
}

// ---- the command ---------------------------------------------------------------------------

void Simulate(Editor& editor)
{
    if (editor.SimState.Simulating)
        return;
    Document& doc = editor.Doc();
    MainMenu* menu = editor.MenuBar();
    if (menu)
        menu->DisableAllItems();
    editor.SetEditState(EditBusy);
    SimulateEnd end(editor);
    MainWindow* window = editor.Window();

    EditorDialogs dialogs(editor);
    SimScreen screen(editor, dialogs);
    WindowRunQuestions questions(editor, dialogs.Context);
    std::ostringstream diagnostics;
    if (window)
        window->SetWaitCursor(true);
    RunPreparation prep = PrepareSimulation(doc, screen.Host(), questions, diagnostics);
    if (window)
        window->SetWaitCursor(false);
    // Once the diagram passed its checks nothing stays selected (a loop found
    // in it or a cancelled question included).
    if (prep.StoppedAt != PipelineStep::DiagramChecks)
        editor.ClearSelection();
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
    editor.SimState.ResultsAvailable = 0;
    editor.SimState.FinalResultsTable.reset();
    editor.SimState.ResultsNumPools = 0;

    editor.SimState.Simulating = 1;
    SimScreen::Setup setup;
    setup.TimeScale = run.TimeScale;
    setup.GraphShown = run.AoGraphShown;
    setup.GraphKind = run.AoGraphKind;
    setup.StopValue = run.StopValue;
    screen.Open(sim, setup);
    if (editor.SimState.SimScreenOpened)
        editor.SimState.SimScreenOpened(screen);

    editor.SetEditState(EditBusy);

    // The editor's screen and view back, the diagram as the user drew it.
    auto giveBackEditor = [&] {
        screen.Close();
        doc.Companion.Zoom = questions.SavedZoom;
        editor.SimState.Simulating = 0;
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
    };
    {
        std::exception_ptr kept;
        editor.SimState.KeepFatal = [&kept, &screen](std::exception_ptr fatal) {
            if (!kept)
                kept = fatal;
            // The screen's guard keeps it for the kernel's next step or the
            // end of the final wait.
            screen.Guarded({}, [&fatal] { std::rethrow_exception(fatal); });
        };
        try {
            run.Run();
            // Kept, but the runs ended without a step or final wait to throw
            // it in.
            if (kept)
                std::rethrow_exception(kept);
        } catch (...) {
            // The runs stopped on an exception: the program ends (a fatal
            // error) or the editor goes on, either way with the simulation
            // screen down and the editor's view in the document, which a
            // save writes.
            editor.SimState.KeepFatal = nullptr;
            ShowNodesAsDrawn(doc);
            giveBackEditor();
            throw;
        }
        editor.SimState.KeepFatal = nullptr;
    }

    // A model closed from the final wait (the program ends) takes no results
    // with it.
    if (!editor.Closed && sim.ResultsAvailable && sim.FinalResultsTable) {
        editor.SimState.ResultsAvailable = 1;
        editor.SimState.FinalResultsTable = sim.FinalResultsTable;
        editor.SimState.ResultsNumPools = sim.NumPools();
    }
    giveBackEditor();
    if (menu) {
        menu->DisableItems(MenuGroup::NodeAo);
        menu->DisableAllItems();
    }
}

} // namespace kelvor
