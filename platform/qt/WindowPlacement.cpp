#include "platform/qt/WindowPlacement.h"

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QEvent>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <cmath>

namespace kelvor {

namespace {

// How often and how long a placed window's frame is watched.
constexpr int kWatchIntervalMs = 50;
constexpr int kWatchForMs = 3000;

const char* const kKeeperName = "kelvorFrameKeeper";

int Round(double v)
{
    return static_cast<int>(std::lround(v));
}

bool NormalState(const QWidget& w)
{
    return !(w.windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen | Qt::WindowMinimized));
}

// The margins the window system reports for the window as it is now framed;
// none before it has a native window.
QMargins OwnMargins(const QWidget& window)
{
    const QWindow* handle = window.windowHandle();
    return handle && handle->handle() ? handle->frameMargins() : QMargins();
}

// Keeps a window at the outer frame it was given while the window manager
// frames it: places it again when its own frame margins differ from the ones
// it was placed by.
class FrameKeeper : public QObject {
public:
    explicit FrameKeeper(QWidget& window) : QObject(&window), window_(window)
    {
        setObjectName(QLatin1String(kKeeperName));
        window.installEventFilter(this);
        timer_.setInterval(kWatchIntervalMs);
        connect(&timer_, &QTimer::timeout, this, [this] { Check(); });
    }

    static FrameKeeper& Of(QWidget& window)
    {
        if (auto* keeper = window.findChild<QObject*>(QLatin1String(kKeeperName),
                                                      Qt::FindDirectChildrenOnly))
            return *static_cast<FrameKeeper*>(keeper);
        return *new FrameKeeper(window);
    }

    void Place(const QRect& frame)
    {
        frame_ = frame;
        Apply(PlacementMargins(window_));
        placed_ = true;
        WatchHandle();
        if (window_.isVisible())
            Watch();
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (!placed_)
            return QObject::eventFilter(watched, event);
        switch (event->type()) {
        case QEvent::Show:
            WatchHandle();
            Watch();
            break;
        case QEvent::Expose: // the window manager has mapped it, framed by now
            Watch();
            break;
        case QEvent::Hide:
            timer_.stop();
            break;
        case QEvent::Move:
        case QEvent::Resize:
        case QEvent::WindowStateChange:
            if (timer_.isActive())
                CheckSoon();
            break;
        default:
            break;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    void Apply(const QMargins& margins)
    {
        used_ = margins;
        if (margins.isNull()) {
            // No frame known: a window moved before it has a native window
            // is placed by its frame's corner once framed, so only its size
            // waits for the margins.
            window_.resize(frame_.size());
            window_.move(frame_.topLeft());
        } else {
            window_.setGeometry(ClientForFrame(frame_, margins));
        }
    }

    // The native window tells of its exposure, which follows its framing.
    void WatchHandle()
    {
        QWindow* handle = window_.windowHandle();
        if (handle && handle != handle_) {
            handle_ = handle;
            handle->installEventFilter(this);
        }
    }

    // Watches the frame for a while from now: the window manager frames a
    // window some time after it is shown, and the frame margins reach Qt
    // without an event of their own.
    void Watch()
    {
        since_.start();
        timer_.start();
        CheckSoon();
    }

    // After the event at hand is through: placing from inside a geometry
    // event would nest another one.
    void CheckSoon()
    {
        QTimer::singleShot(0, this, [this] { Check(); });
    }

    void Check()
    {
        if (!timer_.isActive())
            return;
        if (since_.elapsed() > kWatchForMs) {
            timer_.stop();
            return;
        }
        // A window maximised meanwhile has been placed by someone else.
        if (!window_.isVisible() || !NormalState(window_))
            return;
        const QMargins own = OwnMargins(window_);
        if (!own.isNull() && own != used_) {
            Apply(own);
            since_.start();
        }
    }

    QWidget& window_;
    QPointer<QWindow> handle_;
    QRect frame_;
    QMargins used_;
    bool placed_ = false;
    QTimer timer_;
    QElapsedTimer since_;
};

// Shows whether a dialog was shown during a run, and where its frame was and
// how large the dialog was when it went.
class ShowWatch : public QObject {
public:
    explicit ShowWatch(QDialog& dialog) : dialog_(&dialog) { dialog.installEventFilter(this); }
    ~ShowWatch() override
    {
        if (dialog_)
            dialog_->removeEventFilter(this);
    }

    bool Shown() const { return shown_; }
    QPoint LastPlace() const { return place_; }
    QSize LastSize() const { return size_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == dialog_ && event->type() == QEvent::Show) {
            shown_ = true;
        } else if (watched == dialog_ && event->type() == QEvent::Hide && shown_) {
            place_ = dialog_->pos();
            size_ = dialog_->size();
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QPointer<QDialog> dialog_;
    bool shown_ = false;
    QPoint place_;
    QSize size_;
};

} // namespace

QRect PercentFrame(const QRect& area, double width, double height, double left, double below)
{
    const double w = area.width();
    const double h = area.height();
    const int x0 = area.x() + Round(w * left / 100.0);
    const int x1 = area.x() + Round(w * (left + width) / 100.0);
    const int bottom = area.y() + area.height(); // just below the area
    const int y1 = bottom - Round(h * below / 100.0);
    const int y0 = bottom - Round(h * (below + height) / 100.0);
    return QRect(x0, y0, x1 - x0, y1 - y0);
}

QRect ClientForFrame(const QRect& frame, const QMargins& margins)
{
    return frame.marginsRemoved(margins);
}

QSizeF FramePercent(const QSize& client, const QMargins& margins, const QRect& area)
{
    const QSize frame = client.grownBy(margins);
    return QSizeF(100.0 * frame.width() / area.width(), 100.0 * frame.height() / area.height());
}

QSize ClientSizeForPercent(const QRect& area, double width, double height, const QMargins& margins)
{
    return PercentFrame(area, width, height, 0.0, 0.0).size().shrunkBy(margins);
}

QMargins PlacementMargins(const QWidget& window)
{
    const QMargins own = OwnMargins(window);
    if (!own.isNull())
        return own;
    for (const QWidget* other : QApplication::topLevelWidgets()) {
        if (other == &window || !other->isVisible() || !NormalState(*other) ||
            other->windowFlags().testFlag(Qt::FramelessWindowHint))
            continue;
        const Qt::WindowType type = other->windowType();
        if (type != Qt::Window && type != Qt::Dialog)
            continue;
        const QMargins theirs = OwnMargins(*other);
        if (!theirs.isNull())
            return theirs;
    }
    return {};
}

void PlaceWindowFrame(QWidget& window, const QRect& frame)
{
    FrameKeeper::Of(window).Place(frame);
}

int RunKeepingPlace(QDialog& dialog, const std::function<int(QDialog&)>& run)
{
    int result = 0;
    bool shown = false;
    QPoint place;
    QSize size;
    {
        ShowWatch watch(dialog);
        result = run(dialog);
        shown = watch.Shown();
        place = watch.LastPlace();
        size = watch.LastSize();
    }
    // Placed and sized by the program from now on: until then Qt centres a
    // dialog over its parent and gives it its size hint at every showing, and
    // one shown again gets a new native window whose frame lands a title bar
    // lower than the one asked for.
    if (shown && !dialog.isVisible()) {
        dialog.move(place);
        dialog.resize(size);
    }
    return result;
}

} // namespace kelvor
