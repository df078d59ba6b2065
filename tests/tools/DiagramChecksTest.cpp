// The Simulate command's checks that the driver applies and the editor will
// call: the good-paths answer, which nodes are asked, the default phase values
// given on the way, and the checks of the stored run settings.

#include "engine/DiagramChecks.h"
#include "tests/engine/EngineFixtures.h"

#include <gtest/gtest.h>

namespace kelvor {
namespace {

using test::DiagramBuilder;
using test::Fixed;

// start -> split -> three blocks -> bus -> end, bus with its k still open.
struct ThreeInputs {
    Document doc;
    RBDNodeObj* start;
    RBDNodeObj* end;
    RBDNodeObj* split;
    RBDNodeObj* bus;
    ThreeInputs()
    {
        DiagramBuilder d(doc);
        start = &d.Start();
        end = &d.End();
        split = &d.Join(0, "Split");
        bus = &d.Join(0, "Bus");
        d.Link(*start, *split);
        for (const char* name : {"A", "B", "C"}) {
            RBDBlockObj& b = d.Block(name, Fixed(90.0), Fixed(10.0));
            d.Chain(*split, {&b}, *bus);
        }
        d.Link(*bus, *end);
    }
};

TEST(DiagramChecks, NodesAskedAndKGivenWithoutAQuestion)
{
    ThreeInputs m;
    m.start->SetK(5);
    m.end->SetK(5);
    EXPECT_TRUE(CheckDiagram(m.doc).Passed());
    EXPECT_EQ(AssignKnownGoodPaths(m.doc), std::vector<RBDNodeObj*>{m.bus});
    EXPECT_EQ(m.start->NodeK, 0);
    EXPECT_EQ(m.end->NodeK, 1);
    EXPECT_EQ(m.split->NodeK, 1); // one in-link: never asked

    // An answer cut toward zero must lie within 1..3.
    for (double wrong : {4.0, 0.5, -1.0}) {
        EXPECT_EQ(SetGoodPaths(*m.bus, wrong), "Good paths must be between 1 and 3!     ");
        EXPECT_EQ(m.bus->NodeK, 0);
    }
    EXPECT_EQ(SetGoodPaths(*m.bus, 2.9), "");
    EXPECT_EQ(m.bus->NodeK, 2);
    EXPECT_EQ(m.bus->KofNText, "2 / 3");
    // Once its label shows k, the node keeps it without a question.
    EXPECT_TRUE(AssignKnownGoodPaths(m.doc).empty());
    EXPECT_EQ(m.bus->NodeK, 2);

    // A node asked earlier in the same command is asked again; the diagram
    // checks clear that mark.
    m.bus->SetAskForK(1);
    EXPECT_TRUE(NeedsGoodPaths(*m.bus));
    CheckDiagram(m.doc);
    EXPECT_EQ(m.bus->AskForK, 0);
    EXPECT_FALSE(NeedsGoodPaths(*m.bus));
}

TEST(DiagramChecks, PhaseFlagWithoutValuesGetsTheDefaults)
{
    ThreeInputs m;
    m.doc.NumPhases = 2;
    m.doc.PhaseEndTimes = {10.0, 20.0};
    EXPECT_FALSE(CheckDiagram(m.doc).PhasesInUse);
    RBDBlockObj& a = *m.doc.FindBlock(1);
    a.UsesPhases = 1;
    m.bus->SetK(2);
    m.bus->UsesPhases = 1;
    const DiagramCheckResult checked = CheckDiagram(m.doc);
    EXPECT_TRUE(checked.Passed());
    EXPECT_TRUE(checked.PhasesInUse);
    EXPECT_EQ(a.PhaseValues, (std::vector<int>{100, 100}));
    EXPECT_EQ(m.bus->PhaseValues, (std::vector<int>{2, 2}));
}

TEST(DiagramChecks, RunSettings)
{
    using E = std::vector<std::string>;
    struct Case {
        double runs;
        bool byTime;
        double stop;
        double start;
        E messages;
    };
    const std::string runs = "Number of runs must be between 1 and 999,999,999!     ";
    const std::string timeLess =
        "Start statistics time must be less than stop simulation time!     ";
    const std::string failLess =
        "Start statistics failure must be less than stop simulation failure!     ";
    const Case cases[] = {
        {12.7, true, 100.0, 99.5, {}},
        {0.5, true, 100.0, 0.0, {runs}},
        {1e9, true, 100.0, 0.0, {runs}},
        {1.0, true, 100.0, 100.0, {timeLess}},
        {1.0, true, 0.0, 0.0,
         {"Stop simulation time must be between 0.000001 and 999,999,999.999999!     ", timeLess}},
        {1.0, true, 100.0, -1.0,
         {"Start statistics time must be between 0 and 999,999,999.999998!     "}},
        {1.0, false, 25.0, 0.0, {}},
        {1.0, false, 25.0, 999999999.0,
         {"Start statisics failure must be between 0 and 999,999,998!     ", failLess}},
        {1.0, false, 0.5, 0.0,
         {"Stop simulation failure must be between 1 and 999,999,999!     "}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.runs << " " << c.byTime << " " << c.stop << " "
                                          << c.start);
        E got;
        for (const RunSettingError& e : CheckRunSettings(c.runs, c.byTime, c.stop, c.start))
            got.push_back(e.Message);
        EXPECT_EQ(got, c.messages);
    }
    // What the options box puts back.
    const auto errors = CheckRunSettings(0.0, true, 100.0, 100.0);
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_EQ(errors[0].PutBack, RunSetting::Runs);
    EXPECT_EQ(errors[1].PutBack, RunSetting::StatsStart);
}

} // namespace
} // namespace kelvor
