// The block properties dialog's logic: filling from a block, the checks with their
// messages, the record written back, and the reactions while it is open.

#include <gtest/gtest.h>

#include <climits>
#include <cmath>

#include "BlockDetailsTestSupport.h"
#include "dialogs/BlockDetails.h"
#include "engine/PreRunChecks.h"
#include "model/Alerts.h"
#include "model/Block.h"
#include "model/Document.h"
#include "model/Pools.h"
#include "tests/support/RecordingAlerts.h"

using namespace kelvor;

namespace {

using R = BlockDataRecord;

// A diagram with one pool of each kind (and a second spare pool).
void AddPools(Document& doc)
{
    // The spare costs 7.5, 9.0 and 11.0 reappear as the dialog's pool-taken spare costs. RP1's 3
    // matches the "between 1 and 3 resources" limit checked below.
    SparePoolObj::SetPoolData(doc, "SP1", PoolTypeSpare, 4, 1, 100.0, 0.0, 7.5);
    SparePoolObj::SetPoolData(doc, "SP2", PoolTypeSpare, 4, 1, 100.0, 0.0, 9.0);
    SparePoolObj::SetPoolData(doc, "CP1", PoolTypeCold, 2, 0, 0.0, 0.0, 11.0);
    SparePoolObj::SetPoolData(doc, "RP1", PoolTypeResource, 3, 0, 0.0, 0.0, 0.0);
    RebuildPoolNameLists(doc, doc.SparePoolNames, doc.ColdPoolNames, doc.ResourcePoolNames);
}

// A block in the form the dialog writes: values of options that are off are 0.
R BaseRecord()
{
    // The tests read these values as an Exponential failure of mean 100 with location 0 and a
    // Lognormal repair of 10 and 2 on system stream C. The costs are block 1, operating 2, repair
    // 3 and spare 4, and the degradation factor is 1.5. EveryCheckMessage expects these values
    // back in refused boxes.
    R r;
    r.Flags = {1, 1, 0, 0, 0, 0, 0, 0};
    r.Integers = {4, 2, 9, 7, 2, 9, 0, 0, 0};
    r.Reals = {0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 1.5, 1.0, 2.0, 3.0, 4.0};
    r.Texts = {"Pump", "unnamed", "unnamed"};
    r.FailureParams = {100.0, 0.0};
    r.RepairParams = {10.0, 2.0};
    r.SparingType = SparingInfinite;
    return r;
}

RBDBlockObj& MakeBlock(Document& doc, const R& record)
{
    RBDBlockObj& b = doc.NewBlock();
    b.SetBlockData(record);
    return b;
}

// Loads the block into a BlockDetailsLogic with no widgets. C gives the named control's model by
// reference. Setting a model runs no reaction, so tests call the matching Pick method by hand, as
// the widgets would.
struct Opened {
    Document doc;
    RecordingAlerts alerts;
    RBDBlockObj* block = nullptr;
    std::unique_ptr<BlockDetailsLogic> logic;

    explicit Opened(const R& record, bool pools = true)
    {
        if (pools)
            AddPools(doc);
        block = &MakeBlock(doc, record);
        logic = std::make_unique<BlockDetailsLogic>(doc, *block, "901", &alerts);
        logic->Load();
    }
    FormControl& C(const std::string& name) { return logic->C(name); }
};

// Records in the form the dialog writes, so checking an unchanged dialog must give each one back.
// Other tests take cases by position. They take [0] infinite, [1] spare pool SP2, [2] cold pool
// and [3] own stock, and size() - 3 is the phases and resources case. Cases may be inserted only
// between those, or the tests would get different records.
std::vector<std::pair<std::string, R>> RoundTripBlocks()
{
    std::vector<std::pair<std::string, R>> cases;
    cases.emplace_back("infinite", BaseRecord());
    {
        R r = BaseRecord();
        r.Flags[R::FlagInfiniteSpares] = 0;
        r.SparingType = SparingSparePool;
        r.Texts[R::TextSparePoolName] = "SP2";
        // The spare cost matches SP2's 9.0. A pool block's cost box is filled from its pool, so
        // any other value would not round-trip.
        r.Reals[R::RealSpareCost] = 9.0;
        cases.emplace_back("spare pool", r);
    }
    {
        R r = BaseRecord();
        r.Flags[R::FlagInfiniteSpares] = 0;
        r.Flags[R::FlagAutoSwitch] = 1;
        r.Flags[R::FlagManualSwitch] = 1;
        r.Reals[R::RealAutoSwitchProb] = 0.95;
        r.Reals[R::RealAutoSwitchTime] = 0.1;
        r.Reals[R::RealManualSwitchTime] = 2.25;
        r.SparingType = SparingColdPool;
        r.Texts[R::TextSparePoolName] = "CP1";
        cases.emplace_back("cold pool", r);
    }
    {
        R r = BaseRecord();
        r.Flags[R::FlagInfiniteSpares] = 0;
        r.SparingType = SparingOwnStock;
        r.Integers[R::IntInitialStock] = 3;
        r.Integers[R::IntNewSpares] = 2;
        r.Reals[R::RealArrivalInterval] = 720.0;
        r.Reals[R::RealEmergencyTime] = 24.125;
        cases.emplace_back("own stock", r);
    }
    {
        R r = BaseRecord();
        r.Flags[R::FlagInfiniteSpares] = 0;
        r.SparingType = SparingNone;
        cases.emplace_back("no spares", r);
    }
    // Each failure code with a parameter list as long as its count. Code 4, the base record's, is
    // left out, and 16 takes three points.
    const std::vector<std::pair<int, std::vector<double>>> dists = {
        {1, {2.0, 3.0}},           {2, {4.0}},           {3, {10.0, 0.25}},
        {5, {2.5, 3.0}},           {6, {2.0, 50.0, 1.0}}, {7, {100.0 / 3.0, 2.0}},
        {8, {50.0, 5.0}},          {9, {1.0, 6.0}},       {10, {0.5, 9.75}},
        {11, {3.0, 2.0, 0.0}},     {12, {1.0, 2.0, 3.0, 4.0}}, {13, {7.0}},
        {14, {1.0, 2.0, 3.0}},     {15, {1.5, 1000.0, 0.0}}, {16, {1.0, 2.5, 4.0}},
    };
    for (const auto& [code, params] : dists) {
        R r = BaseRecord();
        r.Integers[R::IntFailureDist] = code;
        r.Integers[R::IntFailureParamCount] = static_cast<int>(params.size());
        r.FailureParams = params;
        cases.emplace_back("failure dist " + std::to_string(code), r);
    }
    {
        R r = BaseRecord();
        r.Integers[R::IntRepairDist] = 16;
        r.Integers[R::IntRepairParamCount] = 2;
        r.RepairParams = {3.0, 8.0};
        cases.emplace_back("empirical repair", r);
    }
    {
        // Code 18 takes a single parameter of 0.
        R r = BaseRecord();
        r.Integers[R::IntRepairDist] = 18;
        r.Integers[R::IntRepairParamCount] = 1;
        r.RepairParams = {0.0};
        cases.emplace_back("no repair", r);
    }
    {
        R r = BaseRecord();
        r.Flags[R::FlagDependsOnSystem] = 0;
        r.Flags[R::FlagUsesPhases] = 1;
        r.Flags[R::FlagDegradationOn] = 1;
        r.Flags[R::FlagUsesResources] = 1;
        r.Texts[R::TextResourcePoolName] = "RP1";
        r.Integers[R::IntResourcesNeeded] = 2;
        r.Integers[R::IntFailureStream] = 3;
        r.Integers[R::IntRepairStream] = 6;
        r.Reals[R::RealLogisticsDelay] = 12.5;
        r.Reals[R::RealDegradationFactor] = 0.001;
        cases.emplace_back("phases, resources, streams, delay", r);
    }
    {
        R r = BaseRecord();
        r.Reals = {0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0};
        r.Integers[R::IntFailureStream] = 10;
        r.Integers[R::IntRepairStream] = 10;
        cases.emplace_back("no costs", r);
    }
    {
        R r = BaseRecord();
        r.Reals[R::RealInitialCost] = 999999999.0;
        r.Reals[R::RealOperatingCost] = 0.1 + 0.2; // not a short decimal
        cases.emplace_back("costs at the limit", r);
    }
    return cases;
}

} // namespace

// For every round-trip case, Check must pass with no alert and give the block's own record. The
// first message, if any, is printed to name the failing case. ApplyBlockDetails marks the diagram
// modified even when nothing changed, and the block keeps the same record.
TEST(BlockDetailsLogicTest, OkWithoutChangeGivesTheBlocksRecord)
{
    for (const auto& [name, record] : RoundTripBlocks()) {
        SCOPED_TRACE(name);
        Opened o(record);
        const R before = o.block->GetBlockData();
        BlockDetailsCheck check = o.logic->Check();
        EXPECT_TRUE(check.Clean()) << (check.Messages.empty() ? "" : check.Messages[0]);
        const R& after = check.Record;
        ExpectSameBlockData(after, before);
        EXPECT_TRUE(o.alerts.alerts.empty());

        o.doc.DiagramModified = 0;
        ApplyBlockDetails(o.doc, *o.block, after);
        EXPECT_EQ(o.doc.DiagramModified, 1);
        ExpectSameBlockData(o.block->GetBlockData(), before);
    }
}

TEST(BlockDetailsLogicTest, FillingShowsTheBlock)
{
    // A cold pool block. The pool box lists only cold pools, here CP1. The cost caption says "cold
    // standby", and the cost box is locked to the pool.
    R r = RoundTripBlocks()[2].second; // cold pool
    Opened o(r);
    EXPECT_EQ(o.C("BlockLabel").Text, "Pump");
    EXPECT_TRUE(o.C("ColdRadButton").Checked);
    EXPECT_EQ(o.C("PoolComboBox").Text, "CP1");
    EXPECT_EQ(o.C("PoolComboBox").Items, (std::vector<std::string>{"CP1"}));
    EXPECT_EQ(o.C("SpareCostText").Text, "Cost of a CP1 cold standby");
    EXPECT_FALSE(o.C("SpareCost").Enabled);
    EXPECT_FALSE(o.C("InitStockValBox").Visible);
    // The own stock's time units go with it; the switch times have their own.
    EXPECT_FALSE(o.C("TimeLabel1").Visible);
    EXPECT_TRUE(o.C("AutoSwProb").Visible);
    EXPECT_EQ(o.C("FailCombo").Text, "Exponential");
    EXPECT_EQ(o.C("FailLabel_1").Text, "Mean");
    EXPECT_EQ(o.C("FailLabel_2").Text, "Location");
    EXPECT_TRUE(o.C("FailVal_2").Visible);
    EXPECT_FALSE(o.C("FailVal_3").Visible);
    EXPECT_EQ(o.C("FailVal_1").Value, 100.0);
    // Stream 9 shows as system stream C. Degradation and resources are off, so their boxes are
    // disabled.
    EXPECT_TRUE(o.C("SystemRadButton").Checked);
    EXPECT_EQ(o.C("SystemComboBox").Text, "C");
    EXPECT_FALSE(o.C("IndepFComboBox").Visible);
    EXPECT_FALSE(o.C("LessPercent").Enabled);
    EXPECT_FALSE(o.C("ResComboBox").Enabled);
    EXPECT_FALSE(o.C("ResourceRequired").Enabled);

    // Without pools the pool buttons are off and the resource controls hidden.
    Opened bare(BaseRecord(), false);
    EXPECT_FALSE(bare.C("PoolRadButton").Enabled);
    EXPECT_FALSE(bare.C("ColdRadButton").Enabled);
    for (const char* name : {"ResourceCheckBox", "ResPoolText", "ResComboBox", "NumReqText",
                             "ResourceRequired"})
        EXPECT_FALSE(bare.C(name).Visible) << name;
}

TEST(BlockDetailsLogicTest, UnknownSparingTypeAlertsOnOpening)
{
    // Infinite spares off with the sparing type still SparingInfinite is a combination that no
    // button stands for. Load raises one error alert and selects no button (0), yet shows the own
    // stock box. Check then refuses with its own message.
    R r = BaseRecord();
    r.Flags[R::FlagInfiniteSpares] = 0;
    Opened o(r);
    ASSERT_EQ(o.alerts.alerts.size(), 1u);
    EXPECT_EQ(o.alerts.alerts[0].lines, std::vector<std::string>{"ERROR: Unknown Sparing Type!     "});
    EXPECT_TRUE(o.alerts.alerts[0].isError);
    EXPECT_EQ(o.logic->SelectedSparing(), 0);
    EXPECT_TRUE(o.C("InitStockValBox").Visible);
    BlockDetailsCheck check = o.logic->Check();
    EXPECT_EQ(check.Messages, std::vector<std::string>{"Unknown replacement type selected!     "});
}

TEST(BlockDetailsLogicTest, EveryCheckMessage)
{
    R own = RoundTripBlocks()[3].second;
    R cold = RoundTripBlocks()[2].second;
    R res = BaseRecord();
    res.Flags[R::FlagUsesResources] = 1;
    res.Texts[R::TextResourcePoolName] = "RP1";
    res.Integers[R::IntResourcesNeeded] = 2;
    res.Reals[R::RealLogisticsDelay] = 5.0;
    res.Flags[R::FlagDegradationOn] = 1;

    // focus is the control named to take focus. box, when set, must get the block's value back as
    // restored. With no box set, no restore is checked. With NaN, the box must keep its NaN.
    struct Case {
        const char* what;
        R record;
        std::function<void(BlockDetailsLogic&)> change;
        std::vector<std::string> messages;
        const char* focus;
        const char* box;     // a value box that gets the block's value back
        double restored;
    };
    auto value = [](const char* box, double v) {
        return [box, v](BlockDetailsLogic& l) { l.C(box).Value = v; };
    };
    auto name = [](const char* text) {
        return [text](BlockDetailsLogic& l) { l.C("BlockLabel").Text = text; };
    };
    // One message covers an empty name, a blank, a tab and a control character.
    const std::string n = "'Block Name' field can't be blank or have blank spaces!     ";
    const double nan = std::nan("");
    const std::vector<Case> cases = {
        {"empty name", BaseRecord(), name(""), {n}, "BlockLabel", nullptr, 0},
        {"blank in name", BaseRecord(), name("Main pump"), {n}, "BlockLabel", nullptr, 0},
        {"tab in name", BaseRecord(), name("Main\tpump"), {n}, "BlockLabel", nullptr, 0},
        {"control char", BaseRecord(), name("Pump\x01"), {n}, "BlockLabel", nullptr, 0},
        {"failure mean", BaseRecord(), value("FailVal_1", 0.0),
         {"Failure mean must be greater than or equal to 0.000001!     "}, "FailVal_1", nullptr, 0},
        {"repair sd", BaseRecord(), value("RepairVal_2", -1.0),
         {"Repair standard deviation must be greater than or equal to 0.000001!     "},
         "RepairVal_1", nullptr, 0},
        // A box that holds no number is named and keeps its text (NaN stays).
        {"failure not a number", BaseRecord(), value("FailVal_1", nan),
         {"'Failure Mean' value is not a number!     "}, "FailVal_1", "FailVal_1", nan},
        {"repair not a number", BaseRecord(), value("RepairVal_2", nan),
         {"'Repair Standard Dev' value is not a number!     "}, "RepairVal_2", "RepairVal_2", nan},
        {"auto switch prob", cold, value("AutoSwProb", 1.5),
         {"Auto switch probability must be between 0 and 1!     "}, "AutoSwProb", "AutoSwProb", 0.95},
        {"auto switch time", cold, value("AutoSwValBox", 1e12),
         {"Auto switch time must be between 0 and 999,999,999.999999!     "}, "AutoSwValBox",
         "AutoSwValBox", 0.1},
        {"manual switch time", cold, value("ManSwValBox", -0.5),
         {"Manual switch time must be between 0 and 999,999,999.999999!     "}, "ManSwValBox",
         "ManSwValBox", 2.25},
        {"initial stock", own, value("InitStockValBox", 1e12),
         {"Initial stock must be between 0 and 999,999,999!     "}, "InitStockValBox",
         "InitStockValBox", 3},
        {"initial stock nan", own, value("InitStockValBox", nan),
         {"'Initial stock' value is not a number!     "}, "InitStockValBox", "InitStockValBox",
         nan},
        {"initial stock inf", own, value("InitStockValBox", HUGE_VAL),
         {"Initial stock must be between 0 and 999,999,999!     "}, "InitStockValBox",
         "InitStockValBox", 3},
        {"new spares", own, value("NewSparesValBox", 99999.5),
         {"New spares value must be between 0 and 99,999!     "}, "NewSparesValBox",
         "NewSparesValBox", 2},
        {"arrival", own, value("ArrivalRateValBox", -1.0),
         {"Arrival rate value must be between 0 and 999,999,999.999999!     "},
         "ArrivalRateValBox", "ArrivalRateValBox", 720},
        {"emergency", own, value("EmergencyValBox", 1e9),
         {"Emergency spare delay value must between 0 and 999,999,999.999999!     "},
         "EmergencyValBox", "EmergencyValBox", 24.125},
        {"logistics", res, value("ALDTValBox", -2.0),
         {"Average logistics delay time must be between 0 and 999,999,999.999999!     "},
         "ALDTValBox", "ALDTValBox", 5.0},
        {"resources above pool", res, value("ResourceRequired", 4.0),
         {"Resource pool has less total items than requested by block!"}, "ResourceRequired",
         "ResourceRequired", 2},
        {"resources zero", res, value("ResourceRequired", 0.0),
         {"Block can only use between 1 and 3 resources!     "}, "ResourceRequired",
         "ResourceRequired", 2},
        {"resource pool gone", res,
         [](BlockDetailsLogic& l) { l.C("ResComboBox").Text = "RP9"; },
         {"Resource pool RP9 does not exist!     "}, "ResComboBox", nullptr, 0},
        {"degradation", res, value("LessPercent", 0.0009),
         {"Block degradation factor must be greater than 0 and less than 999,999,999.999!     "},
         "LessPercent", "LessPercent", 1.5},
        {"block cost", BaseRecord(), value("BlockCost", 999999999.5),
         {"Cost of block must be between 0 and 999,999,999!     "}, "BlockCost", "BlockCost", 1},
        {"ops cost", BaseRecord(), value("OpsCost", -1),
         {"Cost to operate block must be between 0 and 999,999,999!     "}, "OpsCost", "OpsCost", 2},
        {"repair cost", BaseRecord(), value("RepairCost", -1),
         {"Cost to repair block must be between 0 and 999,999,999!     "}, "RepairCost",
         "RepairCost", 3},
        {"repair cost nan", BaseRecord(), value("RepairCost", nan),
         {"'Cost to repair' value is not a number!     "}, "RepairCost",
         "RepairCost", nan},
        {"resources nan", res, value("ResourceRequired", nan),
         {"'Resource units needed' value is not a number!     "}, "ResourceRequired",
         "ResourceRequired", nan},
        {"spare cost", BaseRecord(), value("SpareCost", 1e10),
         {"Cost of providing a spare for this block must be between 0 and 999,999,999!     "},
         "SpareCost", "SpareCost", 4},
        {"two at once", BaseRecord(),
         [](BlockDetailsLogic& l) {
             l.C("BlockLabel").Text = "";
             l.C("BlockCost").Value = -1;
         },
         {n, "Cost of block must be between 0 and 999,999,999!     "}, "BlockLabel", nullptr, 0},
        // Several at once come page by page, each page's in the order of its boxes.
        {"one on every page", res,
         [](BlockDetailsLogic& l) {
             l.C("SpareCost").Value = 1e10;
             l.C("LessPercent").Value = 0.0009;
             l.C("ResourceRequired").Value = 0.0;
             l.C("ALDTValBox").Value = -2.0;
             l.C("RepairVal_2").Value = -1.0;
             l.C("FailVal_1").Value = 0.0;
             l.C("BlockLabel").Text = "";
         },
         {n, "Failure mean must be greater than or equal to 0.000001!     ",
          "Repair standard deviation must be greater than or equal to 0.000001!     ",
          "Average logistics delay time must be between 0 and 999,999,999.999999!     ",
          "Block can only use between 1 and 3 resources!     ",
          "Block degradation factor must be greater than 0 and less than 999,999,999.999!     ",
          "Cost of providing a spare for this block must be between 0 and 999,999,999!     "},
         "BlockLabel", nullptr, 0},
        {"every own stock box", own,
         [](BlockDetailsLogic& l) {
             l.C("EmergencyValBox").Value = 1e9;
             l.C("ArrivalRateValBox").Value = -1.0;
             l.C("NewSparesValBox").Value = 99999.5;
             l.C("InitStockValBox").Value = 1e12;
         },
         {"Initial stock must be between 0 and 999,999,999!     ",
          "New spares value must be between 0 and 99,999!     ",
          "Arrival rate value must be between 0 and 999,999,999.999999!     ",
          "Emergency spare delay value must between 0 and 999,999,999.999999!     "},
         "InitStockValBox", "EmergencyValBox", 24.125},
        {"every switch box", cold,
         [](BlockDetailsLogic& l) {
             l.C("ManSwValBox").Value = -0.5;
             l.C("AutoSwValBox").Value = 1e12;
             l.C("AutoSwProb").Value = 1.5;
         },
         {"Auto switch probability must be between 0 and 1!     ",
          "Auto switch time must be between 0 and 999,999,999.999999!     ",
          "Manual switch time must be between 0 and 999,999,999.999999!     "},
         "AutoSwProb", "ManSwValBox", 2.25},
    };
    // Each case starts from a freshly loaded dialog. After any refusal of the name, the name box
    // must show "Pump" again.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Opened o(c.record);
        const R before = o.block->GetBlockData();
        c.change(*o.logic);
        BlockDetailsCheck check = o.logic->Check();
        EXPECT_EQ(check.Messages, c.messages);
        EXPECT_EQ(check.Focus, c.focus);
        // NaN never equals itself, so it is tested with isnan.
        if (c.box && std::isnan(c.restored)) {
            EXPECT_TRUE(std::isnan(o.C(c.box).Value));
        } else if (c.box) {
            EXPECT_EQ(o.C(c.box).Value, c.restored);
        }
        if (std::string(c.focus) == "BlockLabel") {
            EXPECT_EQ(o.C("BlockLabel").Text, "Pump");
        }
        // Check alone never touches the block; only ApplyBlockDetails does.
        ExpectSameBlockData(o.block->GetBlockData(), before);
    }
}

TEST(BlockDetailsLogicTest, ValuesAreRoundedAfterTheRangeCheck)
{
    // The raw stock is range-checked, then stored rounded: 2.5 becomes 3, -0.4 becomes 0, and
    // 999999999.4 becomes 999999999. A stock of 0 with neither new spares nor emergency spares is
    // written as SparingNone. New spares alone keep SparingOwnStock.
    R own = RoundTripBlocks()[3].second;
    struct Case {
        double stock;
        bool newSpares, emergency;
        int storedStock, sparingType;
    };
    const Case cases[] = {
        {2.5, true, true, 3, SparingOwnStock},
        {-0.4, true, true, 0, SparingOwnStock},
        {0.0, false, false, 0, SparingNone},
        {0.0, true, false, 0, SparingOwnStock},
        {999999999.4, false, false, 999999999, SparingOwnStock},
    };
    for (const Case& c : cases) {
        Opened o(own);
        o.C("InitStockValBox").Value = c.stock;
        o.C("NewCheckBox").Checked = c.newSpares;
        o.C("EmerCheckBox").Checked = c.emergency;
        BlockDetailsCheck check = o.logic->Check();
        ASSERT_TRUE(check.Clean()) << c.stock;
        EXPECT_EQ(check.Record.Integers[R::IntInitialStock], c.storedStock);
        EXPECT_EQ(check.Record.SparingType, c.sparingType);
        EXPECT_EQ(check.Record.Flags[R::FlagInfiniteSpares], 0);
        // With new spares off, their count and arrival interval are written as 0.
        if (!c.newSpares) {
            EXPECT_EQ(check.Record.Integers[R::IntNewSpares], 0);
            EXPECT_EQ(check.Record.Reals[R::RealArrivalInterval], 0.0);
        }
    }
}

// With unlimited spares each repair is charged for the block's new spares,
// which the page does not show then. A number out of bounds (from a file),
// which Simulate refuses, goes to the nearer bound on OK, so that the dialog
// the refusal sends the user to mends it; a number in bounds stays.
TEST(BlockDetailsLogicTest, OkBringsTheHiddenNewSparesOfUnlimitedSparesIntoBounds)
{
    // The message CheckRunInputs gives for the block before OK when its stored count is out of
    // bounds.
    const std::vector<std::string> refusal = {
        "Block 'Pump': New spares value must be between 0 and 99,999!     "};
    struct Case {
        int stored;
        bool ownStock; // opened on its own stock of spares, unlimited ones picked
        int written;
    };
    // Out-of-bounds values go to the nearer bound: -1 and INT_MIN to 0, 100000 and INT_MAX to
    // 99999. 0, 7 and 99999 stay. The last case is opened on own stock and then switched to
    // unlimited spares.
    const Case cases[] = {
        {-1, false, 0},         {100000, false, 99999}, {INT_MIN, false, 0},
        {INT_MAX, false, 99999}, {0, false, 0},          {7, false, 7},
        {99999, false, 99999},  {-1, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.stored << (c.ownStock ? " own stock" : ""));
        R r = BaseRecord();
        r.Integers[R::IntNewSpares] = c.stored;
        if (c.ownStock) {
            r.Flags[R::FlagInfiniteSpares] = 0;
            r.SparingType = SparingOwnStock;
            r.Integers[R::IntInitialStock] = 2; // spares that never arrive: no arrival time
        }
        Opened o(r);
        // The refusal is expected exactly when clamping changes the value.
        const bool outside = c.stored != c.written;
        EXPECT_EQ(CheckRunInputs(o.doc, BuildAndBindPools(o.doc)),
                  outside ? refusal : std::vector<std::string>{});
        if (c.ownStock) {
            EXPECT_FALSE(o.C("NewCheckBox").Checked);
            o.C("CusRadButton").Checked = false;
            o.C("InfRadButton").Checked = true;
            o.logic->PickSparing();
        }
        // Under unlimited spares the new spares box is hidden, so the user cannot mend the value
        // there.
        EXPECT_FALSE(o.C("NewSparesValBox").Visible);
        BlockDetailsCheck check = o.logic->Check();
        ASSERT_TRUE(check.Clean()) << check.Messages[0];
        EXPECT_EQ(check.Record.Integers[R::IntNewSpares], c.written);
        ApplyBlockDetails(o.doc, *o.block, check.Record);
        EXPECT_EQ(o.block->NewSpares, c.written);
        EXPECT_EQ(o.block->SparingType, SparingInfinite);
        // After OK the run checks pass.
        EXPECT_EQ(CheckRunInputs(o.doc, BuildAndBindPools(o.doc)), std::vector<std::string>{});
    }
}

TEST(BlockDetailsLogicTest, ColdPoolWithoutAutoSwitchKeepsTheSwitchValues)
{
    // Unlike the own-stock options, which write 0 when off, unchecking auto switch keeps the
    // block's stored 0.95 and 0.1. The 0.5 typed after it is ignored.
    R cold = RoundTripBlocks()[2].second;
    Opened o(cold);
    o.C("AutoSwitch").Checked = false;
    o.C("AutoSwProb").Value = 0.5;
    BlockDetailsCheck check = o.logic->Check();
    ASSERT_TRUE(check.Clean());
    EXPECT_EQ(check.Record.Flags[R::FlagAutoSwitch], 0);
    EXPECT_EQ(check.Record.Reals[R::RealAutoSwitchProb], 0.95);
    EXPECT_EQ(check.Record.Reals[R::RealAutoSwitchTime], 0.1);
}

TEST(BlockDetailsLogicTest, StreamsAndUncheckedOptions)
{
    // The independent streams 3 and 6 fill the two stream boxes. Picking system streams hides both
    // boxes and their captions.
    R r = RoundTripBlocks()[RoundTripBlocks().size() - 3].second; // resources, streams
    Opened o(r);
    EXPECT_TRUE(o.C("IndepRadButton").Checked);
    EXPECT_EQ(o.C("IndepFComboBox").Text, "3");
    EXPECT_EQ(o.C("IndepRComboBox").Text, "6");
    EXPECT_TRUE(o.C("FailText").Visible);
    EXPECT_FALSE(o.C("SystemComboBox").Visible);

    o.C("SystemRadButton").Checked = true;
    o.C("IndepRadButton").Checked = false;
    o.logic->PickStreamChoice();
    EXPECT_TRUE(o.C("SystemComboBox").Visible);
    for (const char* name : {"IndepFComboBox", "FailText", "IndepRComboBox", "RepairText"})
        EXPECT_FALSE(o.C(name).Visible) << name;
    // System letters A to D write streams 7 to 10, the same number for failure and repair.
    for (const auto& [letter, stream] : std::vector<std::pair<std::string, int>>{
             {"A", 7}, {"B", 8}, {"C", 9}, {"D", 10}}) {
        o.C("SystemComboBox").Text = letter;
        BlockDetailsCheck check = o.logic->Check();
        EXPECT_EQ(check.Record.Integers[R::IntFailureStream], stream);
        EXPECT_EQ(check.Record.Integers[R::IntRepairStream], stream);
    }

    // Resources off writes the pool as "unnamed" with 0 needed. Logistics delay off writes 0.
    // Degradation off clears its flag but keeps the factor of 0.001.
    o.C("ResourceCheckBox").Checked = false;
    o.C("ALDTCheckBox").Checked = false;
    o.C("LessNew").Checked = false;
    BlockDetailsCheck check = o.logic->Check();
    ASSERT_TRUE(check.Clean());
    EXPECT_EQ(check.Record.Texts[R::TextResourcePoolName], "unnamed");
    EXPECT_EQ(check.Record.Integers[R::IntResourcesNeeded], 0);
    EXPECT_EQ(check.Record.Flags[R::FlagUsesResources], 0);
    EXPECT_EQ(check.Record.Reals[R::RealLogisticsDelay], 0.0);
    EXPECT_EQ(check.Record.Flags[R::FlagDegradationOn], 0);
    EXPECT_EQ(check.Record.Reals[R::RealDegradationFactor], 0.001);
}

// ---- reactions ----------------------------------------------------------------------

TEST(BlockDetailsReactionsTest, SparingButtonsShowAndEnableTheirControls)
{
    // The check boxes are set first, so enabling follows them. New spares off disables their count
    // and arrival boxes. Emergency on enables its box. Auto switch off and manual switch on do the
    // same under cold standby.
    Opened o(BaseRecord());
    o.C("AutoSwitch").Checked = false;
    o.C("ManualSwitch").Checked = true;
    o.C("NewCheckBox").Checked = false;
    o.C("EmerCheckBox").Checked = true;
    // Checks exactly one sparing button, as a radio group would, then runs the reaction.
    auto select = [&o](const char* button) {
        for (const char* b : {"InfRadButton", "PoolRadButton", "ColdRadButton", "CusRadButton"})
            o.C(b).Checked = std::string(b) == button;
        o.logic->PickSparing();
    };
    const std::vector<std::string> ownStock = {"InitStock", "InitStockValBox", "NewCheckBox",
                                               "NewSparesValBox", "NewSpares", "ArrivalRateValBox",
                                               "EmerCheckBox", "EmerSpares", "EmergencyValBox"};
    const std::vector<std::string> switches = {"AutoSwitch", "AutoSwProb", "AutoSwText1",
                                               "AutoSwText2", "ManSwText", "ManualSwitch",
                                               "ManSwValBox", "AutoSwValBox"};
    auto shown = [&o](const std::vector<std::string>& names, bool expected) {
        for (const std::string& name : names)
            EXPECT_EQ(o.C(name).Visible, expected) << name;
    };

    select("CusRadButton");
    shown(ownStock, true);
    shown({"TimeLabel1", "TimeLabel2"}, true);
    shown(switches, false);
    EXPECT_FALSE(o.C("PoolComboBox").Visible);
    EXPECT_TRUE(o.C("SpareCost").Enabled);
    EXPECT_FALSE(o.C("NewSparesValBox").Enabled);
    EXPECT_FALSE(o.C("ArrivalRateValBox").Enabled);
    EXPECT_TRUE(o.C("EmergencyValBox").Enabled);

    // A spare pool lists only spare pools and picks the first, SP1. The cost is locked to that
    // pool's 7.5, and picking SP2 changes it to 9.0.
    select("PoolRadButton");
    shown(ownStock, false);
    shown({"TimeLabel1", "TimeLabel2"}, false);
    shown(switches, false);
    EXPECT_TRUE(o.C("PoolComboBox").Visible);
    EXPECT_TRUE(o.C("PoolComboBox").Enabled);
    EXPECT_EQ(o.C("PoolComboBox").Items, (std::vector<std::string>{"SP1", "SP2"}));
    EXPECT_EQ(o.C("PoolComboBox").Text, "SP1");
    EXPECT_FALSE(o.C("SpareCost").Enabled);
    EXPECT_EQ(o.C("SpareCost").Value, 7.5);
    EXPECT_EQ(o.C("SpareCostText").Text, "Cost of a SP1 spare");

    o.C("PoolComboBox").Text = "SP2";
    o.logic->PickPoolCombo();
    EXPECT_EQ(o.C("SpareCost").Value, 9.0);
    EXPECT_EQ(o.C("SpareCostText").Text, "Cost of a SP2 spare");

    // Cold standby picks CP1 at 11.0. Unlimited spares unlock the cost box again.
    select("ColdRadButton");
    shown(ownStock, false);
    shown({"TimeLabel1", "TimeLabel2"}, false);
    shown(switches, true);
    EXPECT_EQ(o.C("PoolComboBox").Text, "CP1");
    EXPECT_EQ(o.C("SpareCost").Value, 11.0);
    EXPECT_EQ(o.C("SpareCostText").Text, "Cost of a CP1 cold standby");
    EXPECT_FALSE(o.C("AutoSwProb").Enabled);
    EXPECT_FALSE(o.C("AutoSwValBox").Enabled);
    EXPECT_TRUE(o.C("ManSwValBox").Enabled);

    select("InfRadButton");
    shown(ownStock, false);
    shown(switches, false);
    EXPECT_FALSE(o.C("PoolComboBox").Visible);
    EXPECT_TRUE(o.C("SpareCost").Enabled);
}

TEST(BlockDetailsReactionsTest, CheckBoxesOpenAndCloseTheirValueBoxes)
{
    // Each check box with the boxes it opens. Each is set on, off and on, each time through
    // PickCheck, in a freshly loaded dialog.
    const std::vector<std::pair<std::string, std::vector<std::string>>> cases = {
        {"LessNew", {"LessPercent"}},
        {"NewCheckBox", {"NewSparesValBox", "ArrivalRateValBox"}},
        {"EmerCheckBox", {"EmergencyValBox"}},
        {"ALDTCheckBox", {"ALDTValBox"}},
        {"ResourceCheckBox", {"ResourceRequired", "ResComboBox"}},
        {"AutoSwitch", {"AutoSwProb", "AutoSwValBox"}},
        {"ManualSwitch", {"ManSwValBox"}},
    };
    for (const auto& [check, boxes] : cases) {
        Opened o(BaseRecord());
        for (bool on : {true, false, true}) {
            o.C(check).Checked = on;
            o.logic->PickCheck(check);
            for (const std::string& box : boxes)
                EXPECT_EQ(o.C(box).Enabled, on) << check << " " << box;
        }
    }
}

TEST(BlockDetailsReactionsTest, ChangingADistributionRelabelsAndProposesValues)
{
    struct Case {
        const char* name;
        bool failure;
        std::vector<std::string> labels;
        std::vector<double> values;
    };
    // A new distribution replaces the 55 in every box with its proposed values. Boxes without a
    // label are hidden and set to 0. [None] hides all four.
    const std::vector<Case> cases = {
        {"Weibull", true, {"Shape", "Scale", "Location", ""}, {1, 1, 0, 0}},
        {"Binomial", true, {"N Trials", "Probability", "", ""}, {1, 0.8, 0, 0}},
        {"Lognormal", true, {"Mean", "Standard Dev", "", ""}, {10, 2, 0, 0}},
        {"Exponential", false, {"Mean", "Location", "", ""}, {100, 0, 0, 0}},
        {"Triangular", false, {"Min", "Mode", "Max", ""}, {1, 1, 1, 0}},
        {"Pearson 6", true, {"Shape", "Shape2", "Scale", "Location"}, {1, 1, 1, 0}},
        {"[None]", false, {"", "", "", ""}, {0, 0, 0, 0}},
        {"Chi-square", false, {"Shape", "", "", ""}, {1, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Opened o(BaseRecord());
        const std::string side = c.failure ? "Fail" : "Repair";
        for (int i = 1; i <= 4; ++i)
            o.C(ParamControl(side + "Val", i)).Value = 55.0;
        o.C(side + "Combo").Text = c.name;
        c.failure ? o.logic->PickFailCombo() : o.logic->PickRepairCombo();
        for (int i = 1; i <= 4; ++i) {
            const std::size_t k = static_cast<std::size_t>(i - 1);
            EXPECT_EQ(o.C(ParamControl(side + "Label", i)).Text, c.labels[k]) << i;
            EXPECT_EQ(o.C(ParamControl(side + "Val", i)).Value, c.values[k]) << i;
            EXPECT_EQ(o.C(ParamControl(side + "Val", i)).Visible, !c.labels[k].empty()) << i;
        }
    }
}

TEST(BlockDetailsReactionsTest, EmpiricalChoiceOpensTheDataDialogAndFallsBack)
{
    Opened o(BaseRecord());
    int opened = 0;
    EmpiricalEditResult answer{true, 0};
    std::vector<double> given = {4.0, 5.5};
    // Stands in for the data dialog. A Cancelled answer leaves points and dist untouched.
    // Otherwise it returns two points with dist 16.
    o.logic->EditEmpirical = [&](std::vector<double>& points, int& dist) {
        ++opened;
        if (!answer.Cancelled) {
            points = given;
            dist = 16;
        }
        return answer;
    };
    // Cancelling the data dialog puts the combo back on the distribution shown before:
    // Exponential, with 100 and 0 in its boxes. The repair side falls back the same way to
    // Lognormal 10 and 2.
    o.C("FailCombo").Text = "Empirical";
    o.logic->PickFailCombo();
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(o.C("FailCombo").Text, "Exponential");
    EXPECT_EQ(o.C("FailLabel_1").Text, "Mean");
    EXPECT_EQ(o.C("FailVal_1").Value, 100.0);
    EXPECT_EQ(o.C("FailVal_2").Value, 0.0);
    EXPECT_TRUE(o.C("FailVal_2").Visible);
    EXPECT_FALSE(o.C("FailVal_3").Visible);

    o.C("RepairCombo").Text = "Empirical";
    o.logic->PickRepairCombo();
    EXPECT_EQ(o.C("RepairCombo").Text, "Lognormal");
    EXPECT_EQ(o.C("RepairVal_1").Value, 10.0);
    EXPECT_EQ(o.C("RepairVal_2").Value, 2.0);

    // An accepted answer keeps Empirical and hides all four boxes. Check writes code 16, the
    // answer's count of 2, and the given points.
    answer = {false, 2};
    o.C("FailCombo").Text = "Empirical";
    o.logic->PickFailCombo();
    EXPECT_EQ(o.C("FailCombo").Text, "Empirical");
    for (int i = 1; i <= 4; ++i)
        EXPECT_FALSE(o.C(ParamControl("FailVal", i)).Visible);
    BlockDetailsCheck check = o.logic->Check();
    ASSERT_TRUE(check.Clean());
    EXPECT_EQ(check.Record.Integers[R::IntFailureDist], 16);
    EXPECT_EQ(check.Record.Integers[R::IntFailureParamCount], 2);
    EXPECT_EQ(check.Record.FailureParams, given);
}

TEST(BlockDetailsReactionsTest, PoolsButtonFollowsTheChangedPools)
{
    R spare = RoundTripBlocks()[1].second; // spare pool SP2
    spare.Flags[R::FlagUsesResources] = 1;
    spare.Texts[R::TextResourcePoolName] = "RP1";
    spare.Integers[R::IntResourcesNeeded] = 1;
    Opened o(spare);
    int shown = 0;
    // The pools dialog is played by deleting both spare pools and RP1 from the name lists and from
    // PoolGroup. Only cold pools remain.
    o.logic->ShowPools = [&] {
        ++shown;
        // The user deletes every spare pool and the resource pool.
        for (const char* name : {"SP1", "SP2"})
            SparePoolObj::RemovePoolName(o.doc, name, PoolTypeSpare);
        SparePoolObj::RemovePoolName(o.doc, "RP1", PoolTypeResource);
        std::erase_if(o.doc.PoolGroup, [](const auto& p) { return p->PoolType != PoolTypeCold; });
    };
    // The dialog then falls back to unlimited spares, disables the spare pool button, unchecks and
    // hides the resource option, and keeps cold standby enabled because CP1 remains.
    o.logic->PickPoolsButton();
    EXPECT_EQ(shown, 1);
    EXPECT_FALSE(o.C("PoolRadButton").Enabled);
    EXPECT_TRUE(o.C("InfRadButton").Checked);
    EXPECT_FALSE(o.C("PoolRadButton").Checked);
    EXPECT_FALSE(o.C("PoolComboBox").Visible);
    EXPECT_TRUE(o.C("SpareCost").Enabled);
    EXPECT_FALSE(o.C("ResourceCheckBox").Checked);
    EXPECT_FALSE(o.C("ResComboBox").Visible);
    EXPECT_TRUE(o.C("ColdRadButton").Enabled);

    // Unset: nothing is shown and the dialog stays as it is.
    Opened other(RoundTripBlocks()[1].second);
    // With ShowPools unset the dialog keeps its pick and pool.
    other.logic->PickPoolsButton();
    EXPECT_TRUE(other.C("PoolRadButton").Checked);
    EXPECT_EQ(other.C("PoolComboBox").Text, "SP2");
}

TEST(BlockDetailsReactionsTest, PoolsButtonKeepsThePendingSparingChoiceWhileItsPoolExists)
{
    struct Case {
        const char* what;
        R block;
        const char* chosen;      // the sparing button the user picks
        const char* pool;        // and the pool, for a pool button
        const char* deleted;     // the pool the pools dialog deletes ("" none)
        const char* shown;       // the sparing button afterwards
        const char* shownPool;   // and its pool
        int sparing;             // the sparing type OK gives
    };
    const R infinite = RoundTripBlocks()[0].second;
    const R spare = RoundTripBlocks()[1].second; // SP2
    const R own = RoundTripBlocks()[3].second;
    // A pick whose pool survives the pools dialog is kept. Otherwise the dialog returns to the
    // block's own sparing, or to unlimited spares when that pool is gone too. Own stock has no
    // pool, so it is kept. On OK it writes SparingNone, because the block has no stock.
    const Case cases[] = {
        {"own stock to a spare pool that stays", own, "PoolRadButton", "SP1", "", "PoolRadButton",
         "SP1", SparingSparePool},
        {"own stock to a spare pool deleted", own, "PoolRadButton", "SP1", "SP1", "CusRadButton",
         "", SparingOwnStock},
        {"infinite to a cold pool that stays", infinite, "ColdRadButton", "CP1", "",
         "ColdRadButton", "CP1", SparingColdPool},
        {"spare pool to a cold pool deleted", spare, "ColdRadButton", "CP1", "CP1",
         "PoolRadButton", "SP2", SparingSparePool},
        {"another spare pool deleted with the block's", spare, "PoolRadButton", "SP1", "SP1 SP2",
         "InfRadButton", "", SparingInfinite},
        // (The spare pool block has no stock of its own: none.)
        {"own stock chosen stays", spare, "CusRadButton", "", "SP2", "CusRadButton", "",
         SparingNone},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Opened o(c.block);
        for (const char* b : {"InfRadButton", "PoolRadButton", "ColdRadButton", "CusRadButton"})
            o.C(b).Checked = std::string(b) == c.chosen;
        o.logic->PickSparing();
        if (*c.pool) {
            o.C("PoolComboBox").Text = c.pool;
            o.logic->PickPoolCombo();
        }
        // Deletes each pool whose name appears in c.deleted, so "SP1 SP2" deletes both. A leading
        // C marks a cold pool.
        o.logic->ShowPools = [&o, &c] {
            const std::string deleted = c.deleted;
            for (const char* name : {"SP1", "SP2", "CP1"})
                if (deleted.find(name) != std::string::npos) {
                    const int type = name[0] == 'C' ? PoolTypeCold : PoolTypeSpare;
                    SparePoolObj::RemovePoolName(o.doc, name, type);
                    std::erase_if(o.doc.PoolGroup, [&](const auto& p) {
                        return p->PoolName == name && p->PoolType == type;
                    });
                }
        };
        o.logic->PickPoolsButton();
        EXPECT_TRUE(o.C(c.shown).Checked);
        EXPECT_EQ(o.C("PoolComboBox").Visible, *c.shownPool != 0);
        if (*c.shownPool) {
            EXPECT_EQ(o.C("PoolComboBox").Text, c.shownPool);
        }
        BlockDetailsCheck check = o.logic->Check();
        ASSERT_TRUE(check.Clean()) << check.Messages.front();
        EXPECT_EQ(check.Record.SparingType, c.sparing);
        // With no pool shown, the record's pool name is "unnamed".
        EXPECT_EQ(check.Record.Texts[R::TextSparePoolName],
                  *c.shownPool ? std::string(c.shownPool) : std::string("unnamed"));
    }
}

TEST(BlockDetailsReactionsTest, DefaultsButtonFillsTheNewBlockValuesOnly)
{
    // Starts from the phases, resources and streams case. The Defaults button fills the dialog
    // from the default template while the block keeps its texts. The resource box keeps RP1 but is
    // disabled. OK then writes the template's texts, failure code 4 with its parameters, stream 9,
    // unlimited spares and a block cost of 1.
    R r = RoundTripBlocks()[RoundTripBlocks().size() - 3].second;
    Opened o(r);
    const R before = o.block->GetBlockData();
    o.logic->PickDefaultsButton();
    EXPECT_EQ(o.C("BlockLabel").Text, "unnamed");
    EXPECT_FALSE(o.C("DependCheck").Checked);
    EXPECT_TRUE(o.C("InfRadButton").Checked);
    EXPECT_EQ(o.C("SystemComboBox").Text, "C");
    EXPECT_FALSE(o.C("IndepFComboBox").Visible);
    EXPECT_EQ(o.C("ArrivalRateValBox").Value, 720.0);
    EXPECT_EQ(o.C("EmergencyValBox").Value, 24.0);
    EXPECT_FALSE(o.C("ManSwValBox").Enabled);
    EXPECT_FALSE(o.C("LessPercent").Enabled);
    EXPECT_FALSE(o.C("ResComboBox").Enabled);
    EXPECT_EQ(o.C("ResComboBox").Text, "RP1");
    EXPECT_EQ(o.block->GetBlockData().Texts, before.Texts);

    BlockDetailsCheck check = o.logic->Check();
    ASSERT_TRUE(check.Clean());
    R expected = DefaultBlockTemplateData();
    EXPECT_EQ(check.Record.Texts, expected.Texts);
    EXPECT_EQ(check.Record.Integers[R::IntFailureDist], 4);
    EXPECT_EQ(check.Record.FailureParams, expected.FailureParams);
    EXPECT_EQ(check.Record.RepairParams, expected.RepairParams);
    EXPECT_EQ(check.Record.Integers[R::IntFailureStream], 9);
    EXPECT_EQ(check.Record.SparingType, SparingInfinite);
    EXPECT_EQ(check.Record.Reals[R::RealInitialCost], 1.0);
    EXPECT_EQ(check.Record.Flags[R::FlagDependsOnSystem], 1);
}
