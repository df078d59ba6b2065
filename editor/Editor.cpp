/*
 * Sets up the editor's core. Each platform service (file prompts, help, sounds) is taken from the
 * injected EditorServices or made and owned here. The editor owns the Document and links it to the
 * scene, and keeps zoom, view origin, label fonts and scroll bars in step with the document's
 * companion settings. It also keeps the recent files and settings paths, and runs the close
 * sequence. ReplaceDocument swaps documents: it forgets the selection, reconnects the new
 * document's alerts and redraw hook, then gives the document to the scene. Closing runs from
 * CloseRequested or CloseAfterFatalError into CloseAndEnd, which blocks further closes, disables
 * the menu and either asks to close the file or closes it outright.
 */
#include "editor/Editor.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include "dialogs/HelpBox.h"
#include "editor/Clipboard.h"
#include "editor/DiagramScene.h"
#include "editor/DiagramView.h"
#include "editor/EditorDialogs.h"
#include "editor/Grid.h"
#include "editor/MainWindow.h"
#include "editor/Mouse.h"
#include "editor/Selection.h"
#include "editor/Settings.h"
#include "editor/Sounds.h"
#include "model/Block.h"
#include "model/DocumentEdit.h"
#include "model/Link.h"
#include "model/Node.h"
#include "platform/qt/DesktopHelpOpener.h"
#include "platform/qt/DialogFilePrompts.h"
#include "platform/qt/ProcessSoundLauncher.h"
#include "platform/qt/ProgramFolder.h"

// The pictures and forms are compiled into the library; make sure the linker
// keeps them.
static void InitKelvorResources()
{
    // Qt requires Q_INIT_RESOURCE outside any namespace, which is why this helper sits in the
    // global namespace.
    Q_INIT_RESOURCE(kelvor);
}

namespace kelvor {

Editor::Editor(EditorServices services)
    : services_(std::move(services)), clipboard_(std::make_unique<Clipboard>())
{
    InitKelvorResources();
    // For each service, an injected pointer is used as given. Otherwise a default is owned in an
    // own* member and the pointer refers to it; help below follows the same pattern.
    if (services_.FilePrompts) {
        filePrompts_ = services_.FilePrompts;
    } else {
        ownFilePrompts_ = std::make_unique<DialogFilePrompts>();
        filePrompts_ = ownFilePrompts_.get();
    }
    fileChoice_.Prompts = filePrompts_;
    // A dialog opens in the diagram's folder until the user has ended one
    // somewhere; "NoFile" comes with the program folder.
    fileChoice_.DefaultDir = [this] { return doc_->ModelDir; };
    fileChoice_.NoFileDir = [this] { return programDir_.toStdString(); };
    // The overwrite question is shown as the OverwriteBox form and its answer returned.
    fileChoice_.AskOverwrite = [this](const std::string& question) {
        EditorDialogs dialogs(*this);
        return RunQuestionForm(dialogs.Context, "OverwriteBox", question);
    };
    if (services_.Help) {
        help_ = services_.Help;
    } else {
        ownHelp_ = std::make_unique<DesktopHelpOpener>();
        help_ = ownHelp_.get();
    }
    if (!services_.Sounds)
        ownSounds_ = std::make_unique<ProcessSoundLauncher>();
    // Quit defaults to ending the Qt application and is called at the end of CloseAndEnd.
    Quit = [] { QCoreApplication::quit(); };
    selection_ = std::make_unique<Selection>(*this);
    doc_ = std::make_unique<Document>();
    ConnectDocument();
}

Editor::~Editor()
{
    // The mouse, the menu bar (in the window's QMenuBar) and the grid (in its
    // scene) go before the window.
    mouse_.reset();
    menuBar_.reset();
    grid_.reset();
    // The scene is detached from the document before the window, and the scene with it, is
    // destroyed.
    if (window_ && window_->Scene())
        window_->Scene()->SetDocument(nullptr);
    window_.reset();
}

DiagramScene* Editor::Scene() const
{
    return window_ ? window_->Scene() : nullptr;
}

QDateTime Editor::Now() const
{
    // An injected clock wins; otherwise the current time is used.
    return services_.Now ? services_.Now() : QDateTime::currentDateTime();
}

void Editor::ConnectDocument()
{
    doc_->Alerts = services_.Alerts;
    // The redraw hook reaches the scene only while a window exists; without one it does nothing.
    doc_->RefreshItem = [this](const DiagramItem& item) {
        if (DiagramScene* scene = Scene())
            scene->RefreshItem(item);
    };
}

std::unique_ptr<Document> Editor::ReplaceDocument(std::unique_ptr<Document> doc)
{
    // A null argument becomes an empty document, so doc_ is never null.
    if (!doc)
        doc = std::make_unique<Document>();
    // The flags carry over from the old document to the new one.
    doc->Flags = doc_->Flags;
    // The selection is forgotten before the swap, because its members belong to the old document.
    selection_->Forget();
    std::unique_ptr<Document> old = std::move(doc_);
    // The old document's hook captures this editor, whose scene will show another document, so the
    // hook is cleared before that document is handed back.
    old->RefreshItem = nullptr;
    doc_ = std::move(doc);
    ConnectDocument();
    if (DiagramScene* scene = Scene())
        scene->SetDocument(doc_.get());
    UpdateLabelFonts();
    return old;
}

// ---- view ---------------------------------------------------------------------------

void Editor::SetView(double x, double y)
{
    CompanionSettings& view = doc_->Companion;
    const double zoom = view.Zoom;
    const bool simulating = SimState.Simulating != 0;
    const bool graph = SimState.AoGraphShown != 0;
    // The height factor and the clamped origin depend on zoom, simulation and the graph. The
    // clamped origin is stored in place of the requested x and y.
    viewHeightFactor_ = kelvor::ViewHeightFactor(zoom, simulating, graph);
    const ViewOrigin o = ClampViewOrigin(zoom, x, y, simulating, graph);
    view.ViewOriginX = o.x;
    view.ViewOriginY = o.y;
    if (window_)
        window_->ApplyView();
    UpdateLabelFonts();
    if (!SimState.Simulating && window_) {
        // At zoom 120 the scroll bars are hidden; leaving 120 shows them again; otherwise they are
        // only updated. LastZoom is updated only outside a simulation, so a zoom made during one
        // is compared with the last zoom from before it.
        if (zoom == 120.0 && SimState.LastZoom != 120.0) {
            window_->SetScrollBarsShown(false);
        } else if (zoom < 120.0 && SimState.LastZoom == 120.0) {
            window_->SetScrollBarsShown(true);
            window_->UpdateScrollBars();
        } else {
            window_->UpdateScrollBars();
        }
    }
    if (!SimState.Simulating)
        SimState.LastZoom = zoom;
    if (window_)
        window_->update();
}

void Editor::UpdateLabelFonts()
{
    Document& d = *doc_;
    // For example, zoom 10 gives 15-point labels and 14-point node text. A size of 1 hides the
    // labels, and node text then also needs the NodeAoShown flag to be on.
    const int size = LabelFontSizeFor(d.Companion.Zoom);
    d.Flags.LabelFontSize = size;
    const bool shown = size > 1;
    for (const auto& block : d.Blocks) {
        block->LabelPointSize = size;
        block->LabelHidden = !shown;
    }
    for (const auto& node : d.Nodes) {
        node->NumLabelPointSize = size;
        node->NumLabelHidden = !shown;
        node->AoPointSize = shown ? size - 1 : 1;
        node->AoShown = shown && d.Flags.NodeAoShown != 0;
    }
    if (DiagramScene* scene = Scene())
        scene->SetLook({d.Companion.Zoom, SimState.Simulating != 0});
}

// ---- recent files --------------------------------------------------------------------

std::array<RecentFile, 4> Editor::LessonEntries() const
{
    // Four fixed lesson files, all in the examples folder.
    return {RecentFile{examplesDir_, QStringLiteral("Lesson1.rbd")},
            RecentFile{examplesDir_, QStringLiteral("Lesson2.rbd")},
            RecentFile{examplesDir_, QStringLiteral("Lesson3.rbd")},
            RecentFile{examplesDir_, QStringLiteral("Lesson4.rbd")}};
}

void Editor::SetRecentFiles(const std::array<RecentFile, 4>& entries)
{
    recentFiles_ = entries;
    if (menuBar_) {
        std::array<QString, 4> labels;
        // Labels are rebuilt only when a menu bar exists, but recentFiles_ is updated in every
        // case.
        for (int i = 0; i < 4; ++i)
            labels[i] = RecentLabel(recentFiles_[i]);
        menuBar_->SetRecentLabels(labels);
    }
}

void Editor::AddRecentFile(const QString& folder, const QString& name)
{
    // A name that NamesAFile rejects leaves the list and the paths file unchanged.
    if (!NamesAFile(name.toStdString()))
        return;
    SetRecentFiles(PushRecent(recentFiles_, folder, name));
    // A settings file that cannot be written is skipped; the list stays for the run.
    WritePathsCfg(SettingsFileToWrite(QString::fromLatin1(PathsFileName)), recentFiles_);
}

// ---- window helpers -----------------------------------------------------------------

void Editor::ShowModelTitle()
{
    if (window_)
        window_->SetTitle(QStringLiteral("KELVOR - ") + QString::fromStdString(doc_->ModelName));
}

void Editor::SetGridMode(const QString& mode)
{
    if (grid_)
        grid_->SetMode(mode);
    if (window_)
        window_->update();
}

void Editor::ShowGridAsPreferred()
{
    SetGridMode(Prefs.GridShown ? QStringLiteral("Normal") : QStringLiteral("Hide"));
}

QString Editor::ProgramFile(const QString& relativePath) const
{
    // The relative path is appended directly, with no separator added.
    return programDir_ + relativePath;
}

QString Editor::SettingsFileToWrite(const QString& name) const
{
    // The folder is created on every call so a first write can succeed; the result of mkpath is
    // not checked.
    QDir().mkpath(configDir_);
    return configDir_ + name;
}

QString Editor::SettingsFileToRead(const QString& name) const
{
    const QString own = configDir_ + name;
    // Reading prefers the user's copy and falls back to the program folder's copy.
    return QFileInfo::exists(own) ? own : ProgramFile(name);
}

void Editor::PlaySoundFile(const QString& relativePath)
{
    // With sound off, no launcher or no file, the call silently does nothing.
    if (!Prefs.SoundOn || !sound_)
        return;
    const QString path = ProgramFile(relativePath);
    if (!QFileInfo::exists(path))
        return;
    sound_->PlaySound(path);
}

void Editor::RefreshDrawing()
{
    if (DiagramScene* scene = Scene())
        scene->Sync();
}

void Editor::ClearSelection()
{
    selection_->Clear();
}

// ---- closing -----------------------------------------------------------------------------

bool Editor::CloseRequested()
{
    if (menuBar_)
        menuBar_->ClearPopupMenu();
    const int state = EditState();
    // A gesture underway defers the close until the gesture ends instead of refusing it, unless
    // closing is already blocked or a simulation is running.
    if (mouse_ && mouse_->GestureUnderway() && !CloseBlocked && !SimState.Simulating) {
        // Handled once the drag, band, paste drop or adding has ended.
        mouse_->DeferClose();
        return false;
    }
    // The close is refused while one is already under way, during a simulation, or while a block,
    // node or link is being placed.
    if (CloseBlocked || SimState.Simulating || state == EditPlacingBlock ||
        state == EditPlacingNode || state == EditPlacingLink)
        return false;
    return CloseAndEnd(false);
}

void Editor::CloseAfterFatalError()
{
    // The Closed flag keeps the close sequence from running twice.
    if (Closed)
        return;
    if (menuBar_)
        menuBar_->ClearPopupMenu();
    CloseAndEnd(true);
}

bool Editor::CloseAndEnd(bool mustEnd)
{
    // This is set first, so close requests arriving while file prompts are open are refused by
    // CloseRequested.
    CloseBlocked = 1;
    ClearSelection();
    if (menuBar_) {
        menuBar_->DisableAllItems();
        menuBar_->DisableItems(MenuGroup::Exit);
    }
    SetEditState(EditBusy);

    bool cancelled = false;
    if (menuBar_) {
        // The mustEnd path cannot be cancelled. CloseFile reports a user cancel, which restores
        // the menu, the flag and the idle state.
        if (mustEnd)
            menuBar_->CloseFileBeforeEnd();
        else
            cancelled = menuBar_->CloseFile();
    }
    if (cancelled) {
        if (menuBar_) {
            menuBar_->EnableAllItems();
            menuBar_->EnableItems(MenuGroup::Exit);
        }
        CloseBlocked = 0;
        SetEditState(EditIdle);
        return false;
    }

    // Closed is set before the window hides and Quit runs.
    Closed = true;
    if (window_)
        window_->hide();
    if (Quit)
        Quit();
    return true;
}

} // namespace kelvor
