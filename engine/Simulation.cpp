// The run state of one simulation: construction, element lookups, the event
// log line, the generators by stream, scheduling by name and the requests of
// the simulation menu.

#include "engine/Simulation.h"

#include "platform/text/NumberText.h"

#include <algorithm>
#include <stdexcept>
#include <string_view>

namespace kelvor {

namespace {

constexpr std::size_t kTimeColumn = 12;
constexpr std::size_t kNameColumn = 20;

// The first system stream; streams 7..10 are SystemGen1..4.
constexpr int kFirstSystemStream = 7;
constexpr int kLastSystemStream = 10;

[[noreturn]] void UnknownMethod(std::string_view owner, std::string_view method)
{
    sim::Fatal(std::string(owner) + " has no method \"" + std::string(method) +
               "\" to schedule.");
}

} // namespace

// ---- RepeatAlertFilter ------------------------------------------------------------------

int RepeatAlertFilter::ShowAlert(const std::vector<std::string>& lines, bool offerCancel,
                                 bool yesNo, bool isError)
{
    if (std::find(shown_.begin(), shown_.end(), lines) != shown_.end())
        return 1;
    shown_.push_back(lines);
    return target_.ShowAlert(lines, offerCancel, yesNo, isError);
}

// ---- Simulation ----------------------------------------------------------------------------

Simulation::Simulation(Document& doc, EngineHost& host, SystemStatistics& systemStats)
    : Doc(doc), Host(host), SysStats(systemStats), DrawAlerts(host)
{
    Kernel.SetStepHook([this](double dueTime) { Host.Step(dueTime); });
}

Simulation::~Simulation()
{
    // The kernel outlives nothing that waits on it: drop the run objects first.
    SimChooser.reset();
    PoolObjects.clear();
    BlockSpareStock.clear();
    BlockPhaseTriggers.clear();
    SystemUpTrigger.reset();
    SimSystem.reset();
}

RBDBlockObj& Simulation::Block(int id) const
{
    RBDBlockObj* b = id >= 1 ? Doc.FindBlock(id) : nullptr;
    if (!b)
        throw std::logic_error("no block " + std::to_string(id) + " in the diagram");
    return *b;
}

RBDNodeObj* Simulation::FindRunNode(int id) const
{
    return PathState.NodesById.empty() ? Doc.FindNode(id) : PathState.NodeById(id);
}

RBDNodeObj& Simulation::Node(int id) const
{
    RBDNodeObj* n = FindRunNode(id);
    if (!n)
        throw std::logic_error("no node " + std::to_string(id) + " in the diagram");
    return *n;
}

RandomGenObj& Simulation::FailureGen(const RBDBlockObj& block)
{
    const int stream = block.FailureStream;
    if (stream >= kFirstSystemStream && stream <= kLastSystemStream)
        return *SystemGens[static_cast<std::size_t>(stream - kFirstSystemStream)];
    auto& gen = RunPathState::Entry(BlockFailureGens, block.Id, "failure generator of block");
    if (!gen)
        throw std::logic_error("block " + block.BlockName + " has no failure generator");
    return *gen;
}

RandomGenObj& Simulation::RepairGen(const RBDBlockObj& block)
{
    const int stream = block.RepairStream;
    if (stream >= kFirstSystemStream && stream <= kLastSystemStream)
        return *SystemGens[static_cast<std::size_t>(stream - kFirstSystemStream)];
    auto& gen = RunPathState::Entry(BlockRepairGens, block.Id, "repair generator of block");
    if (!gen)
        throw std::logic_error("block " + block.BlockName + " has no repair generator");
    return *gen;
}

// ---- the event log ----------------------------------------------------------------------------

const char* Simulation::SystemColourWord() const
{
    switch (SimSystem ? SimSystem->Status : -1) {
    case 0: return "Green";
    case 1: return "Yellow";
    case 2: return "Red";
    default: return "";
    }
}

void Simulation::LogLine(const std::string& name, const std::string& message, bool withSystem)
{
    if (!Options.EventLogOn)
        return;
    std::string line;
    line.reserve(kTimeColumn + kNameColumn + message.size() + 24);
    // Time with six decimals, padded with blanks or cut to its column.
    text::AppendReal(line, Kernel.SimTime(), 0, 6);
    line.resize(kTimeColumn, ' ');
    line.append(name, 0, kNameColumn);
    line.resize(kTimeColumn + kNameColumn, ' ');
    line += message;
    if (withSystem) {
        line += "  System=";
        line += SystemColourWord();
    }
    line += text::kLineEnd;
    Files.EventLogFile.Write(line);
}

// ---- scheduling by name ------------------------------------------------------------------------

void Simulation::TellBlock(RBDBlockObj& b, const char* method, double delay)
{
    RBDBlockObj* block = &b;
    const std::string_view name(method);
    if (name == "Operate")
        Kernel.TellMethod(block, "Operate", delay, [this, block] { return Operate(*block); });
    else if (name == "OperateWithColdStandbys")
        Kernel.TellMethod(block, "OperateWithColdStandbys", delay,
                          [this, block] { return OperateWithColdStandbys(*block); });
    else if (name == "RepairCold")
        Kernel.TellMethod(block, "RepairCold", delay,
                          [this, block] { return RepairCold(*block); });
    else if (name == "ConductEvent")
        Kernel.TellMethod(block, "ConductEvent", delay,
                          [this, block] { return ConductEvent(*block); });
    else if (name == "GenerateSpares")
        Kernel.TellMethod(block, "GenerateSpares", delay,
                          [this, block] { return GenerateSpares(*block); });
    else if (name == "OrderASpare")
        Kernel.TellMethod(block, "OrderASpare", delay,
                          [this, block] { return OrderASpare(*block); });
    else
        UnknownMethod("A block", name);
}

void Simulation::TellSystem(const char* method, double delay)
{
    SystemObj* system = SimSystem.get();
    if (!system)
        throw std::logic_error("no system object to schedule \"" + std::string(method) + "\" on");
    const std::string_view name(method);
    if (name == "ResetAllStatistics") {
        Kernel.TellMethod(system, "ResetAllStatistics", delay,
                          [system] { return system->ResetAllStatistics(); });
    } else if (name == "GenerateAoPlotData") {
        Kernel.TellMethod(system, "GenerateAoPlotData", delay,
                          [system] { return system->GenerateAoPlotData(); });
    } else if (name == "UpdateSimStatus") {
        const double runLength = RunStopValue;
        Kernel.TellMethod(system, "UpdateSimStatus", delay,
                          [system, runLength] { return system->UpdateSimStatus(runLength); });
    } else if (name == "ControlPhaseChanges") {
        Kernel.TellMethod(system, "ControlPhaseChanges", delay,
                          [system] { return system->ControlPhaseChanges(); });
    } else {
        // "EndSimulation" and "CallEndSimulation" take arguments.
        UnknownMethod("The system object", name);
    }
}

void Simulation::TellCallEndSimulation(double delay, bool endedEarly, bool resultsWanted)
{
    SystemObj* system = SimSystem.get();
    if (!system)
        throw std::logic_error("no system object to end the run");
    Kernel.TellMethod(system, "CallEndSimulation", delay, [system, endedEarly, resultsWanted] {
        return system->CallEndSimulation(endedEarly, resultsWanted);
    });
}

void Simulation::TellPool(int poolIndex, const char* method, double delay)
{
    PoolObj* pool = RunPathState::Entry(PoolObjects, poolIndex, "run-time pool").get();
    if (!pool)
        throw std::logic_error("pool " + std::to_string(poolIndex) + " has no run-time units");
    const std::string_view name(method);
    if (name == "GenerateSpares")
        Kernel.TellMethod(pool, "GenerateSpares", delay,
                          [pool, poolIndex] { return pool->GenerateSpares(poolIndex); });
    else if (name == "OrderASpare")
        Kernel.TellMethod(pool, "OrderASpare", delay,
                          [pool, poolIndex] { return pool->OrderASpare(poolIndex); });
    else
        UnknownMethod("A pool", name);
}

// ---- requests of the simulation menu -----------------------------------------------------------

void Simulation::RequestEarlyEnd()
{
    if (!SimSystem || !Kernel.Running())
        return;
    ResultsAvailable = 1;
    TellCallEndSimulation(0.0, true, true);
}

void Simulation::RequestAbort()
{
    if (!SimSystem || !Kernel.Running())
        return;
    SimAbortRequested = 1;
    ResultsAvailable = 0;
    TellCallEndSimulation(0.0, true, false);
}

void Simulation::SetSimEnded(bool ended)
{
    SimEnded = ended ? 1 : 0;
    PathState.SimEnded = ended;
}

} // namespace kelvor
