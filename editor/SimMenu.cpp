#include "editor/SimMenu.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

#include "editor/SimScreen.h"

namespace kelvor {

namespace {

struct ItemRow {
    int menu;
    int id;
    const char* name;
    const char* label;
    bool checkable;
};

const ItemRow kItems[] = {
    {1, PauseItemId, "PauseItem", "Pause Simulation", false},
    {1, EarlyTermItemId, "EarlyTermItem", "End Runs Early", false},
    {1, AbortItemId, "AbortItem", "Abort Simulation", false},
    {2, ViewItemId, "ViewItem", "View", false},
    {2, ResultsPrintItemId, "PrintItem", "Print", false},
    {3, ReturnItemId, "ReturnItem", "Return to Editor", false},
    {3, ExitProgramItemId, "ExitItem", "Exit Program", false},
    {4, LargeButtChkId, "LargeButtChk", "Large Buttons", true},
    {4, SmallButtChkId, "SmallButtChk", "Small Buttons", true},
    {4, HideControlItemId, "HideControlItem", "Show Control Palette", true},
    {4, HideStatusItemId, "HideStatusItem", "Show Status Faces", true},
    {5, FastItemId, "FastItem", "Faster", false},
    {5, SlowItemId, "SlowItem", "Slower", false},
    {6, SimHelpItemId, "SimHelpItem", "Simulation Help", false},
};

const char* const kTitles[] = {"&Simulation", "&Results", "Re&turn", "&Controls", "S&peed",
                               "&Help"};

} // namespace

simMenuObj::simMenuObj(SimScreen& screen, QMenuBar& bar, bool smallButtons, bool graphicsOn)
    : screen_(screen), bar_(bar), graphicsOn_(graphicsOn)
{
    setObjectName("SimMenuBar");
    for (QAction* entry : bar_.actions())
        if (entry->isVisible())
            editorEntries_.push_back(entry);
    for (const char* title : kTitles) {
        QMenu* menu = bar_.addMenu(tr(title));
        menus_.push_back(menu);
    }
    for (const ItemRow& row : kItems) {
        QAction* item = menus_[static_cast<std::size_t>(row.menu - 1)]->addAction(row.label);
        item->setObjectName(row.name);
        item->setProperty("id", row.id);
        item->setCheckable(row.checkable);
        const int id = row.id;
        const std::string action = QString(row.label).remove(QLatin1Char('&')).toStdString();
        connect(item, &QAction::triggered, this,
                [this, id, action] { screen_.Guarded(action, [this, id] { Selected(id); }); });
        items_.push_back(item);
    }
    Item(LargeButtChkId)->setChecked(!smallButtons);
    Item(SmallButtChkId)->setChecked(smallButtons);
    ShowEditorMenus(false);
}

simMenuObj::~simMenuObj()
{
    for (QMenu* menu : menus_) {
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

QAction* simMenuObj::Item(int id) const
{
    for (QAction* item : items_)
        if (item->property("id").toInt() == id)
            return item;
    return nullptr;
}

QMenu* simMenuObj::MenuAt(int number) const
{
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

void simMenuObj::SetRunningState(double timeScale)
{
    SetMenuEnabled(1, true);
    Item(PauseItemId)->setText("Pause Simulation");
    SetMenuEnabled(2, false);
    SetMenuEnabled(3, false);
    Item(HideControlItemId)->setChecked(true);
    Item(HideStatusItemId)->setChecked(true);
    SetMenuEnabled(5, graphicsOn_);
    const SpeedStep speed = SpeedControlsFor(timeScale, graphicsOn_);
    Item(FastItemId)->setEnabled(speed.FastEnabled);
    Item(SlowItemId)->setEnabled(speed.SlowEnabled);
}

void simMenuObj::SetFinishedState()
{
    Item(PauseItemId)->setEnabled(false);
    SetMenuEnabled(1, false);
    Item(FastItemId)->setEnabled(false);
    Item(SlowItemId)->setEnabled(false);
    SetMenuEnabled(2, true);
    Item(ViewItemId)->setText("View");
    Item(ViewItemId)->setEnabled(true);
    Item(ResultsPrintItemId)->setEnabled(false);
    SetMenuEnabled(3, true);
}

void simMenuObj::Selected(int id)
{
    switch (id) {
    case PauseItemId:
        if (Item(PauseItemId)->text() == "Pause Simulation")
            screen_.Pause();
        else
            screen_.Resume();
        break;
    case EarlyTermItemId:
        screen_.EarlyEnd(true);
        break;
    case AbortItemId:
        screen_.Abort();
        break;
    case ViewItemId: {
        const QString label = Item(ViewItemId)->text();
        if (label == "View")
            screen_.ShowResults(true, true);
        else if (label == "Hide")
            screen_.ShowResults(false, true);
        break;
    }
    case ResultsPrintItemId:
        screen_.PrintResults();
        break;
    case ReturnItemId:
        screen_.Return();
        break;
    case ExitProgramItemId:
        screen_.Exit();
        break;
    case LargeButtChkId:
        screen_.UseSmallPalette(false);
        break;
    case SmallButtChkId:
        screen_.UseSmallPalette(true);
        break;
    case HideControlItemId:
        // The check mark has already flipped: it now tells what is wanted.
        screen_.ShowPalette(Item(HideControlItemId)->isChecked());
        break;
    case HideStatusItemId:
        screen_.ShowFaces(Item(HideStatusItemId)->isChecked());
        break;
    case FastItemId:
        screen_.Faster();
        break;
    case SlowItemId:
        screen_.Slower();
        break;
    case SimHelpItemId:
        screen_.Help();
        break;
    default:
        break;
    }
}

} // namespace kelvor
