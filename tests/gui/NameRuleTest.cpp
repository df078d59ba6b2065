// One name rule for blocks, event blocks, nodes and pools: a blank, a tab or
// any other control character is refused by every dialog that names something.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dialogs/BlockDetails.h"
#include "dialogs/ErrorList.h"
#include "dialogs/EventEdit.h"
#include "dialogs/NameRule.h"
#include "dialogs/NodeEdit.h"
#include "dialogs/PoolsEdit.h"
#include "model/Alerts.h"
#include "model/Block.h"
#include "model/Document.h"
#include "model/Node.h"
#include "tests/support/RecordingAlerts.h"

namespace kelvor {
namespace {

// Every name here holds a blank, a tab or a control character. The list sits in a function-local
// static returned by reference, so each test walks the same names in the same order.
const std::vector<std::string>& RefusedNames()
{
    static const std::vector<std::string> names = {
        "Main pump", "Main\tpump", "Pump\x01", "Pump\x7f", "Pump\r\n", "Pump\x1b[2J"};
    return names;
}

// Each refused name must be flagged. The accepted names show that the rule alone does not flag
// letters, digits, underscores, dashes, dots, the other accepted bytes or the empty name; whether
// a name may be empty is left to each dialog.
TEST(NameRuleTest, TheRuleItself)
{
    for (const std::string& name : RefusedNames())
        EXPECT_TRUE(HasBlankOrControl(name)) << name;
    for (const char* name : {"", "Pump_A", "P\xc3\xbcmpe", "Gen-1.2"})
        EXPECT_FALSE(HasBlankOrControl(name)) << name;
}

TEST(NameRuleTest, EveryDialogRefusesTheSameNames)
{
    // One of each named thing: a block filled from the document's default block, a block made an
    // event by setting IsEvent, and a connect node numbered by its own Id.
    Document doc;
    RBDBlockObj& block = doc.NewBlock();
    block.CopyBlockData(*doc.DefaultBlock, false);
    block.SetName("Pump", {0});
    RBDBlockObj& event = doc.NewBlock();
    event.IsEvent = 1;
    event.SetName("Valve", {0});
    RBDNodeObj& node = doc.NewNode();
    node.SetType(NodeTypeConnect);
    node.SetNumber(node.Id);
    RecordingAlerts alerts;

    // Each refused name goes through all four checks. A fresh block box, record or pool editor is
    // used each round, so one check's state cannot leak into the next.
    for (const std::string& name : RefusedNames()) {
        SCOPED_TRACE(name);
        BlockDetailsLogic blockBox(doc, block, "901", &alerts);
        blockBox.Load();
        blockBox.C("BlockLabel").Text = name;
        // The expected texts, trailing spaces included, must match exactly; each dialog names its
        // own field.
        EXPECT_EQ(blockBox.Check().Messages,
                  std::vector<std::string>{
                      "'Block Name' field can't be blank or have blank spaces!     "});

        EventsBoxRecord e = LoadEventRecord(event);
        e.Name = name;
        ErrorList eventErrors(5);
        CheckEventRecord(event, e, eventErrors);
        EXPECT_EQ(eventErrors.Messages(),
                  std::vector<std::string>{
                      "'Event Name' field can't be blank or have blank spaces!     "});

        const NodeBoxSetup setup = SetUpNodeBox(doc, node, NodeTypeConnect);
        NodeBoxRecord n = LoadNodeRecord(doc, setup);
        n.Name = name;
        n.Number = 1;
        ErrorList nodeErrors(3);
        CheckNodeRecord(setup, n, nodeErrors);
        EXPECT_EQ(nodeErrors.Messages(),
                  std::vector<std::string>{
                      "'Node Name' field can't be blank or have blank spaces!     "});

        // The alerts are cleared first, so the size check below counts only the alert raised by
        // this round's pool.
        alerts.alerts.clear();
        PoolsEditor pools(doc, &alerts);
        pools.Open();
        pools.State.Name = name;
        // A refused pool name makes Create return false and leaves the pool group empty.
        EXPECT_FALSE(pools.Create());
        ASSERT_EQ(alerts.alerts.size(), 1u);
        EXPECT_EQ(alerts.alerts[0].lines,
                  std::vector<std::string>{"A pool name can't have blank spaces!     "});
        EXPECT_TRUE(doc.PoolGroup.empty());
    }
}

} // namespace
} // namespace kelvor
