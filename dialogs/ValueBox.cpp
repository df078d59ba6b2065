#include "dialogs/ValueBox.h"

#include <QLineEdit>

#include <charconv>
#include <cmath>
#include <limits>
#include <string>

namespace kelvor {

void SetValue(QLineEdit& box, double value)
{
    // Plain digits for the values a user types; the exponent form only for the
    // very large and very small, where plain digits would run long.
    const double size = std::fabs(value);
    const bool plain = size == 0.0 || (size >= 1e-6 && size < 1e15);
    char text[64];
    const auto end = plain ? std::to_chars(text, text + sizeof text, value,
                                           std::chars_format::fixed).ptr
                           : std::to_chars(text, text + sizeof text, value).ptr;
    box.setText(QString::fromLatin1(text, static_cast<int>(end - text)));
    box.setCursorPosition(0);
}

double ValueOf(const QLineEdit& box)
{
    const std::string text = box.text().trimmed().toStdString();
    double value = 0.0;
    const char* first = text.data();
    const char* last = first + text.size();
    if (!text.empty() && *first == '+')
        ++first;
    const auto result = std::from_chars(first, last, value);
    if (text.empty() || result.ec != std::errc() || result.ptr != last)
        return std::numeric_limits<double>::quiet_NaN();
    return value;
}

double ReadValue(const QLineEdit& box)
{
    const double value = ValueOf(box);
    return std::isnan(value) ? 0.0 : value;
}

} // namespace kelvor
