// The clicks that select (EditState 3).

#include "editor/MouseGestures.h"

#include "editor/Editor.h"
#include "editor/Selection.h"
#include "model/Node.h"

namespace kelvor {

// Returns a code for the hit: 0 for nothing; 1 for the grid, after clearing the selection; 4 for a
// link; 5 for an element inside a selection of two or more, left unchanged; 3 for a connect node;
// 6 for any other node; and 2 for a block. In the last three cases the element becomes the only
// selection.
int SelectingGesture::RightPress(const MouseHit& hit)
{
    Editor& editor = host_.Owner();
    Selection& sel = editor.Sel();
    switch (hit.kind) {
    case MouseHit::None:
        return 0;
    case MouseHit::Grid:
        sel.Clear();
        return 1;
    case MouseHit::Link:
        sel.SelectLink(*hit.link);
        return 4;
    case MouseHit::Block:
    case MouseHit::Node:
        break;
    }
    if (sel.Contains(*hit.element) && sel.Size() >= 2)
        return 5;
    sel.Clear();
    sel.Add(*hit.element);
    EnableOneElementItems(editor);
    if (hit.kind == MouseHit::Node)
        return static_cast<RBDNodeObj*>(hit.element)->NodeType == NodeTypeConnect ? 3 : 6;
    return 2;
}

// A plain press on an element in a multiple selection moves the group. A plain press on any other
// element selects it alone and drags it. Ctrl toggles the element's membership and keeps the menus
// disabled.
SelectingGesture::Next SelectingGesture::LeftPress(const MouseHit& hit, bool ctrl)
{
    Editor& editor = host_.Owner();
    Selection& sel = editor.Sel();
    if (hit.kind == MouseHit::Grid) {
        sel.Clear();
        return Next::RubberBand;
    }
    if (hit.kind == MouseHit::Link) {
        sel.SelectLink(*hit.link);
        if (MainMenu* menu = editor.MenuBar())
            menu->EnableItems(MenuGroup::Delete);
        return Next::Nothing;
    }
    RBDBasicObj& element = *hit.element;
    // Ctrl on a selected element removes it even when it is the only member.
    if (sel.Contains(element) && (sel.Size() >= 2 || ctrl)) {
        if (!ctrl)
            return Next::GroupMove;
        // Ctrl on a selected element takes it out of the selection.
        sel.Remove(element);
        StartExtending();
        return Next::Nothing;
    }
    // Ctrl keeps the current members unless a link is selected; in that case the selection is
    // cleared first.
    if (!ctrl || sel.LinkSelected())
        sel.Clear();
    sel.Add(element);
    if (ctrl) {
        StartExtending();
        return Next::Nothing;
    }
    return Next::Drag;
}

void SelectingGesture::StartExtending()
{
    extending_ = true;
    if (MainMenu* menu = host_.Owner().MenuBar())
        menu->DisableAllItems();
}

// Re-enables the menus, then disables the selection groups again when the selection ended up
// empty.
void SelectingGesture::EndExtending()
{
    Selection& sel = host_.Owner().Sel();
    if (MainMenu* menu = host_.Owner().MenuBar()) {
        menu->EnableAllItems();
        if (sel.Empty())
            menu->DisableGroups(SelectionGroups);
        else
            sel.EnableSelectionItems();
    }
    extending_ = false;
    host_.GestureEnded();
}

} // namespace kelvor
