#pragma once
// Value boxes: the one way every dialog reads and writes a number in a box.
//
// A box shows a number as the shortest plain text that reads back exactly, so
// a value the user leaves alone comes back as the model holds it. A box reads
// as a number only when its whole text is one (blanks around it aside), written
// without the user's locale. Anything else, an empty box included, is no
// number: it reads as NaN. The dialogs' checks refuse NaN with
// NotANumberMessage, and writing NaN back into a box leaves the user's text in
// it, so a refused entry stays in sight to be mended.

#include <string>

class QLineEdit;

namespace kelvor {

// The number a text holds, or NaN when it holds no number: an optional sign,
// digits with an optional '.', an optional exponent; blanks around it are
// ignored. "", "abc", "1,5", "2000 h", "inf", "nan" and numbers beyond the
// range of a double ("1e400") are no numbers; a number too small to hold
// ("1e-400") reads as 0.
double ParseNumber(const std::string& text);

// A number as a box shows it: plain digits ("0.8", "720", "10000000") unless it
// is huge or tiny ("1e+20", "4e-07"); always the shortest text that reads back
// as the same number.
std::string NumberText(double value);

// True for the NaN that stands for a box holding no number.
bool IsNoNumber(double value);

// The message that refuses a box holding no number; `field` names the box as
// the dialog shows it ("Success probability", "Failure Mean").
std::string NotANumberMessage(const std::string& field);

// Shows `value` in the box; NaN leaves the box's text as the user typed it.
void SetValue(QLineEdit& box, double value);
// The number the box holds; NaN when its text is no number.
double ValueOf(const QLineEdit& box);

} // namespace kelvor
