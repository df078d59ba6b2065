// "PREFS.CFG", "paths.cfg", the recent-file list and the sound player.

#include <QFile>
#include <QFileInfo>

#include "editor/Settings.h"
#include "editor/Sounds.h"
#include "platform/qt/ProcessSoundLauncher.h"
#include "tests/files/HangGuards.h"
#include "tests/gui/WindowTestSupport.h"

namespace kelvor {
namespace {

using windowtest::WindowFixture;

// Returns the whole file, or an empty array when the file cannot be opened, so a missing file
// reads the same as an empty one.
QByteArray ReadAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A recent-file entry in folder "/d/": P(3) is {"/d/", "P3.RBD"}. The list tests build and compare
// their lists from these.
RecentFile P(int i)
{
    return RecentFile{"/d/", QStringLiteral("P%1.RBD").arg(i)};
}

// ---- PREFS.CFG --------------------------------------------------------------------------

TEST(PrefsTest, FormatIsOneLineOfThirtyFiveCharacters)
{
    // The default has face name "Face", SoundOn 1 in the first field and GridShown 1 in the
    // fourth. The first number takes 7 characters and each later one takes 6, so 35 is 4 + 7 +
    // 4×6. That count holds only for a four-letter name: the "Robots" line is 37 long.
    EXPECT_EQ(FormatPrefs(Preferences{}), "Face      1     0     0     1     0");
    EXPECT_EQ(FormatPrefs(Preferences{"Robots", 0, 0}), "Robots      0     0     0     0     0");
    EXPECT_EQ(FormatPrefs(Preferences{}).size(), 35u);
}

TEST(PrefsTest, WrittenPrefsReadBack)
{
    QTemporaryDir dir;
    const QString path = dir.path() + "/PREFS.CFG";
    PrefsSource source{};
    // Before anything is written there is no file, so the source is Missing and the face falls
    // back to "Face".
    const Preferences missing = ReadPrefs(path, &source);
    EXPECT_EQ(source, PrefsSource::Missing);
    EXPECT_EQ(missing.FaceName, "Face");

    // {"Robots", 0, 1} puts SoundOn in the first field and GridShown in the fourth. The file holds
    // exactly the formatted line, with no line end.
    ASSERT_TRUE(WritePrefs(path, Preferences{"Robots", 0, 1}));
    EXPECT_EQ(ReadAll(path), QByteArray("Robots      0     0     0     1     0"));
    const Preferences back = ReadPrefs(path, &source);
    EXPECT_EQ(source, PrefsSource::Read);
    EXPECT_EQ(back.FaceName, "Robots");
    EXPECT_EQ(back.SoundOn, 0);
    EXPECT_EQ(back.GridShown, 1);
}

TEST(PrefsTest, UnwritablePrefsAreSkipped)
{
    // A folder that does not exist is not made; the write only reports false.
    EXPECT_FALSE(WritePrefs("/nonexistent-folder/PREFS.CFG", Preferences{}));
}

// Settings files are read like every other file: a named pipe is refused at
// once (the guard releases a reader that would wait on it), and a face set or a
// line longer than any the program writes is not taken.
TEST(PrefsTest, PipesAndOverlongValuesAreNotTaken)
{
    QTemporaryDir dir;
    const QString prefs = dir.path() + "/PREFS.CFG";
    const QString paths = dir.path() + "/paths.cfg";
    {
        // Both guards make named pipes in place of the two settings files and take them away again
        // at the end of this block.
        const testing::PipeGuard prefsPipe(prefs.toStdString());
        const testing::PipeGuard pathsPipe(paths.toStdString());
        ASSERT_TRUE(prefsPipe.Made() && pathsPipe.Made());
        PrefsSource source{};
        // A pipe gives the default preferences and the source Unreadable, and paths.cfg yields no
        // list at all.
        EXPECT_EQ(ReadPrefs(prefs, &source).FaceName, "Face");
        EXPECT_EQ(source, PrefsSource::Unreadable);
        EXPECT_FALSE(ReadPathsCfg(paths).has_value());
    }
    // The pipes are removed so the writes below make plain files.
    QFile::remove(prefs);
    QFile::remove(paths);

    // A face name of 1000 characters is taken as written, but one of 1001 falls back to "Face".
    const std::string longFace(1001, 'F');
    for (const std::string& face : {std::string(1000, 'F'), longFace}) {
        QFile f(prefs);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(QByteArray::fromStdString(face + "      0     0     0     0     0"));
        f.close();
        EXPECT_EQ(ReadPrefs(prefs).FaceName.toStdString(), face == longFace ? "Face" : face);
    }
    for (const int length : {4096, 4097}) {
        // The folder is "/" followed by length − 1 letters, so its line is exactly length
        // characters long. Both lists are written, but only the 4096-character line is read back.
        RecentList list{RecentFile{"/" + QString(length - 1, 'd'), "P.RBD"}, P(2), P(3), P(4)};
        ASSERT_TRUE(WritePathsCfg(paths, list));
        EXPECT_EQ(ReadPathsCfg(paths).has_value(), length == 4096) << length;
    }
}

// ---- recent files -----------------------------------------------------------------------

TEST(RecentFilesTest, ClosingFilesInTurn)
{
    // Four ("file", "") entries are the empty form of a recent entry, as FormatPathsCfg and
    // IsEmptyRecent show.
    RecentList list{RecentFile{"file", ""}, RecentFile{"file", ""}, RecentFile{"file", ""},
                    RecentFile{"file", ""}};
    // Each push puts the new entry first in the four slots, so after P1 to P5 the oldest, P1, has
    // dropped out.
    for (int i = 1; i <= 5; ++i)
        list = PushRecent(list, "/d/", P(i).Name);
    EXPECT_EQ(list, (RecentList{P(5), P(4), P(3), P(2)}));
    // P3 was third, so it moves to the front and the entries above it move down one place.
    list = PushRecent(list, "/d/", "P3.RBD");
    EXPECT_EQ(list, (RecentList{P(3), P(5), P(4), P(2)}));
    // Pushing the entry that is already first changes nothing.
    list = PushRecent(list, "/d/", "P3.RBD");
    EXPECT_EQ(list, (RecentList{P(3), P(5), P(4), P(2)}));
    // Entries 1 to 3 do not match: everything shifts and the old P2 drops out.
    list = PushRecent(list, "/d/", "P2.RBD");
    EXPECT_EQ(list, (RecentList{P(2), P(3), P(5), P(4)}));
    // Second entry: the first two change places.
    list = PushRecent(list, "/d/", "P3.RBD");
    EXPECT_EQ(list, (RecentList{P(3), P(2), P(5), P(4)}));
    // The same name in another folder is another file.
    list = PushRecent(list, "/e/", "P3.RBD");
    EXPECT_EQ(list, (RecentList{RecentFile{"/e/", "P3.RBD"}, P(3), P(2), P(5)}));
    // The names "Unnamed RBD" and "NoFile" are never recorded, and the list comes back unchanged.
    EXPECT_EQ(PushRecent(list, "/d/", "Unnamed RBD"), list);
    EXPECT_EQ(PushRecent(list, "/d/", "NoFile"), list);
}

TEST(RecentFilesTest, Labels)
{
    // The label is the folder plus the name with its last four characters cut, whether ".RBD" or
    // ".rbd".
    EXPECT_EQ(RecentLabel({"C:/DIAGRAMS/", "PUMP.RBD"}), "C:/DIAGRAMS/PUMP");
    EXPECT_EQ(RecentLabel({"/home/me/", "plant.rbd"}), "/home/me/plant");
    // A four-character name is kept whole, while six-character "AB.RBD" is cut to "AB".
    EXPECT_EQ(RecentLabel({"/x/", "A.RB"}), "/x/A.RB"); // too short to cut
    EXPECT_EQ(RecentLabel({"/x/", "AB.RBD"}), "/x/AB");
    // An empty entry or an empty name gives an empty label.
    EXPECT_EQ(RecentLabel({"file", "whatever"}), "");
    EXPECT_EQ(RecentLabel({"/x/", ""}), "");
}

TEST(PathsCfgTest, WrittenBytes)
{
    const RecentList list{RecentFile{"C:/DIAGRAMS/", "PUMP.RBD"}, RecentFile{"/a b/", "c d.RBD"},
                          RecentFile{"file", ""}, RecentFile{"file", ""}};
    // The layout is a "Version4 " tag with its trailing space, then the folder and the name each
    // on their own CRLF line. Empty entries are written as "file" followed by an empty line, and
    // the file ends in "     0" with no line end.
    EXPECT_EQ(FormatPathsCfg(list), "Version4 \r\nC:/DIAGRAMS/\r\nPUMP.RBD\r\n/a b/\r\nc d.RBD\r\n"
                                    "file\r\n\r\nfile\r\n\r\n     0");
}

TEST(PathsCfgTest, ReadBackAndTolerantLineEnds)
{
    QTemporaryDir dir;
    const QString path = dir.path() + "/paths.cfg";
    // Blanks in a folder or a name survive the round trip, because each is a whole line.
    const RecentList list{P(1), P(2), RecentFile{"/with blanks/", "my plant.RBD"}, P(4)};
    ASSERT_TRUE(WritePathsCfg(path, list));
    ASSERT_TRUE(ReadPathsCfg(path).has_value());
    EXPECT_EQ(*ReadPathsCfg(path), list);

    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // The reader accepts LF-only line ends, a tag without the trailing space, and a file cut after
    // two entries. The missing entries come back empty.
    f.write("Version4\n/d/\nP1.RBD\n/d/\nP2.RBD\n");
    f.close();
    const auto cut = ReadPathsCfg(path);
    ASSERT_TRUE(cut.has_value());
    EXPECT_EQ((*cut)[0], P(1));
    EXPECT_EQ((*cut)[1], P(2));
    EXPECT_TRUE(IsEmptyRecent((*cut)[2]));
    EXPECT_TRUE(IsEmptyRecent((*cut)[3]));
}

TEST(PathsCfgTest, OtherTagsAndMissingFilesAreIgnored)
{
    QTemporaryDir dir;
    const QString path = dir.path() + "/paths.cfg";
    // A missing file gives no list.
    EXPECT_FALSE(ReadPathsCfg(path).has_value());
    // An old tag, an empty file and a lower-case "version4" are all refused, so the tag check is
    // case-sensitive.
    for (const char* text : {"Version3 \r\n/d/\r\nP1.RBD\r\n", "", "version4\r\n/d/\r\nP1.RBD"}) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(text);
        f.close();
        EXPECT_FALSE(ReadPathsCfg(path).has_value()) << text;
    }
}

class RecentFilesEditorTest : public WindowFixture {};

TEST_F(RecentFilesEditorTest, StartUpTakesTheListFromPathsCfg)
{
    // The list is written into the program folder, and StartEditor reads it from there.
    WriteProgramFile("paths.cfg", QByteArray::fromStdString(FormatPathsCfg(
                                      {RecentFile{"/plants/", "PUMP.RBD"}, P(2), P(3), P(4)})));
    Editor& e = StartEditor();
    EXPECT_EQ(e.RecentFiles()[0], (RecentFile{"/plants/", "PUMP.RBD"}));
    EXPECT_EQ(QString::fromStdString(e.Doc().ModelDir), "/plants/"); // file dialogs start at the latest diagram
    // Menu labels are built the same way as RecentLabel: the folder plus the name with its
    // extension cut.
    EXPECT_EQ(menu->labels[0], "/plants/PUMP");
    EXPECT_EQ(menu->labels[3], "/d/P4");
}

TEST_F(RecentFilesEditorTest, DriveAIsNeverTheStartFolder)
{
    WriteProgramFile("paths.cfg",
                     QByteArray::fromStdString(FormatPathsCfg(
                         {RecentFile{"a:/MYDIAGS/", "X.RBD"}, P(2), P(3), P(4)})));
    Editor& e = StartEditor();
    // ModelDir falls back to the program folder.
    EXPECT_EQ(QString::fromStdString(e.Doc().ModelDir), ProgramDir());
    EXPECT_EQ(e.RecentFiles()[0], (RecentFile{"a:/MYDIAGS/", "X.RBD"}));
}

TEST_F(RecentFilesEditorTest, AnEmptyFirstEntryIsNeverTheStartFolder)
{
    // The only entry is empty, so there is no folder to start in.
    WriteProgramFile("paths.cfg", "Version4 \r\nfile\r\n\r\n");
    Editor& e = StartEditor();
    EXPECT_EQ(QString::fromStdString(e.Doc().ModelDir), ProgramDir());
    EXPECT_TRUE(IsEmptyRecent(e.RecentFiles()[0]));
}

TEST_F(RecentFilesEditorTest, AnOldTagKeepsTheLessons)
{
    // The Version3 file is refused, so the list stays the lesson entries the editor starts with.
    WriteProgramFile("paths.cfg", "Version3 \r\n/d/\r\nP1.RBD\r\n");
    Editor& e = StartEditor();
    EXPECT_EQ(e.RecentFiles(), e.LessonEntries());
    EXPECT_EQ(QString::fromStdString(e.Doc().ModelDir), ProgramDir());
}

TEST_F(RecentFilesEditorTest, ClosingANamedDiagramRewritesPathsCfg)
{
    Editor& e = StartEditor();
    // The user's list, in the user's settings folder; nothing in the program folder.
    const QString path = ConfigDir() + "paths.cfg";
    // An "Unnamed RBD" diagram is not recorded, so nothing is written and no file appears.
    e.AddRecentFile("/d/", "Unnamed RBD");
    EXPECT_FALSE(QFile::exists(path));
    e.AddRecentFile("C:/DIAGRAMS/", "PUMP.RBD");
    const QByteArray bytes = ReadAll(path);
    EXPECT_TRUE(bytes.startsWith("Version4 \r\nC:/DIAGRAMS/\r\nPUMP.RBD\r\n"));
    EXPECT_TRUE(bytes.endsWith("\r\n     0"));
    EXPECT_EQ(menu->labels[0], "C:/DIAGRAMS/PUMP");
    // The first lesson entry, from the program's examples folder, moves down to second place.
    EXPECT_EQ(menu->labels[1], ProgramDir() + "examples/Lesson1");
    ASSERT_TRUE(ReadPathsCfg(path).has_value());
    EXPECT_EQ(*ReadPathsCfg(path), e.RecentFiles());
    // The list is written only to the settings folder, never to the program folder.
    EXPECT_FALSE(QFile::exists(ProgramDir() + "paths.cfg"));
}

// A settings folder that cannot be written is said once, at start-up; the
// settings are kept for the session and later writes fail without a word.
TEST_F(RecentFilesEditorTest, ASettingsFolderThatCannotBeWrittenIsSaidOnce)
{
    // A file where a folder of the path should be: no one can make the folder,
    // the superuser neither.
    WriteProgramFile("blocker", "a file");
    // The services are built by hand so that the settings folder can point below the file
    // "blocker".
    EditorServices s;
    s.Alerts = &alerts;
    s.FilePrompts = &prompts;
    s.Sounds = &sounds;
    s.ProgramDir = ProgramDir();
    // Because "blocker" is a file, the folder cannot be made, and the alert quotes the system's
    // reason, "Not a directory".
    s.ConfigDir = ProgramDir() + "blocker/KELVOR 4/";
    s.IntroBoxMs = 0;
    s.IntroFaceMs = 0;
    editor = std::make_unique<Editor>(s);
    editor->StartUp();

    // Start-up raises exactly one alert, and it is a notice rather than an error.
    ASSERT_EQ(alerts.alerts.size(), 1u);
    EXPECT_EQ(alerts.alerts[0].lines,
              (std::vector<std::string>{"KELVOR cannot keep its settings: the folder '" +
                                            ProgramDir().toStdString() +
                                            "blocker/KELVOR 4/' cannot be written (Not a "
                                            "directory).     ",
                                        "Preferences and recent files apply to this session "
                                        "only.     "}));
    EXPECT_FALSE(alerts.alerts[0].isError);

    // The list in memory still takes the new entry even though it cannot be saved, and no second
    // alert follows.
    editor->AddRecentFile("/d/", "PUMP.RBD");
    EXPECT_EQ(editor->RecentFiles()[0], (RecentFile{"/d/", "PUMP.RBD"}));
    EXPECT_EQ(alerts.alerts.size(), 1u);
}

TEST_F(RecentFilesEditorTest, AWritableSettingsFolderIsMadeAndSaysNothing)
{
    // This folder does not exist yet; StartUp makes it without raising any alert.
    const QString config = ConfigDir() + "new/";
    EditorServices s;
    s.Alerts = &alerts;
    s.Sounds = &sounds;
    s.ProgramDir = ProgramDir();
    s.ConfigDir = config;
    s.IntroBoxMs = 0;
    s.IntroFaceMs = 0;
    editor = std::make_unique<Editor>(s);
    editor->StartUp();
    EXPECT_TRUE(alerts.alerts.empty());
    EXPECT_TRUE(QFileInfo(config).isDir());
}

// ---- sounds -----------------------------------------------------------------------------

TEST(SoundTest, ASecondSoundIsSkippedWhileTheFirstPlays)
{
    // The scripted launcher records each file it starts, and End(0) finishes the sound that is
    // playing.
    ScriptedSoundLauncher launcher;
    SafeSound sound(launcher);
    EXPECT_TRUE(sound.PlaySound("a.wav"));
    // While a sound plays, a second request returns false and is dropped rather than kept for
    // later.
    EXPECT_FALSE(sound.PlaySound("b.wav")); // skipped, not queued
    // Ending the first sound frees the player for the next one.
    launcher.End(0);
    EXPECT_TRUE(sound.PlaySound("c.wav"));
    EXPECT_FALSE(sound.PlaySound("d.wav"));
    EXPECT_EQ(launcher.started, (std::vector<QString>{"a.wav", "c.wav"}));
}

TEST(SoundTest, NoPlayerNoSound)
{
    ProcessSoundLauncher none(QStringLiteral("/nonexistent/player"));
    // A player program that does not exist makes Start return -1.
    EXPECT_EQ(none.Start("x.wav"), -1);
    SafeSound sound(none);
    EXPECT_FALSE(sound.PlaySound("x.wav"));
    // Every request fails, the second as much as the first.
    EXPECT_FALSE(sound.PlaySound("x.wav"));
}

class EditorSoundTest : public WindowFixture {};

TEST_F(EditorSoundTest, PlaysOnlyExistingFilesWithSoundOn)
{
    // Only the file's existence matters here, so a few bytes are enough.
    WriteProgramFile("sounds/Info.wav", "RIFF");
    Editor& e = StartEditor();
    // A file that does not exist starts nothing.
    e.PlaySoundFile("sounds/Missing.wav");
    EXPECT_TRUE(sounds.started.empty());
    e.PlaySoundFile("sounds/Info.wav");
    ASSERT_EQ(sounds.started.size(), 1u);
    // The relative name is resolved against the program folder.
    EXPECT_EQ(sounds.started[0], ProgramDir() + "sounds/Info.wav");
    // The sound is ended so the refusal below comes only from SoundOn being 0.
    sounds.End(0);
    e.Prefs.SoundOn = 0;
    e.PlaySoundFile("sounds/Info.wav");
    EXPECT_EQ(sounds.started.size(), 1u);
}

} // namespace
} // namespace kelvor
