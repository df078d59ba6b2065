#pragma once
// The editor's own clipboard of diagram elements (not the system clipboard):
// copies of selected blocks and nodes and of the links between them, pasted
// back with new numbers; and the deletion of a selection with the renumbering
// that keeps the numbers of each kind dense from 1.
//
// The document-level part (Clipboard, DeleteElements, DeleteLink) works on a
// Document through DocumentEdit and knows nothing of the window; the editor's
// commands (CopySelection ... RefreshClipboard) add the selection, the menu
// groups and the hand-over of a pasted group to the mouse.

#include <memory>
#include <string>
#include <vector>

namespace kelvor {

class Document;
class Editor;
class RBDBasicObj;
class RBDBlockObj;
class RBDNodeObj;
class LinkObj;

// What one paste put into the drawing, in selection order (descending object
// number: nodes first, then blocks), and the pasted links, last first.
struct PastedGroup {
    std::vector<RBDBasicObj*> Elements;
    std::vector<LinkObj*> Links;
};

class Clipboard {
public:
    Clipboard();
    ~Clipboard();
    Clipboard(const Clipboard&) = delete;
    Clipboard& operator=(const Clipboard&) = delete;

    // Copies in selection order (highest object number first); each block and
    // node copy has AuxValue = the number the copied element had within its
    // kind, each link copy the numbers of its ends then. The copies belong to no
    // document.
    std::vector<std::unique_ptr<RBDBlockObj>> ClipboardBlocks;
    std::vector<std::unique_ptr<RBDNodeObj>> ClipboardNodes;
    std::vector<std::unique_ptr<LinkObj>> ClipboardLinks;
    // The number of phases of the diagram the copies came from.
    int CopiedNumPhases = 0;

    bool Empty() const;
    // A Copy was made (Paste is offered from then on, also when it copied
    // nothing).
    bool Filled() const { return filled_; }

    // Replaces the content by copies of the selected blocks and nodes (any
    // order; taken highest object number first) and of the links whose two ends
    // are selected: those of linkIds in their order, or without linkIds every
    // such link in link-number order.
    void Copy(const Document& doc, const std::vector<RBDBasicObj*>& selection,
              const std::vector<int>* linkIds = nullptr);

    // New elements from the copies, numbered after the existing ones, at the
    // copies' positions and marked selected. A second start or end node is
    // pasted as a connect node after an information alert. When the number of
    // phases changed since the copy, pasted elements that use phases get the
    // default values for the current phases. Counts, start and end node
    // numbers and in-link lists follow; the clipboard itself is unchanged.
    PastedGroup Paste(Document& doc) const;

    // Strips pool references and phase use from the copies (another diagram is
    // open now).
    void Refresh();

private:
    bool filled_ = false;
};

// Deletes the given blocks and nodes and every link that touches them, then
// renumbers what is left: blocks, nodes and links dense from 1 in their old
// order, object numbers, link ends, start and end node numbers, connect-node
// labels and in-link lists. Survivors keep their positions.
void DeleteElements(Document& doc, const std::vector<RBDBasicObj*>& elements);

// Deletes one link: the link counts, the block's node connection and the
// target node's k follow; later links move down by one.
void DeleteLink(Document& doc, LinkObj& link);

// The lines shown when a pasted start or end node becomes a connect node.
std::vector<std::string> SecondTerminalLines(int nodeType);

// ---- the editor's commands ------------------------------------------------------
// A gesture of the mouse or another command is under way: paste, delete and
// properties are refused.
bool EditingUnderway(const Editor& editor);
// Copies the selection and offers Paste.
void CopySelection(Editor& editor);
// Deletes the selection (the one selected link, or the selected blocks and
// nodes) and switches the menu groups that depend on what is left.
void DeleteSelection(Editor& editor);
// Pastes the clipboard, selects the pasted elements and hands them to the mouse
// as a group that follows the pointer until the next left release drops it
// (without a mouse, as in a window-less editor, they stay where the copies were).
void PasteClipboard(Editor& editor);
// After New, Open or Close: the copies lose pool names and phase values.
void RefreshClipboard(Editor& editor);

} // namespace kelvor
