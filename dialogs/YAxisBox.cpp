/*
 * Runs the y-axis range dialog. The constructor builds the form and its button row. AskYAxisRange
 * fills the two boxes, then loops over context.Run until a Cancel or an OK that passes every rule.
 * A box that holds no number is caught before the range rules, so CheckYAxisRange only ever sees
 * two numbers. Corrected values are written back into the boxes before the errors are shown, so
 * the next run of the dialog opens on them.
 */
#include "dialogs/YAxisBox.h"

#include <QLineEdit>

#include "dialogs/ButtonRow.h"
#include "dialogs/FormSupport.h"
#include "dialogs/ValueBox.h"
#include "ui_YAxisBox.h"

namespace kelvor {

std::vector<std::string> CheckYAxisRange(double& minimum, double& maximum)
{
    std::vector<std::string> messages;
    // Worked case: minimum -0.2 with maximum 0.5 gives one message and sets minimum to 0.0, and
    // the cross check then passes because 0.5 > 0.0.
    if (minimum < 0.0) {
        messages.push_back("Y-axis minimum must be greater than or equal to 0.0.   ");
        minimum = 0.0;
    } else if (minimum > 0.999999) {
        messages.push_back("Y-axis minimum must be less than 1.0.   ");
        minimum = 0.0;
    }
    if (maximum > 1.0) {
        messages.push_back("Y-axis maximum must be less than or equal to 1.0.    ");
        maximum = 1.0;
    } else if (maximum < 0.000001) {
        messages.push_back("Y-axis maximum must be greater than 0.0.    ");
        maximum = 1.0;
    }
    // The negated test also refuses equal limits: 0.4 and 0.4 reset minimum to 0.0. Earlier steps
    // may already have replaced a limit, so this compares the corrected pair.
    if (!(maximum > minimum)) {
        messages.push_back("Y-axis minimum must be less than Y-axis maximum.     ");
        minimum = 0.0;
    }
    return messages;
}

YAxisBox::YAxisBox(const DialogContext& context) : QDialog(context.Parent)
{
    // ui is a local, but the widgets setupUi creates are parented to this dialog, so keeping the
    // two box pointers is enough once it goes.
    Ui::YAxisBox ui;
    ui.setupUi(this);
    min_ = ui.YAxisMin;
    max_ = ui.YAxisMax;
    ButtonRow row = FormButtons(*this);
    row.HelpTopic = YAxisHelpTopic;
    SetUpButtonRow(*this, context, row);
}

bool AskYAxisRange(const DialogContext& context, double& minimum, double& maximum)
{
    YAxisBox box(context);
    SetValue(*box.MinimumBox(), minimum);
    SetValue(*box.MaximumBox(), maximum);
    for (;;) {
        if (context.Run(box) != QDialog::Accepted)
            return false;
        double lo = ValueOf(*box.MinimumBox());
        double hi = ValueOf(*box.MaximumBox());
        std::vector<std::string> messages;
        if (IsNoNumber(lo))
            messages.push_back(NotANumberMessage("Minimum availability"));
        if (IsNoNumber(hi))
            messages.push_back(NotANumberMessage("Maximum availability"));
        // The range rules compare the two limits: they wait for two numbers.
        if (!messages.empty()) {
            ShowErrors(context, messages);
            // Focus goes to the minimum box when it failed, and to the maximum box otherwise.
            FocusValueBox(IsNoNumber(lo) ? *box.MinimumBox() : *box.MaximumBox());
            continue;
        }
        messages = CheckYAxisRange(lo, hi);
        // The corrected limits are shown even when messages follow. After the first two checks
        // minimum lies in 0..0.999999 and maximum in 0.000001..1, and a failed cross check sets
        // minimum to 0, so OK again without edits passes.
        SetValue(*box.MinimumBox(), lo);
        SetValue(*box.MaximumBox(), hi);
        if (messages.empty()) {
            minimum = lo;
            maximum = hi;
            return true;
        }
        ShowErrors(context, messages);
    }
}

} // namespace kelvor
