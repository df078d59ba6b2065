#include "editor/EditorDialogs.h"

#include <QDesktopServices>
#include <QUrl>

#include "editor/Editor.h"
#include "editor/MainWindow.h"

namespace kelvor {

HelpService MakeHelpService(Editor& editor)
{
    HelpService help;
    help.ProgramDir = editor.ProgramDir.toStdString();
    help.Alerts = editor.Alerts();
    Editor* e = &editor;
    help.OpenPage = [e](const std::string& page) {
        const QString path = QString::fromStdString(page);
        if (HelpOpener* opener = e->Help())
            opener->OpenPage(path);
        else
            QDesktopServices::openUrl(QUrl::fromLocalFile(path));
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
