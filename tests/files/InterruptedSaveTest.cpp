// A save stopped between its two renames (through the save's seam, standing in
// for a kill at that instant), what the next open and save make of the
// temporary file it left, and temporary files that are never followed or
// written over.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <unistd.h>

#include "files/DefFile.h"
#include "files/FileIO.h"
#include "files/LeftCopies.h"
#include "files/RBDFile.h"
#include "model/Block.h"
#include "model/Document.h"
#include "tests/files/FilesTestSupport.h"

namespace kelvor {
namespace {

namespace fs = std::filesystem;
using testing::BuildGoldenDiagram;
using testing::ReadBytes;
using testing::TempDir;
using testing::WriteBytes;

struct Interrupted {};

// The diagram file of the golden diagram with 798 blocks more: some 480 KB,
// far more than the check of a left copy reads.
std::string LargeDiagramText()
{
    Document doc;
    BuildGoldenDiagram(doc);
    for (int i = 3; i <= 800; ++i) {
        RBDBlockObj& b = doc.NewBlock();
        b.SetBlockData(doc.FindBlock(1)->GetBlockData());
        b.BlockName = "B" + std::to_string(i);
    }
    return DiagramFileText(doc);
}

TEST(InterruptedSave, LeavesTheNewDiagramInPlaceAndTheOpenNamesWhatIsLeft)
{
    TempDir dir;
    Document doc;
    BuildGoldenDiagram(doc);
    ASSERT_TRUE(WriteRBDFile(doc, dir.Folder(), "PUMP.RBD").ok);
    const std::string oldDef = ReadBytes(dir.Path() / "PUMP.DEF");

    doc.FindBlock(1)->SetName("MOTOR", {0});
    doc.Sim.SimRuns = 7.0;
    const std::string newRbd = DiagramFileText(doc);
    const std::string newDef = DefFileText(doc);
    std::vector<std::size_t> placed;
    EXPECT_THROW(WriteRBDFile(doc, dir.Folder(), "PUMP.RBD",
                              [&placed](std::size_t n) {
                                  placed.push_back(n);
                                  throw Interrupted{};
                              }),
                 Interrupted);
    EXPECT_EQ(placed, std::vector<std::size_t>{1});

    // The user's new diagram is in place; only its settings wait in a hidden file.
    EXPECT_EQ(ReadBytes(dir.Path() / "PUMP.RBD"), newRbd);
    EXPECT_EQ(ReadBytes(dir.Path() / "PUMP.DEF"), oldDef);
    EXPECT_TRUE(files::LeftTemporaryFiles(dir.Path() / "PUMP.RBD").empty());
    const std::vector<fs::path> left = files::LeftTemporaryFiles(dir.Path() / "PUMP.DEF");
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(ReadBytes(left[0]), newDef);
    const std::string hidden = left[0].filename().string();
    EXPECT_EQ(hidden.rfind(".PUMP.DEF.", 0), 0u);
    EXPECT_EQ(hidden.substr(hidden.size() - 4), ".tmp");

    // The next open reads the diagram and names the file left behind.
    Document reopened;
    const DiagramOpenResult opened = ReadRBDFile(reopened, dir.Folder(), "PUMP.RBD");
    ASSERT_EQ(opened.status, DiagramOpenStatus::Opened);
    EXPECT_EQ(reopened.FindBlock(1)->BlockName, "MOTOR");
    EXPECT_EQ(opened.noticeLines,
              (std::vector<std::string>{
                  "A save of '" + dir.Folder() + "PUMP.RBD' did not finish and left these files "
                                                 "behind:     ",
                  "   '" + left[0].string() + "', a copy of 'PUMP.DEF' that may be newer     ",
                  "To use a copy, rename it to the name it is a copy of; otherwise delete it. "
                  "KELVOR never writes over these files.     "}));

    // The next save completes and leaves that file exactly as it was.
    reopened.Sim.SimRuns = 9.0;
    ASSERT_TRUE(WriteRBDFile(reopened, dir.Folder(), "PUMP.RBD").ok);
    EXPECT_EQ(ReadBytes(dir.Path() / "PUMP.DEF"), DefFileText(reopened));
    EXPECT_EQ(files::LeftTemporaryFiles(dir.Path() / "PUMP.DEF"), left);
    EXPECT_EQ(ReadBytes(left[0]), newDef);

    // Once it is gone, an open says nothing more.
    fs::remove(left[0]);
    Document clean;
    EXPECT_TRUE(ReadRBDFile(clean, dir.Folder(), "PUMP.RBD").noticeLines.empty());
}

// A save killed while it wrote a temporary file leaves a copy cut short. The
// open tells such an incomplete copy (one that does not read as the file it is
// a copy of) from a complete one, and never advises putting it in place of the
// file; the copies are read on their own, and the document holds the diagram
// that is in place.
TEST(InterruptedSave, AnIncompleteCopyIsToldFromACompleteOne)
{
    Document saved;
    BuildGoldenDiagram(saved);
    const std::string name = saved.FindBlock(1)->BlockName;
    saved.FindBlock(1)->SetName("MOTOR", {0});
    const std::string newRbd = DiagramFileText(saved);
    const std::string newDef = DefFileText(saved);
    const std::string large = LargeDiagramText();

    const std::string completeAdvice = "To use a copy, rename it to the name it is a copy of; "
                                       "otherwise delete it. KELVOR never writes over these "
                                       "files.     ";
    const std::string incompleteAdvice =
        "Delete an incomplete copy: it cannot be used, and renaming it over the file it is a "
        "copy of would replace a whole file with a broken one. KELVOR never writes over these "
        "files.     ";
    const std::string mixedAdvice =
        "To use a copy that may be newer, rename it to the name it is a copy of; otherwise "
        "delete it. Delete an incomplete copy: it cannot be used, and renaming it over the file "
        "it is a copy of would replace a whole file with a broken one. KELVOR never writes over "
        "these files.     ";
    const auto incomplete = [](const std::string& of, const char* kind) {
        return "', an incomplete copy of '" + of + "' that does not read as a " + kind +
               " file     ";
    };
    const std::string complete = "', a copy of 'PUMP.RBD' that may be newer     ";

    struct Case {
        const char* what;
        std::optional<std::string> rbdCopy; // the diagram's copy left behind, if any
        std::optional<std::string> defCopy; // the companion's copy left behind, if any
        std::vector<std::string> told; // what the notice says of each, in order
        std::string advice;
    };
    const Case cases[] = {
        {"a diagram cut in half", newRbd.substr(0, newRbd.size() / 2), std::nullopt,
         {incomplete("PUMP.RBD", "diagram")}, incompleteAdvice},
        {"a diagram cut in its last line", newRbd.substr(0, newRbd.size() - 3), std::nullopt,
         {incomplete("PUMP.RBD", "diagram")}, incompleteAdvice},
        {"an empty diagram", std::string(), std::nullopt,
         {incomplete("PUMP.RBD", "diagram")}, incompleteAdvice},
        {"a companion cut short", std::nullopt, newDef.substr(0, newDef.size() / 3),
         {incomplete("PUMP.DEF", "companion")}, incompleteAdvice},
        {"a whole diagram and a companion cut short", newRbd, newDef.substr(0, 40),
         {complete, incomplete("PUMP.DEF", "companion")}, mixedAdvice},
        {"a whole diagram", newRbd, std::nullopt, {complete}, completeAdvice},
        {"a large whole diagram", large, std::nullopt, {complete}, completeAdvice},
        {"a large diagram cut short", large.substr(0, large.size() - 100), std::nullopt,
         {incomplete("PUMP.RBD", "diagram")}, incompleteAdvice},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        Document doc;
        BuildGoldenDiagram(doc);
        ASSERT_TRUE(WriteRBDFile(doc, dir.Folder(), "PUMP.RBD").ok);
        std::vector<std::pair<fs::path, std::string>> left;
        if (c.rbdCopy)
            left.push_back({dir.Path() / ".PUMP.RBD.Qx7w2e.tmp", *c.rbdCopy});
        if (c.defCopy)
            left.push_back({dir.Path() / ".PUMP.DEF.Mn4k8r.tmp", *c.defCopy});
        for (const auto& [path, bytes] : left)
            WriteBytes(path, bytes);

        Document reopened;
        const DiagramOpenResult opened = ReadRBDFile(reopened, dir.Folder(), "PUMP.RBD");
        ASSERT_EQ(opened.status, DiagramOpenStatus::Opened);
        EXPECT_EQ(reopened.FindBlock(1)->BlockName, name);
        std::vector<std::string> expected = {"A save of '" + dir.Folder() +
                                             "PUMP.RBD' did not finish and left these files "
                                             "behind:     "};
        for (std::size_t i = 0; i < left.size(); ++i)
            expected.push_back("   '" + left[i].first.string() + c.told[i]);
        expected.push_back(c.advice);
        EXPECT_EQ(opened.noticeLines, expected);
        for (const auto& [path, bytes] : left)
            EXPECT_EQ(ReadBytes(path), bytes);
    }
}

// A copy larger than what the check reads is judged by its beginning (the
// header) and its end (the pool table the header announces, after the row of
// the last link): where a save was cut, the end is something else. Shown
// mostly with a bound of 1 KB on the golden diagram (about 4 KB). Each case
// reads no more than the bound, and a copy larger than it is not read whole.
TEST(InterruptedSave, ALargeCopyIsJudgedByItsBeginningAndItsEnd)
{
    Document saved;
    BuildGoldenDiagram(saved);
    const std::string rbd = DiagramFileText(saved);
    ASSERT_GT(rbd.size(), 3000u);
    const std::size_t firstPoolEnd = rbd.find("SP1 \r\n") + 6;
    const std::string large = LargeDiagramText();
    ASSERT_GT(large.size(), 2 * files::LeftCopyReadBytes);
    Document empty;
    const std::string emptyRbd = DiagramFileText(empty);
    ASSERT_GT(emptyRbd.size(), 512u);
    using K = files::LeftCopyKind;
    const struct {
        const char* what;
        std::string bytes;
        std::size_t bound;
        K kind;
    } cases[] = {
        {"whole", rbd, 1024, K::Complete},
        {"cut in half", rbd.substr(0, rbd.size() / 2), 1024, K::Incomplete},
        {"cut in its last line", rbd.substr(0, rbd.size() - 3), 1024, K::Incomplete},
        {"cut after its first pool", rbd.substr(0, firstPoolEnd), 1024, K::Incomplete},
        {"cut after its last link", rbd.substr(0, rbd.find("/\r\n-----------------------------POOL")),
         1024, K::Incomplete},
        {"its end never written", rbd.substr(0, rbd.size() - 600) + std::string(600, '\0'), 1024,
         K::Incomplete},
        {"no diagram header", "Version5" + rbd.substr(8), 1024, K::Incomplete},
        {"no pools and no links, whole", emptyRbd, 512, K::Complete},
        {"pools beyond the end read", rbd, 200, K::Unchecked},
        {"large, whole", large, files::LeftCopyReadBytes, K::Complete},
        {"large, cut short", large.substr(0, large.size() - 100), files::LeftCopyReadBytes,
         K::Incomplete},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        const fs::path copy = dir.Path() / ".PUMP.RBD.Qx7w2e.tmp";
        WriteBytes(copy, c.bytes);
        std::size_t read = 0;
        EXPECT_EQ(files::JudgeLeftCopy(copy, false, MaxDiagramFileBytes, c.bound, &read), c.kind);
        EXPECT_LE(read, c.bound);
        if (c.bytes.size() > c.bound) {
            EXPECT_LT(read, c.bytes.size());
        }
    }
}

// However many copies a save left, the open judges and names the first few of
// each file and counts the others: none, one, several.
TEST(InterruptedSave, OnlyTheFirstCopiesOfAFileAreJudged)
{
    const struct {
        int copies;
        const char* more; // the line that counts the others; empty: none
    } cases[] = {
        {8, ""},
        {9, "   and 1 more such file of 'PUMP.RBD', not checked     "},
        {11, "   and 3 more such files of 'PUMP.RBD', not checked     "},
    };
    Document doc;
    BuildGoldenDiagram(doc);
    const std::string rbd = DiagramFileText(doc);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.copies);
        TempDir dir;
        ASSERT_TRUE(WriteRBDFile(doc, dir.Folder(), "PUMP.RBD").ok);
        std::vector<std::string> expected = {
            "A save of '" + dir.Folder() + "PUMP.RBD' did not finish and left these files behind:     "};
        for (int i = 0; i < c.copies; ++i) {
            const fs::path copy = dir.Path() / (".PUMP.RBD.copy" + std::to_string(10 + i) + ".tmp");
            WriteBytes(copy, rbd);
            if (i < 8)
                expected.push_back("   '" + copy.string() + "', a copy of 'PUMP.RBD' that may be newer     ");
        }
        std::string advice = "To use a copy, rename it to the name it is a copy of; otherwise delete it. ";
        if (*c.more != '\0') {
            expected.push_back(c.more);
            advice += "A copy that was not checked may be complete or cut short: open it under a "
                      "name of its own before putting it in place. ";
        }
        expected.push_back(advice + "KELVOR never writes over these files.     ");
        Document reopened;
        EXPECT_EQ(ReadRBDFile(reopened, dir.Folder(), "PUMP.RBD").noticeLines, expected);
    }
}

TEST(InterruptedSave, APlantedLinkIsNeverFollowed)
{
    TempDir dir;
    const fs::path victim = dir.Path() / "victim.txt";
    WriteBytes(victim, "keep me");
    // Links at the temporary names that earlier versions used, and a file there.
    fs::create_symlink(victim, dir.Path() / ".PUMP.RBD.tmp");
    fs::create_symlink(victim, dir.Path() / ".PUMP.DEF.tmp");
    Document doc;
    BuildGoldenDiagram(doc);
    ASSERT_TRUE(WriteRBDFile(doc, dir.Folder(), "PUMP.RBD").ok);

    EXPECT_EQ(ReadBytes(victim), "keep me");
    EXPECT_TRUE(fs::is_symlink(dir.Path() / ".PUMP.RBD.tmp"));
    EXPECT_TRUE(fs::is_symlink(dir.Path() / ".PUMP.DEF.tmp"));
    EXPECT_FALSE(fs::is_symlink(dir.Path() / "PUMP.RBD"));
    EXPECT_EQ(ReadBytes(dir.Path() / "PUMP.RBD"), DiagramFileText(doc));
    EXPECT_EQ(ReadBytes(dir.Path() / "PUMP.DEF"), DefFileText(doc));

    // A temporary file is always a new file of its own.
    fs::path first;
    fs::path second;
    const int a = files::CreateTemporaryFile(dir.Path() / "X.RBD", first);
    const int b = files::CreateTemporaryFile(dir.Path() / "X.RBD", second);
    ASSERT_GE(a, 0);
    ASSERT_GE(b, 0);
    ::close(a);
    ::close(b);
    EXPECT_NE(first, second);
    // Only the files of X.RBD count as its own, not those of X.RBD.bak.
    fs::path other;
    const int c = files::CreateTemporaryFile(dir.Path() / "X.RBD.bak", other);
    ASSERT_GE(c, 0);
    ::close(c);
    EXPECT_EQ(files::LeftTemporaryFiles(dir.Path() / "X.RBD"),
              (std::vector<fs::path>{std::min(first, second), std::max(first, second)}));
}

} // namespace
} // namespace kelvor
