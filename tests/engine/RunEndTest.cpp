// How a run ends: a run stopped by failures ends at the instant its system is
// lost for good, whatever made it so (a block lost in one phase and cut in
// the next, a block cut in every phase, an event that can never succeed, a
// block waiting for a spare or standby that will never come); the
// restoration that completes the failure count ends the run before anything
// else due at that instant; a downing at the stop time is no down time.

#include "EngineFixtures.h"

#include "engine/OutputFiles.h"
#include "model/Distributions.h"
#include "engine/Reports.h"
#include "engine/ResultsTable.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace kelvor {
namespace {

using test::DiagramBuilder;
using test::EngineRun;
using test::Fixed;
using test::SetPhaseEnds;
using test::SetPhaseValues;

const std::string kOutOfSpares3 =
    "Unable to complete 3 failure/repair cycles on at least one run  (out of spares)";

// The run stops after `failures` system failures; phase simulation as asked.
struct FailureStopRun {
    EngineRun run;
    FailureStopRun(Document& doc, bool phases) : run(doc)
    {
        run.sim.Options.RunStopByTime = 0;
        run.sim.PhaseSimulationOn = phases ? 1 : 0;
    }
    // Runs to the end, which every case must reach: a run that never ends
    // fails the test at the fixture's bound of steps rather than passing.
    const TextTable& Results(double failures, int runs = 2)
    {
        EXPECT_TRUE(run.Run(failures, runs));
        return *run.sim.FinalResultsTable;
    }
};

// A block with its own stock of none and no arrivals or orders: down for
// good at its first failure.
void WithoutSpares(RBDBlockObj& b)
{
    b.SparingType = SparingOwnStock;
    b.InitialStock = 0;
    b.NewSpares = 0;
    b.ArrivalInterval = 0.0;
    b.EmergencyTime = 0.0;
}

// start -> split -> A, B -> vote -> end, phases ending at 50 and 100; the
// vote needs both blocks in phase 1 and one in phase 2. A fails at 30 with
// no spare; B never fails and is cut in phase 2 (or, as a contrast, stays).
void LostAcrossPhases(Document& doc, bool cutB, bool repairedBlockInFront)
{
    DiagramBuilder d(doc);
    RBDNodeObj& start = d.Start();
    RBDNodeObj& end = d.End();
    RBDNodeObj& split = d.Join(1, "split");
    RBDNodeObj& vote = d.Join(2, "vote");
    SetPhaseValues(vote, {2, 1});
    RBDBlockObj& a = d.Block("A", Fixed(30.0), Fixed(5.0));
    WithoutSpares(a);
    RBDBlockObj& b = d.Block("B", Fixed(1e9), Fixed(5.0));
    SetPhaseValues(b, {100, cutB ? -1 : 100});
    if (repairedBlockInFront) {
        // Fails at 12 and 26 and is repaired in 2 each time.
        RBDBlockObj& c = d.Block("C", Fixed(12.0), Fixed(2.0));
        d.Chain(start, {&c}, split);
    } else {
        d.Link(start, split);
    }
    d.Chain(split, {&a}, vote);
    d.Chain(split, {&b}, vote);
    d.Link(vote, end);
    d.Finish();
    SetPhaseEnds(doc, {50.0, 100.0});
}

// A block cut in every phase in series with one that never fails.
void CutInEveryPhase(Document& doc)
{
    DiagramBuilder d(doc);
    RBDNodeObj& start = d.Start();
    RBDNodeObj& end = d.End();
    RBDBlockObj& pump = d.Block("Pump", Fixed(1e9), Fixed(5.0));
    RBDBlockObj& cut = d.Block("Cut", Fixed(1e9), Fixed(5.0));
    SetPhaseValues(cut, {-1, -1});
    d.Chain(start, {&pump, &cut}, end);
    d.Finish();
    SetPhaseEnds(doc, {50.0, 100.0});
}

// An event that never succeeds and fires again at each new cycle, in series
// with a pump: it fails at time 0 and at every firing after.
void EventThatNeverSucceeds(Document& doc)
{
    DiagramBuilder d(doc);
    RBDNodeObj& start = d.Start();
    RBDNodeObj& end = d.End();
    RBDBlockObj& e = d.Event("Ignition", 0.0);
    SetPhaseValues(e, {2, 1});
    RBDBlockObj& pump = d.Block("Pump", Fixed(1e9), Fixed(5.0));
    d.Chain(start, {&e, &pump}, end);
    d.Finish();
    SetPhaseEnds(doc, {50.0, 100.0});
}

// A 1-of-2 vote of A and B sharing a spare pool of one unit with no arrivals
// or orders. A fails at 100 and sees the unit, but its logistics delay of 3
// lets B, failing at 101 without delay, take it.
void SpareTakenDuringTheDelay(Document& doc)
{
    DiagramBuilder d(doc);
    RBDNodeObj& start = d.Start();
    RBDNodeObj& end = d.End();
    RBDNodeObj& vote = d.Join(1, "vote");
    d.Pool("shelf", PoolTypeSpare, 1);
    RBDBlockObj& a = d.Block("A", Fixed(100.0), Fixed(10.0));
    a.LogisticsDelay = 3.0;
    RBDBlockObj& b = d.Block("B", Fixed(101.0), Fixed(10.0));
    for (RBDBlockObj* x : {&a, &b}) {
        x->SparingType = SparingSparePool;
        x->SparePoolName = "shelf";
        d.Chain(start, {x}, vote);
    }
    d.Link(vote, end);
    d.Finish();
}

// A 1-of-2 vote of A and B without repair on a cold pool of one unit. A
// fails at 100 and switches in 10; B fails at 105 and takes the unit at once,
// so A finds the pool empty at 110 with no unit ever to come back. B fails
// for good at 210.
void StandbyTakenDuringTheSwitch(Document& doc, bool phaseTable)
{
    DiagramBuilder d(doc);
    RBDNodeObj& start = d.Start();
    RBDNodeObj& end = d.End();
    RBDNodeObj& vote = d.Join(1, "vote");
    d.Pool("cold", PoolTypeCold, 1);
    RBDBlockObj& a = d.Block("A", Fixed(100.0), test::NoRepair());
    test::UseColdStandbys(a, "cold", 1.0, 10.0);
    RBDBlockObj& b = d.Block("B", Fixed(105.0), test::NoRepair());
    test::UseColdStandbys(b, "cold", 1.0, 0.0);
    d.Chain(start, {&a}, vote);
    d.Chain(start, {&b}, vote);
    d.Link(vote, end);
    d.Finish();
    if (phaseTable)
        SetPhaseEnds(doc, {50.0, 100.0});
}

// Each diagram's system is lost for good at a known instant; the run ends
// there as a loss: out of spares, the instant no down time (MDT over the
// repaired failures only), and it counts as a system failure (R = 0). The
// contrast keeps B in phase 2, where the vote then needs only it: the system
// merely fails at every new cycle and the run goes on to its count.
TEST(RunEnd, RunStoppedByFailuresEndsWhenItsSystemIsLostForGood)
{
    struct Case {
        const char* name;
        std::function<void(Document&)> build;
        bool phases;
        double stop;
        const char* endTime;
        std::string headline;
        const char* mdtCaption;
        const char* mdt;
    };
    const Case cases[] = {
        {"lost in phase 1, cut in phase 2", [](Document& doc) { LostAcrossPhases(doc, true, false); },
         true, 3.0, "30.000000", kOutOfSpares3, "MDT (0 runs)", "0.000000"},
        {"the same behind a block that fails and is repaired",
         [](Document& doc) { LostAcrossPhases(doc, true, true); }, true, 3.0, "30.000000",
         kOutOfSpares3, "MDT", "2.000000"},
        {"contrast: B stays in phase 2", [](Document& doc) { LostAcrossPhases(doc, false, false); },
         true, 3.0, "250.000000", "", "MDT", "40.000000"},
        {"a block cut in every phase", CutInEveryPhase, true, 3.0, "0.000000", "R = 0.000000",
         "MDT (0 runs)", "0.000000"},
        {"an event that can never succeed", EventThatNeverSucceeds, true, 2.0, "0.000000",
         "R = 0.000000", "MDT (0 runs)", "0.000000"},
        {"a spare taken during the logistics delay", SpareTakenDuringTheDelay, false, 2.0,
         "212.000000",
         "Unable to complete 2 failure/repair cycles on at least one run  (out of spares)", "MDT",
         "10.000000"},
        {"a standby taken during the switch", [](Document& doc) { StandbyTakenDuringTheSwitch(doc, false); },
         false, 3.0, "210.000000", kOutOfSpares3, "MDT (0 runs)", "0.000000"},
        {"the same with a phase table", [](Document& doc) { StandbyTakenDuringTheSwitch(doc, true); },
         true, 3.0, "210.000000", kOutOfSpares3, "MDT (0 runs)", "0.000000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Document doc;
        c.build(doc);
        FailureStopRun r(doc, c.phases);
        const TextTable& t = r.Results(c.stop);
        EXPECT_EQ(t.Cell(1, 1), c.headline);
        EXPECT_EQ(t.Cell(1, 10), "Ending Sim Time");
        EXPECT_EQ(t.Cell(2, 10), c.endTime);
        EXPECT_EQ(t.Cell(4, 10), c.endTime); // both runs alike
        EXPECT_EQ(t.Cell(1, 4), c.mdtCaption);
        EXPECT_EQ(t.Cell(2, 4), c.mdt);
        EXPECT_EQ(r.run.sim.Stats.SystemFailureRuns, 2);
    }
}

// The end node's own count of live inputs and the test over the phases both
// see the loss of a series block: the loss is told once, in the event log
// as in the run.
TEST(RunEnd, LossSeenTwiceIsToldOnce)
{
    Document doc;
    WithoutSpares(*test::SeriesDiagram(doc, 1, Fixed(30.0), Fixed(5.0)).front());
    FailureStopRun r(doc, false);
    const auto log = r.run.OpenEventLog();
    r.Results(3.0, 1);
    const std::string text = test::ReadFile(log);
    EXPECT_EQ(test::CountOf(text, "System permanently down"), 1) << text;
    EXPECT_NE(text.find("30.000000       System permanently down : Out Of Spares\r\n"), std::string::npos)
        << text;
}

// A block that sees a free spare at its failure but finds it taken after its
// logistics delay does what it would have done at the failure: with
// emergency orders it orders one (here in 20), and is repaired with it.
TEST(RunEnd, SpareTakenDuringTheDelayIsOrderedWhenOrdersArePossible)
{
    Document doc;
    SpareTakenDuringTheDelay(doc);
    doc.PoolGroup.front()->PoolEmergencyTime = 20.0;
    EngineRun run(doc);
    const auto log = run.OpenEventLog();
    ASSERT_TRUE(run.Run(130.0));
    const std::string text = test::ReadFile(log);
    using test::EventLine;
    // At 103 A finds no spare and orders one; it arrives at 123 and A's
    // repair ends at 133, after the stop.
    EXPECT_NE(text.find(EventLine(103.0, "A", "  ***No spare in stock*** ") +
                        EventLine(103.0, "shelf", "  spare ordered ")),
              std::string::npos)
        << text;
    EXPECT_NE(text.find(EventLine(123.0, "shelf", "  ordered spare arrives ")), std::string::npos) << text;
    EXPECT_EQ(text.find("permanently down"), std::string::npos) << text;
}

// A then B in series share a shelf of no units, with emergency orders of 5
// and no arrivals. A fails at 100 and orders; the unit arrives at 105, and B,
// failing at 106, takes it at 107 after its delay of 1. When A's delay of 20
// ends, no unit is free and none is on its way: A orders another (125) and is
// repaired at 135. Later failures find their own orders on the way (B's
// delay is shorter than the order) or the unit already in (A's is longer).
TEST(RunEnd, ASpareOrderedByOneBlockAndTakenByAnotherIsOrderedAgain)
{
    Document doc;
    DiagramBuilder d(doc);
    RBDNodeObj& start = d.Start();
    RBDNodeObj& end = d.End();
    d.Pool("shelf", PoolTypeSpare, 0, 0, 0.0, 5.0);
    RBDBlockObj& a = d.Block("A", Fixed(100.0), Fixed(10.0));
    a.LogisticsDelay = 20.0;
    RBDBlockObj& b = d.Block("B", Fixed(106.0), Fixed(10.0));
    b.LogisticsDelay = 1.0;
    for (RBDBlockObj* x : {&a, &b}) {
        x->SparingType = SparingSparePool;
        x->SparePoolName = "shelf";
    }
    d.Chain(start, {&a, &b}, end);
    d.Finish();

    // Stopped after one failure: the run ends when A is back.
    FailureStopRun once(doc, false);
    const TextTable& first = once.Results(1.0, 1);
    EXPECT_EQ(first.Cell(2, 10), "135.000000");
    EXPECT_EQ(first.Cell(2, 4), "35.000000");

    // Stopped by time: down 100-135 and 223-265, then 15 for each failure of
    // B and 30 for each of A (A waits out its delay for a unit already in).
    EngineRun run(doc);
    const auto log = run.OpenEventLog();
    ASSERT_TRUE(run.Run(1000.0));
    const std::string text = test::ReadFile(log);
    EXPECT_NE(text.find(test::EventLine(120.0, "A", "  ***No spare in stock*** ") +
                        test::EventLine(120.0, "shelf", "  spare ordered ")),
              std::string::npos)
        << text;
    const TextTable& t = *run.sim.FinalResultsTable;
    EXPECT_EQ(t.Cell(2, 2), "0.683000000");
    EXPECT_EQ(t.Cell(2, 10), "13.000000");
    EXPECT_EQ(t.Cell(2, 4), "24.384615"); // 317 / 13

    // Two runs stopped at 226, while B's order of 223 is on its way: the
    // second run starts with no order on its way and is the first again (up
    // 0-100 and 135-223). An order counted from the first run would keep A
    // from ordering at 120, and it would stay down to the end.
    EngineRun twice(doc);
    const auto twiceLog = twice.OpenEventLog();
    ASSERT_TRUE(twice.Run(226.0, 2));
    const std::string twiceText = test::ReadFile(twiceLog);
    EXPECT_NE(twiceText.find(test::EventLine(223.0, "shelf", "  spare ordered ") + "\r\n\r\n" +
                             test::LogTime(226.0) + "       Simulation Terminated"),
              std::string::npos)
        << twiceText;
    const TextTable& two = *twice.sim.FinalResultsTable;
    EXPECT_EQ(two.Cell(2, 2), "0.831858407"); // 188 / 226
    EXPECT_EQ(two.Cell(3, 2), "0.831858407");
    EXPECT_EQ(two.Cell(4, 2), "0.831858407");
}

// A restoration that completes the failure count ends the run at once: a
// phase change that cuts B, or B's own failure, due at the same instant is
// no further failure. MTBDE and MDT are those of the one failure (A down
// from 100 to 110), and the failure-times file has its one line.
TEST(RunEnd, RestorationThatCompletesTheCountEndsTheRunBeforeAnythingElseThen)
{
    struct Case {
        const char* name;
        bool phaseCut;
        const char* mtbde;
        const char* mdt;
    };
    const Case cases[] = {
        {"B cut by the phase change at the restoration", true, "100.000000", "10.000000"},
        {"B failing at the restoration", false, "10.000000", "100.000000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Document doc;
        DiagramBuilder d(doc);
        RBDNodeObj& start = d.Start();
        RBDNodeObj& end = d.End();
        RBDBlockObj& a = d.Block("A", Fixed(100.0), Fixed(10.0));
        RBDBlockObj& b = c.phaseCut ? d.Block("B", Fixed(1e9), Fixed(5.0)) : d.Block("B", Fixed(10.0), Fixed(95.0));
        if (c.phaseCut) {
            SetPhaseValues(b, {100, 100, -1});
        } else {
            // B is down from 10 to 105, A from 100 to 110; B, degraded by
            // half after its failure, fails again at 105 + 5 = 110.
            b.DegradationOn = 1;
            b.DegradationFactor = 0.5;
        }
        d.Chain(start, {&a, &b}, end);
        d.Finish();
        if (c.phaseCut)
            SetPhaseEnds(doc, {105.0, 110.0, 200.0});
        EngineRun run(doc);
        run.sim.PhaseSimulationOn = c.phaseCut ? 1 : 0;
        std::array<int, 19> options = test::OnlyOutputs({7});
        options[18] = 0; // stop by failures
        SetSimOptions(run.sim, options, 0.0);
        run.host.OutputFolder = run.folder.Path();
        ASSERT_TRUE(run.Run(1.0));
        const TextTable& t = *run.sim.FinalResultsTable;
        EXPECT_EQ(t.Cell(2, 3), c.mtbde);
        EXPECT_EQ(t.Cell(2, 4), c.mdt);
        EXPECT_EQ(test::ReadFile(run.folder.Path() / "SystemFailureTimesData.OUT").size(), 17U);
    }
}

// A block failing every 100 and repaired in 10, in a run stopped by time at
// one of its failures: the downing at the stop time is a system failure (R,
// the failure count, MTBDE) but no down time, just as a loss for good is.
TEST(RunEnd, DowningAtTheStopTimeIsAFailureButNoDownTime)
{
    struct Case {
        double stop;
        const char* headline;
        const char* failures;
        const char* mtbde;
        const char* mdtCaption;
        const char* mdt;
    };
    const Case cases[] = {
        {100.0, "R(t=100.000000) =0.000000", "1.000000", "100.000000", "MDT (0 runs)", "0.000000"},
        {210.0, "R(t=210.000000) =0.000000", "2.000000", "100.000000", "MDT", "10.000000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stop);
        Document doc;
        test::SeriesDiagram(doc, 1, Fixed(100.0), Fixed(10.0));
        EngineRun run(doc);
        ASSERT_TRUE(run.Run(c.stop));
        const TextTable& t = *run.sim.FinalResultsTable;
        EXPECT_EQ(t.Cell(1, 1), c.headline);
        EXPECT_EQ(t.Cell(2, 10), c.failures);
        EXPECT_EQ(t.Cell(2, 3), c.mtbde);
        EXPECT_EQ(t.Cell(1, 4), c.mdtCaption);
        EXPECT_EQ(t.Cell(2, 4), c.mdt);
    }
}

// A (failing at 100, repaired in 10) and B (failing at 110) in a 1-of-2
// vote: at 110 B fails and A is repaired at the same instant, a red interval
// of no length in mid-run. It is a system failure (R, the failure-times
// file), but no down time (MDT, the down-times file), whether the run stops
// after that failure or goes on by time.
TEST(RunEnd, RedIntervalOfNoLengthInMidRunIsAFailureButNoDownTime)
{
    struct Case {
        bool byTime;
        double stop;
        const char* endValue; // the end time, or the failures by time
        const char* mtbde;
    };
    const Case cases[] = {
        {false, 1.0, "110.000000", "110.000000"},
        {true, 200.0, "1.000000", "200.000000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.byTime ? "stopped by time" : "stopped after one failure");
        Document doc;
        DiagramBuilder d(doc);
        RBDNodeObj& start = d.Start();
        RBDNodeObj& end = d.End();
        RBDNodeObj& vote = d.Join(1, "vote");
        d.Parallel(start, {&d.Block("A", Fixed(100.0), Fixed(10.0)), &d.Block("B", Fixed(110.0), Fixed(10.0))},
                   vote);
        d.Link(vote, end);
        d.Finish();
        EngineRun run(doc);
        std::array<int, 19> options = test::OnlyOutputs({4, 7, 8});
        options[18] = c.byTime ? 1 : 0;
        SetSimOptions(run.sim, options, 0.0);
        run.host.OutputFolder = run.folder.Path();
        ASSERT_TRUE(run.Run(c.stop));
        const TextTable& t = *run.sim.FinalResultsTable;
        EXPECT_EQ(t.Cell(2, 10), c.endValue);
        EXPECT_EQ(t.Cell(2, 3), c.mtbde);
        EXPECT_EQ(t.Cell(1, 4), "MDT (0 runs)");
        EXPECT_EQ(run.sim.Stats.SystemFailureRuns, 1);
        const auto file = [&](const char* name) { return test::ReadFile(run.folder.Path() / name); };
        EXPECT_EQ(file("SystemFailureTimesData.OUT"), "     110.000000\r\n");
        EXPECT_EQ(file("SystemDownTimesData.OUT"), "");
        EXPECT_EQ(file("MDTData.OUT"), "");
    }
}

// A 1-of-2 vote of A (failing every 10, repaired in 5) and a second input
// that, from some instant on, can never go down: the system can no longer
// fail, and a run stopped by failures ends there rather than run for ever.
// From the start of every run (time 0 in all of them) the headline is R;
// when only some runs get there, it says why the count stays short. Runs
// whose system can still fail in some phase go on to their count: with
// phases ending at 50 and 100, A fails at 55 and 70 in phase 2, where the
// vote needs it, and the run ends at its second restoration, at 75. Runs
// that end at 0 record no time and give no colour shares.
TEST(RunEnd, RunStoppedByFailuresEndsWhenItsSystemCanNoLongerFail)
{
    using Input = std::function<RBDBasicObj&(DiagramBuilder&)>;
    const Input certainEvent = [](DiagramBuilder& d) -> RBDBasicObj& { return d.Event("E", 1.0); };
    // A is up for 50 of the 75: green, as nothing else is failed.
    const char* const kGreen50Of75 = "66.666667";
    const std::string cannotFail2 =
        "Unable to complete 2 failure/repair cycles on at least one run  (system can no longer fail)";
    struct Case {
        const char* name;
        Input other; // the vote's second input
        bool phases;
        std::vector<int> voteK; // the vote's k by phase, when it has its own
        bool aWithoutSpares;
        double stop;
        int runs;
        std::string headline;
        const char* earliestEnd;
        const char* latestEnd; // nullptr: not pinned
        bool endsEarly;        // "System can no longer fail" is logged
        const char* green;     // mean % green; nullptr: not pinned
    };
    const Case cases[] = {
        {"an event that cannot fail", certainEvent, false, {}, false, 1.0, 2, "R = 1.000000",
         "0.000000", "0.000000", true, "0.000000"},
        {"a block replaced by a link in every phase",
         [](DiagramBuilder& d) -> RBDBasicObj& {
             RBDBlockObj& l = d.Block("L", Fixed(10.0), Fixed(5.0));
             SetPhaseValues(l, {0, 0});
             return l;
         },
         true, {}, false, 1.0, 2, "R = 1.000000", "0.000000", "0.000000", true, "0.000000"},
        {"a node that needs no input in any phase",
         [](DiagramBuilder& d) -> RBDBasicObj& {
             RBDNodeObj& none = d.Join(1, "none");
             SetPhaseValues(none, {0, 0});
             RBDBlockObj& c = d.Block("C", Fixed(10.0), Fixed(5.0));
             d.Link(c, none);
             return none;
         },
         true, {}, false, 1.0, 2, "R = 1.000000", "0.000000", "0.000000", true, "0.000000"},
        {"an event that succeeds in some runs",
         [](DiagramBuilder& d) -> RBDBasicObj& { return d.Event("E", 0.5); }, false, {}, false, 2.0,
         10, cannotFail2, "0.000000", "30.000000", true, "0.000000"},
        {"an event that succeeds in some runs, beside a block without spares",
         [](DiagramBuilder& d) -> RBDBasicObj& { return d.Event("E", 0.5); }, false, {}, true, 2.0,
         10,
         "Unable to complete 2 failure/repair cycles on at least one run  (out of spares; system "
         "can no longer fail)",
         "0.000000", "10.000000", true, "0.000000"},
        // The system can fail again in each of these: every run reaches its count.
        {"an event that fires again at every phase change",
         [](DiagramBuilder& d) -> RBDBasicObj& {
             RBDBlockObj& e = d.Event("E", 0.5);
             SetPhaseValues(e, {2, 2});
             return e;
         },
         true, {}, false, 2.0, 10, "", nullptr, nullptr, false, nullptr},
        {"a certain event beside A, the vote needing both in phase 2", certainEvent, true, {1, 2},
         false, 2.0, 2, "", "75.000000", "75.000000", false, kGreen50Of75},
        {"a certain event, cut in phase 2",
         [](DiagramBuilder& d) -> RBDBasicObj& {
             RBDBlockObj& e = d.Event("E", 1.0);
             SetPhaseValues(e, {1, -1});
             return e;
         },
         true, {}, false, 2.0, 2, "", "75.000000", "75.000000", false, kGreen50Of75},
        {"a certain event, the vote needing none in phase 1 and both in phase 2", certainEvent, true,
         {0, 2}, false, 2.0, 2, "", "75.000000", "75.000000", false, kGreen50Of75},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Document doc;
        DiagramBuilder d(doc);
        RBDNodeObj& start = d.Start();
        RBDNodeObj& end = d.End();
        RBDNodeObj& vote = d.Join(1, "vote");
        if (!c.voteK.empty())
            SetPhaseValues(vote, c.voteK);
        RBDBlockObj& a = d.Block("A", Fixed(10.0), Fixed(5.0));
        if (c.aWithoutSpares)
            WithoutSpares(a);
        d.Chain(start, {&a}, vote);
        RBDBasicObj& other = c.other(d);
        if (auto* node = dynamic_cast<RBDNodeObj*>(&other)) {
            d.Chain(start, {doc.FindBlock(doc.NumBlocks)}, *node);
            d.Link(*node, vote);
        } else {
            d.Link(start, other);
            d.Link(other, vote);
        }
        d.Link(vote, end);
        d.Finish();
        if (c.phases)
            SetPhaseEnds(doc, {50.0, 100.0});
        FailureStopRun r(doc, c.phases);
        const auto log = r.run.OpenEventLog();
        const TextTable& t = r.Results(c.stop, c.runs);
        EXPECT_EQ(t.Cell(1, 1), c.headline);
        if (c.earliestEnd) {
            EXPECT_EQ(t.Cell(3, 10), c.earliestEnd);
        } else {
            EXPECT_NE(t.Cell(3, 10), "0.000000");
        }
        if (c.latestEnd) {
            EXPECT_EQ(t.Cell(4, 10), c.latestEnd);
        }
        const std::string text = test::ReadFile(log);
        EXPECT_EQ(text.find("System can no longer fail") != std::string::npos, c.endsEarly) << text;
        if (c.endsEarly) {
            EXPECT_NE(text.find("0.000000       System can no longer fail\r\n"), std::string::npos);
        }

        // Only runs with recorded time have colour shares; where the runs
        // end early, A is failed or the vote short in each such run.
        const long long runsEndedAt0 = test::CountOf(text, "\n0.000000       System can no longer fail");
        EXPECT_EQ(r.run.sim.Stats.GreenPctOverRuns.Stats.Count(), c.runs - runsEndedAt0);
        if (c.green) {
            EXPECT_EQ(t.Cell(2, 7), c.green);
        }
    }
}

// The headline of runs stopped by failures reads the end of every counted
// run, not the last one's: an event that succeeds half the time in series
// with a block, stopped after 3 failures. At these seeds the event fails in
// run 1 (lost at 0) and succeeds in run 2 (3 failures by 121.767940), so
// from 2 runs on the last run completes while an earlier one did not.
TEST(RunEnd, HeadlineDoesNotDependOnWhichRunCameLast)
{
    struct Case {
        int runs;
        std::string headline;
        const char* latestEnd;
    };
    const Case cases[] = {
        {1, "R = 0.000000", "0.000000"},
        {2, kOutOfSpares3, "121.767940"},
        {3, kOutOfSpares3, "121.767940"},
        {7, kOutOfSpares3, "469.100617"},
        {10, kOutOfSpares3, "469.100617"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.runs);
        Document doc;
        DiagramBuilder d(doc);
        RBDNodeObj& start = d.Start();
        RBDNodeObj& end = d.End();
        RBDBlockObj& e = d.Event("Launch", 0.5, 1);
        RBDBlockObj& b = d.Block("B", test::Exponential(100.0), Fixed(10.0), 2, 3);
        d.Chain(start, {&e, &b}, end);
        d.Finish();
        FailureStopRun r(doc, false);
        const TextTable& t = r.Results(3.0, c.runs);
        EXPECT_EQ(t.Cell(1, 1), c.headline);
        EXPECT_EQ(t.Cell(3, 10), "0.000000");
        EXPECT_EQ(t.Cell(4, 10), c.latestEnd);
    }
}

// A 1-of-2 vote of A and B. A's lives start at 1e14 and halve at each
// failure, its repairs take no time: its lives soon fall short of the clock's
// precision (at about 2e14), and the run is held at one instant for ever,
// each failure only turning the system yellow (B fails at 9e14). An early end
// asked for there still ends the run: after so many steps at its instant,
// before the rest.
TEST(RunEnd, AnEndAskedForAtAnInstantThatNeverEndsGoesFirst)
{
    Document doc;
    const auto blocks = test::KofNDiagram(doc, 1, 2, Fixed(1e14), test::Dist{EmpiricalDistCode, {0.0}});
    RBDBlockObj& a = *blocks[0];
    a.DegradationOn = 1;
    a.DegradationFactor = 0.5;
    blocks[1]->SetFailAndRepairParams({9e14, 9e14}, {1.0, 1.0});
    EngineRun run(doc);
    double last = -1.0;
    int sameTime = 0;
    long long askedAt = -1;
    run.host.OnStep = [&](double due) {
        sameTime = due == last ? sameTime + 1 : 0;
        last = due;
        if (sameTime == 1000 && askedAt < 0) {
            askedAt = run.sim.Kernel.StepsTaken();
            run.sim.RequestEarlyEnd();
        }
    };
    ASSERT_TRUE(run.Run(999999999999999.0));
    ASSERT_GE(askedAt, 0);
    EXPECT_GT(last, 1e14);
    EXPECT_LT(last, 9e14);
    EXPECT_GT(a.FailureCount, 60);
    EXPECT_EQ(run.sim.Run.EndedEarly, 1);
    const long long after = run.sim.Kernel.StepsTaken() - askedAt;
    EXPECT_GE(after, RBDSimControlObj::kMostPassesOfARequestedEnd);
    EXPECT_LE(after, RBDSimControlObj::kMostPassesOfARequestedEnd + 5);
}

} // namespace
} // namespace kelvor
