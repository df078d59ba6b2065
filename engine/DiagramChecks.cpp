/*
 * Runs the Simulate command's pre-run checks over a Document. CheckDiagram walks nodes and blocks
 * by number, collecting one message per fault and giving default phase values where they are
 * missing. AssignKnownGoodPaths sets k where it follows from the node alone and returns the nodes
 * still to ask; SetGoodPaths checks each answer. PrepareTopology builds the downstream lists,
 * binds the pools and analyses the paths, in that order. CheckRunSettings checks the stored run
 * settings against the rules of the chosen stop mode.
 */
#include "engine/DiagramChecks.h"

#include "engine/PreRunChecks.h"
#include "model/Block.h"
#include "model/Document.h"
#include "model/Node.h"

#include <cmath>
#include <ostream>

namespace kelvor {

namespace {

// Tail appended to every message this file builds, so all of them end the same way.
constexpr const char* kTail = "!     ";

void CheckNode(RBDNodeObj& node, DiagramCheckResult& result)
{
    // Clearing the mark here means NeedsGoodPaths later sees only marks set after this check.
    node.SetAskForK(0);
    const std::string name = "To simulate, node '" + node.NodeName;
    // A start node is exempt from needing in-links and an end node from needing out-links; blocks
    // get no such exemption.
    if (node.InLinks < 1 && node.NodeType != NodeTypeStart)
        result.Messages.push_back(name + "' must connect from something" + kTail);
    if (node.OutLinks < 1 && node.NodeType != NodeTypeEnd)
        result.Messages.push_back(name + "' must connect to something" + kTail);
    if (node.UsesPhases == 1) {
        result.PhasesInUse = true;
        // PhasesInUse is set whether or not values exist; only an empty list gets the default from
        // SetPhases(1, nullptr).
        if (node.PhaseValues.empty())
            node.SetPhases(1, nullptr);
    }
}

void CheckBlock(RBDBlockObj& block, DiagramCheckResult& result)
{
    // Event blocks are blocks here.
    const std::string name = "To simulate, block '" + block.BlockName;
    if (block.InLinks < 1)
        result.Messages.push_back(name + "' must connect from something" + kTail);
    if (block.OutLinks < 1)
        result.Messages.push_back(name + "' must connect to something" + kTail);
    if (block.UsesPhases == 1) {
        result.PhasesInUse = true;
        if (block.PhaseValues.empty())
            block.SetPhases(1, nullptr);
    }
}

// Value checks written so that a value that is not a number fails them too.
bool Within(double value, double low, double high)
{
    // Both bounds are inclusive: Within(3.0, 1.0, 3.0) is true.
    return value >= low && value <= high;
}

} // namespace

DiagramCheckResult CheckDiagram(Document& doc)
{
    DiagramCheckResult result;
    if (!doc.HasStartNode)
        result.Messages.push_back(std::string("There must be a Start Node to simulate") + kTail);
    if (!doc.HasEndNode)
        result.Messages.push_back(std::string("There must be an End Node to simulate") + kTail);
    if (doc.NumBlocks == 0)
        result.Messages.push_back(std::string("There must be at least 1 block to simulate") +
                                  kTail);
    // Elements are numbered 1..count; a number FindNode does not resolve is skipped silently.
    for (int k = 1; k <= doc.NumNodes; ++k)
        if (RBDNodeObj* node = doc.FindNode(k))
            CheckNode(*node, result);
    for (int k = 1; k <= doc.NumBlocks; ++k)
        if (RBDBlockObj* block = doc.FindBlock(k))
            CheckBlock(*block, result);
    return result;
}

bool NeedsGoodPaths(const RBDNodeObj& node)
{
    // A label that is empty or a single space counts as no k shown yet.
    const bool labelEmpty = node.KofNText.empty() || node.KofNText == " ";
    return (node.NodeType == NodeTypeConnect && node.InLinks != 1 && labelEmpty) ||
           node.AskForK == 1;
}

std::vector<RBDNodeObj*> AssignKnownGoodPaths(Document& doc)
{
    std::vector<RBDNodeObj*> asked;
    for (int k = 1; k <= doc.NumNodes; ++k) {
        RBDNodeObj* node = doc.FindNode(k);
        if (!node)
            continue;
        // Nodes to be asked skip the assignments below, so their k is left as it is until
        // answered.
        if (NeedsGoodPaths(*node)) {
            asked.push_back(node);
            continue;
        }
        if (node->NodeType == NodeTypeStart)
            node->SetK(0);
        else if (node->NodeType == NodeTypeEnd)
            node->SetK(1);
        else if (node->InLinks == 1)
            node->SetK(1);
    }
    return asked;
}

std::string GoodPathsMessage(int inLinks)
{
    return "Good paths must be between 1 and " + std::to_string(inLinks) + kTail;
}

std::string SetGoodPaths(RBDNodeObj& node, double value)
{
    // Truncation toward zero: with 3 in-links, 2.9 becomes 2 and is accepted, while 0.5 becomes 0
    // and is rejected; NaN stays NaN and fails Within.
    const double n = std::trunc(value);
    if (!Within(n, 1.0, static_cast<double>(node.InLinks)))
        return GoodPathsMessage(node.InLinks);
    node.SetK(static_cast<int>(n));
    // Runs after SetK so the label reads the new NodeK.
    node.ShowKofN(node.NodeK, node.InLinks);
    return {};
}

std::string OpenGoodPathsMessage(const RBDNodeObj& node)
{
    return "Node '" + node.NodeName + "' has " + std::to_string(node.InLinks) +
           " paths connecting into it and no number of good paths set" + kTail;
}

std::string InvalidRBDMessage(const LoopElement& loop)
{
    return "Invalid RBD  " + loop.Name + kTail;
}

TopologyResult PrepareTopology(Document& doc, std::ostream& diagnostics)
{
    TopologyResult result;
    BuildDownstreamLists(doc);
    result.PoolTable = BuildAndBindPools(doc);
    result.Loop = AnalyzePaths(doc, diagnostics);
    return result;
}

std::vector<RunSettingError> CheckRunSettings(double runs, bool stopByTime, double stopValue,
                                              double statsStart)
{
    std::vector<RunSettingError> errors;
    // Each failure records its message together with the setting the options box puts back.
    auto fail = [&errors](const char* text, RunSetting putBack) {
        errors.push_back({std::string(text) + kTail, putBack});
    };
    if (!Within(runs, 1.0, static_cast<double>(MaxRuns)))
        fail("Number of runs must be between 1 and 999,999,999", RunSetting::Runs);
    if (stopByTime) {
        if (!Within(stopValue, 0.000001, 999999999.999999))
            fail("Stop simulation time must be between 0.000001 and 999,999,999.999999",
                 RunSetting::StopValue);
        if (!Within(statsStart, 0.0, 999999999.999998))
            fail("Start statistics time must be between 0 and 999,999,999.999998",
                 RunSetting::StatsStart);
        // Written as a negated comparison so NaN fails too; equal values also fail, e.g. stop 100
        // with start 100.
        if (!(stopValue > statsStart))
            fail("Start statistics time must be less than stop simulation time",
                 RunSetting::StatsStart);
    } else {
        // In failure mode the bounds are whole numbers, but the values are not truncated here, so
        // 1.5 passes this check.
        if (!Within(stopValue, 1.0, 999999999.0))
            fail("Stop simulation failure must be between 1 and 999,999,999",
                 RunSetting::StopValue);
        if (!Within(statsStart, 0.0, 999999998.0))
            fail("Start statisics failure must be between 0 and 999,999,998",
                 RunSetting::StatsStart);
        if (!(stopValue > statsStart))
            fail("Start statistics failure must be less than stop simulation failure",
                 RunSetting::StatsStart);
    }
    return errors;
}

} // namespace kelvor
