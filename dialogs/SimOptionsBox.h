#pragma once
// The simulation options box "SimOptionsBox": how the runs go and what they write.
// The Simulate command fills it from a RunOptionsRecord, runs it modally and reads
// it back on OK; the checks of the values belong to the run pipeline. While it is
// open the box keeps its dependent controls usable or not by the stop rule, the
// animation switch and the graph switch.

#include <QDialog>

#include <memory>
#include <string>
#include <vector>

#include "dialogs/DialogContext.h"
#include "engine/RunPipeline.h"

class QLineEdit;

namespace Ui {
class SimOptionsBox;
}

namespace kelvor {

class SimBoxObj : public QDialog {
    Q_OBJECT
public:
    // `phaseSimulationAvailable`: the model has phases and some element uses
    // them; otherwise "PhaseSimBox" stays inactive.
    SimBoxObj(const DialogContext& context, bool phaseSimulationAvailable);
    ~SimBoxObj() override;

    // Shows the record in the controls and sets the dependent controls to match.
    void Fill(const RunOptionsRecord& record);
    // The controls as a record; the stop rule, the sample interval, the graph
    // kind and the colours included.
    RunOptionsRecord Read() const;

    Ui::SimOptionsBox& Form() { return *ui_; }

    // The messages for the usable value boxes that hold no number, in the box's
    // order; `first` (when given) gets the first such box.
    std::vector<std::string> NumberErrors(QLineEdit** first = nullptr) const;

    // Help topic of the box's help button.
    static constexpr int HelpTopic = 840;

private:
    void StopRuleChanged();
    void AnimationChanged();
    void GraphChanged();

    DialogContext context_;
    bool phaseAvailable_;
    std::unique_ptr<Ui::SimOptionsBox> ui_;
};

// One modal run of the box on `record`: filled, shown, and read back when OK
// ended it with a number in every usable value box (a box holding no number is
// refused and the box shown again as the user left it). The caller keeps `box`
// between the passes of one Simulate so the box reopens as the user left it.
DialogPick RunSimOptionsBox(SimBoxObj& box, const DialogContext& context,
                            RunOptionsRecord& record);

} // namespace kelvor
