#pragma once
// Sound playing: one sound at a time through an outside player program, never
// waiting for it. A request while every earlier player is still running is
// skipped, not queued.

#include <QString>

#include <memory>
#include <vector>

namespace kelvor {

// Starts player programs and tells whether they have ended.
class SoundLauncher {
public:
    virtual ~SoundLauncher() = default;
    // Starts a player for the file in the background. Returns a handle (>= 0),
    // or -1 when nothing could be started (no player on this system).
    virtual int Start(const QString& file) = 0;
    // True once the player with this handle has ended.
    virtual bool Finished(int handle) = 0;
};

// A launcher that plays nothing: tests decide when a "player" ends.
class ScriptedSoundLauncher : public SoundLauncher {
public:
    int Start(const QString& file) override
    {
        started.push_back(file);
        running.push_back(true);
        return static_cast<int>(running.size()) - 1;
    }
    bool Finished(int handle) override { return !running.at(handle); }
    void End(int handle) { running.at(handle) = false; }

    std::vector<QString> started;
    std::vector<bool> running;
};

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
