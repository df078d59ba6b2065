/*
 * Connects the pools dialog's widgets to a PoolsEditor, which holds the form's state and does the
 * work on the document. Every button, radio button, check box and name pick goes through Pick.
 * Pick copies the widgets into the editor's State, runs one editor operation, then redraws the
 * widgets from State, so the form and State agree after each pick. The constructor adds Create and
 * Delete to the button row, makes Create the default button, and sends Close through the editor.
 * ShowPoolsBox runs the dialog and reports whether any pool changed.
 */
#include "dialogs/PoolsBox.h"

#include <QPushButton>
#include <QSignalBlocker>

#include "dialogs/ButtonRow.h"
#include "dialogs/DialogContext.h"
#include "dialogs/FormSupport.h"
#include "model/Document.h"
#include "model/Pools.h"
#include "ui_PoolsBox.h"

namespace kelvor {

PoolsBoxObj::PoolsBoxObj(const DialogContext& ctx, Document& doc, QWidget* parent)
    : QDialog(parent), ui_(std::make_unique<Ui::PoolsBox>()), editor_(doc, ctx.Alerts)
{
    ui_->setupUi(this);
    QDialogButtonBox& row = *ui_->buttonBox;
    // ActionRole buttons neither accept nor reject the dialog themselves, so their clicks only
    // reach the editor through the handlers below.
    create_ = row.addButton(tr("C&reate"), QDialogButtonBox::ActionRole);
    create_->setObjectName(QStringLiteral("Create"));
    delete_ = row.addButton(tr("&Delete"), QDialogButtonBox::ActionRole);
    delete_->setObjectName(QStringLiteral("Delete"));
    // Return creates or updates the pool named in the box; Close closes when
    // what it creates has no error.
    ButtonRow buttons = RowButtons(row);
    close_ = buttons.Ok;
    buttons.OkName = "Close";
    buttons.HelpId = PoolsBoxHelpId;
    buttons.Default = create_;
    // Close runs inside Pick so the typed values reach the editor first; the dialog accepts only
    // when Close returns true, so input errors keep it open with the corrected values shown.
    buttons.OnOk = [this] {
        bool closes = false;
        Pick([this, &closes] { closes = editor_.Close(); });
        if (closes)
            accept();
    };
    SetUpButtonRow(*this, ctx, buttons);

    connect(create_, &QPushButton::clicked, this, [this] { Pick([this] { editor_.Create(); }); });
    connect(delete_, &QPushButton::clicked, this, [this] { Pick([this] { editor_.Delete(); }); });
    // All three kind buttons share one handler: ChosenKind reads the button now checked, and
    // KindChosen reloads the names, labels and values for that kind.
    for (QAbstractButton* kind : {static_cast<QAbstractButton*>(ui_->SparePoolButton),
                                  static_cast<QAbstractButton*>(ui_->ColdPoolButton),
                                  static_cast<QAbstractButton*>(ui_->ResourcePoolButton)})
        connect(kind, &QAbstractButton::clicked, this,
                [this] { Pick([this] { editor_.KindChosen(ChosenKind()); }); });
    connect(ui_->NewCheckBox, &QAbstractButton::clicked, this, [this](bool checked) {
        Pick([this, checked] { editor_.NewSparesChecked(checked); });
    });
    connect(ui_->EmerCheckBox, &QAbstractButton::clicked, this, [this](bool checked) {
        Pick([this, checked] { editor_.EmergencyChecked(checked); });
    });
    // The argument reads State.Name, but Pick has already copied the combo's current text into
    // State.Name when the inner lambda runs, so NameChosen gets the name chosen or typed.
    connect(ui_->ComboBox, &QComboBox::activated, this,
            [this] { Pick([this] { editor_.NameChosen(editor_.State.Name); }); });

    // Fill only mirrors State, so Open must reset State and the document's name lists before the
    // form is first drawn.
    editor_.Open();
    Fill();
    ui_->ComboBox->setFocus();
}

PoolsBoxObj::~PoolsBoxObj() = default;

int PoolsBoxObj::ChosenKind() const
{
    // Spare is the fallback whenever neither of the other two is checked.
    if (ui_->ColdPoolButton->isChecked())
        return PoolTypeCold;
    if (ui_->ResourcePoolButton->isChecked())
        return PoolTypeResource;
    return PoolTypeSpare;
}

void PoolsBoxObj::Pick(const std::function<void()>& work)
{
    ReadInto();
    work();
    Fill();
}

void PoolsBoxObj::Fill()
{
    const PoolsBoxState& s = editor_.State;
    QAbstractButton* kind = s.Kind == PoolTypeCold ? static_cast<QAbstractButton*>(ui_->ColdPoolButton)
                            : s.Kind == PoolTypeResource ? ui_->ResourcePoolButton
                                                         : ui_->SparePoolButton;
    kind->setChecked(true);
    {
        // Signals from the combo are blocked while it is cleared, refilled and given its text, so
        // the rebuild reaches no listener.
        const QSignalBlocker block(ui_->ComboBox);
        ui_->ComboBox->clear();
        for (const std::string& name : s.Names)
            ui_->ComboBox->addItem(QString::fromStdString(name));
        ui_->ComboBox->setEditText(QString::fromStdString(s.Name));
    }
    SetValue(*ui_->Value1, s.Value1);
    SetValue(*ui_->Value2, s.Value2);
    SetValue(*ui_->Value3, s.Value3);
    SetValue(*ui_->Value4, s.Value4);
    SetValue(*ui_->PoolCostBox, s.Cost);
    ui_->NewCheckBox->setChecked(s.NewChecked);
    ui_->EmerCheckBox->setChecked(s.EmerChecked);
    ui_->Value2->setEnabled(s.Value2Enabled);
    ui_->Value3->setEnabled(s.Value3Enabled);
    ui_->Value4->setEnabled(s.Value4Enabled);
    ui_->ValLabel1->setText(QString::fromStdString(s.ValLabel1));
    ui_->CostLabel->setText(QString::fromStdString(s.CostLabel));
    // These widgets are used only by spare pools; cold and resource pools hide them and keep
    // Value1 and the cost visible.
    for (QWidget* w : std::initializer_list<QWidget*>{
             ui_->Value2, ui_->Value3, ui_->Value4, ui_->NewCheckBox, ui_->EmerCheckBox,
             ui_->TimeLabel1, ui_->ValLabel2, ui_->TimeLabel2, ui_->ValLabel3})
        w->setVisible(s.SpareGroupShown);
}

void PoolsBoxObj::ReadInto()
{
    // Only the editable fields are read back; labels, enable flags and the name list are set only
    // by the editor.
    PoolsBoxState& s = editor_.State;
    s.Kind = ChosenKind();
    s.Name = ui_->ComboBox->currentText().toStdString();
    s.Value1 = ValueOf(*ui_->Value1);
    s.Value2 = ValueOf(*ui_->Value2);
    s.Value3 = ValueOf(*ui_->Value3);
    s.Value4 = ValueOf(*ui_->Value4);
    s.Cost = ValueOf(*ui_->PoolCostBox);
    s.NewChecked = ui_->NewCheckBox->isChecked();
    s.EmerChecked = ui_->EmerCheckBox->isChecked();
}

bool ShowPoolsBox(const DialogContext& ctx, Document& doc)
{
    // The box lives on the stack, so the editor's PoolsChanged flag is read after Run returns and
    // before the box is destroyed.
    PoolsBoxObj box(ctx, doc, ctx.Parent);
    ctx.Run(box);
    return box.Editor().PoolsChanged;
}

} // namespace kelvor
