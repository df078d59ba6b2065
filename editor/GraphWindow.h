#pragma once
// The availability graph window of a simulation: a band across the bottom of the
// screen with three charts, one shown at a time (per trial, interval, multi-run),
// its own menu bar ("GraphMenuBar") and a right click that steps to the next
// chart. The engine's chart points arrive through the window's host; the window
// buffers them and redraws each chart at most every few tens of milliseconds.

#include <QDateTime>
#include <QList>
#include <QPointF>
#include <QRect>
#include <QWidget>

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "dialogs/DialogContext.h"
#include "engine/EngineHost.h"

class QMenuBar;
class QPrinter;
class QStackedWidget;
class QTimer;

class QChart;
class QChartView;
class QLineSeries;
class QValueAxis;

namespace kelvor {

class Document;
class PrinterSetup;

// What each chart is: its window title, data sets and print title prefix.
struct ChartKindInfo {
    ChartId Chart;
    const char* WindowTitle;
    int DataSets;
    const char* PrintTitlePrefix;
};
const ChartKindInfo& ChartKind(int kind); // 1 per trial, 2 interval, 3 multi-run

// The graph window's outer frame: the lower 35 % of the screen's area.
QRect GraphWindowFrame(const QRect& screenArea);

// The y axis's grid of a range: lines at whole multiples of a step of 1, 2 or 5
// times a power of ten (at most eight steps across the range), labelled with
// as many decimals as the step needs, so that evenly spaced lines read evenly.
struct AxisTicks {
    double Interval = 0.25;
    int Decimals = 2;
};
AxisTicks YAxisTicks(double minimum, double maximum);
// The labels the axis shows for a range, bottom up.
std::vector<std::string> YAxisLabels(double minimum, double maximum);

class graphWindowObj : public QWidget {
    Q_OBJECT
public:
    struct Services {
        DialogContext Dialogs;
        // The local clock for the printout's date line (empty: the system clock).
        std::function<QDateTime()> Now;
        // The printer set-up every printout starts from (its printer, paper and
        // margins; a chart always prints across the paper). Null: none.
        const PrinterSetup* Setup = nullptr;
        // Readies a printer for one printout; false cancels it. Empty: Qt's print
        // dialog, where the user picks a printer or a PDF file.
        std::function<bool(QPrinter&)> PreparePrinter;
        // Told the kind of every chart switch (menu or right click).
        std::function<void(int kind)> KindShown;
        // Runs a menu command or click (named as the user knows it); empty: runs
        // it as it is.
        std::function<void(const std::string& action, const std::function<void()>& work)> Guard;
    };

    // The charts span x from 0 to `stopValue` and y over the document's range.
    graphWindowObj(Document& doc, Services services, double stopValue);
    ~graphWindowObj() override;

    // Size and place: the whole width of the screen's available area and the
    // lower 35 % of its height.
    void Open();

    // The chart switch (menu items 11 to 13 and the right click).
    void ShowKind(int kind);
    int Kind() const { return kind_; }

    // ---- the engine's chart data ------------------------------------------------
    void ClearChartData(ChartId chart, int dataSet);
    void AddChartPoint(ChartId chart, int dataSet, double x, double y);
    void RedrawChart(ChartId chart);
    // Draws every buffered point now.
    void Flush();

    // ---- menu commands -----------------------------------------------------------
    // Runs the menu item with this id (11 to 13, 21, 32 to 35, 41; others do nothing).
    void MenuCommand(int id);
    void AskYAxisRange();
    // One printout of the charts of `kinds` (shown or not), one page each in
    // that order, after one print dialog (which offers their pages).
    void PrintCharts(const std::vector<int>& kinds);

    // ---- for the host and tests ---------------------------------------------------
    QMenuBar* MenuBar() const { return menuBar_; }
    QChart* Chart(ChartId chart) const;
    QLineSeries* Series(ChartId chart, int dataSet) const;
    QValueAxis* AxisY(ChartId chart) const;
    QValueAxis* AxisX(ChartId chart) const;
    QList<QPointF> Buffered(ChartId chart, int dataSet) const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    struct ChartParts {
        QChart* chart = nullptr;
        QChartView* view = nullptr;
        QValueAxis* x = nullptr;
        QValueAxis* y = nullptr;
        std::array<QLineSeries*, 3> series{};
        std::array<QList<QPointF>, 3> points; // every point of the run so far
        bool dirty = false;
    };
    ChartParts& Parts(ChartId chart);
    const ChartParts& Parts(ChartId chart) const;
    void BuildChart(ChartParts& parts, int kind, double stopValue);
    void BuildMenu();
    // Draws the chart of `kind` on the page `painter` paints.
    void PaintChartPage(QPainter& painter, int kind) const;
    void SetYRange(double minimum, double maximum);
    // The right click: the next chart (per trial, interval, multi-run, again).
    void ShowNextKind();
    void Run(const std::string& action, const std::function<void()>& work);

    Document& doc_;
    Services services_;
    int kind_ = 1;
    QMenuBar* menuBar_ = nullptr;
    QStackedWidget* stack_ = nullptr;
    QTimer* redrawTimer_ = nullptr;
    std::array<ChartParts, 3> charts_;
};

} // namespace kelvor
