/*
 * Shows and edits one block's properties as a dialog over a BlockDetailsLogic, which holds the
 * state of every control by reference name. ShowControls copies those states into the widgets and
 * ReadControls copies the user's input back. Each user pick runs through React: read the input,
 * let the logic react, then show the result. OK runs TryAccept, which reads, checks and shows
 * again, then either points at the first error or keeps the checked record and accepts.
 * ShowBlockDetails builds the dialog, runs it and applies the record to the block only when OK
 * ended it.
 */
#include "dialogs/BlockDetailsBox.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "dialogs/ButtonRow.h"
#include "dialogs/EmpDataBox.h"
#include "dialogs/ErrorList.h"
#include "dialogs/FormSupport.h"
#include "model/Block.h"
#include "model/Document.h"
#include "ui_BlockDetailsBox.h"

namespace kelvor {

namespace {

// The check boxes whose pick opens or closes value boxes.
const char* const ReactingChecks[] = {"LessNew",          "NewCheckBox", "EmerCheckBox",
                                      "ALDTCheckBox",     "ResourceCheckBox", "AutoSwitch",
                                      "ManualSwitch"};

} // namespace

DetailsBoxObj::DetailsBoxObj(const DialogContext& ctx, Document& doc, const RBDBlockObj& block,
                             const std::string& helpTopic, const BlockDetailsInputs& inputs)
    : QDialog(ctx.Parent), ctx_(ctx), inputs_(inputs),
      logic_(doc, block, helpTopic, ctx.Alerts), ui_(new Ui::BlockDetailsBox)
{
    ui_->setupUi(this);
    // Identity, not content, decides the defaults mode: only the document's own default block gets
    // the other object name and title.
    if (&block == doc.DefaultBlock.get()) {
        setObjectName(QStringLiteral("BlockDefaultBox"));
        setWindowTitle(tr("Block Defaults"));
    }
    // OnOk is set, so OK runs TryAccept instead of closing at once, and the dialog closes only
    // when the check passes. A non-empty topic from the logic takes the place of the id as the
    // help page.
    ButtonRow row = RowButtons(*ui_->ButtonBox);
    row.HelpId = 900;
    row.HelpTopic = logic_.HelpTopic();
    row.OnOk = [this] { TryAccept(); };
    SetUpButtonRow(*this, ctx_, row);

    // The form's own captions stay unless the logic changes them.
    for (const ControlSpec& spec : BlockDetailsControls())
        if (spec.Kind == ControlKind::Label)
            logic_.C(spec.Name).Text = qobject_cast<QLabel*>(Control(spec.Name))->text().toStdString();

    logic_.ShowPools = inputs_.ShowPools;
    // The lambda keeps `doc` by reference and `this`, so the document must outlive the dialog; the
    // editor updates the points and the distribution code in place.
    logic_.EditEmpirical = [this, &doc](std::vector<double>& points, int& currentDist) {
        return EditEmpiricalData(ctx_, doc, points, currentDist, inputs_.ChooseEmpiricalFile,
                                 this);
    };

    // Reactions follow the user's picks only (clicked, activated), never the
    // filling of the controls.
    for (const char* name : {"InfRadButton", "PoolRadButton", "ColdRadButton", "CusRadButton"})
        connect(qobject_cast<QAbstractButton*>(Control(name)), &QAbstractButton::clicked, this,
                [this] { React([this] { logic_.PickSparing(); }); });
    for (const char* name : {"SystemRadButton", "IndepRadButton"})
        connect(qobject_cast<QAbstractButton*>(Control(name)), &QAbstractButton::clicked, this,
                [this] { React([this] { logic_.PickStreamChoice(); }); });
    // Each check box reports its own name to PickCheck. The name is copied into a std::string so
    // that the lambda holds its own copy.
    for (const char* name : ReactingChecks) {
        const std::string check = name;
        connect(qobject_cast<QAbstractButton*>(Control(name)), &QAbstractButton::clicked, this,
                [this, check] { React([this, check] { logic_.PickCheck(check); }); });
    }
    connect(ui_->FailCombo, &QComboBox::activated, this,
            [this] { React([this] { logic_.PickFailCombo(); }); });
    connect(ui_->RepairCombo, &QComboBox::activated, this,
            [this] { React([this] { logic_.PickRepairCombo(); }); });
    connect(ui_->PoolComboBox, &QComboBox::activated, this,
            [this] { React([this] { logic_.PickPoolCombo(); }); });
    connect(ui_->PoolsButton, &QPushButton::clicked, this,
            [this] { React([this] { logic_.PickPoolsButton(); }); });
    connect(ui_->DefaultsButton, &QPushButton::clicked, this,
            [this] { React([this] { logic_.PickDefaultsButton(); }); });

    // Load must fill the control states before the first ShowControls, or the widgets would show
    // empty states.
    logic_.Load();
    ShowControls();
    ui_->Tabs->setCurrentIndex(0);
    ui_->BlockLabel->setFocus();
}

DetailsBoxObj::~DetailsBoxObj()
{
    delete ui_;
}

QWidget* DetailsBoxObj::Control(const std::string& name) const
{
    return findChild<QWidget*>(QString::fromStdString(name));
}

void DetailsBoxObj::ShowControls()
{
    for (const ControlSpec& spec : BlockDetailsControls()) {
        const FormControl& c = logic_.C(spec.Name);
        QWidget* w = Control(spec.Name);
        // Tab entries are skipped before the switch, so their enabled and hidden states are never
        // touched here.
        if (spec.Kind == ControlKind::Tab)
            continue;
        switch (spec.Kind) {
        case ControlKind::TextBox:
            qobject_cast<QLineEdit*>(w)->setText(QString::fromStdString(c.Text));
            break;
        case ControlKind::ValueBox:
            // A box that holds no number keeps the user's text.
            SetValue(*qobject_cast<QLineEdit*>(w), c.Value);
            break;
        // The item list is rebuilt only when it differs from what the combo holds, so unchanged
        // lists keep the combo's own state.
        case ControlKind::Combo: {
            auto* combo = qobject_cast<QComboBox*>(w);
            QStringList items;
            for (const std::string& item : c.Items)
                items << QString::fromStdString(item);
            const QString current = QString::fromStdString(c.Text);
            // A value the block holds that is not among the choices is still shown.
            if (!current.isEmpty() && !items.contains(current))
                items << current;
            QStringList shown;
            for (int i = 0; i < combo->count(); ++i)
                shown << combo->itemText(i);
            if (shown != items) {
                combo->clear();
                combo->addItems(items);
            }
            combo->setCurrentIndex(static_cast<int>(items.indexOf(current)));
            break;
        }
        case ControlKind::Check:
            qobject_cast<QAbstractButton*>(w)->setChecked(c.Checked);
            break;
        case ControlKind::Radio: {
            // The button is written only when it differs, which avoids toggling the exclusive
            // group needlessly.
            auto* radio = qobject_cast<QAbstractButton*>(w);
            if (radio->isChecked() != c.Checked) {
                // An exclusive group would refuse to leave every button unchecked.
                radio->setAutoExclusive(false);
                radio->setChecked(c.Checked);
                radio->setAutoExclusive(true);
            }
            break;
        }
        case ControlKind::Label:
            qobject_cast<QLabel*>(w)->setText(QString::fromStdString(c.Text));
            break;
        default:
            break;
        }
        // Every control except a tab takes its enabled and visible state from the logic on each
        // pass.
        w->setEnabled(c.Enabled);
        w->setHidden(!c.Visible);
    }
}

// Labels and tabs are not read back; the other kinds write into the logic's states by the same
// names that ShowControls uses.
void DetailsBoxObj::ReadControls()
{
    for (const ControlSpec& spec : BlockDetailsControls()) {
        FormControl& c = logic_.C(spec.Name);
        QWidget* w = Control(spec.Name);
        switch (spec.Kind) {
        case ControlKind::TextBox:
            c.Text = qobject_cast<QLineEdit*>(w)->text().toStdString();
            break;
        case ControlKind::ValueBox: {
            // The box keeps the exact number until its text is changed.
            const std::string text = qobject_cast<QLineEdit*>(w)->text().toStdString();
            // If the box still shows NumberText of the held value, the held value stays, so a
            // shortened display is never read back over the exact number. Any edit, or an empty
            // held value, is parsed again.
            if (IsNoNumber(c.Value) || text != NumberText(c.Value))
                c.Value = ParseNumber(text);
            break;
        }
        case ControlKind::Combo:
            c.Text = qobject_cast<QComboBox*>(w)->currentText().toStdString();
            break;
        case ControlKind::Check:
        case ControlKind::Radio:
            c.Checked = qobject_cast<QAbstractButton*>(w)->isChecked();
            break;
        default:
            break;
        }
    }
}

// Reading before the reaction lets the logic see what was typed but not yet committed. Showing
// afterwards puts every dependent change on screen.
void DetailsBoxObj::React(const std::function<void()>& reaction)
{
    ReadControls();
    reaction();
    ShowControls();
}

void DetailsBoxObj::TryAccept()
{
    ReadControls();
    // Check may change control states such as enabled or text, so ShowControls runs before errors
    // are shown.
    BlockDetailsCheck check = logic_.Check();
    ShowControls();
    if (!check.Clean()) {
        ShowErrors(ctx_, check.Messages);
        // A focus name with no matching control leaves the focus where it is. The ancestor walk
        // switches to the tab page that holds the control.
        if (QWidget* focus = Control(check.Focus)) {
            // Bring the page of the control forward before it takes the focus.
            for (QWidget* p = focus->parentWidget(); p; p = p->parentWidget())
                if (ui_->Tabs->indexOf(p) >= 0)
                    ui_->Tabs->setCurrentWidget(p);
            focus->setFocus();
        }
        return;
    }
    // The record is kept only on success; Record() is meaningful after accept().
    record_ = std::move(check.Record);
    accept();
}

bool ShowBlockDetails(const DialogContext& ctx, Document& doc, RBDBlockObj& block,
                      const std::string& helpTopic, const BlockDetailsInputs& inputs)
{
    // The dialog reads the block as const; the block is changed only by ApplyBlockDetails after an
    // accepted run.
    DetailsBoxObj box(ctx, doc, block, helpTopic, inputs);
    if (ctx.Run(box) != QDialog::Accepted)
        return false;
    ApplyBlockDetails(doc, block, box.Record());
    return true;
}

} // namespace kelvor
