#include "dialogs/FormSupport.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPushButton>

#include "dialogs/DialogContext.h"
#include "dialogs/ErrorList.h"

namespace kelvor {

void SetUpButtonRow(QDialog& dialog, QDialogButtonBox& row, const DialogContext& ctx, int helpId,
                    const char* cancelName)
{
    if (QPushButton* ok = row.button(QDialogButtonBox::Ok))
        ok->setObjectName(QStringLiteral("OKButton"));
    if (QPushButton* cancel = row.button(QDialogButtonBox::Cancel))
        cancel->setObjectName(QString::fromLatin1(cancelName));
    if (QPushButton* help = row.button(QDialogButtonBox::Help)) {
        help->setObjectName(QStringLiteral("HelpButton"));
        help->setProperty("id", helpId);
        const DialogContext* context = &ctx;
        QObject::connect(help, &QPushButton::clicked, &dialog,
                         [context, helpId] { context->ShowHelp(std::to_string(helpId)); });
    }
    QObject::connect(&row, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(&row, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
}

void ShowErrors(const DialogContext& ctx, const std::vector<std::string>& messages)
{
    if (!messages.empty())
        ctx.Alert(FormatErrorLines(messages), false, false, true);
}

void FocusControl(QWidget& dialog, int id)
{
    if (id == 0)
        return;
    for (QWidget* w : dialog.findChildren<QWidget*>())
        if (w->property("id").toInt() == id && w->isEnabled()) {
            w->setFocus();
            return;
        }
}

} // namespace kelvor
