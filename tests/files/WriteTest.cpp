// Saving a diagram: the exact bytes of both files, the edge cases of the
// layout, and a save that fails without harming the files on disk.

#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>

#include "files/DefFile.h"
#include "files/DiagramLayout.h"
#include "files/FileIO.h"
#include "files/FileNames.h"
#include "files/ModelChecks.h"
#include "files/RBDFile.h"
#include "tests/files/FilesTestSupport.h"

namespace kelvor {
namespace {

using testing::BuildGoldenDiagram;
using testing::DataPath;
using testing::ReadBytes;
using testing::TempDir;
using testing::WriteBytes;

// Splits a file into its lines (CR LF ends).
std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::size_t from = 0;
    while (from < text.size()) {
        const std::size_t end = text.find("\r\n", from);
        if (end == std::string::npos) {
            lines.push_back(text.substr(from));
            break;
        }
        lines.push_back(text.substr(from, end - from));
        from = end + 2;
    }
    return lines;
}

TEST(WriteRBDFile, WritesTheGoldenFilesByteForByteAndClearsTheChangeFlags)
{
    Document doc;
    BuildGoldenDiagram(doc);
    doc.DiagramModified = 1;
    doc.OptionsModified = 1;
    TempDir dir;

    const SaveResult result = WriteRBDFile(doc, dir.Folder(), "GOLDEN.RBD");

    ASSERT_TRUE(result.ok) << (result.alertLines.empty() ? "" : result.alertLines.back());
    EXPECT_EQ(ReadBytes(dir.Path() / "GOLDEN.RBD"), ReadBytes(DataPath("golden/GOLDEN.RBD")));
    EXPECT_EQ(ReadBytes(dir.Path() / "GOLDEN.DEF"), ReadBytes(DataPath("golden/GOLDEN.DEF")));
    EXPECT_EQ(doc.DiagramModified, 0);
    EXPECT_EQ(doc.OptionsModified, 0);
    // Nothing but the two files is left in the folder.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()),
                            std::filesystem::directory_iterator()),
              2);
}

TEST(WriteRBDFile, EmptyDiagramStillWritesEveryBannerAndTitle)
{
    Document doc;
    const std::vector<std::string> lines = Lines(DiagramFileText(doc));
    const std::vector<std::string> expected = {
        "Version4", "Phases=       0", "Blocks=       0", "Nodes=        0", "Links=        0",
        "Pools=        0", "/",
        "-----------------------------BLOCK_DATA------------------------------", "/",
        "     ID________xPos___________yPos______isEvent___blockName", "/",
        "Name______________In______Out___SysDep?", "/",
        "Name_______FDist____#FParam___FStream____RDist____#RParam___RStream", "/",
        "Name______UsesRes?___#Res___ResourceName", "/",
        "Name________InfSpares?_______ALDT_______SparingType___PoolName", "/",
        "Name___________InitStock___NewSpares_____ArriveEvery___________EmerTime", "/",
        "Name__________________FParam1_______________FParam2_______________FParam3_______________FParam4",
        "/",
        "Name__________________RParam1_______________RParam2_______________RParam3_______________RParam4",
        "/", "Name________Phases?_______PhaseValues___->", "/",
        "Name___________Deg?_Factor___Auto?_AProb_______AutoTime____Man?______ManTime", "/",
        "Name___________initCost______opCost_____repCost___spareCost", "/",
        "-----------------------------NODE_DATA------------------------------", "/",
        "____ID___Name______________________xPos________yPos______Type____k_____n____Out", "/",
        "Name________Phases?_______PhaseValues___->", "/",
        "-----------------------------LINK_DATA------------------------------", "/",
        "____ID___FromType___FromID_______ToType_____ToID", "/",
        "-----------------------------POOL_DATA------------------------------", "/",
        "PoolType___InitStock___NumNew___ArriveEvery______EmergOrder___SpareCost____PoolName"};
    EXPECT_EQ(lines, expected);
    EXPECT_TRUE(DiagramFileText(doc).ends_with("PoolName\r\n"));
}

TEST(WriteRBDFile, PhaseRowsWithoutPhasesAndDefaultPhaseValues)
{
    Document doc;
    RBDBlockObj& block = doc.NewBlock();
    block.SetBlockData(DefaultBlockTemplateData());
    RBDBlockObj& event = doc.NewBlock();
    event.SetBlockData(DefaultBlockTemplateData());
    event.SetEventDefaults();
    RBDNodeObj& node = doc.NewNode();
    node.SetType(NodeTypeConnect);
    node.SetK(2);
    node.SetNumber(1);

    // No phases: a set flag is written as "1" and a blank, with no values.
    block.UsesPhases = 1;
    std::vector<std::string> lines = Lines(DiagramFileText(doc));
    const auto row = std::find(lines.begin(), lines.end(), "Name________Phases?_______PhaseValues___->");
    ASSERT_NE(row, lines.end());
    EXPECT_EQ(row[1], "unnamed          1 ");
    EXPECT_EQ(row[2], "unnamed          0");

    // Three phases and flags set without values: the defaults are given first.
    doc.NumPhases = 3;
    doc.PhaseEndTimes = {10.0, 20.0, 30.0};
    block.PhaseValues.clear();
    event.UsesPhases = 1;
    node.UsesPhases = 1;
    lines = Lines(DiagramFileText(doc));
    EXPECT_EQ(block.PhaseValues, (std::vector<int>{100, 100, 100}));
    EXPECT_EQ(event.PhaseValues, (std::vector<int>{2, 1, 1}));
    EXPECT_EQ(node.PhaseValues, (std::vector<int>{2, 2, 2}));
    EXPECT_NE(std::find(lines.begin(), lines.end(),
                        "unnamed          1        100       100       100"),
              lines.end());
    EXPECT_NE(std::find(lines.begin(), lines.end(),
                        "unnamed          1          2         1         1"),
              lines.end());
    EXPECT_NE(std::find(lines.begin(), lines.end(), "n1               1          2         2         2"),
              lines.end());
    EXPECT_EQ(lines[6], "Phase1                10.000");
}

TEST(WriteRBDFile, NamesAreCutPerTableAndPoolTypesHaveTheirWords)
{
    Document doc;
    RBDBlockObj& block = doc.NewBlock();
    BlockDataRecord r = DefaultBlockTemplateData();
    r.Texts[0] = "GENERATOR01";
    block.SetBlockData(r);
    RBDNodeObj& node = doc.NewNode();
    node.SetName("MAINBUSCONNECTION12345");
    node.SetType(NodeTypeConnect);
    SparePoolObj::SetPoolData(doc, "C1", PoolTypeCold, 1, 0, 0.0, 0.0, 1.0);
    SparePoolObj::SetPoolData(doc, "X", 7, 1, 0, 0.0, 0.0, 1.0);

    const std::string text = DiagramFileText(doc);
    EXPECT_NE(text.find("      GENERATOR01 \r\n"), std::string::npos);
    EXPECT_NE(text.find("\r\nGENERATOR0  "), std::string::npos);
    EXPECT_EQ(text.find("GENERATOR01  "), std::string::npos);
    EXPECT_NE(text.find("     1  MAINBUSCONNECTION123  "), std::string::npos);
    EXPECT_NE(text.find("\r\nMAINBUSCON       0\r\n"), std::string::npos);
    EXPECT_NE(text.find("\r\nColdPool        1"), std::string::npos);
    EXPECT_NE(text.find("\r\nResource        1"), std::string::npos);
    EXPECT_NE(text.find("Pools=        2"), std::string::npos);
}

// The name fields of the tables hold 10 or 20 characters, not bytes: a name
// of non-ASCII letters is cut and padded by characters, so it keeps as many
// letters as an ASCII name and the columns after it line up.
TEST(WriteRBDFile, NameFieldsAreCutAndPaddedByCharacters)
{
    const std::string ue = "\xC3\xBC"; // ü, two bytes
    // "Электроснабжениецеха": 20 Cyrillic letters of two bytes each.
    const std::string cyrillic10 = "\xD0\xAD\xD0\xBB\xD0\xB5\xD0\xBA\xD1\x82"
                                   "\xD1\x80\xD0\xBE\xD1\x81\xD0\xBD\xD0\xB0";
    const std::string cyrillic20 = cyrillic10 + "\xD0\xB1\xD0\xB6\xD0\xB5\xD0\xBD\xD0\xB8"
                                                "\xD0\xB5\xD1\x86\xD0\xB5\xD1\x85\xD0\xB0";
    const std::string euroWrench = "\xE2\x82\xAC\xF0\x9F\x94\xA7"; // three and four bytes
    const std::string nodeRest = "    0.000000    0.000000     2     0     0     0";
    const std::string blank(1, ' ');
    auto blanks = [](std::size_t n) { return std::string(n, ' '); };
    struct Case {
        std::string name;
        std::string nodeRow;  // the node table's row
        std::string phaseRow; // the node phase table's row
        std::string blockRow; // table B2's row of a block of that name
    };
    const Case cases[] = {
        // ASCII, as always.
        {"MAINBUSCONNECTION12345", "     1  MAINBUSCONNECTION123  " + nodeRest,
         "MAINBUSCON       0", "MAINBUSCON         0       0       1"},
        // 19 characters, two of them of two bytes: all kept, one blank of padding.
        {"K" + ue + "hlwasserpumpe_S" + ue + "d",
         "     1  K" + ue + "hlwasserpumpe_S" + ue + "d" + blanks(1 + 2) + nodeRest,
         "K" + ue + "hlwasser       0", "K" + ue + "hlwasser         0       0       1"},
        // 20 Cyrillic letters: all kept in the node table, 10 in the others.
        {cyrillic20, "     1  " + cyrillic20 + blanks(2) + nodeRest, cyrillic10 + "       0",
         cyrillic10 + "         0       0       1"},
        // Two characters, padded by characters.
        {euroWrench, "     1  " + euroWrench + blanks(18 + 2) + nodeRest,
         euroWrench + blanks(8 + 2 + 5) + "0", euroWrench + blanks(8 + 2 + 7) + "0       0       1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Document doc;
        RBDBlockObj& block = doc.NewBlock();
        BlockDataRecord r = DefaultBlockTemplateData();
        r.Texts[0] = c.name;
        block.SetBlockData(r);
        RBDNodeObj& node = doc.NewNode();
        node.SetName(c.name);
        node.SetType(NodeTypeConnect);
        const std::vector<std::string> lines = Lines(DiagramFileText(doc));
        // The row after `title`, looked for from `from` on.
        auto rowAfter = [&lines](const char* title, std::size_t from = 0) {
            const auto at = std::find(lines.begin() + static_cast<std::ptrdiff_t>(from),
                                      lines.end(), title);
            return at == lines.end() || at + 1 == lines.end() ? std::string() : at[1];
        };
        const auto nodeTable = static_cast<std::size_t>(
            std::find(lines.begin(), lines.end(), files::NodeTitle) - lines.begin());
        EXPECT_EQ(rowAfter(files::NodeTitle), c.nodeRow);
        // The node phase table has the title of block table B9.
        EXPECT_EQ(rowAfter(files::PhaseTitle, nodeTable), c.phaseRow);
        EXPECT_EQ(rowAfter(files::BlockTitles[1]), c.blockRow);
    }
}

TEST(WriteRBDFile, NamesThatWouldSplitIntoTwoTokensAreWrittenAsOne)
{
    Document doc;
    RBDBlockObj& block = doc.NewBlock();
    BlockDataRecord r = DefaultBlockTemplateData();
    r.Texts = {"MAIN PUMP", "", "unnamed"};
    block.SetBlockData(r);
    const std::string text = DiagramFileText(doc);
    EXPECT_NE(text.find("      MAIN_PUMP \r\n"), std::string::npos);
    EXPECT_NE(text.find("   Infinite      unnamed\r\n"), std::string::npos);
}

// A value as wide as its field would touch the field before it; it gets one
// separating blank, and values that fit are written exactly as wide as the field.
TEST(WriteRBDFile, ValuesThatFillTheirFieldKeepASeparatingBlank)
{
    Document doc;
    RBDBlockObj& block = doc.NewBlock();
    BlockDataRecord r = DefaultBlockTemplateData();
    r.Reals[BlockDataRecord::RealInitialCost] = 999999999.0;
    r.Reals[BlockDataRecord::RealOperatingCost] = 999999999.0;
    r.Reals[BlockDataRecord::RealAutoSwitchTime] = 999999999.999999;
    r.Reals[BlockDataRecord::RealDegradationFactor] = 999999999.999;
    r.FailureParams = {1e15, -1e15};
    block.SetBlockData(r);
    SparePoolObj::SetPoolData(doc, "P", PoolTypeSpare, 999999999, 99999, 999999999.999999,
                              999999999.999999, 999999999.0);

    const std::vector<std::string> lines = Lines(DiagramFileText(doc));
    auto has = [&lines](const std::string& line) {
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    };
    EXPECT_TRUE(has("unnamed    999999999.00 999999999.00        1.00        1.00"));
    EXPECT_TRUE(has("unnamed         0 999999999.999     1   1.000 999999999.999999     0        1.000000"));
    EXPECT_TRUE(has("unnamed     1000000000000000.000000 -1000000000000000.000000"));
    EXPECT_TRUE(has("SparePool  999999999     99999 999999999.999999 999999999.999999 999999999.00    P "));
}

TEST(WriteRBDFile, CompanionTakesTheNameWithTheLastExtensionReplaced)
{
    TempDir dir;
    Document doc;
    BuildGoldenDiagram(doc);
    ASSERT_TRUE(WriteRBDFile(doc, dir.Folder(), "x.RBD").ok);
    const std::string companion = ReadBytes(dir.Path() / "x.DEF");

    // A backup copy must not overwrite the companion of x.RBD.
    doc.Companion.FaceName = "Other";
    ASSERT_TRUE(WriteRBDFile(doc, dir.Folder(), "x.RBD.bak").ok);
    EXPECT_EQ(ReadBytes(dir.Path() / "x.DEF"), companion);
    EXPECT_TRUE(std::filesystem::exists(dir.Path() / "x.RBD.DEF"));
}

TEST(WriteRBDFile, SaveBesideALowerCaseCompanionKeepsUsingIt)
{
    TempDir dir;
    WriteBytes(dir.Path() / "pump.def", "old");
    Document doc;
    ASSERT_TRUE(WriteRBDFile(doc, dir.Folder(), "pump.rbd").ok);
    EXPECT_EQ(ReadBytes(dir.Path() / "pump.def"), DefFileText(doc));
    EXPECT_FALSE(std::filesystem::exists(dir.Path() / "pump.DEF"));
}

// Makes every write of more than a few bytes fail with "File too large" while
// it lives: the file-size limit holds for the superuser too.
class FileSizeLimit {
public:
    FileSizeLimit()
    {
        ::getrlimit(RLIMIT_FSIZE, &old_);
        oldSignal_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit small = old_;
        small.rlim_cur = 16;
        ::setrlimit(RLIMIT_FSIZE, &small);
    }
    ~FileSizeLimit()
    {
        ::setrlimit(RLIMIT_FSIZE, &old_);
        std::signal(SIGXFSZ, oldSignal_);
    }

private:
    rlimit old_{};
    void (*oldSignal_)(int) = nullptr;
};

TEST(WriteRBDFile, FailedSaveLeavesBothOldFilesAndTheChangeFlags)
{
    // A write that fails, and each of the two files that cannot be replaced
    // because a folder holds its name.
    for (const char* blocked : {"", "PUMP.DEF", "PUMP.RBD"}) {
        SCOPED_TRACE(blocked);
        TempDir dir;
        const std::string blockedName = blocked;
        for (const char* name : {"PUMP.RBD", "PUMP.DEF"}) {
            if (name == blockedName)
                std::filesystem::create_directory(dir.Path() / name);
            else
                WriteBytes(dir.Path() / name, std::string("old ") + name);
        }
        Document doc;
        BuildGoldenDiagram(doc);
        doc.DiagramModified = 1;
        doc.OptionsModified = 1;

        SaveResult result;
        if (blockedName.empty()) {
            const FileSizeLimit limit;
            result = WriteRBDFile(doc, dir.Folder(), "PUMP.RBD");
        } else {
            result = WriteRBDFile(doc, dir.Folder(), "PUMP.RBD");
        }

        EXPECT_FALSE(result.ok);
        ASSERT_EQ(result.alertLines.size(), 2u);
        EXPECT_EQ(result.alertLines[0], "KELVOR cannot save the document '" + dir.Folder() + "PUMP.RBD'.");
        EXPECT_EQ(result.alertLines[1],
                  blockedName.empty()
                      ? "Cannot write '" + dir.Folder() + "PUMP.RBD': File too large     "
                      : "Cannot replace '" + dir.Folder() + blockedName + "': it is a folder     ");
        for (const char* name : {"PUMP.RBD", "PUMP.DEF"}) {
            if (name != blockedName) {
                EXPECT_EQ(ReadBytes(dir.Path() / name), std::string("old ") + name);
            }
        }
        EXPECT_EQ(doc.DiagramModified, 1);
        EXPECT_EQ(doc.OptionsModified, 1);
        // No temporary file is left behind.
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()),
                                std::filesystem::directory_iterator()),
                  2);
    }
}

TEST(WriteRBDFile, SaveIntoAMissingFolderFails)
{
    TempDir dir;
    Document doc;
    doc.DiagramModified = 1;
    const SaveResult result = WriteRBDFile(doc, dir.Folder() + "missing/", "A.RBD");
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(doc.DiagramModified, 1);
}

TEST(WriteRBDFile, InconsistentDiagramIsReportedNotWritten)
{
    TempDir dir;
    Document doc;
    doc.NewBlock().SetBlockData(DefaultBlockTemplateData());
    doc.NumBlocks = 2; // block 2 does not exist
    const SaveResult result = WriteRBDFile(doc, dir.Folder(), "A.RBD");
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.alertLines[1], "Block 2 of the diagram is missing.     ");
    EXPECT_FALSE(std::filesystem::exists(dir.Path() / "A.RBD"));
    EXPECT_FALSE(std::filesystem::exists(dir.Path() / "A.DEF"));
}

// A name is written whole only when it reads back: at the readers' limit it
// does, one character more is refused before anything is written.
TEST(WriteRBDFile, ANameTooLongToReadBackIsRefusedBeforeWriting)
{
    TempDir dir;
    Document doc;
    BuildGoldenDiagram(doc);
    const std::string longest(1000, 'N');
    doc.FindBlock(2)->SetName(longest, {1});
    ASSERT_TRUE(WriteRBDFile(doc, dir.Folder(), "OK.RBD").ok);
    Document back;
    ASSERT_EQ(ReadRBDFile(back, dir.Folder(), "OK.RBD").status, DiagramOpenStatus::Opened);
    EXPECT_EQ(back.FindBlock(2)->BlockName, longest);

    doc.FindBlock(2)->SetName(longest + "N", {1});
    doc.DiagramModified = 1;
    const SaveResult result = WriteRBDFile(doc, dir.Folder(), "LONG.RBD");
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.alertLines,
              (std::vector<std::string>{"KELVOR cannot save the document '" + dir.Folder() +
                                            "LONG.RBD'.",
                                        "The name of block 2 is 1001 characters long; a name may "
                                        "have 1000 at most.     "}));
    EXPECT_FALSE(std::filesystem::exists(dir.Path() / "LONG.RBD"));
    EXPECT_FALSE(std::filesystem::exists(dir.Path() / "LONG.DEF"));
    EXPECT_EQ(doc.DiagramModified, 1);
}

// A save writes nothing that would not open again: a diagram whose file would
// be larger than the reader's limit is refused before either file is
// replaced; one of exactly the limit is written and opens with that limit.
TEST(WriteRBDFile, ADiagramFileLargerThanTheReaderOpensIsRefusedBeforeWriting)
{
    TempDir dir;
    WriteBytes(dir.Path() / "PUMP.RBD", "old PUMP.RBD");
    WriteBytes(dir.Path() / "PUMP.DEF", "old PUMP.DEF");
    Document doc;
    BuildGoldenDiagram(doc);
    doc.DiagramModified = 1;
    const std::size_t size = DiagramFileText(doc).size();
    ASSERT_GT(size, 3072u);
    ASSERT_LT(size, 4096u);

    const SaveResult refused = WriteRBDFile(doc, dir.Folder(), "PUMP.RBD", {}, 3072);
    EXPECT_FALSE(refused.ok);
    EXPECT_EQ(refused.alertLines,
              (std::vector<std::string>{"KELVOR cannot save the document '" + dir.Folder() +
                                            "PUMP.RBD'.",
                                        "The diagram file would be larger than 3 KB, the most "
                                        "that KELVOR can open.     "}));
    EXPECT_EQ(ReadBytes(dir.Path() / "PUMP.RBD"), "old PUMP.RBD");
    EXPECT_EQ(ReadBytes(dir.Path() / "PUMP.DEF"), "old PUMP.DEF");
    EXPECT_EQ(doc.DiagramModified, 1);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()),
                            std::filesystem::directory_iterator()),
              2);

    ASSERT_TRUE(WriteRBDFile(doc, dir.Folder(), "PUMP.RBD", {}, size).ok);
    Document back;
    EXPECT_EQ(ReadRBDFile(back, dir.Folder(), "PUMP.RBD", size).status, DiagramOpenStatus::Opened);
    EXPECT_EQ(DiagramFileText(back), DiagramFileText(doc));
    const DiagramOpenResult tooLarge = ReadRBDFile(back, dir.Folder(), "PUMP.RBD", size - 1);
    EXPECT_EQ(tooLarge.status, DiagramOpenStatus::CannotOpen);
    ASSERT_EQ(tooLarge.alertLines.size(), 2u);
    EXPECT_EQ(tooLarge.alertLines[1], "The file '" + dir.Folder() + "PUMP.RBD' cannot be read: it is "
                                      "larger than 3 KB, far more than any file of this program "
                                      "holds.     ");
}

// More elements of one kind than the reader takes: the save says so and
// writes nothing, rather than leaving a diagram that would not open again.
TEST(WriteRBDFile, MoreElementsThanTheReaderTakesAreRefusedBeforeWriting)
{
    TempDir dir;
    WriteBytes(dir.Path() / "PUMP.RBD", "old PUMP.RBD");
    WriteBytes(dir.Path() / "PUMP.DEF", "old PUMP.DEF");
    Document doc;
    BuildGoldenDiagram(doc);
    while (doc.PoolGroup.size() < static_cast<std::size_t>(files::MaxElements))
        SparePoolObj::SetPoolData(doc, "P" + std::to_string(doc.PoolGroup.size()), PoolTypeSpare,
                                  1, 0, 0.0, 0.0, 0.0);
    SparePoolObj::SetPoolData(doc, "Last", PoolTypeSpare, 1, 0, 0.0, 0.0, 0.0);
    doc.DiagramModified = 1;

    const SaveResult refused = WriteRBDFile(doc, dir.Folder(), "PUMP.RBD");
    EXPECT_FALSE(refused.ok);
    EXPECT_EQ(refused.alertLines,
              (std::vector<std::string>{"KELVOR cannot save the document '" + dir.Folder() +
                                            "PUMP.RBD'.",
                                        "The diagram has 99999 pools; KELVOR opens a diagram of "
                                        "at most 99998 pools.     "}));
    EXPECT_EQ(ReadBytes(dir.Path() / "PUMP.RBD"), "old PUMP.RBD");
    EXPECT_EQ(ReadBytes(dir.Path() / "PUMP.DEF"), "old PUMP.DEF");
    EXPECT_EQ(doc.DiagramModified, 1);

    // At the limit the diagram saves and opens again.
    doc.PoolGroup.pop_back();
    ASSERT_TRUE(WriteRBDFile(doc, dir.Folder(), "PUMP.RBD").ok);
    Document back;
    ASSERT_EQ(ReadRBDFile(back, dir.Folder(), "PUMP.RBD").status, DiagramOpenStatus::Opened);
    EXPECT_EQ(back.PoolGroup.size(), static_cast<std::size_t>(files::MaxElements));
}

} // namespace
} // namespace kelvor
