// KELVOR 4: reliability block diagrams and availability simulation.

#include <QApplication>

#include "dialogs/AlertBox.h"
#include "editor/Editor.h"
#include "editor/EventGuard.h"
#include "editor/MainWindow.h"
#include "editor/Menus.h"

int main(int argc, char** argv)
{
    // No exception leaves an event handler: the application reports it.
    kelvor::KelvorApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("KELVOR 4"));
    QApplication::setApplicationVersion(QStringLiteral("4.0"));
    QApplication::setStyle(QStringLiteral("Fusion"));
    // The program ends only through a close request that goes through.
    QApplication::setQuitOnLastWindowClosed(false);

    kelvor::Editor* editor = nullptr;
    kelvor::MessageBoxPrompt prompt([&editor]() -> QWidget* {
        return editor ? editor->Window() : nullptr;
    });
    kelvor::AlertBox alerts(prompt);

    kelvor::EditorServices services;
    services.Alerts = &alerts;
    services.ShowWindow = true;
    services.MakeMenuBar = kelvor::MakeMainMenu;
    kelvor::Editor program(services);
    editor = &program;
    alerts.PlaySound = [&program](const std::string& file) {
        program.PlaySoundFile(QString::fromStdString(file));
    };

    program.StartUp();
    return app.exec();
}
