#pragma once
// Help pages: the page of a topic under the program folder, the topic a dialog's
// help button stands for, and ShowHelp, which opens the page or says it is missing.

#include <functional>
#include <string>
#include <vector>

namespace kelvor {

class AlertService;

// programDir ends with '/'. Topic "000" is the main page help/help000.htm; every
// other topic is help/dboxhelp/help<topic>.htm.
std::string HelpPagePath(const std::string& programDir, const std::string& topic);

// The id of a help button whose topic changes at run time: the topic is then the
// first two characters of the dialog's label 97.
inline constexpr int RunTimeHelpButtonId = 973;
inline constexpr int RunTimeHelpLabelId = 97;

// The topic of a help button: its id as a decimal number, except the run-time id,
// whose topic is the start of the label's text.
std::string HelpTopicForButton(int buttonId, const std::string& label97Text);

// The two lines of the alert for a page that is not there.
std::vector<std::string> MissingHelpPageLines(const std::string& topic);
// The two lines of the alert for a page that is there but could not be shown
// (no program to show it was found); the first names the page.
std::vector<std::string> UnshownHelpPageLines(const std::string& pagePath);

class HelpService {
public:
    // Opens the page (e.g. with the desktop's HTML viewer); injectable so tests
    // open nothing. An opener that cannot show the page says so itself
    // (UnshownHelpPageLines).
    std::function<void(const std::string& pagePath)> OpenPage;
    // Tests whether a file exists; defaults to the file system.
    std::function<bool(const std::string& path)> FileExists;
    // Plays "sounds/Help.wav" before a page opens; the owner checks SoundOn and
    // that the file exists. Unset: silent.
    std::function<void(const std::string& soundFile)> PlaySound;

    std::string ProgramDir; // with its trailing '/'
    AlertService* Alerts = nullptr;

    // Opens the topic's page, or shows the missing-page error alert.
    void ShowHelp(const std::string& topic) const;
};

} // namespace kelvor
