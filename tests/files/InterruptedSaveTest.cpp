// A save stopped between its two renames (through the save's seam, standing in
// for a kill at that instant), what the next open and save make of the
// temporary file it left, and temporary files that are never followed or
// written over.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

#include "files/DefFile.h"
#include "files/FileIO.h"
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
