#pragma once
// Small pieces that the dialogs share: value boxes, the error alert, captions
// that follow their boxes, the focus on the control that failed a check, and
// tables of texts.

#include <string>
#include <vector>

#include "dialogs/ValueBox.h"

class QLineEdit;
class QTableWidget;
class QWidget;

namespace kelvor {

struct DialogContext;
class CellTable;

// The error list of one pass of a dialog's checks, as one error alert.
void ShowErrors(const DialogContext& ctx, const std::vector<std::string>& messages);

// Every caption of the dialog that names a box (its buddy) follows that box:
// greyed while the box is, hidden while the box is.
void CaptionsFollowTheirBoxes(QWidget& dialog);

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
