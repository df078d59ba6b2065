/*
 * Connects each form's buttons to its help service and to the answer it returns. ConnectButtons
 * sends every "HelpButton" click through Pick into the virtual Selected, which opens the topic
 * HelpTopic works out. Each closing button records its own name before accept, and reject records
 * the close answer instead, so DialogButton holds the answer once the modal wait ends.
 * LoadQuestionForm builds a box from one of two forms, and RunQuestionForm gives it the help
 * service, runs it and returns that answer.
 */
#include "dialogs/HelpBox.h"

#include <QAbstractButton>
#include <QLabel>
#include <QStyle>

#include "dialogs/ButtonRow.h"
#include "ui_CloseFileBox.h"
#include "ui_OverwriteBox.h"

namespace kelvor {

HelpBoxObj::HelpBoxObj(QWidget* parent) : QDialog(parent) {}

void HelpBoxObj::ConnectButtons(const QStringList& closing, const QString& closeAnswer)
{
    closeAnswer_ = closeAnswer;
    for (QAbstractButton* button : findChildren<QAbstractButton*>()) {
        const QString name = button->objectName();
        if (name == QLatin1String("HelpButton")) {
            // A help button does not end the wait; it only records itself through Pick, so an
            // overriding Selected sees it as the last pick.
            connect(button, &QAbstractButton::clicked, this, [this, button] { Pick(button); });
        } else if (closing.contains(name)) {
            connect(button, &QAbstractButton::clicked, this, [this, button, name] {
                lastPicked_ = button;
                dialogButton_ = name;
                accept();
            });
        }
    }
}

void HelpBoxObj::Pick(QObject* control)
{
    lastPicked_ = control;
    Selected();
}

void HelpBoxObj::Selected()
{
    // Only a button named "HelpButton" goes on, and without an earlier SetHelp the pick is
    // ignored.
    auto* button = qobject_cast<QAbstractButton*>(lastPicked_);
    if (!button || button->objectName() != QLatin1String("HelpButton"))
        return;
    if (hasHelp_)
        help_.ShowHelp(HelpTopic(*button));
}

std::string HelpBoxObj::HelpTopic(const QAbstractButton& button) const
{
    const int id = button.property("id").toInt();
    std::string label;
    // Only the run-time id reads a label; the search covers direct children named "label", and if
    // none has id property 97 the text stays empty.
    if (id == RunTimeHelpButtonId) {
        for (QLabel* l : findChildren<QLabel*>(QStringLiteral("label"), Qt::FindDirectChildrenOnly))
            if (l->property("id").toInt() == RunTimeHelpLabelId) {
                label = l->text().toStdString();
                break;
            }
    }
    return HelpTopicForButton(id, label);
}

void HelpBoxObj::reject()
{
    // Reached by Esc or the close box, since closing buttons call accept; the answer then becomes
    // the close answer given to ConnectButtons.
    dialogButton_ = closeAnswer_;
    QDialog::reject();
}

std::unique_ptr<HelpBoxObj> LoadQuestionForm(const QString& formName, QWidget* parent,
                                             const QString& headline)
{
    auto box = std::make_unique<HelpBoxObj>(parent);
    if (formName == QLatin1String("CloseFileBox")) {
        Ui::CloseFileBox ui;
        ui.setupUi(box.get());
    } else if (formName == QLatin1String("OverwriteBox")) {
        Ui::OverwriteBox ui;
        ui.setupUi(box.get());
    } else {
        // An unknown form name yields null, which RunQuestionForm turns into an empty answer.
        return nullptr;
    }
    // OK, No and Cancel end the question; a box closed without an answer ends
    // as Cancel, or as No where the form has no Cancel. Help opens its page
    // once the box has the help service (RunQuestionForm gives it).
    DialogContext context;
    context.Parent = parent;
    SetUpButtonRow(*box, context, FormButtons(*box));
    if (auto* icon = box->findChild<QLabel*>(QStringLiteral("QuestionIcon"))) {
        const int size = box->style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, box.get());
        icon->setPixmap(box->style()->standardIcon(QStyle::SP_MessageBoxQuestion).pixmap(size, size));
        icon->setFixedSize(size, size);
    }
    auto* text = box->findChild<QLabel*>(QStringLiteral("QuestionText"));
    if (text && !headline.isEmpty()) {
        const QString form = text->text();
        // The first "</b>" marks where the form's own headline ends; with text
        // "<b>Save?</b><br>More" and headline "A & B" the result is "<b>A &amp; B</b><br>More",
        // and with no "</b>" the rest of the form's text is dropped.
        const qsizetype end = form.indexOf(QLatin1String("</b>"));
        text->setText(QLatin1String("<b>") + headline.toHtmlEscaped() +
                      (end < 0 ? QLatin1String("</b>") : form.mid(end)));
    }
    // The box is at least 470 pixels wide, with its height taken from the size hint.
    box->setFixedSize(box->sizeHint().expandedTo(QSize(470, 0)));
    return box;
}

std::string RunQuestionForm(const DialogContext& context, const std::string& formName,
                            const std::string& headline)
{
    std::unique_ptr<HelpBoxObj> box = LoadQuestionForm(
        QString::fromStdString(formName), context.Parent, QString::fromStdString(headline));
    if (!box)
        return std::string();
    if (context.Help)
        box->SetHelp(*context.Help);
    context.Run(*box);
    return box->DialogButton().toStdString();
}

} // namespace kelvor
