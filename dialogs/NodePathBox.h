#pragma once
// The good-path question "NodePathBox": how many of the paths into a connect
// node must be good. OK and Cancel end the modal run as usual; "GoBack" ends
// it with GoBackResult, so the Simulate command returns to the node asked
// before.

#include <QDialog>

#include <string>

#include "dialogs/DialogContext.h"
#include "engine/RunPipeline.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace kelvor {

class NodePathBox : public QDialog {
    Q_OBJECT
public:
    // The modal result of a pick of "GoBack".
    static constexpr int GoBackResult = 2;

    explicit NodePathBox(const DialogContext& context);

    QLabel* Text() const { return text_; }
    QLineEdit* ValueBox() const { return value_; }
    QPushButton* GoBackButton() const { return goBack_; }

private:
    QLabel* text_ = nullptr;
    QLineEdit* value_ = nullptr;
    QPushButton* goBack_ = nullptr;
};

// The question's text for a node with `inLinks` paths into it.
std::string NodePathText(const std::string& nodeName, int inLinks);

// One modal run of the box for a node: the text, `value` shown, GoBack active
// only when `canGoBack`. OK reads the box back into `value` (NaN for a text
// that is no number, which the range check refuses).
DialogPick RunNodePathBox(const DialogContext& context, const std::string& nodeName,
                          int inLinks, double& value, bool canGoBack);

} // namespace kelvor
