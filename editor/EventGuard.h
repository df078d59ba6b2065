#pragma once
// The one guard against exceptions that escape a handler: the menu commands'
// dispatch and the application's event delivery both report through it. A
// fatal error of the platform ends the program through its fatal-error path;
// any other exception shows the internal-error alert, and the program goes on
// with its diagram.

#include <QApplication>

#include <string>

namespace kelvor {

class Editor;

// Reports the exception being handled; call it only inside a catch block.
// `where` names what was stopped (a menu item's label, a dialog's title).
void ShowCaughtException(Editor& editor, const std::string& where);

// The program's application object. Every event goes through notify(), which
// catches what any handler throws (a dialog's buttons, timers, queued calls,
// the simulation screen's callbacks) and reports it through ShowCaughtException
// to the editor whose window the handler belongs to (or the one editor there
// is), so no exception ever leaves Qt's event delivery.
class KelvorApplication : public QApplication {
public:
    KelvorApplication(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;
};

} // namespace kelvor
