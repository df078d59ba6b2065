#pragma once
// The editor's main menu bar, built from the menu table (editor/MenuTable.h):
// the condition groups through which items are switched, and the command
// handler, which runs every command inside its bracket.

#include <QKeySequence>
#include <QObject>
#include <QString>

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "editor/Editor.h"
#include "editor/MenuTable.h"

class QAction;
class QMenu;
class QMenuBar;

namespace kelvor {

class FileCommands;
class PopupMenuObj;
class mainMenuObj;

// The texts shown when a group number is not known.
inline constexpr const char* UnknownDisableText = "ERROR: Unknown disable condition!";
inline constexpr const char* UnknownEnableText = "ERROR: Unknown enable condition!";

// The enabled and shown state of one item.
struct MenuItemState {
    QAction* item = nullptr;
    bool enabled = false;
    bool visible = false;
};

// The bracket around one menu command: notes the items' states, the edit state
// and the close block, and (MenuEnd::Restore) greys every item and sets the
// editor busy. It puts all three back when the command ends (Restore) or throws
// (either kind). The command dispatch catches what a command throws.
class CommandBracket {
public:
    CommandBracket(mainMenuObj& menu, int id, const MenuRow* row);
    ~CommandBracket();
    CommandBracket(const CommandBracket&) = delete;
    CommandBracket& operator=(const CommandBracket&) = delete;

    Editor& editor;
    mainMenuObj& menu;
    const int id; // of the picked item

private:
    void Restore();

    MenuEnd end_;
    std::vector<MenuItemState> items_;
    EditStateValue editState_ = EditIdle;
    int closeBlocked_ = 0;
    int exceptions_ = 0;
};

class mainMenuObj : public QObject, public MainMenu {
    Q_OBJECT
public:
    // Builds the menus into `bar` (the main window's one menu bar).
    mainMenuObj(Editor& editor, QMenuBar& bar);
    ~mainMenuObj() override;

    // ---- condition groups ------------------------------------------------------------
    void DisableItems(MenuGroup group) override;
    void DisableAllItems() override;
    void EnableItems(MenuGroup group) override;
    void EnableModelItems() override;
    void EnableAllItems() override;
    void SetRecentLabels(const std::array<QString, 4>& labels) override;

    // ---- what the mouse and the close request ask for ----------------------------------
    // The properties command (ShowProperties, editor/ShowProperties.h).
    void ShowProperties() override;
    // The popup menu (PopupMenuObj) at the clicked point.
    void ShowPopupMenu(int kind, const QPoint& globalPos) override;
    void ClearPopupMenu() override;
    // The file commands' close (FileCommands::CloseRBDFile).
    bool CloseFile() override;
    // FileCommands::CloseBeforeEnd.
    void CloseFileBeforeEnd() override;

    // ---- items -------------------------------------------------------------------------
    // The item with this reference name and id anywhere in the menus; null when absent.
    QAction* FindDescendant(const QString& name, int id) const;
    // The item with this id (the first one found); null when absent.
    QAction* ItemById(int id) const;
    // The first entry of the second top-level menu.
    QAction* SecondMenuFirstEntry() const;
    // The editor's top-level menus, in order (the simulation swaps them out).
    const std::vector<QMenu*>& Menus() const { return menus_; }
    // Every item that has a reference name, with its current state.
    std::vector<MenuItemState> ItemStates() const;
    void RestoreItemStates(const std::vector<MenuItemState>& states);

    // ---- commands ----------------------------------------------------------------------
    // The command handler: runs the command of the item with this id inside its
    // bracket. An id without an item does nothing. A fatal error shows its alert
    // and ends the program; any other exception shows the internal-error alert
    // and the editor goes on with its document.
    void Selected(int id);
    // Replaces the command of an item (tests); it runs in the item's bracket.
    void SetCommand(int id, std::function<void()> command);

    FileCommands& Files() { return *files_; }
    // The right-click menu of the diagram.
    PopupMenuObj& Popup() { return *popup_; }
    Editor& Owner() { return editor_; }

    // Runs the about box modally (the program's own box; tests replace it).
    std::function<void()> RunAboutBox;
    // Opens the printer set-up (RunPrinterSetup; tests replace it).
    std::function<void()> RunPrintSetup;
    // The pages the diagram was last printed on through the viewer (0: none).
    int PrintPageCount = 0;

private:
    void Build(QMenuBar& bar);
    QAction* AddItem(QMenu* menu, const MenuRow& row);
    void SwitchGroup(MenuGroup group, bool enable);
    // The item's label without its mnemonic and dots.
    QString ItemLabel(int id) const;

    Editor& editor_;
    std::vector<QMenu*> menus_;
    std::vector<QAction*> items_; // every item with a reference name, in menu order
    std::map<MenuGroup, std::vector<QAction*>> groups_; // the items of each group
    std::map<int, std::function<void()>> commands_;
    std::unique_ptr<FileCommands> files_;
    std::unique_ptr<PopupMenuObj> popup_;
};

// The factory the editor calls at start-up to build its menu bar.
std::unique_ptr<MainMenu> MakeMainMenu(Editor& editor);

// Brings the counts, start and end node numbers, title, pool name lists and menu
// items back in line after a diagram file was opened (or none was).
void RefreshModelState(Editor& editor);

// Shows a fatal error's text in the alert box and ends the program through the
// close request, which first offers a changed diagram for saving.
void EndProgramAfterFatalError(Editor& editor, const std::string& text);

// Shows an alert through the editor's alert service; answers 1 when there is none.
int EditorAlert(Editor& editor, const std::vector<std::string>& lines, bool offerCancel,
                bool yesNo, bool isError);

} // namespace kelvor
