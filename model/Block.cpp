/*
 * Implements a block element's data handling: mapping sparing codes to file words, loading and
 * dumping the whole block data record, the piecemeal setters that take 1-based argument lists,
 * copying between blocks, bulk edits and distribution means. SetBlockData and GetBlockData mirror
 * each other through the record's fixed positions. The piecemeal setters read their lists through
 * At, so a short list gives zeros or fallbacks instead of a read past the end. Phase use changes
 * through SetPhases, which sets the fill style and may refresh the block through the document. The
 * mass edits mark the document modified only when a value actually differs.
 */
#include "model/Block.h"

#include <cmath>
#include <cstddef>

#include "model/Distributions.h"
#include "model/Document.h"
#include "model/Math.h"

namespace kelvor {

namespace {

// Entry i (from 1) of a list, or the fallback when the list is shorter.
template <class T>
T At(const std::vector<T>& list, int i, T fallback = T{})
{
    // Index 0, a negative index or one past the end gives the fallback. For example, At({5, 6}, 3)
    // returns 0.
    return i >= 1 && static_cast<std::size_t>(i) <= list.size()
               ? list[static_cast<std::size_t>(i - 1)]
               : fallback;
}

// The first `count` values of `values`, padded with 0 when the list is shorter.
std::vector<double> FirstValues(const std::vector<double>& values, int count)
{
    // A negative count gives an empty list. Count 3 with values {7, 8} gives {7, 8, 0}, and values
    // beyond the count are dropped.
    std::vector<double> result(static_cast<std::size_t>(count > 0 ? count : 0), 0.0);
    for (std::size_t i = 0; i < result.size() && i < values.size(); ++i)
        result[i] = values[i];
    return result;
}

// The largest gamma value that still gives a Weibull mean.
constexpr double MaxGammaForMean = 9999999999.0;

struct SparingWords {
    int code;
    const char* diagramWord;
    const char* templateWord;
};
// SparingWord and SparingCode both search this table front to back, so the first matching row
// wins. Only the two pool rows differ between the diagram and template words.
constexpr SparingWords kSparingWords[] = {
    {SparingInfinite, "Infinite", "Infinite"},
    {SparingOwnStock, "Custom", "Custom"},
    {SparingSparePool, "Spare", "SparePool"},
    {SparingColdPool, "Cold", "ColdPool"},
    {SparingNone, "None", "None"},
};

const char* WordIn(const SparingWords& words, SparingWordSet set)
{
    return set == SparingWordSet::DiagramFile ? words.diagramWord : words.templateWord;
}

} // namespace

// An unlisted code such as 4 falls through to "None", the same word as SparingNone, so it reads
// back as 5.
const char* SparingWord(int code, SparingWordSet set)
{
    for (const SparingWords& words : kSparingWords)
        if (words.code == code)
            return WordIn(words, set);
    return "None";
}

// The match is exact and case-sensitive. For example, "SparePool" looked up in the diagram set
// finds no row and gives SparingNone.
int SparingCode(std::string_view word, SparingWordSet set)
{
    for (const SparingWords& words : kSparingWords)
        if (word == WordIn(words, set))
            return words.code;
    return SparingNone;
}

// By the record's positions, this gives failure distribution 4 with {100, 0} on stream 9, and
// repair distribution 7 with {10, 2} on stream 9. It also sets initial stock 100, one new spare,
// one resource, infinite spares and auto switch on.
BlockDataRecord DefaultBlockTemplateData()
{
    BlockDataRecord r;
    r.Flags = {1, 1, 0, 0, 1, 0, 0, 0};
    r.Integers = {4, 2, 9, 7, 2, 9, 100, 1, 1};
    r.Reals = {720.0, 24.0, 0.0, 1.0, 0.0, 1.0, 1.0, 1.0, 1.0, 1.0, 1.0};
    r.Texts = {"unnamed", "unnamed", "unnamed"};
    r.FailureParams = {100.0, 0.0};
    r.RepairParams = {10.0, 2.0};
    r.SparingType = SparingInfinite;
    return r;
}

std::unique_ptr<RBDBasicObj> RBDBlockObj::Clone() const
{
    return std::make_unique<RBDBlockObj>(*this);
}

void RBDBlockObj::MarkModified()
{
    // A block that belongs to no document is changed without marking anything.
    if (Doc)
        Doc->DiagramModified = 1;
}

void RBDBlockObj::ShowLabel()
{
    // Font size 1 means the label is hidden: the text is still set, but LabelPointSize keeps its
    // old value. Without a document the size counts as 1.
    const int size = Doc ? Doc->Flags.LabelFontSize : 1;
    LabelText = BlockName;
    LabelHidden = size == 1;
    if (!LabelHidden)
        LabelPointSize = size;
    if (Doc)
        Doc->Refresh(*this);
}

void RBDBlockObj::SetBlockData(const BlockDataRecord& record)
{
    using R = BlockDataRecord;
    // The scalars are set before SetPhases and FirstValues below. SetPhases needs the new IsEvent
    // to pick its defaults, and FirstValues needs the new parameter counts.
    const auto& f = record.Flags;
    DependsOnSystem = f[R::FlagDependsOnSystem];
    InfiniteSpares = f[R::FlagInfiniteSpares];
    UsesResources = f[R::FlagUsesResources];
    IsEvent = f[R::FlagIsEvent];
    AutoSwitch = f[R::FlagAutoSwitch];
    ManualSwitch = f[R::FlagManualSwitch];
    DegradationOn = f[R::FlagDegradationOn];

    const auto& n = record.Integers;
    FailureDist = n[R::IntFailureDist];
    FailureParamCount = n[R::IntFailureParamCount];
    FailureStream = n[R::IntFailureStream];
    RepairDist = n[R::IntRepairDist];
    RepairParamCount = n[R::IntRepairParamCount];
    RepairStream = n[R::IntRepairStream];
    InitialStock = n[R::IntInitialStock];
    NewSpares = n[R::IntNewSpares];
    ResourcesNeeded = n[R::IntResourcesNeeded];

    const auto& x = record.Reals;
    ArrivalInterval = x[R::RealArrivalInterval];
    EmergencyTime = x[R::RealEmergencyTime];
    LogisticsDelay = x[R::RealLogisticsDelay];
    AutoSwitchProb = x[R::RealAutoSwitchProb];
    AutoSwitchTime = x[R::RealAutoSwitchTime];
    ManualSwitchTime = x[R::RealManualSwitchTime];
    DegradationFactor = x[R::RealDegradationFactor];
    InitialCost = x[R::RealInitialCost];
    OperatingCost = x[R::RealOperatingCost];
    RepairCost = x[R::RealRepairCost];
    SpareCost = x[R::RealSpareCost];

    BlockName = record.Texts[R::TextBlockName];
    SparePoolName = record.Texts[R::TextSparePoolName];
    ResourcePoolName = record.Texts[R::TextResourcePoolName];
    SparingType = record.SparingType;

    // Keeps the current phase values (SetPhases copies before it replaces them)
    // and only changes whether they are used.
    SetPhases(f[R::FlagUsesPhases], PhaseValues.empty() ? nullptr : &PhaseValues);

    // Parameter lists are cut or zero-padded to the counts. For example, count 1 with {100, 0}
    // keeps only {100}.
    FailureParams = FirstValues(record.FailureParams, FailureParamCount);
    RepairParams = FirstValues(record.RepairParams, RepairParamCount);

    ShowLabel();
    // An event skips ComputeMeans, so its FailureMean and RepairMean keep their previous values.
    if (IsEvent == 0)
        ComputeMeans();
    GraphicName = BlockName;
}

BlockDataRecord RBDBlockObj::GetBlockData() const
{
    BlockDataRecord r;
    // The order must match the position enums in BlockDataRecord. The phase values themselves are
    // not in the record; only the UsesPhases flag is.
    r.Flags = {DependsOnSystem, InfiniteSpares, UsesResources, IsEvent,
               AutoSwitch,      ManualSwitch,   UsesPhases,    DegradationOn};
    r.Integers = {FailureDist,      FailureParamCount, FailureStream,
                  RepairDist,       RepairParamCount,  RepairStream,
                  InitialStock,     NewSpares,         ResourcesNeeded};
    r.Reals = {ArrivalInterval,   EmergencyTime, LogisticsDelay, AutoSwitchProb,
               AutoSwitchTime,    ManualSwitchTime, DegradationFactor, InitialCost,
               OperatingCost,     RepairCost,    SpareCost};
    r.Texts = {BlockName, SparePoolName, ResourcePoolName};
    // Lists are handed over whole even when longer than their counts; SetBlockData trims them
    // back.
    r.FailureParams = FailureParams;
    r.RepairParams = RepairParams;
    r.SparingType = SparingType;
    return r;
}

void RBDBlockObj::SetFailAndRepairParams(const std::vector<double>& failure,
                                         const std::vector<double>& repair)
{
    // Only positions that already exist are overwritten, so list lengths never change. Extra input
    // values are dropped, and missing ones leave the old values in place.
    for (std::size_t i = 0; i < FailureParams.size() && i < failure.size(); ++i)
        FailureParams[i] = failure[i];
    for (std::size_t i = 0; i < RepairParams.size() && i < repair.size(); ++i)
        RepairParams[i] = repair[i];
}

void RBDBlockObj::SetName(const std::string& name, const std::vector<int>& flags)
{
    BlockName = name;
    GraphicName = name;
    ShowLabel();
    // Only a first flag of exactly 1 makes the block an event. Any other value, or an empty list,
    // clears IsEvent.
    IsEvent = At(flags, 1) == 1 ? 1 : 0;
}

void RBDBlockObj::SetDependency(const std::vector<int>& flags)
{
    DependsOnSystem = At(flags, 1) == 1 ? 1 : 0;
}

void RBDBlockObj::SetDistroData(const std::vector<int>& integers)
{
    // The counts set here decide how many values SetFailParams and SetRepairParams keep, so this
    // must run before them; otherwise the old counts apply.
    FailureDist = At(integers, 1);
    FailureParamCount = At(integers, 2);
    FailureStream = At(integers, 3);
    RepairDist = At(integers, 4);
    RepairParamCount = At(integers, 5);
    RepairStream = At(integers, 6);
}

void RBDBlockObj::SetResources(const std::vector<int>& integers,
                               const std::vector<std::string>& texts)
{
    // A flag of 1 sets UsesResources, but any other value leaves it as it was; this setter never
    // clears it.
    if (At(integers, 1) == 1)
        UsesResources = 1;
    ResourcesNeeded = At(integers, 2);
    ResourcePoolName = At(texts, 1);
}

void RBDBlockObj::SetSparing(const std::vector<int>& flags, const std::vector<double>& reals,
                             const std::vector<std::string>& words)
{
    // As with resources, InfiniteSpares can only be turned on here, never off.
    if (At(flags, 1) == 1)
        InfiniteSpares = 1;
    LogisticsDelay = At(reals, 1);
    // Uses the diagram-file words: "Spare" maps to SparingSparePool, while the template word
    // "SparePool" gives SparingNone.
    SparingType = SparingCode(At(words, 1), SparingWordSet::DiagramFile);
    SparePoolName = At(words, 2);
}

void RBDBlockObj::SetSpareData(const std::vector<int>& integers, const std::vector<double>& reals)
{
    InitialStock = At(integers, 1);
    NewSpares = At(integers, 2);
    ArrivalInterval = At(reals, 1);
    EmergencyTime = At(reals, 2);
}

void RBDBlockObj::SetFailParams(const std::vector<double>& reals)
{
    // Uses FailureParamCount as it stands. With count 2, {3.5} becomes {3.5, 0}.
    FailureParams = FirstValues(reals, FailureParamCount);
}

void RBDBlockObj::SetRepairParams(const std::vector<double>& reals)
{
    RepairParams = FirstValues(reals, RepairParamCount);
}

void RBDBlockObj::SetSwitchAndDegradation(const std::vector<int>& flags,
                                          const std::vector<double>& reals)
{
    // Flags and reals pair up by purpose: flag 1 with real 1 for degradation, flag 2 with reals 2
    // and 3 for the auto switch, and flag 3 with real 4 for the manual switch.
    DegradationOn = At(flags, 1);
    DegradationFactor = At(reals, 1);
    AutoSwitch = At(flags, 2);
    AutoSwitchProb = At(reals, 2);
    AutoSwitchTime = At(reals, 3);
    ManualSwitch = At(flags, 3);
    ManualSwitchTime = At(reals, 4);
}

void RBDBlockObj::SetCosts(const std::vector<double>& reals)
{
    InitialCost = At(reals, 1);
    OperatingCost = At(reals, 2);
    RepairCost = At(reals, 3);
    SpareCost = At(reals, 4);
}

void RBDBlockObj::CopyBlockData(const RBDBlockObj& source, bool relabel)
{
    // Copies of the lists first: the source may be this block.
    const std::vector<double> failure = source.FailureParams;
    const std::vector<double> repair = source.RepairParams;
    const std::vector<int> phases = source.PhaseValues;

    // Every data field is copied except UsesPhases, which goes through SetPhases below. Positions,
    // links, pool indices, means, GraphicName and run-time fields stay this block's own.
    DependsOnSystem = source.DependsOnSystem;
    InfiniteSpares = source.InfiniteSpares;
    UsesResources = source.UsesResources;
    FailureDist = source.FailureDist;
    FailureParamCount = source.FailureParamCount;
    FailureStream = source.FailureStream;
    RepairDist = source.RepairDist;
    RepairParamCount = source.RepairParamCount;
    RepairStream = source.RepairStream;
    InitialStock = source.InitialStock;
    NewSpares = source.NewSpares;
    ResourcesNeeded = source.ResourcesNeeded;
    ArrivalInterval = source.ArrivalInterval;
    EmergencyTime = source.EmergencyTime;
    LogisticsDelay = source.LogisticsDelay;
    BlockName = source.BlockName;
    SparePoolName = source.SparePoolName;
    ResourcePoolName = source.ResourcePoolName;
    SparingType = source.SparingType;
    AutoSwitch = source.AutoSwitch;
    ManualSwitch = source.ManualSwitch;
    DegradationOn = source.DegradationOn;
    AutoSwitchProb = source.AutoSwitchProb;
    AutoSwitchTime = source.AutoSwitchTime;
    ManualSwitchTime = source.ManualSwitchTime;
    DegradationFactor = source.DegradationFactor;
    InitialCost = source.InitialCost;
    OperatingCost = source.OperatingCost;
    RepairCost = source.RepairCost;
    SpareCost = source.SpareCost;
    IsEvent = source.IsEvent;

    // IsEvent has already been copied, so SetPhases picks the event or block defaults that match
    // the source's kind.
    SetPhases(source.UsesPhases, phases.empty() ? nullptr : &phases);
    FailureParams = failure;
    RepairParams = repair;
    // With relabel false, the label keeps the old text until ShowLabel runs again.
    if (relabel)
        ShowLabel();
}

void RBDBlockObj::SetConnectsToNode(int flag)
{
    ConnectsToNode = flag;
}

void RBDBlockObj::SetLinksAndPosition(int in, int out, double x, double y)
{
    InLinks = in;
    OutLinks = out;
    PositionX = x;
    PositionY = y;
}

void RBDBlockObj::SetPoolIndex(int index, int isSparePool)
{
    // Any nonzero isSparePool selects the spare pool index; 0 selects the resource pool index.
    if (isSparePool != 0)
        SparePoolIndex = index;
    else
        ResourcePoolIndex = index;
}

void RBDBlockObj::MassEditEvent(int probFlag, int phasesFlag, int usesPhases, int streamFlag,
                                int stream, double probability)
{
    if (probFlag && (FailureParams.empty() || FailureParams[0] != probability)) {
        // An empty failure list grows to one entry so the probability has a slot at position 0.
        if (FailureParams.empty())
            FailureParams.resize(1, 0.0);
        FailureParams[0] = probability;
        MarkModified();
    }
    if (phasesFlag && usesPhases != UsesPhases) {
        SetPhases(usesPhases, nullptr);
        MarkModified();
    }
    // Both streams are set together, and the edit applies when either one differs. For example,
    // failure stream 3 and repair stream 9 with stream 9 set both to 9 and mark the document.
    if (streamFlag && (stream != FailureStream || stream != RepairStream)) {
        FailureStream = stream;
        RepairStream = stream;
        MarkModified();
    }
}

void RBDBlockObj::MassEditBlock(int dependencyFlag, int independent, int phasesFlag,
                                int usesPhases, int streamFlag, int infiniteFlag,
                                int noRepairFlag, int stream)
{
    // The caller passes independence, so it is inverted: independent 0 means DependsOnSystem 1,
    // and any nonzero value means 0.
    const int dependent = independent == 0 ? 1 : 0;
    if (dependencyFlag && DependsOnSystem != dependent) {
        DependsOnSystem = dependent;
        MarkModified();
    }
    if (phasesFlag && usesPhases != UsesPhases) {
        SetPhases(usesPhases, nullptr);
        MarkModified();
    }
    if (streamFlag && (stream != FailureStream || stream != RepairStream)) {
        FailureStream = stream;
        RepairStream = stream;
        MarkModified();
    }
    // Only a block with finite spares is switched to infinite. ClearSparing also resets the
    // sparing type and the spare pool name.
    if (infiniteFlag && InfiniteSpares == 0) {
        ClearSparing();
        MarkModified();
    }
    // Switching to no repair also forces a single zero parameter, so RepairParams matches
    // RepairParamCount 1.
    if (noRepairFlag && RepairDist != NoRepairDistCode) {
        RepairDist = NoRepairDistCode;
        RepairParamCount = 1;
        RepairParams = {0.0};
        MarkModified();
    }
}

void RBDBlockObj::SetPhases(int usesPhases, const std::vector<int>* values)
{
    // An event fires in phase 1 and keeps its outcome after; a block runs at
    // full stress.
    const bool phased = IsEvent != 0 ? AdoptPhaseValues(usesPhases, values, 2, 1)
                                     : AdoptPhaseValues(usesPhases, values, 100, 100);
    // The fill tells phased blocks apart in the picture: 5 when AdoptPhaseValues returns true,
    // else 1.
    FillStyle = phased ? 5 : 1;
    // There is no refresh while a block is being placed or while redraws are suppressed, as
    // ResetLogistics does; without a document nothing is refreshed.
    if (Doc && Doc->Flags.EditState != EditPlacingBlock && Doc->Flags.ElementRedrawSuppressed == 0)
        Doc->Refresh(*this);
}

void RBDBlockObj::SetEventDefaults()
{
    IsEvent = 1;
    // UsesPhases is set directly rather than through SetPhases, so PhaseValues, FillStyle and the
    // picture are left as they were.
    UsesPhases = 0;
    FailureStream = 9;
    RepairStream = 9;
    InitialCost = 1.0;
    OperatingCost = 1.0;
    RepairCost = 1.0;
    FailureDist = PointEstimateDistCode;
    FailureParamCount = 1;
    FailureParams = {0.8};
    RepairDist = NoRepairDistCode;
    RepairParamCount = 1;
    RepairParams = {0.0};
    BlockName = "unnamed";
}

void RBDBlockObj::SetDefaultStreams()
{
    FailureStream = 9;
    RepairStream = 9;
}

void RBDBlockObj::ClearSparing()
{
    // SparePoolIndex and the switch settings are left alone here; ResetLogistics resets those.
    InfiniteSpares = 1;
    SparingType = SparingInfinite;
    SparePoolName = "unnamed";
}

void RBDBlockObj::ClearResources()
{
    UsesResources = 0;
    ResourcePoolName = "unnamed";
    ResourcesNeeded = 0;
}

void RBDBlockObj::ResetLogistics()
{
    int scratch = 0;
    // Redraws are suppressed so that SetPhases below does not refresh the block. Without a
    // document, the flag lives in a local variable so the same steps run.
    int& suppressed = Doc ? Doc->Flags.ElementRedrawSuppressed : scratch;
    // The caller's value is restored at the end, so suppression set by a caller stays in force.
    const int saved = suppressed;
    suppressed = 1;

    ResourcePoolName = "unnamed";
    ResourcesNeeded = 1;
    ResourcePoolIndex = 0;
    UsesResources = 0;
    SetPhases(0, nullptr);
    // Spare and switch settings are reset only for a block with a named spare pool; a block
    // without one keeps its switch values.
    if (SparePoolName != "unnamed") {
        SparePoolName = "unnamed";
        AutoSwitchProb = 1.0;
        AutoSwitchTime = 0.0;
        ManualSwitchTime = 0.0;
        SparePoolIndex = 0;
        SparingType = SparingInfinite;
        AutoSwitch = 1;
        ManualSwitch = 0;
        InfiniteSpares = 1;
    }
    suppressed = saved;
}

void RBDBlockObj::ComputeMeans()
{
    FailureMean = DistributionMean(FailureDist, FailureParams, 0.0);
    // For an unknown repair code, the repair mean falls back to the failure mean, while an unknown
    // failure code gives 0.
    RepairMean = DistributionMean(RepairDist, RepairParams, FailureMean);
}

double DistributionMean(int code, const std::vector<double>& params, double fallback)
{
    // Only the parameters the distribution has are read; a missing one counts as 0.
    auto p = [&params](int i) { return At(params, i, 0.0); };
    switch (code) {
    case BetaDistCode: return p(1) / (p(1) + p(2));
    case ChiSquareDistCode: return p(1);
    case BinomialDistCode: return p(1) * p(2);
    case ExponentialDistCode: return p(1) + p(2);
    case ErlangDistCode: return p(1) * p(2);
    case GammaDistCode: return p(3) + p(1) * p(2);
    case LognormalDistCode: return p(1);
    case NormalDistCode: return p(1);
    case UniformIntegerDistCode:
    case UniformRealDistCode: return (p(1) + p(2)) * 0.5;
    // For example, p1 = 3, p2 = 4 and p3 = 1 give 4 / 2 + 1 = 3. A p1 of 1 or less has no finite
    // mean.
    case Pearson5DistCode: return p(1) > 1.0 ? p(2) / (p(1) - 1.0) + p(3) : UndefinedMean;
    // Here p2 must exceed 1. For example, p1 = 2, p2 = 3, p3 = 5 and p4 = 0 give 10 / 2 = 5.
    case Pearson6DistCode: return p(2) > 1.0 ? p(1) * p(3) / (p(2) - 1.0) + p(4) : UndefinedMean;
    case PoissonDistCode: return p(1);
    case TriangularDistCode: return (p(1) + p(2) + p(3)) / 3.0;
    case WeibullDistCode: {
        // A shape of 0 or below has no finite gamma value.
        if (!(p(1) > 0.0))
            return UndefinedMean;
        // The mean is p3 + p2 * GammaFunction((p1 + 1) / p1). For example, p1 = 0.5 gives an
        // argument of 3.
        const double g = GammaFunction((p(1) + 1.0) / p(1));
        // The negated test rejects a NaN result as well as any value above MaxGammaForMean.
        if (!(g <= MaxGammaForMean))
            return UndefinedMean;
        return p(3) + p(2) * g;
    }
    case EmpiricalDistCode: {
        if (params.empty())
            return UndefinedMean;
        // Averages every entry in the list, not just a counted prefix. For example, {2, 4, 9}
        // gives 5.
        double sum = 0.0;
        for (double v : params)
            sum += v;
        return sum / static_cast<double>(params.size());
    }
    case PointEstimateDistCode:
    // Point estimate and no repair yield NoMean, not the fallback, so ComputeMeans never copies
    // the failure mean into a repair that has no repair distribution.
    case NoRepairDistCode: return NoMean;
    default: return fallback;
    }
}

} // namespace kelvor
