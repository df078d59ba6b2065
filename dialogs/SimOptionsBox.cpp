/*
 * Runs a modal dialog that edits a RunOptionsRecord. Fill copies the record into the form's value
 * boxes, check boxes and radio groups. Read builds a fresh record from the same controls, and
 * RunSimOptionsBox repeats run and check until OK ends with a number in every enabled value box.
 * One table of member-pointer pairs links each check box to its integer switch, so Fill and Read
 * walk the same list. Three private slots keep dependent controls enabled or visible as the user
 * clicks, and Fill applies the same rules itself, since setting a control does not emit clicked.
 */
#include "dialogs/SimOptionsBox.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QPushButton>

#include <utility>

#include "dialogs/ButtonRow.h"
#include "dialogs/FormSupport.h"
#include "dialogs/ValueBox.h"
#include "ui_SimOptionsBox.h"

namespace kelvor {

namespace {

// The check boxes and the run option each one sets.
struct SwitchBox {
    // A pointer to a member of the generated form, so one constexpr table serves the ui_ of any
    // dialog instance.
    QCheckBox* Ui::SimOptionsBox::*box;
    // The switch is an int: Read stores 1 or 0, while Fill treats any nonzero value as checked.
    int SimOptions::*option;
};

// Fill and Read both iterate this array, so a pair added here round-trips without a change to
// either method; the order of the entries does not matter.
constexpr SwitchBox kSwitchBoxes[] = {
    {&Ui::SimOptionsBox::GraphicsCheckBox, &SimOptions::AnimationOn},
    {&Ui::SimOptionsBox::AoFCheckBox, &SimOptions::AoFileOn},
    {&Ui::SimOptionsBox::MTBCFFCheckBox, &SimOptions::MTBDEFileOn},
    {&Ui::SimOptionsBox::MDTFCheckBox, &SimOptions::MDTFileOn},
    {&Ui::SimOptionsBox::MTBMFCheckBox, &SimOptions::MTBMFileOn},
    {&Ui::SimOptionsBox::MRTFCheckBox, &SimOptions::MRTFileOn},
    {&Ui::SimOptionsBox::FailTimesCheckBox, &SimOptions::FailureTimesFileOn},
    {&Ui::SimOptionsBox::RepairTimesCheckBox, &SimOptions::DownTimesFileOn},
    {&Ui::SimOptionsBox::EventsCheckBox, &SimOptions::EventLogOn},
    {&Ui::SimOptionsBox::SparesCheckBox, &SimOptions::SpareReportOn},
    {&Ui::SimOptionsBox::EOROutCheckBox, &SimOptions::EndOfRunReportOn},
    {&Ui::SimOptionsBox::EndSimTimesCheckBox, &SimOptions::EndSimTimeFileOn},
    {&Ui::SimOptionsBox::AvailPlotBox, &SimOptions::AoPlotFileOn},
    {&Ui::SimOptionsBox::NodeAvailBox, &SimOptions::NodeReportOn},
    {&Ui::SimOptionsBox::CostReportBox, &SimOptions::CostAnalysisOn},
    {&Ui::SimOptionsBox::NodeAnal, &SimOptions::NodeStatsOn},
    {&Ui::SimOptionsBox::AvailGraphBox, &SimOptions::AoGraphOn},
};

// Ids for the buttons of the exclusive groups; the methods here query the radio buttons directly
// and never ask a group for an id.
constexpr int kTimeButton = 8461;
constexpr int kFailButton = 8462;
// The three graph buttons get base + 1, + 2 and + 3, the same 1, 2 and 3 that Fill and Read use
// for AoGraphKind (per trial, interval, multi-run).
constexpr int kGraphButtonBase = 9110;
constexpr int kDebugButton = 9551;
constexpr int kStandardButton = 9552;

// Enables or disables every widget in the list alike.
void SetUsable(std::initializer_list<QWidget*> widgets, bool usable)
{
    for (QWidget* w : widgets)
        w->setEnabled(usable);
}

} // namespace

// Builds the form and groups its radio buttons; Fill must run before the dialog is shown, since
// only it loads a record.
SimBoxObj::SimBoxObj(const DialogContext& context, bool phaseSimulationAvailable)
    : QDialog(context.Parent), context_(context), phaseAvailable_(phaseSimulationAvailable),
      ui_(std::make_unique<Ui::SimOptionsBox>())
{
    Ui::SimOptionsBox& ui = *ui_;
    ui.setupUi(this);

    // Each group is parented to the dialog and exclusive by default, so a click on one radio
    // unchecks the others of its group, and Qt deletes the group with the dialog.
    auto* stop = new QButtonGroup(this);
    stop->addButton(ui.TimeRadButton, kTimeButton);
    stop->addButton(ui.FailRadButton, kFailButton);
    auto* graph = new QButtonGroup(this);
    graph->addButton(ui.PerTrialButton, kGraphButtonBase + 1);
    graph->addButton(ui.IntervalButton, kGraphButtonBase + 2);
    graph->addButton(ui.MultiRunButton, kGraphButtonBase + 3);
    // A starting pick, so the graph group is never without a checked button before Fill runs.
    ui.PerTrialButton->setChecked(true);
    auto* colours = new QButtonGroup(this);
    colours->addButton(ui.DebugRadButton, kDebugButton);
    colours->addButton(ui.StandardRadButton, kStandardButton);
    // Without phases the box cannot be ticked by the user, and Fill also forces it unchecked.
    ui.PhaseSimBox->setEnabled(phaseAvailable_);

    // The reactions follow the user's picks; Fill sets the same states itself.
    connect(ui.TimeRadButton, &QRadioButton::clicked, this, &SimBoxObj::StopRuleChanged);
    connect(ui.FailRadButton, &QRadioButton::clicked, this, &SimBoxObj::StopRuleChanged);
    connect(ui.GraphicsCheckBox, &QCheckBox::clicked, this, &SimBoxObj::AnimationChanged);
    connect(ui.AvailGraphBox, &QCheckBox::clicked, this, &SimBoxObj::GraphChanged);
    // The OK, Cancel and Help buttons are handed to the shared setup along with this box's help
    // topic.
    ButtonRow row;
    row.Ok = ui.OKButton;
    row.Cancel = ui.CancelButton;
    row.Help = ui.HelpButton;
    row.HelpId = HelpTopic;
    SetUpButtonRow(*this, context_, row);
}

// Defaulted here, where Ui::SimOptionsBox is a complete type, as std::unique_ptr needs to destroy
// it.
SimBoxObj::~SimBoxObj() = default;

void SimBoxObj::Fill(const RunOptionsRecord& r)
{
    Ui::SimOptionsBox& ui = *ui_;
    SetValue(*ui.SimRunsValBox, r.Runs);
    SetValue(*ui.SimLengthValBox, r.SimLength);
    SetValue(*ui.StartTimeValBox, r.StatsStartTime);
    SetValue(*ui.SimFailValBox, r.SimFailures);
    SetValue(*ui.StartFailValBox, r.StatsStartFailures);
    SetValue(*ui.TimeSliceValBox, r.TimeSlice);
    SetValue(*ui.SampleBox, r.SampleInterval);
    // Each switch drives one check box; for example, AoFileOn = 5 shows AoFCheckBox checked.
    for (const SwitchBox& s : kSwitchBoxes)
        (ui.*s.box)->setChecked(r.Switches.*s.option != 0);
    (r.StopByTime ? ui.TimeRadButton : ui.FailRadButton)->setChecked(true);
    (r.DebugColors ? ui.DebugRadButton : ui.StandardRadButton)->setChecked(true);
    // Any kind other than 2 or 3 shows per trial, so a record holding 0 or 7 reads back from Read
    // as 1.
    switch (r.AoGraphKind) {
    case 2:
        ui.IntervalButton->setChecked(true);
        break;
    case 3:
        ui.MultiRunButton->setChecked(true);
        break;
    default:
        ui.PerTrialButton->setChecked(true);
        break;
    }
    // With phases unavailable the box stays unchecked whatever the record says, so Read then
    // returns false.
    ui.PhaseSimBox->setChecked(phaseAvailable_ && r.PhaseSimulation);

    // The states are set here directly because setChecked above emits no clicked signal, so
    // StopRuleChanged would not run.
    const bool byTime = r.StopByTime;
    SetUsable({ui.SimLengthValBox, ui.StartTimeValBox, ui.StartLabel1}, byTime);
    SetUsable({ui.SimFailValBox, ui.StartFailValBox, ui.StartLabel2}, !byTime);
    SetUsable({ui.AvailPlotBox, ui.AvailGraphBox, ui.SampleBox}, byTime);
    // Called for the same reason: the graphics and graph boxes were set by code, not clicked.
    AnimationChanged();
    GraphChanged();
}

// Builds a fresh record, so any field not assigned below keeps RunOptionsRecord's default; greyed
// value boxes are still read.
RunOptionsRecord SimBoxObj::Read() const
{
    const Ui::SimOptionsBox& ui = *ui_;
    RunOptionsRecord r;
    r.Runs = ValueOf(*ui.SimRunsValBox);
    r.StopByTime = ui.TimeRadButton->isChecked();
    r.SimLength = ValueOf(*ui.SimLengthValBox);
    r.StatsStartTime = ValueOf(*ui.StartTimeValBox);
    r.SimFailures = ValueOf(*ui.SimFailValBox);
    r.StatsStartFailures = ValueOf(*ui.StartFailValBox);
    r.SampleInterval = ValueOf(*ui.SampleBox);
    r.TimeSlice = ValueOf(*ui.TimeSliceValBox);
    // Maps the checked graph button back to 1, 2 or 3; per trial, or no check at all, gives 1.
    r.AoGraphKind = ui.IntervalButton->isChecked()   ? 2
                    : ui.MultiRunButton->isChecked() ? 3
                                                     : 1;
    r.DebugColors = ui.DebugRadButton->isChecked();
    r.PhaseSimulation = ui.PhaseSimBox->isChecked();
    for (const SwitchBox& s : kSwitchBoxes)
        r.Switches.*s.option = (ui.*s.box)->isChecked() ? 1 : 0;
    return r;
}

// Runs on a click of either stop-rule radio.
void SimBoxObj::StopRuleChanged()
{
    Ui::SimOptionsBox& ui = *ui_;
    const bool byTime = ui.TimeRadButton->isChecked();
    SetUsable({ui.SimLengthValBox, ui.StartLabel1, ui.StartTimeValBox}, byTime);
    SetUsable({ui.SimFailValBox, ui.StartLabel2, ui.StartFailValBox}, !byTime);
    // Runs only on a switch to stopping by failures; switching back to time does not restore the
    // earlier ticks.
    if (!byTime) {
        // A run stopped by failures has no time axis: no plot file, no graph.
        ui.AvailPlotBox->setChecked(false);
        ui.AvailGraphBox->setChecked(false);
        // The unchecks above came from code and emit no clicked signal, so the graph options are
        // hidden here explicitly.
        GraphChanged();
    }
    SetUsable({ui.AvailPlotBox, ui.AvailGraphBox, ui.SampleBox}, byTime);
}

// The time-slice controls are usable only while animation is on.
void SimBoxObj::AnimationChanged()
{
    Ui::SimOptionsBox& ui = *ui_;
    SetUsable({ui.TimeSliceValBox, ui.TimeSliceLabel1, ui.TimeSliceLabel2},
              ui.GraphicsCheckBox->isChecked());
}

// The graph-kind buttons and their title are hidden, not disabled, while the graph is off.
void SimBoxObj::GraphChanged()
{
    Ui::SimOptionsBox& ui = *ui_;
    const bool shown = ui.AvailGraphBox->isChecked();
    ui.GraphOption->setVisible(shown);
    ui.GraphOptTitle->setVisible(shown);
}

// Walks the seven value boxes in fixed order and collects one message per enabled box whose value
// reads as no number.
std::vector<std::string> SimBoxObj::NumberErrors(QLineEdit** first) const
{
    const Ui::SimOptionsBox& ui = *ui_;
    const struct {
        QLineEdit* box;
        const char* field;
    } boxes[] = {{ui.SimRunsValBox, "Number of runs"},
                 {ui.SimLengthValBox, "Stop time"},
                 {ui.StartTimeValBox, "Start statistics at time"},
                 {ui.SimFailValBox, "Stop after system failures"},
                 {ui.StartFailValBox, "Start statistics after failures"},
                 {ui.TimeSliceValBox, "Time slice"},
                 {ui.SampleBox, "Availability sample interval"}};
    std::vector<std::string> messages;
    for (const auto& b : boxes) {
        // A greyed box is not the stop rule's or keeps what the program put there.
        if (!b.box->isEnabled() || !IsNoNumber(ValueOf(*b.box)))
            continue;
        // Only the first refused box is stored, so focus goes to the topmost one.
        if (first && messages.empty())
            *first = b.box;
        messages.push_back(NotANumberMessage(b.field));
    }
    return messages;
}

// Fill runs once, before the loop, so a refused pass reopens with the user's text; a cancel
// returns without touching record.
DialogPick RunSimOptionsBox(SimBoxObj& box, const DialogContext& context,
                            RunOptionsRecord& record)
{
    box.Fill(record);
    for (;;) {
        if (context.Run(box) != QDialog::Accepted)
            return DialogPick::Cancel;
        // A box that holds no number is refused here, with the text left in it.
        QLineEdit* first = nullptr;
        const std::vector<std::string> refused = box.NumberErrors(&first);
        if (refused.empty())
            break;
        ShowErrors(context, refused);
        // first is set here, since a non-empty list means NumberErrors stored its first box.
        FocusValueBox(*first);
    }
    record = box.Read();
    return DialogPick::OK;
}

} // namespace kelvor
