// Windows placed in per cent of the screen by their outer frames: the frame
// rectangles, the window's own rectangle inside a frame, and a window that the
// window system frames only once it is shown.

#include <gtest/gtest.h>

#include <QApplication>
#include <QWidget>
#include <QWindow>

#include <memory>

#include "editor/GraphWindow.h"
#include "platform/qt/WindowPlacement.h"
#include "tests/support/QtGeometryPrinters.h"

namespace kelvor {
namespace {

// Title bar 20, borders 1 and a bottom edge of 5, as a window manager frames.
const QMargins kDecorated(1, 20, 1, 5);

// The simulation screen's two windows: the main window in the upper 65 % of the
// screen, the graph window below it, meeting where one ends, inside the screen.
TEST(PercentFrame, TheSimulationScreensTwoWindows)
{
    struct Case {
        QRect area;
        QRect main;
        QRect graph;
    };
    const Case cases[] = {
        {{0, 0, 1280, 1000}, {0, 0, 1280, 650}, {0, 650, 1280, 350}},
        {{0, 0, 1024, 768}, {0, 0, 1024, 499}, {0, 499, 1024, 269}},
        // A panel above: the area begins lower.
        {{0, 24, 1280, 976}, {0, 24, 1280, 634}, {0, 658, 1280, 342}},
        {{100, 0, 801, 601}, {100, 0, 801, 391}, {100, 391, 801, 210}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.area.height());
        const QRect main = PercentFrame(c.area, 100.0, 65.0, 0.0, 35.0);
        EXPECT_EQ(main, c.main);
        EXPECT_EQ(GraphWindowFrame(c.area), c.graph);
        EXPECT_EQ(main.bottom() + 1, c.graph.top());
        EXPECT_TRUE(c.area.contains(c.graph));
    }
    // A place is the share left of the window and below its bottom edge.
    EXPECT_EQ(PercentFrame({0, 0, 1000, 800}, 50.0, 25.0, 10.0, 20.0), QRect(100, 440, 500, 200));
}

// A window's own rectangle is its frame less the title bar and the borders, so
// the graph window's title bar starts below the main window's bottom edge.
TEST(ClientForFrame, TheFrameLessItsMargins)
{
    struct Case {
        QRect frame;
        QMargins margins;
        QRect client;
    };
    const Case cases[] = {
        {{0, 0, 1280, 650}, kDecorated, {1, 20, 1278, 625}},
        {{0, 650, 1280, 350}, kDecorated, {1, 670, 1278, 325}},
        {{0, 499, 1024, 269}, kDecorated, {1, 519, 1022, 244}},
        {{0, 650, 1280, 350}, QMargins(), {0, 650, 1280, 350}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ClientForFrame(c.frame, c.margins), c.client) << c.frame.y();
}

// The main window keeps its width and height equal in per cent of the screen,
// measured by its outer frame: a window as large as the screen measures 100 by
// 100 with its title bar, and a size asked for in per cent is that of the frame.
TEST(FramePercent, SizesInPerCentAreThoseOfTheFrame)
{
    const QRect area(0, 0, 1280, 1000);
    EXPECT_EQ(FramePercent(QSize(1278, 975), kDecorated, area), QSizeF(100.0, 100.0));
    EXPECT_EQ(FramePercent(QSize(766, 575), kDecorated, area), QSizeF(60.0, 60.0));
    EXPECT_EQ(FramePercent(QSize(1280, 1000), QMargins(), area), QSizeF(100.0, 100.0));
    EXPECT_EQ(ClientSizeForPercent(area, 60.0, 60.0, kDecorated), QSize(766, 575));
    EXPECT_EQ(ClientSizeForPercent(area, 100.0, 100.0, kDecorated), QSize(1278, 975));
    EXPECT_EQ(ClientSizeForPercent(area, 60.0, 60.0, QMargins()), QSize(768, 600));
}

class WindowPlacementTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (QWidget* w : QApplication::topLevelWidgets())
            ASSERT_FALSE(w->isVisible()) << "a window of another test is still up";
    }

    static QMargins OwnMargins(const QWidget& w)
    {
        return w.windowHandle() ? w.windowHandle()->frameMargins() : QMargins();
    }
};

// A window placed before it is shown has no frame yet; it is placed by the
// frame of a window already framed, so it appears where it belongs at once.
TEST_F(WindowPlacementTest, AWindowNotYetFramedIsPlacedByAFramedOnesFrame)
{
    QWidget framed;
    framed.setGeometry(50, 50, 300, 200);
    framed.show();
    QCoreApplication::processEvents();
    const QMargins margins = OwnMargins(framed);
    ASSERT_FALSE(margins.isNull()) << "the platform frames no window";

    QWidget graph;
    graph.resize(200, 100);
    const QRect frame(0, 650, 1000, 350);
    PlaceWindowFrame(graph, frame);
    EXPECT_EQ(graph.geometry(), ClientForFrame(frame, margins));
    graph.show();
    EXPECT_EQ(graph.frameGeometry(), frame);
}

// With no framed window to go by, the window is placed as if unframed and
// placed again once it is shown and its own frame is known. Its frame's
// corner is in place from the first showing on: only its size changes.
TEST_F(WindowPlacementTest, AWindowIsPlacedAgainOnceItsFrameIsKnown)
{
    QWidget graph;
    const QRect frame(0, 650, 1000, 350);
    PlaceWindowFrame(graph, frame);
    EXPECT_EQ(graph.geometry(), frame);
    graph.show();
    EXPECT_EQ(graph.frameGeometry().topLeft(), frame.topLeft());
    QCoreApplication::processEvents();
    ASSERT_FALSE(OwnMargins(graph).isNull()) << "the platform frames no window";
    EXPECT_EQ(graph.frameGeometry(), frame);
    EXPECT_EQ(graph.geometry(), ClientForFrame(frame, OwnMargins(graph)));
}

} // namespace
} // namespace kelvor
