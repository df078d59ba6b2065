#include "platform/qt/DialogFilePrompts.h"

#include <QDir>
#include <QFileDialog>

namespace kelvor {

namespace {

// "*.RBD" becomes "Diagrams (*.RBD *.rbd)": the file system may tell case apart.
QString DialogFilter(const QString& filter)
{
    if (filter.isEmpty())
        return QString();
    QStringList patterns;
    for (const QString& p : filter.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        patterns << p.trimmed();
        if (p.trimmed().toLower() != p.trimmed())
            patterns << p.trimmed().toLower();
    }
    return QStringLiteral("Diagram files (%1);;All files (*)").arg(patterns.join(QLatin1Char(' ')));
}

} // namespace

QString DialogFilePrompts::OpenFileName(const QString& caption, const QString& folder,
                                        const QString& filter)
{
    return QFileDialog::getOpenFileName(parent_, caption, folder, DialogFilter(filter));
}

QString DialogFilePrompts::SaveFileName(const QString& caption, const QString& folder,
                                        const QString& suggestedName, const QString& filter)
{
    const QString start = suggestedName.isEmpty() ? folder : QDir(folder).filePath(suggestedName);
    return QFileDialog::getSaveFileName(parent_, caption, start, DialogFilter(filter), nullptr,
                                        QFileDialog::DontConfirmOverwrite);
}

} // namespace kelvor
