#pragma once
// The program-wide alert box as the Qt-free layers see it. The GUI shows a real
// box; headless runs and tests record the alerts and answer from a policy.

#include <string>
#include <vector>

namespace kelvor {

class AlertService {
public:
    virtual ~AlertService() = default;
    // lines: one text per line (a line may be empty). Returns 1 when the answer
    // was OK or Yes, 0 for No or Cancel.
    virtual int ShowAlert(const std::vector<std::string>& lines, bool offerCancel, bool yesNo,
                          bool isError) = 0;
};

// One alert as it was asked for (what recording services keep).
struct AlertRecord {
    std::vector<std::string> lines;
    bool offerCancel = false;
    bool yesNo = false;
    bool isError = false;
};

// The heading of an alert that lists several errors (three blanks at the end).
inline constexpr const char* ErrorListHeading = "The following errors must be corrected:   ";

// The alert lines for a list of error messages: none for no message, the message
// alone for one, otherwise the heading, an empty line and "   <i>. <message>"
// per error.
std::vector<std::string> FormatErrorLines(const std::vector<std::string>& messages);

} // namespace kelvor
