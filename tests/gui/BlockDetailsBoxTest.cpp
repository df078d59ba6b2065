// The block properties dialog's widgets, the empirical data dialog and the Block
// Defaults command, driven offscreen with scripted answers.

#include <gtest/gtest.h>

#include "ElementDialogsTestSupport.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTabWidget>
#include <QTest>

#include <filesystem>
#include <fstream>

#include "BlockDetailsTestSupport.h"
#include "dialogs/AlertBox.h"
#include "dialogs/BlockDefaults.h"
#include "dialogs/BlockDetailsBox.h"
#include "dialogs/EmpDataBox.h"
#include "dialogs/EmpiricalTable.h"
#include "dialogs/Help.h"
#include "files/RBDFile.h"
#include "model/Block.h"
#include "model/Document.h"
#include "model/Pools.h"
#include "tests/support/AlertDoubles.h"
#include "tests/support/RecordingAlerts.h"

using namespace kelvor;

namespace {

using R = BlockDataRecord;

using dialogtest::Click;
// Shorthand so each test names the control's type once; the lookup itself, and what happens when
// no control has that name, are dialogtest::Control's.
template <class T>
T* Find(QWidget& dialog, const char* name)
{
    return dialogtest::Control<T>(dialog, name);
}

// Replaces the box's text the way a user would. selectAll() followed by del() empties it first, so
// the keys typed after it do not append to the old text. QTest::keyClicks then sends real key
// events, so the line edit reacts as it does to typing.
void Type(QWidget& dialog, const char* name, const QString& text)
{
    QLineEdit* edit = Find<QLineEdit>(dialog, name);
    edit->selectAll();
    edit->del();
    QTest::keyClicks(edit, text);
}

// ASSERT_GE in a void helper returns only from Choose; the calling test goes on, and its later
// checks fail. setCurrentIndex alone does not send QComboBox::activated, which Qt sends only for
// user picks. It is emitted by hand so the dialog's reaction to a pick runs.
void Choose(QWidget& dialog, const char* name, const QString& item)
{
    auto* combo = Find<QComboBox>(dialog, name);
    const int index = combo->findText(item);
    ASSERT_GE(index, 0) << item.toStdString();
    combo->setCurrentIndex(index);
    emit combo->activated(index);
}

// The "time units" captions shown, one beside each time box in sight.
int TimeUnitsShown(QWidget& dialog)
{
    // Counts with isHidden() rather than isVisible(). isHidden() looks only at the label's own
    // hidden flag. The dialog is never shown and may sit on a tab that is not current, so every
    // label would be invisible even when its page shows it.
    int n = 0;
    for (QLabel* l : dialog.findChildren<QLabel*>())
        if (l->text() == "time units" && !l->isHidden())
            ++n;
    return n;
}

// A document with one spare pool, SP1, whose spare cost of 7.5 the pool tests read back. It also
// holds one block named Pump. The same RecordingAlerts takes the document's alerts and the
// dialog's, so a test checks one list.
struct Fixture {
    Document doc;
    RecordingAlerts alerts;
    DialogContext ctx;
    RBDBlockObj* block = nullptr;

    Fixture()
    {
        doc.Alerts = &alerts;
        ctx.Alerts = &alerts;
        SparePoolObj::SetPoolData(doc, "SP1", PoolTypeSpare, 4, 1, 100.0, 0.0, 7.5);
        // The name lists are rebuilt after the pool is added, so the pool combo box can offer SP1.
        RebuildPoolNameLists(doc, doc.SparePoolNames, doc.ColdPoolNames, doc.ResourcePoolNames);
        block = &doc.NewBlock();
        R r = DefaultBlockTemplateData();
        r.Texts[R::TextBlockName] = "Pump";
        r.Integers[R::IntResourcesNeeded] = 0;
        // 0.1 + 0.2 is not a short decimal. EveryControlHasItsNameAndId checks that FailVal_1
        // shows all its digits, "0.30000000000000004", so the value survives the dialog unchanged.
        r.FailureParams = {0.1 + 0.2, 0.0};
        block->SetBlockData(r);
        // Cleared so that the checks of DiagramModified that follow see only what the dialog sets.
        doc.DiagramModified = 0;
    }
};

} // namespace

// Builds the dialog without showing it. Every control in the BlockDetailsControls table must exist
// under its name and carry its id as the "id" property. The window's objectName depends on the
// block: an ordinary block gives BlockDetailsBox, the document's DefaultBlock gives
// BlockDefaultBox.
TEST(BlockDetailsBoxTest, EveryControlHasItsNameAndId)
{
    Fixture f;
    DetailsBoxObj box(f.ctx, f.doc, *f.block, "901");
    for (const ControlSpec& spec : BlockDetailsControls()) {
        QWidget* w = box.Control(spec.Name);
        ASSERT_NE(w, nullptr) << spec.Name;
        EXPECT_EQ(w->property("id").toInt(), spec.Id) << spec.Name;
    }
    for (const char* name : {"SpecialRadioBox", "StreamRadBox"})
        EXPECT_NE(box.findChild<QWidget*>(name), nullptr) << name;
    EXPECT_NE(box.findChild<QPushButton*>("OKButton"), nullptr);
    EXPECT_NE(box.findChild<QPushButton*>("CancelButton"), nullptr);
    // The failure distribution can only be picked from the list, never typed in.
    EXPECT_FALSE(Find<QComboBox>(box, "FailCombo")->isEditable());
    EXPECT_EQ(Find<QLineEdit>(box, "FailVal_1")->text(), "0.30000000000000004");
    EXPECT_EQ(box.objectName(), "BlockDetailsBox");
    DetailsBoxObj defaults(f.ctx, f.doc, *f.doc.DefaultBlock, "902");
    EXPECT_EQ(defaults.objectName(), "BlockDefaultBox");
}

// OK on an unchanged dialog returns true and leaves the record as it was, yet it still marks the
// diagram modified. Cancel after a rename, a new distribution and the Defaults button returns
// false. The block and the modified flag are left alone, because those edits live only in the
// dialog until OK.
TEST(BlockDetailsBoxTest, OkWithoutChangeKeepsTheBlockAndCancelKeepsEverything)
{
    Fixture f;
    const R before = f.block->GetBlockData();
    // ctx.Exec stands in for the modal loop: the lambda plays the user and returns the dialog's
    // result as exec() would.
    f.ctx.Exec = [](QDialog& d) {
        Click(d, "OKButton");
        return d.result();
    };
    EXPECT_TRUE(ShowBlockDetails(f.ctx, f.doc, *f.block, "901"));
    ExpectSameBlockData(f.block->GetBlockData(), before);
    EXPECT_EQ(f.doc.DiagramModified, 1);

    f.doc.DiagramModified = 0;
    f.ctx.Exec = [](QDialog& d) {
        Type(d, "BlockLabel", "Changed");
        Choose(d, "FailCombo", "Weibull");
        Click(d, "DefaultsButton");
        Click(d, "CancelButton");
        return d.result();
    };
    EXPECT_FALSE(ShowBlockDetails(f.ctx, f.doc, *f.block, "901"));
    ExpectSameBlockData(f.block->GetBlockData(), before);
    EXPECT_EQ(f.doc.DiagramModified, 0);
}

// The first OK finds two faults: a blank in the name and a negative cost. It keeps the dialog open
// and puts the block's own values back into both boxes ("Pump" and "1"). The second OK passes with
// the corrected name and the restored cost of 1. The block then gets MainPump and a failure mean
// of 250.
TEST(BlockDetailsBoxTest, BadInputKeepsTheDialogOpenWithTheErrorList)
{
    Fixture f;
    bool stayedOpen = false;
    f.ctx.Exec = [&stayedOpen](QDialog& d) {
        Type(d, "BlockLabel", "Main pump");
        Type(d, "BlockCost", "-1");
        Click(d, "OKButton");
        stayedOpen = d.result() != QDialog::Accepted;
        EXPECT_EQ(Find<QLineEdit>(d, "BlockLabel")->text(), "Pump");
        EXPECT_EQ(Find<QLineEdit>(d, "BlockCost")->text(), "1");
        Type(d, "BlockLabel", "MainPump");
        Type(d, "FailVal_1", "250");
        Click(d, "OKButton");
        return d.result();
    };
    EXPECT_TRUE(ShowBlockDetails(f.ctx, f.doc, *f.block, "901"));
    EXPECT_TRUE(stayedOpen);
    // Both faults arrive in a single alert, numbered under a heading line and a blank line, not
    // one alert per fault.
    ASSERT_EQ(f.alerts.alerts.size(), 1u);
    EXPECT_EQ(f.alerts.alerts[0].lines,
              (std::vector<std::string>{
                  "The following errors must be corrected:   ", "",
                  "   1. 'Block Name' field can't be blank or have blank spaces!     ",
                  "   2. Cost of block must be between 0 and 999,999,999!     "}));
    EXPECT_EQ(f.block->BlockName, "MainPump");
    EXPECT_EQ(f.block->FailureParams, (std::vector<double>{250.0, 0.0}));
}

// Each pick is made by clicking or choosing, so the signal wiring is tested together with the
// logic behind it.
TEST(BlockDetailsBoxTest, WidgetsFollowThePicks)
{
    Fixture f;
    DetailsBoxObj box(f.ctx, f.doc, *f.block, "901");
    // The repair cost is charged per unit of repair time, and its caption says so.
    EXPECT_EQ(Find<QLabel>(box, "RepairCostText")->text(),
              "Cost to repair (per unit of repair time):");
    // Gamma shows three parameter boxes. The third is labelled Location and the fourth is hidden,
    // and the first gets a proposed value of 1.
    Choose(box, "FailCombo", "Gamma");
    EXPECT_EQ(Find<QLabel>(box, "FailLabel_3")->text(), "Location");
    EXPECT_FALSE(Find<QLineEdit>(box, "FailVal_3")->isHidden());
    EXPECT_TRUE(Find<QLineEdit>(box, "FailVal_4")->isHidden());
    EXPECT_EQ(Find<QLineEdit>(box, "FailVal_1")->text(), "1");

    // The pool box's caption goes and comes with it.
    EXPECT_TRUE(Find<QComboBox>(box, "PoolComboBox")->isHidden());
    EXPECT_TRUE(Find<QLabel>(box, "PoolText")->isHidden());
    // The fixture's block starts with neither the pool box nor its caption shown. Own stock shows
    // the initial stock box, and the pool box stays hidden.
    Click(box, "CusRadButton");
    EXPECT_FALSE(Find<QLineEdit>(box, "InitStockValBox")->isHidden());
    EXPECT_TRUE(Find<QComboBox>(box, "PoolComboBox")->isHidden());
    EXPECT_TRUE(Find<QLabel>(box, "PoolText")->isHidden());
    // Unchecking new spares disables their value box, while the time unit captions stay shown.
    Click(box, "NewCheckBox"); // was checked
    EXPECT_FALSE(Find<QLineEdit>(box, "NewSparesValBox")->isEnabled());
    EXPECT_EQ(TimeUnitsShown(box), 2); // beside the arrival and emergency times
    EXPECT_FALSE(Find<QLabel>(box, "TimeLabel1")->isHidden());
    // A spare pool hides the own-stock time units. It picks SP1, the only spare pool, and shows
    // that pool's cost of 7.5 in a box the user cannot edit. The cold pool button stays disabled,
    // because the fixture has no cold pool.
    Click(box, "PoolRadButton");
    EXPECT_EQ(TimeUnitsShown(box), 0);
    EXPECT_FALSE(Find<QComboBox>(box, "PoolComboBox")->isHidden());
    EXPECT_FALSE(Find<QLabel>(box, "PoolText")->isHidden());
    EXPECT_EQ(Find<QComboBox>(box, "PoolComboBox")->currentText(), "SP1");
    EXPECT_EQ(Find<QLabel>(box, "SpareCostText")->text(), "Cost of a SP1 spare");
    EXPECT_EQ(Find<QLineEdit>(box, "SpareCost")->text(), "7.5");
    EXPECT_FALSE(Find<QLineEdit>(box, "SpareCost")->isEnabled());
    EXPECT_FALSE(Find<QRadioButton>(box, "ColdRadButton")->isEnabled());

    // Independent streams swap the system stream box for the failure stream box, which offers six
    // choices.
    Click(box, "IndepRadButton");
    EXPECT_FALSE(Find<QComboBox>(box, "IndepFComboBox")->isHidden());
    EXPECT_TRUE(Find<QComboBox>(box, "SystemComboBox")->isHidden());
    EXPECT_EQ(Find<QComboBox>(box, "IndepFComboBox")->count(), 6);

    int poolsShown = 0;
    // Logic() exposes the logic behind the widgets. Replacing ShowPools lets the test see the
    // Pools button call it without opening the pools dialog.
    box.Logic().ShowPools = [&poolsShown] { ++poolsShown; };
    Click(box, "PoolsButton");
    EXPECT_EQ(poolsShown, 1);
}

// CP1 is added because the cold pool button is enabled only when a cold pool exists.
TEST(BlockDetailsBoxTest, ColdStandbyShowsTimeUnitsOnceBesideEachSwitchTime)
{
    Fixture f;
    SparePoolObj::SetPoolData(f.doc, "CP1", PoolTypeCold, 2, 0, 0.0, 0.0, 11.0);
    RebuildPoolNameLists(f.doc, f.doc.SparePoolNames, f.doc.ColdPoolNames,
                         f.doc.ResourcePoolNames);
    DetailsBoxObj box(f.ctx, f.doc, *f.block, "901");
    Click(box, "ColdRadButton");
    // Cold standby shows two time unit captions: its own, beside the auto and manual switch times.
    // The own-stock captions TimeLabel1 and TimeLabel2 stay hidden.
    EXPECT_EQ(TimeUnitsShown(box), 2);
    EXPECT_FALSE(Find<QLabel>(box, "AutoSwUnits")->isHidden());
    EXPECT_FALSE(Find<QLabel>(box, "ManSwUnits")->isHidden());
    EXPECT_TRUE(Find<QLabel>(box, "TimeLabel1")->isHidden());
    EXPECT_TRUE(Find<QLabel>(box, "TimeLabel2")->isHidden());
    // Greyed with their boxes.
    Click(box, "ManualSwitch");
    EXPECT_EQ(Find<QLabel>(box, "ManSwUnits")->isEnabled(),
              Find<QLineEdit>(box, "ManSwValBox")->isEnabled());
}

TEST(BlockDetailsBoxTest, HelpButtonOpensTheOpenersTopic)
{
    // A fresh fixture and help service for each topic. FileExists always answers true, so the page
    // is opened and not reported as missing. OpenPage records the path, which must be built from
    // the topic given to the dialog's constructor.
    for (const char* topic : {"900", "901", "902"}) {
        Fixture f;
        std::vector<std::string> pages;
        HelpService help;
        help.ProgramDir = "/p/";
        help.FileExists = [](const std::string&) { return true; };
        help.OpenPage = [&pages](const std::string& page) { pages.push_back(page); };
        f.ctx.Help = &help;
        DetailsBoxObj box(f.ctx, f.doc, *f.block, topic);
        Click(box, "HelpButton");
        ASSERT_EQ(pages.size(), 1u);
        EXPECT_EQ(pages[0], HelpPagePath("/p/", topic));
    }
}

// Exec is called twice: once for the block dialog, and again, nested, for the data dialog that
// picking Empirical opens. The two are told apart by objectName. The three points reach the block
// in the order entered, with FailureDist 16 and a parameter count of 3.
TEST(BlockDetailsBoxTest, EmpiricalPointsEnteredInTheDataDialogReachTheBlock)
{
    Fixture f;
    f.ctx.Exec = [](QDialog& d) {
        if (d.objectName() == "EmpDataBox") {
            for (const char* v : {"5", "3", "7.25"}) {
                Type(d, "DataEntryBox", v);
                Click(d, "EnterButton");
            }
            Click(d, "OKButton");
            return d.result();
        }
        Choose(d, "FailCombo", "Empirical");
        Click(d, "OKButton");
        return d.result();
    };
    EXPECT_TRUE(ShowBlockDetails(f.ctx, f.doc, *f.block, "901"));
    EXPECT_EQ(f.block->FailureDist, 16);
    EXPECT_EQ(f.block->FailureParamCount, 3);
    EXPECT_EQ(f.block->FailureParams, (std::vector<double>{5.0, 3.0, 7.25}));
}

// ---- empirical data -------------------------------------------------------------------

TEST(EmpiricalTableTest, EnterDeleteAndModes)
{
    // The second argument decides whether the given points are loaded. With false the table starts
    // empty, as EmpiricalTable({1.0}, false) having no points shows. Enter returns an empty string
    // on success and the message otherwise.
    EmpiricalTable t({}, false);
    for (double v : {5.0, 3.0, 7.0})
        EXPECT_EQ(t.Enter(v), "");
    EXPECT_EQ(t.Count(), 3);
    EXPECT_EQ(t.Cells()[0], "5.000000");
    EXPECT_EQ(t.Cells()[1], "3.000000");
    EXPECT_EQ(t.Cells()[2], "7.000000");
    // Rows count from 1, while Cells() counts from 0. After three points the selection rests on
    // row 4, the next empty row, in entry mode. PickRow(2) selects the second point, 3.0, in edit
    // mode.
    EXPECT_EQ(t.SelectedRow(), 4);
    EXPECT_FALSE(t.EditMode());

    t.PickRow(2);
    EXPECT_TRUE(t.EditMode());
    EXPECT_TRUE(t.DeleteEnabled());
    // Deleting closes the gap, giving {5, 7}. The selection stays on row 2, which now holds 7.0,
    // so Entry shows 7 and edit mode goes on. The next Delete leaves {5}. Row 2 is then empty, so
    // edit mode ends and Entry goes back to 0.
    t.Delete();
    EXPECT_EQ(t.Points(), (std::vector<double>{5.0, 7.0}));
    EXPECT_EQ(t.Cells()[2], "");
    EXPECT_EQ(t.Entry, 7.0);
    EXPECT_EQ(t.SelectedRow(), 2);
    EXPECT_TRUE(t.EditMode());
    t.Delete();
    EXPECT_EQ(t.Points(), (std::vector<double>{5.0}));
    EXPECT_FALSE(t.EditMode());
    EXPECT_EQ(t.Entry, 0.0);

    // The upper bound is exclusive: 999999999.999999 is refused and 999999999.999998 accepted. NaN
    // has its own message. Refused entries add nothing, so the count stays 1.
    const std::string range = "Data point must be between 0 and 999,999,999.999999!     ";
    EXPECT_EQ(t.Enter(-1.0), range);
    EXPECT_EQ(t.Enter(999999999.999999), range);
    EXPECT_EQ(t.Enter(std::nan("")), "'Data point' value is not a number!     ");
    EXPECT_EQ(t.Count(), 1);
    EXPECT_EQ(t.Enter(999999999.999998), "");
    EXPECT_EQ(t.Cells()[1], "999999999.999998");
    // Points are kept as the cells show them, to six decimals, so 0.0000004 is stored as 0.
    EXPECT_EQ(t.Enter(0.0000004), "");
    EXPECT_EQ(t.Points().back(), 0.0);
}

TEST(EmpiricalTableTest, The999thPointSwitchesToEditing)
{
    // 998 points leave row 999, the last row, for entry. Entering the 999th point fills the table.
    // Edit mode turns on and the selection stays on row 999, so the next Enter replaces that point
    // instead of adding one.
    EmpiricalTable t(std::vector<double>(998, 1.0), true);
    EXPECT_FALSE(t.EditMode());
    EXPECT_EQ(t.SelectedRow(), 999);
    t.Enter(2.0);
    EXPECT_EQ(t.Count(), 999);
    EXPECT_TRUE(t.EditMode());
    EXPECT_EQ(t.SelectedRow(), 999);
    t.Enter(3.0); // replaces point 999
    EXPECT_EQ(t.Count(), 999);
    EXPECT_EQ(t.Cells()[998], "3.000000");
    // Row 0 selects no point: the selection stays on row 999 and Entry keeps 3.0.
    t.PickRow(0);
    EXPECT_TRUE(t.EditMode());
    EXPECT_EQ(t.SelectedRow(), 999);
    EXPECT_EQ(t.Entry, 3.0);

    // Loading more than 999 points keeps the first 999 and opens the table in edit mode on the
    // last row.
    EmpiricalTable full(std::vector<double>(1200, 1.0), true);
    EXPECT_EQ(full.Count(), 999);
    EXPECT_TRUE(full.EditMode());
    EXPECT_EQ(full.SelectedRow(), 999);
    EXPECT_EQ(EmpiricalTable({1.0}, false).Count(), 0);
}

TEST(EmpiricalTableTest, LoadingFiles)
{
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / "kelvor_empdata_test";
    std::filesystem::create_directories(dir);
    auto write = [&dir](const std::string& name, const std::string& text) {
        std::ofstream(dir / name) << text;
        return (dir / name).string();
    };
    // Uppercase .DAT and .DATA names load. The lowercase points.dat is refused as "Not a valid
    // data file!". Each file holds whitespace-separated numbers.
    const std::string four = write("four.DAT", "1 2 3 4\n");
    const std::string data = write("four.DATA", "1 2 3 4\n");
    const std::string lower = write("points.dat", "1 2\n");
    std::string big;
    for (int i = 1; i <= 1005; ++i)
        big += std::to_string(i) + "\n";
    const std::string many = write("many.DAT", big);

    Document doc;
    RecordingAlerts docAlerts;
    doc.Alerts = &docAlerts;
    std::vector<std::string> alerts;
    std::vector<std::vector<std::string>> questions;
    std::string chosen;
    int answer = 0;
    // The services replace the question box, the file chooser and the alert. AskAppend returns
    // answer, whose codes are written beside each use below.
    EmpiricalFileServices s;
    s.AskAppend = [&](const std::vector<std::string>& lines) {
        questions.push_back(lines);
        return answer;
    };
    s.ChooseFile = [&chosen] { return chosen; };
    s.Alert = [&alerts](const std::string& m, bool) { alerts.push_back(m); };

    EmpiricalTable t({}, false);
    chosen = lower;
    LoadEmpiricalFile(t, doc, s);
    // Both failures come through s.Alert. The table stays enabled after them.
    EXPECT_TRUE(questions.empty()); // an empty table asks nothing
    EXPECT_EQ(alerts, std::vector<std::string>{"Not a valid data file!     "});
    chosen = (dir / "missing.DAT").string();
    LoadEmpiricalFile(t, doc, s);
    EXPECT_EQ(alerts.back(), "Cannot find specified file!     ");
    EXPECT_TRUE(t.GetEnabled());

    chosen = data;
    LoadEmpiricalFile(t, doc, s);
    EXPECT_EQ(t.Count(), 4);
    // Six more entries make 10 points, so that the overwrite below can be seen clearing cells 4 to
    // 9.
    for (int i = 0; i < 6; ++i)
        t.Enter(9.0);
    EXPECT_EQ(t.Count(), 10);

    answer = 0; // No: overwrite
    chosen = four;
    LoadEmpiricalFile(t, doc, s);
    ASSERT_EQ(questions.size(), 1u);
    EXPECT_EQ(questions[0], AppendQuestionLines());
    EXPECT_EQ(t.Count(), 4);
    EXPECT_EQ(t.Cells()[4], "");
    EXPECT_EQ(t.Cells()[9], "");
    answer = 1; // Yes: append
    LoadEmpiricalFile(t, doc, s);
    EXPECT_EQ(t.Count(), 8);
    answer = -1; // Cancel
    // Cancelling the question leaves the table alone. The chooser would have given an empty name.
    chosen.clear();
    LoadEmpiricalFile(t, doc, s);
    EXPECT_EQ(t.Count(), 8);

    // A file of more than 999 points: the reader keeps 999 and says so.
    answer = 0;
    chosen = many;
    const std::size_t before = alerts.size();
    LoadEmpiricalFile(t, doc, s);
    EXPECT_EQ(t.Count(), 999);
    EXPECT_EQ(t.Cells()[998], "999.000000");
    EXPECT_EQ(docAlerts.alerts.size(), 1u);
    EXPECT_EQ(alerts.size(), before);
    // Appended beyond the table: the rest is left out, with a note.
    EmpiricalTable part(std::vector<double>(997, 1.0), true);
    answer = 1;
    chosen = four;
    LoadEmpiricalFile(part, doc, s);
    EXPECT_EQ(part.Count(), 999);
    EXPECT_EQ(part.Cells()[998], "2.000000");
    EXPECT_EQ(alerts.size(), before + 1);
    std::filesystem::remove_all(dir);
}

TEST(EmpiricalTableTest, DialogAnswersTheBlockDialog)
{
    Document doc;
    RecordingAlerts alerts;
    DialogContext ctx;
    ctx.Alerts = &alerts;
    std::vector<double> points = {1.0, 2.0};

    // Cancel on a distribution that is not empirical yet: nothing accepted.
    ctx.Exec = [](QDialog& d) {
        Type(d, "DataEntryBox", "4");
        Click(d, "EnterButton");
        Click(d, "CancelButton");
        return d.result();
    };
    // A non-empirical distribution code leaves the table empty of the stored points. Cancel then
    // reports a count of 0 and changes neither dist nor points.
    int dist = 4;
    EmpiricalEditResult r = EditEmpiricalData(ctx, doc, points, dist, {});
    EXPECT_TRUE(r.Cancelled);
    EXPECT_EQ(r.PointCount, 0);
    EXPECT_EQ(dist, 4);
    EXPECT_EQ(points, (std::vector<double>{1.0, 2.0}));

    // Cancel with stored points keeps them and counts the table.
    dist = 16;
    // With dist 16 the table holds 1, 2 and the 4 typed before Cancel, so PointCount is 3. The
    // caller's list still keeps only 1 and 2.
    r = EditEmpiricalData(ctx, doc, points, dist, {});
    EXPECT_TRUE(r.Cancelled);
    EXPECT_EQ(r.PointCount, 3);
    EXPECT_EQ(points, (std::vector<double>{1.0, 2.0}));

    // OK: the table replaces the list; the entry box refuses a value out of range.
    ctx.Exec = [](QDialog& d) {
        // The grid always has 999 rows, and column 1 holds the values. Clicking the first value
        // selects it, which enables Delete. The -3 entry is refused with one alert, leaving one
        // point, which OK writes back as {2}.
        auto* table = Find<QTableWidget>(d, "DataTable");
        EXPECT_EQ(table->rowCount(), 999);
        EXPECT_EQ(table->item(1, 1)->text(), "2.000000");
        QTest::mouseClick(table->viewport(), Qt::LeftButton, {},
                          table->visualItemRect(table->item(0, 1)).center());
        EXPECT_TRUE(Find<QPushButton>(d, "DeleteButton")->isEnabled());
        Click(d, "DeleteButton");
        Type(d, "DataEntryBox", "-3");
        Click(d, "EnterButton");
        EXPECT_EQ(Find<QLabel>(d, "NumPtsText")->text(), "1");
        Click(d, "OKButton");
        return d.result();
    };
    r = EditEmpiricalData(ctx, doc, points, dist, {});
    EXPECT_FALSE(r.Cancelled);
    EXPECT_EQ(points, (std::vector<double>{2.0}));
    ASSERT_EQ(alerts.alerts.size(), 1u);
    EXPECT_EQ(alerts.alerts[0].lines,
              std::vector<std::string>{"Data point must be between 0 and 999,999,999.999999!     "});

    // The Get button's question offers Cancel through the program's alert box.
    ScriptedAlertPrompt prompt;
    prompt.answers = {AlertButton::Cancel};
    AlertBox box(prompt);
    ctx.Alerts = &box;
    int chosen = 0;
    ctx.Exec = [](QDialog& d) {
        Click(d, "GetButton");
        Click(d, "OKButton");
        return d.result();
    };
    r = EditEmpiricalData(ctx, doc, points, dist, [&chosen] { ++chosen; return std::string(); });
    ASSERT_EQ(prompt.requests.size(), 1u);
    EXPECT_EQ(prompt.requests[0].buttons,
              (std::vector<AlertButton>{AlertButton::Yes, AlertButton::No, AlertButton::Cancel}));
    EXPECT_EQ(chosen, 0);
    EXPECT_FALSE(box.AlertWithCancel);
}

// ---- Block Defaults -------------------------------------------------------------------

TEST(BlockDefaultsTest, WritesTheTemplateAndOffersToSave)
{
    // Each row: the model's name, the answer to the save question, the name the file dialog
    // returns, and what must follow. Unnamed models are asked first. A returned name of NoFile
    // means nothing is written. A named model is written without asking.
    struct Case {
        std::string modelName;
        int answer;          // to the save question
        std::string chosen;  // by the file dialog
        bool asked;
        bool written;
        std::string nameAfter;
    };
    const Case cases[] = {
        {"Unnamed RBD", 1, "Plant.RBD", true, true, "Plant.RBD"},
        {"Unnamed RBD", 1, "NoFile", true, false, "Unnamed RBD"},
        {"Unnamed RBD", 0, "", true, false, "Unnamed RBD"},
        {"Lesson3.RBD", 1, "", false, true, "Lesson3.RBD"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.modelName + " " + c.chosen);
        Document doc;
        RecordingAlerts alerts;
        alerts.answer = c.answer;
        DialogContext ctx;
        ctx.Alerts = &alerts;
        doc.ModelName = c.modelName;
        // FileFromVersion3 must drop to 0 only when the diagram is written.
        doc.FileFromVersion3 = 1;
        std::string dir = "/old/";
        int writes = 0;
        BlockDefaultsSaving saving;
        // ConfirmOlderLayout always agrees, so only the save question and the file name decide
        // whether anything is written.
        saving.ConfirmOlderLayout = [] { return true; };
        saving.SelectSaveFileName = [&c](std::string& name, std::string& folder) {
            name = c.chosen;
            folder = "/new/";
        };
        // WriteDiagram must never run while the model is named NoFile, and always gets a folder.
        // It counts its calls and reports success.
        saving.WriteDiagram = [&writes, &doc](const std::string& folder) {
            EXPECT_NE(doc.ModelName, "NoFile");
            EXPECT_FALSE(folder.empty());
            ++writes;
            return true;
        };
        ctx.Exec = [](QDialog& d) {
            EXPECT_EQ(d.objectName(), "BlockDefaultBox");
            Type(d, "BlockCost", "250");
            Click(d, "OKButton");
            return d.result();
        };
        // The OK must store the typed cost of 250 on the document's default block and mark the
        // diagram modified in every case. When nothing is written, the folder argument stays
        // "/old/".
        EXPECT_TRUE(RunBlockDefaults(ctx, doc, true, dir, {}, saving));
        EXPECT_EQ(doc.DefaultBlock->InitialCost, 250.0);
        EXPECT_EQ(doc.DiagramModified, 1);
        EXPECT_EQ(alerts.alerts.size(), c.asked ? 1u : 0u);
        if (c.asked) {
            EXPECT_EQ(alerts.alerts[0].lines, BlockDefaultsSaveQuestion());
            EXPECT_TRUE(alerts.alerts[0].yesNo);
            EXPECT_FALSE(alerts.alerts[0].isError);
        }
        EXPECT_EQ(writes, c.written ? 1 : 0);
        EXPECT_EQ(doc.ModelName, c.nameAfter);
        EXPECT_EQ(doc.FileFromVersion3, c.written ? 0 : 1);
        if (!c.written) {
            EXPECT_EQ(dir, "/old/");
        }
    }

    // Cancelled, or no diagram open: nothing is asked or written.
    Document doc;
    RecordingAlerts alerts;
    DialogContext ctx;
    ctx.Alerts = &alerts;
    std::string dir;
    int writes = 0;
    BlockDefaultsSaving saving;
    // Returns true and counts. Neither call below may reach it.
    saving.WriteDiagram = [&writes](const std::string&) { return ++writes > 0; };
    ctx.Exec = [](QDialog& d) {
        Click(d, "CancelButton");
        return d.result();
    };
    // Cancel returns false. OK with the third argument false returns true but asks nothing and
    // writes nothing.
    EXPECT_FALSE(RunBlockDefaults(ctx, doc, true, dir, {}, saving));
    ctx.Exec = [](QDialog& d) {
        Click(d, "OKButton");
        return d.result();
    };
    EXPECT_TRUE(RunBlockDefaults(ctx, doc, false, dir, {}, saving));
    EXPECT_TRUE(alerts.alerts.empty());
    EXPECT_EQ(writes, 0);
}

// A block of a lesson edited through the dialog, saved and simulated headless:
// doubling the compressor's mean time to failure raises the mean Ao.
TEST(BlockDetailsBoxTest, AnEditedLessonSimulatesAsTheEditSays)
{
    // Skipped unless the kelvor-sim program sits beside the test binary.
    const QString sim = QCoreApplication::applicationDirPath() + "/kelvor-sim";
    if (!QFile::exists(sim))
        GTEST_SKIP() << "no kelvor-sim beside the tests";
    const std::string examples = std::string(KELVOR_TEST_DATA) + "/../../resources/examples/";
    Document doc;
    RecordingAlerts alerts;
    doc.Alerts = &alerts;
    ASSERT_EQ(ReadRBDFile(doc, examples, "Lesson3.rbd").status, DiagramOpenStatus::Opened);
    // Block 4 of Lesson3 must be the Compressor with a failure mean of 3000, so the edit below is
    // known to double it.
    RBDBlockObj* compressor = doc.FindBlock(4);
    ASSERT_NE(compressor, nullptr);
    ASSERT_EQ(compressor->BlockName, "Compressor");
    ASSERT_EQ(compressor->FailureParams.at(0), 3000.0);

    DialogContext ctx;
    ctx.Alerts = &alerts;
    ctx.Exec = [](QDialog& d) {
        auto* tabs = Find<QTabWidget>(d, "Tabs");
        // The failure boxes are on DistroTab, which is made current before typing.
        tabs->setCurrentWidget(Find<QWidget>(d, "DistroTab"));
        Type(d, "FailVal_1", "6000");
        Click(d, "OKButton");
        return d.result();
    };
    ASSERT_TRUE(ShowBlockDetails(ctx, doc, *compressor, "901"));
    EXPECT_TRUE(alerts.alerts.empty());
    EXPECT_EQ(compressor->FailureParams.at(0), 6000.0);

    QTemporaryDir dir;
    ASSERT_TRUE(WriteRBDFile(doc, dir.path().toStdString() + "/", "EDITED.RBD").ok);
    // Runs 200 simulations of a model, allowing two minutes. It reads the mean Ao, the second
    // tab-separated field of the second output line. Missing lines or fields give 0, which fails
    // the checks below instead of crashing.
    auto meanAo = [&](const QString& model) {
        QProcess p;
        p.setWorkingDirectory(dir.path());
        p.start(sim, {"--runs", "200", model});
        EXPECT_TRUE(p.waitForFinished(120000));
        EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
        // The second line: runs, then the mean, minimum, maximum and deviation of Ao.
        const QList<QByteArray> lines = p.readAllStandardOutput().split('\n');
        return lines.size() > 1 ? lines[1].split('\t').value(1).toDouble() : 0.0;
    };
    const double before = meanAo(QString::fromStdString(examples) + "Lesson3.rbd");
    const double after = meanAo(dir.path() + "/EDITED.RBD");
    EXPECT_GT(before, 0.9);
    // Doubling the mean time to failure from 3000 to 6000 must raise the mean Ao above the
    // unedited lesson's, which must itself exceed 0.9.
    EXPECT_GT(after, before);
}
