#pragma once
// The error list that a dialog's checks fill: one message per failed check, shown
// in one alert once the pass is over.

#include <string>
#include <vector>

#include "model/Alerts.h"

namespace kelvor {


// Messages of one pass of a dialog's checks, in the order they were found. The
// capacity is the size the dialog gives its list; it is at least the number of
// messages one pass can produce, so an append beyond it is a programming error
// and is dropped rather than written past the end.
class ErrorList {
public:
    explicit ErrorList(int capacity = 40) : capacity_(capacity) {}

    void Clear() { messages_.clear(); }
    void Add(const std::string& message);

    int Count() const { return static_cast<int>(messages_.size()); }
    int Capacity() const { return capacity_; }
    const std::vector<std::string>& Messages() const { return messages_; }

private:
    int capacity_;
    std::vector<std::string> messages_;
};

// Shows the list as an error alert when it holds at least one message. Returns the
// alert's answer, or 0 when nothing was shown.
int ShowErrorList(AlertService& alerts, const std::vector<std::string>& messages);
inline int ShowErrorList(AlertService& alerts, const ErrorList& list)
{
    return ShowErrorList(alerts, list.Messages());
}

} // namespace kelvor
