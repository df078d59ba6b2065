// Help where the desktop cannot show a page: the program's own help window
// shows it, links between the pages work in it, and only a page that even the
// window cannot show is named in an alert.

#include "MenuTestFixture.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QScreen>
#include <QSignalSpy>
#include <QTextBrowser>
#include <QTextCursor>
#include <QTextDocument>
#include <QTest>
#include <QToolBar>

#include "dialogs/HelpWindow.h"
#include "editor/EditorDialogs.h"
#include "platform/qt/DesktopHelpOpener.h"
#include "tests/support/Eventually.h"

namespace kelvor {
namespace {

using testsupport::ExpectEventually;

using testing::EditorFixture;

class HelpWindowTest : public EditorFixture {
protected:
    void SetUp() override
    {
        EditorFixture::SetUp();
        main = WriteFile("help/help000.htm",
                         "<html><head><title>KELVOR 4 Help: Contents</title></head><body>"
                         "<h1>Contents</h1><p>See <a href=\"dboxhelp/help901.htm\">Block "
                         "Properties</a>.</p></body></html>");
        dialog = WriteFile("help/dboxhelp/help901.htm",
                           "<html><head><title>KELVOR 4 Help: Block Properties</title></head>"
                           "<body><h1>Block Properties</h1><p>Back to the "
                           "<a href=\"../help000.htm\">contents</a>.</p></body></html>");
    }
    void TearDown() override
    {
        if (HelpWindow* w = HelpWindow::Current())
            delete w;
        EditorFixture::TearDown();
    }

    static QString Shown()
    {
        HelpWindow* w = HelpWindow::Current();
        return w ? QFileInfo(w->CurrentPage()).canonicalFilePath() : QString();
    }
    static QString Canonical(const std::string& path)
    {
        return QFileInfo(QString::fromStdString(path)).canonicalFilePath();
    }

    // Clicks the link with this text in the help window, as the user would.
    static void ClickLink(const QString& text)
    {
        QTextBrowser* browser = HelpWindow::Current()->Browser();
        const QTextCursor found = browser->document()->find(text);
        ASSERT_FALSE(found.isNull()) << text.toStdString();
        QTextCursor inside(browser->document());
        inside.setPosition(found.selectionStart() + 1);
        const QPoint at = browser->cursorRect(inside).center();
        QTest::mouseClick(browser->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    }

    static QAction* Tool(const QString& text)
    {
        for (QAction* a : HelpWindow::Current()->findChild<QToolBar*>()->actions())
            if (a->text().remove('&') == text)
                return a;
        return nullptr;
    }

    std::string main;
    std::string dialog;
};

// No viewer starts: F1 and a dialog's help button show their pages in the
// program's window, without an alert; its links, Back and Contents work.
TEST_F(HelpWindowTest, WithoutAViewerTheProgramsOwnWindowShowsThePage)
{
    help.answer = false;
    Pick(HelpItemId);
    ASSERT_NE(HelpWindow::Current(), nullptr);
    EXPECT_TRUE(HelpWindow::Current()->isVisible());
    EXPECT_EQ(Shown(), Canonical(main));
    EXPECT_EQ(HelpWindow::Current()->windowTitle(), "KELVOR 4 Help: Contents");
    EXPECT_TRUE(Tool("Contents")->isEnabled());

    EditorDialogs dialogs(*editor);
    dialogs.Context.ShowHelp("901");
    EXPECT_EQ(Shown(), Canonical(dialog));
    EXPECT_EQ(HelpWindow::Current()->windowTitle(), "KELVOR 4 Help: Block Properties");
    // The desktop was asked first, each time.
    ASSERT_EQ(help.pages.size(), 2);
    EXPECT_EQ(help.pages[1].toStdString(), dialog);
    EXPECT_TRUE(Alerts().empty());

    ClickLink("contents");
    EXPECT_EQ(Shown(), Canonical(main));
    ClickLink("Block Properties");
    EXPECT_EQ(Shown(), Canonical(dialog));
    Tool("Back")->trigger();
    EXPECT_EQ(Shown(), Canonical(main));
    Tool("Forward")->trigger();
    EXPECT_EQ(Shown(), Canonical(dialog));
    Tool("Contents")->trigger();
    EXPECT_EQ(Shown(), Canonical(main));
    EXPECT_EQ(editor->EditState(), EditIdle);
}

// A viewer that starts but gives up (no program for web pages behind it)
// hands the page to the program's window too.
TEST_F(HelpWindowTest, AViewerThatGivesUpHandsThePageOn)
{
    help.givesUp = true;
    Pick(HelpItemId);
    EXPECT_EQ(Shown(), Canonical(main));
    EXPECT_TRUE(Alerts().empty());
}

// With a working viewer the program's window stays closed.
TEST_F(HelpWindowTest, AWorkingViewerIsAllThatOpens)
{
    Pick(HelpItemId);
    EXPECT_EQ(HelpWindow::Current(), nullptr);
    EXPECT_EQ(help.pages.size(), 1);
}

// A page that neither the viewer nor the window can show is named in an
// error alert.
TEST_F(HelpWindowTest, APageNeitherCanShowIsNamedInAnAlert)
{
    const std::string folder = ProgramDir + "help/dboxhelp/help955.htm";
    ASSERT_TRUE(QDir().mkpath(QString::fromStdString(folder)));
    help.answer = false;
    HelpService service = MakeHelpService(*editor);
    service.FileExists = [](const std::string&) { return true; };
    service.ShowHelp("955");
    EXPECT_EQ(HelpWindow::Current(), nullptr);
    ASSERT_EQ(Alerts().size(), 1u);
    EXPECT_EQ(Alerts()[0].lines, UnshownHelpPageLines(folder));
    EXPECT_TRUE(Alerts()[0].isError);
}

// While a modal dialog runs, the window belongs to the dialog (so that it
// takes input); when the dialog ends, the window stays open over the main
// window, keeping its history.
TEST_F(HelpWindowTest, WhileAModalDialogRunsTheWindowBelongsToIt)
{
    QWidget* owner = editor->Window();
    owner->move(200, 100);
    ASSERT_TRUE(ShowInHelpWindow(QString::fromStdString(main), owner));
    EXPECT_EQ(HelpWindow::Current()->parentWidget(), owner);
    // It opens over its owner's corner, title bar in sight, and keeps its
    // place when it moves to the dialog and back.
    const QPoint place = HelpWindow::Current()->pos();
    EXPECT_TRUE(QRect(owner->frameGeometry().topLeft(), QSize(64, 64)).contains(place))
        << place.x() << "," << place.y();
    {
        QDialog modal(owner);
        modal.setWindowModality(Qt::ApplicationModal);
        modal.show();
        ASSERT_EQ(QApplication::activeModalWidget(), &modal);
        ASSERT_TRUE(ShowInHelpWindow(QString::fromStdString(dialog), owner));
        EXPECT_EQ(HelpWindow::Current()->parentWidget(), &modal);
        EXPECT_TRUE(HelpWindow::Current()->isVisible());
        modal.hide();
        ASSERT_NE(HelpWindow::Current(), nullptr);
        EXPECT_EQ(HelpWindow::Current()->parentWidget(), owner);
    }
    ASSERT_NE(HelpWindow::Current(), nullptr);
    EXPECT_TRUE(HelpWindow::Current()->isVisible());
    EXPECT_EQ(HelpWindow::Current()->pos(), place);
    EXPECT_EQ(Shown(), Canonical(dialog));
    EXPECT_TRUE(HelpWindow::Current()->Browser()->isBackwardAvailable());
}

// Opened from a dialog in the middle of the screen, the window's frame lies on
// the screen.
TEST_F(HelpWindowTest, OpenedFromADialogTheWindowStaysOnTheScreen)
{
    QWidget* owner = editor->Window();
    QDialog modal(owner);
    modal.setWindowModality(Qt::ApplicationModal);
    modal.resize(300, 200);
    modal.show();
    modal.move(modal.screen()->availableGeometry().center());
    ASSERT_TRUE(ShowInHelpWindow(QString::fromStdString(dialog), owner));
    const QRect area = modal.screen()->availableGeometry();
    const QRect frame = HelpWindow::Current()->frameGeometry();
    EXPECT_TRUE(area.contains(frame)) << frame.x() << "," << frame.y() << " " << frame.width()
                                      << "x" << frame.height() << " on " << area.width() << "x"
                                      << area.height();
    // Made smaller, but not below half the screen.
    EXPECT_GE(frame.width(), area.width() / 2);
    EXPECT_GE(frame.height(), area.height() / 2);
}

// F1 over the maximised main window, with no window in the normal state whose
// frame would tell the title bar's height: the window's frame lies on the
// screen all the same, at its corner below and right of the main window's.
TEST_F(HelpWindowTest, OpenedOverTheMaximisedMainWindowTheWindowStaysOnTheScreen)
{
    QWidget* owner = editor->Window();
    owner->showMaximized();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(owner));
    for (QWidget* w : QApplication::topLevelWidgets())
        ASSERT_TRUE(w == owner || !w->isVisible()) << w->objectName().toStdString();
    help.answer = false;
    Pick(HelpItemId);
    HelpWindow* window = HelpWindow::Current();
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    const QRect area = owner->screen()->availableGeometry();
    EXPECT_TRUE(QTest::qWaitFor([&] { return area.contains(window->frameGeometry()); }, 1000));
    const QRect frame = window->frameGeometry();
    EXPECT_EQ(frame.topLeft(), owner->frameGeometry().topLeft() + QPoint(40, 40));
    // As high as the screen has room for below that corner.
    EXPECT_EQ(frame.bottom(), area.bottom());
    EXPECT_NE(frame.size(), window->size()) << "the window has no frame";
}

// Below and right of the host's corner, as large as asked where the screen
// has room; else smaller, down to half the screen, and moved inside it.
TEST(HelpWindowFrameTest, TheFrameLiesOnTheScreen)
{
    struct Case {
        const char* name;
        QRect area;
        QRect host;
        QRect frame;
    };
    const QSize asked(862, 785);
    const Case cases[] = {
        {"room enough", {0, 0, 1920, 1200}, {100, 80, 600, 400}, {140, 120, 862, 785}},
        // A dialog in the middle of a 1280 by 1024 screen: the window ends at
        // the screen's bottom edge.
        {"less high", {0, 0, 1280, 1024}, {378, 282, 524, 460}, {418, 322, 862, 702}},
        {"half the screen, moved in", {0, 0, 1280, 1024}, {900, 700, 300, 200},
         {640, 512, 640, 512}},
        {"a small screen", {0, 0, 800, 600}, {100, 100, 400, 300}, {140, 140, 660, 460}},
        {"a host off the screen", {0, 0, 800, 600}, {-300, -200, 100, 100}, {0, 0, 800, 600}},
        // Panels on the left and at the top: the area begins after them.
        {"panels", {60, 24, 1220, 1000}, {0, 0, 1280, 1024}, {60, 40, 862, 785}},
        {"no screen", QRect(), {10, 20, 30, 40}, {50, 60, 862, 785}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QRect frame = HelpWindowFrame(c.area, c.host, asked);
        EXPECT_EQ(frame, c.frame);
        if (c.area.isValid()) {
            EXPECT_TRUE(c.area.contains(frame));
        }
    }
}

TEST(HelpContentsPageTest, IsTheMainPageOfTheHelpFolder)
{
    EXPECT_EQ(HelpContentsPage("/p/help/dboxhelp/help901.htm"), "/p/help/help000.htm");
    EXPECT_EQ(HelpContentsPage("/p/help/help000.htm"), "/p/help/help000.htm");
}

// The desktop opener runs the desktop's open program with the page; an open
// program that fails (no viewer) gives up, one that is not there starts
// nothing.
TEST(DesktopHelpOpenerTest, AnOpenProgramThatFailsGivesUp)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString script = dir.filePath("open");
    const QString marker = dir.filePath("asked");
    {
        QFile f(script);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(("#!/bin/sh\necho \"$1\" > '" + marker + "'\nexit 3\n").toUtf8());
    }
    QFile::setPermissions(script, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    DesktopHelpOpener opener(script);
    int gaveUp = 0;
    EXPECT_TRUE(opener.OpenPage("/p/help/help000.htm", [&gaveUp] { ++gaveUp; }));
    ExpectEventually([&] { return gaveUp; }, 1, 20000);
    QFile asked(marker);
    ASSERT_TRUE(asked.open(QIODevice::ReadOnly));
    EXPECT_EQ(asked.readAll(), "/p/help/help000.htm\n");

    DesktopHelpOpener missing(dir.filePath("no-such-program"));
    EXPECT_FALSE(missing.OpenPage("/p/help/help000.htm", [&gaveUp] { ++gaveUp; }));
    EXPECT_EQ(gaveUp, 1);
}

} // namespace
} // namespace kelvor
