#pragma once
// Test versions of the desktop services (platform/qt/Services.h): a help
// opener that only notes pages, file prompts answered by script, and a sound
// launcher whose players end when the test says so.

#include <QString>
#include <QStringList>

#include <deque>
#include <functional>
#include <vector>

#include "platform/qt/Services.h"

namespace kelvor {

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
