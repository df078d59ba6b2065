#pragma once
// The main window: the diagram view with its two scroll bars, the one menu bar
// (the editor's and the simulation's menus are swapped inside it) and the
// status bar with its panes.

#include <QAbstractNativeEventFilter>
#include <QMainWindow>
#include <QString>

#include <memory>
#include <vector>

#include "editor/DiagramView.h"

class QFontMetrics;
class QLabel;
class QScrollBar;

namespace kelvor {

class Editor;
class DiagramScene;
class DiagramView;

// Whether a native event of the window system says that the window with the
// native id `window` was destroyed (an X11 DestroyNotify for it).
bool IsWindowDestroyedEvent(const QByteArray& eventType, const void* message, quintptr window);

// The width (pixels, without the pane's margins) that the speed pane needs
// for the widest speed the options allow.
int SpeedPaneWidth(const QFontMetrics& metrics);

// The widths of status panes that share `width` pixels by their `shares`: each
// pane its share where every text fits it. A pane whose text `needs` more than
// its share gets what its text needs, and the others share the rest by their
// shares, none below its own need. Where the texts together need more than
// `width`, the panes to be kept `whole` (those that hold figures, and words
// that must not be cut) get their needs and the others share what is left by
// their needs; with too little even for those, they get their needs from the
// first pane on as far as `width` goes, and the later ones none (a figure is
// never cut short).
std::vector<int> StatusPaneWidths(int width, const std::vector<int>& shares,
                                  const std::vector<int>& needs, const std::vector<bool>& whole);

// What the scroll bars show: whether they are shown, and their fractions.
struct ScrollState : ScrollFractions {
    bool Shown = false;
};

class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    explicit MainWindow(Editor& editor);
    ~MainWindow() override;

    Editor& Owner() { return editor_; }
    DiagramScene* Scene() const { return scene_; }
    DiagramView* View() const { return view_; }

    // Window title.
    void SetTitle(const QString& title) { setWindowTitle(title); }

    // ---- status bar ----------------------------------------------------------------
    // Two panes while editing, ten (0..9) while simulating.
    void SetupStatusBar();
    void SetStatusPane(int pane, const QString& text);
    QString StatusPaneText(int pane) const;
    int StatusPaneCount() const { return static_cast<int>(panes_.size()); }

    // ---- view ------------------------------------------------------------------------
    // Switches both scroll bars on or off.
    void SetScrollBarsShown(bool shown);
    // Thumbs, steps and positions from the document's zoom and view origin.
    void UpdateScrollBars();
    // The user moved a scroll bar: x and y are the new positions (0..1, y from the
    // top).
    void Scrolled(double x, double y);
    // Applies the editor's view (zoom and origin) to the view's transform.
    void ApplyView();
    ScrollState Scroll() const { return scroll_; }

    // The window size changed: keeps width and height equal in per cent of the
    // screen (a change of the width wins; changes of 1 or less are not followed).
    void Resized();
    // The size last applied, per cent of the screen (100 at the start).
    double WindowWidth() const { return windowWidth_; }
    double WindowHeight() const { return windowHeight_; }

    // Wait cursor on or off.
    void SetWaitCursor(bool wait);

    // The window system destroyed the window without a close request (another
    // program took it away): the close request runs as for the close box, and
    // the program ends when it goes through; when it does not (cancelled,
    // simulating), the window is made anew and shown again.
    void NativeWindowDestroyed();

protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    class DestroyWatch;
    class PaneRow;

    void OnScrollBarMoved();

    Editor& editor_;
    DiagramScene* scene_ = nullptr;
    DiagramView* view_ = nullptr;
    QScrollBar* hBar_ = nullptr;
    QScrollBar* vBar_ = nullptr;
    PaneRow* paneRow_ = nullptr;
    std::vector<QLabel*> panes_;
    ScrollState scroll_;
    bool settingBars_ = false; // no Scrolled while the program moves the bars
    double windowWidth_ = 100.0;
    double windowHeight_ = 100.0;
    std::unique_ptr<DestroyWatch> destroyWatch_;
};

} // namespace kelvor
