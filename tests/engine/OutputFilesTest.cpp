// The simulation options record and the output files: the prompts in their
// order, names already in use, files that cannot be opened, cancelled
// prompts, and closing after the last run or an abort.

#include "EngineFixtures.h"

#include "engine/OutputFiles.h"

#include "tests/files/HangGuards.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <stdexcept>

namespace kelvor {
namespace {

using test::EngineRun;
using test::Fixed;
using test::OnlyOutputs;

const char* const kNameInUse = "Name currently in use by another file!     ";

struct Model {
    Document doc;
    RBDBlockObj* block = nullptr;
    Model() { block = test::SeriesDiagram(doc, 1, Fixed(100.0), Fixed(10.0)).front(); }
};

std::string In(const EngineRun& run, const char* name)
{
    return (run.folder.Path() / name).string();
}

TEST(SimOptions, TwentyValuesInOrder)
{
    int SimOptions::*const fields[] = {
        &SimOptions::AnimationOn,      &SimOptions::AoFileOn,         &SimOptions::MTBDEFileOn,
        &SimOptions::MDTFileOn,        &SimOptions::MTBMFileOn,       &SimOptions::MRTFileOn,
        &SimOptions::FailureTimesFileOn, &SimOptions::DownTimesFileOn, &SimOptions::EventLogOn,
        &SimOptions::SpareReportOn,    &SimOptions::EndOfRunReportOn, &SimOptions::Reserved12,
        &SimOptions::EndSimTimeFileOn, &SimOptions::AoPlotFileOn,     &SimOptions::NodeReportOn,
        &SimOptions::CostAnalysisOn,   &SimOptions::NodeStatsOn,      &SimOptions::AoGraphOn,
        &SimOptions::RunStopByTime,
    };
    Model m;
    for (std::size_t on = 0; on < 19; ++on) {
        EngineRun run(m.doc);
        std::array<int, 19> values{};
        values[on] = 1;
        SetSimOptions(run.sim, values, 2.5);
        for (std::size_t i = 0; i < 19; ++i)
            EXPECT_EQ(run.sim.Options.*fields[i], i == on ? 1 : 0) << "value " << on + 1;
        EXPECT_DOUBLE_EQ(run.sim.Options.AoPlotInterval, 2.5);
        EXPECT_EQ(run.sim.OutputFilePrompts, 1);
    }
}

TEST(OutputFiles, PromptsInTheirOrder)
{
    Model m;
    EngineRun run(m.doc);
    SetSimOptions(run.sim, OnlyOutputs({2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 13, 14, 15, 16}), 50.0);
    run.host.OutputFolder = run.folder.Path();
    ASSERT_TRUE(run.Run(200.0));
    EXPECT_EQ(run.host.FilePrompts,
              (std::vector<std::string>{
                  "Ao Data File Name", "MTBDE Data File Name", "MDT Data File Name",
                  "MTBM Data File Name", "MRT Data File Name",
                  "System Failure Times Data File Name", "System Down Times Data File Name",
                  "Spare Data File Name", "Event Log File Name", "End Of Run Data File Name",
                  "Ending Sim Time File Name", "Node Report File Name", "Cost Report File Name",
                  "Availability Plot File Name"}));
    EXPECT_TRUE(run.host.Alerts.empty());
    // Every stream is closed after the last run, and the files hold their lines.
    for (const OutputFileEntry& file : OutputFileList(run.sim)) {
        EXPECT_FALSE(file.Stream->IsOpen()) << file.Prompt;
        EXPECT_EQ(*file.Switch, 1) << file.Prompt;
    }
    EXPECT_EQ(test::ReadFile(run.folder.Path() / "AoData.OUT"), "0.950000000\r\n");
}

TEST(OutputFiles, NothingSwitchedOnAsksNothing)
{
    Model m;
    EngineRun run(m.doc);
    SetSimOptions(run.sim, OnlyOutputs({1, 17, 18}), 50.0); // animation, node statistics, graphs
    ASSERT_TRUE(run.Run(200.0));
    EXPECT_TRUE(run.host.FilePrompts.empty());
}

TEST(OutputFiles, NameInUseIsAskedAgain)
{
    struct Case {
        const char* name;
        std::initializer_list<int> switches;
        std::vector<std::string> answers;    // file names in the temporary folder
        std::vector<std::string> lastPrompts; // the prompts from the one refused on
    };
    const Case cases[] = {
        {"MTBDE given the Ao file's name", {2, 3}, {"a", "a", "b"},
         {"MTBDE Data File Name", "MTBDE Data File Name"}},
        {"end-of-run file given the Ao file's name",
         {2, 3, 4, 5, 6, 7, 8, 10, 11},
         {"a", "b", "c", "d", "e", "f", "g", "h", "a", "i"},
         {"End Of Run Data File Name", "End Of Run Data File Name"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Model m;
        EngineRun run(m.doc);
        SetSimOptions(run.sim, OnlyOutputs(c.switches), 0.0);
        for (const std::string& name : c.answers)
            run.host.OutputFileNames.push_back(In(run, name.c_str()));
        ASSERT_TRUE(run.Run(200.0));
        EXPECT_EQ(run.host.AlertTexts(), std::vector<std::string>{kNameInUse});
        ASSERT_EQ(run.host.FilePrompts.size(), c.answers.size());
        const std::vector<std::string> tail(run.host.FilePrompts.end() - 2,
                                            run.host.FilePrompts.end());
        EXPECT_EQ(tail, c.lastPrompts);
        EXPECT_TRUE(run.host.OutputFileNames.empty());
    }
}

TEST(OutputFiles, FileThatCannotBeOpenedIsAskedAgain)
{
    Model m;
    EngineRun run(m.doc);
    SetSimOptions(run.sim, OnlyOutputs({2}), 0.0);
    const std::string bad = (run.folder.Path() / "missing" / "AO.OUT").string();
    run.host.OutputFileNames = {bad, In(run, "AO.OUT")};
    ASSERT_TRUE(run.Run(200.0));
    // The program's line, then the reason the system gave.
    ASSERT_EQ(run.host.Alerts.size(), 1u);
    EXPECT_EQ(run.host.Alerts.front().lines,
              (std::vector<std::string>{bad + " is currently open or corrupted!     ",
                                        "Reason: No such file or directory"}));
    EXPECT_TRUE(run.host.Alerts.front().isError);
    EXPECT_EQ(run.host.FilePrompts.size(), 2u);
    EXPECT_EQ(test::ReadFile(run.folder.Path() / "AO.OUT"), "0.950000000\r\n");
}

// What is no plain file is refused at once with what it is, and asked again:
// a named pipe would block the open for ever while nobody reads it (the child's
// watchdog ends the case then) and take the output while somebody does.
TEST(OutputFiles, FileThatIsNoPlainFileIsRefusedAtOnce)
{
    struct Case {
        const char* name;
        const char* reason;
    };
    const Case cases[] = {
        {"named pipe nobody reads", "it is a named pipe, not a file"},
        {"named pipe somebody reads", "it is a named pipe, not a file"},
        {"socket", "it is a socket, not a file"},
        {"link to /dev/full", "it is a device, not a file"},
        {"/dev/null", "it is a device, not a file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string kind = c.name;
        Model m;
        EngineRun run(m.doc);
        SetSimOptions(run.sim, OnlyOutputs({2}), 0.0);
        std::string special = In(run, "SPECIAL.OUT");
        int reader = -1;
        if (kind.rfind("named pipe", 0) == 0) {
            ASSERT_EQ(::mkfifo(special.c_str(), 0644), 0);
            if (kind == "named pipe somebody reads")
                reader = ::open(special.c_str(), O_RDONLY | O_NONBLOCK);
        } else if (kind == "socket") {
            ASSERT_TRUE(testing::MakeSocket(special));
        } else if (kind == "link to /dev/full") {
            std::filesystem::create_symlink("/dev/full", special);
        } else {
            special = "/dev/null";
        }
        run.host.OutputFileNames = {special, In(run, "AO.OUT")};
        const testing::ChildResult child = testing::RunInChild(
            [&run](int fd) {
                std::string text = run.Run(200.0) ? "ran\n" : "stopped\n";
                for (const auto& alert : run.host.Alerts)
                    for (const std::string& line : alert.lines)
                        text += line + "\n";
                text += std::to_string(run.host.FilePrompts.size()) + " prompts\n";
                testing::WriteAll(fd, text + test::ReadFile(run.folder.Path() / "AO.OUT"));
            },
            10);
        if (reader >= 0)
            ::close(reader);
        ASSERT_TRUE(child.exited) << "killed by signal " << child.status;
        // The program's line, then what the file is; then the file asked again.
        EXPECT_EQ(child.output, "ran\n" + special + " is currently open or corrupted!     \n" +
                                    "Reason: " + c.reason + "\n2 prompts\n0.950000000\r\n");
    }
}

TEST(OutputFiles, FileThatCannotBeWrittenIsReportedByName)
{
    // A limit on the size of the files a process writes makes every write
    // past it fail, as a full disk does: the run must not pass the truncated
    // files off as complete. The Ao file stays below the limit.
    Model m;
    EngineRun run(m.doc);
    SetSimOptions(run.sim, OnlyOutputs({2, 9, 11}), 0.0);
    run.host.OutputFileNames = {In(run, "AO.OUT"), In(run, "EVENTS.OUT"), In(run, "EOR.OUT")};
    const testing::ChildResult child = testing::RunInChild([&run](int fd) {
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{64, 64};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        std::string text = run.Run(200.0) ? "ran\n" : "stopped\n";
        // One alert names every incomplete file with the system's reason.
        text += std::to_string(run.host.Alerts.size()) + " alert\n";
        for (const auto& alert : run.host.Alerts) {
            text += alert.isError ? "error:\n" : "not an error:\n";
            for (const std::string& line : alert.lines)
                text += line + "\n";
        }
        testing::WriteAll(fd, text + std::to_string(run.sim.OutputFilesIncomplete));
    });
    ASSERT_TRUE(child.exited) << "killed by signal " << child.status;
    EXPECT_EQ(child.output, "ran\n1 alert\nerror:\n"
                            "The file " + In(run, "EVENTS.OUT") + " could not be written completely!     \n"
                            "Reason: File too large\n"
                            "The file " + In(run, "EOR.OUT") + " could not be written completely!     \n"
                            "Reason: File too large\n"
                            "1");
    EXPECT_EQ(test::ReadFile(run.folder.Path() / "AO.OUT"), "0.950000000\r\n");
    EXPECT_EQ(test::ReadFile(run.folder.Path() / "EVENTS.OUT").size(), 64u);
}

// A simulation that stops on an error part of the way: the files written so
// far are closed and named as incomplete before the error goes on.
TEST(OutputFiles, SimulationStoppedByAnErrorNamesItsIncompleteFiles)
{
    Model m;
    EngineRun run(m.doc);
    SetSimOptions(run.sim, OnlyOutputs({2, 9}), 0.0);
    run.host.OutputFolder = run.folder.Path();
    run.host.OnStep = [](double due) {
        if (due > 150.0)
            throw std::runtime_error("the disk went away");
    };
    EXPECT_THROW(run.Run(200.0, 2), std::runtime_error);
    ASSERT_EQ(run.host.Alerts.size(), 1u);
    EXPECT_EQ(run.host.Alerts.back().lines,
              (std::vector<std::string>{
                  "The simulation stopped before its end; these output files are incomplete:     ",
                  "   " + In(run, "AoData.OUT"), "   " + In(run, "EventLog.OUT")}));
    EXPECT_TRUE(run.host.Alerts.back().isError);
    EXPECT_EQ(run.sim.OutputFilesIncomplete, 1);
    for (const OutputFileEntry& file : OutputFileList(run.sim))
        EXPECT_FALSE(file.Stream->IsOpen()) << file.Prompt;
    // What was written before the stop is there: the failure at 100.
    EXPECT_NE(test::ReadFile(run.folder.Path() / "EventLog.OUT").find("  Failed ,"),
              std::string::npos);
}

TEST(OutputFiles, CancelledPromptsSwitchTheirOutputOff)
{
    {
        SCOPED_TRACE("ending time cancelled, end-of-run report written");
        Model m;
        EngineRun run(m.doc);
        SetSimOptions(run.sim, OnlyOutputs({11, 13}), 0.0);
        run.host.OutputFileNames = {In(run, "EOR.OUT"), "NoFile"};
        ASSERT_TRUE(run.Run(200.0));
        EXPECT_EQ(run.sim.Options.EndSimTimeFileOn, 0);
        EXPECT_NE(test::ReadFile(run.folder.Path() / "EOR.OUT").find("End of Run #1"),
                  std::string::npos);
    }
    {
        SCOPED_TRACE("cost report cancelled: no costs");
        Model m;
        m.block->OperatingCost = 3.0;
        EngineRun run(m.doc);
        SetSimOptions(run.sim, OnlyOutputs({16}), 0.0);
        ASSERT_TRUE(run.Run(200.0));
        EXPECT_EQ(run.sim.Options.CostAnalysisOn, 0);
        EXPECT_EQ(run.sim.Blocks.Runs.at(0).Costs.Operating, 0.0);
        EXPECT_TRUE(run.sim.Stats.BlockOpCostStats.empty());
    }
    {
        SCOPED_TRACE("node report cancelled, node statistics kept");
        Model m;
        EngineRun run(m.doc);
        SetSimOptions(run.sim, OnlyOutputs({15, 17}), 0.0);
        ASSERT_TRUE(run.Run(200.0));
        EXPECT_EQ(run.sim.Options.NodeReportOn, 0);
        EXPECT_FALSE(run.sim.PathState.NodeReportOn);
        EXPECT_EQ(m.doc.Flags.NodeAoShown, 1);
        EXPECT_DOUBLE_EQ(m.doc.FindNode(m.doc.EndNodeId)->AoValue, 0.95);
    }
}

// An abort shows no final results: the node and cost report files are made
// but stay empty, and every file is closed.
TEST(OutputFiles, AbortLeavesTheFinalReportsEmpty)
{
    Model m;
    EngineRun run(m.doc);
    SetSimOptions(run.sim, OnlyOutputs({11, 15, 16}), 0.0);
    run.host.OutputFolder = run.folder.Path();
    bool asked = false;
    run.host.OnStep = [&](double due) {
        if (!asked && due >= 150.0) {
            asked = true;
            run.sim.RequestAbort();
        }
    };
    ASSERT_TRUE(run.Run(1000.0, 2));
    EXPECT_EQ(test::ReadFile(run.folder.Path() / "NodeReport.OUT"), "");
    EXPECT_EQ(test::ReadFile(run.folder.Path() / "CostReport.OUT"), "");
    EXPECT_TRUE(std::filesystem::exists(run.folder.Path() / "CostReport.OUT"));
    // The aborted run is not counted: its report holds the heading only.
    EXPECT_EQ(test::ReadFile(run.folder.Path() / "EndOfRunData.OUT"),
              "          End Of Run Report for Unnamed RBD simulation\r\n\r\n");
    for (const OutputFileEntry& file : OutputFileList(run.sim))
        EXPECT_FALSE(file.Stream->IsOpen()) << file.Prompt;
}

} // namespace
} // namespace kelvor
