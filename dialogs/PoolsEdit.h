#pragma once
// The pools dialog without its widgets: a pool editor in which the user creates,
// updates and deletes spare, cold-standby and resource pools by name. Every pick
// of the form goes to one of the operations below, which change the form's state
// and, for Create, Close and Delete, the document's pools and the blocks bound
// to them.

#include <string>
#include <vector>

namespace kelvor {

class AlertService;
class Document;

// The three pool kinds as the form's radio buttons choose them.
enum PoolKindButtonId {
    SparePoolButtonId = 5511,    // pool type 2
    ColdPoolButtonId = 5512,     // pool type 3
    ResourcePoolButtonId = 5513, // pool type 4
};

// What the form "PoolsBox" shows.
struct PoolsBoxState {
    int Kind = 2;                       // pool type of the selected radio button
    std::vector<std::string> Names{"unnamed"}; // the name box's list
    std::string Name = "unnamed";       // "ComboBox" text
    double Value1 = 0.0;                // stock, standbys or resources
    double Value2 = 1.0;                // new spares per arrival
    double Value3 = 720.0;              // time between arrivals
    double Value4 = 24.0;               // emergency order time
    double Cost = 1.0;                  // "PoolCostBox"
    bool NewChecked = false;            // "NewCheckBox"
    bool EmerChecked = false;           // "EmerCheckBox"
    bool Value2Enabled = false;
    bool Value3Enabled = false;
    bool Value4Enabled = false;
    bool SpareGroupShown = true;        // the spare-pool group of controls
    std::string ValLabel1 = " Initial stock level";
    std::string CostLabel = "Cost per spare";

    bool operator==(const PoolsBoxState&) const = default;
};

class PoolsEditor {
public:
    // alerts: the questions and error lists (none: every question is answered OK).
    PoolsEditor(Document& doc, AlertService* alerts);

    // The form as the dialog opens: spare pools, name lists rebuilt, the
    // arrival and emergency values disabled.
    void Open();

    // "PoolRadBox": another kind chosen (a pool type, 2 to 4).
    void KindChosen(int kind);
    // "NewCheckBox" and "EmerCheckBox" picked.
    void NewSparesChecked(bool checked);
    void EmergencyChecked(bool checked);
    // "ComboBox": a name chosen or typed; the pool's values are shown.
    void NameChosen(const std::string& name);

    // The buttons. Each returns whether the pick went without input errors; the
    // dialog closes after a Close that returns true.
    bool Create();
    bool Close();
    bool Delete();

    PoolsBoxState State;
    // A pool was created, updated or deleted since the dialog opened.
    bool PoolsChanged = false;

private:
    bool CreateOrUpdate(bool closing);
    void ShowNameList();
    void ResetValues();
    int Alert(const std::vector<std::string>& lines, bool offerCancel, bool isError);

    Document& doc_;
    AlertService* alerts_;
};

// Rebuilds the document's own three pool name lists from its pools.
void RebuildDocumentPoolNames(Document& doc);

} // namespace kelvor
