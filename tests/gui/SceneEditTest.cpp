// The scene follows the document's edits: a committed edit adds, drops, resyncs
// and restacks exactly the items of the elements it names.

#include <algorithm>

#include "editor/DiagramItems.h"
#include "editor/DiagramScene.h"
#include "editor/FileCommands.h"
#include "model/DocumentEdit.h"
#include "tests/gui/WindowTestSupport.h"

namespace kelvor {
namespace {

using windowtest::BuildDemoDiagram;
using windowtest::DemoDiagram;

// Fixture for tests that each start from the demo diagram in a fresh editor; the scene then holds
// 19 element items, and the counts below (16, 19, 21) are taken from that start.
class SceneEditTest : public windowtest::WindowFixture {
protected:
    void SetUp() override
    {
        WindowFixture::SetUp();
        // The editor must exist before its document can be filled, and RefreshDrawing then builds
        // the items the tests compare against.
        StartEditor();
        demo = BuildDemoDiagram(editor->Doc());
        editor->RefreshDrawing();
        // Cleared so the commit test can see an edit raise it to 1 rather than a value left over
        // from building the demo.
        editor->Doc().DiagramModified = 0;
    }
    DiagramScene& Scene() { return *editor->Scene(); }
    Document& Doc() { return editor->Doc(); }

    // The models of the items, bottom first.
    std::vector<const DiagramItem*> Shown()
    {
        std::vector<const DiagramItem*> out;
        // ElementItems comes back in stacking order, so comparing this vector with Expected checks
        // both which items exist and how they are stacked.
        for (ElementItem* i : Scene().ElementItems())
            out.push_back(&i->Model());
        return out;
    }
    // The document's stacking order without the template.
    std::vector<const DiagramItem*> Expected()
    {
        std::vector<const DiagramItem*> out;
        // The template block sits in ChildOrder but never gets an item; keeping it would leave
        // Expected one entry longer than Shown.
        for (const DiagramItem* i : Doc().ChildOrder)
            if (i != Doc().DefaultBlock.get())
                out.push_back(i);
        return out;
    }
    DemoDiagram demo{};
};

TEST_F(SceneEditTest, RemovingAnElementThroughAnEditDropsItsItem)
{
    const int coolerId = demo.cooler->Id;
    std::vector<const LinkObj*> links;
    for (const auto& l : Doc().Links)
        if ((l->FromKind == "RBDBlock" && l->FromId == coolerId) ||
            (l->ToKind == "RBDBlock" && l->ToId == coolerId))
            links.push_back(l.get());
    // The demo joins the cooler to one link in and one link out; removing the block and both links
    // takes the 19 items down to the 16 checked after the commit.
    ASSERT_EQ(links.size(), 2u);
    {
        DocumentEdit edit(Doc());
        edit.Remove(*demo.cooler);
        for (const LinkObj* l : links)
            edit.Remove(*l);
        // The scene follows the commit, not each step.
        EXPECT_NE(Scene().FindItem("RBDBlock", coolerId), nullptr);
    }
    EXPECT_EQ(Scene().FindItem("RBDBlock", coolerId), nullptr);
    for (const LinkObj* l : links)
        EXPECT_EQ(Scene().FindItem("RBDLink", l->Id), nullptr);
    EXPECT_EQ(Scene().ElementItems().size(), 16u);
    // Every item left shows an element of the document.
    EXPECT_EQ(Shown(), Expected());
}

TEST_F(SceneEditTest, AddingThroughAnEditAddsItemsInTheStackingOrder)
{
    const RBDBlockObj* block = nullptr;
    const LinkObj* link = nullptr;
    {
        DocumentEdit edit(Doc());
        RBDBlockObj& b = edit.NewBlock();
        b.CopyBlockData(*Doc().DefaultBlock, false);
        b.SetName("Spare pump", {0});
        b.DrawAt(10.0, 70.0);
        LinkObj& l = edit.NewLink();
        l.SetEnds(demo.split->Id, b.Id, "RBDNode", "RBDBlock");
        // The first point is at the split node's position (4, 76); the rest repeat the new block's
        // position (10, 70).
        l.Points = {Point{4.0, 76.0}, Point{10.0, 70.0}, Point{10.0, 70.0}, Point{10.0, 70.0},
                    Point{10.0, 70.0}, Point{10.0, 70.0}};
        block = &b;
        link = &l;
        // Still 19 inside the edit: the new block and link get items only when the edit commits,
        // which adds two for 21.
        EXPECT_EQ(Scene().ElementItems().size(), 19u);
    }
    ASSERT_EQ(Scene().ElementItems().size(), 21u);
    ElementItem* blockItem = Scene().FindItem("RBDBlock", block->Id);
    ASSERT_NE(blockItem, nullptr);
    EXPECT_EQ(blockItem->ShownLabels(), QStringList{"Spare pump"});
    EXPECT_EQ(blockItem->pos(), WorldToScene(10.0, 70.0));
    ASSERT_NE(Scene().FindItem("RBDLink", link->Id), nullptr);
    // The new link lies with the links, beneath every block and node; the new
    // block is the lowest of the blocks and nodes (right above the template).
    const std::vector<const DiagramItem*> shown = Shown();
    EXPECT_EQ(shown, Expected());
    // The first non-link entry is where blocks and nodes begin, so the entry just before it is the
    // topmost link.
    const auto firstElement = std::find_if(shown.begin(), shown.end(), [](const DiagramItem* i) {
        return i->RefName != "RBDLink";
    });
    ASSERT_NE(firstElement, shown.end());
    EXPECT_EQ(*firstElement, block);
    EXPECT_EQ(*(firstElement - 1), link);
}

TEST_F(SceneEditTest, AChangedElementsItemShowsItsNewPositionAndLabel)
{
    ElementItem* item = Scene().FindItem("RBDBlock", demo.pumps[2]->Id);
    ASSERT_NE(item, nullptr);
    const QPointF before = item->pos();
    {
        DocumentEdit edit(Doc());
        demo.pumps[2]->PositionX = 30.0;
        demo.pumps[2]->PositionY = 50.0;
        demo.pumps[2]->LabelText = "Pump D";
        edit.Changed(*demo.pumps[2]);
        // Position and label are changed directly on the model; until the commit the item still
        // shows the old position.
        EXPECT_EQ(item->pos(), before);
    }
    EXPECT_EQ(item->pos(), WorldToScene(30.0, 50.0));
    EXPECT_EQ(item->ShownLabels(), QStringList{"Pump D"});
    // boundingRect is in the item's own coordinates, so this checks that the resynced drawing
    // still covers the item's origin.
    EXPECT_TRUE(item->boundingRect().contains(QPointF(0.0, 0.0)));
}

TEST_F(SceneEditTest, TheCommitSetsDiagramModifiedUnlessTheEditOnlyChangesWhatIsShown)
{
    {
        // A ViewOnly edit such as a selection change still resyncs the item but leaves
        // DiagramModified at 0.
        DocumentEdit edit(Doc(), DocumentEdit::Kind::ViewOnly);
        demo.cooler->SetSelected(1);
        edit.Changed(*demo.cooler);
    }
    EXPECT_EQ(Doc().DiagramModified, 0);
    {
        DocumentEdit edit(Doc());
        demo.cooler->PositionX = 14.0;
        edit.Changed(*demo.cooler);
        EXPECT_EQ(Doc().DiagramModified, 0); // not before the commit
    }
    EXPECT_EQ(Doc().DiagramModified, 1);
    // Only x changed, so the item moves to world (14, 76) with the cooler's y kept from the demo.
    EXPECT_EQ(Scene().FindItem("RBDBlock", demo.cooler->Id)->pos(), WorldToScene(14.0, 76.0));
}

TEST_F(SceneEditTest, ARefreshOfAnElementTheSceneDoesNotShowLeavesTheSceneAlone)
{
    // Made outside the edit path: the scene has not been told about it.
    RBDBlockObj& stray = Doc().NewBlock();
    // Refresh of an element with no item neither makes one nor disturbs the 19 that are there.
    Doc().Refresh(stray);
    EXPECT_EQ(Scene().FindItem("RBDBlock", stray.Id), nullptr);
    EXPECT_EQ(Scene().ElementItems().size(), 19u);
}

TEST_F(SceneEditTest, ClosingTheDiagramDropsEveryItemThroughTheEdit)
{
    FileCommands files(*editor);
    // Close asks only when something changed; answering cancel here would keep the diagram open,
    // so the checks below also prove no question was asked.
    files.AskForm = [](const std::string&) { return std::string("CancelButton"); };
    files.Close(); // nothing changed: no question
    EXPECT_FALSE(editor->ModelOpen);
    EXPECT_TRUE(Scene().ElementItems().empty());
    EXPECT_TRUE(Doc().Blocks.empty());
}

} // namespace
} // namespace kelvor
