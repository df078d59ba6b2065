#pragma once
// The view over the fixed 120 x 80 diagram world: the arithmetic of zoom, view
// origin, scroll bars and label fonts (plain functions, testable without a
// window), and the QGraphicsView that shows the scene.

#include <QGraphicsView>

#include "files/ViewClamp.h" // ViewHeightFactor, ClampViewOrigin

namespace kelvor {

inline constexpr double WorldWidth = 120.0;
inline constexpr double WorldHeight = 80.0;

// Visible height of the world for zoom z and height factor k.
double VisibleHeight(double zoom, double heightFactor);

// Point size of the element labels for a zoom; 1 means the labels are hidden.
int LabelFontSizeFor(double zoom);

// Scroll-bar thumbs, arrow steps and positions (fractions 0..1).
struct ScrollFractions {
    double HorizontalThumb = 0.0;
    double VerticalThumb = 0.0;
    double HorizontalStep = 0.0;
    double VerticalStep = 0.0;
    double HorizontalPosition = 0.0;
    double VerticalPosition = 0.0;
};
ScrollFractions ScrollFractionsFor(double zoom, double originX, double originY);

// Size the window should take after a resize (per cent of the screen), or
// Changed false when the change is too small to follow.
struct ResizeDecision {
    bool Changed = false;
    double Size = 0.0; // new width and height
};
ResizeDecision ResizeRule(double width, double height, double lastWidth, double lastHeight);

// World height of a label drawn at a point size while the view shows `zoom`
// units across (labels scale with the view like the rest of the drawing).
double LabelWorldHeight(int pointSize, double zoom);

// The diagram view. It never scrolls on its own: the main window sets what it
// shows through ShowWorld and its scroll bars.
class DiagramView : public QGraphicsView {
    Q_OBJECT
public:
    explicit DiagramView(QWidget* parent = nullptr);

    // Shows the world from (left, top) (world x, world y with y up) at `scale`
    // pixels per world unit.
    void ShowWorld(double left, double top, double scale);
    double Scale() const { return scale_; }

signals:
    // The wheel asks to scroll by this many steps (positive: down or right).
    void WheelScroll(int verticalSteps, int horizontalSteps);
    // The viewport changed size: the window re-applies the view.
    void ViewportResized();

protected:
    void wheelEvent(QWheelEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    // The world in the canvas colour, anything outside it a shade darker.
    void drawBackground(QPainter* painter, const QRectF& rect) override;

private:
    double left_ = 0.0;
    double top_ = WorldHeight;
    double scale_ = 1.0;
};

} // namespace kelvor
