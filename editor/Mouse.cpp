/*
 * Turns the diagram viewport's mouse events into editing. An event filter on the viewport converts
 * each press, release, double click and move into a MouseClick or a world point. It routes that by
 * the editor's EditState to the placing, link, selecting, drag, group-move or rubber-band gesture,
 * which reach the editor back only through this object as their GestureHost. World y points up, so
 * every conversion flips the scene's y against WorldHeight. Each click and move also updates the
 * auto-scroller's last pointer position, and menus and a deferred close are queued to run after
 * the event returns.
 */
#include "editor/Mouse.h"

#include <QCursor>
#include <QMouseEvent>

#include <cmath>

#include "editor/DiagramItems.h"
#include "editor/DiagramScene.h"
#include "editor/DiagramView.h"
#include "editor/Editor.h"
#include "editor/MainWindow.h"
#include "editor/Selection.h"
#include "model/Block.h"
#include "model/DocumentEdit.h"
#include "model/Link.h"

namespace kelvor {

Mouse::Mouse(Editor& editor) : editor_(editor)
{
    // The base is private, so the conversion to GestureHost is only possible inside a member; each
    // gesture keeps this reference for its whole life.
    GestureHost& host = *this;
    placing_ = std::make_unique<PlacingGesture>(host);
    link_ = std::make_unique<LinkGesture>(host);
    selecting_ = std::make_unique<SelectingGesture>(host);
    drag_ = std::make_unique<DragGesture>(host);
    group_ = std::make_unique<GroupMoveGesture>(host);
    band_ = std::make_unique<RubberBandGesture>(host);
    scroll_ = std::make_unique<AutoScroll>(host);
    viewport_ = editor_.Window()->View()->viewport();
    // Without mouse tracking the viewport sends moves only while a button is down, so the element
    // in hand and the link line would not follow a free pointer.
    viewport_->setMouseTracking(true);
    viewport_->installEventFilter(this);
}

Mouse::~Mouse()
{
    // Stops further events reaching a Mouse that is being destroyed.
    if (viewport_)
        viewport_->removeEventFilter(this);
    // The gestures take what follows the pointer out of the scene while the
    // mouse they ask is whole.
    placing_.reset();
    band_.reset();
    link_.reset();
    group_.reset();
}

// ---- coordinates and hits -----------------------------------------------------------------

QPointF Mouse::WorldAt(QPoint viewportPos) const
{
    // Scene y grows downward while world y grows upward: scene y 0 becomes world y WorldHeight,
    // and scene y WorldHeight becomes world y 0.
    const QPointF s = editor_.Window()->View()->mapToScene(viewportPos);
    return QPointF(s.x(), WorldHeight - s.y());
}

QPoint Mouse::ViewportAt(QPointF world) const
{
    return editor_.Window()->View()->mapFromScene(WorldToScene(world.x(), world.y()));
}

MouseHit Mouse::HitAt(QPointF world) const
{
    MouseHit hit;
    DiagramView* view = editor_.Window()->View();
    const Document& doc = editor_.Doc();
    // Items come in descending stacking order at the view's transform, so the first match is the
    // topmost picture drawn under the pointer.
    const QList<QGraphicsItem*> items = editor_.Scene()->items(
        WorldToScene(world.x(), world.y()), Qt::IntersectsItemShape, Qt::DescendingOrder,
        view->transform());
    for (QGraphicsItem* item : items) {
        auto* element = dynamic_cast<ElementItem*>(item);
        if (!element || !element->isVisible())
            continue;
        // A picture counts only if the document finds that very model object by its RefName and
        // Id; any other picture is passed over.
        DiagramItem* model = doc.FindChild(element->Model().RefName, element->Model().Id);
        if (model != &element->Model())
            continue; // the element in hand is not part of the drawing
        if (auto* link = dynamic_cast<LinkObj*>(model)) {
            hit.kind = MouseHit::Link;
            hit.link = link;
        } else {
            // Anything not a link is taken as a block or node, and IsBlock tells which by RefName.
            hit.element = static_cast<RBDBasicObj*>(model);
            hit.kind = IsBlock(*hit.element) ? MouseHit::Block : MouseHit::Node;
        }
        return hit;
    }
    // With no element hit, points inside the world's rectangle, edges included, are Grid; anything
    // else stays None, which IdleClick ignores for left presses.
    if (world.x() >= 0.0 && world.x() <= WorldWidth && world.y() >= 0.0 && world.y() <= WorldHeight)
        hit.kind = MouseHit::Grid;
    return hit;
}

ElementItem* Mouse::ItemOf(const DiagramItem& model) const
{
    return editor_.Scene()->ItemOf(model);
}

QPointF Mouse::PlacingGrabOffset() const
{
    return placing_->GrabOffset();
}

// ---- entering the modes ----------------------------------------------------------------------

void Mouse::AddBlock(bool event)
{
    placing_->AddBlock(event);
}

void Mouse::AddNode()
{
    placing_->AddNode();
}

bool Mouse::AddLink()
{
    return link_->Enter();
}

void Mouse::StartGroupDrop(const std::vector<RBDBasicObj*>& group)
{
    // No mouse event carries the position here, so the pointer is read from the global cursor and
    // mapped into the viewport; seeding the scroller with it lets scrolling work before the first
    // move.
    const QPoint here = viewport_->mapFromGlobal(QCursor::pos());
    scroll_->SetPointer(here);
    group_->StartDrop(group, WorldAt(here));
    UpdateCursor();
}

// ---- the gesture under way ------------------------------------------------------------------

bool Mouse::BlockHeld() const
{
    return drag_->HoldsBlock() || link_->HoldsBlock();
}

bool Mouse::NodeHeld() const
{
    return drag_->HoldsNode() || link_->HoldsNode();
}

bool Mouse::ExtendingSelection() const
{
    return selecting_->Extending();
}

bool Mouse::MovingSelection() const
{
    return group_->Active();
}

bool Mouse::RubberBandActive() const
{
    return band_->Active();
}

bool Mouse::TrackingMouse() const
{
    return scroll_->Tracking();
}

bool Mouse::AutoScrolling() const
{
    return scroll_->Active();
}

bool Mouse::ScrollStep()
{
    return scroll_->Step();
}

const QGraphicsRectItem* Mouse::RubberBand() const
{
    return band_->Band();
}

const QGraphicsLineItem* Mouse::LinkCursor() const
{
    return link_->Cursor();
}

const MovedGroupItem* Mouse::MovedGroup() const
{
    return group_->Picture();
}

const ElementItem* Mouse::ElementInHand() const
{
    return placing_->InHand();
}

const QLabel* Mouse::LinkHint() const
{
    return link_->Hint();
}

bool Mouse::GestureUnderway() const
{
    const EditStateValue s = editor_.EditState();
    // Placing and link modes count as under way for as long as the EditState is in them, even
    // between clicks.
    return BlockHeld() || NodeHeld() || selecting_->Extending() || group_->Active() ||
           band_->Active() || s == EditPlacingBlock || s == EditPlacingNode ||
           s == EditPlacingLink;
}

void Mouse::SetTracking(bool on)
{
    scroll_->SetTracking(on);
}

void Mouse::UpdateCursor()
{
    Qt::CursorShape shape = Qt::ArrowCursor;
    switch (editor_.EditState()) {
    case EditPlacingBlock:
    case EditPlacingNode:
    case EditPlacingLink:
        shape = Qt::CrossCursor;
        break;
    case EditBusy:
        shape = Qt::WaitCursor;
        break;
    case EditIdle:
        if (drag_->Active() || group_->Active())
            shape = Qt::ClosedHandCursor;
        else if (band_->Active())
            shape = Qt::CrossCursor;
        break;
    }
    viewport_->setCursor(shape);
}

void Mouse::GestureEnded()
{
    UpdateCursor();
    // A close noted by DeferClose runs once, and only when no gesture remains; it is queued so the
    // close does not run inside the mouse handler.
    if (closePending_ && !GestureUnderway()) {
        closePending_ = false;
        Later([this] { editor_.CloseRequested(); });
    }
}

void Mouse::Later(std::function<void()> work)
{
    // Queued on this object, the work runs from the event loop after the current event has
    // returned.
    QMetaObject::invokeMethod(this, std::move(work), Qt::QueuedConnection);
}

// ---- events ---------------------------------------------------------------------------------

bool Mouse::eventFilter(QObject* watched, QEvent* event)
{
    // Only the viewport's events are handled; anything else passes on.
    if (watched != viewport_)
        return false;
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick: {
        auto* me = static_cast<QMouseEvent*>(event);
        MouseClick c;
        c.button = me->button() == Qt::LeftButton    ? 0
                   : me->button() == Qt::MiddleButton ? 1
                   : me->button() == Qt::RightButton  ? 2
                                                      : -1;
        // Buttons other than left, middle and right are swallowed without effect.
        if (c.button < 0)
            return true;
        // A double click counts as a press, so while idle it selects and starts a drag like a
        // second press, before IdleClick's double-click branch abandons that drag.
        c.pressed = event->type() != QEvent::MouseButtonRelease;
        c.doubleClick = event->type() == QEvent::MouseButtonDblClick;
        c.ctrl = me->modifiers() & Qt::ControlModifier;
        c.viewport = me->position().toPoint();
        c.world = WorldAt(c.viewport);
        // The scroller keeps the pointer of clicks too, not only of moves.
        scroll_->SetPointer(c.viewport);
        Clicked(c);
        UpdateCursor();
        // Returning true keeps the view's own mouse handling from seeing the event, so selecting
        // and dragging happen only here.
        return true;
    }
    case QEvent::MouseMove:
        Moved(static_cast<QMouseEvent*>(event)->position().toPoint());
        return true;
    default:
        return false;
    }
}

void Mouse::Clicked(const MouseClick& c)
{
    // Any click first clears the popup menu held by the menu bar.
    if (MainMenu* menu = editor_.MenuBar())
        menu->ClearPopupMenu();
    switch (editor_.EditState()) {
    case EditPlacingBlock:
    case EditPlacingNode:
        placing_->Click(c);
        break;
    case EditPlacingLink:
        link_->Click(c);
        break;
    case EditIdle:
        IdleClick(c);
        break;
    // Clicks while busy are ignored.
    case EditBusy:
        break;
    }
}

void Mouse::Moved(QPoint viewportPos)
{
    scroll_->SetPointer(viewportPos);
    Follow(WorldAt(viewportPos));
    // What follows the pointer has been moved before the scroller checks whether the pointer is
    // near an edge.
    scroll_->PointerMoved();
}

void Mouse::Follow(QPointF world)
{
    const EditStateValue state = editor_.EditState();
    // The first handler that takes the point wins, in this order: the element in hand while
    // placing, a dragged element while idle, the moved group, the rubber band, and else the link
    // line.
    if ((state == EditPlacingBlock || state == EditPlacingNode) && placing_->Follow(world))
        return;
    if (state == EditIdle && drag_->Follow(world))
        return;
    if (group_->Active())
        group_->Follow(world);
    else if (band_->Active())
        band_->Follow(world);
    else
        link_->Follow(world);
}

void Mouse::IdleClick(const MouseClick& c)
{
    const MouseHit hit = HitAt(c.world);
    // While any of these is under way, a new press neither opens a popup nor starts another
    // gesture.
    const bool holding = drag_->Active() || group_->Active() || band_->Active();
    if (c.button == 2 && c.pressed && !holding) {
        if (const int kind = selecting_->RightPress(hit))
            RequestPopup(kind, c.viewport);
    } else if (c.button == 0 && c.pressed && !holding && hit.kind != MouseHit::None) {
        switch (selecting_->LeftPress(hit, c.ctrl)) {
        case SelectingGesture::Next::RubberBand:
            band_->Start(c.world);
            break;
        case SelectingGesture::Next::GroupMove:
            group_->Start(c.world);
            break;
        case SelectingGesture::Next::Drag:
            drag_->Start(*hit.element, c);
            break;
        case SelectingGesture::Next::Nothing:
            break;
        }
    } else if (c.button == 0 && !c.pressed) {
        // A left release ends one thing only, checked in this order; with nothing under way it
        // does nothing.
        if (selecting_->Extending())
            selecting_->EndExtending();
        else if (drag_->Active())
            drag_->Drop(c.world);
        else if (group_->Active())
            group_->Drop(c.world);
        else if (band_->Active())
            band_->End(c.world);
    }
    // A double click on the one selected element, without Ctrl, opens its properties: the drag its
    // press started is abandoned so the element goes back, scrolling stops and the menus come back
    // before the dialog is queued.
    if (c.doubleClick && c.button == 0 && editor_.Sel().Size() == 1 && !c.ctrl) {
        drag_->Abandon();
        SetTracking(false);
        if (MainMenu* menu = editor_.MenuBar())
            menu->EnableAllItems();
        RequestProperties();
    }
}

// ---- what the menus answer ----------------------------------------------------------------

void Mouse::RequestPopup(int kind, QPoint viewportPos)
{
    // Mapped to global now, while the viewport point is current; the menu itself opens after the
    // event.
    const QPoint global = viewport_->mapToGlobal(viewportPos);
    Later([this, kind, global] {
        if (MainMenu* menu = editor_.MenuBar())
            menu->ShowPopupMenu(kind, global);
    });
}

void Mouse::RequestProperties()
{
    Later([this] {
        if (MainMenu* menu = editor_.MenuBar())
            menu->ShowProperties();
    });
}

// ---- what the gestures share ----------------------------------------------------------------

bool IsBlock(const RBDBasicObj& e)
{
    // Every other RefName, nodes included, counts as not a block.
    return e.RefName == "RBDBlock";
}

QPointF SnapBlock(QPointF p)
{
    // Each coordinate is nudged, cut to a whole number, and y raised by one: (3.99, 5.05) gives x
    // trunc(4.01) = 4 and y trunc(4.978) + 1 = 5.
    return QPointF(std::trunc(p.x() + 0.02), std::trunc(p.y() - 0.072) + 1.0);
}

QPointF SnapNode(QPointF p)
{
    // The same rule with a node's nudges: (7.97, 2.10) gives x trunc(8.006) = 8 and y trunc(2.055)
    // + 1 = 3.
    return QPointF(std::trunc(p.x() + 0.036), std::trunc(p.y() - 0.045) + 1.0);
}

double MaxX(const RBDBasicObj& e)
{
    return IsBlock(e) ? 119.0 : 120.0;
}

void StackDropped(Editor& editor, const std::vector<RBDBasicObj*>& elements,
                  const std::vector<LinkObj*>& links)
{
    Document& doc = editor.Doc();
    // The stacking is not saved: it leaves the diagram unchanged.
    DocumentEdit edit(doc, DocumentEdit::Kind::ViewOnly);
    for (RBDBasicObj* element : elements)
        doc.StackAfterTemplate(element);
    for (LinkObj* link : links)
        doc.StackBeforeTemplate(link);
    // The new order is reported once, after every element and link has been restacked.
    edit.Restacked();
}

void SetAroundLinksShown(const GestureHost& host, bool shown)
{
    const Selection& sel = host.Owner().Sel();
    // Links leaving and links entering the selection are handled alike; a link flagged Hidden
    // stays hidden even when shown is true, and a link without a picture is skipped.
    for (const auto* group : {&sel.LinksFromSelection(), &sel.LinksIntoSelection()})
        for (LinkObj* link : *group)
            if (ElementItem* item = host.ItemOf(*link))
                item->setVisible(shown && !link->Hidden);
}

void EnableIdleItems(Editor& editor)
{
    MainMenu* menu = editor.MenuBar();
    // Without a menu bar nothing is enabled.
    if (!menu)
        return;
    if (editor.Doc().NumObjects == 0) {
        // An empty diagram: only what works without elements.
        menu->EnableItems(MenuGroup::ModelOpen);
        menu->EnableItems(MenuGroup::FileItems);
        menu->EnableItems(MenuGroup::PrintSetup);
    } else {
        menu->EnableAllItems();
    }
}

void EnableOneElementItems(Editor& editor)
{
    if (MainMenu* menu = editor.MenuBar()) {
        menu->EnableItems(MenuGroup::Selection);
        menu->EnableAllItems();
        menu->EnableItems(MenuGroup::Delete);
        menu->EnableItems(MenuGroup::Properties);
    }
}

} // namespace kelvor
