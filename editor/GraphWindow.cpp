/*
 * Shows three stacked charts (per trial Ao, interval Ao, multi-run Ao) in one window, with menus
 * to switch between them, set the Y range and print them. Points arrive through AddChartPoint and
 * ClearChartData into per-chart buffers that mark the chart dirty. RedrawChart then starts a
 * single-shot timer, so Flush copies every dirty buffer into its series at most once per
 * kRedrawMs. Menu commands and right-click switching run through Run, which hands the work to the
 * Guard service when one is set. The Y range lives in the document's companion data and is applied
 * to all three charts alike. Printing draws copies of the charts onto landscape pages, and a close
 * request never closes the window.
 */
#include "editor/GraphWindow.h"

#include <QAction>
#include <QChart>
#include <QChartView>
#include <QCloseEvent>
#include <QGraphicsScene>
#include <QGuiApplication>
#include <QLineSeries>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QPrinter>
#include <QScreen>
#include <QStackedWidget>
#include <QTimer>
#include <QValueAxis>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "dialogs/YAxisBox.h"
#include "editor/StartUp.h"
#include "model/Document.h"
#include "model/DocumentEdit.h"
#include "platform/qt/WindowPlacement.h"
#include "print/PrinterSetup.h"

namespace kelvor {

namespace {

// Each entry gives the chart id, the title, the number of data sets and the print title prefix.
// charts_[kind-1] is built for each kind but looked up through Index(ChartId), so the order here
// must follow the ChartId numbering.
constexpr ChartKindInfo kKinds[3] = {
    {ChartId::AoChart, "Per Trial Ao Graph", 3, "Ao Graph  for  "},
    {ChartId::IntAoChart, "Interval Ao Graph", 1, "Interval Ao Graph  for  "},
    {ChartId::MultiRunChart, "Multi-run Ao Graph", 3, "Multi-Run Ao Graph  for  "},
};

// Charts are redrawn at most this often while points arrive.
constexpr int kRedrawMs = 40;

int Index(ChartId chart)
{
    // Subtracts one to get the slot in charts_, so chart ids count from 1 in the order of kKinds.
    return static_cast<int>(chart) - 1;
}

// The pen of each data set: per trial 1.0 (grey), Ao (blue), green share; the
// interval Ao; the multi-run minimum, maximum and mean in thin lines.
QPen DataSetPen(int kind, int set)
{
    // Kind and set are not checked here; the multi-run case indexes colours[set - 1], so set must
    // be 1 to 3.
    switch (kind) {
    case 1:
        if (set == 1)
            return QPen(QColor(128, 128, 128), 1.0, Qt::DashLine);
        return QPen(set == 2 ? QColor(0, 70, 200) : QColor(0, 150, 60), 2.0);
    case 2:
        return QPen(QColor(0, 70, 200), 2.0);
    default: {
        const QColor colours[3] = {QColor(200, 40, 40), QColor(0, 150, 60), QColor(0, 70, 200)};
        return QPen(colours[set - 1], 1.0);
    }
    }
}

const char* DataSetName(int kind, int set)
{
    static const char* const names[3][3] = {{"1.0", "Ao", "Green"},
                                            {"Interval Ao", "", ""},
                                            {"Minimum", "Maximum", "Mean"}};
    // Only the first name of the interval row is used, since that kind has one data set; kind and
    // set must both be 1 to 3.
    return names[kind - 1][set - 1];
}

} // namespace

QRect GraphWindowFrame(const QRect& screenArea)
{
    return PercentFrame(screenArea, 100.0, 35.0, 0.0, 0.0);
}

namespace {

// Grid steps across a range at most.
constexpr int kMaxSteps = 8;

// Labels read one another's neighbours with so many decimals at most.
constexpr int kMaxDecimals = 6;

// The grid line nearest above `minimum` (and `minimum` itself when it lies on
// one, allowing for the rounding of the range).
double FirstTick(double minimum, double interval)
{
    // The -1e-9 keeps a minimum that rounding pushed just above a grid line on that line. For
    // 0.30000000000000004 with interval 0.1 the quotient is 3.0000000000000004, which gives k=3
    // rather than 4.
    const double k = std::ceil(minimum / interval - 1e-9);
    // Adding 0.0 turns -0 into +0. For minimum -0.5 and interval 1, ceil gives -0, and without
    // this the label would print as "-0.0".
    return k * interval + 0.0; // never -0
}

} // namespace

AxisTicks YAxisTicks(double minimum, double maximum)
{
    AxisTicks ticks;
    const double span = maximum - minimum;
    // A zero, negative, NaN or infinite span returns the default ticks; NaN fails span > 0.0 as
    // well.
    if (!(span > 0.0) || !std::isfinite(span))
        return ticks;
    // The smallest step of 1, 2 or 5 times a power of ten that keeps the grid
    // within kMaxSteps steps.
    double power = std::pow(10.0, std::floor(std::log10(span / kMaxSteps)));
    double interval = power;
    // Example (0, 1): span/8 is 0.125, so power is 0.1. A step of 0.1 gives 10 steps, too many,
    // and 0.2 gives 5, so the interval is 0.2. When even 5×power exceeds 8 steps, the loop moves
    // to the next power of ten.
    for (;;) {
        bool found = false;
        for (const double m : {1.0, 2.0, 5.0}) {
            // The tolerance lets a span of exactly kMaxSteps steps pass despite rounding in the
            // division.
            if (span / (m * power) <= kMaxSteps + 1e-9) {
                interval = m * power;
                found = true;
                break;
            }
        }
        if (found)
            break;
        power *= 10.0;
    }
    ticks.Interval = interval;
    // A step of 1 or 2 or 5 times 10^-d needs d decimals.
    const int decimals = static_cast<int>(std::lround(-std::log10(power)));
    ticks.Decimals = std::clamp(decimals, 1, kMaxDecimals);
    return ticks;
}

std::vector<std::string> YAxisLabels(double minimum, double maximum)
{
    const AxisTicks ticks = YAxisTicks(minimum, maximum);
    std::vector<std::string> labels;
    // The small margin keeps a maximum that lies on a grid line. (0, 1) gives six labels, "0.0" to
    // "1.0".
    const double last = maximum + ticks.Interval * 1e-9;
    for (double v = FirstTick(minimum, ticks.Interval); v <= last;
         v = FirstTick(v + ticks.Interval * 0.5, ticks.Interval)) {
        char text[64];
        std::snprintf(text, sizeof text, "%.*f", ticks.Decimals, v);
        labels.emplace_back(text);
    }
    return labels;
}

namespace {

// Gives `axis` the range and the grid of YAxisTicks.
void ApplyYRange(QValueAxis& axis, double minimum, double maximum)
{
    const AxisTicks ticks = YAxisTicks(minimum, maximum);
    axis.setRange(minimum, maximum);
    axis.setTickType(QValueAxis::TicksDynamic);
    // Anchoring at 0 places the grid lines on multiples of the interval, the same values
    // YAxisLabels lists; the label format follows Decimals, e.g. "%.1f".
    axis.setTickAnchor(0.0);
    axis.setTickInterval(ticks.Interval);
    axis.setLabelFormat(QStringLiteral("%.") + QString::number(ticks.Decimals) +
                        QStringLiteral("f"));
}

} // namespace

const ChartKindInfo& ChartKind(int kind)
{
    // Kinds outside 1 to 3 fall back to the per-trial entry.
    return kKinds[(kind >= 1 && kind <= 3 ? kind : 1) - 1];
}

graphWindowObj::graphWindowObj(Document& doc, Services services, double stopValue)
    : QWidget(nullptr, Qt::Window), doc_(doc), services_(std::move(services))
{
    setObjectName("graphWindowObj");
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    BuildMenu();
    layout->setMenuBar(menuBar_);
    // The stack must exist before BuildChart, which parents each chart view to it and adds the
    // view.
    stack_ = new QStackedWidget(this);
    layout->addWidget(stack_);
    for (int kind = 1; kind <= 3; ++kind)
        BuildChart(charts_[static_cast<std::size_t>(kind - 1)], kind, stopValue);
    redrawTimer_ = new QTimer(this);
    // Single shot, so RedrawChart starts it only when it is not already pending, and one Flush
    // serves all calls in between.
    redrawTimer_->setSingleShot(true);
    redrawTimer_->setInterval(kRedrawMs);
    connect(redrawTimer_, &QTimer::timeout, this, &graphWindowObj::Flush);
    // The per-trial chart until the owner shows the one asked for.
    kind_ = 1;
    setWindowTitle(ChartKind(1).WindowTitle);
    stack_->setCurrentWidget(Parts(ChartId::AoChart).view);
}

graphWindowObj::~graphWindowObj() = default;

void graphWindowObj::BuildMenu()
{
    menuBar_ = new QMenuBar(this);
    menuBar_->setObjectName("GraphMenuBar");
    struct Item {
        const char* menu;
        int id;
        const char* label;
    };
    // The tens digit of an id names the menu and the rest the item; MenuCommand decodes the ids
    // from these numbers.
    const Item items[] = {
        {"&Graph", 11, "&Per Trial Ao"},   {"&Graph", 12, "&Interval Ao"},
        {"&Graph", 13, "&Multi-run Ao"},   {"&Options", 21, "&Y-Axis Range..."},
        {"&Print", 32, "&Per Trial Ao"},   {"&Print", 33, "&Interval Ao"},
        {"&Print", 34, "&Multi-run Ao"},   {"&Print", 35, "&All Three"},
        {"&Help", 41, "&Graph Help"},
    };
    QMenu* menu = nullptr;
    QString current;
    // A new menu starts whenever the menu name changes, so the items of one menu must stay
    // adjacent here or a second menu of the same title appears.
    for (const Item& item : items) {
        if (current != item.menu) {
            current = item.menu;
            menu = menuBar_->addMenu(current);
        }
        QAction* action = menu->addAction(item.label);
        action->setObjectName(QString("GraphItem%1").arg(item.id));
        action->setProperty("id", item.id);
        const int id = item.id;
        // The label without its '&', e.g. "Per Trial Ao", becomes the action name given to Run.
        const std::string name = QString(item.label).remove(QLatin1Char('&')).toStdString();
        connect(action, &QAction::triggered, this,
                [this, id, name] { Run(name, [this, id] { MenuCommand(id); }); });
    }
}

void graphWindowObj::BuildChart(ChartParts& parts, int kind, double stopValue)
{
    parts.chart = new QChart();
    parts.chart->setTitle(ChartKind(kind).WindowTitle);
    parts.chart->legend()->setVisible(ChartKind(kind).DataSets > 1);
    parts.chart->legend()->setAlignment(Qt::AlignRight);
    parts.x = new QValueAxis(parts.chart);
    parts.x->setTitleText("Simulated time");
    parts.x->setRange(0.0, stopValue);
    parts.x->setLabelFormat("%g");
    parts.y = new QValueAxis(parts.chart);
    parts.y->setTitleText("Availability");
    // Every chart starts with the Y range stored in the document's companion data.
    ApplyYRange(*parts.y, doc_.Companion.AoGraphYMin, doc_.Companion.AoGraphYMax);
    parts.chart->addAxis(parts.x, Qt::AlignBottom);
    parts.chart->addAxis(parts.y, Qt::AlignLeft);
    // Only the first DataSets slots of series are filled; the other slots are left as they are and
    // are tested for null before use.
    for (int set = 1; set <= ChartKind(kind).DataSets; ++set) {
        auto* series = new QLineSeries(parts.chart);
        series->setName(DataSetName(kind, set));
        series->setPen(DataSetPen(kind, set));
        parts.chart->addSeries(series);
        series->attachAxis(parts.x);
        series->attachAxis(parts.y);
        parts.series[static_cast<std::size_t>(set - 1)] = series;
    }
    parts.view = new QChartView(parts.chart, stack_);
    parts.view->setRenderHint(QPainter::Antialiasing);
    parts.view->setObjectName(QString(ChartKind(kind).WindowTitle).remove(' '));
    // Right-clicks on the chart area reach eventFilter here, because the chart view's viewport
    // takes the mouse presses.
    parts.view->viewport()->installEventFilter(this);
    stack_->addWidget(parts.view);
}

void graphWindowObj::Open()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    // Without a primary screen, a 1024 x 768 area stands in for the placement.
    const QRect area = screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
    // Placed before it shows, so that it appears where it belongs.
    PlaceWindowFrame(*this, GraphWindowFrame(area));
    show();
}

void graphWindowObj::ShowKind(int kind)
{
    kind_ = kind;
    setWindowTitle(ChartKind(kind).WindowTitle);
    stack_->setCurrentWidget(Parts(ChartKind(kind).Chart).view);
    // The owner hears of every switch, whether from the menu, a right-click or a call from
    // outside.
    if (services_.KindShown)
        services_.KindShown(kind);
}

void graphWindowObj::Run(const std::string& action, const std::function<void()>& work)
{
    // Guard receives the action name and the work and decides how to run it; without it the work
    // runs at once.
    if (services_.Guard)
        services_.Guard(action, work);
    else
        work();
}

graphWindowObj::ChartParts& graphWindowObj::Parts(ChartId chart)
{
    return charts_[static_cast<std::size_t>(Index(chart))];
}

const graphWindowObj::ChartParts& graphWindowObj::Parts(ChartId chart) const
{
    return charts_[static_cast<std::size_t>(Index(chart))];
}

void graphWindowObj::ClearChartData(ChartId chart, int dataSet)
{
    ChartParts& parts = Parts(chart);
    // A data set outside 1 to 3, or one the chart lacks (e.g. set 2 of the interval chart), is
    // ignored.
    if (dataSet < 1 || dataSet > 3 || !parts.series[static_cast<std::size_t>(dataSet - 1)])
        return;
    parts.points[static_cast<std::size_t>(dataSet - 1)].clear();
    parts.dirty = true;
}

void graphWindowObj::AddChartPoint(ChartId chart, int dataSet, double x, double y)
{
    ChartParts& parts = Parts(chart);
    if (dataSet < 1 || dataSet > 3 || !parts.series[static_cast<std::size_t>(dataSet - 1)])
        return;
    // The point is only buffered here and appears on screen after RedrawChart and the following
    // Flush.
    parts.points[static_cast<std::size_t>(dataSet - 1)].append(QPointF(x, y));
    parts.dirty = true;
}

void graphWindowObj::RedrawChart(ChartId chart)
{
    // A running timer means a Flush is already due, and that Flush redraws every dirty chart, not
    // only this one.
    if (Parts(chart).dirty && !redrawTimer_->isActive())
        redrawTimer_->start();
}

void graphWindowObj::Flush()
{
    // Stopping the timer lets a direct call, as from PrintCharts, stand in for the pending one.
    redrawTimer_->stop();
    for (ChartParts& parts : charts_) {
        if (!parts.dirty)
            continue;
        parts.dirty = false;
        for (std::size_t set = 0; set < parts.series.size(); ++set)
            if (parts.series[set])
                parts.series[set]->replace(parts.points[set]);
    }
}

QChart* graphWindowObj::Chart(ChartId chart) const
{
    return Parts(chart).chart;
}

QLineSeries* graphWindowObj::Series(ChartId chart, int dataSet) const
{
    return dataSet >= 1 && dataSet <= 3 ? Parts(chart).series[static_cast<std::size_t>(dataSet - 1)]
                                        : nullptr;
}

QValueAxis* graphWindowObj::AxisY(ChartId chart) const
{
    return Parts(chart).y;
}

QValueAxis* graphWindowObj::AxisX(ChartId chart) const
{
    return Parts(chart).x;
}

QList<QPointF> graphWindowObj::Buffered(ChartId chart, int dataSet) const
{
    return dataSet >= 1 && dataSet <= 3 ? Parts(chart).points[static_cast<std::size_t>(dataSet - 1)]
                                        : QList<QPointF>();
}

void graphWindowObj::MenuCommand(int id)
{
    switch (id) {
    case 11:
    case 12:
    case 13:
        // Ids 11 to 13 map to kinds 1 to 3; ids 32 to 34 below map to kinds 1 to 3 the same way.
        ShowKind(id - 10);
        break;
    case 21:
        AskYAxisRange();
        break;
    case 32:
    case 33:
    case 34:
        PrintCharts({id - 31});
        break;
    case 35:
        PrintCharts({1, 2, 3});
        break;
    case 41:
        services_.Dialogs.ShowHelp("001");
        break;
    default:
        break;
    }
}

void graphWindowObj::SetYRange(double minimum, double maximum)
{
    // All three charts share one Y range.
    for (ChartParts& parts : charts_)
        ApplyYRange(*parts.y, minimum, maximum);
}

void graphWindowObj::AskYAxisRange()
{
    double minimum = doc_.Companion.AoGraphYMin;
    double maximum = doc_.Companion.AoGraphYMax;
    DialogContext context = services_.Dialogs;
    context.Parent = this;
    // A cancelled dialog leaves the document and the axes unchanged.
    if (!kelvor::AskYAxisRange(context, minimum, maximum))
        return;
    // Only a changed range goes into a DocumentEdit with SettingsChanged, so confirming the same
    // values does not record an edit.
    if (minimum != doc_.Companion.AoGraphYMin || maximum != doc_.Companion.AoGraphYMax) {
        DocumentEdit edit(doc_);
        doc_.Companion.AoGraphYMin = minimum;
        doc_.Companion.AoGraphYMax = maximum;
        edit.SettingsChanged();
    }
    SetYRange(doc_.Companion.AoGraphYMin, doc_.Companion.AoGraphYMax);
}

void graphWindowObj::PrintCharts(const std::vector<int>& kinds)
{
    // Brings the screen charts up to date; the pages themselves are drawn from the buffered
    // points.
    Flush();
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(QString::fromStdString(doc_.ModelName));
    if (services_.Setup)
        services_.Setup->ApplyTo(printer);
    // Landscape is set after the printer setup is applied, so the setup cannot change the
    // orientation.
    printer.setPageOrientation(QPageLayout::Landscape);
    const int pageCount = static_cast<int>(kinds.size());
    // PreparePrinter, when given, takes the place of the print dialog, and false from it cancels
    // printing.
    if (services_.PreparePrinter) {
        if (!services_.PreparePrinter(printer))
            return;
    } else if (!RunPrintDialog(printer, this, pageCount)) {
        return;
    }
    QPainter painter;
    for (int page = 1; page <= pageCount; ++page) {
        // Pages left out of the chosen range are skipped. For All Three with pages 2 to 3, only
        // the interval and multi-run charts print.
        if (!PageChosen(printer, page))
            continue;
        // The painter is begun on the first chosen page, so newPage falls only between printed
        // pages; if begin fails, nothing is printed.
        if (!painter.isActive()) {
            if (!painter.begin(&printer))
                return;
        } else {
            printer.newPage();
        }
        PaintChartPage(painter, kinds[static_cast<std::size_t>(page - 1)]);
    }
}

void graphWindowObj::PaintChartPage(QPainter& painter, int kind) const
{
    // A copy of the chart, shown whether or not the original is, laid out as on
    // a screen of 900 x 560 and scaled onto the page.
    const ChartParts& source = Parts(ChartKind(kind).Chart);
    // The scene takes ownership of the copied chart added to it and deletes it when the function
    // returns.
    QGraphicsScene scene;
    auto* copy = new QChart();
    copy->setTitle(source.chart->title());
    copy->legend()->setVisible(source.chart->legend()->isVisible());
    copy->legend()->setAlignment(Qt::AlignRight);
    QFont small("Times New Roman", 9, QFont::Bold);
    copy->setTitleFont(small);
    auto* x = new QValueAxis(copy);
    x->setRange(source.x->min(), source.x->max());
    x->setTitleText(source.x->titleText());
    x->setLabelFormat(source.x->labelFormat());
    auto* y = new QValueAxis(copy);
    // Passing the source range through ApplyYRange gives the copy the same grid and label
    // decimals.
    ApplyYRange(*y, source.y->min(), source.y->max());
    y->setTitleText(source.y->titleText());
    copy->addAxis(x, Qt::AlignBottom);
    copy->addAxis(y, Qt::AlignLeft);
    for (std::size_t set = 0; set < source.series.size(); ++set) {
        if (!source.series[set])
            continue;
        auto* series = new QLineSeries(copy);
        series->setName(source.series[set]->name());
        series->setPen(source.series[set]->pen());
        series->replace(source.points[set]);
        copy->addSeries(series);
        series->attachAxis(x);
        series->attachAxis(y);
    }
    scene.addItem(copy);
    const QSizeF chartSize(900, 560);
    copy->resize(chartSize);

    const QRect page = painter.viewport();
    // On a page 4800 pixels wide, one unit is 4.8 pixels: the title fills 20 to 70 units, the
    // chart x 50 to 950 and y 80 to 640, and the time stamp ends at 950 on 660 to 690.
    const double unit = page.width() / 1000.0; // the page is 1000 units wide
    painter.setFont(QFont("Times New Roman", 11, QFont::Bold));
    const QString title =
        QString::fromLatin1(ChartKind(kind).PrintTitlePrefix) + QString::fromStdString(doc_.ModelName);
    painter.drawText(QRectF(0, 20 * unit, page.width(), 50 * unit), Qt::AlignHCenter | Qt::AlignTop,
                     title);
    const QRectF target(50 * unit, 80 * unit, 900 * unit, 560 * unit);
    scene.render(&painter, target, QRectF(QPointF(0, 0), chartSize));
    painter.setFont(QFont("Times New Roman", 8));
    // The Now service, when set, replaces the clock for the time stamp.
    const QDateTime now = services_.Now ? services_.Now() : QDateTime::currentDateTime();
    painter.drawText(QRectF(0, 660 * unit, 950 * unit, 30 * unit), Qt::AlignRight | Qt::AlignTop,
                     DateTimeText(now));
}

bool graphWindowObj::eventFilter(QObject* watched, QEvent* event)
{
    // A right-press is consumed, so the chart view does not also handle it; other events go on as
    // usual.
    if (event->type() == QEvent::MouseButtonPress &&
        static_cast<QMouseEvent*>(event)->button() == Qt::RightButton) {
        ShowNextKind();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void graphWindowObj::mousePressEvent(QMouseEvent* event)
{
    // Covers right-clicks on the window outside the chart views; the event is passed on either
    // way.
    if (event->button() == Qt::RightButton)
        ShowNextKind();
    QWidget::mousePressEvent(event);
}

void graphWindowObj::ShowNextKind()
{
    // kind_ % 3 + 1 steps the kinds 1 → 2 → 3 → 1.
    Run("Next chart", [this] { ShowKind(kind_ % 3 + 1); });
}

void graphWindowObj::closeEvent(QCloseEvent* event)
{
    // The window goes only with the simulation screen.
    event->ignore();
}

} // namespace kelvor
