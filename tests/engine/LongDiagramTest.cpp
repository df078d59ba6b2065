// Diagrams far longer than a thread's stack is deep: the checks, the
// topology analysis, the rest of the run pipeline and a short run walk them
// with stacks of their own. Each runs in a thread with a small stack, in a
// child process, so that a walk that nested a call per element of a series
// dies there of a stack fault instead of passing.

#include "EngineFixtures.h"

#include "engine/RunPipeline.h"
#include "tests/files/HangGuards.h"

#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace kelvor {
namespace {

using test::DiagramBuilder;
using test::Fixed;

constexpr int kLength = 20000;

// OK on the options box, no animation, no questions of good paths.
class Accept : public RunQuestions {
public:
    DialogPick AskGoodPaths(RBDNodeObj&, double&, bool) override { return DialogPick::Cancel; }
    void GoodPathsDone() override {}
    DialogPick AskRunOptions(RunOptionsRecord& record) override
    {
        record.Switches.AnimationOn = 0;
        return DialogPick::OK;
    }
    bool AsksAgain() const override { return false; }
};

// The run pipeline and a run of 10 time units; then the lists of the
// elements `watched` and the availability of the run.
std::string PrepareAndRun(Document& doc, const std::vector<const RBDBasicObj*>& watched)
{
    doc.Sim.TimeBasedStop = 1;
    doc.Sim.SimLength = 10.0;
    doc.Sim.SimRuns = 1.0;
    HeadlessHost host;
    Accept questions;
    std::ostringstream diagnostics;
    RunPreparation r = PrepareSimulation(doc, host, questions, diagnostics);
    if (!r.Prepared()) {
        std::string text = "refused:";
        for (const std::string& m : r.Messages)
            text += " " + m;
        return text;
    }
    std::string text;
    for (const RBDBasicObj* e : watched) {
        text += e->GraphicName + " ->";
        for (std::size_t i = 0; i < e->DownstreamNodes.size(); ++i)
            text += " " + std::to_string(e->DownstreamNodes[i]) + " via " +
                    std::to_string(e->DownstreamLinks[i]);
        text += "\n";
    }
    if (!r.Run->Run())
        return text + "did not run";
    return text + "Ao " + std::to_string(r.Run->Sim().Stats.AoOverRuns.Value);
}

TEST(LongDiagram, EveryWalkOfTheSimulateCommandKeepsToASmallStack)
{
    struct Case {
        const char* name;
        std::function<std::string()> body;
        std::string expected;
    };
    const std::string chainEnd = std::to_string(kLength + 2);
    const std::string lastLink = std::to_string(kLength + 1);
    const Case cases[] = {
        {"start, a series of blocks, end",
         [] {
             Document doc;
             DiagramBuilder d(doc);
             RBDNodeObj& start = d.Start();
             RBDNodeObj& end = d.End();
             std::vector<RBDBlockObj*> blocks;
             for (int i = 1; i <= kLength; ++i)
                 blocks.push_back(&d.Block("B" + std::to_string(i), Fixed(1e6), Fixed(1.0)));
             d.Chain(start, blocks, end);
             return PrepareAndRun(doc, {blocks.front(), blocks.back()});
         },
         // Every block enters the end node through the last link.
         "B1 -> " + chainEnd + " via " + lastLink + "\nB" + std::to_string(kLength) + " -> " +
             chainEnd + " via " + lastLink + "\nAo 1.000000"},
        {"start, a block, a series of nodes, end",
         [] {
             Document doc;
             DiagramBuilder d(doc);
             RBDNodeObj& start = d.Start();
             RBDNodeObj& end = d.End();
             RBDBlockObj& b = d.Block("B", Fixed(1e6), Fixed(1.0));
             d.Link(start, b);
             RBDBasicObj* feed = &b;
             std::vector<RBDNodeObj*> nodes;
             for (int i = 1; i <= kLength; ++i) {
                 nodes.push_back(&d.Join(1));
                 d.Link(*feed, *nodes.back());
                 feed = nodes.back();
             }
             d.Link(*feed, end);
             return PrepareAndRun(doc, {&b, nodes.front(), nodes.back()});
         },
         // The block enters the first node; every node passes through the
         // rest to the end node.
         "B -> 4 via 2\nn3 -> 3 via " + std::to_string(kLength + 2) + "\nn" +
             std::to_string(kLength + 2) + " -> 3 via " + std::to_string(kLength + 2) +
             "\nAo 1.000000"},
        {"a ladder of 2-of-2 nodes, each fed by the one before and a block",
         [] {
             // start -> S -> H; H -> N1; H -> C(i) -> N(i); N(i-1) -> N(i);
             // N(last) -> end. C1 fails at 6 for 1: every N goes down in turn.
             Document doc;
             DiagramBuilder d(doc);
             RBDBlockObj& s = d.Block("S", Fixed(1e6), Fixed(1.0));
             std::vector<RBDBlockObj*> feeds;
             for (int i = 1; i <= kLength; ++i)
                 feeds.push_back(
                     &d.Block("C" + std::to_string(i), Fixed(i == 1 ? 6.0 : 1e6), Fixed(1.0)));
             RBDNodeObj& start = d.Start();
             RBDNodeObj& end = d.End();
             RBDNodeObj& hub = d.Join(1, "H");
             d.Link(start, s);
             d.Link(s, hub);
             std::vector<RBDNodeObj*> rungs;
             for (int i = 1; i <= kLength; ++i)
                 rungs.push_back(&d.Join(2, "N" + std::to_string(i)));
             d.Link(hub, *rungs.front());
             for (std::size_t i = 0; i < rungs.size(); ++i) {
                 d.Link(hub, *feeds[i]);
                 d.Link(*feeds[i], *rungs[i]);
                 if (i > 0)
                     d.Link(*rungs[i - 1], *rungs[i]);
                 rungs[i]->ShowKofN(2, 2);
             }
             d.Link(*rungs.back(), end);
             return PrepareAndRun(doc, {&hub, rungs.front()});
         },
         // H passes through every rung to the end node; N1 stops at N2.
         "H -> " + std::to_string(kLength + 3) + " via " + std::to_string(3 * kLength + 3) +
             "\nN1 -> " + std::to_string(kLength + 6) + " via 8\nAo 0.900000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(testing::OnSmallStack(c.body), c.expected);
    }
}

} // namespace
} // namespace kelvor
