/*
 * Carries out the diagram file commands (New, Open, the recent entries, Save, Save As, Close) and
 * the closes that the editor runs before exit or after a fatal error. Each menu command greys the
 * menus and clears the selection. It then presets the file to open through preset_, and goes
 * through NewRBDFile or OpenRBDFile. Both of these first call CloseRBDFile, whose save question
 * can lead to SelectSaveFileName and SaveDiagram. Across these helpers a true result means the
 * user kept the old diagram and the command stops. The commands share preset_, saveFailed_,
 * nameForSave_, LastDialogDir and the document's name, folder, counts and modified flags.
 */
#include "editor/FileCommands.h"

#include <memory>
#include <utility>

#include "dialogs/HelpBox.h"
#include "editor/Clipboard.h"
#include "editor/Editor.h"
#include "editor/EditorDialogs.h"
#include "editor/MainWindow.h"
#include "editor/Menus.h"
#include "editor/Settings.h"
#include "files/FileNames.h"
#include "files/RBDFile.h"
#include "model/Block.h"
#include "model/DocumentEdit.h"
#include "model/Link.h"
#include "model/Node.h"
#include "model/Pools.h"

namespace kelvor {

namespace {

// True only for a real file name: it excludes both the placeholder of an unnamed diagram and
// NoFileName, which a cancelled dialog leaves behind.
bool IsModelName(const std::string& name)
{
    return name != UnnamedModelName && name != NoFileName;
}

} // namespace

// ---- the commands' helpers ------------------------------------------------------------------

FileCommands::FileCommands(Editor& editor)
    : LastDialogDir(editor.FileChooser().LastDialogDir), editor_(editor)
{
    // Each question builds a fresh dialog context over the editor and returns the form's answer,
    // which callers compare with button names such as "OKButton".
    AskForm = [this](const std::string& formName, const std::string& headline) {
        EditorDialogs dialogs(editor_);
        return RunQuestionForm(dialogs.Context, formName, headline);
    };
}

MainMenu* FileCommands::Menu() const
{
    return editor_.MenuBar();
}

void FileCommands::Alert(const std::vector<std::string>& lines, bool isError)
{
    EditorAlert(editor_, lines, false, false, isError);
}

void FileCommands::SetModelFile(const std::string& name, const std::string& dir)
{
    editor_.Doc().ModelName = name;
    editor_.Doc().ModelDir = dir;
}

// Notes the open diagram's folder and name with the Requested flag. CloseRBDFile reads the flag to
// decide whether to reset the title and grid, and OpenRBDFile reads it to choose between the
// preset file and the open dialog.
void FileCommands::PresetOwnFile(int requested)
{
    const Document& doc = editor_.Doc();
    preset_ = {QString::fromStdString(doc.ModelDir), QString::fromStdString(doc.ModelName),
               requested};
}

void FileCommands::SetTitle(const std::string& title)
{
    if (MainWindow* window = editor_.Window())
        window->SetTitle(QString::fromStdString(title));
}

void FileCommands::SetWaitCursor(bool wait)
{
    if (MainWindow* window = editor_.Window())
        window->SetWaitCursor(wait);
}

void FileCommands::Redraw()
{
    if (MainWindow* window = editor_.Window())
        window->update();
}

void FileCommands::EndCommandEditState()
{
    // Without a diagram there is nothing to edit: the editor stays busy, so that
    // no click can place an element in a closed diagram.
    editor_.SetEditState(editor_.ModelOpen ? EditIdle : EditBusy);
}

// Each pool's name is unregistered through SparePoolObj::RemovePoolName before the group is
// emptied; clearing the group first would leave nothing to walk.
void FileCommands::RemovePools()
{
    Document& doc = editor_.Doc();
    for (const auto& pool : doc.PoolGroup)
        SparePoolObj::RemovePoolName(doc, pool->PoolName, pool->PoolType);
    doc.PoolGroup.clear();
}

// The selection is cleared before the elements are removed, then the element, pool and phase
// counts go back to zero to match the empty diagram.
void FileCommands::ClearDiagram()
{
    Document& doc = editor_.Doc();
    editor_.ClearSelection();
    DocumentEdit edit(doc);
    edit.RemoveAllElements();
    RemovePools();
    edit.SettingsChanged();
    doc.NumBlocks = doc.NumNodes = doc.NumLinks = 0;
    doc.NumSparePools = doc.NumColdPools = doc.NumResourcePools = 0;
    doc.NumPhases = 0;
}

// ---- choosing file names --------------------------------------------------------------------

void FileCommands::SelectFileName(std::string& name, std::string& folder,
                                  const std::string& filter, const std::string& title,
                                  bool forSave)
{
    editor_.FileChooser().SelectFileName(name, folder, filter, title, forSave);
}

void FileCommands::SelectSaveFileName(std::string& name, std::string& folder,
                                      const std::string& filter, const std::string& title)
{
    // The unnamed placeholder or NoFileName is cleared so the save dialog starts with an empty
    // name field.
    if (!IsModelName(name))
        name.clear();
    // A diagram's save also writes its companion file, which the question covers.
    FileChoice::CompanionOf companionOf;
    if (filter == ModelFileFilter)
        companionOf = ResolveCompanionName;
    editor_.FileChooser().SelectSaveFileName(name, folder, filter, title,
                                             [this](const std::string& question) {
                                                 return AskForm("OverwriteBox", question);
                                             },
                                             companionOf);
    // A cancelled dialog leaves NoFileName and keeps the old title; an output file is not the
    // diagram, so its name never reaches the title.
    if (name != NoFileName && filter != OutputFileFilter)
        SetTitle("KELVOR - " + name);
    Redraw();
}

// ---- closing, new and open --------------------------------------------------------------------

bool FileCommands::SaveDiagram()
{
    // Saves under the document's current name and folder. It returns true only when the write
    // succeeded; when the writer gave no alert lines, a generic line naming the folder and file is
    // shown.
    Document& doc = editor_.Doc();
    const std::string dir = doc.ModelDir;
    const std::string name = doc.ModelName;
    SetWaitCursor(true);
    SaveResult result = WriteRBDFile(doc, dir, name);
    SetWaitCursor(false);
    Redraw();
    if (result.ok)
        return true;
    std::vector<std::string> lines = result.alertLines;
    if (lines.empty())
        lines = {"KELVOR could not save the document '" + dir + name + "'.     "};
    Alert(lines, true);
    return false;
}

bool FileCommands::AskSaveChanges()
{
    Document& doc = editor_.Doc();
    const std::string notedName = doc.ModelName;
    const std::string notedDir = doc.ModelDir;
    bool cancelled = false;
    saveFailed_ = false;

    // Three answers: OK saves the diagram, Cancel keeps it, and any other answer (don't save)
    // clears the start and end node flags and lets the close go on. The result is true when the
    // close must stop. Example: an unnamed diagram, OK, then a cancelled name dialog leaves
    // NoFileName, so SaveDiagram is skipped, and the check below cancels the close and restores
    // the unnamed placeholder.
    const std::string answer = AskForm("CloseFileBox", {});
    if (answer == "OKButton") {
        std::string name = doc.ModelName;
        std::string dir = notedDir;
        // A named diagram is asked for a new name only when nameForSave_ is set, which happens
        // after a failed save in CloseBeforeEnd.
        if (!IsModelName(name) || nameForSave_) {
            // A named diagram's dialog opens in its own folder.
            if (IsModelName(name))
                LastDialogDir = notedDir;
            SelectSaveFileName(name, dir, ModelFileFilter, SaveDialogTitle);
            SetModelFile(name, dir);
        }
        if (doc.ModelName != NoFileName && !SaveDiagram()) {
            // The diagram stays open and changed under its earlier name.
            cancelled = true;
            saveFailed_ = true;
            SetModelFile(notedName, notedDir);
            SetTitle("KELVOR - " + notedName);
        }
    } else if (answer == "CancelButton") {
        cancelled = true;
    } else {
        doc.HasStartNode = 0;
        doc.HasEndNode = 0;
    }
    if (doc.ModelName == NoFileName) {
        cancelled = true;
        // The name dialog was cancelled; a diagram that had a name keeps it.
        SetModelFile(IsModelName(notedName) ? notedName : UnnamedModelName, notedDir);
    }
    return cancelled;
}

// Returns true when the user kept the diagram. With no model open, only the modified flags and the
// node availability are cleared, and the close always goes through.
bool FileCommands::CloseRBDFile()
{
    Document& doc = editor_.Doc();
    if (!editor_.ModelOpen) {
        doc.DiagramModified = 0;
        doc.OptionsModified = 0;
        doc.NodeAoAvailable = 0;
        return false;
    }
    // Only a changed diagram that has objects is asked about; a changed but empty diagram closes
    // without a question.
    if ((doc.DiagramModified || doc.OptionsModified) && doc.NumObjects > 0) {
        // The flags are noted and put back after a cancel, so the kept diagram still counts as
        // changed whatever the question's path did to them.
        const int diagramModified = doc.DiagramModified;
        const int optionsModified = doc.OptionsModified;
        if (AskSaveChanges()) {
            doc.NodeAoAvailable = 0;
            doc.DiagramModified = diagramModified;
            doc.OptionsModified = optionsModified;
            return true;
        }
    }
    // Every closed diagram with a name goes to the top of the recent list, even one whose changes
    // were discarded.
    if (doc.ModelName != UnnamedModelName)
        editor_.AddRecentFile(QString::fromStdString(doc.ModelDir),
                              QString::fromStdString(doc.ModelName));

    SetWaitCursor(true);
    ClearDiagram();
    // When a file is preset (New or a recent entry), the title and grid are left for the next open
    // or new diagram to set.
    if (!preset_.Requested) {
        SetTitle("KELVOR");
        if (!editor_.Prefs.GridShown)
            editor_.SetGridMode(QStringLiteral("Normal"));
    }
    Redraw();
    editor_.ModelOpen = 0;
    // The results of the last simulation belong to the model that goes.
    doc.NodeAoAvailable = 0;
    editor_.SimState.ResultsAvailable = 0;
    editor_.SimState.FinalResultsTable.reset();
    editor_.SimState.ResultsNumPools = 0;
    doc.StartNodeId = doc.EndNodeId = NoNodeId;
    doc.HasStartNode = doc.HasEndNode = 0;
    doc.DiagramModified = doc.OptionsModified = 0;
    doc.NumObjects = 0;
    SetWaitCursor(false);
    return false;
}

// No file is preset, so this close resets the title and grid as a plain close does; true means the
// user kept the diagram.
bool FileCommands::CloseForExit()
{
    PresetOwnFile(0);
    return CloseRBDFile();
}

void FileCommands::CloseBeforeEnd()
{
    // The program ends after this close whatever the answer, so a changed
    // diagram goes only on the user's Don't Save: every other way out of the
    // question asks it again. A folder that cannot be written must not hold
    // the diagram there: once a save failed, Save asks where to save.
    PresetOwnFile(0);
    nameForSave_ = false;
    // Repeats until CloseRBDFile goes through, on a successful save or on Don't Save. Example: the
    // first save to a read-only folder fails, saveFailed_ makes nameForSave_ true, and the next
    // round opens the save dialog even for a named diagram. nameForSave_ stays set for the later
    // rounds and is reset at the end so other closes are not affected.
    while (CloseRBDFile())
        nameForSave_ = nameForSave_ || saveFailed_;
    nameForSave_ = false;
}

// Returns true when the close of the old diagram was cancelled; otherwise it sets up an open,
// unnamed, unmodified model with no pools, no start or end node, zero counts and a zoom of 24.
bool FileCommands::NewRBDFile()
{
    if (CloseRBDFile())
        return true;
    Document& doc = editor_.Doc();
    doc.ModelName = UnnamedModelName;
    // A new diagram never came from a file of an older layout.
    doc.FileFromVersion3 = 0;
    doc.FileFromVersion2 = 0;
    SetTitle(std::string("KELVOR - ") + UnnamedModelName);
    editor_.ShowGridAsPreferred();
    doc.Companion.Zoom = 24.0;
    editor_.ModelOpen = 1;
    doc.DiagramModified = doc.OptionsModified = 0;
    RemovePools();
    doc.HasStartNode = doc.HasEndNode = 0;
    doc.StartNodeId = doc.EndNodeId = NoNodeId;
    doc.NumBlocks = doc.NumNodes = doc.NumLinks = 0;
    doc.NumSparePools = doc.NumColdPools = doc.NumResourcePools = 0;
    doc.NumPhases = 0;
    return false;
}

// On a failed read the title goes back to the bare program name and the File items are enabled
// again, so the user can open another file.
bool FileCommands::ReadPresetFile(std::vector<std::string>& notice)
{
    const std::string dir = preset_.Dir.toStdString();
    const std::string name = preset_.Name.toStdString();
    if (ReadDiagramFile(dir, name, notice))
        return true;
    SetTitle("KELVOR");
    if (MainMenu* menu = Menu())
        menu->EnableItems(MenuGroup::FileItems);
    Redraw();
    return false;
}

// Asks for a file until one is read or the dialog is cancelled, and returns false on cancel. The
// chosen name is stored in the document before the read, so a cancel leaves NoFileName there.
// Example: picking a file whose name fails IsDiagramFileName shows the not-valid alert and opens
// the dialog again in the document's folder.
bool FileCommands::ReadChosenFile(std::vector<std::string>& notice)
{
    Document& doc = editor_.Doc();
    for (;;) {
        LastDialogDir = doc.ModelDir;
        std::string name = doc.ModelName;
        std::string dir = doc.ModelDir;
        SelectFileName(name, dir, ModelFileFilter, OpenDialogTitle);
        SetModelFile(name, dir);
        if (name == NoFileName)
            return false;
        if (!IsDiagramFileName(name)) {
            Alert({NotValidRBDFileMessage}, true);
            continue;
        }
        if (ReadDiagramFile(dir, name, notice))
            return true;
        // The file could not be read: nothing of it is kept and the dialog comes again.
    }
}

// Only the Opened status counts as success; its notice lines are moved out for the caller to show
// once the diagram is drawn, and any other status shows its own alert.
bool FileCommands::ReadDiagramFile(const std::string& dir, const std::string& name,
                                   std::vector<std::string>& notice)
{
    SetWaitCursor(true);
    DiagramOpenResult result = ReadRBDFile(editor_.Doc(), dir, name);
    SetWaitCursor(false);
    if (result.status == DiagramOpenStatus::Opened) {
        notice = std::move(result.noticeLines);
        return true;
    }
    Alert(result.alertLines, result.alertIsError);
    return false;
}

// True only when closing the old diagram was cancelled. A cancelled or failed read returns false
// with no model open, because CloseRBDFile has already cleared ModelOpen.
bool FileCommands::OpenRBDFile()
{
    if (CloseRBDFile())
        return true;
    std::vector<std::string> notice;
    const bool read = preset_.Requested ? ReadPresetFile(notice) : ReadChosenFile(notice);
    if (!read)
        return false;

    Document& doc = editor_.Doc();
    editor_.ShowGridAsPreferred();
    editor_.ModelOpen = 1;
    // The read brought the view of the diagram's companion file.
    editor_.SetView(doc.Companion.ViewOriginX, doc.Companion.ViewOriginY);
    doc.DiagramModified = 0;
    doc.OptionsModified = 0;
    Redraw();
    // Files that an interrupted save left beside the diagram are named once it shows.
    if (!notice.empty())
        Alert(notice, false);
    return false;
}

// ---- menu commands ------------------------------------------------------------------------------

void FileCommands::New()
{
    Document& doc = editor_.Doc();
    editor_.ClearSelection();
    if (MainMenu* menu = Menu())
        menu->DisableAllItems();
    // Requested 1 makes CloseRBDFile leave the title and grid for NewRBDFile to set.
    PresetOwnFile(1);

    if (NewRBDFile()) {
        if (MainMenu* menu = Menu())
            menu->EnableAllItems();
    } else {
        // NewRBDFile has just set the block and node counts to zero, so this starts the object
        // count at zero.
        doc.NumObjects = doc.NumBlocks + doc.NumNodes;
        SetWaitCursor(true);
        if (MainMenu* menu = Menu()) {
            if (editor_.Clip().Filled())
                menu->EnableItems(MenuGroup::Clipboard);
            menu->EnableItems(MenuGroup::ModelOpen);
            menu->EnableItems(MenuGroup::FileItems);
            menu->EnableItems(MenuGroup::PrintSetup);
        }
        RefreshClipboard(editor_);
        doc.Flags.NodeAoShown = 0;
        if (MainMenu* menu = Menu())
            menu->DisableItems(MenuGroup::NodeAo);
        // A new diagram starts from the default settings; the tool-bar choice
        // and the random streams carry over.
        const int smallButtons = doc.Companion.SmallButtons;
        // The companion settings and simulation settings are reset to their defaults, and the
        // tool-bar size is put back after the reset.
        doc.Companion = CompanionSettings{};
        doc.Companion.SmallButtons = smallButtons;
        doc.Sim = SimSettings{};
        // The view of a new diagram starts at world point (0, 80).
        editor_.SetView(0.0, 80.0);
    }
    editor_.SetEditState(EditIdle);
    SetWaitCursor(false);
}

// cancelled means the old diagram was kept: all menus come back and its node-value display flag is
// restored. After an open or a failed read, RefreshModelState sets the menus instead, and debug
// colours are switched off.
void FileCommands::AfterOpen(bool cancelled, int notedNodeAoShown)
{
    Document& doc = editor_.Doc();
    if (!cancelled) {
        doc.Sim.DebugColors = 0;
        RefreshModelState(editor_);
        if (editor_.Clip().Filled())
            if (MainMenu* menu = Menu())
                menu->EnableItems(MenuGroup::Clipboard);
        RefreshClipboard(editor_);
    } else {
        if (MainMenu* menu = Menu())
            menu->EnableAllItems();
        doc.Flags.NodeAoShown = notedNodeAoShown;
    }
}

void FileCommands::Open()
{
    Document& doc = editor_.Doc();
    editor_.ClearSelection();
    if (MainMenu* menu = Menu()) {
        menu->DisableAllItems();
        menu->DisableItems(MenuGroup::NodeAo);
    }
    PresetOwnFile(0);
    // Open restores the flag as 0, so even a cancelled Open leaves the node values hidden;
    // OpenRecent restores the value it noted.
    const int notedNodeAoShown = 0;
    doc.Flags.NodeAoShown = 0;

    AfterOpen(OpenRBDFile(), notedNodeAoShown);
    EndCommandEditState();
    Redraw();
}

void FileCommands::OpenRecent(int entry)
{
    // Entries are numbered 1 to 4 and map to indices 0 to 3; any other number does nothing.
    if (entry < 1 || entry > 4)
        return;
    Document& doc = editor_.Doc();
    const RecentFile recent = editor_.RecentFiles()[static_cast<std::size_t>(entry - 1)];
    editor_.ClearSelection();
    preset_.Dir = recent.Folder;
    preset_.Name = recent.Name;
    if (MainMenu* menu = Menu())
        menu->DisableItems(MenuGroup::NodeAo);
    const int notedNodeAoShown = doc.Flags.NodeAoShown;
    doc.Flags.NodeAoShown = 0;

    // An empty entry opens nothing, yet the selection is still cleared and the node values stay
    // hidden.
    if (!IsEmptyRecent(recent)) {
        if (MainMenu* menu = Menu())
            menu->DisableAllItems();
        preset_.Requested = 1;
        AfterOpen(OpenRBDFile(), notedNodeAoShown);
    }
    EndCommandEditState();
    Redraw();
}

// Returns true for a file in the current layout, or when the user answers the older-layout warning
// with 1 (OK).
bool FileCommands::ConfirmOlderLayout()
{
    const Document& doc = editor_.Doc();
    if (!doc.FileFromVersion3 && !doc.FileFromVersion2)
        return true;
    const bool v3 = doc.FileFromVersion3 != 0;
    const std::vector<std::string> warning = {
        v3 ? "This file is a KELVOR 3 file.  If you save it, it will be     "
           : "This file is a KELVOR 2 file.  If you save it, it will be     ",
        "saved as a KELVOR 4 file and can no longer be used with     ",
        v3 ? "KELVOR 3.  Hit 'Cancel' and SaveAs using a different name     "
           : "KELVOR 2.  Hit 'Cancel' and SaveAs using a different name     ",
        "to preserve the original file. 'OK' saves as a KELVOR 4 file.     "};
    return EditorAlert(editor_, warning, true, false, false) == 1;
}

// Save on a file in an older layout asks first, while Save As skips the question. Save on a named
// diagram writes without a dialog. A successful save clears both older-layout flags so the next
// Save does not ask again.
void FileCommands::SaveCommand(bool saveAs)
{
    Document& doc = editor_.Doc();
    editor_.ClearSelection();
    if (MainMenu* menu = Menu())
        menu->DisableAllItems();
    editor_.SetEditState(EditBusy);

    if (editor_.ModelOpen) {
        if (saveAs || ConfirmOlderLayout()) {
            const std::string notedName = doc.ModelName;
            const std::string notedDir = doc.ModelDir;
            if (saveAs || !IsModelName(doc.ModelName)) {
                // The dialog opens in the folder of the diagram it saves.
                if (IsModelName(doc.ModelName))
                    LastDialogDir = doc.ModelDir;
                std::string name = doc.ModelName;
                std::string dir = notedDir;
                SelectSaveFileName(name, dir, ModelFileFilter, SaveDialogTitle);
                SetModelFile(name, dir);
            }
            bool saved = false;
            if (doc.ModelName != NoFileName)
                saved = SaveDiagram();
            if (saved) {
                doc.FileFromVersion3 = 0;
                doc.FileFromVersion2 = 0;
            } else {
                // Cancelled or failed: the diagram keeps its earlier name and title.
                SetModelFile(notedName, notedDir);
                SetTitle("KELVOR - " + notedName);
            }
        }
    }
    editor_.SetEditState(EditIdle);
    if (MainMenu* menu = Menu())
        menu->EnableAllItems();
}

void FileCommands::Save()
{
    SaveCommand(false);
}

void FileCommands::SaveAs()
{
    SaveCommand(true);
}

void FileCommands::Close()
{
    Document& doc = editor_.Doc();
    editor_.ClearSelection();
    editor_.SetEditState(EditBusy);
    if (MainMenu* menu = Menu()) {
        menu->DisableAllItems();
        menu->DisableItems(MenuGroup::Exit);
    }
    // While this is set, the window's close request is ignored, so the save question cannot be
    // overtaken by an exit.
    editor_.CloseBlocked = 1;
    PresetOwnFile(0);

    // Kept diagram: the model, file, exit, select-all, node-value and printer items come back, and
    // editing resumes.
    if (CloseRBDFile()) {
        if (MainMenu* menu = Menu()) {
            menu->EnableModelItems();
            menu->EnableItems(MenuGroup::FileItems);
            menu->EnableItems(MenuGroup::Exit);
            // Select all, phases, node values and printer set-up belong to the
            // open diagram as much as the model items do.
            menu->EnableItems(MenuGroup::SelectAll);
            menu->EnableItems(MenuGroup::NodeAo);
            menu->EnableItems(MenuGroup::PrintSetup);
        }
        editor_.SetEditState(EditIdle);
        editor_.CloseBlocked = 0;
        return;
    }
    RefreshClipboard(editor_);
    if (MainMenu* menu = Menu())
        menu->DisableItems(MenuGroup::NodeAo);
    doc.Flags.NodeAoShown = 0;
    doc.NumBlocks = doc.NumNodes = doc.NumLinks = doc.NumObjects = 0;
    doc.FileFromVersion3 = 0;
    // With no diagram open, the grid is hidden, only the File and Exit items are enabled, and the
    // edit state stays busy so clicks place nothing.
    editor_.SetGridMode(QStringLiteral("Hide"));
    if (MainMenu* menu = Menu()) {
        menu->EnableItems(MenuGroup::FileItems);
        menu->EnableItems(MenuGroup::Exit);
    }
    editor_.SetEditState(EditBusy);
    editor_.CloseBlocked = 0;
}

} // namespace kelvor
