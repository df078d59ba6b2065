// The availability graph window: chart data from the host, the chart switch by
// menu and right click, the y-axis range box and its messages, and printouts.

#include <gtest/gtest.h>

#include <QAction>
#include <QChart>
#include <QChartView>
#include <QFile>
#include <QLineEdit>
#include <QLineSeries>
#include <QMenuBar>
#include <QPrinter>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QValueAxis>

#include <deque>

#include "dialogs/YAxisBox.h"
#include "editor/GraphWindow.h"
#include "model/Alerts.h"
#include "model/Document.h"
#include "tests/support/PrintDoubles.h"
#include "tests/support/Eventually.h"
#include "tests/support/RecordingAlerts.h"

using namespace kelvor;
using kelvor::testsupport::ExpectEventually;

namespace {

// Reads the drawn points of one data set of one chart; callers pass only sets the chart has, since
// Series gives nullptr for the others.
QList<QPointF> Points(const graphWindowObj& w, ChartId chart, int set)
{
    return w.Series(chart, set)->points();
}

// Finds a menu command by its object name "GraphItem<id>". The ids used here are 11 to 13 for the
// three charts, 21 for the y-axis box, and 33 and 35 for printing.
QAction* Item(const graphWindowObj& w, int id)
{
    return w.MenuBar()->findChild<QAction*>(QString("GraphItem%1").arg(id));
}

} // namespace

// AddChartPoint only buffers a point. RedrawChart applies the buffer later, so the test waits for
// it, while Flush applies it at once.
TEST(GraphWindow, PointsAreBufferedUntilTheRedrawAndClearedPerDataSet)
{
    Document doc;
    graphWindowObj w(doc, {}, 500.0);
    w.AddChartPoint(ChartId::AoChart, 2, 0.0, 1.0);
    w.AddChartPoint(ChartId::AoChart, 2, 10.0, 0.9);
    w.AddChartPoint(ChartId::IntAoChart, 1, 10.0, 0.8);
    // Only the Ao chart's redraw is asked for. The check after the wait still expects the interval
    // chart's buffered point to be drawn by then.
    w.RedrawChart(ChartId::AoChart);
    // Nothing drawn point by point: the series change only when the redraw comes.
    EXPECT_TRUE(Points(w, ChartId::AoChart, 2).isEmpty());
    ExpectEventually([&] { return Points(w, ChartId::AoChart, 2); },
                     QList<QPointF>{QPointF(0.0, 1.0), QPointF(10.0, 0.9)});
    EXPECT_EQ(Points(w, ChartId::IntAoChart, 1), (QList<QPointF>{QPointF(10.0, 0.8)}));

    // Clearing drops data set 2's two earlier points, so only the point added after it survives
    // the flush.
    w.ClearChartData(ChartId::AoChart, 2);
    w.AddChartPoint(ChartId::AoChart, 2, 20.0, 0.5);
    w.Flush();
    EXPECT_EQ(Points(w, ChartId::AoChart, 2), (QList<QPointF>{QPointF(20.0, 0.5)}));
    // Data sets a chart does not have are ignored.
    w.AddChartPoint(ChartId::IntAoChart, 3, 1.0, 1.0);
    // Adding to set 3 of the interval chart created no series; the point is simply dropped.
    EXPECT_EQ(w.Series(ChartId::IntAoChart, 3), nullptr);
}

TEST(GraphWindow, AxesTitlesAndTheChartSwitch)
{
    Document doc;
    // The y range is set in the document before the window is built. All three charts take it, and
    // their x range runs from 0 to the constructor's third argument.
    doc.Companion.AoGraphYMin = 0.5;
    doc.Companion.AoGraphYMax = 0.9;
    graphWindowObj w(doc, {}, 1234.0);
    for (ChartId chart : {ChartId::AoChart, ChartId::IntAoChart, ChartId::MultiRunChart}) {
        EXPECT_EQ(w.AxisX(chart)->min(), 0.0);
        EXPECT_EQ(w.AxisX(chart)->max(), 1234.0);
        EXPECT_EQ(w.AxisY(chart)->min(), 0.5);
        EXPECT_EQ(w.AxisY(chart)->max(), 0.9);
    }
    // The menu ids map to kinds by id - 10. Going 13, 12, 11 makes each trigger a switch from a
    // different kind, ending on kind 1.
    const std::pair<int, const char*> kinds[] = {
        {13, "Multi-run Ao Graph"}, {12, "Interval Ao Graph"}, {11, "Per Trial Ao Graph"}};
    for (const auto& [id, title] : kinds) {
        Item(w, id)->trigger();
        EXPECT_EQ(w.windowTitle(), title);
        EXPECT_EQ(w.Kind(), id - 10);
    }
    // The print prefix is spelled "Multi-Run", unlike the window title, with two spaces either
    // side of "for"; the string is compared exactly.
    EXPECT_EQ(std::string(ChartKind(3).PrintTitlePrefix), "Multi-Run Ao Graph  for  ");
}

TEST(GraphWindow, RightPressStepsToTheNextChartAndTheCloseBoxDoesNothing)
{
    Document doc;
    graphWindowObj w(doc, {}, 100.0);
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    w.ShowKind(3);
    auto* view = w.findChild<QChartView*>("Multi-runAoGraph");
    ASSERT_NE(view, nullptr);
    // Left and middle clicks and a bare right release leave the chart alone. Only a right press
    // steps on, wrapping from kind 3 back to 1.
    QTest::mouseClick(view->viewport(), Qt::LeftButton);
    QTest::mouseClick(view->viewport(), Qt::MiddleButton);
    QTest::mouseRelease(view->viewport(), Qt::RightButton);
    EXPECT_EQ(w.Kind(), 3);
    QTest::mousePress(view->viewport(), Qt::RightButton);
    EXPECT_EQ(w.Kind(), 1);
    EXPECT_EQ(w.windowTitle(), "Per Trial Ao Graph");
    // close() returns false because the close is refused, and the window stays shown.
    EXPECT_FALSE(w.close());
    EXPECT_TRUE(w.isVisible());
}

TEST(GraphWindow, YAxisRangeChecks)
{
    struct Case {
        double min, max;
        std::vector<std::string> messages;
        double minAfter, maxAfter;
    };
    // CheckYAxisRange returns its messages and resets refused bounds through its references: a bad
    // minimum goes to 0.0 and a bad maximum to 1.0. A refused minimum keeps the typed maximum, as
    // with -0.1 and 0.5 giving 0.0 and 0.5. The values 5e-7 inside 1.0 and 0.0 still count as that
    // bound. Trailing spaces in the messages are part of the expected text.
    const Case cases[] = {
        {-0.1, 0.5, {"Y-axis minimum must be greater than or equal to 0.0.   "}, 0.0, 0.5},
        {0.5, 0.5, {"Y-axis minimum must be less than Y-axis maximum.     "}, 0.0, 0.5},
        {1.2, 1.5,
         {"Y-axis minimum must be less than 1.0.   ",
          "Y-axis maximum must be less than or equal to 1.0.    "},
         0.0, 1.0},
        {0.9999995, 1.0, {"Y-axis minimum must be less than 1.0.   "}, 0.0, 1.0},
        {0.0, 0.0000005, {"Y-axis maximum must be greater than 0.0.    "}, 0.0, 1.0},
        {0.25, 0.75, {}, 0.25, 0.75},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.min << " " << c.max);
        double lo = c.min, hi = c.max;
        EXPECT_EQ(CheckYAxisRange(lo, hi), c.messages);
        EXPECT_EQ(lo, c.minAfter);
        EXPECT_EQ(hi, c.maxAfter);
    }
}

// The box stays open after refused values, with the reset values shown; a clean
// OK stores the range and marks the diagram, OK without a change marks nothing.
TEST(GraphWindow, YAxisBoxStoresOnlyACleanChangedOK)
{
    Document doc;
    RecordingAlerts alerts;
    graphWindowObj::Services services;
    services.Dialogs.Alerts = &alerts;
    std::vector<std::pair<QString, QString>> shown;
    // Each pair is typed on one showing of the box. The first pair is refused, and the second is
    // what gets stored.
    std::deque<std::pair<QString, QString>> typed = {{"-0.1", "0.5"}, {"0.2", "0.5"}};
    // This stub stands in for running the modal box. It records the texts shown, types the next
    // pair and accepts, or rejects once no pairs are left.
    services.Dialogs.Exec = [&](QDialog& dialog) {
        auto* lo = dialog.findChild<QLineEdit*>("YAxisMin");
        auto* hi = dialog.findChild<QLineEdit*>("YAxisMax");
        shown.emplace_back(lo->text(), hi->text());
        if (typed.empty())
            return int(QDialog::Rejected);
        lo->setText(typed.front().first);
        hi->setText(typed.front().second);
        typed.pop_front();
        return int(QDialog::Accepted);
    };
    graphWindowObj w(doc, services, 100.0);
    // A single command opens the box twice, because the refused OK reopens it with the minimum
    // reset to 0 and the typed maximum kept.
    Item(w, 21)->trigger();
    // Exactly two showings: the clean OK closes the box without asking again.
    ASSERT_EQ(shown.size(), 2u);
    // A fresh document shows 0 and 1.
    EXPECT_EQ(shown[0], std::make_pair(QString("0"), QString("1")));
    EXPECT_EQ(shown[1], std::make_pair(QString("0"), QString("0.5")));
    ASSERT_EQ(alerts.alerts.size(), 1u);
    EXPECT_EQ(alerts.alerts[0].lines,
              std::vector<std::string>{"Y-axis minimum must be greater than or equal to 0.0.   "});
    EXPECT_EQ(doc.Companion.AoGraphYMin, 0.2);
    EXPECT_EQ(doc.Companion.AoGraphYMax, 0.5);
    EXPECT_EQ(doc.DiagramModified, 1);
    for (ChartId chart : {ChartId::AoChart, ChartId::IntAoChart, ChartId::MultiRunChart}) {
        EXPECT_EQ(w.AxisY(chart)->min(), 0.2);
        EXPECT_EQ(w.AxisY(chart)->max(), 0.5);
    }

    doc.DiagramModified = 0;
    // Typing the stored range again is accepted but is no change, so the diagram stays unmarked.
    typed = {{"0.2", "0.5"}};
    Item(w, 21)->trigger();
    EXPECT_EQ(doc.DiagramModified, 0);
}

// One chart prints on one page; all three print as the three pages of one
// printout, per trial, interval, multi-run, after one print dialog, whose page
// range chooses among them.
TEST(GraphWindow, AllThreePrintAsThreePagesOfOnePrintout)
{
    Document doc;
    doc.ModelName = "PUMPS";
    QTemporaryDir dir;
    int questions = 0;
    int from = 0; // the print dialog's page range (0: every page)
    int to = 0;
    graphWindowObj::Services services;
    // Each print dialog is counted and writes its own numbered PDF. A nonzero from sets a page
    // range.
    services.PreparePrinter = [&](QPrinter& printer) {
        ++questions;
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(dir.filePath(QString("print%1.pdf").arg(questions)));
        if (from > 0) {
            printer.setPrintRange(QPrinter::PageRange);
            printer.setFromTo(from, to);
        }
        return true;
    };
    graphWindowObj w(doc, services, 100.0);
    // Eleven points in the multi-run chart's set 3 give the charts something to print.
    for (int i = 0; i <= 10; ++i)
        w.AddChartPoint(ChartId::MultiRunChart, 3, i * 10.0, 1.0 - i * 0.01);
    const struct {
        int item, from, to;
        int pages;
    } cases[] = {{35, 0, 0, 3}, {33, 0, 0, 1}, {35, 2, 3, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.item);
        from = c.from;
        to = c.to;
        const int before = questions;
        Item(w, c.item)->trigger();
        // Printing all three pages still asks the print dialog only once.
        ASSERT_EQ(questions, before + 1);
        const QByteArray pdf = FileBytes(dir.filePath(QString("print%1.pdf").arg(questions)));
        EXPECT_TRUE(pdf.startsWith("%PDF"));
        EXPECT_EQ(PdfPageCount(pdf), c.pages);
    }
    // A cancelled print dialog prints nothing.
    services.PreparePrinter = [&](QPrinter&) {
        ++questions;
        return false;
    };
    graphWindowObj cancelled(doc, services, 100.0);
    Item(cancelled, 35)->trigger();
    EXPECT_EQ(questions, 4);
}

// The y axis's grid lines fall on steps of 1, 2 or 5 times a power of ten and
// their labels carry the decimals the step needs: evenly spaced lines read
// evenly, on the whole range and on a narrow one near 1.
TEST(GraphWindow, AxisLabelsHaveTheDecimalsTheirRangeNeeds)
{
    struct Case {
        double min, max;
        double interval;
        std::vector<std::string> labels;
    };
    // Steps are 1, 2 or 5 times a power of ten, and each label carries as many decimals as the
    // step has. For example, 0.0 to 1.0 gives 0.2 with one decimal, and 0.99 to 1.0 gives 0.002
    // with three. With 0.123 to 0.877, labels fall only on multiples of 0.1 inside the range, so
    // they run from 0.2 to 0.8.
    const Case cases[] = {
        {0.0, 1.0, 0.2, {"0.0", "0.2", "0.4", "0.6", "0.8", "1.0"}},
        {0.95, 1.0, 0.01, {"0.95", "0.96", "0.97", "0.98", "0.99", "1.00"}},
        {0.99, 1.0, 0.002, {"0.990", "0.992", "0.994", "0.996", "0.998", "1.000"}},
        {0.5, 0.9, 0.05, {"0.50", "0.55", "0.60", "0.65", "0.70", "0.75", "0.80", "0.85", "0.90"}},
        {0.123, 0.877, 0.1, {"0.2", "0.3", "0.4", "0.5", "0.6", "0.7", "0.8"}},
        {0.999990, 1.0, 0.000002,
         {"0.999990", "0.999992", "0.999994", "0.999996", "0.999998", "1.000000"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.min << " to " << c.max);
        // The tolerance is relative to the step, because the step is computed in floating point.
        EXPECT_NEAR(YAxisTicks(c.min, c.max).Interval, c.interval, c.interval * 1e-9);
        EXPECT_EQ(YAxisLabels(c.min, c.max), c.labels);
    }

    // The charts take that grid, and a new range from the y-axis box its own.
    Document doc;
    // Only the minimum is set; the maximum keeps the fresh document's 1. The range 0.95 to 1 then
    // gives steps of 0.01 and "%.2f".
    doc.Companion.AoGraphYMin = 0.95;
    graphWindowObj::Services services;
    // The stub changes only the minimum, to 0.99. The range 0.99 to 1 is valid, so the box closes
    // after one showing.
    services.Dialogs.Exec = [](QDialog& dialog) {
        dialog.findChild<QLineEdit*>("YAxisMin")->setText("0.99");
        return int(QDialog::Accepted);
    };
    graphWindowObj w(doc, services, 100.0);
    for (ChartId chart : {ChartId::AoChart, ChartId::IntAoChart, ChartId::MultiRunChart}) {
        // With dynamic ticks, Qt places grid lines at whole multiples of the tick interval rather
        // than at a fixed count.
        EXPECT_EQ(w.AxisY(chart)->tickType(), QValueAxis::TicksDynamic);
        EXPECT_DOUBLE_EQ(w.AxisY(chart)->tickInterval(), 0.01);
        EXPECT_EQ(w.AxisY(chart)->labelFormat(), "%.2f");
    }
    Item(w, 21)->trigger();
    for (ChartId chart : {ChartId::AoChart, ChartId::IntAoChart, ChartId::MultiRunChart}) {
        EXPECT_DOUBLE_EQ(w.AxisY(chart)->tickInterval(), 0.002);
        EXPECT_EQ(w.AxisY(chart)->labelFormat(), "%.3f");
    }
}
