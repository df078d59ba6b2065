// The simulation options box: its opening state by the stop rule, the controls it
// keeps usable while the user picks, the record it reads back, and one modal run
// answered by script.

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QPushButton>
#include <QTest>

#include "dialogs/SimOptionsBox.h"
#include "tests/support/RecordingAlerts.h"
#include <QLabel>
#include <QTabWidget>

using namespace kelvor;

namespace {

// This is the record the box tests open with. Only the stop rule changes between cases, and
// animation is the one switch set here.
RunOptionsRecord Opening(bool byTime)
{
    RunOptionsRecord r;
    r.Runs = 5;
    r.StopByTime = byTime;
    r.SimLength = 1000;
    r.StatsStartTime = 0;
    r.SimFailures = 25;
    r.StatsStartFailures = 0;
    r.SampleInterval = 10;
    r.TimeSlice = 10000000;
    r.Switches.AnimationOn = 1;
    return r;
}

// A real click on a control of a shown box (the box is shown first if need be).
void Click(QAbstractButton* button)
{
    // QTest::mouseClick needs a shown widget, so the box is shown first and the test waits until
    // it is exposed.
    QWidget* window = button->window();
    if (!window->isVisible()) {
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    }
    // A control on a tab page that is not current is not visible, so callers switch pages with
    // Page first.
    ASSERT_TRUE(button->isVisible()) << button->objectName().toStdString();
    // The click lands 4 pixels in from the left edge, at half the control's height.
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(4, button->height() / 2));
}

// The box's controls by reference name, as the program finds them.
struct Controls {
    // The box is referred to, not owned, and must outlive the Controls.
    QWidget& box;
    template <class T = QWidget>
    T* operator()(const char* name) const
    {
        // Controls are looked up by object name; a missing one records a failure naming it and
        // returns null.
        T* w = box.findChild<T*>(name);
        if (!w)
            ADD_FAILURE() << "no control " << name;
        return w;
    }
    QCheckBox* Check(const char* name) const { return (*this).operator()<QCheckBox>(name); }
    QRadioButton* Radio(const char* name) const { return (*this).operator()<QRadioButton>(name); }
    QLineEdit* Value(const char* name) const { return (*this).operator()<QLineEdit>(name); }
    // Switches the "Tabs" widget to the named page, so that page's controls become visible to
    // Click.
    void Page(const char* name) const
    {
        (*this).operator()<QTabWidget>("Tabs")->setCurrentWidget((*this)(name));
    }
};

} // namespace

TEST(SimOptionsBox, OpeningStateFollowsTheStopRule)
{
    // The box is opened once for each stop rule.
    for (bool byTime : {true, false}) {
        SCOPED_TRACE(byTime ? "by time" : "by failures");
        SimBoxObj box({}, false);
        box.Fill(Opening(byTime));
        const Controls ui{box};
        // Stopping by time enables the time stop, start time, plot, graph and sample controls.
        // Stopping by failures enables only the two failure values.
        EXPECT_EQ(ui.Value("SimLengthValBox")->isEnabled(), byTime);
        EXPECT_EQ(ui.Value("StartTimeValBox")->isEnabled(), byTime);
        EXPECT_EQ(ui("StartLabel1")->isEnabled(), byTime);
        EXPECT_EQ(ui.Value("SimFailValBox")->isEnabled(), !byTime);
        EXPECT_EQ(ui.Value("StartFailValBox")->isEnabled(), !byTime);
        EXPECT_EQ(ui("StartLabel2")->isEnabled(), !byTime);
        EXPECT_EQ(ui.Check("AvailPlotBox")->isEnabled(), byTime);
        EXPECT_EQ(ui.Check("AvailGraphBox")->isEnabled(), byTime);
        EXPECT_EQ(ui.Value("SampleBox")->isEnabled(), byTime);
        // The graph choice stays hidden because the opening record does not turn the graph on.
        EXPECT_TRUE(ui("GraphOption")->isHidden());
        EXPECT_TRUE(ui("GraphOptTitle")->isHidden());
        EXPECT_FALSE(ui.Check("PhaseSimBox")->isEnabled());
        // Numbers are shown without decimals, so 5 and 10000000 read back as written.
        EXPECT_EQ(ui.Value("SimRunsValBox")->text(), "5");
        EXPECT_EQ(ui.Value("TimeSliceValBox")->text(), "10000000");
        EXPECT_EQ(ui.Value("TimeSliceValBox")->property("id").toInt(), 845);
    }
}

TEST(SimOptionsBox, StoppingByFailuresSwitchesThePlotAndGraphOff)
{
    SimBoxObj box({}, true);
    box.Fill(Opening(true));
    const Controls ui{box};
    // The graph check box sits on the advanced page, and ticking it shows the graph choice.
    ui.Page("AdvTab");
    Click(ui.Check("AvailGraphBox"));
    EXPECT_TRUE(ui("GraphOption")->isVisible());
    ui.Page("FileTab");
    Click(ui.Check("AvailPlotBox"));
    ASSERT_TRUE(ui.Check("AvailPlotBox")->isChecked());

    ui.Page("GenTab");
    // Switching to stop by failures unticks and greys the plot and the graph, greys the sample
    // interval and hides the graph choice.
    Click(ui.Radio("FailRadButton"));
    EXPECT_FALSE(ui.Check("AvailPlotBox")->isChecked());
    EXPECT_FALSE(ui.Check("AvailGraphBox")->isChecked());
    EXPECT_FALSE(ui.Check("AvailPlotBox")->isEnabled());
    EXPECT_FALSE(ui.Check("AvailGraphBox")->isEnabled());
    EXPECT_FALSE(ui.Value("SampleBox")->isEnabled());
    EXPECT_TRUE(ui("GraphOption")->isHidden());
    EXPECT_FALSE(ui.Value("SimLengthValBox")->isEnabled());
    EXPECT_TRUE(ui.Value("SimFailValBox")->isEnabled());

    // Back to a stop by time: usable again, still unchecked, no graph choice.
    Click(ui.Radio("TimeRadButton"));
    EXPECT_TRUE(ui.Check("AvailPlotBox")->isEnabled());
    EXPECT_TRUE(ui.Check("AvailGraphBox")->isEnabled());
    EXPECT_TRUE(ui.Value("SampleBox")->isEnabled());
    // Going back to stop by time does not tick the graph again.
    EXPECT_FALSE(ui.Check("AvailGraphBox")->isChecked());
    EXPECT_TRUE(ui("GraphOption")->isHidden());
    EXPECT_TRUE(ui.Value("SimLengthValBox")->isEnabled());
    EXPECT_FALSE(ui.Value("SimFailValBox")->isEnabled());
}

TEST(SimOptionsBox, AnimationSwitchGreysTheTimeSlice)
{
    SimBoxObj box({}, false);
    box.Fill(Opening(true));
    const Controls ui{box};
    // Animation starts on, so this click turns it off and greys the time slice with both of its
    // captions.
    Click(ui.Check("GraphicsCheckBox"));
    EXPECT_FALSE(ui.Value("TimeSliceValBox")->isEnabled());
    EXPECT_FALSE(ui("TimeSliceLabel1")->isEnabled());
    EXPECT_FALSE(ui("TimeSliceLabel2")->isEnabled());
    Click(ui.Check("GraphicsCheckBox"));
    EXPECT_TRUE(ui.Value("TimeSliceValBox")->isEnabled());
    EXPECT_TRUE(ui("TimeSliceLabel2")->isEnabled());
    // Greying keeps the time slice value: it reads 10000000 again once enabled.
    EXPECT_EQ(ui.Value("TimeSliceValBox")->text(), "10000000");
}

// Each check box sets its own run option and nothing else.
TEST(SimOptionsBox, EachCheckBoxSetsItsRunOption)
{
    // Each check box name is paired with the SimOptions member it should set.
    const std::pair<const char*, int SimOptions::*> boxes[] = {
        {"GraphicsCheckBox", &SimOptions::AnimationOn},
        {"AoFCheckBox", &SimOptions::AoFileOn},
        {"MTBCFFCheckBox", &SimOptions::MTBDEFileOn},
        {"MDTFCheckBox", &SimOptions::MDTFileOn},
        {"MTBMFCheckBox", &SimOptions::MTBMFileOn},
        {"MRTFCheckBox", &SimOptions::MRTFileOn},
        {"FailTimesCheckBox", &SimOptions::FailureTimesFileOn},
        {"RepairTimesCheckBox", &SimOptions::DownTimesFileOn},
        {"EventsCheckBox", &SimOptions::EventLogOn},
        {"SparesCheckBox", &SimOptions::SpareReportOn},
        {"EOROutCheckBox", &SimOptions::EndOfRunReportOn},
        {"EndSimTimesCheckBox", &SimOptions::EndSimTimeFileOn},
        {"AvailPlotBox", &SimOptions::AoPlotFileOn},
        {"NodeAvailBox", &SimOptions::NodeReportOn},
        {"CostReportBox", &SimOptions::CostAnalysisOn},
        {"NodeAnal", &SimOptions::NodeStatsOn},
        {"AvailGraphBox", &SimOptions::AoGraphOn},
    };
    for (const auto& [name, option] : boxes) {
        SCOPED_TRACE(name);
        SimBoxObj box({}, false);
        RunOptionsRecord r = Opening(true);
        // With animation cleared, the inner loop expects every switch to start at 0.
        r.Switches.AnimationOn = 0;
        box.Fill(r);
        auto* check = box.findChild<QCheckBox*>(name);
        ASSERT_NE(check, nullptr);
        // setChecked changes the state without the box being shown or its page being switched.
        check->setChecked(true);
        const SimOptions s = box.Read().Switches;
        // Only the ticked box's member reads 1; every other member reads 0.
        for (const auto& [other, otherOption] : boxes)
            EXPECT_EQ(s.*otherOption, other == std::string(name) ? 1 : 0) << other;
    }
}

TEST(SimOptionsBox, AModalRunReadsTheBoxBackOnOKOnly)
{
    RecordingAlerts alerts;
    DialogContext ctx;
    ctx.Alerts = &alerts;
    // Counts the showings of the box: the first OK is refused, so the box is shown a second time.
    int passes = 0;
    ctx.Exec = [&passes](QDialog& dialog) {
        auto& box = static_cast<SimBoxObj&>(dialog);
        const Controls ui{box};
        if (passes++ == 0) {
            // A fractional number of runs is taken as entered; 12.7 is read back later.
            ui.Value("SimRunsValBox")->setText("12.7");
            Click(ui.Radio("FailRadButton"));
            ui.Value("SimFailValBox")->setText("30");
            // "abc" is not a number, so OK raises one alert and the box comes back.
            ui.Value("StartFailValBox")->setText("abc");
            ui.Page("AdvTab");
            Click(ui.Radio("DebugRadButton"));
            ui.Page("FileTab");
            Click(ui.Check("EventsCheckBox"));
        } else {
            // No number is refused and stays in its box to be mended.
            EXPECT_EQ(ui.Value("StartFailValBox")->text(), "abc");
            EXPECT_EQ(dialog.focusWidget(), ui.Value("StartFailValBox"));
            ui.Value("StartFailValBox")->setText("0");
        }
        Click(ui.operator()<QPushButton>("OKButton"));
        // The dialog's result stands in for the return value of a real modal run.
        return dialog.result();
    };
    SimBoxObj box(ctx, true);
    RunOptionsRecord record = Opening(true);
    // The record's PhaseSimulation is set here and is still true after OK.
    record.PhaseSimulation = true;
    ASSERT_EQ(RunSimOptionsBox(box, ctx, record), DialogPick::OK);
    // Two showings: the first ended in the refused OK, the second in the accepted one.
    EXPECT_EQ(passes, 2);
    ASSERT_EQ(alerts.alerts.size(), 1u);
    EXPECT_EQ(alerts.alerts[0].lines,
              std::vector<std::string>{"'Start statistics after failures' value is not a number!     "});
    alerts.alerts.clear();
    EXPECT_DOUBLE_EQ(record.Runs, 12.7);
    EXPECT_FALSE(record.StopByTime);
    EXPECT_DOUBLE_EQ(record.SimFailures, 30.0);
    EXPECT_DOUBLE_EQ(record.StatsStartFailures, 0.0);
    // The time stop was not edited, so it keeps the opening 1000.
    EXPECT_DOUBLE_EQ(record.SimLength, 1000.0);
    EXPECT_TRUE(record.DebugColors);
    EXPECT_TRUE(record.PhaseSimulation);
    EXPECT_EQ(record.Switches.EventLogOn, 1);
    EXPECT_EQ(record.AoGraphKind, 1);

    // This run types a new run count and then cancels.
    ctx.Exec = [](QDialog& dialog) {
        auto& box = static_cast<SimBoxObj&>(dialog);
        const Controls ui{box};
        ui.Value("SimRunsValBox")->setText("99");
        Click(ui.operator()<QPushButton>("CancelButton"));
        return dialog.result();
    };
    const RunOptionsRecord before = record;
    // Cancel leaves the record as it was, so 99 is not taken.
    EXPECT_EQ(RunSimOptionsBox(box, ctx, record), DialogPick::Cancel);
    EXPECT_DOUBLE_EQ(record.Runs, before.Runs);
}

TEST(SimOptionsBox, CaptionsAreGreyedWithTheirBoxes)
{
    SimBoxObj box({}, true);
    box.Fill(Opening(true));
    const Controls ui{box};
    // Each caption is paired with the value box it labels.
    const char* const pairs[][2] = {{"SimLengthLabel", "SimLengthValBox"},
                                    {"StartLabel1", "StartTimeValBox"},
                                    {"SimFailLabel", "SimFailValBox"},
                                    {"StartLabel2", "StartFailValBox"},
                                    {"SampleLabel", "SampleBox"},
                                    {"TimeSliceLabel1", "TimeSliceValBox"}};
    // Checks that each caption's enabled state matches its box; `when` names the case in any
    // failure.
    auto expectFollowing = [&](const char* when) {
        for (const auto& p : pairs)
            EXPECT_EQ(ui(p[0])->isEnabled(), ui(p[1])->isEnabled()) << p[0] << " " << when;
    };
    expectFollowing("by time");
    // Under stop by time, the failure caption is greyed along with its box.
    EXPECT_FALSE(ui("SimFailLabel")->isEnabled());
    Click(ui.Radio("FailRadButton"));
    expectFollowing("by failures");
    EXPECT_FALSE(ui("SimLengthLabel")->isEnabled());
    EXPECT_FALSE(ui("SampleLabel")->isEnabled());
    // Turning animation off greys the time slice caption as well.
    Click(ui.Check("GraphicsCheckBox"));
    expectFollowing("without animation");
    EXPECT_FALSE(ui("TimeSliceLabel1")->isEnabled());
}
