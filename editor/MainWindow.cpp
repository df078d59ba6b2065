#include "editor/MainWindow.h"

#include <QApplication>
#include <QCloseEvent>
#include <QTimer>
#include <QWindow>
#include <QGridLayout>
#include <QLabel>
#include <QMenuBar>
#include <QPainter>
#include <QScreen>
#include <QScrollBar>
#include <QStatusBar>
#include <QStyle>
#include <QStyleOption>

#include <algorithm>
#include <cstdint>
#include <cmath>
#include <numeric>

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

namespace {

// Splits `width` among `panes` in proportion to `weights` (all alike when
// they add up to nothing); each edge is rounded on its own, so the parts add
// up to `width`.
void Split(int width, const std::vector<int>& weights, const std::vector<std::size_t>& panes,
           std::vector<int>& widths)
{
    long long whole = 0;
    for (std::size_t i : panes)
        whole += std::max(0, weights[i]);
    const bool alike = whole == 0;
    if (alike)
        whole = static_cast<long long>(panes.size());
    long long upTo = 0;
    int edge = 0;
    for (std::size_t i : panes) {
        upTo += alike ? 1 : std::max(0, weights[i]);
        const int next = static_cast<int>(std::lround(static_cast<double>(width) * upTo / whole));
        widths[i] = next - edge;
        edge = next;
    }
}

// Whether a pane's text holds a figure.
bool HoldsFigures(const QString& text)
{
    return std::any_of(text.begin(), text.end(), [](QChar c) { return c.isDigit(); });
}

} // namespace

std::vector<int> StatusPaneWidths(int width, const std::vector<int>& shares,
                                  const std::vector<int>& needs, const std::vector<bool>& whole)
{
    const std::size_t n = shares.size();
    std::vector<int> widths(n, 0);
    width = std::max(0, width);
    long long needed = 0;
    for (int need : needs)
        needed += need;
    if (needed > width) {
        // Not every text fits: the panes kept whole (the figures) keep their
        // widths and the other words share what is left (by their widths).
        // With too little even for those kept whole, they keep their widths
        // from the first pane on as far as the width goes, and the later ones
        // are left out rather than show a figure cut short.
        std::vector<std::size_t> words;
        int left = width;
        bool full = false;
        for (std::size_t i = 0; i < n; ++i) {
            if (!whole[i]) {
                words.push_back(i);
            } else if (!full && needs[i] <= left) {
                widths[i] = needs[i];
                left -= needs[i];
            } else {
                full = true;
            }
        }
        Split(left, needs, words, widths);
        return widths;
    }
    // Each pane its share, but never less than its text: a pane whose share is
    // too small keeps its text's width, and the others share the rest.
    std::vector<bool> held(n, false);
    for (;;) {
        std::vector<std::size_t> free;
        int left = width;
        for (std::size_t i = 0; i < n; ++i) {
            if (held[i]) {
                widths[i] = needs[i];
                left -= needs[i];
            } else {
                free.push_back(i);
            }
        }
        Split(left, shares, free, widths);
        bool more = false;
        for (std::size_t i : free) {
            if (widths[i] < needs[i]) {
                held[i] = true;
                more = true;
            }
        }
        if (!more)
            return widths;
    }
}

// The status panes side by side across the status bar. Each pane has its share
// of the width, but is never narrower than its text (StatusPaneWidths). The row
// asks for no width of its own, so long texts never widen the window.
class MainWindow::PaneRow : public QWidget {
public:
    PaneRow(QWidget* parent, std::vector<int> shares)
        : QWidget(parent), shares_(std::move(shares)), least_(shares_.size(), 0),
          kept_(shares_.size(), false)
    {
        setObjectName(QStringLiteral("StatusPanes"));
        for (std::size_t i = 0; i < shares_.size(); ++i) {
            auto* pane = new QLabel(this);
            pane->setObjectName(QStringLiteral("StatusPane%1").arg(i));
            pane->setContentsMargins(kMargin, 0, kMargin, 0);
            panes_.push_back(pane);
        }
    }

    const std::vector<QLabel*>& Panes() const { return panes_; }

    // Pane `pane` is at least `width` wide inside its margins, whatever it
    // holds.
    void SetLeastWidth(std::size_t pane, int width)
    {
        least_[pane] = width;
        SetMargins(panes_[pane]->contentsMargins().left());
    }

    // Pane `pane` shows its words whole, as the figures are shown, where not
    // every text fits: the other words give way.
    void KeepWhole(std::size_t pane) { kept_[pane] = true; }

    // Places the panes for the width of the row and the texts they hold. Where
    // the texts do not fit with the panes' usual margins, the panes take
    // narrow ones first.
    void Arrange()
    {
        const int count = static_cast<int>(panes_.size());
        const int room = width() - (count > 1 ? kSpacing * (count - 1) : 0);
        std::vector<int> needs;
        for (int margin : {kMargin, kNarrowMargin}) {
            needs = Needs(margin);
            if (std::accumulate(needs.begin(), needs.end(), 0LL) <= room ||
                margin == kNarrowMargin) {
                SetMargins(margin);
                break;
            }
        }
        std::vector<bool> whole;
        for (std::size_t i = 0; i < panes_.size(); ++i)
            whole.push_back(kept_[i] || HoldsFigures(panes_[i]->text()));
        const std::vector<int> widths = StatusPaneWidths(room, shares_, needs, whole);
        int x = 0;
        for (int i = 0; i < count; ++i) {
            // A pane is never narrower than its minimum (the speed pane's
            // least width), even in a row too narrow for it.
            panes_[i]->setGeometry(x, 0, widths[i], height());
            x += panes_[i]->width() + kSpacing;
        }
        update();
    }

    QSize sizeHint() const override
    {
        int w = 0;
        int h = 0;
        for (const QLabel* pane : panes_) {
            const QSize hint = pane->sizeHint();
            w += std::max(hint.width(), pane->minimumWidth()) + kSpacing;
            h = std::max(h, hint.height());
        }
        return {w, h};
    }
    QSize minimumSizeHint() const override { return {0, sizeHint().height()}; }

protected:
    void resizeEvent(QResizeEvent* event) override
    {
        QWidget::resizeEvent(event);
        Arrange();
    }

    // The frame the status bar's style draws around each of its items.
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        for (const QLabel* pane : panes_) {
            if (pane->width() == 0)
                continue;
            QStyleOption option;
            option.initFrom(this);
            option.rect = pane->geometry().adjusted(-2, -1, 2, 1);
            option.state = QStyle::State_None;
            style()->drawPrimitive(QStyle::PE_FrameStatusBarItem, &option, &painter, pane);
        }
    }

private:
    // Between two panes, as the status bar spaces its items.
    static constexpr int kSpacing = 6;
    // Left and right of a pane's text; the narrow ones where space is short.
    static constexpr int kMargin = 6;
    static constexpr int kNarrowMargin = 1;

    // The width each pane needs with `margin` on either side of its text.
    std::vector<int> Needs(int margin) const
    {
        std::vector<int> needs;
        for (std::size_t i = 0; i < panes_.size(); ++i) {
            const QLabel* pane = panes_[i];
            const QString text = pane->text();
            const int content =
                std::max(least_[i], text.isEmpty() ? 0 : pane->fontMetrics().horizontalAdvance(text));
            needs.push_back(content > 0 ? content + 2 * (margin + pane->frameWidth()) : 0);
        }
        return needs;
    }

    void SetMargins(int margin)
    {
        for (std::size_t i = 0; i < panes_.size(); ++i) {
            QLabel* pane = panes_[i];
            if (pane->contentsMargins().left() != margin)
                pane->setContentsMargins(margin, 0, margin, 0);
            // A pane's minimum keeps its least width inside the margins it has.
            pane->setMinimumWidth(least_[i] > 0 ? least_[i] + 2 * (margin + pane->frameWidth()) : 0);
        }
    }

    std::vector<int> shares_;
    std::vector<int> least_; // per pane, 0: none
    std::vector<bool> kept_; // per pane: its words are kept whole
    std::vector<QLabel*> panes_;
};

void MainWindow::SetupStatusBar()
{
    QStatusBar* bar = statusBar();
    if (paneRow_) {
        bar->removeWidget(paneRow_);
        delete paneRow_;
        paneRow_ = nullptr;
    }
    panes_.clear();
    // Shares of the width: while simulating the ten panes' own, while editing
    // two equal ones.
    static const std::vector<int> simShares = {10, 20, 17, 11, 18, 12, 15, 13, 14, 13};
    paneRow_ = new PaneRow(bar, editor_.SimState.Simulating ? simShares : std::vector<int>{10, 10});
    panes_ = paneRow_->Panes();
    // The speed pane must show the whole speed: "Sim Speed : " and eight
    // characters, at the widest eight digits (a time slice of 10,000,000).
    // The run pane's words tell how the runs ended ("Simulation Abridged"):
    // they stay whole, and the heading of the last run's figures gives way.
    if (editor_.SimState.Simulating) {
        paneRow_->SetLeastWidth(0, SpeedPaneWidth(panes_[0]->fontMetrics()));
        paneRow_->KeepWhole(1);
    }
    bar->addWidget(paneRow_, 1);
    paneRow_->Arrange();
}

void MainWindow::SetStatusPane(int pane, const QString& text)
{
    if (pane < 0 || pane >= StatusPaneCount())
        return;
    QLabel* label = panes_[static_cast<std::size_t>(pane)];
    const QString old = label->text();
    if (text == old)
        return;
    label->setText(text);
    // The run counter and the figures change at every run: the panes move
    // only when a text's width changes (or it comes or goes, or holds digits
    // where it held none).
    const QFontMetrics metrics = label->fontMetrics();
    if (old.isEmpty() != text.isEmpty() || HoldsFigures(old) != HoldsFigures(text) ||
        metrics.horizontalAdvance(old) != metrics.horizontalAdvance(text))
        paneRow_->Arrange();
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
