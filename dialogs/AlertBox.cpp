/*
 * Turns an alert's lines and flags into an AlertRequest, shows it in a QMessageBox and maps the
 * click back to an AlertButton. AlertBox::ShowAlert plays the sound, builds the request with its
 * own AlertWithCancel setting, asks the prompt, records whether the answer was Cancel and returns
 * 1 or 0. MessageBoxPrompt uses a local QMessageBox subclass that marks Esc and the close box, so
 * that both read as Cancel instead of as a button press.
 */
#include "dialogs/AlertBox.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPushButton>
#include <QString>

namespace kelvor {

std::string AlertRequest::Text() const
{
    std::string text;
    for (const auto& line : lines)
        text += line + "\n";
    return text;
}

AlertRequest MakeAlertRequest(const std::vector<std::string>& lines, bool offerCancel,
                              bool yesNo, bool withCancel, bool isError)
{
    AlertRequest request;
    request.lines = lines;
    request.isError = isError;
    // offerCancel is tested first, so it overrides yesNo, and withCancel only matters on the yesNo
    // branch. With offerCancel false, yesNo true and withCancel true, the buttons are Yes, No,
    // Cancel and Yes is the default.
    if (offerCancel) {
        request.buttons = {AlertButton::Ok, AlertButton::Cancel};
        request.defaultButton = AlertButton::Cancel;
    } else if (yesNo) {
        request.buttons = {AlertButton::Yes, AlertButton::No};
        if (withCancel)
            request.buttons.push_back(AlertButton::Cancel);
        request.defaultButton = AlertButton::Yes;
    } else {
        request.buttons = {AlertButton::Ok};
        request.defaultButton = AlertButton::Ok;
    }
    return request;
}

namespace {

QMessageBox::StandardButton ToStandard(AlertButton button)
{
    switch (button) {
    case AlertButton::Ok: return QMessageBox::Ok;
    case AlertButton::Cancel: return QMessageBox::Cancel;
    case AlertButton::Yes: return QMessageBox::Yes;
    case AlertButton::No: return QMessageBox::No;
    }
    // This return is reached only for a value outside the four enumerators.
    return QMessageBox::Ok;
}

// A message box that tells a closed box (Esc or the close box) from a button
// press: a plain QMessageBox turns both into a click on its No button.
class AlertMessageBox : public QMessageBox {
public:
    using QMessageBox::QMessageBox;
    // Set only by Esc or the close box. Ask checks it before looking at the clicked button.
    bool closedWithoutChoice = false;

protected:
    void keyPressEvent(QKeyEvent* event) override
    {
        // Esc is handled here without passing it to QMessageBox, which would otherwise treat it as
        // a press of its escape button.
        if (event->matches(QKeySequence::Cancel)) {
            closedWithoutChoice = true;
            QDialog::reject();
            return;
        }
        QMessageBox::keyPressEvent(event);
    }
    void closeEvent(QCloseEvent* event) override
    {
        // The close box is accepted and rejected the same way as Esc, so Ask sees no choice.
        closedWithoutChoice = true;
        event->accept();
        QDialog::reject();
    }
};

} // namespace

void ConfigureAlertBox(QMessageBox& box, const AlertRequest& request)
{
    box.setIcon(request.isError ? QMessageBox::Warning : QMessageBox::Information);
    // An empty title, so the box shows no caption text of its own.
    box.setWindowTitle(QString());
    // Plain text, so that characters such as '<' in the alert's lines are shown as written.
    box.setTextFormat(Qt::PlainText);
    QString text = QString::fromStdString(request.Text());
    if (text.endsWith(QLatin1Char('\n')))
        text.chop(1);
    box.setText(text);
    QMessageBox::StandardButtons buttons;
    // The buttons are OR-ed into a flag set, which keeps no order; QMessageBox places standard
    // buttons by its own rules.
    for (AlertButton b : request.buttons)
        buttons |= ToStandard(b);
    box.setStandardButtons(buttons);
    box.setDefaultButton(ToStandard(request.defaultButton));
}

AlertButton MessageBoxPrompt::Ask(const AlertRequest& request)
{
    // parent_ may be empty; the box then has no parent window.
    AlertMessageBox box(parent_ ? parent_() : nullptr);
    ConfigureAlertBox(box, request);
    box.exec();

    QAbstractButton* clicked = box.clickedButton();
    // Closing without a choice, or ending with no clicked button, both answer Cancel.
    if (box.closedWithoutChoice || !clicked)
        return AlertButton::Cancel;
    // The clicked widget is matched against the standard button of each requested AlertButton.
    for (AlertButton b : request.buttons)
        if (box.button(ToStandard(b)) == clicked)
            return b;
    return AlertButton::Cancel;
}

int AlertBox::ShowAlert(const std::vector<std::string>& lines, bool offerCancel, bool yesNo,
                        bool isError)
{
    // With PlaySound unset the alert is silent; the sound path is relative to the program folder.
    if (PlaySound)
        PlaySound(isError ? "sounds/Error.wav" : "sounds/Info.wav");
    AlertRequest request = MakeAlertRequest(lines, offerCancel, yesNo, AlertWithCancel, isError);
    AlertButton answer = prompt_->Ask(request);
    // Overwritten by every alert, so it only describes the most recent one.
    AlertCancelled = (answer == AlertButton::Cancel);
    // Ok and Yes map to 1; No and Cancel, including a box closed without a choice, map to 0.
    return (answer == AlertButton::Ok || answer == AlertButton::Yes) ? 1 : 0;
}

} // namespace kelvor
