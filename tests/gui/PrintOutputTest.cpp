// What the print commands hand on, through the real commands of the window:
// the phasing tables' printed titles, Print Selected's links in the
// selection's order, and the diagram as the viewer prints it (pens at the
// screen's width, arrowheads above the labels).

#include <QFileInfo>
#include <QPrinter>
#include <QTemporaryDir>

#include <algorithm>
#include <sstream>

#include "editor/DiagramItems.h"
#include "editor/DiagramScene.h"
#include "editor/Selection.h"
#include "print/DiagramPrint.h"
#include "print/ExchangeFile.h"
#include "tests/gui/MouseTestFixture.h"
#include "tests/gui/WindowTestSupport.h"
#include "tests/support/PrintDoubles.h"

namespace kelvor::testing {
namespace {

using windowtest::AddBlock;
using windowtest::AddNode;
using windowtest::Connect;


class PrintOutputTest : public MouseFixture {};

// A diagram of four phases (ends 10, 20, 30, 40): the phasing tables show
// nine phase columns; the printed titles give the four phases their time
// ranges, the columns past them keep their own titles, and the node table's
// in-link count and own k keep theirs.
TEST_F(PrintOutputTest, PhasingTitlesOfAFourPhaseDiagram)
{
    Document& d = Doc();
    RBDNodeObj& start = AddNode(d, 1, 2, 76);
    RBDBlockObj& pump = AddBlock(d, "pump", 5, 76);
    RBDNodeObj& join = AddNode(d, 2, 8, 76);
    RBDNodeObj& end = AddNode(d, 3, 11, 76);
    Connect(d, start, pump);
    Connect(d, pump, join);
    Connect(d, join, end);
    join.SetK(1);
    d.NumPhases = 4;
    d.PhaseEndTimes = {10.0, 20.0, 30.0, 40.0};
    pump.UsesPhases = 1;
    pump.PhaseValues = {100, 100, 100, 100};
    join.UsesPhases = 1;
    join.PhaseValues = {1, 1, 1, 1};
    editor->ModelOpen = 1;
    Show();
    dialogSteps.push_back([](QDialog& dialog) {
        ClickButton(dialog, "BlockPhaseBox");
        ClickButton(dialog, "NodePhaseBox");
        ClickButton(dialog, "OKButton");
    });
    Pick(PrintItemId);

    const std::string r1 = "0.000000-10.000000", r2 = "10.000000-20.000000",
                      r3 = "20.000000-30.000000", r4 = "30.000000-40.000000";
    using Titles = std::vector<std::string>;
    const std::vector<std::pair<std::string, Titles>> expected = {
        // Seven columns a part, neighbouring parts sharing one; later parts
        // repeat the name column.
        {"Block_Phasing_Table", {"Block", r1, r2, r3, r4, "P5", "P6"}},
        {"Block_Phasing_Table", {"Block", "P6", "P7", "P8", "P9"}},
        {"Node_Phasing_Table", {"Node", "N", "Base", "k", r1, r2, r3, r4}},
        {"Node_Phasing_Table", {"Node", r4, "P5", "P6", "P7", "P8", "P9"}},
    };
    ASSERT_EQ(tablePrinter.jobs.size(), expected.size());
    std::vector<std::string> firstNames; // the first word of each part's line 1
    for (std::size_t j = 0; j < expected.size(); ++j) {
        SCOPED_TRACE(j);
        const PrintJob& job = tablePrinter.jobs[j];
        EXPECT_EQ(job.Title, expected[j].first);
        // The column heading: the table's line 0.
        ASSERT_FALSE(job.Pages.empty());
        const auto heading = std::find_if(job.Pages[0].begin(), job.Pages[0].end(),
                                          [](const lineObj& l) { return l.Index == 0; });
        ASSERT_NE(heading, job.Pages[0].end());
        EXPECT_EQ(Words(heading->Line), expected[j].second);
        const auto line = std::find_if(job.Pages[0].begin(), job.Pages[0].end(),
                                       [](const lineObj& l) { return l.Index == 1; });
        ASSERT_NE(line, job.Pages[0].end());
        ASSERT_FALSE(Words(line->Line).empty());
        firstNames.push_back(Words(line->Line).front());
    }
    // The second part's lines start with the same names as the first's.
    EXPECT_EQ(firstNames[0], "pump");
    EXPECT_EQ(firstNames[1], firstNames[0]);
    EXPECT_EQ(firstNames[3], firstNames[2]);
}

// Print Selected writes the links between selected elements in the order they
// joined the selection's group of such links, not by link number: link 2
// (block 1 to 2) joins when block 2 is picked, link 1 (2 to 3) when block 3
// is. The exchange file is the user's, not the program folder's.
TEST_F(PrintOutputTest, PrintSelectedWritesTheLinksInTheSelectionsOrder)
{
    Document& d = Doc();
    RBDBlockObj& a = AddBlock(d, "A", 10, 60);
    RBDBlockObj& b = AddBlock(d, "B", 13, 60);
    RBDBlockObj& c = AddBlock(d, "C", 16, 60);
    Connect(d, b, c);
    Connect(d, a, b);
    editor->ModelOpen = 1;
    Show();
    ClickOn(a);
    ClickOn(b, Qt::ControlModifier);
    ClickOn(c, Qt::ControlModifier);
    ASSERT_EQ(editor->Sel().SelectedLinkIds(), (std::vector<int>{2, 1}));
    Pick(PrintSelectItemId);

    ASSERT_EQ(viewer.calls.size(), 1u);
    const QString file = configDir.filePath("fromRBD.rbp");
    EXPECT_EQ(viewer.calls[0].arguments, (QStringList{"/p", file, "1"}));
    EXPECT_FALSE(QFile::exists(QString::fromStdString(ProgramDir) + "fromRBD.rbp"));
    const std::string& text = viewer.calls[0].exchangeText;
    const std::string links = "     1\r\n     2\r\n     2\r\n     3";
    ASSERT_GE(text.size(), links.size());
    EXPECT_EQ(text.substr(text.size() - links.size()), links);
}

// The diagram as the viewer builds and prints it: printed at the screen's
// resolution, so that the scene's link pens (1.6 screen pixels) come out as
// wide as on a screen, 1.2 pt, not as hairlines; and every arrowhead lies
// above the labels, also where it reaches into a block's name (the link from
// the fan-out node to the upper block).
TEST_F(PrintOutputTest, PrintedDiagramKeepsLinkWidthsAndArrowheads)
{
    Document& d = Doc();
    RBDNodeObj& start = AddNode(d, 1, 2, 76);
    RBDNodeObj& split = AddNode(d, 2, 4, 76);
    RBDBlockObj& pump1 = AddBlock(d, "Pump1", 6, 78);
    RBDBlockObj& pump2 = AddBlock(d, "Pump2", 6, 76);
    RBDNodeObj& end = AddNode(d, 3, 9, 76);
    Connect(d, start, split);
    Connect(d, split, pump1);
    Connect(d, split, pump2);
    Connect(d, pump1, end);
    Document shown;
    BuildExchangeDocument(ReadExchangeText(ExchangeFileText(d)), shown);
    DiagramScene scene;
    scene.SetDocument(&shown);

    const LabelLayerItem* label = scene.FindItem("RBDBlock", 1)->LabelLayer();
    ASSERT_NE(label, nullptr);
    const QRectF labelArea = label->mapRectToScene(label->boundingRect());
    for (int id = 1; id <= shown.NumLinks; ++id) {
        SCOPED_TRACE(id);
        const LinkObj& link = *shown.FindLink(id);
        const ElementItem* item = scene.FindItem("RBDLink", id);
        ASSERT_NE(item, nullptr);
        const LabelLayerItem* head = item->LabelLayer();
        ASSERT_NE(head, nullptr);
        EXPECT_TRUE(head->isVisible());
        EXPECT_GT(head->zValue(), label->zValue());
        const QPointF tip = WorldToScene(link.Points[1].x, link.Points[1].y);
        EXPECT_TRUE(head->mapRectToScene(head->boundingRect()).contains(tip));
        if (id == 2) {
            EXPECT_TRUE(labelArea.contains(tip)); // the name would hide it
        }
    }

    QTemporaryDir dir;
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(dir.filePath("study.pdf"));
    ASSERT_TRUE(PrintScenePages(printer, scene, 2));
    EXPECT_EQ(printer.resolution(), DiagramPrintResolution);
    EXPECT_DOUBLE_EQ(1.6 * 72.0 / printer.resolution(), 1.2);
    EXPECT_GT(QFileInfo(dir.filePath("study.pdf")).size(), 0);
}

} // namespace
} // namespace kelvor::testing
