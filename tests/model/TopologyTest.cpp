#include "model/Topology.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <map>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "model/Block.h"
#include "model/Document.h"
#include "model/Link.h"
#include "model/Node.h"
#include "model/RunHooks.h"
#include "platform/text/Utf8Text.h"

#include "ModelFixtures.h"

namespace kelvor {
namespace {

using Entries = std::vector<std::pair<int, int>>; // (object number, link)

class Topology : public ::testing::Test {
protected:
    RBDNodeObj& Node(int type, const std::string& name) { return test::AddNode(doc, type, 1, name); }
    RBDBlockObj& Block(const std::string& name) { return test::AddBlock(doc, name); }
    int Link(RBDBasicObj& from, RBDBasicObj& to) { return test::AddLink(doc, from, to); }
    // Downstream lists from the links, as Simulate builds them first.
    void Prepare() { test::BuildDownstreamLists(doc); }
    LoopElement Analyze()
    {
        Prepare();
        return AnalyzePaths(doc, diag);
    }
    static Entries Downstream(const RBDBasicObj& e)
    {
        EXPECT_EQ(e.DownstreamNodes.size(), static_cast<std::size_t>(e.DownstreamCount));
        EXPECT_EQ(e.DownstreamLinks.size(), static_cast<std::size_t>(e.DownstreamCount));
        Entries out;
        for (std::size_t i = 0; i < e.DownstreamNodes.size() && i < e.DownstreamLinks.size(); ++i)
            out.emplace_back(e.DownstreamNodes[i], e.DownstreamLinks[i]);
        return out;
    }
    int Num(const RBDNodeObj& n) const { return doc.NumBlocks + n.Id; }

    Document doc;
    std::ostringstream diag;
};

TEST_F(Topology, OneBlockBetweenStartAndEnd)
{
    RBDNodeObj& s = Node(NodeTypeStart, "start");
    RBDNodeObj& e = Node(NodeTypeEnd, "end");
    RBDBlockObj& b = Block("b");
    Link(s, b);
    const int l2 = Link(b, e);
    EXPECT_FALSE(Analyze());
    EXPECT_EQ(Downstream(b), (Entries{{Num(e), l2}}));
    // Start and end are not analysed: the start keeps the list built from its links.
    EXPECT_EQ(s.DownstreamNodes, std::vector<int>{b.ElementNumber});
    EXPECT_TRUE(s.DownstreamLinks.empty());
    EXPECT_EQ(e.InLinkList, std::vector<int>{l2});
    EXPECT_TRUE(s.InLinkList.empty());
    EXPECT_TRUE(diag.str().empty());
}

TEST_F(Topology, SeriesBlocksNameTheNodeThroughTheLastLink)
{
    RBDNodeObj& n0 = Node(NodeTypeConnect, "n0");
    RBDNodeObj& n1 = Node(NodeTypeConnect, "n1");
    RBDNodeObj& n2 = Node(NodeTypeConnect, "n2");
    RBDBlockObj& b1 = Block("b1");
    RBDBlockObj& b2 = Block("b2");
    Link(n1, b1);
    Link(b1, b2);
    const int into = Link(b2, n2);
    Link(n0, n2); // a second input, so n1 does not pass through n2
    EXPECT_FALSE(Analyze());
    EXPECT_EQ(Downstream(b1), (Entries{{Num(n2), into}}));
    EXPECT_EQ(Downstream(b2), (Entries{{Num(n2), into}}));
    EXPECT_EQ(Downstream(n1), (Entries{{Num(n2), into}}));
}

// A nested diagram: n1 passes through n2, n4 and n3 (each has all its inputs
// from n1's paths); n2 passes through n4 only.
TEST_F(Topology, NestedNodesInVisitingOrder)
{
    RBDNodeObj& s = Node(NodeTypeStart, "start");
    RBDNodeObj& e = Node(NodeTypeEnd, "end");
    RBDNodeObj& n1 = Node(NodeTypeConnect, "n1");
    RBDNodeObj& n2 = Node(NodeTypeConnect, "n2");
    RBDNodeObj& n3 = Node(NodeTypeConnect, "n3");
    RBDNodeObj& n4 = Node(NodeTypeConnect, "n4");
    RBDBlockObj& ba = Block("ba");
    RBDBlockObj& b1 = Block("b1");
    RBDBlockObj& b2 = Block("b2");
    RBDBlockObj& b3 = Block("b3");
    RBDBlockObj& b4 = Block("b4");
    RBDBlockObj& b5 = Block("b5");
    Link(s, ba);                 // 1
    const int l2 = Link(ba, n1); // 2
    Link(n1, b1);                // 3
    const int l4 = Link(b1, n2); // 4
    Link(n1, b2);                // 5
    const int l6 = Link(b2, n3); // 6
    Link(n2, b3);                // 7
    const int l8 = Link(b3, n4); // 8
    const int l9 = Link(n2, n4); // 9
    Link(n2, b4);                // 10
    const int l11 = Link(b4, n3); // 11
    Link(n4, b5);                 // 12
    const int l13 = Link(b5, n3); // 13
    const int l14 = Link(n3, e);  // 14

    EXPECT_FALSE(Analyze());
    EXPECT_EQ(Downstream(n4), (Entries{{Num(n3), l13}}));
    EXPECT_EQ(Downstream(n3), (Entries{{Num(e), l14}}));
    // Depth first: through b3 and the direct link into n4, on through n4 to n3,
    // and only then b4 into n3.
    EXPECT_EQ(Downstream(n2), (Entries{{Num(n3), l13}, {Num(n3), l11}}));
    EXPECT_EQ(Downstream(n1), (Entries{{Num(e), l14}}));
    EXPECT_EQ(Downstream(ba), (Entries{{Num(n1), l2}}));
    EXPECT_EQ(Downstream(b1), (Entries{{Num(n2), l4}}));
    EXPECT_EQ(Downstream(b2), (Entries{{Num(n3), l6}}));
    EXPECT_EQ(Downstream(b3), (Entries{{Num(n4), l8}}));
    EXPECT_EQ(Downstream(b4), (Entries{{Num(n3), l11}}));
    EXPECT_EQ(Downstream(b5), (Entries{{Num(n3), l13}}));
    EXPECT_EQ(n3.InLinkList, (std::vector<int>{l6, l11, l13}));
    EXPECT_EQ(n4.InLinkList, (std::vector<int>{l8, l9}));
}

TEST_F(Topology, RingOfBlocksIsFoundAtTheHigherBlock)
{
    RBDNodeObj& s = Node(NodeTypeStart, "start");
    RBDBlockObj& b1 = Block("first");
    RBDBlockObj& b2 = Block("second");
    Link(b1, b2);
    Link(b2, b1);
    Prepare();
    s.InLinkList = {42}; // in-link lists are not rebuilt after a cycle
    b1.DownstreamLinks = {9};

    const LoopElement loop = AnalyzePaths(doc, diag);
    ASSERT_TRUE(loop);
    EXPECT_EQ(loop.Kind, "RBDBlock");
    EXPECT_EQ(loop.Id, b2.Id);
    EXPECT_EQ(loop.Name, "second");
    // Elements after the one where the cycle was found keep their lists.
    EXPECT_EQ(Downstream(b1), (Entries{{b2.ElementNumber, 9}}));
    EXPECT_EQ(s.InLinkList, std::vector<int>{42});
}

TEST_F(Topology, CycleThroughNodesFedOnlyFromTheCycle)
{
    // n1 has an input from the start's path and one from the cycle; n2 only
    // the one from n1. From n2 the visit stops at n1; from n1 it comes back.
    RBDNodeObj& s = Node(NodeTypeStart, "start");
    RBDNodeObj& n1 = Node(NodeTypeConnect, "n1");
    RBDNodeObj& n2 = Node(NodeTypeConnect, "n2");
    RBDBlockObj& a = Block("a");
    RBDBlockObj& b = Block("b");
    RBDBlockObj& c = Block("c");
    Link(s, a);
    Link(a, n1);
    Link(n1, b);
    Link(b, n2);
    Link(n2, c);
    const int back = Link(c, n1);
    Prepare();
    c.DownstreamLinks = {4};

    const LoopElement loop = AnalyzePaths(doc, diag);
    ASSERT_TRUE(loop);
    EXPECT_EQ(loop.Kind, "RBDNode");
    EXPECT_EQ(loop.Id, n1.Id);
    EXPECT_EQ(loop.Name, "n1");
    EXPECT_EQ(Downstream(n2), (Entries{{Num(n1), back}}));
    EXPECT_EQ(Downstream(c), (Entries{{Num(n1), 4}})); // not reached: the analysis stopped
}

// A cycle through two connect nodes that each have an input from outside it:
// no visit comes back to where it started, yet a lost path would go round.
TEST_F(Topology, CycleThroughNodesWithOutsideInputsIsFound)
{
    RBDNodeObj& s = Node(NodeTypeStart, "start");
    RBDNodeObj& n1 = Node(NodeTypeConnect, "n1");
    RBDNodeObj& n2 = Node(NodeTypeConnect, "n2");
    RBDBlockObj& feed = Block("feed");
    RBDBlockObj& x1 = Block("x1");
    RBDBlockObj& x2 = Block("x2");
    RBDBlockObj& b12 = Block("b12");
    RBDBlockObj& b21 = Block("b21");
    Link(s, feed);
    Link(feed, x1);
    Link(feed, x2);
    Link(x1, n1);
    Link(x2, n2);
    Link(n1, b12);
    Link(b12, n2);
    Link(n2, b21);
    Link(b21, n1);
    Prepare();
    n1.InLinkList = {42}; // in-link lists are not rebuilt after a cycle

    const LoopElement loop = AnalyzePaths(doc, diag);
    ASSERT_TRUE(loop);
    // The first element on the cycle in the order of the visits: the higher node.
    EXPECT_EQ(loop.Kind, "RBDNode");
    EXPECT_EQ(loop.Id, n2.Id);
    EXPECT_EQ(loop.Name, "n2");
    EXPECT_EQ(n1.InLinkList, std::vector<int>{42});
}

// Which element a cycle that no visit comes back to is told by: nodes before
// blocks, the highest number first; elements merely upstream or downstream of
// the cycle are never named; the start node only when nothing else is on one.
TEST_F(Topology, CycleIsToldByItsFirstElementInVisitingOrder)
{
    struct Case {
        const char* name;
        std::vector<std::pair<const char*, int>> nodes; // name, type
        std::vector<const char*> blocks;
        std::vector<std::pair<const char*, const char*>> links;
        const char* named;
    };
    const Case cases[] = {
        {"blocks only between the nodes, the higher node named",
         {{"s", NodeTypeStart}, {"p", NodeTypeConnect}, {"q", NodeTypeConnect},
          {"after", NodeTypeConnect}, {"e", NodeTypeEnd}},
         {"a", "b", "c", "d", "f", "g"},
         {{"s", "a"}, {"a", "b"}, {"a", "c"}, {"b", "p"}, {"c", "q"}, {"p", "d"}, {"d", "q"},
          {"q", "f"}, {"f", "p"}, {"q", "g"}, {"g", "after"}, {"after", "e"}},
         "q"},
        {"a start node linked back to itself",
         {{"s", NodeTypeStart}, {"e", NodeTypeEnd}},
         {"a"},
         {{"s", "a"}, {"a", "e"}, {"s", "s"}},
         "s"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Document d;
        std::map<std::string, RBDBasicObj*> at;
        for (const char* name : c.blocks)
            at[name] = &test::AddBlock(d, name);
        for (const auto& [name, type] : c.nodes)
            at[name] = &test::AddNode(d, type, 1, name);
        for (const auto& [from, to] : c.links)
            test::AddLink(d, *at[from], *at[to]);
        test::BuildDownstreamLists(d);
        std::ostringstream out;
        const LoopElement loop = AnalyzePaths(d, out);
        ASSERT_TRUE(loop);
        EXPECT_EQ(loop.Name, c.named);
        EXPECT_EQ(loop.Kind, "RBDNode");
    }
}

TEST_F(Topology, TwoLinksBetweenTheSameNodesKeepTheirOwnNumbers)
{
    RBDNodeObj& s = Node(NodeTypeStart, "start");
    RBDNodeObj& e = Node(NodeTypeEnd, "end");
    RBDNodeObj& n1 = Node(NodeTypeConnect, "n1");
    RBDNodeObj& n2 = Node(NodeTypeConnect, "n2");
    RBDBlockObj& feed = Block("feed");
    RBDBlockObj& x = Block("x");
    RBDBlockObj& y = Block("y");
    Link(s, feed);
    Link(feed, x);
    Link(feed, y);
    const int feedsN1 = Link(x, n1);
    const int first = Link(n1, n2);
    const int second = Link(n1, n2);
    const int other = Link(y, n2);
    const int out = Link(n2, e);
    n2.SetK(2);
    EXPECT_FALSE(Analyze());
    EXPECT_EQ(Downstream(n1), (Entries{{Num(n2), second}, {Num(n2), first}}));
    EXPECT_EQ(n2.InLinkList, (std::vector<int>{first, second, other}));

    // n1 going down takes two of n2's three inputs: with k = 2, n2 goes down.
    class Run : public RunHooks {
    public:
        RunPathState& Paths() override { return paths; }
        double SimTime() const override { return 0.0; }
        void EndNodeDown(RBDNodeObj&) override { ++downs; }
        void EndNodeRestored(RBDNodeObj&) override {}
        void EndNodeLostForGood(RBDNodeObj&) override {}
        RunPathState paths;
        int downs = 0;
    } run;
    run.paths.ResetLinkCounts(doc.NumLinks);
    for (auto& n : doc.Nodes) {
        n->InitForRun(run);
        n->ResetForRun(run);
    }
    n1.PathLost(run, feedsN1);
    EXPECT_EQ(n2.NodeStatus, NodeDown);
    EXPECT_EQ(run.paths.GoodCount(out), 0);
    EXPECT_EQ(run.downs, 1);
}

TEST_F(Topology, ADownstreamEntryOfZeroIsReportedAndSkipped)
{
    RBDNodeObj& n0 = Node(NodeTypeConnect, "n0");
    RBDNodeObj& n1 = Node(NodeTypeConnect, "n1");
    RBDNodeObj& n2 = Node(NodeTypeConnect, "n2");
    RBDBlockObj& b = Block("pump");
    Link(n1, b);
    const int into = Link(b, n2);
    Link(n0, n2);
    b.AdjustLinkCount(1); // an out-link that no link stands for
    Prepare();
    EXPECT_EQ(b.DownstreamNodes, (std::vector<int>{Num(n2), 0}));
    EXPECT_FALSE(AnalyzePaths(doc, diag));
    EXPECT_EQ(Downstream(b), (Entries{{Num(n2), into}}));
    EXPECT_EQ(Downstream(n1), (Entries{{Num(n2), into}}));
    // Reported once from the block's own analysis and once from n1's.
    EXPECT_EQ(diag.str(), "pump ObjNum=1\npump ObjNum=1\n");
}

TEST_F(Topology, DiagnosticShowsControlCharactersOfANameVisibly)
{
    RBDNodeObj& n0 = Node(NodeTypeConnect, "n0");
    RBDNodeObj& n2 = Node(NodeTypeConnect, "n2");
    RBDBlockObj& b = Block("pu\x1B[2Jmp");
    Link(n0, b);
    Link(b, n2);
    b.AdjustLinkCount(1); // an out-link that no link stands for
    EXPECT_FALSE(Analyze());
    EXPECT_EQ(diag.str(), "pu\xEF\xBF\xBD[2Jmp ObjNum=1\npu\xEF\xBF\xBD[2Jmp ObjNum=1\n");
}

TEST_F(Topology, OnePassDownstreamListsAreThoseOfEachElement)
{
    std::map<std::string, RBDBasicObj*> at;
    for (const auto& [name, type] : {std::pair{"s", NodeTypeStart}, {"e", NodeTypeEnd},
                                     {"n1", NodeTypeConnect}, {"n2", NodeTypeConnect}})
        at[name] = &Node(type, name);
    for (const char* name : {"a", "b", "c"})
        at[name] = &Block(name);
    // Two links between the same two elements, a block feeding a block.
    for (const auto& [from, to] : {std::pair{"s", "a"}, {"a", "n1"}, {"n1", "b"}, {"n1", "c"},
                                   {"b", "n2"}, {"b", "n2"}, {"c", "b"}, {"n2", "e"}})
        Link(*at[from], *at[to]);
    RBDBasicObj& b = *at["b"];
    RBDBasicObj& c = *at["c"];
    const int n2 = Num(static_cast<RBDNodeObj&>(*at["n2"]));
    c.AdjustLinkCount(1); // an out-link that no link stands for
    auto lists = [this] {
        std::vector<std::pair<int, std::vector<int>>> all;
        for (auto& x : doc.Blocks)
            all.emplace_back(x->DownstreamCount, x->DownstreamNodes);
        for (auto& x : doc.Nodes)
            all.emplace_back(x->DownstreamCount, x->DownstreamNodes);
        return all;
    };
    test::BuildDownstreamLists(doc);
    const auto each = lists();
    for (auto& x : doc.Blocks)
        x->SetDownstream(0, {}, {});
    for (auto& x : doc.Nodes)
        x->SetDownstream(0, {}, {});
    BuildDownstreamLists(doc);
    EXPECT_EQ(lists(), each);
    EXPECT_EQ(b.DownstreamNodes, (std::vector<int>{n2, n2}));
    EXPECT_EQ(c.DownstreamNodes, (std::vector<int>{b.ElementNumber, 0}));
}

// Groups of four blocks, each group a node, the groups in series: every
// block enters its group's node, and every group's node feeds the rest of
// the series alone, so its path enters the end node through the last link.
TEST_F(Topology, LongSeriesOfGroupsPassesEachNodeOnToTheEnd)
{
    constexpr int kGroups = 150;
    std::vector<RBDBlockObj*> blocks;
    for (int i = 0; i < 4 * kGroups; ++i)
        blocks.push_back(&Block("b" + std::to_string(i)));
    RBDNodeObj& s = Node(NodeTypeStart, "start");
    RBDNodeObj& e = Node(NodeTypeEnd, "end");
    std::vector<RBDNodeObj*> joins;
    std::vector<std::vector<int>> into(kGroups);
    RBDBasicObj* feed = &s;
    for (int g = 0; g < kGroups; ++g) {
        RBDNodeObj& join = Node(NodeTypeConnect, "n" + std::to_string(g));
        join.SetK(2);
        for (int i = 0; i < 4; ++i) {
            Link(*feed, *blocks[static_cast<std::size_t>(4 * g + i)]);
            into[static_cast<std::size_t>(g)].push_back(
                Link(*blocks[static_cast<std::size_t>(4 * g + i)], join));
        }
        joins.push_back(&join);
        feed = &join;
    }
    const int last = Link(*feed, e);
    EXPECT_FALSE(Analyze());
    for (int g = 0; g < kGroups; ++g) {
        SCOPED_TRACE(g);
        const RBDNodeObj& join = *joins[static_cast<std::size_t>(g)];
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(Downstream(*blocks[static_cast<std::size_t>(4 * g + i)]),
                      (Entries{{Num(join), into[static_cast<std::size_t>(g)][static_cast<std::size_t>(i)]}}));
        EXPECT_EQ(Downstream(join), (Entries{{Num(e), last}}));
        EXPECT_EQ(join.InLinkList, into[static_cast<std::size_t>(g)]);
    }
    EXPECT_EQ(e.InLinkList, std::vector<int>{last});
    EXPECT_TRUE(diag.str().empty());
}

// ---- the rules, step by step ------------------------------------------------------

// What the analysis leaves behind: every element's lists, the cycle found and
// the diagnostic lines.
struct Outcome {
    std::map<std::pair<std::string, int>, std::vector<std::vector<int>>> lists;
    std::string loop;
    std::string diagnostics;

    bool operator==(const Outcome&) const = default;
};

std::vector<std::vector<int>> ListsOf(const RBDBasicObj& e)
{
    std::vector<std::vector<int>> lists{{e.DownstreamCount}, e.DownstreamNodes, e.DownstreamLinks};
    if (const auto* node = dynamic_cast<const RBDNodeObj*>(&e))
        lists.push_back(node->InLinkList);
    return lists;
}

std::string LoopText(const LoopElement& loop)
{
    return loop ? loop.Kind + " " + std::to_string(loop.Id) + " " + loop.Name : "";
}

// The analysis done as its rules read, one visit after the other with
// nested calls, on a diagram small enough for them. The yardstick for the
// analysis, which takes shortcuts.
class RulesAnalysis {
public:
    explicit RulesAnalysis(const Document& doc) : doc_(doc) {}

    Outcome Run()
    {
        Outcome out;
        for (const auto& b : doc_.Blocks)
            out.lists[{"RBDBlock", b->Id}] = ListsOf(*b);
        for (const auto& n : doc_.Nodes)
            out.lists[{"RBDNode", n->Id}] = ListsOf(*n);
        count_ = doc_.NumBlocks + doc_.NumNodes;
        e_.assign(static_cast<std::size_t>(count_) + 1, Rec{});
        for (int i = 1; i <= doc_.NumBlocks; ++i)
            if (const RBDBlockObj* b = doc_.FindBlock(i))
                e_[static_cast<std::size_t>(b->ElementNumber)] = {
                    true, b->ElementNumber, b->Id, 1, b->BlockName, 1, 1, b->DownstreamNodes};
        for (int j = 1; j <= doc_.NumNodes; ++j)
            if (const RBDNodeObj* n = doc_.FindNode(j)) {
                const int kind = n->NodeType == NodeTypeStart     ? 0
                                 : n->NodeType == NodeTypeConnect ? 2
                                                                  : 3;
                e_[static_cast<std::size_t>(n->ElementNumber)] = {
                    true, n->ElementNumber, n->Id, kind, n->NodeName, n->InLinks, n->InLinks,
                    kind == 3 ? std::vector<int>{} : n->DownstreamNodes};
            }
        for (auto& r : e_)
            if (r.outputs.size() > static_cast<std::size_t>(std::max(Outputs(r), 0)))
                r.outputs.resize(static_cast<std::size_t>(std::max(Outputs(r), 0)));

        std::ostringstream diag;
        diag_ = &diag;
        bool found = false;
        for (int l = count_; l >= 1 && !found; --l) {
            Rec& r = e_[static_cast<std::size_t>(l)];
            if (!r.present || r.kind == 0 || r.kind == 3)
                continue;
            origin_ = l;
            originVisits_ = 0;
            originKind_ = r.kind == 1 ? 1 : 2;
            if (originKind_ == 2)
                r.countdown = 1;
            frontier_.clear();
            reached_.clear();
            taken_.clear();
            Visit(r);
            if (loop_) {
                out.loop = Named(r);
                found = true;
                break;
            }
            std::vector<int> nodes, links;
            for (int link : frontier_) {
                const int target = doc_.NumBlocks + doc_.FindLink(link)->ToId;
                if (reached_.count(target))
                    continue;
                nodes.push_back(target);
                links.push_back(link);
            }
            auto& lists = out.lists[{KindName(r), r.id}];
            lists[0] = {static_cast<int>(nodes.size())};
            lists[1] = nodes;
            lists[2] = links;
            for (Rec& x : e_)
                x.countdown = x.inputs;
        }
        if (!found) {
            // The first element on a cycle in the order of the visits; the
            // start and end nodes last.
            int fallback = 0;
            for (int l = count_; l >= 1 && !found; --l) {
                const Rec& r = e_[static_cast<std::size_t>(l)];
                if (!r.present || !ReachesItself(l))
                    continue;
                if (r.kind == 0 || r.kind == 3) {
                    fallback = fallback ? fallback : l;
                    continue;
                }
                out.loop = Named(r);
                found = true;
            }
            if (!found && fallback) {
                out.loop = Named(e_[static_cast<std::size_t>(fallback)]);
                found = true;
            }
        }
        if (!found)
            for (const auto& n : doc_.Nodes) {
                std::vector<int> in;
                for (int i = 1; i <= doc_.NumLinks && static_cast<int>(in.size()) < n->InLinks; ++i)
                    if (const LinkObj* link = doc_.FindLink(i);
                        link->ToKind == "RBDNode" && link->ToId == n->Id)
                        in.push_back(i);
                out.lists[{"RBDNode", n->Id}][3] = in;
            }
        out.diagnostics = diag.str();
        return out;
    }

private:
    struct Rec {
        bool present = false;
        int index = 0;
        int id = 0;
        int kind = 0; // 0 start, 1 block, 2 connect, 3 end
        std::string name;
        int inputs = 0;
        int countdown = 0;
        std::vector<int> outputs;
    };

    static std::string KindName(const Rec& r) { return r.kind == 1 ? "RBDBlock" : "RBDNode"; }
    static std::string Named(const Rec& r)
    {
        return KindName(r) + " " + std::to_string(r.id) + " " + r.name;
    }

    int Outputs(const Rec& r) const
    {
        if (!r.present)
            return 0;
        return r.kind == 1 ? doc_.FindBlock(r.id)->OutLinks : doc_.FindNode(r.id)->OutLinks;
    }
    bool Valid(int index) const
    {
        return index >= 1 && index <= count_ && e_[static_cast<std::size_t>(index)].present;
    }

    void Visit(Rec& r)
    {
        if (r.index == origin_ && ++originVisits_ == 2) {
            loop_ = true;
            return;
        }
        const int before = r.countdown--;
        if (before != 1 || r.kind == 3 || (originKind_ == 1 && r.kind != 1))
            return;
        if (r.kind != 1)
            reached_.insert(r.index);
        for (int index : r.outputs) {
            if (!Valid(index)) {
                *diag_ << text::PrintableText(r.name) << " ObjNum=" << r.index << '\n';
                continue;
            }
            Rec& t = e_[static_cast<std::size_t>(index)];
            if (t.kind == 1) {
                Visit(t);
                continue;
            }
            for (int i = doc_.NumLinks; i >= 1; --i) {
                const LinkObj* link = doc_.FindLink(i);
                if (link->FromKind == KindName(r) && link->FromId == r.id &&
                    link->ToKind == "RBDNode" && link->ToId == t.id && !taken_.count(i)) {
                    taken_.insert(i);
                    frontier_.push_back(i);
                    Visit(t);
                    break;
                }
            }
        }
    }

    bool ReachesItself(int from) const
    {
        std::set<int> seen;
        std::vector<int> todo{from};
        while (!todo.empty()) {
            const int at = todo.back();
            todo.pop_back();
            for (int next : e_[static_cast<std::size_t>(at)].outputs) {
                if (!Valid(next))
                    continue;
                if (next == from)
                    return true;
                if (seen.insert(next).second)
                    todo.push_back(next);
            }
        }
        return false;
    }

    const Document& doc_;
    std::vector<Rec> e_;
    int count_ = 0;
    int origin_ = 0;
    int originVisits_ = 0;
    int originKind_ = 0;
    bool loop_ = false;
    std::vector<int> frontier_;
    std::set<int> reached_;
    std::set<int> taken_;
    std::ostream* diag_ = nullptr;
};

Outcome Analysed(Document& doc)
{
    std::ostringstream diag;
    Outcome out;
    out.loop = LoopText(AnalyzePaths(doc, diag));
    for (const auto& b : doc.Blocks)
        out.lists[{"RBDBlock", b->Id}] = ListsOf(*b);
    for (const auto& n : doc.Nodes)
        out.lists[{"RBDNode", n->Id}] = ListsOf(*n);
    out.diagnostics = diag.str();
    return out;
}

// Random diagrams of every kind the analysis may meet: as the editor makes
// them (acyclic, a block fed by one link), with cycles, with blocks and nodes
// fed by more links than their counts say, with out-links no link stands
// for, with node numbers out of their usual order, and parallel links.
void RandomDiagram(Document& doc, std::uint32_t seed)
{
    std::mt19937 rng(seed);
    auto pick = [&rng](int n) { return static_cast<int>(rng() % static_cast<std::uint32_t>(n)); };
    const int shape = pick(4); // 0, 1: as the editor makes them; 2: a few faults; 3: anything
    const int elements = 3 + pick(shape < 2 ? 40 : 14);
    std::vector<RBDBasicObj*> all;
    for (int i = 0; i < elements; ++i) {
        if (pick(5) < 3) {
            all.push_back(&test::AddBlock(doc, "b" + std::to_string(i)));
        } else {
            const int type = i == 0 ? NodeTypeStart : pick(6) == 0 ? NodeTypeEnd : NodeTypeConnect;
            all.push_back(&test::AddNode(doc, type, 1, "n" + std::to_string(i)));
        }
    }
    if (shape == 3) {
        const int links = pick(3 * elements);
        for (int i = 0; i < links; ++i)
            test::AddLink(doc, *all[static_cast<std::size_t>(pick(elements))],
                          *all[static_cast<std::size_t>(pick(elements))]);
    } else {
        // Each element fed from elements before it: a block by one link, a
        // node by one to three.
        for (int i = 1; i < elements; ++i) {
            RBDBasicObj& to = *all[static_cast<std::size_t>(i)];
            const bool block = to.RefName == "RBDBlock";
            const int feeds = block ? 1 : 1 + pick(3);
            for (int f = 0; f < feeds; ++f) {
                // Mostly from close by, for long series and nested groups.
                const int back = 1 + (pick(3) == 0 ? pick(i) : pick(std::min(i, 3)));
                test::AddLink(doc, *all[static_cast<std::size_t>(i - back)], to);
            }
        }
    }
    if (shape >= 2) {
        for (int i = pick(3); i > 0; --i) {
            RBDBasicObj& e = *all[static_cast<std::size_t>(pick(elements))];
            switch (pick(4)) {
            case 0: e.AdjustLinkCount(1); break; // an out-link no link stands for
            case 1: e.AdjustLinkCount(0); break; // an in-link no link stands for
            case 2:
                if (e.InLinks > 0)
                    e.AdjustLinkCount(2); // fewer in-links counted than there are
                break;
            default:
                test::AddLink(doc, *all[static_cast<std::size_t>(pick(elements))], e);
                break;
            }
        }
        if (doc.NumNodes >= 2 && pick(3) == 0) {
            // Two nodes swap object numbers.
            RBDNodeObj& a = *doc.Nodes[static_cast<std::size_t>(pick(doc.NumNodes))];
            RBDNodeObj& b = *doc.Nodes[static_cast<std::size_t>(pick(doc.NumNodes))];
            const int number = a.ElementNumber;
            a.SetIdentity("RBDNode", a.Id, b.ElementNumber);
            b.SetIdentity("RBDNode", b.Id, number);
        }
    }
    BuildDownstreamLists(doc);
}

TEST(TopologyRules, EveryListCycleAndReportIsThatOfTheVisitRules)
{
    int cycles = 0;
    int reports = 0;
    for (std::uint32_t seed = 1; seed <= 3000; ++seed) {
        SCOPED_TRACE(seed);
        Document doc;
        RandomDiagram(doc, seed);
        const Outcome expected = RulesAnalysis(doc).Run();
        const Outcome got = Analysed(doc);
        ASSERT_EQ(got.loop, expected.loop);
        ASSERT_EQ(got.diagnostics, expected.diagnostics);
        ASSERT_EQ(got.lists, expected.lists);
        cycles += !expected.loop.empty();
        reports += !expected.diagnostics.empty();
    }
    // The diagrams cover both ends.
    EXPECT_GT(cycles, 100);
    EXPECT_GT(reports, 100);
}

} // namespace
} // namespace kelvor
