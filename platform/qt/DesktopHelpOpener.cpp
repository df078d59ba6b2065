#include "platform/qt/DesktopHelpOpener.h"

#include <QDesktopServices>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>

namespace kelvor {

DesktopHelpOpener::DesktopHelpOpener(QString openProgram) : openProgram_(std::move(openProgram))
{
    if (openProgram_.isEmpty())
        openProgram_ = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
}

bool DesktopHelpOpener::OpenPage(const QString& path, std::function<void()> gaveUp)
{
    if (openProgram_.isEmpty())
        return QDesktopServices::openUrl(QUrl::fromLocalFile(path));

    // The open program hands the page to the viewer and ends; it ends with a
    // failure when no viewer could show it. The process object goes when it
    // has ended.
    auto* process = new QProcess();
    QObject::connect(process, &QProcess::finished, process,
                     [process, gaveUp](int exitCode, QProcess::ExitStatus status) {
                         process->deleteLater();
                         if ((status != QProcess::NormalExit || exitCode != 0) && gaveUp)
                             gaveUp();
                     });
    process->setStandardOutputFile(QProcess::nullDevice());
    process->setStandardErrorFile(QProcess::nullDevice());
    process->start(openProgram_, {path});
    if (!process->waitForStarted()) {
        delete process;
        return false;
    }
    return true;
}

} // namespace kelvor
