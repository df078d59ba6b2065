/*
 * Collects a dialog's check messages up to a fixed capacity and shows them together in one alert,
 * with no alert when none were found.
 */
#include "dialogs/ErrorList.h"

#include "model/Alerts.h"

namespace kelvor {

void ErrorList::Add(const std::string& message)
{
    if (Count() < capacity_)
        messages_.push_back(message);
}

int ShowErrorList(AlertService& alerts, const std::vector<std::string>& messages)
{
    if (messages.empty())
        return 0;
    return alerts.ShowAlert(FormatErrorLines(messages), false, false, true);
}

} // namespace kelvor
