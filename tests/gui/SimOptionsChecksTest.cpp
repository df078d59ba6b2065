// What OK in the simulation options box stores and derives: nothing is derived
// from a stop value that failed its own check, and the animation switch marks
// the options changed as the time slice does.

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <sstream>

#include "engine/RunPipeline.h"
#include "model/Alerts.h"
#include "tests/engine/EngineFixtures.h"

namespace kelvor {
namespace {

// Answers the options box from a script and keeps every record it was shown.
class OptionsScript : public RunQuestions {
public:
    std::deque<std::function<DialogPick(RunOptionsRecord&)>> answers;
    std::vector<RunOptionsRecord> shown;

    DialogPick AskGoodPaths(RBDNodeObj&, double&, bool) override { return DialogPick::Cancel; }
    DialogPick AskRunOptions(RunOptionsRecord& record) override
    {
        shown.push_back(record);
        if (answers.empty()) {
            ADD_FAILURE() << "options box shown once too often";
            return DialogPick::Cancel;
        }
        auto answer = answers.front();
        answers.pop_front();
        return answer(record);
    }
    bool AsksAgain() const override { return true; }
};

struct OneBlockRun {
    Document doc;
    HeadlessHost host;
    OptionsScript questions;
    std::ostringstream diagnostics;

    OneBlockRun()
    {
        test::SeriesDiagram(doc, 1, test::Fixed(100.0), test::Fixed(10.0));
        doc.Sim.TimeBasedStop = 1;
        doc.Sim.SimLength = 1100.0;
        doc.Sim.SimRuns = 1.0;
        doc.OptionsModified = 0;
    }
    RunPreparation Prepare() { return PrepareSimulation(doc, host, questions, diagnostics); }
};

TEST(SimOptionsChecks, AStopTimeThatFailsItsCheckSetsNoSampleInterval)
{
    OneBlockRun p;
    p.questions.answers = {
        [](RunOptionsRecord& r) {
            r.SimLength = -5.0;
            r.SampleInterval = 10.0;
            r.Switches.AoGraphOn = 1;
            r.Switches.AnimationOn = 0;
            return DialogPick::OK;
        },
        // The user mends the stop time and touches nothing else.
        [](RunOptionsRecord& r) {
            r.SimLength = 2000.0;
            return DialogPick::OK;
        },
    };
    const RunPreparation r = p.Prepare();
    ASSERT_TRUE(r.Prepared());
    // The stop time's own messages, and none about the sample interval.
    ASSERT_EQ(p.host.Alerts.size(), 1u);
    EXPECT_EQ(p.host.Alerts[0].lines,
              FormatErrorLines(
                  {"Stop simulation time must be between 0.000001 and 999,999,999.999999!     ",
                   "Start statistics time must be less than stop simulation time!     "}));
    ASSERT_EQ(p.questions.shown.size(), 2u);
    EXPECT_EQ(p.questions.shown[1].SimLength, 1100.0); // put back
    EXPECT_EQ(p.questions.shown[1].SampleInterval, 10.0); // untouched
    EXPECT_EQ(p.doc.Sim.SimLength, 2000.0);
}

TEST(SimOptionsChecks, AnimationSwitchMarksTheOptionsChangedLikeTheTimeSlice)
{
    for (const int before : {0, 1}) {
        for (const int after : {0, 1}) {
            SCOPED_TRACE(testing::Message() << before << " -> " << after);
            OneBlockRun p;
            p.doc.Sim.GraphicsOn = before;
            p.questions.answers = {[after](RunOptionsRecord& r) {
                r.Switches.AnimationOn = after;
                return DialogPick::OK;
            }};
            ASSERT_TRUE(p.Prepare().Prepared());
            EXPECT_EQ(p.doc.Sim.GraphicsOn, after);
            EXPECT_EQ(p.doc.OptionsModified, before != after ? 1 : 0);
        }
    }
}

} // namespace
} // namespace kelvor
