// Dragging one block or node (EditState 3).

#include "editor/MouseGestures.h"

#include <algorithm>
#include <utility>

#include "editor/DiagramItems.h"
#include "editor/DiagramScene.h"
#include "editor/DiagramView.h"
#include "editor/Editor.h"
#include "model/DocumentEdit.h"
#include "model/Link.h"

namespace kelvor {

void DragGesture::Start(RBDBasicObj& element, const MouseClick& c)
{
    held_ = &element;
    // The offset keeps the grabbed point under the pointer: an element at (10, 20) pressed at
    // (10.4, 19.7) gets (-0.4, 0.3), which Follow and Drop add back.
    grabOffset_ = QPointF(element.PositionX - c.world.x(), element.PositionY - c.world.y());
    pressed_ = c.world;
    pointerLeft_ = false;
    if (ElementItem* item = host_.ItemOf(element)) {
        heldZ_ = item->zValue();
        // Just below FollowerZ, so the dragged picture draws over every element but under what
        // follows the pointer; heldZ_ keeps the old value for PutBack.
        item->setZValue(FollowerZ - 1.0);
    }
    // A double click's press keeps the surrounding links shown, since Abandon follows at once.
    if (!c.doubleClick)
        SetAroundLinksShown(host_, false);
    host_.SetTracking(true);
    // Menus stay off for the whole drag; Drop gives them back with EnableOneElementItems.
    if (MainMenu* menu = host_.Owner().MenuBar())
        menu->DisableAllItems();
}

bool DragGesture::Follow(QPointF world)
{
    if (!held_)
        return false;
    // Once the pointer has differed from the press point the drag counts as moved, even if it
    // comes back there.
    if (world != pressed_)
        pointerLeft_ = true;
    if (ElementItem* item = host_.ItemOf(*held_))
        item->setPos(WorldToScene(world.x() + grabOffset_.x(), world.y() + grabOffset_.y()));
    return true;
}

void DragGesture::PutBack(RBDBasicObj& element)
{
    if (ElementItem* item = host_.ItemOf(element))
        item->setZValue(heldZ_);
    StackDropped(host_.Owner(), {&element}, {});
    // Refreshing the picture from the model puts it where the model says, so an unchanged element
    // shows at its old place.
    host_.Owner().Scene()->RefreshItem(element);
    SetAroundLinksShown(host_, true);
}

void DragGesture::Abandon()
{
    // Clearing held_ first means a second Abandon or a later Drop finds nothing.
    if (RBDBasicObj* element = std::exchange(held_, nullptr))
        PutBack(*element);
}

void DragGesture::Drop(QPointF world)
{
    RBDBasicObj* element = std::exchange(held_, nullptr);
    // Tracking stops even when nothing was held.
    host_.SetTracking(false);
    if (!element)
        return;
    const QPointF at = world + grabOffset_;
    // A block released with at = (12.5, 8.3) snaps to (12, 9); then x is capped at MaxX and y at
    // WorldHeight.
    QPointF p = IsBlock(*element) ? SnapBlock(at) : SnapNode(at);
    p.setX(std::min(p.x(), MaxX(*element)));
    p.setY(std::min(p.y(), WorldHeight));
    // A snapped point left of x 0 or below y 1 is refused.
    const bool outside = p.x() < 0.0 || p.y() < 1.0 || (p.x() == 0.0 && p.y() == 0.0);
    const bool moved = p.x() != element->PositionX || p.y() != element->PositionY;
    // A click (the pointer never left the press point) leaves the element
    // exactly where it is, on the grid or not, and the diagram unchanged.
    const bool clicked = !pointerLeft_ && world == pressed_;
    // Only a real move to a new place inside the world changes the document; otherwise PutBack
    // alone restores the picture.
    if (!clicked && !outside && moved) {
        Document& doc = host_.Owner().Doc();
        DocumentEdit edit(doc);
        element->DrawAt(p.x(), p.y());
        // The edit's commit redraws the links it was told of.
        element->MoveLinks(doc.NumLinks, element->Id, p.x(), p.y(), element->RefName, true);
        edit.Changed(*element);
        for (LinkObj* link : doc.LinksAt(element->RefName, element->Id))
            edit.Changed(*link);
    }
    PutBack(*element);
    EnableOneElementItems(host_.Owner());
    host_.GestureEnded();
}

} // namespace kelvor
