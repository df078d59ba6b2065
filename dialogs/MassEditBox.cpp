/*
 * Binds the mass edit form to a MassEditRecord. The constructor sets up the button row with help
 * topic 955, links each check box to the control it governs, hides the pages of kinds the
 * selection lacks, and fills the defaults. Fill and Read move the record into and out of the
 * widgets. ShowMassEdit runs the box until Cancel or until the record passes its check, and then
 * applies that record to the selection.
 */
#include "dialogs/MassEditBox.h"

#include "dialogs/ButtonRow.h"
#include "dialogs/DialogContext.h"
#include "dialogs/FormSupport.h"
#include "ui_MassEditBox.h"

namespace kelvor {

namespace {

// Each check box greys its companion while it is unchecked.
void Companion(QAbstractButton* check, QWidget* companion)
{
    // The companion's state is set once from the check box and then follows each toggle, so a
    // later Fill that checks a box also enables its companion.
    companion->setEnabled(check->isChecked());
    QObject::connect(check, &QAbstractButton::toggled, companion, &QWidget::setEnabled);
}

} // namespace

MassEditBoxObj::MassEditBoxObj(const DialogContext& ctx, const MassEditKinds& kinds, QWidget* parent)
    : QDialog(parent), ui_(std::make_unique<Ui::MassEditBox>())
{
    ui_->setupUi(this);
    ButtonRow row = RowButtons(*ui_->buttonBox);
    row.HelpId = MassEditBoxHelpId;
    row.CancelName = "cancel";
    SetUpButtonRow(*this, ctx, row);
    Companion(ui_->SysDepBox, ui_->DependRadBox);
    Companion(ui_->BReqPhaseBox, ui_->BPhaseRadBox);
    Companion(ui_->BSysStreamBox, ui_->BSysComboBox);
    Companion(ui_->SuccessBox, ui_->SuccessValBox);
    Companion(ui_->EReqPhaseBox, ui_->EPhaseRadBox);
    Companion(ui_->ESysStreamBox, ui_->ESysComboBox);
    Companion(ui_->NReqPhaseBox, ui_->NPhaseRadBox);
    // Companions are set up before Fill, so the default record's unchecked boxes start with greyed
    // companions.
    Companion(ui_->SetKBox, ui_->SetKRadBox);
    QTabWidget& tabs = *ui_->tabWidget;
    // A page's tab is hidden when its kind count is zero; a selection of event blocks alone shows
    // only the event page.
    tabs.setTabVisible(tabs.indexOf(ui_->BlockTab), kinds.Blocks > 0);
    tabs.setTabVisible(tabs.indexOf(ui_->EventTab), kinds.Events > 0);
    tabs.setTabVisible(tabs.indexOf(ui_->NodeTab), kinds.ConnectNodes > 0);
    Fill(MassEditRecord());
}

MassEditBoxObj::~MassEditBoxObj() = default;

void MassEditBoxObj::Fill(const MassEditRecord& r)
{
    Ui::MassEditBox& u = *ui_;
    u.SysDepBox->setChecked(r.SysDep);
    (r.Independent ? u.IndependentButton : u.DependentButton)->setChecked(true);
    u.BReqPhaseBox->setChecked(r.BReqPhase);
    (r.BUsesPhases ? u.BPhaseOnButton : u.BPhaseOffButton)->setChecked(true);
    u.BSysStreamBox->setChecked(r.BSysStream);
    u.BSysComboBox->setCurrentText(QString::fromStdString(r.BStream));
    u.InfSpareBox->setChecked(r.InfSpare);
    u.NoRepairBox->setChecked(r.NoRepair);
    u.SuccessBox->setChecked(r.Success);
    SetValue(*u.SuccessValBox, r.Probability);
    u.EReqPhaseBox->setChecked(r.EReqPhase);
    (r.EUsesPhases ? u.EPhaseOnButton : u.EPhaseOffButton)->setChecked(true);
    u.ESysStreamBox->setChecked(r.ESysStream);
    u.ESysComboBox->setCurrentText(QString::fromStdString(r.EStream));
    u.NReqPhaseBox->setChecked(r.NReqPhase);
    (r.NUsesPhases ? u.NPhaseOnButton : u.NPhaseOffButton)->setChecked(true);
    u.SetKBox->setChecked(r.SetK);
    (r.KOfOne ? u.KOfOneButton : u.KAllButton)->setChecked(true);
}

MassEditRecord MassEditBoxObj::Read() const
{
    const Ui::MassEditBox& u = *ui_;
    MassEditRecord r;
    r.SysDep = u.SysDepBox->isChecked();
    // Each two-choice setting is read from its first button only; the flag is false whenever that
    // button is unchecked.
    r.Independent = u.IndependentButton->isChecked();
    r.BReqPhase = u.BReqPhaseBox->isChecked();
    r.BUsesPhases = u.BPhaseOnButton->isChecked();
    r.BSysStream = u.BSysStreamBox->isChecked();
    r.BStream = u.BSysComboBox->currentText().toStdString();
    r.InfSpare = u.InfSpareBox->isChecked();
    r.NoRepair = u.NoRepairBox->isChecked();
    r.Success = u.SuccessBox->isChecked();
    // The value is read as the box holds it; CheckMassEditRecord decides what a non-number or
    // out-of-range value means.
    r.Probability = ValueOf(*u.SuccessValBox);
    r.EReqPhase = u.EReqPhaseBox->isChecked();
    r.EUsesPhases = u.EPhaseOnButton->isChecked();
    r.ESysStream = u.ESysStreamBox->isChecked();
    r.EStream = u.ESysComboBox->currentText().toStdString();
    r.NReqPhase = u.NReqPhaseBox->isChecked();
    r.NUsesPhases = u.NPhaseOnButton->isChecked();
    r.SetK = u.SetKBox->isChecked();
    r.KOfOne = u.KOfOneButton->isChecked();
    return r;
}

bool ShowMassEdit(const DialogContext& ctx, Document& doc, const std::vector<DiagramItem*>& selection)
{
    // The box is built once and reused on every pass, so after a failed check it reopens with the
    // user's other choices intact.
    MassEditBoxObj box(ctx, ScanMassEditSelection(doc, selection), ctx.Parent);
    for (;;) {
        // Cancel applies nothing, so nothing needs checking.
        if (ctx.Run(box) != QDialog::Accepted)
            return false;
        MassEditRecord record = box.Read();
        const std::string message = CheckMassEditRecord(record);
        if (message.empty()) {
            ApplyMassEditRecord(doc, selection, record);
            return true;
        }
        // The record goes back into the box before the alert, so the reset probability of 0.8 is
        // already shown when the dialog runs again.
        box.Fill(record);
        ctx.Alert({message}, false, false, true);
    }
}

} // namespace kelvor
