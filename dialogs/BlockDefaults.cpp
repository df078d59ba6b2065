/*
 * Runs the block properties dialog on the document's default-block template and, when a diagram is
 * open, offers to save that diagram, because the template is stored with it.
 * SaveAfterBlockDefaults notes the model name and folder before it starts, so every path that ends
 * without a successful write puts both back.
 */
#include "dialogs/BlockDefaults.h"

#include "dialogs/DialogContext.h"
#include "model/Block.h"
#include "model/Document.h"

namespace kelvor {


std::vector<std::string> BlockDefaultsSaveQuestion()
{
    return {"Block defaults are saved to an individual RBDs configuration     ",
            "files.  The current RBD in use has not been saved yet.",
            "Do you wish to save the current RBD at this time?"};
}

bool SaveAfterBlockDefaults(const DialogContext& ctx, Document& doc, std::string& modelDir,
                            const BlockDefaultsSaving& saving)
{
    // If the older-layout warning is refused, nothing has been changed yet, so it simply returns
    // false.
    if (saving.ConfirmOlderLayout && !saving.ConfirmOlderLayout())
        return false;
    const std::string notedName = doc.ModelName;
    const std::string notedDir = modelDir;
    // The question is asked only when ModelName names no file. A yesNo alert returns 1 for Yes;
    // only then is the user asked where to save.
    if (!NamesAFile(doc.ModelName) && ctx.Alert(BlockDefaultsSaveQuestion(), false, true, false) == 1 &&
        saving.SelectSaveFileName)
        saving.SelectSaveFileName(doc.ModelName, modelDir);
    if (NamesAFile(doc.ModelName) && saving.WriteDiagram && saving.WriteDiagram(modelDir)) {
        // Once the diagram has been written, both older-version markers are cleared.
        doc.FileFromVersion3 = 0;
        doc.FileFromVersion2 = 0;
        return true;
    }
    doc.ModelName = notedName;
    modelDir = notedDir;
    return false;
}

bool RunBlockDefaults(const DialogContext& ctx, Document& doc, bool modelOpen,
                      std::string& modelDir, const BlockDetailsInputs& inputs,
                      const BlockDefaultsSaving& saving)
{
    // Cancelling the dialog returns false and offers no save.
    if (!ShowBlockDetails(ctx, doc, *doc.DefaultBlock, "902", inputs))
        return false;
    if (modelOpen)
        SaveAfterBlockDefaults(ctx, doc, modelDir, saving);
    return true;
}

} // namespace kelvor
