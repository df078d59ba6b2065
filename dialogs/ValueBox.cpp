#include "dialogs/ValueBox.h"

#include <QLineEdit>

namespace kelvor {

double ReadValue(const QLineEdit& box)
{
    bool ok = false;
    const double value = box.text().trimmed().toDouble(&ok); // QString parses in the C locale
    return ok ? value : 0.0;
}

void SetValue(QLineEdit& box, double value)
{
    QString text = QString::number(value, 'f', 6);
    if (text.contains('.')) {
        while (text.endsWith('0'))
            text.chop(1);
        if (text.endsWith('.'))
            text.chop(1);
    }
    if (text == "-0")
        text = "0";
    box.setText(text);
    box.setCursorPosition(0);
}

} // namespace kelvor
