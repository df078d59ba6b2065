/*
 * Gives the running executable's folder, always ending in '/', so file names can be appended
 * directly.
 */
#include "platform/qt/ProgramFolder.h"

#include <QCoreApplication>

namespace kelvor {

QString ProgramFolder()
{
    QString dir = QCoreApplication::applicationDirPath();
    if (!dir.endsWith(QLatin1Char('/')))
        dir += QLatin1Char('/');
    return dir;
}

} // namespace kelvor
