#pragma once
// The base of the program's dialogs: a modal form whose help button opens the
// form's help page, and which remembers the button that ended it.

#include <QDialog>
#include <QString>

#include <memory>
#include <string>

#include "dialogs/DialogContext.h"
#include "dialogs/Help.h"

class QAbstractButton;

namespace kelvor {

class HelpBoxObj : public QDialog {
    Q_OBJECT
public:
    explicit HelpBoxObj(QWidget* parent = nullptr);

    // The help that the help button opens (none: the button does nothing).
    void SetHelp(HelpService help) { help_ = std::move(help); hasHelp_ = true; }

    // Connects the form's buttons once its controls exist: every "HelpButton"
    // reaches Selected; each button named in closing ends the modal wait. A box
    // closed without a button (Esc, the close box) ends as if `closeAnswer` was
    // picked.
    void ConnectButtons(const QStringList& closing, const QString& closeAnswer);

    // The reference name of the button that ended the last modal wait.
    QString DialogButton() const { return dialogButton_; }
    // The control picked last.
    QObject* LastPicked() const { return lastPicked_; }

    // The pick hook: a help button opens its topic; other picks are left to the
    // dialog.
    virtual void Selected();

    // The topic of a help button: its id, or for the run-time id the first two
    // characters of the text of the direct child label "label" with id 97.
    std::string HelpTopic(const QAbstractButton& button) const;

protected:
    void reject() override;

private:
    void Pick(QObject* control);

    HelpService help_;
    bool hasHelp_ = false;
    QObject* lastPicked_ = nullptr;
    QString dialogButton_;
    QString closeAnswer_;
};

// Loads a plain question form by its reference name ("CloseFileBox",
// "OverwriteBox"); null for a name the program has no form for. A non-empty
// `headline` takes the place of the form's own first line (the bold line of
// its "QuestionText"), as plain text.
std::unique_ptr<HelpBoxObj> LoadQuestionForm(const QString& formName, QWidget* parent,
                                             const QString& headline = {});

// Runs a question form modally over the context's window and returns the
// reference name of the button that ended it. The save question closed without
// an answer counts as "CancelButton", the overwrite question as "NoButton".
// `headline` as for LoadQuestionForm.
std::string RunQuestionForm(const DialogContext& context, const std::string& formName,
                            const std::string& headline = {});

} // namespace kelvor
