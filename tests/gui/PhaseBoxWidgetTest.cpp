// The phase, preferences and zoom dialogs driven through their widgets, offscreen:
// controls filled and buttons clicked inside the scripted modal run.

#include <gtest/gtest.h>

#include "ElementDialogsTestSupport.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QLabel>
#include <QPushButton>
#include <QCheckBox>
#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "dialogs/DialogContext.h"
#include "dialogs/Help.h"
#include "dialogs/PhaseBox.h"
#include "dialogs/ValueBox.h"
#include "dialogs/PreferencesBox.h"
#include "editor/Settings.h"
#include "files/RBDFile.h"
#include "model/Alerts.h"
#include "model/Block.h"
#include "model/Document.h"
#include "model/Node.h"
#include "tests/support/RecordingAlerts.h"

namespace kelvor {
namespace {

using dialogtest::Click;
// Looks up a control of type T by its object name. Every test reaches the dialogs' widgets through
// these names, so renaming a widget in a dialog breaks the lookups here.
template <class T>
T* Find(QWidget& dialog, const char* name)
{
    return dialogtest::Control<T>(dialog, name);
}

// The cell is scrolled into view first because visualItemRect gives viewport coordinates, and a
// cell out of sight would yield a point outside the viewport. The click then lands on the cell's
// centre, as a real mouse press would.
void ClickCell(QTableWidget& table, int row, int column)
{
    table.scrollToItem(table.item(row, column));
    const QRect r = table.visualItemRect(table.item(row, column));
    QTest::mouseClick(table.viewport(), Qt::LeftButton, {}, r.center());
}

// Adds one phase the way a user does: the end goes into EndTimeBox and SetTimeButton commits it.
// Any check the dialog makes on the new end, such as the refused 11.0 below, runs as it would on
// screen.
void SetEndTime(QWidget& box, double value)
{
    SetValue(*Find<QLineEdit>(box, "EndTimeBox"), value);
    Click(box, "SetTimeButton");
}

// Gathers the alerts a dialog raises and lets a test drive each modal run. The dialog code calls
// ctx.Exec where it would block, and Script replaces that call with a scripted pass.
struct Context {
    RecordingAlerts alerts;
    DialogContext ctx;
    // ctx.Alerts points at this object's own member, so a Context is used in place and not copied
    // while its ctx is in use.
    Context() { ctx.Alerts = &alerts; }
    // Each modal run shows the dialog and calls the script with the run's number.
    void Script(std::function<void(QDialog&, int)> script)
    {
        // The counter lives in a shared_ptr so every copy of the std::function shares it. The
        // first run gets 0 and the next 1, which is how the preferences and zoom tests tell a
        // refused OK pass from the retry that follows.
        auto runs = std::make_shared<int>(0);
        ctx.Exec = [script, runs](QDialog& d) {
            // The dialog is shown before the script runs, so visibility checks such as the stress
            // box's, and clicks on its widgets, behave as on screen.
            d.show();
            script(d, (*runs)++);
            // A script that neither accepted nor rejected leaves the dialog visible, and rejecting
            // it here ends the run. result() then carries Accepted or Rejected back to the dialog
            // code as the modal return.
            if (d.isVisible())
                d.reject();
            return d.result();
        };
    }
};

// Lesson 4's diagram read from its file, with every phase taken away.
struct Lesson4 {
    // file keeps the lesson as stored. stripped is a second read of the same file that the
    // constructor empties of phases, so the tests can rebuild the phases and compare the result
    // against file.
    Document file;
    Document stripped;
    bool ok = false;
    Lesson4()
    {
        const std::string folder = std::string(KELVOR_TEST_DATA) + "/../../resources/examples/";
        // ok holds only when both reads report Opened, and every test asserts it before touching
        // either document.
        ok = ReadRBDFile(file, folder, "Lesson4.rbd").status == DiagramOpenStatus::Opened &&
             ReadRBDFile(stripped, folder, "Lesson4.rbd").status == DiagramOpenStatus::Opened;
        // With zero phases and one 0.0 end time left, the document opens the phase dialog with no
        // phases defined, which the first test's opening checks rely on.
        stripped.NumPhases = 0;
        stripped.PhaseEndTimes = {0.0};
        // Every block's and node's per-phase values are cleared too, so nothing of the lesson's
        // phasing is left for the dialog to show.
        for (auto& b : stripped.Blocks)
            b->PhaseValues.clear();
        for (auto& n : stripped.Nodes)
            n->PhaseValues.clear();
    }
};

TEST(PhaseBoxWidgetTest, OpensWithoutPhasesAndBuildsLessonFourThroughTheDialog)
{
    Lesson4 lesson;
    ASSERT_TRUE(lesson.ok);
    Context c;
    c.Script([](QDialog& d, int) {
        auto* tabs = Find<QTabWidget>(d, "PhaseTabs");
        // With no phases, the block, node and event tabs are hidden, and OK and Clear are
        // disabled.
        for (const char* page : {"BlockTab", "NodeTab", "EventTab"})
            EXPECT_FALSE(tabs->isTabVisible(tabs->indexOf(Find<QWidget>(d, page)))) << page;
        EXPECT_FALSE(Find<QPushButton>(d, "OKButton")->isEnabled());
        EXPECT_FALSE(Find<QPushButton>(d, "ClearButton")->isEnabled());
        // Ends are added in rising order. After four of them, the define table holds five rows,
        // the phase label reads 5, and the end box is prefilled with 12.5, half a unit past the
        // last end of 12.0. Times in the table print with six decimals.
        for (double end : {3.0, 3.5, 11.5, 12.0})
            SetEndTime(d, end);
        auto* define = Find<QTableWidget>(d, "DefineTable");
        EXPECT_EQ(define->rowCount(), 5);
        EXPECT_EQ(define->item(2, 1)->text(), "3.500000");
        EXPECT_EQ(define->item(3, 2)->text(), "12.000000");
        EXPECT_EQ(Find<QLabel>(d, "PhaseNum")->text(), "5");
        EXPECT_EQ(Find<QLineEdit>(d, "EndTimeBox")->text(), "12.5");
        // ImpButton makes the block tab visible; per-item phasing can only be entered after this
        // step.
        Click(d, "ImpButton");
        EXPECT_TRUE(tabs->isTabVisible(tabs->indexOf(Find<QWidget>(d, "BlockTab"))));

        // Blocks, sorted: Engine_L, Engine_R, Hydraulics, Radar.
        auto* blocks = Find<QTableWidget>(d, "BlockTable");
        // Column 0 holds the block name and column n holds phase n, so the header of column 2 is
        // P2. Cell (1,5) reads "-" before any edit.
        tabs->setCurrentWidget(Find<QWidget>(d, "BlockTab"));
        EXPECT_EQ(blocks->rowCount(), 4);
        EXPECT_EQ(blocks->item(0, 0)->text(), "Engine_L");
        EXPECT_EQ(blocks->item(3, 0)->text(), "Radar");
        EXPECT_EQ(blocks->horizontalHeaderItem(2)->text(), "P2");
        EXPECT_EQ(blocks->item(1, 5)->text(), "-");
        auto* combo = Find<QComboBox>(d, "BCombo");
        auto* stress = Find<QLineEdit>(d, "StressBox");
        // In Link mode the stress box is hidden, since it serves only the Stress mode below.
        combo->setCurrentText("Link");
        EXPECT_FALSE(stress->isVisible());
        // The current cell picks the column, so the column button applies the combo's mode to
        // phase 1 for every row.
        blocks->setCurrentCell(1, 1);
        Click(d, "ColumnSetButton_205"); // phase 1: every block linked
        ClickCell(*blocks, 3, 2);        // Radar linked in phase 2
        ClickCell(*blocks, 3, 4);        // and 4
        combo->setCurrentText("Stress");
        // Each clicked cell takes the stress box's value at the moment of the click. That gives 2
        // for both engines in phase 2, then 1.5 for the first three blocks in phase 4 and for
        // Hydraulics in phase 2. Stress shows with two decimals ("2.00"), and a link shows as "L".
        stress->setText("2");
        ClickCell(*blocks, 0, 2);
        ClickCell(*blocks, 1, 2);
        stress->setText("1.5");
        for (int row : {0, 1, 2})
            ClickCell(*blocks, row, 4);
        ClickCell(*blocks, 2, 2);
        EXPECT_EQ(blocks->item(0, 2)->text(), "2.00");
        EXPECT_EQ(blocks->item(3, 1)->text(), "L");

        // Events: Engine_Start, Gear_Deploy.
        auto* events = Find<QTableWidget>(d, "EventTable");
        // Event rows start as F in phase 1 and P in phase 2. The column button links phase 1 for
        // both events, and Gear_Deploy is linked in phases 2 and 3. Then Engine_Start fires in
        // phase 2 and Gear_Deploy in phase 4.
        tabs->setCurrentWidget(Find<QWidget>(d, "EventTab"));
        ASSERT_EQ(events->rowCount(), 2);
        EXPECT_EQ(events->item(0, 0)->text(), "Engine_Start");
        EXPECT_EQ(events->item(0, 1)->text(), "F");
        EXPECT_EQ(events->item(0, 2)->text(), "P");
        Find<QComboBox>(d, "ECombo")->setCurrentText("Link");
        events->setCurrentCell(0, 1);
        Click(d, "ColumnSetButton_404");
        ClickCell(*events, 1, 2);
        ClickCell(*events, 1, 3);
        Find<QComboBox>(d, "ECombo")->setCurrentText("Fire");
        ClickCell(*events, 0, 2);
        ClickCell(*events, 1, 4);

        // Node Engines: two in-links, k 2 on its own.
        auto* nodes = Find<QTableWidget>(d, "NodeTable");
        // Column 1 is the node's in-link count and column 2 its base k, so phases start at column
        // 3. The k box value 1 goes into phases 1 and 3 only. Phases 2 and 4 keep the base k of 2,
        // as the printed row in the next test shows.
        tabs->setCurrentWidget(Find<QWidget>(d, "NodeTab"));
        ASSERT_EQ(nodes->rowCount(), 1);
        EXPECT_EQ(nodes->item(0, 1)->text(), "2");
        EXPECT_EQ(nodes->horizontalHeaderItem(2)->text(), "Base k");
        Find<QLineEdit>(d, "kValBox")->setText("1");
        ClickCell(*nodes, 0, 3);
        ClickCell(*nodes, 0, 5);
        Click(d, "OKButton");
    });
    // OK makes ShowPhases return true, and no alert is raised along the way.
    EXPECT_TRUE(ShowPhases(c.ctx, lesson.stripped));
    EXPECT_TRUE(c.alerts.alerts.empty());
    EXPECT_EQ(lesson.stripped.NumPhases, 4);
    EXPECT_EQ(lesson.stripped.PhaseEndTimes, lesson.file.PhaseEndTimes);
    // The diagram saved from the dialog's phases is the lesson's file, byte for byte,
    // and so simulates as the lesson does.
    EXPECT_EQ(DiagramFileText(lesson.stripped), DiagramFileText(lesson.file));
    // Accepting the dialog marks the diagram modified.
    EXPECT_EQ(lesson.stripped.DiagramModified, 1);

    // Saved and simulated headless, it gives the lesson's results.
    const QString sim = QCoreApplication::applicationDirPath() + "/kelvor-sim";
    if (!QFile::exists(sim))
        GTEST_SKIP() << "no kelvor-sim beside the tests";
    QTemporaryDir dir;
    // The folder argument ends in a slash, as in the reads above, and the file name is appended to
    // it.
    ASSERT_TRUE(WriteRBDFile(lesson.stripped, dir.path().toStdString() + "/", "Dialog4.rbd").ok);
    // Each run simulates 20 times in the temporary folder, waits up to 60 seconds and must exit 0.
    // Its standard output is the result, so the comparison relies on the simulator printing the
    // same text for the same model and run count.
    auto run = [&](const QString& model) {
        QProcess p;
        p.setWorkingDirectory(dir.path());
        p.start(sim, {"--runs", "20", model});
        EXPECT_TRUE(p.waitForFinished(60000));
        EXPECT_EQ(p.exitCode(), 0);
        return p.readAllStandardOutput();
    };
    const QByteArray fromDialog = run(dir.path() + "/Dialog4.rbd");
    // A non-empty output keeps the equality below from passing on two empty outputs.
    EXPECT_FALSE(fromDialog.isEmpty());
    EXPECT_EQ(fromDialog, run(QString::fromStdString(std::string(KELVOR_TEST_DATA) +
                                                     "/../../resources/examples/Lesson4.rbd")));
}

TEST(PhaseBoxWidgetTest, PrintButtonHandsTheTableToPrinting)
{
    Lesson4 lesson;
    ASSERT_TRUE(lesson.ok);
    std::vector<PrintedTable> printed;
    std::string destination;
    Context c;
    c.Script([](QDialog& d, int) {
        Find<QTabWidget>(d, "PhaseTabs")->setCurrentWidget(Find<QWidget>(d, "NodeTab"));
        // Printing from the node tab hands one table to the print callback. Cancel then closes the
        // dialog, so ShowPhases returns false.
        Click(d, "PrintButton_602");
        Click(d, "CancelButton");
    });
    EXPECT_FALSE(ShowPhases(c.ctx, lesson.file, [&](const std::vector<PrintedTable>& t,
                                                    const std::vector<double>&,
                                                    const std::string& dest) {
        printed = t;
        destination = dest;
    }));
    // The callback receives the tables, a list of numbers this test ignores, and the destination,
    // here "PRINTER".
    ASSERT_EQ(printed.size(), 1u);
    EXPECT_EQ(destination, "PRINTER");
    EXPECT_EQ(printed[0].Name, "Node Phasing Table");
    EXPECT_EQ(printed[0].Lines, PhasingTableForPrint(lesson.file, PhasingKind::Nodes).Lines);
    // The Engines row reads its name, the in-link count 2 and the base k 2. Phases 1 to 4 follow
    // as 1, 2, 1, 2, then "-" in the five columns after them.
    EXPECT_EQ(printed[0].Lines[1],
              (std::vector<std::string>{"Engines", "2", "2", "1", "2", "1", "2", "-", "-", "-",
                                        "-", "-"}));
}

TEST(PhaseBoxWidgetTest, ErrorsReachTheAlertAndCancelKeepsTheModel)
{
    Lesson4 lesson;
    ASSERT_TRUE(lesson.ok);
    Context c;
    c.Script([](QDialog& d, int) {
        // The refused end raises the single alert checked below, whose lower bound is the last
        // end, 12.000000.
        SetEndTime(d, 11.0); // not after the last end, 12
        auto* define = Find<QTableWidget>(d, "DefineTable");
        // Clicking a cell of row 1 selects phase 2, which enables Delete. After the deletion the
        // block tab is hidden again.
        ClickCell(*define, 1, 2);
        EXPECT_EQ(Find<QLabel>(d, "PhaseNum")->text(), "2");
        EXPECT_TRUE(Find<QPushButton>(d, "DeleteButton")->isEnabled());
        Click(d, "DeleteButton");
        auto* tabs = Find<QTabWidget>(d, "PhaseTabs");
        EXPECT_FALSE(tabs->isTabVisible(tabs->indexOf(Find<QWidget>(d, "BlockTab"))));
        // Escape closes the dialog as a reject.
        QTest::keyClick(&d, Qt::Key_Escape);
    });
    // ShowPhases returns false, and the document keeps its four phases and stays unmodified. The
    // refused time and the deletion never reached it.
    EXPECT_FALSE(ShowPhases(c.ctx, lesson.file));
    ASSERT_EQ(c.alerts.alerts.size(), 1u);
    // Alert lines are compared exactly, trailing spaces included; every message in these tests
    // carries them.
    EXPECT_EQ(c.alerts.alerts[0].lines,
              std::vector<std::string>{
                  "New phase time must be between 12.000000 and 999,999,999.999999!     "});
    EXPECT_EQ(lesson.file.NumPhases, 4);
    EXPECT_EQ(lesson.file.DiagramModified, 0);
}

// Builds values with grid and sound on and face "Face", so each test can see whether OK turned
// them off or Cancel left them alone.
PreferencesValues Prefs(double zoom)
{
    PreferencesValues v;
    v.GridShown = 1;
    v.SoundOn = 1;
    v.FaceName = "Face";
    v.Zoom = zoom;
    return v;
}

TEST(PreferencesBoxWidgetTest, CustomZoomIsCheckedAndEveryControlTakenOnOk)
{
    Document doc;
    Context c;
    // There are two runs. The first enters the out-of-range zoom 3, and the refusal brings the
    // dialog up again as run 1, whose box reads 30 and then gets 50.
    c.Script([](QDialog& d, int run) {
        auto* value = Find<QLineEdit>(d, "ZoomValBox");
        if (run == 0) {
            // Zoom 24 opens on the 20 button, so the stored zoom and the percentages the buttons
            // and box show are on different scales. Custom enables the value box, and any preset
            // disables it.
            EXPECT_TRUE(Find<QAbstractButton>(d, "20RadButton")->isChecked());
            EXPECT_FALSE(value->isEnabled());
            Click(d, "CustomRadButton");
            EXPECT_TRUE(value->isEnabled());
            Click(d, "40RadButton");
            EXPECT_FALSE(value->isEnabled());
            Click(d, "CustomRadButton");
            value->setText("3");
            Find<QCheckBox>(d, "GridCheckBox")->setChecked(false);
            Find<QCheckBox>(d, "SoundItem")->setChecked(false);
            Find<QComboBox>(d, "SysStatusComboBox")->setCurrentText("Lamp");
            Find<QComboBox>(d, "StreamAComboBox")->setCurrentText("10");
            Find<QComboBox>(d, "StreamDComboBox")->setCurrentText("7");
            Click(d, "OK");
        } else {
            EXPECT_EQ(value->text(), "30"); // put back by the refused pass
            value->setText("50");
            Click(d, "OK");
        }
    });
    PreferencesValues v = Prefs(24.0);
    EXPECT_TRUE(ShowPreferences(c.ctx, doc, v));
    ASSERT_EQ(c.alerts.alerts.size(), 1u);
    EXPECT_EQ(c.alerts.alerts[0].lines,
              std::vector<std::string>{"Zoom value must be between 4 and 100!     "});
    // Typing 50 stores 60.00000000000001, the unrounded floating-point result of converting the
    // box's percentage.
    EXPECT_EQ(v.Zoom, 60.00000000000001);
    EXPECT_EQ(v.GridShown, 0);
    EXPECT_EQ(v.SoundOn, 0);
    EXPECT_EQ(v.FaceName, "Lamp");
    EXPECT_EQ(doc.Companion.FaceName, "Lamp");
    // Stream A became 10 and D became 7, while B and C kept their defaults of 8 and 9. The full
    // defaults, 7, 8, 9, 10, show in the next test.
    EXPECT_EQ(doc.SystemStreams, (std::array<int, 4>{10, 8, 9, 7}));
    // Accepted preferences mark both the options and the diagram modified.
    EXPECT_EQ(doc.OptionsModified, 1);
    EXPECT_EQ(doc.DiagramModified, 1);

    // What the command then writes into "PREFS.CFG".
    Preferences prefs;
    // FormatPrefs puts the face name first, in a ten-character field, followed by the numeric
    // fields.
    prefs.FaceName = QString::fromStdString(v.FaceName);
    prefs.SoundOn = v.SoundOn;
    prefs.GridShown = v.GridShown;
    EXPECT_EQ(FormatPrefs(prefs), "Lamp      0     0     0     0     0");
}

TEST(PreferencesBoxWidgetTest, CancelAndTheCloseBoxChangeNothing)
{
    // Both ways out, the Cancel button and Escape, are run after the same edits.
    for (bool escape : {false, true}) {
        Document doc;
        Context c;
        c.Script([escape](QDialog& d, int) {
            Find<QCheckBox>(d, "GridCheckBox")->setChecked(false);
            Find<QComboBox>(d, "SysStatusComboBox")->setCurrentText("Lamp");
            Find<QComboBox>(d, "StreamAComboBox")->setCurrentText("10");
            Find<QComboBox>(d, "StreamDComboBox")->setCurrentText("7");
            if (escape)
                QTest::keyClick(&d, Qt::Key_Escape);
            else
                Click(d, "Cancel");
        });
        PreferencesValues v = Prefs(60.0);
        // ShowPreferences returns false and leaves everything untouched: the values, the companion
        // face name, the default streams 7, 8, 9, 10 and both modified flags.
        EXPECT_FALSE(ShowPreferences(c.ctx, doc, v));
        EXPECT_EQ(v.GridShown, 1);
        EXPECT_EQ(v.FaceName, "Face");
        EXPECT_EQ(v.Zoom, 60.0);
        EXPECT_EQ(doc.Companion.FaceName, "Face");
        EXPECT_EQ(doc.SystemStreams, (std::array<int, 4>{7, 8, 9, 10}));
        EXPECT_EQ(doc.OptionsModified, 0);
        EXPECT_EQ(doc.DiagramModified, 0);
    }
}

TEST(PreferencesBoxWidgetTest, UnchangedCustomZoomAndRepeatedStreams)
{
    Document doc;
    Context c;
    // answer 1 is the reply the recorded alert gives to the duplicate-seed warning.
    c.alerts.answer = 1; // go on with the previous streams
    c.Script([](QDialog& d, int) {
        auto* value = Find<QLineEdit>(d, "ZoomValBox");
        // Zoom 60 matches no preset button, so the dialog opens on Custom with the box enabled.
        EXPECT_TRUE(Find<QAbstractButton>(d, "CustomRadButton")->isChecked());
        EXPECT_TRUE(value->isEnabled());
        // The box shows the percentage exactly as the zoom gives it.
        EXPECT_EQ(value->text(), "49.99999999999999");
        // Setting stream B to 7 duplicates stream A's default of 7, which raises the warning.
        Find<QComboBox>(d, "StreamBComboBox")->setCurrentText("7");
        Click(d, "OK");
    });
    PreferencesValues v = Prefs(60.0);
    EXPECT_TRUE(ShowPreferences(c.ctx, doc, v));
    // The box text was left as shown, so OK keeps the zoom as it was instead of converting
    // 49.99999999999999 back.
    EXPECT_EQ(v.Zoom, 60.0); // not 60.00000000000001
    ASSERT_EQ(c.alerts.alerts.size(), 1u);
    EXPECT_EQ(c.alerts.alerts[0].lines[0],
              "WARNING: Two or more system streams share the same seed.     ");
    // Because the previous streams are kept, the streams are unchanged and the options stay
    // unmodified.
    EXPECT_EQ(doc.SystemStreams, (std::array<int, 4>{7, 8, 9, 10}));
    EXPECT_EQ(doc.OptionsModified, 0);
}

TEST(ZoomBoxWidgetTest, CustomValueFollowsTheCustomButton)
{
    Context c;
    // This follows the same two-run pattern as the preferences test: 101 is refused, and the
    // reopened dialog takes 50.
    c.Script([](QDialog& d, int run) {
        auto* value = Find<QLineEdit>(d, "CustomVal");
        if (run == 0) {
            // The zoom box uses another scale: zoom 72 opens on the 60 button. Choosing custom
            // also moves the focus to the value box.
            EXPECT_TRUE(Find<QAbstractButton>(d, "60RadButton")->isChecked());
            EXPECT_FALSE(value->isEnabled());
            Click(d, "CusRadButton");
            EXPECT_TRUE(value->isEnabled());
            EXPECT_EQ(d.focusWidget(), value);
            Click(d, "80RadButton");
            EXPECT_FALSE(value->isEnabled());
            Click(d, "CusRadButton");
            value->setText("101");
            Click(d, "OKButton");
        } else {
            value->setText("50");
            Click(d, "OKButton");
        }
    });
    double zoom = 72.0;
    EXPECT_TRUE(ShowZoomBox(c.ctx, zoom));
    // 50 gives the same 60.00000000000001 as in the preferences dialog.
    EXPECT_EQ(zoom, 60.00000000000001);
    ASSERT_EQ(c.alerts.alerts.size(), 1u);
    EXPECT_EQ(c.alerts.alerts[0].lines,
              std::vector<std::string>{"Custom zoom value must be between 4 and 100!     "});

    Context cancel;
    // The preset clicked before Cancel is discarded: ShowZoomBox returns false and the zoom stays
    // at 72.
    cancel.Script([](QDialog& d, int) {
        Click(d, "100RadButton");
        Click(d, "CancelButton");
    });
    double kept = 72.0;
    EXPECT_FALSE(ShowZoomBox(cancel.ctx, kept));
    EXPECT_EQ(kept, 72.0);
}

TEST(PhaseBoxWidgetTest, HelpButtonsOpenTheirTopics)
{
    std::vector<std::string> opened;
    HelpService help;
    help.ProgramDir = "/prog/";
    // Every help file is reported present and opened pages are only recorded, so the test sees the
    // exact path each dialog asks for.
    help.FileExists = [](const std::string&) { return true; };
    help.OpenPage = [&](const std::string& page) { opened.push_back(page); };
    Context c;
    c.ctx.Help = &help;
    // One script serves all three dialogs. It clicks help and then rejects, so each call runs once
    // and returns.
    c.Script([](QDialog& d, int) {
        Click(d, "HelpButton");
        d.reject();
    });
    Document doc;
    ShowPhases(c.ctx, doc);
    PreferencesValues v;
    ShowPreferences(c.ctx, doc, v);
    double zoom = 24.0;
    ShowZoomBox(c.ctx, zoom);
    // Each page is the program folder plus help/dboxhelp/ plus the dialog's own page, in call
    // order: phases, preferences, zoom.
    EXPECT_EQ(opened, (std::vector<std::string>{"/prog/help/dboxhelp/help960.htm",
                                                "/prog/help/dboxhelp/help950.htm",
                                                "/prog/help/dboxhelp/help820.htm"}));
}

} // namespace
} // namespace kelvor
