#pragma once
// Small pieces that the element dialogs share: value boxes that read and show
// numbers without the user's locale, the OK/Cancel/Help row, the error alert and
// the focus on the control that failed a check.

#include <string>
#include <vector>

#include "dialogs/ValueBox.h"

class QDialog;
class QDialogButtonBox;
class QLineEdit;
class QTableWidget;
class QWidget;

namespace kelvor {

struct DialogContext;
class CellTable;

// Names the standard buttons of the row after their reference names ("OKButton",
// the given cancel name, "HelpButton" with the help id as its `id`), ends the
// modal wait with OK and Cancel, and lets Help open its topic.
void SetUpButtonRow(QDialog& dialog, QDialogButtonBox& row, const DialogContext& ctx, int helpId,
                    const char* cancelName = "CancelButton");

// The error list of one pass of a dialog's checks, as one error alert.
void ShowErrors(const DialogContext& ctx, const std::vector<std::string>& messages);

// Gives the focus to the dialog's control whose `id` is `id` (nothing for 0).
void FocusControl(QWidget& dialog, int id);
// Brings the box's tab page forward and gives it the focus with its text
// selected, so a refused entry can be typed over.
void FocusValueBox(QLineEdit& box);

// Shows a table of texts in a table control: line 0 as the column titles,
// column 0 left out, numbers (columns after the first) right-aligned.
void ShowCellTable(QTableWidget& control, const CellTable& table);
// Makes the table at least as large as its header, rows and columns, so it shows
// them all without scrolling.
void FitTableToContents(QTableWidget& table);

} // namespace kelvor
