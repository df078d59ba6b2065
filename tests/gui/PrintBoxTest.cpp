// The print sections dialog: which choices apply, the reactions to picks, and
// which tables and viewer calls each choice leads to.

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QRadioButton>
#include <QTest>

#include <filesystem>

#include "dialogs/DialogContext.h"
#include "dialogs/PrintBox.h"
#include "engine/Reports.h"
#include "files/RBDFile.h"
#include "model/Block.h"
#include "model/Document.h"
#include "model/Node.h"
#include "platform/qt/FileChoice.h"
#include "tests/support/PrintDoubles.h"
#include "tests/support/ServiceDoubles.h"

namespace kelvor {
namespace {

// Reads the Lesson3 example from the resources tree next to the test data. The ASSERT only leaves
// this helper, so callers go on with whatever the document then holds.
void LoadLesson3(Document& doc)
{
    ASSERT_EQ(ReadRBDFile(doc, std::string(KELVOR_TEST_DATA) + "/../../resources/examples/",
                          "Lesson3.rbd")
                  .status,
              DiagramOpenStatus::Opened);
}

TEST(PrintBox, ChoicesThatCannotApplyAreDisabled)
{
    // An empty document offers no table sections, no page count and no saved diagram; only the
    // diagram box is enabled.
    Document empty;
    PrintSectionsRecord r = LoadPrintSections(empty, false);
    for (const char* n : {"GenBlockBox", "BlockFailBox", "RepStratBox", "EventsBox", "CostBox",
                          "ResultsBox", "BlockPhaseBox", "NodePhaseBox", "EventPhaseBox",
                          "NumPages", "SaveRBDBox"})
        EXPECT_FALSE(r.IsEnabled(n)) << n;
    EXPECT_TRUE(r.IsEnabled("RBDBox"));

    Document doc;
    LoadLesson3(doc);
    // Makes block 1 phased and block 2 a phased event, which enables block and event phasing. No
    // node is phased, so node phasing stays off.
    doc.NumPhases = 2;
    doc.FindBlock(1)->UsesPhases = 1;
    doc.FindBlock(2)->IsEvent = 1;
    doc.FindBlock(2)->UsesPhases = 1;
    r = LoadPrintSections(doc, true);
    for (const char* n : {"GenBlockBox", "BlockFailBox", "RepStratBox", "EventsBox", "CostBox",
                          "ResultsBox", "BlockPhaseBox", "EventPhaseBox"})
        EXPECT_TRUE(r.IsEnabled(n)) << n;
    EXPECT_FALSE(r.IsEnabled("NodePhaseBox")); // no phased node
}

TEST(PrintBox, PicksOfDestinationAndDiagram)
{
    Document doc;
    PrintSectionsRecord r = LoadPrintSections(doc, false);
    // Checking the diagram and reporting the pick enables the page count.
    r.Checked["RBDBox"] = true;
    PrintSectionsPicked(r, "RBDBox");
    EXPECT_TRUE(r.IsEnabled("NumPages"));
    PrintSectionsPicked(r, "PrintRadBox"); // printer, diagram checked: pages keep their state
    EXPECT_TRUE(r.IsEnabled("NumPages"));
    // Switching to file output unchecks and disables the diagram box along with its page count and
    // caption, and offers saving the diagram instead.
    r.ToPrinter = false;
    PrintSectionsPicked(r, "PrintRadBox");
    EXPECT_FALSE(r.IsChecked("RBDBox"));
    EXPECT_FALSE(r.IsEnabled("RBDBox"));
    EXPECT_FALSE(r.IsEnabled("NumPages"));
    EXPECT_FALSE(r.IsEnabled("PageText"));
    EXPECT_TRUE(r.IsEnabled("SaveRBDBox"));
    r.Checked["SaveRBDBox"] = true;
    r.ToPrinter = true;
    // Back on the printer, the save box is unchecked and disabled and the diagram is offered
    // again. The page count stays off because the switch to file unchecked the diagram.
    PrintSectionsPicked(r, "PrintRadBox");
    EXPECT_FALSE(r.IsChecked("SaveRBDBox"));
    EXPECT_FALSE(r.IsEnabled("SaveRBDBox"));
    EXPECT_FALSE(r.IsEnabled("NumPages"));
    EXPECT_TRUE(r.IsEnabled("RBDBox"));
}

// Gathers the recording doubles for one PrintSections call. File prompts are scripted to be
// cancelled, and viewer files go into a temporary folder named after the running test, which the
// destructor removes.
struct Output {
    RecordingTablePrinter printer;
    RecordingProcessLauncher launcher;
    ScriptedFilePrompts filePrompts;
    FileChoice files;
    PrintSectionsServices services;
    int phaseSetups = 0;
    std::filesystem::path dir;
    TextTable results{6, 12};

    Output()
    {
        dir = std::filesystem::temp_directory_path() /
              ("kelvor_printbox_" +
               std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::create_directories(dir);
        results.Cell(1, 2) = "1";
        results.Cell(1, 3) = "0";
        services.Tables.Printer = &printer;
        files.Prompts = &filePrompts; // every prompt cancelled
        services.Tables.Files = &files;
        services.Viewer.ProgramDir = QString::fromStdString(dir.string()) + "/";
        services.Viewer.ExchangeDir = services.Viewer.ProgramDir;
        services.Viewer.Launcher = &launcher;
        // Counts how often phase tables are built, so tests can check they are made once. It
        // returns 3 by 2 tables with a marker letter in cell (1, 1), so the printed lines can be
        // traced back to them.
        services.PhaseTables = [this](Document&) {
            ++phaseSetups;
            PhasePrintTables t;
            t.BlockTable = CellTable(3, 2);
            t.BlockTable.SetCell("b", 1, 1);
            t.NodeTable = CellTable(3, 2);
            t.NodeTable.SetCell("n", 1, 1);
            t.EventTable = CellTable(3, 2);
            t.EventTable.SetCell("e", 1, 1);
            return t;
        };
    }
    ~Output() { std::filesystem::remove_all(dir); }
};

TEST(PrintBox, EachChoiceLeadsToItsTablesAndViewerCalls)
{
    Document doc;
    LoadLesson3(doc);
    {
        Output o;
        // The results section needs FinalResults, here the small table filled above.
        o.services.FinalResults = &o.results;
        PrintSectionsRecord r = LoadPrintSections(doc, true);
        r.Checked["GenBlockBox"] = r.Checked["ResultsBox"] = true;
        EXPECT_EQ(PrintSections(o.services, doc, r), 0);
        ASSERT_EQ(o.printer.jobs.size(), 2u);
        EXPECT_EQ(o.printer.jobs[0].Title, "General Table");
        EXPECT_EQ(o.printer.jobs[1].Title, "RESULTS");
        EXPECT_TRUE(o.launcher.calls.empty());
        EXPECT_EQ(o.phaseSetups, 0);
    }
    {
        Output o;
        PrintSectionsRecord r = LoadPrintSections(doc, false);
        r.Checked["RBDBox"] = true;
        // The viewer is given the page count cut down to 3, which is also the return value; the
        // diagram goes through the viewer, not the table printer.
        r.NumPages = 3.7;
        EXPECT_EQ(PrintSections(o.services, doc, r), 3);
        EXPECT_TRUE(o.printer.jobs.empty());
        ASSERT_EQ(o.launcher.calls.size(), 1u);
        EXPECT_EQ(o.launcher.calls[0].arguments.value(0), "/p");
        EXPECT_EQ(o.launcher.calls[0].arguments.value(2), "3");
    }
    {
        Output o;
        PrintSectionsRecord r = LoadPrintSections(doc, false);
        // Reporting the pick applies the file destination's enabling before the boxes are checked.
        r.ToPrinter = false;
        PrintSectionsPicked(r, "PrintRadBox");
        r.Checked["SaveRBDBox"] = true;
        r.Checked["CostBox"] = true;
        EXPECT_EQ(PrintSections(o.services, doc, r), 0);
        // The cost table asks for a TXT file. The prompt is cancelled, yet the diagram's viewer
        // call still happens, with one argument and no "/p".
        ASSERT_EQ(o.filePrompts.prompts.size(), 1u);
        EXPECT_EQ(o.filePrompts.prompts[0].caption, "Save Cost Table table as TXT File");
        ASSERT_EQ(o.launcher.calls.size(), 1u);
        EXPECT_EQ(o.launcher.calls[0].arguments.size(), 1);
    }
    {
        // Block and event phasing with a tables view table: the phase tables are
        // filled once, and the event table is printed filled.
        Output o;
        // The document is shared by the blocks of this test, so the phase count set here is put
        // back at the end.
        doc.NumPhases = 1;
        // A default record with boxes checked directly, so PrintSections is run without the
        // dialog's enabling rules.
        PrintSectionsRecord r;
        r.Checked["GenBlockBox"] = r.Checked["BlockPhaseBox"] = r.Checked["EventPhaseBox"] = true;
        PrintSections(o.services, doc, r);
        EXPECT_EQ(o.phaseSetups, 1);
        ASSERT_EQ(o.printer.jobs.size(), 3u);
        EXPECT_EQ(o.printer.jobs[2].Title, "Event_Phasing_Table");
        EXPECT_NE(o.printer.jobs[2].Pages.at(0).at(6).Line.find(" e "), std::string::npos);
        doc.NumPhases = 0;
    }
}

TEST(PrintBox, EverySectionPrintsItsTablesUnderItsNameInOrder)
{
    Document doc;
    LoadLesson3(doc);
    doc.FindBlock(2)->IsEvent = 1;
    Output o;
    o.services.FinalResults = &o.results;
    PrintSectionsRecord r;
    // The boxes are checked in scrambled order, yet the jobs come out in a fixed section order.
    // The three phasing sections share one PhaseTables build.
    for (const char* box : {"EventPhaseBox", "NodePhaseBox", "BlockPhaseBox", "ResultsBox",
                            "CostBox", "EventsBox", "GenBlockBox", "RepStratBox", "BlockFailBox"})
        r.Checked[box] = true;
    PrintSections(o.services, doc, r);
    std::vector<std::string> titles;
    for (const PrintJob& job : o.printer.jobs)
        titles.push_back(job.Title);
    // The results and the spares make one job, under the one name.
    EXPECT_EQ(titles, (std::vector<std::string>{
                          "Distribution Table", "Replacement Strategy Table", "General Table",
                          "Events Table", "Cost Table", "RESULTS", "Block_Phasing_Table",
                          "Node_Phasing_Table", "Event_Phasing_Table"}));
    EXPECT_EQ(o.phaseSetups, 1);
}

TEST(PrintBox, TheFormShowsTheSectionsInItsOwnOrder)
{
    Document doc;
    LoadLesson3(doc);
    Output o;
    DialogContext ctx;
    std::vector<std::pair<std::string, int>> boxes;
    std::vector<QString> texts;
    // Replaces the modal run with an inspection of the check boxes that sit directly under the
    // tables group. Returning Rejected means nothing gets printed.
    ctx.Exec = [&](QDialog& d) {
        auto& box = dynamic_cast<PrintBoxObj&>(d);
        // Five to a column, top to bottom, as the tab key goes.
        auto* tables = box.Control("GenBlockBox")->parentWidget();
        for (QCheckBox* check : tables->findChildren<QCheckBox*>(Qt::FindDirectChildrenOnly)) {
            boxes.emplace_back(check->objectName().toStdString(), check->property("id").toInt());
            texts.push_back(check->text());
        }
        return int(QDialog::Rejected);
    };
    ChoosePrintSections(ctx, doc, o.services);
    // The form's order and ids differ from the printing order; the cost box, with id 101, comes
    // fifth.
    EXPECT_EQ(boxes, (std::vector<std::pair<std::string, int>>{
                         {"GenBlockBox", 104}, {"BlockFailBox", 105}, {"RepStratBox", 106},
                         {"EventsBox", 107}, {"CostBox", 101}, {"ResultsBox", 108},
                         {"BlockPhaseBox", 109}, {"NodePhaseBox", 110}, {"EventPhaseBox", 111}}));
    EXPECT_EQ(texts, (std::vector<QString>{"&General", "D&istributions", "&Replacement strategy",
                                           "&Events", "&Costs", "Res&ults and sparing",
                                           "&Block phasing", "&Node phasing", "E&vent phasing"}));
}

TEST(PrintBox, DialogCancelDoesNothingAndOkWithNothingCheckedPrintsNothing)
{
    Document doc;
    LoadLesson3(doc);
    for (bool ok : {false, true}) {
        Output o;
        DialogContext ctx;
        // Clicking the diagram twice leaves it unchecked, so both OK and Cancel print nothing and
        // return 0.
        ctx.Exec = [ok](QDialog& d) {
            auto& box = dynamic_cast<PrintBoxObj&>(d);
            box.show();
            EXPECT_FALSE(box.NumPagesBox()->isEnabled());
            // The page count's caption has a state of its own: offered with the printer.
            EXPECT_TRUE(box.findChild<QLabel*>("PageText")->isEnabled());
            EXPECT_FALSE(box.Control("SaveRBDBox")->isEnabled());
            QTest::mouseClick(box.Control("RBDBox"), Qt::LeftButton);
            EXPECT_TRUE(box.NumPagesBox()->isEnabled());
            QTest::mouseClick(box.Control("RBDBox"), Qt::LeftButton);
            EXPECT_FALSE(box.NumPagesBox()->isEnabled());
            return ok ? QDialog::Accepted : QDialog::Rejected;
        };
        EXPECT_EQ(ChoosePrintSections(ctx, doc, o.services), 0);
        EXPECT_TRUE(o.printer.documents.empty());
        EXPECT_TRUE(o.launcher.calls.empty());
    }
}

TEST(PrintBox, DialogPrintsTheCheckedDiagramOnThePagesChosen)
{
    Document doc;
    LoadLesson3(doc);
    Output o;
    DialogContext ctx;
    // Invoking the OK button's click runs the dialog's own accept path, and result() passes its
    // outcome on as Exec's return value.
    ctx.Exec = [](QDialog& d) {
        auto& box = dynamic_cast<PrintBoxObj&>(d);
        QTest::mouseClick(box.Control("RBDBox"), Qt::LeftButton);
        box.NumPagesBox()->setValue(2.0);
        QTest::mouseClick(box.Control("CostBox"), Qt::LeftButton);
        QMetaObject::invokeMethod(box.findChild<QWidget*>("OKButton"), "click");
        return box.result();
    };
    // The return value is the page count handed to the viewer, 2. The cost table goes to the table
    // printer on its own.
    EXPECT_EQ(ChoosePrintSections(ctx, doc, o.services), 2);
    ASSERT_EQ(o.printer.jobs.size(), 1u);
    EXPECT_EQ(o.printer.jobs[0].Title, "Cost Table");
    ASSERT_EQ(o.launcher.calls.size(), 1u);
    EXPECT_EQ(o.launcher.calls[0].arguments.value(2), "2");
}

} // namespace
} // namespace kelvor
