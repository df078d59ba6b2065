#pragma once
// Value boxes: line edits that hold one real number. Numbers are shown and read
// without the user's locale, as every number of the program's files is.

class QLineEdit;

namespace kelvor {

// Shows a value as the shortest number that reads back exactly, in plain
// digits ("0.8", "720", "10000000") unless it is huge or tiny ("1e+20").
void SetValue(QLineEdit& box, double value);
// The number a value box holds; NaN when its text is no number, so that every
// range check refuses it.
double ValueOf(const QLineEdit& box);
// The number a value box holds, 0 for a text that is no number (as an empty box
// reads): for checks that a NaN would slip through.
double ReadValue(const QLineEdit& box);

} // namespace kelvor
