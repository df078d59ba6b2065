#pragma once
// The checks that the Simulate command makes before a diagram may be run, in
// its order: the shape of the diagram (a start node, an end node, at least one
// block, every element connected), the connect nodes whose number of good
// paths is still open, the pools bound by name with the downstream lists and
// the loop test of the topology analysis, and the stored run settings (runs,
// stop rule, statistics start). The editor asks the user for an open k; the
// headless driver refuses such a diagram. Both show the same messages.

#include "model/Topology.h"

#include <iosfwd>
#include <string>
#include <vector>

namespace kelvor {

class Document;
class RBDNodeObj;
class SparePoolObj;

struct DiagramCheckResult {
    std::vector<std::string> Messages; // one per fault, in check order
    bool PhasesInUse = false;          // some block or node carries its own phase values

    bool Passed() const { return Messages.empty(); }
};

// The diagram checks. Also clears every node's AskForK mark and gives an
// element whose phase flag is set but that holds no phase values its default
// values, as the Simulate command does on its way.
DiagramCheckResult CheckDiagram(Document& doc);

// Whether the Simulate command must ask for the node's number of good paths:
// a connect node with other than one in-link whose k is not shown yet, or a
// node marked by an earlier question in the same command.
bool NeedsGoodPaths(const RBDNodeObj& node);

// Gives every node that is not asked its k (start 0, end 1, a connect node
// with one in-link 1; any other connect node keeps its k) and returns the
// nodes to ask, in number order.
std::vector<RBDNodeObj*> AssignKnownGoodPaths(Document& doc);

// The answer to the good-paths question: value cut toward zero must lie in
// 1..InLinks. Sets k and the k-of-n label and returns an empty text; otherwise
// returns the message and changes nothing.
std::string SetGoodPaths(RBDNodeObj& node, double value);

// "Good paths must be between 1 and " + inLinks + "!     "
std::string GoodPathsMessage(int inLinks);

// What the headless driver says of a node whose good paths are still open.
std::string OpenGoodPathsMessage(const RBDNodeObj& node);

// "Invalid RBD  " + the element's name + "!     "
std::string InvalidRBDMessage(const LoopElement& loop);

struct TopologyResult {
    std::vector<const SparePoolObj*> PoolTable; // pool index i at [i - 1]
    LoopElement Loop;                           // where a loop closes, if anywhere
};

// Builds the downstream lists of every block and node, binds every block to
// its pools by name and runs the topology analysis. Diagnostics of the
// analysis go to `diagnostics`.
TopologyResult PrepareTopology(Document& doc, std::ostream& diagnostics);

// The most runs a simulation takes.
inline constexpr long long MaxRuns = 999999999;

// The stored run settings as the options box checks them on OK.
enum class RunSetting { Runs, StopValue, StatsStart };

struct RunSettingError {
    std::string Message;
    RunSetting PutBack; // the value the options box shows again
};

// runs: the run count; stopByTime: stop at stopValue as a time, otherwise after
// stopValue system failures; statsStart in the same unit. Every failed rule
// gives one message, in the options box's order.
std::vector<RunSettingError> CheckRunSettings(double runs, bool stopByTime, double stopValue,
                                              double statsStart);

} // namespace kelvor
