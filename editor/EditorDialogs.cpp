#include "editor/EditorDialogs.h"

#include "dialogs/HelpWindow.h"
#include "editor/Editor.h"
#include "editor/MainWindow.h"
#include "editor/Menus.h"

namespace kelvor {

HelpService MakeHelpService(Editor& editor)
{
    HelpService help;
    help.ProgramDir = editor.ProgramDir().toStdString();
    help.Alerts = editor.Alerts();
    Editor* e = &editor;
    help.OpenPage = [e](const std::string& page) {
        // The desktop's viewer, else the program's own help window; only a
        // page that neither can show is named in an alert.
        OpenHelpPage(e->Help(), QString::fromStdString(page), e->Window(),
                     [e, page] { EditorAlert(*e, UnshownHelpPageLines(page), false, false, true); });
    };
    help.PlaySound = [e](const std::string& sound) {
        e->PlaySoundFile(QString::fromStdString(sound));
    };
    return help;
}

EditorDialogs::EditorDialogs(Editor& editor) : Help(MakeHelpService(editor))
{
    Context.Parent = editor.Window();
    Context.Alerts = editor.Alerts();
    Context.Help = &Help;
    Context.PlaySound = Help.PlaySound;
    Context.Exec = editor.Services().Exec;
}

} // namespace kelvor
