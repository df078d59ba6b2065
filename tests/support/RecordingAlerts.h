#pragma once
// The alert service of tests that use no real box: records every alert and
// answers from a fixed policy.

#include <string>
#include <vector>

#include "model/Alerts.h"

namespace kelvor {

// Keeps every alert it is shown and answers each with `answer`.
class RecordingAlerts : public AlertService {
public:
    using Alert = AlertRecord;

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
