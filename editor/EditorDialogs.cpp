#include "editor/EditorDialogs.h"

#include <QDesktopServices>
#include <QUrl>

#include "editor/Editor.h"
#include "editor/MainWindow.h"
#include "editor/Menus.h"

namespace kelvor {

HelpService MakeHelpService(Editor& editor)
{
    HelpService help;
    help.ProgramDir = editor.ProgramDir.toStdString();
    help.Alerts = editor.Alerts();
    Editor* e = &editor;
    help.OpenPage = [e](const std::string& page) {
        const QString path = QString::fromStdString(page);
        HelpOpener* opener = e->Help();
        const bool shown =
            opener ? opener->OpenPage(path) : QDesktopServices::openUrl(QUrl::fromLocalFile(path));
        // Where no viewer can be started the user learns which page to open.
        if (!shown)
            EditorAlert(*e, UnshownHelpPageLines(page), false, false, true);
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
    Context.Exec = editor.DialogExec;
}

} // namespace kelvor
