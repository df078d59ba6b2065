#pragma once
// Sound playing: one sound at a time through an outside player program, never
// waiting for it. A request while every earlier player is still running is
// skipped, not queued.

#include <QString>

#include <vector>

#include "platform/qt/Services.h"

namespace kelvor {

class SafeSound {
public:
    explicit SafeSound(SoundLauncher& launcher) : launcher_(launcher) {}

    // Starts the player for the file unless every earlier player still runs.
    // Returns true when a player was started. Callers test SoundOn and that the
    // file exists first.
    bool PlaySound(const QString& file);

private:
    // Allowed when nothing was started yet or one started player has ended (the
    // first ended one found leaves the record).
    bool MayStart();

    SoundLauncher& launcher_;
    std::vector<int> started_;
};

} // namespace kelvor
