// The menu commands that open the model dialogs, picked through their menu
// items with the dialogs worked by script: what each changes, the busy editor
// while its dialog is up and the menu it leaves.

#include "MenuTestFixture.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>

#include "ElementDialogsTestSupport.h"
#include "dialogs/MassEditBox.h"
#include "dialogs/PhaseBox.h"
#include "dialogs/PoolsBox.h"
#include "dialogs/PreferencesBox.h"
#include "dialogs/PrintBox.h"
#include "dialogs/TablesBox.h"
#include "editor/Selection.h"
#include "editor/Grid.h"
#include "editor/MainWindow.h"
#include "editor/Settings.h"
#include "files/FileIO.h"
#include "model/Block.h"
#include "model/Pools.h"

using namespace kelvor;
using namespace kelvor::testing;
using kelvor::dialogtest::Click;
using kelvor::dialogtest::Control;
using kelvor::dialogtest::Type;
using kelvor::dialogtest::TypeCombo;

namespace {

std::string ReadText(const std::string& path)
{
    std::string text;
    files::ReadWholeFile(path, text);
    return text;
}

constexpr int GridHidden = 0; // internal grid lines in the background's colour
constexpr int GridNormal = 9;

class DialogCommandsTest : public EditorFixture {
protected:
    // Lesson n copied into the program folder and opened through File > Open.
    std::string OpenLesson(int n)
    {
        const std::string examples = std::string(KELVOR_TEST_DATA) + "/../../resources/examples/";
        const std::string name = "Lesson" + std::to_string(n);
        WriteFile(name + ".DEF", ReadText(examples + name + ".DEF"));
        const std::string path = WriteFile(name + ".rbd", ReadText(examples + name + ".rbd"));
        filePrompts.answers.push_back(QString::fromStdString(path));
        Pick(OpenItemId);
        EXPECT_EQ(Doc().ModelName, name + ".rbd");
        EXPECT_EQ(Enabled(), ModelOpenItems);
        return path;
    }

    // Adds a step that notes the editor's state while the dialog is up, then
    // works the dialog.
    void Step(const std::function<void(QDialog&)>& work)
    {
        dialogSteps.push_back([this, work](QDialog& d) {
            during.push_back({Enabled(), editor->EditState()});
            work(d);
        });
    }

    // Every step was taken, each with the editor busy and only Exit and Help on.
    void ExpectBusyDuringEachDialog(std::size_t dialogs)
    {
        EXPECT_TRUE(dialogSteps.empty());
        ASSERT_EQ(during.size(), dialogs);
        for (const During& d : during) {
            EXPECT_EQ(d.enabled, Union({G9, Help}));
            EXPECT_EQ(d.editState, EditBusy);
        }
    }

    // Selects the blocks with these numbers and switches the selection's items on.
    void SelectBlocks(std::initializer_list<int> ids)
    {
        for (int id : ids) {
            RBDBlockObj* block = Doc().FindBlock(id);
            ASSERT_NE(block, nullptr);
            editor->Sel().Add(*block);
        }
        for (MenuGroup g : {MenuGroup::Selection, MenuGroup::Delete, MenuGroup::MassEdit})
            menu->EnableItems(g);
    }

    struct During {
        Names enabled;
        int editState = -1;
    };
    std::vector<During> during;
};

// ---- Block Defaults -----------------------------------------------------------------------------

TEST_F(DialogCommandsTest, BlockDefaultsChangesTheTemplateAndSavesTheDiagram)
{
    const std::string path = OpenLesson(3);
    const std::string def = ProgramDir + "Lesson3.DEF";
    const std::string defBefore = ReadText(def);
    SelectBlocks({1});

    // The pools button of the block dialog opens the pools dialog.
    Step([this](QDialog& d) {
        EXPECT_EQ(d.objectName(), "BlockDefaultBox");
        Type(d, "BlockCost", "7");
        Click(d, "PoolsButton");
        Click(d, "OKButton");
    });
    Step([](QDialog& d) {
        EXPECT_EQ(d.objectName(), "PoolsBox");
        Click(d, "ColdPoolButton");
        TypeCombo(d, "ComboBox", "Gens");
        Click(d, "Close");
    });
    Pick(DefaultsItemId);
    ExpectBusyDuringEachDialog(2);
    EXPECT_EQ(dialogsRun, (std::vector<std::string>{"BlockDefaultBox", "PoolsBox"}));
    EXPECT_EQ(Doc().DefaultBlock->InitialCost, 7.0);
    EXPECT_EQ(Doc().ColdPoolNames.back(), "Gens");
    // A diagram with a file is written at once, without a question.
    EXPECT_TRUE(Alerts().empty());
    EXPECT_NE(ReadText(def), defBefore);
    EXPECT_EQ(Doc().ModelName, "Lesson3.rbd");
    EXPECT_TRUE((editor->Sel().Size() == 0));
    EXPECT_EQ(Enabled(), ModelOpenItems);
    EXPECT_EQ(editor->EditState(), EditIdle);
}

TEST_F(DialogCommandsTest, BlockDefaultsWarnsBeforeAnOlderLayoutIsReplaced)
{
    OpenLesson(3);
    const std::string def = ProgramDir + "Lesson3.DEF";
    const std::string defBefore = ReadText(def);
    Doc().FileFromVersion3 = 1;
    const auto ok = [](QDialog& d) {
        Type(d, "BlockCost", "9");
        Click(d, "OKButton");
    };

    // Cancel in the warning: nothing is written.
    dialogSteps.push_back(ok);
    alertPrompt.answers = {AlertButton::Cancel};
    Pick(DefaultsItemId);
    ASSERT_EQ(Alerts().size(), 1u);
    EXPECT_EQ(Alerts()[0].lines[0], "This file is a KELVOR 3 file.  If you save it, it will be     ");
    EXPECT_EQ(ReadText(def), defBefore);
    EXPECT_EQ(Doc().FileFromVersion3, 1);
    EXPECT_EQ(Doc().DefaultBlock->InitialCost, 9.0);

    // OK writes and the file is the new layout from now on.
    dialogSteps.push_back(ok);
    alertPrompt.answers = {AlertButton::Ok};
    Pick(DefaultsItemId);
    EXPECT_EQ(Alerts().size(), 2u);
    EXPECT_NE(ReadText(def), defBefore);
    EXPECT_EQ(Doc().FileFromVersion3, 0);
    EXPECT_EQ(Enabled(), ModelOpenItems);
    EXPECT_EQ(editor->EditState(), EditIdle);
}

TEST_F(DialogCommandsTest, BlockDefaultsOfAnUnsavedDiagramAsksToSaveIt)
{
    Pick(NewItemId);
    ASSERT_EQ(Doc().ModelName, "Unnamed RBD");
    const std::string title = editor->Window()->windowTitle().toStdString();
    const auto ok = [](QDialog& d) { Click(d, "OKButton"); };
    // An empty diagram: what needs elements stays off afterwards.
    const Names emptyDiagram = Union({G5, G6, G9, G15, Help});

    // No: nothing is written and the diagram keeps its name.
    dialogSteps.push_back(ok);
    alertPrompt.answers = {AlertButton::No};
    Pick(DefaultsItemId);
    ASSERT_EQ(Alerts().size(), 1u);
    EXPECT_EQ(Alerts()[0].lines,
              (std::vector<std::string>{
                  "Block defaults are saved to an individual RBDs configuration     ",
                  "files.  The current RBD in use has not been saved yet.",
                  "Do you wish to save the current RBD at this time?"}));
    EXPECT_TRUE(filePrompts.prompts.empty());
    EXPECT_EQ(Doc().ModelName, "Unnamed RBD");
    EXPECT_EQ(Enabled(), emptyDiagram);

    // Yes, then a cancelled file dialog: the same.
    dialogSteps.push_back(ok);
    alertPrompt.answers = {AlertButton::Yes};
    Pick(DefaultsItemId);
    ASSERT_EQ(filePrompts.prompts.size(), 1u);
    EXPECT_EQ(filePrompts.prompts[0].caption.toStdString(), "Save RBD File");
    EXPECT_EQ(Doc().ModelName, "Unnamed RBD");
    EXPECT_EQ(editor->Window()->windowTitle().toStdString(), title);

    // Yes and a name: the diagram is written under it.
    dialogSteps.push_back(ok);
    alertPrompt.answers = {AlertButton::Yes};
    filePrompts.answers = {QString::fromStdString(ProgramDir + "fresh")};
    Pick(DefaultsItemId);
    EXPECT_EQ(Doc().ModelName, "fresh.RBD");
    EXPECT_EQ(Doc().ModelDir, ProgramDir);
    EXPECT_TRUE(std::filesystem::exists(ProgramDir + "fresh.RBD"));
    EXPECT_TRUE(std::filesystem::exists(ProgramDir + "fresh.DEF"));
    EXPECT_EQ(editor->Window()->windowTitle().toStdString(), "KELVOR - fresh.RBD");
    EXPECT_EQ(Enabled(), emptyDiagram);
    EXPECT_EQ(editor->EditState(), EditIdle);
}

// ---- Mass Edit ----------------------------------------------------------------------------------

TEST_F(DialogCommandsTest, MassEditChangesTheSelectedBlocksAndEndsTheSelection)
{
    OpenLesson(3);
    SelectBlocks({1, 2});
    for (int id : {1, 2, 3})
        Doc().FindBlock(id)->FailureStream = Doc().FindBlock(id)->RepairStream = 7;
    Step([](QDialog& d) {
        EXPECT_EQ(d.objectName(), "MassEditBox");
        Click(d, "BSysStreamBox");
        Control<QComboBox>(d, "BSysComboBox")->setCurrentText("C");
        Click(d, "OKButton");
    });
    Pick(MassEdItemId);
    ExpectBusyDuringEachDialog(1);
    EXPECT_EQ(Doc().FindBlock(1)->FailureStream, 9);
    EXPECT_EQ(Doc().FindBlock(2)->RepairStream, 9);
    EXPECT_EQ(Doc().FindBlock(3)->FailureStream, 7);
    EXPECT_EQ(Doc().DiagramModified, 1);
    EXPECT_TRUE((editor->Sel().Size() == 0));
    EXPECT_EQ(Doc().FindBlock(1)->SelectedMark, 0);
    EXPECT_EQ(Enabled(), ModelOpenItems);
    EXPECT_EQ(editor->EditState(), EditIdle);
}

// ---- Tables -------------------------------------------------------------------------------------

TEST_F(DialogCommandsTest, TablesViewPrintsThroughTheEditorsPrinter)
{
    OpenLesson(3);
    SelectBlocks({1});
    Step([](QDialog& d) {
        auto& box = dynamic_cast<TablesBoxObj&>(d);
        EXPECT_EQ(box.objectName(), "ViewTablesBox");
        box.PrintButton(972)->click();
        d.reject();
    });
    Pick(TableItemId);
    ExpectBusyDuringEachDialog(1);
    ASSERT_EQ(tablePrinter.jobs.size(), 1u);
    EXPECT_EQ(tablePrinter.jobs[0].Title, "General Table");
    EXPECT_EQ(tablePrinter.documents.size(), 1u);
    // The selection ends; the rest of the menu comes back.
    EXPECT_TRUE((editor->Sel().Size() == 0));
    EXPECT_EQ(Enabled(), ModelOpenItems);
    EXPECT_EQ(editor->EditState(), EditIdle);
}

// ---- Pools --------------------------------------------------------------------------------------

TEST_F(DialogCommandsTest, PoolsCreatesAPoolAndLeavesTheMenuAsItWas)
{
    OpenLesson(3);
    SelectBlocks({2});
    const Names before = Enabled();
    const std::size_t pools = Doc().PoolGroup.size();
    Step([](QDialog& d) {
        EXPECT_EQ(d.objectName(), "PoolsBox");
        Click(d, "SparePoolButton");
        TypeCombo(d, "ComboBox", "Pumps");
        Type(d, "Value1", "3");
        Click(d, "Close");
    });
    Pick(SpareItemId);
    ExpectBusyDuringEachDialog(1);
    EXPECT_EQ(Doc().SparePoolNames.back(), "Pumps");
    ASSERT_EQ(Doc().PoolGroup.size(), pools + 1);
    EXPECT_EQ(Doc().PoolGroup.back()->PoolName, "Pumps");
    EXPECT_EQ(Doc().PoolGroup.back()->PoolUnits, 3);
    EXPECT_EQ(Doc().DiagramModified, 1);
    EXPECT_EQ(static_cast<std::size_t>(editor->Sel().Size()), 1u);
    EXPECT_EQ(Enabled(), before);
    EXPECT_EQ(editor->EditState(), EditIdle);
}

// ---- Phases -------------------------------------------------------------------------------------

TEST_F(DialogCommandsTest, PhasesAddsAPhaseAndPrintsItsTables)
{
    OpenLesson(4);
    const int phases = Doc().NumPhases;
    ASSERT_GT(phases, 0);
    Step([](QDialog& d) {
        EXPECT_EQ(d.objectName(), "PhaseBox");
        auto* tabs = Control<QTabWidget>(d, "PhaseTabs");
        tabs->setCurrentWidget(Control<QWidget>(d, "BlockTab"));
        Click(d, "PrintButton_601");
        tabs->setCurrentWidget(Control<QWidget>(d, "DefinePage"));
        // The new-phase row is picked: an end time adds a phase.
        Control<QLineEdit>(d, "EndTimeBox")->setText("20");
        Click(d, "SetTimeButton");
        Click(d, "ImpButton");
        Click(d, "OKButton");
    });
    Pick(PhaseItemId);
    ExpectBusyDuringEachDialog(1);
    EXPECT_TRUE(Alerts().empty());
    EXPECT_EQ(Doc().PhaseEndTimes.back(), 20.0);
    EXPECT_EQ(Doc().NumPhases, phases + 1);
    EXPECT_EQ(Doc().DiagramModified, 1);
    ASSERT_EQ(tablePrinter.jobs.size(), 1u);
    EXPECT_EQ(tablePrinter.jobs[0].Title, "Block Phasing Table");
    bool engine = false;
    for (const PrintPage& page : tablePrinter.jobs[0].Pages)
        for (const lineObj& line : page)
            engine = engine || line.Line.find("Engine_L") != std::string::npos;
    EXPECT_TRUE(engine);
    EXPECT_EQ(Enabled(), ModelOpenItems);
    EXPECT_EQ(editor->EditState(), EditIdle);
}

// The phase columns of a printed phasing table are titled with the phases the
// dialog's tables were filled for: a new end set and implemented, not yet OK'd.
TEST_F(DialogCommandsTest, PhasesPrintTitlesTheDialogsPhases)
{
    OpenLesson(4);
    ASSERT_EQ(Doc().NumPhases, 4);
    Step([](QDialog& d) {
        auto* define = Control<QTableWidget>(d, "DefineTable");
        define->setCurrentCell(3, 2); // phase 4
        Control<QLineEdit>(d, "EndTimeBox")->setText("42");
        Click(d, "SetTimeButton");
        Click(d, "ImpButton");
        auto* tabs = Control<QTabWidget>(d, "PhaseTabs");
        tabs->setCurrentWidget(Control<QWidget>(d, "BlockTab"));
        Click(d, "PrintButton_601");
        d.reject();
    });
    Pick(PhaseItemId);
    EXPECT_EQ(Doc().PhaseEndTimes.back(), 12.0); // cancelled: the document keeps its phases
    ASSERT_EQ(tablePrinter.jobs.size(), 1u);
    const PrintPage& page = tablePrinter.jobs[0].Pages.at(0);
    const auto heading = std::find_if(page.begin(), page.end(),
                                      [](const lineObj& l) { return l.Index == 0; });
    ASSERT_NE(heading, page.end());
    EXPECT_EQ(Words(heading->Line),
              (std::vector<std::string>{"Block", "0.000000-3.000000", "3.000000-3.500000",
                                        "3.500000-11.500000", "11.500000-42.000000", "P5", "P6",
                                        "P7", "P8", "P9"}));
}

// ---- Preferences --------------------------------------------------------------------------------

TEST_F(DialogCommandsTest, PreferencesSetsGridZoomAndWritesThePreferencesFile)
{
    OpenLesson(3);
    const std::string prefs = configDir.path().toStdString() + "/PREFS.CFG";
    std::filesystem::remove(prefs);
    editor->Prefs.GridShown = 1;
    editor->Prefs.SoundOn = 0;
    Doc().Companion.Zoom = 24.0;

    // Cancel changes nothing and writes nothing.
    Step([](QDialog& d) {
        EXPECT_EQ(d.objectName(), "OptionsBox");
        Click(d, "GridCheckBox");
        Click(d, "Cancel");
    });
    Pick(PrefItemId);
    EXPECT_EQ(editor->Prefs.GridShown, 1);
    EXPECT_FALSE(std::filesystem::exists(prefs));

    // The same zoom: grid and sound change, the view stays, the diagram is unchanged.
    editor->SetView(10.0, 60.0);
    const double x = Doc().Companion.ViewOriginX;
    Step([](QDialog& d) {
        Click(d, "GridCheckBox");
        Click(d, "SoundItem");
        Click(d, "OK");
    });
    Pick(PrefItemId);
    EXPECT_EQ(editor->Prefs.GridShown, 0);
    EXPECT_EQ(editor->Prefs.SoundOn, 1);
    EXPECT_EQ(editor->Grid()->Internal().Colour(), GridHidden);
    EXPECT_EQ(Doc().Companion.ViewOriginX, x);
    EXPECT_EQ(Doc().DiagramModified, 0);
    EXPECT_EQ(ReadText(prefs), FormatPrefs({QStringLiteral("Face"), 1, 0}));

    // Another zoom: the view goes back to the top-left corner and the diagram is changed.
    Step([](QDialog& d) {
        Click(d, "GridCheckBox");
        Click(d, "40RadButton");
        Click(d, "OK");
    });
    Pick(PrefItemId);
    ExpectBusyDuringEachDialog(3);
    EXPECT_EQ(Doc().Companion.Zoom, 48.0);
    EXPECT_EQ(Doc().Companion.ViewOriginX, 0.0);
    EXPECT_EQ(Doc().Companion.ViewOriginY, 80.0);
    EXPECT_EQ(Doc().DiagramModified, 1);
    EXPECT_EQ(editor->Grid()->Internal().Colour(), GridNormal);
    EXPECT_EQ(ReadText(prefs), FormatPrefs({QStringLiteral("Face"), 1, 1}));
    // The user's file, never the program folder's.
    EXPECT_FALSE(std::filesystem::exists(ProgramDir + "PREFS.CFG"));
    EXPECT_EQ(Enabled(), ModelOpenItems);
    EXPECT_EQ(editor->EditState(), EditIdle);
}

// ---- Print and Print Selected -------------------------------------------------------------------

TEST_F(DialogCommandsTest, PrintPrintsThePhasingTableAndHandsTheDiagramToTheViewer)
{
    OpenLesson(4);
    Step([](QDialog& d) {
        auto& box = dynamic_cast<PrintBoxObj&>(d);
        QTest::mouseClick(box.Control("BlockPhaseBox"), Qt::LeftButton);
        QTest::mouseClick(box.Control("RBDBox"), Qt::LeftButton);
        box.NumPagesBox()->setValue(2.0);
        QMetaObject::invokeMethod(box.findChild<QWidget*>("OKButton"), "click");
    });
    Pick(PrintItemId);
    ExpectBusyDuringEachDialog(1);
    ASSERT_FALSE(tablePrinter.jobs.empty());
    for (const PrintJob& job : tablePrinter.jobs)
        EXPECT_EQ(job.Title, "Block_Phasing_Table");
    ASSERT_EQ(viewer.calls.size(), 1u);
    EXPECT_EQ(viewer.calls[0].program.toStdString(), ProgramDir + "kelvorv");
    EXPECT_EQ(viewer.calls[0].arguments,
              (QStringList{"/p", configDir.filePath("fromRBD.rbp"), "2"}));
    // The whole diagram: its name, then its ten blocks and nodes.
    EXPECT_EQ(viewer.calls[0].exchangeText.rfind("Lesson4.rbd", 0), 0u);
    EXPECT_NE(viewer.calls[0].exchangeText.find("    10"), std::string::npos);
    EXPECT_EQ(menu->PrintPageCount, 2);
    EXPECT_EQ(Enabled(), ModelOpenItems);
    EXPECT_EQ(editor->EditState(), EditIdle);

    // Cancelled: nothing printed, no pages kept.
    dialogSteps.push_back([](QDialog& d) { d.reject(); });
    Pick(PrintItemId);
    EXPECT_EQ(viewer.calls.size(), 1u);
    EXPECT_EQ(menu->PrintPageCount, 0);
}

TEST_F(DialogCommandsTest, PrintSelectedHandsTheSelectionToTheViewerOnOnePage)
{
    OpenLesson(3);
    SelectBlocks({3, 1});
    const Names before = Enabled();
    Pick(PrintSelectItemId);
    ASSERT_EQ(viewer.calls.size(), 1u);
    EXPECT_EQ(viewer.calls[0].arguments,
              (QStringList{"/p", configDir.filePath("fromRBD.rbp"), "1"}));
    const std::string& text = viewer.calls[0].exchangeText;
    // Block 3's record, then block 1's, in the order they were picked, then the
    // link between them.
    EXPECT_EQ(text, "Lesson3.rbd\r\n     2\r\n"
                    "Pump_B\r\n     0\r\n     3\r\n     0\r\n     9\r\n    71\r\n"
                    "Main_Generator\r\n     0\r\n     1\r\n     0\r\n     5\r\n    73\r\n"
                    "     1\r\n     3");
    EXPECT_TRUE(dialogsRun.empty());
    EXPECT_EQ(static_cast<std::size_t>(editor->Sel().Size()), 2u);
    EXPECT_EQ(Enabled(), before);
    EXPECT_EQ(editor->EditState(), EditIdle);
}

} // namespace
