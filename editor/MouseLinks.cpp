// Drawing links (EditState 2).

#include "editor/MouseGestures.h"

#include <QCoreApplication>
#include <QGraphicsLineItem>
#include <QLabel>
#include <QPen>

#include "editor/DiagramItems.h"
#include "editor/DiagramScene.h"
#include "editor/Editor.h"
#include "editor/Palette.h"
#include "model/Block.h"
#include "model/DocumentEdit.h"
#include "model/Link.h"
#include "model/Node.h"

namespace kelvor {

LinkGesture::~LinkGesture()
{
    // The hint is the viewport's child and goes with it.
    if (!cursor_)
        return;
    // The scene can be gone at this point; the line is deleted either way.
    if (DiagramScene* scene = host_.Owner().Scene())
        scene->removeItem(cursor_);
    delete cursor_;
}

// Returns false when the document has fewer than two objects, after an alert, with nothing changed
// but the cleared selection. Otherwise it disables the menu, creates the hint and the dashed line
// once for the whole mode, and waits in EditPlacingLink for a start press.
bool LinkGesture::Enter()
{
    Editor& editor = host_.Owner();
    editor.ClearSelection();
    if (editor.Doc().NumObjects < 2) {
        editor.Doc().ShowAlert({"Must have at least 2 objects to link!"}, false, false, true);
        return false;
    }
    if (MainMenu* menu = editor.MenuBar())
        menu->DisableAllItems();
    if (!hint_) {
        QWidget& viewport = host_.Viewport();
        hint_ = new QLabel(QCoreApplication::translate(
                               "kelvor::Mouse", "Click right mouse button to stop adding links"),
                           &viewport);
        hint_->setObjectName(QStringLiteral("LinkText"));
        hint_->setStyleSheet(QStringLiteral(
            "QLabel { background: rgba(255,255,255,220); border: 1px solid #8a8f99;"
            " padding: 3px 8px; }"));
        hint_->adjustSize();
        // Where the window's 960 x 960 world has (300, 650).
        hint_->move(viewport.width() * 300 / 960, viewport.height() * (960 - 650) / 960);
        // With the scaling above, a 480 x 600 viewport puts the hint's top-left at (150, 193),
        // because integer division drops the fraction.
        hint_->show();
    }
    if (!cursor_) {
        cursor_ = new QGraphicsLineItem();
        // A cosmetic pen stays 1.5 pixels wide at every zoom. The line stays hidden until a start
        // element is pressed.
        QPen pen(PaletteColour(1), 1.5, Qt::DashLine);
        pen.setCosmetic(true);
        cursor_->setPen(pen);
        cursor_->setZValue(FollowerZ);
        cursor_->setVisible(false);
        editor.Scene()->addItem(cursor_);
    }
    editor.SetEditState(EditPlacingLink);
    host_.UpdateCursor();
    return true;
}

// Returns true only while a start element is held, after stretching the line to the pointer.
bool LinkGesture::Follow(QPointF world)
{
    if (!cursor_ || held_ == Held::None)
        return false;
    DrawLine(world);
    return true;
}

void LinkGesture::DrawLine(QPointF world)
{
    if (!cursor_)
        return;
    // The line runs from the start element's anchor to the pointer, with both ends converted from
    // world to scene coordinates.
    cursor_->setLine(QLineF(WorldToScene(startCentre_.x(), startCentre_.y()),
                            WorldToScene(world.x(), world.y())));
    cursor_->setVisible(true);
}

// Goes back to waiting for a start press. The hint and the line item are kept for the next link.
void LinkGesture::Next()
{
    held_ = Held::None;
    start_ = nullptr;
    if (cursor_)
        cursor_->setVisible(false);
    host_.Owner().SetEditState(EditPlacingLink);
    host_.SetTracking(false);
}

void LinkGesture::Refuse(const std::string& message)
{
    // The line goes at once; the message waits until this mouse event is over,
    // and clicks meanwhile are ignored.
    if (cursor_)
        cursor_->setVisible(false);
    held_ = Held::None;
    start_ = nullptr;
    host_.SetTracking(false);
    // EditBusy lasts until the deferred call runs Next, which restores EditPlacingLink.
    host_.Owner().SetEditState(EditBusy);
    // The message is captured by value, because the caller's string is gone by the time this runs.
    host_.Later([this, message] {
        host_.Owner().Doc().ShowAlert({message}, false, false, true);
        Next();
        host_.UpdateCursor();
    });
}

void LinkGesture::Click(const MouseClick& c)
{
    // The right button leaves link mode at any point, even with a start held.
    if (c.button == 2) {
        Leave();
        return;
    }
    if (c.button != 0)
        return;
    const MouseHit hit = host_.HitAt(c.world);
    if (c.pressed) {
        // A press on nothing changes nothing: a held start and its line stay as they are.
        if (hit.kind == MouseHit::None)
            return;
        if (hit.kind != MouseHit::Block && hit.kind != MouseHit::Node) {
            Next(); // a press beside the elements abandons the line
            return;
        }
        // A line left anchored by a release outside the drawing starts afresh here.
        held_ = Held::None;
        RBDBasicObj& start = *hit.element;
        if (hit.kind == MouseHit::Node) {
            // May a link start here? Counted as the link would count it.
            LinkObj probe;
            probe.Doc = &host_.Owner().Doc();
            int ok = 0;
            std::string message;
            ++start.OutLinks;
            // ok stays 0 unless CheckConnection sets it. The raised OutLinks is put back at once,
            // whatever the result. Only a node start is checked; a block start is taken as it is.
            probe.CheckConnection(&start, ok, message, 1);
            --start.OutLinks;
            if (!ok) {
                Refuse(message);
                return;
            }
        }
        start_ = &start;
        const Point anchor = AnchorOf(start);
        startCentre_ = QPointF(anchor.x, anchor.y);
        held_ = hit.kind == MouseHit::Block ? Held::Block : Held::Node;
        host_.SetTracking(true);
        DrawLine(c.world);
        return;
    }
    // A release counts only after a press has taken a start element.
    if (held_ == Held::None)
        return;
    if (hit.kind == MouseHit::None) {
        // Released outside the drawing: the line stays anchored.
        host_.SetTracking(false);
        return;
    }
    // A release on any other block or node completes the link; a release on the start element
    // itself does not.
    if ((hit.kind == MouseHit::Block || hit.kind == MouseHit::Node) && hit.element != start_) {
        Finish(*hit.element);
        return;
    }
    Next(); // the start itself, a link or the empty grid: no link
}

// First refuses a second node-to-node link between the same pair, in either direction. Then it
// checks the new link with both ends' counts raised. Finally it creates the link and updates both
// ends within one DocumentEdit.
void LinkGesture::Finish(RBDBasicObj& end)
{
    Document& doc = host_.Owner().Doc();
    RBDBasicObj& start = *start_;
    const bool toNode = !IsBlock(end);
    if (toNode && !IsBlock(start)) {
        for (const auto& link : doc.Links) {
            if (link->FromKind != "RBDNode" || link->ToKind != "RBDNode")
                continue;
            if ((link->FromId == start.Id && link->ToId == end.Id) ||
                (link->FromId == end.Id && link->ToId == start.Id)) {
                Refuse("Only one link is allowed between the same two objects!     ");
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
    // Both counts are raised only for the check and restored before its result is looked at, so a
    // refused link leaves them unchanged.
    ++start.OutLinks;
    ++end.InLinks;
    probe.CheckConnection(&end, ok, message, 0);
    --start.OutLinks;
    --end.InLinks;
    if (!ok) {
        Refuse(message);
        return;
    }

    {
        DocumentEdit edit(doc);
        start.AdjustLinkCount(1);
        end.AdjustLinkCount(0);
        LinkObj& link = edit.NewLink();
        link.SetEnds(start.Id, end.Id, start.RefName, end.RefName);
        link.Route(AnchorOf(start), AnchorOf(end));
        // A link into a node resets that node: it clears the K-of-N text, sets Ao to zero, raises
        // K to 1 when it is 0, and shows Ao when the document's flag is set.
        if (toNode) {
            // A node start makes this cast null, so nothing is marked on it.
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
    Next();
}

// Can be called with or without a start held. It destroys both the line and the hint, restores the
// idle state and the menus (the Exit group included), and ends the gesture.
void LinkGesture::Leave()
{
    Editor& editor = host_.Owner();
    if (cursor_) {
        editor.Scene()->removeItem(cursor_);
        delete cursor_;
        cursor_ = nullptr;
    }
    delete hint_;
    hint_ = nullptr;
    editor.SetEditState(EditIdle);
    if (MainMenu* menu = editor.MenuBar()) {
        menu->EnableAllItems();
        menu->EnableItems(MenuGroup::Exit);
    }
    held_ = Held::None;
    start_ = nullptr;
    host_.SetTracking(false);
    host_.GestureEnded();
}

} // namespace kelvor
