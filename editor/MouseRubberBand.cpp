// The rubber band that selects what lies inside it (EditState 3).

#include "editor/MouseGestures.h"

#include <QGraphicsRectItem>
#include <QPen>

#include "editor/DiagramItems.h"
#include "editor/DiagramScene.h"
#include "editor/Editor.h"
#include "editor/Palette.h"
#include "editor/Selection.h"

namespace kelvor {

RubberBandGesture::~RubberBandGesture()
{
    if (!band_)
        return;
    if (DiagramScene* scene = host_.Owner().Scene())
        scene->removeItem(band_);
    delete band_;
}

// A new band is built for each drag, with zero size at the press point. The menus stay disabled
// until End.
void RubberBandGesture::Start(QPointF world)
{
    band_ = new QGraphicsRectItem();
    QPen pen(PaletteColour(2), 2.0);
    pen.setCosmetic(true);
    band_->setPen(pen);
    band_->setZValue(FollowerZ);
    start_ = world;
    band_->setRect(QRectF(WorldToScene(world.x(), world.y()), QSizeF(0.0, 0.0)));
    host_.Owner().Scene()->addItem(band_);
    if (MainMenu* menu = host_.Owner().MenuBar())
        menu->DisableAllItems();
    host_.SetTracking(true);
}

void RubberBandGesture::Follow(QPointF world)
{
    // Normalizing keeps the size positive when the drag goes up or to the left.
    band_->setRect(QRectF(WorldToScene(start_.x(), start_.y()), WorldToScene(world.x(), world.y()))
                       .normalized());
}

void RubberBandGesture::End(QPointF world)
{
    Editor& editor = host_.Owner();
    Selection& sel = editor.Sel();
    // The selection is taken from the world coordinates of the two corners, not from the band's
    // scene rectangle.
    sel.SelectInside(start_.x(), start_.y(), world.x(), world.y());
    editor.Scene()->removeItem(band_);
    delete band_;
    band_ = nullptr;
    // An empty result restores the idle menu items.
    if (sel.Size() == 0) {
        EnableIdleItems(editor);
    } else if (MainMenu* menu = editor.MenuBar()) {
        menu->EnableAllItems();
        sel.EnableSelectionItems();
    }
    host_.SetTracking(false);
    host_.GestureEnded();
}

} // namespace kelvor
