/*
 * Builds the simulation's six menus from a table into the main window's menu bar and hides the
 * editor's visible entries meanwhile. Every item carries its id as a property, which Item searches
 * to find it again. Show sets the menus and items from the controls, and the destructor removes
 * the menus and shows the editor's entries again. Each pick is passed to the screen's callback
 * with its command and the label as its action name.
 */
#include "editor/SimMenu.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

namespace kelvor {

namespace {

// `menu` is 1-based, in the order of kTitles: 1 is "&Simulation" and 6 is "&Help".
struct ItemRow {
    int menu;
    int id;
    const char* name;
    const char* label;
    bool checkable;
    SimCommand command;
};

const ItemRow kItems[] = {
    {1, PauseItemId, "PauseItem", "Pause Simulation", false, SimCommand::PauseOrResume},
    {1, EarlyTermItemId, "EarlyTermItem", "End Runs Early", false, SimCommand::EarlyEnd},
    {1, AbortItemId, "AbortItem", "Abort Simulation", false, SimCommand::Abort},
    {2, ViewItemId, "ViewItem", "View", false, SimCommand::ViewOrHide},
    {2, ResultsPrintItemId, "PrintItem", "Print", false, SimCommand::Print},
    {3, ReturnItemId, "ReturnItem", "Return to Editor", false, SimCommand::Return},
    {3, ExitProgramItemId, "ExitItem", "Exit Program", false, SimCommand::Exit},
    {4, LargeButtChkId, "LargeButtChk", "Large Buttons", true, SimCommand::LargePalette},
    {4, SmallButtChkId, "SmallButtChk", "Small Buttons", true, SimCommand::SmallPalette},
    {4, HideControlItemId, "HideControlItem", "Show Control Palette", true,
     SimCommand::ShowOrHidePalette},
    {4, HideStatusItemId, "HideStatusItem", "Show Status Faces", true, SimCommand::ShowOrHideFaces},
    {5, FastItemId, "FastItem", "Faster", false, SimCommand::Faster},
    {5, SlowItemId, "SlowItem", "Slower", false, SimCommand::Slower},
    {6, SimHelpItemId, "SimHelpItem", "Simulation Help", false, SimCommand::Help},
};

const char* const kTitles[] = {"&Simulation", "&Results", "Re&turn", "&Controls", "S&peed",
                               "&Help"};

} // namespace

simMenuObj::simMenuObj(QMenuBar& bar, const SimPick& pick) : bar_(bar)
{
    setObjectName("SimMenuBar");
    // Only entries visible now are recorded, so entries the editor had hidden stay hidden when the
    // destructor shows the recorded ones again.
    for (QAction* entry : bar_.actions())
        if (entry->isVisible())
            editorEntries_.push_back(entry);
    for (const char* title : kTitles) {
        QMenu* menu = bar_.addMenu(tr(title));
        menus_.push_back(menu);
    }
    for (const ItemRow& row : kItems) {
        // Rows name menus 1 to 6, matching the six titles, so menu − 1 indexes menus_.
        QAction* item = menus_[static_cast<std::size_t>(row.menu - 1)]->addAction(row.label);
        item->setObjectName(row.name);
        // Item finds an action by this property, not by its object name.
        item->setProperty("id", row.id);
        item->setCheckable(row.checkable);
        const SimCommand command = row.command;
        // The action name is the label with any '&' removed; for example, "Pause Simulation" stays
        // as it is.
        const std::string action = QString(row.label).remove(QLatin1Char('&')).toStdString();
        // The lambda holds its own copy of the callback, so the `pick` argument does not have to
        // outlive the constructor.
        connect(item, &QAction::triggered, this,
                [pick, command, action] { pick(command, action); });
        items_.push_back(item);
    }
    // The simulation menus start in view and the editor's entries hidden.
    ShowEditorMenus(false);
}

simMenuObj::~simMenuObj()
{
    for (QMenu* menu : menus_) {
        // Each menu's title action is taken out of the bar before the menu itself is deleted.
        bar_.removeAction(menu->menuAction());
        delete menu;
    }
    for (QAction* entry : editorEntries_)
        entry->setVisible(true);
}

void simMenuObj::ShowEditorMenus(bool editor)
{
    for (QAction* entry : editorEntries_)
        entry->setVisible(editor);
    for (QMenu* menu : menus_)
        menu->menuAction()->setVisible(!editor);
}

void simMenuObj::Show(const SimControls& c)
{
    SetMenuEnabled(1, c.RunMenu);
    SetMenuEnabled(2, c.ResultsMenu);
    SetMenuEnabled(3, c.ReturnMenu);
    SetMenuEnabled(5, c.SpeedMenu);
    Item(PauseItemId)->setEnabled(c.PauseEnabled);
    // A single item toggles, and its text tells which way the next pick goes.
    Item(PauseItemId)->setText(c.Paused ? "Resume Simulation" : "Pause Simulation");
    Item(ViewItemId)->setEnabled(c.ViewEnabled);
    Item(ViewItemId)->setText(c.ResultsShown ? "Hide" : "View");
    Item(ResultsPrintItemId)->setEnabled(c.PrintEnabled);
    // Both size checks come from one flag, so exactly one of them is checked.
    Item(LargeButtChkId)->setChecked(!c.SmallPalette);
    Item(SmallButtChkId)->setChecked(c.SmallPalette);
    Item(LargeButtChkId)->setEnabled(c.SizeItemsEnabled);
    Item(SmallButtChkId)->setEnabled(c.SizeItemsEnabled);
    Item(HideControlItemId)->setChecked(c.PaletteShown);
    Item(HideStatusItemId)->setChecked(c.FacesShown);
    Item(FastItemId)->setEnabled(c.FastEnabled);
    Item(SlowItemId)->setEnabled(c.SlowEnabled);
}

QAction* simMenuObj::Item(int id) const
{
    for (QAction* item : items_)
        if (item->property("id").toInt() == id)
            return item;
    return nullptr;
}

QMenu* simMenuObj::MenuAt(int number) const
{
    // Numbers outside 1..size give nullptr, which SetMenuEnabled ignores. Show never sets menus 4
    // and 6, so they keep their state.
    return number >= 1 && number <= static_cast<int>(menus_.size())
               ? menus_[static_cast<std::size_t>(number - 1)]
               : nullptr;
}

bool simMenuObj::MenuEnabled(int number) const
{
    QMenu* menu = MenuAt(number);
    return menu && menu->menuAction()->isEnabled();
}

void simMenuObj::SetMenuEnabled(int number, bool enabled)
{
    if (QMenu* menu = MenuAt(number))
        menu->menuAction()->setEnabled(enabled);
}

} // namespace kelvor
