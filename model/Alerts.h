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

// Keeps every alert it is shown and answers each with `answer`.
class RecordingAlerts : public AlertService {
public:
    struct Alert {
        std::vector<std::string> lines;
        bool offerCancel = false;
        bool yesNo = false;
        bool isError = false;
    };

    int ShowAlert(const std::vector<std::string>& lines, bool offerCancel, bool yesNo,
                  bool isError) override
    {
        alerts.push_back({lines, offerCancel, yesNo, isError});
        return answer;
    }

    std::vector<Alert> alerts;
    int answer = 1;
};

} // namespace kelvor
