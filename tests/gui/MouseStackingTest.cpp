// The stacking of elements moved with the mouse: a dropped block or node, and
// every member of a dropped group, goes right after the hidden template in
// the drawing's order; the group's inner links right before it. The scene's
// stacking follows; the diagram is not marked changed by that alone.

#include "editor/DiagramItems.h"
#include "editor/DiagramScene.h"
#include "editor/Selection.h"
#include "tests/gui/MouseTestFixture.h"
#include "tests/gui/WindowTestSupport.h"

namespace kelvor::testing {
namespace {

class MouseStackingTest : public MouseFixture {
protected:
    // The drawing's order (first drawn first) as names: "T" the template,
    // "b<n>" block n, "L<n>" link n.
    std::vector<std::string> Order()
    {
        std::vector<std::string> names;
        for (const DiagramItem* item : Doc().ChildOrder) {
            if (item == Doc().DefaultBlock.get())
                names.push_back("T");
            else
                names.push_back(std::string(item->RefName == "RBDLink" ? "L" : "b") +
                                std::to_string(item->Id));
        }
        return names;
    }
    // The scene stacks the pictures in that order.
    void ExpectSceneFollows()
    {
        double z = -1.0e9;
        for (const DiagramItem* item : Doc().ChildOrder) {
            if (item == Doc().DefaultBlock.get())
                continue;
            const ElementItem* picture = editor->Scene()->FindItem(item->RefName, item->Id);
            ASSERT_NE(picture, nullptr);
            EXPECT_GT(picture->zValue(), z) << item->RefName << item->Id;
            z = picture->zValue();
        }
    }
};

TEST_F(MouseStackingTest, DroppedElementsGoRightAfterTheTemplate)
{
    RBDBlockObj& b1 = NewBlockAt(10, 60);
    RBDBlockObj& b2 = NewBlockAt(14, 60);
    RBDBlockObj& b3 = NewBlockAt(18, 60);
    NewLinkBetween(b2, b3); // link 1
    NewLinkBetween(b1, b2); // link 2
    editor->ModelOpen = 1;
    Show();
    ASSERT_EQ(Order(), (std::vector<std::string>{"L1", "L2", "T", "b3", "b2", "b1"}));

    // A click without a move: restacked, not a change of the diagram.
    ClickOn(b1);
    EXPECT_EQ(Order(), (std::vector<std::string>{"L1", "L2", "T", "b1", "b3", "b2"}));
    EXPECT_EQ(Doc().DiagramModified, 0);
    ExpectSceneFollows();

    // One block dragged.
    const QPointF c = CentreOf(b2);
    Drag(c.x(), c.y(), c.x(), c.y() - 5.0);
    EXPECT_EQ(b2.PositionY, 55.0);
    EXPECT_EQ(Order(), (std::vector<std::string>{"L1", "L2", "T", "b2", "b1", "b3"}));
    ExpectSceneFollows();

    // A group of blocks 3 and 1 (selection order: 3, then 1) and no inner link;
    // then blocks 2 and 3 with their link 1.
    ClickOn(b3);
    ClickOn(b1, Qt::ControlModifier);
    const QPointF g = CentreOf(b3);
    Drag(g.x(), g.y(), g.x() + 3.0, g.y() + 4.0);
    EXPECT_EQ(b3.PositionY, 64.0);
    EXPECT_EQ(Order(), (std::vector<std::string>{"L1", "L2", "T", "b1", "b3", "b2"}));
    ExpectSceneFollows();

    ClickAt(60, 20); // empty area: nothing selected
    ClickOn(b2);
    ClickOn(b3, Qt::ControlModifier);
    ASSERT_EQ(editor->Sel().SelectedLinkIds(), std::vector<int>{1});
    const QPointF h = CentreOf(b2);
    Drag(h.x(), h.y(), h.x() + 2.0, h.y() - 2.0);
    EXPECT_EQ(Order(), (std::vector<std::string>{"L2", "L1", "T", "b2", "b3", "b1"}));
    ExpectSceneFollows();
}

} // namespace
} // namespace kelvor::testing
