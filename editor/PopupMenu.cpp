/*
 * Builds and runs the diagram's right-click menus. PopupEntries picks the entries for a menu kind
 * from the current conditions, and EntryDefs maps each entry name to its shown label and main-menu
 * item id. ShowPopupMenu reads those conditions from the document and the clipboard, shows a QMenu
 * (or hands it to the Exec hook), and routes the pick: "zoom" goes to CenterZoom and every other
 * name goes to the main menu's Selected through its item id. While a menu is open, active_ blocks
 * a second one and showing_ lets ClearPopupMenu close it.
 */
#include "editor/PopupMenu.h"

#include <QAction>
#include <QMenu>

#include "dialogs/PreferencesBox.h"
#include "dialogs/ZoomBoxLogic.h"
#include "editor/Clipboard.h"
#include "editor/Editor.h"
#include "editor/EditorDialogs.h"
#include "editor/MainWindow.h"
#include "editor/Menus.h"

namespace kelvor {

namespace {

// Maps an entry's name to the label it shows and to the main-menu item it triggers.
struct EntryDef {
    const char* name;
    const char* label;
    int itemId;
};

// "zoom" has item id 0, so it never reaches the main menu. The empty label of "nodeAo" is always
// replaced in PopupEntries.
constexpr EntryDef EntryDefs[] = {
    {"cut", "Cut", CutItemId},
    {"copy", "Copy", CopyItemId},
    {"paste", "Paste", PasteItemId},
    {"delete", "Delete", ClearItemId},
    {"block", "Add Block", AddBlockItemId},
    {"node", "Add Node", AddNodeItemId},
    {"link", "Add Link", AddLinkItemId},
    {"event", "Add Event", AddEventItemId},
    {"prop", "Properties", DetailsItemId},
    {"zoom", "Center-Zoom", 0},
    {"sim", "Simulate", SimulateItemId},
    {"prefs", "Preferences", PrefItemId},
    {"print", "Print Selected", PrintSelectItemId},
    {"nodeAo", "", AoItemId},
};

// An unknown name gives an entry that shows the name itself as its label.
PopupEntry Entry(const std::string& name, bool enabled = true)
{
    for (const EntryDef& d : EntryDefs)
        if (name == d.name)
            return {d.name, d.label, enabled};
    return {name, name, enabled};
}

} // namespace

// An unknown kind gives an empty list, and ShowPopupMenu then shows nothing.
std::vector<PopupEntry> PopupEntries(int kind, const PopupConditions& c)
{
    std::vector<PopupEntry> e;
    switch (kind) {
    case PopupBackground:
        e = {Entry("block"), Entry("node"), Entry("link"), Entry("event")};
        if (c.ClipboardFilled)
            e.push_back(Entry("paste"));
        e.push_back(Entry("zoom"));
        e.push_back(Entry("prefs"));
        // Simulate is shown but disabled while the document has no objects.
        e.push_back(Entry("sim", c.NumObjects > 0));
        if (c.NodeAoAvailable) {
            PopupEntry ao = Entry("nodeAo");
            ao.Label = c.NodeAoShown ? "Hide Node Ao Values" : "Show Node Ao Values";
            e.push_back(ao);
        }
        break;
    case PopupBlock:
    case PopupConnectNode:
        // Here Paste is always listed and only disabled, whereas the background menu leaves it out
        // when the clipboard is empty.
        e = {Entry("cut"), Entry("copy"), Entry("paste", c.ClipboardFilled), Entry("delete"),
             Entry("prop"), Entry("zoom")};
        break;
    case PopupLink:
        e = {Entry("delete"), Entry("zoom")};
        break;
    case PopupMultiple:
        e = {Entry("cut"),    Entry("copy"), Entry("paste", c.ClipboardFilled),
             Entry("delete"), Entry("zoom"), Entry("print")};
        break;
    case PopupTerminalNode:
        e = {Entry("delete"), Entry("prop"), Entry("zoom")};
        break;
    default:
        break;
    }
    return e;
}

int PopupEntryItemId(const std::string& name)
{
    for (const EntryDef& d : EntryDefs)
        if (name == d.name)
            return d.itemId;
    return 0;
}

PopupMenuObj::PopupMenuObj(Editor& editor, mainMenuObj& menu) : editor_(editor), menu_(menu) {}

void PopupMenuObj::ShowPopupMenu(int kind, QPointF diagramPoint, QPoint screenPos)
{
    // A request made while a menu is open is ignored.
    if (active_)
        return;
    const Document& doc = editor_.Doc();
    PopupConditions c;
    c.ClipboardFilled = editor_.Clip().Filled();
    c.NumObjects = doc.NumObjects;
    c.NodeAoAvailable = doc.NodeAoAvailable != 0;
    c.NodeAoShown = doc.Flags.NodeAoShown != 0;

    QMenu popup(editor_.Window());
    popup.setObjectName(QStringLiteral("PopupMenu"));
    for (const PopupEntry& entry : PopupEntries(kind, c)) {
        QAction* action = popup.addAction(QString::fromStdString(entry.Label));
        action->setObjectName(QString::fromStdString(entry.Name));
        action->setEnabled(entry.Enabled);
    }
    if (popup.actions().isEmpty())
        return;

    showing_ = &popup;
    active_ = true;
    // The Exec hook, when set, replaces the modal exec.
    QAction* picked = Exec ? Exec(popup, screenPos) : popup.exec(screenPos);
    active_ = false;
    showing_ = nullptr;
    // A dismissed menu or a disabled entry does nothing.
    if (!picked || !picked->isEnabled())
        return;
    const std::string name = picked->objectName().toStdString();
    if (name == "zoom")
        CenterZoom(diagramPoint);
    else if (const int id = PopupEntryItemId(name))
        menu_.Selected(id);
}

void PopupMenuObj::ClearPopupMenu()
{
    if (showing_)
        showing_->close();
}

// The zoom box edits a local copy of the zoom. That copy is then stored in the document and used
// to centre the view on the clicked point.
void PopupMenuObj::CenterZoom(QPointF diagramPoint)
{
    editor_.ClearSelection();
    editor_.SetEditState(EditBusy);
    double zoom = editor_.Doc().Companion.Zoom;
    {
        EditorDialogs dialogs(editor_);
        ShowZoomBox(dialogs.Context, zoom);
    }
    editor_.Doc().Companion.Zoom = zoom;
    const CenterZoomView v = CenterZoomOrigin(diagramPoint.x(), diagramPoint.y(), zoom);
    editor_.SetView(v.X, v.Y);
    editor_.SetEditState(EditIdle);
}

} // namespace kelvor
