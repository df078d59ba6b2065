#pragma once
// Value boxes: line edits that hold one real number. Numbers are shown and read
// without the user's locale, as every number of the program's files is.

class QLineEdit;

namespace kelvor {

// The box's number; text that is no number reads as 0, as an empty box does.
double ReadValue(const QLineEdit& box);
// Shows `value` with up to six decimals, trailing zeros dropped ("1000", "0.5").
void SetValue(QLineEdit& box, double value);

} // namespace kelvor
