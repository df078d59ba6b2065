#pragma once
// An EngineHost without a screen, for the headless driver and the tests: it
// records everything the simulation asks of the outside and answers from a
// policy set beforehand.

#include "engine/EngineHost.h"

#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace kelvor {

class HeadlessHost : public EngineHost {
public:
    using Alert = AlertRecord;
    struct ChartPoint {
        ChartId chart;
        int dataSet;
        double x;
        double y;
    };

    // ---- policy ------------------------------------------------------------------------
    // The answer to every alert (1 OK or Yes, 0 No or Cancel).
    int AlertAnswer = 1;
    // Output file names: taken from this list in order while it has entries;
    // otherwise, when OutputFolder is set, a name made from the prompt in that
    // folder ("Event Log File Name" -> <folder>/EventLog.OUT); otherwise "NoFile".
    std::deque<std::string> OutputFileNames;
    std::filesystem::path OutputFolder;
    // The answer to the negative-draw warning: true ticks "DontShowBox".
    bool NegativeDrawDontShow = false;
    // Whether the main window's status display is on (faces are shown only then).
    bool StatusDisplay = false;
    // Called before every step of the kernel with its due time; a test can
    // request an early end or an abort from here, as the simulation menu does.
    std::function<void(double dueTime)> OnStep;
    // The most kernel steps one simulation may take (0: no bound). A run
    // that should end but does not then stops with sim::StepLimitExceeded,
    // at once, rather than hang a test. The kernel counts the steps, so the
    // bound leaves its shortcuts on.
    long long StepLimit = 0;

    // ---- what was asked ------------------------------------------------------------------
    std::vector<Alert> Alerts;
    std::vector<std::string> FilePrompts;                // titles, in order
    std::map<int, std::string> StatusPanes;              // pane -> text shown last
    std::vector<std::pair<int, std::string>> PaneTexts;  // every text, in order
    std::vector<int> Faces;
    std::vector<ChartPoint> ChartPoints;
    std::vector<std::pair<ChartId, int>> ChartClears;
    int ChartRedraws = 0;
    bool Finished = false;
    std::vector<std::string> Sounds;
    int NegativeDrawWarnings = 0;
    int ArrowCursors = 0;
    int ExitWaits = 0;

    // Points of one data set of one chart, in the order added.
    std::vector<ChartPoint> Points(ChartId chart, int dataSet) const;
    // The first line of every alert, in order.
    std::vector<std::string> AlertTexts() const;

    // ---- EngineHost ------------------------------------------------------------------------
    int ShowAlert(const std::vector<std::string>& lines, bool offerCancel, bool yesNo,
                  bool isError) override;
    std::string AskOutputFileName(const std::string& title) override;
    void SetStatusPane(int pane, const std::string& text) override;
    void SetFace(int face) override;
    bool StatusDisplayOn() const override { return StatusDisplay; }
    void ClearChartData(ChartId chart, int dataSet) override;
    void AddChartPoint(ChartId chart, int dataSet, double x, double y) override;
    void RedrawChart(ChartId chart) override;
    void SetFinishedState() override { Finished = true; }
    void PlaySound(const std::string& file) override { Sounds.push_back(file); }
    bool ShowNegativeDrawWarning() override;
    void SetArrowCursor() override { ++ArrowCursors; }
    void Step(double dueTime) override;
    // Only a test's hook may end the run early or abort it.
    bool StepChangesRun() const override { return static_cast<bool>(OnStep); }
    long long KernelStepLimit() const override { return StepLimit; }
    void WaitForExit() override { ++ExitWaits; }
};

} // namespace kelvor
