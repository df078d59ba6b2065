#pragma once
// The gestures of the mouse state machine (editor/Mouse.h), each in a unit of
// its own: placing new blocks and nodes (MousePlacing.cpp), drawing links
// (MouseLinks.cpp), the clicks that select (MouseSelecting.cpp), dragging one
// element (MouseDrag.cpp), moving the selection or a pasted group
// (MouseGroupMove.cpp), the rubber band (MouseRubberBand.cpp) and the
// auto-scroll while something follows the pointer (MouseScroll.cpp). The
// machine hands each click and move to the gesture its EditState and the
// gesture under way call for; the gestures reach the editor and one another
// only through it (GestureHost).
//
// Every change of the diagram goes through a DocumentEdit; what only follows
// the pointer (the element in hand, a dragged picture, the rubber band, the
// link line) is moved in the scene alone until it is dropped.

#include <QPoint>
#include <QPointF>
#include <QTimer>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "model/Document.h" // EditStateValue

class QGraphicsItem;
class QGraphicsLineItem;
class QGraphicsRectItem;
class QLabel;
class QWidget;

namespace kelvor {

class DiagramItem;
class Editor;
class ElementItem;
class LinkObj;
class MovedGroupItem;
class RBDBasicObj;
class RBDBlockObj;
class RBDNodeObj;
// What lies under the pointer.
struct MouseHit {
    enum Kind { None, Grid, Block, Node, Link };
    Kind kind = None;              // None: outside the world
    RBDBasicObj* element = nullptr; // Block and Node
    LinkObj* link = nullptr;        // Link
};

// One press, release or double click on the diagram view.
struct MouseClick {
    int button = 0; // 0 left, 1 middle, 2 right
    bool pressed = false;
    bool doubleClick = false;
    bool ctrl = false;
    QPointF world;
    QPoint viewport;
};

// What a gesture asks of the mouse state machine.
class GestureHost {
public:
    virtual Editor& Owner() const = 0;
    virtual QWidget& Viewport() const = 0;
    // World point (y up) under a point of the view's viewport.
    virtual QPointF WorldAt(QPoint viewportPos) const = 0;
    virtual MouseHit HitAt(QPointF world) const = 0;
    // The picture of a block, node or link of the drawing; null when it has none.
    virtual ElementItem* ItemOf(const DiagramItem& model) const = 0;
    // Something follows the pointer (the view scrolls near its edges) or not.
    virtual void SetTracking(bool on) = 0;
    // The pointer is at a point of the viewport: what follows it follows, and
    // the view scrolls when it is near an edge.
    virtual void Moved(QPoint viewportPos) = 0;
    virtual void UpdateCursor() = 0;
    // A gesture is over: the cursor follows, and a close request that waited runs.
    virtual void GestureEnded() = 0;
    // Runs `work` once the mouse event is over: a modal loop (a dialog, an
    // alert, a popup menu) inside the view's mouse handler would keep its grab.
    virtual void Later(std::function<void()> work) = 0;

protected:
    ~GestureHost() = default;
};

// ---- what the gestures share -----------------------------------------------------------

// Stacking of what follows the pointer: above every element.
inline constexpr double FollowerZ = 1.0e6;

bool IsBlock(const RBDBasicObj& e);
// Snaps a dropped or placed block, or a dropped node, to the grid.
QPointF SnapBlock(QPointF p);
QPointF SnapNode(QPointF p);
// Highest x an element may take: a block's picture must fit; a node may sit on
// the right edge.
double MaxX(const RBDBasicObj& e);

// Dropped elements go right after the template in the stacking order, in the
// order given (so the last given lies lowest); their inner links right before it.
void StackDropped(Editor& editor, const std::vector<RBDBasicObj*>& elements,
                  const std::vector<LinkObj*>& links);
// Shows or hides the links between the selection and the rest of the drawing
// (hidden while the selection's pictures follow the pointer).
void SetAroundLinksShown(const GestureHost& host, bool shown);
// Nothing selected: the items of an empty or a filled diagram.
void EnableIdleItems(Editor& editor);
// Gives back the menu items after a gesture that leaves one element selected.
void EnableOneElementItems(Editor& editor);

// ---- the gestures -------------------------------------------------------------------------

// EditState 0 and 1: a new block, event block or node follows the pointer; each
// left press places one and opens its dialog (a cancelled dialog takes it back);
// a right click ends adding.
class PlacingGesture {
public:
    explicit PlacingGesture(GestureHost& host);
    ~PlacingGesture();

    void AddBlock(bool event);
    void AddNode();
    void Click(const MouseClick& c);
    // Moves the element in hand to the pointer; false when there is none.
    bool Follow(QPointF world);
    // Grab offset in world units for the kind in hand (block, event, node).
    QPointF GrabOffset() const;
    const ElementItem* InHand() const { return ghostItem_; }

private:
    void Begin(EditStateValue state, bool event);
    void ShowInHand();
    void DropInHand();
    void Place(QPointF world);
    void RunNewElementDialog(bool block, bool event, int id);
    void Resume();

    GestureHost& host_;
    bool addingEvent_ = false;
    std::unique_ptr<RBDBlockObj> ghostBlock_;
    std::unique_ptr<RBDNodeObj> ghostNode_;
    ElementItem* ghostItem_ = nullptr;
    QPointF grabOffset_;           // world units: element position minus pointer
    int placedModifiedBefore_ = 0; // DiagramModified before the last placing
};

// EditState 2: each left press on a block or node and release on another draws
// a link; a right click ends link mode.
class LinkGesture {
public:
    explicit LinkGesture(GestureHost& host) : host_(host) {}
    ~LinkGesture();

    // Enters link mode; with fewer than two elements it refuses with a message
    // and returns false.
    bool Enter();
    void Click(const MouseClick& c);
    // Draws the line from the start to the pointer; false when no line is drawn.
    bool Follow(QPointF world);
    // A line is anchored at a block or a node.
    bool HoldsBlock() const { return held_ == Held::Block; }
    bool HoldsNode() const { return held_ == Held::Node; }
    const QGraphicsLineItem* Cursor() const { return cursor_; }
    const QLabel* Hint() const { return hint_; }

private:
    enum class Held { None, Block, Node };
    void Finish(RBDBasicObj& end);
    void Refuse(const std::string& message);
    void Next();
    void Leave();
    void DrawLine(QPointF world);

    GestureHost& host_;
    Held held_ = Held::None;
    QGraphicsLineItem* cursor_ = nullptr;
    QLabel* hint_ = nullptr;
    RBDBasicObj* start_ = nullptr;
    QPointF startCentre_;
};

// EditState 3: the clicks that select. A right press selects what it hits and
// names the popup menu for it; a left press selects (Ctrl adds or takes away)
// and says which gesture it starts.
class SelectingGesture {
public:
    explicit SelectingGesture(GestureHost& host) : host_(host) {}

    // The popup kind for what was hit (0: none).
    int RightPress(const MouseHit& hit);
    enum class Next { Nothing, RubberBand, GroupMove, Drag };
    Next LeftPress(const MouseHit& hit, bool ctrl);
    // Ctrl added or took away an element; the release ends it.
    bool Extending() const { return extending_; }
    void EndExtending();

private:
    void StartExtending();

    GestureHost& host_;
    bool extending_ = false;
};

// EditState 3: one block or node follows the pointer from a left press on it
// until the release drops it on the grid. A press and release without the
// pointer leaving the press point moves nothing: the element stays where it is,
// on the grid or not, and the diagram is unchanged.
class DragGesture {
public:
    explicit DragGesture(GestureHost& host) : host_(host) {}

    void Start(RBDBasicObj& element, const MouseClick& c);
    bool Active() const { return held_ != nullptr; }
    bool HoldsBlock() const { return held_ && IsBlock(*held_); }
    bool HoldsNode() const { return held_ && !IsBlock(*held_); }
    // Moves the picture to the pointer; false when nothing is dragged.
    bool Follow(QPointF world);
    void Drop(QPointF world);
    // A double click: the element goes back to its place.
    void Abandon();

private:
    void PutBack(RBDBasicObj& element);

    GestureHost& host_;
    RBDBasicObj* held_ = nullptr;
    double heldZ_ = 0.0;       // the stacking value its picture had
    QPointF grabOffset_;       // world units: element position minus pointer
    QPointF pressed_;          // pointer at the press, world
    bool pointerLeft_ = false; // the pointer has left the press point since
};

// EditState 3: the selection (or a pasted group) follows the pointer until the
// release drops it, snapped to whole units and kept inside the world. A press
// and release of a selection without the pointer leaving the press point moves
// nothing.
class GroupMoveGesture {
public:
    explicit GroupMoveGesture(GestureHost& host);
    ~GroupMoveGesture();

    void Start(QPointF world);
    // Paste: selects the group and hangs it with the top-left corner of its box
    // at the pointer at `world`; it follows the pointer from there.
    void StartDrop(const std::vector<RBDBasicObj*>& group, QPointF world);
    bool Active() const { return active_; }
    void Follow(QPointF world);
    void Drop(QPointF world);
    // The picture of the group that follows the pointer (null: none).
    const MovedGroupItem* Picture() const { return active_ ? picture_ : nullptr; }

private:
    // Shows the group where the pointer at `world` takes it.
    void Place(QPointF world);
    // The elements' own items draw them again where they lie.
    void PutBack();

    GestureHost& host_;
    bool active_ = false;
    QPointF start_;            // pointer at the start, world
    bool pointerLeft_ = false; // the pointer has left the start point since
    QPointF hang_;             // world units: the group's shift before the pointer moves (paste)
    QPointF box_;              // left and bottom of the group's box, world
    QPointF boxTopRight_;      // right and top of it
    // The moved elements' items, in hand while one picture draws them all.
    std::vector<ElementItem*> inHand_;
    MovedGroupItem* picture_; // in the scene, hidden between moves
};

// EditState 3: a left press on the grid draws a band; the release selects what
// lies inside it.
class RubberBandGesture {
public:
    explicit RubberBandGesture(GestureHost& host) : host_(host) {}
    ~RubberBandGesture();

    void Start(QPointF world);
    bool Active() const { return band_ != nullptr; }
    const QGraphicsRectItem* Band() const { return band_; }
    void Follow(QPointF world);
    void End(QPointF world);

private:
    GestureHost& host_;
    QGraphicsRectItem* band_ = nullptr;
    QPointF start_;
};

// While something follows the pointer near an edge of the view, a timer
// scrolls the view; what follows the pointer follows it to its new place.
class AutoScroll {
public:
    explicit AutoScroll(GestureHost& host);

    // The pointer's last viewport point.
    QPoint Pointer() const { return pointer_; }
    void SetPointer(QPoint viewportPos) { pointer_ = viewportPos; }
    void SetTracking(bool on);
    bool Tracking() const { return tracking_; }
    bool Active() const { return timer_.isActive(); }
    // The pointer moved: scrolling starts when it is near an edge.
    void PointerMoved();
    // One step for the last pointer position; false when the view does not move.
    bool Step();

private:
    GestureHost& host_;
    QPoint pointer_;
    bool tracking_ = false;
    QTimer timer_;
};

} // namespace kelvor
