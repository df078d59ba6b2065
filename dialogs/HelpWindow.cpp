#include "dialogs/HelpWindow.h"

#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QFileInfo>
#include <QKeySequence>
#include <QPointer>
#include <QScreen>
#include <QStyle>
#include <QTextBrowser>
#include <QToolBar>
#include <QVBoxLayout>

#include <algorithm>

#include "platform/qt/Services.h"
#include "platform/qt/WindowPlacement.h"

namespace kelvor {

namespace {

// The one help window of the program; it deletes itself when closed.
QPointer<HelpWindow>& OpenWindow()
{
    static QPointer<HelpWindow> window;
    return window;
}

const char* const kTitle = "KELVOR 4 Help";

} // namespace

HelpWindow::HelpWindow(QWidget* parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("HelpWindow"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QString::fromLatin1(kTitle));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* bar = new QToolBar(this);
    bar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    layout->addWidget(bar);
    browser_ = new QTextBrowser(this);
    browser_->setObjectName(QStringLiteral("HelpBrowser"));
    browser_->setOpenExternalLinks(true);
    layout->addWidget(browser_);

    back_ = bar->addAction(style()->standardIcon(QStyle::SP_ArrowBack), tr("&Back"));
    back_->setShortcut(QKeySequence::Back);
    forward_ = bar->addAction(style()->standardIcon(QStyle::SP_ArrowForward), tr("&Forward"));
    forward_->setShortcut(QKeySequence::Forward);
    contents_ = bar->addAction(style()->standardIcon(QStyle::SP_DirHomeIcon), tr("&Contents"));
    auto* close = new QAction(tr("Close"), this);
    close->setShortcut(QKeySequence::Close);
    addAction(close);
    back_->setEnabled(false);
    forward_->setEnabled(false);

    connect(back_, &QAction::triggered, browser_, &QTextBrowser::backward);
    connect(forward_, &QAction::triggered, browser_, &QTextBrowser::forward);
    connect(contents_, &QAction::triggered, this,
            [this] { ShowPage(HelpContentsPage(CurrentPage())); });
    connect(close, &QAction::triggered, this, &QWidget::close);
    connect(browser_, &QTextBrowser::backwardAvailable, back_, &QAction::setEnabled);
    connect(browser_, &QTextBrowser::forwardAvailable, forward_, &QAction::setEnabled);
    connect(browser_, &QTextBrowser::sourceChanged, this, &HelpWindow::PageChanged);

    resize(860, 760);
}

bool HelpWindow::ShowPage(const QString& path)
{
    const QFileInfo file(path);
    if (!file.isFile() || !file.isReadable())
        return false;
    browser_->setSource(QUrl::fromLocalFile(file.absoluteFilePath()));
    return true;
}

QString HelpWindow::CurrentPage() const
{
    return browser_->source().toLocalFile();
}

HelpWindow* HelpWindow::Current()
{
    return OpenWindow().data();
}

void HelpWindow::BelongTo(QWidget* host, QWidget* owner)
{
    owner_ = owner;
    if (parentWidget() == host)
        return;
    if (QWidget* old = parentWidget())
        old->removeEventFilter(this);
    // A window's place is that of its frame (pos()). Before it was ever shown
    // it opens a little below and right of its host's corner, with its title
    // bar in sight (a client place of (0, 0) would put the bar off screen),
    // and its frame on the host's screen, made smaller where the screen is.
    // Its frame is placed, not its own rectangle: where no framed window
    // tells the frame's margins yet (the main window maximised, no dialog),
    // the window is fitted again once its own frame is known.
    const QPoint place = pos();
    const QSize extent = size();
    QRect frame;
    if (!placed_) {
        const QScreen* screen = host ? host->screen() : this->screen();
        const QRect area = screen ? screen->availableGeometry() : QRect();
        frame = HelpWindowFrame(area, host ? host->frameGeometry() : QRect(area.topLeft(), QSize()),
                                extent.grownBy(PlacementMargins(*this)));
    }
    const bool shown = isVisible();
    setParent(host, Qt::Window);
    if (placed_) {
        resize(extent);
        move(place);
    } else {
        PlaceWindowFrame(*this, frame);
    }
    placed_ = true;
    if (host && host != owner)
        host->installEventFilter(this);
    if (shown)
        show();
}

bool HelpWindow::eventFilter(QObject* watched, QEvent* event)
{
    // The dialog the window belonged to has ended: the window stays, over the
    // main window.
    if (watched == parentWidget() && event->type() == QEvent::Hide && owner_ &&
        watched != owner_.data())
        BelongTo(owner_.data(), owner_.data());
    return QWidget::eventFilter(watched, event);
}

void HelpWindow::PageChanged(const QUrl& page)
{
    const QString title = browser_->documentTitle();
    setWindowTitle(title.isEmpty() ? QString::fromLatin1(kTitle) : title);
    contents_->setEnabled(QFileInfo::exists(HelpContentsPage(page.toLocalFile())));
}

QRect HelpWindowFrame(const QRect& area, const QRect& host, const QSize& frame)
{
    const QPoint corner = host.topLeft() + QPoint(40, 40);
    if (!area.isValid())
        return {corner, frame};
    // As large as asked where the screen has room right of and below the
    // corner; else smaller, down to half the screen, and then moved in.
    const auto fit = [](int wanted, int room, int whole) {
        return std::clamp(room, std::min(wanted, whole / 2), std::min(wanted, whole));
    };
    const QSize size(fit(frame.width(), area.right() + 1 - corner.x(), area.width()),
                     fit(frame.height(), area.bottom() + 1 - corner.y(), area.height()));
    return {QPoint(std::clamp(corner.x(), area.left(), area.right() + 1 - size.width()),
                   std::clamp(corner.y(), area.top(), area.bottom() + 1 - size.height())),
            size};
}

QString HelpContentsPage(const QString& page)
{
    QString folder = QFileInfo(page).path();
    if (QFileInfo(folder).fileName() == QLatin1String("dboxhelp"))
        folder = QFileInfo(folder).path();
    return folder + QStringLiteral("/help000.htm");
}

bool ShowInHelpWindow(const QString& path, QWidget* owner)
{
    // A modal dialog takes all input but that of its own windows.
    QWidget* host = QApplication::activeModalWidget();
    if (!host)
        host = owner;
    QPointer<HelpWindow>& window = OpenWindow();
    const bool made = !window;
    if (made)
        window = new HelpWindow();
    window->BelongTo(host, owner);
    if (!window->ShowPage(path)) {
        if (made)
            delete window.data();
        return false;
    }
    window->show();
    window->raise();
    window->activateWindow();
    return true;
}

void OpenHelpPage(HelpOpener* desktop, const QString& path, QWidget* owner,
                  std::function<void()> unshown)
{
    QPointer<QWidget> keptOwner(owner);
    auto inOwnWindow = [path, keptOwner, unshown] {
        if (!ShowInHelpWindow(path, keptOwner.data()) && unshown)
            unshown();
    };
    if (!desktop || !desktop->OpenPage(path, inOwnWindow))
        inOwnWindow();
}

} // namespace kelvor
