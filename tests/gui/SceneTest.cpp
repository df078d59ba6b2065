// What the diagram scene shows for a diagram built in memory: one item per
// element at its world position, labels, arrow heads, stacking and the grid.

#include <QImage>
#include <QPainter>

#include <algorithm>

#include "editor/DiagramItems.h"
#include "editor/DiagramScene.h"
#include "editor/DiagramView.h"
#include "editor/FileCommands.h"
#include "editor/Grid.h"
#include "editor/MainWindow.h"
#include "editor/Palette.h"
#include "files/DefFile.h"
#include "files/RBDFile.h"
#include "model/DocumentEdit.h"
#include "tests/gui/WindowTestSupport.h"

namespace kelvor {
namespace {

using windowtest::BuildDemoDiagram;
using windowtest::DemoDiagram;

class SceneTest : public windowtest::WindowFixture {
protected:
    void SetUp() override
    {
        WindowFixture::SetUp();
        StartEditor();
        demo = BuildDemoDiagram(editor->Doc());
        editor->RefreshDrawing();
    }
    DiagramScene& Scene() { return *editor->Scene(); }
    DemoDiagram demo{};
};

TEST_F(SceneTest, OneItemPerElementAtItsWorldPosition)
{
    const Document& d = editor->Doc();
    ASSERT_EQ(d.NumBlocks, 5);
    ASSERT_EQ(d.NumNodes, 4);
    ASSERT_EQ(d.NumLinks, 10);
    EXPECT_EQ(Scene().ElementItems().size(), 19u); // the hidden template has no item

    ElementItem* pumpB = Scene().FindItem("RBDBlock", demo.pumps[1]->Id);
    ASSERT_NE(pumpB, nullptr);
    EXPECT_EQ(pumpB->WorldPosition(), QPointF(7.0, 76.0));
    EXPECT_EQ(pumpB->pos(), QPointF(7.0, 4.0)); // scene y = 80 - world y

    ElementItem* end = Scene().FindItem("RBDNode", demo.end->Id);
    ASSERT_NE(end, nullptr);
    EXPECT_EQ(end->pos(), QPointF(19.0, 4.0));
    EXPECT_EQ(Scene().FindItem("RBDBlock", 0), nullptr);
    EXPECT_EQ(Scene().FindItem("RBDBlock", 6), nullptr);
}

TEST_F(SceneTest, LabelsShowNamesNodeNumbersAndKofN)
{
    EXPECT_EQ(Scene().FindItem("RBDBlock", demo.pumps[0]->Id)->ShownLabels(),
              QStringList{"Pump A"});
    EXPECT_EQ(Scene().FindItem("RBDBlock", demo.power->Id)->ShownLabels(),
              QStringList{"Grid power"});
    EXPECT_EQ(Scene().FindItem("RBDNode", demo.start->Id)->ShownLabels(),
              QStringList{"start"});
    EXPECT_EQ(Scene().FindItem("RBDNode", demo.split->Id)->ShownLabels(), QStringList{"n1"});
    EXPECT_EQ(Scene().FindItem("RBDNode", demo.vote->Id)->ShownLabels(),
              (QStringList{"2 / 3", "n2"}));
    EXPECT_EQ(Scene().FindItem("RBDNode", demo.end->Id)->ShownLabels(), QStringList{"end"});
}

TEST_F(SceneTest, RenamedBlockIsRedrawnThroughTheDocument)
{
    demo.cooler->SetName("Heat exchanger", {0});
    editor->Doc().Refresh(*demo.cooler);
    EXPECT_EQ(Scene().FindItem("RBDBlock", demo.cooler->Id)->ShownLabels(),
              QStringList{"Heat exchanger"});
}

TEST_F(SceneTest, LinksCarryTheirArrowHeads)
{
    // The horizontal link from the cooler (block) to the event block ends 0.25
    // before the target's anchor.
    const LinkObj* link = nullptr;
    for (const auto& l : editor->Doc().Links)
        if (l->FromKind == "RBDBlock" && l->FromId == demo.cooler->Id)
            link = l.get();
    ASSERT_NE(link, nullptr);
    EXPECT_NEAR(link->Points[1].x, 16.26 - 0.25, 1e-12);
    EXPECT_NEAR(link->Points[1].y, 75.79, 1e-12);
    auto* item = dynamic_cast<LinkItem*>(Scene().FindItem("RBDLink", link->Id));
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->WorldPosition(), QPointF(13.26, 75.79));
    // The item covers both anchors and the tip.
    const QRectF r = item->boundingRect();
    EXPECT_TRUE(r.contains(WorldToScene(13.26, 75.79)));
    EXPECT_TRUE(r.contains(WorldToScene(16.26, 75.79)));
    EXPECT_EQ(item->LineColour(), PaletteColour(1));
}

TEST_F(SceneTest, StackingFollowsTheDocumentsChildOrderAboveTheGrid)
{
    const auto items = Scene().ElementItems();
    std::vector<const DiagramItem*> shown;
    for (ElementItem* i : items)
        shown.push_back(&i->Model());
    std::vector<const DiagramItem*> expected;
    for (const DiagramItem* i : editor->Doc().ChildOrder)
        if (i != editor->Doc().DefaultBlock.get())
            expected.push_back(i);
    EXPECT_EQ(shown, expected);
    // Links lie beneath blocks and nodes.
    const auto firstElement = std::find_if(items.begin(), items.end(), [](ElementItem* i) {
        return i->Model().RefName != "RBDLink";
    });
    EXPECT_TRUE(std::all_of(firstElement, items.end(),
                            [](ElementItem* i) { return i->Model().RefName != "RBDLink"; }));
    EXPECT_LT(editor->Grid()->Internal().zValue(), items.front()->zValue());
    EXPECT_LT(editor->Grid()->Border().zValue(), items.front()->zValue());
}

TEST_F(SceneTest, RemovedElementsLeaveTheSceneOnRefresh)
{
    Document& d = editor->Doc();
    auto removed = d.RemoveBlock(*demo.cooler);
    editor->RefreshDrawing();
    EXPECT_EQ(Scene().ElementItems().size(), 18u);
    EXPECT_EQ(Scene().FindItem("RBDBlock", removed->Id), nullptr);
}

TEST_F(SceneTest, ReplacedDocumentReplacesTheDrawing)
{
    auto fresh = std::make_unique<Document>();
    windowtest::AddBlock(*fresh, "Lone block", 3.0, 70.0);
    auto old = editor->ReplaceDocument(std::move(fresh));
    ASSERT_EQ(Scene().ElementItems().size(), 1u);
    EXPECT_EQ(Scene().ElementItems()[0]->ShownLabels(), QStringList{"Lone block"});
    // Nothing of the old drawing is left in the scene, and the grid stays.
    int elements = 0;
    int labels = 0;
    for (QGraphicsItem* item : Scene().items()) {
        elements += dynamic_cast<ElementItem*>(item) != nullptr;
        labels += dynamic_cast<LabelLayerItem*>(item) != nullptr;
    }
    EXPECT_EQ(elements, 1);
    EXPECT_EQ(labels, 1);
    EXPECT_EQ(editor->Grid()->Internal().scene(), &Scene());
    EXPECT_EQ(editor->Grid()->Border().scene(), &Scene());
    EXPECT_EQ(editor->Doc().Flags.LabelFontSize, 7); // carried over from the editor
}

TEST_F(SceneTest, ADiagramReadFromItsFilesLooksTheSame)
{
    Document& d = editor->Doc();
    const std::string diagram = DiagramFileText(d);
    const std::string companion = DefFileText(d);
    auto read = std::make_unique<Document>();
    const DiagramOpenResult r = ReadRBDTexts(*read, companion, diagram, "/x/", "DEMO.RBD");
    ASSERT_EQ(r.status, DiagramOpenStatus::Opened) << (r.alertLines.empty() ? "" : r.alertLines[0]);
    // Remember what the scene showed, then show the diagram read back.
    std::vector<std::tuple<std::string, int, QPointF, QStringList>> before;
    // Block names are single tokens in the file: blanks come back as underscores.
    for (ElementItem* i : Scene().ElementItems()) {
        QStringList labels = i->ShownLabels();
        if (i->Model().RefName == "RBDBlock")
            labels.replaceInStrings(" ", "_");
        before.emplace_back(i->Model().RefName, i->Model().Id, i->WorldPosition(), labels);
    }
    auto old = editor->ReplaceDocument(std::move(read));
    editor->UpdateLabelFonts();
    std::vector<std::tuple<std::string, int, QPointF, QStringList>> after;
    for (ElementItem* i : Scene().ElementItems())
        after.emplace_back(i->Model().RefName, i->Model().Id, i->WorldPosition(),
                           i->ShownLabels());
    ASSERT_EQ(after.size(), before.size());
    auto key = [](const auto& t) { return std::make_pair(std::get<0>(t), std::get<1>(t)); };
    auto byKey = [&](auto& v) {
        std::sort(v.begin(), v.end(), [&](const auto& a, const auto& b) { return key(a) < key(b); });
    };
    byKey(before);
    byKey(after);
    for (std::size_t i = 0; i < before.size(); ++i) {
        EXPECT_EQ(key(after[i]), key(before[i]));
        EXPECT_NEAR(std::get<2>(after[i]).x(), std::get<2>(before[i]).x(), 1e-6);
        EXPECT_NEAR(std::get<2>(after[i]).y(), std::get<2>(before[i]).y(), 1e-6);
        EXPECT_EQ(std::get<3>(after[i]), std::get<3>(before[i])) << std::get<0>(before[i]);
    }
}

TEST_F(SceneTest, BlocksTakeStatusColoursOnlyOnTheSimulationScreen)
{
    demo.cooler->SymbolColour = 2;
    auto* item = dynamic_cast<BlockItem*>(Scene().FindItem("RBDBlock", demo.cooler->Id));
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->SymbolFill(), BlockFillColour());
    editor->SimState.Simulating = 1;
    editor->UpdateLabelFonts();
    EXPECT_EQ(item->SymbolFill(), PaletteColour(2));
    auto* event = dynamic_cast<BlockItem*>(Scene().FindItem("RBDBlock", demo.power->Id));
    editor->SimState.Simulating = 0;
    editor->UpdateLabelFonts();
    EXPECT_EQ(event->SymbolFill(), EventFillColour());
}

TEST_F(SceneTest, NodesShowTheirTypeColours)
{
    auto fill = [&](const RBDNodeObj* n) {
        return dynamic_cast<NodeItem*>(Scene().FindItem("RBDNode", n->Id))->SymbolFill();
    };
    EXPECT_EQ(fill(demo.start), PaletteColour(20));
    EXPECT_EQ(fill(demo.end), PaletteColour(20));
    EXPECT_EQ(fill(demo.vote), PaletteColour(3));
}

// ---- grid -------------------------------------------------------------------------------

TEST_F(SceneTest, GridHasAnInternalLineAtEveryWholeUnitAndAFourLineBorder)
{
    GridObj& grid = *editor->Grid();
    ASSERT_EQ(grid.Internal().Lines().size(), 198u);
    ASSERT_EQ(grid.Border().Lines().size(), 4u);
    // Border in creation order: x = 0, x = 120, y = 80, y = 0, each its own width.
    const double widths[4] = {0.14, 0.1, 0.06, 0.08};
    const QLineF lines[4] = {QLineF(0, 0, 0, 80), QLineF(120, 0, 120, 80),
                             QLineF(120, 0, 0, 0), QLineF(120, 80, 0, 80)};
    for (int i = 0; i < 4; ++i) {
        EXPECT_DOUBLE_EQ(grid.Border().Lines()[i].Width, widths[i]) << i;
        EXPECT_EQ(grid.Border().Lines()[i].Scene, lines[i]) << i;
    }
    // First internal line x = 1, last y = 1.
    EXPECT_EQ(grid.Internal().Lines().front().Scene, QLineF(1, 0, 1, 80));
    EXPECT_EQ(grid.Internal().Lines().back().Scene, QLineF(120, 79, 0, 79));
    EXPECT_EQ(grid.Internal().pos(), QPointF(0.0, -0.1)); // lifted 0.1 world units
}

TEST_F(SceneTest, GridModesColourTheInternalLinesAndKeepTheBorder)
{
    struct Case {
        const char* mode;
        int colour;
        bool inBackground;
    };
    const Case cases[] = {{"Hide", 0, true}, {"Normal", 9, false}, {"Freeze", 26, false},
                          {"Hide", 0, true}, {"anything", 9, false}};
    GridObj& grid = *editor->Grid();
    for (const Case& c : cases) {
        editor->SetGridMode(c.mode);
        EXPECT_EQ(grid.Internal().Colour(), c.colour) << c.mode;
        EXPECT_EQ(grid.Internal().InBackground(), c.inBackground) << c.mode;
        EXPECT_EQ(grid.Border().Colour(), 58) << c.mode;
        EXPECT_FALSE(grid.Border().InBackground()) << c.mode;
    }
}

// Renders the window to a PNG when KELVOR_GRAB_DIR names a folder (to look at
// the drawing by eye); otherwise only checks that the view paints.
TEST_F(SceneTest, WindowPaintsTheDiagram)
{
    MainWindow& w = *editor->Window();
    demo.vote->AoValue = 0.987654;
    w.resize(1280, 800);
    w.show();
    editor->SetView(0.0, 80.0);
    w.SetStatusPane(0, "Ready");
    w.SetStatusPane(1, "5 blocks, 4 nodes, 10 links");
    const QImage image = w.grab().toImage();
    ASSERT_FALSE(image.isNull());
    // Something other than the canvas colour is drawn where Pump B sits.
    const QPoint at = editor->Window()->View()->mapFromScene(WorldToScene(7.26, 75.79));
    const QPoint inWindow = editor->Window()->View()->viewport()->mapTo(&w, at);
    EXPECT_NE(image.pixelColor(inWindow).rgb(), CanvasColour().rgb());
    const QByteArray grab = qgetenv("KELVOR_GRAB_DIR");
    if (!grab.isEmpty()) {
        image.save(QString::fromLocal8Bit(grab) + "/kelvor-window.png");
        // Selection, own phase values and node values at a closer zoom.
        demo.pumps[1]->SetSelected(1);
        demo.cooler->FillStyle = 5;
        demo.vote->AoText = ".987";
        demo.vote->AoTextColour = 4;
        demo.end->AoText = "1.00";
        demo.end->AoTextColour = 5;
        editor->Doc().Flags.NodeAoShown = 1;
        editor->Doc().Companion.Zoom = 12.0;
        editor->SetView(0.0, 80.0);
        w.grab().save(QString::fromLocal8Bit(grab) + "/kelvor-zoom12.png");
        // The simulation screen's status colours.
        demo.pumps[0]->SymbolColour = 3;
        demo.pumps[1]->SymbolColour = 2;
        demo.pumps[2]->SymbolColour = 5;
        demo.cooler->SymbolColour = 3;
        demo.power->SymbolColour = 16;
        editor->SimState.Simulating = 1;
        editor->Doc().Companion.Zoom = 24.0;
        editor->SetView(0.0, 80.0);
        w.grab().save(QString::fromLocal8Bit(grab) + "/kelvor-animated.png");
        editor->SimState.Simulating = 0;
        editor->Doc().Companion.Zoom = 120.0;
        editor->SetView(0.0, 80.0);
        w.grab().save(QString::fromLocal8Bit(grab) + "/kelvor-zoom120.png");
    }
}

// ---- the scene follows the document's edits ------------------------------------------

// The models of the scene's items, bottom first.
std::vector<const DiagramItem*> ShownModels(const DiagramScene& scene)
{
    std::vector<const DiagramItem*> out;
    for (ElementItem* i : scene.ElementItems())
        out.push_back(&i->Model());
    return out;
}

// The document's stacking order without the template.
std::vector<const DiagramItem*> StackedModels(const Document& d)
{
    std::vector<const DiagramItem*> out;
    for (const DiagramItem* i : d.ChildOrder)
        if (i != d.DefaultBlock.get())
            out.push_back(i);
    return out;
}

TEST_F(SceneTest, RemovingAnElementThroughAnEditDropsItsItem)
{
    const int coolerId = demo.cooler->Id;
    std::vector<const LinkObj*> links;
    for (const auto& l : editor->Doc().Links)
        if ((l->FromKind == "RBDBlock" && l->FromId == coolerId) ||
            (l->ToKind == "RBDBlock" && l->ToId == coolerId))
            links.push_back(l.get());
    ASSERT_EQ(links.size(), 2u);
    std::vector<int> linkIds; // the links themselves are gone after the commit
    for (const LinkObj* l : links)
        linkIds.push_back(l->Id);
    {
        DocumentEdit edit(editor->Doc());
        edit.Remove(*demo.cooler);
        for (const LinkObj* l : links)
            edit.Remove(*l);
        // The scene follows the commit, not each step.
        EXPECT_NE(Scene().FindItem("RBDBlock", coolerId), nullptr);
    }
    EXPECT_EQ(Scene().FindItem("RBDBlock", coolerId), nullptr);
    for (int id : linkIds)
        EXPECT_EQ(Scene().FindItem("RBDLink", id), nullptr);
    EXPECT_EQ(Scene().ElementItems().size(), 16u);
    // Every item left shows an element of the document.
    EXPECT_EQ(ShownModels(Scene()), StackedModels(editor->Doc()));
}

TEST_F(SceneTest, AddingThroughAnEditAddsItemsInTheStackingOrder)
{
    const RBDBlockObj* block = nullptr;
    const LinkObj* link = nullptr;
    {
        DocumentEdit edit(editor->Doc());
        RBDBlockObj& b = edit.NewBlock();
        b.CopyBlockData(*editor->Doc().DefaultBlock, false);
        b.SetName("Spare pump", {0});
        b.DrawAt(10.0, 70.0);
        LinkObj& l = edit.NewLink();
        l.SetEnds(demo.split->Id, b.Id, "RBDNode", "RBDBlock");
        l.Points = {Point{4.0, 76.0}, Point{10.0, 70.0}, Point{10.0, 70.0}, Point{10.0, 70.0},
                    Point{10.0, 70.0}, Point{10.0, 70.0}};
        block = &b;
        link = &l;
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
    const std::vector<const DiagramItem*> shown = ShownModels(Scene());
    EXPECT_EQ(shown, StackedModels(editor->Doc()));
    const auto firstElement = std::find_if(shown.begin(), shown.end(), [](const DiagramItem* i) {
        return i->RefName != "RBDLink";
    });
    ASSERT_NE(firstElement, shown.end());
    EXPECT_EQ(*firstElement, block);
    EXPECT_EQ(*(firstElement - 1), link);
}

TEST_F(SceneTest, AChangedElementsItemShowsItsNewPositionAndLabel)
{
    ElementItem* item = Scene().FindItem("RBDBlock", demo.pumps[2]->Id);
    ASSERT_NE(item, nullptr);
    const QPointF before = item->pos();
    {
        DocumentEdit edit(editor->Doc());
        demo.pumps[2]->PositionX = 30.0;
        demo.pumps[2]->PositionY = 50.0;
        demo.pumps[2]->LabelText = "Pump D";
        edit.Changed(*demo.pumps[2]);
        EXPECT_EQ(item->pos(), before);
    }
    EXPECT_EQ(item->pos(), WorldToScene(30.0, 50.0));
    EXPECT_EQ(item->ShownLabels(), QStringList{"Pump D"});
    EXPECT_TRUE(item->boundingRect().contains(QPointF(0.0, 0.0)));
}

TEST_F(SceneTest, TheCommitSetsDiagramModifiedUnlessTheEditOnlyChangesWhatIsShown)
{
    editor->Doc().DiagramModified = 0;
    {
        DocumentEdit edit(editor->Doc(), DocumentEdit::Kind::ViewOnly);
        demo.cooler->SetSelected(1);
        edit.Changed(*demo.cooler);
    }
    EXPECT_EQ(editor->Doc().DiagramModified, 0);
    {
        DocumentEdit edit(editor->Doc());
        demo.cooler->PositionX = 14.0;
        edit.Changed(*demo.cooler);
        EXPECT_EQ(editor->Doc().DiagramModified, 0); // not before the commit
    }
    EXPECT_EQ(editor->Doc().DiagramModified, 1);
    EXPECT_EQ(Scene().FindItem("RBDBlock", demo.cooler->Id)->pos(), WorldToScene(14.0, 76.0));
}

TEST_F(SceneTest, ARefreshOfAnElementTheSceneDoesNotShowLeavesTheSceneAlone)
{
    // Made outside the edit path: the scene has not been told about it.
    RBDBlockObj& stray = editor->Doc().NewBlock();
    editor->Doc().Refresh(stray);
    EXPECT_EQ(Scene().FindItem("RBDBlock", stray.Id), nullptr);
    EXPECT_EQ(Scene().ElementItems().size(), 19u);
}

TEST_F(SceneTest, ClosingTheDiagramDropsEveryItemThroughTheEdit)
{
    FileCommands files(*editor);
    files.AskForm = [](const std::string&, const std::string&) {
        return std::string("CancelButton");
    };
    files.Close(); // nothing changed: no question
    EXPECT_FALSE(editor->ModelOpen);
    EXPECT_TRUE(Scene().ElementItems().empty());
    EXPECT_TRUE(editor->Doc().Blocks.empty());
}

// A diagram read over the open one takes every element away and brings its
// own in one edit: the scene then shows exactly the new drawing, in its
// stacking order, above the grid.
TEST_F(SceneTest, ADiagramReadOverTheOpenOneReplacesEveryItem)
{
    Document& d = editor->Doc();
    Document other;
    windowtest::AddBlock(other, "Lone block", 3.0, 70.0);
    windowtest::AddBlock(other, "Second", 9.0, 70.0);
    ASSERT_EQ(ReadRBDTexts(d, DefFileText(other), DiagramFileText(other), "/x/", "TWO.RBD").status,
              DiagramOpenStatus::Opened);
    EXPECT_EQ(ShownModels(Scene()), StackedModels(d));
    ASSERT_EQ(Scene().ElementItems().size(), 2u);
    int elements = 0;
    int labels = 0;
    for (QGraphicsItem* item : Scene().items()) {
        elements += dynamic_cast<ElementItem*>(item) != nullptr;
        labels += dynamic_cast<LabelLayerItem*>(item) != nullptr;
    }
    EXPECT_EQ(elements, 2);
    EXPECT_EQ(labels, 2);
    EXPECT_EQ(editor->Grid()->Internal().scene(), &Scene());
    EXPECT_LT(editor->Grid()->Internal().zValue(), Scene().ElementItems().front()->zValue());
}

} // namespace
} // namespace kelvor

namespace kelvor {
namespace {

// Labels lie above every element, link and the grid, on a small background of
// the canvas colour: a link passing straight through a name leaves the name's
// background clear.
TEST_F(SceneTest, LabelsLieAboveLinksAndGridOnTheCanvasColour)
{
    Document& d = editor->Doc();
    ElementItem* cooler = Scene().FindItem("RBDBlock", demo.cooler->Id);
    ASSERT_NE(cooler, nullptr);
    const LabelLayerItem* label = cooler->LabelLayer();
    ASSERT_NE(label, nullptr);
    const QRectF area = label->mapRectToScene(label->boundingRect());
    ASSERT_FALSE(area.isEmpty());

    // A red link through the middle of the label, from well left of it to well
    // right of it.
    const double worldY = WorldHeight - area.center().y();
    RBDNodeObj& left = windowtest::AddNode(d, 2, area.left() - 2.0 - RBDBasicObj::AnchorOffsetX,
                                           worldY - RBDBasicObj::AnchorOffsetY);
    RBDNodeObj& right = windowtest::AddNode(d, 2, area.right() + 2.0 - RBDBasicObj::AnchorOffsetX,
                                            worldY - RBDBasicObj::AnchorOffsetY);
    LinkObj& through = windowtest::Connect(d, left, right);
    through.Colour = 2;
    editor->RefreshDrawing();

    double topElement = 0.0;
    for (ElementItem* item : Scene().ElementItems()) {
        topElement = std::max(topElement, item->zValue());
        const LabelLayerItem* layer = item->LabelLayer();
        ASSERT_NE(layer, nullptr);
        EXPECT_EQ(layer->scene(), &Scene());
        EXPECT_TRUE(layer->shape().isEmpty()); // clicks reach the element
        // A link's layer carries its arrowhead.
        const bool link = dynamic_cast<LinkItem*>(item) != nullptr;
        EXPECT_EQ(layer->isVisible(), link || !item->ShownLabels().isEmpty())
            << item->Model().RefName << " " << item->Model().Id;
    }
    EXPECT_GT(label->zValue(), topElement);
    EXPECT_GT(label->zValue(), editor->Grid()->Internal().zValue());

    // Renders a strip of the scene around the link's line, 400 pixels a unit,
    // and counts the red pixels in it.
    auto redPixels = [&](const QRectF& strip) {
        const QSize size(static_cast<int>(strip.width() * 400), static_cast<int>(strip.height() * 400));
        QImage image(size, QImage::Format_ARGB32);
        image.fill(CanvasColour());
        QPainter p(&image);
        Scene().render(&p, QRectF(QPointF(0, 0), QSizeF(size)), strip);
        p.end();
        int red = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const QColor c = image.pixelColor(x, y);
                if (c.red() > 150 && c.green() < 110 && c.blue() < 110)
                    ++red;
            }
        return red;
    };
    const double h = 0.04;
    const QRectF inside(area.left() + 0.03, area.center().y() - h, area.width() - 0.06, 2 * h);
    const QRectF beside(area.left() - 1.0, area.center().y() - h, 0.8, 2 * h);
    EXPECT_GT(redPixels(beside), 100); // the link is drawn where there is no label
    EXPECT_EQ(redPixels(inside), 0);
}

} // namespace
} // namespace kelvor
