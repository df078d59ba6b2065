/*
 * Runs the event properties form. The constructor wires the button row and the stream radio
 * buttons, and Fill and Read copy an EventsBoxRecord into and out of the widgets.
 * ShowEventProperties loops the modal dialog with the checks from EventEdit until they pass or the
 * user cancels.
 */
#include "dialogs/EventsBox.h"

#include "dialogs/ButtonRow.h"
#include "dialogs/DialogContext.h"
#include "dialogs/FormSupport.h"
#include "model/Block.h"
#include "ui_EventPropBox.h"

namespace kelvor {

EventsBoxObj::EventsBoxObj(const DialogContext& ctx, QWidget* parent)
    : QDialog(parent), ui_(std::make_unique<Ui::EventPropBox>())
{
    ui_->setupUi(this);
    ButtonRow row = RowButtons(*ui_->buttonBox);
    row.HelpId = EventPropBoxHelpId;
    SetUpButtonRow(*this, ctx, row);
    connect(ui_->SystemRadButton, &QAbstractButton::clicked, this, [this] { StreamChosen(); });
    connect(ui_->IndepRadButton, &QAbstractButton::clicked, this, [this] { StreamChosen(); });
    ui_->tabWidget->setCurrentWidget(ui_->GenTab);
}

EventsBoxObj::~EventsBoxObj() = default;

void EventsBoxObj::StreamChosen()
{
    const bool system = ui_->SystemRadButton->isChecked();
    ui_->SystemComboBox->setVisible(system);
    ui_->IndepFComboBox->setVisible(!system);
}

void EventsBoxObj::Fill(const EventsBoxRecord& r)
{
    ui_->EventName->setText(QString::fromStdString(r.Name));
    SetValue(*ui_->ProbVal, r.Probability);
    (r.SystemStream ? ui_->SystemRadButton : ui_->IndepRadButton)->setChecked(true);
    ui_->SystemComboBox->setCurrentText(QString::fromStdString(r.SystemLetter));
    ui_->IndepFComboBox->setCurrentText(QString::fromStdString(r.IndepStream));
    // setChecked does not emit clicked, so the combo box visibility is set here rather than by the
    // connected slot.
    StreamChosen();
    ui_->CharChange->setChecked(r.UsesPhases != 0);
    SetValue(*ui_->InitCost, r.InitCost);
    SetValue(*ui_->SuccessCost, r.SuccessCost);
    SetValue(*ui_->FailCost, r.FailCost);
}

EventsBoxRecord EventsBoxObj::Read() const
{
    EventsBoxRecord r;
    r.Name = ui_->EventName->text().toStdString();
    r.Probability = ValueOf(*ui_->ProbVal);
    r.SystemStream = ui_->SystemRadButton->isChecked();
    r.SystemLetter = ui_->SystemComboBox->currentText().toStdString();
    r.IndepStream = ui_->IndepFComboBox->currentText().toStdString();
    r.UsesPhases = ui_->CharChange->isChecked() ? 1 : 0;
    r.InitCost = ValueOf(*ui_->InitCost);
    r.SuccessCost = ValueOf(*ui_->SuccessCost);
    r.FailCost = ValueOf(*ui_->FailCost);
    return r;
}

bool ShowEventProperties(const DialogContext& ctx, Document& doc, RBDBlockObj& event)
{
    EventsBoxObj box(ctx, ctx.Parent);
    box.Fill(LoadEventRecord(event));
    // The first run focuses the name; each later run focuses the first control that failed.
    int focus = EventNameId;
    for (;;) {
        FocusControl(box, focus);
        if (ctx.Run(box) != QDialog::Accepted)
            return false;
        EventsBoxRecord record = box.Read();
        // Five is the most messages one check pass can add: the name, the probability and three
        // costs.
        ErrorList errors(5);
        focus = CheckEventRecord(event, record, errors);
        if (errors.Count() == 0) {
            ApplyEventRecord(doc, event, record);
            return true;
        }
        // The refilled form shows the values CheckEventRecord put back, and the alert then lists
        // every failure before the dialog runs again.
        box.Fill(record);
        ShowErrors(ctx, errors.Messages());
    }
}

} // namespace kelvor
