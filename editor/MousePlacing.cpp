// Placing new blocks, event blocks and nodes (EditState 0 and 1).

#include "editor/MouseGestures.h"

#include <QCursor>
#include <QWidget>

#include <algorithm>

#include "dialogs/BlockDetailsBox.h"
#include "dialogs/EventsBox.h"
#include "dialogs/NodeBox.h"
#include "dialogs/NodeEdit.h"
#include "editor/DiagramItems.h"
#include "editor/DiagramScene.h"
#include "editor/DialogCommands.h"
#include "editor/DiagramView.h"
#include "editor/Editor.h"
#include "editor/EditorDialogs.h"
#include "model/Block.h"
#include "model/DocumentEdit.h"
#include "model/Node.h"

namespace kelvor {

namespace {

// Grab offsets of the elements in hand, in units of the window's 960-wide own
// world; converted to diagram units with the zoom.
constexpr double EventGrabX = -2.0, EventGrabY = 2.0;
// Blocks have no grab offset, so GrabOffset returns zero for them.
constexpr double NodeGrabX = -3.2, NodeGrabY = 2.4;

} // namespace

PlacingGesture::PlacingGesture(GestureHost& host) : host_(host) {}

PlacingGesture::~PlacingGesture()
{
    // Only the item in hand is removed here; the ghost models are freed by their owning pointers.
    DropInHand();
}

// Scales the fixed offsets by the current zoom. For example, at zoom 96, k = 1.004 * 96 / 960 =
// 0.1004, which gives a node offset of (-0.32128, 0.24096).
QPointF PlacingGesture::GrabOffset() const
{
    const double k = 1.004 * host_.Owner().Doc().Companion.Zoom / 960.0;
    if (ghostNode_)
        return QPointF(NodeGrabX * k, NodeGrabY * k);
    if (addingEvent_)
        return QPointF(EventGrabX * k, EventGrabY * k);
    return QPointF(0.0, 0.0);
}

// Disables the menu, sets the placing state and records whether the block in hand is an event.
void PlacingGesture::Begin(EditStateValue state, bool event)
{
    Editor& editor = host_.Owner();
    if (MainMenu* menu = editor.MenuBar())
        menu->DisableAllItems();
    editor.SetEditState(state);
    addingEvent_ = event;
}

// The ghost is a model kept outside the document, set up exactly as Place will set up the real
// block, with its label hidden.
void PlacingGesture::AddBlock(bool event)
{
    Begin(EditPlacingBlock, event);
    ghostNode_.reset();
    ghostBlock_ = std::make_unique<RBDBlockObj>();
    if (event) {
        ghostBlock_->SetEventDefaults();
    } else {
        ghostBlock_->CopyBlockData(*host_.Owner().Doc().DefaultBlock, false);
    }
    ghostBlock_->LabelHidden = true;
    ShowInHand();
}

void PlacingGesture::AddNode()
{
    Begin(EditPlacingNode, false);
    ghostBlock_.reset();
    ghostNode_ = std::make_unique<RBDNodeObj>();
    ghostNode_->SetType(NodeTypeConnect);
    ghostNode_->NumLabelHidden = true;
    ShowInHand();
}

// Replaces any item already in hand with a fresh item of the ghost's type. The item is added
// hidden and is shown by the first Follow. If the pointer is already over the viewport, Moved
// places the item there at once, without waiting for a move.
void PlacingGesture::ShowInHand()
{
    DropInHand();
    if (ghostBlock_)
        ghostItem_ = new BlockItem(*ghostBlock_);
    else
        ghostItem_ = new NodeItem(*ghostNode_);
    ghostItem_->setZValue(FollowerZ);
    ghostItem_->setOpacity(0.75);
    ghostItem_->setVisible(false); // shown at the pointer's first move
    host_.Owner().Scene()->addItem(ghostItem_);
    // The offset is fixed for this element at the current zoom.
    grabOffset_ = GrabOffset();
    host_.SetTracking(true);
    QWidget& viewport = host_.Viewport();
    const QPoint here = viewport.mapFromGlobal(QCursor::pos());
    if (viewport.rect().contains(here))
        host_.Moved(here);
    host_.UpdateCursor();
}

void PlacingGesture::DropInHand()
{
    if (!ghostItem_)
        return;
    if (DiagramScene* scene = host_.Owner().Scene())
        scene->removeItem(ghostItem_);
    delete ghostItem_;
    ghostItem_ = nullptr;
}

// Returns false when nothing is in hand. Otherwise it moves the ghost model to the pointer plus
// the grab offset and redraws the item from the model.
bool PlacingGesture::Follow(QPointF world)
{
    if (!ghostItem_)
        return false;
    RBDBasicObj& model = ghostBlock_ ? static_cast<RBDBasicObj&>(*ghostBlock_)
                                     : static_cast<RBDBasicObj&>(*ghostNode_);
    model.DrawAt(world.x() + grabOffset_.x(), world.y() + grabOffset_.y());
    ghostItem_->Sync(host_.Owner().Scene()->Look());
    ghostItem_->setVisible(true);
    return true;
}

// Only a left press places an element; releases and other buttons are ignored.
void PlacingGesture::Click(const MouseClick& c)
{
    if (c.button == 2) {
        // Right button: adding ends; the element in hand goes.
        Editor& editor = host_.Owner();
        DropInHand();
        ghostBlock_.reset();
        ghostNode_.reset();
        editor.SetEditState(EditIdle);
        EnableIdleItems(editor);
        if (MainMenu* menu = editor.MenuBar())
            menu->EnableItems(MenuGroup::Exit);
        host_.SetTracking(false);
        host_.GestureEnded();
        return;
    }
    if (c.button == 0 && c.pressed)
        Place(c.world);
}

// Snaps the pointer plus the grab offset, clamps the result into the world, adds the real element
// in one edit, and defers its dialog. For example, a press that snaps to x = -3 lands at x = 0.
void PlacingGesture::Place(QPointF world)
{
    Editor& editor = host_.Owner();
    host_.SetTracking(false);
    QPointF p = SnapBlock(world + grabOffset_);
    // Qt delivers presses anywhere in the view: the element lands inside the world.
    p.setX(std::clamp(p.x(), 0.0, 119.0));
    p.setY(std::clamp(p.y(), 1.0, WorldHeight));
    editor.SetEditState(EditBusy);
    if (ghostItem_)
        ghostItem_->setVisible(false);

    Document& doc = editor.Doc();
    // Kept so that a cancelled dialog can put the modified flag back.
    const int modifiedBefore = doc.DiagramModified;
    const bool block = ghostBlock_ != nullptr;
    const bool event = block && addingEvent_;
    int id = 0;
    {
        DocumentEdit edit(doc);
        if (block) {
            RBDBlockObj& b = edit.NewBlock();
            if (event)
                b.SetEventDefaults();
            else
                b.CopyBlockData(*doc.DefaultBlock, false);
            b.DrawAt(p.x(), p.y());
            id = b.Id;
            // Every node's object number moved up by one.
            for (const auto& node : doc.Nodes)
                edit.Changed(*node);
        } else {
            RBDNodeObj& n = edit.NewNode();
            n.SetType(NodeTypeConnect);
            // A new node is numbered by its own id.
            n.SetNumber(n.Id);
            n.DrawAt(p.x(), p.y());
            id = n.Id;
        }
    }
    editor.UpdateLabelFonts();
    placedModifiedBefore_ = modifiedBefore;
    // The dialog runs after this mouse event is over. It gets the id rather than a reference and
    // looks the element up again.
    host_.Later([this, block, event, id] { RunNewElementDialog(block, event, id); });
}

// If the element can no longer be found, ok stays false and the cancel path runs.
void PlacingGesture::RunNewElementDialog(bool block, bool event, int id)
{
    Editor& editor = host_.Owner();
    Document& doc = editor.Doc();
    bool ok = false;
    {
        EditorDialogs dialogs(editor);
        if (block) {
            if (RBDBlockObj* b = doc.FindBlock(id))
                ok = event ? ShowEventProperties(dialogs.Context, doc, *b)
                           : ShowBlockDetails(dialogs.Context, doc, *b, "900",
                                              EditorBlockInputs(editor, dialogs.Context));
        } else if (RBDNodeObj* n = doc.FindNode(id)) {
            ok = ShowNodeProperties(dialogs.Context, doc, *n, NewNodeType);
        }
    }
    if (!ok) {
        // Cancelled: the new element goes and every number is as before.
        DocumentEdit edit(doc);
        RBDBasicObj* placed = block ? static_cast<RBDBasicObj*>(doc.FindBlock(id))
                                    : static_cast<RBDBasicObj*>(doc.FindNode(id));
        if (placed) {
            // The element is undone in the document before the edit removes it.
            doc.UndoNewElement(*placed);
            edit.Remove(*placed);
            if (block)
                for (const auto& node : doc.Nodes)
                    edit.Changed(*node);
        }
        edit.Commit();
        // This is set after Commit, so this value is the one left.
        doc.DiagramModified = placedModifiedBefore_;
    }
    // Arms a fresh element of the same kind, so placing continues until a right click.
    Resume();
}

// When both ghosts have been reset, nothing resumes.
void PlacingGesture::Resume()
{
    if (ghostBlock_)
        AddBlock(addingEvent_);
    else if (ghostNode_)
        AddNode();
}

} // namespace kelvor
