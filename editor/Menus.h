#pragma once
// The editor's main menu bar: its items (reference name and id), the numbered
// condition groups through which items are switched, and the command handler.

#include <QKeySequence>
#include <QObject>
#include <QString>

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "editor/Editor.h"

class QAction;
class QMenu;
class QMenuBar;
class QPrinter;

namespace kelvor {

class FileCommands;

// Ids of the menu items.
enum MenuItemId {
    NewItemId = 11,
    OpenItemId = 12,
    SaveItemId = 13,
    SaveAsItemId = 14,
    SimulateItemId = 15,
    CloseItemId = 17,
    ExitItemId = 18,
    CutItemId = 22,
    CopyItemId = 23,
    PasteItemId = 24,
    ClearItemId = 25,
    DetailsItemId = 26,
    DefaultsItemId = 27,
    SelectAllItemId = 28,
    MassEdItemId = 29,
    TableItemId = 31,
    SpareItemId = 32,
    PhaseItemId = 33,
    PrefItemId = 35,
    AoItemId = 36,
    HelpItemId = 41,
    AboutItemId = 42,
    PrintItemId = 161,
    PrintSetupItemId = 162,
    PrintSelectItemId = 163,
    File1ItemId = 191, // File1..File4 are 191..194
    AddBlockItemId = 211,
    AddNodeItemId = 212,
    AddLinkItemId = 213,
    AddEventItemId = 214,
};

// A menu item by reference name and id.
struct MenuItemRef {
    const char* name;
    int id;
};

// Stands in a group for the first entry of the second menu, which is found by
// its position rather than its name.
inline constexpr MenuItemRef SecondMenuFirstEntryRef{"", -1};

// The items of a condition group in the order they are switched; empty for a
// number that is not a group. Group 13 ("AoItem") is shown or hidden rather than
// greyed.
const std::vector<MenuItemRef>& ConditionGroupItems(int group);
// Group 17 exists for disabling only.
bool IsConditionGroup(int group, bool enabling);

// The groups DisableAllItems and EnableAllItems switch, in order (EnableAllItems
// switches 3 only while the clipboard holds elements).
const std::vector<int>& DisableAllGroups();
const std::vector<int>& EnableAllGroups();

// The texts shown when a group number is not known.
inline constexpr const char* UnknownDisableText = "ERROR: Unknown disable condition!";
inline constexpr const char* UnknownEnableText = "ERROR: Unknown enable condition!";

// The enabled and shown state of one item.
struct MenuItemState {
    QAction* item = nullptr;
    bool enabled = false;
    bool visible = false;
};

class mainMenuObj : public QObject, public MainMenu {
    Q_OBJECT
public:
    // Builds the menus into `bar` (the main window's one menu bar).
    mainMenuObj(Editor& editor, QMenuBar& bar);
    ~mainMenuObj() override;

    // ---- condition groups ------------------------------------------------------------
    void DisableItems(int condition) override;
    void DisableAllItems() override;
    void EnableItems(int condition) override;
    void EnableModelItems() override;
    void EnableAllItems() override;
    void SetRecentLabels(const std::array<QString, 4>& labels) override;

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
    // The command handler: runs the command of the item with this id. An id
    // without a command does nothing.
    void Selected(int id);
    // Installs the command of an item (commands that arrive later register here).
    void SetCommand(int id, std::function<void()> command);
    bool HasCommand(int id) const { return commands_.count(id) != 0; }

    FileCommands& Files() { return *files_; }

    // Runs the about box modally (the program's own box; tests replace it).
    std::function<void()> RunAboutBox;
    // Opens the printer set-up (Qt's page set-up dialog; tests replace it).
    std::function<void()> RunPrintSetup;
    // The printer the program prints with; made on first use.
    QPrinter& Printer();

private:
    void Build(QMenuBar& bar);
    QMenu* AddMenu(QMenuBar& bar, const QString& title);
    QAction* AddItem(QMenu* menu, const QString& text, const char* name, int id,
                     const QKeySequence& shortcut = {});
    void AddSeparator(QMenu* menu, bool named = false);
    void SwitchGroup(int condition, bool enable);
    void InstallCommands();
    void NotYetAvailable(int id);
    void About();
    void ShowMainHelp();
    void PrintSetup();

    Editor& editor_;
    std::vector<QMenu*> menus_;
    std::vector<QAction*> items_; // every item with a reference name, in menu order
    std::map<int, std::function<void()>> commands_;
    std::unique_ptr<FileCommands> files_;
    std::unique_ptr<QPrinter> printer_;
};

// The factory the editor calls at start-up to build its menu bar.
std::unique_ptr<MainMenu> MakeMainMenu(Editor& editor);

// Brings the counts, start and end node numbers, title, pool name lists and menu
// items back in line after a diagram file was opened (or none was).
void RefreshModelState(Editor& editor);

// Shows an alert through the editor's alert service; answers 1 when there is none.
int EditorAlert(Editor& editor, const std::vector<std::string>& lines, bool offerCancel,
                bool yesNo, bool isError);

} // namespace kelvor
