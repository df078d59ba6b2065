// The pools dialog on its real form: the kind buttons, creating and deleting
// pools with the buttons, and how the dialog closes.

#include <QComboBox>
#include <QLabel>

#include "ElementDialogsTestSupport.h"
#include "dialogs/PoolsBox.h"
#include "model/Block.h"
#include "model/Document.h"
#include "model/Pools.h"

namespace kelvor {
namespace {

using namespace dialogtest;

// Types the pool name into the dialog's editable combo box, which serves as both the name field
// and the list of existing pools.
void TypeName(QDialog& d, const QString& name)
{
    TypeCombo(d, "ComboBox", name);
}

// Each test gets a fresh document and a scripted dialog runner. The runner runs the lambdas in
// steps while the dialog is open, counts the runs and records alerts and help pages.
class PoolsBoxTest : public ::testing::Test {
protected:
    Document doc;
    ScriptedDialogs s;
};

TEST_F(PoolsBoxTest, CreateUpdateAndDeleteWithTheButtons)
{
    RBDBlockObj& b = doc.NewBlock();
    b.SetBlockData(DefaultBlockTemplateData());
    // Answers the 'pool in use' alert with 1. The delete then goes ahead, and the block that used
    // the pool falls back to its defaults, as the checks after the dialog show.
    s.alerts.answer = 1;
    s.steps = {[&](QDialog& d) {
        // On opening, the name combo shows "unnamed", and the arrival fields Value2 and Value4
        // stay disabled until the arrivals box is checked.
        EXPECT_EQ(Control<QComboBox>(d, "ComboBox")->currentText(), "unnamed");
        EXPECT_FALSE(Control<QWidget>(d, "Value2")->isEnabled());
        EXPECT_FALSE(Control<QWidget>(d, "Value4")->isEnabled());

        // A resource pool: other captions, the spare group hidden.
        Click(d, "ResourcePoolButton");
        EXPECT_EQ(Control<QLabel>(d, "ValLabel1")->text(), "Number of resources in the pool");
        EXPECT_EQ(Control<QLabel>(d, "CostLabel")->text(), "Cost per resource");
        EXPECT_FALSE(Control<QWidget>(d, "NewCheckBox")->isVisible());
        TypeName(d, "Crew");
        Type(d, "Value1", "2");
        Type(d, "PoolCostBox", "40");
        Click(d, "Create");
        // After Create, the name field goes back to "unnamed" and the new pool is listed as item
        // 0.
        EXPECT_EQ(Control<QComboBox>(d, "ComboBox")->currentText(), "unnamed");
        EXPECT_EQ(Control<QComboBox>(d, "ComboBox")->itemText(0), "Crew");

        // A spare pool with arrivals.
        Click(d, "SparePoolButton");
        // The spare pool button shows the arrivals check box again, which the resource pool kind
        // had hidden.
        EXPECT_TRUE(Control<QWidget>(d, "NewCheckBox")->isVisible());
        TypeName(d, "Pumps");
        Type(d, "Value1", "3.6");
        Click(d, "NewCheckBox");
        EXPECT_TRUE(Control<QWidget>(d, "Value2")->isEnabled());
        Type(d, "Value2", "2");
        Type(d, "Value3", "100");
        Click(d, "Create");
        // Points the block at the Pumps pool straight after it is made, so deleting Pumps finds a
        // user and raises the one alert checked at the end.
        b.SparingType = 2;
        b.InfiniteSpares = 0;
        b.SparePoolName = "Pumps";

        // Chosen from the list, its values come back; delete it.
        auto* combo = Control<QComboBox>(d, "ComboBox");
        // setCurrentIndex alone does not emit activated, so the signal is sent by hand to make the
        // dialog load the chosen pool's values.
        combo->setCurrentIndex(0);
        emit combo->activated(0); // as when the user picks it from the list
        // Item 0 is now Pumps, the pool that gets deleted, leaving only Crew. The 3.6 typed for it
        // comes back as "4".
        EXPECT_EQ(Text(d, "Value1"), "4");
        EXPECT_EQ(Text(d, "Value3"), "100");
        Click(d, "Delete");
        Click(d, "Close");
    }};
    // ShowPoolsBox returns true here because the dialog was left through Close with no error.
    EXPECT_TRUE(ShowPoolsBox(s.ctx, doc));
    EXPECT_EQ(s.runs, 1u);
    ASSERT_EQ(doc.PoolGroup.size(), 1u);
    EXPECT_EQ(doc.PoolGroup[0]->PoolName, "Crew");
    EXPECT_EQ(doc.PoolGroup[0]->PoolUnits, 2);
    EXPECT_EQ(doc.PoolGroup[0]->PoolCost, 40.0);
    // The delete, once confirmed, set the block back to infinite spares and the "unnamed" pool.
    EXPECT_EQ(b.InfiniteSpares, 1);
    EXPECT_EQ(b.SparePoolName, "unnamed");
    ASSERT_EQ(s.alerts.alerts.size(), 1u);
    EXPECT_EQ(s.alerts.alerts[0].lines.front(), "One or more blocks use the 'Pumps' pool.     ");
}

TEST_F(PoolsBoxTest, CloseWithAnErrorStaysOpenAndTheCloseBoxCloses)
{
    s.steps = {[&](QDialog& d) {
        // A name with a space fails the check when the dialog is closed.
        TypeName(d, "Bad name");
        Click(d, "Close");
        // The error alert keeps the dialog open, and the bad name is replaced by "unnamed".
        EXPECT_TRUE(d.isVisible());
        EXPECT_EQ(Control<QComboBox>(d, "ComboBox")->currentText(), "unnamed");
        // The box's close request after the error ends the dialog.
        QTest::keyClick(&d, Qt::Key_Escape);
        EXPECT_FALSE(d.isVisible());
    }};
    // Leaving through Escape makes ShowPoolsBox return false, and the rejected name never becomes
    // a pool.
    EXPECT_FALSE(ShowPoolsBox(s.ctx, doc));
    EXPECT_EQ(s.runs, 1u);
    ASSERT_EQ(s.alerts.alerts.size(), 1u);
    EXPECT_EQ(s.alerts.alerts[0].lines,
              std::vector<std::string>{"A pool name can't have blank spaces!     "});
    EXPECT_TRUE(doc.PoolGroup.empty());
}

TEST_F(PoolsBoxTest, CloseWithANewNameCreatesThePoolAndHelpOpensTopic550)
{
    s.steps = {[&](QDialog& d) {
        // The help button only records a help page; it does not end the step, so the later clicks
        // still run.
        Click(d, "HelpButton");
        Click(d, "ColdPoolButton");
        TypeName(d, "Gens");
        // Closing with a new name in the field creates the pool without Create being pressed. Here
        // it is stored with type 3 for the cold button, one unit, and its name in ColdPoolNames.
        Click(d, "Close");
    }};
    EXPECT_TRUE(ShowPoolsBox(s.ctx, doc));
    ASSERT_EQ(doc.PoolGroup.size(), 1u);
    EXPECT_EQ(doc.PoolGroup[0]->PoolType, 3);
    EXPECT_EQ(doc.PoolGroup[0]->PoolUnits, 1);
    EXPECT_EQ(doc.ColdPoolNames, std::vector<std::string>{"Gens"});
    EXPECT_EQ(s.pages, std::vector<std::string>{HelpPagePath("/program/", "550")});
}

} // namespace
} // namespace kelvor
