#pragma once
// A block of the diagram: a repairable component or, with IsEvent set, an event
// block. This file holds the block's data, the block data record through which
// dialogs and file readers set it in one call, the setters, the copy of one
// block's data into another and the means of its distributions. What a block does
// in simulated time lives in the engine.
//
// Lists that the diagram numbers from 1 are 0-based std::vector here (entry i is
// [i - 1]); this holds for the setters' argument lists and the record's arrays.

#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "model/Element.h"

namespace kelvor {

// Mean values that stand for "undefined for these parameters" and "this code has
// no mean".
inline constexpr double UndefinedMean = 12345.6789;
inline constexpr double NoMean = 12345.6788;

// The sparing types of a block.
enum SparingTypeCode {
    SparingInfinite = 0,
    SparingOwnStock = 1,
    SparingSparePool = 2,
    SparingColdPool = 3,
    SparingNone = 5,
};

// The words that name a sparing type in the two files: the diagram file
// ("Infinite", "Custom", "Spare", "Cold", "None") and the template file
// ("Infinite", "Custom", "SparePool", "ColdPool", "None").
enum class SparingWordSet { DiagramFile, TemplateFile };
// The word of a sparing type; any code not listed is "None".
const char* SparingWord(int code, SparingWordSet set);
// The sparing type of a word; a word not listed is SparingNone.
int SparingCode(std::string_view word, SparingWordSet set);

// The block data record: every value of a block that the dialogs, the start-up,
// the diagram reader and the companion-file reader hand over at once.
struct BlockDataRecord {
    // Positions in Flags.
    enum Flag {
        FlagDependsOnSystem = 0,
        FlagInfiniteSpares = 1,
        FlagUsesResources = 2,
        FlagIsEvent = 3,
        FlagAutoSwitch = 4,
        FlagManualSwitch = 5,
        FlagUsesPhases = 6,
        FlagDegradationOn = 7,
    };
    // Positions in Integers.
    enum Integer {
        IntFailureDist = 0,
        IntFailureParamCount = 1,
        IntFailureStream = 2,
        IntRepairDist = 3,
        IntRepairParamCount = 4,
        IntRepairStream = 5,
        IntInitialStock = 6,
        IntNewSpares = 7,
        IntResourcesNeeded = 8,
    };
    // Positions in Reals.
    enum Real {
        RealArrivalInterval = 0,
        RealEmergencyTime = 1,
        RealLogisticsDelay = 2,
        RealAutoSwitchProb = 3,
        RealAutoSwitchTime = 4,
        RealManualSwitchTime = 5,
        RealDegradationFactor = 6,
        RealInitialCost = 7,
        RealOperatingCost = 8,
        RealRepairCost = 9,
        RealSpareCost = 10,
    };
    // Positions in Texts.
    enum Text {
        TextBlockName = 0,
        TextSparePoolName = 1,
        TextResourcePoolName = 2,
    };

    std::array<int, 8> Flags{};
    std::array<int, 9> Integers{};
    std::array<double, 11> Reals{};
    std::array<std::string, 3> Texts;
    std::vector<double> FailureParams; // at least FailureParamCount values
    std::vector<double> RepairParams;  // at least RepairParamCount values
    int SparingType = 0;
};

// The data the default-block template gets at start-up.
BlockDataRecord DefaultBlockTemplateData();

class RBDBlockObj : public RBDBasicObj {
public:
    RBDBlockObj() = default;
    RBDBlockObj(const RBDBlockObj&) = default;
    RBDBlockObj& operator=(const RBDBlockObj&) = default;
    ~RBDBlockObj() override = default;

    const char* TypeName() const override { return "RBDBlockObj"; }
    std::unique_ptr<RBDBasicObj> Clone() const override;

    // ---- fields ---------------------------------------------------------------
    // What a failure and a repair read and write comes first, right behind the
    // element's own run-time fields, so that an event touches few cache lines.
    int BlockStatus = 0;      // 0 event ready .. 10 operating on a cold standby
    int FailureDist = 0;       // distribution code of the time to failure
    int FailureStream = 0;     // 1..10
    int RepairDist = 0;        // 18: no repair
    int RepairStream = 0;
    int SparingType = 0;       // see SparingTypeCode
    // Failures of this block in the run; 64 bits, as a run can make more than
    // 2^31 of them (lives cut short by degradation).
    long long FailureCount = 0;
    int DependsOnSystem = 0;
    int UsesResources = 0;
    int DegradationOn = 0;
    int ActiveInPhase = 0;
    int InFailureWait = 0;
    int OperatingUncharged = 0; // run time: OperatingTime not yet charged as operating cost
    int IsEvent = 0;
    double PhaseStress = 0.0;
    double OperatingStart = 0.0;
    double OperatingTime = 0.0;
    double LogisticsDelay = 0.0;
    std::vector<double> FailureParams;
    std::vector<double> RepairParams;

    int StatusAtFailure = 0;  // status (3 or 10) at the last failure of a cold-standby block
    int FailureParamCount = 0;
    int RepairParamCount = 0;
    int InitialStock = 0;
    int NewSpares = 0;
    int ResourcesNeeded = 0;
    int SparePoolIndex = 0;
    int ResourcePoolIndex = 0;
    std::string BlockName;
    std::string SparePoolName;    // "unnamed" when none
    std::string ResourcePoolName; // "unnamed" when none
    double ArrivalInterval = 0.0;
    double FailureMean = 0.0;
    double RepairMean = 0.0;
    double EmergencyTime = 0.0;
    double AutoSwitchProb = 0.0;
    double AutoSwitchTime = 0.0;
    double ManualSwitchTime = 0.0;
    double DegradationFactor = 0.0;
    double InitialCost = 0.0;
    double OperatingCost = 0.0;
    double RepairCost = 0.0;
    double SpareCost = 0.0;
    int ConnectsToNode = 0;
    int InfiniteSpares = 0;
    int AutoSwitch = 0;
    int ManualSwitch = 0;
    int CutInPhase = 0;
    int LinkedInPhase = 0;
    int SwitchPlanned = 0;

    // ---- what the picture shows (drawn by the GUI) ----------------------------
    std::string LabelText;   // the label below the block ("RBDBlockLabel")
    bool LabelHidden = false;
    int LabelPointSize = 0;  // "SmallFonts" at this size, weight 70
    int FillStyle = 0;       // fill of the block symbol: 5 with own phase values, else 1
    int SymbolColour = 0;    // colour of the block symbol ("BasicBlock", 601) while animated
    bool SymbolErased = false; // the symbol is erased (block replaced by a link in a phase)

    // ---- setters ------------------------------------------------------------------
    // Sets every value of the record (see BlockDataRecord), then the phase use,
    // the parameter lists, the label, the means (not for an event block) and the name.
    void SetBlockData(const BlockDataRecord& record);
    // The block's values as a record (the inverse of SetBlockData).
    BlockDataRecord GetBlockData() const;

    // Overwrites the existing parameter values in place.
    void SetFailAndRepairParams(const std::vector<double>& failure,
                                const std::vector<double>& repair);
    void SetName(const std::string& name, const std::vector<int>& flags);
    void SetDependency(const std::vector<int>& flags);
    void SetDistroData(const std::vector<int>& integers);
    void SetResources(const std::vector<int>& integers, const std::vector<std::string>& texts);
    // words[0]: "Infinite", "Cold", "Spare", "Custom" or another word; words[1]: pool name.
    void SetSparing(const std::vector<int>& flags, const std::vector<double>& reals,
                    const std::vector<std::string>& words);
    void SetSpareData(const std::vector<int>& integers, const std::vector<double>& reals);
    void SetFailParams(const std::vector<double>& reals);
    void SetRepairParams(const std::vector<double>& reals);
    void SetSwitchAndDegradation(const std::vector<int>& flags, const std::vector<double>& reals);
    void SetCosts(const std::vector<double>& reals);
    void CopyBlockData(const RBDBlockObj& source, bool relabel);
    void SetConnectsToNode(int flag);
    void SetLinksAndPosition(int in, int out, double x, double y);
    void SetPoolIndex(int index, int isSparePool);
    void MassEditEvent(int probFlag, int phasesFlag, int usesPhases, int streamFlag, int stream,
                       double probability);
    void MassEditBlock(int dependencyFlag, int independent, int phasesFlag, int usesPhases,
                       int streamFlag, int infiniteFlag, int noRepairFlag, int stream);
    // values == nullptr: no values given (defaults are used).
    void SetPhases(int usesPhases, const std::vector<int>* values);
    void SetEventDefaults();
    void SetDefaultStreams();
    void ClearSparing();
    void ClearResources();
    void ResetLogistics();
    void ComputeMeans();

private:
    void ShowLabel();
    void MarkModified();
};

// The mean of distribution `code` with parameters `params` (0-based); UndefinedMean
// when the parameters give no finite mean, NoMean for codes without a mean and
// `fallback` for unknown codes.
double DistributionMean(int code, const std::vector<double>& params, double fallback);

} // namespace kelvor
