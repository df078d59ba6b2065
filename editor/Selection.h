#pragma once
// The editor's selection: the selected blocks and nodes in descending object
// number (highest first), or one link on its own, and the three groups of links
// around the selected elements. Clipboard, mass edit, properties and print
// selected read it; the mouse and the menu commands change it.
//
// Every change goes through this class, which keeps the elements' selected
// marks, the counts and the link groups in step and switches the menu groups
// the selection decides (1 Print Selected/Cut/Copy, 7 Delete, 8 Properties,
// 14 Mass Edit).

#include <cstddef>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace kelvor {

class Editor;
class RBDBasicObj;
class LinkObj;

// Links in the order they joined the group. Whether a link is in it, and
// taking one out, cost constant time, so that selecting or unselecting
// thousands of elements stays linear.
class LinkGroup {
public:
    const std::vector<LinkObj*>& Items() const;
    bool Contains(const LinkObj* link) const { return at_.count(link) != 0; }
    std::size_t Size() const { return at_.size(); }
    // Appends a link that is not in the group.
    void Push(LinkObj* link);
    // Takes the link out, when it is in.
    void Drop(const LinkObj* link);
    void Clear();

private:
    void Compact() const;
    // Taken-out links leave a null until the next read of the list.
    mutable std::vector<LinkObj*> items_;
    mutable std::unordered_map<const LinkObj*, std::size_t> at_; // place in items_
    mutable std::size_t holes_ = 0;
};

class Selection {
public:
    explicit Selection(Editor& editor) : editor_(editor) {}
    Selection(const Selection&) = delete;
    Selection& operator=(const Selection&) = delete;

    // ---- what is selected ------------------------------------------------------------
    // Blocks and nodes, highest object number first (nodes, numbered after the
    // blocks, come before every block). Empty while a link is selected.
    const std::vector<RBDBasicObj*>& Members() const { return members_; }
    // The link selected on its own, or null.
    LinkObj* SelectedLink() const { return link_; }
    // The selection is one link (derived: never left stale).
    bool LinkSelected() const { return link_ != nullptr; }
    bool Empty() const { return members_.empty() && !link_; }
    bool Contains(const RBDBasicObj& element) const { return memberSet_.count(&element) != 0; }
    int NumSelectedBlocks() const;
    int NumSelectedNodes() const;
    // Blocks and nodes selected (NumSelectedBlocks + NumSelectedNodes).
    int Size() const { return static_cast<int>(members_.size()); }

    // Kind name ("RBDBlock", "RBDNode", "RBDLink") and number of the element last
    // selected or unselected; empty and -1 when nothing is selected.
    const std::string& SelectedKind() const { return selectedKind_; }
    int SelectedId() const { return selectedId_; }

    // ---- the links around the selection ----------------------------------------------
    // Links that start at a selected element and end at an unselected one.
    const std::vector<LinkObj*>& LinksFromSelection() const { return from_.Items(); }
    // Links that end at a selected element and start at an unselected one.
    const std::vector<LinkObj*>& LinksIntoSelection() const { return into_.Items(); }
    // Links with both ends selected, in the order they joined the group.
    const std::vector<LinkObj*>& SelectedLinks() const { return inner_.Items(); }
    int NumSelectedLinks() const { return static_cast<int>(inner_.Size()); }
    // Numbers of SelectedLinks, in the same order.
    std::vector<int> SelectedLinkIds() const;

    // ---- changing it -----------------------------------------------------------------
    // Selects a block or node and brings the link groups up to date. A selected
    // link is unselected first; an element already selected is left as it is.
    // Menu groups are the caller's (they depend on the gesture).
    void Add(RBDBasicObj& element);
    // Unselects one block or node and brings the link groups up to date.
    void Remove(RBDBasicObj& element);
    // Clears the selection, then selects this one link on its own.
    void SelectLink(LinkObj& link);
    // Unselects everything, empties the link groups and disables the menu groups
    // 1, 7, 8 and 14 (also when nothing was selected).
    void Clear();
    // Selects every block and node, puts every link into SelectedLinks (links get
    // no mark) and enables groups 1 and 7, then 8 (one element) or 14 (several).
    void SelectAll();
    // Selects the elements whose 0.8 x 0.6 box lies inside the world rectangle
    // (x0, y0)-(x1, y1) (corners in any order; within one unit of an edge the
    // band reaches the edge) and rebuilds the link groups from the marks.
    void SelectInside(double x0, double y0, double x1, double y1);
    // Rebuilds the three link groups from the elements' selected marks.
    void RebuildLinkGroups();
    // Drops everything without touching the elements (their document is being
    // replaced).
    void Forget();

    // Enables the menu groups for the selection as it is now: 1 and 7 when
    // something is selected, 8 for one block or node, 14 for several (and
    // disables the other of the two).
    void EnableSelectionItems();

private:
    // Marks and places one element (what Add does before the link groups);
    // false when it was already selected.
    bool AddMember(RBDBasicObj& element);
    void Mark(RBDBasicObj& element, int flag);
    void UnselectLink();
    // Brings the link groups up to date after `element` joined (adding) or left.
    void CollectLinks(const RBDBasicObj& element, bool adding);

    Editor& editor_;
    std::vector<RBDBasicObj*> members_;
    std::unordered_set<const RBDBasicObj*> memberSet_; // the same, to look up
    LinkObj* link_ = nullptr;
    LinkGroup from_;
    LinkGroup into_;
    LinkGroup inner_;
    std::string selectedKind_;
    int selectedId_ = -1;
};

} // namespace kelvor
