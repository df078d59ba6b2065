/*
 * Serves the engine's host calls while the simulation screen is up, passing each one to the
 * editor, its main window, the screen, or the pacer. The host keeps no state of its own beyond the
 * four references. Chart and status calls do nothing when their window is absent, and the kernel's
 * step reaches the pacer unchanged.
 */
#include "editor/SimHost.h"

#include "dialogs/NegExpBox.h"
#include "editor/Editor.h"
#include "editor/EditorDialogs.h"
#include "editor/GraphWindow.h"
#include "editor/MainWindow.h"
#include "editor/SimPacer.h"
#include "editor/SimScreen.h"
#include "editor/Menus.h"
#include "platform/qt/FileChoice.h"

namespace kelvor {

SimHost::SimHost(SimScreen& screen, SimPacer& pacer, Editor& editor, EditorDialogs& dialogs)
    : screen_(screen), pacer_(pacer), editor_(editor), dialogs_(dialogs)
{
}

int SimHost::ShowAlert(const std::vector<std::string>& lines, bool offerCancel, bool yesNo,
                       bool isError)
{
    return EditorAlert(editor_, lines, offerCancel, yesNo, isError);
}

std::string SimHost::AskOutputFileName(const std::string& title)
{
    const std::string path = editor_.FileChooser().SavePath(OutputFileFilter, title);
    // An empty path, as from a cancelled file dialog, is handed on as NoFileName.
    return path.empty() ? std::string(NoFileName) : path;
}

void SimHost::SetStatusPane(int pane, const std::string& text)
{
    // Without a main window the status text is dropped.
    if (MainWindow* window = editor_.Window())
        window->SetStatusPane(pane, QString::fromStdString(text));
}

void SimHost::SetFace(int face)
{
    screen_.ShowFace(face);
}

bool SimHost::StatusDisplayOn() const
{
    return screen_.FacesOn();
}

void SimHost::ClearChartData(ChartId chart, int dataSet)
{
    // The chart calls do nothing while the screen has no graph window.
    if (graphWindowObj* graph = screen_.GraphWindow())
        graph->ClearChartData(chart, dataSet);
}

void SimHost::AddChartPoint(ChartId chart, int dataSet, double x, double y)
{
    if (graphWindowObj* graph = screen_.GraphWindow())
        graph->AddChartPoint(chart, dataSet, x, y);
}

void SimHost::RedrawChart(ChartId chart)
{
    if (graphWindowObj* graph = screen_.GraphWindow())
        graph->RedrawChart(chart);
}

void SimHost::SetFinishedState()
{
    screen_.RunsAreOver();
}

void SimHost::PlaySound(const std::string& file)
{
    // Sound file names are taken relative to the "sounds/" folder.
    editor_.PlaySoundFile(QStringLiteral("sounds/") + QString::fromStdString(file));
}

bool SimHost::ShowNegativeDrawWarning()
{
    return RunNegExpBox(dialogs_.Context);
}

void SimHost::SetArrowCursor()
{
    if (MainWindow* window = editor_.Window())
        window->SetWaitCursor(false);
}

void SimHost::Step(double dueTime)
{
    pacer_.Step(dueTime);
}

bool SimHost::StepChangesRun() const
{
    // True only for animated runs, whose steps are paced against the wall clock.
    return screen_.Animated();
}

void SimHost::WaitForExit()
{
    screen_.FinalWait();
}

} // namespace kelvor
