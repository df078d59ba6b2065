#pragma once
// Two questions about a run's system, asked of the diagram's structure phase
// by phase, for runs stopped by failures:
// - lost for good: would it be down in every phase of the cycle even if every
//   block that can still come up again were up?
// - unable to fail: would it be up in every phase even if every element that
//   can still go down were down?
// Blocks that can never come up again (permanently down, failed events that
// never fire again, blocks waiting for a unit that will never come) and
// blocks that can never go down again (events that succeeded and never fire
// again, or cannot fail; blocks whose next failure lies beyond the clock's
// reach) are told one by one as they go; the cut and linked blocks and the k
// of every phase come from the diagram.
//
// The end node's own count of live inputs misses losses that only show across
// phases (a block cut in every phase, a vote that needs a lost block in one
// phase and a cut one in the next); this test does not.
//
// Cost: within a run both sets only grow, so each answer can only turn once.
// Each question keeps one phase that still keeps it open (a witness) and
// updates it block by block; a phase is worked out from scratch only when it
// becomes a witness, at most once per run and question.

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
    // At the start of every run: no block is lost or up for good yet.
    void StartRun();

    // Whether the system is down in every phase although every block is up
    // (blocks cut in every phase, say).
    bool LostAtStart() const { return lost_.atStart; }
    // Block `b` can never come up again in this run. Returns whether the
    // system is lost for good now.
    bool BlockLost(const RBDBlockObj& b);

    // Whether the system is up in every phase although every element that
    // can fail is down (a block replaced by a link in every phase beside the
    // others, a node that needs no input in any phase, say).
    bool CannotFailAtStart() const { return safe_.atStart; }
    // Block or event `b` can never go down again in this run (save by a cut
    // phase). Returns whether the system can no longer fail now.
    bool BlockUpForGood(const RBDBlockObj& b);

private:
    // One downstream entry: the node entered (index from 0) and the link.
    struct Feed {
        int node;
        int link;
    };
    // What one phase looks like with the blocks down that the question takes
    // as down.
    struct PhaseState {
        std::vector<int> linkDownFeeders; // by link Id - 1
        std::vector<int> nodeGoodInputs;  // by node Id - 1
        std::vector<std::uint8_t> nodeDown;
    };
    // One question. A phase is settled once the answer in it can no longer
    // change: the system down in it whatever comes up (lost), or up in it
    // whatever goes down (safe). The question is answered once every phase
    // is settled; a witness is a phase that is not.
    struct Question {
        bool lost = true; // which of the two
        std::vector<std::uint8_t> marked; // by block index: lost, or up for good
        std::vector<std::uint8_t> settledAtStart;
        bool atStart = false;
        // This run.
        std::vector<std::uint8_t> settled; // by phase
        int witness = -1;                  // the phase `state` holds; -1: none
        bool answered = false;
        PhaseState state;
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
    bool BlockDownIn(const Question& q, int block, int phase) const;
    // Works phase `phase` out from scratch into `state`; returns whether the
    // system is up in it.
    bool Evaluate(const Question& q, int phase, PhaseState& state);
    // Takes block `block` down (or brings it up) in `state` and passes the
    // change on; returns whether the end node changed with it.
    bool Pass(int block, int phase, PhaseState& state, bool up);
    // Whether the system is up in a phase settled for question `q`.
    static bool SettledUp(const Question& q) { return !q.lost; }
    // Marks block `block` for question `q`; returns whether `q` is answered.
    bool Mark(Question& q, int block);
    // Looks for a phase that keeps `q` open; false: none.
    bool FindWitness(Question& q);
    void SetUpQuestion(Question& q);
    void StartQuestion(Question& q);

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

    Question lost_;
    Question safe_;
    std::vector<int> work_; // nodes changed whose change is still to pass on
};

} // namespace kelvor
