#pragma once
// The Block Defaults command: the block properties dialog on the default-block
// template, then, because the template is kept in the diagram's companion
// settings file, the offer to save the diagram.

#include <functional>
#include <string>
#include <vector>

#include "dialogs/BlockDetailsBox.h"

namespace kelvor {

struct DialogContext;
class Document;

// What saving the diagram needs from the editor.
struct BlockDefaultsSaving {
    // The warning Save shows for a diagram read from an older layout; true to go
    // on (also when no warning is due).
    std::function<bool()> ConfirmOlderLayout;
    // Lets the user choose where to save; name "NoFile" when nothing was chosen.
    std::function<void(std::string& name, std::string& dir)> SelectSaveFileName;
    // Writes the diagram and its companion file under doc.ModelName in `dir`;
    // false when it could not be written (the writer has told the user).
    std::function<bool(const std::string& dir)> WriteDiagram;
};

// The question asked when the diagram has no file yet.
std::vector<std::string> BlockDefaultsSaveQuestion();

// After the template changed in an open diagram: the version warning, the
// question for a diagram without a file, the file choice and the write. A
// diagram left unwritten keeps its name and folder. Returns whether it was
// written.
bool SaveAfterBlockDefaults(const DialogContext& ctx, Document& doc, std::string& modelDir,
                            const BlockDefaultsSaving& saving);

// The whole command: the dialog on doc.DefaultBlock (help topic "902"); when OK
// was taken and a diagram is open, SaveAfterBlockDefaults. Returns whether OK was
// taken.
bool RunBlockDefaults(const DialogContext& ctx, Document& doc, bool modelOpen,
                      std::string& modelDir, const BlockDetailsInputs& inputs,
                      const BlockDefaultsSaving& saving);

} // namespace kelvor
