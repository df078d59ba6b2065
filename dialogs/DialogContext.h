#pragma once
// What every dialog gets from whoever opens it: the parent window, the alert box,
// help, sounds and the way a modal dialog is run. Dialogs never reach the editor;
// tests hand them a context whose Exec answers the dialog by script.

#include <functional>
#include <string>
#include <vector>

class QDialog;
class QWidget;

namespace kelvor {

class AlertService;
class HelpService;

struct DialogContext {
    QWidget* Parent = nullptr;        // the window the dialog is modal over
    AlertService* Alerts = nullptr;   // null: alerts are dropped and answered with 1
    const HelpService* Help = nullptr; // null: help buttons do nothing
    // Plays a sound file of the program folder ("sounds/...") when sounds are on.
    std::function<void(const std::string& soundFile)> PlaySound;
    // Runs a modal dialog and returns its result (QDialog::Accepted or Rejected).
    // Empty: QDialog::exec(). Tests fill and accept the dialog here instead.
    std::function<int(QDialog&)> Exec;

    // Runs `dialog` through Exec (or exec()).
    int Run(QDialog& dialog) const;
    // Shows an alert through Alerts; 1 without an alert service.
    int Alert(const std::vector<std::string>& lines, bool offerCancel = false, bool yesNo = false,
              bool isError = false) const;
    // Opens the help page of `topic` when there is a help service.
    void ShowHelp(const std::string& topic) const;
};

} // namespace kelvor
