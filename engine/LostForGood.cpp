#include "engine/LostForGood.h"

#include "model/Block.h"
#include "model/Document.h"
#include "model/Node.h"

#include <algorithm>

namespace kelvor {

namespace {

bool Phased(const RBDBasicObj& e, bool phaseSimulationOn)
{
    return phaseSimulationOn && e.UsesPhases && !e.PhaseValues.empty();
}

} // namespace

void LostForGoodCheck::SetUp(const Document& doc, bool phaseSimulationOn)
{
    phases_ = phaseSimulationOn && doc.NumPhases > 0 ? doc.NumPhases : 1;
    blocks_ = std::max(doc.NumBlocks, 0);
    nodes_ = std::max(doc.NumNodes, 0);
    links_ = std::max(doc.NumLinks, 0);

    // The downstream entries of an element, as node indexes and link Ids,
    // leaving out any that do not name a node and a link of the diagram.
    auto addFeeds = [&](const RBDBasicObj& e, std::vector<Feed>& feeds, std::vector<int>& at) {
        const auto count = std::min({static_cast<std::size_t>(std::max(e.DownstreamCount, 0)),
                                     e.DownstreamNodes.size(), e.DownstreamLinks.size()});
        for (std::size_t i = 0; i < count; ++i) {
            const int node = e.DownstreamNodes[i] - doc.NumBlocks - 1;
            const int link = e.DownstreamLinks[i];
            if (node >= 0 && node < nodes_ && link >= 1 && link <= links_)
                feeds.push_back({node, link});
        }
        at.push_back(static_cast<int>(feeds.size()));
    };

    blockValues_.assign(static_cast<std::size_t>(blocks_), nullptr);
    blockFeeds_.clear();
    blockFeedAt_.assign(1, 0);
    for (int i = 1; i <= blocks_; ++i) {
        const RBDBlockObj* b = doc.FindBlock(i);
        if (!b) {
            blockFeedAt_.push_back(static_cast<int>(blockFeeds_.size()));
            continue;
        }
        addFeeds(*b, blockFeeds_, blockFeedAt_);
        if (Phased(*b, phaseSimulationOn))
            blockValues_[static_cast<std::size_t>(i - 1)] = &b->PhaseValues;
    }

    // The k in force: a phased connect node takes its value of each phase,
    // the start and end node keep that of phase 1 throughout.
    nodeValues_.assign(static_cast<std::size_t>(nodes_), nullptr);
    nodeFixedK_.assign(static_cast<std::size_t>(nodes_), 0);
    nodeInputs_.assign(static_cast<std::size_t>(nodes_), 0);
    nodeFeeds_.clear();
    nodeFeedAt_.assign(1, 0);
    endNode_ = -1;
    for (int j = 1; j <= nodes_; ++j) {
        const RBDNodeObj* n = doc.FindNode(j);
        if (!n) {
            nodeFeedAt_.push_back(static_cast<int>(nodeFeeds_.size()));
            continue;
        }
        const auto at = static_cast<std::size_t>(j - 1);
        addFeeds(*n, nodeFeeds_, nodeFeedAt_);
        nodeInputs_[at] = n->InLinks;
        if (n->NodeType == NodeTypeEnd && endNode_ < 0)
            endNode_ = j - 1;
        if (n->NodeType == NodeTypeStart)
            continue;
        const bool phased = Phased(*n, phaseSimulationOn);
        if (phased && n->NodeType == NodeTypeConnect)
            nodeValues_[at] = &n->PhaseValues;
        nodeFixedK_[at] = phased ? n->PhaseValues.front() : n->NodeK;
    }

    lost_.lost = true;
    safe_.lost = false;
    SetUpQuestion(lost_);
    SetUpQuestion(safe_);
    StartRun();
}

// What is settled before anything happens in a run: the phases, up to the
// first one that keeps the question open, that are settled with nothing
// marked (down although every block is up; up although everything that can
// fail is down).
void LostForGoodCheck::SetUpQuestion(Question& q)
{
    q.marked.assign(static_cast<std::size_t>(blocks_), 0);
    q.settledAtStart.assign(static_cast<std::size_t>(phases_), 0);
    q.atStart = endNode_ >= 0;
    for (int p = 0; p < phases_ && q.atStart; ++p) {
        if (Evaluate(q, p, q.state) == SettledUp(q))
            q.settledAtStart[static_cast<std::size_t>(p)] = 1;
        else
            q.atStart = false;
    }
}

void LostForGoodCheck::StartRun()
{
    StartQuestion(lost_);
    StartQuestion(safe_);
}

void LostForGoodCheck::StartQuestion(Question& q)
{
    std::fill(q.marked.begin(), q.marked.end(), std::uint8_t{0});
    q.settled = q.settledAtStart;
    q.witness = -1;
    q.answered = q.atStart;
}

int LostForGoodCheck::NodeK(int node, int phase) const
{
    const auto at = static_cast<std::size_t>(node);
    const std::vector<int>* values = nodeValues_[at];
    const int k = values ? (*values)[std::min(static_cast<std::size_t>(phase), values->size() - 1)]
                         : nodeFixedK_[at];
    // A node that needs no input never goes down. (One that needs more than
    // it has is refused before a simulation starts.)
    return k < 1 || k > nodeInputs_[at] ? 0 : k;
}

bool LostForGoodCheck::BlockDownIn(const Question& q, int block, int phase) const
{
    const int v = BlockValue(block, phase);
    if (v == -1)
        return true; // cut
    if (v == 0)
        return false; // replaced by a link
    // Lost blocks are down; for the other question, everything that is not
    // up for good.
    return (q.marked[static_cast<std::size_t>(block)] != 0) == q.lost;
}

bool LostForGoodCheck::Evaluate(const Question& q, int phase, PhaseState& state)
{
    state.linkDownFeeders.assign(static_cast<std::size_t>(links_), 0);
    state.nodeGoodInputs = nodeInputs_;
    state.nodeDown.assign(static_cast<std::size_t>(nodes_), 0);
    bool up = true;
    for (int i = 0; i < blocks_; ++i) {
        if (!BlockDownIn(q, i, phase) || !Pass(i, phase, state, false))
            continue;
        up = false;
        // A lost phase is never used again; an open one of the other
        // question is, and must be complete.
        if (q.lost)
            break;
    }
    return up;
}

bool LostForGoodCheck::Pass(int block, int phase, PhaseState& state, bool up)
{
    work_.clear();
    bool endChanged = false;
    // A link is good while none of the elements that feed it is down; a node
    // is down while fewer of its inputs than its k are good.
    auto linkChange = [&](const Feed& f) {
        int& downFeeders = state.linkDownFeeders[static_cast<std::size_t>(f.link - 1)];
        const auto n = static_cast<std::size_t>(f.node);
        const int k = NodeK(f.node, phase);
        if (up) {
            if (--downFeeders != 0)
                return;
            if (++state.nodeGoodInputs[n] >= k && state.nodeDown[n]) {
                state.nodeDown[n] = 0;
                work_.push_back(f.node);
            }
        } else {
            if (downFeeders++ != 0)
                return;
            if (--state.nodeGoodInputs[n] < k && !state.nodeDown[n]) {
                state.nodeDown[n] = 1;
                work_.push_back(f.node);
            }
        }
    };
    const auto b = static_cast<std::size_t>(block);
    for (int i = blockFeedAt_[b]; i < blockFeedAt_[b + 1]; ++i)
        linkChange(blockFeeds_[static_cast<std::size_t>(i)]);
    while (!work_.empty()) {
        const int node = work_.back();
        work_.pop_back();
        if (node == endNode_)
            endChanged = true;
        const auto n = static_cast<std::size_t>(node);
        for (int i = nodeFeedAt_[n]; i < nodeFeedAt_[n + 1]; ++i)
            linkChange(nodeFeeds_[static_cast<std::size_t>(i)]);
    }
    return endChanged;
}

bool LostForGoodCheck::FindWitness(Question& q)
{
    for (int p = 0; p < phases_; ++p) {
        if (q.settled[static_cast<std::size_t>(p)])
            continue;
        if (Evaluate(q, p, q.state) != SettledUp(q)) {
            q.witness = p;
            return true;
        }
        q.settled[static_cast<std::size_t>(p)] = 1;
    }
    return false;
}

bool LostForGoodCheck::Mark(Question& q, int block)
{
    if (block < 0 || block >= blocks_ || q.marked[static_cast<std::size_t>(block)] || q.answered)
        return q.answered;
    q.marked[static_cast<std::size_t>(block)] = 1;
    // In the witness phase a cut block is down already and a linked one up;
    // a block in use changes, and with it perhaps the end node.
    if (q.witness >= 0 && BlockValue(block, q.witness) > 0 &&
        Pass(block, q.witness, q.state, !q.lost)) {
        q.settled[static_cast<std::size_t>(q.witness)] = 1;
        q.witness = -1;
    }
    if (q.witness < 0 && !FindWitness(q))
        q.answered = true;
    return q.answered;
}

bool LostForGoodCheck::BlockLost(const RBDBlockObj& b)
{
    return Mark(lost_, b.Id - 1);
}

bool LostForGoodCheck::BlockUpForGood(const RBDBlockObj& b)
{
    return Mark(safe_, b.Id - 1);
}

} // namespace kelvor
