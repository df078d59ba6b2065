// The dialogs as the editor opens them: the block dialog of a block just placed
// has its pools button, and Edit > Paste follows the clipboard on an empty
// diagram whatever gesture or command came before.

#include "MouseTestFixture.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLineEdit>

#include "dialogs/PoolsBox.h"
#include "editor/Clipboard.h"
#include "editor/MenuTable.h"
#include "model/Pools.h"

using namespace kelvor;
using namespace kelvor::testing;

namespace {

using EditorDialogPaths = MouseFixture;

TEST_F(EditorDialogPaths, ThePlacedBlocksDialogOpensThePoolsDialog)
{
    dialogSteps.push_back([this](QDialog& d) {
        EXPECT_EQ(d.objectName(), "BlockDetailsBox");
        dialogSteps.push_back([](QDialog& pools) {
            EXPECT_NE(dynamic_cast<PoolsBoxObj*>(&pools), nullptr);
            auto* name = pools.findChild<QComboBox*>("ComboBox");
            ASSERT_NE(name, nullptr);
            // Selecting all first makes the typed name replace whatever the editable combo already
            // held, rather than add to it.
            name->lineEdit()->selectAll();
            QTest::keyClicks(name->lineEdit(), "Pump_Spares");
            ClickButton(pools, "Close");
        });
        ClickButton(d, "PoolsButton");
        // The new pool is offered at once.
        ClickButton(d, "PoolRadButton");
        auto* combo = d.findChild<QComboBox*>("PoolComboBox");
        ASSERT_NE(combo, nullptr);
        EXPECT_EQ(combo->currentText(), "Pump_Spares");
        ClickButton(d, "OKButton");
    });
    Pick(AddBlockItemId);
    PlaceAt(6, 70);
    ClickAt(18, 60, {}, Qt::RightButton);
    // An empty queue shows that the block dialog and the nested pools dialog were each answered
    // exactly once.
    EXPECT_TRUE(dialogSteps.empty());
    ASSERT_EQ(Doc().NumBlocks, 1);
    // The sparing type and pool name come from the radio button and combo set in the dialog, so
    // they show that OK wrote the dialog's choices back.
    EXPECT_EQ(Doc().FindBlock(1)->SparingType, SparingSparePool);
    EXPECT_EQ(Doc().FindBlock(1)->SparePoolName, "Pump_Spares");
}

TEST_F(EditorDialogPaths, PasteFollowsTheClipboardOnAnEmptyDiagram)
{
    // Copy then Clear gives an empty diagram with a filled clipboard. Every step below must leave
    // the enabled menu items at emptyWithClipboard.
    RBDBlockObj& a = NewBlockAt(10, 70);
    Show();
    ClickOn(a);
    Pick(CopyItemId);
    Pick(ClearItemId);
    ASSERT_EQ(Doc().NumObjects, 0);
    ASSERT_TRUE(editor->Clip().Filled());
    const Names emptyWithClipboard = Union({G3, G5, G6, G9, G15, Help});
    ASSERT_EQ(Enabled(), emptyWithClipboard);

    // Each step carries a label, which the checks print on failure to show which gesture or
    // command changed the menus.
    const struct {
        const char* what;
        std::function<void()> run;
    } steps[] = {
        {"an empty rubber band", [this] { Drag(18, 62, 20, 60); }},
        {"a cancelled placing",
         [this] {
             // The block dialog of the placing is cancelled, so no block stays on the diagram and
             // it remains empty.
             ExpectCancelledDialog();
             Pick(AddBlockItemId);
             PlaceAt(6, 70);
             ClickAt(18, 60, {}, Qt::RightButton);
         }},
        {"block defaults", [this] {
             ExpectCancelledDialog();
             Pick(DefaultsItemId);
         }},
        {"block defaults confirmed", [this] {
             dialogSteps.push_back([](QDialog& d) { ClickButton(d, "OKButton"); });
             // OK on the defaults dialog raises an alert prompt, which is answered No here.
             alertPrompt.answers = {AlertButton::No};
             Pick(DefaultsItemId);
         }},
    };
    for (const auto& s : steps) {
        s.run();
        EXPECT_EQ(Enabled(), emptyWithClipboard) << s.what;
        EXPECT_TRUE(dialogSteps.empty()) << s.what;
    }
    // None of the steps may add an object, not even the cancelled placing.
    EXPECT_EQ(Doc().NumObjects, 0);
}

} // namespace
