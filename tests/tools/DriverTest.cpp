// kelvor-sim on diagrams saved by the program's writer: deterministic models
// whose results table and output files are known byte for byte (the engine's
// golden model among them), the run-count override, the output switches, and
// the program as a process.

#include "ToolsTestSupport.h"

#include "engine/PreRunChecks.h"
#include "files/FieldText.h"
#include "tests/engine/EngineFixtures.h"
#include "tests/files/HangGuards.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <functional>
#include <sys/resource.h>
#include <sys/wait.h>

namespace kelvor {
namespace {

using test::DiagramBuilder;
using test::Fixed;
using tooltest::RunSim;
using tooltest::Save;
using tooltest::StopByTime;
using tooltest::TableCells;
using tooltest::TempDir;

// start -> A -> B -> end, both independent of the system. A fails every 90
// and is repaired in 10 (down 90..100, 190..200, ..., 990..1000); B fails every
// 240 and is repaired in 10 (down 240..250, 490..500, 740..750, 990..1000).
// Over 1000 the system is down 12 times for 10 each (B at 240 and 740 on its
// own): Ao 0.88, MTBDE 880 / 12, MTBM 880 / 14 (14 component failures),
// MDT = MRT = 10, never yellow.
void SeriesModel(Document& doc, double runs)
{
    DiagramBuilder d(doc);
    RBDNodeObj& start = d.Start();
    RBDNodeObj& end = d.End();
    RBDBlockObj& a = d.Block("A", Fixed(90.0), Fixed(10.0));
    RBDBlockObj& b = d.Block("B", Fixed(240.0), Fixed(10.0));
    d.Chain(start, {&a, &b}, end);
    StopByTime(doc, 1000.0, runs);
}

// The same in every run, so the table does not depend on the number of runs;
// the rows are labelled as in the results box.
std::string SeriesTable()
{
    return "R(t=1000.000000) =0.000000\t\t\t\t\t\n"
           "Ao\t0.880000000\t0.880000000\t0.880000000\t0.000000000\t\n"
           "MTBDE\t73.333333\t73.333333\t73.333333\t0.000000\t\n"
           "MDT\t10.000000\t10.000000\t10.000000\t0.000000\t\n"
           "MTBM\t62.857143\t62.857143\t62.857143\t0.000000\t\n"
           "MRT\t10.000000\t10.000000\t10.000000\t0.000000\t\n"
           "% Green Time\t88.000000\t88.000000\t88.000000\t0.000000\t\n"
           "% Yellow Time\t0.000000\t0.000000\t0.000000\t0.000000\t\n"
           "% Red Time\t12.000000\t12.000000\t12.000000\t0.000000\t\n"
           "System Failures\t12.000000\t12\t12\t0.000000\t\n"
           "NOT USED\t\t\t\t\t\n"
           "\t\t\t\t\t\n";
}

TEST(Driver, DeterministicSeriesTableAndFiles)
{
    TempDir dir;
    Document doc;
    SeriesModel(doc, 3);
    Save(doc, dir.Path(), "SERIES.RBD");

    const auto r = RunSim({"--out", dir / "out", "--files", "ao,mdt,endtimes", dir / "SERIES.RBD"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, SeriesTable());
    EXPECT_EQ(r.err, "");
    const std::string ao = "0.880000000\r\n";
    EXPECT_EQ(tooltest::ReadBytes(dir.Path() / "out" / "ao.OUT"), ao + ao + ao);
    EXPECT_EQ(tooltest::ReadBytes(dir.Path() / "out" / "endtimes.OUT"),
              "    1000.000000\r\n    1000.000000\r\n    1000.000000\r\n");
    // Red intervals of 10 in each run.
    std::string mdt;
    for (int i = 0; i < 3; ++i)
        mdt += "   10.000000\r\n";
    EXPECT_EQ(tooltest::ReadBytes(dir.Path() / "out" / "mdt.OUT"), mdt);
    // Nothing else is written.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path() / "out"),
                            std::filesystem::directory_iterator()),
              3);
}

TEST(Driver, RunsOptionOverridesTheStoredCount)
{
    TempDir dir;
    Document doc;
    SeriesModel(doc, 3);
    Save(doc, dir.Path(), "SERIES.RBD");

    for (const std::vector<std::string>& form :
         {std::vector<std::string>{"--runs", "2"}, std::vector<std::string>{"--runs=2"}}) {
        std::vector<std::string> args = form;
        args.insert(args.end(), {"--out", dir / "out", "--files", "ao", dir / "SERIES.RBD"});
        const auto r = RunSim(args);
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.out, SeriesTable());
        EXPECT_EQ(tooltest::ReadBytes(dir.Path() / "out" / "ao.OUT"),
                  "0.880000000\r\n0.880000000\r\n");
    }
    // The stored count is read, not overwritten.
    const auto stored = RunSim({"--out", dir / "out", "--files", "ao", dir / "SERIES.RBD"});
    EXPECT_EQ(stored.out, SeriesTable());
    EXPECT_EQ(tooltest::ReadBytes(dir.Path() / "out" / "ao.OUT"),
              "0.880000000\r\n0.880000000\r\n0.880000000\r\n");
}

// The same model stopped after 5 system failures: A fails at 90 and 190, B at
// 240, A at 290 and 390. A system failure counts when the system comes back:
// the run ends at 400.
TEST(Driver, StopAfterSystemFailures)
{
    TempDir dir;
    Document doc;
    SeriesModel(doc, 2);
    doc.Sim.TimeBasedStop = 0;
    doc.Sim.SimFailures = 5;
    doc.Sim.StatsStartFailures = 0;
    Save(doc, dir.Path(), "SERIES.RBD");

    // "all" leaves the plot file out.
    const auto r = RunSim({"--out", dir / "out", "--files", "all", dir / "SERIES.RBD"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path() / "out"),
                            std::filesystem::directory_iterator()),
              13);
    EXPECT_FALSE(std::filesystem::exists(dir.Path() / "out" / "plot.OUT"));
    const auto rows = TableCells(r.out);
    ASSERT_EQ(rows.size(), 12u);
    EXPECT_EQ(rows[0][0], "");
    EXPECT_EQ(rows[1][0], "Ao");
    EXPECT_EQ(rows[9], (std::vector<std::string>{"Ending Sim Time", "400.000000", "400.000000",
                                                 "400.000000", "0.000000", ""}));
    EXPECT_EQ(tooltest::ReadBytes(dir.Path() / "out" / "endtimes.OUT"),
              "     400.000000\r\n     400.000000\r\n");

    // The plot file samples a stop by time only.
    const auto plot = RunSim({"--out", dir / "plot", "--files", "plot", dir / "SERIES.RBD"});
    EXPECT_EQ(plot.status, 1);
    EXPECT_EQ(plot.out, "");
    EXPECT_EQ(plot.err, "The plot file needs a stop by time; this model stops after a number "
                        "of system failures!     \n");
    EXPECT_FALSE(std::filesystem::exists(dir.Path() / "plot" / "plot.OUT"));
}

// The edges of a run as the printed table shows them. A run stopped by time
// at the end of its last phase makes no phase change at the stop time: the
// vote (3 of 3 in phase 1, 1 of 3 in phase 2) with C in repair from 60 on
// never goes down. A system lost for good ends a run stopped by failures
// with the out-of-spares headline, for a stop after 1 failure too, and the
// instant of the loss is no down time: one repair of 10 and then the loss
// give an MDT of 10.
TEST(Driver, EdgesOfARunInTheTable)
{
    auto vote = [](Document& doc) {
        DiagramBuilder d(doc);
        RBDNodeObj& start = d.Start();
        RBDNodeObj& end = d.End();
        RBDNodeObj& join = d.Join(3, "vote");
        test::SetPhaseValues(join, {3, 1});
        for (const auto& [name, ttf] : {std::pair{"A", 1e6}, {"B", 1e6}, {"C", 60.0}}) {
            RBDBlockObj& b = d.Block(name, Fixed(ttf), Fixed(1e6));
            d.Link(start, b);
            d.Link(b, join);
        }
        d.Link(join, end);
        test::SetPhaseEnds(doc, {50.0, 100.0});
        StopByTime(doc, 100.0, 1);
    };
    auto lost = [](int spares, double stopAfter) {
        return [spares, stopAfter](Document& doc) {
            DiagramBuilder d(doc);
            RBDNodeObj& start = d.Start();
            RBDNodeObj& end = d.End();
            RBDBlockObj& a = d.Block("A", Fixed(100.0), Fixed(10.0));
            a.SparingType = SparingOwnStock;
            a.InitialStock = spares;
            a.NewSpares = 0;
            a.EmergencyTime = 0.0;
            d.Chain(start, {&a}, end);
            StopByTime(doc, 1000.0, 1);
            doc.Sim.TimeBasedStop = 0;
            doc.Sim.SimFailures = stopAfter;
            doc.Sim.StatsStartFailures = 0;
        };
    };
    using Row = std::vector<std::string>;
    struct Case {
        const char* name;
        std::function<void(Document&)> model;
        std::string headline;
        Row mtbde, mdt, end; // caption and mean
    };
    const Case cases[] = {
        {"stop at the end of the last phase", vote, "R(t=100.000000) =1.000000",
         {"MTBDE", ">100.000000"}, {"MDT (0 runs)", "0.000000"}, {"System Failures", "0.000000"}},
        {"lost at the first failure, stop after 1", lost(0, 1.0),
         "Unable to complete 1 failure/repair cycles on at least one run  (out of spares)",
         {"MTBDE", "100.000000"}, {"MDT (0 runs)", "0.000000"}, {"Ending Sim Time", "100.000000"}},
        {"one repair, then the loss", lost(1, 3.0),
         "Unable to complete 3 failure/repair cycles on at least one run  (out of spares)",
         {"MTBDE", "100.000000"}, {"MDT", "10.000000"}, {"Ending Sim Time", "210.000000"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        Document doc;
        c.model(doc);
        Save(doc, dir.Path(), "EDGE.RBD");
        const auto r = RunSim({dir / "EDGE.RBD"});
        ASSERT_EQ(r.status, 0) << r.err;
        const auto rows = TableCells(r.out);
        ASSERT_GE(rows.size(), 10u);
        EXPECT_EQ(rows[0][0], c.headline);
        EXPECT_EQ(Row(rows[2].begin(), rows[2].begin() + 2), c.mtbde);
        EXPECT_EQ(Row(rows[3].begin(), rows[3].begin() + 2), c.mdt);
        EXPECT_EQ(Row(rows[9].begin(), rows[9].begin() + 2), c.end);
    }
}

// An output file that cannot be opened is left out and told; the others are
// written and the table printed, with exit status 1.
TEST(Driver, OutputFileThatCannotBeOpened)
{
    TempDir dir;
    Document doc;
    SeriesModel(doc, 2);
    Save(doc, dir.Path(), "SERIES.RBD");
    std::filesystem::create_directories(dir.Path() / "out" / "ao.OUT");

    const auto r = RunSim({"--out", dir / "out", "--files", "ao,mdt", dir / "SERIES.RBD"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, SeriesTable());
    // The program's message, then the reason the system gave.
    EXPECT_EQ(r.err, (dir.Path() / "out" / "ao.OUT").string() +
                         " is currently open or corrupted!     \nReason: Is a directory\n");
    EXPECT_EQ(tooltest::ReadBytes(dir.Path() / "out" / "mdt.OUT"), "   10.000000\r\n   10.000000\r\n");
}

// Names read from a diagram file with an escape sequence or a bell in them
// reach neither standard output nor standard error as they stand.
TEST(Driver, NamesWithControlCharactersArePrintedVisibly)
{
    const std::string fffd = "\xEF\xBF\xBD";
    TempDir dir;
    Document doc;
    DiagramBuilder d(doc);
    RBDNodeObj& start = d.Start();
    RBDNodeObj& end = d.End();
    RBDBlockObj& a = d.Block("Pump\x1B[31m", Fixed(90.0), Fixed(10.0));
    a.SparingType = SparingOwnStock;
    a.InitialStock = 1;
    d.Chain(start, {&a}, end);
    StopByTime(doc, 100.0, 1);
    Save(doc, dir.Path(), "CTRL.RBD");

    const auto ok = RunSim({dir / "CTRL.RBD"});
    ASSERT_EQ(ok.status, 0) << ok.err;
    EXPECT_EQ(TableCells(ok.out).at(10).at(0), "Pump" + fffd + "[31m");
    EXPECT_EQ(ok.out.find('\x1B'), std::string::npos);

    a.SparingType = SparingSparePool;
    a.SparePoolName = "Bell\x07";
    Save(doc, dir.Path(), "CTRL.RBD");
    const auto refused = RunSim({dir / "CTRL.RBD"});
    EXPECT_EQ(refused.status, 1);
    EXPECT_EQ(refused.err, "Block 'Pump" + fffd + "[31m' uses spare pool 'Bell" + fffd +
                               "', which does not exist!     \n");
}

// An output folder that cannot be made, and output files that a full disk cut
// short, are told with the system's reason.
TEST(Driver, OutputFailuresAreToldWithTheirReason)
{
    TempDir dir;
    Document doc;
    SeriesModel(doc, 2);
    Save(doc, dir.Path(), "SERIES.RBD");

    const std::string notAFolder = dir / "SERIES.RBD";
    const auto folder = RunSim({"--out", notAFolder + "/out", "--files", "ao", dir / "SERIES.RBD"});
    EXPECT_EQ(folder.status, 1);
    EXPECT_EQ(folder.out, "");
    EXPECT_EQ(folder.err, "The output folder '" + notAFolder +
                              "/out' cannot be made!     \nReason: Not a directory\n");

    // A limit on the size of the files the process writes fails every write
    // past it, as a full disk does; the Ao file stays below it.
    const testing::ChildResult full = testing::RunInChild([&dir](int fd) {
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{64, 64};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        const auto r = RunSim({"--out", dir / "out", "--files", "ao,eventlog", dir / "SERIES.RBD"});
        testing::WriteAll(fd, std::to_string(r.status) + "\n" + r.out + "--\n" + r.err);
    });
    ASSERT_TRUE(full.exited) << "killed by signal " << full.status;
    EXPECT_EQ(full.output, "1\n" + SeriesTable() + "--\nThe file " +
                               (dir.Path() / "out" / "eventlog.OUT").string() +
                               " could not be written completely!     \n"
                               "Reason: File too large\n");
    EXPECT_EQ(tooltest::ReadBytes(dir.Path() / "out" / "ao.OUT"), "0.880000000\r\n0.880000000\r\n");
}

// Negative draws do not stop the run; the warning is told once.
TEST(Driver, NegativeDrawsAreToldOnce)
{
    TempDir dir;
    Document doc;
    DiagramBuilder d(doc);
    RBDNodeObj& start = d.Start();
    RBDNodeObj& end = d.End();
    RBDBlockObj& a = d.Block("A", test::Normal(0.0, 1.0), test::Normal(0.0, 1.0));
    d.Chain(start, {&a}, end);
    StopByTime(doc, 1.0, 2);
    Save(doc, dir.Path(), "NEG.RBD");

    const auto r = RunSim({dir / "NEG.RBD"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "Warning: a Normal distribution drew a negative time; a time to failure "
                     "became 0.000001 and a repair time 0.\n");
    EXPECT_EQ(TableCells(r.out).size(), 12u);
}

// ---- the engine's golden model through the files ---------------------------------------------

// The model of the engine's golden output files, built the same way; it is
// saved as GOLD.RBD, which names the simulation in the report headings.
void GoldenModel(Document& doc)
{
    doc.ModelName = "GOLD";
    DiagramBuilder d(doc);
    d.Pool("P", PoolTypeSpare, 1, 0, 0.0, 20.0, 7.0);
    d.Pool("R", PoolTypeResource, 2, 0, 0.0, 0.0, 5.0);
    d.Pool("CP", PoolTypeCold, 2, 0, 0.0, 0.0, 10.0);
    RBDNodeObj& start = d.Start();
    RBDNodeObj& end = d.End();
    RBDNodeObj& join = d.Join(1, "Junction");
    RBDBlockObj& e = d.Event("Power OK", 1.0);
    RBDBlockObj& a = d.Block("Compressor Unit Alpha", Fixed(100.0), Fixed(10.0));
    RBDBlockObj& c = d.Block("Spare Line C", Fixed(1000.0), Fixed(1.0));
    RBDBlockObj& b = d.Block("Pump B", Fixed(150.0), Fixed(5.0));
    e.InitialCost = 3.0;
    e.OperatingCost = 4.0;
    e.RepairCost = 6.0;
    a.SparingType = SparingOwnStock;
    a.InitialStock = 1;
    a.NewSpares = 1;
    a.ArrivalInterval = 250.0;
    a.EmergencyTime = 0.0;
    a.InitialCost = 50.0;
    a.OperatingCost = 1.0;
    a.RepairCost = 2.0;
    a.SpareCost = 5.0;
    c.OperatingCost = 0.5;
    b.SparingType = SparingSparePool;
    b.SparePoolName = "P";
    b.UsesResources = 1;
    b.ResourcePoolName = "R";
    b.ResourcesNeeded = 1;
    b.InitialCost = 20.0;
    b.RepairCost = 1.5;
    d.Chain(start, {&e, &a}, join);
    d.Chain(start, {&c}, join);
    d.Chain(join, {&b}, end);
    StopByTime(doc, 400.0, 2);
}

// The golden file of each kind.
const std::pair<const char*, const char*> kGoldenFiles[] = {
    {"ao", "AoData.OUT"},
    {"mtbde", "MTBDEData.OUT"},
    {"mdt", "MDTData.OUT"},
    {"mtbm", "MTBMData.OUT"},
    {"mrt", "MRTData.OUT"},
    {"failtimes", "SystemFailureTimesData.OUT"},
    {"downtimes", "SystemDownTimesData.OUT"},
    {"spares", "SpareData.OUT"},
    {"eventlog", "EventLog.OUT"},
    {"endofrun", "EndOfRunData.OUT"},
    {"endtimes", "EndingSimTime.OUT"},
    {"nodes", "NodeReport.OUT"},
    {"costs", "CostReport.OUT"},
    {"plot", "AvailabilityPlot.OUT"},
};

// A golden file as the saved model writes it: names are single tokens in the
// diagram file ("Pump B" is read back as "Pump_B", also where a report cuts a
// name short), and the file name names the simulation.
std::string AsSaved(std::string text)
{
    auto replaceAll = [&text](const std::string& from, const std::string& to) {
        for (std::size_t at = text.find(from); at != std::string::npos;
             at = text.find(from, at + to.size()))
            text.replace(at, from.size(), to);
    };
    replaceAll("GOLD simulation", "GOLD.RBD simulation");
    for (const std::string name : {"Compressor Unit Alpha", "Spare Line C", "Power OK", "Pump B"}) {
        const std::string token = files::NameToken(name);
        for (std::size_t cut : {name.size(), std::size_t{20}, std::size_t{15}, std::size_t{10}})
            if (cut <= name.size() && name.find(' ') < cut)
                replaceAll(name.substr(0, cut), token.substr(0, cut));
    }
    return text;
}

TEST(Driver, GoldenModelWritesTheEngineGoldenFiles)
{
    TempDir dir;
    Document doc;
    GoldenModel(doc);
    Save(doc, dir.Path(), "GOLD.RBD");

    const auto all = RunSim({"--files", "all", "--sample", "100", "--out", dir / "out",
                             dir / "GOLD.RBD"});
    ASSERT_EQ(all.status, 0) << all.err;
    EXPECT_EQ(all.err, "");
    const std::filesystem::path golden =
        std::filesystem::path(KELVOR_TEST_DATA) / "engine" / "reports";
    for (const auto& [kind, file] : kGoldenFiles) {
        SCOPED_TRACE(kind);
        const std::filesystem::path written = dir.Path() / "out" / (std::string(kind) + ".OUT");
        ASSERT_TRUE(std::filesystem::exists(written));
        EXPECT_EQ(tooltest::ReadBytes(written), AsSaved(tooltest::ReadBytes(golden / file)));
    }

    // The figures worked out for the golden model, and the sparing rows.
    const auto rows = TableCells(all.out);
    ASSERT_EQ(rows.size(), 16u);
    EXPECT_EQ(rows[0][0], "R(t=400.000000) =0.000000");
    EXPECT_EQ(rows[1], (std::vector<std::string>{"Ao", "0.925000000", "0.925000000",
                                                 "0.925000000", "0.000000000", ""}));
    EXPECT_EQ(rows[2][1], "185.000000");
    EXPECT_EQ(rows[10], (std::vector<std::string>{"Compressor_Unit_Alpha", "1", "0.000000",
                                                  "0.000000", "1.000000", "2.000000"}));
    EXPECT_EQ(rows[11][0], "***POOLS***");
    EXPECT_EQ(rows[12], (std::vector<std::string>{"P", "1", "0.000000", "0.000000",
                                                  "1.000000", "1.000000"}));

    // Output files do not change the results.
    const auto none = RunSim({dir / "GOLD.RBD"});
    ASSERT_EQ(none.status, 0) << none.err;
    EXPECT_EQ(none.out, all.out);
}

// ---- the program -------------------------------------------------------------------------------

struct ProcessResult {
    int status = -1;
    std::string out;
};

ProcessResult RunProgram(const std::string& arguments)
{
    ProcessResult r;
    const std::string command = std::string(KELVOR_SIM_EXE) + " " + arguments + " 2>/dev/null";
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe)
        return r;
    char buffer[4096];
    std::size_t n = 0;
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0)
        r.out.append(buffer, n);
    const int raw = ::pclose(pipe);
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return r;
}

TEST(Driver, TheProgramPrintsTheTableAndExits)
{
    TempDir dir;
    Document doc;
    SeriesModel(doc, 3);
    Save(doc, dir.Path(), "SERIES.RBD");

    const ProcessResult ok = RunProgram("--runs 2 '" + (dir / "SERIES.RBD") + "'");
    EXPECT_EQ(ok.status, 0);
    EXPECT_EQ(ok.out, SeriesTable());
    EXPECT_EQ(RunProgram("--bogus '" + (dir / "SERIES.RBD") + "'").status, 2);
    EXPECT_EQ(RunProgram("'" + (dir / "MISSING.RBD") + "'").status, 1);
}

} // namespace
} // namespace kelvor
