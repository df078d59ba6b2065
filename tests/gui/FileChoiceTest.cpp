// The one file-choice path as the real commands reach it, through a recording
// prompt service: the simulation's output files, the text export of the print
// command and the empirical data file of a block placed in the window. Each
// prompt gets its filter list, opens where the last dialog ended (the
// diagram's folder before), a file to write gets its extension, and an
// existing file is replaced only after the overwrite question.

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include "editor/SimScreen.h"
#include "files/FileIO.h"
#include "tests/engine/EngineFixtures.h"
#include "tests/gui/MouseTestFixture.h"

namespace kelvor::testing {
namespace {

const QString OutputFilter = "Output files (*.OUT *.out);;All files (*)";
const QString TextFilter = "Text files (*.TXT *.txt);;All files (*)";
const QString DataFilter = "Data files (*.DAT *.dat);;All files (*)";

class FileChoiceTest : public MouseFixture {
protected:
    // start -> "pump" (failure 100, repair 10) -> end, open in the window, its
    // folder "plants/" below the program folder.
    void OneBlockModel()
    {
        using test::Fixed;
        test::DiagramBuilder build(Doc());
        RBDNodeObj& s = build.Start();
        RBDBlockObj& b = build.Block("pump", Fixed(100), Fixed(10));
        RBDNodeObj& e = build.End();
        build.Link(s, b);
        build.Link(b, e);
        double x = 10.0;
        for (RBDBasicObj* el : {static_cast<RBDBasicObj*>(&s), static_cast<RBDBasicObj*>(&b),
                                static_cast<RBDBasicObj*>(&e)}) {
            el->PositionX = x;
            el->PositionY = 40.0;
            x += 10.0;
        }
        Doc().NumObjects = Doc().NumBlocks + Doc().NumNodes;
        Doc().Sim.GraphicsOn = 0;
        Doc().ModelDir = ProgramDir + "plants/";
        editor->ModelOpen = 1;
        Show();
    }

    std::string Bytes(const std::string& relative) const
    {
        std::string bytes;
        EXPECT_TRUE(files::ReadWholeFile(ProgramDir + relative, bytes)) << relative;
        return bytes;
    }
    bool Exists(const std::string& relative) const
    {
        return std::filesystem::exists(ProgramDir + relative);
    }
    QString Path(const std::string& relative) const
    {
        return QString::fromStdString(ProgramDir + relative);
    }

    // The overwrite question, answered with `button` after checking that it
    // names the file asked about as it is spelled in the folder, and that the
    // file still holds `bytes`.
    void AnswerOverwrite(const char* button, const std::string& file, const std::string& bytes)
    {
        dialogSteps.push_back([this, button, file, bytes](QDialog& d) {
            EXPECT_EQ(d.objectName().toStdString(), "OverwriteBox");
            const QLabel* question = d.findChild<QLabel*>("QuestionText");
            ASSERT_NE(question, nullptr);
            EXPECT_EQ(question->text().toStdString(),
                      "<b>A file named '" + file +
                          "' already exists.</b><br>Do you want to replace it, or choose "
                          "another name?");
            EXPECT_EQ(Bytes(file), bytes);
            ClickButton(d, button);
        });
    }
};

// Ao, MTBDE and MDT files on. The Ao file is first given an existing file
// (No: asked again, the file untouched), then that name bare (OK: replaced by
// the Ao lines); the MTBDE file the name of the diagram's companion file
// (which gets ".OUT" and so stays as it was); the MDT file a bare name.
TEST_F(FileChoiceTest, SimulationOutputFilesAskBeforeReplacingAndGetTheirExtension)
{
    OneBlockModel();
    WriteFile("keep.OUT", "old bytes\r\n");
    WriteFile("plant.DEF", "companion\r\n");
    dialogSteps.push_back([](QDialog& d) {
        for (QCheckBox* box : d.findChildren<QCheckBox*>())
            box->setChecked(false);
        for (const char* name : {"AoFCheckBox", "MTBCFFCheckBox", "MDTFCheckBox"})
            d.findChild<QCheckBox*>(name)->setChecked(true);
        d.findChild<QLineEdit*>("SimRunsValBox")->setText("1");
        d.accept();
    });
    AnswerOverwrite("NoButton", "keep.OUT", "old bytes\r\n");
    AnswerOverwrite("OKButton", "keep.OUT", "old bytes\r\n");
    filePrompts.answers = {Path("keep.OUT"), Path("keep"), Path("plant.DEF"), Path("mdt")};
    editor->SimState.SimScreenOpened = [](SimScreen& s) {
        s.OnFinalWait = [&s] { s.PaletteButton("EarlyButton")->trigger(); };
    };
    const QString title = editor->Window()->windowTitle();
    Pick(SimulateItemId);

    EXPECT_TRUE(dialogSteps.empty());
    EXPECT_TRUE(filePrompts.answers.empty());
    ASSERT_EQ(filePrompts.prompts.size(), 4u);
    const char* captions[] = {"Ao Data File Name", "Ao Data File Name", "MTBDE Data File Name",
                              "MDT Data File Name"};
    for (std::size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        const ScriptedFilePrompts::Prompt& p = filePrompts.prompts[i];
        EXPECT_TRUE(p.save);
        EXPECT_EQ(p.caption.toStdString(), captions[i]);
        EXPECT_EQ(p.filter, OutputFilter);
        // The diagram's folder first, then where the last dialog ended.
        EXPECT_EQ(p.folder.toStdString(), i == 0 ? ProgramDir + "plants/" : ProgramDir);
    }
    EXPECT_EQ(filePrompts.prompts[1].suggestedName, "keep.OUT");
    EXPECT_EQ(editor->FileChooser().LastDialogDir, ProgramDir);

    EXPECT_EQ(Bytes("keep.OUT"), "0.910000000\r\n");
    EXPECT_EQ(Bytes("plant.DEF"), "companion\r\n");
    EXPECT_TRUE(Exists("plant.DEF.OUT"));
    EXPECT_TRUE(Exists("mdt.OUT"));
    EXPECT_FALSE(Exists("keep"));
    EXPECT_FALSE(Exists("mdt"));
    EXPECT_EQ(editor->Window()->windowTitle(), title); // output files leave the title
}

// The print command's text export: the same question and extension rule, the
// dialog where the last one ended, and the text of the cost table in the file
// kept.
TEST_F(FileChoiceTest, PrintedTextFilesAskBeforeReplacingAndGetTheirExtension)
{
    OneBlockModel();
    WriteFile("costs.TXT", "old table\r\n");
    editor->FileChooser().LastDialogDir = ProgramDir + "tables/";
    dialogSteps.push_back([](QDialog& d) {
        ClickButton(d, "TextFileButton");
        ClickButton(d, "CostBox");
        ClickButton(d, "OKButton");
    });
    AnswerOverwrite("NoButton", "costs.TXT", "old table\r\n");
    AnswerOverwrite("OKButton", "costs.TXT", "old table\r\n");
    filePrompts.answers = {Path("costs.TXT"), Path("costs")};
    Pick(PrintItemId);

    EXPECT_TRUE(dialogSteps.empty());
    ASSERT_EQ(filePrompts.prompts.size(), 2u);
    for (const ScriptedFilePrompts::Prompt& p : filePrompts.prompts) {
        EXPECT_TRUE(p.save);
        EXPECT_EQ(p.caption.toStdString(), "Save Cost Table table as TXT File");
        EXPECT_EQ(p.filter, TextFilter);
    }
    EXPECT_EQ(filePrompts.prompts[0].folder.toStdString(), ProgramDir + "tables/");
    EXPECT_EQ(filePrompts.prompts[1].folder.toStdString(), ProgramDir);
    EXPECT_EQ(editor->FileChooser().LastDialogDir, ProgramDir);
    const std::string text = Bytes("costs.TXT");
    EXPECT_EQ(text.find("old table"), std::string::npos);
    EXPECT_NE(text.find("Block Name"), std::string::npos);
    EXPECT_NE(text.find(" pump "), std::string::npos);
    EXPECT_NE(text.find("Page 1 of 1."), std::string::npos);
    EXPECT_FALSE(Exists("costs"));
}

// A file of the chosen name in another letter case is the file asked about:
// No leaves it and asks for another name; Replace gives back its own name, so
// the write replaces it instead of making a second file beside it.
TEST_F(FileChoiceTest, AFileOfTheChosenNameInAnotherCaseIsAskedAboutAndReplaced)
{
    OneBlockModel();
    WriteFile("keep.out", "old bytes\r\n");
    AnswerOverwrite("NoButton", "keep.out", "old bytes\r\n");
    filePrompts.answers = {Path("keep")}; // then the dialog is cancelled
    EXPECT_EQ(editor->FileChooser().SavePath("*.OUT", "Ao Data File Name"), "");
    ASSERT_EQ(filePrompts.prompts.size(), 2u);
    EXPECT_EQ(filePrompts.prompts[1].suggestedName, "keep.OUT");

    AnswerOverwrite("OKButton", "keep.out", "old bytes\r\n");
    filePrompts.answers = {Path("KEEP")};
    EXPECT_EQ(editor->FileChooser().SavePath("*.OUT", "Ao Data File Name"), ProgramDir + "keep.out");
    EXPECT_TRUE(dialogSteps.empty());
    EXPECT_EQ(Bytes("keep.out"), "old bytes\r\n");
    EXPECT_FALSE(Exists("KEEP.OUT"));
}

// A block placed in the window: choosing "Empirical" opens the data dialog,
// whose Get button asks for a file to read through the same path.
TEST_F(FileChoiceTest, EmpiricalDataFileOfAPlacedBlock)
{
    OneBlockModel();
    filePrompts.answers = {}; // cancelled
    dialogSteps.push_back([this](QDialog& d) {
        auto* combo = d.findChild<QComboBox*>("FailCombo");
        ASSERT_NE(combo, nullptr);
        const int empirical = combo->findText("Empirical");
        ASSERT_GE(empirical, 0);
        // The data dialog opens inside this step.
        dialogSteps.push_back([](QDialog& data) {
            ClickButton(data, "GetButton");
            ClickButton(data, "CancelButton");
        });
        combo->setCurrentIndex(empirical);
        emit combo->activated(empirical);
        ClickButton(d, "CancelButton");
    });
    Pick(AddBlockItemId);
    PlaceAt(40, 60);
    ClickAt(30, 20, {}, Qt::RightButton);
    EXPECT_TRUE(dialogSteps.empty());
    ASSERT_EQ(filePrompts.prompts.size(), 1u);
    const ScriptedFilePrompts::Prompt& p = filePrompts.prompts[0];
    EXPECT_FALSE(p.save);
    EXPECT_EQ(p.caption.toStdString(), "Select Empirical Data File Name");
    EXPECT_EQ(p.filter, DataFilter);
    EXPECT_EQ(p.folder.toStdString(), ProgramDir + "plants/");
}

} // namespace
} // namespace kelvor::testing
