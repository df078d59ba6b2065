// Cut, Copy, Paste, Delete, Properties and the node-value item as menu
// commands in a running editor, and the right-click menu.

#include "ClipboardTestSupport.h"
#include "MouseTestFixture.h"

#include <QAbstractButton>
#include <QCursor>
#include <QMenu>
#include <QTest>

#include <algorithm>
#include <set>
#include <tuple>

#include "dialogs/Help.h"
#include "editor/Clipboard.h"
#include "editor/DiagramItems.h"
#include "editor/DiagramScene.h"
#include "editor/Grid.h"
#include "editor/PopupMenu.h"

using namespace kelvor;
using namespace kelvor::cliptest;
using namespace kelvor::testing;

namespace {

const Names SelectionItems = Union({G1, G7});

class ClipboardCommandsTest : public MouseFixture {
protected:
    // The mouse fixture's window, with the program's own popup menu, properties
    // and dialogs (answered by dialogSteps, cancelled without one).
    void SetUp() override
    {
        countClicks = false;
        MouseFixture::SetUp();
        unexpectedDialogFails = false;
    }

    // The plant as the open diagram, unchanged, nothing selected.
    void OpenPlant()
    {
        Build(Doc(), Plant);
        editor->RefreshDrawing();
        editor->ModelOpen = 1;
        menu->EnableAllItems();
        Doc().DiagramModified = 0;
    }

    // Selects these elements as the mouse does.
    void Select(const std::vector<std::pair<char, int>>& ids)
    {
        Selection& sel = editor->Sel();
        sel.Clear();
        for (RBDBasicObj* e : Members(Doc(), ids))
            sel.Add(*e);
        sel.EnableSelectionItems();
    }
    const std::vector<RBDBasicObj*>& Selected() const { return editor->Sel().Members(); }

    // The elements whose labels the scene shows, in the order it draws them.
    std::vector<const DiagramItem*> LabelStacking() const
    {
        const DiagramScene& scene = *editor->Scene();
        std::vector<const DiagramItem*> order;
        for (const QGraphicsItem* item : scene.items(scene.sceneRect(), Qt::IntersectsItemBoundingRect,
                                                     Qt::AscendingOrder))
            if (const auto* labels = dynamic_cast<const LabelLayerItem*>(item); labels && labels->Owner())
                order.push_back(&labels->Owner()->Model());
        return order;
    }

    Clipboard& Clip() { return editor->Clip(); }
};

TEST_F(ClipboardCommandsTest, CopyThenPaste)
{
    OpenPlant();
    Select({{'B', 1}, {'B', 2}, {'N', 2}});
    Pick(CopyItemId);
    EXPECT_TRUE(editor->Clip().Filled());
    EXPECT_EQ(Clip().ClipboardBlocks.size(), 2u);
    EXPECT_EQ(Doc().DiagramModified, 0);
    // The selection stays; Paste is offered.
    EXPECT_EQ(Selected().size(), 3u);
    EXPECT_EQ(Enabled(), Union({ModelOpenItems, G3, SelectionItems, G14}));

    // The pasted group hangs with the top-left corner of its box at the pointer
    // where it is when Paste is picked. The box of blocks 1 and 2 and n2 begins
    // at block 1's picture, (9.94, 70.06): the group hangs (30.36, -39.86) away
    // from the copies.
    QCursor::setPos(vp->mapToGlobal(At(40.3, 30.2)));
    Pick(PasteItemId);
    EXPECT_EQ(Doc().NumBlocks, 6);
    EXPECT_EQ(Doc().NumNodes, 4);
    EXPECT_EQ(Doc().NumLinks, 10);
    EXPECT_EQ(Doc().DiagramModified, 1);
    EXPECT_EQ(Doc().Flags.PasteInProgress, 0);
    EXPECT_EQ(editor->EditState(), EditIdle);
    EXPECT_TRUE(mouse->MovingSelection());
    // Every item waits for the drop; the pasted elements are the selection.
    EXPECT_EQ(Enabled(), Union({G9, Help}));
    ASSERT_EQ(Selected().size(), 3u);
    EXPECT_EQ(Selected()[0], Doc().FindNode(4));
    EXPECT_EQ(Doc().FindBlock(1)->SelectedMark, 0);
    EXPECT_NE(editor->Scene()->FindItem("RBDBlock", 6), nullptr);
    EXPECT_NE(editor->Scene()->FindItem("RBDLink", 10), nullptr);
    // One picture draws the pasted group at the pointer; their own items
    // draw nothing until the drop.
    ASSERT_NE(mouse->MovedGroup(), nullptr);
    EXPECT_TRUE(editor->Scene()->FindItem("RBDBlock", 6)->InHand());
    EXPECT_TRUE(editor->Scene()->FindItem("RBDLink", 10)->InHand());
    EXPECT_FALSE(editor->Scene()->FindItem("RBDBlock", 1)->InHand());
    // A paste or delete while the group hangs on the pointer is refused.
    menu->Selected(PasteItemId);
    menu->Selected(ClearItemId);
    EXPECT_EQ(Doc().NumBlocks, 6);

    // The next left release, 10 units right and 10 down, drops it
    // (40.36, -49.86) away from the copies, snapped to (40, -49).
    Move(45.3, 25.2);
    Move(50.3, 20.2);
    Release(50.3, 20.2);
    Settle();
    EXPECT_FALSE(mouse->MovingSelection());
    EXPECT_EQ(Selected().size(), 3u);
    EXPECT_EQ(Enabled(), Union({ModelOpenItems, G3, SelectionItems, G14}));
    ExpectConsistent(Doc());
    Document expected;
    Build(expected, PlantWithPastedPair(40, -49));
    ExpectSameFile(Doc(), expected);
    // The links follow their ends.
    const LinkObj* l9 = Doc().FindLink(9);
    EXPECT_DOUBLE_EQ(l9->Points[0].x, 50 + RBDBasicObj::AnchorOffsetX);
    EXPECT_DOUBLE_EQ(l9->Points[5].y, 16 + RBDBasicObj::AnchorOffsetY);
    EXPECT_EQ(mouse->MovedGroup(), nullptr);
    ExpectSceneMirrors(*editor);
}

// The selection as it was kept before its lookups: members placed by a walk
// from the highest object number, and each element's links found by a walk
// over every link, moved between plain lists.
struct WalkedSelection {
    std::vector<RBDBasicObj*> members;
    std::vector<LinkObj*> from, into, inner;

    static bool In(const std::vector<LinkObj*>& g, const LinkObj* l)
    {
        return std::find(g.begin(), g.end(), l) != g.end();
    }
    static void Out(std::vector<LinkObj*>& g, const LinkObj* l)
    {
        g.erase(std::remove(g.begin(), g.end(), l), g.end());
    }
    void Add(Document& doc, RBDBasicObj& e)
    {
        if (std::find(members.begin(), members.end(), &e) != members.end())
            return;
        members.insert(std::find_if(members.begin(), members.end(),
                                    [&e](const RBDBasicObj* m) {
                                        return e.ElementNumber >= m->ElementNumber;
                                    }),
                       &e);
        Collect(doc, e, true);
    }
    void Remove(Document& doc, RBDBasicObj& e)
    {
        members.erase(std::find(members.begin(), members.end(), &e));
        Collect(doc, e, false);
    }
    void Collect(Document& doc, const RBDBasicObj& e, bool adding)
    {
        for (const auto& owned : doc.Links) {
            LinkObj* l = owned.get();
            const bool starts = l->FromId == e.Id && l->FromKind == e.RefName;
            const bool ends = l->ToId == e.Id && l->ToKind == e.RefName;
            std::vector<LinkObj*>& near = starts ? into : from; // the other end selected
            std::vector<LinkObj*>& own = starts ? from : into;
            if (!starts && !ends)
                continue;
            if (adding) {
                if (In(near, l)) {
                    Out(near, l);
                    inner.push_back(l);
                } else if (!In(own, l) && !In(inner, l)) {
                    own.push_back(l);
                }
            } else if (In(inner, l)) {
                Out(inner, l);
                near.push_back(l);
            } else {
                Out(own, l);
            }
        }
    }
};

// Selecting and unselecting in an order where it matters (links made out of
// number order, a link back to its own start, equal object numbers) leaves
// the members and the three link groups, in their orders, as the walks did;
// so does Select All.
TEST_F(ClipboardCommandsTest, SelectionKeepsTheOrdersTheWalksGave)
{
    OpenPlant();
    Document& doc = Doc();
    windowtest::Connect(doc, *doc.FindBlock(4), *doc.FindBlock(1));
    windowtest::Connect(doc, *doc.FindBlock(3), *doc.FindBlock(3));
    windowtest::Connect(doc, *doc.FindNode(2), *doc.FindBlock(2));
    std::swap(doc.Links[0], doc.Links[7]);
    std::swap(doc.Links[2], doc.Links[9]);
    doc.FindNode(3)->ElementNumber = doc.FindNode(2)->ElementNumber; // two equal numbers

    Selection& sel = editor->Sel();
    sel.Clear();
    WalkedSelection walked;
    auto expectAsWalked = [&](const std::string& step) {
        SCOPED_TRACE(step);
        EXPECT_EQ(sel.Members(), walked.members);
        EXPECT_EQ(sel.LinksFromSelection(), walked.from);
        EXPECT_EQ(sel.LinksIntoSelection(), walked.into);
        EXPECT_EQ(sel.SelectedLinks(), walked.inner);
    };
    const std::vector<std::tuple<bool, char, int>> steps{
        {true, 'B', 2},  {true, 'N', 1},  {true, 'B', 3},  {true, 'N', 3}, {true, 'B', 4},
        {true, 'N', 2},  {false, 'B', 3}, {true, 'B', 1},  {false, 'N', 1}, {true, 'B', 3},
        {false, 'N', 2}, {true, 'N', 1},  {false, 'B', 4}, {true, 'N', 2},  {true, 'B', 4}};
    for (const auto& [add, kind, id] : steps) {
        RBDBasicObj& e = *Element(doc, kind, id);
        if (add) {
            sel.Add(e);
            walked.Add(doc, e);
        } else {
            sel.Remove(e);
            walked.Remove(doc, e);
        }
        expectAsWalked(std::string(add ? "add " : "remove ") + kind + std::to_string(id));
    }

    sel.SelectAll();
    walked = WalkedSelection();
    for (int i = 1; i <= doc.NumBlocks; ++i)
        walked.Add(doc, *doc.FindBlock(i));
    for (int j = 1; j <= doc.NumNodes; ++j)
        walked.Add(doc, *doc.FindNode(j));
    walked.from.clear();
    walked.into.clear();
    walked.inner.clear();
    for (int d = 1; d <= doc.NumLinks; ++d)
        walked.inner.push_back(doc.FindLink(d));
    expectAsWalked("select all");
    EXPECT_EQ(sel.SelectedKind(), "RBDNode");
    EXPECT_EQ(sel.SelectedId(), doc.NumNodes);
}

TEST_F(ClipboardCommandsTest, CutCopiesThenDeletes)
{
    OpenPlant();
    Select({{'B', 2}, {'N', 1}});
    Pick(CutItemId);
    EXPECT_EQ(Clip().ClipboardBlocks.size(), 1u);
    EXPECT_EQ(Clip().ClipboardNodes.size(), 1u);
    EXPECT_EQ(Clip().ClipboardLinks.size(), 1u); // start node -> block 2
    EXPECT_EQ(Doc().NumBlocks, 3);
    EXPECT_EQ(Doc().NumNodes, 2);
    EXPECT_EQ(Doc().NumLinks, 4);
    EXPECT_TRUE(Selected().empty());
    EXPECT_EQ(Doc().DiagramModified, 1);
    EXPECT_EQ(editor->Scene()->FindItem("RBDBlock", 4), nullptr);
    EXPECT_EQ(editor->Scene()->FindItem("RBDLink", 5), nullptr);
    EXPECT_EQ(Enabled(), Union({ModelOpenItems, G3}));
    ExpectConsistent(Doc());

    // Pasted back: the start node is a start node again.
    Pick(PasteItemId);
    EXPECT_EQ(Doc().FindNode(3)->NodeType, NodeTypeStart);
    EXPECT_EQ(Doc().StartNodeId, 3);
    ExpectConsistent(Doc());
}

// A paste taken back (dropped, then deleted while it is still selected) and
// a part of the diagram deleted leave the scene showing exactly the document,
// whether the scene takes the items out one by one or builds what stays anew.
TEST_F(ClipboardCommandsTest, DeletesLeaveTheSceneMirroringTheDocument)
{
    // Blocks 2 and n1 deleted from the plant: blocks 1, 3, 4 become 1, 2, 3,
    // n2 and n3 become n1 (k 1, it lost an input) and n2; of the links, those
    // of block 2 and n1 go and 4, 6, 7, 8 become 1 to 4.
    const DiagramRows partDeleted{
        {{"Pump A", 10, 70}, {"Valve", 10, 50}, {"Pipe", 20, 50}},
        {{NodeTypeConnect, 1, 30, 65}, {NodeTypeEnd, 3, 40, 60}},
        {{'B', 1, 'N', 1}, {'B', 2, 'B', 3}, {'B', 3, 'N', 2}, {'N', 1, 'N', 2}}};
    struct Case {
        const char* what;
        bool paste;       // else blocks 2 and n1 are deleted
        std::size_t rebuildAfter;
    };
    for (const Case& c : {Case{"part, one by one", false, 1000},
                          Case{"part, built anew", false, 1},
                          Case{"paste taken back, one by one", true, 1000},
                          Case{"paste taken back, built anew", true, 1}}) {
        SCOPED_TRACE(c.what);
        editor->Sel().Clear();
        editor->ReplaceDocument(std::make_unique<Document>());
        OpenPlant();
        editor->Scene()->SetRebuildAfterRemovals(c.rebuildAfter);
        // A click on Valve stacks it above the rest: the drawing's order is no
        // longer the order in which the items came into the scene.
        ClickOn(*Doc().FindBlock(3));
        Document expected;
        if (c.paste) {
            Select({{'B', 1}, {'B', 2}, {'N', 2}});
            Pick(CopyItemId);
            QCursor::setPos(vp->mapToGlobal(At(40.3, 30.2)));
            Pick(PasteItemId);
            Move(45.3, 25.2);
            Release(45.3, 25.2);
            Settle();
            ASSERT_EQ(Doc().NumBlocks, 6);
            ExpectSceneMirrors(*editor);
            Build(expected, Plant);
        } else {
            Select({{'B', 2}, {'N', 1}});
            Build(expected, partDeleted);
        }
        const std::vector<const DiagramItem*> labelsBefore = LabelStacking();
        Pick(ClearItemId);
        ExpectConsistent(Doc());
        ExpectSameFile(Doc(), expected);
        ExpectSceneMirrors(*editor);
        // The labels of what stays lie on one another as before.
        const std::vector<const DiagramItem*> labelsAfter = LabelStacking();
        const std::set<const DiagramItem*> staying(labelsAfter.begin(), labelsAfter.end());
        std::vector<const DiagramItem*> stayingBefore;
        for (const DiagramItem* model : labelsBefore)
            if (staying.count(model))
                stayingBefore.push_back(model);
        EXPECT_EQ(labelsAfter, stayingBefore);
        EXPECT_EQ(labelsAfter.size(), Doc().Blocks.size() + Doc().Nodes.size() + Doc().Links.size());
        EXPECT_EQ(editor->Scene()->FindItem("RBDBlock", c.paste ? 5 : 4), nullptr);
        EXPECT_EQ(editor->Scene()->FindItem("RBDNode", c.paste ? 4 : 3), nullptr);
        EXPECT_EQ(editor->Scene()->FindItem("RBDLink", c.paste ? 9 : 5), nullptr);
        // A grid and every other picture that is not an element stays.
        EXPECT_EQ(editor->Grid()->Internal().scene(), editor->Scene());
    }
}

TEST_F(ClipboardCommandsTest, DeletingEveryElementLeavesOnlyTheModelItems)
{
    OpenPlant();
    Select({{'B', 1}});
    Pick(CopyItemId);
    Select({{'B', 1}, {'B', 2}, {'B', 3}, {'B', 4}, {'N', 1}, {'N', 2}, {'N', 3}});
    Pick(ClearItemId);
    EXPECT_EQ(Doc().NumObjects, 0);
    EXPECT_EQ(Doc().NumLinks, 0);
    EXPECT_TRUE(editor->Scene()->ElementItems().empty());
    // Paste stays offered: the clipboard holds a block.
    EXPECT_EQ(Enabled(), Union({G3, G5, G6, G9, G15, Help}));
}

TEST_F(ClipboardCommandsTest, DeleteOneSelectedLink)
{
    OpenPlant();
    editor->Sel().SelectLink(*Doc().FindLink(5));
    menu->EnableItems(MenuGroup::Delete);
    Pick(ClearItemId);
    EXPECT_EQ(Doc().NumLinks, 7);
    EXPECT_EQ(Doc().FindNode(2)->InLinks, 1);
    EXPECT_EQ(Doc().FindLink(5)->FromId, 3); // link 6 moved down
    EXPECT_EQ(Doc().FindLink(5)->LinkSelectedMark, 0);
    EXPECT_EQ(Enabled(), ModelOpenItems);
    ExpectConsistent(Doc());
}

TEST_F(ClipboardCommandsTest, NothingIsPastedOrDeletedWhileAGestureIsUnderWay)
{
    OpenPlant();
    Select({{'B', 1}});
    Pick(CopyItemId);
    for (EditStateValue state : {EditPlacingBlock, EditPlacingNode, EditPlacingLink, EditBusy}) {
        editor->SetEditState(state);
        menu->Selected(ClearItemId);
        menu->Selected(CutItemId);
        menu->Selected(PasteItemId);
        EXPECT_EQ(Doc().NumBlocks, 4);
        EXPECT_EQ(Doc().NumLinks, 8);
        EXPECT_EQ(editor->EditState(), state);
    }
    // The keys are the items' own shortcuts, so the items' groups govern them.
    EXPECT_EQ(menu->ItemById(CutItemId)->shortcut(), QKeySequence(QKeySequence::Cut));
    EXPECT_EQ(menu->ItemById(CopyItemId)->shortcut(), QKeySequence(QKeySequence::Copy));
    EXPECT_EQ(menu->ItemById(PasteItemId)->shortcut(), QKeySequence(QKeySequence::Paste));
    EXPECT_EQ(menu->ItemById(ClearItemId)->shortcut(), QKeySequence(QKeySequence::Delete));
}

TEST_F(ClipboardCommandsTest, NewOpenAndCloseStripPoolsAndPhasesFromTheCopies)
{
    const std::string saved = ProgramDir + "plant.RBD";
    {
        Document plant;
        Build(plant, Plant);
        ASSERT_TRUE(WriteRBDFile(plant, ProgramDir, "plant.RBD").ok);
    }
    for (int command : {NewItemId, OpenItemId, CloseItemId}) {
        SCOPED_TRACE(command);
        OpenPlant();
        Doc().NumPhases = 1;
        RBDBlockObj* pooled = Doc().FindBlock(1);
        pooled->SparePoolName = "Spares";
        pooled->SetPhases(1, nullptr);
        Doc().FindNode(2)->SetPhases(1, nullptr);
        Select({{'B', 1}, {'N', 2}});
        Pick(CopyItemId);
        ASSERT_EQ(Clip().ClipboardBlocks[0]->SparePoolName, "Spares");
        Doc().DiagramModified = 0;
        if (command == OpenItemId)
            filePrompts.answers.push_back(QString::fromStdString(saved));
        Pick(command);
        EXPECT_EQ(Clip().ClipboardBlocks[0]->SparePoolName, "unnamed");
        EXPECT_EQ(Clip().ClipboardBlocks[0]->UsesPhases, 0);
        EXPECT_EQ(Clip().ClipboardNodes[0]->UsesPhases, 0);
        if (command == CloseItemId)
            Pick(NewItemId);
        EXPECT_TRUE(menu->ItemById(PasteItemId)->isEnabled());
        Pick(PasteItemId);
        ClickAt(60.0, 40.0); // drops the group
        const RBDBlockObj* pasted = Doc().FindBlock(Doc().NumBlocks);
        EXPECT_EQ(pasted->SparePoolName, "unnamed");
        EXPECT_EQ(pasted->UsesPhases, 0);
        // Back to an empty diagram for the next command.
        Doc().DiagramModified = 0;
        Pick(CloseItemId);
        Pick(NewItemId);
    }
}

TEST_F(ClipboardCommandsTest, PropertiesOpenTheDialogOfTheOneSelectedElement)
{
    const std::string helpPage = HelpPagePath(ProgramDir, "901");
    WriteFile(helpPage.substr(ProgramDir.size()), "<html/>");
    struct Case {
        std::pair<char, int> element;
        const char* dialog;
    };
    const Case cases[] = {{{'B', 1}, "BlockDetailsBox"},
                          {{'B', 3}, "EventPropBox"},
                          {{'N', 2}, "NodeDetailsBox"},
                          {{'N', 3}, "NodeDetailsBox"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dialog);
        Doc().DiagramModified = 0;
        Pick(CloseItemId);
        Pick(NewItemId);
        OpenPlant();
        Doc().FindBlock(3)->SetEventDefaults();
        dialogSteps.push_back([&](QDialog& d) {
            EXPECT_EQ(editor->EditState(), EditBusy);
            if (QWidget* help = d.findChild<QWidget*>(QStringLiteral("HelpButton"));
                help && c.element.first == 'B' && c.element.second == 1)
                QTest::mouseClick(help, Qt::LeftButton);
            d.reject();
        });
        dialogsRun.clear();
        Select({c.element});
        help.pages.clear();
        Pick(DetailsItemId);
        EXPECT_EQ(dialogsRun, std::vector<std::string>{c.dialog});
        if (c.element == std::pair<char, int>{'B', 1}) {
            EXPECT_EQ(help.pages, QStringList{QString::fromStdString(helpPage)});
        }
        // The element left the selection; the cancelled dialog left the
        // diagram unchanged.
        EXPECT_TRUE(Selected().empty());
        EXPECT_EQ(Element(Doc(), c.element.first, c.element.second)->SelectedMark, 0);
        EXPECT_EQ(Doc().DiagramModified, 0);
        EXPECT_EQ(editor->EditState(), EditIdle);
        EXPECT_EQ(Enabled(), ModelOpenItems);
    }

    // OK marks the diagram changed.
    Select({{'B', 1}});
    ExpectBlockDialog("PumpA");
    Pick(DetailsItemId);
    EXPECT_EQ(Doc().FindBlock(1)->BlockName, "PumpA");
    EXPECT_EQ(Doc().DiagramModified, 1);

    // A link, or more than one element: no dialog, the selection is emptied.
    dialogsRun.clear();
    Select({{'B', 1}, {'B', 2}});
    menu->Selected(DetailsItemId);
    EXPECT_TRUE(dialogsRun.empty());
    EXPECT_TRUE(Selected().empty());
}

TEST_F(ClipboardCommandsTest, DoubleClickOpensThePropertiesRightClickThePopup)
{
    OpenPlant();
    const QPointF c = CentreOf(*Doc().FindBlock(1));
    dialogsRun.clear();
    QTest::mouseDClick(vp, Qt::LeftButton, {}, At(c.x(), c.y()));
    Settle();
    EXPECT_EQ(dialogsRun, std::vector<std::string>{"BlockDetailsBox"});
    EXPECT_TRUE(editor->Sel().Empty());
    EXPECT_EQ(Doc().FindBlock(1)->PositionX, 10.0);
    EXPECT_EQ(Doc().DiagramModified, 0); // the dialog was cancelled
    EXPECT_EQ(editor->EditState(), EditIdle);
    EXPECT_EQ(Enabled(), ModelOpenItems);

    // Right clicks: the entries of what was hit; the pick runs its command.
    std::vector<std::string> shown;
    std::string pick;
    menu->Popup().Exec = [&](QMenu& m, const QPoint&) -> QAction* {
        shown.clear();
        for (QAction* a : m.actions())
            shown.push_back(a->objectName().toStdString());
        return m.findChild<QAction*>(QString::fromStdString(pick));
    };
    pick = "delete";
    ClickOn(*Doc().FindBlock(4), {}, Qt::RightButton);
    Settle();
    EXPECT_EQ(shown, (std::vector<std::string>{"cut", "copy", "paste", "delete", "prop", "zoom"}));
    EXPECT_EQ(Doc().NumBlocks, 3);
    const LinkObj& link = *Doc().FindLink(1); // start node -> block 1
    const QPointF mid((link.Points[0].x + link.Points[5].x) / 2,
                      (link.Points[0].y + link.Points[5].y) / 2);
    ClickAt(mid.x(), mid.y(), {}, Qt::RightButton);
    Settle();
    EXPECT_EQ(shown, (std::vector<std::string>{"delete", "zoom"}));
    EXPECT_EQ(Doc().NumLinks, 5);
    EXPECT_EQ(Doc().FindBlock(1)->InLinks, 0);
    pick = "";
    ClickOn(*Doc().FindNode(1), {}, Qt::RightButton);
    Settle();
    EXPECT_EQ(shown, (std::vector<std::string>{"delete", "prop", "zoom"}));
    ExpectConsistent(Doc());
}

TEST_F(ClipboardCommandsTest, NodeValuesItemShowsAndHides)
{
    OpenPlant();
    Doc().FindNode(2)->AoValue = 0.95;
    Doc().Companion.Zoom = 48.0;
    editor->SetView(0.0, 80.0);
    QAction* item = menu->ItemById(AoItemId);
    Pick(AoItemId);
    EXPECT_EQ(Doc().Flags.NodeAoShown, 1);
    EXPECT_EQ(item->text(), "&Hide Node Ao Values");
    EXPECT_TRUE(Doc().FindNode(2)->AoShown);
    EXPECT_FALSE(Doc().FindNode(1)->AoShown); // never on the start node
    EXPECT_EQ(Doc().DiagramModified, 0);
    Pick(AoItemId);
    EXPECT_EQ(Doc().Flags.NodeAoShown, 0);
    EXPECT_EQ(item->text(), "&Show Node Ao Values");
    EXPECT_FALSE(Doc().FindNode(2)->AoShown);
}

// ---- the right-click menu ------------------------------------------------------------------

std::string Names(const std::vector<PopupEntry>& entries)
{
    std::string text;
    for (const PopupEntry& e : entries)
        text += (text.empty() ? "" : " ") + e.Name + (e.Enabled ? "" : "(grey)");
    return text;
}

TEST(PopupEntriesTest, EntriesByClickKind)
{
    PopupConditions none;
    PopupConditions some;
    some.ClipboardFilled = true;
    some.NumObjects = 3;
    some.NodeAoAvailable = true;
    struct Case {
        int kind;
        const PopupConditions* c;
        const char* entries;
    };
    const Case cases[] = {
        {PopupBackground, &none, "block node link event zoom prefs sim(grey)"},
        {PopupBackground, &some, "block node link event paste zoom prefs sim nodeAo"},
        {PopupBlock, &none, "cut copy paste(grey) delete prop zoom"},
        {PopupConnectNode, &some, "cut copy paste delete prop zoom"},
        {PopupLink, &some, "delete zoom"},
        {PopupMultiple, &none, "cut copy paste(grey) delete zoom print"},
        {PopupTerminalNode, &some, "delete prop zoom"},
        {0, &some, ""},
        {7, &some, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Names(PopupEntries(c.kind, *c.c)), c.entries) << c.kind;

    const std::vector<PopupEntry> background = PopupEntries(PopupBackground, some);
    std::vector<std::string> labels;
    for (const PopupEntry& e : background)
        labels.push_back(e.Label);
    EXPECT_EQ(labels, (std::vector<std::string>{"Add Block", "Add Node", "Add Link", "Add Event",
                                                "Paste", "Center-Zoom", "Preferences",
                                                "Simulate", "Show Node Ao Values"}));
    some.NodeAoShown = true;
    EXPECT_EQ(PopupEntries(PopupBackground, some).back().Label, "Hide Node Ao Values");
    EXPECT_EQ(PopupEntries(PopupMultiple, some).back().Label, "Print Selected");
    EXPECT_EQ(PopupEntries(PopupBlock, some)[4].Label, "Properties");
}

class PopupMenuTest : public ClipboardCommandsTest {
protected:
    // Picks the entry with this name when the menu shows; notes what it showed.
    void PickEntry(const std::string& name)
    {
        menu->Popup().Exec = [this, name](QMenu& m, const QPoint&) -> QAction* {
            shown.clear();
            for (QAction* a : m.actions())
                shown.push_back(a->objectName().toStdString());
            EXPECT_TRUE(menu->Popup().PopupActive());
            return m.findChild<QAction*>(QString::fromStdString(name));
        };
    }
    std::vector<std::string> shown;
};

TEST_F(PopupMenuTest, EntriesRunTheMenuCommands)
{
    OpenPlant();
    Select({{'B', 1}});
    PickEntry("copy");
    menu->Popup().ShowPopupMenu(PopupBlock, {}, {});
    EXPECT_EQ(shown, (std::vector<std::string>{"cut", "copy", "paste", "delete", "prop", "zoom"}));
    EXPECT_TRUE(editor->Clip().Filled());
    EXPECT_FALSE(menu->Popup().PopupActive());

    PickEntry("delete");
    menu->Popup().ShowPopupMenu(PopupBlock, {}, {});
    EXPECT_EQ(Doc().NumBlocks, 3);

    PickEntry("paste");
    menu->Popup().ShowPopupMenu(PopupBackground, {}, {});
    EXPECT_EQ(Doc().NumBlocks, 4);
    EXPECT_EQ(Doc().FindBlock(4)->BlockName, "Pump A");

    // Nothing picked: nothing runs.
    menu->Popup().Exec = [](QMenu&, const QPoint&) -> QAction* { return nullptr; };
    menu->Popup().ShowPopupMenu(PopupBlock, {}, {});
    EXPECT_EQ(Doc().NumBlocks, 4);
}

TEST_F(PopupMenuTest, ASecondRightClickWhileTheMenuWaitsDoesNothing)
{
    OpenPlant();
    int shows = 0;
    menu->Popup().Exec = [&](QMenu&, const QPoint&) -> QAction* {
        ++shows;
        menu->Popup().ShowPopupMenu(PopupBackground, {}, {});
        return nullptr;
    };
    menu->Popup().ShowPopupMenu(PopupBackground, {}, {});
    EXPECT_EQ(shows, 1);
}

TEST_F(PopupMenuTest, NodeValuesEntryRelabelsTheMainMenuItem)
{
    OpenPlant();
    Doc().NodeAoAvailable = 1;
    PickEntry("nodeAo");
    menu->Popup().ShowPopupMenu(PopupBackground, {}, {});
    EXPECT_EQ(shown.back(), "nodeAo");
    EXPECT_EQ(Doc().Flags.NodeAoShown, 1);
    EXPECT_EQ(menu->ItemById(AoItemId)->text(), "&Hide Node Ao Values");
}

TEST_F(PopupMenuTest, CenterZoomCentresTheClickedPoint)
{
    OpenPlant();
    struct Case {
        const char* button; // null: Cancel
        QPointF point;
        double zoom;
        double x;
        double y;
    };
    const Case cases[] = {
        {"60RadButton", {60.0, 40.0}, 72.0, 24.0, 40.0 + 0.33 * 72.0},
        {nullptr, {50.0, 30.0}, 72.0, 14.0, 30.0 + 0.33 * 72.0}, // old zoom, still centred
        {"20RadButton", {3.0, 40.0}, 24.0, 0.0, 40.0 + 0.33 * 24.0}, // the left edge holds
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button ? c.button : "Cancel");
        Select({{'B', 1}});
        dialogsRun.clear();
        dialogSteps.push_back([&](QDialog& d) {
            if (!c.button) {
                d.reject();
                return;
            }
            if (auto* b = d.findChild<QAbstractButton*>(QString::fromLatin1(c.button)))
                b->click();
            if (auto* ok = d.findChild<QAbstractButton*>(QStringLiteral("OKButton")))
                ok->click();
        });
        PickEntry("zoom");
        menu->Popup().ShowPopupMenu(PopupBlock, c.point, {});
        EXPECT_EQ(dialogsRun, std::vector<std::string>{"ZoomBox"});
        EXPECT_EQ(Doc().Companion.Zoom, c.zoom);
        EXPECT_DOUBLE_EQ(Doc().Companion.ViewOriginX, c.x);
        EXPECT_DOUBLE_EQ(Doc().Companion.ViewOriginY, c.y);
        EXPECT_TRUE(Selected().empty());
        EXPECT_EQ(editor->EditState(), EditIdle);
    }
}

} // namespace
