/*
 * Builds the good-path question and runs it for one node. The constructor binds the label, value
 * box and GoBack button, wires OK and Cancel through the common button row, and makes GoBack end
 * the run with GoBackResult. RunNodePathBox fills in the text and value and reruns the box while
 * OK leaves a non-number. It then maps the final result to a DialogPick and writes value back only
 * on OK.
 */
#include "dialogs/NodePathBox.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "dialogs/ButtonRow.h"
#include "dialogs/FormSupport.h"
#include "dialogs/ValueBox.h"
#include "ui_NodePathBox.h"

namespace kelvor {

NodePathBox::NodePathBox(const DialogContext& context) : QDialog(context.Parent)
{
    Ui::NodePathBox ui;
    ui.setupUi(this);
    text_ = ui.Text1Label;
    value_ = ui.PathValueBox;
    goBack_ = ui.GoBack;
    ButtonRow row;
    row.Ok = ui.OKButton;
    row.Cancel = ui.CancelButton;
    SetUpButtonRow(*this, context, row);
    connect(ui.GoBack, &QPushButton::clicked, this, [this] { done(GoBackResult); });
}

std::string NodePathText(const std::string& nodeName, int inLinks)
{
    return "Node '" + nodeName + "' has " + std::to_string(inLinks) +
           " paths connecting into it.";
}

DialogPick RunNodePathBox(const DialogContext& context, const std::string& nodeName,
                          int inLinks, double& value, bool canGoBack)
{
    NodePathBox box(context);
    box.Text()->setText(QString::fromStdString(NodePathText(nodeName, inLinks)));
    SetValue(*box.ValueBox(), value);
    box.GoBackButton()->setEnabled(canGoBack);
    // Focused and selected, so that a typed answer replaces the shown value.
    box.ValueBox()->setFocus();
    box.ValueBox()->selectAll();
    int answer = context.Run(box);
    // A box that holds no number is refused, with the text left in it.
    while (answer == QDialog::Accepted && IsNoNumber(ValueOf(*box.ValueBox()))) {
        context.Alert({NotANumberMessage("Paths that must be good")}, false, false, true);
        FocusValueBox(*box.ValueBox());
        answer = context.Run(box);
    }
    switch (answer) {
    case QDialog::Accepted:
        value = ValueOf(*box.ValueBox());
        return DialogPick::OK;
    case QDialog::Rejected:
        return DialogPick::Cancel;
    case NodePathBox::GoBackResult:
        // A GoBackResult while GoBack was disabled counts as Other, not as a go-back.
        return canGoBack ? DialogPick::GoBack : DialogPick::Other;
    default:
        return DialogPick::Other;
    }
}

} // namespace kelvor
