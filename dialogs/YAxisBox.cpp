#include "dialogs/YAxisBox.h"

#include <QLineEdit>
#include <QPushButton>

#include "dialogs/ErrorList.h"
#include "dialogs/FormSupport.h"
#include "dialogs/ValueBox.h"
#include "ui_YAxisBox.h"

namespace kelvor {

std::vector<std::string> CheckYAxisRange(double& minimum, double& maximum)
{
    std::vector<std::string> messages;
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
    if (!(maximum > minimum)) {
        messages.push_back("Y-axis minimum must be less than Y-axis maximum.     ");
        minimum = 0.0;
    }
    return messages;
}

YAxisBox::YAxisBox(const DialogContext& context) : QDialog(context.Parent)
{
    Ui::YAxisBox ui;
    ui.setupUi(this);
    min_ = ui.YAxisMin;
    max_ = ui.YAxisMax;
    connect(ui.OKButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(ui.CancelButton, &QPushButton::clicked, this, &QDialog::reject);
    connect(ui.HelpButton, &QPushButton::clicked, this,
            [context] { context.ShowHelp("001"); });
}

bool AskYAxisRange(const DialogContext& context, double& minimum, double& maximum)
{
    YAxisBox box(context);
    SetValue(*box.MinimumBox(), minimum);
    SetValue(*box.MaximumBox(), maximum);
    for (;;) {
        if (context.Run(box) != QDialog::Accepted)
            return false;
        double lo = ReadValue(*box.MinimumBox());
        double hi = ReadValue(*box.MaximumBox());
        const std::vector<std::string> messages = CheckYAxisRange(lo, hi);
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
