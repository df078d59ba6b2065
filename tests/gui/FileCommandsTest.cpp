// The model-file commands: file-name rules, the overwrite and save questions,
// New, Open, the recent files, Save, Save As, Close and Exit, with the menu state
// each of them leaves.

#include "MenuTestFixture.h"

#include <fstream>
#include <set>
#include <sstream>

#include "editor/DiagramScene.h"
#include "editor/Grid.h"
#include "files/DefFile.h"
#include "files/RBDFile.h"
#include "platform/qt/DialogFilePrompts.h"
#include "model/Block.h"

using namespace kelvor;
using namespace kelvor::testing;

namespace {

std::string ReadText(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string SourceDir()
{
    return std::string(KELVOR_TEST_DATA) + "/../../";
}

constexpr int GridHidden = 0; // internal grid lines in the background's colour

} // namespace

TEST(FileNameTest, ChosenNames)
{
    struct Case {
        const char* name;
        const char* filter;
        const char* chosen;
    };
    const Case cases[] = {
        {"pump", "*.RBD", "pump.RBD"},
        {"pump.rbd", "*.RBD", "pump.rbd"}, // the case of the file on disk is kept
        {"pump.RBD", "*.RBD", "pump.RBD"},
        {"pump.Rbd", "*.RBD", "pump.Rbd"},
        {"verylongname.RBD", "*.RBD", "verylongname.RBD"}, // never shortened
        {"maintenance.txt", "*.RBD", "maintenance.txt.RBD"},
        {"x.RBD.bak", "*.RBD", "x.RBD.bak.RBD"},
        {"pump.", "*.RBD", "pump.RBD"},
        {"", "*.RBD", ""},
        {"*", "*.RBD", ""},
        {"results", "*.OUT", "results.OUT"},
        {"data.dat", "*.DAT", "data.dat"},
        {"table", "*.TXT", "table.TXT"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ChosenFileName(c.name, c.filter), c.chosen) << c.name;
    EXPECT_EQ(FilterExtension("*.RBD"), ".RBD");
}

class FileCommandsTest : public EditorFixture {
protected:
    FileCommands& Files() { return menu->Files(); }

    // A copy of the small two-block diagram of the file tests in the program
    // folder, under `name` (with its companion file).
    std::string CopyGolden(const std::string& name)
    {
        const std::string golden = std::string(KELVOR_TEST_DATA) + "/files/golden/";
        const std::string base = name.substr(0, name.rfind('.'));
        WriteFile(base + ".DEF", ReadText(golden + "GOLDEN.DEF"));
        return WriteFile(name, ReadText(golden + "GOLDEN.RBD"));
    }

    // Opens folder + name through the Open command and its file dialog.
    void OpenThroughDialog(const std::string& path)
    {
        filePrompts.answers.push_back(QString::fromStdString(path));
        Pick(OpenItemId);
    }

    std::string Title() const { return editor->Window()->windowTitle().toStdString(); }
    int GridColour() const { return editor->Grid()->Internal().Colour(); }

    // Marks the open diagram as changed.
    void Change() { Doc().DiagramModified = 1; }

    void RoundTrip(const std::string& path);
};

TEST_F(FileCommandsTest, SelectFileNameTakesTheChoiceOrNoFile)
{
    std::string name, folder;
    filePrompts.answers = {QString::fromStdString(ProgramDir + "sub/pump")};
    Files().LastDialogDir = "/start/";
    Files().SelectFileName(name, folder, "*.RBD", "Select File Name");
    EXPECT_EQ(name, "pump"); // a name chosen to read is never changed
    EXPECT_EQ(folder, ProgramDir + "sub/");
    EXPECT_EQ(Files().LastDialogDir, ProgramDir + "sub/");
    ASSERT_EQ(filePrompts.prompts.size(), 1u);
    EXPECT_EQ(filePrompts.prompts[0].folder.toStdString(), "/start/");
    EXPECT_EQ(filePrompts.prompts[0].caption.toStdString(), "Select File Name");
    EXPECT_FALSE(filePrompts.prompts[0].save);

    Files().SelectFileName(name, folder, "*.RBD", "Select File Name"); // cancelled
    EXPECT_EQ(name, "NoFile");
    EXPECT_EQ(folder, ProgramDir);
    EXPECT_EQ(Files().LastDialogDir, ProgramDir + "sub/");
}

TEST_F(FileCommandsTest, OverwriteQuestion)
{
    const std::string existing = WriteFile("old.RBD", "x");
    const std::string before = Title();
    std::string name, folder;

    // No, then Cancel in the second dialog: no file, title unchanged.
    formAnswers = {"NoButton"};
    filePrompts.answers = {QString::fromStdString(existing)};
    Files().SelectSaveFileName(name, folder, "*.RBD", "Save RBD File");
    EXPECT_EQ(name, "NoFile");
    EXPECT_EQ(Title(), before);
    EXPECT_EQ(askedForms, std::vector<std::string>{"OverwriteBox"});
    EXPECT_EQ(askedHeadlines, std::vector<std::string>{"A file named 'old.RBD' already exists."});
    EXPECT_EQ(filePrompts.prompts.size(), 2u);
    EXPECT_TRUE(filePrompts.prompts[0].save);

    // OK keeps the name and the title shows it.
    formAnswers = {"OKButton"};
    filePrompts.answers = {QString::fromStdString(existing)};
    Files().SelectSaveFileName(name, folder, "*.RBD", "Save RBD File");
    EXPECT_EQ(name, "old.RBD");
    EXPECT_EQ(folder, ProgramDir);
    EXPECT_EQ(Title(), "KELVOR - old.RBD");

    // No, then another name that does not exist: asked once, the new name kept.
    askedForms.clear();
    formAnswers = {"NoButton"};
    filePrompts.answers = {QString::fromStdString(existing),
                           QString::fromStdString(ProgramDir + "new")};
    Files().SelectSaveFileName(name, folder, "*.RBD", "Save RBD File");
    EXPECT_EQ(name, "new.RBD");
    EXPECT_EQ(askedForms.size(), 1u);

    // Output files leave the title alone.
    filePrompts.answers = {QString::fromStdString(ProgramDir + "results")};
    Files().SelectSaveFileName(name, folder, "*.OUT", "Output File");
    EXPECT_EQ(name, "results.OUT");
    EXPECT_EQ(Title(), "KELVOR - new.RBD");
}

// Save As "Lesson1" into a folder that holds a diagram of that name in another
// letter case, or the companion file the save would write: the overwrite
// question comes and names the file found, as it is spelled in the folder (the
// companion only when no diagram is there). No (then Cancel in the file
// dialog) leaves every file as it
// was; Replace writes over the file that is there, under its own name, and
// never leaves a second diagram beside it that differs only in case. A
// companion file of another name (LESSON1.DEF is not Lesson1.RBD's) asks
// nothing and stays.
TEST_F(FileCommandsTest, SaveAsAsksBeforeReplacingADiagramInAnyCaseOrItsCompanion)
{
    CopyGolden("plant.RBD");
    OpenThroughDialog(ProgramDir + "plant.RBD");
    ASSERT_TRUE(editor->ModelOpen);
    const std::string diagramText = DiagramFileText(Doc());
    const std::string companionText = DefFileText(Doc());

    struct Case {
        const char* what;
        std::vector<std::string> present; // files in the folder before, each "old " + name
        const char* answer;               // to the question; "" when none must come
        const char* asked;                // the question's first line
        const char* savedAs;              // "" when nothing is written
        const char* companion;            // the companion file written with it
    };
    const char* rbd = "A file named 'Lesson1.rbd' already exists.";
    const char* capitals = "A file named 'LESSON1.RBD' already exists.";
    const char* def =
        "A file named 'Lesson1.DEF' already exists; it is saved together with 'Lesson1.RBD'.";
    const char* lowerDef =
        "A file named 'Lesson1.def' already exists; it is saved together with 'Lesson1.RBD'.";
    const Case cases[] = {
        {"diagram in another case, No", {"Lesson1.DEF", "Lesson1.rbd"}, "NoButton", rbd, "", ""},
        {"diagram in another case, Replace", {"Lesson1.DEF", "Lesson1.rbd"}, "OKButton", rbd,
         "Lesson1.rbd", "Lesson1.DEF"},
        {"diagram only, in capitals, Replace", {"LESSON1.RBD"}, "OKButton", capitals,
         "LESSON1.RBD", "LESSON1.DEF"},
        {"companion only, No", {"Lesson1.DEF"}, "NoButton", def, "", ""},
        {"companion only, Replace", {"Lesson1.DEF"}, "OKButton", def, "Lesson1.RBD",
         "Lesson1.DEF"},
        {"lower-case companion the diagram would read, No", {"Lesson1.def"}, "NoButton",
         lowerDef, "", ""},
        {"lower-case companion the diagram would read, Replace", {"Lesson1.def"}, "OKButton",
         lowerDef, "Lesson1.RBD", "Lesson1.def"},
        {"companion of another name", {"LESSON1.DEF"}, "", "", "Lesson1.RBD", "Lesson1.DEF"},
        {"empty folder", {}, "", "", "Lesson1.RBD", "Lesson1.DEF"},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string sub = "case" + std::to_string(++n) + "/";
        std::filesystem::create_directories(ProgramDir + sub);
        for (const std::string& name : c.present)
            WriteFile(sub + name, "old " + name);
        const std::string nameBefore = Doc().ModelName;
        const std::string titleBefore = Title();
        askedForms.clear();
        askedHeadlines.clear();
        filePrompts.prompts.clear();
        formAnswers = {c.answer};
        filePrompts.answers = {QString::fromStdString(ProgramDir + sub + "Lesson1")};

        Pick(SaveAsItemId);

        const bool asked = *c.answer != '\0';
        const bool saved = *c.savedAs != '\0';
        EXPECT_EQ(askedForms, asked ? std::vector<std::string>{"OverwriteBox"}
                                    : std::vector<std::string>{});
        EXPECT_EQ(askedHeadlines,
                  asked ? std::vector<std::string>{c.asked} : std::vector<std::string>{});
        // No asks for another name, which is cancelled here.
        EXPECT_EQ(filePrompts.prompts.size(), std::string(c.answer) == "NoButton" ? 2u : 1u);
        std::set<std::string> expected(c.present.begin(), c.present.end());
        if (saved) {
            expected.insert(c.savedAs);
            expected.insert(c.companion);
        }
        std::set<std::string> found;
        for (const auto& entry : std::filesystem::directory_iterator(ProgramDir + sub))
            found.insert(entry.path().filename().string());
        EXPECT_EQ(found, expected);
        for (const std::string& name : expected) {
            const std::string bytes = ReadText(ProgramDir + sub + name);
            if (name == c.savedAs)
                EXPECT_EQ(bytes, diagramText) << name;
            else if (name == c.companion)
                EXPECT_EQ(bytes, companionText) << name;
            else
                EXPECT_EQ(bytes, "old " + name) << name;
        }
        EXPECT_EQ(Doc().ModelName, saved ? c.savedAs : nameBefore);
        EXPECT_EQ(Title(), saved ? "KELVOR - " + std::string(c.savedAs) : titleBefore);
        EXPECT_TRUE(Alerts().empty());
    }
}

// Opens the diagram, saves it under a new name, reopens that: the same model.
void FileCommandsTest::RoundTrip(const std::string& path)
{
    SCOPED_TRACE(path);
    OpenThroughDialog(path);
    ASSERT_TRUE(editor->ModelOpen) << (Alerts().empty() ? "" : Alerts().back().Text());
    ASSERT_GT(Doc().NumObjects, 0);
    EXPECT_EQ(Enabled(), ModelOpenItems);
    EXPECT_EQ(editor->EditState(), EditIdle);
    const std::string name = std::filesystem::path(path).filename().string();
    EXPECT_EQ(Title(), "KELVOR - " + name);
    EXPECT_EQ(Doc().ModelName, name);
    EXPECT_EQ(editor->Doc().ModelDir, ProgramDir);
    EXPECT_EQ(editor->Scene()->ElementItems().size(),
              static_cast<std::size_t>(Doc().NumBlocks + Doc().NumNodes + Doc().NumLinks));
    const std::string firstText = DiagramFileText(Doc());

    std::filesystem::create_directories(ProgramDir + "copy");
    filePrompts.answers = {QString::fromStdString(ProgramDir + "copy/again")};
    Pick(SaveAsItemId);
    EXPECT_EQ(Doc().ModelName, "again.RBD");
    EXPECT_EQ(Title(), "KELVOR - again.RBD");
    ASSERT_TRUE(std::filesystem::exists(ProgramDir + "copy/again.RBD"));
    ASSERT_TRUE(std::filesystem::exists(ProgramDir + "copy/again.DEF"));
    EXPECT_EQ(Enabled(), ModelOpenItems);

    OpenThroughDialog(ProgramDir + "copy/again.RBD");
    ASSERT_TRUE(editor->ModelOpen);
    EXPECT_EQ(DiagramFileText(Doc()), firstText);
    EXPECT_TRUE(Alerts().empty()) << Alerts().front().Text();
    std::filesystem::remove_all(ProgramDir + "copy");
}

TEST_F(FileCommandsTest, OpenSaveAsAndReopenGiveTheSameModel)
{
    RoundTrip(CopyGolden("golden.RBD"));
}

TEST_F(FileCommandsTest, LessonDiagramsSurviveSaveAsAndReopen)
{
    const std::string examples = SourceDir() + "resources/examples/";
    int found = 0;
    for (int i = 1; i <= 4; ++i) {
        const std::string name = "Lesson" + std::to_string(i);
        if (!std::filesystem::exists(examples + name + ".rbd"))
            continue;
        ++found;
        for (const auto& entry : std::filesystem::directory_iterator(examples))
            if (entry.path().stem() == name)
                WriteFile(entry.path().filename().string(), ReadText(entry.path().string()));
        RoundTrip(ProgramDir + name + ".rbd");
    }
    if (found == 0)
        GTEST_SKIP() << "no lesson diagrams in " << examples;
}

TEST_F(FileCommandsTest, CloseWithChangesAndEachAnswerToTheSaveQuestion)
{
    CopyGolden("plant.RBD");
    OpenThroughDialog(ProgramDir + "plant.RBD");
    ASSERT_TRUE(editor->ModelOpen);
    const std::string saved = ReadText(ProgramDir + "plant.RBD");
    const int gridBefore = GridColour();

    // Cancel: the diagram stays as it was, idle, with its menus.
    Change();
    formAnswers = {"CancelButton"};
    Pick(CloseItemId);
    EXPECT_EQ(askedForms, std::vector<std::string>{"CloseFileBox"});
    EXPECT_TRUE(editor->ModelOpen);
    EXPECT_EQ(Doc().DiagramModified, 1);
    EXPECT_GT(Doc().NumBlocks, 0);
    EXPECT_EQ(editor->EditState(), EditIdle);
    EXPECT_EQ(editor->CloseBlocked, 0);
    EXPECT_EQ(Enabled(), ModelOpenItems);
    EXPECT_EQ(GridColour(), gridBefore);

    // Don't save: closed, nothing written; only the file items, About and Exit.
    formAnswers = {"NoButton"};
    Pick(CloseItemId);
    EXPECT_FALSE(editor->ModelOpen);
    EXPECT_EQ(Doc().NumBlocks, 0);
    EXPECT_TRUE(Doc().Blocks.empty());
    EXPECT_TRUE(Doc().PoolGroup.empty());
    EXPECT_EQ(Doc().StartNodeId, NoNodeId);
    EXPECT_EQ(Doc().EndNodeId, NoNodeId);
    EXPECT_EQ(ReadText(ProgramDir + "plant.RBD"), saved);
    EXPECT_EQ(Enabled(), ClosedItems);
    EXPECT_EQ(editor->EditState(), EditBusy);
    EXPECT_EQ(Title(), "KELVOR");
    EXPECT_EQ(GridColour(), GridHidden);
    EXPECT_TRUE(editor->Scene()->ElementItems().empty());
    // The named diagram went to the top of the recent files.
    EXPECT_EQ(editor->RecentFiles()[0].Name.toStdString(), "plant.RBD");
    EXPECT_EQ(editor->RecentFiles()[0].Folder.toStdString(), ProgramDir);

    // Save: written, then closed.
    OpenThroughDialog(ProgramDir + "plant.RBD");
    ASSERT_TRUE(editor->ModelOpen);
    const std::string beforeSave = DiagramFileText(Doc());
    std::filesystem::remove(ProgramDir + "plant.RBD");
    Change();
    formAnswers = {"OKButton"};
    Pick(CloseItemId);
    EXPECT_FALSE(editor->ModelOpen);
    EXPECT_EQ(ReadText(ProgramDir + "plant.RBD"), beforeSave);
    EXPECT_TRUE(Alerts().empty());
}

TEST_F(FileCommandsTest, SavingAnUnnamedDiagramOnClose)
{
    Doc().NewBlock();
    Doc().NumObjects = 1;
    Change();

    // Save, but the name dialog is cancelled: the close is cancelled too.
    formAnswers = {"OKButton"};
    Pick(CloseItemId);
    EXPECT_TRUE(editor->ModelOpen);
    EXPECT_EQ(Doc().ModelName, "Unnamed RBD");
    EXPECT_EQ(Doc().DiagramModified, 1);
    EXPECT_EQ(Enabled(), ModelOpenItems);

    // Don't save: closed; a never-saved diagram adds no recent file.
    const auto recent = editor->RecentFiles();
    formAnswers = {"NoButton"};
    Pick(CloseItemId);
    EXPECT_FALSE(editor->ModelOpen);
    EXPECT_EQ(editor->RecentFiles(), recent);
    EXPECT_FALSE(std::filesystem::exists(ProgramDir + "paths.cfg"));
}

TEST_F(FileCommandsTest, ClosingWithoutChangesOrWithoutElementsAsksNothing)
{
    Pick(CloseItemId); // unchanged
    EXPECT_FALSE(editor->ModelOpen);
    Pick(NewItemId);
    Change(); // changed, but no blocks or nodes
    Pick(CloseItemId);
    EXPECT_FALSE(editor->ModelOpen);
    EXPECT_TRUE(askedForms.empty());
}

TEST_F(FileCommandsTest, AFailedSaveKeepsTheDiagramAndCancelsTheCloseOrExit)
{
    CopyGolden("plant.RBD");
    OpenThroughDialog(ProgramDir + "plant.RBD");
    ASSERT_TRUE(editor->ModelOpen);
    // The diagram's folder is gone: the save cannot be written.
    const std::string gone = ProgramDir + "gone/";
    editor->Doc().ModelDir = gone;
    Change();

    formAnswers = {"OKButton"};
    Pick(ExitItemId);
    EXPECT_EQ(quits, 0);
    EXPECT_TRUE(editor->ModelOpen);
    EXPECT_EQ(Doc().DiagramModified, 1);
    EXPECT_EQ(Doc().ModelName, "plant.RBD");
    ASSERT_EQ(Alerts().size(), 1u);
    EXPECT_TRUE(Alerts()[0].isError);
    EXPECT_NE(Alerts()[0].Text().find("plant.RBD"), std::string::npos) << Alerts()[0].Text();
    EXPECT_EQ(Enabled(), ModelOpenItems);
    EXPECT_EQ(editor->EditState(), EditIdle);

    // The Save command says the same and keeps the flags.
    Pick(SaveItemId);
    EXPECT_EQ(Alerts().size(), 2u);
    EXPECT_EQ(Doc().DiagramModified, 1);
    EXPECT_EQ(Title(), "KELVOR - plant.RBD");

    // A folder that exists again: the close goes through.
    std::filesystem::create_directories(gone);
    formAnswers = {"OKButton"};
    Pick(ExitItemId);
    EXPECT_EQ(quits, 1);
    EXPECT_TRUE(std::filesystem::exists(gone + "plant.RBD"));
}

TEST_F(FileCommandsTest, ExitAnsweredEachWay)
{
    Doc().NewBlock();
    Doc().NumObjects = 1;
    Doc().ModelDir = "/diagrams/";
    Doc().ModelName = "PUMP.RBD";
    Change();
    formAnswers = {"CancelButton"};
    Pick(ExitItemId);
    EXPECT_EQ(quits, 0);
    EXPECT_EQ(Enabled(), ModelOpenItems);
    EXPECT_EQ(editor->EditState(), EditIdle);
    // The close went for the diagram's own file, not one asked to open.
    EXPECT_EQ(Files().Preset(), (FileCommands::PresetFile{"/diagrams/", "PUMP.RBD", 0}));

    formAnswers = {"NoButton"};
    Pick(ExitItemId);
    EXPECT_EQ(quits, 1);
}

TEST_F(FileCommandsTest, SaveOfAnUnnamedDiagramAsksForAName)
{
    Doc().NewBlock();
    Doc().NumObjects = 1;
    menu->EnableAllItems();
    Change();

    Pick(SaveItemId); // dialog cancelled
    EXPECT_EQ(Doc().ModelName, "Unnamed RBD");
    EXPECT_EQ(Doc().DiagramModified, 1);
    EXPECT_EQ(editor->EditState(), EditIdle);
    EXPECT_EQ(Enabled(), ModelOpenItems);
    ASSERT_EQ(filePrompts.prompts.size(), 1u);
    EXPECT_EQ(filePrompts.prompts[0].caption.toStdString(), "Save RBD File");

    filePrompts.answers = {QString::fromStdString(ProgramDir + "first")};
    Pick(SaveItemId);
    EXPECT_EQ(Doc().ModelName, "first.RBD");
    EXPECT_EQ(Doc().DiagramModified, 0);
    EXPECT_TRUE(std::filesystem::exists(ProgramDir + "first.RBD"));
    EXPECT_TRUE(std::filesystem::exists(ProgramDir + "first.DEF"));

    // A named diagram saves without asking.
    Pick(SaveItemId);
    EXPECT_EQ(filePrompts.prompts.size(), 2u);
}

TEST_F(FileCommandsTest, OlderLayoutWarnings)
{
    const std::vector<std::string> v3 = {
        "This file is a KELVOR 3 file.  If you save it, it will be     ",
        "saved as a KELVOR 4 file and can no longer be used with     ",
        "KELVOR 3.  Hit 'Cancel' and SaveAs using a different name     ",
        "to preserve the original file. 'OK' saves as a KELVOR 4 file.     "};
    std::vector<std::string> v2 = v3;
    v2[0] = "This file is a KELVOR 2 file.  If you save it, it will be     ";
    v2[2] = "KELVOR 2.  Hit 'Cancel' and SaveAs using a different name     ";

    struct Case {
        int version3, version2;
        const std::vector<std::string>* lines;
    };
    const Case cases[] = {{1, 0, &v3}, {1, 1, &v3}, {0, 1, &v2}};
    for (const Case& c : cases) {
        CopyGolden("old.RBD");
        OpenThroughDialog(ProgramDir + "old.RBD");
        ASSERT_TRUE(editor->ModelOpen);
        const std::string original = ReadText(ProgramDir + "old.RBD") + "changed";
        WriteFile("old.RBD", original);
        Doc().FileFromVersion3 = c.version3;
        Doc().FileFromVersion2 = c.version2;

        alertPrompt.answers = {AlertButton::Cancel};
        alertPrompt.requests.clear();
        Pick(SaveItemId);
        ASSERT_EQ(Alerts().size(), 1u);
        EXPECT_EQ(Alerts()[0].lines, *c.lines);
        EXPECT_EQ(Alerts()[0].buttons, (std::vector<AlertButton>{AlertButton::Ok, AlertButton::Cancel}));
        EXPECT_FALSE(Alerts()[0].isError);
        EXPECT_TRUE(ReadText(ProgramDir + "old.RBD") == original);
        EXPECT_EQ(Doc().FileFromVersion3, c.version3);
        EXPECT_EQ(Enabled(), ModelOpenItems);

        alertPrompt.answers = {AlertButton::Ok};
        Pick(SaveItemId);
        EXPECT_TRUE(ReadText(ProgramDir + "old.RBD") != original);
        EXPECT_EQ(Doc().FileFromVersion3, 0);
        EXPECT_EQ(Doc().FileFromVersion2, 0);

        // Save As never warns.
        Doc().FileFromVersion3 = 1;
        filePrompts.answers = {QString::fromStdString(ProgramDir + "other")};
        const std::size_t shown = Alerts().size();
        Pick(SaveAsItemId);
        EXPECT_EQ(Alerts().size(), shown);
        EXPECT_EQ(Doc().FileFromVersion3, 0);
    }
}

TEST_F(FileCommandsTest, NewDiagram)
{
    CopyGolden("plant.RBD");
    OpenThroughDialog(ProgramDir + "plant.RBD");
    editor->Doc().Companion.Zoom = 60.0;
    editor->SetView(30.0, 40.0);
    Doc().Sim.SimRuns = 50;
    Doc().Flags.NodeAoShown = 1;

    Pick(NewItemId);
    EXPECT_TRUE(editor->ModelOpen);
    EXPECT_EQ(Doc().ModelName, "Unnamed RBD");
    EXPECT_EQ(Title(), "KELVOR - Unnamed RBD");
    EXPECT_EQ(Doc().NumBlocks + Doc().NumNodes + Doc().NumLinks, 0);
    EXPECT_TRUE(Doc().PoolGroup.empty());
    EXPECT_EQ(editor->Doc().Companion.Zoom, 24.0);
    EXPECT_EQ(editor->Doc().Companion.ViewOriginX, 0.0);
    EXPECT_EQ(Doc().Sim.SimRuns, 1.0);
    EXPECT_EQ(Doc().Flags.NodeAoShown, 0);
    EXPECT_EQ(editor->EditState(), EditIdle);
    EXPECT_EQ(Enabled(), Union({G5, G6, G9, G15, Help}));
    EXPECT_TRUE(askedForms.empty());

    // After a Close, New opens a diagram again.
    Pick(CloseItemId);
    Pick(NewItemId);
    EXPECT_TRUE(editor->ModelOpen);
    EXPECT_EQ(editor->EditState(), EditIdle);
    EXPECT_EQ(Enabled(), Union({G5, G6, G9, G15, Help}));
}

TEST_F(FileCommandsTest, NewCancelledInTheSaveQuestion)
{
    Doc().NewBlock();
    Doc().NumObjects = 1;
    menu->EnableAllItems();
    Change();
    formAnswers = {"CancelButton"};
    Pick(NewItemId);
    EXPECT_EQ(Doc().NumBlocks, 1);
    EXPECT_EQ(Enabled(), ModelOpenItems);
    EXPECT_EQ(editor->EditState(), EditIdle);
}

TEST_F(FileCommandsTest, OpenCancelledLeavesNoDiagramAndABusyEditor)
{
    Pick(OpenItemId); // the file dialog is cancelled
    EXPECT_FALSE(editor->ModelOpen);
    EXPECT_EQ(Doc().ModelName, "NoFile");
    EXPECT_EQ(Doc().StartNodeId, NoNodeId);
    EXPECT_EQ(Doc().EndNodeId, NoNodeId);
    EXPECT_EQ(Enabled(), ClosedItems);
    EXPECT_EQ(editor->EditState(), EditBusy);
    EXPECT_TRUE(Alerts().empty());
    ASSERT_EQ(filePrompts.prompts.size(), 1u);
    EXPECT_EQ(filePrompts.prompts[0].caption.toStdString(), "Select File Name");

    // A close request still works.
    Pick(ExitItemId);
    EXPECT_EQ(quits, 1);
}

TEST_F(FileCommandsTest, OpenRefusesBadChoicesAndAsksAgain)
{
    WriteFile("broken.RBD", "Version4\r\nPhases=  banana\r\n");
    WriteFile("broken.DEF", "Version4 ");
    CopyGolden("good.RBD");
    filePrompts.answers = {QString::fromStdString(ProgramDir + "missing.RBD"),
                           QString::fromStdString(ProgramDir + "broken.RBD"),
                           QString::fromStdString(ProgramDir + "good.RBD")};
    Pick(OpenItemId);
    EXPECT_EQ(filePrompts.prompts.size(), 3u);
    ASSERT_EQ(Alerts().size(), 2u);
    EXPECT_EQ(Alerts()[0].lines[0], "KELVOR cannot open the document '" + ProgramDir + "missing.RBD'.");
    EXPECT_TRUE(Alerts()[0].isError);
    EXPECT_TRUE(Alerts()[1].isError);
    EXPECT_TRUE(editor->ModelOpen);
    EXPECT_EQ(Doc().ModelName, "good.RBD");
    EXPECT_EQ(Enabled(), ModelOpenItems);
}

TEST_F(FileCommandsTest, AMalformedFileLeavesNoHalfReadDiagram)
{
    CopyGolden("good.RBD");
    std::string text = ReadText(ProgramDir + "good.RBD");
    text.resize(text.size() / 2); // cut off in the middle of the block tables
    WriteFile("half.RBD", text);
    WriteFile("half.DEF", ReadText(ProgramDir + "good.DEF"));
    filePrompts.answers = {QString::fromStdString(ProgramDir + "half.RBD")};
    Pick(OpenItemId);
    ASSERT_EQ(Alerts().size(), 1u);
    EXPECT_TRUE(Alerts()[0].isError);
    EXPECT_FALSE(editor->ModelOpen);
    EXPECT_TRUE(Doc().Blocks.empty());
    EXPECT_TRUE(Doc().Nodes.empty());
    EXPECT_TRUE(Doc().Links.empty());
    EXPECT_TRUE(Doc().PoolGroup.empty());
    EXPECT_TRUE(editor->Scene()->ElementItems().empty());
    EXPECT_EQ(Enabled(), ClosedItems);
    EXPECT_EQ(editor->EditState(), EditBusy);
}

TEST_F(FileCommandsTest, RecentFiles)
{
    const std::string path = CopyGolden("recent.RBD");
    editor->SetRecentFiles({RecentFile{QString::fromStdString(ProgramDir), "recent.RBD"},
                            RecentFile{QString::fromStdString(ProgramDir), "missing.RBD"},
                            RecentFile{"file", "name"}, RecentFile{"file", "name"}});

    // An existing entry opens without a dialog.
    Pick(File1ItemId);
    EXPECT_TRUE(filePrompts.prompts.empty());
    EXPECT_TRUE(editor->ModelOpen);
    EXPECT_EQ(Title(), "KELVOR - recent.RBD");
    EXPECT_EQ(Enabled(), ModelOpenItems);
    EXPECT_EQ(editor->EditState(), EditIdle);

    // An empty entry opens nothing and leaves the diagram.
    Pick(File1ItemId + 2);
    EXPECT_TRUE(editor->ModelOpen);
    EXPECT_EQ(editor->EditState(), EditIdle);

    // A missing file: the two-line error, the title "KELVOR", nothing open.
    Pick(File1ItemId + 1);
    ASSERT_EQ(Alerts().size(), 1u);
    EXPECT_EQ(Alerts()[0].lines,
              (std::vector<std::string>{"KELVOR cannot open the document '" + ProgramDir +
                                            "missing.RBD'.",
                                        "It may have been moved or deleted from the current "
                                        "directory.     "}));
    EXPECT_FALSE(editor->ModelOpen);
    EXPECT_EQ(Title(), "KELVOR");
    EXPECT_EQ(Enabled(), ClosedItems);
    EXPECT_EQ(editor->EditState(), EditBusy);
    // Closing the open diagram moved it to the top of the list.
    EXPECT_EQ(editor->RecentFiles()[0].Name.toStdString(), "recent.RBD");

    // An empty entry with no diagram open: the editor stays busy.
    Pick(File1ItemId + 3);
    EXPECT_FALSE(editor->ModelOpen);
    EXPECT_EQ(editor->EditState(), EditBusy);
    EXPECT_TRUE(filePrompts.prompts.empty());
}

// Every file dialog gets its filters as separate entries: the diagram files in
// both letter cases, then all files.
TEST_F(FileCommandsTest, FileDialogsGetTheFilterList)
{
    EXPECT_EQ(FileDialogFilter("*.RBD").toStdString(),
              "Diagram files (*.RBD *.rbd);;All files (*)");
    EXPECT_EQ(FileDialogFilter("*.OUT").toStdString(), "Output files (*.OUT *.out);;All files (*)");
    EXPECT_EQ(FileDialogFilter("*.TXT").toStdString(), "Text files (*.TXT *.txt);;All files (*)");
    EXPECT_EQ(FileDialogFilter("*.DAT").toStdString(), "Data files (*.DAT *.dat);;All files (*)");

    Pick(OpenItemId); // cancelled
    Pick(NewItemId);
    Files().SaveAs(); // cancelled
    std::string name, folder;
    Files().SelectSaveFileName(name, folder, "*.OUT", "Ao Data File Name");
    ASSERT_EQ(filePrompts.prompts.size(), 3u);
    EXPECT_EQ(filePrompts.prompts[0].filter.toStdString(),
              "Diagram files (*.RBD *.rbd);;All files (*)");
    EXPECT_EQ(filePrompts.prompts[1].filter.toStdString(),
              "Diagram files (*.RBD *.rbd);;All files (*)");
    EXPECT_EQ(filePrompts.prompts[2].filter.toStdString(),
              "Output files (*.OUT *.out);;All files (*)");
}

// Open takes the name as chosen: nothing is appended, so "pump" and
// "x.RBD.bak" (picked under "All files") are refused as not diagram files
// instead of being looked for as "pump.RBD" and "x.RBD.bak.RBD", and
// "plant.Rbd" opens under its own spelling.
TEST_F(FileCommandsTest, OpenNeverChangesTheChosenName)
{
    const std::string golden = std::string(KELVOR_TEST_DATA) + "/files/golden/";
    WriteFile("pump", ReadText(golden + "GOLDEN.RBD"));
    WriteFile("pump.RBD", ReadText(golden + "GOLDEN.RBD"));
    WriteFile("pump.DEF", ReadText(golden + "GOLDEN.DEF"));
    WriteFile("x.RBD.bak", ReadText(golden + "GOLDEN.RBD"));
    WriteFile("x.RBD.bak.RBD", ReadText(golden + "GOLDEN.RBD"));
    WriteFile("x.RBD.DEF", ReadText(golden + "GOLDEN.DEF"));
    CopyGolden("plant.Rbd");
    filePrompts.answers = {QString::fromStdString(ProgramDir + "pump"),
                           QString::fromStdString(ProgramDir + "x.RBD.bak"),
                           QString::fromStdString(ProgramDir + "plant.Rbd")};
    Pick(OpenItemId);
    ASSERT_EQ(Alerts().size(), 2u);
    EXPECT_EQ(Alerts()[0].lines, std::vector<std::string>{"Not a valid RBD file!     "});
    EXPECT_EQ(Alerts()[1].lines, std::vector<std::string>{"Not a valid RBD file!     "});
    EXPECT_EQ(filePrompts.prompts.size(), 3u);
    EXPECT_TRUE(editor->ModelOpen);
    EXPECT_EQ(Doc().ModelName, "plant.Rbd");
    EXPECT_EQ(Title(), "KELVOR - plant.Rbd");
}

// Save As opens in the folder of the open diagram, also when it was opened
// from the recent-file list without a dialog.
TEST_F(FileCommandsTest, SaveAsOpensInTheDiagramsFolder)
{
    std::filesystem::create_directories(ProgramDir + "plants");
    CopyGolden("plants/plant.RBD");
    editor->SetRecentFiles({RecentFile{QString::fromStdString(ProgramDir + "plants/"), "plant.RBD"},
                            RecentFile{"file", ""}, RecentFile{"file", ""}, RecentFile{"file", ""}});
    Files().LastDialogDir = ProgramDir;
    Pick(File1ItemId);
    ASSERT_TRUE(editor->ModelOpen);
    Pick(SaveAsItemId); // cancelled
    ASSERT_EQ(filePrompts.prompts.size(), 1u);
    EXPECT_EQ(filePrompts.prompts[0].folder.toStdString(), ProgramDir + "plants/");
    EXPECT_EQ(filePrompts.prompts[0].suggestedName.toStdString(), "plant.RBD");
    EXPECT_EQ(Doc().ModelName, "plant.RBD");
}

// The older-layout warning of Save belongs to the file it was read from: New,
// Close then New, and Open of a current file all end it.
TEST_F(FileCommandsTest, TheOlderLayoutWarningOnlyWhileSuchAFileIsOpen)
{
    const std::string old = std::string(KELVOR_TEST_DATA) + "/files/old/";
    WriteFile("OLDPLANT.DEF", ReadText(old + "OLDPLANT.DEF"));
    WriteFile("OLDPLANT.RBD", ReadText(old + "OLDPLANT.RBD"));
    CopyGolden("current.RBD");
    const std::string warning = "This file is a KELVOR 3 file.  If you save it, it will be     ";

    // Saves with the warning answered Cancel and the name dialog cancelled;
    // true when the warning came.
    auto saveWarns = [&] {
        alertPrompt.requests.clear();
        alertPrompt.answers = {AlertButton::Cancel};
        filePrompts.answers.clear();
        Files().Save();
        for (const AlertRequest& r : Alerts())
            if (!r.lines.empty() && r.lines[0] == warning)
                return true;
        return false;
    };

    struct Case {
        const char* name;
        std::function<void()> after;
    };
    const Case cases[] = {
        {"New", [&] { Pick(NewItemId); }},
        {"Close, New",
         [&] {
             Pick(CloseItemId);
             Pick(NewItemId);
         }},
        {"Open a current file", [&] { OpenThroughDialog(ProgramDir + "current.RBD"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OpenThroughDialog(ProgramDir + "OLDPLANT.RBD");
        ASSERT_TRUE(editor->ModelOpen);
        ASSERT_EQ(Doc().FileFromVersion3, 1);
        EXPECT_TRUE(saveWarns());
        c.after();
        ASSERT_TRUE(editor->ModelOpen);
        EXPECT_FALSE(saveWarns());
        EXPECT_EQ(Doc().FileFromVersion3, 0);
        EXPECT_EQ(Doc().FileFromVersion2, 0);
    }
}

// Save onto a read-only diagram and companion file: refused with an error
// naming the file, both files as they were. Writable again, a save keeps the
// files' permissions.
TEST_F(FileCommandsTest, SaveRefusesReadOnlyFilesAndKeepsPermissions)
{
    namespace fs = std::filesystem;
    const std::string rbd = CopyGolden("ro.RBD");
    const std::string def = ProgramDir + "ro.DEF";
    OpenThroughDialog(rbd);
    ASSERT_TRUE(editor->ModelOpen);
    const std::string rbdBytes = ReadText(rbd);
    const std::string defBytes = ReadText(def);
    const auto readOnly = fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read;
    fs::permissions(rbd, readOnly);
    fs::permissions(def, readOnly);

    Change();
    Pick(SaveItemId);
    ASSERT_EQ(Alerts().size(), 1u);
    EXPECT_EQ(Alerts()[0].lines,
              (std::vector<std::string>{"KELVOR cannot save the document '" + rbd + "'.",
                                        "Cannot replace '" + rbd +
                                            "': the file is read-only     "}));
    EXPECT_TRUE(Alerts()[0].isError);
    EXPECT_EQ(ReadText(rbd), rbdBytes);
    EXPECT_EQ(ReadText(def), defBytes);
    EXPECT_EQ(fs::status(rbd).permissions(), readOnly);
    EXPECT_EQ(fs::status(def).permissions(), readOnly);
    EXPECT_EQ(Doc().DiagramModified, 1);

    const auto ownerAndGroup = fs::perms::owner_read | fs::perms::owner_write |
                               fs::perms::group_read;
    fs::permissions(rbd, ownerAndGroup);
    fs::permissions(def, ownerAndGroup | fs::perms::group_write);
    Pick(SaveItemId);
    EXPECT_EQ(Alerts().size(), 1u);
    EXPECT_EQ(Doc().DiagramModified, 0);
    EXPECT_EQ(fs::status(rbd).permissions(), ownerAndGroup);
    EXPECT_EQ(fs::status(def).permissions(), ownerAndGroup | fs::perms::group_write);
}
