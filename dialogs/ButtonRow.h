#pragma once
// The buttons and keys of a dialog, set up the same way for every dialog: OK,
// Cancel and Help with their reference names and ids, a deliberate default
// button (the one Return presses), and data-entry boxes whose Return does the
// box's own action and never reaches the default button. Every caption beside
// a box follows that box, greyed and hidden with it.

#include <functional>
#include <string>

class QDialog;
class QDialogButtonBox;
class QPushButton;
class QWidget;

namespace kelvor {

struct DialogContext;

struct ButtonRow {
    // The buttons; RowButtons finds them in a button box.
    QPushButton* Ok = nullptr; // OK, or the button that closes a dialog without OK
    QPushButton* Cancel = nullptr;
    QPushButton* No = nullptr; // a question's No: ends the wait like Cancel
    QPushButton* Help = nullptr;
    // Their reference names and ids; the help button's id is its help topic. An
    // id of 0 leaves the one the form gave the button.
    const char* OkName = "OKButton";
    int OkId = 0;
    const char* CancelName = "CancelButton";
    int CancelId = 0;
    int NoId = 0;
    int HelpId = 0;
    // The page the help button opens; empty: the topic of HelpId.
    std::string HelpTopic;
    // The button Return presses while no data-entry box has the focus; null: Ok.
    QPushButton* Default = nullptr;
    // OK's own work, which closes the dialog itself when it may; empty: OK
    // closes it (accepted).
    std::function<void()> OnOk;
};

// The row's OK (or, in a row without one, Close), Cancel and Help buttons.
ButtonRow RowButtons(QDialogButtonBox& row);
// The buttons a form names "OKButton", "NoButton", "CancelButton" and
// "HelpButton" (those it has), with the form's default button as the default.
ButtonRow FormButtons(QWidget& form);

// Names the buttons, makes OK, No and Cancel end the modal wait (No, Cancel and
// Esc as rejected; a HelpBoxObj notes the button's name as its DialogButton, and
// Esc as Cancel, or as No in a row without Cancel), lets Help open its page,
// makes the default button the deliberate one, and lets each caption follow its
// box. Outside a HelpBoxObj, a row with a Help button keeps `ctx`, which must
// then outlive the dialog.
void SetUpButtonRow(QDialog& dialog, const DialogContext& ctx, ButtonRow row);

// Return (or Enter) in `box` runs `action` and goes no further: the dialog's
// default button does not see it.
void SetEntryAction(QWidget& box, std::function<void()> action);

} // namespace kelvor
