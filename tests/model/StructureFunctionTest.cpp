// The end node's status, driven through the nodes' path counting along the
// analysed downstream lists, must always agree with a plain k-of-n evaluation of
// the diagram (its structure function), whatever blocks fail, come back or are
// lost for good.

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "model/Block.h"
#include "model/Document.h"
#include "model/Link.h"
#include "model/Node.h"
#include "model/RunHooks.h"
#include "model/Topology.h"

#include "ModelFixtures.h"

namespace kelvor {
namespace {

class CountingRun : public RunHooks {
public:
    RunPathState& Paths() override { return paths; }
    double SimTime() const override { return 0.0; }
    void EndNodeDown(RBDNodeObj&) override { ++downs; }
    void EndNodeRestored(RBDNodeObj&) override { ++ups; }
    void EndNodeLostForGood(RBDNodeObj&) override { ++deaths; }

    RunPathState paths;
    int downs = 0;
    int ups = 0;
    int deaths = 0;
};

// What a block does to its downstream nodes when it goes down, comes back or is
// lost for good: it crosses its own threshold (1 of 1) and tells each node in
// its downstream list through the link named there.
struct BlockSignals {
    Document& doc;
    RunHooks& run;

    template <typename Call>
    void Tell(RBDBlockObj& b, Call call)
    {
        for (std::size_t i = 0; i < b.DownstreamNodes.size(); ++i) {
            RBDNodeObj* node = doc.FindNode(b.DownstreamNodes[i] - doc.NumBlocks);
            ASSERT_NE(node, nullptr);
            call(*node, b.DownstreamLinks[i]);
        }
    }
    void Down(RBDBlockObj& b)
    {
        if (--b.GoodInputs == b.K - 1)
            Tell(b, [this](RBDNodeObj& n, int link) { n.PathLost(run, link); });
    }
    void Up(RBDBlockObj& b)
    {
        if (++b.GoodInputs == b.K)
            Tell(b, [this](RBDNodeObj& n, int link) { n.PathRestored(run, link); });
    }
    void Lost(RBDBlockObj& b)
    {
        if (--b.LiveInputs == b.KPermanent - 1)
            Tell(b, [this](RBDNodeObj& n, int link) { n.PathDead(run, link); });
    }
};

// Random diagrams of blocks and connect nodes between one start and one end
// node that keep the drawing rules: one in-link per block, a block that feeds a
// node feeds nothing else, one link out of the start and one into the end. They
// nest series chains, parallel groups joined by k-of-n nodes, nodes with a single
// input, direct node-to-node links, and links that skip out to a join further
// down (so not every diagram is series-parallel).
class RandomDiagram {
public:
    RandomDiagram(Document& doc, std::uint32_t seed) : doc_(doc), rng_(seed) {}

    void Build()
    {
        RBDNodeObj& start = NewNode(NodeTypeStart);
        RBDNodeObj& end = NewNode(NodeTypeEnd);
        RBDBlockObj& first = NewBlock();
        Link(start, first);
        RBDNodeObj& last = NewNode(NodeTypeConnect);
        Branch(first, last, {}, 0, false);
        Link(last, end);
        for (auto& n : doc_.Nodes) {
            if (n->NodeType == NodeTypeConnect)
                n->SetK(1 + Pick(n->InLinks));
            else if (n->NodeType == NodeTypeEnd)
                n->SetK(1);
        }
    }

private:
    int Pick(int n) { return n <= 1 ? 0 : static_cast<int>(rng_() % static_cast<unsigned>(n)); }

    RBDBlockObj& NewBlock()
    {
        RBDBlockObj& b = doc_.NewBlock();
        b.BlockName = "b" + std::to_string(b.Id);
        return b;
    }
    RBDNodeObj& NewNode(int type)
    {
        RBDNodeObj& n = doc_.NewNode();
        n.SetType(type);
        n.SetName("n" + std::to_string(n.Id));
        if (type == NodeTypeStart)
            doc_.StartNodeId = n.Id;
        if (type == NodeTypeEnd)
            doc_.EndNodeId = n.Id;
        return n;
    }
    void Link(RBDBasicObj& from, RBDBasicObj& to) { test::AddLink(doc_, from, to); }
    bool Linked(const RBDBasicObj& from, const RBDBasicObj& to) const
    {
        for (const auto& l : doc_.Links)
            if (l->FromKind == from.RefName && l->FromId == from.Id &&
                l->ToKind == to.RefName && l->ToId == to.Id)
                return true;
        return false;
    }

    // Paths from s that end at node t (or, when mayLeave, possibly at one of the
    // joins further down in `outer`). s has no out-links yet.
    void Branch(RBDBasicObj& s, RBDNodeObj& t, std::vector<RBDNodeObj*> outer, int depth,
                bool mayLeave)
    {
        const bool sIsNode = s.RefName == "RBDNode";
        const bool small = depth >= 3 || doc_.NumBlocks > 24;
        const int choice = Pick(small ? 2 : 5);
        if (choice == 1 && sIsNode && !Linked(s, t)) {
            Link(s, t);
            return;
        }
        if (choice >= 2) {
            // A group: 1 to 3 paths from s into a new join, then on to t.
            RBDNodeObj& join = NewNode(NodeTypeConnect);
            const int paths = 1 + Pick(3);
            std::vector<RBDNodeObj*> inner = outer;
            inner.push_back(&t);
            for (int i = 0; i < paths; ++i) {
                RBDBlockObj& b = NewBlock();
                Link(s, b);
                Branch(b, join, inner, depth + 1, i > 0);
            }
            Branch(join, t, outer, depth + 1, false);
            return;
        }
        // A chain of blocks (none when s is a block: it may link to t itself).
        RBDBasicObj* prev = &s;
        const int blocks = (sIsNode ? 1 : 0) + Pick(3);
        for (int i = 0; i < blocks; ++i) {
            RBDBlockObj& b = NewBlock();
            Link(*prev, b);
            prev = &b;
        }
        RBDNodeObj* target = &t;
        if (mayLeave && !outer.empty() && Pick(4) == 0)
            target = outer[static_cast<std::size_t>(Pick(static_cast<int>(outer.size())))];
        if (prev->RefName == "RBDNode" && Linked(*prev, *target))
            target = &t;
        Link(*prev, *target);
    }

    Document& doc_;
    std::mt19937 rng_;
};

// The structure function, computed straight from the links.
class StructureOracle {
public:
    explicit StructureOracle(const Document& doc) : doc_(doc)
    {
        for (const auto& l : doc.Links)
            inputs_[Key(l->ToKind, l->ToId)].push_back(Key(l->FromKind, l->FromId));
    }

    // Whether `node` is up when the blocks marked in `down` (by Id) are down.
    bool Up(const RBDNodeObj& node, const std::vector<bool>& down)
    {
        memo_.clear();
        return Eval(Key("RBDNode", node.Id), down);
    }

private:
    using ElementKey = std::pair<std::string, int>;
    static ElementKey Key(const std::string& kind, int id) { return {kind, id}; }

    bool Eval(const ElementKey& e, const std::vector<bool>& down)
    {
        if (const auto it = memo_.find(e); it != memo_.end())
            return it->second;
        bool up = false;
        const auto& in = inputs_[e];
        if (e.first == "RBDBlock") {
            up = !down[static_cast<std::size_t>(e.second)] && in.size() == 1 && Eval(in[0], down);
        } else {
            const RBDNodeObj* node = doc_.FindNode(e.second);
            if (node->NodeType == NodeTypeStart) {
                up = true;
            } else {
                int good = 0;
                for (const ElementKey& from : in)
                    good += Eval(from, down) ? 1 : 0;
                up = good >= node->NodeK;
            }
        }
        memo_[e] = up;
        return up;
    }

    const Document& doc_;
    std::map<ElementKey, std::vector<ElementKey>> inputs_;
    std::map<ElementKey, bool> memo_;
};

TEST(StructureFunction, EndNodeFollowsRandomFailuresAndRepairs)
{
    int diagramsWithDeaths = 0;
    int endDowns = 0;
    for (std::uint32_t seed = 1; seed <= 300; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        Document doc;
        RandomDiagram(doc, seed).Build();
        test::BuildDownstreamLists(doc);
        ASSERT_FALSE(AnalyzePaths(doc));

        CountingRun run;
        run.paths.ResetLinkCounts(doc.NumLinks);
        for (auto& n : doc.Nodes)
            n->InitForRun(run);
        for (auto& n : doc.Nodes)
            n->ResetForRun(run);
        for (auto& b : doc.Blocks) {
            b->GoodInputs = b->LiveInputs = b->InLinks;
            b->K = b->KPermanent = 1;
        }
        RBDNodeObj& end = *doc.FindNode(doc.EndNodeId);
        StructureOracle oracle(doc);
        BlockSignals signals{doc, run};

        const auto slots = static_cast<std::size_t>(doc.NumBlocks + 1);
        std::vector<bool> failed(slots, false);
        std::vector<bool> dead(slots, false);
        std::mt19937 steps(seed * 7919u);
        bool wasUp = true;
        bool wasLive = true;
        int downs = 0, ups = 0, deaths = 0;
        ASSERT_TRUE(oracle.Up(end, failed));

        for (int step = 0; step < 80; ++step) {
            const int id = 1 + static_cast<int>(steps() % static_cast<unsigned>(doc.NumBlocks));
            const auto i = static_cast<std::size_t>(id);
            RBDBlockObj& b = *doc.FindBlock(id);
            if (dead[i])
                continue;
            if (!failed[i]) {
                failed[i] = true;
                signals.Down(b);
                if (steps() % 10 == 0) {
                    dead[i] = true;
                    signals.Lost(b);
                }
            } else {
                failed[i] = false;
                signals.Up(b);
            }

            const bool up = oracle.Up(end, failed);
            const bool live = oracle.Up(end, dead);
            downs += wasUp && !up;
            ups += !wasUp && up;
            deaths += wasLive && !live;
            wasUp = up;
            wasLive = live;

            const int expected = !live ? NodePermanentlyDown : up ? NodeGood : NodeDown;
            ASSERT_EQ(end.NodeStatus, expected) << "step " << step << " block " << id;
            ASSERT_EQ(run.downs, downs);
            ASSERT_EQ(run.ups, ups);
            ASSERT_EQ(run.deaths, deaths);
            for (int count : run.paths.LinkGoodCount)
                ASSERT_LE(count, 1);
        }
        endDowns += downs;

        bool anyDead = false;
        for (std::size_t i = 1; i < slots; ++i)
            anyDead = anyDead || dead[i];
        if (anyDead) {
            ++diagramsWithDeaths;
            continue;
        }
        // Everything repaired: every counter and every node is back where it began.
        for (int id = 1; id <= doc.NumBlocks; ++id)
            if (failed[static_cast<std::size_t>(id)])
                signals.Up(*doc.FindBlock(id));
        for (int count : run.paths.LinkGoodCount)
            ASSERT_EQ(count, 1);
        for (auto& n : doc.Nodes)
            ASSERT_EQ(n->NodeStatus, NodeGood) << n->NodeName;
    }
    // The sequences must have exercised both kinds of ending.
    EXPECT_GT(diagramsWithDeaths, 20);
    EXPECT_GT(endDowns, 300);
}

} // namespace
} // namespace kelvor
