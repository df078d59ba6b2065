// Blocks on a cold-standby pool: switching at once, after a delay, by hand
// when the automatic switch fails, waiting for whichever comes first (a unit
// of the pool or the block's own repaired unit), pools whose units are lost for
// good, idling while the system is down; in whole runs compared by their exact
// event logs, and one block with one standby against its Markov availability.

#include "EngineFixtures.h"

#include "engine/ResultsTable.h"
#include "platform/random/RandomStream.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

namespace kelvor {
namespace {

using namespace test;

const std::string kSwitched = "  Switched to a cold-standby      ";
const std::string kManualSwitch = "  Manual Switch to cold-standby   ";
const std::string kSwitchedLater = "  Switched to a cold standby";
const std::string kNoStandby = "  No Cold Standby Is Available ";

std::string IncrementedLine(double t, const std::string& pool, double repair, const char* system)
{
    return EventLine(t, pool, "  Incremented, RepairTime=" + test::LogTime(repair), system);
}

// The times of the "Failed" lines of an event log.
std::vector<double> FailureTimes(const std::string& log)
{
    std::vector<double> times;
    std::istringstream in(log);
    std::string line;
    while (std::getline(in, line))
        if (line.find("  Failed ,") != std::string::npos)
            times.push_back(std::stod(line.substr(0, 12)));
    return times;
}

// Each of `lines` in the event log `text`, in this order.
void ExpectInOrder(const std::string& text, const std::vector<std::string>& lines)
{
    std::size_t at = 0;
    for (const std::string& line : lines) {
        at = text.find(line, at);
        EXPECT_NE(at, std::string::npos) << line << "\n" << text;
        if (at == std::string::npos)
            return;
    }
}

// start -> the given blocks in series -> end, with a cold-standby pool "CS".
struct ColdSeries {
    Document doc;
    DiagramBuilder d{doc};
    std::vector<RBDBlockObj*> blocks;
    explicit ColdSeries(int units) { d.Pool("CS", PoolTypeCold, units); }
    RBDBlockObj& Add(const std::string& name, const test::Dist& failure, const test::Dist& repair,
                     int failureStream = 7)
    {
        blocks.push_back(&d.Block(name, failure, repair, failureStream));
        return *blocks.back();
    }
    void Finish()
    {
        d.Chain(*doc.FindNode(start_), blocks, *doc.FindNode(end_));
        d.Finish();
    }

private:
    int start_ = d.Start().Id;
    int end_ = d.End().Id;
};

// A switch at once with probability 1: the block's path is never lost, the
// system stays yellow until "RepairCold" has repaired the failed unit and
// given it back to the pool. A repair that needs a crew logs it with one
// leading blank.
TEST(ColdStandby, SwitchAtOnceNeverTurnsTheSystemRed)
{
    for (bool crew : {false, true}) {
        SCOPED_TRACE(crew ? "repair with a crew" : "repair without a crew");
        ColdSeries m(1);
        RBDBlockObj& b = m.Add("B", Fixed(100.0), Fixed(30.0));
        UseColdStandbys(b, "CS", 1.0, 0.0);
        if (crew) {
            m.d.Pool("Crew", PoolTypeResource, 1);
            b.UsesResources = 1;
            b.ResourcePoolName = "Crew";
            b.ResourcesNeeded = 1;
        }
        m.Finish();
        EngineRun run(m.doc);
        const auto log = run.OpenEventLog();
        ASSERT_TRUE(run.Run(250.0));

        const std::string obtained = crew ? EventLine(100.0, "B", " Obtained 1 Resource(s)") : "";
        const std::string obtainedAgain =
            crew ? EventLine(200.0, "B", " Obtained 1 Resource(s)") : "";
        EXPECT_EQ(test::ReadFile(log),
                  WholeLog(250.0, FailedLine(100.0, "B", 100.0, kYellow) +
                                      EventLine(100.0, "B", kSwitched, kYellow) + obtained +
                                      IncrementedLine(130.0, "CS", 30.0, kGreen) +
                                      FailedLine(200.0, "B", 100.0, kYellow) +
                                      EventLine(200.0, "B", kSwitched, kYellow) + obtainedAgain +
                                      IncrementedLine(230.0, "CS", 30.0, kGreen)));
        EXPECT_EQ(b.BlockStatus, 3);
        EXPECT_EQ(run.sim.System.FailedBlocks, 0);
        EXPECT_DOUBLE_EQ(run.sim.Stats.RedPctOverRuns.Value, 0.0);
        EXPECT_DOUBLE_EQ(run.sim.Stats.YellowPctOverRuns.Value, 60.0 * 100.0 / 250.0);
    }
}

// Probability 0.5, switch at once, manual switching after 5: the failure
// generator decides each switch with one uniform after the time to failure.
// A failed automatic switch takes the path down until the manual switch.
TEST(ColdStandby, FailedAutomaticSwitchFallsBackToManual)
{
    constexpr int kStream = 1;
    ColdSeries m(1);
    RBDBlockObj& b = m.Add("B", Fixed(100.0), Fixed(10.0), kStream);
    UseColdStandbys(b, "CS", 0.5, 0.0, 5.0);
    m.Finish();
    EngineRun run(m.doc);
    const auto log = run.OpenEventLog();
    constexpr double kEnd = 643.0;
    ASSERT_TRUE(run.Run(kEnd));

    // The same draws, replayed: one for the time to failure, one for the switch.
    RandomGenObj gen;
    gen.SetSeed(rnd::FetchSeed(kStream));
    std::string expected;
    int automatic = 0, manual = 0;
    for (double start = 0.0;;) {
        double ttf = 0.0;
        gen.Draw(10, {100.0, 100.0}, ttf);
        const double failed = start + ttf;
        if (failed > kEnd)
            break;
        if (gen.Sample() < 0.5) {
            ++automatic;
            expected += FailedLine(failed, "B", 100.0, kYellow) +
                        EventLine(failed, "B", kSwitched, kYellow) +
                        IncrementedLine(failed + 10.0, "CS", 10.0, kGreen);
            start = failed;
        } else {
            ++manual;
            expected += FailedLine(failed, "B", 100.0, kRed) +
                        EventLine(failed, "B", "  Auto Switchover Failed") +
                        EventLine(failed + 5.0, "B", kManualSwitch, kYellow) +
                        IncrementedLine(failed + 15.0, "CS", 10.0, kGreen);
            start = failed + 5.0;
        }
    }
    ASSERT_GT(automatic, 0);
    ASSERT_GT(manual, 0);
    EXPECT_EQ(test::ReadFile(log), WholeLog(kEnd, expected));
}

// Without manual switching a failed automatic switch leaves a block without
// repair down for good.
TEST(ColdStandby, FailedAutomaticSwitchWithoutManualSwitching)
{
    ColdSeries m(1);
    RBDBlockObj& b = m.Add("B", Fixed(100.0), test::NoRepair());
    UseColdStandbys(b, "CS", 0.0, 0.0);
    m.Finish();
    EngineRun run(m.doc);
    const auto log = run.OpenEventLog();
    ASSERT_TRUE(run.Run(150.0));
    EXPECT_EQ(test::ReadFile(log),
              WholeLog(150.0, FailedLine(100.0, "B", 100.0, kRed) +
                                  EventLine(100.0, "B",
                                            "  ***permanently down, no manual switching***") +
                                  test::PermanentlyDownText(100.0)));
    EXPECT_EQ(b.BlockStatus, 5);
}

// The automatic switch draws from the failure generator only when its
// probability is below 1: the times to failure then skip one uniform each.
TEST(ColdStandby, SwitchDrawsOnlyBelowProbabilityOne)
{
    constexpr int kStream = 1;
    constexpr double kEnd = 1500.0;
    for (double p : {1.0, 0.99999999}) {
        SCOPED_TRACE(p);
        ColdSeries m(1);
        RBDBlockObj& b = m.Add("B", test::Exponential(100.0), Fixed(0.000001), kStream);
        UseColdStandbys(b, "CS", p, 0.0);
        m.Finish();
        EngineRun run(m.doc);
        const auto log = run.OpenEventLog();
        ASSERT_TRUE(run.Run(kEnd));

        RandomGenObj gen;
        gen.SetSeed(rnd::FetchSeed(kStream));
        std::vector<double> expected;
        for (double t = 0.0;;) {
            double ttf = 0.0;
            gen.Draw(4, {100.0, 0.0}, ttf);
            t += ttf;
            if (t > kEnd)
                break;
            expected.push_back(t);
            if (p < 1.0)
                gen.Sample();
        }
        const std::vector<double> actual = FailureTimes(test::ReadFile(log));
        ASSERT_GE(expected.size(), 5u);
        ASSERT_EQ(actual.size(), expected.size());
        for (std::size_t i = 0; i < actual.size(); ++i)
            EXPECT_NEAR(actual[i], expected[i], 1e-5) << "failure " << i + 1;
    }
}

// A pool of one unit shared by A and B: B fails while A holds the unit and
// comes back on whichever comes first, its own repaired unit (the request is
// withdrawn) or the unit that A's repair gives back to the pool.
TEST(ColdStandby, WaitingBlockTakesWhicheverComesFirst)
{
    struct Case {
        const char* name;
        double aRepair, bFails, bRepair, end;
        std::string lines;
        int aStatus, failedBlocks;
    };
    const Case cases[] = {
        {"own unit first", 50.0, 120.0, 10.0, 240.0,
         FailedLine(100.0, "A", 100.0, kYellow) + EventLine(100.0, "A", kSwitched, kYellow) +
             FailedLine(120.0, "B", 120.0, kRed) + EventLine(120.0, "B", kNoStandby) +
             RepairedLine(130.0, "B", 10.0, kYellow) + IncrementedLine(150.0, "CS", 50.0, kGreen) +
             FailedLine(200.0, "A", 100.0, kYellow) + EventLine(200.0, "A", kSwitched, kYellow),
         10, 1}, // A runs on the standby, its own unit in repair
        {"pool unit first", 20.0, 110.0, 50.0, 190.0,
         FailedLine(100.0, "A", 100.0, kYellow) + EventLine(100.0, "A", kSwitched, kYellow) +
             FailedLine(110.0, "B", 110.0, kRed) + EventLine(110.0, "B", kNoStandby) +
             IncrementedLine(120.0, "CS", 20.0, kRed) +
             EventLine(120.0, "B", kSwitchedLater, kYellow) +
             IncrementedLine(160.0, "CS", 50.0, kGreen),
         3, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ColdSeries m(1);
        RBDBlockObj& a = m.Add("A", Fixed(100.0), Fixed(c.aRepair));
        RBDBlockObj& b = m.Add("B", Fixed(c.bFails), Fixed(c.bRepair));
        UseColdStandbys(a, "CS", 1.0, 0.0);
        UseColdStandbys(b, "CS", 1.0, 0.0);
        m.Finish();
        EngineRun run(m.doc);
        const auto log = run.OpenEventLog();
        ASSERT_TRUE(run.Run(c.end));
        EXPECT_EQ(test::ReadFile(log), WholeLog(c.end, c.lines));
        EXPECT_EQ(a.BlockStatus, c.aStatus);
        EXPECT_EQ(b.BlockStatus, 3);
        EXPECT_EQ(run.sim.System.FailedBlocks, c.failedBlocks);
    }
}

// A block without repair loses its failed unit for good each time; once the
// pool's units are all lost, a failure no longer tries to switch.
TEST(ColdStandby, PoolWhoseUnitsAreLostForGood)
{
    ColdSeries m(1);
    RBDBlockObj& b = m.Add("B", Fixed(100.0), test::NoRepair());
    UseColdStandbys(b, "CS", 1.0, 0.0);
    m.Finish();
    EngineRun run(m.doc);
    const auto log = run.OpenEventLog();
    ASSERT_TRUE(run.Run(250.0));
    EXPECT_EQ(test::ReadFile(log),
              WholeLog(250.0, FailedLine(100.0, "B", 100.0, kYellow) +
                                  EventLine(100.0, "B", kSwitched, kYellow) +
                                  FailedLine(200.0, "B", 100.0, kRed) +
                                  EventLine(200.0, "B", "  ***permanently down, out of spares*** ") +
                                  test::PermanentlyDownText(200.0)));
    EXPECT_EQ(b.BlockStatus, 5);
    EXPECT_EQ(run.sim.System.FailedBlocks, 2);
}

// A block that can switch neither way repairs itself exactly as an ordinary
// block does: the same log for the same draws (logistics delay and a crew
// included).
TEST(ColdStandby, WithoutSwitchingTheBlockRepairsItself)
{
    auto logOf = [](bool cold) {
        ColdSeries m(1);
        m.d.Pool("Crew", PoolTypeResource, 1);
        RBDBlockObj& b = m.Add("B", test::Exponential(100.0), test::Exponential(10.0), 1);
        b.RepairStream = 2;
        b.LogisticsDelay = 3.0;
        b.UsesResources = 1;
        b.ResourcePoolName = "Crew";
        b.ResourcesNeeded = 1;
        if (cold)
            UseColdStandbys(b, "CS", -1.0, 0.0);
        m.Finish();
        EngineRun run(m.doc);
        const auto log = run.OpenEventLog();
        EXPECT_TRUE(run.Run(2000.0));
        return test::ReadFile(log);
    };
    const std::string cold = logOf(true);
    EXPECT_EQ(cold, logOf(false));
    EXPECT_NE(cold.find("  Obtained 1 Resource(s)"), std::string::npos);
    EXPECT_GE(FailureTimes(cold).size(), 5u);
}

// C depends on the system. While A's failure holds the system red, C idles and
// keeps the rest of its time to failure, on its own unit (60..80) and on a
// standby (140..160); the repair of its failed unit meanwhile returns the unit
// to the pool.
TEST(ColdStandby, DependentBlockIdlesOnItsStandby)
{
    ColdSeries m(1);
    RBDBlockObj& a = m.Add("A", Fixed(60.0), Fixed(20.0));
    RBDBlockObj& c = m.Add("C", Fixed(100.0), Fixed(30.0));
    UseColdStandbys(c, "CS", 1.0, 0.0);
    c.DependsOnSystem = 1;
    m.Finish();
    EngineRun run(m.doc);
    const auto log = run.OpenEventLog();
    ASSERT_TRUE(run.Run(200.0));
    EXPECT_EQ(test::ReadFile(log),
              WholeLog(200.0, FailedLine(60.0, "A", 60.0, kRed) +
                                  RepairedLine(80.0, "A", 20.0, kGreen) +
                                  FailedLine(120.0, "C", 100.0, kYellow) +
                                  EventLine(120.0, "C", kSwitched, kYellow) +
                                  FailedLine(140.0, "A", 60.0, kRed) +
                                  IncrementedLine(150.0, "CS", 30.0, kRed) +
                                  RepairedLine(160.0, "A", 20.0, kGreen)));
    EXPECT_EQ(a.BlockStatus, 3);
    EXPECT_EQ(c.BlockStatus, 3);
    EXPECT_EQ(run.host.Alerts.size(), 0u);
}

// A unit of the pool handed to a waiting block at the very instant of
// something else: the block holds it from then on. In a 1-of-n vote on a
// cold pool of one unit without arrivals, switching automatically:
// - H's repaired unit goes back at 150 and W1, which has no repair, takes
//   it; W2 still waits (for its own repair at 625). H, failing at 200 with
//   no unit left to switch to, repairs itself by 250; W1 fails for good at
//   260. The system stays up throughout.
// - b7 switches at 15 and fails again at 20, the instant its repaired unit
//   goes back and b6's own repair ends: b6 takes the unit, and its own unit
//   then goes back too. Both are down from 10 to 15; after that the system
//   goes down and comes back in the same instant every 15 from 20 on: a
//   failure each time, but no down time.
TEST(ColdStandby, AUnitHandedOverAtTheInstantOfSomethingElseIsHeld)
{
    struct Member {
        const char* name;
        double ttf, repair, switchTime; // repair < 0: none
    };
    struct Case {
        const char* name;
        std::vector<Member> members;
        double stop;
        std::vector<std::string> logLines; // in this order in the event log
        const char* headline;
        const char* ao;
        const char* mtbde;
        const char* mdt;
    };
    const Case cases[] = {
        {"a waiting block without repair takes the unit given back",
         {{"H", 100.0, 50.0, 0.0}, {"W1", 110.0, -1.0, 0.0}, {"W2", 105.0, 500.0, 20.0}},
         300.0,
         {EventLine(150.0, "cold", "  Incremented, RepairTime=50.000000", kYellow),
          EventLine(150.0, "W1", kSwitchedLater, kYellow),
          EventLine(260.0, "W1", "  Failed ,   TimeOperated=110.000000", kYellow) +
              EventLine(260.0, "W1", "  ***permanently down, out of spares*** ")},
         "R(t=300.000000) =1.000000", "1.0000000000", ">300.000000", "0.000000"},
        {"a block's own repair ends as a unit is handed to it",
         {{"b6", 10.0, 5.0, 5.0}, {"b7", 5.0, 5.0, 10.0}},
         100.0,
         {EventLine(20.0, "cold", "  Incremented, RepairTime=5.000000", kRed),
          EventLine(20.0, "b6", kSwitchedLater, kYellow),
          EventLine(20.0, "cold", "  Incremented, RepairTime=5.000000", kYellow)},
         "R(t=100.000000) =0.000000", "0.950000000", "13.571429", "5.000000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Document doc;
        DiagramBuilder d(doc);
        RBDNodeObj& start = d.Start();
        RBDNodeObj& end = d.End();
        RBDNodeObj& vote = d.Join(1, "vote");
        d.Pool("cold", PoolTypeCold, 1);
        for (const Member& m : c.members) {
            RBDBlockObj& b = d.Block(m.name, Fixed(m.ttf), m.repair < 0.0 ? NoRepair() : Fixed(m.repair));
            UseColdStandbys(b, "cold", 1.0, m.switchTime);
            d.Parallel(start, {&b}, vote);
        }
        d.Link(vote, end);
        d.Finish();
        EngineRun run(doc);
        const auto log = run.OpenEventLog();
        ASSERT_TRUE(run.Run(c.stop));
        ExpectInOrder(ReadFile(log), c.logLines);
        const TextTable& t = *run.sim.FinalResultsTable;
        EXPECT_EQ(t.Cell(1, 1), c.headline);
        EXPECT_EQ(t.Cell(2, 2), c.ao);
        EXPECT_EQ(t.Cell(2, 3), c.mtbde);
        EXPECT_EQ(t.Cell(2, 4), c.mdt);
    }
}

// A block whose second repair waits for the crew does not take its first
// repaired unit itself: the unit goes back into the pool, whose queue is
// served in order. X (fails every 10, repair 30 with the only crew) votes
// 1-of-2 with R, which never fails; W (fails at 15, repair 100) is in series.
// X switches at 10 and fails again at 20, while its first unit is in repair;
// W has waited for a standby since 15 and gets the unit at 40.
TEST(ColdStandby, ARepairedUnitGoesToTheBlockThatWaitedLongest)
{
    Document doc;
    DiagramBuilder d(doc);
    RBDNodeObj& start = d.Start();
    RBDNodeObj& end = d.End();
    RBDNodeObj& vote = d.Join(1, "vote");
    d.Pool("cold", PoolTypeCold, 1);
    d.Pool("crew", PoolTypeResource, 1);
    RBDBlockObj& x = d.Block("X", Fixed(10.0), Fixed(30.0));
    RBDBlockObj& r = d.Block("R", Fixed(1000.0), Fixed(1.0));
    RBDBlockObj& w = d.Block("W", Fixed(15.0), Fixed(100.0));
    UseColdStandbys(x, "cold", 1.0, 0.0);
    UseColdStandbys(w, "cold", 1.0, 0.0);
    x.UsesResources = 1;
    x.ResourcePoolName = "crew";
    x.ResourcesNeeded = 1;
    d.Parallel(start, {&x, &r}, vote);
    d.Chain(vote, {&w}, end);
    d.Finish();
    EngineRun run(doc);
    const auto log = run.OpenEventLog();
    ASSERT_TRUE(run.Run(50.0));

    const std::string text = ReadFile(log);
    ExpectInOrder(text, {EventLine(15.0, "W", kNoStandby), EventLine(20.0, "X", kNoStandby),
                         IncrementedLine(40.0, "cold", 30.0, kRed),
                         EventLine(40.0, "W", kSwitchedLater, kYellow)});
    EXPECT_EQ(text.find("  Repaired,"), std::string::npos) << text;
    EXPECT_EQ(w.BlockStatus, 10);
    EXPECT_EQ(x.BlockStatus, 4);

    const TextTable& t = *run.sim.FinalResultsTable;
    EXPECT_EQ(t.Cell(2, 2), "0.500000000");
    EXPECT_EQ(t.Cell(2, 3), "25.000000");
    EXPECT_EQ(t.Cell(2, 4), "25.000000");
}

// One block with one cold standby, perfect switching at once, exponential
// times: a birth-death chain on the number of failed units, 0 -l-> 1 -l-> 2,
// back at m from 1 and at 2m from 2 (each failed unit has its own repair); the
// system is down only in state 2.
TEST(ColdStandby, AvailabilityOfOneStandbyMatchesTheMarkovChain)
{
    constexpr double kMtbf = 100.0;
    constexpr double kMttr = 50.0;
    constexpr int kRuns = 20;
    ColdSeries m(1);
    RBDBlockObj& b = m.Add("B", test::Exponential(kMtbf), test::Exponential(kMttr), 1);
    b.RepairStream = 2;
    UseColdStandbys(b, "CS", 1.0, 0.0);
    m.Finish();
    EngineRun run(m.doc);
    ASSERT_TRUE(run.Run(100000.0, kRuns));

    const double r = kMttr / kMtbf; // l / m
    const double p1 = r;
    const double p2 = r * r / 2.0;
    const double analytic = (1.0 + p1) / (1.0 + p1 + p2);

    const stats::SampleStatistic& ao = run.sim.Stats.AoOverRuns.Stats;
    ASSERT_EQ(ao.Count(), kRuns);
    const double n = static_cast<double>(kRuns);
    const double standardError = ao.StdDev() * std::sqrt(n / (n - 1.0)) / std::sqrt(n);
    EXPECT_GT(standardError, 0.0);
    EXPECT_LT(standardError, 0.003);
    EXPECT_NEAR(ao.Mean(), analytic, 4.0 * standardError) << "standard error " << standardError;
    // Far from the block without a standby, and from one repair at a time.
    EXPECT_GT(ao.Mean() - kMtbf / (kMtbf + kMttr), 20.0 * standardError);
    EXPECT_GT(ao.Mean() - (1.0 + p1) / (1.0 + p1 + 2.0 * p2), 10.0 * standardError);
}

} // namespace
} // namespace kelvor
