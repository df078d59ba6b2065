// The run pipeline of the Simulate command: where it refuses, the good-path
// question with its wrong answers and Go Back, the options loop with its
// put-back values and question, and a prepared run that simulates as a run
// set up by hand.

#include "EngineFixtures.h"

#include "engine/RunPipeline.h"
#include "model/Distributions.h"
#include "model/Pools.h"

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <sstream>

namespace kelvor {
namespace {

using test::DiagramBuilder;
using test::Fixed;

// Answers the pipeline's questions from scripts and keeps what it was shown.
class ScriptedQuestions : public RunQuestions {
public:
    // One scripted reply to a good-path question: the pick to return and the k written back
    // through the value reference.
    struct PathAnswer {
        DialogPick pick;
        double value = 0.0;
    };
    // Records one good-path question as the pipeline posed it: the node's name, the value the
    // question opened with, and whether Go Back was offered.
    struct PathAsked {
        std::string node;
        double shown;
        bool canGoBack;
    };
    using OptionsAnswer = std::function<DialogPick(RunOptionsRecord&)>;

    // Replies are used front first. If they run out, the question is still recorded and Cancel is
    // returned, so a pipeline that asks too often ends instead of looping.
    std::deque<PathAnswer> pathAnswers;
    std::deque<OptionsAnswer> optionsAnswers;
    // Returned by AsksAgain. With false, refused options end the pipeline and come back as
    // messages instead of an alert and a reopened box.
    bool asksAgain = true;

    std::vector<PathAsked> pathsAsked;
    std::vector<RunOptionsRecord> optionsShown;
    int doneCalls = 0;

    DialogPick AskGoodPaths(RBDNodeObj& node, double& value, bool canGoBack) override
    {
        // Recorded before the script is checked, so an extra question still shows up in
        // pathsAsked.
        pathsAsked.push_back({node.NodeName, value, canGoBack});
        if (pathAnswers.empty()) {
            ADD_FAILURE() << "good paths of " << node.NodeName << " asked once too often";
            return DialogPick::Cancel;
        }
        const PathAnswer answer = pathAnswers.front();
        pathAnswers.pop_front();
        // The value is overwritten even for Go Back and Cancel replies, which carry the default
        // 0.0.
        value = answer.value;
        return answer.pick;
    }
    void GoodPathsDone() override { ++doneCalls; }

    DialogPick AskRunOptions(RunOptionsRecord& record) override
    {
        // Copied before the script runs, so optionsShown holds what the box opened with, not what
        // the script typed into it.
        optionsShown.push_back(record);
        if (optionsAnswers.empty()) {
            ADD_FAILURE() << "options box shown once too often";
            return DialogPick::Cancel;
        }
        const OptionsAnswer answer = optionsAnswers.front();
        optionsAnswers.pop_front();
        // The script edits the record in place, and the pipeline reads those edits back as the
        // user's input.
        return answer(record);
    }
    bool AsksAgain() const override { return asksAgain; }
};

// OK on the box as it is, without animation.
DialogPick AcceptAsShown(RunOptionsRecord& record)
{
    // Stored settings open with animation on (see the Cancel test), so leaving it set would make a
    // prepared run animate.
    record.Switches.AnimationOn = 0;
    return DialogPick::OK;
}

// Built fresh for each case so that no answers, alerts or document state carry over.
// PrepareSimulation receives the diagnostics stream but no test reads it.
struct Pipeline {
    Document doc;
    HeadlessHost host;
    ScriptedQuestions questions;
    std::ostringstream diagnostics;

    // Each call runs the whole pipeline once and consumes scripted answers, so a second call needs
    // fresh scripts.
    RunPreparation Prepare() { return PrepareSimulation(doc, host, questions, diagnostics); }
};

// start -> A -> end, stopping at 1100 after one run.
void OneBlock(Document& doc)
{
    // One block that fails after 100 and is repaired in 10. Over 1100 that gives ten 110-long
    // cycles with 1000 up, which is where the Ao of 1000/1100 below comes from.
    test::SeriesDiagram(doc, 1, Fixed(100.0), Fixed(10.0));
    doc.Sim.TimeBasedStop = 1;
    doc.Sim.SimLength = 1100.0;
    doc.Sim.SimRuns = 1.0;
}

// start -> A, B -> vote (k, and k per phase when given) -> end, with the k
// shown on the vote as a file that sets it shows it.
void TwoInputVote(Document& doc, int k, const std::vector<int>& phaseK)
{
    DiagramBuilder d(doc);
    RBDNodeObj& start = d.Start();
    RBDNodeObj& end = d.End();
    // The vote's k is set straight away, so no good-path question is asked and the range check at
    // RunInputs is what refuses it.
    RBDNodeObj& vote = d.Join(k, "vote");
    for (const char* name : {"A", "B"})
        d.Chain(start, {&d.Block(name, Fixed(30.0), Fixed(10.0))}, vote);
    d.Link(vote, end);
    // Sets the shown k-of-n text from the node's own k and links, so the refusal rests on the k
    // and not on stale text.
    vote.ShowKofN(vote.NodeK, vote.InLinks);
    if (!phaseK.empty()) {
        // Gives the vote one k per phase over two phases ending at 50 and 100. A phase value of 3
        // exceeds the two inputs, so the refusal names Phase 2.
        test::SetPhaseValues(vote, phaseK);
        test::SetPhaseEnds(doc, {50.0, 100.0});
    }
}

// Every case accepts the options box if it is reached. Because optionsShown stays 0, each refusal
// is shown to come before the box. Messages, including their trailing spaces, must match exactly.
TEST(RunPipeline, RefusalsEndThePipelineAtTheirStep)
{
    struct Case {
        const char* name;
        std::function<void(Document&)> build;
        PipelineStep step;
        std::vector<std::string> messages;
        std::size_t optionsShown;
    };
    const Case cases[] = {
        {"an empty diagram", [](Document&) {}, PipelineStep::DiagramChecks,
         {"There must be a Start Node to simulate!     ",
          "There must be an End Node to simulate!     ",
          "There must be at least 1 block to simulate!     "},
         0},
        {"a loop",
         test::LoopDiagram,
         PipelineStep::Topology, {"Invalid RBD  J!     "}, 0},
        {"a loop through nodes fed from outside it, 2 of 2",
         [](Document& doc) { test::CrossLoopDiagram(doc, 2); },
         PipelineStep::Topology, {"Invalid RBD  N2!     "}, 0},
        {"a loop through nodes fed from outside it, 1 of 2",
         [](Document& doc) { test::CrossLoopDiagram(doc, 1); },
         PipelineStep::Topology, {"Invalid RBD  N2!     "}, 0},
        {"a pool that does not exist, found before the options box",
         [](Document& doc) {
             OneBlock(doc);
             RBDBlockObj& a = *doc.FindBlock(1);
             // Points the block at a spare pool name that no pool in the document has.
             a.SparingType = SparingSparePool;
             a.SparePoolName = "Missing";
         },
         PipelineStep::RunInputs, {"Block 'B1' uses spare pool 'Missing', which does not exist!     "},
         0},
        {"a block needing more units than its resource pool has (a hand-edited file)",
         [](Document& doc) {
             OneBlock(doc);
             RBDBlockObj& a = *doc.FindBlock(1);
             a.UsesResources = 1;
             a.ResourcePoolName = "Crew";
             a.ResourcesNeeded = 3;
             // Creates the resource pool with 2 items while the block asks for 3.
             SparePoolObj::SetPoolData(doc, "Crew", PoolTypeResource, 2, 0, 0.0, 0.0, 0.0);
         },
         PipelineStep::RunInputs,
         {"Block 'B1': Resource pool has less total items than requested by block!"}, 0},
        // A node's k from a hand-edited file is refused before the options box is
        // filled in.
        {"a node needing more good paths than it has, in a phase (a hand-edited file)",
         [](Document& doc) { TwoInputVote(doc, 1, {1, 3}); }, PipelineStep::RunInputs,
         {"Phase 2: The k value for node 'vote' must be between 0 and 2!     "}, 0},
        {"a node needing more good paths than it has (a hand-edited file)",
         [](Document& doc) { TwoInputVote(doc, 3, {}); }, PipelineStep::RunInputs,
         {"Good paths of node 'vote' must be between 1 and 2!     "}, 0},
        // A single phase that ends at once would hold a run stopped by time at 0.
        {"a single phase ending at 0 (a hand-edited file)",
         [](Document& doc) {
             OneBlock(doc);
             test::SetPhaseEnds(doc, {0.0});
             test::SetPhaseValues(*doc.FindBlock(1), {100});
         },
         PipelineStep::RunInputs,
         {"Phase 1: Phase time must be at least 0.000001 greater than the previous phase end "
          "time!     "},
         0},
        {"a single phase ending at 1e-7 (a hand-edited file)",
         [](Document& doc) {
             OneBlock(doc);
             test::SetPhaseEnds(doc, {1e-7});
             test::SetPhaseValues(*doc.FindBlock(1), {100});
         },
         PipelineStep::RunInputs,
         {"Phase 1: Phase time must be at least 0.000001 greater than the previous phase end "
          "time!     "},
         0},
        // A run tells events from blocks by their distributions.
        {"an event drawn from an exponential distribution (a hand-edited file)",
         [](Document& doc) {
             OneBlock(doc);
             RBDBlockObj& a = *doc.FindBlock(1);
             a.IsEvent = 1;
             a.FailureDist = ExponentialDistCode;
             a.FailureParams = {5.0, 0.0};
         },
         PipelineStep::RunInputs,
         {"Block 'B1': An event's distribution must be Point Estimate!     "}, 0},
        {"a block failing by [None] (a hand-edited file)",
         [](Document& doc) {
             OneBlock(doc);
             doc.FindBlock(1)->FailureDist = NoRepairDistCode;
         },
         PipelineStep::RunInputs, {"Block 'B1': Failure distribution must not be [None]!     "},
         0},
        {"a block failing by a success probability (a hand-edited file)",
         [](Document& doc) {
             OneBlock(doc);
             doc.FindBlock(1)->FailureDist = PointEstimateDistCode;
             doc.FindBlock(1)->FailureParams = {0.5};
         },
         PipelineStep::RunInputs,
         {"Block 'B1': Failure distribution must not be Point Estimate!     "}, 0},
        {"a block repaired by a success probability (a hand-edited file)",
         [](Document& doc) {
             OneBlock(doc);
             doc.FindBlock(1)->RepairDist = PointEstimateDistCode;
             doc.FindBlock(1)->RepairParams = {0.5};
         },
         PipelineStep::RunInputs,
         {"Block 'B1': Repair distribution must not be Point Estimate!     "}, 0},
        {"an End Node with two connections into it (a hand-edited file)",
         [](Document& doc) {
             DiagramBuilder d(doc);
             RBDNodeObj& start = d.Start();
             RBDNodeObj& end = d.End();
             for (const char* name : {"A", "B"})
                 d.Chain(start, {&d.Block(name, Fixed(30.0), Fixed(10.0))}, end);
             // Gives the End Node a k of 2 to match its two incoming links, which the check
             // refuses.
             end.SetK(2);
         },
         PipelineStep::RunInputs, {"End Node 'end' has 2 connections into it; it can have only one!     "},
         0},
    };
    // A fresh Pipeline per case keeps one case's document and answers out of the next.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Pipeline p;
        c.build(p.doc);
        p.questions.optionsAnswers = {AcceptAsShown};
        const RunPreparation r = p.Prepare();
        EXPECT_FALSE(r.Prepared());
        EXPECT_FALSE(r.Cancelled);
        EXPECT_EQ(r.StoppedAt, c.step);
        EXPECT_EQ(r.Messages, c.messages);
        EXPECT_EQ(p.questions.optionsShown.size(), c.optionsShown);
        EXPECT_TRUE(p.questions.pathsAsked.empty());
        // The refusal arrives only in Messages, and nothing is shown by the pipeline itself.
        EXPECT_TRUE(p.host.Alerts.empty()); // the caller shows the refusal
    }
}

// start -> S1 -> A, B -> J1 (2 in) -> S2 -> C, D, E -> J2 (3 in) -> end; the
// good paths of J1 and J2 are open.
struct TwoOpenNodes {
    // Both joins are built with k 0, which is what leaves their good paths to be asked. S1 and S2
    // have k 1 and are not asked.
    RBDNodeObj* j1 = nullptr;
    RBDNodeObj* j2 = nullptr;
    explicit TwoOpenNodes(Document& doc)
    {
        DiagramBuilder d(doc);
        RBDNodeObj& start = d.Start();
        RBDNodeObj& end = d.End();
        RBDNodeObj& s1 = d.Join(1, "S1");
        // J1 has 2 inputs (A, B) and J2 has 3 (C, D, E), which set the valid ranges 1..2 and 1..3.
        j1 = &d.Join(0, "J1");
        RBDNodeObj& s2 = d.Join(1, "S2");
        j2 = &d.Join(0, "J2");
        d.Link(start, s1);
        for (const char* name : {"A", "B"})
            d.Chain(s1, {&d.Block(name, Fixed(90.0), Fixed(10.0))}, *j1);
        d.Link(*j1, s2);
        for (const char* name : {"C", "D", "E"})
            d.Chain(s2, {&d.Block(name, Fixed(90.0), Fixed(10.0))}, *j2);
        d.Link(*j2, end);
    }
};

TEST(RunPipeline, GoodPathsAreAskedAgainAfterAWrongNumberAndGoBack)
{
    Pipeline p;
    TwoOpenNodes m(p.doc);
    using D = DialogPick;
    // Trace: J1 gets 1. J2 gets 4, which is out of 1..3, so it raises an alert and J2 is asked
    // again. Go Back leads to J1, which gets 2.9 and keeps 2. J2 then answers Go Back, J1 gets 2,
    // and J2 answers Cancel.
    p.questions.pathAnswers = {{D::OK, 1.0},    {D::OK, 4.0},   {D::GoBack}, {D::OK, 2.9},
                               {D::GoBack},     {D::OK, 2.0},   {D::Cancel}};
    const RunPreparation r = p.Prepare();

    EXPECT_FALSE(r.Prepared());
    EXPECT_TRUE(r.Cancelled);
    EXPECT_EQ(r.StoppedAt, PipelineStep::GoodPaths);
    EXPECT_TRUE(r.Messages.empty());
    // The open nodes are listed in the order they are asked, J1 before J2.
    EXPECT_EQ(r.GoodPathNodes, (std::vector<RBDNodeObj*>{m.j1, m.j2}));
    EXPECT_TRUE(p.questions.optionsShown.empty());
    // GoodPathsDone is called once even though the questions ended in Cancel.
    EXPECT_EQ(p.questions.doneCalls, 1);

    // Go Back is offered from the second node on; a node asked again shows
    // the k it was given.
    const std::vector<std::tuple<std::string, double, bool>> expected = {
        {"J1", 1.0, false}, {"J2", 1.0, true}, {"J2", 4.0, true}, {"J1", 1.0, false},
        {"J2", 1.0, true},  {"J1", 2.0, false}, {"J2", 1.0, true}};
    ASSERT_EQ(p.questions.pathsAsked.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(i);
        const auto& asked = p.questions.pathsAsked[i];
        EXPECT_EQ(asked.node, std::get<0>(expected[i]));
        EXPECT_EQ(asked.shown, std::get<1>(expected[i]));
        EXPECT_EQ(asked.canGoBack, std::get<2>(expected[i]));
    }
    // Only the 4 is refused. The 2.9 passes for J1 as 2, which is also the k it shows when asked
    // again.
    ASSERT_EQ(p.host.Alerts.size(), 1u);
    EXPECT_EQ(p.host.Alerts[0].lines,
              std::vector<std::string>{"Good paths must be between 1 and 3!     "});
    EXPECT_TRUE(p.host.Alerts[0].isError);
    // The nodes answered before the Cancel keep their k.
    EXPECT_EQ(m.j1->NodeK, 2);
    EXPECT_EQ(m.j1->KofNText, "2 / 2");
    // J2 is cancelled before any accepted answer, so its k stays 0.
    EXPECT_EQ(m.j2->NodeK, 0);
    // J1 stays marked as asking for its k even after it was given one.
    EXPECT_EQ(m.j1->AskForK, 1);
}

// The first OK breaks three rules at once, and all three errors are reported together in one
// alert. The Other pick reopens the box without raising a further alert.
TEST(RunPipeline, OptionsAreAskedAgainWithTheRefusedValuesPutBack)
{
    Pipeline p;
    OneBlock(p.doc);
    p.doc.Sim.SimRuns = 3.0;
    p.questions.optionsAnswers = {
        [](RunOptionsRecord& r) {
            r.Runs = 0.5;
            r.SampleInterval = 0.0;
            // A statistics start equal to the 1100 stop time is refused, because it must be less
            // than the stop time.
            r.StatsStartTime = 1100.0;
            return DialogPick::OK;
        },
        [](RunOptionsRecord&) { return DialogPick::Other; },
        [](RunOptionsRecord& r) {
            r.Runs = 12.7;
            r.StatsStartTime = 99.5;
            return AcceptAsShown(r);
        },
    };
    const RunPreparation r = p.Prepare();
    ASSERT_TRUE(r.Prepared());

    ASSERT_EQ(p.host.Alerts.size(), 1u);
    EXPECT_EQ(p.host.Alerts[0].lines,
              (std::vector<std::string>{
                  "The following errors must be corrected:   ", "",
                  "   1. Number of runs must be between 1 and 999,999,999!     ",
                  "   2. Start statistics time must be less than stop simulation time!     ",
                  "   3. Ao plot sample rate must be between 0.000001 and "
                  "999,999,999.999998!     "}));
    ASSERT_EQ(p.questions.optionsShown.size(), 3u);
    // The second showing puts back the values in force before the refused edits: 3 runs,
    // statistics start 0, and a sample interval of 10.
    EXPECT_EQ(p.questions.optionsShown[1].Runs, 3.0);
    EXPECT_EQ(p.questions.optionsShown[1].StatsStartTime, 0.0);
    EXPECT_EQ(p.questions.optionsShown[1].SampleInterval, 10.0);

    // The 12.7 runs become 12. The accepted values are written to the document and marked as
    // changed.
    EXPECT_EQ(r.Run->Runs, 12);
    EXPECT_EQ(r.Run->StatsStart, 99.5);
    EXPECT_EQ(p.doc.Sim.SimRuns, 12.0);
    EXPECT_EQ(p.doc.Sim.StatsStartTime, 99.5);
    EXPECT_EQ(p.doc.OptionsModified, 1);
}

// A sample interval of 1 over 10000 would give 10000 points against the 1000-point cap, so the
// question names 10000/1000 = 10 as the largest full-length rate.
TEST(RunPipeline, NoToTheSampleRateQuestionShowsTheBoxAgainWithoutAnError)
{
    Pipeline p;
    OneBlock(p.doc);
    p.doc.Sim.SimLength = 10000.0;
    // Answers the first question No, which reopens the box without an error alert.
    p.host.AlertAnswer = 0;
    Pipeline* pp = &p;
    p.questions.optionsAnswers = {
        [](RunOptionsRecord& r) {
            r.Switches.AoGraphOn = 1;
            r.SampleInterval = 1.0;
            return AcceptAsShown(r);
        },
        [pp](RunOptionsRecord& r) {
            // Changes the host's answer to Yes before the same question comes up a second time, so
            // the second OK is accepted with interval 1.
            pp->host.AlertAnswer = 1;
            return AcceptAsShown(r);
        },
    };
    const RunPreparation r = p.Prepare();
    ASSERT_TRUE(r.Prepared());
    const std::vector<std::string> question = {
        "Sample rate too low; graph cannot exceed 1000 data points.",
        "Maximum sample rate for full length graph is 10.     ",
        "Do you wish to continue with the current settings?"};
    ASSERT_EQ(p.host.Alerts.size(), 2u);
    for (const auto& alert : p.host.Alerts) {
        EXPECT_EQ(alert.lines, question);
        EXPECT_TRUE(alert.yesNo);
        EXPECT_FALSE(alert.isError);
    }
    EXPECT_TRUE(r.Run->AoGraphShown);
    EXPECT_EQ(r.Run->Sim().Options.AoPlotInterval, 1.0);
}

TEST(RunPipeline, WithoutAskingAgainRefusedOptionsEndThePipeline)
{
    Pipeline p;
    OneBlock(p.doc);
    // Stops the run after 5 system failures instead of by time, which the plot file refuses.
    p.doc.Sim.TimeBasedStop = 0;
    p.doc.Sim.SimFailures = 5.0;
    p.questions.asksAgain = false;
    p.questions.optionsAnswers = {[](RunOptionsRecord& r) {
        r.Switches.AoPlotFileOn = 1;
        return AcceptAsShown(r);
    }};
    const RunPreparation r = p.Prepare();
    EXPECT_FALSE(r.Prepared());
    EXPECT_EQ(r.StoppedAt, PipelineStep::Options);
    EXPECT_EQ(r.Messages,
              (std::vector<std::string>{
                  "The plot file needs a stop by time; this model stops after a number of "
                  "system failures!     "}));
    // With asksAgain false, the refusal is returned in Messages and no alert is shown.
    EXPECT_TRUE(p.host.Alerts.empty());
}

TEST(RunPipeline, CancelInTheOptionsBoxPreparesNothing)
{
    Pipeline p;
    OneBlock(p.doc);
    p.questions.optionsAnswers = {[](RunOptionsRecord&) { return DialogPick::Cancel; }};
    const RunPreparation r = p.Prepare();
    EXPECT_FALSE(r.Prepared());
    EXPECT_TRUE(r.Cancelled);
    EXPECT_EQ(r.StoppedAt, PipelineStep::Options);
    ASSERT_EQ(p.questions.optionsShown.size(), 1u);
    // The box opens on the stored settings.
    EXPECT_EQ(p.questions.optionsShown[0].SimLength, 1100.0);
    // The box opens on the stored settings: a stop by time at 1100 with animation on.
    EXPECT_TRUE(p.questions.optionsShown[0].StopByTime);
    EXPECT_EQ(p.questions.optionsShown[0].Switches.AnimationOn, 1);
}

TEST(RunPipeline, APreparedRunSimulatesAsARunSetUpByHand)
{
    Pipeline p;
    OneBlock(p.doc);
    p.questions.optionsAnswers = {[](RunOptionsRecord& r) {
        r.Switches.AoFileOn = 1;
        return AcceptAsShown(r);
    }};
    RunPreparation r = p.Prepare();
    ASSERT_TRUE(r.Prepared());
    PreparedRun& run = *r.Run;
    EXPECT_EQ(run.StopValue, 1100.0);
    // A time scale of 0.0000001 is also the value passed to RunSimulation when a run is set up by
    // hand in StepBoundTest.
    EXPECT_EQ(run.TimeScale, 0.0000001);
    EXPECT_EQ(run.Runs, 1);
    EXPECT_EQ(run.Sim().Options.AoFileOn, 1);
    EXPECT_EQ(run.Sim().Options.RunStopByTime, 1);
    // The Ao file is opened by a prompt during the run, which is why exactly one file prompt is
    // recorded below.
    EXPECT_EQ(run.Sim().OutputFilePrompts, 1);
    ASSERT_TRUE(run.Run());
    // The Ao file was asked for by its prompt; the headless host answers "NoFile".
    EXPECT_EQ(p.host.FilePrompts, std::vector<std::string>{"Ao Data File Name"});

    Document byHand;
    OneBlock(byHand);
    // The same diagram run directly for 1100 has to match the prepared run's Ao exactly.
    test::EngineRun manual(byHand);
    ASSERT_TRUE(manual.Run(1100.0));
    EXPECT_EQ(run.Sim().Stats.AoOverRuns.Value, manual.sim.Stats.AoOverRuns.Value);
    EXPECT_DOUBLE_EQ(run.Sim().Stats.AoOverRuns.Value, 1000.0 / 1100.0);
}

} // namespace
} // namespace kelvor

namespace kelvor {
namespace {

// Two simulations in a row on the same options: the ending-time file whose name
// was cancelled in the first is asked for again in the second and written.
TEST(RunPipeline, ACancelledOutputFileIsAskedAgainInTheNextSimulation)
{
    // The same Pipeline is prepared twice. The first name prompt answers NoFile, and the second
    // answers with a real path.
    Pipeline p;
    OneBlock(p.doc);
    test::TempFolder folder;
    const std::string path = (folder.Path() / "ENDTIME.OUT").string();
    auto tickEndingTimes = [](RunOptionsRecord& record) {
        record.Switches.AnimationOn = 0;
        record.Switches.EndSimTimeFileOn = 1;
        return DialogPick::OK;
    };
    for (const char* answer : {"NoFile", path.c_str()}) {
        SCOPED_TRACE(answer);
        // Cleared on each pass, so the single prompt counted belongs to that simulation alone.
        // That shows the file cancelled the first time is asked for again.
        p.host.FilePrompts.clear();
        p.host.OutputFileNames = {answer};
        p.questions.optionsAnswers = {tickEndingTimes};
        RunPreparation r = p.Prepare();
        ASSERT_TRUE(r.Prepared());
        ASSERT_TRUE(r.Run->Run());
        EXPECT_EQ(p.host.FilePrompts.size(), 1u);
    }
    // Only the second simulation names a file, so text in it shows that the second simulation
    // wrote it.
    EXPECT_NE(test::ReadFile(path), "");
}

} // namespace
} // namespace kelvor
