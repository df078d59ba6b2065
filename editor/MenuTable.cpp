/*
 * Defines each menu command as a free function that takes the CommandBracket the dispatcher opens
 * around it, and builds the menu table from these functions with small row builders that each set
 * one field. The table is built once, on first use, and kept for the life of the program, so
 * MenuRowById can hand out pointers into it. The menu builder reads the rows in order and puts
 * each one into the menu named by its place.
 */
#include "editor/MenuTable.h"

#include <QAction>

#include "editor/Clipboard.h"
#include "editor/DialogCommands.h"
#include "editor/Editor.h"
#include "editor/EditorDialogs.h"
#include "editor/FileCommands.h"
#include "editor/Menus.h"
#include "editor/ShowProperties.h"
#include "model/DocumentEdit.h"
#include "model/Node.h"
#include "editor/Simulate.h"
#include "editor/Mouse.h"
#include "editor/Selection.h"

namespace kelvor {

namespace {

// ---- the commands -------------------------------------------------------------------------

void New(CommandBracket& b) { b.menu.Files().New(); }
void Open(CommandBracket& b) { b.menu.Files().Open(); }
void Save(CommandBracket& b) { b.menu.Files().Save(); }
void SaveAs(CommandBracket& b) { b.menu.Files().SaveAs(); }
void Close(CommandBracket& b) { b.menu.Files().Close(); }
// The four recent-file items share this command, and the offset from the first item gives the
// one-based slot: id 193 opens slot 3.
void OpenRecent(CommandBracket& b) { b.menu.Files().OpenRecent(b.id - File1ItemId + 1); }
void Exit(CommandBracket& b) { b.editor.CloseRequested(); }

void SimulateCommand(CommandBracket& b) { Simulate(b.editor); }

void Help(CommandBracket& b)
{
    MakeHelpService(b.editor).ShowHelp("000");
}

void About(CommandBracket& b)
{
    // The sound plays first; the box runs only when RunAboutBox holds a callable, so an empty one
    // leaves just the sound.
    b.editor.PlaySoundFile(QStringLiteral("sounds/Credits.wav"));
    if (b.menu.RunAboutBox)
        b.menu.RunAboutBox();
}

// The clipboard commands leave the menu groups as their outcome needs. None of
// them runs while a gesture or another command is under way.
void Cut(CommandBracket& b)
{
    // Cut copies and then deletes, in that order, because deleting first would leave nothing
    // selected to copy.
    if (EditingUnderway(b.editor))
        return;
    CopySelection(b.editor);
    DeleteSelection(b.editor);
}

void Copy(CommandBracket& b)
{
    if (!EditingUnderway(b.editor))
        CopySelection(b.editor);
}

void Paste(CommandBracket& b) { PasteClipboard(b.editor); }
void Clear(CommandBracket& b) { DeleteSelection(b.editor); }

void Details(CommandBracket& b)
{
    if (EditingUnderway(b.editor))
        return;
    // Every group is greyed while the properties run. EnableAllItems does not switch the selection
    // groups (Selection, Delete, Properties, MassEdit), so they stay as the disabling and the
    // dialog leave them.
    b.menu.DisableAllItems();
    ShowProperties(b.editor);
    b.menu.EnableAllItems();
}

// Shows or hides the nodes' availability values.
void NodeAoValues(CommandBracket& b)
{
    Document& doc = b.editor.Doc();
    // Toggles the flag between 1 and 0, then relabels the item so it names what the next pick will
    // do.
    doc.Flags.NodeAoShown = doc.Flags.NodeAoShown ? 0 : 1;
    if (QAction* item = b.menu.ItemById(AoItemId))
        item->setText(doc.Flags.NodeAoShown ? QStringLiteral("&Hide Node Ao Values")
                                            : QStringLiteral("&Show Node Ao Values"));
    // A view-only edit records each node whose display changed. Node numbers run from 1 to
    // NumNodes, and numbers that FindNode does not resolve are skipped.
    DocumentEdit edit(doc, DocumentEdit::Kind::ViewOnly);
    for (int n = 1; n <= doc.NumNodes; ++n) {
        if (RBDNodeObj* node = doc.FindNode(n)) {
            node->ShowAo();
            edit.Changed(*node);
        }
    }
}

void PrintSetup(CommandBracket& b)
{
    if (b.menu.RunPrintSetup)
        b.menu.RunPrintSetup();
}

// Adding elements: the Exit item waits until adding ends; the mouse takes the
// rest of the menu over.
void AddBlock(CommandBracket& b)
{
    if (b.editor.MouseHandler()) {
        // Only Exit is greyed while the mouse handler takes over the adding; with no mouse handler
        // the command does nothing.
        b.menu.DisableItems(MenuGroup::Exit);
        // Block and Event Block share this command, and the picked id decides the kind:
        // AddEventItemId (214) gives true and AddBlockItemId (211) gives false.
        b.editor.MouseHandler()->AddBlock(b.id == AddEventItemId);
    }
}

void AddNode(CommandBracket& b)
{
    if (b.editor.MouseHandler()) {
        b.menu.DisableItems(MenuGroup::Exit);
        b.editor.MouseHandler()->AddNode();
    }
}

void AddLink(CommandBracket& b)
{
    if (b.editor.MouseHandler()) {
        b.menu.DisableItems(MenuGroup::Exit);
        // When AddLink answers false, Exit is enabled again here instead of staying grey.
        if (!b.editor.MouseHandler()->AddLink())
            b.menu.EnableItems(MenuGroup::Exit);
    }
}

void SelectAll(CommandBracket& b) { b.editor.Sel().SelectAll(); }

// ---- the rows -----------------------------------------------------------------------------

using G = MenuGroup;
using P = MenuPlace;
using K = QKeySequence;
// Rows marked Own end as MenuEnd::Command. The command itself leaves the items and the edit state
// as its outcome needs, and the bracket restores them only when the command throws.
constexpr MenuEnd Own = MenuEnd::Command;

// Without a command or an end argument, a row gets nullptr and MenuEnd::Restore, so the bracket
// greys the items around the command and restores them afterwards.
MenuRow Item(P menu, int id, const char* name, const char* label, MenuGroups groups,
             MenuCommand command = nullptr, MenuEnd end = MenuEnd::Restore)
{
    MenuRow row;
    row.menu = menu;
    row.id = id;
    row.name = name;
    row.label = label;
    row.groups = groups;
    row.command = command;
    row.end = end;
    return row;
}

// Each overload sets one shortcut field. AddItem prefers the standard key over the keys string.
MenuRow Keys(MenuRow row, K::StandardKey key)
{
    row.standardKey = key;
    return row;
}

MenuRow Keys(MenuRow row, const char* keys)
{
    row.keys = keys;
    return row;
}

// The bracket clears the selection before it notes the items' states.
MenuRow ClearingSelection(MenuRow row)
{
    row.clearSelection = true;
    return row;
}

// A plain separator has no name and builds no action, so it joins no group. A named separator gets
// the name "separator", keeps id 0 and is built greyed.
MenuRow Separator(P menu, MenuRowKind kind = MenuRowKind::Separator)
{
    MenuRow row;
    row.kind = kind;
    row.menu = menu;
    if (kind == MenuRowKind::NamedSeparator)
        row.name = "separator";
    return row;
}

// The Add submenu's own action joins ModelOpen. The Add items belong to no group themselves, so
// they are reachable only while that group is enabled.
MenuRow AddMenu()
{
    MenuRow row;
    row.kind = MenuRowKind::Submenu;
    row.menu = P::Edit;
    row.name = "AddMenu";
    row.label = "A&dd";
    row.groups = {G::ModelOpen};
    return row;
}

// Rows run in menu order within each place. The Add submenu row must come before the P::Add rows:
// the builder learns the Add menu only from that row and looks places up with at(), which throws
// for a place it does not know.
std::vector<MenuRow> BuildTable()
{
    return {
        Keys(Item(P::File, NewItemId, "NewItem", "&New", {G::FileItems}, New, Own), K::New),
        Keys(Item(P::File, OpenItemId, "OpenItem", "&Open...", {G::FileItems}, Open, Own), K::Open),
        Keys(Item(P::File, CloseItemId, "CloseItem", "&Close", {G::ModelOpen}, Close, Own), "Ctrl+W"),
        Separator(P::File, MenuRowKind::NamedSeparator),
        Keys(Item(P::File, SaveItemId, "SaveItem", "&Save", {G::Elements}, Save, Own), K::Save),
        Keys(Item(P::File, SaveAsItemId, "SaveAsItem", "Save &As...", {G::Elements}, SaveAs, Own),
             "Ctrl+Shift+S"),
        Separator(P::File),
        Keys(Item(P::File, PrintItemId, "PrintItem", "&Print...", {G::Elements}, PrintCommand),
             K::Print),
        Item(P::File, PrintSelectItemId, "PrintSelectItem", "Print Se&lected...", {G::Selection},
             PrintSelectedCommand),
        Item(P::File, PrintSetupItemId, "PrintSetupItem", "Print Set&up...", {G::PrintSetup},
             PrintSetup),
        Separator(P::File),
        Item(P::File, File1ItemId, "File1", "", {G::FileItems}, OpenRecent, Own),
        Item(P::File, File1ItemId + 1, "File2", "", {G::FileItems}, OpenRecent, Own),
        Item(P::File, File1ItemId + 2, "File3", "", {G::FileItems}, OpenRecent, Own),
        Item(P::File, File1ItemId + 3, "File4", "", {G::FileItems}, OpenRecent, Own),
        Separator(P::File),
        Keys(Item(P::File, ExitItemId, "ExitItem", "E&xit", {G::Exit}, Exit, Own), "Ctrl+Q"),

        // The Edit menu opens with the Add menu (switched with the open model).
        AddMenu(),
        Item(P::Add, AddBlockItemId, "AddBlockItem", "&Block", {}, AddBlock, Own),
        Item(P::Add, AddEventItemId, "AddEventItem", "&Event Block", {}, AddBlock, Own),
        Item(P::Add, AddNodeItemId, "AddNodeItem", "&Node", {}, AddNode, Own),
        Item(P::Add, AddLinkItemId, "AddLinkItem", "&Link", {}, AddLink, Own),
        Separator(P::Edit),
        Keys(Item(P::Edit, CutItemId, "CutItem", "Cu&t", {G::Selection}, Cut, Own), K::Cut),
        Keys(Item(P::Edit, CopyItemId, "CopyItem", "&Copy", {G::Selection}, Copy, Own), K::Copy),
        Keys(Item(P::Edit, PasteItemId, "PasteItem", "&Paste", {G::Clipboard}, Paste, Own),
             K::Paste),
        Keys(Item(P::Edit, ClearItemId, "ClearItem", "&Delete", {G::Delete}, Clear, Own),
             K::Delete),
        Separator(P::Edit),
        Keys(Item(P::Edit, SelectAllItemId, "SelectAll", "Select &All", {G::SelectAll}, SelectAll,
                  Own),
             K::SelectAll),
        Separator(P::Edit),
        Item(P::Edit, DetailsItemId, "DetailsItem", "P&roperties...", {G::Properties}, Details,
             Own),
        Item(P::Edit, MassEdItemId, "MassEdItem", "&Mass Edit...", {G::MassEdit}, MassEditCommand,
             Own),

        Item(P::Model, DefaultsItemId, "DefaultsItem", "Block &Defaults...", {G::ModelOpen},
             BlockDefaultsCommand, Own),
        Item(P::Model, SpareItemId, "SpareItem", "&Pools...", {G::ModelOpen}, PoolsCommand),
        Item(P::Model, PhaseItemId, "PhaseItem", "P&hases...", {G::SelectAll}, PhasesCommand),
        Item(P::Model, TableItemId, "TableItem", "&Tables...", {G::Elements, G::NoBlockLeft},
             TablesCommand, Own),
        Separator(P::Model),
        Item(P::Model, AoItemId, "AoItem", "&Show Node Ao Values", {G::NodeAo}, NodeAoValues),
        Separator(P::Model),
        Item(P::Model, PrefItemId, "prefItem", "P&references...", {G::ModelOpen},
             PreferencesCommand),

        Keys(Item(P::Simulate, SimulateItemId, "SimulateItem", "&Simulate...", {G::Simulate},
                  SimulateCommand, Own),
             "F5"),

        Keys(Item(P::Help, HelpItemId, "HelpItem", "&Help Topics", {}, Help), K::HelpContents),
        ClearingSelection(
            Item(P::Help, AboutItemId, "AboutItem", "&About KELVOR 4...", {G::FileItems}, About)),
    };
}

} // namespace

const std::vector<MenuRow>& MainMenuTable()
{
    // A function-local static is initialised once, on the first call, even when calls run at the
    // same time, and it lives until the program ends.
    static const std::vector<MenuRow> table = BuildTable();
    return table;
}

const MenuRow* MenuRowById(int id)
{
    // The scan is linear and considers only Item rows, so the separators and the submenu never
    // match. When ids repeat, the first row wins.
    for (const MenuRow& row : MainMenuTable())
        if (row.kind == MenuRowKind::Item && row.id == id)
            return &row;
    return nullptr;
}

} // namespace kelvor
