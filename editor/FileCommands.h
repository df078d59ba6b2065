#pragma once
// The model-file commands of the main menu (New, Open, the recent files, Save,
// Save As, Close) and the procedures under them: choosing a file name, the
// overwrite and save questions, closing and starting a diagram.

#include <QString>

#include <functional>
#include <string>
#include <vector>

#include "platform/qt/FileChoice.h"

namespace kelvor {

class Editor;
class MainMenu;

// The name of a diagram that was never saved.
inline constexpr const char* UnnamedModelName = "Unnamed RBD";

// The title of the save question and of the save file dialog.
inline constexpr const char* SaveDialogTitle = "Save RBD File";
// The file filter of diagram files.
inline constexpr const char* ModelFileFilter = "*.RBD";
inline constexpr const char* OpenDialogTitle = "Select File Name";

class FileCommands {
public:
    explicit FileCommands(Editor& editor);

    // Runs a question form ("CloseFileBox", "OverwriteBox") and returns the
    // reference name of the button that ended it; a non-empty headline (the
    // overwrite question's, naming the file found) replaces the form's first
    // line. The program shows the real form; tests answer from a script.
    std::function<std::string(const std::string& formName, const std::string& headline)> AskForm;

    // The folder the next file dialog opens in: the editor's file choice's,
    // which every file prompt of the program shares.
    std::string& LastDialogDir;

    // The diagram file the next open reads without a file dialog when
    // Requested (New keeps the diagram's own, a recent file its entry), and
    // the title and grid a close leaves: those of no diagram unless Requested.
    struct PresetFile {
        QString Dir;
        QString Name;
        int Requested = 0;
        bool operator==(const PresetFile&) const = default;
    };
    const PresetFile& Preset() const { return preset_; }

    // ---- file names ------------------------------------------------------------------
    // Lets the user choose a file through the editor's file choice; name and
    // folder are the choice, or "NoFile" and the program folder. forSave asks
    // with a save dialog.
    void SelectFileName(std::string& name, std::string& folder, const std::string& filter,
                        const std::string& title, bool forSave = false);
    // As SelectFileName for a file to write; asks (AskForm "OverwriteBox")
    // before an existing file, or a diagram's existing companion file, is
    // replaced (FileChoice::SelectSaveFileName), and a model file's name goes
    // into the window title.
    void SelectSaveFileName(std::string& name, std::string& folder, const std::string& filter,
                            const std::string& title);

    // ---- diagram procedures -------------------------------------------------------------
    // The save question of a changed diagram; true when the user cancelled (or the
    // save failed, which cancels as well).
    bool AskSaveChanges();
    // Closes the diagram after the save question; true when cancelled.
    bool CloseRBDFile();
    // The close of a close request: the diagram's own file is the preset,
    // not requested, then CloseRBDFile.
    bool CloseForExit();
    // The close before the program ends after a fatal error: as CloseForExit,
    // but it cannot be cancelled. Cancel, a cancelled file dialog and a failed
    // save ask the question again, and after a failed save Save asks for a
    // file name, as Save As does.
    void CloseBeforeEnd();
    // Closes the diagram and starts an empty one; true when cancelled.
    bool NewRBDFile();
    // Closes the diagram and reads another (chosen in a dialog, or the preset
    // recent file); true only when the save question was cancelled.
    bool OpenRBDFile();
    // The warning before a diagram read from an older layout is saved in the
    // new one; true to go on (also when no warning is due).
    bool ConfirmOlderLayout();
    // Writes the diagram under ModelName in ModelDir; false (after an error alert
    // naming the file) when it could not be written.
    bool SaveDiagram();

    // ---- menu commands ---------------------------------------------------------------------
    void New();
    void Open();
    void OpenRecent(int entry); // 1..4
    void Save();
    void SaveAs();
    void Close();

private:
    MainMenu* Menu() const;
    void Alert(const std::vector<std::string>& lines, bool isError);
    void SetModelFile(const std::string& name, const std::string& dir);
    // The open diagram's own file as the preset.
    void PresetOwnFile(int requested);
    void SetTitle(const std::string& title);
    void SetWaitCursor(bool wait);
    void Redraw();
    // Takes every element and pool out of the diagram.
    void ClearDiagram();
    void RemovePools();
    // Read the diagram; `notice` gets the information alert to show after it.
    bool ReadPresetFile(std::vector<std::string>& notice);
    // Reads dir + name under the wait cursor; false (after its alert) when it
    // could not be read.
    bool ReadDiagramFile(const std::string& dir, const std::string& name,
                         std::vector<std::string>& notice);
    bool ReadChosenFile(std::vector<std::string>& notice);
    void AfterOpen(bool cancelled, int notedNodeAoShown);
    void SaveCommand(bool saveAs);
    // The edit state a command leaves: idle with a diagram open, busy without.
    void EndCommandEditState();

    Editor& editor_;
    PresetFile preset_;
    // Save in the save question asks for a file name even for a named diagram.
    bool nameForSave_ = false;
    // The save of the last save question failed.
    bool saveFailed_ = false;
};

} // namespace kelvor
