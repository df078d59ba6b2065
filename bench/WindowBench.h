#pragma once
// What the window benchmarks share: the Qt platform and settings folder of a
// run, and an editor's services answered by script in folders of their own.

#include "dialogs/AlertBox.h"
#include "editor/Editor.h"
#include "editor/Menus.h"
#include "platform/qt/Services.h"
#include "print/PrintTable.h"
#include "print/ViewerHandOff.h"
#include "tests/support/AlertDoubles.h"
#include "tests/support/PrintDoubles.h"
#include "tests/support/ServiceDoubles.h"

#include <QDialog>
#include <QTemporaryDir>

#include <functional>
#include <stdexcept>

namespace kelvor::bench {

// The offscreen platform unless another is asked for; settings an editor
// writes without a folder of its own go to `config`, never into the user's.
inline void UseBenchEnvironment(const QTemporaryDir& config)
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty()
                                   ? QByteArray("offscreen")
                                   : qgetenv("QT_QPA_PLATFORM"));
    qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
}

// Every alert, prompt, help page, sound, printout and viewer start of an
// editor recorded or answered by script, its program and settings folders
// temporary. Kept alive as long as the editor made from it.
class ScriptedServices {
public:
    ScriptedServices()
    {
        if (!programDir_.isValid() || !configDir_.isValid())
            throw std::runtime_error("no temporary folder");
    }

    // The services of an editor with the program's menu bar; `exec` runs its
    // modal dialogs.
    EditorServices Make(std::function<int(QDialog&)> exec)
    {
        EditorServices services;
        services.Alerts = &alerts;
        services.FilePrompts = &filePrompts;
        services.Help = &help;
        services.Sounds = &sounds;
        services.ProgramDir = programDir_.path() + "/";
        services.ConfigDir = configDir_.path() + "/";
        services.IntroBoxMs = 0;
        services.IntroFaceMs = 0;
        services.MakeMenuBar = MakeMainMenu;
        services.Exec = std::move(exec);
        services.Tables = &tables;
        services.Viewer = &viewer;
        return services;
    }

    ScriptedAlertPrompt alertPrompt;
    AlertBox alerts{alertPrompt};
    ScriptedFilePrompts filePrompts;
    RecordingHelpOpener help;
    ScriptedSoundLauncher sounds;
    RecordingTablePrinter tables;
    RecordingProcessLauncher viewer;

private:
    QTemporaryDir programDir_;
    QTemporaryDir configDir_;
};

} // namespace kelvor::bench
