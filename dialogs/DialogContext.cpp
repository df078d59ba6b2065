#include "dialogs/DialogContext.h"

#include <QDialog>

#include "dialogs/Help.h"
#include "model/Alerts.h"
#include "platform/qt/WindowPlacement.h"

namespace kelvor {

int DialogContext::Run(QDialog& dialog) const
{
    // A dialog run again (after a refused OK) comes back where it was.
    return RunKeepingPlace(dialog, [this](QDialog& d) { return Exec ? Exec(d) : d.exec(); });
}

int DialogContext::Alert(const std::vector<std::string>& lines, bool offerCancel, bool yesNo,
                         bool isError) const
{
    return Alerts ? Alerts->ShowAlert(lines, offerCancel, yesNo, isError) : 1;
}

void DialogContext::ShowHelp(const std::string& topic) const
{
    if (Help)
        Help->ShowHelp(topic);
}

} // namespace kelvor
