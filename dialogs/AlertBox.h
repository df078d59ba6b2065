#pragma once
// The program-wide alert box. AlertBox is the GUI's AlertService: it picks the
// buttons, plays the alert sound and records whether the answer was Cancel; the
// modal box itself is an AlertPrompt, a real message box in the program and a
// scripted one in tests, so nothing ever blocks on a box nobody can answer.

#include <functional>
#include <string>
#include <vector>

#include "model/Alerts.h"

class QMessageBox;
class QWidget;

namespace kelvor {

enum class AlertButton { Ok, Cancel, Yes, No };

// What one alert shows: the lines, the buttons in display order and the default.
struct AlertRequest {
    std::vector<std::string> lines;
    std::vector<AlertButton> buttons;
    AlertButton defaultButton = AlertButton::Ok;
    bool isError = false;

    // The box's text: every line followed by a line feed.
    std::string Text() const;
};

// Buttons: OK alone by default; Yes and No (and Cancel when withCancel) for a
// question, Yes the default; OK and Cancel with Cancel the default when
// offerCancel, which wins over yesNo.
AlertRequest MakeAlertRequest(const std::vector<std::string>& lines, bool offerCancel,
                              bool yesNo, bool withCancel, bool isError);

// Runs one alert modally and returns the button picked; a box closed without a
// choice answers Cancel.
class AlertPrompt {
public:
    virtual ~AlertPrompt() = default;
    virtual AlertButton Ask(const AlertRequest& request) = 0;
};

// Sets up a message box for the request: the warning icon for an error, the
// information icon otherwise; no title of its own; the text (without its last
// line feed), the buttons and the default button.
void ConfigureAlertBox(QMessageBox& box, const AlertRequest& request);

// A real QMessageBox set up by ConfigureAlertBox, modal over `parent`.
class MessageBoxPrompt : public AlertPrompt {
public:
    explicit MessageBoxPrompt(std::function<QWidget*()> parent) : parent_(std::move(parent)) {}
    AlertButton Ask(const AlertRequest& request) override;

private:
    std::function<QWidget*()> parent_;
};

class AlertBox : public AlertService {
public:
    explicit AlertBox(AlertPrompt& prompt) : prompt_(&prompt) {}

    // 1 for OK or Yes, 0 for No or Cancel; sets AlertCancelled.
    int ShowAlert(const std::vector<std::string>& lines, bool offerCancel, bool yesNo,
                  bool isError) override;

    void SetPrompt(AlertPrompt& prompt) { prompt_ = &prompt; }
    AlertPrompt& Prompt() const { return *prompt_; }

    // A question offers Cancel too while set (the empirical data dialog sets it).
    bool AlertWithCancel = false;
    // Set by every alert: true when the answer was Cancel (or the box was closed).
    bool AlertCancelled = false;
    // Plays a sound of the program folder ("sounds/Error.wav" for errors,
    // "sounds/Info.wav" otherwise); the owner checks SoundOn and that the file
    // exists. Unset: silent.
    std::function<void(const std::string& soundFile)> PlaySound;

private:
    AlertPrompt* prompt_;
};

} // namespace kelvor
