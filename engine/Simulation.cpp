// The run state of one simulation: construction, element lookups, the event
// log line, the generators by stream, scheduling by name and the requests of
// the simulation menu.

#include "engine/Simulation.h"

#include "engine/ReportText.h"

#include "platform/random/RandomStream.h"
#include "platform/text/NumberText.h"

#include <algorithm>
#include <stdexcept>
#include <string_view>

namespace kelvor {

namespace {

constexpr std::size_t kTimeColumn = 12;
constexpr std::size_t kNameColumn = 20;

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
    : Doc(doc), Host(host), SysStats(systemStats), Gens(host),
      Log(Options, Files.EventLogFile, Kernel, SimSystem),
      Blocks(BlockServices{Kernel, Host, Doc, *this, PathState, Options, PhaseSimulationOn, System,
                           SimSystem, SysStats, Phases, Gens, Pools, Log})
{
    Kernel.SetStepHook([this](double dueTime) { Host.Step(dueTime); });
    Kernel.SetPrefetchHint(&PrefetchBlockLines);
}

Simulation::~Simulation()
{
    // The kernel outlives nothing that waits on it: drop the run objects first.
    Run.Chooser.reset();
    Pools.Units.clear();
    Blocks.Runs.clear();
    System.UpTrigger.reset();
    SimSystem.reset();
    Gens.Dispose();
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

BlockRun& BlockLife::RunOf(const RBDBlockObj& b)
{
    if (b.Id < 1)
        throw std::logic_error("block " + b.BlockName + " has no number");
    return RunOf(b.Id);
}

BlockRun& BlockLife::RunOf(int id)
{
    if (id < 1)
        throw std::logic_error("no block " + std::to_string(id) + " in the diagram");
    const auto at = static_cast<std::size_t>(id - 1);
    if (Runs.size() <= at) {
        const auto blocks = static_cast<std::size_t>(std::max(s_.Doc.NumBlocks, 0));
        Runs.resize(std::max(at + 1, blocks));
    }
    return Runs[at];
}

sim::TriggerObj& BlockLife::PhaseTrigger(const RBDBlockObj& b, const char* missing)
{
    auto& trigger = RunOf(b).PhaseTrigger;
    if (!trigger)
        throw std::logic_error((b.IsEvent ? "event " : "block ") + b.BlockName + missing);
    return *trigger;
}

// ---- Generators -------------------------------------------------------------------------------

void Generators::SetUp(const Document& doc, const std::vector<RBDBlockObj*>& blocks)
{
    for (int k = 0; k < kSystemStreams; ++k)
        system_[static_cast<std::size_t>(k)] =
            NewGen(doc.SystemStreams[static_cast<std::size_t>(k)]);
    failure_.clear();
    repair_.clear();
    failure_.resize(blocks.size());
    repair_.resize(blocks.size());
    for (std::size_t i = 0; i < blocks.size(); ++i) {
        const RBDBlockObj& b = *blocks[i];
        if (b.FailureStream < kFirstSystemStream)
            failure_[i] = NewGen(b.FailureStream);
        if (b.RepairStream < kFirstSystemStream)
            repair_[i] = NewGen(b.RepairStream);
    }
}

void Generators::Dispose()
{
    for (auto& gen : system_)
        gen.reset();
    failure_.clear();
    repair_.clear();
}

std::unique_ptr<RandomGenObj> Generators::NewGen(int stream)
{
    auto gen = std::make_unique<RandomGenObj>(&Alerts);
    gen->SetSeed(rnd::FetchSeed(stream));
    return gen;
}

RandomGenObj& Generators::Of(const RBDBlockObj& block, int stream, Owned& own)
{
    if (IsSystemStream(stream)) {
        if (auto& gen = system_[static_cast<std::size_t>(stream - kFirstSystemStream)])
            return *gen;
    } else if (block.Id >= 1 && static_cast<std::size_t>(block.Id) <= own.size()) {
        if (auto& gen = own[static_cast<std::size_t>(block.Id - 1)])
            return *gen;
    }
    throw std::logic_error("block " + block.BlockName + " has no generator for stream " +
                           std::to_string(stream));
}

// ---- PoolRuns ---------------------------------------------------------------------------------

PoolObj& PoolRuns::Unit(int poolIndex)
{
    auto& pool = RunPathState::Entry(Units, poolIndex, "run-time pool");
    if (!pool)
        throw std::logic_error("pool " + std::to_string(poolIndex) + " has no run-time units");
    return *pool;
}

const SparePoolObj& PoolRuns::Record(int poolIndex) const
{
    const SparePoolObj* record = RunPathState::Entry(Table, poolIndex, "pool record");
    if (!record)
        throw std::logic_error("pool " + std::to_string(poolIndex) + " has no record");
    return *record;
}

void PoolRuns::UpdateLevel(int poolIndex)
{
    auto& level = RunPathState::Entry(Levels, poolIndex, "level of pool");
    if (level)
        *level = Unit(poolIndex).FreeUnits();
}

double& PoolRuns::SpareCostOf(int poolIndex)
{
    return RunPathState::Entry(SpareCost, poolIndex, "spare cost of pool");
}

// ---- the event log ----------------------------------------------------------------------------

const char* EventLog::SystemColourWord() const
{
    switch (system_ ? system_->Status : -1) {
    case 0: return "Green";
    case 1: return "Yellow";
    case 2: return "Red";
    default: return "";
    }
}

void EventLog::Line(const std::string& name, const std::string& message, bool withSystem)
{
    if (!On())
        return;
    std::string line;
    line.reserve(kTimeColumn + kNameColumn + message.size() + 24);
    // Time with six decimals, padded with blanks or cut to its column.
    text::AppendReal(line, kernel_.SimTime(), 0, 6);
    line.resize(kTimeColumn, ' ');
    // The name cut by characters, never inside one, and made printable.
    AppendNameColumn(line, name, kNameColumn);
    line += message;
    if (withSystem) {
        line += "  System=";
        line += SystemColourWord();
    }
    line += text::kLineEnd;
    file_.Write(line);
}

// ---- scheduling -----------------------------------------------------------------------------------

void BlockLife::Tell(RBDBlockObj& b, const BlockMethod& method, double delay)
{
    RBDBlockObj* block = &b;
    const auto run = method.Run;
    // The node the block feeds, when it feeds one, for fetching ahead.
    const RBDNodeObj* feeds = nullptr;
    if (b.DownstreamCount > 0 && !b.DownstreamNodes.empty())
        feeds = s_.Paths.NodeById(b.DownstreamNodes.front() - s_.Doc.NumBlocks);
    s_.Kernel.TellMethod(block, method.Name, delay,
                         [this, block, run] { return (this->*run)(*block); }, feeds);
}

SystemObj& Simulation::SystemObject(std::string_view method)
{
    if (!SimSystem)
        throw std::logic_error("no system object to schedule \"" + std::string(method) + "\" on");
    return *SimSystem;
}

void Simulation::TellSystem(const SystemMethod& method, double delay)
{
    SystemObj* system = &SystemObject(method.Name);
    const auto run = method.Run;
    Kernel.TellMethod(system, method.Name, delay, [system, run] { return (system->*run)(); });
}

void Simulation::TellUpdateSimStatus(double delay)
{
    SystemObj* system = &SystemObject(methods::UpdateSimStatus);
    const double runLength = Run.StopValue;
    Kernel.TellMethod(system, methods::UpdateSimStatus, delay,
                      [system, runLength] { return system->UpdateSimStatus(runLength); });
}

void Simulation::TellCallEndSimulation(double delay, bool endedEarly, bool resultsWanted)
{
    SystemObj* system = &SystemObject(methods::CallEndSimulation);
    Kernel.TellMethod(system, methods::CallEndSimulation, delay,
                      [system, endedEarly, resultsWanted] {
                          return system->CallEndSimulation(endedEarly, resultsWanted);
                      });
}

void PoolRuns::Tell(sim::Kernel& kernel, int poolIndex, const PoolMethod& method, double delay)
{
    PoolObj* pool = &Unit(poolIndex);
    const auto run = method.Run;
    kernel.TellMethod(pool, method.Name, delay,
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


} // namespace kelvor
