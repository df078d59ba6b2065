// The view arithmetic (clamps, visible height, scroll bars, label fonts, the
// resize rule) and what the main window does with it.

#include <QScrollBar>

#include "editor/DiagramItems.h"
#include "editor/DiagramScene.h"
#include "editor/DiagramView.h"
#include "editor/MainWindow.h"
#include "tests/gui/WindowTestSupport.h"

namespace kelvor {
namespace {

TEST(ViewMathTest, VisibleHeight)
{
    // These are the expected visible heights for pairs of zoom and height factor, checked to 1e-9.
    EXPECT_NEAR(VisibleHeight(120.0, 12.85), 80.093952, 1e-9);
    EXPECT_NEAR(VisibleHeight(24.0, 12.75), 15.74371313664, 1e-9);
    EXPECT_NEAR(VisibleHeight(60.0, 12.75), 39.601536, 1e-9);
}

TEST(ViewMathTest, ViewOriginIsClampedToTheWorld)
{
    struct Case {
        double x, y, zoom;
        bool simulating;
        double wantX, wantY;
    };
    // x is kept in 0 to 120 minus the zoom: 110 at zoom 24 gives 96, and 200 at zoom 4 gives 116.
    // y is capped at 80 and raised to a floor that grows with the zoom (15.3 at zoom 24). At the
    // same zoom the floor is higher while simulating: 38.55 against 38.25 at zoom 60.
    const Case cases[] = {
        {-5.0, 100.0, 24.0, false, 0.0, 80.0},
        {110.0, 0.0, 24.0, false, 96.0, 15.3},
        {10.0, 50.0, 24.0, false, 10.0, 50.0},
        {96.0, 15.3, 24.0, false, 96.0, 15.3},
        {50.0, 50.0, 120.0, false, 0.0, 77.1}, // whole width: x is always 0
        {70.0, 10.0, 60.0, false, 60.0, 38.25},
        {70.0, 10.0, 60.0, true, 60.0, 38.55},
        {0.0, 80.0, 4.0, false, 0.0, 80.0},
        {200.0, -10.0, 4.0, false, 116.0, 2.55},
    };
    for (const Case& c : cases) {
        const ViewOrigin o = ClampViewOrigin(c.zoom, c.x, c.y, c.simulating);
        EXPECT_NEAR(o.x, c.wantX, 1e-12) << c.x << "," << c.y << " zoom " << c.zoom;
        EXPECT_NEAR(o.y, c.wantY, 1e-12) << c.x << "," << c.y << " zoom " << c.zoom;
    }
}

TEST(ViewMathTest, LabelFontSizeByZoom)
{
    // Each step is tested just below and at its boundary. Below 4 gives 1, from 18 up to 27 gives
    // 7, from 27 up to 40 gives 6, from 40 to 48 gives 4, and above 48 gives 1 again.
    const std::pair<double, int> cases[] = {
        {3.9, 1},  {4.0, 21}, {4.5, 21},  {10.0, 15}, {17.9, 8}, {18.0, 7}, {26.99, 7},
        {27.0, 6}, {30.0, 6}, {39.99, 6}, {40.0, 4},  {48.0, 4}, {48.5, 1}, {120.0, 1},
    };
    for (const auto& [zoom, size] : cases)
        EXPECT_EQ(LabelFontSizeFor(zoom), size) << "zoom " << zoom;
}

TEST(ViewMathTest, ScrollThumbsStepsAndPositions)
{
    // At zoom 60 the view covers half of the 120-wide world, so the horizontal thumb is 0.5.
    // Origin x 30 gives 30 / 120 = 0.25, and y 60 is 20 below the top of 80, giving 20 / 80 =
    // 0.25.
    const ScrollFractions a = ScrollFractionsFor(60.0, 30.0, 60.0);
    EXPECT_DOUBLE_EQ(a.HorizontalThumb, 0.5);
    // The vertical thumbs here and below, 0.49125 at zoom 60 and 0.1965 at zoom 24, are both the
    // zoom times 0.0081875.
    EXPECT_DOUBLE_EQ(a.VerticalThumb, 0.49125);
    // An arrow step is a seventh of the thumb, in both directions.
    EXPECT_DOUBLE_EQ(a.HorizontalStep, 0.5 / 7.0);
    EXPECT_DOUBLE_EQ(a.VerticalStep, 0.49125 / 7.0);
    EXPECT_DOUBLE_EQ(a.HorizontalPosition, 0.25);
    EXPECT_DOUBLE_EQ(a.VerticalPosition, 0.25);
    const ScrollFractions b = ScrollFractionsFor(24.0, 0.0, 80.0);
    EXPECT_DOUBLE_EQ(b.HorizontalThumb, 0.2);
    EXPECT_DOUBLE_EQ(b.VerticalThumb, 0.1965);
    EXPECT_DOUBLE_EQ(b.HorizontalPosition, 0.0);
    EXPECT_DOUBLE_EQ(b.VerticalPosition, 0.0);
}

TEST(ViewMathTest, ResizeKeepsWidthAndHeightEqual)
{
    struct Case {
        double w, h, lastW, lastH;
        bool changed;
        double size;
    };
    const Case cases[] = {
        {60.0, 100.0, 100.0, 100.0, true, 60.0},  // width wins
        {100.0, 100.5, 100.0, 100.0, false, 0.0}, // too small to follow
        {100.0, 98.0, 100.0, 100.0, true, 98.0},  // height alone
        {101.0, 50.0, 100.0, 100.0, true, 50.0},  // width moved only by 1
        {70.0, 40.0, 60.0, 60.0, true, 70.0},     // both: the width wins
        {60.0, 61.0, 60.0, 60.0, false, 0.0},
    };
    for (const Case& c : cases) {
        const ResizeDecision d = ResizeRule(c.w, c.h, c.lastW, c.lastH);
        EXPECT_EQ(d.Changed, c.changed) << c.w << "x" << c.h;
        // The size is compared only when the rule reports a change.
        if (c.changed) {
            EXPECT_EQ(d.Size, c.size) << c.w << "x" << c.h;
        }
    }
}

// ---- the window --------------------------------------------------------------------------

class ViewTest : public windowtest::WindowFixture {
protected:
    void SetUp() override
    {
        WindowFixture::SetUp();
        StartEditor();
        // The fixed window size gives the viewport the dimensions the fit checks rely on, and
        // showing the window lets the view lay out.
        editor->Window()->resize(1000, 700);
        editor->Window()->show();
    }
    void Zoom(double z, double x = 0.0, double y = 80.0)
    {
        // The zoom is set on the document first, so SetView clamps and scales with the new zoom.
        editor->Doc().Companion.Zoom = z;
        editor->SetView(x, y);
    }
    MainWindow& Window() { return *editor->Window(); }
    // The world point (x, y) is shown at the viewport's top-left pixel.
    void ExpectAtTopLeft(double x, double y)
    {
        const QPointF corner = Window().View()->mapToScene(QPoint(0, 0));
        // The tolerance is one viewport pixel, expressed in world units.
        const double pixel = 1.0 / Window().View()->Scale();
        EXPECT_NEAR(corner.x(), x, pixel);
        // Scene y runs downward while world y runs upward, so world y appears in the scene at
        // WorldHeight minus y.
        EXPECT_NEAR(corner.y(), WorldHeight - y, pixel);
    }
};

TEST_F(ViewTest, SetViewClampsAndShowsTheOrigin)
{
    // These are the first two cases of the clamp table, now applied through SetView to the
    // document.
    Zoom(24.0, -5.0, 100.0);
    EXPECT_EQ(editor->Doc().Companion.ViewOriginX, 0.0);
    EXPECT_EQ(editor->Doc().Companion.ViewOriginY, 80.0);
    Zoom(24.0, 110.0, 0.0);
    EXPECT_EQ(editor->Doc().Companion.ViewOriginX, 96.0);
    EXPECT_NEAR(editor->Doc().Companion.ViewOriginY, 15.3, 1e-12);
    // The world's top-left of the view lands on the viewport's top-left corner.
    DiagramView& view = *Window().View();
    ExpectAtTopLeft(96.0, 15.3);
    EXPECT_GT(view.Scale(), 0.0);
}

TEST_F(ViewTest, WholeZoomWidthAndVisibleHeightFitTheViewport)
{
    for (double z : {4.0, 24.0, 60.0, 120.0}) {
        Zoom(z);
        const QSize vp = Window().View()->viewport()->size();
        const double s = Window().View()->Scale();
        // The zoom width is widened by the factor 1.004. Neither that width nor the visible height
        // may exceed the viewport.
        EXPECT_LE(1.004 * z * s, vp.width() + 1e-6) << z;
        EXPECT_LE(VisibleHeight(z, editor->ViewHeightFactor()) * s, vp.height() + 1e-6) << z;
        // One of the two fits exactly: the world keeps its proportions.
        const bool exact = std::abs(1.004 * z * s - vp.width()) < 1e-6 ||
                           std::abs(VisibleHeight(z, editor->ViewHeightFactor()) * s -
                                    vp.height()) < 1e-6;
        EXPECT_TRUE(exact) << z;
    }
}

TEST_F(ViewTest, ScrollBarsGoOffAtTheWholeWidthAndComeBack)
{
    EXPECT_TRUE(Window().Scroll().Shown);
    Zoom(120.0);
    // At zoom 120 the whole width is visible: the bars go off, LastZoom records the zoom, and x is
    // clamped to 0.
    EXPECT_FALSE(Window().Scroll().Shown);
    EXPECT_EQ(editor->SimState.LastZoom, 120.0);
    EXPECT_EQ(editor->Doc().Companion.ViewOriginX, 0.0);
    Zoom(60.0);
    EXPECT_TRUE(Window().Scroll().Shown);
    EXPECT_DOUBLE_EQ(Window().Scroll().HorizontalThumb, 0.5);
    EXPECT_DOUBLE_EQ(Window().Scroll().VerticalThumb, 0.49125);
    // The real bars: a page of half the range, arrow steps of a seventh of it.
    auto* h = Window().findChild<QScrollBar*>("HorizontalScrollBar");
    ASSERT_NE(h, nullptr);
    // The bar's value runs from 0 to 5000 with a page of 5000, which is 10000 units in all, so the
    // page is half. 5000 / 7 = 714.28, truncated to 714.
    EXPECT_EQ(h->pageStep(), 5000);
    EXPECT_EQ(h->maximum(), 5000);
    EXPECT_EQ(h->singleStep(), 714);
    EXPECT_TRUE(h->isVisible());
}

TEST_F(ViewTest, ScrollingMovesTheOriginWithoutClamping)
{
    Zoom(24.0, 30.0, 60.0);
    // The fractions map straight onto the origin: x = 0.5 × 120 = 60 and y = 80 − 0.75 × 80 = 20.
    Window().Scrolled(0.5, 0.75);
    EXPECT_DOUBLE_EQ(editor->Doc().Companion.ViewOriginX, 60.0);
    EXPECT_DOUBLE_EQ(editor->Doc().Companion.ViewOriginY, 20.0);
    Window().Scrolled(0.9, 0.99); // past what SetView would allow
    EXPECT_DOUBLE_EQ(editor->Doc().Companion.ViewOriginX, 108.0);
    // y = 80 − 0.99 × 80 = 0.8, below the 15.3 floor for zoom 24, and x = 108 is past 96.
    // ExpectAtTopLeft confirms the view follows anyway.
    EXPECT_NEAR(editor->Doc().Companion.ViewOriginY, 0.8, 1e-12);
    ExpectAtTopLeft(108.0, 0.8);
}

TEST_F(ViewTest, MovingAScrollBarScrollsTheView)
{
    Zoom(24.0, 0.0, 80.0);
    auto* h = Window().findChild<QScrollBar*>("HorizontalScrollBar");
    auto* v = Window().findChild<QScrollBar*>("VerticalScrollBar");
    // Values are out of 10000 units: 2500 is a quarter, giving x = 30, and 5000 is a half, giving
    // y = 80 − 40 = 40.
    h->setValue(2500);
    v->setValue(5000);
    EXPECT_DOUBLE_EQ(editor->Doc().Companion.ViewOriginX, 30.0);
    EXPECT_DOUBLE_EQ(editor->Doc().Companion.ViewOriginY, 40.0);
}

TEST_F(ViewTest, NothingScrollsOnTheSimulationScreen)
{
    Zoom(24.0, 10.0, 60.0);
    editor->SimState.Simulating = 1;
    // While simulating, a scroll leaves the origin untouched.
    Window().Scrolled(0.5, 0.5);
    EXPECT_EQ(editor->Doc().Companion.ViewOriginX, 10.0);
    EXPECT_EQ(editor->Doc().Companion.ViewOriginY, 60.0);
    // SetView leaves the bars and the last zoom alone while simulating.
    Zoom(120.0);
    EXPECT_TRUE(Window().Scroll().Shown);
    EXPECT_EQ(editor->SimState.LastZoom, 24.0);
    EXPECT_EQ(editor->ViewHeightFactor(), 12.85);
    // Simulating is set back to 0 before the test ends.
    editor->SimState.Simulating = 0;
}

TEST_F(ViewTest, LabelFontsFollowTheZoom)
{
    Document& d = editor->Doc();
    RBDBlockObj& block = windowtest::AddBlock(d, "Pump", 3.0, 78.0);
    RBDNodeObj& node = windowtest::AddNode(d, 2, 6.0, 78.0);
    node.AoText = ".987";
    editor->RefreshDrawing();

    Zoom(30.0);
    // Zoom 30 falls in LabelFontSizeFor's step from 27 up to 40, which gives size 6.
    EXPECT_EQ(d.Flags.LabelFontSize, 6);
    EXPECT_EQ(block.LabelPointSize, 6);
    EXPECT_FALSE(block.LabelHidden);
    EXPECT_EQ(node.NumLabelPointSize, 6);
    EXPECT_EQ(node.AoPointSize, 5); // one point smaller
    EXPECT_FALSE(node.AoShown);     // node values are off
    ElementItem* nodeItem = editor->Scene()->FindItem("RBDNode", node.Id);
    // With node values off, only the number label is drawn.
    EXPECT_EQ(nodeItem->ShownLabels(), QStringList{"n1"});

    d.Flags.NodeAoShown = 1;
    // Zooming again is what applies the changed flag to the node.
    Zoom(30.0);
    EXPECT_TRUE(node.AoShown);
    EXPECT_EQ(nodeItem->ShownLabels(), (QStringList{"n1", ".987"}));

    Zoom(60.0); // labels hidden
    // Zoom 60 is above 48, so the size is 1, which hides every label and the node value even
    // though NodeAoShown is still 1.
    EXPECT_EQ(d.Flags.LabelFontSize, 1);
    EXPECT_TRUE(block.LabelHidden);
    EXPECT_TRUE(node.NumLabelHidden);
    EXPECT_FALSE(node.AoShown);
    EXPECT_EQ(node.AoPointSize, 1);
    EXPECT_TRUE(editor->Scene()->FindItem("RBDBlock", block.Id)->ShownLabels().isEmpty());
    EXPECT_TRUE(nodeItem->ShownLabels().isEmpty());
}

TEST_F(ViewTest, LabelsScaleWithTheZoomInTheWorld)
{
    RBDBlockObj& block = windowtest::AddBlock(editor->Doc(), "A long block name", 3.0, 78.0);
    editor->RefreshDrawing();
    Zoom(24.0);
    // This is the world width of the item's bounding box, which holds its label.
    const double at24 = editor->Scene()->FindItem("RBDBlock", block.Id)->boundingRect().width();
    Zoom(12.0);
    // The label grows from 7 to 13 points while the zoom halves, and the world width goes with
    // points times zoom: 13 × 12 = 156 against 7 × 24 = 168, about 0.93. The 0.02 tolerance covers
    // text metrics.
    const double at12 = editor->Scene()->FindItem("RBDBlock", block.Id)->boundingRect().width();
    // 7 points at zoom 24 against 13 points at zoom 12: 91 / 84 as wide in the world.
    EXPECT_NEAR(at12 / at24, (13.0 * 12.0) / (7.0 * 24.0), 0.02);
}

TEST_F(ViewTest, StatusBarHasTwoPanesWhileEditingAndTenWhileSimulating)
{
    EXPECT_EQ(Window().StatusPaneCount(), 2);
    Window().SetStatusPane(1, "Ready");
    EXPECT_EQ(Window().StatusPaneText(1), "Ready");
    // A pane beyond the two editing panes is ignored and reads back empty.
    Window().SetStatusPane(5, "ignored");
    EXPECT_EQ(Window().StatusPaneText(5), "");
    editor->SimState.Simulating = 1;
    // The pane count changes only when SetupStatusBar runs under the new state.
    Window().SetupStatusBar();
    EXPECT_EQ(Window().StatusPaneCount(), 10);
    Window().SetStatusPane(9, "Run 1 of 10");
    EXPECT_EQ(Window().StatusPaneText(9), "Run 1 of 10");
    editor->SimState.Simulating = 0;
    // Returning to editing gives two panes again.
    Window().SetupStatusBar();
    EXPECT_EQ(Window().StatusPaneCount(), 2);
}

} // namespace
} // namespace kelvor
