#pragma once
// The simulation menu "SimMenuBar": six menus put into the main window's one
// menu bar in place of the editor's while the simulation screen is up. It
// offers what the palette offers plus return, exit, the palette size and the
// switches that hide the palette or the status faces. Its items show what the
// screen's control rule says (Show) and hand their picks to the screen.

#include <QObject>
#include <QString>

#include <vector>

#include "editor/SimControls.h"

class QAction;
class QMenu;
class QMenuBar;

namespace kelvor {

// Ids of the items.
enum SimMenuItemId {
    PauseItemId = 101,
    EarlyTermItemId = 102,
    AbortItemId = 103,
    ViewItemId = 201,
    ResultsPrintItemId = 202,
    ReturnItemId = 301,
    ExitProgramItemId = 302,
    LargeButtChkId = 401,
    SmallButtChkId = 402,
    HideControlItemId = 403,
    HideStatusItemId = 404,
    FastItemId = 501,
    SlowItemId = 502,
    SimHelpItemId = 601,
};

class simMenuObj : public QObject {
    Q_OBJECT
public:
    // Hides the editor's menus in `bar` and adds the simulation menus; an item
    // picked tells `pick` its command.
    simMenuObj(QMenuBar& bar, const SimPick& pick);
    // Takes the simulation menus out and shows the editor's again.
    ~simMenuObj() override;

    // Shows either the editor's menus (the simulation's hidden) or the simulation's.
    void ShowEditorMenus(bool editor);
    // The menus and items as the controls say.
    void Show(const SimControls& controls);

    QAction* Item(int id) const;
    // Menu 1..6 (its title action carries its enabled state).
    QMenu* MenuAt(int number) const;
    bool MenuEnabled(int number) const;

private:
    void SetMenuEnabled(int number, bool enabled);

    QMenuBar& bar_;
    std::vector<QMenu*> menus_;
    std::vector<QAction*> items_;
    std::vector<QAction*> editorEntries_; // the editor's menus, hidden meanwhile
};

} // namespace kelvor
