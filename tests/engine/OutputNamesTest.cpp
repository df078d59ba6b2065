// Names from a diagram in the output files: cut by characters where a column
// holds them, and with control characters and invalid bytes replaced visibly,
// so a name read from a file never moves a terminal's cursor or breaks a line.

#include "EngineFixtures.h"

#include "engine/OutputFiles.h"
#include "engine/Reports.h"
#include "platform/text/Utf8Text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kelvor {
namespace {

using test::DiagramBuilder;
using test::EngineRun;
using test::Fixed;

const std::string kReplacement = "\xEF\xBF\xBD"; // U+FFFD

TEST(OutputNames, NameColumnCutsByCharactersAndShowsControls)
{
    struct Case {
        std::string name;
        std::size_t width;
        std::string column;
    };
    const Case cases[] = {
        {"Pump", 6, "Pump  "},
        {"Compressor", 5, "Compr"},
        {"K\xC3\xBChlwasserpumpe_No\xC3\xBCx", 20, "K\xC3\xBChlwasserpumpe_No "},
        {"K\xC3\xBChl", 2, "K "},
        {"A\x1B[2J", 10, "A" + kReplacement + "[2J   "},
        {"\x1B\x1B", 4, kReplacement + " "},
        {"bad\xFF", 8, "bad" + kReplacement + "  "},
        {"", 3, "   "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(text::EscapedText(c.name));
        EXPECT_EQ(NameColumn(c.name, c.width), c.column);
        std::string line = "12.000000   ";
        AppendNameColumn(line, c.name, c.width);
        EXPECT_EQ(line, "12.000000   " + c.column);
    }
}

// A name whose 20th byte lies inside a character: the event log's name column
// ends before that character and is padded, so the log stays valid UTF-8.
TEST(OutputNames, EventLogCutsANameByCharacters)
{
    const std::string name = "K\xC3\xBChlwasserpumpe_No\xC3\xBCx";
    const std::string column = "K\xC3\xBChlwasserpumpe_No ";
    ASSERT_EQ(column.size(), 20u);
    Document doc;
    DiagramBuilder d(doc);
    RBDNodeObj& start = d.Start();
    RBDNodeObj& end = d.End();
    RBDBlockObj& a = d.Block(name, Fixed(10.0), Fixed(5.0));
    d.Chain(start, {&a}, end);
    d.Finish();
    EngineRun run(doc);
    const auto log = run.OpenEventLog();
    ASSERT_TRUE(run.Run(12.0));
    EXPECT_EQ(test::ReadFile(log),
              test::WholeLog(12.0, test::FailedLine(10.0, column, 10.0, test::kRed)));
}

// Every line of `text` (split at CR LF) as PrintableText leaves it: valid
// UTF-8 without a control character.
void ExpectPrintableLines(const std::string& text)
{
    std::size_t from = 0;
    while (from < text.size()) {
        std::size_t end = text.find("\r\n", from);
        if (end == std::string::npos)
            end = text.size();
        const std::string line = text.substr(from, end - from);
        EXPECT_EQ(text::PrintableText(line), line) << text::EscapedText(line, 200);
        from = end + 2;
    }
}

// The golden model's kind of diagram with names that hold an escape sequence,
// a bell, a C1 control and a byte that is no UTF-8: every output file and the
// results table show the names with those replaced, and nothing else changes.
TEST(OutputNames, ControlCharactersNeverReachAnOutputFile)
{
    Document doc;
    doc.ModelName = "GOLD\x1B[2J";
    DiagramBuilder d(doc);
    d.Pool("P\x07", PoolTypeSpare, 1, 0, 0.0, 20.0, 7.0);
    RBDNodeObj& start = d.Start();
    RBDNodeObj& end = d.End();
    RBDNodeObj& join = d.Join(1, "Jn\xC2\x9B");
    RBDBlockObj& a = d.Block("Comp\x1B[31mressor", Fixed(100.0), Fixed(10.0));
    RBDBlockObj& c = d.Block("Line\xFF", Fixed(1000.0), Fixed(1.0));
    RBDBlockObj& b = d.Block("Pump\tB", Fixed(150.0), Fixed(5.0));
    a.SparingType = SparingOwnStock;
    a.InitialStock = 1;
    b.SparingType = SparingSparePool;
    b.SparePoolName = "P\x07";
    d.Chain(start, {&a}, join);
    d.Chain(start, {&c}, join);
    d.Chain(join, {&b}, end);
    d.Finish();

    EngineRun run(doc);
    //             anim Ao MTBDE MDT MTBM MRT FT DT log spare EOR 12 EST plot node cost nstat graph time
    SetSimOptions(run.sim, {0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0, 1, 1, 1, 1, 1, 0, 1}, 100.0);
    run.host.OutputFolder = run.folder.Path();
    ASSERT_TRUE(run.Run(400.0, 2));
    ASSERT_TRUE(run.host.Alerts.empty());

    const std::string compressor = "Comp" + kReplacement + "[31mressor";
    const std::string pool = "P" + kReplacement;
    const std::string node = "Jn" + kReplacement;
    auto file = [&run](const char* name) { return test::ReadFile(run.folder.Path() / name); };
    for (const OutputFileEntry& entry : OutputFileList(run.sim)) {
        SCOPED_TRACE(entry.Prompt);
        ExpectPrintableLines(file(entry.Stream->Path().filename().c_str()));
    }
    const std::string log = file("EventLog.OUT");
    EXPECT_EQ(log.rfind("          Event Log for GOLD" + kReplacement + "[2J simulation\r\n", 0), 0u);
    EXPECT_NE(log.find("Pump" + kReplacement + "B" + std::string(12, ' ') + "  Failed"),
              std::string::npos);
    EXPECT_NE(log.find(compressor + "   " + "  Failed"), std::string::npos);
    EXPECT_NE(file("SpareData.OUT").find("\r\n" + compressor + "\r\n"), std::string::npos);
    EXPECT_NE(file("SpareData.OUT").find("\r\n" + pool + "\r\n"), std::string::npos);
    EXPECT_NE(file("NodeReport.OUT").find("\r\n" + node + std::string(15, ' ') + "  "),
              std::string::npos);
    EXPECT_NE(file("CostReport.OUT").find("\r\nLine" + kReplacement + std::string(8, ' ') + " "),
              std::string::npos);
    EXPECT_NE(file("CostReport.OUT").find("\r\n" + pool + std::string(12, ' ') + " "),
              std::string::npos);

    const TextTable& table = *run.sim.FinalResultsTable;
    EXPECT_EQ(table.Cell(1, 11), compressor);
    EXPECT_EQ(table.Cell(1, 12), "***POOLS***");
    EXPECT_EQ(table.Cell(1, 13), pool);
    // The names in the diagram are left as they are.
    EXPECT_EQ(a.BlockName, "Comp\x1B[31mressor");
}

} // namespace
} // namespace kelvor
