#pragma once
// Mouse editing in the main window: one state machine for every press, release,
// double click and move on the diagram view. By the editor's EditState it hands
// them to the gesture that is under way or that a press starts (MouseGestures.h):
// placing new blocks, event blocks and nodes (0, 1), drawing links (2), or (3,
// idle) the clicks that select, dragging one element, moving the selection or a
// pasted group and the rubber band; and it asks the menus (MainMenu) for the
// properties of a double click and the popup menu of a right click. While
// something follows the pointer near an edge of the view, the view scrolls.

#include <QObject>
#include <QPoint>
#include <QPointF>

#include <memory>
#include <vector>

#include "editor/MouseGestures.h"

class QEvent;
class QGraphicsLineItem;
class QGraphicsRectItem;
class QLabel;

namespace kelvor {

class Editor;
class ElementItem;
class MovedGroupItem;
class RBDBasicObj;

class Mouse : public QObject, private GestureHost {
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

    // Paste: the group (already in the drawing) is selected, hangs with the
    // top-left corner of its box at the pointer and follows it until the next
    // left release, where it is dropped as a moved selection.
    void StartGroupDrop(const std::vector<RBDBasicObj*>& group);

    // ---- the gesture under way -------------------------------------------------------
    // A block or node is held: dragged, or the start of a link being drawn.
    bool BlockHeld() const;
    bool NodeHeld() const;
    bool ExtendingSelection() const;
    bool MovingSelection() const;
    bool RubberBandActive() const;
    bool TrackingMouse() const;
    // A press-to-release gesture, placing, link mode or a paste drop is under way
    // (close requests wait for its end).
    bool GestureUnderway() const;
    // Notes a close request to run once the gesture has ended.
    void DeferClose() { closePending_ = true; }

    // Pictures that follow the pointer (null when absent).
    const QGraphicsRectItem* RubberBand() const;
    const QGraphicsLineItem* LinkCursor() const;
    const ElementItem* ElementInHand() const;
    // The picture of the moved selection or pasted group.
    const MovedGroupItem* MovedGroup() const;
    const QLabel* LinkHint() const;

    // ---- helpers (public for the tests) ------------------------------------------------
    QPointF WorldAt(QPoint viewportPos) const override;
    // Viewport point of a world point.
    QPoint ViewportAt(QPointF world) const;
    MouseHit HitAt(QPointF world) const override;
    // One auto-scroll step for the last pointer position; false when the view
    // does not move (the pointer is inside the margins or the view is at the
    // world's edge). The timer calls it while something follows the pointer.
    bool ScrollStep();
    bool AutoScrolling() const;

    // Grab offsets in world units for the element kinds placed (block, event, node).
    QPointF PlacingGrabOffset() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // GestureHost
    Editor& Owner() const override { return editor_; }
    QWidget& Viewport() const override { return *viewport_; }
    ElementItem* ItemOf(const DiagramItem& model) const override;
    void SetTracking(bool on) override;
    void Moved(QPoint viewportPos) override;
    void UpdateCursor() override;
    void GestureEnded() override;
    void Later(std::function<void()> work) override;

    void Clicked(const MouseClick& c);
    // Moves what follows the pointer (the element in hand, a dragged element,
    // the moved group, the rubber band or the link line) to `world`.
    void Follow(QPointF world);
    // EditState 3: selects, starts or ends a drag, a group move or a band.
    void IdleClick(const MouseClick& c);
    void RequestPopup(int kind, QPoint viewportPos);
    void RequestProperties();

    Editor& editor_;
    QWidget* viewport_ = nullptr;
    bool closePending_ = false;

    std::unique_ptr<PlacingGesture> placing_;
    std::unique_ptr<LinkGesture> link_;
    std::unique_ptr<SelectingGesture> selecting_;
    std::unique_ptr<DragGesture> drag_;
    std::unique_ptr<GroupMoveGesture> group_;
    std::unique_ptr<RubberBandGesture> band_;
    std::unique_ptr<AutoScroll> scroll_;
};

} // namespace kelvor
