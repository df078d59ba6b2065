#pragma once
// Mouse editing in the main window: one state machine for every press, release,
// double click and move on the diagram view. By the editor's EditState it
// places new blocks, event blocks and nodes (0, 1), draws links (2), or (3, idle)
// selects, drags one element, extends the selection with Ctrl, draws a rubber
// band, moves a selection or drops a pasted group, and hands double and right
// clicks to the properties and popup hooks of the editor. While something
// follows the pointer near an edge of the view, a timer scrolls the view.
//
// Every change of the diagram goes through a DocumentEdit; what only follows
// the pointer (the element in hand, a dragged picture, the rubber band, the
// link line) is moved in the scene alone until it is dropped.

#include <QObject>
#include <QPoint>
#include <QPointF>
#include <QTimer>

#include "model/Document.h" // EditStateValue

#include <memory>
#include <string>
#include <vector>

class QEvent;
class QGraphicsItem;
class QGraphicsLineItem;
class QGraphicsRectItem;
class QLabel;
class QMouseEvent;

namespace kelvor {

class Editor;
class ElementItem;
class LinkObj;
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

class Mouse : public QObject {
    Q_OBJECT
public:
    // Watches the editor's diagram view (the editor's window must exist).
    explicit Mouse(Editor& editor);
    ~Mouse() override;

    // ---- entering the modes (the Add commands) ----------------------------------------
    // A new block (event: an event block) follows the pointer; each left press
    // places one and opens its dialog; a right click ends adding.
    void AddBlock(bool event);
    // The same for nodes.
    void AddNode();
    // Link mode: each left press on a block or node and release on another draws
    // a link; a right click ends it. With fewer than two elements it refuses
    // with a message and returns false.
    bool AddLink();

    // Paste: the group (already in the drawing) is selected and follows the
    // pointer from where it is now until the next left release, where it is
    // dropped as a moved selection.
    void StartGroupDrop(const std::vector<RBDBasicObj*>& group);

    // ---- the gesture under way -------------------------------------------------------
    bool BlockHeld() const { return blockHeld_; }
    bool NodeHeld() const { return nodeHeld_; }
    bool ExtendingSelection() const { return extending_; }
    bool MovingSelection() const { return movingSelection_; }
    bool RubberBandActive() const { return rubberBand_ != nullptr; }
    bool TrackingMouse() const { return tracking_; }
    // A press-to-release gesture, placing, link mode or a paste drop is under way
    // (close requests wait for its end).
    bool GestureUnderway() const;
    // Notes a close request to run once the gesture has ended.
    void DeferClose() { closePending_ = true; }

    // Pictures that follow the pointer (null when absent).
    const QGraphicsRectItem* RubberBand() const { return rubberBand_; }
    const QGraphicsLineItem* LinkCursor() const { return linkCursor_; }
    const ElementItem* ElementInHand() const { return ghostItem_; }
    const QLabel* LinkHint() const { return hint_; }

    // ---- helpers (public for the tests) ------------------------------------------------
    // World point (y up) under a point of the view's viewport.
    QPointF WorldAt(QPoint viewportPos) const;
    // Viewport point of a world point.
    QPoint ViewportAt(QPointF world) const;
    MouseHit HitAt(QPointF world) const;
    // One auto-scroll step for the last pointer position; false when the view
    // does not move (the pointer is inside the margins or the view is at the
    // world's edge). The timer calls it while something follows the pointer.
    bool ScrollStep();
    bool AutoScrolling() const { return scrollTimer_.isActive(); }

    // Grab offsets in world units for the element kinds placed (block, event, node).
    QPointF PlacingGrabOffset() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Click {
        int button = 0; // 0 left, 1 middle, 2 right
        bool pressed = false;
        bool doubleClick = false;
        bool ctrl = false;
        QPointF world;
        QPoint viewport;
    };
    void Clicked(const Click& c);
    void Moved(QPoint viewportPos);

    // placing (EditState 0 and 1)
    void BeginPlacing(EditStateValue state, bool event);
    void PlacingClick(const Click& c);
    void ShowElementInHand();
    void DropElementInHand();
    void PlaceElement(QPointF world);
    void RunNewElementDialog(bool block, bool event, int id);
    void ResumePlacing();

    // link mode (EditState 2)
    void LinkClick(const Click& c);
    void FinishLink(RBDBasicObj& end);
    void RefuseLink(const std::string& message);
    void NextLink();
    void LeaveLinkMode();
    void UpdateLinkCursor(QPointF world);

    // idle (EditState 3)
    void IdleClick(const Click& c);
    void RightPress(const Click& c, const MouseHit& hit);
    void LeftPress(const Click& c, const MouseHit& hit);
    void LeftRelease(const Click& c);
    void StartDrag(RBDBasicObj& element, const Click& c);
    void DropElement(QPointF world);
    void PutBackDragged();
    void PutBackMoved();
    // Dropped elements go right after the template in the stacking order, in
    // the order given (so the last given lies lowest); their inner links right
    // before it.
    void StackDropped(const std::vector<RBDBasicObj*>& elements,
                      const std::vector<LinkObj*>& links);
    void StartGroupMove(QPointF world);
    void DropGroup(QPointF world);
    void EndRubberBand(QPointF world);
    void SetAroundLinksShown(bool shown);
    void EnableAfterDrop();
    // Nothing selected: the items of an empty or a filled diagram.
    void EnableIdleItems();

    void RequestPopup(int kind, QPoint viewportPos);
    void RequestProperties();
    void GestureEnded();
    void UpdateCursor();
    void SetTracking(bool on);
    ElementItem* ItemOf(const void* model) const;

    Editor& editor_;
    QWidget* viewport_ = nullptr;

    bool blockHeld_ = false;
    bool nodeHeld_ = false;
    bool extending_ = false;
    bool movingSelection_ = false;
    bool tracking_ = false;
    bool closePending_ = false;
    QPoint lastPointer_;

    // the element in hand while placing
    bool addingEvent_ = false;
    std::unique_ptr<RBDBlockObj> ghostBlock_;
    std::unique_ptr<RBDNodeObj> ghostNode_;
    ElementItem* ghostItem_ = nullptr;
    QPointF grabOffset_; // world units: element position minus pointer
    int placedModifiedBefore_ = 0; // DiagramModified before the last placing

    // one dragged element and the stacking value its picture had
    RBDBasicObj* dragged_ = nullptr;
    double draggedZ_ = 0.0;

    // group move
    QPointF dragStart_;              // pointer at the start, world
    QPointF dragBox_;                // left and bottom of the group's box, world
    QPointF dragBoxTopRight_;        // right and top of it
    struct MovedItem {
        QGraphicsItem* item;
        QPointF start; // scene position when the move began
        double z;      // stacking value before the move
    };
    std::vector<MovedItem> moved_;

    // rubber band
    QGraphicsRectItem* rubberBand_ = nullptr;
    QPointF bandStart_;

    // link mode
    QGraphicsLineItem* linkCursor_ = nullptr;
    QLabel* hint_ = nullptr;
    RBDBasicObj* linkStart_ = nullptr;
    std::string linkStartKind_;
    int linkStartId_ = 0;
    QPointF linkStartCentre_;

    QTimer scrollTimer_;
};

} // namespace kelvor
