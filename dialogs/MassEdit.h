#pragma once
// The mass edit dialog without its widgets: one change applied to every selected
// block, event block or connect node. Each change has a check box; only checked
// changes are applied, and the elements' own mass-edit setters decide what is
// really different.

#include <string>
#include <vector>

namespace kelvor {

class Document;
class DiagramItem;

// The selected radio button ids that stand for the first choice of each box.
enum MassEditButtonId {
    IndependentButtonId = 1071, // "DependRadBox": independent of the system
    BlockPhasesButtonId = 1081, // "BPhaseRadBox": uses phases
    EventPhasesButtonId = 2061, // "EPhaseRadBox": uses phases
    NodePhasesButtonId = 3041,  // "NPhaseRadBox": uses phases
    KOfOneButtonId = 3031,      // "SetKRadBox": k = 1 (else all inputs)
};

// What the form holds.
struct MassEditRecord {
    // "BlockTab"
    bool SysDep = false;          // "SysDepBox"
    bool Independent = true;      // "DependRadBox"
    bool BReqPhase = false;       // "BReqPhaseBox"
    bool BUsesPhases = true;      // "BPhaseRadBox"
    bool BSysStream = false;      // "BSysStreamBox"
    std::string BStream = "A";    // "BSysComboBox"
    bool InfSpare = false;        // "InfSpareBox"
    bool NoRepair = false;        // "NoRepairBox"
    // "EventTab"
    bool Success = false;         // "SuccessBox"
    double Probability = 0.8;     // "SuccessValBox"
    bool EReqPhase = false;       // "EReqPhaseBox"
    bool EUsesPhases = true;      // "EPhaseRadBox"
    bool ESysStream = false;      // "ESysStreamBox"
    std::string EStream = "A";    // "ESysComboBox"
    // "NodeTab"
    bool NReqPhase = false;       // "NReqPhaseBox"
    bool NUsesPhases = true;      // "NPhaseRadBox"
    bool SetK = false;            // "SetKBox"
    bool KOfOne = true;           // "SetKRadBox"
};

// How many of each editable kind a selection holds; a page is shown only for a
// kind that is present.
struct MassEditKinds {
    int Blocks = 0;
    int Events = 0;
    int ConnectNodes = 0;

    bool Any() const { return Blocks + Events + ConnectNodes > 0; }
};

// The selection is the editor's ordered selection; every member is found again
// in the document by its kind and number, and only blocks, event blocks and
// connect nodes count.
MassEditKinds ScanMassEditSelection(const Document& doc,
                                    const std::vector<DiagramItem*>& selection);

// The message of the probability check.
inline constexpr const char* MassEditProbabilityMessage =
    "Success probability for events must be between 0 and 1!     ";

// The one check: the event probability. On failure the message is returned and
// the probability put back to 0.8 (a box holding no number keeps its text, and
// counts only while the probability is applied); empty when it passes.
std::string CheckMassEditRecord(MassEditRecord& record);

// Applies the checked changes to each member of the selection, in its order,
// through the document's edit path. Members that changed are reported.
void ApplyMassEditRecord(Document& doc, const std::vector<DiagramItem*>& selection,
                         const MassEditRecord& record);

} // namespace kelvor
