#include "editor/SimPalette.h"

#include <QAction>
#include <QEvent>
#include <QFile>
#include <QHash>
#include <QIcon>
#include <QLabel>
#include <QPainter>
#include <QSvgRenderer>
#include <QToolBar>

#include "editor/DiagramView.h"
#include "editor/MainWindow.h"

namespace kelvor {

namespace {

// What a palette button shows and does in one of its roles.
struct ButtonRole {
    const char* picture; // without the size letter
    const char* tip;
    SimCommand command;
};

// The palettes' buttons. The early and abort buttons have a second role once
// the runs are over (return to the editor, exit the program), which their
// picture tells.
struct ButtonRow {
    int id;
    const char* name;
    bool checkable;
    ButtonRole running;
    ButtonRole over;
};

constexpr ButtonRole kPause{"pausebut", "Pause or resume the simulation",
                            SimCommand::PauseOrResume};
constexpr ButtonRole kView{"viewbut", "Show or hide the results", SimCommand::ViewOrHide};
constexpr ButtonRole kPrint{"prntbut", "Print the results", SimCommand::Print};
constexpr ButtonRole kHelp{"helpbut", "Simulation help", SimCommand::Help};
constexpr ButtonRole kSlow{"slowbut", "Slower", SimCommand::Slower};
constexpr ButtonRole kFast{"fastbut", "Faster", SimCommand::Faster};

const ButtonRow kButtons[] = {
    {901, "PauseButton", true, kPause, kPause},
    {902, "EarlyButton", false, {"stopbut", "End the runs early", SimCommand::EarlyEnd},
     {"retnbut", "Return to the editor", SimCommand::Return}},
    {903, "AbortButton", false, {"abrtbut", "Abort the simulation", SimCommand::Abort},
     {"exitbut", "Exit the program", SimCommand::Exit}},
    {904, "ViewButton", true, kView, kView},
    {905, "PrintButton", false, kPrint, kPrint},
    {906, "HelpButton", false, kHelp, kHelp},
    {907, "SlowButton", false, kSlow, kSlow},
    {908, "FastButton", false, kFast, kFast},
};

constexpr int kLargeButton = 40;
constexpr int kSmallButton = 22;
// Size of the face picture and its distance from the view's top-left corner.
constexpr int kFaceSize = 56;
constexpr int kFaceMargin = 8;

QPixmap RenderSvg(const QString& path, int size)
{
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QSvgRenderer renderer(path);
    if (renderer.isValid()) {
        QPainter painter(&pixmap);
        renderer.render(&painter);
    }
    return pixmap;
}

QString ImagePath(const QString& name)
{
    return QStringLiteral(":/images/%1.svg").arg(name);
}

// The palette and face pictures, drawn once for the life of the main window
// and shared by every simulation. Icons made anew for each simulation would
// each leave their scaled and greyed copies in the application's pixmap
// cache, which then grows from one simulation to the next.
class SimPictures : public QObject {
public:
    explicit SimPictures(QObject* parent) : QObject(parent) {}

    static SimPictures& Of(QWidget& window)
    {
        for (QObject* child : window.children())
            if (auto* pictures = dynamic_cast<SimPictures*>(child))
                return *pictures;
        return *new SimPictures(&window);
    }

    const QIcon& Icon(const QString& picture, int size)
    {
        const QString key = picture + QLatin1Char('/') + QString::number(size);
        auto it = icons_.find(key);
        if (it == icons_.end()) {
            QIcon icon;
            icon.addPixmap(RenderSvg(ImagePath(picture), size * 2));
            it = icons_.insert(key, icon);
        }
        return *it;
    }

    const QPixmap& Picture(const QString& name, int size)
    {
        const QString key = name + QLatin1Char('/') + QString::number(size);
        auto it = pictures_.find(key);
        if (it == pictures_.end())
            it = pictures_.insert(key, RenderSvg(ImagePath(name), size));
        return *it;
    }

private:
    QHash<QString, QIcon> icons_;
    QHash<QString, QPixmap> pictures_;
};

// Shows a button's picture and tip in one of its roles.
void ShowRole(QWidget& window, QAction& button, const ButtonRole& role, bool small)
{
    const QString picture = QString::fromLatin1(role.picture);
    const QString named = picture + (small ? "s" : "b");
    if (button.property("picture").toString() == named)
        return;
    button.setProperty("picture", named);
    button.setIcon(SimPictures::Of(window).Icon(picture, small ? kSmallButton : kLargeButton));
    button.setToolTip(QString::fromLatin1(role.tip));
}

} // namespace

// ---- the palettes ------------------------------------------------------------------------

SimPalette::SimPalette(MainWindow& window, SimPick pick) : window_(window), pick_(std::move(pick))
{
    big_ = Build(false);
    small_ = Build(true);
}

SimPalette::~SimPalette()
{
    delete big_;
    delete small_;
}

QToolBar* SimPalette::Build(bool small)
{
    auto* bar = new QToolBar(&window_);
    bar->setObjectName(small ? "SmallToolBar" : "BigToolBar");
    bar->setMovable(false);
    const int size = small ? kSmallButton : kLargeButton;
    bar->setIconSize(QSize(size, size));
    for (const ButtonRow& row : kButtons) {
        QAction* button = bar->addAction(QString::fromLatin1(row.running.tip));
        button->setObjectName(row.name);
        button->setProperty("id", row.id);
        button->setCheckable(row.checkable);
        // Built with its pictures: a button without one shows its text, and a
        // palette of text buttons lays out (and paints) otherwise.
        ShowRole(window_, *button, row.running, small);
        connect(button, &QAction::triggered, this, [this, &row] {
            const ButtonRole& role = endRuns_ ? row.running : row.over;
            pick_(role.command, role.tip);
        });
    }
    bar->hide();
    return bar;
}

QAction* SimPalette::Button(const QString& name, const QToolBar& palette)
{
    for (QAction* a : palette.actions())
        if (a->objectName() == name)
            return a;
    return nullptr;
}

void SimPalette::Attach(bool small, bool shown)
{
    QToolBar* wanted = small ? small_ : big_;
    QToolBar* other = small ? big_ : small_;
    window_.removeToolBar(other);
    other->hide();
    if (shown) {
        window_.addToolBar(Qt::TopToolBarArea, wanted);
        wanted->show();
    } else {
        window_.removeToolBar(wanted);
        wanted->hide();
    }
}

void SimPalette::Show(const SimControls& controls)
{
    endRuns_ = controls.EndRuns;
    ShowOn(*big_, false, controls);
    ShowOn(*small_, true, controls);
}

void SimPalette::ShowOn(QToolBar& palette, bool small, const SimControls& c)
{
    for (const ButtonRow& row : kButtons) {
        QAction* button = Button(QString::fromLatin1(row.name), palette);
        ShowRole(window_, *button, c.EndRuns ? row.running : row.over, small);
    }
    Button("PauseButton", palette)->setEnabled(c.PauseEnabled);
    Button("PauseButton", palette)->setChecked(c.Paused);
    Button("ViewButton", palette)->setEnabled(c.ViewEnabled);
    Button("ViewButton", palette)->setChecked(c.ResultsShown);
    Button("PrintButton", palette)->setEnabled(c.PrintEnabled);
    Button("FastButton", palette)->setEnabled(c.FastEnabled);
    Button("SlowButton", palette)->setEnabled(c.SlowEnabled);
}

// ---- the face ----------------------------------------------------------------------------

SimFace::SimFace(MainWindow& window, const std::string& faceName) : window_(window)
{
    const QString set = QString::fromStdString(faceName).left(4);
    const QString shown = QFile::exists(ImagePath(set + "_G")) ? set : QStringLiteral("Face");
    // Drawn once: the face changes with every change of the system status.
    static const char* const suffix[] = {"_G", "_Y", "_R"};
    for (std::size_t i = 0; i < pictures_.size(); ++i)
        pictures_[i] = SimPictures::Of(window).Picture(shown + suffix[i], kFaceSize);
    // A child of the view over its viewport, not of the viewport: the
    // viewport scrolls its children with the drawing whenever the view is set
    // again (a palette added, removed or resized).
    label_ = new QLabel(window.View());
    label_->setObjectName("StatusFace");
    label_->setAttribute(Qt::WA_TransparentForMouseEvents);
    window.View()->viewport()->installEventFilter(this);
    Show(1);
}

SimFace::~SimFace()
{
    window_.View()->viewport()->removeEventFilter(this);
    delete label_;
}

void SimFace::Show(int face)
{
    if (face >= 1 && face <= 3)
        current_ = face;
    label_->setProperty("face", current_);
    label_->setPixmap(pictures_[static_cast<std::size_t>(current_ - 1)]);
    label_->resize(kFaceSize, kFaceSize);
    Place();
    label_->setVisible(on_);
}

void SimFace::SetOn(bool on, int face)
{
    on_ = on;
    if (on)
        Show(face);
    else
        label_->hide();
}

int SimFace::Shown() const
{
    return label_->isHidden() ? 0 : label_->property("face").toInt();
}

void SimFace::Place()
{
    label_->move(window_.View()->viewport()->geometry().topLeft() +
                 QPoint(kFaceMargin, kFaceMargin));
    label_->raise();
}

bool SimFace::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Resize || event->type() == QEvent::Move)
        Place();
    return QObject::eventFilter(watched, event);
}

} // namespace kelvor
