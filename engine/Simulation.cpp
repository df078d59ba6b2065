// The run state of one simulation: construction, element lookups, the event
// log line, the generators by stream, scheduling by name and the requests of
// the simulation menu.

#include "engine/Simulation.h"

#include "engine/Reports.h"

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

namespace {

// Where the fields a run reads at every event lie within an element: from
// the element's run-time fields to the block's parameter lists, or to the
// node's list of in-links.
struct HotLines {
    std::uintptr_t begin = 0, end = 0;
    template <class Element, class Last>
    HotLines(const Element& e, const Last& last)
    {
        const auto at = [&e](const void* field) {
            return reinterpret_cast<std::uintptr_t>(field) - reinterpret_cast<std::uintptr_t>(&e);
        };
        begin = at(&e.InLinks);
        end = at(&last) + sizeof(Last);
    }
    void Prefetch(const void* element) const
    {
        const auto base = reinterpret_cast<std::uintptr_t>(element);
        for (std::uintptr_t at = (base + begin) & ~std::uintptr_t(63); at < base + end; at += 64)
            __builtin_prefetch(reinterpret_cast<const void*>(at));
    }
};

// The kernel's hint for the activity due next: a block's run-time lines and
// those of the node it feeds. The object may also be the system or a pool; a
// prefetch never faults, so lines past a smaller object cost nothing but the
// asking.
void PrefetchBlockLines(const void* object, const void* companion)
{
    static const RBDBlockObj block;
    static const HotLines blockLines(block, block.RepairParams);
    static const RBDNodeObj node;
    static const HotLines nodeLines(node, node.InLinkList);
    blockLines.Prefetch(object);
    if (companion)
        nodeLines.Prefetch(companion);
}

} // namespace

Simulation::Simulation(Document& doc, EngineHost& host, SystemStatistics& systemStats)
    : Doc(doc), Host(host), SysStats(systemStats), DrawAlerts(host)
{
    Kernel.SetStepHook([this](double dueTime) { Host.Step(dueTime); });
    Kernel.SetPrefetchHint(&PrefetchBlockLines);
}

Simulation::~Simulation()
{
    // The kernel outlives nothing that waits on it: drop the run objects first.
    SimChooser.reset();
    PoolObjects.clear();
    BlockRuns.clear();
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

Simulation::BlockRun& Simulation::RunOf(const RBDBlockObj& b)
{
    if (b.Id < 1)
        throw std::logic_error("block " + b.BlockName + " has no number");
    return RunOf(b.Id);
}

Simulation::BlockRun& Simulation::RunOf(int id)
{
    if (id < 1)
        throw std::logic_error("no block " + std::to_string(id) + " in the diagram");
    const auto at = static_cast<std::size_t>(id - 1);
    if (BlockRuns.size() <= at) {
        const auto blocks = static_cast<std::size_t>(std::max(Doc.NumBlocks, 0));
        BlockRuns.resize(std::max(at + 1, blocks));
    }
    return BlockRuns[at];
}

sim::TriggerObj& Simulation::PhaseTrigger(const RBDBlockObj& b, const char* missing)
{
    auto& trigger = RunOf(b).PhaseTrigger;
    if (!trigger)
        throw std::logic_error((b.IsEvent ? "event " : "block ") + b.BlockName + missing);
    return *trigger;
}

RandomGenObj& Simulation::FailureGen(const RBDBlockObj& block)
{
    const int stream = block.FailureStream;
    if (stream >= kFirstSystemStream && stream <= kLastSystemStream)
        return *SystemGens[static_cast<std::size_t>(stream - kFirstSystemStream)];
    auto& gen = RunOf(block).FailureGen;
    if (!gen)
        throw std::logic_error("block " + block.BlockName + " has no failure generator");
    return *gen;
}

RandomGenObj& Simulation::RepairGen(const RBDBlockObj& block)
{
    const int stream = block.RepairStream;
    if (stream >= kFirstSystemStream && stream <= kLastSystemStream)
        return *SystemGens[static_cast<std::size_t>(stream - kFirstSystemStream)];
    auto& gen = RunOf(block).RepairGen;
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
    // The name cut by characters, never inside one, and made printable.
    AppendNameColumn(line, name, kNameColumn);
    line += message;
    if (withSystem) {
        line += "  System=";
        line += SystemColourWord();
    }
    line += text::kLineEnd;
    Files.EventLogFile.Write(line);
}

// ---- scheduling -----------------------------------------------------------------------------------

void Simulation::TellBlock(RBDBlockObj& b, const BlockMethod& method, double delay)
{
    RBDBlockObj* block = &b;
    const auto run = method.Run;
    // The node the block feeds, when it feeds one, for fetching ahead.
    const RBDNodeObj* feeds = nullptr;
    if (b.DownstreamCount > 0 && !b.DownstreamNodes.empty())
        feeds = PathState.NodeById(b.DownstreamNodes.front() - Doc.NumBlocks);
    Kernel.TellMethod(block, method.Name, delay, [this, block, run] { return (this->*run)(*block); },
                      feeds);
}

SystemObj& Simulation::System(std::string_view method)
{
    if (!SimSystem)
        throw std::logic_error("no system object to schedule \"" + std::string(method) + "\" on");
    return *SimSystem;
}

void Simulation::TellSystem(const SystemMethod& method, double delay)
{
    SystemObj* system = &System(method.Name);
    const auto run = method.Run;
    Kernel.TellMethod(system, method.Name, delay, [system, run] { return (system->*run)(); });
}

void Simulation::TellUpdateSimStatus(double delay)
{
    SystemObj* system = &System(methods::UpdateSimStatus);
    const double runLength = RunStopValue;
    Kernel.TellMethod(system, methods::UpdateSimStatus, delay,
                      [system, runLength] { return system->UpdateSimStatus(runLength); });
}

void Simulation::TellCallEndSimulation(double delay, bool endedEarly, bool resultsWanted)
{
    SystemObj* system = &System(methods::CallEndSimulation);
    Kernel.TellMethod(system, methods::CallEndSimulation, delay,
                      [system, endedEarly, resultsWanted] {
                          return system->CallEndSimulation(endedEarly, resultsWanted);
                      });
}

void Simulation::TellPool(int poolIndex, const PoolMethod& method, double delay)
{
    PoolObj* pool = RunPathState::Entry(PoolObjects, poolIndex, "run-time pool").get();
    if (!pool)
        throw std::logic_error("pool " + std::to_string(poolIndex) + " has no run-time units");
    const auto run = method.Run;
    Kernel.TellMethod(pool, method.Name, delay,
                      [pool, run, poolIndex] { return (pool->*run)(poolIndex); });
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
