#pragma once
// The program's own help window: a browser over the help pages, used when the
// desktop cannot show a page itself. Links between the pages work in it, with
// Back, Forward and Contents.

#include <QPointer>
#include <QRect>
#include <QString>
#include <QUrl>
#include <QWidget>

#include <functional>

class QAction;
class QTextBrowser;

namespace kelvor {

class HelpOpener;

class HelpWindow : public QWidget {
    Q_OBJECT
public:
    explicit HelpWindow(QWidget* parent = nullptr);

    // Shows the page (a local file); false when it cannot be read.
    bool ShowPage(const QString& path);

    QTextBrowser* Browser() const { return browser_; }
    // The file shown now.
    QString CurrentPage() const;

    // The help window that is open, or null.
    static HelpWindow* Current();

    // Puts the window over `host` (a modal dialog, so that the window takes
    // input while the dialog runs, or the main window); when a dialog host is
    // hidden the window goes back to `owner` and stays open.
    void BelongTo(QWidget* host, QWidget* owner);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void PageChanged(const QUrl& page);

    QPointer<QWidget> owner_;
    bool placed_ = false; // BelongTo has given it a place

    QTextBrowser* browser_ = nullptr;
    QAction* back_ = nullptr;
    QAction* forward_ = nullptr;
    QAction* contents_ = nullptr;
};

// The outer frame of a help window opened over a window whose frame is `host`:
// a little below and right of the host's corner and `frame` large where the
// screen area `area` has room for that; else smaller, down to half the area,
// and moved inside it (no area: as asked).
QRect HelpWindowFrame(const QRect& area, const QRect& host, const QSize& frame);

// The contents page of the help folder that holds `page` (help/help000.htm
// beside a main page, or one folder up from a dialog page).
QString HelpContentsPage(const QString& page);

// Shows the page in the program's help window, opening it when needed. While
// a modal dialog runs, the window belongs to that dialog so that it takes
// input; otherwise to `owner`. False when the page cannot be read.
bool ShowInHelpWindow(const QString& path, QWidget* owner);

// Opens a help page: with the desktop's viewer through `desktop` (null: none),
// and in the program's help window when no viewer starts or the viewer gives
// up. `unshown` is called when even the help window cannot show the page.
void OpenHelpPage(HelpOpener* desktop, const QString& path, QWidget* owner,
                  std::function<void()> unshown);

} // namespace kelvor
