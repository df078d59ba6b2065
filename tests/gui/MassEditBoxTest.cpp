// The mass edit dialog on its real form: pages for the kinds selected, check
// boxes that wake their companions, the probability check and Cancel.

#include <QComboBox>
#include <QTabWidget>

#include "ElementDialogsTestSupport.h"
#include "dialogs/MassEditBox.h"
#include "model/Block.h"
#include "model/Document.h"
#include "model/Node.h"

namespace kelvor {
namespace {

using namespace dialogtest;

class MassEditBoxTest : public ::testing::Test {
protected:
    // Builds one document holding a block with the default template data, a second block turned
    // into an event, and a node with 3 in-links and K set to 1, then zeroes DiagramModified last
    // so that this setup does not count as an edit when the tests check the flag.
    MassEditBoxTest()
    {
        block = &doc.NewBlock();
        block->SetBlockData(DefaultBlockTemplateData());
        event = &doc.NewBlock();
        event->SetEventDefaults();
        node = &doc.NewNode();
        node->SetType(2);
        // The in-link count is what the node page's "all" K choice copies into NodeK: with 3 here,
        // the applied K is expected to be 3, not the 1 set on the next line.
        node->InLinks = 3;
        node->SetK(1);
        doc.DiagramModified = 0;
    }

    // Finds the dialog's tab widget and the page by its object name, then asks whether that page's
    // tab is visible; the pages stay in the dialog, and only their tabs are shown or hidden.
    static bool PageShown(QDialog& d, const char* page)
    {
        auto* tabs = d.findChild<QTabWidget*>();
        return tabs->isTabVisible(tabs->indexOf(Control<QWidget>(d, page)));
    }

    Document doc;
    RBDBlockObj* block = nullptr;
    RBDBlockObj* event = nullptr;
    RBDNodeObj* node = nullptr;
    // Each entry of s.steps works one run of a dialog, in order; s.ctx is what ShowMassEdit
    // receives, and s.alerts records every alert it raises.
    ScriptedDialogs s;
};

// Two separate mass edits, each taking one step; both are cancelled, so ShowMassEdit returns false
// both times.
TEST_F(MassEditBoxTest, OnlyTheKindsSelectedGetAPage)
{
    s.steps = {[](QDialog& d) {
                   EXPECT_TRUE(PageShown(d, "BlockTab"));
                   EXPECT_FALSE(PageShown(d, "EventTab"));
                   EXPECT_FALSE(PageShown(d, "NodeTab"));
                   Click(d, "cancel");
               },
               [](QDialog& d) {
                   EXPECT_FALSE(PageShown(d, "BlockTab"));
                   EXPECT_TRUE(PageShown(d, "EventTab"));
                   EXPECT_TRUE(PageShown(d, "NodeTab"));
                   Click(d, "cancel");
               }};
    EXPECT_FALSE(ShowMassEdit(s.ctx, doc, {block}));
    // An event is a block object made with SetEventDefaults, yet it gets the event page rather
    // than the block page.
    EXPECT_FALSE(ShowMassEdit(s.ctx, doc, {node, event}));
}

TEST_F(MassEditBoxTest, CheckedChangesAreAppliedAndTheProbabilityChecked)
{
    s.steps = {
        [](QDialog& d) {
            // A value control stays disabled until the check box beside it is ticked; only ticked
            // boxes have their values applied.
            EXPECT_FALSE(Control<QWidget>(d, "BSysComboBox")->isEnabled());
            Click(d, "BSysStreamBox");
            EXPECT_TRUE(Control<QWidget>(d, "BSysComboBox")->isEnabled());
            // Choosing "C" is expected to set both the failure and the repair stream of the block
            // to 9.
            Control<QComboBox>(d, "BSysComboBox")->setCurrentText("C");
            Click(d, "InfSpareBox");
            ShowPage(d, "EventTab");
            Click(d, "SuccessBox");
            // 1.0001 is just above 1, so the first OK raises the probability alert and the edit
            // runs the dialog again with the next step.
            Type(d, "SuccessValBox", "1.0001");
            ShowPage(d, "NodeTab");
            Click(d, "SetKBox");
            // Sets K to the node's in-link count, 3.
            Click(d, "KAllButton");
            // Unchecked again: the companion's choice is not applied.
            Click(d, "NReqPhaseBox");
            Click(d, "NPhaseOffButton");
            Click(d, "NReqPhaseBox");
            // Unticking the box disables its radio group again, and UsesPhases keeps its preset 1.
            EXPECT_FALSE(Control<QWidget>(d, "NPhaseRadBox")->isEnabled());
            Click(d, "OKButton");
        },
        [](QDialog& d) {
            // In the second run the field shows the event's current value, 0.8, not the rejected
            // text.
            EXPECT_EQ(Text(d, "SuccessValBox"), "0.8");
            // 0 lies inside [0, 1], so this OK is accepted and the changes are written.
            Type(d, "SuccessValBox", "0");
            Click(d, "OKButton");
        },
    };
    // Preset to the opposite of what the dialog sets, so that the checks below show a change:
    // InfiniteSpares goes from 0 to 1 and SparingType from 1 to 0.
    block->InfiniteSpares = 0;
    block->SparingType = 1;
    node->UsesPhases = 1;
    EXPECT_TRUE(ShowMassEdit(s.ctx, doc, {block, event, node}));
    // Only the first OK alerts; the accepted second one adds none.
    ASSERT_EQ(s.alerts.alerts.size(), 1u);
    EXPECT_EQ(s.alerts.alerts[0].lines,
              std::vector<std::string>{"Success probability for events must be between 0 and 1!     "});
    EXPECT_TRUE(s.alerts.alerts[0].isError);
    EXPECT_EQ(block->FailureStream, 9);
    EXPECT_EQ(block->RepairStream, 9);
    EXPECT_EQ(block->InfiniteSpares, 1);
    EXPECT_EQ(block->SparingType, 0);
    EXPECT_EQ(event->FailureParams[0], 0.0);
    EXPECT_EQ(node->NodeK, 3);
    EXPECT_EQ(node->UsesPhases, 1);
    EXPECT_EQ(doc.DiagramModified, 1);
}

// Cancel skips the range check, so the out-of-range 3 produces no alert and nothing in the
// document changes.
TEST_F(MassEditBoxTest, CancelWithABadProbabilityChangesAndAsksNothing)
{
    s.steps = {[](QDialog& d) {
        ShowPage(d, "EventTab");
        Click(d, "SuccessBox");
        Type(d, "SuccessValBox", "3");
        Click(d, "cancel");
    }};
    EXPECT_FALSE(ShowMassEdit(s.ctx, doc, {block, event, node}));
    EXPECT_TRUE(s.alerts.alerts.empty());
    EXPECT_EQ(event->FailureParams[0], 0.8);
    EXPECT_EQ(doc.DiagramModified, 0);
}

} // namespace
} // namespace kelvor
