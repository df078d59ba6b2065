// The tables view's widget with Lesson3: pages, a sort by combo, the
// distribution editor's Apply, a print button; and screenshots on request.

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

#include <memory>

#include "dialogs/CellTableView.h"
#include "dialogs/DialogContext.h"
#include "dialogs/ValueBox.h"
#include "dialogs/TablesBox.h"
#include "engine/Reports.h"
#include "files/RBDFile.h"
#include "model/Alerts.h"
#include "model/Block.h"
#include "model/Document.h"
#include "tests/gui/ElementDialogsTestSupport.h"
#include "tests/support/PrintDoubles.h"
#include "tests/support/RecordingAlerts.h"

namespace kelvor {
namespace {

// Drives the widget on Lesson3. Tabs 3 (events) and 4 (results) are hidden, the general table is
// sorted through its combo, a bad value is refused by Apply with one alert, and the cost page is
// printed.
TEST(TablesBoxWidget, Lesson3SortApplyAndPrint)
{
    Document doc;
    ASSERT_EQ(ReadRBDFile(doc, std::string(KELVOR_TEST_DATA) + "/../../resources/examples/",
                          "Lesson3.rbd")
                  .status,
              DiagramOpenStatus::Opened);
    // Alerts and print jobs go to recording doubles, so the test reads them instead of showing
    // boxes or printing.
    RecordingAlerts alerts;
    DialogContext ctx;
    ctx.Alerts = &alerts;
    RecordingTablePrinter printer;
    PrintTableContext printing;
    printing.Printer = &printer;
    TablesBoxObj box(ctx, doc, printing);
    EXPECT_TRUE(box.Tabs()->isTabVisible(0));
    EXPECT_FALSE(box.Tabs()->isTabVisible(3)); // no events
    EXPECT_FALSE(box.Tabs()->isTabVisible(4)); // no results
    CellTableView* gen = box.Table("GenTable");
    EXPECT_EQ(gen->rowCount(), 4);
    EXPECT_EQ(gen->HeaderText(1), "Phasing");
    EXPECT_EQ(gen->Text(0, 0), "Compressor");
    // Emitting textActivated runs the same slot a user's pick would; the table is fetched again
    // before its sorted rows are read.
    emit box.Combo("GenSortCombo")->textActivated("Dependency");
    EXPECT_EQ(box.Table("GenTable")->Text(0, 0), "Main_Generator");

    // The box is shown on the distribution page so the click lands on laid-out cells. Widget row 2
    // is Pump_A.
    box.Tabs()->setCurrentIndex(1);
    box.show();
    CellTableView* dist = box.Table("DistroTable");
    const QRect cell = dist->visualRect(dist->model()->index(2, 0)); // Pump_A
    QTest::mouseClick(dist->viewport(), Qt::LeftButton, {}, cell.center());
    EXPECT_TRUE(box.ApplyButton()->isEnabled());
    EXPECT_EQ(box.ParamLabel(1)->text().isEmpty(), false);
    // Box 2 holds the failure scale (FailureParams[1]), and -1 is below its lower bound.
    box.ValueBox(2)->setText("-1");
    QTest::mouseClick(box.ApplyButton(), Qt::LeftButton);
    ASSERT_EQ(alerts.alerts.size(), 1u);
    EXPECT_EQ(alerts.alerts[0].lines,
              std::vector<std::string>{"Failure scale must be greater than or equal to 0.000001!     "});
    // A refused Apply turns the button off. DistRows maps widget row 2 to the block id, and that
    // block still holds 2000.
    EXPECT_FALSE(box.ApplyButton()->isEnabled());
    EXPECT_EQ(doc.FindBlock(box.View().DistRows[2])->FailureParams[1], 2000.0);

    // 977 prints the cost page; the next test gives the title for each of the ids 972 to 977.
    QTest::mouseClick(box.PrintButton(977), Qt::LeftButton);
    ASSERT_EQ(printer.jobs.size(), 1u);
    EXPECT_EQ(printer.jobs[0].Title, "Block Cost Table");

    // Screenshots of each page for a look by hand.
    if (const QByteArray dir = qgetenv("KELVOR_SCREENSHOTS"); !dir.isEmpty()) {
        box.resize(980, 460);
        for (int i = 0; i < box.Tabs()->count(); ++i) {
            if (!box.Tabs()->isTabVisible(i))
                continue;
            box.Tabs()->setCurrentIndex(i);
            box.grab().save(QString("%1/tables_%2.png").arg(QString(dir)).arg(i));
        }
        QtTablePrinter pdf(nullptr, QString("%1/tables.pdf").arg(QString(dir)));
        printing.Printer = &pdf;
        QTest::mouseClick(box.PrintButton(974), Qt::LeftButton);
    }
}

// Making block 2 an event and passing a results table makes the events and results pages exist.
// Ids 972 to 977 then print the six pages in tab order, each under its own title, and each job is
// ended.
TEST(TablesBoxWidget, EachPrintButtonPrintsItsPageUnderItsTitle)
{
    Document doc;
    ASSERT_EQ(ReadRBDFile(doc, std::string(KELVOR_TEST_DATA) + "/../../resources/examples/",
                          "Lesson3.rbd")
                  .status,
              DiagramOpenStatus::Opened);
    doc.FindBlock(2)->IsEvent = 1;
    // Only cells (1,2) and (1,3) get values; the other cells stay empty.
    TextTable results{6, 12};
    results.Cell(1, 2) = "1";
    results.Cell(1, 3) = "0";
    DialogContext ctx;
    RecordingTablePrinter printer;
    PrintTableContext printing;
    printing.Printer = &printer;
    TablesBoxObj box(ctx, doc, printing, &results);
    for (int id = 972; id <= 977; ++id)
        QTest::mouseClick(box.PrintButton(id), Qt::LeftButton);
    std::vector<std::string> titles;
    for (const PrintJob& job : printer.jobs)
        titles.push_back(job.Title);
    EXPECT_EQ(titles, (std::vector<std::string>{"General Table", "Distribution Table",
                                                "Replacement Strategy Table", "Events Table",
                                                "RESULTS", "Block Cost Table"}));
    EXPECT_EQ(printer.ended, 6);
}

// The block a distribution line shows, by its name in the table.
RBDBlockObj* BlockNamed(Document& doc, const std::string& name)
{
    // Scans ids 1 to NumBlocks, skipping ids with no block, and returns nullptr when no name
    // matches.
    for (int i = 1; i <= doc.NumBlocks; ++i)
        if (RBDBlockObj* b = doc.FindBlock(i); b && b->BlockName == name)
            return b;
    return nullptr;
}

// Loads Lesson2 and wires the alert and printer doubles into the contexts before each test; the
// box built by OpenAt points at these members.
struct Lesson2Tables : ::testing::Test {
    void SetUp() override
    {
        ASSERT_EQ(ReadRBDFile(doc, std::string(KELVOR_TEST_DATA) + "/../../resources/examples/",
                              "Lesson2.rbd")
                      .status,
                  DiagramOpenStatus::Opened);
        ctx.Alerts = &alerts;
        printing.Printer = &printer;
    }

    // Opens the view on the distribution page with the line of `name` clicked.
    std::unique_ptr<TablesBoxObj> OpenAt(const std::string& name)
    {
        // Returned through unique_ptr, so the caller keeps the widget alive for the whole test.
        auto box = std::make_unique<TablesBoxObj>(ctx, doc, printing);
        box->Tabs()->setCurrentIndex(1);
        box->show();
        CellTableView* dist = box->Table("DistroTable");
        // Clicks each row whose first column matches; an unknown name leaves no row clicked.
        for (int r = 0; r < dist->rowCount(); ++r)
            if (dist->Text(r, 0).toStdString() == name)
                QTest::mouseClick(dist->viewport(), Qt::LeftButton, {},
                                  dist->visualRect(dist->model()->index(r, 0)).center());
        return box;
    }

    Document doc;
    RecordingAlerts alerts;
    DialogContext ctx;
    RecordingTablePrinter printer;
    PrintTableContext printing;
};

// Four Down keys move the current line from Fan_1 to Fuel_Supply. The editor must follow the keys,
// Apply must write only to Fuel_Supply, and a sort on the general page must leave the distribution
// line and its editor in place.
TEST_F(Lesson2Tables, ApplyActsOnTheLineTheKeysMovedTo)
{
    RBDBlockObj* fan = BlockNamed(doc, "Fan_1");
    RBDBlockObj* fuel = BlockNamed(doc, "Fuel_Supply");
    const std::vector<double> fanBefore = fan->FailureParams;
    auto box = OpenAt("Fan_1");
    CellTableView* dist = box->Table("DistroTable");
    for (int i = 0; i < 4; ++i)
        QTest::keyClick(dist, Qt::Key_Down);
    ASSERT_EQ(dist->Text(dist->currentRow(), 0), "Fuel_Supply");
    // The editor follows the keys: it shows Fuel_Supply's values.
    EXPECT_EQ(ValueOf(*box->ValueBox(1)), fuel->FailureParams[0]);
    dialogtest::TypeOver(box->ValueBox(1), "9999");
    QTest::mouseClick(box->ApplyButton(), Qt::LeftButton);
    EXPECT_TRUE(alerts.alerts.empty());
    EXPECT_EQ(fuel->FailureParams[0], 9999.0);
    EXPECT_EQ(fan->FailureParams, fanBefore);
    // Widget column 2 is the first failure value, cut to seven characters: "9999.00".
    EXPECT_EQ(dist->Text(dist->currentRow(), 2), "9999.00");

    // After Apply the line stays current; the next one takes the editor along.
    ASSERT_EQ(dist->Text(dist->currentRow(), 0), "Fuel_Supply");
    QTest::keyClick(dist, Qt::Key_Down);
    // The block is found by the name now current, so the check does not depend on which block
    // follows Fuel_Supply.
    RBDBlockObj* gen = BlockNamed(doc, dist->Text(dist->currentRow(), 0).toStdString());
    ASSERT_NE(gen, nullptr);
    EXPECT_TRUE(box->ApplyButton()->isEnabled());
    EXPECT_EQ(ValueOf(*box->ValueBox(1)), gen->FailureParams[0]);

    // A sort on another page leaves the line and its editor where they are.
    box->Tabs()->setCurrentIndex(0);
    emit box->Combo("GenSortCombo")->textActivated("Dependency");
    box->Tabs()->setCurrentIndex(1);
    EXPECT_EQ(dist->Text(dist->currentRow(), 0).toStdString(), gen->BlockName);
    dialogtest::TypeOver(box->ValueBox(1), "1234");
    QTest::mouseClick(box->ApplyButton(), Qt::LeftButton);
    EXPECT_EQ(gen->FailureParams[0], 1234.0);
    EXPECT_EQ(fuel->FailureParams[0], 9999.0);
}

// "2000 h" is not a number: Return raises one alert, keeps the typed text, leaves the box open and
// the block at 2500. After the line is clicked again, Return with a number applies it.
TEST_F(Lesson2Tables, NoNumberIsRefusedAndKeptAndReturnApplies)
{
    RBDBlockObj* fan = BlockNamed(doc, "Fan_1");
    auto box = OpenAt("Fan_1");
    dialogtest::TypeOver(box->ValueBox(1), "2000 h");
    QTest::keyClick(box->ValueBox(1), Qt::Key_Return);
    ASSERT_EQ(alerts.alerts.size(), 1u);
    EXPECT_EQ(alerts.alerts[0].lines,
              std::vector<std::string>{"'Failure Mean' value is not a number!     "});
    EXPECT_EQ(box->ValueBox(1)->text(), "2000 h");
    EXPECT_EQ(fan->FailureParams[0], 2500.0);
    EXPECT_TRUE(box->isVisible());

    CellTableView* dist = box->Table("DistroTable");
    // A refused Apply turns the button off, as the Lesson3 test shows, so the current line is
    // clicked again to offer the editor anew.
    QTest::mouseClick(dist->viewport(), Qt::LeftButton, {},
                      dist->visualRect(dist->model()->index(dist->currentRow(), 0)).center());
    dialogtest::TypeOver(box->ValueBox(1), "2600");
    QTest::keyClick(box->ValueBox(1), Qt::Key_Return);
    EXPECT_EQ(fan->FailureParams[0], 2600.0);
    EXPECT_TRUE(box->isVisible());
}

// A value the user leaves alone keeps every digit the block held, not a shortened cell text. Box 1
// shows "1.23456789" in full, and 4e-7 is still exact after box 2 is applied.
TEST_F(Lesson2Tables, ValuesLeftAloneStayExactlyAsTheBlockHeldThem)
{
    RBDBlockObj* transformer = BlockNamed(doc, "Transformer"); // Weibull
    ASSERT_EQ(transformer->FailureDist, 15);
    transformer->FailureParams[0] = 1.23456789;
    transformer->FailureParams[2] = 4e-7;
    auto box = OpenAt("Transformer");
    EXPECT_EQ(box->ValueBox(1)->text(), "1.23456789");
    dialogtest::TypeOver(box->ValueBox(2), "777");
    QTest::mouseClick(box->ApplyButton(), Qt::LeftButton);
    EXPECT_TRUE(alerts.alerts.empty());
    EXPECT_EQ(transformer->FailureParams[0], 1.23456789);
    EXPECT_EQ(transformer->FailureParams[1], 777.0);
    EXPECT_EQ(transformer->FailureParams[2], 4e-7);
}

// The widget's cells show big values whole and tiny ones not as 0, and Apply
// of another value leaves them exactly as the block held them.
TEST_F(Lesson2Tables, BigAndTinyValuesShowWholeAndStayExactThroughApply)
{
    RBDBlockObj* transformer = BlockNamed(doc, "Transformer"); // Weibull
    ASSERT_EQ(transformer->FailureDist, 15);
    transformer->FailureParams[1] = 25000000.0;
    transformer->FailureParams[2] = 1e-7;
    auto box = OpenAt("Transformer");
    CellTableView* dist = box->Table("DistroTable");
    // OpenAt left Transformer's line current; the checks below read that same widget row.
    const int row = dist->currentRow();
    ASSERT_EQ(dist->Text(row, 0), "Transformer");
    EXPECT_EQ(dist->Text(row, 3), "25000000");
    EXPECT_EQ(dist->Text(row, 4), "1e-07");
    EXPECT_EQ(box->ValueBox(2)->text(), "25000000");
    EXPECT_EQ(box->ValueBox(3)->text(), "1e-07");
    dialogtest::TypeOver(box->ValueBox(1), "2");
    QTest::mouseClick(box->ApplyButton(), Qt::LeftButton);
    EXPECT_TRUE(alerts.alerts.empty());
    EXPECT_EQ(transformer->FailureParams[0], 2.0);
    EXPECT_EQ(transformer->FailureParams[1], 25000000.0);
    EXPECT_EQ(transformer->FailureParams[2], 1e-7);
    // Column 2 shows the applied 2, cut to seven characters, while the untouched values keep their
    // cells.
    EXPECT_EQ(dist->Text(row, 2), "2.00000");
    EXPECT_EQ(dist->Text(row, 3), "25000000");
    EXPECT_EQ(dist->Text(row, 4), "1e-07");

    // A big value typed in shows whole after Apply.
    QTest::mouseClick(dist->viewport(), Qt::LeftButton, {},
                      dist->visualRect(dist->model()->index(row, 0)).center());
    // The line is clicked again to reload the editor before the next value is typed; 123456789
    // then shows whole in the cell after Apply.
    dialogtest::TypeOver(box->ValueBox(2), "123456789");
    QTest::mouseClick(box->ApplyButton(), Qt::LeftButton);
    EXPECT_TRUE(alerts.alerts.empty());
    EXPECT_EQ(transformer->FailureParams[1], 123456789.0);
    EXPECT_EQ(dist->Text(row, 3), "123456789");
}

} // namespace
} // namespace kelvor
