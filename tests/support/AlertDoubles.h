#pragma once
// The test version of the alert box's modal prompt (dialogs/AlertBox.h):
// answers by script, so no test ever waits on a box nobody can answer.

#include <deque>
#include <vector>

#include "dialogs/AlertBox.h"

namespace kelvor {

// Answers from a script, taking each answer off the front, and keeps every
// request. When the script runs out it answers with the request's default button.
class ScriptedAlertPrompt : public AlertPrompt {
public:
    AlertButton Ask(const AlertRequest& request) override
    {
        requests.push_back(request);
        if (answers.empty())
            return request.defaultButton;
        const AlertButton answer = answers.front();
        answers.pop_front();
        return answer;
    }

    std::deque<AlertButton> answers;
    std::vector<AlertRequest> requests;
};

} // namespace kelvor
