// The tables view's widget with Lesson3: pages, a sort by combo, the
// distribution editor's Apply, a print button; and screenshots on request.

#include <gtest/gtest.h>

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>

#include "dialogs/DialogContext.h"
#include "dialogs/TablesBox.h"
#include "files/RBDFile.h"
#include "model/Alerts.h"
#include "model/Block.h"
#include "model/Document.h"

namespace kelvor {
namespace {

TEST(TablesBoxWidget, Lesson3SortApplyAndPrint)
{
    Document doc;
    ASSERT_EQ(ReadRBDFile(doc, std::string(KELVOR_TEST_DATA) + "/../../resources/examples/",
                          "Lesson3.rbd")
                  .status,
              DiagramOpenStatus::Opened);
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
    QTableWidget* gen = box.Table("GenTable");
    EXPECT_EQ(gen->rowCount(), 4);
    EXPECT_EQ(gen->horizontalHeaderItem(1)->text(), "Phasing");
    EXPECT_EQ(gen->item(0, 0)->text(), "Compressor");
    emit box.Combo("GenSortCombo")->textActivated("Dependency");
    EXPECT_EQ(box.Table("GenTable")->item(0, 0)->text(), "Main_Generator");

    box.Tabs()->setCurrentIndex(1);
    box.show();
    QTableWidget* dist = box.Table("DistroTable");
    const QRect cell = dist->visualRect(dist->model()->index(2, 0)); // Pump_A
    QTest::mouseClick(dist->viewport(), Qt::LeftButton, {}, cell.center());
    EXPECT_TRUE(box.ApplyButton()->isEnabled());
    EXPECT_EQ(box.ParamLabel(1)->text().isEmpty(), false);
    box.ValueBox(2)->setValue(-1.0);
    QTest::mouseClick(box.ApplyButton(), Qt::LeftButton);
    ASSERT_EQ(alerts.alerts.size(), 1u);
    EXPECT_EQ(alerts.alerts[0].lines,
              std::vector<std::string>{"Failure scale must be greater than or equal to 0.000001!     "});
    EXPECT_FALSE(box.ApplyButton()->isEnabled());
    EXPECT_EQ(doc.FindBlock(box.View().DistRows[2])->FailureParams[1], 2000.0);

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

} // namespace
} // namespace kelvor
