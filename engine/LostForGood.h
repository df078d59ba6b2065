#pragma once
// Whether a run's system is lost for good: whether it would be down in every
// phase of the cycle even if every block that can still come up again were
// up. Blocks that can never come up again (permanently down, failed events
// that never fire again, blocks waiting for a unit that will never come) are
// told one by one as they go; the cut and linked blocks and the k of every
// phase come from the diagram.
//
// The end node's own count of live inputs misses losses that only show across
// phases (a block cut in every phase, a vote that needs a lost block in one
// phase and a cut one in the next); this test does not.
//
// Cost: deadness only grows within a run, so the test keeps one phase in
// which the system could still be up (a witness) and updates it block by
// block; a phase is worked out from scratch only when it becomes the
// witness, at most once per run.

#include <algorithm>
#include <cstdint>
#include <vector>

namespace kelvor {

class Document;
class RBDBlockObj;

class LostForGoodCheck {
public:
    // Once per simulation, after the topology analysis: the diagram's paths,
    // the phases (one when phase simulation is off) and what each block and
    // node is in each of them.
    void SetUp(const Document& doc, bool phaseSimulationOn);
    // At the start of every run: no block is lost yet.
    void StartRun();

    // Whether the system is down in every phase although every block is up
    // (blocks cut in every phase, say).
    bool LostAtStart() const { return lostWhenAllUp_; }
    // Block `b` can never come up again in this run. Returns whether the
    // system is lost for good now.
    bool BlockLost(const RBDBlockObj& b);

private:
    // One downstream entry: the node entered (index from 0) and the link.
    struct Feed {
        int node;
        int link;
    };
    // What one phase looks like with the blocks lost so far.
    struct PhaseState {
        std::vector<int> linkDownFeeders; // by link Id - 1
        std::vector<int> nodeGoodInputs;  // by node Id - 1
        std::vector<std::uint8_t> nodeDown;
    };

    // The value of block `block` in phase `phase` (from 0): -1 cut, 0
    // replaced by a link, above 0 in use.
    int BlockValue(int block, int phase) const
    {
        const std::vector<int>* values = blockValues_[static_cast<std::size_t>(block)];
        return values ? (*values)[std::min(static_cast<std::size_t>(phase), values->size() - 1)] : 1;
    }
    // The k of node `node` in phase `phase`; 0: the node never goes down.
    int NodeK(int node, int phase) const;
    bool BlockDownIn(int block, int phase) const;
    // Works phase `phase` out from scratch into `state`; returns whether the
    // system is up in it.
    bool Evaluate(int phase, PhaseState& state);
    // Takes block `block` down in `state` and passes the change on; returns
    // whether the end node went down.
    bool TakeBlockDown(int block, int phase, PhaseState& state);
    // Looks for a phase in which the system could still be up; false: none.
    bool FindWitness();

    int phases_ = 1;
    int blocks_ = 0;
    int nodes_ = 0;
    int links_ = 0;
    int endNode_ = -1;
    // By block: its phase values, or null when it is in use throughout.
    std::vector<const std::vector<int>*> blockValues_;
    // By node: its k per phase (a phased connect node), or its k throughout.
    std::vector<const std::vector<int>*> nodeValues_;
    std::vector<int> nodeFixedK_;
    std::vector<int> nodeInputs_; // in-links of each node
    // Downstream entries of block i: blockFeeds_[blockFeedAt_[i] .. blockFeedAt_[i + 1]).
    std::vector<Feed> blockFeeds_, nodeFeeds_;
    std::vector<int> blockFeedAt_, nodeFeedAt_;

    // Known once per simulation: the phases, up to the first one in which
    // the system is up, in which it is down with every block up.
    std::vector<std::uint8_t> downWhenAllUp_;
    bool lostWhenAllUp_ = false;

    // This run.
    std::vector<std::uint8_t> lost_;      // by block index
    std::vector<std::uint8_t> phaseDown_; // phases known to be down for good
    int witness_ = -1;                    // the phase `state_` holds; -1: none
    bool lostForGood_ = false;
    PhaseState state_;
    std::vector<int> work_; // nodes gone down whose change is still to pass on
};

} // namespace kelvor
