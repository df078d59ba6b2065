#pragma once
// Diagrams for the clipboard tests, written as tables and built directly through
// the model, so a diagram that went through copy, paste or delete can be held
// against the one it should have become.

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "WindowTestSupport.h"
#include "editor/DiagramItems.h"
#include "editor/DiagramScene.h"
#include "files/RBDFile.h"
#include "model/Block.h"
#include "model/Document.h"
#include "model/Link.h"
#include "model/Node.h"
#include "model/Topology.h"

namespace kelvor::cliptest {

struct BlockRow {
    std::string name;
    double x = 0.0;
    double y = 0.0;
};

struct NodeRow {
    int type = NodeTypeConnect;
    int k = 0;
    double x = 0.0;
    double y = 0.0;
};

// A link from ('B' block | 'N' node, number) to (kind, number).
struct LinkRow {
    char fromKind;
    int from;
    char toKind;
    int to;
};

struct DiagramRows {
    std::vector<BlockRow> blocks;
    std::vector<NodeRow> nodes;
    std::vector<LinkRow> links;
};

// Start node n1 feeds blocks 1..3; blocks 1 and 2 meet in the 2-of-2 node n2,
// block 3 goes through block 4; n2 and block 4 end at the end node n3.
inline const DiagramRows Plant{
    {{"Pump A", 10, 70}, {"Pump B", 10, 60}, {"Valve", 10, 50}, {"Pipe", 20, 50}},
    {{NodeTypeStart, 0, 2, 60}, {NodeTypeConnect, 2, 30, 65}, {NodeTypeEnd, 3, 40, 60}},
    {{'N', 1, 'B', 1},
     {'N', 1, 'B', 2},
     {'N', 1, 'B', 3},
     {'B', 1, 'N', 2},
     {'B', 2, 'N', 2},
     {'B', 3, 'B', 4},
     {'B', 4, 'N', 3},
     {'N', 2, 'N', 3}}};

// The plant after its blocks 1 and 2 and node n2 were copied and pasted with
// the offset (dx, dy): block 5 from block 2, block 6 from block 1, node 4 from
// n2, with the two links into n2.
inline DiagramRows PlantWithPastedPair(double dx, double dy)
{
    DiagramRows rows = Plant;
    rows.blocks.push_back({"Pump B", 10 + dx, 60 + dy});
    rows.blocks.push_back({"Pump A", 10 + dx, 70 + dy});
    rows.nodes.push_back({NodeTypeConnect, 2, 30 + dx, 65 + dy});
    rows.links.push_back({'B', 6, 'N', 4});
    rows.links.push_back({'B', 5, 'N', 4});
    return rows;
}

inline RBDBasicObj* Element(Document& doc, char kind, int id)
{
    return kind == 'B' ? static_cast<RBDBasicObj*>(doc.FindBlock(id))
                       : static_cast<RBDBasicObj*>(doc.FindNode(id));
}

// Builds the rows into an empty document as the editor leaves placed elements.
inline void Build(Document& doc, const DiagramRows& rows)
{
    for (const BlockRow& r : rows.blocks) {
        RBDBlockObj& b = doc.NewBlock();
        BlockDataRecord data = DefaultBlockTemplateData();
        data.Texts[BlockDataRecord::TextBlockName] = r.name;
        b.SetBlockData(data);
        b.SetLinksAndPosition(0, 0, r.x, r.y);
    }
    for (const NodeRow& r : rows.nodes) {
        RBDNodeObj& n = doc.NewNode();
        n.SetType(r.type);
        if (r.type == NodeTypeStart) {
            doc.HasStartNode = 1;
            doc.StartNodeId = n.Id;
            n.SetNumber(-1);
        } else if (r.type == NodeTypeEnd) {
            doc.HasEndNode = 1;
            doc.EndNodeId = n.Id;
            n.SetNumber(-2);
        } else {
            n.SetNumber(n.Id);
        }
        n.SetK(r.k);
        n.SetPosition(r.x, r.y);
    }
    for (const LinkRow& r : rows.links) {
        RBDBasicObj* from = Element(doc, r.fromKind, r.from);
        RBDBasicObj* to = Element(doc, r.toKind, r.to);
        windowtest::Connect(doc, *from, *to);
        if (r.fromKind == 'B' && r.toKind == 'N')
            static_cast<RBDBlockObj*>(from)->SetConnectsToNode(1);
    }
    for (const auto& n : doc.Nodes)
        n->BuildInLinkList();
    doc.DiagramModified = 0;
}

// The selection of these elements.
inline std::vector<RBDBasicObj*> Members(Document& doc, const std::vector<std::pair<char, int>>& ids)
{
    std::vector<RBDBasicObj*> picked;
    for (auto [kind, id] : ids)
        picked.push_back(Element(doc, kind, id));
    return picked;
}

// Numbers dense from 1 in every kind, object numbers following, start and end
// node numbers right, in-link lists as the links say, and the model's path
// analysis content with the links.
inline void ExpectConsistent(Document& doc)
{
    ASSERT_EQ(static_cast<int>(doc.Blocks.size()), doc.NumBlocks);
    ASSERT_EQ(static_cast<int>(doc.Nodes.size()), doc.NumNodes);
    ASSERT_EQ(static_cast<int>(doc.Links.size()), doc.NumLinks);
    EXPECT_EQ(doc.NumObjects, doc.NumBlocks + doc.NumNodes);
    for (int i = 1; i <= doc.NumBlocks; ++i) {
        ASSERT_NE(doc.FindBlock(i), nullptr) << "block " << i;
        EXPECT_EQ(doc.FindBlock(i)->ElementNumber, i);
    }
    int starts = 0;
    int ends = 0;
    for (int j = 1; j <= doc.NumNodes; ++j) {
        RBDNodeObj* n = doc.FindNode(j);
        ASSERT_NE(n, nullptr) << "node " << j;
        EXPECT_EQ(n->ElementNumber, doc.NumBlocks + j);
        if (n->NodeType == NodeTypeStart) {
            ++starts;
            EXPECT_EQ(doc.StartNodeId, j);
        }
        if (n->NodeType == NodeTypeEnd) {
            ++ends;
            EXPECT_EQ(doc.EndNodeId, j);
        }
        const std::vector<int> kept = n->InLinkList;
        n->BuildInLinkList();
        EXPECT_EQ(kept, n->InLinkList) << "node " << j;
    }
    EXPECT_EQ(doc.HasStartNode, starts);
    EXPECT_EQ(doc.HasEndNode, ends);
    if (!starts) {
        EXPECT_EQ(doc.StartNodeId, NoNodeId);
    }
    if (!ends) {
        EXPECT_EQ(doc.EndNodeId, NoNodeId);
    }
    for (int d = 1; d <= doc.NumLinks; ++d) {
        const LinkObj* l = doc.FindLink(d);
        ASSERT_NE(l, nullptr) << "link " << d;
        EXPECT_NE(doc.FindElement(l->FromKind, l->FromId), nullptr) << "link " << d;
        EXPECT_NE(doc.FindElement(l->ToKind, l->ToId), nullptr) << "link " << d;
    }
    for (auto& b : doc.Blocks)
        b->BuildDownstreamFromLinks();
    for (auto& n : doc.Nodes)
        n->BuildDownstreamFromLinks();
    std::ostringstream diagnostics;
    EXPECT_FALSE(AnalyzePaths(doc, diagnostics));
    EXPECT_EQ(diagnostics.str(), "");
}

// The scene shows exactly the document: one item per block, node and link
// and none for anything else, stacked in the drawing's order, each block and
// node where it lies, each link from its start's anchor to its end's, and
// every item with its label item beside it.
inline void ExpectSceneMirrors(Editor& editor)
{
    const Document& doc = editor.Doc();
    const DiagramScene& scene = *editor.Scene();
    std::vector<const DiagramItem*> drawn;
    for (const DiagramItem* item : doc.ChildOrder)
        if (item != doc.DefaultBlock.get())
            drawn.push_back(item);
    ASSERT_EQ(drawn.size(), doc.Blocks.size() + doc.Nodes.size() + doc.Links.size());
    std::vector<const DiagramItem*> shown;
    for (const ElementItem* item : scene.ElementItems())
        shown.push_back(&item->Model());
    EXPECT_EQ(shown, drawn) << "the items and their stacking";
    std::size_t elements = 0;
    std::size_t labels = 0;
    for (const QGraphicsItem* item : scene.items()) {
        elements += dynamic_cast<const ElementItem*>(item) != nullptr;
        labels += dynamic_cast<const LabelLayerItem*>(item) != nullptr;
    }
    EXPECT_EQ(elements, drawn.size());
    EXPECT_EQ(labels, drawn.size());
    for (const DiagramItem* model : drawn) {
        const std::string name = model->RefName + " " + std::to_string(model->Id);
        const ElementItem* item = scene.FindItem(model->RefName, model->Id);
        ASSERT_NE(item, nullptr) << name;
        EXPECT_EQ(&item->Model(), model) << name;
        EXPECT_FALSE(item->InHand()) << name;
        ASSERT_NE(item->LabelLayer(), nullptr) << name;
        EXPECT_EQ(item->LabelLayer()->pos(), item->pos()) << name;
        if (const auto* link = dynamic_cast<const LinkObj*>(model)) {
            const RBDBasicObj* from = doc.FindElement(link->FromKind, link->FromId);
            const RBDBasicObj* to = doc.FindElement(link->ToKind, link->ToId);
            ASSERT_TRUE(from && to) << name;
            const Point a = AnchorOf(*from);
            const Point b = AnchorOf(*to);
            EXPECT_EQ(link->Points[0].x, a.x) << name;
            EXPECT_EQ(link->Points[0].y, a.y) << name;
            EXPECT_EQ(link->Points[5].x, b.x) << name;
            EXPECT_EQ(link->Points[5].y, b.y) << name;
            const QRectF box = item->sceneBoundingRect();
            EXPECT_TRUE(box.contains(WorldToScene(a.x, a.y))) << name;
            EXPECT_TRUE(box.contains(WorldToScene(b.x, b.y))) << name;
        } else {
            const auto& element = static_cast<const RBDBasicObj&>(*model);
            EXPECT_EQ(item->pos(), WorldToScene(element.PositionX, element.PositionY)) << name;
        }
    }
}

// The diagram file of each; equal files mean equal diagrams.
inline void ExpectSameFile(Document& actual, Document& expected)
{
    EXPECT_EQ(DiagramFileText(actual), DiagramFileText(expected));
}

} // namespace kelvor::cliptest
