#include "dialogs/ErrorList.h"

#include "model/Alerts.h"

namespace kelvor {

void ErrorList::Add(const std::string& message)
{
    if (Count() < capacity_)
        messages_.push_back(message);
}

std::vector<std::string> FormatErrorLines(const std::vector<std::string>& messages)
{
    if (messages.size() <= 1)
        return messages;
    std::vector<std::string> lines;
    lines.reserve(messages.size() + 2);
    lines.emplace_back(ErrorListHeading);
    lines.emplace_back();
    for (std::size_t i = 0; i < messages.size(); ++i)
        lines.push_back("   " + std::to_string(i + 1) + ". " + messages[i]);
    return lines;
}

int ShowErrorList(AlertService& alerts, const std::vector<std::string>& messages)
{
    if (messages.empty())
        return 0;
    return alerts.ShowAlert(FormatErrorLines(messages), false, false, true);
}

} // namespace kelvor
