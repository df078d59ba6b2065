/*
 * Builds the negative-draw warning from its form and runs it once. The constructor binds the label
 * and tick box and sets the message; RunNegExpBox clears the tick, runs the box modally and
 * reports whether it was ticked.
 */
#include "dialogs/NegExpBox.h"

#include <QCheckBox>
#include <QLabel>
#include "dialogs/ButtonRow.h"
#include "ui_NegExpBox.h"

namespace kelvor {

std::string NegativeDrawText()
{
    return "A Normal distribution drew a time that is not above 0. The run goes on "
           "with a time to failure of 0.000001 in its place, or a repair time of 0.";
}

NegExpBox::NegExpBox(const DialogContext& context) : QDialog(context.Parent)
{
    // The form struct is local: setupUi parents its widgets to the dialog, so the kept pointers
    // stay valid after it is gone.
    Ui::NegExpBox ui;
    ui.setupUi(this);
    text_ = ui.TextLabel;
    dontShow_ = ui.DontShowBox;
    text_->setText(QString::fromStdString(NegativeDrawText()));
    SetUpButtonRow(*this, context, FormButtons(*this));
}

bool RunNegExpBox(const DialogContext& context)
{
    NegExpBox box(context);
    box.DontShowBox()->setChecked(false);
    // Closed by OK, Escape or the close box alike: the tick is what counts.
    context.Run(box);
    return box.DontShowBox()->isChecked();
}

} // namespace kelvor
