#pragma once
// The services through which the program reaches the desktop: the help viewer,
// the file dialogs and the sound player, with the recording and scripted
// versions the tests hand in instead.

#include <QString>
#include <QStringList>

#include <deque>
#include <functional>
#include <vector>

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

// Keeps every page it is asked to open; opens nothing. With `answer` false no
// viewer starts; with `givesUp` set a viewer starts and gives up at once.
class RecordingHelpOpener : public HelpOpener {
public:
    bool OpenPage(const QString& path, std::function<void()> gaveUp) override
    {
        pages.push_back(path);
        if (answer && givesUp && gaveUp)
            gaveUp();
        return answer;
    }
    QStringList pages;
    bool answer = true;
    bool givesUp = false;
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

// Answers each prompt with the next text of `answers` (empty when none is left:
// cancelled) and keeps what was asked.
class ScriptedFilePrompts : public FilePromptService {
public:
    struct Prompt {
        bool save = false;
        QString caption;
        QString folder;
        QString suggestedName;
        QString filter;
    };
    QString OpenFileName(const QString& caption, const QString& folder,
                         const QString& filter) override
    {
        prompts.push_back({false, caption, folder, QString(), filter});
        return Next();
    }
    QString SaveFileName(const QString& caption, const QString& folder,
                         const QString& suggestedName, const QString& filter) override
    {
        prompts.push_back({true, caption, folder, suggestedName, filter});
        return Next();
    }
    std::deque<QString> answers;
    std::vector<Prompt> prompts;

private:
    QString Next()
    {
        if (answers.empty())
            return QString();
        QString a = answers.front();
        answers.pop_front();
        return a;
    }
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

} // namespace kelvor
