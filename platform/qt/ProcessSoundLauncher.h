#pragma once
// Plays sound files with an audio player found on the PATH ("paplay", then
// "aplay"), started with QProcess from the player's path and an argument list.
// Without a player nothing plays.

#include <QString>

#include <memory>
#include <vector>

#include "platform/qt/Services.h"

class QProcess;

namespace kelvor {

class ProcessSoundLauncher : public SoundLauncher {
public:
    // player: full path of the player; empty: looked up on the PATH once.
    explicit ProcessSoundLauncher(QString player = QString());
    ~ProcessSoundLauncher() override;

    int Start(const QString& file) override;
    bool Finished(int handle) override;

    const QString& Player() const { return player_; }
    // The first of "paplay" and "aplay" found on the PATH, or empty.
    static QString FindPlayer();

private:
    QString player_;
    std::vector<std::unique_ptr<QProcess>> processes_;
};

} // namespace kelvor
