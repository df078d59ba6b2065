/*
 * Implements the editor's private clipboard and the deletion of diagram elements. Copy stores
 * clones of the selected blocks and nodes, detached from the document and tagged in AuxValue with
 * their old per-kind number, plus each link whose two ends were both selected. Paste creates new
 * elements through a DocumentEdit, finds each link copy's new ends through those AuxValues, and
 * then recomputes node k values and the in-link lists. DeleteLink and DeleteElements remove items,
 * shift the numbers of everything after them and report each change to a DocumentEdit. The editor
 * commands wrap these with the busy state, the selection, the wait cursor and menu enabling.
 */
#include "editor/Clipboard.h"

#include <algorithm>
#include <cstddef>
#include <set>
#include <unordered_map>
#include <unordered_set>

#include "editor/Editor.h"
#include "editor/MainWindow.h"
#include "editor/Mouse.h"
#include "editor/Selection.h"
#include "model/Block.h"
#include "model/Document.h"
#include "model/DocumentEdit.h"
#include "model/Link.h"
#include "model/Node.h"

namespace kelvor {

namespace {

// Highest object number first, as the selection holds its members.
std::vector<RBDBasicObj*> InSelectionOrder(std::vector<RBDBasicObj*> elements)
{
    // stable_sort keeps elements with equal ElementNumber in their input order. The vector is
    // taken by value, so the caller's vector is not reordered.
    std::stable_sort(elements.begin(), elements.end(),
                     [](const RBDBasicObj* a, const RBDBasicObj* b) {
                         return a->ElementNumber > b->ElementNumber;
                     });
    return elements;
}

// The pasted element of each copy by the copy's AuxValue (the first copy
// with that value).
template <class T, class E>
std::unordered_map<int, E*> ByAuxValue(const std::vector<std::unique_ptr<T>>& copies,
                                       const std::vector<E*>& pasted)
{
    std::unordered_map<int, E*> by;
    by.reserve(copies.size());
    // Pairs by index, because copies[j] produced pasted[j]; the loop stops at the shorter vector.
    // emplace keeps the first pair when two copies share an AuxValue.
    for (std::size_t j = 0; j < copies.size() && j < pasted.size(); ++j)
        by.emplace(copies[j]->AuxValue, pasted[j]);
    return by;
}

// A node that lost an in-link whose other end went: k back to one input, no
// k-of-n label and no availability until the next simulation.
void ResetNodeAfterLostInput(Document& doc, RBDNodeObj& node, int k)
{
    // k comes from the caller: DeleteLink passes 1 while other inputs remain and 0 otherwise, and
    // DeleteElements always passes 1.
    node.SetK(k);
    node.KofNText.clear();
    node.SetAo(0.0);
    // The availability label is shown again only while the document's NodeAoShown flag is set.
    if (doc.Flags.NodeAoShown)
        node.ShowAo();
}

void RenewInLinkLists(Document& doc, DocumentEdit& edit)
{
    // Each node the rebuild hands to the callback is reported to the edit, so its change is
    // recorded with the rest.
    RebuildInLinkLists(doc, [&edit](RBDNodeObj& node) { edit.Changed(node); });
}

} // namespace

// ---- the clipboard ---------------------------------------------------------------------

Clipboard::Clipboard() = default;
Clipboard::~Clipboard() = default;

bool Clipboard::Empty() const
{
    // filled_ plays no part here: after a Copy of nothing, Empty is true while Filled is also
    // true.
    return ClipboardBlocks.empty() && ClipboardNodes.empty() && ClipboardLinks.empty();
}

void Clipboard::Copy(const Document& doc, const std::vector<RBDBasicObj*>& selection,
                     const std::vector<int>* linkIds)
{
    ClipboardBlocks.clear();
    ClipboardNodes.clear();
    ClipboardLinks.clear();
    CopiedNumPhases = doc.NumPhases;
    // Set even when the selection is empty, so Paste stays offered after any Copy.
    filled_ = true;

    // The (RefName, Id) keys of the selected elements. A link's (FromKind, FromId) and (ToKind,
    // ToId) are matched against them below.
    std::set<std::pair<std::string, int>> selected;
    for (RBDBasicObj* element : InSelectionOrder(selection)) {
        selected.insert({element->RefName, element->Id});
        if (const auto* node = dynamic_cast<const RBDNodeObj*>(element)) {
            auto copy = std::make_unique<RBDNodeObj>(*node);
            // The clone is detached from the source document.
            copy->Doc = nullptr;
            // The old per-kind Id is the key Paste uses to find the pasted element that stands for
            // each link end.
            copy->SetAuxValue(node->Id);
            ClipboardNodes.push_back(std::move(copy));
        } else if (const auto* block = dynamic_cast<const RBDBlockObj*>(element)) {
            auto copy = std::make_unique<RBDBlockObj>(*block);
            copy->Doc = nullptr;
            copy->SetAuxValue(block->Id);
            ClipboardBlocks.push_back(std::move(copy));
        }
    }
    std::vector<int> ids;
    if (linkIds) {
        ids = *linkIds;
    } else {
        // With no list given, every link number from 1 to NumLinks is tried in order; numbers that
        // FindLink cannot resolve are skipped.
        for (int i = 1; i <= doc.NumLinks; ++i)
            ids.push_back(i);
    }
    for (int i : ids) {
        const LinkObj* link = doc.FindLink(i);
        // A link is copied only when both of its ends are in the selection; a link to an
        // unselected element would have no pasted end.
        if (!link || !selected.count({link->FromKind, link->FromId}) ||
            !selected.count({link->ToKind, link->ToId}))
            continue;
        // The clone keeps its old end Ids, which equal the AuxValues set on the element copies
        // above.
        auto copy = link->Clone();
        copy->Doc = nullptr;
        ClipboardLinks.push_back(std::move(copy));
    }
}

std::vector<std::string> SecondTerminalLines(int nodeType)
{
    // Any node type other than the start type gets the end-node text.
    return {nodeType == NodeTypeStart ? "Only one Start Node allowed!" : "Only one End Node allowed!",
            "New node is being created as a Connect Node.     "};
}

PastedGroup Clipboard::Paste(Document& doc) const
{
    PastedGroup group;
    // Copied phase values fit only a diagram with as many phases.
    const bool phasesFit = doc.NumPhases == CopiedNumPhases;
    DocumentEdit edit(doc);

    // The nodes' object numbers move up once for all the pasted blocks.
    const std::vector<RBDBlockObj*> blocks =
        edit.NewBlocks(static_cast<int>(ClipboardBlocks.size()));
    // blocks[i] was made for ClipboardBlocks[i]; the index ties each new block to its copy.
    for (std::size_t i = 0; i < blocks.size(); ++i) {
        const auto& c = ClipboardBlocks[i];
        RBDBlockObj& b = *blocks[i];
        b.CopyBlockData(*c, true);
        // Phase values copied from a diagram with a different phase count are replaced by the
        // defaults.
        if (!phasesFit && c->UsesPhases)
            b.SetPhases(1, nullptr);
        // The new block starts with no node connection and no link counts; the link loop below
        // adds them back through AdjustLinkCount and SetConnectsToNode.
        b.SetConnectsToNode(0);
        b.SetLinksAndPosition(0, 0, c->PositionX, c->PositionY);
        b.DrawAt(c->PositionX, c->PositionY);
        b.SetSelected(1);
    }

    std::vector<RBDNodeObj*> nodes;
    for (const auto& c : ClipboardNodes) {
        RBDNodeObj& n = edit.NewNode();
        int type = NodeTypeConnect;
        if (c->NodeType == NodeTypeStart || c->NodeType == NodeTypeEnd) {
            const bool start = c->NodeType == NodeTypeStart;
            // Only one start and one end node may exist. When the document already has one, the
            // copy falls through to the connect type after the alert.
            if ((start ? doc.HasStartNode : doc.HasEndNode) == 0) {
                type = c->NodeType;
                n.SetType(type);
                // Start and end nodes carry the numbers -1 and -2. doc.NumNodes is read here as
                // the new node's number.
                n.SetNumber(start ? -1 : -2);
                (start ? doc.HasStartNode : doc.HasEndNode) = 1;
                (start ? doc.StartNodeId : doc.EndNodeId) = doc.NumNodes;
            } else {
                doc.ShowAlert(SecondTerminalLines(c->NodeType), false, false, false);
            }
        } else if (c->NodeName != c->NumberText) {
            n.SetName(c->NodeName);
        }
        if (type == NodeTypeConnect) {
            n.SetType(NodeTypeConnect);
            n.SetNumber(doc.NumNodes);
        }
        if (c->UsesPhases)
            n.SetPhases(1, c->PhaseValues.empty() || !phasesFit ? nullptr : &c->PhaseValues);
        else
            n.SetPhases(0, nullptr);
        n.SetAo(0.0);
        n.ShowAo();
        n.SetPosition(c->PositionX, c->PositionY);
        n.DrawAt(c->PositionX, c->PositionY);
        n.SetSelected(1);
        nodes.push_back(&n);
    }

    // The pasted element that stands for copy `aux` of `kind`, or null.
    const auto pastedBlocks = ByAuxValue(ClipboardBlocks, blocks);
    const auto pastedNodes = ByAuxValue(ClipboardNodes, nodes);
    auto pasted = [&](const std::string& kind, int aux) -> RBDBasicObj* {
        // Any kind other than "RBDBlock" is looked up among the pasted nodes.
        if (kind == "RBDBlock") {
            const auto it = pastedBlocks.find(aux);
            return it == pastedBlocks.end() ? nullptr : it->second;
        }
        const auto it = pastedNodes.find(aux);
        return it == pastedNodes.end() ? nullptr : it->second;
    };
    for (const auto& c : ClipboardLinks) {
        RBDBasicObj* from = pasted(c->FromKind, c->FromId);
        RBDBasicObj* to = pasted(c->ToKind, c->ToId);
        if (!from || !to)
            continue; // a copy always holds both ends; nothing to link otherwise
        LinkObj& link = edit.NewLink();
        // Adding a link passes code 1 to the source and 0 to the target; the deletions below use 3
        // and 2.
        from->AdjustLinkCount(1);
        to->AdjustLinkCount(0);
        link.SetEnds(from->Id, to->Id, c->FromKind, c->ToKind);
        // Only a block whose link goes to a node is marked as connected to a node.
        if (auto* block = dynamic_cast<RBDBlockObj*>(from); block && c->ToKind == "RBDNode")
            block->SetConnectsToNode(1);
        link.Route(AnchorOf(*from), AnchorOf(*to));
        group.Links.push_back(&link);
    }
    std::reverse(group.Links.begin(), group.Links.end()); // last first

    // k of the pasted nodes from the in-links they have now.
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        RBDNodeObj& n = *nodes[i];
        const RBDNodeObj& c = *ClipboardNodes[i];
        const int inputs = n.InLinks;
        // The same input count as at copy time keeps the copied k. Example: a 2-of-3 node pasted
        // with all three in-links keeps k 2; pasted with two of them it gets k 1.
        if (inputs > 0 && inputs == c.InLinks) {
            n.SetK(c.NodeK);
            n.ShowKofN(n.NodeK, inputs);
        } else if (inputs > 0) {
            n.SetK(1);
            // Only the first NumPhases stored values are checked, fewer if fewer are stored. Any
            // value above the new input count resets them all to the defaults.
            const int phases = std::min<int>(doc.NumPhases, static_cast<int>(n.PhaseValues.size()));
            if (n.UsesPhases &&
                std::any_of(n.PhaseValues.begin(), n.PhaseValues.begin() + phases,
                            [inputs](int v) { return v > inputs; }))
                n.SetPhases(1, nullptr);
        } else {
            // A node with no pasted inputs gets k 0.
            n.SetK(0);
        }
        // Default phase values follow k.
        if (!phasesFit && n.UsesPhases)
            n.SetPhases(1, nullptr);
    }
    // The in-link lists are rebuilt once, after every pasted link exists.
    RenewInLinkLists(doc, edit);

    for (auto it = nodes.rbegin(); it != nodes.rend(); ++it)
        group.Elements.push_back(*it);
    for (auto it = blocks.rbegin(); it != blocks.rend(); ++it)
        group.Elements.push_back(*it);
    // The final sort by ElementNumber, highest first, sets the order that the selection holds.
    group.Elements = InSelectionOrder(group.Elements);
    return group;
}

void Clipboard::Refresh()
{
    // Only blocks with a pool name other than "unnamed" or with phases are reset; the others are
    // left as they are.
    for (const auto& b : ClipboardBlocks)
        if (b->SparePoolName != "unnamed" || b->ResourcePoolName != "unnamed" || b->UsesPhases)
            b->ResetLogistics();
    // Every node copy loses its phase use.
    for (const auto& n : ClipboardNodes)
        n->SetPhases(0, nullptr);
}

// ---- deleting ------------------------------------------------------------------------------

void DeleteLink(Document& doc, LinkObj& link)
{
    // The edit is opened before any change, so every Changed and Remove below is part of it.
    DocumentEdit edit(doc);
    // Either end may be missing from the document; each side is adjusted only when found.
    if (RBDBasicObj* from = doc.FindElement(link.FromKind, link.FromId)) {
        if (auto* block = dynamic_cast<RBDBlockObj*>(from);
            block && link.ToKind == "RBDNode" && block->ConnectsToNode)
            block->SetConnectsToNode(0);
        from->AdjustLinkCount(3);
        edit.Changed(*from);
    }
    if (RBDBasicObj* to = doc.FindElement(link.ToKind, link.ToId)) {
        to->AdjustLinkCount(2);
        if (auto* node = dynamic_cast<RBDNodeObj*>(to))
            ResetNodeAfterLostInput(doc, *node, node->InLinks > 0 ? 1 : 0);
        edit.Changed(*to);
    }
    const int number = link.Id;
    // Later links are collected before Remove, while their numbers still resolve through FindLink.
    std::vector<LinkObj*> later;
    for (int i = number + 1; i <= doc.NumLinks; ++i)
        if (LinkObj* l = doc.FindLink(i))
            later.push_back(l);
    edit.Remove(link);
    for (LinkObj* l : later) {
        // Example: deleting link 3 of 5 makes link 4 number 3 and link 5 number 4.
        l->SetIdentity("RBDLink", l->Id - 1);
        edit.Changed(*l);
    }
    --doc.NumLinks;
    RenewInLinkLists(doc, edit);
}

void DeleteElements(Document& doc, const std::vector<RBDBasicObj*>& elements)
{
    // A set, so the membership test on each element and link end is a lookup, not a scan.
    const std::unordered_set<const RBDBasicObj*> gone(elements.begin(), elements.end());

    // Everything by its old number, and every link's ends, before anything is
    // renumbered.
    std::vector<RBDBasicObj*> byObject; // old object number i at [i - 1]
    // Blocks come first, then nodes. The loop below counts deletions in this order, so a
    // survivor's shift equals the number of deleted items before it.
    for (int i = 1; i <= doc.NumBlocks; ++i)
        byObject.push_back(doc.FindBlock(i));
    for (int j = 1; j <= doc.NumNodes; ++j)
        byObject.push_back(doc.FindNode(j));
    struct Ends {
        LinkObj* link;
        RBDBasicObj* from;
        RBDBasicObj* to;
    };
    std::vector<Ends> links;
    // Link ends are resolved now, while every element can still be found by its old Id.
    for (int d = 1; d <= doc.NumLinks; ++d)
        if (LinkObj* link = doc.FindLink(d))
            links.push_back({link, doc.FindElement(link->FromKind, link->FromId),
                             doc.FindElement(link->ToKind, link->ToId)});

    DocumentEdit edit(doc);
    // deleted counts every removed block and node seen so far, and deletedNodes only the nodes
    // among them.
    int deleted = 0;
    int deletedNodes = 0;
    for (RBDBasicObj* element : byObject) {
        if (!element)
            continue;
        auto* node = dynamic_cast<RBDNodeObj*>(element);
        if (gone.count(element)) {
            // Deleting the start or end node frees that role for a later paste.
            if (node && node->NodeType == NodeTypeStart) {
                doc.HasStartNode = 0;
                doc.StartNodeId = NoNodeId;
            } else if (node && node->NodeType == NodeTypeEnd) {
                doc.HasEndNode = 0;
                doc.EndNodeId = NoNodeId;
            }
            ++deleted;
            if (node)
                ++deletedNodes;
            continue; // removed after its links
        }
        // Items before the first deleted one keep their numbers.
        if (deleted == 0)
            continue;
        if (!node) {
            // Example: with blocks 1 to 4 and block 2 deleted, block 3 becomes block 2 and its
            // object number drops by one.
            element->SetIdentity("RBDBlock", element->Id - deleted,
                                 element->ElementNumber - deleted);
        } else {
            // A node's Id shifts only by the deleted nodes, but its object number shifts by every
            // deleted item. Example: deleting block 1 and node 1 turns node 2 into node 1 and
            // lowers its object number by 2.
            node->SetIdentity("RBDNode", node->Id - deletedNodes, node->ElementNumber - deleted);
            // Start and end nodes keep their fixed labels and only their recorded Id follows; a
            // connect node's shown number follows its new Id.
            if (node->NodeType == NodeTypeStart)
                doc.StartNodeId = node->Id;
            else if (node->NodeType == NodeTypeEnd)
                doc.EndNodeId = node->Id;
            else
                node->SetNumber(node->Id);
        }
        edit.Changed(*element);
    }

    // Links with a deleted end go; the others take their ends' new numbers.
    // What goes is taken out at the end, all at once.
    std::vector<const DiagramItem*> going;
    int deletedLinks = 0;
    for (const Ends& e : links) {
        // An end that could not be found counts as gone.
        const bool fromGone = !e.from || gone.count(e.from);
        const bool toGone = !e.to || gone.count(e.to);
        // The surviving end, and only a surviving end, loses its count; a link with both ends gone
        // needs no adjustment.
        if (fromGone && !toGone) {
            // The surviving end lost an input.
            if (auto* node = dynamic_cast<RBDNodeObj*>(e.to))
                ResetNodeAfterLostInput(doc, *node, 1);
            e.to->AdjustLinkCount(2);
            edit.Changed(*e.to);
        } else if (toGone && !fromGone) {
            if (auto* block = dynamic_cast<RBDBlockObj*>(e.from); block && e.link->ToKind == "RBDNode")
                block->SetConnectsToNode(0);
            e.from->AdjustLinkCount(3);
            edit.Changed(*e.from);
        }
        if (fromGone || toGone) {
            going.push_back(e.link);
            ++deletedLinks;
            continue;
        }
        // links is in link-number order, so a surviving link's new number is its old number minus
        // the links removed before it.
        const int number = e.link->Id - deletedLinks;
        // Only links whose ends or number actually changed are rewritten and reported.
        if (e.link->FromId != e.from->Id || e.link->ToId != e.to->Id || e.link->Id != number) {
            e.link->SetEnds(e.from->Id, e.to->Id, e.link->FromKind, e.link->ToKind);
            e.link->SetIdentity("RBDLink", number);
            edit.Changed(*e.link);
        }
    }
    // Elements are queued after their links, and everything is removed in a single call.
    for (RBDBasicObj* element : byObject)
        if (element && gone.count(element))
            going.push_back(element);
    edit.Remove(going);

    doc.NumLinks -= deletedLinks;
    doc.NumObjects -= deleted;
    doc.NumNodes -= deletedNodes;
    // Blocks drop by the deleted items that were not nodes.
    doc.NumBlocks -= deleted - deletedNodes;
    RenewInLinkLists(doc, edit);
}

// ---- the editor's commands ------------------------------------------------------------

bool EditingUnderway(const Editor& editor)
{
    // Any edit state other than idle counts as under way.
    if (editor.EditState() != EditIdle)
        return true;
    const Mouse* mouse = editor.MouseHandler();
    // An editor without a mouse handler has no gesture to wait for.
    return mouse && mouse->GestureUnderway();
}

void CopySelection(Editor& editor)
{
    const Selection& sel = editor.Sel();
    // The link Ids are kept in a local, so the pointer handed to Copy stays valid for the whole
    // call.
    const std::vector<int> links = sel.SelectedLinkIds();
    editor.Clip().Copy(editor.Doc(), sel.Members(), &links);
    // Enables the clipboard group, which offers Paste.
    if (MainMenu* menu = editor.MenuBar())
        menu->EnableItems(MenuGroup::Clipboard);
}

void DeleteSelection(Editor& editor)
{
    // Refused while a gesture or another command is under way, with no change to the document.
    if (EditingUnderway(editor))
        return;
    Document& doc = editor.Doc();
    MainWindow* window = editor.Window();
    // The wait cursor is set only when the editor has a window.
    if (window)
        window->SetWaitCursor(true);
    Selection& sel = editor.Sel();
    LinkObj* link = sel.SelectedLink();
    // The members are copied before Clear empties the selection.
    const std::vector<RBDBasicObj*> elements = sel.Members();
    {
        // One report for the unmarking and the deletion: the scene does not
        // redraw the pictures of what goes as unselected first.
        DocumentEdit edit(doc);
        // Clearing also greys the items that need a selection.
        sel.Clear();
        // A selected link wins: the selected elements are deleted only when no link is selected.
        if (link)
            DeleteLink(doc, *link);
        else
            DeleteElements(doc, elements);
    }
    doc.DiagramModified = 1;
    // Paste stays as it is: it follows the clipboard, not the diagram.
    if (MainMenu* menu = editor.MenuBar()) {
        // With no elements left, the groups that act on elements are greyed; with no blocks left,
        // the items that need a block are greyed too.
        if (doc.NumObjects == 0)
            menu->DisableGroups(ElementGroups);
        if (doc.NumBlocks == 0)
            menu->DisableItems(MenuGroup::NoBlockLeft);
    }
    if (window)
        window->SetWaitCursor(false);
}

void PasteClipboard(Editor& editor)
{
    if (EditingUnderway(editor))
        return;
    Document& doc = editor.Doc();
    // The flag and the busy state last only while Paste runs and are cleared just after it.
    doc.Flags.PasteInProgress = 1;
    editor.SetEditState(EditBusy);
    // The selection is cleared and the whole menu disabled, so nothing acts on the diagram while
    // the paste runs.
    editor.ClearSelection();
    MainMenu* menu = editor.MenuBar();
    if (menu)
        menu->DisableAllItems();

    const PastedGroup group = editor.Clip().Paste(doc);

    editor.SetEditState(EditIdle);
    doc.DiagramModified = 1;
    doc.Flags.PasteInProgress = 0;
    Mouse* mouse = editor.MouseHandler();
    // The early return leaves the menu disabled, and the pasted elements are not added to the
    // selection here.
    if (mouse && !group.Elements.empty()) {
        // The group follows the pointer; its drop brings the items back.
        mouse->StartGroupDrop(group.Elements);
        return;
    }
    Selection& sel = editor.Sel();
    // Without a mouse the pasted elements are selected at once and the menu comes back.
    for (RBDBasicObj* element : group.Elements)
        sel.Add(*element);
    if (menu) {
        menu->EnableAllItems();
        sel.EnableSelectionItems();
    }
}

void RefreshClipboard(Editor& editor)
{
    // An unused clipboard has nothing to strip.
    if (editor.Clip().Filled())
        editor.Clip().Refresh();
}

} // namespace kelvor
