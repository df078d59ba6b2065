// What kelvor-sim refuses before a first run, with the messages on standard
// error and exit status 1, and wrong command lines (exit status 2): nothing
// is printed on standard output and no output file is written.

#include "ToolsTestSupport.h"

#include "model/Distributions.h"
#include "model/Pools.h"
#include "tests/engine/EngineFixtures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace kelvor {
namespace {

using test::DiagramBuilder;
using test::Fixed;
using tooltest::RunSim;
using tooltest::Save;
using tooltest::StopByTime;
using tooltest::TempDir;

// start -> A -> end: a diagram that passes every check.
struct Simple {
    // Members are built in declaration order, so d exists before start, end and a are created
    // through it. The constructor makes the elements and stop settings but links nothing. Each
    // case links start, A and end itself, or changes A first.
    DiagramBuilder d;
    RBDNodeObj& start;
    RBDNodeObj& end;
    RBDBlockObj& a;
    explicit Simple(Document& doc)
        : d(doc), start(d.Start()), end(d.End()), a(d.Block("A", Fixed(90.0), Fixed(10.0)))
    {
        // Stops by time at 1000 with 2 runs, so the run settings raise no message of their own.
        StopByTime(doc, 1000.0, 2);
    }
};

// One refused diagram: how to build it, and the messages expected under the error heading, in
// order.
struct RefusedCase {
    const char* name;
    std::function<void(Document&)> build;
    std::vector<std::string> messages;
};

// The heading the error list begins with, trailing spaces included; it is compared byte for byte
// below.
const char* const kHeading = "The following errors must be corrected:   ";

// Builds the expected standard error from a message list through FormatErrorLines and
// tooltest::ErrorText, so each case lists only its messages.
std::string ErrorList(const std::vector<std::string>& messages)
{
    return tooltest::ErrorText(FormatErrorLines(messages));
}

TEST(Refusal, DiagramsTheSimulateCommandRefuses)
{
    // Each case is saved and run, and must exit with 1 and exactly its messages. The empty diagram
    // lists all three missing parts at once, not only the first.
    const RefusedCase cases[] = {
        {"an empty diagram", [](Document&) {},
         {"There must be a Start Node to simulate!     ",
          "There must be an End Node to simulate!     ",
          "There must be at least 1 block to simulate!     "}},
        {"elements not connected",
         [](Document& doc) {
             DiagramBuilder d(doc);
             RBDNodeObj& start = d.Start();
             RBDNodeObj& end = d.End();
             RBDBlockObj& a = d.Block("Pump", Fixed(90.0), Fixed(10.0));
             // A node and a block are added but never linked. Each gets a "from" and a "to"
             // message, the node's before the block's, while the linked Pump passes.
             d.Join(1, "Loose");
             d.Block("Valve", Fixed(90.0), Fixed(10.0));
             d.Chain(start, {&a}, end);
         },
         {"To simulate, node 'Loose' must connect from something!     ",
          "To simulate, node 'Loose' must connect to something!     ",
          "To simulate, block 'Valve' must connect from something!     ",
          "To simulate, block 'Valve' must connect to something!     "}},
        {"a node whose good paths are not set",
         [](Document& doc) {
             DiagramBuilder d(doc);
             RBDNodeObj& start = d.Start();
             RBDNodeObj& end = d.End();
             RBDNodeObj& split = d.Join(1, "Split");
             // Bus has k 0, and three paths from Split come into it, so that unset k is the only
             // fault reported.
             RBDNodeObj& bus = d.Join(0, "Bus");
             RBDBlockObj& a = d.Block("A", Fixed(90.0), Fixed(10.0));
             RBDBlockObj& b = d.Block("B", Fixed(90.0), Fixed(10.0));
             RBDBlockObj& c = d.Block("C", Fixed(90.0), Fixed(10.0));
             d.Link(start, split);
             for (RBDBlockObj* x : {&a, &b, &c})
                 d.Chain(split, {x}, bus);
             d.Link(bus, end);
         },
         {"Node 'Bus' has 3 paths connecting into it and no number of good paths set!     "}},
        {"a loop", test::LoopDiagram,
         {"Invalid RBD  J!     "}},
        {"a loop through nodes fed from outside it",
         [](Document& doc) { test::CrossLoopDiagram(doc, 2); },
         {"Invalid RBD  N2!     "}},
        {"a spare pool that does not exist",
         [](Document& doc) {
             Simple s(doc);
             s.d.Chain(s.start, {&s.a}, s.end);
             // A names a pool, but the only pool made is "Other", so the name matches none.
             s.a.SparingType = SparingSparePool;
             s.a.SparePoolName = "Missing";
             s.d.Pool("Other", PoolTypeSpare, 1);
         },
         {"Block 'A' uses spare pool 'Missing', which does not exist!     "}},
        {"parameters the block dialog refuses",
         [](Document& doc) {
             Simple s(doc);
             s.d.Chain(s.start, {&s.a}, s.end);
             // Repair distribution code 4 with a negative first parameter, which the message
             // reports as the repair mean.
             s.a.RepairDist = 4;
             s.a.RepairParams = {-5.0, 0.0};
         },
         {"Block 'A': Repair mean must be greater than or equal to 0.000001!     "}},
        {"a node needing more good paths in a phase than it has (a hand-edited file)",
         [](Document& doc) {
             Simple s(doc);
             RBDNodeObj& vote = s.d.Join(2, "Vote");
             RBDBlockObj& b = s.d.Block("B", Fixed(30.0), Fixed(10.0));
             s.d.Chain(s.start, {&s.a}, vote);
             s.d.Chain(s.start, {&b}, vote);
             s.d.Link(vote, s.end);
             // Fills the node's k-of-n label from its k and in-link count before the phase values
             // change.
             vote.ShowKofN(vote.NodeK, vote.InLinks);
             // Per-phase k values 1 and 3 over phases ending at 50 and 100. Phase 2 asks for 3
             // good paths of the 2 into Vote, so only phase 2 is reported, with the range 0 to 2.
             test::SetPhaseValues(vote, {1, 3});
             test::SetPhaseEnds(doc, {50.0, 100.0});
         },
         {"Phase 2: The k value for node 'Vote' must be between 0 and 2!     "}},
        {"a fault beside empirical points, told with the block's name",
         [](Document& doc) {
             Simple s(doc);
             s.d.Chain(s.start, {&s.a}, s.end);
             // Three empirical failure points. The repair fault still gets the same message as in
             // the case without them.
             s.a.FailureDist = EmpiricalDistCode;
             s.a.FailureParams = {10.0, 20.0, 90.0};
             s.a.FailureParamCount = 3;
             s.a.RepairDist = 4;
             s.a.RepairParams = {-5.0, 0.0};
         },
         {"Block 'A': Repair mean must be greater than or equal to 0.000001!     "}},
        {"a value no dialog would store (a hand-edited file), told before the run settings",
         [](Document& doc) {
             Simple s(doc);
             s.d.Chain(s.start, {&s.a}, s.end);
             // A negative logistics delay together with a run count of 0. Only the block message
             // is expected, so the run count is not reported beside it.
             s.a.LogisticsDelay = -3.0;
             StopByTime(doc, 100.0, 0.0);
         },
         {"Block 'A': Average logistics delay time must be between 0 and "
          "999,999,999.999999!     "}},
        // The event dialog gives an event no spares; a run still fills and
        // pays for a stock a file gives it.
        {"an event with a stock of its own that a run could not create (a hand-edited file)",
         [](Document& doc) {
             Simple s(doc);
             RBDBlockObj& e = s.d.Event("E", 0.9);
             s.d.Chain(s.start, {&s.a, &e}, s.end);
             e.SparingType = SparingOwnStock;
             e.InitialStock = 3;
             // The event has its own stock of 3 initial spares; only the negative number of new
             // spares is out of range.
             e.NewSpares = -5;
             e.ArrivalInterval = 10.0;
         },
         {"Block 'E': New spares value must be between 0 and 99,999!     "}},
        {"a time slice outside its limits",
         [](Document& doc) {
             Simple s(doc);
             s.d.Chain(s.start, {&s.a}, s.end);
             // Zero is below the lower limit of 0.000001.
             doc.Sim.TimeSlice = 0.0;
         },
         {"Time slice must be between 0.000001 and 10,000,000!     "}},
        {"no runs and a statistics start after the stop",
         [](Document& doc) {
             Simple s(doc);
             s.d.Chain(s.start, {&s.a}, s.end);
             // Zero runs, and statistics starting at 150 after a stop at 100. Both faults are
             // listed, the run count first.
             StopByTime(doc, 100.0, 0.0, 150.0);
         },
         {"Number of runs must be between 1 and 999,999,999!     ",
          "Start statistics time must be less than stop simulation time!     "}},
        {"a stop by failures after no failure",
         [](Document& doc) {
             Simple s(doc);
             s.d.Chain(s.start, {&s.a}, s.end);
             // Stops by failures instead of time, at zero failures. The statistics start of zero
             // also fails, because 0 is not less than 0.
             doc.Sim.TimeBasedStop = 0;
             doc.Sim.SimFailures = 0;
             doc.Sim.StatsStartFailures = 0;
         },
         {"Stop simulation failure must be between 1 and 999,999,999!     ",
          "Start statistics failure must be less than stop simulation failure!     "}},
    };
    for (const RefusedCase& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        Document doc;
        // Each case builds a fresh document and runs in a fresh directory, so nothing from an
        // earlier case is left behind.
        c.build(doc);
        Save(doc, dir.Path(), "MODEL.RBD");
        // Every output file is asked for, so an out directory that still does not exist shows the
        // refusal came before any output.
        const auto r = RunSim({"--files", "all", "--out", dir / "out", dir / "MODEL.RBD"});
        // Status 1 for a refused model, as against 2 for a wrong command line.
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(r.err, ErrorList(c.messages));
        EXPECT_FALSE(std::filesystem::exists(dir.Path() / "out"));
    }
}

TEST(Refusal, ErrorListOfSeveralMessagesIsNumbered)
{
    // The heading, a blank line, then each message on its own line, numbered from 1 and indented
    // by three spaces.
    EXPECT_EQ(ErrorList({"one", "two"}),
              std::string(kHeading) + "\n\n   1. one\n   2. two\n");
}

TEST(Refusal, FilesThatCannotBeRead)
{
    TempDir dir;
    Document doc;
    Simple s(doc);
    s.d.Chain(s.start, {&s.a}, s.end);
    Save(doc, dir.Path(), "GOOD.RBD");
    const std::string good = tooltest::ReadBytes(dir.Path() / "GOOD.RBD");
    // A block count the file does not hold.
    tooltest::WriteBytes(dir.Path() / "BAD.RBD", "Version4\r\nPhases=  zero\r\n");
    // A good companion file, so the failure comes from the diagram text and not from a missing
    // .DEF.
    tooltest::WriteBytes(dir.Path() / "BAD.DEF", tooltest::ReadBytes(dir.Path() / "GOOD.DEF"));
    // The same good text, with no companion file beside it.
    tooltest::WriteBytes(dir.Path() / "NODEF.RBD", good);
    // The same bytes as GOOD.RBD under a .TXT name.
    tooltest::WriteBytes(dir.Path() / "GOOD.TXT", good);

    // Ends in "/" because the messages join the folder straight onto the file name.
    const std::string folder = dir.Path().string() + "/";
    struct Case {
        std::string file;
        std::string err;
    };
    const Case cases[] = {
        // The second line says where the file is damaged.
        {"BAD.RBD", "KELVOR cannot read the document '" + folder + "BAD.RBD'.\n"
                    "The file 'BAD.RBD' is damaged at line 2"},
        {"NODEF.RBD", "KELVOR cannot open the document '" + folder + "NODEF.RBD'.\n"
                      "Its companion file '" + folder + "NODEF.DEF' may have been moved or "
                      "deleted from the current directory.     \n"},
        {"MISSING.RBD", "KELVOR cannot open the document '" + folder + "MISSING.RBD'.\n"
                        "It may have been moved or deleted from the current directory.     \n"},
        {"GOOD.TXT", "Not a valid RBD file!     \n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const auto r = RunSim({dir / c.file});
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(r.err.substr(0, c.err.size()), c.err);
        // The .TXT refusal is one line; the others are two.
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), c.file == "GOOD.TXT" ? 1 : 2);
    }
}

// Lessons with a link table that disagrees with their rows, or a link the
// editor never draws: each is refused as damaged before any run, and the
// message names the edited line. Where the reader cannot tell whether a row or
// the links are wrong, it names the rows and the links with their lines.
TEST(Refusal, LessonsWithALinkTableThatDisagreesWithTheirRows)
{
    // A text replaced at its first occurrence in the lesson's file.
    struct Edit {
        std::string from, to;
    };
    struct Case {
        const char* name;
        int lesson;
        std::vector<Edit> edits;
        std::string error; // after "The file 'L.RBD' is damaged at "
    };
    // The end node's row in lesson 1, and the same row with its last count raised from 0 to 1, for
    // the cases that add a link from the end node.
    const std::string endRow1 = "     3  end                      24.675000   91.512500     3     0     1     0";
    const std::string endRow1Out = "     3  end                      24.675000   91.512500     3     0     1     1";
    // Each case edits a stored lesson and expects the exact place of damage. The edits are a wrong
    // kind word ("Blocks"), a raised out-count, and a link moved to another block. Two cases add
    // links from the end node, keeping the header and row counts in step so only the direction is
    // wrong. The last puts a byte-order mark before the tag.
    const Case cases[] = {
        {"link 2 starts at the start node", 3,
         {{"     2    Block       1          Block       2",
           "     2    Blocks      1          Block       2"}},
         "line 17: the row of block 1 gives 2 out-links, the link table 1 (link 3 at line 93); the "
         "row of node 1 (line 79) gives 1 out-link, the link table 2 (link 1 at line 91, link 2 at "
         "line 92)"},
        {"Main_Generator counts 3 out-links", 3,
         {{"Main_Gener         1       2       1", "Main_Gener         1       3       1"}},
         "line 17: the row of block 1 gives 3 out-links, the link table 2 (link 2 at line 92, link "
         "3 at line 93)"},
        {"link 2 ends at block 3", 3,
         {{"     2    Block       1          Block       2",
           "     2    Block       1          Block       3"}},
         "line 18: the row of block 2 gives 1 in-link, the link table none; the row of block 3 "
         "(line 19) gives 1 in-link, the link table 2 (link 2 at line 92, link 3 at line 93)"},
        {"a ninth link from the end node back to Pump_Join", 1,
         {{"Links=        8", "Links=        9"},
          {"     2  Pump_Join                13.425000   91.512500     2     1     2     1",
           "     2  Pump_Join                13.425000   91.512500     2     1     3     1"},
          {endRow1, endRow1Out},
          {"     8    Block       5          Node        3\r\n",
           "     8    Block       5          Node        3\r\n"
           "     9    Node        3          Node        2\r\n"}},
         "line 110: link 9 starts at node 3, which line 92 makes the end node; no link may start "
         "at the end node"},
        {"a link from the end node to the start node", 1,
         {{"Links=        8", "Links=        9"},
          {"     1  start                     2.175000   91.512500     1     0     0     1",
           "     1  start                     2.175000   91.512500     1     0     1     1"},
          {endRow1, endRow1Out},
          {"     8    Block       5          Node        3\r\n",
           "     8    Block       5          Node        3\r\n"
           "     9    Node        3          Node        1\r\n"}},
         "line 110: link 9 starts at node 3, which line 92 makes the end node; no link may start "
         "at the end node"},
        {"a byte-order mark before the tag", 3, {{"Version4", "\xEF\xBB\xBFVersion4"}},
         "line 1: expected the tag 'Version4' or the number of blocks, found a UTF-8 byte-order "
         "mark before 'Version4'"},
    };
    const std::filesystem::path examples = KELVOR_EXAMPLES;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const std::string stem = "Lesson" + std::to_string(c.lesson);
        std::string rbd = tooltest::ReadBytes(examples / (stem + ".rbd"));
        for (const Edit& e : c.edits) {
            // The assert stops a case whose lesson no longer holds the text, rather than running
            // an unedited file.
            const std::size_t at = rbd.find(e.from);
            ASSERT_NE(at, std::string::npos) << e.from;
            rbd.replace(at, e.from.size(), e.to);
        }
        tooltest::WriteBytes(dir.Path() / "L.RBD", rbd);
        // The companion .DEF is copied unchanged, so the refusal comes from the edited .rbd.
        tooltest::WriteBytes(dir.Path() / "L.DEF", tooltest::ReadBytes(examples / (stem + ".DEF")));

        const auto r = RunSim({"--files", "all", "--out", dir / "out", dir / "L.RBD"});
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.out, "");
        // The whole standard error is compared: the document path, the file name, the place of
        // damage and the closing ".     \n".
        EXPECT_EQ(r.err, "KELVOR cannot read the document '" + dir.Path().string() + "/L.RBD'.\n"
                         "The file 'L.RBD' is damaged at " + c.error + ".     \n");
        EXPECT_FALSE(std::filesystem::exists(dir.Path() / "out"));
    }
}

TEST(Refusal, WrongCommandLines)
{
    TempDir dir;
    Document doc;
    Simple s(doc);
    s.d.Chain(s.start, {&s.a}, s.end);
    Save(doc, dir.Path(), "GOOD.RBD");
    const std::string model = dir / "GOOD.RBD";

    struct Case {
        std::vector<std::string> args;
        std::string why;
    };
    // The model file is good, so each failure comes from the arguments alone. The cases are a
    // missing or repeated model, an unknown option or file kind, a missing value, and a value that
    // is not a number.
    const Case cases[] = {
        {{}, "no model given"},
        {{"--bogus", model}, "unknown option '--bogus'"},
        {{model, "--runs"}, "--runs needs a value"},
        {{"--sample", "ten", model}, "--sample needs a number, not 'ten'"},
        {{"--files", "ao,bogus", model}, "unknown output file kind 'bogus' in --files"},
        {{"--files", "ao,", model}, "unknown output file kind '' in --files"},
        {{model, model}, "only one model can be simulated at a time"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        const auto r = RunSim(c.args);
        // Status 2; the reason follows "kelvor-sim: ", then a blank line, then the usage text.
        EXPECT_EQ(r.status, 2);
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(r.err, "kelvor-sim: " + c.why + "\n\n" + KelvorSimUsage());
    }

    // --help is no error: the usage goes to standard output with status 0, and nothing goes to
    // standard error.
    const auto help = RunSim({"--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_EQ(help.out, KelvorSimUsage());
    EXPECT_EQ(help.err, "");
}

// A run count that is no whole number from 1 to 999,999,999 is a wrong command
// line, however far out of range it lies or whatever it reads as: the same
// message and exit status for each, before the model is read.
TEST(Refusal, EveryRunCountOutOfRangeIsAWrongCommandLine)
{
    TempDir dir;
    Document doc;
    Simple s(doc);
    s.d.Chain(s.start, {&s.a}, s.end);
    Save(doc, dir.Path(), "GOOD.RBD");
    const std::string model = dir / "GOOD.RBD";

    // Every value here gets the same message. They include counts past 999,999,999 and past the
    // 32-bit and 64-bit integer limits, and negatives. Fractions, exponent and hex forms are there
    // too, as are a plus sign, blanks around the digits and an empty string.
    for (const char* runs : {"0", "-1", "1000000000", "2147483648", "4294967297",
                             "9223372036854775807", "9223372036854775808",
                             "99999999999999999999", "-99999999999999999999", "abc", "2.5",
                             "1.5", "1e3", "", " 5", "5 ", "+5", "0x10"}) {
        SCOPED_TRACE(runs);
        // The model is good, so status 2 here comes from the run count alone.
        const auto r = RunSim({"--runs", runs, model});
        EXPECT_EQ(r.status, 2);
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(r.err, "kelvor-sim: --runs needs a whole number from 1 to 999,999,999, not '" +
                             std::string(runs) + "'\n\n" + KelvorSimUsage());
    }

    // The largest count is taken and passes the run settings' check: only the
    // stored statistics start, past the stop time, refuses this model.
    StopByTime(doc, 100.0, 2, 150.0);
    // Saved after the stop settings change, so LATE.RBD has its statistics start at 150, after the
    // stop at 100, while GOOD.RBD keeps its earlier settings.
    Save(doc, dir.Path(), "LATE.RBD");
    const auto largest = RunSim({"--runs", "999999999", dir / "LATE.RBD"});
    // Status 1, not 2: the count was accepted and the model was refused.
    EXPECT_EQ(largest.status, 1);
    EXPECT_EQ(largest.out, "");
    EXPECT_EQ(largest.err,
              ErrorList({"Start statistics time must be less than stop simulation time!     "}));
}

} // namespace
} // namespace kelvor
