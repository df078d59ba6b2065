// The window's readers on files that are not plain files: a companion file or
// an empirical data file that is a named pipe or a folder is refused at once
// with a message naming it, files left by an interrupted save are named after
// an open, and closing clears the node values of the last simulation.

#include "MenuTestFixture.h"

#include <filesystem>

#include "dialogs/EmpiricalTable.h"
#include "files/FileIO.h"
#include "tests/files/FilesTestSupport.h"
#include "tests/files/HangGuards.h"

using namespace kelvor;
using namespace kelvor::testing;

namespace {

// Fixture for opening files that are not plain files. Golden supplies the bytes of reference
// documents, so each test can lay out a valid diagram under its own name in ProgramDir.
class OpenSpecialFilesTest : public EditorFixture {
protected:
    std::string Golden(const std::string& file)
    {
        // The reference files are read from the test data tree, not from ProgramDir, so the tests
        // can copy them in under any name they need.
        return ReadBytes(std::string(KELVOR_TEST_DATA) + "/files/golden/" + file);
    }
};

TEST_F(OpenSpecialFilesTest, ACompanionFileThatIsANamedPipeIsRefusedAndNamed)
{
    WriteFile("M.RBD", Golden("GOLDEN.RBD"));
    // Opening a named pipe for reading waits until a writer appears, so the refusal has to come
    // from checking the file type before any read.
    const PipeGuard pipe(ProgramDir + "M.DEF");
    ASSERT_TRUE(pipe.Made());
    // Only one answer is queued. When the dialog comes back after the error it gets none, and that
    // acts as a cancel.
    filePrompts.answers = {QString::fromStdString(ProgramDir + "M.RBD")};
    Pick(OpenItemId);

    ASSERT_EQ(Alerts().size(), 1u);
    EXPECT_EQ(Alerts()[0].lines,
              (std::vector<std::string>{
                  "KELVOR cannot open the document '" + ProgramDir + "M.RBD'.",
                  "Its companion file '" + ProgramDir +
                      "M.DEF' cannot be read: it is a named pipe, not a file.     "}));
    EXPECT_TRUE(Alerts()[0].isError);
    // The dialog came again (and was cancelled): nothing is open.
    EXPECT_EQ(filePrompts.prompts.size(), 2u);
    EXPECT_FALSE(editor->ModelOpen);
}

TEST_F(OpenSpecialFilesTest, ARecentFileWhoseCompanionIsAFolderNamesTheCompanion)
{
    WriteFile("R.RBD", Golden("GOLDEN.RBD"));
    std::filesystem::create_directory(ProgramDir + "R.DEF");
    // Four recent entries are given, but only the first names a real document, and File1ItemId
    // opens that first entry.
    editor->SetRecentFiles({RecentFile{QString::fromStdString(ProgramDir), "R.RBD"},
                            RecentFile{"file", ""}, RecentFile{"file", ""}, RecentFile{"file", ""}});
    Pick(File1ItemId);

    ASSERT_EQ(Alerts().size(), 1u);
    EXPECT_EQ(Alerts()[0].lines[1], "Its companion file '" + ProgramDir +
                                        "R.DEF' cannot be read: it is a folder, not a file.     ");
    EXPECT_FALSE(editor->ModelOpen);
    // The bare title shows that the refused open gave the window no document name.
    EXPECT_EQ(editor->Window()->windowTitle().toStdString(), "KELVOR");
}

TEST_F(OpenSpecialFilesTest, AnOpenNamesTheFilesAnInterruptedSaveLeft)
{
    WriteFile("P.RBD", Golden("GOLDEN.RBD"));
    WriteFile("P.DEF", Golden("GOLDEN.DEF"));
    // WriteFile returns the full path, which the message must quote. The name has the pattern of a
    // save's temporary copy of P.DEF, but its bytes are not a companion file.
    const std::string left = WriteFile(".P.DEF.k3J9aZ.tmp", "newer settings");
    filePrompts.answers = {QString::fromStdString(ProgramDir + "P.RBD")};
    Pick(OpenItemId);

    EXPECT_TRUE(editor->ModelOpen);
    ASSERT_EQ(Alerts().size(), 1u);
    // The leftover is reported as a notice, not an error, and it does not stop the open.
    EXPECT_FALSE(Alerts()[0].isError);
    EXPECT_EQ(Alerts()[0].lines,
              (std::vector<std::string>{
                  "A save of '" + ProgramDir + "P.RBD' did not finish and left these files "
                                               "behind:     ",
                  "   '" + left +
                      "', an incomplete copy of 'P.DEF' that does not read as a companion file  "
                      "   ",
                  "Delete an incomplete copy: it cannot be used, and renaming it over the file "
                  "it is a copy of would replace a whole file with a broken one. KELVOR never "
                  "writes over these files.     "}));

    // Saving does not touch it.
    Doc().DiagramModified = 1;
    Pick(SaveItemId);
    EXPECT_EQ(ReadBytes(left), "newer settings");
    // There is no second alert, so the save neither reports the leftover again nor fails.
    EXPECT_EQ(Alerts().size(), 1u);
}

TEST_F(OpenSpecialFilesTest, AnEmpiricalDataFileThatIsANamedPipeIsRefusedAndNamed)
{
    const std::string path = ProgramDir + "PTS.DAT";
    const PipeGuard pipe(path);
    ASSERT_TRUE(pipe.Made());
    EmpiricalTable table({}, false);
    std::vector<std::string> messages;
    EmpiricalFileServices services;
    // The services stand in for the file dialog and the message box. The path is fixed, and each
    // alert is recorded with an "error: " prefix when it is an error.
    services.ChooseFile = [&path] { return path; };
    services.Alert = [&messages](const std::string& message, bool isError) {
        messages.push_back((isError ? "error: " : "") + message);
    };
    LoadEmpiricalFile(table, Doc(), services);

    EXPECT_EQ(messages, std::vector<std::string>{"error: Cannot read the data file '" + path +
                                                 "': it is a named pipe, not a file.     "});
    EXPECT_EQ(table.Count(), 0);
    // After the refused load the table is still empty and still enabled.
    EXPECT_TRUE(table.GetEnabled());
}

TEST_F(OpenSpecialFilesTest, ClosingClearsTheNodeValuesOfTheLastSimulation)
{
    FileCommands& files = menu->Files();

    // No diagram open.
    Pick(CloseItemId);
    ASSERT_FALSE(editor->ModelOpen);
    Doc().NodeAoAvailable = 1;
    // With nothing open, the close reports false but still clears the flag.
    EXPECT_FALSE(files.CloseRBDFile());
    EXPECT_EQ(Doc().NodeAoAvailable, 0);

    // The save question cancelled: the diagram stays, its node values go.
    files.NewRBDFile();
    Doc().NewBlock();
    Doc().NumObjects = 1;
    Doc().DiagramModified = 1;
    Doc().NodeAoAvailable = 1;
    // The answer names the button to press in the save question, so the close stops and the
    // diagram is kept.
    formAnswers = {"CancelButton"};
    EXPECT_TRUE(files.CloseRBDFile());
    EXPECT_TRUE(editor->ModelOpen);
    EXPECT_EQ(Doc().DiagramModified, 1);
    EXPECT_EQ(Doc().NodeAoAvailable, 0);
}

} // namespace
