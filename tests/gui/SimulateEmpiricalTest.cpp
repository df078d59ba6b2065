// Empirical failure and repair times entered in the block dialog, then the
// Simulate command in the window: the run goes ahead and ends with the
// results the headless pipeline gives for the same diagram.

#include <gtest/gtest.h>

#include <QComboBox>
#include <QDialog>
#include <QTest>

#include <sstream>

#include "editor/MenuTable.h"
#include "engine/ResultsTable.h"
#include "editor/Selection.h"
#include "model/Distributions.h"
#include "tests/gui/ElementDialogsTestSupport.h"
#include "tests/gui/SimulateTestFixture.h"

namespace kelvor::testing {
namespace {

using dialogtest::Click;
using dialogtest::Type;

// Picks `item` in a combo box as the user does.
void Choose(QDialog& d, const char* name, const QString& item)
{
    auto* combo = dialogtest::Control<QComboBox>(d, name);
    ASSERT_NE(combo, nullptr);
    const int index = combo->findText(item);
    ASSERT_GE(index, 0) << item.toStdString();
    combo->setCurrentIndex(index);
    emit combo->activated(index);
}

// Answers the empirical data dialog: enters the points one by one, then OK.
std::function<int(QDialog&)> EnterPoints(std::vector<QString> points)
{
    return [points](QDialog& d) {
        EXPECT_EQ(d.objectName(), "EmpDataBox");
        for (const QString& p : points) {
            Type(d, "DataEntryBox", p);
            Click(d, "EnterButton");
        }
        Click(d, "OKButton");
        return d.result();
    };
}

const std::vector<double> kFailurePoints{60.0, 100.0, 140.0};
const std::vector<double> kRepairPoints{5.0, 15.0};

TEST_F(SimulateTest, EmpiricalTimesFromTheBlockDialogAreSimulated)
{
    OneBlockModel(false);
    Document& doc = Doc();
    RBDBlockObj& pump = *doc.FindBlock(1);

    // Properties of the pump: Empirical for both, points typed in.
    script.push_back([this](QDialog& d) {
        EXPECT_EQ(d.objectName(), "BlockDetailsBox");
        script.push_back(EnterPoints({"60", "100", "140"}));
        Choose(d, "FailCombo", "Empirical");
        script.push_back(EnterPoints({"5", "15"}));
        Choose(d, "RepairCombo", "Empirical");
        Click(d, "OKButton");
        return d.result();
    });
    editor->Sel().Add(pump);
    editor->Sel().EnableSelectionItems();
    Pick(DetailsItemId);
    ASSERT_TRUE(script.empty());
    ASSERT_EQ(pump.FailureDist, EmpiricalDistCode);
    ASSERT_EQ(pump.FailureParams, kFailurePoints);
    ASSERT_EQ(pump.RepairDist, EmpiricalDistCode);
    ASSERT_EQ(pump.RepairParams, kRepairPoints);

    AcceptOptions();
    Pick(SimulateItemId);
    EXPECT_TRUE(Alerts().empty());
    EXPECT_EQ(dialogs, (std::vector<std::string>{"BlockDetailsBox", "EmpDataBox", "EmpDataBox",
                                                 "SimOptionsBox"}));
    EXPECT_EQ(finalWaits, 1);
    ASSERT_EQ(editor->SimState.ResultsAvailable, 1);
    ASSERT_NE(editor->SimState.FinalResultsTable, nullptr);

    // The same diagram, with the block as the dialog left it, through the
    // headless pipeline.
    Document same;
    BuildOneBlock(same);
    same.FindBlock(1)->SetBlockData(pump.GetBlockData());
    struct Answers : RunQuestions {
        DialogPick AskGoodPaths(RBDNodeObj&, double&, bool) override { return DialogPick::Cancel; }
        DialogPick AskRunOptions(RunOptionsRecord& r) override
        {
            r.Switches.AnimationOn = 0;
            return DialogPick::OK;
        }
        bool AsksAgain() const override { return false; }
    } answers;
    HeadlessHost host;
    std::ostringstream diagnostics;
    RunPreparation prep = PrepareSimulation(same, host, answers, diagnostics);
    ASSERT_TRUE(prep.Prepared());
    ASSERT_TRUE(prep.Run->Run());
    const TextTable& headless = *prep.Run->Sim().FinalResultsTable;
    for (int row = 2; row <= 10; ++row)
        for (int col = 2; col <= 5; ++col)
            EXPECT_EQ(editor->SimState.FinalResultsTable->Cell(col, row), headless.Cell(col, row))
                << col << "," << row;
}

} // namespace
} // namespace kelvor::testing
