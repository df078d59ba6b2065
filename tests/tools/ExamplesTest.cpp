// The example diagrams of resources/examples: they are exactly what the
// generator writes, they load, pass the checks and simulate with their stored
// settings, and their drawings fit the opening view without overlaps.

#include "ToolsTestSupport.h"

#include "files/RBDFile.h"
#include "model/Block.h"
#include "model/Node.h"
#include "tools/kelvor-sim/Lessons.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace kelvor {
namespace {

using tooltest::RunSim;
using tooltest::TableCells;
using tooltest::TempDir;

std::filesystem::path Examples()
{
    return KELVOR_EXAMPLES;
}

std::string Example(int n)
{
    return (Examples() / lessons::LessonFileName(n)).string();
}

TEST(Examples, AreWhatTheGeneratorWrites)
{
    TempDir dir;
    for (int n = 1; n <= lessons::kLessonCount; ++n) {
        SCOPED_TRACE(n);
        ASSERT_TRUE(lessons::WriteLesson(n, dir.Path().string()).ok);
        const std::string stem = "Lesson" + std::to_string(n);
        for (const std::string& file : {stem + ".rbd", stem + ".DEF"}) {
            SCOPED_TRACE(file);
            ASSERT_TRUE(std::filesystem::exists(Examples() / file));
            EXPECT_EQ(tooltest::ReadBytes(Examples() / file),
                      tooltest::ReadBytes(dir.Path() / file));
        }
    }
}

TEST(Examples, SimulateWithTheirStoredSettings)
{
    struct Case {
        int lesson;
        std::size_t rows;
        std::vector<std::vector<std::string>> sparing; // names and stocks from row 11
    };
    const Case cases[] = {
        {1, 12, {{"NOT USED", ""}}},
        {2, 12, {{"NOT USED", ""}}},
        {3, 16,
         {{"Compressor", "1"},
          {"***POOLS***", ""},
          {"Pump_Spares", "1"},
          {"Technicians", "2"},
          {"Standby_Gens", "1"}}},
        {4, 12, {{"NOT USED", ""}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lesson);
        TempDir dir;
        const auto r = RunSim({"--out", dir / "out", "--files", "endtimes", Example(c.lesson)});
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.err, "");
        const auto rows = TableCells(r.out);
        ASSERT_EQ(rows.size(), c.rows);
        for (const auto& row : rows)
            EXPECT_EQ(row.size(), 6u);
        // The stored 100 runs, one ending time each.
        const std::string endTimes = tooltest::ReadBytes(dir.Path() / "out" / "endtimes.OUT");
        EXPECT_EQ(std::count(endTimes.begin(), endTimes.end(), '\n'), 100);
        EXPECT_EQ(rows[1][0], "Ao");
        EXPECT_EQ(rows[2][0], "MTBDE");
        EXPECT_EQ(rows[3][0].substr(0, 3), "MDT");
        EXPECT_EQ(rows[4][0], "MTBM");
        EXPECT_EQ(rows[5][0].substr(0, 3), "MRT");
        EXPECT_EQ(rows[9][0], "System Failures");
        // The mean availability lies between the minimum and the maximum, below 1.
        const double mean = std::stod(rows[1][1]);
        EXPECT_GT(mean, 0.9);
        EXPECT_LT(mean, 1.0);
        EXPECT_LE(std::stod(rows[1][2]), mean);
        EXPECT_GE(std::stod(rows[1][3]), mean);
        for (std::size_t i = 0; i < c.sparing.size(); ++i) {
            EXPECT_EQ(rows[10 + i][0], c.sparing[i][0]);
            EXPECT_EQ(rows[10 + i][1], c.sparing[i][1]);
        }
    }
}

TEST(Examples, PhasedMissionPlaysItsPhases)
{
    TempDir dir;
    const auto r = RunSim({"--runs", "1", "--files", "eventlog", "--out", dir.Path().string(),
                           Example(4)});
    ASSERT_EQ(r.status, 0) << r.err;
    const std::string log = tooltest::ReadBytes(dir.Path() / "eventlog.OUT");
    // Take-off at 3 fires the engine start; the landing at 11.5 the gear.
    EXPECT_NE(log.find("3.000000    System                Changing to Phase  2\r\n"),
              std::string::npos);
    EXPECT_NE(log.find("3.000000    Engine_Start          Event Fired - "), std::string::npos);
    EXPECT_NE(log.find("11.500000   Gear_Deploy           Event Fired - "), std::string::npos);
}

// ---- the drawing -----------------------------------------------------------------------------

// A rectangle in world units, y up.
struct Box {
    double left, bottom, right, top;
    bool Overlaps(const Box& o) const
    {
        return left < o.right && o.left < right && bottom < o.top && o.bottom < top;
    }
};

// Sizes of the pictures and labels at the examples' zoom: a picture is 0.52 by
// 0.42 from its drawing position (its top-left corner); a label is about 0.3
// high and 0.14 wide per character, centred under (a node's k-of-n label:
// above) the picture.
constexpr double kWidth = 0.52;
constexpr double kHeight = 0.42;
constexpr double kLabelHeight = 0.3;
constexpr double kCharWidth = 0.14;

Box Picture(const RBDBasicObj& e)
{
    return {e.PositionX, e.PositionY - kHeight, e.PositionX + kWidth, e.PositionY};
}

Box LabelBelow(const RBDBasicObj& e, const std::string& text)
{
    const double centre = e.PositionX + kWidth / 2.0;
    const double half = text.size() * kCharWidth / 2.0;
    const double top = e.PositionY - kHeight;
    return {centre - half, top - kLabelHeight, centre + half, top};
}

Box LabelAbove(const RBDBasicObj& e, const std::string& text)
{
    const double centre = e.PositionX + kWidth / 2.0;
    const double half = text.size() * kCharWidth / 2.0;
    return {centre - half, e.PositionY, centre + half, e.PositionY + kLabelHeight};
}

TEST(Examples, DrawingsFitTheViewWithoutOverlaps)
{
    for (int n = 1; n <= lessons::kLessonCount; ++n) {
        SCOPED_TRACE(n);
        Document doc;
        ASSERT_EQ(ReadRBDFile(doc, Examples().string(), lessons::LessonFileName(n)).status,
                  DiagramOpenStatus::Opened);
        // The view shows Zoom across and 0.6375 x Zoom down from its origin.
        const Box view{doc.Companion.ViewOriginX, doc.Companion.ViewOriginY - 0.6375 * doc.Companion.Zoom,
                       doc.Companion.ViewOriginX + doc.Companion.Zoom, doc.Companion.ViewOriginY};
        std::vector<std::pair<std::string, Box>> boxes;
        for (const auto& b : doc.Blocks) {
            boxes.push_back({b->BlockName, Picture(*b)});
            boxes.push_back({b->BlockName + " label", LabelBelow(*b, b->BlockName)});
        }
        for (const auto& node : doc.Nodes) {
            boxes.push_back({node->NodeName, Picture(*node)});
            boxes.push_back({node->NodeName + " label", LabelBelow(*node, node->NodeName)});
            if (!node->KofNText.empty())
                boxes.push_back({node->NodeName + " k", LabelAbove(*node, node->KofNText)});
        }
        for (std::size_t i = 0; i < boxes.size(); ++i) {
            const Box& b = boxes[i].second;
            EXPECT_TRUE(b.left >= view.left && b.right <= view.right && b.bottom >= view.bottom &&
                        b.top <= view.top)
                << boxes[i].first << " lies outside the view";
            for (std::size_t j = i + 1; j < boxes.size(); ++j)
                EXPECT_FALSE(b.Overlaps(boxes[j].second))
                    << boxes[i].first << " overlaps " << boxes[j].first;
        }
        // Left to right from the start node to the end node.
        const RBDNodeObj* start = doc.FindNode(doc.StartNodeId);
        const RBDNodeObj* end = doc.FindNode(doc.EndNodeId);
        ASSERT_TRUE(start && end);
        for (const auto& b : doc.Blocks) {
            EXPECT_GT(b->PositionX, start->PositionX);
            EXPECT_LT(b->PositionX, end->PositionX);
        }
    }
}

} // namespace
} // namespace kelvor
