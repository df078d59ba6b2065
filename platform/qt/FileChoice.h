#pragma once
// The one way the program lets the user choose a file. Every prompt (diagram
// files, the simulation's output files, table text files, empirical data files)
// goes through a FileChoice, so that each gets the same filter list, the same
// start folder (the folder the last dialog ended in), the same extension rule
// for a file to write and, before an existing file is replaced, the same
// question.

#include <functional>
#include <string>

namespace kelvor {

class FilePromptService;

// The name every file choice gives back when the user chose nothing.
inline constexpr const char* NoFileName = "NoFile";
// The filter of the simulation's output files.
inline constexpr const char* OutputFileFilter = "*.OUT";

// The extension text of a filter: ".RBD" for "*.RBD".
std::string FilterExtension(const std::string& filter);

// The name the program uses for a name chosen in a file dialog: the name as
// chosen when its last extension is the filter's (in any letter case), else the
// name with the filter's extension appended. Names are never shortened. An empty
// name, or the bare "*" of a dialog that picked nothing, gives "".
std::string ChosenFileName(const std::string& name, const std::string& filter);

// The overwrite question's first line: it names the file found in the folder
// as it is spelled there. `companionOf` is the chosen name when what was found
// is only the companion file that a save under that name writes beside it.
std::string OverwriteQuestionText(const std::string& found, const std::string& companionOf = {});

class FileChoice {
public:
    // Asks whether an existing file may be replaced, with the question's first
    // line (OverwriteQuestionText); returns the reference name of the button
    // that ended the question: "NoButton" asks for another name, any other
    // answer replaces the file.
    using OverwriteQuestion = std::function<std::string(const std::string& question)>;
    // The other file that a save under `name` in `folder` writes beside it
    // (a diagram's companion settings file); "" for none.
    using CompanionOf =
        std::function<std::string(const std::string& folder, const std::string& name)>;

    // The file dialogs; null: every prompt counts as cancelled.
    FilePromptService* Prompts = nullptr;
    // The folder the next file dialog opens in; empty at start. Every dialog
    // that ends with a choice stores its folder here.
    std::string LastDialogDir;
    // The folder a dialog opens in while LastDialogDir is empty (the diagram's
    // folder); empty function or text: the dialog's own default.
    std::function<std::string()> DefaultDir;
    // The folder handed back with "NoFile" (the program folder).
    std::function<std::string()> NoFileDir;
    // The overwrite question; empty: an existing file is replaced unasked.
    OverwriteQuestion AskOverwrite;

    // Lets the user choose a file. name and folder (with its trailing '/') are
    // the choice, or "NoFile" and NoFileDir(). forSave asks with a save dialog
    // that suggests `name` as it comes in and gives the chosen name the filter's
    // extension (ChosenFileName); a name chosen to read is taken as it is.
    void SelectFileName(std::string& name, std::string& folder, const std::string& filter,
                        const std::string& title, bool forSave = false);

    // As SelectFileName for a file to write. The overwrite question comes when
    // the folder holds a file of the chosen name in any letter case, naming
    // that file as it is spelled, or else when the companion file
    // (`companionOf`) that the save would write exists, naming the companion;
    // "NoButton" asks for a name again (suggesting the one refused). Any other
    // answer keeps the choice, and a file that exists under another case is
    // then the name given back: the save replaces it rather than standing a
    // second file beside it. `ask` stands in for AskOverwrite when given.
    void SelectSaveFileName(std::string& name, std::string& folder, const std::string& filter,
                            const std::string& title, const OverwriteQuestion& ask = {},
                            const CompanionOf& companionOf = {});

    // The full path of a file chosen to read, or "" when none was chosen.
    std::string OpenPath(const std::string& filter, const std::string& title);
    // The full path of a file chosen to write (after the overwrite question),
    // or "" when none was chosen.
    std::string SavePath(const std::string& filter, const std::string& title);
};

} // namespace kelvor
