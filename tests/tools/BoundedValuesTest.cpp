// Every number of the diagram and companion files that a dialog keeps within
// limits, read from a file just outside and just inside each limit. The file
// opens either way; the Simulate command's pipeline refuses the value just
// outside, before the options box, with the dialog's own message after the
// name of the element that holds it, and takes the value just inside, with
// which a short run ends without an internal error.

#include "engine/DiagramChecks.h"
#include "engine/HeadlessHost.h"
#include "engine/RunPipeline.h"
#include "files/DefFile.h"
#include "files/RBDFile.h"
#include "model/Document.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace kelvor {
namespace {

// start -> Own, Cold -> vote (1 of 2) -> Pooled -> Event -> end, two phases.
// Own has its own stock of spares, a logistics delay, degradation and a phase
// value; Cold is a member of the cold-standby pool CP that switches both ways;
// Pooled takes spares from SP and a crew from CREW and fails by empirical
// points. Each {slot} holds a value of the table's rows.
const char* const kDiagram = R"(Version4
Phases=       2
Blocks=       4
Nodes=        3
Links=        7
Pools=        3
Phase1  {phase1}
Phase2  {phase2}
/
-----------------------------BLOCK_DATA------------------------------
/
     ID________xPos___________yPos______isEvent___blockName
     1  12.5  87.5  0  Own
     2  12.5  62.5  0  Cold
     3  37.5  75.0  0  Pooled
     4  50.0  75.0  1  Event
/
Name______________In______Out___SysDep?
Own      1  1  1
Cold     1  1  1
Pooled   1  1  1
Event    1  1  0
/
Name_______FDist____#FParam___FStream____RDist____#RParam___RStream
Own      10  2  7  {ownRepairDist}  2  8
Cold     10  2  7  10  2  8
Pooled   16  3  7  10  2  8
Event    {eventDist}  1  9  18  1  9
/
Name______UsesRes?___#Res___ResourceName
Own      0  0  unnamed
Cold     0  0  unnamed
Pooled   1  {needed}  CREW
Event    0  0  unnamed
/
Name________InfSpares?_______ALDT_______SparingType___PoolName
Own      0  {ownDelay}   {ownSparing}    unnamed
Cold     0  {coldDelay}  Cold      CP
Pooled   0  2            Spare     SP
Event    1  0            {eventSparing}  unnamed
/
Name___________InitStock___NewSpares_____ArriveEvery___________EmerTime
Own      {stock}  {newSpares}  {arrival}  {emergency}
Cold     0  0  0  0
Pooled   0  0  0  0
Event    {eventStock}  {eventNew}  {eventArrival}  0
/
Name__________________FParam1_______________FParam2_______________FParam3_______________FParam4
Own      100  100
Cold     80  80
Pooled   {point}  120  150
Event    {probability}
/
Name__________________RParam1_______________RParam2_______________RParam3_______________RParam4
Own      10  10
Cold     20  20
Pooled   5  5
Event    0
/
Name________Phases?_______PhaseValues___->
Own      1  100  {stress}
Cold     0
Pooled   0
Event    1  2  {eventPhase}
/
Name___________Deg?_Factor___Auto?_AProb_______AutoTime____Man?______ManTime
Own      1  {factor}  1  1  0  0  0
Cold     0  1  1  {switchProb}  {autoTime}  1  {manualTime}
Pooled   0  1  1  1  0  0  0
Event    0  1  1  1  0  0  0
/
Name___________initCost______opCost_____repCost___spareCost
Own      {blockCost}  {operatingCost}  {repairCost}  {spareCost}
Cold     1  1  1  1
Pooled   1  1  1  12
Event    {eventCost}  {successCost}  {failureCost}  {eventSpareCost}
/
-----------------------------NODE_DATA------------------------------
/
____ID___Name______________________xPos________yPos______Type____k_____n____Out
     1  start  6.25  75  1  0  0  2
     2  vote   25.0  75  2  {k}  2  1
     3  end    62.5  75  3  1  1  0
/
Name________Phases?_______PhaseValues___->
start    0
vote     1  1  {phaseK}
end      0
/
-----------------------------LINK_DATA------------------------------
/
____ID___FromType___FromID_______ToType_____ToID
     1  Node   1  Block  1
     2  Node   1  Block  2
     3  Block  1  Node   2
     4  Block  2  Node   2
     5  Node   2  Block  3
     6  Block  3  Block  4
     7  Block  4  Node   3
/
-----------------------------POOL_DATA------------------------------
/
PoolType___InitStock___NumNew___ArriveEvery______EmergOrder___SpareCost____PoolName
SparePool  {spUnits}  {spNew}  {spArrival}  {spEmergency}  {spCost}  SP
ColdPool   {cpUnits}  0  {cpArrival}  {cpEmergency}  1  CP
Resource   {crewUnits}  0  {crewArrival}  {crewEmergency}  {crewCost}  CREW
)";

// The template block, then the stored run settings: stop rule, stop value,
// statistics start, runs, time slice, no animation.
const char* const kCompanion =
    "Version4 unnamed unnamed unnamed Infinite   1  1  0  0  1  0  0  0  4    2   9   7    2"
    "   9     0       0      1  720 24 0 1 0 1 1 1 1 1 1  100 0  10 2 Face \r\n"
    "oldFrozenBoolean {rule} {stop} {start} {runs} {slice} scientific  7  8  9 10     0"
    "      24.000000       0.000000      80.000000     0       0.000000       1.000000     0";

const std::map<std::string, std::string> kDefaults = {
    {"phase1", "250"},      {"phase2", "500"},       {"needed", "1"},
    {"ownDelay", "1"},      {"coldDelay", "0"},      {"stock", "1"},
    {"newSpares", "1"},     {"arrival", "500"},      {"emergency", "24"},
    {"point", "90"},        {"probability", "0.9"},  {"stress", "100"},
    {"eventPhase", "1"},    {"factor", "1.1"},       {"switchProb", "0.9"},
    {"autoTime", "0.5"},    {"manualTime", "4"},     {"blockCost", "1"},
    {"operatingCost", "2"}, {"repairCost", "3"},     {"spareCost", "4"},
    {"eventCost", "100"},   {"successCost", "5"},    {"failureCost", "7"},
    {"k", "1"},             {"phaseK", "2"},         {"spUnits", "3"},
    {"spNew", "1"},         {"spArrival", "720"},    {"spEmergency", "24"},
    {"spCost", "12"},       {"cpUnits", "2"},        {"crewUnits", "2"},
    {"crewCost", "50"},     {"rule", "TimeSim"},     {"stop", "1000"},
    {"start", "0"},         {"runs", "1"},           {"slice", "1"},
    {"ownSparing", "Custom"}, {"eventSparing", "Infinite"}, {"eventStock", "0"},
    {"eventNew", "0"},      {"eventArrival", "0"},   {"eventSpareCost", "0"},
    {"eventDist", "17"},    {"cpArrival", "0"},      {"cpEmergency", "0"},
    {"crewArrival", "0"},   {"crewEmergency", "0"},  {"ownRepairDist", "10"},
};

using Slots = std::map<std::string, std::string>;

std::string Fill(std::string text, const Slots& values)
{
    for (;;) {
        const std::size_t open = text.find('{');
        if (open == std::string::npos)
            return text;
        const std::size_t close = text.find('}', open);
        const std::string slot = text.substr(open + 1, close - open - 1);
        const auto given = values.find(slot);
        const std::string& value =
            given != values.end() ? given->second : kDefaults.at(slot);
        text.replace(open, close - open + 1, value);
    }
}

// The options box as it opens, taken at once; refused options end the
// pipeline, as in the headless driver.
class TakeAsOpened : public RunQuestions {
public:
    int OptionsAsked = 0;
    DialogPick AskGoodPaths(RBDNodeObj&, double&, bool) override { return DialogPick::Cancel; }
    DialogPick AskRunOptions(RunOptionsRecord&) override
    {
        ++OptionsAsked;
        return DialogPick::OK;
    }
    bool AsksAgain() const override { return false; }
};

struct Row {
    const char* field;
    const char* slot;
    const char* outside;
    const char* inside;
    std::vector<std::string> messages;
    Slots others = {}; // other slots that both values need
    bool runs = true;  // false: the value inside takes too long to run
    // Where the value outside stops the pipeline: the options box's own
    // values stop it there, all others before it.
    PipelineStep step = PipelineStep::RunInputs;
};

const std::string kTail = "!     ";

std::string Own(const std::string& m) { return "Block 'Own': " + m; }
std::string Cold(const std::string& m) { return "Block 'Cold': " + m; }
std::string Pooled(const std::string& m) { return "Block 'Pooled': " + m; }
std::string Event(const std::string& m) { return "Block 'Event': " + m; }
std::string Pool(const std::string& name, const std::string& m)
{
    return "Pool '" + name + "': " + m;
}

const std::string kDelay =
    "Average logistics delay time must be between 0 and 999,999,999.999999" + kTail;
const std::string kBlockCost = "Cost of block must be between 0 and 999,999,999" + kTail;
const std::string kOperatingCost =
    "Cost to operate block must be between 0 and 999,999,999" + kTail;
const std::string kRepairCost = "Cost to repair block must be between 0 and 999,999,999" + kTail;
const std::string kSpareCost =
    "Cost of providing a spare for this block must be between 0 and 999,999,999" + kTail;
const std::string kStock = "Initial stock must be between 0 and 999,999,999" + kTail;
const std::string kNewSpares = "New spares value must be between 0 and 99,999" + kTail;
const std::string kArrival =
    "Arrival rate value must be between 0 and 999,999,999.999999" + kTail;
const std::string kEmergency =
    "Emergency spare delay value must between 0 and 999,999,999.999999" + kTail;
const std::string kDegradation =
    "Block degradation factor must be greater than 0 and less than 999,999,999.999" + kTail;
const std::string kStress = "Stress value must be between 0 and 9999" + kTail;
const std::string kSwitchProb = "Auto switch probability must be between 0 and 1" + kTail;
const std::string kAutoTime = "Auto switch time must be between 0 and 999,999,999.999999" + kTail;
const std::string kManualTime =
    "Manual switch time must be between 0 and 999,999,999.999999" + kTail;
const std::string kBeyondPool = "Resource pool has less total items than requested by block!";
const std::string kPoint = "Data point must be between 0 and 999,999,999.999999" + kTail;
const std::string kProbability = "Success probability must be between 0 and 1" + kTail;
const std::string kEventDist = "An event's distribution must be Point Estimate" + kTail;
const std::string kRepairDist = "Repair distribution must not be Point Estimate" + kTail;
const std::string kEventCost = "Initial cost must be between 0 and 999,999,999" + kTail;
const std::string kSuccessCost = "Cost per success must be between 0 and 999,999,999" + kTail;
const std::string kFailureCost = "Cost per failure must be between 0 and 999,999,999" + kTail;
const std::string kEventPhase =
    "An event's phase value must be 2 (Fire), 1 (Prior), -1 (Cut) or 0 (Link)" + kTail;
const std::string kPhaseStep =
    "Phase time must be at least 0.000001 greater than the previous phase end time" + kTail;
const std::string kPoolCost = "The cost per spare must be between 0 and 999,999,999" + kTail;
const std::string kPoolStock = "The initial stock level must be between 0 and 999,999,999" + kTail;
const std::string kPoolNew = "The number of new spares must be between 1 and 99,999" + kTail;
const std::string kPoolArrival =
    "The new spares arrival rate must be between 0.000001 and 999,999,999.999999" + kTail;
const std::string kPoolEmergency =
    "The time to receive an emergency spare must be between 0.000001 and 999,999,999.999999" +
    kTail;
const std::string kColdUnits =
    "The number of cold standby components must be between 1 and 999,999,999" + kTail;
const std::string kCrewUnits = "The number of resources must be between 1 and 999,999,999" + kTail;
const std::string kGoodPaths = "Good paths of node 'vote' must be between 1 and 2" + kTail;
const std::string kPhaseK =
    "Phase 2: The k value for node 'vote' must be between 0 and 2" + kTail;

const Row kRows[] = {
    // The phase dialog: each end at least 0.000001 after the one before.
    {"phase 1 end, above 0", "phase1", "1e-7", "0.000001", {"Phase 1: " + kPhaseStep}},
    {"phase 1 end at 0", "phase1", "0", "0.000001", {"Phase 1: " + kPhaseStep}},
    {"phase 2 end, after phase 1", "phase2", "250.0000004", "250.000001",
     {"Phase 2: " + kPhaseStep}},
    // Compared as typed, not rounded to the six decimals the dialog shows.
    {"phase 1 end, less than 0.000001 after 0", "phase1", "0.0000006", "0.000001",
     {"Phase 1: " + kPhaseStep}},
    {"phase 2 end, less than 0.000001 after phase 1", "phase2", "250.0000008", "250.000001",
     {"Phase 2: " + kPhaseStep}},
    {"phase 2 end, falling", "phase2", "-20", "250.000001", {"Phase 2: " + kPhaseStep}},
    // Short of 0.000001 by no more than the rounding of the typed times to
    // binary, where that is small and where one unit in the last place is
    // about 0.00000012.
    {"phase 2 end, 0.000001 after phase 1 as typed", "phase2", "0.3000009", "0.300001",
     {"Phase 2: " + kPhaseStep}, {{"phase1", "0.3"}}},
    {"phase 2 end, 0.000001 after a late phase 1 as typed", "phase2", "999999999.0000008",
     "999999999.000001", {"Phase 2: " + kPhaseStep}, {{"phase1", "999999999"}}},
    {"phase 2 end, latest", "phase2", "1000000000", "999999999.999999",
     {"Phase 2: Phase time must be between 250.000000 and 999,999,999.999999" + kTail}},
    // The block dialog, in its order.
    {"own stock", "stock", "-1", "0", {Own(kStock)}},
    {"own stock, largest", "stock", "1000000000", "999999999", {Own(kStock)}},
    {"new spares", "newSpares", "-1", "0", {Own(kNewSpares)}},
    {"new spares, most", "newSpares", "100000", "99999", {Own(kNewSpares)}},
    {"arrival interval", "arrival", "-0.000001", "0", {Own(kArrival)}},
    {"arrival interval, longest", "arrival", "1000000000", "999999999.999999", {Own(kArrival)}},
    {"emergency time", "emergency", "-0.000001", "0", {Own(kEmergency)}},
    {"emergency time, longest", "emergency", "1000000000", "999999999.999999",
     {Own(kEmergency)}},
    {"logistics delay", "ownDelay", "-0.000001", "0", {Own(kDelay)}},
    {"logistics delay, longest", "ownDelay", "1000000000", "999999999.999999", {Own(kDelay)}},
    {"logistics delay of a cold-pool member", "coldDelay", "-0.000001", "0", {Cold(kDelay)}},
    {"switch probability", "switchProb", "-0.000001", "0", {Cold(kSwitchProb)}},
    {"switch probability, most", "switchProb", "1.000001", "1", {Cold(kSwitchProb)}},
    {"automatic switch time", "autoTime", "-0.000001", "0", {Cold(kAutoTime)}},
    {"automatic switch time, longest", "autoTime", "1000000000", "999999999.999999",
     {Cold(kAutoTime)}},
    {"manual switch time", "manualTime", "-0.000001", "0", {Cold(kManualTime)}},
    {"manual switch time, longest", "manualTime", "1000000000", "999999999.999999",
     {Cold(kManualTime)}},
    {"resources needed", "needed", "0", "1",
     {Pooled("Block can only use between 1 and 2 resources" + kTail)}},
    {"resources needed, beyond the pool", "needed", "3", "2", {Pooled(kBeyondPool)}},
    {"degradation factor", "factor", "0.000999", "0.001", {Own(kDegradation)}},
    {"degradation factor, largest", "factor", "999999999.9991", "999999999.999",
     {Own(kDegradation)}},
    {"cost of a block", "blockCost", "-0.000001", "0", {Own(kBlockCost)}},
    {"cost of a block, largest", "blockCost", "999999999.000001", "999999999", {Own(kBlockCost)}},
    {"operating cost", "operatingCost", "-0.000001", "0", {Own(kOperatingCost)}},
    {"operating cost, largest", "operatingCost", "999999999.000001", "999999999",
     {Own(kOperatingCost)}},
    {"repair cost", "repairCost", "-0.000001", "0", {Own(kRepairCost)}},
    {"repair cost, largest", "repairCost", "999999999.000001", "999999999", {Own(kRepairCost)}},
    {"spare cost", "spareCost", "-0.000001", "0", {Own(kSpareCost)}},
    {"spare cost, largest", "spareCost", "999999999.000001", "999999999", {Own(kSpareCost)}},
    // No dialog offers a repair drawn from a success probability; "[None]" is
    // no repair.
    {"repair distribution", "ownRepairDist", "17", "18", {Own(kRepairDist)}},
    // A block with unlimited spares is charged for the new spares of each
    // repair.
    {"new spares of a block with unlimited spares", "newSpares", "-1", "0", {Own(kNewSpares)},
     {{"ownSparing", "Infinite"}}},
    {"new spares of a block with unlimited spares, most", "newSpares", "100000", "99999",
     {Own(kNewSpares)}, {{"ownSparing", "Infinite"}}},
    // The empirical data dialog and its data files.
    {"empirical point", "point", "-0.000001", "0", {"Block 'Pooled', failure point 1: " + kPoint}},
    {"empirical point, largest", "point", "1000000000", "999999999.999999",
     {"Block 'Pooled', failure point 1: " + kPoint}},
    // The event dialog.
    {"success probability", "probability", "-0.000001", "0", {Event(kProbability)}},
    {"success probability, most", "probability", "1.000001", "1", {Event(kProbability)}},
    {"initial cost of an event", "eventCost", "-0.000001", "0", {Event(kEventCost)}},
    {"initial cost of an event, largest", "eventCost", "999999999.000001", "999999999",
     {Event(kEventCost)}},
    {"cost per success", "successCost", "-0.000001", "0", {Event(kSuccessCost)}},
    {"cost per success, largest", "successCost", "999999999.000001", "999999999",
     {Event(kSuccessCost)}},
    {"cost per failure", "failureCost", "-0.000001", "0", {Event(kFailureCost)}},
    {"cost per failure, largest", "failureCost", "999999999.000001", "999999999",
     {Event(kFailureCost)}},
    // The event dialog gives an event no spares; a file may give it a stock
    // of its own, which a run fills and pays for as a block's.
    {"initial stock of an event", "eventStock", "-5", "0", {Event(kStock)},
     {{"eventSparing", "Custom"}}},
    {"new spares of an event", "eventNew", "-5", "0", {Event(kNewSpares)},
     {{"eventSparing", "Custom"}, {"eventStock", "3"}, {"eventArrival", "10"}}},
    {"arrival interval of an event's spares", "eventArrival", "-0.000001", "0",
     {Event(kArrival)}, {{"eventSparing", "Custom"}, {"eventNew", "1"}}},
    {"spare cost of an event", "eventSpareCost", "-0.000001", "0", {Event(kSpareCost)},
     {{"eventSparing", "Custom"}, {"eventNew", "1"}, {"eventArrival", "10"}}},
    // An event draws its success, as its dialog stores it.
    {"distribution of an event", "eventDist", "16", "17", {Event(kEventDist)}},
    // The phase dialog's tables.
    {"block phase value", "stress", "-2", "-1", {"Block 'Own', phase 2: " + kStress}},
    {"block phase value, most stress", "stress", "999901", "999900",
     {"Block 'Own', phase 2: " + kStress}},
    {"event phase value", "eventPhase", "-2", "-1", {"Block 'Event', phase 2: " + kEventPhase}},
    {"event phase value, fire", "eventPhase", "3", "2", {"Block 'Event', phase 2: " + kEventPhase}},
    {"node phase k", "phaseK", "-1", "0", {kPhaseK}},
    {"node phase k, all inputs", "phaseK", "3", "2", {kPhaseK}},
    // The node dialog. A k below 1 is no k yet: Simulate asks for it, and the
    // headless driver, which cannot ask, refuses the diagram.
    {"node k", "k", "-1", "1",
     {"Node 'vote' has 2 paths connecting into it and no number of good paths set" + kTail}, {},
     true, PipelineStep::GoodPaths},
    {"node k, all inputs", "k", "3", "2", {kGoodPaths}},
    // The pools dialog. A spare pool's cost is also the spare cost of its blocks.
    {"spare pool stock", "spUnits", "-1", "0", {Pool("SP", kPoolStock)}},
    {"spare pool stock, largest", "spUnits", "1000000000", "999999999", {Pool("SP", kPoolStock)}},
    {"spare pool new spares", "spNew", "-1", "0", {Pool("SP", kPoolNew)}},
    {"spare pool new spares, most", "spNew", "100000", "99999", {Pool("SP", kPoolNew)}},
    {"spare pool arrival interval", "spArrival", "-0.000001", "0", {Pool("SP", kPoolArrival)}},
    {"spare pool arrival interval, shortest", "spArrival", "0.0000009", "0.000001",
     {Pool("SP", kPoolArrival)}},
    {"spare pool arrival interval, longest", "spArrival", "1000000000", "999999999.999999",
     {Pool("SP", kPoolArrival)}},
    {"spare pool emergency time", "spEmergency", "-0.000001", "0",
     {Pool("SP", kPoolEmergency)}},
    {"spare pool emergency time, shortest", "spEmergency", "0.0000009", "0.000001",
     {Pool("SP", kPoolEmergency)}},
    {"spare pool emergency time, longest", "spEmergency", "1000000000", "999999999.999999",
     {Pool("SP", kPoolEmergency)}},
    {"spare pool cost", "spCost", "-0.000001", "0", {Pooled(kSpareCost), Pool("SP", kPoolCost)}},
    {"spare pool cost, largest", "spCost", "999999999.000001", "999999999",
     {Pooled(kSpareCost), Pool("SP", kPoolCost)}},
    {"cold standbys", "cpUnits", "0", "1", {Pool("CP", kColdUnits)}},
    {"cold standbys, most", "cpUnits", "1000000000", "999999999", {Pool("CP", kColdUnits)}},
    {"resources", "crewUnits", "0", "1", {Pooled(kBeyondPool), Pool("CREW", kCrewUnits)}},
    {"resources, most", "crewUnits", "1000000000", "999999999", {Pool("CREW", kCrewUnits)}},
    {"resource pool cost", "crewCost", "-0.000001", "0", {Pool("CREW", kPoolCost)}},
    {"resource pool cost, largest", "crewCost", "999999999.000001", "999999999",
     {Pool("CREW", kPoolCost)}},
    // The dialog stores no arrivals or orders for cold-standby and resource
    // pools; a file may give them a spare pool's.
    {"cold pool arrival interval", "cpArrival", "-0.000001", "0", {Pool("CP", kPoolArrival)}},
    {"cold pool arrival interval, shortest", "cpArrival", "0.0000009", "0.000001",
     {Pool("CP", kPoolArrival)}},
    {"cold pool emergency time", "cpEmergency", "-0.000001", "0", {Pool("CP", kPoolEmergency)}},
    {"cold pool emergency time, longest", "cpEmergency", "1000000000", "999999999.999999",
     {Pool("CP", kPoolEmergency)}},
    {"resource pool arrival interval", "crewArrival", "-0.000001", "0",
     {Pool("CREW", kPoolArrival)}},
    {"resource pool arrival interval, longest", "crewArrival", "1000000000", "999999999.999999",
     {Pool("CREW", kPoolArrival)}},
    {"resource pool emergency time", "crewEmergency", "-0.000001", "0",
     {Pool("CREW", kPoolEmergency)}},
    {"resource pool emergency time, shortest", "crewEmergency", "0.0000009", "0.000001",
     {Pool("CREW", kPoolEmergency)}},
    // The companion file's run settings, checked by the options box.
    {"runs", "runs", "0", "1", {"Number of runs must be between 1 and 999,999,999" + kTail}},
    {"runs, most", "runs", "1000000000", "999999999",
     {"Number of runs must be between 1 and 999,999,999" + kTail}, {}, false},
    {"stop time", "stop", "0.0000009", "0.000001",
     {"Stop simulation time must be between 0.000001 and 999,999,999.999999" + kTail}},
    {"stop time, latest", "stop", "1000000000", "999999999.999999",
     {"Stop simulation time must be between 0.000001 and 999,999,999.999999" + kTail}, {},
     false},
    {"statistics start time", "start", "-0.000001", "0",
     {"Start statistics time must be between 0 and 999,999,999.999998" + kTail}},
    {"statistics start time, before the stop", "start", "100", "99.999999",
     {"Start statistics time must be less than stop simulation time" + kTail}, {{"stop", "100"}}},
    {"statistics start time, latest", "start", "999999999.999999", "999999999.999998",
     {"Start statistics time must be between 0 and 999,999,999.999998" + kTail,
      "Start statistics time must be less than stop simulation time" + kTail},
     {{"stop", "999999999.999999"}}, false},
    {"stop failures", "stop", "0", "1",
     {"Stop simulation failure must be between 1 and 999,999,999" + kTail,
      "Start statistics failure must be less than stop simulation failure" + kTail},
     {{"rule", "FailSim"}}},
    {"stop failures, most", "stop", "1000000000", "999999999",
     {"Stop simulation failure must be between 1 and 999,999,999" + kTail},
     {{"rule", "FailSim"}}, false},
    {"statistics start failures", "start", "-1", "0",
     {"Start statisics failure must be between 0 and 999,999,998" + kTail},
     {{"rule", "FailSim"}, {"stop", "2"}}},
    {"statistics start failures, latest", "start", "999999999", "999999998",
     {"Start statisics failure must be between 0 and 999,999,998" + kTail,
      "Start statistics failure must be less than stop simulation failure" + kTail},
     {{"rule", "FailSim"}, {"stop", "999999999"}}, false},
    {"time slice", "slice", "0.0000009", "0.000001",
     {"Time slice must be between 0.000001 and 10,000,000" + kTail}},
    {"time slice, longest", "slice", "10000000.000001", "10000000",
     {"Time slice must be between 0.000001 and 10,000,000" + kTail}},
};

// The stored run settings, which the options box shows and checks.
const std::set<std::string> kOptionSlots = {"runs", "stop", "start", "slice"};

struct Prepared {
    Document doc;
    HeadlessHost host;
    TakeAsOpened questions;
    RunPreparation run;
};

// Opens the two files' texts into `doc`; false, with a failure, when they do
// not open.
bool Open(Document& doc, const std::string& companion, const std::string& diagram)
{
    const DiagramOpenResult opened = ReadRBDTexts(doc, companion, diagram, "/m/", "BOUNDS.RBD");
    EXPECT_EQ(opened.status, DiagramOpenStatus::Opened)
        << (opened.alertLines.empty() ? "" : opened.alertLines.back());
    return opened.status == DiagramOpenStatus::Opened;
}

// Opens the two files' texts and prepares a simulation of them.
void Prepare(Prepared& p, const std::string& companion, const std::string& diagram)
{
    if (!Open(p.doc, companion, diagram))
        return;
    p.doc.Alerts = &p.host;
    std::ostringstream diagnostics;
    p.run = PrepareSimulation(p.doc, p.host, p.questions, diagnostics);
}

// Reads the two files with `value` in `slot` and prepares a simulation of them.
void Prepare(Prepared& p, const Row& row, const char* value)
{
    Slots slots = row.others;
    slots[row.slot] = value;
    Prepare(p, Fill(kCompanion, slots), Fill(kDiagram, slots));
}

TEST(BoundedValues, RefusedJustOutsideTheDialogsLimitsAndRunJustInside)
{
    for (const Row& row : kRows) {
        SCOPED_TRACE(row.field);
        {
            SCOPED_TRACE(std::string("outside: ") + row.outside);
            Prepared p;
            Prepare(p, row, row.outside);
            EXPECT_FALSE(p.run.Prepared());
            std::vector<std::string> told = p.run.Messages;
            for (const RBDNodeObj* node : p.run.GoodPathNodes)
                told.push_back(OpenGoodPathsMessage(*node));
            EXPECT_EQ(told, row.messages);
            const bool option = kOptionSlots.count(row.slot) != 0;
            EXPECT_EQ(p.run.StoppedAt, option ? PipelineStep::Options : row.step);
            EXPECT_EQ(p.questions.OptionsAsked, option ? 1 : 0);
        }
        {
            SCOPED_TRACE(std::string("inside: ") + row.inside);
            Prepared p;
            Prepare(p, row, row.inside);
            ASSERT_TRUE(p.run.Prepared()) << ::testing::PrintToString(p.run.Messages);
            if (!row.runs)
                continue;
            bool ran = false;
            EXPECT_NO_THROW(ran = p.run.Run->Run());
            EXPECT_TRUE(ran);
            EXPECT_TRUE(p.run.Run->Sim().FinalResultsTable);
            EXPECT_TRUE(p.host.Alerts.empty()) << ::testing::PrintToString(p.host.AlertTexts());
        }
    }
}

// A phase that ends 0.0004 after the one before it, as the phase dialog takes
// it, is still that long once the diagram is saved and opened again.
TEST(BoundedValues, APhaseEndCloseToTheOneBeforeKeepsItsStepThroughASave)
{
    const Slots slots = {{"phase1", "3"}, {"phase2", "3.0004"}};
    Document typed;
    ASSERT_TRUE(Open(typed, Fill(kCompanion, slots), Fill(kDiagram, slots)));
    Prepared p;
    Prepare(p, DefFileText(typed), DiagramFileText(typed));
    EXPECT_EQ(p.doc.PhaseEndTimes, (std::vector<double>{3.0, 3.0004}));
    EXPECT_TRUE(p.run.Prepared()) << ::testing::PrintToString(p.run.Messages);
}

} // namespace
} // namespace kelvor
