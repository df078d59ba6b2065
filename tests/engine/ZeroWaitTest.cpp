// A repair's logistics wait of 0 goes behind everything due at its instant,
// whether it takes a step of its own (a host whose step may change the run)
// or goes on at once because nothing else is due: the event log is the same.

#include "EngineFixtures.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace kelvor {
namespace {

using namespace test;

// A fails at 100 as B's repair ends (both draw from stream 7): A's repair
// draw waits behind B's draw of its next time to failure.
void RepairEndsAsAnotherFails(Document& doc)
{
    DiagramBuilder d(doc);
    RBDNodeObj& start = d.Start();
    RBDNodeObj& end = d.End();
    RBDBlockObj& a = d.Block("A", Fixed(100.0), Exponential(5.0), 7, 7);
    RBDBlockObj& b = d.Block("B", Fixed(90.0), Fixed(10.0), 7, 8);
    d.Chain(start, {&a, &b}, end);
    d.Finish();
}

// Two of four in parallel, every block the same.
void TwoOfFour(Document& doc, const Dist& failure, const Dist& repair, bool dependent)
{
    for (RBDBlockObj* b : KofNDiagram(doc, 2, 4, failure, repair))
        b->DependsOnSystem = dependent ? 1 : 0;
}

TEST(ZeroWait, EventLogIsTheSameWhetherTheWaitTakesAStepOrNot)
{
    struct Case {
        const char* name;
        std::function<void(Document&)> build;
    };
    const Case cases[] = {
        {"repair ends as another fails", RepairEndsAsAnotherFails},
        {"random", [](Document& doc) { TwoOfFour(doc, Exponential(50.0), LogNormal(5.0, 2.0), false); }},
        {"dependent", [](Document& doc) { TwoOfFour(doc, Exponential(30.0), LogNormal(8.0, 4.0), true); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string logs[2];
        for (int ownStep = 0; ownStep < 2; ++ownStep) {
            Document doc;
            c.build(doc);
            EngineRun run(doc);
            if (ownStep)
                run.host.OnStep = [](double) {};
            const auto log = run.OpenEventLog();
            ASSERT_TRUE(run.Run(1000.0, 3));
            logs[ownStep] = ReadFile(log);
        }
        EXPECT_NE(logs[0].find("Repaired"), std::string::npos);
        EXPECT_EQ(logs[0], logs[1]);
    }
}

} // namespace
} // namespace kelvor
