#include "platform/qt/DesktopHelpOpener.h"

#include <QDesktopServices>
#include <QUrl>

namespace kelvor {

bool DesktopHelpOpener::OpenPage(const QString& path)
{
    return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

} // namespace kelvor
