#pragma once
// The right-click menu of the diagram: the entries that fit what was clicked,
// shown at the click point, and the command of the entry picked. Every entry
// but Center-Zoom runs the main menu's command of the same name, so a command
// and its enabling live in one place.

#include <QPoint>
#include <QPointF>

#include <functional>
#include <string>
#include <vector>

class QAction;
class QMenu;

namespace kelvor {

class Editor;
class mainMenuObj;

// What was right-clicked.
enum PopupKind {
    PopupBackground = 1,   // the empty diagram or the grid
    PopupBlock = 2,
    PopupConnectNode = 3,
    PopupLink = 4,
    PopupMultiple = 5,     // a member of a selection of two or more elements
    PopupTerminalNode = 6, // the start or the end node
};

struct PopupEntry {
    std::string Name;  // reference name ("cut", "zoom", ...)
    std::string Label; // the text shown
    bool Enabled = true;
    bool operator==(const PopupEntry&) const = default;
};

// What the entries depend on besides the kind.
struct PopupConditions {
    bool ClipboardFilled = false;
    int NumObjects = 0;
    bool NodeAoAvailable = false; // a simulation left node availabilities
    bool NodeAoShown = false;
};

// The entries of a kind, in menu order; none for an unknown kind.
std::vector<PopupEntry> PopupEntries(int kind, const PopupConditions& c);

// The main-menu item whose command an entry runs; 0 for Center-Zoom (its own)
// and unknown names.
int PopupEntryItemId(const std::string& name);

class PopupMenuObj {
public:
    PopupMenuObj(Editor& editor, mainMenuObj& menu);

    // Shows the entries of `kind` at `screenPos` and runs the one picked.
    // `diagramPoint` is the click point in diagram coordinates (Center-Zoom
    // centres the view there). A second call while the menu waits does nothing.
    void ShowPopupMenu(int kind, QPointF diagramPoint, QPoint screenPos);
    // Closes the menu when it is showing.
    void ClearPopupMenu();
    bool PopupActive() const { return active_; }

    // Center-Zoom: the zoom dialog, then the clicked point in the middle of the
    // view at the zoom chosen (also when it was cancelled).
    void CenterZoom(QPointF diagramPoint);

    // Runs the menu and returns the entry picked (null: none). Empty:
    // QMenu::exec at the point. Tests pick by script.
    std::function<QAction*(QMenu& menu, const QPoint& at)> Exec;

private:
    Editor& editor_;
    mainMenuObj& menu_;
    QMenu* showing_ = nullptr;
    bool active_ = false;
};

} // namespace kelvor
