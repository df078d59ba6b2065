/*
 * Holds the block properties dialog as a model of named FormControls without widgets. The
 * constructor builds one control per Specs entry, and Load fills the controls from an RBDBlockObj
 * and the document's pool lists. The Pick reactions keep visibility, enabling and defaults
 * consistent as the user changes choices. Check validates the pages into a BlockDetailsCheck
 * holding a BlockDataRecord, messages and a focus control, carried through the page checks by a
 * CheckPass; a failing box gets the block's own value back. ApplyBlockDetails writes an accepted
 * record into the block inside a DocumentEdit.
 */
#include "dialogs/BlockDetails.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>

#include "dialogs/NameRule.h"
#include "dialogs/ValueBox.h"
#include "model/Alerts.h"
#include "model/DialogBounds.h"
#include "model/Distributions.h"
#include "model/Document.h"
#include "model/DocumentEdit.h"
#include "model/Pools.h"

namespace kelvor {

namespace {

using K = ControlKind;

// Each entry gives a name, an id and a kind. The four sparing radio ids are what SelectedSparing
// returns and what ShowSparingControls and CheckSparing switch on. Parameter labels and boxes
// carry their index 1 to 4 as their id.
const std::vector<ControlSpec> Specs = {
    {"GeneralTab", 903, K::Tab},
    {"BlockLabel", 904, K::TextBox},
    {"DependCheck", 908, K::Check},
    {"DistroTab", 909, K::Tab},
    {"FailCombo", 910, K::Combo},
    {"RepairCombo", 911, K::Combo},
    {"FailLabel_1", 1, K::Label},
    {"FailLabel_2", 2, K::Label},
    {"FailLabel_3", 3, K::Label},
    {"FailLabel_4", 4, K::Label},
    {"FailVal_1", 1, K::ValueBox},
    {"FailVal_2", 2, K::ValueBox},
    {"FailVal_3", 3, K::ValueBox},
    {"FailVal_4", 4, K::ValueBox},
    {"RepairLabel_1", 1, K::Label},
    {"RepairLabel_2", 2, K::Label},
    {"RepairLabel_3", 3, K::Label},
    {"RepairLabel_4", 4, K::Label},
    {"RepairVal_1", 1, K::ValueBox},
    {"RepairVal_2", 2, K::ValueBox},
    {"RepairVal_3", 3, K::ValueBox},
    {"RepairVal_4", 4, K::ValueBox},
    {"SpecialTab", 912, K::Tab},
    {"InfRadButton", 9131, K::Radio},
    {"PoolRadButton", 9132, K::Radio},
    {"ColdRadButton", 9133, K::Radio},
    {"CusRadButton", 9134, K::Radio},
    {"PoolComboBox", 914, K::Combo},
    {"InitStock", 915, K::Label},
    {"InitStockValBox", 916, K::ValueBox},
    {"NewCheckBox", 917, K::Check},
    {"NewSparesValBox", 918, K::ValueBox},
    {"ArrivalRateValBox", 919, K::ValueBox},
    {"TimeLabel1", 920, K::Label},
    {"EmerCheckBox", 921, K::Check},
    {"EmergencyValBox", 922, K::ValueBox},
    {"TimeLabel2", 923, K::Label},
    {"ALDTCheckBox", 924, K::Check},
    {"ALDTValBox", 925, K::ValueBox},
    {"ResourceCheckBox", 927, K::Check},
    {"ResComboBox", 928, K::Combo},
    {"ResourceRequired", 929, K::ValueBox},
    {"NewSpares", 930, K::Label},
    {"EmerSpares", 931, K::Label},
    {"ResPoolText", 933, K::Label},
    {"NumReqText", 934, K::Label},
    {"AutoSwitch", 960, K::Check},
    {"AutoSwProb", 961, K::ValueBox},
    {"AutoSwText2", 962, K::Label},
    {"ManualSwitch", 963, K::Check},
    {"AutoSwText1", 964, K::Label},
    {"ManSwText", 965, K::Label},
    {"ManSwValBox", 966, K::ValueBox},
    {"AutoSwValBox", 967, K::ValueBox},
    {"AdvancedTab", 905, K::Tab},
    {"SystemRadButton", 9411, K::Radio},
    {"IndepRadButton", 9412, K::Radio},
    {"SystemComboBox", 942, K::Combo},
    {"IndepFComboBox", 943, K::Combo},
    {"IndepRComboBox", 944, K::Combo},
    {"FailText", 945, K::Label},
    {"RepairText", 946, K::Label},
    {"CharChange", 947, K::Check},
    {"LessNew", 948, K::Check},
    {"LessPercent", 949, K::ValueBox},
    {"BlockCost", 950, K::ValueBox},
    {"OpsCost", 951, K::ValueBox},
    {"RepairCost", 952, K::ValueBox},
    {"SpareCost", 953, K::ValueBox},
    {"SpareCostText", 956, K::Label},
    {"HelpButton", 900, K::Button},
    {"PoolsButton", 906, K::Button},
    {"DefaultsButton", 9022, K::Button},
};

// Shown only when the block keeps its own stock, as a group, by ShowSparingControls.
const std::vector<std::string> OwnStockGroup = {
    "InitStock",   "InitStockValBox", "NewCheckBox",     "NewSparesValBox",
    "NewSpares",   "ArrivalRateValBox", "TimeLabel1",    "EmerCheckBox",
    "EmerSpares",  "EmergencyValBox", "TimeLabel2"};
// Shown only for a cold standby pool.
const std::vector<std::string> SwitchGroup = {"AutoSwitch", "AutoSwProb",  "AutoSwText1",
                                              "AutoSwText2", "ManSwText",  "ManualSwitch",
                                              "ManSwValBox", "AutoSwValBox"};
// Hidden together when the document has no resource pools.
const std::vector<std::string> ResourceControls = {"ResourceCheckBox", "ResPoolText",
                                                   "ResComboBox", "NumReqText",
                                                   "ResourceRequired"};
// Shown only when independent streams are chosen; otherwise the system stream combo is shown
// instead.
const std::vector<std::string> IndependentStreamControls = {"IndepFComboBox", "FailText",
                                                            "IndepRComboBox", "RepairText"};

using bounds::MaxTime;
using bounds::MaxWhole;

// Every message ends in five blanks.
const std::string Tail = "     ";

// True when value lies in [low, high]; NaN never does.
bool InRange(double value, double low, double high)
{
    return value >= low && value <= high;
}

// Rounds to the nearest integer (halves away from zero) when the rounded value
// lies in [low, high]; values out of range never reach the conversion.
bool RoundedInRange(double value, int low, int high, int& result)
{
    // Non-finite values are refused before rounding, so the cast below only ever sees a finite
    // value within [low, high]. Examples: 2.5 rounds to 3; -0.4 rounds to -0 and passes a low of
    // 0; -0.5 rounds to -1 and fails it.
    if (!std::isfinite(value))
        return false;
    const double rounded = std::round(value);
    if (!InRange(rounded, low, high))
        return false;
    result = static_cast<int>(rounded);
    return true;
}

// How the error messages name a value box.
std::string FieldName(const std::string& box)
{
    // A name missing from this table falls back to the box's own control name in the message.
    static const std::map<std::string, std::string> names = {
        {"InitStockValBox", "Initial stock"},
        {"NewSparesValBox", "New spares"},
        {"ArrivalRateValBox", "Spares every"},
        {"EmergencyValBox", "Emergency orders arrive after"},
        {"AutoSwProb", "Automatic switch probability"},
        {"AutoSwValBox", "Automatic switch time"},
        {"ManSwValBox", "Manual switch time"},
        {"ALDTValBox", "Logistics delay"},
        {"ResourceRequired", "Resource units needed"},
        {"LessPercent", "Degradation factor"},
        {"BlockCost", "Cost of the block"},
        {"OpsCost", "Cost to operate"},
        {"RepairCost", "Cost to repair"},
        {"SpareCost", "Cost of a spare"},
    };
    const auto it = names.find(box);
    return it == names.end() ? box : it->second;
}

// The caption of the spare's cost when a pool sets it.
std::string PoolCostCaption(const std::string& pool, bool cold)
{
    // A cold pool named P1 gives "Cost of a P1 cold standby".
    return "Cost of a " + pool + (cold ? " cold standby" : " spare");
}

bool Contains(const std::vector<std::string>& list, const std::string& name)
{
    // A linear search; lists are compared by exact string equality.
    for (const std::string& entry : list)
        if (entry == name)
            return true;
    return false;
}


} // namespace

const std::vector<ControlSpec>& BlockDetailsControls()
{
    return Specs;
}

std::string ParamControl(const std::string& base, int i)
{
    // ("FailVal", 2) gives "FailVal_2", which matches the names in Specs.
    return base + "_" + std::to_string(i);
}

std::vector<std::string> FailureDistChoices()
{
    std::vector<std::string> names;
    // The failure list runs in code order from FirstDistCode through EmpiricalDistCode inclusive.
    for (int code = FirstDistCode; code <= EmpiricalDistCode; ++code)
        names.push_back(FindDistribution(code)->Name);
    return names;
}

std::vector<std::string> RepairDistChoices()
{
    std::vector<std::string> names = FailureDistChoices();
    // The no-repair entry is appended last and appears only in the repair list.
    names.push_back(FindDistribution(NoRepairDistCode)->Name);
    return names;
}

std::vector<std::string> IndependentStreamChoices()
{
    return {"1", "2", "3", "4", "5", "6"};
}

std::vector<std::string> SystemStreamChoices()
{
    return {"A", "B", "C", "D"};
}

BlockDetailsLogic::BlockDetailsLogic(Document& doc, const RBDBlockObj& block,
                                     const std::string& helpTopic, AlertService* alerts)
    : doc_(doc), block_(block), helpTopic_(helpTopic), alerts_(alerts)
{
    // Controls is keyed by control name; C(name) looks the controls up by that key.
    for (const ControlSpec& spec : Specs) {
        FormControl control;
        control.Kind = spec.Kind;
        control.Id = spec.Id;
        Controls.emplace(spec.Name, control);
    }
    // These item lists are fixed here; the pool and resource combos get their items later, from
    // the document.
    C("FailCombo").Items = FailureDistChoices();
    C("RepairCombo").Items = RepairDistChoices();
    C("SystemComboBox").Items = SystemStreamChoices();
    C("IndepFComboBox").Items = IndependentStreamChoices();
    C("IndepRComboBox").Items = IndependentStreamChoices();
}

void BlockDetailsLogic::SetShown(const std::vector<std::string>& names, bool shown)
{
    for (const std::string& name : names)
        C(name).Visible = shown;
}

void BlockDetailsLogic::SetEnabled(const std::vector<std::string>& names, bool enabled)
{
    for (const std::string& name : names)
        C(name).Enabled = enabled;
}

void BlockDetailsLogic::SelectSparing(const std::string& button)
{
    // Emulates one radio group: the named button becomes the only one checked. A name outside the
    // four clears all of them.
    for (const char* name : {"InfRadButton", "PoolRadButton", "ColdRadButton", "CusRadButton"})
        C(name).Checked = button == name;
}

int BlockDetailsLogic::SelectedSparing() const
{
    // Returns the id of the first checked button. It returns 0 when none is checked, which
    // CheckSparing reports as an unknown type.
    for (const char* name : {"InfRadButton", "PoolRadButton", "ColdRadButton", "CusRadButton"})
        if (C(name).Checked)
            return C(name).Id;
    return 0;
}

void BlockDetailsLogic::SetDistribution(bool failure, int code)
{
    const std::string side = failure ? "Fail" : "Repair";
    std::array<std::string, 4> labels;
    // A parameter box is visible exactly when its label is non-empty. Box values are left
    // untouched here.
    GetDistParamLabels(code, labels);
    C(side + "Combo").Text = GetDistName(code, alerts_);
    for (int i = 1; i <= 4; ++i) {
        C(ParamControl(side + "Label", i)).Text = labels[static_cast<std::size_t>(i - 1)];
        C(ParamControl(side + "Val", i)).Visible = !labels[static_cast<std::size_t>(i - 1)].empty();
    }
}

void BlockDetailsLogic::Load()
{
    const RBDBlockObj& b = block_;
    KeptSparePoolName = b.SparePoolName;
    KeptResourcePoolName = b.ResourcePoolName;

    C("BlockLabel").Text = b.BlockName;
    // The tick means the block does not depend on the system; CheckGeneralPage inverts it back.
    C("DependCheck").Checked = b.DependsOnSystem == 0;

    SetDistribution(true, b.FailureDist);
    SetDistribution(false, b.RepairDist);
    for (int i = 1; i <= 4; ++i) {
        // Empirical data never goes into the boxes. Otherwise at most FailureParamCount values are
        // loaded, and never more than the vector holds.
        if (b.FailureDist != EmpiricalDistCode && i <= b.FailureParamCount &&
            static_cast<std::size_t>(i) <= b.FailureParams.size())
            C(ParamControl("FailVal", i)).Value = b.FailureParams[static_cast<std::size_t>(i - 1)];
        if (b.RepairDist != EmpiricalDistCode && i <= b.RepairParamCount &&
            static_cast<std::size_t>(i) <= b.RepairParams.size())
            C(ParamControl("RepairVal", i)).Value = b.RepairParams[static_cast<std::size_t>(i - 1)];
    }

    // Resource items are set before any resource text is chosen below.
    C("ResComboBox").Items = doc_.ResourcePoolNames;

    // The block's own sparing, with the pool it names even when that pool is gone.
    const bool pool = b.SparingType == SparingSparePool || b.SparingType == SparingColdPool;
    const bool cold = b.SparingType == SparingColdPool;
    const char* button = nullptr;
    // Own stock and no sparing both show the custom button. An unknown type only raises the alert
    // and leaves every sparing button unchecked.
    if (b.SparingType == SparingOwnStock || b.SparingType == SparingNone)
        button = "CusRadButton";
    else if (pool)
        button = cold ? "ColdRadButton" : "PoolRadButton";
    else if (b.InfiniteSpares == 1)
        button = "InfRadButton";
    else if (alerts_)
        alerts_->ShowAlert({"ERROR: Unknown Sparing Type!" + Tail}, false, false, true);
    if (button) {
        SelectSparing(button);
        ShowSparingControls(C(button).Id);
    }
    if (pool) {
        // The combo shows the block's pool name even when that name is no longer in the list.
        C("PoolComboBox").Items = cold ? doc_.ColdPoolNames : doc_.SparePoolNames;
        C("PoolComboBox").Text = b.SparePoolName;
        C("SpareCostText").Text = PoolCostCaption(b.SparePoolName, cold);
    }
    // A block already on a pool keeps its button checked even while the button is disabled.
    if (doc_.NumSparePools == 0)
        C("PoolRadButton").Enabled = false;
    if (doc_.NumColdPools == 0)
        C("ColdRadButton").Enabled = false;

    if (doc_.NumResourcePools > 0) {
        if (b.UsesResources) {
            C("ResComboBox").Text = b.ResourcePoolName;
            C("ResourceCheckBox").Checked = true;
        } else {
            // While resources are off, the combo shows the first pool, and it and the count are
            // disabled until the box is ticked.
            C("ResComboBox").Text = doc_.ResourcePoolNames.front();
            SetEnabled({"ResComboBox", "ResourceRequired"}, false);
        }
    } else {
        SetShown(ResourceControls, false);
    }

    // Tick also runs PickCheck, so each value box's enabling follows its check box. New spares
    // count as on only when both the number and the interval are nonzero.
    Tick("NewCheckBox", b.NewSpares != 0 && b.ArrivalInterval != 0.0);
    Tick("EmerCheckBox", b.EmergencyTime != 0.0);
    Tick("AutoSwitch", b.AutoSwitch != 0);
    Tick("ManualSwitch", b.ManualSwitch != 0);
    Tick("ALDTCheckBox", b.LogisticsDelay != 0.0);
    Tick("LessNew", b.DegradationOn != 0);

    // Values are filled after the ticks; a disabled box still holds the block's value.
    C("InitStockValBox").Value = b.InitialStock;
    C("NewSparesValBox").Value = b.NewSpares;
    C("ALDTValBox").Value = b.LogisticsDelay;
    C("ResourceRequired").Value = b.ResourcesNeeded;
    C("AutoSwProb").Value = b.AutoSwitchProb;
    C("AutoSwValBox").Value = b.AutoSwitchTime;
    C("ManSwValBox").Value = b.ManualSwitchTime;
    C("ArrivalRateValBox").Value = b.ArrivalInterval;
    C("EmergencyValBox").Value = b.EmergencyTime;

    // Stream numbers below 7 are shown as independent failure and repair digits; other numbers are
    // shown as a single system stream letter from SystemStreamLetter.
    if (b.FailureStream < 7) {
        C("IndepRadButton").Checked = true;
        C("IndepFComboBox").Text = std::to_string(b.FailureStream);
        C("IndepRComboBox").Text = std::to_string(b.RepairStream);
    } else {
        C("SystemRadButton").Checked = true;
        C("SystemComboBox").Text = SystemStreamLetter(b.FailureStream);
    }
    ShowStreamControls();

    C("BlockCost").Value = b.InitialCost;
    C("OpsCost").Value = b.OperatingCost;
    C("RepairCost").Value = b.RepairCost;
    C("SpareCost").Value = b.SpareCost;
    C("LessPercent").Value = b.DegradationFactor;
    C("CharChange").Checked = b.UsesPhases != 0;

    // Empirical points are kept outside the boxes, and CheckDistribution hands them back.
    if (b.FailureDist == EmpiricalDistCode)
        FailEmpiricalData = b.FailureParams;
    if (b.RepairDist == EmpiricalDistCode)
        RepairEmpiricalData = b.RepairParams;
    // Passed to EditEmpirical as the distribution in force when the editor opens.
    CurrentFailureDist = b.FailureDist;
    CurrentRepairDist = b.RepairDist;
}

// ---- reactions -----------------------------------------------------------------------

void BlockDetailsLogic::ShowStreamControls()
{
    const bool system = C("SystemRadButton").Checked;
    C("SystemComboBox").Visible = system;
    SetShown(IndependentStreamControls, !system);
}

void BlockDetailsLogic::PickStreamChoice()
{
    ShowStreamControls();
}

void BlockDetailsLogic::Tick(const std::string& name, bool on)
{
    C(name).Checked = on;
    PickCheck(name);
}

void BlockDetailsLogic::PickCheck(const std::string& name)
{
    // Each check box opens or closes its own value boxes; a name not listed here changes nothing.
    const bool on = C(name).Checked;
    if (name == "LessNew")
        C("LessPercent").Enabled = on;
    else if (name == "NewCheckBox")
        SetEnabled({"NewSparesValBox", "ArrivalRateValBox"}, on);
    else if (name == "EmerCheckBox")
        C("EmergencyValBox").Enabled = on;
    else if (name == "ALDTCheckBox")
        C("ALDTValBox").Enabled = on;
    else if (name == "ResourceCheckBox")
        SetEnabled({"ResourceRequired", "ResComboBox"}, on);
    else if (name == "AutoSwitch")
        SetEnabled({"AutoSwProb", "AutoSwValBox"}, on);
    else if (name == "ManualSwitch")
        C("ManSwValBox").Enabled = on;
}

void BlockDetailsLogic::FallBackFromEmpirical(bool failure)
{
    // Failures fall back to Exponential (100, 0), repairs to Lognormal (10, 2).
    const std::string side = failure ? "Fail" : "Repair";
    // Only the first two parameter boxes get values; SetDistribution sets which of them are
    // visible.
    SetDistribution(failure, failure ? 4 : 7);
    C(ParamControl(side + "Val", 1)).Value = failure ? 100.0 : 10.0;
    C(ParamControl(side + "Val", 2)).Value = failure ? 0.0 : 2.0;
}

void BlockDetailsLogic::PickDistCombo(bool failure)
{
    const std::string side = failure ? "Fail" : "Repair";
    const std::string name = C(side + "Combo").Text;
    // An empty combo text, meaning nothing is chosen, changes nothing.
    if (name.empty())
        return;
    int code = 0;
    int count = 0;
    // code and count come from the name; the count is the number of parameter boxes to show below.
    DistNameToNumber(name, code, count, alerts_);
    SetDistribution(failure, code);

    // Empirical and no-repair clear and hide all four boxes. Only empirical goes on to the data
    // editor.
    if (code == EmpiricalDistCode || (!failure && code == NoRepairDistCode)) {
        for (int i = 1; i <= 4; ++i) {
            C(ParamControl(side + "Val", i)).Value = 0.0;
            C(ParamControl(side + "Val", i)).Visible = false;
        }
        if (code != EmpiricalDistCode)
            return;
        // With no editor set, the result reads as cancelled with no points, so the side falls back
        // at once.
        EmpiricalEditResult result{true, 0};
        if (EditEmpirical)
            result = failure ? EditEmpirical(FailEmpiricalData, CurrentFailureDist)
                             : EditEmpirical(RepairEmpiricalData, CurrentRepairDist);
        // A cancel that leaves earlier points keeps the empirical choice and those points.
        if (result.Cancelled && result.PointCount == 0)
            FallBackFromEmpirical(failure);
        return;
    }

    // The defaults go by label and name. For Lognormal, the box at i = 1 first gets 1.0, then the
    // i = 2 step overwrites it with 10 and sets box 2 to 2. Exponential ends as 100 and 0 in the
    // same way.
    for (int i = 1; i <= count; ++i) {
        FormControl& box = C(ParamControl(side + "Val", i));
        const std::string& label = C(ParamControl(side + "Label", i)).Text;
        box.Visible = true;
        if (label == "Location" && name != "Exponential")
            box.Value = 0.0;
        else if (label == "Probability" || (failure && label == "P Success"))
            box.Value = 0.8;
        else if (name == "Lognormal" && i == 2) {
            C(ParamControl(side + "Val", 1)).Value = 10.0;
            box.Value = 2.0;
        } else if (name == "Exponential" && i == 2) {
            C(ParamControl(side + "Val", 1)).Value = 100.0;
            box.Value = 0.0;
        } else
            box.Value = 1.0;
    }
    // Boxes beyond the distribution's count are zeroed as well as hidden, so Check never reads
    // stale values from them.
    for (int i = count + 1; i <= 4; ++i) {
        C(ParamControl(side + "Val", i)).Value = 0.0;
        C(ParamControl(side + "Val", i)).Visible = false;
    }
}

void BlockDetailsLogic::PickFailCombo()
{
    PickDistCombo(true);
}

void BlockDetailsLogic::PickRepairCombo()
{
    PickDistCombo(false);
}

void BlockDetailsLogic::ShowPoolPrice()
{
    const bool cold = C("ColdRadButton").Checked;
    const std::string& name = C("PoolComboBox").Text;
    // The pool is looked up by name and by the kind the checked button implies. A missing pool
    // leaves the cost and the caption as they were.
    const SparePoolObj* pool = FindPool(doc_, name, cold ? PoolTypeCold : PoolTypeSpare);
    if (!pool)
        return;
    C("SpareCost").Value = pool->PoolCost;
    if (cold || C("PoolRadButton").Checked)
        C("SpareCostText").Text = PoolCostCaption(name, cold);
}

void BlockDetailsLogic::ShowSparingControls(int buttonId)
{
    // Infinite spares 9131, a spare pool 9132, a cold standby pool 9133, the
    // block's own stock otherwise; a pool sets the spare's cost itself.
    const bool pool = buttonId == 9132 || buttonId == 9133;
    const bool cold = buttonId == 9133;
    const bool ownStock = !pool && buttonId != 9131;
    C("PoolComboBox").Visible = pool;
    SetShown(OwnStockGroup, ownStock);
    SetShown(SwitchGroup, cold);
    // A pool sets the spare's cost, so the cost box is locked while a pool is chosen.
    C("SpareCost").Enabled = !pool;
    // Each value box is open while its check box is ticked.
    if (cold) {
        // The groups may just have become visible, so their boxes' enabling is brought back in
        // line with the check boxes.
        SetEnabled({"AutoSwProb", "AutoSwValBox"}, C("AutoSwitch").Checked);
        C("ManSwValBox").Enabled = C("ManualSwitch").Checked;
    }
    if (ownStock) {
        SetEnabled({"NewSparesValBox", "ArrivalRateValBox"}, C("NewCheckBox").Checked);
        C("EmergencyValBox").Enabled = C("EmerCheckBox").Checked;
    }
}

void BlockDetailsLogic::OfferSparing(int buttonId)
{
    ShowSparingControls(buttonId);
    // Only the two pool buttons refill the combo; the other buttons just switch the visible
    // groups.
    if (buttonId != 9132 && buttonId != 9133)
        return;
    FormControl& combo = C("PoolComboBox");
    combo.Items = buttonId == 9133 ? doc_.ColdPoolNames : doc_.SparePoolNames;
    // The first pool is chosen by default. An empty list leaves empty text, which ShowPoolPrice
    // then finds no pool for.
    combo.Text = combo.Items.empty() ? std::string() : combo.Items.front();
    combo.Enabled = true;
    ShowPoolPrice();
}

void BlockDetailsLogic::ShowBlockSparing()
{
    const RBDBlockObj& b = block_;
    const bool pool = b.SparingType == SparingSparePool || b.SparingType == SparingColdPool;
    const bool cold = b.SparingType == SparingColdPool;
    // Infinite spares is the fallback, also for a pool type whose pool no longer exists.
    const char* button = "InfRadButton";
    if (b.SparingType == SparingOwnStock || b.SparingType == SparingNone)
        button = "CusRadButton";
    else if (pool && FindPool(doc_, b.SparePoolName, cold ? PoolTypeCold : PoolTypeSpare))
        button = cold ? "ColdRadButton" : "PoolRadButton";
    SelectSparing(button);
    OfferSparing(C(button).Id);
    // The combo is visible only for a pool button. The block's own pool name then replaces the
    // first-pool choice OfferSparing made.
    if (C("PoolComboBox").Visible) {
        C("PoolComboBox").Text = b.SparePoolName;
        ShowPoolPrice();
    }
}

void BlockDetailsLogic::PickSparing()
{
    OfferSparing(SelectedSparing());
}

void BlockDetailsLogic::PickPoolCombo()
{
    ShowPoolPrice();
}

void BlockDetailsLogic::PickPoolsButton()
{
    if (ShowPools)
        ShowPools();
    // The name lists are rebuilt from the document after the pools dialog, before any choice is
    // checked against them.
    RebuildPoolNameLists(doc_, doc_.SparePoolNames, doc_.ColdPoolNames, doc_.ResourcePoolNames);

    C("PoolRadButton").Enabled = doc_.NumSparePools > 0;
    C("ColdRadButton").Enabled = doc_.NumColdPools > 0;
    // The user's pending choice of a pool stays while that pool exists;
    // otherwise the block's own sparing comes back.
    const int chosen = SelectedSparing();
    if (chosen == 9132 || chosen == 9133) {
        const bool cold = chosen == 9133;
        const std::string pending = C("PoolComboBox").Text;
        const std::vector<std::string>& names = cold ? doc_.ColdPoolNames : doc_.SparePoolNames;
        // Say pending pool P2 is still listed: it stays chosen with its price. If P2 has gone,
        // ShowBlockSparing restores the block's own sparing, or infinite spares when the block's
        // pool has gone too.
        if (Contains(names, pending)) {
            C("PoolComboBox").Items = names;
            C("PoolComboBox").Text = pending;
            ShowPoolPrice();
        } else {
            ShowBlockSparing();
        }
    }

    FormControl& res = C("ResComboBox");
    res.Items = doc_.ResourcePoolNames;
    if (doc_.NumResourcePools > 0) {
        SetShown(ResourceControls, true);
        if (C("ResourceCheckBox").Checked) {
            // The pending choice of a pool stays while it exists, as for
            // sparing; else the block's own pool, else no resources.
            if (!Contains(res.Items, res.Text) && Contains(res.Items, KeptResourcePoolName))
                res.Text = KeptResourcePoolName;
            if (!Contains(res.Items, res.Text)) {
                C("ResourceCheckBox").Checked = false;
                SetEnabled({"ResourceRequired", "ResComboBox"}, false);
                res.Text = res.Items.front();
                C("ResourceRequired").Value = 0.0;
            }
        } else {
            SetEnabled({"ResourceRequired", "ResComboBox"}, false);
        }
    } else {
        // With no resource pools, resources end up off, so Check records none.
        C("ResourceCheckBox").Checked = false;
        SetShown(ResourceControls, false);
    }
}

void BlockDetailsLogic::PickDefaultsButton()
{
    // Only the controls change. The block itself stays as it was until OK and ApplyBlockDetails.
    C("BlockLabel").Text = "unnamed";
    C("DependCheck").Checked = false;

    SetDistribution(true, 4);
    C("FailVal_1").Value = 100.0;
    C("FailVal_2").Value = 0.0;
    SetDistribution(false, 7);
    C("RepairVal_1").Value = 10.0;
    C("RepairVal_2").Value = 2.0;

    // With the kept names reset, a later pools change falls back to these new-block defaults
    // instead of the block's old pools.
    KeptSparePoolName = "unnamed";
    KeptResourcePoolName = "unnamed";
    C("ResComboBox").Items = doc_.ResourcePoolNames;
    SelectSparing("InfRadButton");
    ShowSparingControls(C("InfRadButton").Id);
    // A new block uses no resources: the box is unchecked with its controls.
    C("ResourceCheckBox").Checked = false;
    if (doc_.NumResourcePools > 0) {
        C("ResComboBox").Text = doc_.ResourcePoolNames.front();
        SetEnabled({"ResComboBox", "ResourceRequired"}, false);
    }

    Tick("NewCheckBox", true);
    Tick("EmerCheckBox", true);
    Tick("AutoSwitch", true);
    Tick("ManualSwitch", false);
    Tick("LessNew", false);
    C("CharChange").Checked = false;
    // The values are set after the ticks, so boxes that are disabled still hold their defaults.
    const std::pair<const char*, double> values[] = {
        {"ArrivalRateValBox", 720.0}, {"NewSparesValBox", 1.0}, {"EmergencyValBox", 24.0},
        {"AutoSwProb", 1.0},          {"AutoSwValBox", 0.0},    {"ManSwValBox", 1.0},
        {"InitStockValBox", 100.0},   {"ALDTValBox", 0.0},      {"ResourceRequired", 1.0},
        {"BlockCost", 1.0},           {"OpsCost", 1.0},         {"RepairCost", 1.0},
        {"SpareCost", 1.0},           {"LessPercent", 1.0},
    };
    for (const auto& [box, value] : values)
        C(box).Value = value;

    // The system stream C, with the independent controls hidden by ShowStreamControls.
    C("SystemRadButton").Checked = true;
    C("IndepRadButton").Checked = false;
    C("SystemComboBox").Text = "C";
    ShowStreamControls();
}

// ---- OK ----------------------------------------------------------------------------------

// One OK pass: the outcome it builds, and the checks of one value box each. A
// failed check adds its message (the first one names the control that gets the
// focus) and puts the block's own value back in the box.
struct BlockDetailsLogic::CheckPass {
    BlockDetailsLogic& logic;
    // The record, the messages and the focus control this pass builds; Check moves it out at the
    // end.
    BlockDetailsCheck out;

    BlockDataRecord& Record() { return out.Record; }

    void Fail(const std::string& message, const std::string& control)
    {
        // Only the first failure picks the focus. Once ErrorCapacity messages are held, later
        // messages are dropped, though their boxes are still reset.
        if (out.Messages.empty())
            out.Focus = control;
        if (static_cast<int>(out.Messages.size()) < ErrorCapacity)
            out.Messages.push_back(message);
    }

    // A box that holds no number is refused with its field named, and keeps its text.
    bool Number(const char* box)
    {
        // A box without a number is refused but keeps its text, unlike an out-of-range value.
        if (!IsNoNumber(logic.C(box).Value))
            return true;
        Fail(NotANumberMessage(FieldName(box)), box);
        return false;
    }

    // A value box checked against [low, high] into `target`.
    bool Real(const char* box, double low, double high, double blockValue,
              const std::string& message, double& target)
    {
        if (!Number(box))
            return false;
        const double v = logic.C(box).Value;
        if (!InRange(v, low, high)) {
            Fail(message, box);
            // The box shows the block's value again; target keeps whatever it held before.
            logic.C(box).Value = blockValue;
            return false;
        }
        target = v;
        return true;
    }

    // A value box rounded to a whole number in [low, high] into `target`.
    bool Whole(const char* box, int low, int high, int blockValue, const std::string& message,
               int& target)
    {
        if (!Number(box))
            return false;
        // RoundedInRange writes target only on success; 2.6 is stored as 3.
        if (!RoundedInRange(logic.C(box).Value, low, high, target)) {
            Fail(message, box);
            logic.C(box).Value = blockValue;
            return false;
        }
        return true;
    }
};

BlockDetailsCheck BlockDetailsLogic::Check()
{
    using R = BlockDataRecord;
    const RBDBlockObj& b = block_;
    // Starts from an empty outcome: no messages and no focus.
    CheckPass pass{*this, {}};
    // What a control that is off leaves as the block has it.
    BlockDataRecord& r = pass.Record();
    // These presets are what the record keeps for controls that are off or whose check fails.
    r.Flags[R::FlagInfiniteSpares] = b.InfiniteSpares;
    r.Flags[R::FlagAutoSwitch] = b.AutoSwitch;
    r.Flags[R::FlagManualSwitch] = b.ManualSwitch;
    r.Integers[R::IntInitialStock] = b.InitialStock;
    r.Integers[R::IntNewSpares] = b.NewSpares;
    r.Integers[R::IntResourcesNeeded] = b.ResourcesNeeded;
    r.Reals[R::RealArrivalInterval] = b.ArrivalInterval;
    r.Reals[R::RealEmergencyTime] = b.EmergencyTime;
    r.Reals[R::RealAutoSwitchProb] = b.AutoSwitchProb;
    r.Reals[R::RealAutoSwitchTime] = b.AutoSwitchTime;
    r.Reals[R::RealManualSwitchTime] = b.ManualSwitchTime;
    // The factor is kept while degradation is off, so turning it on again finds it.
    r.Reals[R::RealDegradationFactor] = b.DegradationFactor;
    r.Texts[R::TextSparePoolName] = b.SparePoolName;
    // Replaced by CheckSparing for every selected button.
    r.SparingType = SparingInfinite;

    // Page by page: the messages come in this order.
    CheckGeneralPage(pass);
    CheckDistribution(pass, true);
    CheckDistribution(pass, false);
    CheckSparing(pass);
    CheckLogisticsAndResources(pass);
    CheckAdvancedPage(pass);
    return std::move(pass.out);
}

void BlockDetailsLogic::CheckGeneralPage(CheckPass& pass)
{
    using R = BlockDataRecord;
    BlockDataRecord& r = pass.Record();
    // The name: a single token without blanks or control characters.
    const std::string name = C("BlockLabel").Text;
    // A failed name is replaced by the block's own name, and the record's name is left unset.
    if (name.empty() || HasBlankOrControl(name)) {
        pass.Fail("'Block Name' field can't be blank or have blank spaces!" + Tail, "BlockLabel");
        C("BlockLabel").Text = block_.BlockName;
    } else {
        r.Texts[R::TextBlockName] = name;
    }
    // Inverts the tick back: ticked means the block does not depend on the system.
    r.Flags[R::FlagDependsOnSystem] = C("DependCheck").Checked ? 0 : 1;
}

void BlockDetailsLogic::CheckDistribution(CheckPass& pass, bool failure)
{
    using R = BlockDataRecord;
    BlockDataRecord& r = pass.Record();
    const std::string side = failure ? "Fail" : "Repair";
    int code = 0;
    int count = 0;
    DistNameToNumber(C(side + "Combo").Text, code, count, alerts_);
    std::vector<double>& params = failure ? r.FailureParams : r.RepairParams;
    const auto codeAt = static_cast<std::size_t>(failure ? R::IntFailureDist : R::IntRepairDist);
    const auto countAt =
        static_cast<std::size_t>(failure ? R::IntFailureParamCount : R::IntRepairParamCount);
    r.Integers[codeAt] = code;
    // Empirical data skips the box checks; its count is the number of stored values.
    if (code == EmpiricalDistCode) {
        params = failure ? FailEmpiricalData : RepairEmpiricalData;
        r.Integers[countAt] = static_cast<int>(params.size());
        return;
    }
    r.Integers[countAt] = count;
    // params is sized to the count, and the loop reads at most four boxes into it.
    params.assign(static_cast<std::size_t>(count), 0.0);
    bool numbers = true;
    for (int i = 1; i <= count && i <= 4; ++i) {
        const std::string box = ParamControl(side + "Val", i);
        const double v = C(box).Value;
        // A non-number is still stored, so the record has all its slots, but the rule check below
        // is skipped.
        if (IsNoNumber(v)) {
            const std::string& label = C(ParamControl(side + "Label", i)).Text;
            pass.Fail(NotANumberMessage((failure ? "Failure " : "Repair ") + label), box);
            numbers = false;
        }
        params[static_cast<std::size_t>(i - 1)] = v;
    }
    // The rules compare parameters with each other: only numbers are checked.
    if (!numbers)
        return;
    std::vector<std::string> messages;
    // Every rule message sends the focus to the first parameter box.
    if (!CheckDistParams(code, count, params, failure ? "Failure " : "Repair ", messages))
        for (const std::string& m : messages)
            pass.Fail(m, ParamControl(side + "Val", 1));
}

void BlockDetailsLogic::CheckSparing(CheckPass& pass)
{
    using R = BlockDataRecord;
    BlockDataRecord& r = pass.Record();
    switch (SelectedSparing()) {
    // Infinite spares needs no pool, hence the placeholder pool name "unnamed".
    case 9131: {
        r.Flags[R::FlagInfiniteSpares] = 1;
        r.SparingType = SparingInfinite;
        r.Texts[R::TextSparePoolName] = "unnamed";
        // Each repair is charged for the block's new spares, which the page
        // does not show with unlimited spares: a number out of bounds (from a
        // file) goes to the nearer bound, so that OK mends what a run refuses.
        int& newSpares = r.Integers[R::IntNewSpares];
        // The clamp bounds are 0 and MaxNewSpares: -3 becomes 0, and anything above the maximum
        // becomes MaxNewSpares.
        newSpares = std::clamp(newSpares, 0, bounds::MaxNewSpares);
        break;
    }
    case 9132:
        r.Flags[R::FlagInfiniteSpares] = 0;
        r.SparingType = SparingSparePool;
        // The pool name is taken from the combo text as it stands; its existence is not checked
        // here.
        r.Texts[R::TextSparePoolName] = C("PoolComboBox").Text;
        break;
    case 9133:
        r.Flags[R::FlagInfiniteSpares] = 0;
        r.SparingType = SparingColdPool;
        r.Texts[R::TextSparePoolName] = C("PoolComboBox").Text;
        CheckSwitches(pass);
        break;
    case 9134:
        r.Flags[R::FlagInfiniteSpares] = 0;
        r.SparingType = SparingOwnStock;
        r.Texts[R::TextSparePoolName] = "unnamed";
        CheckOwnStock(pass);
        break;
    default:
        pass.Fail("Unknown replacement type selected!" + Tail, "InfRadButton");
        break;
    }
}

void BlockDetailsLogic::CheckSwitches(CheckPass& pass)
{
    using R = BlockDataRecord;
    BlockDataRecord& r = pass.Record();
    const RBDBlockObj& b = block_;
    if (C("AutoSwitch").Checked) {
        double prob = 0.0;
        double time = 0.0;
        // Both boxes are checked, so both messages can appear. The flag and values change only
        // when both pass; otherwise the block's preset flag and values remain.
        const bool probOk = pass.Real("AutoSwProb", 0.0, 1.0, b.AutoSwitchProb,
                                      bounds::AutoSwitchProbMessage, prob);
        const bool timeOk = pass.Real("AutoSwValBox", 0.0, MaxTime, b.AutoSwitchTime,
                                      bounds::AutoSwitchTimeMessage, time);
        if (probOk && timeOk) {
            r.Flags[R::FlagAutoSwitch] = 1;
            r.Reals[R::RealAutoSwitchProb] = prob;
            r.Reals[R::RealAutoSwitchTime] = time;
        }
    } else {
        r.Flags[R::FlagAutoSwitch] = 0;
    }
    if (C("ManualSwitch").Checked) {
        // The time is written straight into the record, and the flag is set only when it passes.
        if (pass.Real("ManSwValBox", 0.0, MaxTime, b.ManualSwitchTime,
                      bounds::ManualSwitchTimeMessage, r.Reals[R::RealManualSwitchTime]))
            r.Flags[R::FlagManualSwitch] = 1;
    } else {
        r.Flags[R::FlagManualSwitch] = 0;
    }
}

void BlockDetailsLogic::CheckOwnStock(CheckPass& pass)
{
    using R = BlockDataRecord;
    BlockDataRecord& r = pass.Record();
    const RBDBlockObj& b = block_;
    auto& n = r.Integers;
    auto& x = r.Reals;
    // The stock is checked whichever check boxes are ticked.
    pass.Whole("InitStockValBox", 0, bounds::MaxCount, b.InitialStock,
               bounds::InitialStockMessage, n[R::IntInitialStock]);
    if (C("NewCheckBox").Checked) {
        pass.Whole("NewSparesValBox", 0, bounds::MaxNewSpares, b.NewSpares,
                   bounds::NewSparesMessage, n[R::IntNewSpares]);
        pass.Real("ArrivalRateValBox", 0.0, MaxTime, b.ArrivalInterval,
                  bounds::ArrivalIntervalMessage, x[R::RealArrivalInterval]);
    } else {
        // Unticked options record zero, not the block's values.
        n[R::IntNewSpares] = 0;
        x[R::RealArrivalInterval] = 0.0;
    }
    if (C("EmerCheckBox").Checked)
        pass.Real("EmergencyValBox", 0.0, MaxTime, b.EmergencyTime, bounds::EmergencyTimeMessage,
                  x[R::RealEmergencyTime]);
    else
        x[R::RealEmergencyTime] = 0.0;
    // Own stock with nothing to give becomes no sparing. For example, stock 0 with new spares and
    // emergency orders unticked records SparingNone.
    if (n[R::IntInitialStock] == 0 && n[R::IntNewSpares] == 0 && x[R::RealEmergencyTime] == 0.0)
        r.SparingType = SparingNone;
}

void BlockDetailsLogic::CheckLogisticsAndResources(CheckPass& pass)
{
    using R = BlockDataRecord;
    BlockDataRecord& r = pass.Record();
    const RBDBlockObj& b = block_;
    if (C("ALDTCheckBox").Checked)
        pass.Real("ALDTValBox", 0.0, MaxTime, b.LogisticsDelay, bounds::LogisticsDelayMessage,
                  r.Reals[R::RealLogisticsDelay]);
    else
        r.Reals[R::RealLogisticsDelay] = 0.0;

    // Resources off records a placeholder pool name, a count of 0 and the flag cleared.
    if (!C("ResourceCheckBox").Checked) {
        r.Texts[R::TextResourcePoolName] = "unnamed";
        r.Integers[R::IntResourcesNeeded] = 0;
        r.Flags[R::FlagUsesResources] = 0;
        return;
    }
    const std::string pool = C("ResComboBox").Text;
    r.Texts[R::TextResourcePoolName] = pool;
    r.Flags[R::FlagUsesResources] = 1;
    const SparePoolObj* p = FindPool(doc_, pool, PoolTypeResource);
    // A missing pool skips the count checks, and the count box keeps what was typed.
    if (!p) {
        pass.Fail("Resource pool " + pool + " does not exist!" + Tail, "ResComboBox");
        return;
    }
    if (!pass.Number("ResourceRequired"))
        return;
    const double needed = C("ResourceRequired").Value;
    bool ok = true;
    // The negated comparison also refuses an infinite value. With needed 4.6 and PoolUnits 4, the
    // round gives 5, which is greater than 4, so the check fails.
    if (!(std::round(needed) <= p->PoolUnits)) {
        pass.Fail(bounds::ResourcesBeyondPoolMessage, "ResourceRequired");
        ok = false;
    }
    int units = 0;
    // Both checks always run, so 0 passes the pool check but still fails the lower bound of 1.
    if (!RoundedInRange(needed, 1, bounds::MaxCount, units)) {
        pass.Fail(bounds::ResourcesNeededMessage(p->PoolUnits), "ResourceRequired");
        ok = false;
    }
    // Any failure puts the block's count back in the box, and the record keeps the preset count.
    if (ok)
        r.Integers[R::IntResourcesNeeded] = units;
    else
        C("ResourceRequired").Value = b.ResourcesNeeded;
}

void BlockDetailsLogic::CheckAdvancedPage(CheckPass& pass)
{
    using R = BlockDataRecord;
    BlockDataRecord& r = pass.Record();
    const RBDBlockObj& b = block_;
    auto& x = r.Reals;
    // Streams.
    if (C("SystemRadButton").Checked) {
        // A system stream gives the same number to failures and repairs.
        const int stream = SystemStreamNumber(C("SystemComboBox").Text);
        r.Integers[R::IntFailureStream] = stream;
        r.Integers[R::IntRepairStream] = stream;
    } else {
        // std::atoi gives 0 for text that does not start with a digit.
        r.Integers[R::IntFailureStream] = std::atoi(C("IndepFComboBox").Text.c_str());
        r.Integers[R::IntRepairStream] = std::atoi(C("IndepRComboBox").Text.c_str());
    }
    r.Flags[R::FlagUsesPhases] = C("CharChange").Checked ? 1 : 0;
    // Degradation.
    if (C("LessNew").Checked) {
        // The degradation flag is set only when the factor passes.
        if (pass.Real("LessPercent", bounds::MinDegradation, bounds::MaxDegradation,
                      b.DegradationFactor, bounds::DegradationMessage,
                      x[R::RealDegradationFactor]))
            r.Flags[R::FlagDegradationOn] = 1;
    } else {
        r.Flags[R::FlagDegradationOn] = 0;
    }
    // Costs.
    pass.Real("BlockCost", 0.0, MaxWhole, b.InitialCost, bounds::BlockCostMessage,
              x[R::RealInitialCost]);
    // Each cost is checked on its own, so up to four cost messages can come out of one pass, and a
    // failed cost's box shows the block's cost again.
    pass.Real("OpsCost", 0.0, MaxWhole, b.OperatingCost, bounds::OperatingCostMessage,
              x[R::RealOperatingCost]);
    pass.Real("RepairCost", 0.0, MaxWhole, b.RepairCost, bounds::RepairCostMessage,
              x[R::RealRepairCost]);
    pass.Real("SpareCost", 0.0, MaxWhole, b.SpareCost, bounds::SpareCostMessage,
              x[R::RealSpareCost]);
}

void ApplyBlockDetails(Document& doc, RBDBlockObj& block, const BlockDataRecord& record)
{
    // The edit is opened before the block changes.
    DocumentEdit edit(doc);
    block.SetBlockData(record);
    // The default-block template counts as a settings change; any other block counts as a change
    // to that block.
    if (&block == doc.DefaultBlock.get())
        edit.SettingsChanged();
    else
        edit.Changed(block);
}

} // namespace kelvor
