// One simulation: construction, element lookups, scheduling the system
// object's methods by name and the requests of the simulation menu.

#include "engine/Simulation.h"

#include "platform/text/NumberText.h"

#include <algorithm>
#include <stdexcept>
#include <string_view>

namespace kelvor {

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
                           SimSystem, SysStats, Phases, Gens, Pools, Log, *this})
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

// ---- scheduling -----------------------------------------------------------------------------------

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

// ---- requests of the simulation menu -----------------------------------------------------------

void Simulation::RequestEarlyEnd()
{
    if (!SimSystem || !Kernel.Running())
        return;
    ResultsAvailable = 1;
    if (Run.Chooser)
        Run.Chooser->EndRequested = true;
    TellCallEndSimulation(0.0, true, true);
}

void Simulation::RequestAbort()
{
    if (!SimSystem || !Kernel.Running())
        return;
    SimAbortRequested = 1;
    ResultsAvailable = 0;
    if (Run.Chooser)
        Run.Chooser->EndRequested = true;
    TellCallEndSimulation(0.0, true, false);
}


} // namespace kelvor
