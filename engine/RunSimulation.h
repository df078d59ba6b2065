#pragma once
// The run driver: one whole simulation of a diagram, run after run.

#include "engine/Simulation.h"

namespace kelvor {

// Runs one simulation of sim.Doc: stopValue is the stop time, or the number of
// system failures when sim.Options.RunStopByTime is 0; statsStart is the
// statistics start in the same unit; timeScale paces animated runs (the
// host's step hook reads sim.AnimationTimeScale); numObjects is not used.
//
// Before the call the caller sets sim.Options (SetSimOptions), the phase and
// colour switches, sim.Pools.Table with the blocks bound to it (PreRunChecks.h)
// and the output files: after SetSimOptions (OutputFiles.h) the driver asks
// the host for the name of every output file switched on; a caller that sets
// sim.Options itself opens the streams of sim.Files that it wants written.
// The diagram must have passed the topology analysis. PrepareSimulation
// (RunPipeline.h) does all of this the way the Simulate command does.
//
// Returns false, after showing the error list through the host, when the
// diagram or the options are refused before the first run; true otherwise.
// The statistics over runs (Stats.AoOverRuns, ...) stay readable in sim afterwards.
bool RunSimulation(Simulation& sim, double stopValue, double statsStart, double timeScale,
                   int runs, int numObjects = 0);

} // namespace kelvor
