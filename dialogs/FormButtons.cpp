/*
 * Names the standard buttons of a form's button box and tags each with an "id" property, so that
 * FocusControl can find them, then lets the HelpBoxObj connect them.
 */
#include "dialogs/FormButtons.h"

#include <QDialogButtonBox>
#include <QPushButton>

#include "dialogs/DialogContext.h"
#include "dialogs/HelpBox.h"

namespace kelvor {

void SetUpFormButtons(HelpBoxObj& dialog, QDialogButtonBox& buttons, const DialogContext& ctx,
                      const char* okName, int okId, const char* cancelName, int cancelId,
                      int helpTopic)
{
    const struct {
        QDialogButtonBox::StandardButton which;
        const char* name;
        int id;
    } named[] = {{QDialogButtonBox::Ok, okName, okId},
                 {QDialogButtonBox::Cancel, cancelName, cancelId},
                 {QDialogButtonBox::Help, "HelpButton", helpTopic}};
    for (const auto& n : named)
        if (QPushButton* b = buttons.button(n.which)) {
            b->setObjectName(QString::fromLatin1(n.name));
            b->setProperty("id", n.id);
        }
    // Without help in the context, the dialog gets no help service.
    if (ctx.Help)
        dialog.SetHelp(*ctx.Help);
    dialog.ConnectButtons({QString::fromLatin1(okName), QString::fromLatin1(cancelName)},
                          QString::fromLatin1(cancelName));
}

} // namespace kelvor
