#include "editor/Mouse.h"

#include <QCursor>
#include <QGraphicsLineItem>
#include <QGraphicsRectItem>
#include <QLabel>
#include <QMouseEvent>
#include <QPen>

#include <algorithm>
#include <cmath>

#include "dialogs/BlockDetailsBox.h"
#include "dialogs/EventsBox.h"
#include "dialogs/NodeBox.h"
#include "dialogs/NodeEdit.h"
#include "editor/DiagramItems.h"
#include "editor/DiagramScene.h"
#include "editor/DiagramView.h"
#include "editor/DialogCommands.h"
#include "editor/Editor.h"
#include "editor/EditorDialogs.h"
#include "editor/MainWindow.h"
#include "editor/Palette.h"
#include "editor/Selection.h"
#include "model/Block.h"
#include "model/DocumentEdit.h"
#include "model/Link.h"
#include "model/Node.h"

namespace kelvor {

namespace {

// Stacking of what follows the pointer: above every element.
constexpr double FollowerZ = 1.0e6;

// Grab offsets of the elements in hand, in units of the window's 960-wide own
// world; converted to diagram units with the zoom.
constexpr double EventGrabX = -2.0, EventGrabY = 2.0;
constexpr double NodeGrabX = -3.2, NodeGrabY = 2.4;

QPointF Centre(const RBDBasicObj& e)
{
    const Point anchor = AnchorOf(e);
    return QPointF(anchor.x, anchor.y);
}

bool IsBlock(const RBDBasicObj& e)
{
    return e.RefName == "RBDBlock";
}

// Snaps a dropped or placed block to the grid.
QPointF SnapBlock(QPointF p)
{
    return QPointF(std::trunc(p.x() + 0.02), std::trunc(p.y() - 0.072) + 1.0);
}

QPointF SnapNode(QPointF p)
{
    return QPointF(std::trunc(p.x() + 0.036), std::trunc(p.y() - 0.045) + 1.0);
}

// A displacement of a moved group snapped to whole units.
double SnapDx(double dx)
{
    return dx + 0.02 < 0.0 ? std::trunc(dx + 0.02) - 1.0 : std::trunc(dx + 0.02);
}

double SnapDy(double dy)
{
    return dy - 0.07 < 0.0 ? std::trunc(dy - 0.07) : std::trunc(dy - 0.07) + 1.0;
}

// Highest x an element may take: a block's picture must fit; a node may sit on
// the right edge.
double MaxX(const RBDBasicObj& e)
{
    return IsBlock(e) ? 119.0 : 120.0;
}

} // namespace

Mouse::Mouse(Editor& editor) : editor_(editor)
{
    viewport_ = editor_.Window()->View()->viewport();
    viewport_->setMouseTracking(true);
    viewport_->installEventFilter(this);
    scrollTimer_.setInterval(40);
    connect(&scrollTimer_, &QTimer::timeout, this, [this] {
        if (!tracking_ || !ScrollStep())
            scrollTimer_.stop();
    });
}

Mouse::~Mouse()
{
    if (viewport_)
        viewport_->removeEventFilter(this);
    DiagramScene* scene = editor_.Scene();
    for (QGraphicsItem* item : {static_cast<QGraphicsItem*>(ghostItem_),
                                static_cast<QGraphicsItem*>(rubberBand_),
                                static_cast<QGraphicsItem*>(linkCursor_)}) {
        if (item && scene)
            scene->removeItem(item);
        delete item;
    }
}

// ---- coordinates and hits -----------------------------------------------------------------

QPointF Mouse::WorldAt(QPoint viewportPos) const
{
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
    const QList<QGraphicsItem*> items = editor_.Scene()->items(
        WorldToScene(world.x(), world.y()), Qt::IntersectsItemShape, Qt::DescendingOrder,
        view->transform());
    for (QGraphicsItem* item : items) {
        auto* element = dynamic_cast<ElementItem*>(item);
        if (!element || !element->isVisible())
            continue;
        DiagramItem* model = doc.FindChild(element->Model().RefName, element->Model().Id);
        if (model != &element->Model())
            continue; // the element in hand is not part of the drawing
        if (auto* link = dynamic_cast<LinkObj*>(model)) {
            hit.kind = MouseHit::Link;
            hit.link = link;
        } else {
            hit.element = static_cast<RBDBasicObj*>(model);
            hit.kind = IsBlock(*hit.element) ? MouseHit::Block : MouseHit::Node;
        }
        return hit;
    }
    if (world.x() >= 0.0 && world.x() <= WorldWidth && world.y() >= 0.0 && world.y() <= WorldHeight)
        hit.kind = MouseHit::Grid;
    return hit;
}

ElementItem* Mouse::ItemOf(const void* model) const
{
    const auto* item = static_cast<const DiagramItem*>(model);
    return editor_.Scene()->FindItem(item->RefName, item->Id);
}

QPointF Mouse::PlacingGrabOffset() const
{
    const double k = 1.004 * editor_.Doc().Companion.Zoom / 960.0;
    if (ghostNode_)
        return QPointF(NodeGrabX * k, NodeGrabY * k);
    if (addingEvent_)
        return QPointF(EventGrabX * k, EventGrabY * k);
    return QPointF(0.0, 0.0);
}

// ---- events ---------------------------------------------------------------------------------

bool Mouse::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != viewport_)
        return false;
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick: {
        auto* me = static_cast<QMouseEvent*>(event);
        Click c;
        c.button = me->button() == Qt::LeftButton    ? 0
                   : me->button() == Qt::MiddleButton ? 1
                   : me->button() == Qt::RightButton  ? 2
                                                      : -1;
        if (c.button < 0)
            return true;
        c.pressed = event->type() != QEvent::MouseButtonRelease;
        c.doubleClick = event->type() == QEvent::MouseButtonDblClick;
        c.ctrl = me->modifiers() & Qt::ControlModifier;
        c.viewport = me->position().toPoint();
        c.world = WorldAt(c.viewport);
        lastPointer_ = c.viewport;
        Clicked(c);
        UpdateCursor();
        return true;
    }
    case QEvent::MouseMove:
        Moved(static_cast<QMouseEvent*>(event)->position().toPoint());
        return true;
    default:
        return false;
    }
}

void Mouse::Clicked(const Click& c)
{
    if (MainMenu* menu = editor_.MenuBar())
        menu->ClearPopupMenu();
    switch (editor_.EditState()) {
    case EditPlacingBlock:
    case EditPlacingNode:
        PlacingClick(c);
        break;
    case EditPlacingLink:
        LinkClick(c);
        break;
    case EditIdle:
        IdleClick(c);
        break;
    case EditBusy:
        break;
    }
}

void Mouse::Moved(QPoint viewportPos)
{
    lastPointer_ = viewportPos;
    const QPointF world = WorldAt(viewportPos);
    const QPointF sceneDelta(world.x() - dragStart_.x(), -(world.y() - dragStart_.y()));
    if (ghostItem_ && (editor_.EditState() == EditPlacingBlock ||
                       editor_.EditState() == EditPlacingNode)) {
        RBDBasicObj& model = ghostBlock_ ? static_cast<RBDBasicObj&>(*ghostBlock_)
                                         : static_cast<RBDBasicObj&>(*ghostNode_);
        model.DrawAt(world.x() + grabOffset_.x(), world.y() + grabOffset_.y());
        ghostItem_->Sync(editor_.Scene()->Look());
        ghostItem_->setVisible(true);
    } else if ((blockHeld_ || nodeHeld_) && dragged_ && editor_.EditState() == EditIdle) {
        if (ElementItem* item = ItemOf(dragged_))
            item->setPos(WorldToScene(world.x() + grabOffset_.x(), world.y() + grabOffset_.y()));
    } else if (movingSelection_) {
        for (const MovedItem& m : moved_)
            m.item->setPos(m.start + sceneDelta);
    } else if (rubberBand_) {
        rubberBand_->setRect(QRectF(WorldToScene(bandStart_.x(), bandStart_.y()),
                                    WorldToScene(world.x(), world.y()))
                                 .normalized());
    } else if (linkCursor_ && (blockHeld_ || nodeHeld_)) {
        UpdateLinkCursor(world);
    }
    if (tracking_ && !scrollTimer_.isActive()) {
        // Start scrolling only when the pointer is near an edge; the timer stops
        // itself as soon as a step does not move the view.
        if (ScrollStep())
            scrollTimer_.start();
    }
}

void Mouse::SetTracking(bool on)
{
    tracking_ = on;
    if (!on)
        scrollTimer_.stop();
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
        if (blockHeld_ || nodeHeld_ || movingSelection_)
            shape = Qt::ClosedHandCursor;
        else if (rubberBand_)
            shape = Qt::CrossCursor;
        break;
    }
    viewport_->setCursor(shape);
}

bool Mouse::GestureUnderway() const
{
    const EditStateValue s = editor_.EditState();
    return blockHeld_ || nodeHeld_ || extending_ || movingSelection_ || rubberBand_ ||
           s == EditPlacingBlock || s == EditPlacingNode || s == EditPlacingLink;
}

void Mouse::GestureEnded()
{
    UpdateCursor();
    if (closePending_ && !GestureUnderway()) {
        closePending_ = false;
        QMetaObject::invokeMethod(this, [this] { editor_.CloseRequested(); }, Qt::QueuedConnection);
    }
}

// ---- auto-scroll --------------------------------------------------------------------------

bool Mouse::ScrollStep()
{
    CompanionSettings& view = editor_.Doc().Companion;
    const double zoom = view.Zoom;
    const QPointF p = WorldAt(lastPointer_);
    const double m = zoom * 0.03;
    const double h = editor_.ViewHeightFactor() * zoom;
    const double b = h * 0.0015;
    const double left = view.ViewOriginX + m;
    const double right = view.ViewOriginX + zoom - m;
    const double top = view.ViewOriginY - b;
    const double bottom = view.ViewOriginY - 0.05 * h + b;
    // The step grows with the distance beyond the margin, three times per
    // quarter unit, up to 2.7 units.
    const auto step = [](double beyond) {
        const int t = std::clamp(static_cast<int>(std::trunc(4.0 * beyond)), 0, 3);
        return 0.1 * std::pow(3.0, t);
    };
    double dx = 0.0;
    double dy = 0.0;
    if (p.x() < left && left > m)
        dx = -step(left - p.x());
    else if (p.x() > right && right < WorldWidth - m)
        dx = step(p.x() - right);
    if (p.y() < bottom && bottom > m)
        dy = -step(bottom - p.y());
    else if (p.y() > top && top < WorldHeight - m)
        dy = step(p.y() - top);
    if (dx == 0.0 && dy == 0.0)
        return false;
    const double oldX = view.ViewOriginX;
    const double oldY = view.ViewOriginY;
    editor_.SetView(oldX + dx, oldY + dy); // clamps to the world
    if (view.ViewOriginX == oldX && view.ViewOriginY == oldY)
        return false;
    // What follows the pointer follows it to its new place in the world.
    Moved(lastPointer_);
    return true;
}

// ---- placing blocks and nodes ---------------------------------------------------------------

void Mouse::BeginPlacing(EditStateValue state, bool event)
{
    if (MainMenu* menu = editor_.MenuBar())
        menu->DisableAllItems();
    editor_.SetEditState(state);
    addingEvent_ = event;
}

void Mouse::AddBlock(bool event)
{
    BeginPlacing(EditPlacingBlock, event);
    ghostNode_.reset();
    ghostBlock_ = std::make_unique<RBDBlockObj>();
    if (event) {
        ghostBlock_->SetEventDefaults();
    } else {
        ghostBlock_->CopyBlockData(*editor_.Doc().DefaultBlock, false);
    }
    ghostBlock_->LabelHidden = true;
    ShowElementInHand();
}

void Mouse::AddNode()
{
    BeginPlacing(EditPlacingNode, false);
    ghostBlock_.reset();
    ghostNode_ = std::make_unique<RBDNodeObj>();
    ghostNode_->SetType(NodeTypeConnect);
    ghostNode_->NumLabelHidden = true;
    ShowElementInHand();
}

void Mouse::ShowElementInHand()
{
    DropElementInHand();
    if (ghostBlock_)
        ghostItem_ = new BlockItem(*ghostBlock_);
    else
        ghostItem_ = new NodeItem(*ghostNode_);
    ghostItem_->setZValue(FollowerZ);
    ghostItem_->setOpacity(0.75);
    ghostItem_->setVisible(false); // shown at the pointer's first move
    editor_.Scene()->addItem(ghostItem_);
    grabOffset_ = PlacingGrabOffset();
    SetTracking(true);
    const QPoint here = viewport_->mapFromGlobal(QCursor::pos());
    if (viewport_->rect().contains(here))
        Moved(here);
    UpdateCursor();
}

void Mouse::DropElementInHand()
{
    if (!ghostItem_)
        return;
    editor_.Scene()->removeItem(ghostItem_);
    delete ghostItem_;
    ghostItem_ = nullptr;
}

void Mouse::PlacingClick(const Click& c)
{
    if (c.button == 2) {
        // Right button: adding ends; the element in hand goes.
        DropElementInHand();
        ghostBlock_.reset();
        ghostNode_.reset();
        editor_.SetEditState(EditIdle);
        EnableIdleItems();
        if (MainMenu* menu = editor_.MenuBar())
            menu->EnableItems(MenuGroup::Exit);
        SetTracking(false);
        GestureEnded();
        return;
    }
    if (c.button == 0 && c.pressed)
        PlaceElement(c.world);
}

void Mouse::PlaceElement(QPointF world)
{
    SetTracking(false);
    QPointF p = SnapBlock(world + grabOffset_);
    // Qt delivers presses anywhere in the view: the element lands inside the world.
    p.setX(std::clamp(p.x(), 0.0, 119.0));
    p.setY(std::clamp(p.y(), 1.0, WorldHeight));
    editor_.SetEditState(EditBusy);
    if (ghostItem_)
        ghostItem_->setVisible(false);

    Document& doc = editor_.Doc();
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
            n.SetNumber(n.Id);
            n.DrawAt(p.x(), p.y());
            id = n.Id;
        }
    }
    editor_.UpdateLabelFonts();
    // The dialog runs after this event: a modal loop inside the view's mouse
    // handler would leave the view's mouse grab behind.
    placedModifiedBefore_ = modifiedBefore;
    QMetaObject::invokeMethod(
        this, [this, block, event, id] { RunNewElementDialog(block, event, id); },
        Qt::QueuedConnection);
}

void Mouse::RunNewElementDialog(bool block, bool event, int id)
{
    Document& doc = editor_.Doc();
    bool ok = false;
    {
        EditorDialogs dialogs(editor_);
        if (block) {
            if (RBDBlockObj* b = doc.FindBlock(id))
                ok = event ? ShowEventProperties(dialogs.Context, doc, *b)
                           : ShowBlockDetails(dialogs.Context, doc, *b, "900",
                                              EditorBlockInputs(editor_, dialogs.Context));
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
            doc.UndoNewElement(*placed);
            edit.Remove(*placed);
            if (block)
                for (const auto& node : doc.Nodes)
                    edit.Changed(*node);
        }
        edit.Commit();
        doc.DiagramModified = placedModifiedBefore_;
    }
    ResumePlacing();
}

void Mouse::ResumePlacing()
{
    if (ghostBlock_)
        AddBlock(addingEvent_);
    else if (ghostNode_)
        AddNode();
}

// ---- link mode ----------------------------------------------------------------------------

bool Mouse::AddLink()
{
    editor_.ClearSelection();
    if (editor_.Doc().NumObjects < 2) {
        editor_.Doc().ShowAlert({"Must have at least 2 objects to link!"}, false, false, true);
        return false;
    }
    if (MainMenu* menu = editor_.MenuBar())
        menu->DisableAllItems();
    if (!hint_) {
        hint_ = new QLabel(tr("Click right mouse button to stop adding links"), viewport_);
        hint_->setObjectName(QStringLiteral("LinkText"));
        hint_->setStyleSheet(QStringLiteral(
            "QLabel { background: rgba(255,255,255,220); border: 1px solid #8a8f99;"
            " padding: 3px 8px; }"));
        hint_->adjustSize();
        // Where the window's 960 x 960 world has (300, 650).
        hint_->move(viewport_->width() * 300 / 960, viewport_->height() * (960 - 650) / 960);
        hint_->show();
    }
    if (!linkCursor_) {
        linkCursor_ = new QGraphicsLineItem();
        QPen pen(PaletteColour(1), 1.5, Qt::DashLine);
        pen.setCosmetic(true);
        linkCursor_->setPen(pen);
        linkCursor_->setZValue(FollowerZ);
        linkCursor_->setVisible(false);
        editor_.Scene()->addItem(linkCursor_);
    }
    editor_.SetEditState(EditPlacingLink);
    UpdateCursor();
    return true;
}

void Mouse::UpdateLinkCursor(QPointF world)
{
    if (!linkCursor_)
        return;
    linkCursor_->setLine(QLineF(WorldToScene(linkStartCentre_.x(), linkStartCentre_.y()),
                                WorldToScene(world.x(), world.y())));
    linkCursor_->setVisible(true);
}

void Mouse::NextLink()
{
    blockHeld_ = nodeHeld_ = false;
    linkStart_ = nullptr;
    if (linkCursor_)
        linkCursor_->setVisible(false);
    editor_.SetEditState(EditPlacingLink);
    SetTracking(false);
}

void Mouse::RefuseLink(const std::string& message)
{
    // The line goes at once; the message waits until this mouse event is over
    // (a modal box inside the view's mouse handler would keep its grab), and
    // clicks meanwhile are ignored.
    if (linkCursor_)
        linkCursor_->setVisible(false);
    blockHeld_ = nodeHeld_ = false;
    linkStart_ = nullptr;
    SetTracking(false);
    editor_.SetEditState(EditBusy);
    QMetaObject::invokeMethod(
        this,
        [this, message] {
            editor_.Doc().ShowAlert({message}, false, false, true);
            NextLink();
            UpdateCursor();
        },
        Qt::QueuedConnection);
}

void Mouse::LinkClick(const Click& c)
{
    if (c.button == 2) {
        LeaveLinkMode();
        return;
    }
    if (c.button != 0)
        return;
    const MouseHit hit = HitAt(c.world);
    if (c.pressed) {
        if (hit.kind == MouseHit::None)
            return;
        if (hit.kind != MouseHit::Block && hit.kind != MouseHit::Node) {
            NextLink(); // a press beside the elements abandons the line
            return;
        }
        // A line left anchored by a release outside the drawing starts afresh here.
        blockHeld_ = nodeHeld_ = false;
        RBDBasicObj& start = *hit.element;
        if (hit.kind == MouseHit::Node) {
            // May a link start here? Counted as the link would count it.
            LinkObj probe;
            probe.Doc = &editor_.Doc();
            int ok = 0;
            std::string message;
            ++start.OutLinks;
            probe.CheckConnection(&start, ok, message, 1);
            --start.OutLinks;
            if (!ok) {
                RefuseLink(message);
                return;
            }
        }
        linkStart_ = &start;
        linkStartKind_ = start.RefName;
        linkStartId_ = start.Id;
        linkStartCentre_ = Centre(start);
        blockHeld_ = hit.kind == MouseHit::Block;
        nodeHeld_ = hit.kind == MouseHit::Node;
        SetTracking(true);
        UpdateLinkCursor(c.world);
        return;
    }
    if (!blockHeld_ && !nodeHeld_)
        return;
    if (hit.kind == MouseHit::None) {
        // Released outside the drawing: the line stays anchored.
        SetTracking(false);
        return;
    }
    if ((hit.kind == MouseHit::Block || hit.kind == MouseHit::Node) &&
        hit.element != linkStart_) {
        FinishLink(*hit.element);
        return;
    }
    NextLink(); // the start itself, a link or the empty grid: no link
}

void Mouse::FinishLink(RBDBasicObj& end)
{
    Document& doc = editor_.Doc();
    RBDBasicObj& start = *linkStart_;
    const bool toNode = !IsBlock(end);
    if (toNode && !IsBlock(start)) {
        for (const auto& link : doc.Links) {
            if (link->FromKind != "RBDNode" || link->ToKind != "RBDNode")
                continue;
            if ((link->FromId == start.Id && link->ToId == end.Id) ||
                (link->FromId == end.Id && link->ToId == start.Id)) {
                RefuseLink("Only one link is allowed between the same two objects!     ");
                return;
            }
        }
    }
    // Checked as the link would count: both ends carry it already.
    LinkObj probe;
    probe.Doc = &doc;
    probe.SetEnds(start.Id, end.Id, start.RefName, end.RefName);
    int ok = 0;
    std::string message;
    ++start.OutLinks;
    ++end.InLinks;
    probe.CheckConnection(&end, ok, message, 0);
    --start.OutLinks;
    --end.InLinks;
    if (!ok) {
        RefuseLink(message);
        return;
    }

    {
        DocumentEdit edit(doc);
        start.AdjustLinkCount(1);
        end.AdjustLinkCount(0);
        LinkObj& link = edit.NewLink();
        link.SetEnds(start.Id, end.Id, start.RefName, end.RefName);
        link.Route(AnchorOf(start), AnchorOf(end));
        if (toNode) {
            if (auto* block = dynamic_cast<RBDBlockObj*>(&start))
                block->SetConnectsToNode(1);
            auto& node = static_cast<RBDNodeObj&>(end);
            node.KofNText.clear();
            node.SetAo(0.0);
            if (node.NodeK == 0)
                node.SetK(1);
            if (doc.Flags.NodeAoShown)
                node.ShowAo();
        }
        edit.Changed(start);
        edit.Changed(end);
    }
    NextLink();
}

void Mouse::LeaveLinkMode()
{
    if (linkCursor_) {
        editor_.Scene()->removeItem(linkCursor_);
        delete linkCursor_;
        linkCursor_ = nullptr;
    }
    delete hint_;
    hint_ = nullptr;
    editor_.SetEditState(EditIdle);
    if (MainMenu* menu = editor_.MenuBar()) {
        menu->EnableAllItems();
        menu->EnableItems(MenuGroup::Exit);
    }
    blockHeld_ = nodeHeld_ = false;
    linkStart_ = nullptr;
    SetTracking(false);
    GestureEnded();
}

// ---- idle: selecting, dragging, rubber band, group move ----------------------------------------

void Mouse::IdleClick(const Click& c)
{
    const MouseHit hit = HitAt(c.world);
    Selection& sel = editor_.Sel();
    const bool holding = blockHeld_ || nodeHeld_ || movingSelection_ || rubberBand_;
    if (c.button == 2 && c.pressed && !holding) {
        RightPress(c, hit);
    } else if (c.button == 0 && c.pressed && !holding && hit.kind != MouseHit::None) {
        LeftPress(c, hit);
    } else if (c.button == 0 && !c.pressed) {
        LeftRelease(c);
    }
    if (c.doubleClick && c.button == 0 && sel.Size() == 1 && !c.ctrl) {
        if (blockHeld_ || nodeHeld_)
            PutBackDragged();
        blockHeld_ = nodeHeld_ = false;
        SetTracking(false);
        if (MainMenu* menu = editor_.MenuBar())
            menu->EnableAllItems();
        RequestProperties();
    }
}

void Mouse::RightPress(const Click& c, const MouseHit& hit)
{
    Selection& sel = editor_.Sel();
    MainMenu* menu = editor_.MenuBar();
    switch (hit.kind) {
    case MouseHit::None:
        return;
    case MouseHit::Grid:
        sel.Clear();
        RequestPopup(1, c.viewport);
        return;
    case MouseHit::Link:
        sel.SelectLink(*hit.link);
        RequestPopup(4, c.viewport);
        return;
    case MouseHit::Block:
    case MouseHit::Node:
        break;
    }
    if (sel.Contains(*hit.element) && sel.Size() >= 2) {
        RequestPopup(5, c.viewport);
        return;
    }
    sel.Clear();
    sel.Add(*hit.element);
    if (menu) {
        menu->EnableItems(MenuGroup::Selection);
        menu->EnableAllItems();
        menu->EnableItems(MenuGroup::Delete);
        menu->EnableItems(MenuGroup::Properties);
    }
    int kind = 2;
    if (hit.kind == MouseHit::Node)
        kind = static_cast<RBDNodeObj*>(hit.element)->NodeType == NodeTypeConnect ? 3 : 6;
    RequestPopup(kind, c.viewport);
}

void Mouse::LeftPress(const Click& c, const MouseHit& hit)
{
    Selection& sel = editor_.Sel();
    MainMenu* menu = editor_.MenuBar();
    if (hit.kind == MouseHit::Grid) {
        sel.Clear();
        rubberBand_ = new QGraphicsRectItem();
        QPen pen(PaletteColour(2), 2.0);
        pen.setCosmetic(true);
        rubberBand_->setPen(pen);
        rubberBand_->setZValue(FollowerZ);
        bandStart_ = c.world;
        rubberBand_->setRect(QRectF(WorldToScene(c.world.x(), c.world.y()), QSizeF(0.0, 0.0)));
        editor_.Scene()->addItem(rubberBand_);
        if (menu)
            menu->DisableAllItems();
        SetTracking(true);
        return;
    }
    if (hit.kind == MouseHit::Link) {
        sel.SelectLink(*hit.link);
        if (menu)
            menu->EnableItems(MenuGroup::Delete);
        return;
    }
    RBDBasicObj& element = *hit.element;
    if (sel.Contains(element) && (sel.Size() >= 2 || c.ctrl)) {
        if (!c.ctrl) {
            StartGroupMove(c.world);
        } else {
            // Ctrl on a selected element takes it out of the selection.
            sel.Remove(element);
            extending_ = true;
            if (menu)
                menu->DisableAllItems();
        }
        return;
    }
    if (!c.ctrl || sel.LinkSelected())
        sel.Clear();
    sel.Add(element);
    if (c.ctrl) {
        extending_ = true;
        if (menu)
            menu->DisableAllItems();
        return;
    }
    StartDrag(element, c);
}

void Mouse::StartDrag(RBDBasicObj& element, const Click& c)
{
    dragged_ = &element;
    grabOffset_ = QPointF(element.PositionX - c.world.x(), element.PositionY - c.world.y());
    if (ElementItem* item = ItemOf(&element)) {
        draggedZ_ = item->zValue();
        item->setZValue(FollowerZ - 1.0);
    }
    if (!c.doubleClick)
        SetAroundLinksShown(false);
    blockHeld_ = IsBlock(element);
    nodeHeld_ = !blockHeld_;
    SetTracking(true);
    if (MainMenu* menu = editor_.MenuBar())
        menu->DisableAllItems();
}

void Mouse::SetAroundLinksShown(bool shown)
{
    const Selection& sel = editor_.Sel();
    for (const auto* group : {&sel.LinksFromSelection(), &sel.LinksIntoSelection()})
        for (LinkObj* link : *group)
            if (ElementItem* item = ItemOf(link))
                item->setVisible(shown && !link->Hidden);
}

void Mouse::PutBackDragged()
{
    if (dragged_) {
        if (ElementItem* item = ItemOf(dragged_))
            item->setZValue(draggedZ_);
        StackDropped({dragged_}, {});
        editor_.Scene()->RefreshItem(*dragged_);
    }
    SetAroundLinksShown(true);
    dragged_ = nullptr;
}

void Mouse::StackDropped(const std::vector<RBDBasicObj*>& elements,
                         const std::vector<LinkObj*>& links)
{
    Document& doc = editor_.Doc();
    // The stacking is not saved: it leaves the diagram unchanged.
    DocumentEdit edit(doc, DocumentEdit::Kind::ViewOnly);
    for (RBDBasicObj* element : elements)
        doc.StackAfterTemplate(element);
    for (LinkObj* link : links)
        doc.StackBeforeTemplate(link);
    edit.Restacked();
}

void Mouse::EnableIdleItems()
{
    MainMenu* menu = editor_.MenuBar();
    if (!menu)
        return;
    if (editor_.Doc().NumObjects == 0) {
        // An empty diagram: only what works without elements.
        menu->EnableItems(MenuGroup::ModelOpen);
        menu->EnableItems(MenuGroup::FileItems);
        menu->EnableItems(MenuGroup::PrintSetup);
    } else {
        menu->EnableAllItems();
    }
}

void Mouse::PutBackMoved()
{
    for (const MovedItem& m : moved_) {
        m.item->setPos(m.start);
        m.item->setZValue(m.z);
    }
    moved_.clear();
}

void Mouse::EnableAfterDrop()
{
    if (MainMenu* menu = editor_.MenuBar()) {
        menu->EnableAllItems();
        editor_.Sel().EnableSelectionItems();
    }
}

void Mouse::LeftRelease(const Click& c)
{
    Selection& sel = editor_.Sel();
    if (extending_) {
        if (MainMenu* menu = editor_.MenuBar()) {
            menu->EnableAllItems();
            if (sel.Empty()) {
                for (MenuGroup g : {MenuGroup::Selection, MenuGroup::Delete, MenuGroup::Properties,
                                    MenuGroup::MassEdit})
                    menu->DisableItems(g);
            } else {
                sel.EnableSelectionItems();
            }
        }
        extending_ = false;
        GestureEnded();
    } else if (blockHeld_ || nodeHeld_) {
        DropElement(c.world);
    } else if (movingSelection_) {
        DropGroup(c.world);
    } else if (rubberBand_) {
        EndRubberBand(c.world);
    }
}

void Mouse::DropElement(QPointF world)
{
    RBDBasicObj* element = dragged_;
    const bool block = blockHeld_;
    blockHeld_ = nodeHeld_ = false;
    SetTracking(false);
    if (element) {
        const QPointF at = world + grabOffset_;
        QPointF p = block ? SnapBlock(at) : SnapNode(at);
        p.setX(std::min(p.x(), MaxX(*element)));
        p.setY(std::min(p.y(), WorldHeight));
        const bool outside = p.x() < 0.0 || p.y() < 1.0 || (p.x() == 0.0 && p.y() == 0.0);
        const bool moved = p.x() != element->PositionX || p.y() != element->PositionY;
        if (!outside && moved) {
            Document& doc = editor_.Doc();
            DocumentEdit edit(doc);
            element->DrawAt(p.x(), p.y());
            // The edit's commit redraws the links it was told of.
            element->MoveLinks(doc.NumLinks, element->Id, p.x(), p.y(), element->RefName, true);
            edit.Changed(*element);
            for (const auto& link : doc.Links)
                if (link->Touches(*element))
                    edit.Changed(*link);
        }
    }
    PutBackDragged();
    if (MainMenu* menu = editor_.MenuBar()) {
        menu->EnableItems(MenuGroup::Selection);
        menu->EnableAllItems();
        menu->EnableItems(MenuGroup::Delete);
        menu->EnableItems(MenuGroup::Properties);
    }
    GestureEnded();
}

void Mouse::StartGroupMove(QPointF world)
{
    Selection& sel = editor_.Sel();
    dragStart_ = world;
    moved_.clear();
    QRectF box;
    const auto take = [&](const DiagramItem* model) {
        if (ElementItem* item = ItemOf(model)) {
            moved_.push_back({item, item->pos(), item->zValue()});
            box = box.isNull() ? item->sceneBoundingRect() : box.united(item->sceneBoundingRect());
            item->setZValue(item->zValue() + FollowerZ / 2);
        }
    };
    for (RBDBasicObj* member : sel.Members())
        take(member);
    for (LinkObj* link : sel.SelectedLinks())
        take(link);
    SetAroundLinksShown(false);
    dragBox_ = QPointF(box.left(), WorldHeight - box.bottom());
    dragBoxTopRight_ = QPointF(box.right(), WorldHeight - box.top());
    if (MainMenu* menu = editor_.MenuBar())
        menu->DisableAllItems();
    SetTracking(true);
    movingSelection_ = true;
}

void Mouse::DropGroup(QPointF world)
{
    Document& doc = editor_.Doc();
    Selection& sel = editor_.Sel();
    editor_.SetEditState(EditBusy);
    SetTracking(false);

    // Where the group's box is now.
    const double ox = world.x() - dragStart_.x();
    const double oy = world.y() - dragStart_.y();
    const double x0 = dragBox_.x() + ox;
    const double y0 = dragBox_.y() + oy;
    const double x1 = dragBoxTopRight_.x() + ox;
    const double y1 = dragBoxTopRight_.y() + oy;
    double dx = x0 < 0.0 ? 1.0 - dragBox_.x() : x1 > 119.0 ? ox - (x1 - WorldWidth) : ox;
    double dy = y0 < 1.0 ? 1.0 - dragBox_.y() : y1 > WorldHeight ? oy - (y1 - WorldHeight) : oy;
    dx = SnapDx(dx);
    dy = SnapDy(dy);
    // Every member stays inside the world.
    for (const RBDBasicObj* m : sel.Members()) {
        dx = std::clamp(dx, -m->PositionX, std::max(-m->PositionX, MaxX(*m) - m->PositionX));
        dy = std::clamp(dy, 1.0 - m->PositionY, std::max(1.0 - m->PositionY, WorldHeight - m->PositionY));
    }

    // The pictures go back to their places and into the drawing's stacking,
    // members right after the template, their links right before it; the edit
    // moves them.
    PutBackMoved();
    StackDropped(sel.Members(), sel.SelectedLinks());
    if (dx != 0.0 || dy != 0.0) {
        DocumentEdit edit(doc);
        for (RBDBasicObj* m : sel.Members()) {
            m->DrawAt(m->PositionX + dx, m->PositionY + dy);
            edit.Changed(*m);
        }
        for (RBDBasicObj* m : sel.Members()) {
            m->MoveLinks(doc.NumLinks, m->Id, m->PositionX, m->PositionY, m->RefName, true);
            for (const auto& link : doc.Links)
                if (link->Touches(*m))
                    edit.Changed(*link);
        }
    }
    SetAroundLinksShown(true);
    movingSelection_ = false;
    EnableAfterDrop();
    editor_.SetEditState(EditIdle);
    GestureEnded();
}

void Mouse::StartGroupDrop(const std::vector<RBDBasicObj*>& group)
{
    const QPoint here = viewport_->mapFromGlobal(QCursor::pos());
    lastPointer_ = here;
    Selection& sel = editor_.Sel();
    sel.Clear();
    for (RBDBasicObj* element : group)
        sel.Add(*element);
    StartGroupMove(WorldAt(here));
    UpdateCursor();
}

void Mouse::EndRubberBand(QPointF world)
{
    Selection& sel = editor_.Sel();
    sel.SelectInside(bandStart_.x(), bandStart_.y(), world.x(), world.y());
    editor_.Scene()->removeItem(rubberBand_);
    delete rubberBand_;
    rubberBand_ = nullptr;
    if (sel.Size() == 0) {
        EnableIdleItems();
    } else if (MainMenu* menu = editor_.MenuBar()) {
        menu->EnableAllItems();
        sel.EnableSelectionItems();
    }
    SetTracking(false);
    GestureEnded();
}

// ---- hooks ----------------------------------------------------------------------------------

void Mouse::RequestPopup(int kind, QPoint viewportPos)
{
    const QPoint global = viewport_->mapToGlobal(viewportPos);
    QMetaObject::invokeMethod(
        this,
        [this, kind, global] {
            if (MainMenu* menu = editor_.MenuBar())
                menu->ShowPopupMenu(kind, global);
        },
        Qt::QueuedConnection);
}

void Mouse::RequestProperties()
{
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (MainMenu* menu = editor_.MenuBar())
                menu->ShowProperties();
        },
        Qt::QueuedConnection);
}

} // namespace kelvor
