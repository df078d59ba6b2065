#pragma once
// The block properties dialog without its widgets: the state of every control of
// the form ("BlockDetailsBox", or "BlockDefaultBox" for the default-block
// template), filled from a block, changed by the control reactions while the
// dialog is open, checked with the exact messages on OK and turned into the
// block data record that RBDBlockObj::SetBlockData takes.

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "model/Block.h"

namespace kelvor {

class AlertService;
class Document;

enum class ControlKind { Tab, TextBox, ValueBox, Combo, Check, Radio, Label, Button };

// One control as the form shows it.
struct FormControl {
    ControlKind Kind = ControlKind::Label;
    int Id = 0;
    std::string Text;                // text box, label, combo (the shown choice)
    double Value = 0.0;              // value box: the exact number
    bool Checked = false;            // check box, radio button
    bool Enabled = true;
    bool Visible = true;
    std::vector<std::string> Items;  // combo: the choices

    bool operator==(const FormControl&) const = default;
};

// Reference name and id of each control of the form. Names repeated on the form
// carry their id: "FailVal_1" .. "FailVal_4".
struct ControlSpec {
    const char* Name;
    int Id;
    ControlKind Kind;
};
const std::vector<ControlSpec>& BlockDetailsControls();

// The reference name of parameter control `base` ("FailVal", "RepairLabel", ...)
// number i (1..4).
std::string ParamControl(const std::string& base, int i);

// The choices the distribution combos offer.
std::vector<std::string> FailureDistChoices();
std::vector<std::string> RepairDistChoices();
// The independent streams offered ("1" .. "6") and the system stream letters.
std::vector<std::string> IndependentStreamChoices();
std::vector<std::string> SystemStreamChoices();

// What the empirical data dialog gives back to the block dialog.
struct EmpiricalEditResult {
    bool Cancelled = false; // ended without accepted points
    int PointCount = 0;     // points the table showed at the end
};

// Edits `points` (the list of the failure or the repair distribution);
// `currentDist` is that distribution's current code and becomes 16 when points
// are accepted.
using EmpiricalEditor =
    std::function<EmpiricalEditResult(std::vector<double>& points, int& currentDist)>;

// The outcome of one OK pass.
struct BlockDetailsCheck {
    std::vector<std::string> Messages; // in the order found; empty: clean
    std::string Focus;                 // the control of the first message
    BlockDataRecord Record;            // valid only when clean
    bool Clean() const { return Messages.empty(); }
};

class BlockDetailsLogic {
public:
    // The size of the error list.
    static constexpr int ErrorCapacity = 25;

    BlockDetailsLogic(Document& doc, const RBDBlockObj& block, const std::string& helpTopic,
                      AlertService* alerts);

    // Fills every control from the block (shows the sparing alert of a block whose
    // sparing type is unknown).
    void Load();

    std::map<std::string, FormControl> Controls;
    FormControl& C(const std::string& name) { return Controls.at(name); }
    const FormControl& C(const std::string& name) const { return Controls.at(name); }

    const std::string& HelpTopic() const { return helpTopic_; }
    std::string KeptSparePoolName;
    std::string KeptResourcePoolName;
    int CurrentFailureDist = 0;
    int CurrentRepairDist = 0;
    std::vector<double> FailEmpiricalData;
    std::vector<double> RepairEmpiricalData;

    // Opens the empirical data dialog; unset: it counts as cancelled.
    EmpiricalEditor EditEmpirical;
    // Opens the pools dialog; unset: nothing is shown.
    std::function<void()> ShowPools;

    // ---- reactions while the dialog is open ------------------------------------------
    void PickStreamChoice();             // a button of "StreamRadBox"
    void PickCheck(const std::string& name); // a check box that opens value boxes
    void PickFailCombo();                // a choice of "FailCombo"
    void PickRepairCombo();              // a choice of "RepairCombo"
    void PickSparing();                  // a button of "SpecialRadioBox"
    void PickPoolCombo();                // a choice of "PoolComboBox"
    void PickPoolsButton();              // button 906
    void PickDefaultsButton();           // button 9022

    // ---- OK ---------------------------------------------------------------------------
    // Reads and checks every control; a failed check puts the block's value back.
    BlockDetailsCheck Check();

    // The id of the selected button of a radio box, 0 when none is selected.
    int SelectedSparing() const;
    bool SystemStreamSelected() const { return C("SystemRadButton").Checked; }

private:
    // The checks of OK, page by page, into one pass.
    struct CheckPass;
    void CheckGeneralPage(CheckPass& pass);
    void CheckDistribution(CheckPass& pass, bool failure);
    void CheckSparing(CheckPass& pass);
    void CheckSwitches(CheckPass& pass);  // a cold standby pool's switches
    void CheckOwnStock(CheckPass& pass);
    void CheckLogisticsAndResources(CheckPass& pass);
    void CheckAdvancedPage(CheckPass& pass);

    // Ticks or clears a check box, and opens or closes its value boxes with it.
    void Tick(const std::string& name, bool on);
    void SetShown(const std::vector<std::string>& names, bool shown);
    void SetEnabled(const std::vector<std::string>& names, bool enabled);
    void SelectSparing(const std::string& button);
    // The one show/hide rule of the sparing controls for a sparing button.
    void ShowSparingControls(int buttonId);
    // The controls of a sparing button the user picks; a pool button offers
    // the pools of its kind, the first one chosen, and shows its price.
    void OfferSparing(int buttonId);
    // The block's own sparing choice, as the dialog opened on it (infinite
    // spares when its pool no longer exists).
    void ShowBlockSparing();
    void ShowPoolPrice();
    void ShowStreamControls();
    void SetDistribution(bool failure, int code);
    void PickDistCombo(bool failure);
    void FallBackFromEmpirical(bool failure);

    Document& doc_;
    const RBDBlockObj& block_;
    std::string helpTopic_;
    AlertService* alerts_;
};

// Writes a checked record into the block through the document's edit path: a
// block of the drawing is reported changed, the template as a change of the
// diagram's settings; either way the diagram counts as modified.
void ApplyBlockDetails(Document& doc, RBDBlockObj& block, const BlockDataRecord& record);

} // namespace kelvor
