#pragma once
// The OK, Cancel and Help buttons of a form's button box, named as the
// program refers to them.

class QDialogButtonBox;

namespace kelvor {

class HelpBoxObj;
struct DialogContext;

// Gives the box's standard buttons their reference names and ids (the help
// button "HelpButton" with its topic as id), hands the dialog the context's help
// and makes OK and Cancel end the modal wait; closing the dialog otherwise
// counts as Cancel.
void SetUpFormButtons(HelpBoxObj& dialog, QDialogButtonBox& buttons, const DialogContext& ctx,
                      const char* okName, int okId, const char* cancelName, int cancelId,
                      int helpTopic);

} // namespace kelvor
