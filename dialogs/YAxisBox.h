#pragma once
// The y-axis range box "YAxisBox" of the availability graph window: the lowest and
// highest availability the three charts show.

#include <QDialog>

#include <string>
#include <vector>

#include "dialogs/DialogContext.h"

class QLineEdit;

namespace kelvor {

// The help page of the box, the graph window's own.
inline constexpr const char* YAxisHelpTopic = "001";

// Checks one OK of the box. Refused values are put back in place (a minimum to
// 0.0, a maximum to 1.0) before the cross check, which then compares what the
// boxes hold; returns the messages in check order (none: accepted).
std::vector<std::string> CheckYAxisRange(double& minimum, double& maximum);

class YAxisBox : public QDialog {
    Q_OBJECT
public:
    explicit YAxisBox(const DialogContext& context);

    QLineEdit* MinimumBox() const { return min_; }
    QLineEdit* MaximumBox() const { return max_; }

private:
    QLineEdit* min_ = nullptr;
    QLineEdit* max_ = nullptr;
};

// Runs the box until a clean OK or Cancel. A box that holds no number is
// refused with its field named and keeps its text; numbers go through
// CheckYAxisRange. On a clean OK, returns true with the range in `minimum` and
// `maximum`; on Cancel returns false and leaves them.
bool AskYAxisRange(const DialogContext& context, double& minimum, double& maximum);

} // namespace kelvor
