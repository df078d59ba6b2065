#include "editor/MainWindow.h"

#include <QApplication>
#include <QCloseEvent>
#include <QTimer>
#include <QWindow>
#include <QGridLayout>
#include <QLabel>
#include <QMenuBar>
#include <QScreen>
#include <QScrollBar>
#include <QStatusBar>

#include <algorithm>
#include <cstdint>
#include <cmath>

#include "editor/DiagramScene.h"
#include "editor/DiagramView.h"
#include "editor/Editor.h"
#include "platform/qt/WindowPlacement.h"

namespace kelvor {

namespace {

// Scroll bars work in whole steps; fractions of the world map onto this range.
constexpr int ScrollUnits = 10000;

int Units(double fraction)
{
    return static_cast<int>(std::lround(fraction * ScrollUnits));
}

// The X11 protocol's DestroyNotify event, as the xcb platform hands it to
// native event filters: the type code (the high bit marks a sent event) and,
// after the sequence number, the window whose events are reported and the
// window destroyed.
constexpr unsigned char kXDestroyNotify = 17;
struct XDestroyNotify {
    std::uint8_t responseType;
    std::uint8_t pad;
    std::uint16_t sequence;
    std::uint32_t event;
    std::uint32_t window;
};

} // namespace

bool IsWindowDestroyedEvent(const QByteArray& eventType, const void* message, quintptr window)
{
    if (!message || window == 0 || eventType != "xcb_generic_event_t")
        return false;
    const auto* e = static_cast<const XDestroyNotify*>(message);
    return (e->responseType & 0x7F) == kXDestroyNotify && e->window == window;
}

// Watches the application's native events for the destruction of the main
// window's native window.
class MainWindow::DestroyWatch : public QAbstractNativeEventFilter {
public:
    explicit DestroyWatch(MainWindow& window) : window_(window)
    {
        QCoreApplication::instance()->installNativeEventFilter(this);
    }
    ~DestroyWatch() override
    {
        if (QCoreApplication* app = QCoreApplication::instance())
            app->removeNativeEventFilter(this);
    }
    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) override
    {
        // internalWinId is 0 once Qt has destroyed the window itself.
        if (IsWindowDestroyedEvent(eventType, message, window_.internalWinId()))
            QTimer::singleShot(0, &window_, [w = &window_] { w->NativeWindowDestroyed(); });
        return false;
    }

private:
    MainWindow& window_;
};

MainWindow::MainWindow(Editor& editor) : editor_(editor)
{
    setObjectName(QStringLiteral("mainWindowObj"));
    menuBar(); // the one menu bar, filled by the menu code

    scene_ = new DiagramScene(this);
    auto* central = new QWidget(this);
    auto* grid = new QGridLayout(central);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(0);
    view_ = new DiagramView(central);
    view_->setScene(scene_);
    hBar_ = new QScrollBar(Qt::Horizontal, central);
    vBar_ = new QScrollBar(Qt::Vertical, central);
    hBar_->setObjectName(QStringLiteral("HorizontalScrollBar"));
    vBar_->setObjectName(QStringLiteral("VerticalScrollBar"));
    grid->addWidget(view_, 0, 0);
    grid->addWidget(vBar_, 0, 1);
    grid->addWidget(hBar_, 1, 0);
    setCentralWidget(central);
    SetScrollBarsShown(false);

    connect(hBar_, &QScrollBar::valueChanged, this, [this] { OnScrollBarMoved(); });
    connect(vBar_, &QScrollBar::valueChanged, this, [this] { OnScrollBarMoved(); });
    connect(view_, &DiagramView::ViewportResized, this, [this] { ApplyView(); });
    connect(view_, &DiagramView::WheelScroll, this, [this](int vertical, int horizontal) {
        if (!scroll_.Shown || editor_.SimState.Simulating)
            return;
        if (vertical)
            vBar_->setValue(vBar_->value() + vertical * vBar_->singleStep());
        if (horizontal)
            hBar_->setValue(hBar_->value() + horizontal * hBar_->singleStep());
    });

    resize(1280, 860);
    setMinimumSize(480, 360);
    if (QCoreApplication::instance())
        destroyWatch_ = std::make_unique<DestroyWatch>(*this);
}

MainWindow::~MainWindow()
{
    // Items refer to the document; let the scene drop them first.
    scene_->SetDocument(nullptr);
}

// ---- status bar ------------------------------------------------------------------------

int SpeedPaneWidth(const QFontMetrics& metrics)
{
    int widest = 0;
    for (const char* text : {"Sim Speed : 00000000", "Sim Speed: 00000000"})
        widest = std::max(widest, metrics.horizontalAdvance(QString::fromLatin1(text)));
    // What the digits' widths leave for the style's own margins.
    return widest + metrics.averageCharWidth();
}

void MainWindow::SetupStatusBar()
{
    QStatusBar* bar = statusBar();
    for (QLabel* pane : panes_) {
        bar->removeWidget(pane);
        delete pane;
    }
    panes_.clear();
    static const int simWidths[10] = {10, 20, 17, 11, 18, 12, 15, 13, 14, 13};
    const int count = editor_.SimState.Simulating ? 10 : 2;
    for (int i = 0; i < count; ++i) {
        auto* pane = new QLabel(bar);
        pane->setObjectName(QStringLiteral("StatusPane%1").arg(i));
        pane->setContentsMargins(6, 0, 6, 0);
        int width = (editor_.SimState.Simulating ? simWidths[i] : 10) * 6;
        // The speed pane is narrow by its share but must show the whole
        // speed: "Sim Speed : " and eight characters, at the widest eight
        // digits (a time slice of 10,000,000).
        if (editor_.SimState.Simulating && i == 0)
            width = std::max(width, SpeedPaneWidth(pane->fontMetrics()) +
                                        pane->contentsMargins().left() +
                                        pane->contentsMargins().right());
        pane->setMinimumWidth(width);
        bar->addWidget(pane, editor_.SimState.Simulating ? simWidths[i] : 1);
        panes_.push_back(pane);
    }
}

void MainWindow::SetStatusPane(int pane, const QString& text)
{
    if (pane >= 0 && pane < StatusPaneCount())
        panes_[static_cast<std::size_t>(pane)]->setText(text);
}

QString MainWindow::StatusPaneText(int pane) const
{
    if (pane >= 0 && pane < StatusPaneCount())
        return panes_[static_cast<std::size_t>(pane)]->text();
    return QString();
}

// ---- view ------------------------------------------------------------------------------

void MainWindow::SetScrollBarsShown(bool shown)
{
    scroll_.Shown = shown;
    hBar_->setVisible(shown);
    vBar_->setVisible(shown);
}

void MainWindow::UpdateScrollBars()
{
    const CompanionSettings& view = editor_.Doc().Companion;
    const ScrollFractions f = ScrollFractionsFor(view.Zoom, view.ViewOriginX, view.ViewOriginY);
    static_cast<ScrollFractions&>(scroll_) = f;

    settingBars_ = true;
    const auto apply = [](QScrollBar* bar, double thumb, double step, double position) {
        const int page = std::clamp(Units(thumb), 1, ScrollUnits);
        bar->setRange(0, ScrollUnits - page);
        bar->setPageStep(page);
        bar->setSingleStep(std::max(1, Units(step)));
        bar->setValue(Units(position)); // the bar keeps it within its range
    };
    apply(hBar_, f.HorizontalThumb, f.HorizontalStep, f.HorizontalPosition);
    apply(vBar_, f.VerticalThumb, f.VerticalStep, f.VerticalPosition);
    settingBars_ = false;
}

void MainWindow::OnScrollBarMoved()
{
    if (settingBars_)
        return;
    Scrolled(static_cast<double>(hBar_->value()) / ScrollUnits,
             static_cast<double>(vBar_->value()) / ScrollUnits);
}

void MainWindow::Scrolled(double x, double y)
{
    if (editor_.SimState.Simulating)
        return;
    CompanionSettings& view = editor_.Doc().Companion;
    view.ViewOriginX = WorldWidth * x;
    view.ViewOriginY = WorldHeight - WorldHeight * y;
    scroll_.HorizontalPosition = x;
    scroll_.VerticalPosition = y;
    ApplyView();
    update();
}

void MainWindow::ApplyView()
{
    const CompanionSettings& view = editor_.Doc().Companion;
    const double zoom = view.Zoom > 0.0 ? view.Zoom : 24.0;
    const double k = editor_.ViewHeightFactor() > 0.0 ? editor_.ViewHeightFactor() : 12.75;
    const QSize vp = view_->viewport()->size();
    // The visible part of the world keeps its proportions: the whole zoom width
    // and the visible height both fit.
    const double byWidth = std::max(1, vp.width()) / (1.004 * zoom);
    const double byHeight = std::max(1, vp.height()) / VisibleHeight(zoom, k);
    const double scale = std::min(byWidth, byHeight);
    view_->ShowWorld(view.ViewOriginX, view.ViewOriginY, scale);
}

void MainWindow::Resized()
{
    if (editor_.SimState.Simulating)
        return;
    // A maximised or full-screen window keeps the size the desktop gives it.
    if (isMaximized() || isFullScreen() || !isVisible())
        return;
    const QScreen* s = screen();
    if (!s)
        return;
    const QRect avail = s->availableGeometry();
    if (avail.width() <= 0 || avail.height() <= 0)
        return;
    // Per cent of the screen are those of the outer frame, title bar included.
    const QMargins margins = PlacementMargins(*this);
    const QSizeF percent = FramePercent(size(), margins, avail);
    const ResizeDecision d = ResizeRule(percent.width(), percent.height(), windowWidth_, windowHeight_);
    if (d.Changed) {
        windowWidth_ = windowHeight_ = d.Size;
        resize(ClientSizeForPercent(avail, d.Size, d.Size, margins));
    }
    update();
}

void MainWindow::resizeEvent(QResizeEvent* event)
{
    QMainWindow::resizeEvent(event);
    Resized();
}

void MainWindow::SetWaitCursor(bool wait)
{
    if (wait)
        setCursor(Qt::WaitCursor);
    else
        unsetCursor();
}

void MainWindow::NativeWindowDestroyed()
{
    if (editor_.Closed)
        return;
    if (editor_.CloseRequested())
        return;
    // Kept: Qt still holds the old native window and takes the window as
    // shown; it lets go of both, and showing makes a new one.
    hide();
    if (QWindow* handle = windowHandle())
        handle->destroy();
    show();
}

void MainWindow::closeEvent(QCloseEvent* event)
{
    if (editor_.Closed || editor_.CloseRequested())
        event->accept();
    else
        event->ignore();
}

} // namespace kelvor
