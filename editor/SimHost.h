#pragma once
// The simulation's way out while the simulation screen is up (EngineHost):
// alerts, output file names and sounds through the editor, the status panes
// of the main window, the screen's face, charts and finished state, the
// negative-draw warning in the editor's dialog context, and the kernel's step
// hook and the final wait through the screen's pacer.

#include "engine/EngineHost.h"

namespace kelvor {

class Editor;
class SimPacer;
class SimScreen;
struct EditorDialogs;

class SimHost : public EngineHost {
public:
    SimHost(SimScreen& screen, SimPacer& pacer, Editor& editor, EditorDialogs& dialogs);

    int ShowAlert(const std::vector<std::string>& lines, bool offerCancel, bool yesNo,
                  bool isError) override;
    std::string AskOutputFileName(const std::string& title) override;
    void SetStatusPane(int pane, const std::string& text) override;
    void SetFace(int face) override;
    bool StatusDisplayOn() const override;
    void ClearChartData(ChartId chart, int dataSet) override;
    void AddChartPoint(ChartId chart, int dataSet, double x, double y) override;
    void RedrawChart(ChartId chart) override;
    void SetFinishedState() override;
    void PlaySound(const std::string& file) override;
    bool ShowNegativeDrawWarning() override;
    void SetArrowCursor() override;
    void Step(double dueTime) override;
    // Unanimated runs: the event pump only takes the user's requests, which end
    // the run at some step of the user's choosing, not at an exact instant; a
    // wait of 0 may then go on in the same step. Animated runs are paced.
    bool StepChangesRun() const override;
    void WaitForExit() override;

private:
    SimScreen& screen_;
    SimPacer& pacer_;
    Editor& editor_;
    EditorDialogs& dialogs_;
};

} // namespace kelvor
