#pragma once
// The main menu bar as one table: every item once, with its id, reference name,
// place, label, shortcut, the condition groups that switch it and its command.
// A new command is one function and its item's entry (MainMenuTable).

#include <QKeySequence>

#include <cstdint>
#include <initializer_list>
#include <vector>

namespace kelvor {

class CommandBracket;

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

// The condition groups through which items are switched, by their numbers
// (1 to 17; 10, 11 and 16 are not groups).
enum class MenuGroup : int {
    Selection = 1,   // something is selected
    Elements = 2,    // the diagram has elements
    Clipboard = 3,   // the clipboard holds copied elements
    Simulate = 4,    // the diagram can be simulated
    ModelOpen = 5,   // a model is open
    FileItems = 6,   // file commands, About and the recent files
    Delete = 7,      // something to delete
    Properties = 8,  // properties of one element
    Exit = 9,        // exit
    SelectAll = 12,  // select all, phases
    NodeAo = 13,     // node availability values exist (shown or hidden, not greyed)
    MassEdit = 14,   // several blocks selected
    PrintSetup = 15, // printer set-up
    NoBlockLeft = 17 // no block is left (disabling only)
};

// The groups DisableAllItems and EnableAllItems switch, in order (EnableAllItems
// switches Clipboard only while the clipboard holds elements).
inline constexpr MenuGroup DisableAllGroups[] = {
    MenuGroup::Selection, MenuGroup::Elements, MenuGroup::Clipboard, MenuGroup::Simulate,
    MenuGroup::ModelOpen, MenuGroup::FileItems, MenuGroup::Delete, MenuGroup::Properties,
    MenuGroup::SelectAll, MenuGroup::NodeAo, MenuGroup::MassEdit, MenuGroup::PrintSetup};
inline constexpr MenuGroup EnableAllGroups[] = {
    MenuGroup::Elements, MenuGroup::Clipboard, MenuGroup::Simulate, MenuGroup::ModelOpen,
    MenuGroup::FileItems, MenuGroup::SelectAll, MenuGroup::NodeAo, MenuGroup::PrintSetup};

// The groups that need a selection: greyed whenever the selection empties.
inline constexpr MenuGroup SelectionGroups[] = {MenuGroup::Selection, MenuGroup::Delete,
                                                MenuGroup::Properties, MenuGroup::MassEdit};
// The groups that need elements: greyed when the diagram has none left.
inline constexpr MenuGroup ElementGroups[] = {MenuGroup::Elements, MenuGroup::Simulate,
                                              MenuGroup::SelectAll, MenuGroup::NodeAo,
                                              MenuGroup::MassEdit};

// A set of groups.
class MenuGroups {
public:
    constexpr MenuGroups() = default;
    constexpr MenuGroups(std::initializer_list<MenuGroup> groups)
    {
        for (MenuGroup g : groups)
            bits_ |= std::uint32_t{1} << static_cast<int>(g);
    }
    constexpr bool Has(MenuGroup g) const
    {
        return (bits_ >> static_cast<int>(g)) & 1u;
    }

private:
    std::uint32_t bits_ = 0;
};

// The menus of the bar (Add is the submenu that opens the Edit menu).
enum class MenuPlace { File, Add, Edit, Model, Simulate, Help };

enum class MenuRowKind {
    Item,
    Submenu,       // the Add menu, as an entry of the Edit menu
    Separator,
    NamedSeparator // "separator" with id 0, always greyed
};

// How a command's bracket begins and ends (see CommandBracket).
enum class MenuEnd {
    // The bracket greys every item and sets the editor busy before the command and
    // puts the items and the edit state back as they were after it.
    Restore,
    // The command greys the items, sets busy and leaves both as its outcome needs
    // (the file commands, Exit); the bracket puts them back only when it throws.
    Command,
};

// A menu command. It runs inside its bracket, which also gives it the editor,
// the menu bar and the id of the picked item.
using MenuCommand = void (*)(CommandBracket& bracket);

// One row of the menu table, in menu order.
struct MenuRow {
    MenuRowKind kind = MenuRowKind::Item;
    MenuPlace menu = MenuPlace::File;
    int id = 0;
    const char* name = "";  // reference name
    const char* label = ""; // with its '&' mnemonic
    QKeySequence::StandardKey standardKey = QKeySequence::UnknownKey;
    const char* keys = "";  // a shortcut that is not a standard key ("Ctrl+W")
    MenuGroups groups;
    MenuCommand command = nullptr; // every item has one
    MenuEnd end = MenuEnd::Restore;
    bool clearSelection = false;   // the bracket clears the selection first
};

// The main menu bar.
const std::vector<MenuRow>& MainMenuTable();
// The item row with this id; null when there is none.
const MenuRow* MenuRowById(int id);

} // namespace kelvor
