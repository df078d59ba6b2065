// The alert box, the error-list display, help pages and help buttons, the
// question forms and the about box's credits.

#include <gtest/gtest.h>

#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QWidget>

#include <algorithm>

#include "dialogs/AboutBox.h"
#include "dialogs/AlertBox.h"
#include "dialogs/Credits.h"
#include "dialogs/ErrorList.h"
#include "dialogs/Help.h"
#include "dialogs/HelpBox.h"
#include "tests/support/AlertDoubles.h"
#include "tests/support/RecordingAlerts.h"

using namespace kelvor;

// ---- error list ---------------------------------------------------------------------

TEST(ErrorListTest, LinesForNoneOneAndSeveralMessages)
{
    // An empty message list yields no lines, and a single message passes through unchanged, with
    // no header or numbering and its trailing spaces kept.
    EXPECT_TRUE(FormatErrorLines({}).empty());
    EXPECT_EQ(FormatErrorLines({"Name must not be empty!     "}),
              std::vector<std::string>{"Name must not be empty!     "});

    // Two or more messages get a header line and a blank line, then each message numbered from 1
    // behind a three-space indent.
    const std::vector<std::string> two = FormatErrorLines({"First!     ", "Second!     "});
    EXPECT_EQ(two, (std::vector<std::string>{"The following errors must be corrected:   ", "",
                                             "   1. First!     ", "   2. Second!     "}));

    // Eleven messages give 2 header lines plus 11 entries, 13 in all; the numbers are not padded,
    // so entry 11 sits at lines[12] with the same three-space indent as entry 1.
    std::vector<std::string> eleven(11, "x");
    const std::vector<std::string> lines = FormatErrorLines(eleven);
    ASSERT_EQ(lines.size(), 13u);
    EXPECT_EQ(lines[2], "   1. x");
    EXPECT_EQ(lines[12], "   11. x");
}

TEST(ErrorListTest, ShownAsOneErrorAlertOnlyWhenNotEmpty)
{
    RecordingAlerts alerts;
    // The list is built with room for two messages.
    ErrorList list(2);
    // An empty list shows no alert at all, and ShowErrorList returns 0.
    EXPECT_EQ(ShowErrorList(alerts, list), 0);
    EXPECT_TRUE(alerts.alerts.empty());

    list.Add("A");
    list.Add("B");
    list.Add("beyond the capacity"); // dropped, never written past the list
    EXPECT_EQ(list.Count(), 2);
    // The two kept messages become one alert of 4 lines (header, blank, two numbered entries),
    // sent as an error with neither Cancel nor Yes/No.
    ShowErrorList(alerts, list);
    ASSERT_EQ(alerts.alerts.size(), 1u);
    const RecordingAlerts::Alert& a = alerts.alerts[0];
    EXPECT_EQ(a.lines.size(), 4u);
    EXPECT_TRUE(a.isError);
    EXPECT_FALSE(a.offerCancel);
    EXPECT_FALSE(a.yesNo);
}

// ---- alert box ----------------------------------------------------------------------------

TEST(AlertBoxTest, ButtonCombinations)
{
    // Each row pairs the two ShowAlert flags and the box's AlertWithCancel setting with the
    // buttons and default button the prompt should be asked for.
    struct Case {
        bool offerCancel, yesNo, withCancel;
        std::vector<AlertButton> buttons;
        AlertButton defaultButton;
    };
    using B = AlertButton;
    // AlertWithCancel only adds Cancel to a Yes/No pair and leaves a plain OK alone; offerCancel
    // always gives OK and Cancel with Cancel as the default, whatever the other flags.
    const Case cases[] = {
        {false, false, false, {B::Ok}, B::Ok},
        {false, false, true, {B::Ok}, B::Ok},
        {false, true, false, {B::Yes, B::No}, B::Yes},
        {false, true, true, {B::Yes, B::No, B::Cancel}, B::Yes},
        {true, false, false, {B::Ok, B::Cancel}, B::Cancel},
        {true, true, false, {B::Ok, B::Cancel}, B::Cancel}, // OK and Cancel win over Yes/No
        {true, true, true, {B::Ok, B::Cancel}, B::Cancel},
    };
    for (const Case& c : cases) {
        // A fresh prompt and box per row, so requests holds only this row's call.
        ScriptedAlertPrompt prompt;
        AlertBox box(prompt);
        box.AlertWithCancel = c.withCancel;
        box.ShowAlert({"line"}, c.offerCancel, c.yesNo, false);
        ASSERT_EQ(prompt.requests.size(), 1u);
        // The streamed flags name the failing row in the failure message.
        EXPECT_EQ(prompt.requests[0].buttons, c.buttons)
            << c.offerCancel << c.yesNo << c.withCancel;
        EXPECT_EQ(prompt.requests[0].defaultButton, c.defaultButton);
    }
}

TEST(AlertBoxTest, AnswersAndCancelledFlag)
{
    struct Case {
        AlertButton answer;
        int result;
        bool cancelled;
    };
    // OK and Yes return 1, No and Cancel return 0; only Cancel marks the alert as cancelled.
    const Case cases[] = {{AlertButton::Ok, 1, false},
                          {AlertButton::Yes, 1, false},
                          {AlertButton::No, 0, false},
                          {AlertButton::Cancel, 0, true}};
    for (const Case& c : cases) {
        ScriptedAlertPrompt prompt;
        prompt.answers = {c.answer};
        AlertBox box(prompt);
        box.AlertWithCancel = true;
        // The flag starts as the opposite of the expected value, so the check proves ShowAlert
        // writes it in both directions rather than leaving it as it was.
        box.AlertCancelled = !c.cancelled;
        EXPECT_EQ(box.ShowAlert({"?"}, false, true, false), c.result);
        EXPECT_EQ(box.AlertCancelled, c.cancelled);
    }
}

TEST(AlertBoxTest, TextSoundAndErrorFlag)
{
    ScriptedAlertPrompt prompt;
    AlertBox box(prompt);
    std::vector<std::string> sounds;
    // The sound hook is replaced by a recorder, so the test hears which file would be played
    // without playing it.
    box.PlaySound = [&sounds](const std::string& file) { sounds.push_back(file); };

    box.ShowAlert({"ERROR: help952.htm is missing.     ", "", "last"}, false, false, true);
    box.ShowAlert({"Info"}, false, false, false);

    ASSERT_EQ(prompt.requests.size(), 2u);
    // Text ends every line, the empty one included, with a newline: three lines give
    // "...\n\nlast\n".
    EXPECT_EQ(prompt.requests[0].Text(), "ERROR: help952.htm is missing.     \n\nlast\n");
    EXPECT_TRUE(prompt.requests[0].isError);
    EXPECT_FALSE(prompt.requests[1].isError);
    // The error alert plays Error.wav and the information alert Info.wav, in call order.
    EXPECT_EQ(sounds, (std::vector<std::string>{"sounds/Error.wav", "sounds/Info.wav"}));
}

// ---- help -----------------------------------------------------------------------------------

TEST(HelpTest, PagesAndTopics)
{
    // Topic "000" lives directly in help/, other topics such as "952" and "002" under
    // help/dboxhelp/; the program directory is joined as given, trailing slash included.
    EXPECT_EQ(HelpPagePath("/opt/kelvor/", "000"), "/opt/kelvor/help/help000.htm");
    EXPECT_EQ(HelpPagePath("/opt/kelvor/", "952"), "/opt/kelvor/help/dboxhelp/help952.htm");
    EXPECT_EQ(HelpPagePath("/opt/kelvor/", "002"), "/opt/kelvor/help/dboxhelp/help002.htm");
    // Button 952 uses its own number as the topic, while button 973 takes the leading number of
    // the label text: "51 Pools" gives "51", and a bare "7" gives "7".
    EXPECT_EQ(HelpTopicForButton(952, "51 Pools"), "952");
    EXPECT_EQ(HelpTopicForButton(973, "51 Pools"), "51");
    EXPECT_EQ(HelpTopicForButton(973, "7"), "7");
}

// Wires a HelpService to recorders; FileExists reports a path as present only when it is listed in
// existing.
struct HelpFixture {
    HelpService help;
    RecordingAlerts alerts;
    std::vector<std::string> opened;
    std::vector<std::string> sounds;
    std::vector<std::string> existing;

    HelpFixture()
    {
        help.ProgramDir = "/prog/";
        help.Alerts = &alerts;
        // These lambdas capture this, so the fixture is used where it is built; a copy would still
        // record into the original.
        help.OpenPage = [this](const std::string& p) { opened.push_back(p); };
        help.PlaySound = [this](const std::string& s) { sounds.push_back(s); };
        help.FileExists = [this](const std::string& p) {
            return std::find(existing.begin(), existing.end(), p) != existing.end();
        };
    }
};

TEST(HelpTest, ShowHelpOpensAnExistingPageWithItsSound)
{
    HelpFixture f;
    f.existing = {"/prog/help/help000.htm"};
    // "000" resolves to /prog/help/help000.htm, which is listed as existing, so the page opens and
    // Help.wav plays.
    f.help.ShowHelp("000");
    EXPECT_EQ(f.opened, std::vector<std::string>{"/prog/help/help000.htm"});
    EXPECT_EQ(f.sounds, std::vector<std::string>{"sounds/Help.wav"});
    EXPECT_TRUE(f.alerts.alerts.empty());
}

TEST(HelpTest, MissingPageGivesTheTwoLineErrorAlert)
{
    HelpFixture f;
    // Nothing is listed as existing, so no page opens, no sound plays, and a single error alert
    // appears instead.
    f.help.ShowHelp("952");
    EXPECT_TRUE(f.opened.empty());
    EXPECT_TRUE(f.sounds.empty());
    ASSERT_EQ(f.alerts.alerts.size(), 1u);
    const auto& a = f.alerts.alerts[0];
    ASSERT_EQ(a.lines.size(), 2u);
    // The first line names only the page file, not its full path.
    EXPECT_EQ(a.lines[0], "ERROR: help952.htm is missing from help directory.     ");
    EXPECT_FALSE(a.lines[1].empty());
    EXPECT_TRUE(a.isError);
}

namespace {

// The object name doubles as the caption; the id property carries the number the help box turns
// into a topic, as the help box test shows.
QPushButton* AddButton(QWidget* parent, const char* name, int id)
{
    auto* button = new QPushButton(QString::fromLatin1(name), parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setProperty("id", id);
    return button;
}

// Every label gets the same object name, so labels are told apart only by their id property.
QLabel* AddLabel(QWidget* parent, const QString& text, int id)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(QStringLiteral("label"));
    label->setProperty("id", id);
    return label;
}

} // namespace

TEST(HelpBoxTest, HelpButtonOpensItsTopicAndRunTimeTopicFromLabel97)
{
    HelpFixture f;
    // Both pages exist, so each of the two clicks should open one page.
    f.existing = {"/prog/help/dboxhelp/help952.htm", "/prog/help/dboxhelp/help51.htm"};

    HelpBoxObj fixed;
    QPushButton* help952 = AddButton(&fixed, "HelpButton", 952);
    // The buttons are connected and the help service is set before any click.
    fixed.ConnectButtons({"OKButton"}, "CancelButton");
    fixed.SetHelp(f.help);
    QTest::mouseClick(help952, Qt::LeftButton);

    HelpBoxObj runTime;
    // Button 973 has no fixed page; its topic comes from the text of a label with id 97.
    QPushButton* help973 = AddButton(&runTime, "HelpButton", 973);
    // A label 97 deeper in the form does not count: only the direct child does.
    auto* page = new QWidget(&runTime);
    // This nested label would give topic 99; the expected help51 proves only the direct child
    // labelled "51 Spare pools" is read.
    AddLabel(page, QStringLiteral("99 other"), 97);
    AddLabel(&runTime, QStringLiteral("51 Spare pools"), 97);
    runTime.ConnectButtons({"OKButton"}, "CancelButton");
    runTime.SetHelp(f.help);
    QTest::mouseClick(help973, Qt::LeftButton);

    // Pages are opened in click order: the fixed topic first, then the one taken from the label.
    EXPECT_EQ(f.opened, (std::vector<std::string>{"/prog/help/dboxhelp/help952.htm",
                                                  "/prog/help/dboxhelp/help51.htm"}));
}

TEST(HelpBoxTest, QuestionFormsEndOnTheirButtonsAndOnClose)
{
    struct Case {
        const char* form;
        const char* click; // nullptr: closed with Esc
        const char* answer;
    };
    // Esc answers CancelButton on CloseFileBox but NoButton on OverwriteBox, a form that has no
    // Cancel button.
    const Case cases[] = {
        {"CloseFileBox", "OKButton", "OKButton"},
        {"CloseFileBox", "NoButton", "NoButton"},
        {"CloseFileBox", "CancelButton", "CancelButton"},
        {"CloseFileBox", nullptr, "CancelButton"},
        {"OverwriteBox", "OKButton", "OKButton"},
        {"OverwriteBox", "NoButton", "NoButton"},
        {"OverwriteBox", nullptr, "NoButton"},
    };
    for (const Case& c : cases) {
        // The form is loaded by name with no parent widget.
        std::unique_ptr<HelpBoxObj> box = LoadQuestionForm(QString::fromLatin1(c.form), nullptr);
        ASSERT_TRUE(box);
        // Each question form carries its own help button.
        ASSERT_TRUE(box->findChild<QPushButton*>(QStringLiteral("HelpButton")));
        box->show();
        if (c.click) {
            auto* button = box->findChild<QPushButton*>(QString::fromLatin1(c.click));
            ASSERT_TRUE(button) << c.form << " " << c.click;
            QTest::mouseClick(button, Qt::LeftButton);
        } else {
            QTest::keyClick(box.get(), Qt::Key_Escape);
        }
        // Any button or Esc hides the form, and DialogButton reports the object name of the
        // answering button.
        EXPECT_FALSE(box->isVisible()) << c.form;
        EXPECT_EQ(box->DialogButton().toStdString(), c.answer) << c.form;
    }
    // An unknown form name loads nothing and returns null.
    EXPECT_EQ(LoadQuestionForm(QStringLiteral("NoSuchBox"), nullptr), nullptr);
}

// Return answers with the form's default button: save the diagram, but never
// replace a file unasked. The buttons keep the ids their forms give them.
TEST(HelpBoxTest, QuestionFormsAnswerReturnWithTheirDefaultButton)
{
    struct Case {
        const char* form;
        const char* answer;
        std::vector<std::pair<const char*, int>> ids;
    };
    const Case cases[] = {
        {"CloseFileBox", "OKButton",
         {{"HelpButton", 980}, {"OKButton", 1}, {"NoButton", 2}, {"CancelButton", 3}}},
        {"OverwriteBox", "NoButton", {{"HelpButton", 981}, {"OKButton", 1}, {"NoButton", 2}}},
    };
    for (const Case& c : cases) {
        std::unique_ptr<HelpBoxObj> box = LoadQuestionForm(QString::fromLatin1(c.form), nullptr);
        ASSERT_TRUE(box);
        // Each pair names a button and the id property that button must carry.
        for (const auto& [name, id] : c.ids) {
            auto* button = box->findChild<QPushButton*>(QString::fromLatin1(name));
            ASSERT_TRUE(button) << c.form << " " << name;
            EXPECT_EQ(button->property("id").toInt(), id) << c.form << " " << name;
        }
        box->show();
        // Return picks the default button: OK on CloseFileBox, No on OverwriteBox.
        QTest::keyClick(box.get(), Qt::Key_Return);
        EXPECT_FALSE(box->isVisible()) << c.form;
        EXPECT_EQ(box->DialogButton().toStdString(), c.answer) << c.form;
    }
}

// A question given its own first line shows it as plain text in place of the
// form's, and keeps the rest of the form's question; without one the form's
// own text stays.
TEST(HelpBoxTest, AQuestionShowsTheFirstLineItIsGiven)
{
    // The part of the question after the first line, expected unchanged in both forms.
    const QString rest = "<br>Do you want to replace it, or choose another name?";
    const std::unique_ptr<HelpBoxObj> plain = LoadQuestionForm("OverwriteBox", nullptr);
    ASSERT_TRUE(plain);
    EXPECT_EQ(plain->findChild<QLabel*>("QuestionText")->text(),
              "<b>A file of this name already exists.</b>" + rest);
    const std::unique_ptr<HelpBoxObj> named =
        LoadQuestionForm("OverwriteBox", nullptr, "A file named 'a<b>&c.RBD' already exists.");
    ASSERT_TRUE(named);
    EXPECT_EQ(named->findChild<QLabel*>("QuestionText")->text(),
              "<b>A file named 'a&lt;b&gt;&amp;c.RBD' already exists.</b>" + rest);
}

// ---- about box --------------------------------------------------------------------------------

TEST(CreditsTest, StartPositions)
{
    CreditScroller s;
    for (int i = 1; i <= CreditScroller::LineCount; ++i) {
        EXPECT_DOUBLE_EQ(s.At(i).y, i + 4);
        EXPECT_EQ(s.At(i).shown, i <= 7) << i;
    }
    const std::pair<int, double> xs[] = {{1, 1},  {2, 2},  {8, 1},  {11, 1}, {19, 1}, {23, 1},
                                         {28, 2}, {29, 11}, {30, 7}, {32, 7}, {33, 2}, {38, 2}};
    for (auto [i, x] : xs)
        EXPECT_DOUBLE_EQ(s.At(i).x, x) << i;
}

TEST(CreditsTest, ALineLeavingTheBandWrapsBelowTheLastAndStaysHiddenUntilItReturns)
{
    CreditScroller s;
    s.Step();
    // Line 1 left the band first; the lowest line (38, at 42) had not moved yet.
    EXPECT_NEAR(s.At(1).y, 43.0, 1e-9);
    EXPECT_FALSE(s.At(1).shown);
    // 42 - 0.1 = 41.9, so each Step moves every line up by 0.1.
    EXPECT_NEAR(s.At(38).y, 41.9, 1e-9);

    for (int i = 0; i < 5; ++i)
        s.Step();
    EXPECT_FALSE(s.At(8).shown); // 12 - 0.6
    for (int i = 0; i < 6; ++i)
        s.Step();
    EXPECT_TRUE(s.At(8).shown); // 12 - 1.2

    // Over many passes a line is shown exactly while it is inside the band, and
    // the lines stay apart.
    for (int pass = 0; pass < 3000; ++pass) {
        // Over 3000 steps every line wraps many times, so the checks cover lines entering and
        // leaving the band repeatedly.
        s.Step();
        for (int i = 1; i <= CreditScroller::LineCount; ++i) {
            const auto& line = s.At(i);
            // No line is ever above the band top; the 1e-9 allows for drift from the repeated 0.1
            // steps.
            ASSERT_GE(line.y, CreditScroller::BandTop - 1e-9);
            if (line.shown)
                ASSERT_LE(line.y, CreditScroller::BandBottom + 1e-9) << pass << " " << i;
            else
                ASSERT_GT(line.y, CreditScroller::BandBottom - 1e-9) << pass;
        }
    }
    // Sorted positions with every gap above 0.85 show that wrapping never lets lines bunch up from
    // their starting spacing of 1.
    std::vector<double> ys;
    for (int i = 1; i <= CreditScroller::LineCount; ++i)
        ys.push_back(s.At(i).y);
    std::sort(ys.begin(), ys.end());
    for (std::size_t i = 1; i < ys.size(); ++i)
        EXPECT_GT(ys[i] - ys[i - 1], 0.85);
}

TEST(CreditsTest, CreditLinesFromText)
{
    // The text splits on both CRLF and LF, blank lines are kept, and the result is always padded
    // with empty strings to 38 lines.
    const std::vector<std::string> lines = CreditLines("KELVOR 4\r\n\r\nBuilt with Qt 6\n");
    ASSERT_EQ(lines.size(), 38u);
    EXPECT_EQ(lines[0], "KELVOR 4");
    EXPECT_EQ(lines[1], "");
    EXPECT_EQ(lines[2], "Built with Qt 6");
    EXPECT_EQ(lines[37], "");
    // Even empty text yields a first line of "KELVOR 4".
    EXPECT_EQ(CreditLines("")[0], "KELVOR 4");
}

TEST(AboutBoxTest, ScrollsUntilOkEscOrTheCloseBox)
{
    std::vector<std::string> credits = CreditLines("");
    credits[0] = "KELVOR 4";
    // The three passes end the box by OK, by Esc, and by closing the window.
    for (int way = 0; way < 3; ++way) {
        AboutBoxObj box(credits);
        ASSERT_TRUE(box.findChild<QPushButton*>(QStringLiteral("OKButton")));
        EXPECT_EQ(box.CreditLabel(1)->text(), QStringLiteral("KELVOR 4"));
        box.show();
        // Label visibility follows the scroller's shown flags: label 1 is visible and label 8
        // hidden at the start.
        box.Start();
        EXPECT_TRUE(box.Scrolling());
        EXPECT_TRUE(box.CreditLabel(1)->isVisible());
        EXPECT_FALSE(box.CreditLabel(8)->isVisible());
        const int y2 = box.CreditLabel(2)->y();
        // One step moves label 2 up on screen and wraps label 1 out of view, as in the scroller
        // test.
        box.Step();
        EXPECT_LT(box.CreditLabel(2)->y(), y2);
        EXPECT_FALSE(box.CreditLabel(1)->isVisible()); // wrapped round

        if (way == 0)
            QTest::mouseClick(box.findChild<QPushButton*>(QStringLiteral("OKButton")),
                              Qt::LeftButton);
        else if (way == 1)
            QTest::keyClick(&box, Qt::Key_Escape);
        else
            box.close();
        // Each way of ending stops the scrolling as well as hiding the box.
        EXPECT_FALSE(box.Scrolling()) << way;
        EXPECT_FALSE(box.isVisible()) << way;
    }
}

// Errors show the warning icon; information alerts and questions the
// information icon. The box has no title and keeps the buttons asked for.
TEST(AlertBoxTest, IconFollowsTheAlertKind)
{
    struct Case {
        bool offerCancel, yesNo, isError;
        QMessageBox::Icon icon;
    };
    const Case cases[] = {
        {false, false, true, QMessageBox::Warning},
        {false, false, false, QMessageBox::Information},
        {true, false, false, QMessageBox::Information},
        {false, true, false, QMessageBox::Information},
        {true, false, true, QMessageBox::Warning},
    };
    for (const Case& c : cases) {
        const AlertRequest request =
            MakeAlertRequest({"line one", "line two"}, c.offerCancel, c.yesNo, false, c.isError);
        QMessageBox box;
        ConfigureAlertBox(box, request);
        EXPECT_EQ(box.icon(), c.icon);
        EXPECT_EQ(box.windowTitle(), QString());
        // Here the lines are joined with "\n" and no trailing newline, unlike AlertRequest::Text.
        EXPECT_EQ(box.text(), QStringLiteral("line one\nline two"));
        EXPECT_EQ(box.buttons().size(), static_cast<qsizetype>(request.buttons.size()));
        // Maps the request's default onto the matching QMessageBox standard button, with OK for
        // every other case.
        EXPECT_EQ(box.defaultButton(), box.button(request.defaultButton == AlertButton::Cancel
                                                      ? QMessageBox::Cancel
                                                  : request.defaultButton == AlertButton::Yes
                                                      ? QMessageBox::Yes
                                                      : QMessageBox::Ok));
    }
}

// The credit lines line up: every heading starts at one x, every entry at
// another a little further in, and the closing group's lines share one centre
// in the middle of the band.
TEST(AboutBoxTest, CreditLinesLineUp)
{
    std::vector<std::string> credits = CreditLines("");
    for (int i = 29; i <= 32; ++i)
        credits[static_cast<std::size_t>(i - 1)] = std::string(static_cast<std::size_t>(3 * i - 80), 'm');
    AboutBoxObj custom(credits);
    custom.show();
    // Centring is measured against the widget that holds the labels.
    const QWidget* band = custom.CreditLabel(1)->parentWidget();
    for (int i = 1; i <= CreditScroller::LineCount; ++i) {
        SCOPED_TRACE(i);
        const QLabel* label = custom.CreditLabel(i);
        if (CreditScroller::IsClosingGroup(i))
            EXPECT_NEAR(label->x() + label->width() / 2.0, band->width() / 2.0, 1.0);
        else if (CreditScroller::IsHeading(i))
            EXPECT_EQ(label->x(), custom.CreditLabel(1)->x());
        else
            EXPECT_EQ(label->x(), custom.CreditLabel(2)->x());
    }
    // Entries start further in than headings.
    EXPECT_LT(custom.CreditLabel(1)->x(), custom.CreditLabel(2)->x());
    EXPECT_NE(custom.CreditLabel(29)->width(), custom.CreditLabel(30)->width());
    custom.close();
}
