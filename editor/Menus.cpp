/*
 * Builds the Qt menu bar from the menu table, keeping each item's QAction both in a flat list and
 * under every condition group its row names, and switches those groups on request. A triggered
 * item reaches Selected with its id. Selected opens a CommandBracket, runs either a replaced
 * command or the row's own, and turns any exception into an alert. The bracket uses ItemStates and
 * RestoreItemStates to put the menu back. The file also holds the alert helper, the fatal-error
 * exit, the factory and the refresh that runs after a diagram file is opened.
 */
#include "editor/Menus.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

#include <exception>

#include "dialogs/AboutBox.h"
#include "dialogs/HelpBox.h"
#include "editor/Clipboard.h"
#include "editor/DialogCommands.h"
#include "editor/EditorDialogs.h"
#include "editor/EventGuard.h"
#include "editor/FileCommands.h"
#include "editor/MainWindow.h"
#include "editor/Mouse.h"
#include "editor/PopupMenu.h"
#include "editor/Settings.h"
#include "editor/ShowProperties.h"
#include "model/Node.h"
#include "model/Pools.h"

namespace kelvor {

int EditorAlert(Editor& editor, const std::vector<std::string>& lines, bool offerCancel,
                bool yesNo, bool isError)
{
    if (AlertService* alerts = editor.Alerts())
        return alerts->ShowAlert(lines, offerCancel, yesNo, isError);
    // With no alert service, nothing is shown and the answer is 1.
    return 1;
}

// ---- building the menus ----------------------------------------------------------------

mainMenuObj::mainMenuObj(Editor& editor, QMenuBar& bar)
    : editor_(editor), files_(std::make_unique<FileCommands>(editor))
{
    Build(bar);
    RunAboutBox = [this] {
        EditorDialogs dialogs(editor_);
        RunAboutBoxModal(dialogs.Context, editor_.ProgramDir());
    };
    RunPrintSetup = [this] { RunPrinterSetup(editor_); };
    popup_ = std::make_unique<PopupMenuObj>(editor_, *this);
}

mainMenuObj::~mainMenuObj() = default;

QAction* mainMenuObj::AddItem(QMenu* menu, const MenuRow& row)
{
    // The id is kept as the action's "id" property, which ItemById and FindDescendant match on.
    QAction* item = menu->addAction(tr(row.label));
    item->setObjectName(QString::fromLatin1(row.name));
    item->setProperty("id", row.id);
    // A standard key wins over the keys string; an item with neither gets no shortcut.
    if (row.standardKey != QKeySequence::UnknownKey)
        item->setShortcut(row.standardKey);
    else if (*row.keys)
        item->setShortcut(QKeySequence(tr(row.keys)));
    const int id = row.id;
    // The id is captured by value, and the connection uses this as its context, so it ends with
    // the menu object.
    connect(item, &QAction::triggered, this, [this, id] { Selected(id); });
    items_.push_back(item);
    return item;
}

void mainMenuObj::Build(QMenuBar& bar)
{
    // These are the five top-level menus in bar order. The Add menu is not among them; it is
    // created when its submenu row comes up.
    static const std::pair<MenuPlace, const char*> titles[] = {
        {MenuPlace::File, "&File"},
        {MenuPlace::Edit, "&Edit"},
        {MenuPlace::Model, "&Model"},
        {MenuPlace::Simulate, "&Simulate"},
        {MenuPlace::Help, "&Help"}};
    std::map<MenuPlace, QMenu*> menus;
    for (const auto& [place, title] : titles) {
        menus[place] = bar.addMenu(tr(title));
        menus_.push_back(menus[place]);
    }
    for (const MenuRow& row : MainMenuTable()) {
        QMenu* menu = menus.at(row.menu);
        QAction* action = nullptr;
        switch (row.kind) {
        case MenuRowKind::Item:
            action = AddItem(menu, row);
            break;
        case MenuRowKind::Submenu: {
            QMenu* sub = menu->addMenu(tr(row.label));
            menus[MenuPlace::Add] = sub;
            action = sub->menuAction();
            action->setObjectName(QString::fromLatin1(row.name));
            break;
        }
        case MenuRowKind::Separator:
            menu->addSeparator();
            break;
        case MenuRowKind::NamedSeparator:
            action = menu->addSeparator();
            action->setObjectName(QString::fromLatin1(row.name));
            action->setProperty("id", row.id);
            // The named separator is greyed here and belongs to no group, so group switching never
            // enables it.
            action->setEnabled(false);
            break;
        }
        if (!action)
            continue;
        // Each set bit from 1 to 17 files the action under that group. An item in two groups, such
        // as Tables, is filed under both.
        for (int g = 1; g <= 17; ++g)
            if (row.groups.Has(static_cast<MenuGroup>(g)))
                groups_[static_cast<MenuGroup>(g)].push_back(action);
    }

    // The recent-file labels are set after the loop, once the four File items exist.
    const std::array<RecentFile, 4>& recent = editor_.RecentFiles();
    SetRecentLabels({RecentLabel(recent[0]), RecentLabel(recent[1]), RecentLabel(recent[2]),
                     RecentLabel(recent[3])});
}

// ---- items ---------------------------------------------------------------------------

QAction* mainMenuObj::FindDescendant(const QString& name, int id) const
{
    // Searches the flat item list first, then the actions with that object name under each
    // top-level menu. Both searches require the id property to match, and an action without one
    // reads as 0.
    for (QAction* item : items_)
        if (item->objectName() == name && item->property("id").toInt() == id)
            return item;
    for (QMenu* menu : menus_)
        for (QAction* item : menu->findChildren<QAction*>(name))
            if (item->property("id").toInt() == id)
                return item;
    return nullptr;
}

QAction* mainMenuObj::ItemById(int id) const
{
    // Only the flat item list is searched, so separators and the Add submenu's action are never
    // returned.
    for (QAction* item : items_)
        if (item->property("id").toInt() == id)
            return item;
    return nullptr;
}

QAction* mainMenuObj::SecondMenuFirstEntry() const
{
    // Since menus_ runs File, Edit, Model, Simulate, Help, this is the Edit menu's first entry,
    // the Add submenu's action.
    if (menus_.size() < 2 || menus_[1]->actions().isEmpty())
        return nullptr;
    return menus_[1]->actions().first();
}

std::vector<MenuItemState> mainMenuObj::ItemStates() const
{
    std::vector<MenuItemState> states;
    auto keep = [&states](QAction* item) {
        if (item)
            states.push_back({item, item->isEnabled(), item->isVisible()});
    };
    // The Add submenu's action is not in items_, so it is noted separately and comes first in the
    // list.
    keep(SecondMenuFirstEntry());
    for (QAction* item : items_)
        keep(item);
    return states;
}

void mainMenuObj::RestoreItemStates(const std::vector<MenuItemState>& states)
{
    // A hidden action reads as disabled; greying it would keep it grey once it is
    // shown again, so only shown items get their enabled state back.
    for (const MenuItemState& s : states) {
        s.item->setVisible(s.visible);
        if (s.visible)
            s.item->setEnabled(s.enabled);
    }
}

void mainMenuObj::SetRecentLabels(const std::array<QString, 4>& labels)
{
    for (int i = 0; i < 4; ++i) {
        QAction* item = ItemById(File1ItemId + i);
        if (!item)
            continue;
        // Menus show '&' as a mnemonic; a literal one in a path is doubled.
        QString text = labels[static_cast<std::size_t>(i)];
        // A path label "A&B.kel" becomes "A&&B.kel" and shows as A&B.kel, with no mnemonic.
        text.replace(QLatin1Char('&'), QLatin1String("&&"));
        item->setText(text);
    }
}

// ---- what the mouse and the close request ask for ------------------------------------------

void mainMenuObj::ShowProperties()
{
    // The mouse has enabled the items before a double click asks; the
    // selection the dialog empties greys its own.
    kelvor::ShowProperties(editor_);
}

void mainMenuObj::ShowPopupMenu(int kind, const QPoint& globalPos)
{
    QPointF world;
    // Without a mouse handler, the world point stays at the origin. Otherwise the global position
    // is mapped to viewport coordinates and then to world coordinates.
    if (const Mouse* mouse = editor_.MouseHandler())
        world = mouse->WorldAt(editor_.Window()->View()->viewport()->mapFromGlobal(globalPos));
    popup_->ShowPopupMenu(kind, world, globalPos);
}

void mainMenuObj::ClearPopupMenu()
{
    popup_->ClearPopupMenu();
}

bool mainMenuObj::CloseFile()
{
    return files_->CloseForExit();
}

void mainMenuObj::CloseFileBeforeEnd()
{
    files_->CloseBeforeEnd();
}

// ---- switching groups ---------------------------------------------------------------------

void mainMenuObj::SwitchGroup(MenuGroup group, bool enable)
{
    auto it = groups_.find(group);
    // A group that no row belongs to is missing from groups_ and gets the error alert. NoBlockLeft
    // may only be disabled, so enabling it alerts as well.
    if (it == groups_.end() || (enable && group == MenuGroup::NoBlockLeft)) {
        EditorAlert(editor_, {enable ? UnknownEnableText : UnknownDisableText}, false, false,
                    true);
        return;
    }
    if (group == MenuGroup::NodeAo) {
        // Node availability values: the item is shown or hidden, not greyed, and
        // shown only while the values are on.
        for (QAction* item : it->second) {
            // Enabling leaves the items hidden while the values are off.
            if (!enable)
                item->setVisible(false);
            else if (editor_.Doc().Flags.NodeAoShown)
                item->setVisible(true);
        }
        return;
    }
    for (QAction* item : it->second)
        item->setEnabled(enable);
    // Paste follows the clipboard: whichever path gives an open model its items
    // back, Paste comes with them while the clipboard holds elements.
    if (enable && group == MenuGroup::ModelOpen && editor_.Clip().Filled())
        SwitchGroup(MenuGroup::Clipboard, true);
}

void mainMenuObj::DisableItems(MenuGroup group)
{
    SwitchGroup(group, false);
}

void mainMenuObj::EnableItems(MenuGroup group)
{
    SwitchGroup(group, true);
}

void mainMenuObj::DisableAllItems()
{
    // Exit and NoBlockLeft are not in DisableAllGroups, so Exit keeps its state.
    for (MenuGroup group : DisableAllGroups)
        DisableItems(group);
}

void mainMenuObj::EnableAllItems()
{
    for (MenuGroup group : EnableAllGroups)
        if (group != MenuGroup::Clipboard || editor_.Clip().Filled())
            EnableItems(group);
}

void mainMenuObj::EnableModelItems()
{
    // Elements and Simulate come back only when the diagram has objects. ModelOpen is enabled
    // last, and that also brings Paste back when the clipboard is filled.
    if (editor_.Doc().NumObjects > 0)
        EnableItems(MenuGroup::Elements);
    if (editor_.Clip().Filled())
        EnableItems(MenuGroup::Clipboard);
    if (editor_.Doc().NumObjects > 0)
        EnableItems(MenuGroup::Simulate);
    EnableItems(MenuGroup::ModelOpen);
}

// ---- commands ---------------------------------------------------------------------------

CommandBracket::CommandBracket(mainMenuObj& menu_, int id_, const MenuRow* row)
    : editor(menu_.Owner()), menu(menu_), id(id_),
      end_(row ? row->end : MenuEnd::Restore), exceptions_(std::uncaught_exceptions())
{
    // The selection is cleared before the states are noted, so Restore puts back the menu as it
    // stood after the clearing. A null row is treated as Restore.
    if (row && row->clearSelection)
        editor.ClearSelection();
    items_ = menu.ItemStates();
    editState_ = editor.EditState();
    closeBlocked_ = editor.CloseBlocked;
    // Only Restore brackets grey the items and set the editor busy here.
    if (end_ == MenuEnd::Restore) {
        menu.DisableAllItems();
        editor.SetEditState(EditBusy);
    }
}

CommandBracket::~CommandBracket()
{
    // Comparing with the exception count taken at construction tells whether this destructor runs
    // because the command threw, even when the bracket was opened during another unwinding.
    if (end_ == MenuEnd::Restore || std::uncaught_exceptions() > exceptions_)
        Restore();
}

void CommandBracket::Restore()
{
    // The items come back first, then the edit state, then the close block, each to the value
    // noted when the bracket opened.
    menu.RestoreItemStates(items_);
    editor.SetEditState(editState_);
    editor.CloseBlocked = closeBlocked_;
}

void mainMenuObj::SetCommand(int id, std::function<void()> command)
{
    commands_[id] = std::move(command);
}

void mainMenuObj::Selected(int id)
{
    popup_->ClearPopupMenu();
    const MenuRow* row = MenuRowById(id);
    auto it = commands_.find(id);
    // A replaced command may replace itself; run a copy.
    const std::function<void()> replaced = it != commands_.end() ? it->second : nullptr;
    // Ids with neither a row nor a replacement are ignored.
    if (!row && !replaced)
        return;
    try {
        // The bracket lives inside the try, so it is destroyed, restoring where its kind requires,
        // before the catch shows the alert.
        CommandBracket bracket(*this, id, row);
        if (replaced)
            replaced();
        else
            row->command(bracket);
    } catch (...) {
        ShowCaughtException(editor_, ItemLabel(id).toStdString());
    }
}

QString mainMenuObj::ItemLabel(int id) const
{
    QAction* item = ItemById(id);
    // "Save &As..." gives "Save As"; an unknown id gives an empty string.
    return item ? item->text().remove(QLatin1Char('&')).remove(QStringLiteral("...")) : QString();
}

void EndProgramAfterFatalError(Editor& editor, const std::string& text)
{
    EditorAlert(editor, {text + "     ", "KELVOR 4 ends now.     "}, false, false, true);
    editor.CloseAfterFatalError();
}

std::unique_ptr<MainMenu> MakeMainMenu(Editor& editor)
{
    MainWindow* window = editor.Window();
    if (!window)
        return nullptr;
    return std::make_unique<mainMenuObj>(editor, *window->menuBar());
}

// ---- after a diagram file was opened -------------------------------------------------------

void RefreshModelState(Editor& editor)
{
    Document& doc = editor.Doc();
    if (MainWindow* window = editor.Window())
        window->SetWaitCursor(true);
    // Objects count the blocks and nodes; links are not included.
    if (editor.ModelOpen) {
        doc.NumObjects = doc.NumBlocks + doc.NumNodes;
        // The scan sets the start and end flags and ids. If several nodes share a type, the last
        // one found wins.
        for (int n = 1; n <= doc.NumNodes; ++n) {
            RBDNodeObj* node = doc.FindNode(n);
            if (!node)
                continue;
            if (node->NodeType == NodeTypeStart) {
                doc.HasStartNode = 1;
                doc.StartNodeId = n;
            } else if (node->NodeType == NodeTypeEnd) {
                doc.HasEndNode = 1;
                doc.EndNodeId = n;
            }
        }
        if (MainMenu* menu = editor.MenuBar())
            menu->EnableAllItems();
        editor.ShowModelTitle();
        RebuildPoolNameLists(doc, doc.SparePoolNames, doc.ColdPoolNames, doc.ResourcePoolNames);
    } else {
        // With no model open, the counts, node ids and flags go back to empty, and only the file
        // items are enabled.
        doc.StartNodeId = doc.EndNodeId = NoNodeId;
        doc.NumObjects = doc.NumBlocks = doc.NumLinks = doc.NumNodes = 0;
        doc.HasStartNode = doc.HasEndNode = 0;
        doc.DiagramModified = doc.OptionsModified = 0;
        if (MainMenu* menu = editor.MenuBar())
            menu->EnableItems(MenuGroup::FileItems);
    }
    editor.ClearSelection();
    if (MainWindow* window = editor.Window())
        window->SetWaitCursor(false);
    // The modified flags are cleared after every step above, so none of those steps leaves them
    // set.
    doc.DiagramModified = 0;
    doc.OptionsModified = 0;
}

} // namespace kelvor
