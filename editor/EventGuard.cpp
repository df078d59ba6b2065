#include "editor/EventGuard.h"

#include <QWidget>

#include <cstdio>
#include <exception>
#include <stdexcept>

#include "editor/Editor.h"
#include "editor/MainWindow.h"
#include "editor/Menus.h"
#include "platform/sim/Fatal.h"

namespace kelvor {

namespace {

// The editor whose main window holds `receiver`; else the one main window open.
Editor* EditorFor(QObject* receiver)
{
    for (QObject* o = receiver; o; o = o->parent())
        if (auto* window = qobject_cast<MainWindow*>(o))
            return &window->Owner();
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* window = qobject_cast<MainWindow*>(w))
            return &window->Owner();
    return nullptr;
}

// What the user knows the handler by: the title of its window.
std::string PlaceOf(QObject* receiver)
{
    for (QObject* o = receiver; o; o = o->parent()) {
        if (auto* widget = qobject_cast<QWidget*>(o)) {
            const QWidget* window = widget->window();
            if (!window->windowTitle().isEmpty())
                return window->windowTitle().toStdString();
            if (!window->objectName().isEmpty())
                return window->objectName().toStdString();
        }
    }
    if (receiver && !receiver->objectName().isEmpty())
        return receiver->objectName().toStdString();
    return "a background task";
}

} // namespace

void ShowCaughtException(Editor& editor, const std::string& where)
{
    std::string what;
    try {
        throw;
    } catch (const sim::FatalError& e) {
        if (editor.SimState.KeepFatal) {
            // The runs are below this handler: the error ends them first.
            editor.SimState.KeepFatal(std::current_exception());
            return;
        }
        EndProgramAfterFatalError(editor, e.what());
        return;
    } catch (const std::exception& e) {
        what = e.what();
    } catch (...) {
        what = "unknown exception";
    }
    EditorAlert(editor,
                {"ERROR: Internal error in \"" + where + "\": " + what + "     ",
                 "The command was stopped; the diagram is still open.     "},
                false, false, true);
}

KelvorApplication::KelvorApplication(int& argc, char** argv) : QApplication(argc, argv) {}

bool KelvorApplication::notify(QObject* receiver, QEvent* event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        Editor* editor = EditorFor(receiver);
        try {
            if (editor)
                ShowCaughtException(*editor, PlaceOf(receiver));
            else
                throw;
        } catch (const std::exception& e) {
            // Nobody to show it to (or the alert itself failed): say it on the
            // terminal rather than let it leave the event loop.
            std::fprintf(stderr, "KELVOR: internal error in \"%s\": %s\n",
                         PlaceOf(receiver).c_str(), e.what());
        } catch (...) {
            std::fprintf(stderr, "KELVOR: internal error in \"%s\"\n", PlaceOf(receiver).c_str());
        }
        return false;
    }
}

} // namespace kelvor
