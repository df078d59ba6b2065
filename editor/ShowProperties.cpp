#include "editor/ShowProperties.h"

#include "dialogs/BlockDetailsBox.h"
#include "dialogs/EventsBox.h"
#include "dialogs/NodeBox.h"
#include "editor/DialogCommands.h"
#include "editor/Editor.h"
#include "editor/EditorDialogs.h"
#include "editor/Selection.h"
#include "model/Block.h"
#include "model/Document.h"
#include "model/Node.h"

namespace kelvor {

void ShowProperties(Editor& editor)
{
    Document& doc = editor.Doc();
    if (doc.NumObjects < 1)
        return;
    editor.SetEditState(EditBusy);
    const Selection& sel = editor.Sel();
    RBDBasicObj* element = sel.Size() == 1 ? sel.Members().front() : nullptr;
    // The element leaves the selection whatever the dialog does (a node's
    // number may change in it), and so does everything else selected; the
    // items that need a selection are greyed.
    editor.ClearSelection();
    bool cancelled = false;
    if (element) {
        EditorDialogs dialogs(editor);
        const DialogContext& ctx = dialogs.Context;
        if (auto* block = dynamic_cast<RBDBlockObj*>(element)) {
            if (block->IsEvent) {
                cancelled = !ShowEventProperties(ctx, doc, *block);
            } else {
                cancelled = !ShowBlockDetails(ctx, doc, *block, BlockPropertiesHelpTopic,
                                              EditorBlockInputs(editor, ctx));
            }
        } else if (auto* node = dynamic_cast<RBDNodeObj*>(element)) {
            cancelled = !ShowNodeProperties(ctx, doc, *node, node->NodeType);
        }
    }
    editor.SetEditState(EditIdle);
    // A cancelled dialog left the element as it was: closing then asks nothing.
    if (!cancelled)
        doc.DiagramModified = 1;
}

} // namespace kelvor
