#pragma once
// The diagram editor: every piece of state the editor keeps between commands,
// the document it edits, the main window, the grid, the sound player and the
// menu bar. Nothing here is global: tests create an Editor offscreen with their
// own services (alerts, file prompts, help opener, sound launcher, clock).

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <array>
#include <exception>
#include <functional>
#include <memory>
#include <span>
#include <vector>

#include "model/Alerts.h"
#include "editor/MenuTable.h"
#include "model/Document.h"
#include "platform/qt/FileChoice.h"
#include "platform/qt/Services.h"
#include "print/PrinterSetup.h"

class QDialog;
class QMenuBar;
class QPoint;

namespace kelvor {

class Editor;
class ProcessLauncher;
class TablePrinter;
class MainWindow;
class DiagramScene;
class GridObj;
class SafeSound;
class RBDBasicObj;
class Clipboard;
class Selection;
class Mouse;
class SimScreen;
class TextTable;

// The editor's menus, and everything the editor and its mouse ask of the menu
// code: the main menu bar inside the main window's one QMenuBar
// (MainWindow::menuBar()), whose condition groups the editor switches and whose
// recent-file labels it shows; the diagram's popup menu; the properties a double
// click opens; the save question of a close request. The menu code implements
// it (mainMenuObj, built by EditorServices::MakeMenuBar); without it a right or
// double click opens nothing and a close asks nothing. The menu bar deactivates
// its "separator" item itself when it is built.
class MainMenu {
public:
    virtual ~MainMenu() = default;

    // ---- the menu bar's items ----------------------------------------------------------
    virtual void DisableItems(MenuGroup group) = 0;
    virtual void DisableAllItems() = 0;
    virtual void EnableItems(MenuGroup group) = 0;
    virtual void EnableModelItems() = 0;
    virtual void EnableAllItems() = 0;
    // Shows labels[i] on "File<i+1>" (the editor keeps the entries themselves).
    virtual void SetRecentLabels(const std::array<QString, 4>& labels) = 0;
    // Greys every group of a list (SelectionGroups, ElementGroups).
    void DisableGroups(std::span<const MenuGroup> groups)
    {
        for (MenuGroup group : groups)
            DisableItems(group);
    }

    // ---- what the mouse and the close request ask for ---------------------------------
    // A double click on one element: its properties.
    virtual void ShowProperties() = 0;
    // A right click: the popup menu of `kind` (1 empty area, 2 a block, 3 a
    // connect node, 4 a link, 5 a multiple selection, 6 the start or end node)
    // at a screen point.
    virtual void ShowPopupMenu(int kind, const QPoint& globalPos) = 0;
    // Closes the popup menu when it is showing.
    virtual void ClearPopupMenu() = 0;
    // Asks to save a changed diagram and closes it; true when the user cancelled.
    virtual bool CloseFile() = 0;
    // The same before the program ends after a fatal error, which cannot be
    // cancelled: the question comes back until the diagram is saved or the
    // user chooses not to save it.
    virtual void CloseFileBeforeEnd() = 0;
};

// Everything a test (or the program) hands the editor at creation. Null pointers
// and empty functions take the program's own choice, given per field.
struct EditorServices {
    AlertService* Alerts = nullptr;           // null: alerts are dropped, answer 1
    FilePromptService* FilePrompts = nullptr; // null: Qt's file dialogs
    HelpOpener* Help = nullptr;               // null: the desktop's viewer
    SoundLauncher* Sounds = nullptr;          // null: a player found on the PATH
    std::function<QDateTime()> Now;           // empty: the local clock
    QString ProgramDir;                       // empty: the executable's folder + "/"
    // The user's own settings folder ("PREFS.CFG", "paths.cfg"); empty: the
    // user's configuration folder (QStandardPaths::AppConfigLocation) + "/".
    QString ConfigDir;
    int IntroBoxMs = 3000;                    // how long the intro box stays up
    int IntroFaceMs = 4000;                   // how long the December face stays up
    bool ShowWindow = false;                  // StartUp shows the window (the program)
    // Builds the menus into the main window (the menu code's factory, MainMenu);
    // empty: the editor runs without menus (tests of the window alone).
    std::function<std::unique_ptr<MainMenu>(Editor&)> MakeMenuBar;
    // The editor's dialogs and printing: how every modal dialog of the editor
    // runs (empty: exec(); tests answer it by script), the table printer (null:
    // the program's own, through the print dialog) and the launcher of the
    // viewer (null: a process of its own).
    std::function<int(QDialog&)> Exec;
    TablePrinter* Tables = nullptr;
    ProcessLauncher* Viewer = nullptr;
    // Readies the printer of each print job of the window (tables, results,
    // charts) once it carries the printer set-up's choices; empty: Qt's print
    // dialog. Tests print to PDF files this way.
    PreparePrinterFn PreparePrinter;
};

// One recent-file entry: folder (with its trailing '/') and file name.
struct RecentFile {
    QString Folder;
    QString Name;
    bool operator==(const RecentFile&) const = default;
};

// The sound and grid choices of the user's preferences ("PREFS.CFG"; the
// face set is the document's, Doc().Companion.FaceName). Start-up reads them,
// the Preferences command changes them.
struct EditorPrefs {
    int SoundOn = 0;
    int GridShown = 0;
};

// What the editor keeps of the simulation: set by the simulation screen and
// Simulate, read by the menus, the view and the file commands.
struct SimulationState {
    int Simulating = 0;
    int AoGraphShown = 0;
    double LastZoom = 0.0; // zoom at the last SetView outside a simulation
    // The availability sample interval of the last accepted options box (0: none
    // yet); not saved with the model.
    double AoSampleInterval = 0.0;
    // The final results of the last simulation and the pools bound for it; the
    // table is released when the next simulation starts or the model is closed.
    int ResultsAvailable = 0;
    std::shared_ptr<TextTable> FinalResultsTable;
    int ResultsNumPools = 0;
    // Called when a simulation screen is up, before the runs (tests drive it).
    std::function<void(SimScreen&)> SimScreenOpened;
    // Set while the runs go on, with the kernel's frames below every window
    // handler: takes a fatal error that a handler threw, for the simulation
    // screen to throw again outside the window's event handling, so that it
    // leaves the Simulate command with the screen taken down.
    std::function<void(std::exception_ptr)> KeepFatal;
};

// Who provides what: the program or a test hands the editor its services at
// construction (EditorServices); the menus it builds from them (MainMenu)
// provide the menu groups, the popup menu, the properties of a double click
// and the save question of a close. The rest of the editor's state is kept by
// the part that owns it: the clipboard's by the Clipboard, the preset file of
// the file commands by FileCommands, the window's size by the MainWindow, the
// view's scale by the DiagramView.
class Editor {
public:
    explicit Editor(EditorServices services = {});
    ~Editor();
    Editor(const Editor&) = delete;
    Editor& operator=(const Editor&) = delete;

    // Builds the window, the drawing, reads the preferences and recent files,
    // shows the intro box and sets every start value. Called once.
    void StartUp();

    // ---- the document -------------------------------------------------------------
    Document& Doc() { return *doc_; }
    const Document& Doc() const { return *doc_; }
    // Puts a new document in place: carries over the editor state the model reads
    // (Flags), connects the services and rebuilds the drawing. Returns the old
    // document.
    std::unique_ptr<Document> ReplaceDocument(std::unique_ptr<Document> doc);

    // EditState lives in the document, where the model reads it.
    EditStateValue EditState() const { return doc_->Flags.EditState; }
    void SetEditState(EditStateValue state) { doc_->Flags.EditState = state; }
    // A model is open (the file commands open and close it).
    int ModelOpen = 0;

    // ---- parts of the editor (null before StartUp) --------------------------------
    MainWindow* Window() const { return window_.get(); }
    DiagramScene* Scene() const;
    GridObj* Grid() const { return grid_.get(); }
    SafeSound* Sound() const { return sound_.get(); }
    MainMenu* MenuBar() const { return menuBar_.get(); }
    // The mouse state machine of the diagram view.
    Mouse* MouseHandler() const { return mouse_.get(); }
    // The selection (editor/Selection.h): its members, link groups and the menu
    // groups it switches.
    Selection& Sel() { return *selection_; }
    const Selection& Sel() const { return *selection_; }
    // The copies that Paste puts back (editor/Clipboard.h).
    Clipboard& Clip() { return *clipboard_; }
    const Clipboard& Clip() const { return *clipboard_; }

    // ---- services ------------------------------------------------------------------
    AlertService* Alerts() const { return services_.Alerts; }
    // The one way to a file dialog: every file prompt of the editor, its
    // dialogs, printing and the simulation goes through it (the file dialogs
    // of EditorServices, the folder of the last dialog, the overwrite question).
    FileChoice& FileChooser() { return fileChoice_; }
    HelpOpener* Help() const { return help_; }
    QDateTime Now() const;
    const EditorServices& Services() const { return services_; }
    // The printer choices of File > Print Setup…, which every later print job
    // of this run starts from.
    PrinterSetup& PrintSetup() { return printSetup_; }
    const PrinterSetup& PrintSetup() const { return printSetup_; }

    // ---- folders (set by StartUp) -----------------------------------------------------
    // The executable's folder, ending with '/'.
    const QString& ProgramDir() const { return programDir_; }
    // ProgramDir() + "examples/".
    const QString& ExamplesDir() const { return examplesDir_; }
    // The user's settings folder, ending with '/'; made when a file is written.
    const QString& ConfigDir() const { return configDir_; }

    // ---- view (the main window's view model) ---------------------------------------
    // Zoom and view origin are the document's (Doc().Companion).
    // 12.75, 12.85 (whole width or simulating) or 6.9, from the last SetView.
    double ViewHeightFactor() const { return viewHeightFactor_; }
    // Puts the view's top-left corner at world (x, y) as far as the world allows,
    // applies the zoom and refreshes labels and scroll bars.
    void SetView(double x, double y);
    // Sets the document's LabelFontSize from the zoom and applies it to every label.
    void UpdateLabelFonts();

    // ---- preferences ------------------------------------------------------------------
    EditorPrefs Prefs;
    // Plays ProgramDir() + relativePath when sounds are on and the file exists.
    void PlaySoundFile(const QString& relativePath);
    // "Normal", "Hide" or "Freeze" (see GridObj::SetMode).
    void SetGridMode(const QString& mode);
    // The grid as the preferences have it: "Normal" when shown, else "Hide".
    void ShowGridAsPreferred();

    // ---- the simulation's state (the simulation screen sets and reads it) ------------
    SimulationState SimState;

    // Which intro start-up showed: "IntroBox" or "Zzface" (empty before).
    const QString& IntroShown() const { return introShown_; }

    // ---- recent files ------------------------------------------------------------
    const std::array<RecentFile, 4>& RecentFiles() const { return recentFiles_; }
    // Stores the four entries and shows their labels.
    void SetRecentFiles(const std::array<RecentFile, 4>& entries);
    // Puts a diagram file at the top of the list and rewrites "paths.cfg".
    void AddRecentFile(const QString& folder, const QString& name);
    // The four lesson entries in the examples folder.
    std::array<RecentFile, 4> LessonEntries() const;

    // ---- window helpers ------------------------------------------------------------
    // "KELVOR - " followed by the document's model name.
    void ShowModelTitle();
    // ProgramDir() + relativePath.
    QString ProgramFile(const QString& relativePath) const;
    // A settings file of the user ("PREFS.CFG", "paths.cfg"): where it is
    // written (ConfigDir() + name; the folder is made when missing).
    QString SettingsFileToWrite(const QString& name) const;
    // Where it is read: the user's own file, or, at the first start of a user
    // who has none, the program folder's file of that name.
    QString SettingsFileToRead(const QString& name) const;
    // Rebuilds the whole drawing from the document (one filled outside the edit
    // path); edits update the drawing themselves.
    void RefreshDrawing();

    // Clears the selection: the elements' marks, the list and the link groups,
    // and disables the menu groups 1, 7, 8 and 14.
    void ClearSelection();

    // ---- closing ---------------------------------------------------------------------
    // The close request of the main window and the Exit items. Ignored (false)
    // while blocked, simulating or placing an element; otherwise asks through
    // the menus' CloseFile and, unless cancelled, tears the editor down and
    // quits (true).
    bool CloseRequested();
    // The end of the program after a fatal error: the close request's path
    // (the save question of a changed diagram, then the end), which nothing
    // blocks and which cannot be cancelled. The simulation screen must be
    // down (the Simulate command gives the editor back as the error leaves it).
    void CloseAfterFatalError();
    int CloseBlocked = 0; // close requests are ignored while set
    bool Closed = false;  // set once a close request went through
    // Ends the program (QCoreApplication::quit by default; tests replace it).
    std::function<void()> Quit;

private:
    // The close request once it is not ignored; mustEnd: after a fatal error.
    bool CloseAndEnd(bool mustEnd);
    void ConnectDocument();
    void ApplyStartValues();
    void ShowIntro();

    EditorServices services_;
    FilePromptService* filePrompts_ = nullptr;
    HelpOpener* help_ = nullptr;
    std::unique_ptr<FilePromptService> ownFilePrompts_;
    FileChoice fileChoice_;
    std::unique_ptr<HelpOpener> ownHelp_;
    std::unique_ptr<SoundLauncher> ownSounds_;
    std::unique_ptr<Document> doc_;
    std::unique_ptr<MainWindow> window_;
    std::unique_ptr<GridObj> grid_;
    std::unique_ptr<SafeSound> sound_;
    std::unique_ptr<MainMenu> menuBar_;
    std::unique_ptr<Clipboard> clipboard_;
    std::unique_ptr<Selection> selection_;
    std::unique_ptr<Mouse> mouse_;
    PrinterSetup printSetup_;

    QString programDir_;
    QString examplesDir_;
    QString configDir_;
    double viewHeightFactor_ = 0.0;
    QString introShown_;
    std::array<RecentFile, 4> recentFiles_;
};

} // namespace kelvor
