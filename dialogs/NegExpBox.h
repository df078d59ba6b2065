#pragma once
// The negative-draw warning "NegExpBox": a Normal distribution drew a time that
// is not above 0. The box says what the run used instead and offers to stop the
// warning ("DontShowBox"); the run goes on either way.

#include <QDialog>

#include <string>

#include "dialogs/DialogContext.h"

class QCheckBox;
class QLabel;

namespace kelvor {

// The box's message: a time to failure becomes 0.000001, a repair time 0.
std::string NegativeDrawText();

class NegExpBox : public QDialog {
    Q_OBJECT
public:
    explicit NegExpBox(const DialogContext& context);

    QLabel* Text() const { return text_; }
    QCheckBox* DontShowBox() const { return dontShow_; }

private:
    QLabel* text_ = nullptr;
    QCheckBox* dontShow_ = nullptr;
};

// Shows the warning once, modally, until it is left by any of its controls;
// true when "DontShowBox" was ticked then.
bool RunNegExpBox(const DialogContext& context);

} // namespace kelvor
