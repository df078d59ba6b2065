/*
 * Builds help page paths from topic numbers and shows the pages through the functions a
 * HelpService holds, for the file check, the sound and page opening, with an alert when the page
 * is missing.
 */
#include "dialogs/Help.h"

#include <filesystem>

#include "model/Alerts.h"

namespace kelvor {

std::string HelpPagePath(const std::string& programDir, const std::string& topic)
{
    // Topic "000" is the main help page in help/; every other topic, for example button 953, maps
    // to help/dboxhelp/help953.htm.
    if (topic == "000")
        return programDir + "help/help" + topic + ".htm";
    return programDir + "help/dboxhelp/help" + topic + ".htm";
}

std::string HelpTopicForButton(int buttonId, const std::string& label97Text)
{
    // The run-time help button takes its topic from the first two characters of that label's text,
    // or all of it when the text is shorter.
    if (buttonId == RunTimeHelpButtonId)
        return label97Text.substr(0, 2);
    return std::to_string(buttonId);
}

std::vector<std::string> MissingHelpPageLines(const std::string& topic)
{
    return {"ERROR: help" + topic + ".htm is missing from help directory.     ",
            "Please reinstall KELVOR 4 or ask your KELVOR administrator for assistance.     "};
}

std::vector<std::string> UnshownHelpPageLines(const std::string& pagePath)
{
    return {"KELVOR cannot show the help page '" + pagePath + "'.     ",
            "No program to show web pages was found; open the page in a web browser.     "};
}

void HelpService::ShowHelp(const std::string& topic) const
{
    const std::string page = HelpPagePath(ProgramDir, topic);
    const bool exists = FileExists ? FileExists(page) : std::filesystem::is_regular_file(page);
    if (exists) {
        if (PlaySound)
            PlaySound("sounds/Help.wav");
        if (OpenPage)
            OpenPage(page);
        return;
    }
    if (Alerts)
        Alerts->ShowAlert(MissingHelpPageLines(topic), false, false, true);
}

} // namespace kelvor
