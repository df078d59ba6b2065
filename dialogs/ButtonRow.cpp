/*
 * Sets up the OK, Cancel, No and Help buttons of a dialog and consumes Return in data-entry boxes.
 * RowButtons or FormButtons collect the buttons into a ButtonRow. SetUpButtonRow names them, then
 * either hands the closing to a HelpBoxObj or connects OK, Cancel, No and Help itself. It then
 * fixes the default button and ties captions to their boxes. SetEntryAction attaches a filter to a
 * box that runs the box's action for Return.
 */
#include "dialogs/ButtonRow.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QEvent>
#include <QKeyEvent>
#include <QPushButton>

#include "dialogs/DialogContext.h"
#include "dialogs/FormSupport.h"
#include "dialogs/HelpBox.h"

namespace kelvor {

namespace {

// Runs an action for Return in the box it watches, and keeps the key there.
class EntryAction : public QObject {
public:
    EntryAction(QWidget& box, std::function<void()> action)
        : QObject(&box), action_(std::move(action))
    {
        box.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress)
            return QObject::eventFilter(watched, event);
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter)
            return QObject::eventFilter(watched, event);
        if (action_)
            action_();
        // Returning true consumes Return and Enter even when no action is set, so the dialog's
        // default button never receives them.
        return true;
    }

private:
    std::function<void()> action_;
};

void Name(QPushButton* button, const char* name, int id)
{
    if (!button)
        return;
    button->setObjectName(QString::fromLatin1(name));
    // An id of 0 leaves any id property the form already gave the button.
    if (id != 0)
        button->setProperty("id", id);
}

} // namespace

ButtonRow RowButtons(QDialogButtonBox& row)
{
    ButtonRow b;
    b.Ok = row.button(QDialogButtonBox::Ok);
    // Dialogs that only inform have Close instead of OK, and it plays OK's part.
    if (!b.Ok)
        b.Ok = row.button(QDialogButtonBox::Close);
    b.Cancel = row.button(QDialogButtonBox::Cancel);
    b.Help = row.button(QDialogButtonBox::Help);
    return b;
}

ButtonRow FormButtons(QWidget& form)
{
    auto find = [&form](const char* name) {
        return form.findChild<QPushButton*>(QString::fromLatin1(name));
    };
    ButtonRow b;
    b.Ok = find("OKButton");
    b.No = find("NoButton");
    b.Cancel = find("CancelButton");
    b.Help = find("HelpButton");
    // If several buttons are marked default, the last of OK, No and Cancel in that order wins.
    for (QPushButton* button : {b.Ok, b.No, b.Cancel})
        if (button && button->isDefault())
            b.Default = button;
    return b;
}

void SetUpButtonRow(QDialog& dialog, const DialogContext& ctx, ButtonRow row)
{
    Name(row.Ok, row.OkName, row.OkId);
    Name(row.Cancel, row.CancelName, row.CancelId);
    Name(row.No, "NoButton", row.NoId);
    Name(row.Help, "HelpButton", row.HelpId);
    // An empty HelpTopic falls back to the id's text, e.g. an id of 7 gives the topic "7".
    const std::string topic = row.HelpTopic.empty() ? std::to_string(row.HelpId) : row.HelpTopic;

    // The HelpBoxObj path is taken only when OK has no own work and no explicit topic; otherwise
    // the buttons are connected here.
    if (auto* box = dynamic_cast<HelpBoxObj*>(&dialog); box && !row.OnOk && row.HelpTopic.empty()) {
        // The program's dialog base: it notes the button that ended the wait
        // and opens the help button's topic from its id.
        if (ctx.Help)
            box->SetHelp(*ctx.Help);
        const QString cancel = QString::fromLatin1(row.CancelName);
        QStringList closing{QString::fromLatin1(row.OkName), cancel};
        if (row.No)
            closing.push_back(QStringLiteral("NoButton"));
        // Esc counts as Cancel, or as No when the row has No but no Cancel.
        box->ConnectButtons(closing, row.No && !row.Cancel ? QStringLiteral("NoButton") : cancel);
    } else {
        if (row.Ok) {
            // The OnOk copy lives in the lambda, so the row may go out of scope after setup.
            std::function<void()> ok = row.OnOk;
            QObject::connect(row.Ok, &QPushButton::clicked, &dialog, [&dialog, ok] {
                if (ok)
                    ok();
                else
                    dialog.accept();
            });
        }
        for (QPushButton* button : {row.Cancel, row.No})
            if (button)
                QObject::connect(button, &QPushButton::clicked, &dialog, &QDialog::reject);
        if (row.Help) {
            // Only a pointer to the context is captured, so the context must outlive the dialog.
            const DialogContext* context = &ctx;
            QObject::connect(row.Help, &QPushButton::clicked, &dialog,
                             [context, topic] { context->ShowHelp(topic); });
        }
    }
    if (row.Help)
        row.Help->setAutoDefault(false);
    if (QPushButton* def = row.Default ? row.Default : row.Ok)
        def->setDefault(true);
    CaptionsFollowTheirBoxes(dialog);
}

void SetEntryAction(QWidget& box, std::function<void()> action)
{
    new EntryAction(box, std::move(action));
}

} // namespace kelvor
