/*
 * Puts the widget-free node logic of NodeEdit into a Qt dialog. NodeBoxObj moves a NodeBoxRecord
 * in and out of the form: Fill shows one and remembers it, Read builds one from the widgets on top
 * of the remembered enabled states, and a role button click runs Read, NodeRoleChosen and Fill in
 * turn. ShowNodeProperties loops through load, run, read and check. It then either applies the
 * record, or refills the form, shows the errors and runs again with focus on the first failing
 * control.
 */
#include "dialogs/NodeBox.h"

#include "dialogs/ButtonRow.h"
#include "dialogs/DialogContext.h"
#include "dialogs/FormSupport.h"
#include "model/Document.h"
#include "model/Node.h"
#include "ui_NodeDetailsBox.h"

namespace kelvor {

NodeBoxObj::NodeBoxObj(const DialogContext& ctx, const NodeBoxSetup& setup, QWidget* parent)
    : QDialog(parent), ui_(std::make_unique<Ui::NodeDetailsBox>()), setup_(setup)
{
    ui_->setupUi(this);
    ButtonRow row = RowButtons(*ui_->buttonBox);
    row.HelpId = NodeDetailsBoxHelpId;
    SetUpButtonRow(*this, ctx, row);
    connect(ui_->StartButton, &QAbstractButton::clicked, this, [this] { RoleChosen(StartButtonId); });
    connect(ui_->ConnectButton, &QAbstractButton::clicked, this,
            [this] { RoleChosen(ConnectButtonId); });
    connect(ui_->EndButton, &QAbstractButton::clicked, this, [this] { RoleChosen(EndButtonId); });
}

NodeBoxObj::~NodeBoxObj() = default;

void NodeBoxObj::RoleChosen(int role)
{
    // Read first, so the record carries the start and end button states from shown_, which
    // NodeRoleChosen leaves untouched.
    NodeBoxRecord r = Read();
    NodeRoleChosen(setup_, r, role);
    Fill(r);
}

void NodeBoxObj::Fill(const NodeBoxRecord& r)
{
    shown_ = r;
    // Any role other than start or end checks the connect button.
    QAbstractButton* role = r.Role == StartButtonId ? static_cast<QAbstractButton*>(ui_->StartButton)
                            : r.Role == EndButtonId ? ui_->EndButton
                                                    : ui_->ConnectButton;
    role->setChecked(true);
    ui_->StartButton->setEnabled(r.StartEnabled);
    ui_->EndButton->setEnabled(r.EndEnabled);
    ui_->NodeName->setText(QString::fromStdString(r.Name));
    ui_->NodeName->setEnabled(r.NameEnabled);
    SetValue(*ui_->NodeNum, r.Number);
    ui_->NodeNum->setEnabled(r.NumberEnabled);
    SetValue(*ui_->PathsReqBox, r.K);
    ui_->PathsReqBox->setEnabled(r.KEnabled);
    ui_->PathsReqText->setEnabled(r.KEnabled);
    ui_->PhaseBox->setChecked(r.UsesPhases != 0);
    ui_->PhaseBox->setEnabled(r.PhaseEnabled);
    ui_->PhaseText1->setEnabled(r.PhaseEnabled);
    ui_->PhaseText2->setEnabled(r.PhaseEnabled);
}

NodeBoxRecord NodeBoxObj::Read() const
{
    // Starts from shown_ because enabled states are never read back from the widgets; only the
    // values and the chosen role come from the form.
    NodeBoxRecord r = shown_;
    r.Role = ui_->StartButton->isChecked() ? StartButtonId
             : ui_->EndButton->isChecked() ? EndButtonId
                                           : ConnectButtonId;
    r.Name = ui_->NodeName->text().toStdString();
    r.Number = ValueOf(*ui_->NodeNum);
    r.K = ValueOf(*ui_->PathsReqBox);
    r.UsesPhases = ui_->PhaseBox->isChecked() ? 1 : 0;
    return r;
}

bool ShowNodeProperties(const DialogContext& ctx, Document& doc, RBDNodeObj& node, int type)
{
    const NodeBoxSetup setup = SetUpNodeBox(doc, node, type);
    NodeBoxObj box(ctx, setup, ctx.Parent);
    box.Fill(LoadNodeRecord(doc, setup));
    int focus = NodeNameId;
    for (;;) {
        FocusControl(box, focus);
        if (ctx.Run(box) != QDialog::Accepted)
            return false;
        NodeBoxRecord record = box.Read();
        ErrorList errors(3);
        focus = CheckNodeRecord(setup, record, errors);
        if (errors.Count() == 0) {
            ApplyNodeRecord(doc, node, setup, record);
            return true;
        }
        // Shows the record as CheckNodeRecord left it, with failing boxes put back, e.g. an
        // out-of-range number replaced by the node's connect number.
        box.Fill(record);
        ShowErrors(ctx, errors.Messages());
        // Falls back to the name box when the check named no control.
        if (focus == 0)
            focus = NodeNameId;
    }
}

} // namespace kelvor
