// Return in the dialogs, pressed as the user presses it: in a data-entry box it
// does that box's work and the dialog stays open; in an ordinary box it presses
// the default button, OK.

#include <gtest/gtest.h>

#include <QDialog>
#include <QLineEdit>
#include <QTableWidget>
#include <QTest>

#include "dialogs/EmpDataBox.h"
#include "dialogs/EventsBox.h"
#include "dialogs/PhaseBox.h"
#include "dialogs/ValueBox.h"
#include "model/Block.h"
#include "model/Document.h"
#include "tests/gui/ElementDialogsTestSupport.h"

namespace kelvor {
namespace {

using dialogtest::Click;
using dialogtest::Control;
using dialogtest::ScriptedDialogs;
using dialogtest::TypeOver;

// Types `text` over the box and presses Return there.
void Enter(QDialog& d, const char* box, const QString& text)
{
    auto* edit = Control<QLineEdit>(d, box);
    TypeOver(edit, text);
    QTest::keyClick(edit, Qt::Key_Return);
}

void ExpectOpen(QDialog& d)
{
    EXPECT_TRUE(d.isVisible());
    EXPECT_EQ(d.result(), 0);
}

TEST(DialogKeysTest, ReturnInTheDataEntryBoxEntersThePointAndKeepsTheDialogOpen)
{
    Document doc;
    ScriptedDialogs s;
    s.steps = {[&s](QDialog& d) {
        auto* table = Control<QTableWidget>(d, "DataTable");
        Enter(d, "DataEntryBox", "5");
        ExpectOpen(d);
        EXPECT_EQ(table->item(0, 1)->text(), "5.000000");
        // A refused value is told; the dialog and the typed text stay.
        Enter(d, "DataEntryBox", "abc");
        ExpectOpen(d);
        EXPECT_EQ(Control<QLineEdit>(d, "DataEntryBox")->text(), "abc");
        Enter(d, "DataEntryBox", "-1");
        ExpectOpen(d);
        Enter(d, "DataEntryBox", "7.5");
        ExpectOpen(d);
        EXPECT_EQ(table->item(1, 1)->text(), "7.500000");
        // Return on the table enters too (the enter button is the default).
        Enter(d, "DataEntryBox", "2");
        ExpectOpen(d);
        table->setFocus();
        QTest::keyClick(table, Qt::Key_Return);
        ExpectOpen(d);
        EXPECT_EQ(s.alerts.alerts.size(), 2u);
        Click(d, "OKButton");
    }};
    std::vector<double> points;
    int code = 4;
    const EmpiricalEditResult r = EditEmpiricalData(s.ctx, doc, points, code, {});
    EXPECT_FALSE(r.Cancelled);
    EXPECT_EQ(code, 16);
    EXPECT_EQ(points, (std::vector<double>{5.0, 7.5, 2.0, 2.0}));
    ASSERT_EQ(s.alerts.alerts.size(), 2u);
    EXPECT_EQ(s.alerts.alerts[0].lines,
              std::vector<std::string>{"'Data point' value is not a number!     "});
    EXPECT_EQ(s.alerts.alerts[1].lines,
              std::vector<std::string>{"Data point must be between 0 and 999,999,999.999999!     "});
}

TEST(DialogKeysTest, ReturnInEndTimeSetsTheTimeAndKeepsTheDialogOpen)
{
    Document doc;
    ScriptedDialogs s;
    s.steps = {[](QDialog& d) {
        Enter(d, "EndTimeBox", "10");
        ExpectOpen(d);
        // The next phase is proposed with the same length; Return takes it.
        EXPECT_EQ(Control<QLineEdit>(d, "EndTimeBox")->text(), "20");
        QTest::keyClick(Control<QLineEdit>(d, "EndTimeBox"), Qt::Key_Return);
        ExpectOpen(d);
        // The proposed time is selected: typing replaces it.
        QTest::keyClicks(Control<QLineEdit>(d, "EndTimeBox"), "25");
        QTest::keyClick(Control<QLineEdit>(d, "EndTimeBox"), Qt::Key_Return);
        ExpectOpen(d);
        Enter(d, "EndTimeBox", "x");
        ExpectOpen(d);
        EXPECT_EQ(Control<QLineEdit>(d, "EndTimeBox")->text(), "x");
        Click(d, "OKButton");
    }};
    EXPECT_TRUE(ShowPhases(s.ctx, doc));
    EXPECT_EQ(doc.NumPhases, 3);
    EXPECT_EQ(doc.PhaseEndTimes, (std::vector<double>{10.0, 20.0, 25.0}));
    ASSERT_EQ(s.alerts.alerts.size(), 1u);
    EXPECT_EQ(s.alerts.alerts[0].lines,
              std::vector<std::string>{"'End time' value is not a number!     "});
}

TEST(DialogKeysTest, TheDataTableFollowsTheKeys)
{
    Document doc;
    ScriptedDialogs s;
    s.steps = {[](QDialog& d) {
        auto* table = Control<QTableWidget>(d, "DataTable");
        table->setFocus();
        QTest::keyClick(table, Qt::Key_Up); // from the new point's row to point 3
        table->setFocus();
        QTest::keyClick(table, Qt::Key_Up); // point 2
        EXPECT_EQ(Control<QLineEdit>(d, "DataEntryBox")->text(), "3");
        Click(d, "DeleteButton");
        Click(d, "OKButton");
    }};
    std::vector<double> points{5.0, 3.0, 7.0};
    int code = 16;
    EditEmpiricalData(s.ctx, doc, points, code, {});
    EXPECT_EQ(points, (std::vector<double>{5.0, 7.0}));
}

TEST(DialogKeysTest, ThePhaseListFollowsTheKeys)
{
    Document doc;
    doc.NumPhases = 2;
    doc.PhaseEndTimes = {10.0, 25.0};
    ScriptedDialogs s;
    s.steps = {[](QDialog& d) {
        auto* table = Control<QTableWidget>(d, "DefineTable");
        table->setFocus();
        QTest::keyClick(table, Qt::Key_Up); // from the new phase's row to phase 2
        EXPECT_EQ(Control<QLineEdit>(d, "EndTimeBox")->text(), "25");
        Enter(d, "EndTimeBox", "30");
        Click(d, "OKButton");
    }};
    EXPECT_TRUE(ShowPhases(s.ctx, doc));
    EXPECT_EQ(doc.PhaseEndTimes, (std::vector<double>{10.0, 30.0}));
}

TEST(DialogKeysTest, ReturnInAnOrdinaryBoxPressesOK)
{
    Document doc;
    RBDBlockObj& event = dialogtest::NewEventBlock(doc);
    ScriptedDialogs s;
    s.steps = {[](QDialog& d) { Enter(d, "ProbVal", "0.25"); }};
    EXPECT_TRUE(ShowEventProperties(s.ctx, doc, event));
    EXPECT_EQ(event.FailureParams[0], 0.25);
}

} // namespace
} // namespace kelvor
