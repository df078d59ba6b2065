// The event dialog on its real form: filled from the event, refused input put
// back and shown, the stream choice, Cancel and help.

#include <QComboBox>

#include "ElementDialogsTestSupport.h"
#include "dialogs/ErrorList.h"
#include "dialogs/EventsBox.h"
#include "model/Block.h"
#include "model/Document.h"

namespace kelvor {
namespace {

using namespace dialogtest;

class EventPropBoxTest : public ::testing::Test {
protected:
    // The streams are set to 8, system letter B, and the modified flag is cleared, so the tests
    // can see whether OK sets it.
    EventPropBoxTest()
    {
        event = &doc.NewBlock();
        event->SetEventDefaults();
        event->BlockName = "Valve";
        event->FailureStream = event->RepairStream = 8;
        doc.DiagramModified = 0;
    }
    Document doc;
    RBDBlockObj* event = nullptr;
    ScriptedDialogs s;
};

TEST_F(EventPropBoxTest, ShowsTheEventAndOkUnchangedKeepsIt)
{
    s.steps = {[](QDialog& d) {
        EXPECT_EQ(Text(d, "EventName"), "Valve");
        EXPECT_EQ(Text(d, "ProbVal"), "0.8");
        EXPECT_EQ(Text(d, "InitCost"), "1");
        // The advanced page must be current, because a control on a hidden tab page is never
        // visible to isVisible.
        ShowPage(d, "AdvTab");
        EXPECT_TRUE(Control<QAbstractButton>(d, "SystemRadButton")->isChecked());
        EXPECT_EQ(Control<QComboBox>(d, "SystemComboBox")->currentText(), "B");
        EXPECT_TRUE(Control<QWidget>(d, "SystemComboBox")->isVisible());
        EXPECT_FALSE(Control<QWidget>(d, "IndepFComboBox")->isVisible());
        // The help button carries its page id as the property "id".
        EXPECT_EQ(Control<QWidget>(d, "HelpButton")->property("id").toInt(), EventPropBoxHelpId);
        Click(d, "OKButton");
    }};
    const EventsBoxRecord before = LoadEventRecord(*event);
    EXPECT_TRUE(ShowEventProperties(s.ctx, doc, *event));
    EXPECT_EQ(LoadEventRecord(*event), before);
    EXPECT_EQ(event->FailureStream, 8);
    EXPECT_EQ(event->RepairStream, 8);
    EXPECT_TRUE(s.alerts.alerts.empty());
}

TEST_F(EventPropBoxTest, RefusedInputIsShownAndPutBackUntilItPasses)
{
    // Each refused OK raises an alert and the dialog waits again, so three steps are scripted: two
    // refused submissions and one accepted.
    s.steps = {
        [](QDialog& d) {
            Type(d, "EventName", "Main valve");
            Type(d, "ProbVal", "1.2");
            ShowPage(d, "AdvTab");
            Type(d, "InitCost", "-5");
            Click(d, "OKButton");
        },
        [](QDialog& d) {
            // The second run shows the event's own values put back in place of the three refused
            // entries.
            EXPECT_EQ(Text(d, "EventName"), "Valve");
            EXPECT_EQ(Text(d, "ProbVal"), "0.8");
            EXPECT_EQ(Text(d, "InitCost"), "1");
            // A value that is not a number gives its own alert and keeps the typed text, unlike a
            // number out of range.
            Type(d, "ProbVal", "x");
            Click(d, "OKButton");
        },
        [](QDialog& d) {
            ShowPage(d, "GenTab");
            // No number keeps its text in the box.
            EXPECT_EQ(Text(d, "ProbVal"), "x");
            Type(d, "ProbVal", "1");
            ShowPage(d, "AdvTab");
            Click(d, "IndepRadButton");
            EXPECT_FALSE(Control<QWidget>(d, "SystemComboBox")->isVisible());
            EXPECT_TRUE(Control<QWidget>(d, "IndepFComboBox")->isVisible());
            Control<QComboBox>(d, "IndepFComboBox")->setCurrentText("3");
            Click(d, "OKButton");
        },
    };
    EXPECT_TRUE(ShowEventProperties(s.ctx, doc, *event));
    ASSERT_EQ(s.alerts.alerts.size(), 2u);
    // The three range errors of the first OK come as one alert, formatted by FormatErrorLines. The
    // not-a-number error is a second, separate alert.
    EXPECT_EQ(s.alerts.alerts[0].lines,
              FormatErrorLines({"'Event Name' field can't be blank or have blank spaces!     ",
                                "Success probability must be between 0 and 1!     ",
                                "Initial cost must be between 0 and 999,999,999!     "}));
    EXPECT_TRUE(s.alerts.alerts[0].isError);
    EXPECT_EQ(s.alerts.alerts[1].lines,
              std::vector<std::string>{"'Probability of success' value is not a number!     "});
    // Only the last, accepted OK is written: probability 1, streams 3 and 9, and the initial cost
    // still 1 since -5 was refused.
    EXPECT_EQ(event->FailureParams[0], 1.0);
    EXPECT_EQ(event->FailureStream, 3);
    EXPECT_EQ(event->RepairStream, 9);
    EXPECT_EQ(event->InitialCost, 1.0);
    EXPECT_EQ(doc.DiagramModified, 1);
}

TEST_F(EventPropBoxTest, CancelLeavesTheEventAsItWasAndHelpOpensItsPage)
{
    // The typed values are discarded by Cancel, and the help click only records a page through the
    // help stub of ScriptedDialogs.
    s.steps = {[](QDialog& d) {
        Type(d, "EventName", "Other");
        Type(d, "ProbVal", "7");
        Click(d, "HelpButton");
        Click(d, "CancelButton");
    }};
    const BlockDataRecord before = event->GetBlockData();
    // Cancel returns false and writes nothing, so the modified flag stays at the 0 set by the
    // fixture.
    EXPECT_FALSE(ShowEventProperties(s.ctx, doc, *event));
    EXPECT_EQ(event->BlockName, "Valve");
    EXPECT_EQ(event->GetBlockData().FailureParams, before.FailureParams);
    EXPECT_EQ(doc.DiagramModified, 0);
    EXPECT_TRUE(s.alerts.alerts.empty());
    // The single page recorded is the event dialog's page under the stub's program folder.
    EXPECT_EQ(s.pages, std::vector<std::string>{HelpPagePath("/program/", "953")});
}

} // namespace
} // namespace kelvor
