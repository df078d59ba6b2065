// The editor after start-up: its state, the preferences it read, the intro it
// chose, the sounds it asked for, and the close request.

#include <QCoreApplication>
#include <QFileInfo>

#include "editor/Clipboard.h"
#include "editor/DiagramScene.h"
#include "editor/DiagramView.h"
#include "editor/FileCommands.h"
#include "editor/Grid.h"
#include "editor/MainWindow.h"
#include "editor/Settings.h"
#include "editor/Selection.h"
#include "editor/StartUp.h"
#include "model/Block.h"
#include "tests/gui/WindowTestSupport.h"

namespace kelvor {
namespace {

using windowtest::WindowFixture;

// Adds nothing to WindowFixture; the tests below use its StartEditor, MakeEditor, menu, sounds,
// quits and editor members.
class StartUpTest : public WindowFixture {};

// Starts with no PREFS.CFG, so every value checked here is a start-up default rather than one read
// from a file.
TEST_F(StartUpTest, StateAfterStartUp)
{
    Editor& e = StartEditor();
    const Document& d = e.Doc();
    EXPECT_EQ(e.Window()->windowTitle(), "KELVOR - ");
    EXPECT_EQ(e.Doc().Companion.Zoom, 24.0);
    EXPECT_EQ(e.Doc().Companion.ViewOriginX, 0.0);
    EXPECT_EQ(e.Doc().Companion.ViewOriginY, 80.0);
    EXPECT_EQ(e.ViewHeightFactor(), 12.75);
    EXPECT_EQ(e.SimState.LastZoom, 24.0);
    EXPECT_EQ(e.Window()->WindowWidth(), 100.0);
    EXPECT_EQ(e.Window()->WindowHeight(), 100.0);
    EXPECT_EQ(e.EditState(), EditIdle);
    EXPECT_EQ(e.CloseBlocked, 0);
    EXPECT_EQ(e.ModelOpen, 1);
    EXPECT_FALSE(e.Clip().Filled());
    EXPECT_EQ(d.ModelName, "Unnamed RBD");
    EXPECT_EQ(e.ProgramDir(), ProgramDir());
    EXPECT_EQ(QString::fromStdString(e.Doc().ModelDir), ProgramDir());
    EXPECT_EQ(e.ExamplesDir(), ProgramDir() + "examples/");
    EXPECT_STREQ(ModelFileFilter, "*.RBD");
    EXPECT_EQ(e.Doc().Companion.FaceName, "Face");
    EXPECT_EQ(e.Prefs.SoundOn, 1);
    EXPECT_EQ(e.Prefs.GridShown, 1);

    // The simulation options a new document starts with; nothing in these tests changes them
    // before they are checked.
    EXPECT_EQ(d.Sim.SimLength, 1000.0);
    EXPECT_EQ(d.Sim.SimRuns, 1.0);
    EXPECT_EQ(d.Sim.TimeSlice, 10000000.0);
    EXPECT_EQ(d.Sim.SimFailures, 25.0);
    EXPECT_EQ(d.Sim.StatsStartTime, 0.0);
    EXPECT_EQ(d.Sim.StatsStartFailures, 0.0);
    EXPECT_EQ(d.Sim.GraphicsOn, 1);
    EXPECT_EQ(d.Sim.TimeBasedStop, 1);
    EXPECT_EQ(d.Sim.DebugColors, 0);
    EXPECT_EQ(e.Doc().Companion.NegDrawWarningOff, 0);
    EXPECT_EQ(e.Doc().Companion.AoGraphYMin, 0.0);
    EXPECT_EQ(e.Doc().Companion.AoGraphYMax, 1.0);
    EXPECT_TRUE(d.PoolGroup.empty());
    EXPECT_EQ(d.SparePoolNames, std::vector<std::string>{"unnamed"});
    EXPECT_EQ(d.ColdPoolNames, std::vector<std::string>{"unnamed"});
    EXPECT_EQ(d.ResourcePoolNames, std::vector<std::string>{"unnamed"});
    EXPECT_EQ(d.SystemStreams, (std::array<int, 4>{7, 8, 9, 10}));
    EXPECT_EQ(d.NumPhases, 0);
    EXPECT_EQ(d.PhaseEndTimes, std::vector<double>{0.0});
    EXPECT_EQ(d.StartNodeId, 99999);
    EXPECT_EQ(d.EndNodeId, 99999);
    EXPECT_EQ(d.DiagramModified, 0);
    EXPECT_EQ(d.OptionsModified, 0);
    EXPECT_TRUE(e.Sel().Empty());

    // Two status panes, both scroll bars, the grid in its normal colour.
    EXPECT_EQ(e.Window()->StatusPaneCount(), 2);
    EXPECT_TRUE(e.Window()->Scroll().Shown);
    // Colour 9 is what a shown grid gets; the preferences cases below expect 0 with the grid
    // hidden.
    EXPECT_EQ(e.Grid()->Internal().Colour(), 9);
    EXPECT_EQ(e.Window()->cursor().shape(), Qt::ArrowCursor);
    EXPECT_EQ(e.IntroShown(), "IntroBox");
}

// The document holds a hidden default block that carries the data new blocks start from.
TEST_F(StartUpTest, DefaultBlockTemplateIsHiddenWithItsData)
{
    Editor& e = StartEditor();
    const RBDBlockObj& t = *e.Doc().DefaultBlock;
    EXPECT_TRUE(t.Hidden);
    EXPECT_EQ(t.RefName, "RBDBlock");
    EXPECT_EQ(t.Id, 0);
    EXPECT_EQ(t.ElementNumber, 0);
    // Each group of the record gets its own comparison, so a failure names the group that differs.
    const BlockDataRecord got = t.GetBlockData();
    const BlockDataRecord want = DefaultBlockTemplateData();
    EXPECT_EQ(got.Flags, want.Flags);
    EXPECT_EQ(got.Integers, want.Integers);
    EXPECT_EQ(got.Reals, want.Reals);
    EXPECT_EQ(got.Texts, want.Texts);
    EXPECT_EQ(got.SparingType, want.SparingType);
    // FailureDist and RepairDist are checked by their numbers only; the parameter lists below are
    // those of the template.
    EXPECT_EQ(t.FailureDist, 4);
    EXPECT_EQ(t.RepairDist, 7);
    EXPECT_EQ(t.FailureParams, (std::vector<double>{100.0, 0.0}));
    EXPECT_EQ(t.RepairParams, (std::vector<double>{10.0, 2.0}));
    // The template is part of the drawing but never drawn.
    EXPECT_TRUE(e.Scene()->ElementItems().empty());
}

TEST_F(StartUpTest, MenuBarGetsTheLessonsAndLosesTheGroupsThatNeedAModel)
{
    Editor& e = StartEditor();
    ASSERT_NE(menu, nullptr);
    // The fixture's menu records each call by name; "D" plus a group number is a disable, so
    // start-up disables these nine groups.
    EXPECT_EQ(menu->calls, (std::vector<std::string>{"D1", "D2", "D3", "D4", "D7", "D8", "D12",
                                                     "D13", "D14"}));
    const QString ex = ProgramDir() + "examples/";
    // Each label is the examples folder plus the lesson name, with no extension, while the
    // recent-files entries keep the ".rbd" names.
    EXPECT_EQ(menu->labels, (std::array<QString, 4>{ex + "Lesson1", ex + "Lesson2",
                                                    ex + "Lesson3", ex + "Lesson4"}));
    EXPECT_EQ(e.RecentFiles()[0], (RecentFile{ex, "Lesson1.rbd"}));
    EXPECT_EQ(e.RecentFiles()[3], (RecentFile{ex, "Lesson4.rbd"}));
}

// A bare EditorServices with only the program folder, a zero intro time and the sound recorder:
// start-up must reach the idle state even when no menu bar exists.
TEST_F(StartUpTest, RunsWithoutAMenuBar)
{
    EditorServices s;
    s.ProgramDir = ProgramDir();
    s.IntroBoxMs = 0;
    s.Sounds = &sounds;
    Editor e(s);
    e.StartUp();
    EXPECT_EQ(e.MenuBar(), nullptr);
    EXPECT_EQ(e.EditState(), EditIdle);
}

// ---- preferences --------------------------------------------------------------------

struct PrefsCase {
    // Becomes the test's name through the last argument of the instantiation below.
    const char* name;
    const char* content; // nullptr: no file
    // The face name expected after start-up.
    const char* face;
    // The SoundOn value expected; any nonzero value read from the file shows up as 1.
    int sound;
    // The GridShown value expected, normalised the same way as SoundOn.
    int grid;
};

class StartUpPrefsTest : public WindowFixture,
                         public ::testing::WithParamInterface<PrefsCase> {};

// One start per case; the file is written only when the case has content, so "Missing" starts with
// no file at all.
TEST_P(StartUpPrefsTest, ReadsFaceSoundAndGrid)
{
    const PrefsCase& c = GetParam();
    if (c.content)
        WriteProgramFile("PREFS.CFG", c.content);
    Editor& e = StartEditor();
    EXPECT_EQ(e.Doc().Companion.FaceName, c.face);
    EXPECT_EQ(e.Prefs.SoundOn, c.sound);
    EXPECT_EQ(e.Prefs.GridShown, c.grid);
    // A hidden grid both loses its colour and moves to the background; a shown grid has neither.
    EXPECT_EQ(e.Grid()->Internal().Colour(), c.grid ? 9 : 0);
    EXPECT_EQ(e.Grid()->Internal().InBackground(), c.grid == 0);
    EXPECT_EQ(e.EditState(), EditIdle);
    EXPECT_NE(menu, nullptr);
}

// Traced cases: "Face 7 0 0 -2" gives sound 1 and grid 1, because 7 and -2 both count as on.
// "Robots x" keeps face Robots, but the sound value does not parse, so sound and grid keep their
// defaults of 1. "Robots 0 0 0" stops before the fourth integer, so sound is 0 and the grid stays
// at its default of 1.
INSTANTIATE_TEST_SUITE_P(
    Files, StartUpPrefsTest,
    ::testing::Values(
        PrefsCase{"Missing", nullptr, "Face", 1, 1},
        PrefsCase{"AllZero", "Face      0     0     0     0     0", "Face", 0, 0},
        PrefsCase{"OnAndShown", "Face      1     0     0     1     0", "Face", 1, 1},
        // Only the first and fourth integers count at start-up.
        PrefsCase{"OtherIntegersIgnored", "Face      0     1     1     0     1", "Face", 0, 0},
        PrefsCase{"OtherFaceSet", "Robots      0     0     0     1     0", "Robots", 0, 1},
        PrefsCase{"NoLineEndNeeded", "Face 7 0 0 -2", "Face", 1, 1},
        // Short files: each missing value keeps its default.
        PrefsCase{"Empty", "", "Face", 1, 1},
        PrefsCase{"BlanksOnly", "   \r\n ", "Face", 1, 1},
        PrefsCase{"FaceOnly", "Robots", "Robots", 1, 1},
        PrefsCase{"FaceAndSound", "Robots      0", "Robots", 0, 1},
        PrefsCase{"CutBeforeGrid", "Robots      0     0     0", "Robots", 0, 1},
        PrefsCase{"GarbledSound", "Robots    x", "Robots", 1, 1}),
    [](const ::testing::TestParamInfo<PrefsCase>& info) { return info.param.name; });

// A file that cannot be opened must not block start-up: the defaults apply, the menu bar is built
// and closing stays allowed.
TEST_F(StartUpTest, UnreadablePrefsStartsLikeAMissingOne)
{
    // A folder named PREFS.CFG exists but cannot be read as a file.
    ASSERT_TRUE(QDir().mkpath(ProgramDir() + "PREFS.CFG"));
    Editor& e = StartEditor();
    EXPECT_EQ(e.Doc().Companion.FaceName, "Face");
    EXPECT_EQ(e.Prefs.SoundOn, 1);
    EXPECT_EQ(e.Prefs.GridShown, 1);
    EXPECT_NE(e.MenuBar(), nullptr);
    EXPECT_EQ(e.CloseBlocked, 0);
}

// ---- the user's settings folder ---------------------------------------------------------

// "PREFS.CFG" and "paths.cfg" are the user's: read from and written to the
// user's configuration folder (here under a temporary XDG_CONFIG_HOME); at a
// first start the program folder's files give the values, and the program
// folder (read-only, as an installed program's) is never written.
TEST_F(StartUpTest, SettingsLiveInTheUsersConfigurationFolder)
{
    QTemporaryDir xdg;
    ASSERT_TRUE(xdg.isValid());
    // Saved so that the last line of the test can restore the environment for the tests that
    // follow.
    const QByteArray savedXdg = qgetenv("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", xdg.path().toLocal8Bit());
    // The folder the editor should report as its ConfigDir: the temporary XDG folder plus the
    // application's name.
    const QString userDir = xdg.path() + "/" + QCoreApplication::applicationName() + "/";

    const QByteArray programPrefs = "Robots      0     0     0     0     0";
    // One real entry and three placeholder entries, so a shift of the list on a new entry is easy
    // to see.
    const RecentList programList{RecentFile{"/plants/", "PUMP.RBD"}, RecentFile{"file", ""},
                                 RecentFile{"file", ""}, RecentFile{"file", ""}};
    const QByteArray programPaths = QByteArray::fromStdString(FormatPathsCfg(programList));
    WriteProgramFile("PREFS.CFG", programPrefs);
    WriteProgramFile("paths.cfg", programPaths);
    // Takes every write permission off the program folder, so any attempt to write there fails and
    // the file list checked below stays as it is.
    QFile::setPermissions(ProgramDir(), QFile::ReadOwner | QFile::ExeOwner | QFile::ReadGroup |
                                            QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther);
    // Each start uses a fixed date in May, outside the December span that gives the face intro.
    auto start = [&]() -> Editor& {
        Editor& e = MakeEditor(QDateTime(QDate(2024, 5, 14), QTime(10, 0, 0)), true);
        e.StartUp();
        return e;
    };

    // First start: the program folder's files.
    Editor& first = start();
    EXPECT_EQ(first.ConfigDir(), userDir);
    EXPECT_EQ(first.Doc().Companion.FaceName, "Robots");
    EXPECT_EQ(first.Prefs.SoundOn, 0);
    EXPECT_EQ(first.Prefs.GridShown, 0);
    EXPECT_EQ(first.RecentFiles(), programList);

    // A closed diagram goes to the user's list, not to the program folder's.
    first.AddRecentFile("/mine/", "PLANT.RBD");
    const RecentList mine{RecentFile{"/mine/", "PLANT.RBD"}, programList[0], programList[1],
                          programList[2]};
    QFile userPaths(userDir + "paths.cfg");
    ASSERT_TRUE(userPaths.open(QIODevice::ReadOnly));
    EXPECT_EQ(userPaths.readAll().toStdString(), FormatPathsCfg(mine));
    userPaths.close();
    QFile programFile(ProgramDir() + "paths.cfg");
    ASSERT_TRUE(programFile.open(QIODevice::ReadOnly));
    EXPECT_EQ(programFile.readAll(), programPaths);
    programFile.close();
    // Only the two files written at set-up remain, which shows that the added entry went to the
    // user's folder alone.
    EXPECT_EQ(QDir(ProgramDir()).entryList(QDir::Files | QDir::Hidden, QDir::Name),
              (QStringList{"PREFS.CFG", "paths.cfg"}));

    // Next start: the user's list; the user's own preferences win over the
    // program folder's.
    QFile userPrefs(userDir + "PREFS.CFG");
    ASSERT_TRUE(userPrefs.open(QIODevice::WriteOnly));
    userPrefs.write("Face      1     0     0     1     0");
    userPrefs.close();
    // The first editor is destroyed before the second start; the reference to it is not used
    // afterwards.
    editor.reset();
    Editor& next = start();
    EXPECT_EQ(next.RecentFiles(), mine);
    EXPECT_EQ(next.Doc().Companion.FaceName, "Face");
    EXPECT_EQ(next.Prefs.SoundOn, 1);
    EXPECT_EQ(next.Prefs.GridShown, 1);

    editor.reset();
    // Gives the owner write access to the program folder back after the read-only period set
    // above.
    QFile::setPermissions(ProgramDir(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    qputenv("XDG_CONFIG_HOME", savedXdg);
}

// ---- intro sound ------------------------------------------------------------------------

TEST_F(StartUpTest, PlaysTheIntroSoundFromTheProgramFolder)
{
    // The file only has to exist; the recorder stores the path it was asked to play.
    WriteProgramFile("sounds/Intro.wav", "RIFF");
    StartEditor();
    ASSERT_EQ(sounds.started.size(), 1u);
    EXPECT_EQ(sounds.started[0], ProgramDir() + "sounds/Intro.wav");
}

TEST_F(StartUpTest, NoIntroSoundWhenSoundIsOffOrTheFileIsMissing)
{
    // No sound file exists yet, so nothing is started even though sound is on by default.
    StartEditor();
    EXPECT_TRUE(sounds.started.empty());
    // Destroys the first editor before the second start, so only one editor is alive at a time.
    editor.reset();
    WriteProgramFile("sounds/Intro.wav", "RIFF");
    // The file is there now, but the first integer turns sound off, so nothing plays either.
    WriteProgramFile("PREFS.CFG", "Face      0     0     0     1     0");
    StartEditor();
    EXPECT_TRUE(sounds.started.empty());
}

// ---- intro --------------------------------------------------------------------------------

TEST(IntroDateTest, DateTextHasTheFixedLayout)
{
    // The layout of the C library's asctime without its newline: a day of month below 10 is padded
    // with a blank, and the time is in 24-hour form.
    EXPECT_EQ(DateTimeText(QDateTime(QDate(2001, 12, 9), QTime(9, 5, 7))),
              "Sun Dec  9 09:05:07 2001");
    EXPECT_EQ(DateTimeText(QDateTime(QDate(2024, 5, 14), QTime(23, 59, 0))),
              "Tue May 14 23:59:00 2024");
}

TEST(IntroDateTest, FaceFromTheNineteenthToTheTwentyEighthOfDecember)
{
    struct Case {
        QDate date;
        IntroKind kind;
    };
    // The 18th and the 29th are the edges that give the box; the 19th and the 28th are the edges
    // that give the face, and the same days in other months give the box.
    const Case cases[] = {
        {QDate(2024, 12, 18), IntroKind::Box},  {QDate(2024, 12, 19), IntroKind::Face},
        {QDate(2024, 12, 24), IntroKind::Face}, {QDate(2024, 12, 28), IntroKind::Face},
        {QDate(2024, 12, 29), IntroKind::Box},  {QDate(2024, 12, 1), IntroKind::Box},
        {QDate(2024, 12, 9), IntroKind::Box},   {QDate(2024, 11, 20), IntroKind::Box},
        {QDate(2025, 1, 20), IntroKind::Box},   {QDate(2024, 6, 25), IntroKind::Box},
    };
    // Each failure reports its date as ISO text, so the case that failed can be found.
    for (const Case& c : cases)
        EXPECT_EQ(IntroFor(QDateTime(c.date, QTime(0, 0, 0))), c.kind)
            << c.date.toString(Qt::ISODate).toStdString();
}

TEST_F(StartUpTest, InjectedDateChoosesTheIntro)
{
    // An injected date overrides the clock; December 19th gives the face and the 29th gives the
    // box.
    StartEditor(QDateTime(QDate(2023, 12, 19), QTime(8, 0, 0)));
    EXPECT_EQ(editor->IntroShown(), "Zzface");
    editor.reset();
    StartEditor(QDateTime(QDate(2023, 12, 29), QTime(8, 0, 0)));
    EXPECT_EQ(editor->IntroShown(), "IntroBox");
}

TEST(IntroWidgetTest, BothIntrosAreBuiltFromTheirResources)
{
    QWidget parent;
    parent.resize(900, 700);
    QWidget* box = MakeIntroWidget(IntroKind::Box, &parent);
    EXPECT_EQ(box->objectName(), "IntroBox");
    // The box is only required to be at least 400 wide; its exact size is not fixed.
    EXPECT_GE(box->width(), 400);
    QWidget* face = MakeIntroWidget(IntroKind::Face, &parent);
    EXPECT_EQ(face->objectName(), "Zzface");
    EXPECT_EQ(face->size(), QSize(320, 320)); // the picture drawn twice its size
    // Centred on the window.
    EXPECT_EQ(face->geometry().center().x(), QRect(QPoint(0, 0), parent.size()).center().x());
}

// ---- closing ------------------------------------------------------------------------------

TEST_F(StartUpTest, CloseRequestIsIgnoredWhileBlocked)
{
    Editor& e = StartEditor();
    int asked = 0;
    // Answers "not cancelled" and counts each question, so a zero count shows that no blocking
    // state ever reached the close question.
    menu->closeFile = [&asked] {
        ++asked;
        return false;
    };
    struct Case {
        const char* name;
        std::function<void()> set;
        std::function<void()> undo;
    };
    const Case cases[] = {
        {"blocked", [&] { e.CloseBlocked = 1; }, [&] { e.CloseBlocked = 0; }},
        {"simulating", [&] { e.SimState.Simulating = 1; },
         [&] { e.SimState.Simulating = 0; }},
        {"placing a block", [&] { e.SetEditState(EditPlacingBlock); }, [&] { e.SetEditState(EditIdle); }},
        {"placing a node", [&] { e.SetEditState(EditPlacingNode); }, [&] { e.SetEditState(EditIdle); }},
        {"drawing a link", [&] { e.SetEditState(EditPlacingLink); }, [&] { e.SetEditState(EditIdle); }},
    };
    for (const Case& c : cases) {
        // Cleared for each case, so an empty record shows that this case alone left the menu
        // untouched.
        menu->calls.clear();
        c.set();
        EXPECT_FALSE(e.CloseRequested()) << c.name;
        EXPECT_TRUE(menu->calls.empty()) << c.name;
        // Each block is undone before the next case, so exactly one condition holds at a time.
        c.undo();
    }
    EXPECT_EQ(asked, 0);
    EXPECT_EQ(quits, 0);
    EXPECT_FALSE(e.Closed);
}

TEST_F(StartUpTest, CancelledCloseLeavesTheEditorIdle)
{
    Editor& e = StartEditor();
    // A selected block gives the close something to clear before it asks the question.
    e.Sel().Add(windowtest::AddBlock(e.Doc(), "A", 3, 70));
    e.Doc().ModelDir = "/diagrams/";
    e.Doc().ModelName = "PUMP.RBD";
    // The values -1 stay in place if the question never runs, which would make the checks below
    // fail.
    int blockedDuringQuestion = -1, stateDuringQuestion = -1;
    menu->closeFile = [&] {
        blockedDuringQuestion = e.CloseBlocked;
        stateDuringQuestion = e.EditState();
        return true; // cancelled
    };
    menu->calls.clear();
    EXPECT_FALSE(e.CloseRequested());
    EXPECT_EQ(blockedDuringQuestion, 1);
    EXPECT_EQ(stateDuringQuestion, EditBusy);
    // Clearing the selection disables its groups (1, 7, 8, 14) first.
    EXPECT_EQ(menu->calls, (std::vector<std::string>{"D1", "D7", "D8", "D14", "DA", "D9", "EA",
                                                     "E9"}));
    // After a cancel the close releases its block and returns to idle, and the selection is
    // cleared as well.
    EXPECT_EQ(e.CloseBlocked, 0);
    EXPECT_EQ(e.EditState(), EditIdle);
    EXPECT_TRUE(e.Sel().Empty());
    // The block's own mark is cleared as well, not just the selection list.
    EXPECT_EQ(e.Doc().Blocks[0]->SelectedMark, 0);
    EXPECT_EQ(quits, 0);
}

TEST_F(StartUpTest, CloseThatGoesThroughEndsTheProgram)
{
    Editor& e = StartEditor();
    e.Window()->show();
    // Not cancelled, so the close goes on to the Quit hook.
    menu->closeFile = [] { return false; };
    // Closing the window by its close box takes the same path as a close request.
    EXPECT_TRUE(e.Window()->close()); // the close box
    EXPECT_EQ(quits, 1);
    EXPECT_TRUE(e.Closed);
    EXPECT_FALSE(e.Window()->isVisible());
}

TEST_F(StartUpTest, CloseBoxIsRefusedWhileAnElementIsPlaced)
{
    Editor& e = StartEditor();
    e.Window()->show();
    e.SetEditState(EditPlacingBlock);
    // The close box is refused while a block is being placed, so the window stays open and no quit
    // is counted.
    EXPECT_FALSE(e.Window()->close());
    EXPECT_TRUE(e.Window()->isVisible());
    EXPECT_EQ(quits, 0);
}

} // namespace
} // namespace kelvor
