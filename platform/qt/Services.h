#pragma once
// The services through which the program reaches the desktop: the help viewer,
// the file dialogs and the sound player. Tests hand in their own versions.

#include <QString>

#include <functional>

namespace kelvor {

// Opens a help page (a local file) in the desktop's viewer.
class HelpOpener {
public:
    virtual ~HelpOpener() = default;
    // Returns true when a viewer was started. A viewer that was started but
    // then gives up without showing the page calls `gaveUp` (later, from the
    // event loop); it may be empty.
    virtual bool OpenPage(const QString& path, std::function<void()> gaveUp) = 0;
};

// The file dialogs. Each returns the chosen full path, or an empty text when the
// user cancelled. Only the program's file choice (platform/qt/FileChoice.h)
// calls them; it gives the filter list, the start folder and the extension
// rule, and asks itself before an existing file is replaced.
class FilePromptService {
public:
    virtual ~FilePromptService() = default;
    virtual QString OpenFileName(const QString& caption, const QString& folder,
                                 const QString& filter) = 0;
    virtual QString SaveFileName(const QString& caption, const QString& folder,
                                 const QString& suggestedName, const QString& filter) = 0;
};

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

} // namespace kelvor
