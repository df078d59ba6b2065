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

    // With every block up: the phases, up to the first in which the system is
    // up, in which it is down anyway.
    lost_.assign(static_cast<std::size_t>(blocks_), 0);
    downWhenAllUp_.assign(static_cast<std::size_t>(phases_), 0);
    lostWhenAllUp_ = endNode_ >= 0;
    for (int p = 0; p < phases_ && lostWhenAllUp_; ++p) {
        if (Evaluate(p, state_))
            lostWhenAllUp_ = false;
        else
            downWhenAllUp_[static_cast<std::size_t>(p)] = 1;
    }
    StartRun();
}

void LostForGoodCheck::StartRun()
{
    std::fill(lost_.begin(), lost_.end(), std::uint8_t{0});
    phaseDown_ = downWhenAllUp_;
    witness_ = -1;
    lostForGood_ = lostWhenAllUp_;
}

int LostForGoodCheck::NodeK(int node, int phase) const
{
    const auto at = static_cast<std::size_t>(node);
    const std::vector<int>* values = nodeValues_[at];
    const int k = values ? (*values)[std::min(static_cast<std::size_t>(phase), values->size() - 1)]
                         : nodeFixedK_[at];
    // A node that needs no input, or more than it has, never goes down.
    return k < 1 || k > nodeInputs_[at] ? 0 : k;
}

bool LostForGoodCheck::BlockDownIn(int block, int phase) const
{
    const int v = BlockValue(block, phase);
    if (v == -1)
        return true; // cut
    if (v == 0)
        return false; // replaced by a link
    return lost_[static_cast<std::size_t>(block)] != 0;
}

bool LostForGoodCheck::Evaluate(int phase, PhaseState& state)
{
    state.linkDownFeeders.assign(static_cast<std::size_t>(links_), 0);
    state.nodeGoodInputs = nodeInputs_;
    state.nodeDown.assign(static_cast<std::size_t>(nodes_), 0);
    for (int i = 0; i < blocks_; ++i)
        if (BlockDownIn(i, phase) && TakeBlockDown(i, phase, state))
            return false;
    return true;
}

bool LostForGoodCheck::TakeBlockDown(int block, int phase, PhaseState& state)
{
    work_.clear();
    // A link is good while none of the elements that feed it is down; a node
    // goes down when fewer of its inputs than its k are good.
    auto linkDown = [&](const Feed& f) {
        if (state.linkDownFeeders[static_cast<std::size_t>(f.link - 1)]++ != 0)
            return;
        const auto n = static_cast<std::size_t>(f.node);
        const int k = NodeK(f.node, phase);
        if (--state.nodeGoodInputs[n] < k && !state.nodeDown[n]) {
            state.nodeDown[n] = 1;
            work_.push_back(f.node);
        }
    };
    const auto b = static_cast<std::size_t>(block);
    for (int i = blockFeedAt_[b]; i < blockFeedAt_[b + 1]; ++i)
        linkDown(blockFeeds_[static_cast<std::size_t>(i)]);
    while (!work_.empty()) {
        const int node = work_.back();
        work_.pop_back();
        if (node == endNode_)
            return true;
        const auto n = static_cast<std::size_t>(node);
        for (int i = nodeFeedAt_[n]; i < nodeFeedAt_[n + 1]; ++i)
            linkDown(nodeFeeds_[static_cast<std::size_t>(i)]);
    }
    return false;
}

bool LostForGoodCheck::FindWitness()
{
    for (int p = 0; p < phases_; ++p) {
        if (phaseDown_[static_cast<std::size_t>(p)])
            continue;
        if (Evaluate(p, state_)) {
            witness_ = p;
            return true;
        }
        phaseDown_[static_cast<std::size_t>(p)] = 1;
    }
    return false;
}

bool LostForGoodCheck::BlockLost(const RBDBlockObj& b)
{
    const int block = b.Id - 1;
    if (block < 0 || block >= blocks_ || lost_[static_cast<std::size_t>(block)] || lostForGood_)
        return lostForGood_;
    lost_[static_cast<std::size_t>(block)] = 1;
    // In the witness phase a cut block is down already and a linked one up.
    if (witness_ >= 0 && BlockValue(block, witness_) > 0 && TakeBlockDown(block, witness_, state_)) {
        phaseDown_[static_cast<std::size_t>(witness_)] = 1;
        witness_ = -1;
    }
    if (witness_ < 0 && !FindWitness())
        lostForGood_ = true;
    return lostForGood_;
}

} // namespace kelvor
