/*
 * Turns error messages into alert lines. Zero or one message passes through unchanged; more
 * messages get the heading, a blank line and numbered, indented entries.
 */
#include "model/Alerts.h"

namespace kelvor {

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

} // namespace kelvor
