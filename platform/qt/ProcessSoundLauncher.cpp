/*
 * Plays each sound in its own background QProcess. The handle that Start returns is that process's
 * index in processes_. Finished polls the process and frees it once it has ended, leaving a null
 * slot so the handle stays valid. Slots are never removed. The destructor kills any player still
 * running.
 */
#include "platform/qt/ProcessSoundLauncher.h"

#include <QProcess>
#include <QStandardPaths>

namespace kelvor {

ProcessSoundLauncher::ProcessSoundLauncher(QString player)
    : player_(player.isEmpty() ? FindPlayer() : std::move(player))
{
}

ProcessSoundLauncher::~ProcessSoundLauncher()
{
    // A sound still playing when the program ends is cut short.
    for (auto& p : processes_) {
        // Slots already freed by Finished are null and are skipped.
        if (p && p->state() != QProcess::NotRunning) {
            p->kill();
            // Waits at most one second for each killed player.
            p->waitForFinished(1000);
        }
    }
}

QString ProcessSoundLauncher::FindPlayer()
{
    for (const char* name : {"paplay", "aplay"}) {
        const QString path = QStandardPaths::findExecutable(QString::fromLatin1(name));
        if (!path.isEmpty())
            return path;
    }
    return QString();
}

int ProcessSoundLauncher::Start(const QString& file)
{
    if (player_.isEmpty())
        return -1;
    auto process = std::make_unique<QProcess>();
    process->setStandardOutputFile(QProcess::nullDevice());
    process->setStandardErrorFile(QProcess::nullDevice());
    QStringList args;
    if (player_.endsWith(QLatin1String("aplay")))
        args << QStringLiteral("-q");
    args << file;
    process->start(player_, args);
    // If the player has not started within two seconds, -1 is returned and the unique_ptr deletes
    // the process.
    if (!process->waitForStarted(2000))
        return -1;
    processes_.push_back(std::move(process));
    return static_cast<int>(processes_.size()) - 1;
}

bool ProcessSoundLauncher::Finished(int handle)
{
    // Unknown handles, including -1, count as finished.
    if (handle < 0 || handle >= static_cast<int>(processes_.size()))
        return true;
    auto& p = processes_[static_cast<std::size_t>(handle)];
    if (!p)
        return true;
    if (p->state() == QProcess::NotRunning) {
        // Frees the ended process. Its null slot makes later calls with this handle return true at
        // once.
        p.reset();
        return true;
    }
    return false;
}

} // namespace kelvor
