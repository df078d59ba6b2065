// Moving the selection or dropping a pasted group (EditState 3).

#include "editor/MouseGestures.h"

#include <QGraphicsScene>

#include <algorithm>
#include <cmath>

#include "editor/DiagramItems.h"
#include "editor/DiagramScene.h"
#include "editor/DiagramView.h"
#include "editor/Editor.h"
#include "editor/Selection.h"
#include "model/DocumentEdit.h"
#include "model/Link.h"

namespace kelvor {

namespace {

// A displacement of a moved group snapped to whole units.
double SnapDx(double dx)
{
    return dx + 0.02 < 0.0 ? std::trunc(dx + 0.02) - 1.0 : std::trunc(dx + 0.02);
}

double SnapDy(double dy)
{
    return dy - 0.07 < 0.0 ? std::trunc(dy - 0.07) : std::trunc(dy - 0.07) + 1.0;
}

} // namespace

GroupMoveGesture::GroupMoveGesture(GestureHost& host) : host_(host)
{
    // One picture draws a moved group, stacked above the whole drawing; it
    // alone moves with the pointer. It waits in the scene, hidden, from the
    // start: an item that comes into a large scene costs Qt a walk over all.
    picture_ = new MovedGroupItem();
    picture_->setZValue(ArrowZ + 1.0);
    // Kept as a picture of the view: a move shifts it and draws only what
    // comes into view.
    picture_->setCacheMode(QGraphicsItem::DeviceCoordinateCache);
    picture_->hide();
    if (DiagramScene* scene = host_.Owner().Scene())
        scene->addItem(picture_);
}

GroupMoveGesture::~GroupMoveGesture()
{
    PutBack();
    if (QGraphicsScene* scene = picture_->scene())
        scene->removeItem(picture_);
    delete picture_;
}

void GroupMoveGesture::Start(QPointF world)
{
    Selection& sel = host_.Owner().Sel();
    start_ = world;
    pointerLeft_ = false;
    hang_ = QPointF();
    PutBack();
    for (RBDBasicObj* member : sel.Members())
        if (ElementItem* item = host_.ItemOf(*member))
            inHand_.push_back(item);
    for (LinkObj* link : sel.SelectedLinks())
        if (ElementItem* item = host_.ItemOf(*link))
            inHand_.push_back(item);
    SetAroundLinksShown(host_, false);

    // The group's picture draws them as the scene stacks them.
    std::stable_sort(inHand_.begin(), inHand_.end(), [](const ElementItem* a, const ElementItem* b) {
        return a->zValue() < b->zValue();
    });
    DiagramScene* scene = host_.Owner().Scene();
    if (picture_->scene() != scene)
        scene->addItem(picture_);
    picture_->setPos(0.0, 0.0);
    picture_->SetMembers(inHand_);
    const QRectF box = picture_->PicturesArea();
    box_ = QPointF(box.left(), WorldHeight - box.bottom());
    boxTopRight_ = QPointF(box.right(), WorldHeight - box.top());
    for (ElementItem* item : inHand_)
        item->SetInHand(true);
    picture_->show();
    scene->update(picture_->MembersArea()); // no longer drawn where they lie

    if (MainMenu* menu = host_.Owner().MenuBar())
        menu->DisableAllItems();
    host_.SetTracking(true);
    active_ = true;
}

void GroupMoveGesture::StartDrop(const std::vector<RBDBasicObj*>& group, QPointF world)
{
    Selection& sel = host_.Owner().Sel();
    sel.Clear();
    for (RBDBasicObj* element : group)
        sel.Add(*element);
    Start(world);
    // The group hangs with the top-left corner of its box at the pointer, not
    // on the elements it was copied from.
    hang_ = QPointF(world.x() - box_.x(), world.y() - boxTopRight_.y());
    Place(world);
}

void GroupMoveGesture::Follow(QPointF world)
{
    if (world != start_)
        pointerLeft_ = true;
    Place(world);
}

void GroupMoveGesture::Place(QPointF world)
{
    const QPointF shift = hang_ + (world - start_);
    if (picture_)
        picture_->setPos(shift.x(), -shift.y());
}

void GroupMoveGesture::PutBack()
{
    for (ElementItem* item : inHand_)
        item->SetInHand(false);
    inHand_.clear();
    if (!picture_->isVisible())
        return;
    if (QGraphicsScene* scene = picture_->scene())
        scene->update(picture_->MembersArea());
    picture_->hide();
    picture_->SetMembers({});
}

void GroupMoveGesture::Drop(QPointF world)
{
    Editor& editor = host_.Owner();
    Document& doc = editor.Doc();
    Selection& sel = editor.Sel();
    editor.SetEditState(EditBusy);
    host_.SetTracking(false);

    // Where the group's box is now (a pasted group hangs at the pointer).
    const double ox = hang_.x() + world.x() - start_.x();
    const double oy = hang_.y() + world.y() - start_.y();
    // A click on a selection (the pointer never left the press point) moves
    // nothing, also a group partly outside the world.
    const bool still = !pointerLeft_ && world == start_ && hang_.isNull();
    const double x0 = box_.x() + ox;
    const double y0 = box_.y() + oy;
    const double x1 = boxTopRight_.x() + ox;
    const double y1 = boxTopRight_.y() + oy;
    double dx = x0 < 0.0 ? 1.0 - box_.x() : x1 > 119.0 ? ox - (x1 - WorldWidth) : ox;
    double dy = y0 < 1.0 ? 1.0 - box_.y() : y1 > WorldHeight ? oy - (y1 - WorldHeight) : oy;
    dx = SnapDx(dx);
    dy = SnapDy(dy);
    // Every member stays inside the world.
    for (const RBDBasicObj* m : sel.Members()) {
        dx = std::clamp(dx, -m->PositionX, std::max(-m->PositionX, MaxX(*m) - m->PositionX));
        dy = std::clamp(dy, 1.0 - m->PositionY, std::max(1.0 - m->PositionY, WorldHeight - m->PositionY));
    }

    // The elements' items draw them again, stacked in the drawing's order,
    // members right after the template, their links right before it; the edit
    // moves them.
    PutBack();
    StackDropped(editor, sel.Members(), sel.SelectedLinks());
    if (!still && (dx != 0.0 || dy != 0.0)) {
        DocumentEdit edit(doc);
        for (RBDBasicObj* m : sel.Members()) {
            m->DrawAt(m->PositionX + dx, m->PositionY + dy);
            edit.Changed(*m);
        }
        for (RBDBasicObj* m : sel.Members()) {
            m->MoveLinks(doc.NumLinks, m->Id, m->PositionX, m->PositionY, m->RefName, true);
            for (LinkObj* link : doc.LinksAt(m->RefName, m->Id))
                edit.Changed(*link);
        }
    }
    SetAroundLinksShown(host_, true);
    active_ = false;
    if (MainMenu* menu = editor.MenuBar()) {
        menu->EnableAllItems();
        sel.EnableSelectionItems();
    }
    editor.SetEditState(EditIdle);
    host_.GestureEnded();
}

} // namespace kelvor
