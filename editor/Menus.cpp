#include "editor/Menus.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QPageSetupDialog>
#include <QPrinter>

#include "dialogs/AboutBox.h"
#include "dialogs/HelpBox.h"
#include "editor/EditorDialogs.h"
#include "editor/FileCommands.h"
#include "editor/MainWindow.h"
#include "editor/Settings.h"
#include "model/Node.h"
#include "model/Pools.h"

namespace kelvor {

// ---- condition groups ----------------------------------------------------------------

const std::vector<MenuItemRef>& ConditionGroupItems(int group)
{
    static const std::map<int, std::vector<MenuItemRef>> groups = {
        {1, {{"PrintSelectItem", 163}, {"CutItem", 22}, {"CopyItem", 23}}},
        {2, {{"SaveItem", 13}, {"SaveAsItem", 14}, {"PrintItem", 161}, {"TableItem", 31}}},
        {3, {{"PasteItem", 24}}},
        {4, {{"SimulateItem", 15}}},
        {5,
         {{"CloseItem", 17},
          SecondMenuFirstEntryRef,
          {"DefaultsItem", 27},
          {"SpareItem", 32},
          {"prefItem", 35}}},
        {6,
         {{"NewItem", 11},
          {"OpenItem", 12},
          {"AboutItem", 42},
          {"File1", 191},
          {"File2", 192},
          {"File3", 193},
          {"File4", 194}}},
        {7, {{"ClearItem", 25}}},
        {8, {{"DetailsItem", 26}}},
        {9, {{"ExitItem", 18}}},
        {12, {{"SelectAll", 28}, {"PhaseItem", 33}}},
        {13, {{"AoItem", 36}}},
        {14, {{"MassEdItem", 29}}},
        {15, {{"PrintSetupItem", 162}}},
        {17, {{"TableItem", 31}}},
    };
    static const std::vector<MenuItemRef> none;
    auto it = groups.find(group);
    return it == groups.end() ? none : it->second;
}

bool IsConditionGroup(int group, bool enabling)
{
    if (enabling && group == 17)
        return false;
    return !ConditionGroupItems(group).empty();
}

const std::vector<int>& DisableAllGroups()
{
    static const std::vector<int> groups{1, 2, 3, 4, 5, 6, 7, 8, 12, 13, 14, 15};
    return groups;
}

const std::vector<int>& EnableAllGroups()
{
    static const std::vector<int> groups{2, 3, 4, 5, 6, 12, 13, 15};
    return groups;
}

int EditorAlert(Editor& editor, const std::vector<std::string>& lines, bool offerCancel,
                bool yesNo, bool isError)
{
    if (AlertService* alerts = editor.Alerts())
        return alerts->ShowAlert(lines, offerCancel, yesNo, isError);
    return 1;
}

// ---- building the menus ----------------------------------------------------------------

mainMenuObj::mainMenuObj(Editor& editor, QMenuBar& bar)
    : editor_(editor), files_(std::make_unique<FileCommands>(editor))
{
    Build(bar);
    InstallCommands();
    editor_.CloseFile = [this](Editor&) { return files_->CloseRBDFile(); };
}

mainMenuObj::~mainMenuObj()
{
    editor_.CloseFile = nullptr;
}

QMenu* mainMenuObj::AddMenu(QMenuBar& bar, const QString& title)
{
    QMenu* menu = bar.addMenu(title);
    menus_.push_back(menu);
    return menu;
}

QAction* mainMenuObj::AddItem(QMenu* menu, const QString& text, const char* name, int id,
                              const QKeySequence& shortcut)
{
    QAction* item = menu->addAction(text);
    item->setObjectName(QString::fromLatin1(name));
    item->setProperty("id", id);
    if (!shortcut.isEmpty())
        item->setShortcut(shortcut);
    connect(item, &QAction::triggered, this, [this, id] { Selected(id); });
    items_.push_back(item);
    return item;
}

void mainMenuObj::AddSeparator(QMenu* menu, bool named)
{
    QAction* separator = menu->addSeparator();
    if (named) {
        separator->setObjectName(QStringLiteral("separator"));
        separator->setProperty("id", 0);
        separator->setEnabled(false);
    }
}

void mainMenuObj::Build(QMenuBar& bar)
{
    QMenu* file = AddMenu(bar, tr("&File"));
    AddItem(file, tr("&New"), "NewItem", NewItemId, QKeySequence::New);
    AddItem(file, tr("&Open..."), "OpenItem", OpenItemId, QKeySequence::Open);
    AddItem(file, tr("&Close"), "CloseItem", CloseItemId, QKeySequence(tr("Ctrl+W")));
    AddSeparator(file, true);
    AddItem(file, tr("&Save"), "SaveItem", SaveItemId, QKeySequence::Save);
    AddItem(file, tr("Save &As..."), "SaveAsItem", SaveAsItemId, QKeySequence(tr("Ctrl+Shift+S")));
    file->addSeparator();
    AddItem(file, tr("&Print..."), "PrintItem", PrintItemId, QKeySequence::Print);
    AddItem(file, tr("Print Se&lected..."), "PrintSelectItem", PrintSelectItemId);
    AddItem(file, tr("Print Set&up..."), "PrintSetupItem", PrintSetupItemId);
    file->addSeparator();
    for (int i = 0; i < 4; ++i) {
        const QByteArray name = "File" + QByteArray::number(i + 1);
        AddItem(file, QString(), name.constData(), File1ItemId + i);
    }
    file->addSeparator();
    AddItem(file, tr("E&xit"), "ExitItem", ExitItemId, QKeySequence(tr("Ctrl+Q")));

    // The second menu's first entry is switched with the open model (group 5).
    QMenu* edit = AddMenu(bar, tr("&Edit"));
    QMenu* add = edit->addMenu(tr("A&dd"));
    add->menuAction()->setObjectName(QStringLiteral("AddMenu"));
    AddItem(add, tr("&Block"), "AddBlockItem", AddBlockItemId);
    AddItem(add, tr("&Event Block"), "AddEventItem", AddEventItemId);
    AddItem(add, tr("&Node"), "AddNodeItem", AddNodeItemId);
    AddItem(add, tr("&Link"), "AddLinkItem", AddLinkItemId);
    edit->addSeparator();
    AddItem(edit, tr("Cu&t"), "CutItem", CutItemId, QKeySequence::Cut);
    AddItem(edit, tr("&Copy"), "CopyItem", CopyItemId, QKeySequence::Copy);
    AddItem(edit, tr("&Paste"), "PasteItem", PasteItemId, QKeySequence::Paste);
    AddItem(edit, tr("&Delete"), "ClearItem", ClearItemId, QKeySequence::Delete);
    edit->addSeparator();
    AddItem(edit, tr("Select &All"), "SelectAll", SelectAllItemId, QKeySequence::SelectAll);
    edit->addSeparator();
    AddItem(edit, tr("P&roperties..."), "DetailsItem", DetailsItemId);
    AddItem(edit, tr("&Mass Edit..."), "MassEdItem", MassEdItemId);

    QMenu* model = AddMenu(bar, tr("&Model"));
    AddItem(model, tr("Block &Defaults..."), "DefaultsItem", DefaultsItemId);
    AddItem(model, tr("&Pools..."), "SpareItem", SpareItemId);
    AddItem(model, tr("P&hases..."), "PhaseItem", PhaseItemId);
    AddItem(model, tr("&Tables..."), "TableItem", TableItemId);
    model->addSeparator();
    AddItem(model, tr("&Show Node Ao Values"), "AoItem", AoItemId);
    model->addSeparator();
    AddItem(model, tr("P&references..."), "prefItem", PrefItemId);

    QMenu* simulate = AddMenu(bar, tr("&Simulate"));
    AddItem(simulate, tr("&Simulate..."), "SimulateItem", SimulateItemId, QKeySequence(tr("F5")));

    QMenu* help = AddMenu(bar, tr("&Help"));
    AddItem(help, tr("&Help Topics"), "HelpItem", HelpItemId, QKeySequence::HelpContents);
    AddItem(help, tr("&About KELVOR 4..."), "AboutItem", AboutItemId);

    SetRecentLabels({RecentLabel(editor_.RecentFiles[0]),
                     RecentLabel(editor_.RecentFiles[1]),
                     RecentLabel(editor_.RecentFiles[2]),
                     RecentLabel(editor_.RecentFiles[3])});
}

// ---- items ---------------------------------------------------------------------------

QAction* mainMenuObj::FindDescendant(const QString& name, int id) const
{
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
    for (QAction* item : items_)
        if (item->property("id").toInt() == id)
            return item;
    return nullptr;
}

QAction* mainMenuObj::SecondMenuFirstEntry() const
{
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
    keep(SecondMenuFirstEntry());
    for (QAction* item : items_)
        keep(item);
    return states;
}

void mainMenuObj::RestoreItemStates(const std::vector<MenuItemState>& states)
{
    for (const MenuItemState& s : states) {
        s.item->setEnabled(s.enabled);
        s.item->setVisible(s.visible);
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
        text.replace(QLatin1Char('&'), QLatin1String("&&"));
        item->setText(QStringLiteral("&%1 %2").arg(i + 1).arg(text));
    }
}

// ---- switching groups ---------------------------------------------------------------------

void mainMenuObj::SwitchGroup(int condition, bool enable)
{
    if (!IsConditionGroup(condition, enable)) {
        EditorAlert(editor_, {enable ? UnknownEnableText : UnknownDisableText}, false, false,
                    true);
        return;
    }
    if (condition == 13) {
        // Node availability values: the item is shown or hidden, not greyed, and
        // shown only while the values are on.
        QAction* item = FindDescendant(QStringLiteral("AoItem"), AoItemId);
        if (!item)
            return;
        if (!enable)
            item->setVisible(false);
        else if (editor_.Doc().NodeAoShown)
            item->setVisible(true);
        return;
    }
    for (const MenuItemRef& ref : ConditionGroupItems(condition)) {
        QAction* item = ref.id == SecondMenuFirstEntryRef.id
                            ? SecondMenuFirstEntry()
                            : FindDescendant(QString::fromLatin1(ref.name), ref.id);
        if (item)
            item->setEnabled(enable);
    }
}

void mainMenuObj::DisableItems(int condition)
{
    SwitchGroup(condition, false);
}

void mainMenuObj::EnableItems(int condition)
{
    SwitchGroup(condition, true);
}

void mainMenuObj::DisableAllItems()
{
    for (int group : DisableAllGroups())
        DisableItems(group);
}

void mainMenuObj::EnableAllItems()
{
    for (int group : EnableAllGroups())
        if (group != 3 || editor_.ClipboardFilled)
            EnableItems(group);
}

void mainMenuObj::EnableModelItems()
{
    if (editor_.Doc().NumObjects > 0)
        EnableItems(2);
    if (editor_.ClipboardFilled)
        EnableItems(3);
    if (editor_.Doc().NumObjects > 0)
        EnableItems(4);
    EnableItems(5);
}

// ---- commands ---------------------------------------------------------------------------

void mainMenuObj::SetCommand(int id, std::function<void()> command)
{
    commands_[id] = std::move(command);
}

void mainMenuObj::Selected(int id)
{
    if (editor_.ClearPopupMenu)
        editor_.ClearPopupMenu(editor_);
    auto it = commands_.find(id);
    if (it != commands_.end() && it->second) {
        // The command may replace itself; run a copy.
        std::function<void()> command = it->second;
        command();
    }
}

void mainMenuObj::InstallCommands()
{
    FileCommands& f = *files_;
    SetCommand(NewItemId, [&f] { f.New(); });
    SetCommand(OpenItemId, [&f] { f.Open(); });
    SetCommand(SaveItemId, [&f] { f.Save(); });
    SetCommand(SaveAsItemId, [&f] { f.SaveAs(); });
    SetCommand(CloseItemId, [&f] { f.Close(); });
    for (int i = 1; i <= 4; ++i)
        SetCommand(File1ItemId + i - 1, [&f, i] { f.OpenRecent(i); });
    SetCommand(ExitItemId, [this] { editor_.CloseRequested(); });
    SetCommand(HelpItemId, [this] { ShowMainHelp(); });
    SetCommand(AboutItemId, [this] { About(); });
    SetCommand(PrintSetupItemId, [this] { PrintSetup(); });

    // Commands that later parts of the program provide: until then the item says
    // so instead of doing nothing.
    for (int id : {SimulateItemId, CutItemId, CopyItemId, PasteItemId, ClearItemId,
                   DetailsItemId, DefaultsItemId, SelectAllItemId, MassEdItemId, TableItemId,
                   SpareItemId, PhaseItemId, PrefItemId, AoItemId, PrintItemId,
                   PrintSelectItemId, AddBlockItemId, AddNodeItemId, AddLinkItemId,
                   AddEventItemId})
        SetCommand(id, [this, id] { NotYetAvailable(id); });

    RunAboutBox = [this] {
        EditorDialogs dialogs(editor_);
        RunAboutBoxModal(dialogs.Context, editor_.ProgramDir);
    };
    RunPrintSetup = [this] {
        QPageSetupDialog dialog(&Printer(), editor_.Window());
        dialog.exec();
    };
}

void mainMenuObj::NotYetAvailable(int id)
{
    QString name;
    if (QAction* item = ItemById(id))
        name = item->text().remove(QLatin1Char('&')).remove(QStringLiteral("..."));
    if (id >= AddBlockItemId && id <= AddEventItemId)
        name = tr("Add %1").arg(name);
    EditorAlert(editor_,
                {"\"" + name.toStdString() + "\" is not available in this version yet.     "},
                false, false, false);
}

void mainMenuObj::ShowMainHelp()
{
    MakeHelpService(editor_).ShowHelp("000");
}

void mainMenuObj::About()
{
    // The items and the edit state come back as they were: the box changes neither
    // the model nor the selection.
    editor_.ClearSelection();
    const std::vector<MenuItemState> before = ItemStates();
    const int editState = editor_.EditState();
    DisableAllItems();
    editor_.SetEditState(EditBusy);
    editor_.PlaySoundFile(QStringLiteral("sounds/Credits.wav"));
    if (RunAboutBox)
        RunAboutBox();
    editor_.SetEditState(editState);
    RestoreItemStates(before);
}

void mainMenuObj::PrintSetup()
{
    const int editState = editor_.EditState();
    editor_.SetEditState(EditBusy);
    if (RunPrintSetup)
        RunPrintSetup();
    editor_.SetEditState(editState);
}

QPrinter& mainMenuObj::Printer()
{
    if (!printer_)
        printer_ = std::make_unique<QPrinter>(QPrinter::HighResolution);
    return *printer_;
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
    if (editor.ModelOpen) {
        doc.NumObjects = doc.NumBlocks + doc.NumNodes;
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
        doc.StartNodeId = doc.EndNodeId = NoNodeId;
        doc.NumObjects = doc.NumBlocks = doc.NumLinks = doc.NumNodes = 0;
        doc.HasStartNode = doc.HasEndNode = 0;
        doc.DiagramModified = doc.OptionsModified = 0;
        if (MainMenu* menu = editor.MenuBar())
            menu->EnableItems(6);
    }
    editor.ClearSelection();
    if (MainWindow* window = editor.Window())
        window->SetWaitCursor(false);
    doc.DiagramModified = 0;
    doc.OptionsModified = 0;
}

} // namespace kelvor
