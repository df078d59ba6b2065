// The companion settings file on its own: what each setting writes and how it
// reads back.

#include <gtest/gtest.h>

#include "files/DefFile.h"
#include "files/FileNames.h"
#include "tests/files/FilesTestSupport.h"

namespace kelvor {
namespace {

using testing::TempDir;

// The written text is checked in three fixed-width fragments and then read back into a fresh
// document whose rewrite must equal it byte for byte, so a change to any field's order, spacing or
// number format in either the writer or the reader fails here.
TEST(Companion, SettingsRoundTripAndTheTemplateStaysAPlainBlock)
{
    Document source;
    BlockDataRecord r = DefaultBlockTemplateData();
    r.SparingType = SparingSparePool;
    r.Texts = {"TPL", "SP9", "CREW9"};
    r.Flags = {0, 0, 1, 0, 0, 1, 1, 1};
    // Only the first six of these integers appear in the checked fragment, each right-aligned in
    // its own width.
    r.Integers = {16, 3, 2, 18, 1, 10, 5, 6, 7};
    r.FailureParams = {1.5, 2.5, 3.5};
    r.RepairParams = {0.0};
    source.DefaultBlock->SetBlockData(r);
    source.Companion.SmallButtons = 1;
    source.Sim.TimeBasedStop = 0;
    source.Sim.SimFailures = 40.0;
    source.Sim.StatsStartFailures = 3.0;
    source.Sim.GraphicsOn = 0;
    source.SystemStreams = {1, 2, 3, 4};
    source.Companion.Zoom = 72.0;
    source.Companion.ViewOriginX = 30.0;
    source.Companion.ViewOriginY = 60.0;
    source.Companion.NegDrawWarningOff = 1;
    source.Companion.AoGraphYMin = 0.5;
    source.Companion.AoGraphYMax = 0.99;
    source.Companion.FaceName = "Robot";

    const std::string text = DefFileText(source);
    EXPECT_NE(text.find("Version4 TPL SP9 CREW9 SparePool   0  0  1  1  0  1  1  1 16    3   2  18    1  10 "),
              std::string::npos);
    // With TimeBasedStop at 0 the stop word is FailSim, followed by SimFailures and
    // StatsStartFailures with six decimals, and lines end in CR LF.
    EXPECT_NE(text.find(" Robot \r\noldFrozenBoolean FailSim       40.000000        3.000000 "),
              std::string::npos);
    EXPECT_NE(text.find(" scientific  1  2  3  4     0      72.000000      30.000000      60.000000     1       0.500000       0.990000     0"),
              std::string::npos);
    // The last field is followed by no line break.
    EXPECT_TRUE(text.ends_with("     0"));

    Document doc;
    // Set before the read so that the last check can show the reader clears it.
    doc.FileFromVersion3 = 1;
    ASSERT_EQ(ReadDefText(doc, text).status, DefReadStatus::Read);
    EXPECT_EQ(DefFileText(doc), text);
    EXPECT_EQ(doc.Companion.SmallButtons, 1);
    EXPECT_EQ(doc.DefaultBlock->IsEvent, 0);
    EXPECT_EQ(doc.DefaultBlock->SparingType, SparingSparePool);
    EXPECT_EQ(doc.DefaultBlock->FailureParams, (std::vector<double>{1.5, 2.5, 3.5}));
    EXPECT_EQ(doc.Sim.TimeBasedStop, 0);
    EXPECT_DOUBLE_EQ(doc.Sim.SimFailures, 40.0);
    EXPECT_DOUBLE_EQ(doc.Sim.SimLength, 1000.0); // the time settings are not in the file
    EXPECT_EQ(doc.Sim.GraphicsOn, 0);
    EXPECT_EQ(doc.FileFromVersion3, 0);
}

// The default file's words are changed in place: a capitalised Management and an unknown stop word
// are matched exactly and read as off, while SimFailures, written after the stop word, still reads
// 1000, so the changed word shifts nothing.
TEST(Companion, WordsOtherThanTheOnesThatSetAFlagReadAsOff)
{
    Document source;
    std::string text = DefFileText(source);
    for (const auto& [from, to] : {std::pair<std::string, std::string>{"management", "Management"},
                                   {"TimeSim ", "Other "}}) {
        const std::size_t at = text.find(from);
        ASSERT_NE(at, std::string::npos);
        text.replace(at, from.size(), to);
    }
    Document doc;
    ASSERT_EQ(ReadDefText(doc, text).status, DefReadStatus::Read);
    EXPECT_EQ(doc.Sim.GraphicsOn, 0);
    EXPECT_EQ(doc.Sim.TimeBasedStop, 0);
    EXPECT_DOUBLE_EQ(doc.Sim.SimFailures, 1000.0);
}

TEST(Companion, ViewOriginIsStoredAsTheViewWillShowIt)
{
    struct Case {
        double zoom, x, y, wantX, wantY;
    };
    // Each origin comes back clamped: at zoom 24 an x of -5 rises to 0, x 110 falls to 96, y 100
    // falls to 80 and y 0 rises to 0.05 × 12.75 × 24 = 15.3; at zoom 120 the lower bound of y is
    // 0.05 × 12.85 × 120 = 77.1.
    for (const Case& c : {Case{24.0, -5.0, 100.0, 0.0, 80.0}, Case{24.0, 110.0, 0.0, 96.0, 15.3},
                          Case{120.0, 7.0, 0.0, 0.0, 0.05 * 12.85 * 120.0}}) {
        Document source;
        source.Companion.Zoom = c.zoom;
        source.Companion.ViewOriginX = c.x;
        source.Companion.ViewOriginY = c.y;
        Document doc;
        ASSERT_EQ(ReadDefText(doc, DefFileText(source)).status, DefReadStatus::Read);
        EXPECT_DOUBLE_EQ(doc.Companion.ViewOriginX, c.wantX);
        EXPECT_DOUBLE_EQ(doc.Companion.ViewOriginY, c.wantY);
    }
}

TEST(Companion, FileReadSetsTheModelFolderAndAMissingFileChangesNothing)
{
    TempDir dir;
    Document source;
    source.Sim.SimRuns = 12.0;
    ASSERT_EQ(WriteDefFile(source, dir.Folder(), "A.DEF"), "");

    Document doc;
    // A missing file reports NotOpened and leaves ModelDir untouched; only the successful read
    // sets it, in the form Folder() gives, from a folder passed as Path().string().
    EXPECT_EQ(ReadDefFile(doc, dir.Folder(), "B.DEF").status, DefReadStatus::NotOpened);
    EXPECT_EQ(doc.ModelDir, "");
    EXPECT_EQ(ReadDefFile(doc, dir.Path().string(), "A.DEF").status, DefReadStatus::Read);
    EXPECT_EQ(doc.ModelDir, dir.Folder());
    EXPECT_DOUBLE_EQ(doc.Sim.SimRuns, 12.0);
}

} // namespace
} // namespace kelvor
