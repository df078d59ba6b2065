#include "editor/StartUp.h"

#include <QApplication>
#include <QEventLoop>
#include <QFileInfo>
#include <QLabel>
#include <QLocale>
#include <QPainter>
#include <QStandardPaths>
#include <QSvgRenderer>
#include <QTimer>

#include "editor/DiagramScene.h"
#include "editor/FileCommands.h"
#include "editor/Editor.h"
#include "editor/Grid.h"
#include "editor/MainWindow.h"
#include "editor/Mouse.h"
#include "editor/Selection.h"
#include "editor/Settings.h"
#include "editor/Sounds.h"
#include "model/Block.h"
#include "model/Pools.h"
#include "platform/qt/DialogFilePrompts.h"
#include "platform/qt/ProgramFolder.h"
#include "ui_IntroBox.h"

namespace kelvor {

QString DateTimeText(const QDateTime& when)
{
    const QLocale c = QLocale::c();
    const QDate d = when.date();
    return QStringLiteral("%1 %2 %3 %4 %5")
        .arg(c.dayName(d.dayOfWeek(), QLocale::ShortFormat))
        .arg(c.monthName(d.month(), QLocale::ShortFormat))
        .arg(d.day(), 2, 10, QLatin1Char(' '))
        .arg(when.time().toString(QStringLiteral("HH:mm:ss")))
        .arg(d.year(), 4, 10, QLatin1Char('0'));
}

IntroKind IntroFor(const QDateTime& when)
{
    // Characters 5 to 7 hold the month, 9 to 10 the day (compared as text).
    const QString text = DateTimeText(when);
    const QString month = text.mid(4, 3);
    const QString day = text.mid(8, 2);
    if (month == QLatin1String("Dec") && day > QLatin1String("18") && day < QLatin1String("29"))
        return IntroKind::Face;
    return IntroKind::Box;
}

QString IntroName(IntroKind kind)
{
    return kind == IntroKind::Face ? QStringLiteral("Zzface") : QStringLiteral("IntroBox");
}

namespace {

class IntroBoxWidget : public QFrame {
public:
    explicit IntroBoxWidget(QWidget* parent) : QFrame(parent)
    {
        ui.setupUi(this);
    }
    Ui::IntroBox ui;
};

QLabel* MakeFaceWidget(QWidget* parent)
{
    auto* label = new QLabel(parent);
    label->setObjectName(QStringLiteral("Zzface"));
    QSvgRenderer svg(QStringLiteral(":/images/Zzface.svg"));
    const QSize size = svg.defaultSize() * 2; // drawn twice its size
    QPixmap pixmap(size);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    svg.render(&p);
    p.end();
    label->setPixmap(pixmap);
    label->resize(size);
    label->setAttribute(Qt::WA_TranslucentBackground);
    return label;
}

} // namespace

QWidget* MakeIntroWidget(IntroKind kind, QWidget* parent)
{
    QWidget* w = kind == IntroKind::Face ? static_cast<QWidget*>(MakeFaceWidget(parent))
                                         : static_cast<QWidget*>(new IntroBoxWidget(parent));
    w->adjustSize();
    if (parent) {
        // Centred a little above the middle, as on the window's 960 x 960 world
        // at (450, 500).
        const QSize ps = parent->size();
        w->move((ps.width() - w->width()) / 2, (ps.height() - w->height()) / 2);
    }
    return w;
}

// ---- the editor's start-up -------------------------------------------------------------

void Editor::ApplyStartValues()
{
    Document& d = *doc_;
    d.Sim = SimSettings{};
    const CompanionSettings defaults;
    d.Companion.NegDrawWarningOff = defaults.NegDrawWarningOff;
    d.Companion.AoGraphYMin = defaults.AoGraphYMin;
    d.Companion.AoGraphYMax = defaults.AoGraphYMax;

    d.PoolGroup.clear();
    d.SparePoolNames = {"unnamed"};
    d.ColdPoolNames = {"unnamed"};
    d.ResourcePoolNames = {"unnamed"};

    d.SystemStreams = {7, 8, 9, 10};
    d.NumPhases = 0;
    d.StartNodeId = NoNodeId;
    d.EndNodeId = NoNodeId;
    d.PhaseEndTimes = {0.0};

    selection_->Forget();
}

void Editor::ShowIntro()
{
    const IntroKind kind = IntroFor(Now());
    introShown_ = IntroName(kind);
    const int ms = kind == IntroKind::Face ? services_.IntroFaceMs : services_.IntroBoxMs;
    if (ms <= 0)
        return;
    QWidget* intro = MakeIntroWidget(kind, window_.get());
    intro->show();
    intro->raise();
    // The intro stays up for its time; the window is painted meanwhile but takes
    // no input (close requests are blocked during start-up anyway).
    QEventLoop wait;
    QTimer::singleShot(ms, &wait, &QEventLoop::quit);
    wait.exec(QEventLoop::ExcludeUserInputEvents);
    delete intro;
}

void Editor::StartUp()
{
    // 1. Close requests are ignored until start-up is done.
    CloseBlocked = 1;

    // 2. The main window.
    window_ = std::make_unique<MainWindow>(*this);
    window_->SetTitle(QStringLiteral("KELVOR - "));
    window_->SetWaitCursor(true);
    window_->SetupStatusBar();
    window_->SetScrollBarsShown(true);
    if (auto* dialogs = dynamic_cast<DialogFilePrompts*>(filePrompts_))
        dialogs->SetParent(window_.get()); // file dialogs are modal over the window
    if (services_.ShowWindow)
        window_->showMaximized();

    // 3. The drawing shows the document; the view starts at the top-left.
    window_->Scene()->SetDocument(doc_.get());
    mouse_ = std::make_unique<Mouse>(*this);
    doc_->Companion.Zoom = 24.0;
    SetView(0.0, 80.0);
    SetEditState(EditBusy);

    // 4. The sound player.
    sound_ = std::make_unique<SafeSound>(services_.Sounds ? *services_.Sounds : *ownSounds_);

    // 5. Model and program folders.
    ModelOpen = 1;
    doc_->ModelName = UnnamedModelName;
    programDir_ = services_.ProgramDir.isEmpty() ? ProgramFolder() : services_.ProgramDir;
    if (!programDir_.endsWith(QLatin1Char('/')))
        programDir_ += QLatin1Char('/');
    doc_->ModelDir = programDir_.toStdString();
    examplesDir_ = programDir_ + QStringLiteral("examples/");
    configDir_ = services_.ConfigDir.isEmpty()
                     ? QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation)
                     : services_.ConfigDir;
    if (!configDir_.endsWith(QLatin1Char('/')))
        configDir_ += QLatin1Char('/');

    // 6. Preferences: the user's own, or the program folder's at a first start.
    const Preferences prefs = ReadPrefs(SettingsFileToRead(QString::fromLatin1(PrefsFileName)));
    doc_->Companion.FaceName = prefs.FaceName.toStdString();
    Prefs.SoundOn = prefs.SoundOn;
    Prefs.GridShown = prefs.GridShown;

    // 7. The intro sound.
    PlaySoundFile(QStringLiteral("sounds/Intro.wav"));

    // 8. Forms and pictures are compiled in; nothing to load.

    // 9. The intro.
    ShowIntro();

    // 10. The grid; the editor is idle from here on.
    grid_ = std::make_unique<GridObj>(*window_->Scene());
    SetEditState(EditIdle);

    // 11. The main menu bar.
    if (services_.MakeMenuBar)
        menuBar_ = services_.MakeMenuBar(*this);

    // 12-14. The default-block template (kept hidden in the drawing) and the
    // lesson entries of the recent-file list.
    SetRecentFiles(LessonEntries());
    const int modified = doc_->DiagramModified;
    doc_->DefaultBlock->Hidden = true;
    doc_->DefaultBlock->SetBlockData(DefaultBlockTemplateData());
    doc_->DiagramModified = modified;

    // 15. Recent files from "paths.cfg".
    const QString paths = SettingsFileToRead(QString::fromLatin1(PathsFileName));
    std::optional<RecentList> recent;
    if (QFileInfo::exists(paths))
        recent = ReadPathsCfg(paths);
    if (recent) {
        const RecentFile& first = (*recent)[0];
        // Drive A: is never made the folder the file dialogs start in; nor is an
        // empty entry.
        if (!first.Folder.startsWith(QLatin1String("A:")) &&
            !first.Folder.startsWith(QLatin1String("a:")) && !IsEmptyRecent(first))
            doc_->ModelDir = first.Folder.toStdString();
        SetRecentFiles(*recent);
    } else {
        SetRecentFiles(LessonEntries());
    }

    // 16-17. Items that need a selection, elements, a clipboard or node values.
    if (menuBar_)
        for (MenuGroup group :
             {MenuGroup::Selection, MenuGroup::Elements, MenuGroup::Clipboard, MenuGroup::Simulate,
              MenuGroup::Delete, MenuGroup::Properties, MenuGroup::SelectAll, MenuGroup::NodeAo,
              MenuGroup::MassEdit})
            menuBar_->DisableItems(group);

    // 18. The grid lies beneath every element.
    ShowGridAsPreferred();

    // 19. The normal cursor.
    window_->SetWaitCursor(false);

    // 20-23. Simulation defaults, pools, streams, phases and the selection.
    ApplyStartValues();

    // 24. No popup menu is showing.
    // 25. Close requests are taken from now on.
    CloseBlocked = 0;

    // A settings folder that cannot be written is said once, here; the writes
    // that fail later are skipped without a word.
    const QString problem = SettingsFolderProblem(configDir_);
    if (!problem.isEmpty())
        doc_->ShowAlert(SettingsNotKeptLines(configDir_, problem), false, false, false);
}

} // namespace kelvor
