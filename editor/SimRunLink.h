#pragma once
// What the simulation screen reads of the simulation it hosts and asks of it,
// in one place: the kernel's clock, the animation's speed, the chart whose
// points the runs make, the end requests, the system's status and the final
// results.

#include <memory>

namespace kelvor {

class Simulation;
class TextTable;

class SimRunLink {
public:
    SimRunLink() = default; // no simulation
    explicit SimRunLink(Simulation& sim) : sim_(&sim) {}

    bool Attached() const { return sim_ != nullptr; }

    // Simulated time now (0 without a simulation).
    double SimTime() const;
    // The animation's time scale that the runs read.
    void SetTimeScale(double scale);
    // The availability chart shown (1 per trial, 2 interval, 3 multi-run):
    // the per-trial chart gets its end-of-run points only while shown.
    void SetChartKind(int kind);
    // Ends the runs at the kernel's next step, with or without final results.
    void RequestEarlyEnd();
    void RequestAbort();
    // The face of the system's status (1 green, 2 yellow, 3 red); 0 without a
    // system.
    int SystemFace() const;
    // The final results table and the pools bound for the runs.
    std::shared_ptr<TextTable> FinalResults() const;
    int NumPools() const;

private:
    Simulation* sim_ = nullptr;
};

} // namespace kelvor
