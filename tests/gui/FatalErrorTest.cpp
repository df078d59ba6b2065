// A fatal error of the simulation ends the program through the close request:
// the simulation screen goes down, a changed diagram is offered for saving, and
// the program ends whatever the answer. The question cannot be cancelled: it
// comes back until the diagram is saved or the user chooses not to save it.
// What is saved is the user's diagram, byte for byte what Save writes for it
// without a run.

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>

#include <map>
#include <string>
#include <vector>

#include "editor/GraphWindow.h"
#include "editor/MainWindow.h"
#include "editor/SimScreen.h"
#include "model/Block.h"
#include "model/DocumentEdit.h"
#include "platform/sim/Fatal.h"
#include "print/PrintTable.h"
#include "tests/gui/SimulateTestFixture.h"

namespace kelvor::testing {
namespace {

constexpr const char* FatalText = "Too many activities at once.";
const std::vector<std::string> FatalAlert{"Too many activities at once.     ",
                                          "KELVOR 4 ends now.     "};
const char* const SaveQuestion = "<b>The diagram has been changed.</b><br>Do you want to save "
                                 "the changes before it is closed?";

// Every file of a folder: name and bytes.
std::map<std::string, QByteArray> FilesIn(const QString& folder)
{
    std::map<std::string, QByteArray> files;
    for (const QString& name : QDir(folder).entryList(QDir::Files)) {
        QFile f(folder + "/" + name);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        files[name.toStdString()] = f.readAll();
    }
    return files;
}

std::string Folder(const QTemporaryDir& dir)
{
    return dir.path().toStdString() + "/";
}

// What the editor looked like when the save question came.
struct Asked {
    std::string form;
    std::size_t alertsBefore = 0;
    int quitsBefore = 0;
    int simulating = 0;
    int toolbars = 0;
    int graphWindows = 0;
    double zoom = 0.0;
    bool menusBack = false;
    bool nodesAsDrawn = false; // in their colours outside a simulation
};

class FatalErrorTest : public SimulateTest {
protected:
    void SetUp() override
    {
        SimulateTest::SetUp();
        ASSERT_TRUE(saveDir.isValid());
        ASSERT_TRUE(referenceDir.isValid());
        reference = SavedWithoutRunning();
        ASSERT_EQ(reference.size(), 2u); // the diagram and its settings
        Start();
    }

    // A fresh editor: nothing asked, shown or saved yet.
    void Start()
    {
        Rebuild();
        quits = 0;
        finalWaits = 0;
        alertPrompt.requests.clear();
        script.clear();
        dialogs.clear();
        asked.clear();
        shown.clear();
        filePrompts.prompts.clear();
        filePrompts.answers.clear();
        onStep = nullptr;
    }

    // The one-block model, saved as "PUMPS.RBD" in `folder` (unnamed when
    // empty), shown at zoom 24, then edited: the block renamed and moved.
    void EditedModel(const std::string& folder, bool edited = true)
    {
        OneBlockModel(true);
        Document& doc = Doc();
        doc.ModelName = folder.empty() ? UnnamedModelName : "PUMPS.RBD";
        doc.ModelDir = folder.empty() ? ProgramDir : folder;
        doc.Companion.Zoom = 24;
        editor->SetView(3, 60);
        doc.DiagramModified = 0;
        doc.OptionsModified = 0;
        if (edited) {
            DocumentEdit edit(doc);
            RBDBlockObj& b = *doc.FindBlock(1);
            b.SetName("motor", {0});
            b.PositionX = 22;
            edit.Changed(b);
        }
        ASSERT_EQ(doc.DiagramModified, edited ? 1 : 0);
        WatchQuestions();
    }

    std::map<std::string, QByteArray> SavedWithoutRunning()
    {
        Start();
        EditedModel(Folder(referenceDir));
        Pick(SaveItemId);
        EXPECT_TRUE(Alerts().empty());
        return FilesIn(referenceDir.path());
    }

    // Notes the editor at each question; a question that keeps coming back is
    // a failure, not a test that never ends.
    void WatchQuestions()
    {
        auto ask = menu->Files().AskForm;
        menu->Files().AskForm = [this, ask](const std::string& form, const std::string& headline) {
            Asked a;
            a.form = form;
            a.alertsBefore = Alerts().size();
            a.quitsBefore = quits;
            a.simulating = editor->SimState.Simulating;
            a.toolbars = static_cast<int>(editor->Window()->findChildren<QToolBar*>().size());
            for (QWidget* w : QApplication::topLevelWidgets())
                a.graphWindows += qobject_cast<graphWindowObj*>(w) != nullptr;
            a.zoom = Doc().Companion.Zoom;
            // The editor's five menus, shown, and no other.
            const QList<QAction*> menus = editor->Window()->menuBar()->actions();
            a.menusBack = menus.size() == 5;
            for (QAction* m : menus)
                a.menusBack = a.menusBack && m->isVisible();
            a.nodesAsDrawn = true;
            for (const auto& n : Doc().Nodes)
                a.nodesAsDrawn = a.nodesAsDrawn &&
                                 n->SymbolColour == (n->NodeType == NodeTypeConnect ? 3 : 20);
            asked.push_back(a);
            if (asked.size() > 8) {
                ADD_FAILURE() << "the question keeps coming back";
                return std::string("NoButton");
            }
            return ask(form, headline);
        };
    }

    // The next save question is answered with this button, clicked.
    void Answer(const char* button)
    {
        script.push_back([this, button](QDialog& d) {
            auto* text = d.findChild<QLabel*>("QuestionText");
            shown.push_back(d.objectName().toStdString() + " | " + d.windowTitle().toStdString() +
                            " | " + (text ? text->text().toStdString() : std::string()));
            d.show();
            QTest::mouseClick(d.findChild<QPushButton*>(button), Qt::LeftButton);
            d.hide();
            return d.result();
        });
    }

    // A kernel step from simulated time `time` on throws the fatal error. The
    // block is down from 210 to 220, and the end node red with it.
    void FatalAt(double time)
    {
        onStep = [this, time](SimScreen&, double t) {
            if (t < time)
                return;
            endNodeColourAtFatal = Doc().FindNode(2)->SymbolColour;
            throw sim::FatalError(FatalText);
        };
    }

    // The run stopped, the screen down before the question, and the end;
    // `finalWaits` final waits began before.
    void ExpectEndedAfterQuestions(std::size_t questions, int waits = 0)
    {
        ASSERT_GE(Alerts().size(), 1u);
        EXPECT_EQ(Alerts()[0].lines, FatalAlert);
        EXPECT_TRUE(Alerts()[0].isError);
        ASSERT_EQ(asked.size(), questions);
        for (const Asked& a : asked) {
            EXPECT_EQ(a.form, "CloseFileBox");
            EXPECT_GE(a.alertsBefore, 1u);
            EXPECT_EQ(a.quitsBefore, 0);
            EXPECT_EQ(a.simulating, 0);
            EXPECT_EQ(a.toolbars, 0);
            EXPECT_EQ(a.graphWindows, 0);
            EXPECT_EQ(a.zoom, 24.0);
            EXPECT_TRUE(a.menusBack);
            EXPECT_TRUE(a.nodesAsDrawn);
        }
        EXPECT_EQ(shown, std::vector<std::string>(
                             questions, std::string("CloseFileBox | Save Changes | ") + SaveQuestion));
        EXPECT_EQ(finalWaits, waits);
        EXPECT_EQ(quits, 1);
        EXPECT_TRUE(editor->Closed);
        EXPECT_FALSE(editor->Window()->isVisible());
        EXPECT_EQ(editor->SimState.ResultsAvailable, 0);
    }

    QTemporaryDir saveDir;
    QTemporaryDir referenceDir;
    std::map<std::string, QByteArray> reference;
    std::vector<Asked> asked;
    std::vector<std::string> shown; // each question box: name | title | text
    int endNodeColourAtFatal = 0;
};

// Printing fails as the platform does when it cannot go on.
class FailingTablePrinter : public TablePrinter {
public:
    bool Begin(const std::string&, int) override { sim::Fatal(FatalText); }
    void PrintPages(const PrintJob&) override {}
    void End() override {}
};

// ---- the answers ----------------------------------------------------------------------------

struct AnswerCase {
    const char* name;
    std::vector<const char*> buttons;
    bool saved;
};

TEST_F(FatalErrorTest, TheSaveQuestionComesUntilSaveOrDontSaveThenTheProgramEnds)
{
    const AnswerCase cases[] = {
        {"Save", {"OKButton"}, true},
        {"Don't Save", {"NoButton"}, false},
        {"Cancel twice, then Save", {"CancelButton", "CancelButton", "OKButton"}, true},
        {"Cancel, then Don't Save", {"CancelButton", "NoButton"}, false},
    };
    for (const AnswerCase& c : cases) {
        SCOPED_TRACE(c.name);
        Start();
        QTemporaryDir dir;
        EditedModel(Folder(dir));
        // With the graph window up, whose view is the furthest from the editor's.
        AcceptOptions(10.0);
        for (const char* button : c.buttons)
            Answer(button);
        FatalAt(215.0);

        Pick(SimulateItemId);

        EXPECT_EQ(endNodeColourAtFatal, 2); // red
        ExpectEndedAfterQuestions(c.buttons.size());
        EXPECT_EQ(Alerts().size(), 1u);
        if (c.saved) {
            EXPECT_EQ(FilesIn(dir.path()), reference);
        } else {
            EXPECT_TRUE(FilesIn(dir.path()).empty());
        }
        EXPECT_TRUE(script.empty());
    }
}

TEST_F(FatalErrorTest, AnUnchangedDiagramEndsAfterTheAlertAlone)
{
    EditedModel(Folder(saveDir), false);
    AcceptOptions(10.0);
    FatalAt(215.0);

    Pick(SimulateItemId);

    ASSERT_EQ(Alerts().size(), 1u);
    EXPECT_EQ(Alerts()[0].lines, FatalAlert);
    EXPECT_TRUE(asked.empty());
    EXPECT_TRUE(FilesIn(saveDir.path()).empty());
    EXPECT_EQ(finalWaits, 0);
    EXPECT_EQ(quits, 1);
    EXPECT_TRUE(editor->Closed);
}

// ---- saving a diagram without a name, and a save that fails --------------------------------

TEST_F(FatalErrorTest, ACancelledFileDialogAsksAgain)
{
    EditedModel({});
    AcceptOptions();
    Answer("OKButton");
    Answer("OKButton");
    filePrompts.answers = {QString(), saveDir.path() + "/PUMPS.RBD"};
    FatalAt(215.0);

    Pick(SimulateItemId);

    ExpectEndedAfterQuestions(2);
    ASSERT_EQ(filePrompts.prompts.size(), 2u);
    for (const auto& p : filePrompts.prompts) {
        EXPECT_TRUE(p.save);
        EXPECT_EQ(p.caption, "Save RBD File");
    }
    EXPECT_EQ(FilesIn(saveDir.path()), reference);
}

TEST_F(FatalErrorTest, AFailedSaveAsksAgainAndSaveThenAsksWhere)
{
    // The diagram's folder has gone: its save cannot be written.
    const std::string gone = Folder(saveDir) + "gone/";
    EditedModel(gone);
    AcceptOptions();
    Answer("OKButton");
    Answer("OKButton");
    Answer("OKButton");
    // The first file dialog is cancelled: the diagram keeps its name.
    filePrompts.answers = {QString(), saveDir.path() + "/PUMPS.RBD"};
    FatalAt(215.0);

    Pick(SimulateItemId);

    ExpectEndedAfterQuestions(3);
    ASSERT_EQ(Alerts().size(), 2u);
    ASSERT_FALSE(Alerts()[1].lines.empty());
    EXPECT_EQ(Alerts()[1].lines[0], "KELVOR cannot save the document '" + gone + "PUMPS.RBD'.");
    EXPECT_TRUE(Alerts()[1].isError);
    EXPECT_EQ(asked[1].alertsBefore, 2u);
    ASSERT_EQ(filePrompts.prompts.size(), 2u);
    for (const auto& p : filePrompts.prompts) {
        EXPECT_EQ(p.suggestedName, "PUMPS.RBD");
        EXPECT_EQ(p.caption, "Save RBD File");
    }
    EXPECT_EQ(FilesIn(saveDir.path()), reference);
}

// ---- a fatal error of a window handler during the runs ---------------------------------------

TEST_F(FatalErrorTest, AFatalErrorOfAWindowHandlerEndsTheRunsBeforeTheQuestion)
{
    EditedModel(Folder(saveDir));
    // A sample every 10: the run has steps enough to let the window's events in.
    AcceptOptions(10.0);
    Answer("OKButton");
    bool posted = false;
    onStep = [&](SimScreen&, double) {
        if (posted)
            return;
        posted = true;
        // Delivered among the window's events that the runs let in.
        QMetaObject::invokeMethod(
            editor->Window(), [] { sim::Fatal(FatalText); }, Qt::QueuedConnection);
    };

    Pick(SimulateItemId);

    ExpectEndedAfterQuestions(1);
    EXPECT_EQ(Alerts().size(), 1u);
    EXPECT_EQ(FilesIn(saveDir.path()), reference);
}

// ---- a fatal error kept after the kernel's last step ----------------------------------------

// Kept in the final wait, after the last step: a palette button's handler
// fails (the results printed on a printer that fails). The final wait ends,
// and the program ends as for a fatal error during the runs.
TEST_F(FatalErrorTest, AFatalErrorKeptInTheFinalWaitEndsTheProgram)
{
    FailingTablePrinter failing;
    Rebuild([&failing](EditorServices& s) { s.Tables = &failing; });
    EditedModel(Folder(saveDir));
    AcceptOptions();
    Answer("OKButton");
    returnAtFinalWait = false;
    bool printed = false;
    onFinalWait = [&](SimScreen& s) {
        s.PaletteButton("ViewButton")->trigger();
        s.PaletteButton("PrintButton")->trigger();
        printed = true;
    };

    Pick(SimulateItemId);

    EXPECT_TRUE(printed);
    ExpectEndedAfterQuestions(1, 1);
    EXPECT_EQ(Alerts().size(), 1u);
    EXPECT_EQ(FilesIn(saveDir.path()), reference);
}

// Kept in the last step of aborted runs (the step of the abort itself; the
// same runs without the error show that no step follows): neither a step nor
// a final wait is left to throw it, yet the program ends as for a fatal error
// during the runs.
TEST_F(FatalErrorTest, AFatalErrorKeptInTheLastStepOfAbortedRunsEndsTheProgram)
{
    for (const bool fails : {false, true}) {
        SCOPED_TRACE(fails ? "with the error" : "without the error");
        Start();
        EditedModel(Folder(saveDir));
        AcceptOptions();
        if (fails)
            Answer("OKButton");
        bool aborted = false;
        int stepsAfter = 0;
        // The block is up again at 110; Abort comes before its next failure
        // at 210, and one step, that of the abort, follows.
        onStep = [&](SimScreen& s, double t) {
            if (aborted) {
                ++stepsAfter;
                if (fails && stepsAfter == 1) {
                    // A handler among the window's events fails.
                    QMetaObject::invokeMethod(
                        editor->Window(), [] { sim::Fatal(FatalText); }, Qt::QueuedConnection);
                    QCoreApplication::sendPostedEvents(editor->Window(), QEvent::MetaCall);
                }
                return;
            }
            if (t < 150.0)
                return;
            aborted = true;
            s.PaletteButton("AbortButton")->trigger();
        };

        Pick(SimulateItemId);

        EXPECT_TRUE(aborted);
        EXPECT_EQ(stepsAfter, 1);
        if (fails) {
            ExpectEndedAfterQuestions(1);
            EXPECT_EQ(Alerts().size(), 1u);
            EXPECT_EQ(FilesIn(saveDir.path()), reference);
        } else {
            EXPECT_TRUE(Alerts().empty());
            EXPECT_EQ(quits, 0);
            EXPECT_FALSE(editor->Closed);
            EXPECT_EQ(editor->SimState.Simulating, 0);
        }
    }
}

} // namespace
} // namespace kelvor::testing
